// The map view and the guidance view, headless, driven as a user would; and a small screen
// built only from the kit that walks the whole road against the development server library:
// the map around the demo position, the places of an around search, a walking route to one of
// them and the guidance spoken (recorded) as the position walks the route.
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"

#include "devserver/DevServer.h"
#include "devserver/MapsRoutes.h"
#include "devserver/PositionFeed.h"
#include "foundation/store/AppConfig.h"
#include "platform/maps/CloudPOIAnnotation.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/maps/MapBaseData.h"
#include "platform/maps/MapGeometry.h"
#include "platform/maps/MapSearchService.h"
#include "platform/maps/MapView.h"
#include "platform/maps/PositionSource.h"
#include "platform/maps/RouteNavigationManager.h"
#include "platform/speech/SpeechSynthesizer.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"

#include <QImage>
#include <QPolygonF>
#include <QSignalSpy>

#include <algorithm>

namespace {
const MapCoordinate kScreenTeaching{30.50812, 114.41648};
const MapCoordinate kScreenLibrary{30.50732, 114.41508};
const MapCoordinate kGym{30.50982, 114.41418};
const MapCoordinate kCanteen{30.50552, 114.41768};
const MapCoordinate kScreenThirdTeaching{30.50752, 114.41888};

// The map as it paints itself, without the views over it or inside it (markers, buttons): what
// it draws where they stand.
QImage paintedMap(MapView* map)
{
    QImage image(map->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    map->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return image;
}
// A pixel of a place name's letters: dark grey, darker than anything else the base map draws
// (its dots, paths and ground are light).
bool isNameInk(QRgb c) { return std::max({qRed(c), qGreen(c), qBlue(c)}) < 150; }
// How many pixels of names stand in `area` (the map's points).
int nameInkIn(const QImage& image, const QRectF& area)
{
    int n = 0;
    const QRect r = area.toAlignedRect().intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += isNameInk(image.pixel(x, y)) ? 1 : 0;
    return n;
}
// How many pixels of names stand within `reach` points of the line through `points`.
int nameInkNear(const QImage& image, const QPolygonF& points, double reach)
{
    const auto distance = [](const QPointF& p, const QPointF& a, const QPointF& b) {
        const QPointF ab = b - a;
        const double len2 = QPointF::dotProduct(ab, ab);
        const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / len2, 0.0, 1.0) : 0.0;
        return QLineF(p, a + t * ab).length();
    };
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            if (!isNameInk(image.pixel(x, y))) continue;
            const QPointF p(x + 0.5, y + 0.5);
            for (qsizetype i = 1; i < points.size(); ++i)
                if (distance(p, points.at(i - 1), points.at(i)) <= reach) {
                    ++n;
                    break;
                }
        }
    return n;
}

// A map view delegate that records what the map tells and gives the views and renderers the
// sign steps give.
class MapRecorder : public QObject, public MapViewDelegate {
public:
    QList<QPair<bool, bool>> regionChanges;   // (animated, wasUserAction)
    QList<MapLocation> updates;
    QList<MapError> failures;
    QList<MapCoordinate> dragged;
    bool draggablePins = false;
    int viewsMade = 0;

    void mapViewRegionDidChange(MapView*, bool animated, bool user) override { regionChanges.append({animated, user}); }
    void mapViewDidUpdateUserLocation(MapView*, const MapLocation& l) override { updates.append(l); }
    void mapViewDidFailToLocateUser(MapView*, const MapError& e) override { failures.append(e); }
    void mapViewAnnotationDragged(MapView*, MapAnnotationView*, const MapCoordinate& c) override { dragged.append(c); }
    MapAnnotationView* mapViewViewForAnnotation(MapView* map, const MapAnnotationPtr& annotation) override
    {
        if (std::dynamic_pointer_cast<MapUserLocation>(annotation)) return nullptr;
        const QString id = QStringLiteral("PlaceAroundSearchIndetifier");
        auto* pin = static_cast<MapPinAnnotationView*>(map->dequeueReusableAnnotationViewWithIdentifier(id));
        if (!pin) {
            pin = new MapPinAnnotationView(annotation, id);
            ++viewsMade;
        }
        pin->setAnnotation(annotation);
        pin->setCanShowCallout(true);
        pin->setAnimatesDrop(false);
        pin->setPinColor(MapPinAnnotationView::Red);
        pin->setDraggable(draggablePins);
        return pin;
    }
    MapOverlayRendererPtr mapViewRendererForOverlay(MapView*, const MapOverlayPtr& overlay) override
    {
        if (auto circle = std::dynamic_pointer_cast<MapCircle>(overlay)) {
            auto r = std::make_shared<MapCircleRenderer>(circle);
            r->fillColor = QColor(255, 0, 0, 40);
            r->strokeColor = QColor(255, 0, 0, 160);
            r->lineWidth = 1.5;
            return r;
        }
        if (auto line = std::dynamic_pointer_cast<MapPolyline>(overlay)) {
            auto r = std::make_shared<MapPolylineRenderer>(line);
            r->strokeColor = QColor(0x1e, 0x88, 0xe5);
            r->lineWidth = 5;
            return r;
        }
        return nullptr;
    }
};

MapCloudPOI poi(const QString& name, const QString& address, const MapCoordinate& c)
{
    MapCloudPOI p;
    p.name = name;
    p.city = QStringLiteral("武汉市");
    p.address = address;
    p.location = c;
    return p;
}

// The screen of the whole road, built only from the kit.
class KitDemoScreen : public UIViewController,
                      public MapViewDelegate,
                      public MapSearchDelegate,
                      public RouteNavigationDelegate,
                      public RouteGuidanceViewDelegate,
                      public SpeechSynthesizerDelegate {
public:
    MapView* map = nullptr;
    QWidget* list = nullptr;
    MapSearchService* search = nullptr;
    RouteNavigationManager* navi = nullptr;
    QPointer<RouteGuidanceViewController> guidance;
    QList<MapCloudPOI> places;
    bool firstFix = true;
    bool routeFailed = false;
    MapLocation now;

    void viewDidLoad() override
    {
        UIViewController::viewDidLoad();
        setTitle(QStringLiteral("地图定位"));
        map = new MapView(view());
        map->setDelegate(this);
        map->setShowsUserLocation(true);
        map->setZoomLevel(17);
        list = new QWidget(view());
        UIShowInParent(list);
        search = new MapSearchService(MapServices::Search, this);
        search->setDelegate(this);
        navi = new RouteNavigationManager(this);
        navi->setDelegate(this);
        SpeechSynthesizer::sharedInstance().setDelegate(this);
    }
    void viewWillLayoutSubviews() override
    {
        map->setGeometry(0, 0, view()->width(), 330);
        list->setGeometry(0, 330, view()->width(), view()->height() - 330);
    }
    void mapViewDidUpdateUserLocation(MapView*, const MapLocation& l) override
    {
        now = l;
        if (!firstFix) return;
        firstFix = false;
        map->setCenterCoordinate(l.coordinate, false);
        CloudPOIAroundSearchRequest request;
        request.tableId = AppConfig::instance().mapsCloudTableId();
        request.center = l.coordinate;
        request.radius = 150;
        search->cloudPOIAroundSearch(request);
        map->addOverlay(MapCircle::circleWithCenterCoordinate(l.coordinate, 150));
    }
    MapOverlayRendererPtr mapViewRendererForOverlay(MapView*, const MapOverlayPtr& overlay) override
    {
        auto circle = std::dynamic_pointer_cast<MapCircle>(overlay);
        if (!circle) return nullptr;
        auto r = std::make_shared<MapCircleRenderer>(circle);
        r->fillColor = QColor(0, 187, 156, 40);
        r->strokeColor = QColor(0, 187, 156);
        r->lineWidth = 1;
        return r;
    }
    void onCloudSearchDone(const CloudPOIAroundSearchRequest&, const CloudPOISearchResponse& response) override
    {
        QList<MapAnnotationPtr> old;
        for (const auto& a : map->annotations()) {
            if (!std::dynamic_pointer_cast<MapUserLocation>(a)) old << a;
        }
        map->removeAnnotations(old);
        QList<MapAnnotationPtr> pins;
        for (const MapCloudPOI& p : response.pois) pins << CloudPOIAnnotation::initWithCloudPOI(p);
        map->addAnnotations(pins);
        map->showAnnotations(map->annotations(), true);
        places = response.pois;
        int y = 0;
        for (const MapCloudPOI& p : places) {
            auto* row = new UIButton(p.name.isEmpty() ? p.address : p.name, list);
            row->setTitleColor(QColor(0x35, 0x35, 0x35));
            row->setGeometry(0, y, list->width(), 44);
            row->addTarget(this, [this, p] { navi->calculateWalkRouteWithEndPoints({p.location}); });
            UIShowInParent(row);
            y += 44;
        }
    }
    void naviManagerOnCalculateRouteSuccess(RouteNavigationManager*) override
    {
        if (!guidance) {
            guidance = new RouteGuidanceViewController(this);
            guidance->setDelegate(this);
        }
        navi->presentGuidanceView(guidance, true, this);
    }
    void naviManagerOnCalculateRouteFailure(RouteNavigationManager*, const MapError&) override { routeFailed = true; }
    void naviManagerDidPresentGuidanceView(RouteNavigationManager*) override { navi->startGPSNavi(); }
    void naviManagerPlayGuidanceText(RouteNavigationManager*, const QString& text, int) override
    {
        Dispatch::globalAsync([text] { SpeechSynthesizer::sharedInstance().startSpeaking(text); });
    }
    void guidanceViewCloseButtonClicked(RouteGuidanceViewController*) override
    {
        SpeechSynthesizer::sharedInstance().stopSpeaking();
        navi->stopNavi();
        navi->dismissGuidanceView(true);
    }
};
} // namespace

class TstMapScreens : public QObject {
    Q_OBJECT
    DevServer server;

    static void setKey(const QString& key)
    {
        for (auto s : {MapServices::Search, MapServices::Map, MapServices::Location, MapServices::Navigation}) {
            MapServices::sharedServices(s).setApiKey(key);
        }
    }

private slots:
    void initTestCase()
    {
        server.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        QVERIFY(MapsRoutes::install(server));
        QVERIFY(server.listen() != 0);
        AppConfig::instance().setBaseUrl(server.baseUrl());
        MapServices::setServiceUrlSource(&AppConfig::currentMapsServiceUrl);
        setKey(AppConfig::defaultMapsApiKey());
        SpeechSynthesizer::sharedInstance().setEngineEnabled(false);
    }
    void cleanup() { PositionSource::shared().stopUpdating(); }

    // Every annotation shown together ends inside the view, however spread they are.
    void showAnnotationsFitsAll()
    {
        MapRecorder recorder;
        MapView map;
        map.resize(375, 300);
        map.setDelegate(&recorder);
        map.show();
        map.setCenter({30.6, 114.6}, 17, false);   // far away at first
        QList<MapAnnotationPtr> pins;
        for (const MapCoordinate& c : {kScreenTeaching, kScreenLibrary, kGym, kCanteen, kScreenThirdTeaching}) {
            pins << std::make_shared<MapPointAnnotation>(c, QStringLiteral("p"));
        }
        map.addAnnotations(pins);
        map.showAnnotations(pins, true);
        QTRY_VERIFY(!recorder.regionChanges.isEmpty() && recorder.regionChanges.last() == qMakePair(true, false));
        for (const auto& a : pins) {
            QVERIFY2(map.rect().contains(map.viewForAnnotation(a)->geometry()), "a pin outside the map");
        }
        // A single annotation: centred, at a close zoom.
        map.showAnnotations({pins.first()}, false);
        QVERIFY(map.rect().contains(map.viewForAnnotation(pins.first())->geometry()));
        QVERIFY(map.zoomLevel() >= 17);
    }

    // "Show them all" on a map as wide and low as the arrival route's: the markers' whole
    // bodies (and the user's dot) inside the map with a margin, and as large as the map allows
    // (they reach the margin on one axis), whether the spread is tall or wide.
    void showAllFillsTheMapWithAMargin_data()
    {
        QTest::addColumn<QList<MapCoordinate>>("points");
        QTest::addColumn<bool>("withUser");
        // The six stops of the arrival route: spread north to south.
        const QList<MapCoordinate> route{{30.50412, 114.41588}, {30.50662, 114.41538}, {30.50812, 114.41648},
                                         {30.50732, 114.41508}, {30.50502, 114.41458}, {30.50982, 114.41418}};
        QTest::newRow("tall spread") << route << false;
        QTest::newRow("tall spread and the user") << route << true;
        QTest::newRow("wide spread") << QList<MapCoordinate>{{30.50812, 114.41148}, {30.50822, 114.41648}, {30.50802, 114.42148}}
                                     << false;
    }
    void showAllFillsTheMapWithAMargin()
    {
        QFETCH(QList<MapCoordinate>, points);
        QFETCH(bool, withUser);
        MapRecorder recorder;
        MapView map;
        map.resize(375, 240);
        map.setDelegate(&recorder);
        map.show();
        if (withUser) {
            PositionSource::shared().configure(QStringLiteral("scripted"));
            map.setShowsUserLocation(true);
            PositionScript here;
            here.fix({30.50300, 114.41700}, 10);   // south-east of every stop
            here.start();
            QTRY_COMPARE(recorder.updates.size(), 1);
        }
        QList<MapAnnotationPtr> pins;
        for (const MapCoordinate& c : points) pins << std::make_shared<MapPointAnnotation>(c, QStringLiteral("p"));
        map.addAnnotations(pins);
        map.showAnnotations(pins, false);
        QList<MapAnnotationView*> views;
        for (const auto& a : pins) views << map.viewForAnnotation(a);
        if (withUser) views << map.viewForAnnotation(map.userLocation());
        QRect all;
        const QRect inner = map.rect().adjusted(10, 10, -10, -10);
        for (MapAnnotationView* v : views) {
            QVERIFY(v && v->isVisible());
            QVERIFY2(inner.contains(v->geometry()), qPrintable(QStringLiteral("a view at %1,%2 %3x%4").arg(v->x()).arg(v->y())
                                                                   .arg(v->width()).arg(v->height())));
            all = all.united(v->geometry());
        }
        QVERIFY2(all.height() >= map.height() - 2 * 12 - 3 || all.width() >= map.width() - 2 * 12 - 3,
                 qPrintable(QStringLiteral("the markers use %1x%2 of %3x%4").arg(all.width()).arg(all.height())
                                .arg(map.width()).arg(map.height())));
        // Centred: the margins left on the filled axis are equal within a point.
        if (all.height() >= map.height() - 2 * 12 - 3)
            QVERIFY(std::abs(all.top() - (map.height() - 1 - all.bottom())) <= 2);
        else
            QVERIFY(std::abs(all.left() - (map.width() - 1 - all.right())) <= 2);
    }

    // The place names of the base map give way: none on a marker or the user's dot, none on
    // another, none beyond the map's edges; the names that do not fit are left out, not the map
    // left bare.
    void placeNamesGiveWay()
    {
        MapBaseData::shared().ensureLoaded();
        QTRY_VERIFY(MapBaseData::shared().isLoaded());
        MapRecorder recorder;
        MapView map;
        map.resize(375, 240);
        map.setDelegate(&recorder);
        map.show();
        PositionSource::shared().configure(QStringLiteral("scripted"));
        map.setShowsUserLocation(true);
        PositionScript here;
        here.fix({30.50662, 114.41560}, 10);   // beside a place
        here.start();
        QTRY_COMPARE(recorder.updates.size(), 1);
        QList<MapAnnotationPtr> pins;
        for (const MapCoordinate& c : {MapCoordinate{30.50412, 114.41588}, MapCoordinate{30.50662, 114.41538},
                                       MapCoordinate{30.50812, 114.41648}, MapCoordinate{30.50732, 114.41508},
                                       MapCoordinate{30.50502, 114.41458}, MapCoordinate{30.50982, 114.41418}})
            pins << std::make_shared<MapPointAnnotation>(c, QStringLiteral("p"));
        map.addAnnotations(pins);
        for (const double zoom : {-1.0, 16.0, 17.0}) {   // -1: the zoom of "show them all"
            if (zoom < 0) map.showAnnotations(pins, false);
            else map.setCenter(MapCoordinate{30.50700, 114.41540}, zoom, false);
            QList<QRect> taken;
            for (const auto& a : map.annotations())
                if (map.viewForAnnotation(a) && map.viewForAnnotation(a)->isVisible()) taken << map.viewForAnnotation(a)->geometry();
            const QList<QRectF> names = map.placeLabelRects();
            if (zoom < 0) QVERIFY2(!names.isEmpty(), "no place named at all");
            for (int i = 0; i < names.size(); ++i) {
                QVERIFY2(QRectF(map.rect()).contains(names.at(i)), "a name runs off the map");
                for (const QRect& t : taken) QVERIFY2(!names.at(i).intersects(QRectF(t)), "a name under a marker or the dot");
                for (int j = i + 1; j < names.size(); ++j) QVERIFY2(!names.at(i).intersects(names.at(j)), "two names on each other");
            }
            if (zoom < 0) {
                // A pin standing on a place leaves its name beside it: the name is dropped only
                // where it would collide, not because the pin marks the place.
                const QHash<QString, MapCoordinate> pinned{{QStringLiteral("第一教学楼"), {30.50812, 114.41648}},
                                                           {QStringLiteral("图书馆"), {30.50732, 114.41508}},
                                                           {QStringLiteral("体育馆"), {30.50982, 114.41418}},
                                                           {QStringLiteral("学生公寓1栋"), {30.50502, 114.41458}}};
                QStringList named;
                for (const auto& [name, box] : map.placeNamesShown()) {
                    if (!pinned.contains(name)) continue;
                    const QPointF tip = map.pointForCoordinate(pinned.value(name));
                    const double reach = std::max({box.top() - tip.y(), tip.y() - 40 - box.bottom(), box.left() - tip.x() - 12,
                                                   tip.x() - 12 - box.right()});
                    if (reach <= 6) named << name;
                }
                QCOMPARE(named.size(), pinned.size());
                ScreenDriver(&map).screenshot(QStringLiteral("map_show_all_names"));
            }
        }
    }

    // A name never sits under what stands over the map: a button stacked above it in its
    // screen, a fixed marker with its text, a button of the map's own, or a route line drawn on
    // it. Each is put where a name stands at first; the names go elsewhere. A panel over the
    // whole map (a frame) hides no name, nor does a widget stacked below the map.
    void namesKeepOffWhatStandsOverTheMap_data()
    {
        QTest::addColumn<QString>("cover");
        QTest::addColumn<bool>("moves");   // whether the names must move off the first name's box
        QTest::newRow("button above the map") << "button" << true;
        QTest::newRow("fixed marker and its text") << "marker" << true;
        QTest::newRow("button of the map itself") << "child" << true;
        QTest::newRow("route line") << "route" << true;
        QTest::newRow("panel over the whole map") << "frame" << false;
        QTest::newRow("widget under the map") << "under" << false;
    }
    void namesKeepOffWhatStandsOverTheMap()
    {
        QFETCH(QString, cover);
        QFETCH(bool, moves);
        MapBaseData::shared().ensureLoaded();
        QTRY_VERIFY(MapBaseData::shared().isLoaded());
        MapRecorder recorder;
        QWidget screen;
        screen.resize(375, 400);
        auto* map = new MapView(&screen);
        map->setGeometry(0, 50, 375, 300);
        map->setDelegate(&recorder);
        map->setShowsScale(false);
        map->setShowsCompass(false);
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        map->setCenter(kScreenTeaching, 17, false);
        const QList<QPair<QString, QRectF>> before = map->placeNamesShown();
        QVERIFY(!before.isEmpty());
        // The name nearest the middle of the map.
        QPair<QString, QRectF> first = before.first();
        for (const auto& n : before)
            if ((n.second.center() - QPointF(map->rect().center())).manhattanLength()
                < (first.second.center() - QPointF(map->rect().center())).manhattanLength())
                first = n;
        const QRect nameBox = first.second.toAlignedRect();
        const QImage shownBefore = paintedMap(map);
        QVERIFY2(nameInkIn(shownBefore, nameBox) > 0, qPrintable(first.first + QStringLiteral(": no letter painted")));
        QRectF covered;   // in the map's points
        MapLabelPlacement::Line route;
        if (cover == "button" || cover == "under" || cover == "frame") {
            auto* b = new UIButton(QStringLiteral("重新定位"), &screen);
            b->setGeometry(cover == "frame" ? map->geometry() : QRect(nameBox.center() + map->pos() - QPoint(40, 15), QSize(80, 30)));
            b->show();
            if (cover == "under") b->lower();
            else b->raise();
            covered = QRectF(b->geometry().translated(-map->pos()));
        } else if (cover == "marker") {
            auto* pin = new QLabel(&screen);
            pin->setGeometry(QRect(nameBox.center() + map->pos() - QPoint(18, 36), QSize(36, 36)));
            pin->show();
            // The picker's marker text: font 13, as high as its line.
            auto* text = new UILabel(QStringLiteral("当前位置"), &screen);
            text->setFont(UIFont::systemFontOfSize(13));
            text->setGeometry(QRect(pin->geometry().bottomLeft() + QPoint(-10, 1), QSize(56, text->sizeThatFits(0).height())));
            text->show();
            covered = QRectF(pin->geometry().united(text->geometry()).translated(-map->pos()));
        } else if (cover == "child") {
            auto* b = new UIButton(QStringLiteral("定位"), map);
            b->setGeometry(QRect(nameBox.center() - QPoint(30, 15), QSize(60, 30)));
            b->show();
            covered = QRectF(b->geometry());
        } else {
            const QPointF mid = first.second.center();
            const QPolygonF points{mid - QPointF(150, 40), mid, mid + QPointF(150, 40)};
            QList<MapCoordinate> line;
            for (const QPointF& pt : points) line << map->coordinateForPoint(pt);
            map->addOverlay(MapPolyline::polylineWithCoordinates(line));
            route = {points, 5};
        }
        // What the map paints: no letter of a name under the cover (beside the route: within
        // the line's half width and the gap kept from it), and names still written elsewhere;
        // a cover that hides nothing changes nothing of it.
        if (!moves) {
            QTRY_COMPARE(paintedMap(map), shownBefore);
        } else if (cover == "route") {
            QTRY_COMPARE(nameInkNear(paintedMap(map), route.points, route.width / 2 + MapLabelPlacement::kGap - 0.5), 0);
        } else {
            QTRY_COMPARE(nameInkIn(paintedMap(map), covered), 0);
        }
        QVERIFY(nameInkIn(paintedMap(map), map->rect()) > 0);
        ScreenDriver(&screen).screenshot(QStringLiteral("map_names_clear_of_%1").arg(cover));
    }

    // A fixed marker laid over the map on a place (the picker's "当前位置" over the place the
    // user stands at) names that place beside it, clear of the marker and its text; a plain
    // view over the place (a button) leaves the place out.
    void fixedMarkerOnAPlaceNamesItBeside_data()
    {
        QTest::addColumn<bool>("marksPlace");
        QTest::newRow("fixed marker") << true;
        QTest::newRow("plain view") << false;
    }
    void fixedMarkerOnAPlaceNamesItBeside()
    {
        QFETCH(bool, marksPlace);
        MapBaseData::shared().ensureLoaded();
        QTRY_VERIFY(MapBaseData::shared().isLoaded());
        QWidget screen;
        screen.resize(375, 400);
        auto* map = new MapView(&screen);
        map->setGeometry(0, 0, 375, 300);
        map->setShowsScale(false);
        map->setShowsCompass(false);
        auto* pin = new QLabel(&screen);
        pin->setGeometry(375 / 2 - 18, 150 - 18, 36, 36);
        if (marksPlace) MapView::setMarksPlace(pin);
        auto* text = new UILabel(QStringLiteral("当前位置"), &screen);
        text->setFont(UIFont::systemFontOfSize(13));
        text->setGeometry(pin->x() - 10, pin->geometry().bottom() + 5, 56, text->sizeThatFits(0).height());
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        // The place a few metres from the centre, its dot under the marker.
        map->setCenter({30.50800, 114.41640}, 17, false);
        const QPointF dot = map->pointForCoordinate(kScreenTeaching);
        QVERIFY(QRectF(pin->geometry()).contains(dot));
        QRectF named;
        for (const auto& [name, box] : map->placeNamesShown())
            if (name == QStringLiteral("第一教学楼")) named = box;
        QCOMPARE(!named.isEmpty(), marksPlace);
        for (const auto& [name, box] : map->placeNamesShown()) {
            QVERIFY2(!box.intersects(QRectF(pin->geometry())), qPrintable(name + QStringLiteral(" under the marker")));
            QVERIFY2(!box.intersects(QRectF(text->geometry())), qPrintable(name + QStringLiteral(" under its text")));
        }
        if (marksPlace) ScreenDriver(&screen).screenshot(QStringLiteral("map_fixed_marker_on_a_place"));
    }

    // Markers shown into the clear part of a map that texts or buttons partly cover: every
    // marker and the user's dot whole inside the map and under none of them, nor under the
    // compass or the scale box, at a zoom that still shows the place (not the farthest one, as
    // when the markers are squeezed into a band too low for them); with nothing over the map
    // (not even the compass and the scale), the same region as "show them all".
    void markersShownClearOfWhatCoversTheMap_data()
    {
        QTest::addColumn<QList<QRect>>("covers");   // in the map's points
        QTest::addColumn<bool>("withUser");
        // Three texts down the left of the map, as on the location test: a full-width line,
        // then two narrower ones, leaving a low band below them and the right beside them.
        const QList<QRect> texts{{8, 72, 349, 54}, {8, 134, 212, 80}, {8, 222, 180, 26}};
        QTest::newRow("texts down the left") << texts << true;
        QTest::newRow("texts down the left, no dot") << texts << false;
        QTest::newRow("buttons in two corners") << QList<QRect>{{0, 0, 120, 60}, {255, 240, 120, 60}} << true;
        QTest::newRow("a band across the middle") << QList<QRect>{{0, 100, 375, 90}} << true;
        QTest::newRow("nothing over the map") << QList<QRect>{} << true;
    }
    void markersShownClearOfWhatCoversTheMap()
    {
        QFETCH(QList<QRect>, covers);
        QFETCH(bool, withUser);
        MapRecorder recorder;
        QWidget screen;
        screen.resize(375, 500);
        auto* map = new MapView(&screen);
        map->setGeometry(0, 0, 375, 300);
        map->setDelegate(&recorder);
        map->setShowsCompass(!covers.isEmpty());
        map->setShowsScale(!covers.isEmpty());
        for (const QRect& r : covers) {
            auto* text = new UILabel(QStringLiteral("当前位置"), &screen);
            text->setGeometry(r);
            text->show();
        }
        screen.show();
        QVERIFY(QTest::qWaitForWindowExposed(&screen));
        if (withUser) {
            PositionSource::shared().configure(QStringLiteral("scripted"));
            map->setShowsUserLocation(true);
            PositionScript here;
            here.fix({30.50800, 114.41640}, 10);
            here.start();
            QTRY_COMPARE(recorder.updates.size(), 1);
        }
        // The demo's places within 150 metres of the teaching building.
        QList<MapAnnotationPtr> pins;
        for (const MapCoordinate& c : {MapCoordinate{30.50812, 114.41648}, MapCoordinate{30.50870, 114.41652},
                                       MapCoordinate{30.50760, 114.41700}, MapCoordinate{30.50732, 114.41508}})
            pins << std::make_shared<MapPointAnnotation>(c, QStringLiteral("p"));
        map->addAnnotations(pins);
        map->showAnnotationsInClearPart(map->annotations(), false);
        QList<MapAnnotationView*> views;
        for (const auto& a : pins) views << map->viewForAnnotation(a);
        if (withUser) views << map->viewForAnnotation(map->userLocation());
        for (MapAnnotationView* v : views) {
            QVERIFY(v && v->isVisible());
            const QString where = QStringLiteral("a view at %1,%2 %3x%4").arg(v->x()).arg(v->y()).arg(v->width()).arg(v->height());
            QVERIFY2(map->rect().contains(v->geometry()), qPrintable(where));
            for (const QRect& r : covers) QVERIFY2(!v->geometry().intersects(r), qPrintable(where + QStringLiteral(" under a cover")));
            for (const QRectF& r : map->decorationHomeRects())
                QVERIFY2(!QRectF(v->geometry()).intersects(r), qPrintable(where + QStringLiteral(" under the compass or the scale")));
        }
        QVERIFY2(map->zoomLevel() >= 14, qPrintable(QString::number(map->zoomLevel())));
        if (covers.isEmpty()) {
            const double zoom = map->zoomLevel();
            const MapCoordinate centre = map->centerCoordinate();
            map->setCenter({30.6, 114.6}, 12, false);
            map->showAnnotations(map->annotations(), false);
            QVERIFY(std::abs(map->zoomLevel() - zoom) < 1e-9);
            QVERIFY((map->pointForCoordinate(centre) - QPointF(map->width() / 2.0, map->height() / 2.0)).manhattanLength() < 0.01);
        }
        ScreenDriver(&screen).screenshot(QStringLiteral("map_markers_clear_%1").arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_').remove(',')));
        PositionSource::shared().stopUpdating();
    }

    // The map's own overlays stay clear: the user's dot inside the map with room around it
    // after the markers are shown (here all north of the user), the scale box and the compass
    // off every place name and marker and inside the edges.
    void ownOverlaysStayClearOfEdgesAndLabels()
    {
        MapBaseData::shared().ensureLoaded();
        QTRY_VERIFY(MapBaseData::shared().isLoaded());
        MapRecorder recorder;
        MapView map;
        map.resize(375, 300);
        map.setDelegate(&recorder);
        map.show();
        PositionSource::shared().configure(QStringLiteral("scripted"));
        map.setShowsUserLocation(true);
        PositionScript here;
        here.fix({30.50420, 114.41600}, 10);   // south of every pin
        here.start();
        QTRY_COMPARE(recorder.updates.size(), 1);
        QList<MapAnnotationPtr> pins;
        for (const MapCoordinate& c : {kScreenTeaching, kScreenLibrary, kGym, kScreenThirdTeaching})
            pins << std::make_shared<MapPointAnnotation>(c, QStringLiteral("p"));
        map.addAnnotations(pins);
        map.showAnnotations(pins, false);
        MapAnnotationView* dot = map.viewForAnnotation(map.userLocation());
        QVERIFY(dot && dot->isVisible());
        const QRect inner = map.rect().adjusted(8, 8, -8, -8);
        QVERIFY2(inner.contains(dot->geometry()), qPrintable(QString("dot at %1,%2 %3x%4")
                                                                 .arg(dot->x()).arg(dot->y()).arg(dot->width()).arg(dot->height())));
        for (const auto& a : pins)
            QVERIFY(map.rect().contains(map.viewForAnnotation(a)->geometry()));

        // A place's name where the scale box stands by default (the lower left corner).
        map.removeAnnotations(pins);
        map.setShowsUserLocation(false);
        const MapBaseData::Place place = MapBaseData::shared().places().first();
        map.setCenter(place.location, 17, false);
        // Move the map so that the place's dot stands 40 points in from the lower left corner.
        const QPointF at = map.pointForCoordinate(place.location);
        const QPointF target(40, map.height() - 40);
        map.setCenterCoordinate(map.coordinateForPoint(QPointF(map.width() / 2.0, map.height() / 2.0) + at - target), false);
        QVERIFY((map.pointForCoordinate(place.location) - target).manhattanLength() < 2);
        const QList<QRectF> labels = map.placeLabelRects();
        QVERIFY(!labels.isEmpty());
        const QRectF scale = map.scaleRect(), compass = map.compassRect();
        QVERIFY(QRectF(map.rect()).adjusted(4, 4, -4, -4).contains(scale));
        QVERIFY(QRectF(map.rect()).adjusted(4, 4, -4, -4).contains(compass));
        QVERIFY(!scale.intersects(compass));
        bool underDefaultCorner = false;
        const QRectF lowerLeft(6, map.height() - 6 - scale.height(), scale.width(), scale.height());
        for (const QRectF& label : labels) {
            underDefaultCorner = underDefaultCorner || label.intersects(lowerLeft);
            QVERIFY2(!label.intersects(scale), "the scale box covers a place's name");
            QVERIFY2(!label.intersects(compass), "the compass covers a place's name");
        }
        QVERIFY2(underDefaultCorner, "the case needs a name in the lower left corner");
        ScreenDriver(&map).screenshot(QStringLiteral("map_overlays_clear"));
    }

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
