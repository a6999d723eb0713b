#include "coursesign/teacher/TchHisSectionSummaryController.h"

#include "coursesign/teacher/TchSectionDetailController.h"
#include "coursesign/teacher/TchSignCells.h"
#include "sign/SignInSearchByStudnetHttpTool.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"

TchHisSectionSummaryController::TchHisSectionSummaryController(QObject* parent) : BaseTableViewController(parent) {}

void TchHisSectionSummaryController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    tableView()->registerClass<TchHisSectionSummaryCell>(QStringLiteral("Cell"));
}

void TchHisSectionSummaryController::viewWillAppear(bool animated)
{
    BaseTableViewController::viewWillAppear(animated);
    QPointer<ProgressHUD> hud = ProgressHUD::showHUDAddedTo(view(), true);
    QPointer<TchHisSectionSummaryController> self(this);
    SignInSearchByStudnetHttpTool::tchHisGetTchCourseRangeTermNumSumWithTchId(
        joinId, curTermId, courseId, classRangeId,
        [self, hud](const TchCourseRangeTermNumList& list) {
            if (!self) return;
            self->m_statisticArray = list.tchCourseRangeTermNumSumList.value_or(QList<TchCourseRangeTermNum>());
            if (hud) hud->hideAnimated(true);
            self->tableView()->reloadData();
        },
        [self, hud](qint64, const QString& message) {
            if (self && hud) hud->showFailure(message);
        });
}

int TchHisSectionSummaryController::numberOfRowsInSection(UITableView*, int) { return int(m_statisticArray.size()); }

UITableViewCell* TchHisSectionSummaryController::cellForRowAtIndexPath(UITableView* tableView,
                                                                      const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<TchHisSectionSummaryCell>(QStringLiteral("Cell"), indexPath);
    if (indexPath.row < 0 || indexPath.row >= m_statisticArray.size()) return cell;
    const TchCourseRangeTermNum& row = m_statisticArray.at(indexPath.row);
    cell->sectionNameLabel->setText(row.tchCourseNumName.value_or(QString()));
    cell->classLabel->setText(QStringLiteral("授课范围：%1").arg(row.classRangeName.value_or(QString())));
    cell->counts().set(row.shouldSignCnt, row.signCnt, row.leaveCnt, row.lateCnt, row.earlyCnt, row.unSignCnt);
    cell->layoutSubviews();
    return cell;
}

void TchHisSectionSummaryController::didSelectRowAtIndexPath(UITableView*, const NSIndexPath& indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= m_statisticArray.size() || !navigationController()) return;
    const TchCourseRangeTermNum& row = m_statisticArray.at(indexPath.row);
    auto* detail = new TchSectionDetailController;
    detail->joinId = joinId;
    detail->curTermId = curTermId;
    detail->courseId = courseId;
    detail->tchCourseNumId = row.tchCourseNumId.value_or(0);
    detail->classRangeId = classRangeId;
    detail->setTitle(row.tchCourseNumName.value_or(QString()));
    showViewController(detail, true);
}

#include "moc_TchHisSectionSummaryController.cpp"
