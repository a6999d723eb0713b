#include "chat/NoticeConversationController.h"

#include "chat/ChatBackTitle.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/im/ui/IMMessageCells.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UITabBarController.h"

#include <QPointer>

NoticeConversationController::NoticeConversationController(QObject* parent)
    : IMConversationViewController(IMConversationTypePrivate, QString(), parent)
{
}

void NoticeConversationController::viewDidLoad()
{
    IMConversationViewController::viewDidLoad();
    if (managesTabBar()) {
        setHidesBottomBarWhenPushed(true);
        if (UITabBarController* tabs = tabBarController()) {
            tabs->updateTabBarVisibility();
        }
    }
    const QString backTitle = ChatBackTitle::current(client());
    if (UINavigationController* nav = navigationController()) {
        nav->setNavigationBarHidden(false, true);
    }
    setHidesBottomBarWhenPushed(true);
    setEnableSaveNewPhotoToLocalSystem(true);
    setEnableNewComingMessageIcon(true);
    setDisplayUserNameInCell(false);
    // What the screens pushed from here show as their back item.
    navigationItem()->setBackBarButtonItem(new UIBarButtonItem(QStringLiteral("返回"), {}, navigationItem()));
    setBackTitle(backTitle);
    if (UINavigationController* nav = navigationController()) {
        nav->navigationBar()->setTintColor(Qt::white);
    }
    navigationItem()->setRightBarButtonItem(nullptr);
    registerClassForCellWithReuseIdentifier<IMUnknownMessageCell>(IMUnknownMessageCellIdentifier);
    registerNoticeCells();
    notifyUpdateUnreadMessageCount();
}

void NoticeConversationController::viewWillAppear(bool animated)
{
    IMConversationViewController::viewWillAppear(animated);
    // Read-only: without the input bar the list takes the whole view, which starts under the
    // 64-point bar area, full width, the screen's height less 64.
    chatSessionInputBarControl()->setVisible(false);
    conversationMessageCollectionView()->setGeometry(view()->rect());
}

void NoticeConversationController::setBackTitle(const QString& title)
{
    QPointer<NoticeConversationController> self(this);
    navigationItem()->setLeftBarButtonItem(ViewUtil::getBackItemWithTitle(title, this, [self] {
        if (self) {
            self->leftBarButtonItemPressed();
        }
    }));
}

void NoticeConversationController::notifyUpdateUnreadMessageCount()
{
    // The count is read where the kit reports; the item changes on the GUI thread, on a screen
    // that still exists.
    const QString title = ChatBackTitle::current(client());
    QPointer<NoticeConversationController> self(this);
    Dispatch::mainAsync([self, title] {
        if (self) {
            self->setBackTitle(title);
        }
    });
}

void NoticeConversationController::leftBarButtonItemPressed()
{
    UITabBarController* tabs = tabBarController();
    if (UINavigationController* nav = navigationController()) {
        nav->popViewControllerAnimated(true);
    }
    if (tabs && managesTabBar()) {
        tabs->updateTabBarVisibility();
    }
}

QSize NoticeConversationController::sizeForUnknownMessageAtIndexPath(const NSIndexPath&, double width)
{
    return QSize(int(width), kUnknownMessageHeight);
}

const IMMessageModel* NoticeConversationController::modelAt(const NSIndexPath& indexPath) const
{
    const QList<IMMessageModel>& rows = conversationDataRepository();
    return indexPath.row >= 0 && indexPath.row < rows.size() ? &rows.at(indexPath.row) : nullptr;
}

IMMessageBaseCell* NoticeConversationController::noticeCell(const QString& identifier, const NSIndexPath& indexPath)
{
    IMMessageBaseCell* cell = dequeueReusableMessageCell(identifier, indexPath);
    if (const IMMessageModel* model = modelAt(indexPath); cell && model) {
        cell->setDataModel(*model);
    }
    return cell;
}

void NoticeConversationController::pushFromNotice(UIViewController* screen)
{
    if (!screen) {
        return;
    }
    UINavigationController* nav = navigationController();
    if (!nav) {
        delete screen;
        return;
    }
    // The tab bar stays hidden under what the card opens.
    screen->setHidesBottomBarWhenPushed(true);
    nav->pushViewController(screen, true);
}

#include "moc_NoticeConversationController.cpp"
