// The counselor's plain report lists: their alerts on every appearance and a failed load's text
// shown once; and the counselor's walk through the reports.
#include "CourseSignReportsFixture.h"

// Drives the counselor's report screens, and one leader's list, through the fixture's navigation
// stack and window. The cases on empty lists and failures replace a server reply, then watch
// alerts, texts and request counts. The walk installs no handler: it goes from screen to screen by
// tapping rows, takes each pushed screen with top<>(), and compares figures read before a change
// with those after it. Loads finish later than the tap or push that starts them, so results are
// polled with TestSupport::waitFor before they are read.
class TstCourseSignReportCounselor : public CourseSignReportsFixture {
    Q_OBJECT

private:
    // Returns the first alert in either presentation chain, or null when there is none, so the
    // cases can poll it both for an alert appearing and for its going away.
    UIAlertController* alert() const
    {
        for (UIViewController* p = nav->presentedViewController(); p; p = p->presentedViewController())
            if (auto* a = qobject_cast<UIAlertController*>(p)) return a;
        // Second chain, from the top screen, for an alert not reachable from nav itself. The stack
        // must already hold a screen, because topViewController() is dereferenced unchecked.
        for (UIViewController* p = nav->topViewController()->presentedViewController(); p; p = p->presentedViewController())
            if (auto* a = qobject_cast<UIAlertController*>(p)) return a;
        return nullptr;
    }

private slots:
    void initTestCase() { setUpSuite(); }
    // Qt Test runs init and cleanup around each case, and around each data row of a data-driven
    // one.
    void init() { setUpCase(); }
    void cleanup() { tearDownCase(); }

    // No class today: the alert on every appearance; the request carries the user alone.
    void todayAlertEveryAppearance()
    {
        // The reply succeeds but has no list key at all; the screen has to take that as no
        // classes.
        server.setHandler(kRptCur + "getClassSum", [](const DevRequest&) { return DevReply::success(QJsonObject{}); });
        auto* s = new CounselorTodayCourseSignStatisticController;
        openStack(s);
        QCOMPARE(s->title(), QStringLiteral("03月02日"));
        ScreenDriver ui(window.get());
        // Round 1 is the opening, round 2 the reappearance. The request count must equal the
        // round, so an alert repeated without a new load would fail.
        for (int round = 1; round <= 2; ++round) {
            QVERIFY(TestSupport::waitFor([&] { return alert() != nullptr; }));
            QVERIFY(ui.waitForText(QStringLiteral("今天无可查询数据")));
            QVERIFY(ui.tapText(QStringLiteral("确定")));
            // The old alert must be gone before the screen reappears, or the next round's wait
            // would be met by it.
            QVERIFY(TestSupport::waitFor([&] { return alert() == nullptr; }));
            QCOMPARE(server.requestCount(kRptCur + "getClassSum"), round);
            if (round == 1) QVERIFY(reappear());
        }
        // Whole objects are compared, so an extra parameter fails as surely as a missing one.
        QCOMPARE(server.lastRequest(kRptCur + "getClassSum")->params, (QJsonObject{{"userId", DemoAccounts::kCounselor}}));
    }

    void classAlertEveryAppearance()
    {
        // Here the list is present but empty, unlike the reply without a key in
        // todayAlertEveryAppearance.
        server.setHandler(kRptCur + "getStdSum", [](const DevRequest&) {
            return DevReply::success(QJsonObject{{"stdSumList", QJsonArray()}});
        });
        auto* s = new CounselorTodayClassStatisticController;
        CounselorClassDetail cls;
        cls.classId = 301;
        cls.className = QStringLiteral("软件2301");
        // Class and user are set before openStack, since opening the screen sends the first
        // request.
        s->classStatistic = cls;
        s->curUserId = DemoAccounts::kCounselor;
        openStack(s);
        QCOMPARE(s->title(), QStringLiteral("软件2301"));
        ScreenDriver ui(window.get());
        for (int round = 1; round <= 2; ++round) {
            QVERIFY(TestSupport::waitFor([&] { return alert() != nullptr; }));
            QVERIFY(ui.waitForText(QStringLiteral("班级内无学生上课统计")));
            QVERIFY(ui.tapText(QStringLiteral("确定")));
            QVERIFY(TestSupport::waitFor([&] { return alert() == nullptr; }));
            if (round == 1) QVERIFY(reappear());
        }
        QCOMPARE(server.requestCount(kRptCur + "getStdSum"), 2);
    }

    // A failed load of a counselor's or a leader's list shows the server's text once and the
    // screen stays, also when the loading overlay has gone before the failure came.
    void failedLoadShowsItsTextOnce_data()
    {
        // The order matters: the test body picks its screen by index, 0, 1 and otherwise the
        // majors.
        HeldFailure::addRows({QStringLiteral("today's classes"), QStringLiteral("a class's students today"),
                              QStringLiteral("a grade's majors")});
    }
    void failedLoadShowsItsTextOnce()
    {
        QFETCH(int, screen);
        QFETCH(bool, overlayTakenAway);
        UIViewController* s = nullptr;
        QString path;
        if (screen == 0) {
            path = kRptCur + "getClassSum";
            s = new CounselorTodayCourseSignStatisticController;
        } else if (screen == 1) {
            path = kRptCur + "getStdSum";
            auto* students = new CounselorTodayClassStatisticController;
            CounselorClassDetail cls;
            cls.classId = 301;
            students->classStatistic = cls;
            students->curUserId = DemoAccounts::kCounselor;
            s = students;
        } else {
            actAs(DemoAccounts::kSchoolLeader);
            // The majors come from the history reports, so this screen also needs a term and a
            // date range.
            path = kRptHis + "getMajorSum";
            auto* majors = new AllMajorCourseSignHisStatisticController;
            majors->curUserId = DemoAccounts::kSchoolLeader;
            majors->curTermId = 31;
            majors->academyId = 11;
            majors->gradeId = 2023;
            majors->beginTime = kRptFrom;
            majors->endTime = kRptTo;
            s = majors;
        }
        // Has to exist before openStack, so that the screen's first load is the one that fails.
        HeldFailure failing(server, path, QStringLiteral("统计暂不可用"));
        openStack(s);
        QVERIFY(failing.shownOnce(s->view(), overlayTakenAway));
        // Exactly one request: the failure is not followed by a retry.
        QCOMPARE(server.requestCount(path), 1);
        QCOMPARE(nav->topViewController(), s);
    }

    // From today's classes to a student's lessons; two lessons given leave show in the counts
    // on the way back; then "历史记录" down to a course's lessons.
    void counselorWalk()
    {
        // In the evening, when every lesson of the day has begun and counts (a lesson not yet
        // begun is in no count).
        AppClock::setOverride(QDateTime(kRptDay, QTime(21, 0)));
        // The server judges by its own clock which lessons have begun, so it must be moved along
        // with the app's.
        server.clock().setNow(AppClock::now());
        auto* today = new CounselorTodayCourseSignStatisticController;
        openStack(today);
        ScreenDriver ui(window.get());
        QVERIFY(TestSupport::waitFor([&] { return today->classStatistcArray().size() == 1; }));
        QVERIFY(ui.waitForText(QStringLiteral("软件2301")));
        ui.screenshot(QStringLiteral("reports_counselor_today"));
        QCOMPARE(today->navigationItem()->rightBarButtonItem()->title(), QStringLiteral("历史记录"));
        // Kept by value before anything changes, to measure the later reload against; an absent
        // count reads as -1.
        const qint64 leaveBefore = today->classStatistcArray().first().leaveCnt.value_or(-1);
        QVERIFY(tapRow(today->tableView(), 0));

        auto* cls = top<CounselorTodayClassStatisticController>();
        QVERIFY(cls);
        QCOMPARE(cls->title(), QStringLiteral("软件2301"));
        QVERIFY(TestSupport::waitFor([&] { return !cls->stdStatisticArray().isEmpty(); }));
        ui.screenshot(QStringLiteral("reports_counselor_class_today"));
        // The student is found by id, not by a fixed position. If absent, row stays -1 and the
        // check below stops the case before at(row).
        int row = -1;
        for (int i = 0; i < cls->stdStatisticArray().size(); ++i) {
            if (cls->stdStatisticArray().at(i).stdId == 514) row = i;   // 赵子轩
        }
        QVERIFY(row >= 0);
        const qint64 studentLeaveBefore = cls->stdStatisticArray().at(row).leaveCnt.value_or(-1);
        QVERIFY(tapRow(cls->tableView(), row));

        auto* lessons = top<CounselorTodayStdStatisticController>();
        QVERIFY(lessons);
        QVERIFY(TestSupport::waitFor([&] { return lessons->lessonStatisticArray().size() == kClassLessonsToday; }));
        QVERIFY(!lessons->navigationItem()->backBarButtonItem());
        // A picked lesson already on leave adds nothing to the counts, so the expected rise is 2
        // minus this number: 2 when none was on leave, 1 when one of the two picked was.
        int alreadyOnLeave = 0;
        for (const auto& l : lessons->lessonStatisticArray()) alreadyOnLeave += l.signStatusName == QStringLiteral("请假");
        QVERIFY(ui.tapText(QStringLiteral("编辑")));
        QVERIFY(tapRow(lessons->tableView(), 0));
        QVERIFY(tapRow(lessons->tableView(), 1));
        QVERIFY(ui.tap(lessons->toolView()->buttonFor(4)));
        // The first request was the opening load; the second is the reload after the saved change.
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kRptCur + "getStdSignDetail") == 2; }));
        // The size is tested first, which keeps at(1) in range while the rows are being replaced.
        QVERIFY(TestSupport::waitFor([&] {
            return lessons->lessonStatisticArray().size() == kClassLessonsToday &&
                   lessons->lessonStatisticArray().at(1).signStatusName == QStringLiteral("请假");
        }));
        ui.screenshot(QStringLiteral("reports_counselor_student_today"));

        nav->popViewControllerAnimated(false);
        QVERIFY(settled());
        // The list reloads on return, so the old count may still be there at first. With 0 before
        // and none on leave, this waits for 2.
        QVERIFY(TestSupport::waitFor([&] {
            return cls->stdStatisticArray().size() > row &&
                   cls->stdStatisticArray().at(row).leaveCnt.value_or(-1) == studentLeaveBefore + 2 - alreadyOnLeave;
        }));
        nav->popViewControllerAnimated(false);
        QVERIFY(settled());
        // The class total must rise by the same amount as the student's own count.
        QVERIFY(TestSupport::waitFor([&] {
            return today->classStatistcArray().size() == 1 &&
                   today->classStatistcArray().first().leaveCnt.value_or(-1) == leaveBefore + 2 - alreadyOnLeave;
        }));

        // The term's road.
        QVERIFY(ui.tapText(QStringLiteral("历史记录")));
        auto* classes = top<CounselorHisCourseSignController>();
        QVERIFY(classes);
        QVERIFY(TestSupport::waitFor([&] { return classes->rows().size() == 1; }));
        // The summary row is tapped first to unfold it; only then is there a sub-row to tap.
        QVERIFY(tapSummary(classes->tableView(), 0));
        ui.screenshot(QStringLiteral("reports_counselor_term_classes"));
        QVERIFY(tapSubRow(classes->tableView(), 0));
        auto* students = top<CounselorHisCourseSignClassController>();
        QVERIFY(students);
        QCOMPARE(students->title(), QStringLiteral("软件2301"));
        QVERIFY(TestSupport::waitFor([&] { return students->rows().size() >= 4; }));
        QCOMPARE(students->heightForRowAtIndexPath(students->tableView(), rptRow(0)), 42.0);
        QVERIFY(qobject_cast<CourseSignStdSummaryCell*>(students->tableView()->cellForRow(rptRow(0))));
        QVERIFY(tapSummary(students->tableView(), 0));
        ui.screenshot(QStringLiteral("reports_counselor_term_students"));
        QVERIFY(tapSubRow(students->tableView(), 0));
        auto* courses = top<CounselorHisCourseSignStdController>();
        QVERIFY(courses);
        QCOMPARE(courses->title(), students->stdStatisticArray().at(0).stdName.value_or(QString()));
        // The back item belongs to the screen below, so it is read from students, not from
        // courses.
        QCOMPARE(students->navigationItem()->backBarButtonItem()->title(), QStringLiteral("返回"));
        QVERIFY(TestSupport::waitFor([&] { return !courses->rows().isEmpty(); }));
        QVERIFY(tapSummary(courses->tableView(), 0));
        ui.screenshot(QStringLiteral("reports_counselor_term_courses"));
        QVERIFY(tapSubRow(courses->tableView(), 0));
        auto* courseLessons = top<CounselorHisCourseSignLessonController>();
        QVERIFY(courseLessons);
        // The course behind the tapped row; the lesson screen's title, teacher and footer rate
        // must all agree with it.
        const CounselorHisCourseDetail course = courses->classStatistcArray().at(0);
        QCOMPARE(courseLessons->title(), course.courseName.value_or(QString()));
        QCOMPARE(courseLessons->tchName, course.tchName.value_or(QString()));
        QVERIFY(TestSupport::waitFor([&] { return !courseLessons->lessonStatisticArray().isEmpty(); }));
        QCOMPARE(courseLessons->footerLabel()->text(), CourseSignFigures::rateText(course.signRate));
        // A counselor gets a single button, for leave; a leader's lesson list has five.
        QCOMPARE(courseLessons->toolView()->buttons().size(), 1);
        ui.screenshot(QStringLiteral("reports_counselor_term_lessons"));
    }
};

// The .moc include after this must stay: the Q_OBJECT class is defined in a .cpp, so its generated
// code has to be compiled in here.
SA_TEST_MAIN(TstCourseSignReportCounselor)
#include "tst_coursesign_report_counselor.moc"
