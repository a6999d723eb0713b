#include "session/model/BaseUserInfoBO.h"

#include "session/model/FriendUserInfoBO.h"
#include "session/model/GroupUserInfoBO.h"
#include "session/model/PinyinUtil.h"

namespace {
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

void BaseUserInfoBO::takeFieldsOf(const BaseUserInfoBO& received)
{
    const auto take = [](auto& mine, const auto& theirs) {
        if (theirs) mine = theirs;
    };
    take(userBirthday, received.userBirthday);
    take(distCityCd, received.distCityCd);
    take(distCityName, received.distCityName);
    take(distCountryCd, received.distCountryCd);
    take(distCountryName, received.distCountryName);
    take(distProvCd, received.distProvCd);
    take(distProvName, received.distProvName);
    take(status, received.status);
    take(userCountry, received.userCountry);
    take(userCountryName, received.userCountryName);
    take(userHome, received.userHome);
    take(userHomeName, received.userHomeName);
    take(userId, received.userId);
    take(userNickName, received.userNickName);
    take(userName, received.userName);
    take(ryToken, received.ryToken);
    take(userSchoolId, received.userSchoolId);
    take(userSchoolName, received.userSchoolName);
    take(userSex, received.userSex);
    take(userSexName, received.userSexName);
    take(userSign, received.userSign);
    take(userTel, received.userTel);
    take(userServiceId, received.userServiceId);
    take(userServiceName, received.userServiceName);
    take(friendsNum, received.friendsNum);
    take(maxFriendsNum, received.maxFriendsNum);
    take(groupNum, received.groupNum);
    take(maxGroupNum, received.maxGroupNum);
    take(groupCrtNum, received.groupCrtNum);
    take(maxGroupCrtNum, received.maxGroupCrtNum);
    take(userPortrait, received.userPortrait);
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

SA_MODEL_DEFINE(BaseUserInfoBO,
    SA_FIELD(userBirthday),
    SA_FIELD(distCityCd),
    SA_FIELD(distCityName),
    SA_FIELD(distCountryCd),
    SA_FIELD(distCountryName),
    SA_FIELD(distProvCd),
    SA_FIELD(distProvName),
    SA_FIELD(status),
    SA_FIELD(userCountry),
    SA_FIELD(userCountryName),
    SA_FIELD(userHome),
    SA_FIELD(userHomeName),
    SA_FIELD(userId),
    SA_FIELD(userNickName),
    SA_FIELD(userName),
    SA_FIELD(ryToken),
    SA_FIELD(userSchoolId),
    SA_FIELD(userSchoolName),
    SA_FIELD(userSex),
    SA_FIELD(userSexName),
    SA_FIELD(userSign),
    SA_FIELD(userTel),
    SA_FIELD(userServiceId),
    SA_FIELD(userServiceName),
    SA_FIELD(friendsNum),
    SA_FIELD(maxFriendsNum),
    SA_FIELD(groupNum),
    SA_FIELD(maxGroupNum),
    SA_FIELD(groupCrtNum),
    SA_FIELD(maxGroupCrtNum),
    SA_FIELD(userPortrait))
