/*
 * Shows one leave request in a table of two rows: the request itself, then its approval timeline.
 * The leave id must be set before the view loads, because that is when the table is built and the
 * only load starts. Until the reply arrives, the rows are drawn from an empty request and an empty
 * list of notes; the reply then fills both fields and reloads the table. Row 0 comes in two cell
 * classes, and the cell and height callbacks choose between them by the same picture test. A
 * tapped picture comes back through the cell's delegate and opens the viewer.
 */
#include "leave/StuAskDetailThenTimeViewController.h"
#include "foundation/ui/ScreenLoad.h"
#include "foundation/ui/ScreenTable.h"
#include "foundation/ui/ViewUtil.h"
#include "leave/LeaderCheckImagvDetailViewController.h"
#include "leave/LeaveDisplay.h"
#include "leave/SchoolAskLeaveServiceTool.h"
#include "leave/StudentTheWorkApproveTableViewCell.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"

namespace {
// The two forms of row 0 need identifiers of their own, since each is registered with a different
// cell class and dequeued as that class.
const QString kWithPictures = QStringLiteral("StuCheckAskLeavePageDetailTableViewCell");
const QString kWithoutPictures = QStringLiteral("StuCheckAskLeavePageDetailSecondTableViewCell");
const QString kTimeline = QStringLiteral("StudentTheWorkApproveTableViewCell");
} // namespace

StuAskDetailThenTimeViewController::StuAskDetailThenTimeViewController(QObject* parent) : UIViewController(parent) {}

void StuAskDetailThenTimeViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    navigationItem()->setLeftBarButtonItem(ScreenLeave::backItem(this));
    setTitle(QStringLiteral("请假条详情"));
    if (navigationController()) navigationController()->navigationBar()->setTranslucent(false);
    // The table is created and its cell classes are registered before loadDetail(), because the
    // reply handler reloads this table and that reload dequeues the cells.
    m_myTableView = ScreenTable::fill(this, UITableViewStyle::Plain, this, this);
    m_myTableView->registerClass<StuCheckAskLeavePageDetailTableViewCell>(kWithPictures);
    m_myTableView->registerClass<StuCheckAskLeavePageDetailSecondTableViewCell>(kWithoutPictures);
    m_myTableView->registerClass<StudentTheWorkApproveTableViewCell>(kTimeline);
    loadDetail();
}

// Falls back to the standard width while there is no table or it has no width yet, so that row
// heights are measured against a usable width.
int StuAskDetailThenTimeViewController::screenWidth() const
{
    const int w = m_myTableView ? m_myTableView->width() : 0;
    return w > 0 ? w : UIMetrics::kScreenWidth;
}

void StuAskDetailThenTimeViewController::loadDetail()
{
    const ScreenLoad load(*this, "请假条详情");
    SchoolAskLeaveServiceTool::shareSeverManager().getAskLeavePageDetailWithLeaveId(
        m_leaveId,
        load.done([this](const StudentAskLeaveApplicationDetail& request, const QJsonArray& notes) {
            // Both fields are set before the reload, because the table's callbacks read them to
            // choose, fill and size the rows.
            m_modelTrans = request;
            m_arrayXiaoTab = notes;
            m_myTableView->reloadData();
        }),
        load.alertThenLeave());
}

// False until the request has loaded, and also when its images are missing or empty. The cell
// class and the row height both depend on this answer, so they must keep using the same test.
bool StuAskDetailThenTimeViewController::hasPictures() const
{
    return m_modelTrans && m_modelTrans->leaveImages && !m_modelTrans->leaveImages->isEmpty();
}

UITableViewCell* StuAskDetailThenTimeViewController::cellForRowAtIndexPath(UITableView* tableView,
                                                                          const NSIndexPath& indexPath)
{
    // The table can ask for rows before the reply has arrived, and an empty request stands in
    // until then.
    const StudentAskLeaveApplicationDetail request = m_modelTrans.value_or(StudentAskLeaveApplicationDetail());
    if (indexPath.row == 0) {
        if (hasPictures()) {
            auto* cell = tableView->dequeueReusableCell<StuCheckAskLeavePageDetailTableViewCell>(kWithPictures, indexPath);
            // Only the form with pictures reports taps, so only it gets the delegate, and it gets
            // it on each dequeue because cells are reused.
            cell->delegate = this;
            cell->setModelOnCell(request);
            return cell;
        }
        auto* cell = tableView->dequeueReusableCell<StuCheckAskLeavePageDetailSecondTableViewCell>(kWithoutPictures,
                                                                                                  indexPath);
        cell->setModelOnCell(request);
        return cell;
    }
    auto* cell = tableView->dequeueReusableCell<StudentTheWorkApproveTableViewCell>(kTimeline, indexPath);
    cell->setArrRole(m_arrayXiaoTab);
    cell->loadMyTableOnCell();
    return cell;
}

// Must follow the same choice of cell as cellForRowAtIndexPath(), or a row would be sized for the
// other form. The fields keep the height the cell class reported, without the added margin: a
// reported 200 is stored as 200 and returned as 205.
double StuAskDetailThenTimeViewController::heightForRowAtIndexPath(UITableView*, const NSIndexPath& indexPath)
{
    const StudentAskLeaveApplicationDetail request = m_modelTrans.value_or(StudentAskLeaveApplicationDetail());
    if (indexPath.row == 0) {
        // The cells measure their reason; the row is 5 points taller than they report.
        if (hasPictures()) {
            m_heighForRowOne = StuCheckAskLeavePageDetailTableViewCell::heightFor(request, screenWidth());
            return m_heighForRowOne + 5;
        }
        m_heighForRowTwo = StuCheckAskLeavePageDetailSecondTableViewCell::heightFor(request, screenWidth());
        return m_heighForRowTwo + 5;
    }
    // The timeline's height depends only on the number of notes, so it is right again only after
    // the reload that follows the reply. The fixed 100 is added even when there are no notes.
    m_heighXia = StudentTheWorkApproveTableViewCell::heightForSteps(int(m_arrayXiaoTab.size()));
    return m_heighXia + 100;
}

// Selecting a row leads nowhere, so the highlight is cleared at once and without animation.
void StuAskDetailThenTimeViewController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
}

// Returns before creating the viewer when there is no navigation controller to show it. The path
// and the hidden bottom bar are set before the viewer is shown, since the bar setting is read at
// the push.
void StuAskDetailThenTimeViewController::choseShowImgvWithImg(const QString& path)
{
    if (!navigationController()) return;
    auto* viewer = new LeaderCheckImagvDetailViewController;
    viewer->setImgScale(path);
    viewer->setHidesBottomBarWhenPushed(true);
    showViewController(viewer, true);
}

#include "moc_StuAskDetailThenTimeViewController.cpp"
