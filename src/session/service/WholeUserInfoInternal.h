#pragma once
// The parts of WholeUserInfoService share these: the texts of failed writes, the relation
// codes, the small row builders and the record a load builds off the GUI thread. Only the
// service's own source files include it.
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

namespace WholeUserInfoInternal {
namespace Texts {
// load from the server
inline const QString kSaveGroup = QStringLiteral("保存群组信息失败");
inline const QString kSaveGroupRelation = QStringLiteral("保存群组关系失败");
inline const QString kSaveGroupMember = QStringLiteral("保存群组成员信息失败");
inline const QString kSaveHiddenUser = QStringLiteral("保存系统用户信息失败");
inline const QString kSaveFriend = QStringLiteral("保存好友信息失败");
inline const QString kSaveFriendRelation = QStringLiteral("保存好友关系失败");
inline const QString kSaveOwnUser = QStringLiteral("保存个人用户信息失败");
inline const QString kSaveAll = QStringLiteral("保存个人全部用户信息失败");
inline const QString kSaveToken = QStringLiteral("保存即时通讯令牌失败");
// own profile
inline const QString kPortrait = QStringLiteral("保存头像失败");
inline const QString kNickname = QStringLiteral("保存昵称失败");
inline const QString kTel = QStringLiteral("保存电话失败");
inline const QString kSign = QStringLiteral("保存签名失败");
inline const QString kHomeCode = QStringLiteral("保存家乡邮编失败");
inline const QString kHomeName = QStringLiteral("保存家乡名称失败");
inline const QString kHome = QStringLiteral("保存家乡失败");
// friends
inline const QString kDealRequest = QStringLiteral("本地处理请求失败");
inline const QString kAddFriend = QStringLiteral("增加好友失败");
inline const QString kRemark = QStringLiteral("修改备注失败");
inline const QString kDeleteFriend = QStringLiteral("删除好友失败");
inline const QString kUpdateUser = QStringLiteral("更新用户信息失败");
// groups
inline const QString kCreateGroup = QStringLiteral("创建群组失败");
inline const QString kUpdateGroup = QStringLiteral("更新群组信息失败");
inline const QString kDismissGroup = QStringLiteral("解散群组失败");
inline const QString kQuitGroup = QStringLiteral("退出群组失败");
inline const QString kAddGroup = QStringLiteral("增加群组失败");
inline const QString kDeleteGroup = QStringLiteral("删除群组失败");
// members
inline const QString kDealJoin = QStringLiteral("操作群组申请失败");
inline const QString kAddMemberRelation = QStringLiteral("新增用户关系失败");
inline const QString kKick = QStringLiteral("移出成员失败");
inline const QString kRole = QStringLiteral("群组角色变更失败");
inline const QString kCard = QStringLiteral("设置群名片失败");
inline const QString kAddMember = QStringLiteral("增加角色失败");
} // namespace Texts

constexpr qint64 kFriend = 1;
constexpr qint64 kDeletedFriend = 2;
constexpr qint64 kOwnRow = 3;
constexpr qint64 kAgreed = 2;
constexpr qint64 kRoleOwner = 1;
constexpr qint64 kRoleMember = 3;
constexpr qint64 kStatusJoined = 2;

// A null text: the write succeeded.
inline QString check(bool ok, const QString& text)
{
    return ok ? QString() : text;
}

inline QString idText(qint64 id)
{
    return QString::number(id);
}

inline void post(const QString& name, const QVariant& object)
{
    NotificationCenter::defaultCenter().postNotificationName(name, object);
}

inline void call(const WholeUserInfoService::Done& done)
{
    if (done) done();
}

inline void fail(const WholeUserInfoService::Failure& failure, qint64 code, const QString& message)
{
    if (failure) failure(code, message);
}

// The in-memory maps belong to the GUI thread. A call that arrives on another thread is posted
// there and the caller returns at once: a worker never waits for the GUI thread, which may
// itself be waiting for the pool (Qt's painting does). True when the call was handed on.
inline bool handedToMain(std::function<void()> again)
{
    if (Dispatch::isMainThread()) {
        return false;
    }
    // A burst of received notices hands over one change each: in order, a few per turn.
    Dispatch::mainInTurns(std::move(again));
    return true;
}

// Work on the maps from any thread: at once on the GUI thread, else behind the changes handed
// over before it (one queue, so a restore never lands after a later change and undoes it).
inline void onMainInOrder(std::function<void()> work)
{
    if (Dispatch::isMainThread()) {
        work();
    } else {
        Dispatch::mainInTurns(std::move(work));
    }
}

inline FriendInfoPtr makeFriend(const BaseUserInfoBO& user)
{
    auto friendInfo = std::make_shared<FriendUserInfoBO>();
    friendInfo->initWithBaseUserInfo(&user);
    friendInfo->friendsType = kFriend;
    return friendInfo;
}

inline GroupUserInfoPtr makeMember(const BaseUserInfoBO& user)
{
    auto member = std::make_shared<GroupUserInfoBO>();
    member->initWithBaseUserInfo(&user);
    member->groupUserDesc = QString();
    member->groupUserRole = kRoleMember;
    member->groupUserStatus = kStatusJoined;
    return member;
}

inline GroupRelationPO relationOf(qint64 groupId, const GroupUserInfoBO& member)
{
    GroupRelationPO row;
    row.groupId = groupId;
    row.memberId = member.userId;
    row.groupUserRole = member.groupUserRole;
    row.groupUserStatus = member.groupUserStatus;
    row.groupUserDesc = member.groupUserDesc;
    return row;
}

inline UserRelationPO friendRelation(qint64 owner, const FriendUserInfoBO& friendInfo)
{
    UserRelationPO row;
    row.userId = owner;
    row.relatedId = friendInfo.userId;
    row.friendsType = kFriend;
    row.friendsDesc = friendInfo.friendsDesc;
    return row;
}

// The row of a user received from outside (a notice, a group's member list, a request): it
// never blanks what the stored row holds, and the own row changes only through the calls about
// it (the own profile updates and the load), so a record of the own id writes nothing.
inline bool writeReceivedUser(const BaseUserInfoBO& user, qint64 ownId, DBDatabase& db)
{
    if (user.userId == ownId) {
        return true;
    }
    return UserInfoDao::getInstance().mergeUserInfo(user, db);
}

// Every table object is made once, outside any unit of work (making one runs a unit of its own).
inline void touchTables()
{
    UserInfoDao::getInstance();
    UserRelationDao::getInstance();
    GroupInfoDao::getInstance();
    GroupRelationDao::getInstance();
    AddFriendReqDao::getInstance();
    JoinGroupReqDao::getInstance();
}
} // namespace WholeUserInfoInternal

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

