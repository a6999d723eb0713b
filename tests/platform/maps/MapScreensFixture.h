/*
 * Gives the map screen suites their shared ground: ways to measure what a map paints, a recording
 * delegate, a working screen and a local server setup. The ink helpers take an image from
 * paintedMap and count dark pixels in a rectangle or along a line. KitDemoScreen is a chain of
 * callbacks: the first position fix starts a cloud search, its results become pins and rows, a
 * tapped row asks for a walking route, and a calculated route brings up guidance.
 * MapScreensFixture must have run setUpSuite before a screen talks to the services, since that is
 * where the server address and the keys are set.
 */
#pragma once
// What the map screen suites share: the development server library with its maps routes, the
// key the kit uses, helpers that paint a map and look for the ink of its names, a delegate that
// records what the map tells, and a small screen built only from the kit.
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
// Latitude comes first, then longitude, both in degrees.
const MapCoordinate kScreenTeaching{30.50812, 114.41648};
const MapCoordinate kScreenLibrary{30.50732, 114.41508};
const MapCoordinate kGym{30.50982, 114.41418};
const MapCoordinate kCanteen{30.50552, 114.41768};
const MapCoordinate kScreenThirdTeaching{30.50752, 114.41888};

// The map as it paints itself, without the views over it or inside it (markers, buttons): what
// it draws where they stand.
inline QImage paintedMap(MapView* map)
{
    // The image has the map's own size, so a pixel's x and y are also the map's points and callers
    // can pass map rectangles unconverted.
    QImage image(map->size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels; without the fill, leftover dark ones could count as
    // ink.
    image.fill(Qt::white);
    // DrawWindowBackground is passed without DrawChildren, which is what keeps child widgets out
    // of the picture.
    map->render(&image, QPoint(), QRegion(), QWidget::DrawWindowBackground);
    return image;
}
// A pixel of a place name's letters: dark grey, darker than anything else the base map draws
// (its dots, paths and ground are light).
inline bool isNameInk(QRgb c) { return std::max({qRed(c), qGreen(c), qBlue(c)}) < 150; }
// How many pixels of names stand in `area` (the map's points).
inline int nameInkIn(const QImage& image, const QRectF& area)
{
    int n = 0;
    // toAlignedRect rounds outwards: an area from x 10.2 to 13.2 takes in pixel columns 10 to 13.
    // The intersection keeps pixel() inside the image, and an area wholly outside gives an empty
    // rectangle, so the count is 0.
    const QRect r = area.toAlignedRect().intersected(image.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x) n += isNameInk(image.pixel(x, y)) ? 1 : 0;
    return n;
}
// How many pixels of names stand within `reach` points of the line through `points`.
inline int nameInkNear(const QImage& image, const QPolygonF& points, double reach)
{
    // Distance from p to the segment a-b, not to the endless line through it. With a (0,0), b
    // (10,0) and p (13,4), t is 1.3, clamped to 1, so the distance is measured from (10,0) and is
    // 5.
    const auto distance = [](const QPointF& p, const QPointF& a, const QPointF& b) {
        const QPointF ab = b - a;
        const double len2 = QPointF::dotProduct(ab, ab);
        // Two equal points give a segment of length zero; t is then 0, which avoids the division
        // and measures from a.
        const double t = len2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / len2, 0.0, 1.0) : 0.0;
        return QLineF(p, a + t * ab).length();
    };
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            // The brightest channel decides: (140,140,140) is ink, (90,90,160) is not. Testing
            // this first spares the distance work for light pixels.
            if (!isNameInk(image.pixel(x, y))) continue;
            // Measured from the pixel's centre, hence the half point.
            const QPointF p(x + 0.5, y + 0.5);
            // Segments run from point i - 1 to point i, so a line of fewer than two points counts
            // nothing.
            for (qsizetype i = 1; i < points.size(); ++i)
                if (distance(p, points.at(i - 1), points.at(i)) <= reach) {
                    ++n;
                    // A pixel near a corner is within reach of two segments; stopping at the first
                    // counts it once.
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
    // Read each time the map asks for a view, so set it before adding the annotations it should
    // apply to.
    bool draggablePins = false;
    // Counts only newly built pins; a pin taken from the reuse queue leaves it unchanged.
    int viewsMade = 0;

    void mapViewRegionDidChange(MapView*, bool animated, bool user) override { regionChanges.append({animated, user}); }
    void mapViewDidUpdateUserLocation(MapView*, const MapLocation& l) override { updates.append(l); }
    void mapViewDidFailToLocateUser(MapView*, const MapError& e) override { failures.append(e); }
    void mapViewAnnotationDragged(MapView*, MapAnnotationView*, const MapCoordinate& c) override { dragged.append(c); }
    MapAnnotationView* mapViewViewForAnnotation(MapView* map, const MapAnnotationPtr& annotation) override
    {
        // The user's own location gets no pin from this delegate and must not use up a reusable
        // one.
        if (std::dynamic_pointer_cast<MapUserLocation>(annotation)) return nullptr;
        const QString id = QStringLiteral("PlaceAroundSearchIndetifier");
        // The static_cast relies on this identifier being used for MapPinAnnotationView alone, as
        // below; another view type under it would break the cast.
        auto* pin = static_cast<MapPinAnnotationView*>(map->dequeueReusableAnnotationViewWithIdentifier(id));
        if (!pin) {
            pin = new MapPinAnnotationView(annotation, id);
            ++viewsMade;
        }
        // A reused pin still carries its former annotation and settings, so all of them are set
        // again for old and new pins alike.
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

inline MapCloudPOI poi(const QString& name, const QString& address, const MapCoordinate& c)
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
    // A QPointer turns null when the controller is deleted, so the next calculated route builds a
    // new one.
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
        // Stored before the early return, so it follows each fix, while the centring and the
        // search below happen once.
        now = l;
        if (!firstFix) return;
        // Cleared before the calls below, so a fix delivered during one of them cannot start a
        // second search.
        firstFix = false;
        map->setCenterCoordinate(l.coordinate, false);
        CloudPOIAroundSearchRequest request;
        request.tableId = AppConfig::instance().mapsCloudTableId();
        request.center = l.coordinate;
        // The same 150 as the circle added below, so the circle drawn marks the area searched.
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
            // The user's location is left out of the removal; only the pins of an earlier response
            // go.
            if (!std::dynamic_pointer_cast<MapUserLocation>(a)) old << a;
        }
        map->removeAnnotations(old);
        QList<MapAnnotationPtr> pins;
        for (const MapCloudPOI& p : response.pois) pins << CloudPOIAnnotation::initWithCloudPOI(p);
        map->addAnnotations(pins);
        // Takes the map's whole list, not just the new pins, so whatever stayed after the removal
        // is framed too.
        map->showAnnotations(map->annotations(), true);
        places = response.pois;
        int y = 0;
        for (const MapCloudPOI& p : places) {
            // A place without a name is listed by its address. Rows are 44 high and stacked, so
            // the third starts at y 88.
            auto* row = new UIButton(p.name.isEmpty() ? p.address : p.name, list);
            row->setTitleColor(QColor(0x35, 0x35, 0x35));
            row->setGeometry(0, y, list->width(), 44);
            // The place is captured by copy: the loop's reference is gone by the time the row is
            // tapped.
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
    // Guidance starts here and not right after presentGuidanceView, so that the view is already up
    // when the first prompt comes.
    void naviManagerDidPresentGuidanceView(RouteNavigationManager*) override { navi->startGPSNavi(); }
    void naviManagerPlayGuidanceText(RouteNavigationManager*, const QString& text, int) override
    {
        // The text is captured by copy, because the task may run after this call has returned and
        // the caller's string is gone.
        Dispatch::globalAsync([text] { SpeechSynthesizer::sharedInstance().startSpeaking(text); });
    }
    void guidanceViewCloseButtonClicked(RouteGuidanceViewController*) override
    {
        // The guidance view only reports the tap, so the screen does all the closing: it silences
        // the current prompt, ends guidance, then takes the view down.
        SpeechSynthesizer::sharedInstance().stopSpeaking();
        navi->stopNavi();
        navi->dismissGuidanceView(true);
    }
};
} // namespace

// Neither method is a slot, so Qt Test does not run them by itself; a suite has to call them from
// its own slots. The server is a member and lives as long as the suite object.
class MapScreensFixture : public QObject {
protected:
    DevServer server;

    static void setKey(const QString& key)
    {
        // Each service holds its own key, so all four are set.
        for (auto s : {MapServices::Search, MapServices::Map, MapServices::Location, MapServices::Navigation}) {
            MapServices::sharedServices(s).setApiKey(key);
        }
    }


    // What the suites' own initTestCase, init and cleanup slots run.
    void setUpSuite()
    {
        server.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        // A failed QVERIFY returns from setUpSuite only, skipping the steps after it; the calling
        // slot carries on unless it checks for the failure.
        QVERIFY(MapsRoutes::install(server));
        QVERIFY(server.listen() != 0);
        // Must follow listen(), since the address includes the port the server got.
        AppConfig::instance().setBaseUrl(server.baseUrl());
        MapServices::setServiceUrlSource(&AppConfig::currentMapsServiceUrl);
        setKey(AppConfig::defaultMapsApiKey());
        SpeechSynthesizer::sharedInstance().setEngineEnabled(false);
    }
    // The position source is shared by the whole process; left running, it could feed positions
    // into the next test.
    void tearDownCase() { PositionSource::shared().stopUpdating(); }
};
