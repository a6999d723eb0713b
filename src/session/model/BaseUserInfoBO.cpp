/*
 * Fills and names user records, including the friend and group member variants. The three methods
 * that build a RongUserInfo share one helper and differ only in the preferred name they pass to
 * it.
 */
#include "session/model/BaseUserInfoBO.h"

#include "session/model/FriendUserInfoBO.h"
#include "session/model/GroupUserInfoBO.h"
#include "session/model/PinyinUtil.h"

namespace {
// An absent or empty preferred name falls back to the nick name: remark "" with nick name "Li"
// shows "Li". A user without an id gets a null id text, not "0".
RongUserInfo rongUser(const BaseUserInfoBO& u, const std::optional<QString>& preferredName)
{
    RongUserInfo info;
    info.userId = u.userId ? QString::number(*u.userId) : QString();
    info.name = preferredName && !preferredName->isEmpty() ? *preferredName : u.userNickName.value_or(QString());
    info.portraitUri = u.userPortrait.value_or(QString());
    return info;
}
} // namespace

void BaseUserInfoBO::initWithBaseUserInfo(const BaseUserInfoBO* user)
{
    // Plain assignment of the base part copies exactly the user fields.
    static_cast<BaseUserInfoBO&>(*this) = user ? *user : BaseUserInfoBO();
}

QString BaseUserInfoBO::getNicknamePinyin() const
{
    return PinyinUtil::toLatin(userNickName.value_or(QString()));
}

RongUserInfo BaseUserInfoBO::getRongUserInfo() const
{
    return rongUser(*this, std::nullopt);
}

RongUserInfo FriendUserInfoBO::getRongUserInfo() const
{
    return rongUser(*this, friendsDesc);
}

RongUserInfo GroupUserInfoBO::getRongGroupUserInfo() const
{
    return rongUser(*this, groupUserDesc);
}

SA_MODEL_DEFINE_LIST(BaseUserInfoBO, SA_BASE_USER_INFO_FIELDS)
