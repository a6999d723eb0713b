/*
 * Fills the kit's conversation rows from stored conversations and tells which messages have no
 * content it can show.
 */
#include "platform/im/ui/IMMessageModel.h"

#include "platform/im/IMBuiltinMessages.h"

bool IMMessageModel::isUnknown() const
{
    // Missing content counts as unknown too, so a true result does not promise a content object to
    // read.
    return !content || dynamic_cast<IMUnknownMessage*>(content.get()) != nullptr;
}

IMConversationModel IMConversationModel::modelWithConversation(const IMConversation& c)
{
    IMConversationModel m;
    m.conversationType = c.conversationType;
    m.targetId = c.targetId;
    m.conversationTitle = c.conversationTitle;
    m.unreadMessageCount = c.unreadMessageCount;
    m.isTop = c.isTop;
    m.sentTime = c.sentTime;
    m.objectName = c.objectName;
    if (c.hasLatestMessage) {
        m.lastestMessageId = c.latestMessage.messageId;
        m.senderUserId = c.latestMessage.senderUserId;
        m.lastestMessageDirection = c.latestMessage.messageDirection;
        m.sentStatus = c.latestMessage.sentStatus;
        m.lastestMessage = c.latestMessage.content;
        // A latest message without a time keeps the conversation's: 5000 with a message at 0 stays
        // 5000, with one at 7000 becomes 7000.
        if (c.latestMessage.sentTime > 0) {
            m.sentTime = c.latestMessage.sentTime;
        }
    }
    return m;
}

QString IMConversationModel::digest() const
{
    return lastestMessage ? lastestMessage->conversationDigest() : QString();
}
