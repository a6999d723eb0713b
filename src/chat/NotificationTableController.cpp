#include "chat/NotificationTableController.h"

#include "chat/ProcessCustomMsgService.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/im/IMKit.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"

NotificationTableController::NotificationTableController(QObject* parent) : BaseTableViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
}

void NotificationTableController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    QPointer<NotificationTableController> self(this);
    navigationItem()->setLeftBarButtonItem(new UIBarButtonItem(QStringLiteral("返回"), [self] {
        if (self) self->goBack();
    }));
    // The messages tab hands over the conversation's title, which the kit leaves empty for
    // the notice accounts; the bar then shows the account's own name, as the tab's row does.
    if (title().isEmpty()) {
        IMKit::getInstance().userInfo(targetText(), [self](const std::optional<IMUserInfo>& user) {
            if (!user || user->name.isEmpty()) return;
            const QString name = user->name;
            Dispatch::onMain([self, name] {
                if (self && self->title().isEmpty()) self->setTitle(name);
            });
        });
    }
    m_hasMore = true;
    tableView()->setRowHeight(rowHeight());
    m_messageArray = preprocessMessageArray(
        IMKit::getInstance().client().getLatestMessages(int(m_conversationType), targetText(), firstPageSize()));
}

void NotificationTableController::viewWillAppear(bool animated)
{
    BaseTableViewController::viewWillAppear(animated);
    tableView()->reloadData();
}

QStringList NotificationTableController::notificationNameArray() const
{
    return {ProcessCustomMsgService::kCustomMessageNotification};
}

void NotificationTableController::recvNotification(const Notification& notification)
{
    if (notification.name != ProcessCustomMsgService::kCustomMessageNotification
        || !notification.object.canConvert<IMMessage>()) {
        return;
    }
    const IMMessage message = notification.object.value<IMMessage>();
    bool ok = false;
    const qint64 target = message.targetId.toLongLong(&ok);
    if (!ok || target != m_targetId || !tableView()) return;
    // The notice is stored before its notification reaches this thread: a list that loaded in
    // between already shows it, and must not show it twice.
    if (message.messageId != 0) {
        for (const IMMessage& row : std::as_const(m_messageArray)) {
            if (row.messageId == message.messageId) return;
        }
    }
    receivedNotice(message);
}

void NotificationTableController::scrollViewDidEndDragging(UIScrollView* scrollView, bool)
{
    if (scrollView != tableView() || !m_hasMore) return;
    if (scrollView->contentOffset().y() + scrollView->height() >= scrollView->contentSize().height()) {
        loadOlderPage();
    }
}

void NotificationTableController::loadOlderPage()
{
    if (!m_hasMore) return;
    const qint64 oldest = m_messageArray.isEmpty() ? 0 : m_messageArray.last().messageId;
    const QList<IMMessage> page =
        IMKit::getInstance().client().getHistoryMessages(int(m_conversationType), targetText(), oldest, kPageSize);
    if (page.isEmpty()) return;
    // Counted before filtering: a short page is the end, even when all of it is hidden.
    if (page.size() < kPageSize) m_hasMore = false;
    m_messageArray.append(preprocessMessageArray(page));
    tableView()->reloadData();
}

void NotificationTableController::viewDidDisappear(bool animated)
{
    BaseTableViewController::viewDidDisappear(animated);
    // Whatever way the list left, what it showed has been seen.
    IMKit::getInstance().client().clearMessagesUnreadStatus(IMConversationTypePrivate, targetText());
}

void NotificationTableController::goBack() { popIfOnTop(); }

const IMMessage* NotificationTableController::messageAt(int row) const
{
    return row >= 0 && row < m_messageArray.size() ? &m_messageArray.at(row) : nullptr;
}

#include "moc_NotificationTableController.cpp"
