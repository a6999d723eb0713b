#pragma once
// The album screen of this machine, presented in a navigation controller by
// MediaPicker::pickAssets: the pictures of the album folder (newest first) as a grid; a tap
// picks a picture (its number in the pick order shows on it) or puts it back; a pick beyond
// the maximum is refused with a message; "预览" shows the picked pictures large, one page each;
// "添加照片" copies pictures from disk into the album (files that are not pictures are skipped,
// and the screen says so). "完成(n)" hands back the picks in order, "取消" nothing; the back
// button leads to the album list.
#include "platform/media/MediaPicker.h"
#include "platform/ui/UICollectionView.h"
#include "platform/ui/UIViewController.h"

class UIButton;
class UIPagedView;
class QLabel;

class PhotoAlbumViewController : public UIViewController,
                                 public UICollectionViewDataSource,
                                 public UICollectionViewDelegate {
    Q_OBJECT
public:
    // The pictures of `folder` (default: the album folder) under `title` (default "相机胶卷").
    PhotoAlbumViewController(int maxCount, MediaPicker::AssetsDone done, std::function<void()> cancelled,
                             const QString& folder = QString(), const QString& title = QString());

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    // The pictures shown and the picks, in order (for tests and the preview).
    QStringList pictures() const { return m_files; }
    QStringList picked() const { return m_picked; }
    // Copies the files into the album folder on the pool (large photos would freeze the
    // screen); on the GUI thread then says how many were not pictures, lists the album again
    // and calls `added` with that number.
    void addFiles(const QStringList& files, std::function<void(int skipped)> added = {});
    // Lists the album folder again (on the pool; the grid follows on the GUI thread).
    void reloadAlbum();

    int numberOfItemsInSection(UICollectionView* cv, int section) override;
    UICollectionViewCell* cellForItemAtIndexPath(UICollectionView* cv, const NSIndexPath& ip) override;
    void didSelectItemAtIndexPath(UICollectionView* cv, const NSIndexPath& ip) override;

    static QString refusalText(int maxCount);

signals:
    void albumListed();

private:
    void toggle(int index);
    void updateBar();
    void finish(bool picked);
    void say(const QString& text);

    int m_max;
    QString m_folder;
    QString m_title;
    MediaPicker::AssetsDone m_done;
    std::function<void()> m_cancelled;
    bool m_answered = false;
    bool m_listedOnce = false;
    QStringList m_files;
    QStringList m_picked;
    UICollectionView* m_grid = nullptr;
    QWidget* m_toolbar = nullptr;
    UIButton* m_previewButton = nullptr;
    UIButton* m_addButton = nullptr;
    UIButton* m_doneButton = nullptr;
    QLabel* m_emptyLabel = nullptr;
};

// The album list at the root of the picker: "相机胶卷" (the album folder) and each folder in it,
// with its newest picture and its count; a tap opens that album's pictures. The picker opens
// on "相机胶卷" with the list one step back, as the phone's picker does.
class PhotoAlbumListViewController : public UIViewController {
    Q_OBJECT
public:
    PhotoAlbumListViewController(int maxCount, MediaPicker::AssetsDone done, std::function<void()> cancelled);
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    // Pushes the pictures of `folder`.
    void openAlbum(const QString& folder, const QString& title, bool animated);
    // The albums shown: folder and title.
    QList<QPair<QString, QString>> albums() const { return m_albums; }

signals:
    void albumsListed();

private:
    void reload();
    int m_max;
    MediaPicker::AssetsDone m_done;
    std::function<void()> m_cancelled;
    QList<QPair<QString, QString>> m_albums;
    QWidget* m_rows = nullptr;
};

// The picked pictures large, one page each, on black; the title tells which of how many.
class PhotoPreviewViewController : public UIViewController {
    Q_OBJECT
public:
    explicit PhotoPreviewViewController(const QStringList& files, int start = 0);
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    UIPagedView* pagedView() const { return m_pager; }

private:
    class Pages;
    QStringList m_files;
    int m_start;
    UIPagedView* m_pager = nullptr;
    Pages* m_pages = nullptr;
};
