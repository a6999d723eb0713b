#pragma once
// Great-circle distance of the development server's simulated maps and position feed.
#include <algorithm>
#include <cmath>

namespace GeoMath {
inline constexpr double kPi = 3.14159265358979323846;
inline constexpr double kEarthMeanRadius = 6371008.8;   // metres

inline double radians(double degrees) { return degrees * kPi / 180; }

// Haversine distance in metres between two points given in degrees.
inline double metres(double lat1, double lon1, double lat2, double lon2)
{
    const double p1 = radians(lat1), p2 = radians(lat2);
    const double dp = p2 - p1, dl = radians(lon2 - lon1);
    const double h = std::pow(std::sin(dp / 2), 2) + std::cos(p1) * std::cos(p2) * std::pow(std::sin(dl / 2), 2);
    return 2 * kEarthMeanRadius * std::asin(std::min(1.0, std::sqrt(h)));
}
} // namespace GeoMath
