#pragma once
// Stands in for the leader's view of a room's berths until it is built: its name, the values
// of the room that the leaders' room list sets, and its title.
#include "foundation/ui/FeaturePendingViewController.h"

class LeaderBerthLayoutViewController : public FeaturePendingViewController {
    Q_OBJECT
public:
    explicit LeaderBerthLayoutViewController(QObject* parent = nullptr)
        : FeaturePendingViewController(QStringLiteral("宿舍详情"), parent)
    {
    }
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

private:
    qint64 m_assignId = 0;
    qint64 m_room = 0;
    qint64 m_type = 0;
    qint64 m_assignNum = 0;
    qint64 m_grabNum = 0;
    qint64 m_dormitoryNum = 0;
    qint64 m_userId = 0;
};
