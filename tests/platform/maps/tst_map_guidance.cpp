// Route guidance, headless, driven as a user would: the prompts along a scripted walk, the
// turn indicator, "更多" and "关闭"; the words a walker and a driver are told; the overview that
// keeps the whole route off the map's edges; and, against the development server library's
// routes and position feed, a walk to a place that ends there (standing on it arrives at once).
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"

#include "devserver/DevServer.h"
#include "devserver/MapsRoutes.h"
#include "devserver/PositionFeed.h"
#include "foundation/store/AppConfig.h"
#include "platform/maps/MapGeometry.h"
#include "platform/maps/MapServices.h"
#include "platform/maps/PositionSource.h"
#include "platform/maps/RouteNavigationManager.h"
#include "platform/ui/UIAnimationUtil.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"

#include <QImage>
#include <QRegularExpression>

#include <cmath>

namespace {
const MapCoordinate kGuidanceThirdTeaching{30.50752, 114.41888};
const MapCoordinate kGuidanceLibrary{30.50732, 114.41508};

// The guidance map as it paints itself (its line, compass and scale), without the views laid
// over it.
QImage guidanceMapPainted(MapView* map)
{
    QImage image(map->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    map->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return image;
}
bool nearColour(QRgb c, const QColor& colour, int by)
{
    return std::abs(qRed(c) - colour.red()) <= by && std::abs(qGreen(c) - colour.green()) <= by
        && std::abs(qBlue(c) - colour.blue()) <= by;
}
// The pixels of `image` of `colour` (within `by` on each channel).
QList<QPoint> pixelsOf(const QImage& image, const QColor& colour, int by = 0)
{
    QList<QPoint> found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (nearColour(image.pixel(x, y), colour, by)) found << QPoint(x, y);
    return found;
}
QRect boundsOf(const QList<QPoint>& pixels)
{
    QRect r;
    for (const QPoint& p : pixels) r |= QRect(p, QSize(1, 1));
    return r;
}
// The compass's needles: red to the north, grey to the south, meeting at its centre.
const QColor kNorthNeedle(0xe5, 0x39, 0x35);
const QColor kSouthNeedle(0x9e, 0x9e, 0x9e);
// The compass's disc, with its rim (MapView draws it 14 points round, a 1-point rim).
constexpr double kCompassRadius = 14.5;
// The scale's bar and ticks.
const QColor kScaleBar(0x50, 0x50, 0x50);

// What the navigation manager and the guidance view tell their delegate, in order. On a
// calculated route it presents the view over `host`, and starts guidance once it is up.
class GuidanceRecorder : public RouteNavigationDelegate, public RouteGuidanceViewDelegate {
public:
    QList<QPair<QString, int>> texts;
    QStringList taps;
    int presented = 0;
    int routes = 0;
    RouteNavigationManager* navi = nullptr;
    UIViewController* host = nullptr;
    RouteGuidanceViewController* view = nullptr;

    QStringList spoken() const
    {
        QStringList out;
        for (const auto& t : texts) out << t.first;
        return out;
    }
    void naviManagerOnCalculateRouteSuccess(RouteNavigationManager*) override
    {
        ++routes;
        if (host && view) navi->presentGuidanceView(view, false, host);
    }
    void naviManagerDidPresentGuidanceView(RouteNavigationManager*) override
    {
        ++presented;
        if (host) navi->startGPSNavi();
    }
    void naviManagerPlayGuidanceText(RouteNavigationManager*, const QString& t, int kind) override { texts.append({t, kind}); }
    void guidanceViewCloseButtonClicked(RouteGuidanceViewController*) override { taps << "close"; }
    void guidanceViewMoreButtonClicked(RouteGuidanceViewController*) override { taps << "more"; }
    void guidanceViewTurnIndicatorClicked(RouteGuidanceViewController*) override
    {
        taps << "turn";
        navi->readNaviInfoManual();
    }
};

// A window with a screen, a navigation manager and a guidance view, wired to a recorder that
// presents the view on a calculated route and starts guidance once it is up.
struct GuidanceStage {
    GuidanceRecorder d;
    UIWindow window;
    UIViewController* root = new UIViewController;
    RouteNavigationManager navi;
    RouteGuidanceViewController* view = new RouteGuidanceViewController(root);

    GuidanceStage()
    {
        window.setRootViewController(new UINavigationController(root));
        window.show();
        view->setDelegate(&d);
        d.navi = &navi;
        d.host = root;
        d.view = view;
        navi.setDelegate(&d);
    }
};
} // namespace

class TstMapGuidance : public QObject {
    Q_OBJECT
    DevServer server;

private slots:
    void initTestCase()
    {
        UIAnimation::setEnabled(false);
        server.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        QVERIFY(MapsRoutes::install(server));
        QVERIFY(server.listen() != 0);
        AppConfig::instance().setBaseUrl(server.baseUrl());
        MapServices::setServiceUrlSource(&AppConfig::currentMapsServiceUrl);
        MapServices::sharedServices(MapServices::Navigation).setApiKey(AppConfig::defaultMapsApiKey());
    }
    void cleanup() { PositionSource::shared().stopUpdating(); }

    // Scripted positions along a route give the guidance texts in order; the turn indicator
    // reads the current one again; close, more and the turn indicator reach the delegate.
    void guidanceAlongTheRoute()
    {
        GuidanceRecorder d;
        RouteNavigationDouble routes;
        UIWindow window;
        auto* root = new UIViewController;
        window.setRootViewController(new UINavigationController(root));
        window.show();
        RouteNavigationManager navi;
        d.navi = &navi;
        navi.setDelegate(&d);
        QVERIFY(navi.calculateWalkRouteWithEndPoints({kGuidanceThirdTeaching}));
        QCOMPARE(routes.requests().size(), 1);
        QCOMPARE(routes.requests().first().endPoints.first(), kGuidanceThirdTeaching);
        // Three legs: north 110 m, a right turn east 96 m, a left turn north 60 m.
        MapRoute route;
        route.line = {{30.5060, 114.4160}, {30.50699, 114.4160}, {30.50699, 114.4170}, {30.50753, 114.4170}};
        route.length = 266;
        route.time = 222;
        route.steps = {{MapRouteStep::Start, 110, QStringLiteral("学府大道"), 0},
                       {MapRouteStep::Right, 96, QStringLiteral("湖畔步道"), 1},
                       {MapRouteStep::Left, 60, QString(), 2}};
        routes.succeed(0, route);
        QPointer<RouteGuidanceViewController> view = new RouteGuidanceViewController;
        view->setDelegate(&d);
        navi.presentGuidanceView(view, true);
        QTRY_COMPARE(d.presented, 1);
        PositionSource::shared().configure(QStringLiteral("scripted"));
        QVERIFY(navi.startGPSNavi());
        QCOMPARE(routes.calls(), (QStringList{"present", "start"}));
        QCOMPARE(d.texts.size(), 1);
        QCOMPARE(d.texts.first(), qMakePair(QStringLiteral("开始步行导航，全程266米"), int(RouteNavigationManager::GuidanceStart)));

        // Walk to 40 m before the first turn: its notice comes; the indicator repeats it.
        PositionScript toTurn;
        toTurn.walk({route.line[0], MapGeometry::interpolate(route.line[0], route.line[1], 0.64)}, 10, 20);
        toTurn.start();
        QTRY_COMPARE(d.texts.size(), 2);
        QTRY_VERIFY(toTurn.finished());
        QCOMPARE(d.texts.last().second, int(RouteNavigationManager::GuidanceTurn));
        QVERIFY2(d.texts.last().first.startsWith(QStringLiteral("前方")) && d.texts.last().first.contains(QStringLiteral("右转，进入湖畔步道")),
                 qPrintable(d.texts.last().first));
        ScreenDriver ui(&window);
        QVERIFY(ui.waitForText(QStringLiteral("右转 进入湖畔步道")));
        QVERIFY(ui.tap(view->view()->findChild<QWidget*>(QStringLiteral("turnIndicator"))));
        QCOMPARE(d.texts.size(), 3);
        QCOMPARE(d.texts.last().first, QStringLiteral("前方40米右转，进入湖畔步道"));   // from where the user now is
        QCOMPARE(d.texts.last().second, int(RouteNavigationManager::GuidanceRepeat));
        ui.screenshot(QStringLiteral("guidance_view"));

        // On to the end: the second turn, then arrival, in order.
        PositionScript rest;
        rest.walk({MapGeometry::interpolate(route.line[0], route.line[1], 0.64), route.line[1], route.line[2], route.line[3]}, 10, 20);
        rest.start();
        QTRY_COMPARE_WITH_TIMEOUT(d.texts.last().second, int(RouteNavigationManager::GuidanceArrival), 5000);
        QList<int> kinds;
        for (const auto& t : d.texts) kinds << t.second;
        QCOMPARE(kinds, (QList<int>{RouteNavigationManager::GuidanceStart, RouteNavigationManager::GuidanceTurn,
                                    RouteNavigationManager::GuidanceRepeat, RouteNavigationManager::GuidanceTurn,
                                    RouteNavigationManager::GuidanceArrival}));
        QVERIFY2(d.texts.at(3).first.contains(QStringLiteral("左转")), qPrintable(d.texts.at(3).first));
        QVERIFY(!navi.isNavigating());
        QVERIFY(ui.waitForText(QStringLiteral("已到达")));
        QVERIFY(ui.hasText(QStringLiteral("本次导航结束")));

        QVERIFY(ui.tap(ui.findButton(QStringLiteral("更多"))));
        QVERIFY(ui.tap(ui.findButton(QStringLiteral("关闭"))));
        QCOMPARE(d.taps, (QStringList{"turn", "more", "close"}));
        QVERIFY(navi.isGuidanceViewPresented());   // the view does nothing of its own
        navi.dismissGuidanceView(true);
        QTRY_VERIFY(!root->presentedViewController());
        QVERIFY(!navi.isGuidanceViewPresented());

        // The same view serves the next run.
        QVERIFY(view);
        d.presented = 0;
        navi.presentGuidanceView(view, false);
        QTRY_COMPARE(d.presented, 1);
        QVERIFY(ui.waitForText(QStringLiteral("更多")));
        navi.dismissGuidanceView(false);
        QTRY_VERIFY(!root->presentedViewController());
        delete view.data();
    }


    void walkersAndDriversAreToldTheirWay_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("notWord");
        QTest::newRow("walking") << int(RouteNavigationManager::Walking) << "向左前方步行" << "行驶";
        QTest::newRow("driving") << int(RouteNavigationManager::Driving) << "向左前方行驶" << "步行";
    }
    // A slight left ahead: a walker is told to walk there, a driver to drive, in the spoken
    // prompt and on the guidance view alike.
    void walkersAndDriversAreToldTheirWay()
    {
        QFETCH(int, mode);
        QFETCH(QString, word);
        QFETCH(QString, notWord);
        RouteNavigationDouble routes;
        GuidanceStage stage;
        GuidanceRecorder& d = stage.d;
        RouteNavigationManager& navi = stage.navi;
        PositionSource::shared().configure(QStringLiteral("scripted"));
        if (mode == RouteNavigationManager::Walking) QVERIFY(navi.calculateWalkRouteWithEndPoints({kGuidanceThirdTeaching}));
        else QVERIFY(navi.calculateDriveRouteWithEndPoints({kGuidanceThirdTeaching}, {}, 0));
        MapRoute route;
        route.line = {{30.5060, 114.4160}, {30.50699, 114.4160}, {30.50760, 114.4163}};
        route.length = 180;
        route.time = 150;
        route.steps = {{MapRouteStep::Start, 110, QStringLiteral("学府大道"), 0}, {MapRouteStep::SlightLeft, 70, QString(), 1}};
        routes.succeed(0, route);
        QTRY_COMPARE(d.presented, 1);
        PositionScript walk;
        walk.walk({route.line[0], MapGeometry::interpolate(route.line[0], route.line[1], 0.7)}, 10, 20);
        walk.start();
        QTRY_COMPARE(d.texts.size(), 2);
        const QString prompt = d.texts.last().first;
        QVERIFY2(prompt.contains(word) && !prompt.contains(notWord), qPrintable(prompt));
        ScreenDriver ui(&stage.window);
        QVERIFY(ui.waitForText(word));
        for (const QString& text : ui.visibleTexts()) QVERIFY2(!text.contains(notWord), qPrintable(text));
        navi.stopNavi();
        navi.dismissGuidanceView(false);
        QTRY_VERIFY(!stage.root->presentedViewController());
    }

    void overviewKeepsTheRouteOffTheEdges_data()
    {
        QTest::addColumn<QList<MapCoordinate>>("line");
        QTest::newRow("north to south") << QList<MapCoordinate>{{30.5105, 114.4160}, {30.5040, 114.4160}};
        QTest::newRow("west to east") << QList<MapCoordinate>{{30.5080, 114.4120}, {30.5080, 114.4200}};
        QTest::newRow("round a corner") << QList<MapCoordinate>{{30.5040, 114.4120}, {30.5080, 114.4120}, {30.5080, 114.4200}};
        QTest::newRow("a few steps") << QList<MapCoordinate>{{30.50800, 114.41640}, {30.50812, 114.41648}};
        // East, north to the view's north-east corner, west, then south to the end: the corner
        // where the compass stands by itself.
        QTest::newRow("round the north-east corner") << QList<MapCoordinate>{{30.5040, 114.4160}, {30.5040, 114.4200}, {30.5087, 114.4200}, {30.5087, 114.4185}, {30.5065, 114.4185}};
        // West, south to the view's south-west corner, east, then north to the end: the corner
        // where the scale box stands by itself.
        QTest::newRow("round the south-west corner") << QList<MapCoordinate>{{30.5087, 114.4200}, {30.5087, 114.4160}, {30.5040, 114.4160}, {30.5040, 114.4175}, {30.5065, 114.4175}};
    }
    // The whole route ("更多"): its line, 6 points wide, stands a clear margin inside the map,
    // and neither the compass nor the scale box stands on it.
    void overviewKeepsTheRouteOffTheEdges()
    {
        QFETCH(QList<MapCoordinate>, line);
        UIWindow window;
        auto* view = new RouteGuidanceViewController;
        window.setRootViewController(view);
        window.show();
        MapRoute route;
        route.line = line;
        route.length = 100;
        route.time = 80;
        view->setRoute(route);
        view->setShowMode(RouteGuidanceViewController::WholeRoute);
        QVERIFY(TestSupport::settle());
        MapView* map = view->mapView();
        // What the map paints. The line, in its renderer's colour, 6 points wide with round
        // ends: every pixel of it a clear margin inside the map's edges (the margin less the
        // line's width).
        QCOMPARE(map->overlays().size(), 1);
        const auto renderer = std::dynamic_pointer_cast<MapPolylineRenderer>(map->rendererForOverlay(map->overlays().first()));
        QVERIFY(renderer);
        const QImage painted = guidanceMapPainted(map);
        const QList<QPoint> routePixels = pixelsOf(painted, renderer->strokeColor, 40);
        QVERIFY(!routePixels.isEmpty());
        const int inset = RouteGuidanceViewController::kRouteMargin - int(std::ceil(renderer->lineWidth)) - 1;
        const QRect inner = map->rect().adjusted(inset, inset, -inset, -inset);
        QVERIFY2(inner.contains(boundsOf(routePixels)), qPrintable(QStringLiteral("the line spans %1,%2 to %3,%4")
                                                                        .arg(boundsOf(routePixels).left()).arg(boundsOf(routePixels).top())
                                                                        .arg(boundsOf(routePixels).right()).arg(boundsOf(routePixels).bottom())));
        // The compass, found by its needles: no pixel of the line comes up to its rim (the
        // disc is drawn over the line, so a line under it shows right outside the rim).
        const QRect north = boundsOf(pixelsOf(painted, kNorthNeedle));
        const QRect south = boundsOf(pixelsOf(painted, kSouthNeedle));
        QVERIFY2(!north.isEmpty() && !south.isEmpty(), "no compass painted");
        const QPointF compass((north.left() + north.right() + 1) / 2.0, (north.bottom() + 1 + south.top()) / 2.0);
        for (const QPoint& p : routePixels)
            QVERIFY2(QLineF(QPointF(p) + QPointF(0.5, 0.5), compass).length() > kCompassRadius + 1,
                     qPrintable(QStringLiteral("the line at %1,%2 touches the compass at %3,%4")
                                    .arg(p.x()).arg(p.y()).arg(compass.x()).arg(compass.y())));
        // The scale box, found by its bar inside the box the map keeps for it: its light plate
        // is drawn over the line, so a line under it shows right at its edges.
        QVERIFY(map->showsScale());
        const QList<QPoint> bar = pixelsOf(painted, kScaleBar);
        QVERIFY2(!bar.isEmpty(), "no scale painted");
        const QRectF plate = map->scaleRect();
        QVERIFY(plate.contains(QRectF(boundsOf(bar))));
        const QRectF plateEdge = plate.adjusted(-1.5, -1.5, 1.5, 1.5);
        for (const QPoint& p : routePixels)
            QVERIFY2(!plateEdge.contains(QPointF(p) + QPointF(0.5, 0.5)),
                     qPrintable(QStringLiteral("the line at %1,%2 touches the scale box").arg(p.x()).arg(p.y())));
        if (QByteArray(QTest::currentDataTag()) == "round a corner") ScreenDriver(&window).screenshot(QStringLiteral("guidance_overview"));
        if (QByteArray(QTest::currentDataTag()) == "round the north-east corner")
            ScreenDriver(&window).screenshot(QStringLiteral("guidance_overview_compass_clear"));
    }

    void walkToThePlaceArrives_data()
    {
        QTest::addColumn<MapCoordinate>("from");
        QTest::addColumn<QStringList>("prompts");   // patterns of what is spoken, in order
        const QString arrived = QStringLiteral("^已到达目的地附近，本次导航结束$");
        QTest::newRow("standing on the library") << kGuidanceLibrary << QStringList{"^开始步行导航，全程0米$", arrived};
        QTest::newRow("from the demo position")
            << MapCoordinate{PositionFeed::kDemoLatitude, PositionFeed::kDemoLongitude}
            << QStringList{"^开始步行导航，全程\\d+米$", "^前方\\d+米向左前方步行，进入书香小径$", arrived};
    }
    // A walking route to the library from the development server, walked by its position feed
    // as "--walk-to" does: the prompts tell a walker the way, never to turn back, and guidance
    // arrives at the place (at once when standing on it).
    void walkToThePlaceArrives()
    {
        QFETCH(MapCoordinate, from);
        QFETCH(QStringList, prompts);
        PositionFeed feed;
        QVERIFY(feed.listen(0) != 0);
        feed.setPosition(from.latitude, from.longitude);
        PositionSource::shared().configure(QStringLiteral("devserver:127.0.0.1:%1").arg(feed.port()));
        GuidanceStage stage;
        GuidanceRecorder& d = stage.d;
        RouteNavigationManager& navi = stage.navi;
        QVERIFY(navi.calculateWalkRouteWithEndPoints({kGuidanceLibrary}));
        QTRY_COMPARE_WITH_TIMEOUT(d.presented, 1, 8000);
        const MapRoute route = navi.route();
        QVERIFY(MapGeometry::distanceOnEllipsoid(route.line.last(), kGuidanceLibrary) < 1);
        QList<QPair<double, double>> walk;
        for (const MapCoordinate& c : route.line) walk.append({c.latitude, c.longitude});
        // The feed steps once a second; on a busy machine the position source may take two or
        // three steps at once, so a step stays a small part of the distance a turn is announced
        // ahead, or the walker could pass the turn between two readings and never hear of it.
        const double speed = RouteNavigationManager::kTurnNoticeMeters / 4;
        feed.walk(walk, speed);
        QTRY_VERIFY_WITH_TIMEOUT(navi.hasArrived(), int(route.length / speed * 3000) + 15000);
        // No U-turn, no driving word, no turn announced for the last steps onto the place.
        const QStringList spoken = d.spoken();
        QCOMPARE(spoken.size(), prompts.size());
        for (int i = 0; i < prompts.size(); ++i)
            QVERIFY2(QRegularExpression(prompts.at(i)).match(spoken.at(i)).hasMatch(), qPrintable(spoken.join(QLatin1String(" | "))));
        ScreenDriver ui(&stage.window);
        QVERIFY(ui.waitForText(QStringLiteral("已到达")));
        if (from == kGuidanceLibrary) ui.screenshot(QStringLiteral("guidance_arrived_on_the_place"));
        navi.dismissGuidanceView(false);
        QTRY_VERIFY(!stage.root->presentedViewController());
    }
};

SA_TEST_MAIN(TstMapGuidance)
#include "tst_map_guidance.moc"
