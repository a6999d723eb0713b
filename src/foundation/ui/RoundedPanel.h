#pragma once
// A panel filled with one colour and rounded corners: the background of a state badge.
//
//   auto* badge = new RoundedPanel(Palette::theme(), Palette::kButtonRadius, parent);
//   badge->setColor(Palette::alarm());
#include <QColor>
#include <QWidget>

class RoundedPanel : public QWidget {
    Q_OBJECT
public:
    RoundedPanel(const QColor& color, double radius, QWidget* parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor& color);
    double radius() const { return m_radius; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_color;
    double m_radius;
};
