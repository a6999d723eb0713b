#pragma once
// What the kit's screens show for one message row and one conversation row.
#include "platform/im/IMMessage.h"

#include <QMetaType>
#include <typeinfo>

// The model of one row of a conversation screen: the stored message and how the row shows it.
struct IMMessageModel : IMMessage {
    // The row shows the message time above the message (set by the screen as it loads rows;
    // a cell may be given a model with it switched on).
    bool isDisplayMessageTime = false;
    // The sender's name shows above the bubble (the screen's switch, for others' messages).
    bool isDisplayNickname = false;

    IMMessageModel() = default;
    explicit IMMessageModel(const IMMessage& message) : IMMessage(message) {}
    static IMMessageModel modelWithMessage(const IMMessage& message) { return IMMessageModel(message); }
    bool isUnknown() const;
};
Q_DECLARE_METATYPE(IMMessageModel)

// Kinds of conversation-list rows: ordinary conversations are the only kind the kit makes;
// the others are for lists that fold several conversations into one row or add rows of their own.
enum IMConversationModelType : int {
    IMConversationModelTypeNormal = 1,
    IMConversationModelTypeCollection = 2,
    IMConversationModelTypeCustomization = 3,
};

// The model of one row of the conversation list.
struct IMConversationModel {
    int conversationModelType = IMConversationModelTypeNormal;
    int conversationType = IMConversationTypePrivate;
    QString targetId;
    QString conversationTitle;       // the stored title, else the name from the info sources
    int unreadMessageCount = 0;
    bool isTop = false;
    qint64 sentTime = 0;             // the latest message's time
    QString objectName;              // the latest message's object name
    qint64 lastestMessageId = 0;
    QString senderUserId;            // the latest message's sender
    int lastestMessageDirection = IMMessageDirectionReceive;
    int sentStatus = IMSentStatusSent;   // the latest message's, when it is the user's own
    IMMessageContentPtr lastestMessage;   // the latest message's content (none for an empty conversation)

    static IMConversationModel modelWithConversation(const IMConversation& conversation);
    // The one-line text of the latest message.
    QString digest() const;
    // Exact-class test of the latest message's content (a subclass does not match).
    template <class T>
    bool lastestMessageIs() const
    {
        return lastestMessage && typeid(*lastestMessage) == typeid(T);
    }
};
Q_DECLARE_METATYPE(IMConversationModel)
