// A lesson's sign history: its detail rows, a failure that goes back, and the walk from a
// sign to its history.
#include "CourseSignTodayFixture.h"

// Drives the sign history screens against the fixture's dev server and checks what a user would
// see. Two cases open a history screen directly with fixed ids and a canned server reply, one for
// the look of the rows and one for a failed load. The last case starts from the today list, signs
// a lesson and follows it into the history, so its expected figures depend on the seeded term plus
// that one sign. The server, window and navigation stack come from the fixture, and each step
// waits for its state before the next one reads it.
class TstCourseSignTodayHistory : public CourseSignTodayFixture {
    Q_OBJECT

private slots:
    // Qt Test runs initTestCase and cleanupTestCase once for the class, but init and cleanup
    // around every test function and every data row.
    void initTestCase() { setUpSuite(); }
    void cleanupTestCase() { tearDownSuite(); }
    void init() { setUpCase(); }
    void cleanup() { tearDownCase(); }

    void historyDetailRows()
    {
        // The reply comes as lesson 12, lesson 2, then one with no number, and the screen must
        // list them the other way round. Sorting by name as text would put 第12次课 before 第2次课 and
        // fail.
        server.setHandler(kCourseLessons, [](const DevRequest&) {
            QJsonArray list{
                QJsonObject{{"stdCourseNumId", 12}, {"stdCourseNumName", "第12次课"}, {"signStatus", 2}, {"signStatusName", "迟到"},
                            {"beginTime", todayAt("08:00:00")}, {"endTime", todayAt("09:40:00")}, {"lastSignTime", todayAt("09:35:10")}},
                QJsonObject{{"stdCourseNumId", 2}, {"stdCourseNumName", "第2次课"}, {"signStatus", 1}, {"signStatusName", "已签到"},
                            {"beginTime", "2026-02-22 14:00:00"}, {"endTime", "2026-02-22 15:40:00"},
                            {"firstSignTime", "2026-02-22 13:55:00"}, {"lastSignTime", "2026-02-22 15:35:00"}},
                QJsonObject{{"stdCourseNumName", "第0次课"}, {"signStatusName", "未签到"}}};
            return DevReply::success(QJsonObject{{"stdCourseDetailList", list}});
        });
        auto* detail = new StdCourseSignHisDetailController;
        detail->stdId = 501;
        detail->curTermId = 31;
        detail->courseId = 301;
        detail->setTitle(QStringLiteral("高等数学"));
        openStack(detail);
        QVERIFY(TestSupport::waitFor([&] { return detail->statisticArray().size() == 3; }));
        // QJsonValue(301) is a number, so an id sent as the string "301" would not match.
        QCOMPARE(server.lastRequest(kCourseLessons)->params.value("courseId"), QJsonValue(301));
        QCOMPARE(detail->statisticArray().at(0).stdCourseNumName, std::optional<QString>("第0次课"));
        QCOMPARE(detail->statisticArray().at(1).stdCourseNumName, std::optional<QString>("第2次课"));
        QCOMPARE(detail->statisticArray().at(2).stdCourseNumName, std::optional<QString>("第12次课"));
        ScreenDriver ui(window.get());
        // A timeout here only prints the texts on screen to help find the cause; the check after
        // it is what fails the case.
        if (!ui.waitForText(QStringLiteral("2026年02月22日 星期日 14:00-15:40"))) qWarning() << ui.visibleTexts();
        QVERIFY(ui.hasText(QStringLiteral("2026年02月22日 星期日 14:00-15:40")));
        QVERIFY(ui.hasText(QStringLiteral("2026年03月02日 星期一 08:00-09:40")));
        ui.screenshot("coursesign_history_lessons");
        // Rows follow the sorted list: 0 is the lesson without times, 1 is lesson 2 and 2 is
        // lesson 12.
        auto cellOf = [&](int row) {
            return qobject_cast<StdHisCourseDetailCell*>(detail->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
        };
        QCOMPARE(cellOf(0)->signStatusLabel->textColor(), Palette::alarm());
        QCOMPARE(cellOf(1)->signStatusLabel->textColor(), Palette::theme());
        QCOMPARE(cellOf(2)->signStatusLabel->textColor(), Palette::textLight());
        // The label shows the first sign, 13:55, not the lesson's begin at 14:00.
        QCOMPARE(cellOf(1)->beginTimeLabel->text(), QStringLiteral("13:55"));
        QCOMPARE(cellOf(1)->beginTimeLabel->textColor(), Palette::textLight());
        // Lesson 12 has a last sign but no first one, so the begin side reads 未签到 in the alarm
        // colour while the end side still shows 09:35, from 09:35:10 without its seconds.
        QCOMPARE(cellOf(2)->beginTimeLabel->text(), QStringLiteral("未签到"));
        QCOMPARE(cellOf(2)->beginTimeLabel->textColor(), Palette::alarm());
        QCOMPARE(cellOf(2)->endTimeLabel->text(), QStringLiteral("09:35"));
        QCOMPARE(cellOf(0)->courseTimeLabel->text(), QStringLiteral("  -"));   // no times: empty parts
        server.removeHandler(kCourseLessons);
    }

    void historyFailurePops_data()
    {
        // The column's name and type must match the QFETCH in the test function.
        QTest::addColumn<bool>("summary");
        QTest::newRow("summary") << true;
        QTest::newRow("lessons") << false;
    }
    void historyFailurePops()
    {
        QFETCH(bool, summary);
        const QString path = summary ? kCourseSums : kCourseLessons;
        server.setHandler(path, [](const DevRequest&) { return DevReply::failure(500, QStringLiteral("记录暂不可用")); });
        // Both screens are held by their base class so that the steps after the branch serve
        // either row; only the lessons screen needs a course id.
        UIViewController* screen = nullptr;
        if (summary) {
            auto* s = new StdCourseSignHisSummaryController;
            s->stdId = 501;
            s->curTermId = 31;
            screen = s;
        } else {
            auto* d = new StdCourseSignHisDetailController;
            d->stdId = 501;
            d->curTermId = 31;
            d->courseId = 301;
            screen = d;
        }
        openStack(screen);
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(QStringLiteral("记录暂不可用")));
        // The first controller is the bottom of the stack, so landing on it shows that the failed
        // screen has left.
        QVERIFY(landsOn(nav->viewControllers().first()));
        server.removeHandler(path);
    }

    // The demo student signs the open lesson from the today list, sees its new state, then
    // reads the history: the course's sums, its lessons, and the sums again on return.
    void walkSignThenHistory()
    {
        // In 高等数学's start window (07:45-08:15).
        AppClock::setOverride(QDateTime(kDay, QTime(8, 5)));
        // The server takes its time from the overridden app clock, so the override must be set
        // first. Both sides then agree that it is 08:05.
        server.clock().setNow(AppClock::now());
        termRegister = LessonRegister::fresh(server);   // the term as seeded: no record of an earlier case
        LeaveWorld::install(server);   // the agreed leaves: their lessons read 请假 by the counselor
        // The world is kept because its question bank supplies the right answers further down.
        world = CourseSignWorld::install(server);
        StdCourseSignMainController* s = openToday();
        QVERIFY(s);
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(QStringLiteral("高等数学可进行上课签到")));
        QVERIFY(ui.tap(s->locImageView()));
        // Waiting for the transition to end as well keeps the later push from starting while this
        // one is still running.
        QVERIFY(TestSupport::waitFor([&] { return qobject_cast<LocationViewController*>(nav->topViewController()) && !nav->isInTransition(); }));
        auto* step = qobject_cast<LocationViewController*>(nav->topViewController());
        QCOMPARE(step->stdPlanId, std::optional<double>(CourseSignWorld::kStartSignPlan));
        // Sign through the answering screen with the step's inputs (the place step's own
        // search is driven in the place step's suite).
        auto* answering = new StdCourseSignAnswerViewController;
        // The place step holds the plan id as a double, the answering screen as a qint64. The
        // check above has already shown that it is set.
        answering->stdPlanId = qint64(*step->stdPlanId);
        answering->signType = *step->signType;
        answering->couresName = step->couresName;
        answering->courseId = *step->courseId;
        answering->userId = *step->userId;
        answering->timeReplaceStandard = step->timeReplaceStandard;
        answering->theCurSignEnd = step->theCurSignEnd;
        nav->pushViewController(answering, false);
        QVERIFY(TestSupport::waitFor([&] { return answering->questionArray().size() == 3; }));
        // Each question's title must be on screen before its options are tapped, or a tap could
        // meet the previous question.
        for (const StdQuestionTopicList& q : answering->questionArray()) {
            QVERIFY(ui.waitForText(*q.questionTitle));
            const CourseSignWorld::Question bankQ = *world->question(*q.questionId);
            for (const auto& o : bankQ.options) {
                // Options are pairs of key and text: the key is matched against the right answers
                // and the text is tapped. A question with several right keys gets a tap for each.
                if (bankQ.right.contains(o.first)) QVERIFY(ui.tapText(o.second));
            }
            // The same button confirms every question; after the third the success message is
            // expected.
            QVERIFY(ui.tap(answering->countButton()));
        }
        QVERIFY(dismiss(answering, QStringLiteral("签到成功")));
        // Both the answering screen and the place step beneath it must be gone for the today list
        // to be on top again.
        QVERIFY(landsOn(s));
        QVERIFY(TestSupport::waitFor([&] {
            for (const StdSignDetailDTO& l : s->courseArray()) {
                // Signed at 08:05, after the lesson's begin: late, as every sign after the begin.
                if (l.stdPlanId == CourseSignWorld::kStartSignPlan) return l.signStatusName == QStringLiteral("迟到");
            }
            return false;
        }));
        // The state icons come from the server: the picture waits for every one asked for.
        QVERIFY(TestSupport::waitFor([&] {
            for (UITableViewCell* cell : s->tableView()->visibleCells()) {
                auto* c = qobject_cast<StdTodayCourseCell*>(cell);
                if (!c) continue;
                // A flag without a URL has no picture to wait for; only one with a URL and no
                // image yet holds the wait.
                for (UIImageView* flag : {c->firstSignFlag(), c->lastSignFlag()})
                    if (!flag->imageURL().isEmpty() && flag->image().isNull()) return false;
            }
            return true;
        }));
        ui.screenshot("coursesign_today_signed");

        QVERIFY(ui.tap(s->recordButton()));
        QVERIFY(TestSupport::waitFor([&] { return qobject_cast<StdCourseSignHisSummaryController*>(nav->topViewController()); }));
        auto* summary = qobject_cast<StdCourseSignHisSummaryController*>(nav->topViewController());
        QCOMPARE(summary->title(), QStringLiteral("2025-2026学年第二学期"));
        QCOMPARE(summary->stdId, qint64(501));
        QCOMPARE(summary->curTermId, qint64(31));
        if (!ui.waitForText(QStringLiteral("授课教师：王芳"))) qWarning() << ui.visibleTexts();
        QVERIFY(ui.hasText(QStringLiteral("授课教师：王芳")));
        // 高等数学 of the term so far: today's lesson signed late and the six before it, each as
        // its signs or its agreed leave left it; the states add up to the lessons.
        QVERIFY(ui.hasText(QStringLiteral("应签到：7")));
        // The five states add up to the lessons due: 2 + 2 + 1 + 1 + 1 = 7.
        QVERIFY(ui.hasText(QStringLiteral("签到：2 |")));
        QVERIFY(ui.hasText(QStringLiteral("迟到：2 |")));
        QVERIFY(ui.hasText(QStringLiteral("早退：1 |")));
        QVERIFY(ui.hasText(QStringLiteral("请假：1")));
        QVERIFY(ui.hasText(QStringLiteral("未签到：1")));
        ui.screenshot("coursesign_history_courses");
        // Taken before leaving the sums, so that the reload on return can be told from the first
        // load.
        const int sums = server.requestCount(kCourseSums);
        QVERIFY(ui.tapText(QStringLiteral("高等数学")));
        QVERIFY(TestSupport::waitFor([&] { return qobject_cast<StdCourseSignHisDetailController*>(nav->topViewController()); }));
        auto* detail = qobject_cast<StdCourseSignHisDetailController*>(nav->topViewController());
        QCOMPARE(detail->title(), QStringLiteral("高等数学"));
        QVERIFY(TestSupport::waitFor([&] { return detail->statisticArray().size() == 7; }));
        // Today's lesson is the newest of the term so far, so it comes last in the ascending list.
        QCOMPARE(detail->statisticArray().last().stdPlanId, std::optional<qint64>(CourseSignWorld::kStartSignPlan));
        QCOMPARE(detail->statisticArray().last().signStatusName, std::optional<QString>("迟到"));
        QMap<QString, int> states;   // the lessons by state, as the sums count them
        // A lesson without a state name is counted under an empty key, which makes the comparison
        // below fail instead of passing unnoticed.
        for (const auto& l : detail->statisticArray()) ++states[l.signStatusName.value_or(QString())];
        QCOMPARE(states, (QMap<QString, int>{{"已签到", 2}, {"迟到", 2}, {"早退", 1}, {"请假", 1}, {"未签到", 1}}));
        QVERIFY(ui.waitForText(QStringLiteral("第1次课")));
        ui.screenshot("coursesign_history_course_lessons");
        nav->popViewControllerAnimated(false);
        // Coming back must ask for the sums exactly once more; the wait needs the count to equal
        // the earlier one plus one.
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kCourseSums) == sums + 1; }));
    }
};

// The class has Q_OBJECT inside a .cpp, so the moc output has to be included here for its
// meta-object code to be built.
SA_TEST_MAIN(TstCourseSignTodayHistory)
#include "tst_coursesign_today_history.moc"
