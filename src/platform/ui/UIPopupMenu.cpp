/*
 * Shows one bubble menu at a time on a transparent widget that covers the view. showMenuInView
 * closes the previous menu, and the constructor has place() work out the bubble and arrow once;
 * painting and hit testing then share that geometry through itemRect. A press is remembered in
 * m_pressed and settled on release, which either chooses an item or dismisses. Both ways end in
 * dismiss(), whose last step hides the menu, emits dismissed and schedules deletion; a chosen
 * action hangs on that signal.
 */
#include "platform/ui/UIPopupMenu.h"
#include "platform/ui/UIDefs.h"
#include "platform/ui/UILabel.h"
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace {
constexpr int kPopupMargin = 8;          // kept clear of the view's edges
constexpr int kPopupArrowHeight = 8;
constexpr int kPopupArrowHalfWidth = 8;
constexpr int kPopupRadius = 5;
constexpr int kPopupPadding = 15;
constexpr int kPopupImageSize = 20;
constexpr int kPopupMinWidth = 110;

// The guarded pointer reads as null once its menu is destroyed, for example together with its
// parent view.
QPointer<UIPopupMenu>& shownMenu()
{
    static QPointer<UIPopupMenu> menu;
    return menu;
}

QFont menuFont() { return UIFont::systemFontOfSize(15); }
} // namespace

UIPopupMenu* UIPopupMenu::showMenuInView(QWidget* view, const QRect& fromRect, const QList<UIPopupMenuItem>& items,
                                         const QColor& tintColor)
{
    // Runs before the checks, so a call with no view or no items still closes the menu on show.
    dismissMenu(false);
    if (!view || items.isEmpty())
        return nullptr;
    auto* menu = new UIPopupMenu(view, fromRect, items, tintColor);
    shownMenu() = menu;
    menu->show();
    menu->raise();
    menu->fadeTo(1, {});
    return menu;
}

UIPopupMenu* UIPopupMenu::current() { return shownMenu(); }

void UIPopupMenu::dismissMenu(bool animated)
{
    if (UIPopupMenu* m = shownMenu())
        m->dismiss(animated);
}

UIPopupMenu::UIPopupMenu(QWidget* view, const QRect& fromRect, const QList<UIPopupMenuItem>& items, const QColor& tint)
    : QWidget(view), m_items(items), m_tint(tint)
{
    setGeometry(view->rect());
    // The menu covers the whole view so that a tap anywhere outside the bubble closes it; it
    // follows the view's size while shown.
    view->installEventFilter(this);
    place(fromRect);
}

void UIPopupMenu::place(const QRect& fromRect)
{
    const QRect area = rect();
    // The rectangle pointed at, moved into the view when it lies (partly) outside.
    QRect anchor = fromRect.normalized();
    // The size is cut before the position is bounded, so the upper bound cannot fall below the
    // lower one. In a view 320 wide, a rectangle 40 wide at x 310 moves to x 280.
    anchor.setWidth(qMin(anchor.width(), area.width()));
    anchor.setHeight(qMin(anchor.height(), area.height()));
    anchor.moveLeft(qBound(area.left(), anchor.left(), area.right() - anchor.width() + 1));
    anchor.moveTop(qBound(area.top(), anchor.top(), area.bottom() - anchor.height() + 1));

    const QFontMetrics fm(menuFont());
    int width = kPopupMinWidth;
    for (const UIPopupMenuItem& item : std::as_const(m_items)) {
        const int image = item.image.isNull() ? 0 : kPopupImageSize + 10;
        // A 60 pixel title with a picture needs 15 + 30 + 60 + 15 = 120, which beats the minimum
        // of 110.
        width = qMax(width, kPopupPadding + image + fm.horizontalAdvance(item.title) + kPopupPadding);
    }
    // Applied after the minimum, so a narrow view wins: 100 pixels of view leave 84 for the
    // bubble.
    width = qMin(width, qMax(0, area.width() - 2 * kPopupMargin));
    const int height = m_itemHeight * int(m_items.size());

    const int below = area.bottom() - anchor.bottom() - kPopupArrowHeight - kPopupMargin;
    const int above = anchor.top() - area.top() - kPopupArrowHeight - kPopupMargin;
    // When neither side has room the larger one is taken, and a tie goes below. Three items need
    // 132: with 100 below and 200 above the bubble goes above.
    m_direction = below >= height || below >= above ? ArrowDirection::Up : ArrowDirection::Down;

    // Keeps the arrow's base off the rounded corners. In a view 320 wide the tip stays within 21
    // to 298; at 298 a bubble 120 wide is held at x 192, its right edge at 311, and the base ends
    // at 306, where the corner starts.
    const int tipX = qBound(area.left() + kPopupMargin + kPopupRadius + kPopupArrowHalfWidth, anchor.center().x(),
                            area.right() - kPopupMargin - kPopupRadius - kPopupArrowHalfWidth);
    const int left = qBound(area.left() + kPopupMargin, tipX - width / 2, qMax(area.left() + kPopupMargin, area.right() - kPopupMargin - width + 1));
    if (m_direction == ArrowDirection::Up) {
        m_tip = QPoint(tipX, anchor.bottom() + 1);
        m_bubble = QRect(left, m_tip.y() + kPopupArrowHeight, width, height);
    } else {
        m_tip = QPoint(tipX, anchor.top());
        m_bubble = QRect(left, m_tip.y() - kPopupArrowHeight - height, width, height);
    }
}

QRect UIPopupMenu::itemRect(int index) const
{
    if (index < 0 || index >= m_items.size())
        return {};
    return QRect(m_bubble.left(), m_bubble.top() + index * m_itemHeight, m_bubble.width(), m_itemHeight);
}

int UIPopupMenu::itemAt(const QPoint& p) const
{
    for (int i = 0; i < m_items.size(); ++i)
        if (itemRect(i).contains(p))
            return i;
    return -1;
}

// Fades from the present alpha, so a dismissal during the fade-in carries on without a jump. With
// a duration of zero or less, done runs before this returns.
void UIPopupMenu::fadeTo(double alpha, std::function<void()> done)
{
    if (!m_fade) {
        m_fade = new QVariantAnimation(this);
        connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            m_alpha = v.toDouble();
            update();
        });
    }
    m_fade->stop();
    // The animation object is reused, so the done of an earlier fade must be removed or it would
    // run at the end of this one too.
    disconnect(m_fade, &QVariantAnimation::finished, this, nullptr);
    const int ms = UIAnimation::duration(200);
    if (ms <= 0) {
        m_alpha = alpha;
        update();
        if (done)
            done();
        return;
    }
    connect(m_fade, &QVariantAnimation::finished, this, [done] {
        if (done)
            done();
    });
    m_fade->setStartValue(m_alpha);
    m_fade->setEndValue(alpha);
    m_fade->setDuration(ms);
    m_fade->start();
}

void UIPopupMenu::dismiss(bool animated)
{
    if (m_closing)
        return;
    m_closing = true;
    // Given up at once rather than after the fade, so a new menu can take the slot while this one
    // is still fading out.
    if (shownMenu() == this)
        shownMenu() = nullptr;
    // During the fade, taps reach the view beneath instead of this cover.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    QPointer<UIPopupMenu> self(this);
    auto finish = [self] {
        if (!self)
            return;
        self->hide();
        emit self->dismissed();
        self->deleteLater();
    };
    if (animated)
        fadeTo(0, finish);
    else
        finish();
}

void UIPopupMenu::chooseItem(int index)
{
    if (m_closing || index < 0 || index >= m_items.size())
        return;
    // The action runs once the menu is gone (it may well show another menu or a screen).
    std::function<void()> action = m_items.at(index).action;
    // Connected before dismiss(), which emits dismissed within the call when the fade has no
    // duration.
    connect(this, &UIPopupMenu::dismissed, this, [action] {
        if (action)
            action();
    });
    dismiss(true);
}

void UIPopupMenu::mousePressEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    m_pressed = m_bubble.contains(p) ? itemAt(p) : -1;
    if (!m_bubble.contains(p))
        m_pressed = -1;
    else if (m_pressed < 0)
        m_pressed = -2;   // the bubble's edge: nothing
    update();
    e->accept();
}

void UIPopupMenu::mouseReleaseEvent(QMouseEvent* e)
{
    const QPoint p = e->position().toPoint();
    const int pressed = m_pressed;
    m_pressed = -2;
    e->accept();
    // Closing takes both press and release outside the bubble; a finger that slides into it leaves
    // the menu open.
    if (pressed == -1 && !m_bubble.contains(p)) {
        dismiss(true);
        return;
    }
    if (pressed >= 0 && itemAt(p) == pressed)
        chooseItem(pressed);
    else
        update();
}

bool UIPopupMenu::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == parentWidget() && e->type() == QEvent::Resize && !m_closing)
        setGeometry(parentWidget()->rect());
    return QWidget::eventFilter(watched, e);
}

QList<UIDrawnTextRun> UIPopupMenu::drawnTextRuns() const
{
    QList<UIDrawnTextRun> runs;
    for (int i = 0; i < m_items.size(); ++i) {
        const QRect r = itemRect(i);
        const int x = r.left() + kPopupPadding + (m_items.at(i).image.isNull() ? 0 : kPopupImageSize + 10);
        UIDrawnTextRun run;
        run.text = run.whole = m_items.at(i).title;
        run.font = menuFont();
        // QRect::right() is the last column inside, hence the +1: an item 120 wide without a
        // picture leaves 90 for its title.
        run.rect = QRect(x, r.top(), r.right() - x - kPopupPadding + 1, r.height());
        run.flags = Qt::AlignLeft | Qt::AlignVCenter;
        run.clip = rect();
        run.ownSize = true;
        runs << run;
    }
    return runs;
}

void UIPopupMenu::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(m_alpha);
    QPainterPath bubble;
    bubble.addRoundedRect(QRectF(m_bubble), kPopupRadius, kPopupRadius);
    QPainterPath arrow;
    // The base lies one pixel inside the bubble, so united() merges both into a single outline
    // with no border line between them.
    const double baseY = m_direction == ArrowDirection::Up ? m_bubble.top() + 1 : m_bubble.bottom();
    arrow.moveTo(m_tip.x() - kPopupArrowHalfWidth, baseY);
    arrow.lineTo(m_tip.x(), m_tip.y());
    arrow.lineTo(m_tip.x() + kPopupArrowHalfWidth, baseY);
    arrow.closeSubpath();
    const QPainterPath shape = bubble.united(arrow);
    // A soft shadow so that a white menu stands out on a white screen.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 28));
    p.drawPath(shape.translated(0, 1.5));
    p.setBrush(m_tint);
    p.setPen(QPen(QColor(0, 0, 0, 30), 0.5));
    p.drawPath(shape);

    const QList<UIDrawnTextRun> titles = drawnTextRuns();
    for (int i = 0; i < m_items.size(); ++i) {
        const QRect r = itemRect(i);
        const UIPopupMenuItem& item = m_items.at(i);
        if (i == m_pressed) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(0, 0, 0, 20));
            // Leaves the bottom row free for the separator line.
            p.drawRect(r.adjusted(0, 0, 0, -1));
        }
        // The picture stands at the item's start, the title after it.
        if (!item.image.isNull())
            p.drawPixmap(QRect(r.left() + kPopupPadding, r.center().y() - kPopupImageSize / 2, kPopupImageSize, kPopupImageSize),
                         item.image);
        const UIDrawnTextRun& title = titles.at(i);
        p.setFont(title.font);
        p.setPen(item.titleColor);
        p.drawText(title.rect, title.flags, title.text);
        if (i + 1 < m_items.size()) {
            p.setPen(QPen(QColor(0xe5, 0xe5, 0xe5), 1));
            p.drawLine(QPointF(r.left() + 10, r.bottom() + 0.5), QPointF(r.right() - 10, r.bottom() + 0.5));
        }
    }
}

#include "moc_UIPopupMenu.cpp"
