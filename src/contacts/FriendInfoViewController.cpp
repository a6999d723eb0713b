/*
 * Shows one friend on top of the general user screen and lets the user rename, message or delete
 * that friend. Everything hangs on m_friend, so a setFriendUserInfo overload has to run before the
 * view loads for the title to be filled. Renaming takes two steps: selecting the row in section 1
 * opens an editor that carries the friend, and its button calls changeRemarkName, which reads the
 * friend and the text back from that editor. Saving and deleting both go through runWithProgress
 * to WholeUserInfoService, addressed by the friend's userId.
 */
#include "contacts/FriendInfoViewController.h"

#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/ScreenRouter.h"
#include "platform/im/IMMessage.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"

FriendInfoViewController::FriendInfoViewController(QObject* parent) : UserInfoViewController(parent) {}

void FriendInfoViewController::setFriendUserInfo(const FriendUserInfoBO& friendInfo)
{
    const auto& friends = WholeUserInfoService::getInstance().curUserFriendDict();
    // value() yields a null pointer for an id that is not in the dictionary, so a stranger, a
    // missing id and a missing dictionary all end in the private copy below. Such a copy is
    // detached from the store and does not follow its edits.
    FriendInfoPtr live = friends && friendInfo.userId ? friends->value(*friendInfo.userId) : nullptr;
    m_friend = live ? live : std::make_shared<FriendUserInfoBO>(friendInfo);
}

BaseUserInfoBO FriendInfoViewController::shownUser() const
{
    // Returns a copy of the base part only; the remark belongs to the friend type, which is why
    // headCell adds it separately.
    return m_friend ? static_cast<const BaseUserInfoBO&>(*m_friend) : BaseUserInfoBO();
}

void FriendInfoViewController::viewDidLoad()
{
    UserInfoViewController::viewDidLoad();
    setTitle(m_friend ? m_friend->userNickName.value_or(QString()) : QString());
    navigationItem()->setBackBarButtonItem(new UIBarButtonItem(QStringLiteral("返回")));
}

QStringList FriendInfoViewController::notificationNameArray() const
{
    return {UserInfoNotifications::kUpdateUserInfo};
}

void FriendInfoViewController::recvNotification(const Notification& notification)
{
    // Any user's change: the friend object may be the one changed.
    if (notification.name != UserInfoNotifications::kUpdateUserInfo) return;
    // The title is the nick name even when a remark exists; a changed remark reaches the screen
    // through the reload, where headCell reads it again.
    setTitle(m_friend ? m_friend->userNickName.value_or(QString()) : QString());
    if (tableView()) tableView()->reloadData();
}

FriendInfoHeadCell* FriendInfoViewController::headCell(UITableView* tableView, const NSIndexPath& indexPath)
{
    FriendInfoHeadCell* cell = UserInfoViewController::headCell(tableView, indexPath);
    cell->setRemark(m_friend ? m_friend->friendsDesc : std::nullopt);
    return cell;
}

void FriendInfoViewController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    if (indexPath.section != 1 || !m_friend || !navigationController()) return;
    tableView->deselectRowAtIndexPath(indexPath, false);
    // Opens empty: "完成" on an untouched editor clears the remark.
    auto* editor = new TextEditViewController();
    // The editor carries the shared pointer itself, so the save applies to the friend it was
    // opened for, whatever m_friend points to by then.
    editor->setCacheObj(QVariant::fromValue(m_friend));
    editor->setTitle(QStringLiteral("备注"));
    editor->setTextPlaceHolder(QStringLiteral("请输入备注"));
    QPointer<FriendInfoViewController> self(this);
    editor->setRightBarButtonItem(new UIBarButtonItem(QStringLiteral("完成"), [self] {
        if (self) self->changeRemarkName();
    }));
    editor->setHidesBottomBarWhenPushed(true);
    showViewController(editor, true);
}

void FriendInfoViewController::changeRemarkName(QObject*)
{
    UINavigationController* nav = navigationController();
    // Works only while the remark editor is the top screen; with anything else on top the cast
    // gives null and nothing is saved.
    auto* editor = nav ? qobject_cast<TextEditViewController*>(nav->topViewController()) : nullptr;
    if (!editor || !editor->editTextField()) return;
    const FriendInfoPtr friendInfo = editor->cacheObj().value<FriendInfoPtr>();
    if (!friendInfo || !friendInfo->userId) return;
    const QString text = editor->editTextField()->text();
    // Text and id are copied out here, so the request does not depend on the editor or the friend
    // object staying alive.
    const qint64 friendId = *friendInfo->userId;
    QPointer<FriendInfoViewController> self(this);
    QPointer<TextEditViewController> guardEditor(editor);
    runWithProgress(
        [text, friendId](Done ok, Failure ko) {
            WholeUserInfoService::getInstance().updateFriendDesc(text, friendId, ok, ko);
        },
        QStringLiteral("设置备注成功"),
        [self, guardEditor] {
            if (self->tableView()) self->tableView()->reloadData();
            // The editor may have been closed while the request ran, hence the guarded pointer.
            if (guardEditor) guardEditor->popIfOnTop();
        },
        editor->view());
}

void FriendInfoViewController::firstButtonClicked(UIButton*)
{
    if (!m_friend || !m_friend->userId) return;
    const QString remark = m_friend->friendsDesc.value_or(QString());
    // An empty remark counts as none: remark "" with nick name "Bob" opens a chat titled "Bob".
    const QString title = !remark.isEmpty() ? remark : m_friend->userNickName.value_or(QString());
    ScreenRouter& router = ScreenRouter::current();
    UIViewController* chat = router.makeConversation(IMConversationTypePrivate, QString::number(*m_friend->userId), title);
    if (chat) router.jumpToConversationController(this, chat);
}

void FriendInfoViewController::secondButtonClicked(UIButton*)
{
    if (!m_friend || !m_friend->userId) return;
    // The id is fixed before the question is asked, so the confirmation deletes the friend named
    // in the alert even if m_friend is replaced meanwhile.
    const qint64 friendId = *m_friend->userId;
    QPointer<FriendInfoViewController> self(this);
    AlertUtil::alertWithCancel(QStringLiteral("您确定删除好友%1").arg(m_friend->userNickName.value_or(QString())), this,
                               [self, friendId] {
                                   if (!self) return;
                                   self->runWithProgress(
                                       [friendId](Done ok, Failure ko) {
                                           WholeUserInfoService::getInstance().deleteFriendById(friendId, ok, ko);
                                       },
                                       QStringLiteral("删除好友成功"), [self] { self->popSelf(); });
                               });
}

#include "moc_FriendInfoViewController.cpp"
