#pragma once
// What a received chat message does besides being shown. Every message is first announced
// with the notification "custom_message" (object: the IMMessage), synchronously on the thread
// that received it, so open notice lists can refresh. Then the data-changing notice types
// change the local contact store: friend and join requests, friendships, groups, members,
// other users' profiles and the bound e-mail. A friend or group that goes away while its chat
// is the screen on display closes that chat.
//
// Only the relay's system accounts (ids 1 to 9999) send notices; a message from anyone else
// changes nothing, whatever its type. A notice whose payload did not decode, or lacks the id
// its change needs, changes nothing either. Store failures are not reported.
#include "platform/im/IMMessage.h"

#include <QString>

class ProcessCustomMsgService {
public:
    static inline const QString kCustomMessageNotification = QStringLiteral("custom_message");

    static ProcessCustomMsgService& getInstance();
    ProcessCustomMsgService(const ProcessCustomMsgService&) = delete;
    ProcessCustomMsgService& operator=(const ProcessCustomMsgService&) = delete;

    // Called for every message the kit delivers, on the kit's thread.
    void processMsg(const IMMessage& message);

    // Whether the message comes from a system account of the relay.
    static bool isFromSystemAccount(const IMMessage& message);

    // One handler per data-changing type, tried by exact class in this order.
    void processAddFriendRequestMsg(const IMMessage& message);
    void processAddFriendReqResultMsg(const IMMessage& message);
    void processFriendDeletedMsg(const IMMessage& message);
    void processGroupDismissedMsg(const IMMessage& message);
    void processGroupInfoModifiedMsg(const IMMessage& message);
    void processGroupKickMemberMsg(const IMMessage& message);
    void processGroupKickMsg(const IMMessage& message);
    void processGroupMemberAddedMsg(const IMMessage& message);
    void processGroupMemberQuitMsg(const IMMessage& message);
    void processGroupMemberReducedMsg(const IMMessage& message);
    void processGroupSetManagersMsg(const IMMessage& message);
    void processGroupUserInfoModifiedMsg(const IMMessage& message);
    void processJoinGroupRequestHandledMsg(const IMMessage& message);
    void processJoinGroupRequestMsg(const IMMessage& message);
    void processJoinGroupRequestResultMsg(const IMMessage& message);
    void processUserInfoModifiedMsg(const IMMessage& message);
    void processBindEmailMsg(const IMMessage& message);

private:
    ProcessCustomMsgService() = default;
    // On the GUI thread: when the screen on display is the chat of that conversation, pops it,
    // shows the tab bar again and, for a private chat, removes the conversation.
    static void closeChatIfOpen(int conversationType, qint64 targetId);
};
