// Both leaders through the demo world: the school leader's and the academy leader's roads.
#include "CourseSignLeadersFixture.h"

class TstCourseSignLeaderRoads : public CourseSignLeadersFixture {
    Q_OBJECT

private slots:
    void initTestCase() { setUpSuite(); }
    void init() { setUpCase(); }
    void cleanup() { tearDownCase(); }

    // The school leader: overview, academies, a grade, a major, a class, a student and two of
    // the student's lessons changed to "迟到".
    void schoolLeaderRoad()
    {
        // In the afternoon, when the first two lessons of every class have begun (a lesson not
        // yet begun is listed nowhere, and is never set to 迟到).
        AppClock::setOverride(QDateTime(kLdrDay, QTime(16, 30)));
        server.clock().setNow(AppClock::now());
        auto* s = new SchoolCourseSignTodayStatisticController;
        openStack(s);
        QVERIFY(TestSupport::waitFor([&] { return s->schoolLabel()->text() == QStringLiteral("江城理工大学"); }));
        QVERIFY(s->shouldNumLabel->text().toInt() > 0);
        QVERIFY(ScreenDriver(window.get()).tap(s->schoolButton()));
        auto* academies = top<AllAcademyCourseSignTodayStatisticController>();
        QVERIFY(academies);
        QVERIFY(TestSupport::waitFor([&] { return academies->rows().size() > 1; }));
        QVERIFY(tapSubRow(academies->tableView(), 0));
        auto* grades = top<AllGradeCourseSignTodayStatisticController>();
        QVERIFY(grades);
        QVERIFY(TestSupport::waitFor([&] { return !grades->rows().isEmpty(); }));
        QCOMPARE(grades->rows().first().name, QStringLiteral("2023级"));
        QVERIFY(tapSubRow(grades->tableView(), 0));
        auto* majors = top<AllMajorCourseSignTodayStatisticController>();
        QVERIFY(majors);
        QCOMPARE(majors->gradeId, std::optional<qint64>(2023));
        QVERIFY(TestSupport::waitFor([&] { return !majors->rows().isEmpty(); }));
        QVERIFY(tapSubRow(majors->tableView(), 0));
        auto* classes = top<AllClassCourseSignTodayStatisticController>();
        QVERIFY(classes);
        QVERIFY(classes->title().startsWith(QStringLiteral("2023")));
        QVERIFY(TestSupport::waitFor([&] { return !classes->rows().isEmpty(); }));
        QVERIFY(tapSubRow(classes->tableView(), 0));
        auto* students = top<AllStdCourseSignTodayStatisticController>();
        QVERIFY(students);
        QVERIFY(TestSupport::waitFor([&] { return !students->stdStatisticArray().isEmpty(); }));
        QVERIFY(tapSubRow(students->tableView(), 0));
        auto* lessons = top<AllCourseTodayStatisticController>();
        QVERIFY(lessons);
        // The student's lessons of today that have begun, and only those.
        QSet<qint64> begun;
        const QDateTime now = server.clock().now();
        for (qint64 id : world->plansOfStudent(lessons->stdId.value_or(0))) {
            const QDateTime begin = QDateTime::fromString(world->plan(id).value("beginTime").toString(), "yyyy-MM-dd HH:mm:ss");
            if (begin.date() == kLdrDay && begin <= now) begun << id;
        }
        QVERIFY(begun.size() >= 2);
        QVERIFY(TestSupport::waitFor([&] { return lessons->lessonStatisticArray().size() == begun.size(); }));
        for (const auto& l : lessons->lessonStatisticArray()) QVERIFY(begun.contains(l.stdPlanId.value_or(0)));
        ScreenDriver ui(window.get());
        QVERIFY(ui.tapText(QStringLiteral("编辑")));
        QList<qint64> plans;
        for (int i = 0; i < 2; ++i) {
            lessons->tableView()->scrollToRowAtIndexPath(ldrRow(i), UITableViewScrollPosition::Middle, false);
            QVERIFY(ui.tap(lessons->tableView()->cellForRowAtIndexPath(ldrRow(i))));
            plans << lessons->lessonStatisticArray().at(i).stdPlanId.value();
        }
        QVERIFY(ui.tap(lessons->toolView()->buttonFor(2)));
        QVERIFY(TestSupport::waitFor([&] {
            return world->plan(plans.at(0)).value("signStatus") == QJsonValue(2) && world->plan(plans.at(1)).value("signStatus") == QJsonValue(2);
        }));
    }

    // The academy leader: the academy's figures, its tree of one academy (four rows, the academy
    // fixed), a class's history down to a course's lessons; other academies are refused.
    void academyLeaderRoad()
    {
        actAs(DemoAccounts::kAcademyLeader);
        auto* a = new AcademyCourseSignTodayStatisticController;
        openStack(a);
        QVERIFY(TestSupport::waitFor([&] { return a->academyLabel()->text() == QStringLiteral("计算机科学与技术学院"); }));
        a->navigationItem()->rightBarButtonItem()->trigger();
        auto* f = top<CourseSignFilterController>();
        QVERIFY(f);
        QVERIFY(TestSupport::waitFor([&] { return f->schoolBO().has_value(); }));
        QCOMPARE(f->showLineNum(), 4);
        QVERIFY(f->isFixedRow(2));
        QCOMPARE(filterContent(f, 2), QStringLiteral("计算机科学与技术学院"));
        QCOMPARE(f->tableView()->cellForRowAtIndexPath(ldrRow(3))->accessoryType(), UITableViewCellAccessoryType::DisclosureIndicator);
        ScreenDriver(window.get()).screenshot(QStringLiteral("leaders_filter_academy_leader"));
        QVERIFY(choose(f, 0, {1, 1, 0}));   // from the 1st of February
        QVERIFY(choose(f, 3, {1}));         // 2023级
        QVERIFY(choose(f, 4, {1}));         // 软件工程
        QVERIFY(choose(f, 5, {1}));         // 软件2301
        f->query();
        auto* students = top<AllStdCourseSignHisStatisticController>();
        QVERIFY(students);
        QCOMPARE(students->title(), QStringLiteral("软件2301"));
        QCOMPARE(students->beginTime, QStringLiteral("2026-02-01"));
        QVERIFY(TestSupport::waitFor([&] { return !students->stdStatisticArray().isEmpty(); }));
        QVERIFY(tapSubRow(students->tableView(), 0));
        auto* courses = top<AllCourseHisStatisticController>();
        QVERIFY(courses);
        QVERIFY(TestSupport::waitFor([&] { return !courses->courseStatisticArray().isEmpty(); }));
        QVERIFY(tapSubRow(courses->tableView(), 0));
        auto* lessons = top<CourseHisStatisticController>();
        QVERIFY(lessons);
        QVERIFY(TestSupport::waitFor([&] { return !lessons->lessonStatisticArray().isEmpty(); }));

        // Another academy's grades are refused with the server's message.
        auto* other = new AllGradeCourseSignTodayStatisticController;
        other->curUserId = DemoAccounts::kAcademyLeader;
        other->academyId = 12;
        nav->pushViewController(other, false);
        QVERIFY(ScreenDriver(window.get()).waitForText(QStringLiteral("无权查看其他学院的签到统计")));
        QVERIFY(other->rows().isEmpty());
    }
};

SA_TEST_MAIN(TstCourseSignLeaderRoads)
#include "tst_coursesign_leader_roads.moc"
