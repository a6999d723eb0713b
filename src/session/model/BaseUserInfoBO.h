#pragma once
// A chat user as the server and the local database hold it.
#include "foundation/model/JsonModel.h"
#include "session/model/RongInfo.h"

struct BaseUserInfoBO : JsonModel<BaseUserInfoBO> {
    std::optional<QString> userBirthday;
    std::optional<QString> distCityCd;
    std::optional<QString> distCityName;
    std::optional<QString> distCountryCd;
    std::optional<QString> distCountryName;
    std::optional<QString> distProvCd;
    std::optional<QString> distProvName;
    std::optional<qint64> status;
    std::optional<qint64> userCountry;
    std::optional<QString> userCountryName;
    std::optional<qint64> userHome;
    std::optional<QString> userHomeName;
    std::optional<qint64> userId;
    std::optional<QString> userNickName;
    std::optional<QString> userName;
    std::optional<QString> ryToken;
    std::optional<qint64> userSchoolId;
    std::optional<QString> userSchoolName;
    std::optional<qint64> userSex;
    std::optional<QString> userSexName;
    std::optional<QString> userSign;
    std::optional<QString> userTel;
    std::optional<qint64> userServiceId;
    std::optional<QString> userServiceName;
    std::optional<qint64> friendsNum;
    std::optional<qint64> maxFriendsNum;
    std::optional<qint64> groupNum;
    std::optional<qint64> maxGroupNum;
    std::optional<qint64> groupCrtNum;
    std::optional<qint64> maxGroupCrtNum;
    std::optional<QString> userPortrait;

    SA_MODEL_FIELDS(BaseUserInfoBO,
        SA_FIELD(userBirthday), SA_FIELD(distCityCd), SA_FIELD(distCityName), SA_FIELD(distCountryCd),
        SA_FIELD(distCountryName), SA_FIELD(distProvCd), SA_FIELD(distProvName), SA_FIELD(status),
        SA_FIELD(userCountry), SA_FIELD(userCountryName), SA_FIELD(userHome), SA_FIELD(userHomeName),
        SA_FIELD(userId), SA_FIELD(userNickName), SA_FIELD(userName), SA_FIELD(ryToken),
        SA_FIELD(userSchoolId), SA_FIELD(userSchoolName), SA_FIELD(userSex), SA_FIELD(userSexName),
        SA_FIELD(userSign), SA_FIELD(userTel), SA_FIELD(userServiceId), SA_FIELD(userServiceName),
        SA_FIELD(friendsNum), SA_FIELD(maxFriendsNum), SA_FIELD(groupNum), SA_FIELD(maxGroupNum),
        SA_FIELD(groupCrtNum), SA_FIELD(maxGroupCrtNum), SA_FIELD(userPortrait))

    BaseUserInfoBO() = default;
    BaseUserInfoBO(const BaseUserInfoBO&) = default;
    BaseUserInfoBO& operator=(const BaseUserInfoBO&) = default;
    BaseUserInfoBO(BaseUserInfoBO&&) noexcept = default;
    BaseUserInfoBO& operator=(BaseUserInfoBO&&) noexcept = default;
    virtual ~BaseUserInfoBO() = default;

    // Replaces the 31 user fields with those of `user` (all absent when there is none);
    // the fields a subclass adds are left as they are.
    void initWithBaseUserInfo(const BaseUserInfoBO* user);

    // The nick name in Latin letters without tone marks; empty when there is no nick name.
    QString getNicknamePinyin() const;

    // How the messaging kit shows this user; a friend is shown under its remark.
    virtual RongUserInfo getRongUserInfo() const;
};
