/*
 * Turns received notices into changes of the local data. processMsg announces the message, then
 * picks one handler by the payload's exact class; the handler checks the optional parts it needs
 * and returns before any write when one is absent. New and handled requests go to
 * IMRequestService, the bound e-mail to BindInfoService, and the other changes to
 * WholeUserInfoService, whose callbacks close a chat or refresh the kit's cached names. The
 * service has no data members, so handlers share state only through those stores and the session
 * values.
 */
#include "chat/ProcessCustomMsgService.h"

#include "chat/ConversationViewController.h"
#include "chat/SystemAccount.h"
#include "chat/message/CustomMessages.h"
#include "foundation/store/AppSessionValues.h"
#include "session/service/BindInfoService.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/notification/NotificationCenter.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITabBarController.h"
#include "session/db/IMRequestService.h"
#include "session/service/IMKitBridge.h"
#include "session/service/WholeUserInfoService.h"

#include <typeindex>

namespace {

// Request states as used here: a stored request starts at 1, and a result of 2 is the one that
// must bring the friend or group to add.
constexpr qint64 kPending = 1;
constexpr qint64 kAgreed = 2;

// Drops the number and text a failed store call hands back. processUserInfoModifiedMsg is the one
// handler that passes its own failure callback instead.
void ignoreFailure(qint64, const QString&) {}

WholeUserInfoService& store()
{
    return WholeUserInfoService::getInstance();
}

// The handlers use the returned pointer without a null test, because processMsg has already
// matched the payload's class. A handler called directly needs a message of its own type.
template <class T>
const T* contentOf(const IMMessage& message)
{
    return message.contentAs<T>();
}

// The group of a notice sent in the group's own conversation.
std::optional<qint64> conversationGroupId(const IMMessage& message)
{
    // The member notices that use this take their group from where they were sent, so the same
    // notice in a private conversation gives no group and changes nothing. In a group conversation
    // a target of "12" gives 12, while "0", "-3" and "abc" give none.
    if (message.conversationType != IMConversationTypeGroup) return std::nullopt;
    bool ok = false;
    const qint64 id = message.targetId.toLongLong(&ok);
    return ok && id > 0 ? std::optional<qint64>(id) : std::nullopt;
}

} // namespace

ProcessCustomMsgService& ProcessCustomMsgService::getInstance()
{
    // C++ guards the creation of a local static, so the first call may come from any thread.
    static ProcessCustomMsgService service;
    return service;
}

bool ProcessCustomMsgService::isFromSystemAccount(const IMMessage& message)
{
    // Goes by the sender, not the conversation: a system notice sent inside a group has the group
    // as its target and still passes.
    return SystemAccount::isSystem(message.senderUserId);
}

void ProcessCustomMsgService::processMsg(const IMMessage& message)
{
    // Posted ahead of the sender test, so listeners also get ordinary messages and have to filter
    // for themselves. It also comes before the handlers: a listener that reads the store within
    // this call finds it without this message's change.
    NotificationCenter::defaultCenter().postNotificationName(kCustomMessageNotification, QVariant::fromValue(message));
    // The content must be tested here, since the type lookup below dereferences it.
    if (!message.content || !isFromSystemAccount(message)) {
        return;
    }
    using Handler = void (ProcessCustomMsgService::*)(const IMMessage&);
    // Built on the first notice and then kept. Each class is listed once and compared exactly, so
    // at most one handler runs whatever the order. A class without an entry is announced but
    // changes nothing.
    static const QList<QPair<std::type_index, Handler>> handlers{
        {typeid(AddFriendRequestMessage), &ProcessCustomMsgService::processAddFriendRequestMsg},
        {typeid(AddFriendRequestResultMessage), &ProcessCustomMsgService::processAddFriendReqResultMsg},
        {typeid(FriendDeletedMessage), &ProcessCustomMsgService::processFriendDeletedMsg},
        {typeid(GroupDismissedMessage), &ProcessCustomMsgService::processGroupDismissedMsg},
        {typeid(GroupInfoModifiedMessage), &ProcessCustomMsgService::processGroupInfoModifiedMsg},
        {typeid(GroupKickMemberMessage), &ProcessCustomMsgService::processGroupKickMemberMsg},
        {typeid(GroupKickMessage), &ProcessCustomMsgService::processGroupKickMsg},
        {typeid(GroupMemberAddedMessage), &ProcessCustomMsgService::processGroupMemberAddedMsg},
        {typeid(GroupMemberQuitMessage), &ProcessCustomMsgService::processGroupMemberQuitMsg},
        {typeid(GroupMemberReducedMessage), &ProcessCustomMsgService::processGroupMemberReducedMsg},
        {typeid(GroupSetManagersMessage), &ProcessCustomMsgService::processGroupSetManagersMsg},
        {typeid(GroupUserInfoModifiedMessage), &ProcessCustomMsgService::processGroupUserInfoModifiedMsg},
        {typeid(JoinGroupRequestHandledMessage), &ProcessCustomMsgService::processJoinGroupRequestHandledMsg},
        {typeid(JoinGroupRequestMessage), &ProcessCustomMsgService::processJoinGroupRequestMsg},
        {typeid(JoinGroupRequestResultMessage), &ProcessCustomMsgService::processJoinGroupRequestResultMsg},
        {typeid(UserInfoModifiedMessage), &ProcessCustomMsgService::processUserInfoModifiedMsg},
        {typeid(BindEmailMessage), &ProcessCustomMsgService::processBindEmailMsg},
    };
    // Takes the class of the object behind the pointer, not the declared base. An object of a
    // class derived from a listed one does not match.
    const std::type_index type(typeid(*message.content));
    for (const auto& [handled, handler] : handlers) {
        if (handled == type) {
            (this->*handler)(message);
            return;
        }
    }
}

void ProcessCustomMsgService::closeChatIfOpen(int conversationType, qint64 targetId)
{
    // The screen on display is read on the GUI thread only.
    Dispatch::mainAsync([conversationType, targetId] {
        // Read when the block runs, not when it is queued: if the user has moved to another screen
        // in between, nothing is popped.
        QObject* screen = AppSessionValues::getInstance().curViewController();
        if (!screen || typeid(*screen) != typeid(ConversationViewController)) return;   // a subclass does not count
        // The exact type test above is what makes this unchecked cast valid.
        auto* chat = static_cast<ConversationViewController*>(screen);
        bool ok = false;
        // ok is read last because the conversion just before it sets it. Without that test an id
        // that is not a number would count as 0 and match a target of 0.
        if (chat->conversationType() != conversationType || chat->targetId().toLongLong(&ok) != targetId || !ok) return;
        // Fetched before the pop, as the chat may no longer lead to its tab bar controller once it
        // has left the stack.
        UITabBarController* tabs = chat->tabBarController();
        chat->popIfOnTop();
        if (tabs) tabs->updateTabBarVisibility();
        // Reached only after the chat was found on display, so a private conversation whose chat
        // is not open is not removed here. A group's conversation is left alone in both cases.
        if (conversationType == IMConversationTypePrivate) {
            store().imKit().removeConversation(IMConversationTypePrivate, QString::number(targetId));
        }
    });
}

// ---- friends ----

void ProcessCustomMsgService::processAddFriendRequestMsg(const IMMessage& message)
{
    const auto* content = contentOf<AddFriendRequestMessage>(message);
    if (!content->request || !content->request->userInfo.userId) return;
    const AddFriendReq& req = *content->request;
    IMRequestService& requests = IMRequestService::getInstance();
    if (requests.getAddFriendReqPOById(req.reqId)) return;   // a second delivery keeps the first row
    AddFriendReqPO row;
    row.reqId = req.reqId;
    row.reqUserId = req.userInfo.userId;
    // The receiver comes from the session, not from the notice: it is whoever is the current user
    // when the notice is handled.
    row.recvUserId = AppSessionValues::getInstance().curUserId();
    row.reqInfo = req.reqInfo;
    // New rows are always pending, which is why the lookup above has to come first: a repeated
    // notice could otherwise put an answered request back to 1.
    row.status = kPending;
    requests.createAddFriendReq(row);
}

void ProcessCustomMsgService::processAddFriendReqResultMsg(const IMMessage& message)
{
    const auto* content = contentOf<AddFriendRequestResultMessage>(message);
    if (!content->result) return;
    const AddFriendReqResult& result = *content->result;
    const bool withUser = result.userInfo && result.userInfo->userId;
    // Only an agreement depends on the user. Status 2 without a user id stops here; any other
    // status goes on, with an empty user if the notice has none.
    if (result.dealStatus == kAgreed && !withUser) return;   // no friend to add
    store().dealFriendReqResult(result.reqId, result.dealStatus, result.userInfo.value_or(BaseUserInfoBO()), [] {},
                                ignoreFailure);
}

void ProcessCustomMsgService::processFriendDeletedMsg(const IMMessage& message)
{
    const auto* content = contentOf<FriendDeletedMessage>(message);
    if (!content->userInfo || !content->userInfo->userId) return;
    const qint64 friendId = *content->userInfo->userId;
    // The chat is closed from the success callback, so a failed deletion leaves it open. The
    // callback holds its own copy of the id and does not depend on the message still existing.
    store().deleteLocalFriend(friendId, [friendId] { closeChatIfOpen(IMConversationTypePrivate, friendId); },
                              ignoreFailure);
}

// ---- groups ----

void ProcessCustomMsgService::processGroupDismissedMsg(const IMMessage& message)
{
    const auto* content = contentOf<GroupDismissedMessage>(message);
    if (!content->groupInfo || !content->groupInfo->groupId) return;
    const qint64 groupId = *content->groupInfo->groupId;
    store().deleteGroup(groupId, [groupId] { closeChatIfOpen(IMConversationTypeGroup, groupId); }, ignoreFailure);
}

void ProcessCustomMsgService::processGroupInfoModifiedMsg(const IMMessage& message)
{
    const auto* content = contentOf<GroupInfoModifiedMessage>(message);
    if (!content->groupInfo || !content->groupInfo->groupId) return;
    const GroupInfoBO group = *content->groupInfo;
    const RongGroupInfo kitGroup{QString::number(*group.groupId), group.groupName.value_or(QString()),
                                 group.groupFlag.value_or(QString())};
    // The kit's cache is refreshed on success only, unlike a user's profile, which is refreshed
    // after a failure too.
    store().updateGroupInfo(group, group.tagKeys(),
                            [kitGroup] { store().imKit().refreshGroupInfoCache(kitGroup, kitGroup.groupId); },
                            ignoreFailure);
}

void ProcessCustomMsgService::processGroupKickMemberMsg(const IMMessage&)
{
    // Shown in the group notices only; the member list changes with the reduced-member notice.
}

void ProcessCustomMsgService::processGroupKickMsg(const IMMessage& message)
{
    const auto* content = contentOf<GroupKickMessage>(message);
    if (!content->groupKick || !content->groupKick->groupInfo.groupId) return;
    const qint64 groupId = *content->groupKick->groupInfo.groupId;
    // For the current user a kick ends like a dismissal: the same deletion, then the same closing
    // of the group's chat.
    store().deleteGroup(groupId, [groupId] { closeChatIfOpen(IMConversationTypeGroup, groupId); }, ignoreFailure);
}

void ProcessCustomMsgService::processGroupMemberAddedMsg(const IMMessage& message)
{
    const auto* content = contentOf<GroupMemberAddedMessage>(message);
    const std::optional<qint64> groupId = conversationGroupId(message);
    // The member comes from the payload and the group from the conversation; both optionals are
    // dereferenced below, so both must be present.
    if (!content->memberInfo || !content->memberInfo->userId || !groupId) return;
    store().addMember(*content->memberInfo, *groupId, [] {}, ignoreFailure);
}

void ProcessCustomMsgService::processGroupMemberQuitMsg(const IMMessage&)
{
    // Shown in the group notices only.
}

void ProcessCustomMsgService::processGroupMemberReducedMsg(const IMMessage& message)
{
    const auto* content = contentOf<GroupMemberReducedMessage>(message);
    if (!content->memberReduced) return;
    // Both ids come from the payload here, so this works whichever conversation carried the
    // notice.
    store().removeMember(content->memberReduced->userId, content->memberReduced->groupId, [] {}, ignoreFailure);
}

void ProcessCustomMsgService::processGroupSetManagersMsg(const IMMessage& message)
{
    const auto* content = contentOf<GroupSetManagersMessage>(message);
    if (!content->groupSetManager) return;
    const GroupSetManager& change = *content->groupSetManager;
    // The change is stored as one member's new role, so the user and the role must both be there
    // before they are dereferenced.
    if (!change.groupUserInfo.userId || !change.groupUserInfo.groupUserRole) return;
    store().updateGroupById(change.groupId, *change.groupUserInfo.userId, *change.groupUserInfo.groupUserRole, [] {},
                            ignoreFailure);
}

void ProcessCustomMsgService::processGroupUserInfoModifiedMsg(const IMMessage& message)
{
    const auto* content = contentOf<GroupUserInfoModifiedMessage>(message);
    const std::optional<qint64> groupId = conversationGroupId(message);
    if (!content->groupUserInfo || !content->groupUserInfo->userId || !groupId) return;
    store().updateMember(*content->groupUserInfo, *groupId, [] {}, ignoreFailure);
}

// ---- join requests ----

void ProcessCustomMsgService::processJoinGroupRequestHandledMsg(const IMMessage& message)
{
    const auto* content = contentOf<JoinGroupRequestHandledMessage>(message);
    if (!content->joinReqHandled) return;
    const JoinGroupReqHandled& handled = *content->joinReqHandled;
    if (!handled.reqId || !handled.dealStatus) return;
    IMRequestService& requests = IMRequestService::getInstance();
    if (!requests.getJoinGroupReqPOById(*handled.reqId)) return;   // only a request the user holds
    // Who answered is optional: without it the row gets user id 0 and an empty name, and the new
    // status is still written.
    requests.updateJoinGroupReqById(*handled.reqId, *handled.dealStatus, handled.dealUserId.value_or(0),
                                    handled.dealUserNickName.value_or(QString()));
}

void ProcessCustomMsgService::processJoinGroupRequestMsg(const IMMessage& message)
{
    const auto* content = contentOf<JoinGroupRequestMessage>(message);
    if (!content->joinGroupReq || !content->joinGroupReq->userInfo.userId) return;
    const JoinGroupReq& req = *content->joinGroupReq;
    IMRequestService& requests = IMRequestService::getInstance();
    if (requests.getJoinGroupReqPOById(req.reqId)) return;   // a second delivery keeps the first row
    JoinGroupReqPO row;
    row.reqId = req.reqId;
    row.groupId = req.groupId;
    row.userId = req.userInfo.userId;
    row.groupReqInfo = req.reqInfo;
    row.status = kPending;
    requests.createJoinGroupReq(row);
}

void ProcessCustomMsgService::processJoinGroupRequestResultMsg(const IMMessage& message)
{
    const auto* content = contentOf<JoinGroupRequestResultMessage>(message);
    // Only an agreement brings a group to add. A result with any other status ends here and leaves
    // the stored request as it is.
    if (!content->joinGroupReqResult || content->joinGroupReqResult->dealStatus != kAgreed) return;
    const std::optional<GroupInfoDTO>& group = content->joinGroupReqResult->groupInfo;
    if (!group || !group->groupId) return;
    store().addGroup(*group, [] {}, ignoreFailure);
}

// ---- profiles and e-mail ----

void ProcessCustomMsgService::processUserInfoModifiedMsg(const IMMessage& message)
{
    const auto* content = contentOf<UserInfoModifiedMessage>(message);
    if (!content->userInfo || !content->userInfo->userId) return;
    // Although this is a reference, the capture in refresh copies the user itself, so the callback
    // stays valid after the message is gone.
    const BaseUserInfoBO& user = *content->userInfo;
    // The kit shows the new name and portrait whatever the store answers: those the store keeps
    // for the user (what the notice leaves out is not blanked, the own record is not changed),
    // or the notice's own when the store holds none.
    const auto refresh = [user] {
        // Looked up when the store calls back, not when the notice arrives. If the kept name is
        // "Ann" and the notice has no name, the kit gets "Ann"; with no kept user it gets an empty
        // name.
        const UserInfoPtr kept = store().getUserInfoById(*user.userId);
        const BaseUserInfoBO& shown = kept ? *kept : user;
        const RongUserInfo kitUser{QString::number(*user.userId), shown.userNickName.value_or(QString()),
                                   shown.userPortrait.value_or(QString())};
        store().imKit().refreshUserInfoCache(kitUser, kitUser.userId);
    };
    // The same refresh is passed for both outcomes, so a failed update still reaches the kit.
    store().updateUserInfo(user, refresh, [refresh](qint64, const QString&) { refresh(); });
}

void ProcessCustomMsgService::processBindEmailMsg(const IMMessage& message)
{
    const auto* content = contentOf<BindEmailMessage>(message);
    if (!content->bindEmail) return;
    BindInfoService::getInstance().changeEmail(content->bindEmail->email);
}
