// An ended session: whoever announces it (a 401 reply, the messaging kit), the user sees the
// reason once, whatever is on top, and "确定" logs out, marks the next launch for login,
// disconnects the kit, empties the disk cache and shows the login screen.
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"

#include "app/AppDelegate.h"
#include "app/ControllerJumpService.h"
#include "login/ui/FindPasswordController.h"
#include "login/ui/LoginViewController.h"
#include "devserver/CommonRoutes.h"
#include "devserver/DevServer.h"
#include "foundation/net/CommonHttpTool.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/BaseViewController.h"
#include "foundation/ui/SessionEndAlert.h"
#include "foundation/ui/pickers/KWZ_PickerViewController.h"
#include "platform/im/IMKit.h"
#include "platform/store/DiskCache.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"
#include "session/service/WholeUserInfoService.h"

#include <memory>
#include <thread>

class ListScreen : public BaseViewController {
    Q_OBJECT
};
class DetailScreen : public BaseViewController {
    Q_OBJECT
};
// A wheel of two rows, for the picker that can be up when the session ends.
class TwoRows : public KWZ_PickerViewDataSource, public KWZ_PickerViewDelegate {
public:
    int kwz_pickerViewNumberOfComponentsInPickerView(WheelPickerView*) override { return 1; }
    int kwz_pickerViewNumberOfRowsInComponent(WheelPickerView*, int) override { return 2; }
    QString kwz_pickerViewTitleForRow(WheelPickerView*, int row, int) override { return row ? "女" : "男"; }
    QWidget* kwz_pickerViewViewForRow(WheelPickerView*, int, int, QWidget*) override { return nullptr; }
    double kwz_pickerViewRowHeightForComponent(WheelPickerView*, int) override { return 40; }
};

class TstSessionEnd : public QObject {
    Q_OBJECT
    DevServer server;
    UIWindow* window = nullptr;
    UINavigationController* nav = nullptr;

    int shownCount(const QString& text)
    {
        ScreenDriver ui(window);
        return int(ui.visibleTexts().count(text));
    }
    // Sends a later request over the same client and waits for its answer.
    bool laterRequestAnswered()
    {
        bool answered = false;
        CommonHttpTool::getSchoolList([&](const GetSchoolList&) { answered = true; },
                                      [&](qint64, const QString&) { answered = true; });
        return TestSupport::waitFor([&] { return answered; });
    }
    // The log-in screen presented last (its own alerts, a failed school list say, may be over it).
    LoginViewController* newestLogin() const
    {
        LoginViewController* found = nullptr;
        for (UIViewController* vc = window->rootViewController(); vc; vc = vc->presentedViewController()) {
            auto* stack = qobject_cast<UINavigationController*>(vc);
            if (auto* login = stack ? qobject_cast<LoginViewController*>(stack->viewControllers().value(0)) : nullptr)
                found = login;
        }
        return found;
    }
    bool loginShown()
    {
        return TestSupport::waitFor([this] {
            LoginViewController* login = newestLogin();
            return login && login->navigationController()->topViewController() == login && login->view()->isVisible()
                   && !SessionEndAlert::current();
        });
    }
    // Two calls whose replies say the session has ended.
    void twoEndedReplies()
    {
        for (int i = 0; i < 2; ++i)
            CommonHttpTool::checkPassword(10001, QStringLiteral("123456"), [] {}, [](qint64, const QString&) {});
    }
    TwoRows rows;
    // A wheel picker over the screen on top, as a form's chooser shows it.
    KWZ_PickerViewController* presentPicker()
    {
        auto* picker = new KWZ_PickerViewController;
        picker->setDataSource(&rows);
        picker->setDelegate(&rows);
        picker->setModalPresentationStyle(UIModalPresentationStyle::OverFullScreen);
        nav->topViewController()->presentViewController(picker, false);
        return picker;
    }
    // A page presented in a navigation of its own over the screen on top, as a web page is.
    UIViewController* presentPage()
    {
        auto* page = new UIViewController;
        page->setTitle(QStringLiteral("新闻详情"));
        nav->topViewController()->presentViewController(new UINavigationController(page), false);
        return page;
    }

private slots:
    void initTestCase()
    {
        // The log-in each case ends on asks for the school list, as it does against a real server;
        // unanswered, its failure alert would stand over the log-in whenever the reply came late.
        server.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        CommonRoutes::install(server);
        QVERIFY(server.listen() != 0);
        server.setHandler(CommonPaths::kCheckPassword, [](const DevRequest&) {
            return DevReply::failure(401, QStringLiteral("token expired"));
        });
        AppConfig::instance().setBaseUrl(server.baseUrl());
        AppDelegate::installScreenHooks();
    }

    void init()
    {
        // What the last test sent (a logout after its "确定") is answered before the count starts:
        // requests can overtake one another on the client's several connections.
        QVERIFY(TestSupport::repliesHandled());
        server.clearRequests();
        NSUserDefaultUtil::storeOSKToken(server.openSession(10001));
        NSUserDefaultUtil::storeShouldHoldInLoginVCFlag(false);
        WholeUserInfoService::getInstance().setCurUserId(10001);
        QVERIFY(DiskCache::globalCache().setObject(QCborValue(QStringLiteral("menu")), QStringLiteral("sys_menu"), 3600));

        delete window;
        window = new UIWindow;
        // Two loaded base screens on the stack: both observe the notification.
        nav = new UINavigationController(new ListScreen);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        nav->pushViewController(new DetailScreen, false);
        QVERIFY(TestSupport::waitFor([this] { return !nav->isInTransition(); }));
    }
    void cleanupTestCase() { delete window; }

    void unauthorizedReplyShowsTheAlertOnceThenLogin()
    {
        int failures = 0;
        for (int i = 0; i < 2; ++i) {   // two calls end the session at about the same time
            CommonHttpTool::checkPassword(10001, QStringLiteral("123456"), [] {},
                                          [&](qint64, const QString&) { ++failures; });
        }
        ScreenDriver ui(window);
        QVERIFY(ui.waitForText(QStringLiteral("用户令牌过期，请重新登录")));
        // Both replies are in once a later request has its answer.
        QVERIFY(TestSupport::waitFor([this] { return server.requestCount(CommonPaths::kCheckPassword) == 2; }));
        QVERIFY(laterRequestAnswered());
        QCOMPARE(shownCount(QStringLiteral("用户令牌过期，请重新登录")), 1);
        QCOMPARE(failures, 0);   // the ended session is the only answer
        // Nothing happens until the user confirms.
        QVERIFY(!NSUserDefaultUtil::getShouldHoldInLoginVCFlag());
        QCOMPARE(server.requestCount(CommonPaths::kLogout), 0);

        QVERIFY(ui.tapText(QStringLiteral("确定")));
        QVERIFY(loginShown());
        QVERIFY(NSUserDefaultUtil::getShouldHoldInLoginVCFlag());
        QVERIFY(!DiskCache::globalCache().containsObjectForKey(QStringLiteral("sys_menu")));
        QVERIFY(TestSupport::waitFor([this] { return server.requestCount(CommonPaths::kLogout) == 1; }));
        QCOMPARE(server.lastRequest(CommonPaths::kLogout)->params.value("userId").toInteger(), 10001);
        QCOMPARE(IMKit::getInstance().client().getConnectionStatus(), int(IMConnectionStatusSignOut));
        QVERIFY(TestSupport::settle());
        QCOMPARE(shownCount(QStringLiteral("用户令牌过期，请重新登录")), 0);
    }

    void kitStatusEndsTheSession_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        QTest::newRow("token invalid") << 31004 << QStringLiteral("用户令牌过期，请重新登录");
        QTest::newRow("logged in elsewhere") << 6 << QStringLiteral("您已经在其他客户端登录");
    }
    void kitStatusEndsTheSession()
    {
        QFETCH(int, status);
        QFETCH(QString, text);
        // The kit reports on a thread of its own.
        std::thread kitThread([status] { AppDelegate::getInstance().onConnectionStatusChanged(status); });
        kitThread.join();
        ScreenDriver ui(window);
        QVERIFY(ui.waitForText(text));
        QCOMPARE(shownCount(text), 1);
        QVERIFY(ui.tapText(QStringLiteral("确定")));
        QVERIFY(loginShown());
        QVERIFY(TestSupport::waitFor([this] { return server.requestCount(CommonPaths::kLogout) == 1; }));
    }

    // The kit and the server can both say it, one after the other: the first alert up is the
    // only one, and one "确定" leads to the log-in.
    void kitAndReplyTogetherShowOneAlert()
    {
        ScreenDriver ui(window);
        AppDelegate::getInstance().onConnectionStatusChanged(6);
        QVERIFY(ui.waitForText(QStringLiteral("您已经在其他客户端登录")));
        twoEndedReplies();
        QVERIFY(TestSupport::waitFor([this] { return server.requestCount(CommonPaths::kCheckPassword) == 2; }));
        QVERIFY(laterRequestAnswered());
        QVERIFY(TestSupport::settle());
        QCOMPARE(shownCount(QStringLiteral("您已经在其他客户端登录")), 1);
        QCOMPARE(shownCount(QStringLiteral("用户令牌过期，请重新登录")), 0);
        QVERIFY(ui.tapText(QStringLiteral("确定")));
        QVERIFY(loginShown());
        QVERIFY(TestSupport::waitFor([this] { return server.requestCount(CommonPaths::kLogout) == 1; }));
    }

    // Whatever is on top when the session ends, one alert shows over it and "确定" leads to the
    // log-in; the overlay of a call that will never answer goes with the screens.
    void endedSessionOverWhateverIsOnTop_data()
    {
        QTest::addColumn<QString>("onTop");
        QTest::newRow("a base screen") << "base";
        QTest::newRow("a plain screen pushed") << "plain";
        QTest::newRow("a plain screen presented, as a web page is") << "presented";
        QTest::newRow("a picker") << "picker";
        QTest::newRow("a failure alert already up") << "alert";
    }
    void endedSessionOverWhateverIsOnTop()
    {
        QFETCH(QString, onTop);
        ScreenDriver ui(window);
        UIViewController* top = nav->topViewController();
        if (onTop == "plain") {
            top = new UIViewController;
            top->setTitle(QStringLiteral("请假审批"));
            nav->pushViewController(top, false);
        } else if (onTop == "presented") {
            top = presentPage();
        } else if (onTop == "picker") {
            presentPicker();
        } else if (onTop == "alert") {
            AlertUtil::alert(QStringLiteral("加载失败"), top);
            QVERIFY(ui.waitForText(QStringLiteral("加载失败")));
        }
        QVERIFY(TestSupport::waitFor([&] { return !nav->isInTransition(); }));
        QPointer<ProgressHUD> overlay = ProgressHUD::showHUDAddedTo(top->view(), false);
        QPointer<UIViewController> ended = nav;

        twoEndedReplies();
        QVERIFY(ui.waitForText(QStringLiteral("用户令牌过期，请重新登录")));
        QVERIFY(TestSupport::waitFor([this] { return server.requestCount(CommonPaths::kCheckPassword) == 2; }));
        QVERIFY(laterRequestAnswered());
        QCOMPARE(shownCount(QStringLiteral("用户令牌过期，请重新登录")), 1);
        ui.screenshot(QStringLiteral("session_end_over_") + onTop);
        // One dimming between the user and the screen: an alert or a picker the session's alert
        // replaced went, its dimming with it.
        const QPoint spot(20, window->height() - 40);
        const QColor plain = top->view()->grab().toImage().pixelColor(top->view()->mapFrom(window, spot));
        const QColor seen = window->grab().toImage().pixelColor(spot);
        const auto dimmedOnce = [](int c) { return c * (255 - 102) / 255; };
        QVERIFY2(qAbs(seen.red() - dimmedOnce(plain.red())) <= 3 && qAbs(seen.blue() - dimmedOnce(plain.blue())) <= 3,
                 qPrintable(QStringLiteral("%1 behind the alert, over %2").arg(seen.name(), plain.name())));

        QVERIFY(ui.tapText(QStringLiteral("确定")));
        QVERIFY(loginShown());
        QVERIFY(TestSupport::waitFor([this] { return server.requestCount(CommonPaths::kLogout) == 1; }));
        QVERIFY(TestSupport::settle());
        QCOMPARE(shownCount(QStringLiteral("用户令牌过期，请重新登录")), 0);
        // The ended session's screens went, and the overlay of their call with them.
        QVERIFY(TestSupport::waitFor([&] { return overlay.isNull() && ended.isNull(); }));
        // Replies of the ended session that come later add nothing over the log-in screen.
        twoEndedReplies();
        QVERIFY(laterRequestAnswered());
        QVERIFY(TestSupport::settle());
        QCOMPARE(shownCount(QStringLiteral("用户令牌过期，请重新登录")), 0);
        QVERIFY(!SessionEndAlert::current());
    }

    // An alert that went without its "确定" (the screens it was over went with it) keeps no
    // later session end silent, in this process or after a new log-in.
    void noAlertKeepsTheNextOneSilent()
    {
        ScreenDriver ui(window);
        auto* page = new UIViewController;
        auto* pageNav = new UINavigationController(page);
        nav->topViewController()->presentViewController(pageNav, false);
        AppDelegate::getInstance().onConnectionStatusChanged(31004);
        QVERIFY(ui.waitForText(QStringLiteral("用户令牌过期，请重新登录")));
        // The window's screens are replaced (as a new start does): the alert goes with them.
        nav = new UINavigationController(new ListScreen);
        window->setRootViewController(nav);
        QVERIFY(TestSupport::waitFor([] { return SessionEndAlert::current() == nullptr; }, TestSupport::kPatienceMs, true));
        QVERIFY(ui.waitForTextGone(QStringLiteral("用户令牌过期，请重新登录")));

        twoEndedReplies();
        QVERIFY(ui.waitForText(QStringLiteral("用户令牌过期，请重新登录")));
        QVERIFY(ui.tapText(QStringLiteral("确定")));
        QVERIFY(loginShown());
        QVERIFY(TestSupport::waitFor([this] { return server.requestCount(CommonPaths::kLogout) == 1; }));

        // A new log-in in the same process: the tab bar comes inside the log-in screen's stack.
        LoginViewController* login = newestLogin();
        QVERIFY(login);
        NSUserDefaultUtil::storeOSKToken(server.openSession(10001));
        auto* again = new UINavigationController(new ListScreen);
        login->navigationController()->pushViewController(again, false);
        QVERIFY(TestSupport::waitFor([&] { return login->navigationController()->topViewController() == again; }));
        AppDelegate::getInstance().onConnectionStatusChanged(6);
        QVERIFY(ui.waitForText(QStringLiteral("您已经在其他客户端登录")));
        QVERIFY(ui.tapText(QStringLiteral("确定")));
        QVERIFY(TestSupport::waitFor([&] { return newestLogin() && newestLogin() != login; }));
        QVERIFY(TestSupport::waitFor([this] { return server.requestCount(CommonPaths::kLogout) == 2; }));
    }

    // A page under the alert that closes itself (when its call answers), or is closed by the
    // screen under it, closes only itself: the alert stays up over what remains, and its "确定"
    // still leads to the log-in. A picker does not stay under it: the alert takes its place.
    void closingAScreenUnderTheAlertKeepsIt_data()
    {
        QTest::addColumn<QString>("closing");
        QTest::newRow("a presented page closes itself") << "page itself";
        QTest::newRow("the screen under a page closes it") << "page by its presenter";
        QTest::newRow("a picker: the alert takes its place") << "picker replaced";
    }
    void closingAScreenUnderTheAlertKeepsIt()
    {
        QFETCH(QString, closing);
        ScreenDriver ui(window);
        UIViewController* shown = closing.startsWith("page") ? presentPage() : presentPicker();
        QPointer<UIViewController> closed = shown->navigationController() ? static_cast<UIViewController*>(shown->navigationController()) : shown;
        QVERIFY(TestSupport::waitFor([&] { return window->topViewController() == shown; }));
        twoEndedReplies();
        QVERIFY(ui.waitForText(QStringLiteral("用户令牌过期，请重新登录")));
        QPointer<UIAlertController> alert = SessionEndAlert::current();
        QVERIFY(alert);

        if (closing == "page by its presenter")
            nav->dismissViewControllerAnimated(false);
        else if (closing == "page itself")
            shown->dismissViewControllerAnimated(false);
        // else the picker went when the alert came, dimming and all: nothing is left to close.
        QVERIFY(TestSupport::waitFor([&] { return closed.isNull(); }, TestSupport::kPatienceMs, true));
        QVERIFY(TestSupport::settle());
        QCOMPARE(SessionEndAlert::current(), alert.data());
        QCOMPARE(shownCount(QStringLiteral("用户令牌过期，请重新登录")), 1);
        QCOMPARE(window->topViewController(), alert.data());
        ui.screenshot(QStringLiteral("session_end_kept_after_") + closing.replace(QLatin1Char(' '), QLatin1Char('_')));

        QVERIFY(ui.tapText(QStringLiteral("确定")));
        QVERIFY(loginShown());
        QVERIFY(TestSupport::waitFor([this] { return server.requestCount(CommonPaths::kLogout) == 1; }));
    }

    // A late failure of the ended session's call asks for its alert while the session's alert is
    // up: it waits, and it never comes before the log-in nor keeps the log-in from showing, even
    // when its button would close its screen.
    void aQueuedAlertNeverComesBeforeTheLogin()
    {
        ScreenDriver ui(window);
        UIViewController* detail = nav->topViewController();
        twoEndedReplies();
        QVERIFY(ui.waitForText(QStringLiteral("用户令牌过期，请重新登录")));
        QPointer<UIViewController> screen = detail;
        AlertUtil::alert(QStringLiteral("加载失败"), detail, [screen] {
            if (screen) screen->popIfOnTop(false);
        });
        QVERIFY(TestSupport::settle());
        QCOMPARE(shownCount(QStringLiteral("加载失败")), 0);   // it waits behind the session's alert

        QVERIFY(ui.tapText(QStringLiteral("确定")));
        // As a user: whatever alert comes next is answered; the log-in must be what comes.
        bool failureCameFirst = false;
        const bool loggedOut = TestSupport::waitFor([&] {
            if (ui.hasText(QStringLiteral("加载失败"))) {
                failureCameFirst = true;
                ui.tapText(QStringLiteral("确定"));
            }
            LoginViewController* login = newestLogin();
            return login && window->topViewController() == login && login->view()->isVisible();
        });
        QVERIFY(!failureCameFirst);
        QVERIFY(loggedOut);
        QVERIFY(TestSupport::settle());
        QCOMPARE(shownCount(QStringLiteral("加载失败")), 0);
        auto* over = qobject_cast<UIAlertController*>(window->topViewController());
        QVERIFY2(!over, qPrintable(QStringLiteral("an alert over the log-in: ") + (over ? over->message() : QString())));
        QCOMPARE(window->topViewController(), newestLogin());
        QVERIFY(TestSupport::waitFor([&] { return screen.isNull(); }));   // it went with the ended session
    }

    // What the log-in screen opens (忘记密码) is outside any session: a late end of the last
    // session there neither shows the alert nor stacks a second log-in screen.
    void screensTheLoginOpensAreOutsideTheSession_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::newRow("a 401 reply") << "reply";
        QTest::newRow("the kit's status") << "kit";
    }
    void screensTheLoginOpensAreOutsideTheSession()
    {
        QFETCH(QString, ending);
        ScreenDriver ui(window);
        ControllerJumpService::jumpToLoginController(nav->topViewController());
        QVERIFY(loginShown());
        QVERIFY(TestSupport::waitFor([this] { return server.requestCount(CommonPaths::kLogout) == 1; }));
        // What this case is about comes after the link is tapped. On a busy run the log-in's own
        // school-list load can fail and show its "网络异常" alert over the link first: it is
        // answered as a user would, and the link tapped once it stands uncovered.
        QVERIFY(TestSupport::waitFor([&ui] {
            if (ui.hasText(QStringLiteral("网络异常，请稍后重试"))) ui.tapText(QStringLiteral("确定"));
            return ui.tapText(QStringLiteral("忘记密码?"));
        }));
        QVERIFY(TestSupport::waitFor([this] {
            auto* find = qobject_cast<FindPasswordController*>(window->topViewController());
            return find && find->isOnScreen();
        }));
        if (ending == "reply") {
            twoEndedReplies();
            QVERIFY(TestSupport::waitFor([this] { return server.requestCount(CommonPaths::kCheckPassword) == 2; }));
            QVERIFY(laterRequestAnswered());
        } else {
            AppDelegate::getInstance().onConnectionStatusChanged(6);
        }
        QVERIFY(TestSupport::settle());
        QVERIFY(!SessionEndAlert::current());
        QVERIFY(!ui.hasText(QStringLiteral("用户令牌过期，请重新登录")));
        QVERIFY(!ui.hasText(QStringLiteral("您已经在其他客户端登录")));
        QVERIFY(qobject_cast<FindPasswordController*>(window->topViewController()));
        QCOMPARE(window->findChildren<LoginViewController*>().size(), 1);
        QCOMPARE(server.requestCount(CommonPaths::kLogout), 1);
    }

    void otherStatusesChangeNothing()
    {
        for (int status : {0, 1, 10, 11, 12}) {
            AppDelegate::getInstance().onConnectionStatusChanged(status);
        }
        QVERIFY(TestSupport::settle());
        QVERIFY(!qobject_cast<UIAlertController*>(window->topViewController()));
        QCOMPARE(window->topViewController(), nav->topViewController());
        // A status that does end the session, reported after them, shows its one alert alone.
        AppDelegate::getInstance().onConnectionStatusChanged(6);
        ScreenDriver ui(window);
        QVERIFY(ui.waitForText(QStringLiteral("您已经在其他客户端登录")));
        QCOMPARE(shownCount(QStringLiteral("您已经在其他客户端登录")), 1);
        QCOMPARE(shownCount(QStringLiteral("用户令牌过期，请重新登录")), 0);
    }

    // The screen that asks for the log-in may no longer be where the user looks: gone, off its
    // window, or in a window that is hidden. The session ends all the same, and the log-in shows
    // in the key window.
    void loginShowsWhereverTheAskingScreenWent_data()
    {
        QTest::addColumn<QString>("asking");
        QTest::newRow("no screen") << "none";
        QTest::newRow("a screen off any window") << "off";
        QTest::newRow("a screen in a hidden window") << "hidden";
    }
    void loginShowsWhereverTheAskingScreenWent()
    {
        QFETCH(QString, asking);
        std::unique_ptr<UIViewController> offWindow;
        std::unique_ptr<UIWindow> hidden;
        UIViewController* from = nullptr;
        if (asking == "off") {
            offWindow = std::make_unique<DetailScreen>();
            offWindow->view();   // loaded, in no window
            from = offWindow.get();
        } else if (asking == "hidden") {
            hidden = std::make_unique<UIWindow>();
            from = new ListScreen;
            hidden->setRootViewController(new UINavigationController(from));
            window->makeKeyAndVisible();   // the hidden window was made key when it was created
        }
        ControllerJumpService::jumpToLoginController(from);
        QVERIFY(loginShown());
        QVERIFY(TestSupport::waitFor([this] { return server.requestCount(CommonPaths::kLogout) == 1; }));
        if (hidden)
            QCOMPARE(qobject_cast<UINavigationController*>(hidden->rootViewController())->viewControllers().value(0), from);
    }

    void withoutCurrentUserNoLogoutIsSent()
    {
        WholeUserInfoService::getInstance().setCurUserId(0);
        ControllerJumpService::jumpToLoginController(nav->topViewController());
        QVERIFY(loginShown());
        QVERIFY(NSUserDefaultUtil::getShouldHoldInLoginVCFlag());
        QVERIFY(!DiskCache::globalCache().containsObjectForKey(QStringLiteral("sys_menu")));
        QVERIFY(laterRequestAnswered());
        QVERIFY(TestSupport::repliesHandled());   // a logout sent would have been answered by now
        QCOMPARE(server.requestCount(CommonPaths::kLogout), 0);
    }
};

SA_TEST_MAIN(TstSessionEnd)
#include "tst_session_end.moc"
