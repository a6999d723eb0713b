/*
 * Turns the kit's conversation screen into a read-only list of notice cards and gives subclasses
 * the helpers to fill a row and to open a screen from it. Loading sets up the bars and registers
 * the cells, which noticeCell() later dequeues by identifier. managesTabBar() governs the tab bar
 * both at load and on the way back, so the two steps stay paired.
 */
#include "chat/NoticeConversationController.h"

#include "chat/ChatBackTitle.h"
#include "platform/im/ui/IMMessageCells.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UITabBarController.h"


NoticeConversationController::NoticeConversationController(QObject* parent)
    : IMConversationViewController(IMConversationTypePrivate, QString(), parent)
{
}

void NoticeConversationController::viewDidLoad()
{
    IMConversationViewController::viewDidLoad();
    if (managesTabBar()) {
        // The flag is set before the tab bar is asked to update, so that the update can take it
        // into account.
        setHidesBottomBarWhenPushed(true);
        if (UITabBarController* tabs = tabBarController()) {
            tabs->updateTabBarVisibility();
        }
    }
    setDisplayUserNameInCell(false);
    ChatBackTitle::prepareBar(this);
    navigationItem()->setRightBarButtonItem(nullptr);
    registerClassForCellWithReuseIdentifier<IMUnknownMessageCell>(IMUnknownMessageCellIdentifier);
    // This is pure virtual, so it is called at load and not in the constructor, where the call
    // could not reach the subclass.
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

void NoticeConversationController::notifyUpdateUnreadMessageCount()
{
    ChatBackTitle::refresh(this);
}

void NoticeConversationController::leftBarButtonItemPressed()
{
    // Fetched before the pop, because a popped screen may no longer lead to its tab bar
    // controller.
    UITabBarController* tabs = tabBarController();
    popIfOnTop();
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
    // The pointer leads into the kit's own row list, so use it at once and do not keep it across a
    // change of the list.
    return indexPath.row >= 0 && indexPath.row < rows.size() ? &rows.at(indexPath.row) : nullptr;
}

IMMessageBaseCell* NoticeConversationController::noticeCell(const QString& identifier, const NSIndexPath& indexPath)
{
    IMMessageBaseCell* cell = dequeueReusableMessageCell(identifier, indexPath);
    // An index outside the list leaves the dequeued cell without a new model.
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
        // The caller hands over the screen in either case: with no navigation controller to push
        // it on, it is deleted here.
        delete screen;
        return;
    }
    // The tab bar stays hidden under what the card opens.
    screen->setHidesBottomBarWhenPushed(true);
    showViewController(screen, true);
}

#include "moc_NoticeConversationController.cpp"
