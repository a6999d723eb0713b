/*
 * Limits the text of a plain text edit and paints a placeholder over it while it is empty. Changes
 * and ended compositions run textDidChange(), which first cuts the text through checkText() and
 * then decides by the result whether the placeholder shows. paintEvent() draws what
 * drawnTextRuns() describes, so the reported and the painted placeholder agree.
 */
#include "foundation/ui/editors/MyContentTextView.h"

#include "foundation/ui/editors/InputComposition.h"
#include "foundation/ui/editors/TextLengthLimit.h"
#include "platform/ui/UILabel.h"

#include <QPainter>

MyContentTextView::MyContentTextView(QWidget* parent)
    : QPlainTextEdit(parent)
{
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_composition = new InputComposition(this);
    connect(this, &QPlainTextEdit::textChanged, this, &MyContentTextView::textDidChange);
    connect(m_composition, &InputComposition::compositionEnded, this, &MyContentTextView::textDidChange);
}

void MyContentTextView::setPlaceholder(const QString& placeholder)
{
    if (placeholder == m_placeholder) {
        return;
    }
    m_placeholder = placeholder;
    updatePlaceholder(true);
}

void MyContentTextView::setPlaceholderTextColor(const QColor& color)
{
    m_placeholderTextColor = color;
    updatePlaceholder(true);
}

void MyContentTextView::setText(const QString& text)
{
    // textChanged, emitted by this call when the text changes, applies the limit, so numOfText has
    // to be set first; with its initial 0 the text is emptied again.
    setPlainText(text);
    updatePlaceholder(false);
}

void MyContentTextView::checkText(QPlainTextEdit* view)
{
    if (!view) {
        return;
    }
    const QString current = view->toPlainText();
    const QString kept = TextLengthLimit::cutWithinLimit(current, m_numOfText);
    if (kept != current) {
        // The earlier value is put back instead of false, so a call made during another write does
        // not lift the outer guard.
        const bool wasWriting = m_writing;
        m_writing = true;
        view->setPlainText(kept);
        view->moveCursor(QTextCursor::End);
        m_writing = wasWriting;
    }
}

void MyContentTextView::textDidChange()
{
    if (m_writing) {
        return;
    }
    // Cutting during a composition would disturb the input method; compositionEnded brings the
    // text back here.
    if (!m_composition->isComposing()) {
        checkText(this);
    }
    updatePlaceholder(false);
}

void MyContentTextView::updatePlaceholder(bool placeholderTextChanged)
{
    // The pre-edit text is not part of toPlainText(), so an empty document alone does not mean
    // that nothing is visible.
    const bool show = !m_placeholder.isEmpty() && m_placeholderTextColor.isValid() && toPlainText().isEmpty()
        && !m_composition->isComposing();
    if (show != m_showPlaceholder || (show && placeholderTextChanged)) {
        m_showPlaceholder = show;
        viewport()->update();
    }
}

void MyContentTextView::paintEvent(QPaintEvent* event)
{
    QPlainTextEdit::paintEvent(event);
    if (!m_showPlaceholder) {
        return;
    }
    const UIDrawnTextRun shown = drawnTextRuns().value(0);
    QPainter painter(viewport());
    painter.setFont(shown.font);
    painter.setPen(m_placeholderTextColor);
    // The run's rectangle is in this widget's coordinates, the painter works in the viewport's.
    // With the viewport at (1, 1), a corner at (8, 8) is drawn at (7, 7).
    painter.drawText(shown.rect.translated(-viewport()->pos()), shown.flags, shown.text);
}

QList<UIDrawnTextRun> MyContentTextView::drawnTextRuns() const
{
    if (!m_showPlaceholder) {
        return {};
    }
    UIDrawnTextRun run;
    run.text = run.whole = m_placeholder;
    run.font = UIFont::systemFontOfSize(13);
    run.rect = rect().adjusted(8, 8, -8, -8);
    run.flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    run.clip = viewport()->geometry();
    run.ownSize = true;
    return {run};
}

#include "moc_MyContentTextView.cpp"
