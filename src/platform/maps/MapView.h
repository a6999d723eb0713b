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
#include "platform/ui/UIDefs.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QWidget>

class QLabel;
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

class MapView : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMinZoomLevel = 3;
    static constexpr double kMaxZoomLevel = 20;

    explicit MapView(QWidget* parent = nullptr);
    ~MapView() override;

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
    // Where each place of the base map is drawn now, its dot and its name (from zoom level 14
    // on): only the places that survived placeLabels() below.
    QList<QRectF> placeLabelRects() const;

    // A place of the base map as drawn: its dot and the box its name is written in.
    struct PlaceLabel {
        int index = -1;   // in the list given to placeLabels()
        QPointF dot;
        QRectF text;
        QRectF mark() const;   // the dot and the name together
    };
    // Which places are drawn and where their names go. Places rank in the order given (the
    // maps service lists the more important first). A name sits under its dot, moved inward at
    // the side edges and above its dot at the bottom edge; it never leaves `bounds`. A place
    // whose dot or name would touch one of `taken` (the markers and the user's dot) or a
    // higher-ranked place is left out, dot and name, and so is one that cannot stay inside.
    static QList<PlaceLabel> placeLabels(const QList<QPair<QPointF, QString>>& places, const QRectF& bounds,
                                         const QList<QRectF>& taken, const QFont& font);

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
    // margin all round.
    void showAnnotations(const QList<MapAnnotationPtr>& annotations, bool animated);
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

private:
    friend class MapAnnotationView;
    struct Entry {
        MapAnnotationPtr annotation;
        QPointer<MapAnnotationView> view;
    };
    MapPoint centerPoint() const { return m_center; }
    double scale() const;   // widget points per map point
    void layoutAnnotationViews();
    void layoutView(MapAnnotationView* view);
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
    QList<PlaceLabel> currentPlaceLabels() const;
    QFont placeFont() const;
    void drawOverlays(QPainter& p);
    void drawScale(QPainter& p);
    void drawCompass(QPainter& p);
    double scaleMeters() const;
    // The first of `corners` (rectangles of the same size) that covers no place name and no
    // marker; the one that covers least when each covers something.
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
    mutable QHash<MapOverlay*, MapOverlayRendererPtr> m_renderers;
    MapAnnotationPtr m_selected;
    QWidget* m_callout = nullptr;
    QLabel* m_calloutTitle = nullptr;
    QLabel* m_calloutSubtitle = nullptr;
    QVariantAnimation* m_animation = nullptr;
    bool m_panning = false;
    bool m_panMoved = false;
    QPoint m_lastPan;
    QList<QMetaObject::Connection> m_sourceConnections;
};
