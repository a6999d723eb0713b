#pragma once
// A chat user as the server and the local database hold it.
#include "foundation/model/JsonModel.h"
#include "session/model/RongInfo.h"

// The user record's fields, written once: the members, the field table (JSON), the user table's
// columns, the row reader and writer and the merge are all made from this list. Listed in the
// order of the stored table's columns.
#define SA_BASE_USER_INFO_FIELDS(F)                                                         \
    F(qint64, userId)                                                                       \
    F(QString, userBirthday)                                                                \
    F(QString, distCityCd)                                                                  \
    F(QString, distCityName)                                                                \
    F(QString, distProvCd)                                                                  \
    F(QString, distProvName)                                                                \
    F(QString, distCountryCd)                                                               \
    F(QString, distCountryName)                                                             \
    F(qint64, status)                                                                       \
    F(qint64, userCountry)                                                                  \
    F(QString, userCountryName)                                                             \
    F(qint64, userHome)                                                                     \
    F(QString, userHomeName)                                                                \
    F(QString, userNickName)                                                                \
    F(QString, userName)                                                                    \
    F(QString, ryToken)                                                                     \
    F(qint64, userSchoolId)                                                                 \
    F(QString, userSchoolName)                                                              \
    F(qint64, userSex)                                                                      \
    F(QString, userSexName)                                                                 \
    F(QString, userSign)                                                                    \
    F(QString, userTel)                                                                     \
    F(qint64, userServiceId)                                                                \
    F(QString, userServiceName)                                                             \
    F(qint64, friendsNum)                                                                   \
    F(qint64, maxFriendsNum)                                                                \
    F(qint64, groupNum)                                                                     \
    F(qint64, maxGroupNum)                                                                  \
    F(qint64, groupCrtNum)                                                                  \
    F(qint64, maxGroupCrtNum)                                                               \
    F(QString, userPortrait)

struct BaseUserInfoBO : JsonModel<BaseUserInfoBO> {
    SA_MODEL_MEMBERS(SA_BASE_USER_INFO_FIELDS)

    SA_MODEL(BaseUserInfoBO)

    BaseUserInfoBO() = default;
    BaseUserInfoBO(const BaseUserInfoBO&) = default;
    BaseUserInfoBO& operator=(const BaseUserInfoBO&) = default;
    BaseUserInfoBO(BaseUserInfoBO&&) noexcept = default;
    BaseUserInfoBO& operator=(BaseUserInfoBO&&) noexcept = default;
    virtual ~BaseUserInfoBO() = default;

    // Replaces the user fields with those of `user` (all absent when there is none); the fields
    // a subclass adds are left as they are.
    void initWithBaseUserInfo(const BaseUserInfoBO* user);
    // takeFieldsOf (the model base's merge) takes the user fields a received record carries and
    // keeps the others: the one merge of a received user, in memory and in the store alike.

    // The nick name in Latin letters without tone marks; empty when there is no nick name.
    QString getNicknamePinyin() const;

    // How the messaging kit shows this user; a friend is shown under its remark.
    virtual RongUserInfo getRongUserInfo() const;
};

// A user is some thirty texts and numbers: lists of tens of thousands of them (a large school's
// reply, the contact store) grow by moving their bytes, not by moving each field and
// destroying the old user. Nothing in a user points into the user itself.
Q_DECLARE_TYPEINFO(BaseUserInfoBO, Q_RELOCATABLE_TYPE);
