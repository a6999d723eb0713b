// The expandable report list: the majors screen and open rows through a shorter reload.
#include "CourseSignReportsFixture.h"

// Two tests drive report controllers against the fixture's server, which answers from handlers set
// in the test. A handler is set before openStack, because opening a screen sends its request. The
// tests then wait for rows(), look at the cells of tableView(), and act through tapSummary,
// tapSubRow and reappear. Requests are checked in the server's log, so a screen that shows the
// right text for the wrong query still fails.
class TstCourseSignReportList : public CourseSignReportsFixture {
    Q_OBJECT

private slots:
    void initTestCase() { setUpSuite(); }
    void init() { setUpCase(); }
    void cleanup() { tearDownCase(); }

    // The majors of a grade: the request, the header, the rows, a summary tap that only opens
    // and closes, and a sub-row that opens the classes with the row's own grade.
    void majorsScreen()
    {
        actAs(DemoAccounts::kSchoolLeader);
        server.setHandler(kRptHis + "getMajorSum", [](const DevRequest&) {
            // The second major has neither rate nor counts, so it shows how a cell treats missing
            // values. Its grade, 2024, differs from the 2023 set on the screen, which matters for
            // the sub-row tap below.
            QJsonArray rows{QJsonObject{{"majorId", 1112023}, {"majorName", "软件工程"}, {"grade", 2023}, {"signRate", 92.56},
                                        {"shouldSignCnt", 40}, {"signCnt", 30}, {"leaveCnt", 2}, {"lateCnt", 3}, {"earlyCnt", 1}, {"unSignCnt", 4}},
                            QJsonObject{{"majorId", 1122024}, {"majorName", "计算机科学与技术"}, {"grade", 2024}}};
            return DevReply::success(QJsonObject{{"majorSumList", rows}});
        });
        auto* s = new AllMajorCourseSignHisStatisticController;
        s->curUserId = DemoAccounts::kSchoolLeader;
        s->curTermId = 31;
        s->academyId = 11;
        s->gradeId = 2023;
        s->beginTime = kRptFrom;
        s->endTime = kRptTo;
        s->setTitle(QStringLiteral("计算机科学与技术学院"));
        openStack(s);
        // The rows appear only after the reply has been handled, so the logged request can be read
        // from here on.
        QVERIFY(TestSupport::waitFor([&] { return s->rows().size() == 2; }));
        const DevRequest sent = *server.lastRequest(kRptHis + "getMajorSum");
        // The test never sets signStatus; the controller adds the 9 itself. The comparison covers
        // the whole object, so an extra key fails as well as a missing one.
        QCOMPARE(sent.params, (QJsonObject{{"userId", 20004}, {"termId", 31}, {"academyId", 11}, {"signStatus", 9},
                                           {"beginDate", kRptFrom}, {"endDate", kRptTo}, {"grade", 2023}}));
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(QStringLiteral("2023年级")));
        QCOMPARE(s->headerView()->height(), 36);
        // The casts give null for an absent cell or one of another class, and the check below
        // stops the test before either is used.
        auto* first = qobject_cast<CourseSignClassSummaryCell*>(s->tableView()->cellForRow(rptRow(0)));
        auto* second = qobject_cast<CourseSignClassSummaryCell*>(s->tableView()->cellForRow(rptRow(1)));
        QVERIFY(first && second);
        QCOMPARE(first->titleLabel->text(), QStringLiteral("软件工程"));
        // 92.56 is shown with one decimal, so it reads 92.6. The row without a rate reads 0.0 and
        // not an empty label.
        QCOMPARE(first->secTitleLabel->text(), QStringLiteral("签到率：92.6%"));
        QCOMPARE(second->secTitleLabel->text(), QStringLiteral("签到率：0.0%"));
        QCOMPARE(s->navigationItem()->backBarButtonItem()->title(), QStringLiteral("返回"));
        QVERIFY(!s->tableView()->isExpanded(rptRow(0)));

        // A summary tap opens, a second closes; no screen is pushed.
        QVERIFY(tapSummary(s->tableView(), 0));
        QVERIFY(TestSupport::waitFor([&] { return s->tableView()->isExpanded(rptRow(0)); }));
        // The sub-row is looked up after the row reports itself open. Its figures come from the
        // same reply row as the summary, with no further request set up here.
        auto* counts = qobject_cast<CourseSignWithoutTitleStatisticCell*>(s->tableView()->cellForSubRow(rptRow(0), 0));
        QVERIFY(counts);
        QCOMPARE(counts->shouldSignNumLabel->text(), QStringLiteral("应签到：40"));
        QCOMPARE(counts->signNumLabel->text(), QStringLiteral("签到：30 |"));
        QCOMPARE(counts->unsignNumLabel->text(), QStringLiteral("未签到：4"));
        QCOMPARE(counts->accessoryType(), UITableViewCellAccessoryType::DisclosureIndicator);
        ui.screenshot(QStringLiteral("reports_majors_history"));
        QVERIFY(tapSummary(s->tableView(), 0));
        QVERIFY(TestSupport::waitFor([&] { return !s->tableView()->isExpanded(rptRow(0)); }));
        // The two controllers are the one beneath and the majors screen, so neither tap pushed
        // anything.
        QCOMPARE(nav->viewControllers().size(), 2);

        // The second major's sub-row opens its classes with its own grade.
        QVERIFY(tapSummary(s->tableView(), 1));
        QVERIFY(TestSupport::waitFor([&] { return s->tableView()->isExpanded(rptRow(1)); }));
        QVERIFY(tapSubRow(s->tableView(), 1));
        auto* classes = top<AllClassCourseSignHisStatisticController>();
        QVERIFY(classes);
        QCOMPARE(classes->title(), QStringLiteral("2024计算机科学与技术"));
        // The title joins the row's grade and name. 2024 can only come from the row, since the
        // screen itself holds 2023; a controller passing on its own gradeId would fail here.
        QCOMPARE(classes->gradeId, std::optional<qint64>(2024));
        QCOMPARE(classes->majorId, std::optional<qint64>(1122024));
        QCOMPARE(classes->beginTime, kRptFrom);
        QCOMPARE(classes->endTime, kRptTo);
        // No handler is set for this path in the test, so the request is checked and not the rows.
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kRptHis + "getClassSum") == 1; }));
        QCOMPARE(server.lastRequest(kRptHis + "getClassSum")->params.value("grade"), QJsonValue(2024));
        QVERIFY(!classes->headerView());
    }

    // Open rows stay open across the reload of coming back, by position, also when the reply
    // brings fewer rows; a failed reload keeps the rows.
    void openRowsSurviveShorterReload()
    {
        int rowsToSend = 3;
        bool fail = false;
        // Both variables are captured by reference, so changing them later in the test changes the
        // next reply without setting a new handler.
        server.setHandler(kRptHis + "getClassSum", [&rowsToSend, &fail](const DevRequest&) {
            if (fail) return DevReply::failure(5009, QStringLiteral("统计暂不可用"));
            QJsonArray rows;
            for (int i = 0; i < rowsToSend; ++i) {
                // The names carry the index, 班0 to 班2, so a kept row can be told by its position.
                // The rate is sent as text.
                rows.append(QJsonObject{{"classId", 301 + i}, {"className", QStringLiteral("班%1").arg(i)}, {"signRate", "50"}});
            }
            return DevReply::success(QJsonObject{{"classSumList", rows}});
        });
        auto* s = new CounselorHisCourseSignController;
        s->curUserId = DemoAccounts::kCounselor;
        s->curTermId = 31;
        openStack(s);
        QVERIFY(TestSupport::waitFor([&] { return s->rows().size() == 3; }));
        QCOMPARE(s->title(), QStringLiteral("班级列表"));
        QVERIFY(!s->navigationItem()->backBarButtonItem());
        QVERIFY(tapSummary(s->tableView(), 0));
        // Rows 0 and 2 are opened: one position that the shorter reply still has, and one that it
        // drops.
        QVERIFY(tapSummary(s->tableView(), 2));
        QVERIFY(TestSupport::waitFor([&] { return s->tableView()->isExpanded(rptRow(2)); }));

        // The new count must be set before reappear(), which triggers the second request.
        rowsToSend = 2;
        QVERIFY(reappear());
        // The request count shows that coming back reloaded once, and the row count that the reply
        // has been taken in.
        QVERIFY(TestSupport::waitFor([&] { return s->rows().size() == 2 && server.requestCount(kRptHis + "getClassSum") == 2; }));
        QVERIFY(s->tableView()->isExpanded(rptRow(0)));
        QVERIFY(!s->tableView()->isExpanded(rptRow(1)));
        // An open row counts one sub-row more: 2 summaries and 1 sub-row make 3. If the lost row 2
        // were still counted as open, the total would differ.
        QCOMPARE(s->tableView()->numberOfRowsInSection(0), 2 + 1);   // two rows, one open

        fail = true;
        QVERIFY(reappear());
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(QStringLiteral("统计暂不可用")));
        // The message proves that the failure has arrived, so the rows counted here are those left
        // after it and not those from before the reply.
        QCOMPARE(s->rows().size(), 2);
        QCOMPARE(s->rows().at(1).name, QStringLiteral("班1"));
    }
};

SA_TEST_MAIN(TstCourseSignReportList)
#include "tst_coursesign_report_list.moc"
