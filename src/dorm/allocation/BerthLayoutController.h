#pragma once
// Stands in for the student's berth choice in a room until it is built: its name, the fields
// its openers set (the student id and the room, as the list or the own berth gave it) and its
// title.
#include "dorm/allocation/BedAllocationRecords.h"
#include "foundation/ui/FeaturePendingViewController.h"

class BerthLayoutController : public FeaturePendingViewController {
    Q_OBJECT
public:
    explicit BerthLayoutController(QObject* parent = nullptr)
        : FeaturePendingViewController(QStringLiteral("宿舍详情"), parent)
    {
    }
    std::optional<qint64> stdId() const { return m_stdId; }
    void setStdId(std::optional<qint64> stdId) { m_stdId = stdId; }
    const DormitoryRoom& dormitoryRoom() const { return m_dormitoryRoom; }
    void setDormitoryRoom(const DormitoryRoom& room) { m_dormitoryRoom = room; }

private:
    std::optional<qint64> m_stdId;
    DormitoryRoom m_dormitoryRoom;
};
