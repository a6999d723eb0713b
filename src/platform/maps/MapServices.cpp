#include "MapServices.h"

#include <QUrl>

#include <array>

namespace {
QMutex& orderMutex()
{
    static QMutex m;
    return m;
}
QString& serviceUrlValue()
{
    static QString url = QStringLiteral("http://127.0.0.1:8866/maps/");
    return url;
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
    return *services.at(size_t(service));
}

void MapServices::setApiKey(const QString& key)
{
    {
        QMutexLocker lock(&m_mutex);
        m_apiKey = key;
    }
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

bool MapServices::setServiceUrl(const QString& url)
{
    const QUrl parsed(url);
    if (!parsed.isValid() || (parsed.scheme() != QLatin1String("http") && parsed.scheme() != QLatin1String("https"))) {
        return false;
    }
    QMutexLocker lock(&orderMutex());
    serviceUrlValue() = url.endsWith(QLatin1Char('/')) ? url : url + QLatin1Char('/');
    return true;
}

QString MapServices::serviceUrl()
{
    QMutexLocker lock(&orderMutex());
    return serviceUrlValue();
}
