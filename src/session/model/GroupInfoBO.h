#pragma once
// The in-memory form of one of the user's groups, with its members by user id.
#include "session/model/BaseGroupInfo.h"
#include "session/model/GroupUserInfoBO.h"
#include <QMap>
#include <memory>

struct GroupInfoDTO;

struct GroupInfoBO : JsonModelDerived<GroupInfoBO, BaseGroupInfo> {
    using MemberDict = QMap<qint64, std::shared_ptr<GroupUserInfoBO>>;
    // Absent until members are attached. Members are shared, so that the same member object
    // can be held by other maps of the session.
    std::optional<MemberDict> groupMemberDict;

    SA_DERIVED_MODEL(GroupInfoBO, BaseGroupInfo)

    // A new wire form: the group fields, and a member list (in member id order) when the
    // member map is present.
    GroupInfoDTO toGroupInfoDTO() const;
};
