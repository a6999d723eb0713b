// The map view's drawing: the base map, the overlays, the place names kept clear of what stands
// over the map, the user's position, the scale and the compass.
#include "MapView.h"

#include "platform/maps/MapBaseData.h"
#include "platform/maps/MapGeometry.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {
const QColor kBackground(0xf4, 0xf1, 0xea);
const QColor kRoadFill(0xff, 0xff, 0xff);
const QColor kRoadEdge(0xd9, 0xd3, 0xc7);
const QColor kFootpath(0xc9, 0xbf, 0xae);
const QColor kPlaceDot(0x8d, 0x99, 0xa6);
const QColor kPlaceText(0x5f, 0x63, 0x68);
} // namespace

// --- drawing ---------------------------------------------------------------------------------

void MapView::paintEvent(QPaintEvent*)
{
    // Later steps paint over earlier ones, so the order matters: base map, place names, overlays,
    // accuracy circle, then scale and compass. The names go under the overlays, which is why
    // currentPlaceLabels hands the overlay lines to the placement.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), kBackground);
    // With no base data loaded this draws nothing, and the overlays and the markers' names stand
    // on the plain background just filled.
    drawBaseData(p);
    drawPlaceNames(p);
    drawOverlays(p);
    if (m_showsUserLocation && m_userLocation->isUpdating()) {
        const MapLocation l = *m_userLocation->location();
        if (l.horizontalAccuracy > 0) {
            const double r = l.horizontalAccuracy / metersPerPoint();
            // The accuracy circle is drawn only between two sizes. An accuracy of 30 m at 2 m per
            // point gives r = 15 and is drawn; at 5 m per point r is 6 and it is left out. The
            // upper bound, four times the longer side, drops circles that reach far beyond the
            // view.
            if (r > 12 && r < 4 * std::max(width(), height())) {
                p.setPen(QPen(QColor(30, 136, 229, 90), 1));
                p.setBrush(QColor(30, 136, 229, 35));
                p.drawEllipse(pointForCoordinate(l.coordinate), r, r);
            }
        }
    }
    if (m_showsScale) drawScale(p);
    if (m_showsCompass) drawCompass(p);
}

// Draws in three passes over the same paths: the edges of all roads, then their fills, then the
// footpaths. Edge and fill in one pass would let a later road's edge cut across the fill of an
// earlier one where they cross.
void MapView::drawBaseData(QPainter& p)
{
    MapBaseData& data = MapBaseData::shared();
    if (!data.isLoaded()) return;
    const double ppm = 1.0 / metersPerPoint();   // points per metre
    auto pathOf = [this](const MapBaseData::Path& path) {
        QPainterPath pp;
        for (qsizetype i = 0; i < path.points.size(); ++i) {
            const QPointF pt = pointForCoordinate(path.points[i]);
            if (i == 0) pp.moveTo(pt);
            else pp.lineTo(pt);
        }
        return pp;
    };
    const QList<MapBaseData::Path> paths = data.paths();
    // Widths follow the zoom between fixed limits. At 0.5 m per point ppm is 2, so a road is 16
    // points wide and a footpath 6; at 4 m per point the road's 2 points are raised to 3 and the
    // footpath's 0.75 to 1.5.
    const double roadWidth = std::clamp(8.0 * ppm, 3.0, 16.0);
    const double footWidth = std::clamp(3.0 * ppm, 1.5, 6.0);
    for (const auto& path : paths) {
        if (!path.road) continue;
        // Two points wider than the fill, so one point of edge stays visible on either side.
        p.setPen(QPen(kRoadEdge, roadWidth + 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(pathOf(path));
    }
    for (const auto& path : paths) {
        if (!path.road) continue;
        p.setPen(QPen(kRoadFill, roadWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(pathOf(path));
    }
    for (const auto& path : paths) {
        if (path.road) continue;
        p.setPen(QPen(kFootpath, footWidth, Qt::DashLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(pathOf(path));
    }
}

// A label carries an index into the places it was computed from, so the list passed to
// currentPlaceLabels must be the very one the text is read from here.
void MapView::drawPlaceNames(QPainter& p)
{
    p.setFont(placeFont());
    const QList<QPair<QPointF, QString>> places = namedPlaces();
    for (const MapLabelPlacement::PlaceLabel& label : currentPlaceLabels(places)) {
        if (label.dotShown) {
            p.setPen(Qt::NoPen);
            p.setBrush(kPlaceDot);
            p.drawEllipse(label.dot, MapLabelPlacement::kDotRadius, MapLabelPlacement::kDotRadius);
        }
        p.setPen(kPlaceText);
        p.drawText(label.text, Qt::AlignCenter, places.at(label.index).second);
    }
}

// Runs the same placement as drawPlaceNames, with the same font and alignment, so the runs match
// what is painted. A change to how names are drawn has to be made in both.
QList<UIDrawnTextRun> MapView::drawnTextRuns() const
{
    QList<UIDrawnTextRun> runs;
    const QList<QPair<QPointF, QString>> places = namedPlaces();
    for (const MapLabelPlacement::PlaceLabel& label : currentPlaceLabels(places)) {
        UIDrawnTextRun run;
        run.text = run.whole = places.at(label.index).second;
        run.font = placeFont();
        run.rect = label.text;
        run.flags = Qt::AlignCenter;
        run.clip = rect();
        run.ownSize = true;
        run.apart = true;
        runs << run;
    }
    if (m_showsScale) runs << scaleRun();
    return runs;
}

// One font for placing and for painting. If the two differed, the rects computed for the labels
// would not fit the text drawn in them.
QFont MapView::placeFont() const
{
    QFont f = font();
    f.setPixelSize(MapLabelPlacement::kFontPx);
    return f;
}

// Gives the rects of the visible markers, the user's dot last. When points is given, one point is
// appended for each rect in the same order, so the two lists can be read side by side.
QList<QRectF> MapView::markerRects(QList<QPointF>* points) const
{
    QList<QRectF> rects;
    const auto add = [&](const MapAnnotationView* view) {
        rects << QRectF(view->geometry());
        if (points) points->append(pointForCoordinate(view->annotation()->coordinate()));
    };
    for (const Entry& e : m_entries)
        if (e.view && e.view->isVisible() && e.view->annotation()) add(e.view);
    if (m_userLocationView && m_userLocationView->isVisible() && m_userLocationView->annotation()) add(m_userLocationView);
    return rects;
}

QList<QPair<QPointF, QString>> MapView::namedPlaces() const
{
    // The markers that name their own place come first; a base place at such a marker's point
    // is the same place, named once, by the marker.
    QList<QPair<QPointF, QString>> places;
    for (const Entry& e : m_entries) {
        if (!e.view || !e.view->isVisible() || !e.view->showsTitle() || !e.annotation) continue;
        const QString title = e.annotation->title();
        if (!title.isEmpty()) places.append({pointForCoordinate(e.annotation->coordinate()), title});
    }
    // Everything before this index came from markers. The test below looks only at that range, so
    // two base places close together do not remove each other.
    const qsizetype titled = places.size();
    MapBaseData& data = MapBaseData::shared();
    // Below zoom 14 only the markers' own titles are named.
    if (!data.isLoaded() || m_zoom < 14) return places;
    const double reach = MapLabelPlacement::kDotRadius + MapLabelPlacement::kGap;
    for (const auto& place : data.places()) {
        const QPointF at = pointForCoordinate(place.location);
        const bool namedByMarker = std::any_of(places.cbegin(), places.cbegin() + titled, [&](const QPair<QPointF, QString>& m) {
            // Compared on each axis, so the area is a square around the marker's point, not a
            // circle.
            return std::abs(m.first.x() - at.x()) <= reach && std::abs(m.first.y() - at.y()) <= reach;
        });
        if (!namedByMarker) places.append({at, place.name});
    }
    return places;
}

QList<MapLabelPlacement::PlaceLabel> MapView::currentPlaceLabels(const QList<QPair<QPointF, QString>>& places) const
{
    if (places.isEmpty()) return {};
    // Names go round every marker and the user's dot, even while they drop in; a marker stands
    // for the dot of the place at its point only.
    QList<QPointF> markerPoints;
    // Filled in the same call as the rects so that both describe the same set of visible markers.
    const QList<QRectF> markers = markerRects(&markerPoints);
    const double inset = MapLabelPlacement::kInset;
    // A view laid over the map that marks a point of it (a fixed marker) stands for the dot of
    // the place under it, as a marker of the map does: that place's name goes beside it.
    const QList<QRectF> pinned = overlaidMarkerRects();
    QList<QRectF> avoid = coveredRects();
    // coveredRects also reports the views that mark a place, cut to the map in the same way, so
    // their rects compare equal and can be taken out here. Left in, such a view would count both
    // as a marker and as something to keep off.
    avoid.removeIf([&pinned](const QRectF& r) { return pinned.contains(r); });
    // The map's own markers come first in the joined list, so its front lines up with
    // markerPoints; the pinned rects after them have no point there.
    return MapLabelPlacement::placeNames(places, QRectF(rect()).adjusted(inset, inset, -inset, -inset), markers + pinned,
                                         avoid, placeFont(), overlayLines(), markerPoints);
}

// The lines as drawOverlays paints them: the stroke test is the same as there, so a polyline
// without a visible stroke does not push names aside. Circles are not included.
QList<MapLabelPlacement::Line> MapView::overlayLines() const
{
    QList<MapLabelPlacement::Line> lines;
    for (const MapOverlayPtr& overlay : m_overlays) {
        const auto line = std::dynamic_pointer_cast<MapPolyline>(overlay);
        const MapOverlayRendererPtr r = m_renderers.value(overlay.get());
        if (!line || !r || !r->strokeColor.isValid() || r->strokeColor.alpha() == 0 || r->lineWidth <= 0) continue;
        MapLabelPlacement::Line drawn{{}, r->lineWidth};
        for (const MapCoordinate& c : line->points())
            if (c.isValid()) drawn.points << pointForCoordinate(c);
        lines << drawn;
    }
    return lines;
}

QList<QRectF> MapView::placeLabelRects() const
{
    QList<QRectF> rects;
    for (const MapLabelPlacement::PlaceLabel& label : currentPlaceLabels(namedPlaces())) rects << label.mark();
    return rects;
}

QList<QPair<QString, QRectF>> MapView::placeNamesShown() const
{
    QList<QPair<QString, QRectF>> names;
    const QList<QPair<QPointF, QString>> places = namedPlaces();
    for (const MapLabelPlacement::PlaceLabel& label : currentPlaceLabels(places)) names.append({places.at(label.index).second, label.text});
    return names;
}

// Chooses among the candidate spots in two stages. Spots touching an overlay line are dropped
// first, then clearSpot weighs the rest against names, markers and covering views. If two of three
// spots touch a route, only the third goes on; if all three do, all three go on, so a route across
// every corner still leaves candidates.
QRectF MapView::clearCorner(const QList<QRectF>& corners) const
{
    const QList<MapLabelPlacement::Line> lines = overlayLines();
    QList<QRectF> offLines;
    for (const QRectF& spot : corners) {
        const bool onLine = std::any_of(lines.cbegin(), lines.cend(),
                                        [&spot](const MapLabelPlacement::Line& l) { return MapLabelPlacement::touchesLine(spot, l); });
        if (!onLine) offLines << spot;
    }
    return MapLabelPlacement::clearSpot(offLines.isEmpty() ? corners : offLines,
                                        placeLabelRects() + markerRects() + coveredRects());
}

// Takes the first candidate for each decoration, whatever names, markers or lines are there now,
// so the result depends on the view's size and the two switches but not on the map's content.
// scaleRect and compassRect give the places in use.
QList<QRectF> MapView::decorationHomeRects() const
{
    QList<QRectF> homes;
    // The scale box's widest: its bar is at most 90 points long (scaleMeters), 12 more for the plate.
    const QList<QRectF> scaleSpots = MapLabelPlacement::scaleSpots(size(), QSizeF(90 + 12, 28));
    const QRectF scaleHome = m_showsScale && !scaleSpots.isEmpty() ? scaleSpots.first() : QRectF();
    if (!scaleHome.isEmpty()) homes << scaleHome;
    if (m_showsCompass) {
        // With the scale hidden, scaleHome is an empty rect and the compass spots are computed
        // without a scale to allow for.
        const QList<QRectF> compassSpots = MapLabelPlacement::compassSpots(size(), scaleHome);
        if (!compassSpots.isEmpty()) homes << compassSpots.first();
    }
    return homes;
}

// Paints in list order, so a later overlay covers an earlier one. An overlay without a renderer is
// skipped.
void MapView::drawOverlays(QPainter& p)
{
    for (const MapOverlayPtr& overlay : std::as_const(m_overlays)) {
        const MapOverlayRendererPtr r = m_renderers.value(overlay.get());
        if (!r) continue;
        const bool stroke = r->strokeColor.isValid() && r->strokeColor.alpha() > 0 && r->lineWidth > 0;
        p.setPen(stroke ? QPen(r->strokeColor, r->lineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin) : QPen(Qt::NoPen));
        p.setBrush(r->fillColor.isValid() ? QBrush(r->fillColor) : QBrush(Qt::NoBrush));
        if (auto circle = std::dynamic_pointer_cast<MapCircle>(overlay)) {
            if (!circle->coordinate().isValid() || !std::isfinite(circle->radius()) || circle->radius() < 0) continue;
            // Metres to points: a radius of 100 m at 4 m per point is drawn as 25.
            const double radius = circle->radius() / metersPerPoint();
            p.drawEllipse(pointForCoordinate(circle->coordinate()), radius, radius);
        } else if (auto line = std::dynamic_pointer_cast<MapPolyline>(overlay)) {
            QPainterPath path;
            // A flag and not the index, because the first coordinates may be invalid and skipped.
            // An invalid one in the middle leaves no gap: its neighbours are joined directly.
            bool first = true;
            for (const MapCoordinate& c : line->points()) {
                if (!c.isValid()) continue;
                const QPointF pt = pointForCoordinate(c);
                if (first) path.moveTo(pt);
                else path.lineTo(pt);
                first = false;
            }
            // QPainter fills an open path as if it were closed, so the fill colour set above must
            // be cleared before a polyline is drawn.
            p.setBrush(Qt::NoBrush);
            p.drawPath(path);
        }
    }
}

// The last step whose bar is at most 90 points long wins, so the steps must stay in ascending
// order. At 3 m per point 200 m takes 67 points and 500 m would take 167, so the result is 200.
double MapView::scaleMeters() const
{
    const double mpp = metersPerPoint();
    static const double steps[] = {5, 10, 20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000, 50000, 100000, 200000, 500000, 1000000};
    double meters = steps[0];
    for (double s : steps) {
        if (s / mpp <= 90) meters = s;
    }
    return meters;
}

QRectF MapView::scaleRect() const
{
    if (!m_showsScale) return {};
    // Twelve points cover the 6 left of the bar and 6 right of it. At 5.5 m per point the 200 m
    // bar is about 36 points long, so the minimum of 40 applies and the plate is 52 wide.
    const QSizeF box(std::max(scaleMeters() / metersPerPoint(), 40.0) + 12, 28);
    return clearCorner(MapLabelPlacement::scaleSpots(size(), box));
}

QRectF MapView::compassRect() const
{
    if (!m_showsCompass) return {};
    // The compass is placed after the scale and from its actual spot, so scaleRect must not depend
    // on compassRect in turn.
    return clearCorner(MapLabelPlacement::compassSpots(size(), scaleRect()));
}

UIDrawnTextRun MapView::scaleRun() const
{
    const double meters = scaleMeters();
    const QRectF box = scaleRect();
    UIDrawnTextRun run;
    // From 1000 m the figure is in kilometres: 2000 reads 2 公里, 500 reads 500 米.
    run.text = run.whole = meters >= 1000 ? QStringLiteral("%1 公里").arg(meters / 1000) : QStringLiteral("%1 米").arg(meters);
    run.font = font();
    run.font.setPixelSize(10);
    // Just above the bar, which lies along the plate's foot.
    run.rect = QRectF(QPointF(box.left() + 8, box.top() + 16), QSizeF(0, 0));
    // The rect has no size: its top left is the start of the baseline, which is also how drawScale
    // hands it to drawText. The baseline at 16 stays one point above the end ticks, which rise
    // from 22 to 17.
    run.fromBaseline = true;
    run.clip = rect();
    run.ownSize = true;
    run.apart = true;
    return run;
}

void MapView::drawScale(QPainter& p)
{
    const double len = scaleMeters() / metersPerPoint();
    const QRectF box = scaleRect();
    const QPointF origin(box.left() + 6, box.top() + 22);
    // A light plate keeps the bar readable over paths.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawRoundedRect(box, 4, 4);
    // Flat caps end the bar exactly at len; round or square ones would add a point at each end and
    // overstate the distance.
    p.setPen(QPen(QColor(0x50, 0x50, 0x50), 2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(origin, origin + QPointF(len, 0));
    p.drawLine(origin, origin + QPointF(0, -5));
    p.drawLine(origin + QPointF(len, 0), origin + QPointF(len, -5));
    // The same run that drawnTextRuns reports, so the reported and the painted text cannot differ.
    const UIDrawnTextRun label = scaleRun();
    p.setFont(label.font);
    p.drawText(label.rect.topLeft(), label.text);
}

void MapView::drawCompass(QPainter& p)
{
    const QRectF box = compassRect();
    // compassRect is empty when the compass is switched off.
    if (box.isEmpty()) return;
    const QPointF c = box.center();
    p.setPen(QPen(QColor(0xcc, 0xcc, 0xcc), 1));
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawEllipse(c, 14, 14);
    // The two halves share the base through the centre, 4 points to either side. The red half
    // points straight up, as nothing here turns it.
    QPolygonF north{c + QPointF(0, -10), c + QPointF(-4, 0), c + QPointF(4, 0)};
    QPolygonF south{c + QPointF(0, 10), c + QPointF(-4, 0), c + QPointF(4, 0)};
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xe5, 0x39, 0x35));
    p.drawPolygon(north);
    p.setBrush(QColor(0x9e, 0x9e, 0x9e));
    p.drawPolygon(south);
}

