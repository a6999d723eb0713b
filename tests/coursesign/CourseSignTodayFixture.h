#pragma once
// What the student's course sign suites share: the development server with its course sign world
// on one day, the demo student's session, and the helpers that open the day's list and read it.
#include "support/ScreenDriver.h"
#include "support/ScreenStack.h"
#include "support/SignFixtures.h"
#include "support/TestSupport.h"
#include "platform/ui/ProgressHUD.h"

#include "coursesign/student/ClassTableViewController.h"
#include "coursesign/student/DetailTeamTvc.h"
#include "coursesign/student/LocationViewController.h"
#include "coursesign/student/StdCourseSignAnswerViewController.h"
#include "coursesign/student/StdCourseSignHisDetailController.h"
#include "coursesign/student/StdCourseSignHisSummaryController.h"
#include "coursesign/student/StdCourseSignMainController.h"
#include "coursesign/student/StdHisCourseCells.h"
#include "coursesign/student/StdTermSignCells.h"
#include "coursesign/student/StdTodayCourseCell.h"
#include "devserver/CourseSignWorld.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DevServer.h"
#include "devserver/LeaveWorld.h"
#include "devserver/MapsRoutes.h"
#include "devserver/ProfileRoutes.h"
#include "devserver/StaticPictures.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/CommonCacheService.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "foundation/time/AppClock.h"
#include "foundation/ui/NavigationBarStyle.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/quiz/QuizClock.h"
#include "platform/maps/MapServices.h"
#include "platform/maps/PositionSource.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIAnimationUtil.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"
#include "session/service/WholeUserInfoService.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QTest>

namespace {

const QString kTodayLessons = QStringLiteral("velmora-webapp/app/service/rptCourseSignStdCurService/getStdSignDetail");
const QString kStudentRecord = QStringLiteral("velmora-webapp/app/service/resStudentService/getStdWholeInfo");
const QString kCourseSums = QStringLiteral("velmora-webapp/app/service/rptCourseSignStdHisService/getStdCourseSum");
const QString kCourseLessons = QStringLiteral("velmora-webapp/app/service/rptCourseSignStdHisService/getStdCourseDetail");
const QDate kDay(2026, 3, 2);   // a Monday

inline QString todayAt(const QString& hhmmss) { return QStringLiteral("2026-03-02 ") + hhmmss; }

// A lesson of kDay with its two windows (empty text: left out).
inline QJsonObject todayLesson(qint64 plan, const QString& course, const QString& firstBegin, const QString& firstEnd,
                        const QString& lastBegin, const QString& lastEnd)
{
    QJsonObject o{{"stdPlanId", plan}, {"courseId", plan - 8000}, {"courseName", course}, {"tchName", "王芳"},
                  {"addressId", 1}, {"beginTime", todayAt("08:00:00")}, {"endTime", todayAt("09:40:00")},
                  {"signStatusName", "未签到"}};
    if (!firstBegin.isEmpty()) o["firstBeginTime"] = firstBegin;
    if (!firstEnd.isEmpty()) o["firstEndTime"] = firstEnd;
    if (!lastBegin.isEmpty()) o["lastBeginTime"] = lastBegin;
    if (!lastEnd.isEmpty()) o["lastEndTime"] = lastEnd;
    return o;
}

} // namespace

class CourseSignTodayFixture : public QObject, public ScreenStack {
protected:
    DevServer server;
    std::shared_ptr<LessonRegister> termRegister;   // the term the case reads, kept for it
    std::shared_ptr<CourseSignWorld> world;

    void openStack(UIViewController* screen) { ScreenStack::openStack({screen}); }
    // Waits for an alert with `text` over the top screen and taps its first button.
    bool dismiss(UIViewController* screen, const QString& text)
    {
        return answer(screen, text);
    }
    // The today screen on the stack, its first appearance load done (and its empty-day alert,
    // when `empty`, dismissed).
    StdCourseSignMainController* openToday(bool empty = false)
    {
        auto* s = new StdCourseSignMainController;
        openStack(s);
        if (!(TestSupport::waitFor([&] { return server.requestCount(kTodayLessons) >= 1; }) && TestSupport::repliesHandled())) return nullptr;
        if (empty && !dismiss(s, QStringLiteral("您当天无可签到课程"))) return nullptr;
        return s;
    }
    void scriptLessons(const QJsonArray& lessons)
    {
        server.setHandler(kTodayLessons, [lessons](const DevRequest&) {
            return DevReply::success(QJsonObject{{"stdSignDetailList", lessons}});
        });
    }

    // What the suites' own initTestCase, init, cleanup and cleanupTestCase slots run.
    void setUpSuite()
    {
        server.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        QVERIFY(MapsRoutes::install(server));
        ProfileRoutes::install(server);
        StaticPictures::install(server, StaticPictures::defaultDirFor(server.fixtureDir()));
        DemoAccounts::addTo(server);
        QVERIFY(server.listen() != 0);
        QVERIFY(SignFixtures::useServer(server));
        SignFixtures::signIn(server, CourseSignWorld::kStudentUserId, CourseSignWorld::kSchoolId, CourseSignWorld::kStudentStdId);
        TermInfoBO term;
        term.schoolId = CourseSignWorld::kSchoolId;
        term.termId = CourseSignWorld::kTermId;
        term.termName = QStringLiteral("2025-2026学年第二学期");
        WholeUserInfoService::getInstance().setCurTerm(term);
        ManualQuizClock::install();
        PositionSource::shared().configure(QStringLiteral("scripted"));
    }
    void tearDownSuite()
    {
        ManualQuizClock::uninstall();
        PositionSource::shared().stopUpdating();
    }
    void setUpCase()
    {
        UIAnimation::setEnabled(false);
        CommonCacheService::getInstance().clearCache();
        AppClock::setOverride(QDateTime(kDay, QTime(8, 0)));
        ProfileRoutes::install(server);   // scripted replies of a case go in cleanup
        server.clock().setNow(AppClock::now());
        termRegister = LessonRegister::fresh(server);   // the term as seeded: no record of an earlier case
        LeaveWorld::install(server);   // the agreed leaves: their lessons read 请假 by the counselor
        world = CourseSignWorld::install(server);
        server.clearRequests();
    }
    void tearDownCase()
    {
        server.setReplyDelay(0);
        for (const QString& path : {kStudentRecord, kTodayLessons, kCourseSums, kCourseLessons}) server.removeHandler(path);
        window.reset();
        nav = nullptr;
        AppClock::clearOverride();
    }
};
