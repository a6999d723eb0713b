#include "ConversationListViewController.h"
#include "foundation/ui/ViewUtil.h"

#include "chat/ActNotificationConversationController.h"
#include "chat/ChatResources.h"
#include "chat/ConversationViewController.h"
#include "chat/CourseNotificationConversationController.h"
#include "chat/DormNotificationConversationController.h"
#include "chat/FriendNotificationConversationController.h"
#include "chat/GroupNotificationConversationController.h"
#include "chat/LeaveNotificationConversationController.h"
#include "chat/SchoolNoticeConversationController.h"
#include "chat/SystemAccount.h"
#include "chat/TestSignResultConversationController.h"
#include "chat/message/CustomMessages.h"
#include "foundation/ui/Palette.h"
#include "session/service/MessagesBadge.h"
#include "platform/im/IMBuiltinMessages.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITabBarController.h"

#include <typeindex>

namespace {

constexpr int kEmptyViewTop = 40;
const QString kNoMessagePrompt = QStringLiteral("NoMessagePrompt");

enum class NoticeScreen { Group, Friend, Activity, Dorm, Course, Leave, TestSign, SchoolNotice, Chat };

// The notice screen of a latest message's exact class, in the order the tab tests them.
NoticeScreen noticeScreenOf(const IMMessageContentPtr& content)
{
    if (!content) {
        return NoticeScreen::Chat;
    }
    struct Entry {
        std::type_index type;
        NoticeScreen screen;
    };
    static const Entry table[]{
        {typeid(JoinGroupRequestMessage), NoticeScreen::Group},
        {typeid(JoinGroupRequestResultMessage), NoticeScreen::Group},
        {typeid(GroupSetManagersMessage), NoticeScreen::Group},
        {typeid(GroupMemberQuitMessage), NoticeScreen::Group},
        {typeid(GroupKickMessage), NoticeScreen::Group},
        {typeid(GroupKickMemberMessage), NoticeScreen::Group},
        {typeid(GroupDismissedMessage), NoticeScreen::Group},
        {typeid(AddFriendRequestMessage), NoticeScreen::Friend},
        {typeid(AddFriendRequestResultMessage), NoticeScreen::Friend},
        {typeid(ActivityCommonMessage), NoticeScreen::Activity},
        {typeid(ActivityAddMessage), NoticeScreen::Activity},
        {typeid(ActivityAddStdMessage), NoticeScreen::Activity},
        {typeid(ActivityCancelMessage), NoticeScreen::Activity},
        {typeid(ActivityKickStdMessage), NoticeScreen::Activity},
        {typeid(ActivityUpdateMessage), NoticeScreen::Activity},
        {typeid(ActivitySignFaceResultMessage), NoticeScreen::Activity},
        {typeid(DormAddMessage), NoticeScreen::Dorm},
        {typeid(DormCancelMessage), NoticeScreen::Dorm},
        {typeid(DormUpdateMessage), NoticeScreen::Dorm},
        {typeid(DormStatusUpdateMessage), NoticeScreen::Dorm},
        {typeid(CounselorDorReqSignMessage), NoticeScreen::Dorm},
        {typeid(DormSignFaceResultMessage), NoticeScreen::Dorm},
        {typeid(CourseSignResultMessage), NoticeScreen::Course},
        {typeid(CourseSignStatusUpdateMessage), NoticeScreen::Course},
        {typeid(TeacherCourseReqSignMessage), NoticeScreen::Course},
        {typeid(LeaveRequestMessage), NoticeScreen::Leave},
        {typeid(LeaveReqDealResultMessage), NoticeScreen::Leave},
        {typeid(TestSignResultMessage), NoticeScreen::TestSign},
        {typeid(SchoolNoticeMessage), NoticeScreen::SchoolNotice},
    };
    const std::type_index type(typeid(*content));
    for (const Entry& entry : table) {
        if (entry.type == type) {
            return entry.screen;
        }
    }
    return NoticeScreen::Chat;
}

bool isSystemAccount(const IMConversationModel& model)
{
    return SystemAccount::isSystemConversation(model.conversationType, model.targetId);
}

} // namespace

ConversationListViewController::ConversationListViewController(QObject* parent)
    : IMConversationListViewController({IMConversationTypePrivate, IMConversationTypeDiscussion, IMConversationTypeAppService,
                                        IMConversationTypePublicService, IMConversationTypeGroup, IMConversationTypeSystem},
                                       parent)
{
    ChatResources::ensureLoaded();
}

void ConversationListViewController::viewDidLoad()
{
    IMConversationListViewController::viewDidLoad();
    if (UINavigationController* nav = navigationController()) {
        nav->navigationBar()->setBarStyle(UIBarStyle::Black);
    }
    setTitle(QStringLiteral("消息"));
    setDisplayConversationTypes({IMConversationTypePrivate, IMConversationTypeDiscussion, IMConversationTypeAppService,
                                 IMConversationTypePublicService, IMConversationTypeGroup, IMConversationTypeSystem});
    conversationListTableView()->setSeparatorColor(Palette::separator());

    // White below the top 40 points, the prompt picture at the centre of the screen's view.
    m_emptyView = new QWidget;
    m_emptyView->setObjectName(QStringLiteral("ConversationListEmptyView"));
    ViewUtil::setBackgroundColor(m_emptyView, Qt::white);
    auto* prompt = new UIImageView(m_emptyView);
    prompt->setObjectName(kNoMessagePrompt);
    prompt->setImage(UIImage::imageNamed(kNoMessagePrompt, QSize(150, 120)));
    prompt->resize(prompt->image().size().isEmpty() ? QSize(150, 120) : prompt->image().size());
    m_promptImage = prompt;
    m_emptyView->setGeometry(0, kEmptyViewTop, view()->width(), qMax(0, view()->height() - kEmptyViewTop));
    setEmptyConversationView(m_emptyView);
    layoutEmptyView();
}

void ConversationListViewController::viewWillLayoutSubviews()
{
    IMConversationListViewController::viewWillLayoutSubviews();
    layoutEmptyView();
}

void ConversationListViewController::layoutEmptyView()
{
    if (!m_emptyView) {
        return;
    }
    m_emptyView->setGeometry(0, kEmptyViewTop, view()->width(), qMax(0, view()->height() - kEmptyViewTop));
    const QPoint centre = view()->rect().center() - QPoint(0, kEmptyViewTop);
    m_promptImage->move(centre.x() - m_promptImage->width() / 2, centre.y() - m_promptImage->height() / 2);
}

void ConversationListViewController::viewWillAppear(bool animated)
{
    IMConversationListViewController::viewWillAppear(animated);
    MessagesBadge::getInstance().refresh();
}

void ConversationListViewController::viewDidAppear(bool animated)
{
    setShowConnectingStatusOnNavigatorBar(true);
    IMConversationListViewController::viewDidAppear(animated);
}

void ConversationListViewController::viewWillDisappear(bool animated)
{
    IMConversationListViewController::viewWillDisappear(animated);
    setShowConnectingStatusOnNavigatorBar(false);
}

UIViewController* ConversationListViewController::screenForRow(int conversationModelType, const IMConversationModel& model) const
{
    if (conversationModelType != IMConversationModelTypeNormal) {
        return nullptr;
    }
    const NoticeScreen kind = isSystemAccount(model) ? noticeScreenOf(model.lastestMessage) : NoticeScreen::Chat;
    if (kind == NoticeScreen::Group || kind == NoticeScreen::Friend) {
        // The two notice lists are screens of their own: a private conversation, the target as a number.
        const qint64 target = model.targetId.toLongLong();
        if (kind == NoticeScreen::Group) {
            auto* list = new GroupNotificationConversationController;
            list->setConversationType(IMConversationTypePrivate);
            list->setTargetId(target);
            list->setTitle(model.conversationTitle);
            return list;
        }
        auto* list = new FriendNotificationConversationController;
        list->setConversationType(IMConversationTypePrivate);
        list->setTargetId(target);
        list->setTitle(model.conversationTitle);
        return list;
    }
    IMConversationViewController* screen = nullptr;
    switch (kind) {
    case NoticeScreen::Activity: screen = new ActNotificationConversationController; break;
    case NoticeScreen::Dorm: screen = new DormNotificationConversationController; break;
    case NoticeScreen::Course: screen = new CourseNotificationConversationController; break;
    case NoticeScreen::Leave: screen = new LeaveNotificationConversationController; break;
    case NoticeScreen::TestSign: screen = new TestSignResultConversationController; break;
    case NoticeScreen::SchoolNotice: screen = new SchoolNoticeConversationController; break;
    default: screen = new ConversationViewController; break;
    }
    screen->setConversationType(model.conversationType);
    screen->setTargetId(model.targetId);
    screen->setTitle(model.conversationTitle);
    screen->setUnReadMessage(model.unreadMessageCount);
    screen->setEnableNewComingMessageIcon(true);
    screen->setEnableUnreadMessageIcon(true);
    return screen;
}

void ConversationListViewController::onSelectedTableRow(int conversationModelType, const IMConversationModel& model,
                                                        const NSIndexPath&)
{
    UIViewController* screen = screenForRow(conversationModelType, model);
    UINavigationController* nav = navigationController();
    if (!screen) {
        return;
    }
    if (!nav) {
        delete screen;
        return;
    }
    // The pushed screen covers the tab bar; the list gets it back when the user returns.
    screen->setHidesBottomBarWhenPushed(true);
    showViewController(screen, true);
}

int ConversationListViewController::badgeCount() const
{
    return MessagesBadge::count();
}

void ConversationListViewController::notifyUpdateUnreadMessageCount()
{
    IMConversationListViewController::notifyUpdateUnreadMessageCount();
    // The kit's own handling first; then the tab's badge (which hears the kit's change too).
    MessagesBadge::getInstance().refresh();
}

void ConversationListViewController::didReceiveMessageNotification(const Notification& notification)
{
    const IMMessage message = notification.object.value<IMMessage>();
    if (message.contentIs<IMContactNotificationMessage>()) {
        return;
    }
    // Already on the GUI thread: the kit's screen moves its reports there.
    IMConversationListViewController::didReceiveMessageNotification(notification);
}

#include "moc_ConversationListViewController.cpp"
