/*
 * Draws a bar of sign state buttons along the bottom of a host widget and slides it in and out.
 * Each button reports its state code through onState. The bar watches the host for size changes
 * and places itself through follow(), except that a running slide owns the position. While it is
 * up, an attached list carries the bar's height as extra bottom inset, which setShown() and
 * setList() keep in balance.
 */
#include "coursesign/teacher/SignStateToolBar.h"

#include "foundation/ui/Palette.h"
#include "platform/ui/UIAnimationUtil.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIScrollView.h"

#include <QEvent>
#include <QPointer>
#include <QPainter>

QList<SignStateToolBar::Button> SignStateToolBar::lessonListButtons()
{
    // The shares add up to 0.95, so on a bar 400 wide the buttons end at 380. Code 0 is a real
    // state here, not a sign for none.
    return {{QStringLiteral("签到"), 1, 0.2}, {QStringLiteral("迟到"), 2, 0.25}, {QStringLiteral("早退"), 3, 0.25},
            {QStringLiteral("未签到"), 0, 0.25}};
}

QList<SignStateToolBar::Button> SignStateToolBar::evenButtons()
{
    return {{QStringLiteral("签到"), 1, 0.25}, {QStringLiteral("迟到"), 2, 0.25}, {QStringLiteral("早退"), 3, 0.25},
            {QStringLiteral("未签到"), 0, 0.25}};
}

QList<SignStateToolBar::Button> SignStateToolBar::leaderButtons()
{
    return {{QStringLiteral("签到"), 1, 0.2}, {QStringLiteral("迟到"), 2, 0.2}, {QStringLiteral("早退"), 3, 0.2},
            {QStringLiteral("请假"), 4, 0.2}, {QStringLiteral("未签到"), 0, 0.2}};
}

// A share of 0 makes resizeEvent() centre the button at its natural size.
QList<SignStateToolBar::Button> SignStateToolBar::leaveOnlyButtons() { return {{QStringLiteral("请假"), 4, 0}}; }

SignStateToolBar::SignStateToolBar(const QList<Button>& buttons, QWidget* host) : QWidget(host), m_specs(buttons)
{
    setObjectName(QStringLiteral("signStateToolBar"));
    for (const Button& spec : m_specs) {
        auto* b = new UIButton(spec.title, this);
        b->setTitleFont(Palette::font(Palette::kFontBody));
        b->setTitleColor(Palette::theme());
        // The code is copied for the lambda, as the click comes long after the loop. onState is
        // tested at the click, so it can be set after construction.
        const qint64 code = spec.code;
        connect(b, &QAbstractButton::clicked, this, [this, code] {
            if (onState) onState(code);
        });
        m_buttons << b;
    }
    // The host must not be null: its resize events are the bar's cue to follow.
    host->installEventFilter(this);
    follow();
    show();
}

UIButton* SignStateToolBar::buttonFor(qint64 code) const
{
    for (int i = 0; i < m_specs.size(); ++i) {
        if (m_specs.at(i).code == code) return m_buttons.at(i);
    }
    return nullptr;
}

int SignStateToolBar::restingTop() const
{
    const int bottom = parentWidget() ? parentWidget()->height() : 0;
    // Hidden means just below the visible edge: in a host 600 high the top is 600, and 600 -
    // kHeight when shown.
    return m_shown ? bottom - kHeight : bottom;
}

void SignStateToolBar::follow()
{
    if (!parentWidget()) return;
    if (!m_sliding) setGeometry(0, restingTop(), parentWidget()->width(), kHeight);
    else resize(parentWidget()->width(), kHeight);
}

void SignStateToolBar::setList(UIScrollView* list)
{
    // Taking the room from the same list and giving it back could scroll its rows down.
    if (list == m_list) return;
    // The bar's room goes with the bar: the list it leaves gives it back, the list it takes
    // gets it while the bar is up.
    if (m_shown) giveRoom(m_list, -kHeight, false);
    m_list = list;
    if (m_shown) giveRoom(m_list, kHeight, false);
}

void SignStateToolBar::giveRoom(UIScrollView* list, int height, bool animated)
{
    if (!list) return;
    UIEdgeInsets inset = list->contentInset();
    // Adding to the inset, instead of setting it, keeps what the list had of its own.
    inset.bottom += height;
    list->setContentInset(inset);
    // Rows scrolled up over the bar come back down once it goes.
    const QPointF most = list->maxContentOffset();
    if (list->contentOffset().y() > most.y()) list->setContentOffset(QPointF(list->contentOffset().x(), most.y()), animated);
}

void SignStateToolBar::setShown(bool shown, bool animated)
{
    if (!parentWidget()) return;
    // The list's bottom inset holds the bar's height exactly while the bar is up.
    if (shown != m_shown) giveRoom(m_list, shown ? kHeight : -kHeight, animated);
    // Must follow the comparison above and precede restingTop(), which reads it. Repeating the
    // same state therefore moves no inset twice.
    m_shown = shown;
    const QPoint to(0, restingTop());
    if (!animated) {
        m_sliding = false;
        follow();
        return;
    }
    m_sliding = true;
    // The bar may be destroyed before the slide ends.
    QPointer<SignStateToolBar> self(this);
    UIAnimation::slide(this, pos(), to, kSlideMs, [self] {
        if (!self) return;
        self->m_sliding = false;
        self->follow();
    });
}

bool SignStateToolBar::eventFilter(QObject* watched, QEvent* e)
{
    // The host already has its new size when this event arrives. The event is passed on, so the
    // host still handles it.
    if (watched == parentWidget() && e->type() == QEvent::Resize) follow();
    return QWidget::eventFilter(watched, e);
}

void SignStateToolBar::resizeEvent(QResizeEvent*)
{
    double x = 0;
    for (int i = 0; i < m_buttons.size(); ++i) {
        if (m_specs.at(i).widthFraction <= 0) {
            // Its own size, its centre on the bar's centre.
            const QSize own = m_buttons.at(i)->sizeHint();
            m_buttons.at(i)->setGeometry((width() - own.width()) / 2, (kHeight - own.height()) / 2, own.width(),
                                         own.height());
            continue;
        }
        const double w = width() * m_specs.at(i).widthFraction;
        // Both edges are rounded from the running sum, so neighbours meet without gaps. Four
        // quarters of 322 get widths of 81, 80, 81 and 80.
        m_buttons.at(i)->setGeometry(int(x + 0.5), 0, int(x + w + 0.5) - int(x + 0.5), kHeight);
        x += w;
    }
}

void SignStateToolBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Palette::background());
    // The half-point line along the top is drawn after the background, which would otherwise cover
    // it.
    p.fillRect(QRectF(0, 0, width(), 0.5), Palette::pickerFrame());
}

#include "moc_SignStateToolBar.cpp"
