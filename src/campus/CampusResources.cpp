/*
 * Registers the campus pictures with Qt's resource system once, and turns a left press and release
 * on a plain widget into a call of an action. The tap works as an event filter: the press is
 * remembered in a flag, and the release decides whether the action runs.
 */
#include "campus/CampusResources.h"

#include <QMouseEvent>
#include <QWidget>
#include <QtGlobal>

// Stays outside any namespace because Q_INIT_RESOURCE declares an external function and does not
// link from within one.
static void initCampusResources()
{
    Q_INIT_RESOURCE(campus);
}

namespace CampusResources {
void ensureLoaded()
{
    static const bool loaded = [] {
        initCampusResources();
        return true;
    }();
    Q_UNUSED(loaded);
}
} // namespace CampusResources

CampusTap::CampusTap(QWidget* widget, std::function<void()> action) : QObject(widget), m_action(std::move(action))
{
    // The widget must not be null. It is also the filter's parent, so nobody else needs to delete
    // the filter.
    widget->installEventFilter(this);
}

CampusTap* CampusTap::attach(QWidget* widget, std::function<void()> action)
{
    return new CampusTap(widget, std::move(action));
}

bool CampusTap::eventFilter(QObject* watched, QEvent* event)
{
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_pressed = static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton;
        // A left press is consumed, so the widget's own handler does not see it; other buttons
        // pass through.
        return m_pressed;
    case QEvent::MouseButtonRelease: {
        if (!m_pressed) break;
        m_pressed = false;
        const QPointF at = static_cast<QMouseEvent*>(event)->position();
        if (widget->rect().contains(at.toPoint()) && m_action) {
            // The action may delete the widget (and this filter with it): take a copy first.
            const auto action = m_action;
            action();
        }
        // A release that follows a left press is consumed even when it lands outside and runs
        // nothing. No member may be touched from here on, as the action may have deleted this
        // object.
        return true;
    }
    default:
        break;
    }
    return false;
}
