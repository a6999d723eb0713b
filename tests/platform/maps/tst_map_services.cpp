// The maps service clients against the development server library: cloud place search,
// reverse geocoding, base data and routes, their failures and bad replies; and the kit's
// settings in AppConfig.
#include "support/TestSupport.h"

#include "devserver/DevServer.h"
#include "devserver/MapsRoutes.h"
#include "foundation/store/AppConfig.h"
#include "platform/maps/MapBaseData.h"
#include "platform/maps/MapGeometry.h"
#include "platform/maps/MapSearchService.h"
#include "platform/maps/PositionSource.h"
#include "platform/maps/RouteNavigationManager.h"

#include <QSettings>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {
// Latitude comes first, then longitude, in degrees. The radius 0 rows of cloudSearch expect a
// place at exactly this point, so moving it even slightly would break them.
const MapCoordinate kServiceTeaching{30.50812, 114.41648};
const MapCoordinate kServiceThirdTeaching{30.50752, 114.41888};
// The start of the campus routes. Both numbers fit in six significant digits (30.5042 and
// 114.416), so a plain arg() writes them into a "fixed:" source without loss.
const MapCoordinate kSouthGateInside{30.50420, 114.41600};

// Records every answer of a search client, in order.
class Recorder : public MapSearchDelegate {
public:
    // One delegate call, flattened so that the tests can compare it. The radius stays -1 unless
    // the answer belongs to a cloud search, and an unset error means success.
    struct Answer {
        qint64 requestId = 0;
        int radius = -1;
        QStringList names;
        QString address;
        std::optional<MapError> error;
    };
    QList<Answer> answers;
    void onCloudSearchDone(const CloudPOIAroundSearchRequest& q, const CloudPOISearchResponse& r) override
    {
        // Fills the first two members by position, so requestId and radius must stay first and in
        // this order in Answer.
        Answer a{q.requestId, q.radius};
        // A place without a name is written as its address in angle brackets, which lets an
        // expected list tell it from a named place: "<第一教学楼北侧广场>" is an address.
        for (const MapCloudPOI& poi : r.pois) a.names << (poi.name.isEmpty() ? QStringLiteral("<%1>").arg(poi.address) : poi.name);
        answers << a;
    }
    void onReGeocodeSearchDone(const ReGeocodeSearchRequest& q, const MapReGeocode& r) override
    {
        Answer a{q.requestId};
        a.address = r.formattedAddress;
        for (const MapCloudPOI& poi : r.pois) a.names << poi.name;
        answers << a;
    }
    void searchRequestDidFail(const MapSearchRequest& q, const MapError& e) override
    {
        // Only the base request reaches this call, so a failure is matched to its search by
        // requestId alone, whichever kind of search it was.
        Answer a{q.requestId};
        a.error = e;
        answers << a;
    }
};

// Ignores which manager calls, so one recorder can serve several: walkingAndDrivingRoutes waits
// for two successes, one from each manager.
class RouteRecorder : public RouteNavigationDelegate {
public:
    int successes = 0;
    QList<MapError> failures;
    void naviManagerOnCalculateRouteSuccess(RouteNavigationManager*) override { ++successes; }
    void naviManagerOnCalculateRouteFailure(RouteNavigationManager*, const MapError& e) override { failures << e; }
};

// Every place within 100 m of the first teaching building.
CloudPOIAroundSearchRequest aroundTeaching()
{
    // Returned by value so that the caller holds a request of its own; the search writes the
    // request's number into it.
    CloudPOIAroundSearchRequest request;
    request.tableId = AppConfig::defaultMapsCloudTableId();
    request.center = kServiceTeaching;
    request.radius = 100;
    return request;
}

// A reply with the given body, well formed or not, declared as JSON. The delay lets a test make
// one answer overtake another or run past the client's timeout.
DevReply jsonReply(const QByteArray& body, int delayMs = 0)
{
    DevReply r = DevReply::raw(body);
    r.contentType = QByteArrayLiteral("application/json");
    r.delayMs = delayMs;
    return r;
}
} // namespace

// One server serves all the tests of this class, so its request counts grow from test to test and
// its handlers stay until they are replaced. Tests therefore compare counts before and after, and
// init() installs the routes again.
class TstMapServices : public QObject {
    Q_OBJECT
    DevServer server;

    void setKey(const QString& key)
    {
        // Each service has a key of its own, so a test that changes the key sets all four alike.
        for (auto s : {MapServices::Search, MapServices::Map, MapServices::Location, MapServices::Navigation}) {
            MapServices::sharedServices(s).setApiKey(key);
        }
    }

private slots:
    void initTestCase()
    {
        // The fixture directory is compiled in and must be a string literal, because
        // QStringLiteral takes nothing else.
        server.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        QVERIFY(MapsRoutes::install(server));
        // The server must be listening before its base URL is handed to the settings; 0 from
        // listen() means that it got no port.
        QVERIFY(server.listen() != 0);
        AppConfig::instance().setBaseUrl(server.baseUrl());
        MapServices::setServiceUrlSource(&AppConfig::currentMapsServiceUrl);
    }
    void init()
    {
        // Qt Test runs init() before every test function and before every data row, so the wrong
        // key of one cloudSearch row does not reach the next.
        setKey(AppConfig::defaultMapsApiKey());
        MapsRoutes::install(server);   // tests may have replaced a route
        AppConfig::instance().setBaseUrl(server.baseUrl());
        MapServices::setServiceUrlSource(&AppConfig::currentMapsServiceUrl);
    }

    // The kit keeps no address of its own: it reads the settings at every request and follows
    // them when they change; without a usable address a search fails at once, sending nothing.
    void serviceAddressFromTheSettings_data()
    {
        // The kind chooses which setter receives the value, and used is the address the kit must
        // then report. An empty used also means that a search has to fail.
        QTest::addColumn<QString>("kind");    // what is set: the server's base URL, the maps address, the reader
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("used");    // "<server>" stands for the devserver's base URL
        QTest::newRow("the server's") << "base" << "<server>" << "<server>maps/";
        QTest::newRow("another server") << "base" << "http://10.0.0.2:9000/" << "http://10.0.0.2:9000/maps/";
        // The address is set without a final slash and must come back with one, since the paths of
        // the requests are appended to it.
        QTest::newRow("a maps service of its own") << "maps" << "https://maps.example.edu.cn/v1" << "https://maps.example.edu.cn/v1/";
        // For the kind "reader" an empty value stands for no reader at all, not for a reader that
        // returns an empty string.
        QTest::newRow("no reader") << "reader" << "" << "";
        QTest::newRow("a reader naming a file") << "reader" << "file:///etc/" << "";
    }
    void serviceAddressFromTheSettings()
    {
        QFETCH(QString, kind);
        QFETCH(QString, value);
        QFETCH(QString, used);
        // The rows carry a placeholder, and both the value and the expected address get the real
        // base URL here, so the two stay in step.
        value.replace(QStringLiteral("<server>"), server.baseUrl());
        used.replace(QStringLiteral("<server>"), server.baseUrl());
        AppConfig& config = AppConfig::instance();
        // A chain of four cases: the two settings first, then, for a reader, the null one before
        // the one that returns the row's value. The lambda copies the value because the kit keeps
        // the reader beyond this statement.
        if (kind == QLatin1String("base")) config.setBaseUrl(value);
        else if (kind == QLatin1String("maps")) QVERIFY(config.setMapsServiceUrl(value));
        else if (value.isEmpty()) MapServices::setServiceUrlSource(nullptr);
        else MapServices::setServiceUrlSource([value] { return value; });
        QCOMPARE(MapServices::serviceUrl(), used);
        // Only the rows without a usable address go on to search. The others stop at the
        // comparison, so nothing is sent to the made-up hosts they name.
        if (used.isEmpty()) {
            // The count covers the whole life of the server, so only the difference across this
            // search says whether something was sent.
            const int sentBefore = server.requestCount(QStringLiteral("maps/place/around"));
            Recorder recorder;
            MapSearchService search;
            search.setDelegate(&recorder);
            CloudPOIAroundSearchRequest request = aroundTeaching();
            search.cloudPOIAroundSearch(request);
            // Waiting works whether the failure is reported inside the search call or later from
            // the event loop.
            QTRY_COMPARE(recorder.answers.size(), 1);
            QVERIFY(recorder.answers.first().error);
            QCOMPARE(recorder.answers.first().error->message, QStringLiteral("地图服务地址未设置"));
            QCOMPARE(server.requestCount(QStringLiteral("maps/place/around")), sentBefore);
        }
        // init() sets the base URL and the reader again but not the maps address, so a maps
        // address left by a row has to be cleared here.
        config.resetToDefaults();
    }

    void cloudSearch_data()
    {
        // Rows are streamed in column order, and Qt Test checks the type of each value when it
        // runs. That is why the error codes are cast to int: a bare enum would not match the
        // column.
        QTest::addColumn<MapCoordinate>("center");
        QTest::addColumn<int>("radius");
        QTest::addColumn<int>("pageSize");
        QTest::addColumn<QString>("keywords");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("tableId");
        QTest::addColumn<QStringList>("names");   // in the service's order
        QTest::addColumn<int>("errorCode");
        const QString key = AppConfig::defaultMapsApiKey(), table = AppConfig::defaultMapsCloudTableId();
        // Page size 0 sets no limit that cuts this list: all four places come back. The next row
        // asks for two and must get the first two of the same list.
        QTest::newRow("150 m, every place, nearest first")
            << kServiceTeaching << 150 << 0 << "" << key << table
            << QStringList{"第一教学楼", "<第一教学楼北侧广场>", "文印店", "第二教学楼"} << int(MapError::None);
        QTest::newRow("page size 2") << kServiceTeaching << 150 << 2 << "" << key << table << QStringList{"第一教学楼", "<第一教学楼北侧广场>"}
                                     << int(MapError::None);
        // None of the expected names contains the keyword, so the match cannot rest on names
        // alone. The order is 5, 8, 1: by distance, not by building number.
        QTest::newRow("keywords") << MapCoordinate{30.5050, 114.4160} << 200 << 0 << "宿舍" << key << table
                                  << QStringList{"学生公寓5栋", "学生公寓8栋", "学生公寓1栋"} << int(MapError::None);
        QTest::newRow("radius 0 finds the place at the centre only") << kServiceTeaching << 0 << 0 << "" << key << table
                                                                     << QStringList{"第一教学楼"} << int(MapError::None);
        // The client turns -50 into 0 before sending; cloudSearch checks the radius in the request
        // body as well as the places found.
        QTest::newRow("a negative radius counts as 0") << kServiceTeaching << -50 << 0 << "" << key << table
                                                       << QStringList{"第一教学楼"} << int(MapError::None);
        // An empty result is a success: the answer has no names and no error.
        QTest::newRow("nothing around") << MapCoordinate{30.6, 114.6} << 500 << 0 << "" << key << table << QStringList{}
                                        << int(MapError::None);
        // The client cannot know that this key or the next row's table is wrong, so both requests
        // are sent and the error comes from the service. The two rows after them are refused by
        // the client itself.
        QTest::newRow("wrong key") << kServiceTeaching << 150 << 0 << "" << "0000wrongkey" << table << QStringList{}
                                   << int(MapError::ServiceError);
        QTest::newRow("wrong table") << kServiceTeaching << 150 << 0 << "" << key << "nosuchtable" << QStringList{}
                                     << int(MapError::ServiceError);
        QTest::newRow("empty table id: refused at once") << kServiceTeaching << 150 << 0 << "" << key << "" << QStringList{}
                                                         << int(MapError::InvalidParameter);
        // A latitude of 120 lies beyond the 90 degree limit, while the longitude is in range.
        QTest::newRow("centre out of range: refused at once") << MapCoordinate{120, 114.4} << 150 << 0 << "" << key << table
                                                              << QStringList{} << int(MapError::InvalidParameter);
    }
    void cloudSearch()
    {
        QFETCH(MapCoordinate, center);
        QFETCH(int, radius);
        QFETCH(int, pageSize);
        QFETCH(QString, keywords);
        QFETCH(QString, key);
        QFETCH(QString, tableId);
        QFETCH(QStringList, names);
        QFETCH(int, errorCode);
        // The key is set on the services, not in the request, so it must be in place before the
        // search starts. init() restores the default before the next row.
        setKey(key);
        const int sentBefore = server.requestCount(QStringLiteral("maps/place/around"));
        Recorder recorder;
        MapSearchService search;
        search.setDelegate(&recorder);
        CloudPOIAroundSearchRequest request;
        request.tableId = tableId;
        request.center = center;
        request.radius = radius;
        request.keywords = keywords;
        // Here offset carries the number of places per page, not the position of the first one.
        request.offset = pageSize;
        // The number is both returned and written into the request, and the delegate's answer must
        // carry the same one.
        const qint64 id = search.cloudPOIAroundSearch(request);
        QCOMPARE(request.requestId, id);
        QTRY_COMPARE(recorder.answers.size(), 1);
        const Recorder::Answer& a = recorder.answers.first();
        QCOMPARE(a.requestId, id);
        // Maps "no error" to MapError::None, so that successful and failing rows share one
        // comparison.
        QCOMPARE(a.error ? a.error->code : int(MapError::None), errorCode);
        QCOMPARE(a.names, names);
        if (errorCode == MapError::InvalidParameter) {
            QCOMPARE(server.requestCount(QStringLiteral("maps/place/around")), sentBefore);   // nothing was sent
        } else {
            // An answer has arrived by now, so a last request exists to be read. Its raw body
            // shows what the client put on the wire rather than what the server made of it.
            const auto sent = QJsonDocument::fromJson(server.lastRequest(QStringLiteral("maps/place/around"))->rawBody).object();
            QCOMPARE(sent.value(QStringLiteral("key")).toString(), key);
            QCOMPARE(sent.value(QStringLiteral("radius")).toInt(), std::max(0, radius));
        }
    }

    // Replies name their requests: a slow first search answered after a second one still
    // reaches the delegate with its own request.
    void searchesAnsweredOutOfOrder()
    {
        // The radius tells the two searches apart. Radius 100, sent first, is answered after 600
        // ms, and radius 200 at once; the name "r100" or "r200" then shows which reply was
        // delivered.
        server.setHandler(QStringLiteral("maps/place/around"), [](const DevRequest& req) {
            const int radius = QJsonDocument::fromJson(req.rawBody).object().value(QStringLiteral("radius")).toInt();
            const QJsonObject poi{{QStringLiteral("name"), QStringLiteral("r%1").arg(radius)},
                                  {QStringLiteral("location"), QJsonObject{{QStringLiteral("latitude"), 30.5}, {QStringLiteral("longitude"), 114.4}}}};
            const QJsonObject body{{QStringLiteral("status"), 1}, {QStringLiteral("pois"), QJsonArray{poi}}};
            return jsonReply(QJsonDocument(body).toJson(), radius == 100 ? 600 : 0);
        });
        Recorder recorder;
        MapSearchService search;
        search.setDelegate(&recorder);
        // Two separate objects, because each search writes its own number into the request it is
        // given.
        CloudPOIAroundSearchRequest first, second;
        first.tableId = second.tableId = AppConfig::defaultMapsCloudTableId();
        first.center = second.center = kServiceTeaching;
        first.radius = 100;
        second.radius = 200;
        search.cloudPOIAroundSearch(first);
        search.cloudPOIAroundSearch(second);
        QVERIFY(first.requestId != second.requestId);
        QTRY_COMPARE(recorder.answers.size(), 2);
        // The second search is answered first. A client that assumed replies come in sending order
        // would pair "r200" with the first request.
        QCOMPARE(recorder.answers[0].requestId, second.requestId);
        QCOMPARE(recorder.answers[0].names, QStringList{"r200"});
        QCOMPARE(recorder.answers[1].requestId, first.requestId);
        QCOMPARE(recorder.answers[1].radius, 100);
        QCOMPARE(recorder.answers[1].names, QStringList{"r100"});
        // Both searches must leave the pending list, including the one that was overtaken.
        QCOMPARE(search.pendingCount(), 0);
    }

    // A screen that goes while its search is in flight is not called when the answer comes.
    void aDelegateGoneMidSearchIsNotCalled()
    {
        // The counter lives outside the screen, so it can still be read after the screen is
        // deleted; a counter inside it would go with it.
        struct Screen : QObject, MapSearchDelegate {
            int* calls;
            explicit Screen(int* c) : calls(c) {}
            void onCloudSearchDone(const CloudPOIAroundSearchRequest&, const CloudPOISearchResponse&) override { ++*calls; }
            void onReGeocodeSearchDone(const ReGeocodeSearchRequest&, const MapReGeocode&) override { ++*calls; }
            void searchRequestDidFail(const MapSearchRequest&, const MapError&) override { ++*calls; }
        };
        int calls = 0;
        // Stands in for the service and holds each request until the test answers it by index, so
        // the moment of every answer is chosen here instead of depending on timing.
        MapSearchDouble double_;
        MapSearchService search;
        auto* screen = new Screen(&calls);
        search.setDelegate(screen);
        CloudPOIAroundSearchRequest cloud;
        cloud.tableId = AppConfig::defaultMapsCloudTableId();
        cloud.center = kServiceTeaching;
        cloud.radius = 100;
        ReGeocodeSearchRequest geo;
        geo.location = kServiceTeaching;
        // Makes request 0 a cloud search, 1 a reverse geocoding and 2 a cloud search again, one
        // for each kind of delegate call. Reusing the same cloud object is fine, since each call
        // counts as a new request.
        search.cloudPOIAroundSearch(cloud);
        search.reGeocodeSearch(geo);
        search.cloudPOIAroundSearch(cloud);
        QCOMPARE(double_.requests().size(), 3);
        // All three searches are still open at this point. The service must drop its pointer to
        // the delegate here, or the answers below would be delivered to a deleted object.
        delete screen;
        QCOMPARE(search.delegate(), nullptr);
        double_.answerCloud(0, {});
        double_.answerReGeocode(1, MapReGeocode{});
        double_.fail(2, {MapError::Network, QStringLiteral("网络异常")});
        QCOMPARE(calls, 0);
        // The answers are still taken in and their requests closed, although nobody is told.
        QCOMPARE(search.pendingCount(), 0);
    }

    void reverseGeocode_data()
    {
        // The second row lies about 4 m from the library's point used in the route tests, so the
        // nearest place must be found without an exact match. Off campus the address ends at the
        // district, with no place name.
        QTest::addColumn<MapCoordinate>("at");
        QTest::addColumn<QString>("address");
        QTest::newRow("first teaching building") << kServiceTeaching << "湖北省武汉市洪山区江城理工大学第一教学楼";
        QTest::newRow("near the library") << MapCoordinate{30.50735, 114.41510} << "湖北省武汉市洪山区江城理工大学图书馆";
        QTest::newRow("off campus") << MapCoordinate{30.53, 114.45} << "湖北省武汉市洪山区";
    }
    void reverseGeocode()
    {
        QFETCH(MapCoordinate, at);
        QFETCH(QString, address);
        Recorder recorder;
        MapSearchService search;
        search.setDelegate(&recorder);
        ReGeocodeSearchRequest request;
        request.location = at;
        // Asks for the extended reply; the check below covers only the address, not the places
        // that may come with it.
        request.requireExtension = true;
        search.reGeocodeSearch(request);
        QTRY_COMPARE(recorder.answers.size(), 1);
        QVERIFY(!recorder.answers[0].error);
        QCOMPARE(recorder.answers[0].address, address);
    }

    // Replies that are not what the service promises end in the failure call, once.
    void badReplies_data()
    {
        // Each body is sent to both the place search and the reverse geocoding, so a row must be
        // wrong for both. The one correct-looking place reply, an empty list, fails through its
        // delay.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<int>("errorCode");
        QTest::newRow("not JSON") << QByteArray("<html>502</html>") << 0 << int(MapError::BadReply);
        QTest::newRow("no places field") << QByteArray(R"({"status":1})") << 0 << int(MapError::BadReply);
        QTest::newRow("a place with a bad coordinate")
            << QByteArray(R"({"status":1,"pois":[{"name":"x","location":{"latitude":200,"longitude":114.4}}]})") << 0 << int(MapError::BadReply);
        QTest::newRow("a place without a location") << QByteArray(R"({"status":1,"pois":[{"name":"x"}]})") << 0 << int(MapError::BadReply);
        QTest::newRow("service error") << QByteArray(R"({"status":0,"info":"DAILY_QUERY_OVER_LIMIT"})") << 0 << int(MapError::ServiceError);
        // The reply takes 3000 ms against a timeout of 1000 ms, so the client gives up first and
        // reports a network error, not a bad reply.
        QTest::newRow("too late") << QByteArray(R"({"status":1,"pois":[]})") << 3000 << int(MapError::Network);
    }
    void badReplies()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, delayMs);
        QFETCH(int, errorCode);
        // The body and the delay are captured by copy, because the handler stays in the server
        // after this function returns. It goes only when init() installs the routes again.
        server.setHandler(QStringLiteral("maps/place/around"), [body, delayMs](const DevRequest&) { return jsonReply(body, delayMs); });
        server.setHandler(QStringLiteral("maps/geocode/regeo"), [body, delayMs](const DevRequest&) { return jsonReply(body, delayMs); });
        Recorder recorder;
        MapSearchService search;
        search.setTimeoutMs(1000);
        search.setDelegate(&recorder);
        CloudPOIAroundSearchRequest request = aroundTeaching();
        search.cloudPOIAroundSearch(request);
        ReGeocodeSearchRequest regeo;
        regeo.location = kServiceTeaching;
        search.reGeocodeSearch(regeo);
        // Four seconds leave room for the 1000 ms timeout. The order of the two failures is left
        // open; below, only their numbers must differ.
        QTRY_COMPARE_WITH_TIMEOUT(recorder.answers.size(), 2, 4000);
        // Both the place search and the reverse geocoding fail, each with its own request.
        QVERIFY(recorder.answers[0].requestId != recorder.answers[1].requestId);
        for (const auto& a : recorder.answers) {
            QVERIFY(a.error);
            QCOMPARE(a.error->code, errorCode);
        }
        QCOMPARE(search.pendingCount(), 0);
    }

    void baseData()
    {
        MapBaseData& data = MapBaseData::shared();
        // The data are shared by the whole process. Without the reset, isLoaded() could already be
        // true from earlier and the wait would prove nothing.
        data.reset();
        data.ensureLoaded();
        QTRY_VERIFY(data.isLoaded());
        // Each flag needs the name and the kind on one and the same path: a footpath called 学府大道
        // would not set road.
        bool road = false, foot = false;
        for (const auto& p : data.paths()) {
            road = road || (p.road && p.name == QStringLiteral("学府大道"));
            foot = foot || (!p.road && p.name == QStringLiteral("湖畔步道"));
        }
        QVERIFY(road && foot);
        QStringList names;
        for (const auto& p : data.places()) names << p.name;
        QVERIFY(names.contains(QStringLiteral("第一教学楼")));
        QVERIFY(names.contains(QStringLiteral("江城理工大学公交站")));
    }

    // Walking takes the footpath across the lawn; driving keeps to the roads.
    void walkingAndDrivingRoutes()
    {
        PositionSource::shared().configure(QStringLiteral("fixed:%1,%2").arg(kSouthGateInside.latitude).arg(kSouthGateInside.longitude));
        RouteRecorder recorder;
        // Each manager holds one route at a time, so comparing two routes takes two managers.
        RouteNavigationManager walk, drive;
        walk.setDelegate(&recorder);
        drive.setDelegate(&recorder);
        QVERIFY(walk.calculateWalkRouteWithEndPoints({kServiceThirdTeaching}));
        QVERIFY(drive.calculateDriveRouteWithEndPoints({kServiceThirdTeaching}, {}, 0));
        // Only successes are counted, so a failure of either route shows up here as a timeout.
        QTRY_COMPARE_WITH_TIMEOUT(recorder.successes, 2, 5000);
        const MapRoute w = walk.route(), d = drive.route();
        QVERIFY2(w.length < d.length, qPrintable(QStringLiteral("%1 vs %2").arg(w.length).arg(d.length)));
        qInfo("walking %.0f m, driving %.0f m", w.length, d.length);
        QVERIFY(w.time > d.time);   // walking is slower even on the shorter way
        // The line runs from the position to the end point; its legs add up to the length.
        QVERIFY(MapGeometry::distanceOnEllipsoid(w.line.first(), kSouthGateInside) < 1);
        QVERIFY(MapGeometry::distanceOnEllipsoid(w.line.last(), kServiceThirdTeaching) < 1);
        // A line of n points has n - 1 legs. The 5 m allowance covers the difference between the
        // service's own length and the sum of distances measured here.
        double sum = 0;
        for (qsizetype i = 0; i + 1 < w.line.size(); ++i) sum += MapGeometry::distanceOnEllipsoid(w.line[i], w.line[i + 1]);
        QVERIFY(std::fabs(sum - w.length) < 5);
        QStringList walkRoads, driveRoads;
        // The roads named in the steps show which way was taken: only the walk may use 湖畔步道, and
        // the drive must use 学府大道.
        for (const auto& s : w.steps) walkRoads << s.road;
        for (const auto& s : d.steps) driveRoads << s.road;
        QVERIFY2(walkRoads.contains(QStringLiteral("湖畔步道")), qPrintable(walkRoads.join(',')));
        QVERIFY(!driveRoads.contains(QStringLiteral("湖畔步道")));
        QVERIFY(driveRoads.contains(QStringLiteral("学府大道")));
        const auto sent = QJsonDocument::fromJson(server.lastRequest(QStringLiteral("maps/route/driving"))->rawBody).object();
        // The default of -1 tells a missing strategy from strategy 0; a plain toInt() would give 0
        // for both.
        QCOMPARE(sent.value(QStringLiteral("strategy")).toInt(-1), 0);
        // The position source is shared, so its updates are stopped before another test sets it up
        // anew.
        PositionSource::shared().stopUpdating();
    }

    void routesEndAtThePlace_data()
    {
        QTest::addColumn<MapCoordinate>("from");
        QTest::addColumn<MapCoordinate>("to");
        // The limits lie above the straight distance to leave room for the paths. From the demo
        // position to the library it is about 147 m against 260, and from the south gate to the
        // third building about 460 m against 620. A detour to a corner and back would go over.
        QTest::addColumn<double>("atMost");   // metres
        const MapCoordinate library{30.50732, 114.41508}, demo{30.508, 114.4164};
        QTest::newRow("standing on the place") << library << library << 1.0;
        QTest::newRow("a few steps from it") << MapCoordinate{30.50740, 114.41508} << library << 20.0;
        QTest::newRow("the demo position to the library") << demo << library << 260.0;
        QTest::newRow("the library to the first building") << library << kServiceTeaching << 260.0;
        QTest::newRow("the south gate to the third building") << kSouthGateInside << kServiceThirdTeaching << 620.0;
    }
    // A walking route takes the paths from where they pass nearest and ends at the place: no
    // U-turn, no detour past the place to a corner and back, and none at all when standing on it.
    void routesEndAtThePlace()
    {
        QFETCH(MapCoordinate, from);
        QFETCH(MapCoordinate, to);
        QFETCH(double, atMost);
        // Twelve digits are needed here. With the default six, 114.41508 would become 114.415,
        // nearly 8 m to the west, and the row that starts on the place with a limit of 1 m would
        // no longer start there.
        PositionSource::shared().configure(QStringLiteral("fixed:%1,%2").arg(from.latitude, 0, 'g', 12).arg(from.longitude, 0, 'g', 12));
        RouteRecorder recorder;
        RouteNavigationManager walk;
        walk.setDelegate(&recorder);
        QVERIFY(walk.calculateWalkRouteWithEndPoints({to}));
        QTRY_COMPARE_WITH_TIMEOUT(recorder.successes, 1, 5000);
        const MapRoute r = walk.route();
        QVERIFY2(r.length <= atMost, qPrintable(QString::number(r.length)));
        QVERIFY(MapGeometry::distanceOnEllipsoid(r.line.last(), to) < 1);
        // No step may turn back. The loop after this one reads the line itself and binds only its
        // last two legs: with 6 points, i = 1 to 3 pass by the second condition, while i = 4 and 5
        // must come nearer to the place, give or take 1 m.
        for (const MapRouteStep& step : r.steps) QVERIFY(step.turn != MapRouteStep::Back);
        // Every leg of the last road brings the walker nearer to the place.
        for (qsizetype i = 1; i < r.line.size(); ++i)
            QVERIFY(MapGeometry::distanceOnEllipsoid(r.line[i], to) < MapGeometry::distanceOnEllipsoid(r.line[i - 1], to) + 1
                    || i < r.line.size() - 2);
        PositionSource::shared().stopUpdating();
    }

    void routeFailures_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<MapCoordinate>("end");
        // A reply given here replaces the walking route's answer, so the client's checks can be
        // tried with replies the devserver would not give.
        QTest::addColumn<QByteArray>("reply");   // empty: the devserver's own
        QTest::addColumn<int>("errorCode");
        const QString campus = QStringLiteral("fixed:%1,%2").arg(kSouthGateInside.latitude).arg(kSouthGateInside.longitude);
        QTest::newRow("no position") << "none" << kServiceThirdTeaching << QByteArray() << int(MapError::LocationUnknown);
        // The coordinate is valid, so the client sends it and the refusal comes from the service.
        // In the next row a longitude of 200 is out of range and counts as a bad parameter.
        QTest::newRow("end far from the campus") << campus << MapCoordinate{30.60, 114.50} << QByteArray() << int(MapError::ServiceError);
        QTest::newRow("end out of range") << campus << MapCoordinate{30.5, 200} << QByteArray() << int(MapError::InvalidParameter);
        QTest::newRow("reply not JSON") << campus << kServiceThirdTeaching << QByteArray("oops") << int(MapError::BadReply);
        QTest::newRow("reply without a line") << campus << kServiceThirdTeaching << QByteArray(R"({"status":1,"route":{"length":10}})")
                                              << int(MapError::BadReply);
        // One bad point spoils the whole route: the first point is good, but the second has text
        // where its latitude should be a number.
        QTest::newRow("reply with a bad point")
            << campus << kServiceThirdTeaching
            << QByteArray(R"({"status":1,"route":{"length":10,"line":[{"latitude":30.5,"longitude":114.4},{"latitude":"x","longitude":1}]}})")
            << int(MapError::BadReply);
    }
    void routeFailures()
    {
        QFETCH(QString, source);
        QFETCH(MapCoordinate, end);
        QFETCH(QByteArray, reply);
        QFETCH(int, errorCode);
        // Only the walking handler is replaced, as this test asks for no other route. The reply is
        // copied into the lambda, which outlives this call.
        if (!reply.isEmpty()) {
            server.setHandler(QStringLiteral("maps/route/walking"), [reply](const DevRequest&) { return jsonReply(reply); });
        }
        PositionSource::shared().configure(source);
        RouteRecorder recorder;
        RouteNavigationManager navi;
        // Shortens the wait for a position, so that the row without one fails well within the four
        // seconds allowed below.
        navi.setPositionWaitMs(800);
        navi.setDelegate(&recorder);
        // The returned value is not looked at: whether a row is refused at once or fails later, it
        // is judged by the failure call.
        navi.calculateWalkRouteWithEndPoints({end});
        QTRY_COMPARE_WITH_TIMEOUT(recorder.failures.size(), 1, 4000);
        QCOMPARE(recorder.failures.first().code, errorCode);
        QCOMPARE(recorder.successes, 0);
        // A failure must also end the calculation, not just report it.
        QVERIFY(!navi.isCalculating());
        PositionSource::shared().stopUpdating();
    }

    // The kit's settings: defaults, good values, and malformed values that fall back.
    void kitSettings()
    {
        AppConfig& config = AppConfig::instance();
        config.resetToDefaults();
        // The expected defaults are written out instead of being read from AppConfig, so a change
        // to a default is noticed here.
        QCOMPARE(config.mapsApiKey(), QStringLiteral("9f8beab1c10f00b710cc6598e278d5ac"));
        QCOMPARE(config.mapsCloudTableId(), QStringLiteral("e2d94b7fa0c83e1d9b6f4a20"));
        QCOMPARE(config.mapsServiceUrl(), config.baseUrl() + QStringLiteral("maps/"));
        QCOMPARE(config.locationSource(), QStringLiteral("devserver"));
        QCOMPARE(config.speechEngine(), QString());
        // The base URL is given without a final slash, yet the maps address must still be joined
        // correctly, with one slash before "maps/".
        config.setBaseUrl(QStringLiteral("http://10.0.0.2:9000"));
        QCOMPARE(config.mapsServiceUrl(), QStringLiteral("http://10.0.0.2:9000/maps/"));   // follows the server

        QTemporaryDir dir;
        const QString good = dir.filePath(QStringLiteral("good.conf"));
        {
            // The inner block matters: QSettings writes its file at the latest when it is
            // destroyed, so it must be gone before loadFile() reads the file.
            QSettings s(good, QSettings::IniFormat);
            s.setValue(QStringLiteral("maps/apiKey"), QStringLiteral("abc123"));
            s.setValue(QStringLiteral("maps/cloudTableId"), QStringLiteral("table_2"));
            s.setValue(QStringLiteral("maps/serviceUrl"), QStringLiteral("https://maps.example.edu.cn/v1"));
            s.setValue(QStringLiteral("location/source"), QStringLiteral("fixed:30.5,114.4"));
            s.setValue(QStringLiteral("speech/engine"), QStringLiteral("flite"));
        }
        config.loadFile(good);
        QCOMPARE(config.mapsApiKey(), QStringLiteral("abc123"));
        QCOMPARE(config.mapsCloudTableId(), QStringLiteral("table_2"));
        QCOMPARE(config.mapsServiceUrl(), QStringLiteral("https://maps.example.edu.cn/v1/"));
        QCOMPARE(config.locationSource(), QStringLiteral("fixed:30.5,114.4"));
        QCOMPARE(config.speechEngine(), QStringLiteral("flite"));

        // Clears the values of the good file, so the second half starts from the defaults and not
        // from "abc123" and the others.
        config.resetToDefaults();
        const QString bad = dir.filePath(QStringLiteral("bad.conf"));
        {
            QSettings s(bad, QSettings::IniFormat);
            // Each setting is malformed in its own way: spaces and punctuation, an empty value, a
            // scheme that is not the web's, a latitude of 200, and a path where an engine name
            // belongs.
            s.setValue(QStringLiteral("maps/apiKey"), QStringLiteral("key with spaces; rm -rf"));
            s.setValue(QStringLiteral("maps/cloudTableId"), QString());
            s.setValue(QStringLiteral("maps/serviceUrl"), QStringLiteral("file:///etc/passwd"));
            s.setValue(QStringLiteral("location/source"), QStringLiteral("fixed:200,114"));
            s.setValue(QStringLiteral("speech/engine"), QStringLiteral("../../lib/evil"));
        }
        for (const char* name : {"maps/apiKey", "maps/cloudTableId", "maps/serviceUrl", "location/source", "speech/engine"}) {
            // The expected warnings are registered before the file is loaded. Qt Test also fails
            // the test if one of them does not come, so this proves that each malformed setting is
            // reported.
            QTest::ignoreMessage(QtWarningMsg, qPrintable(QStringLiteral("config: [%1] is malformed; the default is used").arg(QLatin1String(name))));
        }
        config.loadFile(bad);
        QCOMPARE(config.mapsApiKey(), AppConfig::defaultMapsApiKey());
        QCOMPARE(config.mapsCloudTableId(), AppConfig::defaultMapsCloudTableId());
        QCOMPARE(config.mapsServiceUrl(), config.baseUrl() + QStringLiteral("maps/"));
        QCOMPARE(config.locationSource(), QStringLiteral("devserver"));
        QCOMPARE(config.speechEngine(), QString());
        // AppConfig is one instance for the whole program, so no setting from here may remain.
        config.resetToDefaults();
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its moc output must be included at the
// end, after the class, under this file's own name.
SA_TEST_MAIN(TstMapServices)
#include "tst_map_services.moc"
