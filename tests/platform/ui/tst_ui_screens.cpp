// Screens and containers: life-cycle order, navigation, tabs, modal presentation.
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UIWindow.h"
#include <QPushButton>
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

    // A bar tint set after the bar's buttons exist recolours them (a screen styles its
    // navigation controller after the root screen has put its items there); an item with a
    // tint of its own keeps it.
    void barTintRecoloursExistingItems_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("left item") << "left" << "取消" << QColor(Qt::white);
        QTest::newRow("back button") << "back" << "返回" << QColor(Qt::white);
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
