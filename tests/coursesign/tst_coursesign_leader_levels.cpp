// The drill-down levels of the leaders' statistics: each sends its request and hands the next
// the tapped row's values.
#include "CourseSignLeadersFixture.h"

// Walks one table-driven case through six report levels, chosen by a level number. For each level
// it builds the screen with its ids, has the server answer with a single made-up row, and compares
// the whole parameter object that was sent. It then taps the row's first sub row and checks the
// type, title and ids of the screen that opens, and last it makes the same path fail and returns.
// The level number ties together the data rows, both switches and the list of expected titles, so
// a new level has to be added in all of them.
class TstCourseSignLeaderLevels : public CourseSignLeadersFixture {
    Q_OBJECT

private slots:
    void initTestCase() { setUpSuite(); }
    void init() { setUpCase(); }
    void cleanup() { tearDownCase(); }

    // Each level sends its request and hands the next the values of the tapped row.
    void drillLevels_data()
    {
        QTest::addColumn<int>("level");
        QTest::newRow("today academies") << 0;
        QTest::newRow("today grades") << 1;
        QTest::newRow("today majors") << 2;
        QTest::newRow("today classes") << 3;
        QTest::newRow("history academies") << 4;
        QTest::newRow("history grades") << 5;
    }
    void drillLevels()
    {
        QFETCH(int, level);
        const QString from = QStringLiteral("2026-03-01"), to = QStringLiteral("2026-03-07");
        const qint64 me = DemoAccounts::kSchoolLeader;
        // The arguments are due, signed, late, early, leave and not signed; here 30 + 3 + 1 + 2 +
        // 4 make up the 40 due. The name and id keys that differ by level are added in the switch.
        QJsonObject row = ldrCounts(40, 30, 3, 1, 2, 4);
        QString path, listKey;
        QJsonObject params;
        CourseSignReportTreeController* screen = nullptr;
        // The ids belong to the concrete controllers, so every case fills them through its own
        // typed pointer and then keeps the screen as the common tree type for the shared checks
        // below.
        switch (level) {
        case 0: {
            auto* s = new AllAcademyCourseSignTodayStatisticController;
            s->curUserId = me, s->schoolId = 1001;
            screen = s;
            path = kLdrCur + "getAcademySum", listKey = "academySumList";
            params = {{"userId", me}, {"schoolId", 1001}, {"signStatus", 9}};
            // The rate goes in as a number here and as a string in the history academies case, so
            // both JSON forms are covered. Each has two decimals, to show the rounding to one.
            row.insert("academyId", 12), row.insert("academyName", "机械工程学院"), row.insert("signRate", 92.56);
            break;
        }
        case 1: {
            auto* s = new AllGradeCourseSignTodayStatisticController;
            s->curUserId = me, s->academyId = 12;
            screen = s;
            path = kLdrCur + "getGradeSum", listKey = "gradeSumList";
            params = {{"userId", me}, {"academyId", 12}, {"signStatus", 9}};
            row.insert("academyId", 12), row.insert("academyName", "机械工程学院"), row.insert("grade", 2024);
            break;
        }
        case 2: {
            auto* s = new AllMajorCourseSignTodayStatisticController;
            s->curUserId = me, s->academyId = 12, s->gradeId = 2024;
            screen = s;
            path = kLdrCur + "getMajorSum", listKey = "majorSumList";
            params = {{"userId", me}, {"academyId", 12}, {"grade", 2024}, {"signStatus", 9}};
            row.insert("majorId", 1222024), row.insert("majorName", "车辆工程"), row.insert("grade", 2024);
            break;
        }
        case 3: {
            auto* s = new AllClassCourseSignTodayStatisticController;
            s->curUserId = me, s->majorId = 1222024, s->gradeId = 2024;
            screen = s;
            path = kLdrCur + "getClassSum", listKey = "classSumList";
            params = {{"userId", me}, {"majorId", 1222024}, {"grade", 2024}, {"signStatus", 9}};
            row.insert("classId", 325), row.insert("className", "车辆2401");
            break;
        }
        case 4: {
            auto* s = new AllAcademyCourseSignHisStatisticController;
            s->curUserId = me, s->curTermId = 31, s->beginTime = from, s->endTime = to;
            screen = s;
            path = kLdrHis + "getAcademySum", listKey = "academySumList";
            // The academies' history is expected to go out without signStatus, while the grades'
            // history sends it. The later compare is on the whole object, so an extra key fails as
            // surely as a missing one.
            params = {{"userId", me}, {"termId", 31}, {"beginDate", from}, {"endDate", to}};
            row.insert("academyId", 12), row.insert("academyName", "机械工程学院"), row.insert("signRate", "87.26");
            break;
        }
        default: {
            auto* s = new AllGradeCourseSignHisStatisticController;
            s->curUserId = me, s->curTermId = 31, s->academyId = 12, s->beginTime = from, s->endTime = to;
            screen = s;
            path = kLdrHis + "getGradeSum", listKey = "gradeSumList";
            params = {{"userId", me}, {"termId", 31}, {"academyId", 12}, {"signStatus", 9}, {"beginDate", from}, {"endDate", to}};
            row.insert("academyId", 12), row.insert("academyName", "机械工程学院"), row.insert("grade", 2024);
            break;
        }
        }
        // The list key and the row are captured by value because the handler is stored in the
        // server and runs later, when the request comes in.
        server.setHandler(path, [listKey, row](const DevRequest&) { return DevReply::success(QJsonObject{{listKey, QJsonArray{row}}}); });
        openStack(screen);
        QVERIFY(TestSupport::waitFor([&] { return screen->rows().size() == 1; }));
        // Waiting for the row first means the request has been answered by now, so there is a last
        // request to dereference.
        QCOMPARE(server.lastRequest(path)->params, params);
        auto* summary = qobject_cast<CourseSignClassSummaryCell*>(screen->tableView()->cellForRow(ldrRow(0)));
        QVERIFY(summary);
        // Indexed by level, in the order of the data rows. The grade levels send the number 2024
        // and expect it shown as "2024级".
        const QStringList names{"机械工程学院", "2024级", "车辆工程", "车辆2401", "机械工程学院", "2024级"};
        QCOMPARE(summary->titleLabel->text(), names.at(level));
        // 92.56 is shown as 92.6 and, at level 4, the string "87.26" as 87.3: one decimal, rounded
        // rather than cut.
        if (level == 0) QCOMPARE(summary->secTitleLabel->text(), QStringLiteral("签到率：92.6%"));
        if (level == 4) QCOMPARE(summary->secTitleLabel->text(), QStringLiteral("签到率：87.3%"));
        // The majors' level is the one with a header, which names the grade; the else below
        // belongs to this line and asks the other five levels to have none.
        if (level == 2) QVERIFY(ScreenDriver(window.get()).hasText(QStringLiteral("2024年级")));
        else QVERIFY(!screen->headerView());
        QVERIFY(tapSubRow(screen->tableView(), 0));
        // The sub row's tap pushes the next screen. Its type is checked after the transition has
        // ended, so the pointer read next is the screen that stays on top.
        QVERIFY(TestSupport::waitFor([&] { return nav->topViewController() != screen && !nav->isInTransition(); }));
        UIViewController* next = nav->topViewController();
        switch (level) {
        case 0: {
            auto* n = qobject_cast<AllGradeCourseSignTodayStatisticController*>(next);
            QVERIFY(n);
            QCOMPARE(n->title(), QStringLiteral("机械工程学院"));
            QCOMPARE(n->academyId, std::optional<qint64>(12));
            QCOMPARE(n->curUserId, std::optional<qint64>(me));
            break;
        }
        case 1: {
            auto* n = qobject_cast<AllMajorCourseSignTodayStatisticController*>(next);
            QVERIFY(n);
            QCOMPARE(n->title(), QStringLiteral("机械工程学院"));
            QCOMPARE(n->academyId, std::optional<qint64>(12));
            QCOMPARE(n->gradeId, std::optional<qint64>(2024));
            QCOMPARE(n->curUserId, std::optional<qint64>(me));
            break;
        }
        case 2: {
            auto* n = qobject_cast<AllClassCourseSignTodayStatisticController*>(next);
            QVERIFY(n);
            // The title joins the row's grade and major name, 2024 and 车辆工程, where the levels
            // above pass on the academy's name alone.
            QCOMPARE(n->title(), QStringLiteral("2024车辆工程"));
            QCOMPARE(n->majorId, std::optional<qint64>(1222024));
            QCOMPARE(n->gradeId, std::optional<qint64>(2024));
            QCOMPARE(n->curUserId, std::optional<qint64>(me));
            break;
        }
        case 3: {
            auto* n = qobject_cast<AllStdCourseSignTodayStatisticController*>(next);
            QVERIFY(n);
            QCOMPARE(n->title(), QStringLiteral("车辆2401"));
            QCOMPARE(n->classId, std::optional<qint64>(325));
            QCOMPARE(n->curUserId, std::optional<qint64>(me));
            break;
        }
        case 4: {
            auto* n = qobject_cast<AllGradeCourseSignHisStatisticController*>(next);
            QVERIFY(n);
            QCOMPARE(n->title(), QStringLiteral("机械工程学院"));
            QCOMPARE(n->academyId, std::optional<qint64>(12));
            QCOMPARE(n->curTermId, std::optional<qint64>(31));
            QCOMPARE(n->beginTime, from);
            QCOMPARE(n->endTime, to);
            break;
        }
        default: {
            auto* n = qobject_cast<AllMajorCourseSignHisStatisticController*>(next);
            QVERIFY(n);
            QCOMPARE(n->title(), QStringLiteral("机械工程学院"));
            QCOMPARE(n->academyId, std::optional<qint64>(12));
            QCOMPARE(n->gradeId, std::optional<qint64>(2024));
            QCOMPARE(n->curTermId, std::optional<qint64>(31));
            QCOMPARE(n->beginTime, from);
            QCOMPARE(n->endTime, to);
            break;
        }
        }
        // Back on the level, a failed reload keeps its row.
        server.setHandler(path, [](const DevRequest&) { return DevReply::failure(500, QStringLiteral("统计服务忙")); });
        // Popping makes the level appear again and ask again. The failure's text proves that the
        // second request was answered, so the row counted afterwards is one that outlived the
        // failed reply.
        nav->popViewControllerAnimated(false);
        QVERIFY(settled());
        QVERIFY(ScreenDriver(window.get()).waitForText(QStringLiteral("统计服务忙")));
        QCOMPARE(screen->rows().size(), 1);
    }
};

SA_TEST_MAIN(TstCourseSignLeaderLevels)
#include "tst_coursesign_leader_levels.moc"
