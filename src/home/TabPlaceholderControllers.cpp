#include "TabPlaceholderControllers.h"

#include "platform/im/IMClient.h"
#include "platform/ui/UILabel.h"

namespace {
const QString kConversationCell = QStringLiteral("conversation_cell");
}

ConversationListPlaceholderController::ConversationListPlaceholderController(QObject* parent)
    : BaseTableViewController(parent)
{
}

void ConversationListPlaceholderController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    setTitle(QStringLiteral("消息"));
    QPointer<ConversationListPlaceholderController> self(this);
    observeOnMainThread(kIMUnreadCountChangedNotification, [self](const Notification&) {
        if (self) self->reload();
    });
}

void ConversationListPlaceholderController::viewWillAppear(bool animated)
{
    BaseTableViewController::viewWillAppear(animated);
    reload();
}

void ConversationListPlaceholderController::reload()
{
    m_conversations = IMClient::getInstance().getConversationList(
        {IMConversationTypePrivate, IMConversationTypeDiscussion, IMConversationTypeGroup, IMConversationTypeSystem,
         IMConversationTypeAppService, IMConversationTypePublicService});
    if (tableView()) {
        tableView()->reloadData();
    }
}

int ConversationListPlaceholderController::numberOfRowsInSection(UITableView*, int)
{
    return int(m_conversations.size());
}

UITableViewCell* ConversationListPlaceholderController::cellForRowAtIndexPath(UITableView* tableView,
                                                                            const NSIndexPath& indexPath)
{
    UITableViewCell* cell = tableView->dequeueReusableCellWithIdentifier(kConversationCell);
    if (!cell) {
        cell = new UITableViewCell(UITableViewCellStyle::Subtitle, kConversationCell);
    }
    const IMConversation& c = m_conversations.at(indexPath.row);
    cell->textLabel()->setText(c.conversationTitle.isEmpty() ? c.targetId : c.conversationTitle);
    cell->detailTextLabel()->setText(c.unreadMessageCount > 0 ? QStringLiteral("%1 条未读").arg(c.unreadMessageCount)
                                                              : QString());
    return cell;
}

ContactsPlaceholderController::ContactsPlaceholderController(QObject* parent) : BaseTableViewController(parent) {}

void ContactsPlaceholderController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    setTitle(QStringLiteral("通讯录"));
}
