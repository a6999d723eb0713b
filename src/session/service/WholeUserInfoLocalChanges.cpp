/*
 * Keeps the database, the session's in-memory maps, the chat kit's cache and the listeners in step
 * when the own profile or a friend changes. Changes the user makes go through confirmedChange: a
 * trial run of the database writes, the server call, the real writes, then memory, kit and
 * notifications. Changes that need no server call write to the database and go straight on to
 * memory. A Writes function returns a null string for success and an error text otherwise. The
 * maps are optionals, created on first insert, and hold shared pointers, so one record can sit in
 * several maps and a field set on it shows in each.
 */
#include "WholeUserInfoInternal.h"

// Local changes: the confirmed-change machinery, the memory helpers, the own profile and
// the friends.

using namespace WholeUserInfoInternal;

// ======================= the confirmed change =======================

QString WholeUserInfoService::tryWrites(const Writes& writes, const QString& fallbackText)
{
    // The fallback text stands until the writes have run, so a missing queue or a transaction that
    // cannot begin is reported as a failure and does not pass for the null that means success.
    QString failed = fallbackText;
    DBQueue* queue = DBHelper::getDatabaseQueue();
    if (queue) {
        queue->inDatabase([&](DBDatabase& db) {
            if (!db.beginExclusiveTransaction()) {
                return;
            }
            failed = writes(db);
            // The trial is undone whether the writes succeeded or not. Just their verdict leaves
            // this method, and applyWrites later repeats the same writes for real.
            db.rollback();
        });
    }
    return failed;
}

// Runs the writes in one transaction and returns null only when inTransaction reports true. A text
// from the writes makes the lambda return false and is passed on as it is. If the writes returned
// null but there was no queue or the transaction still failed, the caller gets commitText, so a
// failure has a text of its own.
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

// Applies the writes without a trial run or a server call. Memory is touched by after only once
// the database has accepted the change, and success comes last, so the caller's handler already
// sees the new state. On failure neither of them runs.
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

// The writes run twice, once in the trial and once after the server agrees, so they must touch
// nothing but the db handle they are given and must not use up what they capture. The arguments
// are taken by value because the server's answer can arrive after this call, and its caller's
// locals, are gone.
void WholeUserInfoService::confirmedChange(Writes writes, Send send, QString commitText, Done after, Done success,
                                           Failure failure, std::optional<QString> serverFailureText)
{
    // The writes must be possible before the server is asked.
    const QString tried = tryWrites(writes, commitText);
    if (!tried.isNull()) {
        fail(failure, -1, tried);
        return;
    }
    // From here exactly one of two paths should answer the caller: the first lambda for the
    // server's consent, the second for its refusal.
    send(
        [writes, commitText, after, success, failure] {
            // The trial does not guarantee this run, since the database may have changed while the
            // server was answering. If it fails, after is skipped and memory keeps its old values.
            const QString applied = applyWrites(writes, commitText);
            if (!applied.isNull()) {
                fail(failure, -1, applied);
                return;
            }
            call(after);
            call(success);
        },
        [failure, serverFailureText](qint64 code, const QString& message) {
            // A given serverFailureText hides the server's own answer: code 500 with some message
            // becomes -1 with the fixed text. Without it, 500 and the message go through
            // unchanged.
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
    // Null covers both cases, no map yet and no such id, because value returns an empty pointer
    // for a key it does not find.
    return m_curUserFriendDict ? m_curUserFriendDict->value(userId) : nullptr;
}

GroupInfoPtr WholeUserInfoService::groupById(qint64 groupId) const
{
    return m_curUserGroupDict ? m_curUserGroupDict->value(groupId) : nullptr;
}

// Replaces whatever record is held under the same id. Those who still hold the old pointer no
// longer see later changes, which is why keepReceivedUser merges fields instead where it can. A
// record without an id is filed under 0.
void WholeUserInfoService::putUser(const UserInfoPtr& user)
{
    if (!m_curAllUserDict) m_curAllUserDict.emplace();
    m_curAllUserDict->insert(user->userId.value_or(0), user);
}

// Returns the record the session holds for a received user, adding one if needed. The own record
// is returned untouched, so received data cannot overwrite the own profile. Another known user
// takes the new fields in place, which keeps existing pointers valid. An unknown user is stored as
// asNew if the caller supplied a record, or else as a fresh copy.
UserInfoPtr WholeUserInfoService::keepReceivedUser(const BaseUserInfoBO& user, UserInfoPtr asNew)
{
    const qint64 id = user.userId.value_or(0);
    const UserInfoPtr known = m_curAllUserDict ? m_curAllUserDict->value(id) : nullptr;
    // A user without an id never matches here, as an empty optional is not equal to a number. The
    // own user falls through and is stored as new only when no record of it exists yet.
    if (user.userId == ownUserId() && (m_curUserInfo || known)) {
        return m_curUserInfo ? m_curUserInfo : known;
    }
    if (known) {
        known->takeFieldsOf(user);
        return known;
    }
    if (!asNew) asNew = std::make_shared<BaseUserInfoBO>(user);
    putUser(asNew);
    return asNew;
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

// The profile's id wins. m_curUserId serves while there is no profile, or while the profile has no
// id.
qint64 WholeUserInfoService::ownUserId() const
{
    return m_curUserInfo && m_curUserInfo->userId ? *m_curUserInfo->userId : m_curUserId;
}

QString WholeUserInfoService::ownNickname() const
{
    return m_curUserInfo ? m_curUserInfo->userNickName.value_or(QString()) : QString();
}

// The own user can be held twice, as the profile and as an entry of the user map, and these may be
// one object or two. Both must change to stay alike, and the pointer comparison keeps set from
// running twice on a shared object.
void WholeUserInfoService::setOwnValue(const std::function<void(BaseUserInfoBO&)>& set)
{
    const qint64 id = ownUserId();
    if (m_curUserInfo) set(*m_curUserInfo);
    if (m_curAllUserDict) {
        if (const UserInfoPtr entry = m_curAllUserDict->value(id); entry && entry != m_curUserInfo) set(*entry);
    }
}

// The remark the user gave a friend takes precedence over the name the member has in the group.
// With the remark "Ann" the kit shows Ann; with a missing or empty remark the name from
// getRongGroupUserInfo stays.
RongUserInfo WholeUserInfoService::memberKitInfo(const GroupUserInfoBO& member) const
{
    RongUserInfo info = member.getRongGroupUserInfo();
    const FriendInfoPtr friendInfo = friendById(member.userId.value_or(0));
    if (friendInfo && friendInfo->friendsDesc && !friendInfo->friendsDesc->isEmpty()) {
        info.name = *friendInfo->friendsDesc;
    }
    return info;
}

// Reads the remark through friendById, so a changed remark must be in the friend map before this
// is called.
void WholeUserInfoService::refreshMemberInKit(qint64 groupId, const GroupUserInfoBO& member)
{
    const qint64 id = member.userId.value_or(0);
    imKit().refreshGroupUserInfoCache(memberKitInfo(member), idText(id), idText(groupId));
}

// The payload is the held group record itself, or a null pointer if the group is not in memory.
void WholeUserInfoService::postUpdateGroupUser(qint64 groupId)
{
    post(UserInfoNotifications::kUpdateGroupUserInfo, QVariant::fromValue(groupById(groupId)));
}

// Edits the held group in place, so its members and the fields not listed here survive. A group
// that is not in memory is left alone.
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
    // This reaches the held member only on the GUI thread. On another thread the lookup builds a
    // new group from the database, and the role would be set on that passing copy.
    if (const GroupUserInfoPtr member = getGroupUserInfoByGroupId(groupId, memberId)) {
        member->groupUserRole = role;
    }
}

// The user is kept even when the group is not in memory. The member is built from the kept record
// and not from the received one, so for the own user it carries the own profile's values.
void WholeUserInfoService::addMemberToMemory(qint64 groupId, const BaseUserInfoBO& user)
{
    const UserInfoPtr known = keepReceivedUser(user);
    if (const GroupInfoPtr group = groupById(groupId)) {
        if (!group->groupMemberDict) group->groupMemberDict.emplace();
        group->groupMemberDict->insert(user.userId.value_or(0), makeMember(*known));
    }
}

void WholeUserInfoService::removeGroupFromMemory(qint64 groupId)
{
    if (m_curUserGroupDict) m_curUserGroupDict->remove(groupId);
}

// Only the friendship goes. The record in the map of all users stays, as groups and chats may
// still refer to that user.
void WholeUserInfoService::removeFriendFromMemory(qint64 friendId)
{
    if (m_curUserFriendDict) m_curUserFriendDict->remove(friendId);
}

// Returns a value and not a shared record, so the caller can carry the same snapshot through the
// trial, the server call, the real writes and the update of memory.
FriendUserInfoBO WholeUserInfoService::receivedFriend(const BaseUserInfoBO& user) const
{
    FriendUserInfoBO friendRow = *makeFriend(user);
    // A friend already held keeps the remark the user gave it.
    if (const FriendInfoPtr held = friendById(user.userId.value_or(0))) friendRow.friendsDesc = held->friendsDesc;
    return friendRow;
}

void WholeUserInfoService::addFriendToMemory(const FriendUserInfoBO& received)
{
    // The received fields are first merged into the kept record and the friend is made from the
    // result. The remark is set separately, because the kept record is handled as a plain user and
    // carries none.
    const FriendInfoPtr friendInfo = makeFriend(*keepReceivedUser(received));
    friendInfo->friendsDesc = received.friendsDesc;
    putFriend(friendInfo);
    // The friend becomes the user's record, as after a load (never the own record).
    if (friendInfo->userId != ownUserId()) putUser(friendInfo);
    post(UserInfoNotifications::kAddUserInfo, QVariant::fromValue(friendInfo));
}

// ======================= own profile =======================

void WholeUserInfoService::updateMyPortrait(const QString& portraitUrl, Done success, Failure failure)
{
    // The id is read once and captured, so the database row, the server call and the kit refresh
    // all concern the same user even if the session changes before the answer comes.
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
            // The qualified call uses the base class's version even if the record is of a derived
            // type with its own. The refresh follows setOwnValue so that the kit gets the new
            // portrait.
            if (m_curUserInfo) imKit().refreshUserInfoCache(m_curUserInfo->BaseUserInfoBO::getRongUserInfo(), idText(id));
        },
        std::move(success), std::move(failure));
}

// Takes the same path as the portrait. The kit is refreshed here too, after the new name is in the
// profile.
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

// The number goes to the database, the server and memory. Unlike the portrait and nickname, it
// triggers no refresh of the kit.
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

// The code and its name are two columns but one change: both are written in the same transaction,
// and both are set in memory. The server is sent only the code.
void WholeUserInfoService::updateMyHome(qint64 home, const QString& homeName, Done success, Failure failure)
{
    const qint64 id = ownUserId();
    confirmedChange(
        [id, home, homeName](DBDatabase& db) {
            UserInfoDao& dao = UserInfoDao::getInstance();
            // Stops at the first failure, so the text tells which column failed: kHomeCode for
            // this one, kHomeName for the next.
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
    // Taken before anything is sent, so a remark already held for this user goes into the relation
    // row and back into memory.
    const FriendUserInfoBO friendRow = receivedFriend(userInfo);
    confirmedChange(
        [reqId, dealStatus, owner, friendRow](DBDatabase& db) {
            if (!AddFriendReqDao::getInstance().updateReqById(reqId, dealStatus, db)) return Texts::kDealRequest;
            // Any answer but consent ends here, with the request's status as its single write; the
            // null string means success. Consent goes on to the user row and then the relation
            // row, and a failure in either fails the whole set.
            if (dealStatus != kAgreed) return QString();
            if (!writeReceivedUser(friendRow, owner, db)) return Texts::kAddFriend;
            return check(UserRelationDao::getInstance().createOrUpdateUserRelation(friendRelation(owner, friendRow), db),
                         Texts::kAddFriend);
        },
        [reqId, dealStatus](Done ok, Failure ko) { IMHttpTool::dealFriendRequest(reqId, dealStatus, ok, ko); },
        dealStatus == kAgreed ? Texts::kAddFriend : Texts::kDealRequest,
        [this, dealStatus, friendRow] {
            // A refused request changes nothing in the maps, as no friend came of it.
            if (dealStatus == kAgreed) addFriendToMemory(friendRow);
        },
        std::move(success), std::move(failure));
}

// Stores the remark and then spreads it to the places that show it: the friend's entry in the kit,
// the person's entry in each held group, and the listeners.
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
            // Must come before the refreshes below, since memberKitInfo looks the remark up in
            // this record. An emptied remark makes the groups show the member's own group name
            // again.
            friendInfo->friendsDesc = friendsDesc;
            putFriend(friendInfo);
            imKit().refreshUserInfoCache(friendInfo->getRongUserInfo(), idText(friendId));
            if (m_curUserGroupDict) {
                // Iterating over a const view keeps the Qt container from detaching, that is from
                // copying itself if its data is shared.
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

// The relation row is marked with kDeletedFriend, not removed. The last argument sets a fixed text
// for server failures, so the caller gets -1 and kDeleteFriend whatever the server answered.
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

// Records the outcome of a request locally, without asking the server. Consent brings the same
// user row, relation row and memory update as in dealFriendReq.
void WholeUserInfoService::dealFriendReqResult(qint64 reqId, qint64 dealStatus, const BaseUserInfoBO& userInfo,
                                               Done success, Failure failure)
{
    // Off the GUI thread the call is repeated there and this one ends. The lambda copies its
    // arguments, including the user behind the reference, so they outlive the caller.
    if (handedToMain([=, this] { dealFriendReqResult(reqId, dealStatus, userInfo, success, failure); })) return;
    const qint64 owner = ownUserId();
    const FriendUserInfoBO friendRow = receivedFriend(userInfo);
    if (DBQueue* queue = DBHelper::getDatabaseQueue()) {
        queue->inDatabase([&](DBDatabase& db) {
            AddFriendReqDao::getInstance().updateReqById(reqId, dealStatus, db);
            if (dealStatus == kAgreed) {
                writeReceivedUser(friendRow, owner, db);
                UserRelationDao::getInstance().createOrUpdateUserRelation(friendRelation(owner, friendRow), db);
            }
        });
    }
    if (dealStatus == kAgreed) addFriendToMemory(friendRow);
    call(success);
}

// The local counterpart of deleteFriendById: it marks the relation row, drops the friend from
// memory and tells the listeners, but sends nothing to the server and leaves the conversation in
// the kit.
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

// Takes in newer data about another user. The row is written first, then each record held for that
// user is brought up to date: the one in the map of all users, the friend and the group members.
void WholeUserInfoService::updateUserInfo(const BaseUserInfoBO& user, Done success, Failure failure)
{
    if (handedToMain([=, this] { updateUserInfo(user, success, failure); })) return;
    const qint64 owner = ownUserId();
    if (user.userId == owner) {
        // Another user's profile by its kind: the own record changes only through its own calls.
        call(success);
        return;
    }
    localChange(
        [user, owner](DBDatabase& db) { return check(writeReceivedUser(user, owner, db), Texts::kUpdateUser); },
        Texts::kUpdateUser,
        [=, this] {
            const qint64 id = user.userId.value_or(0);
            const UserInfoPtr kept = keepReceivedUser(user);
            // The friend may be the very object just merged or a separate one. Taking the fields
            // again does no harm in the first case and is needed in the second.
            if (const FriendInfoPtr friendInfo = friendById(id)) {
                friendInfo->takeFieldsOf(user);
                imKit().refreshUserInfoCache(friendInfo->getRongUserInfo(), idText(id));
            }
            if (m_curUserGroupDict) {
                for (const GroupInfoPtr& group : std::as_const(*m_curUserGroupDict)) {
                    if (!group->groupMemberDict) continue;
                    if (const GroupUserInfoPtr member = group->groupMemberDict->value(id)) {
                        // Members can be objects of their own in each group, so each takes the
                        // fields before its kit entry is rebuilt from it.
                        member->takeFieldsOf(user);
                        refreshMemberInKit(group->groupId.value_or(0), *member);
                    }
                }
            }
            post(UserInfoNotifications::kUpdateUserInfo, QVariant::fromValue(kept));
        },
        std::move(success), std::move(failure));
}
