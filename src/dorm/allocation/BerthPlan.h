#pragma once
// The drawn plan of one dormitory room, worked out without widgets: where the berth columns,
// the berths and the fixtures stand inside a room frame of a given size, and the berths'
// titles. One plan per room type; the three room screens draw it through BerthPlanView.
//
//   BerthPlan plan = BerthPlan::make(room.type, frame.size());
//   for (const BerthPlan::Berth& b : plan.berths) ...   // b.rect in frame coordinates
//
// Types: 1 eight bunk berths (two by two in each column), 2 six bunk berths (four on the left,
// two at the top right) with the wash room and the toilet below the columns, 3 six single beds
// (three per column); any other type draws no berths. Berth n (counting from 1) is the berth
// at plan position n - 1; the number of berths follows the type alone.
#include <QList>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>
#include <optional>

namespace BerthPlanMetrics {
inline constexpr int kHeaderHeight = 64;
inline constexpr int kLegendGap = 1;        // between the header band and the legend band
inline constexpr int kLegendHeight = 32;
inline constexpr int kSide = 18;            // the bands' inner margin and the frame's side margin
inline constexpr int kFrameGap = 15;        // between the legend band and the frame
inline constexpr int kFrameBottom = 20;     // between the frame and the screen's bottom
inline constexpr int kStripWidth = 90;      // the middle strip: window, aisle and door
inline constexpr int kMarkHeight = 24;
inline constexpr int kSwatch = 14;
inline constexpr int kButtonWidth = 84;
inline constexpr int kButtonHeight = 28;
inline constexpr double kType2ColumnFactor = 0.666;
} // namespace BerthPlanMetrics

struct BerthPlan {
    enum class Fixture { Window, Door, WashRoom, Toilet };
    struct Berth {
        int number = 0;     // 1-based, the bedId of a taken-berth entry
        QRectF rect;        // in the frame's coordinates
        QString title;
    };
    struct Mark {
        Fixture kind;
        QString text;
        QRectF rect;        // in the frame's coordinates
    };

    qint64 type = 0;
    QSizeF frame;
    std::optional<QRectF> leftColumn, rightColumn;
    QList<Berth> berths;    // in berth order
    QList<Mark> marks;      // window, door, then the type's own marks

    static BerthPlan make(qint64 type, const QSizeF& frame);
    static int berthCount(qint64 type);
    // "%@\n(%d号)" with "上铺" (even index) or "下铺" (odd index) for types 1 and 2, "%d号" for
    // type 3; empty for an index the type does not draw.
    static QString berthTitle(qint64 type, int index);
    // Whether the type draws a berth numbered `bedId`; entries naming another berth are skipped.
    static bool isDrawn(qint64 type, qint64 bedId) { return bedId >= 1 && bedId <= berthCount(type); }
    // The room frame inside a screen view of `viewSize`, below the header and legend bands.
    static QRect frameRect(const QSize& viewSize);
    // A rectangle in whole points with its edges rounded, so that neighbours stay touching.
    static QRect snapped(const QRectF& r);
};
