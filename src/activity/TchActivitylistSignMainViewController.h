#pragma once
// The staff's activity list (menu code 31): the school's activities of the term and the user's
// own. See ActivityListViewController.
#include "activity/ActivityListViewController.h"

class TchActivitylistSignMainViewController : public ActivityListViewController {
    Q_OBJECT
public:
    explicit TchActivitylistSignMainViewController(QObject* parent = nullptr)
        : ActivityListViewController(Side::Staff, parent)
    {
    }
};
