#pragma once
// Messages, conversations and the display records of users and groups, as the kit hands them
// to the app.
#include "platform/im/IMMessageContent.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <typeinfo>

// Conversation types by the kit's numbering.
enum IMConversationType : int {
    IMConversationTypePrivate = 1,
    IMConversationTypeDiscussion = 2,
    IMConversationTypeGroup = 3,
    IMConversationTypeChatroom = 4,
    IMConversationTypeCustomerService = 5,
    IMConversationTypeSystem = 6,
    IMConversationTypeAppService = 7,
    IMConversationTypePublicService = 8,
};

enum IMMessageDirection : int {
    IMMessageDirectionSend = 1,
    IMMessageDirectionReceive = 2,
};

enum IMSentStatus : int {
    IMSentStatusSending = 10,
    IMSentStatusFailed = 20,
    IMSentStatusSent = 30,
};

enum IMReceivedStatus : int {
    IMReceivedStatusUnread = 0,
    IMReceivedStatusRead = 1,
};

// Connection states reported to the connection-status delegate.
enum IMConnectionStatus : int {
    IMConnectionStatusConnected = 0,
    IMConnectionStatusNetworkUnavailable = 1,
    IMConnectionStatusKickedOfflineByOtherClient = 6,
    IMConnectionStatusConnecting = 10,
    IMConnectionStatusUnconnected = 11,
    IMConnectionStatusSignOut = 12,
    IMConnectionStatusTokenIncorrect = 31004,
};

// Codes given to error callbacks.
enum IMErrorCode : int {
    IMErrorNotInGroup = 22406,
    IMErrorForbiddenMessageType = 20604,
    IMErrorInvalidParameter = 33003,
    IMErrorNotConnected = 30001,
    IMErrorTimeout = 30003,
    IMErrorNetworkUnavailable = 30002,
    IMErrorServerRejected = 30004,
};

struct IMMessage {
    int conversationType = IMConversationTypePrivate;
    QString targetId;          // the other user, or the group
    qint64 messageId = 0;      // the local store's id; 0 for a message that was not stored
    int messageDirection = IMMessageDirectionReceive;
    QString senderUserId;
    int receivedStatus = IMReceivedStatusUnread;
    int sentStatus = IMSentStatusSent;
    qint64 receivedTime = 0;   // milliseconds since the epoch
    qint64 sentTime = 0;
    QString objectName;
    IMMessageContentPtr content;
    QString messageUId;        // the relay's id of the message
    QString extra;

    // Exact-class tests, as the features choose by type (a subclass does not match).
    template <class T>
    bool contentIs() const
    {
        return content && typeid(*content) == typeid(T);
    }
    template <class T>
    T* contentAs() const
    {
        return contentIs<T>() ? static_cast<T*>(content.get()) : nullptr;
    }
};
Q_DECLARE_METATYPE(IMMessage)

struct IMConversation {
    int conversationType = IMConversationTypePrivate;
    QString targetId;
    QString conversationTitle;
    int unreadMessageCount = 0;
    bool isTop = false;
    qint64 sentTime = 0;       // time of the latest message
    QString objectName;        // object name of the latest message
    bool hasLatestMessage = false;
    IMMessage latestMessage;
};
Q_DECLARE_METATYPE(IMConversation)

// What a conversation shows of a user: id, name and portrait address.
struct IMUserInfo {
    QString userId;
    QString name;
    QString portraitUri;
};
Q_DECLARE_METATYPE(IMUserInfo)

struct IMGroupInfo {
    QString groupId;
    QString groupName;
    QString portraitUri;
};
Q_DECLARE_METATYPE(IMGroupInfo)
