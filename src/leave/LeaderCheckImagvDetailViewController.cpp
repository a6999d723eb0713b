/*
 * Shows one leave picture in a scroll view that can be panned and zoomed. viewDidLoad builds the
 * scroll view with the picture inside its content holder and makes this controller the delegate.
 * The scroll view then asks viewForZoomingInScrollView what to scale, and scrollViewDidZoom puts
 * the picture in its place after each change. The image path has to be set before the view loads,
 * since it is read only there.
 */
#include "leave/LeaderCheckImagvDetailViewController.h"
#include "foundation/ui/ViewUtil.h"
#include "foundation/ui/ScreenLeave.h"
#include "leave/LeaveDisplay.h"
#include "leave/LeaveResources.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"

LeaderCheckImagvDetailViewController::LeaderCheckImagvDetailViewController(QObject* parent) : UIViewController(parent)
{
    // viewDidLoad looks up the placeholder by name, so the resources have to be there first.
    LeaveResources::ensureLoaded();
}

void LeaderCheckImagvDetailViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    // The view may have no size yet when it loads; the screen less the top bar stands in until a
    // layout pass brings the real one.
    const QSize screen = view()->size().isEmpty() ? QSize(UIMetrics::kScreenWidth,
                                                          UIMetrics::kScreenHeight - UIMetrics::kTopBarHeight)
                                                  : view()->size();
    const int w = UIMetrics::kScreenWidth;
    const int h = UIMetrics::kScreenHeight;
    m_myScrollView = new UIScrollView(view());
    m_myScrollView->setGeometry(0, 0, screen.width(), screen.height());
    m_myScrollView->setBackgroundColor(Qt::white);
    // The content is larger than the screen, so the picture can be dragged even unzoomed: a 400 by
    // 800 screen gives 600 by 960.
    m_myScrollView->setContentSize(QSizeF(1.5 * w, 1.2 * h));
    m_myScrollView->setBounces(false);
    m_myScrollView->setMinimumZoomScale(kMinZoom);
    m_myScrollView->setMaximumZoomScale(kMaxZoom);
    m_myScrollView->setBouncesZoom(false);
    m_myScrollView->setDelegate(this);
    m_myScrollView->show();

    // This must stay the first direct child of the content holder, because
    // viewForZoomingInScrollView picks the zoomed view by that position.
    m_imageView = new UIImageView(UIImage::imageNamed(LeaveResources::kPlaceHolder), m_myScrollView->contentView());
    m_imageView->setGeometry(5, 20, w - 10, m_myScrollView->height() - 40);
    m_imageView->setContentMode(UIViewContentMode::ScaleAspectFit);
    const QUrl url = LeaveDisplay::pictureUrl(m_imgScale);
    // With an empty path or an invalid address the placeholder from above simply stays.
    if (!m_imgScale.isEmpty() && url.isValid()) {
        m_imageView->setImageWithURL(url, UIImage::imageNamed(LeaveResources::kPlaceHolder));
    }
    m_imageView->show();

    navigationItem()->setLeftBarButtonItem(ScreenLeave::backItem(this));
    setTitle(QStringLiteral("照片详情"));
}

void LeaderCheckImagvDetailViewController::viewWillLayoutSubviews()
{
    UIViewController::viewWillLayoutSubviews();
    // An empty size is skipped so that it can't collapse the frame chosen in viewDidLoad.
    if (m_myScrollView && !view()->size().isEmpty()) m_myScrollView->setGeometry(view()->rect());
}

QWidget* LeaderCheckImagvDetailViewController::viewForZoomingInScrollView(UIScrollView* scrollView)
{
    const QList<QWidget*> children = scrollView->contentView()->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    return children.isEmpty() ? nullptr : children.first();
}

void LeaderCheckImagvDetailViewController::scrollViewDidZoom(UIScrollView* scrollView)
{
    QWidget* zoomed = viewForZoomingInScrollView(scrollView);
    if (!zoomed) return;
    if (scrollView->zoomScale() < 1) {
        // The content holder is as large as the content; a picture smaller than the screen
        // sits in the middle of the screen, so let the holder cover the screen as well.
        const QSize content = scrollView->contentSize().toSize();
        // With content of 300 by 480 in a scroll view of 400 by 700 the holder grows to 400 by
        // 700, and the picture, its size unchanged, is centred on (200, 350).
        scrollView->contentView()->resize(qMax(content.width(), scrollView->width()),
                                          qMax(content.height(), scrollView->height()));
        QRect frame = zoomed->geometry();
        frame.moveCenter(QPoint(scrollView->width() / 2, scrollView->height() / 2));
        zoomed->setGeometry(frame);
    } else {
        // From scale 1 upwards the picture goes to the content's corner, which also undoes the
        // centring left by a smaller scale.
        zoomed->move(0, 0);
    }
}

#include "moc_LeaderCheckImagvDetailViewController.cpp"
