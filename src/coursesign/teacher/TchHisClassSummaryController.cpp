#include "coursesign/teacher/TchHisClassSummaryController.h"

#include "coursesign/reports/CourseSignFigures.h"
#include "coursesign/reports/CourseSignSummaryCells.h"
#include "coursesign/teacher/TchHisStdSummaryController.h"
#include "sign/SignInSearchByStudnetHttpTool.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"

TchHisClassSummaryController::TchHisClassSummaryController(QObject* parent) : TchSummaryTreeController(parent) {}

void TchHisClassSummaryController::load(const QPointer<ProgressHUD>& hud)
{
    QPointer<TchHisClassSummaryController> self(this);
    SignInSearchByStudnetHttpTool::tchHisSignGetTchCourseRangeClassSumWithTchId(
        joinId, curTermId, courseId, classRangeId,
        [self, hud](const TchCourseRangeClassList& list) {
            if (!self) return;
            self->m_statisticArray = list.tchCourseRangeClassSumList.value_or(QList<TchCourseRangeClassDetail>());
            self->loaded(hud);
        },
        [self, hud](qint64, const QString& message) {
            if (self) self->loadFailed(hud, message);
        });
}

UITableViewCell* TchHisClassSummaryController::cellForRowAtIndexPath(UIExpandableTableView* tableView,
                                                                    const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<CourseSignClassSummaryCell>(QStringLiteral("Cell"), indexPath);
    if (indexPath.row >= 0 && indexPath.row < m_statisticArray.size()) {
        const TchCourseRangeClassDetail& row = m_statisticArray.at(indexPath.row);
        cell->titleLabel->setText(row.className.value_or(QString()));
        cell->secTitleLabel->setText(CourseSignFigures::rateText(row.signRate));
    }
    cell->setExpandable(true);
    cell->layoutSubviews();
    return cell;
}

void TchHisClassSummaryController::fillCounts(CourseSignWithoutTitleStatisticCell* cell, int entry) const
{
    cell->setCountsOf(m_statisticArray.at(entry));
}

void TchHisClassSummaryController::openEntry(int entry)
{
    if (!navigationController()) return;
    const TchCourseRangeClassDetail& row = m_statisticArray.at(entry);
    auto* students = new TchHisStdSummaryController;
    students->joinId = joinId;
    students->curTermId = curTermId;
    students->courseId = courseId;
    students->classRangeId = classRangeId;
    students->classId = row.classId;
    students->setTitle(row.className.value_or(QString()));
    navigationController()->pushViewController(students, true);
}

#include "moc_TchHisClassSummaryController.cpp"
