/*
 * An event filter on the application waits for widgets that change parent. If such a widget is
 * marked as updates-disabled, but neither it nor an ancestor up to its window carries the forced
 * mark, releaseHold() clears the mark down its subtree. The filter returns false, so events still
 * reach their receivers.
 */
#include "platform/ui/UpdateHold.h"
#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {
// setUpdatesEnabled(false) marks the widget it is called on; the hold it hands down does not.
bool updatesHeldOnPurpose(const QWidget* w)
{
    for (; w; w = w->parentWidget()) {
        if (w->testAttribute(Qt::WA_ForceUpdatesDisabled))
            return true;
        if (w->isWindow())
            break;
    }
    return false;
}

void releaseHold(QWidget* w)
{
    w->setAttribute(Qt::WA_UpdatesDisabled, false);
    // Goes down only through held children, stopping at windows and at a child held on purpose,
    // whose whole subtree keeps its hold.
    for (QObject* child : w->children()) {
        auto* c = qobject_cast<QWidget*>(child);
        if (c && !c->isWindow() && c->testAttribute(Qt::WA_UpdatesDisabled)
            && !c->testAttribute(Qt::WA_ForceUpdatesDisabled))
            releaseHold(c);
    }
}

class HoldRelease : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        if (e->type() == QEvent::ParentChange && watched->isWidgetType()) {
            auto* w = static_cast<QWidget*>(watched);
            if (w->testAttribute(Qt::WA_UpdatesDisabled) && !w->isWindow() && !updatesHeldOnPurpose(w))
                releaseHold(w);
        }
        return false;
    }
};
} // namespace

namespace UpdateHold {
void install()
{
    // A call made before the application object exists leaves this null, so a later call can still
    // install the filter.
    static HoldRelease* filter = nullptr;
    if (!filter && qApp) {
        filter = new HoldRelease(qApp);
        qApp->installEventFilter(filter);
    }
}
} // namespace UpdateHold
