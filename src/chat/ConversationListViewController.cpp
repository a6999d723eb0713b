#include "ConversationListViewController.h"

#include "chat/ConversationViewController.h"
#include "platform/ui/UINavigationController.h"

ConversationListViewController::ConversationListViewController(QObject* parent)
    : IMConversationListViewController({IMConversationTypePrivate, IMConversationTypeDiscussion, IMConversationTypeGroup,
                                        IMConversationTypeSystem, IMConversationTypeAppService,
                                        IMConversationTypePublicService},
                                       parent)
{
}

void ConversationListViewController::viewDidLoad()
{
    IMConversationListViewController::viewDidLoad();
    setTitle(QStringLiteral("消息"));
}

void ConversationListViewController::onSelectedTableRow(int, const IMConversationModel& model, const NSIndexPath&)
{
    auto* chat = new ConversationViewController;
    chat->setConversationType(model.conversationType);
    chat->setTargetId(model.targetId);
    chat->setTitle(model.conversationTitle.isEmpty() ? model.targetId : model.conversationTitle);
    chat->setUnReadMessage(model.unreadMessageCount);
    chat->setEnableUnreadMessageIcon(true);
    chat->setEnableNewComingMessageIcon(true);
    chat->setHidesBottomBarWhenPushed(true);
    navigationController()->pushViewController(chat, true);
}

#include "moc_ConversationListViewController.cpp"
