#pragma once
// Colours given as hex texts, as every colour of the interface is.
//
//   QColor c = UIColor::colorWithHexString("#00bb9c", 1);   // also "00BB9C", "0x00bb9c", " #00bb9c "
//   QPixmap bg = UIColor::imageWithColor(c);                  // 1 x 1 picture of the colour
// A malformed text gives the clear colour (transparent).
#include <QColor>
#include <QPixmap>

class UIColor {
public:
    static QColor colorWithHexString(const QString& text, double alpha);
    static QPixmap imageWithColor(const QColor& color);
    static QColor clearColor() { return QColor(0, 0, 0, 0); }
};
