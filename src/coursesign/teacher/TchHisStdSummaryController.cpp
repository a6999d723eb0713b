#include "coursesign/teacher/TchHisStdSummaryController.h"

#include "coursesign/reports/CourseSignFigures.h"
#include "coursesign/reports/CourseSignSummaryCells.h"
#include "coursesign/teacher/TchHisStdDetailSummaryController.h"
#include "sign/SignInSearchByStudnetHttpTool.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"

TchHisStdSummaryController::TchHisStdSummaryController(QObject* parent) : TchSummaryTreeController(parent) {}

void TchHisStdSummaryController::viewDidLoad()
{
    TchSummaryTreeController::viewDidLoad();
    navigationItem()->setBackBarButtonItem(new UIBarButtonItem(QStringLiteral("返回")));
}

void TchHisStdSummaryController::load(const QPointer<ProgressHUD>& hud)
{
    QPointer<TchHisStdSummaryController> self(this);
    SignInSearchByStudnetHttpTool::tchHisSignGetTchCourseRangeClassStdSumWithTchId(
        joinId, curTermId, courseId, classId, 9, classRangeId,
        [self, hud](const TchSignInSumByStdSearchList& list) {
            if (!self) return;
            self->m_statisticArray = list.tchCourseRangeClassStdSumList.value_or(QList<TchSignInSumByStdSearch>());
            self->loaded(hud);
        },
        [self, hud](qint64, const QString& message) {
            if (self) self->loadFailed(hud, message);
        });
}

UITableViewCell* TchHisStdSummaryController::cellForRowAtIndexPath(UIExpandableTableView* tableView,
                                                                  const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<CourseSignStdSummaryCell>(QStringLiteral("Cell"), indexPath);
    if (indexPath.row >= 0 && indexPath.row < m_statisticArray.size()) {
        const TchSignInSumByStdSearch& row = m_statisticArray.at(indexPath.row);
        cell->nameLabel->setText(row.stdName.value_or(QString()));
        cell->signRateLabel->setText(CourseSignFigures::rateText(row.signRate));
    }
    cell->setExpandable(true);
    cell->layoutSubviews();
    return cell;
}

void TchHisStdSummaryController::fillCounts(CourseSignWithoutTitleStatisticCell* cell, int entry) const
{
    cell->setCountsOf(m_statisticArray.at(entry));
}

void TchHisStdSummaryController::openEntry(int entry)
{
    if (!navigationController()) return;
    const TchSignInSumByStdSearch& row = m_statisticArray.at(entry);
    auto* lessons = new TchHisStdDetailSummaryController;
    lessons->joinId = joinId;
    lessons->curTermId = curTermId;
    lessons->courseId = courseId;
    lessons->stdId = row.stdId.value_or(0);
    lessons->classRangeId = classRangeId;
    lessons->setTitle(row.stdName.value_or(QString()));
    navigationController()->pushViewController(lessons, true);
}

#include "moc_TchHisStdSummaryController.cpp"
