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
#include "platform/ui/UIButton.h"
#include <QLineEdit>

enum class UIKeyboardType { Default, NumberPad, DecimalPad, PhonePad, EmailAddress, ASCIICapable };
enum class UITextBorderStyle { None, Line, RoundedRect };

class UITextField : public QLineEdit {
    Q_OBJECT
public:
    explicit UITextField(QWidget* parent = nullptr);

    void setPlaceholder(const QString& p) { setPlaceholderText(p); }
    QString placeholder() const { return placeholderText(); }
    void setSecureTextEntry(bool s) { setEchoMode(s ? QLineEdit::Password : QLineEdit::Normal); }
    bool isSecureTextEntry() const { return echoMode() == QLineEdit::Password; }
    void setTextColor(const QColor& c);
    void setTextAlignment(Qt::Alignment a) { setAlignment(a); }
    void setKeyboardType(UIKeyboardType t);
    UIKeyboardType keyboardType() const { return m_keyboard; }
    void setBorderStyle(UITextBorderStyle s);
    void setClearButtonEnabled(bool e) { QLineEdit::setClearButtonEnabled(e); }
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

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    void onTextEdited(const QString& text);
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
};
