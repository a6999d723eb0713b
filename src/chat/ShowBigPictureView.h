#pragma once
// The pictures of one conversation full size, laid over the chat screen (a view, not a screen):
// one page per picture message, oldest first, opened on the tapped one, with the counter
// "n/total" and a menu ("保存图片", "取消"). A tap on the picture closes it.
//
//   auto* viewer = new ShowBigPictureView;
//   viewer->setDelegate(this);                 // ShowBigPictureViewDelegate: the bar hides and comes back
//   viewer->curMsgId = model.messageId;
//   viewer->targetId = targetId();
//   viewer->conversationType = conversationType();
//   viewer->show(this);                        // fades in over this screen's view
//
// It reads the conversation's messages from the kit's store once, on the main queue after it
// is first drawn. Own pictures come from their local file; received ones load asynchronously
// from their address (a web address, or a file of the kit's media folder) over their thumbnail.
#include "platform/im/IMMessage.h"
#include "platform/ui/UIDefs.h"
#include "platform/ui/UIPagedView.h"

#include <QPointer>
#include <QWidget>

class QGraphicsOpacityEffect;
class UIImageView;
class UILabel;
class UIViewController;
class ShowBigPictureView;

class ShowBigPictureViewDelegate {
public:
    virtual ~ShowBigPictureViewDelegate() = default;
    virtual void bigPictureWillAppear(ShowBigPictureView* view) {}
    virtual void bigPictureWillDisappear(ShowBigPictureView* view) {}
};

class ShowBigPictureView : public QWidget, public UIPagedViewDataSource {
    Q_OBJECT
public:
    static constexpr int kFadeMs = 300;

    explicit ShowBigPictureView(QWidget* parent = nullptr);
    ~ShowBigPictureView() override;

    // Set by the opener before show().
    QString targetId;
    int conversationType = IMConversationTypePrivate;
    qint64 curMsgId = 0;
    ShowBigPictureViewDelegate* delegate() const { return m_delegate.get(); }
    void setDelegate(ShowBigPictureViewDelegate* delegate) { m_delegate.set(delegate); }

    // Shows the viewer over the screen's view (fading in).
    void show(UIViewController* viewController);
    // Fades out and removes the viewer (it deletes itself once removed).
    void dismiss();
    // The menu: "保存图片" writes the current picture to the photo album.
    void showActionSheet();

    // What it holds and shows (read by tests).
    const QList<IMMessage>& imageMessageArray() const { return m_imageMessageArray; }
    UIViewController* viewController() const { return m_viewController; }
    UIPagedView* swipeView() const { return m_swipeView; }
    UILabel* label() const { return m_label; }
    QWidget* menuImageView() const { return m_menuImageView; }
    bool isLoaded() const { return m_loaded; }
    // The picture shown on the current page (null while none has loaded).
    QPixmap currentImage() const;
    // A received picture's address the viewer loads: web addresses, and files of the kit's
    // media folder (where the kit keeps received pictures); others keep the thumbnail.
    static bool isLoadableAddress(const QString& imageUri, const QString& mediaFolder);

    int numberOfPagesInPagedView(UIPagedView* pagedView) override;
    QWidget* pagedViewPageAtIndex(UIPagedView* pagedView, int index, QWidget* reusableView) override;

protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void build();
    void loadImageMessages();
    void layoutContent();
    void updateCounter(int index);

    WeakInterface<ShowBigPictureViewDelegate> m_delegate;
    QPointer<UIViewController> m_viewController;
    QList<IMMessage> m_imageMessageArray;
    UIPagedView* m_swipeView = nullptr;
    UILabel* m_label = nullptr;
    QWidget* m_menuImageView = nullptr;
    QGraphicsOpacityEffect* m_opacity = nullptr;
    bool m_built = false;
    bool m_loaded = false;
    bool m_dismissing = false;
};
