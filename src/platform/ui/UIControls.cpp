/*
 * Paints three small controls with QPainter and turns taps into value changes. In each, a mouse
 * release works out the new value, stores it through the public setter and then runs the
 * registered actions; the switch and the segmented control emit their signal in between. The
 * setters only store and repaint, so a callback may call them without setting off another round.
 */
#include "platform/ui/UIControls.h"
#include "platform/ui/UIDefs.h"
#include "platform/ui/UILabel.h"
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

void UIControlActions::add(QObject* target, std::function<void()> action)
{
    // hasTarget remembers that a target was given, because the guarded pointer reads as null both
    // without a target and after the target's destruction.
    if (action)
        m_entries.push_back({target, target != nullptr, std::move(action)});
}

void UIControlActions::fire(QObject* sender)
{
    QPointer<QObject> self(sender);
    // An action may add further actions or delete the control that owns this list. Iterating over
    // a local copy survives both, and the guard stops the loop once the sender is gone.
    const auto entries = m_entries;
    for (const Entry& e : entries) {
        if (!self)
            return;
        if (!e.hasTarget || e.target)
            e.action();
    }
}

// ---- UISwitch -------------------------------------------------------------------------------

UISwitch::UISwitch(QWidget* parent) : QWidget(parent)
{
    resize(sizeHint());
    UIShowInParent(this);
}

// The second argument is ignored: the knob jumps to its new place.
void UISwitch::setOn(bool on, bool)
{
    m_on = on;
    update();
}

void UISwitch::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    p.setPen(m_on ? Qt::NoPen : QPen(QColor(0xe5, 0xe5, 0xea), 1.5));
    p.setBrush(m_on ? m_onTint : QColor(Qt::white));
    if (!isEnabled())
        p.setOpacity(0.5);
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    // The knob keeps 1 pixel inside the track. At 51 by 31 the track is 49 by 29 from (1, 1) and
    // the knob 27 across, with its left edge at 2 when off and at 22 when on.
    const double d = r.height() - 2;
    const QRectF knob(m_on ? r.right() - d - 1 : r.left() + 1, r.top() + 1, d, d);
    p.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
    p.setBrush(Qt::white);
    p.drawEllipse(knob);
}

// QWidget ignores presses by default, which would pass the press to the parent, and the release
// would then not arrive here.
void UISwitch::mousePressEvent(QMouseEvent* e) { e->accept(); }

void UISwitch::mouseReleaseEvent(QMouseEvent* e)
{
    if (!isEnabled() || !rect().contains(e->position().toPoint()))
        return;
    setOn(!m_on, true);
    emit valueChanged(m_on);
    m_actions.fire(this);
}

// ---- UISegmentedControl ---------------------------------------------------------------------

UISegmentedControl::UISegmentedControl(const QStringList& items, QWidget* parent) : QWidget(parent), m_items(items)
{
    setFont(UIFont::systemFontOfSize(13));
    resize(sizeHint());
    UIShowInParent(this);
}

void UISegmentedControl::setTitle(const QString& title, int i)
{
    if (i >= 0 && i < m_items.size()) {
        m_items[i] = title;
        update();
    }
}

void UISegmentedControl::insertSegmentWithTitle(const QString& title, int atIndex)
{
    // An index out of range is pulled to the nearest end, so a large one appends.
    m_items.insert(qBound(0, atIndex, int(m_items.size())), title);
    update();
}

void UISegmentedControl::removeAllSegments()
{
    m_items.clear();
    // No old index may stay behind once the titles are gone.
    m_selected = -1;
    update();
}

void UISegmentedControl::setSelectedSegmentIndex(int i)
{
    m_selected = (i >= 0 && i < m_items.size()) ? i : -1;
    update();
}

QRect UISegmentedControl::segmentRect(int i) const
{
    const int n = qMax(1, int(m_items.size()));
    const int w = width() / n;
    // The last segment takes what the division leaves over: 200 pixels for three segments give 66,
    // 66 and 68. n is at least 1, so an empty control does not divide by zero.
    return QRect(i * w, 0, i == n - 1 ? width() - i * w : w, height());
}

QSize UISegmentedControl::sizeHint() const
{
    int w = 0;
    // All segments get the width of the longest title plus 24, as segmentRect() divides the
    // control evenly.
    for (const QString& t : m_items)
        w = qMax(w, fontMetrics().horizontalAdvance(t) + 24);
    return QSize(qMax(1, int(m_items.size())) * w, 29);
}

QList<UIDrawnTextRun> UISegmentedControl::drawnTextRuns() const
{
    QList<UIDrawnTextRun> runs;
    for (int i = 0; i < m_items.size(); ++i) {
        UIDrawnTextRun run;
        run.text = run.whole = m_items.at(i);
        run.font = font();
        run.rect = segmentRect(i);
        run.flags = Qt::AlignCenter;
        run.clip = rect();
        runs << run;
    }
    return runs;
}

void UISegmentedControl::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(r, 4, 4);
    p.setClipPath(outline);
    // Painting from the same runs that are reported to callers keeps the two in step.
    const QList<UIDrawnTextRun> titles = drawnTextRuns();
    for (int i = 0; i < titles.size(); ++i) {
        const UIDrawnTextRun& title = titles.at(i);
        const bool sel = i == m_selected;
        p.fillRect(title.rect, sel ? m_tint : QColor(Qt::transparent));
        if (i > 0)
            p.fillRect(QRect(int(title.rect.x()), 0, 1, height()), m_tint);
        p.setPen(sel ? QColor(Qt::white) : m_tint);
        p.setFont(title.font);
        p.drawText(title.rect, title.flags, title.text);
    }
    // The clip rounds the corners of the selected fill. It has to go before the border is drawn,
    // since half of the pen's width lies outside the path and would be cut off.
    p.setClipping(false);
    p.setPen(QPen(m_tint, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(outline);
}

void UISegmentedControl::mousePressEvent(QMouseEvent* e) { e->accept(); }

void UISegmentedControl::mouseReleaseEvent(QMouseEvent* e)
{
    if (!isEnabled())
        return;
    // The segment under the release counts, wherever the press began. Releasing on the selected
    // segment changes nothing and runs no action.
    for (int i = 0; i < m_items.size(); ++i)
        if (segmentRect(i).contains(e->position().toPoint()) && i != m_selected) {
            setSelectedSegmentIndex(i);
            emit valueChanged(i);
            m_actions.fire(this);
            return;
        }
}

// ---- UIPageControl --------------------------------------------------------------------------

UIPageControl::UIPageControl(QWidget* parent) : QWidget(parent) { UIShowInParent(this); }

void UIPageControl::setNumberOfPages(int n)
{
    m_pages = qMax(0, n);
    // Keeps the current page in range: going from 5 pages to 3 while on page 4 moves it to 2, and
    // no pages leave it at 0.
    m_current = qBound(0, m_current, qMax(0, m_pages - 1));
    update();
}

void UIPageControl::setCurrentPage(int p)
{
    m_current = qBound(0, p, qMax(0, m_pages - 1));
    update();
}

void UIPageControl::paintEvent(QPaintEvent*)
{
    if (m_pages == 0 || (m_hidesForSingle && m_pages == 1))
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Dots are 7 wide with gaps of 9, so three take 3 * 16 - 9 = 39 pixels; in a width of 48 they
    // start at 4, 20 and 36.
    const int total = m_pages * 16 - 9;
    int x = (width() - total) / 2;
    for (int i = 0; i < m_pages; ++i, x += 16) {
        p.setBrush(i == m_current ? m_currentTint : m_tint);
        p.drawEllipse(QRectF(x, height() / 2.0 - 3.5, 7, 7));
    }
}

void UIPageControl::mousePressEvent(QMouseEvent* e) { e->accept(); }

void UIPageControl::mouseReleaseEvent(QMouseEvent* e)
{
    if (m_pages < 2)
        return;
    // The side is judged from the middle of the control, not from the current dot. A step past
    // either end is dropped without running actions.
    const int next = e->position().x() < width() / 2.0 ? m_current - 1 : m_current + 1;
    if (next < 0 || next >= m_pages)
        return;
    setCurrentPage(next);
    m_actions.fire(this);
}

#include "moc_UIControls.cpp"
