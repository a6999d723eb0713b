#pragma once
// A friend of the logged-in user, with the remark the user gave it.
#include "session/model/BaseUserInfoBO.h"

struct FriendUserInfoBO : JsonModelDerived<FriendUserInfoBO, BaseUserInfoBO> {
    std::optional<qint64> friendsType;   // 1 friend, 2 deleted friend, 3 the user's own row
    std::optional<QString> friendsDesc;  // the remark; may be empty

    SA_DERIVED_MODEL(FriendUserInfoBO, BaseUserInfoBO)

    // Named by the remark when there is a non-empty one, else by the nick name.
    RongUserInfo getRongUserInfo() const override;
};

// Moved as bytes in lists, as its base is.
Q_DECLARE_TYPEINFO(FriendUserInfoBO, Q_RELOCATABLE_TYPE);
