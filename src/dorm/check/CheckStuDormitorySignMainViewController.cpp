/*
 * Loads today's checks into a list, shows a card for each and leads from a card to the place step
 * or from the bar to the history. The row number links a card to its check: it goes into the sign
 * button when the cell is filled and comes back through choseTerm(), which looks the check up in
 * the current list. Both onward screens are pushed only when there is a navigation controller.
 */
#include "dorm/check/CheckStuDormitorySignMainViewController.h"

#include "dorm/check/CheckDorDetailTableViewController.h"
#include "dorm/check/DormCheckTimes.h"
#include "dorm/check/DormitoryServiceTool.h"
#include "dorm/check/StuDormitoryCheckLocationViewController.h"
#include "foundation/time/AppClock.h"
#include "foundation/ui/ScreenLeave.h"
#include "foundation/ui/ScreenLoad.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/ScreenTable.h"
#include "foundation/ui/ViewUtil.h"
#include "foundation/ui/ViewsWithObj.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "session/service/WholeUserInfoService.h"

CheckStuDormitorySignMainViewController::CheckStuDormitorySignMainViewController(QObject* parent)
    : UIViewController(parent)
{
}

void CheckStuDormitorySignMainViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    setTitle(QStringLiteral("寝室签到"));
    if (navigationController()) {
        navigationController()->navigationBar()->setTranslucent(true);
    }
    // The bar button's action holds a guarded pointer, which turns null when the screen is
    // destroyed, so a late call does nothing.
    QPointer<CheckStuDormitorySignMainViewController> self(this);
    navigationItem()->setLeftBarButtonItem(ScreenLeave::backItem(this));
    navigationItem()->setRightBarButtonItem(new UIBarButtonItem(QStringLiteral("历史"), [self] {
        if (self) self->openHistory();
    }, this));

    m_tableView = ScreenTable::fill(this, UITableViewStyle::Plain, this, this);
    m_tableView->registerClass<CheckDorStuMainCell>(CheckDorStuMainCell::kIdentifier);
    // Comes last because the reply reloads the table, which must exist with its cell class
    // registered by then.
    loadChecks();
}

void CheckStuDormitorySignMainViewController::loadChecks()
{
    const ScreenLoad load(*this, "寝室签到");
    DormitoryServiceTool::shareSeverManager().studentTodayGetStdSignDormitoryListWithUserId(
        WholeUserInfoService::getInstance().curUserId(),
        load.done([this](const StdSignDormitoryList& list) {
            // A missing list is treated as an empty one: the alert appears and the reload clears
            // the table.
            m_arrayData = list.stdSignDorList.value_or(QList<StdSignDormitoryDetail>());
            if (m_arrayData.isEmpty()) {
                AlertUtil::alert(QStringLiteral("没有获取到数据"), this);
            }
            if (m_tableView) m_tableView->reloadData();
        }),
        load.toast());
}

void CheckStuDormitorySignMainViewController::choseTerm(ButtonWithObj* sender)
{
    // Undoes the tag set by the cell: 102 gives row 2. A button whose extra is not a number reads
    // as 0, gives -100 and is turned away by the range check.
    const int row = sender->extra().toInt() - CheckDorStuMainCell::kTagBase;
    if (row < 0 || row >= m_arrayData.size()) {
        return;
    }
    const StdSignDormitoryDetail& check = m_arrayData.at(row);
    // The window is tested at the moment of the tap, not when the list loads, so a card loaded
    // before its window opens can be used later without a new request.
    if (!DormCheckTimes::windowOpen(check.beginTime, check.endTime, AppClock::now())) {
        AlertUtil::alert(QStringLiteral("不在签到时间"), this);
        return;
    }
    if (!navigationController()) {
        return;
    }
    auto* step = new StuDormitoryCheckLocationViewController;
    step->signDorId = check.signDorId;
    // The user id comes from the session, as it does for the list request, and not from the id the
    // opener set on this screen.
    step->userId = WholeUserInfoService::getInstance().curUserId();
    step->addressId = check.addressId;
    step->setHidesBottomBarWhenPushed(true);
    showViewController(step, true);
}

void CheckStuDormitorySignMainViewController::openHistory()
{
    if (!navigationController()) {
        return;
    }
    auto* history = new CheckDorDetailTableViewController;
    history->setHidesBottomBarWhenPushed(true);
    showViewController(history, true);
}

int CheckStuDormitorySignMainViewController::numberOfRowsInSection(UITableView*, int)
{
    return int(m_arrayData.size());
}

UITableViewCell* CheckStuDormitorySignMainViewController::cellForRowAtIndexPath(UITableView* tableView,
                                                                               const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<CheckDorStuMainCell>(CheckDorStuMainCell::kIdentifier, indexPath);
    if (indexPath.row >= 0 && indexPath.row < m_arrayData.size()) {
        cell->setCheck(m_arrayData.at(indexPath.row), indexPath.row);
    }
    // Set on every dequeue, because a new cell starts with no delegate and its sign button then
    // does nothing.
    cell->delegate = this;
    return cell;
}

#include "moc_CheckStuDormitorySignMainViewController.cpp"
