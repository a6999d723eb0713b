#pragma once
// The maps kit's search client: the cloud place search around a point, and the reverse-geocode
// search of a point. Each request is answered once, on the GUI thread, by a done call with the
// request and its reply or by a failure call with the request and an error. Requests carry the
// id the client gave them, so a screen can tell the reply of a search it has since replaced.
//
//   auto* search = new MapSearchService(MapServices::Search, this);
//   search->setDelegate(this);
//   CloudPOIAroundSearchRequest request;
//   request.tableId = AppConfig::instance().mapsCloudTableId();
//   request.center = here;  request.radius = 150;
//   search->cloudPOIAroundSearch(request);      // request.requestId is set
// Tests answer requests by hand with MapSearchDouble.
#include "platform/maps/MapServices.h"
#include "platform/maps/MapTypes.h"
#include "platform/ui/UIDefs.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <functional>
#include <variant>

struct MapSearchRequest {
    enum Kind { CloudAround, ReGeocode };
    Kind kind = CloudAround;
    qint64 requestId = 0;     // set when sent; unique in the process
};

struct CloudPOIAroundSearchRequest : MapSearchRequest {
    CloudPOIAroundSearchRequest() { kind = CloudAround; }
    QString tableId;
    MapCoordinate center;
    int radius = 0;           // whole metres; a negative radius counts as 0
    QString keywords;         // "" for every place
    int offset = 0;           // page size; 0 is the service's default: every place within the radius
    int page = 1;
};

struct ReGeocodeSearchRequest : MapSearchRequest {
    ReGeocodeSearchRequest() { kind = ReGeocode; }
    MapCoordinate location;
    bool requireExtension = false;   // also the named places near the point
    int radius = 1000;
};

struct CloudPOISearchResponse {
    int count = 0;
    QList<MapCloudPOI> pois;  // in the service's order (nearest first)
};

class MapSearchDelegate {
public:
    virtual ~MapSearchDelegate() = default;
    virtual void onCloudSearchDone(const CloudPOIAroundSearchRequest& request, const CloudPOISearchResponse& response) {}
    virtual void onReGeocodeSearchDone(const ReGeocodeSearchRequest& request, const MapReGeocode& response) {}
    virtual void searchRequestDidFail(const MapSearchRequest& request, const MapError& error) {}
};

// A delegate made of functions, for code that is not a screen.
class MapSearchCallbacks : public MapSearchDelegate {
public:
    std::function<void(const CloudPOIAroundSearchRequest&, const CloudPOISearchResponse&)> cloudDone;
    std::function<void(const ReGeocodeSearchRequest&, const MapReGeocode&)> reGeocodeDone;
    std::function<void(const MapSearchRequest&, const MapError&)> failed;
    void onCloudSearchDone(const CloudPOIAroundSearchRequest& q, const CloudPOISearchResponse& r) override { if (cloudDone) cloudDone(q, r); }
    void onReGeocodeSearchDone(const ReGeocodeSearchRequest& q, const MapReGeocode& r) override { if (reGeocodeDone) reGeocodeDone(q, r); }
    void searchRequestDidFail(const MapSearchRequest& q, const MapError& e) override { if (failed) failed(q, e); }
};

class MapSearchService : public QObject {
    Q_OBJECT
public:
    static constexpr int kDefaultTimeoutMs = 10000;
    using AnyRequest = std::variant<CloudPOIAroundSearchRequest, ReGeocodeSearchRequest>;

    explicit MapSearchService(MapServices::Service keyOf = MapServices::Search, QObject* parent = nullptr);
    ~MapSearchService() override;

    // Held weakly: a delegate that is a QObject (a screen) and is destroyed while a search is
    // in flight is not called.
    void setDelegate(MapSearchDelegate* delegate) { m_delegate.set(delegate); }
    MapSearchDelegate* delegate() const { return m_delegate.get(); }
    void setTimeoutMs(int ms) { m_timeoutMs = ms; }

    // Both return the request id (also written into the request).
    qint64 cloudPOIAroundSearch(CloudPOIAroundSearchRequest& request);
    qint64 reGeocodeSearch(ReGeocodeSearchRequest& request);
    // Requests sent and not yet answered.
    int pendingCount() const { return int(m_pending.size()); }

    // The answers (the network's or a test double's); a request answered before is ignored.
    void deliverCloud(qint64 requestId, const CloudPOISearchResponse& response);
    void deliverReGeocode(qint64 requestId, const MapReGeocode& response);
    void deliverFailure(qint64 requestId, const MapError& error);

    // Parsing of the service's replies (shared with tests of bad replies).
    static bool parseCloudReply(const QJsonObject& reply, CloudPOISearchResponse& out);
    static bool parseReGeocodeReply(const QJsonObject& reply, MapReGeocode& out);

private:
    qint64 send(const AnyRequest& request);
    void sendToNetwork(const AnyRequest& request);
    std::optional<AnyRequest> takePending(qint64 requestId);

    MapServices::Service m_keyOf;
    WeakInterface<MapSearchDelegate> m_delegate;
    int m_timeoutMs = kDefaultTimeoutMs;
    QHash<qint64, AnyRequest> m_pending;
};

// Test double: while one is alive, every MapSearchService hands its requests to it instead of
// the network; the test answers each by hand, in any order and after any delay.
//
//   MapSearchDouble search;
//   ... the screen searches ...
//   QTRY_COMPARE(search.requests().size(), 1);
//   search.answerCloud(0, {{poi1, poi2}});
class MapSearchDouble {
public:
    struct Entry {
        QPointer<MapSearchService> service;
        MapSearchService::AnyRequest request;
        bool answered = false;
        const CloudPOIAroundSearchRequest* cloud() const { return std::get_if<CloudPOIAroundSearchRequest>(&request); }
        const ReGeocodeSearchRequest* reGeocode() const { return std::get_if<ReGeocodeSearchRequest>(&request); }
    };
    MapSearchDouble();
    ~MapSearchDouble();
    MapSearchDouble(const MapSearchDouble&) = delete;
    MapSearchDouble& operator=(const MapSearchDouble&) = delete;

    static MapSearchDouble* installed();
    QList<Entry> requests() const { return m_entries; }
    void answerCloud(int index, const QList<MapCloudPOI>& pois);
    void answerReGeocode(int index, const MapReGeocode& regeocode);
    void fail(int index, const MapError& error);

private:
    friend class MapSearchService;
    void record(MapSearchService* service, const MapSearchService::AnyRequest& request);
    QList<Entry> m_entries;
};
