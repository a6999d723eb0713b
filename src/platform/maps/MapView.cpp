#include "MapView.h"

#include "platform/maps/MapBaseData.h"
#include "platform/maps/MapGeometry.h"
#include "platform/maps/PositionSource.h"

#include <QLabel>
#include <QFontMetricsF>
#include <QGestureEvent>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace {
const QColor kBackground(0xf4, 0xf1, 0xea);
const QColor kRoadFill(0xff, 0xff, 0xff);
const QColor kRoadEdge(0xd9, 0xd3, 0xc7);
const QColor kFootpath(0xc9, 0xbf, 0xae);
const QColor kPlaceDot(0x8d, 0x99, 0xa6);
const QColor kPlaceText(0x5f, 0x63, 0x68);
constexpr int kFitMargin = 12;   // points kept free around the views of annotations shown together
constexpr double kOverlayInset = 6;   // the scale box's distance from the map's edges
constexpr int kPlaceFontPx = 11;
constexpr double kPlaceDotRadius = 3;
constexpr double kPlaceGap = 2;     // between a place's dot and name and anything else drawn
constexpr double kPlaceInset = 2;   // between a place's name and the map's edges
} // namespace

MapView::MapView(QWidget* parent) : QWidget(parent), m_userLocation(std::make_shared<MapUserLocation>())
{
    // A first centre on the demo campus keeps an empty map from showing the open sea.
    m_center = MapGeometry::mapPointForCoordinate({30.50812, 114.41648});
    setAttribute(Qt::WA_AcceptTouchEvents);
    setMouseTracking(false);
    grabGesture(Qt::PinchGesture);
    connect(&MapBaseData::shared(), &MapBaseData::loaded, this, qOverload<>(&QWidget::update));

    m_callout = new QWidget(this);
    m_callout->setObjectName(QStringLiteral("mapCallout"));
    m_callout->setStyleSheet(QStringLiteral("#mapCallout { background: white; border: 1px solid #d0d0d0; border-radius: 6px; }"));
    auto* layout = new QVBoxLayout(m_callout);
    layout->setContentsMargins(10, 6, 10, 6);
    layout->setSpacing(2);
    m_calloutTitle = new QLabel(m_callout);
    m_calloutTitle->setStyleSheet(QStringLiteral("color: #353535; font-size: 14px;"));
    m_calloutSubtitle = new QLabel(m_callout);
    m_calloutSubtitle->setStyleSheet(QStringLiteral("color: #737373; font-size: 12px;"));
    layout->addWidget(m_calloutTitle);
    layout->addWidget(m_calloutSubtitle);
    m_callout->hide();
    UIShowInParent(this);
}

MapView::~MapView()
{
    for (const auto& c : std::as_const(m_sourceConnections)) disconnect(c);
}

double MapView::scale() const { return 256.0 * std::pow(2.0, m_zoom) / MapGeometry::kMapWorldSize; }

MapCoordinate MapView::centerCoordinate() const { return MapGeometry::coordinateForMapPoint(m_center); }

double MapView::metersPerPoint() const
{
    return MapGeometry::metersPerMapPointAtLatitude(centerCoordinate().latitude) / scale();
}

QPointF MapView::pointForCoordinate(const MapCoordinate& c) const
{
    const MapPoint p = MapGeometry::mapPointForCoordinate(c);
    const double s = scale();
    return {width() / 2.0 + (p.x - m_center.x) * s, height() / 2.0 + (p.y - m_center.y) * s};
}

MapCoordinate MapView::coordinateForPoint(const QPointF& pt) const
{
    const double s = scale();
    return MapGeometry::coordinateForMapPoint({m_center.x + (pt.x() - width() / 2.0) / s, m_center.y + (pt.y() - height() / 2.0) / s});
}

void MapView::setCenterCoordinate(const MapCoordinate& center, bool animated) { setCenter(center, m_zoom, animated); }

void MapView::setZoomLevel(double zoom, bool animated) { setCenter(centerCoordinate(), zoom, animated); }

void MapView::setCenter(const MapCoordinate& center, double zoom, bool animated)
{
    if (!center.isValid() || !std::isfinite(zoom)) {
        return;
    }
    const MapPoint target = MapGeometry::mapPointForCoordinate(center);
    const double z = std::clamp(zoom, kMinZoomLevel, kMaxZoomLevel);
    if (m_animation) {
        m_animation->stop();
        m_animation->deleteLater();
        m_animation = nullptr;
    }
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
        m_center = target;
        m_zoom = zoom;
        layoutAnnotationViews();
        update();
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
        if (m_userLocationView) recycle(m_userLocationView);
        m_userLocationView = nullptr;
        if (m_selected == m_userLocation) deselectAnnotation(m_selected, false);
        update();
        return;
    }
    PositionSource& source = PositionSource::shared();
    m_sourceConnections << connect(&source, &PositionSource::positionUpdated, this, &MapView::onUserLocationUpdate);
    m_sourceConnections << connect(&source, &PositionSource::positionFailed, this, &MapView::onUserLocationFailed);
    if (const auto last = source.lastLocation()) {
        const MapLocation l = *last;
        QMetaObject::invokeMethod(this, [this, l] {
            if (m_showsUserLocation && !m_userLocation->isUpdating()) onUserLocationUpdate(l);
        }, Qt::QueuedConnection);
    }
    source.startUpdating();
}

void MapView::onUserLocationUpdate(const MapLocation& l)
{
    m_userLocation->setLocation(l);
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
    if (!annotation || annotation == m_userLocation) return;
    for (const Entry& e : std::as_const(m_entries)) {
        if (e.annotation == annotation) return;
    }
    m_entries.append({annotation, nullptr});
    createView(m_entries.last());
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
    while (!it->isEmpty()) {
        QPointer<MapAnnotationView> v = it->takeLast();
        if (v) return v;
    }
    return nullptr;
}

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
        connect(drop, &QVariantAnimation::valueChanged, view, [this, guard](const QVariant& v) {
            if (!guard) return;
            guard->m_dropOffset = v.toDouble();
            layoutView(guard);
            update();   // the place names give way to the pin where it is now
        });
        drop->start(QAbstractAnimation::DeleteWhenStopped);
    }
}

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

void MapView::layoutView(MapAnnotationView* view)
{
    if (!view || !view->annotation()) return;
    const MapCoordinate c = view->annotation()->coordinate();
    if (!c.isValid()) {
        view->hide();   // a coordinate out of range is not drawn
        return;
    }
    if (view->m_dragging) return;
    const QPointF p = pointForCoordinate(c);
    const QPointF centre = p + QPointF(view->centerOffset()) + QPointF(0, view->m_dropOffset);
    view->move(int(std::lround(centre.x() - view->width() / 2.0)), int(std::lround(centre.y() - view->height() / 2.0)));
    if (view->isHidden() && view->annotation()) view->show();
}

void MapView::layoutAnnotationViews()
{
    for (const Entry& e : std::as_const(m_entries)) layoutView(e.view);
    if (m_userLocationView) layoutView(m_userLocationView);
    updateCallout();
}

void MapView::annotationMoved(const MapAnnotationPtr& annotation)
{
    layoutView(viewForAnnotation(annotation));
    updateCallout();
}

void MapView::showAnnotations(const QList<MapAnnotationPtr>& annotations, bool animated)
{
    // Each annotation as its map point and the box its view covers around that point (an
    // annotation without a view is its point alone).
    struct Item {
        MapPoint at;
        QRectF body;
    };
    QList<Item> items;
    // The user's own dot, while shown, stays in view with the markers: never left on an edge.
    QList<MapAnnotationPtr> fitted = annotations;
    if (m_showsUserLocation && m_userLocation->isUpdating() && !fitted.contains(m_userLocation))
        fitted.append(m_userLocation);
    for (const auto& a : std::as_const(fitted)) {
        if (!a || !a->coordinate().isValid()) continue;
        if (a == m_userLocation && !m_userLocation->isUpdating()) continue;
        QRectF body;
        if (const MapAnnotationView* view = viewForAnnotation(a)) {
            const QSizeF size = view->size();
            body = QRectF(QPointF(view->centerOffset()) - QPointF(size.width() / 2, size.height() / 2), size);
        }
        items.append({MapGeometry::mapPointForCoordinate(a->coordinate()), body});
    }
    if (items.isEmpty()) return;
    // The boxes of all the views together, in map points, at a scale of s points per map point.
    const auto extent = [&items](double s) {
        double l = INFINITY, t = INFINITY, r = -INFINITY, b = -INFINITY;
        for (const Item& i : std::as_const(items)) {
            l = std::min(l, i.at.x + i.body.left() / s);
            r = std::max(r, i.at.x + i.body.right() / s);
            t = std::min(t, i.at.y + i.body.top() / s);
            b = std::max(b, i.at.y + i.body.bottom() / s);
        }
        return QRectF(QPointF(l, t), QPointF(r, b));
    };
    const QSizeF room(std::max(1.0, width() - 2.0 * kFitMargin), std::max(1.0, height() - 2.0 * kFitMargin));
    const auto fits = [&](double zoom) {
        const double s = 256.0 * std::pow(2.0, zoom) / MapGeometry::kMapWorldSize;
        const QRectF e = extent(s);
        return e.width() * s <= room.width() + 1e-6 && e.height() * s <= room.height() + 1e-6;
    };
    // The closest zoom at which everything fits: what does not fit at one zoom fits at every
    // zoom further out, down to the views' own size.
    const double closest = kMaxZoomLevel - 1;
    double zoom = closest;
    if (!fits(closest)) {
        double in = closest, out = kMinZoomLevel;
        for (int step = 0; step < 40; ++step) {
            const double mid = (in + out) / 2;
            (fits(mid) ? out : in) = mid;
        }
        zoom = out;
    }
    const QRectF e = extent(256.0 * std::pow(2.0, zoom) / MapGeometry::kMapWorldSize);
    setCenter(MapGeometry::coordinateForMapPoint({e.center().x(), e.center().y()}), zoom, animated);
}

void MapView::selectAnnotation(const MapAnnotationPtr& annotation, bool animated)
{
    MapAnnotationView* view = viewForAnnotation(annotation);
    if (!view) return;
    if (m_selected && m_selected != annotation) deselectAnnotation(m_selected, false);
    m_selected = annotation;
    view->m_selected = true;
    view->update();
    view->raise();
    updateCallout();
    if (auto* d = delegate()) d->mapViewDidSelectAnnotationView(this, view);
}

void MapView::deselectAnnotation(const MapAnnotationPtr& annotation, bool)
{
    if (!annotation || m_selected != annotation) return;
    if (auto* view = viewForAnnotation(annotation)) {
        view->m_selected = false;
        view->update();
    }
    m_selected.reset();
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
    m_calloutTitle->setText(m_selected->title());
    m_calloutSubtitle->setText(m_selected->subtitle());
    m_calloutSubtitle->setVisible(!m_selected->subtitle().isEmpty());
    m_callout->adjustSize();
    const int w = std::min(m_callout->width(), std::max(120, width() - 16));
    m_callout->resize(w, m_callout->sizeHint().height());
    const QRect vr = view->geometry();
    int x = vr.center().x() - w / 2;
    x = std::clamp(x, 4, std::max(4, width() - w - 4));
    m_callout->move(x, vr.top() - m_callout->height() - 4);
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
        layoutView(view);
        return;
    }
    annotation->setCoordinate(c);
    layoutView(view);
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
    m_callout->hide();
    QImage image = grab().toImage();
    updateCallout();
    return image;
}

// --- drawing ---------------------------------------------------------------------------------

void MapView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), kBackground);
    drawBaseData(p);
    drawOverlays(p);
    if (m_showsUserLocation && m_userLocation->isUpdating()) {
        const MapLocation l = *m_userLocation->location();
        if (l.horizontalAccuracy > 0) {
            const double r = l.horizontalAccuracy / metersPerPoint();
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
    const double roadWidth = std::clamp(8.0 * ppm, 3.0, 16.0);
    const double footWidth = std::clamp(3.0 * ppm, 1.5, 6.0);
    for (const auto& path : paths) {
        if (!path.road) continue;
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
    if (m_zoom < 14) return;
    p.setFont(placeFont());
    const QList<MapBaseData::Place> places = data.places();
    for (const PlaceLabel& label : currentPlaceLabels()) {
        p.setPen(Qt::NoPen);
        p.setBrush(kPlaceDot);
        p.drawEllipse(label.dot, kPlaceDotRadius, kPlaceDotRadius);
        p.setPen(kPlaceText);
        p.drawText(label.text, Qt::AlignCenter, places.at(label.index).name);
    }
}

QFont MapView::placeFont() const
{
    QFont f = font();
    f.setPixelSize(kPlaceFontPx);
    return f;
}

QRectF MapView::PlaceLabel::mark() const
{
    return text.united(QRectF(dot - QPointF(kPlaceDotRadius, kPlaceDotRadius), QSizeF(2 * kPlaceDotRadius, 2 * kPlaceDotRadius)));
}

QList<MapView::PlaceLabel> MapView::placeLabels(const QList<QPair<QPointF, QString>>& places, const QRectF& bounds,
                                                const QList<QRectF>& taken, const QFont& font)
{
    const QFontMetricsF fm(font);
    QList<PlaceLabel> shown;
    QList<QRectF> blocked = taken;
    for (int i = 0; i < places.size(); ++i) {
        const QPointF dot = places.at(i).first;
        const QString& name = places.at(i).second;
        const QRectF dotBox(dot - QPointF(kPlaceDotRadius, kPlaceDotRadius), QSizeF(2 * kPlaceDotRadius, 2 * kPlaceDotRadius));
        if (!bounds.contains(dotBox)) continue;
        // Chinese names are drawn in a fallback font whose line may be taller than this font's.
        const QRectF ink = fm.boundingRect(name);
        const QSizeF size(std::ceil(fm.horizontalAdvance(name)) + 2, std::ceil(std::max(fm.height(), ink.height())));
        if (size.width() > bounds.width()) continue;
        QRectF text(QPointF(dot.x() - size.width() / 2, dot.y() + kPlaceDotRadius + 1), size);
        text.moveLeft(std::clamp(text.left(), bounds.left(), bounds.right() - size.width()));
        if (text.bottom() > bounds.bottom()) text.moveBottom(dot.y() - kPlaceDotRadius - 1);
        if (text.top() < bounds.top()) continue;
        const PlaceLabel label{i, dot, text};
        const QRectF mark = label.mark();
        const bool clear = std::none_of(blocked.cbegin(), blocked.cend(), [&mark](const QRectF& r) {
            return r.intersects(mark.adjusted(-kPlaceGap, -kPlaceGap, kPlaceGap, kPlaceGap));
        });
        if (!clear) continue;
        shown.append(label);
        blocked.append(mark);
    }
    return shown;
}

QList<MapView::PlaceLabel> MapView::currentPlaceLabels() const
{
    MapBaseData& data = MapBaseData::shared();
    if (!data.isLoaded() || m_zoom < 14) return {};
    QList<QPair<QPointF, QString>> places;
    for (const auto& place : data.places()) places.append({pointForCoordinate(place.location), place.name});
    // Names give way to every marker and to the user's dot, even while they drop in.
    QList<QRectF> taken;
    for (const Entry& e : m_entries)
        if (e.view && e.view->isVisible()) taken << QRectF(e.view->geometry());
    if (m_userLocationView && m_userLocationView->isVisible() && m_userLocationView->annotation())
        taken << QRectF(m_userLocationView->geometry());
    return placeLabels(places, QRectF(rect()).adjusted(kPlaceInset, kPlaceInset, -kPlaceInset, -kPlaceInset), taken,
                       placeFont());
}

QList<QRectF> MapView::placeLabelRects() const
{
    QList<QRectF> rects;
    for (const PlaceLabel& label : currentPlaceLabels()) rects << label.mark();
    return rects;
}

QRectF MapView::clearCorner(const QList<QRectF>& corners) const
{
    if (corners.isEmpty()) return {};
    QList<QRectF> taken = placeLabelRects();
    for (const Entry& e : m_entries)
        if (e.view && e.view->isVisible()) taken << QRectF(e.view->geometry());
    if (m_userLocationView && m_userLocationView->isVisible()) taken << QRectF(m_userLocationView->geometry());
    // The first place that covers nothing, else the one that covers least.
    QRectF best = corners.first();
    double bestCovered = INFINITY;
    for (const QRectF& corner : corners) {
        double covered = 0;
        for (const QRectF& r : std::as_const(taken)) {
            const QRectF common = r.intersected(corner);
            covered += common.width() * common.height();
        }
        if (covered == 0) return corner;
        if (covered < bestCovered) bestCovered = covered, best = corner;
    }
    return best;
}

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
            const double radius = circle->radius() / metersPerPoint();
            p.drawEllipse(pointForCoordinate(circle->coordinate()), radius, radius);
        } else if (auto line = std::dynamic_pointer_cast<MapPolyline>(overlay)) {
            QPainterPath path;
            bool first = true;
            for (const MapCoordinate& c : line->points()) {
                if (!c.isValid()) continue;
                const QPointF pt = pointForCoordinate(c);
                if (first) path.moveTo(pt);
                else path.lineTo(pt);
                first = false;
            }
            p.setBrush(Qt::NoBrush);
            p.drawPath(path);
        }
    }
}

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
    const double len = scaleMeters() / metersPerPoint();
    const QSizeF size(std::max(len, 40.0) + 12, 28);
    // 6 points inside the map's edges: at the lower left when that is clear, else further
    // along the bottom edge, else along the top edge.
    const double right = width() - kOverlayInset - size.width();
    const double bottom = height() - kOverlayInset - size.height();
    QList<QRectF> places;
    for (const double top : {bottom, kOverlayInset})
        for (double x = kOverlayInset; x <= right; x += 24)
            places << QRectF(QPointF(x, top), size);
    places << QRectF(QPointF(right, bottom), size);
    return clearCorner(places);
}

QRectF MapView::compassRect() const
{
    if (!m_showsCompass) return {};
    const QSizeF size(28, 28);
    const double right = width() - 10 - size.width();
    const double bottom = height() - 10 - size.height();
    // The upper right corner when that is clear, else further along the top edge, else along
    // the bottom edge.
    QList<QRectF> corners;
    for (const double top : {10.0, bottom})
        for (double x = right; x >= 10; x -= 24)
            corners << QRectF(QPointF(x, top), size);
    // Never on the scale box.
    const QRectF scale = scaleRect();
    corners.erase(std::remove_if(corners.begin(), corners.end(), [&](const QRectF& r) { return r.intersects(scale); }),
                  corners.end());
    return clearCorner(corners);
}

void MapView::drawScale(QPainter& p)
{
    const double mpp = metersPerPoint();
    const double meters = scaleMeters();
    const double len = meters / mpp;
    const QRectF box = scaleRect();
    const QPointF origin(box.left() + 6, box.top() + 22);
    // A light plate keeps the bar readable over paths.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawRoundedRect(box, 4, 4);
    p.setPen(QPen(QColor(0x50, 0x50, 0x50), 2, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(origin, origin + QPointF(len, 0));
    p.drawLine(origin, origin + QPointF(0, -5));
    p.drawLine(origin + QPointF(len, 0), origin + QPointF(len, -5));
    QFont f = font();
    f.setPixelSize(10);
    p.setFont(f);
    const QString text = meters >= 1000 ? QStringLiteral("%1 公里").arg(meters / 1000) : QStringLiteral("%1 米").arg(meters);
    p.drawText(QPointF(origin.x() + 2, origin.y() - 6), text);
}

void MapView::drawCompass(QPainter& p)
{
    const QRectF box = compassRect();
    if (box.isEmpty()) return;
    const QPointF c = box.center();
    p.setPen(QPen(QColor(0xcc, 0xcc, 0xcc), 1));
    p.setBrush(QColor(255, 255, 255, 230));
    p.drawEllipse(c, 14, 14);
    QPolygonF north{c + QPointF(0, -10), c + QPointF(-4, 0), c + QPointF(4, 0)};
    QPolygonF south{c + QPointF(0, 10), c + QPointF(-4, 0), c + QPointF(4, 0)};
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xe5, 0x39, 0x35));
    p.drawPolygon(north);
    p.setBrush(QColor(0x9e, 0x9e, 0x9e));
    p.drawPolygon(south);
}

// --- interaction -----------------------------------------------------------------------------

void MapView::resizeEvent(QResizeEvent*) { layoutAnnotationViews(); }

void MapView::showEvent(QShowEvent*)
{
    MapBaseData::shared().ensureLoaded();
    layoutAnnotationViews();
}

void MapView::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) return;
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
    if (!m_panMoved && delta.manhattanLength() < 3) return;
    m_panMoved = true;
    m_lastPan = pos;
    const double s = scale();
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
    m_zoom = std::clamp(m_zoom + steps * 0.5, kMinZoomLevel, kMaxZoomLevel);
    layoutAnnotationViews();
    update();
    regionDidChange(false, true);
}

bool MapView::event(QEvent* e)
{
    if (e->type() == QEvent::NativeGesture) {
        auto* g = static_cast<QNativeGestureEvent*>(e);
        if (g->gestureType() == Qt::ZoomNativeGesture) {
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
