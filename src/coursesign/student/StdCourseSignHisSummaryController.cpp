/*
 * Lists one student's courses of a term and opens the lessons of the course that is tapped.
 * Student and term ids come from the opener and are passed on unchanged to the detail screen,
 * together with the tapped course's id and name. The rows and the tap read the same array, which a
 * successful reply replaces as a whole.
 */
#include "coursesign/student/StdCourseSignHisSummaryController.h"
#include "foundation/ui/ScreenLoad.h"

#include "coursesign/student/StdCourseSignHisDetailController.h"
#include "coursesign/student/StdHisCourseCells.h"
#include "sign/SignInSearchByStudnetHttpTool.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UINavigationController.h"

StdCourseSignHisSummaryController::StdCourseSignHisSummaryController(QObject* parent) : BaseTableViewController(parent)
{
}

void StdCourseSignHisSummaryController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    setHidesBottomBarWhenPushed(true);
    tableView()->setEstimatedRowHeight(64);
    tableView()->registerClass<StdHisCourseSummaryCell>(QStringLiteral("Cell"));
}

void StdCourseSignHisSummaryController::viewWillAppear(bool animated)
{
    BaseTableViewController::viewWillAppear(animated);
    const ScreenLoad load(*this, "历史统计");
    SignInSearchByStudnetHttpTool::studentHisClassSignGetStdCourseSumWithStdId(
        stdId, curTermId,
        load.done([this](const StdTeamCourseList& list) {
            // A reply without a list empties the table; there is no sort, so the courses stay in
            // the server's order.
            m_statisticArray = list.stdCourseSumList.value_or(QList<StdTeamStdCourseDetailDTO>());
            tableView()->reloadData();
        }),
        load.toastThenLeave());
}

int StdCourseSignHisSummaryController::numberOfRowsInSection(UITableView*, int) { return int(m_statisticArray.size()); }

UITableViewCell* StdCourseSignHisSummaryController::cellForRowAtIndexPath(UITableView* tableView,
                                                                         const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<StdHisCourseSummaryCell>(QStringLiteral("Cell"), indexPath);
    if (indexPath.row >= 0 && indexPath.row < m_statisticArray.size()) cell->setCourse(m_statisticArray.at(indexPath.row));
    return cell;
}

double StdCourseSignHisSummaryController::heightForRowAtIndexPath(UITableView*, const NSIndexPath&)
{
    return UITableViewAutomaticDimension;
}

void StdCourseSignHisSummaryController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    // Done before the checks below, so that a tap leading nowhere leaves no row highlighted.
    tableView->deselectRowAtIndexPath(indexPath, false);
    // Without a navigation controller nothing could show the detail screen, so it is not created.
    if (indexPath.row < 0 || indexPath.row >= m_statisticArray.size() || !navigationController()) return;
    const StdTeamStdCourseDetailDTO& course = m_statisticArray.at(indexPath.row);
    auto* detail = new StdCourseSignHisDetailController;
    detail->stdId = stdId;
    detail->curTermId = curTermId;
    // The ids must be set before the push, since the detail screen requests its lessons on
    // appearing. A course without an id is asked for as 0, and one without a name gives an empty
    // title.
    detail->courseId = course.courseId.value_or(0);
    detail->setTitle(course.courseName.value_or(QString()));
    showViewController(detail, true);
}

#include "moc_StdCourseSignHisSummaryController.cpp"
