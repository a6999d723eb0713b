#pragma once
// Where the table's rows, headers and footers sit on the screen's pixel grid.
#include <QRect>
#include <cmath>

namespace UITableViewPixels {
// Rows sit on whole pixels. Each edge is rounded on its own, and a row's bottom is the same
// number as the next row's top, so rows meet edge to edge whatever fractions the heights carry
// (grouped tables hide headers with 0.00001-point heights): no row covers the separator that
// the row above draws on its last pixel line, and no gap opens between them.
inline int pixelEdge(double y) { return int(std::floor(y + 0.5)); }

inline QRect pixelRect(int x, double top, int width, double bottom)
{
    const int t = pixelEdge(top);
    return QRect(x, t, width, qMax(0, pixelEdge(bottom) - t));
}

} // namespace UITableViewPixels
