/*
 * Runs the notice list screens against an in-process server and relay, and turns what they show
 * and ask for into strings a suite can compare. setUpSuite starts both servers and connects one
 * client; setUpCase then empties the stored notices and requests, reloads the session and builds a
 * new window. A case prepares its data in two places: stored writes the notice into the client's
 * store, while storeJoinState and storeFriendState write a request's state into the database.
 * After that, open pushes the list, row reads a cell back as text, and the installed router
 * collects the jumps. The servers, the client and the message counter live on from case to case.
 */
#pragma once
// What the group and friend notice list suites share: the messaging kit's store of a client
// connected to the in-process relay, the session loaded from the development server's chat
// world, a recording router, and the helpers that write and read the lists' rows.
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
// System accounts that the notices come from; each is both sender and conversation target, so it
// also selects the list that open shows.
const QString kGroupAccount = QStringLiteral("102");
const QString kFriendAccount = QStringLiteral("101");

// Swallows the session service's calls to the messaging kit, so loading a session leaves the
// client's caches and conversations alone.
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
    // When set, a request is still recorded in calls but gets no screen, which lets a case check
    // how a list copes with a null answer.
    bool answerNothing = false;
    // The list's screen where a group jump goes: pushes a plain screen titled with the call.
    UINavigationController* groupScreensOn = nullptr;
    UIViewController* make(Screen) override { return nullptr; }
    void jumpByMenuItemBO(const MenuItemBO&, UIViewController*) override {}
    void jumpFrom(UIViewController*, const BaseUserInfoBO& user, UIBarButtonItem*, UIBarButtonItem*) override
    {
        // A user without an id is recorded as "user 0", so a missing id shows up in the
        // comparison.
        calls << QStringLiteral("user %1").arg(user.userId.value_or(0));
    }
    void jumpFrom(UIViewController*, const BaseGroupInfo& group, UIBarButtonItem*, UIBarButtonItem*) override
    {
        calls << QStringLiteral("group %1").arg(group.groupId.value_or(0));
        // Left null, a group jump is just recorded. When set, it must point to a living navigation
        // controller, such as the current case's tab->nav.
        if (groupScreensOn) {
            auto* screen = new UIViewController;
            screen->setTitle(calls.last());
            groupScreensOn->pushViewController(screen, false);
        }
    }
    // The screen handed over is not shown anywhere, so it is deleted here; a caller must not use
    // it after the jump.
    void jumpToConversationController(UIViewController*, UIViewController* vc) override { delete vc; }
    void jumpToLoginController(UIViewController*) override {}
    UIViewController* request(const QString& kind, const IMMessage& message)
    {
        // The same string is the recorded call and the screen's title, so "join 7" in calls can be
        // matched with the screen on top of the stack.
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

inline WholeUserInfoService& listSession()
{
    return WholeUserInfoService::getInstance();
}

inline QJsonObject listPerson(qint64 userId, const QString& nick)
{
    return {{"userId", userId}, {"userNickName", nick}};
}

// Pass QJsonValue::Undefined as the greeting to leave reqInfo out of the body altogether; a JSON
// null is still inserted as null, so both forms can be tested.
inline QJsonObject joinRequestBody(qint64 reqId, qint64 groupId, const QJsonValue& greeting = QStringLiteral("我也想学编程"),
                        qint64 userId = 10003, const QString& nick = QStringLiteral("小红"))
{
    QJsonObject body{{"groupId", groupId}, {"reqId", reqId}, {"userInfo", listPerson(userId, nick)}, {"status", 1}};
    if (!greeting.isUndefined()) body.insert("reqInfo", greeting);
    return body;
}

inline QJsonObject friendRequestBody(qint64 reqId, qint64 userId = 10003, const QString& nick = QStringLiteral("小红"))
{
    return {{"reqId", reqId}, {"reqInfo", QStringLiteral("加个好友吧")}, {"userInfo", listPerson(userId, nick)}};
}

// A label's text when it shows, "-" when hidden.
inline QString shownOrDash(const QWidget* w, const QString& text)
{
    // isHidden looks at the widget's own state, so a button that was not hidden itself still reads
    // as shown when one of its ancestors is out of sight.
    return w->isHidden() ? QStringLiteral("-") : text;
}

// What a row of either list shows: name | second | third | button title | button colour |
// button active.
inline QString readListRow(UITableViewCell* cell)
{
    // A hidden button turns all three of its fields into dashes, as in "name|second|third|-|-|-",
    // so the number of fields stays the same for a cell type.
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
    // Reached for a cell of another type and also for a null cell, since qobject_cast gives null
    // for null; a missing row therefore fails a comparison instead of crashing.
    return QStringLiteral("?");
}
} // namespace

// Members are destroyed in reverse order, so the window and the client go before the router, the
// dispatcher, the kit and the relay they use.
class NoticeListsFixture : public QObject {
protected:
    DevServer server;
    ChatRelay relay;
    ListNullKit kit;
    ListDispatcher dispatcher;
    ListRouter router;
    std::unique_ptr<IMClient> me;
    std::unique_ptr<TabWindow> tab;
    // A counter, not a wall time. It gives each stored notice a later time and a message id of its
    // own, and it is not reset between cases, so ids stay unique for the whole suite.
    qint64 clock = 0;

    IMClient& store() { return *me; }

    // Puts a received notice of the system account `from` straight into the kit's store.
    qint64 stored(const QString& objectName, const QJsonObject& body, const QString& from = kGroupAccount)
    {
        // Written directly into the store, so the notice does not travel over the relay to the
        // dispatcher; a case that needs the matching request row must store it separately.
        IMMessage m;
        m.conversationType = IMConversationTypePrivate;
        m.targetId = from;
        m.senderUserId = from;
        m.messageDirection = IMMessageDirectionReceive;
        m.receivedStatus = IMReceivedStatusUnread;
        m.sentTime = m.receivedTime = ++clock;
        m.objectName = objectName;
        // An empty body is decoded from no bytes at all rather than from "{}", which is how a case
        // makes a notice without content.
        m.content = IMContentRegistry::getInstance().decode(
            objectName, body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson(QJsonDocument::Compact));
        m.messageUId = QStringLiteral("lists-%1").arg(clock);
        // A failed insert just logs a warning, and the id of the unstored message is still
        // returned.
        if (!store().messageStore().insertMessage(m)) qWarning() << "not stored" << objectName;
        return m.messageId;
    }

    void storeJoinState(qint64 reqId, std::optional<qint64> status, const QString& dealer = QString())
    {
        // An empty status or dealer stays unset in the row. A failing QVERIFY leaves this helper
        // but not the calling test, which runs on with the failure recorded.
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
        // The conversation must be set before the push, so that it is in place when the screen
        // loads. The navigation stack takes the list over, and the returned pointer is valid while
        // the list stays on it.
        auto* list = new List;
        list->setTitle(account == kGroupAccount ? QStringLiteral("群组通知") : QStringLiteral("好友通知"));
        list->setConversationType(IMConversationTypePrivate);
        list->setTargetId(account.toLongLong());
        tab->nav->pushViewController(list, false);
        // The result of the wait is not checked: after a timeout the list is returned all the
        // same, and the caller's own comparisons have to show the failure.
        TestSupport::waitFor([&] { return tab->nav->topViewController() == list && list->tableView(); });
        TestSupport::settle();
        return list;
    }

    static bool showsFirstRowAtTop(NotificationTableController* list)
    {
        // Both conditions count: the table must be unscrolled and the first row must start at that
        // offset. With offset 0 and a row starting at 40, for instance, the answer is false.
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
        // Jumps to the last screenful first, so the drag starts at the end. Content of 1000 in a
        // table of 600 gives offset 400; content of 300 gives 0 instead of a negative offset.
        table->setContentOffset(QPointF(0, qMax(0.0, table->contentSize().height() - table->height())), false);
        ScreenDriver ui(table->window());
        ui.scrollUp(table, 120);
        TestSupport::settle();
    }

    // True when the text has appeared and then gone again within 5000 ms, so a following check
    // does not meet an old toast.
    static bool toast(ScreenDriver& ui, const QString& text) { return ui.waitForText(text) && ui.waitForTextGone(text, 5000); }


    // What the suites' own initTestCase, init and cleanup slots run.
    void setUpSuite()
    {
        UIAnimation::setEnabled(false);
        // The types must be registered before a notice is decoded, whether it arrives through the
        // relay or is made by stored.
        registerCustomMessageTypes();
        server.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        server.setRequireSession(true);
        server.addUser({kStudent, 1001, QStringLiteral("2023010101"), {}, QStringLiteral("123456"), 1});
        // Both servers must listen before their addresses are used: the relay's by
        // connectedClient, the server's by setBaseUrl.
        QVERIFY(relay.listen() != 0);
        relay.installRoutes(server);
        QVERIFY(server.listen() != 0);
        AppConfig::instance().setBaseUrl(server.baseUrl());
        listSession().setIMKit(&kit);
        me = connectedClient(relay, kMe, &dispatcher);
        QCOMPARE(me->getConnectionStatus(), int(IMConnectionStatusConnected));
        IMKit::getInstance().useClient(me.get());
    }

    void tearDownSuite()
    {
        ScreenRouter::install(nullptr);
        // Background work is finished while the client still exists, so that no queued block runs
        // against a destroyed one.
        Dispatch::finishBackgroundWork();
        // IMKit was given a bare pointer, so it has to let go of the client before reset destroys
        // it.
        IMKit::getInstance().useClient(nullptr);
        me.reset();
    }

    void setUpCase()
    {
        // A fresh chat world, the student's session loaded from it, empty notice conversations.
        ChatServiceRoutes::install(server, &relay);
        QVERIFY(DBHelper::getDatabaseQueue()->inDatabase([](DBDatabase& db) {
            AddFriendReqDao::getInstance().deleteAll(db);
            JoinGroupReqDao::getInstance().deleteAll(db);
        }));
        // The server requires a session, so the token has to be stored before loadResFromServer
        // sends its requests.
        NSUserDefaultUtil::storeOSKToken(server.openSession(kStudent));
        listSession().setCurUserId(kStudent);
        // 0 means no answer yet, 1 loaded and -1 failed. The value is shared with the callbacks
        // because one may arrive after the wait has timed out and this method has returned.
        auto loaded = std::make_shared<int>(0);
        listSession().loadResFromServer([loaded] { *loaded = 1; }, [loaded](qint64, const QString&) { *loaded = -1; });
        QVERIFY(TestSupport::waitFor([loaded] { return *loaded != 0; }));
        QCOMPARE(*loaded, 1);
        // Checks what the cases rely on: the student is in kOwnGroup and not in kLeftGroup, so a
        // change in the server's data fails here and not in a row comparison.
        QVERIFY(listSession().curUserGroupDict() && listSession().curUserGroupDict()->contains(kOwnGroup));
        QVERIFY(!listSession().curUserGroupDict()->contains(kLeftGroup));
        for (const QString& account : {kGroupAccount, kFriendAccount}) {
            me->clearMessages(IMConversationTypePrivate, account);
            me->removeConversation(IMConversationTypePrivate, account);
        }
        router.calls.clear();
        router.answerNothing = false;
        // The pointer would otherwise still name the navigation controller of the previous case's
        // window.
        router.groupScreensOn = nullptr;
        ScreenRouter::install(&router);
        tab = std::make_unique<TabWindow>();
        tab->window.resize(375, 667);
    }

    void tearDownCase()
    {
        tab.reset();
        // Deletes requested with deleteLater wait for an event loop, so they are carried out here.
        // This happens while the router is still installed and before the next case builds its
        // window.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ScreenRouter::install(nullptr);
    }
};
