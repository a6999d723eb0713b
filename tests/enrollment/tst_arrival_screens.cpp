// The new student's arrival screens driven as a user would against the development server's
// enrollment world: "接站信息" (refusal, defaults, the switch, the three pickers, saving and its
// checks), "报到路线" (pins, timeline, the "导航" sheet, route outcomes and spoken guidance, with
// the navigator double and the speech recorder) and the test menu that opens all four screens.
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"

#include "devserver/ChatServiceRoutes.h"
#include "devserver/DevServer.h"
#include "devserver/EnrollmentRoutes.h"
#include "devserver/MapsRoutes.h"
#include "enrollment/registration/EnrollRouteCell.h"
#include "enrollment/registration/EnrollRouteController.h"
#include "enrollment/registration/NewsInfoDetailController.h"
#include "enrollment/registration/TestStdWelcomNewsController.h"
#include "enrollment/registration/WelcomeNewsHttpTool.h"
#include "enrollment/registration/WriteEnrollInfoController.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/AppSessionValues.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "foundation/ui/ScreenRouter.h"
#include "platform/maps/MapAnnotationView.h"
#include "platform/maps/MapBaseData.h"
#include "platform/maps/MapLabelPlacement.h"
#include "platform/maps/MapView.h"
#include "platform/maps/MapServices.h"
#include "platform/maps/PositionSource.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIControls.h"
#include "platform/ui/UIDefs.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"
#include "session/service/IMKitBridge.h"
#include "session/service/WholeUserInfoService.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>

namespace {
namespace P = WelcomeNewsPaths;
constexpr qint64 kArrivalStudent = 10003;   // 2026010001
constexpr qint64 kArrivalRefused = 10004;   // 2026010002
constexpr qint64 kArrivalSchool = 1001;

struct ArrivalKit : IMKitBridge {
    void refreshUserInfoCache(const RongUserInfo&, const QString&) override {}
    void refreshGroupInfoCache(const RongGroupInfo&, const QString&) override {}
    void refreshGroupUserInfoCache(const RongUserInfo&, const QString&, const QString&) override {}
    void removeConversation(int, const QString&) override {}
};

WholeUserInfoService& arrivalSession() { return WholeUserInfoService::getInstance(); }

// A wheel turned by a finger: the row stands in the middle and the delegate hears of it.
void turnArrivalWheel(KWZ_PickerViewController* picker, int row, int component)
{
    picker->kwz_pickerView()->selectRow(row, component, false);
    if (auto* d = picker->delegate()) d->kwz_pickerViewDidSelectRow(picker->kwz_pickerView(), row, component);
}

QList<int> arrivalWheelRows(KWZ_PickerViewController* picker)
{
    QList<int> rows;
    WheelPickerView* wheel = picker->kwz_pickerView();
    for (int c = 0; c < wheel->numberOfComponents(); ++c) rows << wheel->selectedRowInComponent(c);
    return rows;
}

// Opens the screen the menu opens for the session's user.
class ArrivalRouter : public ScreenRouter {
public:
    QList<Screen> made;
    UIViewController* make(Screen screen) override
    {
        made << screen;
        if (screen != Screen::SelectDormBuilding) return nullptr;
        auto* beds = new UIViewController;
        beds->setTitle(QStringLiteral("选择宿舍楼"));
        return beds;
    }
    void jumpByMenuItemBO(const MenuItemBO&, UIViewController*) override {}
    void jumpFrom(UIViewController*, const BaseUserInfoBO&, UIBarButtonItem*, UIBarButtonItem*) override {}
    void jumpFrom(UIViewController*, const BaseGroupInfo&, UIBarButtonItem*, UIBarButtonItem*) override {}
    void jumpToConversationController(UIViewController*, UIViewController* vc) override { delete vc; }
    void jumpToLoginController(UIViewController*) override {}
};
} // namespace

class TstArrivalScreens : public QObject {
    Q_OBJECT
    DevServer server;
    ArrivalKit kit;
    std::unique_ptr<UIWindow> window;
    UINavigationController* nav = nullptr;

    void signIn(qint64 userId)
    {
        NSUserDefaultUtil::storeOSKToken(server.openSession(userId));
        arrivalSession().setCurUserId(userId);
        AppSessionValues::getInstance().setSchoolId(kArrivalSchool);
        bool loaded = false, ok = false;
        arrivalSession().loadResFromServer([&] { loaded = ok = true; }, [&](qint64, const QString&) { loaded = true; });
        QVERIFY(TestSupport::waitFor([&] { return loaded; }));
        QVERIFY(ok);
    }

    ScreenDriver openWindow()
    {
        window = std::make_unique<UIWindow>();
        nav = new UINavigationController(new UIViewController);
        window->setRootViewController(nav);
        window->show();
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window.get());
        return ScreenDriver(window.get());
    }

    template <class T>
    T* push(ScreenDriver& ui)
    {
        ui = openWindow();
        auto* screen = new T;
        nav->pushViewController(screen, false);
        return screen;
    }

    bool settled() const
    {
        return TestSupport::waitFor([this] { return nav && !nav->isInTransition(); });
    }

    // The route pushed, once its nodes have come and every pin of the map has its view.
    EnrollRouteController* openRoute(ScreenDriver& ui)
    {
        auto* route = push<EnrollRouteController>(ui);
        QSignalSpy loaded(route, &EnrollRouteController::routeLoaded);
        if (!TestSupport::waitFor([&] { return !loaded.isEmpty(); }, 8000) || !loaded.first().first().toBool()) return nullptr;
        MapView* map = route->mapView();
        const bool pinned = TestSupport::waitFor([map] {
            for (const MapAnnotationPtr& a : map->annotations()) {
                if (!map->viewForAnnotation(a)) return false;
            }
            return true;
        });
        return pinned ? route : nullptr;
    }

    // The booking form of the demo student, loaded.
    WriteEnrollInfoController* openBooking(ScreenDriver& ui)
    {
        auto* form = push<WriteEnrollInfoController>(ui);
        if (!TestSupport::waitFor([form] { return form->isFormShown(); })) return nullptr;
        // The overlay has gone.
        if (!TestSupport::waitFor([form] {
                ProgressHUD* hud = ProgressHUD::HUDForView(form->view());
                return !hud || !hud->isVisible();
            }))
            return nullptr;
        return form;
    }

    bool confirmPicker(ScreenDriver& ui, WriteEnrollInfoController* form, KWZ_PickerViewController* picker)
    {
        if (!ui.tap(picker->selectBtn())) return false;
        return TestSupport::waitFor([form] { return !form->presentedViewController(); });
    }

    QJsonObject savedBooking() const
    {
        const auto req = server.lastRequest(P::kUpdateStdReserveInfo);
        return req ? req->params.value("stdReserveInfo").toObject() : QJsonObject();
    }

    UIAlertController* shownAlert(UIViewController* over) const
    {
        return over ? qobject_cast<UIAlertController*>(over->presentedViewController()) : nullptr;
    }

    static QStringList actionTitles(UIAlertController* alert)
    {
        QStringList titles;
        if (alert) {
            for (UIAlertAction* a : alert->actions()) titles << a->title();
        }
        return titles;
    }

private slots:
    void initTestCase()
    {
        UIAnimation::setEnabled(false);
        server.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        server.setRequireSession(true);
        server.addUser({kArrivalStudent, kArrivalSchool, QStringLiteral("2026010001"), {}, QStringLiteral("123456"), 1});
        server.addUser({kArrivalRefused, kArrivalSchool, QStringLiteral("2026010002"), {}, QStringLiteral("123456"), 1});
        ChatServiceRoutes::install(server);
        QVERIFY(EnrollmentRoutes::install(server));
        QVERIFY(MapsRoutes::install(server));
        QVERIFY(server.listen() != 0);
        AppConfig::instance().setBaseUrl(server.baseUrl());
        MapServices::setServiceUrlSource(&AppConfig::currentMapsServiceUrl);
        for (auto s : {MapServices::Search, MapServices::Map, MapServices::Location, MapServices::Navigation})
            MapServices::sharedServices(s).setApiKey(AppConfig::instance().mapsApiKey());
        SpeechSynthesizer::sharedInstance().setEngineEnabled(false);
        arrivalSession().setIMKit(&kit);
        signIn(kArrivalStudent);
    }

    void init()
    {
        // A week before the school's pick-ups (from 2026-08-31 07:00), while the booking is open.
        server.clock().setNow(QDateTime(QDate(2026, 8, 25), QTime(10, 0)));
        // A fresh world for every case: bookings saved by earlier cases are gone.
        QVERIFY(EnrollmentRoutes::install(server));
        server.clearRequests();
        SpeechSynthesizer::sharedInstance().clearRecord();
    }

    void cleanup()
    {
        window.reset();
        nav = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PositionSource::shared().stopUpdating();
        ScreenRouter::install(nullptr);
        if (arrivalSession().curUserId() != kArrivalStudent || !arrivalSession().studentInfo()) signIn(kArrivalStudent);
    }

    // ---- "接站信息"

    void bookingRefusedPopsWithTheReason()
    {
        signIn(kArrivalRefused);
        ScreenDriver ui;
        auto* form = push<WriteEnrollInfoController>(ui);
        QSignalSpy loaded(form, &WriteEnrollInfoController::reserveLoaded);
        QPointer<WriteEnrollInfoController> guard(form);
        QVERIFY(ui.waitForText(QStringLiteral("预约已关闭，不能再修改到校时间"), 8000));
        QCOMPARE(loaded.size(), 1);
        QCOMPARE(loaded.first().first().toBool(), false);
        QVERIFY(!form->isFormShown());
        QVERIFY(!ui.hasText(QStringLiteral("是否需要接站")));
        // The refused student's id went; nothing else was asked.
        QCOMPARE(server.lastRequest(P::kIsAllowUpdReserveInfo)->params.value("stdId").toInteger(),
                 *arrivalSession().studentInfo()->stdId);
        QCOMPARE(server.requestCount(P::kGetRecvAddrList), 0);
        QCOMPARE(server.requestCount(P::kGetStdReserveInfo), 0);
        QVERIFY(TestSupport::waitFor([this] { return nav->viewControllers().size() == 1; }, 8000));
    }

    void bookingDefaultsAndSwitch()
    {
        ScreenDriver ui;
        WriteEnrollInfoController* form = openBooking(ui);
        QVERIFY(form);
        QVERIFY(ui.hasText(QStringLiteral("接站信息")));
        for (const char* t : {"请您如实填写一下报到信息", "学校会根据您所填写的信息合理安排校车接站", "是否需要接站", "到达时间",
                              "到达地点", "报到时间", "注:该信息仅供学校统计使用，实际接站时间以学校安排为准"})
            QVERIFY2(ui.hasText(QString::fromUtf8(t)), t);
        // The school and the student went with the calls.
        QCOMPARE(server.lastRequest(P::kGetRecvAddrList)->params.value("schoolId").toInteger(), kArrivalSchool);
        QCOMPARE(server.lastRequest(P::kGetStdReserveInfo)->params.value("stdId").toInteger(), *arrivalSession().studentInfo()->stdId);
        // Defaults: the stored arrival time stays, the registration time is the window's begin,
        // the point the first of the school's.
        QCOMPARE(form->arriveTimeLabel()->text(), QStringLiteral("08-31 10:10"));
        QCOMPARE(form->enrollTimeLabel()->text(), QStringLiteral("09-01 08:00"));
        QCOMPARE(form->arrivePositionLabel()->text(), QStringLiteral("武汉站"));
        QCOMPARE(*form->stdReserveInfo().excpRegTime, QStringLiteral("2026-09-01 08:00:00"));
        QCOMPARE(*form->stdReserveInfo().arrAddressId, qint64(1));
        QVERIFY(form->needTakeBusSwitch()->isOn());
        QCOMPARE(form->sectionBkg1()->height(), WriteEnrollInfoController::kBoxOnHeight);
        QCOMPARE(form->secPartTransparentBkg()->y(), 90 + WriteEnrollInfoController::kBoxOnHeight);
        QCOMPARE(form->sectionBkg1()->width(), form->view()->width() - 36);
        ui.screenshot(QStringLiteral("arrival_booking_pickup_on"));

        // Off: the short box, everything under it follows, the arrival rows are clipped away.
        QVERIFY(ui.tap(form->needTakeBusSwitch()));
        QCOMPARE(*form->stdReserveInfo().isRecv, qint64(0));
        QCOMPARE(form->sectionBkg1()->height(), WriteEnrollInfoController::kBoxOffHeight);
        QCOMPARE(form->secPartTransparentBkg()->y(), 90 + WriteEnrollInfoController::kBoxOffHeight);
        QVERIFY(!ui.hasText(QStringLiteral("到达地点")));
        QVERIFY(ui.hasText(QStringLiteral("报到时间")));
        ui.screenshot(QStringLiteral("arrival_booking_pickup_off"));

        // Saved with pick-up off: the arrival time and point still go.
        QVERIFY(ui.tap(form->submitButton()));
        QVERIFY(ui.waitForText(WriteEnrollInfoController::kSaved, 8000));
        QJsonObject sent = savedBooking();
        QCOMPARE(sent.value("isRecv").toInteger(), qint64(0));
        QCOMPARE(sent.value("arrTime").toString(), QStringLiteral("2026-08-31 10:10:00"));
        QCOMPARE(sent.value("arrAddressId").toInteger(), qint64(1));
        QCOMPARE(sent.value("excpRegTime").toString(), QStringLiteral("2026-09-01 08:00:00"));
        QCOMPARE(nav->topViewController(), static_cast<UIViewController*>(form));   // the screen stays

        // On again.
        QVERIFY(TestSupport::waitFor([form] {
            ProgressHUD* hud = ProgressHUD::HUDForView(form->view());
            return !hud || !hud->isVisible();
        }, 8000));
        QVERIFY(ui.tap(form->needTakeBusSwitch()));
        QCOMPARE(*form->stdReserveInfo().isRecv, qint64(1));
        QCOMPARE(form->sectionBkg1()->height(), WriteEnrollInfoController::kBoxOnHeight);
        QVERIFY(ui.hasText(QStringLiteral("到达地点")));
    }

    void bookingThroughThePickers()
    {
        ScreenDriver ui;
        WriteEnrollInfoController* form = openBooking(ui);
        QVERIFY(form);

        // The arrival picker opens on the stored time (08-31 10:10), after its presentation.
        QVERIFY(ui.tap(form->arriveTimeLabel()));
        KWZ_PickerViewController* arrive = form->arriveTimePicker();
        QVERIFY(TestSupport::waitFor([&] { return form->presentedViewController() == arrive && arrivalWheelRows(arrive) == QList<int>{7, 30, 10, 10}; }));
        WheelPickerView* wheel = arrive->kwz_pickerView();
        QCOMPARE(wheel->numberOfRowsInComponent(0), 12);
        QCOMPARE(wheel->numberOfRowsInComponent(1), 31);
        QCOMPARE(wheel->numberOfRowsInComponent(2), 24);
        QCOMPARE(wheel->numberOfRowsInComponent(3), 60);
        QCOMPARE(arrive->delegate()->kwz_pickerViewTitleForRow(wheel, 8, 0), QStringLiteral("09月"));
        QCOMPARE(arrive->delegate()->kwz_pickerViewTitleForRow(wheel, 0, 1), QStringLiteral("01日"));
        QCOMPARE(arrive->delegate()->kwz_pickerViewTitleForRow(wheel, 0, 2), QStringLiteral("00时"));
        QCOMPARE(arrive->delegate()->kwz_pickerViewTitleForRow(wheel, 59, 3), QStringLiteral("59分"));
        QCOMPARE(arrive->delegate()->kwz_pickerViewRowHeightForComponent(wheel, 0), 22.0);
        // September has 30 days: the 31st becomes the 30th; February of 2026 has 28.
        turnArrivalWheel(arrive, 8, 0);
        QCOMPARE(wheel->numberOfRowsInComponent(1), 30);
        QCOMPARE(wheel->selectedRowInComponent(1), 29);
        turnArrivalWheel(arrive, 1, 0);
        QCOMPARE(wheel->numberOfRowsInComponent(1), 28);
        turnArrivalWheel(arrive, 8, 0);
        turnArrivalWheel(arrive, 0, 1);
        turnArrivalWheel(arrive, 8, 2);
        turnArrivalWheel(arrive, 30, 3);
        ui.screenshot(QStringLiteral("arrival_booking_time_picker"));
        QVERIFY(confirmPicker(ui, form, arrive));
        QCOMPARE(form->arriveTimeLabel()->text(), QStringLiteral("09-01 08:30"));
        QCOMPARE(*form->stdReserveInfo().arrTime, QStringLiteral("2026-09-01 08:30:00"));

        // The reception picker opens on the stored point, and takes another.
        QVERIFY(ui.tap(form->arrivePositionLabel()));
        KWZ_PickerViewController* point = form->arrivePositionPicker();
        QVERIFY(TestSupport::waitFor([&] { return form->presentedViewController() == point; }));
        QCOMPARE(point->kwz_pickerView()->numberOfRowsInComponent(0), 3);
        QCOMPARE(point->kwz_pickerView()->selectedRowInComponent(0), 0);
        turnArrivalWheel(point, 2, 0);
        QVERIFY(confirmPicker(ui, form, point));
        QCOMPARE(form->arrivePositionLabel()->text(), QStringLiteral("天河机场"));
        QCOMPARE(*form->stdReserveInfo().arrAddressId, qint64(3));

        // The registration picker opens on its time at once.
        QVERIFY(ui.tap(form->enrollTimeLabel()));
        KWZ_PickerViewController* reg = form->enrollTimePicker();
        QVERIFY(TestSupport::waitFor([&] { return form->presentedViewController() == reg; }));
        QCOMPARE(arrivalWheelRows(reg), (QList<int>{8, 0, 8, 0}));
        turnArrivalWheel(reg, 1, 1);
        turnArrivalWheel(reg, 9, 2);
        turnArrivalWheel(reg, 15, 3);
        QVERIFY(confirmPicker(ui, form, reg));
        QCOMPARE(form->enrollTimeLabel()->text(), QStringLiteral("09-02 09:15"));

        // A tap outside a picker changes nothing.
        QVERIFY(ui.tap(form->enrollTimeLabel()));
        QVERIFY(TestSupport::waitFor([&] { return form->presentedViewController() == reg; }));
        turnArrivalWheel(reg, 5, 2);
        reg->dismissAboutTheVC();
        QVERIFY(TestSupport::waitFor([&] { return !form->presentedViewController(); }));
        QCOMPARE(form->enrollTimeLabel()->text(), QStringLiteral("09-02 09:15"));

        QVERIFY(ui.tap(form->submitButton()));
        QVERIFY(ui.waitForText(WriteEnrollInfoController::kSaved, 8000));
        const QJsonObject sent = savedBooking();
        QCOMPARE(sent.value("isRecv").toInteger(), qint64(1));
        QCOMPARE(sent.value("arrTime").toString(), QStringLiteral("2026-09-01 08:30:00"));
        QCOMPARE(sent.value("arrAddressId").toInteger(), qint64(3));
        QCOMPARE(sent.value("arrAddressName").toString(), QStringLiteral("天河机场"));
        QCOMPARE(sent.value("excpRegTime").toString(), QStringLiteral("2026-09-02 09:15:00"));
        // The world holds it now.
        std::optional<StdReserveInfo> stored;
        bool done = false;
        WelcomeNewsHttpTool::getStdReserveInfo(
            *arrivalSession().studentInfo()->stdId, [&](const GetStdReserveInfoResult& r) { stored = r.stdReserveInfo; done = true; },
            [&](qint64, const QString&) { done = true; });
        QVERIFY(TestSupport::waitFor([&] { return done; }));
        QVERIFY(stored);
        QCOMPARE(stored->arrAddressName, QStringLiteral("天河机场"));
        QCOMPARE(stored->excpRegTime, QStringLiteral("2026-09-02 09:15:00"));
    }

    void outOfWindowAlertSendsNothing()
    {
        ScreenDriver ui;
        WriteEnrollInfoController* form = openBooking(ui);
        QVERIFY(form);
        QVERIFY(ui.tap(form->enrollTimeLabel()));
        KWZ_PickerViewController* reg = form->enrollTimePicker();
        QVERIFY(TestSupport::waitFor([&] { return form->presentedViewController() == reg; }));
        turnArrivalWheel(reg, 3, 1);   // 09-04
        QVERIFY(confirmPicker(ui, form, reg));
        QVERIFY(ui.tap(form->submitButton()));
        QVERIFY(TestSupport::waitFor([&] { return shownAlert(form) != nullptr; }));
        QCOMPARE(shownAlert(form)->message(), QStringLiteral("报到结束时间为：09-03 18:00\n报到时间晚于结束时间"));
        QCOMPARE(server.requestCount(P::kUpdateStdReserveInfo), 0);
        ui.screenshot(QStringLiteral("arrival_booking_alert"));
    }

    void failedSaveKeepsTheValues()
    {
        server.setHandler(P::kUpdateStdReserveInfo, [](const DevRequest&) { return DevReply::failure(500, QStringLiteral("服务器繁忙")); });
        ScreenDriver ui;
        WriteEnrollInfoController* form = openBooking(ui);
        QVERIFY(form);
        QVERIFY(ui.tap(form->submitButton()));
        QVERIFY(ui.waitForText(QStringLiteral("服务器繁忙"), 8000));
        QVERIFY(!ui.hasText(WriteEnrollInfoController::kSaved));
        QCOMPARE(nav->topViewController(), static_cast<UIViewController*>(form));
        QCOMPARE(form->enrollTimeLabel()->text(), QStringLiteral("09-01 08:00"));
        QCOMPARE(form->arrivePositionLabel()->text(), QStringLiteral("武汉站"));
        server.removeHandler(P::kUpdateStdReserveInfo);
    }

    // ---- "报到路线"

    void routeShowsPinsAndTimeline()
    {
        RouteNavigationDouble routes;
        ScreenDriver ui;
        auto* route = openRoute(ui);
        QVERIFY(route);
        QCOMPARE(route->title(), QStringLiteral("报到路线"));
        QVERIFY(ui.hasText(QStringLiteral("导航")));
        QCOMPARE(route->mapView()->height(), EnrollRouteController::kMapHeight);
        QVERIFY(!route->mapView()->showsUserLocation());
        QCOMPARE(route->tableView()->y(), EnrollRouteController::kMapHeight + EnrollRouteController::kListGap);

        // Pins in the server's order, titled with the places, red with callouts.
        const QStringList places{"学校南大门", "学生活动中心", "第一教学楼", "图书馆", "学生公寓1栋", "体育馆"};
        QStringList titles;
        for (const MapAnnotationPtr& a : route->mapView()->annotations()) {
            titles << a->title();
            auto* pin = qobject_cast<MapPinAnnotationView*>(route->mapView()->viewForAnnotation(a));
            QVERIFY(pin);
            QCOMPARE(pin->reuseIdentifier(), EnrollRouteController::kPinReuseIdentifier);
            QVERIFY(pin->canShowCallout());
            QVERIFY(pin->animatesDrop());
            QCOMPARE(pin->pinColor(), MapPinAnnotationView::Red);
        }
        QCOMPARE(titles, places);
        QCOMPARE(route->mapView()->annotations().at(1)->coordinate().longitude, 114.41288);

        // Every pin can be told apart and tapped: a tap on its head opens its own callout, whole
        // inside the map and off the pin (above it, or below it at the map's top).
        MapView* map = route->mapView();
        auto* callout = map->findChild<MapCalloutView*>();
        QVERIFY(callout);
        for (const MapAnnotationPtr& a : map->annotations()) {
            MapAnnotationView* pin = map->viewForAnnotation(a);
            // A tap on the empty map first closes the last callout, which may lie over the pin.
            QVERIFY(ui.tapAt(map->mapTo(ui.root(), QPoint(4, map->height() / 2))));
            QVERIFY(!callout->isVisible());
            QVERIFY(ui.tapAt(pin->mapTo(ui.root(), QPoint(pin->width() / 2, pin->width() / 2))));
            QVERIFY2(map->selectedAnnotations() == QList<MapAnnotationPtr>{a}, qPrintable(a->title()));
            QVERIFY(callout->isVisible());
            QCOMPARE(callout->title(), a->title());
            QVERIFY2(map->rect().contains(callout->geometry()), qPrintable(a->title()));
            QVERIFY2(!callout->geometry().intersects(pin->geometry()), qPrintable(a->title()));
        }

        // Rows in the same order, dots cycling through the four colours.
        const QStringList colours{"#eb4f38", "#56abe4", "#ea8010", "#00bb9c", "#eb4f38", "#56abe4"};
        QCOMPARE(route->numberOfRowsInSection(route->tableView(), 0), 6);
        for (int i = 0; i < 6; ++i) {
            const NSIndexPath ip = NSIndexPath::indexPathForRow(i, 0);
            route->tableView()->scrollToRowAtIndexPath(ip, UITableViewScrollPosition::Bottom, false);
            EnrollRouteCell* cell = nullptr;
            QVERIFY(TestSupport::waitFor([&] {
                cell = qobject_cast<EnrollRouteCell*>(route->tableView()->cellForRowAtIndexPath(ip));
                return cell != nullptr;
            }));
            QCOMPARE(cell->addrLabel->text(), places[i]);
            QCOMPARE(cell->circleColor().name(), colours[i]);
            // The row is as tall as its texts, and the timeline runs through it.
            QVERIFY(cell->height() >= cell->timeLabel->geometry().bottom());
            QCOMPARE(cell->circleView->geometry(), QRect(32, 30, 8, 8));
        }
        route->tableView()->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0), UITableViewScrollPosition::Top, false);
        QVERIFY(ui.hasText(QStringLiteral("入校登记")));
        QVERIFY(ui.hasText(QStringLiteral("08:00-18:00 出示录取通知书")));
        QCOMPARE(server.lastRequest(P::kIsAllowShowLine)->params.value("stdId").toInteger(), *arrivalSession().studentInfo()->stdId);
        QTRY_VERIFY(MapBaseData::shared().isLoaded());
        ui.screenshot(QStringLiteral("arrival_route"));
    }

    // Each place of the route is named by its own pin, on the painted map: every stop's name
    // (the south gate's, 学生公寓1栋 of 入住宿舍 too) stands beside its pin, and no base map
    // name stands beside a pin it does not belong to (学生公寓5栋, a few metres north of the
    // gate, once took the gate's place; 一栋篮球场 that of 学生公寓1栋). Read from the pixels:
    // each name's box on the painted map holds that name as the map's font draws it alone,
    // not another name nor a pin over it.
    void routePlacesAreNamedByTheirOwnPins()
    {
        RouteNavigationDouble routes;
        ScreenDriver ui;
        auto* route = openRoute(ui);
        QVERIFY(route);
        QTRY_VERIFY(MapBaseData::shared().isLoaded());
        MapView* map = route->mapView();
        QVERIFY(TestSupport::settle());   // the pins have dropped in
        QHash<QString, QRect> pins;
        for (const MapAnnotationPtr& a : map->annotations()) pins.insert(a->title(), map->viewForAnnotation(a)->geometry());
        QHash<QString, QRectF> names;
        for (const auto& [name, box] : map->placeNamesShown()) names.insert(name, box);
        // Beside: within a few points of the pin (a name under a pin stands clear of its point's
        // dot too), not on it.
        const auto beside = [](const QRectF& box, const QRect& pin, double reach = 7) {
            return box.intersects(QRectF(pin).adjusted(-reach, -reach, reach, reach)) && !box.intersects(QRectF(pin));
        };
        QVERIFY(pins.contains(QStringLiteral("学生公寓1栋")));
        QVERIFY(pins.contains(QStringLiteral("学校南大门")));
        const QImage painted = map->grab().toImage();
        QFont font = map->font();
        font.setPixelSize(MapLabelPlacement::kFontPx);
        for (auto it = pins.cbegin(); it != pins.cend(); ++it) {
            if (!map->rect().contains(it.value())) continue;
            QVERIFY2(names.contains(it.key()), qPrintable(it.key() + QStringLiteral(" has no name on the map")));
            QVERIFY2(beside(names.value(it.key()), it.value()), qPrintable(it.key()));
            // The name drawn alone in the map's font, against the map's pixels in its box.
            const QRect box = names.value(it.key()).toAlignedRect();
            QImage alone(box.size(), QImage::Format_ARGB32_Premultiplied);
            alone.fill(Qt::transparent);
            QPainter p(&alone);
            p.setFont(font);
            p.setPen(Qt::black);
            p.drawText(QRectF(names.value(it.key()).translated(-box.topLeft())), Qt::AlignCenter, it.key());
            p.end();
            int glyph = 0, matched = 0;
            for (int y = 0; y < alone.height(); ++y)
                for (int x = 0; x < alone.width(); ++x) {
                    if (qAlpha(alone.pixel(x, y)) < 200) continue;
                    ++glyph;
                    const QColor c = painted.pixelColor(box.topLeft() + QPoint(x, y));
                    matched += qAbs(c.red() - 0x5f) + qAbs(c.green() - 0x63) + qAbs(c.blue() - 0x68) < 90;
                }
            QVERIFY2(glyph > 20 && matched >= glyph * 8 / 10,
                     qPrintable(QStringLiteral("%1: %2 of %3 glyph pixels on the map").arg(it.key()).arg(matched).arg(glyph)));
        }
        for (auto it = names.cbegin(); it != names.cend(); ++it) {
            if (pins.contains(it.key())) continue;
            for (auto pin = pins.cbegin(); pin != pins.cend(); ++pin)
                QVERIFY2(!beside(it.value(), pin.value(), 4), qPrintable(it.key() + QStringLiteral(" beside the pin of ") + pin.key()));
        }
        ui.screenshot(QStringLiteral("arrival_route_names_by_their_pins"));
    }

    void routeRefusedOrEmptyPops_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("nodes");   // the reply's regLineNoteList; "-" absent
        QTest::addColumn<QString>("alert");
        QTest::newRow("refused") << true << QString() << QStringLiteral("迎新路线尚未发布，请稍后查看");
        QTest::newRow("absent list") << false << QStringLiteral("-") << EnrollRouteController::kNoRoute;
        QTest::newRow("empty list") << false << QStringLiteral("[]") << EnrollRouteController::kNoRoute;
        QTest::newRow("failed load") << false << QStringLiteral("fail") << QStringLiteral("路线读取失败");
    }
    void routeRefusedOrEmptyPops()
    {
        QFETCH(bool, refused);
        QFETCH(QString, nodes);
        QFETCH(QString, alert);
        if (refused) {
            signIn(kArrivalRefused);
        } else {
            server.setHandler(P::kGetRegLineNoteList, [nodes](const DevRequest&) {
                if (nodes == QLatin1String("fail")) return DevReply::failure(500, QStringLiteral("路线读取失败"));
                if (nodes == QLatin1String("-")) return DevReply::success(QJsonObject{});
                return DevReply::success(QJsonObject{{"regLineNoteList", QJsonArray{}}});
            });
        }
        ScreenDriver ui;
        auto* route = push<EnrollRouteController>(ui);
        QVERIFY(TestSupport::waitFor([&] { return shownAlert(route) != nullptr; }, 8000));
        QVERIFY(ui.hasText(QStringLiteral("提示")));
        QCOMPARE(shownAlert(route)->message(), alert);
        QVERIFY(!route->tableView());
        QVERIFY(route->mapView()->annotations().isEmpty());
        QVERIFY(ui.tapText(QStringLiteral("确定")));
        QVERIFY(TestSupport::waitFor([this] { return nav->viewControllers().size() == 1; }));
        server.removeHandler(P::kGetRegLineNoteList);
    }

    // Nodes without a readable place stay in the list and the sheet but get no pin (none at
    // 0,0, and the map frames only the pinned ones); choosing one fails at once.
    void routeNodesWithoutAPlace()
    {
        server.setHandler(P::kGetRegLineNoteList, [](const DevRequest&) {
            return DevReply::success(QJsonObject{{"regLineNoteList", QJsonArray{
                QJsonObject{{"noteName", "入校登记"}, {"noteAddrName", "学校南大门"}, {"latitude", 30.50412}, {"longitude", 114.41588}},
                QJsonObject{{"noteName", "学院报到"}, {"noteAddrName", "学生活动中心"}, {"longitude", "114.41538"}},
                QJsonObject{{"noteName", "领取校园卡"}, {"noteAddrName", "图书馆"}, {"latitude", 30.50732}, {"longitude", "待定"}},
                QJsonObject{{"noteName", "入住宿舍"}, {"noteAddrName", "学生公寓1栋"}, {"latitude", 30.50502}, {"longitude", 114.41458}}}}});
        });
        RouteNavigationDouble routes;
        ScreenDriver ui;
        auto* route = push<EnrollRouteController>(ui);
        QSignalSpy loaded(route, &EnrollRouteController::routeLoaded);
        QVERIFY(TestSupport::waitFor([&] { return !loaded.isEmpty(); }, 8000));
        QVERIFY(settled());
        QStringList pinned;
        for (const MapAnnotationPtr& a : route->mapView()->annotations()) {
            pinned << a->title();
            QVERIFY(a->coordinate().latitude > 30 && a->coordinate().longitude > 114);
        }
        QCOMPARE(pinned, (QStringList{"学校南大门", "学生公寓1栋"}));
        // Framed on the campus, not on the open sea.
        QVERIFY(std::fabs(route->mapView()->centerCoordinate().latitude - 30.505) < 0.01);
        QCOMPARE(route->numberOfRowsInSection(route->tableView(), 0), 4);

        QVERIFY(ui.tapText(QStringLiteral("导航")));
        QVERIFY(TestSupport::waitFor([&] { return shownAlert(route) != nullptr; }));
        QVERIFY(ui.tapText(QStringLiteral("学院报到")));
        QVERIFY(ui.waitForText(EnrollRouteController::kRouteFailed));
        QVERIFY(routes.requests().isEmpty());
        ui.screenshot(QStringLiteral("arrival_route_unplaced_nodes"));
        server.removeHandler(P::kGetRegLineNoteList);
    }

    void routeSheetBeforeAndAfterTheNodes()
    {
        // The nodes are held back: "导航" offers "取消" alone.
        const DevServer::Handler nodes = server.handler(P::kGetRegLineNoteList);
        QVERIFY(nodes);
        server.setHandler(P::kGetRegLineNoteList, [](const DevRequest&) {
            DevReply held;
            held.never = true;
            return held;
        });
        RouteNavigationDouble routes;
        ScreenDriver ui;
        auto* route = push<EnrollRouteController>(ui);
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(P::kGetRegLineNoteList) == 1; }, 8000));
        QVERIFY(settled());
        QVERIFY(ui.tapText(QStringLiteral("导航")));
        QVERIFY(TestSupport::waitFor([&] { return shownAlert(route) != nullptr; }));
        QCOMPARE(actionTitles(shownAlert(route)), QStringList{QStringLiteral("取消")});
        QVERIFY(ui.tapText(QStringLiteral("取消")));
        QVERIFY(TestSupport::waitFor([&] { return !route->presentedViewController(); }));
        QVERIFY(routes.requests().isEmpty());
        server.setHandler(P::kGetRegLineNoteList, nodes);

        // A new screen with the nodes: "取消" first, then the tasks in the server's order.
        auto* second = new EnrollRouteController;
        QSignalSpy loaded(second, &EnrollRouteController::routeLoaded);
        nav->pushViewController(second, false);
        QVERIFY(TestSupport::waitFor([&] { return !loaded.isEmpty(); }, 8000));
        QVERIFY(settled());
        QVERIFY(ui.tapText(QStringLiteral("导航")));
        QVERIFY(TestSupport::waitFor([&] { return shownAlert(second) != nullptr; }));
        QCOMPARE(actionTitles(shownAlert(second)),
                 (QStringList{"取消", "入校登记", "学院报到", "缴费与绿色通道", "领取校园卡", "入住宿舍", "领取军训服装"}));
        ui.screenshot(QStringLiteral("arrival_route_sheet"));
    }

    void routeGuidanceRoad()
    {
        PositionSource::shared().configure(QStringLiteral("scripted"));
        RouteNavigationDouble routes;
        SpeechSynthesizer& tts = SpeechSynthesizer::sharedInstance();
        ScreenDriver ui;
        auto* route = push<EnrollRouteController>(ui);
        QSignalSpy loaded(route, &EnrollRouteController::routeLoaded);
        QVERIFY(TestSupport::waitFor([&] { return !loaded.isEmpty(); }, 8000));
        QVERIFY(settled());
        QPointer<RouteGuidanceViewController> guidance = route->naviViewController();
        QVERIFY(guidance);

        // A failure: the toast, and the screen as it was.
        QVERIFY(ui.tapText(QStringLiteral("导航")));
        QVERIFY(TestSupport::waitFor([&] { return shownAlert(route) != nullptr; }));
        QVERIFY(ui.tapText(QStringLiteral("学院报到")));
        QVERIFY(TestSupport::waitFor([&] { return routes.requests().size() == 1; }));
        QVERIFY(ui.waitForText(EnrollRouteController::kCalculating));
        QCOMPARE(routes.requests().first().mode, RouteNavigationManager::Walking);
        // While it computes, "导航" offers nothing more.
        QVERIFY(TestSupport::waitFor([&] { return !route->presentedViewController(); }));
        QVERIFY(ui.tapText(QStringLiteral("导航")));
        QVERIFY(!route->presentedViewController());
        QCOMPARE(routes.requests().first().endPoints, (QList<MapCoordinate>{{30.50592, 114.41288}}));
        routes.fail(0, MapError{});
        QVERIFY(ui.waitForText(EnrollRouteController::kRouteFailed));
        QVERIFY(!route->naviManager()->isGuidanceViewPresented());
        QVERIFY(ui.waitForTextGone(EnrollRouteController::kRouteFailed, 8000));

        // Success: the toast, then the guidance view and GPS guidance.
        QVERIFY(ui.tapText(QStringLiteral("导航")));
        QVERIFY(TestSupport::waitFor([&] { return shownAlert(route) != nullptr; }));
        QVERIFY(ui.tapText(QStringLiteral("领取校园卡")));
        QVERIFY(TestSupport::waitFor([&] { return routes.requests().size() == 2; }));
        QCOMPARE(routes.requests().at(1).endPoints, (QList<MapCoordinate>{{30.50732, 114.41508}}));
        MapRoute walk;
        walk.line = {{30.5080, 114.4164}, {30.5076, 114.4164}, {30.50732, 114.41508}};
        walk.length = 170;
        walk.time = 140;
        walk.steps = {{MapRouteStep::Start, 45, QStringLiteral("学府大道"), 0}, {MapRouteStep::Right, 125, QString(), 1}};
        routes.succeed(1, walk);
        QVERIFY(ui.waitForText(EnrollRouteController::kRouteOk));
        QVERIFY(TestSupport::waitFor([&] { return route->naviManager()->isNavigating(); }, 8000));
        QCOMPARE(routes.calls().mid(0, 2), (QStringList{"present", "start"}));
        QVERIFY(route->naviManager()->isGuidanceViewPresented());
        QVERIFY(ui.waitForText(QStringLiteral("关闭")));
        QVERIFY(tts.recordedCalls().value(0).startsWith(QStringLiteral("speak:开始步行导航")));

        // Prompts reach the speech worker; the turn indicator asks for the current one again.
        routes.sendGuidance(QStringLiteral("前方45米右转"), RouteNavigationManager::GuidanceTurn, 1);
        QVERIFY(tts.recordedCalls().contains(QStringLiteral("speak:前方45米右转")));
        const qsizetype spokenBefore = tts.spokenTexts().size();
        QVERIFY(ui.tap(guidance->view()->findChild<QWidget*>(QStringLiteral("turnIndicator"))));
        QVERIFY(routes.calls().contains(QStringLiteral("repeat")));
        QVERIFY(tts.spokenTexts().size() > spokenBefore);
        ui.screenshot(QStringLiteral("arrival_route_guidance"));

        // "更多" switches the show mode back and forth.
        guidance->setShowMode(0);
        QVERIFY(ui.tap(ui.findButton(QStringLiteral("更多"))));
        QCOMPARE(guidance->showMode(), 1);
        QVERIFY(ui.tap(ui.findButton(QStringLiteral("更多"))));
        QCOMPARE(guidance->showMode(), 0);

        // A prompt then close at once: the stop comes after every speak, and nothing follows it.
        routes.sendGuidance(QStringLiteral("前方路口左转"), RouteNavigationManager::GuidanceTurn, 1);
        QVERIFY(ui.tap(ui.findButton(QStringLiteral("关闭"))));
        QVERIFY(TestSupport::waitFor([&] { return !route->presentedViewController(); }));
        QVERIFY(!route->naviManager()->isNavigating());
        QStringList calls = tts.recordedCalls();
        QCOMPARE(calls.last(), QStringLiteral("stop"));
        QVERIFY(calls.indexOf(QStringLiteral("speak:前方路口左转")) < calls.lastIndexOf(QStringLiteral("stop")));
        QVERIFY(routes.calls().contains(QStringLiteral("dismiss")));
        QCOMPARE(tts.recordedCalls().last(), QStringLiteral("stop"));
        // The view stays the screen's, for the next run.
        QVERIFY(guidance);
        QVERIFY(route->naviViewController() == guidance.data());
        QCOMPARE(nav->topViewController(), static_cast<UIViewController*>(route));
    }

    // A screen gone before the kit answers: the answer is dropped.
    void routeAnswerAfterTheScreenWent()
    {
        RouteNavigationDouble routes;
        ScreenDriver ui;
        auto* route = push<EnrollRouteController>(ui);
        QSignalSpy loaded(route, &EnrollRouteController::routeLoaded);
        QVERIFY(TestSupport::waitFor([&] { return !loaded.isEmpty(); }, 8000));
        route->chooseNode(0);
        QVERIFY(TestSupport::waitFor([&] { return routes.requests().size() == 1; }));
        QPointer<EnrollRouteController> guard(route);
        nav->popViewControllerAnimated(false);
        QVERIFY(TestSupport::waitFor([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return !guard;
        }));
        QVERIFY(!routes.requests().first().manager);
        routes.succeed(0, MapRoute{});
        routes.fail(0, MapError{});
        QVERIFY(routes.calls().isEmpty());
    }

    // ---- the test menu

    void testMenuOpensItsFourScreens()
    {
        ArrivalRouter router;
        ScreenRouter::install(&router);
        ScreenDriver ui;
        auto* menu = push<TestStdWelcomNewsController>(ui);
        QVERIFY(settled());
        for (const QString& t : TestStdWelcomNewsController::rowTitles()) QVERIFY(ui.waitForText(t));
        QCOMPARE(menu->tableView()->numberOfRowsInSection(0), 4);

        const auto openRow = [&](const QString& row) -> UIViewController* {
            if (!ui.tapText(row)) return nullptr;
            if (!TestSupport::waitFor([&] { return nav->topViewController() != menu && !nav->isInTransition(); })) return nullptr;
            return nav->topViewController();
        };
        const auto back = [&] {
            // Close whatever the opened screen shows first.
            UIViewController* top = nav->topViewController();
            if (top && top->presentedViewController()) top->dismissViewControllerAnimated(false);
            nav->popToViewController(menu, false);
            return TestSupport::waitFor([&] { return nav->topViewController() == menu && !nav->isInTransition(); });
        };

        UIViewController* record = openRow(QStringLiteral("填报信息"));
        QVERIFY(qobject_cast<NewsInfoDetailController*>(record));
        QVERIFY(ui.waitForText(QStringLiteral("详细信息")));
        QVERIFY(back());

        QPointer<UIViewController> firstBooking = openRow(QStringLiteral("到校统计"));
        QVERIFY(qobject_cast<WriteEnrollInfoController*>(firstBooking.data()));
        QVERIFY(ui.waitForText(QStringLiteral("接站信息")));
        QVERIFY(back());
        UIViewController* secondBooking = openRow(QStringLiteral("到校统计"));
        QVERIFY(qobject_cast<WriteEnrollInfoController*>(secondBooking));
        QVERIFY(secondBooking != firstBooking.data());
        QVERIFY(back());

        UIViewController* beds = openRow(QStringLiteral("抢床位"));
        QVERIFY(beds);
        QCOMPARE(beds->title(), QStringLiteral("选择宿舍楼"));
        QCOMPARE(router.made, QList<ScreenRouter::Screen>{ScreenRouter::Screen::SelectDormBuilding});
        QVERIFY(back());

        UIViewController* route = openRow(QStringLiteral("报到路线"));
        QVERIFY(qobject_cast<EnrollRouteController*>(route));
        QVERIFY(ui.waitForText(QStringLiteral("报到路线")));
        QVERIFY(back());
        ui.screenshot(QStringLiteral("arrival_test_menu"));
    }
};

SA_TEST_MAIN(TstArrivalScreens)
#include "tst_arrival_screens.moc"
