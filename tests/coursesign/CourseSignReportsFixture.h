#pragma once
// What the course sign report suites share: the development server with its course sign world
// on one day, sessions as the counselor or a leader, and the helpers that open a report screen
// and read its rows.
#include "CourseSignWorldFixture.h"
#include "support/CallOutcome.h"
#include "support/TextLook.h"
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

} // namespace

class CourseSignReportsFixture : public CourseSignWorldFixture {
protected:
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

    // What the suites' own init slot runs (initTestCase and cleanup: the base's).
    void setUpCase()
    {
        setUpWorld(kRptDay);
        actAs(DemoAccounts::kCounselor);
    }
};
