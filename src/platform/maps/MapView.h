#pragma once
// The map view, drawn by us over a Web-Mercator projection with web-map zoom levels: a plain
// background, the campus paths and named places of the maps service's base data (fetched once
// and kept), overlays, the user's position, a scale bar and a compass. No tiles are fetched.
// Annotation views are child widgets over the drawing.
//
//   auto* map = new MapView(parentWidget);
//   map->setDelegate(this);                 // MapViewDelegate
//   map->setShowsUserLocation(true);
//   map->setZoomLevel(17);
//   map->addAnnotation(std::make_shared<MapPointAnnotation>(coordinate, "图书馆"));
//   map->addOverlay(MapCircle::circleWithCenterCoordinate(coordinate, 150));
// Every delegate call comes on the GUI thread.
#include "platform/maps/MapAnnotation.h"
#include "platform/maps/MapAnnotationView.h"
#include "platform/maps/MapGeometry.h"
#include "platform/maps/MapLabelPlacement.h"
#include "platform/ui/UIDefs.h"
#include "platform/ui/UIDrawnText.h"

#include <QHash>
#include <QImage>
#include <QMarginsF>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QVariantAnimation;
class MapView;

class MapViewDelegate {
public:
    virtual ~MapViewDelegate() = default;
    // Each update of the position source while the user location is shown.
    virtual void mapViewDidUpdateUserLocation(MapView* mapView, const MapLocation& location) {}
    // No fix, or location refused.
    virtual void mapViewDidFailToLocateUser(MapView* mapView, const MapError& error) {}
    // wasUserAction: the user moved the map (drag, wheel, pinch); false when the program did.
    virtual void mapViewRegionDidChange(MapView* mapView, bool animated, bool wasUserAction) {}
    // The view of an annotation; nullptr gives the kit's default pin (the blue dot for the user).
    virtual MapAnnotationView* mapViewViewForAnnotation(MapView* mapView, const MapAnnotationPtr& annotation) { return nullptr; }
    // The renderer of an overlay; nullptr draws nothing.
    virtual MapOverlayRendererPtr mapViewRendererForOverlay(MapView* mapView, const MapOverlayPtr& overlay) { return nullptr; }
    // A draggable view was dropped; its annotation has the new coordinate.
    virtual void mapViewAnnotationDragged(MapView* mapView, MapAnnotationView* view, const MapCoordinate& coordinate) {}
    virtual void mapViewDidSelectAnnotationView(MapView* mapView, MapAnnotationView* view) {}
};

class MapView : public QWidget, public UIDrawnTextSource {
    Q_OBJECT
public:
    static constexpr double kMinZoomLevel = 3;
    static constexpr double kMaxZoomLevel = 20;

    explicit MapView(QWidget* parent = nullptr);
    ~MapView() override;
    // The places' names as the map draws them now.
    QList<UIDrawnTextRun> drawnTextRuns() const override;

    void setDelegate(MapViewDelegate* delegate) { m_delegate.set(delegate); }
    MapViewDelegate* delegate() const { return m_delegate.get(); }

    // Region.
    MapCoordinate centerCoordinate() const;
    void setCenterCoordinate(const MapCoordinate& center, bool animated = false);
    double zoomLevel() const { return m_zoom; }
    void setZoomLevel(double zoom, bool animated = false);
    void setCenter(const MapCoordinate& center, double zoom, bool animated);
    // Points of the widget for a coordinate and back.
    QPointF pointForCoordinate(const MapCoordinate& c) const;
    MapCoordinate coordinateForPoint(const QPointF& p) const;
    double metersPerPoint() const;

    // Decorations.
    bool showsCompass() const { return m_showsCompass; }
    void setShowsCompass(bool on) { m_showsCompass = on; update(); }
    bool showsScale() const { return m_showsScale; }
    void setShowsScale(bool on) { m_showsScale = on; update(); }
    // Where the scale box and the compass stand now (empty when not shown): inside the map's
    // edges, in their corner or further along the edge where that is clear of the place names
    // and the markers.
    QRectF scaleRect() const;
    QRectF compassRect() const;
    // Where each place is named now, its name and its dot: the base map's places (from zoom
    // level 14 on) and the markers that show their title (MapAnnotationView::showsTitle);
    // MapLabelPlacement::placeNames decides which and where.
    QList<QRectF> placeLabelRects() const;
    // The names written on the map now, each with the box it is written in.
    QList<QPair<QString, QRectF>> placeNamesShown() const;
    // Parts of the map covered by views laid over it, in the map's points: the place names, the
    // scale box and the compass keep off them. The views laid over the map
    // (its own child widgets besides the markers, and the widgets stacked above it at any level
    // up to the window, such as a button or a fixed marker beside the map's holder) count by
    // themselves, wherever they move; a view over the whole map (a frame, an overlay) does not. Names also keep off the lines drawn
    // over the map (a route).
    QList<QRectF> coveredRects() const;
    // A view laid over the map that marks a point of it (a fixed marker at the map's centre)
    // counts as a marker for the place names: the place under it is named beside it, not left
    // out. Its rect still counts among the covered ones.
    static constexpr const char* kMarksPlaceProperty = "mapMarksPlace";
    static void setMarksPlace(QWidget* view, bool marks = true);

    // The user's position (from PositionSource).
    bool showsUserLocation() const { return m_showsUserLocation; }
    void setShowsUserLocation(bool on);
    std::shared_ptr<MapUserLocation> userLocation() const { return m_userLocation; }

    // Annotations. The list holds the user location while it is shown.
    void addAnnotation(const MapAnnotationPtr& annotation);
    void addAnnotations(const QList<MapAnnotationPtr>& annotations);
    void removeAnnotation(const MapAnnotationPtr& annotation);
    void removeAnnotations(const QList<MapAnnotationPtr>& annotations);
    QList<MapAnnotationPtr> annotations() const;
    // Centres and zooms so that every annotation of the list is inside the view: the markers'
    // whole bodies (and the user's dot while it is shown) as large as the map allows, with a
    // margin all round (kFitMargin, or `padding` on each side).
    static constexpr int kFitMargin = 12;
    void showAnnotations(const QList<MapAnnotationPtr>& annotations, bool animated);
    void showAnnotations(const QList<MapAnnotationPtr>& annotations, const QMarginsF& padding, bool animated);
    // The largest rectangles of the map that nothing laid over it covers: none lies inside
    // another. What covers the map is every control over it: the views laid over it
    // (coveredRects()) and its own compass and scale box, where they stand when their corner is
    // clear (decorationHomeRects()). The whole map when nothing covers it; none when all of it
    // is covered.
    QList<QRectF> clearParts() const;
    // The compass's and the scale box's own corners while they are shown (the scale box at its
    // widest), which they leave only when something of the map lies there.
    QList<QRectF> decorationHomeRects() const;
    // As showAnnotations, but into the clear part of the map (clearParts()) that holds the
    // markers whole at the closest zoom, with kFitMargin (or `padding`) inside it: no marker
    // stands under a text, button, compass or other control over the map.
    void showAnnotationsInClearPart(const QList<MapAnnotationPtr>& annotations, bool animated);
    void showAnnotationsInClearPart(const QList<MapAnnotationPtr>& annotations, const QMarginsF& padding, bool animated);
    void selectAnnotation(const MapAnnotationPtr& annotation, bool animated);
    void deselectAnnotation(const MapAnnotationPtr& annotation, bool animated);
    QList<MapAnnotationPtr> selectedAnnotations() const;
    MapAnnotationView* viewForAnnotation(const MapAnnotationPtr& annotation) const;
    MapAnnotationView* dequeueReusableAnnotationViewWithIdentifier(const QString& identifier);
    // Tells the view its annotation's coordinate changed.
    void annotationMoved(const MapAnnotationPtr& annotation);

    // Overlays.
    void addOverlay(const MapOverlayPtr& overlay);
    void removeOverlay(const MapOverlayPtr& overlay);
    void removeOverlays(const QList<MapOverlayPtr>& overlays);
    QList<MapOverlayPtr> overlays() const;
    MapOverlayRendererPtr rendererForOverlay(const MapOverlayPtr& overlay) const;

    // The map as shown, at the view's size.
    QImage takeSnapshot();

signals:
    void regionChanged(bool animated, bool wasUserAction);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void showEvent(QShowEvent*) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    friend class MapAnnotationView;
    struct Entry {
        MapAnnotationPtr annotation;
        QPointer<MapAnnotationView> view;
    };
    MapPoint centerPoint() const { return m_center; }
    // The annotations as boxes around map points for fitting (the user's dot added while shown).
    QList<MapGeometry::FitItem> fitItems(const QList<MapAnnotationPtr>& annotations) const;
    struct Fit {
        MapCoordinate center;
        double zoom = 0;
        bool fits = false;   // every box inside the room (see MapGeometry::Region)
    };
    // The closest region that puts every box inside `room` (view points of this map).
    std::optional<Fit> fitInto(const QList<MapGeometry::FitItem>& items, const QRectF& room) const;
    double scale() const;   // widget points per map point
    void layoutAnnotationViews();
    void layoutView(MapAnnotationView* view);
    // Places `view` at its point; hides it while its point is under one of `marking` (the views
    // laid over the map that mark a place, overlaidMarkerRects()).
    void layoutView(MapAnnotationView* view, const QList<QRectF>& marking);
    void createView(Entry& entry);
    void recycle(MapAnnotationView* view);
    void regionDidChange(bool animated, bool user);
    void animateTo(const MapPoint& center, double zoom);
    void onUserLocationUpdate(const MapLocation& l);
    void onUserLocationFailed(const MapError& e);
    void viewTapped(MapAnnotationView* view);
    void viewDropped(MapAnnotationView* view);
    void updateCallout();
    void drawBaseData(class QPainter& p);
    void drawPlaceNames(class QPainter& p);
    // What may be named on the map now, in rank: the titles of the markers that show theirs,
    // then the base map's places (once loaded, from zoom level 14 on).
    QList<QPair<QPointF, QString>> namedPlaces() const;
    QList<MapLabelPlacement::PlaceLabel> currentPlaceLabels(const QList<QPair<QPointF, QString>>& places) const;
    // The markers' views that are shown now, and the user's dot; with the map point each marks.
    QList<QRectF> markerRects(QList<QPointF>* points = nullptr) const;
    // The views over the map marked with setMarksPlace, in the map's points.
    QList<QRectF> overlaidMarkerRects() const;
    // Stacks the markers' views: the lower on the map in front, so that every pin's head shows
    // above the pins in front of it; the selected one on top of all.
    void stackMarkers();
    QFont placeFont() const;
    // The lines of the polyline overlays as drawn now.
    QList<MapLabelPlacement::Line> overlayLines() const;
    // Each visible view laid over the map, with its frame in the map's points: the map's own
    // child views (not its markers) and, at every level up to the window, the widgets stacked
    // above the map's branch.
    void forEachViewOver(const std::function<void(const QWidget*, const QRect&)>& visit) const;
    // Watches the widgets beside the map and beside each of its ancestors, so that one laid
    // over the map moving, showing or hiding places the names again.
    void watchNeighbours();
    // The views over the map now that meet it (their frames in the map's points, and whether
    // each marks a place), and whether they differ from those seen at the last look.
    QList<std::pair<QRect, bool>> coversNow() const;
    bool coversChanged();
    void drawOverlays(QPainter& p);
    void drawScale(QPainter& p);
    UIDrawnTextRun scaleRun() const;   // the scale's text as drawScale draws it
    void drawCompass(QPainter& p);
    double scaleMeters() const;
    // The first of `corners` that covers no place name, marker or covered part of the map; the
    // one that covers least when each covers something. Spots on a line drawn over the map (a
    // route) come last: the route stays in view wherever another spot is left.
    QRectF clearCorner(const QList<QRectF>& corners) const;

    WeakInterface<MapViewDelegate> m_delegate;
    MapPoint m_center;
    double m_zoom = 17;
    bool m_showsCompass = true;
    bool m_showsScale = true;
    bool m_showsUserLocation = false;
    std::shared_ptr<MapUserLocation> m_userLocation;
    QPointer<MapAnnotationView> m_userLocationView;
    QList<Entry> m_entries;
    QHash<QString, QList<QPointer<MapAnnotationView>>> m_reusePool;
    QList<MapOverlayPtr> m_overlays;
    QList<QPointer<QWidget>> m_watchedAncestors;
    QList<std::pair<QRect, bool>> m_coversSeen;
    mutable QHash<MapOverlay*, MapOverlayRendererPtr> m_renderers;
    MapAnnotationPtr m_selected;
    MapCalloutView* m_callout = nullptr;
    QVariantAnimation* m_animation = nullptr;
    bool m_panning = false;
    bool m_panMoved = false;
    QPoint m_lastPan;
    QList<QMetaObject::Connection> m_sourceConnections;
};
