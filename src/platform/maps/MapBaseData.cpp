/*
 * Fetches the paths and places of the map and keeps them for all map views of the process.
 * ensureLoaded starts the request, and a good reply fills both lists and emits loaded(). A failed
 * one emits nothing and leaves the next ensureLoaded call free to ask again. No signal comes for
 * data already there, so a user has to look at isLoaded() as well.
 */
#include "MapBaseData.h"

#include "platform/maps/MapServiceClient.h"

MapBaseData& MapBaseData::shared()
{
    static MapBaseData* data = new MapBaseData();   // lives until the process ends
    return *data;
}

void MapBaseData::reset()
{
    m_loaded = false;
    m_paths.clear();
    m_places.clear();
}

void MapBaseData::ensureLoaded()
{
    if (m_loaded || m_loading) {
        return;
    }
    // Set before the request goes out, so calls made while it runs do not send another.
    m_loading = true;
    MapServiceClient::post(MapServices::Map, QStringLiteral("base"), {}, this, [this](const QJsonObject& reply, const MapError& error) {
        m_loading = false;
        if (error.isError()) {
            qWarning("maps: base data not loaded (%s)", qPrintable(error.message));
            return;
        }
        QList<Path> paths;
        for (const QJsonValue& v : reply.value(QStringLiteral("paths")).toArray()) {
            const QJsonObject o = v.toObject();
            Path path;
            path.name = o.value(QStringLiteral("name")).toString();
            path.road = o.value(QStringLiteral("kind")).toString() == QLatin1String("road");
            for (const QJsonValue& p : o.value(QStringLiteral("points")).toArray()) {
                const MapCoordinate c = MapServiceClient::coordinateFrom(p);
                if (c.isValid()) path.points.append(c);   // a bad point is not drawn
            }
            // A line needs two points: a path left with one valid point is dropped whole.
            if (path.points.size() >= 2) paths.append(path);
        }
        QList<Place> places;
        for (const QJsonValue& v : reply.value(QStringLiteral("places")).toArray()) {
            const QJsonObject o = v.toObject();
            const Place place{o.value(QStringLiteral("name")).toString(), MapServiceClient::coordinateFrom(o.value(QStringLiteral("location")))};
            if (place.location.isValid() && !place.name.isEmpty()) places.append(place);
        }
        m_paths = paths;
        m_places = places;
        // Set before the signal, so slots already find isLoaded() true and both lists filled.
        m_loaded = true;
        emit loaded();
    });
}

#include "moc_MapBaseData.cpp"
