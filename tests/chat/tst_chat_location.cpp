// The chat's location screens driven as a user would: the picker opened from the input panel
// (the fix, the places near it, picking, dragging, "发送" and its failures) sending through the
// relay to a second kit, and the view of a received location with its pins. Position fixes
// come from the scripted position source and place searches are answered by hand.
#include "ChatTestWorld.h"

#include "chat/ConversationViewController.h"
#include "chat/IMLocationController.h"
#include "chat/IMLocationInfoController.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/AppSessionValues.h"
#include "platform/maps/PositionSource.h"
#include "platform/ui/UITableViewCell.h"
#include "foundation/ui/TextCells.h"

using namespace ChatTestWorld;

namespace {

const MapCoordinate kHere{30.50800, 114.41640};
const QString kHereAddress = QStringLiteral("湖北省武汉市洪山区学府大道1号");

MapCloudPOI place(const QString& name, const QString& address, const MapCoordinate& c)
{
    MapCloudPOI p;
    p.name = name;
    p.address = address;
    p.location = c;
    return p;
}

const QList<MapCloudPOI> kPlaces{
    place(QStringLiteral("第一教学楼"), QStringLiteral("博学路"), {30.50840, 114.41600}),
    place(QStringLiteral("文印店"), QStringLiteral("第一教学楼东侧"), {30.50820, 114.41700}),
    place(QStringLiteral("图书馆"), QStringLiteral("博学路中段"), {30.50750, 114.41550}),
};

MapLocation fix(const MapCoordinate& c)
{
    MapLocation l;
    l.coordinate = c;
    l.horizontalAccuracy = 10;
    l.timestamp = QDateTime::currentDateTimeUtc();
    return l;
}

} // namespace

class TstChatLocation : public QObject {
    Q_OBJECT
    ChatRelay relay;
    std::unique_ptr<IMClient> me;
    Peer peer;

    // The chat with the peer, and the picker opened from its input panel.
    IMLocationController* openPicker(TabWindow& w, ScreenDriver& ui)
    {
        auto* chat = new ConversationViewController;
        chat->setConversationType(IMConversationTypePrivate);
        chat->setTargetId(kPeer);
        chat->setTitle(QStringLiteral("李四"));
        w.nav->pushViewController(chat, false);
        if (!ui.tap(chat->chatSessionInputBarControl()->additionalButton()) || !ui.waitForText(QStringLiteral("位置"))
            || !ui.tapText(QStringLiteral("位置"))) {
            return nullptr;
        }
        TestSupport::waitFor([&] { return qobject_cast<IMLocationController*>(w.nav->topViewController()) != nullptr; });
        auto* picker = qobject_cast<IMLocationController*>(w.nav->topViewController());
        if (picker) {
            TestSupport::settle();
        }
        return picker;
    }

    // Fix, reverse geocode and place search answered: the picker is ready.
    static bool locate(MapSearchDouble& search, const QString& address, const QList<MapCloudPOI>& places)
    {
        PositionSource::shared().deliverLocation(fix(kHere));
        if (!TestSupport::waitFor([&] { return search.requests().size() == 1; })) return false;
        search.answerReGeocode(0, MapReGeocode{address});
        if (!TestSupport::waitFor([&] { return search.requests().size() == 2; })) return false;
        search.answerCloud(1, places);
        return TestSupport::settle();
    }

    static QStringList rowTexts(IMLocationController* picker)
    {
        QStringList out;
        UITableView* table = picker->tableView();
        for (int row = 0; row < table->numberOfRowsInSection(0); ++row) {
            auto* cell = dynamic_cast<TextContentWithCheckBoxCell*>(table->cellForRowAtIndexPath({0, row}));
            out << (cell ? cell->contentLabel->text() + (cell->checkImageView->isVisible() ? QStringLiteral(" ✓") : QString())
                         : QStringLiteral("?"));
        }
        return out;
    }

    QList<IMMessage> receivedLocations() const
    {
        QList<IMMessage> out;
        for (const IMMessage& m : peer.messages()) {
            if (m.contentIs<IMLocationMessage>()) out << m;
        }
        return out;
    }

    static void dragMap(ScreenDriver& ui, IMLocationController* picker)
    {
        MapView* map = picker->mapView();
        ui.drag(map->mapTo(ui.root(), QPoint(map->width() / 2 + 40, map->height() / 2 + 30)), QPoint(-70, -50));
    }

private slots:
    void initTestCase()
    {
        UIAnimation::setEnabled(false);
        registerCustomMessageTypes();
        QVERIFY(relay.listen() != 0);
        me = connectedClient(relay, kMe, nullptr);
        peer.client = connectedClient(relay, kPeer, &peer);
        IMKit::getInstance().useClient(me.get());
    }

    void cleanupTestCase()
    {
        PositionSource::shared().stopUpdating();
        IMKit::getInstance().useClient(nullptr);
        AppSessionValues::getInstance().setCurViewController(nullptr);
    }

    void init()
    {
        QVERIFY(PositionSource::shared().configure(QStringLiteral("scripted")));
        me->clearMessages(IMConversationTypePrivate, kPeer);
        peer.client->clearMessages(IMConversationTypePrivate, kMe);
        peer.clear();
    }

    void cleanup() { PositionSource::shared().stopUpdating(); }

    // No place near: only the own position, checked; "发送" once the search answered; sending
    // hands the peer the position with its address.
    void onlyTheOwnPositionWhenNoPlaceIsNear()
    {
        MapSearchDouble search;
        TabWindow w;
        ScreenDriver ui(&w.window);
        IMLocationController* picker = openPicker(w, ui);
        QVERIFY(picker);
        QCOMPARE(w.nav->navigationBar()->titleText(), QStringLiteral("选取位置"));
        // The fixed marker with "当前位置" under it, on the map's centre.
        QVERIFY(picker->marker()->isVisible());
        QCOMPARE(picker->marker()->size(), QSize(36, 36));
        QVERIFY((picker->marker()->geometry().center() - picker->mapView()->geometry().center()).manhattanLength() <= 1);
        QVERIFY(picker->markerLabel()->isVisible());
        QCOMPARE(picker->markerLabel()->text(), QStringLiteral("当前位置"));
        QCOMPARE(picker->markerLabel()->y(), picker->marker()->geometry().bottom() + 1 + 4);
        QCOMPARE(picker->mapView()->zoomLevel(), 17.0);
        QVERIFY(picker->mapView()->showsCompass());
        QVERIFY(!picker->mapView()->showsUserLocation());

        PositionSource::shared().deliverLocation(fix(kHere));
        QTRY_COMPARE(search.requests().size(), 1);
        QVERIFY(search.requests().at(0).reGeocode());
        search.answerReGeocode(0, MapReGeocode{kHereAddress});
        QTRY_COMPARE(search.requests().size(), 2);
        const CloudPOIAroundSearchRequest* cloud = search.requests().at(1).cloud();
        QVERIFY(cloud);
        QCOMPARE(cloud->radius, 200);
        QCOMPARE(cloud->tableId, AppConfig::instance().mapsCloudTableId());
        QCOMPARE(cloud->center, kHere);
        QVERIFY(!ui.hasText(QStringLiteral("发送")));   // not before the search answered
        search.answerCloud(1, {});
        QVERIFY(ui.waitForText(QStringLiteral("发送")));
        QCOMPARE(rowTexts(picker), QStringList{kHereAddress + QStringLiteral(" ✓")});
        QCOMPARE(picker->tableView()->rectForRowAtIndexPath({0, 0}).height(), 51.0);
        ui.screenshot("chat_location_picker_alone");

        QVERIFY(ui.tapText(QStringLiteral("发送")));
        QTRY_COMPARE(receivedLocations().size(), 1);
        const auto* got = receivedLocations().first().contentAs<IMLocationMessage>();
        QCOMPARE(got->locationName, kHereAddress);
        QCOMPARE(got->latitude, kHere.latitude);
        QCOMPARE(got->longitude, kHere.longitude);
        QVERIFY(!got->thumbnailImage.isNull());
        QTRY_VERIFY(qobject_cast<ConversationViewController*>(w.nav->topViewController()));
    }

    // Picking a row, then dragging the map, then sending sends the map's centre with its
    // reverse-geocoded address; a second tap sends nothing more.
    void dragAfterPickingSendsTheCentre()
    {
        MapSearchDouble search;
        TabWindow w;
        ScreenDriver ui(&w.window);
        IMLocationController* picker = openPicker(w, ui);
        QVERIFY(picker);
        QVERIFY(locate(search, kHereAddress, kPlaces));
        QCOMPARE(rowTexts(picker), (QStringList{kHereAddress + QStringLiteral(" ✓"), QStringLiteral("博学路-第一教学楼"),
                                                QStringLiteral("第一教学楼东侧-文印店"), QStringLiteral("博学路中段-图书馆")}));
        // Every place is a pin on the map.
        QCOMPARE(picker->mapView()->annotations().size(), 3);
        ui.screenshot("chat_location_picker");

        QVERIFY(ui.tapText(QStringLiteral("第一教学楼东侧-文印店")));
        QTRY_COMPARE(picker->selectIndex(), 2);
        QCOMPARE(rowTexts(picker).at(2), QStringLiteral("第一教学楼东侧-文印店 ✓"));
        QVERIFY(!rowTexts(picker).at(0).endsWith(QStringLiteral("✓")));
        QVERIFY(!picker->mapIsDragged());
        QVERIFY(qAbs(picker->mapView()->centerCoordinate().latitude - kPlaces.at(1).location.latitude) < 1e-6);

        dragMap(ui, picker);
        QVERIFY(picker->mapIsDragged());
        const MapCoordinate centre = picker->mapView()->centerCoordinate();
        QVERIFY(qAbs(centre.longitude - kPlaces.at(1).location.longitude) > 1e-5);

        QVERIFY(ui.tapText(QStringLiteral("发送")));
        QVERIFY(!picker->sendItem()->isEnabled());
        QTRY_COMPARE(search.requests().size(), 3);
        const ReGeocodeSearchRequest* centreSearch = search.requests().at(2).reGeocode();
        QVERIFY(centreSearch);
        QCOMPARE(centreSearch->location, centre);
        QVERIFY(centreSearch->requireExtension);
        picker->done();   // a second tap
        QVERIFY(TestSupport::settle());
        QCOMPARE(search.requests().size(), 3);

        search.answerReGeocode(2, MapReGeocode{QStringLiteral("拖动后的地址")});
        QTRY_COMPARE(receivedLocations().size(), 1);
        const auto* got = receivedLocations().first().contentAs<IMLocationMessage>();
        QCOMPARE(got->locationName, QStringLiteral("拖动后的地址"));
        QCOMPARE(got->latitude, centre.latitude);
        QCOMPARE(got->longitude, centre.longitude);
        QTest::qWait(100);
        QCOMPARE(receivedLocations().size(), 1);
    }

    void placeRowsJoinWhatThePlaceHas_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("row");
        QTest::newRow("address and name") << "文印店" << "第一教学楼东侧" << "第一教学楼东侧-文印店";
        QTest::newRow("a place without a name") << "" << "第一教学楼北侧广场" << "第一教学楼北侧广场";
        QTest::newRow("a place without an address") << "北门" << "" << "北门";
    }
    // A place's row is its address and name joined by "-", with no dangling "-" where the place
    // lacks one of them.
    void placeRowsJoinWhatThePlaceHas()
    {
        QFETCH(QString, name);
        QFETCH(QString, address);
        QFETCH(QString, row);
        MapSearchDouble search;
        TabWindow w;
        ScreenDriver ui(&w.window);
        IMLocationController* picker = openPicker(w, ui);
        QVERIFY(picker);
        QVERIFY(locate(search, kHereAddress, {place(name, address, {30.50850, 114.41640})}));
        QCOMPARE(rowTexts(picker), (QStringList{kHereAddress + QStringLiteral(" ✓"), row}));
    }

    // The fixed red marker marks the place at the map's centre: the blue pin of a place there
    // (the building the user stands in; a row picked, which the map centres on) does not peek
    // out from under it, and shows again once the map centres elsewhere. Read from the pixels
    // around the marker and at the other places.
    void noPinPeeksFromUnderTheMarker()
    {
        MapSearchDouble search;
        TabWindow w;
        ScreenDriver ui(&w.window);
        IMLocationController* picker = openPicker(w, ui);
        QVERIFY(picker);
        QList<MapCloudPOI> places = kPlaces;
        // The building the user stands in: a few metres east of the fix, its point under the
        // marker but off its centre, so that its pin would stick out from under it.
        const MapCoordinate building{kHere.latitude, kHere.longitude + 0.00004};
        places.prepend(place(QStringLiteral("第二教学楼"), QStringLiteral("学府大道1号"), building));
        QVERIFY(locate(search, kHereAddress, places));
        MapView* map = picker->mapView();
        const auto blueAround = [&](const QPointF& point, int reach) {
            const QImage shot = w.window.grab().toImage();
            const QPoint at = map->mapTo(&w.window, point.toPoint());
            int blue = 0;
            for (int y = at.y() - reach; y <= at.y() + reach; ++y)
                for (int x = at.x() - reach; x <= at.x() + reach; ++x) {
                    const QColor c = shot.pixelColor(x, y);
                    blue += c.blue() > 140 && c.blue() > c.red() + 60 && c.blue() > c.green() + 30;
                }
            return blue;
        };
        const QPointF centre = QRectF(picker->marker()->geometry()).center();
        const auto pointOf = [&](const MapCoordinate& c) { return map->pointForCoordinate(c); };
        QVERIFY(TestSupport::settle());
        const QPointF off = pointOf(building) - centre;
        QVERIFY2(QRectF(picker->marker()->geometry()).contains(pointOf(building)) && off.manhattanLength() >= 4,
                 qPrintable(QString("%1,%2").arg(off.x()).arg(off.y())));
        // Around the marker (its 36 points and a pin's width beyond): no blue.
        QCOMPARE(blueAround(centre, 18 + 14), 0);
        // The other places' pins show, blue.
        QVERIFY(blueAround(pointOf(kPlaces.at(1).location), 8) > 10);
        ui.screenshot(QStringLiteral("chat_location_picker_marker_alone_at_the_centre"));
        // A place picked: the map centres on it, its pin gives way to the marker, and the pin of
        // the place at the user's position shows again.
        QVERIFY(ui.tapText(QStringLiteral("第一教学楼东侧-文印店")));
        QVERIFY(TestSupport::settle());
        QCOMPARE(blueAround(centre, 18 + 14), 0);
        QVERIFY(blueAround(pointOf(building), 8) > 10);
    }

    // Picking a row after a drag sends that row, without a reverse geocode.
    void pickingAfterADragSendsTheRow()
    {
        MapSearchDouble search;
        TabWindow w;
        ScreenDriver ui(&w.window);
        IMLocationController* picker = openPicker(w, ui);
        QVERIFY(picker);
        QVERIFY(locate(search, kHereAddress, kPlaces));
        dragMap(ui, picker);
        QVERIFY(picker->mapIsDragged());
        QVERIFY(ui.tapText(QStringLiteral("博学路-第一教学楼")));
        QTRY_VERIFY(!picker->mapIsDragged());
        QVERIFY(ui.tapText(QStringLiteral("发送")));
        QTRY_COMPARE(receivedLocations().size(), 1);
        QCOMPARE(search.requests().size(), 2);
        const auto* got = receivedLocations().first().contentAs<IMLocationMessage>();
        QCOMPARE(got->locationName, QStringLiteral("博学路-第一教学楼"));
        QCOMPARE(got->latitude, kPlaces.at(0).location.latitude);
        QCOMPARE(got->longitude, kPlaces.at(0).location.longitude);
    }

    // Failures: a fix without an address gives row 0 an empty address; a failed place search
    // leaves no "发送"; a failed reverse geocode after a drag sends nothing and keeps "发送" off.
    void pickerFailures()
    {
        {
            MapSearchDouble search;
            TabWindow w;
            ScreenDriver ui(&w.window);
            IMLocationController* picker = openPicker(w, ui);
            QVERIFY(picker);
            PositionSource::shared().deliverLocation(fix(kHere));
            QTRY_COMPARE(search.requests().size(), 1);
            search.fail(0, MapError{MapError::Network, QStringLiteral("超时")});
            QTRY_COMPARE(search.requests().size(), 2);
            search.fail(1, MapError{MapError::Network, QStringLiteral("超时")});
            QVERIFY(TestSupport::settle());
            QCOMPARE(picker->locationArray().size(), 1);
            QCOMPARE(picker->locationArray().first()->address, std::optional<QString>(QString()));
            QVERIFY(!ui.hasText(QStringLiteral("发送")));
            QVERIFY(!picker->sendItem());
        }
        {
            MapSearchDouble search;
            TabWindow w;
            ScreenDriver ui(&w.window);
            IMLocationController* picker = openPicker(w, ui);
            QVERIFY(picker);
            QVERIFY(locate(search, kHereAddress, kPlaces));
            dragMap(ui, picker);
            QVERIFY(ui.tapText(QStringLiteral("发送")));
            QTRY_COMPARE(search.requests().size(), 3);
            search.fail(2, MapError{MapError::Network, QStringLiteral("超时")});
            QVERIFY(TestSupport::settle());
            QTest::qWait(100);
            QVERIFY(receivedLocations().isEmpty());
            QVERIFY(!picker->sendItem()->isEnabled());
            QCOMPARE(w.nav->topViewController(), static_cast<UIViewController*>(picker));
        }
    }

    // No fix: "定位异常", and "确定" goes back to the chat.
    void fixErrorAlerts()
    {
        MapSearchDouble search;
        TabWindow w;
        ScreenDriver ui(&w.window);
        IMLocationController* picker = openPicker(w, ui);
        QVERIFY(picker);
        PositionSource::shared().deliverError(MapError{MapError::LocationDenied, QStringLiteral("定位权限被拒绝")});
        QVERIFY(ui.waitForText(QStringLiteral("定位异常")));
        QVERIFY(ui.tapText(QStringLiteral("确定")));
        QTRY_VERIFY(qobject_cast<ConversationViewController*>(w.nav->topViewController()));
        QCOMPARE(search.requests().size(), 0);
    }

    // The thumbnail: the snapshot with the red marker at its centre and "当前位置" below it.
    void thumbnailHasTheMarkerAndItsLabel()
    {
        QImage snapshot(300, 240, QImage::Format_RGB32);
        snapshot.fill(Qt::white);
        const QImage thumb = IMLocationController::getMapViewSnapshot(snapshot);
        QCOMPARE(thumb.size(), snapshot.size());
        auto reddish = [](const QColor& c) { return c.red() > 180 && c.green() < 140 && c.blue() < 120; };
        QVERIFY(reddish(thumb.pixelColor(150, 120 + 4)));               // the marker, centred
        QCOMPARE(thumb.pixel(5, 5), qRgb(255, 255, 255));               // the map elsewhere
        QCOMPARE(thumb.pixel(150, 120 - 30), qRgb(255, 255, 255));      // above the 36-point marker
        int labelRed = 0;
        for (int y = 120 + 18 + 4; y < 120 + 18 + 4 + 16; ++y) {
            for (int x = 110; x < 190; ++x) {
                labelRed += reddish(thumb.pixelColor(x, y)) ? 1 : 0;
            }
        }
        QVERIFY2(labelRed > 20, qPrintable(QString::number(labelRed)));   // the label's red text
    }

    // A received location opens its view: the own pin "LocationIcon", the places'
    // "LocationNearIcon", all 40 points, the location selected.
    void locationViewPins()
    {
        MapSearchDouble search;
        const MapCoordinate there{30.50700, 114.41500};
        QVERIFY(sendAndWait(*peer.client, *me, 1, kMe, kPeer,
                            IMLocationMessage::messageWithLocationImage(QImage(), there.latitude, there.longitude,
                                                                        QStringLiteral("图书馆南侧草坪"))));
        TabWindow w;
        auto* chat = new ConversationViewController;
        chat->setConversationType(IMConversationTypePrivate);
        chat->setTargetId(kPeer);
        w.nav->pushViewController(chat, false);
        ScreenDriver ui(&w.window);
        QTRY_COMPARE(chat->conversationDataRepository().size(), 1);
        QVERIFY(TestSupport::settle());
        auto* cell = dynamic_cast<IMMessageCell*>(chat->conversationMessageCollectionView()->cellForRowAtIndexPath({0, 0}));
        QVERIFY(cell);
        QVERIFY(ui.tap(cell->messageContentView()));
        QTRY_VERIFY(qobject_cast<IMLocationInfoController*>(w.nav->topViewController()));
        auto* view = qobject_cast<IMLocationInfoController*>(w.nav->topViewController());
        QCOMPARE(view->title(), QStringLiteral("位置信息"));
        QCOMPARE(view->location()->address, std::optional<QString>(QStringLiteral("图书馆南侧草坪")));
        QTRY_COMPARE(search.requests().size(), 1);
        const CloudPOIAroundSearchRequest* cloud = search.requests().at(0).cloud();
        QVERIFY(cloud);
        QCOMPARE(cloud->center, there);
        QCOMPARE(cloud->radius, 200);
        search.answerCloud(0, kPlaces);
        QVERIFY(TestSupport::settle());
        MapView* map = view->mapView();
        QCOMPARE(map->annotations().size(), 4);
        QStringList own, near;
        for (const MapAnnotationPtr& a : map->annotations()) {
            MapAnnotationView* pin = map->viewForAnnotation(a);
            QVERIFY(pin);
            QCOMPARE(pin->size(), QSize(40, 40));
            QVERIFY(pin->canShowCallout());
            (pin->objectName() == QLatin1String("LocationIcon") ? own : near) << a->title();
        }
        QCOMPARE(own, QStringList{QStringLiteral("图书馆南侧草坪")});
        QCOMPARE(near.size(), 3);
        QCOMPARE(map->selectedAnnotations().size(), 1);
        QCOMPARE(map->selectedAnnotations().first()->title(), QStringLiteral("图书馆南侧草坪"));
        QVERIFY(ui.waitForText(QStringLiteral("图书馆南侧草坪")));   // its callout
        ui.screenshot("chat_location_view");
    }
};

SA_TEST_MAIN(TstChatLocation)
#include "tst_chat_location.moc"
