/*
 * Posts a JSON body to the maps service and turns whatever comes back into one completion call,
 * with either the reply object or an error. post() sorts an answer in stages: no body at all, a
 * body that is not a JSON object, a status other than 1, and then success. The helpers below it
 * read coordinates and places out of replies, and refuse values that would otherwise pass for real
 * positions.
 */
#include "MapServiceClient.h"
#include "platform/net/NetworkManagers.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>

#include <atomic>

namespace {
// Read again for each post(), so a change holds for later requests and leaves those under way
// alone.
std::atomic<int> g_timeoutMs{MapServiceClient::kTimeoutMs};

QNetworkAccessManager& manager()
{
    // The kit's own manager, made on first use on the GUI thread; it ends with the application
    // (NetworkManagers), and a later application gets a new one.
    static QPointer<QNetworkAccessManager> nam;
    // The QPointer turns null when the manager is destroyed, which is what brings about a new one
    // here.
    if (!nam) nam = NetworkManagers::make();
    return *nam;
}
} // namespace

int MapServiceClient::requestTimeoutMs() { return g_timeoutMs.load(); }

// Zero or a negative value restores the default instead of switching the time-out off.
void MapServiceClient::setRequestTimeoutMs(int ms) { g_timeoutMs.store(ms > 0 ? ms : kTimeoutMs); }

void MapServiceClient::post(MapServices::Service service, const QString& path, const QJsonObject& body, QObject* context,
                            Completion completion)
{
    QPointer<QObject> guard(context);
    // The guard is null both for a context that was destroyed and for one never given. This flag
    // tells them apart; without it a call with no context would get no answer.
    const bool hasContext = context != nullptr;
    const QString serviceUrl = MapServices::serviceUrl();
    if (serviceUrl.isEmpty()) {
        // Said as any answer is: later, on the GUI thread, never from inside the call.
        QTimer::singleShot(0, QCoreApplication::instance(), [guard, hasContext, completion] {
            if (hasContext && !guard) return;
            completion({}, {MapError::InvalidParameter, QStringLiteral("地图服务地址未设置")});
        });
        return;
    }
    QJsonObject sent = body;
    // Goes into a copy, and replaces any "key" the caller's body already had.
    sent.insert(QStringLiteral("key"), MapServices::sharedServices(service).apiKey());
    QNetworkRequest request(QUrl(serviceUrl + path));
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    // Counts time without any bytes moving, so a slow but steady transfer can outlast it.
    // MapSearchService's own timer limits the whole wait.
    request.setTransferTimeout(requestTimeoutMs());
    QNetworkReply* reply = manager().post(request, QJsonDocument(sent).toJson(QJsonDocument::Compact));
    QObject::connect(reply, &QNetworkReply::finished, reply, [reply, guard, hasContext, completion] {
        // Asked for first so that each return below is covered. The reply is deleted only once
        // control is back in the event loop, so it can still be read here.
        reply->deleteLater();
        if (hasContext && !guard) {
            return;
        }
        const QByteArray data = reply->readAll();
        // A failed request that still has a body goes on to the parsing: an HTTP 403 with status 0
        // and an info text is reported as ServiceError with that text, not as a network error.
        if (reply->error() != QNetworkReply::NoError && data.isEmpty()) {
            // Qt ends a request that exceeds its transfer time-out with OperationCanceledError.
            const bool timedOut = reply->error() == QNetworkReply::OperationCanceledError
                || reply->error() == QNetworkReply::TimeoutError;
            completion({}, {MapError::Network, timedOut ? QStringLiteral("请求超时") : QStringLiteral("网络异常，请稍后重试")});
            return;
        }
        QJsonParseError parseError;
        const QJsonDocument doc = QJsonDocument::fromJson(data, &parseError);
        if (parseError.error != QJsonParseError::NoError || !doc.isObject()) {
            completion({}, {MapError::BadReply, QStringLiteral("返回数据格式错误")});
            return;
        }
        const QJsonObject object = doc.object();
        // A missing status, or one sent as the string "1", reads as -1 and counts as an error.
        if (object.value(QStringLiteral("status")).toInt(-1) != 1) {
            const QString info = object.value(QStringLiteral("info")).toString();
            completion({}, {MapError::ServiceError, info.isEmpty() ? QStringLiteral("返回数据格式错误") : info});
            return;
        }
        completion(object, {});
    });
}

QJsonObject MapServiceClient::coordinateJson(const MapCoordinate& c)
{
    return {{QStringLiteral("latitude"), c.latitude}, {QStringLiteral("longitude"), c.longitude}};
}

MapCoordinate MapServiceClient::coordinateFrom(const QJsonValue& v)
{
    const QJsonObject o = v.toObject();
    const QJsonValue lat = o.value(QStringLiteral("latitude")), lon = o.value(QStringLiteral("longitude"));
    if (!lat.isDouble() || !lon.isDouble()) {
        return MapCoordinate::invalid();
    }
    const MapCoordinate c{lat.toDouble(), lon.toDouble()};
    return c.isValid() ? c : MapCoordinate::invalid();
}

bool MapServiceClient::poiFrom(const QJsonValue& v, MapCloudPOI& poi)
{
    if (!v.isObject()) {
        return false;
    }
    const QJsonObject o = v.toObject();
    poi.location = coordinateFrom(o.value(QStringLiteral("location")));
    // On false the place may already have its location overwritten, so callers drop it.
    if (!poi.location.isValid()) {
        return false;
    }
    // Going through a variant accepts a numeric uid as well: 1234 becomes "1234", where toString()
    // on the JSON value would give an empty text.
    poi.uid = o.value(QStringLiteral("uid")).toVariant().toString();
    poi.name = o.value(QStringLiteral("name")).toString();
    poi.city = o.value(QStringLiteral("city")).toString();
    poi.address = o.value(QStringLiteral("address")).toString();
    // A distance that is missing stays -1, apart from a real 0.
    poi.distance = o.value(QStringLiteral("distance")).toDouble(-1);
    return true;
}
