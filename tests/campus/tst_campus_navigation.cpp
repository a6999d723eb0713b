// Campus navigation and the location test, driven as a user would: the name filter of the
// places (case, empty text, a nameless place, cancelling), the mode sheet, walking and driving
// routes to the place shown, a refused place without coordinates, a whole run with its spoken
// prompts (close stops speech, drops what waits and speaks nothing later), the display-mode
// toggle, back with an active search; the location test's texts and number forms, distance,
// search radius, nearby places on the map, and its failures. Screenshots of the filtered list,
// the guidance view and the finished test when SCREENSHOT_DIR is set.
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"

#include "campus/navigation/LocationTestController.h"
#include "campus/navigation/SchoolBuildingsController.h"
#include "campus/navigation/SchoolPositionsController.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DevServer.h"
#include "devserver/MapsRoutes.h"
#include "devserver/PositionFeed.h"
#include "foundation/net/CommonHttpTool.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/AppSessionValues.h"
#include "foundation/store/CommonCacheService.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "foundation/ui/BaseSearchController.h"
#include "foundation/ui/NavigationBarStyle.h"
#include "foundation/ui/TextCells.h"
#include "platform/maps/LocationManager.h"
#include "platform/maps/MapServices.h"
#include "platform/maps/PositionSource.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIAnimationUtil.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UISearchBar.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIWindow.h"

#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>
#include <memory>

namespace {
// A place of the scripted list; a NaN coordinate or radius is left out, as is an empty name
// when `named` is false.
QJsonObject navPlace(qint64 id, const QString& name, double lat, double lon, double radius = 150, bool named = true)
{
    QJsonObject o{{QStringLiteral("addressId"), id}};
    if (named) o.insert(QStringLiteral("addressName"), name);
    if (!std::isnan(lat)) o.insert(QStringLiteral("latitude"), lat);
    if (!std::isnan(lon)) o.insert(QStringLiteral("longitude"), lon);
    if (!std::isnan(radius)) o.insert(QStringLiteral("addressMatchRadii"), radius);
    return o;
}
constexpr double kNavNone = std::numeric_limits<double>::quiet_NaN();

// Load order: two teaching buildings, Latin names in two cases, a place without a name.
QJsonArray navPlaces()
{
    return QJsonArray{navPlace(1, QStringLiteral("第一教学楼"), 30.50812, 114.41648),
                      navPlace(2, QStringLiteral("Library"), 30.50732, 114.41508),
                      navPlace(3, QStringLiteral("library hall"), 30.50702, 114.41528),
                      navPlace(4, QString(), 30.50600, 114.41600, 100, false),
                      navPlace(5, QStringLiteral("第二教学楼"), 30.50872, 114.41778),
                      navPlace(6, QStringLiteral("无纬度楼"), kNavNone, 114.41700),
                      navPlace(7, QStringLiteral("无经度楼"), 30.50700, kNavNone)};
}

// The rows the user sees, top to bottom.
QStringList navRows(UITableView* table)
{
    QList<UITableViewCell*> cells = table->visibleCells();
    std::sort(cells.begin(), cells.end(), [](UITableViewCell* a, UITableViewCell* b) { return a->y() < b->y(); });
    QStringList rows;
    for (UITableViewCell* c : cells) {
        if (auto* t = qobject_cast<TextContentCell*>(c); t && t->isVisible()) rows << t->contentLabel->text();
    }
    return rows;
}

// The first teaching building as the school's list gives it, radius 150 m.
Location teachingBuilding()
{
    Location target;
    target.addressName = QStringLiteral("第一教学楼");
    target.latitude = 30.50812;
    target.longitude = 114.41648;
    target.addressMatchRadii = 150;
    return target;
}

MapReGeocode navGeocode(const QString& address)
{
    MapReGeocode g;
    g.formattedAddress = address;
    return g;
}

MapRoute navRoute()
{
    MapRoute route;
    route.line = {{30.5060, 114.4160}, {30.50699, 114.4160}, {30.50699, 114.4170}};
    route.length = 206;
    route.time = 170;
    route.steps = {{MapRouteStep::Start, 110, QStringLiteral("学府大道"), 0}, {MapRouteStep::Right, 96, QStringLiteral("湖畔步道"), 1}};
    return route;
}
} // namespace

class TstCampusNavigation : public QObject {
    Q_OBJECT
    DevServer server;
    std::unique_ptr<UIWindow> window;
    UINavigationController* nav = nullptr;

    ScreenDriver show(UIViewController* root)
    {
        window = std::make_unique<UIWindow>();
        nav = new UINavigationController(new UIViewController);
        NavigationBarStyle::apply(nav);
        window->setRootViewController(nav);
        window->show();
        nav->pushViewController(root, false);
        return ScreenDriver(window.get());
    }
    bool settled() const
    {
        return TestSupport::waitFor([this] { return !nav->isInTransition(); });
    }
    void scriptPlaces(const QJsonArray& places)
    {
        server.setHandler(CommonPaths::kSchoolPositions, [places](const DevRequest&) {
            return DevReply::success(QJsonObject{{QStringLiteral("addressList"), places}});
        });
    }
    SchoolBuildingsController* openNavigation(ScreenDriver& ui, int rows)
    {
        auto* screen = new SchoolBuildingsController;
        screen->setTitle(QStringLiteral("校园导航"));
        ui = show(screen);
        if (!TestSupport::waitFor([&] { return navRows(screen->tableView()).size() == rows; })) return nullptr;
        return screen;
    }
    static UIAlertController* sheetOf(UIViewController* screen)
    {
        return qobject_cast<UIAlertController*>(screen->presentedViewController());
    }
    // Taps the row, then the sheet's action.
    static bool choose(ScreenDriver& ui, SchoolBuildingsController* screen, const QString& row, const QString& action)
    {
        if (!ui.tap(ui.findCell(row))) return false;
        if (!TestSupport::waitFor([&] { return sheetOf(screen) != nullptr; })) return false;
        if (!ui.tapText(action)) return false;
        return TestSupport::waitFor([&] { return !screen->presentedViewController(); });
    }
    static QString hudText(UIViewController* screen)
    {
        ProgressHUD* hud = ProgressHUD::HUDForView(screen->view());
        return hud && hud->isVisible() ? hud->labelText() : QString();
    }
    static QStringList speechCalls() { return SpeechSynthesizer::sharedInstance().recordedCalls(); }

private slots:
    void initTestCase()
    {
        UIAnimation::setEnabled(false);
        server.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        server.setRequireSession(true);
        DemoAccounts::addTo(server);
        QVERIFY(server.listen() != 0);
        AppConfig::instance().setBaseUrl(server.baseUrl());
        QVERIFY(MapsRoutes::install(server));
        MapServices::setServiceUrlSource(&AppConfig::currentMapsServiceUrl);
        SpeechSynthesizer::sharedInstance().setEngineEnabled(false);
    }

    void init()
    {
        server.clearHandlers();
        QVERIFY(MapsRoutes::install(server));
        server.clearRequests();
        CommonCacheService::getInstance().clearCache();
        NSUserDefaultUtil::storeOSKToken(server.openSession(DemoAccounts::kStudent));
        AppSessionValues::getInstance().setSchoolId(DemoAccounts::kSchoolId);
        AppSessionValues::getInstance().setCurUserId(DemoAccounts::kStudent);
        PositionSource::shared().configure(QStringLiteral("scripted"));
        SpeechSynthesizer::sharedInstance().setRecorderSpeakingTime(0);
        SpeechSynthesizer::sharedInstance().stopSpeaking();
        SpeechSynthesizer::sharedInstance().clearRecord();
    }

    void cleanup()
    {
        window.reset();
        nav = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SpeechSynthesizer::sharedInstance().stopSpeaking();
        PositionSource::shared().configure(QStringLiteral("scripted"));
    }

    // ---- campus navigation: the list and its filter

    // The places of the school's list in load order, the key set again, the school asked for.
    void listsThePlacesOfTheSchool()
    {
        MapServices::sharedServices(MapServices::Navigation).setApiKey(QStringLiteral("stale"));
        ScreenDriver ui;
        auto* screen = new SchoolBuildingsController;
        ui = show(screen);
        QVERIFY(TestSupport::waitFor([&] { return !navRows(screen->tableView()).isEmpty(); }));
        QCOMPARE(screen->locationArray().size(), 11);   // the demo school's places
        QCOMPARE(MapServices::sharedServices(MapServices::Navigation).apiKey(), AppConfig::instance().mapsApiKey());
        QCOMPARE(MapServices::sharedServices(MapServices::Map).apiKey(), AppConfig::instance().mapsApiKey());
        QCOMPARE(screen->schoolId(), DemoAccounts::kSchoolId);
        QCOMPARE(navRows(screen->tableView()).first(), QStringLiteral("第一教学楼"));
        QVERIFY(ui.hasText(QStringLiteral("校园导航")));
        QVERIFY(ui.findText(QStringLiteral("返回")));
        QWidget* cell = ui.findCell(QStringLiteral("第一教学楼"));
        QCOMPARE(cell->height(), 44);
        QCOMPARE(static_cast<UITableViewCell*>(cell)->accessoryType(), UITableViewCellAccessoryType::DisclosureIndicator);
        UISearchBar* bar = screen->searchController()->searchBar();
        QCOMPARE(screen->tableView()->tableHeaderView(), bar);
        QCOMPARE(bar->height(), 44);
        QCOMPARE(bar->placeholder(), QStringLiteral("搜索"));
        QCOMPARE(bar->barTintColor(), QColor(0xef, 0xef, 0xf4));
        QCOMPARE(bar->tintColor(), QColor(0x00, 0xbb, 0x9c));
        const DevRequest asked = server.lastRequest(CommonPaths::kSchoolPositions).value();
        QCOMPARE(asked.params.value(QStringLiteral("schoolId")).toInteger(), DemoAccounts::kSchoolId);
    }

    void filter_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("active");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QStringList>("rows");
        const QStringList all{"第一教学楼", "Library", "library hall", "", "第二教学楼", "无纬度楼", "无经度楼"};
        QTest::newRow("inactive: every place") << "" << false << false << all;
        QTest::newRow("active without text: none") << "" << true << false << QStringList();
        QTest::newRow("a substring, in load order") << "教学楼" << true << false << QStringList{"第一教学楼", "第二教学楼"};
        QTest::newRow("lower case finds lower case only") << "library" << true << false << QStringList{"library hall"};
        QTest::newRow("upper case finds upper case only") << "Lib" << true << false << QStringList{"Library"};
        QTest::newRow("a literal text, not a pattern") << "楼.*" << true << false << QStringList();
        QTest::newRow("nothing matches") << "食堂" << true << false << QStringList();
        QTest::newRow("cancel lists every place again") << "教学楼" << true << true << all;
    }
    void filter()
    {
        QFETCH(QString, text);
        QFETCH(bool, active);
        QFETCH(bool, cancel);
        QFETCH(QStringList, rows);
        scriptPlaces(navPlaces());
        ScreenDriver ui;
        SchoolBuildingsController* screen = openNavigation(ui, 7);
        QVERIFY(screen);
        UISearchBar* bar = screen->searchController()->searchBar();
        if (active) {
            QVERIFY(bar->fieldTapped());
            QVERIFY(screen->searchController()->isActive());
            ui.typeInto(bar->textField(), text);
            QCOMPARE(bar->text(), text);
        }
        if (cancel) {
            QVERIFY(ui.tap(bar->cancelButton()));
            QVERIFY(!screen->searchController()->isActive());
        }
        QTRY_COMPARE(navRows(screen->tableView()), rows);
        if (active && text == QStringLiteral("教学楼") && !cancel) ui.screenshot(QStringLiteral("campus_navigation_filtered"));
    }

    // An empty place list: an empty table, and a search finds nothing.
    void emptyListFindsNothing()
    {
        scriptPlaces(QJsonArray());
        ScreenDriver ui;
        SchoolBuildingsController* screen = openNavigation(ui, 0);
        QVERIFY(screen);
        QVERIFY(TestSupport::waitFor([&] { return server.lastRequest(CommonPaths::kSchoolPositions).has_value(); }));
        QVERIFY(TestSupport::settle());
        UISearchBar* bar = screen->searchController()->searchBar();
        QVERIFY(bar->fieldTapped());
        ui.typeInto(bar->textField(), QStringLiteral("楼"));
        QVERIFY(TestSupport::settle());
        QCOMPARE(navRows(screen->tableView()), QStringList());
        QVERIFY(!screen->presentedViewController());
    }

    // A failed list: the alert with the message; "确定" closes the screen.
    void failedListAlertsThenCloses()
    {
        server.setHandler(CommonPaths::kSchoolPositions, [](const DevRequest&) {
            return DevReply::failure(500, QStringLiteral("地点服务维护中"));
        });
        ScreenDriver ui;
        QPointer<SchoolBuildingsController> screen = new SchoolBuildingsController;
        ui = show(screen);
        QVERIFY(ui.waitForText(QStringLiteral("地点服务维护中")));
        QVERIFY(ui.hasText(QStringLiteral("提示")));
        QVERIFY(ui.tapText(QStringLiteral("确定")));
        QVERIFY(TestSupport::waitFor([&] { return nav->viewControllers().size() == 1 && !nav->isInTransition(); }));
    }

    // ---- choosing a place and the run

    void modeSheetAndRouteRequests_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("mode");
        QTest::newRow("walking") << "步行导航" << int(RouteNavigationManager::Walking);
        QTest::newRow("driving") << "行车导航" << int(RouteNavigationManager::Driving);
    }
    // The sheet's actions in order; "取消" sends nothing; a choice while filtering routes to the
    // filtered place (not the first of the school), the search staying active with its text.
    void modeSheetAndRouteRequests()
    {
        QFETCH(QString, action);
        QFETCH(int, mode);
        RouteNavigationDouble routes;
        scriptPlaces(navPlaces());
        ScreenDriver ui;
        SchoolBuildingsController* screen = openNavigation(ui, 7);
        QVERIFY(screen);
        UISearchBar* bar = screen->searchController()->searchBar();
        QVERIFY(bar->fieldTapped());
        ui.typeInto(bar->textField(), QStringLiteral("第二"));
        QTRY_COMPARE(navRows(screen->tableView()), QStringList{"第二教学楼"});

        QVERIFY(ui.tap(ui.findCell(QStringLiteral("第二教学楼"))));
        QVERIFY(TestSupport::waitFor([&] { return sheetOf(screen) != nullptr; }));
        QVERIFY(!bar->isFirstResponder());
        QVERIFY(screen->searchController()->isActive());
        QCOMPARE(bar->text(), QStringLiteral("第二"));
        QStringList titles;
        for (UIAlertAction* a : sheetOf(screen)->actions()) titles << a->title();
        QCOMPARE(titles, (QStringList{"取消", "步行导航", "行车导航"}));
        QCOMPARE(sheetOf(screen)->preferredStyle(), UIAlertControllerStyle::ActionSheet);
        QVERIFY(ui.tapText(QStringLiteral("取消")));
        QVERIFY(TestSupport::waitFor([&] { return !screen->presentedViewController(); }));
        QVERIFY(TestSupport::settle());
        QVERIFY(routes.requests().isEmpty());
        QCOMPARE(hudText(screen), QString());

        QVERIFY(choose(ui, screen, QStringLiteral("第二教学楼"), action));
        QCOMPARE(routes.requests().size(), 1);
        const RouteNavigationDouble::Request r = routes.requests().first();
        QCOMPARE(int(r.mode), mode);
        QCOMPARE(r.endPoints, (QList<MapCoordinate>{{30.50872, 114.41778}}));   // full precision
        QVERIFY(r.wayPoints.isEmpty());
        QCOMPARE(r.strategy, 0);
        QCOMPARE(r.manager.data(), screen->naviManager());
        QCOMPARE(hudText(screen), QStringLiteral("正在计算路线..."));

        // A failure: the toast; the list and the search stay for another choice.
        routes.fail(0, {MapError::ServiceError, QStringLiteral("路线过远")});
        QVERIFY(ui.waitForText(QStringLiteral("计算路线失败")));
        QVERIFY(ui.waitForTextGone(QStringLiteral("计算路线失败")));
        QCOMPARE(navRows(screen->tableView()), QStringList{"第二教学楼"});
        QVERIFY(screen->searchController()->isActive());
        QVERIFY(routes.calls().isEmpty());
        QVERIFY(choose(ui, screen, QStringLiteral("第二教学楼"), action));
        QCOMPARE(routes.requests().size(), 2);
        QCOMPARE(routes.requests().last().manager.data(), screen->naviManager());
    }

    void placeWithoutCoordinateIsRefused_data()
    {
        QTest::addColumn<QString>("place");
        QTest::newRow("no latitude") << "无纬度楼";
        QTest::newRow("no longitude") << "无经度楼";
    }
    void placeWithoutCoordinateIsRefused()
    {
        QFETCH(QString, place);
        RouteNavigationDouble routes;
        scriptPlaces(navPlaces());
        ScreenDriver ui;
        SchoolBuildingsController* screen = openNavigation(ui, 7);
        QVERIFY(screen);
        QVERIFY(choose(ui, screen, place, QStringLiteral("步行导航")));
        QVERIFY(ui.waitForText(QStringLiteral("计算路线失败")));
        QVERIFY(routes.requests().isEmpty());
        QVERIFY(ui.waitForTextGone(QStringLiteral("计算路线失败")));
        QVERIFY(!screen->presentedViewController());
    }

    // A whole run: success toast, the view presented, GPS navigation started, every prompt
    // spoken in order, "更多" toggling the display mode, the turn indicator repeating the
    // prompt; close stops speech (dropping what waits) before navigation, speaks nothing later;
    // the same objects serve the next run.
    void wholeRunWithSpokenGuidance()
    {
        RouteNavigationDouble routes;
        scriptPlaces(navPlaces());
        ScreenDriver ui;
        SchoolBuildingsController* screen = openNavigation(ui, 7);
        QVERIFY(screen);
        QPointer<RouteGuidanceViewController> view = screen->naviViewController();
        QVERIFY(view);
        QVERIFY(choose(ui, screen, QStringLiteral("第一教学楼"), QStringLiteral("步行导航")));
        routes.succeed(0, navRoute());
        QVERIFY(ui.waitForText(QStringLiteral("计算路线成功")));
        QVERIFY(routes.calls().isEmpty());   // presented once the toast has gone
        QVERIFY(TestSupport::waitFor([&] { return routes.calls() == QStringList{"present", "start"}; }));
        QVERIFY(screen->naviManager()->isGuidanceViewPresented());
        QCOMPARE(screen->naviManager()->guidanceView(), view.data());
        QVERIFY(screen->naviManager()->isNavigating());
        QCOMPARE(speechCalls(), QStringList{QStringLiteral("speak:开始步行导航，全程206米")});

        routes.sendGuidance(QStringLiteral("前方50米右转，进入湖畔步道"), RouteNavigationManager::GuidanceTurn);
        routes.sendGuidance(QStringLiteral("到达目的地附近"), RouteNavigationManager::GuidanceArrival);
        QCOMPARE(SpeechSynthesizer::sharedInstance().spokenTexts(),
                 (QStringList{"开始步行导航，全程206米", "前方50米右转，进入湖畔步道", "到达目的地附近"}));

        // "更多": 1 becomes 0, anything else 1.
        for (const auto& [before, after] : {std::pair{1, 0}, std::pair{0, 1}, std::pair{5, 1}, std::pair{-1, 1}}) {
            view->setShowMode(before);
            QVERIFY(ui.tap(ui.findButton(QStringLiteral("更多"))));
            QCOMPARE(view->showMode(), after);
        }
        // The turn indicator: the current prompt once more, spoken.
        SpeechSynthesizer::sharedInstance().clearRecord();
        QVERIFY(ui.tap(view->view()->findChild<QWidget*>(QStringLiteral("turnIndicator"))));
        QCOMPARE(routes.calls().last(), QStringLiteral("repeat"));
        QCOMPARE(speechCalls().size(), 1);
        QVERIFY(speechCalls().first().startsWith(QStringLiteral("speak:")));
        ui.screenshot(QStringLiteral("campus_navigation_guidance"));

        // Prompts that wait while one is spoken; close drops them and speaks nothing later.
        SpeechSynthesizer::sharedInstance().setRecorderSpeakingTime(60000);
        SpeechSynthesizer::sharedInstance().clearRecord();
        routes.sendGuidance(QStringLiteral("一"), RouteNavigationManager::GuidanceTurn);
        routes.sendGuidance(QStringLiteral("二"), RouteNavigationManager::GuidanceTurn);
        routes.sendGuidance(QStringLiteral("三"), RouteNavigationManager::GuidanceTurn);
        QVERIFY(TestSupport::waitFor([] { return SpeechSynthesizer::sharedInstance().isSpeaking(); }));
        const int callsBeforeClose = int(routes.calls().size());
        // What the kits were told when the navigation was stopped: speech first.
        QStringList speechAtStop;
        QMetaObject::Connection watch = connect(screen->naviManager(), &RouteNavigationManager::guidanceChanged, this, [&] {
            if (speechAtStop.isEmpty() && !screen->naviManager()->isNavigating()) speechAtStop = speechCalls();
        });
        QVERIFY(ui.tap(ui.findButton(QStringLiteral("关闭"))));
        disconnect(watch);
        QCOMPARE(speechAtStop.last(), QStringLiteral("stop"));
        QCOMPARE(routes.calls().mid(callsBeforeClose), (QStringList{"stop", "dismiss"}));
        QVERIFY(TestSupport::waitFor([&] { return !screen->presentedViewController(); }));
        QVERIFY(TestSupport::waitFor([] { return !SpeechSynthesizer::sharedInstance().isSpeaking(); }));
        routes.sendGuidance(QStringLiteral("关闭之后"), RouteNavigationManager::GuidanceTurn);
        QVERIFY(TestSupport::settle());
        QCOMPARE(speechCalls(), (QStringList{"speak:一", "speak:二", "speak:三", "stop"}));
        QVERIFY(view);   // dismissed, not deleted

        // The next run: the same manager and view.
        SpeechSynthesizer::sharedInstance().setRecorderSpeakingTime(0);
        QVERIFY(choose(ui, screen, QStringLiteral("Library"), QStringLiteral("行车导航")));
        QCOMPARE(routes.requests().size(), 2);
        QCOMPARE(routes.requests().last().manager, routes.requests().first().manager);
        routes.succeed(1, navRoute());
        QVERIFY(TestSupport::waitFor([&] { return screen->naviManager()->isGuidanceViewPresented(); }));
        QVERIFY(TestSupport::waitFor([&] { return routes.calls().count(QStringLiteral("start")) == 2; }));
        QVERIFY(speechCalls().contains(QStringLiteral("speak:开始驾车导航，全程206米")));
        QVERIFY(ui.tap(ui.findButton(QStringLiteral("关闭"))));
        QVERIFY(TestSupport::waitFor([&] { return !screen->presentedViewController(); }));
    }

    // "返回" with an active search: the search ends first, then the screen closes.
    void backEndsTheSearchFirst()
    {
        scriptPlaces(navPlaces());
        ScreenDriver ui;
        SchoolBuildingsController* screen = openNavigation(ui, 7);
        QVERIFY(screen);
        UISearchBar* bar = screen->searchController()->searchBar();
        QVERIFY(bar->fieldTapped());
        ui.typeInto(bar->textField(), QStringLiteral("教学楼"));
        int stackWhenEnded = -1;
        connect(screen->searchController(), &UISearchController::activeChanged, this, [&](bool active) {
            if (!active) stackWhenEnded = int(nav->viewControllers().size());
        });
        QVERIFY(ui.tapText(QStringLiteral("返回")));
        QCOMPARE(stackWhenEnded, 2);
        QVERIFY(TestSupport::waitFor([&] { return nav->viewControllers().size() == 1 && !nav->isInTransition(); }));
    }

    // Callbacks after the screen has gone change nothing (no crash, nothing spoken).
    void lateCallbacksAfterTheScreenWent()
    {
        RouteNavigationDouble routes;
        scriptPlaces(navPlaces());
        ScreenDriver ui;
        SchoolBuildingsController* screen = openNavigation(ui, 7);
        QVERIFY(screen);
        QVERIFY(choose(ui, screen, QStringLiteral("第一教学楼"), QStringLiteral("步行导航")));
        QVERIFY(ui.tapText(QStringLiteral("返回")));
        QVERIFY(TestSupport::waitFor([&] { return nav->viewControllers().size() == 1 && !nav->isInTransition(); }));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        routes.succeed(0, navRoute());
        routes.sendGuidance(QStringLiteral("迟到的提示"), RouteNavigationManager::GuidanceTurn);
        QVERIFY(TestSupport::settle());
        QVERIFY(routes.calls().isEmpty());
        QVERIFY(speechCalls().isEmpty());
    }

    // ---- the location test

    // The list of places by name; a tap opens the test for that place.
    void positionsListOpensTheTest()
    {
        ScreenDriver ui;
        auto* list = new SchoolPositionsController;
        ui = show(list);
        QVERIFY(ui.waitForText(QStringLiteral("第一教学楼")));
        QVERIFY(ui.hasText(QStringLiteral("位置测试")));
        QVERIFY(list->hidesBottomBarWhenPushed());
        QCOMPARE(list->schoolId(), DemoAccounts::kSchoolId);
        QCOMPARE(ui.findCell(QStringLiteral("第一教学楼"))->height(), 44);
        PositionScript here;
        here.fix({30.50900, 114.41648}, 10);
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("图书馆"))));
        QVERIFY(TestSupport::waitFor([&] { return nav->viewControllers().size() == 3 && !nav->isInTransition(); }));
        auto* test = qobject_cast<LocationTestController*>(nav->topViewController());
        QVERIFY(test);
        QCOMPARE(test->destLocation().addressName.value_or(QString()), QStringLiteral("图书馆"));
        QVERIFY(ui.hasText(QStringLiteral("位置测试")));
    }

    void failedPositionsListAlertsThenCloses()
    {
        server.setHandler(CommonPaths::kSchoolPositions, [](const DevRequest&) {
            return DevReply::failure(500, QStringLiteral("地点服务维护中"));
        });
        ScreenDriver ui = show(new SchoolPositionsController);
        QVERIFY(ui.waitForText(QStringLiteral("地点服务维护中")));
        QVERIFY(ui.tapText(QStringLiteral("确定")));
        QVERIFY(TestSupport::waitFor([&] { return nav->viewControllers().size() == 1 && !nav->isInTransition(); }));
    }

    // One test: the texts in their exact forms, the distance, the cloud search with the table id,
    // the fix and the whole-metre radius; the nearby places listed after the current position
    // and marked on the map (not the current position), the map showing them all.
    void testShowsPositionDistanceAndNearbyPlaces()
    {
        MapSearchDouble search;
        auto* test = new LocationTestController;
        test->setDestLocation(teachingBuilding());
        ScreenDriver ui = show(test);
        QCOMPARE(test->mapView()->zoomLevel(), 17.0);
        QVERIFY(test->mapView()->showsCompass());
        QVERIFY(test->mapView()->showsUserLocation());
        QCOMPARE(test->mapView()->geometry(), QRect(0, 0, test->view()->width(), qRound(test->view()->width() * 0.8)));
        QCOMPARE(test->locationManager()->desiredAccuracy(), 100.0);
        QCOMPARE(test->locationManager()->locationTimeout(), 3);
        QCOMPARE(test->locationManager()->reGeocodeTimeout(), 3);
        QCOMPARE(test->destLocLabel()->text(), QStringLiteral("目标位置:第一教学楼,30.50812,114.41648\n要求检测半径150米"));
        QCOMPARE(test->curLocLabel()->geometry().topLeft(), QPoint(8, 72));
        QCOMPARE(test->curLocLabel()->palette().color(QPalette::WindowText), QColor(0xeb, 0x4f, 0x38));
        QVERIFY(test->curLocLabel()->font().bold());

        PositionScript here;
        here.fix({30.50900, 114.41648}, 10);
        here.start();
        QTRY_COMPARE(search.requests().size(), 1);
        QVERIFY(search.requests().first().reGeocode());
        search.answerReGeocode(0, navGeocode(QStringLiteral("湖北省武汉市洪山区学府大道1号")));
        QTRY_COMPARE(search.requests().size(), 2);
        const CloudPOIAroundSearchRequest* cloud = search.requests().at(1).cloud();
        QVERIFY(cloud);
        QCOMPARE(cloud->tableId, AppConfig::instance().mapsCloudTableId());
        QCOMPARE(cloud->center, (MapCoordinate{30.50900, 114.41648}));
        QCOMPARE(cloud->radius, 150);
        QVERIFY(cloud->keywords.isEmpty());
        QCOMPARE(cloud->offset, 0);

        QCOMPARE(test->curLocLabel()->text(), QStringLiteral("当前位置湖北省武汉市洪山区学府大道1号,30.509,114.41648"));
        // 0.00088° of latitude at 30.5° N is 97.5576 m on the ellipsoid.
        const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("^距离：(\\d+\\.\\d{6})米$")).match(test->distanceLabel()->text());
        QVERIFY2(m.hasMatch(), qPrintable(test->distanceLabel()->text()));
        QVERIFY2(std::fabs(m.captured(1).toDouble() - 97.5576) < 0.05, qPrintable(m.captured(1)));
        // The fix alone is not listed yet.
        QCOMPARE(navRows(test->locationTableView()), QStringList());

        MapCloudPOI library;
        library.name = QStringLiteral("图书馆");
        library.location = {30.50732, 114.41508};
        MapCloudPOI gate;
        gate.name = QStringLiteral("北门");
        gate.location = {30.50990, 114.41600};
        search.answerCloud(1, {library, gate});
        QTRY_COMPARE(navRows(test->locationTableView()),
                     (QStringList{"湖北省武汉市洪山区学府大道1号", "图书馆", "北门"}));
        QCOMPARE(ui.findCell(QStringLiteral("图书馆"))->height(), 51);
        const QList<MapAnnotationPtr> marks = test->mapView()->annotations();
        QCOMPARE(marks.size(), 3);   // the two places and the user's marker
        QVERIFY(marks.contains(test->mapView()->userLocation()));
        QVERIFY(marks.contains(test->locationArray().at(1)));
        QVERIFY(marks.contains(test->locationArray().at(2)));
        QVERIFY(!marks.contains(test->locationArray().at(0)));
        // A tap on a row does nothing.
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("北门"))));
        QVERIFY(TestSupport::settle());
        QCOMPARE(nav->topViewController(), test);
        QVERIFY(!test->presentedViewController());
        ui.screenshot(QStringLiteral("campus_location_test"));
    }

    void searchRadius_data()
    {
        QTest::addColumn<double>("radius");   // NaN: missing
        QTest::addColumn<int>("sent");
        QTest::addColumn<QString>("shown");
        QTest::newRow("fraction dropped") << 149.9 << 149 << "149.9";
        QTest::newRow("whole") << 150.0 << 150 << "150";
        QTest::newRow("missing") << kNavNone << 0 << "";
        QTest::newRow("negative") << -5.5 << 0 << "-5.5";
    }
    // The radius sent with the search, and the forms of a missing field in the target text.
    void searchRadius()
    {
        QFETCH(double, radius);
        QFETCH(int, sent);
        QFETCH(QString, shown);
        MapSearchDouble search;
        Location target;
        target.latitude = 30.50812;   // no name, no longitude
        if (!std::isnan(radius)) target.addressMatchRadii = radius;
        auto* test = new LocationTestController;
        test->setDestLocation(target);
        show(test);
        QCOMPARE(test->destLocLabel()->text(), QStringLiteral("目标位置:,30.50812,\n要求检测半径%1米").arg(shown));
        PositionScript here;
        here.fix({30.50900, 114.41648}, 10);
        here.start();
        QTRY_COMPARE(search.requests().size(), 1);
        search.answerReGeocode(0, navGeocode(QStringLiteral("学府大道1号")));
        QTRY_COMPARE(search.requests().size(), 2);
        QCOMPARE(search.requests().at(1).cloud()->radius, sent);
        QCOMPARE(test->distanceLabel()->text(), QString());   // no target point: no distance
        // A search that finds nothing: the current position alone, no mark but the user's.
        search.answerCloud(1, {});
        QTRY_COMPARE(navRows(test->locationTableView()), QStringList{"学府大道1号"});
        QCOMPARE(test->mapView()->annotations(), (QList<MapAnnotationPtr>{test->mapView()->userLocation()}));
    }

    void testAgainstTheDemoFeed_data()
    {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<QString>("shown");
        QTest::newRow("the demo position") << 30.508 << 114.4164 << "30.508,114.4164";
        QTest::newRow("seven decimals") << 30.5081234 << 114.4163457 << "30.5081234,114.4163457";
        QTest::newRow("whole minutes") << 30.5 << 114.45 << "30.5,114.45";
    }
    // The whole test against the development server's position feed and maps routes, as the
    // demo runs it: the fix reads in the shortest form of the position the feed was given (its
    // trip through NMEA sentences adds no stray digits), every row has a text (a place without
    // a name is listed by its address), and the texts over the map keep clear of the compass
    // and the markers.
    void testAgainstTheDemoFeed()
    {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(QString, shown);
        PositionFeed feed;
        QVERIFY(feed.listen(0) != 0);
        feed.setPosition(latitude, longitude);
        PositionSource::shared().configure(QStringLiteral("devserver:127.0.0.1:%1").arg(feed.port()));
        auto* test = new LocationTestController;
        test->setDestLocation(teachingBuilding());
        ScreenDriver ui = show(test);
        QVERIFY(TestSupport::waitFor([&] { return !test->curLocLabel()->text().isEmpty(); }, 8000));
        const QString text = test->curLocLabel()->text();
        QVERIFY2(text.startsWith(QStringLiteral("当前位置湖北省武汉市洪山区")), qPrintable(text));
        QVERIFY2(text.endsWith(QLatin1Char(',') + shown), qPrintable(text));
        QVERIFY(TestSupport::waitFor([&] { return test->locationTableView()->numberOfRowsInSection(0) > 0; }, 8000));
        QVERIFY(TestSupport::settle());
        const QStringList rows = navRows(test->locationTableView());
        QVERIFY(!rows.isEmpty());
        QVERIFY2(!rows.contains(QString()), qPrintable(rows.join(QLatin1Char('|'))));
        // No marker, nor the user's dot, nor a place name stands under a text over the map; all
        // are inside the map, at a zoom that still shows the place; the compass and the scale
        // keep off the texts.
        MapView* map = test->mapView();
        QVERIFY(TestSupport::waitFor([&] { return map->zoomLevel() >= 14; }));
        const QList<const UILabel*> texts{test->curLocLabel(), test->destLocLabel(), test->distanceLabel()};
        int markers = 0;
        for (const MapAnnotationPtr& a : map->annotations()) {
            const MapAnnotationView* view = map->viewForAnnotation(a);
            if (!view || !view->isVisible()) continue;
            markers += a != map->userLocation();
            QVERIFY2(map->rect().contains(view->geometry()), qPrintable(a->title()));
            for (const UILabel* label : texts)
                QVERIFY2(!view->geometry().intersects(label->geometry()), qPrintable(a->title() + QStringLiteral(" on ") + label->text()));
        }
        QCOMPARE(markers, test->locationArray().size() - 1);   // the places listed after the fix
        for (const auto& [name, box] : map->placeNamesShown())
            for (const UILabel* label : texts)
                QVERIFY2(!box.intersects(QRectF(label->geometry())), qPrintable(name + QStringLiteral(" under ") + label->text()));
        // Every text stands whole in its label, the label no wider than its text.
        for (const UILabel* label : texts) {
            QCOMPARE(label->shownLines().join(QString()).remove(QLatin1Char('\n')), QString(label->text()).remove(QLatin1Char('\n')));
            QVERIFY(label->width() <= test->view()->width() - 8 - 18);
        }
        for (const UILabel* label : texts) {
            QVERIFY(!map->compassRect().intersects(QRectF(label->geometry())));
            QVERIFY(!map->scaleRect().intersects(QRectF(label->geometry())));
        }
        if (QByteArray(QTest::currentDataTag()) == "the demo position") {
            QVERIFY2(rows.contains(QStringLiteral("第一教学楼北侧广场")), qPrintable(rows.join(QLatin1Char('|'))));
            ui.screenshot(QStringLiteral("campus_location_test_demo"));
        }
        PositionSource::shared().configure(QStringLiteral("scripted"));
    }

    // A failed search: no message, the list stays empty, the texts stay filled.
    void failedSearchLeavesTheListEmpty()
    {
        MapSearchDouble search;
        Location target;
        target.addressName = QStringLiteral("图书馆");
        target.latitude = 30.50732;
        target.longitude = 114.41508;
        target.addressMatchRadii = 120;
        auto* test = new LocationTestController;
        test->setDestLocation(target);
        show(test);
        PositionScript here;
        here.fix({30.50732, 114.41508}, 10);
        here.start();
        QTRY_COMPARE(search.requests().size(), 1);
        search.answerReGeocode(0, navGeocode(QStringLiteral("图书馆门前")));
        QTRY_COMPARE(search.requests().size(), 2);
        search.fail(1, {MapError::Network, QStringLiteral("请求超时")});
        QVERIFY(TestSupport::settle());
        test->view()->resize(test->view()->size() + QSize(0, 1));   // a new layout lists nothing either
        QVERIFY(TestSupport::settle());
        QCOMPARE(navRows(test->locationTableView()), QStringList());
        QCOMPARE(test->distanceLabel()->text(), QStringLiteral("距离：0.000000米"));
        QVERIFY(test->curLocLabel()->text().startsWith(QStringLiteral("当前位置图书馆门前,")));
        QVERIFY(!test->presentedViewController());
        QCOMPARE(test->mapView()->annotations().size(), 1);
    }

    // A location error: the alert "定位异常", then the screen closes; nothing is searched.
    void locationErrorAlertsThenCloses()
    {
        MapSearchDouble search;
        PositionSource::shared().configure(QStringLiteral("denied"));
        auto* test = new LocationTestController;
        Location target;
        target.addressName = QStringLiteral("图书馆");
        test->setDestLocation(target);
        ScreenDriver ui = show(test);
        QVERIFY(ui.waitForText(QStringLiteral("定位异常")));
        QCOMPARE(test->curLocLabel()->text(), QString());
        QVERIFY(ui.tapText(QStringLiteral("确定")));
        QVERIFY(TestSupport::waitFor([&] { return nav->viewControllers().size() == 1 && !nav->isInTransition(); }));
        QVERIFY(search.requests().isEmpty());
    }
};

SA_TEST_MAIN(TstCampusNavigation)
#include "tst_campus_navigation.moc"
