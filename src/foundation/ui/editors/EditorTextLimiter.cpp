/*
 * Keeps the text of a line edit or plain text edit within a limit and reports how many characters
 * are left. The two public constructors store how to read and write their kind of widget, so that
 * textDidChange() handles both alike. A text change and the end of a composition both lead there;
 * the second is needed because text is not cut while composing.
 */
#include "foundation/ui/editors/EditorTextLimiter.h"

#include "foundation/ui/editors/InputComposition.h"
#include "foundation/ui/editors/TextLengthLimit.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextCursor>

EditorTextLimiter::EditorTextLimiter(QWidget* widget, int maxLength, CounterSink showCounter)
    : QObject(widget), m_widget(widget), m_showCounter(std::move(showCounter)), m_maxLength(maxLength)
{
    m_composition = new InputComposition(widget);
    connect(m_composition, &InputComposition::compositionEnded, this, &EditorTextLimiter::textDidChange);
}

EditorTextLimiter::EditorTextLimiter(QLineEdit* field, int maxLength, CounterSink showCounter)
    : EditorTextLimiter(static_cast<QWidget*>(field), maxLength, std::move(showCounter))
{
    m_read = [field] { return field->text(); };
    m_write = [field](const QString& text) {
        field->setText(text);
        field->setCursorPosition(int(text.size()));
    };
    connect(field, &QLineEdit::textChanged, this, &EditorTextLimiter::textDidChange);
}

EditorTextLimiter::EditorTextLimiter(QPlainTextEdit* view, int maxLength, CounterSink showCounter)
    : EditorTextLimiter(static_cast<QWidget*>(view), maxLength, std::move(showCounter))
{
    m_read = [view] { return view->toPlainText(); };
    m_write = [view](const QString& text) {
        view->setPlainText(text);
        view->moveCursor(QTextCursor::End);
    };
    connect(view, &QPlainTextEdit::textChanged, this, &EditorTextLimiter::textDidChange);
}

bool EditorTextLimiter::isComposing() const
{
    return m_composition->isComposing();
}

QString EditorTextLimiter::text() const
{
    // m_read holds a bare pointer to the widget, so the guarded m_widget decides whether it may
    // run.
    return m_widget ? m_read() : QString();
}

void EditorTextLimiter::refreshCounter()
{
    if (m_showCounter) {
        m_showCounter(TextLengthLimit::counterText(m_maxLength, text()));
    }
}

void EditorTextLimiter::textDidChange()
{
    if (m_writing || !m_widget) {
        return;
    }
    const QString current = m_read();
    refreshCounter();
    if (isComposing() || current.size() <= m_maxLength) {
        return;
    }
    const QString kept = TextLengthLimit::cutKeepingLastCharacter(current, m_maxLength);
    // With a limit of 10, nine letters and an emoji of two code units make 11, yet the emoji stays
    // whole; not writing leaves the cursor where it is.
    if (kept == current) {
        return;
    }
    // Writing emits textChanged and re-enters this method, which then returns at once. The counter
    // needs no refresh: it reads 0 before and after the cut.
    m_writing = true;
    m_write(kept);
    m_writing = false;
}

#include "moc_EditorTextLimiter.cpp"
