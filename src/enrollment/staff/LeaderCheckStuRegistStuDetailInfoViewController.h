#pragma once
// The staff's record of a new student on the registration road ("报到统计"): "入学信息" as the
// fourth card's header.
#include "enrollment/staff/StaffRegRecordController.h"

class LeaderCheckStuRegistStuDetailInfoViewController : public StaffRegRecordController {
    Q_OBJECT
public:
    explicit LeaderCheckStuRegistStuDetailInfoViewController(QObject* parent = nullptr);
};
