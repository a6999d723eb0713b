// The leave world's rules on who may read and decide, and one road from a student's request
// through both approvers to "通过", with the leave notices the relay hands to each user.
#include "LeaveApproverFixture.h"

// Drives the leave service and the real screens as one signed-in user after another, and checks
// each step from two sides: what the service or the screen says, and what the world and the
// recorded notices hold. A test switches user with as(), files or decides, then takes the new
// request from the end of world->requests() and the relay's messages from noticesTo(). Replies
// come asynchronously, so each call is followed by a wait before its result is read. Within a
// test, cleanup() closes one user's screens before the next user's are opened, while the recorded
// notices stay and add up.
class TstLeaveApproverRoad : public LeaveApproverFixture {
    Q_OBJECT
private slots:
    void initTestCase() { setUpSuite(); }
    void init() { setUpCase(); }
    // Qt Test runs this after each test function, and the tests below also call it by hand between
    // two users. So tearDownCase() can run more than once per test and has to cope with that.
    void cleanup() { tearDownCase(); }

    // ---- the world's rules

    void onlyTheWaitingStepsApproverDecides()
    {
        auto& tool = SchoolAskLeaveServiceTool::shareSeverManager();
        const QJsonObject query{{"termId", LeaveWorld::kTermId}, {"userId", kStudent}};
        QString message;
        bool done = false;
        // Shared by all the calls below. Both outcomes set done, so the wait ends either way and
        // only the message tells a refusal from a success. It captures locals by reference, which
        // works because each call is waited for before the next.
        auto fail = [&](qint64, const QString& m) { message = m; done = true; };

        // A student may neither read the pages nor decide.
        as(kStudent);
        tool.getLeaderAllStuAskLeavePageWithQueryPara(query, 1, 15, [&](const LeaderAskLeaveCheckList&) { done = true; },
                                                      fail);
        QVERIFY(TestSupport::waitFor([&] { return done; }));
        QCOMPARE(message, QStringLiteral("只有审批人可以查看请假申请"));
        // Gives the waiting request together with the id of the note to answer; both are passed on
        // when deciding.
        const auto waiting = waitingFor(kCounselor);
        QVERIFY(waiting);
        done = false;
        tool.getResultLeaderAskLeavePageFromLeaveId(waiting->first.leaveId, waiting->second, kCounselor, 2,
                                                    [&] { done = true; }, fail);
        QVERIFY(TestSupport::waitFor([&] { return done; }));
        QCOMPARE(message, QStringLiteral("只有审批人可以处理请假申请"));

        // Staff outside the step are refused, whatever user they name.
        for (qint64 other : {kTeacher, kLeader}) {
            // The call still names kCounselor, the right approver, while another user is signed
            // in. A refusal here shows that the session counts and not the user id in the call.
            as(other);
            done = false;
            // Both rounds expect the same text, so a message left from the first would let the
            // second pass even if its call had succeeded.
            message.clear();
            tool.getResultLeaderAskLeavePageFromLeaveId(waiting->first.leaveId, waiting->second, kCounselor, 2,
                                                        [&] { done = true; }, fail);
            QVERIFY(TestSupport::waitFor([&] { return done; }));
            QCOMPARE(message, QStringLiteral("您不是该请假申请的审批人"));
        }
        // Asks the world again: the same request must still wait for the counselor, so none of the
        // refused calls moved it on.
        QCOMPARE(waitingFor(kCounselor)->first.leaveId, waiting->first.leaveId);

        // The academy leader's pages hold only requests of its own steps.
        as(kLeader);
        // Stays empty if the call fails, which keeps a failure apart from a reply without rows.
        std::optional<LeaderAskLeaveCheckList> leaderWaiting;
        done = false;
        // The query still carries kStudent as userId, yet the rows must be the leader's own, so
        // this also checks that the page follows the signed-in user.
        tool.getLeaderWatingStuAskLeavePageWithQueryPara(query, 1, 100, [&](const LeaderAskLeaveCheckList& l) {
            leaderWaiting = l;
            done = true;
        }, fail);
        QVERIFY(TestSupport::waitFor([&] { return done; }));
        // An empty page would pass the loop below without checking anything, so at least one row
        // is required.
        QVERIFY(leaderWaiting && leaderWaiting->rows && !leaderWaiting->rows->isEmpty());
        for (const auto& r : *leaderWaiting->rows) {
            // Catches a row whose id matches no request in the world; without the flag the inner
            // loop would simply skip every request and the row would pass.
            bool leadersStep = false;
            for (const auto& req : world->requests()) {
                if (req.leaveId != r.leaveId.value_or(0)) continue;
                // The step that waits is the request's last one, so that step must name the leader
                // and its note id must be the one in the row. A row without a note id becomes -1
                // and fails.
                QCOMPARE(req.steps.last().dealUserId, kLeader);
                QCOMPARE(req.steps.last().leaveNoteId, r.curNoteId.value_or(-1));
                leadersStep = true;
            }
            QVERIFY(leadersStep);
        }
    }

    // ---- one road

    void aLongLeaveGoesThroughBothApproversToApproved()
    {
        // The counts at the end are exact, so notices from setup or earlier requests must not be
        // among them.
        notices.clear();
        auto& tool = SchoolAskLeaveServiceTool::shareSeverManager();
        // The student files five days.
        as(kStudent);
        bool filed = false;
        // From the 17th at 00:00:00 to the 21st at 23:59:59 is five whole days, a length that
        // needs the leader's step after the counselor's.
        tool.saveStuAskLeaveWithStdId(kStdId, LeaveWorld::kTermId, 1, "2026-12-17 00:00:00", "2026-12-21 23:59:59",
                                      QStringLiteral("回老家参加爷爷的八十大寿"), std::nullopt, [&] { filed = true; },
                                      [](qint64, const QString& m) { QFAIL(qPrintable(m)); });
        // QFAIL in the failure callback only leaves that callback; filed then stays false and this
        // wait is what ends the test.
        QVERIFY(TestSupport::waitFor([&] { return filed; }));
        // A copy, taken while the counselor's step is the only one to look at, so the later
        // decisions in the world don't change what the checks compare with.
        const LeaveWorld::Request filedOne = world->requests().last();
        // The notice comes through the relay and not with the reply to the filing, so it needs its
        // own wait.
        QVERIFY(TestSupport::waitFor([&] { return !noticesTo(kCounselor, "QV:LeaveRequestMsg").isEmpty(); }));
        const QJsonObject ask = noticesTo(kCounselor, "QV:LeaveRequestMsg").last().body;
        QCOMPARE(ask.value("leaveApplication").toObject().value("leaveId").toInteger(), filedOne.leaveId);
        QCOMPARE(ask.value("leaveApplication").toObject().value("stdId").toInteger(), kStdId);
        QCOMPARE(ask.value("curNoteInfo").toObject().value("dealUserId").toInteger(), kCounselor);
        QCOMPARE(ask.value("curNoteInfo").toObject().value("leaveNoteId").toInteger(), filedOne.steps.first().leaveNoteId);

        // Each approver finds it first on the waiting tab and agrees.
        for (qint64 approver : {kCounselor, kLeader}) {
            // The order matters: the leader's step waits only once the counselor has agreed, so
            // the leader's waiting tab would not show this request before that.
            as(approver);
            ScreenDriver ui;
            auto* list = openLists(ui, approver);
            QVERIFY(list);
            QVERIFY(ui.tapText(QStringLiteral("未处理")));
            QVERIFY(TestSupport::waitFor([&] { return !list->rowsOf(Tab::Waiting).isEmpty(); }));
            QCOMPARE(list->rowsOf(Tab::Waiting).first().leaveId, std::optional<qint64>(filedOne.leaveId));
            UITableViewCell* cell =
                list->tableOf(Tab::Waiting)->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0));
            QVERIFY(cell && ui.tap(cell));
            QVERIFY(settled());
            auto* detail = top<LeaderCheckStuAskLeaveDetailViewController>();
            QVERIFY(detail);
            // The detail loads its request after it opens; "处理" is tapped only once that model is
            // there.
            QVERIFY(TestSupport::waitFor([&] { return detail->modelTrans().has_value(); }));
            QVERIFY(ui.tapText(QStringLiteral("处理")));
            QVERIFY(ui.waitForText(QStringLiteral("同意")));
            QVERIFY(ui.tapText(QStringLiteral("同意")));
            QVERIFY(ui.waitForText(QStringLiteral("假条已经处理成功")));
            QVERIFY(ui.tapText(QStringLiteral("确定")));
            QVERIFY(settled());
            // Compares pointers: the confirmed decision must lead back to the very list screen
            // that opened the detail, not to a new one.
            QVERIFY(TestSupport::waitFor([&] { return top<LeaderCheckStuAskLeaveViewController>() == list; }));
            // The request was opened from the waiting tab, but the list selects the all tab
            // whenever it comes back.
            QCOMPARE(list->selectedTab(), Tab::All);
            // Closes this approver's screens so that the next one starts with fresh ones. The list
            // and detail pointers of this round must not be used after it.
            cleanup();
        }

        // The leader was asked after the counselor agreed; each decision told the student and
        // the deciding approver.
        QCOMPARE(noticesTo(kLeader, "QV:LeaveRequestMsg").size(), 1);
        QCOMPARE(noticesTo(kLeader, "QV:LeaveRequestMsg").first().body.value("curNoteInfo").toObject()
                     .value("dealUserId").toInteger(), kLeader);
        // Two decisions with two receivers each make four notices: two for the student, one for
        // the counselor and one for the leader.
        QCOMPARE(noticesTo(kStudent, "QV:LeaveReqDealResultMsg").size(), 2);
        QCOMPARE(noticesTo(kCounselor, "QV:LeaveReqDealResultMsg").size(), 1);
        QCOMPARE(noticesTo(kLeader, "QV:LeaveReqDealResultMsg").size(), 1);
        QCOMPARE(noticesTo(kStudent, "QV:LeaveReqDealResultMsg").last().body.value("curNoteInfo").toObject()
                     .value("dealStatusId").toInteger(), 2);
        // Requests to decide go to approvers only; the student who filed must not get one.
        QVERIFY(noticesTo(kStudent, "QV:LeaveRequestMsg").isEmpty());

        // The student's list shows it approved, first.
        as(kStudent);
        auto* mine = new StudentAskLeaveThenTimeCheckTableViewController;
        mine->setUserId(kStudent);
        mine->setTermId(LeaveWorld::kTermId);
        ScreenDriver ui = show(mine);
        QVERIFY(TestSupport::waitFor([&] { return !mine->arrayDataList().isEmpty(); }));
        QCOMPARE(mine->arrayDataList().first().leaveId, std::optional<qint64>(filedOne.leaveId));
        QCOMPARE(mine->arrayDataList().first().leaveStatusId, std::optional<qint64>(2));
        // The cast gives null for a cell of another class as well as for no cell, and the check
        // below catches both.
        auto* first = qobject_cast<StudentThenAskPageCheckTableViewCell*>(
            mine->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
        QVERIFY(first);
        QCOMPARE(first->workStateL()->text(), QStringLiteral("通过"));
    }

    // A leave of 12/16上午-12/17上午, as the form sends it (the morning ends at 12:30:00), reads
    // as it was asked on every screen that shows its span: the student's list and detail, the
    // counselor's list and detail (opened from the notice that counts it as one and a half days).
    void aMorningsEndReadsAsTheMorningOnEveryScreen()
    {
        notices.clear();
        as(kStudent);
        bool filed = false;
        SchoolAskLeaveServiceTool::shareSeverManager().saveStuAskLeaveWithStdId(
            kStdId, LeaveWorld::kTermId, 1, "2026-12-16 00:00:00", "2026-12-17 12:30:00", QStringLiteral("陪家人看病"),
            std::nullopt, [&] { filed = true; }, [](qint64, const QString& m) { QFAIL(qPrintable(m)); });
        QVERIFY(TestSupport::waitFor([&] { return filed; }));
        const qint64 leaveId = world->requests().last().leaveId;
        QVERIFY(TestSupport::waitFor([&] { return !noticesTo(kCounselor, "QV:LeaveRequestMsg").isEmpty(); }));
        // The 16th counts as a whole day and the morning of the 17th as half, so 1 + 0.5 = 1.5.
        QCOMPARE(noticesTo(kCounselor, "QV:LeaveRequestMsg").last().body.value("leaveApplication").toObject()
                     .value("leaveDays").toDouble(), 1.5);

        // The student's list: its newest row, begin and end each with its half day.
        auto* mine = new StudentAskLeaveThenTimeCheckTableViewController;
        mine->setUserId(kStudent);
        mine->setTermId(LeaveWorld::kTermId);
        ScreenDriver ui = show(mine);
        QVERIFY(TestSupport::waitFor([&] { return !mine->arrayDataList().isEmpty(); }));
        QCOMPARE(mine->arrayDataList().first().leaveId, std::optional<qint64>(leaveId));
        QVERIFY(ui.waitForText(QStringLiteral("2026年12月16日上午")));
        QVERIFY(ui.hasText(QStringLiteral("2026年12月17日上午")));
        // The end time 12:30:00 lies after noon, so a plain split at 12:00 would show this leave
        // as ending in the afternoon.
        QVERIFY(!ui.hasText(QStringLiteral("2026年12月17日下午")));
        ui.screenshot(QStringLiteral("leave_span_student_list"));
        // Its detail.
        UITableViewCell* row = mine->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0));
        QVERIFY(row && ui.tap(row));
        QVERIFY(settled());
        auto* own = top<StuAskDetailThenTimeViewController>();
        QVERIFY(own);
        QCOMPARE(own->leaveId(), leaveId);
        QVERIFY(ui.waitForText(QStringLiteral("2026/12/16上午-2026/12/17上午")));
        ui.screenshot(QStringLiteral("leave_span_student_detail"));
        // The student's screens are closed before the user changes; mine, row and own are not used
        // past this point.
        cleanup();

        // The counselor's list and, from its row, the detail.
        as(kCounselor);
        auto* list = openLists(ui, kCounselor);
        QVERIFY(list);
        QVERIFY(ui.tapText(QStringLiteral("未处理")));
        QVERIFY(TestSupport::waitFor([&] { return !list->rowsOf(Tab::Waiting).isEmpty(); }));
        QCOMPARE(list->rowsOf(Tab::Waiting).first().leaveId, std::optional<qint64>(leaveId));
        QVERIFY(ui.waitForText(QStringLiteral("2026/12/16上午-2026/12/17上午")));
        ui.screenshot(QStringLiteral("leave_span_approver_list"));
        UITableViewCell* cell = list->tableOf(Tab::Waiting)->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0));
        QVERIFY(cell && ui.tap(cell));
        QVERIFY(settled());
        auto* detail = top<LeaderCheckStuAskLeaveDetailViewController>();
        QVERIFY(detail);
        QCOMPARE(detail->leaveId(), leaveId);
        // The two roles use the date forms the other way round: the student's list and this detail
        // write 年月日, while the student's detail and the counselor's list write slashes.
        QVERIFY(ui.waitForText(QStringLiteral("2026年12月16日上午-2026年12月17日上午")));
        ui.screenshot(QStringLiteral("leave_span_approver_detail"));
    }

    // The leave world's notices, tapped in the chat's leave conversation, open the screens they
    // name through the app's router: the counselor's request card the detail that offers "处理",
    // and after the decision the student's card the student's own detail.
    void noticeCardsOpenTheDetails()
    {
        // Has to come before card() is used, since the registry decodes a body by its object name;
        // the router below must likewise be in place before a card is tapped.
        registerCustomMessageTypes();
        AppRouter::install();
        notices.clear();
        // Turns a recorded notice back into JSON bytes and lets the content registry decode them,
        // so the card is built from the message's serialized form and not from ready-made fields.
        const auto card = [](const QString& objectName, const QJsonObject& body) {
            IMMessage message;
            message.objectName = objectName;
            message.messageId = 1;
            message.content = IMContentRegistry::getInstance().decode(objectName, QJsonDocument(body).toJson());
            return IMMessageModel(message);
        };
        // Makes a new screen on each call, because cleanup() closes the counselor's conversation
        // before the student's is shown.
        const auto conversation = [] {
            auto* screen = new LeaveNotificationConversationController;
            screen->setConversationType(1);
            screen->setTargetId(QStringLiteral("104"));
            screen->setTitle(QStringLiteral("请假通知"));
            return screen;
        };

        as(kStudent);
        bool filed = false;
        SchoolAskLeaveServiceTool::shareSeverManager().saveStuAskLeaveWithStdId(
            kStdId, LeaveWorld::kTermId, 1, "2026-12-17 00:00:00", "2026-12-17 23:59:59", QStringLiteral("去医院复查"),
            std::nullopt, [&] { filed = true; }, [](qint64, const QString& m) { QFAIL(qPrintable(m)); });
        QVERIFY(TestSupport::waitFor([&] { return filed; }));
        const qint64 leaveId = world->requests().last().leaveId;
        QVERIFY(TestSupport::waitFor([&] { return !noticesTo(kCounselor, "QV:LeaveRequestMsg").isEmpty(); }));

        as(kCounselor);
        LeaveNotificationConversationController* screen = conversation();
        ScreenDriver ui = show(screen);
        QVERIFY(settled());
        // Hands the model straight to the tap handler, so no message has to be listed in the
        // conversation first.
        screen->didTapMessageCell(card(QStringLiteral("QV:LeaveRequestMsg"), noticesTo(kCounselor, "QV:LeaveRequestMsg").last().body));
        QVERIFY(settled());
        auto* detail = top<LeaderCheckStuAskLeaveDetailViewController>();
        QVERIFY(detail);
        QCOMPARE(detail->leaveId(), leaveId);
        // The detail gets the student's id from the notice as well as the leave id.
        QCOMPARE(detail->stdId(), kStdId);
        QVERIFY(TestSupport::waitFor([&] { return detail->modelTrans().has_value(); }));
        QVERIFY(ui.waitForText(QStringLiteral("处理")));
        QVERIFY(ui.tapText(QStringLiteral("处理")));
        QVERIFY(ui.waitForText(QStringLiteral("同意")));
        QVERIFY(ui.tapText(QStringLiteral("同意")));
        QVERIFY(ui.waitForText(QStringLiteral("假条已经处理成功")));
        QVERIFY(ui.tapText(QStringLiteral("确定")));
        QVERIFY(settled());
        cleanup();

        // The decision's notice is recorded whether or not a screen is open, so it can be awaited
        // after the cleanup.
        QVERIFY(TestSupport::waitFor([&] { return !noticesTo(kStudent, "QV:LeaveReqDealResultMsg").isEmpty(); }));
        as(kStudent);
        screen = conversation();
        ScreenDriver mine = show(screen);
        QVERIFY(settled());
        screen->didTapMessageCell(card(QStringLiteral("QV:LeaveReqDealResultMsg"),
                                       noticesTo(kStudent, "QV:LeaveReqDealResultMsg").last().body));
        QVERIFY(settled());
        auto* own = top<StuAskDetailThenTimeViewController>();
        QVERIFY(own);
        QCOMPARE(own->leaveId(), leaveId);
        QVERIFY(TestSupport::waitFor([&] { return own->modelTrans().has_value(); }));
        // The reason typed at filing shows that the detail has drawn this request and not merely
        // opened with its id.
        QVERIFY(mine.waitForText(QStringLiteral("去医院复查")));
        ScreenRouter::install(nullptr);
    }
};

// The class declares Q_OBJECT inside a .cpp file, so the generated .moc has to be included after
// it for the test to link.
SA_TEST_MAIN(TstLeaveApproverRoad)
#include "tst_leave_approver_road.moc"
