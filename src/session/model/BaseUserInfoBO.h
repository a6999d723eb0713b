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

    SA_MODEL(BaseUserInfoBO)

    BaseUserInfoBO() = default;
    BaseUserInfoBO(const BaseUserInfoBO&) = default;
    BaseUserInfoBO& operator=(const BaseUserInfoBO&) = default;
    BaseUserInfoBO(BaseUserInfoBO&&) noexcept = default;
    BaseUserInfoBO& operator=(BaseUserInfoBO&&) noexcept = default;
    virtual ~BaseUserInfoBO() = default;

    // Replaces the 31 user fields with those of `user` (all absent when there is none);
    // the fields a subclass adds are left as they are.
    void initWithBaseUserInfo(const BaseUserInfoBO* user);
    // Takes every user field that `received` carries; those it leaves out keep their values.
    // A record from a notice, a group's member list or a search holds only some fields, and
    // says nothing of the others: it must never blank what a fuller record already holds.
    void takeFieldsOf(const BaseUserInfoBO& received);

    // The nick name in Latin letters without tone marks; empty when there is no nick name.
    QString getNicknamePinyin() const;

    // How the messaging kit shows this user; a friend is shown under its remark.
    virtual RongUserInfo getRongUserInfo() const;
};

// A user is some thirty texts and numbers: lists of tens of thousands of them (a large school's
// reply, the contact store) grow by moving their bytes, not by moving each field and
// destroying the old user. Nothing in a user points into the user itself.
Q_DECLARE_TYPEINFO(BaseUserInfoBO, Q_RELOCATABLE_TYPE);
