#include "coursesign/student/StdCourseSignHisDetailController.h"
#include "foundation/ui/ScreenLeave.h"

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
    tableView()->setEstimatedRowHeight(64);
    tableView()->registerClass<StdHisCourseDetailCell>(QStringLiteral("Cell"));
}

void StdCourseSignHisDetailController::viewWillAppear(bool animated)
{
    BaseTableViewController::viewWillAppear(animated);
    QPointer<ProgressHUD> hud = ProgressHUD::showHUDAddedTo(view(), true);
    QPointer<StdCourseSignHisDetailController> self(this);
    SignInSearchByStudnetHttpTool::studentHisClassSignGetStdCourseDetailWithStdId(
        stdId, curTermId, courseId,
        [self, hud](const StdTeamCourseAllTimesList& list) {
            if (!self) return;
            QList<StdTeamCourseTimesDetailDTO> lessons =
                list.stdCourseDetailList.value_or(QList<StdTeamCourseTimesDetailDTO>());
            std::stable_sort(lessons.begin(), lessons.end(), [](const auto& a, const auto& b) {
                return a.stdCourseNumId.value_or(0) < b.stdCourseNumId.value_or(0);
            });
            self->m_statisticArray = lessons;
            if (hud) hud->hideAnimated(true);
            self->tableView()->reloadData();
        },
        [self, hud](qint64, const QString& message) {
            if (!self) return;
            ScreenLeave::toastThenLeave(hud, message, self);
        });
}

int StdCourseSignHisDetailController::numberOfRowsInSection(UITableView*, int) { return int(m_statisticArray.size()); }

UITableViewCell* StdCourseSignHisDetailController::cellForRowAtIndexPath(UITableView* tableView,
                                                                        const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<StdHisCourseDetailCell>(QStringLiteral("Cell"), indexPath);
    if (indexPath.row >= 0 && indexPath.row < m_statisticArray.size()) cell->setLesson(m_statisticArray.at(indexPath.row));
    return cell;
}

double StdCourseSignHisDetailController::heightForRowAtIndexPath(UITableView*, const NSIndexPath&)
{
    return UITableViewAutomaticDimension;
}

#include "moc_StdCourseSignHisDetailController.cpp"
