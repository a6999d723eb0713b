/*
 * Shows today's sign counts by class and, one level down, by student. Both screens follow the same
 * path: viewDidLoad prepares the title or session ids and the table, each viewWillAppear sends a
 * request, and the reply replaces the row array before the table reloads. The table methods read
 * only that array, so it must be changed before reloadData is called. Selecting a row hands its
 * data and the user id to the next screen, which is filled in before it is shown.
 */
#include "coursesign/reports/CounselorTodayCourseSignStatisticController.h"

#include "coursesign/reports/CounselorCourseSignReportControllers.h"
#include "coursesign/reports/CourseSignLessonListControllers.h"
#include "coursesign/reports/CourseSignSummaryCells.h"
#include "coursesign/reports/SignInSearchByTutorPersonTool.h"
#include "foundation/time/AppClock.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/ScreenLoad.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "session/service/WholeUserInfoService.h"

using Tutor = SignInSearchByTutorPersonTool;

namespace {
// The plain count rows: estimated 64 points, each as tall as its lines.
void counselorCountTable(UITableView* table)
{
    table->setEstimatedRowHeight(64);
    table->setRowHeight(UITableViewAutomaticDimension);
    table->registerClass<CourseSignStatisticCell>(QStringLiteral("Cell"));
}
} // namespace

// ---- today's classes ----

CounselorTodayCourseSignStatisticController::CounselorTodayCourseSignStatisticController(QObject* parent)
    : BaseTableViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
}

void CounselorTodayCourseSignStatisticController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    const WholeUserInfoService& session = WholeUserInfoService::getInstance();
    // The id in the user record wins; the session's plain id is the fallback, with 0 taken as no
    // user. If neither exists, m_curUserId stays empty and is passed on that way.
    if (const auto user = session.curUserInfo(); user && user->userId) m_curUserId = user->userId;
    else if (session.curUserId() != 0) m_curUserId = session.curUserId();
    // The term is not part of today's request; it is kept for the history screen and for the class
    // screen.
    if (session.curTerm()) m_curTermId = session.curTerm()->termId;
    navigationItem()->setRightBarButtonItem(new UIBarButtonItem(QStringLiteral("历史记录"), [this] { openHistory(); }));
    // The back item describes the way back to this screen, so it appears on the screens pushed
    // over it rather than here.
    navigationItem()->setBackBarButtonItem(new UIBarButtonItem(QStringLiteral("上课签到")));
    counselorCountTable(tableView());
}

void CounselorTodayCourseSignStatisticController::viewWillAppear(bool animated)
{
    BaseTableViewController::viewWillAppear(animated);
    // Today's date on every appearance, as the load below brings today's figures: a screen
    // left in the stack across midnight must not show yesterday's date over today's counts.
    setTitle(AppClock::now().toString(QStringLiteral("MM月dd日")));
    const ScreenLoad load(*this, "班级统计");
    const bool sent = Tutor::tutorPersonTodayClassSingInSearchFromServerWithuserId(
        m_curUserId,
        load.done([this](const CounselorClassList& list) {
            // A reply without the list counts as an empty one. The old rows are replaced even
            // then, so the alert and an empty table go together.
            m_classStatistcArray = list.classSumList.value_or(QList<CounselorClassDetail>());
            if (m_classStatistcArray.isEmpty()) AlertUtil::alert(QStringLiteral("今天无可查询数据"), this);
            tableView()->reloadData();
        }),
        load.toast());
    // With no request sent there is no reply to wait for, so the overlay is taken down here. The
    // old rows are dropped as well, unlike after a failed request, and no alert is raised.
    if (!sent) {
        if (ProgressHUD* hud = load.overlay()) hud->hideAnimated(false);
        m_classStatistcArray.clear();
        tableView()->reloadData();
    }
}

void CounselorTodayCourseSignStatisticController::openHistory()
{
    // Tested before the next screen is created, so that none is made without a navigation
    // controller to show it.
    if (!navigationController()) return;
    auto* next = new CounselorHisCourseSignController;
    next->curUserId = m_curUserId;
    next->curTermId = m_curTermId;
    showViewController(next, true);
}

int CounselorTodayCourseSignStatisticController::numberOfRowsInSection(UITableView*, int)
{
    return int(m_classStatistcArray.size());
}

UITableViewCell* CounselorTodayCourseSignStatisticController::cellForRowAtIndexPath(UITableView* tableView,
                                                                                   const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<CourseSignStatisticCell>(QStringLiteral("Cell"), indexPath);
    // A row outside the array leaves the cell without new texts, but a cell is still returned
    // because the table needs one.
    if (indexPath.row >= 0 && indexPath.row < m_classStatistcArray.size()) {
        const CounselorClassDetail& row = m_classStatistcArray.at(indexPath.row);
        cell->titleLabel->setText(row.className.value_or(QString()));
        cell->setCountsOf(row);
    }
    return cell;
}

void CounselorTodayCourseSignStatisticController::didSelectRowAtIndexPath(UITableView* tableView,
                                                                         const NSIndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // The row is checked again at the tap, as each load may have shortened the list since the
    // table was drawn.
    if (indexPath.row < 0 || indexPath.row >= m_classStatistcArray.size() || !navigationController()) return;
    auto* next = new CounselorTodayClassStatisticController;
    // The next screen gets its own copy of the whole row, so a later reload of this list does not
    // change its title or class id.
    next->classStatistic = m_classStatistcArray.at(indexPath.row);
    next->curUserId = m_curUserId;
    next->curTermId = m_curTermId;
    showViewController(next, true);
}

// ---- today's students of a class ----

CounselorTodayClassStatisticController::CounselorTodayClassStatisticController(QObject* parent)
    : BaseTableViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
}

void CounselorTodayClassStatisticController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    // The title comes from the row handed over and is set once; without that row the title is left
    // alone.
    if (classStatistic) setTitle(classStatistic->className.value_or(QString()));
    counselorCountTable(tableView());
}

void CounselorTodayClassStatisticController::viewWillAppear(bool animated)
{
    BaseTableViewController::viewWillAppear(animated);
    const ScreenLoad load(*this, "学生统计");
    // The class id is read through the optional row: with no row, or a row without an id, the
    // request gets an empty id.
    const bool sent = Tutor::tutorTodayCourseSignGetStdSumWithuserId(
        curUserId, classStatistic ? classStatistic->classId : std::nullopt, 9,
        load.done([this](const CounselorCheckStuList& list) {
            // As in the class list, the array is replaced before the emptiness test and the
            // reload, which both read it.
            m_stdStatisticArray = list.stdSumList.value_or(QList<CounselorCheckStuDetail>());
            if (m_stdStatisticArray.isEmpty()) AlertUtil::alert(QStringLiteral("班级内无学生上课统计"), this);
            tableView()->reloadData();
        }),
        load.toast());
    // Handled as in the class list: the overlay goes at once, and rows from an earlier appearance
    // are not left standing.
    if (!sent) {
        if (ProgressHUD* hud = load.overlay()) hud->hideAnimated(false);
        m_stdStatisticArray.clear();
        tableView()->reloadData();
    }
}

int CounselorTodayClassStatisticController::numberOfRowsInSection(UITableView*, int)
{
    return int(m_stdStatisticArray.size());
}

UITableViewCell* CounselorTodayClassStatisticController::cellForRowAtIndexPath(UITableView* tableView,
                                                                              const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<CourseSignStatisticCell>(QStringLiteral("Cell"), indexPath);
    if (indexPath.row >= 0 && indexPath.row < m_stdStatisticArray.size()) {
        const CounselorCheckStuDetail& row = m_stdStatisticArray.at(indexPath.row);
        cell->titleLabel->setText(row.stdName.value_or(QString()));
        // The same call takes a student row here and a class row in the list above, so both record
        // types must keep the count fields it reads.
        cell->setCountsOf(row);
    }
    return cell;
}

void CounselorTodayClassStatisticController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= m_stdStatisticArray.size() || !navigationController()) return;
    const CounselorCheckStuDetail& row = m_stdStatisticArray.at(indexPath.row);
    auto* next = new CounselorTodayStdStatisticController;
    // Only the student and the user go on to the lessons; the term stays behind. The title is set
    // here from the row, before the screen is shown.
    next->stdId = row.stdId;
    next->curUserId = curUserId;
    next->setTitle(row.stdName.value_or(QString()));
    showViewController(next, true);
}

#include "moc_CounselorTodayCourseSignStatisticController.cpp"
