// The router's user, group and local-notification roads: which screen opens, with what set on
// it, on which navigation stack.
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"
#include "KitTestStore.h"

#include "app/AppDelegate.h"
#include "app/AppRouter.h"
#include "app/ControllerJumpService.h"
#include "chat/ActNotificationConversationController.h"
#include "chat/ConversationViewController.h"
#include "chat/CourseNotificationConversationController.h"
#include "chat/DormNotificationConversationController.h"
#include "chat/FriendNotificationConversationController.h"
#include "chat/GroupNotificationConversationController.h"
#include "chat/RCDCustomerServiceViewController.h"
#include "foundation/store/AppConfig.h"
#include "contacts/FriendInfoViewController.h"
#include "contacts/ManagedGroupInfoController.h"
#include "contacts/MemberGroupInfoController.h"
#include "contacts/MyGroupInfoViewController.h"
#include "contacts/StrangeGroupInfoController.h"
#include "contacts/StrangerViewController.h"
#include "foundation/store/AppSessionValues.h"
#include "foundation/ui/BaseViewController.h"
#include "home/MainTabBarViewController.h"
#include "platform/im/IMBuiltinMessages.h"
#include "platform/im/IMKit.h"
#include "platform/im/IMTransport.h"
#include "platform/ui/UIAnimationUtil.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIWindow.h"
#include "session/service/WholeUserInfoService.h"

#include <QScopeGuard>

class PeopleScreen : public BaseViewController {
    Q_OBJECT
};

namespace {

constexpr qint64 kMe = 10001;
constexpr qint64 kFriend = 10002;
constexpr qint64 kStranger = 10003;
constexpr qint64 kMyGroup = 501;
constexpr qint64 kManagedGroup = 502;
constexpr qint64 kMemberGroup = 503;
constexpr qint64 kStrangeGroup = 599;

std::shared_ptr<GroupUserInfoBO> member(qint64 userId, qint64 role)
{
    auto m = std::make_shared<GroupUserInfoBO>();
    m->userId = userId;
    m->groupUserRole = role;
    return m;
}

GroupInfoPtr group(qint64 id, qint64 creator, std::optional<qint64> myRole)
{
    auto g = std::make_shared<GroupInfoBO>();
    g->groupId = id;
    g->groupName = QStringLiteral("存储的群%1").arg(id);
    g->crtUserId = creator;
    GroupInfoBO::MemberDict members;
    if (myRole) members.insert(kMe, member(kMe, *myRole));
    g->groupMemberDict = members;
    return g;
}

// Me, one friend with a remark, and three groups: created by me (where I am also listed as a
// manager), managed by me, and one where I am a plain member.
void setPeopleSession()
{
    WholeUserInfoService& s = WholeUserInfoService::getInstance();
    auto me = std::make_shared<BaseUserInfoBO>();
    me->userId = kMe;
    me->userNickName = QStringLiteral("晓明");
    s.setCurUserId(kMe);
    s.setCurUserInfo(me);

    auto friendInfo = std::make_shared<FriendUserInfoBO>();
    friendInfo->userId = kFriend;
    friendInfo->userNickName = QStringLiteral("李华");
    friendInfo->friendsDesc = QStringLiteral("同桌");
    s.setCurUserFriendDict(WholeUserInfoService::FriendDict{{kFriend, friendInfo}});

    auto friendUser = std::make_shared<BaseUserInfoBO>();
    friendUser->userId = kFriend;
    friendUser->userNickName = QStringLiteral("李华");
    auto stranger = std::make_shared<BaseUserInfoBO>();
    stranger->userId = kStranger;
    stranger->userNickName = QStringLiteral("路人");
    s.setCurAllUserDict(WholeUserInfoService::UserDict{{kFriend, friendUser}, {kStranger, stranger}});

    s.setCurUserGroupDict(WholeUserInfoService::GroupDict{{kMyGroup, group(kMyGroup, kMe, 2)},
                                                           {kManagedGroup, group(kManagedGroup, kFriend, 2)},
                                                           {kMemberGroup, group(kMemberGroup, kFriend, 3)}});
}

IMLocalNotification notice(const QString& objectName, const QString& cType, qint64 targetId)
{
    IMLocalNotification n;
    n.userInfo.insert(QStringLiteral("rc"), QVariantMap{{QStringLiteral("oName"), objectName},
                                                        {QStringLiteral("cType"), cType},
                                                        {QStringLiteral("tId"), QString::number(targetId)},
                                                        {QStringLiteral("fId"), QString::number(targetId)}});
    return n;
}

QString classOf(const QObject* o)
{
    return o ? QString::fromLatin1(o->metaObject()->className()) : QString();
}

} // namespace

class TstRouterPeople : public QObject {
    Q_OBJECT
    std::unique_ptr<UIWindow> window;
    UINavigationController* nav = nullptr;
    UIViewController* from = nullptr;

    void openWindow()
    {
        window = std::make_unique<UIWindow>();
        from = new PeopleScreen;
        nav = new UINavigationController(from);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }
    bool settle(UINavigationController* n) { return TestSupport::waitFor([n] { return !n->isInTransition(); }); }

private slots:
    void initTestCase()
    {
        UIAnimation::setEnabled(false);
        AppDelegate::installScreenHooks();
        QVERIFY(KitTestStore::open());
    }
    void init()
    {
        setPeopleSession();
        openWindow();
    }

    // Own portrait: the social profile; a friend: the friend screen, which titles itself with the
    // stored friend's nick name once loaded (not the remark, not the name passed in); anyone
    // else: the stranger screen titled with the name passed in. Bar items go on the screen.
    void userScreens_data()
    {
        QTest::addColumn<qint64>("userId");
        QTest::addColumn<QString>("nickName");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("title");
        QTest::newRow("own") << kMe << QStringLiteral("晓明") << "SocialInfoController" << QStringLiteral("社交信息");
        QTest::newRow("friend") << kFriend << QStringLiteral("小李") << "FriendInfoViewController" << QStringLiteral("李华");
        QTest::newRow("stranger") << kStranger << QStringLiteral("路人甲") << "StrangerViewController"
                                  << QStringLiteral("路人甲");
    }
    void userScreens()
    {
        QFETCH(qint64, userId);
        QFETCH(QString, nickName);
        QFETCH(QString, screen);
        QFETCH(QString, title);
        BaseUserInfoBO user;
        user.userId = userId;
        user.userNickName = nickName;
        auto* right = new UIBarButtonItem(QStringLiteral("更多"));
        ControllerJumpService::jumpFrom(from, user, nullptr, right);
        QVERIFY(settle(nav));
        QCOMPARE(nav->viewControllers().size(), 2);
        UIViewController* top = nav->topViewController();
        QCOMPARE(classOf(top), screen);
        QCOMPARE(top->title(), title);
        QCOMPARE(top->navigationItem()->rightBarButtonItem(), right);
        QCOMPARE(top->navigationItem()->leftBarButtonItem(), nullptr);
        if (auto* f = qobject_cast<FriendInfoViewController*>(top)) {
            QCOMPARE(f->friendUserInfo().friendsDesc, std::optional<QString>(QStringLiteral("同桌")));
        }
        if (auto* s = qobject_cast<StrangerViewController*>(top)) {
            QCOMPARE(s->userInfo().userId, std::optional<qint64>(kStranger));
            QCOMPARE(s->userInfo().userNickName, std::optional<QString>(nickName));
        }
    }

    // By the user's place in the group: creator (even when also listed as manager), manager,
    // member; a group outside the user's groups gets the stranger's screen with the group given.
    void groupScreens_data()
    {
        QTest::addColumn<qint64>("groupId");
        QTest::addColumn<QString>("screen");
        QTest::newRow("created") << kMyGroup << "MyGroupInfoViewController";
        QTest::newRow("manager") << kManagedGroup << "ManagedGroupInfoController";
        QTest::newRow("member") << kMemberGroup << "MemberGroupInfoController";
        QTest::newRow("not joined") << kStrangeGroup << "StrangeGroupInfoController";
    }
    void groupScreens()
    {
        QFETCH(qint64, groupId);
        QFETCH(QString, screen);
        BaseGroupInfo given;
        given.groupId = groupId;
        given.groupName = QStringLiteral("传入的群名");
        auto* left = new UIBarButtonItem(QStringLiteral("关闭"));
        ControllerJumpService::jumpFrom(from, given, left, nullptr);
        QVERIFY(settle(nav));
        UIViewController* top = nav->topViewController();
        QCOMPARE(classOf(top), screen);
        QCOMPARE(top->title(), QStringLiteral("传入的群名"));
        QCOMPARE(top->navigationItem()->leftBarButtonItem(), left);
        std::optional<QString> heldName;
        if (auto* s = qobject_cast<MyGroupInfoViewController*>(top)) heldName = s->groupInfoBO().groupName;
        if (auto* s = qobject_cast<ManagedGroupInfoController*>(top)) heldName = s->groupInfoBO().groupName;
        if (auto* s = qobject_cast<MemberGroupInfoController*>(top)) heldName = s->groupInfoBO().groupName;
        if (auto* s = qobject_cast<StrangeGroupInfoController*>(top)) heldName = s->groupInfoBO().groupName;
        // Joined groups carry the stored group; a strange one the group given.
        QCOMPARE(heldName, std::optional<QString>(groupId == kStrangeGroup ? QStringLiteral("传入的群名")
                                                                          : QStringLiteral("存储的群%1").arg(groupId)));
    }

    // The chat screens the router makes are the real classes, set up on the kit's own
    // properties: a friend's or group's chat, and the customer service.
    void routerMakesChatScreens()
    {
        std::unique_ptr<UIViewController> chat(
            AppRouter::getInstance().makeConversation(3, QString::number(kMemberGroup), QStringLiteral("三班群")));
        QCOMPARE(classOf(chat.get()), QStringLiteral("ConversationViewController"));
        QCOMPARE(classOf(chat.get()), QString::fromLatin1(ScreenRouter::kConversationClassName));
        auto* c = qobject_cast<IMConversationViewController*>(chat.get());
        QVERIFY(c);
        QCOMPARE(c->conversationType(), 3);
        QCOMPARE(c->targetId(), QString::number(kMemberGroup));
        QCOMPARE(c->title(), QStringLiteral("三班群"));
        QVERIFY(c->enableNewComingMessageIcon());
        QVERIFY(c->enableUnreadMessageIcon());

        AppConfig::instance().setCustomerServiceId(QStringLiteral("9123"));
        std::unique_ptr<UIViewController> service(AppRouter::getInstance().make(ScreenRouter::Screen::CustomerService));
        AppConfig::instance().setCustomerServiceId(AppConfig::defaultCustomerServiceId());
        QCOMPARE(classOf(service.get()), QStringLiteral("RCDCustomerServiceViewController"));
        auto* s = qobject_cast<IMConversationViewController*>(service.get());
        QVERIFY(s);
        QCOMPARE(s->title(), QStringLiteral("客服小妹"));
        QCOMPARE(s->conversationType(), int(IMConversationTypeCustomerService));
        QCOMPARE(s->targetId(), QStringLiteral("9123"));
    }

    // The screen a tapped local notification names, and what is set on it.
    void notificationScreens_data()
    {
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QString>("cType");
        QTest::addColumn<qint64>("targetId");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("unread");   // -1: a notice list, which has no unread count
        QTest::newRow("friend request") << "QV:AddFriendRequestMsg" << "PR" << kStranger
                                        << "FriendNotificationConversationController" << "路人" << 1 << -1;
        QTest::newRow("join group request") << "QV:JoinGroupRequestMsg" << "PR" << kFriend
                                            << "GroupNotificationConversationController" << "李华" << 1 << -1;
        QTest::newRow("group dismissed") << "QV:GroupDismissedMsg" << "PR" << kFriend
                                         << "GroupNotificationConversationController" << "李华" << 1 << -1;
        QTest::newRow("activity") << "QV:ActivityAddStdMsg" << "PR" << kStranger
                                  << "ActNotificationConversationController" << "路人" << 1 << 2;
        QTest::newRow("dormitory") << "QV:DormStatusUpdateMsg" << "PR" << kStranger
                                   << "DormNotificationConversationController" << "路人" << 1 << 2;
        QTest::newRow("course sign") << "QV:CourseSignResultMsg" << "PR" << kStranger
                                     << "CourseNotificationConversationController" << "路人" << 1 << 2;
        QTest::newRow("friend chat: the remark") << "RC:TxtMsg" << "PR" << kFriend << "ConversationViewController"
                                                 << "同桌" << 1 << 1;
        QTest::newRow("group chat: the group's name") << "RC:TxtMsg" << "GRP" << kMemberGroup
                                                      << "ConversationViewController" << "存储的群503" << 3 << 3;
        QTest::newRow("other type: neither") << "RC:TxtMsg" << "SYS" << kStranger << "ConversationViewController"
                                             << "" << 0 << 0;
    }
    void notificationScreens()
    {
        QFETCH(QString, objectName);
        QFETCH(QString, cType);
        QFETCH(qint64, targetId);
        QFETCH(QString, screen);
        QFETCH(QString, title);
        QFETCH(int, type);
        QFETCH(int, unread);
        if (unread > 0 && type > 0) {
            const int have = IMKit::getInstance().client().getUnreadCount(type, QString::number(targetId));
            QVERIFY(KitTestStore::addUnread(type, QString::number(targetId), unread - have));
        }
        std::unique_ptr<UIViewController> vc(ControllerJumpService::controllerForLocalNotification(
            notice(objectName, cType, targetId)));
        QVERIFY(vc);
        QCOMPARE(classOf(vc.get()), screen);
        QCOMPARE(vc->title(), title);
        if (auto* c = qobject_cast<IMConversationViewController*>(vc.get())) {
            QCOMPARE(c->targetId(), QString::number(targetId));
            QCOMPARE(c->conversationType(), type);
            QCOMPARE(c->unReadMessage(), qMax(unread, 0));
            QVERIFY(c->enableNewComingMessageIcon());
            QVERIFY(c->enableUnreadMessageIcon());
        } else if (auto* f = qobject_cast<FriendNotificationConversationController*>(vc.get())) {
            QCOMPARE(f->targetId(), targetId);
            QCOMPARE(int(f->conversationType()), type);
        } else if (auto* g = qobject_cast<GroupNotificationConversationController*>(vc.get())) {
            QCOMPARE(g->targetId(), targetId);
            QCOMPARE(int(g->conversationType()), type);
        } else {
            QFAIL("not a conversation screen");
        }
    }

    // A friend request tapped while the user is deep in the contacts tab: the contacts stack
    // goes back to its root, the messages tab comes up with the friend notice list on top.
    void notificationFromInsideTheTabs()
    {
        auto* tabs = new MainTabBarViewController();
        window->setRootViewController(tabs);
        QVERIFY(TestSupport::waitFor([tabs] { return tabs->viewControllers().size() == 4; }));
        auto* contacts = qobject_cast<UINavigationController*>(tabs->viewControllers().at(2));
        auto* messages = qobject_cast<UINavigationController*>(tabs->viewControllers().at(1));
        tabs->setSelectedIndex(2);
        auto* deep = new PeopleScreen;
        contacts->pushViewController(deep, false);
        QVERIFY(settle(contacts));
        QVERIFY(TestSupport::waitFor([deep] { return AppSessionValues::getInstance().curViewController() == deep; }));

        AppDelegate::getInstance().didReceiveLocalNotification(notice("QV:AddFriendRequestMsg", "PR", kStranger));
        QVERIFY(TestSupport::waitFor([messages] { return messages->viewControllers().size() == 2; }));
        QVERIFY(settle(messages));
        QCOMPARE(tabs->selectedIndex(), 1);
        QCOMPARE(contacts->viewControllers().size(), 1);
        QCOMPARE(classOf(messages->topViewController()), QStringLiteral("FriendNotificationConversationController"));
        QCOMPARE(messages->topViewController()->title(), QStringLiteral("路人"));
    }

    // A message the messaging kit receives while the app is not in front raises a notice, which
    // the app's start-up hands to the desktop: it is shown, not opened. The screens stay where
    // the user left them, however many notices come, until the user clicks the notice; then its
    // conversation opens as after a tap. (On a desktop with no tray the notice is kept but shows
    // nowhere: the message waits, counted, in the messages tab.)
    void aRaisedNoticeOpensNothingUntilItIsClicked()
    {
        auto transport = std::make_unique<IMLoopbackTransport>();
        IMLoopbackTransport* relay = transport.get();
        relay->acceptTokens({{QStringLiteral("token-10001"), QString::number(kMe)}});
        IMClient client(std::move(transport));
        IMKit::getInstance().useClient(&client);
        const auto kitBack = qScopeGuard([] { IMKit::getInstance().useClient(nullptr); });
        // The app's start-up gives the kit its notice road.
        QVERIFY(AppDelegate::getInstance().didFinishLaunchingWithOptions());
        bool connected = false;
        client.connectWithToken(QStringLiteral("token-10001"), [&](const QString&) { connected = true; }, [] {}, [](int) {});
        QVERIFY(TestSupport::waitFor([&] { return connected; }));

        auto* tabs = new MainTabBarViewController();
        window->setRootViewController(tabs);
        QVERIFY(TestSupport::waitFor([tabs] { return tabs->viewControllers().size() == 4; }));
        auto* messages = qobject_cast<UINavigationController*>(tabs->viewControllers().at(1));
        QVERIFY(messages);
        QCOMPARE(tabs->selectedIndex(), 0);
        auto* home = qobject_cast<UINavigationController*>(tabs->viewControllers().at(0));
        QVERIFY(home);
        QVERIFY(TestSupport::waitFor([home] { return AppSessionValues::getInstance().curViewController() == home->topViewController(); }));

        // The kit raises notices only while the app is not in front; the test's display keeps
        // the app in front, so the kit is told to raise them as it would behind another window.
        client.setLocalNotificationPolicy(IMClient::LocalNotificationAlways);
        for (const char* uid : {"n1", "n2"}) {
            relay->deliver({{QStringLiteral("type"), QStringLiteral("message")},
                            {QStringLiteral("messageUId"), QString::fromLatin1(uid)},
                            {QStringLiteral("conversationType"), 1},
                            {QStringLiteral("targetId"), QString::number(kFriend)},
                            {QStringLiteral("senderUserId"), QString::number(kFriend)},
                            {QStringLiteral("objectName"), IMTextMessage::getObjectName()},
                            {QStringLiteral("content"), QString::fromLatin1(IMTextMessage::messageWithContent(QStringLiteral("明天见"))->encode().toBase64())},
                            {QStringLiteral("sentTime"), 1700000000000.0},
                            {QStringLiteral("left"), 0}});
        }
        QVERIFY(TestSupport::waitFor([] {
            const auto shown = AppDelegate::getInstance().shownLocalNotification();
            return shown && shown->userInfo.value(QStringLiteral("rc")).toMap().value(QStringLiteral("id")) == QStringLiteral("n2");
        }));
        QVERIFY(TestSupport::settle());
        QCOMPARE(tabs->selectedIndex(), 0);
        QCOMPARE(messages->viewControllers().size(), 1);
        QCOMPARE(AppDelegate::getInstance().shownLocalNotification()->alertBody, QStringLiteral("明天见"));

        AppDelegate::getInstance().localNotificationClicked();
        QVERIFY(TestSupport::waitFor([messages] { return messages->viewControllers().size() == 2; }));
        QVERIFY(settle(messages));
        QCOMPARE(tabs->selectedIndex(), 1);
        QCOMPARE(classOf(messages->topViewController()), QStringLiteral("ConversationViewController"));
        QCOMPARE(messages->topViewController()->title(), QStringLiteral("同桌"));
        QVERIFY(!AppDelegate::getInstance().shownLocalNotification().has_value());
    }

    // 发消息 on a friend's screen in the contacts tab: the chat comes up in the messages tab
    // over the whole window, with no tab bar under it (nor any of its pixels); going back to
    // the conversation list brings the tab bar back.
    void friendChatCoversTheTabBar()
    {
        auto* tabs = new MainTabBarViewController();
        window->setRootViewController(tabs);
        QVERIFY(TestSupport::waitFor([tabs] { return tabs->viewControllers().size() == 4; }));
        auto* contacts = qobject_cast<UINavigationController*>(tabs->viewControllers().at(2));
        auto* messages = qobject_cast<UINavigationController*>(tabs->viewControllers().at(1));
        tabs->setSelectedIndex(2);
        BaseUserInfoBO user;
        user.userId = kFriend;
        user.userNickName = QStringLiteral("李华");
        ControllerJumpService::jumpFrom(contacts->topViewController(), user, nullptr, nullptr);
        QVERIFY(settle(contacts));
        QCOMPARE(classOf(contacts->topViewController()), QStringLiteral("FriendInfoViewController"));

        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(QStringLiteral("发消息")));
        QVERIFY(ui.tapText(QStringLiteral("发消息")));
        QVERIFY(TestSupport::waitFor([messages] { return messages->viewControllers().size() == 2; }));
        QVERIFY(settle(messages));
        QCOMPARE(tabs->selectedIndex(), 1);
        UIViewController* chat = messages->topViewController();
        QCOMPARE(classOf(chat), QStringLiteral("ConversationViewController"));
        QCOMPARE(chat->title(), QStringLiteral("同桌"));
        ui.screenshot(QStringLiteral("router_friend_chat"));
        QVERIFY(tabs->isTabBarHidden());
        QVERIFY(!tabs->tabBar()->isVisible());
        // The chat reaches the window's bottom edge: nothing of the bar is left below it.
        const QRect chatOnWindow(chat->view()->mapTo(window.get(), QPoint()), chat->view()->size());
        QCOMPARE(chatOnWindow.bottom(), window->height() - 1);

        messages->popViewControllerAnimated(false);
        QVERIFY(settle(messages));
        QVERIFY(!tabs->isTabBarHidden());
        QVERIFY(tabs->tabBar()->isVisible());
    }

    // Outside the tab bar's stacks a tapped notification opens nothing; the next one, tapped
    // inside the tabs, still opens (so the first was not merely late).
    void notificationOutsideTheTabsOpensNothing()
    {
        auto* tabs = new MainTabBarViewController();
        UIWindow tabWindow;
        tabWindow.setRootViewController(tabs);
        tabWindow.show();
        QVERIFY(TestSupport::waitFor([tabs] { return tabs->viewControllers().size() == 4; }));
        auto* messages = qobject_cast<UINavigationController*>(tabs->viewControllers().at(1));

        ControllerJumpService::jumpToConversationController(from, notice("QV:AddFriendRequestMsg", "PR", kStranger));
        QCOMPARE(nav->viewControllers().size(), 1);
        auto* home = qobject_cast<UINavigationController*>(tabs->viewControllers().at(0))->topViewController();
        ControllerJumpService::jumpToConversationController(home, notice("QV:CourseSignResultMsg", "PR", kStranger));
        QVERIFY(TestSupport::waitFor([messages] { return messages->viewControllers().size() == 2; }));
        QCOMPARE(classOf(messages->topViewController()), QStringLiteral("CourseNotificationConversationController"));
        QCOMPARE(nav->viewControllers().size(), 1);
    }
};

SA_TEST_MAIN(TstRouterPeople)
#include "tst_router_people.moc"
