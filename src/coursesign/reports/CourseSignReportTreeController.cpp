/*
 * Drives a report list from loading to drill-down. viewDidLoad builds the table; every appearance
 * then calls the subclass's request(), whose success callback replaces m_rows and reloads the
 * table. The summary rows and sub-rows are filled from m_rows alone, and a tap on a sub-row goes
 * back to the subclass through openEntry() with the row's position. A position in m_rows must
 * therefore mean the same record in the subclass's own list, which keep() sees to by building the
 * rows from the stored records.
 */
#include "coursesign/reports/CourseSignReportTreeController.h"

#include "coursesign/reports/CourseSignSummaryCells.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ScreenLoad.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"

CourseSignReportTreeController::CourseSignReportTreeController(QObject* parent) : BaseViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
}

// m_backReturn and headerText() are read only here, so a screen must have both settled before its
// view loads. The table is shown last, with its header already in place.
void CourseSignReportTreeController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    if (m_backReturn) navigationItem()->setBackBarButtonItem(new UIBarButtonItem(QStringLiteral("返回")));
    m_tableView = new UIExpandableTableView(UITableViewStyle::Plain, view());
    m_tableView->setExpandableDelegate(this);
    const QString header = headerText();
    if (!header.isEmpty()) {
        m_header = new QWidget;
        m_header->setObjectName(QStringLiteral("reportHeader"));
        ViewUtil::setBackgroundColor(m_header, Qt::white);
        m_header->resize(view()->width(), 36);
        auto* label = new UILabel(header, m_header);
        label->setFont(Palette::font(Palette::kFontBody));
        label->setTextColor(Palette::textDark());
        const QSize s = label->sizeHint();
        // Centres the line in the 36 high header: a label 20 high starts at (36 - 20) / 2 = 8.
        label->setGeometry(18, (36 - s.height()) / 2, s.width(), s.height());
        m_tableView->setTableHeaderView(m_header);
    }
    m_tableView->setGeometry(view()->rect());
    m_tableView->show();
}

void CourseSignReportTreeController::viewWillLayoutSubviews()
{
    BaseViewController::viewWillLayoutSubviews();
    // The guard covers a layout pass before viewDidLoad has made the table.
    if (m_tableView) m_tableView->setGeometry(view()->rect());
}

void CourseSignReportTreeController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    const ScreenLoad load(*this, "统计");
    const bool sent = request(
        load.done([this](const QList<Row>& rows) {
            m_rows = rows;
            // Keeps the open rows that still exist (by position).
            m_tableView->reloadData();
        }),
        load.toast());
    // When request() answers false neither callback runs, so the overlay has to be taken down here
    // and the rows of an earlier reply cleared.
    if (!sent) {
        // Nothing to ask with: the empty list.
        if (ProgressHUD* hud = load.overlay()) hud->hideAnimated(false);
        m_rows.clear();
        m_tableView->reloadData();
    }
}

int CourseSignReportTreeController::numberOfSectionsInTableView(UIExpandableTableView*) { return m_rows.isEmpty() ? 0 : 1; }

int CourseSignReportTreeController::numberOfRowsInSection(UIExpandableTableView*, int) { return int(m_rows.size()); }

UITableViewCell* CourseSignReportTreeController::cellForRowAtIndexPath(UIExpandableTableView* tableView,
                                                                      const NSIndexPath& indexPath)
{
    // An index outside the rows still gets a cell, since the method has to return one; only its
    // texts are left unset.
    const bool inRange = indexPath.row >= 0 && indexPath.row < m_rows.size();
    if (m_summaryCell == SummaryCell::Std) {
        auto* cell = tableView->dequeueReusableCell<CourseSignStdSummaryCell>(QStringLiteral("Cell"), indexPath);
        if (inRange) {
            cell->nameLabel->setText(m_rows.at(indexPath.row).name);
            cell->signRateLabel->setText(m_rows.at(indexPath.row).rate);
        }
        cell->setExpandable(true);
        cell->layoutSubviews();
        return cell;
    }
    auto* cell = tableView->dequeueReusableCell<CourseSignClassSummaryCell>(QStringLiteral("Cell"), indexPath);
    if (inRange) {
        cell->titleLabel->setText(m_rows.at(indexPath.row).name);
        cell->secTitleLabel->setText(m_rows.at(indexPath.row).rate);
    }
    cell->setExpandable(true);
    cell->layoutSubviews();
    return cell;
}

UITableViewCell* CourseSignReportTreeController::cellForSubRowAtIndexPath(UIExpandableTableView* tableView,
                                                                         const NSIndexPath& indexPath, int)
{
    // The static cast holds only while cells under "SubCell" are of this one class, as the next
    // line creates them.
    auto* cell = static_cast<CourseSignWithoutTitleStatisticCell*>(
        tableView->dequeueReusableCellWithIdentifier(QStringLiteral("SubCell")));
    if (!cell) cell = new CourseSignWithoutTitleStatisticCell(UITableViewCellStyle::Default, QStringLiteral("SubCell"));
    cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
    if (indexPath.row >= 0 && indexPath.row < m_rows.size()) cell->setCountsOf(m_rows.at(indexPath.row));
    return cell;
}

QString CourseSignReportTreeController::keyForRowAtIndexPath(UIExpandableTableView*, const NSIndexPath& indexPath)
{
    // Open rows are kept by position, also across a reply of another length.
    return QString::number(indexPath.row);
}

// The check keeps openEntry()'s promise that the entry lies within the records, also once the rows
// have been cleared.
void CourseSignReportTreeController::didSelectSubRowAtIndexPath(UIExpandableTableView*, const NSIndexPath& indexPath, int)
{
    if (indexPath.row >= 0 && indexPath.row < m_rows.size()) openEntry(indexPath.row);
}

void CourseSignReportTreeController::pushNext(UIViewController* next, const QString& title)
{
    next->setTitle(title);
    showViewController(next, true);
}

#include "moc_CourseSignReportTreeController.cpp"
