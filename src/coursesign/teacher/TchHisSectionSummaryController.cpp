/*
 * Lists the lessons of one course range with their counts and pushes the student list of the
 * lesson tapped. Each appearance sends a request; its reply replaces m_statisticArray and reloads
 * the table, whose callbacks read that array. The four inputs must be set before the view appears,
 * because the request takes them at that moment.
 */
#include "coursesign/teacher/TchHisSectionSummaryController.h"

#include "coursesign/teacher/TchSectionDetailController.h"
#include "coursesign/teacher/TchSignCells.h"
#include "sign/SignInSearchByStudnetHttpTool.h"
#include "foundation/ui/ScreenLoad.h"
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
    const ScreenLoad load(*this, "课时统计");
    SignInSearchByStudnetHttpTool::tchHisGetTchCourseRangeTermNumSumWithTchId(
        joinId, curTermId, courseId, classRangeId,
        load.done([this](const TchCourseRangeTermNumList& list) {
            // An absent list counts as an empty one, so old rows go away. The array is replaced
            // before reloadData, since the reload takes its row count and cells from it.
            m_statisticArray = list.tchCourseRangeTermNumSumList.value_or(QList<TchCourseRangeTermNum>());
            tableView()->reloadData();
        }),
        load.toast());
}

int TchHisSectionSummaryController::numberOfRowsInSection(UITableView*, int) { return int(m_statisticArray.size()); }

UITableViewCell* TchHisSectionSummaryController::cellForRowAtIndexPath(UITableView* tableView,
                                                                      const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<TchHisSectionSummaryCell>(QStringLiteral("Cell"), indexPath);
    // Keeps at() within the array; a row outside it gets the dequeued cell without new texts.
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
    // Checked before the detail screen is created: it is made without a parent, so with no
    // navigation controller to push it on, nothing would own it.
    if (indexPath.row < 0 || indexPath.row >= m_statisticArray.size() || !navigationController()) return;
    const TchCourseRangeTermNum& row = m_statisticArray.at(indexPath.row);
    auto* detail = new TchSectionDetailController;
    detail->joinId = joinId;
    detail->curTermId = curTermId;
    detail->courseId = courseId;
    // The detail screen takes a plain id, so an absent one goes on as 0.
    detail->tchCourseNumId = row.tchCourseNumId.value_or(0);
    detail->classRangeId = classRangeId;
    detail->setTitle(row.tchCourseNumName.value_or(QString()));
    showViewController(detail, true);
}

#include "moc_TchHisSectionSummaryController.cpp"
