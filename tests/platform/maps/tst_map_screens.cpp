// The map view and the guidance view, headless, driven as a user would; and a small screen
// built only from the kit that walks the whole road against the development server library:
// the map around the demo position, the places of an around search, a walking route to one of
// them and the guidance spoken (recorded) as the position walks the route.
#include "MapScreensFixture.h"

class TstMapScreens : public MapScreensFixture {
    Q_OBJECT
private slots:
    void initTestCase() { setUpSuite(); }
    void cleanup() { tearDownCase(); }

    // A finger's drag is the user's region change; setting the centre is the program's.
    void regionChangeTellsWhoMovedTheMap()
    {
        MapRecorder recorder;
        MapView map;
        map.resize(375, 300);
        map.setDelegate(&recorder);
        map.show();
        ScreenDriver ui(&map);
        const MapCoordinate before = map.centerCoordinate();
        ui.drag(QPoint(180, 150), QPoint(-80, 40));
        QCOMPARE(recorder.regionChanges.size(), 1);
        QCOMPARE(recorder.regionChanges.last(), qMakePair(false, true));
        QVERIFY(map.centerCoordinate().longitude > before.longitude);   // the map moved left: east comes into view
        QVERIFY(map.centerCoordinate().latitude > before.latitude);

        map.setCenterCoordinate(kScreenTeaching, false);
        QCOMPARE(recorder.regionChanges.last(), qMakePair(false, false));
        map.setCenterCoordinate(kScreenLibrary, true);
        QTRY_COMPARE(recorder.regionChanges.last(), qMakePair(true, false));
        QVERIFY(std::fabs(map.centerCoordinate().latitude - kScreenLibrary.latitude) < 1e-7);

        QWheelEvent wheel(QPointF(100, 100), map.mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, 120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        const double zoom = map.zoomLevel();
        QApplication::sendEvent(&map, &wheel);
        QCOMPARE(recorder.regionChanges.last(), qMakePair(false, true));
        QVERIFY(map.zoomLevel() > zoom);
    }

    // Removed annotations give their views back for reuse by identifier; no view from the
    // delegate gives the kit's default pin; a tap opens the callout.
    void viewsReusedAndCallout()
    {
        MapRecorder recorder;
        MapView map;
        map.resize(375, 300);
        map.setDelegate(&recorder);
        map.show();
        map.setCenterCoordinate(kScreenTeaching);
        auto a = CloudPOIAnnotation::initWithCloudPOI(poi(QStringLiteral("第一教学楼"), QStringLiteral("主教学区"), kScreenTeaching));
        auto b = CloudPOIAnnotation::initWithCloudPOI(poi(QStringLiteral("文印店"), QStringLiteral("第一教学楼东侧"), {30.50820, 114.41700}));
        map.addAnnotation(a);
        map.addAnnotation(b);
        QCOMPARE(recorder.viewsMade, 2);
        MapAnnotationView* viewOfA = map.viewForAnnotation(a);
        QCOMPARE(viewOfA->reuseIdentifier(), QStringLiteral("PlaceAroundSearchIndetifier"));
        map.removeAnnotation(a);
        auto c = CloudPOIAnnotation::initWithCloudPOI(poi(QStringLiteral("图书馆"), QStringLiteral("自习室与阅览室"), kScreenLibrary));
        map.addAnnotation(c);
        QCOMPARE(recorder.viewsMade, 2);                 // no new view
        QCOMPARE(map.viewForAnnotation(c), viewOfA);     // A's view serves C
        QCOMPARE(map.annotations().size(), 2);

        ScreenDriver ui(&map);
        QVERIFY(!ui.hasText(QStringLiteral("图书馆")));
        QVERIFY(ui.tap(map.viewForAnnotation(c)));
        QVERIFY(ui.waitForText(QStringLiteral("图书馆")));
        QVERIFY(ui.hasText(QStringLiteral("自习室与阅览室")));
        QCOMPARE(map.selectedAnnotations().value(0), MapAnnotationPtr(c));
        ui.tapAt(QPoint(20, 280));                        // the empty map closes it
        QVERIFY(ui.waitForTextGone(QStringLiteral("图书馆")));

        // Without a delegate view: the kit's pin, with a callout.
        MapView plain;
        plain.resize(375, 300);
        plain.show();
        auto d = std::make_shared<MapPointAnnotation>(kScreenTeaching, QStringLiteral("默认"));
        plain.addAnnotation(d);
        QVERIFY(qobject_cast<MapPinAnnotationView*>(plain.viewForAnnotation(d)));
        QVERIFY(plain.viewForAnnotation(d)->canShowCallout());
        // A coordinate out of range is not drawn.
        auto bad = std::make_shared<MapPointAnnotation>(MapCoordinate{95, 114.4}, QStringLiteral("坏点"));
        plain.addAnnotation(bad);
        QVERIFY(plain.viewForAnnotation(bad)->isHidden());
    }

    // Dragging a draggable pin moves its annotation to where it was dropped.
    void draggingAPinMovesItsAnnotation()
    {
        MapRecorder recorder;
        recorder.draggablePins = true;
        MapView map;
        map.resize(375, 300);
        map.setDelegate(&recorder);
        map.show();
        map.setCenterCoordinate(kScreenTeaching);
        auto pin = std::make_shared<MapPointAnnotation>(kScreenTeaching, QStringLiteral("签到点"));
        map.addAnnotation(pin);
        MapAnnotationView* view = map.viewForAnnotation(pin);
        ScreenDriver ui(&map);
        const QPoint grab = view->geometry().center();
        ui.drag(grab, QPoint(60, 0));
        QCOMPARE(recorder.dragged.size(), 1);
        QCOMPARE(recorder.dragged.first(), pin->coordinate());
        const double east = MapGeometry::distanceOnEllipsoid(kScreenTeaching, {kScreenTeaching.latitude, pin->coordinate().longitude});
        QVERIFY2(std::fabs(east - 60 * map.metersPerPoint()) < 2 * map.metersPerPoint(), qPrintable(QString::number(east)));
        QVERIFY(pin->coordinate().longitude > kScreenTeaching.longitude);
        QVERIFY(std::fabs(pin->coordinate().latitude - kScreenTeaching.latitude) < 2e-5);
        QVERIFY(recorder.regionChanges.isEmpty() || recorder.regionChanges.last().second == false);   // the map did not pan

        // A cloud place keeps its own coordinate.
        auto place = CloudPOIAnnotation::initWithCloudPOI(poi(QStringLiteral("图书馆"), QString(), kScreenLibrary));
        map.addAnnotation(place);
        ui.drag(map.viewForAnnotation(place)->geometry().center(), QPoint(0, 50));
        QCOMPARE(place->coordinate(), kScreenLibrary);
    }

    // The user location: its updates reach the delegate and it is listed while shown.
    void userLocationAndSnapshot()
    {
        MapRecorder recorder;
        MapView map;
        map.resize(375, 300);
        map.setDelegate(&recorder);
        map.show();
        PositionSource::shared().configure(QStringLiteral("scripted"));
        map.setShowsUserLocation(true);
        QVERIFY(map.annotations().contains(map.userLocation()));
        PositionScript script;
        script.fix(kScreenTeaching).wait(50).fix(kScreenLibrary).wait(50).noFix();
        script.start();
        QTRY_COMPARE(recorder.failures.size(), 1);
        QCOMPARE(recorder.updates.size(), 2);
        QCOMPARE(recorder.updates.last().coordinate, kScreenLibrary);
        QCOMPARE(map.userLocation()->coordinate(), kScreenLibrary);     // the last position stays
        QVERIFY(map.viewForAnnotation(map.userLocation())->isVisible());
        map.setShowsUserLocation(false);
        QVERIFY(!map.annotations().contains(map.userLocation()));

        const QImage snapshot = map.takeSnapshot();
        QCOMPARE(snapshot.size(), map.size() * map.devicePixelRatio());
    }

    // Refusal, and a source that never gives a fix, reach the map as failures.
    void locationFailuresReachTheMap_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("errorCode");
        QTest::newRow("refused") << "denied" << int(MapError::LocationDenied);
        QTest::newRow("never a fix") << "none" << int(MapError::LocationUnknown);
    }
    void locationFailuresReachTheMap()
    {
        QFETCH(QString, source);
        QFETCH(int, errorCode);
        MapRecorder recorder;
        MapView map;
        map.setDelegate(&recorder);
        PositionSource::shared().setNoFixPeriodMs(300);
        PositionSource::shared().configure(source);
        map.setShowsUserLocation(true);
        QTRY_VERIFY(!recorder.failures.isEmpty());
        QCOMPARE(recorder.failures.first().code, errorCode);
        QVERIFY(recorder.updates.isEmpty());
        PositionSource::shared().setNoFixPeriodMs(PositionSource::kNoFixPeriodMs);
    }

    // The map as a person sees it: the campus, pins, a sign circle and a route.
    void screenshotOfTheMap()
    {
        MapBaseData::shared().ensureLoaded();
        QTRY_VERIFY(MapBaseData::shared().isLoaded());
        UIWindow window;
        auto* screen = new UIViewController;
        screen->setTitle(QStringLiteral("地图"));
        window.setRootViewController(new UINavigationController(screen));
        window.show();
        MapRecorder recorder;
        auto* map = new MapView(screen->view());
        map->setGeometry(screen->view()->rect());
        map->setDelegate(&recorder);
        map->setCenter(kScreenTeaching, 17, false);
        PositionSource::shared().configure(QStringLiteral("scripted"));
        map->setShowsUserLocation(true);
        PositionScript here;
        here.fix({30.50800, 114.41640}, 15);
        here.start();
        QTRY_COMPARE(recorder.updates.size(), 1);
        map->addAnnotation(CloudPOIAnnotation::initWithCloudPOI(poi(QStringLiteral("第一教学楼"), QStringLiteral("主教学区"), kScreenTeaching)));
        map->addAnnotation(CloudPOIAnnotation::initWithCloudPOI(poi(QStringLiteral("图书馆"), QStringLiteral("自习室与阅览室"), kScreenLibrary)));
        auto third = CloudPOIAnnotation::initWithCloudPOI(poi(QStringLiteral("第三教学楼"), QStringLiteral("外语与艺术类教室"), kScreenThirdTeaching));
        map->addAnnotation(third);
        map->addOverlay(MapCircle::circleWithCenterCoordinate(kScreenTeaching, 150));
        map->addOverlay(MapPolyline::polylineWithCoordinates({{30.50800, 114.41640}, {30.5080, 114.4160}, {30.5060, 114.4160},
                                                               {30.5070, 114.4180}, kScreenThirdTeaching}));
        map->showAnnotations(map->annotations(), false);
        map->selectAnnotation(third, false);
        ScreenDriver ui(&window);
        QVERIFY(ui.hasText(QStringLiteral("外语与艺术类教室")));
        QVERIFY(map->rendererForOverlay(map->overlays().first()));
        const QImage image = map->takeSnapshot();
        // The circle's stroke and the route's blue are drawn.
        bool blue = false;
        for (int y = 0; y < image.height() && !blue; y += 2)
            for (int x = 0; x < image.width() && !blue; x += 2) blue = image.pixelColor(x, y) == QColor(0x1e, 0x88, 0xe5);
        QVERIFY(blue);
        ui.screenshot(QStringLiteral("map_pins_circle_route"));
    }

    // The whole road against the development server library.
    void kitScreenWalksTheRoad()
    {
        PositionFeed feed;
        const quint16 feedPort = feed.listen(0);
        QVERIFY(feedPort != 0);
        PositionSource::shared().configure(QStringLiteral("devserver:127.0.0.1:%1").arg(feedPort));
        SpeechSynthesizer& tts = SpeechSynthesizer::sharedInstance();
        tts.clearRecord();

        UIWindow window;
        auto* screen = new KitDemoScreen;
        window.setRootViewController(new UINavigationController(screen));
        window.show();
        ScreenDriver ui(&window);
        // The places within the sign radius of the demo position, nearest first.
        QVERIFY(ui.waitForText(QStringLiteral("第一教学楼"), 8000));
        QVERIFY(ui.waitForText(QStringLiteral("文印店")));
        QVERIFY(ui.hasText(QStringLiteral("图书馆")));
        QCOMPARE(screen->places.first().name, QStringLiteral("第一教学楼"));
        QCOMPARE(screen->map->overlays().size(), 1);
        QTRY_VERIFY(MapBaseData::shared().isLoaded());
        for (const auto& a : screen->map->annotations()) {
            QTRY_VERIFY(screen->map->rect().contains(screen->map->viewForAnnotation(a)->geometry()));
        }
        ui.screenshot(QStringLiteral("kit_screen_places"));

        // A walking route to the library, the guidance view, and the walk.
        QVERIFY(ui.tapText(QStringLiteral("图书馆")));
        QTRY_VERIFY_WITH_TIMEOUT(screen->guidance && screen->navi->isNavigating(), 8000);
        const MapRoute route = screen->navi->route();
        QVERIFY(route.length > 100);
        QVERIFY(ui.waitForText(QStringLiteral("关闭")));
        QList<QPair<double, double>> walk;
        for (const MapCoordinate& c : route.line) walk.append({c.latitude, c.longitude});
        feed.walk(walk, 30);
        QTRY_VERIFY_WITH_TIMEOUT(!screen->navi->isNavigating(), 20000);
        QTRY_VERIFY(tts.spokenTexts().size() >= 2);
        const QStringList spoken = tts.spokenTexts();
        QVERIFY2(spoken.first().startsWith(QStringLiteral("开始步行导航，全程")), qPrintable(spoken.join(" | ")));
        QTRY_COMPARE(tts.spokenTexts().last(), QStringLiteral("已到达目的地附近，本次导航结束"));
        ui.screenshot(QStringLiteral("kit_screen_arrived"));
        QVERIFY(ui.tap(ui.findButton(QStringLiteral("关闭"))));
        QTRY_VERIFY(!screen->presentedViewController());
        QTRY_VERIFY(tts.recordedCalls().contains(QStringLiteral("stop")));
    }
};

SA_TEST_MAIN(TstMapScreens)
#include "tst_map_screens.moc"
