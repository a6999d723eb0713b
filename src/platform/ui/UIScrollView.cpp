/*
 * Scrolls content under a fixed view by changing one stored offset. Drags, the wheel, zooming and
 * offset animations all lead to applyOffset(), which lays the content out, updates header, footer
 * and indicator, and then tells the listeners. A drag runs beginDrag(), dragBy(), endDrag() in
 * that order, and its end picks one outcome: refresh, page turn or spring back. Refreshing and
 * loading-more are flags raised here and lowered by the owner's end calls, and a raised flag
 * blocks a second start. The refreshing flag also lowers minContentOffset(), which is what holds
 * the header open.
 */
#include "platform/ui/UIScrollView.h"
#include "platform/time/PlatformClock.h"
#include "platform/ui/UIAnimationUtil.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/ScrollGesture.h"
#include "platform/ui/UpdateHold.h"
#include <QGestureEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPinchGesture>
#include <QPropertyAnimation>
#include <QTimer>
#include <cmath>
#include <QWheelEvent>

namespace {
// Milliseconds, shared by animated scrolls, page turns, spring-backs and the opening of the
// refresh header.
constexpr int kSpringMs = 300;
// Used both for the scroll range and for the label's height, so the footer fits exactly into the
// room made for it.
constexpr double kFooterHeight = 44;
} // namespace

UIScrollView::UIScrollView(QWidget* parent) : QWidget(parent)
{
    ScrollGesture::install();
    UpdateHold::install();
    m_background = Qt::white;
    m_indicator = new QWidget(this);
    // The indicator lies above the content, so presses on it have to pass through to what is
    // beneath.
    m_indicator->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_indicator->setStyleSheet(QStringLiteral("background: rgba(0,0,0,110); border-radius: 1px;"));
    m_indicator->hide();
    m_indicatorTimer = new QTimer(this);
    // applyOffset() restarts this timer each time it shows the indicator, so the bar hides half a
    // second after the last movement.
    m_indicatorTimer->setSingleShot(true);
    m_indicatorTimer->setInterval(500);
    connect(m_indicatorTimer, &QTimer::timeout, m_indicator, &QWidget::hide);
    UIShowInParent(this);
}

UIScrollView::~UIScrollView() { m_delegate.set(nullptr); }

// Made on first request, at the content size known by then. It needs its own show(), because a
// child added to a visible parent stays hidden, and lower() puts it beneath overlays that may
// already exist.
QWidget* UIScrollView::contentView()
{
    if (!m_contentView) {
        m_contentView = new QWidget(this);
        m_contentView->resize(m_contentSize.toSize());
        m_contentView->show();
        m_contentView->lower();
    }
    return m_contentView;
}

void UIScrollView::setBackgroundColor(const QColor& c)
{
    m_background = c;
    update();
}

UIScrollViewDelegate* UIScrollView::delegate() const { return m_delegate.get(); }

void UIScrollView::setDelegate(UIScrollViewDelegate* d) { m_delegate.set(d); }

// The offset is not clamped here: content that shrinks keeps its old offset until something moves
// it. zoomToScale() relies on this and clamps by itself afterwards.
void UIScrollView::setContentSize(const QSizeF& size)
{
    m_contentSize = size;
    if (m_contentView)
        m_contentView->resize(size.toSize());
    layoutContent();
    updateRefreshViews();
}

void UIScrollView::setContentInset(const UIEdgeInsets& inset)
{
    m_inset = inset;
    layoutContent();
}

// Zero without an action, when hidden, or when the content has no height. A zero also stops
// checkLoadMore(), so an empty list does not ask for more.
double UIScrollView::footerHeight() const
{
    return (m_loadMoreAction && !m_footerHidden && m_contentSize.height() > 0) ? kFooterHeight : 0;
}

// With a top inset of 20 and a threshold of 60 the content rests at -20, and at -80 while
// refreshing. springBack() needs no special case for the open header because of this.
QPointF UIScrollView::minContentOffset() const
{
    return QPointF(-m_inset.left, -m_inset.top - (m_refreshing ? m_refreshThreshold : 0));
}

// A view 603 high with content of 1200, no insets and a footer of 44 can scroll to 1200 + 44 - 603
// = 641. Content of 300 would give a negative value, so the minimum is used and the range is a
// single point. Callers can therefore pass both ends to qBound().
QPointF UIScrollView::maxContentOffset() const
{
    const QPointF mn = minContentOffset();
    return QPointF(qMax(mn.x(), m_contentSize.width() + m_inset.right - width()),
                   qMax(mn.y(), m_contentSize.height() + m_inset.bottom + footerHeight() - height()));
}

// The range must exceed half a point, so rounding alone does not make content scrollable.
// Always-bounce lets a drag pull content that has no range at all.
bool UIScrollView::canScrollVertically() const
{
    return m_scrollEnabled &&
           (m_alwaysBounceVertical || maxContentOffset().y() > minContentOffset().y() + 0.5);
}

bool UIScrollView::canScrollHorizontally() const
{
    return m_scrollEnabled &&
           (m_alwaysBounceHorizontal || maxContentOffset().x() > minContentOffset().x() + 0.5);
}

// The offset is taken as given, without clamping. scrollViewDidEndScrollingAnimation() belongs to
// the animated path; with animations switched off the move happens at once and that call is not
// made. The QPointer covers a view deleted while the animation runs.
void UIScrollView::setContentOffset(const QPointF& offset, bool animated)
{
    if (animated && UIAnimation::enabled()) {
        QPointer<UIScrollView> self(this);
        UIAnimation::animate(this, "contentOffset", m_offset, offset, kSpringMs, [self] {
            if (self && self->delegate())
                self->delegate()->scrollViewDidEndScrollingAnimation(self);
        });
    } else {
        applyOffset(offset, false);
    }
}

void UIScrollView::scrollToTop()
{
    stopOffsetAnimation();
    const QPointF top = minContentOffset();
    // Content already at its top causes no layout and no scroll notice.
    if (top != m_offset) applyOffset(top, false);
}

namespace {
// Finds the animations by search instead of keeping a list. One counts only if it is a direct
// child of the view, drives its contentOffset and is running, so an animation parented elsewhere
// would be missed by stopOffsetAnimation().
QList<QPropertyAnimation*> offsetAnimations(const UIScrollView* sv)
{
    QList<QPropertyAnimation*> running;
    for (QPropertyAnimation* a : sv->findChildren<QPropertyAnimation*>(QString(), Qt::FindDirectChildrenOnly))
        if (a->targetObject() == sv && a->propertyName() == "contentOffset" && a->state() == QAbstractAnimation::Running)
            running << a;
    return running;
}
} // namespace

bool UIScrollView::isAnimatingOffset() const { return !offsetAnimations(this).isEmpty(); }

void UIScrollView::stopOffsetAnimation()
{
    // The loop walks a separate list, so an animation that goes away when stopped does not disturb
    // it.
    for (QPropertyAnimation* a : offsetAnimations(this)) {
        // Stopped, it deletes itself; its end action (told to the delegate) does not run.
        a->disconnect();
        a->stop();
    }
}

// The order matters: contentWillScroll() still sees the old offset, while listeners are told after
// the layout and find everything in its new place. Pass `user` as true only for finger or wheel
// movement, since it also emits userScrolled() and can start load-more.
void UIScrollView::applyOffset(const QPointF& p, bool user)
{
    contentWillScroll();
    m_offset = p;
    layoutContent();
    updateRefreshViews();
    if ((m_showsV && canScrollVertically()) || (m_showsH && canScrollHorizontally())) {
        // The bar's length is the visible share of the content and its position the scrolled
        // share. For a view of 600 over content of 1200 it is 300 long, and an offset of 300 puts
        // it at 300 / 1200 * 600 = 150. It is at least 20 long, and the bound keeps it inside the
        // view during a bounce.
        const double ch = qMax(1.0, m_contentSize.height());
        const int h = qMax(20, int(height() * height() / qMax(ch, double(height()))));
        const int y = int((m_offset.y() / ch) * height());
        if (m_showsV && m_contentSize.height() > height()) {
            m_indicator->setGeometry(width() - 4, qBound(0, y, height() - h), 3, h);
            m_indicator->show();
            m_indicator->raise();
            m_indicatorTimer->start();
        }
    }
    emit didScroll();
    if (user)
        emit userScrolled();
    if (auto* d = delegate())
        d->scrollViewDidScroll(this);
    // A wheel step checks at once. During a drag the check waits for endDrag(), so loading starts
    // after the finger lifts.
    if (user && !m_dragging)
        checkLoadMore();
}

void UIScrollView::layoutContent()
{
    if (m_contentView)
        m_contentView->move(-m_offset.toPoint());
    raiseOverlays();
}

// Rows added later by a subclass would be stacked above these labels, so they are raised again
// after each layout. The indicator goes last and ends on top.
void UIScrollView::raiseOverlays()
{
    if (m_refreshLabel)
        m_refreshLabel->raise();
    if (m_refreshTimeLabel)
        m_refreshTimeLabel->raise();
    if (m_refreshArrow)
        m_refreshArrow->raise();
    if (m_footerLabel)
        m_footerLabel->raise();
    m_indicator->raise();
}

void UIScrollView::resizeEvent(QResizeEvent*)
{
    layoutContent();
    updateRefreshViews();
}

void UIScrollView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), m_background);
}

void UIScrollView::mousePressEvent(QMouseEvent* e)
{
    // Become the grabber so that the drag reaches us even on empty areas.
    e->accept();
}

void UIScrollView::wheelEvent(QWheelEvent* e)
{
    if ((e->modifiers() & Qt::ControlModifier) && m_maxZoom > m_minZoom) {
        // Zooming prefers the angle and scrolling below prefers pixels. A wheel notch of 120
        // multiplies the scale by 1.0015^120, about 1.2, and a notch back undoes it.
        const int steps = e->angleDelta().y() != 0 ? e->angleDelta().y() : e->pixelDelta().y();
        zoomToScale(m_zoom * std::pow(1.0015, steps), e->position());
        e->accept();
        return;
    }
    if (!m_scrollEnabled) {
        e->ignore();
        return;
    }
    // Devices that report pixels scroll by exactly that much. Otherwise half the angle is used, so
    // a notch of 120 moves 60 points.
    const QPoint delta = e->pixelDelta().isNull() ? e->angleDelta() / 2 : e->pixelDelta();
    const QPointF mn = minContentOffset(), mx = maxContentOffset();
    // A positive delta lowers the offset and so moves the content down or right. The wheel stops
    // at the limits and does not bounce.
    QPointF p = m_offset - QPointF(canScrollHorizontally() ? delta.x() : 0, canScrollVertically() ? delta.y() : 0);
    p.setX(qBound(mn.x(), p.x(), mx.x()));
    p.setY(qBound(mn.y(), p.y(), mx.y()));
    // At the limit the event is ignored, so that a scrolling parent can take it over.
    if (p == m_offset) {
        e->ignore();
        return;
    }
    applyOffset(p, true);
    e->accept();
}

bool UIScrollView::event(QEvent* e)
{
    if (e->type() == QEvent::NativeGesture) {
        auto* g = static_cast<QNativeGestureEvent*>(e);
        if (g->gestureType() == Qt::ZoomNativeGesture && m_maxZoom > m_minZoom) {
            // The gesture's value is a relative change: 0.1 enlarges the current scale by a tenth.
            zoomToScale(m_zoom * (1.0 + g->value()), g->position());
            return true;
        }
    } else if (e->type() == QEvent::Gesture) {
        auto* ge = static_cast<QGestureEvent*>(e);
        if (auto* pinch = static_cast<QPinchGesture*>(ge->gesture(Qt::PinchGesture))) {
            if (pinch->changeFlags() & QPinchGesture::ScaleFactorChanged) {
                // scaleFactor() is the change since the previous step, so it multiplies the
                // current zoom. The centre comes in screen coordinates, and zoomToScale() wants
                // view coordinates.
                zoomToScale(m_zoom * pinch->scaleFactor(), mapFromGlobal(pinch->centerPoint()));
            }
            ge->accept(pinch);
            return true;
        }
    }
    return QWidget::event(e);
}

// The floor of 0.01 keeps the scale above zero, as zoomToScale() divides by it. The maximum is
// pushed up if needed, so the limits stay in order for qBound().
void UIScrollView::setMinimumZoomScale(double scale)
{
    m_minZoom = qMax(0.01, scale);
    m_maxZoom = qMax(m_maxZoom, m_minZoom);
}

// A maximum below the minimum is raised to it: 0.5 with a minimum of 1 becomes 1. To move both
// limits down, set the minimum first.
void UIScrollView::setMaximumZoomScale(double scale)
{
    m_maxZoom = qMax(m_minZoom, scale);
    if (m_maxZoom > m_minZoom) {
        grabGesture(Qt::PinchGesture);
    }
}

void UIScrollView::setZoomScale(double scale, bool animated)
{
    Q_UNUSED(animated);
    zoomToScale(scale, QPointF(width() / 2.0, height() / 2.0));
}

// Needs a delegate that names a view; without one the scale stays unchanged.
void UIScrollView::zoomToScale(double scale, const QPointF& anchor)
{
    auto* d = delegate();
    QWidget* view = d ? d->viewForZoomingInScrollView(this) : nullptr;
    if (!view) {
        return;
    }
    if (view != m_zoomView) {
        // The view's size at scale 1 is its size when it is first zoomed.
        m_zoomView = view;
        // The view may already be shown enlarged: a width of 600 at zoom 2 gives a base of 300.
        // Later sizes are computed from this base, so rounding does not add up over many steps.
        m_zoomBaseSize = QSizeF(view->size()) / m_zoom;
    }
    scale = qBound(m_minZoom, scale, m_maxZoom);
    // Compared after clamping, so pinching on at a limit sends no scroll or zoom notices.
    if (qFuzzyCompare(scale, m_zoom)) {
        return;
    }
    // The point under the anchor, at scale 1. With offset 100, anchor 50 and zoom 1 it is 150; at
    // scale 2 the new offset is 150 * 2 - 50 = 250, which puts that point under the anchor again.
    const QPointF contentPoint = (m_offset + anchor) / m_zoom;
    m_zoom = scale;
    const QSizeF size = m_zoomBaseSize * scale;
    view->setGeometry(0, 0, int(std::lround(size.width())), int(std::lround(size.height())));
    // Must precede the reading of the limits below, because maxContentOffset() depends on the
    // content size.
    setContentSize(size);
    const QPointF mn = minContentOffset(), mx = maxContentOffset();
    QPointF p = contentPoint * scale - anchor;
    p.setX(qBound(mn.x(), p.x(), mx.x()));
    p.setY(qBound(mn.y(), p.y(), mx.y()));
    applyOffset(p, false);
    // Fetched again, since the scroll notice just sent may have changed the delegate.
    if (auto* dd = delegate()) {
        dd->scrollViewDidZoom(this);
    }
}

void UIScrollView::beginDrag()
{
    m_dragging = true;
    m_dragStartOffset = m_offset;
    if (auto* d = delegate())
        d->scrollViewWillBeginDragging(this);
}

// `t` is the total movement since beginDrag(), not a step, so repeated calls do not add up. From
// offset 0, a finger 60 points down gives -60. An axis that cannot scroll keeps its starting
// offset.
void UIScrollView::dragBy(const QPointF& t)
{
    if (!m_dragging)
        return;
    QPointF p = m_dragStartOffset;
    if (canScrollHorizontally())
        p.setX(p.x() - t.x());
    if (canScrollVertically())
        p.setY(p.y() - t.y());
    if (!m_bounces) {
        const QPointF mn = minContentOffset(), mx = maxContentOffset();
        p.setX(qBound(mn.x(), p.x(), mx.x()));
        p.setY(qBound(mn.y(), p.y(), mx.y()));
    }
    applyOffset(p, true);
}

void UIScrollView::endDrag()
{
    if (!m_dragging)
        return;
    // Lowered before the delegate is told, so an endRefreshing() made from that call springs the
    // content back itself.
    m_dragging = false;
    QPointer<UIScrollView> self(this);
    if (auto* d = delegate())
        d->scrollViewDidEndDragging(this, false);
    // The delegate may have deleted the view, for example by closing its screen.
    if (!self)
        return;
    // Refresh comes before paging and spring-back. With no inset and a threshold of 60, letting go
    // at -60 refreshes and at -59 does not.
    if (m_refreshAction && !m_refreshing && m_offset.y() <= -m_inset.top - m_refreshThreshold) {
        beginRefreshing();
        return;
    }
    if (m_paging && width() > 0) {
        // Past a fifth of the width the drag turns the page; otherwise it springs back.
        const double moved = m_offset.x() - m_dragStartOffset.x();
        // Counted from the page where the drag began, so one drag turns one page at most. At width
        // 375 the limit is 75: starting at 375, a move of 80 goes to page 2 at 750, while a move
        // of 70 returns to 375.
        double page = std::round(m_dragStartOffset.x() / width());
        if (moved > width() * 0.2)
            page += 1;
        else if (moved < -width() * 0.2)
            page -= 1;
        const QPointF mx = maxContentOffset();
        const QPointF target(qBound(minContentOffset().x(), page * width(), mx.x()), m_offset.y());
        QPointer<UIScrollView> guard(this);
        UIAnimation::animate(this, "contentOffset", m_offset, target, kSpringMs, [guard] {
            if (guard && guard->delegate())
                guard->delegate()->scrollViewDidEndDecelerating(guard);
        });
        return;
    }
    springBack();
    // Checked again because moving the offset can reach listeners that delete the view.
    if (self)
        checkLoadMore();
}

// Inside the limits nothing is started. During a refresh an offset of -90 returns to -60 with the
// header open; once the flag is lowered the same call closes it.
void UIScrollView::springBack()
{
    const QPointF mn = minContentOffset(), mx = maxContentOffset();
    const QPointF target(qBound(mn.x(), m_offset.x(), mx.x()), qBound(mn.y(), m_offset.y(), mx.y()));
    if (target != m_offset)
        UIAnimation::animate(this, "contentOffset", m_offset, target, kSpringMs);
}

// A second call swaps the action and threshold and keeps the label.
void UIScrollView::setRefreshHeader(std::function<void()> action, double threshold)
{
    m_refreshAction = std::move(action);
    m_refreshThreshold = threshold;
    // Lets a list shorter than the view be pulled down too.
    setAlwaysBounceVertical(true);
    if (!m_refreshLabel) {
        m_refreshLabel = new QLabel(this);
        m_refreshLabel->setAlignment(Qt::AlignCenter);
        m_refreshLabel->setFont(UIFont::systemFontOfSize(13));
        m_refreshLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        QPalette pal = m_refreshLabel->palette();
        pal.setColor(QPalette::WindowText, QColor(0x66, 0x66, 0x66));
        m_refreshLabel->setPalette(pal);
    }
    updateRefreshViews();
}

// The time label and the arrow are made and deleted together, so testing one is enough here.
// Repeating a call with the same value is harmless to them.
void UIScrollView::setRefreshHeaderShowsArrowAndTime(bool shows)
{
    m_refreshShowsArrowAndTime = shows;
    if (shows && !m_refreshTimeLabel) {
        m_refreshTimeLabel = new QLabel(this);
        m_refreshTimeLabel->setAlignment(Qt::AlignCenter);
        m_refreshTimeLabel->setFont(UIFont::systemFontOfSize(12));
        m_refreshTimeLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
        QPalette pal = m_refreshTimeLabel->palette();
        pal.setColor(QPalette::WindowText, QColor(0x66, 0x66, 0x66));
        m_refreshTimeLabel->setPalette(pal);
        m_refreshArrow = new QLabel(this);
        m_refreshArrow->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_refreshArrow->setAlignment(Qt::AlignCenter);
    }
    if (!shows) {
        delete m_refreshTimeLabel;
        m_refreshTimeLabel = nullptr;
        delete m_refreshArrow;
        m_refreshArrow = nullptr;
    }
    m_arrowUp = false;
    updateRefreshViews();
}

QString UIScrollView::refreshStateText() const
{
    return m_refreshLabel ? m_refreshLabel->text() : QString();
}

QString UIScrollView::refreshLastTimeText() const
{
    return m_refreshTimeLabel ? m_refreshTimeLabel->text() : QString();
}

bool UIScrollView::isRefreshArrowVisible() const
{
    return m_refreshArrow && m_refreshArrow->isVisibleTo(const_cast<UIScrollView*>(this));
}

namespace {
// A grey arrow 15 by 40, pointing down (or up).
QPixmap refreshArrowPicture(bool up)
{
    QPixmap pixmap(15, 40);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Turns the drawing about the centre of the picture: the tip at y 33 lands at y 7.
    if (up) {
        p.translate(7.5, 20);
        p.rotate(180);
        p.translate(-7.5, -20);
    }
    QPen pen(QColor(0x99, 0x99, 0x99), 2);
    pen.setCapStyle(Qt::RoundCap);
    p.setPen(pen);
    p.drawLine(QPointF(7.5, 6), QPointF(7.5, 33));
    p.drawLine(QPointF(2, 27), QPointF(7.5, 33));
    p.drawLine(QPointF(13, 27), QPointF(7.5, 33));
    return pixmap;
}

// Shortens the time to what is needed: the clock time for today, month and day within the same
// year, the full date otherwise. An invalid `last` means no refresh has ended yet.
QString lastTimeText(const QDateTime& last, const QDateTime& now)
{
    if (!last.isValid()) return QStringLiteral("最后更新：无记录");
    if (last.date() == now.date()) return QStringLiteral("最后更新：今天 ") + last.toString(QStringLiteral("HH:mm"));
    if (last.date().year() == now.date().year())
        return QStringLiteral("最后更新：") + last.toString(QStringLiteral("MM-dd HH:mm"));
    return QStringLiteral("最后更新：") + last.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}
} // namespace

void UIScrollView::removeRefreshHeader()
{
    m_refreshAction = nullptr;
    m_refreshing = false;
    // The label goes before the last call below, which runs updateRefreshViews(); that skips the
    // header once the pointer is null.
    delete m_refreshLabel;
    m_refreshLabel = nullptr;
    setRefreshHeaderShowsArrowAndTime(false);
}

void UIScrollView::beginRefreshing()
{
    if (!m_refreshAction || m_refreshing)
        return;
    // Raised before the target is computed, because minContentOffset() adds the header's room only
    // while refreshing.
    m_refreshing = true;
    updateRefreshViews();
    const QPointF target(m_offset.x(), minContentOffset().y());
    QPointer<UIScrollView> self(this);
    // A copy, since the action may remove or replace the header and would otherwise destroy the
    // function that is still running.
    auto action = m_refreshAction;
    UIAnimation::animate(this, "contentOffset", m_offset, target, kSpringMs);
    if (self)
        action();
}

void UIScrollView::endRefreshing()
{
    if (!m_refreshing)
        return;
    m_refreshing = false;
    // Stored before the update below, which prints it in the header.
    m_lastRefreshTime = PlatformClock::now();
    updateRefreshViews();
    // With the finger still down the content stays put, and endDrag() brings it back later.
    if (!m_dragging)
        springBack();
}

// Setting it again replaces the action only; the loading and no-more-data flags keep their values.
void UIScrollView::setLoadMoreFooter(std::function<void()> action)
{
    m_loadMoreAction = std::move(action);
    if (!m_footerLabel) {
        m_footerLabel = new QLabel(this);
        m_footerLabel->setAlignment(Qt::AlignCenter);
        m_footerLabel->setFont(UIFont::systemFontOfSize(13));
        QPalette pal = m_footerLabel->palette();
        pal.setColor(QPalette::WindowText, QColor(0x66, 0x66, 0x66));
        m_footerLabel->setPalette(pal);
    }
    updateRefreshViews();
}

void UIScrollView::removeLoadMoreFooter()
{
    m_loadMoreAction = nullptr;
    delete m_footerLabel;
    m_footerLabel = nullptr;
}

void UIScrollView::endLoadingMore()
{
    m_loadingMore = false;
    updateRefreshViews();
}

// Blocks load-more until resetNoMoreData(), while the footer keeps its place to show the closing
// text.
void UIScrollView::endLoadingMoreWithNoMoreData()
{
    m_loadingMore = false;
    m_noMoreData = true;
    updateRefreshViews();
}

void UIScrollView::resetNoMoreData()
{
    m_noMoreData = false;
    updateRefreshViews();
}

// Hiding also takes the footer out of the scroll range and stops load-more, both through
// footerHeight().
void UIScrollView::setLoadMoreFooterHidden(bool hidden)
{
    m_footerHidden = hidden;
    updateRefreshViews();
}

void UIScrollView::checkLoadMore()
{
    if (!m_loadMoreAction || m_loadingMore || m_noMoreData || m_refreshing || footerHeight() <= 0)
        return;
    // A list shorter than the view passes the bottom test below even at rest, so the content must
    // have moved past its top first.
    if (m_offset.y() <= minContentOffset().y())
        return;   // a pull down never loads more
    // With a view of 603, content of 1200 and a footer of 44 this fires from offset 640, one point
    // before the maximum of 641, which allows for rounding.
    const double bottom = m_offset.y() + height();
    if (bottom < m_contentSize.height() + m_inset.bottom + footerHeight() - 1)
        return;
    // Raised before the action runs, so scrolling caused by it cannot start a second load. The
    // action is copied for the same reason as in beginRefreshing().
    m_loadingMore = true;
    updateRefreshViews();
    auto action = m_loadMoreAction;
    action();
}

// Derives the header and footer from the flags and the offset, so it has to run after a change to
// either.
void UIScrollView::updateRefreshViews()
{
    if (m_refreshLabel) {
        const double pulled = -m_offset.y() - m_inset.top;
        m_refreshLabel->setText(m_refreshing ? QStringLiteral("正在刷新数据中...")
                                : pulled >= m_refreshThreshold ? QStringLiteral("松开立即刷新")
                                                               : QStringLiteral("下拉可以刷新"));
        // Keeps the header directly above the content: with threshold 60 and no inset its y is -60
        // at rest and 0 after a pull of 60.
        m_refreshLabel->setGeometry(0, int(-m_refreshThreshold - m_offset.y() - m_inset.top), width(),
                                    int(m_refreshThreshold));
        m_refreshLabel->setVisible(pulled > 0 || m_refreshing);
        if (m_refreshShowsArrowAndTime && m_refreshTimeLabel && m_refreshArrow) {
            // Two lines (state, last time) in the header, the arrow to the left of them.
            const QRect area = m_refreshLabel->geometry();
            // In a header 60 high the state line gets y 10 and height 30, the time line y 30 and
            // height 20.
            const int half = area.height() / 2;
            m_refreshLabel->setGeometry(area.x(), area.y() + half / 3, area.width(), half);
            m_refreshTimeLabel->setGeometry(area.x(), area.y() + half, area.width(), half - half / 3);
            const QDateTime now = PlatformClock::now();
            m_refreshTimeLabel->setText(lastTimeText(m_lastRefreshTime, now));
            m_refreshTimeLabel->setVisible(m_refreshLabel->isVisibleTo(this));
            const bool up = pulled >= m_refreshThreshold;
            // This runs at each scroll step, so the arrow is drawn anew only when it turns or has
            // no picture yet.
            if (up != m_arrowUp || m_refreshArrow->pixmap().isNull()) {
                m_arrowUp = up;
                m_refreshArrow->setPixmap(refreshArrowPicture(up));
            }
            m_refreshArrow->setGeometry(area.center().x() - 100, area.y() + (area.height() - 40) / 2, 15, 40);
            m_refreshArrow->setVisible(m_refreshLabel->isVisibleTo(this) && !m_refreshing);
        }
    }
    if (m_footerLabel) {
        // Waiting at the end of the list the control says nothing: it only fires when the end
        // comes into view, so a prompt to pull would stand under every last row and in every
        // empty list.
        m_footerLabel->setText(m_noMoreData    ? QStringLiteral("已经全部加载完毕")
                               : m_loadingMore ? QStringLiteral("正在加载更多的数据...")
                                               : QString());
        // Follows the content: at the maximum offset of 641, content of 1200 puts it at 559, which
        // is 603 - 44, flush with the bottom.
        m_footerLabel->setGeometry(0, int(m_contentSize.height() + m_inset.bottom - m_offset.y()), width(),
                                   int(kFooterHeight));
        m_footerLabel->setVisible(footerHeight() > 0);
    }
    raiseOverlays();
}

#include "moc_UIScrollView.cpp"
