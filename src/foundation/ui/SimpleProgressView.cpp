/*
 * Shows a percentage as an animated bar. setProgress stores the value and clears m_drawn; the next
 * paint event sets the flag and builds the bar, so several calls before one paint give a single
 * animation and later repaints leave the bar alone.
 */
#include "foundation/ui/SimpleProgressView.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UIAnimationUtil.h"

SimpleProgressView::SimpleProgressView(QWidget* parent) : QWidget(parent) {}

void SimpleProgressView::setProgress(int percent)
{
    m_progress = qBound(0, percent, 100);
    m_drawn = false;
    update();
}

void SimpleProgressView::paintEvent(QPaintEvent*)
{
    if (!m_drawn) {
        m_drawn = true;
        drawBar();
    }
}

void SimpleProgressView::drawBar()
{
    // A new bar at every drawing of a new value, as the screens expect the grow animation.
    delete m_progressView;
    auto* bar = ViewUtil::panel(this, Palette::theme());
    bar->setGeometry(0, 0, 0, height());
    bar->show();
    m_progressView = bar;
    // The fraction is cut off: 50 percent of 25 gives 12.
    const int target = int(width() * m_progress / 100.0);
    UIAnimation::animate(bar, "geometry", QRect(0, 0, 0, height()), QRect(0, 0, target, height()), 300);
}

#include "moc_SimpleProgressView.cpp"
