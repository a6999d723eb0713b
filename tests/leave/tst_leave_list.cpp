// The student's list of leave requests: the requests with their states, a failed load's text
// shown once, and an empty list said on every appearance.
#include "LeaveScreensFixture.h"

class TstLeaveList : public LeaveScreensFixture {
    Q_OBJECT

private slots:
    void initTestCase() { setUpSuite(); }
    void init() { setUpCase(); }
    void cleanup() { tearDownCase(); }

    void listShowsTheRequestsWithTheirStates()
    {
        auto* list = newList();
        ScreenDriver ui = show(list);
        QVERIFY(ui.waitForText(QStringLiteral("待处理")));
        QCOMPARE(list->title(), QStringLiteral("请假条"));
        QVERIFY(ui.hasText(QStringLiteral("通过")));
        QVERIFY(ui.hasText(QStringLiteral("申请")));
        // A morning's second lesson, 09:50-11:50: both ends in the morning.
        QVERIFY(ui.hasText(QStringLiteral("2026年12月07日上午")));
        QVERIFY(ui.hasText(QStringLiteral("2026年11月30日下午")));
        QCOMPARE(list->tableView()->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)).height(), 91.0);
        QCOMPARE(list->tableView()->separatorStyle(), UITableViewCellSeparatorStyle::None);
        // The list is keyed by the session's student record.
        QCOMPARE(server.lastRequest(LeavePaths::kList)->params.value("stdId").toInteger(), kStdId);
        ui.screenshot(QStringLiteral("leave_list"));
        // The older requests lie below: the user drags the list up to them.
        ui.scrollUp(list->tableView(), 3000);
        QVERIFY(ui.waitForText(QStringLiteral("拒绝")));
        // A request across noon: 12:30 begins it in the afternoon and ends it the next morning.
        QVERIFY(ui.hasText(QStringLiteral("2026年11月22日下午")));
        QVERIFY(ui.hasText(QStringLiteral("2026年11月23日上午")));
        ui.screenshot(QStringLiteral("leave_list_older"));

        // A failure keeps the rows and says why.
        const int rows = int(list->arrayDataList().size());
        server.setHandler(LeavePaths::kList, [](const DevRequest&) {
            return DevReply::failure(500, QStringLiteral("服务器维护中"));
        });
        ui.tapText(QStringLiteral("申请"));
        QVERIFY(settled());
        ui.tapText(QStringLiteral("返回"));
        QVERIFY(ui.waitForText(QStringLiteral("服务器维护中")));
        QVERIFY(ui.waitForTextGone(QStringLiteral("服务器维护中")));
        QCOMPARE(list->arrayDataList().size(), rows);
        QVERIFY(ui.hasText(QStringLiteral("待处理")));
    }

    // A failed first load shows the server's text once and the list stays, also when the
    // loading overlay has gone before the failure came.
    void failedLoadShowsItsTextOnce_data() { HeldFailure::addRows(); }
    void failedLoadShowsItsTextOnce()
    {
        QFETCH(bool, overlayTakenAway);
        HeldFailure failing(server, LeavePaths::kList, QStringLiteral("服务器维护中"));
        auto* list = newList();
        ScreenDriver ui = show(list);
        QVERIFY(failing.shownOnce(list->view(), overlayTakenAway));
        QCOMPARE(server.requestCount(LeavePaths::kList), 1);
        QCOMPARE(nav->topViewController(), list);
    }

    void emptyListSaysSoOnEveryAppearance()
    {
        as(kEmptyStudent, kEmptyStdId);
        ScreenDriver ui = show(newList());
        QVERIFY(ui.waitForText(QStringLiteral("您还没有请假记录")));
        ui.screenshot(QStringLiteral("leave_list_empty"));
        QVERIFY(closeAlert(ui, QStringLiteral("您还没有请假记录")));
        ui.tapText(QStringLiteral("申请"));
        QVERIFY(settled());
        QVERIFY(top<StuPressentAsKPageViewController>());
        ui.tapText(QStringLiteral("返回"));
        QVERIFY(settled());
        QVERIFY(closeAlert(ui, QStringLiteral("您还没有请假记录")));
        QCOMPARE(server.requestCount(LeavePaths::kList), 2);
    }
};

SA_TEST_MAIN(TstLeaveList)
#include "tst_leave_list.moc"
