#include "foundation/ui/editors/InputComposition.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QInputMethodEvent>

InputComposition::InputComposition(QWidget* widget)
    : QObject(widget), m_widget(widget)
{
    widget->installEventFilter(this);
    // Scroll-area editors may get input-method events through their viewport as well.
    if (auto* area = qobject_cast<QAbstractScrollArea*>(widget)) {
        area->viewport()->installEventFilter(this);
    }
}

bool InputComposition::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::InputMethod) {
        const auto* im = static_cast<QInputMethodEvent*>(event);
        const bool wasComposing = m_composing;
        m_preedit = im->preeditString();
        m_composing = !m_preedit.isEmpty();
        if (wasComposing && !m_composing) {
            // The widget takes the commit after this filter; report once it has.
            QMetaObject::invokeMethod(this, &InputComposition::compositionEnded, Qt::QueuedConnection);
        }
    } else if (event->type() == QEvent::FocusOut && watched == m_widget && m_composing) {
        // Losing focus commits or drops the pre-edit text.
        m_composing = false;
        m_preedit.clear();
        QMetaObject::invokeMethod(this, &InputComposition::compositionEnded, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

#include "moc_InputComposition.cpp"
