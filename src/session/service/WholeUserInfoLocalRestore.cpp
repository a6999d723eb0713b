#include "WholeUserInfoInternal.h"

// Restoring the session from the archive files and the local tables, and clearing them.

using namespace WholeUserInfoInternal;

void WholeUserInfoService::loadResFromLocal(LoadSuccess success, LoadFailure)
{
    // Everything is read and the maps are built here, on the caller's thread: a large school's
    // store is tens of thousands of records, and the GUI thread only takes the maps over.
    auto local = std::make_shared<LoadedSession>();
    LoadedSession& l = *local;
    l.roles = KeyedArchiverUtil::getModelListFromFile<SysRoleBO>(kSysRoleListFile);
    l.sysUser = KeyedArchiverUtil::getModelFromFile<SysUserInfoBO>(kSysUserInfoFile);
    l.term = KeyedArchiverUtil::getModelFromFile<TermInfoBO>(kCurrentTermFile);
    l.staff = KeyedArchiverUtil::getModelFromFile<StaffInfoBO>(kStaffInfoFile);
    l.student = KeyedArchiverUtil::getModelFromFile<StudentInfoBO>(kStudentInfoFile);
    touchTables();
    for (const BaseGroupInfo& row : GroupInfoDao::getInstance().queryAll()) {
        auto group = std::make_shared<GroupInfoBO>();
        group->initWithBaseGroupInfo(&row);
        if (!l.groups) l.groups.emplace();
        l.groups->insert(group->groupId.value_or(0), group);
    }
    // The relations and memberships first (small rows), so that each user row becomes at once
    // the record the session keeps for it: as after a load from the server, a friend's record
    // is the friend itself and a member's the member of its last group, and only further
    // memberships are copies. A large school's store is tens of thousands of users: one record
    // each instead of a user and a member copy halves the memory of the restored session.
    std::optional<qint64> ownId;
    QHash<qint64, UserRelationPO> friendRows;   // the last row of each friend
    for (UserRelationPO& row : UserRelationDao::getInstance().queryAll()) {
        if (!row.relatedId) {
            continue;
        }
        if (row.friendsType == kOwnRow) {
            ownId = *row.relatedId;
        } else if (row.friendsType == kFriend) {
            friendRows.insert(*row.relatedId, std::move(row));
        }
    }
    QList<GroupRelationPO> memberships = GroupRelationDao::getInstance().queryAll();
    QHash<qint64, qsizetype> lastMembership;   // user id -> its last membership of a known group
    for (qsizetype i = 0; i < memberships.size(); ++i) {
        const GroupRelationPO& row = memberships.at(i);
        if (row.memberId && l.groups && l.groups->contains(row.groupId.value_or(0))) {
            lastMembership.insert(*row.memberId, i);
        }
    }
    const auto fillMember = [](GroupUserInfoBO& member, const GroupRelationPO& row) {
        member.groupUserDesc = row.groupUserDesc;
        member.groupUserRole = row.groupUserRole;
        member.groupUserStatus = row.groupUserStatus;
    };
    std::vector<GroupUserInfoPtr> sharedMember(size_t(memberships.size()));
    UserInfoDao::getInstance().queryAll([&](BaseUserInfoBO&& user) {
        const qint64 id = user.userId.value_or(0);
        UserInfoPtr record;
        const auto friendRow = friendRows.constFind(id);
        const auto membership = lastMembership.constFind(id);
        if (user.userId && id == ownId) {
            // The own profile stays a record of its own, as after a load.
        } else if (user.userId && friendRow != friendRows.cend()) {
            auto friendInfo = std::make_shared<FriendUserInfoBO>();
            static_cast<BaseUserInfoBO&>(*friendInfo) = std::move(user);
            friendInfo->friendsDesc = friendRow->friendsDesc;
            friendInfo->friendsType = friendRow->friendsType;
            record = friendInfo;
        } else if (user.userId && membership != lastMembership.cend()) {
            auto member = std::make_shared<GroupUserInfoBO>();
            static_cast<BaseUserInfoBO&>(*member) = std::move(user);
            fillMember(*member, memberships.at(*membership));
            sharedMember[size_t(*membership)] = member;
            record = member;
        }
        if (!record) record = std::make_shared<BaseUserInfoBO>(std::move(user));
        l.putUser(id, std::move(record));
    });
    const auto userOf = [&l](qint64 id) { return l.all ? l.all->value(id) : nullptr; };
    for (qsizetype i = 0; i < memberships.size(); ++i) {
        const GroupRelationPO& row = memberships.at(i);
        const GroupInfoPtr group = l.groups ? l.groups->value(row.groupId.value_or(0)) : nullptr;
        if (!group || !row.memberId) {
            continue;
        }
        GroupUserInfoPtr member = std::move(sharedMember[size_t(i)]);
        if (!member) {
            member = std::make_shared<GroupUserInfoBO>();
            member->initWithBaseUserInfo(userOf(*row.memberId).get());
            member->userId = row.memberId;  // a member without a user row is still a member
            fillMember(*member, row);
        }
        if (!group->groupMemberDict) group->groupMemberDict.emplace();
        group->groupMemberDict->insert(*row.memberId, std::move(member));
    }
    memberships = {};
    // Friends: the records made above; a friend without a user row is still a friend.
    for (auto it = friendRows.cbegin(); it != friendRows.cend(); ++it) {
        FriendInfoPtr friendInfo = std::dynamic_pointer_cast<FriendUserInfoBO>(userOf(it.key()));
        if (!friendInfo || it.key() == ownId) {
            friendInfo = std::make_shared<FriendUserInfoBO>();
            friendInfo->initWithBaseUserInfo(userOf(it.key()).get());
            friendInfo->userId = it.key();
            friendInfo->friendsDesc = it->friendsDesc;
            friendInfo->friendsType = it->friendsType;
        }
        if (!l.friends) l.friends.emplace();
        l.friends->insert(it.key(), std::move(friendInfo));
    }
    if (ownId) l.cur = userOf(*ownId);

    // The GUI thread owns the maps: it takes them over, and success follows there.
    onMainInOrder([this, local, ownId, success] {
        LoadedSession& l = *local;
        m_sysRoleList = std::move(l.roles);
        m_sysUserInfo = std::move(l.sysUser);
        m_curTerm = std::move(l.term);
        m_staffInfo = std::move(l.staff);
        m_studentInfo = std::move(l.student);
        // Records already in memory (none at start-up) stay beside those of the store, which
        // win where both have an id.
        const auto takeOver = [](auto& mine, auto& read) {
            if (!read) return;
            if (!mine || mine->isEmpty()) {
                mine = std::move(read);
                return;
            }
            for (auto it = read->cbegin(); it != read->cend(); ++it) mine->insert(it.key(), it.value());
        };
        takeOver(m_curAllUserDict, l.all);
        takeOver(m_curUserGroupDict, l.groups);
        takeOver(m_curUserFriendDict, l.friends);
        if (ownId) {
            m_curUserId = *ownId;
            m_curUserInfo = l.cur;
        }
        call(success);
    });
}

bool WholeUserInfoService::clearLocalCache()
{
    touchTables();
    if (DBQueue* queue = DBHelper::getDatabaseQueue()) {
        queue->inDatabase([](DBDatabase& db) {
            UserInfoDao::getInstance().deleteAll(db);
            UserRelationDao::getInstance().deleteAll(db);
            GroupInfoDao::getInstance().deleteAll(db);
            GroupRelationDao::getInstance().deleteAll(db);
        });
    }
    onMainInOrder([this] {
        m_sysRoleList.reset();
        m_curTerm.reset();
        m_staffInfo.reset();
        m_studentInfo.reset();
    });
    for (const QString& file : {kSysRoleListFile, kSysUserInfoFile, kCurrentTermFile, kStaffInfoFile,
                                kStudentInfoFile}) {
        if (!FileUtil::deleteFile(file)) {
            return false;
        }
    }
    return true;
}
