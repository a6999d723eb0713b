#pragma once
// The student's rooms of one floor of a building, with the floor picker in the title: each room
// with its number and its total, taken and free berths ("%@室", "总铺位:%@", "已抢:%@",
// "可抢:%@"). The opener sets `stdId` and `dormitory`; the screen reads the student id again from
// the session when its view loads and sends it as "userId". A room opens its berth layout. A
// failed load shows the failure toast and keeps what was shown; a failed floor tap closes the
// picker once the toast has gone.
#include "dorm/allocation/DormFloorPickerController.h"

class SelectRoomController : public DormFloorPickerController {
    Q_OBJECT
public:
    explicit SelectRoomController(QObject* parent = nullptr);

    std::optional<qint64> stdId() const { return m_stdId; }
    void setStdId(std::optional<qint64> stdId) { m_stdId = stdId; }
    const Dormitory& dormitory() const { return m_dormitory; }
    void setDormitory(const Dormitory& dormitory) { m_dormitory = dormitory; }
    // The rooms of the floor shown (absent until the first load).
    const std::optional<QList<DormitoryRoom>>& roomArray() const { return m_roomArray; }

    void viewDidLoad() override;

protected:
    void requestRooms(const DormFloorValue& floor, std::function<void(Keep)> loaded,
                      std::function<void(const QString&)> failed) override;
    QList<DormFloorValue> floorList() const override { return m_dormitory.floorList; }
    void registerRoomCell(UITableView* tableView) override;
    int roomCount() const override;
    UITableViewCell* roomCell(UITableView* tableView, const NSIndexPath& indexPath) override;
    void didSelectRoom(int row) override;

private:
    std::optional<qint64> m_stdId;
    Dormitory m_dormitory;
    std::optional<QList<DormitoryRoom>> m_roomArray;
};
