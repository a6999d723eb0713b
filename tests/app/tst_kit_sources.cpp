// What the app delegate answers the messaging kit about users, groups and group members, and
// the unread badges of the messages tab and of the app icon.
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"
#include "KitTestStore.h"

#include "app/AppDelegate.h"
#include "foundation/store/AppConfig.h"
#include "home/MainTabBarViewController.h"
#include "platform/im/IMBuiltinMessages.h"
#include "platform/im/IMKit.h"
#include "platform/notification/NotificationCenter.h"
#include "platform/ui/UIAnimationUtil.h"
#include "platform/ui/UIWindow.h"
#include "session/service/WholeUserInfoService.h"

namespace {

constexpr qint64 kKitMe = 10001;
constexpr qint64 kKitFriend = 10002;
constexpr qint64 kOther = 10003;
constexpr qint64 kGroup = 501;

std::shared_ptr<GroupUserInfoBO> kitMember(qint64 userId, const QString& nick, const QString& card)
{
    auto m = std::make_shared<GroupUserInfoBO>();
    m->userId = userId;
    m->userNickName = nick;
    m->groupUserDesc = card;
    m->userPortrait = QStringLiteral("http://img.example/%1.png").arg(userId);
    m->groupUserRole = 3;
    return m;
}

// A friend whose remark is `remark`, another user, and one group.
void setKitSession(const QString& remark, const QString& friendCard, const QString& otherCard)
{
    WholeUserInfoService& s = WholeUserInfoService::getInstance();
    s.setCurUserId(kKitMe);
    auto me = std::make_shared<BaseUserInfoBO>();
    me->userId = kKitMe;
    s.setCurUserInfo(me);

    auto friendInfo = std::make_shared<FriendUserInfoBO>();
    friendInfo->userId = kKitFriend;
    friendInfo->userNickName = QStringLiteral("李华");
    friendInfo->friendsDesc = remark;
    friendInfo->userPortrait = QStringLiteral("http://img.example/friend.png");
    s.setCurUserFriendDict(WholeUserInfoService::FriendDict{{kKitFriend, friendInfo}});

    auto other = std::make_shared<BaseUserInfoBO>();
    other->userId = kOther;
    other->userNickName = QStringLiteral("路人");
    other->userPortrait = QStringLiteral("http://img.example/other.png");
    s.setCurAllUserDict(WholeUserInfoService::UserDict{{kOther, other}});

    auto group = std::make_shared<GroupInfoBO>();
    group->groupId = kGroup;
    group->groupName = QStringLiteral("软件工程1班");
    group->groupFlag = QStringLiteral("http://img.example/group.png");
    group->crtUserId = kKitMe;
    group->groupMemberDict = GroupInfoBO::MemberDict{{kKitFriend, kitMember(kKitFriend, QStringLiteral("李华"), friendCard)},
                                                     {kOther, kitMember(kOther, QStringLiteral("路人"), otherCard)}};
    s.setCurUserGroupDict(WholeUserInfoService::GroupDict{{kGroup, group}});
}

} // namespace

class TstKitSources : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        UIAnimation::setEnabled(false);
        // A server that is not there: a user no source knows fails at once.
        AppConfig::instance().setBaseUrl(QStringLiteral("http://127.0.0.1:9/"));
        AppDelegate::installScreenHooks();
        QVERIFY(KitTestStore::open());
    }

    // The user source: a friend under the remark, another known user under the nick name, an
    // unknown user as none.
    void userSource_data()
    {
        QTest::addColumn<qint64>("userId");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("portrait");
        QTest::newRow("friend") << kKitFriend << true << "同桌" << "http://img.example/friend.png";
        QTest::newRow("known user") << kOther << true << "路人" << "http://img.example/other.png";
        QTest::newRow("unknown") << qint64(77777) << false << "" << "";
    }
    void userSource()
    {
        QFETCH(qint64, userId);
        QFETCH(bool, found);
        QFETCH(QString, name);
        QFETCH(QString, portrait);
        setKitSession(QStringLiteral("同桌"), QString(), QString());
        bool answered = false;
        std::optional<IMUserInfo> info;
        AppDelegate::getInstance().getUserInfoWithUserId(QString::number(userId), [&](const std::optional<IMUserInfo>& i) {
            answered = true;
            info = i;
        });
        QVERIFY(TestSupport::waitFor([&] { return answered; }, 15000));
        QCOMPARE(info.has_value(), found);
        if (found) {
            QCOMPARE(info->userId, QString::number(userId));
            QCOMPARE(info->name, name);
            QCOMPARE(info->portraitUri, portrait);
        }
    }

    // The group source answers a known group in the kit's form; an unknown one gets no answer
    // (checked after a later known group's answer has come).
    void groupSource()
    {
        setKitSession(QString(), QString(), QString());
        QStringList answers;
        std::optional<IMGroupInfo> known;
        AppDelegate::getInstance().getGroupInfoWithGroupId(QStringLiteral("599"), [&](const std::optional<IMGroupInfo>& g) {
            answers << (g ? g->groupId : QStringLiteral("none"));
        });
        AppDelegate::getInstance().getGroupInfoWithGroupId(QString::number(kGroup), [&](const std::optional<IMGroupInfo>& g) {
            answers << (g ? g->groupId : QStringLiteral("none"));
            known = g;
        });
        QVERIFY(TestSupport::waitFor([&] { return known.has_value(); }));
        QCOMPARE(known->groupName, QStringLiteral("软件工程1班"));
        QCOMPARE(known->portraitUri, QStringLiteral("http://img.example/group.png"));
        QCOMPARE(answers, QStringList{QString::number(kGroup)});
    }

    // A member's name in a group: the friend remark, else the group card, else the nick name;
    // someone the group does not list falls back to the user source.
    void memberNames_data()
    {
        QTest::addColumn<QString>("remark");
        QTest::addColumn<QString>("friendCard");
        QTest::addColumn<QString>("otherCard");
        QTest::addColumn<qint64>("userId");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("portrait");
        const QString friendPortrait = QStringLiteral("http://img.example/%1.png").arg(kKitFriend);
        const QString otherPortrait = QStringLiteral("http://img.example/%1.png").arg(kOther);
        QTest::newRow("friend with remark and card") << "同桌" << "班长" << "" << kKitFriend << "同桌" << friendPortrait;
        QTest::newRow("friend with empty remark") << "" << "班长" << "" << kKitFriend << "班长" << friendPortrait;
        QTest::newRow("card of a non-friend") << "" << "" << "学委" << kOther << "学委" << otherPortrait;
        QTest::newRow("no card: nick name") << "" << "" << "" << kOther << "路人" << otherPortrait;
        QTest::newRow("friend, no remark, no card") << "" << "" << "" << kKitFriend << "李华" << friendPortrait;
        QTest::newRow("not in the group") << "同桌" << "" << "" << qint64(kKitMe) << "" << "";
    }
    void memberNames()
    {
        QFETCH(QString, remark);
        QFETCH(QString, friendCard);
        QFETCH(QString, otherCard);
        QFETCH(qint64, userId);
        QFETCH(QString, name);
        QFETCH(QString, portrait);
        setKitSession(remark, friendCard, otherCard);
        if (userId == kKitMe) {
            // Not a member: the user source's answer, here a user found in the all-users map.
            auto me = std::make_shared<BaseUserInfoBO>();
            me->userId = kKitMe;
            me->userNickName = QStringLiteral("晓明");
            me->userPortrait = QStringLiteral("http://img.example/me.png");
            auto users = *WholeUserInfoService::getInstance().curAllUserDict();
            users.insert(kKitMe, me);
            WholeUserInfoService::getInstance().setCurAllUserDict(users);
            name = QStringLiteral("晓明");
            portrait = QStringLiteral("http://img.example/me.png");
        }
        std::optional<IMUserInfo> info;
        AppDelegate::getInstance().getUserInfoWithUserId(QString::number(userId), QString::number(kGroup),
                                                         [&](const std::optional<IMUserInfo>& i) { info = i.value_or(IMUserInfo{}); });
        QVERIFY(TestSupport::waitFor([&] { return info.has_value(); }));
        QCOMPARE(info->userId, QString::number(userId));
        QCOMPARE(info->name, name);
        QCOMPARE(info->portraitUri, portrait);
    }

    // One count of what is unread, private, group and system conversations: the messages tab's
    // badge as the tab bar comes on display, after every change the kit reports or the app asks
    // for, and the app icon's number as the app goes to the background, all alike.
    void badges()
    {
        UIWindow window;
        QVERIFY(KitTestStore::addUnread(IMConversationTypeSystem, QStringLiteral("10"), 3));
        auto* tabs = new MainTabBarViewController();
        window.setRootViewController(tabs);
        window.show();
        QVERIFY(TestSupport::waitFor([tabs] { return tabs->messagesBadge() == QStringLiteral("3"); }));
        AppDelegate::getInstance().applicationDidEnterBackground();
        QCOMPARE(AppDelegate::getInstance().applicationIconBadgeNumber(), 3);
        ScreenDriver ui(&window);
        ui.screenshot(QStringLiteral("tab_badge_system_only"));

        // Discussions and service accounts count nowhere.
        QVERIFY(KitTestStore::addUnread(IMConversationTypePrivate, QString::number(kKitFriend), 2));
        QVERIFY(KitTestStore::addUnread(IMConversationTypeDiscussion, QStringLiteral("900"), 4));
        QVERIFY(KitTestStore::addUnread(IMConversationTypeAppService, QStringLiteral("901"), 1));
        tabs->viewWillAppear(false);
        QCOMPARE(tabs->messagesBadge(), QStringLiteral("5"));
        AppDelegate::getInstance().applicationDidEnterBackground();
        QCOMPARE(AppDelegate::getInstance().applicationIconBadgeNumber(), 5);
        NotificationCenter::defaultCenter().postNotificationName(kIMUnreadCountChangedNotification);
        QVERIFY(TestSupport::settle());
        QCOMPARE(tabs->messagesBadge(), QStringLiteral("5"));

        // Read elsewhere: the kit's report clears the badge, as does "update_unread_count".
        IMKit::getInstance().client().clearMessagesUnreadStatus(IMConversationTypeSystem, QStringLiteral("10"));
        IMKit::getInstance().client().clearMessagesUnreadStatus(IMConversationTypePrivate, QString::number(kKitFriend));
        NotificationCenter::defaultCenter().postNotificationName(kIMUnreadCountChangedNotification);
        QVERIFY(TestSupport::waitFor([tabs] { return tabs->messagesBadge().isEmpty(); }));
        tabs->viewWillAppear(false);
        QVERIFY(tabs->messagesBadge().isEmpty());
        QVERIFY(KitTestStore::addUnread(IMConversationTypeGroup, QStringLiteral("501"), 1));
        NotificationCenter::defaultCenter().postNotificationName(MainTabBarViewController::kUpdateUnreadCountNotification);
        QVERIFY(TestSupport::waitFor([tabs] { return tabs->messagesBadge() == QStringLiteral("1"); }));
        AppDelegate::getInstance().applicationDidEnterBackground();
        QCOMPARE(AppDelegate::getInstance().applicationIconBadgeNumber(), 1);
    }
};

SA_TEST_MAIN(TstKitSources)
#include "tst_kit_sources.moc"
