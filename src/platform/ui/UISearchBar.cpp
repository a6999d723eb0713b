/*
 * Builds a search bar from a text field, a magnifier and an optional cancel button. A left press
 * on the field is caught by the event filter, which asks the delegate before the field gets the
 * focus. The answer is kept in m_focusGranted, and that flag, not the field's real focus, decides
 * whether the bar counts as editing. Events go to the delegate first and then out as signals.
 * Editing can end through the field's hook or directly in resignFirstResponder(), and the flag
 * keeps the end from being told twice.
 */
#include "platform/ui/UISearchBar.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kSearchBarMargin = 8;
constexpr int kSearchFieldHeight = 28;
constexpr int kSearchCancelWidth = 52;

// The magnifier drawn left of the text.
class SearchGlass : public QWidget {
public:
    explicit SearchGlass(QWidget* parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // The field's text starts at the glass's right edge: room for the glass and a gap.
        resize(32, kSearchFieldHeight);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x8e, 0x8e, 0x93), 1.6, Qt::SolidLine, Qt::RoundCap));
        const QPointF c(12, height() / 2.0 - 0.5);
        p.drawEllipse(c, 5.0, 5.0);
        // The handle starts about 5.4 from the centre, just at the edge of the lens with its
        // radius of 5.
        p.drawLine(c + QPointF(3.8, 3.8), c + QPointF(7.5, 7.5));
    }
};
} // namespace

UISearchBar::UISearchBar(QWidget* parent) : QWidget(parent)
{
    resize(UIMetrics::kScreenWidth, 44);
    m_field = new UITextField(this);
    m_field->setObjectName(QStringLiteral("searchField"));
    m_field->setPlaceholder(QStringLiteral("搜索"));
    m_field->setFont(UIFont::systemFontOfSize(14));
    m_field->setFrame(false);
    m_field->setStyleSheet(QStringLiteral("QLineEdit { background: white; border: none; border-radius: 5px; }"));
    m_field->setLeftView(new SearchGlass(nullptr));
    m_field->setClearButtonMode(UITextFieldViewMode::WhileEditing);
    m_field->setTintColor(m_tint);
    // The bar decides when the field takes the focus: a press asks the delegate first, so a
    // vetoed bar never holds the focus, not even for a moment.
    m_field->setFocusPolicy(Qt::NoFocus);
    // The field takes no focus by itself, so this filter is how a press starts editing.
    m_field->installEventFilter(this);
    m_field->addTarget(this, [this] {
        const QString t = m_field->text();
        if (UISearchBarDelegate* d = delegate())
            d->searchBarTextDidChange(this, t);
        emit textDidChange(t);
    });
    m_field->setShouldReturn([this] {
        if (UISearchBarDelegate* d = delegate())
            d->searchBarSearchButtonClicked(this);
        emit searchButtonClicked();
        return false;
    });
    m_field->setDidEndEditing([this] {
        // An end is told only after a granted beginning. The flag drops before the calls, so a
        // listener that resigns again finds nothing left to end.
        if (!m_focusGranted)
            return;
        m_focusGranted = false;
        if (UISearchBarDelegate* d = delegate())
            d->searchBarTextDidEndEditing(this);
        emit textDidEndEditing();
    });
    m_field->show();

    m_cancel = new UIButton(QStringLiteral("取消"), this);
    m_cancel->setTitleFont(UIFont::systemFontOfSize(16));
    m_cancel->setTitleColor(m_tint);
    m_cancel->hide();
    m_cancel->addTarget(this, [this] {
        if (UISearchBarDelegate* d = delegate())
            d->searchBarCancelButtonClicked(this);
        emit cancelButtonClicked();
    });
    layoutParts();
}

UISearchBar::~UISearchBar()
{
    m_delegate.set(nullptr);
    // The field's end-of-editing hook must not reach a bar being destroyed.
    m_field->setDidEndEditing({});
}

QString UISearchBar::text() const { return m_field->text(); }

void UISearchBar::setText(const QString& text)
{
    // Setting the same text tells nobody, which also ends the loop when a listener writes the text
    // back from its own change call.
    if (text == m_field->text())
        return;
    m_field->setText(text);
    if (UISearchBarDelegate* d = delegate())
        d->searchBarTextDidChange(this, text);
    emit textDidChange(text);
}

QString UISearchBar::placeholder() const { return m_field->placeholder(); }

void UISearchBar::setPlaceholder(const QString& placeholder) { m_field->setPlaceholder(placeholder); }

void UISearchBar::setTintColor(const QColor& color)
{
    m_tint = color;
    m_field->setTintColor(color);
    m_cancel->setTitleColor(color);
}

void UISearchBar::setBarTintColor(const QColor& color)
{
    m_barTint = color;
    update();
}

void UISearchBar::setShowsCancelButton(bool shows, bool)
{
    if (m_showsCancel == shows)
        return;
    m_showsCancel = shows;
    m_cancel->setVisible(shows);
    layoutParts();
}

// Without a delegate editing is allowed. The signal reports the answer and cannot change it.
bool UISearchBar::askShouldBegin()
{
    UISearchBarDelegate* d = delegate();
    const bool allowed = !d || d->searchBarShouldBeginEditing(this);
    emit shouldBeginEditingAsked(allowed);
    return allowed;
}

// Returns true without asking again if editing is already under way.
bool UISearchBar::becomeFirstResponder()
{
    if (isFirstResponder())
        return true;
    QPointer<UISearchBar> self(this);
    // A listener to the question may delete the bar, so `self` is tested before members are
    // touched.
    if (!askShouldBegin() || !self)
        return false;
    // Set before the focus moves, so that anything the focus change sets off already finds the bar
    // editing.
    m_focusGranted = true;
    m_field->setFocus(Qt::OtherFocusReason);
    if (UISearchBarDelegate* d = delegate())
        d->searchBarTextDidBeginEditing(this);
    if (self)
        emit textDidBeginEditing();
    return true;
}

void UISearchBar::resignFirstResponder()
{
    // Here the field's end-of-editing hook does the telling, so nothing is sent from this branch.
    if (m_field->hasFocus())
        m_field->clearFocus();
    else if (m_focusGranted) {
        // The window was not active, so no focus-out comes: end the editing here.
        m_focusGranted = false;
        if (UISearchBarDelegate* d = delegate())
            d->searchBarTextDidEndEditing(this);
        emit textDidEndEditing();
    }
}

bool UISearchBar::isFirstResponder() const { return m_focusGranted; }

bool UISearchBar::fieldTapped()
{
    return becomeFirstResponder();
}

bool UISearchBar::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == m_field && e->type() == QEvent::MouseButtonPress) {
        auto* me = static_cast<QMouseEvent*>(e);
        // A granted press travels on to the field as usual. Other buttons, and presses while
        // editing, pass without a question.
        if (me->button() == Qt::LeftButton && !isFirstResponder() && !fieldTapped())
            return true;   // vetoed: the press goes nowhere
    }
    return QWidget::eventFilter(watched, e);
}

void UISearchBar::layoutParts()
{
    // At width 375 the field is 359 wide without the cancel button and 375 - 8 - 52 = 315 with it.
    const int right = m_showsCancel ? kSearchCancelWidth : kSearchBarMargin;
    // Leaves 4 points above and below in a low bar: height 44 gives the full 28, height 30 gives
    // 22. The inner bound keeps the result from going negative.
    const int fh = qMin(kSearchFieldHeight, qMax(0, height() - 8));
    m_field->setGeometry(kSearchBarMargin, (height() - fh) / 2, qMax(0, width() - kSearchBarMargin - right), fh);
    // Placed even while hidden, so it is in position when it is shown.
    m_cancel->setGeometry(width() - kSearchCancelWidth, 0, kSearchCancelWidth, height());
}

void UISearchBar::resizeEvent(QResizeEvent*) { layoutParts(); }

void UISearchBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), m_barTint);
}

#include "moc_UISearchBar.cpp"
