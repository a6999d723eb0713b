/*
 * Lays a black viewer over a screen's view and lets the user swipe through the picture messages of
 * one conversation. show() takes the screen's view as parent, and the first show event runs
 * build(), which makes the paged view, the counter and the menu icon and queues
 * loadImageMessages(). That call fills m_imageMessageArray, and from then on the paged view pulls
 * its pages from this class as its data source. The counter and the page content both read that
 * list, so it must be filled before the paged view reloads. dismiss() ends the viewer's life, so
 * delayed work holds it through a QPointer.
 */
#include "chat/ShowBigPictureView.h"

#include "chat/ChatResources.h"
#include "foundation/ui/ShellResources.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/Palette.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/im/IMBuiltinMessages.h"
#include "platform/im/IMKit.h"
#include "platform/im/ui/IMMessageBaseCell.h"
#include "platform/media/MediaPicker.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIAnimationUtil.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIViewController.h"

#include <QDir>
#include <QFileInfo>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

namespace {

constexpr int kCounterFont = 17;
// Free space under the counter; kMenuRight is the same to the right of the menu icon.
constexpr int kCounterBottom = 30;
constexpr int kMenuSide = 24;
constexpr int kMenuRight = 30;

// A page: the picture, scaled to fit; a tap (not a swipe) closes the viewer.
class PicturePage : public UIImageView, public UITouchCancellable {
public:
    explicit PicturePage(QWidget* parent) : UIImageView(parent) { setContentMode(UIViewContentMode::ScaleAspectFit); }
    std::function<void()> tapped;
    // Drops the pending press, so a release that follows no longer counts as a tap.
    void cancelTouch() override { m_pressed = false; }

protected:
    void mousePressEvent(QMouseEvent* e) override
    {
        m_pressed = e->button() == Qt::LeftButton;
        // An accepted press is not passed on to the parent, and Qt sends the matching release to
        // this page too.
        e->accept();
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // A tap needs a left press on this page that was not cancelled and a release still inside
        // its bounds.
        const bool tap = m_pressed && rect().contains(e->position().toPoint());
        // Cleared before the callback runs, so no press is left over whatever the callback does.
        m_pressed = false;
        if (tap && tapped) {
            tapped();
        }
    }

private:
    bool m_pressed = false;
};

// The menu icon: a tap opens the menu.
class MenuIcon : public IMTapView {
public:
    explicit MenuIcon(QWidget* parent) : IMTapView(parent) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawPixmap(rect(), UIImage::imageNamed(ShellResources::kMenu, size()));
    }
};

} // namespace

ShowBigPictureView::ShowBigPictureView(QWidget* parent) : QWidget(parent)
{
    ChatResources::ensureLoaded();
    setObjectName(QStringLiteral("ShowBigPictureView"));
    // Black around the pictures (the chat's view would pass its grey down to the pages).
    setStyleSheet(QStringLiteral("background-color: black;"));
    // The effect covers the widget with all its children, so pages, counter and menu fade as one.
    // It exists from the start because show() and dismiss() both animate it.
    m_opacity = new QGraphicsOpacityEffect(this);
    m_opacity->setOpacity(1.0);
    setGraphicsEffect(m_opacity);
}

ShowBigPictureView::~ShowBigPictureView() = default;

// A null controller returns before the delegate hears anything. Otherwise the delegate is called
// first, so changes it makes to the screen are already in the host's size when the geometry is
// taken.
void ShowBigPictureView::show(UIViewController* viewController)
{
    if (!viewController) {
        return;
    }
    m_viewController = viewController;
    if (ShowBigPictureViewDelegate* d = m_delegate.get()) {
        d->bigPictureWillAppear(this);
    }
    QWidget* host = viewController->view();
    setParent(host);
    // Lets eventFilter() see the host's later resizes, which a plain child widget would not
    // follow.
    host->installEventFilter(this);
    setGeometry(host->rect());
    // Set before the widget is shown, so the first frame is already faint and does not flash at
    // full opacity.
    m_opacity->setOpacity(0.3);
    raise();
    // The base class name is needed because show(UIViewController*) hides the inherited show(). Qt
    // hides a widget when its parent changes, so this call has to come after setParent().
    QWidget::show();
    UIAnimation::animate(m_opacity, "opacity", 0.3, 1.0, kFadeMs);
}

void ShowBigPictureView::dismiss()
{
    // More taps during the fade do nothing, so the delegate is told once. The flag is not reset: a
    // dismissed viewer cannot be used again.
    if (m_dismissing) {
        return;
    }
    m_dismissing = true;
    if (ShowBigPictureViewDelegate* d = m_delegate.get()) {
        d->bigPictureWillDisappear(this);
    }
    // Starts from the present opacity, so closing halfway through the fade-in, say at 0.6, does
    // not jump to 1.0 first.
    UIAnimation::animate(m_opacity, "opacity", m_opacity->opacity(), 0.0, kFadeMs);
    // The host may be destroyed during the fade and take the viewer with it; the pointer is then
    // null and the cleanup is skipped.
    QPointer<ShowBigPictureView> self(this);
    Dispatch::mainAfter(kFadeMs, [self] {
        if (self) {
            self->hide();
            self->setParent(nullptr);
            self->deleteLater();
        }
    });
}

// Only watches: the base result is returned, so the host still handles its own resize. Once the
// viewer is detached, parentWidget() is null and matches no watched object.
bool ShowBigPictureView::eventFilter(QObject* watched, QEvent* e)
{
    // The screen's view grows when its navigation bar hides: the viewer keeps covering it.
    if (watched == parentWidget() && e->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
    }
    return QWidget::eventFilter(watched, e);
}

// Qt can send several show events, so m_built keeps the content from being made twice.
void ShowBigPictureView::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    if (!m_built) {
        build();
    }
}

// Qt does not draw a style sheet background for a QWidget subclass by itself, so the black is
// filled here.
void ShowBigPictureView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
}

void ShowBigPictureView::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    layoutContent();
}

void ShowBigPictureView::build()
{
    m_built = true;
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    m_swipeView = new UIPagedView(this);
    m_swipeView->setDataSource(this);
    connect(m_swipeView, &UIPagedView::currentPageChanged, this, [this](int index) { updateCounter(index); });
    m_label = new UILabel(this);
    m_label->setFont(Palette::font(kCounterFont));
    m_label->setTextColor(Palette::textLight());
    m_label->setTextAlignment(Qt::AlignCenter);
    auto* menu = new MenuIcon(this);
    menu->setObjectName(ShellResources::kMenu);
    menu->setTapAction([this] { showActionSheet(); });
    m_menuImageView = menu;
    UIShowInParent(m_menuImageView);
    layoutContent();
    // Stays up until the end of loadImageMessages(), which hides it.
    ProgressHUD::showHUDAddedTo(this, true);
    // The viewer and its overlay are on screen before the store is read.
    QPointer<ShowBigPictureView> self(this);
    Dispatch::mainAsync([self] {
        if (self) {
            self->loadImageMessages();
        }
    });
}

void ShowBigPictureView::layoutContent()
{
    // Resize events can arrive before build() has made the children.
    if (!m_swipeView) {
        return;
    }
    m_swipeView->setGeometry(rect());
    const int labelHeight = m_label->sizeThatFits(0).height();
    const int labelWidth = qMax(m_label->sizeThatFits(0).width(), 80);
    // With a viewer of 375 x 667 and a label of 80 x 20, the label goes to x = 295 / 2 = 147 and y
    // = 667 - 30 - 20 = 617.
    const QRect label((width() - labelWidth) / 2, height() - kCounterBottom - labelHeight, labelWidth, labelHeight);
    m_label->setGeometry(label);
    // The icon is centred on the label's height. QRect::center() rounds down, hence the + 1: a
    // label from 617 with height 20 gives 626 + 1 - 12 = 615, so the icon's middle is at 627, as
    // is the label's.
    m_menuImageView->setGeometry(width() - kMenuRight - kMenuSide, label.center().y() + 1 - kMenuSide / 2, kMenuSide,
                                 kMenuSide);
    m_label->raise();
    m_menuImageView->raise();
}

void ShowBigPictureView::loadImageMessages()
{
    IMClient& client = IMKit::getInstance().client();
    m_imageMessageArray.clear();
    // Every message of the conversation, newest first as the store gives them.
    const int count = client.getMessageCount(conversationType, targetId);
    const QList<IMMessage> messages = count > 0 ? client.getLatestMessages(conversationType, targetId, count) : QList<IMMessage>();
    for (const IMMessage& message : messages) {
        if (message.contentIs<IMImageMessage>()) {
            // Prepending turns the store's order round: ids 9, 7, 4 become 4, 7, 9.
            m_imageMessageArray.prepend(message);
        }
    }
    // Stays 0, the oldest picture, when curMsgId is not among the pictures. With ids 4, 7, 9 and
    // curMsgId 7 it becomes 1, and the counter reads "2/3".
    int start = 0;
    for (int i = 0; i < m_imageMessageArray.size(); ++i) {
        if (m_imageMessageArray.at(i).messageId == curMsgId) {
            start = i;
            break;
        }
    }
    m_loaded = true;
    updateCounter(start);
    m_swipeView->reloadData();
    m_swipeView->scrollToPage(start, 0);
    // Set again because the reload and the scroll can change the page, and currentPageChanged
    // writes the counter too.
    updateCounter(start);
    ProgressHUD::hideHUDForView(this, true);
}

void ShowBigPictureView::updateCounter(int index)
{
    // build() connects the page signal before it makes the label.
    if (!m_label) {
        return;
    }
    m_label->setText(QStringLiteral("%1/%2").arg(index + 1).arg(m_imageMessageArray.size()));
    // The label's width depends on its text, so it is centred anew after each change.
    layoutContent();
}

// Zero until loadImageMessages() has filled the list.
int ShowBigPictureView::numberOfPagesInPagedView(UIPagedView*)
{
    return int(m_imageMessageArray.size());
}

bool ShowBigPictureView::isLoadableAddress(const QString& imageUri, const QString& mediaFolder)
{
    const QUrl url(imageUri);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) {
        return true;
    }
    // Without a media folder no file is accepted, only web addresses.
    if (!url.isLocalFile() || mediaFolder.isEmpty()) {
        return false;
    }
    // A peer names the address of a picture it sends: only the kit's own files are read.
    const QString file = QFileInfo(url.toLocalFile()).canonicalFilePath();
    // canonicalFilePath() resolves ".." and symbolic links and is empty for a path that does not
    // exist, so a missing file is refused as well.
    const QString folder = QFileInfo(mediaFolder).canonicalFilePath();
    // The added slash keeps out folders that merely begin alike: with /data/media, the file
    // /data/media2/a.jpg does not match.
    return !file.isEmpty() && !folder.isEmpty() && file.startsWith(folder + QLatin1Char('/'));
}

QWidget* ShowBigPictureView::pagedViewPageAtIndex(UIPagedView* pagedView, int index, QWidget* reusableView)
{
    // Null when there is no view to reuse or it is of another class; a new page is made then. A
    // reused page keeps its tap callback, which holds nothing about the index.
    auto* page = dynamic_cast<PicturePage*>(reusableView);
    if (!page) {
        page = new PicturePage(pagedView);
        page->resize(pagedView->size());
        page->tapped = [this] { dismiss(); };
    }
    const IMMessage& message = m_imageMessageArray.at(index);
    const auto* picture = message.contentAs<IMImageMessage>();
    const QPixmap thumbnail = picture && !picture->thumbnailImage.isNull() ? QPixmap::fromImage(picture->thumbnailImage) : QPixmap();
    // Each branch sets the image, because a reused page still carries the picture of its former
    // index.
    if (!picture) {
        page->setImage(QPixmap());
    } else if (message.messageDirection == IMMessageDirectionSend) {
        // Own pictures from their file; a file that is gone leaves the page empty.
        const QUrl url(picture->imageUri);
        // An address that is not a local file gives an empty path, and so an empty page.
        const QString path = url.isLocalFile() ? url.toLocalFile() : QString();
        page->setImage(path.isEmpty() ? QPixmap() : QPixmap(path));
    } else if (isLoadableAddress(picture->imageUri, IMKit::getInstance().client().mediaFolder())) {
        page->setImageWithURL(QUrl(picture->imageUri), thumbnail);
    } else {
        page->setImage(thumbnail);
    }
    return page;
}

QPixmap ShowBigPictureView::currentImage() const
{
    if (!m_swipeView) {
        return {};
    }
    const auto pages = m_swipeView->visiblePages();
    // value() gives null when the current index has no page, and the cast passes that on, so the
    // result is a null pixmap.
    auto* page = dynamic_cast<UIImageView*>(pages.value(m_swipeView->currentPage()));
    return page ? page->image() : QPixmap();
}

void ShowBigPictureView::showActionSheet()
{
    UIViewController* vc = m_viewController;
    if (!vc) {
        return;
    }
    auto* sheet = UIAlertController::alertControllerWithTitle(QString(), QString(), UIAlertControllerStyle::ActionSheet);
    sheet->addAction(UIAlertAction::actionWithTitle(QStringLiteral("取消"), UIAlertActionStyle::Cancel));
    // The sheet can outlive the viewer, so the action checks both the viewer and its controller
    // when it is chosen.
    QPointer<ShowBigPictureView> self(this);
    sheet->addAction(UIAlertAction::actionWithTitle(QStringLiteral("保存图片"), UIAlertActionStyle::Default,
                                                    [self](UIAlertAction*) {
                                                        if (!self || !self->m_viewController) {
                                                            return;
                                                        }
                                                        const QPixmap image = self->currentImage();
                                                        // A page without a picture counts as a failed save,
                                                        // and the album is not touched.
                                                        const bool saved = !image.isNull()
                                                            && MediaPicker::saveImageToPhotosAlbum(image.toImage());
                                                        AlertUtil::alert(saved ? QStringLiteral("保存图片成功")
                                                                               : QStringLiteral("保存图片失败"),
                                                                         self->m_viewController);
                                                    }));
    vc->presentViewController(sheet, true);
}

#include "moc_ShowBigPictureView.cpp"
