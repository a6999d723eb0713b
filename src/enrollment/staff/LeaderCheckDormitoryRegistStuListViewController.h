#pragma once
// The new students of one class with their bed choice state.
#include "enrollment/staff/NewStudentListController.h"

class LeaderCheckDormitoryRegistStuListViewController : public NewStudentListController {
    Q_OBJECT
public:
    explicit LeaderCheckDormitoryRegistStuListViewController(QObject* parent = nullptr);
};
