#pragma once
// Everything the client learns about the logged-in user in one reply.
#include "session/model/BaseUserInfoBO.h"
#include "session/model/FriendUserInfoBO.h"
#include "session/model/GroupInfoDTO.h"
#include "session/model/StaffInfoBO.h"
#include "session/model/StudentInfoBO.h"
#include "session/model/SysRoleBO.h"
#include "session/model/SysUserInfoBO.h"
#include "session/model/TermInfoBO.h"

// A single nested object that cannot be read is dropped (a term lacking a field means "no
// current term"); a list with an unreadable element fails the whole reply.
struct UserWholeInfo : JsonModel<UserWholeInfo> {
    std::optional<BaseUserInfoBO> userInfo;
    std::optional<QList<FriendUserInfoBO>> userFriendsList;
    std::optional<QList<GroupInfoDTO>> userGroupList;
    std::optional<QList<BaseUserInfoBO>> userHideList;  // system users
    std::optional<QList<SysRoleBO>> sysRoleList;
    std::optional<SysUserInfoBO> sysUserInfo;
    std::optional<TermInfoBO> curTerm;
    std::optional<StaffInfoBO> staffInfo;      // staff users only
    std::optional<StudentInfoBO> studentInfo;  // student users only

    SA_MODEL(UserWholeInfo)
};
