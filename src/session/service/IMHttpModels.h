#pragma once
// Queries sent to and replies read from the chat server (users, friends and groups).
#include "foundation/model/JsonModel.h"
#include "session/model/BaseGroupInfo.h"
#include "session/model/BaseUserInfoBO.h"
#include "session/model/GroupInfoDTO.h"

// The reply of the token call; a reply without the token is a format error.
struct GetNewRyTokenResult : JsonModel<GetNewRyTokenResult> {
    QString ryToken;
    SA_MODEL(GetNewRyTokenResult)
};

// A friend request the user sends; every field is required.
struct AddFriendReqParam : JsonModel<AddFriendReqParam> {
    qint64 reqUserId = 0;   // the sender
    qint64 recvUserId = 0;  // the person asked
    QString reqInfo;        // the greeting
    SA_MODEL(AddFriendReqParam)
};

// A person search; fields not set are left out of the request.
struct PersonQueryParam : JsonModel<PersonQueryParam> {
    std::optional<qint64> userId;
    std::optional<QString> userNickName;
    std::optional<qint64> userSchoolId;
    std::optional<qint64> userSex;
    std::optional<QString> distPrvoCd;  // the server spells the key so
    std::optional<QString> distCityCd;
    std::optional<QString> distCountryCd;
    std::optional<qint64> ageFrom;
    std::optional<qint64> ageTo;
    SA_MODEL(PersonQueryParam)
};

// A group search; fields not set are left out of the request.
struct GroupQueryParam : JsonModel<GroupQueryParam> {
    std::optional<qint64> groupId;
    std::optional<QString> groupName;
    std::optional<qint64> groupType;
    std::optional<QString> groupTags;
    SA_MODEL(GroupQueryParam)
};

struct UserPage : JsonModel<UserPage> {
    qint64 pageNo = 0;
    qint64 pageSize = 0;
    qint64 total = 0;
    std::optional<QList<BaseUserInfoBO>> rows;
    SA_MODEL(UserPage)
};

struct SearchPersonResult : JsonModel<SearchPersonResult> {
    UserPage userPage;
    SA_MODEL(SearchPersonResult)
};

struct GroupPage : JsonModel<GroupPage> {
    qint64 pageNo = 0;
    qint64 pageSize = 0;
    qint64 total = 0;
    std::optional<QList<BaseGroupInfo>> rows;
    SA_MODEL(GroupPage)
};

struct SearchGroupResult : JsonModel<SearchGroupResult> {
    GroupPage groupPage;
    SA_MODEL(SearchGroupResult)
};

// The reply of a group creation: the new group with its members.
struct CreateGroupResult : JsonModel<CreateGroupResult> {
    GroupInfoDTO groupWholeInfo;
    SA_MODEL(CreateGroupResult)
};
