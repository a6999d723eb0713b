#include "chat/RCDCustomerServiceViewController.h"

#include "chat/ChatBackTitle.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"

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
    const QString title = ChatBackTitle::current(client());
    QPointer<RCDCustomerServiceViewController> self(this);
    Dispatch::mainAsync([self, title] {
        if (!self) {
            return;
        }
        self->navigationItem()->setLeftBarButtonItem(ViewUtil::getBackItemWithTitle(title, self, [self] {
            if (self) {
                self->leftBarButtonItemPressed();
            }
        }));
    });
}

void RCDCustomerServiceViewController::leftBarButtonItemPressed()
{
    customerServiceLeftCurrentViewController();
    if (UINavigationController* nav = navigationController()) {
        nav->popViewControllerAnimated(true);
    }
}

#include "moc_RCDCustomerServiceViewController.cpp"
