// Screens and containers: life-cycle order, navigation, tabs, modal presentation.
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UIWindow.h"
#include <QPushButton>
#include <QtTest>

namespace {
QStringList g_log;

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
        // A second push during a running transition completes the first one first.
        g_log.clear();
        nav->pushViewController(new LogScreen("C"), true);
        nav->pushViewController(new LogScreen("D"), true);
        QVERIFY(g_log.indexOf("C.didAppear") < g_log.indexOf("C.willDisappear"));
        QTRY_VERIFY(g_log.contains("D.didAppear"));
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
        QVERIFY(nav->popToViewController(new LogScreen("X"), false).isEmpty());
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
        // A second presentation from the same context is refused.
        a->presentViewController(new LogScreen("E"), false);
        QCOMPARE(a->presentedViewController(), c);
        g_log.clear();
        c->dismissViewControllerAnimated(true);
        QCOMPARE(g_log.mid(0, 4), QStringList({"C.willDisappear", "A.willAppear", "C.didDisappear", "A.didAppear"}));
        QCOMPARE(a->presentedViewController(), nullptr);
        QTRY_VERIFY(g_log.contains("C.deleted"));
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
        QVERIFY(ui.tapText("返回"));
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
};

SA_TEST_MAIN(TstUiScreens)
#include "tst_ui_screens.moc"
