#pragma once
// The plain values of the maps kit: coordinates, map points, located positions, cloud places,
// routes and errors. Shared by the map view, the services and the screens that use them.
#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>
#include <cmath>
#include <limits>

// WGS-84 degrees. The default is latitude 0, longitude 0 (a valid point, as on the phone).
struct MapCoordinate {
    double latitude = 0;
    double longitude = 0;
    // Finite and within ±90 / ±180.
    bool isValid() const
    {
        return std::isfinite(latitude) && std::isfinite(longitude) && std::fabs(latitude) <= 90.0
            && std::fabs(longitude) <= 180.0;
    }
    static MapCoordinate invalid()
    {
        return {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::quiet_NaN()};
    }
    friend bool operator==(const MapCoordinate&, const MapCoordinate&) = default;
};

// A point of the Web-Mercator plane; the world is kMapWorldSize points wide, x grows east and
// y grows south.
struct MapPoint {
    double x = 0;
    double y = 0;
};

// A position of the device.
struct MapLocation {
    MapCoordinate coordinate;
    double horizontalAccuracy = -1;   // metres; negative when unknown
    double altitude = 0;
    double speed = -1;                // metres per second; negative when unknown
    double course = -1;               // degrees from north; negative when unknown
    QDateTime timestamp;              // when the fix came, on the app's clock (PlatformClock)
    // Metres on the WGS-84 ellipsoid; NaN when either coordinate is invalid.
    double distanceFromLocation(const MapLocation& other) const;
};

struct MapError {
    enum Code {
        None = 0,
        LocationUnknown = 1,     // no fix came in time
        LocationDenied = 2,      // the user refused location
        InvalidParameter = 3,    // a coordinate out of range, an empty table id, ...
        Network = 4,             // no answer, or no answer in time
        BadReply = 5,            // an answer that is not what the service promises
        ServiceError = 6,        // the service answered an error (a wrong key, a far-away route)
        Cancelled = 7,
    };
    int code = None;
    QString message;
    bool isError() const { return code != None; }
};

// One place of the cloud place table.
struct MapCloudPOI {
    QString uid;
    QString name;
    QString city;
    QString address;
    MapCoordinate location;
    double distance = -1;    // metres from the search centre, as the service gives it
};

// A reverse-geocoded point.
struct MapReGeocode {
    QString formattedAddress;
    QString province;
    QString city;
    QString district;
    QString building;         // the nearest named place
    QList<MapCloudPOI> pois;  // extended results: named places near the point, nearest first
};

// One step of a route: the turn made where it starts, then `distance` metres along `road`.
struct MapRouteStep {
    enum Turn { Start = 0, Straight = 1, Left = 2, Right = 3, SlightLeft = 4, SlightRight = 5, Back = 6 };
    int turn = Straight;
    double distance = 0;
    QString road;
    int lineIndex = 0;        // index into MapRoute::line where the step starts
};

struct MapRoute {
    QList<MapCoordinate> line;
    double length = 0;        // metres
    int time = 0;             // seconds
    QList<MapRouteStep> steps;
    bool isEmpty() const { return line.size() < 2; }
};

Q_DECLARE_METATYPE(MapCoordinate)
Q_DECLARE_METATYPE(MapLocation)
Q_DECLARE_METATYPE(MapError)
