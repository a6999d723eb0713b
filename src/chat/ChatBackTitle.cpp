#include "chat/ChatBackTitle.h"

#include "foundation/ui/ViewUtil.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/im/IMKit.h"
#include "platform/im/ui/IMConversationViewController.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"

#include <QPointer>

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

void prepareBar(IMConversationViewController* screen)
{
    if (UINavigationController* nav = screen->navigationController()) {
        nav->setNavigationBarHidden(false, true);
    }
    screen->setHidesBottomBarWhenPushed(true);
    screen->setEnableSaveNewPhotoToLocalSystem(true);
    screen->setEnableNewComingMessageIcon(true);
    UINavigationItem* item = screen->navigationItem();
    item->setBackBarButtonItem(new UIBarButtonItem(QStringLiteral("返回"), {}, item));
    setBackItem(screen, current(screen->client()));
    if (UINavigationController* nav = screen->navigationController()) {
        nav->navigationBar()->setTintColor(Qt::white);
    }
}

void setBackItem(IMConversationViewController* screen, const QString& title)
{
    QPointer<IMConversationViewController> self(screen);
    screen->navigationItem()->setLeftBarButtonItem(ViewUtil::getBackItemWithTitle(title, screen, [self] {
        if (self) {
            self->leftBarButtonItemPressed();
        }
    }));
}

void refresh(IMConversationViewController* screen)
{
    // The count is read where the kit reports; the item changes on the GUI thread, on a screen
    // that still exists.
    const QString title = current(screen->client());
    QPointer<IMConversationViewController> self(screen);
    Dispatch::mainAsync([self, title] {
        if (self) {
            setBackItem(self, title);
        }
    });
}

} // namespace ChatBackTitle
