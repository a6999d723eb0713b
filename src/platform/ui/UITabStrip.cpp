/*
 * Builds a row of title buttons with a mark that slides along the bottom, and keeps the selected
 * index, the title colours and the mark's place in step. A tap and a caller's choice both go
 * through setSelectedIndex; a resize places buttons and mark again without touching the choice.
 * Stopping the old slide before a new move means one slide at most drives the mark.
 */
#include "platform/ui/UITabStrip.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDefs.h"

#include <QPainter>
#include <QPropertyAnimation>

namespace {
// The mark: a plain bar of one colour.
class TabStripMark : public QWidget {
public:
    TabStripMark(const QColor& color, QWidget* parent) : QWidget(parent), m_color(color) {}

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), m_color); }

private:
    QColor m_color;
};
} // namespace

// Without titles the selection is -1 and the mark stays hidden; otherwise tab 0 is chosen from the
// start and no signal tells of it.
UITabStrip::UITabStrip(const QStringList& titles, const UITabStripLook& look, QWidget* parent)
    : QWidget(parent), m_look(look), m_selected(titles.isEmpty() ? -1 : 0)
{
    for (int i = 0; i < titles.size(); ++i) {
        auto* button = new UIButton(titles.at(i), this);
        button->setTitleFont(m_look.font);
        button->setTitleColor(i == m_selected ? m_look.selectedTitleColor : m_look.titleColor);
        button->addTarget(this, [this, i] { tap(i); });
        m_buttons << button;
    }
    // The mark must exist before the first resize event, because resizeEvent uses it without a
    // null check.
    m_mark = new TabStripMark(m_look.markColor, this);
    m_mark->setVisible(m_selected >= 0);
    resize(width(), barHeight());
    UIShowInParent(this);
}

UITabStrip::~UITabStrip() = default;

QSize UITabStrip::sizeHint() const { return QSize(width(), barHeight()); }

QRect UITabStrip::markRect(int index) const
{
    const int n = count();
    if (index < 0 || index >= n)
        return {};
    const int w = width();
    const int markW = int(double(w) / n * m_look.markWidth);
    // Half-tab steps give the centre: at width 375 with 3 tabs, index 1 is centred at 3 * 375 / 6
    // = 187. With markWidth 0.5 the mark is 62 wide and starts at 187 - 31 = 156.
    const int centre = (2 * index + 1) * w / (2 * n);
    return QRect(centre - markW / 2, barHeight() - m_look.markHeight, markW, m_look.markHeight);
}

void UITabStrip::setSelectedIndex(int index, bool animated)
{
    if (index < 0 || index >= count())
        return;
    const bool changed = index != m_selected;
    m_selected = index;
    for (int i = 0; i < count(); ++i)
        m_buttons.at(i)->setTitleColor(i == index ? m_look.selectedTitleColor : m_look.titleColor);
    const QRect to = markRect(index);
    if (!changed && m_slide && m_slide->endValue().toPoint() == to.topLeft())
        return;   // already on its way there
    stopSlide();
    m_mark->resize(to.size());
    m_mark->show();
    m_mark->raise();
    const int ms = animated ? UIAnimation::duration(m_look.slideMs) : 0;
    if (ms <= 0 || m_mark->pos() == to.topLeft()) {
        m_mark->move(to.topLeft());
    } else {
        // The slide starts from where the mark is now, so a choice made in mid-slide goes on
        // without a jump.
        m_slide = new QPropertyAnimation(m_mark, "pos", m_mark);
        m_slide->setDuration(ms);
        m_slide->setStartValue(m_mark->pos());
        m_slide->setEndValue(to.topLeft());
        m_slide->setEasingCurve(QEasingCurve::InOutQuad);
        m_slide->start(QAbstractAnimation::DeleteWhenStopped);
    }
    if (changed)
        emit selectedIndexChanged(index);
}

void UITabStrip::tap(int index)
{
    // The screen is asked before the strip moves: a refused tab leaves the choice, the titles and
    // the mark where they were.
    if (m_shouldSelect && !m_shouldSelect(index))
        return;
    setSelectedIndex(index, true);
    emit tabTapped(index);
}

void UITabStrip::stopSlide()
{
    if (m_slide) {
        m_slide->stop();   // deletes itself
        m_slide = nullptr;
    }
}

void UITabStrip::resizeEvent(QResizeEvent*)
{
    const int w = width(), n = count();
    // Each tab ends where the next begins, so rounding leaves no gap: width 100 with 3 tabs gives
    // edges 0, 33, 66, 100 and widths 33, 33, 34.
    for (int i = 0; i < n; ++i)
        m_buttons.at(i)->setGeometry(i * w / n, 0, (i + 1) * w / n - i * w / n, m_look.tabHeight);
    // A new width places the mark at once: a slide under way would end at the old place.
    stopSlide();
    if (m_selected >= 0)
        m_mark->setGeometry(markRect(m_selected));
    m_mark->raise();
}

void UITabStrip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(QRect(0, 0, width(), m_look.tabHeight), m_look.background);
    p.fillRect(QRect(0, m_look.tabHeight, width(), m_look.lineHeight), m_look.lineColor);
}

#include "moc_UITabStrip.cpp"
