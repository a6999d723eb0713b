#include "WholeUserInfoInternal.h"

// Local changes to groups and their members.

using namespace WholeUserInfoInternal;

// ======================= groups =======================

void WholeUserInfoService::createGroup(const BaseGroupInfo& group, const QList<qint64>& tagList, Done success,
                                       Failure failure)
{
    IMHttpTool::createGroup(
        group, tagList,
        [this, success, failure](const CreateGroupResult& result) {
            auto created = std::make_shared<GroupInfoBO>(result.groupWholeInfo.toGroupInfoBO());
            GroupUserInfoBO creator;
            creator.userId = ownUserId();
            creator.groupUserRole = kRoleOwner;
            creator.groupUserStatus = kStatusJoined;
            creator.groupUserDesc = QString();
            const BaseGroupInfo row = *created;
            const qint64 groupId = created->groupId.value_or(0);
            localChange(
                [row, groupId, creator](DBDatabase& db) {
                    if (!row.groupId || !GroupInfoDao::getInstance().createOrUpdateGroupInfo(row, db)) {
                        return Texts::kCreateGroup;
                    }
                    return check(GroupRelationDao::getInstance().createOrUpdateGroupRelation(relationOf(groupId, creator), db),
                                 Texts::kCreateGroup);
                },
                Texts::kCreateGroup,
                [this, created] {
                    putGroup(created);
                    post(UserInfoNotifications::kAddGroupInfo, QVariant::fromValue(created));
                },
                success, failure);
        },
        failure);
}

void WholeUserInfoService::modifyWholeGroupInfo(const BaseGroupInfo& group, const QList<qint64>& groupTag,
                                                Done success, Failure failure)
{
    const qint64 owner = ownUserId();
    BaseGroupInfo row = group;
    row.groupTagsId = tagText(groupTag);
    confirmedChange(
        [row](DBDatabase& db) { return check(GroupInfoDao::getInstance().updateGroupInfo(row, db), Texts::kUpdateGroup); },
        [group, groupTag, owner](Done ok, Failure ko) { IMHttpTool::modifyWholeGroupInfo(group, groupTag, owner, ok, ko); },
        Texts::kUpdateGroup,
        [this, row] {
            const qint64 id = row.groupId.value_or(0);
            applyGroupProfile(row, row.groupTagsId.value_or(QString()));
            const GroupInfoPtr stored = groupById(id);
            if (stored) post(UserInfoNotifications::kUpdateGroupInfo, QVariant::fromValue(stored));
            imKit().refreshGroupInfoCache(stored ? stored->getRongGroupInfo() : row.getRongGroupInfo(), idText(id));
        },
        std::move(success), std::move(failure));
}

namespace {
QString deleteGroupRows(qint64 groupId, DBDatabase& db, const QString& text)
{
    if (!GroupRelationDao::getInstance().deleteGroupRelationById(groupId, db)) return text;
    return check(GroupInfoDao::getInstance().deleteGroupInfoById(groupId, db), text);
}
} // namespace

void WholeUserInfoService::dismissGroup(qint64 groupId, Done success, Failure failure)
{
    const qint64 owner = ownUserId();
    confirmedChange(
        [groupId](DBDatabase& db) { return deleteGroupRows(groupId, db, Texts::kDismissGroup); },
        [groupId, owner](Done ok, Failure ko) { IMHttpTool::dismissGroup(groupId, owner, ok, ko); },
        Texts::kDismissGroup,
        [this, groupId] {
            removeGroupFromMemory(groupId);
            imKit().removeConversation(IMConversationTypeGroup, idText(groupId));
            post(UserInfoNotifications::kDeleteGroupInfo, QVariant::fromValue(groupId));
        },
        std::move(success), std::move(failure));
}

void WholeUserInfoService::quitGroup(qint64 groupId, Done success, Failure failure)
{
    const qint64 owner = ownUserId();
    confirmedChange(
        [groupId](DBDatabase& db) { return deleteGroupRows(groupId, db, Texts::kQuitGroup); },
        [groupId, owner](Done ok, Failure ko) { IMHttpTool::quitGroup(groupId, owner, ok, ko); },
        Texts::kQuitGroup,
        [this, groupId] {
            removeGroupFromMemory(groupId);
            imKit().removeConversation(IMConversationTypeGroup, idText(groupId));
            post(UserInfoNotifications::kDeleteGroupInfo, QVariant::fromValue(groupId));
        },
        std::move(success), std::move(failure));
}

void WholeUserInfoService::addGroup(const GroupInfoDTO& group, Done success, Failure failure)
{
    if (handedToMain([=, this] { addGroup(group, success, failure); })) return;
    const auto admitted = std::make_shared<GroupInfoBO>(group.toGroupInfoBO());
    const qint64 groupId = group.groupId.value_or(0);
    const QList<GroupUserInfoBO> members = group.groupUserList.value_or(QList<GroupUserInfoBO>());
    const qint64 owner = ownUserId();
    qsizetype written = 0;  // members whose two rows were written
    const QString failed = applyWrites(
        [&](DBDatabase& db) {
            written = 0;
            if (!group.groupId || !GroupInfoDao::getInstance().createOrUpdateGroupInfo(group, db)) return Texts::kAddGroup;
            // A member entry of a notice holds little more than the id, role and status.
            for (const GroupUserInfoBO& member : members) {
                if (!GroupRelationDao::getInstance().createOrUpdateGroupRelation(relationOf(groupId, member), db)
                    || !writeReceivedUser(member, owner, db)) {
                    return Texts::kAddGroup;
                }
                ++written;
            }
            return QString();
        },
        Texts::kAddGroup);
    // Each member is known as a user as soon as its rows were written, even when a later one
    // fails; a member already known shows the record kept for it.
    for (qsizetype i = 0; i < written; ++i) {
        const qint64 id = members[i].userId.value_or(0);
        const GroupUserInfoPtr member = admitted->groupMemberDict ? admitted->groupMemberDict->value(id) : nullptr;
        if (!member) continue;
        const UserInfoPtr kept = keepReceivedUser(*member, member);
        if (kept != member) member->initWithBaseUserInfo(kept.get());
    }
    if (!failed.isNull()) {
        fail(failure, -1, failed);
        return;
    }
    putGroup(admitted);
    post(UserInfoNotifications::kAddGroupInfo, QVariant::fromValue(GroupInfoPtr(admitted)));
    call(success);
}

void WholeUserInfoService::updateGroupInfo(const BaseGroupInfo& group, const QList<qint64>& tagArray, Done success,
                                           Failure failure)
{
    if (handedToMain([=, this] { updateGroupInfo(group, tagArray, success, failure); })) return;
    BaseGroupInfo row = group;
    row.groupTagsId = tagText(tagArray);
    localChange(
        [row](DBDatabase& db) {
            return check(GroupInfoDao::getInstance().updateGroupInfo(row, db), Texts::kUpdateGroup);
        },
        Texts::kUpdateGroup,
        [=, this] {
            applyGroupProfile(row, row.groupTagsId.value_or(QString()));
            post(UserInfoNotifications::kUpdateGroupInfo, QVariant::fromValue(groupById(row.groupId.value_or(0))));
        },
        std::move(success), std::move(failure));
}

void WholeUserInfoService::deleteGroup(qint64 groupId, Done success, Failure failure)
{
    if (handedToMain([=, this] { deleteGroup(groupId, success, failure); })) return;
    localChange(
        [groupId](DBDatabase& db) { return deleteGroupRows(groupId, db, Texts::kDeleteGroup); },
        Texts::kDeleteGroup,
        [this, groupId] {
            removeGroupFromMemory(groupId);
            imKit().removeConversation(IMConversationTypeGroup, idText(groupId));
            post(UserInfoNotifications::kDeleteGroupInfo, QVariant::fromValue(groupId));
        },
        std::move(success), std::move(failure));
}

// ======================= members =======================

void WholeUserInfoService::dealJoinGroupReq(qint64 reqId, qint64 groupId, const BaseUserInfoBO& newMember,
                                            qint64 dealStatus, Done success, Failure failure)
{
    const qint64 owner = ownUserId();
    const QString nickname = ownNickname();
    const GroupUserInfoBO member = *makeMember(newMember);
    confirmedChange(
        [reqId, groupId, dealStatus, owner, nickname, newMember, member](DBDatabase& db) {
            if (!JoinGroupReqDao::getInstance().updateReqById(reqId, dealStatus, owner, nickname, db)) {
                return Texts::kDealJoin;
            }
            if (dealStatus != kAgreed) return QString();
            if (!writeReceivedUser(newMember, owner, db)) return Texts::kAddMemberRelation;
            return check(GroupRelationDao::getInstance().createOrUpdateGroupRelation(relationOf(groupId, member), db),
                         Texts::kAddMemberRelation);
        },
        [reqId, owner, nickname, dealStatus](Done ok, Failure ko) {
            IMHttpTool::dealJoinGroupReq(reqId, owner, nickname, dealStatus, ok, ko);
        },
        Texts::kDealJoin,
        [this, groupId, dealStatus, newMember] {
            if (dealStatus != kAgreed) return;
            addMemberToMemory(groupId, newMember);
            postUpdateGroupUser(groupId);
        },
        std::move(success), std::move(failure));
}

void WholeUserInfoService::kickMemberFromGroup(qint64 groupId, qint64 memberKicked, Done success, Failure failure)
{
    const qint64 owner = ownUserId();
    const QString nickname = ownNickname();
    confirmedChange(
        [groupId, memberKicked](DBDatabase& db) {
            return check(GroupRelationDao::getInstance().deleteGroupRelationById(groupId, memberKicked, db), Texts::kKick);
        },
        [groupId, owner, nickname, memberKicked](Done ok, Failure ko) {
            IMHttpTool::kickMemberFromGroup(groupId, owner, nickname, memberKicked, ok, ko);
        },
        Texts::kKick,
        [this, groupId, memberKicked] {
            if (const GroupInfoPtr group = groupById(groupId); group && group->groupMemberDict) {
                group->groupMemberDict->remove(memberKicked);
            }
            postUpdateGroupUser(groupId);
        },
        std::move(success), std::move(failure));
}

void WholeUserInfoService::promoteMember(qint64 memberId, qint64 groupId, qint64 role, Done success, Failure failure)
{
    const qint64 owner = ownUserId();
    confirmedChange(
        [groupId, memberId, role](DBDatabase& db) {
            return check(GroupRelationDao::getInstance().updateGroupRelationByIdRole(groupId, memberId, role, db),
                         Texts::kRole);
        },
        [role, memberId, groupId, owner](Done ok, Failure ko) {
            IMHttpTool::modifyGroupUserRole(role, memberId, groupId, owner, ok, ko);
        },
        Texts::kRole,
        [this, groupId, memberId, role] {
            updateMemberRole(groupId, memberId, role);
            postUpdateGroupUser(groupId);
        },
        std::move(success), std::move(failure));
}

void WholeUserInfoService::modifyGroupUserRole(qint64 role, qint64 memberId, qint64 groupId, Done success,
                                               Failure failure)
{
    promoteMember(memberId, groupId, role, std::move(success), std::move(failure));
}

void WholeUserInfoService::changeGroupUserDesc(const QString& groupUserDesc, qint64 groupId, qint64 memberId,
                                               qint64 operaterId, Done success, Failure failure)
{
    confirmedChange(
        [groupId, memberId, groupUserDesc](DBDatabase& db) {
            return check(GroupRelationDao::getInstance().updateGroupRelationByIdDesc(groupId, memberId, groupUserDesc, db),
                         Texts::kCard);
        },
        [groupUserDesc, memberId, groupId, operaterId](Done ok, Failure ko) {
            IMHttpTool::modifyGroupUserDesc(groupUserDesc, memberId, groupId, operaterId, ok, ko);
        },
        Texts::kCard,
        [this, groupId, memberId, groupUserDesc] {
            if (const GroupUserInfoPtr member = getGroupUserInfoByGroupId(groupId, memberId)) {
                member->groupUserDesc = groupUserDesc;
                // A friend's non-empty remark keeps winning over the card; an emptied card falls
                // back to the nick name.
                refreshMemberInKit(groupId, *member);
            }
            postUpdateGroupUser(groupId);
        },
        std::move(success), std::move(failure));
}

void WholeUserInfoService::updateGroupById(qint64 groupId, qint64 memberId, qint64 groupUserRole, Done success,
                                           Failure failure)
{
    if (handedToMain([=, this] { updateGroupById(groupId, memberId, groupUserRole, success, failure); })) return;
    localChange(
        [groupId, memberId, groupUserRole](DBDatabase& db) {
            return check(GroupRelationDao::getInstance().updateGroupRelationByIdRole(groupId, memberId, groupUserRole, db),
                         Texts::kRole);
        },
        Texts::kRole,
        [=, this] {
            updateMemberRole(groupId, memberId, groupUserRole);
            postUpdateGroupUser(groupId);
        },
        std::move(success), std::move(failure));
}

void WholeUserInfoService::addMember(const BaseUserInfoBO& user, qint64 groupId, Done success, Failure failure)
{
    if (handedToMain([=, this] { addMember(user, groupId, success, failure); })) return;
    const GroupUserInfoBO member = *makeMember(user);
    const qint64 owner = ownUserId();
    localChange(
        [user, member, groupId, owner](DBDatabase& db) {
            if (!writeReceivedUser(user, owner, db)) return Texts::kAddMember;
            return check(GroupRelationDao::getInstance().createOrUpdateGroupRelation(relationOf(groupId, member), db),
                         Texts::kAddMember);
        },
        Texts::kAddMember,
        [=, this] {
            addMemberToMemory(groupId, user);
            postUpdateGroupUser(groupId);
        },
        std::move(success), std::move(failure));
}

void WholeUserInfoService::removeMember(qint64 memberId, qint64 groupId, Done success, Failure failure)
{
    if (handedToMain([=, this] { removeMember(memberId, groupId, success, failure); })) return;
    localChange(
        [groupId, memberId](DBDatabase& db) {
            return check(GroupRelationDao::getInstance().deleteGroupRelationById(groupId, memberId, db), Texts::kKick);
        },
        Texts::kKick,
        [=, this] {
            if (const GroupInfoPtr group = groupById(groupId); group && group->groupMemberDict) {
                group->groupMemberDict->remove(memberId);
            }
            postUpdateGroupUser(groupId);
        },
        std::move(success), std::move(failure));
}

void WholeUserInfoService::updateMember(const GroupUserInfoBO& member, qint64 groupId, Done success, Failure failure)
{
    if (handedToMain([=, this] { updateMember(member, groupId, success, failure); })) return;
    localChange(
        [member, groupId](DBDatabase& db) {
            return check(GroupRelationDao::getInstance().createOrUpdateGroupRelation(relationOf(groupId, member), db),
                         Texts::kRole);
        },
        Texts::kRole,
        [=, this] {
            const qint64 memberId = member.userId.value_or(0);
            if (const GroupUserInfoPtr entry = getGroupUserInfoByGroupId(groupId, memberId)) {
                entry->groupUserDesc = member.groupUserDesc;
                entry->groupUserRole = member.groupUserRole;
                entry->groupUserStatus = member.groupUserStatus;
                // An emptied card leaves the kit's entry as it was.
                if (!entry->groupUserDesc.value_or(QString()).isEmpty()) {
                    const FriendInfoPtr friendInfo = friendById(memberId);
                    const bool remarkWins = friendInfo && !friendInfo->friendsDesc.value_or(QString()).isEmpty();
                    if (!remarkWins) refreshMemberInKit(groupId, *entry);
                }
            }
            postUpdateGroupUser(groupId);
        },
        std::move(success), std::move(failure));
}
