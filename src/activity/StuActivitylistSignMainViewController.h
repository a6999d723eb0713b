#pragma once
// The student's activity list (menu code 32): all activities of the term and the student's own,
// with "历史". See ActivityListViewController.
#include "activity/ActivityListViewController.h"

class StuActivitylistSignMainViewController : public ActivityListViewController {
    Q_OBJECT
public:
    explicit StuActivitylistSignMainViewController(QObject* parent = nullptr)
        : ActivityListViewController(Side::Student, parent)
    {
    }
};
