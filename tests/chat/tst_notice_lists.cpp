// The group and friend notice lists driven as a user would, over the messaging kit's store of a
// client connected to the in-process relay and the session loaded from the development server's
// chat world: rows and buttons for every stored request state, the greeting fallback, the group
// filter (hidden and deleted), paging at and below a full page and from an empty list, notices
// received while a list is open (one posted from another thread), "返回", the taps (through a
// recording router, and the request screens the app's router makes), and agreeing against the
// world: success and failure.
#include "ChatTestWorld.h"

#include "app/AppRouter.h"
#include "chat/FriendNotificationConversationController.h"
#include "chat/GroupNotificationConversationController.h"
#include "chat/NotificationListCells.h"
#include "chat/ProcessCustomMsgService.h"
#include "contacts/AddFriendReqController.h"
#include "contacts/JoinGroupReqController.h"
#include "devserver/ChatServiceRoutes.h"
#include "devserver/DemoNotices.h"
#include "devserver/DevServer.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ScreenRouter.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/notification/NotificationCenter.h"
#include "platform/ui/UIAnimationUtil.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "session/db/AddFriendReqDao.h"
#include "session/db/DBHelper.h"
#include "session/db/DBQueue.h"
#include "session/db/IMRequestService.h"
#include "session/db/JoinGroupReqDao.h"
#include "session/service/IMKitBridge.h"
#include "session/service/WholeUserInfoService.h"

#include <QJsonDocument>
#include <algorithm>
#include <limits>
#include <thread>

using namespace ChatTestWorld;

namespace {
constexpr qint64 kStudent = 10001;
constexpr qint64 kOwnGroup = 3002;      // the student owns it
constexpr qint64 kLeftGroup = 3009;     // not among the student's groups
const QString kGroupAccount = QStringLiteral("102");
const QString kFriendAccount = QStringLiteral("101");

struct ListNullKit : IMKitBridge {
    void refreshUserInfoCache(const RongUserInfo&, const QString&) override {}
    void refreshGroupInfoCache(const RongGroupInfo&, const QString&) override {}
    void refreshGroupUserInfoCache(const RongUserInfo&, const QString&, const QString&) override {}
    void removeConversation(int, const QString&) override {}
};

// The receiving app: every delivered message goes to the dispatch, as the app delegate does.
struct ListDispatcher : IMReceiveMessageDelegate {
    void onReceived(const IMMessage& message, int) override { ProcessCustomMsgService::getInstance().processMsg(message); }
};

// Records what the lists ask the router for; request screens are plain screens titled with
// the call and the message id.
class ListRouter : public ScreenRouter {
public:
    QStringList calls;
    bool answerNothing = false;
    // The list's screen where a group jump goes: pushes a plain screen titled with the call.
    UINavigationController* groupScreensOn = nullptr;
    UIViewController* make(Screen) override { return nullptr; }
    void jumpByMenuItemBO(const MenuItemBO&, UIViewController*) override {}
    void jumpFrom(UIViewController*, const BaseUserInfoBO& user, UIBarButtonItem*, UIBarButtonItem*) override
    {
        calls << QStringLiteral("user %1").arg(user.userId.value_or(0));
    }
    void jumpFrom(UIViewController*, const BaseGroupInfo& group, UIBarButtonItem*, UIBarButtonItem*) override
    {
        calls << QStringLiteral("group %1").arg(group.groupId.value_or(0));
        if (groupScreensOn) {
            auto* screen = new UIViewController;
            screen->setTitle(calls.last());
            groupScreensOn->pushViewController(screen, false);
        }
    }
    void jumpToConversationController(UIViewController*, UIViewController* vc) override { delete vc; }
    void jumpToLoginController(UIViewController*) override {}
    UIViewController* request(const QString& kind, const IMMessage& message)
    {
        const QString call = QStringLiteral("%1 %2").arg(kind).arg(message.messageId);
        calls << call;
        if (answerNothing) return nullptr;
        auto* vc = new UIViewController;
        vc->setTitle(call);
        return vc;
    }
    UIViewController* makeJoinGroupRequest(const IMMessage& message) override { return request("join", message); }
    UIViewController* makeAddFriendRequest(const IMMessage& message) override { return request("friend", message); }
};

WholeUserInfoService& listSession()
{
    return WholeUserInfoService::getInstance();
}

QJsonObject listPerson(qint64 userId, const QString& nick)
{
    return {{"userId", userId}, {"userNickName", nick}};
}

QJsonObject joinRequestBody(qint64 reqId, qint64 groupId, const QJsonValue& greeting = QStringLiteral("我也想学编程"),
                        qint64 userId = 10003, const QString& nick = QStringLiteral("小红"))
{
    QJsonObject body{{"groupId", groupId}, {"reqId", reqId}, {"userInfo", listPerson(userId, nick)}, {"status", 1}};
    if (!greeting.isUndefined()) body.insert("reqInfo", greeting);
    return body;
}

QJsonObject friendRequestBody(qint64 reqId, qint64 userId = 10003, const QString& nick = QStringLiteral("小红"))
{
    return {{"reqId", reqId}, {"reqInfo", QStringLiteral("加个好友吧")}, {"userInfo", listPerson(userId, nick)}};
}

// A label's text when it shows, "-" when hidden.
QString shownOrDash(const QWidget* w, const QString& text)
{
    return w->isHidden() ? QStringLiteral("-") : text;
}

// What a row of either list shows: name | second | third | button title | button colour |
// button active.
QString readListRow(UITableViewCell* cell)
{
    if (auto* c = qobject_cast<GroupNotificationCell*>(cell)) {
        return QStringList{c->nameLabel->text(), c->secLabel->text(), c->thirdLabel->text(),
                           shownOrDash(c->processBtn, c->processBtn->currentTitle()),
                           shownOrDash(c->processBtn, c->processBtn->titleColorForState().name()),
                           shownOrDash(c->processBtn, c->processBtn->isEnabled() ? "on" : "off")}
            .join(QLatin1Char('|'));
    }
    if (auto* c = qobject_cast<GroupNotification2Cell*>(cell)) {
        return QStringList{c->nameLabel->text(), c->secLabel->text(), QStringLiteral("(2)")}.join(QLatin1Char('|'));
    }
    if (auto* c = qobject_cast<FriendNotificationCell*>(cell)) {
        return QStringList{c->nameLabel->text(), c->secLabel->text(), shownOrDash(c->processBtn, c->processBtn->currentTitle()),
                           shownOrDash(c->processBtn, c->processBtn->titleColorForState().name()),
                           shownOrDash(c->processBtn, c->processBtn->isEnabled() ? "on" : "off")}
            .join(QLatin1Char('|'));
    }
    return QStringLiteral("?");
}
} // namespace

class TstNoticeLists : public QObject {
    Q_OBJECT
    DevServer server;
    ChatRelay relay;
    ListNullKit kit;
    ListDispatcher dispatcher;
    ListRouter router;
    std::unique_ptr<IMClient> me;
    std::unique_ptr<TabWindow> tab;
    qint64 clock = 0;

    IMClient& store() { return *me; }

    // Puts a received notice of the system account `from` straight into the kit's store.
    qint64 stored(const QString& objectName, const QJsonObject& body, const QString& from = kGroupAccount)
    {
        IMMessage m;
        m.conversationType = IMConversationTypePrivate;
        m.targetId = from;
        m.senderUserId = from;
        m.messageDirection = IMMessageDirectionReceive;
        m.receivedStatus = IMReceivedStatusUnread;
        m.sentTime = m.receivedTime = ++clock;
        m.objectName = objectName;
        m.content = IMContentRegistry::getInstance().decode(
            objectName, body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson(QJsonDocument::Compact));
        m.messageUId = QStringLiteral("lists-%1").arg(clock);
        if (!store().messageStore().insertMessage(m)) qWarning() << "not stored" << objectName;
        return m.messageId;
    }

    void storeJoinState(qint64 reqId, std::optional<qint64> status, const QString& dealer = QString())
    {
        JoinGroupReqPO po;
        po.reqId = reqId;
        po.groupId = kOwnGroup;
        po.userId = 10003;
        po.status = status;
        if (!dealer.isEmpty()) po.dealUserNickname = dealer;
        QVERIFY(IMRequestService::getInstance().createJoinGroupReq(po));
    }

    void storeFriendState(qint64 reqId, std::optional<qint64> status)
    {
        AddFriendReqPO po;
        po.reqId = reqId;
        po.reqUserId = 10003;
        po.recvUserId = kMe.toLongLong();   // NOT NULL in the table, as the received request stores it
        po.status = status;
        QVERIFY(IMRequestService::getInstance().createAddFriendReq(po));
    }

    template <class List>
    List* open(const QString& account)
    {
        auto* list = new List;
        list->setTitle(account == kGroupAccount ? QStringLiteral("群组通知") : QStringLiteral("好友通知"));
        list->setConversationType(IMConversationTypePrivate);
        list->setTargetId(account.toLongLong());
        tab->nav->pushViewController(list, false);
        TestSupport::waitFor([&] { return tab->nav->topViewController() == list && list->tableView(); });
        TestSupport::settle();
        return list;
    }

    static bool showsFirstRowAtTop(NotificationTableController* list)
    {
        const double y = list->tableView()->contentOffset().y();
        const double top = list->tableView()->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)).top();
        return qAbs(y) < 0.5 && qAbs(y - top) < 0.5;
    }

    static UITableViewCell* rowCell(NotificationTableController* list, int row)
    {
        return list->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0));
    }

    static QString row(NotificationTableController* list, int r) { return readListRow(rowCell(list, r)); }

    // A drag that ends past the last row.
    static void dragPastTheEnd(NotificationTableController* list)
    {
        UITableView* table = list->tableView();
        table->setContentOffset(QPointF(0, qMax(0.0, table->contentSize().height() - table->height())), false);
        ScreenDriver ui(table->window());
        ui.scrollUp(table, 120);
        TestSupport::settle();
    }

    static bool toast(ScreenDriver& ui, const QString& text) { return ui.waitForText(text) && ui.waitForTextGone(text, 5000); }

private slots:
    void initTestCase()
    {
        UIAnimation::setEnabled(false);
        registerCustomMessageTypes();
        server.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        server.setRequireSession(true);
        server.addUser({kStudent, 1001, QStringLiteral("2023010101"), {}, QStringLiteral("123456"), 1});
        QVERIFY(relay.listen() != 0);
        relay.installRoutes(server);
        QVERIFY(server.listen() != 0);
        AppConfig::instance().setBaseUrl(server.baseUrl());
        listSession().setIMKit(&kit);
        me = connectedClient(relay, kMe, &dispatcher);
        QCOMPARE(me->getConnectionStatus(), int(IMConnectionStatusConnected));
        IMKit::getInstance().useClient(me.get());
    }

    void cleanupTestCase()
    {
        ScreenRouter::install(nullptr);
        Dispatch::finishBackgroundWork();
        IMKit::getInstance().useClient(nullptr);
        me.reset();
    }

    void init()
    {
        // A fresh chat world, the student's session loaded from it, empty notice conversations.
        ChatServiceRoutes::install(server, &relay);
        QVERIFY(DBHelper::getDatabaseQueue()->inDatabase([](DBDatabase& db) {
            AddFriendReqDao::getInstance().deleteAll(db);
            JoinGroupReqDao::getInstance().deleteAll(db);
        }));
        NSUserDefaultUtil::storeOSKToken(server.openSession(kStudent));
        listSession().setCurUserId(kStudent);
        auto loaded = std::make_shared<int>(0);
        listSession().loadResFromServer([loaded] { *loaded = 1; }, [loaded](qint64, const QString&) { *loaded = -1; });
        QVERIFY(TestSupport::waitFor([loaded] { return *loaded != 0; }));
        QCOMPARE(*loaded, 1);
        QVERIFY(listSession().curUserGroupDict() && listSession().curUserGroupDict()->contains(kOwnGroup));
        QVERIFY(!listSession().curUserGroupDict()->contains(kLeftGroup));
        for (const QString& account : {kGroupAccount, kFriendAccount}) {
            me->clearMessages(IMConversationTypePrivate, account);
            me->removeConversation(IMConversationTypePrivate, account);
        }
        router.calls.clear();
        router.answerNothing = false;
        router.groupScreensOn = nullptr;
        ScreenRouter::install(&router);
        tab = std::make_unique<TabWindow>();
        tab->window.resize(375, 667);
    }

    void cleanup()
    {
        tab.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ScreenRouter::install(nullptr);
    }

    // ---- group list: rows ----

    void joinRequestButtons_data()
    {
        QTest::addColumn<int>("status");      // -1: no stored request; 0: a row without a status
        QTest::addColumn<QString>("reading");
        const QString green = Palette::theme().name();
        const QString grey = Palette::textLight().name();
        QTest::newRow("none stored") << -1 << "小红|申请加入 编程兴趣小组|我也想学编程|同意|" + green + "|on";
        QTest::newRow("no status") << 0 << "小红|申请加入 编程兴趣小组|我也想学编程|同意|" + green + "|on";
        QTest::newRow("pending") << 1 << "小红|申请加入 编程兴趣小组|我也想学编程|同意|" + green + "|on";
        QTest::newRow("agreed") << 2 << "小红|申请加入 编程兴趣小组|处理人 阿伟|已同意|" + grey + "|off";
        QTest::newRow("refused") << 3 << "小红|申请加入 编程兴趣小组|处理人 阿伟|已拒绝|" + grey + "|off";
    }
    void joinRequestButtons()
    {
        QFETCH(int, status);
        QFETCH(QString, reading);
        stored(QStringLiteral("QV:JoinGroupRequestMsg"), joinRequestBody(5001, kOwnGroup));
        if (status >= 0) storeJoinState(5001, status == 0 ? std::nullopt : std::optional<qint64>(status), QStringLiteral("阿伟"));
        auto* list = open<GroupNotificationConversationController>(kGroupAccount);
        QCOMPARE(int(list->messageArray().size()), 1);
        QCOMPARE(row(list, 0), reading);
        // The same reused row, filled again after the state changed, follows the new state.
        if (status < 2) {
            QVERIFY(IMRequestService::getInstance().updateJoinGroupReqById(5001, 3, 10002, QStringLiteral("阿伟"))
                    || status < 0);
            if (status < 0) storeJoinState(5001, 3, QStringLiteral("阿伟"));
            list->tableView()->reloadData();
            QCOMPARE(row(list, 0).section(QLatin1Char('|'), 2, 3), QStringLiteral("处理人 阿伟|已拒绝"));
        }
    }

    void greetingFallback_data()
    {
        QTest::addColumn<QJsonValue>("greeting");
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("empty") << QJsonValue(QString());
        QTest::newRow("null") << QJsonValue(QJsonValue::Null);
    }
    void greetingFallback()
    {
        QFETCH(QJsonValue, greeting);
        stored(QStringLiteral("QV:JoinGroupRequestMsg"), joinRequestBody(5002, kOwnGroup, greeting));
        auto* list = open<GroupNotificationConversationController>(kGroupAccount);
        QCOMPARE(row(list, 0).section(QLatin1Char('|'), 2, 3), QStringLiteral("大家好,我是小红|同意"));
    }

    // Every kind of row, newest first, against the student's own group 3002 (编程兴趣小组,
    // created by the student) and payload groups.
    void groupRows()
    {
        const QString ownNick = listSession().curUserInfo()->userNickName.value_or(QString());
        stored(QStringLiteral("QV:SchoolNoticeMsg"), QJsonObject{{"title", "x"}, {"content", "y"}});
        stored(QStringLiteral("QV:JoinGroupRequestMsg"), QJsonObject{{"groupId", kOwnGroup}});   // no payload
        stored(QStringLiteral("QV:JoinGroupRequestResultMsg"),
               QJsonObject{{"reqId", 1}, {"dealStatus", 2}, {"dealUserId", 20001}, {"dealUserNickName", "王老师"},
                           {"groupInfo", QJsonObject{{"groupId", 3010}, {"groupName", "学生会"}}}});
        stored(QStringLiteral("QV:GroupSetManagersMsg"),
               QJsonObject{{"groupId", kOwnGroup}, {"groupUserInfo", QJsonObject{{"userId", 10002}, {"userNickName", "阿伟"}, {"groupUserRole", 3}}}});
        stored(QStringLiteral("QV:GroupSetManagersMsg"),
               QJsonObject{{"groupId", kOwnGroup}, {"groupUserInfo", QJsonObject{{"userId", 10002}, {"userNickName", "阿伟"}, {"groupUserRole", 2}}}});
        stored(QStringLiteral("QV:GroupMemberQuitMsg"), QJsonObject{{"groupId", kOwnGroup}, {"userInfo", listPerson(10003, "小红")}});
        stored(QStringLiteral("QV:GroupKickMsg"),
               QJsonObject{{"dealUserId", "20001"}, {"dealUserNickName", "王老师"}, {"groupInfo", QJsonObject{{"groupId", kLeftGroup}, {"groupName", "校园摄影社"}}}});
        stored(QStringLiteral("QV:GroupKickMemberMsg"),
               QJsonObject{{"groupId", kOwnGroup}, {"dealUserId", 10001}, {"dealUserNickName", ownNick}, {"userInfo", listPerson(10003, "小红")}});
        stored(QStringLiteral("QV:GroupDismissedMsg"), QJsonObject{{"groupId", kLeftGroup}, {"groupName", "校园摄影社"}, {"crtUserName", "王老师"}});
        auto* list = open<GroupNotificationConversationController>(kGroupAccount);
        const GroupInfoPtr own = listSession().curUserGroupDict()->value(kOwnGroup);
        const QString ownName = own->groupName.value_or(QString());
        const QString creator = own->crtUserName.value_or(QString());
        QCOMPARE(ownName, QStringLiteral("编程兴趣小组"));
        const QStringList expected{
            "校园摄影社|群组已经被解散|群主 王老师|-|-|-",
            ownName + "|已将 小红 移出群|处理人 " + ownNick + "|-|-|-",
            "校园摄影社|已将您移出群|处理人 王老师|-|-|-",
            "小红|已退出 " + ownName + "|(2)",
            ownName + "|将 阿伟 设置为管理员|处理人 " + creator + "|-|-|-",
            ownName + "|取消 阿伟 管理员身份|处理人 " + creator + "|-|-|-",
            "学生会|同意了您的加群申请|处理人 王老师|-|-|-",
            "|||-|-|-" /* a join request without its payload */,
            "|||-|-|-" /* a kind the list has no row for */,
        };
        QCOMPARE(int(list->messageArray().size()), 9);
        for (int i = 0; i < expected.size(); ++i) {
            list->tableView()->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(i, 0), UITableViewScrollPosition::Middle, false);
            QCOMPARE(row(list, i), expected.at(i));
        }
        // Payload-less and unknown rows answer neither a tap nor have a button.
        list->tableView()->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(8, 0), UITableViewScrollPosition::Bottom, false);
        ScreenDriver ui(&tab->window);
        for (int i : {7, 8}) ui.tap(rowCell(list, i));
        TestSupport::settle();
        QVERIFY(router.calls.isEmpty());
        QCOMPARE(tab->nav->topViewController(), list);
        if (!qEnvironmentVariableIsEmpty("SCREENSHOT_DIR")) {
            list->tableView()->setContentOffset(QPointF(0, 0), false);
            ui.screenshot(QStringLiteral("group_notice_rows"));
        }
    }

    // A notice received while the list is open, of a group the user does not hold: its texts
    // without the group name.
    void receivedNoticeOfUnknownGroup()
    {
        auto* list = open<GroupNotificationConversationController>(kGroupAccount);
        QCOMPARE(int(list->messageArray().size()), 0);
        QString error;
        std::optional<ChatNotice> quit = DemoNotices::notice(QStringLiteral("QV:GroupMemberQuitMsg/left-group"), kStudent);
        QVERIFY(quit);
        QVERIFY(relay.sendNotice(*quit, &error));
        QVERIFY(TestSupport::waitFor([&] { return list->messageArray().size() == 1; }));
        QCOMPARE(row(list, 0), QStringLiteral("阿伟|已退出 |(2)"));
    }

    // ---- group list: the filter ----

    void filterHidesAndDeletesLeftGroups()
    {
        QList<qint64> gone;
        gone << stored(QStringLiteral("QV:JoinGroupRequestMsg"), joinRequestBody(5003, kLeftGroup));
        const qint64 dismissed = stored(QStringLiteral("QV:GroupDismissedMsg"), QJsonObject{{"groupId", kLeftGroup}, {"groupName", "校园摄影社"}});
        const qint64 handled = stored(QStringLiteral("QV:JoinGroupRequestHandledMsg"),
                                      QJsonObject{{"reqId", 5004}, {"dealStatus", 2}, {"groupId", kOwnGroup}});
        gone << stored(QStringLiteral("QV:GroupKickMemberMsg"),
                       QJsonObject{{"groupId", kLeftGroup}, {"dealUserId", 1}, {"dealUserNickName", "王老师"}, {"userInfo", listPerson(10003, "小红")}});
        gone << stored(QStringLiteral("QV:GroupMemberQuitMsg"), QJsonObject{{"groupId", kLeftGroup}, {"userInfo", listPerson(10003, "小红")}});
        gone << stored(QStringLiteral("QV:GroupSetManagersMsg"),
                       QJsonObject{{"groupId", kLeftGroup}, {"groupUserInfo", QJsonObject{{"userId", 10002}, {"groupUserRole", 2}}}});
        const qint64 kept = stored(QStringLiteral("QV:JoinGroupRequestMsg"), joinRequestBody(5005, kOwnGroup));
        auto* list = open<GroupNotificationConversationController>(kGroupAccount);
        QList<qint64> shownIds;
        for (const IMMessage& m : list->messageArray()) shownIds << m.messageId;
        QCOMPARE(shownIds, (QList<qint64>{kept, dismissed}));
        QVERIFY(TestSupport::waitFor([&] {
            return std::none_of(gone.cbegin(), gone.cend(), [&](qint64 id) { return store().getMessage(id).has_value(); });
        }));
        QVERIFY(store().getMessage(dismissed));
        QVERIFY(store().getMessage(handled));   // hidden, not deleted
        QVERIFY(store().getMessage(kept));
    }

    // ---- paging ----

    void paging_data()
    {
        QTest::addColumn<bool>("friends");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QList<int>>("shownAfterDrags");   // rows after the first load, then each drag
        QTest::addColumn<bool>("hasMoreAtEnd");
        QTest::newRow("group, 25") << false << 25 << QList<int>{10, 20, 25, 25} << false;
        QTest::newRow("group, 20: a full page keeps paging") << false << 20 << QList<int>{10, 20, 20} << true;
        QTest::newRow("group, 19") << false << 19 << QList<int>{10, 19, 19} << false;
        QTest::newRow("group, 5") << false << 5 << QList<int>{5, 5} << true;
        QTest::newRow("friends, 35") << true << 35 << QList<int>{20, 30, 35, 35} << false;
        QTest::newRow("friends, 30") << true << 30 << QList<int>{20, 30, 30} << true;
        QTest::newRow("friends, 12") << true << 12 << QList<int>{12, 12} << true;
    }
    void paging()
    {
        QFETCH(bool, friends);
        QFETCH(int, stored);
        QFETCH(QList<int>, shownAfterDrags);
        QFETCH(bool, hasMoreAtEnd);
        const QString account = friends ? kFriendAccount : kGroupAccount;
        for (int i = 0; i < stored; ++i) {
            if (friends) {
                this->stored(QStringLiteral("QV:AddFriendRequestMsg"), friendRequestBody(6000 + i, 10101 + i, QStringLiteral("同学%1").arg(i)), account);
            } else {
                this->stored(QStringLiteral("QV:JoinGroupRequestMsg"), joinRequestBody(6000 + i, kOwnGroup, QStringLiteral("第%1个").arg(i)), account);
            }
        }
        NotificationTableController* list = friends ? static_cast<NotificationTableController*>(open<FriendNotificationConversationController>(account))
                                                    : open<GroupNotificationConversationController>(account);
        for (int step = 0; step < shownAfterDrags.size(); ++step) {
            if (step > 0) dragPastTheEnd(list);
            QCOMPARE(int(list->messageArray().size()), shownAfterDrags.at(step));
        }
        QCOMPARE(list->hasMore(), hasMoreAtEnd);
        // Newest first, every notice once.
        QSet<qint64> ids;
        qint64 previous = std::numeric_limits<qint64>::max();
        for (const IMMessage& m : list->messageArray()) {
            QVERIFY(m.messageId < previous);
            previous = m.messageId;
            ids.insert(m.messageId);
        }
        QCOMPARE(int(ids.size()), int(list->messageArray().size()));
    }

    // A short page ends paging even when the filter hides all of it.
    void shortPageEndsPagingWhenAllHidden()
    {
        for (int i = 0; i < 9; ++i) stored(QStringLiteral("QV:GroupMemberQuitMsg"), QJsonObject{{"groupId", kLeftGroup}, {"userInfo", listPerson(10003, "小红")}});
        for (int i = 0; i < 10; ++i) stored(QStringLiteral("QV:JoinGroupRequestMsg"), joinRequestBody(6100 + i, kOwnGroup));
        auto* list = open<GroupNotificationConversationController>(kGroupAccount);
        QCOMPARE(int(list->messageArray().size()), 10);
        dragPastTheEnd(list);
        QCOMPARE(int(list->messageArray().size()), 10);
        QVERIFY(!list->hasMore());
    }

    // An empty list still asks from id 0: notices stored since show on the next drag.
    void emptyListPagesFromTheNewest()
    {
        auto* list = open<GroupNotificationConversationController>(kGroupAccount);
        QCOMPARE(int(list->messageArray().size()), 0);
        dragPastTheEnd(list);
        QVERIFY(list->hasMore());
        for (int i = 0; i < 3; ++i) stored(QStringLiteral("QV:JoinGroupRequestMsg"), joinRequestBody(6200 + i, kOwnGroup));
        dragPastTheEnd(list);
        QCOMPARE(int(list->messageArray().size()), 3);
        QVERIFY(!list->hasMore());
    }

    // ---- received notices ----

    void receivedNotices_data()
    {
        QTest::addColumn<bool>("friends");
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("fromWorker");
        QTest::addColumn<bool>("added");
        QTest::newRow("group: same target") << false << "QV:GroupMemberQuitMsg" << "102" << false << true;
        QTest::newRow("group: same target, another thread") << false << "QV:JoinGroupRequestMsg" << "102" << true << true;
        QTest::newRow("group: handled request") << false << "QV:JoinGroupRequestHandledMsg" << "102" << false << false;
        QTest::newRow("group: another target") << false << "QV:GroupMemberQuitMsg" << "101" << false << false;
        QTest::newRow("friends: same target, any type") << true << "QV:GroupMemberQuitMsg" << "101" << false << true;
        QTest::newRow("friends: another thread") << true << "QV:AddFriendRequestMsg" << "101" << true << true;
        QTest::newRow("friends: another target") << true << "QV:AddFriendRequestMsg" << "102" << false << false;
    }
    void receivedNotices()
    {
        QFETCH(bool, friends);
        QFETCH(QString, objectName);
        QFETCH(QString, target);
        QFETCH(bool, fromWorker);
        QFETCH(bool, added);
        const QString account = friends ? kFriendAccount : kGroupAccount;
        for (int i = 0; i < 12; ++i) {
            if (friends) stored(QStringLiteral("QV:AddFriendRequestMsg"), friendRequestBody(6300 + i), account);
            else stored(QStringLiteral("QV:JoinGroupRequestMsg"), joinRequestBody(6300 + i, kOwnGroup), account);
        }
        NotificationTableController* list = friends ? static_cast<NotificationTableController*>(open<FriendNotificationConversationController>(account))
                                                    : open<GroupNotificationConversationController>(account);
        const int before = list->messageArray().size();
        list->tableView()->setContentOffset(QPointF(0, 200), false);
        IMMessage m;
        m.targetId = target;
        m.senderUserId = target;
        m.objectName = objectName;
        m.messageId = 999999;
        QJsonObject body = objectName == QLatin1String("QV:AddFriendRequestMsg") ? friendRequestBody(6400, 10004, QStringLiteral("小明"))
                           : objectName == QLatin1String("QV:JoinGroupRequestMsg") ? joinRequestBody(6400, kOwnGroup, QStringLiteral("你好"), 10004, QStringLiteral("小明"))
                           : objectName == QLatin1String("QV:GroupMemberQuitMsg") ? QJsonObject{{"groupId", kOwnGroup}, {"userInfo", listPerson(10004, "小明")}}
                                                                                  : QJsonObject{{"reqId", 6300}, {"dealStatus", 2}};
        m.content = IMContentRegistry::getInstance().decode(objectName, QJsonDocument(body).toJson(QJsonDocument::Compact));
        const Notification n{ProcessCustomMsgService::kCustomMessageNotification, QVariant::fromValue(m), {}};
        if (fromWorker) {
            std::thread worker([n] { NotificationCenter::defaultCenter().postNotificationName(n.name, n.object); });
            worker.join();
        } else {
            NotificationCenter::defaultCenter().postNotificationName(n.name, n.object);
        }
        TestSupport::settle();
        if (added) {
            QVERIFY(TestSupport::waitFor([&] { return list->messageArray().size() == before + 1; }));
            QCOMPARE(list->messageArray().first().messageId, qint64(999999));
            // The new first row ends at the top of the screen. The section header is a hair tall
            // (0.00001), so a scroll to the row stops a hair below 0: compare within half a point.
            QVERIFY(TestSupport::waitFor([&] { return showsFirstRowAtTop(list); }));
            if (!friends || objectName != QLatin1String("QV:GroupMemberQuitMsg")) {
                QVERIFY(row(list, 0).startsWith(QStringLiteral("小明|")));
            }
        } else {
            QCOMPARE(int(list->messageArray().size()), before);
            // A handled-request notice still reloads and shows the top.
            QCOMPARE(showsFirstRowAtTop(list), objectName == QLatin1String("QV:JoinGroupRequestHandledMsg"));
        }
    }

    // ---- leaving ----

    // Whichever way the user leaves a list, what it showed is read: by "返回", or through a
    // screen a row opened and on from there to the messages tab (as the router does on its way
    // to a chat).
    void leavingClearsTheUnreadCount_data()
    {
        QTest::addColumn<bool>("friends");
        QTest::addColumn<bool>("throughTheGroupScreen");
        QTest::newRow("group, back") << false << false;
        QTest::newRow("friends, back") << true << false;
        QTest::newRow("group, through the group screen") << false << true;
    }
    void leavingClearsTheUnreadCount()
    {
        QFETCH(bool, friends);
        QFETCH(bool, throughTheGroupScreen);
        const QString account = friends ? kFriendAccount : kGroupAccount;
        stored(friends ? QStringLiteral("QV:AddFriendRequestMsg") : QStringLiteral("QV:JoinGroupRequestMsg"),
               friends ? friendRequestBody(6500) : joinRequestBody(6500, kOwnGroup), account);
        stored(QStringLiteral("QV:GroupDismissedMsg"), QJsonObject{{"groupId", kLeftGroup}, {"groupName", "校园摄影社"}}, account);
        stored(QStringLiteral("QV:GroupKickMsg"),
               QJsonObject{{"dealUserId", "1"}, {"dealUserNickName", "x"}, {"groupInfo", QJsonObject{{"groupId", kLeftGroup}}}},
               account);
        QCOMPARE(store().getUnreadCount(IMConversationTypePrivate, account), 3);
        NotificationTableController* list = friends ? static_cast<NotificationTableController*>(open<FriendNotificationConversationController>(account))
                                                    : open<GroupNotificationConversationController>(account);
        QVERIFY(list->hidesBottomBarWhenPushed());
        ScreenDriver ui(&tab->window);
        if (throughTheGroupScreen) {
            router.groupScreensOn = tab->nav;
            QVERIFY(ui.tap(rowCell(list, 0)));   // the newest: the user removed from a group
            QVERIFY(TestSupport::waitFor([&] { return tab->nav->topViewController()->title() == QStringLiteral("group 3009"); }));
            tab->nav->popToRootViewControllerAnimated(false);
        } else {
            QVERIFY(ui.tapText(QStringLiteral("返回")));
        }
        QVERIFY(TestSupport::waitFor([&] { return tab->nav->viewControllers().size() == 1; }));
        QCOMPARE(store().getUnreadCount(IMConversationTypePrivate, account), 0);
    }

    // ---- taps ----

    void groupTaps_data()
    {
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("storedStatus");   // -1: none
        QTest::addColumn<QString>("call");       // "join" is followed by the message id
        QTest::addColumn<bool>("pushed");
        QTest::newRow("pending request") << "QV:JoinGroupRequestMsg" << joinRequestBody(7001, kOwnGroup) << 1 << "join" << true;
        QTest::newRow("request, none stored") << "QV:JoinGroupRequestMsg" << joinRequestBody(7001, kOwnGroup) << -1 << "join" << true;
        QTest::newRow("agreed request") << "QV:JoinGroupRequestMsg" << joinRequestBody(7001, kOwnGroup) << 2 << "user 10003" << false;
        QTest::newRow("refused request") << "QV:JoinGroupRequestMsg" << joinRequestBody(7001, kOwnGroup) << 3 << "user 10003" << false;
        QTest::newRow("member removed") << "QV:GroupKickMemberMsg"
                                        << QJsonObject{{"groupId", kOwnGroup}, {"dealUserId", 1}, {"dealUserNickName", "x"}, {"userInfo", listPerson(10003, "小红")}}
                                        << -1 << "" << false;
        QTest::newRow("user removed") << "QV:GroupKickMsg"
                                      << QJsonObject{{"dealUserId", "1"}, {"dealUserNickName", "x"}, {"groupInfo", QJsonObject{{"groupId", kLeftGroup}}}}
                                      << -1 << "group 3009" << false;
        QTest::newRow("member left") << "QV:GroupMemberQuitMsg" << QJsonObject{{"groupId", kOwnGroup}, {"userInfo", listPerson(10003, "小红")}}
                                     << -1 << "user 10003" << false;
        QTest::newRow("manager set") << "QV:GroupSetManagersMsg"
                                     << QJsonObject{{"groupId", kOwnGroup}, {"groupUserInfo", QJsonObject{{"userId", 10002}, {"groupUserRole", 2}}}}
                                     << -1 << "user 10002" << false;
        QTest::newRow("join result") << "QV:JoinGroupRequestResultMsg"
                                     << QJsonObject{{"reqId", 1}, {"dealStatus", 2}, {"dealUserId", 1}, {"dealUserNickName", "x"},
                                                    {"groupInfo", QJsonObject{{"groupId", 3010}, {"groupName", "学生会"}}}}
                                     << -1 << "group 3010" << false;
    }
    void groupTaps()
    {
        QFETCH(QString, objectName);
        QFETCH(QJsonObject, body);
        QFETCH(int, storedStatus);
        QFETCH(QString, call);
        QFETCH(bool, pushed);
        const qint64 id = stored(objectName, body);
        if (storedStatus > 0) storeJoinState(7001, storedStatus, QStringLiteral("阿伟"));
        auto* list = open<GroupNotificationConversationController>(kGroupAccount);
        ScreenDriver ui(&tab->window);
        QVERIFY(ui.tap(rowCell(list, 0)));
        TestSupport::settle();
        const QString expected = call == QLatin1String("join") ? QStringLiteral("join %1").arg(id) : call;
        QCOMPARE(router.calls, expected.isEmpty() ? QStringList() : QStringList{expected});
        if (pushed) {
            QVERIFY(TestSupport::waitFor([&] { return tab->nav->topViewController()->title() == expected; }));
        } else {
            QCOMPARE(tab->nav->topViewController(), list);
        }
    }

    // A dismissal alerts and stays; a request screen the router cannot make leaves the list.
    void dismissalAlertsAndNothingMade()
    {
        stored(QStringLiteral("QV:JoinGroupRequestMsg"), joinRequestBody(7002, kOwnGroup));
        stored(QStringLiteral("QV:GroupDismissedMsg"), QJsonObject{{"groupId", kLeftGroup}, {"groupName", "校园摄影社"}});
        auto* list = open<GroupNotificationConversationController>(kGroupAccount);
        ScreenDriver ui(&tab->window);
        QVERIFY(ui.tap(rowCell(list, 0)));
        QVERIFY(ui.waitForText(QStringLiteral("群组已经被解散")) && ui.waitForText(QStringLiteral("确定")));
        QVERIFY(ui.tapText(QStringLiteral("确定")));
        QVERIFY(ui.waitForTextGone(QStringLiteral("确定")));
        QCOMPARE(tab->nav->topViewController(), list);
        router.answerNothing = true;
        QVERIFY(ui.tap(rowCell(list, 1)));
        TestSupport::settle();
        QCOMPARE(router.calls.size(), 1);
        QCOMPARE(tab->nav->topViewController(), list);
    }

    void friendRows_data()
    {
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<int>("storedStatus");
        QTest::addColumn<QString>("reading");
        QTest::addColumn<QString>("call");
        const QString green = Palette::theme().name();
        const QString grey = Palette::textLight().name();
        const QJsonObject req = friendRequestBody(8001);
        QTest::newRow("request, none stored") << "QV:AddFriendRequestMsg" << req << -1 << "小红|请求加您为好友|同意|" + green + "|on" << "friend";
        QTest::newRow("request, pending") << "QV:AddFriendRequestMsg" << req << 1 << "小红|请求加您为好友|同意|" + green + "|on" << "friend";
        QTest::newRow("request, agreed") << "QV:AddFriendRequestMsg" << req << 2 << "小红|请求加您为好友|已同意|" + grey + "|off" << "user 10003";
        QTest::newRow("request, refused") << "QV:AddFriendRequestMsg" << req << 3 << "小红|请求加您为好友|已拒绝|" + grey + "|off" << "user 10003";
        QTest::newRow("answer, agreed") << "QV:AddFriendRequestResultMsg"
                                        << QJsonObject{{"reqId", 8002}, {"dealStatus", 2}, {"userInfo", listPerson(20001, "王老师")}} << -1
                                        << "王老师|同意了您的好友申请|-|-|-" << "user 20001";
        QTest::newRow("answer, refused") << "QV:AddFriendRequestResultMsg"
                                         << QJsonObject{{"reqId", 8002}, {"dealStatus", 3}, {"userInfo", listPerson(20001, "王老师")}} << -1
                                         << "王老师|拒绝了您的好友申请|-|-|-" << "user 20001";
        QTest::newRow("other kind") << "QV:GroupMemberQuitMsg" << QJsonObject{{"groupId", kOwnGroup}, {"userInfo", listPerson(10003, "小红")}} << -1
                                    << "||-|-|-" << "";
        QTest::newRow("request without payload") << "QV:AddFriendRequestMsg" << QJsonObject{{"reqId", 8003}} << -1 << "||-|-|-" << "";
    }
    void friendRows()
    {
        QFETCH(QString, objectName);
        QFETCH(QJsonObject, body);
        QFETCH(int, storedStatus);
        QFETCH(QString, reading);
        QFETCH(QString, call);
        const qint64 id = stored(objectName, body, kFriendAccount);
        if (storedStatus > 0) storeFriendState(8001, storedStatus);
        auto* list = open<FriendNotificationConversationController>(kFriendAccount);
        QCOMPARE(row(list, 0), reading);
        ScreenDriver ui(&tab->window);
        QVERIFY(ui.tap(rowCell(list, 0)));
        TestSupport::settle();
        const QString expected = call == QLatin1String("friend") ? QStringLiteral("friend %1").arg(id) : call;
        QCOMPARE(router.calls, expected.isEmpty() ? QStringList() : QStringList{expected});
        if (call == QLatin1String("friend")) {
            QVERIFY(TestSupport::waitFor([&] { return tab->nav->topViewController()->title() == expected; }));
        } else {
            QCOMPARE(tab->nav->topViewController(), list);
        }
    }

    // ---- the app's router makes the request screens with the tapped notice ----

    void appRouterMakesTheRequestScreens()
    {
        const qint64 joinId = stored(QStringLiteral("QV:JoinGroupRequestMsg"), joinRequestBody(7101, kOwnGroup));
        const qint64 friendId = stored(QStringLiteral("QV:AddFriendRequestMsg"), friendRequestBody(8101), kFriendAccount);
        ScreenRouter::install(&AppRouter::getInstance());
        auto* groups = open<GroupNotificationConversationController>(kGroupAccount);
        ScreenDriver ui(&tab->window);
        QVERIFY(ui.tap(rowCell(groups, 0)));
        QVERIFY(TestSupport::waitFor([&] { return qobject_cast<JoinGroupReqController*>(tab->nav->topViewController()); }));
        auto* join = qobject_cast<JoinGroupReqController*>(tab->nav->topViewController());
        QCOMPARE(join->rcMessage().messageId, joinId);
        QVERIFY(join->joinGroupReq());
        QCOMPARE(join->joinGroupReq()->reqId, qint64(7101));
        QVERIFY(ui.waitForText(QStringLiteral("申请加入 编程兴趣小组")));
        tab->nav->popToRootViewControllerAnimated(false);
        TestSupport::settle();
        auto* friends = open<FriendNotificationConversationController>(kFriendAccount);
        QVERIFY(ui.tap(rowCell(friends, 0)));
        QVERIFY(TestSupport::waitFor([&] { return qobject_cast<AddFriendReqController*>(tab->nav->topViewController()); }));
        auto* add = qobject_cast<AddFriendReqController*>(tab->nav->topViewController());
        QCOMPARE(add->rcMessage().messageId, friendId);
        QVERIFY(add->addFriendReq());
        QCOMPARE(add->addFriendReq()->reqId, qint64(8101));
    }

    // ---- agreeing against the chat world ----

    void agreeToJoinRequest_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("agreed") << false;
        QTest::newRow("server refuses") << true;
    }
    void agreeToJoinRequest()
    {
        QFETCH(bool, refused);
        // A request of the world's 10101 arrives as on a phone (the world records it first).
        QString error;
        QVERIFY2(DemoNotices::send(relay, QStringLiteral("QV:JoinGroupRequestMsg/from-10102"), kStudent, &error), qPrintable(error));
        QVERIFY(TestSupport::waitFor([&] { return store().getMessageCount(IMConversationTypePrivate, kGroupAccount) == 1; }));
        const IMMessage notice = store().getLatestMessages(IMConversationTypePrivate, kGroupAccount, 1).first();
        const qint64 reqId = notice.contentAs<JoinGroupRequestMessage>()->joinGroupReq->reqId;
        QVERIFY(TestSupport::waitFor([&] { return IMRequestService::getInstance().getJoinGroupReqPOById(reqId).has_value(); }));
        if (refused) {
            server.setHandler(QStringLiteral("velmora-webapp/app/service/imGroupReqService/dealGroupReq"),
                              [](const DevRequest&) { return DevReply::failure(500, QStringLiteral("该申请已被处理")); });
        }
        auto* list = open<GroupNotificationConversationController>(kGroupAccount);
        QCOMPARE(row(list, 0).section(QLatin1Char('|'), 0, 5),
                 QStringLiteral("子轩同学|申请加入 编程兴趣小组|我是子轩同学，想加入编程兴趣小组|同意|%1|on").arg(Palette::theme().name()));
        ScreenDriver ui(&tab->window);
        QVERIFY(ui.tap(static_cast<GroupNotificationCell*>(rowCell(list, 0))->processBtn));
        const QString ownNick = listSession().curUserInfo()->userNickName.value_or(QString());
        const GroupInfoPtr group = listSession().curUserGroupDict()->value(kOwnGroup);
        if (refused) {
            QVERIFY(toast(ui, QStringLiteral("该申请已被处理")));
            QCOMPARE(row(list, 0).section(QLatin1Char('|'), 3, 5), QStringLiteral("同意|%1|on").arg(Palette::theme().name()));
            QCOMPARE(IMRequestService::getInstance().getJoinGroupReqPOById(reqId)->status.value_or(0), qint64(1));
            QVERIFY(!group->groupMemberDict || !group->groupMemberDict->contains(10102));
        } else {
            QVERIFY(toast(ui, QStringLiteral("同意加群申请成功")));
            QCOMPARE(row(list, 0).section(QLatin1Char('|'), 2, 5),
                     QStringLiteral("处理人 %1|已同意|%2|off").arg(ownNick, Palette::textLight().name()));
            QVERIFY(group->groupMemberDict && group->groupMemberDict->contains(10102));
            QCOMPARE(server.requestCount(QStringLiteral("velmora-webapp/app/service/imGroupReqService/dealGroupReq")), 1);
        }
    }

    void agreeToFriendRequest_data()
    {
        QTest::addColumn<bool>("refused");
        QTest::newRow("agreed") << false;
        QTest::newRow("server refuses") << true;
    }
    void agreeToFriendRequest()
    {
        QFETCH(bool, refused);
        QString error;
        QVERIFY2(DemoNotices::send(relay, QStringLiteral("QV:AddFriendRequestMsg/from-10103"), kStudent, &error), qPrintable(error));
        QVERIFY(TestSupport::waitFor([&] { return store().getMessageCount(IMConversationTypePrivate, kFriendAccount) == 1; }));
        const IMMessage notice = store().getLatestMessages(IMConversationTypePrivate, kFriendAccount, 1).first();
        const qint64 reqId = notice.contentAs<AddFriendRequestMessage>()->request->reqId;
        QVERIFY(TestSupport::waitFor([&] { return IMRequestService::getInstance().getAddFriendReqPOById(reqId).has_value(); }));
        if (refused) {
            server.setHandler(QStringLiteral("velmora-webapp/app/service/imFriendsReqService/dealFriendReq"),
                              [](const DevRequest&) { return DevReply::failure(500, QStringLiteral("好友申请不存在")); });
        }
        auto* list = open<FriendNotificationConversationController>(kFriendAccount);
        QCOMPARE(row(list, 0), QStringLiteral("欣妍同学|请求加您为好友|同意|%1|on").arg(Palette::theme().name()));
        ScreenDriver ui(&tab->window);
        QVERIFY(ui.tap(static_cast<FriendNotificationCell*>(rowCell(list, 0))->processBtn));
        const auto& friends = listSession().curUserFriendDict();
        if (refused) {
            QVERIFY(toast(ui, QStringLiteral("好友申请不存在")));
            QCOMPARE(row(list, 0), QStringLiteral("欣妍同学|请求加您为好友|同意|%1|on").arg(Palette::theme().name()));
            QVERIFY(!friends || !friends->contains(10103));
        } else {
            QVERIFY(toast(ui, QStringLiteral("同意好友申请成功")));
            QCOMPARE(row(list, 0), QStringLiteral("欣妍同学|请求加您为好友|已同意|%1|off").arg(Palette::textLight().name()));
            QVERIFY(friends && friends->contains(10103));
            QCOMPARE(IMRequestService::getInstance().getAddFriendReqPOById(reqId)->status.value_or(0), qint64(2));
        }
    }

    // A burst of 25 join requests through the relay pages in tens; the screenshot shows it.
    void joinBurstPages()
    {
        QString error;
        QVERIFY2(DemoNotices::send(relay, QStringLiteral("join-burst"), kStudent, &error), qPrintable(error));
        QVERIFY(TestSupport::waitFor([&] { return store().getMessageCount(IMConversationTypePrivate, kGroupAccount) == 25; }, 15000));
        auto* list = open<GroupNotificationConversationController>(kGroupAccount);
        QCOMPARE(int(list->messageArray().size()), 10);
        ScreenDriver ui(&tab->window);
        ui.screenshot(QStringLiteral("group_notice_join_burst"));
        dragPastTheEnd(list);
        dragPastTheEnd(list);
        QCOMPARE(int(list->messageArray().size()), 25);
        QVERIFY(!list->hasMore());
    }
};

SA_TEST_MAIN(TstNoticeLists)
#include "tst_notice_lists.moc"
