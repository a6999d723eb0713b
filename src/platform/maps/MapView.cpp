/*
 * Turns a map centre and a zoom level into the on-screen place of the annotation views, and turns
 * drags, wheel steps and pinches back into a new centre and zoom. The shared state is m_center, in
 * projected map points, and m_zoom: after either changes, layoutAnnotationViews() has to move the
 * child views and update() has to repaint, and regionDidChange() reports finished moves.
 * Annotations sit in m_entries beside a view obtained through createView(), and recycle() pools or
 * deletes that view on removal. The user's position is kept apart from that list and arrives
 * through PositionSource signals. The delegate is asked for views and renderers as things are
 * added, so it has to be set before them.
 */
#include "MapView.h"

#include "platform/maps/MapBaseData.h"
#include "platform/maps/MapGeometry.h"
#include "platform/maps/PositionSource.h"

#include <QGestureEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

MapView::MapView(QWidget* parent) : QWidget(parent), m_userLocation(std::make_shared<MapUserLocation>())
{
    // A first centre on the demo campus keeps an empty map from showing the open sea.
    m_center = MapGeometry::mapPointForCoordinate({30.50812, 114.41648});
    setAttribute(Qt::WA_AcceptTouchEvents);
    setMouseTracking(false);
    grabGesture(Qt::PinchGesture);
    connect(&MapBaseData::shared(), &MapBaseData::loaded, this, qOverload<>(&QWidget::update));

    m_callout = new MapCalloutView(this);
    m_callout->hide();
    UIShowInParent(this);
}

MapView::~MapView()
{
    // The position source outlives this map, so its signals are cut before the members they use
    // are destroyed.
    for (const auto& c : std::as_const(m_sourceConnections)) disconnect(c);
}

double MapView::scale() const { return MapGeometry::pointsPerMapPoint(m_zoom); }

MapCoordinate MapView::centerCoordinate() const { return MapGeometry::coordinateForMapPoint(m_center); }

// The Mercator projection stretches with latitude, so the result holds at the map's centre and
// drifts away from it on a map zoomed far out. With 0.1 m per map point and a scale of 0.5 widget
// points per map point, one widget point is 0.2 m.
double MapView::metersPerPoint() const
{
    return MapGeometry::metersPerMapPointAtLatitude(centerCoordinate().latitude) / scale();
}

// m_center falls on the middle of the widget and the rest is scaled around it. In a widget 400
// wide at scale 0.5, a place 100 map points east of the centre lands at x = 200 + 50 = 250. The
// result may lie outside the widget.
QPointF MapView::pointForCoordinate(const MapCoordinate& c) const
{
    const MapPoint p = MapGeometry::mapPointForCoordinate(c);
    const double s = scale();
    return {width() / 2.0 + (p.x - m_center.x) * s, height() / 2.0 + (p.y - m_center.y) * s};
}

// The exact inverse of pointForCoordinate(): x = 250 in that 400 wide widget gives (250 - 200) /
// 0.5 = 100 map points east of the centre.
MapCoordinate MapView::coordinateForPoint(const QPointF& pt) const
{
    const double s = scale();
    return MapGeometry::coordinateForMapPoint({m_center.x + (pt.x() - width() / 2.0) / s, m_center.y + (pt.y() - height() / 2.0) / s});
}

void MapView::setCenterCoordinate(const MapCoordinate& center, bool animated) { setCenter(center, m_zoom, animated); }

void MapView::setZoomLevel(double zoom, bool animated) { setCenter(centerCoordinate(), zoom, animated); }

// The other region setters and the marker fitting end here. An invalid centre or a zoom that is
// not finite leaves the map, and a running animation, untouched; a finite zoom is clamped, so 25
// becomes 20.
void MapView::setCenter(const MapCoordinate& center, double zoom, bool animated)
{
    if (!center.isValid() || !std::isfinite(zoom)) {
        return;
    }
    const MapPoint target = MapGeometry::mapPointForCoordinate(center);
    const double z = std::clamp(zoom, kMinZoomLevel, kMaxZoomLevel);
    // A running animation would overwrite the new region on its next tick. Stopping it before its
    // end does not emit finished, so the interrupted move is not reported through
    // regionDidChange().
    if (m_animation) {
        m_animation->stop();
        m_animation->deleteLater();
        m_animation = nullptr;
    }
    // A duration of 0 means there is nothing to animate, and the move is then reported as not
    // animated.
    if (!animated || UIAnimation::duration(250) == 0) {
        m_center = target;
        m_zoom = z;
        layoutAnnotationViews();
        update();
        regionDidChange(false, false);
        return;
    }
    animateTo(target, z);
}

// Moves centre and zoom together along one eased value t from 0 to 1. Going from zoom 15 to 17, t
// = 0.5 shows 16. The start is captured by value because m_center and m_zoom change on each tick.
// The caller must have cleared m_animation first.
void MapView::animateTo(const MapPoint& target, double zoom)
{
    const MapPoint from = m_center;
    const double fromZoom = m_zoom;
    m_animation = new QVariantAnimation(this);
    m_animation->setStartValue(0.0);
    m_animation->setEndValue(1.0);
    m_animation->setDuration(UIAnimation::duration(250));
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this, from, fromZoom, target, zoom](const QVariant& v) {
        const double t = v.toDouble();
        m_center = {from.x + (target.x - from.x) * t, from.y + (target.y - from.y) * t};
        m_zoom = fromZoom + (zoom - fromZoom) * t;
        layoutAnnotationViews();
        update();
    });
    QVariantAnimation* animation = m_animation;
    connect(animation, &QVariantAnimation::finished, this, [this, animation, target, zoom] {
        // Sets the exact target, free of the rounding left by the last interpolated step.
        m_center = target;
        m_zoom = zoom;
        layoutAnnotationViews();
        update();
        // The finished animation is let go before regionDidChange(), so a listener can start the
        // next move from inside its callback without finding the old one still in m_animation.
        if (m_animation == animation) {
            m_animation = nullptr;
            animation->deleteLater();
        }
        regionDidChange(true, false);
    });
    m_animation->start();
}

void MapView::regionDidChange(bool animated, bool user)
{
    // Slots of the signal run before the delegate is called, and the delegate is looked up after
    // them, so a slot that changes it takes effect at once.
    emit regionChanged(animated, user);
    if (auto* d = delegate()) d->mapViewRegionDidChange(this, animated, user);
}

// --- user location ---------------------------------------------------------------------------

void MapView::setShowsUserLocation(bool on)
{
    if (on == m_showsUserLocation) return;
    m_showsUserLocation = on;
    for (const auto& c : std::as_const(m_sourceConnections)) disconnect(c);
    m_sourceConnections.clear();
    if (!on) {
        // The view goes before the selection. recycle() has already cleared its selected flag, and
        // with m_userLocationView null deselectAnnotation() only drops m_selected and hides the
        // callout.
        if (m_userLocationView) recycle(m_userLocationView);
        m_userLocationView = nullptr;
        if (m_selected == m_userLocation) deselectAnnotation(m_selected, false);
        update();
        return;
    }
    PositionSource& source = PositionSource::shared();
    // Both connections are made before startUpdating(), so a signal raised during that call is not
    // lost.
    m_sourceConnections << connect(&source, &PositionSource::positionUpdated, this, &MapView::onUserLocationUpdate);
    m_sourceConnections << connect(&source, &PositionSource::positionFailed, this, &MapView::onUserLocationFailed);
    if (const auto last = source.lastLocation()) {
        const MapLocation l = *last;
        // The last known position is delivered from the event loop, so the delegate is not called
        // back from inside this setter. By then the user location may have been switched off
        // again, hence the second look at the flag. With this as the context object, the call is
        // dropped if the map is destroyed first.
        QMetaObject::invokeMethod(this, [this, l] {
            if (m_showsUserLocation && !m_userLocation->isUpdating()) onUserLocationUpdate(l);
        }, Qt::QueuedConnection);
    }
    source.startUpdating();
}

void MapView::onUserLocationUpdate(const MapLocation& l)
{
    m_userLocation->setLocation(l);
    // The dot's view is made on the first position, not when the location is switched on. The
    // temporary Entry only carries the annotation into createView() and the view out; it never
    // joins m_entries.
    if (!m_userLocationView) {
        Entry e{m_userLocation, nullptr};
        createView(e);
        m_userLocationView = e.view;
    }
    if (m_userLocationView) layoutView(m_userLocationView);
    update();
    if (auto* d = delegate()) d->mapViewDidUpdateUserLocation(this, l);
}

void MapView::onUserLocationFailed(const MapError& e)
{
    // The last position stays on the map.
    if (auto* d = delegate()) d->mapViewDidFailToLocateUser(this, e);
}

// --- annotations -----------------------------------------------------------------------------

void MapView::addAnnotation(const MapAnnotationPtr& annotation)
{
    // Null, the user location and an annotation already on the map are ignored. Duplicates are
    // told by pointer, so two annotation objects at the same coordinate both get a view.
    if (!annotation || annotation == m_userLocation) return;
    for (const Entry& e : std::as_const(m_entries)) {
        if (e.annotation == annotation) return;
    }
    m_entries.append({annotation, nullptr});
    createView(m_entries.last());
    stackMarkers();
}

// Each raise() puts a view above those raised before, so the last one ends in front. Latitudes
// 30.50, 30.52 and an invalid one are raised as invalid, 30.52, 30.50. The stable sort leaves
// equal latitudes in the order they were added, the later in front. The user's dot, the selected
// view and the callout follow, and must stay last in that order.
void MapView::stackMarkers()
{
    QList<MapAnnotationView*> views;
    for (const Entry& e : std::as_const(m_entries))
        if (e.view) views << e.view;
    // North first: a pin further south stands in front, below the head of the pin behind it.
    const auto north = [](MapAnnotationView* v) {
        const MapCoordinate c = v->annotation() ? v->annotation()->coordinate() : MapCoordinate::invalid();
        return c.isValid() ? c.latitude : INFINITY;   // a view that is not drawn goes to the back
    };
    std::stable_sort(views.begin(), views.end(), [&north](MapAnnotationView* a, MapAnnotationView* b) {
        return north(a) > north(b);
    });
    for (MapAnnotationView* v : std::as_const(views)) v->raise();
    if (m_userLocationView) m_userLocationView->raise();
    if (MapAnnotationView* selected = m_selected ? viewForAnnotation(m_selected) : nullptr) selected->raise();
    m_callout->raise();
}

void MapView::addAnnotations(const QList<MapAnnotationPtr>& annotations)
{
    for (const auto& a : annotations) addAnnotation(a);
}

void MapView::removeAnnotation(const MapAnnotationPtr& annotation)
{
    if (!annotation || annotation == m_userLocation) return;   // the user location goes with showsUserLocation
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].annotation == annotation) {
            // Deselecting needs the entry and its view still in place, since it looks the view up
            // to clear its selected flag.
            if (m_selected == annotation) deselectAnnotation(annotation, false);
            if (m_entries[i].view) recycle(m_entries[i].view);
            m_entries.removeAt(i);
            return;
        }
    }
}

void MapView::removeAnnotations(const QList<MapAnnotationPtr>& annotations)
{
    for (const auto& a : annotations) removeAnnotation(a);
}

QList<MapAnnotationPtr> MapView::annotations() const
{
    QList<MapAnnotationPtr> list;
    for (const Entry& e : m_entries) list.append(e.annotation);
    if (m_showsUserLocation) list.append(m_userLocation);
    return list;
}

MapAnnotationView* MapView::viewForAnnotation(const MapAnnotationPtr& annotation) const
{
    if (annotation && annotation == m_userLocation) return m_userLocationView;
    for (const Entry& e : m_entries) {
        if (e.annotation == annotation) return e.view;
    }
    return nullptr;
}

MapAnnotationView* MapView::dequeueReusableAnnotationViewWithIdentifier(const QString& identifier)
{
    auto it = m_reusePool.find(identifier);
    if (it == m_reusePool.end()) return nullptr;
    // The pool holds weak pointers, so views destroyed meanwhile are skipped. A view handed out
    // has left the pool and comes back only through recycle(). Null tells the caller to make a new
    // one.
    while (!it->isEmpty()) {
        QPointer<MapAnnotationView> v = it->takeLast();
        if (v) return v;
    }
    return nullptr;
}

// Takes the delegate's view or falls back to the dot for the user and a pin for the rest. A pooled
// view arrives hidden and without an annotation, so its state is set afresh here before it is
// shown.
void MapView::createView(Entry& entry)
{
    MapAnnotationView* view = nullptr;
    if (auto* d = delegate()) view = d->mapViewViewForAnnotation(this, entry.annotation);
    if (!view) {
        if (entry.annotation == m_userLocation) {
            view = new MapUserLocationView(entry.annotation);
        } else {
            auto* pin = new MapPinAnnotationView(entry.annotation, QString());
            pin->setCanShowCallout(true);
            view = pin;
        }
    }
    view->m_annotation = entry.annotation;
    view->m_selected = false;
    view->setParent(this);
    view->m_dropOffset = 0;
    entry.view = view;
    // setParent() hides a widget that changes parent, so show() has to come after it.
    view->show();
    layoutView(view);   // hides a view whose coordinate cannot be drawn
    view->raise();
    m_callout->raise();
    if (auto* pin = qobject_cast<MapPinAnnotationView*>(view); pin && pin->animatesDrop() && UIAnimation::duration(300) > 0) {
        auto* drop = new QVariantAnimation(view);
        drop->setStartValue(-60.0);
        drop->setEndValue(0.0);
        drop->setDuration(UIAnimation::duration(300));
        drop->setEasingCurve(QEasingCurve::OutBounce);
        QPointer<MapAnnotationView> guard(view);
        // The offset runs from 60 points above the marker's place down to 0. Each step goes
        // through layoutView(), so the pin still lands correctly if the map is moved during the
        // drop.
        connect(drop, &QVariantAnimation::valueChanged, view, [this, guard](const QVariant& v) {
            if (!guard) return;
            guard->m_dropOffset = v.toDouble();
            layoutView(guard);
            update();   // the place names give way to the pin where it is now
        });
        drop->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

// Releases a view for good or for reuse. A view without a reuse identifier cannot be found again
// and is deleted, through the event loop so that a call that began in the view itself can still
// unwind. The others stay hidden children of the map, without an annotation, which makes
// layoutView() and viewTapped() ignore them.
void MapView::recycle(MapAnnotationView* view)
{
    view->hide();
    view->m_annotation.reset();
    view->m_selected = false;
    if (view->reuseIdentifier().isEmpty()) {
        view->deleteLater();
    } else {
        m_reusePool[view->reuseIdentifier()].append(view);
    }
}

// Looks up the marking rectangles for a single view; layoutAnnotationViews() looks them up once
// and passes them to all.
void MapView::layoutView(MapAnnotationView* view) { layoutView(view, overlaidMarkerRects()); }

void MapView::layoutView(MapAnnotationView* view, const QList<QRectF>& marking)
{
    if (!view || !view->annotation()) return;
    const MapCoordinate c = view->annotation()->coordinate();
    if (!c.isValid()) {
        view->hide();   // a coordinate out of range is not drawn
        return;
    }
    // During a drag the view's position comes from the pointer, and moving the map or a new layout
    // must not pull it back to the old coordinate.
    if (view->m_dragging) return;
    const QPointF p = pointForCoordinate(c);
    // The offset leads from the marked point to the view's centre. A 20 by 40 pin with offset (0,
    // -20) at point (250, 100) has its centre at (250, 80) and its top left corner at (240, 60),
    // so its foot touches the point.
    const QPointF centre = p + QPointF(view->centerOffset()) + QPointF(0, view->m_dropOffset);
    view->move(int(std::lround(centre.x() - view->width() / 2.0)), int(std::lround(centre.y() - view->height() / 2.0)));
    // A place under a view laid over the map that marks a point (a fixed marker at the
    // centre) is the place that view marks: its own pin would only peek out from under it.
    const bool marked = std::any_of(marking.cbegin(), marking.cend(), [&](const QRectF& r) { return r.contains(p); });
    // isHidden() tells whether the view itself was hidden. isVisible() would also be false while
    // the map is not on screen.
    if (marked) view->hide();
    else if (view->isHidden()) view->show();
}

void MapView::layoutAnnotationViews()
{
    const QList<QRectF> marking = overlaidMarkerRects();
    for (const Entry& e : std::as_const(m_entries)) layoutView(e.view, marking);
    if (m_userLocationView) layoutView(m_userLocationView, marking);
    // The callout comes last because it takes the frame and the hidden state of the selected view
    // as just laid out.
    updateCallout();
}

void MapView::annotationMoved(const MapAnnotationPtr& annotation)
{
    // A new coordinate can change the latitude, and with it which marker stands in front, so the
    // stacking follows the layout.
    layoutView(viewForAnnotation(annotation));
    stackMarkers();
    updateCallout();
}

void MapView::showAnnotations(const QList<MapAnnotationPtr>& annotations, bool animated)
{
    showAnnotations(annotations, QMarginsF(kFitMargin, kFitMargin, kFitMargin, kFitMargin), animated);
}

QList<MapGeometry::FitItem> MapView::fitItems(const QList<MapAnnotationPtr>& annotations) const
{
    // Each annotation as its map point and the box its view covers around that point.
    QList<MapGeometry::FitItem> items;
    // The user's own dot, while shown, stays in view with the markers: never left on an edge.
    QList<MapAnnotationPtr> fitted = annotations;
    if (m_showsUserLocation && m_userLocation->isUpdating() && !fitted.contains(m_userLocation))
        fitted.append(m_userLocation);
    for (const auto& a : std::as_const(fitted)) {
        // Null entries and coordinates out of range are skipped, so one bad annotation does not
        // spoil the fit for the rest.
        if (!a || !a->coordinate().isValid()) continue;
        if (a == m_userLocation && !m_userLocation->isUpdating()) continue;
        QRectF body;
        if (const MapAnnotationView* view = viewForAnnotation(a)) {
            const QSizeF size = view->size();
            // The box is relative to the marked point: a 20 by 40 view with offset (0, -20) covers
            // (-10, -40) to (10, 0). An annotation without a view keeps an empty box and counts as
            // a bare point.
            body = QRectF(QPointF(view->centerOffset()) - QPointF(size.width() / 2, size.height() / 2), size);
        }
        items.append({MapGeometry::mapPointForCoordinate(a->coordinate()), body});
    }
    return items;
}

std::optional<MapView::Fit> MapView::fitInto(const QList<MapGeometry::FitItem>& items, const QRectF& room) const
{
    // Margins wider than the map would give a negative size; at least one point is kept on each
    // side.
    const QSizeF size(std::max(1.0, room.width()), std::max(1.0, room.height()));
    // The fit stops at level 19, one below the closest zoom that setCenter() accepts.
    const auto region = MapGeometry::fitRegion(items, size, kMinZoomLevel, kMaxZoomLevel - 1);
    if (!region) return std::nullopt;
    // The boxes' centre goes to the centre of the room.
    const double s = MapGeometry::pointsPerMapPoint(region->zoom);
    // The map's centre moves opposite to the room's offset. For a 400 wide map whose room is the
    // right half, the shift is 300 - 200 = 100; at scale 0.5 the centre goes 200 map points west,
    // which shows the boxes 100 points further right.
    const QPointF shift = room.center() - QRectF(rect()).center();
    const MapPoint centre{region->center.x - shift.x() / s, region->center.y - shift.y() / s};
    return Fit{MapGeometry::coordinateForMapPoint(centre), region->zoom, region->fits};
}

void MapView::showAnnotations(const QList<MapAnnotationPtr>& annotations, const QMarginsF& padding, bool animated)
{
    const auto fit = fitInto(fitItems(annotations), QRectF(rect()).marginsRemoved(padding));
    if (fit) setCenter(fit->center, fit->zoom, animated);
}

// Tries every rectangle between two x edges and two y edges and keeps the clear ones that lie in
// no other. A 400 by 300 map with a 100 by 50 cover in its top left corner yields two overlapping
// parts: x 100 to 400 at full height, and y 50 to 300 at full width. The work grows with the
// fourth power of the number of covers: 5 covers give up to 12 edges per axis, 66 pairs, and 4356
// rectangles to test.
QList<QRectF> MapView::clearParts() const
{
    const QRectF map = rect();
    const QList<QRectF> covers = coveredRects() + decorationHomeRects();
    // Every maximal clear rectangle has its edges on the map's edges or on the covers' edges.
    QList<double> xs{map.left(), map.right()}, ys{map.top(), map.bottom()};
    for (const QRectF& c : covers) {
        // Clamping turns the outer edge of a cover that reaches past the map into the map's own
        // edge, so no part extends outside.
        xs << std::clamp(c.left(), map.left(), map.right()) << std::clamp(c.right(), map.left(), map.right());
        ys << std::clamp(c.top(), map.top(), map.bottom()) << std::clamp(c.bottom(), map.top(), map.bottom());
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    const auto clear = [&covers](const QRectF& r) {
        // Rectangles that merely share an edge do not intersect in Qt, so a part may lie flush
        // against a cover.
        return std::none_of(covers.cbegin(), covers.cend(), [&r](const QRectF& c) { return c.intersects(r); });
    };
    QList<QRectF> parts;
    for (qsizetype x0 = 0; x0 < xs.size(); ++x0)
        for (qsizetype x1 = x0 + 1; x1 < xs.size(); ++x1)
            for (qsizetype y0 = 0; y0 < ys.size(); ++y0)
                for (qsizetype y1 = y0 + 1; y1 < ys.size(); ++y1)
                    if (const QRectF r(QPointF(xs[x0], ys[y0]), QPointF(xs[x1], ys[y1])); clear(r)) parts << r;
    // Only the largest: none inside another.
    QList<QRectF> largest;
    for (const QRectF& r : std::as_const(parts)) {
        // A rectangle contains itself, so it has to be left out of the comparison or nothing would
        // remain.
        const bool inside = std::any_of(parts.cbegin(), parts.cend(), [&r](const QRectF& o) { return o != r && o.contains(r); });
        if (!inside) largest << r;
    }
    return largest;
}

void MapView::showAnnotationsInClearPart(const QList<MapAnnotationPtr>& annotations, bool animated)
{
    showAnnotationsInClearPart(annotations, QMarginsF(kFitMargin, kFitMargin, kFitMargin, kFitMargin), animated);
}

void MapView::showAnnotationsInClearPart(const QList<MapAnnotationPtr>& annotations, const QMarginsF& margin, bool animated)
{
    const QList<MapGeometry::FitItem> items = fitItems(annotations);
    std::optional<Fit> best;
    double bestArea = 0;
    for (const QRectF& part : clearParts()) {
        const auto fit = fitInto(items, part.marginsRemoved(margin));
        if (!fit) continue;
        // The part where the markers fit whole, at the closest zoom; the larger part on a tie.
        const double area = part.width() * part.height();
        // Fitting whole outranks zoom: a part that holds the markers at level 16 beats one that
        // reaches 17 but cuts them. Zooms within 1e-6 count as equal, so rounding does not decide
        // ahead of the area.
        const bool better = !best || (fit->fits != best->fits ? fit->fits
                                      : std::abs(fit->zoom - best->zoom) > 1e-6 ? fit->zoom > best->zoom
                                                                                : area > bestArea);
        if (better) best = fit, bestArea = area;
    }
    // With no clear part, or none that gives a region, the map stays where it is.
    if (best) setCenter(best->center, best->zoom, animated);
}

void MapView::selectAnnotation(const MapAnnotationPtr& annotation, bool animated)
{
    MapAnnotationView* view = viewForAnnotation(annotation);
    if (!view) return;
    // The old selection is cleared first, so at most one view carries the selected flag.
    if (m_selected && m_selected != annotation) deselectAnnotation(m_selected, false);
    m_selected = annotation;
    view->m_selected = true;
    view->update();
    stackMarkers();
    updateCallout();
    // The delegate is told last, when flag, stacking and callout already agree. Selecting the
    // selected annotation again reports it again.
    if (auto* d = delegate()) d->mapViewDidSelectAnnotationView(this, view);
}

void MapView::deselectAnnotation(const MapAnnotationPtr& annotation, bool)
{
    if (!annotation || m_selected != annotation) return;
    if (auto* view = viewForAnnotation(annotation)) {
        view->m_selected = false;
        view->update();
    }
    // Some callers pass m_selected itself by reference, so annotation may be empty from here on
    // and must not be used below.
    m_selected.reset();
    stackMarkers();
    updateCallout();
}

QList<MapAnnotationPtr> MapView::selectedAnnotations() const
{
    return m_selected ? QList<MapAnnotationPtr>{m_selected} : QList<MapAnnotationPtr>{};
}

void MapView::updateCallout()
{
    MapAnnotationView* view = m_selected ? viewForAnnotation(m_selected) : nullptr;
    if (!view || !view->canShowCallout() || view->isHidden() || (m_selected->title().isEmpty() && m_selected->subtitle().isEmpty())) {
        m_callout->hide();
        return;
    }
    // The texts go in before the frame is worked out, since calloutFrame() is given the callout's
    // size. The widest allowed is the map less 16 points, but at least 120: 384 on a 400 wide map,
    // 120 on one 100 wide.
    m_callout->setTexts(m_selected->title(), m_selected->subtitle(), std::max(120, width() - 16));
    m_callout->setGeometry(MapLabelPlacement::calloutFrame(view->geometry(), m_callout->size(), rect()));
    m_callout->show();
    m_callout->raise();
}

void MapView::viewTapped(MapAnnotationView* view)
{
    if (!view->annotation()) return;
    selectAnnotation(view->annotation(), true);
}

void MapView::viewDropped(MapAnnotationView* view)
{
    const MapAnnotationPtr annotation = view->annotation();
    if (!annotation) return;
    // The point under the view's anchor (its centre less the offset) is the new coordinate.
    const QPointF anchor = QPointF(view->geometry().center()) + QPointF(0.5, 0.5) - QPointF(view->centerOffset());
    const MapCoordinate c = coordinateForPoint(anchor);
    if (!c.isValid()) {
        // A drop outside the valid coordinates sends the view back to the place its annotation
        // still has.
        layoutView(view);
        return;
    }
    annotation->setCoordinate(c);
    layoutView(view);
    stackMarkers();
    updateCallout();
    if (auto* d = delegate()) d->mapViewAnnotationDragged(this, view, annotation->coordinate());
}

// --- overlays --------------------------------------------------------------------------------

void MapView::addOverlay(const MapOverlayPtr& overlay)
{
    if (!overlay || m_overlays.contains(overlay)) return;
    m_overlays.append(overlay);
    MapOverlayRendererPtr renderer;
    if (auto* d = delegate()) renderer = d->mapViewRendererForOverlay(this, overlay);
    // The key is a raw pointer, valid because m_overlays shares ownership of the overlay;
    // removeOverlay() therefore drops both together. An overlay without a renderer still counts as
    // added.
    if (renderer) m_renderers.insert(overlay.get(), renderer);
    update();
}

void MapView::removeOverlay(const MapOverlayPtr& overlay)
{
    if (m_overlays.removeOne(overlay)) {
        m_renderers.remove(overlay.get());
        update();
    }
}

void MapView::removeOverlays(const QList<MapOverlayPtr>& overlays)
{
    for (const auto& o : overlays) removeOverlay(o);
}

QList<MapOverlayPtr> MapView::overlays() const { return m_overlays; }

MapOverlayRendererPtr MapView::rendererForOverlay(const MapOverlayPtr& overlay) const
{
    return overlay ? m_renderers.value(overlay.get()) : nullptr;
}

QImage MapView::takeSnapshot()
{
    // grab() also paints child widgets, so the callout is hidden to keep it out of the image while
    // the markers stay in. updateCallout() then brings it back if something is selected.
    m_callout->hide();
    QImage image = grab().toImage();
    updateCallout();
    return image;
}

// --- interaction -----------------------------------------------------------------------------

void MapView::resizeEvent(QResizeEvent*) { layoutAnnotationViews(); }

void MapView::showEvent(QShowEvent*)
{
    watchNeighbours();
    MapBaseData::shared().ensureLoaded();
    layoutAnnotationViews();
}

void MapView::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return;
    // The next animation tick would undo the drag, so the map stops where it is and the pan starts
    // from there.
    if (m_animation) {
        m_animation->stop();
        m_animation->deleteLater();
        m_animation = nullptr;
    }
    m_panning = true;
    m_panMoved = false;
    m_lastPan = e->position().toPoint();
}

void MapView::mouseMoveEvent(QMouseEvent* e)
{
    if (!m_panning) return;
    const QPoint pos = e->position().toPoint();
    const QPoint delta = pos - m_lastPan;
    // m_lastPan is not advanced here, so slow movement adds up: three moves of one point start the
    // pan. Below that the press still counts as a tap.
    if (!m_panMoved && delta.manhattanLength() < 3) return;
    m_panMoved = true;
    m_lastPan = pos;
    const double s = scale();
    // The centre moves against the pointer so that the map follows it: 30 points to the right at
    // scale 0.5 takes the centre 60 map points west.
    m_center.x -= delta.x() / s;
    m_center.y -= delta.y() / s;
    m_center.x = std::clamp(m_center.x, 0.0, MapGeometry::kMapWorldSize);
    m_center.y = std::clamp(m_center.y, 0.0, MapGeometry::kMapWorldSize);
    layoutAnnotationViews();
    update();
}

void MapView::mouseReleaseEvent(QMouseEvent* e)
{
    if (!m_panning) return;
    m_panning = false;
    if (m_panMoved) {
        regionDidChange(false, true);
    } else if (m_selected) {
        deselectAnnotation(m_selected, true);   // a tap on the empty map closes the callout
    }
}

void MapView::wheelEvent(QWheelEvent* e)
{
    const double steps = e->angleDelta().y() / 120.0;
    if (steps == 0) return;
    // One wheel notch is 120 units, so it changes the zoom by half a level; a fine step of 30
    // units changes it by 0.125. The centre stays put, wherever the pointer is.
    m_zoom = std::clamp(m_zoom + steps * 0.5, kMinZoomLevel, kMaxZoomLevel);
    layoutAnnotationViews();
    update();
    regionDidChange(false, true);
}

bool MapView::event(QEvent* e)
{
    if (e->type() == QEvent::ParentChange) watchNeighbours();
    if (e->type() == QEvent::ZOrderChange && coversChanged()) update();   // what stands over the map changes
    if (e->type() == QEvent::NativeGesture) {
        auto* g = static_cast<QNativeGestureEvent*>(e);
        if (g->gestureType() == Qt::ZoomNativeGesture) {
            // One zoom level doubles the scale, so the logarithm to base 2 turns a relative change
            // into levels: a value of 1.0 doubles the map and adds one level. The move is reported
            // at the end of the gesture, not at each step.
            m_zoom = std::clamp(m_zoom + std::log2(1.0 + g->value()), kMinZoomLevel, kMaxZoomLevel);
            layoutAnnotationViews();
            update();
            return true;
        }
        if (g->gestureType() == Qt::EndNativeGesture) {
            regionDidChange(false, true);
            return true;
        }
    }
    if (e->type() == QEvent::Gesture) {
        auto* ge = static_cast<QGestureEvent*>(e);
        if (auto* pinch = static_cast<QPinchGesture*>(ge->gesture(Qt::PinchGesture))) {
            if (pinch->changeFlags() & QPinchGesture::ScaleFactorChanged) {
                // The factor is relative to the previous event, so the logarithms add up: 1.2 and
                // then 1.25 make 1.5 in all, about 0.58 of a level.
                m_zoom = std::clamp(m_zoom + std::log2(pinch->scaleFactor()), kMinZoomLevel, kMaxZoomLevel);
                layoutAnnotationViews();
                update();
            }
            if (pinch->state() == Qt::GestureFinished) regionDidChange(false, true);
            return true;
        }
    }
    return QWidget::event(e);
}

#include "moc_MapView.cpp"
