#pragma once
// The information screen of a group the user created (its owner): it may edit the group's
// profile and dismiss the group.
#include "contacts/JoinedGroupInfoController.h"

class MyGroupInfoViewController : public JoinedGroupInfoController {
    Q_OBJECT
public:
    explicit MyGroupInfoViewController(QObject* parent = nullptr);
};
