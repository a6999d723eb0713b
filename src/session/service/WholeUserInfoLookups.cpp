/*
 * Finds users, groups and members for callers on any thread. On the GUI thread the session's maps
 * are consulted; other threads stay away from them and get records built from the database tables.
 * The overloads with a completion first move to the GUI thread, and for a user unknown locally
 * they go on to ask the server. Records built from the database or the server's answer are not put
 * into the maps, so changing one does not change the session. The token call at the end fetches a
 * new chat token and saves it before reporting success.
 */
#include "WholeUserInfoInternal.h"

// Looking up users, groups and members: memory first, then the database, then the server.

using namespace WholeUserInfoInternal;

// ======================= lookups =======================

UserInfoPtr WholeUserInfoService::getUserInfoById(qint64 userId)
{
    // The maps belong to the GUI thread; other threads read the database.
    UserInfoPtr user;
    if (Dispatch::isMainThread() && m_curAllUserDict) {
        user = m_curAllUserDict->value(userId);
    }
    if (user) {
        return user;
    }
    // Each call that gets this far makes a new object, so two lookups of the same user may return
    // different pointers.
    if (const auto row = UserInfoDao::getInstance().queryUserInfoById(userId)) {
        return std::make_shared<BaseUserInfoBO>(*row);
    }
    return nullptr;
}

// Local hits call completion before this returns when already on the GUI thread; a server answer
// comes through the callbacks. A failed request gives completion a null pointer, so it must check
// for one.
void WholeUserInfoService::getUserInfoById(qint64 userId, std::function<void(UserInfoPtr)> completion)
{
    if (handedToMain([=, this] { getUserInfoById(userId, completion); })) return;
    // Friends come first because the friend's record also holds the remark, which a plain user
    // record lacks.
    if (FriendInfoPtr friendInfo = friendById(userId)) {
        if (completion) completion(friendInfo);
        return;
    }
    if (UserInfoPtr user = getUserInfoById(userId)) {
        if (completion) completion(user);
        return;
    }
    IMHttpTool::getUserInfoById(
        userId,
        [completion](const BaseUserInfoBO& user) {
            if (completion) completion(std::make_shared<BaseUserInfoBO>(user));
        },
        [completion](qint64, const QString&) {
            if (completion) completion(nullptr);
        });
}

// A group missing from memory is put together from its row, its relation rows and one user lookup
// per relation, so the cost grows with the number of members.
GroupInfoPtr WholeUserInfoService::getGroupInfoById(qint64 groupId)
{
    // The maps belong to the GUI thread; other threads read the database.
    GroupInfoPtr group = Dispatch::isMainThread() ? groupById(groupId) : nullptr;
    if (group) {
        return group;
    }
    const auto row = GroupInfoDao::getInstance().queryGroupInfoById(groupId);
    if (!row) {
        return nullptr;
    }
    group = std::make_shared<GroupInfoBO>();
    group->initWithBaseGroupInfo(&*row);
    // Created before the loop, so a group without relations has an empty member map and not a
    // missing one.
    group->groupMemberDict.emplace();
    for (const GroupRelationPO& relation : GroupRelationDao::getInstance().queryByGroupId(groupId)) {
        const UserInfoPtr user = getUserInfoById(relation.memberId.value_or(0));
        auto member = std::make_shared<GroupUserInfoBO>();
        member->initWithBaseUserInfo(user.get());
        member->groupUserDesc = relation.groupUserDesc;
        member->groupUserStatus = relation.groupUserStatus;
        member->groupUserRole = relation.groupUserRole;
        group->groupMemberDict->insert(relation.memberId.value_or(0), member);
    }
    return group;
}

// Completion is given the held group or one rebuilt from the database, and is not called with
// null.
void WholeUserInfoService::getGroupInfoById(qint64 groupId, std::function<void(GroupInfoPtr)> completion)
{
    if (handedToMain([=, this] { getGroupInfoById(groupId, completion); })) return;
    if (GroupInfoPtr group = getGroupInfoById(groupId)) {
        if (completion) completion(group);
    }
}

// On the GUI thread this looks only in memory, so the result is the held member and edits to it
// last. Elsewhere the whole group is rebuilt to find one member, and the result is a detached
// copy.
GroupUserInfoPtr WholeUserInfoService::getGroupUserInfoByGroupId(qint64 groupId, qint64 memberId)
{
    // The maps belong to the GUI thread; other threads get the member from the database.
    const GroupInfoPtr group = Dispatch::isMainThread() ? groupById(groupId) : getGroupInfoById(groupId);
    return group && group->groupMemberDict ? group->groupMemberDict->value(memberId) : nullptr;
}

void WholeUserInfoService::getNewRCToken(qint64 userId, std::function<void(const GetNewRyTokenResult&)> success,
                                         Failure failure)
{
    IMHttpTool::getNewRCTokenWithUserId(
        userId,
        [this, userId, success, failure](const GetNewRyTokenResult& result) {
            if (m_curUserInfo) m_curUserInfo->ryToken = result.ryToken;
            // Starts as false so that a missing queue counts as not saved and leads to the failure
            // below.
            bool saved = false;
            if (DBQueue* queue = DBHelper::getDatabaseQueue()) {
                queue->inDatabase([&](DBDatabase& db) {
                    saved = UserInfoDao::getInstance().updateUserInfoById(userId, QStringLiteral("ryToken"),
                                                                          result.ryToken, db);
                });
            }
            if (!saved) {
                fail(failure, -1, Texts::kSaveToken);
                return;
            }
            // Success is reported only once the token is in the database. A refusal by the server
            // reaches the same failure handler with the server's own code, while a failed save
            // gives -1.
            if (success) success(result);
        },
        failure);
}
