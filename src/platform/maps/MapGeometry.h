#pragma once
// Distances and the Web-Mercator projection of the maps kit.
//
//   const MapPoint a = MapGeometry::mapPointForCoordinate(place);
//   const double d = MapGeometry::metersBetweenMapPoints(a, MapGeometry::mapPointForCoordinate(chosen));
//   if (MapGeometry::isWithinRadius(d, radius)) ...   // NaN never is
#include "platform/maps/MapTypes.h"

#include <QRectF>
#include <QSizeF>
#include <optional>

class MapGeometry {
public:
    static constexpr double kEarthRadius = 6378137.0;                // metres, Web-Mercator sphere
    static constexpr double kMapWorldSize = 268435456.0;             // map points across the world (2^28)
    static constexpr double kMaxMercatorLatitude = 85.05112877980659;

    // The coordinate on the map plane; an invalid coordinate gives NaN points.
    static MapPoint mapPointForCoordinate(const MapCoordinate& coordinate);
    static MapCoordinate coordinateForMapPoint(const MapPoint& point);
    // Metres that one map point spans at a latitude.
    static double metersPerMapPointAtLatitude(double latitude);
    // The planar distance of two map points times the metres per map point at the mean of their
    // latitudes; NaN when either is NaN.
    static double metersBetweenMapPoints(const MapPoint& a, const MapPoint& b);
    // Geodesic metres on the WGS-84 ellipsoid (Vincenty); NaN for an invalid coordinate.
    static double distanceOnEllipsoid(const MapCoordinate& a, const MapCoordinate& b);
    // The radius test of the sign steps: a distance equal to the radius passes, NaN never does.
    static bool isWithinRadius(double meters, double radius) { return meters <= radius; }
    // Initial bearing from a to b in degrees (0 north, clockwise).
    static double bearing(const MapCoordinate& a, const MapCoordinate& b);
    // The coordinate `meters` metres from `from` towards `to` along the straight map line.
    static MapCoordinate interpolate(const MapCoordinate& from, const MapCoordinate& to, double fraction);

    // View points per map point at a web-map zoom level.
    static double pointsPerMapPoint(double zoom);
    // A map point and the box, in view points around it, that its view covers (empty: the
    // point alone).
    struct FitItem {
        MapPoint at;
        QRectF body;
    };
    struct Region {
        MapPoint center;
        double zoom = 0;
        bool fits = true;   // false: the boxes overflow the room even at minZoom
    };
    // The closest zoom in [minZoom, maxZoom] at which every item's box fits into `room` view
    // points, and the centre of the boxes there; nothing for no item.
    static std::optional<Region> fitRegion(const QList<FitItem>& items, const QSizeF& room, double minZoom, double maxZoom);
};
