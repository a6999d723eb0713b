// The lesson lists of the reports: the counselor's and the leader's changes of sign states,
// failed changes and reloads, today's road and the history's lessons.
#include "CourseSignReportsFixture.h"

namespace {

QList<qint64> rptUpdPlans(const DevRequest& r)
{
    QList<qint64> out;
    for (const QJsonValue& v : r.params.value("updList").toArray()) out << v.toObject().value("stdPlanId").toInteger();
    return out;
}

} // namespace

class TstCourseSignReportLessons : public CourseSignReportsFixture {
    Q_OBJECT

private:
    // Those of them whose lesson has begun by the server's clock: the lists hold and count only
    // these (a lesson not yet begun is in no count and no list).
    QList<qint64> todayBegun(qint64 stdId)
    {
        QList<qint64> out;
        const QDateTime now = server.clock().now();
        for (qint64 id : todayPlans(stdId)) {
            const QDateTime begin = QDateTime::fromString(world->plan(id).value("beginTime").toString(), "yyyy-MM-dd HH:mm:ss");
            if (begin.isValid() && begin <= now) out << id;
        }
        return out;
    }
    // The plans a lesson list shows, top down.
    static QList<qint64> shownPlans(const CounselorTodayStdStatisticController* s)
    {
        QList<qint64> out;
        for (const auto& l : s->lessonStatisticArray()) out << l.stdPlanId.value_or(0);
        return out;
    }

private slots:
    void initTestCase() { setUpSuite(); }
    void init() { setUpCase(); }
    void cleanup() { tearDownCase(); }

    // The counselor's today lessons against the world: "请假" alone, centred; picking order
    // is the update order and picking again unpicks; nothing picked sends nothing; success
    // reloads the world's states, still editing and nothing picked.
    void counselorLeaveChange()
    {
        // At noon: the morning's two lessons have begun and are listed, the afternoon's and the
        // evening's are not.
        AppClock::setOverride(QDateTime(kRptDay, QTime(12, 0)));
        server.clock().setNow(AppClock::now());
        const qint64 stdId = 511;   // 王雨桐, a student of the counselor's class
        const QList<qint64> plans = todayBegun(stdId);
        QCOMPARE(todayPlans(stdId).size(), kClassLessonsToday);
        QVERIFY(plans.size() >= 2 && plans.size() < kClassLessonsToday);
        auto* s = new CounselorTodayStdStatisticController;
        s->stdId = stdId;
        s->curUserId = DemoAccounts::kCounselor;
        s->setTitle(QStringLiteral("学生"));
        openStack(s);
        QVERIFY(TestSupport::waitFor([&] { return !s->lessonStatisticArray().isEmpty(); }));
        QCOMPARE(shownPlans(s), plans);
        QCOMPARE(server.lastRequest(kRptCur + "getStdSignDetail")->params,
                 (QJsonObject{{"stdId", stdId}, {"signStatus", 9}}));
        QCOMPARE(s->toolView()->buttons().size(), 1);
        UIButton* leave = s->toolView()->buttonFor(4);
        QVERIFY(leave);
        QCOMPARE(leave->currentTitle(), QStringLiteral("请假"));
        QVERIFY(!s->toolView()->buttonFor(1));

        // Outside editing a tap picks nothing.
        QVERIFY(tapRow(s->tableView(), 0));
        QVERIFY(s->tableView()->indexPathsForSelectedRows().isEmpty());

        ScreenDriver ui(window.get());
        QVERIFY(ui.tapText(QStringLiteral("编辑")));
        QVERIFY(s->isEditing());
        QCOMPARE(s->editItem()->title(), QStringLiteral("完成"));
        QVERIFY(TestSupport::waitFor([&] { return s->toolView()->isShown(); }));
        QVERIFY(qAbs(leave->geometry().center().x() - s->toolView()->width() / 2) <= 1);

        QVERIFY(ui.tap(leave));   // nothing picked
        QTest::qWait(50);
        QCOMPARE(server.requestCount(kRptUpdate), 0);

        QVERIFY(tapRow(s->tableView(), 1));
        QVERIFY(tapRow(s->tableView(), 0));
        QVERIFY(tapRow(s->tableView(), 1));   // unpicked
        QVERIFY(tapRow(s->tableView(), 1));   // picked again, now last
        QCOMPARE(s->selectArrayIndex(), (QList<int>{0, 1}));
        ui.screenshot(QStringLiteral("reports_counselor_lessons_editing"));
        QVERIFY(ui.tap(leave));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kRptUpdate) == 1; }));
        const DevRequest upd = *server.lastRequest(kRptUpdate);
        QCOMPARE(upd.params.value("userId"), QJsonValue(DemoAccounts::kCounselor));
        QCOMPARE(rptUpdPlans(upd), (QList<qint64>{plans.at(0), plans.at(1)}));
        for (const QJsonValue& v : upd.params.value("updList").toArray()) {
            QCOMPARE(v.toObject().keys(), (QStringList{"signStatus", "stdPlanId"}));
            QCOMPARE(v.toObject().value("signStatus"), QJsonValue(4));
        }
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kRptCur + "getStdSignDetail") == 2; }));
        QVERIFY(TestSupport::waitFor([&] {
            auto* c = qobject_cast<CourseSignStdLessonDetailCell*>(s->tableView()->cellForRowAtIndexPath(rptRow(0)));
            return c && c->statusLabel->text() == QStringLiteral("请假");
        }));
        QCOMPARE(world->plan(plans.at(0)).value("signStatus"), QJsonValue(4));
        QCOMPARE(world->plan(plans.at(1)).value("signStatus"), QJsonValue(4));
        QVERIFY(s->isEditing());
        QCOMPARE(s->editItem()->title(), QStringLiteral("完成"));
        QVERIFY(s->selectArrayIndex().isEmpty());
        QVERIFY(!ui.waitForText(QStringLiteral("成功"), 100));
    }

    // A leader's history lessons: five states a fifth wide each; a failed change keeps the
    // picks and edit mode, and the next button sends the same lessons with its own state.
    void leaderFailedChangeKeepsPicks()
    {
        actAs(DemoAccounts::kSchoolLeader);
        auto* s = new CourseHisStatisticController;
        s->stdId = 100000 + 303 * 10 + 1;   // a student of 计科2301, a class the school gives three
        s->curUserId = DemoAccounts::kSchoolLeader;
        s->curTermId = 31;
        s->courseId = DemoSchool::classCourses(303).first();
        s->beginTime = kRptFrom;
        s->endTime = kRptTo;
        openStack(s);
        // The course's lessons of the term so far, one each school day: the spring term began two
        // Mondays before (ten school days), and today's.
        QVERIFY(TestSupport::waitFor([&] { return s->lessonStatisticArray().size() == 11; }));
        QCOMPARE(server.lastRequest(kRptHis + "getStdSignDetail")->params,
                 (QJsonObject{{"stdId", s->stdId.value()}, {"signStatus", 9}, {"termId", 31}, {"courseId", DemoSchool::classCourses(303).first()},
                              {"beginDate", kRptFrom}, {"endDate", kRptTo}}));
        const QStringList titles{"签到", "迟到", "早退", "请假", "未签到"};
        QCOMPARE(s->toolView()->buttons().size(), 5);
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(s->toolView()->buttons().at(i)->currentTitle(), titles.at(i));
            QVERIFY(qAbs(s->toolView()->buttons().at(i)->width() - s->toolView()->width() / 5) <= 1);
        }
        server.setHandler(kRptUpdate, [](const DevRequest&) { return DevReply::failure(5009, QStringLiteral("修改失败")); });
        ScreenDriver ui(window.get());
        QVERIFY(ui.tapText(QStringLiteral("编辑")));
        QVERIFY(tapRow(s->tableView(), 2));
        QVERIFY(tapRow(s->tableView(), 0));
        QVERIFY(ui.tap(s->toolView()->buttonFor(2)));
        QVERIFY(ui.waitForText(QStringLiteral("修改失败")));
        QCOMPARE(s->selectArrayIndex(), (QList<int>{2, 0}));
        QVERIFY(s->isEditing());
        QVERIFY(ui.waitForTextGone(QStringLiteral("修改失败")));
        QVERIFY(ui.tap(s->toolView()->buttonFor(0)));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kRptUpdate) == 2; }));
        const DevRequest again = *server.lastRequest(kRptUpdate);
        QCOMPARE(rptUpdPlans(again),
                 (QList<qint64>{s->lessonStatisticArray().at(2).stdPlanId.value(), s->lessonStatisticArray().at(0).stdPlanId.value()}));
        QCOMPARE(again.params.value("updList").toArray().first().toObject().value("signStatus"), QJsonValue(0));
        QCOMPARE(server.requestCount(kRptHis + "getStdSignDetail"), 1);
    }

    // The academy leader's today students of a class, against the world: a student's sub-row
    // opens the student's lessons of today, where any state may be set within the academy.
    void leaderTodayRoad()
    {
        actAs(DemoAccounts::kAcademyLeader);
        auto* s = new AllStdCourseSignTodayStatisticController;
        s->curUserId = DemoAccounts::kAcademyLeader;
        s->classId = 302;
        s->setTitle(QStringLiteral("软件2302"));
        openStack(s);
        QVERIFY(TestSupport::waitFor([&] { return !s->stdStatisticArray().isEmpty(); }));
        QCOMPARE(server.lastRequest(kRptCur + "getStdSum")->params,
                 (QJsonObject{{"userId", DemoAccounts::kAcademyLeader}, {"classId", 302}, {"signStatus", 9}}));
        QVERIFY(s->stdStatisticArray().first().signRate.has_value());
        QVERIFY(qobject_cast<CourseSignStdSummaryCell*>(s->tableView()->cellForRow(rptRow(0))));
        QVERIFY(tapSummary(s->tableView(), 0));
        QVERIFY(TestSupport::waitFor([&] { return s->tableView()->isExpanded(rptRow(0)); }));
        QVERIFY(tapSubRow(s->tableView(), 0));
        auto* lessons = top<AllCourseTodayStatisticController>();
        QVERIFY(lessons);
        const StdSum student = s->stdStatisticArray().first();
        QCOMPARE(lessons->title(), student.stdName.value_or(QString()));
        QCOMPARE(lessons->stdId, student.stdId);
        QCOMPARE(lessons->curUserId, std::optional<qint64>(DemoAccounts::kAcademyLeader));
        QVERIFY(TestSupport::waitFor([&] { return !lessons->lessonStatisticArray().isEmpty(); }));
        QCOMPARE(lessons->toolView()->buttons().size(), 5);
        ScreenDriver ui(window.get());
        QVERIFY(ui.tapText(QStringLiteral("编辑")));
        QVERIFY(tapRow(lessons->tableView(), 0));
        const qint64 plan = lessons->lessonStatisticArray().at(0).stdPlanId.value();
        QVERIFY(ui.tap(lessons->toolView()->buttonFor(2)));
        QVERIFY(TestSupport::waitFor([&] { return world->plan(plan).value("signStatus") == QJsonValue(2); }));
        ui.screenshot(QStringLiteral("reports_leader_lessons_today"));
        // The class's counts follow on the way back.
        nav->popViewControllerAnimated(false);
        QVERIFY(settled());
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kRptCur + "getStdSum") == 2; }));
    }

    // A change that is saved but whose reload fails keeps the screen (rows kept, nothing
    // picked, still editing); a failed first load goes back.
    void failedReloadKeepsScreen()
    {
        const qint64 stdId = 513;   // 刘思琪, of the counselor's class
        auto* s = new CounselorTodayStdStatisticController;
        s->stdId = stdId;
        s->curUserId = DemoAccounts::kCounselor;
        openStack(s);
        const QList<qint64> plans = todayBegun(stdId);
        QVERIFY(!plans.isEmpty());
        QVERIFY(TestSupport::waitFor([&] { return !s->lessonStatisticArray().isEmpty(); }));
        QCOMPARE(shownPlans(s), plans);
        ScreenDriver ui(window.get());
        QVERIFY(ui.tapText(QStringLiteral("编辑")));
        QVERIFY(tapRow(s->tableView(), 0));
        server.setHandler(kRptCur + "getStdSignDetail", [](const DevRequest&) {
            return DevReply::failure(5010, QStringLiteral("加载失败"));
        });
        QVERIFY(ui.tap(s->toolView()->buttonFor(4)));
        QVERIFY(ui.waitForText(QStringLiteral("加载失败")));
        QTest::qWait(1200);   // past the toast
        QCOMPARE(nav->topViewController(), s);
        QCOMPARE(shownPlans(s), plans);
        QVERIFY(s->isEditing());
        QVERIFY(s->selectArrayIndex().isEmpty());
        QCOMPARE(world->plan(plans.at(0)).value("signStatus"), QJsonValue(4));

        // A fresh screen whose first load fails goes back after the toast.
        auto* fresh = new CounselorTodayStdStatisticController;
        fresh->stdId = stdId;
        fresh->curUserId = DemoAccounts::kCounselor;
        nav->pushViewController(fresh, false);
        QVERIFY(ui.waitForText(QStringLiteral("加载失败")));
        QVERIFY(TestSupport::waitFor([&] { return nav->topViewController() == s && !nav->isInTransition(); }));
    }

    // The counselor's history lessons: the teacher above, the course's rate below, the short
    // row without course and teacher lines; a lesson whose time does not read shows no period.
    void counselorHistoryLessons()
    {
        server.setHandler(kRptHis + "getStdSignDetail", [](const DevRequest&) {
            QJsonArray rows{QJsonObject{{"stdPlanId", 1}, {"classroomName", "1D08-509"}, {"beginTime", "2026-03-03 23:00:00"},
                                        {"endTime", "2026-03-04 01:00:00"}, {"firstSignTime", "2026-03-03 22:56:00"},
                                        {"signStatusName", "早退"}},
                            QJsonObject{{"stdPlanId", 2}, {"beginTime", "soon"}, {"endTime", "2026-03-04 01:00:00"}}};
            return DevReply::success(QJsonObject{{"stdSignDetailList", rows}});
        });
        auto* s = new CounselorHisCourseSignLessonController;
        s->tchName = QStringLiteral("王芳");
        s->footerPromptString = QStringLiteral("签到率：92.6%");
        s->curUserId = DemoAccounts::kCounselor;
        s->curTermId = 31;
        s->stdId = 501;
        s->courseId = 301;
        openStack(s);
        QVERIFY(TestSupport::waitFor([&] { return s->lessonStatisticArray().size() == 2; }));
        QCOMPARE(server.lastRequest(kRptHis + "getStdSignDetail")->params,
                 (QJsonObject{{"stdId", 501}, {"signStatus", 9}, {"termId", 31}, {"courseId", 301}}));
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(QStringLiteral("授课教师：王芳")));
        QCOMPARE(s->footerLabel()->text(), QStringLiteral("签到率：92.6%"));
        auto* c = qobject_cast<CourseSignLessonDetailCell*>(s->tableView()->cellForRowAtIndexPath(rptRow(0)));
        QVERIFY(c);
        QCOMPARE(s->heightForRowAtIndexPath(s->tableView(), rptRow(0)), 96.0);
        QCOMPARE(c->locLabel->text(), QStringLiteral("上课地点：1D08-509"));
        QCOMPARE(c->timeLabel->text(), QStringLiteral("上课时间：03-03 23:00-01:00"));
        QCOMPARE(c->beginTimeLabel->text(), QStringLiteral("22:56"));
        QCOMPARE(c->beginTimeLabel->textColor(), Palette::textLight());
        QCOMPARE(c->endTimeLabel->text(), QStringLiteral("未签到"));
        QCOMPARE(c->endTimeLabel->textColor(), Palette::alarm());
        QCOMPARE(c->statusLabel->textColor(), Palette::textLight());
        auto* unread = qobject_cast<CourseSignLessonDetailCell*>(s->tableView()->cellForRowAtIndexPath(rptRow(1)));
        QCOMPARE(unread->timeLabel->text(), QStringLiteral("上课时间："));
        // Editing slides the column from 18 to 54.
        QCOMPARE(c->locLabel->x(), 18);
        QVERIFY(ui.tapText(QStringLiteral("编辑")));
        QVERIFY(TestSupport::waitFor([&] { return c->locLabel->x() == 54; }));
        ui.screenshot(QStringLiteral("reports_counselor_history_lessons"));
    }
};

SA_TEST_MAIN(TstCourseSignReportLessons)
#include "tst_coursesign_report_lessons.moc"
