#include "WholeUserInfoInternal.h"

// Loading the whole user information from the server: the rows in one transaction, the
// archived parts, and the maps handed over to the GUI thread.

using namespace WholeUserInfoInternal;

// ======================= loading =======================

void WholeUserInfoService::loadResFromServer(LoadSuccess success, LoadFailure failure)
{
    const qint64 owner = m_curUserId;
    // The reply of a large school is megabytes: it is mapped, archived and written to the
    // database where the request core decodes it (the pool), and the GUI thread only takes
    // over the finished maps.
    CommonHttpTool::getWholeUserInfoById(
        owner,
        [this, owner, success, failure](const QByteArray& plain) -> std::function<void()> {
            // Its lists are read in pieces while the rows of the pieces before are written.
            if (std::unique_ptr<WholeUserInfoParts> parts = WholeUserInfoParts::read(plain)) {
                std::shared_ptr<LoadedSession> loaded = storeWholeUserInfo(*parts, owner);
                if (!loaded->unreadable) {
                    return [this, loaded, success, failure] { installLoadedSession(*loaded, success, failure); };
                }
                // A piece the one-pass reader does not take: the transaction was rolled back,
                // and the reply is mapped whole, which decides the outcome.
            }
            ModelError err;
            auto result = GetUserWholeInfoResult::fromJsonData(plain, &err);
            if (!result || !result->userWholeInfo) {
                const qint64 code = result ? static_cast<int>(ModelErrorCode::MissingField) : ServiceCall::errorCode(err);
                return [failure, code] { fail(failure, code, CommonTexts::kUserInfoFormat); };
            }
            const std::unique_ptr<WholeUserInfoParts> whole = WholeUserInfoParts::ofWhole(std::move(*result->userWholeInfo));
            std::shared_ptr<LoadedSession> loaded = storeWholeUserInfo(*whole, owner);
            return [this, loaded, success, failure] { installLoadedSession(*loaded, success, failure); };
        },
        failure);
}

namespace {
// Writes the rows of a whole user information in the order the server's reply gives them and
// builds the maps on the way; the first failed write ends it with its text, a piece of the
// reply that cannot be read in parts with `unreadable` set. The maps' records are the reply's
// own, shared with the parts' owner (no copy, no allocation per user: a large school has tens
// of thousands), which therefore lives as long as any of them.
QString writeWholeUserInfo(WholeUserInfoParts& parts, qint64 owner, DBDatabase& db, bool& unreadable,
                           const std::function<void(qint64, UserInfoPtr)>& putUser,
                           std::optional<WholeUserInfoService::FriendDict>& friendsOut,
                           std::optional<WholeUserInfoService::GroupDict>& groupsOut, UserInfoPtr& cur)
{
    using Visit = WholeUserInfoParts::Visit;
    UserInfoDao& users = UserInfoDao::getInstance();
    UserRelationDao& relations = UserRelationDao::getInstance();
    GroupInfoDao& groups = GroupInfoDao::getInstance();
    GroupRelationDao& memberships = GroupRelationDao::getInstance();
    const std::shared_ptr<void> records = parts.owner();
    UserWholeInfo& info = parts.info();
    QString failed;
    const auto ended = [&](Visit visit) {
        unreadable = visit == Visit::Unreadable;
        return failed;
    };

    // (The records are the load's own and never change place: iterating them for change
    // copies nothing.)
    Visit visit = parts.groups([&](GroupInfoDTO& dto) {
        // A group without its id could not be found again; it fails the load.
        if (!dto.groupId || !groups.createOrUpdateGroupInfo(dto, db)) {
            failed = Texts::kSaveGroup;
            return false;
        }
        const qint64 groupId = *dto.groupId;
        auto group = std::make_shared<GroupInfoBO>();
        group->initWithBaseGroupInfo(&dto);
        if (dto.groupUserList) {
            GroupInfoBO::MemberDict members;
            for (GroupUserInfoBO& row : *dto.groupUserList) {
                if (!memberships.createOrUpdateGroupRelation(relationOf(groupId, row), db)) {
                    failed = Texts::kSaveGroupRelation;
                    return false;
                }
                // A member list carries what a group shows of its members, not whole users: the
                // row keeps what a fuller record stored before holds, and the member takes it
                // too, so that memory holds what the store does.
                if (!users.mergeUserInfo(row, db, &row)) {
                    failed = Texts::kSaveGroupMember;
                    return false;
                }
                // The member map holds the last member of an id; the all-users map shares it.
                const qint64 id = *row.userId;
                const GroupUserInfoPtr member(records, &row);
                members.insert(id, member);
                putUser(id, member);
            }
            group->groupMemberDict = std::move(members);
        }
        if (!groupsOut) groupsOut.emplace();
        groupsOut->insert(groupId, group);
        return true;
    });
    if (visit != Visit::Done) return ended(visit);
    visit = parts.hidden([&](BaseUserInfoBO& user) {
        if (!user.userId || !users.createOrUpdateUserInfo(user, db)) {
            failed = Texts::kSaveHiddenUser;
            return false;
        }
        const qint64 id = *user.userId;
        putUser(id, UserInfoPtr(records, &user));
        return true;
    });
    if (visit != Visit::Done) return ended(visit);
    visit = parts.friends([&](FriendUserInfoBO& friendRow) {
        if (!users.createOrUpdateUserInfo(friendRow, db)) {
            failed = Texts::kSaveFriend;
            return false;
        }
        UserRelationPO relation;
        relation.userId = owner;
        relation.relatedId = friendRow.userId;
        relation.friendsType = kFriend;
        relation.friendsDesc = friendRow.friendsDesc;
        if (!relations.createOrUpdateUserRelation(relation, db)) {
            failed = Texts::kSaveFriendRelation;
            return false;
        }
        const qint64 friendId = *friendRow.userId;
        const FriendInfoPtr friendInfo(records, &friendRow);
        if (!friendsOut) friendsOut.emplace();
        friendsOut->insert(friendId, friendInfo);
        putUser(friendId, friendInfo);
        return true;
    });
    if (visit != Visit::Done) return ended(visit);
    // Without its own profile the session could not say who the user is.
    if (!info.userInfo || !info.userInfo->userId || !users.createOrUpdateUserInfo(*info.userInfo, db)) {
        return Texts::kSaveOwnUser;
    }
    UserRelationPO own;
    own.userId = owner;
    own.relatedId = owner;
    own.friendsType = kOwnRow;
    if (!relations.createOrUpdateUserRelation(own, db)) {
        return Texts::kSaveOwnUser;
    }
    cur = std::make_shared<BaseUserInfoBO>(*info.userInfo);
    putUser(*info.userInfo->userId, cur);
    return {};
}
} // namespace

std::shared_ptr<WholeUserInfoService::LoadedSession> WholeUserInfoService::storeWholeUserInfo(WholeUserInfoParts& parts,
                                                                                          qint64 owner)
{
    auto loaded = std::make_shared<LoadedSession>();
    LoadedSession& l = *loaded;
    const UserWholeInfo& info = parts.info();
    l.roles = info.sysRoleList;
    l.sysUser = info.sysUserInfo;
    l.term = info.curTerm;
    // A record the reply does not carry keeps its field and file.
    l.staff = info.staffInfo;
    l.student = info.studentInfo;

    // The rows in one transaction; the maps are built on the way.
    DBQueue* queue = DBHelper::getDatabaseQueue();
    l.committed = queue && queue->inTransaction([&](DBDatabase& db) {
        l.failedText = writeWholeUserInfo(
            parts, owner, db, l.unreadable, [&l](qint64 id, UserInfoPtr user) { l.putUser(id, std::move(user)); },
            l.friends, l.groups, l.cur);
        return l.failedText.isNull() && !l.unreadable;
    });
    if (l.unreadable) {
        return loaded;
    }
    // The archived parts only once the rows are in: a failed load leaves no file of the new
    // session beside an empty store.
    if (!l.committed) {
        return loaded;
    }
    const auto archive = [](const auto& value, const QString& file) {
        if (value) {
            KeyedArchiverUtil::saveModel(*value, file);
        } else {
            FileUtil::deleteFile(file);
        }
    };
    if (l.roles) {
        KeyedArchiverUtil::saveModelList(*l.roles, kSysRoleListFile);
    } else {
        FileUtil::deleteFile(kSysRoleListFile);
    }
    archive(l.sysUser, kSysUserInfoFile);
    archive(l.term, kCurrentTermFile);
    if (l.staff) KeyedArchiverUtil::saveModel(*l.staff, kStaffInfoFile);
    if (l.student) KeyedArchiverUtil::saveModel(*l.student, kStudentInfoFile);
    return loaded;
}

void WholeUserInfoService::installLoadedSession(LoadedSession& loaded, LoadSuccess success, LoadFailure failure)
{
    m_sysRoleList = std::move(loaded.roles);
    m_sysUserInfo = std::move(loaded.sysUser);
    m_curTerm = std::move(loaded.term);
    if (loaded.staff) m_staffInfo = std::move(loaded.staff);
    if (loaded.student) m_studentInfo = std::move(loaded.student);

    // The previous maps may hold tens of thousands of records: they are let go on the pool,
    // not on the GUI thread (records still shown elsewhere live on through their owners).
    auto previous = std::make_shared<std::tuple<std::optional<UserDict>, std::optional<FriendDict>, std::optional<GroupDict>>>(
        std::move(m_curAllUserDict), std::move(m_curUserFriendDict), std::move(m_curUserGroupDict));
    Dispatch::globalAsync([previous = std::move(previous)]() mutable { previous.reset(); });

    m_curAllUserDict = std::move(loaded.all);
    m_curUserFriendDict = std::move(loaded.friends);
    m_curUserGroupDict = std::move(loaded.groups);
    if (!loaded.committed) {
        fail(failure, -1, loaded.failedText.isNull() ? Texts::kSaveAll : loaded.failedText);
        return;
    }
    m_curUserInfo = loaded.cur;
    call(success);
}
