/*
 * Reads the session afresh on every call and hands the answers out by value, so a caller gets no
 * pointer into the session's own objects. Apart from the school id and the staff check, the
 * functions return an optional that is empty when the record behind it is missing. The three
 * lookups by id follow one pattern: check the map, check the entry, copy the entry.
 */
#include "RouterSession.h"

#include "foundation/store/AppSessionValues.h"
#include "session/service/WholeUserInfoService.h"

namespace RouterSession {
namespace {
WholeUserInfoService& session() { return WholeUserInfoService::getInstance(); }
} // namespace

qint64 schoolId() { return AppSessionValues::getInstance().schoolId(); }

std::optional<qint64> curUserId()
{
    const UserInfoPtr user = session().curUserInfo();
    // Empty in two cases: there is no current user, or the user's record has no id.
    return user ? user->userId : std::nullopt;
}

std::optional<qint64> sessionUserId()
{
    // Here 0 stands for "no id" and becomes an empty optional, so a caller never receives 0 as an
    // id.
    const qint64 id = session().curUserId();
    return id ? std::optional<qint64>(id) : std::nullopt;
}

std::optional<qint64> curTermId()
{
    const auto& term = session().curTerm();
    return term ? std::optional<qint64>(term->termId) : std::nullopt;
}

std::optional<qint64> userType()
{
    const auto& sys = session().sysUserInfo();
    return sys ? sys->userType : std::nullopt;
}

std::optional<QString> userSchoolName()
{
    const UserInfoPtr user = session().curUserInfo();
    return user ? user->userSchoolName : std::nullopt;
}

bool hasStaffInfo() { return session().staffInfo().has_value(); }

std::optional<FriendUserInfoBO> friendById(qint64 userId)
{
    const auto& friends = session().curUserFriendDict();
    if (!friends) return std::nullopt;
    // An id that is not in the map yields a null entry, which the next line must test before
    // dereferencing it for the copy.
    const FriendInfoPtr entry = friends->value(userId);
    return entry ? std::optional<FriendUserInfoBO>(*entry) : std::nullopt;
}

std::optional<GroupInfoBO> groupById(qint64 groupId)
{
    const auto& groups = session().curUserGroupDict();
    if (!groups) return std::nullopt;
    const GroupInfoPtr entry = groups->value(groupId);
    return entry ? std::optional<GroupInfoBO>(*entry) : std::nullopt;
}

std::optional<BaseUserInfoBO> userById(qint64 userId)
{
    const auto& users = session().curAllUserDict();
    if (!users) return std::nullopt;
    const UserInfoPtr entry = users->value(userId);
    return entry ? std::optional<BaseUserInfoBO>(*entry) : std::nullopt;
}

} // namespace RouterSession
