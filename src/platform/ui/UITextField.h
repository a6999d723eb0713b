#pragma once
// A one-line text input with the phone's behaviour.
//
//   auto* f = new UITextField(parent);
//   f->setPlaceholder("请输入学号");
//   f->setSecureTextEntry(true);
//   f->setKeyboardType(UIKeyboardType::NumberPad);      // digits only
//   f->setShouldChangeCharacters([](const QString& now, const QString& next) { return next.size() <= 11; });
//   f->addTarget(this, [f] { ... }, UIControlEvent::EditingChanged);
//   f->setShouldReturn([this] { submit(); return true; });
// Each change posts "UITextFieldTextDidChangeNotification" (object: the field as QObject*) on
// the default notification centre. isComposing() is true while an input method is composing
// (marked text) — length limits are applied only once the composition is committed.
//
// Clear button (a grey circle with a cross at the right end of the text; a tap empties the
// field and counts as an edit). It shows only while the field has text, and then as its mode says:
//   f->setClearButtonMode(UITextFieldViewMode::WhileEditing);   // only while the field has focus
//   UITextFieldViewMode::UnlessEditing                         // only while it has not
//   UITextFieldViewMode::Always / Never
// The button sits inside the text margins, which setTextMargins() and the left/right views set.
// setTintColor() colours the text cursor (by default it takes the text colour).
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDrawnText.h"
#include <QLineEdit>

class QTimer;

enum class UIKeyboardType { Default, NumberPad, DecimalPad, PhonePad, EmailAddress, ASCIICapable };
enum class UITextBorderStyle { None, Line, RoundedRect };
enum class UITextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };

class UITextField : public QLineEdit, public UIDrawnTextSource {
    Q_OBJECT
public:
    explicit UITextField(QWidget* parent = nullptr);

    void setPlaceholder(const QString& p);
    QString placeholder() const { return placeholderText(); }
    void setSecureTextEntry(bool s) { setEchoMode(s ? QLineEdit::Password : QLineEdit::Normal); }
    bool isSecureTextEntry() const { return echoMode() == QLineEdit::Password; }
    void setTextColor(const QColor& c);
    void setTextAlignment(Qt::Alignment a);
    void setKeyboardType(UIKeyboardType t);
    UIKeyboardType keyboardType() const { return m_keyboard; }
    void setBorderStyle(UITextBorderStyle s);
    UITextFieldViewMode clearButtonMode() const { return m_clearMode; }
    void setClearButtonMode(UITextFieldViewMode mode);
    // Shorthand kept for older callers: on is the phone's usual "while editing", off "never".
    // Qt's own clear button is never used: it would show whenever there is text.
    void setClearButtonEnabled(bool on)
    {
        setClearButtonMode(on ? UITextFieldViewMode::WhileEditing : UITextFieldViewMode::Never);
    }
    // The clear button, while it is shown (nullptr otherwise).
    QWidget* visibleClearButton() const;
    // Colour of the text cursor; invalid: the text colour.
    QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor& c);
    // Where the text cursor stands (2 points wide, as high as the line), in field coordinates.
    QRect caretRect() const;
    // Text margins as the field's owner set them; the clear button takes its room inside them.
    void setTextMargins(int left, int top, int right, int bottom);
    void setTextMargins(const QMargins& m) { setTextMargins(m.left(), m.top(), m.right(), m.bottom()); }
    QMargins textMargins() const { return m_margins; }
    // Left/right views (e.g. an icon); owned by the field.
    void setLeftView(QWidget* v);
    void setRightView(QWidget* v);

    // Asked before an edit is applied: current text, text after the edit; false refuses it.
    void setShouldChangeCharacters(std::function<bool(const QString& current, const QString& next)> f)
    {
        m_shouldChange = std::move(f);
    }
    void setShouldReturn(std::function<bool()> f) { m_shouldReturn = std::move(f); }
    void setShouldBeginEditing(std::function<bool()> f) { m_shouldBegin = std::move(f); }
    void setDidEndEditing(std::function<void()> f) { m_didEnd = std::move(f); }
    void addTarget(QObject* target, std::function<void()> action,
                   UIControlEvent event = UIControlEvent::EditingChanged);

    bool isComposing() const { return !m_preedit.isEmpty(); }
    QString markedText() const { return m_preedit; }
    bool becomeFirstResponder();
    void resignFirstResponder() { clearFocus(); }
    // The value (or the placeholder while it is empty) as QLineEdit's paint draws it, read from
    // that paint: a value longer than the field scrolls in it, the placeholder is cut with "…".
    QList<UIDrawnTextRun> drawnTextRuns() const override;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;

private:
    void onTextEdited(const QString& text);
    void clearTapped();
    void updateClearButton();
    int baselineShift(bool placeholder) const;
    void placeTextMargins(int right);
    // Stands the text on the label's baseline for the font, the alignment and what it shows.
    void placeText();
    void restartCursorBlink();
    void setStyleKeepingSheet(QStyle* style);
    UIKeyboardType m_keyboard = UIKeyboardType::Default;
    std::function<bool(const QString&, const QString&)> m_shouldChange;
    std::function<bool()> m_shouldReturn, m_shouldBegin;
    std::function<void()> m_didEnd;
    struct Target {
        QPointer<QObject> target;
        bool hasTarget;
        std::function<void()> action;
        UIControlEvent event;
    };
    QList<Target> m_targets;
    QString m_preedit;
    QString m_accepted;
    bool m_reverting = false;
    bool m_clearing = false;
    UITextFieldViewMode m_clearMode = UITextFieldViewMode::Never;
    QWidget* m_clearButton = nullptr;
    QMargins m_margins;
    QColor m_tint;
    QTimer* m_blink = nullptr;
    bool m_cursorOn = true;
};
