#pragma once
// What the course sign report suites share: the development server with its course sign world
// on one day, sessions as the counselor or a leader, the report tool's calls and the helpers
// that open a report screen and read its rows.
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

const QString kRptCur = QStringLiteral("velmora-webapp/app/service/rptCourseSignSchCurService/");
const QString kRptHis = QStringLiteral("velmora-webapp/app/service/rptCourseSignSchHisService/");
const QString kRptUpdate = QStringLiteral("velmora-webapp/app/service/stdCourseSignService/updateSignStatusBatch");
const QDate kRptDay(2026, 3, 2);   // a Monday
const QString kRptFrom = QStringLiteral("2026-02-01");
const QString kRptTo = QStringLiteral("2026-03-02");

inline NSIndexPath rptRow(int row) { return NSIndexPath::indexPathForRow(row, 0); }

// The rate text of `signedCount` of `due`, rounded once from the counts, in whole tenths of a
// percent (a half rounds up).
inline QString onceRounded(qint64 signedCount, qint64 due)
{
    const qint64 tenths = due ? (2000 * signedCount + due) / (2 * due) : 0;
    return QStringLiteral("签到率：%1.%2%").arg(tenths / 10).arg(tenths % 10);
}

// A call of one of the tools, its path, the keys it must send and the reply's list key.
struct RptCall {
    const char* name;
    QString path;
    QJsonObject params;
    QString listKey;
    bool rateAsText;   // the record holds the rate as text
    std::function<bool(CallOutcome::Outcome&)> call;
};

using RptLead = SignInSearchByLeadServiceTool;
using RptTutor = SignInSearchByTutorPersonTool;

inline QList<RptCall> rptCalls()
{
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
inline QJsonObject rptReplyRow()
{
    return QJsonObject{{"signRate", 92.56}, {"stdCd", 2023010101}, {"courseCredit", 2.5}, {"signCnt", "12"},
                       {"unknownKey", "dropped"}};
}

inline QList<qint64> rptUpdPlans(const DevRequest& r)
{
    QList<qint64> out;
    for (const QJsonValue& v : r.params.value("updList").toArray()) out << v.toObject().value("stdPlanId").toInteger();
    return out;
}

} // namespace

class CourseSignReportsFixture : public QObject {
protected:
    DevServer server;
    std::shared_ptr<LessonRegister> termRegister;   // the term the case reads, kept for it
    std::shared_ptr<CourseSignWorld> world;
    std::unique_ptr<UIWindow> window;
    UINavigationController* nav = nullptr;

    void actAs(qint64 userId)
    {
        NSUserDefaultUtil::storeOSKToken(server.openSession(userId));
        WholeUserInfoService& session = WholeUserInfoService::getInstance();
        auto me = std::make_shared<BaseUserInfoBO>();
        me->userId = userId;
        me->userSchoolId = CourseSignWorld::kSchoolId;
        session.setCurUserId(userId);
        session.setCurUserInfo(me);
        TermInfoBO term;
        term.schoolId = CourseSignWorld::kSchoolId;
        term.termId = CourseSignWorld::kTermId;
        session.setCurTerm(term);
    }
    void openStack(UIViewController* screen)
    {
        window = std::make_unique<UIWindow>();
        auto* root = new UIViewController;
        root->setTitle(QStringLiteral("首页"));
        nav = new UINavigationController(root);
        NavigationBarStyle::apply(nav);
        window->setRootViewController(nav);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        nav->pushViewController(screen, false);
    }
    bool settled()
    {
        return TestSupport::waitFor([&] { return !nav->isInTransition(); });
    }
    template <class T> T* top()
    {
        T* s = nullptr;
        TestSupport::waitFor([&] { return (s = qobject_cast<T*>(nav->topViewController())) && !nav->isInTransition(); });
        return s;
    }
    // Shows the screen again: a screen pushed over it and taken off.
    bool reappear()
    {
        nav->pushViewController(new UIViewController, false);
        if (!settled()) return false;
        nav->popViewControllerAnimated(false);
        return settled();
    }
    bool tapRow(UITableView* table, int row)
    {
        table->scrollToRowAtIndexPath(rptRow(row), UITableViewScrollPosition::Middle, false);
        UITableViewCell* c = table->cellForRowAtIndexPath(rptRow(row));
        return c && ScreenDriver(window.get()).tap(c);
    }
    bool tapSummary(UIExpandableTableView* table, int row)
    {
        UITableViewCell* c = table->cellForRow(rptRow(row));
        return c && ScreenDriver(window.get()).tap(c);
    }
    bool tapSubRow(UIExpandableTableView* table, int row)
    {
        if (const auto ip = table->tableIndexPathForSubRow(rptRow(row), 0)) {
            table->scrollToRowAtIndexPath(*ip, UITableViewScrollPosition::Middle, false);
        }
        UITableViewCell* c = table->cellForSubRow(rptRow(row), 0);
        return c && ScreenDriver(window.get()).tap(c);
    }
    // The lessons of today of every student of the demo classes: the timetable's.
    static constexpr int kClassLessonsToday = 5;
    // Today's plans of a student, by begin time.
    QList<qint64> todayPlans(qint64 stdId) const
    {
        QList<qint64> out;
        for (qint64 id : world->plansOfStudent(stdId)) {
            if (world->plan(id).value("beginTime").toString().startsWith(kRptDay.toString(Qt::ISODate))) out << id;
        }
        return out;
    }

    // What the suites' own initTestCase, init, cleanup and cleanupTestCase slots run.
    void setUpSuite()
    {
        server.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        DemoAccounts::addTo(server);
        QVERIFY(server.listen() != 0);
        AppConfig::instance().setBaseUrl(server.baseUrl());
    }
    void setUpCase()
    {
        UIAnimation::setEnabled(false);
        AppClock::setOverride(QDateTime(kRptDay, QTime(9, 0)));
        server.clock().setNow(AppClock::now());
        termRegister = LessonRegister::fresh(server);   // the term as seeded: no record of an earlier case
        world = CourseSignWorld::install(server);   // every route fresh
        server.clearRequests();
        actAs(DemoAccounts::kCounselor);
    }
    void tearDownCase()
    {
        window.reset();
        nav = nullptr;
        AppClock::clearOverride();
    }
};
