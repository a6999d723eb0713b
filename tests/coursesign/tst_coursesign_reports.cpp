// The counselors' and leaders' course sign reports, headless, against the devserver library:
// the two report tools over every call (path, exact keys and their JSON kinds, the record
// built), the records' kinds, the expandable report list (request, header, texts, taps, open
// rows kept across a shorter reload), the lesson lists' batch change (picking order, empty
// picks, success, failure, a failed reload after a change), the counselor's alerts, the
// world's scope, and the counselor's walk from menu code 18 down both roads.
#include "support/CallOutcome.h"
#include "support/LabelLook.h"
#include "support/HeldFailure.h"
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"

#include "coursesign/reports/CounselorCourseSignReportControllers.h"
#include "coursesign/reports/CounselorTodayCourseSignStatisticController.h"
#include "coursesign/reports/CourseSignLessonListControllers.h"
#include "coursesign/reports/CourseSignStdLessonDetailCell.h"
#include "coursesign/reports/CourseSignFigures.h"
#include "coursesign/reports/CourseSignSummaryCells.h"
#include "coursesign/reports/LeaderCourseSignReportControllers.h"
#include "coursesign/reports/SignInSearchByLeadServiceTool.h"
#include "coursesign/reports/SignInSearchByTutorPersonTool.h"
#include "coursesign/teacher/SignStateToolBar.h"
#include "coursesign/teacher/TchHisStdSummaryController.h"
#include "devserver/CourseSignParts.h"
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
#include "platform/ui/UIAnimationUtil.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIWindow.h"
#include "session/service/WholeUserInfoService.h"
#include "sign/SignInSearchByStudnetHttpTool.h"

#include <QJsonArray>
#include <QTest>
#include <cmath>

namespace {

// The two report services share method names such as getClassSum and getStdSum, so the prefix
// decides whether a handler, a request count or a last request concerns today or the term. Each
// prefix ends in a slash and the method name is appended directly to it.
const QString kRptCur = QStringLiteral("velmora-webapp/app/service/rptCourseSignSchCurService/");
const QString kRptHis = QStringLiteral("velmora-webapp/app/service/rptCourseSignSchHisService/");
// Batch state changes from the lesson lists go to this one path, whichever list sent them. A case
// that counts or replaces it sees the changes of today's lists and the history lists alike.
const QString kRptUpdate = QStringLiteral("velmora-webapp/app/service/stdCourseSignService/updateSignStatusBatch");
// The day every case starts on: init sets both clocks to it, and todayPlans picks lessons by its
// ISO text "2026-03-02". kRptTo holds the same day as text, so moving one means moving the other,
// and the lesson counts resting on this day with them.
const QDate kRptDay(2026, 3, 2);   // a Monday
const QString kRptFrom = QStringLiteral("2026-02-01");
const QString kRptTo = QStringLiteral("2026-03-02");

// Index path of a row in section 0, the one section these cases address. For the expandable tables
// it is read by the call it goes to: cellForRow and isExpanded take the position among the summary
// rows, scrollToRowAtIndexPath the position in the table itself.
NSIndexPath rptRow(int row) { return NSIndexPath::indexPathForRow(row, 0); }

// The rate text of `signedCount` of `due`, rounded once from the counts, in whole tenths of a
// percent (a half rounds up).
QString onceRounded(qint64 signedCount, qint64 due)
{
    // Integer arithmetic keeps binary fractions out of the expected value. Adding `due` before
    // dividing by 2 * due is the half that rounds up: 7 of 13 gives (14000 + 13) / 26 = 538, shown
    // as 53.8, and 1 of 16 gives (2000 + 16) / 32 = 63, shown as 6.3. Nothing due gives 0 instead
    // of a division by zero.
    const qint64 tenths = due ? (2000 * signedCount + due) / (2 * due) : 0;
    return QStringLiteral("签到率：%1.%2%").arg(tenths / 10).arg(tenths % 10);
}

// A call of one of the tools, its path, the keys it must send and the reply's list key.
struct RptCall {
    // Becomes the QTest row name in toolCalls_data, so it should stay unique to tell which call
    // failed.
    const char* name;
    QString path;
    // Compared as a whole with what the server received, so a key too many fails the case just as
    // a missing one does.
    QJsonObject params;
    // Used twice: the fake reply puts its row under this key, and the built record must give the
    // list back under the same key.
    QString listKey;
    // Not simply the counselor's side: the leader's history academies also hold the rate as text.
    // For the lesson calls, whose rows have no rate, the flag tells the kind of the credit
    // instead.
    bool rateAsText;   // the record holds the rate as text
    // Sends the call and returns the tool's own answer, true when a request went out. The reply
    // arrives later through the outcome, which must therefore outlive the wait.
    std::function<bool(CallOutcome::Outcome&)> call;
};

using RptLead = SignInSearchByLeadServiceTool;
using RptTutor = SignInSearchByTutorPersonTool;

// Builds the table afresh on each call. Arguments differ from one another within a call (user
// 20004, term 31, academy 11, class 301), so two swapped parameters show up as a wrong key value
// in toolCalls.
QList<RptCall> rptCalls()
{
    // The lambdas of the history calls capture these two by value, because the returned list is
    // used after this function has ended.
    const QString a = kRptFrom, b = kRptTo;
    return {
        {"lead today school", kRptCur + "getSchoolSum", {{"userId", 20004}, {"schoolId", 1001}}, "schoolSumList", false,
         [](auto& o) { return RptLead::leadTodaySignGetSchoolSumWithUserId(20004, 1001, CallOutcome::model<SchoolSumList>(o), CallOutcome::failed(o)); }},
        {"lead today academies", kRptCur + "getAcademySum", {{"userId", 20004}, {"schoolId", 1001}, {"signStatus", 9}},
         "academySumList", false,
         [](auto& o) { return RptLead::leadTodaySignGetAcademySumWithUserId(20004, 1001, 9, CallOutcome::model<AcademySumList>(o), CallOutcome::failed(o)); }},
        {"lead today grades", kRptCur + "getGradeSum", {{"userId", 20004}, {"academyId", 11}, {"signStatus", 9}}, "gradeSumList", false,
         [](auto& o) { return RptLead::leadTodaySignGetGradeSumWithUserId(20004, 11, 9, CallOutcome::model<GradeSumList>(o), CallOutcome::failed(o)); }},
        {"lead today majors", kRptCur + "getMajorSum", {{"userId", 20004}, {"academyId", 11}, {"grade", 2023}, {"signStatus", 9}},
         "majorSumList", false,
         [](auto& o) { return RptLead::leadTodaySignGetMajorSumWithUserId(20004, 11, 2023, 9, CallOutcome::model<MajorSumList>(o), CallOutcome::failed(o)); }},
        {"lead today classes", kRptCur + "getClassSum", {{"userId", 20004}, {"majorId", 1112023}, {"grade", 2023}, {"signStatus", 9}},
         "classSumList", false,
         [](auto& o) { return RptLead::leadTodaySignGetClassSumWithUserId(20004, 1112023, 2023, 9, CallOutcome::model<ClassSumListDTO>(o), CallOutcome::failed(o)); }},
        {"lead today students", kRptCur + "getStdSum", {{"userId", 20004}, {"classId", 301}, {"signStatus", 9}}, "stdSumList", false,
         [](auto& o) { return RptLead::leadTodaySignGetStdSumWithUserId(20004, 301, 9, CallOutcome::model<StdSumList>(o), CallOutcome::failed(o)); }},
        {"lead today lessons", kRptCur + "getStdSignDetail", {{"stdId", 501}, {"signStatus", 9}}, "stdSignDetailList", false,
         [](auto& o) { return RptLead::leadTodaySignGetStdSignDetailWithStdId(501, 9, CallOutcome::model<SignDetailList>(o), CallOutcome::failed(o)); }},
        {"lead his academies", kRptHis + "getAcademySum", {{"userId", 20004}, {"termId", 31}, {"beginDate", a}, {"endDate", b}},
         "academySumList", true,
         [a, b](auto& o) { return RptLead::leadHisSignGetAcademySumWithUserId(20004, 31, a, b, CallOutcome::model<HistoryAcademySumList>(o), CallOutcome::failed(o)); }},
        {"lead his grades", kRptHis + "getGradeSum",
         {{"userId", 20004}, {"termId", 31}, {"academyId", 11}, {"signStatus", 9}, {"beginDate", a}, {"endDate", b}}, "gradeSumList", false,
         [a, b](auto& o) { return RptLead::leadHisSignGetGradeSumWithUserId(20004, 31, 11, 9, a, b, CallOutcome::model<GradeSumList>(o), CallOutcome::failed(o)); }},
        {"lead his majors", kRptHis + "getMajorSum",
         {{"userId", 20004}, {"termId", 31}, {"academyId", 11}, {"signStatus", 9}, {"beginDate", a}, {"endDate", b}, {"grade", 2023}},
         "majorSumList", false,
         [a, b](auto& o) { return RptLead::leadHisSignGetMajorSumWithUserId(20004, 31, 11, 9, a, b, 2023, CallOutcome::model<MajorSumList>(o), CallOutcome::failed(o)); }},
        {"lead his classes", kRptHis + "getClassSum",
         {{"userId", 20004}, {"termId", 31}, {"majorId", 1112023}, {"signStatus", 9}, {"beginDate", a}, {"endDate", b}, {"grade", 2023}},
         "classSumList", false,
         [a, b](auto& o) { return RptLead::leadHisSignGetClassSumWithUserId(20004, 31, 1112023, 9, a, b, 2023, CallOutcome::model<ClassSumListDTO>(o), CallOutcome::failed(o)); }},
        {"lead his students", kRptHis + "getStdSum",
         {{"userId", 20004}, {"termId", 31}, {"classId", 301}, {"signStatus", 9}, {"beginDate", a}, {"endDate", b}}, "stdSumList", false,
         [a, b](auto& o) { return RptLead::leadHisSignGetStdSumWithUserId(20004, 31, 301, 9, a, b, CallOutcome::model<StdSumList>(o), CallOutcome::failed(o)); }},
        {"lead his courses", kRptHis + "getStdCourseSum",
         {{"stdId", 501}, {"termId", 31}, {"signStatus", 9}, {"beginDate", a}, {"endDate", b}}, "stdCourseSumList", false,
         [a, b](auto& o) { return RptLead::leadHisSignGetStdCourseSumWithStdId(501, 31, 9, a, b, CallOutcome::model<HistoryStdCourseSumList>(o), CallOutcome::failed(o)); }},
        {"lead his lessons", kRptHis + "getStdSignDetail",
         {{"stdId", 501}, {"signStatus", 9}, {"termId", 31}, {"courseId", 301}, {"beginDate", a}, {"endDate", b}}, "stdSignDetailList", false,
         [a, b](auto& o) { return RptLead::leadHisSignGetStdSignDetailWithStdId(501, 9, 31, 301, a, b, CallOutcome::model<SignDetailList>(o), CallOutcome::failed(o)); }},
        {"tutor today classes", kRptCur + "getClassSum", {{"userId", 20002}}, "classSumList", true,
         [](auto& o) { return RptTutor::tutorPersonTodayClassSingInSearchFromServerWithuserId(20002, CallOutcome::model<CounselorClassList>(o), CallOutcome::failed(o)); }},
        {"tutor today students", kRptCur + "getStdSum", {{"userId", 20002}, {"classId", 301}, {"signStatus", 9}}, "stdSumList", true,
         [](auto& o) { return RptTutor::tutorTodayCourseSignGetStdSumWithuserId(20002, 301, 9, CallOutcome::model<CounselorCheckStuList>(o), CallOutcome::failed(o)); }},
        {"tutor today lessons", kRptCur + "getStdSignDetail", {{"stdId", 501}, {"signStatus", 9}}, "stdSignDetailList", true,
         [](auto& o) { return RptTutor::tutorTodayClassSignGetStdSignDetailWithstdId(501, 9, CallOutcome::model<CounselorClassStuList>(o), CallOutcome::failed(o)); }},
        {"tutor term classes", kRptHis + "getClassSum", {{"userId", 20002}, {"termId", 31}, {"signStatus", 9}}, "classSumList", true,
         [](auto& o) { return RptTutor::tutorHistoryClassSignGetClassSumWithuserId(20002, 31, 9, CallOutcome::model<CounselorClassList>(o), CallOutcome::failed(o)); }},
        {"tutor term students", kRptHis + "getStdSum", {{"userId", 20002}, {"termId", 31}, {"classId", 301}, {"signStatus", 9}},
         "stdSumList", true,
         [](auto& o) { return RptTutor::tutorHistoryClassSignGetStdSumWithUserId(20002, 31, 301, 9, CallOutcome::model<CounselorCheckStuList>(o), CallOutcome::failed(o)); }},
        {"tutor term courses", kRptHis + "getStdCourseSum", {{"stdId", 501}, {"termId", 31}, {"signStatus", 9}}, "stdCourseSumList", true,
         [](auto& o) { return RptTutor::tutorHistoryClassSignGetStdCourseSumWithStdId(501, 31, 9, CallOutcome::model<CounselorHisStuAllCourseList>(o), CallOutcome::failed(o)); }},
        {"tutor term lessons", kRptHis + "getStdSignDetail", {{"stdId", 501}, {"signStatus", 9}, {"termId", 31}, {"courseId", 301}},
         "stdSignDetailList", true,
         [](auto& o) { return RptTutor::tutorHistoryClassSignGetStdSignDetailWithTermId(31, 301, 501, 9, CallOutcome::model<CounselorHisCourseTimesList>(o), CallOutcome::failed(o)); }},
    };
}

// One reply row of every kind a report row carries: the rate, the student number and the
// credit as JSON numbers, a count as text.
QJsonObject rptReplyRow()
{
    // The kinds are mixed on purpose so that one row serves every record type: a record holding
    // the rate as text must convert 92.56, one holding a count must convert "12", and the unknown
    // key must vanish from what is built.
    return QJsonObject{{"signRate", 92.56}, {"stdCd", 2023010101}, {"courseCredit", 2.5}, {"signCnt", "12"},
                       {"unknownKey", "dropped"}};
}

// The plan ids of a batch change in the order they were sent, which is what the picking order
// cases compare. An entry without a numeric stdPlanId comes out as 0, so the list keeps its length
// and the comparison fails visibly.
QList<qint64> rptUpdPlans(const DevRequest& r)
{
    QList<qint64> out;
    for (const QJsonValue& v : r.params.value("updList").toArray()) out << v.toObject().value("stdPlanId").toInteger();
    return out;
}

} // namespace

// Each case runs in the same pattern: init gives a fresh world, both clocks at 09:00 and a
// counselor's session; the case replaces single routes where it needs a fixed reply, opens a
// screen with openStack, drives it through real taps, and then compares the screen, the request
// the server logged and the world's own plan records. The server lives for the whole run, while
// window, nav and world belong to one case. Route handlers have to be set before the screen that
// loads through them is opened.
class TstCourseSignReports : public QObject {
    Q_OBJECT

    DevServer server;
    // Replaced in init before the world is installed, and held here so that the register of the
    // running case stays alive as long as the case needs it.
    std::shared_ptr<LessonRegister> termRegister;   // the term the case reads, kept for it
    std::shared_ptr<CourseSignWorld> world;
    std::unique_ptr<UIWindow> window;
    // A plain pointer into the stack that openStack builds. It is valid only between openStack and
    // cleanup, so helpers such as settled, top and alert need an open stack.
    UINavigationController* nav = nullptr;

    // Switches both sides to a user: the token of a newly opened server session is stored for the
    // app, and the app's session gets the matching user id, user record, school and term. Setting
    // only one side would let the screens ask as one person while the server answers another. A
    // case that needs another user than init's counselor calls this before it opens its screen.
    void actAs(qint64 userId)
    {
        NSUserDefaultUtil::storeOSKToken(server.openSession(userId));
        WholeUserInfoService& session = WholeUserInfoService::getInstance();
        auto me = std::make_shared<BaseUserInfoBO>();
        me->userId = userId;
        me->userSchoolId = CourseSignWorld::kSchoolId;
        session.setCurUserId(userId);
        session.setCurUserInfo(me);
        // Screens that are given no term or user of their own, such as the counselor's today list,
        // have just this session to take them from.
        TermInfoBO term;
        term.schoolId = CourseSignWorld::kSchoolId;
        term.termId = CourseSignWorld::kTermId;
        session.setCurTerm(term);
    }
    // Puts the screen second in a new stack, above a plain root. The root gives a screen whose
    // load fails somewhere to go back to, and it is why an untouched stack counts two controllers.
    void openStack(UIViewController* screen)
    {
        window = std::make_unique<UIWindow>();
        auto* root = new UIViewController;
        root->setTitle(QStringLiteral("首页"));
        nav = new UINavigationController(root);
        NavigationBarStyle::apply(nav);
        window->setRootViewController(nav);
        window->show();
        // The window has to be exposed before the push: the taps and screenshots that follow work
        // on a window that is really shown.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Pushed without animation, so the screen is on top at once. Its loading may still be
        // under way on return, which is why callers wait for rows, text or a request next.
        nav->pushViewController(screen, false);
    }
    // Waits for the end of a push or pop. Result false means the wait gave up with the transition
    // still running.
    bool settled()
    {
        return TestSupport::waitFor([&] { return !nav->isInTransition(); });
    }
    // Polls for the screen that a tap should have pushed. The pointer keeps the cast of the last
    // poll, so it is null when the top screen is of another type, and callers check it with
    // QVERIFY before using it. Waiting for the transition as well keeps the next tap from landing
    // on a moving screen.
    template <class T> T* top()
    {
        T* s = nullptr;
        TestSupport::waitFor([&] { return (s = qobject_cast<T*>(nav->topViewController())) && !nav->isInTransition(); });
        return s;
    }
    // Shows the screen again: a screen pushed over it and taken off.
    bool reappear()
    {
        // The cover must have settled before it is popped, otherwise the screen below would not
        // have gone through a full disappearance and appearance, which is what sets off its
        // reload.
        nav->pushViewController(new UIViewController, false);
        if (!settled()) return false;
        nav->popViewControllerAnimated(false);
        return settled();
    }
    // For the plain tables. Scrolling to the middle first makes sure that the cell exists and lies
    // in view, since a table builds cells just for its visible rows. A row without a cell gives
    // false rather than a tap in the wrong place.
    bool tapRow(UITableView* table, int row)
    {
        table->scrollToRowAtIndexPath(rptRow(row), UITableViewScrollPosition::Middle, false);
        UITableViewCell* c = table->cellForRowAtIndexPath(rptRow(row));
        return c && ScreenDriver(window.get()).tap(c);
    }
    // Takes the position among the summary rows, however many sub-rows are open above it. It does
    // not scroll, so it suits rows that are already in view.
    bool tapSummary(UIExpandableTableView* table, int row)
    {
        UITableViewCell* c = table->cellForRow(rptRow(row));
        return c && ScreenDriver(window.get()).tap(c);
    }
    bool tapSubRow(UIExpandableTableView* table, int row)
    {
        // Open sub-rows shift the table's own numbering, so the summary position has to be
        // translated before scrolling: with rows 0 and 1 both open, the sub-row of row 1 is the
        // table's row 3. A closed row has no such position; then nothing is scrolled and the
        // missing cell makes the helper return false.
        if (const auto ip = table->tableIndexPathForSubRow(rptRow(row), 0)) {
            table->scrollToRowAtIndexPath(*ip, UITableViewScrollPosition::Middle, false);
        }
        UITableViewCell* c = table->cellForSubRow(rptRow(row), 0);
        return c && ScreenDriver(window.get()).tap(c);
    }
    UIAlertController* alert() const
    {
        // An alert may be presented by the navigation controller or by the screen on top, and may
        // itself sit above another presented controller. Both chains are therefore followed to
        // their end, and null means that neither holds an alert.
        for (UIViewController* p = nav->presentedViewController(); p; p = p->presentedViewController())
            if (auto* a = qobject_cast<UIAlertController*>(p)) return a;
        for (UIViewController* p = nav->topViewController()->presentedViewController(); p; p = p->presentedViewController())
            if (auto* a = qobject_cast<UIAlertController*>(p)) return a;
        return nullptr;
    }
    // The lessons of today of every student of the demo classes: the timetable's.
    static constexpr int kClassLessonsToday = 5;
    // Today's plans of a student, by begin time.
    QList<qint64> todayPlans(qint64 stdId) const
    {
        QList<qint64> out;
        for (qint64 id : world->plansOfStudent(stdId)) {
            // beginTime is text that starts with the ISO date, so a prefix comparison selects the
            // day without parsing. The ids stay in the order plansOfStudent gives; nothing is
            // sorted here.
            if (world->plan(id).value("beginTime").toString().startsWith(kRptDay.toString(Qt::ISODate))) out << id;
        }
        return out;
    }
    // Those of them whose lesson has begun by the server's clock: the lists hold and count only
    // these (a lesson not yet begun is in no count and no list).
    QList<qint64> todayBegun(qint64 stdId)
    {
        QList<qint64> out;
        // Read at the moment of the call, so a case that moves the clock must do so first. Asking
        // the server's clock and not the app's keeps the expectation on the side that filters the
        // lists.
        const QDateTime now = server.clock().now();
        for (qint64 id : todayPlans(stdId)) {
            const QDateTime begin = QDateTime::fromString(world->plan(id).value("beginTime").toString(), "yyyy-MM-dd HH:mm:ss");
            // A lesson starting exactly now counts as begun, and one whose time does not parse is
            // left out.
            if (begin.isValid() && begin <= now) out << id;
        }
        return out;
    }
    // The plans a lesson list shows, top down.
    static QList<qint64> shownPlans(const CounselorTodayStdStatisticController* s)
    {
        QList<qint64> out;
        // A record without a plan id shows up as 0, so it breaks the comparison with the world's
        // ids instead of shortening the list.
        for (const auto& l : s->lessonStatisticArray()) out << l.stdPlanId.value_or(0);
        return out;
    }

private slots:
    // Runs once for all cases. The server must be listening before its base URL is handed to the
    // app, and the accounts must be there before init opens the first session.
    void initTestCase()
    {
        server.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        DemoAccounts::addTo(server);
        QVERIFY(server.listen() != 0);
        AppConfig::instance().setBaseUrl(server.baseUrl());
    }
    void init()
    {
        UIAnimation::setEnabled(false);
        // The app's clock and the server's are separate. Both are set to 09:00 here, and a case
        // that needs another hour has to set both again, or the app's idea of today and the
        // server's idea of begun lessons drift apart.
        AppClock::setOverride(QDateTime(kRptDay, QTime(9, 0)));
        server.clock().setNow(AppClock::now());
        termRegister = LessonRegister::fresh(server);   // the term as seeded: no record of an earlier case
        world = CourseSignWorld::install(server);   // every route fresh
        // Cases compare exact request counts, for example one load and then a second after a
        // change, so the log has to start empty each time.
        server.clearRequests();
        actAs(DemoAccounts::kCounselor);
    }
    // Tears down in the reverse sense of init and openStack: the window with its screens goes
    // while the fixed clock still holds, then the pointer into that stack is cleared so that no
    // later case can use it.
    void cleanup()
    {
        window.reset();
        nav = nullptr;
        AppClock::clearOverride();
    }

    // ---- the tools ----

    void toolCalls_data()
    {
        QTest::addColumn<int>("index");
        const QList<RptCall> calls = rptCalls();
        // The column carries an index, and toolCalls picks the call out of a newly built list.
        // That works because rptCalls returns the same order each time.
        for (int i = 0; i < calls.size(); ++i) QTest::newRow(calls.at(i).name) << i;
    }
    // Each call posts its path with exactly its keys (numbers as JSON numbers, dates as text)
    // and builds its own record from the reply: the same reply's rate stays a number in a
    // leader's row and becomes text in a counselor's.
    void toolCalls()
    {
        QFETCH(int, index);
        const RptCall c = rptCalls().at(index);
        // Replaces the world's route for this path, so the reply does not depend on demo data. The
        // extra key "other" beside the list checks that the mapping tolerates keys it does not
        // know.
        server.setHandler(c.path, [c](const DevRequest&) {
            return DevReply::success(QJsonObject{{c.listKey, QJsonArray{rptReplyRow()}}, {"other", 1}});
        });
        CallOutcome::Outcome o;
        // True says only that the request was sent; the reply comes through the event loop, hence
        // the wait on the next line.
        QVERIFY(c.call(o));
        QVERIFY(TestSupport::waitFor([&] { return o.callbacks > 0; }));
        QCOMPARE(o.kind, QStringLiteral("success"));
        // Counts both callbacks together, so success reported twice, or success followed by
        // failure, would not pass at this point.
        QCOMPARE(o.callbacks, 1);
        // Dereferenced without a check, which holds because the callback has already run and so
        // the request is in the log.
        const DevRequest sent = *server.lastRequest(c.path);
        QCOMPARE(sent.params, c.params);
        for (auto it = c.params.constBegin(); it != c.params.constEnd(); ++it) {
            QCOMPARE(sent.params.value(it.key()).type(), it.value().type());
        }
        const QJsonArray rows = o.result.toObject().value(c.listKey).toArray();
        QCOMPARE(rows.size(), 1);
        const QJsonObject row = rows.first().toObject();
        QVERIFY(!row.contains("unknownKey"));
        // A lesson row has no rate: its credit shows the kind instead.
        const QString kindKey = c.listKey == QLatin1String("stdSignDetailList") ? QStringLiteral("courseCredit")
                                                                                : QStringLiteral("signRate");
        // The two numbers match rptReplyRow. Both have a short exact text form, so QString::number
        // gives "92.56" and "2.5", just what a record holding text should contain.
        const double number = kindKey == QLatin1String("signRate") ? 92.56 : 2.5;
        if (c.rateAsText) QCOMPARE(row.value(kindKey), QJsonValue(QString::number(number)));
        else QCOMPARE(row.value(kindKey).toDouble(), number);
        // The reply sent this count as the text "12"; where a record has the field it must come
        // out as a number. Lesson rows and others without it are passed over.
        if (row.contains("signCnt")) QCOMPARE(row.value("signCnt"), QJsonValue(12));
    }

    // All five replies are successful ones as far as the server is concerned; it is the mapping
    // into the record that decides between success and failure. An absent list and a null one must
    // look the same afterwards, while an empty list stays an empty list.
    void toolEdges_data()
    {
        QTest::addColumn<QJsonValue>("data");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("rows");   // -1: no list
        QTest::newRow("empty list") << QJsonValue(QJsonObject{{"stdSumList", QJsonArray()}}) << "success" << 0;
        QTest::newRow("absent list") << QJsonValue(QJsonObject{}) << "success" << -1;
        QTest::newRow("null list") << QJsonValue(QJsonObject{{"stdSumList", QJsonValue::Null}}) << "success" << -1;
        QTest::newRow("not an object") << QJsonValue(QStringLiteral("oops")) << "failure" << -1;
        // One bad row fails the whole reply: the number 1 is not skipped in favour of a shorter
        // list.
        QTest::newRow("a row not an object") << QJsonValue(QJsonObject{{"stdSumList", QJsonArray{1}}}) << "failure" << -1;
    }
    void toolEdges()
    {
        QFETCH(QJsonValue, data);
        QFETCH(QString, kind);
        QFETCH(int, rows);
        // One call stands for the mapping in general, so the handler returns the row's data
        // unchanged as the reply's content.
        server.setHandler(kRptHis + "getStdSum", [data](const DevRequest&) { return DevReply::success(data); });
        CallOutcome::Outcome o;
        QVERIFY(RptTutor::tutorHistoryClassSignGetStdSumWithUserId(20002, 31, 301, 9, CallOutcome::model<CounselorCheckStuList>(o), CallOutcome::failed(o)));
        QVERIFY(TestSupport::waitFor([&] { return o.callbacks > 0; }));
        QCOMPARE(o.kind, kind);
        if (kind == QLatin1String("failure")) {
            // The mapper's own code and description, no text of the tool's.
            QVERIFY(o.code > 0);
            QVERIFY(!o.text.isEmpty());
            return;
        }
        const QJsonObject result = o.result.toObject();
        // With -1 the built record must lack the key altogether. That difference lets a caller
        // tell "no list came" from "the list is empty".
        if (rows < 0) QVERIFY(!result.contains("stdSumList"));
        else QCOMPARE(result.value("stdSumList").toArray().size(), rows);
    }

    // A call that lacks a value sends nothing and calls nothing.
    void toolMissingValue()
    {
        CallOutcome::Outcome o;
        // The missing value is an unset term here and an empty begin date in the next call, so
        // both the numeric and the text parameters are covered. The tool tells the caller through
        // its false result.
        QVERIFY(!RptTutor::tutorHistoryClassSignGetClassSumWithuserId(20002, std::nullopt, 9, CallOutcome::model<CounselorClassList>(o), CallOutcome::failed(o)));
        QVERIFY(!RptLead::leadHisSignGetStdSumWithUserId(20004, 31, 301, 9, QString(), kRptTo, CallOutcome::model<StdSumList>(o), CallOutcome::failed(o)));
        // Gives a request or callback that should not exist the time to show up. Without the pause
        // the zero counts below would hold simply because nothing had run yet.
        QTest::qWait(50);
        QCOMPARE(o.callbacks, 0);
        QCOMPARE(server.requestCount(kRptHis + "getClassSum"), 0);
        QCOMPARE(server.requestCount(kRptHis + "getStdSum"), 0);
    }

    // The records' kinds: the rate a double for leaders and text for counselors, the student
    // number and the credit likewise, and a text without a number read as 0.
    void recordKinds()
    {
        // The same text goes through StdSum, SignDetail and CounselorHisCourseTimesDetail, so the
        // results differ by record type and not by input. It mixes the kinds the other way round
        // from rptReplyRow: the rate and credit are text, the student number is a number.
        const QString text = QStringLiteral(R"({"signRate":"92.56","stdCd":2023010101,"courseCredit":"2.5","signCnt":"abc","lateCnt":" 7 "})");
        const auto std = StdSum::fromJson(text);
        QVERIFY(std);
        QCOMPARE(*std->signRate, 92.56);
        QCOMPARE(*std->stdCd, qint64(2023010101));
        QCOMPARE(*std->signCnt, qint64(0));
        // Blanks around a number do not spoil it: " 7 " is 7, while "abc" one line up becomes 0.
        QCOMPARE(*std->lateCnt, qint64(7));
        // The leader's history academies are the exception among the leader's records: their rate
        // is text, as RptCall's flag for that call also says.
        const auto academy = HistoryAcademySum::fromJson(QStringLiteral(R"({"signRate":87.5})"));
        QCOMPARE(*academy->signRate, QStringLiteral("87.5"));
        const auto lesson = SignDetail::fromJson(text);
        QCOMPARE(*lesson->courseCredit, 2.5);
        QCOMPARE(*lesson->stdCd, qint64(2023010101));
        const auto times = CounselorHisCourseTimesDetail::fromJson(text);
        QCOMPARE(*times->courseCredit, QStringLiteral("2.5"));
        QCOMPARE(*times->stdCd, QStringLiteral("2023010101"));
        const auto counselor = CounselorCheckStuDetail::fromJson(QStringLiteral(R"({"signRate":87.5,"signCnt":"12"})"));
        QCOMPARE(*counselor->signRate, QStringLiteral("87.5"));
        QCOMPARE(*counselor->signCnt, qint64(12));
        // An absent key leaves the field unset, unlike unreadable text, which gives 0. The screens
        // still show such a row as 0.0%, which majorsScreen checks with its second major.
        const auto missing = MajorSum::fromJson(QStringLiteral("{}"));
        QVERIFY(missing && !missing->signRate);
    }

    // ---- the expandable report list ----

    // The majors of a grade: the request, the header, the rows, a summary tap that only opens
    // and closes, and a sub-row that opens the classes with the row's own grade.
    void majorsScreen()
    {
        actAs(DemoAccounts::kSchoolLeader);
        // The second major carries its own grade, 2024, although the screen is opened for 2023,
        // and has neither rate nor counts. That one row later tells whether the sub-row passes on
        // the row's grade or the screen's, and shows what a missing rate looks like.
        server.setHandler(kRptHis + "getMajorSum", [](const DevRequest&) {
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
        QVERIFY(TestSupport::waitFor([&] { return s->rows().size() == 2; }));
        // The full set of keys is compared: the screen passes on all six values it was given and
        // adds the state filter itself.
        const DevRequest sent = *server.lastRequest(kRptHis + "getMajorSum");
        QCOMPARE(sent.params, (QJsonObject{{"userId", 20004}, {"termId", 31}, {"academyId", 11}, {"signStatus", 9},
                                           {"beginDate", kRptFrom}, {"endDate", kRptTo}, {"grade", 2023}}));
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(QStringLiteral("2023年级")));
        QCOMPARE(s->headerView()->height(), 36);
        auto* first = qobject_cast<CourseSignClassSummaryCell*>(s->tableView()->cellForRow(rptRow(0)));
        auto* second = qobject_cast<CourseSignClassSummaryCell*>(s->tableView()->cellForRow(rptRow(1)));
        QVERIFY(first && second);
        QCOMPARE(first->titleLabel->text(), QStringLiteral("软件工程"));
        // 92.56 is shown with one decimal, rounded up to 92.6.
        QCOMPARE(first->secTitleLabel->text(), QStringLiteral("签到率：92.6%"));
        QCOMPARE(second->secTitleLabel->text(), QStringLiteral("签到率：0.0%"));
        QCOMPARE(s->navigationItem()->backBarButtonItem()->title(), QStringLiteral("返回"));
        QVERIFY(!s->tableView()->isExpanded(rptRow(0)));

        // A summary tap opens, a second closes; no screen is pushed.
        QVERIFY(tapSummary(s->tableView(), 0));
        // The tap goes through the event loop, so the open state is waited for and not read at
        // once.
        QVERIFY(TestSupport::waitFor([&] { return s->tableView()->isExpanded(rptRow(0)); }));
        auto* counts = qobject_cast<CourseSignWithoutTitleStatisticCell*>(s->tableView()->cellForSubRow(rptRow(0), 0));
        QVERIFY(counts);
        QCOMPARE(counts->shouldSignNumLabel->text(), QStringLiteral("应签到：40"));
        QCOMPARE(counts->signNumLabel->text(), QStringLiteral("签到：30 |"));
        QCOMPARE(counts->unsignNumLabel->text(), QStringLiteral("未签到：4"));
        QCOMPARE(counts->accessoryType(), UITableViewCellAccessoryType::DisclosureIndicator);
        ui.screenshot(QStringLiteral("reports_majors_history"));
        QVERIFY(tapSummary(s->tableView(), 0));
        QVERIFY(TestSupport::waitFor([&] { return !s->tableView()->isExpanded(rptRow(0)); }));
        // Still the root and this screen: neither of the two summary taps has pushed anything.
        QCOMPARE(nav->viewControllers().size(), 2);

        // The second major's sub-row opens its classes with its own grade.
        QVERIFY(tapSummary(s->tableView(), 1));
        QVERIFY(TestSupport::waitFor([&] { return s->tableView()->isExpanded(rptRow(1)); }));
        QVERIFY(tapSubRow(s->tableView(), 1));
        auto* classes = top<AllClassCourseSignHisStatisticController>();
        QVERIFY(classes);
        QCOMPARE(classes->title(), QStringLiteral("2024计算机科学与技术"));
        // This would be 2023 if the screen handed down its own gradeId. The title one line up is
        // built from the same row: grade 2024 followed by the major's name.
        QCOMPARE(classes->gradeId, std::optional<qint64>(2024));
        QCOMPARE(classes->majorId, std::optional<qint64>(1122024));
        QCOMPARE(classes->beginTime, kRptFrom);
        QCOMPARE(classes->endTime, kRptTo);
        // The new screen loads by itself after appearing, so its request is waited for. Exactly
        // one is expected for one appearance.
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kRptHis + "getClassSum") == 1; }));
        QCOMPARE(server.lastRequest(kRptHis + "getClassSum")->params.value("grade"), QJsonValue(2024));
        // The grade header belongs to the majors' screen; the classes below it have none.
        QVERIFY(!classes->headerView());
    }

    // Open rows stay open across the reload of coming back, by position, also when the reply
    // brings fewer rows; a failed reload keeps the rows.
    void openRowsSurviveShorterReload()
    {
        // The handler captures both variables by reference, so changing them here changes the next
        // reply without installing a new route. They have to stay in scope for as long as the
        // screen can still send a request.
        int rowsToSend = 3;
        bool fail = false;
        server.setHandler(kRptHis + "getClassSum", [&rowsToSend, &fail](const DevRequest&) {
            if (fail) return DevReply::failure(5009, QStringLiteral("统计暂不可用"));
            QJsonArray rows;
            for (int i = 0; i < rowsToSend; ++i) {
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
        // Rows 0 and 2 are opened and row 1 stays closed, so the shorter reload has one open row
        // to keep, one closed row to leave alone and one open row that disappears.
        QVERIFY(tapSummary(s->tableView(), 2));
        QVERIFY(TestSupport::waitFor([&] { return s->tableView()->isExpanded(rptRow(2)); }));

        rowsToSend = 2;
        QVERIFY(reappear());
        // Both conditions are needed: the request count proves that the reload was asked for, the
        // row count that its reply has been taken over.
        QVERIFY(TestSupport::waitFor([&] { return s->rows().size() == 2 && server.requestCount(kRptHis + "getClassSum") == 2; }));
        QVERIFY(s->tableView()->isExpanded(rptRow(0)));
        // The open state of the vanished third row must not slide to its neighbour: row 1 was
        // closed before and stays closed.
        QVERIFY(!s->tableView()->isExpanded(rptRow(1)));
        QCOMPARE(s->tableView()->numberOfRowsInSection(0), 2 + 1);   // two rows, one open

        // From here the same route answers with an error. The row count and the name of row 1
        // checked afterwards come from the last good reply, which a failed reload must not clear.
        fail = true;
        QVERIFY(reappear());
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(QStringLiteral("统计暂不可用")));
        QCOMPARE(s->rows().size(), 2);
        QCOMPARE(s->rows().at(1).name, QStringLiteral("班1"));
    }

    // ---- the lesson lists ----

    // The counselor's today lessons against the world: "请假" alone, centred; picking order
    // is the update order and picking again unpicks; nothing picked sends nothing; success
    // reloads the world's states, still editing and nothing picked.
    void counselorLeaveChange()
    {
        // At noon: the morning's two lessons have begun and are listed, the afternoon's and the
        // evening's are not.
        AppClock::setOverride(QDateTime(kRptDay, QTime(12, 0)));
        // Set before todayBegun is called and before the screen opens, because both the
        // expectation and the server's reply depend on this clock.
        server.clock().setNow(AppClock::now());
        const qint64 stdId = 511;   // 王雨桐, a student of the counselor's class
        const QList<qint64> plans = todayBegun(stdId);
        QCOMPARE(todayPlans(stdId).size(), kClassLessonsToday);
        // Guards the case itself: two lessons are needed for the picking order, and fewer than
        // five prove that the list leaves out lessons not yet begun. Should the timetable change,
        // this fails first and points at the cause.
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
        // Buttons are looked up by the state they set, not by position. State 4 is the one titled
        // 请假, and 1 is absent for a counselor.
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
        // The bar slides in after editing begins; its button can be measured and tapped only when
        // it is shown.
        QVERIFY(TestSupport::waitFor([&] { return s->toolView()->isShown(); }));
        // One point of tolerance covers an odd width, whose half is not a whole number.
        QVERIFY(qAbs(leave->geometry().center().x() - s->toolView()->width() / 2) <= 1);

        QVERIFY(ui.tap(leave));   // nothing picked
        // A short pause for a request that must not come, since a count of zero right after the
        // tap would prove nothing.
        QTest::qWait(50);
        QCOMPARE(server.requestCount(kRptUpdate), 0);

        // The picks run through [1], then [1, 0], then [0] when row 1 is tapped a second time, and
        // end as [0, 1] when it is picked again. A list kept in the order of first picking would
        // end as [1, 0] instead.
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
        // Checked against the world's ids, so this proves both the order of the update and that
        // row positions were turned into the right plans.
        QCOMPARE(rptUpdPlans(upd), (QList<qint64>{plans.at(0), plans.at(1)}));
        for (const QJsonValue& v : upd.params.value("updList").toArray()) {
            // QJsonObject returns its keys sorted, so this compares the exact set of keys and says
            // nothing about the order they were written in.
            QCOMPARE(v.toObject().keys(), (QStringList{"signStatus", "stdPlanId"}));
            QCOMPARE(v.toObject().value("signStatus"), QJsonValue(4));
        }
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kRptCur + "getStdSignDetail") == 2; }));
        // The request is logged before its reply has reached the table, so the text is polled. The
        // cell is fetched anew in each round because a reload may put another one in its place.
        QVERIFY(TestSupport::waitFor([&] {
            auto* c = qobject_cast<CourseSignStdLessonDetailCell*>(s->tableView()->cellForRowAtIndexPath(rptRow(0)));
            return c && c->statusLabel->text() == QStringLiteral("请假");
        }));
        // The label could be changed by the screen alone; the world's record shows that the server
        // has taken the change over.
        QCOMPARE(world->plan(plans.at(0)).value("signStatus"), QJsonValue(4));
        QCOMPARE(world->plan(plans.at(1)).value("signStatus"), QJsonValue(4));
        QVERIFY(s->isEditing());
        QCOMPARE(s->editItem()->title(), QStringLiteral("完成"));
        QVERIFY(s->selectArrayIndex().isEmpty());
        // A change that worked gives no message of its own. The text is looked for during a short
        // time and must not turn up.
        QVERIFY(!ui.waitForText(QStringLiteral("成功"), 100));
    }

    // A leader's history lessons: five states a fifth wide each; a failed change keeps the
    // picks and edit mode, and the next button sends the same lessons with its own state.
    void leaderFailedChangeKeepsPicks()
    {
        actAs(DemoAccounts::kSchoolLeader);
        auto* s = new CourseHisStatisticController;
        // Works out as 100000 + 3030 + 1 = 103031, so the class number is part of the student's
        // id. The course below is taken from the same class, 303, and the two have to change
        // together.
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
            // Five equal parts of a width that need not divide by five, hence the tolerance of one
            // point.
            QVERIFY(qAbs(s->toolView()->buttons().at(i)->width() - s->toolView()->width() / 5) <= 1);
        }
        // Installed after the lessons have loaded, so only the change fails. It stays in place for
        // the second attempt as well.
        server.setHandler(kRptUpdate, [](const DevRequest&) { return DevReply::failure(5009, QStringLiteral("修改失败")); });
        ScreenDriver ui(window.get());
        QVERIFY(ui.tapText(QStringLiteral("编辑")));
        // Row 2 before row 0, against the order on screen, so that a list sorted by position would
        // be noticed both in the picks and in the update sent.
        QVERIFY(tapRow(s->tableView(), 2));
        QVERIFY(tapRow(s->tableView(), 0));
        QVERIFY(ui.tap(s->toolView()->buttonFor(2)));
        QVERIFY(ui.waitForText(QStringLiteral("修改失败")));
        QCOMPARE(s->selectArrayIndex(), (QList<int>{2, 0}));
        QVERIFY(s->isEditing());
        // Waiting until the first message has gone keeps the two attempts apart before the next
        // button is tapped.
        QVERIFY(ui.waitForTextGone(QStringLiteral("修改失败")));
        QVERIFY(ui.tap(s->toolView()->buttonFor(0)));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kRptUpdate) == 2; }));
        const DevRequest again = *server.lastRequest(kRptUpdate);
        // No row was tapped again since the refusal, so this order can only come from the picks
        // that were kept. The first entry's state is 0, that of the button tapped now, and not the
        // 2 of the failed attempt.
        QCOMPARE(rptUpdPlans(again),
                 (QList<qint64>{s->lessonStatisticArray().at(2).stdPlanId.value(), s->lessonStatisticArray().at(0).stdPlanId.value()}));
        QCOMPARE(again.params.value("updList").toArray().first().toObject().value("signStatus"), QJsonValue(0));
        // Just the first load has asked for the lessons: a refused change does not set off a
        // reload.
        QCOMPARE(server.requestCount(kRptHis + "getStdSignDetail"), 1);
    }

    // The academy leader's today students of a class, against the world: a student's sub-row
    // opens the student's lessons of today, where any state may be set within the academy.
    void leaderTodayRoad()
    {
        actAs(DemoAccounts::kAcademyLeader);
        // Runs against the installed world with no route replaced, so the class, its students and
        // the permission to change a state all come from the demo school.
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
        // Taken from the list the tap was made on. Title and student id of the pushed screen must
        // come from this very row.
        const StdSum student = s->stdStatisticArray().first();
        QCOMPARE(lessons->title(), student.stdName.value_or(QString()));
        QCOMPARE(lessons->stdId, student.stdId);
        QCOMPARE(lessons->curUserId, std::optional<qint64>(DemoAccounts::kAcademyLeader));
        QVERIFY(TestSupport::waitFor([&] { return !lessons->lessonStatisticArray().isEmpty(); }));
        // The same five buttons as in the leader's history. A counselor's list has one.
        QCOMPARE(lessons->toolView()->buttons().size(), 5);
        ScreenDriver ui(window.get());
        QVERIFY(ui.tapText(QStringLiteral("编辑")));
        QVERIFY(tapRow(lessons->tableView(), 0));
        // Read before the button is tapped, because the list is loaded again after a successful
        // change.
        const qint64 plan = lessons->lessonStatisticArray().at(0).stdPlanId.value();
        QVERIFY(ui.tap(lessons->toolView()->buttonFor(2)));
        // Waits for the effect in the world itself, so no assumption is made about when the screen
        // has finished its own reload.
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
        // Worked out for the 09:00 clock of init, when part of the day's lessons have not begun;
        // the next check makes sure that at least one has.
        const QList<qint64> plans = todayBegun(stdId);
        QVERIFY(!plans.isEmpty());
        QVERIFY(TestSupport::waitFor([&] { return !s->lessonStatisticArray().isEmpty(); }));
        QCOMPARE(shownPlans(s), plans);
        ScreenDriver ui(window.get());
        QVERIFY(ui.tapText(QStringLiteral("编辑")));
        QVERIFY(tapRow(s->tableView(), 0));
        // Replaced after the first load and before the change. The update route is still the
        // world's, so the change is saved and only the reload behind it fails.
        server.setHandler(kRptCur + "getStdSignDetail", [](const DevRequest&) {
            return DevReply::failure(5010, QStringLiteral("加载失败"));
        });
        QVERIFY(ui.tap(s->toolView()->buttonFor(4)));
        QVERIFY(ui.waitForText(QStringLiteral("加载失败")));
        // A screen that goes back after a failed load does so once the message has passed.
        // Checking earlier would find this screen on top in either case.
        QTest::qWait(1200);   // past the toast
        QCOMPARE(nav->topViewController(), s);
        QCOMPARE(shownPlans(s), plans);
        QVERIFY(s->isEditing());
        QVERIFY(s->selectArrayIndex().isEmpty());
        // The list still shows the old rows, yet the plan is on leave in the world, which shows
        // that the failure came after the saving and did not undo it.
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
        // The first lesson runs past midnight and has a first sign time but no last one; the
        // second has a begin time that cannot be read beside an end time that can. The labels
        // checked below follow from these gaps.
        server.setHandler(kRptHis + "getStdSignDetail", [](const DevRequest&) {
            QJsonArray rows{QJsonObject{{"stdPlanId", 1}, {"classroomName", "1D08-509"}, {"beginTime", "2026-03-03 23:00:00"},
                                        {"endTime", "2026-03-04 01:00:00"}, {"firstSignTime", "2026-03-03 22:56:00"},
                                        {"signStatusName", "早退"}},
                            QJsonObject{{"stdPlanId", 2}, {"beginTime", "soon"}, {"endTime", "2026-03-04 01:00:00"}}};
            return DevReply::success(QJsonObject{{"stdSignDetailList", rows}});
        });
        auto* s = new CounselorHisCourseSignLessonController;
        // Handed over by the screen before this one, as counselorWalk shows: neither the teacher
        // nor the rate is part of this lesson reply, and the footer text is shown as given.
        s->tchName = QStringLiteral("王芳");
        s->footerPromptString = QStringLiteral("签到率：92.6%");
        s->curUserId = DemoAccounts::kCounselor;
        s->curTermId = 31;
        s->stdId = 501;
        s->courseId = 301;
        openStack(s);
        QVERIFY(TestSupport::waitFor([&] { return s->lessonStatisticArray().size() == 2; }));
        // No dates are sent here, unlike a leader's history, which carries beginDate and endDate.
        QCOMPARE(server.lastRequest(kRptHis + "getStdSignDetail")->params,
                 (QJsonObject{{"stdId", 501}, {"signStatus", 9}, {"termId", 31}, {"courseId", 301}}));
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(QStringLiteral("授课教师：王芳")));
        QCOMPARE(s->footerLabel()->text(), QStringLiteral("签到率：92.6%"));
        auto* c = qobject_cast<CourseSignLessonDetailCell*>(s->tableView()->cellForRowAtIndexPath(rptRow(0)));
        QVERIFY(c);
        QCOMPARE(s->heightForRowAtIndexPath(s->tableView(), rptRow(0)), 96.0);
        QCOMPARE(c->locLabel->text(), QStringLiteral("上课地点：1D08-509"));
        // The date comes from the begin time alone, and the end is shown only as a time of day:
        // 23:00 on March 3 to 01:00 on March 4 reads 03-03 23:00-01:00.
        QCOMPARE(c->timeLabel->text(), QStringLiteral("上课时间：03-03 23:00-01:00"));
        QCOMPARE(c->beginTimeLabel->text(), QStringLiteral("22:56"));
        QCOMPARE(c->beginTimeLabel->textColor(), Palette::textLight());
        // The second sign time is missing from the reply, so its place says 未签到 in the alarm
        // colour, while the time that was recorded keeps the light text colour.
        QCOMPARE(c->endTimeLabel->text(), QStringLiteral("未签到"));
        QCOMPARE(c->endTimeLabel->textColor(), Palette::alarm());
        QCOMPARE(c->statusLabel->textColor(), Palette::textLight());
        auto* unread = qobject_cast<CourseSignLessonDetailCell*>(s->tableView()->cellForRowAtIndexPath(rptRow(1)));
        // One unreadable end of the period is enough to leave it out whole; the label keeps only
        // its caption.
        QCOMPARE(unread->timeLabel->text(), QStringLiteral("上课时间："));
        // Editing slides the column from 18 to 54.
        QCOMPARE(c->locLabel->x(), 18);
        QVERIFY(ui.tapText(QStringLiteral("编辑")));
        QVERIFY(TestSupport::waitFor([&] { return c->locLabel->x() == 54; }));
        ui.screenshot(QStringLiteral("reports_counselor_history_lessons"));
    }

    // ---- the counselor's plain lists ----

    // No class today: the alert on every appearance; the request carries the user alone.
    void todayAlertEveryAppearance()
    {
        // An object without any list, so this also covers a reply in which the classes are absent
        // and not merely empty.
        server.setHandler(kRptCur + "getClassSum", [](const DevRequest&) { return DevReply::success(QJsonObject{}); });
        auto* s = new CounselorTodayCourseSignStatisticController;
        openStack(s);
        // The title is the app's own date, fixed by init, and would follow the real day if the
        // override were missing.
        QCOMPARE(s->title(), QStringLiteral("03月02日"));
        ScreenDriver ui(window.get());
        // Two rounds, because an alert shown only once per screen would pass the first. Between
        // them the screen is covered and uncovered, and each round must add exactly one request.
        for (int round = 1; round <= 2; ++round) {
            QVERIFY(TestSupport::waitFor([&] { return alert() != nullptr; }));
            QVERIFY(ui.waitForText(QStringLiteral("今天无可查询数据")));
            QVERIFY(ui.tapText(QStringLiteral("确定")));
            // The alert has to be gone before the screen is covered, otherwise the next round
            // could find the old one still standing.
            QVERIFY(TestSupport::waitFor([&] { return alert() == nullptr; }));
            QCOMPARE(server.requestCount(kRptCur + "getClassSum"), round);
            if (round == 1) QVERIFY(reappear());
        }
        // The case gives the screen no user, so the id sent here is the one that init put into the
        // session.
        QCOMPARE(server.lastRequest(kRptCur + "getClassSum")->params, (QJsonObject{{"userId", DemoAccounts::kCounselor}}));
    }

    // The counterpart for the students of one class, this time with a list that is present but
    // empty. The screen takes its title and class from the record set before it opens.
    void classAlertEveryAppearance()
    {
        server.setHandler(kRptCur + "getStdSum", [](const DevRequest&) {
            return DevReply::success(QJsonObject{{"stdSumList", QJsonArray()}});
        });
        auto* s = new CounselorTodayClassStatisticController;
        CounselorClassDetail cls;
        cls.classId = 301;
        cls.className = QStringLiteral("软件2301");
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
        // The order of the names matters: the test below branches on the number of the screen, 0
        // for the classes, 1 for the students, and the remaining one for the majors.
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
            // The majors are a leader's screen, so the user changes here, before the screen is
            // built. The two other screens run with init's counselor.
            actAs(DemoAccounts::kSchoolLeader);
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
        // Must exist before the screen is opened, because the load to be held back starts with the
        // screen's appearance.
        HeldFailure failing(server, path, QStringLiteral("统计暂不可用"));
        openStack(s);
        // The flag chooses the second half of the rule: with it set, the loading overlay is taken
        // away before the failure comes, and the text must still appear exactly once.
        QVERIFY(failing.shownOnce(s->view(), overlayTakenAway));
        // One request in all: the failed load is not tried again behind the user's back, and the
        // screen has not appeared a second time.
        QCOMPARE(server.requestCount(path), 1);
        QCOMPARE(nav->topViewController(), s);
    }

    // ---- the world ----

    // The counselor sees their class only, and may only give leave; the levels add up.
    void worldScope()
    {
        // Late in the afternoon, when both lessons of the day have ended: every state shows,
        // "left early" too (known once a lesson's end window has closed).
        AppClock::setOverride(QDateTime(kRptDay, QTime(16, 0)));
        server.clock().setNow(AppClock::now());
        CallOutcome::Outcome other;
        // Class 302 is not the counselor's, and the server refuses it with a code of its own. An
        // empty list would be a wrong answer here, as it could not be told from a class without
        // students.
        RptTutor::tutorTodayCourseSignGetStdSumWithuserId(DemoAccounts::kCounselor, 302, 9, CallOutcome::model<CounselorCheckStuList>(other), CallOutcome::failed(other));
        QVERIFY(TestSupport::waitFor([&] { return other.callbacks > 0; }));
        QCOMPARE(other.kind, QStringLiteral("failure"));
        QCOMPARE(other.code, qint64(5001));

        CallOutcome::Outcome mine;
        RptTutor::tutorPersonTodayClassSingInSearchFromServerWithuserId(DemoAccounts::kCounselor, CallOutcome::model<CounselorClassList>(mine), CallOutcome::failed(mine));
        QVERIFY(TestSupport::waitFor([&] { return mine.callbacks > 0; }));
        const QJsonArray classes = mine.result.toObject().value("classSumList").toArray();
        QCOMPARE(classes.size(), 1);
        QCOMPARE(classes.first().toObject().value("className"), QJsonValue("软件2301"));
        // The counselor's records hold the rate as text, so the built result must carry a JSON
        // string.
        QVERIFY(classes.first().toObject().value("signRate").isString());

        // This student belongs to the counselor's own class, so what is refused is the state 1 and
        // not the person. In counselorLeaveChange the same student's lessons take state 4 from the
        // same counselor.
        const qint64 plan = todayPlans(511).first();
        CallOutcome::Outcome signedByCounselor;
        SignInSearchByStudnetHttpTool::studentTodaySignServerTheTopicWithUserId(
            DemoAccounts::kCounselor, QJsonArray{QJsonObject{{"stdPlanId", plan}, {"signStatus", 1}}},
            CallOutcome::value(signedByCounselor), CallOutcome::failed(signedByCounselor));
        QVERIFY(TestSupport::waitFor([&] { return signedByCounselor.callbacks > 0; }));
        QCOMPARE(signedByCounselor.kind, QStringLiteral("failure"));
        QCOMPARE(signedByCounselor.code, qint64(5001));

        // The school leader's academies add up to the school.
        actAs(DemoAccounts::kSchoolLeader);
        CallOutcome::Outcome school, academies;
        // Both calls are sent before either is waited for; the outcomes are separate, and the wait
        // ends when both have come.
        RptLead::leadTodaySignGetSchoolSumWithUserId(DemoAccounts::kSchoolLeader, 1001, CallOutcome::model<SchoolSumList>(school), CallOutcome::failed(school));
        RptLead::leadTodaySignGetAcademySumWithUserId(DemoAccounts::kSchoolLeader, 1001, 9, CallOutcome::model<AcademySumList>(academies), CallOutcome::failed(academies));
        QVERIFY(TestSupport::waitFor([&] { return school.callbacks > 0 && academies.callbacks > 0; }));
        const QJsonObject total = school.result.toObject().value("schoolSumList").toArray().first().toObject();
        qint64 due = 0, signedCount = 0;
        QSet<QString> states;
        for (const QJsonValue& a : academies.result.toObject().value("academySumList").toArray()) {
            due += a.toObject().value("shouldSignCnt").toInteger();
            signedCount += a.toObject().value("signCnt").toInteger();
            // Notes which kinds of count are above zero in at least one academy. Sums alone would
            // also agree if whole kinds were missing from the world.
            for (const char* k : {"signCnt", "leaveCnt", "lateCnt", "earlyCnt", "unSignCnt"}) {
                if (a.toObject().value(k).toInteger() > 0) states << QString::fromLatin1(k);
            }
        }
        // Keeps the sums meaningful: a single academy would equal the school trivially.
        QVERIFY(academies.result.toObject().value("academySumList").toArray().size() >= 4);
        QCOMPARE(total.value("shouldSignCnt").toInteger(), due);
        QCOMPARE(total.value("signCnt").toInteger(), signedCount);
        // Every state but leave shows today: a 请假 rests on an agreed request covering the lesson,
        // and none covers a lesson of the demo day (the nights away end before the first).
        QCOMPARE(states, (QSet<QString>{"signCnt", "lateCnt", "earlyCnt", "unSignCnt"}));
        // The school's rate must come from the summed counts. An average of the academies' rates
        // would differ as soon as the academies differ in size.
        QCOMPARE(CourseSignFigures::rateText(std::optional<double>(total.value("signRate").toDouble())),
                 onceRounded(signedCount, due));

        // The academy leader is refused another academy.
        actAs(DemoAccounts::kAcademyLeader);
        CallOutcome::Outcome foreign;
        // Academy 12 stands for one that is not this leader's own. leaderTodayRoad shows the same
        // account being served for class 302.
        RptLead::leadTodaySignGetGradeSumWithUserId(DemoAccounts::kAcademyLeader, 12, 9, CallOutcome::model<GradeSumList>(foreign), CallOutcome::failed(foreign));
        QVERIFY(TestSupport::waitFor([&] { return foreign.callbacks > 0; }));
        QCOMPARE(foreign.kind, QStringLiteral("failure"));
    }

    // The rate beside a name has 100 points, and its longest text, "签到率：100.0%", is wider
    // at 13 points: it starts earlier and shows whole in its own font, the name ending 10
    // points before it; the shorter rates keep their place. The teacher's students of a class
    // and the counselor's courses of a student.
    void longestRateShowsWhole_data()
    {
        QTest::addColumn<QString>("screen");
        // The row name doubles as the selector: the test looks at whether it begins with
        // "teacher", so a renamed row has to keep that word in front.
        for (const char* screen : {"teacher's students", "counselor's courses"}) QTest::newRow(screen) << QString::fromLatin1(screen);
    }
    void longestRateShowsWhole()
    {
        QFETCH(QString, screen);
        const bool teacher = screen.startsWith(QLatin1String("teacher"));
        // Only the first rate needs more room than the column has. The longest name stands beside
        // the shortest rate, so the name's own limit is tried as well.
        const QStringList rates{QStringLiteral("100"), QStringLiteral("53.8"), QStringLiteral("0")};
        const QStringList names{QStringLiteral("郑佳怡"), QStringLiteral("张浩然"), QStringLiteral("数据结构与算法分析")};
        QJsonArray rows;
        for (int i = 0; i < rates.size(); ++i) {
            // Each row holds the keys of both replies, a student's and a course's, so the same
            // three rows serve either screen and the expected texts can be shared.
            rows << QJsonObject{{"stdId", 501 + i}, {"stdName", names.at(i)}, {"classId", 301}, {"className", QStringLiteral("软件2301")},
                                {"courseId", 7001 + i}, {"courseName", names.at(i)}, {"signRate", rates.at(i)},
                                {"shouldSignCnt", 13}, {"signCnt", 13}};
        }
        const QString path = teacher ? SignInPaths::kTchCourseRangeClassStdSum : kRptHis + "getStdCourseSum";
        const QString listKey = teacher ? QStringLiteral("tchCourseRangeClassStdSumList") : QStringLiteral("stdCourseSumList");
        server.setHandler(path, [rows, listKey](const DevRequest&) { return DevReply::success(QJsonObject{{listKey, rows}}); });
        // Both screens derive from this type, so the checks below use its rows and table without
        // knowing which of the two is open.
        CourseSignReportTreeController* s = nullptr;
        if (teacher) {
            actAs(DemoAccounts::kTeacher);
            auto* students = new TchHisStdSummaryController;
            students->joinId = CourseSignWorld::kTeacherId;
            students->curTermId = 31;
            students->courseId = 7001;
            students->classId = 301;
            students->classRangeId = CourseSignWorld::kMathRange;
            s = students;
        } else {
            auto* courses = new CounselorHisCourseSignStdController;
            courses->curUserId = DemoAccounts::kCounselor;
            courses->curTermId = 31;
            courses->stdId = 501;
            s = courses;
        }
        openStack(s);
        QVERIFY(TestSupport::waitFor([&] { return s->rows().size() == rates.size(); }));
        // The rows being there does not mean that the cells have their final places. Positions are
        // measured only after the layout has come to rest.
        QVERIFY(TestSupport::settle());
        const QStringList shown{QStringLiteral("签到率：100.0%"), QStringLiteral("签到率：53.8%"), QStringLiteral("签到率：0.0%")};
        for (int i = 0; i < shown.size(); ++i) {
            auto* cell = qobject_cast<CourseSignStdSummaryCell*>(s->tableView()->cellForRow(rptRow(i)));
            QVERIFY(cell);
            UILabel* rate = cell->signRateLabel;
            QCOMPARE(rate->text(), shown.at(i));
            // An empty text means the line shows as it should; otherwise the text says what is
            // wrong and is passed on in the failure message.
            const QString fault = LabelLook::lineFault(rate);
            QVERIFY2(fault.isEmpty(), qPrintable(shown.at(i) + QStringLiteral(": ") + fault));
            // The rate's column is 100 points wide and ends 36 before the cell's edge, hence 136.
            // In a cell of 375 points it begins at 239 and ends at 339. A long text may begin
            // further left but must not run over the right end.
            QVERIFY2(rate->x() <= cell->width() - 136 && rate->geometry().right() < cell->width() - 36,
                     qPrintable(QStringLiteral("%1: the rate spans %2..%3 of %4").arg(shown.at(i)).arg(rate->x()).arg(rate->geometry().right()).arg(cell->width())));
            // The shorter rates must begin exactly at the column's start, so widening for 100.0%
            // in row 0 may not move the others.
            if (i > 0) QCOMPARE(rate->x(), cell->width() - 136);
            // QRect::right() is the last point inside, one less than the edge, so 1 is added
            // before the gap of 10 is counted.
            QVERIFY2(cell->nameLabel->geometry().right() + 1 + 10 <= rate->x(),
                     qPrintable(QStringLiteral("%1: the name ends at %2, the rate starts at %3").arg(shown.at(i)).arg(cell->nameLabel->geometry().right()).arg(rate->x())));
        }
        ScreenDriver(window.get()).screenshot(QStringLiteral("reports_longest_rate_%1").arg(teacher ? "teacher" : "counselor"));
    }

    // The world's rate of a count, as the screens then show it: rounded once, whether sent as
    // a number or as text. 7 of 13 is 53.846...: 53.8, never 53.9 (53.85 first).
    void worldRateRoundedOnce_data()
    {
        QTest::addColumn<qint64>("signedCount");
        QTest::addColumn<qint64>("due");
        QTest::addColumn<QString>("shown");
        // The counts where rounding twice goes wrong: 53.846 becomes 53.85 and then 53.9. The next
        // row is of the same kind, as 54.545 would go by 54.55 to 54.6.
        QTest::newRow("7 of 13") << qint64(7) << qint64(13) << "签到率：53.8%";
        QTest::newRow("6 of 11") << qint64(6) << qint64(11) << "签到率：54.5%";
        // 1 of 16 is exactly 6.25, a true half. Rounding halves to the even digit would give 6.2.
        QTest::newRow("a half rounds up") << qint64(1) << qint64(16) << "签到率：6.3%";
        QTest::newRow("all") << qint64(13) << qint64(13) << "签到率：100.0%";
        // No lessons due must read as 0.0% and not as a failed division.
        QTest::newRow("nothing due") << qint64(0) << qint64(0) << "签到率：0.0%";
    }
    void worldRateRoundedOnce()
    {
        QFETCH(qint64, signedCount);
        QFETCH(qint64, due);
        QFETCH(QString, shown);
        // Checks the helper against the written text first, since other cases use onceRounded as
        // their measure. The two lines after it take the world's rate on both roads, as a number
        // and as text.
        QCOMPARE(onceRounded(signedCount, due), shown);
        QCOMPARE(CourseSignFigures::rateText(std::optional<double>(courseparts::worldSignRate(signedCount, due))), shown);
        QCOMPARE(CourseSignFigures::rateText(std::optional<QString>(courseparts::worldSignRateText(signedCount, due))), shown);
    }

    // Every rate the reports show is its count rounded once: 7 of 13 reads 53.8%, never the
    // 53.9% of a rate rounded to two decimals first. Every row of the school leader's levels of
    // today, down to each class's students, and the counselor's term rows (rates as texts).
    void ratesRoundedOnce()
    {
        AppClock::setOverride(QDateTime(kRptDay, QTime(16, 0)));
        server.clock().setNow(AppClock::now());
        // Counts the rows compared over all levels, for the check at the very end.
        int rows = 0;
        // Returns a result instead of using QVERIFY inside, because that macro returns without a
        // value and cannot stand in a lambda that yields one. The first row that disagrees is
        // written to the log with its list, and the caller's QVERIFY then ends the case.
        const auto check = [&](const QJsonValue& result, const char* listKey) {
            const QJsonArray list = result.toObject().value(QLatin1String(listKey)).toArray();
            for (const QJsonValue& v : list) {
                const QJsonObject row = v.toObject();
                // Going through QVariant accepts a count sent as a number as well as one sent as
                // text, so the same check serves the leader's and the counselor's records.
                const qint64 due = row.value("shouldSignCnt").toVariant().toLongLong();
                const qint64 signedCount = row.value("signCnt").toVariant().toLongLong();
                const QJsonValue rate = row.value("signRate");
                // Picks the formatting by the kind the record holds, just as the screens do: text
                // for the counselor's rates, a number for the leader's today.
                const QString shown = rate.isString() ? CourseSignFigures::rateText(std::optional<QString>(rate.toString()))
                                                      : CourseSignFigures::rateText(std::optional<double>(rate.toDouble()));
                if (shown != onceRounded(signedCount, due)) {
                    qWarning() << listKey << row;
                    return false;
                }
                ++rows;
            }
            return true;
        };
        // Turns one call into a plain value, so that the nested levels can be read from top to
        // bottom. Each call has an outcome of its own.
        const auto call = [](const std::function<void(CallOutcome::Outcome&)>& send) {
            CallOutcome::Outcome o;
            send(o);
            // The wait's result is not looked at here. A call without a reply yields no rows, and
            // the count at the end is there to catch levels that stayed empty.
            TestSupport::waitFor([&] { return o.callbacks > 0; });
            return o.result;
        };
        actAs(DemoAccounts::kSchoolLeader);
        const qint64 me = DemoAccounts::kSchoolLeader;
        const QJsonValue academies = call([&](auto& o) {
            RptLead::leadTodaySignGetAcademySumWithUserId(me, 1001, 9, CallOutcome::model<AcademySumList>(o), CallOutcome::failed(o));
        });
        QVERIFY(check(academies, "academySumList"));
        // Each level takes its ids from the reply above it, so the walk follows whatever the world
        // holds: academy, grade, major, class and then the students, without fixed numbers.
        for (const QJsonValue& a : academies.toObject().value("academySumList").toArray()) {
            const qint64 academyId = a.toObject().value("academyId").toInteger();
            const QJsonValue grades = call([&](auto& o) {
                RptLead::leadTodaySignGetGradeSumWithUserId(me, academyId, 9, CallOutcome::model<GradeSumList>(o), CallOutcome::failed(o));
            });
            QVERIFY(check(grades, "gradeSumList"));
            for (const QJsonValue& g : grades.toObject().value("gradeSumList").toArray()) {
                // The grade is needed on two levels below: the majors are asked by academy and
                // grade, the classes by major and grade.
                const qint64 grade = g.toObject().value("grade").toVariant().toLongLong();
                const QJsonValue majors = call([&](auto& o) {
                    RptLead::leadTodaySignGetMajorSumWithUserId(me, academyId, grade, 9, CallOutcome::model<MajorSumList>(o),
                                                                CallOutcome::failed(o));
                });
                QVERIFY(check(majors, "majorSumList"));
                for (const QJsonValue& m : majors.toObject().value("majorSumList").toArray()) {
                    const qint64 majorId = m.toObject().value("majorId").toInteger();
                    const QJsonValue classes = call([&](auto& o) {
                        RptLead::leadTodaySignGetClassSumWithUserId(me, majorId, grade, 9, CallOutcome::model<ClassSumListDTO>(o),
                                                                    CallOutcome::failed(o));
                    });
                    QVERIFY(check(classes, "classSumList"));
                    for (const QJsonValue& c : classes.toObject().value("classSumList").toArray()) {
                        const qint64 classId = c.toObject().value("classId").toInteger();
                        QVERIFY(check(call([&](auto& o) {
                                          RptLead::leadTodaySignGetStdSumWithUserId(me, classId, 9, CallOutcome::model<StdSumList>(o),
                                                                                    CallOutcome::failed(o));
                                      }),
                                      "stdSumList"));
                    }
                }
            }
        }
        // The second half uses the counselor's tools over the term, whose rates are texts and
        // whose counts are larger, so other fractions come up than in one day.
        actAs(DemoAccounts::kCounselor);
        const QJsonValue termClasses = call([](auto& o) {
            RptTutor::tutorHistoryClassSignGetClassSumWithuserId(DemoAccounts::kCounselor, 31, 9, CallOutcome::model<CounselorClassList>(o),
                                                               CallOutcome::failed(o));
        });
        QVERIFY(check(termClasses, "classSumList"));
        for (const QJsonValue& c : termClasses.toObject().value("classSumList").toArray()) {
            const qint64 classId = c.toObject().value("classId").toInteger();
            const QJsonValue students = call([&](auto& o) {
                RptTutor::tutorHistoryClassSignGetStdSumWithUserId(DemoAccounts::kCounselor, 31, classId, 9,
                                                                   CallOutcome::model<CounselorCheckStuList>(o), CallOutcome::failed(o));
            });
            QVERIFY(check(students, "stdSumList"));
            // The lowest level of the term: one call for each student, comparing the rate of each
            // course.
            for (const QJsonValue& st : students.toObject().value("stdSumList").toArray()) {
                const qint64 stdId = st.toObject().value("stdId").toInteger();
                QVERIFY(check(call([&](auto& o) {
                                  RptTutor::tutorHistoryClassSignGetStdCourseSumWithStdId(
                                      stdId, 31, 9, CallOutcome::model<CounselorHisStuAllCourseList>(o), CallOutcome::failed(o));
                              }),
                              "stdCourseSumList"));
            }
        }
        // An empty list passes the check without comparing anything. This lower bound makes sure
        // that real rows were seen.
        QVERIFY2(rows > 50, qPrintable(QString::number(rows)));
    }

    // ---- the counselor's walk ----

    // From today's classes to a student's lessons; two lessons given leave show in the counts
    // on the way back; then "历史记录" down to a course's lessons.
    void counselorWalk()
    {
        // In the evening, when every lesson of the day has begun and counts (a lesson not yet
        // begun is in no count).
        AppClock::setOverride(QDateTime(kRptDay, QTime(21, 0)));
        // Set before the first screen opens, so that all five lessons of the day are in the counts
        // read below.
        server.clock().setNow(AppClock::now());
        auto* today = new CounselorTodayCourseSignStatisticController;
        openStack(today);
        ScreenDriver ui(window.get());
        QVERIFY(TestSupport::waitFor([&] { return today->classStatistcArray().size() == 1; }));
        QVERIFY(ui.waitForText(QStringLiteral("软件2301")));
        ui.screenshot(QStringLiteral("reports_counselor_today"));
        QCOMPARE(today->navigationItem()->rightBarButtonItem()->title(), QStringLiteral("历史记录"));
        // A missing count becomes -1, which keeps the comparison after the change from passing by
        // accident with an absent value taken for zero.
        const qint64 leaveBefore = today->classStatistcArray().first().leaveCnt.value_or(-1);
        QVERIFY(tapRow(today->tableView(), 0));

        auto* cls = top<CounselorTodayClassStatisticController>();
        QVERIFY(cls);
        QCOMPARE(cls->title(), QStringLiteral("软件2301"));
        QVERIFY(TestSupport::waitFor([&] { return !cls->stdStatisticArray().isEmpty(); }));
        ui.screenshot(QStringLiteral("reports_counselor_class_today"));
        // The position is looked up by student id, not assumed, and is kept for reading the same
        // row again after coming back.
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
        // This screen sets no back title of its own, unlike the term's students further down,
        // where it is 返回.
        QVERIFY(!lessons->navigationItem()->backBarButtonItem());
        int alreadyOnLeave = 0;
        // Lessons that are on leave already do not raise the counts when they are set again. With
        // none on leave the two changes add 2; if one of the two were on leave before, they would
        // add 1.
        for (const auto& l : lessons->lessonStatisticArray()) alreadyOnLeave += l.signStatusName == QStringLiteral("请假");
        QVERIFY(ui.tapText(QStringLiteral("编辑")));
        QVERIFY(tapRow(lessons->tableView(), 0));
        QVERIFY(tapRow(lessons->tableView(), 1));
        QVERIFY(ui.tap(lessons->toolView()->buttonFor(4)));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kRptCur + "getStdSignDetail") == 2; }));
        // The second request only shows that a reload was sent. The state of the second picked
        // lesson shows that its reply has arrived, and the unchanged size that no lesson got lost.
        QVERIFY(TestSupport::waitFor([&] {
            return lessons->lessonStatisticArray().size() == kClassLessonsToday &&
                   lessons->lessonStatisticArray().at(1).signStatusName == QStringLiteral("请假");
        }));
        ui.screenshot(QStringLiteral("reports_counselor_student_today"));

        nav->popViewControllerAnimated(false);
        QVERIFY(settled());
        // The list loads again on coming back, so the old count is visible for a moment and the
        // new one has to be polled. The size is checked first in each round, so that the row is
        // never read beyond the end of a list.
        QVERIFY(TestSupport::waitFor([&] {
            return cls->stdStatisticArray().size() > row &&
                   cls->stdStatisticArray().at(row).leaveCnt.value_or(-1) == studentLeaveBefore + 2 - alreadyOnLeave;
        }));
        nav->popViewControllerAnimated(false);
        QVERIFY(settled());
        // The same rise must reach the class's total one level up, which shows that student and
        // class are counted from the same plans.
        QVERIFY(TestSupport::waitFor([&] {
            return today->classStatistcArray().size() == 1 &&
                   today->classStatistcArray().first().leaveCnt.value_or(-1) == leaveBefore + 2 - alreadyOnLeave;
        }));

        // The term's road.
        QVERIFY(ui.tapText(QStringLiteral("历史记录")));
        auto* classes = top<CounselorHisCourseSignController>();
        QVERIFY(classes);
        // The counselor has a single class over the term as well, in line with today's list.
        QVERIFY(TestSupport::waitFor([&] { return classes->rows().size() == 1; }));
        QVERIFY(tapSummary(classes->tableView(), 0));
        ui.screenshot(QStringLiteral("reports_counselor_term_classes"));
        // In the term's lists a tap on the summary only opens the row; it is the sub-row that
        // leads on. The plain lists of today push straight from the row.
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
        // The back title belongs to the screen below, so it is read from the students' screen
        // after the courses have been pushed.
        QCOMPARE(students->navigationItem()->backBarButtonItem()->title(), QStringLiteral("返回"));
        QVERIFY(TestSupport::waitFor([&] { return !courses->rows().isEmpty(); }));
        QVERIFY(tapSummary(courses->tableView(), 0));
        ui.screenshot(QStringLiteral("reports_counselor_term_courses"));
        QVERIFY(tapSubRow(courses->tableView(), 0));
        auto* courseLessons = top<CounselorHisCourseSignLessonController>();
        QVERIFY(courseLessons);
        // Copied from the row that was tapped; name, teacher and rate of the pushed screen are all
        // compared with this one record.
        const CounselorHisCourseDetail course = courses->classStatistcArray().at(0);
        QCOMPARE(courseLessons->title(), course.courseName.value_or(QString()));
        QCOMPARE(courseLessons->tchName, course.tchName.value_or(QString()));
        QVERIFY(TestSupport::waitFor([&] { return !courseLessons->lessonStatisticArray().isEmpty(); }));
        // The footer repeats the course's rate as the row before showed it, formatted by the same
        // function; the lesson screen does not work it out from its own lessons.
        QCOMPARE(courseLessons->footerLabel()->text(), CourseSignFigures::rateText(course.signRate));
        // Over the term, too, the counselor is offered one state only, as in today's lessons.
        QCOMPARE(courseLessons->toolView()->buttons().size(), 1);
        ui.screenshot(QStringLiteral("reports_counselor_term_lessons"));
    }
};

// The generated moc code is included below because a class with Q_OBJECT is declared in this
// source file and not in a header; it has to follow the class definition.
SA_TEST_MAIN(TstCourseSignReports)
#include "tst_coursesign_reports.moc"
