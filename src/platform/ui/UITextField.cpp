#include "platform/ui/UITextField.h"
#include "platform/ui/UIDefs.h"
#include "platform/notification/NotificationCenter.h"
#include "platform/ui/UILabel.h"
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QRegularExpressionValidator>

UITextField::UITextField(QWidget* parent) : QLineEdit(parent)
{
    setFont(UIFont::systemFontOfSize(15));
    setFrame(false);
    setAttribute(Qt::WA_MacShowFocusRect, false);
    setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
    connect(this, &QLineEdit::textEdited, this, &UITextField::onTextEdited);
    connect(this, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (!m_reverting && !isComposing())
            m_accepted = t;
    });
    UIShowInParent(this);
}

void UITextField::setTextColor(const QColor& c)
{
    QPalette pal = palette();
    pal.setColor(QPalette::Text, c);
    setPalette(pal);
}

void UITextField::setKeyboardType(UIKeyboardType t)
{
    m_keyboard = t;
    switch (t) {
    case UIKeyboardType::NumberPad:
        setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
        break;
    case UIKeyboardType::DecimalPad:
        setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*\\.?[0-9]*")), this));
        break;
    case UIKeyboardType::PhonePad:
        setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9+*#]*")), this));
        break;
    default:
        setValidator(nullptr);
        break;
    }
}

void UITextField::setBorderStyle(UITextBorderStyle s)
{
    switch (s) {
    case UITextBorderStyle::None:
        setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; }"));
        break;
    case UITextBorderStyle::Line:
        setStyleSheet(QStringLiteral("QLineEdit { background: white; border: 1px solid #000; }"));
        break;
    case UITextBorderStyle::RoundedRect:
        setStyleSheet(QStringLiteral(
            "QLineEdit { background: white; border: 1px solid #cccccc; border-radius: 5px; padding: 0 6px; }"));
        break;
    }
}

void UITextField::setLeftView(QWidget* v)
{
    if (!v)
        return;
    v->setParent(this);
    v->show();
    setTextMargins(v->width() + 4, 0, textMargins().right(), 0);
    v->move(0, (height() - v->height()) / 2);
}

void UITextField::setRightView(QWidget* v)
{
    if (!v)
        return;
    v->setParent(this);
    v->show();
    setTextMargins(textMargins().left(), 0, v->width() + 4, 0);
    v->move(width() - v->width(), (height() - v->height()) / 2);
}

void UITextField::addTarget(QObject* target, std::function<void()> action, UIControlEvent event)
{
    if (action)
        m_targets.push_back({target, target != nullptr, std::move(action), event});
}

bool UITextField::becomeFirstResponder()
{
    if (m_shouldBegin && !m_shouldBegin())
        return false;
    setFocus(Qt::OtherFocusReason);
    return true;
}

void UITextField::onTextEdited(const QString& text)
{
    if (m_reverting)
        return;
    if (!isComposing() && m_shouldChange && !m_shouldChange(m_accepted, text)) {
        m_reverting = true;
        const int pos = qMin(cursorPosition(), int(m_accepted.size()));
        setText(m_accepted);
        setCursorPosition(pos);
        m_reverting = false;
        return;
    }
    m_accepted = text;
    QPointer<UITextField> self(this);
    const auto targets = m_targets;
    for (const Target& t : targets) {
        if (!self)
            return;
        if (t.event == UIControlEvent::EditingChanged && (!t.hasTarget || t.target))
            t.action();
    }
    if (self)
        NotificationCenter::defaultCenter().postNotificationName(
            QStringLiteral("UITextFieldTextDidChangeNotification"), QVariant::fromValue<QObject*>(this));
}

void UITextField::keyPressEvent(QKeyEvent* e)
{
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && m_shouldReturn) {
        m_shouldReturn();
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void UITextField::inputMethodEvent(QInputMethodEvent* e)
{
    m_preedit = e->preeditString();
    QLineEdit::inputMethodEvent(e);
}

void UITextField::focusInEvent(QFocusEvent* e)
{
    if (m_shouldBegin && !m_shouldBegin()) {
        clearFocus();
        return;
    }
    QLineEdit::focusInEvent(e);
}

void UITextField::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    if (m_didEnd)
        m_didEnd();
}
