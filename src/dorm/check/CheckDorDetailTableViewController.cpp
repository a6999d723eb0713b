/*
 * Builds the history table, asks the service once for the session user's records and serves the
 * rows from the list that comes back. The reply replaces the whole list and then reloads the
 * table, so the row count and the cells are always read from the same data.
 */
#include "dorm/check/CheckDorDetailTableViewController.h"

#include "dorm/check/CheckDorDetailTVCCell.h"
#include "foundation/time/ServerTime.h"
#include "foundation/ui/ScreenLoad.h"
#include "dorm/check/DormitoryServiceTool.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/ScreenTable.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "session/service/WholeUserInfoService.h"

CheckDorDetailTableViewController::CheckDorDetailTableViewController(QObject* parent) : UIViewController(parent) {}

QString CheckDorDetailTableViewController::getTheCellOnStringWithStringTime(const std::optional<QString>& time)
{
    return ServerTime::minute(time);
}

void CheckDorDetailTableViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    setTitle(QStringLiteral("寝室签到"));
    navigationItem()->setLeftBarButtonItem(ScreenLeave::backItem(this));
    // The table and its cell class are in place before the request starts, so a reply finds a
    // table to reload and a class to dequeue.
    m_tableView = ScreenTable::fill(this, UITableViewStyle::Plain, this, this);
    m_tableView->registerClass<CheckDorDetailTVCCell>(CheckDorDetailTVCCell::kIdentifier);

    const ScreenLoad load(*this, "签到历史");
    DormitoryServiceTool::shareSeverManager().studentHisGetStdSignDormitoryHisListWithUserId(
        WholeUserInfoService::getInstance().curUserId(),
        load.done([this](const StdSignDormitoryHisList& list) {
            // A reply without a list counts as an empty one, so both lead to the alert. The reload
            // below still runs then and leaves the table with no rows.
            m_arrayDetailData = list.stdSignDorHisList.value_or(QList<StdSignDormitoryHisDetail>());
            if (m_arrayDetailData.isEmpty()) {
                AlertUtil::alert(QStringLiteral("还没有数据可以查询"), this);
            }
            if (m_tableView) m_tableView->reloadData();
        }),
        load.alertThenLeave());
}

int CheckDorDetailTableViewController::numberOfRowsInSection(UITableView*, int)
{
    return int(m_arrayDetailData.size());
}

UITableViewCell* CheckDorDetailTableViewController::cellForRowAtIndexPath(UITableView* tableView,
                                                                         const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<CheckDorDetailTVCCell>(CheckDorDetailTVCCell::kIdentifier, indexPath);
    // A row outside the list still gets a cell, since the table needs one back, but a reused cell
    // then keeps the content it had.
    if (indexPath.row >= 0 && indexPath.row < m_arrayDetailData.size()) {
        cell->setRecord(m_arrayDetailData.at(indexPath.row));
    }
    return cell;
}

double CheckDorDetailTableViewController::heightForRowAtIndexPath(UITableView*, const NSIndexPath&)
{
    return CheckDorDetailTVCCell::kRowHeight;
}

#include "moc_CheckDorDetailTableViewController.cpp"
