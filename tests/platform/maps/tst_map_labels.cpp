// The rules for what is written over the map, one case at a time: where a place's name goes
// (round its dot or the marker standing on it, left out only where every side is taken), the
// first clear spot for the map's own boxes, and where a marker's callout goes so that it stays
// inside the map.
#include "support/TestSupport.h"

#include "platform/maps/MapLabelPlacement.h"

#include <QFontMetricsF>

using Rects = QList<QRectF>;

// Checks the geometry of MapLabelPlacement with plain rectangles and points, so no map view is
// created. Each slot ending in _data fills a table, and Qt Test runs the slot of the same name
// once per row, which fetches the columns by name and compares the result with the expected one.
// The name test also derives each name's side from the returned box, so it holds without fixing
// exact label coordinates. The spot and callout tests compare whole rectangles. No state passes
// between rows.
class TstMapLabels : public QObject {
    Q_OBJECT
private slots:
    void placeNames_data()
    {
        QTest::addColumn<QList<QPointF>>("dots");
        QTest::addColumn<Rects>("markers");
        QTest::addColumn<Rects>("avoid");
        QTest::addColumn<QList<int>>("shown");
        QTest::addColumn<QStringList>("sides");     // of each name shown, from its dot
        QTest::addColumn<QList<int>>("dotless");    // the places whose dot a marker hides
        QTest::newRow("apart") << QList<QPointF>{{60, 40}, {200, 40}} << Rects{} << Rects{} << QList<int>{0, 1}
                               << QStringList{"below", "below"} << QList<int>{};
        // The dots are 10 apart across and 4 down, so two names of this length cannot both stand
        // below. List order is the rank: index 0 keeps its name, and the next row swaps the dots
        // to show that position plays no part.
        QTest::newRow("the lower-ranked of a pair gives way")
            << QList<QPointF>{{100, 40}, {110, 44}} << Rects{} << Rects{} << QList<int>{0} << QStringList{"below"} << QList<int>{};
        QTest::newRow("order decides, not position")
            << QList<QPointF>{{110, 44}, {100, 40}} << Rects{} << Rects{} << QList<int>{0} << QStringList{"below"} << QList<int>{};
        // A pin's tip on the place: the pin marks it, its name goes under the tip.
        QTest::newRow("a pin on the place") << QList<QPointF>{{100, 40}, {200, 40}} << Rects{QRectF(89, 6, 22, 34)} << Rects{}
                                            << QList<int>{0, 1} << QStringList{"below", "below"} << QList<int>{0};
        // The marker spans y 30 to 64 around the dot at y 40, so the name has to start at 64 or
        // lower to count as below without touching it.
        QTest::newRow("a marker over the place") << QList<QPointF>{{100, 40}} << Rects{QRectF(90, 30, 22, 34)} << Rects{}
                                                 << QList<int>{0} << QStringList{"below"} << QList<int>{0};
        // The covered part ends at x 146, short of the dot at x 150, yet a name centred under the
        // dot would still run into it.
        QTest::newRow("taken below: above") << QList<QPointF>{{150, 100}} << Rects{} << Rects{QRectF(116, 108, 30, 20)}
                                            << QList<int>{0} << QStringList{"above"} << QList<int>{};
        QTest::newRow("taken below and above: beside")
            << QList<QPointF>{{150, 100}} << Rects{QRectF(116, 108, 30, 20)} << Rects{QRectF(116, 80, 30, 12)} << QList<int>{0}
            << QStringList{"right"} << QList<int>{};
        // The four rectangles leave a hole of 14 by 14 around the dot, from (143, 93) to (157,
        // 107). The dot fits in it but no name does, so the place is left out altogether.
        QTest::newRow("taken round about") << QList<QPointF>{{150, 100}} << Rects{}
                                           << Rects{QRectF(0, 0, 300, 93), QRectF(0, 107, 300, 93), QRectF(0, 93, 143, 14),
                                                    QRectF(157, 93, 143, 14)}
                                           << QList<int>{} << QStringList{} << QList<int>{};
        // A covered part over the dot drops the place, whereas a marker over it only hides the dot
        // and keeps the name.
        QTest::newRow("the dot under a covered part") << QList<QPointF>{{150, 100}} << Rects{} << Rects{QRectF(140, 90, 20, 20)}
                                                      << QList<int>{} << QStringList{} << QList<int>{};
        // Only 4 points remain to the right of the dot, so the name must slide left to stay inside
        // while still spanning x 296 to count as below.
        QTest::newRow("right edge") << QList<QPointF>{{296, 40}} << Rects{} << Rects{} << QList<int>{0} << QStringList{"below"}
                                    << QList<int>{};
        QTest::newRow("bottom edge") << QList<QPointF>{{150, 193}} << Rects{} << Rects{} << QList<int>{0}
                                     << QStringList{"above"} << QList<int>{};
        QTest::newRow("dot off the map") << QList<QPointF>{{-10, 40}, {150, 203}} << Rects{} << Rects{} << QList<int>{}
                                         << QStringList{} << QList<int>{};
    }
    void placeNames()
    {
        QFETCH(QList<QPointF>, dots);
        QFETCH(Rects, markers);
        QFETCH(Rects, avoid);
        QFETCH(QList<int>, shown);
        QFETCH(QStringList, sides);
        QFETCH(QList<int>, dotless);
        const QRectF bounds(0, 0, 300, 200);
        QFont font;
        font.setPixelSize(MapLabelPlacement::kFontPx);
        const QString name = QStringLiteral("学生活动中心");
        QList<QPair<QPointF, QString>> places;
        for (const QPointF& d : dots) places.append({d, name});
        const QList<MapLabelPlacement::PlaceLabel> labels = MapLabelPlacement::placeNames(places, bounds, markers, avoid, font);
        QList<int> got, gotDotless;
        QStringList gotSides;
        for (const auto& l : labels) {
            got << l.index;
            if (!l.dotShown) gotDotless << l.index;
            QCOMPARE(l.dot, dots.at(l.index));
            QVERIFY(bounds.contains(l.text));
            // A box narrower than the written text would pass the overlap checks while the painted
            // name ran out of it.
            QVERIFY(l.text.width() >= QFontMetricsF(font).horizontalAdvance(name));
            for (const QRectF& r : markers + avoid) QVERIFY(!l.text.intersects(r));
            // The name stands by its own dot: across it above or below, or level with it beside.
            const bool across = l.text.left() <= l.dot.x() && l.text.right() >= l.dot.x();
            const bool level = l.text.top() <= l.dot.y() && l.text.bottom() >= l.dot.y();
            // A box that fits no side is recorded as "astray", which no row expects, so the
            // comparison of sides fails on it.
            if (across && l.text.top() > l.dot.y()) gotSides << "below";
            else if (across && l.text.bottom() < l.dot.y()) gotSides << "above";
            else if (level && l.text.left() > l.dot.x()) gotSides << "right";
            else if (level && l.text.right() < l.dot.x()) gotSides << "left";
            else gotSides << "astray";
        }
        // The comparison is ordered, so labels must come back in the order of the places given.
        QCOMPARE(got, shown);
        QCOMPARE(gotSides, sides);
        QCOMPARE(gotDotless, dotless);
        for (int i = 0; i < labels.size(); ++i)
            for (int j = i + 1; j < labels.size(); ++j) QVERIFY(!labels.at(i).mark().intersects(labels.at(j).mark()));
    }

    void clearSpot_data()
    {
        QTest::addColumn<Rects>("spots");
        QTest::addColumn<Rects>("taken");
        QTest::addColumn<int>("chosen");   // -1: none
        const Rects three{QRectF(0, 0, 10, 10), QRectF(20, 0, 10, 10), QRectF(40, 0, 10, 10)};
        QTest::newRow("the first when clear") << three << Rects{QRectF(60, 0, 5, 5)} << 0;
        // The taken strip runs from x 0 to 30 and so touches the first two spots; the third,
        // starting at 40, is clear.
        QTest::newRow("the first clear one") << three << Rects{QRectF(0, 0, 30, 5)} << 2;
        // The strip covers half of every spot, 50 of 100, and the second rectangle covers the
        // first spot wholly. The other two tie at 50 and the earlier one wins.
        QTest::newRow("the least covered") << three << Rects{QRectF(0, 0, 50, 5), QRectF(0, 0, 10, 10)} << 1;
        QTest::newRow("no spot") << Rects{} << Rects{} << -1;
    }
    void clearSpot()
    {
        QFETCH(Rects, spots);
        QFETCH(Rects, taken);
        QFETCH(int, chosen);
        QCOMPARE(MapLabelPlacement::clearSpot(spots, taken), chosen < 0 ? QRectF() : spots.at(chosen));
    }

    void calloutFrame_data()
    {
        QTest::addColumn<QRect>("bounds");
        QTest::addColumn<QRect>("marker");
        QTest::addColumn<QRect>("frame");
        const QRect map(0, 0, 375, 240);
        // QRect's integer centre of the marker is x 110, so a callout 120 wide starts at 110 - 60
        // = 50. Its top is 100 - 40 - 4 = 56, with 4 the gap above the marker.
        QTest::newRow("room above: above") << map << QRect(100, 100, 22, 34) << QRect(50, 56, 120, 40);
        // Above would start at 10 - 44 = -34, so it goes under the marker: 10 + 34 + 4 = 48.
        QTest::newRow("at the top edge: below") << map << QRect(100, 10, 22, 34) << QRect(50, 48, 120, 40);
        QTest::newRow("at the left edge") << map << QRect(0, 100, 22, 34) << QRect(4, 56, 120, 40);
        // Centred it would start at 370 - 60 = 310 and run past the edge; it is held at 375 - 120
        // - 4 = 251.
        QTest::newRow("at the right edge") << map << QRect(360, 100, 22, 34) << QRect(251, 56, 120, 40);
        // Above starts at -24 and below would end at 58 + 40 = 98 on a map 80 high, so it rests 4
        // from the top, over the marker.
        QTest::newRow("no room either way: at the top") << QRect(0, 0, 375, 80) << QRect(100, 20, 22, 34) << QRect(50, 4, 120, 40);
        QTest::newRow("a marker off the map's top") << map << QRect(100, -30, 22, 34) << QRect(50, 8, 120, 40);
    }
    void calloutFrame()
    {
        QFETCH(QRect, bounds);
        QFETCH(QRect, marker);
        QFETCH(QRect, frame);
        const QRect got = MapLabelPlacement::calloutFrame(marker, QSize(120, 40), bounds);
        QCOMPARE(got, frame);
        QVERIFY(bounds.contains(got));
    }
};

SA_TEST_MAIN(TstMapLabels)
#include "tst_map_labels.moc"
