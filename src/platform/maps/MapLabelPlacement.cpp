/*
 * Chooses positions for place names, scale, compass and callout so that they keep clear of each
 * other and of the markers. placeNames is greedy: it goes through the places in list order and a
 * name once placed blocks later ones, so that order is the ranking. scaleSpots and compassSpots
 * list candidate boxes by preference for clearSpot to choose from. The scale's box has to be known
 * before the compass spots are listed, as those leave out what meets it.
 */
#include "MapLabelPlacement.h"

#include <QFontMetricsF>
#include <QLineF>

#include <algorithm>
#include <cmath>

namespace {
bool touchesAny(const QRectF& r, const QList<QRectF>& others, double gap = MapLabelPlacement::kGap)
{
    // Only one of the two rectangles is padded, so the gap counts once. Boxes exactly `gap` apart
    // do not touch, and an empty box in `others` touches nothing.
    const QRectF padded = r.adjusted(-gap, -gap, gap, gap);
    return std::any_of(others.cbegin(), others.cend(), [&padded](const QRectF& o) { return o.intersects(padded); });
}
} // namespace

QRectF MapLabelPlacement::PlaceLabel::mark() const
{
    // Without a dot a marker stands for the place, and markers are tested on their own.
    if (!dotShown) return text;
    return text.united(QRectF(dot - QPointF(kDotRadius, kDotRadius), QSizeF(2 * kDotRadius, 2 * kDotRadius)));
}

bool MapLabelPlacement::touchesLine(const QRectF& r, const Line& line)
{
    const double pad = kGap + line.width / 2;
    const QRectF box = r.adjusted(-pad, -pad, pad, pad);
    const QLineF edges[] = {{box.topLeft(), box.topRight()},
                            {box.topRight(), box.bottomRight()},
                            {box.bottomRight(), box.bottomLeft()},
                            {box.bottomLeft(), box.topLeft()}};
    for (qsizetype i = 0; i < line.points.size(); ++i) {
        const QPointF a = line.points.at(i);
        // Finds lines that lie wholly inside the box and cross no edge; the edge test below finds
        // segments that pass through with both ends outside.
        if (box.contains(a)) return true;
        if (i == 0) continue;
        const QLineF segment(line.points.at(i - 1), a);
        for (const QLineF& edge : edges)
            if (segment.intersects(edge, nullptr) == QLineF::BoundedIntersection) return true;
    }
    return false;
}

QList<MapLabelPlacement::PlaceLabel> MapLabelPlacement::placeNames(const QList<QPair<QPointF, QString>>& places,
                                                                   const QRectF& bounds, const QList<QRectF>& markers,
                                                                   const QList<QRectF>& avoid, const QFont& font,
                                                                   const QList<Line>& lines,
                                                                   const QList<QPointF>& markerPoints)
{
    const QFontMetricsF fm(font);
    QList<PlaceLabel> shown;
    QList<QRectF> named;   // the marks of the places named so far
    for (int i = 0; i < places.size(); ++i) {
        const QPointF dot = places.at(i).first;
        const QString& name = places.at(i).second;
        const QRectF dotBox(dot - QPointF(kDotRadius, kDotRadius), QSizeF(2 * kDotRadius, 2 * kDotRadius));
        // A dot that is cut by the edge drops the place together with its name.
        if (!bounds.contains(dotBox)) continue;
        // Chinese names are drawn in a fallback font whose line may be taller than this font's.
        const QRectF ink = fm.boundingRect(name);
        const QSizeF size(std::ceil(fm.horizontalAdvance(name)) + 2, std::ceil(std::max(fm.height(), ink.height())));
        // Besides dropping names that cannot fit, this keeps the range of the clamp in acrossDot
        // valid, whose lower end must not exceed the upper.
        if (size.width() > bounds.width() || size.height() > bounds.height()) continue;

        // A marker on the place stands for its dot; the name then goes round the marker.
        QRectF anchor = dotBox;
        bool dotShown = true;
        bool behindMarker = false;
        // A marker near the dot either stands for the place or merely covers it with its body. Its
        // own point decides: within kGap of the dot's box it stands for the place, further off it
        // hides it. A marker with no entry in markerPoints counts as standing for the place.
        // Several such markers are joined into one anchor.
        for (qsizetype k = 0; k < markers.size(); ++k) {
            const QRectF& m = markers.at(k);
            if (!touchesAny(dotBox, {m})) continue;
            const QRectF reach = dotBox.adjusted(-kGap, -kGap, kGap, kGap);
            if (k < markerPoints.size() && !reach.contains(markerPoints.at(k))) {
                behindMarker = true;
                continue;
            }
            dotShown = false;
            anchor = anchor.united(m);
        }
        // A place with its own marker skips these tests, as it draws no dot that could collide.
        if (dotShown && (behindMarker || touchesAny(dotBox, named) || touchesAny(dotBox, avoid))) continue;

        const auto acrossDot = [&](double top) {
            QRectF r(QPointF(dot.x() - size.width() / 2, top), size);
            // Near an edge the name slides sideways instead of being cut: with bounds from 0 to
            // 300, a name 80 wide at a dot on x = 290 moves from 250 to 220.
            r.moveLeft(std::clamp(r.left(), bounds.left(), bounds.right() - size.width()));
            return r;
        };
        // Close to its own dot; clear of the marker that stands for it.
        const double off = dotShown ? 1 : kGap + 1, offSide = dotShown ? 2 : kGap + 1;
        // In order of preference: below, above, right, left. The first one that passes is taken.
        QList<QRectF> sides{acrossDot(anchor.bottom() + off), acrossDot(anchor.top() - off - size.height()),
                            QRectF(QPointF(anchor.right() + offSide, dot.y() - size.height() / 2), size),
                            QRectF(QPointF(anchor.left() - offSide - size.width(), dot.y() - size.height() / 2), size)};
        // A marker's own name (a stop of a route) is not left out where its four sides are
        // taken: it goes to a corner of its marker, and at last across the line drawn over the
        // map (a name over a route reads; a stop without its name does not).
        if (!dotShown) {
            sides << QRectF(QPointF(anchor.right() + offSide, anchor.bottom() + off - size.height() / 2), size)
                  << QRectF(QPointF(anchor.left() - offSide - size.width(), anchor.bottom() + off - size.height() / 2), size)
                  << QRectF(QPointF(anchor.right() + offSide, anchor.top() - off - size.height() / 2), size)
                  << QRectF(QPointF(anchor.left() - offSide - size.width(), anchor.top() - off - size.height() / 2), size);
        }
        bool placed = false;
        // The first pass refuses text over a line. The second, for names of markers only, drops
        // just that rule, so every side and corner clear of lines is tried before one across a
        // line. If nothing passes, the place is left out, dot included.
        for (int pass = 0; pass < (dotShown ? 1 : 2) && !placed; ++pass) {
            for (const QRectF& text : std::as_const(sides)) {
                if (!bounds.contains(text) || touchesAny(text, named, kNameGap) || touchesAny(text, avoid) || touchesAny(text, markers))
                    continue;
                if (pass == 0 && std::any_of(lines.cbegin(), lines.cend(), [&text](const Line& l) { return touchesLine(text, l); }))
                    continue;
                const PlaceLabel label{i, dot, dotShown, text};
                shown.append(label);
                // The dot is recorded along with the text, so later names and dots keep off both.
                named.append(label.mark());
                placed = true;
                break;
            }
        }
    }
    return shown;
}

QList<QRectF> MapLabelPlacement::scaleSpots(const QSizeF& map, const QSizeF& box)
{
    constexpr double kInside = 6;
    const double right = map.width() - kInside - box.width();
    const double bottom = map.height() - kInside - box.height();
    QList<QRectF> spots;
    // The bottom row from left to right, then the top row. On a map 300 wide a box 100 wide gets x
    // = 6, 30 and so on to 174, as 198 would pass the limit of 194.
    for (const double top : {bottom, kInside})
        for (double x = kInside; x <= right; x += 24)
            spots << QRectF(QPointF(x, top), box);
    // Added without a test, so the list has an entry even when the map is too narrow for the loop
    // to give one.
    spots << QRectF(QPointF(right, bottom), box);
    return spots;
}

QList<QRectF> MapLabelPlacement::compassSpots(const QSizeF& map, const QRectF& scale)
{
    constexpr double kInside = 10;
    const QSizeF box(28, 28);
    const double right = map.width() - kInside - box.width();
    const double bottom = map.height() - kInside - box.height();
    QList<QRectF> spots;
    // The top row from the right edge inwards, then the bottom row. The list can be empty on a
    // small map or when the scale meets every spot; clearSpot then returns a null rectangle.
    for (const double top : {kInside, bottom})
        for (double x = right; x >= kInside; x -= 24)
            if (const QRectF spot(QPointF(x, top), box); !spot.intersects(scale)) spots << spot;
    return spots;
}

QRectF MapLabelPlacement::clearSpot(const QList<QRectF>& spots, const QList<QRectF>& taken)
{
    if (spots.isEmpty()) return {};
    QRectF best = spots.first();
    double bestCovered = INFINITY;
    for (const QRectF& spot : spots) {
        double covered = 0;
        for (const QRectF& r : taken) {
            const QRectF common = r.intersected(spot);
            // Boxes that do not meet give an empty intersection and add exactly 0, which the test
            // for 0 below relies on. Where taken boxes overlap each other, the shared area counts
            // once for each.
            covered += common.width() * common.height();
        }
        if (covered == 0) return spot;
        // Strictly less, so of equally covered spots the earlier, preferred one stays.
        if (covered < bestCovered) bestCovered = covered, best = spot;
    }
    return best;
}

QRect MapLabelPlacement::calloutFrame(const QRect& marker, const QSize& size, const QRect& bounds)
{
    const int w = size.width(), h = size.height();
    // A callout wider than the bounds would turn the range round; the max keeps it valid and holds
    // the left edge in view. Left plus width is used because QRect::right() is one less. The same
    // goes for the vertical range.
    const int minX = bounds.left() + kCalloutGap, maxX = std::max(minX, bounds.left() + bounds.width() - kCalloutGap - w);
    const int minY = bounds.top() + kCalloutGap, maxY = std::max(minY, bounds.top() + bounds.height() - kCalloutGap - h);
    const int x = std::clamp(marker.center().x() - w / 2, minX, maxX);
    const int above = marker.top() - kCalloutGap - h;
    const int below = marker.top() + marker.height() + kCalloutGap;
    const auto fits = [&](int y) { return y >= minY && y <= maxY; };
    // Above the marker if there is room, else below: a marker with its top at 30 has no room above
    // for a callout 50 high when the bounds start at 0. If neither fits, the callout is pushed
    // into the bounds and may cover the marker.
    const int y = fits(above) ? above : fits(below) ? below : std::clamp(above, minY, maxY);
    return QRect(x, y, w, h);
}
