#pragma once
// The new students of one class with their information form state.
#include "enrollment/staff/NewStudentListController.h"

class LeaderNewsStuInfoStuListViewController : public NewStudentListController {
    Q_OBJECT
public:
    explicit LeaderNewsStuInfoStuListViewController(QObject* parent = nullptr);
};
