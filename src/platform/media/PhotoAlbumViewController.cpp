/*
 * Lets the user pick pictures from an album folder, choose between that folder and its subfolders,
 * and view the picks large. Listings, cover drawing and file copies run on the pool; their results
 * come back to the GUI thread, where a QPointer tells whether the screen still exists before it is
 * touched. In the grid, m_files holds what is shown and m_picked the picks in order, so a pick's
 * number is its index plus one. The list screen hands its limit and callbacks to the album screens
 * it opens, and an album screen gives its answer at most once, through finish.
 */
#include "platform/media/PhotoAlbumViewController.h"

#include "platform/dispatch/Dispatch.h"
#include "platform/media/MediaDecoding.h"
#include "platform/media/PictureFileDialog.h"
#include "platform/store/AppPaths.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIPagedView.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <cmath>

namespace {

constexpr int kColumns = 4;
constexpr int kSpacing = 2;
constexpr int kAlbumToolbarHeight = 44;
constexpr int kThumbnailSide = 200;   // pixels: sharp at twice the tile's size
const QColor kTheme(0x00, 0xbb, 0x9c);

// A picture of the grid with its pick number in the corner.
class AlbumCell : public UICollectionViewCell {
public:
    explicit AlbumCell(const QString& id) : UICollectionViewCell(id)
    {
        m_image = new UIImageView(contentView());
        m_image->setContentMode(UIViewContentMode::ScaleAspectFill);
        m_image->setBackgroundColor(QColor(0xe9, 0xe9, 0xe9));
        m_image->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_badge = new QLabel(contentView());
        m_badge->setAlignment(Qt::AlignCenter);
        m_badge->setFont(UIFont::systemFontOfSize(13));
        m_badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

    // Serves both a cell being filled by the grid and a renumbering after a tap. With an unchanged
    // path the picture is left alone, so renumbering costs no new image request.
    void show(const QString& path, int pickNumber)
    {
        if (path != m_path) {
            m_path = path;
            // A reused cell still holds its former picture, which would stand under the new path
            // until the requested image arrives.
            m_image->setImage(QPixmap());
            QPointer<AlbumCell> self(this);
            const int side = kThumbnailSide;   // the cell may not be laid out yet
            PhotoAsset(path).requestImage(QSize(side, side), PhotoContentMode::AspectFill, [self, path](const QImage& image) {
                // By the time the image arrives the cell may be gone or may show another path; an
                // image for a former path is dropped.
                if (self && self->m_path == path) {
                    self->m_image->setImage(QPixmap::fromImage(image));
                }
            });
        }
        // 0 stands for "not picked" and gives an empty dark circle.
        if (pickNumber > 0) {
            m_badge->setText(QString::number(pickNumber));
            m_badge->setStyleSheet(QStringLiteral("color: white; background: #00bb9c; border: 2px solid white; border-radius: 11px;"));
        } else {
            m_badge->setText(QString());
            m_badge->setStyleSheet(QStringLiteral("background: rgba(0,0,0,60); border: 2px solid white; border-radius: 11px;"));
        }
    }

    QString path() const { return m_path; }
    QString badgeText() const { return m_badge->text(); }

    void layoutSubviews() override
    {
        m_image->setGeometry(0, 0, width(), height());
        // 24 pixels square, 4 from the top and right edges: in a cell 92 wide it runs from x = 64
        // to 88.
        m_badge->setGeometry(width() - 28, 4, 24, 24);
    }

private:
    UIImageView* m_image;
    QLabel* m_badge;
    QString m_path;
};

} // namespace

PhotoAlbumViewController::PhotoAlbumViewController(int maxCount, MediaPicker::AssetsDone done,
                                                   std::function<void()> cancelled, const QString& folder,
                                                   const QString& title)
    : m_max(qMax(1, maxCount)),
      m_folder(folder.isEmpty() ? MediaPicker::photosAlbumFolder() : folder),
      m_title(title.isEmpty() ? QStringLiteral("相机胶卷") : title),
      m_done(std::move(done)),
      m_cancelled(std::move(cancelled))
{
}

QString PhotoAlbumViewController::refusalText(int maxCount)
{
    return QStringLiteral("最多只能选择%1张照片").arg(maxCount);
}

void PhotoAlbumViewController::viewDidLoad()
{
    setTitle(m_title);
    view()->setAutoFillBackground(true);
    QPalette pal = view()->palette();
    pal.setColor(QPalette::Window, Qt::white);
    view()->setPalette(pal);

    // Back to the album list on the left (when there is one), cancel on the right, as the
    // phone's picker has them; "完成(n)" sits in the bar below with the preview.
    navigationItem()->setRightBarButtonItem(new UIBarButtonItem(QStringLiteral("取消"), [this] { finish(false); }));

    UICollectionViewFlowLayout layout;
    layout.minimumInteritemSpacing = kSpacing;
    layout.minimumLineSpacing = kSpacing;
    // Four columns leave three gaps. With a screen width of 375, (375 - 6) / 4 = 92.25 is floored
    // to 92, and the row takes 4 * 92 + 6 = 374; tiles of 93 would need 378 and not fit.
    const double side = (UIMetrics::kScreenWidth - kSpacing * (kColumns - 1)) / double(kColumns);
    layout.itemSize = QSizeF(std::floor(side), std::floor(side));
    m_grid = new UICollectionView(layout, view());
    m_grid->registerClass<AlbumCell>(QStringLiteral("picture"));
    m_grid->setDataSource(this);
    m_grid->setDelegate(this);

    m_emptyLabel = new QLabel(QStringLiteral("相册里还没有照片，点“添加照片”从电脑中选择"), view());
    m_emptyLabel->setAlignment(Qt::AlignCenter);
    m_emptyLabel->setWordWrap(true);
    m_emptyLabel->setFont(UIFont::systemFontOfSize(15));
    m_emptyLabel->setStyleSheet(QStringLiteral("color: #9b9b9b;"));
    // Hidden until a listing has come in: before that, an empty m_files does not mean an empty
    // album.
    m_emptyLabel->hide();

    m_toolbar = new QWidget(view());
    m_toolbar->setAutoFillBackground(true);
    QPalette barPal = m_toolbar->palette();
    barPal.setColor(QPalette::Window, QColor(0xf8, 0xf9, 0xfa));
    m_toolbar->setPalette(barPal);
    m_previewButton = new UIButton(QStringLiteral("预览"), m_toolbar);
    m_previewButton->setTitleColor(kTheme);
    m_previewButton->setTitleColor(QColor(0x9b, 0x9b, 0x9b), UIControlState::Disabled);
    m_previewButton->setTitleFont(UIFont::systemFontOfSize(16));
    m_previewButton->addTarget(this, [this] {
        // The preview keeps its own copy of the picks, in pick order, and starts at the first one.
        // Without picks or a navigation controller the tap does nothing.
        if (!m_picked.isEmpty() && navigationController()) {
            navigationController()->pushViewController(new PhotoPreviewViewController(m_picked), true);
        }
    });
    m_doneButton = new UIButton(QStringLiteral("完成"), m_toolbar);
    m_doneButton->setTitleColor(Qt::white);
    m_doneButton->setBackgroundColor(kTheme);
    m_doneButton->setCornerRadius(4);
    m_doneButton->setTitleFont(UIFont::systemFontOfSize(15));
    m_doneButton->addTarget(this, [this] { finish(true); });
    m_addButton = new UIButton(QStringLiteral("添加照片"), m_toolbar);
    m_addButton->setTitleColor(kTheme);
    m_addButton->setTitleFont(UIFont::systemFontOfSize(16));
    m_addButton->addTarget(this, [this] {
        // The dialog is opened without waiting for it, and the chosen files come through
        // filesSelected. Its filter only narrows what is offered; addFiles tests each file itself.
        auto* dialog = PictureFileDialog::create(view(), QStringLiteral("添加照片"), QDir::homePath(),
                                                 QStringLiteral("图片 (*.jpg *.jpeg *.png *.bmp *.gif *.webp)"));
        dialog->setFileMode(QFileDialog::ExistingFiles);
        QPointer<PhotoAlbumViewController> self(this);
        connect(dialog, &QFileDialog::filesSelected, this, [self](const QStringList& files) {
            if (self) {
                self->addFiles(files);
            }
        });
        dialog->open();
    });
    // All widgets exist from here on, which both calls below rely on. The listing is started last
    // and fills the grid later, on the GUI thread.
    updateBar();
    viewWillLayoutSubviews();
    reloadAlbum();
}

void PhotoAlbumViewController::viewWillLayoutSubviews()
{
    // A layout pass before viewDidLoad finds no widgets. The grid stands for all of them here, as
    // viewDidLoad makes them together.
    if (!m_grid) {
        return;
    }
    const int w = view()->width(), h = view()->height();
    m_grid->setGeometry(0, 0, w, h - kAlbumToolbarHeight);
    m_emptyLabel->setGeometry(30, 0, w - 60, h - kAlbumToolbarHeight);
    m_toolbar->setGeometry(0, h - kAlbumToolbarHeight, w, kAlbumToolbarHeight);
    m_previewButton->setGeometry(8, 0, 64, kAlbumToolbarHeight);
    m_addButton->setGeometry((w - 100) / 2, 0, 100, kAlbumToolbarHeight);
    // Ends 8 pixels short of the right edge and keeps 7 above and below, which leaves a height of
    // 44 - 14 = 30.
    m_doneButton->setGeometry(w - 88, 7, 80, kAlbumToolbarHeight - 14);
}

void PhotoAlbumViewController::reloadAlbum()
{
    // The worker gets its own copy of the folder and reads no member of the screen, which may be
    // closed while the listing runs.
    const QString folder = m_folder;
    QPointer<PhotoAlbumViewController> self(this);
    Dispatch::globalAsync([self, folder] {
        QStringList files;
        int skipped = 0;
        const QFileInfoList entries =
            QDir(folder).entryInfoList(QDir::Files | QDir::Readable, QDir::Time);   // newest first
        for (const QFileInfo& info : entries) {
            if (MediaDecoding::isAcceptable(info.absoluteFilePath())) {
                files << info.absoluteFilePath();
            } else {
                ++skipped;
            }
        }
        Dispatch::mainAsync([self, files, skipped] {
            if (!self) {
                return;
            }
            // Files and picks are both settled before reloadData, because a cell takes its path
            // from m_files and its number from m_picked. The picks that stay keep their order, so
            // their numbers close up; the bar follows since their count may have changed.
            self->m_files = files;
            // Picks whose files went away leave the pick.
            self->m_picked.removeIf([&files](const QString& f) { return !files.contains(f); });
            self->m_emptyLabel->setVisible(files.isEmpty());
            self->m_grid->reloadData();
            self->updateBar();
            // Said once: a later listing (after adding pictures) has its own message.
            if (skipped > 0 && !self->m_listedOnce) {
                self->say(QStringLiteral("已跳过%1个无法读取的文件").arg(skipped));
            }
            // Set even when nothing was skipped, so the message can only come with the first
            // listing. The signal goes out last, when grid, picks and bar agree.
            self->m_listedOnce = true;
            emit self->albumListed();
        });
    });
}

void PhotoAlbumViewController::addFiles(const QStringList& files, std::function<void(int skipped)> added)
{
    const QString folder = m_folder;
    QPointer<PhotoAlbumViewController> self(this);
    Dispatch::globalAsync([self, folder, files, added = std::move(added)] {
        // Makes the folder with any missing parents and changes nothing if it is there already;
        // the copies below need it.
        QDir().mkpath(folder);
        int skipped = 0;
        for (const QString& file : files) {
            // Files that fail the test are counted and passed over, so one bad file does not stop
            // the rest.
            if (!MediaDecoding::isAcceptable(file)) {
                ++skipped;
                continue;
            }
            // The copy gets a name of ours; only a known picture suffix is kept.
            QString suffix = QFileInfo(file).suffix().toLower();
            static const QStringList known = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                                              QStringLiteral("bmp"), QStringLiteral("gif"), QStringLiteral("webp")};
            // "IMG.JPG" becomes "jpg" and is kept; an accepted file with another suffix, or with
            // none, is stored as "img".
            if (!known.contains(suffix)) {
                suffix = QStringLiteral("img");
            }
            // QFile::copy does not overwrite: it fails if the target name exists. A failed copy
            // joins the same count as a file that was refused.
            if (!QFile::copy(file, folder + QLatin1Char('/') + MediaPicker::albumFileName(suffix))) {
                ++skipped;
            }
        }
        // If the screen has closed meanwhile, the copies stay in the folder, but there is no
        // message and `added` is not called.
        Dispatch::onMain([self, skipped, added] {
            if (!self) {
                return;
            }
            if (skipped > 0) {
                self->say(QStringLiteral("已跳过%1个不是图片的文件").arg(skipped));
            }
            // This only starts the listing. When `added` runs, m_files still holds the former one;
            // albumListed tells when the new one is in place.
            self->reloadAlbum();
            if (added) {
                added(skipped);
            }
        });
    });
}

int PhotoAlbumViewController::numberOfItemsInSection(UICollectionView*, int) { return int(m_files.size()); }

UICollectionViewCell* PhotoAlbumViewController::cellForItemAtIndexPath(UICollectionView* cv, const NSIndexPath& ip)
{
    auto* cell = cv->dequeueReusableCell<AlbumCell>(QStringLiteral("picture"), ip);
    // value() gives an empty string for an index past the end instead of failing.
    const QString path = m_files.value(ip.item());
    // indexOf gives -1 for a picture that is not picked, which becomes 0, the cell's "no number";
    // the first pick becomes 1.
    cell->show(path, int(m_picked.indexOf(path)) + 1);
    return cell;
}

void PhotoAlbumViewController::didSelectItemAtIndexPath(UICollectionView*, const NSIndexPath& ip)
{
    toggle(ip.item());
}

// Puts a picture into the pick or takes it out, then brings the visible numbers and the bar into
// line. Only m_picked changes, so the grid needs no reload.
void PhotoAlbumViewController::toggle(int index)
{
    const QString path = m_files.value(index);
    // An index outside the listing comes out as an empty path and is ignored.
    if (path.isEmpty()) {
        return;
    }
    // Tested before the limit, so that a picture can still be put back when the pick is full.
    if (m_picked.contains(path)) {
        // With A, B, C picked, removing A leaves B as 1 and C as 2.
        m_picked.removeAll(path);
    } else if (m_picked.size() >= m_max) {
        auto* alert = UIAlertController::alertControllerWithTitle(QStringLiteral("提示"), refusalText(m_max),
                                                                  UIAlertControllerStyle::Alert);
        alert->addAction(UIAlertAction::actionWithTitle(QStringLiteral("确定"), UIAlertActionStyle::Default));
        presentViewController(alert, true);
        // A refused pick changes nothing, so there is nothing to refresh.
        return;
    } else {
        m_picked << path;
    }
    // Numbers after a removed pick move down: refresh every picture in view.
    for (UICollectionViewCell* c : m_grid->visibleCells()) {
        // The cast holds because AlbumCell is the one cell class registered with this grid.
        auto* cell = static_cast<AlbumCell*>(c);
        // Passing the cell its own path changes the badge alone. Cells out of view get their
        // number from cellForItemAtIndexPath when they are filled.
        cell->show(cell->path(), int(m_picked.indexOf(cell->path())) + 1);
    }
    updateBar();
}

void PhotoAlbumViewController::updateBar()
{
    if (m_doneButton) {
        m_doneButton->setTitle(m_picked.isEmpty() ? QStringLiteral("完成") : QStringLiteral("完成(%1)").arg(m_picked.size()));
        // Without picks the button is off, and finish refuses an empty pick as well.
        m_doneButton->setEnabled(!m_picked.isEmpty());
        m_doneButton->setBackgroundColor(m_picked.isEmpty() ? QColor(0xc8, 0xc8, 0xc8) : kTheme);
    }
    if (m_previewButton) {
        m_previewButton->setEnabled(!m_picked.isEmpty());
    }
}

void PhotoAlbumViewController::say(const QString& text)
{
    ProgressHUD* hud = ProgressHUD::showHUDAddedTo(view(), false);
    hud->showOnlyText(text);
}

void PhotoAlbumViewController::finish(bool picked)
{
    // An empty pick is turned away before m_answered is set, so the user can still pick or cancel
    // afterwards. Once set, further taps, for example during the closing animation, give no second
    // answer.
    if (m_answered || (picked && m_picked.isEmpty())) {
        return;
    }
    m_answered = true;
    QList<PhotoAsset> assets;
    for (const QString& path : std::as_const(m_picked)) {
        assets << PhotoAsset(path);
    }
    // The answer holds copies of the callbacks and the picks and does not capture `this`, so it
    // can still run if the dismissal destroys the screen first.
    auto done = m_done;
    auto cancelled = m_cancelled;
    auto answer = [picked, assets, done, cancelled] {
        if (picked && done) {
            done(assets);
        } else if (!picked && cancelled) {
            cancelled();
        }
    };
    // Inside a navigation controller it is the whole picker that must go, with the album list, not
    // just this screen.
    UIViewController* top = navigationController() ? static_cast<UIViewController*>(navigationController()) : this;
    // When presented, the answer is handed to the dismissal; otherwise there is nothing to close
    // and it is given directly.
    if (top->presentingViewController()) {
        top->dismissViewControllerAnimated(true, answer);
    } else {
        answer();
    }
}

// ---- album list

namespace {

// Carries one album from the pool to the GUI thread. The cover is a QImage because QPixmap is
// meant for the GUI thread; reload converts it there.
struct AlbumSummary {
    QString folder;
    QString title;
    QImage cover;   // the newest picture's centred square
    int count = 0;
};

// Runs on the pool: counts the pictures and draws the cover.
AlbumSummary summarize(const QString& folder, const QString& title)
{
    AlbumSummary s{folder, title, QImage(), 0};
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Readable, QDir::Time);
    for (const QFileInfo& info : entries) {
        if (!MediaDecoding::isAcceptable(info.absoluteFilePath())) {
            continue;
        }
        // Entries come newest first, so the first picture that decodes gives the cover. One that
        // passes the test but cannot be read is still counted, and the next is tried.
        if (s.cover.isNull()) {
            const QImage newest = MediaDecoding::readUpright(info.absoluteFilePath());
            if (!newest.isNull()) {
                // A 4000 x 3000 picture gives a side of 3000, cut from x = 500, y = 0. The 120
                // pixels it is scaled to are twice the 60 of the row's image.
                const int side = qMin(newest.width(), newest.height());
                s.cover = newest.copy((newest.width() - side) / 2, (newest.height() - side) / 2, side, side)
                              .scaled(120, 120, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            }
        }
        ++s.count;
    }
    return s;
}

} // namespace

PhotoAlbumListViewController::PhotoAlbumListViewController(int maxCount, MediaPicker::AssetsDone done,
                                                           std::function<void()> cancelled)
    : m_max(qMax(1, maxCount)), m_done(std::move(done)), m_cancelled(std::move(cancelled))
{
}

void PhotoAlbumListViewController::viewDidLoad()
{
    setTitle(QStringLiteral("照片"));
    view()->setAutoFillBackground(true);
    QPalette pal = view()->palette();
    pal.setColor(QPalette::Window, Qt::white);
    view()->setPalette(pal);
    navigationItem()->setLeftBarButtonItem(new UIBarButtonItem(QStringLiteral("取消"), [this] {
        // Taking the callback out of the member means a second tap on cancel reports nothing more.
        auto cancelled = m_cancelled;
        m_cancelled = nullptr;
        auto answer = [cancelled] {
            if (cancelled) {
                cancelled();
            }
        };
        if (navigationController() && navigationController()->presentingViewController()) {
            navigationController()->dismissViewControllerAnimated(true, answer);
        } else {
            answer();
        }
    }));
    m_rows = new QWidget(view());
}

// Lists again at each appearance, so counts and covers take in pictures added in an album screen
// once the user comes back.
void PhotoAlbumListViewController::viewWillAppear(bool animated)
{
    UIViewController::viewWillAppear(animated);
    reload();
}

// Each call makes a new screen with an empty pick: picks do not carry over from one album to
// another. Without a navigation controller nothing happens.
void PhotoAlbumListViewController::openAlbum(const QString& folder, const QString& title, bool animated)
{
    if (navigationController()) {
        navigationController()->pushViewController(new PhotoAlbumViewController(m_max, m_done, m_cancelled, folder, title),
                                                   animated);
    }
}

void PhotoAlbumListViewController::reload()
{
    const QString root = MediaPicker::photosAlbumFolder();
    QPointer<PhotoAlbumListViewController> self(this);
    Dispatch::globalAsync([self, root] {
        // The root album comes first, followed by its direct subfolders by name. Files in a
        // subfolder do not count towards the root, since summarize does not descend.
        QList<AlbumSummary> albums{summarize(root, QStringLiteral("相机胶卷"))};
        for (const QFileInfo& sub : QDir(root).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Readable, QDir::Name)) {
            albums << summarize(sub.absoluteFilePath(), sub.fileName());
        }
        Dispatch::mainAsync([self, albums] {
            if (!self) {
                return;
            }
            // Deleting the container takes the old rows and separators with it, as they are its
            // children.
            delete self->m_rows;
            self->m_rows = new QWidget(self->view());
            // Rows are 72 high and stacked from the top: three albums make 216.
            self->m_rows->setGeometry(0, 0, self->view()->width(), int(albums.size()) * 72);
            self->m_albums.clear();
            int y = 0;
            for (const AlbumSummary& a : albums) {
                self->m_albums << qMakePair(a.folder, a.title);
                auto* row = new UIButton(QStringLiteral("%1 (%2)").arg(a.title).arg(a.count), self->m_rows);
                row->setGeometry(0, y, self->view()->width(), 72);
                row->setContentHorizontalAlignment(Qt::AlignLeft);
                row->setTitleColor(QColor(0x35, 0x35, 0x35));
                row->setTitleFont(UIFont::systemFontOfSize(16));
                row->setImageSize(QSize(60, 60));
                row->setImageEdgeInsets(QMargins(8, 0, 0, 0));
                row->setTitleEdgeInsets(QMargins(20, 0, 0, 0));
                QPixmap cover(60, 60);
                cover.fill(QColor(0xe9, 0xe9, 0xe9));
                // An album without a readable picture gets a plain grey square, which keeps the
                // titles aligned.
                row->setImage(a.cover.isNull() ? cover : QPixmap::fromImage(a.cover));
                auto* line = new QWidget(self->m_rows);
                // Drawn in the row's last pixel line, 71 below its top, from x = 80 so that it
                // leaves the cover free.
                line->setGeometry(80, y + 71, self->view()->width() - 80, 1);
                line->setStyleSheet(QStringLiteral("background: #e9e9e9;"));
                // The tap handler outlives this loop and its list of summaries, so it needs copies
                // of its own.
                const QString folder = a.folder;
                const QString title = a.title;
                row->addTarget(self, [self, folder, title] {
                    if (self) {
                        self->openAlbum(folder, title, true);
                    }
                });
                y += 72;
            }
            // Qt leaves a widget hidden when it is added to a parent already on screen; showing
            // the container brings up its rows too.
            self->m_rows->show();
            emit self->albumsListed();
        });
    });
}

// ---- preview

class PhotoPreviewViewController::Pages : public UIPagedViewDataSource {
public:
    // Works on its own copy of the paths, whose order is the page order.
    explicit Pages(const QStringList& files) : m_files(files) {}
    int numberOfPagesInPagedView(UIPagedView*) override { return int(m_files.size()); }
    QWidget* pagedViewPageAtIndex(UIPagedView* pager, int index, QWidget* reusable) override
    {
        // Gives null both for no page and for a page of another type; either way a new one is
        // made.
        auto* page = qobject_cast<UIImageView*>(reusable);
        if (!page) {
            page = new UIImageView(pager->contentView());
            page->setContentMode(UIViewContentMode::ScaleAspectFit);
            page->setBackgroundColor(Qt::black);
        }
        const QString path = m_files.value(index);
        // Marks which picture the page now stands for. A reused page may still have an older
        // request under way, and the callback compares this mark to drop its image.
        page->setProperty("path", path);
        page->setImage(QPixmap());
        QPointer<UIImageView> guard(page);
        // Asks for twice the pager's size, so the pager must have its geometry before pages are
        // requested.
        PhotoAsset(path).requestImage(pager->size() * 2, PhotoContentMode::AspectFit, [guard, path](const QImage& image) {
            if (guard && guard->property("path").toString() == path) {
                guard->setImage(QPixmap::fromImage(image));
            }
        });
        return page;
    }

private:
    QStringList m_files;
};

PhotoPreviewViewController::PhotoPreviewViewController(const QStringList& files, int start)
    : m_files(files), m_start(start)
{
}

void PhotoPreviewViewController::viewDidLoad()
{
    view()->setAutoFillBackground(true);
    QPalette pal = view()->palette();
    pal.setColor(QPalette::Window, Qt::black);
    view()->setPalette(pal);
    m_pages = new Pages(m_files);
    m_pager = new UIPagedView(view());
    m_pager->setBackgroundColor(Qt::black);
    m_pager->setDataSource(m_pages);
    // Frees the data source with the controller. The pointer is captured by value because
    // `destroyed` is emitted from QObject's destructor, when this class's members are already
    // gone.
    connect(this, &QObject::destroyed, [pages = m_pages] { delete pages; });
    // Pages count from 0 and the title from 1: index 0 of three pictures reads "1/3".
    auto updateTitle = [this](int index) { setTitle(QStringLiteral("%1/%2").arg(index + 1).arg(m_files.size())); };
    connect(m_pager, &UIPagedView::currentPageChanged, this, updateTitle);
    // Gives the pager its size before reloadData, since the images are requested by that size.
    viewWillLayoutSubviews();
    m_pager->reloadData();
    m_pager->scrollToPage(m_start, 0);
    // Sets the first title directly instead of relying on a page change to be signalled.
    updateTitle(m_pager->currentPage());
}

void PhotoPreviewViewController::viewWillLayoutSubviews()
{
    // The pager does not exist until viewDidLoad has made it.
    if (m_pager) {
        m_pager->setGeometry(0, 0, view()->width(), view()->height());
    }
}

#include "moc_PhotoAlbumViewController.cpp"
