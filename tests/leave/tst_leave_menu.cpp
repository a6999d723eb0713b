// The leave's two-row menu: it opens the form and the list.
#include "LeaveScreensFixture.h"

// Walks both menu rows in one run on the shared leave fixture: to the form, back, then to the
// list. Every push or pop is left to settle before the next tap or the look at the top controller.
class TstLeaveMenu : public LeaveScreensFixture {
    Q_OBJECT

private slots:
    void initTestCase() { setUpSuite(); }
    void init() { setUpCase(); }
    void cleanup() { tearDownCase(); }

    void menuOpensTheFormAndTheList()
    {
        auto* menu = new StudentAskLeavePageMainTableViewController;
        menu->setTermId(LeaveWorld::kTermId);
        ScreenDriver ui = show(menu);
        QVERIFY(ui.waitForText(QStringLiteral("递交请假条申请")));
        QVERIFY(ui.hasText(QStringLiteral("查询请假条记录")));
        QCOMPARE(menu->tableView()->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0)).height(), 44.0);
        ui.screenshot(QStringLiteral("leave_menu"));
        ui.tapText(QStringLiteral("递交请假条申请"));
        QVERIFY(settled());
        auto* form = top<StuPressentAsKPageViewController>();
        QVERIFY(form);
        // The test gives the term to the menu alone, so this checks that the form opened from it
        // carries the same one.
        QCOMPARE(form->termId(), LeaveWorld::kTermId);
        ui.tapText(QStringLiteral("返回"));
        QVERIFY(settled());
        ui.tapText(QStringLiteral("查询请假条记录"));
        QVERIFY(settled());
        auto* list = top<StudentAskLeaveThenTimeCheckTableViewController>();
        QVERIFY(list);
        // The waiting state belongs to a loaded request, so it is awaited; a failure prints the
        // texts on screen.
        QVERIFY2(ui.waitForText(QStringLiteral("待处理")), qPrintable(ui.visibleTexts().join(QLatin1Char('|'))));
    }
};

SA_TEST_MAIN(TstLeaveMenu)
#include "tst_leave_menu.moc"
