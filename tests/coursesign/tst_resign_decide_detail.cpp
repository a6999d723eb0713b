// The staff's re-sign detail page driven as a teacher or counselor would, headless, against the
// devserver library with its dormitory check and re-sign worlds: both kinds by pageState, its
// decisions and failures, and a few cell fills in two locales.
#include "ResignDecideFixture.h"

namespace resigndecide {

// Drives the re-sign detail page through its screen and checks it from three sides: the texts and
// sizes in its rows, the parameters the server recorded, and the request's record in the world
// behind that server. A test either builds the page itself, setting state and id before it is
// shown, or reaches it by tapping a row of the list. It then waits for the model data and for the
// overlays to go before it reads cells or taps a button. Where a reply must differ from what the
// world would give, the test puts its own handler on that one path first. The last test needs no
// page and fills bare cells.
class TstResignDecideDetail : public ResignDecideFixture {
    Q_OBJECT
private slots:
    // Qt Test calls this once, but runs init and cleanup around every data row, so a test with
    // five rows goes through setUpCase five times.
    void initTestCase() { setUpSuite(); }
    void init() { setUpCase(); }
    void cleanup() { tearDownCase(); }

    // ---- the detail page ----

    void detailForms_data()
    {
        // The column types must match the QFETCH types below. Here rows is the row count of
        // section 0 and stateHeight the height of row 2, the one height that depends on both kind
        // and state.
        QTest::addColumn<bool>("course");
        QTest::addColumn<QString>("state");
        QTest::addColumn<qint64>("reqId");
        QTest::addColumn<int>("rows");
        QTest::addColumn<double>("stateHeight");
        QTest::newRow("course pending") << true << "Now" << qint64(7101) << 3 << 130.0;
        QTest::newRow("course handled") << true << "Then" << qint64(7102) << 4 << 160.0;
        // A state that is neither "Now" nor "Then" must take the same four-row form as "Then",
        // without buttons.
        QTest::newRow("course, any other state") << true << "later" << qint64(7103) << 4 << 160.0;
        QTest::newRow("dormitory pending") << false << "Now" << qint64(7201) << 3 << 90.0;
        QTest::newRow("dormitory handled") << false << "Then" << qint64(7202) << 4 << 110.0;
    }
    // Rows, heights, buttons and what the rows show by pageState, for both kinds.
    void detailForms()
    {
        QFETCH(bool, course);
        QFETCH(QString, state);
        QFETCH(qint64, reqId);
        QFETCH(int, rows);
        QFETCH(double, stateHeight);
        AgainSignDetailPageViewController* page = nullptr;
        // Each kind has its own page class and its own signed-in user. The dormitory page also
        // needs the counselor's id, because its detail request sends userId along with reqId.
        if (course) {
            as(DemoAccounts::kTeacher);
            page = new TeacherCourseAgainSignDetailPageViewController;
        } else {
            as(DemoAccounts::kCounselor);
            auto* d = new CounselorDorAgainSignDetailPageViewController;
            d->setUserId(DemoAccounts::kCounselor);
            page = d;
        }
        // Both values are set before the page is shown, so they are in place whenever it starts to
        // load.
        page->setPageState(state);
        page->setReqId(reqId);
        ScreenDriver ui = show(page);
        QVERIFY(TestSupport::waitFor([&] { return page->hasModelData(); }));
        QVERIFY(overlaysGone(page));
        QCOMPARE(page->title(), QStringLiteral("补签详情"));
        const QString path = course ? CourseReSignPaths::kDetail : DormReSignPaths::kInfo;
        // Whole objects are compared, so an extra parameter fails as surely as a missing one: the
        // course detail sends reqId alone, the dormitory detail also userId 20002.
        QCOMPARE(server.lastRequest(path)->params,
                 course ? QJsonObject({{"reqId", reqId}}) : QJsonObject({{"userId", 20002}, {"reqId", reqId}}));
        UITableView* table = page->myTableView();
        QCOMPARE(page->numberOfRowsInSection(table, 0), rows);
        QCOMPARE(page->heightForRowAtIndexPath(table, NSIndexPath::indexPathForRow(0, 0)), 130.0);
        QCOMPARE(page->heightForRowAtIndexPath(table, NSIndexPath::indexPathForRow(2, 0)), stateHeight);
        // Row 3, the handling row, exists in the four-row form alone, so its height is asked for
        // only there.
        if (rows == 4) QCOMPARE(page->heightForRowAtIndexPath(table, NSIndexPath::indexPathForRow(3, 0)), 110.0);
        // In other states the buttons are not merely hidden: the getters must return null, which
        // is why the block below is guarded by the pointer.
        QCOMPARE(page->refuseButton() != nullptr, state == QLatin1String("Now"));
        QCOMPARE(page->agreeButton() != nullptr, state == QLatin1String("Now"));
        if (page->agreeButton()) {
            QVERIFY(page->agreeButton()->isVisible());
            // Two equal buttons with a margin of 10 at the left and 10 between them, in integer
            // arithmetic. For a width of 375 each is (375 - 30) / 2 = 172 wide, the first at x 10
            // and the second at x 192, ending at 364, so the odd pixel goes to the right margin.
            const int w = page->view()->width();
            QCOMPARE(page->refuseButton()->geometry(), QRect(10, 10, (w - 30) / 2, 33));
            QCOMPARE(page->agreeButton()->geometry(), QRect(20 + (w - 30) / 2, 10, (w - 30) / 2, 33));
            QCOMPARE(page->refuseButton()->backgroundColor(), Palette::alarm());
            QCOMPARE(page->agreeButton()->backgroundColor(), Palette::theme());
        }
        auto* person = cellAt<AgainSignApplicationPersonTableViewCell>(table, 0);
        QVERIFY(person);
        // Both kinds use the same cell class in row 0 but register it under different reuse
        // identifiers.
        QCOMPARE(person->reuseIdentifier(),
                 course ? QStringLiteral("AgainSignApplicationPersonTableViewCellKe") : QStringLiteral("AgainSignApplicationPersonTableViewCell"));
        QCOMPARE(rdText(person->personNameL()), QStringLiteral("李晓明"));
        QCOMPARE(rdText(person->classNameL()), QStringLiteral("软件2301"));
        QCOMPARE(rdText(person->phoneNumTextL()), QStringLiteral("13871234567"));
        // 学号 is the student number on both details, never the record id.
        QCOMPARE(rdText(person->stuNumTextL()), QStringLiteral("2023010101"));
        QCOMPARE(person->personNameL()->textColor(), Palette::textDark());
        QCOMPARE(person->phoneNumTextL()->textColor(), Palette::textLight());
        // Just the end of the URL is compared, which leaves the server's address out of the check.
        QVERIFY(person->perImgv()->imageURL().toString().endsWith(QStringLiteral("static/portrait/10001.png")));
        if (course) {
            // The expected place and time come from the world's lesson, found through the
            // request's stdPlanId, so the test holds no copy of the timetable. A lesson on
            // 2016-05-12 from 08:00 to 09:40 would read "2016/05 12 08:00-09:40", with no date for
            // the end.
            const auto lesson = world->lesson(world->courseRequest(reqId)->stdPlanId);
            auto* content = cellAt<AgainSignApplicationContentInfoTableViewCell>(table, 1);
            QVERIFY(content);
            QCOMPARE(content->reuseIdentifier(), QStringLiteral("AgainSignApplicationContentInfoTableViewCellKe"));
            QCOMPARE(rdText(content->shangAddressTextL()), lesson.classroomName);
            QCOMPARE(rdText(content->shangTimeTextL()),
                     lesson.begin.toString(QStringLiteral("yyyy/MM dd HH:mm-")) + lesson.end.toString(QStringLiteral("HH:mm")));
        } else {
            // Row 1 of the dormitory form is a different cell class: it shows the reason as the
            // record has it, and an address that is checked just for not being empty.
            auto* content = cellAt<AgainSignApplicationDorContentInfoTableViewCell>(table, 1);
            QVERIFY(content);
            QCOMPARE(rdText(content->appResonTextL()), world->dormRequest(reqId)->reqReason);
            QVERIFY(!rdText(content->dorAddressTextL()).isEmpty());
        }
        if (rows == 4) {
            auto* handling = cellAt<AgainSignApplicationReSignStateTableViewCell>(table, 3);
            QVERIFY(handling);
            // Of the three requests shown in the four-row form, 7103 is the refused one; 7102 and
            // 7202 were agreed to. The time is only checked for the slash of its date format.
            const bool refused = reqId == 7103;
            QCOMPARE(rdText(handling->chuStateTextL()), refused ? QStringLiteral("已拒绝") : QStringLiteral("已同意"));
            QVERIFY(rdText(handling->chuTimeTextL()).contains(QLatin1Char('/')));
        }
        // Kind and state together differ for each data row, so no picture overwrites another.
        ui.screenshot(QStringLiteral("resign_detail_%1_%2").arg(course ? "course" : "dorm", state));
    }

    // Sign times and the state after handling of a course request; "无" for what is missing.
    void courseDetailFill()
    {
        as(DemoAccounts::kTeacher);
        // The canned reply covers both ways a value can be missing: tel and signStatusAfterName
        // are empty strings, while the reason, the lesson's place and times, the second sign time
        // and the time of handling are absent altogether.
        server.setHandler(CourseReSignPaths::kDetail, [](const DevRequest&) {
            return DevReply::success(QJsonObject{{CourseReSignPaths::kDetailKey,
                                                  QJsonObject{{"reqId", 55}, {"stdName", "赵敏"}, {"tel", ""},
                                                              {"signStatusBeforeName", "迟到"},
                                                              {"signStatusAfterName", ""},
                                                              {"fristSignTime", "2016-05-12 08:09:00"},
                                                              {"dealStatusName", "已拒绝"}}}});
        });
        auto* page = new TeacherCourseAgainSignDetailPageViewController;
        page->setPageState(QStringLiteral("Then"));
        page->setReqId(55);
        ScreenDriver ui = show(page);
        QVERIFY(TestSupport::waitFor([&] { return page->hasModelData(); }));
        auto* person = cellAt<AgainSignApplicationPersonTableViewCell>(page->myTableView(), 0);
        QCOMPARE(rdText(person->phoneNumTextL()), QStringLiteral("无"));
        auto* content = cellAt<AgainSignApplicationContentInfoTableViewCell>(page->myTableView(), 1);
        // A missing reason reads "无" like the empty phone number above, but a missing lesson time
        // leaves its text empty.
        QCOMPARE(rdText(content->appResonTextL()), QStringLiteral("无"));
        QCOMPARE(rdText(content->shangTimeTextL()), QString());
        auto* states = cellAt<AgainSignApplicationKeThenSignStateTableViewCell>(page->myTableView(), 2);
        QVERIFY(states);
        QCOMPARE(rdText(states->appQSignStateTextL()), QStringLiteral("迟到"));
        // The reply's state after handling is empty, so the current state falls back to the one
        // before, "迟到".
        QCOMPARE(rdText(states->curSignStateTextL()), QStringLiteral("迟到"));
        // Start and end are compared separately; the word for the half of the day that stands
        // between them is checked in cellTexts.
        QVERIFY(rdText(states->shangSignTextL()).startsWith(QStringLiteral("2016/05 12 ")));
        QVERIFY(rdText(states->shangSignTextL()).endsWith(QStringLiteral("08:09")));
        QCOMPARE(rdText(states->xiaSignTextL()), QStringLiteral("未签到"));
        auto* handling = cellAt<AgainSignApplicationReSignStateTableViewCell>(page->myTableView(), 3);
        QCOMPARE(rdText(handling->chuStateTextL()), QStringLiteral("已拒绝"));
        QCOMPARE(rdText(handling->chuTimeTextL()), QString());   // no time of handling: empty
    }

    void decisions_data()
    {
        QTest::addColumn<bool>("course");
        QTest::addColumn<bool>("agree");
        QTest::newRow("course refuse") << true << false;
        QTest::newRow("course agree") << true << true;
        QTest::newRow("dormitory refuse") << false << false;
        QTest::newRow("dormitory agree") << false << true;
    }
    // The decision's parameters per kind, the success toast and the way back, where the list
    // no longer holds the request.
    void decisions()
    {
        QFETCH(bool, course);
        QFETCH(bool, agree);
        ScreenDriver ui;
        // The page is opened from the list here, not built by the test, so the list's handing over
        // of state and id is checked too.
        AgainSignListViewController* list = openList(ui, course ? CourseNow : DormNow);
        QVERIFY(list);
        // The id is read before the tap, while the request is still listed, and identifies it in
        // the checks after the decision.
        const qint64 reqId = idsOf(list).first();
        QVERIFY(ui.tap(list->myTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0))));
        auto* page = top<AgainSignDetailPageViewController>();
        QVERIFY(page);
        QVERIFY(page->hidesBottomBarWhenPushed());
        QCOMPARE(page->pageState(), QStringLiteral("Now"));
        QCOMPARE(page->reqId(), reqId);
        QVERIFY(TestSupport::waitFor([&] { return page->hasModelData(); }));
        QVERIFY(overlaysGone(page));
        const QString decide = course ? CourseReSignPaths::kDeal : DormReSignPaths::kDecide;
        QVERIFY(ui.tap(agree ? page->agreeButton() : page->refuseButton()));
        QVERIFY(ui.waitForText(agree ? QStringLiteral("处理成功,已经同意") : QStringLiteral("处理成功,已经拒绝")));
        // Read after the toast has appeared, when the decision has been sent and answered.
        const QJsonObject sent = server.lastRequest(decide)->params;
        // Both kinds use 2 for agreed and 3 for refused, but send the code under different keys:
        // dealStatus for a course, erqStatus for a dormitory check, which also names the sign
        // record by signDorId. The record's own dealStatus must then hold the same code, which
        // shows that the decision took effect and was not just answered.
        const qint64 code = agree ? 2 : 3;
        if (course) {
            QCOMPARE(sent, QJsonObject({{"reqId", reqId}, {"dealUserId", 20001}, {"dealStatus", code}}));
            QCOMPARE(world->courseRequest(reqId)->dealStatus, code);
        } else {
            QCOMPARE(sent, QJsonObject({{"userId", 20002}, {"reqId", reqId}, {"erqStatus", code},
                                        {"signDorId", world->dormRequest(reqId)->signDorId}}));
            QCOMPARE(world->dormRequest(reqId)->dealStatus, code);
        }
        QCOMPARE(server.requestCount(decide), 1);
        // Back on the list, page 1 again without the decided request.
        QVERIFY(top<AgainSignListViewController>() == list);
        // An empty list would not contain the id either, so the row count is required as well; the
        // wait then ends on a filled list.
        QVERIFY(TestSupport::waitFor([&] { return !idsOf(list).contains(reqId) && list->rowCount() > 0; }));
    }

    void aDecisionBringsTheListBackToItsRow_data()
    {
        QTest::addColumn<bool>("stillListed");   // the reloaded page still lists the request
        QTest::newRow("listed further down") << true;
        QTest::newRow("gone from the list") << false;
    }
    // 上课补签: a request agreed on its detail, deep in the list; back on the list, the page is
    // loaded again and the user sees that request where it stood, or, when the request has left
    // the list (as an agreed one leaves the pending list), the request after it in its place:
    // the user's place, not the old offset among other requests nor the list's top.
    void aDecisionBringsTheListBackToItsRow()
    {
        QFETCH(bool, stillListed);
        // Only the list's reply is made up in this test. The detail and the decision still go to
        // the world, so one listed id must be a pending request of this teacher. The loop keeps
        // the last match, and 0 means there was none.
        qint64 real = 0;
        for (const auto& r : world->courseRequests())
            if (r.dealUserId == DemoAccounts::kTeacher && r.dealStatus == 1) real = r.reqId;
        QVERIFY(real != 0);
        // Ten rows, more than a screen: the world's request fourth among made-up ones.
        auto ids = std::make_shared<QList<qint64>>(QList<qint64>{101, 102, 103, real, 104, 105, 106, 107, 108, 109});
        // The handler holds the shared pointer, not a copy of the ids, so assigning to *ids later
        // changes what the next load of the list returns.
        server.setHandler(CourseReSignPaths::kTchList, [ids](const DevRequest&) { return rdPage(CourseNow, *ids); });
        ScreenDriver ui;
        AgainSignListViewController* list = openList(ui, CourseNow, 10);
        QVERIFY(list);
        UITableView* table = list->myTableView();
        const NSIndexPath fourth = NSIndexPath::indexPathForRow(3, 0);
        // Scrolled without animation and then settled, so the offset measured below is the final
        // one.
        table->scrollToRowAtIndexPath(fourth, UITableViewScrollPosition::Middle, false);
        QVERIFY(TestSupport::settle());
        UITableViewCell* cell = table->cellForRowAtIndexPath(fourth);
        // The list must really be scrolled: at offset 0, a return to the top could not be told
        // from a return to the row.
        QVERIFY(cell && table->contentOffset().y() > 0);
        // The row's distance from the top of the visible area. If rows were 100 high and the
        // offset 150, row 3 would stand at 300 - 150 = 150; once the request is in row 5, the
        // offset must be 350 to show it at 150 again.
        const double shownAt = table->rectForRowAtIndexPath(fourth).top() - table->contentOffset().y();
        QVERIFY(ui.tap(cell));
        auto* page = top<AgainSignDetailPageViewController>();
        QVERIFY(page && TestSupport::waitFor([&] { return page->hasModelData(); }));
        QVERIFY(overlaysGone(page));
        QCOMPARE(page->reqId(), real);
        *ids = stillListed ? QList<qint64>{201, 202, 101, 102, 103, real, 104, 105, 106, 107}
                           : QList<qint64>{101, 102, 103, 104, 105, 106, 107, 108, 109, 110};
        // The list's next reply was swapped just before this tap, because the decision leads to
        // the reload that must already find the new ids.
        QVERIFY(ui.tap(page->agreeButton()));
        QVERIFY(ui.waitForText(QStringLiteral("处理成功,已经同意")));
        // Waiting for the exact new ids keeps the checks below from measuring the old rows before
        // the reload has arrived.
        QVERIFY(TestSupport::waitFor([&] { return top<AgainSignListViewController>() == list && idsOf(list) == *ids; }));
        QVERIFY(overlaysGone(list));
        QVERIFY(table->contentOffset().y() > table->minContentOffset().y());
        // With 201 and 202 added in front, the request moves from row 3 to row 5. When it is gone,
        // 104 moves up into row 3. Either row must stand at the height on the screen where the
        // request stood before.
        const NSIndexPath now = NSIndexPath::indexPathForRow(stillListed ? 5 : 3, 0);
        QCOMPARE(idsOf(list).at(now.row), stillListed ? real : 104);
        QCOMPARE(table->rectForRowAtIndexPath(now).top() - table->contentOffset().y(), shownAt);
        ui.screenshot(stillListed ? QStringLiteral("resign_teacher_back_at_the_row") : QStringLiteral("resign_teacher_back_at_its_place"));
    }

    // A failed decision shows the server's message; the page stays and both buttons still work.
    void decisionFailureKeepsThePage()
    {
        as(DemoAccounts::kCounselor);
        // This handler answers in place of the world's own decision, so the record is not touched
        // and must still be pending, status 1, at the end.
        server.setHandler(DormReSignPaths::kDecide, [](const DevRequest&) {
            return DevReply::failure(5203, QStringLiteral("签到记录与申请不符"));
        });
        auto* page = new CounselorDorAgainSignDetailPageViewController;
        page->setPageState(QStringLiteral("Now"));
        page->setUserId(DemoAccounts::kCounselor);
        page->setReqId(7201);
        ScreenDriver ui = show(page);
        QVERIFY(TestSupport::waitFor([&] { return page->hasModelData(); }));
        QVERIFY(overlaysGone(page));
        QVERIFY(ui.tap(page->refuseButton()));
        QVERIFY(ui.waitForText(QStringLiteral("签到记录与申请不符")));
        // The message's overlay has to be gone before the second button is tapped.
        QVERIFY(overlaysGone(page));
        QCOMPARE(nav->topViewController(), page);
        QVERIFY(ui.tap(page->agreeButton()));
        // The second failure brings the same message as the first, so the request count, not the
        // text, tells that the second tap was sent.
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(DormReSignPaths::kDecide) == 2; }));
        // Code 2 shows that the second request is the agreement and not the refusal sent once
        // more.
        QCOMPARE(server.lastRequest(DormReSignPaths::kDecide)->params.value("erqStatus").toInteger(), 2);
        QVERIFY(overlaysGone(page));
        QCOMPARE(world->dormRequest(7201)->dealStatus, qint64(1));
    }

    // A failed load shows the message in an alert whose "确定" goes back.
    void detailLoadFailureGoesBack()
    {
        as(DemoAccounts::kTeacher);
        auto* page = new TeacherCourseAgainSignDetailPageViewController;
        page->setPageState(QStringLiteral("Now"));
        // An id the world has no request for, so the load fails without a handler of the test's
        // own.
        page->setReqId(999999);
        ScreenDriver ui = show(page);
        // Model data never arrives in this case, so the alert is what the test waits for.
        QVERIFY(TestSupport::waitFor([&] { return alertOver(page) != nullptr; }));
        QVERIFY(ui.waitForText(QStringLiteral("补签申请不存在")));
        QVERIFY(!page->hasModelData());
        QVERIFY(ui.tapText(QStringLiteral("确定")));
        // One controller left means the page was popped; waiting for the transition as well keeps
        // the test from ending in the middle of the animation.
        QVERIFY(TestSupport::waitFor([&] { return nav->viewControllers().size() == 1 && !nav->isInTransition(); }));
    }

    // ---- cells ----

    void cellTexts_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("afternoon");
        // Both rows expect the same text on purpose: a day-half marker taken from the default
        // locale would read "PM" in the English row.
        QTest::newRow("English (AM/PM)") << QLocale(QLocale::English, QLocale::UnitedStates) << "2016/05 12 下午 14:30";
        QTest::newRow("Chinese (上午/下午)") << QLocale(QLocale::Chinese, QLocale::China) << "2016/05 12 下午 14:30";
    }
    // The moment texts read "上午"/"下午" in either locale; empty sign times read "未签到"; the
    // handled rows show the code's own text and colour.
    void cellTexts()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, afternoon);
        // The default locale applies to the whole process and is picked up by each QLocale built
        // without arguments, so it is set before the first cell is made.
        QLocale::setDefault(locale);
        AgainSignApplicationKeNowSignStateTableViewCell now;
        now.setBeginTimeSign(QStringLiteral("2016-05-12 14:30:00"));
        now.setEndTimeSign(QString());
        QCOMPARE(rdText(now.shangSignTextL()), afternoon);
        QCOMPARE(rdText(now.xiaSignTextL()), QStringLiteral("未签到"));
        // The same cell is filled again with the times swapped round, so a time left over from the
        // first fill would show. A null time and an empty one must read alike.
        now.setBeginTimeSign(std::nullopt);
        now.setEndTimeSign(QStringLiteral("2016-05-12 08:05:00"));
        QCOMPARE(rdText(now.shangSignTextL()), QStringLiteral("未签到"));
        QCOMPARE(rdText(now.xiaSignTextL()), QStringLiteral("2016/05 12 上午 08:05"));
        AgainSignApplicationReSignStateTableViewCell handling;
        handling.getTheTimeOnCellWithDealTime(QStringLiteral("2016-05-12 14:30:00"));
        QCOMPARE(rdText(handling.chuTimeTextL()), afternoon);
        // Unlike the sign times, an empty time of handling gives an empty text, and it must clear
        // the one set before.
        handling.getTheTimeOnCellWithDealTime(QString());
        QCOMPARE(rdText(handling.chuTimeTextL()), QString());
        TeacherNowAgainSignTableViewCell row;
        // The two days differ to show that the end contributes its clock time alone. This list row
        // uses the 24-hour form without a word for the half of the day.
        row.getTheTimeOnCellWithBeginTime(QStringLiteral("2016-05-12 08:00:00"), QStringLiteral("2016-05-13 09:40:00"));
        QCOMPARE(rdText(row.timeTextL()), QStringLiteral("2016/05 12 08:00-09:40"));
        CounseloThenAgainSignTableViewCell then;
        // A missing code reads like code 4, "已过期". One cell runs through all five in turn, so each
        // call must set text and colour anew: the alarm colour of 3 may not linger on 4.
        const QList<std::tuple<std::optional<qint64>, QString, QColor>> states{
            {1, "处理中", Palette::textLight()}, {2, "已同意", Palette::theme()}, {3, "已拒绝", Palette::alarm()},
            {4, "已过期", Palette::textLight()}, {std::nullopt, "已过期", Palette::textLight()}};
        for (const auto& [code, text, color] : states) {
            then.setTheChuLiState(code);
            QCOMPARE(rdText(then.chuStateL()), text);
            QCOMPARE(then.chuStateL()->textColor(), color);
        }
    }
};

} // namespace resigndecide

// The class uses Q_OBJECT inside a .cpp, so its moc output is included after this line, where the
// class is already declared; without it the meta-object code would be missing at link time.
SA_TEST_MAIN(resigndecide::TstResignDecideDetail)
#include "tst_resign_decide_detail.moc"
