// The new student's "报到路线" driven as a user would against the development server's
// enrollment and maps worlds: pins, timeline, the "导航" sheet, route outcomes and spoken
// guidance, with the navigator double and the speech recorder.
#include "ArrivalFixture.h"

namespace arrival {

class TstArrivalRoute : public ArrivalFixture {
    Q_OBJECT
private slots:
    void initTestCase() { setUpSuite(); }
    void init() { setUpCase(); }
    void cleanup() { tearDownCase(); }

    // ---- "报到路线"

    void routeShowsPinsAndTimeline()
    {
        RouteNavigationDouble routes;
        ScreenDriver ui;
        auto* route = openRoute(ui);
        QVERIFY(route);
        QCOMPARE(route->title(), QStringLiteral("报到路线"));
        QVERIFY(ui.hasText(QStringLiteral("导航")));
        QCOMPARE(route->mapView()->height(), EnrollRouteController::kMapHeight);
        QVERIFY(!route->mapView()->showsUserLocation());
        QCOMPARE(route->tableView()->y(), EnrollRouteController::kMapHeight + EnrollRouteController::kListGap);

        // Pins in the server's order, titled with the places, red with callouts.
        const QStringList places{"学校南大门", "学生活动中心", "第一教学楼", "图书馆", "学生公寓1栋", "体育馆"};
        QStringList titles;
        for (const MapAnnotationPtr& a : route->mapView()->annotations()) {
            titles << a->title();
            auto* pin = qobject_cast<MapPinAnnotationView*>(route->mapView()->viewForAnnotation(a));
            QVERIFY(pin);
            QCOMPARE(pin->reuseIdentifier(), EnrollRouteController::kPinReuseIdentifier);
            QVERIFY(pin->canShowCallout());
            QVERIFY(pin->animatesDrop());
            QCOMPARE(pin->pinColor(), MapPinAnnotationView::Red);
        }
        QCOMPARE(titles, places);
        QCOMPARE(route->mapView()->annotations().at(1)->coordinate().longitude, 114.41288);

        // Every pin can be told apart and tapped: a tap on its head opens its own callout, whole
        // inside the map and off the pin (above it, or below it at the map's top).
        MapView* map = route->mapView();
        auto* callout = map->findChild<MapCalloutView*>();
        QVERIFY(callout);
        for (const MapAnnotationPtr& a : map->annotations()) {
            MapAnnotationView* pin = map->viewForAnnotation(a);
            // A tap on the empty map first closes the last callout, which may lie over the pin.
            QVERIFY(ui.tapAt(map->mapTo(ui.root(), QPoint(4, map->height() / 2))));
            QVERIFY(!callout->isVisible());
            QVERIFY(ui.tapAt(pin->mapTo(ui.root(), QPoint(pin->width() / 2, pin->width() / 2))));
            QVERIFY2(map->selectedAnnotations() == QList<MapAnnotationPtr>{a}, qPrintable(a->title()));
            QVERIFY(callout->isVisible());
            QCOMPARE(callout->title(), a->title());
            QVERIFY2(map->rect().contains(callout->geometry()), qPrintable(a->title()));
            QVERIFY2(!callout->geometry().intersects(pin->geometry()), qPrintable(a->title()));
        }

        // Rows in the same order, dots cycling through the four colours.
        const QStringList colours{"#eb4f38", "#56abe4", "#ea8010", "#00bb9c", "#eb4f38", "#56abe4"};
        QCOMPARE(route->numberOfRowsInSection(route->tableView(), 0), 6);
        for (int i = 0; i < 6; ++i) {
            const NSIndexPath ip = NSIndexPath::indexPathForRow(i, 0);
            route->tableView()->scrollToRowAtIndexPath(ip, UITableViewScrollPosition::Bottom, false);
            EnrollRouteCell* cell = nullptr;
            QVERIFY(TestSupport::waitFor([&] {
                cell = qobject_cast<EnrollRouteCell*>(route->tableView()->cellForRowAtIndexPath(ip));
                return cell != nullptr;
            }));
            QCOMPARE(cell->addrLabel->text(), places[i]);
            QCOMPARE(cell->circleColor().name(), colours[i]);
            // The row is as tall as its texts, and the timeline runs through it.
            QVERIFY(cell->height() >= cell->timeLabel->geometry().bottom());
            QCOMPARE(cell->circleView->geometry(), QRect(32, 30, 8, 8));
        }
        route->tableView()->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0), UITableViewScrollPosition::Top, false);
        QVERIFY(ui.hasText(QStringLiteral("入校登记")));
        QVERIFY(ui.hasText(QStringLiteral("08:00-18:00 出示录取通知书")));
        QCOMPARE(server.lastRequest(P::kIsAllowShowLine)->params.value("stdId").toInteger(), *arrivalSession().studentInfo()->stdId);
        QTRY_VERIFY(MapBaseData::shared().isLoaded());
        ui.screenshot(QStringLiteral("arrival_route"));
    }

    // Each place of the route is named by its own pin, on the painted map: every stop's name
    // (the south gate's, 学生公寓1栋 of 入住宿舍 too) stands beside its pin, and no base map
    // name stands beside a pin it does not belong to (学生公寓5栋, a few metres north of the
    // gate, once took the gate's place; 一栋篮球场 that of 学生公寓1栋). Read from the pixels:
    // each name's box on the painted map holds that name as the map's font draws it alone,
    // not another name nor a pin over it.
    void routePlacesAreNamedByTheirOwnPins()
    {
        RouteNavigationDouble routes;
        ScreenDriver ui;
        auto* route = openRoute(ui);
        QVERIFY(route);
        QTRY_VERIFY(MapBaseData::shared().isLoaded());
        MapView* map = route->mapView();
        QVERIFY(TestSupport::settle());   // the pins have dropped in
        QHash<QString, QRect> pins;
        for (const MapAnnotationPtr& a : map->annotations()) pins.insert(a->title(), map->viewForAnnotation(a)->geometry());
        QHash<QString, QRectF> names;
        for (const auto& [name, box] : map->placeNamesShown()) names.insert(name, box);
        // Beside: within a few points of the pin (a name under a pin stands clear of its point's
        // dot too), not on it.
        const auto beside = [](const QRectF& box, const QRect& pin, double reach = 7) {
            return box.intersects(QRectF(pin).adjusted(-reach, -reach, reach, reach)) && !box.intersects(QRectF(pin));
        };
        QVERIFY(pins.contains(QStringLiteral("学生公寓1栋")));
        QVERIFY(pins.contains(QStringLiteral("学校南大门")));
        const QImage painted = map->grab().toImage();
        QFont font = map->font();
        font.setPixelSize(MapLabelPlacement::kFontPx);
        for (auto it = pins.cbegin(); it != pins.cend(); ++it) {
            if (!map->rect().contains(it.value())) continue;
            QVERIFY2(names.contains(it.key()), qPrintable(it.key() + QStringLiteral(" has no name on the map")));
            QVERIFY2(beside(names.value(it.key()), it.value()), qPrintable(it.key()));
            // The name drawn alone in the map's font, against the map's pixels in its box.
            const QRect box = names.value(it.key()).toAlignedRect();
            QImage alone(box.size(), QImage::Format_ARGB32_Premultiplied);
            alone.fill(Qt::transparent);
            QPainter p(&alone);
            p.setFont(font);
            p.setPen(Qt::black);
            p.drawText(QRectF(names.value(it.key()).translated(-box.topLeft())), Qt::AlignCenter, it.key());
            p.end();
            int glyph = 0, matched = 0;
            for (int y = 0; y < alone.height(); ++y)
                for (int x = 0; x < alone.width(); ++x) {
                    if (qAlpha(alone.pixel(x, y)) < 200) continue;
                    ++glyph;
                    const QColor c = painted.pixelColor(box.topLeft() + QPoint(x, y));
                    matched += qAbs(c.red() - 0x5f) + qAbs(c.green() - 0x63) + qAbs(c.blue() - 0x68) < 90;
                }
            QVERIFY2(glyph > 20 && matched >= glyph * 8 / 10,
                     qPrintable(QStringLiteral("%1: %2 of %3 glyph pixels on the map").arg(it.key()).arg(matched).arg(glyph)));
        }
        for (auto it = names.cbegin(); it != names.cend(); ++it) {
            if (pins.contains(it.key())) continue;
            for (auto pin = pins.cbegin(); pin != pins.cend(); ++pin)
                QVERIFY2(!beside(it.value(), pin.value(), 4), qPrintable(it.key() + QStringLiteral(" beside the pin of ") + pin.key()));
        }
        ui.screenshot(QStringLiteral("arrival_route_names_by_their_pins"));
    }

    void routeRefusedOrEmptyPops_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("nodes");   // the reply's regLineNoteList; "-" absent
        QTest::addColumn<QString>("alert");
        QTest::newRow("refused") << true << QString() << QStringLiteral("迎新路线尚未发布，请稍后查看");
        QTest::newRow("absent list") << false << QStringLiteral("-") << EnrollRouteController::kNoRoute;
        QTest::newRow("empty list") << false << QStringLiteral("[]") << EnrollRouteController::kNoRoute;
        QTest::newRow("failed load") << false << QStringLiteral("fail") << QStringLiteral("路线读取失败");
    }
    void routeRefusedOrEmptyPops()
    {
        QFETCH(bool, refused);
        QFETCH(QString, nodes);
        QFETCH(QString, alert);
        if (refused) {
            signIn(kArrivalRefused);
        } else {
            server.setHandler(P::kGetRegLineNoteList, [nodes](const DevRequest&) {
                if (nodes == QLatin1String("fail")) return DevReply::failure(500, QStringLiteral("路线读取失败"));
                if (nodes == QLatin1String("-")) return DevReply::success(QJsonObject{});
                return DevReply::success(QJsonObject{{"regLineNoteList", QJsonArray{}}});
            });
        }
        ScreenDriver ui;
        auto* route = push<EnrollRouteController>(ui);
        QVERIFY(TestSupport::waitFor([&] { return shownAlert(route) != nullptr; }, 8000));
        QVERIFY(ui.hasText(QStringLiteral("提示")));
        QCOMPARE(shownAlert(route)->message(), alert);
        QVERIFY(!route->tableView());
        QVERIFY(route->mapView()->annotations().isEmpty());
        QVERIFY(ui.tapText(QStringLiteral("确定")));
        QVERIFY(TestSupport::waitFor([this] { return nav->viewControllers().size() == 1; }));
        server.removeHandler(P::kGetRegLineNoteList);
    }

    // Nodes without a readable place stay in the list and the sheet but get no pin (none at
    // 0,0, and the map frames only the pinned ones); choosing one fails at once.
    void routeNodesWithoutAPlace()
    {
        server.setHandler(P::kGetRegLineNoteList, [](const DevRequest&) {
            return DevReply::success(QJsonObject{{"regLineNoteList", QJsonArray{
                QJsonObject{{"noteName", "入校登记"}, {"noteAddrName", "学校南大门"}, {"latitude", 30.50412}, {"longitude", 114.41588}},
                QJsonObject{{"noteName", "学院报到"}, {"noteAddrName", "学生活动中心"}, {"longitude", "114.41538"}},
                QJsonObject{{"noteName", "领取校园卡"}, {"noteAddrName", "图书馆"}, {"latitude", 30.50732}, {"longitude", "待定"}},
                QJsonObject{{"noteName", "入住宿舍"}, {"noteAddrName", "学生公寓1栋"}, {"latitude", 30.50502}, {"longitude", 114.41458}}}}});
        });
        RouteNavigationDouble routes;
        ScreenDriver ui;
        auto* route = push<EnrollRouteController>(ui);
        QSignalSpy loaded(route, &EnrollRouteController::routeLoaded);
        QVERIFY(TestSupport::waitFor([&] { return !loaded.isEmpty(); }, 8000));
        QVERIFY(settled());
        QStringList pinned;
        for (const MapAnnotationPtr& a : route->mapView()->annotations()) {
            pinned << a->title();
            QVERIFY(a->coordinate().latitude > 30 && a->coordinate().longitude > 114);
        }
        QCOMPARE(pinned, (QStringList{"学校南大门", "学生公寓1栋"}));
        // Framed on the campus, not on the open sea.
        QVERIFY(std::fabs(route->mapView()->centerCoordinate().latitude - 30.505) < 0.01);
        QCOMPARE(route->numberOfRowsInSection(route->tableView(), 0), 4);

        QVERIFY(ui.tapText(QStringLiteral("导航")));
        QVERIFY(TestSupport::waitFor([&] { return shownAlert(route) != nullptr; }));
        QVERIFY(ui.tapText(QStringLiteral("学院报到")));
        QVERIFY(ui.waitForText(EnrollRouteController::kRouteFailed));
        QVERIFY(routes.requests().isEmpty());
        ui.screenshot(QStringLiteral("arrival_route_unplaced_nodes"));
        server.removeHandler(P::kGetRegLineNoteList);
    }

    void routeSheetBeforeAndAfterTheNodes()
    {
        // The nodes are held back: "导航" offers "取消" alone.
        const DevServer::Handler nodes = server.handler(P::kGetRegLineNoteList);
        QVERIFY(nodes);
        server.setHandler(P::kGetRegLineNoteList, [](const DevRequest&) {
            DevReply held;
            held.never = true;
            return held;
        });
        RouteNavigationDouble routes;
        ScreenDriver ui;
        auto* route = push<EnrollRouteController>(ui);
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(P::kGetRegLineNoteList) == 1; }, 8000));
        QVERIFY(settled());
        QVERIFY(ui.tapText(QStringLiteral("导航")));
        QVERIFY(TestSupport::waitFor([&] { return shownAlert(route) != nullptr; }));
        QCOMPARE(actionTitles(shownAlert(route)), QStringList{QStringLiteral("取消")});
        QVERIFY(ui.tapText(QStringLiteral("取消")));
        QVERIFY(TestSupport::waitFor([&] { return !route->presentedViewController(); }));
        QVERIFY(routes.requests().isEmpty());
        server.setHandler(P::kGetRegLineNoteList, nodes);

        // A new screen with the nodes: "取消" first, then the tasks in the server's order.
        auto* second = new EnrollRouteController;
        QSignalSpy loaded(second, &EnrollRouteController::routeLoaded);
        nav->pushViewController(second, false);
        QVERIFY(TestSupport::waitFor([&] { return !loaded.isEmpty(); }, 8000));
        QVERIFY(settled());
        QVERIFY(ui.tapText(QStringLiteral("导航")));
        QVERIFY(TestSupport::waitFor([&] { return shownAlert(second) != nullptr; }));
        QCOMPARE(actionTitles(shownAlert(second)),
                 (QStringList{"取消", "入校登记", "学院报到", "缴费与绿色通道", "领取校园卡", "入住宿舍", "领取军训服装"}));
        ui.screenshot(QStringLiteral("arrival_route_sheet"));
    }

    void routeGuidanceRoad()
    {
        PositionSource::shared().configure(QStringLiteral("scripted"));
        RouteNavigationDouble routes;
        SpeechSynthesizer& tts = SpeechSynthesizer::sharedInstance();
        ScreenDriver ui;
        auto* route = push<EnrollRouteController>(ui);
        QSignalSpy loaded(route, &EnrollRouteController::routeLoaded);
        QVERIFY(TestSupport::waitFor([&] { return !loaded.isEmpty(); }, 8000));
        QVERIFY(settled());
        QPointer<RouteGuidanceViewController> guidance = route->naviViewController();
        QVERIFY(guidance);

        // A failure: the toast, and the screen as it was.
        QVERIFY(ui.tapText(QStringLiteral("导航")));
        QVERIFY(TestSupport::waitFor([&] { return shownAlert(route) != nullptr; }));
        QVERIFY(ui.tapText(QStringLiteral("学院报到")));
        QVERIFY(TestSupport::waitFor([&] { return routes.requests().size() == 1; }));
        QVERIFY(ui.waitForText(EnrollRouteController::kCalculating));
        QCOMPARE(routes.requests().first().mode, RouteNavigationManager::Walking);
        // While it computes, "导航" offers nothing more.
        QVERIFY(TestSupport::waitFor([&] { return !route->presentedViewController(); }));
        QVERIFY(ui.tapText(QStringLiteral("导航")));
        QVERIFY(!route->presentedViewController());
        QCOMPARE(routes.requests().first().endPoints, (QList<MapCoordinate>{{30.50592, 114.41288}}));
        routes.fail(0, MapError{});
        QVERIFY(ui.waitForText(EnrollRouteController::kRouteFailed));
        QVERIFY(!route->naviManager()->isGuidanceViewPresented());
        QVERIFY(ui.waitForTextGone(EnrollRouteController::kRouteFailed, 8000));

        // Success: the toast, then the guidance view and GPS guidance.
        QVERIFY(ui.tapText(QStringLiteral("导航")));
        QVERIFY(TestSupport::waitFor([&] { return shownAlert(route) != nullptr; }));
        QVERIFY(ui.tapText(QStringLiteral("领取校园卡")));
        QVERIFY(TestSupport::waitFor([&] { return routes.requests().size() == 2; }));
        QCOMPARE(routes.requests().at(1).endPoints, (QList<MapCoordinate>{{30.50732, 114.41508}}));
        MapRoute walk;
        walk.line = {{30.5080, 114.4164}, {30.5076, 114.4164}, {30.50732, 114.41508}};
        walk.length = 170;
        walk.time = 140;
        walk.steps = {{MapRouteStep::Start, 45, QStringLiteral("学府大道"), 0}, {MapRouteStep::Right, 125, QString(), 1}};
        routes.succeed(1, walk);
        QVERIFY(ui.waitForText(EnrollRouteController::kRouteOk));
        QVERIFY(TestSupport::waitFor([&] { return route->naviManager()->isNavigating(); }, 8000));
        QCOMPARE(routes.calls().mid(0, 2), (QStringList{"present", "start"}));
        QVERIFY(route->naviManager()->isGuidanceViewPresented());
        QVERIFY(ui.waitForText(QStringLiteral("关闭")));
        QVERIFY(tts.recordedCalls().value(0).startsWith(QStringLiteral("speak:开始步行导航")));

        // Prompts reach the speech worker; the turn indicator asks for the current one again.
        routes.sendGuidance(QStringLiteral("前方45米右转"), RouteNavigationManager::GuidanceTurn, 1);
        QVERIFY(tts.recordedCalls().contains(QStringLiteral("speak:前方45米右转")));
        const qsizetype spokenBefore = tts.spokenTexts().size();
        QVERIFY(ui.tap(guidance->view()->findChild<QWidget*>(QStringLiteral("turnIndicator"))));
        QVERIFY(routes.calls().contains(QStringLiteral("repeat")));
        QVERIFY(tts.spokenTexts().size() > spokenBefore);
        ui.screenshot(QStringLiteral("arrival_route_guidance"));

        // "更多" switches the show mode back and forth.
        guidance->setShowMode(0);
        QVERIFY(ui.tap(ui.findButton(QStringLiteral("更多"))));
        QCOMPARE(guidance->showMode(), 1);
        QVERIFY(ui.tap(ui.findButton(QStringLiteral("更多"))));
        QCOMPARE(guidance->showMode(), 0);

        // A prompt then close at once: the stop comes after every speak, and nothing follows it.
        routes.sendGuidance(QStringLiteral("前方路口左转"), RouteNavigationManager::GuidanceTurn, 1);
        QVERIFY(ui.tap(ui.findButton(QStringLiteral("关闭"))));
        QVERIFY(TestSupport::waitFor([&] { return !route->presentedViewController(); }));
        QVERIFY(!route->naviManager()->isNavigating());
        QStringList calls = tts.recordedCalls();
        QCOMPARE(calls.last(), QStringLiteral("stop"));
        QVERIFY(calls.indexOf(QStringLiteral("speak:前方路口左转")) < calls.lastIndexOf(QStringLiteral("stop")));
        QVERIFY(routes.calls().contains(QStringLiteral("dismiss")));
        QCOMPARE(tts.recordedCalls().last(), QStringLiteral("stop"));
        // The view stays the screen's, for the next run.
        QVERIFY(guidance);
        QVERIFY(route->naviViewController() == guidance.data());
        QCOMPARE(nav->topViewController(), static_cast<UIViewController*>(route));
    }

    // The calculation's outcome is read where the user looks: a refusal that comes after its
    // overlay went shows on one of its own, and one that comes while a screen stands over the
    // route waits, overlay and all, until the route is on top again (it played unseen under it).
    void routeRefusalIsSeen_data()
    {
        QTest::addColumn<bool>("covered");
        QTest::newRow("the overlay gone") << false;
        QTest::newRow("covered") << true;
    }
    void routeRefusalIsSeen()
    {
        QFETCH(bool, covered);
        RouteNavigationDouble routes;
        ScreenDriver ui;
        auto* route = push<EnrollRouteController>(ui);
        QSignalSpy loaded(route, &EnrollRouteController::routeLoaded);
        QVERIFY(TestSupport::waitFor([&] { return !loaded.isEmpty(); }, 8000));
        QVERIFY(settled());
        route->chooseNode(1);
        QVERIFY(TestSupport::waitFor([&] { return routes.requests().size() == 1; }));
        QVERIFY(ui.waitForText(EnrollRouteController::kCalculating));
        if (covered) {
            nav->pushViewController(new UIViewController, false);
            QVERIFY(settled());
        } else {
            ProgressHUD::hideHUDForView(route->view(), false);
            QVERIFY(TestSupport::waitFor([&] { return route->view()->findChildren<ProgressHUD*>().isEmpty(); }, TestSupport::kPatienceMs, true));
        }
        routes.fail(0, MapError{});
        QVERIFY(TestSupport::settle());
        if (covered) {
            // Nothing played under the screen over it: the route still holds its spinner.
            for (ProgressHUD* hud : route->view()->findChildren<ProgressHUD*>())
                QVERIFY(!(hud->isShowing() && hud->labelText() == EnrollRouteController::kRouteFailed));
            nav->popViewControllerAnimated(false);
            QVERIFY(settled());
        }
        QVERIFY(ui.waitForText(EnrollRouteController::kRouteFailed));
        QVERIFY(ui.waitForTextGone(EnrollRouteController::kRouteFailed, 8000));
        QVERIFY(!route->naviManager()->isGuidanceViewPresented());
        QCOMPARE(nav->topViewController(), static_cast<UIViewController*>(route));
    }

    // A screen gone before the kit answers: the answer is dropped.
    void routeAnswerAfterTheScreenWent()
    {
        RouteNavigationDouble routes;
        ScreenDriver ui;
        auto* route = push<EnrollRouteController>(ui);
        QSignalSpy loaded(route, &EnrollRouteController::routeLoaded);
        QVERIFY(TestSupport::waitFor([&] { return !loaded.isEmpty(); }, 8000));
        route->chooseNode(0);
        QVERIFY(TestSupport::waitFor([&] { return routes.requests().size() == 1; }));
        QPointer<EnrollRouteController> guard(route);
        nav->popViewControllerAnimated(false);
        QVERIFY(TestSupport::waitFor([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return !guard;
        }));
        QVERIFY(!routes.requests().first().manager);
        routes.succeed(0, MapRoute{});
        routes.fail(0, MapError{});
        QVERIFY(routes.calls().isEmpty());
    }
};

} // namespace arrival

SA_TEST_MAIN(arrival::TstArrivalRoute)
#include "tst_arrival_route.moc"
