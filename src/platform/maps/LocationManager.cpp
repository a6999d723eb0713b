/*
 * Answers a request for the position with a fix and, if asked, its address. A request waits on a
 * timer, the source's signals and perhaps a recent fix; the first usable fix goes to located(),
 * which finishes at once or starts the reverse geocoding, and finish() deletes the request and
 * calls its completion. The callbacks hold raw Request pointers, so release() has to cut them
 * before a delete, and queued calls look the pointer up in m_requests first.
 */
#include "LocationManager.h"

#include "platform/maps/MapSearchService.h"
#include "platform/maps/PositionSource.h"

#include <QPointer>
#include <QTimer>

struct LocationManager::Request {
    Completion completion;
    bool withReGeocode = false;
    bool done = false;
    // Set once a position is chosen; while the address is awaited the request is located but not
    // done.
    bool located = false;
    std::optional<MapLocation> best;
    QTimer* timer = nullptr;
    QList<QMetaObject::Connection> connections;
    MapSearchService* search = nullptr;
    MapSearchCallbacks* callbacks = nullptr;

    // Ends the parts still running; the search and its callbacks go after the current event
    // (a callback may be what ends the request).
    void release()
    {
        for (const auto& c : std::as_const(connections)) QObject::disconnect(c);
        connections.clear();
        if (timer) {
            timer->stop();
            timer->deleteLater();
            timer = nullptr;
        }
        if (search) {
            search->setDelegate(nullptr);
            search->deleteLater();
            search = nullptr;
        }
        if (callbacks) {
            // No context object is given, so the callbacks are deleted even if the manager goes
            // first.
            QTimer::singleShot(0, [cb = callbacks] { delete cb; });
            callbacks = nullptr;
        }
    }
};

LocationManager::LocationManager(QObject* parent) : QObject(parent) {}

LocationManager::~LocationManager() { stopUpdatingLocation(); }

bool LocationManager::requestLocationWithReGeocode(bool withReGeocode, Completion completion)
{
    if (!completion) {
        return false;
    }
    auto* r = new Request;
    r->completion = std::move(completion);
    r->withReGeocode = withReGeocode;
    m_requests.append(r);

    PositionSource& source = PositionSource::shared();
    if (source.isDenied()) {
        // Queued, so the caller has its return value before the completion runs.
        QTimer::singleShot(0, this, [this, r] {
            finish(r, std::nullopt, std::nullopt, MapError{MapError::LocationDenied, QStringLiteral("定位权限被拒绝")});
        });
        return true;
    }
    r->timer = new QTimer(this);
    r->timer->setSingleShot(true);
    connect(r->timer, &QTimer::timeout, this, [this, r] {
        // Only fixes worse than the desired accuracy came: the best of them serves.
        if (r->best) {
            located(r, *r->best);
        } else {
            finish(r, std::nullopt, std::nullopt, MapError{MapError::LocationUnknown, QStringLiteral("定位超时")});
        }
    });
    // Seconds to milliseconds: 3 gives 3000, and a negative setting counts as 0.
    r->timer->start(std::max(0, m_locationTimeout) * 1000);
    r->connections << connect(&source, &PositionSource::positionUpdated, this, [this, r](const MapLocation& l) {
        if (r->located || r->done) return;
        // A negative accuracy is accepted at once. With 100 desired, a fix of 65 is taken; 500 is
        // kept as best, 200 then replaces it, and 300 is ignored.
        const bool goodEnough = l.horizontalAccuracy < 0 || l.horizontalAccuracy <= m_desiredAccuracy;
        if (goodEnough) {
            located(r, l);
        } else if (!r->best || l.horizontalAccuracy < r->best->horizontalAccuracy) {
            r->best = l;
        }
    });
    r->connections << connect(&source, &PositionSource::positionFailed, this, [this, r](const MapError& e) {
        if (r->located || r->done) return;
        if (e.code == MapError::LocationDenied) {
            finish(r, std::nullopt, std::nullopt, e);
        }
        // "No fix yet" from the source: the time-out decides.
    });
    // A fix of the last moment answers at once.
    if (const auto last = source.recentLocation(2000);
        last && (last->horizontalAccuracy < 0 || last->horizontalAccuracy <= m_desiredAccuracy)) {
        const MapLocation l = *last;
        QTimer::singleShot(0, this, [this, r, l] {
            // The request may have been finished or stopped, and so deleted, before this runs: the
            // list is searched before r is read.
            if (m_requests.contains(r) && !r->located && !r->done) located(r, l);
        });
    }
    // Started after the signals are connected, so that a fix reported right away is not missed.
    source.startUpdating();
    return true;
}

void LocationManager::located(Request* r, const MapLocation& l)
{
    r->located = true;
    // Stops the location timer, so that it cannot end the request during the address search. It
    // leaves best alone, which l may refer to.
    r->release();
    if (!r->withReGeocode) {
        finish(r, l, std::nullopt, std::nullopt);
        return;
    }
    // The address is a bonus: a failed or late reverse geocoding leaves the location alone.
    r->search = new MapSearchService(MapServices::Location, this);
    r->search->setTimeoutMs(std::max(1, m_reGeocodeTimeout * 1000));
    r->callbacks = new MapSearchCallbacks;
    // The location is captured by value, because l does not outlive this call.
    r->callbacks->reGeocodeDone = [this, r, l](const ReGeocodeSearchRequest&, const MapReGeocode& g) { finish(r, l, g, std::nullopt); };
    r->callbacks->failed = [this, r, l](const MapSearchRequest&, const MapError&) { finish(r, l, std::nullopt, std::nullopt); };
    r->search->setDelegate(r->callbacks);
    ReGeocodeSearchRequest request;
    request.location = l.coordinate;
    request.requireExtension = true;
    r->search->reGeocodeSearch(request);
}

void LocationManager::finish(Request* r, std::optional<MapLocation> l, std::optional<MapReGeocode> g, std::optional<MapError> e)
{
    // The lookup comes first: it compares the pointer without reading a request that may be
    // deleted.
    if (!m_requests.contains(r) || r->done) return;
    r->done = true;
    r->release();
    m_requests.removeOne(r);
    // The completion is moved out and the request removed before the call, so a completion that
    // starts or stops requests does not meet this one.
    const Completion completion = std::move(r->completion);
    delete r;
    completion(l, g, e);
}

void LocationManager::stopUpdatingLocation()
{
    const QList<Request*> running = m_requests;
    // Cleared before the deletes, so a queued call that still holds one of these pointers does not
    // find it in the list.
    m_requests.clear();
    for (Request* r : running) {
        r->done = true;
        r->release();
        delete r;
    }
}

#include "moc_LocationManager.cpp"
