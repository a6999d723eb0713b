/*
 * Lists the rooms of one building floor by floor for a student and opens the berth plan of the
 * room tapped. The base class runs the floor picking and calls requestRooms with a floor; the
 * answer goes back through loaded or failed, and the cell methods read m_roomArray. The opener
 * sets the building beforehand, as its addressId is part of the request.
 */
#include "dorm/allocation/SelectRoomController.h"

#include "dorm/allocation/BerthLayoutController.h"
#include "dorm/allocation/DormRoomCell.h"
#include "dorm/allocation/BedAllocationHttpTool.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "session/service/WholeUserInfoService.h"

namespace {
const QString kStudentRoomCell = QStringLiteral("Cell");
}

SelectRoomController::SelectRoomController(QObject* parent)
    : DormFloorPickerController(parent)
{
}

void SelectRoomController::viewDidLoad()
{
    // The session's student record decides whose rooms these are.
    if (const auto& student = WholeUserInfoService::getInstance().studentInfo()) m_stdId = student->stdId;
    // Comes after the id is set, so that a room request started during the base class's loading
    // already finds it.
    DormFloorPickerController::viewDidLoad();
}

void SelectRoomController::requestRooms(const DormFloorValue& floor, std::function<void(Keep)> loaded,
                                        std::function<void(const QString&)> failed)
{
    if (!m_stdId) {
        // No student id to send: nothing goes out, the list stays as it is.
        failed(QStringLiteral("该功能仅对新生开放"));
        // The failure is reported through the callback before returning, so the base class gets an
        // answer for the floor even though nothing was sent.
        return;
    }
    // Guards against an answer that arrives after the screen has been destroyed.
    QPointer<SelectRoomController> self(this);
    BedAllocationHttpTool::getDormitoryRoomList(
        *m_stdId, m_dormitory.addressId, floor,
        [self, loaded](const GetDormitoryRoomListResult& result) {
            if (!self) return;
            const QList<DormitoryRoom> rooms = result.dormitoryRoomList.value_or(QList<DormitoryRoom>());
            // Storing the rows is left to the closure given to loaded, so the old rows stay in
            // place until it runs, and self is checked again at that time.
            loaded([self, rooms] {
                if (self) self->m_roomArray = rooms;
            });
        },
        [self, failed](qint64, const QString& message) {
            if (self) failed(message);
        });
}

void SelectRoomController::registerRoomCell(UITableView* tableView)
{
    tableView->registerClass<DormRoomCell>(kStudentRoomCell);
}

int SelectRoomController::roomCount() const
{
    // The array is unset until a first answer has been stored; that counts as no rooms, and
    // roomCell and didSelectRoom rely on being called only for rows within this count.
    return m_roomArray ? int(m_roomArray->size()) : 0;
}

UITableViewCell* SelectRoomController::roomCell(UITableView* tableView, const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<DormRoomCell>(kStudentRoomCell, indexPath);
    const DormitoryRoom& room = m_roomArray->at(indexPath.row);
    cell->setAccessoryType(UITableViewCellAccessoryType::DisclosureIndicator);
    cell->nameLabel->setText(QStringLiteral("%1室").arg(room.room));
    cell->sumLabel->setText(QStringLiteral("总铺位:%1").arg(room.dormitoryNum));
    cell->soldoutLabel->setText(QStringLiteral("已抢:%1").arg(room.grabNum));
    cell->restLabel->setText(QStringLiteral("可抢:%1").arg(room.assignNum));
    // Run last, after the texts and the accessory have been set on the possibly reused cell.
    cell->layoutSubviews();
    return cell;
}

void SelectRoomController::didSelectRoom(int row)
{
    if (!navigationController()) return;
    auto* berth = new BerthLayoutController;
    berth->setStdId(m_stdId);
    // The whole room record is handed on, counts included, unlike the own berth opened from the
    // building list.
    berth->setDormitoryRoom(m_roomArray->at(row));
    setHidesBottomBarWhenPushed(true);
    showViewController(berth, true);
}

#include "moc_SelectRoomController.cpp"
