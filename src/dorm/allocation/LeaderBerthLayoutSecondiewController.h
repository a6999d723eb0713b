#pragma once
// A leader's view of the room where one new student holds a berth, opened from the bed class
// list or the bed search with the student's id: the student's room is asked first
// ("getMyDormitoryRoom" with that student's id as "userId"), then its taken berths (the same
// id and the room's assignId). The plan shows "%@寝室", "总共:%@个床位" and "剩余:%ld个床位"
// (the total less the entries, signed), the legend "可选" and "已选择", and every holder, the
// student too, in red with the name; a tap on a holder opens the holder's record. A reply
// without a room alerts "该学生的寝室信息不全" and the screen stays empty; a failed request
// alerts and goes back.
#include "dorm/allocation/BerthLayoutBaseController.h"

class LeaderBerthLayoutSecondiewController : public BerthLayoutBaseController {
    Q_OBJECT
public:
    static const QString kNoRoom;   // "该学生的寝室信息不全"

    explicit LeaderBerthLayoutSecondiewController(QObject* parent = nullptr);

    qint64 stdId() const { return m_stdId; }
    void setStdId(qint64 v) { m_stdId = v; }
    const std::optional<MyDormitoryRoom>& myRoom() const { return m_myRoom; }

    void viewDidLoad() override;

private:
    void loadBerths();
    void initView();
    qint64 m_stdId = 0;
    std::optional<MyDormitoryRoom> m_myRoom;
};
