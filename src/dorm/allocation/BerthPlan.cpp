/*
 * Works out the room drawing as plain numbers. frameRect() cuts the room frame out of the screen,
 * make() divides a frame of that size into fixtures, columns and berths in fractional coordinates,
 * and snapped() turns each result into whole points. berthCount() decides how far make() goes and
 * which indices berthTitle() accepts.
 */
#include "dorm/allocation/BerthPlan.h"

#include <cmath>

using namespace BerthPlanMetrics;

int BerthPlan::berthCount(qint64 type)
{
    switch (type) {
    case 1: return 8;
    case 2:
    case 3: return 6;
    default: return 0;
    }
}

// Index 0 of type 1 gives "上铺" with 1号, index 5 gives "下铺" with 6号; index 2 of type 3 gives "3号".
QString BerthPlan::berthTitle(qint64 type, int index)
{
    if (index < 0 || index >= berthCount(type)) return QString();
    if (type == 3) return QStringLiteral("%1号").arg(index + 1);
    const QString word = index % 2 == 0 ? QStringLiteral("上铺") : QStringLiteral("下铺");
    return QStringLiteral("%1\n(%2号)").arg(word).arg(index + 1);
}

QRect BerthPlan::frameRect(const QSize& viewSize)
{
    // 64 + 1 + 32 + 15 = 112, so a view of 375 x 667 gets a frame of 339 x 535. A view too small
    // for the margins gets size 0, not a negative one.
    const int top = kHeaderHeight + kLegendGap + kLegendHeight + kFrameGap;
    return QRect(kSide, top, std::max(0, viewSize.width() - 2 * kSide),
                 std::max(0, viewSize.height() - top - kFrameBottom));
}

QRect BerthPlan::snapped(const QRectF& r)
{
    // Rounds edges, not sizes: neighbours spanning 0 to 44.5 and 44.5 to 89 become 0 to 45 and 45
    // to 89, with no gap or overlap.
    const int left = int(std::lround(r.left())), top = int(std::lround(r.top()));
    const int right = int(std::lround(r.right())), bottom = int(std::lround(r.bottom()));
    return QRect(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

BerthPlan BerthPlan::make(qint64 type, const QSizeF& frame)
{
    BerthPlan plan;
    plan.type = type;
    plan.frame = frame;
    const double w = frame.width(), h = frame.height();
    // In a frame 339 wide the strip starts at 124.5 and ends at 214.5, which leaves 124.5 for each
    // column.
    const QRectF window((w - kStripWidth) / 2, 0, kStripWidth, kMarkHeight);
    const QRectF door((w - kStripWidth) / 2, h - kMarkHeight, kStripWidth, kMarkHeight);
    plan.marks << Mark{Fixture::Window, QStringLiteral("窗户"), window}
               << Mark{Fixture::Door, QStringLiteral("门"), door};
    // The columns stay unset for such a type, which is how BerthPlanView knows to make none.
    if (berthCount(type) == 0) return plan;

    // With a height of 535 the type 2 columns end at 356.31, and the rest goes to the wash room
    // and the toilet.
    const double columnHeight = type == 2 ? h * kType2ColumnFactor : h;
    const QRectF left(0, 0, window.left(), columnHeight);
    const QRectF right(window.right(), 0, w - window.right(), columnHeight);
    plan.leftColumn = left;
    plan.rightColumn = right;

    const auto add = [&](int index, const QRectF& rect) {
        plan.berths << Berth{index + 1, rect, berthTitle(type, index)};
    };
    if (type == 3) {
        // Single beds, a third of the column each (the single-precision third), stacked.
        const double bedHeight = columnHeight * double(1.0f / 3.0f);
        for (int index = 0; index < 6; ++index) {
            const QRectF& column = index < 3 ? left : right;
            // Each bed starts at the bottom of the one before; indices 0 and 3 start a column, so
            // last() is not read while the list is empty.
            const double top = index % 3 == 0 ? column.top() : plan.berths.last().rect.bottom();
            add(index, QRectF(column.left(), top, column.width(), bedHeight));
        }
        return plan;
    }

    // Bunk berths, a quarter of the column each: an odd index on the right side of its column,
    // indices up to 3 in the left column; the left column's indices above 1 and the right
    // column's above 5 in the bottom row.
    for (int index = 0; index < berthCount(type); ++index) {
        // Index 6 of type 1 lands in the right column, on its left side (even) and in the bottom
        // row (above 5). Type 2 ends at index 5, so its right column has a top row only.
        const QRectF& column = index <= 3 ? left : right;
        const double bw = column.width() / 2, bh = column.height() / 2;
        const double x = index % 2 == 1 ? column.right() - bw : column.left();
        const bool bottom = index <= 3 ? index > 1 : index > 5;
        const double y = bottom ? column.bottom() - bh : column.top();
        add(index, QRectF(x, y, bw, bh));
    }
    if (type == 2) {
        plan.marks << Mark{Fixture::WashRoom, QStringLiteral("洗漱间"), QRectF(0, left.bottom(), window.left(), h - left.bottom())}
                   << Mark{Fixture::Toilet, QStringLiteral("卫生间"),
                           QRectF(right.left(), right.bottom(), w - right.left(), h - right.bottom())};
    }
    return plan;
}
