// The annotations of places: a cloud place (what the map shows of it, and that its coordinate
// stays the place's own) and a place with its address text (a pin that a drag moves).
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"

#include "platform/maps/CloudPOIAnnotation.h"
#include "platform/maps/IMLocation.h"
#include "platform/maps/MapGeometry.h"
#include "platform/maps/MapView.h"

class TstCloudPOIAnnotation : public QObject {
    Q_OBJECT
private slots:
    void showsThePlace_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::newRow("named place") << "第一食堂" << "一、二楼大众餐厅";
        QTest::newRow("place without a name") << "" << "第一教学楼北侧广场";
    }
    void showsThePlace()
    {
        QFETCH(QString, name);
        QFETCH(QString, address);
        MapCloudPOI poi;
        poi.uid = QStringLiteral("a10");
        poi.name = name;
        poi.city = QStringLiteral("武汉市");
        poi.address = address;
        poi.location = {30.50552, 114.41768};
        const auto annotation = CloudPOIAnnotation::initWithCloudPOI(poi);
        QCOMPARE(annotation->title(), name);
        QCOMPARE(annotation->subtitle(), address);
        QCOMPARE(annotation->coordinate(), poi.location);
        QCOMPARE(annotation->cloudPOI().city, QStringLiteral("武汉市"));
        QCOMPARE(annotation->cloudPOI().uid, QStringLiteral("a10"));

        // Read-only: a drop on the map leaves the place where it is.
        annotation->setCoordinate({31, 115});
        QCOMPARE(annotation->coordinate(), poi.location);

        // On the map: the kit's pin, whose callout shows the name and the address.
        MapView map;
        map.resize(375, 300);
        map.show();
        map.setCenterCoordinate(poi.location);
        map.addAnnotation(annotation);
        ScreenDriver ui(&map);
        QVERIFY(ui.tap(map.viewForAnnotation(annotation)));
        QVERIFY(ui.waitForText(address));
        if (!name.isEmpty()) QVERIFY(ui.hasText(name));
    }

    // A place with its address text on a map whose pins can be dragged (as the chat's location
    // screens make them): a finger drags the pin 60 points east and 40 north and lets go; the
    // place then holds the coordinate under the pin's tip, both numbers of it, the pin stays
    // there when the map moves, and a tap on it shows the address.
    void addressPlaceIsADraggablePin()
    {
        struct DraggablePins : MapViewDelegate {
            QList<MapCoordinate> dropped;
            MapAnnotationView* mapViewViewForAnnotation(MapView*, const MapAnnotationPtr& annotation) override
            {
                auto* pin = new MapPinAnnotationView(annotation, QStringLiteral("place"));
                pin->setCanShowCallout(true);
                pin->setDraggable(true);
                return pin;
            }
            void mapViewAnnotationDragged(MapView*, MapAnnotationView*, const MapCoordinate& c) override { dropped << c; }
        } delegate;
        const MapCoordinate library{30.50812, 114.41640};
        auto place = std::make_shared<IMLocation>(IMLocation::withCoordinate(library, QStringLiteral("图书馆")));
        MapView map;
        map.resize(375, 300);
        map.setDelegate(&delegate);
        map.show();
        QVERIFY(QTest::qWaitForWindowExposed(&map));
        map.setCenterCoordinate(library);
        map.addAnnotation(place);
        MapAnnotationView* pin = map.viewForAnnotation(place);
        QVERIFY(pin && pin->isVisible());
        const QPointF tip = map.pointForCoordinate(library);
        const QPoint delta(60, -40);

        ScreenDriver ui(&map);
        ui.drag(pin->geometry().center(), delta);
        QCOMPARE(delegate.dropped.size(), 1);
        // Where the finger let go: the point under the tip, to a point's width.
        const MapCoordinate expected = map.coordinateForPoint(tip + QPointF(delta));
        const double tolerance = 1.5 * map.metersPerPoint();
        QVERIFY(place->latitude && place->longitude);
        const MapCoordinate now{*place->latitude, *place->longitude};
        QVERIFY2(MapGeometry::distanceOnEllipsoid(now, expected) < tolerance,
                 qPrintable(QStringLiteral("%1,%2").arg(now.latitude, 0, 'f', 6).arg(now.longitude, 0, 'f', 6)));
        QVERIFY(now.longitude > library.longitude && now.latitude > library.latitude);
        QCOMPARE(delegate.dropped.first(), now);

        // The map moves: the pin goes with its new place, not back to the old one.
        map.setCenterCoordinate(MapCoordinate{library.latitude + 0.0005, library.longitude});
        const QPointF tipNow = QPointF(pin->geometry().center()) + QPointF(0.5, 0.5) - QPointF(pin->centerOffset());
        QVERIFY2(QLineF(tipNow, map.pointForCoordinate(now)).length() <= 1.0,
                 qPrintable(QStringLiteral("%1,%2").arg(tipNow.x()).arg(tipNow.y())));
        QVERIFY(ui.tap(pin));
        QVERIFY(ui.waitForText(QStringLiteral("图书馆")));
    }
};

SA_TEST_MAIN(TstCloudPOIAnnotation)
#include "tst_cloud_poi_annotation.moc"
