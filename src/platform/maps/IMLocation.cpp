#include "platform/maps/IMLocation.h"

#include <QStringList>

IMLocation IMLocation::withCoordinate(const MapCoordinate& coordinate, const QString& address)
{
    IMLocation location;
    location.latitude = coordinate.latitude;
    location.longitude = coordinate.longitude;
    location.address = address;
    return location;
}

IMLocation IMLocation::withCloudPOI(const MapCloudPOI& place)
{
    // Address and name joined by "-"; a place that lacks one shows the other alone, not a
    // dangling "-".
    QStringList parts;
    for (const QString& part : {place.address, place.name})
        if (!part.trimmed().isEmpty()) parts << part;
    return withCoordinate(place.location, parts.join(QLatin1Char('-')));
}
