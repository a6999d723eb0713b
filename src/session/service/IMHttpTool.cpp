/*
 * Turns each chat-server operation into a path and a JSON object and hands both, with the caller's
 * callbacks, to ServiceCall. Three local helpers form the routes: post for calls that only succeed
 * or fail, postMapped for replies read into a model, and upload for an image. The single-property
 * setters go through one generic method for the user and one for a group, which build the nested
 * object. Nothing is remembered between calls, so the caller supplies whatever ids a call needs.
 */
#include "IMHttpTool.h"

#include <QJsonArray>

#include "foundation/net/ServiceCall.h"

namespace {
void post(const QString& path, const QJsonObject& dict, IMHttpTool::Done success, IMHttpTool::Failure failure)
{
    ServiceCall::postDone(path, dict, std::move(success), std::move(failure));
}

// M is named explicitly at each call and fixes how the reply is read; formatMessage is the text
// for a reply that does not fit M.
template <class M>
void postMapped(const QString& path, const QJsonObject& dict, const QString& formatMessage,
                IMHttpTool::Success<M> success, IMHttpTool::Failure failure)
{
    ServiceCall::postMapped<M>(path, dict, formatMessage, std::move(success), std::move(failure));
}

void upload(const QString& path, const QJsonObject& dict, const QByteArray& image, const QString& formatMessage,
            IMHttpTool::Success<UploadPortraitResult> success, IMHttpTool::Failure failure)
{
    // The return below keeps the call from going on to the upload, where a second callback could
    // follow the failure.
    if (image.isEmpty()) {
        ServiceCall::failNow(failure, -1, IMTexts::kNoImage);
        return;
    }
    // failure is needed twice, by the reply mapping and by the transfer itself, so it is copied
    // and not moved as success is; a moved-from callback could not be relied on in the other
    // place.
    ServiceCall::upload(path, dict, QList<QByteArray>{image},
                        ServiceCall::mapped<UploadPortraitResult>(formatMessage, std::move(success), failure), failure);
}

// The keys passed in are plain ASCII, for which Latin-1 gives the same characters.
QString S(const char* text) { return QString::fromLatin1(text); }
} // namespace

// Order and duplicates are kept: tags 3, 5, 3 become [3,5,3]. An empty list becomes [], so the
// callers still send the key.
QJsonArray IMHttpTool::tagArray(const QList<qint64>& tags)
{
    QJsonArray array;
    for (qint64 tag : tags) {
        array.append(tag);
    }
    return array;
}

// ---- lookups and searches ----

void IMHttpTool::getNewRCTokenWithUserId(qint64 userId, Success<GetNewRyTokenResult> success, Failure failure)
{
    // Shares its format text with the user lookup below, so the message alone does not tell which
    // of the two calls failed.
    postMapped<GetNewRyTokenResult>(IMPaths::kGetRyToken, {{S("userId"), userId}}, IMTexts::kUserInfoFormat,
                                    std::move(success), std::move(failure));
}

void IMHttpTool::getUserInfoById(qint64 userId, Success<BaseUserInfoBO> success, Failure failure)
{
    postMapped<BaseUserInfoBO>(IMPaths::kGetUserInfo, {{S("userId"), userId}}, IMTexts::kUserInfoFormat,
                               std::move(success), std::move(failure));
}

void IMHttpTool::getGroupInfoById(qint64 groupId, Success<BaseGroupInfo> success, Failure failure)
{
    postMapped<BaseGroupInfo>(IMPaths::kGetGroupInfo, {{S("groupId"), groupId}}, IMTexts::kGroupInfoFormat,
                              std::move(success), std::move(failure));
}

void IMHttpTool::searchPersonWithPara(const PersonQueryParam& para, qint64 pageNo, qint64 pageSize,
                                      Success<SearchPersonResult> success, Failure failure)
{
    // The paging values stand beside the criteria, not among them. With only a nickname set, page
    // 1 of 20 rows is asked for as {"pageNo":1,"pageSize":20,"queryPara":{"userNickName":"moon"}}.
    postMapped<SearchPersonResult>(
        IMPaths::kSearchPerson,
        {{S("pageNo"), pageNo}, {S("pageSize"), pageSize}, {S("queryPara"), para.toJsonObject()}},
        IMTexts::kSearchPersonFormat, std::move(success), std::move(failure));
}

void IMHttpTool::searchGroupWithPara(const GroupQueryParam& para, qint64 pageNo, qint64 pageSize,
                                     Success<SearchGroupResult> success, Failure failure)
{
    // The envelope is that of the person search; the path, the criteria type, the reply model and
    // the format text differ.
    postMapped<SearchGroupResult>(
        IMPaths::kSearchGroup,
        {{S("pageNo"), pageNo}, {S("pageSize"), pageSize}, {S("queryPara"), para.toJsonObject()}},
        IMTexts::kSearchGroupFormat, std::move(success), std::move(failure));
}

// ---- own profile ----

void IMHttpTool::modifyUserInfo(qint64 userId, const QString& propertyKey, const QJsonValue& propertyVal,
                                Done success, Failure failure)
{
    // The id says whose profile changes and the second pair is the change. A later pair replaces
    // an earlier one with the same key, so propertyKey must not be "userId". Nickname "moon" for
    // user 7 gives {"userId":7,"userNickName":"moon"}.
    const QJsonObject userInfo{{S("userId"), userId}, {propertyKey, propertyVal}};
    post(IMPaths::kUpdateUserInfo, {{S("userInfo"), userInfo}}, std::move(success), std::move(failure));
}

void IMHttpTool::modifyUserInfoNickname(qint64 userId, const QString& nickname, Done success, Failure failure)
{
    // Only the key and the value differ between these setters, so a further property needs a
    // setter like this one and no new path.
    modifyUserInfo(userId, S("userNickName"), nickname, std::move(success), std::move(failure));
}

void IMHttpTool::modifyUserInfoTel(qint64 userId, const QString& tel, Done success, Failure failure)
{
    modifyUserInfo(userId, S("userTel"), tel, std::move(success), std::move(failure));
}

void IMHttpTool::modifyUserInfoSign(qint64 userId, const QString& sign, Done success, Failure failure)
{
    modifyUserInfo(userId, S("userSign"), sign, std::move(success), std::move(failure));
}

void IMHttpTool::modifyUserInfoCountry(qint64 userId, qint64 country, Done success, Failure failure)
{
    // The country goes out as a JSON number, as does the home district below; the other setters of
    // this section send strings.
    modifyUserInfo(userId, S("userCountry"), country, std::move(success), std::move(failure));
}

void IMHttpTool::modifyUserInfoHome(qint64 userId, qint64 home, Done success, Failure failure)
{
    modifyUserInfo(userId, S("userHome"), home, std::move(success), std::move(failure));
}

void IMHttpTool::modifyUserInfoPortrait(qint64 userId, const QString& portrait, Done success, Failure failure)
{
    modifyUserInfo(userId, S("userPortrait"), portrait, std::move(success), std::move(failure));
}

// ---- friends ----

void IMHttpTool::addFriendRequest(const AddFriendReqParam& request, Done success, Failure failure)
{
    // The request's fields go one level down, under "friendsReq", while the other friend calls put
    // theirs at the top level.
    post(IMPaths::kAddFriendReq, {{S("friendsReq"), request.toJsonObject()}}, std::move(success),
         std::move(failure));
}

void IMHttpTool::dealFriendRequest(qint64 friendsReqId, qint64 dealStatus, Done success, Failure failure)
{
    // friendsReqId names the request and not a person; no user id is sent with it.
    post(IMPaths::kDealFriendReq, {{S("friendsReqId"), friendsReqId}, {S("dealStatus"), dealStatus}},
         std::move(success), std::move(failure));
}

void IMHttpTool::modifyRemarkName(qint64 userId, qint64 friendUserId, const QString& friendsDesc, Done success,
                                  Failure failure)
{
    post(IMPaths::kUpdateFriendsDesc,
         {{S("userId"), userId}, {S("friendsUserId"), friendUserId}, {S("friendsDesc"), friendsDesc}},
         std::move(success), std::move(failure));
}

void IMHttpTool::deleteFriend(qint64 userId, qint64 friendUserId, Done success, Failure failure)
{
    post(IMPaths::kDeleteFriends, {{S("userId"), userId}, {S("friendsUserId"), friendUserId}},
         std::move(success), std::move(failure));
}

// ---- groups ----

void IMHttpTool::createGroup(const BaseGroupInfo& group, const QList<qint64>& tagList,
                             Success<CreateGroupResult> success, Failure failure)
{
    // Unlike the group updates, this sends no operator id beside the group. The tag list goes
    // along even when it is empty.
    postMapped<CreateGroupResult>(IMPaths::kCreateGroup,
                                  {{S("groupInfo"), group.toJsonObject()}, {S("tagList"), tagArray(tagList)}},
                                  IMTexts::kCreateGroupFormat, std::move(success), std::move(failure));
}

void IMHttpTool::modifyGroupInfoById(qint64 groupId, qint64 operateUserId, const QString& propertyKey,
                                     const QJsonValue& propertyVal, Done success, Failure failure)
{
    // The operator stays outside this object, which describes the group alone. As with the user's
    // profile, propertyKey must not repeat the id key, here "groupId". Setting type 2 on group 12
    // as user 7 sends {"userId":7,"groupInfo":{"groupId":12,"groupType":2}}.
    const QJsonObject groupInfo{{S("groupId"), groupId}, {propertyKey, propertyVal}};
    post(IMPaths::kUpdateGroupInfo, {{S("userId"), operateUserId}, {S("groupInfo"), groupInfo}},
         std::move(success), std::move(failure));
}

void IMHttpTool::modifyGroupInfoGroupPortrait(qint64 groupId, const QString& groupPortrait, qint64 operateUserId,
                                              Done success, Failure failure)
{
    // The portrait travels under the key "groupFlag", which the parameter's name does not suggest.
    modifyGroupInfoById(groupId, operateUserId, S("groupFlag"), groupPortrait, std::move(success),
                        std::move(failure));
}

void IMHttpTool::modifyGroupInfoGroupType(qint64 groupId, qint64 groupType, qint64 operateUserId, Done success,
                                          Failure failure)
{
    modifyGroupInfoById(groupId, operateUserId, S("groupType"), groupType, std::move(success), std::move(failure));
}

void IMHttpTool::modifyGroupInfoGroupNotice(qint64 groupId, const QString& groupNotice, qint64 operateUserId,
                                            Done success, Failure failure)
{
    modifyGroupInfoById(groupId, operateUserId, S("groupNotice"), groupNotice, std::move(success),
                        std::move(failure));
}

void IMHttpTool::modifyGroupInfoGroupDesc(qint64 groupId, const QString& groupDesc, qint64 operateUserId,
                                          Done success, Failure failure)
{
    modifyGroupInfoById(groupId, operateUserId, S("groupDesc"), groupDesc, std::move(success), std::move(failure));
}

void IMHttpTool::modifyGroupInfoGroupTag(qint64 groupId, const QList<qint64>& groupTag, qint64 operateUserId,
                                         Done success, Failure failure)
{
    // A QJsonArray converts to a QJsonValue, so a whole list can pass through the generic method
    // as one property. The given list is sent in full, not as a difference from an earlier one.
    modifyGroupInfoById(groupId, operateUserId, S("tagList"), tagArray(groupTag), std::move(success),
                        std::move(failure));
}

void IMHttpTool::modifyWholeGroupInfo(const BaseGroupInfo& group, const QList<qint64>& groupTag,
                                      qint64 operateUserId, Done success, Failure failure)
{
    // Goes to the same path as the single-property changes. No separate group id is sent, so the
    // group object has to carry it.
    post(IMPaths::kUpdateGroupInfo,
         {{S("userId"), operateUserId}, {S("groupInfo"), group.toJsonObject()}, {S("tagList"), tagArray(groupTag)}},
         std::move(success), std::move(failure));
}

void IMHttpTool::dismissGroup(qint64 groupId, qint64 operateUserId, Done success, Failure failure)
{
    // "userId" is the operator here, whereas quitGroup uses the same key for the member who
    // leaves.
    post(IMPaths::kDeleteGroup, {{S("userId"), operateUserId}, {S("groupId"), groupId}}, std::move(success),
         std::move(failure));
}

// ---- members ----

void IMHttpTool::modifyGroupUserDesc(const QString& groupUserDesc, qint64 memberId, qint64 groupId,
                                     qint64 operateUserId, Done success, Failure failure)
{
    // Three ids meet here: "userId" is who makes the change, "groupUserId" whose entry changes,
    // and "groupId" in which group.
    post(IMPaths::kUpdateGroupUserDesc,
         {{S("userId"), operateUserId}, {S("groupId"), groupId}, {S("groupUserId"), memberId},
          {S("groupUserDesc"), groupUserDesc}},
         std::move(success), std::move(failure));
}

void IMHttpTool::modifyGroupUserRole(qint64 groupUserRole, qint64 memberId, qint64 groupId, qint64 operateUserId,
                                     Done success, Failure failure)
{
    post(IMPaths::kUpdateGroupUserRole,
         {{S("userId"), operateUserId}, {S("groupId"), groupId}, {S("groupUserId"), memberId},
          {S("groupUserRole"), groupUserRole}},
         std::move(success), std::move(failure));
}

void IMHttpTool::kickMemberFromGroup(qint64 groupId, qint64 operateUserId, const QString& operateUserNickname,
                                     qint64 memberKicked, Done success, Failure failure)
{
    // The operator is sent as "dealUserId" with a nickname, not as "userId" as in the two calls
    // above.
    post(IMPaths::kDeleteGroupUser,
         {{S("dealUserId"), operateUserId}, {S("dealUserNickName"), operateUserNickname}, {S("groupId"), groupId},
          {S("groupUserId"), memberKicked}},
         std::move(success), std::move(failure));
}

void IMHttpTool::quitGroup(qint64 groupId, qint64 memberId, Done success, Failure failure)
{
    // Only the group and the leaving member are sent, with no operator.
    post(IMPaths::kQuitGroup, {{S("groupId"), groupId}, {S("userId"), memberId}}, std::move(success),
         std::move(failure));
}

void IMHttpTool::joinGroup(qint64 groupId, qint64 userId, const QString& reqInfo, Done success, Failure failure)
{
    // The applicant's text goes out as "groupReqInfo", and all three values are nested under
    // "groupReq", much as a friend request is under "friendsReq".
    const QJsonObject groupReq{{S("groupId"), groupId}, {S("userId"), userId}, {S("groupReqInfo"), reqInfo}};
    post(IMPaths::kAddGroupReq, {{S("groupReq"), groupReq}}, std::move(success), std::move(failure));
}

void IMHttpTool::dealJoinGroupReq(qint64 groupReqId, qint64 operateUserId, const QString& operateUserNickName,
                                  qint64 dealStatus, Done success, Failure failure)
{
    // groupReqId alone identifies the request; neither the group nor the applicant is sent.
    post(IMPaths::kDealGroupReq,
         {{S("groupReqId"), groupReqId}, {S("dealUserId"), operateUserId},
          {S("dealUserNickName"), operateUserNickName}, {S("dealStatus"), dealStatus}},
         std::move(success), std::move(failure));
}

// ---- portraits ----

void IMHttpTool::uploadUserPotrait(qint64 userId, const QByteArray& portrait, Success<UploadPortraitResult> success,
                                   Failure failure)
{
    // Only the path, the id and the format text are chosen here; the empty-image check and the
    // reply mapping are shared with the group variant in upload().
    upload(IMPaths::kUploadUserPortrait, {{S("userId"), userId}}, portrait, IMTexts::kUploadUserFormat,
           std::move(success), std::move(failure));
}

void IMHttpTool::uploadGroupPotrait(qint64 groupId, const QByteArray& portrait,
                                    Success<UploadPortraitResult> success, Failure failure)
{
    upload(IMPaths::kUploadGroupPortrait, {{S("groupId"), groupId}}, portrait, IMTexts::kUploadGroupFormat,
           std::move(success), std::move(failure));
}
