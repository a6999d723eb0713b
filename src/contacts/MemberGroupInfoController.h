#pragma once
// The information screen of a group in which the user is a plain member: it may leave the group.
#include "contacts/JoinedGroupInfoController.h"

class MemberGroupInfoController : public JoinedGroupInfoController {
    Q_OBJECT
public:
    explicit MemberGroupInfoController(QObject* parent = nullptr);
};
