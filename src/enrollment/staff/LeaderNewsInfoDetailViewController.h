#pragma once
// The staff's record of a new student on the information-form road ("新生档案"): "报到信息" as
// the fourth card's header.
#include "enrollment/staff/StaffRegRecordController.h"

class LeaderNewsInfoDetailViewController : public StaffRegRecordController {
    Q_OBJECT
public:
    explicit LeaderNewsInfoDetailViewController(QObject* parent = nullptr);
};
