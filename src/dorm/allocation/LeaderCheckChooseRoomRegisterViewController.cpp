/*
 * Feeds a shared floor picker with the leaders' room counts of one building and opens a berth plan
 * on a tap. The base class hands a floor to requestRooms, which asks the server and answers
 * through one of two callbacks; the cell methods and didSelectRoom then read the rows from
 * m_arrayData. The building's id and the user id must be set before the first request, since both
 * are sent with it.
 */
#include "dorm/allocation/LeaderCheckChooseRoomRegisterViewController.h"

#include "dorm/allocation/LeaderBerthLayoutViewController.h"
#include "dorm/allocation/LeaderSelectDormBuildingCell.h"
#include "dorm/allocation/BedAllocationHttpTool.h"
#include "foundation/ui/ScreenLeave.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"

namespace {
const QString kLeaderRoomCell = QStringLiteral("LeaderSelectDormBuildingCell_room");
}

LeaderCheckChooseRoomRegisterViewController::LeaderCheckChooseRoomRegisterViewController(QObject* parent)
    : DormFloorPickerController(parent)
{
}

void LeaderCheckChooseRoomRegisterViewController::requestRooms(const DormFloorValue& floor,
                                                               std::function<void(Keep)> loaded,
                                                               std::function<void(const QString&)> failed)
{
    // The answer can arrive after the screen is gone, so the callbacks hold a guarded pointer and
    // do nothing once it is null.
    QPointer<LeaderCheckChooseRoomRegisterViewController> self(this);
    BedAllocationHttpTool::getDormitoryRoomStatistics(
        m_userId, m_addressId, floor,
        [self, loaded](const GetDormitoryRoomStatisticsResult& result) {
            if (!self) return;
            // An answer without a list counts as an empty one, so the floor shows no rows instead
            // of failing.
            const QList<RoomStatistic> rooms = result.roomStatistics.value_or(QList<RoomStatistic>());
            // The rows are not stored at once: loaded receives a closure, and m_arrayData keeps
            // the previous floor's rows until that closure runs. It checks self again because it
            // may run later than this callback.
            loaded([self, rooms] {
                if (self) self->m_arrayData = rooms;
            });
        },
        [self, failed](qint64, const QString& message) {
            if (self) failed(message);
        });
}

void LeaderCheckChooseRoomRegisterViewController::registerRoomCell(UITableView* tableView)
{
    tableView->registerClass<LeaderSelectDormBuildingCell>(kLeaderRoomCell);
}

double LeaderCheckChooseRoomRegisterViewController::roomRowHeight() const
{
    return LeaderSelectDormBuildingCell::kRowHeight;
}

UITableViewCell* LeaderCheckChooseRoomRegisterViewController::roomCell(UITableView* tableView,
                                                                      const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<LeaderSelectDormBuildingCell>(kLeaderRoomCell, indexPath);
    const RoomStatistic& room = m_arrayData.at(indexPath.row);
    cell->currNameLabel->setText(QStringLiteral("%1室").arg(room.room));
    cell->stuTotalTextLabel->setText(QStringLiteral("总铺位:%1").arg(room.dormitoryNum));
    cell->stuHadNumTextLabel->setText(QStringLiteral("已选:%1").arg(room.grabNum));
    // The free count comes from assignNum and the taken count from grabNum, the same pairing as in
    // the building list.
    cell->stuNotNumTextLabel->setText(QStringLiteral("未选:%1").arg(room.assignNum));
    cell->detailLabel->setText(QStringLiteral("点击查看"));
    // The cell measures its labels' texts to place them, so the layout has to follow the last
    // setText.
    cell->layoutSubviews();
    return cell;
}

void LeaderCheckChooseRoomRegisterViewController::didSelectRoom(int row)
{
    // Checked before the new controller is created, so none is made that could not be shown.
    if (!navigationController()) return;
    const RoomStatistic& room = m_arrayData.at(row);
    auto* berth = new LeaderBerthLayoutViewController;
    berth->setAssignId(room.assignId);
    berth->setRoom(room.room);
    berth->setType(room.type);
    berth->setAssignNum(room.assignNum);
    berth->setGrabNum(room.grabNum);
    berth->setDormitoryNum(room.dormitoryNum);
    berth->setUserId(m_userId);
    setHidesBottomBarWhenPushed(true);
    showViewController(berth, true);
}

ScreenLoad::Failure LeaderCheckChooseRoomRegisterViewController::roomsFailureEnding(const ScreenLoad& load) const
{
    return load.alertThenLeave();
}

#include "moc_LeaderCheckChooseRoomRegisterViewController.cpp"
