#pragma once
// "搜索结果": one new student by student number or ID-card number, with the registration state.
#include "enrollment/staff/NewStudentSearchController.h"

class LeaderCheckStuRegistInfoSearchBarViewController : public NewStudentSearchController {
    Q_OBJECT
public:
    explicit LeaderCheckStuRegistInfoSearchBarViewController(QObject* parent = nullptr);
};
