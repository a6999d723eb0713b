// Where the map view puts what it shows, headless: annotations fitted into the view with a
// margin, place names giving way to each other and keeping off what stands over the map,
// markers clear of what covers it, and the map's own overlays clear of its edges and labels.
#include "MapScreensFixture.h"

class TstMapLayout : public MapScreensFixture {
    Q_OBJECT
private slots:
    void initTestCase() { setUpSuite(); }
    void cleanup() { tearDownCase(); }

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
};

SA_TEST_MAIN(TstMapLayout)
#include "tst_map_layout.moc"
