#include "platform/ui/UITextField.h"
#include "platform/ui/UIDefs.h"
#include "platform/notification/NotificationCenter.h"
#include "platform/ui/UILabel.h"
#include <QGuiApplication>
#include <QHash>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QTextLayout>
#include <QRegularExpressionValidator>
#include <QStyleHints>
#include <QTimer>

namespace {
constexpr int kClearButtonWidth = 28;   // the tap area; the circle is smaller
constexpr int kClearCircle = 16;
constexpr int kCursorWidth = 2;
// What QLineEdit keeps free on each side of its text, inside its text margins.
constexpr int kLineEditOwnMargin = 2;

class ClearButton : public QWidget {
public:
    ClearButton(QWidget* parent, std::function<void()> onTap) : QWidget(parent), m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("clearButton"));
        setCursor(Qt::ArrowCursor);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF c(QPointF((width() - kClearCircle) / 2.0, (height() - kClearCircle) / 2.0),
                       QSizeF(kClearCircle, kClearCircle));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xb4, 0xb4, 0xb9));
        p.drawEllipse(c);
        p.setPen(QPen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap));
        const QRectF x = c.adjusted(5, 5, -5, -5);
        p.drawLine(x.topLeft(), x.bottomRight());
        p.drawLine(x.topRight(), x.bottomLeft());
    }
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        e->accept();
        if (rect().contains(e->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

// The application's style without Qt's own text cursor (its width 0), for fields that draw a
// tinted one instead.
class NoCursorStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        if (metric == PM_TextCursorWidth)
            return 0;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

QStyle* noCursorStyle()
{
    static QStyle* style = new NoCursorStyle;   // shared by every tinted field, for the whole run
    return style;
}
} // namespace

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
        updateClearButton();
    });
    UIShowInParent(this);
}

void UITextField::setClearButtonMode(UITextFieldViewMode mode)
{
    m_clearMode = mode;
    if (mode != UITextFieldViewMode::Never && !m_clearButton)
        m_clearButton = new ClearButton(this, [this] { clearTapped(); });
    updateClearButton();
}

QWidget* UITextField::visibleClearButton() const
{
    return m_clearButton && m_clearButton->isVisibleTo(this) ? m_clearButton : nullptr;
}

void UITextField::updateClearButton()
{
    const int right = m_margins.right() + (m_clearButton && m_clearButton->isVisibleTo(this) ? kClearButtonWidth : 0);
    placeTextMargins(right);
    if (!m_clearButton)
        return;
    bool show = !text().isEmpty() && isEnabled() && !isReadOnly();
    switch (m_clearMode) {
    case UITextFieldViewMode::Never:
        show = false;
        break;
    case UITextFieldViewMode::WhileEditing:
        show = show && hasFocus();
        break;
    case UITextFieldViewMode::UnlessEditing:
        show = show && !hasFocus();
        break;
    case UITextFieldViewMode::Always:
        break;
    }
    // The button takes its room between the text and the right margin (or right view).
    m_clearButton->setGeometry(width() - m_margins.right() - kClearButtonWidth, 0, kClearButtonWidth, height());
    m_clearButton->setVisible(show);
    m_clearButton->raise();
    placeTextMargins(m_margins.right() + (show ? kClearButtonWidth : 0));
}

int UITextField::baselineShift(bool placeholder) const
{
    // QLineEdit centres a line of the font's own height (or of the text's, when taller) in its
    // contents; a label centres the Chinese line's box, whose ascent is larger, so a value stood
    // above the title beside it. The shift that puts the value on the label's baseline, kept
    // per font, text height and room.
    if (!(alignment() & Qt::AlignVCenter) || height() <= 0)
        return 0;
    const QFontMetrics fm(font());
    const QString shown = placeholder ? placeholderText() : displayText() + m_preedit;
    const int fmHeight = qMax(shown.isEmpty() ? 0 : fm.boundingRect(shown).height(), fm.height());
    const int room = height() - m_margins.top() - m_margins.bottom();
    // The placeholder is not stood on the font's ascent but centred as a whole laid-out line
    // (the Chinese fallback's, taller than the font's own) in that line of the font's height.
    qreal laidAscent = fm.ascent();
    qreal laidHeight = fmHeight;
    if (placeholder && !shown.isEmpty()) {
        QTextLayout layout(shown, font());
        layout.beginLayout();
        const QTextLine line = layout.createLine();
        layout.endLayout();
        laidAscent = line.ascent();
        laidHeight = line.height();
    }
    static QHash<QString, int> known;
    const QString key = QStringLiteral("%1|%2|%3|%4|%5").arg(font().key()).arg(fmHeight).arg(room).arg(laidAscent).arg(laidHeight);
    if (const auto found = known.constFind(key); found != known.cend())
        return *found;
    UILabel probe(QStringLiteral("中"));
    probe.setFont(font());
    probe.setGeometry(0, 0, 100, room);
    const QList<UILabel::DrawnLine> lines = probe.drawnLines();
    const qreal lineEdit = (room - fmHeight + 1) / 2 + (placeholder ? (fmHeight - laidHeight) / 2 + laidAscent : qreal(fm.ascent()));
    const int shift = lines.isEmpty() ? 0 : qRound(lines.constFirst().baseline - lineEdit);
    known.insert(key, shift);
    return shift;
}

void UITextField::placeTextMargins(int right)
{
    // The placeholder stands on the label's baseline as the value does, and inside the field: a
    // right margin given back past the field's own edge would cut its last glyph.
    const bool placeholder = text().isEmpty() && m_preedit.isEmpty();
    const int shift = baselineShift(placeholder);
    if (placeholder)
        right = qMax(right, -kLineEditOwnMargin);
    const QMargins wanted(m_margins.left(), m_margins.top() + shift, right, m_margins.bottom() - shift);
    if (QLineEdit::textMargins() != wanted)
        QLineEdit::setTextMargins(wanted);
}

void UITextField::setTextMargins(int left, int top, int right, int bottom)
{
    m_margins = QMargins(left, top, right, bottom);
    updateClearButton();
}

void UITextField::clearTapped()
{
    if (text().isEmpty())
        return;
    if (!hasFocus() && !becomeFirstResponder())
        return;
    // Emptying the field is an edit of the user's, told as every other edit is, but a length or
    // character rule has nothing to refuse in it.
    QPointer<UITextField> self(this);
    m_clearing = true;
    setText(QString());
    emit textEdited(QString());
    if (self)
        m_clearing = false;
}

void UITextField::setTintColor(const QColor& c)
{
    m_tint = c;
    if (c.isValid()) {
        // Qt draws its cursor by inverting what lies under it; this field hides that one and
        // draws its own in the tint, blinking as Qt's would.
        if (!m_blink) {
            setStyleKeepingSheet(noCursorStyle());
            m_blink = new QTimer(this);
            connect(m_blink, &QTimer::timeout, this, [this] {
                m_cursorOn = !m_cursorOn;
                update(caretRect());
            });
            connect(this, &QLineEdit::cursorPositionChanged, this, &UITextField::restartCursorBlink);
            connect(this, &QLineEdit::textChanged, this, &UITextField::restartCursorBlink);
        }
        restartCursorBlink();
    } else if (m_blink) {
        delete m_blink;
        m_blink = nullptr;
        disconnect(this, &QLineEdit::cursorPositionChanged, this, &UITextField::restartCursorBlink);
        disconnect(this, &QLineEdit::textChanged, this, &UITextField::restartCursorBlink);
        setStyleKeepingSheet(nullptr);
    }
    update();
}

void UITextField::setStyleKeepingSheet(QStyle* style)
{
    // A style sheet wraps the widget's own style only when it is set after that style; the
    // colours set on the field survive the change.
    const QString sheet = styleSheet();
    const QPalette pal = palette();
    setStyleSheet(QString());
    setStyle(style);
    setStyleSheet(sheet);
    setPalette(pal);
}

void UITextField::restartCursorBlink()
{
    if (!m_blink)
        return;
    m_cursorOn = true;
    const int flash = QGuiApplication::styleHints()->cursorFlashTime();
    if (hasFocus() && flash > 0)
        m_blink->start(flash / 2);
    else
        m_blink->stop();
    update();
}

QRect UITextField::caretRect() const
{
    // cursorRect() is a few pixels wider than the cursor, which stands at its left + 5.
    const QRect r = cursorRect();
    return QRect(r.x() + 5, r.y(), kCursorWidth, qMax(0, r.height() - 1));
}

QList<UIDrawnTextRun> UITextField::drawnTextRuns() const
{
    // As QLineEdit's paint draws them: its placeholder (cut with "…" where it does not fit) or
    // its value with the text being composed at the cursor; a long value scrolls in the field.
    const bool placeholder = text().isEmpty() && m_preedit.isEmpty() && !((alignment() & Qt::AlignHCenter) && hasFocus());
    QString whole = placeholder ? placeholderText() : displayText();
    if (!placeholder) whole.insert(qBound(0, cursorPosition(), int(whole.size())), m_preedit);
    QList<UIDrawnTextRun> runs = UIPaintedText::runsOf(this, whole);
    for (UIDrawnTextRun& run : runs) run.scrolls = !placeholder;
    return runs;
}

void UITextField::paintEvent(QPaintEvent* e)
{
    // QLineEdit's own setters (setPlaceholderText, setAlignment) tell nothing: the text is stood
    // on the label's baseline for what it shows now, before it is drawn.
    placeText();
    QLineEdit::paintEvent(e);
    if (!m_tint.isValid() || !m_cursorOn || !hasFocus() || hasSelectedText() || isReadOnly())
        return;
    QPainter p(this);
    p.fillRect(caretRect(), m_tint);
}

void UITextField::resizeEvent(QResizeEvent* e)
{
    QLineEdit::resizeEvent(e);
    updateClearButton();
}

void UITextField::changeEvent(QEvent* e)
{
    QLineEdit::changeEvent(e);
    if (e->type() == QEvent::EnabledChange || e->type() == QEvent::ReadOnlyChange)
        updateClearButton();
    else if (e->type() == QEvent::FontChange || e->type() == QEvent::StyleChange)
        placeText();   // the line's height and the label's baseline are the new font's
}

void UITextField::setPlaceholder(const QString& p)
{
    setPlaceholderText(p);
    placeText();
}

void UITextField::setTextAlignment(Qt::Alignment a)
{
    setAlignment(a);
    placeText();
}

void UITextField::placeText()
{
    placeTextMargins(m_margins.right() + (visibleClearButton() ? kClearButtonWidth : 0));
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
    // The text starts right at the left view's right edge, as on the phone: the line edit adds
    // a margin of its own, which the text margin takes back.
    setTextMargins(qMax(0, v->width() - kLineEditOwnMargin), 0, m_margins.right(), 0);
    v->move(0, (height() - v->height()) / 2);
}

void UITextField::setRightView(QWidget* v)
{
    if (!v)
        return;
    v->setParent(this);
    v->show();
    setTextMargins(m_margins.left(), 0, v->width() + 4, 0);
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
    if (!m_clearing && !isComposing() && m_shouldChange && !m_shouldChange(m_accepted, text)) {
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
    // Composing on an empty field puts the composed text where the placeholder stood.
    placeText();
}

void UITextField::focusInEvent(QFocusEvent* e)
{
    if (m_shouldBegin && !m_shouldBegin()) {
        clearFocus();
        return;
    }
    QLineEdit::focusInEvent(e);
    updateClearButton();
    restartCursorBlink();
}

void UITextField::focusOutEvent(QFocusEvent* e)
{
    QLineEdit::focusOutEvent(e);
    updateClearButton();
    restartCursorBlink();
    if (m_didEnd)
        m_didEnd();
}

#include "moc_UITextField.cpp"
