// An ended session: whoever announces it (a 401 reply, the messaging kit), the user sees the
// reason once, and "确定" logs out, marks the next launch for login, disconnects the kit,
// empties the disk cache and shows the login screen.
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"

#include "app/AppDelegate.h"
#include "app/ControllerJumpService.h"
#include "login/ui/LoginViewController.h"
#include "devserver/DevServer.h"
#include "foundation/net/CommonHttpTool.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "foundation/ui/BaseViewController.h"
#include "platform/im/IMKit.h"
#include "platform/store/DiskCache.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"
#include "session/service/WholeUserInfoService.h"

#include <thread>

class ListScreen : public BaseViewController {
    Q_OBJECT
};
class DetailScreen : public BaseViewController {
    Q_OBJECT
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
    bool loginShown()
    {
        return TestSupport::waitFor([this] { return qobject_cast<LoginViewController*>(window->topViewController()); });
    }

private slots:
    void initTestCase()
    {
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
