// The annotations of places: a cloud place (what the map shows of it, and that its coordinate
// stays the place's own) and a place with its address text (a pin that a drag moves).
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"

#include "platform/maps/CloudPOIAnnotation.h"
#include "platform/maps/IMLocation.h"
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

    // A place with its address text: its title is the address, it has no subtitle, a missing
    // number stands at 0, and a drop of its pin replaces both numbers.
    void addressPlaceIsADraggablePin()
    {
        auto place = std::make_shared<IMLocation>(IMLocation::withCoordinate({30.50812, 114.41640}, QStringLiteral("图书馆")));
        QCOMPARE(place->title(), QStringLiteral("图书馆"));
        QCOMPARE(place->subtitle(), QString());
        QCOMPARE(place->coordinate(), (MapCoordinate{30.50812, 114.41640}));

        IMLocation partial;
        partial.latitude = 30.5;
        QCOMPARE(partial.coordinate(), (MapCoordinate{30.5, 0}));
        QCOMPARE(partial.title(), QString());

        const MapAnnotationPtr pin = place;
        pin->setCoordinate({30.51, 114.42});
        QCOMPARE(place->latitude, std::optional<double>(30.51));
        QCOMPARE(place->longitude, std::optional<double>(114.42));

        MapView map;
        map.resize(375, 300);
        map.show();
        map.setCenterCoordinate(place->coordinate());
        map.addAnnotation(place);
        ScreenDriver ui(&map);
        QVERIFY(ui.tap(map.viewForAnnotation(place)));
        QVERIFY(ui.waitForText(QStringLiteral("图书馆")));
    }
};

SA_TEST_MAIN(TstCloudPOIAnnotation)
#include "tst_cloud_poi_annotation.moc"
