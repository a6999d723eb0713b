#include "session/service/MessagesBadge.h"

#include "platform/dispatch/Dispatch.h"
#include "platform/im/IMClient.h"
#include "platform/im/IMKit.h"
#include "platform/im/IMMessage.h"
#include "platform/notification/NotificationCenter.h"
#include "platform/ui/UITabBarController.h"

#include <QPointer>

MessagesBadge& MessagesBadge::getInstance()
{
    static MessagesBadge instance;
    return instance;
}

MessagesBadge::MessagesBadge()
{
    NotificationCenter::defaultCenter().addObserver(this, kIMUnreadCountChangedNotification,
                                                    [this](const Notification&) { refresh(); });
}

QList<int> MessagesBadge::countedConversationTypes()
{
    return {IMConversationTypePrivate, IMConversationTypeGroup, IMConversationTypeSystem};
}

int MessagesBadge::count()
{
    return IMKit::getInstance().client().getUnreadCount(countedConversationTypes());
}

QString MessagesBadge::badgeText(int count)
{
    return count < 1 ? QString() : QString::number(count);
}

void MessagesBadge::attach(UITabBarItem* item)
{
    m_item = item;
    refresh();
}

void MessagesBadge::refresh()
{
    QPointer<MessagesBadge> self(this);
    Dispatch::onMain([self] {
        if (self) self->write();
    });
}

void MessagesBadge::write()
{
    if (m_item) m_item->setBadgeValue(badgeText(count()));
}

#include "moc_MessagesBadge.cpp"
