#pragma once
// The maps service of the development server, under "maps/", plain JSON, every request
// checked against the API key (a wrong key answers an error):
//   maps/place/around   the cloud place table around a point: {key, tableId, center{latitude,
//                       longitude}, radius, keywords, limit, page} -> {status, count, pois[]},
//                       the places within the radius, nearest first
//   maps/geocode/regeo  {key, location} -> {status, regeocode{formattedAddress, province, city,
//                       district, building, pois[]}}
//   maps/base           {key} -> {status, paths[{name, kind "road"|"foot", points[]}], places[]}
//   maps/route/walking, maps/route/driving
//                       {key, origin, destination[, strategy]} -> {status, route{line[],
//                       length, time, steps[{turn, distance, road, lineIndex}]}}; ends far
//                       from the campus fail
// Failures answer {status: 0, info}. The places are the school places of
// "resAddressService/getAddressList" and "maps/cloudPlaces.json" of the fixture folder; the
// paths are "maps/campusPaths.json".
#include <QString>

class DevServer;
class PositionFeed;

namespace MapsRoutes {
QString defaultApiKey();      // the client's default maps key
QString defaultTableId();     // the client's default cloud table id
// Registers the routes; reads the data from the server's fixture folder (set it first).
// Returns false when the data cannot be read.
bool install(DevServer& server, const QString& apiKey = defaultApiKey(), const QString& tableId = defaultTableId());
// "maps/dev/position": {latitude, longitude} puts the feed's position there; {walk: [{latitude,
// longitude}, ...], speed} walks the points at that speed (metres per second, default 1.4). An
// operator route: it takes the server's key (DevServer::setOperatorHandler).
void installPositionControl(DevServer& server, PositionFeed* feed);
} // namespace MapsRoutes
