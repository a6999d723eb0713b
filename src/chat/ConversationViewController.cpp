/*
 * Adds the app's behaviour to the kit's conversation screen by overriding its hooks and leaving
 * the rest to the base. viewDidLoad sets up the bar and the two custom cells, viewWillAppear
 * decides on the input bar, and later calls arrive as taps, input panel choices and requests for
 * rows. The size and cell hooks index the same conversationDataRepository() and have to agree on
 * which message gets the e-mail card. Group and portrait taps look their record up in
 * WholeUserInfoService and pass it to the ScreenRouter.
 */
#include "chat/ConversationViewController.h"

#include "chat/BindEmailCell.h"
#include "chat/ChatBackTitle.h"
#include "chat/ChatResources.h"
#include "chat/ChatNoticeCell.h"
#include "chat/IMLocationInfoController.h"
#include "chat/SystemAccount.h"
#include "chat/message/CustomMessages.h"
#include "foundation/store/AppSessionValues.h"
#include "foundation/ui/ScreenRouter.h"
#include "platform/im/IMBuiltinMessages.h"
#include "platform/im/ui/IMMessageCells.h"
#include "platform/media/MediaPicker.h"
#include "platform/ui/UIAnimationUtil.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UITabBarController.h"
#include "session/service/WholeUserInfoService.h"

namespace {
constexpr int kGroupButtonSide = 24;
} // namespace

ConversationViewController::ConversationViewController(QObject* parent)
    : ConversationViewController(IMConversationTypePrivate, QString(), parent)
{
}

ConversationViewController::ConversationViewController(int conversationType, const QString& targetId, QObject* parent)
    : IMConversationViewController(conversationType, targetId, parent)
{
    // The other constructor delegates to this one, so both ways of making the screen run this,
    // well before viewDidLoad asks for the group icon by name.
    ChatResources::ensureLoaded();
}

void ConversationViewController::viewDidLoad()
{
    IMConversationViewController::viewDidLoad();
    hideTabBar();
    // Once, here: the received-message dispatch closes the chat that is the current screen.
    AppSessionValues::getInstance().setCurViewController(this);
    // Holds for every conversation type at first; the last step of this method turns it off again
    // for private chats.
    setDisplayUserNameInCell(true);
    ChatBackTitle::prepareBar(this);
    if (conversationType() == IMConversationTypeGroup) {
        auto* button = new UIButton;
        button->setObjectName(ChatResources::kGroupIcon);
        button->resize(kGroupButtonSide, kGroupButtonSide);
        button->setImage(UIImage::imageNamed(ChatResources::kGroupIcon, QSize(kGroupButtonSide, kGroupButtonSide)));
        button->setImageSize(QSize(kGroupButtonSide, kGroupButtonSide));
        button->addTarget(this, [this] { startGroupInfoController(); });
        // Held in a QPointer, so it reads null once the button is destroyed, and it stays null in
        // conversations that are not groups.
        m_groupButton = button;
        navigationItem()->setRightBarButtonItem(new UIBarButtonItem(button, navigationItem()));
    } else {
        navigationItem()->setRightBarButtonItem(nullptr);
    }
    // cellForCustomMessageAtIndexPath dequeues by these two identifiers; a further card type has
    // to be registered here before that method can hand it out.
    registerClassForCellWithReuseIdentifier<BindEmailCell>(BindEmailCell::kReuseIdentifier);
    registerClassForCellWithReuseIdentifier<ChatNoticeCell>(ChatNoticeCell::kReuseIdentifier);
    // Builds the back item for the first time. Later calls come from the kit when the unread count
    // changes, so both go through one path.
    notifyUpdateUnreadMessageCount();
    if (conversationType() == IMConversationTypePrivate) {
        setDisplayUserNameInCell(false);
    }
}

void ConversationViewController::viewWillAppear(bool animated)
{
    IMConversationViewController::viewWillAppear(animated);
    // A system account's conversation is read-only: the list fills the screen.
    chatSessionInputBarControl()->setVisible(!SystemAccount::isReadOnlyConversation(conversationType(), targetId()));
}

void ConversationViewController::hideTabBar()
{
    // The flag is set before the refresh, so the tab bar controller sees the new value when it
    // works out the visibility. Without a tab bar controller only the flag is set.
    setHidesBottomBarWhenPushed(true);
    if (UITabBarController* tabs = tabBarController()) {
        tabs->updateTabBarVisibility();
    }
}

void ConversationViewController::showTabBar()
{
    // Leaves the flag of hideTabBar as it is and only asks the tab bar controller to work out the
    // visibility again.
    if (UITabBarController* tabs = tabBarController()) {
        tabs->updateTabBarVisibility();
    }
}

void ConversationViewController::notifyUpdateUnreadMessageCount()
{
    ChatBackTitle::refresh(this);
}

void ConversationViewController::leftBarButtonItemPressed()
{
    // Fetched before the pop, because a screen that has left the navigation stack may no longer
    // find its tab bar controller. The refresh waits until after the pop, so that it judges the
    // screen then on top.
    UITabBarController* tabs = tabBarController();
    popIfOnTop();
    if (tabs) {
        tabs->updateTabBarVisibility();
    }
}

void ConversationViewController::startGroupInfoController()
{
    // An id that is not a number becomes 0. When the groups are not loaded or lack this id, the
    // router is still called, with a default-constructed record.
    const qint64 groupId = targetId().toLongLong();
    const auto& groups = WholeUserInfoService::getInstance().curUserGroupDict();
    BaseGroupInfo group;
    if (groups) {
        if (const auto found = groups->value(groupId)) {
            group = *found;
        }
    }
    ScreenRouter::current().jumpFrom(this, group, nullptr, nullptr);
}

void ConversationViewController::didTapCellPortrait(const QString& userId)
{
    if (conversationType() != IMConversationTypeGroup) {
        return;
    }
    // Works as in startGroupInfoController: a member who is not in the loaded users opens with a
    // default-constructed record instead of the tap being ignored.
    const auto& users = WholeUserInfoService::getInstance().curAllUserDict();
    BaseUserInfoBO user;
    if (users) {
        if (const auto found = users->value(userId.toLongLong())) {
            user = *found;
        }
    }
    ScreenRouter::current().jumpFrom(this, user, nullptr, nullptr);
}

void ConversationViewController::sendImageMessage(const QList<QImage>& images)
{
    for (const QImage& image : images) {
        sendMediaMessage(IMImageMessage::messageWithImage(image), QString());
    }
}

void ConversationViewController::pluginBoardViewDidClickItemWithTag(int tag)
{
    if (tag != IMPluginBoardItemLocationTag) {
        IMConversationViewController::pluginBoardViewDidClickItemWithTag(tag);
        return;
    }
    auto* picker = new IMLocationController;
    picker->setTitle(QStringLiteral("选取位置"));
    // Nothing is sent here. The picker reports the chosen place through doneSelectLocation, which
    // sends the message.
    picker->setDelegate(this);
    showViewController(picker, true);
}

void ConversationViewController::doneSelectLocation(const IMLocation& location, const QImage& image)
{
    const MapCoordinate c = location.coordinate();
    sendMessage(IMLocationMessage::messageWithLocationImage(image, c.latitude, c.longitude,
                                                            location.address.value_or(QString())),
                QString());
}

void ConversationViewController::saveNewPhotoToLocalSystemAfterSendingSuccess(const QImage& image)
{
    MediaPicker::saveImageToPhotosAlbum(image);   // a failed write is not reported
}

void ConversationViewController::presentImagePreviewController(const IMMessageModel& model)
{
    // The delegate and the message's identity are set before show, so the viewer has them from its
    // first appearance and bigPictureWillAppear can reach this screen. m_bigPicture does not keep
    // the viewer alive; it turns null when the viewer is destroyed.
    auto* viewer = new ShowBigPictureView;
    viewer->setDelegate(this);
    viewer->curMsgId = model.messageId;
    viewer->targetId = targetId();
    viewer->conversationType = conversationType();
    m_bigPicture = viewer;
    viewer->show(this);
}

void ConversationViewController::bigPictureWillAppear(ShowBigPictureView*)
{
    if (UINavigationController* nav = navigationController()) {
        nav->setNavigationBarHidden(true, true);
    }
}

void ConversationViewController::bigPictureWillDisappear(ShowBigPictureView*)
{
    // Undoes bigPictureWillAppear. Without it the chat would be left with no navigation bar, and
    // so with no back item.
    if (UINavigationController* nav = navigationController()) {
        nav->setNavigationBarHidden(false, true);
    }
}

void ConversationViewController::presentLocationViewController(const IMLocationMessage& location)
{
    auto* view = new IMLocationInfoController;
    view->setTitle(QStringLiteral("位置信息"));
    view->setLocation(IMLocation::withCoordinate({location.latitude, location.longitude}, location.locationName));
    showViewController(view, true);
}

IMMessageBaseCell* ConversationViewController::cellForCustomMessageAtIndexPath(const NSIndexPath& indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= conversationDataRepository().size()) {
        return IMConversationViewController::cellForCustomMessageAtIndexPath(indexPath);
    }
    // This is a copy, so the time flag set below reaches the cell but not the stored row;
    // sizeForCustomMessageAtIndexPath sets it in the list itself.
    IMMessageModel model = conversationDataRepository().at(indexPath.row);
    // Any custom message other than the e-mail binding gets the plain card. The size hook makes
    // the same choice; if the two differed, a card would get the other card's height.
    const QString identifier =
        model.contentIs<BindEmailMessage>() ? BindEmailCell::kReuseIdentifier : ChatNoticeCell::kReuseIdentifier;
    IMMessageBaseCell* cell = dequeueReusableMessageCell(identifier, indexPath);
    if (!cell) {
        return IMConversationViewController::cellForCustomMessageAtIndexPath(indexPath);
    }
    // Notices always show their time.
    model.isDisplayMessageTime = true;
    cell->setDataModel(model);
    return cell;
}

QSize ConversationViewController::sizeForCustomMessageAtIndexPath(const NSIndexPath& indexPath, double width)
{
    // Taken by reference on purpose: the flag written below has to land in the repository, not in
    // a copy.
    QList<IMMessageModel>& rows = conversationDataRepository();
    if (indexPath.row < 0 || indexPath.row >= rows.size()) {
        return IMConversationViewController::sizeForCustomMessageAtIndexPath(indexPath, width);
    }
    // The row grows by the time label from the start, not only once its cell is made.
    rows[indexPath.row].isDisplayMessageTime = true;
    const bool email = rows.at(indexPath.row).contentIs<BindEmailMessage>();
    return {int(width), email ? kBindEmailHeight : ChatNoticeCell::kItemHeight};
}

QSize ConversationViewController::sizeForUnknownMessageAtIndexPath(const NSIndexPath&, double width)
{
    return {int(width), kUnknownMessageHeight};
}

#include "moc_ConversationViewController.cpp"
