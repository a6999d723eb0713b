/*
 * Shows the teacher's course ranges with their counts and leads from each to its lessons or its
 * classes. Each appearance requests the list again, and the reply replaces m_statisticArray, which
 * the table callbacks and both ways on read by row. A tap only opens an action sheet; the choice
 * made there comes back later through openLessons or openClasses, which check the row again and
 * hand the range's ids to the next screen.
 */
#include "coursesign/teacher/TchHisSummaryController.h"

#include "coursesign/teacher/TchHisClassSummaryController.h"
#include "coursesign/teacher/TchHisSectionSummaryController.h"
#include "coursesign/teacher/TchSignCells.h"
#include "sign/SignInSearchByStudnetHttpTool.h"
#include "foundation/ui/ScreenLoad.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"

TchHisSummaryController::TchHisSummaryController(QObject* parent) : BaseTableViewController(parent) {}

void TchHisSummaryController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    setHidesBottomBarWhenPushed(true);
    tableView()->registerClass<TchHisCourseSummaryCell>(QStringLiteral("Cell"));
}

void TchHisSummaryController::viewWillAppear(bool animated)
{
    BaseTableViewController::viewWillAppear(animated);
    const ScreenLoad load(*this, "历史统计");
    SignInSearchByStudnetHttpTool::tchHisSignGetTchCourseRangeSumWithTchId(
        joinId, curTermId,
        load.done([this](const TchCourseRangeList& list) {
            // The array must be replaced before reloadData, which asks for row count and cells
            // from it. An absent list empties the table; a failed load never gets here, so the
            // former rows stay.
            m_statisticArray = list.tchCourseRangeSumList.value_or(QList<TchCourseRange>());
            tableView()->reloadData();
        }),
        load.toast());
}

int TchHisSummaryController::numberOfRowsInSection(UITableView*, int) { return int(m_statisticArray.size()); }

UITableViewCell* TchHisSummaryController::cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<TchHisCourseSummaryCell>(QStringLiteral("Cell"), indexPath);
    if (indexPath.row < 0 || indexPath.row >= m_statisticArray.size()) return cell;
    const TchCourseRange& row = m_statisticArray.at(indexPath.row);
    cell->courseNameLabel->setText(row.courseName.value_or(QString()));
    cell->typeLabel->setText(QStringLiteral("授课类型：%1").arg(row.courseTypeName.value_or(QString())));
    cell->classLabel->setText(QStringLiteral("授课范围：%1").arg(row.classRangeName.value_or(QString())));
    cell->counts().set(row.shouldSignCnt, row.signCnt, row.leaveCnt, row.lateCnt, row.earlyCnt, row.unSignCnt);
    cell->layoutSubviews();
    return cell;
}

void TchHisSummaryController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    // Comes before the range check, so the highlight goes away even when the row has no record and
    // no sheet opens.
    tableView->deselectRowAtIndexPath(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= m_statisticArray.size()) return;
    // Copied because the actions run after this call has returned, when the indexPath reference
    // may no longer be valid.
    const int row = indexPath.row;
    auto* sheet = UIAlertController::alertControllerWithTitle(QString(), QString(), UIAlertControllerStyle::ActionSheet);
    // The sheet's actions may run after this controller is gone. QPointer becomes null when its
    // object is destroyed, so a late choice then does nothing.
    QPointer<TchHisSummaryController> self(this);
    sheet->addAction(UIAlertAction::actionWithTitle(QStringLiteral("取消"), UIAlertActionStyle::Cancel));
    sheet->addAction(UIAlertAction::actionWithTitle(QStringLiteral("按课时查询"), UIAlertActionStyle::Default,
                                                    [self, row](UIAlertAction*) {
                                                        if (self) self->openLessons(row);
                                                    }));
    sheet->addAction(UIAlertAction::actionWithTitle(QStringLiteral("按班级查询"), UIAlertActionStyle::Default,
                                                    [self, row](UIAlertAction*) {
                                                        if (self) self->openClasses(row);
                                                    }));
    UIViewController* top = navigationController() ? navigationController()->topViewController() : this;
    top->presentViewController(sheet, true);
}

void TchHisSummaryController::openLessons(int row)
{
    // Checked again because a reply may have replaced the list while the sheet was open: with
    // three ranges at the tap and two now, row 2 fails 2 >= 2 and nothing opens. The navigation
    // check comes before the new screen is made, as that has no parent to own it.
    if (row < 0 || row >= m_statisticArray.size() || !navigationController()) return;
    const TchCourseRange& range = m_statisticArray.at(row);
    auto* lessons = new TchHisSectionSummaryController;
    lessons->setTitle(range.courseName.value_or(QString()));
    lessons->curTermId = curTermId;
    lessons->joinId = joinId;
    // Absent ids go on as 0 and an empty string, since the next screen's inputs are plain values.
    lessons->courseId = range.courseId.value_or(0);
    lessons->classRangeId = range.classRangeId.value_or(QString());
    showViewController(lessons, true);
}

// Runs under the same checks as openLessons, for the same reasons. All inputs are set before
// showViewController, because the class list sends its request with them when it appears.
void TchHisSummaryController::openClasses(int row)
{
    if (row < 0 || row >= m_statisticArray.size() || !navigationController()) return;
    const TchCourseRange& range = m_statisticArray.at(row);
    auto* classes = new TchHisClassSummaryController;
    classes->setTitle(range.courseName.value_or(QString()));
    classes->curTermId = curTermId;
    classes->joinId = joinId;
    classes->courseId = range.courseId.value_or(0);
    classes->classRangeId = range.classRangeId.value_or(QString());
    showViewController(classes, true);
}

#include "moc_TchHisSummaryController.cpp"
