/*
 * Drives a leader's screens in a window and reads back what they show. setUpCase has to run first
 * in each case: it builds the world on kLdrDay and starts the session. A suite then opens a
 * screen, and the helpers act on the inherited window and nav. tapSubRow and choose wait for the
 * screen to react and return false when a step fails, so a suite can assert on the result.
 */
#pragma once
// What the leaders' course sign statistics suites share: the development server with its course
// sign world, a leader's session, scripted counts and the helpers that open the overview and
// read its rows.
#include "CourseSignWorldFixture.h"
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"

#include "coursesign/reports/AcademyCourseSignTodayStatisticController.h"
#include "coursesign/reports/CourseSignFilterController.h"
#include "coursesign/reports/CourseSignLessonListControllers.h"
#include "coursesign/reports/CourseSignStatisticsNibCells.h"
#include "coursesign/reports/CourseSignSummaryCells.h"
#include "coursesign/reports/LeaderCourseSignDrillControllers.h"
#include "coursesign/reports/LeaderCourseSignReportControllers.h"
#include "coursesign/reports/SchoolCourseSignTodayStatisticController.h"
#include "coursesign/teacher/SignStateToolBar.h"
#include "devserver/CourseSignWorld.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DevServer.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/AppSessionValues.h"
#include "foundation/store/CommonCacheService.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "foundation/time/AppClock.h"
#include "foundation/ui/NavigationBarStyle.h"
#include "foundation/ui/Palette.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIAnimationUtil.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIProgressView.h"
#include "platform/ui/UIWindow.h"
#include "session/service/WholeUserInfoService.h"

#include <QJsonArray>
#include <QTest>

namespace {

const QString kLdrCur = QStringLiteral("velmora-webapp/app/service/rptCourseSignSchCurService/");
const QString kLdrHis = QStringLiteral("velmora-webapp/app/service/rptCourseSignSchHisService/");
const QString kLdrTree = QStringLiteral("velmora-webapp/app/service/resClassService/getSchoolTree");
const QDate kLdrDay(2026, 3, 7);   // a Saturday; lessons are seeded around it

// The section is fixed at 0, so the helpers below reach rows of the first section only.
inline NSIndexPath ldrRow(int row) { return NSIndexPath::indexPathForRow(row, 0); }

// The counts go in as given, with no check that the parts add up to `due`. ldrCounts(10, 6, 1, 1,
// 1, 1) is consistent: 6+1+1+1+1 = 10. All six share one type, so swapped arguments still compile.
inline QJsonObject ldrCounts(qint64 due, qint64 sign, qint64 late, qint64 early, qint64 leave, qint64 unsign)
{
    return QJsonObject{{"shouldSignCnt", due}, {"signCnt", sign}, {"lateCnt", late},
                       {"earlyCnt", early},    {"leaveCnt", leave}, {"unSignCnt", unsign}};
}

} // namespace

class CourseSignLeadersFixture : public CourseSignWorldFixture {
protected:
    // A leader's session also names the school in the session's values.
    void actAs(qint64 userId)
    {
        // The qualified name reaches the base's version, which this one hides; without it the call
        // would recurse endlessly.
        CourseSignWorldFixture::actAs(userId);
        AppSessionValues::getInstance().setSchoolId(CourseSignWorld::kSchoolId);
    }
    // Taps the first sub row of `row`, expanding the row first when it is closed. A row that is
    // already open gets no tap of its own, so repeated calls work.
    bool tapSubRow(UIExpandableTableView* table, int row)
    {
        if (!table->isExpanded(ldrRow(row))) {
            UITableViewCell* c = table->cellForRow(ldrRow(row));
            if (!c || !ScreenDriver(window.get()).tap(c)) return false;
            if (!TestSupport::waitFor([&] { return table->isExpanded(ldrRow(row)); })) return false;
        }
        // Sub rows have their own index paths in the table, so `row` can't be scrolled to
        // directly. Without a path the scroll is skipped and the cell lookup below decides the
        // result.
        if (const auto ip = table->tableIndexPathForSubRow(ldrRow(row), 0)) {
            table->scrollToRowAtIndexPath(*ip, UITableViewScrollPosition::Middle, false);
        }
        UITableViewCell* c = table->cellForSubRow(ldrRow(row), 0);
        return c && ScreenDriver(window.get()).tap(c);
    }
    // Follows the chain of presented controllers from nav, then from its top screen, and returns
    // the first alert met, or null. If nav presents a sheet that presents an alert, the sheet
    // fails the cast and the alert is returned.
    UIAlertController* alert() const
    {
        for (UIViewController* p = nav->presentedViewController(); p; p = p->presentedViewController())
            if (auto* a = qobject_cast<UIAlertController*>(p)) return a;
        if (nav->topViewController())
            for (UIViewController* p = nav->topViewController()->presentedViewController(); p; p = p->presentedViewController())
                if (auto* a = qobject_cast<UIAlertController*>(p)) return a;
        return nullptr;
    }
    QString filterContent(CourseSignFilterController* f, int row)
    {
        auto* cell = qobject_cast<CourseSignFilterCell*>(f->tableView()->cellForRowAtIndexPath(ldrRow(row)));
        // The marker keeps a missing cell distinct from one whose label is empty.
        return cell ? cell->contentLabel->text() : QStringLiteral("<none>");
    }
    // Opens the picker of `row`, turns it to `rows` (one per component) and taps "确定".
    bool choose(CourseSignFilterController* f, int row, const QList<int>& rows)
    {
        f->openRow(row);
        KWZ_PickerViewController* p = f->pickerOfRow(row);
        // The picker view must exist before the loop below can turn it.
        if (!TestSupport::waitFor([&] { return p->kwz_pickerView() && p->presentingViewController(); })) return false;
        settled();
        for (int c = 0; c < rows.size(); ++c) {
            p->kwz_pickerView()->selectRow(rows.at(c), c, false);
            // The filter is told of each row directly, besides the picker's own selection. With
            // `rows` {2, 0} it hears row 2 for component 0, then row 0 for component 1.
            f->kwz_pickerViewDidSelectRow(p->kwz_pickerView(), rows.at(c), c);
        }
        if (!ScreenDriver(window.get()).tap(p->selectBtn())) return false;
        return TestSupport::waitFor([&] { return !p->presentingViewController(); });
    }

    // What the suites' own init slot runs (initTestCase and cleanup: the base's).
    void setUpCase()
    {
        setUpWorld(kLdrDay);
        // Taking any handler off the tree path and emptying the shared cache keeps an earlier
        // case's scripted tree or cached values out of this one.
        server.removeHandler(kLdrTree);
        CommonCacheService::getInstance().clearCache();
        actAs(DemoAccounts::kSchoolLeader);
    }
};
