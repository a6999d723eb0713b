#pragma once
// The staff's record of a new student opened from a room's berth layout: "报到信息" as the
// fourth card's header.
#include "enrollment/staff/StaffRegRecordController.h"

class LeaderCheckDormitoryRegistStuDetailInfoViewController : public StaffRegRecordController {
    Q_OBJECT
public:
    explicit LeaderCheckDormitoryRegistStuDetailInfoViewController(QObject* parent = nullptr);
};
