// Presenting screens and alerts: present and dismiss, alerts that wait and leave with their
// screen, an alert for the app, and presenting outside a window.
#include "UiScreensFixture.h"

class TstUiPresenting : public UiScreensFixture {
    Q_OBJECT

private slots:
    void init() { setUpCase(); }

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
};

SA_TEST_MAIN(TstUiPresenting)
#include "tst_ui_presenting.moc"
