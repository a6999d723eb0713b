// The teacher's course sign screens driven as the demo teacher T0001 would, headless, against
// the devserver library with its course-sign world: the figures' texts, the grouping of a
// lesson's students, the batch change of states on a lesson and on one student's lessons (the
// request, the screen after success and after failure, closed groups dropping their ticks),
// the open rows kept across reloads, the course range's action sheet, the world's refusals, and
// the walk from today's lessons through every teacher screen.
#include "CourseSignWorldFixture.h"
#include "support/HeldFailure.h"
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"

#include "coursesign/reports/CourseSignFigures.h"
#include "coursesign/reports/CourseSignStdLessonDetailCell.h"
#include "coursesign/reports/CourseSignSummaryCells.h"
#include "coursesign/reports/CounselorTodayCourseSignStatisticController.h"
#include "coursesign/reports/SchoolCourseSignTodayStatisticController.h"
#include "coursesign/teacher/SignStateToolBar.h"
#include "coursesign/teacher/TchHisClassSummaryController.h"
#include "coursesign/teacher/TchHisSectionSummaryController.h"
#include "coursesign/teacher/TchHisStdDetailSummaryController.h"
#include "coursesign/teacher/TchHisStdSummaryController.h"
#include "coursesign/teacher/TchHisSummaryController.h"
#include "coursesign/teacher/TchSectionDetailController.h"
#include "coursesign/teacher/TchSignCells.h"
#include "coursesign/teacher/TchTodayClassDetailController.h"
#include "coursesign/teacher/TchTodayClassSummaryController.h"
#include "coursesign/teacher/TchTodaySummaryController.h"
#include "coursesign/teacher/TeacherNibCells.h"
#include "devserver/CourseSignWorld.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DemoSchool.h"
#include "devserver/DevServer.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "foundation/time/AppClock.h"
#include "foundation/ui/NavigationBarStyle.h"
#include "foundation/ui/Palette.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIWindow.h"
#include "session/service/WholeUserInfoService.h"
#include "sign/SignInSearchByStudnetHttpTool.h"

#include <QJsonArray>
#include <QTest>

namespace {

// The paths double as keys: requests are counted, looked up and answered by the same strings, so a
// typo in one shows as a count that stays at 0. The paths below are built from this prefix during
// static initialisation, which runs in order of definition within a source, so the prefix has to
// stay first.
const QString kTchService = QStringLiteral("velmora-webapp/app/service/");
const QString kTchUpdate = kTchService + QStringLiteral("stdCourseSignService/updateSignStatusBatch");
const QString kTchToday = kTchService + QStringLiteral("rptCourseSignTchCurService/getTchCourseSum");
const QString kTchClasses = kTchService + QStringLiteral("rptCourseSignTchCurService/getTchCourseClassSum");
const QString kTchStudents = kTchService + QStringLiteral("rptCourseSignTchCurService/getStdSignDetail");
const QString kTchRanges = kTchService + QStringLiteral("rptCourseSignTchHisService/getTchCourseRangeSum");
const QString kTchRangeLessons = kTchService + QStringLiteral("rptCourseSignTchHisService/getTchCourseRangeTermNumSum");
const QString kTchLessonStudents = kTchService + QStringLiteral("rptCourseSignTchHisService/getSignDetailByTchCourseNum");
const QString kTchRangeClasses = kTchService + QStringLiteral("rptCourseSignTchHisService/getTchCourseRangeClassSum");
const QString kTchRangeStudents = kTchService + QStringLiteral("rptCourseSignTchHisService/getTchCourseRangeClassStdSum");
const QString kTchStudentLessons = kTchService + QStringLiteral("rptCourseSignTchHisService/getSignDetailByStdId");
// Several expected texts hang on this day: the titles "03月02日", the weekday "星期一" in the walk and
// the times of the made-up students. Moving it means changing those literals too.
const QDate kTeachDay(2026, 3, 2);   // a Monday

// Both kinds of table are addressed through section 0. In the expandable ones this row is the
// parent row's number, which stays the same however many sub-rows are open above it.
NSIndexPath teachRow(int row) { return NSIndexPath::indexPathForRow(row, 0); }

// Builds one student's record as the lesson replies carry it. The state name is the same "给定" for
// everyone, so a grouping that read the name instead of the number would put them all together.
QJsonObject teachStudent(qint64 plan, const QString& name, const QJsonValue& status)
{
    QJsonObject o{{"stdPlanId", plan}, {"stdName", name}, {"signStatusName", "给定"}, {"classroomName", "第一教学楼 1-203"},
                  {"beginTime", "2026-03-02 08:00:00"}, {"endTime", "2026-03-02 09:40:00"}};
    // QJsonValue::Undefined stands for a record without the field: the key is left out altogether,
    // which differs from sending null or 0.
    if (!status.isUndefined()) o["signStatus"] = status;
    return o;
}

// Reads the plan ids out of a recorded change request in the order they were sent, so a comparison
// checks the order of the entries as well as their content. An entry without a numeric id would
// read as 0.
QList<qint64> updPlans(const DevRequest& r)
{
    QList<qint64> out;
    for (const QJsonValue& v : r.params.value("updList").toArray()) out << v.toObject().value("stdPlanId").toInteger();
    return out;
}
// Collects the states as a set, which folds equal ones together: comparing with {2} proves that
// every entry of the request carried state 2, however many entries there were.
QSet<qint64> updStates(const DevRequest& r)
{
    QSet<qint64> out;
    for (const QJsonValue& v : r.params.value("updList").toArray()) out << v.toObject().value("signStatus").toInteger();
    return out;
}

} // namespace

class TstCourseSignTeacher : public CourseSignWorldFixture {
    // The school's rosters: 软件2301's students, and both classes' that take her courses together.
    const int kClassSize = int(DemoSchool::roster(301).size());
    const int kRangeSize = int(DemoSchool::roster(301).size() + DemoSchool::roster(302).size());
    Q_OBJECT

    bool back()
    {
        // Pops without animation, then reports whether the stack came to rest. The screen
        // underneath appears again and may load anew, so callers that check figures afterwards
        // still wait for that second request.
        nav->popViewControllerAnimated(false);
        return settled();
    }
    // Taps a row or a sub-row of an expandable table as a finger would.
    bool tapRow(UIExpandableTableView* table, int row)
    {
        // Turns the parent row into its place in the flat table, which shifts with the sub-rows
        // open above it, and scrolls there before asking for the cell. If there is no cell the
        // method returns false, so the caller's QVERIFY fails instead of a null cell being tapped.
        if (const auto ip = table->tableIndexPathForRow(teachRow(row))) table->scrollToRowAtIndexPath(*ip, UITableViewScrollPosition::Middle, false);
        UITableViewCell* c = table->cellForRow(teachRow(row));
        return c && ScreenDriver(window.get()).tap(c);
    }
    // As tapRow, for a child of an open row. In edit mode on a lesson the tap ticks or unticks a
    // student; in the report trees it opens the next screen.
    bool tapSubRow(UIExpandableTableView* table, int row, int subRow)
    {
        if (const auto ip = table->tableIndexPathForSubRow(teachRow(row), subRow)) table->scrollToRowAtIndexPath(*ip, UITableViewScrollPosition::Middle, false);
        UITableViewCell* c = table->cellForSubRow(teachRow(row), subRow);
        return c && ScreenDriver(window.get()).tap(c);
    }
    // The sheet or alert shown over the stack, wherever it was presented from.
    UIAlertController* sheet() const
    {
        // Follows the chain of presented controllers from the navigation controller first and from
        // its top screen second, since either may have done the presenting. The first alert met
        // wins, and null means nothing is shown, which rangeSheet waits for after a choice.
        for (UIViewController* p = nav->presentedViewController(); p; p = p->presentedViewController())
            if (auto* a = qobject_cast<UIAlertController*>(p)) return a;
        for (UIViewController* p = nav->topViewController()->presentedViewController(); p; p = p->presentedViewController())
            if (auto* a = qobject_cast<UIAlertController*>(p)) return a;
        return nullptr;
    }
    // The bar's buttons are found by state code, not by position or caption: 0 not signed, 1
    // signed, 2 late, 3 left early, 4 on leave. True means the tap was made, not that a request
    // was sent.
    bool tapState(SignStateToolBar* bar, qint64 code) { return ScreenDriver(window.get()).tap(bar->buttonFor(code)); }
    // Reads the state from the world's own record, so a check with it proves what the server holds
    // and not just what the screen shows. A plan without the field reads as 0, the same as not
    // signed.
    static qint64 planState(const std::shared_ptr<CourseSignWorld>& w, qint64 plan)
    {
        return w->plan(plan).value("signStatus").toInteger();
    }
    // Counts the students that were put in a group. This can be less than statisticArray(), which
    // holds the whole loaded list: with one student of state 5 among six, the list has 6 and this
    // gives 5.
    static int students(const TchLessonSignListController* s)
    {
        int n = 0;
        for (const auto& g : s->groups()) n += int(g.size());
        return n;
    }

private slots:
    void initTestCase()
    {
        // The suite's setup has to come first: the code below dereferences the session's current
        // term, so a term must be there by then.
        setUpSuite();
        actAs(CourseSignWorld::kTeacherUserId);
        WholeUserInfoService& session = WholeUserInfoService::getInstance();
        // The session is made to belong to the teacher's record. The today screen is opened
        // without any id and still asks for teacher 601, so these values are what lets it find its
        // own lessons.
        SysUserInfoBO sys;
        sys.userType = 2;
        sys.joinId = CourseSignWorld::kTeacherId;
        session.setSysUserInfo(sys);
        // Works on a copy of the current term, renames it and stores it back, so the term's other
        // values stay as the setup left them.
        TermInfoBO term = *session.curTerm();
        term.termName = QStringLiteral("2025-2026学年第二学期");
        session.setCurTerm(term);
    }
    // Qt Test calls init and cleanup around every test function and every data row, so each row
    // starts from a newly set up world. Handlers replaced and states changed in one row are not
    // meant to reach the next.
    void init() { setUpWorld(kTeachDay); }
    void cleanup() { tearDownCase(); }

    // ---- texts ----

    void rateText_data()
    {
        // The flag tells a missing rate from an empty one, which a plain string column could not:
        // "missing" becomes nullopt, "empty" an empty string. Both must show 0.0%.
        QTest::addColumn<bool>("present");
        QTest::addColumn<QString>("rate");
        QTest::addColumn<QString>("shown");
        QTest::newRow("whole number") << true << "92" << "签到率：92.0%";
        // One decimal is shown and the value is rounded, not cut: 66.66 gives 66.7%, where cutting
        // would give 66.6%.
        QTest::newRow("decimals round") << true << "66.66" << "签到率：66.7%";
        QTest::newRow("padded text") << true << " 75.5 " << "签到率：75.5%";
        QTest::newRow("missing") << false << "" << "签到率：0.0%";
        QTest::newRow("not a number") << true << "九十" << "签到率：0.0%";
        QTest::newRow("empty") << true << "" << "签到率：0.0%";
    }
    void rateText()
    {
        QFETCH(bool, present);
        QFETCH(QString, rate);
        QFETCH(QString, shown);
        // The rate arrives as text, so the formatting has to cope with padding and with words. "
        // 75.5 " reads as 75.5, while "九十" does not parse and falls back to 0.0.
        QCOMPARE(CourseSignFigures::rateText(present ? std::optional<QString>(rate) : std::nullopt), shown);
    }

    // The count cell prints the server's whole numbers, nothing for a missing count, and only
    // the unsigned count in red.
    void countCell()
    {
        CourseSignWithoutTitleStatisticCell cell;
        cell.resize(375, 76);
        // The counts go in as due, signed, leave, late, early, unsigned. Late is left missing and
        // early is 0 on purpose, to tell the two apart: the late label ends after its colon, the
        // early label prints 0.
        cell.setCounts(40, 30, 2, std::nullopt, 0, 4);
        QCOMPARE(cell.shouldSignNumLabel->text(), QStringLiteral("应签到：40"));
        QCOMPARE(cell.signNumLabel->text(), QStringLiteral("签到：30 |"));
        QCOMPARE(cell.leaveNumLabel->text(), QStringLiteral("请假：2"));
        QCOMPARE(cell.lateNumLabel->text(), QStringLiteral("迟到： |"));
        QCOMPARE(cell.earlyNumLabel->text(), QStringLiteral("早退：0 |"));
        QCOMPARE(cell.unsignNumLabel->text(), QStringLiteral("未签到：4"));
        // The missing late count and the zero early count are in this loop too, so neither may
        // change the colour of its label.
        for (UILabel* l : {cell.shouldSignNumLabel, cell.signNumLabel, cell.leaveNumLabel, cell.lateNumLabel, cell.earlyNumLabel}) {
            QCOMPARE(l->textColor(), Palette::textLight());
        }
        QCOMPARE(cell.unsignNumLabel->textColor(), Palette::alarm());
        // Three lines 5 points apart from 8 points down, the line's labels side by side.
        QCOMPARE(cell.shouldSignNumLabel->geometry().topLeft(), QPoint(18, 8));
        // QRect::right() is the last column inside the label, one less than left plus width.
        // Adding 1 gives the first column past it, and the 5 is the gap between neighbours.
        QCOMPARE(cell.leaveNumLabel->x(), cell.signNumLabel->geometry().right() + 1 + 5);
        // Late and unsigned share the third line, and the next check puts that line below the one
        // with the signed count.
        QCOMPARE(cell.unsignNumLabel->y(), cell.lateNumLabel->y());
        QVERIFY(cell.lateNumLabel->y() > cell.signNumLabel->y());
    }

    void grouping_data()
    {
        // The column holds a QJsonValue rather than an int so that a row can say "no such field".
        // That row expects group 0: a student without a state counts as not signed.
        QTest::addColumn<QJsonValue>("state");
        QTest::addColumn<int>("group");   // -1: none
        QTest::newRow("0 not signed") << QJsonValue(0) << 0;
        QTest::newRow("1 signed") << QJsonValue(1) << 1;
        QTest::newRow("2 late") << QJsonValue(2) << 2;
        QTest::newRow("3 left early") << QJsonValue(3) << 3;
        QTest::newRow("4 on leave") << QJsonValue(4) << 4;
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << 0;
        // States above 4 and below 0 have no group. Such a student must be dropped from all five
        // titles and not fall into the first group, nor index past the last one.
        QTest::newRow("5 outside") << QJsonValue(5) << -1;
        QTest::newRow("9 outside") << QJsonValue(9) << -1;
        QTest::newRow("negative") << QJsonValue(-1) << -1;
    }
    // One student of the given state among one of each known state: the titles count it in its
    // group, or nowhere, and the five groups always show in their order.
    void grouping()
    {
        QFETCH(QJsonValue, state);
        QFETCH(int, group);
        // Students 1 to 5 hold the states 0 to 4 once each, and the sixth holds the state under
        // test. For state 2 the titles must read 1, 1, 2, 1, 1; for state 5 all five stay at 1.
        QJsonArray list{teachStudent(1, "甲", 0), teachStudent(2, "乙", 1), teachStudent(3, "丙", 2), teachStudent(4, "丁", 3),
                        teachStudent(5, "戊", 4), teachStudent(6, "己", state)};
        // The handler answers every request with the fixed list, whatever ids it carries. The ids
        // set on the screen below matter just for the request that is checked at the end.
        server.setHandler(kTchStudents, [list](const DevRequest&) {
            return DevReply::success(QJsonObject{{"stdSignDetailList", list}});
        });
        auto* s = new TchTodayClassDetailController;
        s->joinId = CourseSignWorld::kTeacherId;
        s->dayNumId = 7103;
        s->classId = 301;
        openStack(s);
        // Waits on the raw list, which holds six in every data row. Waiting for the grouped count
        // would need a different number for the rows outside the groups.
        QVERIFY(TestSupport::waitFor([&] { return s->statisticArray().size() == 6; }));
        const QStringList titles{"未签到：%1", "已签到：%1", "迟到：%1", "早退：%1", "请假：%1"};
        ScreenDriver ui(window.get());
        // The five groups are parent rows of a single section, not sections of their own, so group
        // g is found at row g.
        QCOMPARE(s->tableView()->numberOfSections(), 1);
        for (int g = 0; g < 5; ++g) {
            // A group of -1 matches no g, so every title then expects 1.
            const QString title = titles.at(g).arg(g == group ? 2 : 1);
            QVERIFY2(ui.waitForText(title), qPrintable(title));
            auto* cell = qobject_cast<CourseSectionTypeSummaryCell*>(s->tableView()->cellForRow(teachRow(g)));
            QVERIFY(cell);
            QCOMPARE(cell->typeSummaryLabel->text(), title);
            // Not signed is shown in the alarm colour, signed in the theme colour and the other
            // three in the light text colour, whatever their counts.
            QCOMPARE(cell->typeSummaryLabel->textColor(), g == 0 ? Palette::alarm() : g == 1 ? Palette::theme() : Palette::textLight());
            QVERIFY(!s->tableView()->isExpanded(teachRow(g)));
        }
        // The check that catches a student listed in two groups, or one outside the range slipped
        // in somewhere: five for the rows with group -1, six for the others.
        QCOMPARE(students(s), group < 0 ? 5 : 6);
        const DevRequest load = *server.lastRequest(kTchStudents);
        // The load for today's lesson sends signStatus 9. As a student's own state 9 belongs to no
        // group, as the data above shows, so the number must not be mixed up with the codes 0 to
        // 4.
        QCOMPARE(load.params.value("signStatus"), QJsonValue(9));
        QCOMPARE(load.params.value("tchId"), QJsonValue(601));
        QCOMPARE(load.params.value("dayNumId"), QJsonValue(7103));
        QCOMPARE(load.params.value("classId"), QJsonValue(301));
    }

    // A student row: name, state name, place, period and the two sign times.
    void studentRow()
    {
        // State 2 puts the student in the third group. The record has a first sign time and no
        // time for the end of the lesson, so one row shows both the filled and the missing form.
        QJsonObject one = teachStudent(1, "李晓明", 2);
        one["signStatusName"] = "迟到";
        one["firstSignTime"] = "2026-03-02 08:08:00";
        server.setHandler(kTchStudents, [one](const DevRequest&) {
            return DevReply::success(QJsonObject{{"stdSignDetailList", QJsonArray{one}}});
        });
        auto* s = new TchTodayClassDetailController;
        openStack(s);
        // With no ids set on the screen the handler still answers, so the one thing to wait for is
        // the single student reaching a group.
        QVERIFY(TestSupport::waitFor([&] { return students(s) == 1; }));
        QVERIFY(tapRow(s->tableView(), 2));
        auto* cell = qobject_cast<TchCourseSignStdDetailCell*>(s->tableView()->cellForSubRow(teachRow(2), 0));
        QVERIFY(cell);
        QCOMPARE(cell->stdNameLabel->text(), QStringLiteral("李晓明"));
        // The status label repeats the name the server sent; it is not worked out from the number.
        QCOMPARE(cell->statusLabel->text(), QStringLiteral("迟到"));
        QCOMPARE(cell->locLabel->text(), QStringLiteral("授课地点：第一教学楼 1-203"));
        QCOMPARE(cell->timeLabel->text(), QStringLiteral("授课时间：08:00-09:40"));
        // The sign time is printed with its date and without seconds: 2026-03-02 08:08:00 becomes
        // "03月02日 08时08分". The missing end time becomes "未签到" in the alarm colour instead of an
        // empty label.
        QCOMPARE(cell->beginTimeLabel->text(), QStringLiteral("03月02日 08时08分"));
        QCOMPARE(cell->endTimeLabel->text(), QStringLiteral("未签到"));
        QCOMPARE(cell->endTimeLabel->textColor(), Palette::alarm());
        QCOMPARE(cell->stdNameLabel->x(), 18);
        // Each call switches edit mode over. Entering it moves the labels 36 points to the right,
        // from 18 to 54, and leaving it moves them back. The same cell pointer is read throughout,
        // so the row must be laid out anew in place.
        s->showToolBar();
        QCOMPARE(cell->stdNameLabel->x(), 54);
        QCOMPARE(cell->locLabel->x(), 54);
        s->showToolBar();
        QCOMPARE(cell->stdNameLabel->x(), 18);
    }

    // A lesson without students: no section, edit mode still switches, the buttons do nothing.
    void emptyLesson()
    {
        server.setHandler(kTchStudents, [](const DevRequest&) {
            return DevReply::success(QJsonObject{{"stdSignDetailList", QJsonArray()}});
        });
        auto* s = new TchTodayClassDetailController;
        openStack(s);
        // An empty list puts nothing on the screen to wait for. The test therefore waits for the
        // request and then until its reply has been handled; otherwise zero sections could simply
        // mean that nothing had arrived yet.
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kTchStudents) == 1; }));
        QVERIFY(TestSupport::repliesHandled());
        QCOMPARE(s->tableView()->numberOfSections(), 0);
        ScreenDriver ui(window.get());
        QVERIFY(ui.tapText(QStringLiteral("编辑")));
        QVERIFY(s->isEditing());
        QVERIFY(s->toolView()->isShown());
        // Shown, the bar's top edge stands 40 points above the bottom of the view; hidden, it
        // stands exactly at the bottom edge, as the last check here expects, so it lies outside
        // the view.
        QCOMPARE(s->toolView()->y(), s->view()->height() - 40);
        // The button can be tapped, but with nothing ticked no request may follow. Settling first
        // gives a request sent by mistake the time to be counted.
        QVERIFY(tapState(s->toolView(), 1));
        TestSupport::settle();
        QCOMPARE(server.requestCount(kTchUpdate), 0);
        QVERIFY(ui.tapText(QStringLiteral("完成")));
        QVERIFY(!s->isEditing());
        QCOMPARE(s->toolView()->y(), s->view()->height());
    }

    // Ticks over two groups, one group closed (its tick dropped), a refused change (toast, ticks
    // and mode kept), then the same change accepted: one request with the acting user's own id
    // and the entries in tick order; after it the students stand in the new group, every group
    // is closed, nothing is ticked and the screen still edits.
    void lessonBatchChange()
    {
        auto* s = new TchTodayClassDetailController;
        s->joinId = CourseSignWorld::kTeacherId;
        // The lesson number is asked of the world instead of written out, so the test holds if the
        // demo term is laid out differently.
        s->dayNumId = world->demoDayLesson(CourseSignWorld::kMathCourse);
        s->classId = CourseSignWorld::kClassId;
        openStack(s);
        QVERIFY(TestSupport::waitFor([&] { return students(s) == kClassSize; }));
        QCOMPARE(s->curUserId(), CourseSignWorld::kTeacherUserId);
        // Kept as a number because groups() changes with the reload, and the final check needs the
        // count from before the change.
        const int unsigned0 = int(s->groups()[0].size());
        // The ticks below need two unsigned students and one signed one. Checking it here makes a
        // change in the demo data fail with a clear line instead of at a later tap.
        QVERIFY(unsigned0 >= 2);
        QVERIFY(s->groups()[1].size() >= 1);
        ScreenDriver ui(window.get());
        QVERIFY(ui.tapText(QStringLiteral("编辑")));
        QVERIFY(ui.waitForText(QStringLiteral("完成")));
        QVERIFY(tapState(s->toolView(), 2));   // nothing ticked: nothing sent
        QVERIFY(tapRow(s->tableView(), 0));
        QVERIFY(tapRow(s->tableView(), 1));
        QVERIFY(s->tableView()->isExpanded(teachRow(0)) && s->tableView()->isExpanded(teachRow(1)));
        // Ticked out of order on purpose: first the signed group, then the second unsigned
        // student, then the first. A selection sorted by row could not pass the comparison further
        // down.
        QVERIFY(tapSubRow(s->tableView(), 1, 0));
        QVERIFY(tapSubRow(s->tableView(), 0, 1));
        QVERIFY(tapSubRow(s->tableView(), 0, 0));
        QCOMPARE(s->selectedStatisticArray().size(), 3);
        // Closing the signed group drops its student; opened again, the row is not ticked.
        QVERIFY(tapRow(s->tableView(), 1));
        // Two of the three ticks are left: closing a group takes away the ticks of its own
        // students and leaves those of the other open group.
        QCOMPARE(s->selectedStatisticArray().size(), 2);
        QVERIFY(tapRow(s->tableView(), 1));
        QVERIFY(!s->tableView()->cellForSubRow(teachRow(1), 0)->isSelected());
        QVERIFY(tapSubRow(s->tableView(), 1, 0));
        // The signed student was ticked first, but its tick was dropped and set again, so it now
        // comes last. The order is unsigned row 1, unsigned row 0, signed row 0.
        const QList<qint64> expected{*s->groups()[0].at(1).stdPlanId, *s->groups()[0].at(0).stdPlanId,
                                     *s->groups()[1].at(0).stdPlanId};
        QList<qint64> picked;
        for (const TchLessonSignRow& r : s->selectedStatisticArray()) picked << *r.stdPlanId;
        QCOMPARE(picked, expected);
        ui.screenshot("coursesign_teacher_lesson_editing");
        // Also covers the earlier tap on the state button with nothing ticked: no change request
        // has gone out up to here.
        QCOMPARE(server.requestCount(kTchUpdate), 0);

        // The world's own handler has to be fetched before it is replaced, since it is put back
        // below to let the same change through.
        const DevServer::Handler accept = server.handler(kTchUpdate);
        server.setHandler(kTchUpdate, [](const DevRequest&) { return DevReply::failure(5009, QStringLiteral("修改失败，请重试")); });
        QVERIFY(tapState(s->toolView(), 2));
        QVERIFY(ui.waitForText(QStringLiteral("修改失败，请重试")));
        // Waits until the toast has gone before going on, so the text cannot be taken for a second
        // failure when the change is sent again.
        QVERIFY(ui.waitForTextGone(QStringLiteral("修改失败，请重试")));
        QCOMPARE(s->selectedStatisticArray().size(), 3);
        QVERIFY(s->isEditing());
        // One load in all: a refused change must not reload the list, as a reload would drop the
        // ticks the user wants to send again.
        QCOMPARE(server.requestCount(kTchStudents), 1);

        server.setHandler(kTchUpdate, accept);
        QVERIFY(tapState(s->toolView(), 2));
        // Waits for the second load and for its effect. The request count alone would be reached
        // before the new groups are built; three students were changed to late, so that group must
        // hold at least three.
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kTchStudents) == 2 && s->groups()[2].size() >= 3; }));
        const DevRequest change = *server.lastRequest(kTchUpdate);
        QCOMPARE(change.params.value("userId"), QJsonValue(CourseSignWorld::kTeacherUserId));
        QCOMPARE(updPlans(change), expected);
        // Every entry carries the new state, though the students came from two different groups.
        QCOMPARE(updStates(change), QSet<qint64>{2});
        for (qint64 plan : expected) QCOMPARE(planState(world, plan), qint64(2));
        // Two of the three changed students came from the unsigned group, the third from the
        // signed one, so this group shrinks by two and not by three.
        QCOMPARE(s->groups()[0].size(), unsigned0 - 2);
        QVERIFY(s->isEditing());
        QVERIFY(s->toolView()->isShown());
        QVERIFY(ui.hasText(QStringLiteral("完成")));
        QCOMPARE(s->selectedStatisticArray().size(), 0);
        // Row positions mean other students after the regrouping, so the reload closes every group
        // along with dropping the ticks, while edit mode stays on for the next change.
        QCOMPARE(s->tableView()->numberOfExpandedRows(), 0);
        QVERIFY(ui.hasText(QStringLiteral("迟到：%1").arg(s->groups()[2].size())));
        // Leaving edit mode and entering it again starts with nothing ticked.
        QVERIFY(tapRow(s->tableView(), 2));
        QVERIFY(tapSubRow(s->tableView(), 2, 0));
        QVERIFY(ui.tapText(QStringLiteral("完成")));
        QVERIFY(ui.tapText(QStringLiteral("编辑")));
        // The tick set just above is gone although its group was not closed by hand: leaving edit
        // mode drops the selection.
        QCOMPARE(s->selectedStatisticArray().size(), 0);
    }

    // A record without its plan id is left out of a batch change (the sign reports do the same);
    // a change of such records alone sends nothing.
    void batchChangeLeavesOutRowsWithoutAPlan()
    {
        // The helper writes a plan id into every record, so the key is taken out again. Both
        // students have state 0 and end up in the same group.
        QJsonObject noPlan = teachStudent(0, "乙", 0);
        noPlan.remove("stdPlanId");
        const QJsonArray list{teachStudent(9301, "甲", 0), noPlan};
        server.setHandler(kTchStudents, [list](const DevRequest&) {
            return DevReply::success(QJsonObject{{"stdSignDetailList", list}});
        });
        server.setHandler(kTchUpdate, [](const DevRequest&) { return DevReply::success(); });
        auto* s = new TchTodayClassDetailController;
        s->joinId = CourseSignWorld::kTeacherId;
        s->dayNumId = 7103;
        s->classId = 301;
        openStack(s);
        QVERIFY(TestSupport::waitFor([&] { return students(s) == 2; }));
        ScreenDriver ui(window.get());
        QVERIFY(ui.tapText(QStringLiteral("编辑")));
        QVERIFY(ui.waitForText(QStringLiteral("完成")));
        QVERIFY(tapRow(s->tableView(), 0));
        // Finds the row without a plan id instead of relying on the order within the group. If row
        // 0 has an id the other one is row 1, and 1 - without is then the row that has one.
        const int without = s->groups()[0].at(0).stdPlanId ? 1 : 0;
        QVERIFY(tapSubRow(s->tableView(), 0, without));
        // The row can be ticked like any other and counts as selected; it is left out when the
        // request is built.
        QCOMPARE(s->selectedStatisticArray().size(), 1);
        QVERIFY(tapState(s->toolView(), 2));
        // Nothing is expected to happen, so there is no condition to wait for. Settling gives a
        // wrongly sent request its chance to show up in the count.
        QVERIFY(TestSupport::settle());
        QCOMPARE(server.requestCount(kTchUpdate), 0);
        QVERIFY(tapSubRow(s->tableView(), 0, 1 - without));
        QCOMPARE(s->selectedStatisticArray().size(), 2);
        QVERIFY(tapState(s->toolView(), 2));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kTchUpdate) == 1; }));
        // Two rows are ticked but a single entry goes out, the one with plan 9301. The row without
        // an id neither blocks the other nor travels along with an id of 0.
        QCOMPARE(updPlans(*server.lastRequest(kTchUpdate)), QList<qint64>{9301});
    }

    // A past lesson loads without a state filter and changes like today's.
    void pastLessonChange()
    {
        auto* s = new TchSectionDetailController;
        s->joinId = CourseSignWorld::kTeacherId;
        s->curTermId = CourseSignWorld::kTermId;
        s->courseId = CourseSignWorld::kMathCourse;
        // One lesson number before the demo day's own, which makes it an earlier lesson of the
        // same course.
        s->tchCourseNumId = (world->demoDayLesson(CourseSignWorld::kMathCourse) - 1);
        s->classRangeId = CourseSignWorld::kMathRange;
        s->setTitle(QStringLiteral("第2次课"));
        openStack(s);
        // A past lesson is listed for the whole course range, so the students of both classes are
        // expected here and not those of one class, as on today's screen.
        QVERIFY(TestSupport::waitFor([&] { return s->statisticArray().size() == kRangeSize; }));
        const DevRequest load = *server.lastRequest(kTchLessonStudents);
        // The key itself must be absent, unlike today's lesson, whose load carries signStatus 9.
        QVERIFY(!load.params.contains("signStatus"));
        QCOMPARE(load.params.value("tchCourseNumId"), QJsonValue((world->demoDayLesson(CourseSignWorld::kMathCourse) - 1)));
        QCOMPARE(load.params.value("classRangeId"), QJsonValue(CourseSignWorld::kMathRange));
        QCOMPARE(load.params.value("termId"), QJsonValue(31));
        QCOMPARE(load.params.value("courseId"), QJsonValue(301));
        ScreenDriver ui(window.get());
        QVERIFY(ui.tapText(QStringLiteral("编辑")));
        // Looks for the first group with somebody in it, as the demo data decides which states
        // occur. The loop has no bound of its own: it ends because the wait above made sure that
        // students are loaded.
        int group = 0;
        while (s->groups()[size_t(group)].isEmpty()) ++group;
        QVERIFY(tapRow(s->tableView(), group));
        QVERIFY(tapSubRow(s->tableView(), group, 0));
        const qint64 plan = *s->groups()[size_t(group)].at(0).stdPlanId;
        // Picks a state the student does not have yet: a signed one goes to 3, anyone else to 1.
        // Otherwise the world's state could match without any change having been made.
        const qint64 target = group == 1 ? 3 : 1;
        QVERIFY(tapState(s->toolView(), target));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kTchLessonStudents) == 2; }));
        QCOMPARE(planState(world, plan), target);
        // The second request is counted before its reply is on the screen, so the dropped ticks
        // are waited for as well. Edit mode has to survive the reload.
        QVERIFY(TestSupport::waitFor([&] { return s->selectedStatisticArray().isEmpty() && s->isEditing(); }));
    }

    // One student's lessons: rows ticked as row numbers in pick order, a refused change keeps
    // them, an accepted one reloads; a reload that fails after a change leaves the screen.
    void studentLessonsChange()
    {
        auto* s = new TchHisStdDetailSummaryController;
        s->joinId = CourseSignWorld::kTeacherId;
        s->curTermId = CourseSignWorld::kTermId;
        s->courseId = CourseSignWorld::kMathCourse;
        s->stdId = CourseSignWorld::kStudentStdId;
        s->classRangeId = CourseSignWorld::kMathRange;
        s->setTitle(QStringLiteral("李晓明"));
        openStack(s);
        // Seven lessons of the course are listed for this student. The row numbers and plan ids
        // picked below rely on the list being complete.
        QVERIFY(TestSupport::waitFor([&] { return s->lessonStatisticArray().size() == 7; }));
        QCOMPARE(server.lastRequest(kTchStudentLessons)->params.value("signStatus"), QJsonValue(9));
        QCOMPARE(server.lastRequest(kTchStudentLessons)->params.value("stdId"), QJsonValue(501));
        ScreenDriver ui(window.get());
        auto* first = qobject_cast<CourseSignStdLessonDetailCell*>(s->tableView()->cellForRowAtIndexPath(teachRow(0)));
        QVERIFY(first);
        QCOMPARE(first->lessonNameLabel->text(), QStringLiteral("高等数学"));
        QCOMPARE(first->tchNameLabel->text(), QStringLiteral("授课教师：王芳"));
        // The lesson's line shows month and day with the period; the sign time further down shows
        // hours and minutes alone.
        QCOMPARE(first->timeLabel->text(), QStringLiteral("上课时间：02-16 08:00-09:40"));
        QCOMPARE(first->beginTimeLabel->text(), QStringLiteral("07:55"));
        QCOMPARE(first->statusLabel->text(), QStringLiteral("已签到"));
        QCOMPARE(first->statusLabel->textColor(), Palette::textLight());

        QVERIFY(ui.tapText(QStringLiteral("编辑")));
        // With no row ticked this must send nothing. It is proved by the count of 0 checked after
        // the ticking.
        QVERIFY(tapState(s->toolView(), 3));
        // Rows 2, 1, 1 and 0 are tapped. The second tap on row 1 takes it out again without
        // disturbing the others, which leaves 2 and then 0, in pick order and not sorted.
        QVERIFY(ui.tap(s->tableView()->cellForRowAtIndexPath(teachRow(2))));
        QVERIFY(ui.tap(s->tableView()->cellForRowAtIndexPath(teachRow(1))));
        QVERIFY(ui.tap(s->tableView()->cellForRowAtIndexPath(teachRow(1))));   // picked and dropped again
        QVERIFY(ui.tap(s->tableView()->cellForRowAtIndexPath(teachRow(0))));
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(s->selectArrayIndex(), (QList<int>{2, 0}));
        QCOMPARE(first->lessonNameLabel->x(), 54);
        ui.screenshot("coursesign_teacher_student_lessons_editing");
        QCOMPARE(server.requestCount(kTchUpdate), 0);
        // The screen remembers row numbers, the request needs plan ids. They are looked up now,
        // before any reload replaces the list, in the same order as the picks.
        const QList<qint64> expected{*s->lessonStatisticArray().at(2).stdPlanId, *s->lessonStatisticArray().at(0).stdPlanId};

        const DevServer::Handler accept = server.handler(kTchUpdate);
        server.setHandler(kTchUpdate, [](const DevRequest&) { return DevReply::failure(5009, QStringLiteral("修改失败")); });
        QVERIFY(tapState(s->toolView(), 3));
        QVERIFY(ui.waitForText(QStringLiteral("修改失败")));
        // The ticks must outlive the refusal, since the same tap is made again below and has to
        // send the same two plans.
        QCOMPARE(s->selectArrayIndex(), (QList<int>{2, 0}));
        QCOMPARE(updPlans(*server.lastRequest(kTchUpdate)), expected);
        server.setHandler(kTchUpdate, accept);
        QVERIFY(ui.waitForTextGone(QStringLiteral("修改失败")));
        QVERIFY(tapState(s->toolView(), 3));
        // Row numbers would point at whatever the new list holds, so an accepted change clears
        // them with the reload. The second load and the empty selection are therefore waited for
        // together.
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kTchStudentLessons) == 2 && s->selectArrayIndex().isEmpty(); }));
        QCOMPARE(updPlans(*server.lastRequest(kTchUpdate)), expected);
        QCOMPARE(server.lastRequest(kTchUpdate)->params.value("userId"), QJsonValue(CourseSignWorld::kTeacherUserId));
        // Row 0 was among those changed to state 3, and its name has to come back from the server
        // with the reloaded list.
        QVERIFY(TestSupport::waitFor([&] { return s->lessonStatisticArray().at(0).signStatusName == QStringLiteral("早退"); }));
        QVERIFY(s->isEditing());

        // The reload after the next change fails: the toast, then back to the student list.
        server.setHandler(kTchStudentLessons, [](const DevRequest&) { return DevReply::failure(500, QStringLiteral("课时暂不可用")); });
        QVERIFY(ui.tap(s->tableView()->cellForRowAtIndexPath(teachRow(1))));
        QVERIFY(tapState(s->toolView(), 1));
        QVERIFY(ui.waitForText(QStringLiteral("课时暂不可用")));
        // Waits for the transition as well as for the stack's size, so the test does not end while
        // the screen is still leaving.
        QVERIFY(TestSupport::waitFor([&] { return nav->viewControllers().size() == 1 && !nav->isInTransition(); }));
    }

    // A failed load of a teacher's list shows the server's text once and the screen stays, also
    // when the loading overlay has gone before the failure came.
    void failedLoadShowsItsTextOnce_data()
    {
        // The position of each name is the screen number fetched below. It picks both the path and
        // the branch that builds the screen, so the names, the path list and the branches must
        // keep one order.
        HeldFailure::addRows({QStringLiteral("today's lessons"), QStringLiteral("the term's course ranges"),
                              QStringLiteral("a range's lessons"), QStringLiteral("a class's students today"),
                              QStringLiteral("a past lesson's students")});
    }
    void failedLoadShowsItsTextOnce()
    {
        QFETCH(int, screen);
        QFETCH(bool, overlayTakenAway);
        const QString path = QStringList{kTchToday, kTchRanges, kTchRangeLessons, kTchStudents, kTchLessonStudents}.at(screen);
        // Has to exist before the screen is opened: the load goes out as the stack opens, and it
        // must meet the failing reply rather than the world's own.
        HeldFailure failing(server, path, QStringLiteral("统计暂不可用"));
        UIViewController* s = nullptr;
        if (screen == 0) {
            // Needs no ids from its opener, unlike the other four: the walk shows its joinId()
            // giving 601 without anyone setting it.
            s = new TchTodaySummaryController;
        } else if (screen == 1) {
            auto* ranges = new TchHisSummaryController;
            ranges->joinId = CourseSignWorld::kTeacherId;
            ranges->curTermId = CourseSignWorld::kTermId;
            s = ranges;
        } else if (screen == 2) {
            auto* lessons = new TchHisSectionSummaryController;
            lessons->joinId = CourseSignWorld::kTeacherId;
            lessons->curTermId = CourseSignWorld::kTermId;
            lessons->classRangeId = CourseSignWorld::kEnglishRange;
            s = lessons;
        } else if (screen == 3) {
            auto* students = new TchTodayClassDetailController;
            students->joinId = CourseSignWorld::kTeacherId;
            students->dayNumId = world->demoDayLesson(CourseSignWorld::kMathCourse);
            students->classId = CourseSignWorld::kClassId;
            s = students;
        } else {
            auto* students = new TchSectionDetailController;
            students->joinId = CourseSignWorld::kTeacherId;
            students->curTermId = CourseSignWorld::kTermId;
            students->classRangeId = CourseSignWorld::kEnglishRange;
            s = students;
        }
        openStack(s);
        QVERIFY(failing.shownOnce(s->view(), overlayTakenAway));
        // A single request means the failure was not followed by a silent retry, which could have
        // hidden a text shown twice or shown it again.
        QCOMPARE(server.requestCount(path), 1);
        QCOMPARE(nav->topViewController(), s);
    }

    // A failure of today's lessons that came while a screen was open over the list says nothing
    // once the user is back: the list loads again as it appears, and that load says what is true.
    void aFailureUnderACoverGivesWayToTheNewerLoad()
    {
        // The world's handler is kept so that the second load can succeed after the first was made
        // to fail.
        const DevServer::Handler own = server.handler(kTchToday);
        auto gate = std::make_shared<DevReplyGate>();
        // The reply is decided at once but held back by the gate. Opening the gate later chooses
        // the moment the failure reaches the screen, which here is while another screen covers it.
        server.setHandler(kTchToday, [gate](const DevRequest&) {
            DevReply reply = DevReply::failure(500, QStringLiteral("统计暂不可用"));
            reply.gate = gate;
            return reply;
        });
        auto* today = new TchTodaySummaryController;
        openStack(today);
        ScreenDriver ui(window.get());
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kTchToday) == 1; }));
        nav->pushViewController(new UIViewController, false);
        // Opened after the push, so the failure arrives at a list that is no longer on top. The
        // two waits below let it be dealt with completely before the user goes back.
        gate->open();
        QVERIFY(TestSupport::repliesHandled());
        QVERIFY(TestSupport::settle());
        // Must come before the pop, because returning starts the new load, and that one has to
        // find the working handler.
        server.setHandler(kTchToday, own);
        nav->popViewControllerAnimated(false);
        // Noted on every poll and kept once true, so a toast that comes up and fades again before
        // the list is loaded is still caught. A look at the end alone would miss it.
        bool stale = false;
        QVERIFY(TestSupport::waitFor([&] {
            stale = stale || ui.hasText(QStringLiteral("统计暂不可用"));
            return today->statisticArray().size() == 2;
        }));
        QVERIFY(TestSupport::settle());
        QVERIFY(!stale);
        QVERIFY(!ui.hasText(QStringLiteral("统计暂不可用")));
        QCOMPARE(nav->topViewController(), today);
    }

    // A today screen left in the stack across midnight loads the new day's figures when the user
    // comes back to it, and its title names that day, not the day it was opened on.
    void todayTitleFollowsTheDay_data()
    {
        QTest::addColumn<int>("screen");
        // The number selects the controller to build. The same rule is checked for three screens,
        // of which the counselor's and the school leader's are not teacher screens.
        QTest::newRow("teacher") << 0;
        QTest::newRow("counselor") << 1;
        QTest::newRow("school leader") << 2;
    }
    void todayTitleFollowsTheDay()
    {
        QFETCH(int, screen);
        // Half a minute before midnight, so the later step of one minute crosses into the next
        // day.
        const QDateTime evening(kTeachDay, QTime(23, 59, 30));
        // The app's clock and the server's are set together, here and after midnight. With one of
        // them left behind, the title and the figures would belong to different days.
        AppClock::setOverride(evening);
        server.clock().setNow(evening);
        UIViewController* today = nullptr;
        if (screen == 0) today = new TchTodaySummaryController;
        else if (screen == 1) today = new CounselorTodayCourseSignStatisticController;
        else today = new SchoolCourseSignTodayStatisticController;
        openStack(today);
        QVERIFY(settled());
        QVERIFY(TestSupport::repliesHandled());
        // The two titles expected are worked out from the same day the clocks use: "03月02日" first
        // and "03月03日" afterwards.
        const QString first = kTeachDay.toString(QStringLiteral("MM月dd日"));
        const QString next = kTeachDay.addDays(1).toString(QStringLiteral("MM月dd日"));
        QCOMPARE(today->title(), first);

        // Covered without animation by an empty screen, so that coming back makes the today screen
        // appear again. That return is what brings it to the new day; the clocks alone are changed
        // while it is covered.
        nav->pushViewController(new UIViewController, false);
        QVERIFY(settled());
        const QDateTime afterMidnight(kTeachDay.addDays(1), QTime(0, 0, 30));
        AppClock::setOverride(afterMidnight);
        server.clock().setNow(afterMidnight);
        QVERIFY(back());
        QCOMPARE(nav->topViewController(), today);
        QCOMPARE(today->title(), next);
        // The property was checked just before; this looks at the text drawn on the window, which
        // must show the new day and no longer the old one.
        QVERIFY(TestSupport::waitFor([&] { return ScreenDriver(window.get()).hasText(next); }));
        QVERIFY(!ScreenDriver(window.get()).hasText(first));
    }

    // Open rows survive the reload on return, also when the list comes back shorter.
    void openRowsKept_data()
    {
        QTest::addColumn<bool>("history");
        QTest::newRow("today's classes") << false;
        QTest::newRow("a class's students") << true;
    }
    void openRowsKept()
    {
        QFETCH(bool, history);
        // Both screens are held by their common base, which supplies the table and the row count,
        // so the steps after the setup are the same for the two data rows.
        CourseSignReportTreeController* s = nullptr;
        QString path;
        int count = 0;
        if (history) {
            auto* h = new TchHisStdSummaryController;
            h->joinId = CourseSignWorld::kTeacherId;
            h->curTermId = CourseSignWorld::kTermId;
            h->courseId = 302;
            h->classId = CourseSignWorld::kClassId;
            h->classRangeId = CourseSignWorld::kEnglishRange;
            s = h;
            path = kTchRangeStudents;
            // One row for each student of the class here, and one for each of the two classes in
            // the branch below.
            count = kClassSize;
        } else {
            auto* t = new TchTodayClassSummaryController;
            t->joinId = CourseSignWorld::kTeacherId;
            t->dayNumId = world->demoDayLesson(CourseSignWorld::kMathCourse);
            s = t;
            path = kTchClasses;
            count = 2;
        }
        openStack(s);
        QVERIFY(TestSupport::waitFor([&] { return s->numberOfRowsInSection(s->tableView(), 0) == count; }));
        if (history) {
            QCOMPARE(server.lastRequest(path)->params.value("signStatus"), QJsonValue(9));
            QCOMPARE(server.lastRequest(path)->params.value("classId"), QJsonValue(301));
        }
        UIExpandableTableView* table = s->tableView();
        QVERIFY(!table->isExpanded(teachRow(0)));
        QVERIFY(tapRow(table, 0));
        QVERIFY(tapRow(table, 1));
        // The tap on the sub-row leads to the next screen, which gives a real way out and back
        // rather than a made-up one.
        QVERIFY(tapSubRow(table, 1, 0));
        QVERIFY(settled());
        QVERIFY(nav->topViewController() != s);
        QVERIFY(back());
        // The second request shows that the return did reload. Its reply has to be handled before
        // the rows are checked, or they would be found open merely because nothing had been
        // rebuilt yet.
        QVERIFY((TestSupport::waitFor([&] { return server.requestCount(path) == 2; }) && TestSupport::repliesHandled()));
        QVERIFY(table->isExpanded(teachRow(0)));
        QVERIFY(table->isExpanded(teachRow(1)));
        // The next reload brings one entry only: the open one that is left stays open.
        const DevServer::Handler real = server.handler(path);
        // Passes the request on to the real handler and cuts the list in its reply down to the
        // first entry. The list's key is taken from the reply itself, so one wrapper serves both
        // paths.
        server.setHandler(path, [real](const DevRequest& r) {
            DevReply reply = real(r);
            QJsonObject o = reply.data->toObject();
            const QString key = o.keys().first();
            o[key] = QJsonArray{o.value(key).toArray().first()};
            reply.data = o;
            return reply;
        });
        nav->pushViewController(new UIViewController, false);
        QVERIFY(back());
        // Row 1 was open too and is gone from the list now. Its remembered state must not open a
        // row that does not exist, nor close row 0.
        QVERIFY(TestSupport::waitFor([&] { return s->numberOfRowsInSection(table, 0) == 1 && TestSupport::settle(); }));
        QVERIFY(table->isExpanded(teachRow(0)));
        // An open row needs its child as well: the flag alone could stay set with no cell under
        // it.
        QVERIFY(table->cellForSubRow(teachRow(0), 0));
        server.setHandler(path, real);
    }

    // The course range's sheet: "取消" opens nothing, the two queries open their screens with
    // the range's values.
    void rangeSheet_data()
    {
        QTest::addColumn<QString>("action");
        // The row names are for the log; the action column holds the caption that is tapped and
        // also decides which checks follow.
        QTest::newRow("cancel") << "取消";
        QTest::newRow("by lesson") << "按课时查询";
        QTest::newRow("by class") << "按班级查询";
    }
    void rangeSheet()
    {
        QFETCH(QString, action);
        auto* s = new TchHisSummaryController;
        s->joinId = CourseSignWorld::kTeacherId;
        s->curTermId = CourseSignWorld::kTermId;
        s->setTitle(QStringLiteral("历史记录"));
        openStack(s);
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(QStringLiteral("授课类型：必修课")));
        QCOMPARE(s->statisticArray().size(), 3);   // her three courses: 高等数学, 大学英语, 线性代数
        QVERIFY(ui.tapText(QStringLiteral("高等数学")));
        UIAlertController* shown = nullptr;
        // The lambda stores the sheet it finds, so the checks below work on the one that was
        // waited for. The transition has to be over before its buttons are tapped.
        QVERIFY(TestSupport::waitFor([&] { return (shown = sheet()) != nullptr && !nav->isInTransition(); }));
        QCOMPARE(shown->preferredStyle(), UIAlertControllerStyle::ActionSheet);
        QVERIFY(shown->title().isEmpty() && shown->message().isEmpty());
        QStringList titles;
        for (UIAlertAction* a : shown->actions()) titles << a->title();
        // "取消" comes first in the list of actions and is the one with the Cancel style, so the
        // order here is the order in which they were added.
        QCOMPARE(titles, (QStringList{"取消", "按课时查询", "按班级查询"}));
        QCOMPARE(shown->actions().first()->style(), UIAlertActionStyle::Cancel);
        // The row tapped to open the sheet must not stay selected behind it.
        QVERIFY(!s->tableView()->indexPathForSelectedRow());
        ui.screenshot("coursesign_teacher_range_sheet");
        QVERIFY(ui.tapText(action));
        QVERIFY(TestSupport::waitFor([&] { return !sheet() && !nav->isInTransition(); }));
        if (action == QStringLiteral("取消")) {
            // Gives a screen pushed by mistake time to arrive before the top of the stack is
            // checked.
            TestSupport::settle();
            QCOMPARE(nav->topViewController(), s);
            return;
        }
        if (action == QStringLiteral("按课时查询")) {
            auto* lessons = top<TchHisSectionSummaryController>();
            QVERIFY(lessons);
            QCOMPARE(lessons->title(), QStringLiteral("高等数学"));
            // The course id and the range id come from the row that was tapped, the teacher and
            // the term from the screen itself. The title is the course's name, so the next screen
            // names what it shows.
            QCOMPARE(lessons->courseId, qint64(301));
            QCOMPARE(lessons->classRangeId, CourseSignWorld::kMathRange);
            QCOMPARE(lessons->joinId, qint64(601));
            QCOMPARE(lessons->curTermId, qint64(31));
            // The text comes from the loaded lessons, so it shows that the values passed on also
            // make a request the world answers.
            QVERIFY(ui.waitForText(QStringLiteral("第3次课")));
        } else {
            auto* classes = top<TchHisClassSummaryController>();
            QVERIFY(classes);
            QCOMPARE(classes->title(), QStringLiteral("高等数学"));
            QCOMPARE(classes->courseId, qint64(301));
            QCOMPARE(classes->classRangeId, CourseSignWorld::kMathRange);
            QVERIFY(ui.waitForText(QStringLiteral("软件2302")));
        }
    }

    // The world acts for the session's own teacher only and changes nothing on a refusal.
    void worldRefuses()
    {
        QString message;
        bool done = false;
        // Shared by every call below. It writes to locals by reference, so each call is waited for
        // before the test goes on or ends.
        const auto failed = [&](qint64, const QString& m) { message = m; done = true; };
        // The id belongs to the counselor's record while the session is the teacher's; the world
        // compares the two and refuses to show another's lessons.
        SignInSearchByStudnetHttpTool::tchSearchTodaySignInFromServerWithStdTchId(
            DemoAccounts::kCounselorRecordId, [&](const TchCourseSumList&) { done = true; }, failed);
        QVERIFY(TestSupport::waitFor([&] { return done; }));
        QCOMPARE(message, QStringLiteral("无权查看其他教师的签到"));

        const qint64 before = planState(world, CourseSignWorld::kStartSignPlan);
        // Clears the last result, sends the change and waits for either answer. True means an
        // answer came, not that it was a success: an empty message afterwards is the sign of that.
        const auto change = [&](qint64 userId, const QJsonArray& list) {
            done = false;
            message.clear();
            SignInSearchByStudnetHttpTool::studentTodaySignServerTheTopicWithUserId(
                userId, list, [&](const QJsonValue&) { done = true; }, failed);
            return TestSupport::waitFor([&] { return done; });
        };
        // A valid entry that goes into every batch below. In the mixed batches it stands before
        // the faulty one, so a world that applied entries as it read them would be caught.
        const QJsonObject good{{"stdPlanId", CourseSignWorld::kStartSignPlan}, {"signStatus", 4}};
        QVERIFY(change(CourseSignWorld::kStudentUserId, {good}));   // another user's id
        QVERIFY(!message.isEmpty());
        QVERIFY(change(CourseSignWorld::kTeacherUserId, {good, QJsonObject{{"stdPlanId", CourseSignWorld::kLaterPlan}, {"signStatus", 1}}}));
        QCOMPARE(message, QStringLiteral("无权修改其他教师课程的签到"));   // a plan of no lesson taught
        // State 7 is outside 0 to 4. The whole batch is refused for it, including the valid first
        // entry.
        QVERIFY(change(CourseSignWorld::kTeacherUserId, {good, QJsonObject{{"stdPlanId", 9201}, {"signStatus", 7}}}));
        QCOMPARE(message, QStringLiteral("签到状态数据错误"));
        // All three refusals left the plan as it was and the count of batch changes at 0, so a
        // batch is applied as a whole or not at all.
        QCOMPARE(planState(world, CourseSignWorld::kStartSignPlan), before);
        QCOMPARE(world->batchChanges(), 0);
        // A student's session may not change states at all.
        NSUserDefaultUtil::storeOSKToken(server.openSession(CourseSignWorld::kStudentUserId));
        // The id sent is that of the session's own user this time, so the refusal is about the
        // kind of user and not about acting for somebody else.
        QVERIFY(change(CourseSignWorld::kStudentUserId, {good}));
        QCOMPARE(message, QStringLiteral("无权修改签到状态"));
        // The teacher's session has to be back before the last change, which is expected to be
        // accepted.
        NSUserDefaultUtil::storeOSKToken(server.openSession(CourseSignWorld::kTeacherUserId));
        QCOMPARE(planState(world, CourseSignWorld::kStartSignPlan), before);
        // The teacher's own change shows in the student's own today list.
        QVERIFY(change(CourseSignWorld::kTeacherUserId, {good}));
        QVERIFY(message.isEmpty());
        // The same entry that was refused four times goes through alone, and the world changes the
        // number and the state's name together: 4 and "请假".
        QCOMPARE(planState(world, CourseSignWorld::kStartSignPlan), qint64(4));
        QCOMPARE(world->plan(CourseSignWorld::kStartSignPlan).value("signStatusName").toString(), QStringLiteral("请假"));
    }

    // The unshown older cells keep their text rules.
    void olderCells()
    {
        TeacherClassSignVCCell lesson;
        QCOMPARE(lesson.getTheBeginAndEndTime(), QString());   // "Kong" both
        lesson.firstTime = QStringLiteral("2026-03-02 08:00:00");
        lesson.endTime = QStringLiteral("2026-03-02 09:40:00");
        // The weekday is worked out from the date of the first time: 2026-03-02 gives "星期一".
        QCOMPARE(lesson.getTheBeginAndEndTime(), QStringLiteral("星期一 08:00-09:40"));
        lesson.notSignPersonText = QStringLiteral("3");
        // The fields are plain values until this call puts them into the labels, so they have to
        // be set before it. Three students not signed turn that label to the alarm colour.
        lesson.getValueOutOfTeacherClassSignVCCell();
        QCOMPARE(lesson.notSignPerson->textColor(), Palette::alarm());
        QCOMPARE(lesson.curriculumName->textColor(), Palette::textDark());

        // Has a time for the start of the lesson and none for its end, which gives "07:58" in one
        // label and "未签到" in the alarm colour in the other.
        TeacherHisCheckAnStuVCCell one;
        one.firstTime = QStringLiteral("2026-03-01 08:00:00");
        one.endTime = QStringLiteral("2026-03-01 09:40:00");
        one.shangSignTime = QStringLiteral("2026-03-01 07:58:00");
        // The state is a text here, not a number. "1" gives "已签到" in the theme colour, the colour
        // the signed group has on the newer screens.
        one.theClassState = QStringLiteral("1");
        one.getValueOutOfTeacherHisCheckAnStuVCCell();
        QCOMPARE(one.shouKeTimeText->text(), QStringLiteral("2026年03月01日 星期日 08:00-09:40"));
        QCOMPARE(one.shangKeStateText->text(), QStringLiteral("07:58"));
        QCOMPARE(one.xiaKeStateText->text(), QStringLiteral("未签到"));
        QCOMPARE(one.xiaKeStateText->textColor(), Palette::alarm());
        QCOMPARE(one.shouKeStateText->text(), QStringLiteral("已签到"));
        QCOMPARE(one.shouKeStateText->textColor(), Palette::theme());
        QCOMPARE(one.getCurriculumStatisticsWith(QStringLiteral("4")), QStringLiteral("请假"));
        // A code outside the known ones gives an empty text, while "0" is a state of its own and
        // must not be mistaken for a missing one.
        QCOMPARE(one.getCurriculumStatisticsWith(QStringLiteral("8")), QString());   // no state
        QCOMPARE(one.getCurriculumStatisticsWith(QStringLiteral("0")), QStringLiteral("未签到"));
    }

    // The walk as T0001 from menu code 19's screen through every teacher screen, changing a
    // state today and on a past lesson and on a student's lessons, and seeing the counts follow.
    void teacherWalk()
    {
        auto* today = new TchTodaySummaryController;
        openStack(today);
        ScreenDriver ui(window.get());
        QCOMPARE(today->title(), QStringLiteral("03月02日"));
        QVERIFY(ui.waitForText(QStringLiteral("授课时间：星期一 08:00-09:40")));
        QVERIFY(ui.hasText(QStringLiteral("授课范围：软件2301,软件2302")));
        QCOMPARE(today->statisticArray().size(), 2);
        QCOMPARE(today->joinId(), qint64(601));
        QCOMPARE(server.lastRequest(kTchToday)->params.value("tchId"), QJsonValue(601));
        // Kept by value before anything is changed. The walk signs one student in and expects this
        // count plus one on returning to the list.
        const qint64 signedBefore = *today->statisticArray().first().signCnt;
        ui.screenshot("coursesign_teacher_today");

        QVERIFY(ui.tapText(QStringLiteral("高等数学")));
        auto* classes = top<TchTodayClassSummaryController>();
        QVERIFY(classes);
        QCOMPARE(classes->dayNumId, world->demoDayLesson(CourseSignWorld::kMathCourse));
        QVERIFY(ui.waitForText(QStringLiteral("软件2301")));
        QVERIFY(ui.hasText(QStringLiteral("上课签到")));   // the back button
        // The figures of a class are in its sub-row, so the row has to be opened before "应签到" can
        // be read and before the sub-row can lead on to the lesson.
        QVERIFY(tapRow(classes->tableView(), 0));
        QVERIFY(ui.waitForText(QStringLiteral("应签到：%1").arg(kClassSize)));
        ui.screenshot("coursesign_teacher_today_classes");
        QVERIFY(tapSubRow(classes->tableView(), 0, 0));
        auto* lesson = top<TchTodayClassDetailController>();
        QVERIFY(lesson);
        QCOMPARE(lesson->title(), QStringLiteral("软件2301"));
        QVERIFY(TestSupport::waitFor([&] { return students(lesson) == kClassSize; }));
        QVERIFY(ui.hasText(QStringLiteral("返回")));
        QVERIFY(ui.tapText(QStringLiteral("编辑")));
        QVERIFY(tapRow(lesson->tableView(), 0));
        // A student of the first group, those not signed, is set to signed. That is what makes the
        // signed count of the lesson grow by exactly one.
        QVERIFY(tapSubRow(lesson->tableView(), 0, 0));
        ui.screenshot("coursesign_teacher_lesson_ticked");
        QVERIFY(tapState(lesson->toolView(), 1));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kTchUpdate) == 1 && server.requestCount(kTchStudents) == 2; }));
        ui.screenshot("coursesign_teacher_lesson_changed");
        QVERIFY(back());
        // Going back reloads the classes. The row opened before must still be open after the
        // reply, which is checked once it has been handled.
        QVERIFY((TestSupport::waitFor([&] { return server.requestCount(kTchClasses) == 2; }) && TestSupport::repliesHandled()));
        QVERIFY(classes->tableView()->isExpanded(teachRow(0)));
        QVERIFY(back());
        // The first screen loads again as it appears, and its figures come from the world's
        // changed record. The request count alone would not do, since the old figures stay in
        // place until the reply is handled.
        QVERIFY(TestSupport::waitFor([&] {
            return server.requestCount(kTchToday) == 2 && today->statisticArray().first().signCnt == signedBefore + 1;
        }));
        QVERIFY(ui.waitForText(QStringLiteral("签到：%1 |").arg(signedBefore + 1)));

        // The term: course ranges, lessons, one lesson's students.
        QVERIFY(ui.tapText(QStringLiteral("历史记录")));
        auto* ranges = top<TchHisSummaryController>();
        QVERIFY(ranges);
        QCOMPARE(ranges->curTermId, qint64(31));
        QVERIFY(ui.waitForText(QStringLiteral("授课类型：必修课")));
        ui.screenshot("coursesign_teacher_history");
        QVERIFY(ui.tapText(QStringLiteral("高等数学")));
        QVERIFY(TestSupport::waitFor([&] { return sheet() != nullptr; }));
        QVERIFY(ui.tapText(QStringLiteral("按课时查询")));
        auto* lessons = top<TchHisSectionSummaryController>();
        QVERIFY(lessons);
        QVERIFY(ui.waitForText(QStringLiteral("第2次课")));
        // Row 1 is the second lesson, the one opened next. Its count of early leavers is kept to
        // be compared after the change.
        const qint64 earlyBefore = *lessons->statisticArray().at(1).earlyCnt;
        ui.screenshot("coursesign_teacher_history_lessons");
        QVERIFY(ui.tapText(QStringLiteral("第2次课")));
        auto* past = top<TchSectionDetailController>();
        QVERIFY(past);
        QCOMPARE(past->title(), QStringLiteral("第2次课"));
        QVERIFY(TestSupport::waitFor([&] { return students(past) == kRangeSize; }));
        ui.screenshot("coursesign_teacher_history_lesson");
        QVERIFY(ui.tapText(QStringLiteral("编辑")));
        // Looks for a student who has not left early yet: group 3 is passed over because changing
        // one of its members to 3 would leave the count as it is. The check for 3 comes first, so
        // the loop moves on even if that group has members.
        int group = 0;
        while (group == 3 || past->groups()[size_t(group)].isEmpty()) ++group;
        QVERIFY(tapRow(past->tableView(), group));
        QVERIFY(tapSubRow(past->tableView(), group, 0));
        QVERIFY(tapState(past->toolView(), 3));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kTchLessonStudents) == 2; }));
        QVERIFY(back());
        QVERIFY(TestSupport::waitFor([&] {
            // The size is checked before the element is read, as the list might be replaced while
            // the wait goes on. The second lesson must show one early leaver more than before.
            return lessons->statisticArray().size() == 7 && lessons->statisticArray().at(1).earlyCnt == earlyBefore + 1;
        }));
        QVERIFY(back());

        // By class: classes, a class's students, one student's lessons.
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kTchRanges) == 2; }));
        QVERIFY(ui.waitForText(QStringLiteral("高等数学")));   // once the overlay has gone
        QVERIFY(ui.tapText(QStringLiteral("高等数学")));
        QVERIFY(TestSupport::waitFor([&] { return sheet() != nullptr; }));
        QVERIFY(ui.tapText(QStringLiteral("按班级查询")));
        auto* rangeClasses = top<TchHisClassSummaryController>();
        QVERIFY(rangeClasses);
        QVERIFY(ui.waitForText(QStringLiteral("软件2301")));
        QVERIFY(tapRow(rangeClasses->tableView(), 0));
        ui.screenshot("coursesign_teacher_history_classes");
        // From the class on to its students, then through the first student's sub-row to the
        // lessons of that one student. Each step needs its parent row opened first.
        QVERIFY(tapSubRow(rangeClasses->tableView(), 0, 0));
        auto* classStudents = top<TchHisStdSummaryController>();
        QVERIFY(classStudents);
        QVERIFY(ui.waitForText(QStringLiteral("李晓明")));
        QVERIFY(tapRow(classStudents->tableView(), 0));
        ui.screenshot("coursesign_teacher_history_students");
        QVERIFY(tapSubRow(classStudents->tableView(), 0, 0));
        auto* mine = top<TchHisStdDetailSummaryController>();
        QVERIFY(mine);
        QCOMPARE(mine->title(), QStringLiteral("李晓明"));
        QVERIFY(ui.hasText(QStringLiteral("返回")));
        QVERIFY(TestSupport::waitFor([&] { return mine->lessonStatisticArray().size() == 7; }));
        ui.screenshot("coursesign_teacher_student_lessons");
        QVERIFY(ui.tapText(QStringLiteral("编辑")));
        QVERIFY(ui.tap(mine->tableView()->cellForRowAtIndexPath(teachRow(0))));
        // Sets the first lesson to 0, not signed, so that 0 is proved to be sent and stored as a
        // real state and not taken for nothing chosen.
        QVERIFY(tapState(mine->toolView(), 0));
        QVERIFY(TestSupport::waitFor([&] {
            // The name is optional in the loaded row. Comparing it with an optional makes a
            // missing name count as different instead of being dereferenced.
            return mine->lessonStatisticArray().size() == 7
                   && mine->lessonStatisticArray().at(0).signStatusName == std::optional<QString>(QStringLiteral("未签到"));
        }));
        QVERIFY(back());
        // The class's students load again on the way back, and the row opened before the detour
        // has to be open still.
        QVERIFY((TestSupport::waitFor([&] { return server.requestCount(kTchRangeStudents) == 2; }) && TestSupport::repliesHandled()));
        QVERIFY(classStudents->tableView()->isExpanded(teachRow(0)));
    }
};

// The class with Q_OBJECT is declared in this source and not in a header, so the moc output is
// included after this line. Without that include its meta-object, through which Qt Test finds the
// slots, would be missing at link time.
SA_TEST_MAIN(TstCourseSignTeacher)
#include "tst_coursesign_teacher.moc"
