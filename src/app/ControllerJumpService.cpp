/*
 * Decides which screen opens for a menu entry, a user, a group or a tapped notification, and takes
 * the user there. Each path builds a controller, fills it with what RouterSession knows, and then
 * pushes it: menu screens through jumpFromVC(), user and group pages through pushAnimated(), chats
 * onto the messages tab. Until it is pushed a new screen belongs to this code, so a path that
 * finds no place for it deletes it. Ending the session takes another road: it logs out,
 * disconnects the messaging kit, empties the disk cache and replaces the window's root.
 */
#include "ControllerJumpService.h"

#include "app/CommonMenuController.h"
#include "app/RouterSession.h"
#include "foundation/model/LeadingInteger.h"
#include "foundation/net/CommonHttpTool.h"
#include "foundation/store/AppSessionValues.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "login/ui/LoginViewController.h"
#include "platform/im/IMKit.h"
#include "platform/store/DiskCache.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UIWindow.h"

#include "activity/StuActivitylistSignMainViewController.h"
#include "activity/TchActivitylistSignMainViewController.h"
#include "campus/timetable/CurriculumSheduleController.h"
#include "campus/notices/NotificationController.h"
#include "campus/navigation/SchoolBuildingsController.h"
#include "campus/navigation/SchoolPositionsController.h"
#include "campus/news/SchoolNewsMainViewController.h"
#include "campus/notices/StdNotifcationController.h"
#include "chat/ActNotificationConversationController.h"
#include "chat/ConversationViewController.h"
#include "chat/CourseNotificationConversationController.h"
#include "chat/DormNotificationConversationController.h"
#include "chat/FriendNotificationConversationController.h"
#include "chat/GroupNotificationConversationController.h"
#include "contacts/FriendInfoViewController.h"
#include "contacts/ManagedGroupInfoController.h"
#include "contacts/MemberGroupInfoController.h"
#include "contacts/MyGroupInfoViewController.h"
#include "contacts/StrangeGroupInfoController.h"
#include "contacts/StrangerViewController.h"
#include "coursesign/reports/AcademyCourseSignTodayStatisticController.h"
#include "coursesign/reports/CounselorTodayCourseSignStatisticController.h"
#include "coursesign/reports/SchoolCourseSignTodayStatisticController.h"
#include "coursesign/resign/StuAgainSignNowViewController.h"
#include "coursesign/resign/TeacherCourseAgainSignNowViewController.h"
#include "coursesign/student/ProgressTestLocationAddViewController.h"
#include "coursesign/student/StdCourseSignMainController.h"
#include "coursesign/teacher/TchTodaySummaryController.h"
#include "dorm/allocation/SelectDormBuildingController.h"
#include "dorm/check/CheckStuDormitorySignMainViewController.h"
#include "dorm/check/CounselorDorAgainSignNowViewController.h"
#include "dorm/check/TeacherDormitoryMainViewController.h"
#include "enrollment/registration/EnrollRouteController.h"
#include "enrollment/registration/NewsInfoDetailController.h"
#include "enrollment/registration/WriteEnrollInfoController.h"
#include "enrollment/staff/StaffWelcomNewsMainController.h"
#include "evaluation/LeaderEvaluateTeachMainViewController.h"
#include "evaluation/StdEvaluateTeachTableViewController.h"
#include "evaluation/TeacherEvaluateTeachCourseListViewController.h"
#include "leave/LeaderCheckStuAskLeaveViewController.h"
#include "leave/StudentAskLeaveThenTimeCheckTableViewController.h"
#include "profile/social/SocialInfoController.h"

namespace {

// These numbers go to the chat screens and to getUnreadCount(). In a notification, "PR" stands for
// the first and "GRP" for the second.
constexpr int kPrivateConversation = 1;
constexpr int kGroupConversation = 3;

// For screens that need no values from here before they are pushed.
template <class T>
T* plain()
{
    return new T();
}

// A screen that takes the user, school and term, as the dormitory screens do.
template <class T>
T* withUserSchoolTerm(qint64 userId, qint64 schoolId, qint64 termId)
{
    // T must have all three setters. The menu passes 0 for a user or term that the session does
    // not know.
    auto* vc = new T();
    vc->setUserId(userId);
    vc->setSchoolId(schoolId);
    vc->setTermId(termId);
    return vc;
}

// A null button leaves its side untouched, so a caller can replace one side and keep what the
// screen put on the other.
void putBarItems(UIViewController* vc, UIBarButtonItem* left, UIBarButtonItem* right)
{
    if (left) vc->navigationItem()->setLeftBarButtonItem(left);
    if (right) vc->navigationItem()->setRightBarButtonItem(right);
}

void pushAnimated(UIViewController* from, UIViewController* to)
{
    // With no screen to push from, nothing would take over the new one, so it is deleted here.
    // Callers must not touch it after this call.
    if (!from) {
        delete to;
        return;
    }
    from->showViewController(to, true);
}

// GroupList and FriendList open list screens that take a numeric target id; the other four share
// the conversation set-up in controllerForLocalNotification().
enum class NoticeKind { GroupList, FriendList, Activity, Dorm, Course, Chat };

NoticeKind noticeKindOf(const QString& objectName)
{
    // Built on the first call and reused. Names must match exactly, including case:
    // "QV:DormAddMsg" gives Dorm, while a name not in the table, or a missing one, gives Chat. A
    // new notice type needs a row here to open anything but a plain chat.
    static const QHash<QString, NoticeKind> kinds{
        {QStringLiteral("QV:JoinGroupRequestMsg"), NoticeKind::GroupList},
        {QStringLiteral("QV:JoinGroupRequestResultMsg"), NoticeKind::GroupList},
        {QStringLiteral("QV:GroupSetManagersMsg"), NoticeKind::GroupList},
        {QStringLiteral("QV:GroupMemberQuitMsg"), NoticeKind::GroupList},
        {QStringLiteral("QV:GroupKickMsg"), NoticeKind::GroupList},
        {QStringLiteral("QV:GroupKickMemberMsg"), NoticeKind::GroupList},
        {QStringLiteral("QV:GroupDismissedMsg"), NoticeKind::GroupList},
        {QStringLiteral("QV:AddFriendRequestMsg"), NoticeKind::FriendList},
        {QStringLiteral("QV:AddFriendRequestResultMsg"), NoticeKind::FriendList},
        {QStringLiteral("QV:ActivityCommonMsg"), NoticeKind::Activity},
        {QStringLiteral("QV:ActivityAddMsg"), NoticeKind::Activity},
        {QStringLiteral("QV:ActivityAddStdMsg"), NoticeKind::Activity},
        {QStringLiteral("QV:ActivityCancelMsg"), NoticeKind::Activity},
        {QStringLiteral("QV:ActivityKickStdMsg"), NoticeKind::Activity},
        {QStringLiteral("QV:ActivityUpdateMsg"), NoticeKind::Activity},
        {QStringLiteral("QV:DormAddMsg"), NoticeKind::Dorm},
        {QStringLiteral("QV:DormCancelMsg"), NoticeKind::Dorm},
        {QStringLiteral("QV:DormUpdateMsg"), NoticeKind::Dorm},
        {QStringLiteral("QV:DormStatusUpdateMsg"), NoticeKind::Dorm},
        {QStringLiteral("QV:CourseSignResultMsg"), NoticeKind::Course},
    };
    return kinds.value(objectName, NoticeKind::Chat);
}

// Gives an empty text, not a failure, when the session holds no such user or the user has no
// nickname; the screen's title is then blank.
QString nickNameOf(qint64 userId)
{
    const auto user = RouterSession::userById(userId);
    return user ? user->userNickName.value_or(QString()) : QString();
}

} // namespace

// The server's menu sign is text; the number read from it is what the switch in
// controllerForMenuCode() tests, so "24" becomes 24.
int ControllerJumpService::menuCodeValue(const QString& menuSign)
{
    return LeadingInteger::read(menuSign).toInt();
}

// Returns a new screen that the caller must push or delete, or null for a code with no case. The
// session is read at the time of the call, so a screen keeps the user, school and term it was
// opened with even if the session changes later.
UIViewController* ControllerJumpService::controllerForMenuCode(int menuCode)
{
    const qint64 schoolId = RouterSession::schoolId();
    // A missing user or term becomes 0 and the screen is still made.
    const qint64 userId = RouterSession::curUserId().value_or(0);
    const qint64 termId = RouterSession::curTermId().value_or(0);
    switch (menuCode) {
    case 10: {
        auto* vc = new SchoolNewsMainViewController();
        vc->setSchoolId(schoolId);
        return vc;
    }
    case 16: return plain<SchoolCourseSignTodayStatisticController>();
    case 17: return plain<AcademyCourseSignTodayStatisticController>();
    case 18: return plain<CounselorTodayCourseSignStatisticController>();
    case 19: return plain<TchTodaySummaryController>();
    case 20: return plain<StdCourseSignMainController>();
    case 21: {
        auto* vc = new SchoolBuildingsController();
        vc->setTitle(QStringLiteral("校园导航"));
        return vc;
    }
    case 23: return plain<CurriculumSheduleController>();
    case 24:
        // One code serves two sides: user type 1 gets the student's leave list, which also needs
        // the school's name, and any other type gets the screen for checking leave requests.
        if (RouterSession::userType() == 1) {
            auto* vc = withUserSchoolTerm<StudentAskLeaveThenTimeCheckTableViewController>(userId, schoolId, termId);
            vc->setSchoolName(RouterSession::userSchoolName().value_or(QString()));
            return vc;
        } else {
            auto* vc = new LeaderCheckStuAskLeaveViewController();
            vc->setTermId(termId);
            vc->setUserId(userId);
            return vc;
        }
    case 26: {
        auto* vc = new LeaderEvaluateTeachMainViewController();
        vc->setTermId(termId);
        return vc;
    }
    case 27: {
        auto* vc = new TeacherEvaluateTeachCourseListViewController();
        vc->setTermId(termId);
        return vc;
    }
    case 28: return plain<StdEvaluateTeachTableViewController>();
    case 29: return withUserSchoolTerm<TeacherDormitoryMainViewController>(userId, schoolId, termId);
    case 30: return withUserSchoolTerm<CheckStuDormitorySignMainViewController>(userId, schoolId, termId);
    case 31: return plain<TchActivitylistSignMainViewController>();
    case 32: return plain<StuActivitylistSignMainViewController>();
    case 34: return plain<ProgressTestLocationAddViewController>();
    case 36: return plain<NewsInfoDetailController>();
    case 38: return plain<WriteEnrollInfoController>();
    case 40: return plain<SelectDormBuildingController>();
    case 42: return plain<EnrollRouteController>();
    case 44: return plain<StaffWelcomNewsMainController>();
    case 46: return plain<StdNotifcationController>();
    case 48: return plain<StuAgainSignNowViewController>();
    case 49: return plain<TeacherCourseAgainSignNowViewController>();
    case 50: return plain<CounselorDorAgainSignNowViewController>();
    case 51: return plain<NotificationController>();
    // The location test: a development screen, in the server's test menu only.
    case 90: return plain<SchoolPositionsController>();
    // An unknown code is not an error: jumpByMenuItemBO() tests for null and leaves the user where
    // they are.
    default: return nullptr;
    }
}

void ControllerJumpService::jumpByMenuItemBO(const MenuItemBO& item, UIViewController* from)
{
    // A missing leaf flag counts as 0, so such an item is treated as a branch and its menu sign is
    // not read.
    if (item.isLeaf.value_or(0) == 0) {
        const QList<MenuItemBO> children = item.nextLevelList.value_or(QList<MenuItemBO>());
        // An only child is opened directly, in place of a list with one row. The recursion stops
        // at a leaf, at a node with several children or at one with none, which opens nothing. For
        // instance, a node whose single child has three children of its own leads straight to the
        // list of those three.
        if (children.size() == 1) {
            jumpByMenuItemBO(children.first(), from);
        } else if (children.size() > 1) {
            auto* list = new CommonMenuController();
            // The list needs the whole node: its name for the title and its children for the rows.
            list->setMenuItemBO(item);
            jumpFromVC(from, list);
        }
        return;
    }
    if (UIViewController* vc = controllerForMenuCode(menuCodeValue(item.menuSign.value_or(QString())))) {
        jumpFromVC(from, vc);
    }
}

void ControllerJumpService::jumpFromVC(UIViewController* from, UIViewController* to)
{
    // The recorded current screen decides about the tab bar, not the screen passed as from; only
    // the push itself uses from. The test compares the exact runtime class name, so a renamed or
    // derived home screen would no longer match and the tab bar would stay visible.
    QObject* current = AppSessionValues::getInstance().curViewController();
    // Screens opened from the home page cover the tab bar; the home page gets it back when
    // the user returns.
    if (current && qstrcmp(current->metaObject()->className(), "HomeViewController") == 0) {
        to->setHidesBottomBarWhenPushed(true);
    }
    pushAnimated(from, to);
}

void ControllerJumpService::jumpFrom(UIViewController* from, const BaseUserInfoBO& userInfo,
                                     UIBarButtonItem* leftItemButton, UIBarButtonItem* rightItemButton)
{
    const qint64 userId = userInfo.userId.value_or(0);
    UIViewController* vc = nullptr;
    // Checking that there is a current user comes first: it makes the dereference valid, and it
    // keeps a missing id, read as 0, from passing for the user's own when nobody is in the
    // session.
    if (RouterSession::curUserId() && userId == *RouterSession::curUserId()) {
        vc = new SocialInfoController();
        vc->setTitle(QStringLiteral("社交信息"));
    } else {
        // A friend's page shows the record kept in the session, while a stranger's page has only
        // what the caller passed in. The title of both is the nickname from the caller's userInfo.
        if (const auto friendInfo = RouterSession::friendById(userId)) {
            auto* screen = new FriendInfoViewController();
            screen->setFriendUserInfo(*friendInfo);
            vc = screen;
        } else {
            auto* screen = new StrangerViewController();
            screen->setUserInfo(userInfo);
            vc = screen;
        }
        vc->setTitle(userInfo.userNickName.value_or(QString()));
    }
    putBarItems(vc, leftItemButton, rightItemButton);
    pushAnimated(from, vc);
}

void ControllerJumpService::jumpFrom(UIViewController* from, const BaseGroupInfo& groupInfo,
                                     UIBarButtonItem* leftItemButton, UIBarButtonItem* rightItemButton)
{
    UIViewController* vc = nullptr;
    // The page follows from the user's tie to the group, tested in this order: a group not in the
    // session, one the user created, one where their role is 2, and any other membership. A
    // missing group id is looked up as 0.
    const auto group = RouterSession::groupById(groupInfo.groupId.value_or(0));
    if (!group) {
        auto* screen = new StrangeGroupInfoController();
        screen->setGroupInfoBO(groupInfo);
        vc = screen;
    } else {
        const qint64 me = RouterSession::curUserId().value_or(0);
        // Both sides fall back to 0, so a group without a creator and a session without a user
        // would compare equal; the second test rules that out.
        if (group->crtUserId.value_or(0) == me && RouterSession::curUserId()) {
            auto* screen = new MyGroupInfoViewController();
            screen->setGroupInfoBO(*group);
            vc = screen;
        } else {
            // Stays empty when the group has no member map or the map does not list the user. An
            // empty optional does not equal 2, so that user gets the ordinary member page.
            std::optional<qint64> role;
            if (group->groupMemberDict) {
                if (const auto member = group->groupMemberDict->value(me)) {
                    role = member->groupUserRole;
                }
            }
            if (role == 2) {
                auto* screen = new ManagedGroupInfoController();
                screen->setGroupInfoBO(*group);
                vc = screen;
            } else {
                auto* screen = new MemberGroupInfoController();
                screen->setGroupInfoBO(*group);
                vc = screen;
            }
        }
    }
    // The title comes from the caller's groupInfo even when the page itself shows the session's
    // copy of the group.
    vc->setTitle(groupInfo.groupName.value_or(QString()));
    putBarItems(vc, leftItemButton, rightItemButton);
    pushAnimated(from, vc);
}

// Takes ownership of conversationController: it ends up on the messages tab's stack or is deleted,
// so the caller must not use it after the call.
void ControllerJumpService::jumpToConversationController(UIViewController* from, UIViewController* conversationController)
{
    auto* tabs = qobject_cast<UITabBarController*>(AppSessionValues::getInstance().mainController());
    if (UINavigationController* nav = from ? from->navigationController() : nullptr) {
        // Takes the stack the user is leaving back to its first screen, without animation because
        // the tab is about to change. If that stack is the messages tab's own, this also clears an
        // older chat before the new one goes on. The pop can remove from itself, so nothing below
        // reads it.
        nav->popToRootViewControllerAnimated(false);
    }
    // The cast gives null when there is no main controller or it is not a tab bar. The messages
    // tab is index 1, so at least two tabs are needed before at(1) may be called.
    if (!tabs || tabs->viewControllers().size() < 2) {
        delete conversationController;
        return;
    }
    // The tab is switched first, so the animated push happens on the stack the user now sees.
    tabs->setSelectedIndex(1);
    auto* messagesNav = qobject_cast<UINavigationController*>(tabs->viewControllers().at(1));
    if (!messagesNav) {
        delete conversationController;
        return;
    }
    // The chat covers the tab bar, as every screen that opens one ("发消息") expects; the
    // messages list gets it back when the user returns.
    conversationController->setHidesBottomBarWhenPushed(true);
    messagesNav->pushViewController(conversationController, true);
}

// Builds the screen for a notice without showing it; the caller owns the result. The notice's "rc"
// map supplies everything: oName picks the kind of screen, tId says whose conversation it is, and
// cType matters only when the kind is Chat.
UIViewController* ControllerJumpService::controllerForLocalNotification(const IMLocalNotification& notification)
{
    const QVariantMap rc = notification.userInfo.value(QStringLiteral("rc")).toMap();
    const QString objectName = rc.value(QStringLiteral("oName")).toString();
    const QString cType = rc.value(QStringLiteral("cType")).toString();
    // The id arrives as text and is used both as a number, for session lookups and the list
    // screens, and as text, for the conversation screens and the unread count. Text that is not a
    // number becomes 0.
    const qint64 targetId = rc.value(QStringLiteral("tId")).toString().toLongLong();
    const QString targetText = QString::number(targetId);
    IMClient& kit = IMKit::getInstance().client();

    const NoticeKind kind = noticeKindOf(objectName);
    // These two kinds return early because their screens are not handled through the
    // IMConversationViewController pointer used below, and they get no unread count or message
    // icons.
    if (kind == NoticeKind::GroupList || kind == NoticeKind::FriendList) {
        UIViewController* vc = nullptr;
        if (kind == NoticeKind::GroupList) {
            auto* list = new GroupNotificationConversationController();
            list->setTargetId(targetId);
            list->setConversationType(kPrivateConversation);
            vc = list;
        } else {
            auto* list = new FriendNotificationConversationController();
            list->setTargetId(targetId);
            list->setConversationType(kPrivateConversation);
            vc = list;
        }
        vc->setTitle(nickNameOf(targetId));
        return vc;
    }

    IMConversationViewController* conversation = nullptr;
    switch (kind) {
    case NoticeKind::Activity: conversation = new ActNotificationConversationController(); break;
    case NoticeKind::Dorm: conversation = new DormNotificationConversationController(); break;
    case NoticeKind::Course: conversation = new CourseNotificationConversationController(); break;
    // Only Chat reaches the default, since the two list kinds have already returned.
    default: conversation = new ConversationViewController(); break;
    }
    conversation->setTargetId(targetText);
    int type = 0;
    // A system notice is treated as a private conversation with its sender whatever cType says,
    // and is titled with the sender's nickname.
    if (kind != NoticeKind::Chat) {
        type = kPrivateConversation;
        conversation->setTitle(nickNameOf(targetId));
    } else if (cType == QLatin1String("PR")) {
        type = kPrivateConversation;
        // The user's own remark for a friend goes before the nickname: remark "Dad" with nickname
        // "Leo" gives "Dad", and an empty remark gives "Leo". An id that is not among the friends
        // leaves the title empty.
        const auto friendInfo = RouterSession::friendById(targetId);
        const QString remark = friendInfo ? friendInfo->friendsDesc.value_or(QString()) : QString();
        conversation->setTitle(!remark.isEmpty() ? remark
                                                 : (friendInfo ? friendInfo->userNickName.value_or(QString()) : QString()));
    } else if (cType == QLatin1String("GRP")) {
        type = kGroupConversation;
        // A group that the session does not hold still opens as a group chat, with an empty title.
        const auto group = RouterSession::groupById(targetId);
        conversation->setTitle(group ? group->groupName.value_or(QString()) : QString());
    }
    conversation->setConversationType(type);   // 0 for a type the router does not open as a chat
    // Asked for only now because the kit counts by type and target together, and the type is
    // settled by the branches above.
    conversation->setUnReadMessage(kit.getUnreadCount(type, targetText));
    conversation->setEnableNewComingMessageIcon(true);
    conversation->setEnableUnreadMessageIcon(true);
    return conversation;
}

void ControllerJumpService::jumpToConversationController(UIViewController* from, const IMLocalNotification& notification)
{
    // Only from inside the main tab bar's tabs.
    auto* tabs = qobject_cast<UITabBarController*>(AppSessionValues::getInstance().mainController());
    UINavigationController* nav = from ? from->navigationController() : nullptr;
    // The screen that was asked from must sit in a navigation stack that is itself one of the
    // tabs; from anywhere else the tap is dropped. This is tested before the chat is built, so
    // there is nothing to delete on the way out.
    if (!tabs || !nav || !tabs->viewControllers().contains(nav)) {
        return;
    }
    if (UIViewController* vc = controllerForLocalNotification(notification)) {
        // The other overload takes over the new screen and either pushes or deletes it.
        jumpToConversationController(from, vc);
    }
}

void ControllerJumpService::jumpToNotifcationController(UIViewController* from)
{
    // A session with staff information gets the screen of menu code 51, any other session that of
    // code 46. Both go through jumpFromVC(), so the tab bar rule for the home page applies here
    // too.
    if (RouterSession::hasStaffInfo()) {
        jumpFromVC(from, new NotificationController());
    } else {
        jumpFromVC(from, new StdNotifcationController());
    }
}

void ControllerJumpService::jumpToLoginController(UIViewController* from)
{
    // Without a session user there is nobody to log out on the server, but the local steps below
    // run all the same.
    if (const auto userId = RouterSession::sessionUserId()) {
        // The session ends on this device whatever the server answers.
        CommonHttpTool::logoutWithId(*userId, [](const QJsonObject&) {}, [](qint64, const QString&) {});
    }
    // This flag and the two calls after it come before the log-in screen is made, so that the new
    // screen does not start ahead of them.
    NSUserDefaultUtil::storeShouldHoldInLoginVCFlag(true);
    IMKit::getInstance().client().disconnect();
    // The cache is shared by the whole process, so entries left by the ended session would
    // otherwise still be there for the next user.
    DiskCache::globalCache().removeAllObjects();
    // Over everything, and in place of everything: the log-in becomes the window's root, so the
    // ended session's screens (tab bar, stacks, web pages, alerts waiting in line) all go now and
    // nothing of them is kept under the next session. The log-in pushes the next tab bar on its
    // own stack. The asking screen's window is the place; a screen that has left its window (or
    // whose window is hidden, or none asked) hands the log-in to the key window, as the session
    // has ended all the same and must never end with no log-in in sight.
    UIWindow* window = from && from->isViewLoaded() ? UIWindow::windowOf(from->view()) : nullptr;
    // A hidden window is given up only if there is a key window to use in its place; otherwise it
    // still receives the log-in.
    if (!window || !window->isVisible())
        window = UIWindow::keyWindow() ? UIWindow::keyWindow() : window;
    // With neither a window for the asking screen nor a key window, the session has still ended
    // but no screen is replaced.
    if (window) {
        // Replacing the root can destroy from, so a caller should do nothing more with its own
        // screen once this method returns.
        window->setRootViewController(new UINavigationController(new LoginViewController()));
    }
}
