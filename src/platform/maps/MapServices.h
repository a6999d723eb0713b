#pragma once
// The maps kit's services and their one shared key. The map view, location, place search and
// routes are built on these; start-up gives every service the key and the reader of the
// installation's settings that says where the maps service is.
//
//   MapServices::setServiceUrlSource(&AppConfig::currentMapsServiceUrl);
//   MapServices::sharedServices(MapServices::Search).setApiKey(key);
#include <QList>
#include <QMutex>
#include <QString>
#include <functional>

class MapServices {
public:
    enum Service { Search, Map, Location, Navigation };

    static MapServices& sharedServices(Service service);
    MapServices(const MapServices&) = delete;
    MapServices& operator=(const MapServices&) = delete;

    Service service() const { return m_service; }
    void setApiKey(const QString& key);
    QString apiKey() const;

    // The services in the order their keys were set (start-up's order can be checked).
    static QList<Service> configurationOrder();
    static void resetConfigurationOrder();

    // Where the maps service answers: the kit keeps no address of its own but asks `source`
    // (the settings) at every request, so a changed setting holds at once. The address, ending
    // in "/", or "" when there is no source or it names no http(s) address (requests then fail).
    static void setServiceUrlSource(std::function<QString()> source);
    static QString serviceUrl();

private:
    explicit MapServices(Service service) : m_service(service) {}
    Service m_service;
    mutable QMutex m_mutex;
    QString m_apiKey;
};
