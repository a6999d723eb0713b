/*
 * Declares a set of static calls together with the paths and failure texts they use. A caller
 * passes ids and values plus two callbacks: calls typed Success<T> hand over the reply read as T,
 * while those taking Done have no model to deliver. Narrow setters for single properties sit on
 * top of modifyUserInfo and modifyGroupInfoById, which also accept a key given by the caller. None
 * of the methods updates local data itself.
 */
#pragma once
// The chat server client: users' and groups' chat profiles, the messaging token, person and
// group searches, own-profile changes, friend requests and friends, groups and their members,
// join requests and portrait uploads. Stateless; callable from any thread. Every call ends in
// exactly one of its callbacks on the GUI thread (401/403 end the session in the request core
// and call neither).
#include "foundation/net/AFNHttpTool.h"
#include "foundation/net/ServiceCall.h"
#include "foundation/net/BaseResponse.h"
#include "session/service/IMHttpModels.h"

#include <QJsonArray>
#include <QJsonValue>
#include <functional>

namespace IMPaths {
// kServicePathPrefix is declared in one of the headers above, so those includes must stay ahead of
// this block.
inline const QString kGetRyToken = kServicePathPrefix + QStringLiteral("imUserService/getRyTokenByUserId");
inline const QString kGetUserInfo = kServicePathPrefix + QStringLiteral("imUserService/getImUserInfoByUserId");
inline const QString kGetGroupInfo = kServicePathPrefix + QStringLiteral("imGroupService/getGroupInfoByGroupId");
inline const QString kSearchPerson = kServicePathPrefix + QStringLiteral("imUserService/getImUserPage");
inline const QString kSearchGroup = kServicePathPrefix + QStringLiteral("imGroupService/getImGroupPage");
// Serves every single-property change of the profile; the key inside the body tells them apart.
inline const QString kUpdateUserInfo = kServicePathPrefix + QStringLiteral("imUserService/updateUserInfo");
inline const QString kAddFriendReq = kServicePathPrefix + QStringLiteral("imFriendsReqService/addFriendReq");
inline const QString kDealFriendReq = kServicePathPrefix + QStringLiteral("imFriendsReqService/dealFriendReq");
inline const QString kUpdateFriendsDesc = kServicePathPrefix + QStringLiteral("imUserFriendsService/updateFriendsDesc");
inline const QString kDeleteFriends = kServicePathPrefix + QStringLiteral("imUserFriendsService/deleteFriends");
inline const QString kCreateGroup = kServicePathPrefix + QStringLiteral("imGroupService/createGroup");
// Serves both a single changed property and a whole group; the place of the tag list differs
// between the two.
inline const QString kUpdateGroupInfo = kServicePathPrefix + QStringLiteral("imGroupService/updateGroupInfo");
inline const QString kDeleteGroup = kServicePathPrefix + QStringLiteral("imGroupService/deleteGroup");
inline const QString kUpdateGroupUserDesc = kServicePathPrefix + QStringLiteral("imGroupService/updateGroupUserDesc");
inline const QString kUpdateGroupUserRole = kServicePathPrefix + QStringLiteral("imGroupService/updateGroupUserRole");
inline const QString kDeleteGroupUser = kServicePathPrefix + QStringLiteral("imGroupService/deleteGroupUser");
inline const QString kQuitGroup = kServicePathPrefix + QStringLiteral("imGroupService/quitGroup");
inline const QString kAddGroupReq = kServicePathPrefix + QStringLiteral("imGroupReqService/addGroupReq");
inline const QString kDealGroupReq = kServicePathPrefix + QStringLiteral("imGroupReqService/dealGroupReq");
// The two upload paths are written out in full, so a change of kServicePathPrefix does not reach
// them.
inline const QString kUploadUserPortrait = QStringLiteral("velmora-webapp/app/upload/image/imUserUploadPortraitService");
inline const QString kUploadGroupPortrait = QStringLiteral("velmora-webapp/app/upload/image/imGroupUploadFlagService");
} // namespace IMPaths

namespace IMTexts {
// The format texts are for replies that arrive but cannot be read as the expected model. kNoImage
// is the exception, raised before anything is sent.
inline const QString kUserInfoFormat = QStringLiteral("获取个人信息失败，服务端返回数据格式错误");
inline const QString kGroupInfoFormat = QStringLiteral("获取群组信息失败,服务端返回数据格式错误");
inline const QString kSearchPersonFormat = QStringLiteral("搜索好友失败,服务端返回数据格式错误");
inline const QString kSearchGroupFormat = QStringLiteral("搜索群组失败,服务端返回数据格式错误");
inline const QString kCreateGroupFormat = QStringLiteral("创建群组失败,服务端返回数据格式错误");
inline const QString kUploadUserFormat = QStringLiteral("上传用户头像,服务端返回数据格式错误");
inline const QString kUploadGroupFormat = QStringLiteral("上传群组头像,服务端返回数据格式错误");
inline const QString kNoImage = QStringLiteral("图片为空，请重新选择图片");
} // namespace IMTexts

// All members are static, so no instance is needed and calls do not affect one another through
// this class.
class IMHttpTool {
public:
    // These aliases let callers and the helpers in the source file name the same callback types as
    // ServiceCall.
    template <class T> using Success = ServiceCall::Success<T>;
    using Done = ServiceCall::Done;
    using Failure = ServiceCall::Failure;

    // ---- lookups and searches ----
    static void getNewRCTokenWithUserId(qint64 userId, Success<GetNewRyTokenResult> success, Failure failure);
    // Looks up one user by id; searchPersonWithPara is the call for other criteria.
    static void getUserInfoById(qint64 userId, Success<BaseUserInfoBO> success, Failure failure);
    static void getGroupInfoById(qint64 groupId, Success<BaseGroupInfo> success, Failure failure);
    // Delivers one page of matches. userPage.rows is optional, so test it before reading; pageNo,
    // pageSize and total stand beside it.
    static void searchPersonWithPara(const PersonQueryParam& para, qint64 pageNo, qint64 pageSize,
                                     Success<SearchPersonResult> success, Failure failure);
    // As with persons, groupPage.rows is optional and has to be tested before it is read.
    static void searchGroupWithPara(const GroupQueryParam& para, qint64 pageNo, qint64 pageSize,
                                    Success<SearchGroupResult> success, Failure failure);

    // ---- the user's own profile: {"userInfo": {"userId", <key>: value}} ----
    static void modifyUserInfo(qint64 userId, const QString& propertyKey, const QJsonValue& propertyVal,
                               Done success, Failure failure);
    // Shorthand for modifyUserInfo with a fixed key, as are the setters that follow, up to the
    // portrait.
    static void modifyUserInfoNickname(qint64 userId, const QString& nickname, Done success, Failure failure);
    static void modifyUserInfoTel(qint64 userId, const QString& tel, Done success, Failure failure);
    static void modifyUserInfoSign(qint64 userId, const QString& sign, Done success, Failure failure);
    static void modifyUserInfoCountry(qint64 userId, qint64 country, Done success, Failure failure);
    // Only the district code travels; its name stays on the device.
    static void modifyUserInfoHome(qint64 userId, qint64 home, Done success, Failure failure);
    // portrait is text, not image data; image bytes are sent by uploadUserPotrait.
    static void modifyUserInfoPortrait(qint64 userId, const QString& portrait, Done success, Failure failure);

    // ---- friends ----
    static void addFriendRequest(const AddFriendReqParam& request, Done success, Failure failure);
    // dealStatus: 2 agreed, 3 refused.
    static void dealFriendRequest(qint64 friendsReqId, qint64 dealStatus, Done success, Failure failure);
    // An empty friendsDesc is still sent, as an empty text, and does not drop the key from the
    // request.
    static void modifyRemarkName(qint64 userId, qint64 friendUserId, const QString& friendsDesc, Done success,
                                 Failure failure);
    // The user comes first and the friend second, as in modifyRemarkName. Both are qint64, so
    // exchanging them would compile.
    static void deleteFriend(qint64 userId, qint64 friendUserId, Done success, Failure failure);

    // ---- groups ----
    static void createGroup(const BaseGroupInfo& group, const QList<qint64>& tagList,
                            Success<CreateGroupResult> success, Failure failure);
    // {"userId": operator, "groupInfo": {"groupId", <key>: value}}
    static void modifyGroupInfoById(qint64 groupId, qint64 operateUserId, const QString& propertyKey,
                                    const QJsonValue& propertyVal, Done success, Failure failure);
    // This and the next four setters call modifyGroupInfoById with a fixed key. They take the
    // operator after the value, while the generic method takes it second.
    static void modifyGroupInfoGroupPortrait(qint64 groupId, const QString& groupPortrait, qint64 operateUserId,
                                             Done success, Failure failure);
    // groupType and operateUserId are both qint64, so their order is not checked by the compiler:
    // type 2 set on group 12 by user 7 is (12, 2, 7, ...).
    static void modifyGroupInfoGroupType(qint64 groupId, qint64 groupType, qint64 operateUserId, Done success,
                                         Failure failure);
    // The notice and the description below are separate properties; setting one does not send the
    // other.
    static void modifyGroupInfoGroupNotice(qint64 groupId, const QString& groupNotice, qint64 operateUserId,
                                           Done success, Failure failure);
    static void modifyGroupInfoGroupDesc(qint64 groupId, const QString& groupDesc, qint64 operateUserId,
                                         Done success, Failure failure);
    // The tags travel inside "groupInfo" as "tagList".
    static void modifyGroupInfoGroupTag(qint64 groupId, const QList<qint64>& groupTag, qint64 operateUserId,
                                        Done success, Failure failure);
    // The tags travel beside "groupInfo" as "tagList".
    static void modifyWholeGroupInfo(const BaseGroupInfo& group, const QList<qint64>& groupTag,
                                     qint64 operateUserId, Done success, Failure failure);
    // operateUserId is the user who dismisses the group, sent beside the group's id.
    static void dismissGroup(qint64 groupId, qint64 operateUserId, Done success, Failure failure);

    // ---- members ----
    static void modifyGroupUserDesc(const QString& groupUserDesc, qint64 memberId, qint64 groupId,
                                    qint64 operateUserId, Done success, Failure failure);
    // The arguments run role, member, group, operator, all of them qint64. Role 2 is the manager
    // role in the notice digests, so user 7 making user 9 a manager of group 12 is (2, 9, 12, 7,
    // ...).
    static void modifyGroupUserRole(qint64 groupUserRole, qint64 memberId, qint64 groupId, qint64 operateUserId,
                                    Done success, Failure failure);
    // The group comes first and the affected member last, the reverse of the two calls above, so
    // arguments cannot be carried over in the same order.
    static void kickMemberFromGroup(qint64 groupId, qint64 operateUserId, const QString& operateUserNickname,
                                    qint64 memberKicked, Done success, Failure failure);
    // For a member's own leaving; kickMemberFromGroup is the call that names an operator.
    static void quitGroup(qint64 groupId, qint64 memberId, Done success, Failure failure);
    // Success concerns the request alone; the decision on it has its own notice type,
    // JoinGroupRequestResultMessage.
    static void joinGroup(qint64 groupId, qint64 userId, const QString& reqInfo, Done success, Failure failure);
    // A dealStatus of 3 is worded as a refusal in the result notice, for groups as for friends.
    static void dealJoinGroupReq(qint64 groupReqId, qint64 operateUserId, const QString& operateUserNickName,
                                 qint64 dealStatus, Done success, Failure failure);

    // ---- portraits (multipart, one image part) ----
    // An empty image fails at once with (-1, "图片为空，请重新选择图片") and sends nothing.
    static void uploadUserPotrait(qint64 userId, const QByteArray& portrait, Success<UploadPortraitResult> success,
                                  Failure failure);
    // Takes the image bytes, where modifyGroupInfoGroupPortrait takes a text. No operator is
    // passed, only the group.
    static void uploadGroupPotrait(qint64 groupId, const QByteArray& portrait,
                                   Success<UploadPortraitResult> success, Failure failure);

    // The JSON array of a tag list, unchanged.
    static QJsonArray tagArray(const QList<qint64>& tags);
};
