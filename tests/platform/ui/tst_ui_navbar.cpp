// The navigation bar: the back button's name, a long title, the hairline, the items and going
// back, and a tint that recolours existing items.
#include "UiScreensFixture.h"

namespace {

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

} // namespace

class TstUiNavBar : public UiScreensFixture {
    Q_OBJECT

private slots:
    void init() { setUpCase(); }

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
};

SA_TEST_MAIN(TstUiNavBar)
#include "tst_ui_navbar.moc"
