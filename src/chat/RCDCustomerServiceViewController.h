#pragma once
// The customer-service chat ("客服小妹"): the kit's conversation screen on a conversation of
// type 5 with the service's account (AppConfig::customerServiceId()). Its back item carries
// the unread count like the chat's (ChatBackTitle) and leaves the service conversation the
// kit's way before going back.
//
// The app's router makes it ready to push (ScreenRouter::Screen::CustomerService):
//   auto* service = new RCDCustomerServiceViewController;
//   service->setTitle("客服小妹");
//   service->setConversationType(IMConversationTypeCustomerService);
//   service->setTargetId(AppConfig::instance().customerServiceId());
#include "platform/im/ui/IMConversationViewController.h"

class RCDCustomerServiceViewController : public IMConversationViewController {
    Q_OBJECT
public:
    explicit RCDCustomerServiceViewController(QObject* parent = nullptr);

    // Kit hooks.
    void notifyUpdateUnreadMessageCount() override;
    // Leaves the service conversation, then goes back.
    void leftBarButtonItemPressed() override;

protected:
    void viewDidLoad() override;
};
