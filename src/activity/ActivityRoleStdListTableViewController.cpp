/*
 * Shows the students signed up for one role in a plain, read-only table. viewDidLoad() builds the
 * table and sends the single request, whose reply fills m_activityRoleStdListArray and reloads the
 * table. The row methods read that array alone, so it must change together with a reload. The role
 * id has to be set before the view loads, as it is read once, when the request goes out.
 */
#include "activity/ActivityRoleStdListTableViewController.h"

#include "activity/ActivityFromServiceHttpTool.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ScreenLoad.h"
#include "platform/ui/ProgressHUD.h"
#include "foundation/ui/TextCells.h"
#include "foundation/ui/ViewUtil.h"

#include <QPalette>

ActivityRoleStdListTableViewController::ActivityRoleStdListTableViewController(QObject* parent) : UIViewController(parent)
{
}

QString ActivityRoleStdListTableViewController::contentText(const ActivityRoleStdDetail& student)
{
    // The two-argument arg() fills both places in one pass, so a "%2" inside an academy name stays
    // as it is. The space remains when a value is missing: no class gives the academy and a
    // trailing space.
    return QStringLiteral("%1 %2").arg(student.academyName.value_or(QString()), student.className.value_or(QString()));
}

void ActivityRoleStdListTableViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    ViewUtil::setBackgroundColor(view(), Palette::panel());
    m_tableView = new UITableView(UITableViewStyle::Plain, view());
    m_tableView->setBackgroundColor(Palette::panel());
    m_tableView->setSeparatorStyle(UITableViewCellSeparatorStyle::SingleLine);
    m_tableView->setSeparatorColor(Palette::separator());
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setGeometry(view()->rect());
    m_tableView->show();
    // The table has no rows until the reply arrives.
    m_activityRoleStdListArray.clear();
    setTitle(QStringLiteral("报名列表"));

    const ScreenLoad load(*this, "报名列表");
    ActivityFromServiceHttpTool::getActivityRoleStdListWithActRoleId(
        m_activitRoleyId,
        load.done([this](const RoleList& list) {
            // A reply without a list counts as an empty one, so the table shows no rows.
            m_activityRoleStdListArray = list.activityRoleStdList.value_or(QList<ActivityRoleStdDetail>());
            m_tableView->reloadData();
        }),
        load.toast());
}

void ActivityRoleStdListTableViewController::viewWillLayoutSubviews()
{
    UIViewController::viewWillLayoutSubviews();
    // The table exists only once viewDidLoad() has made it, so a layout pass before that has
    // nothing to size.
    if (m_tableView) m_tableView->setGeometry(view()->rect());
}

int ActivityRoleStdListTableViewController::numberOfRowsInSection(UITableView*, int)
{
    return int(m_activityRoleStdListArray.size());
}

UITableViewCell* ActivityRoleStdListTableViewController::cellForRowAtIndexPath(UITableView*, const NSIndexPath& indexPath)
{
    // A new cell is made for each request instead of a reused one, so no text of another student
    // can linger in it.
    auto* cell = new TextHeadWithTextContentCell(UITableViewCellStyle::Default, QStringLiteral("Cell"));
    // A row outside the array gives a blank cell instead of reading past the end.
    if (indexPath.row >= 0 && indexPath.row < m_activityRoleStdListArray.size()) {
        const ActivityRoleStdDetail& student = m_activityRoleStdListArray.at(indexPath.row);
        cell->headLabel->setText(student.stdName.value_or(QString()));
        cell->setContent(contentText(student));
    }
    cell->setSelectionStyle(UITableViewCellSelectionStyle::None);
    return cell;
}

double ActivityRoleStdListTableViewController::heightForRowAtIndexPath(UITableView*, const NSIndexPath&)
{
    return 44;
}

double ActivityRoleStdListTableViewController::heightForHeaderInSection(UITableView*, int)
{
    return 0;
}

bool ActivityRoleStdListTableViewController::shouldHighlightRowAtIndexPath(UITableView*, const NSIndexPath&)
{
    // Together with the None selection style, this keeps the rows from reacting to a press.
    return false;
}

#include "moc_ActivityRoleStdListTableViewController.cpp"
