#pragma once
// The maps kit's services and their one shared key. The map view, location, place search and
// routes are built on these; start-up gives every service the key and says where the maps
// service is.
//
//   MapServices::setServiceUrl("http://127.0.0.1:8866/maps/");
//   MapServices::sharedServices(MapServices::Search).setApiKey(key);
#include <QList>
#include <QMutex>
#include <QString>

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

    // Where the maps service answers (ends in "/"); http or https only, others are refused.
    static bool setServiceUrl(const QString& url);
    static QString serviceUrl();

private:
    explicit MapServices(Service service) : m_service(service) {}
    Service m_service;
    mutable QMutex m_mutex;
    QString m_apiKey;
};
