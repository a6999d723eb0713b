#pragma once
// What the map shows: annotations (a coordinate with a title and subtitle) and overlays
// (circles and lines), with the renderers that style overlays. Held by shared pointers: the
// screen and the map view both keep them.
#include "platform/maps/MapTypes.h"

#include <QColor>
#include <memory>

class MapAnnotation {
public:
    virtual ~MapAnnotation() = default;
    virtual MapCoordinate coordinate() const = 0;
    // Draggable annotations take the coordinate their view was dropped at; others ignore it.
    virtual void setCoordinate(const MapCoordinate& coordinate) {}
    virtual QString title() const { return {}; }
    virtual QString subtitle() const { return {}; }
};
using MapAnnotationPtr = std::shared_ptr<MapAnnotation>;

class MapPointAnnotation : public MapAnnotation {
public:
    MapPointAnnotation() = default;
    MapPointAnnotation(const MapCoordinate& c, const QString& title = {}, const QString& subtitle = {})
        : m_coordinate(c), m_title(title), m_subtitle(subtitle) {}
    MapCoordinate coordinate() const override { return m_coordinate; }
    void setCoordinate(const MapCoordinate& c) override { m_coordinate = c; }
    QString title() const override { return m_title; }
    void setTitle(const QString& t) { m_title = t; }
    QString subtitle() const override { return m_subtitle; }
    void setSubtitle(const QString& s) { m_subtitle = s; }

private:
    MapCoordinate m_coordinate;
    QString m_title;
    QString m_subtitle;
};

// The user's own position, one per map view, listed among the annotations while it is shown.
class MapUserLocation : public MapAnnotation {
public:
    MapCoordinate coordinate() const override { return m_location ? m_location->coordinate : MapCoordinate{}; }
    QString title() const override { return QStringLiteral("我的位置"); }
    std::optional<MapLocation> location() const { return m_location; }
    void setLocation(const MapLocation& l) { m_location = l; }
    bool isUpdating() const { return m_location.has_value(); }

private:
    std::optional<MapLocation> m_location;
};

class MapOverlay {
public:
    virtual ~MapOverlay() = default;
    virtual MapCoordinate coordinate() const = 0;   // its centre
};
using MapOverlayPtr = std::shared_ptr<MapOverlay>;

class MapCircle : public MapOverlay {
public:
    MapCircle(const MapCoordinate& center, double radius) : m_center(center), m_radius(radius) {}
    static std::shared_ptr<MapCircle> circleWithCenterCoordinate(const MapCoordinate& center, double radius)
    {
        return std::make_shared<MapCircle>(center, radius);
    }
    MapCoordinate coordinate() const override { return m_center; }
    double radius() const { return m_radius; }   // metres

private:
    MapCoordinate m_center;
    double m_radius;
};

class MapPolyline : public MapOverlay {
public:
    explicit MapPolyline(const QList<MapCoordinate>& points) : m_points(points) {}
    static std::shared_ptr<MapPolyline> polylineWithCoordinates(const QList<MapCoordinate>& points)
    {
        return std::make_shared<MapPolyline>(points);
    }
    MapCoordinate coordinate() const override { return m_points.isEmpty() ? MapCoordinate{} : m_points.at(m_points.size() / 2); }
    QList<MapCoordinate> points() const { return m_points; }

private:
    QList<MapCoordinate> m_points;
};

// How an overlay is drawn. A fill or stroke colour of alpha 0, or a line width of 0, draws nothing.
class MapOverlayRenderer {
public:
    explicit MapOverlayRenderer(MapOverlayPtr overlay) : m_overlay(std::move(overlay)) {}
    virtual ~MapOverlayRenderer() = default;
    MapOverlayPtr overlay() const { return m_overlay; }
    QColor fillColor;       // invalid: no fill
    QColor strokeColor;     // invalid: no stroke
    double lineWidth = 0;   // points

private:
    MapOverlayPtr m_overlay;
};
using MapOverlayRendererPtr = std::shared_ptr<MapOverlayRenderer>;

class MapCircleRenderer : public MapOverlayRenderer {
public:
    explicit MapCircleRenderer(std::shared_ptr<MapCircle> circle) : MapOverlayRenderer(std::move(circle)) {}
};

class MapPolylineRenderer : public MapOverlayRenderer {
public:
    explicit MapPolylineRenderer(std::shared_ptr<MapPolyline> line) : MapOverlayRenderer(std::move(line)) {}
};
