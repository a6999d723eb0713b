/*
 * Holds the key of each maps service, the order in which keys were set, and the function that
 * tells the service's address. Each key has its own mutex, while the order and the address
 * function share one.
 */
#include "MapServices.h"

#include <QUrl>

#include <array>

namespace {
QMutex& orderMutex()
{
    static QMutex m;
    return m;
}
std::function<QString()>& serviceUrlSource()
{
    static std::function<QString()> source;
    return source;
}
QList<MapServices::Service>& order()
{
    static QList<MapServices::Service> list;
    return list;
}
} // namespace

MapServices& MapServices::sharedServices(Service service)
{
    // Made once, alive until the process ends.
    static const std::array<MapServices*, 4> services{new MapServices(Search), new MapServices(Map),
                                                      new MapServices(Location), new MapServices(Navigation)};
    // Indexed by the enum's value, so the array above must keep the enum's order.
    return *services.at(size_t(service));
}

void MapServices::setApiKey(const QString& key)
{
    {
        QMutexLocker lock(&m_mutex);
        m_apiKey = key;
    }
    // Taken after the key's lock is released, so the two are not held together. Setting a key
    // twice lists its service twice.
    QMutexLocker lock(&orderMutex());
    order().append(m_service);
}

QString MapServices::apiKey() const
{
    QMutexLocker lock(&m_mutex);
    return m_apiKey;
}

QList<MapServices::Service> MapServices::configurationOrder()
{
    QMutexLocker lock(&orderMutex());
    return order();
}

void MapServices::resetConfigurationOrder()
{
    QMutexLocker lock(&orderMutex());
    order().clear();
}

void MapServices::setServiceUrlSource(std::function<QString()> source)
{
    QMutexLocker lock(&orderMutex());
    serviceUrlSource() = std::move(source);
}

QString MapServices::serviceUrl()
{
    std::function<QString()> source;
    {
        QMutexLocker lock(&orderMutex());
        // Copied so that it runs without the lock: a source that called setServiceUrlSource()
        // under it would deadlock.
        source = serviceUrlSource();
    }
    if (!source) return QString();
    const QString url = source();
    const QUrl parsed(url);
    // An address without a scheme has no host when parsed, so it gives "" as well.
    if (!parsed.isValid() || parsed.host().isEmpty()
        || (parsed.scheme() != QLatin1String("http") && parsed.scheme() != QLatin1String("https"))) {
        return QString();
    }
    return url.endsWith(QLatin1Char('/')) ? url : url + QLatin1Char('/');
}
