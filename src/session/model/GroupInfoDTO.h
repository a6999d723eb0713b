#pragma once
// The wire form of a group with its member list, in server order.
#include "session/model/BaseGroupInfo.h"
#include "session/model/GroupUserInfoBO.h"

struct GroupInfoBO;

struct GroupInfoDTO : JsonModelDerived<GroupInfoDTO, BaseGroupInfo> {
    std::optional<QList<GroupUserInfoBO>> groupUserList;

    SA_DERIVED_MODEL(GroupInfoDTO, BaseGroupInfo)

    // A new in-memory form: the group fields, and a member map keyed by user id when the list
    // is present (a later member with the same id replaces an earlier one).
    GroupInfoBO toGroupInfoBO() const;
};
