// Distances of the maps kit: the map-point distance of the sign place steps and the ellipsoid
// distance of the location test, against values worked out independently.
#include "support/TestSupport.h"

#include "platform/maps/MapGeometry.h"

#include <cmath>

namespace {
double dms(int d, int m, double s) { return (std::fabs(d) + m / 60.0 + s / 3600.0) * (d < 0 ? -1 : 1); }
} // namespace

class TstMapGeometry : public QObject {
    Q_OBJECT
private slots:
    void mapPointDistance_data()
    {
        QTest::addColumn<MapCoordinate>("a");
        QTest::addColumn<MapCoordinate>("b");
        QTest::addColumn<double>("meters");
        // Planar Web-Mercator distance times the metres per map point at the mean latitude.
        QTest::newRow("campus, two teaching buildings") << MapCoordinate{30.50812, 114.41648} << MapCoordinate{30.50872, 114.41778} << 141.44353210;
        QTest::newRow("campus, a few metres") << MapCoordinate{30.50812, 114.41648} << MapCoordinate{30.50812, 114.41658} << 9.59081114;
        QTest::newRow("across the Greenwich meridian") << MapCoordinate{51.4778, -0.0015} << MapCoordinate{51.4778, 0.0015} << 207.99528830;
        QTest::newRow("far apart, Wuhan to Beijing") << MapCoordinate{30.5, 114.4} << MapCoordinate{39.9, 116.4} << 1062625.62485570;
        QTest::newRow("the same point") << MapCoordinate{30.5, 114.4} << MapCoordinate{30.5, 114.4} << 0.0;
    }
    void mapPointDistance()
    {
        QFETCH(MapCoordinate, a);
        QFETCH(MapCoordinate, b);
        QFETCH(double, meters);
        const double d = MapGeometry::metersBetweenMapPoints(MapGeometry::mapPointForCoordinate(a), MapGeometry::mapPointForCoordinate(b));
        QVERIFY2(std::fabs(d - meters) <= 1e-6 * std::max(1.0, meters), qPrintable(QString::number(d, 'f', 6)));
        // Symmetric.
        QCOMPARE(MapGeometry::metersBetweenMapPoints(MapGeometry::mapPointForCoordinate(b), MapGeometry::mapPointForCoordinate(a)), d);
    }

    void mapPointRoundTrip()
    {
        const MapCoordinate c{30.50812, 114.41648};
        const MapCoordinate back = MapGeometry::coordinateForMapPoint(MapGeometry::mapPointForCoordinate(c));
        QVERIFY(std::fabs(back.latitude - c.latitude) < 1e-9);
        QVERIFY(std::fabs(back.longitude - c.longitude) < 1e-9);
    }

    void ellipsoidDistance_data()
    {
        QTest::addColumn<MapCoordinate>("a");
        QTest::addColumn<MapCoordinate>("b");
        QTest::addColumn<double>("meters");
        QTest::addColumn<double>("tolerance");
        // Vincenty's own worked example (Flinders Peak to Buninyong).
        QTest::newRow("Flinders Peak to Buninyong") << MapCoordinate{dms(-37, 57, 3.72030), dms(144, 25, 29.52440)}
                                                    << MapCoordinate{dms(-37, 39, 10.15610), dms(143, 55, 35.38390)} << 54972.271 << 0.001;
        // One degree of the equator, a * pi / 180.
        QTest::newRow("one degree of the equator") << MapCoordinate{0, 0} << MapCoordinate{0, 1} << 111319.491 << 0.001;
        QTest::newRow("across the date line") << MapCoordinate{0, 179.5} << MapCoordinate{0, -179.5} << 111319.491 << 0.001;
        // The first degree of the meridian from the equator.
        QTest::newRow("one degree of the meridian") << MapCoordinate{0, 0} << MapCoordinate{1, 0} << 110574.389 << 0.01;
        // The quarter meridian of WGS-84.
        QTest::newRow("equator to the pole") << MapCoordinate{0, 30} << MapCoordinate{90, 30} << 10001965.729 << 0.01;
        QTest::newRow("the same point") << MapCoordinate{30.50812, 114.41648} << MapCoordinate{30.50812, 114.41648} << 0.0 << 0.0;
    }
    void ellipsoidDistance()
    {
        QFETCH(MapCoordinate, a);
        QFETCH(MapCoordinate, b);
        QFETCH(double, meters);
        QFETCH(double, tolerance);
        const double d = MapGeometry::distanceOnEllipsoid(a, b);
        QVERIFY2(std::fabs(d - meters) <= tolerance, qPrintable(QString::number(d, 'f', 4)));
        MapLocation la, lb;
        la.coordinate = a;
        lb.coordinate = b;
        QCOMPARE(la.distanceFromLocation(lb), d);
    }

    // The sign steps' test: a distance equal to the radius passes, a hair more fails, and an
    // invalid coordinate (NaN distance) never passes, whatever the radius.
    void radiusBoundaries_data()
    {
        QTest::addColumn<MapCoordinate>("place");
        QTest::addColumn<MapCoordinate>("chosen");
        QTest::addColumn<double>("radiusOffset");   // added to the exact distance
        QTest::addColumn<bool>("passes");
        const MapCoordinate classPlace{30.50812, 114.41648};
        const MapCoordinate nearby{30.50872, 114.41778};
        QTest::newRow("radius equal to the distance") << classPlace << nearby << 0.0 << true;
        QTest::newRow("radius a millimetre short") << classPlace << nearby << -0.001 << false;
        QTest::newRow("radius well above") << classPlace << nearby << 50.0 << true;
        QTest::newRow("same place, radius 0") << classPlace << classPlace << 0.0 << true;
        QTest::newRow("latitude beyond 90") << classPlace << MapCoordinate{91, 114.4} << 1e9 << false;
        QTest::newRow("longitude beyond 180") << classPlace << MapCoordinate{30.5, 181} << 1e9 << false;
        QTest::newRow("NaN coordinate") << MapCoordinate::invalid() << nearby << 1e9 << false;
    }
    void radiusBoundaries()
    {
        QFETCH(MapCoordinate, place);
        QFETCH(MapCoordinate, chosen);
        QFETCH(double, radiusOffset);
        QFETCH(bool, passes);
        const double d = MapGeometry::metersBetweenMapPoints(MapGeometry::mapPointForCoordinate(place),
                                                             MapGeometry::mapPointForCoordinate(chosen));
        const double radius = std::isfinite(d) ? d + radiusOffset : radiusOffset;
        QCOMPARE(MapGeometry::isWithinRadius(d, radius), passes);
        // The ellipsoid distance refuses the same invalid coordinates.
        if (!place.isValid() || !chosen.isValid()) {
            QVERIFY(std::isnan(MapGeometry::distanceOnEllipsoid(place, chosen)));
        }
    }
};

SA_TEST_MAIN(TstMapGeometry)
#include "tst_map_geometry.moc"
