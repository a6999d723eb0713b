/*
 * Fills the widget's whole rectangle with one stored colour and corner radius; setColor only
 * schedules the repaint that paintEvent later does.
 */
#include "foundation/ui/RoundedPanel.h"

#include <QPainter>

RoundedPanel::RoundedPanel(const QColor& color, double radius, QWidget* parent)
    : QWidget(parent), m_color(color), m_radius(radius)
{
}

void RoundedPanel::setColor(const QColor& color)
{
    // An equal colour schedules no repaint.
    if (m_color == color) return;
    m_color = color;
    update();
}

void RoundedPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(m_color);
    p.drawRoundedRect(QRectF(rect()), m_radius, m_radius);
}

#include "moc_RoundedPanel.cpp"
