// Screens and containers: life-cycle order, navigation, tabs, modal presentation.
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"
#include "support/UIQueueProbe.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UIWindow.h"
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QSignalSpy>

namespace {
QStringList g_log;

// Pixels of `shot` within 40 of `colour` in each channel.
int pixelsNear(const QImage& shot, const QColor& colour)
{
    int n = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) < 40 && qAbs(c.green() - colour.green()) < 40 &&
                qAbs(c.blue() - colour.blue()) < 40)
                ++n;
        }
    return n;
}

class LogScreen : public UIViewController {
public:
    explicit LogScreen(const QString& name) : m_name(name) { setTitle(name); }
    void viewDidLoad() override { g_log << m_name + ".load"; }
    void viewWillAppear(bool) override { g_log << m_name + ".willAppear"; }
    void viewDidAppear(bool) override { g_log << m_name + ".didAppear"; }
    void viewWillDisappear(bool) override { g_log << m_name + ".willDisappear"; }
    void viewDidDisappear(bool) override { g_log << m_name + ".didDisappear"; }
    ~LogScreen() override { g_log << m_name + ".deleted"; }
    QString m_name;
};
} // namespace

class TstUiScreens : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        g_log.clear();
        UIAnimation::setEnabled(false);
    }

    void pushPopOrder()
    {
        UIWindow window;
        auto* a = new LogScreen("A");
        auto* nav = new UINavigationController(a);
        window.setRootViewController(nav);
        QCOMPARE(g_log, QStringList({"A.load", "A.willAppear", "A.didAppear"}));
        g_log.clear();
        auto* b = new LogScreen("B");
        nav->pushViewController(b, true);
        QCOMPARE(g_log, QStringList({"B.load", "A.willDisappear", "B.willAppear", "A.didDisappear", "B.didAppear"}));
        QCOMPARE(nav->topViewController(), b);
        QCOMPARE(b->navigationController(), nav);
        g_log.clear();
        QCOMPARE(nav->popViewControllerAnimated(true), b);
        QCOMPARE(g_log, QStringList({"B.willDisappear", "A.willAppear", "B.didDisappear", "A.didAppear"}));
        QTRY_VERIFY(g_log.contains("B.deleted"));
        // The root cannot be popped.
        QCOMPARE(nav->popViewControllerAnimated(false), nullptr);
    }

    void animatedTransitionEndsLater()
    {
        UIAnimation::setEnabled(true);
        UIWindow window;
        window.show();
        auto* nav = new UINavigationController(new LogScreen("A"));
        window.setRootViewController(nav);
        g_log.clear();
        nav->pushViewController(new LogScreen("B"), true);
        QCOMPARE(g_log, QStringList({"B.load", "A.willDisappear", "B.willAppear"}));
        QTRY_COMPARE(g_log.size(), 5);
        QCOMPARE(g_log.mid(3), QStringList({"A.didDisappear", "B.didAppear"}));
        // A pop during a running push completes the push first.
        g_log.clear();
        nav->pushViewController(new LogScreen("C"), true);
        nav->popViewControllerAnimated(true);
        QVERIFY(g_log.indexOf("C.didAppear") < g_log.indexOf("C.willDisappear"));
        QTRY_VERIFY(g_log.contains("C.deleted"));
        QCOMPARE(nav->topViewController()->title(), QString("B"));
    }

    // One tap, one screen: a screen opens the next one only while it is on top. A second tap
    // while the first one's screen slides in, and the second reply of a doubled request (during
    // the slide or long after it, on a slow network), open nothing, and their screens go.
    void doubleTapPushesOneScreen_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("animated");
        QTest::newRow("two taps on the row") << "taps" << true;
        QTest::newRow("two replies during the slide") << "replies" << true;
        QTest::newRow("the second reply after the slide") << "late reply" << true;
        QTest::newRow("two replies, no animation") << "replies" << false;
    }
    void doubleTapPushesOneScreen()
    {
        QFETCH(QString, how);
        QFETCH(bool, animated);
        UIAnimation::setEnabled(animated);
        UIWindow window;
        window.show();
        auto* list = new LogScreen("列表");
        auto* nav = new UINavigationController(list);
        window.setRootViewController(nav);
        QList<QPointer<LogScreen>> made;
        auto open = [&] {
            auto* detail = new LogScreen("详情");
            made << detail;
            list->showViewController(detail, true);
        };
        auto* row = new UIButton("第一行", list->view());
        row->setGeometry(0, 0, 375, 60);
        row->addTarget(row, open);
        row->show();
        ScreenDriver ui(&window);
        if (how == "taps") {
            const QPoint at = row->mapTo(&window, row->rect().center());
            QVERIFY(ui.tapAt(at));
            QVERIFY(nav->isInTransition());
            QVERIFY(ui.tapAt(at));
        } else if (how == "late reply") {
            open();
            QTRY_VERIFY(!nav->isInTransition());
            open();
        } else {
            open();
            open();
        }
        QTRY_VERIFY(!nav->isInTransition());
        QCOMPARE(nav->viewControllers().size(), 2);
        QTRY_COMPARE(made.count(nullptr), made.size() - 1);
        QVERIFY(ui.hasText("详情"));
        // Once the screen is in, taps reach screens again.
        QVERIFY(ui.tapText("列表"));
        QTRY_COMPARE(nav->viewControllers().size(), 1);
    }

    // A screen that closes itself (an alert's 确定, a finished action, a failed load) pops only
    // while it is the top of its stack: once the user has moved on, the screens over it and the
    // screen itself stay; the root of a stack and a screen in no stack stay too.
    void popIfOnTopLeavesWhatTheUserMovedTo_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<bool>("pops");
        QTest::addColumn<QStringList>("stackAfter");
        QTest::newRow("on top") << "top" << true << QStringList{"列表"};
        QTest::newRow("covered by a pushed screen") << "covered" << false << QStringList{"列表", "详情", "编辑"};
        QTest::newRow("the root") << "root" << false << QStringList{"列表"};
        QTest::newRow("in no stack") << "alone" << false << QStringList{"列表"};
        QTest::newRow("popped already") << "popped" << false << QStringList{"列表"};
    }
    void popIfOnTopLeavesWhatTheUserMovedTo()
    {
        QFETCH(QString, where);
        QFETCH(bool, pops);
        QFETCH(QStringList, stackAfter);
        UIWindow window;
        window.show();
        auto* list = new LogScreen("列表");
        auto* nav = new UINavigationController(list);
        window.setRootViewController(nav);
        QPointer<LogScreen> detail = new LogScreen("详情");
        QVERIFY(list->showViewController(detail, false));
        UIViewController* closing = detail;
        LogScreen alone("独立");
        if (where == "covered") {
            QVERIFY(detail->showViewController(new LogScreen("编辑"), false));
        } else if (where == "root") {
            nav->popViewControllerAnimated(false);
            closing = list;
        } else if (where == "alone") {
            nav->popViewControllerAnimated(false);
            closing = &alone;
        } else if (where == "popped") {
            nav->popViewControllerAnimated(false);
            QVERIFY(detail);   // deleted later: a late reply can still reach it
        }
        QCOMPARE(closing->popIfOnTop(false), pops);
        QStringList titles;
        for (UIViewController* vc : nav->viewControllers())
            titles << vc->title();
        QCOMPARE(titles, stackAfter);
    }

    // The closing rule's kin: further back only while on top; a screen whose subject has gone
    // closes with what it opened; back to a screen closes only what it opened.
    void closingRuleGoesBackOnlyFromTheTop_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<bool>("covered");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<QStringList>("stackAfter");
        const QStringList all{"列表", "详情", "答题", "编辑"};
        QTest::newRow("to root, on top") << "toRoot" << false << true << QStringList{"列表"};
        QTest::newRow("to root, covered") << "toRoot" << true << false << all;
        QTest::newRow("to a screen below, on top") << "toBelow" << false << true << QStringList{"列表", "详情"};
        QTest::newRow("to a screen below, covered") << "toBelow" << true << false << all;
        QTest::newRow("to a screen above") << "toAbove" << false << false << QStringList{"列表", "详情", "答题"};
        QTest::newRow("to itself") << "toSelf" << false << false << QStringList{"列表", "详情", "答题"};
        QTest::newRow("with what it opened, on top") << "withAbove" << false << true << QStringList{"列表", "详情"};
        QTest::newRow("with what it opened, covered") << "withAbove" << true << true << QStringList{"列表", "详情"};
        QTest::newRow("what it opened, covered") << "above" << true << true << QStringList{"列表", "详情", "答题"};
        QTest::newRow("what it opened, on top") << "above" << false << false << QStringList{"列表", "详情", "答题"};
    }
    void closingRuleGoesBackOnlyFromTheTop()
    {
        QFETCH(QString, call);
        QFETCH(bool, covered);
        QFETCH(bool, closes);
        QFETCH(QStringList, stackAfter);
        UIWindow window;
        window.show();
        auto* list = new LogScreen("列表");
        auto* nav = new UINavigationController(list);
        window.setRootViewController(nav);
        auto* detail = new LogScreen("详情");
        QVERIFY(list->showViewController(detail, false));
        auto* closing = new LogScreen("答题");
        QVERIFY(detail->showViewController(closing, false));
        auto* above = new LogScreen("编辑");
        if (covered) QVERIFY(closing->showViewController(above, false));
        bool result = false;
        if (call == "toRoot") result = closing->popToRootIfOnTop(false);
        else if (call == "toBelow") result = closing->popToIfOnTop(detail, false);
        else if (call == "toAbove") result = closing->popToIfOnTop(above, false);
        else if (call == "toSelf") result = closing->popToIfOnTop(closing, false);
        else if (call == "withAbove") result = closing->popWithScreensAbove(false);
        else if (call == "above") result = closing->popScreensAbove(false);
        QCOMPARE(result, closes);
        QStringList titles;
        for (UIViewController* vc : nav->viewControllers())
            titles << vc->title();
        QCOMPARE(titles, stackAfter);
        if (!covered) delete above;
    }

    void popToRootSkipsMiddleScreens()
    {
        UIWindow window;
        auto* nav = new UINavigationController(new LogScreen("A"));
        window.setRootViewController(nav);
        nav->pushViewController(new LogScreen("B"), false);
        auto* c = new LogScreen("C");
        nav->pushViewController(c, false);
        g_log.clear();
        const auto popped = nav->popToRootViewControllerAnimated(false);
        QCOMPARE(popped.size(), 2);
        QCOMPARE(popped.last(), c);
        QCOMPARE(g_log, QStringList({"C.willDisappear", "A.willAppear", "C.didDisappear", "A.didAppear"}));
        QCOMPARE(nav->viewControllers().size(), 1);
    }

    void popToGivenScreen()
    {
        UIWindow window;
        auto* nav = new UINavigationController(new LogScreen("A"));
        window.setRootViewController(nav);
        auto* b = new LogScreen("B");
        nav->pushViewController(b, false);
        nav->pushViewController(new LogScreen("C"), false);
        nav->pushViewController(new LogScreen("D"), false);
        QCOMPARE(nav->popToViewController(b, false).size(), 2);
        QCOMPARE(nav->topViewController(), b);
        LogScreen stranger("X");   // not on the stack: nothing is popped
        QVERIFY(nav->popToViewController(&stranger, false).isEmpty());
    }

    void presentAndDismiss()
    {
        UIWindow window;
        auto* a = new LogScreen("A");
        window.setRootViewController(new UINavigationController(a));
        g_log.clear();
        auto* c = new LogScreen("C");
        bool completed = false;
        a->presentViewController(c, true, [&] { completed = true; });
        QVERIFY(completed);
        QCOMPARE(g_log, QStringList({"C.load", "A.willDisappear", "C.willAppear", "A.didDisappear", "C.didAppear"}));
        QCOMPARE(a->presentedViewController(), c);
        QCOMPARE(c->presentingViewController(), a->navigationController());
        QCOMPARE(window.topViewController(), c);
        // An alert asked from the context under the page waits for the page to go.
        QPointer<UIAlertController> e = UIAlertController::alertControllerWithTitle("提示", "E", UIAlertControllerStyle::Alert);
        a->navigationController()->presentViewController(e, false);
        QCOMPARE(a->presentedViewController(), c);
        g_log.clear();
        c->dismissViewControllerAnimated(true);
        QCOMPARE(g_log.mid(0, 4), QStringList({"C.willDisappear", "A.willAppear", "C.didDisappear", "A.didAppear"}));
        QCOMPARE(a->presentedViewController(), nullptr);
        QTRY_VERIFY(g_log.contains("C.deleted"));
        QTRY_VERIFY(e && a->presentedViewController() == e.data());
    }

    // Alerts: one from a screen that has left shows nothing (and says nothing); a second one
    // waits for the first and shows when it is closed, unless its screen has left meanwhile.
    void alertsWaitAndLeaveWithTheirScreen_data()
    {
        QTest::addColumn<QString>("leave");
        QTest::newRow("second waits") << "";
        QTest::newRow("asking screen popped") << "pop";
        QTest::newRow("asking screen covered, then on top again") << "push";
    }
    void alertsWaitAndLeaveWithTheirScreen()
    {
        QFETCH(QString, leave);
        QTest::failOnWarning(QRegularExpression("cannot present"));
        UIWindow window;
        window.show();
        auto* root = new LogScreen("根");
        auto* nav = new UINavigationController(root);
        window.setRootViewController(nav);
        auto* detail = new LogScreen("详情");
        nav->pushViewController(detail, false);
        ScreenDriver ui(&window);
        auto alert = [](const QString& message, UIAlertControllerStyle style) {
            auto* a = UIAlertController::alertControllerWithTitle("提示", message, style);
            a->addAction(UIAlertAction::actionWithTitle(
                style == UIAlertControllerStyle::ActionSheet ? "取消" : "确定",
                style == UIAlertControllerStyle::ActionSheet ? UIAlertActionStyle::Cancel : UIAlertActionStyle::Default));
            return a;
        };
        auto* sheet = alert("处理", UIAlertControllerStyle::ActionSheet);
        detail->presentViewController(sheet, false);
        QPointer<UIAlertController> failure = alert("加载失败", UIAlertControllerStyle::Alert);
        detail->presentViewController(failure, false);
        QCOMPARE(detail->presentedViewController(), sheet);
        QVERIFY(!ui.hasText("加载失败"));
        if (leave == "pop")
            nav->popViewControllerAnimated(false);
        else if (leave == "push")
            nav->pushViewController(new LogScreen("下一页"), false);
        QVERIFY(ui.tapText("取消"));
        if (leave == "push") {
            // Covered, the screen keeps its alert until it is on top again.
            QVERIFY(TestSupport::settle());
            QVERIFY(failure);
            QCOMPARE(UIQueueProbe::waitingAlert(detail), failure.data());
            QVERIFY(!ui.hasText("加载失败"));
            nav->popViewControllerAnimated(false);
        }
        if (leave != "pop") {
            QTRY_VERIFY(ui.hasText("加载失败"));
            QCOMPARE(nav->presentedViewController(), failure.data());
            QVERIFY(ui.tapText("确定"));
        } else {
            QTRY_VERIFY(failure.isNull());
        }
        QTRY_COMPARE(nav->presentedViewController(), nullptr);
        QVERIFY(!ui.hasText("加载失败"));

        // A screen that has left asks in vain.
        QPointer<UIViewController> gone = nav->topViewController();
        if (nav->viewControllers().size() > 1) {
            nav->popViewControllerAnimated(false);
            QVERIFY(gone);   // deleted later
            QPointer<UIAlertController> late = alert("过时的回复", UIAlertControllerStyle::Alert);
            gone->presentViewController(late, false);
            QCOMPARE(nav->presentedViewController(), nullptr);
            QTRY_VERIFY(late.isNull());
        }
        // A covered screen keeps one alert, the latest, and shows it when it is on top again;
        // anything else it asks to present is dropped.
        nav->pushViewController(new LogScreen("上层"), false);
        QPointer<UIAlertController> older = alert("第一次失败", UIAlertControllerStyle::Alert);
        QPointer<UIAlertController> latest = alert("第二次失败", UIAlertControllerStyle::Alert);
        QPointer<LogScreen> modal = new LogScreen("弹出");
        root->presentViewController(older, false);
        root->presentViewController(latest, false);
        root->presentViewController(modal, false);
        QCOMPARE(nav->presentedViewController(), nullptr);
        QTRY_VERIFY(older.isNull());
        QTRY_VERIFY(modal.isNull());
        QVERIFY(latest);
        QVERIFY(!ui.hasText("第二次失败"));
        nav->popToRootViewControllerAnimated(false);
        QTRY_VERIFY(ui.hasText("第二次失败"));
        QVERIFY(!ui.hasText("第一次失败"));
        QVERIFY(ui.tapText("确定"));
        QTRY_VERIFY(latest.isNull());
    }

    // An alert already up when the screen that asked for it leaves: each of its buttons then
    // only closes it, whether the screen is still being deleted or gone; while the screen stays
    // (covered or on top) the chosen handler runs. An alert shown for the whole app (ahead of
    // the line) has no screen to wait for and always runs. When the window's screens are
    // replaced, the alert goes with them at once and none of its handlers runs.
    void alertChoicesOfAScreenThatLeft_data()
    {
        QTest::addColumn<QString>("leave");    // "", "covered", "popped", "deleted", "root replaced", "app"
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("runs");
        for (const char* b : {"确定", "取消"}) {
            QTest::addRow("stays, %s", b) << "" << b << true;
            QTest::addRow("covered, %s", b) << "covered" << b << true;
            QTest::addRow("popped, %s", b) << "popped" << b << false;
            QTest::addRow("popped and deleted, %s", b) << "deleted" << b << false;
        }
        QTest::newRow("window root replaced") << "root replaced" << "确定" << false;
        QTest::newRow("shown for the app, screen popped") << "app" << "确定" << true;
    }
    void alertChoicesOfAScreenThatLeft()
    {
        QFETCH(QString, leave);
        QFETCH(QString, button);
        QFETCH(bool, runs);
        UIWindow window;
        window.show();
        auto* root = new LogScreen("根");
        QPointer<UINavigationController> nav = new UINavigationController(root);
        window.setRootViewController(nav);
        QPointer<LogScreen> detail = new LogScreen("详情");
        nav->pushViewController(detail, false);
        ScreenDriver ui(&window);
        QStringList ran;
        auto* alert = UIAlertController::alertControllerWithTitle("提示", "签到成功", UIAlertControllerStyle::Alert);
        for (const QString& title : {QStringLiteral("确定"), QStringLiteral("取消")})
            alert->addAction(UIAlertAction::actionWithTitle(title, UIAlertActionStyle::Default,
                                                            [&ran, title](UIAlertAction*) { ran << title; }));
        QPointer<UIAlertController> shown = alert;
        if (leave == "app")
            detail->presentForApp(alert, false);
        else
            detail->presentViewController(alert, false);
        QVERIFY(ui.waitForText("签到成功"));
        if (leave == "covered") {
            nav->pushViewController(new LogScreen("上层"), false);
        } else if (leave == "popped" || leave == "app") {
            nav->popViewControllerAnimated(false);
            QVERIFY(detail);   // deleted later
        } else if (leave == "deleted") {
            nav->popViewControllerAnimated(false);
            QTRY_VERIFY(detail.isNull());
        } else if (leave == "root replaced") {
            // The window's screens are replaced: the alert goes with them, at once.
            window.setRootViewController(new UINavigationController(new LogScreen("登录")));
            QVERIFY(!ui.hasText("签到成功"));
            QTRY_VERIFY(shown.isNull());
            QVERIFY(ran.isEmpty());
            return;
        }
        QVERIFY(ui.hasText("签到成功"));   // the alert stays until a button closes it
        QVERIFY(ui.tapText(button));
        QTRY_VERIFY(shown.isNull());
        QVERIFY(!ui.hasText("签到成功"));
        QCOMPARE(ran, runs ? QStringList{button} : QStringList{});
    }

    // The window knows the alert shown for the whole app, and only that one: not an alert a
    // screen asked for; the app's alert over a page stays known while the page under it closes
    // itself, and is known no more once its button has closed it or the window's screens have
    // been replaced.
    void alertShownForTheApp_data()
    {
        QTest::addColumn<QString>("end");
        QTest::newRow("its button") << "button";
        QTest::newRow("the window's screens replaced") << "root replaced";
    }
    void alertShownForTheApp()
    {
        QFETCH(QString, end);
        UIWindow window;
        window.show();
        auto* nav = new UINavigationController(new LogScreen("列表"));
        window.setRootViewController(nav);
        ScreenDriver ui(&window);
        auto alertSaying = [](const QString& text) {
            auto* alert = UIAlertController::alertControllerWithTitle("提示", text, UIAlertControllerStyle::Alert);
            alert->addAction(UIAlertAction::actionWithTitle("确定", UIAlertActionStyle::Default, {}));
            return alert;
        };
        QCOMPARE(window.alertShownForApp(), nullptr);
        nav->topViewController()->presentViewController(alertSaying("加载失败"), false);
        QVERIFY(ui.waitForText("加载失败"));
        QCOMPARE(window.alertShownForApp(), nullptr);   // a screen asked for it
        QVERIFY(ui.tapText("确定"));
        QVERIFY(ui.waitForTextGone("加载失败"));

        auto* page = new LogScreen("网页");
        QPointer<UINavigationController> pageNav = new UINavigationController(page);
        nav->topViewController()->presentViewController(pageNav, false);
        QPointer<UIAlertController> forApp = alertSaying("账号过期");
        page->presentForApp(forApp, false);
        QVERIFY(ui.waitForText("账号过期"));
        QCOMPARE(window.alertShownForApp(), forApp.data());
        page->dismissViewControllerAnimated(false);
        QVERIFY(TestSupport::waitFor([&] { return pageNav.isNull(); }, TestSupport::kPatienceMs, true));
        QCOMPARE(window.alertShownForApp(), forApp.data());
        QCOMPARE(window.topViewController(), forApp.data());

        if (end == "button")
            QVERIFY(ui.tapText("确定"));
        else
            window.setRootViewController(new UINavigationController(new LogScreen("登录")));
        QCOMPARE(window.alertShownForApp(), nullptr);
        QVERIFY(TestSupport::waitFor([&] { return forApp.isNull(); }, TestSupport::kPatienceMs, true));
    }

    // The alert a covered screen keeps goes with it when it leaves before it is on top again,
    // and waits through a tab that is not selected.
    void waitingAlertsFollowTheirScreen()
    {
        UIWindow window;
        window.show();
        auto* first = new LogScreen("一");
        auto* firstNav = new UINavigationController(first);
        auto* second = new LogScreen("二");
        auto* tabs = new UITabBarController;
        tabs->setViewControllers({firstNav, new UINavigationController(second)});
        window.setRootViewController(tabs);
        ScreenDriver ui(&window);
        auto alert = [](const QString& message) {
            auto* a = UIAlertController::alertControllerWithTitle("提示", message, UIAlertControllerStyle::Alert);
            a->addAction(UIAlertAction::actionWithTitle("确定", UIAlertActionStyle::Default));
            return a;
        };
        // A tab not selected: the alert waits for the tab.
        QPointer<UIAlertController> tabAlert = alert("第二页失败");
        second->presentViewController(tabAlert, false);
        QVERIFY(TestSupport::settle());
        QVERIFY(!ui.hasText("第二页失败"));
        tabs->setSelectedIndex(1);
        QTRY_VERIFY(ui.hasText("第二页失败"));
        QVERIFY(ui.tapText("确定"));
        QTRY_VERIFY(tabAlert.isNull());
        tabs->setSelectedIndex(0);

        // A covered screen that is popped with the one over it: its alert goes with it.
        auto* middle = new LogScreen("中");
        firstNav->pushViewController(middle, false);
        firstNav->pushViewController(new LogScreen("上"), false);
        QPointer<UIAlertController> lost = alert("中间失败");
        middle->presentViewController(lost, false);
        QVERIFY(TestSupport::settle());
        QCOMPARE(UIQueueProbe::waitingAlert(middle), lost.data());
        firstNav->popToRootViewControllerAnimated(false);
        QTRY_VERIFY(lost.isNull());
        QVERIFY(TestSupport::settle());
        QVERIFY(!ui.hasText("中间失败"));
        QCOMPARE(first->presentedViewController(), nullptr);
    }

    void presentOutsideWindowDoesNothing()
    {
        LogScreen lonely("L");
        lonely.view();
        QPointer<LogScreen> p = new LogScreen("P");
        lonely.presentViewController(p, false);
        QCOMPARE(lonely.presentedViewController(), nullptr);
        QTRY_VERIFY(p.isNull());
    }

    void tabsAndHiddenBottomBar()
    {
        UIWindow window;
        auto* tabs = new UITabBarController;
        auto* home = new LogScreen("H");
        auto* me = new LogScreen("M");
        home->tabBarItem()->setTitle("主页");
        me->tabBarItem()->setTitle("我");
        auto* nav = new UINavigationController(home);
        tabs->setViewControllers({nav, me});
        window.setRootViewController(tabs);
        QCOMPARE(g_log, QStringList({"H.load", "H.willAppear", "H.didAppear"}));
        g_log.clear();
        tabs->setSelectedIndex(1);
        QCOMPARE(g_log, QStringList({"M.load", "H.willDisappear", "M.willAppear", "H.didDisappear", "M.didAppear"}));
        g_log.clear();
        // Tapping the first tab brings it back; its view loads only once.
        ScreenDriver ui(&window);
        window.show();
        QVERIFY(ui.tapAt(tabs->tabBar()->mapTo(&window, tabs->tabBar()->tabRect(0).center())));
        QCOMPARE(tabs->selectedIndex(), 0);
        QVERIFY(!g_log.contains("H.load"));
        QVERIFY(g_log.contains("H.didAppear"));

        me->tabBarItem()->setBadgeValue("3");
        QCOMPARE(me->tabBarItem()->badgeValue(), QString("3"));

        QVERIFY(!tabs->isTabBarHidden());
        auto* detail = new LogScreen("D");
        detail->setHidesBottomBarWhenPushed(true);
        nav->pushViewController(detail, false);
        QVERIFY(tabs->isTabBarHidden());
        QCOMPARE(detail->view()->height(), window.height() - UIMetrics::kTopBarHeight);
        nav->popViewControllerAnimated(false);
        QVERIFY(!tabs->isTabBarHidden());
        QCOMPARE(home->view()->height(), window.height() - UIMetrics::kTopBarHeight - UIMetrics::kTabBarHeight);
    }

    // Only the shown tab's screen is loaded; the others load when first tapped, though their
    // navigation bars were styled (and a badge set) before: the bar of a stack exists without
    // its view. A tab shown for the first time gets the whole appearance order and shows its
    // styled bar over its screen.
    void hiddenTabsLoadWhenFirstShown()
    {
        const QColor green("#00bb9c");
        UIWindow window;
        auto* tabs = new UITabBarController;
        QList<UIViewController*> navs;
        QList<LogScreen*> roots;
        for (const QString name : {"H", "C", "F", "M"}) {
            auto* root = new LogScreen(name);
            auto* nav = new UINavigationController(root);
            nav->navigationBar()->setBarTintColor(green);
            nav->navigationBar()->setTranslucent(false);
            nav->navigationBar()->setTitleTextAttributes(QFont(), Qt::white);
            nav->tabBarItem()->setTitle(name);
            roots << root;
            navs << nav;
        }
        tabs->setViewControllers(navs);
        navs.at(1)->tabBarItem()->setBadgeValue("3");
        window.setRootViewController(tabs);
        window.show();
        QCOMPARE(g_log, QStringList({"H.load", "H.willAppear", "H.didAppear"}));
        for (int i = 1; i < 4; ++i) {
            QVERIFY2(!navs.at(i)->isViewLoaded(), qPrintable(roots.at(i)->m_name));
            QVERIFY2(!roots.at(i)->isViewLoaded(), qPrintable(roots.at(i)->m_name));
        }
        QCOMPARE(tabs->tabBar()->items().at(1)->badgeValue(), QString("3"));

        g_log.clear();
        ScreenDriver ui(&window);
        QVERIFY(ui.tapAt(tabs->tabBar()->mapTo(&window, tabs->tabBar()->tabRect(1).center())));
        QCOMPARE(g_log, QStringList({"C.load", "H.willDisappear", "C.willAppear", "H.didDisappear", "C.didAppear"}));
        auto* shown = qobject_cast<UINavigationController*>(navs.at(1));
        QCOMPARE(shown->navigationBar()->parentWidget(), shown->view());
        QVERIFY(shown->navigationBar()->isVisible());
        QCOMPARE(shown->navigationBar()->titleText(), QString("C"));
        QVERIFY(roots.at(1)->view()->isVisible());
        QCOMPARE(roots.at(1)->view()->height(),
                 window.height() - UIMetrics::kTopBarHeight - UIMetrics::kTabBarHeight);
        const QImage shot = window.grab().toImage();
        QCOMPARE(shot.pixelColor(10, UIMetrics::kTopBarHeight - 3).name(), green.name());
        QVERIFY(!navs.at(2)->isViewLoaded() && !navs.at(3)->isViewLoaded());
        ui.screenshot(QStringLiteral("tab_first_shown"));
    }

    // A screen opened with the tab bar hidden keeps it hidden when it is returned to, though
    // it cleared its own flag around a push of its own; a root screen that does the same gets
    // the bar back.
    void tabBarStaysHiddenUnderPushedList_data()
    {
        QTest::addColumn<bool>("listIsRoot");
        QTest::newRow("list opened from home") << false;
        QTest::newRow("list is the tab's root") << true;
    }
    void tabBarStaysHiddenUnderPushedList()
    {
        QFETCH(bool, listIsRoot);
        UIWindow window;
        window.show();
        auto* tabs = new UITabBarController;
        auto* home = new LogScreen("主页");
        auto* messages = new LogScreen("消息");
        home->tabBarItem()->setTitle("主页");
        messages->tabBarItem()->setTitle("消息");
        auto* nav = new UINavigationController(home);
        tabs->setViewControllers({nav, messages});
        window.setRootViewController(tabs);
        LogScreen* list = home;
        if (!listIsRoot) {
            list = new LogScreen("请假审批");
            list->setHidesBottomBarWhenPushed(true);   // as the opener sets it
            nav->pushViewController(list, false);
            QVERIFY(tabs->isTabBarHidden());
        }
        // What the list does when a request is tapped.
        auto* detail = new LogScreen("请假条详情");
        list->setHidesBottomBarWhenPushed(true);
        detail->setHidesBottomBarWhenPushed(true);
        nav->pushViewController(detail, false);
        list->setHidesBottomBarWhenPushed(false);
        QVERIFY(tabs->isTabBarHidden());
        nav->popViewControllerAnimated(false);
        QCOMPARE(nav->topViewController(), list);

        ScreenDriver ui(&window);
        ui.screenshot(listIsRoot ? "tab_bar_root_list" : "tab_bar_pushed_list");
        const QImage shot = window.grab().toImage();
        const int barTop = window.height() - UIMetrics::kTabBarHeight;
        if (listIsRoot) {
            QVERIFY(!tabs->isTabBarHidden());
            QVERIFY(tabs->tabBar()->isVisible());
            QCOMPARE(list->view()->mapTo(&window, QPoint(0, list->view()->height())).y(), barTop);
        } else {
            QVERIFY(tabs->isTabBarHidden());
            QVERIFY(!tabs->tabBar()->isVisible());
            // The list runs to the bottom edge, white where the bar would be.
            QCOMPARE(list->view()->mapTo(&window, QPoint(0, list->view()->height())).y(), window.height());
            for (int x = 10; x < window.width(); x += 40)
                QCOMPARE(shot.pixelColor(x, barTop + UIMetrics::kTabBarHeight / 2).name(), QString("#ffffff"));
        }
    }

    // Without a back item of the screen below, the back button reads that screen's title, or
    // "返回" when the title is missing or would run into the centred title of the bar.
    void backButtonNamesScreenBelow_data()
    {
        QTest::addColumn<QString>("belowTitle");
        QTest::addColumn<QString>("belowBackItem");
        QTest::addColumn<QString>("topTitle");
        QTest::addColumn<QString>("expected");
        QTest::newRow("title of the screen below") << "历史记录" << "" << "详情" << "历史记录";
        QTest::newRow("course name") << "高等数学" << "" << "签到详情" << "高等数学";
        QTest::newRow("too long beside the title") << "二〇二六年秋季学期计算机学院班级列表" << "" << "签到详情" << "返回";
        QTest::newRow("long top title leaves no room") << "班级列表" << "" << "二〇二六年秋季学期学生签到详情表" << "返回";
        QTest::newRow("no title below") << "" << "" << "详情" << "返回";
        QTest::newRow("own back item kept") << "历史记录" << "取消" << "详情" << "取消";
        QTest::newRow("own long back item kept") << "列表" << "二〇二六年秋季学期计算机学院" << "详情" << "二〇二六年秋季学期计算机学院";
    }
    void backButtonNamesScreenBelow()
    {
        QFETCH(QString, belowTitle);
        QFETCH(QString, belowBackItem);
        QFETCH(QString, topTitle);
        QFETCH(QString, expected);
        UIWindow window;
        window.show();
        auto* below = new LogScreen(belowTitle);
        if (!belowBackItem.isEmpty())
            below->navigationItem()->setBackBarButtonItem(new UIBarButtonItem(belowBackItem));
        auto* nav = new UINavigationController(below);
        window.setRootViewController(nav);
        nav->navigationBar()->setTitleTextAttributes(UIFont::boldSystemFontOfSize(19), Qt::white);
        nav->navigationBar()->setBarTintColor(QColor("#00bb9c"));
        nav->navigationBar()->setTintColor(Qt::white);
        nav->pushViewController(new LogScreen(topTitle), false);
        ScreenDriver ui(&window);
        ui.screenshot("back_title_" + QString::number(QTest::currentDataTag()[0]));
        auto* back = qobject_cast<QAbstractButton*>(nav->navigationBar()->backButton());
        QVERIFY(back);
        QCOMPARE(ui.findButton(expected), back);
        // A default back button never reaches the title's text (a title wider than the bar
        // is cut short beside the button instead).
        const QFontMetrics fm(nav->navigationBar()->titleFont());
        if (belowBackItem.isEmpty() && fm.horizontalAdvance(topTitle) < window.width() / 2) {
            const int titleLeft = (window.width() - fm.horizontalAdvance(topTitle)) / 2;
            const int backRight = back->mapTo(&window, QPoint(back->sizeHint().width(), 0)).x();
            QVERIFY2(backRight < titleLeft, qPrintable(QString("%1 %2").arg(backRight).arg(titleLeft)));
        }
        QVERIFY(ui.tap(back));
        QCOMPARE(nav->viewControllers().size(), 1);
    }

    // A title too wide for the room centred on the bar uses the whole room beside the back
    // button before it is cut short, and never runs under the button or off the bar.
    void longTitleUsesTheRoomBesideTheBackButton_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("whole");
        QTest::newRow("fits centred") << "签到记录" << true;
        QTest::newRow("fits beside the button") << "2025-2026学年第二学期" << true;
        QTest::newRow("wider than the room") << "2025-2026学年第二学期计算机科学与技术学院签到记录" << false;
    }
    void longTitleUsesTheRoomBesideTheBackButton()
    {
        QFETCH(QString, title);
        QFETCH(bool, whole);
        UIWindow window;
        window.show();
        auto* nav = new UINavigationController(new LogScreen(QStringLiteral("历史记录")));
        window.setRootViewController(nav);
        nav->navigationBar()->setTitleTextAttributes(UIFont::boldSystemFontOfSize(19), Qt::white);
        nav->pushViewController(new LogScreen(title), false);
        UINavigationBar* bar = nav->navigationBar();
        ScreenDriver(&window).screenshot(QStringLiteral("bar_long_title_") + QString::fromLatin1(QTest::currentDataTag()));
        QCOMPARE(bar->shownTitleText() == title, whole);
        const QRect shown = bar->shownTitleRect();
        const int backRight = bar->backButton()->geometry().right();
        QVERIFY2(shown.left() > backRight, qPrintable(QString("%1 %2").arg(shown.left()).arg(backRight)));
        QVERIFY(shown.right() < bar->width());
        QVERIFY(QFontMetrics(bar->titleFont()).horizontalAdvance(bar->shownTitleText()) <= shown.width());
    }

    // The bar's bottom line: a dark row under the green bar by default; gone from one bar when
    // that bar hides it; gone from every bar, those on screen and those made later, once the
    // shared appearance hides it.
    void barHairline_data()
    {
        QTest::addColumn<QString>("hide");
        QTest::newRow("shown by default") << "";
        QTest::newRow("hidden on one bar") << "bar";
        QTest::newRow("hidden app-wide") << "appearance";
    }
    void barHairline()
    {
        QFETCH(QString, hide);
        UINavigationBar::setAppearanceShadowHidden(false);
        const QColor green("#00bb9c");
        UIWindow window;
        window.show();
        auto* tabs = new UITabBarController;
        auto* first = new UINavigationController(new LogScreen("主页"));
        auto* second = new UINavigationController(new LogScreen("我"));
        for (auto* nav : {first, second}) {
            nav->navigationBar()->setBarTintColor(green);
            nav->navigationBar()->setTranslucent(false);
        }
        tabs->setViewControllers({first, second});
        window.setRootViewController(tabs);
        if (hide == "bar")
            first->navigationBar()->setShadowHidden(true);
        else if (hide == "appearance")
            UINavigationBar::setAppearanceShadowHidden(true);
        // A bar made afterwards (a screen presented with its own navigation controller).
        auto* presented = new UINavigationController(new LogScreen("弹出"));
        presented->navigationBar()->setBarTintColor(green);
        presented->navigationBar()->setTranslucent(false);

        auto lineUnder = [&](UINavigationController* nav) {
            const QImage shot = nav->view()->grab().toImage();
            const int y = UIMetrics::kTopBarHeight - 1;
            for (int x = 0; x < shot.width(); x += 25)
                if (shot.pixelColor(x, y) != shot.pixelColor(x, y - 2))
                    return shot.pixelColor(x, y).name();
            return QString();
        };
        const QString dark = "#008f77";
        QCOMPARE(lineUnder(first), hide.isEmpty() ? dark : QString());
        tabs->setSelectedIndex(1);
        QCOMPARE(lineUnder(second), hide == "appearance" ? QString() : dark);
        second->topViewController()->presentViewController(presented, false);
        ScreenDriver(&window).screenshot("bar_hairline_" + (hide.isEmpty() ? QString("shown") : hide));
        QCOMPARE(lineUnder(presented), hide == "appearance" ? QString() : dark);
        // The bar's own colour right above the line.
        QCOMPARE(presented->view()->grab().toImage().pixelColor(100, UIMetrics::kTopBarHeight - 3).name(), green.name());
        UINavigationBar::setAppearanceShadowHidden(false);
    }

    void navigationBarShowsItemsAndGoesBack()
    {
        UIWindow window;
        window.show();
        auto* nav = new UINavigationController(new LogScreen("列表"));
        window.setRootViewController(nav);
        nav->navigationBar()->setBarTintColor(QColor("#00bb9c"));
        nav->navigationBar()->setTitleTextAttributes(QFont(), Qt::white);
        ScreenDriver ui(&window);
        QVERIFY(ui.hasText("列表"));
        QVERIFY(!nav->navigationBar()->backButton());

        auto* detail = new LogScreen("详情");
        int saves = 0;
        detail->navigationItem()->setRightBarButtonItem(new UIBarButtonItem("保存", [&] { ++saves; }));
        nav->pushViewController(detail, false);
        QVERIFY(ui.hasText("详情"));
        QVERIFY(nav->navigationBar()->backButton());
        QVERIFY(ui.tapText("保存"));
        QCOMPARE(saves, 1);
        QVERIFY(ui.tapText("列表"));
        QCOMPARE(nav->viewControllers().size(), 1);
        QVERIFY(ui.hasText("列表"));

        // A custom left item replaces the back button.
        auto* third = new LogScreen("三");
        auto* custom = new QPushButton("关闭");
        bool closed = false;
        QObject::connect(custom, &QPushButton::clicked, [&] { closed = true; });
        third->navigationItem()->setLeftBarButtonItem(new UIBarButtonItem(custom));
        nav->pushViewController(third, false);
        QVERIFY(!nav->navigationBar()->backButton());
        QVERIFY(ui.tapText("关闭"));
        QVERIFY(closed);

        nav->setNavigationBarHidden(true);
        QVERIFY(!nav->navigationBar()->isVisible());
        QCOMPARE(third->view()->height(), window.height());
    }

    // A bar tint set after the bar's buttons exist recolours them (a screen styles its
    // navigation controller after the root screen has put its items there); an item with a
    // tint of its own keeps it.
    void barTintRecoloursExistingItems_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("left item") << "left" << "取消" << QColor(Qt::white);
        QTest::newRow("back button") << "back" << "根" << QColor(Qt::white);
        QTest::newRow("item with its own tint") << "own" << "完成" << QColor(255, 59, 48);
    }
    void barTintRecoloursExistingItems()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(QColor, expected);
        const QColor defaultBlue(0, 122, 255);
        UIWindow window;
        window.show();
        auto* root = new LogScreen("根");
        auto* nav = new UINavigationController(root);
        window.setRootViewController(nav);
        if (kind == "left") {
            root->navigationItem()->setLeftBarButtonItem(new UIBarButtonItem(text));
        } else if (kind == "own") {
            auto* item = new UIBarButtonItem(text);
            item->setTintColor(expected);
            root->navigationItem()->setRightBarButtonItem(item);
        } else {
            nav->pushViewController(new LogScreen("详情"), false);
        }
        ScreenDriver ui(&window);
        QAbstractButton* button = ui.findButton(text);
        QVERIFY(button);
        nav->navigationBar()->setBarTintColor(QColor("#00bb9c"));
        nav->navigationBar()->setTintColor(Qt::white);
        QCOMPARE(ui.findButton(text), button);   // recoloured, not remade
        ui.screenshot("bar_tint_" + kind);
        const QImage shot = window.grab(QRect(button->mapTo(&window, QPoint()), button->size())).toImage();
        QVERIFY2(pixelsNear(shot, expected) > 10, qPrintable(QString::number(pixelsNear(shot, expected))));
        QCOMPARE(pixelsNear(shot, defaultBlue), 0);
        if (kind == "own")
            QCOMPARE(pixelsNear(shot, Qt::white), 0);
    }

    // The selected tab's picture takes the tab bar's tint, as its title does; the others are
    // drawn in the unselected grey, whatever colours the pictures carry.
    void selectedTabIconTakesTint_data()
    {
        QTest::addColumn<int>("selected");
        QTest::newRow("first") << 0;
        QTest::newRow("second") << 1;
    }
    void selectedTabIconTakesTint()
    {
        QFETCH(int, selected);
        const QColor tint("#00bb9c");
        UIWindow window;
        auto* tabs = new UITabBarController;
        auto* home = new LogScreen("H");
        auto* me = new LogScreen("M");
        home->tabBarItem()->setTitle("主页");
        home->tabBarItem()->setImage(UIImage::imageWithColor(QColor(0x8a, 0x8a, 0x8a), QSize(25, 25)));
        me->tabBarItem()->setTitle("我");
        me->tabBarItem()->setImage(UIImage::imageWithColor(QColor(200, 30, 30), QSize(25, 25)));
        tabs->setViewControllers({home, me});
        window.setRootViewController(tabs);
        tabs->tabBar()->setTintColor(tint);
        tabs->setSelectedIndex(selected);
        window.show();
        ScreenDriver(&window).screenshot(QStringLiteral("tab_icon_%1").arg(selected));
        UITabBar* bar = tabs->tabBar();
        const QImage shot = bar->grab().toImage();
        for (int i = 0; i < 2; ++i) {
            const QPoint iconCentre(bar->tabRect(i).center().x(), 18);
            const QColor want = i == selected ? tint : bar->unselectedItemTintColor();
            QCOMPARE(shot.pixelColor(iconCentre).name(), want.name());
        }
    }
};

SA_TEST_MAIN(TstUiScreens)
#include "tst_ui_screens.moc"
