#pragma once
// The new student's berth choice in one room, opened from the room list or "我的" with the
// student id and the room. It loads the student's own berth and then the room's taken berths
// (both with the session's user id, no overlay), draws the room ("%@", "%@个床位", the legend
// "可选", "已被抢", "已选" and the prompt) and lets a student without a berth choose a free one
// and take it ("确定铺位"), or give back the berth held in this room ("取消铺位"); a berth held
// elsewhere leaves the room to look at. The own entry is the one with the student id. A failed
// load alerts and goes back; the outcomes of taking and giving back show as toasts.
#include "dorm/allocation/BerthChoiceModel.h"
#include "dorm/allocation/BerthLayoutBaseController.h"

class UILabel;

class BerthLayoutController : public BerthLayoutBaseController {
    Q_OBJECT
public:
    explicit BerthLayoutController(QObject* parent = nullptr);

    std::optional<qint64> stdId() const { return m_stdId; }
    void setStdId(std::optional<qint64> stdId) { m_stdId = stdId; }
    const DormitoryRoom& dormitoryRoom() const { return m_dormitoryRoom; }
    void setDormitoryRoom(const DormitoryRoom& room) { m_dormitoryRoom = room; }

    const BerthChoiceModel& model() const { return m_model; }
    UILabel* choosePromptLabel() const { return planView() ? planView()->promptLabel() : nullptr; }

    void viewDidLoad() override;

private:
    void loadRoom(std::function<void()> done, std::function<void(const QString&)> failed);
    void initView();
    void render();
    void selectBed(int number);
    void confirmBed();

    std::optional<qint64> m_stdId;
    DormitoryRoom m_dormitoryRoom;
    std::optional<qint64> m_curUserId;
    BerthChoiceModel m_model;
    bool m_busy = false;
};
