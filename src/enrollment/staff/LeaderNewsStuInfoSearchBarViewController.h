#pragma once
// "搜索结果": one new student by student number or ID-card number, with the information form state.
#include "enrollment/staff/NewStudentSearchController.h"

class LeaderNewsStuInfoSearchBarViewController : public NewStudentSearchController {
    Q_OBJECT
public:
    explicit LeaderNewsStuInfoSearchBarViewController(QObject* parent = nullptr);
};
