#include "coursesign/teacher/TchTodayClassSummaryController.h"

#include "coursesign/reports/CourseSignFigures.h"
#include "coursesign/reports/CourseSignSummaryCells.h"
#include "coursesign/teacher/TchTodayClassDetailController.h"
#include "sign/SignInSearchByStudnetHttpTool.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"

TchTodayClassSummaryController::TchTodayClassSummaryController(QObject* parent) : TchSummaryTreeController(parent) {}

void TchTodayClassSummaryController::viewDidLoad()
{
    TchSummaryTreeController::viewDidLoad();
    navigationItem()->setBackBarButtonItem(new UIBarButtonItem(QStringLiteral("返回")));
}

void TchTodayClassSummaryController::load(const QPointer<ProgressHUD>& hud)
{
    QPointer<TchTodayClassSummaryController> self(this);
    SignInSearchByStudnetHttpTool::tchTodaySignGetTchCourseClassSumWithTchId(
        joinId, dayNumId,
        [self, hud](const TchCourseClassSumList& list) {
            if (!self) return;
            self->m_statisticArray = list.tchCourseClassSumList.value_or(QList<TchCourseClass>());
            self->loaded(hud);
        },
        [self, hud](qint64, const QString& message) {
            if (self) self->loadFailed(hud, message);
        });
}

UITableViewCell* TchTodayClassSummaryController::cellForRowAtIndexPath(UIExpandableTableView* tableView,
                                                                      const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<CourseSignClassSummaryCell>(QStringLiteral("Cell"), indexPath);
    if (indexPath.row >= 0 && indexPath.row < m_statisticArray.size()) {
        const TchCourseClass& row = m_statisticArray.at(indexPath.row);
        cell->titleLabel->setText(row.className.value_or(QString()));
        cell->secTitleLabel->setText(CourseSignFigures::rateText(row.signRate));
    }
    cell->setExpandable(true);
    cell->layoutSubviews();
    return cell;
}

void TchTodayClassSummaryController::fillCounts(CourseSignWithoutTitleStatisticCell* cell, int entry) const
{
    cell->setCountsOf(m_statisticArray.at(entry));
}

void TchTodayClassSummaryController::openEntry(int entry)
{
    if (!navigationController()) return;
    const TchCourseClass& row = m_statisticArray.at(entry);
    auto* detail = new TchTodayClassDetailController;
    detail->joinId = joinId;
    detail->dayNumId = dayNumId;
    detail->classId = row.classId.value_or(0);
    detail->setTitle(row.className.value_or(QString()));
    navigationController()->pushViewController(detail, true);
}

#include "moc_TchTodayClassSummaryController.cpp"
