#pragma once
// The leaders' rooms of one floor of a building, with the floor picker in the title: each room
// with "总铺位:%@", "已选:%@", "未选:%@" and "点击查看", 70 points high. The opener sets
// `addressId`, `addressName` (kept, not shown), `floorList` and `userId`, which goes as "userId".
// A room opens the leader's berth layout with the room's values. A load failing as the screen
// appears shows an alert whose "确定" goes back; a failed floor tap leaves the picker open.
#include "dorm/allocation/DormFloorPickerController.h"

class LeaderCheckChooseRoomRegisterViewController : public DormFloorPickerController {
    Q_OBJECT
public:
    explicit LeaderCheckChooseRoomRegisterViewController(QObject* parent = nullptr);

    qint64 addressId() const { return m_addressId; }
    void setAddressId(qint64 addressId) { m_addressId = addressId; }
    QString addressName() const { return m_addressName; }
    void setAddressName(const QString& addressName) { m_addressName = addressName; }
    QList<DormFloorValue> floors() const { return m_floorList; }
    void setFloorList(const QList<DormFloorValue>& floorList) { m_floorList = floorList; }
    qint64 userId() const { return m_userId; }
    void setUserId(qint64 userId) { m_userId = userId; }
    const QList<RoomStatistic>& arrayData() const { return m_arrayData; }

protected:
    void requestRooms(const DormFloorValue& floor, std::function<void(Keep)> loaded,
                      std::function<void(const QString&)> failed) override;
    QList<DormFloorValue> floorList() const override { return m_floorList; }
    void registerRoomCell(UITableView* tableView) override;
    int roomCount() const override { return int(m_arrayData.size()); }
    UITableViewCell* roomCell(UITableView* tableView, const NSIndexPath& indexPath) override;
    double roomRowHeight() const override;
    void didSelectRoom(int row) override;
    ScreenLoad::Failure roomsFailureEnding(const ScreenLoad& load) const override;
    bool closesPickerAfterFailedFloor() const override { return false; }

private:
    qint64 m_addressId = 0;
    QString m_addressName;
    QList<DormFloorValue> m_floorList;
    qint64 m_userId = 0;
    QList<RoomStatistic> m_arrayData;
};
