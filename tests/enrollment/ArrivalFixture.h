/*
 * Stands up an in-process server, signs a student in against it and gives each case a window whose
 * navigation stack the screens are pushed on. The session, configuration, speech and position
 * objects are process-wide, so a case must leave them as the next one expects. A suite runs
 * setUpSuite once, then setUpCase and tearDownCase around every case; the opening helpers need the
 * sign-in done and return null when a screen fails to load in time.
 */
#pragma once
// What the new student's arrival suites share: the development server's enrollment and maps
// worlds, the demo student signed in, a window with a navigation stack, and the helpers that
// open the booking form and the route and read their wheels and alerts.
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

namespace arrival {
namespace P = WelcomeNewsPaths;
inline constexpr qint64 kArrivalStudent = 10003;   // 2026010001
// Signing in as this student makes the route screen answer with its refusal alert.
inline constexpr qint64 kArrivalRefused = 10004;   // 2026010002
inline constexpr qint64 kArrivalSchool = 1001;

struct ArrivalKit : IMKitBridge {
    void refreshUserInfoCache(const RongUserInfo&, const QString&) override {}
    void refreshGroupInfoCache(const RongGroupInfo&, const QString&) override {}
    void refreshGroupUserInfoCache(const RongUserInfo&, const QString&, const QString&) override {}
    void removeConversation(int, const QString&) override {}
};

inline WholeUserInfoService& arrivalSession() { return WholeUserInfoService::getInstance(); }

// A wheel turned by a finger: the row stands in the middle and the delegate hears of it.
inline void turnArrivalWheel(KWZ_PickerViewController* picker, int row, int component)
{
    // The row is set before the delegate is told, so a delegate that reads the wheel back finds
    // the new row.
    picker->kwz_pickerView()->selectRow(row, component, false);
    if (auto* d = picker->delegate()) d->kwz_pickerViewDidSelectRow(picker->kwz_pickerView(), row, component);
}

// One selected row per component, left in component order: wheels standing at 2, 0 and 5 give [2,
// 0, 5].
inline QList<int> arrivalWheelRows(KWZ_PickerViewController* picker)
{
    QList<int> rows;
    WheelPickerView* wheel = picker->kwz_pickerView();
    for (int c = 0; c < wheel->numberOfComponents(); ++c) rows << wheel->selectedRowInComponent(c);
    return rows;
}

// Opens the screen the menu opens for the session's user.
class ArrivalRouter : public ScreenRouter {
public:
    // Every screen asked for, in order, including those that make answers with null.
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
    // Takes ownership of vc and destroys it at once, since nothing is shown here; a caller must
    // not touch it afterwards.
    void jumpToConversationController(UIViewController*, UIViewController* vc) override { delete vc; }
    void jumpToLoginController(UIViewController*) override {}
};
} // namespace arrival

namespace arrival {

class ArrivalFixture : public QObject {
protected:
    // Members are destroyed in reverse order, so the window goes before the kit and the server its
    // screens talk to.
    DevServer server;
    ArrivalKit kit;
    std::unique_ptr<UIWindow> window;
    // Borrowed for the helpers; it is replaced with each window and cleared when the window is
    // reset.
    UINavigationController* nav = nullptr;

    void signIn(qint64 userId)
    {
        // The token and the user id go in before the load, which runs as that user on a server
        // that demands a session.
        NSUserDefaultUtil::storeOSKToken(server.openSession(userId));
        arrivalSession().setCurUserId(userId);
        AppSessionValues::getInstance().setSchoolId(kArrivalSchool);
        // Two flags, so a refused load ends the wait at once: failure leaves loaded true and ok
        // false, and the last check fails instead of the timeout.
        bool loaded = false, ok = false;
        arrivalSession().loadResFromServer([&] { loaded = ok = true; }, [&](qint64, const QString&) { loaded = true; });
        QVERIFY(TestSupport::waitFor([&] { return loaded; }));
        QVERIFY(ok);
    }

    ScreenDriver openWindow()
    {
        window = std::make_unique<UIWindow>();
        // An empty root stays at the bottom of the stack, so a count of 1 means the pushed screen
        // has popped.
        nav = new UINavigationController(new UIViewController);
        window->setRootViewController(nav);
        window->show();
        window->activateWindow();
        (void)QTest::qWaitForWindowActive(window.get());
        return ScreenDriver(window.get());
    }

    // Replaces the caller's driver with one for the new window, and returns without waiting for
    // the screen's data, which leaves time to attach a signal spy.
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
        // Without a navigation controller this can't come true, so it waits out the timeout and
        // returns false.
        return TestSupport::waitFor([this] { return nav && !nav->isInTransition(); });
    }

    // The route pushed, once its nodes have come and every pin of the map has its view.
    EnrollRouteController* openRoute(ScreenDriver& ui)
    {
        auto* route = push<EnrollRouteController>(ui);
        QSignalSpy loaded(route, &EnrollRouteController::routeLoaded);
        // The spy is attached after the push, so it relies on routeLoaded arriving later from the
        // event loop. The signal's first argument tells success; false gives null, as a timeout
        // does.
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
                // Looked up afresh on each poll, because the overlay may be removed as well as
                // hidden while waiting.
                ProgressHUD* hud = ProgressHUD::HUDForView(form->view());
                return !hud || !hud->isVisible();
            }))
            return nullptr;
        return form;
    }

    bool confirmPicker(ScreenDriver& ui, WriteEnrollInfoController* form, KWZ_PickerViewController* picker)
    {
        if (!ui.tap(picker->selectBtn())) return false;
        // Waits until the form presents nothing, so the next tap meets the form and not the
        // closing picker.
        return TestSupport::waitFor([form] { return !form->presentedViewController(); });
    }

    QJsonObject savedBooking() const
    {
        // An empty object means no save was sent since the requests were last cleared, or that the
        // last one carried no such object.
        const auto req = server.lastRequest(P::kUpdateStdReserveInfo);
        return req ? req->params.value("stdReserveInfo").toObject() : QJsonObject();
    }

    UIAlertController* shownAlert(UIViewController* over) const
    {
        // Null also when something other than an alert is presented, so it can be polled until the
        // alert comes.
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

    void setUpSuite()
    {
        // Set before any window exists, so screens opened later don't animate.
        UIAnimation::setEnabled(false);
        server.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        server.setRequireSession(true);
        server.addUser({kArrivalStudent, kArrivalSchool, QStringLiteral("2026010001"), {}, QStringLiteral("123456"), 1});
        server.addUser({kArrivalRefused, kArrivalSchool, QStringLiteral("2026010002"), {}, QStringLiteral("123456"), 1});
        ChatServiceRoutes::install(server);
        QVERIFY(EnrollmentRoutes::install(server));
        QVERIFY(MapsRoutes::install(server));
        QVERIFY(server.listen() != 0);
        // Read only after listen has succeeded, when the server has an address to give.
        AppConfig::instance().setBaseUrl(server.baseUrl());
        // Hands over the function, not its result, so the maps address is asked for when needed.
        MapServices::setServiceUrlSource(&AppConfig::currentMapsServiceUrl);
        for (auto s : {MapServices::Search, MapServices::Map, MapServices::Location, MapServices::Navigation})
            MapServices::sharedServices(s).setApiKey(AppConfig::instance().mapsApiKey());
        SpeechSynthesizer::sharedInstance().setEngineEnabled(false);
        arrivalSession().setIMKit(&kit);
        // Last, since it needs the routes, the running server, the base URL and the kit in place.
        signIn(kArrivalStudent);
    }

    void setUpCase()
    {
        // A week before the school's pick-ups (from 2026-08-31 07:00), while the booking is open.
        server.clock().setNow(QDateTime(QDate(2026, 8, 25), QTime(10, 0)));
        // A fresh world for every case: bookings saved by earlier cases are gone.
        QVERIFY(EnrollmentRoutes::install(server));
        // Request counts and the speech record start at zero, so a case can expect exactly one
        // request or read its first spoken call at index 0.
        server.clearRequests();
        SpeechSynthesizer::sharedInstance().clearRecord();
    }

    void tearDownCase()
    {
        window.reset();
        nav = nullptr;
        // Runs the pending deleteLater calls now, so screens of this case don't live on into the
        // next.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        PositionSource::shared().stopUpdating();
        ScreenRouter::install(nullptr);
        // Signs in again only if the case changed the user or lost the student's details, as one
        // run with 10004 does.
        if (arrivalSession().curUserId() != kArrivalStudent || !arrivalSession().studentInfo()) signIn(kArrivalStudent);
    }
};

} // namespace arrival
