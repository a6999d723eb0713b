#pragma once
// The new students of one class with their registration state.
#include "enrollment/staff/NewStudentListController.h"

class LeaderCheckStuRegistStuListViewController : public NewStudentListController {
    Q_OBJECT
public:
    explicit LeaderCheckStuRegistStuListViewController(QObject* parent = nullptr);
};
