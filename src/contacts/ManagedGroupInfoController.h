#pragma once
// The information screen of a group the user manages: it may edit the group's profile and leave the group.
#include "contacts/JoinedGroupInfoController.h"

class ManagedGroupInfoController : public JoinedGroupInfoController {
    Q_OBJECT
public:
    explicit ManagedGroupInfoController(QObject* parent = nullptr);
};
