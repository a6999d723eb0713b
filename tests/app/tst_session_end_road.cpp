// An ended session, end to end as a user meets it: the whole app against the demo server and
// its chat relay, logged in through the log-in screen; the session ends on the server (as an
// expiry, or with the devserver's "--end-session --to USER") while a base screen, a plain
// screen, a web page or a failure alert is on top. Every time, in one process with a log-in
// between, one alert says why and "确定" leads to the log-in screen, with no overlay of the
// ended session's calls left in sight. A launch with a stale session ends the same way.
#include "support/DemoSchoolServer.h"
#include "support/LoginDriver.h"
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"

#include "campus/news/SchoolNewsDetailViewController.h"
#include "campus/news/SchoolNewsMainViewController.h"
#include "devserver/ChatRelay.h"
#include "devserver/DemoAccounts.h"
#include "foundation/model/MenuModels.h"
#include "foundation/net/AFNHttpTool.h"
#include "foundation/net/CommonHttpTool.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "foundation/ui/ViewsWithObj.h"
#include "home/HomeViewController.h"
#include "leave/LeaderCheckStuAskLeaveViewController.h"
#include "leave/SchoolAskLeaveServiceTool.h"
#include "login/ui/LoginViewController.h"
#include "platform/im/IMKit.h"
#include "platform/notification/NotificationCenter.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIAnimationUtil.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIWindow.h"

#include <QNetworkReply>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <QTemporaryDir>
#include <memory>

namespace {
const QString kSchool = QStringLiteral("江城理工大学");
const QString kEnded = QStringLiteral("用户令牌过期，请重新登录");
} // namespace

class TstSessionEndRoad : public QObject {
    Q_OBJECT
    DevServer server;
    ChatRelay relay;
    std::unique_ptr<UIWindow> window;

    template <class T>
    T* onTop() const
    {
        return window ? qobject_cast<T*>(window->topViewController()) : nullptr;
    }
    HomeViewController* home() const
    {
        UIViewController* top = window->topViewController();
        UITabBarController* tabs = top ? top->tabBarController() : nullptr;
        auto* nav = tabs ? qobject_cast<UINavigationController*>(tabs->viewControllers().value(0)) : nullptr;
        return nav ? qobject_cast<HomeViewController*>(nav->viewControllers().value(0)) : nullptr;
    }
    // A tap on the home page's tile named `name`.
    bool tapTile(ScreenDriver& ui, const QString& name)
    {
        ViewWithObj* tile = nullptr;
        TestSupport::waitFor([&] {
            HomeViewController* h = home();
            for (ViewWithObj* t : h ? h->menuViewArray() : QList<ViewWithObj*>{}) {
                if (t->extra().canConvert<MenuItemBO>() && t->extra().value<MenuItemBO>().menuName == name) tile = t;
            }
            return tile && tile->isVisible();
        });
        return tile && ui.tap(tile);
    }
    // A tap on the first row of the table shown.
    bool tapFirstRow(ScreenDriver& ui)
    {
        QWidget* table = nullptr;
        if (!TestSupport::waitFor([&] {
                table = ui.findTable();
                auto* t = qobject_cast<UITableView*>(table);
                return t && t->numberOfRowsInSection(0) > 0;
            }))
            return false;
        return ui.tap(table, QPoint(table->width() / 2, 30));
    }
    // The devserver's own option, as a developer types it: ends every session of `user`.
    bool endSessionWithTheOption(const QString& user)
    {
        // The key of this in-process server, in a file of the test's own, as the program keeps it.
        QTemporaryDir keys;
        const QString keyFile = keys.filePath(QStringLiteral("operator-key"));
        if (!keys.isValid() || !server.writeOperatorKey(keyFile, nullptr)) return false;
        QProcess program;
        program.start(QStringLiteral(SA_DEVSERVER_PROGRAM),
                      {QStringLiteral("--port"), QString::number(server.port()), QStringLiteral("--end-session"),
                       QStringLiteral("--key-file"), keyFile, QStringLiteral("--to"), user});
        // The server answers on this thread: wait with the events running.
        if (!TestSupport::waitFor([&] { return program.state() == QProcess::NotRunning; }, 30000)) return false;
        if (program.exitCode() != 0) qWarning() << program.readAllStandardError();
        return program.exitCode() == 0;
    }
    // Progress overlays the user can still see (shown, and not covered at their centre).
    int overlaysInSight() const
    {
        int seen = 0;
        for (ProgressHUD* hud : window->findChildren<ProgressHUD*>()) {
            if (!hud->isVisible()) continue;
            QWidget* at = window->childAt(hud->mapTo(window.get(), hud->rect().center()));
            seen += at && (at == hud || hud->isAncestorOf(at)) ? 1 : 0;
        }
        return seen;
    }
    bool loginScreenShown() const
    {
        return TestSupport::waitFor([this] {
            auto* login = onTop<LoginViewController>();
            return login && login->isViewLoaded() && login->view()->isVisible();
        });
    }

private slots:
    void initTestCase()
    {
        UIAnimation::setEnabled(false);
        const QString error = DemoSchoolServer::launchApp(server, relay);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The first launch of an installation: the log-in screen.
        NSUserDefaultUtil::storeShouldHoldInLoginVCFlag(true);
        window = LoginDriver::appWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    void cleanupTestCase()
    {
        IMKit::getInstance().client().disconnect();
        window.reset();
        AppConfig::instance().resetToDefaults();
    }

    // The rows run one after the other in this one process: each logs in again where the last
    // one's "确定" left the user.
    void endedSessionLeadsBackToTheLogin_data()
    {
        QTest::addColumn<QString>("account");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("ended");
        QTest::newRow("home, a tile tapped after an expiry") << "2023010101" << "home" << "expiry";
        QTest::newRow("请假申请 of the approver, a plain screen") << "C0001" << "approvals" << "expiry";
        QTest::newRow("a news article, a web page") << "2023010101" << "article" << "option";
        QTest::newRow("a failure alert already up") << "C0001" << "failure" << "option";
        QTest::newRow("home, ended by the devserver's option") << "T0001" << "home" << "option";
    }
    void endedSessionLeadsBackToTheLogin()
    {
        QFETCH(QString, account);
        QFETCH(QString, screen);
        QFETCH(QString, ended);
        QString why;
        QVERIFY2(LoginDriver::logIn(window.get(), kSchool, account, DemoAccounts::password(), &why), qPrintable(why));
        ScreenDriver ui(window.get());
        QVERIFY(TestSupport::waitFor([this] { return home() && !home()->menuViewArray().isEmpty(); }));

        const QString leaveList = LeavePaths::kAll;
        const DevServer::Handler leaveWorld = server.handler(leaveList);
        if (screen == "approvals" || screen == "failure") {
            QVERIFY(tapTile(ui, QStringLiteral("请假")));
            QVERIFY(TestSupport::waitFor([this] { return onTop<LeaderCheckStuAskLeaveViewController>() != nullptr; }));
            QVERIFY(TestSupport::repliesHandled());
            if (screen == "failure") {
                server.setHandler(leaveList, [](const DevRequest&) { return DevReply::failure(500, QStringLiteral("服务繁忙")); });
                ui.pull(ui.findTable(), 90);
                QVERIFY(ui.waitForText(QStringLiteral("服务繁忙")));
            }
        } else if (screen == "article") {
            QVERIFY(tapTile(ui, QStringLiteral("校园新闻")));
            QVERIFY(TestSupport::waitFor([this] { return onTop<SchoolNewsMainViewController>() != nullptr; }));
            QVERIFY(tapFirstRow(ui));
            QVERIFY(TestSupport::waitFor([this] { return onTop<SchoolNewsDetailViewController>() != nullptr; }));
            QVERIFY(TestSupport::repliesHandled());
        }

        if (ended == "expiry") {
            // The server forgets the session, as its expiry does; the app learns it from the
            // next reply the user asks for.
            server.endSession(NSUserDefaultUtil::getOSKToken());
            if (screen == "home") {
                QVERIFY(tapTile(ui, QStringLiteral("请假")));
            } else {
                QVERIFY(ui.tapText(QStringLiteral("未处理")));
            }
        } else {
            QVERIFY(endSessionWithTheOption(account));
        }
        QVERIFY(ui.waitForText(kEnded));
        QVERIFY(TestSupport::repliesHandled());
        QVERIFY(TestSupport::settle());
        QCOMPARE(ui.visibleTexts().count(kEnded), 1);
        ui.screenshot(QStringLiteral("session_end_road_") + screen + QLatin1Char('_') + ended);
        server.setHandler(leaveList, leaveWorld);

        QVERIFY(ui.tapText(QStringLiteral("确定")));
        QVERIFY(loginScreenShown());
        QVERIFY(TestSupport::repliesHandled());
        QVERIFY(TestSupport::settle());
        QVERIFY(!ui.hasText(kEnded));
        QCOMPARE(overlaysInSight(), 0);
        QVERIFY(NSUserDefaultUtil::getShouldHoldInLoginVCFlag());
        ui.screenshot(QStringLiteral("session_end_road_login_after_") + screen);
    }

    // Ended five times in one process, with a log-in between, as the teacher who reads a news
    // article each time: once the next log-in is in, nothing of the ended session's screens is
    // left (the window holds the new session's screens only, the old ones are deleted), as many
    // screens live and as many observers of the app's notices stand after every round, and a
    // reply the server held back for an ended session's screen (its data, or its 401) reaches
    // nothing and ends nothing.
    void fiveEndsLeaveNothingBehind()
    {
        const QStringList notices = {QStringLiteral("go_back_to_login_vc"), QStringLiteral("custom_message"),
                                     QStringLiteral("add_user_info"), QStringLiteral("update_user_info"),
                                     QStringLiteral("delete_user_info"), QStringLiteral("add_group_info"),
                                     QStringLiteral("update_group_info"), QStringLiteral("update_group_user_info"),
                                     QStringLiteral("delete_group_info"), QStringLiteral("update_unread_count")};
        const auto observers = [&notices] {
            int n = 0;
            for (const QString& name : notices) n += NotificationCenter::defaultCenter().observerCount(name);
            return n;
        };
        // The home page's banner call of each session is held until the next session is in.
        const QString banners = CommonPaths::kBannerList;
        const DevServer::Handler bannerWorld = server.handler(banners);
        QVERIFY(bannerWorld);
        auto held = std::make_shared<std::shared_ptr<DevReplyGate>>();
        auto armed = std::make_shared<int>(0);   // 1: hold the data, 2: hold a 401
        server.setHandler(banners, [bannerWorld, held, armed](const DevRequest& r) {
            DevReply reply = bannerWorld(r);
            if (*armed == 0) return reply;
            if (*armed == 2) reply = DevReply::sessionEnded();
            reply.gate = *held;
            *armed = 0;
            return reply;
        });
        // Held through a whole round: longer than the usual time-out.
        AFNHttpTool::setRequestTimeoutMs(300000);
        // Only the held call is still on its way (every other reply has been handled).
        const auto onlyTheHeldCallRuns = [] {
            return TestSupport::waitFor([] {
                const auto replies = qApp->findChildren<QNetworkReply*>();
                return std::count_if(replies.begin(), replies.end(), [](QNetworkReply* r) { return r->isRunning(); }) == 1;
            }) && TestSupport::settle();
        };
        std::shared_ptr<DevReplyGate> lastGate;
        QList<QPointer<UIViewController>> ended;
        int screens = -1;
        int observing = -1;
        for (int round = 0; round < 5; ++round) {
            *held = std::make_shared<DevReplyGate>();
            *armed = round % 2 ? 2 : 1;
            QString why;
            QVERIFY2(LoginDriver::logIn(window.get(), kSchool, QStringLiteral("T0001"), DemoAccounts::password(), &why),
                     qPrintable(why));
            ScreenDriver ui(window.get());
            QVERIFY(TestSupport::waitFor([this] { return home() && !home()->menuViewArray().isEmpty(); }));
            QVERIFY(TestSupport::waitFor([&] { return *armed == 0; }));   // this session's call is held

            // Nothing of the ended session is left under the new one.
            QVERIFY(TestSupport::waitFor([&] {
                return std::all_of(ended.cbegin(), ended.cend(), [](const auto& vc) { return vc.isNull(); });
            }));
            if (round > 0) QCOMPARE(window->rootViewController(), home()->tabBarController()->navigationController());
            // The ended session's held reply comes now: it reaches nothing, and ends nothing.
            if (lastGate) {
                lastGate->open();
                QVERIFY(onlyTheHeldCallRuns());
                QVERIFY(!ui.hasText(kEnded));
                QVERIFY(LoginDriver::onTabs(window.get()));
            }
            lastGate = *held;
            // Counted from the second session on (the first may stand over the launch screen).
            QVERIFY2(TestSupport::waitFor([&] {
                return screens < 0 || (UIViewController::liveCount() == screens && observers() == observing);
            }), qPrintable(QStringLiteral("round %1: %2 screens (%3 before), %4 observers (%5 before)")
                               .arg(round).arg(UIViewController::liveCount()).arg(screens).arg(observers()).arg(observing)));
            if (round > 0) {
                screens = UIViewController::liveCount();
                observing = observers();
            }

            QVERIFY(tapTile(ui, QStringLiteral("校园新闻")));
            QVERIFY(TestSupport::waitFor([this] { return onTop<SchoolNewsMainViewController>() != nullptr; }));
            QVERIFY(tapFirstRow(ui));
            QVERIFY(TestSupport::waitFor([this] { return onTop<SchoolNewsDetailViewController>() != nullptr; }));
            QVERIFY(onlyTheHeldCallRuns());

            ended.clear();
            for (UIViewController* vc : window->findChildren<UIViewController*>()) ended << vc;
            server.endSessionsOf(DemoAccounts::kTeacher);
            QVERIFY(ui.waitForText(kEnded));
            QVERIFY(ui.tapText(QStringLiteral("确定")));
            QVERIFY(loginScreenShown());
        }
        lastGate->open();
        QVERIFY(TestSupport::repliesHandled());
        server.setHandler(banners, bannerWorld);
        AFNHttpTool::setRequestTimeoutMs(TestSupport::kPatienceMs);
    }

    // A launch whose stored session the server no longer knows: the launch screen's check of
    // the token ends it, with the same alert and the log-in after "确定".
    void launchWithAStaleSession()
    {
        const QString stale = server.openSession(DemoAccounts::kStudent);
        server.endSession(stale);
        NSUserDefaultUtil::storeOSKToken(stale);
        NSUserDefaultUtil::storeShouldHoldInLoginVCFlag(false);
        window = LoginDriver::appWindow();
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(kEnded));
        QVERIFY(TestSupport::repliesHandled());
        QCOMPARE(ui.visibleTexts().count(kEnded), 1);
        ui.screenshot(QStringLiteral("session_end_road_launch"));
        QVERIFY(ui.tapText(QStringLiteral("确定")));
        QVERIFY(loginScreenShown());
        QVERIFY(NSUserDefaultUtil::getShouldHoldInLoginVCFlag());
        // And the app goes on from there as usual.
        QString why;
        QVERIFY2(LoginDriver::logIn(window.get(), kSchool, QStringLiteral("2023010101"), DemoAccounts::password(), &why),
                 qPrintable(why));
    }
};

SA_TEST_MAIN(TstSessionEndRoad)
#include "tst_session_end_road.moc"
