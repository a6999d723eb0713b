#include "chat/ChatBackTitle.h"

#include "platform/im/IMKit.h"

namespace ChatBackTitle {

QList<int> countedConversationTypes()
{
    return {IMConversationTypePrivate, IMConversationTypeDiscussion, IMConversationTypeAppService,
            IMConversationTypePublicService, IMConversationTypeGroup};
}

QString forUnreadCount(int unread)
{
    if (unread <= 0) {
        return QStringLiteral("返回");
    }
    if (unread < 1000) {
        return QStringLiteral("返回(%1)").arg(unread);
    }
    return QStringLiteral("返回(...)");
}

QString current(const IMClient& client)
{
    return forUnreadCount(client.getUnreadCount(countedConversationTypes()));
}

QString current()
{
    return current(IMKit::getInstance().client());
}

} // namespace ChatBackTitle
