/*
 * Fills a table with placeholder rows and opens a course list when one is tapped. viewDidLoad
 * makes the table with this object as both data source and delegate, and the table then calls back
 * here for its cells and taps. The cell class is registered there because cellForRowAtIndexPath
 * dequeues by the same identifier. Only the table pointer is kept, so a row's content follows from
 * its index.
 */
#include "evaluation/LeaderEvaluateSearchTeacherDetailViewController.h"
#include "evaluation/EvaluationScreens.h"
#include "evaluation/LeaderEvaluateCells.h"
#include "evaluation/LeaderEvaluateSeacherCourseListViewController.h"
#include "foundation/ui/ScreenTable.h"
#include "platform/ui/UINavigationController.h"

LeaderEvaluateSearchTeacherDetailViewController::LeaderEvaluateSearchTeacherDetailViewController(QObject* parent)
    : UIViewController(parent)
{
}

void LeaderEvaluateSearchTeacherDetailViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    EvaluationScreens::setTheTitleView(this, QStringLiteral("教师详情"));
    m_myTableView = ScreenTable::fill(this, UITableViewStyle::Plain, this, this);
    m_myTableView->setRowHeight(kRowHeight);
    m_myTableView->registerClass<LeaderEvaluateSearchTeacherDetailTableViewCell>(
        LeaderEvaluateSearchTeacherDetailTableViewCell::kIdentifier);
}

void LeaderEvaluateSearchTeacherDetailViewController::viewWillLayoutSubviews()
{
    UIViewController::viewWillLayoutSubviews();
    // The pointer stays null until viewDidLoad has filled it, so an earlier layout pass skips the
    // table.
    if (m_myTableView) m_myTableView->setGeometry(view()->rect());
}

UITableViewCell* LeaderEvaluateSearchTeacherDetailViewController::cellForRowAtIndexPath(UITableView* tableView,
                                                                                       const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<LeaderEvaluateSearchTeacherDetailTableViewCell>(
        LeaderEvaluateSearchTeacherDetailTableViewCell::kIdentifier, indexPath);
    // Row 7 gives 7 % 5 = 2; the value runs from 0 to 4, so a full five never appears.
    cell->setNumEvaluate(double(indexPath.row % 5));
    return cell;
}

void LeaderEvaluateSearchTeacherDetailViewController::didSelectRowAtIndexPath(UITableView* tableView,
                                                                             const NSIndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, true);
    // The row is already deselected here, so without a navigation controller a tap leaves no
    // lasting highlight.
    if (!navigationController()) return;
    setHidesBottomBarWhenPushed(true);
    showViewController(new LeaderEvaluateSeacherCourseListViewController, true);
}

#include "moc_LeaderEvaluateSearchTeacherDetailViewController.cpp"
