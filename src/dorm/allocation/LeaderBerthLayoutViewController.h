#pragma once
// A leader's read-only view of one room, opened from the leaders' room list with the room's
// values: the room's taken berths are asked once ("getDormitoryRoomInfo" with the leader's user
// id and the room's assignId, no overlay), then the plan shows "%@寝室", "总共:%@个床位" and
// "剩余:%@个床位" with the counts the list handed over, the legend "可选" and "已选择", and every
// holder in red with the name. A tap on a holder's berth opens the holder's record titled with
// the name; a free berth opens nothing. A failed load alerts and goes back; coming back from a
// record reloads nothing.
#include "dorm/allocation/BerthLayoutBaseController.h"

class LeaderBerthLayoutViewController : public BerthLayoutBaseController {
    Q_OBJECT
public:
    explicit LeaderBerthLayoutViewController(QObject* parent = nullptr);

    qint64 assignId() const { return m_assignId; }
    void setAssignId(qint64 v) { m_assignId = v; }
    qint64 room() const { return m_room; }
    void setRoom(qint64 v) { m_room = v; }
    qint64 type() const { return m_type; }
    void setType(qint64 v) { m_type = v; }
    qint64 assignNum() const { return m_assignNum; }
    void setAssignNum(qint64 v) { m_assignNum = v; }
    qint64 grabNum() const { return m_grabNum; }
    void setGrabNum(qint64 v) { m_grabNum = v; }
    qint64 dormitoryNum() const { return m_dormitoryNum; }
    void setDormitoryNum(qint64 v) { m_dormitoryNum = v; }
    qint64 userId() const { return m_userId; }
    void setUserId(qint64 v) { m_userId = v; }

    void viewDidLoad() override;

private:
    void initView();
    qint64 m_assignId = 0;
    qint64 m_room = 0;
    qint64 m_type = 0;
    qint64 m_assignNum = 0;
    qint64 m_grabNum = 0;
    qint64 m_dormitoryNum = 0;
    qint64 m_userId = 0;
};
