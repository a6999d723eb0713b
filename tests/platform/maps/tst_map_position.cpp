// The position source and the single location request: scripted fixes, no fix, refusal, a
// fix whose address comes late, a recorded NMEA file and the development server's feed.
#include "support/TestSupport.h"

#include "devserver/PositionFeed.h"
#include "platform/maps/LocationManager.h"
#include "platform/maps/MapSearchService.h"
#include "platform/maps/PositionSource.h"
#include "platform/time/PlatformClock.h"

#include <QTcpServer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <cmath>

namespace {
// The two points lie 0.0008 degrees apart in latitude and 0.0014 in longitude, far more than the
// default tolerance of near(), so a check for one can't pass on the other.
const MapCoordinate kTeaching{30.50812, 114.41648};
const MapCoordinate kLibrary{30.50732, 114.41508};

// Both axes must differ by strictly less than eps, in degrees. The default 1e-5 is about a metre
// of latitude, which leaves room for rounding on the way through a source.
bool near(const MapCoordinate& a, const MapCoordinate& b, double eps = 1e-5)
{
    return std::fabs(a.latitude - b.latitude) < eps && std::fabs(a.longitude - b.longitude) < eps;
}

// What a request's completion handed over. The callbacks add to calls instead of setting a flag,
// so a second completion shows up as 2. An empty optional means the completion gave no such value,
// or that it has not run yet.
struct Outcome {
    int calls = 0;
    std::optional<MapLocation> location;
    std::optional<MapReGeocode> regeocode;
    std::optional<MapError> error;
};
} // namespace

// The tests share one PositionSource, so each configures it before use and none may count on what
// an earlier one left there.
class TstMapPosition : public QObject {
    Q_OBJECT
private slots:
    // Qt Test runs this after each test and each data row, failed ones included, so neither a
    // running source nor a demo clock reaches the next one.
    void cleanup()
    {
        PositionSource::shared().stopUpdating();
        PlatformClock::clearOverride();
    }

    // A fix is stamped on the app's clock when it comes, a demo clock set by a test included,
    // while its freshness runs on real time: a fix of a moment ago answers a single request at
    // once whether the clock stands far behind the machine's, far ahead, or moved on after it.
    void fixTimeFollowsTheAppClock_data()
    {
        QTest::addColumn<qint64>("offsetSecs");   // the demo clock against the machine's
        QTest::addColumn<qint64>("movedSecs");    // how far the demo clock moves after the fix
        QTest::newRow("a day behind") << qint64(-86400) << qint64(0);
        QTest::newRow("a day ahead") << qint64(86400) << qint64(0);
        // The clock stands at -3600 s when the fix comes and at +3600 s when the request is made,
        // so by the app's clock the fix is two hours old although only a moment has passed.
        QTest::newRow("an hour behind, moved two hours on after the fix") << qint64(-3600) << qint64(7200);
    }
    void fixTimeFollowsTheAppClock()
    {
        QFETCH(qint64, offsetSecs);
        QFETCH(qint64, movedSecs);
        // Taken once and compared for equality further down, so the stamp has to come from the
        // overridden clock and that clock must not run on while the fix is on its way.
        const QDateTime demo = PlatformClock::systemNow().addSecs(offsetSecs);
        PlatformClock::setOverride(demo);
        PositionSource& source = PositionSource::shared();
        QVERIFY(source.configure(QStringLiteral("scripted")));
        // The spy is connected before the script starts, so the fix can't slip by uncounted.
        QSignalSpy spy(&source, &PositionSource::positionUpdated);
        PositionScript positions;
        positions.fix(kTeaching, 10);
        positions.start();
        QTRY_COMPARE(spy.size(), 1);
        QCOMPARE(spy.first().first().value<MapLocation>().timestamp, demo);

        // advance() takes milliseconds: 7200 s in the last row become 7200000, while the other
        // rows move the clock by 0.
        PlatformClock::advance(movedSecs * 1000);
        LocationManager manager;
        manager.setDesiredAccuracy(100);
        manager.setLocationTimeout(10);
        Outcome out;
        QVERIFY(manager.requestLocationWithReGeocode(false, [&out](auto l, auto, auto e) {
            ++out.calls;
            out.location = l;
            out.error = e;
        }));
        // No new fix comes: only the last one can answer, well before the request's time-out.
        QTRY_COMPARE_WITH_TIMEOUT(out.calls, 1, 1500);
        QVERIFY(out.location && near(out.location->coordinate, kTeaching));
        // The answer keeps the stamp given on arrival. In the last row the app's clock now reads
        // demo plus 7200 s, yet the timestamp must still be demo.
        QCOMPARE(out.location->timestamp, demo);
    }

    // One request, one completion, whatever the source does.
    void singleLocation_data()
    {
        QTest::addColumn<QString>("script");          // f: fix, w: wait 200 ms, c: coarse fix (500 m), n: no fix, r: refuse
        QTest::addColumn<QString>("regeo");           // answer, fail, silent
        QTest::addColumn<bool>("hasLocation");
        QTest::addColumn<bool>("hasAddress");
        QTest::addColumn<int>("errorCode");
        QTest::newRow("fix, address") << "wf" << "answer" << true << true << int(MapError::None);
        QTest::newRow("fix, geocoding fails") << "wf" << "fail" << true << false << int(MapError::None);
        // Losing the address is not an error of the request: once there is a fix, it completes
        // with the location alone and no error code.
        QTest::newRow("fix, geocoding times out") << "wf" << "silent" << true << false << int(MapError::None);
        // 500 m misses the desired 100 m, so the fix is held back while a better one may still
        // come, and is handed out without an error when the one-second time-out ends the wait.
        QTest::newRow("only a coarse fix: it serves at the time-out") << "c" << "answer" << true << true << int(MapError::None);
        QTest::newRow("no fix in time") << "n" << "answer" << false << false << int(MapError::LocationUnknown);
        QTest::newRow("location refused") << "wr" << "answer" << false << false << int(MapError::LocationDenied);
    }
    void singleLocation()
    {
        QFETCH(QString, script);
        QFETCH(QString, regeo);
        QFETCH(bool, hasLocation);
        QFETCH(bool, hasAddress);
        QFETCH(int, errorCode);

        // The double is never passed to the manager, yet the manager's geocoding requests turn up
        // in it, so it has to exist before the request is made.
        MapSearchDouble search;
        PositionScript positions;
        // Each letter adds one step in order: "wf" becomes wait(200) followed by a 20 m fix. A
        // letter without a branch here would be skipped silently.
        for (QChar step : script) {
            if (step == u'f') positions.fix(kTeaching, 20);
            if (step == u'c') positions.fix(kLibrary, 500);
            if (step == u'w') positions.wait(200);
            if (step == u'n') positions.noFix();
            if (step == u'r') positions.refuse();
        }
        PositionSource::shared().configure(QStringLiteral("scripted"));
        LocationManager manager;
        manager.setDesiredAccuracy(100);
        manager.setLocationTimeout(1);
        manager.setReGeocodeTimeout(1);
        Outcome out;
        // The request is placed before the script starts, so the fix or refusal meets a request
        // that is already waiting.
        QVERIFY(manager.requestLocationWithReGeocode(true, [&out](auto l, auto g, auto e) {
            ++out.calls;
            out.location = l;
            out.regeocode = g;
            out.error = e;
        }));
        positions.start();
        // Without a location there is nothing to geocode, so those rows must not wait for a search
        // request. The "silent" row leaves its request unanswered, so that the geocoding time-out
        // has to end it.
        if (hasLocation && regeo != QLatin1String("silent")) {
            // The coarse row asks for its address only after the one-second location time-out,
            // hence a wait well above 1000 ms.
            QTRY_COMPARE_WITH_TIMEOUT(search.requests().size(), 1, 3000);
            const auto requests = search.requests();   // the entries own the requests
            const auto* request = requests.first().reGeocode();
            QVERIFY(request);
            QVERIFY(request->requireExtension);
            if (regeo == QLatin1String("answer")) search.answerReGeocode(0, {QStringLiteral("湖北省武汉市洪山区江城理工大学第一教学楼")});
            else search.fail(0, {MapError::Network, QStringLiteral("网络异常，请稍后重试")});
        }
        // The location and geocoding time-outs of one second each can follow one another, and 4000
        // ms covers both.
        QTRY_COMPARE_WITH_TIMEOUT(out.calls, 1, 4000);
        QCOMPARE(out.location.has_value(), hasLocation);
        QCOMPARE(out.regeocode.has_value(), hasAddress);
        // A missing error and an error with code None count as the same here.
        QCOMPARE(out.error ? out.error->code : int(MapError::None), errorCode);
        if (hasAddress) QCOMPARE(out.regeocode->formattedAddress, QStringLiteral("湖北省武汉市洪山区江城理工大学第一教学楼"));

        // A later request finishes: the first one was not answered again meanwhile.
        Outcome second;
        // Configured again so that the first request's fix does not serve the second: a fresh
        // kTeaching fix could answer at once, as in fixTimeFollowsTheAppClock(), and the kLibrary
        // check below would fail.
        PositionSource::shared().configure(QStringLiteral("scripted"));
        manager.requestLocationWithReGeocode(false, [&second](auto l, auto, auto) {
            ++second.calls;
            second.location = l;
        });
        PositionScript later;
        // Two fixes in a row: the first must answer the request, and the second must neither
        // replace its location nor complete it again.
        later.fix(kLibrary).fix(kTeaching);
        later.start();
        QTRY_COMPARE(second.calls, 1);
        QVERIFY(near(second.location->coordinate, kLibrary));
        QCOMPARE(out.calls, 1);
    }

    void sourceSpecs_data()
    {
        QTest::addColumn<QString>("spec");
        QTest::addColumn<bool>("valid");
        QTest::newRow("devserver") << "devserver" << true;
        QTest::newRow("devserver elsewhere") << "devserver:127.0.0.1:9000" << true;
        QTest::newRow("fixed") << "fixed:30.508,114.4164" << true;
        // The test creates no such file, so a spec is judged by its form and not by whether its
        // source can be opened.
        QTest::newRow("nmea file") << "nmea:/tmp/walk.nmea" << true;
        QTest::newRow("system") << "system" << true;
        QTest::newRow("none") << "none" << true;
        QTest::newRow("denied") << "denied" << true;
        // Latitude ends at 90 degrees; the longitude of 114 is fine by itself.
        QTest::newRow("fixed out of range") << "fixed:95,114" << false;
        QTest::newRow("fixed not a number") << "fixed:abc,114" << false;
        // A TCP port has 16 bits, so 65535 is the highest.
        QTest::newRow("port out of range") << "devserver:127.0.0.1:70000" << false;
        QTest::newRow("unknown") << "gps" << false;
    }
    void sourceSpecs()
    {
        QFETCH(QString, spec);
        QFETCH(bool, valid);
        QCOMPARE(PositionSource::isValidSpec(spec), valid);
        PositionSource& source = PositionSource::shared();
        // A known starting point shows that a refused spec changes nothing: after "gps",
        // configure() returns false and spec() still reads "none". An accepted spec is given back
        // exactly as written.
        source.configure(QStringLiteral("none"));
        QCOMPARE(source.configure(spec), valid);
        QCOMPARE(source.spec(), valid ? spec : QStringLiteral("none"));
    }

    void fixedSourceRepeats()
    {
        PositionSource& source = PositionSource::shared();
        QVERIFY(source.configure(QStringLiteral("fixed:30.5073,114.4151")));
        QSignalSpy spy(&source, &PositionSource::positionUpdated);
        source.startUpdating();
        // One signal would only prove that the position is sent at the start; the second shows
        // that it is repeated.
        QTRY_VERIFY_WITH_TIMEOUT(spy.size() >= 2, 4000);
        QVERIFY(near(spy.last().first().value<MapLocation>().coordinate, {30.5073, 114.4151}));
    }

    // A recorded walk through Qt's NMEA source; broken sentences are skipped.
    void recordedNmeaFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("walk.nmea"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        const QDateTime t0 = QDateTime::currentDateTimeUtc();
        f.write(PositionFeed::sentences(kTeaching.latitude, kTeaching.longitude, 1.2, 90, t0));
        f.write("$GPGGA,this is not a sentence*00\r\n");
        f.write("garbage without a dollar\r\n");
        // Splitting at the line feed leaves the two checksum digits and a carriage return at the
        // end. chop(3) removes those three characters, and FF with a new line ending takes their
        // place, so the sentence is well formed except for its checksum.
        QByteArray badChecksum = PositionFeed::sentences(10, 10, 0, 0, t0.addMSecs(500)).split('\n').first();
        badChecksum.chop(3);
        f.write(badChecksum + "FF\r\n");
        f.write(PositionFeed::sentences(kLibrary.latitude, kLibrary.longitude, 1.2, 90, t0.addSecs(1)));
        // Closing writes out what QFile still buffers; otherwise the source could read a file that
        // lacks its last sentences.
        f.close();

        PositionSource& source = PositionSource::shared();
        QVERIFY(source.configure(QStringLiteral("nmea:") + path));
        QSignalSpy spy(&source, &PositionSource::positionUpdated);
        source.startUpdating();
        // The emptiness check comes first because the condition is evaluated again and again, from
        // before the first fix on, when last() has nothing to return.
        QTRY_VERIFY_WITH_TIMEOUT(!spy.isEmpty() && near(spy.last().first().value<MapLocation>().coordinate, kLibrary), 6000);
        QVERIFY(near(spy.first().first().value<MapLocation>().coordinate, kTeaching));
        for (const auto& args : spy) {
            // The tolerance of a whole degree catches even a roughly read 10, 10, while both real
            // points, near 30 and 114, stay far outside it.
            QVERIFY(!near(args.first().value<MapLocation>().coordinate, {10, 10}, 1));
        }
    }

    // The development server's feed over TCP: the demo position, a move, and a dropped
    // connection that is opened again.
    void devserverFeed()
    {
        PositionFeed feed;
        // Port 0 lets the system pick a free one, so a development server already running on this
        // machine does not get in the way. A result of 0 means that listening failed.
        const quint16 port = feed.listen(0);
        QVERIFY(port != 0);
        PositionSource& source = PositionSource::shared();
        QVERIFY(source.configure(QStringLiteral("devserver:127.0.0.1:%1").arg(port)));
        QSignalSpy spy(&source, &PositionSource::positionUpdated);
        source.startUpdating();
        const MapCoordinate demo{PositionFeed::kDemoLatitude, PositionFeed::kDemoLongitude};
        QTRY_VERIFY_WITH_TIMEOUT(!spy.isEmpty(), 5000);
        QVERIFY(near(spy.last().first().value<MapLocation>().coordinate, demo));

        feed.setPosition(kLibrary.latitude, kLibrary.longitude);
        QTRY_VERIFY_WITH_TIMEOUT(near(spy.last().first().value<MapLocation>().coordinate, kLibrary), 5000);

        feed.dropClients();
        // Waiting for 0 first matters: the old connection could otherwise satisfy the wait for one
        // client below.
        QTRY_COMPARE_WITH_TIMEOUT(feed.clientCount(), 0, 3000);
        // Moved while no client is connected, so kTeaching can reach the source only over the new
        // connection.
        feed.setPosition(kTeaching.latitude, kTeaching.longitude);
        QTRY_VERIFY_WITH_TIMEOUT(feed.clientCount() == 1, 6000);
        QTRY_VERIFY_WITH_TIMEOUT(near(spy.last().first().value<MapLocation>().coordinate, kTeaching), 5000);

        // The single request reads the same feed.
        LocationManager manager;
        manager.setLocationTimeout(3);
        Outcome out;
        manager.requestLocationWithReGeocode(false, [&out](auto l, auto g, auto e) {
            ++out.calls;
            out.location = l;
            out.error = e;
        });
        // The wait is longer than the request's three seconds, so a time-out would show as a
        // missing location below and not as a missing completion.
        QTRY_COMPARE_WITH_TIMEOUT(out.calls, 1, 4000);
        QVERIFY(out.location && near(out.location->coordinate, kTeaching));
    }

    void feedPositionsArriveAsGiven_data()
    {
        QTest::addColumn<MapCoordinate>("given");
        QTest::newRow("the demo position") << MapCoordinate{30.508, 114.4164};
        // One unit in the seventh decimal of a degree is 0.000006 minutes, so the sentences need
        // six decimals of minutes: 0.5081234 degrees are 30.487404 minutes.
        QTest::newRow("seven decimals") << MapCoordinate{30.5081234, 114.4163457};
        QTest::newRow("whole minutes") << MapCoordinate{30.5, 114.45};
        // NMEA writes the sign as a hemisphere letter, S and W here, so it has to be put back on
        // reading.
        QTest::newRow("south and west") << MapCoordinate{-33.8688197, -151.2092955};
        // 0.9999999 degrees are 59.999994 minutes; rounded to four decimals they would become
        // 60.0000, which is no valid minute value.
        QTest::newRow("a minute's end") << MapCoordinate{30.9999999, 114.9999999};
    }
    // Positions of up to seven decimals come out of the feed's sentences as the very numbers
    // given, whatever degrees and minutes made of them on the way.
    void feedPositionsArriveAsGiven()
    {
        QFETCH(MapCoordinate, given);
        PositionFeed feed;
        QVERIFY(feed.listen(0) != 0);
        // Set before the source connects, so the feed does not start with the demo position.
        feed.setPosition(given.latitude, given.longitude);
        PositionSource& source = PositionSource::shared();
        QVERIFY(source.configure(QStringLiteral("devserver:127.0.0.1:%1").arg(feed.port())));
        QSignalSpy spy(&source, &PositionSource::positionUpdated);
        source.startUpdating();
        QTRY_VERIFY_WITH_TIMEOUT(!spy.isEmpty(), 5000);
        const MapCoordinate got = spy.last().first().value<MapLocation>().coordinate;
        // The shortest text that reads back to the same double is equal only for equal numbers.
        // QCOMPARE on the doubles themselves would allow a small difference.
        QCOMPARE(QString::number(got.latitude, 'g', QLocale::FloatingPointShortest),
                 QString::number(given.latitude, 'g', QLocale::FloatingPointShortest));
        QCOMPARE(QString::number(got.longitude, 'g', QLocale::FloatingPointShortest),
                 QString::number(given.longitude, 'g', QLocale::FloatingPointShortest));
    }

    // A silent stream: no fix, and the single request reports its error after the time-out.
    void silentStream()
    {
        // The server accepts connections but writes nothing, so the source meets an open stream
        // without data, not a refused connection.
        QTcpServer silent;
        QVERIFY(silent.listen(QHostAddress::LocalHost));
        PositionSource& source = PositionSource::shared();
        QVERIFY(source.configure(QStringLiteral("devserver:127.0.0.1:%1").arg(silent.serverPort())));
        // The test never calls startUpdating(); the request itself has to set the source going.
        LocationManager manager;
        manager.setLocationTimeout(1);
        Outcome out;
        manager.requestLocationWithReGeocode(true, [&out](auto l, auto g, auto e) {
            ++out.calls;
            out.location = l;
            out.error = e;
        });
        QTRY_COMPARE_WITH_TIMEOUT(out.calls, 1, 4000);
        QVERIFY(!out.location);
        // The same code as in the "no fix in time" row of singleLocation(): silence on the stream
        // is reported as an unknown location, not as a refusal.
        QCOMPARE(out.error->code, int(MapError::LocationUnknown));
    }
};

// The Q_OBJECT class is declared in a .cpp file, so the moc output has to be included below for
// its meta-object to be built.
SA_TEST_MAIN(TstMapPosition)
#include "tst_map_position.moc"
