#pragma once
// Where the things written over the map go: the names of the base map's places, the map's own
// boxes (scale, compass) and a marker's callout. Plain geometry in the map view's points, so
// that the rules can be tried one case at a time.
//
//   const auto labels = MapLabelPlacement::placeNames(places, bounds, markers, avoid, font);
//   const QRectF compass = MapLabelPlacement::clearSpot(candidates, taken);
//   callout->setGeometry(MapLabelPlacement::calloutFrame(pin->geometry(), callout->size(), map->rect()));
#include <QFont>
#include <QList>
#include <QPair>
#include <QPointF>
#include <QPolygonF>
#include <QRect>
#include <QRectF>
#include <QString>

class MapLabelPlacement {
public:
    static constexpr int kFontPx = 11;
    static constexpr double kDotRadius = 3;
    static constexpr double kGap = 2;     // between a place's dot and name and anything else drawn
    static constexpr double kInset = 2;   // between a place's name and the map's edges
    // Between the names of two places: names closer than that, one over the other, read as
    // one list (or one name) instead of two places.
    static constexpr double kNameGap = 6;
    static constexpr int kCalloutGap = 4; // between a callout and its marker, and the map's edges

    // A place of the base map as drawn: its dot (unless a marker stands on it) and the box its
    // name is written in.
    struct PlaceLabel {
        int index = -1;   // in the list given to placeNames()
        QPointF dot;
        bool dotShown = true;
        QRectF text;
        QRectF mark() const;   // what the place covers: its name, and its dot when shown
    };

    // A line drawn over the map (a route): its points and its width, in the map view's points.
    struct Line {
        QPolygonF points;
        double width = 0;
    };

    // Which places are named and where. Places rank in the order given (the maps service lists
    // the more important first). A name goes under its dot, or else above it, right of it or
    // left of it, whichever is first clear; under and above it moves inward at the side edges;
    // it never leaves `bounds`. A marker standing on a place hides its dot (the marker marks
    // the place) and the name goes beside the marker. A name is left out only where every
    // side would touch a marker, a rectangle of `avoid`, a line of `lines` or a higher-ranked
    // place, or leave the map; a place whose dot would touch a higher-ranked place or `avoid` is
    // left out whole.
    // Where `markerPoints` gives a marker's point (the tip of a pin; entry k for marker k), the
    // marker stands on a place only where that point is at the place's dot: a place whose dot is
    // merely behind the marker's body is left out whole, since a name beside that marker would
    // name the marker's own place. A marker without a given point stands on every place it touches.
    static QList<PlaceLabel> placeNames(const QList<QPair<QPointF, QString>>& places, const QRectF& bounds,
                                        const QList<QRectF>& markers, const QList<QRectF>& avoid, const QFont& font,
                                        const QList<Line>& lines = {}, const QList<QPointF>& markerPoints = {});
    // Whether `r` comes within kGap of the drawn line (its width included).
    static bool touchesLine(const QRectF& r, const Line& line);

    // Where the scale box of `box`'s size may stand on a map of `map`'s size, in the order
    // tried: 6 points inside the edges at the lower left, further along the bottom edge, then
    // along the top edge.
    static QList<QRectF> scaleSpots(const QSizeF& map, const QSizeF& box);
    // Where the compass may stand: the upper right corner, further along the top edge, then
    // along the bottom edge; never on the scale box.
    static QList<QRectF> compassSpots(const QSizeF& map, const QRectF& scale);
    // The first of `spots` that covers none of `taken`; the one that covers least when each
    // covers something; an empty rectangle when there is no spot.
    static QRectF clearSpot(const QList<QRectF>& spots, const QList<QRectF>& taken);

    // A callout of `size` for the marker at `marker`: centred above the marker where it fits
    // inside `bounds`, else below it, else as near the top as `bounds` allows; moved inward at
    // the side edges. It stays inside `bounds` whenever it is no larger than they are.
    static QRect calloutFrame(const QRect& marker, const QSize& size, const QRect& bounds);
};
