#pragma once
// A multi-line text view with a placeholder drawn while it is empty and a length limit
// (`numOfText` code units; 0 accepts no text). The limit cuts only whole characters and waits
// while an input method is composing.
#include "foundation/ui/Palette.h"
#include "platform/ui/UIDrawnText.h"

#include <QColor>
#include <QPlainTextEdit>

class InputComposition;

class MyContentTextView : public QPlainTextEdit, public UIDrawnTextSource {
    Q_OBJECT
public:
    explicit MyContentTextView(QWidget* parent = nullptr);

    QString placeholder() const { return m_placeholder; }
    void setPlaceholder(const QString& placeholder);
    QColor placeholderTextColor() const { return m_placeholderTextColor; }
    void setPlaceholderTextColor(const QColor& color);
    int numOfText() const { return m_numOfText; }
    void setNumOfText(int count) { m_numOfText = count; }

    QString text() const { return toPlainText(); }
    void setText(const QString& text);
    // Cuts the text of `view` to numOfText() code units (whole characters only).
    void checkText(QPlainTextEdit* view);

    bool isPlaceholderShown() const { return m_showPlaceholder; }
    // The placeholder as paintEvent draws it while shown.
    QList<UIDrawnTextRun> drawnTextRuns() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void textDidChange();
    // Recomputes whether the placeholder is drawn; redraws when that or the drawn text changes.
    void updatePlaceholder(bool placeholderTextChanged);

    QString m_placeholder;
    QColor m_placeholderTextColor = Palette::placeholder();
    int m_numOfText = 0;
    bool m_showPlaceholder = false;
    bool m_writing = false;
    InputComposition* m_composition = nullptr;
};
