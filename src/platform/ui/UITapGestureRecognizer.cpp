#include "platform/ui/UITapGestureRecognizer.h"

#include <QMouseEvent>
#include <QWidget>

UITapGestureRecognizer::UITapGestureRecognizer(QWidget* view, Action action)
    : QObject(view), m_view(view), m_action(std::move(action))
{
    view->installEventFilter(this);
}

UITapGestureRecognizer* UITapGestureRecognizer::addTo(QWidget* view, Action action)
{
    if (!view) return nullptr;
    // Labels and pictures let mouse events through to their parent unless they accept them.
    view->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    return new UITapGestureRecognizer(view, std::move(action));
}

bool UITapGestureRecognizer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_view || !m_enabled) return QObject::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        // A second tap soon after the first arrives as a double click: it is a tap all the same.
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton) break;
        m_pressed = true;
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton || !m_pressed) break;
        m_pressed = false;
        if (m_view->rect().contains(e->position().toPoint()) && m_action) {
            // The action may delete the view (and this recognizer with it): call a copy.
            const Action action = m_action;
            QPointer<QWidget> view = m_view;
            action(view);
        }
        return true;
    }
    case QEvent::Hide:
        m_pressed = false;
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

#include "moc_UITapGestureRecognizer.cpp"
