/*
 * Fetches one student's lessons of one course and term, sorts them and shows one cell per lesson.
 * The opener sets the three ids before the screen appears, as the request reads them then. The
 * reply replaces the array and reloads the table, whose row count and cells are read from that
 * array.
 */
#include "coursesign/student/StdCourseSignHisDetailController.h"
#include "foundation/ui/ScreenLoad.h"

#include "sign/SignTexts.h"
#include "coursesign/student/StdHisCourseCells.h"
#include "sign/SignInSearchByStudnetHttpTool.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UINavigationController.h"

#include <algorithm>

StdCourseSignHisDetailController::StdCourseSignHisDetailController(QObject* parent) : BaseTableViewController(parent) {}

QString StdCourseSignHisDetailController::formatPeriod(const std::optional<QString>& beginTime,
                                                       const std::optional<QString>& endTime)
{
    return SignTexts::lessonLine(beginTime, endTime);
}

QString StdCourseSignHisDetailController::formatTime(const std::optional<QString>& time)
{
    return SignTexts::clock(time);
}

void StdCourseSignHisDetailController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    // Only an estimate: the real height comes from the cell's content, through the automatic
    // dimension below.
    tableView()->setEstimatedRowHeight(64);
    tableView()->registerClass<StdHisCourseDetailCell>(QStringLiteral("Cell"));
}

void StdCourseSignHisDetailController::viewWillAppear(bool animated)
{
    BaseTableViewController::viewWillAppear(animated);
    const ScreenLoad load(*this, "课程签到详情");
    SignInSearchByStudnetHttpTool::studentHisClassSignGetStdCourseDetailWithStdId(
        stdId, curTermId, courseId,
        load.done([this](const StdTeamCourseAllTimesList& list) {
            // A reply without a list counts as an empty one and clears the table.
            QList<StdTeamCourseTimesDetailDTO> lessons =
                list.stdCourseDetailList.value_or(QList<StdTeamCourseTimesDetailDTO>());
            // A lesson without an id sorts as 0, so ids 7, none, 3 become none, 3, 7; the stable
            // sort keeps equal ids in the server's order.
            std::stable_sort(lessons.begin(), lessons.end(), [](const auto& a, const auto& b) {
                return a.stdCourseNumId.value_or(0) < b.stdCourseNumId.value_or(0);
            });
            m_statisticArray = lessons;
            tableView()->reloadData();
        }),
        load.toastThenLeave());
}

int StdCourseSignHisDetailController::numberOfRowsInSection(UITableView*, int) { return int(m_statisticArray.size()); }

UITableViewCell* StdCourseSignHisDetailController::cellForRowAtIndexPath(UITableView* tableView,
                                                                        const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<StdHisCourseDetailCell>(QStringLiteral("Cell"), indexPath);
    // A row outside the array gets a cell with no lesson set instead of an index out of range.
    if (indexPath.row >= 0 && indexPath.row < m_statisticArray.size()) cell->setLesson(m_statisticArray.at(indexPath.row));
    return cell;
}

double StdCourseSignHisDetailController::heightForRowAtIndexPath(UITableView*, const NSIndexPath&)
{
    return UITableViewAutomaticDimension;
}

#include "moc_StdCourseSignHisDetailController.cpp"
