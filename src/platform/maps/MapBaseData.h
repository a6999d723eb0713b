#pragma once
// The drawing data of the map, from the maps service: the campus paths (footpaths and roads
// open to cars) and the named places. Fetched once per process and kept; a failed fetch is
// tried again by the next map view that asks.
#include "platform/maps/MapTypes.h"

#include <QObject>

class MapBaseData : public QObject {
    Q_OBJECT
public:
    struct Path {
        QString name;
        bool road = false;   // open to cars; otherwise a footpath
        QList<MapCoordinate> points;
    };
    struct Place {
        QString name;
        MapCoordinate location;
    };

    static MapBaseData& shared();
    bool isLoaded() const { return m_loaded; }
    void ensureLoaded();
    QList<Path> paths() const { return m_paths; }
    QList<Place> places() const { return m_places; }
    // Forgets what was fetched (tests that change the service).
    void reset();

signals:
    void loaded();

private:
    MapBaseData() = default;
    bool m_loaded = false;
    bool m_loading = false;
    QList<Path> m_paths;
    QList<Place> m_places;
};
