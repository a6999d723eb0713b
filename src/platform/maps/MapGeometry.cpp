/*
 * Projects coordinates onto a square Web-Mercator plane and back, measures distances and bearings,
 * and finds the zoom at which a group of marker boxes fits a view. Planar distance and
 * interpolation go through the projection, while distanceOnEllipsoid works on the coordinates
 * directly. Projection and distance functions answer invalid input with NaN or an invalid
 * coordinate instead of an error, so callers must expect those values.
 */
#include "MapGeometry.h"

#include <QPointF>

#include <algorithm>
#include <cmath>

namespace {
constexpr double kPi = 3.14159265358979323846;
double rad(double deg) { return deg * kPi / 180.0; }
double deg(double r) { return r * 180.0 / kPi; }
const double kNaN = std::numeric_limits<double>::quiet_NaN();
} // namespace

double MapLocation::distanceFromLocation(const MapLocation& other) const
{
    return MapGeometry::distanceOnEllipsoid(coordinate, other.coordinate);
}

MapPoint MapGeometry::mapPointForCoordinate(const MapCoordinate& c)
{
    if (!c.isValid()) {
        return {kNaN, kNaN};
    }
    // The projection runs to infinity at the poles. At the clamped limit y is 0 or kMapWorldSize,
    // which makes the plane square; a latitude beyond it does not survive the way back.
    const double lat = std::clamp(c.latitude, -kMaxMercatorLatitude, kMaxMercatorLatitude);
    const double x = (c.longitude + 180.0) / 360.0 * kMapWorldSize;
    const double s = std::sin(rad(lat));
    // y grows southwards. Latitude 0 gives s = 0 and a logarithm of 0, so y is half the world
    // size.
    const double y = (0.5 - std::log((1 + s) / (1 - s)) / (4 * kPi)) * kMapWorldSize;
    return {x, y};
}

MapCoordinate MapGeometry::coordinateForMapPoint(const MapPoint& p)
{
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
        return MapCoordinate::invalid();
    }
    const double lon = p.x / kMapWorldSize * 360.0 - 180.0;
    // Inverse of the y formula above: y = 0 gives n = pi and the northern limit of about 85.05
    // degrees. Neither axis is wrapped, so an x past the world's width gives a longitude over 180.
    const double n = kPi - 2.0 * kPi * p.y / kMapWorldSize;
    const double lat = deg(std::atan(std::sinh(n)));
    return {lat, lon};
}

double MapGeometry::metersPerMapPointAtLatitude(double latitude)
{
    const double lat = std::clamp(latitude, -kMaxMercatorLatitude, kMaxMercatorLatitude);
    // The plane stretches towards the poles, so a map point spans fewer metres there: about 0.149
    // at the equator and half of that at 60 degrees.
    return 2 * kPi * kEarthRadius * std::cos(rad(lat)) / kMapWorldSize;
}

double MapGeometry::metersBetweenMapPoints(const MapPoint& a, const MapPoint& b)
{
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) {
        return kNaN;
    }
    // The latitude of the point halfway on the plane, which is not exactly the average of the two
    // latitudes.
    const double meanLatitude = coordinateForMapPoint({(a.x + b.x) / 2, (a.y + b.y) / 2}).latitude;
    return std::hypot(a.x - b.x, a.y - b.y) * metersPerMapPointAtLatitude(meanLatitude);
}

double MapGeometry::distanceOnEllipsoid(const MapCoordinate& p1, const MapCoordinate& p2)
{
    if (!p1.isValid() || !p2.isValid()) {
        return kNaN;
    }
    // Vincenty's inverse formula on WGS-84.
    const double a = 6378137.0, f = 1 / 298.257223563, b = a * (1 - f);
    const double L = rad(p2.longitude - p1.longitude);
    // Reduced latitudes, which carry the points from the ellipsoid to an auxiliary sphere. lambda
    // is the longitude difference on that sphere; it starts at the real one and is refined until
    // it changes by no more than 1e-12 radians.
    const double U1 = std::atan((1 - f) * std::tan(rad(p1.latitude)));
    const double U2 = std::atan((1 - f) * std::tan(rad(p2.latitude)));
    const double sinU1 = std::sin(U1), cosU1 = std::cos(U1), sinU2 = std::sin(U2), cosU2 = std::cos(U2);
    double lambda = L, lambdaP = 0, sinSigma = 0, cosSigma = 0, sigma = 0, cosSqAlpha = 0, cos2SigmaM = 0;
    int iterations = 0;
    do {
        const double sinLambda = std::sin(lambda), cosLambda = std::cos(lambda);
        sinSigma = std::sqrt(std::pow(cosU2 * sinLambda, 2) + std::pow(cosU1 * sinU2 - sinU1 * cosU2 * cosLambda, 2));
        // Must come before the division by sinSigma below.
        if (sinSigma == 0) {
            return 0;   // the same point
        }
        cosSigma = sinU1 * sinU2 + cosU1 * cosU2 * cosLambda;
        sigma = std::atan2(sinSigma, cosSigma);
        const double sinAlpha = cosU1 * cosU2 * sinLambda / sinSigma;
        cosSqAlpha = 1 - sinAlpha * sinAlpha;
        // On a line along the equator cosSqAlpha is 0; the term is then 0 instead of a division by
        // zero.
        cos2SigmaM = cosSqAlpha != 0 ? cosSigma - 2 * sinU1 * sinU2 / cosSqAlpha : 0;
        const double C = f / 16 * cosSqAlpha * (4 + f * (4 - 3 * cosSqAlpha));
        lambdaP = lambda;
        lambda = L + (1 - C) * f * sinAlpha * (sigma + C * sinSigma * (cos2SigmaM + C * cosSigma * (-1 + 2 * cos2SigmaM * cos2SigmaM)));
    } while (std::fabs(lambda - lambdaP) > 1e-12 && ++iterations < 200);
    // The counter rises only after a round that has not converged, so 200 means that the loop gave
    // up.
    if (iterations >= 200) {
        // Nearly antipodal points: the sphere is close enough there.
        const double mean = 6371008.8;
        const double dLat = rad(p2.latitude - p1.latitude), dLon = rad(p2.longitude - p1.longitude);
        const double h = std::pow(std::sin(dLat / 2), 2)
            + std::cos(rad(p1.latitude)) * std::cos(rad(p2.latitude)) * std::pow(std::sin(dLon / 2), 2);
        // Rounding can lift the root just over 1, where asin would give NaN.
        return 2 * mean * std::asin(std::min(1.0, std::sqrt(h)));
    }
    const double uSq = cosSqAlpha * (a * a - b * b) / (b * b);
    const double A = 1 + uSq / 16384 * (4096 + uSq * (-768 + uSq * (320 - 175 * uSq)));
    const double B = uSq / 1024 * (256 + uSq * (-128 + uSq * (74 - 47 * uSq)));
    const double deltaSigma = B * sinSigma
        * (cos2SigmaM + B / 4 * (cosSigma * (-1 + 2 * cos2SigmaM * cos2SigmaM)
                                 - B / 6 * cos2SigmaM * (-3 + 4 * sinSigma * sinSigma) * (-3 + 4 * cos2SigmaM * cos2SigmaM)));
    return b * A * (sigma - deltaSigma);
}

double MapGeometry::bearing(const MapCoordinate& a, const MapCoordinate& b)
{
    const double phi1 = rad(a.latitude), phi2 = rad(b.latitude), dl = rad(b.longitude - a.longitude);
    const double y = std::sin(dl) * std::cos(phi2);
    const double x = std::cos(phi1) * std::sin(phi2) - std::sin(phi1) * std::cos(phi2) * std::cos(dl);
    // atan2 gives -180 to 180; this turns -90 (west) into 270 and leaves 90 as it is.
    return std::fmod(deg(std::atan2(y, x)) + 360.0, 360.0);
}

// The fraction is a share of the straight map line, not a length: 0 gives `from`, 0.25 a quarter
// of the way, 1 `to`, and values outside that range go past the ends. To go a number of metres,
// divide by the distance first.
MapCoordinate MapGeometry::interpolate(const MapCoordinate& from, const MapCoordinate& to, double fraction)
{
    const MapPoint a = mapPointForCoordinate(from), b = mapPointForCoordinate(to);
    return coordinateForMapPoint({a.x + (b.x - a.x) * fraction, a.y + (b.y - a.y) * fraction});
}

// Each zoom level doubles the scale; at zoom 20 one map point is exactly one view point.
double MapGeometry::pointsPerMapPoint(double zoom) { return 256.0 * std::pow(2.0, zoom) / kMapWorldSize; }

std::optional<MapGeometry::Region> MapGeometry::fitRegion(const QList<FitItem>& items, const QSizeF& room, double minZoom,
                                                         double maxZoom)
{
    if (items.isEmpty()) return std::nullopt;
    // The boxes of all the items together, in map points, at a scale of s points per map point.
    const auto extent = [&items](double s) {
        double l = INFINITY, t = INFINITY, r = -INFINITY, b = -INFINITY;
        for (const FitItem& i : items) {
            // Bodies keep their size in view points, so dividing by s makes them larger in map
            // points the further out the zoom is.
            l = std::min(l, i.at.x + i.body.left() / s);
            r = std::max(r, i.at.x + i.body.right() / s);
            t = std::min(t, i.at.y + i.body.top() / s);
            b = std::max(b, i.at.y + i.body.bottom() / s);
        }
        return QRectF(QPointF(l, t), QPointF(r, b));
    };
    const auto fits = [&](double zoom) {
        const double s = pointsPerMapPoint(zoom);
        const QRectF e = extent(s);
        // The small tolerance keeps rounding from refusing a group that fills the room exactly.
        return e.width() * s <= room.width() + 1e-6 && e.height() * s <= room.height() + 1e-6;
    };
    // What does not fit at one zoom fits at every zoom further out, down to the views' own size.
    double zoom = maxZoom;
    if (!fits(maxZoom)) {
        double in = maxZoom, out = minZoom;
        // `in` is a zoom that does not fit, `out` the furthest in found to fit, or minZoom if none
        // did. 40 halvings bring a range of 20 levels below 1e-10. Taking `out` gives a zoom that
        // was tested, except for an untouched minZoom, which the last field of the result reports
        // on.
        for (int step = 0; step < 40; ++step) {
            const double mid = (in + out) / 2;
            (fits(mid) ? out : in) = mid;
        }
        zoom = out;
    }
    // The centre is that of the boxes, not of the points: pins that reach upwards move it up.
    const QRectF e = extent(pointsPerMapPoint(zoom));
    return Region{{e.center().x(), e.center().y()}, zoom, fits(zoom)};
}
