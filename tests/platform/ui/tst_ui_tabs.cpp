// The tab bar: tabs and the hidden bottom bar, hidden tabs loaded when first shown, the bar
// hidden under a pushed list, and the selected tab's tint.
#include "UiScreensFixture.h"

class TstUiTabs : public UiScreensFixture {
    Q_OBJECT

private slots:
    void init() { setUpCase(); }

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

SA_TEST_MAIN(TstUiTabs)
#include "tst_ui_tabs.moc"
