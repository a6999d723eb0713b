/*
 * Answers the campus map's requests: places around a point, the address of a point, the base map,
 * and walking and driving routes. install reads three JSON fixtures once into a MapsData, turning
 * the paths into a graph of corners and segments; the map handlers share it and only read it
 * afterwards. Each of them passes its request through badRequest first, then replies with status 1
 * and its result, or status 0 and an info text. installPositionControl stands apart: it needs no
 * map data and moves a PositionFeed on an operator's request.
 */
#include "MapsRoutes.h"

#include "DevServer.h"
#include "PositionFeed.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include "GeoMath.h"

#include <cmath>
#include <limits>
#include <memory>
#include <queue>

namespace {
using GeoMath::kPi;
// Ends farther than this from the campus centre are outside the service's area.
constexpr double kServiceRadius = 3000;
// Both the service radius in route and the on-campus test in regeo are measured from this point.
const double kCampusLat = 30.5070, kCampusLon = 114.4160;

struct Point {
    double lat = 0, lon = 0;
};

double metres(const Point& a, const Point& b)
{
    return GeoMath::metres(a.lat, a.lon, b.lat, b.lon);
}

// The compass direction in degrees in which one sets out from a to b: 0 is north, 90 east, -90
// west. Differences of two bearings can leave the range of -180 to 180, so route brings them back
// into it.
double bearing(const Point& a, const Point& b)
{
    const double p1 = a.lat * kPi / 180, p2 = b.lat * kPi / 180, dl = (b.lon - a.lon) * kPi / 180;
    return std::atan2(std::sin(dl) * std::cos(p2), std::cos(p1) * std::sin(p2) - std::sin(p1) * std::cos(p2) * std::cos(dl)) * 180 / kPi;
}

struct Place {
    QString uid, name, address;
    Point at;
};

// One direction of a path segment. install adds each segment as two edges, one from each end, so a
// search can travel it either way. `to` is a place in MapsData::nodes and `length` is in metres.
struct Edge {
    int to;
    double length;
    QString road;
    bool drivable;
};

// nodes, nodeOnRoad and edges run in parallel: the same index means the same corner in all three,
// so a node may only be added through nodeFor, which extends them together.
struct MapsData {
    QString apiKey, tableId;
    QList<Place> places;
    QJsonArray pathsJson;
    QList<Point> nodes;
    QList<bool> nodeOnRoad;
    QList<QList<Edge>> edges;

    // Returns the node at p, adding it if there is none. Points that agree to 1e-7 degrees (about
    // a centimetre) become one node, and this is the only thing that joins two paths: paths that
    // cross without a common point stay unconnected for routing. The scan over all nodes runs only
    // while install builds the graph.
    int nodeFor(const Point& p, bool road)
    {
        for (qsizetype i = 0; i < nodes.size(); ++i) {
            if (std::fabs(nodes[i].lat - p.lat) < 1e-7 && std::fabs(nodes[i].lon - p.lon) < 1e-7) {
                nodeOnRoad[i] = nodeOnRoad[i] || road;
                return int(i);
            }
        }
        nodes.append(p);
        nodeOnRoad.append(road);
        edges.append(QList<Edge>());
        return int(nodes.size() - 1);
    }
};

// A file that cannot be opened, broken JSON and JSON that is not an object all come back as an
// empty object, which install treats as missing data.
QJsonObject readJson(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

DevReply json(const QJsonObject& o)
{
    DevReply r = DevReply::raw(QJsonDocument(o).toJson(QJsonDocument::Compact));
    r.contentType = QByteArrayLiteral("application/json;charset=UTF-8");
    return r;
}

DevReply failure(const QString& info) { return json({{QStringLiteral("status"), 0}, {QStringLiteral("info"), info}}); }

// Coordinates must be JSON numbers: a missing one or one sent as text is refused, not read as 0,
// which would be a valid point far away. Values outside 90 degrees of latitude or 180 of longitude
// are refused too.
std::optional<Point> pointFrom(const QJsonValue& v)
{
    const QJsonObject o = v.toObject();
    const QJsonValue lat = o.value(QStringLiteral("latitude")), lon = o.value(QStringLiteral("longitude"));
    if (!lat.isDouble() || !lon.isDouble()) return std::nullopt;
    const Point p{lat.toDouble(), lon.toDouble()};
    if (!std::isfinite(p.lat) || !std::isfinite(p.lon) || std::fabs(p.lat) > 90 || std::fabs(p.lon) > 180) return std::nullopt;
    return p;
}

QJsonObject pointJson(const Point& p) { return {{QStringLiteral("latitude"), p.lat}, {QStringLiteral("longitude"), p.lon}}; }

QJsonObject poiJson(const Place& p, double distance)
{
    return {{QStringLiteral("uid"), p.uid},       {QStringLiteral("name"), p.name},
            {QStringLiteral("city"), QStringLiteral("武汉市")}, {QStringLiteral("address"), p.address},
            {QStringLiteral("location"), pointJson(p.at)}, {QStringLiteral("distance"), qRound(distance)}};
}

// Parses the body and checks the key; an error reply when either fails.
std::optional<DevReply> badRequest(const MapsData& d, const DevRequest& req, QJsonObject& body)
{
    const QJsonDocument doc = QJsonDocument::fromJson(req.rawBody);
    if (!doc.isObject()) return failure(QStringLiteral("INVALID_PARAMS"));
    body = doc.object();
    if (body.value(QStringLiteral("key")).toString() != d.apiKey) return failure(QStringLiteral("INVALID_USER_KEY"));
    return std::nullopt;
}

DevReply around(const MapsData& d, const DevRequest& req)
{
    QJsonObject body;
    if (auto bad = badRequest(d, req, body)) return *bad;
    if (body.value(QStringLiteral("tableId")).toString() != d.tableId) return failure(QStringLiteral("INVALID_TABLEID"));
    const auto centre = pointFrom(body.value(QStringLiteral("center")));
    if (!centre) return failure(QStringLiteral("INVALID_PARAMS"));
    // A missing or negative radius counts as 0, which leaves only places exactly at the centre.
    const double radius = std::max(0.0, body.value(QStringLiteral("radius")).toDouble());
    const QString keywords = body.value(QStringLiteral("keywords")).toString().trimmed();
    // A missing, zero or negative limit means no paging: all that was found is returned. Pages
    // count from 1, and a lower page number reads as 1.
    const int limit = std::max(0, body.value(QStringLiteral("limit")).toInt());
    const int page = std::max(1, body.value(QStringLiteral("page")).toInt(1));
    QList<QPair<double, const Place*>> found;
    for (const Place& p : d.places) {
        const double m = metres(*centre, p.at);
        if (m > radius) continue;
        if (!keywords.isEmpty() && !p.name.contains(keywords) && !p.address.contains(keywords)) continue;
        // The pointers lead into d.places, which does not change once the handlers are set.
        found.append({m, &p});
    }
    // The stable sort keeps equally distant places in the order they were loaded, so the pages of
    // one search fit together from request to request.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QJsonArray pois;
    // With 24 places found and a limit of 10, page 3 covers 20 to 23. Page 4 would start at 30
    // with `last` at 24, so the loop adds nothing and the reply has an empty list. `count` stays
    // 24 on each page, the total and not the page's size.
    const qsizetype first = limit > 0 ? qsizetype(page - 1) * limit : 0;
    const qsizetype last = limit > 0 ? std::min(found.size(), first + limit) : found.size();
    for (qsizetype i = first; i < last; ++i) pois.append(poiJson(*found[i].second, found[i].first));
    return json({{QStringLiteral("status"), 1}, {QStringLiteral("count"), int(found.size())}, {QStringLiteral("pois"), pois}});
}

DevReply regeo(const MapsData& d, const DevRequest& req)
{
    QJsonObject body;
    if (auto bad = badRequest(d, req, body)) return *bad;
    const auto at = pointFrom(body.value(QStringLiteral("location")));
    if (!at) return failure(QStringLiteral("INVALID_PARAMS"));
    // Named places within a kilometre, nearest first: the first may give the address its building,
    // and the first five are listed when the request asks for all extensions.
    QList<QPair<double, const Place*>> near;
    for (const Place& p : d.places) {
        if (p.name.isEmpty()) continue;
        const double m = metres(*at, p.at);
        if (m <= 1000) near.append({m, &p});
    }
    std::stable_sort(near.begin(), near.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Beyond 1500 m from the campus centre the address ends at the district, with no school or
    // building, even if a named place is near; such places can still appear in `pois`.
    const bool onCampus = metres(*at, {kCampusLat, kCampusLon}) <= 1500;
    const QString school = onCampus ? QStringLiteral("江城理工大学") : QString();
    const QString building = onCampus && !near.isEmpty() ? near.first().second->name : QString();
    QJsonArray pois;
    if (body.value(QStringLiteral("extensions")).toString() == QLatin1String("all")) {
        for (qsizetype i = 0; i < std::min<qsizetype>(near.size(), 5); ++i) pois.append(poiJson(*near[i].second, near[i].first));
    }
    const QJsonObject r{{QStringLiteral("formattedAddress"), QStringLiteral("湖北省武汉市洪山区") + school + building},
                        {QStringLiteral("province"), QStringLiteral("湖北省")},
                        {QStringLiteral("city"), QStringLiteral("武汉市")},
                        {QStringLiteral("district"), QStringLiteral("洪山区")},
                        {QStringLiteral("building"), building},
                        {QStringLiteral("pois"), pois}};
    return json({{QStringLiteral("status"), 1}, {QStringLiteral("regeocode"), r}});
}

DevReply base(const MapsData& d, const DevRequest& req)
{
    QJsonObject body;
    if (auto bad = badRequest(d, req, body)) return *bad;
    // Unnamed places are left out, as in regeo. The paths go out just as install prepared them, so
    // this request does no path work.
    QJsonArray places;
    for (const Place& p : d.places) {
        if (!p.name.isEmpty()) places.append(QJsonObject{{QStringLiteral("name"), p.name}, {QStringLiteral("location"), pointJson(p.at)}});
    }
    return json({{QStringLiteral("status"), 1}, {QStringLiteral("paths"), d.pathsJson}, {QStringLiteral("places"), places}});
}

// Finds a route in four stages: both ends are snapped to the nearest open segment, the shortest
// way between those points is searched, the way is laid out as a line of points, and the line is
// cut into steps. All distances are in metres.
DevReply route(const MapsData& d, const DevRequest& req, bool driving)
{
    QJsonObject body;
    if (auto bad = badRequest(d, req, body)) return *bad;
    const auto from = pointFrom(body.value(QStringLiteral("origin")));
    const auto to = pointFrom(body.value(QStringLiteral("destination")));
    if (!from || !to) return failure(QStringLiteral("INVALID_PARAMS"));
    const Point campus{kCampusLat, kCampusLon};
    if (metres(*from, campus) > kServiceRadius || metres(*to, campus) > kServiceRadius) return failure(QStringLiteral("OUT_OF_SERVICE"));
    // Where a point meets the paths open to the travel mode: the nearest point of the nearest
    // path segment, not the nearest corner, so that a route neither starts by walking off to a
    // corner nor runs past its end and back.
    struct OnPath {
        // -1 means that no segment is open to the travel mode, as when driving on a map without
        // roads; the request then ends in NO_ROUTE.
        int a = -1, b = -1;   // the segment's nodes
        Point at;
        double away = std::numeric_limits<double>::infinity();   // from the point to `at`
        QString road;
    };
    auto snap = [&](const Point& p) {
        OnPath best;
        // A degree of longitude is shorter than one of latitude by this factor, about 0.86 at the
        // campus. Without it the nearest point on a slanting segment would come out shifted.
        const double k = std::cos(p.lat * kPi / 180);   // a local plane around p
        for (qsizetype u = 0; u < d.nodes.size(); ++u) {
            for (const Edge& e : d.edges[u]) {
                if (driving && !e.drivable) continue;
                const Point& pa = d.nodes[u];
                const Point& pb = d.nodes[e.to];
                const double ax = (pa.lon - p.lon) * k, ay = pa.lat - p.lat;
                const double bx = (pb.lon - p.lon) * k, by = pb.lat - p.lat;
                const double len2 = (bx - ax) * (bx - ax) + (by - ay) * (by - ay);
                // The share of the way from pa to pb at which the segment comes nearest to p, with
                // p as the origin. For a = (-1, 1) and b = (3, 1) it is -(-1 * 4 + 0) / 16 = 0.25.
                // The clamp keeps the point between the ends, and a segment of no length uses its
                // first end.
                const double t = len2 > 0 ? std::clamp(-(ax * (bx - ax) + ay * (by - ay)) / len2, 0.0, 1.0) : 0.0;
                const Point at{pa.lat + (pb.lat - pa.lat) * t, pa.lon + (pb.lon - pa.lon) * t};
                const double m = metres(p, at);
                if (m < best.away) best = {int(u), e.to, at, m, e.road};
            }
        }
        return best;
    };
    const OnPath start = snap(*from), goal = snap(*to);
    if (start.a < 0 || goal.a < 0) return failure(QStringLiteral("NO_ROUTE"));
    // Dijkstra over the paths open to the travel mode, from the start's point on its segment.
    QList<double> dist(d.nodes.size(), std::numeric_limits<double>::infinity());
    QList<int> prev(d.nodes.size(), -1);
    QList<QString> prevRoad(d.nodes.size());
    using Item = std::pair<double, int>;
    // std::greater puts the shortest distance on top; the default order would serve the longest
    // first.
    std::priority_queue<Item, std::vector<Item>, std::greater<>> queue;
    // Both ends of the start's segment enter the search, each with its distance from the snapped
    // point, so the route may leave in either direction. Their `prev` is -1, which marks where the
    // way back through the nodes stops.
    for (const int n : {start.a, start.b}) {
        const double m = metres(start.at, d.nodes[n]);
        if (m < dist[n]) {
            dist[n] = m;
            prevRoad[n] = start.road;
            queue.push({m, n});
        }
    }
    while (!queue.empty()) {
        const auto [dd, u] = queue.top();
        queue.pop();
        // A node is queued again each time a shorter way to it is found. The older entries stay in
        // the queue and are skipped here when they surface.
        if (dd > dist[u]) continue;
        for (const Edge& e : d.edges[u]) {
            if (driving && !e.drivable) continue;
            if (dist[u] + e.length < dist[e.to]) {
                dist[e.to] = dist[u] + e.length;
                prev[e.to] = u;
                prevRoad[e.to] = e.road;
                queue.push({dist[e.to], e.to});
            }
        }
    }
    // Into the goal's segment from the nearer of its ends, or along one shared segment.
    int last = -1;
    // Stays infinite, with `last` at -1, when neither end of the goal's segment was reached.
    double onPaths = std::numeric_limits<double>::infinity();
    for (const int n : {goal.a, goal.b}) {
        const double m = dist[n] + metres(d.nodes[n], goal.at);
        if (m < onPaths) onPaths = m, last = n;
    }
    // The search only knows ways through corners. With the start 30 m and the goal 50 m along a
    // 100 m segment, it finds 30 + 50 = 80 m through the first corner, while the direct way is 20
    // m. The snaps may hold the segment's ends in opposite order, so both are compared. `last` =
    // -1 then means that no corner is passed.
    const bool sameSegment = (start.a == goal.a && start.b == goal.b) || (start.a == goal.b && start.b == goal.a);
    if (sameSegment && metres(start.at, goal.at) <= onPaths) onPaths = metres(start.at, goal.at), last = -1;
    if (!std::isfinite(onPaths)) return failure(QStringLiteral("NO_ROUTE"));
    // The line: a straight leg onto the paths, along them, a straight leg off them to the end;
    // straight across when that is no longer than the legs on and off the paths alone.
    QList<Point> line{*from};
    QList<QString> legRoad;   // road of the leg that ends at line[i + 1]
    // Appends a point together with the road of the leg that leads to it, which keeps legRoad one
    // shorter than line. A point within half a metre of the last is dropped, as so short a leg
    // would give a meaningless bearing and a needless step.
    const auto add = [&](const Point& p, const QString& road) {
        if (metres(line.last(), p) < 0.5) return;
        legRoad.append(road);
        line.append(p);
    };
    // With 40 m to reach the paths, 30 m to leave them and ends 60 m apart, the paths would only
    // be a detour, so the line goes straight across.
    if (metres(*from, *to) > start.away + goal.away) {
        add(start.at, QString());
        QList<int> chain;
        // Walks back from the goal's side to the corner the route began with, prepending so that
        // the chain reads forwards. It stays empty when the route keeps to one segment.
        for (int n = last; n >= 0; n = prev[n]) chain.prepend(n);
        for (const int n : std::as_const(chain)) add(d.nodes[n], prevRoad[n]);
        // With no corner in between, start and goal lie on the same segment, so the leg carries
        // the start's road.
        add(goal.at, chain.isEmpty() ? start.road : goal.road);
    }
    add(*to, QString());
    // Both ends are practically the same spot and add dropped every point. The code below needs at
    // least one leg, so the end is put in regardless.
    if (line.size() < 2) {
        legRoad.append(QString());
        line.append(*to);
    }
    double length = 0;
    QList<double> legs;
    for (qsizetype i = 0; i + 1 < line.size(); ++i) {
        legs.append(metres(line[i], line[i + 1]));
        length += legs.last();
    }
    // Steps: a new one wherever the way turns or the road changes.
    QJsonArray steps;
    // Turn 0 marks the first step, where there is nothing to turn from. `lineIndex` is the place
    // in `line` where a step begins. Its distance is only known once the step closes, so it is
    // inserted then.
    QJsonObject step{{QStringLiteral("turn"), 0}, {QStringLiteral("road"), legRoad.value(0)}, {QStringLiteral("lineIndex"), 0}};
    double stepLength = legs.value(0);
    for (qsizetype i = 1; i + 1 < line.size(); ++i) {
        // Positive is a turn to the right. From bearing 170 to -170 the raw difference is -340,
        // which the loops below turn into 20.
        double delta = bearing(line[i], line[i + 1]) - bearing(line[i - 1], line[i]);
        while (delta > 180) delta -= 360;
        while (delta <= -180) delta += 360;
        const bool sameRoad = legRoad[i] == legRoad[i - 1];
        // Only neighbouring legs are compared, so a road that curves through many bends of 10
        // degrees stays one step however far it turns in all.
        if (std::fabs(delta) < 20 && sameRoad) {
            stepLength += legs[i];
            continue;
        }
        int turn = 1;   // straight on, onto another road
        // Turning back is tested first because it would also pass as a left or right turn.
        // Otherwise 2 and 3 are left and right from 45 degrees on, and 4 and 5 the slighter left
        // and right from 20 degrees; what remains at 1 is a change of road with less than 20
        // degrees of turn.
        if (std::fabs(delta) >= 150) turn = 6;
        else if (delta <= -45) turn = 2;
        else if (delta <= -20) turn = 4;
        else if (delta >= 45) turn = 3;
        else if (delta >= 20) turn = 5;
        step.insert(QStringLiteral("distance"), qRound(stepLength));
        steps.append(step);
        step = {{QStringLiteral("turn"), turn}, {QStringLiteral("road"), legRoad[i]}, {QStringLiteral("lineIndex"), int(i)}};
        stepLength = legs[i];
    }
    // The loop closes a step only when the next one begins, so the last one is closed here; for a
    // line of a single leg it is the only one.
    step.insert(QStringLiteral("distance"), qRound(stepLength));
    steps.append(step);
    QJsonArray lineJson;
    for (const Point& p : line) lineJson.append(pointJson(p));
    // Metres per second: 600 m take 500 s on foot and 75 s driving. The time is taken from the
    // unrounded length and rounded up.
    const double speed = driving ? 8.0 : 1.2;
    const QJsonObject r{{QStringLiteral("line"), lineJson},
                        {QStringLiteral("length"), std::round(length)},
                        {QStringLiteral("time"), int(std::ceil(length / speed))},
                        {QStringLiteral("steps"), steps}};
    return json({{QStringLiteral("status"), 1}, {QStringLiteral("route"), r}});
}
} // namespace

QString MapsRoutes::defaultApiKey() { return QStringLiteral("9f8beab1c10f00b710cc6598e278d5ac"); }
QString MapsRoutes::defaultTableId() { return QStringLiteral("e2d94b7fa0c83e1d9b6f4a20"); }

bool MapsRoutes::install(DevServer& server, const QString& apiKey, const QString& tableId)
{
    const QDir dir(server.fixtureDir());
    const QJsonObject school = readJson(dir.filePath(QStringLiteral("resAddressService/getAddressList.json")));
    const QJsonObject extra = readJson(dir.filePath(QStringLiteral("maps/cloudPlaces.json")));
    const QJsonObject paths = readJson(dir.filePath(QStringLiteral("maps/campusPaths.json")));
    // One missing or empty file is enough to give up, and this comes before any handler is set, so
    // a failed install leaves no map route half working.
    if (school.isEmpty() || extra.isEmpty() || paths.isEmpty()) {
        qWarning("devserver: maps data not found under %s", qPrintable(dir.path()));
        return false;
    }
    auto d = std::make_shared<MapsData>();
    d->apiKey = apiKey;
    d->tableId = tableId;
    // The school's own addresses are loaded first, so they come before the extra places at equal
    // distance. Address 12 gets the uid a12.
    for (const QJsonValue& v : school.value(QStringLiteral("addressList")).toArray()) {
        const QJsonObject o = v.toObject();
        d->places.append({QStringLiteral("a%1").arg(o.value(QStringLiteral("addressId")).toInt()),
                          o.value(QStringLiteral("addressName")).toString(), o.value(QStringLiteral("addressDesc")).toString(),
                          {o.value(QStringLiteral("latitude")).toDouble(), o.value(QStringLiteral("longitude")).toDouble()}});
    }
    for (const QJsonValue& v : extra.value(QStringLiteral("places")).toArray()) {
        const QJsonObject o = v.toObject();
        d->places.append({o.value(QStringLiteral("uid")).toString(), o.value(QStringLiteral("name")).toString(),
                          o.value(QStringLiteral("address")).toString(),
                          {o.value(QStringLiteral("latitude")).toDouble(), o.value(QStringLiteral("longitude")).toDouble()}});
    }
    // Each path is a chain of [latitude, longitude] pairs. Only the kind "road" can be driven on;
    // any other kind is sent to the client as "foot" and is open to walking alone, while roads are
    // open to both.
    for (const QJsonValue& v : paths.value(QStringLiteral("paths")).toArray()) {
        const QJsonObject o = v.toObject();
        const bool road = o.value(QStringLiteral("kind")).toString() == QLatin1String("road");
        const QString name = o.value(QStringLiteral("name")).toString();
        QJsonArray points;
        int previous = -1;
        for (const QJsonValue& pv : o.value(QStringLiteral("points")).toArray()) {
            const Point p{pv.toArray().at(0).toDouble(), pv.toArray().at(1).toDouble()};
            points.append(pointJson(p));
            const int n = d->nodeFor(p, road);
            // A point repeated in a row resolves to the node before it and would give a segment
            // from a corner to itself, so it adds no edge. It still stays in the points that are
            // drawn.
            if (previous >= 0 && previous != n) {
                const double m = metres(d->nodes[previous], p);
                d->edges[previous].append({n, m, name, road});
                d->edges[n].append({previous, m, name, road});
            }
            previous = n;
        }
        d->pathsJson.append(QJsonObject{{QStringLiteral("name"), name},
                                        {QStringLiteral("kind"), road ? QStringLiteral("road") : QStringLiteral("foot")},
                                        {QStringLiteral("points"), points}});
    }
    // Each handler holds its own reference to the map data, so the data lives as long as any of
    // them.
    server.setHandler(QStringLiteral("maps/place/around"), [d](const DevRequest& r) { return around(*d, r); });
    server.setHandler(QStringLiteral("maps/geocode/regeo"), [d](const DevRequest& r) { return regeo(*d, r); });
    server.setHandler(QStringLiteral("maps/base"), [d](const DevRequest& r) { return base(*d, r); });
    server.setHandler(QStringLiteral("maps/route/walking"), [d](const DevRequest& r) { return route(*d, r, false); });
    server.setHandler(QStringLiteral("maps/route/driving"), [d](const DevRequest& r) { return route(*d, r, true); });
    return true;
}

void MapsRoutes::installPositionControl(DevServer& server, PositionFeed* feed)
{
    // The handler outlasts this call but does not keep the feed alive. The QPointer turns null
    // when the feed is deleted, and requests after that get NO_FEED.
    QPointer<PositionFeed> guard(feed);
    server.setOperatorHandler(QStringLiteral("maps/dev/position"), [guard](const DevRequest& req) {
        if (!guard) return failure(QStringLiteral("NO_FEED"));
        const QJsonObject body = QJsonDocument::fromJson(req.rawBody).object();
        // A body with `walk` sends the feed along a list of points; any other body must itself be
        // the point to jump to. A walk is checked in full before the feed is touched, so one bad
        // point or an empty list leaves the feed as it was.
        if (body.contains(QStringLiteral("walk"))) {
            QList<QPair<double, double>> points;
            for (const QJsonValue& v : body.value(QStringLiteral("walk")).toArray()) {
                const auto p = pointFrom(v);
                if (!p) return failure(QStringLiteral("INVALID_PARAMS"));
                points.append({p->lat, p->lon});
            }
            if (points.isEmpty()) return failure(QStringLiteral("INVALID_PARAMS"));
            guard->walk(points, body.value(QStringLiteral("speed")).toDouble(1.4));
        } else {
            const auto p = pointFrom(body);
            if (!p) return failure(QStringLiteral("INVALID_PARAMS"));
            guard->setPosition(p->lat, p->lon);
        }
        // The position is read back from the feed after the command, so the reply tells where the
        // feed says it is rather than repeating the request.
        const auto [lat, lon] = guard->position();
        return json({{QStringLiteral("status"), 1}, {QStringLiteral("position"), pointJson({lat, lon})}});
    });
}
