#pragma once
// The memory of the session: who is logged in, the system account, roles, current term, staff
// or student record, and the user's chat world (every known user, the friends, the groups with
// their members), kept in memory, in five archive files and in the local contact database.
//
// Threads. The fields and maps are read and changed on the GUI thread only. Operations called
// on another thread (the messaging kit delivers received messages on its own thread; the data
// loading runs on the global queue) hop to the GUI thread for their memory work, and the
// message-driven operations run there as a whole, so their notifications are posted on the GUI
// thread too. Database work runs on the shared database queue, synchronously for the caller.
//
// Confirmed changes (the user's own profile, friends, groups and members): the local writes
// are tried first in a transaction that is rolled back (a failed write reports its text with
// -1 and nothing is sent); then the request goes to the server; only the server's success
// writes the rows for good in a transaction of their own, then memory, the kit's caches and
// the notification follow in that order and success is called. No transaction stays open
// while a request is under way. A refusal leaves rows and memory as they were; a failed final
// commit is reported as a failure.
#include "foundation/store/ServiceProtocol.h"
#include "session/model/FriendUserInfoBO.h"
#include "session/model/GroupInfoBO.h"
#include "session/model/GroupInfoDTO.h"
#include "session/model/StaffInfoBO.h"
#include "session/model/StudentInfoBO.h"
#include "session/model/SysRoleBO.h"
#include "session/model/SysUserInfoBO.h"
#include "session/model/TermInfoBO.h"
#include "session/model/UserWholeInfo.h"
#include "session/service/IMHttpModels.h"

#include <QMap>
#include <QMetaType>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>

class IMKitBridge;
class DBDatabase;
class WholeUserInfoParts;

namespace UserInfoNotifications {
inline const QString kAddUserInfo = QStringLiteral("add_user_info");              // the new friend
inline const QString kUpdateUserInfo = QStringLiteral("update_user_info");        // the friend or user
inline const QString kDeleteUserInfo = QStringLiteral("delete_user_info");        // the friend's id
inline const QString kAddGroupInfo = QStringLiteral("add_group_info");            // the group
inline const QString kUpdateGroupInfo = QStringLiteral("update_group_info");      // the group
inline const QString kUpdateGroupUserInfo = QStringLiteral("update_group_user_info");  // the group
inline const QString kDeleteGroupInfo = QStringLiteral("delete_group_info");      // the group's id
} // namespace UserInfoNotifications

using UserInfoPtr = std::shared_ptr<BaseUserInfoBO>;
using FriendInfoPtr = std::shared_ptr<FriendUserInfoBO>;
using GroupInfoPtr = std::shared_ptr<GroupInfoBO>;
using GroupUserInfoPtr = std::shared_ptr<GroupUserInfoBO>;
// Notification objects: user and friend records, groups (ids travel as qint64).
Q_DECLARE_METATYPE(UserInfoPtr)
Q_DECLARE_METATYPE(FriendInfoPtr)
Q_DECLARE_METATYPE(GroupInfoPtr)

class WholeUserInfoService : public ServiceProtocol {
public:
    using UserDict = QMap<qint64, UserInfoPtr>;
    using FriendDict = QMap<qint64, FriendInfoPtr>;
    using GroupDict = QMap<qint64, GroupInfoPtr>;
    using Done = std::function<void()>;
    using Failure = std::function<void(qint64 code, const QString& message)>;

    static WholeUserInfoService& getInstance();
    WholeUserInfoService(const WholeUserInfoService&) = delete;
    WholeUserInfoService& operator=(const WholeUserInfoService&) = delete;

    // ---- loading (driven by the data loading) ----
    // Fetches the whole user information of curUserId, writes the users, relations, groups and
    // memberships in ONE transaction (rolled back entirely on the first failed write) and,
    // once that has committed, archives five parts: a failed load leaves no file and no row.
    // The maps are rebuilt from the reply. Exactly one callback, later, on the GUI thread.
    void loadResFromServer(LoadSuccess success, LoadFailure failure) override;
    // Rebuilds the session from the archive files and the tables (read on the caller's thread);
    // the maps are filled on the GUI thread and success is called there after them (at once
    // when called on the GUI thread). Never fails. The records are shared as a load from the
    // server shares them: a friend's all-users entry is the friend, a member's the member of
    // its last group (further memberships are copies); the own profile is a record of its own.
    void loadResFromLocal(LoadSuccess success, LoadFailure failure) override;
    // Empties the four contact tables (the request tables stay), forgets roles, term and
    // records (on the GUI thread: later when called elsewhere) and deletes the five archive
    // files; true when all five are gone.
    bool clearLocalCache() override;

    // ---- lookups ----
    // The maps belong to the GUI thread: the synchronous lookups read them there only and read
    // the database from other threads; the forms with a completion answer on the GUI thread.
    // The all-users entry, else the database row (not added to the map), else nothing.
    UserInfoPtr getUserInfoById(qint64 userId);
    // The friend (shown under its remark), else getUserInfoById, else the chat server's user
    // (not stored; nothing when the call fails). Called once; on the GUI thread when the server
    // had to be asked.
    void getUserInfoById(qint64 userId, std::function<void(UserInfoPtr)> completion);
    // The group of the map, else a group built from the database with its members (not added
    // to the map), else nothing.
    GroupInfoPtr getGroupInfoById(qint64 groupId);
    // Called only when the group is found.
    void getGroupInfoById(qint64 groupId, std::function<void(GroupInfoPtr)> completion);
    // From memory on the GUI thread; from the database elsewhere.
    GroupUserInfoPtr getGroupUserInfoByGroupId(qint64 groupId, qint64 memberId);
    // The name the kit shows for a member of a group: the friend's remark, else the card in the
    // group, else the nick name (GUI thread).
    RongUserInfo memberKitInfo(const GroupUserInfoBO& member) const;
    // A new messaging token: kept in curUserInfo and in the user's row.
    void getNewRCToken(qint64 userId, std::function<void(const GetNewRyTokenResult&)> success, Failure failure);

    // ---- own profile (confirmed changes; no notification) ----
    void updateMyPortrait(const QString& portraitUrl, Done success, Failure failure);
    void updateMyNickname(const QString& nickname, Done success, Failure failure);
    void updateMyTel(const QString& tel, Done success, Failure failure);
    void updateMySign(const QString& sign, Done success, Failure failure);
    // The server receives the district code only; the name stays on the device.
    void updateMyHome(qint64 home, const QString& homeName, Done success, Failure failure);

    // ---- friends ----
    // dealStatus 2 agrees (the user becomes a friend), any other code only records the answer.
    void dealFriendReq(qint64 reqId, qint64 dealStatus, const BaseUserInfoBO& userInfo, Done success,
                       Failure failure);
    void updateFriendDesc(const QString& friendsDesc, qint64 friendId, Done success, Failure failure);
    // The chat with the friend is removed once the server has confirmed the deletion.
    void deleteFriendById(qint64 friendId, Done success, Failure failure);
    // From received messages:
    void dealFriendReqResult(qint64 reqId, qint64 dealStatus, const BaseUserInfoBO& userInfo, Done success,
                             Failure failure);
    void deleteLocalFriend(qint64 friendId, Done success, Failure failure);
    void updateUserInfo(const BaseUserInfoBO& user, Done success, Failure failure);

    // ---- groups ----
    // The server first; its group is then stored with the creator's membership.
    void createGroup(const BaseGroupInfo& group, const QList<qint64>& tagList, Done success, Failure failure);
    void modifyWholeGroupInfo(const BaseGroupInfo& group, const QList<qint64>& groupTag, Done success,
                              Failure failure);
    // The group conversation is removed once the server has confirmed.
    void dismissGroup(qint64 groupId, Done success, Failure failure);
    void quitGroup(qint64 groupId, Done success, Failure failure);
    // From received messages:
    void addGroup(const GroupInfoDTO& group, Done success, Failure failure);
    void updateGroupInfo(const BaseGroupInfo& group, const QList<qint64>& tagArray, Done success, Failure failure);
    void deleteGroup(qint64 groupId, Done success, Failure failure);

    // ---- members ----
    void dealJoinGroupReq(qint64 reqId, qint64 groupId, const BaseUserInfoBO& newMember, qint64 dealStatus,
                          Done success, Failure failure);
    void kickMemberFromGroup(qint64 groupId, qint64 memberKicked, Done success, Failure failure);
    // role 2 makes a manager, 3 a plain member again.
    void promoteMember(qint64 memberId, qint64 groupId, qint64 role, Done success, Failure failure);
    void modifyGroupUserRole(qint64 role, qint64 memberId, qint64 groupId, Done success, Failure failure);
    void changeGroupUserDesc(const QString& groupUserDesc, qint64 groupId, qint64 memberId, qint64 operaterId,
                             Done success, Failure failure);
    // From received messages:
    void updateGroupById(qint64 groupId, qint64 memberId, qint64 groupUserRole, Done success, Failure failure);
    void addMember(const BaseUserInfoBO& user, qint64 groupId, Done success, Failure failure);
    void removeMember(qint64 memberId, qint64 groupId, Done success, Failure failure);
    void updateMember(const GroupUserInfoBO& member, qint64 groupId, Done success, Failure failure);

    // ---- fields (GUI thread) ----
    qint64 curUserId() const { return m_curUserId; }
    void setCurUserId(qint64 userId) { m_curUserId = userId; }
    UserInfoPtr curUserInfo() const { return m_curUserInfo; }
    void setCurUserInfo(UserInfoPtr user) { m_curUserInfo = std::move(user); }
    const std::optional<SysUserInfoBO>& sysUserInfo() const { return m_sysUserInfo; }
    void setSysUserInfo(std::optional<SysUserInfoBO> v) { m_sysUserInfo = std::move(v); }
    const std::optional<QList<SysRoleBO>>& sysRoleList() const { return m_sysRoleList; }
    void setSysRoleList(std::optional<QList<SysRoleBO>> v) { m_sysRoleList = std::move(v); }
    const std::optional<TermInfoBO>& curTerm() const { return m_curTerm; }
    void setCurTerm(std::optional<TermInfoBO> v) { m_curTerm = std::move(v); }
    const std::optional<StaffInfoBO>& staffInfo() const { return m_staffInfo; }
    void setStaffInfo(std::optional<StaffInfoBO> v) { m_staffInfo = std::move(v); }
    const std::optional<StudentInfoBO>& studentInfo() const { return m_studentInfo; }
    void setStudentInfo(std::optional<StudentInfoBO> v) { m_studentInfo = std::move(v); }
    // Absent until the first entry is added; readers treat an absent map as empty.
    const std::optional<UserDict>& curAllUserDict() const { return m_curAllUserDict; }
    void setCurAllUserDict(std::optional<UserDict> v) { m_curAllUserDict = std::move(v); }
    const std::optional<FriendDict>& curUserFriendDict() const { return m_curUserFriendDict; }
    void setCurUserFriendDict(std::optional<FriendDict> v) { m_curUserFriendDict = std::move(v); }
    const std::optional<GroupDict>& curUserGroupDict() const { return m_curUserGroupDict; }
    void setCurUserGroupDict(std::optional<GroupDict> v) { m_curUserGroupDict = std::move(v); }

    // The kit the service tells about names and removed conversations (the app's by default).
    void setIMKit(IMKitBridge* kit);
    IMKitBridge& imKit() const;

    // Tag ids joined with "," in list order ("" for none).
    static QString tagText(const QList<qint64>& tags);

    // Archive file names.
    static const QString kSysRoleListFile, kSysUserInfoFile, kCurrentTermFile, kStaffInfoFile, kStudentInfoFile;

private:
    WholeUserInfoService();
    ~WholeUserInfoService() override = default;

    struct LoadedSession;
    using Writes = std::function<QString(DBDatabase&)>;   // the failed write's text, or null
    using Send = std::function<void(Done, Failure)>;

    // Archives the parts and writes the rows of a loaded whole user information, building the
    // maps on the way (any thread); then the GUI thread takes it all over.
    static std::shared_ptr<LoadedSession> storeWholeUserInfo(WholeUserInfoParts& parts, qint64 owner);
    void installLoadedSession(LoadedSession& loaded, LoadSuccess success, LoadFailure failure);
    void confirmedChange(Writes writes, Send send, QString commitText, Done after, Done success, Failure failure,
                         std::optional<QString> serverFailureText = std::nullopt);
    static QString tryWrites(const Writes& writes, const QString& fallbackText);
    static QString applyWrites(const Writes& writes, const QString& commitText);
    // A change the server already made: the rows in one transaction, then `after` updates the
    // maps, then success; a failed write reports its text and leaves memory as it was.
    static void localChange(const Writes& writes, const QString& commitText, const Done& after, Done success,
                            Failure failure);

    FriendInfoPtr friendById(qint64 userId) const;
    GroupInfoPtr groupById(qint64 groupId) const;
    void putUser(const UserInfoPtr& user);
    // The record the session keeps for a user received from outside (see writeReceivedUser):
    // a known record takes the fields the received one carries, in place, so that every map
    // sharing it sees them; an unknown user is added as `asNew` (a copy of `user` when none).
    // The own record stays as it is. Returns the record kept.
    UserInfoPtr keepReceivedUser(const BaseUserInfoBO& user, UserInfoPtr asNew = nullptr);
    void putFriend(const FriendInfoPtr& friendInfo);
    void putGroup(const GroupInfoPtr& group);
    void setOwnValue(const std::function<void(BaseUserInfoBO&)>& set);
    qint64 ownUserId() const;
    QString ownNickname() const;
    void refreshMemberInKit(qint64 groupId, const GroupUserInfoBO& member);
    void postUpdateGroupUser(qint64 groupId);
    void applyGroupProfile(const BaseGroupInfo& edited, const QString& tags);
    void updateMemberRole(qint64 groupId, qint64 memberId, qint64 role);
    void addMemberToMemory(qint64 groupId, const BaseUserInfoBO& user);
    void removeGroupFromMemory(qint64 groupId);
    void removeFriendFromMemory(qint64 friendId);
    // A friend made from a received user (see keepReceivedUser), and what memory does with it.
    FriendUserInfoBO receivedFriend(const BaseUserInfoBO& user) const;
    void addFriendToMemory(const FriendUserInfoBO& received);

    qint64 m_curUserId = 0;
    UserInfoPtr m_curUserInfo;
    std::optional<SysUserInfoBO> m_sysUserInfo;
    std::optional<QList<SysRoleBO>> m_sysRoleList;
    std::optional<TermInfoBO> m_curTerm;
    std::optional<StaffInfoBO> m_staffInfo;
    std::optional<StudentInfoBO> m_studentInfo;
    std::optional<UserDict> m_curAllUserDict;
    std::optional<FriendDict> m_curUserFriendDict;
    std::optional<GroupDict> m_curUserGroupDict;
    IMKitBridge* m_kit = nullptr;
};
