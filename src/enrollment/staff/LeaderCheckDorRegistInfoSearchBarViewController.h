#pragma once
// "搜索结果": one new student by student number or ID-card number, with the bed choice state.
#include "enrollment/staff/NewStudentSearchController.h"

class LeaderCheckDorRegistInfoSearchBarViewController : public NewStudentSearchController {
    Q_OBJECT
public:
    explicit LeaderCheckDorRegistInfoSearchBarViewController(QObject* parent = nullptr);
};
