#pragma once
// A member of a group, with its card name, role and status in that group.
#include "session/model/BaseUserInfoBO.h"

struct GroupUserInfoBO : JsonModelDerived<GroupUserInfoBO, BaseUserInfoBO> {
    std::optional<QString> groupUserDesc;   // card name in the group; may be empty
    std::optional<qint64> groupUserRole;    // 1 owner, 2 manager, 3 member
    std::optional<qint64> groupUserStatus;  // members the client adds itself carry 2

    SA_DERIVED_MODEL(GroupUserInfoBO, BaseUserInfoBO)

    // Named by the card name when there is a non-empty one, else by the nick name.
    RongUserInfo getRongGroupUserInfo() const;
};

// Moved as bytes in lists, as its base is.
Q_DECLARE_TYPEINFO(GroupUserInfoBO, Q_RELOCATABLE_TYPE);
