/*
 * Runs the shared part of an expandable list: it builds the table once, has the subclass load on
 * each appearance and reads the entries back through entryCount, fillCounts and openEntry. The
 * subclass's callbacks have to end in loaded, which redraws the table, or in loadFailed, which
 * leaves the rows as they were. An entry's number is its row in the single section.
 */
#include "coursesign/teacher/TchSummaryTreeController.h"

#include "coursesign/reports/CourseSignSummaryCells.h"
#include "platform/ui/ProgressHUD.h"

TchSummaryTreeController::TchSummaryTreeController(QObject* parent) : BaseViewController(parent) {}

void TchSummaryTreeController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setHidesBottomBarWhenPushed(true);
    m_tableView = new UIExpandableTableView(UITableViewStyle::Plain, view());
    m_tableView->setExpandableDelegate(this);
    m_tableView->setGeometry(view()->rect());
    m_tableView->show();
}

void TchSummaryTreeController::viewWillLayoutSubviews()
{
    BaseViewController::viewWillLayoutSubviews();
    if (m_tableView) m_tableView->setGeometry(view()->rect());
}

void TchSummaryTreeController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // The load gets the HUD as a QPointer, which turns null if the HUD is destroyed before the
    // answer arrives; loaded and loadFailed test for that.
    load(ProgressHUD::showHUDAddedTo(view(), true));
}

void TchSummaryTreeController::loaded(const QPointer<ProgressHUD>& hud)
{
    if (hud) hud->hideAnimated(true);
    m_tableView->reloadData();
}

void TchSummaryTreeController::loadFailed(const QPointer<ProgressHUD>& hud, const QString& message)
{
    if (hud) hud->showFailure(message);
}

// An empty list has no section at all, rather than one without rows.
int TchSummaryTreeController::numberOfSectionsInTableView(UIExpandableTableView*) { return entryCount() > 0 ? 1 : 0; }

int TchSummaryTreeController::numberOfRowsInSection(UIExpandableTableView*, int) { return entryCount(); }

UITableViewCell* TchSummaryTreeController::cellForSubRowAtIndexPath(UIExpandableTableView* tableView,
                                                                   const NSIndexPath& indexPath, int)
{
    // The cast relies on "SubCell" standing for this one cell type, so a subclass's row cell needs
    // another identifier.
    auto* cell = static_cast<CourseSignWithoutTitleStatisticCell*>(
        tableView->dequeueReusableCellWithIdentifier(QStringLiteral("SubCell")));
    if (!cell) cell = new CourseSignWithoutTitleStatisticCell(UITableViewCellStyle::Default, QStringLiteral("SubCell"));
    cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
    // A reused cell may still hold another entry's counts, so they are written on each request.
    if (indexPath.row >= 0 && indexPath.row < entryCount()) fillCounts(cell, indexPath.row);
    return cell;
}

QString TchSummaryTreeController::keyForRowAtIndexPath(UIExpandableTableView*, const NSIndexPath& indexPath)
{
    // The open rows are kept by position, also when a reload brings a list of another length.
    return QString::number(indexPath.row);
}

void TchSummaryTreeController::didSelectSubRowAtIndexPath(UIExpandableTableView*, const NSIndexPath& indexPath, int)
{
    if (indexPath.row >= 0 && indexPath.row < entryCount()) openEntry(indexPath.row);
}

#include "moc_TchSummaryTreeController.cpp"
