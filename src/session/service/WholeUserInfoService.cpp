#include "WholeUserInfoService.h"

#include "foundation/net/CommonHttpTool.h"
#include "foundation/net/ServiceCall.h"
#include "foundation/store/AppSessionValues.h"
#include "foundation/store/KeyedArchiverUtil.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/im/IMMessage.h"
#include "platform/notification/NotificationCenter.h"
#include "session/db/AddFriendReqDao.h"
#include "session/db/DBHelper.h"
#include "session/db/GroupInfoDao.h"
#include "session/db/GroupRelationDao.h"
#include "session/db/JoinGroupReqDao.h"
#include "session/db/UserInfoDao.h"
#include "session/db/UserRelationDao.h"
#include "session/model/GetUserWholeInfoResult.h"
#include "session/service/IMHttpTool.h"
#include "session/service/IMKitBridge.h"
#include "session/service/WholeUserInfoParts.h"

#include <QHash>
#include <vector>

namespace {
namespace Texts {
// load from the server
const QString kSaveGroup = QStringLiteral("保存群组信息失败");
const QString kSaveGroupRelation = QStringLiteral("保存群组关系失败");
const QString kSaveGroupMember = QStringLiteral("保存群组成员信息失败");
const QString kSaveHiddenUser = QStringLiteral("保存系统用户信息失败");
const QString kSaveFriend = QStringLiteral("保存好友信息失败");
const QString kSaveFriendRelation = QStringLiteral("保存好友关系失败");
const QString kSaveOwnUser = QStringLiteral("保存个人用户信息失败");
const QString kSaveAll = QStringLiteral("保存个人全部用户信息失败");
const QString kSaveToken = QStringLiteral("保存即时通讯令牌失败");
// own profile
const QString kPortrait = QStringLiteral("保存头像失败");
const QString kNickname = QStringLiteral("保存昵称失败");
const QString kTel = QStringLiteral("保存电话失败");
const QString kSign = QStringLiteral("保存签名失败");
const QString kHomeCode = QStringLiteral("保存家乡邮编失败");
const QString kHomeName = QStringLiteral("保存家乡名称失败");
const QString kHome = QStringLiteral("保存家乡失败");
// friends
const QString kDealRequest = QStringLiteral("本地处理请求失败");
const QString kAddFriend = QStringLiteral("增加好友失败");
const QString kRemark = QStringLiteral("修改备注失败");
const QString kDeleteFriend = QStringLiteral("删除好友失败");
const QString kUpdateUser = QStringLiteral("更新用户信息失败");
// groups
const QString kCreateGroup = QStringLiteral("创建群组失败");
const QString kUpdateGroup = QStringLiteral("更新群组信息失败");
const QString kDismissGroup = QStringLiteral("解散群组失败");
const QString kQuitGroup = QStringLiteral("退出群组失败");
const QString kAddGroup = QStringLiteral("增加群组失败");
const QString kDeleteGroup = QStringLiteral("删除群组失败");
// members
const QString kDealJoin = QStringLiteral("操作群组申请失败");
const QString kAddMemberRelation = QStringLiteral("新增用户关系失败");
const QString kKick = QStringLiteral("移出成员失败");
const QString kRole = QStringLiteral("群组角色变更失败");
const QString kCard = QStringLiteral("设置群名片失败");
const QString kAddMember = QStringLiteral("增加角色失败");
} // namespace Texts

constexpr qint64 kFriend = 1;
constexpr qint64 kDeletedFriend = 2;
constexpr qint64 kOwnRow = 3;
constexpr qint64 kAgreed = 2;
constexpr qint64 kRoleOwner = 1;
constexpr qint64 kRoleMember = 3;
constexpr qint64 kStatusJoined = 2;

// A null text: the write succeeded.
QString check(bool ok, const QString& text)
{
    return ok ? QString() : text;
}

QString idText(qint64 id)
{
    return QString::number(id);
}

void post(const QString& name, const QVariant& object)
{
    NotificationCenter::defaultCenter().postNotificationName(name, object);
}

void call(const WholeUserInfoService::Done& done)
{
    if (done) done();
}

void fail(const WholeUserInfoService::Failure& failure, qint64 code, const QString& message)
{
    if (failure) failure(code, message);
}

// The in-memory maps belong to the GUI thread. A call that arrives on another thread is posted
// there and the caller returns at once: a worker never waits for the GUI thread, which may
// itself be waiting for the pool (Qt's painting does). True when the call was handed on.
bool handedToMain(std::function<void()> again)
{
    if (Dispatch::isMainThread()) {
        return false;
    }
    Dispatch::mainAsync(std::move(again));
    return true;
}

FriendInfoPtr makeFriend(const BaseUserInfoBO& user)
{
    auto friendInfo = std::make_shared<FriendUserInfoBO>();
    friendInfo->initWithBaseUserInfo(&user);
    friendInfo->friendsType = kFriend;
    return friendInfo;
}

GroupUserInfoPtr makeMember(const BaseUserInfoBO& user)
{
    auto member = std::make_shared<GroupUserInfoBO>();
    member->initWithBaseUserInfo(&user);
    member->groupUserDesc = QString();
    member->groupUserRole = kRoleMember;
    member->groupUserStatus = kStatusJoined;
    return member;
}

GroupRelationPO relationOf(qint64 groupId, const GroupUserInfoBO& member)
{
    GroupRelationPO row;
    row.groupId = groupId;
    row.memberId = member.userId;
    row.groupUserRole = member.groupUserRole;
    row.groupUserStatus = member.groupUserStatus;
    row.groupUserDesc = member.groupUserDesc;
    return row;
}

UserRelationPO friendRelation(qint64 owner, const FriendUserInfoBO& friendInfo)
{
    UserRelationPO row;
    row.userId = owner;
    row.relatedId = friendInfo.userId;
    row.friendsType = kFriend;
    row.friendsDesc = friendInfo.friendsDesc;
    return row;
}

// Every table object is made once, outside any unit of work (making one runs a unit of its own).
void touchTables()
{
    UserInfoDao::getInstance();
    UserRelationDao::getInstance();
    GroupInfoDao::getInstance();
    GroupRelationDao::getInstance();
    AddFriendReqDao::getInstance();
    JoinGroupReqDao::getInstance();
}
} // namespace

const QString WholeUserInfoService::kSysRoleListFile = QStringLiteral("SYS_ROLE_LIST");
const QString WholeUserInfoService::kSysUserInfoFile = QStringLiteral("SYS_USER_INFO");
const QString WholeUserInfoService::kCurrentTermFile = QStringLiteral("CURRENT_TERM_INFO");
const QString WholeUserInfoService::kStaffInfoFile = QStringLiteral("STAFF_INFO");
const QString WholeUserInfoService::kStudentInfoFile = QStringLiteral("STUDENT_INFO");

// What a load from the server stored, built off the GUI thread and handed to it afterwards:
// the archived parts, the maps, and the outcome of the rows' transaction.
struct WholeUserInfoService::LoadedSession {
    std::optional<QList<SysRoleBO>> roles;
    std::optional<SysUserInfoBO> sysUser;
    std::optional<TermInfoBO> term;
    std::optional<StaffInfoBO> staff;     // kept as it is when absent
    std::optional<StudentInfoBO> student;  // kept as it is when absent
    std::optional<UserDict> all;
    std::optional<FriendDict> friends;
    std::optional<GroupDict> groups;
    UserInfoPtr cur;
    bool committed = false;
    bool unreadable = false;   // a piece of the reply the one-pass reader did not take
    QString failedText;

    void putUser(qint64 id, UserInfoPtr user)
    {
        if (!all) all.emplace();
        all->insert(id, std::move(user));
    }
};

WholeUserInfoService& WholeUserInfoService::getInstance()
{
    static WholeUserInfoService service;
    return service;
}

WholeUserInfoService::WholeUserInfoService()
    : m_curUserId(AppSessionValues::getInstance().curUserId())
{
    qRegisterMetaType<UserInfoPtr>();
    qRegisterMetaType<FriendInfoPtr>();
    qRegisterMetaType<GroupInfoPtr>();
    touchTables();
}

void WholeUserInfoService::setIMKit(IMKitBridge* kit)
{
    m_kit = kit;
}

IMKitBridge& WholeUserInfoService::imKit() const
{
    return m_kit ? *m_kit : AppIMKitBridge::getInstance();
}

QString WholeUserInfoService::tagText(const QList<qint64>& tags)
{
    QStringList parts;
    for (qint64 tag : tags) {
        parts << QString::number(tag);
    }
    return parts.join(QLatin1Char(','));
}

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
                if (!users.createOrUpdateUserInfo(row, db)) {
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
    Dispatch::onMain([this, local, ownId, success] {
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
    Dispatch::onMain([this] {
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
    if (const auto row = UserInfoDao::getInstance().queryUserInfoById(userId)) {
        return std::make_shared<BaseUserInfoBO>(*row);
    }
    return nullptr;
}

void WholeUserInfoService::getUserInfoById(qint64 userId, std::function<void(UserInfoPtr)> completion)
{
    if (handedToMain([=, this] { getUserInfoById(userId, completion); })) return;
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

void WholeUserInfoService::getGroupInfoById(qint64 groupId, std::function<void(GroupInfoPtr)> completion)
{
    if (handedToMain([=, this] { getGroupInfoById(groupId, completion); })) return;
    if (GroupInfoPtr group = getGroupInfoById(groupId)) {
        if (completion) completion(group);
    }
}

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
            if (success) success(result);
        },
        failure);
}

// ======================= the confirmed change =======================

QString WholeUserInfoService::tryWrites(const Writes& writes, const QString& fallbackText)
{
    QString failed = fallbackText;
    DBQueue* queue = DBHelper::getDatabaseQueue();
    if (queue) {
        queue->inDatabase([&](DBDatabase& db) {
            if (!db.beginExclusiveTransaction()) {
                return;
            }
            failed = writes(db);
            db.rollback();
        });
    }
    return failed;
}

QString WholeUserInfoService::applyWrites(const Writes& writes, const QString& commitText)
{
    QString failed;
    DBQueue* queue = DBHelper::getDatabaseQueue();
    const bool committed = queue && queue->inTransaction([&](DBDatabase& db) {
        failed = writes(db);
        return failed.isNull();
    });
    if (committed) {
        return {};
    }
    return failed.isNull() ? commitText : failed;
}

void WholeUserInfoService::localChange(const Writes& writes, const QString& commitText, const Done& after,
                                       Done success, Failure failure)
{
    const QString failed = applyWrites(writes, commitText);
    if (!failed.isNull()) {
        fail(failure, -1, failed);
        return;
    }
    call(after);
    call(success);
}

void WholeUserInfoService::confirmedChange(Writes writes, Send send, QString commitText, Done after, Done success,
                                           Failure failure, std::optional<QString> serverFailureText)
{
    // The writes must be possible before the server is asked.
    const QString tried = tryWrites(writes, commitText);
    if (!tried.isNull()) {
        fail(failure, -1, tried);
        return;
    }
    send(
        [writes, commitText, after, success, failure] {
            const QString applied = applyWrites(writes, commitText);
            if (!applied.isNull()) {
                fail(failure, -1, applied);
                return;
            }
            call(after);
            call(success);
        },
        [failure, serverFailureText](qint64 code, const QString& message) {
            if (serverFailureText) {
                fail(failure, -1, *serverFailureText);
            } else {
                fail(failure, code, message);
            }
        });
}

// ======================= memory helpers (GUI thread) =======================

FriendInfoPtr WholeUserInfoService::friendById(qint64 userId) const
{
    return m_curUserFriendDict ? m_curUserFriendDict->value(userId) : nullptr;
}

GroupInfoPtr WholeUserInfoService::groupById(qint64 groupId) const
{
    return m_curUserGroupDict ? m_curUserGroupDict->value(groupId) : nullptr;
}

void WholeUserInfoService::putUser(const UserInfoPtr& user)
{
    if (!m_curAllUserDict) m_curAllUserDict.emplace();
    m_curAllUserDict->insert(user->userId.value_or(0), user);
}

void WholeUserInfoService::putFriend(const FriendInfoPtr& friendInfo)
{
    if (!m_curUserFriendDict) m_curUserFriendDict.emplace();
    m_curUserFriendDict->insert(friendInfo->userId.value_or(0), friendInfo);
}

void WholeUserInfoService::putGroup(const GroupInfoPtr& group)
{
    if (!m_curUserGroupDict) m_curUserGroupDict.emplace();
    m_curUserGroupDict->insert(group->groupId.value_or(0), group);
}

qint64 WholeUserInfoService::ownUserId() const
{
    return m_curUserInfo && m_curUserInfo->userId ? *m_curUserInfo->userId : m_curUserId;
}

QString WholeUserInfoService::ownNickname() const
{
    return m_curUserInfo ? m_curUserInfo->userNickName.value_or(QString()) : QString();
}

void WholeUserInfoService::setOwnValue(const std::function<void(BaseUserInfoBO&)>& set)
{
    const qint64 id = ownUserId();
    if (m_curUserInfo) set(*m_curUserInfo);
    if (m_curAllUserDict) {
        if (const UserInfoPtr entry = m_curAllUserDict->value(id); entry && entry != m_curUserInfo) set(*entry);
    }
}

RongUserInfo WholeUserInfoService::memberKitInfo(const GroupUserInfoBO& member) const
{
    RongUserInfo info = member.getRongGroupUserInfo();
    const FriendInfoPtr friendInfo = friendById(member.userId.value_or(0));
    if (friendInfo && friendInfo->friendsDesc && !friendInfo->friendsDesc->isEmpty()) {
        info.name = *friendInfo->friendsDesc;
    }
    return info;
}

void WholeUserInfoService::refreshMemberInKit(qint64 groupId, const GroupUserInfoBO& member)
{
    const qint64 id = member.userId.value_or(0);
    imKit().refreshGroupUserInfoCache(memberKitInfo(member), idText(id), idText(groupId));
}

void WholeUserInfoService::postUpdateGroupUser(qint64 groupId)
{
    post(UserInfoNotifications::kUpdateGroupUserInfo, QVariant::fromValue(groupById(groupId)));
}

void WholeUserInfoService::applyGroupProfile(const BaseGroupInfo& edited, const QString& tags)
{
    const GroupInfoPtr group = groupById(edited.groupId.value_or(0));
    if (!group) {
        return;
    }
    group->groupName = edited.groupName;
    group->groupFlag = edited.groupFlag;
    group->groupType = edited.groupType;
    group->groupDesc = edited.groupDesc;
    group->groupTagsId = tags;
}

void WholeUserInfoService::updateMemberRole(qint64 groupId, qint64 memberId, qint64 role)
{
    if (const GroupUserInfoPtr member = getGroupUserInfoByGroupId(groupId, memberId)) {
        member->groupUserRole = role;
    }
}

void WholeUserInfoService::addMemberToMemory(qint64 groupId, const BaseUserInfoBO& user)
{
    putUser(std::make_shared<BaseUserInfoBO>(user));
    if (const GroupInfoPtr group = groupById(groupId)) {
        if (!group->groupMemberDict) group->groupMemberDict.emplace();
        group->groupMemberDict->insert(user.userId.value_or(0), makeMember(user));
    }
}

void WholeUserInfoService::removeGroupFromMemory(qint64 groupId)
{
    if (m_curUserGroupDict) m_curUserGroupDict->remove(groupId);
}

void WholeUserInfoService::removeFriendFromMemory(qint64 friendId)
{
    if (m_curUserFriendDict) m_curUserFriendDict->remove(friendId);
}

void WholeUserInfoService::addFriendToMemory(const BaseUserInfoBO& user)
{
    const FriendInfoPtr friendInfo = makeFriend(user);
    putFriend(friendInfo);
    putUser(friendInfo);
    post(UserInfoNotifications::kAddUserInfo, QVariant::fromValue(friendInfo));
}

// ======================= own profile =======================

void WholeUserInfoService::updateMyPortrait(const QString& portraitUrl, Done success, Failure failure)
{
    const qint64 id = ownUserId();
    confirmedChange(
        [id, portraitUrl](DBDatabase& db) {
            return check(UserInfoDao::getInstance().updateUserInfoById(id, QStringLiteral("userPortrait"), portraitUrl, db),
                         Texts::kPortrait);
        },
        [id, portraitUrl](Done ok, Failure ko) { IMHttpTool::modifyUserInfoPortrait(id, portraitUrl, ok, ko); },
        Texts::kPortrait,
        [this, id, portraitUrl] {
            setOwnValue([&](BaseUserInfoBO& u) { u.userPortrait = portraitUrl; });
            if (m_curUserInfo) imKit().refreshUserInfoCache(m_curUserInfo->BaseUserInfoBO::getRongUserInfo(), idText(id));
        },
        std::move(success), std::move(failure));
}

void WholeUserInfoService::updateMyNickname(const QString& nickname, Done success, Failure failure)
{
    const qint64 id = ownUserId();
    confirmedChange(
        [id, nickname](DBDatabase& db) {
            return check(UserInfoDao::getInstance().updateUserInfoById(id, QStringLiteral("userNickName"), nickname, db),
                         Texts::kNickname);
        },
        [id, nickname](Done ok, Failure ko) { IMHttpTool::modifyUserInfoNickname(id, nickname, ok, ko); },
        Texts::kNickname,
        [this, id, nickname] {
            setOwnValue([&](BaseUserInfoBO& u) { u.userNickName = nickname; });
            if (m_curUserInfo) imKit().refreshUserInfoCache(m_curUserInfo->BaseUserInfoBO::getRongUserInfo(), idText(id));
        },
        std::move(success), std::move(failure));
}

void WholeUserInfoService::updateMyTel(const QString& tel, Done success, Failure failure)
{
    const qint64 id = ownUserId();
    confirmedChange(
        [id, tel](DBDatabase& db) {
            return check(UserInfoDao::getInstance().updateUserInfoById(id, QStringLiteral("userTel"), tel, db), Texts::kTel);
        },
        [id, tel](Done ok, Failure ko) { IMHttpTool::modifyUserInfoTel(id, tel, ok, ko); }, Texts::kTel,
        [this, tel] { setOwnValue([&](BaseUserInfoBO& u) { u.userTel = tel; }); }, std::move(success),
        std::move(failure));
}

void WholeUserInfoService::updateMySign(const QString& sign, Done success, Failure failure)
{
    const qint64 id = ownUserId();
    confirmedChange(
        [id, sign](DBDatabase& db) {
            return check(UserInfoDao::getInstance().updateUserInfoById(id, QStringLiteral("userSign"), sign, db),
                         Texts::kSign);
        },
        [id, sign](Done ok, Failure ko) { IMHttpTool::modifyUserInfoSign(id, sign, ok, ko); }, Texts::kSign,
        [this, sign] { setOwnValue([&](BaseUserInfoBO& u) { u.userSign = sign; }); }, std::move(success),
        std::move(failure));
}

void WholeUserInfoService::updateMyHome(qint64 home, const QString& homeName, Done success, Failure failure)
{
    const qint64 id = ownUserId();
    confirmedChange(
        [id, home, homeName](DBDatabase& db) {
            UserInfoDao& dao = UserInfoDao::getInstance();
            if (!dao.updateUserInfoById(id, QStringLiteral("userHome"), home, db)) return Texts::kHomeCode;
            return check(dao.updateUserInfoById(id, QStringLiteral("userHomeName"), homeName, db), Texts::kHomeName);
        },
        [id, home](Done ok, Failure ko) { IMHttpTool::modifyUserInfoHome(id, home, ok, ko); }, Texts::kHome,
        [this, home, homeName] {
            setOwnValue([&](BaseUserInfoBO& u) {
                u.userHome = home;
                u.userHomeName = homeName;
            });
        },
        std::move(success), std::move(failure));
}

// ======================= friends =======================

void WholeUserInfoService::dealFriendReq(qint64 reqId, qint64 dealStatus, const BaseUserInfoBO& userInfo,
                                         Done success, Failure failure)
{
    const qint64 owner = ownUserId();
    const FriendUserInfoBO friendRow = *makeFriend(userInfo);
    confirmedChange(
        [reqId, dealStatus, owner, friendRow](DBDatabase& db) {
            if (!AddFriendReqDao::getInstance().updateReqById(reqId, dealStatus, db)) return Texts::kDealRequest;
            if (dealStatus != kAgreed) return QString();
            if (!UserInfoDao::getInstance().createOrUpdateUserInfo(friendRow, db)) return Texts::kAddFriend;
            return check(UserRelationDao::getInstance().createOrUpdateUserRelation(friendRelation(owner, friendRow), db),
                         Texts::kAddFriend);
        },
        [reqId, dealStatus](Done ok, Failure ko) { IMHttpTool::dealFriendRequest(reqId, dealStatus, ok, ko); },
        dealStatus == kAgreed ? Texts::kAddFriend : Texts::kDealRequest,
        [this, dealStatus, userInfo] {
            if (dealStatus == kAgreed) addFriendToMemory(userInfo);
        },
        std::move(success), std::move(failure));
}

void WholeUserInfoService::updateFriendDesc(const QString& friendsDesc, qint64 friendId, Done success,
                                            Failure failure)
{
    const qint64 owner = ownUserId();
    confirmedChange(
        [owner, friendId, friendsDesc](DBDatabase& db) {
            return check(UserRelationDao::getInstance().updateUserRelationById(owner, friendId, friendsDesc, db),
                         Texts::kRemark);
        },
        [owner, friendId, friendsDesc](Done ok, Failure ko) {
            IMHttpTool::modifyRemarkName(owner, friendId, friendsDesc, ok, ko);
        },
        Texts::kRemark,
        [this, friendId, friendsDesc] {
            const FriendInfoPtr friendInfo = friendById(friendId);
            if (!friendInfo) {
                return;  // only friends have remarks; the row alone changed
            }
            friendInfo->friendsDesc = friendsDesc;
            putFriend(friendInfo);
            imKit().refreshUserInfoCache(friendInfo->getRongUserInfo(), idText(friendId));
            if (m_curUserGroupDict) {
                for (const GroupInfoPtr& group : std::as_const(*m_curUserGroupDict)) {
                    if (!group->groupMemberDict) continue;
                    if (const GroupUserInfoPtr member = group->groupMemberDict->value(friendId)) {
                        refreshMemberInKit(group->groupId.value_or(0), *member);
                    }
                }
            }
            post(UserInfoNotifications::kUpdateUserInfo, QVariant::fromValue(friendInfo));
        },
        std::move(success), std::move(failure));
}

void WholeUserInfoService::deleteFriendById(qint64 friendId, Done success, Failure failure)
{
    const qint64 owner = ownUserId();
    confirmedChange(
        [owner, friendId](DBDatabase& db) {
            return check(UserRelationDao::getInstance().updateUserRelationById(owner, friendId, kDeletedFriend, db),
                         Texts::kDeleteFriend);
        },
        [owner, friendId](Done ok, Failure ko) { IMHttpTool::deleteFriend(owner, friendId, ok, ko); },
        Texts::kDeleteFriend,
        [this, friendId] {
            removeFriendFromMemory(friendId);
            // The chat goes only once the server has ended the friendship.
            imKit().removeConversation(IMConversationTypePrivate, idText(friendId));
            post(UserInfoNotifications::kDeleteUserInfo, QVariant::fromValue(friendId));
        },
        std::move(success), std::move(failure), Texts::kDeleteFriend);
}

void WholeUserInfoService::dealFriendReqResult(qint64 reqId, qint64 dealStatus, const BaseUserInfoBO& userInfo,
                                               Done success, Failure failure)
{
    if (handedToMain([=, this] { dealFriendReqResult(reqId, dealStatus, userInfo, success, failure); })) return;
    const qint64 owner = ownUserId();
    const FriendUserInfoBO friendRow = *makeFriend(userInfo);
    if (DBQueue* queue = DBHelper::getDatabaseQueue()) {
        queue->inDatabase([&](DBDatabase& db) {
            AddFriendReqDao::getInstance().updateReqById(reqId, dealStatus, db);
            if (dealStatus == kAgreed) {
                UserInfoDao::getInstance().createOrUpdateUserInfo(friendRow, db);
                UserRelationDao::getInstance().createOrUpdateUserRelation(friendRelation(owner, friendRow), db);
            }
        });
    }
    if (dealStatus == kAgreed) addFriendToMemory(userInfo);
    call(success);
}

void WholeUserInfoService::deleteLocalFriend(qint64 friendId, Done success, Failure failure)
{
    if (handedToMain([=, this] { deleteLocalFriend(friendId, success, failure); })) return;
    const qint64 owner = ownUserId();
    if (DBQueue* queue = DBHelper::getDatabaseQueue()) {
        queue->inDatabase([&](DBDatabase& db) {
            UserRelationDao::getInstance().updateUserRelationById(owner, friendId, kDeletedFriend, db);
        });
    }
    removeFriendFromMemory(friendId);
    post(UserInfoNotifications::kDeleteUserInfo, QVariant::fromValue(friendId));
    call(success);
}

void WholeUserInfoService::updateUserInfo(const BaseUserInfoBO& user, Done success, Failure failure)
{
    if (handedToMain([=, this] { updateUserInfo(user, success, failure); })) return;
    localChange(
        [user](DBDatabase& db) {
            return check(UserInfoDao::getInstance().createOrUpdateUserInfo(user, db), Texts::kUpdateUser);
        },
        Texts::kUpdateUser,
        [=, this] {
            const qint64 id = user.userId.value_or(0);
            const auto received = std::make_shared<BaseUserInfoBO>(user);
            putUser(received);
            if (const FriendInfoPtr friendInfo = friendById(id)) {
                friendInfo->initWithBaseUserInfo(&user);
                imKit().refreshUserInfoCache(friendInfo->getRongUserInfo(), idText(id));
            }
            if (m_curUserGroupDict) {
                for (const GroupInfoPtr& group : std::as_const(*m_curUserGroupDict)) {
                    if (!group->groupMemberDict) continue;
                    if (const GroupUserInfoPtr member = group->groupMemberDict->value(id)) {
                        member->initWithBaseUserInfo(&user);
                        refreshMemberInKit(group->groupId.value_or(0), *member);
                    }
                }
            }
            post(UserInfoNotifications::kUpdateUserInfo, QVariant::fromValue(UserInfoPtr(received)));
        },
        std::move(success), std::move(failure));
}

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
    qsizetype written = 0;  // members whose two rows were written
    const QString failed = applyWrites(
        [&](DBDatabase& db) {
            written = 0;
            if (!group.groupId || !GroupInfoDao::getInstance().createOrUpdateGroupInfo(group, db)) return Texts::kAddGroup;
            for (const GroupUserInfoBO& member : members) {
                if (!GroupRelationDao::getInstance().createOrUpdateGroupRelation(relationOf(groupId, member), db)
                    || !UserInfoDao::getInstance().createOrUpdateUserInfo(member, db)) {
                    return Texts::kAddGroup;
                }
                ++written;
            }
            return QString();
        },
        Texts::kAddGroup);
    // Each member is known as a user as soon as its rows were written, even when a later one fails.
    for (qsizetype i = 0; i < written; ++i) {
        const qint64 id = members[i].userId.value_or(0);
        if (admitted->groupMemberDict && admitted->groupMemberDict->contains(id)) {
            putUser(admitted->groupMemberDict->value(id));
        }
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
            if (!UserInfoDao::getInstance().createOrUpdateUserInfo(newMember, db)) return Texts::kAddMemberRelation;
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
    localChange(
        [user, member, groupId](DBDatabase& db) {
            if (!UserInfoDao::getInstance().createOrUpdateUserInfo(user, db)) return Texts::kAddMember;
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
