// The navigation stack: push and pop order of the appearance calls, animated transitions, a
// double tap, popping only from the top, and popping to the root or to a given screen.
#include "UiScreensFixture.h"

class TstUiNavigation : public UiScreensFixture {
    Q_OBJECT

private slots:
    void init() { setUpCase(); }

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
};

SA_TEST_MAIN(TstUiNavigation)
#include "tst_ui_navigation.moc"
