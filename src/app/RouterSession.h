#pragma once
// The session values the app's routing reads (AppRouter's makers and ControllerJumpService's
// jumps), and only reads: the current user, term, user type and staff record, and the user,
// friend and group maps of the whole user information. It owns no screen and opens nothing;
// it keeps the routing code off WholeUserInfoService's many members.
#include "session/model/BaseUserInfoBO.h"
#include "session/model/FriendUserInfoBO.h"
#include "session/model/GroupInfoBO.h"

#include <optional>

namespace RouterSession {
qint64 schoolId();                         // the application's school id
std::optional<qint64> curUserId();         // the current user's own `userId`
std::optional<qint64> sessionUserId();     // the whole user information's `curUserId`
std::optional<qint64> curTermId();
std::optional<qint64> userType();          // of the system account
std::optional<QString> userSchoolName();
bool hasStaffInfo();
std::optional<FriendUserInfoBO> friendById(qint64 userId);
std::optional<GroupInfoBO> groupById(qint64 groupId);
std::optional<BaseUserInfoBO> userById(qint64 userId);
} // namespace RouterSession
