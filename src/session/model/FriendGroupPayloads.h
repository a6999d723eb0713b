#pragma once
// Bodies of the friend, group, profile and e-mail notices. Plain members are required keys: a
// body that lacks one, or holds null for it, gives no payload at all. Request handling codes:
// 1 pending, 2 agreed, 3 refused. Group roles: 1 owner, 2 manager, 3 member.
#include "foundation/model/JsonModel.h"
#include "session/model/BaseUserInfoBO.h"
#include "session/model/GroupInfoDTO.h"
#include "session/model/GroupUserInfoBO.h"

// Someone asks the user to be friends.
struct AddFriendReq : JsonModel<AddFriendReq> {
    qint64 reqId = 0;
    QString reqInfo;                         // the greeting
    BaseUserInfoBO userInfo;                 // the requester
    SA_MODEL(AddFriendReq)
};

// The answer to the user's own friend request.
struct AddFriendReqResult : JsonModel<AddFriendReqResult> {
    qint64 reqId = 0;
    qint64 dealStatus = 0;
    std::optional<BaseUserInfoBO> userInfo;  // who answered: the new friend on agreement
    SA_MODEL(AddFriendReqResult)
};

// Someone asks to join a group that the user owns or manages.
struct JoinGroupReq : JsonModel<JoinGroupReq> {
    qint64 groupId = 0;
    qint64 reqId = 0;
    std::optional<QString> reqInfo;
    BaseUserInfoBO userInfo;                 // the applicant
    qint64 status = 0;                       // the server's state; stored requests start pending
    SA_MODEL(JoinGroupReq)
};

// The answer to the user's own join request; the group with its members when agreed.
struct JoinGroupReqResult : JsonModel<JoinGroupReqResult> {
    qint64 reqId = 0;
    qint64 dealStatus = 0;
    qint64 dealUserId = 0;
    QString dealUserNickName;
    std::optional<GroupInfoDTO> groupInfo;
    SA_MODEL(JoinGroupReqResult)
};

// Another owner or manager answered a join request the user also received.
struct JoinGroupReqHandled : JsonModel<JoinGroupReqHandled> {
    std::optional<qint64> reqId;
    std::optional<qint64> dealStatus;
    std::optional<qint64> dealUserId;
    std::optional<QString> dealUserNickName;
    std::optional<qint64> groupId;
    std::optional<BaseUserInfoBO> userInfo;  // the applicant
    SA_MODEL(JoinGroupReqHandled)
};

// A member became a manager (role 2) or stopped being one (any other role).
struct GroupSetManager : JsonModel<GroupSetManager> {
    qint64 groupId = 0;
    GroupUserInfoBO groupUserInfo;
    SA_MODEL(GroupSetManager)
};

// A member left a group of the user.
struct QuitGroup : JsonModel<QuitGroup> {
    qint64 groupId = 0;
    BaseUserInfoBO userInfo;
    SA_MODEL(QuitGroup)
};

// The user was removed from a group. The remover's id travels as text here.
struct GroupKick : JsonModel<GroupKick> {
    QString dealUserId;
    QString dealUserNickName;
    BaseGroupInfo groupInfo;
    SA_MODEL(GroupKick)
};

// Another member was removed from a group of the user.
struct GroupKickMember : JsonModel<GroupKickMember> {
    qint64 groupId = 0;
    qint64 dealUserId = 0;
    QString dealUserNickName;
    BaseUserInfoBO userInfo;                 // the member removed
    SA_MODEL(GroupKickMember)
};

// A member is to be taken out of a group's member list.
struct GroupMemberReduced : JsonModel<GroupMemberReduced> {
    qint64 groupId = 0;
    qint64 userId = 0;
    SA_MODEL(GroupMemberReduced)
};

// The user's account was bound to a new e-mail address.
struct BindEmail : JsonModel<BindEmail> {
    QString email;
    SA_MODEL(BindEmail)
};
