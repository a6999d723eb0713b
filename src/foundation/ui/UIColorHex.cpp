/*
 * Turns hex texts into colours and colours into one-pixel pictures. Parsing strips the prefix
 * first, then insists on exactly six hex digits.
 */
#include "foundation/ui/UIColorHex.h"
#include <QRegularExpression>

QColor UIColor::colorWithHexString(const QString& text, double alpha)
{
    QString s = text.trimmed().toUpper();
    // Counts any prefix too, so "#12345" passes here and fails the exact check below.
    if (s.size() < 6)
        return clearColor();
    if (s.startsWith(QLatin1String("0X")))
        s = s.mid(2);
    if (s.startsWith(QLatin1Char('#')))
        s = s.mid(1);
    if (s.size() != 6)
        return clearColor();
    // Six characters that are not all hex digits give the clear colour as a whole.
    static const QRegularExpression hex(QStringLiteral("^[0-9A-F]{6}$"));
    if (!hex.match(s).hasMatch())
        return clearColor();
    // Two digits per channel: "00BB9C" gives 0, 187, 156.
    const int r = s.mid(0, 2).toInt(nullptr, 16);
    const int g = s.mid(2, 2).toInt(nullptr, 16);
    const int b = s.mid(4, 2).toInt(nullptr, 16);
    QColor c(r, g, b);
    c.setAlphaF(qBound(0.0, alpha, 1.0));
    return c;
}

QPixmap UIColor::imageWithColor(const QColor& color)
{
    QPixmap p(1, 1);
    p.fill(color);
    return p;
}
