// The approvers' leave detail driven as a user would against the development server's leave
// world: its two loads, pictures and decision. Scripted replies stand in for failures and slow
// replies. Screenshots when SCREENSHOT_DIR is set.
#include "LeaveApproverFixture.h"

// The server and its world serve all the cases, and one of them decides a request, so the cases
// look up an open request through waitingFor when they need one and do not rely on a fixed id.
class TstLeaveApproverDetail : public LeaveApproverFixture {
    Q_OBJECT
private slots:
    void initTestCase() { setUpSuite(); }
    void init() { setUpCase(); }
    // Also called by hand between the two rounds of theTwoLoadsEndTheSameInEitherOrder.
    void cleanup() { tearDownCase(); }

    // ---- the detail

    void detailShowsStudentRequestAndTimeline_data()
    {
        QTest::addColumn<bool>("withNote");
        QTest::newRow("from a waiting row: 处理 offered") << true;
        QTest::newRow("without a note: read-only") << false;
    }

    void detailShowsStudentRequestAndTimeline()
    {
        QFETCH(bool, withNote);
        const auto waiting = waitingFor(kCounselor);
        QVERIFY(waiting);
        ScreenDriver ui;
        auto* detail = openDetail(ui, waiting->first.leaveId, waiting->first.stdId,
                                  withNote ? std::optional<qint64>(waiting->second) : std::nullopt);
        // This line comes from the student record and modelTrans from the leave request. Both
        // waits are needed, as the two replies arrive independently.
        QVERIFY(ui.waitForText(QStringLiteral("计算机科学与技术学院 软件2301")));
        QVERIFY(TestSupport::waitFor([&] { return detail->modelTrans().has_value(); }));
        QCOMPARE(detail->title(), QStringLiteral("请假详情"));
        // Checked in both directions: the button must be there with a note and absent without one.
        QCOMPARE(ui.hasText(QStringLiteral("处理")), withNote);
        QVERIFY(ui.hasText(QStringLiteral("学生详情")));
        QVERIFY(ui.hasText(QStringLiteral("请假详情")));
        QVERIFY(ui.hasText(QStringLiteral("江城理工大学")));
        // A missing name turns into a search for "?", so the check fails instead of passing on an
        // empty text.
        QVERIFY(ui.hasText(detail->modelTrans()->stdName.value_or("?")));
        QVERIFY(!detail->sexName().isEmpty());
        QVERIFY(ui.hasText(detail->sexName()));
        QVERIFY(ui.hasText(detail->modelTrans()->leaveCd.value_or("?")));
        QVERIFY(ui.hasText(QStringLiteral("审批状态")));
        // The request's span in the detail's own form, e.g. "2026年03月02日上午-2026年03月03日下午".
        const QString span = LeaderCheckAskRequestCell::spanText(*detail->modelTrans());
        const QString day = QStringLiteral("(\\d{4})年(\\d{2})月(\\d{2})日(上午|下午)");
        // The day pattern stands in both places of %1, so a full match has eight groups: 1 to 4
        // for the first end and 5 to 8 for the second. The anchors refuse any text around the
        // span.
        const QRegularExpressionMatch parts = QRegularExpression(QStringLiteral("^%1-%1$").arg(day)).match(span);
        QVERIFY2(parts.hasMatch(), qPrintable(span));
        // Ties the shown date to the data: captures 2026, 03 and 02 give "2026-03-02", which the
        // stored begin time has to start with.
        QVERIFY(detail->modelTrans()->beginTime.value_or(QString())
                    .startsWith(QStringLiteral("%1-%2-%3").arg(parts.captured(1), parts.captured(2), parts.captured(3))));
        QVERIFY(ui.hasText(span));
        UITableView* table = detail->myTableView();
        QCOMPARE(table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)).height(), 91.0);
        if (withNote) ui.screenshot(QStringLiteral("leave_approver_detail"));
    }

    void rowHeightsFollowTheReason()
    {
        // Three cases of the reason: never set, set but empty, and 200 characters long, which has
        // to wrap at a width of 375.
        StudentAskLeaveApplicationDetail none;
        StudentAskLeaveApplicationDetail empty;
        empty.leaveContent = QString();
        StudentAskLeaveApplicationDetail longOne;
        longOne.leaveContent = QString(200, QChar(0x5047));
        const double one = LeaderCheckAskDetailTableViewCell::heighForRow(none, 375);
        // A missing reason counts as one blank: one line, the same as an empty one.
        QVERIFY(one >= 91 - 5 && one <= 91 + 5);
        QCOMPARE(LeaderCheckAskDetailTableViewCell::heighForRow(empty, 375), one);
        QVERIFY(LeaderCheckAskDetailTableViewCell::heighForRow(longOne, 375) > one + 50);
        // The picture cell is exactly 139 higher than the plain one for the same reason, whatever
        // height the single line of text takes on this machine's font.
        QCOMPARE(LeaderCheckAskDetailAndCollectionViewTableViewCell::heighForRow(none, 375) - one, 230.0 - 91.0);
        // Three items share the width: 375 / 3 - 10 gives 115, with a fixed height of 114.
        QCOMPARE(LeaderCheckAskDetailAndCollectionViewTableViewCell::itemSize(375), QSizeF(375 / 3.0 - 10, 114));
    }

    void decisionSheetAgreesAndCloses()
    {
        const auto waiting = waitingFor(kCounselor);
        QVERIFY(waiting);
        const qint64 leaveId = waiting->first.leaveId;
        ScreenDriver ui;
        auto* detail = openDetail(ui, leaveId, waiting->first.stdId, waiting->second);
        QVERIFY(TestSupport::waitFor([&] { return detail->modelTrans().has_value(); }));
        QVERIFY(ui.tapText(QStringLiteral("处理")));
        UIAlertController* sheet = nullptr;
        // The lambda stores the sheet while polling, so the pointer is set as soon as the wait
        // succeeds.
        QVERIFY(TestSupport::waitFor([&] { return (sheet = presented()) != nullptr; }));
        QCOMPARE(sheet->title(), QStringLiteral("修改状态"));
        QCOMPARE(sheet->preferredStyle(), UIAlertControllerStyle::ActionSheet);
        QStringList titles;
        for (UIAlertAction* a : sheet->actions()) {
            titles << a->title();
            // 取消 is an ordinary action here as well, not one of the cancel style.
            QCOMPARE(a->style(), UIAlertActionStyle::Default);
        }
        QCOMPARE(titles, (QStringList{"同意", "拒绝", "取消"}));
        // "取消" only closes the sheet.
        QVERIFY(ui.tapText(QStringLiteral("取消")));
        QVERIFY(TestSupport::waitFor([&] { return !presented(); }));
        // The log was emptied before the case, so 0 means that neither opening nor cancelling the
        // sheet sent a decision.
        QCOMPARE(server.requestCount(LeavePaths::kDeal), 0);

        QVERIFY(ui.tapText(QStringLiteral("处理")));
        // The second tap presents a new sheet; the pointer taken above belongs to the closed one
        // and is not used again.
        QVERIFY(ui.waitForText(QStringLiteral("同意")));
        QVERIFY(ui.tapText(QStringLiteral("同意")));
        QVERIFY(ui.waitForText(QStringLiteral("假条已经处理成功")));
        const QJsonObject sent = server.lastRequest(LeavePaths::kDeal)->params;
        // Whole objects are compared, so a missing or an additional parameter fails too. 同意 is
        // sent as dealStatus 2.
        QCOMPARE(sent, (QJsonObject{{"leaveId", leaveId}, {"leaveNoteId", waiting->second}, {"userId", kCounselor},
                                    {"dealStatus", 2}}));
        QVERIFY(ui.tapText(QStringLiteral("确定")));
        // The transition has to finish before the stack is read, otherwise the closing detail
        // could still be counted.
        QVERIFY(settled());
        QVERIFY(TestSupport::waitFor([&] { return !top<LeaderCheckStuAskLeaveDetailViewController>(); }));
        QCOMPARE(nav->viewControllers().size(), 1);

        // A second decision on the same note: "拒绝" sends 3 with the same ids; the server
        // refuses and "返回" closes the screen.
        ScreenDriver again;
        // Opens a new window and navigation stack with the ids copied before the first decision.
        // Because a note is passed, 处理 is offered even though the request has been decided.
        detail = openDetail(again, leaveId, waiting->first.stdId, waiting->second);
        QVERIFY(TestSupport::waitFor([&] { return detail->modelTrans().has_value(); }));
        QVERIFY(again.tapText(QStringLiteral("处理")));
        QVERIFY(again.waitForText(QStringLiteral("拒绝")));
        QVERIFY(again.tapText(QStringLiteral("拒绝")));
        QVERIFY(again.waitForText(QStringLiteral("该请假申请已经处理过了")));
        // The refused decision still reached the server, with the same ids and status 3.
        QCOMPARE(server.lastRequest(LeavePaths::kDeal)->params,
                 (QJsonObject{{"leaveId", leaveId}, {"leaveNoteId", waiting->second}, {"userId", kCounselor},
                              {"dealStatus", 3}}));
        QVERIFY(again.tapText(QStringLiteral("返回")));
        QVERIFY(settled());
        QVERIFY(TestSupport::waitFor([&] { return nav->viewControllers().size() == 1; }));
    }

    void failedLoads()
    {
        // The record fails: the toast, and the screen stays with sex and class empty.
        server.setHandler(kRecordPath, [](const DevRequest&) {
            // Scripted before the screen opens, so the detail's very first load already meets the
            // failure.
            return DevReply::failure(500, QStringLiteral("学生信息读取失败"));
        });
        const auto waiting = waitingFor(kCounselor);
        QVERIFY(waiting);
        ScreenDriver ui;
        auto* detail = openDetail(ui, waiting->first.leaveId, waiting->first.stdId, waiting->second);
        QVERIFY(ui.waitForText(QStringLiteral("学生信息读取失败")));
        // The request still arrives although the record failed: neither load depends on the other.
        QVERIFY(TestSupport::waitFor([&] { return detail->modelTrans().has_value(); }));
        // The toast has to go away by itself, as nothing is tapped here.
        QVERIFY(ui.waitForTextGone(QStringLiteral("学生信息读取失败")));
        QCOMPARE(top<LeaderCheckStuAskLeaveDetailViewController>(), detail);
        QVERIFY(detail->sexName().isEmpty());
        QVERIFY(detail->className().isEmpty());

        // The request fails: its message with "返回", which closes the screen.
        server.setHandler(LeavePaths::kDetail, [](const DevRequest&) {
            return DevReply::failure(500, QStringLiteral("没有找到该请假单"));
        });
        ScreenDriver other;
        // The leave id does not matter, since the scripted handler fails for any request. The
        // record handler from above is still in place as well.
        openDetail(other, 1, kStdId, std::nullopt);
        QVERIFY(other.waitForText(QStringLiteral("没有找到该请假单")));
        QVERIFY(other.tapText(QStringLiteral("返回")));
        QVERIFY(settled());
        // Only the plain screen is left, so 返回 closed the detail, unlike the record's failure,
        // which left it open.
        QVERIFY(TestSupport::waitFor([&] { return nav->viewControllers().size() == 1; }));
    }

    void twoPicturesLeaveTheThirdButtonInert()
    {
        const QString a = QStringLiteral("static/leave/medical_record.jpg");
        const QString b = QStringLiteral("static/leave/prescription.jpg");
        server.setHandler(LeavePaths::kDetail, [&](const DevRequest&) {
            // Starts from the ordinary row and adds what this case needs: two picture paths in one
            // comma-separated string, and a reason. The flow note list stays empty.
            QJsonObject request = row(QStringLiteral("王雨桐"), 77);
            request.insert("leaveImages", a + "," + b);
            request.insert("leaveContent", "牙疼");
            return DevReply::success(QJsonObject{{"stdLeaveApplicationDetail",
                                                  QJsonObject{{"leaveApplication", request}, {"leaveFlowNoteList", QJsonArray()}}}});
        });
        ScreenDriver ui;
        auto* detail = openDetail(ui, 77, 511, std::nullopt);
        QVERIFY(TestSupport::waitFor([&] { return detail->hasPictures(); }));
        // The student's record comes in its own reply and reloads the table: the cell is taken
        // after both.
        QVERIFY(TestSupport::repliesHandled());
        // Section 1 holds the request. The cast gives null if the table chose the cell without
        // pictures, so this also checks which kind of cell was used.
        auto* cell = qobject_cast<LeaderCheckAskDetailAndCollectionViewTableViewCell*>(
            detail->myTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 1)));
        QVERIFY(cell);
        QCOMPARE(cell->askLeaCollectionView()->numberOfItemsInSection(0), 2);
        // Buttons are numbered from 1, and the first one carries tag 101.
        QCOMPARE(cell->btnClickImgp(1)->property("tag").toInt(), 101);
        ui.screenshot(QStringLiteral("leave_approver_detail_pictures"));

        // Button 2 must open the second path of the string, which catches a count that starts at
        // 0.
        QVERIFY(ui.tap(cell->btnClickImgp(2)));
        QVERIFY(settled());
        auto* viewer = top<LeaderCheckImagvDetailViewController>();
        QVERIFY(viewer);
        QCOMPARE(viewer->imgScale(), b);
        QVERIFY(viewer->hidesBottomBarWhenPushed());
        // Removes the viewer without animation, so the same detail and its cell are used for the
        // next tap.
        nav->popViewControllerAnimated(false);
        QVERIFY(settled());

        // The tap itself has to succeed: the third button is there and can be hit, but has no
        // picture behind it.
        QVERIFY(ui.tap(cell->btnClickImgp(3)));
        // Leaves time for a screen to be pushed; checked at once, a late push would go unnoticed.
        QVERIFY(TestSupport::settle());
        QCOMPARE(top<LeaderCheckStuAskLeaveDetailViewController>(), detail);
    }

    void theTwoLoadsEndTheSameInEitherOrder()
    {
        const auto waiting = waitingFor(kCounselor);
        QVERIFY(waiting);
        QStringList shown[2];
        for (int order = 0; order < 2; ++order) {
            // Puts the plain routes back, so that the second round wraps them and not the wrappers
            // of the first.
            world->installRoutes();
            ProfileRoutes::install(server);
            // Hold back one of the two replies so the other arrives first.
            DevServer::Handler detailRoute = server.handler(LeavePaths::kDetail);
            // Both handlers are copied before they are replaced below, and the new ones call these
            // copies for the real reply.
            DevServer::Handler recordRoute = server.handler(kRecordPath);
            QVERIFY(detailRoute && recordRoute);
            server.setHandler(LeavePaths::kDetail, [=](const DevRequest& r) {
                // In round 0 the request is held back 400 ms and the record comes first; in round
                // 1 it is the other way round.
                return delayed(detailRoute(r), order == 0 ? 400 : 0);
            });
            server.setHandler(kRecordPath, [=](const DevRequest& r) {
                return delayed(recordRoute(r), order == 1 ? 400 : 0);
            });
            ScreenDriver ui;
            auto* detail = openDetail(ui, waiting->first.leaveId, waiting->first.stdId, waiting->second);
            // Waits for a value from each load, so neither round is read while half filled.
            QVERIFY(TestSupport::waitFor([&] { return detail->modelTrans() && !detail->sexName().isEmpty(); }));
            QVERIFY(TestSupport::settle());
            shown[order] = labelTexts(detail->myTableView());
            // Closes this round's window before the next one opens. The texts were copied above,
            // as the detail is gone after this. QTest calls cleanup once more at the end, which
            // then finds nothing left to close.
            cleanup();
        }
        QCOMPARE(shown[0], shown[1]);
        // Two equally empty screens would pass the comparison above, so the class line from the
        // record has to be among the texts.
        QVERIFY(shown[0].contains(QStringLiteral("计算机科学与技术学院 软件2301")));
    }
};

SA_TEST_MAIN(TstLeaveApproverDetail)
#include "tst_leave_approver_detail.moc"
