// The sign-in's place step: the order of the first search, the picks, an unknown place and
// going back, and a failed lookup.
#include "ActivitySignFixture.h"

namespace actsign {

MapCloudPOI poi(const QString& name, const MapCoordinate& at, const QString& address = QStringLiteral("学生活动中心"))
{
    return SignFixtures::cloudPoi(name, at, address);
}

} // namespace actsign

class TstActivitySignPlace : public ActivitySignFixture {
    Q_OBJECT

private:
    StuActivityLocationMapViewController* openMap(qint64 addressId)
    {
        auto* map = new StuActivityLocationMapViewController;
        map->setAddressId(addressId);
        map->setActRoleId(ActivityWorld::kSignRole);
        map->setSignType(2);
        listScreen = new UIViewController;
        openStack({listScreen, new UIViewController, map});
        return map;
    }

private slots:
    void initTestCase() { setUpSuite(); }
    void cleanupTestCase() { tearDownSuite(); }
    void init() { setUpCase(); }
    void cleanup() { tearDownCase(); }

    // Whatever the order of the sign place lookup (from the cache at once, or from the server)
    // and the first fix, no search goes out before both are known, and then exactly one,
    // around the fix with the radius cut to whole metres.
    void mapFirstSearchOrder_data()
    {
        QTest::addColumn<bool>("cached");
        QTest::addColumn<bool>("fixFirst");
        QTest::newRow("cache, then fix") << true << false;
        QTest::newRow("server, then fix") << false << false;
        QTest::newRow("fix, then server") << false << true;
    }
    void mapFirstSearchOrder()
    {
        QFETCH(bool, cached);
        QFETCH(bool, fixFirst);
        // The place of "fix, then server" waits at its gate until the fix has been read,
        // whatever the seed.
        const auto place31 = std::make_shared<DevReplyGate>();
        if (!fixFirst) place31->open();
        server.setHandler(kPositions, [place31](const DevRequest&) {
            DevReply reply = DevReply::success(QJsonObject{{"addressList", QJsonArray{place(31, kSignPlace, 150.9)}}});
            reply.gate = place31;
            return reply;
        });
        if (cached) {
            bool done = false;
            CommonCacheService::getInstance().getSchoolPosition(DemoAccounts::kSchoolId, [&](const GetSchoolPositionsResult&) { done = true; }, {});
            QVERIFY(TestSupport::waitFor([&] { return done; }));
        }
        MapSearchDouble search;
        const MapCoordinate here = eastOf(kSignPlace, 40);
        // A fix the source already holds reaches the map at its first turn of the event loop,
        // before any reply of the server can.
        if (fixFirst) PositionSource::shared().deliverLocation(MapLocation{here});
        auto* map = openMap(31);
        if (cached) QCOMPARE(map->radiusDistance(), 150.9f);   // answered while loading
        ScreenDriver ui(window.get());
        if (fixFirst) {
            QVERIFY(TestSupport::waitFor([&] { return map->nowLocation() == here; }));
            QCOMPARE(map->radiusDistance(), 0.0f);   // the place is still on its way
            // "重新定位" waits for the place too.
            QVERIFY(ui.tap(map->reLocationAgain()));
            QCOMPARE(int(search.requests().size()), 0);
            place31->open();
        }
        QVERIFY(TestSupport::waitFor([&] { return map->radiusDistance() == 150.9f; }));
        if (!fixFirst) {
            QVERIFY(TestSupport::settle());
            QCOMPARE(int(search.requests().size()), 0);   // no search around (0, 0)
            // Nor by "重新定位" before the first fix.
            QVERIFY(ui.tap(map->reLocationAgain()));
            QVERIFY(TestSupport::settle());
            QCOMPARE(int(search.requests().size()), 0);
            PositionSource::shared().deliverLocation(MapLocation{here});
        }
        QVERIFY(TestSupport::waitFor([&] { return search.requests().size() == 1; }));
        const auto requests = search.requests();   // a copy: the request below points into it
        const CloudPOIAroundSearchRequest* req = requests.first().cloud();
        QVERIFY(req);
        QCOMPARE(req->radius, 150);
        QCOMPARE(req->center, here);
        QCOMPARE(req->keywords, QString());
        QCOMPARE(req->offset, 0);
        QCOMPARE(req->tableId, AppConfig::instance().mapsCloudTableId());
        const auto circle = std::dynamic_pointer_cast<MapCircle>(map->mapView()->overlays().last());
        QVERIFY(circle);
        QCOMPARE(circle->radius(), double(150.9f));
        // Later fixes only move the position; re-locate adds a search and a circle.
        PositionSource::shared().deliverLocation(MapLocation{eastOf(kSignPlace, 50)});
        QVERIFY(TestSupport::settle());
        QCOMPARE(int(search.requests().size()), 1);
        QVERIFY(ui.tap(map->reLocationAgain()));
        QCOMPARE(int(search.requests().size()), 2);
        QCOMPARE(int(map->mapView()->overlays().size()), 2);
    }

    // The picks: inside the radius (up to the boundary, by the kit's distance) opens the
    // questions with the role and the sign type, the tab bar hidden; beyond it the alert, and
    // the row stays selected. The list texts: the city for a nameless place, the footer. The
    // last of two places with the id wins.
    void mapPicks()
    {
        server.setHandler(kPositions, [](const DevRequest&) {
            return DevReply::success(QJsonObject{{"addressList", QJsonArray{place(31, {1, 1}, 900), place(32, {2, 2}, 50),
                                                                             place(31, kSignPlace, 150.9)}}});
        });
        MapSearchDouble search;
        auto* map = openMap(31);
        QVERIFY(TestSupport::waitFor([&] { return map->radiusDistance() == 150.9f; }));
        QCOMPARE(map->biaoShangkeCllocation(), kSignPlace);
        PositionSource::shared().deliverLocation(MapLocation{kStanding});
        QVERIFY(TestSupport::waitFor([&] { return search.requests().size() == 1; }));
        QCOMPARE(map->mapView()->zoomLevel(), 17.0);   // until the places' pins are shown
        const double radius = double(150.9f);
        const MapCoordinate inside = eastOf(kSignPlace, radius - 0.01);
        const MapCoordinate outside = eastOf(kSignPlace, radius + 0.5);
        QVERIFY(map->getTheResultWithShangKeLocation(kSignPlace, inside) <= radius);
        QVERIFY(map->getTheResultWithShangKeLocation(kSignPlace, outside) > radius);
        search.answerCloud(0, {poi(QStringLiteral("稍远之处"), outside), poi(QString(), inside, QStringLiteral("北侧草坪")),
                               poi(QStringLiteral("边界之内"), inside)});
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(QStringLiteral("边界之内")));
        QVERIFY(ui.hasText(QStringLiteral("武汉市")));
        QVERIFY(ui.hasText(QStringLiteral("北侧草坪")));
        QVERIFY(ui.hasText(QStringLiteral("已无更多位置")));
        QCOMPARE(map->title(), QStringLiteral("地图定位"));
        ui.screenshot("activity_sign_map");
        QVERIFY(ui.tapText(QStringLiteral("稍远之处")));
        QVERIFY(answer(map, StuActivityLocationMapViewController::kTooFar, QStringLiteral("确定")));
        QCOMPARE(nav->topViewController(), map);
        QVERIFY(map->theTableView()->indexPathForSelectedRow().has_value());
        QCOMPARE(map->theTableView()->indexPathForSelectedRow()->row, 0);
        QVERIFY(ui.tapText(QStringLiteral("边界之内")));
        QVERIFY(TestSupport::waitFor([&] { return qobject_cast<StdActivitySignAnswerController*>(nav->topViewController()); }));
        auto* answerScreen = qobject_cast<StdActivitySignAnswerController*>(nav->topViewController());
        QCOMPARE(answerScreen->actRoleId, ActivityWorld::kSignRole);
        QCOMPARE(answerScreen->signType, qint64(2));
        QVERIFY(answerScreen->hidesBottomBarWhenPushed());
        // No coordinate went to the server.
        for (const DevRequest& r : server.requests()) {
            QVERIFY2(!r.params.contains("latitude") && !r.params.contains("longitude"), qPrintable(r.path));
        }
    }

    // An unknown place: radius 0, every pick refused; a failed search keeps the list; "返回"
    // goes back to the detail (one screen).
    void mapUnknownPlaceAndBack()
    {
        MapSearchDouble search;
        auto* map = openMap(999);
        PositionSource::shared().deliverLocation(MapLocation{kSignPlace});
        QVERIFY(TestSupport::waitFor([&] { return search.requests().size() == 1; }));
        QCOMPARE(map->radiusDistance(), 0.0f);
        QCOMPARE(map->biaoShangkeCllocation(), MapCoordinate{});
        QCOMPARE(search.requests().first().cloud()->radius, 0);
        search.answerCloud(0, {poi(QStringLiteral("就在这里"), kSignPlace)});
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(QStringLiteral("就在这里")));
        QVERIFY(ui.tap(map->reLocationAgain()));
        search.fail(1, MapError{MapError::ServiceError, QStringLiteral("down")});
        QVERIFY(TestSupport::settle());
        QVERIFY(ui.hasText(QStringLiteral("就在这里")));
        QVERIFY(ui.tapText(QStringLiteral("就在这里")));
        QVERIFY(answer(map, StuActivityLocationMapViewController::kTooFar, QStringLiteral("确定")));
        UIViewController* detail = nav->viewControllers().at(2);
        QVERIFY(ui.tap(ui.findButton(QStringLiteral("返回"))));
        QVERIFY(landsOn(detail));
    }

    // The school's places cannot be read: the message with "确定", then back to the detail.
    void mapLookupFails()
    {
        server.setHandler(kPositions, [](const DevRequest&) { return DevReply::failure(500, QStringLiteral("学校位置暂不可用")); });
        MapSearchDouble search;
        auto* map = openMap(9);
        UIViewController* detail = nav->viewControllers().at(2);
        QVERIFY(alertShows(map, QStringLiteral("学校位置暂不可用")));
        QCOMPARE(buttonsOf(map), QStringList({"确定"}));
        QVERIFY(answer(map, QStringLiteral("学校位置暂不可用"), QStringLiteral("确定")));
        QVERIFY(landsOn(detail));
        QCOMPARE(int(search.requests().size()), 0);
    }
};

SA_TEST_MAIN(TstActivitySignPlace)
#include "tst_activity_sign_place.moc"
