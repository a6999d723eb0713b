// The person screens and the request screens driven as a user would against the development
// server's chat world: the friend and stranger screens opened through the router, the remark
// editor, the chat, deleting a friend, the friend request; the friend and join request screens
// opened with a notice the relay really delivered. What the server received, what the store
// holds and what the screens show are checked.
#include "support/TextLook.h"
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"

#include "app/AppDelegate.h"
#include "chat/ConversationViewController.h"
#include "chat/ProcessCustomMsgService.h"
#include "chat/message/CustomMessages.h"
#include "contacts/AddFriendReqController.h"
#include "contacts/FriendInfoHeadCell.h"
#include "contacts/FriendInfoViewController.h"
#include "contacts/FriendTableViewController.h"
#include "contacts/JoinGroupReqController.h"
#include "contacts/JoinGroupReqDealedController.h"
#include "contacts/StrangerViewController.h"
#include "devserver/ChatRelay.h"
#include "devserver/ChatServiceRoutes.h"
#include "devserver/DemoNotices.h"
#include "devserver/DevServer.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/AppSessionValues.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "foundation/ui/ScreenRouter.h"
#include "foundation/ui/TextCells.h"
#include "foundation/ui/editors/TextEditViewController.h"
#include "platform/notification/NotificationCenter.h"
#include "platform/ui/UIAnimationUtil.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UIWindow.h"
#include "session/db/AddFriendReqDao.h"
#include "session/db/DBHelper.h"
#include "session/db/DBQueue.h"
#include "session/db/IMRequestService.h"
#include "session/db/JoinGroupReqDao.h"
#include "session/service/IMHttpTool.h"
#include "session/service/IMKitBridge.h"
#include "session/service/WholeUserInfoService.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QThread>

namespace {
// These ids must match the chat world that ChatServiceRoutes installs for each case. kMe,
// kNewcomer and kTeacher are also added as users in initTestCase. kClassmate is not, so it serves
// here as a friend to look at and not as a sender.
constexpr qint64 kMe = 10001;
constexpr qint64 kTeacher = 20001;    // friend with the remark "王芳（高数）"
constexpr qint64 kClassmate = 10002;  // friend with an empty remark
// Must not be a friend in the freshly loaded world: the request cases check that
// storedFriend(kNewcomer) turns non-null after an agreement and stays null after a refusal.
constexpr qint64 kNewcomer = 10003;   // not a friend
constexpr qint64 kPeopleOwnGroup = 3002;    // the student owns it

// Builds the key under which the server files a service call, so the same string works for
// setHandler, lastRequest and requestCount. "imUserFriendsService/deleteFriends" gives
// "velmora-webapp/app/service/imUserFriendsService/deleteFriends", without a leading slash.
QString svcPath(const char* serviceAndMethod)
{
    return QStringLiteral("velmora-webapp/app/service/") + QLatin1String(serviceAndMethod);
}

// Takes the place of the chat kit with empty overrides, so whatever the session passes on to the
// kit ends here. The session gets a plain pointer to it in initTestCase, which is why the instance
// is a member of the test object and not a local.
struct PeopleNullKit : IMKitBridge {
    void refreshUserInfoCache(const RongUserInfo&, const QString&) override {}
    void refreshGroupInfoCache(const RongGroupInfo&, const QString&) override {}
    void refreshGroupUserInfoCache(const RongUserInfo&, const QString&, const QString&) override {}
    void removeConversation(int, const QString&) override {}
};

WholeUserInfoService& svc()
{
    return WholeUserInfoService::getInstance();
}

// Returns the store's own object and not a copy: cases write through the pointer to change what
// the screens read. The result is null both when no friend dictionary is loaded and when the user
// is not in it, so a null alone does not tell the two apart.
FriendInfoPtr storedFriend(qint64 userId)
{
    const auto& friends = svc().curUserFriendDict();
    return friends ? friends->value(userId) : nullptr;
}

// A handler that answers with failure code 500 and `message`. The message is captured by value,
// because the handler stays with the server after the calling case's strings are gone.
DevServer::Handler refuse(const QString& message)
{
    return [message](const DevRequest&) { return DevReply::failure(500, message); };
}

// Compares pixels, since QPixmap has no equality of its own. The null check comes first: two null
// images compare equal, so an empty image view would otherwise match a picture name that failed to
// load.
bool samePicture(const QPixmap& a, const QString& name)
{
    return !a.isNull() && a.toImage() == UIImage::imageNamed(name).toImage();
}

// A plain screen at the root of a tab.
class PeopleTabRoot : public BaseViewController {
public:
    explicit PeopleTabRoot(const QString& title) { setTitle(title); }
};
} // namespace

// Drives the person and request screens against one server and one relay that live for the whole
// run, while the chat world, the session data and the window are renewed around each data row.
// initTestCase starts the servers and points the app at them, init loads the student's session and
// opens the tabs, and cleanup tears the window down. The helpers come in two kinds: those that
// open a screen and wait for it, and those that make the newcomer send a request and turn the
// routed notice into the message a screen takes.
class TstContactsPeople : public QObject {
    Q_OBJECT
    DevServer server;
    // Members are destroyed in reverse order, so the window goes first, then the kit and the
    // relay, and the server last. Keep that in mind when adding members that refer to one another.
    ChatRelay relay;
    PeopleNullKit kit;
    // Appended by the slot connected in initTestCase and emptied in init after the session is
    // loaded. Counts over this list therefore cover the current case alone, and receivedNotice
    // searches it from the end.
    QList<QPair<qint64, QJsonObject>> routed;   // notices the relay routed: receiver, frame
    // The three raw pointers below point into the tree shown by this window. They are valid from
    // openTabs until cleanup, which drops the window and sets them to null together.
    std::unique_ptr<UIWindow> window;
    UITabBarController* tabs = nullptr;
    UINavigationController* contactsNav = nullptr;
    UINavigationController* messagesNav = nullptr;

    // Changes whose session token the next requests carry. The session's own current user is not
    // touched: after as(kNewcomer) the store still belongs to the student. A helper that switches
    // away must switch back before it returns.
    void as(qint64 userId) { NSUserDefaultUtil::storeOSKToken(server.openSession(userId)); }

    // A QVERIFY that fails here leaves this function alone and not its caller. That is enough
    // because the call is the last step of init, and Qt Test does not run the case when init has
    // failed.
    void openTabs()
    {
        window = std::make_unique<UIWindow>();
        tabs = new UITabBarController();
        contactsNav = new UINavigationController(new FriendTableViewController());
        messagesNav = new UINavigationController(new PeopleTabRoot(QStringLiteral("消息")));
        // The order fixes the indexes: contacts is tab 0 and messages is tab 1, the index
        // sendMessageOpensTheChat expects after a friend's chat was opened.
        tabs->setViewControllers({contactsNav, messagesNav});
        AppSessionValues::getInstance().setMainController(tabs);
        window->setRootViewController(tabs);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    }

    // The top screen if it is a T, otherwise null. During a transition the answer is also null, so
    // a case does not tap a screen that is still on its way in or out. Without an argument the
    // contacts tab is meant.
    template <class T>
    T* top(UINavigationController* nav = nullptr) const
    {
        nav = nav ? nav : contactsNav;
        return nav->isInTransition() ? nullptr : qobject_cast<T*>(nav->topViewController());
    }

    // Ignores the result of the wait and asks top() again, so a timeout shows as a null pointer.
    // Callers therefore have to check the result before they use it.
    template <class T>
    T* waitForTop(UINavigationController* nav = nullptr) const
    {
        TestSupport::waitFor([&] { return top<T>(nav) != nullptr; });
        return top<T>(nav);
    }

    // The person's screen as the router opens it from the contacts tab.
    template <class T>
    T* openPerson(qint64 userId, const QString& nickName)
    {
        // The router gets an id and a name and decides itself which screen to open. T is thus an
        // expectation: if the router picks the stranger screen for somebody expected to be a
        // friend, the wait for FriendInfoViewController runs out and the result is null.
        BaseUserInfoBO user;
        user.userId = userId;
        user.userNickName = nickName;
        ScreenRouter::current().jumpFrom(contactsNav->topViewController(), user, nullptr, nullptr);
        return waitForTop<T>();
    }

    // The request screen as the notice list opens it.
    template <class T>
    T* openRequest(const IMMessage& message)
    {
        // The message is set before the push, so the screen already has its request when it comes
        // on display. The returned pointer is the top screen found by the wait, which is null if
        // the push did not settle in time.
        auto* screen = new T();
        screen->setRcMessage(message);
        contactsNav->pushViewController(screen, true);
        return waitForTop<T>();
    }

    // Pops the top screen and waits until `screen` is deleted.
    template <class T>
    bool popUntilGone(const QPointer<T>& screen)
    {
        // `screen` refers to the caller's QPointer, which turns null once the object is destroyed.
        // Deletions requested with deleteLater may stay queued while a test function is still
        // running, so each round of the wait delivers them explicitly.
        contactsNav->popViewControllerAnimated(false);
        return TestSupport::waitFor([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return !screen;
        });
    }

    // Takes the section first and the row second, the reverse of indexPathForRow. cell(screen, 2,
    // 1) is the second row of the third section.
    static UITableViewCell* cell(UserInfoViewController* screen, int section, int row)
    {
        return screen->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, section));
    }
    // The head cell is the first row of the first section on the friend, stranger and request
    // screens alike. A cell of another class gives null.
    static FriendInfoHeadCell* head(UserInfoViewController* screen)
    {
        return qobject_cast<FriendInfoHeadCell*>(cell(screen, 0, 0));
    }
    // Reads the height from the table's layout, so the row's cell is not needed for it.
    static double rowHeight(UserInfoViewController* screen, int section, int row)
    {
        return screen->tableView()->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(row, section)).height();
    }

    // Waits for a toast to show `text` and to go again.
    static bool toast(ScreenDriver& ui, const QString& text)
    {
        // The second wait matters when the same text is expected twice in a row, as in
        // strangerSendsFriendRequests: with the first toast still showing, the next wait would
        // match it at once and prove nothing about the second request.
        return ui.waitForText(text) && ui.waitForTextGone(text);
    }

    // The last notice of `objectName` routed to `to`, as the kit of `to` would receive it.
    std::optional<IMMessage> receivedNotice(qint64 to, const QString& objectName) const
    {
        // Searches from the newest frame backwards, so a repeated notice yields its latest copy.
        // Frames for other receivers or with another object name are skipped.
        for (auto it = routed.crbegin(); it != routed.crend(); ++it) {
            const QJsonObject& frame = it->second;
            if (it->first != to || frame.value("objectName").toString() != objectName) continue;
            IMMessage message;
            // A frame without a conversation type counts as a private one.
            message.conversationType = frame.value("conversationType").toInt(IMConversationTypePrivate);
            message.senderUserId = frame.value("senderUserId").toString();
            // A private conversation is named after the other side as the receiver sees it. A
            // request from 10003 to 10001 gets the target "10003", which is the sender, while a
            // frame of another type keeps the target it carries.
            message.targetId = message.conversationType == IMConversationTypePrivate ? message.senderUserId
                                                                                      : frame.value("targetId").toString();
            message.objectName = objectName;
            // The frame carries the message body as base64 text inside its JSON, and
            // decodeWithData wants the raw bytes.
            const QByteArray body = QByteArray::fromBase64(frame.value("content").toString().toLatin1());
            IMMessageContentPtr content;
            // Two message classes are known here, and a name other than the friend request's is
            // decoded as a join request. A case for a third kind of notice needs its own branch.
            if (objectName == QLatin1String("QV:AddFriendRequestMsg")) content = std::make_shared<AddFriendRequestMessage>();
            else content = std::make_shared<JoinGroupRequestMessage>();
            content->decodeWithData(body);
            message.content = content;
            return message;
        }
        return std::nullopt;
    }

    // The newcomer asks the student for friendship; the student's app receives the notice and
    // stores the request, as on a phone.
    std::optional<IMMessage> receiveFriendRequest()
    {
        // The request has to go out with the newcomer's token, while the store keeps the student's
        // data. Every later exit passes the switch back to kMe below.
        as(kNewcomer);
        AddFriendReqParam request;
        request.reqUserId = kNewcomer;
        request.recvUserId = kMe;
        request.reqInfo = StrangerViewController::greeting(QStringLiteral("子涵"));
        // Flags the callbacks own: a late answer never writes into a case that has ended.
        auto sent = std::make_shared<bool>(false);
        // The failure callback does nothing: a refusal leaves `sent` false, the wait runs out and
        // the helper returns nullopt, which the calling case reports through its QVERIFY.
        IMHttpTool::addFriendRequest(request, [sent] { *sent = true; }, [](qint64, const QString&) {});
        const bool answered = TestSupport::waitFor([sent] { return *sent; });
        // Comes before the check of `answered`, so the student's session is restored on the
        // failing path too.
        as(kMe);
        if (!answered) return std::nullopt;
        // Looked up without a wait. This relies on the relay having routed the notice by the time
        // the newcomer's request is answered.
        auto message = receivedNotice(kMe, QStringLiteral("QV:AddFriendRequestMsg"));
        if (!message) return std::nullopt;
        ProcessCustomMsgService::getInstance().processMsg(*message);
        const qint64 reqId = message->contentAs<AddFriendRequestMessage>()->request->reqId;
        // Waits for the stored row and not just for the return of processMsg, because the answer
        // cases read this request's status back from the store by the same id.
        if (!TestSupport::waitFor([reqId] { return IMRequestService::getInstance().getAddFriendReqPOById(reqId).has_value(); })) {
            return std::nullopt;
        }
        return message;
    }

    // The newcomer asks to join the student's own group.
    std::optional<IMMessage> receiveJoinRequest()
    {
        // Follows the same steps as receiveFriendRequest. The student owns kPeopleOwnGroup, so the
        // notice about the newcomer is looked up among the frames routed to kMe.
        as(kNewcomer);
        auto sent = std::make_shared<bool>(false);
        IMHttpTool::joinGroup(kPeopleOwnGroup, kNewcomer, QStringLiteral("你好,我是子涵"), [sent] { *sent = true; },
                              [](qint64, const QString&) {});
        const bool answered = TestSupport::waitFor([sent] { return *sent; });
        as(kMe);
        if (!answered) return std::nullopt;
        auto message = receivedNotice(kMe, QStringLiteral("QV:JoinGroupRequestMsg"));
        if (!message) return std::nullopt;
        ProcessCustomMsgService::getInstance().processMsg(*message);
        const qint64 reqId = message->contentAs<JoinGroupRequestMessage>()->joinGroupReq->reqId;
        if (!TestSupport::waitFor([reqId] { return IMRequestService::getInstance().getJoinGroupReqPOById(reqId).has_value(); })) {
            return std::nullopt;
        }
        return message;
    }

private slots:
    void initTestCase()
    {
        // Switched off before the first screen is built and for the whole run, even though
        // openRequest asks for an animated push. top() still checks for a running transition, so
        // the cases do not depend on this setting to find a settled screen.
        UIAnimation::setEnabled(false);
        AppDelegate::installScreenHooks();
        registerCustomMessageTypes();
        server.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        // Requests then need a session, which is why init calls as(kMe) before it loads anything.
        server.setRequireSession(true);
        server.addUser({kMe, 1001, QStringLiteral("2023010101"), {}, QStringLiteral("123456"), 1});
        server.addUser({kNewcomer, 1001, QStringLiteral("2026010001"), {}, QStringLiteral("123456"), 1});
        server.addUser({kTeacher, 1001, QStringLiteral("T0001"), {}, QStringLiteral("123456"), 2});
        // A result of 0 means that listening failed. The relay listens before its routes go into
        // the server, and the base URL is read after the server listens, so the app is given an
        // address that is already in service.
        QVERIFY(relay.listen() != 0);
        relay.installRoutes(server);
        QVERIFY(server.listen() != 0);
        AppConfig::instance().setBaseUrl(server.baseUrl());
        // Connected once for the run, with this object as the context. The list keeps growing
        // across cases unless init clears it.
        connect(&relay, &ChatRelay::messageRouted, this,
                [this](qint64 to, const QJsonObject& frame) { routed.append({to, frame}); });
        svc().setIMKit(&kit);
    }

    void init()
    {
        // A fresh chat world and the student's session loaded from it. The world numbers its
        // requests from the same id again: the requests stored by earlier cases go.
        ChatServiceRoutes::install(server, &relay);
        // A leftover row would do harm in the receive helpers: they wait until a row with the new
        // request's id exists, and an old row with the same id would end that wait at once and
        // bring along the status of an earlier answer.
        QVERIFY(DBHelper::getDatabaseQueue()->inDatabase([](DBDatabase& db) {
            AddFriendReqDao::getInstance().deleteAll(db);
            JoinGroupReqDao::getInstance().deleteAll(db);
        }));
        // The token must be in place before loadResFromServer, since the load is made with the
        // student's session.
        as(kMe);
        svc().setCurUserId(kMe);
        // Shared with both callbacks, so an answer that arrives after a timeout writes to memory
        // that still exists. The separate value for failure ends the wait at once, and the
        // comparison with 1 then reports it.
        auto loaded = std::make_shared<int>(0);   // 1 loaded, -1 failed
        svc().loadResFromServer([loaded] { *loaded = 1; }, [loaded](qint64, const QString&) { *loaded = -1; });
        QVERIFY(TestSupport::waitFor([loaded] { return *loaded != 0; }));
        QCOMPARE(*loaded, 1);
        QVERIFY(storedFriend(kTeacher));
        // Cleared after the load so that its requests do not count. Cases compare requestCount
        // with exact numbers such as 0 or 1, and lastRequest().has_value() has to mean that this
        // case sent something.
        server.clearRequests();
        routed.clear();
        openTabs();
    }

    void cleanup()
    {
        // Runs after failed cases too. The window goes first and takes the screens off display,
        // the pointers into it follow, and the deferred deletions are delivered last, so that
        // closed screens do not live on into the next case.
        window.reset();
        tabs = nullptr;
        contactsNav = messagesNav = nullptr;
        AppSessionValues::getInstance().setMainController(nullptr);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // ---- the head cell ----

    void headCellRules_data()
    {
        // A data column holds a plain value, so absence needs a marker: -1 for the sex and a null
        // string for the remark. headCellRules turns both into nullopt.
        QTest::addColumn<int>("sex");          // -1: absent
        QTest::addColumn<QString>("remarkText");   // null: absent
        QTest::addColumn<QString>("flag");
        QTest::addColumn<bool>("remarkShown");
        QTest::newRow("male, remark") << 1 << QStringLiteral("同桌") << "male_flag" << true;
        QTest::newRow("female, empty remark") << 2 << QStringLiteral("") << "female_flag" << true;
        QTest::newRow("sex 0, no remark") << 0 << QString() << "female_flag" << false;
        QTest::newRow("no sex") << -1 << QString() << "female_flag" << false;
    }
    void headCellRules()
    {
        QFETCH(int, sex);
        QFETCH(QString, remarkText);
        QFETCH(QString, flag);
        QFETCH(bool, remarkShown);
        // 0 is a value that is present, while -1 becomes nullopt. The rows expect the female flag
        // for both, and the male flag for 1.
        const std::optional<qint64> userSex = sex < 0 ? std::nullopt : std::optional<qint64>(sex);
        // isNull and not isEmpty is the point here: an empty remark is still a remark, and its
        // label stays visible without text, while an absent one hides the label.
        const std::optional<QString> remark = remarkText.isNull() ? std::nullopt : std::optional<QString>(remarkText);
        FriendInfoHeadCell cell;
        cell.resize(375, 88);
        BaseUserInfoBO user;
        user.userId = 52011;
        user.userNickName = QStringLiteral("李华");
        user.userSex = userSex;
        cell.setPerson(user);
        cell.setRemark(remark);
        // QWidget::isVisible is false as long as the parent has not been shown, so without this
        // line the remark label would count as hidden in every row.
        cell.show();
        QCOMPARE(FriendInfoHeadCell::sexFlagName(userSex), flag);
        QVERIFY(samePicture(cell.sexImageView->image(), flag));
        QVERIFY(samePicture(cell.portraitImageView->image(), QStringLiteral("default_user_portrait")));
        QCOMPARE(cell.idLabel->text(), QStringLiteral("52011"));
        QCOMPARE(cell.nameLabel->text(), QStringLiteral("李华"));
        QCOMPARE(cell.remarkNameLabel->isVisible(), remarkShown);
        QCOMPARE(cell.remarkNameLabel->text(), remark.value_or(QString()));
        // The flag follows the end of the name, the lines stack under it.
        QCOMPARE(cell.portraitImageView->geometry(), QRect(18, 11, 66, 66));
        // The portrait starts at 18 and is 66 wide, and another 18 separates it from the name: the
        // label begins at 102.
        QCOMPARE(cell.nameLabel->x(), 18 + 66 + 18);
        QCOMPARE(cell.nameLabel->y(), 14);
        // QRect::right() is the last pixel inside the rectangle, hence the 1 before the gap of 4.
        // A name label at x 102 with a width of 40 has right() 141, so the flag belongs at 146.
        // bottom() works the same way in the two lines below, with a gap of 6.
        QCOMPARE(cell.sexImageView->x(), cell.nameLabel->geometry().right() + 1 + 4);
        QCOMPARE(cell.idLabel->y(), cell.nameLabel->geometry().bottom() + 1 + 6);
        QCOMPARE(cell.remarkNameLabel->y(), cell.idLabel->geometry().bottom() + 1 + 6);
        // A later, longer name moves the flag along.
        const int flagX = cell.sexImageView->x();
        // The text is set on the label itself and not through setPerson, so the cell has to notice
        // the change by its label. The wait allows the new layout to happen later in the event
        // loop.
        cell.nameLabel->setText(QStringLiteral("一个更长一些的名字"));
        QVERIFY(TestSupport::waitFor([&] { return cell.sexImageView->x() > flagX; }));
    }

    // ---- the friend screen ----

    void friendScreenShowsTheStoreFriend()
    {
        // The store's own object: a change made after the screen opened shows on reload.
        storedFriend(kTeacher)->userSign = QStringLiteral("有问题随时找我。") + QString(60, QChar(0x554a));
        auto* screen = openPerson<FriendInfoViewController>(kTeacher, QStringLiteral("王老师"));
        QVERIFY(screen);
        ScreenDriver ui(window.get());
        QCOMPARE(screen->title(), QStringLiteral("王老师"));
        QVERIFY(tabs->isTabBarHidden());
        FriendInfoHeadCell* h = head(screen);
        QVERIFY(h);
        QCOMPARE(h->nameLabel->text(), QStringLiteral("王老师"));
        QCOMPARE(h->idLabel->text(), QStringLiteral("20001"));
        QVERIFY(samePicture(h->sexImageView->image(), QStringLiteral("female_flag")));
        QVERIFY(h->remarkNameLabel->isVisible());
        QCOMPARE(h->remarkNameLabel->text(), QStringLiteral("王芳（高数）"));
        QVERIFY(ui.findCell(QStringLiteral("设置好友备注")));
        // The friend screen has the head in section 0, the remark row in section 1 and the details
        // in section 2, with the signature at row 1.
        QCOMPARE(cell(screen, 1, 0)->accessoryType(), UITableViewCellAccessoryType::DisclosureIndicator);
        QVERIFY(ui.hasText(QStringLiteral("江城理工大学")));
        QCOMPARE(rowHeight(screen, 0, 0), 88.0);
        QCOMPARE(rowHeight(screen, 2, 1), 44.0);   // the long signature keeps one row
        // ... and shows its start in whole lines, ending with "…".
        auto* signCell = qobject_cast<TextHeadWithTextContentCell*>(cell(screen, 2, 1));
        QVERIFY(signCell);
        // The first 8 characters are the sentence put in front of the 60 repeated ones. They must
        // open the first line, so the shortened text keeps its start.
        QCOMPARE(signCell->contentLabel->shownLines().first().left(8), QStringLiteral("有问题随时找我。"));
        // The look helpers return an empty string when the text is drawn as expected and a
        // description otherwise. QVERIFY2 prints that description, so a failure says what is wrong
        // with the drawing.
        const QString signLook = TextLook::wrappedFault(signCell->contentLabel, storedFriend(kTeacher)->userSign.value_or(QString()), signCell);
        QVERIFY2(signLook.isEmpty(), qPrintable(signLook));
        // Both buttons are shown and can be tapped (not covered, inside the table's footer).
        QAbstractButton* chat = ui.findButton(QStringLiteral("发消息"));
        QAbstractButton* remove = ui.findButton(QStringLiteral("删除好友"));
        QVERIFY(chat && remove);
        QCOMPARE(chat->height(), 42);
        // bottom() is inclusive, so the 1 is taken off to get the free space. With the first
        // button at y 0 and 42 high, bottom() is 41, and a second button at y 55 leaves 55 - 41 -
        // 1 = 13.
        QCOMPARE(remove->y() - chat->geometry().bottom() - 1, 13);
        QVERIFY(remove->geometry().bottom() < remove->parentWidget()->height());   // inside the footer
        ui.screenshot(QStringLiteral("contacts_friend_info"));

        // Posted on another thread, handled on the GUI thread.
        storedFriend(kTeacher)->userNickName = QStringLiteral("王芳老师");
        // The name is changed before the thread starts, so the store's object is not written from
        // two threads. The thread posts the notification and nothing else.
        QThread* poster = QThread::create(
            [] { NotificationCenter::defaultCenter().postNotificationName(UserInfoNotifications::kUpdateUserInfo); });
        poster->start();
        // This wait keeps the GUI thread's event loop running, which an update handed over from
        // the other thread needs in order to arrive.
        QVERIFY(ui.waitForText(QStringLiteral("王芳老师")));
        // Joins the thread after the text has appeared. It has to be finished before the delete,
        // because destroying a running QThread aborts the program.
        QVERIFY(poster->wait(5000));
        delete poster;
        QCOMPARE(screen->title(), QStringLiteral("王芳老师"));

        // A friend with an empty remark: the label is there, empty.
        contactsNav->popToRootViewControllerAnimated(false);
        // The return to the root above comes first for a reason: with the teacher's screen still
        // on top, waitForTop could accept it at once, as it is of the same class.
        auto* classmate = openPerson<FriendInfoViewController>(kClassmate, QStringLiteral("阿伟"));
        QVERIFY(classmate);
        QVERIFY(head(classmate)->remarkNameLabel->isVisible());
        QCOMPARE(head(classmate)->remarkNameLabel->text(), QString());
        QVERIFY(samePicture(head(classmate)->sexImageView->image(), QStringLiteral("male_flag")));
    }

    // The name row shows every mark of the name: the accents over capitals that rise above
    // the font's line, letters of other scripts, a name that fills the row.
    void nameRowShowsEveryMark_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("an acute over a capital") << QStringLiteral("Émile");
        QTest::newRow("several marks over capitals") << QStringLiteral("ÉÈÊ Ångström");
        QTest::newRow("a diaeresis, a descender") << QStringLiteral("Zoë Gégé");
        QTest::newRow("Chinese") << QStringLiteral("王老师");
        QTest::newRow("Chinese after an accent") << QStringLiteral("Émile 埃米尔");
    }
    void nameRowShowsEveryMark()
    {
        QFETCH(QString, name);
        // The name is written to the store's friend, since the friend screen shows that object.
        // The name given to openPerson merely matches it.
        storedFriend(kClassmate)->userNickName = name;
        auto* screen = openPerson<FriendInfoViewController>(kClassmate, name);
        QVERIFY(screen);
        FriendInfoHeadCell* h = head(screen);
        QVERIFY(h);
        QCOMPARE(h->nameLabel->text(), name);
        const QString look = TextLook::lineFault(h->nameLabel);
        QVERIFY2(look.isEmpty(), qPrintable(look));
        if (name == QStringLiteral("Émile")) ScreenDriver(window.get()).screenshot(QStringLiteral("contacts_friend_accented_name"));
    }

    void remarkFromFriendScreen_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("refusal");   // the server's refusal; empty: accepted
        QTest::newRow("set") << QStringLiteral("老王") << QString();
        QTest::newRow("untouched clears") << QString() << QString();
        QTest::newRow("refused") << QStringLiteral("老王") << QStringLiteral("备注服务暂不可用");
    }
    void remarkFromFriendScreen()
    {
        QFETCH(QString, typed);
        QFETCH(QString, refusal);
        // Installed before the screen opens, so the first update sent from the editor already
        // meets the refusal.
        if (!refusal.isEmpty()) server.setHandler(svcPath("imUserFriendsService/updateFriendsDesc"), refuse(refusal));
        auto* screen = openPerson<FriendInfoViewController>(kTeacher, QStringLiteral("王老师"));
        QVERIFY(screen);
        ScreenDriver ui(window.get());
        QVERIFY(ui.tapText(QStringLiteral("设置好友备注")));
        auto* editor = waitForTop<TextEditViewController>();
        QVERIFY(editor);
        QCOMPARE(editor->title(), QStringLiteral("备注"));
        QLineEdit* field = ui.findField(QStringLiteral("请输入备注"));
        QVERIFY(field);
        QCOMPARE(field->text(), QString());   // opens empty
        // A limit below 1 is counted as 10, so both an unset limit and an explicit 10 pass, while
        // a limit of 12 would fail.
        QCOMPARE(editor->inputMaxLength() < 1 ? 10 : editor->inputMaxLength(), 10);
        // In the "untouched clears" row nothing is typed. The field opens empty although the
        // friend has a remark, so confirming at once sends an empty remark and the store's one is
        // expected to become empty.
        if (!typed.isEmpty()) ui.typeInto(field, typed);
        ui.screenshot(QStringLiteral("contacts_friend_remark_editor"));
        QVERIFY(ui.tapText(QStringLiteral("完成")));
        // Asks the server anew on each call, so the checks below see the latest request and not a
        // copy taken before it arrived.
        const auto sent = [&] { return server.lastRequest(svcPath("imUserFriendsService/updateFriendsDesc")); };
        QVERIFY(TestSupport::waitFor([&] { return sent().has_value(); }));
        QCOMPARE(sent()->params.value("friendsDesc").toString(), typed);
        QCOMPARE(sent()->params.value("friendsUserId").toInteger(), kTeacher);
        if (!refusal.isEmpty()) {
            QVERIFY(toast(ui, refusal));
            QCOMPARE(top<TextEditViewController>(), editor);   // the editor stays with its text
            QCOMPARE(field->text(), typed);
            // The store keeps the old remark on a refusal: the new one may be written there after
            // the server has accepted it, not when it is sent.
            QCOMPARE(storedFriend(kTeacher)->friendsDesc, std::optional<QString>(QStringLiteral("王芳（高数）")));
            return;
        }
        QVERIFY(ui.waitForText(QStringLiteral("设置备注成功")));
        // Compares pointers: the editor must uncover the same friend screen it was opened from,
        // and that screen must show the new remark without being opened again.
        QCOMPARE(waitForTop<FriendInfoViewController>(), screen);
        QCOMPARE(storedFriend(kTeacher)->friendsDesc, std::optional<QString>(typed));
        QVERIFY(head(screen)->remarkNameLabel->isVisible());
        QCOMPARE(head(screen)->remarkNameLabel->text(), typed);
    }

    void sendMessageOpensTheChat_data()
    {
        QTest::addColumn<qint64>("friendId");
        QTest::addColumn<QString>("nickName");
        QTest::addColumn<QString>("chatTitle");
        // The title is the remark if the friend has one. An empty remark falls back to the
        // nickname, as the second row expects.
        QTest::newRow("remark") << kTeacher << QStringLiteral("王老师") << QStringLiteral("王芳（高数）");
        QTest::newRow("empty remark") << kClassmate << QStringLiteral("阿伟") << QStringLiteral("阿伟");
    }
    void sendMessageOpensTheChat()
    {
        QFETCH(qint64, friendId);
        QFETCH(QString, nickName);
        QFETCH(QString, chatTitle);
        QVERIFY(openPerson<FriendInfoViewController>(friendId, nickName));
        ScreenDriver ui(window.get());
        QVERIFY(ui.tapText(QStringLiteral("发消息")));
        // The chat opens in the messages tab, so the wait has to look at that tab's stack. The
        // default would watch the contacts tab and time out.
        auto* chat = waitForTop<ConversationViewController>(messagesNav);
        QVERIFY(chat);
        QCOMPARE(tabs->selectedIndex(), 1);
        QCOMPARE(contactsNav->viewControllers().size(), 1);   // the contacts tab back at its root
        QCOMPARE(chat->conversationType(), 1);
        QCOMPARE(chat->targetId(), QString::number(friendId));
        QCOMPARE(chat->title(), chatTitle);
        QVERIFY(chat->enableNewComingMessageIcon());
        QVERIFY(chat->enableUnreadMessageIcon());
    }

    void deleteFriend_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("cancel") << QStringLiteral("取消") << QString();
        QTest::newRow("confirm") << QStringLiteral("确定") << QString();
        QTest::newRow("refused") << QStringLiteral("确定") << QStringLiteral("不能删除");
    }
    void deleteFriend()
    {
        QFETCH(QString, answer);
        QFETCH(QString, refusal);
        const QString deletePath = svcPath("imUserFriendsService/deleteFriends");
        if (!refusal.isEmpty()) server.setHandler(deletePath, refuse(refusal));
        auto* screen = openPerson<FriendInfoViewController>(kTeacher, QStringLiteral("王老师"));
        QVERIFY(screen);
        ScreenDriver ui(window.get());
        QVERIFY(ui.tapText(QStringLiteral("删除好友")));
        // The question uses the nickname and not the remark, although this friend has one.
        QVERIFY(ui.waitForText(QStringLiteral("您确定删除好友王老师")));
        ui.screenshot(QStringLiteral("contacts_friend_delete_confirm"));
        QVERIFY(ui.tapText(answer));
        if (answer == QStringLiteral("取消")) {
            QVERIFY(ui.waitForTextGone(QStringLiteral("您确定删除好友王老师")));
            // A count of 0 proves something once a request sent by mistake has had time to arrive,
            // so the event loop settles first.
            QVERIFY(TestSupport::settle());
            QCOMPARE(server.requestCount(deletePath), 0);
            QCOMPARE(top<FriendInfoViewController>(), screen);
            QVERIFY(storedFriend(kTeacher));
            return;
        }
        if (!refusal.isEmpty()) {
            // The toast expected here is the screen's own text. The server's message, "不能删除", is
            // not what the user is told.
            QVERIFY(toast(ui, QStringLiteral("删除好友失败")));
            QCOMPARE(top<FriendInfoViewController>(), screen);
            QVERIFY(storedFriend(kTeacher));
            QCOMPARE(server.requestCount(deletePath), 1);
            return;
        }
        QVERIFY(ui.waitForText(QStringLiteral("删除好友成功")));
        // A successful deletion takes the user back to the root of the contacts tab, since the
        // screen's friend no longer exists.
        QVERIFY(TestSupport::waitFor([&] { return contactsNav->viewControllers().size() == 1; }));
        QCOMPARE(server.lastRequest(deletePath)->params.value("friendsUserId").toInteger(), kTeacher);
        QVERIFY(!storedFriend(kTeacher));
    }

    // ---- the stranger screen ----

    void strangerSendsFriendRequests()
    {
        const QString addPath = svcPath("imFriendsReqService/addFriendReq");
        auto* screen = openPerson<StrangerViewController>(kNewcomer, QStringLiteral("子涵"));
        QVERIFY(screen);
        ScreenDriver ui(window.get());
        QCOMPARE(screen->title(), QStringLiteral("子涵"));
        QVERIFY(tabs->isTabBarHidden());
        QVERIFY(!head(screen)->remarkNameLabel->isVisible());
        QCOMPARE(head(screen)->idLabel->text(), QStringLiteral("10003"));
        QVERIFY(ui.findButton(QStringLiteral("加好友")));
        QVERIFY(!ui.findButton(QStringLiteral("删除好友")));
        QVERIFY(!ui.findButton(QStringLiteral("发消息")));
        ui.screenshot(QStringLiteral("contacts_stranger"));
        // Two rounds, because a request that went out must not block the next one: the button
        // stays usable and the count follows the taps, 1 and then 2.
        for (int tap = 1; tap <= 2; ++tap) {
            QVERIFY(ui.tapText(QStringLiteral("加好友")));
            QVERIFY(toast(ui, QStringLiteral("好友请求发送成功")));
            QCOMPARE(server.requestCount(addPath), tap);
        }
        const QJsonObject sent = server.lastRequest(addPath)->params.value("friendsReq").toObject();
        QCOMPARE(sent.value("reqUserId").toInteger(), kMe);
        QCOMPARE(sent.value("recvUserId").toInteger(), kNewcomer);
        // The greeting carries the name of the student who sends it, not that of the stranger on
        // the screen.
        QCOMPARE(sent.value("reqInfo").toString(), QStringLiteral("你好\uFF0C我是晓明"));
        QCOMPARE(top<StrangerViewController>(), screen);
        // The newcomer was told twice.
        int told = 0;
        // Each comparison adds 0 or 1. The list was emptied in init, so the sum of 2 comes from
        // the two taps above.
        for (const auto& r : routed) told += r.first == kNewcomer && r.second.value("objectName") == "QV:AddFriendRequestMsg";
        QCOMPARE(told, 2);
    }

    void strangerRequestRefused()
    {
        // Someone the server does not know: its refusal is shown, the screen stays.
        BaseUserInfoBO ghost;
        // The person is built by hand because openPerson fills in an id and a name, and this case
        // also needs a long signature.
        ghost.userId = 99999;
        ghost.userNickName = QStringLiteral("查无此人");
        ghost.userSign = QStringLiteral("签名很长很长。") + QString(80, QChar(0x5f88));
        ScreenRouter::current().jumpFrom(contactsNav->topViewController(), ghost, nullptr, nullptr);
        auto* screen = waitForTop<StrangerViewController>();
        QVERIFY(screen);
        // Without a remark row the details move up to section 1, so the signature is at (1, 1)
        // here and at (2, 1) on the friend screen. It grows with its text here, while the friend
        // screen keeps it at 44.
        QVERIFY(rowHeight(screen, 1, 1) > 44);   // the signature row grows with its text
        QCOMPARE(rowHeight(screen, 1, 0), 44.0);
        ScreenDriver ui(window.get());
        QVERIFY(ui.tapText(QStringLiteral("加好友")));
        QVERIFY(toast(ui, QStringLiteral("用户不存在")));
        QCOMPARE(top<StrangerViewController>(), screen);
    }

    // ---- the request screens ----

    void answerFriendRequest_data()
    {
        QTest::addColumn<QString>("button");
        // The status sent as dealStatus and, once accepted, stored with the request: 2 for agree
        // and 3 for refuse. A request not yet answered has 1, the value expected after the server
        // turned the answer down.
        QTest::addColumn<qint64>("code");
        QTest::addColumn<QString>("shown");   // the toast
        QTest::addColumn<bool>("refused");    // the server refuses
        QTest::newRow("agree") << QStringLiteral("同意") << qint64(2) << QStringLiteral("同意好友申请成功") << false;
        QTest::newRow("refuse") << QStringLiteral("拒绝") << qint64(3) << QStringLiteral("拒绝好友申请成功") << false;
        QTest::newRow("server refuses") << QStringLiteral("同意") << qint64(2) << QStringLiteral("服务器开小差了") << true;
    }
    void answerFriendRequest()
    {
        QFETCH(QString, button);
        QFETCH(qint64, code);
        QFETCH(QString, shown);
        QFETCH(bool, refused);
        const QString dealPath = svcPath("imFriendsReqService/dealFriendReq");
        const auto message = receiveFriendRequest();
        QVERIFY(message);
        const qint64 reqId = message->contentAs<AddFriendRequestMessage>()->request->reqId;
        // Set after the request was received and for the dealing call alone, so the refusal does
        // not disturb the setup. `shown` serves twice in this row: as the server's message and as
        // the toast expected on the screen.
        if (refused) server.setHandler(dealPath, refuse(shown));
        // Declared before `observing` and therefore destroyed after it. The observer captures this
        // flag by reference and must be gone before the flag is.
        bool added = false;
        QObject observing;   // the observation ends with this case, however it ends
        NotificationCenter::defaultCenter().addObserver(&observing, UserInfoNotifications::kAddUserInfo,
                                                        [&](const Notification&) { added = true; });

        auto* screen = openRequest<AddFriendReqController>(*message);
        QVERIFY(screen);
        ScreenDriver ui(window.get());
        QCOMPARE(screen->title(), QStringLiteral("好友申请"));
        QVERIFY(ui.waitForText(QStringLiteral("子涵")));
        QCOMPARE(head(screen)->idLabel->text(), QStringLiteral("10003"));
        QVERIFY(!head(screen)->remarkNameLabel->isVisible());
        QVERIFY(!ui.hasText(QStringLiteral("你好，我是子涵")));   // the greeting is not shown
        QVERIFY(ui.findButton(QStringLiteral("同意")) && ui.findButton(QStringLiteral("拒绝")));
        ui.screenshot(QStringLiteral("contacts_friend_request"));
        QVERIFY(ui.tapText(button));
        QVERIFY(ui.waitForText(shown));
        QVERIFY(TestSupport::waitFor([&] { return server.lastRequest(dealPath).has_value(); }));
        QCOMPARE(server.lastRequest(dealPath)->params.value("friendsReqId").toInteger(), reqId);
        QCOMPARE(server.lastRequest(dealPath)->params.value("dealStatus").toInteger(), code);
        if (refused) {
            QVERIFY(ui.waitForTextGone(shown));
            QCOMPARE(top<AddFriendReqController>(), screen);
            QVERIFY(ui.findButton(QStringLiteral("同意")) && ui.findButton(QStringLiteral("拒绝")));
            // A refused answer leaves the request open: the status is still 1, the buttons are
            // still there, and the user can try again.
            QCOMPARE(IMRequestService::getInstance().getAddFriendReqPOById(reqId)->status, std::optional<qint64>(1));
            QVERIFY(!storedFriend(kNewcomer));
        } else {
            QVERIFY(TestSupport::waitFor([&] { return contactsNav->viewControllers().size() == 1; }));
            QCOMPARE(IMRequestService::getInstance().getAddFriendReqPOById(reqId)->status, std::optional<qint64>(code));
            // Agreeing and refusing share these checks. With code 2 the newcomer must be in the
            // store and the notification must have been posted; with code 3 neither may have
            // happened.
            QCOMPARE(storedFriend(kNewcomer) != nullptr, code == 2);
            QCOMPARE(added, code == 2);
            // Back in the contacts tab, which lists the new friend without a manual refresh.
            if (code == 2) {
                ui.scrollUp(ui.findTable(), 400);   // section Z is at the end of the list
                QVERIFY(ui.waitForText(QStringLiteral("子涵")));
                ui.screenshot(QStringLiteral("contacts_tab_after_agree"));
            } else {
                ui.scrollUp(ui.findTable(), 400);
                QVERIFY(ui.waitForText(QStringLiteral("张小凡")));   // the end of the list is in view
                QVERIFY(!ui.hasText(QStringLiteral("子涵")));
            }
        }
    }

    void answerJoinRequest_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<qint64>("code");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("refused");
        QTest::newRow("agree") << QStringLiteral("同意") << qint64(2) << QStringLiteral("同意加群申请成功") << false;
        QTest::newRow("refuse") << QStringLiteral("拒绝") << qint64(3) << QStringLiteral("拒绝加群申请成功") << false;
        QTest::newRow("server refuses") << QStringLiteral("拒绝") << qint64(3) << QStringLiteral("该申请已被处理") << true;
    }
    void answerJoinRequest()
    {
        QFETCH(QString, button);
        QFETCH(qint64, code);
        QFETCH(QString, shown);
        QFETCH(bool, refused);
        const QString dealPath = svcPath("imGroupReqService/dealGroupReq");
        const auto message = receiveJoinRequest();
        QVERIFY(message);
        const qint64 reqId = message->contentAs<JoinGroupRequestMessage>()->joinGroupReq->reqId;
        if (refused) server.setHandler(dealPath, refuse(shown));
        // Reads the store anew on each call. A group that is not held, or one without a member
        // dictionary, counts as "not a member" and is not dereferenced.
        const auto isMember = [] {
            const GroupInfoPtr g = svc().curUserGroupDict()->value(kPeopleOwnGroup);
            return g && g->groupMemberDict && g->groupMemberDict->contains(kNewcomer);
        };

        auto* screen = openRequest<JoinGroupReqController>(*message);
        QVERIFY(screen);
        ScreenDriver ui(window.get());
        QCOMPARE(screen->title(), QStringLiteral("加群申请"));
        QVERIFY(ui.waitForText(QStringLiteral("申请加入 编程兴趣小组")));
        QCOMPARE(head(screen)->nameLabel->text(), QStringLiteral("子涵"));
        ui.screenshot(QStringLiteral("contacts_join_request"));
        QVERIFY(ui.tapText(button));
        QVERIFY(ui.waitForText(shown));
        QVERIFY(TestSupport::waitFor([&] { return server.lastRequest(dealPath).has_value(); }));
        const QJsonObject sent = server.lastRequest(dealPath)->params;
        QCOMPARE(sent.value("groupReqId").toInteger(), reqId);
        QCOMPARE(sent.value("dealStatus").toInteger(), code);
        // Dealing with a join request also names who decided, here the student as the group's
        // owner.
        QCOMPARE(sent.value("dealUserId").toInteger(), kMe);
        if (refused) {
            QVERIFY(ui.waitForTextGone(shown));
            QCOMPARE(top<JoinGroupReqController>(), screen);
            QVERIFY(ui.findButton(QStringLiteral("同意")) && ui.findButton(QStringLiteral("拒绝")));
            QCOMPARE(IMRequestService::getInstance().getJoinGroupReqPOById(reqId)->status, std::optional<qint64>(1));
            QVERIFY(!isMember());
        } else {
            QVERIFY(TestSupport::waitFor([&] { return contactsNav->viewControllers().size() == 1; }));
            QCOMPARE(IMRequestService::getInstance().getJoinGroupReqPOById(reqId)->status, std::optional<qint64>(code));
            // The member dictionary gains the newcomer after an agreement and stays without them
            // after a refusal, once the screen has returned to the root.
            QCOMPARE(isMember(), code == 2);
        }
    }

    // A reply that comes after its screen was closed changes the store and shows nothing.
    void lateRepliesForClosedScreens()
    {
        const auto message = receiveFriendRequest();
        QVERIFY(message);
        ScreenDriver ui(window.get());
        // Held in a QPointer because the case outlives the screen: popUntilGone needs it to see
        // the deletion, and a raw pointer would dangle afterwards.
        QPointer<AddFriendReqController> request = openRequest<AddFriendReqController>(*message);
        QVERIFY(request);
        QVERIFY(ui.tapText(QStringLiteral("同意")));
        QVERIFY(popUntilGone(request));
        // The effect on the store must not depend on the screen: the newcomer becomes a friend
        // although the controller that sent the answer has been destroyed.
        QVERIFY(TestSupport::waitFor([] { return storedFriend(kNewcomer) != nullptr; }));

        QPointer<StrangerViewController> stranger = openPerson<StrangerViewController>(20002, QStringLiteral("陈老师"));
        QVERIFY(stranger);
        QVERIFY(ui.tapText(QStringLiteral("加好友")));
        QVERIFY(popUntilGone(stranger));
        const QString addPath = svcPath("imFriendsReqService/addFriendReq");
        // First make sure the server has received the request, then let the loop settle so that
        // its reply can come in. Checking for a missing toast any earlier would pass without a
        // reply having been handled.
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(addPath) == 1; }));
        QVERIFY(TestSupport::settle());
        QVERIFY(!ui.hasText(QStringLiteral("好友请求发送成功")));
        // A late success must not move the stack either: the contacts root is still the one screen
        // there.
        QCOMPARE(contactsNav->viewControllers().size(), 1);
    }

    // A join request for a group the user no longer holds still opens and is answered.
    void joinRequestForGroupNotHeld()
    {
        const auto message = receiveJoinRequest();
        QVERIFY(message);
        // Works on a copy of the dictionary, removes the group and hands the result back through
        // the setter, so the store changes by its own interface and the world on the server keeps
        // the group.
        auto groups = *svc().curUserGroupDict();
        groups.remove(kPeopleOwnGroup);
        svc().setCurUserGroupDict(groups);
        auto* screen = openRequest<JoinGroupReqController>(*message);
        QVERIFY(screen);
        QVERIFY(!screen->groupInfoBO());
        ScreenDriver ui(window.get());
        // With no group at hand the name is missing, and the prompt ends after the blank where it
        // would follow.
        QVERIFY(ui.waitForText(QStringLiteral("申请加入 ")));
        QVERIFY(ui.tapText(QStringLiteral("拒绝")));
        QVERIFY(ui.waitForText(QStringLiteral("拒绝加群申请成功")));
        QCOMPARE(server.requestCount(svcPath("imGroupReqService/dealGroupReq")), 1);
    }

    // A notice whose payload did not decode: the screen opens, an answer sends nothing.
    void requestWithoutPayload()
    {
        IMMessage message;
        message.objectName = QStringLiteral("QV:AddFriendRequestMsg");
        message.senderUserId = QStringLiteral("101");
        auto content = std::make_shared<AddFriendRequestMessage>();
        // The body is valid JSON but an array, not an object, so no request comes out of it and
        // addFriendReq() is null below.
        content->decodeWithData(QByteArrayLiteral("[1,2]"));
        message.content = content;
        auto* screen = openRequest<AddFriendReqController>(message);
        QVERIFY(screen);
        QVERIFY(!screen->addFriendReq());
        ScreenDriver ui(window.get());
        QVERIFY(ui.tapText(QStringLiteral("同意")));
        QVERIFY(toast(ui, QStringLiteral("本地处理请求失败")));
        QCOMPARE(top<AddFriendReqController>(), screen);
        // Checked after the toast has come and gone, so the answer has been dealt with locally by
        // the time the server's count is read.
        QCOMPARE(server.requestCount(svcPath("imFriendsReqService/dealFriendReq")), 0);
    }

    // The demo command's notices (as README shows them) become requests the world knows, so
    // that answering them in the app works.
    void demoNoticeRequestsCanBeAnswered_data()
    {
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QString>("dealPath");
        QTest::addColumn<QString>("shown");
        QTest::newRow("friend") << QStringLiteral("QV:AddFriendRequestMsg") << svcPath("imFriendsReqService/dealFriendReq")
                                << QStringLiteral("同意好友申请成功");
        QTest::newRow("join") << QStringLiteral("QV:JoinGroupRequestMsg") << svcPath("imGroupReqService/dealGroupReq")
                              << QStringLiteral("同意加群申请成功");
    }
    void demoNoticeRequestsCanBeAnswered()
    {
        QFETCH(QString, objectName);
        QFETCH(QString, dealPath);
        QFETCH(QString, shown);
        const std::optional<ChatNotice> demo = DemoNotices::notice(objectName, kMe);
        QVERIFY(demo);
        // This goes in as an operator's notice and not as a user's request: the content comes
        // ready made from DemoNotices, and the operator key header takes the place of a user's
        // session token.
        QJsonObject post{{"objectName", demo->objectName}, {"toUserId", kMe}, {"content", demo->content}};
        QNetworkAccessManager nam;
        QNetworkRequest request(QUrl(server.baseUrl() + ChatRelay::kNoticePath));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        request.setRawHeader(DevServer::kOperatorKeyHeader, server.operatorKey().toLatin1());
        QNetworkReply* reply = nam.post(request, QJsonDocument(post).toJson(QJsonDocument::Compact));
        // The reply is finished before its status is read. The frame it caused is then looked up
        // without a further wait, so the relay must have routed it before answering the post.
        QVERIFY(TestSupport::waitFor([reply] { return reply->isFinished(); }));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 200);
        reply->deleteLater();
        auto message = receivedNotice(kMe, objectName);
        QVERIFY(message);
        ProcessCustomMsgService::getInstance().processMsg(*message);
        // The two branches open screens of different classes, so the shared checks below use the
        // base class.
        UIViewController* screen = nullptr;
        // contentAs gives null when the content is of another class, which selects the branch.
        // receivedNotice produces these two classes and no others, so the else branch can take the
        // join request for granted.
        if (const auto* friendReq = message->contentAs<AddFriendRequestMessage>()) {
            const qint64 reqId = friendReq->request->reqId;
            QVERIFY(TestSupport::waitFor([reqId] { return IMRequestService::getInstance().getAddFriendReqPOById(reqId).has_value(); }));
            screen = openRequest<AddFriendReqController>(*message);
        } else {
            const qint64 reqId = message->contentAs<JoinGroupRequestMessage>()->joinGroupReq->reqId;
            QVERIFY(TestSupport::waitFor([reqId] { return IMRequestService::getInstance().getJoinGroupReqPOById(reqId).has_value(); }));
            screen = openRequest<JoinGroupReqController>(*message);
        }
        QVERIFY(screen);
        ScreenDriver ui(window.get());
        QVERIFY(ui.tapText(QStringLiteral("同意")));
        QVERIFY(ui.waitForText(shown));
        QVERIFY(TestSupport::waitFor([&] { return contactsNav->viewControllers().size() == 1; }));
        QCOMPARE(server.requestCount(dealPath), 1);
    }

    void handledJoinRequestShowsItsPrompt()
    {
        const auto message = receiveJoinRequest();
        QVERIFY(message);
        // Built by hand because openRequest sets the message alone, and this screen also needs its
        // prompt before it is pushed.
        auto* screen = new JoinGroupReqDealedController();
        screen->setRcMessage(*message);
        screen->setPromptString(QStringLiteral("该申请已被其他管理员处理"));
        contactsNav->pushViewController(screen, true);
        QCOMPARE(waitForTop<JoinGroupReqDealedController>(), screen);
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(QStringLiteral("该申请已被其他管理员处理")));
        QVERIFY(ui.hasText(QStringLiteral("申请加入 编程兴趣小组")));
        // A request that somebody else has handled can be read but not answered, so neither button
        // may exist.
        QVERIFY(!ui.findButton(QStringLiteral("同意")));
        QVERIFY(!ui.findButton(QStringLiteral("拒绝")));
        ui.screenshot(QStringLiteral("contacts_join_request_handled"));
    }
};

// The class has Q_OBJECT and is defined in a .cpp file, so the code moc generates for it has to be
// included here, after the class is complete.
SA_TEST_MAIN(TstContactsPeople)
#include "tst_contacts_people.moc"
