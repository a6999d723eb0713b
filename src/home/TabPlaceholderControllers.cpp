/*
 * Sets up the two tab screens on top of their base classes. The messages tab fixes its six
 * conversation types when it is constructed, and a tap on a row carries that row's model into a
 * new chat screen on the tab's navigation stack. The contacts tab adds a title and nothing more.
 */
#include "TabPlaceholderControllers.h"

#include "platform/im/ui/IMConversationViewController.h"
#include "platform/ui/UINavigationController.h"

ConversationListPlaceholderController::ConversationListPlaceholderController(QObject* parent)
    : IMConversationListViewController({IMConversationTypePrivate, IMConversationTypeDiscussion, IMConversationTypeGroup,
                                        IMConversationTypeSystem, IMConversationTypeAppService,
                                        IMConversationTypePublicService},
                                       parent)
{
}

void ConversationListPlaceholderController::viewDidLoad()
{
    IMConversationListViewController::viewDidLoad();
    setTitle(QStringLiteral("消息"));
}

void ConversationListPlaceholderController::onSelectedTableRow(int, const IMConversationModel& model,
                                                              const NSIndexPath&)
{
    auto* chat = new IMConversationViewController;
    chat->setConversationType(model.conversationType);
    chat->setTargetId(model.targetId);
    // A conversation without a title falls back to its target id: an empty title with target "u42"
    // gives a screen titled "u42".
    chat->setTitle(model.conversationTitle.isEmpty() ? model.targetId : model.conversationTitle);
    chat->setHidesBottomBarWhenPushed(true);
    navigationController()->pushViewController(chat, true);
}

ContactsPlaceholderController::ContactsPlaceholderController(QObject* parent) : BaseTableViewController(parent) {}

void ContactsPlaceholderController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    setTitle(QStringLiteral("通讯录"));
}
