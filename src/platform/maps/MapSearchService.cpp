/*
 * Sends place and reverse-geocode searches and brings their answers back to the delegate. A search
 * gets an id, waits in m_pending under it and leaves through send(), either for MapServiceClient
 * or for an installed MapSearchDouble. Replies, time-outs and refusals end in a deliver function,
 * which first takes the pending entry out: the first answer finds it, later ones find nothing. A
 * new way of answering must go through takePending() too, or a request could be answered twice.
 */
#include "MapSearchService.h"

#include "platform/maps/MapServiceClient.h"

#include <QJsonArray>
#include <QTimer>
#include <atomic>

namespace {
// Shared by the services so that ids do not repeat between them. It starts at 1, which leaves 0,
// the id a request is made with, for one not yet sent.
std::atomic<qint64> g_nextRequestId{1};
// Not owned: a double puts itself here when made and takes itself out when destroyed. Null sends
// searches to the network.
MapSearchDouble* g_double = nullptr;
} // namespace

MapSearchService::MapSearchService(MapServices::Service keyOf, QObject* parent) : QObject(parent), m_keyOf(keyOf)
{
    // The maps' time-out as set (the app's 10 seconds unless the test programs set their own).
    m_timeoutMs = MapServiceClient::requestTimeoutMs();
}

// Searches still pending end without an answer: the timers and MapServiceClient::post() have this
// object as their context and drop their callbacks once it is gone.
MapSearchService::~MapSearchService() = default;

qint64 MapSearchService::cloudPOIAroundSearch(CloudPOIAroundSearchRequest& request)
{
    request.requestId = g_nextRequestId++;
    // Written into the caller's request before send() copies it, so both agree: a radius of -50
    // becomes 0 in each.
    request.radius = std::max(0, request.radius);
    return send(request);
}

qint64 MapSearchService::reGeocodeSearch(ReGeocodeSearchRequest& request)
{
    request.requestId = g_nextRequestId++;
    return send(request);
}

qint64 MapSearchService::send(const AnyRequest& request)
{
    const qint64 id = std::visit([](const auto& r) { return r.requestId; }, request);
    // Stored before the checks below, since deliverFailure() reports a request only if it finds it
    // here.
    m_pending.insert(id, request);
    // Refused at once (yet after this call returns, like every answer): nothing is sent.
    QString invalid;
    if (const auto* c = std::get_if<CloudPOIAroundSearchRequest>(&request)) {
        if (!c->center.isValid()) invalid = QStringLiteral("无效的中心点坐标");
        else if (c->tableId.trimmed().isEmpty()) invalid = QStringLiteral("缺少数据表ID");
    } else if (const auto* g = std::get_if<ReGeocodeSearchRequest>(&request)) {
        if (!g->location.isValid()) invalid = QStringLiteral("无效的坐标");
    }
    if (!invalid.isEmpty()) {
        QTimer::singleShot(0, this, [this, id, invalid] { deliverFailure(id, {MapError::InvalidParameter, invalid}); });
        return id;
    }
    // Runs for a double's requests as well, and is not stopped by an answer: it then finds no
    // pending entry and does nothing. With 0 or less there is no such timer, though a network
    // request keeps the transfer time-out set in MapServiceClient::post().
    if (m_timeoutMs > 0) {
        QTimer::singleShot(m_timeoutMs, this, [this, id] { deliverFailure(id, {MapError::Network, QStringLiteral("请求超时")}); });
    }
    if (g_double) {
        g_double->record(this, request);
    } else {
        sendToNetwork(request);
    }
    return id;
}

void MapSearchService::sendToNetwork(const AnyRequest& request)
{
    const QPointer<MapSearchService> self(this);
    if (const auto* c = std::get_if<CloudPOIAroundSearchRequest>(&request)) {
        const qint64 id = c->requestId;
        const QJsonObject body{{QStringLiteral("tableId"), c->tableId},
                               {QStringLiteral("center"), MapServiceClient::coordinateJson(c->center)},
                               {QStringLiteral("radius"), c->radius},
                               {QStringLiteral("keywords"), c->keywords},
                               {QStringLiteral("limit"), c->offset},
                               {QStringLiteral("page"), c->page}};
        MapServiceClient::post(m_keyOf, QStringLiteral("place/around"), body, this,
                               [this, id](const QJsonObject& reply, const MapError& error) {
                                   CloudPOISearchResponse response;
                                   if (error.isError()) deliverFailure(id, error);
                                   else if (!parseCloudReply(reply, response))
                                       deliverFailure(id, {MapError::BadReply, QStringLiteral("返回数据格式错误")});
                                   else deliverCloud(id, response);
                               });
    } else if (const auto* g = std::get_if<ReGeocodeSearchRequest>(&request)) {
        const qint64 id = g->requestId;
        const QJsonObject body{{QStringLiteral("location"), MapServiceClient::coordinateJson(g->location)},
                               {QStringLiteral("radius"), g->radius},
                               {QStringLiteral("extensions"), g->requireExtension ? QStringLiteral("all") : QStringLiteral("base")}};
        MapServiceClient::post(m_keyOf, QStringLiteral("geocode/regeo"), body, this,
                               [this, id](const QJsonObject& reply, const MapError& error) {
                                   MapReGeocode response;
                                   if (error.isError()) deliverFailure(id, error);
                                   else if (!parseReGeocodeReply(reply, response))
                                       deliverFailure(id, {MapError::BadReply, QStringLiteral("返回数据格式错误")});
                                   else deliverReGeocode(id, response);
                               });
    }
}

// Hands back a copy, made before erase() invalidates the iterator. An unknown or already answered
// id gives nullopt, which the deliver functions take as nothing to do.
std::optional<MapSearchService::AnyRequest> MapSearchService::takePending(qint64 requestId)
{
    const auto it = m_pending.find(requestId);
    if (it == m_pending.end()) {
        return std::nullopt;
    }
    AnyRequest r = *it;
    m_pending.erase(it);
    return r;
}

void MapSearchService::deliverCloud(qint64 requestId, const CloudPOISearchResponse& response)
{
    const auto r = takePending(requestId);
    if (!r) return;
    const auto* c = std::get_if<CloudPOIAroundSearchRequest>(&*r);
    MapSearchDelegate* delegate = m_delegate.get();
    // The id belongs to the other kind of search. Its entry is already taken out, so unless it is
    // failed here it would stay unanswered. The variant has two kinds, so std::get of the other
    // one cannot throw.
    if (!c) {
        if (delegate) delegate->searchRequestDidFail(std::get<ReGeocodeSearchRequest>(*r), {MapError::BadReply, QStringLiteral("返回数据格式错误")});
        return;
    }
    if (delegate) delegate->onCloudSearchDone(*c, response);
}

void MapSearchService::deliverReGeocode(qint64 requestId, const MapReGeocode& response)
{
    const auto r = takePending(requestId);
    if (!r) return;
    const auto* g = std::get_if<ReGeocodeSearchRequest>(&*r);
    MapSearchDelegate* delegate = m_delegate.get();
    if (!g) {
        if (delegate) delegate->searchRequestDidFail(std::get<CloudPOIAroundSearchRequest>(*r), {MapError::BadReply, QStringLiteral("返回数据格式错误")});
        return;
    }
    if (delegate) delegate->onReGeocodeSearchDone(*g, response);
}

void MapSearchService::deliverFailure(qint64 requestId, const MapError& error)
{
    // Taken out before the delegate is looked at, so the entry is cleared even when there is
    // nobody to tell.
    const auto r = takePending(requestId);
    MapSearchDelegate* delegate = m_delegate.get();
    if (!r || !delegate) return;
    std::visit([&](const auto& request) { delegate->searchRequestDidFail(request, error); }, *r);
}

bool MapSearchService::parseCloudReply(const QJsonObject& reply, CloudPOISearchResponse& out)
{
    const QJsonValue pois = reply.value(QStringLiteral("pois"));
    // An empty array passes, as a search that found nothing; a missing one is a bad reply.
    if (!pois.isArray()) return false;
    out.pois.clear();
    for (const QJsonValue& v : pois.toArray()) {
        MapCloudPOI poi;
        if (!MapServiceClient::poiFrom(v, poi)) return false;   // a place without a place fails the reply
        out.pois.append(poi);
    }
    // A missing or non-numeric count falls back to the places read: 3 places without a count give
    // 3, while a count of 40 beside 3 places stays 40.
    out.count = reply.value(QStringLiteral("count")).toInt(int(out.pois.size()));
    return true;
}

bool MapSearchService::parseReGeocodeReply(const QJsonObject& reply, MapReGeocode& out)
{
    const QJsonValue v = reply.value(QStringLiteral("regeocode"));
    if (!v.isObject()) return false;
    const QJsonObject o = v.toObject();
    // The address is the one field a reply must have; the other texts are left empty when absent.
    if (!o.value(QStringLiteral("formattedAddress")).isString()) return false;
    out.formattedAddress = o.value(QStringLiteral("formattedAddress")).toString();
    out.province = o.value(QStringLiteral("province")).toString();
    out.city = o.value(QStringLiteral("city")).toString();
    out.district = o.value(QStringLiteral("district")).toString();
    out.building = o.value(QStringLiteral("building")).toString();
    out.pois.clear();
    for (const QJsonValue& p : o.value(QStringLiteral("pois")).toArray()) {
        MapCloudPOI poi;
        // Unlike in parseCloudReply(), a place that cannot be read is skipped: two good ones and
        // one without a location give two.
        if (MapServiceClient::poiFrom(p, poi)) out.pois.append(poi);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------

MapSearchDouble::MapSearchDouble() { g_double = this; }
MapSearchDouble::~MapSearchDouble()
{
    // A double made later may have taken the slot, and destroying the earlier one must not remove
    // it.
    if (g_double == this) g_double = nullptr;
}
MapSearchDouble* MapSearchDouble::installed() { return g_double; }

// Called from inside send(), so the entry exists, with its id set, before the search call returns.
// Requests refused by the checks in send() do not get here.
void MapSearchDouble::record(MapSearchService* service, const MapSearchService::AnyRequest& request)
{
    m_entries.append({service, request, false});
}

void MapSearchDouble::answerCloud(int index, const QList<MapCloudPOI>& pois)
{
    // The index must be that of a recorded request. The entry is marked before delivery because
    // the delegate may search again at once, and the append in record() can move the entries and
    // leave this reference dangling.
    Entry& e = m_entries[index];
    e.answered = true;
    if (e.service) e.service->deliverCloud(std::visit([](const auto& r) { return r.requestId; }, e.request), {int(pois.size()), pois});
}

void MapSearchDouble::answerReGeocode(int index, const MapReGeocode& regeocode)
{
    Entry& e = m_entries[index];
    e.answered = true;
    if (e.service) e.service->deliverReGeocode(std::visit([](const auto& r) { return r.requestId; }, e.request), regeocode);
}

void MapSearchDouble::fail(int index, const MapError& error)
{
    // The service is held weakly, so failing a request whose service has been destroyed just marks
    // the entry.
    Entry& e = m_entries[index];
    e.answered = true;
    if (e.service) e.service->deliverFailure(std::visit([](const auto& r) { return r.requestId; }, e.request), error);
}

#include "moc_MapSearchService.cpp"
