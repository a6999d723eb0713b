/*
 * Declares the stored fields of a chat location and builds one from a bare coordinate or from a
 * place of the cloud table.
 */
#include "chat/IMLocation.h"

SA_MODEL_DEFINE(IMLocation,
    SA_FIELD(latitude),
    SA_FIELD(longitude),
    SA_FIELD(address))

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
    // The two-argument arg fills both markers in one pass, so a "%2" inside the address stays
    // text.
    return withCoordinate(place.location, QStringLiteral("%1-%2").arg(place.address, place.name));
}
