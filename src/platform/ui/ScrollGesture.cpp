/*
 * One event filter on the application sees left-button mouse events ahead of the widgets and
 * decides whether a press stays a tap, scrolls a view or becomes a sideways swipe on a table.
 * press() records where it began and the nearest enclosing scroll view, move() picks one owner for
 * the gesture once the pointer has travelled far enough, and release() clears the state before
 * telling that owner. While an owner is set, moves and the release are consumed, so the pressed
 * widget does not see them.
 */
#include "platform/ui/ScrollGesture.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITableView.h"
#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QPointer>

namespace {
class Filter : public QObject {
public:
    bool eventFilter(QObject* obj, QEvent* e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
            return press(obj, static_cast<QMouseEvent*>(e));
        case QEvent::MouseMove:
            return move(static_cast<QMouseEvent*>(e));
        case QEvent::MouseButtonRelease:
            return release(static_cast<QMouseEvent*>(e));
        default:
            return false;
        }
    }

private:
    static UIScrollView* scrollAncestor(QWidget* w)
    {
        for (; w; w = w->parentWidget())
            if (auto* sv = qobject_cast<UIScrollView*>(w))
                return sv;
        return nullptr;
    }

    // Never consumes the press: the widget under the pointer still gets it and can show its
    // pressed state.
    bool press(QObject* obj, QMouseEvent* e)
    {
        if (e->button() != Qt::LeftButton)
            return false;
        // The same press is seen again while it propagates to the parents.
        if (m_tracking && e->timestamp() == m_pressTime && e->globalPosition() == m_pressGlobal)
            return false;
        auto* w = qobject_cast<QWidget*>(obj);
        if (!w)
            return false;
        reset();
        UIScrollView* sv = scrollAncestor(w);
        if (!sv)
            return false;
        m_tracking = true;
        m_pressed = w;
        m_inner = sv;
        m_pressTime = e->timestamp();
        m_pressGlobal = e->globalPosition();
        return false;
    }

    bool move(QMouseEvent* e)
    {
        if (!m_tracking || !(e->buttons() & Qt::LeftButton))
            return false;
        // Measured from the press, not from the previous event, so dragBy() receives the total
        // offset each time.
        const QPointF d = e->globalPosition() - m_pressGlobal;
        if (!m_active && !m_swipe) {
            // The two distances are summed: a move of (5, 2) gives 7 and may still be a tap, (5,
            // 3) gives 8 and starts the choice of an owner. A tie such as (4, 4) counts as
            // vertical.
            if (qAbs(d.x()) + qAbs(d.y()) < ScrollGesture::kSlop)
                return false;
            const bool vertical = qAbs(d.y()) >= qAbs(d.x());
            // Goes outwards from the innermost view, so a nested view that cannot move along this
            // axis leaves the drag to one around it.
            for (QWidget* w = m_inner; w; w = w->parentWidget()) {
                auto* sv = qobject_cast<UIScrollView*>(w);
                if (!sv)
                    continue;
                if (vertical ? sv->canScrollVertically() : sv->canScrollHorizontally()) {
                    m_active = sv;
                    break;
                }
            }
            if (!m_active && !vertical) {
                for (QWidget* w = m_inner; w; w = w->parentWidget())
                    if (auto* tv = qobject_cast<UITableView*>(w)) {
                        m_swipe = tv;
                        break;
                    }
            }
            if (!m_active && !m_swipe)
                return false;
            // A button needs this because the release that would normally raise it is about to be
            // consumed.
            cancelPressed();
            if (m_active)
                m_active->beginDrag();
        }
        if (m_active)
            m_active->dragBy(d);
        return true;
    }

    bool release(QMouseEvent* e)
    {
        if (!m_tracking || e->button() != Qt::LeftButton)
            return false;
        const bool consumed = m_active || m_swipe;
        // Copied because reset() clears the members. Resetting first means endDrag() and
        // handleSwipe() run with no gesture recorded, and the guarded pointers cover a table
        // destroyed by endDrag().
        QPointer<UIScrollView> active = m_active;
        QPointer<UITableView> swipe = m_swipe;
        const QPointF d = e->globalPosition() - m_pressGlobal;
        const QPointF start = m_pressGlobal;
        reset();
        if (active)
            active->endDrag();
        if (swipe)
            swipe->handleSwipe(swipe->mapFromGlobal(start.toPoint()), d.x());
        return consumed;
    }

    void cancelPressed()
    {
        for (QWidget* w = m_pressed; w && w != m_inner->parentWidget(); w = w->parentWidget()) {
            if (auto* b = qobject_cast<QAbstractButton*>(w))
                b->setDown(false);
            if (auto* c = dynamic_cast<UITouchCancellable*>(w))
                c->cancelTouch();
        }
    }

    void reset()
    {
        m_tracking = false;
        m_active = nullptr;
        m_swipe = nullptr;
        m_pressed = nullptr;
        m_inner = nullptr;
    }

    bool m_tracking = false;
    QPointer<QWidget> m_pressed;
    QPointer<UIScrollView> m_inner, m_active;
    QPointer<UITableView> m_swipe;
    // Identifies the press together with m_pressGlobal, so its repeat on a parent does not replace
    // m_pressed with that parent.
    quint64 m_pressTime = 0;
    QPointF m_pressGlobal;
};
} // namespace

namespace ScrollGesture {
void install()
{
    // Stays null when called before the application object exists, so a later call can still
    // install the filter.
    static Filter* filter = nullptr;
    if (!filter && qApp) {
        filter = new Filter;
        filter->setParent(qApp);
        qApp->installEventFilter(filter);
    }
}
} // namespace ScrollGesture
