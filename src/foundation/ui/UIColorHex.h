#pragma once
// Colours given as hex texts, as every colour of the interface is.
//
//   QColor c = UIColor::colorWithHexString("#00bb9c", 1);   // also "00BB9C", "0x00bb9c", " #00bb9c "
//   QPixmap bg = UIColor::imageWithColor(c);                  // 1 x 1 picture of the colour
// A malformed text gives the clear colour (transparent).
#include <QColor>
#include <QPixmap>
#include <QString>

class UIColor {
public:
    static QColor colorWithHexString(const QString& text, double alpha);
    // The opaque colour of a hex text written in the source: UIColor::hex("#00bb9c").
    static QColor hex(const char* text) { return colorWithHexString(QString::fromLatin1(text), 1); }
    static QPixmap imageWithColor(const QColor& color);
    static QColor clearColor() { return QColor(0, 0, 0, 0); }
};
