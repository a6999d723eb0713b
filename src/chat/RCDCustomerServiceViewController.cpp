/*
 * Keeps the kit's conversation screen but draws its back item through ChatBackTitle, once on load
 * and again at each unread-count hook.
 */
#include "chat/RCDCustomerServiceViewController.h"

#include "chat/ChatBackTitle.h"
#include "platform/ui/UINavigationController.h"

// The target starts empty; the opener sets it before the push.
RCDCustomerServiceViewController::RCDCustomerServiceViewController(QObject* parent)
    : IMConversationViewController(IMConversationTypeCustomerService, QString(), parent)
{
    setHidesBottomBarWhenPushed(true);
}

void RCDCustomerServiceViewController::viewDidLoad()
{
    IMConversationViewController::viewDidLoad();
    notifyUpdateUnreadMessageCount();
}

void RCDCustomerServiceViewController::notifyUpdateUnreadMessageCount()
{
    ChatBackTitle::refresh(this);
}

void RCDCustomerServiceViewController::leftBarButtonItemPressed()
{
    customerServiceLeftCurrentViewController();
    popIfOnTop();
}

#include "moc_RCDCustomerServiceViewController.cpp"
