// The chat screen driven as a user would, with two kit clients talking through the in-process
// chat relay: the back title with the unread count, read-only system accounts, the group
// button and portrait taps (through the router), text and album pictures reaching the peer,
// the e-mail binding card and other notice cells, the picture viewer and the customer service.
#include "ChatTestWorld.h"

#include "chat/BindEmailCell.h"
#include "chat/ChatBackTitle.h"
#include "chat/ChatNoticeCell.h"
#include "chat/ConversationViewController.h"
#include "chat/SystemAccount.h"
#include "chat/RCDCustomerServiceViewController.h"
#include "chat/ShowBigPictureView.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/AppSessionValues.h"
#include "foundation/ui/ScreenRouter.h"
#include "platform/im/ui/IMMessageCells.h"
#include "platform/media/MediaPicker.h"
#include "platform/notification/NotificationCenter.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIButton.h"
#include "session/model/BaseGroupInfo.h"
#include "session/model/BaseUserInfoBO.h"
#include "session/model/GroupInfoBO.h"
#include "session/service/WholeUserInfoService.h"

#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>

using namespace ChatTestWorld;

namespace {

// Records what the chat asks the router to open.
class RecordingRouter : public ScreenRouter {
public:
    // One entry per screen asked for, in call order. Tests compare the whole list, so a repeated
    // or unexpected opening fails them too; init() empties it before a test or data row starts.
    QStringList calls;
    UIViewController* make(Screen) override { return nullptr; }
    void jumpByMenuItemBO(const MenuItemBO&, UIViewController*) override {}
    // An unset id is written as "user (empty)" instead of being dereferenced, so a record for an
    // unknown member can be told from a known one, which gives for example "user 10002".
    void jumpFrom(UIViewController*, const BaseUserInfoBO& user, UIBarButtonItem*, UIBarButtonItem*) override
    {
        calls << (user.userId ? QStringLiteral("user %1").arg(*user.userId) : QStringLiteral("user (empty)"));
    }
    void jumpFrom(UIViewController*, const BaseGroupInfo& group, UIBarButtonItem*, UIBarButtonItem*) override
    {
        calls << (group.groupId ? QStringLiteral("group %1").arg(*group.groupId) : QStringLiteral("group (empty)"));
    }
    // Nothing is shown or recorded here, yet the controller handed over is deleted, because this
    // router keeps no stack that could own it.
    void jumpToConversationController(UIViewController*, UIViewController* vc) override { delete vc; }
    void jumpToLoginController(UIViewController*) override {}
};

// The default of 600 by 400 is relied on by pictureViewer(), which tells the full picture by that
// size and reads its middle pixel at 300, 200.
QImage filled(const QColor& color, const QSize& size = QSize(600, 400))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// The colour channel that dominates a picture (0 red, 1 green, 2 blue).
int dominant(const QImage& image)
{
    // One pixel in the middle is enough because the test pictures have a single colour. Red must
    // beat both others strictly, so yellow (255, 255, 0) fails the first test and comes out as 1,
    // like green; that is why pictureViewer() checks yellow by its channels instead.
    const QColor c = image.pixelColor(image.width() / 2, image.height() / 2);
    if (c.red() > c.green() && c.red() > c.blue()) return 0;
    return c.green() > c.blue() ? 1 : 2;
}

// Type, target and title are set before the push, so the screen comes up already knowing its
// conversation. An empty title falls back to the target id, and the push is not animated, so the
// chat is on top when this returns.
ConversationViewController* openChat(TabWindow& w, int type, const QString& target, const QString& title = QString())
{
    auto* chat = new ConversationViewController;
    chat->setConversationType(type);
    chat->setTargetId(target);
    chat->setTitle(title.isEmpty() ? target : title);
    w.nav->pushViewController(chat, false);
    return chat;
}

} // namespace

// One relay and two connected clients serve the whole run, so messages, the router's list and the
// group's members outlive a single test. init() clears the first two; a test that changes anything
// else, such as the members, the album folder or the picture provider, has to put it back itself.
class TstChatScreen : public QObject {
    Q_OBJECT
    ChatRelay relay;
    // Members are destroyed in reverse order of declaration, so both clients go before the relay
    // they are connected to. Keep the relay declared above them.
    std::unique_ptr<IMClient> me;
    Peer peer;
    RecordingRouter router;
    QTemporaryDir album;

    // Both sides are emptied, since a message sent in a test leaves a copy with its sender as
    // well. Clearing the peer's recorded messages comes last and lets the next test count from
    // zero: the album test waits for exactly 4.
    void clearConversations()
    {
        for (IMClient* c : {me.get(), peer.client.get()}) {
            for (const IMConversation& conversation : c->getConversationList({1, 2, 3, 5, 6, 7, 8})) {
                c->clearMessages(conversation.conversationType, conversation.targetId);
                c->removeConversation(conversation.conversationType, conversation.targetId);
            }
        }
        peer.clear();
    }

    // Sends a notice through the relay and returns true once it is stored in my private
    // conversation with the sender. Waiting here keeps several notices in the order they were
    // sent, which lets a test address them as rows 0, 1 and 2.
    bool noticeToMe(const QString& objectName, const QJsonObject& body, const QString& from = QStringLiteral("100"))
    {
        // The count is taken before sending; read afterwards, it could already include the new
        // notice, and the wait below for a larger number would time out.
        const int before = me->getMessageCount(IMConversationTypePrivate, from);
        ChatNotice notice;
        notice.objectName = objectName;
        notice.content = body;
        notice.toUserId = kMe.toLongLong();
        notice.senderId = from;
        QString error;
        if (!relay.sendNotice(notice, &error)) {
            // The caller's QVERIFY would report just a false result, so the relay's reason is
            // printed here.
            qWarning() << error;
            return false;
        }
        return TestSupport::waitFor([&] { return me->getMessageCount(IMConversationTypePrivate, from) > before; });
    }

private slots:
    void initTestCase()
    {
        UIAnimation::setEnabled(false);
        // The custom types are registered before either client connects, so that no notice can
        // arrive while its type is still unknown to the kit.
        registerCustomMessageTypes();
        QVERIFY(relay.listen() != 0);
        relay.setGroupMembers(501, {10001, 10002});
        me = connectedClient(relay, kMe, nullptr);
        // noticeCellsInASystemAccountsChat() counts on this for its third notice, whose type is
        // not known to the kit and which still has to show up as a row.
        me->setShowUnknownMessage(true);
        peer.client = connectedClient(relay, kPeer, &peer);
        QCOMPARE(me->getConnectionStatus(), int(IMConnectionStatusConnected));
        IMKit::getInstance().useClient(me.get());
        // The router is installed as a plain pointer to a member of this object, so
        // cleanupTestCase() has to uninstall it before the object goes away.
        ScreenRouter::install(&router);
        QVERIFY(album.isValid());
        // Saved pictures go to a temporary folder, where pictureViewer() can count the files
        // without touching the user's own pictures.
        MediaPicker::setPhotosAlbumFolder(album.path());

        // The session knows exactly one user, the peer, and one group, 501. The router tests build
        // on that: user 10008 and group 777 are missing here and therefore reach the router as
        // empty records.
        WholeUserInfoService& session = WholeUserInfoService::getInstance();
        auto peerInfo = std::make_shared<BaseUserInfoBO>();
        peerInfo->userId = kPeer.toLongLong();
        peerInfo->userNickName = QStringLiteral("李四");
        session.setCurAllUserDict(WholeUserInfoService::UserDict{{kPeer.toLongLong(), peerInfo}});
        auto group = std::make_shared<GroupInfoBO>();
        group->groupId = 501;
        group->groupName = QStringLiteral("三班");
        session.setCurUserGroupDict(WholeUserInfoService::GroupDict{{501, group}});
    }

    void cleanupTestCase()
    {
        // The settings reset here are global and point at things this object owns. They are let go
        // while the clients, the router and the album folder still exist, because the members are
        // destroyed only after this function.
        MediaPicker::resetSettings();
        ScreenRouter::install(nullptr);
        IMKit::getInstance().useClient(nullptr);
        AppSessionValues::getInstance().setCurViewController(nullptr);
    }

    void init()
    {
        // Qt Test calls init() before every data row as well, so a row that expects no router
        // calls does not see those of the row before it.
        clearConversations();
        router.calls.clear();
    }

    // ---- the back title --------------------------------------------------------------------

    void backTitleRule_data()
    {
        // The rows sit on both sides of the two limits: 0 and below give the bare word, 1 is the
        // first number shown, 999 the last, and from 1000 on dots replace the number.
        QTest::addColumn<int>("unread");
        QTest::addColumn<QString>("title");
        QTest::newRow("below zero") << -1 << "返回";
        QTest::newRow("none") << 0 << "返回";
        QTest::newRow("one") << 1 << "返回(1)";
        QTest::newRow("999") << 999 << "返回(999)";
        QTest::newRow("1000") << 1000 << "返回(...)";
        QTest::newRow("5000") << 5000 << "返回(...)";
    }
    void backTitleRule()
    {
        QFETCH(int, unread);
        QFETCH(QString, title);
        QCOMPARE(ChatBackTitle::forUnreadCount(unread), title);
    }

    // Unread chats elsewhere show on the back item; system conversations do not count; a new
    // message elsewhere updates it while the chat is open, and the chat registers itself as the
    // current screen.
    void backTitleFollowsUnreadChats()
    {
        // Of the 9 unread messages set up here, 3 private and 2 group ones count and the 4 from
        // the system conversation do not, so the title has to read 5. The numbers differ so that
        // leaving out the wrong conversation gives another sum.
        QVERIFY(addUnread(*me, IMConversationTypePrivate, QStringLiteral("10005"), 3));
        QVERIFY(addUnread(*me, IMConversationTypeGroup, QStringLiteral("777"), 2));
        QVERIFY(addUnread(*me, IMConversationTypeSystem, QStringLiteral("100"), 4));
        TabWindow w;
        ConversationViewController* chat = openChat(w, IMConversationTypePrivate, kPeer, QStringLiteral("李四"));
        ScreenDriver ui(&w.window);
        QTRY_COMPARE(backTitle(chat), QStringLiteral("返回(5)"));
        QVERIFY(ui.hasText(QStringLiteral("返回(5)")));
        QCOMPARE(AppSessionValues::getInstance().curViewController(), static_cast<QObject*>(chat));

        // Another friend writes: the count grows on the open chat.
        auto other = connectedClient(relay, QStringLiteral("10007"), nullptr);
        // One more private message from a third user, whose chat is not the open one, takes the
        // count from 5 to 6.
        QVERIFY(sendAndWait(*other, *me, IMConversationTypePrivate, kMe, QStringLiteral("10007"),
                            IMTextMessage::messageWithContent(QStringLiteral("在吗"))));
        QTRY_COMPARE(backTitle(chat), QStringLiteral("返回(6)"));
        // A system notice does not change it.
        QVERIFY(addUnread(*me, IMConversationTypeSystem, QStringLiteral("100"), 1));
        // Posting the change by hand gives the chat a reason to count again. Otherwise a title
        // that stays at 6 could simply mean that it had not looked.
        NotificationCenter::defaultCenter().postNotificationName(kIMUnreadCountChangedNotification);
        // There is no condition to wait for when nothing should change, so pending work is given
        // two rounds to finish before the title is read.
        QVERIFY(TestSupport::settle());
        QVERIFY(TestSupport::settle());
        QCOMPARE(backTitle(chat), QStringLiteral("返回(6)"));
        ui.screenshot("chat_private");
    }

    // Back pops the chat and shows the tab bar again.
    void backShowsTheTabBar()
    {
        TabWindow w;
        ConversationViewController* chat = openChat(w, IMConversationTypePrivate, kPeer);
        ScreenDriver ui(&w.window);
        QTRY_VERIFY(w.tabs->isTabBarHidden());
        QVERIFY(chat->hidesBottomBarWhenPushed());
        // The chat takes the whole height below the bar, where the tab bar was.
        QTRY_COMPARE(chat->view()->height(), w.window.height() - UIMetrics::kTopBarHeight);
        QTRY_VERIFY(ui.hasText(QStringLiteral("返回")));
        QVERIFY(ui.tapText(QStringLiteral("返回")));
        // One controller left means the root screen is on top again. The chat pointer must not be
        // used from here on, since the stack no longer holds that screen.
        QTRY_COMPARE(w.nav->viewControllers().size(), 1);
        QVERIFY(!w.tabs->isTabBarHidden());
    }

    // ---- what each kind of conversation shows ----------------------------------------------

    void conversationKinds_data()
    {
        // For private chats (type 1) the line runs between 9999, which is read-only, and 10000,
        // which can be written to; an id that is not a number counts as read-only. The low number
        // 100 does not matter in types 2 and 3: the same id gets an input bar there. The group
        // button belongs to type 3 alone, sender names to both 2 and 3.
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("inputBar");
        QTest::addColumn<bool>("groupButton");
        QTest::addColumn<bool>("names");
        QTest::newRow("system account 9999") << 1 << "9999" << false << false << false;
        QTest::newRow("user 10000") << 1 << "10000" << true << false << false;
        QTest::newRow("system account 1") << 1 << "1" << false << false << false;
        QTest::newRow("id that is no number") << 1 << "kefu" << false << false << false;
        QTest::newRow("group 100") << 3 << "100" << true << true << true;
        QTest::newRow("group 501") << 3 << "501" << true << true << true;
        QTest::newRow("discussion 100") << 2 << "100" << true << false << true;
    }
    void conversationKinds()
    {
        QFETCH(int, type);
        QFETCH(QString, target);
        QFETCH(bool, inputBar);
        QFETCH(bool, groupButton);
        QFETCH(bool, names);
        TabWindow w;
        ConversationViewController* chat = openChat(w, type, target);
        ScreenDriver ui(&w.window);
        QVERIFY(TestSupport::settle());
        // The rule and the screen are checked against the same expected value, so a chat that
        // stops following SystemAccount fails even when the rule itself is still right.
        QCOMPARE(SystemAccount::isReadOnlyConversation(type, target), !inputBar);
        QCOMPARE(chat->chatSessionInputBarControl()->isVisible(), inputBar);
        QCOMPARE(ui.findField() != nullptr, inputBar);
        // Without the bar the list reaches the bottom of the screen.
        UITableView* list = chat->conversationMessageCollectionView();
        // Comparing the two truth values checks both directions: a read-only chat must have its
        // list end at the bottom edge, and a chat with an input bar must not.
        QCOMPARE(list->geometry().bottom() == chat->view()->rect().bottom(), !inputBar);
        QCOMPARE(chat->groupButton() != nullptr, groupButton);
        QCOMPARE(chat->navigationItem()->rightBarButtonItem() != nullptr, groupButton);
        if (groupButton) {
            QVERIFY(chat->groupButton()->isVisible());
            QCOMPARE(chat->groupButton()->size(), QSize(24, 24));
        }
        QCOMPARE(chat->displayUserNameInCell(), names);
        QVERIFY(chat->enableSaveNewPhotoToLocalSystem());
        QVERIFY(chat->enableNewComingMessageIcon());
    }

    // The group button opens the group from the user's groups; an unknown group reaches the
    // router as an empty record.
    void groupButtonOpensTheGroup_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("call");
        // Group 501 is in the session's dictionary set up by initTestCase() and 777 is not,
        // although the chat opens for both.
        QTest::newRow("my group") << "501" << "group 501";
        QTest::newRow("not among my groups") << "777" << "group (empty)";
    }
    void groupButtonOpensTheGroup()
    {
        QFETCH(QString, target);
        QFETCH(QString, call);
        TabWindow w;
        ConversationViewController* chat = openChat(w, IMConversationTypeGroup, target);
        ScreenDriver ui(&w.window);
        // The button needs to exist and be visible before it can be tapped, so both are waited
        // for; the null check comes first because the button is absent until the chat has made it.
        QTRY_VERIFY(chat->groupButton() && chat->groupButton()->isVisible());
        QVERIFY(ui.tap(chat->groupButton()));
        QCOMPARE(router.calls, QStringList{call});
    }

    // A portrait opens the user in a group (an unknown member as an empty record), and does
    // nothing in a private chat.
    void portraitTaps_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<QStringList>("calls");
        QTest::newRow("group: a known member") << 3 << "10002" << QStringList{"user 10002"};
        QTest::newRow("group: an unknown member") << 3 << "10008" << QStringList{"user (empty)"};
        QTest::newRow("private chat: nothing") << 1 << "10002" << QStringList{};
    }
    void portraitTaps()
    {
        QFETCH(int, type);
        QFETCH(QString, sender);
        QFETCH(QStringList, calls);
        // Stays empty when the peer itself is the sender. For another sender it owns an extra
        // client, which has to live until the end of the test because the plain pointer below
        // refers to it.
        std::unique_ptr<IMClient> own;
        IMClient* from = peer.client.get();
        if (sender != kPeer) {
            // The extra sender is made a member before it connects and writes, so its message
            // arrives as one from a real member who is merely unknown to the session.
            relay.setGroupMembers(501, {10001, 10002, sender.toLongLong()});
            own = connectedClient(relay, sender, nullptr);
            from = own.get();
        }
        const QString target = type == IMConversationTypeGroup ? QStringLiteral("501") : kMe;
        const QString seenAs = type == IMConversationTypeGroup ? QStringLiteral("501") : sender;
        QVERIFY(sendAndWait(*from, *me, type, target, seenAs, IMTextMessage::messageWithContent(QStringLiteral("看我头像"))));
        TabWindow w;
        openChat(w, type, seenAs);
        ScreenDriver ui(&w.window);
        QVERIFY(ui.waitForText(QStringLiteral("看我头像")));
        auto* cell = dynamic_cast<IMMessageCell*>(ui.findCell(QStringLiteral("看我头像")));
        QVERIFY(cell);
        QVERIFY(ui.tap(cell->portraitView()));
        QVERIFY(TestSupport::settle());
        QCOMPARE(router.calls, calls);
        // The type is tested first because the private row has an empty list, on which first()
        // must not be called.
        if (type == IMConversationTypeGroup && calls.first() == QLatin1String("user 10002")) {
            ui.screenshot("chat_group");
        }
        // Puts the two original members back, since the relay is shared with the tests that
        // follow.
        relay.setGroupMembers(501, {10001, 10002});
    }

    // ---- sending -----------------------------------------------------------------------------

    // Text, then three album pictures: the peer receives them in the picked order, each a
    // picture message of its own.
    void textAndAlbumPicturesReachThePeer()
    {
        // The provider stands in for the user choosing pictures. It answers with three only when
        // asked for the photo library with a limit of 9; another request gets an empty list, so
        // the wait for 4 messages below would fail.
        MediaPicker::setProvider([](MediaSource source, int maxCount) {
            if (source != MediaSource::PhotoLibrary || maxCount != 9) return QList<QImage>{};
            return QList<QImage>{filled(Qt::red), filled(Qt::green), filled(Qt::blue)};
        });
        TabWindow w;
        ConversationViewController* chat = openChat(w, IMConversationTypePrivate, kPeer, QStringLiteral("李四"));
        ScreenDriver ui(&w.window);
        QLineEdit* field = ui.findField();
        QVERIFY(field);
        ui.typeInto(field, QStringLiteral("发三张照片给你"));
        QVERIFY(ui.tapText(QStringLiteral("发送")));
        QVERIFY(ui.waitForText(QStringLiteral("发三张照片给你")));

        QVERIFY(ui.tap(chat->chatSessionInputBarControl()->additionalButton()));
        QVERIFY(ui.waitForText(QStringLiteral("照片")));
        // The items' captions sit on the panel's own colour, with no box of another behind them.
        IMPluginBoardView* board = chat->chatSessionInputBarControl()->pluginBoardView();
        // The window is grabbed once and points are mapped into its coordinates. The panel's
        // colour is sampled 2 points in from its lower left corner, away from the items.
        const QImage shot = w.window.grab().toImage();
        const QColor panel = shot.pixelColor(board->mapTo(&w.window, QPoint(2, board->height() - 2)));
        QStringList captions;
        for (UILabel* caption : board->findChildren<UILabel*>()) {
            captions << caption->text();
            const QRect r(caption->mapTo(&w.window, QPoint()), caption->size());
            // A background box would fill the label's rectangle right into its corners, where
            // there is little or no text to disturb the reading. QRect's right and bottom corners
            // are the last pixels inside it, so the samples stay on the label.
            for (const QPoint& corner : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
                QVERIFY2(shot.pixelColor(corner) == panel,
                         qPrintable(caption->text() + " on " + shot.pixelColor(corner).name() + ", the panel " + panel.name()));
        }
        QCOMPARE(captions, (QStringList{"照片", "拍摄", "位置"}));
        ui.screenshot(QStringLiteral("chat_input_panel"));
        QVERIFY(ui.tapText(QStringLiteral("照片")));
        // One text and three pictures make 4. The exact count also catches an extra message that
        // has already arrived.
        QVERIFY(TestSupport::waitFor([&] { return peer.messages().size() == 4; }));
        const QList<IMMessage> got = peer.messages();
        QVERIFY(got.at(0).contentIs<IMTextMessage>());
        // The colours stand for the order of picking: red, green, blue must arrive as 0, 1, 2. A
        // picture sent out of turn, or one sent twice, changes this list.
        QList<int> colours;
        for (int i = 1; i < 4; ++i) {
            QVERIFY(got.at(i).contentIs<IMImageMessage>());
            QCOMPARE(got.at(i).senderUserId, kMe);
            colours << dominant(got.at(i).contentAs<IMImageMessage>()->thumbnailImage);
        }
        QCOMPARE(colours, (QList<int>{0, 1, 2}));
        QTRY_COMPARE(chat->conversationDataRepository().size(), 4);
        // all_of is true for an empty list, so the check above for 4 rows has to come first to
        // give this one its meaning.
        QTRY_VERIFY(std::all_of(chat->conversationDataRepository().cbegin(), chat->conversationDataRepository().cend(),
                                [](const IMMessageModel& m) { return m.sentStatus == IMSentStatusSent; }));
        // The provider is a global setting; clearing it keeps these three pictures out of later
        // tests.
        MediaPicker::setProvider({});
    }

    // ---- cells of notices --------------------------------------------------------------------

    // The e-mail notice in the system account's read-only chat: the card at 96 points with its
    // time; other notices as a plain card with their digest; an unknown type at 66 points.
    void noticeCellsInASystemAccountsChat()
    {
        // The sending order fixes the rows used below: 0 is the e-mail card, 1 the plain notice
        // with an empty body, 2 the type the kit does not know. The sender is 100, below 10000,
        // which makes the chat read-only.
        QVERIFY(noticeToMe(QStringLiteral("QV:BindEmailMsg"), {{"email", "2023010101@stu.jclg.edu.cn"}}));
        QVERIFY(noticeToMe(QStringLiteral("QV:ModifyCourseSignStatusMsg"), {}));
        QVERIFY(noticeToMe(QStringLiteral("QV:FutureNoticeMsg"), {{"v", 2}}));
        TabWindow w;
        ConversationViewController* chat = openChat(w, IMConversationTypePrivate, QStringLiteral("100"), QStringLiteral("系统消息"));
        ScreenDriver ui(&w.window);
        QVERIFY(ui.waitForText(QStringLiteral("安全通知")));
        QVERIFY(ui.hasText(QStringLiteral("绑定新邮箱 2023010101@stu.jclg.edu.cn 成功")));
        QVERIFY(!chat->chatSessionInputBarControl()->isVisible());
        UITableView* list = chat->conversationMessageCollectionView();
        QTRY_COMPARE(chat->conversationDataRepository().size(), 3);

        // Finding the cell by its text and then casting it proves both that the text is on screen
        // and that this class draws it.
        auto* email = dynamic_cast<BindEmailCell*>(ui.findCell(QStringLiteral("安全通知")));
        QVERIFY(email);
        QVERIFY(email->model().isDisplayMessageTime);
        QVERIFY(chat->conversationDataRepository().at(0).isDisplayMessageTime);
        QVERIFY(email->messageTimeLabel()->isVisible());
        QVERIFY(!email->messageTimeLabel()->text().isEmpty());
        // The time label adds to the row and does not take space from the card: the row is 96 plus
        // the label's height, while the content view below stays at 96.
        QCOMPARE(list->rectForRowAtIndexPath({0, 0}).height(), 96.0 + IMMessageBaseCell::kTimeLabelHeight);
        QCOMPARE(email->baseContentView()->height(), 96);
        QCOMPARE(email->baseContentView()->width(), list->width());
        QCOMPARE(email->contentLabel()->numberOfLines(), 1);

        // The digest is read from the stored message and pinned to its text first, then used to
        // find the cell, so the cell must show what the message itself reports.
        const QString digest = chat->conversationDataRepository().at(1).content->conversationDigest();
        QCOMPARE(digest, QStringLiteral("上课签到状态变更"));
        QVERIFY(ui.waitForText(digest));
        QVERIFY(dynamic_cast<ChatNoticeCell*>(ui.findCell(digest)));
        QVERIFY(chat->conversationDataRepository().at(1).isDisplayMessageTime);

        QVERIFY(chat->conversationDataRepository().at(2).isUnknown());
        QVERIFY(ui.waitForText(IMUnknownMessageCell::placeholderText()));
        QVERIFY(dynamic_cast<IMUnknownMessageCell*>(ui.findCell(IMUnknownMessageCell::placeholderText())));
        // Whether the third row shows a time depends on the message before it, so the test reads
        // the flag and expects 66 points, or 66 plus the time label's height.
        const bool timeShown = chat->conversationDataRepository().at(2).isDisplayMessageTime;
        QCOMPARE(list->rectForRowAtIndexPath({0, 2}).height(), 66.0 + (timeShown ? IMMessageBaseCell::kTimeLabelHeight : 0));
        ui.screenshot("chat_system_account_email_card");
    }

    // A long address wraps inside the same card; the cell used again for a short one is one line
    // again; the title stays whatever the payload holds.
    void emailCardText()
    {
        // Builds a model by hand, without the relay. The time flag is set because the cell below
        // is sized as 96 points plus the time label.
        auto modelFor = [](const QString& email) {
            IMMessage m;
            m.messageId = 1;
            auto content = std::make_shared<BindEmailMessage>();
            BindEmail payload;
            payload.email = email;
            content->bindEmail = payload;
            m.content = content;
            m.objectName = content->objectName();
            IMMessageModel model(m);
            model.isDisplayMessageTime = true;
            return model;
        };
        BindEmailCell cell;
        cell.resize(375, 96 + IMMessageBaseCell::kTimeLabelHeight);
        const double oneLine = BindEmailCell::oneLineHeight();
        // At a width of 375 the margins take 66 points and leave 309 for the text; the heights
        // compared below are measured with that width.
        QCOMPARE(BindEmailCell::measuringWidth(), 375.0 - 66);

        const QString longAddress = QStringLiteral("a.very.long.mailbox.name.for.testing.wrapping@students.example.edu.cn");
        cell.setDataModel(modelFor(longAddress));
        QCOMPARE(cell.titleLabel()->text(), QStringLiteral("安全通知"));
        QCOMPARE(cell.contentLabel()->text(), QStringLiteral("绑定新邮箱 %1 成功").arg(longAddress));
        // As in UIKit, 0 lines means no limit, which is what lets the long address wrap.
        QCOMPARE(cell.contentLabel()->numberOfLines(), 0);
        // One and a half lines lies midway between one line and two, so the check tells them apart
        // without depending on the exact font metrics.
        QVERIFY(cell.contentHeight() > oneLine * 1.5);
        QCOMPARE(cell.contentHeight(), BindEmailCell::measuredHeight(cell.contentLabel()->text()));

        // The same cell object is used again on purpose: the line limit and height left by the
        // long address must be replaced, as happens when a list reuses its cells.
        cell.setDataModel(modelFor(QStringLiteral("a@b.cn")));
        QCOMPARE(cell.contentLabel()->numberOfLines(), 1);
        // The height has one line as its lower bound, so a text that measures slightly less still
        // gets a full line.
        QCOMPARE(cell.contentHeight(), qMax(oneLine, BindEmailCell::measuredHeight(cell.contentLabel()->text())));
        QVERIFY(cell.contentHeight() < oneLine * 1.5);
        QCOMPARE(cell.contentLabel()->text(), QStringLiteral("绑定新邮箱 a@b.cn 成功"));

        IMMessageModel empty = modelFor(QString());
        empty.content = std::make_shared<BindEmailMessage>();   // a body without its payload
        cell.setDataModel(empty);
        QCOMPARE(cell.titleLabel()->text(), QStringLiteral("安全通知"));
        // A missing payload reads like an empty address. The two spaces are the ones that stand on
        // either side of the address in the sentence.
        QCOMPARE(cell.contentLabel()->text(), QStringLiteral("绑定新邮箱  成功"));
    }

    // ---- the picture viewer ------------------------------------------------------------------

    void pictureViewer()
    {
        // The failing save further down redirects the album folder, so the present one is
        // remembered to be put back afterwards.
        const QString kept = MediaPicker::photosAlbumFolder();
        // Oldest first: red (peer), text, green (peer), blue (mine), yellow (peer).
        QVERIFY(sendAndWait(*peer.client, *me, 1, kMe, kPeer, IMImageMessage::messageWithImage(filled(Qt::red))));
        QVERIFY(sendAndWait(*peer.client, *me, 1, kMe, kPeer, IMTextMessage::messageWithContent(QStringLiteral("中间的话"))));
        QVERIFY(sendAndWait(*peer.client, *me, 1, kMe, kPeer, IMImageMessage::messageWithImage(filled(Qt::green))));
        // The flag is atomic because the test does not rely on which thread runs the success
        // callback. Waiting for it before the yellow picture is sent keeps blue fourth in the
        // chat.
        std::atomic<bool> sent{false};
        me->sendMessage(1, kPeer, IMImageMessage::messageWithImage(filled(Qt::blue)), {}, {}, [&](qint64) { sent = true; }, {});
        QVERIFY(TestSupport::waitFor([&] { return sent.load(); }));
        QVERIFY(sendAndWait(*peer.client, *me, 1, kMe, kPeer, IMImageMessage::messageWithImage(filled(Qt::yellow))));

        TabWindow w;
        ConversationViewController* chat = openChat(w, IMConversationTypePrivate, kPeer, QStringLiteral("李四"));
        ScreenDriver ui(&w.window);
        QTRY_COMPARE(chat->conversationDataRepository().size(), 5);
        // Tap my own (blue) picture: the third oldest of four.
        UITableView* list = chat->conversationMessageCollectionView();
        // A table has cells only for rows near the visible part, so row 3 is scrolled into view
        // and laid out before its cell is asked for.
        list->scrollToRowAtIndexPath({0, 3}, UITableViewScrollPosition::Middle, false);
        QVERIFY(TestSupport::settle());
        auto* cell = dynamic_cast<IMImageMessageCell*>(list->cellForRowAtIndexPath({0, 3}));
        QVERIFY(cell);
        QVERIFY(ui.tap(cell->messageContentView()));
        QVERIFY(chat->bigPictureView());
        ShowBigPictureView* viewer = chat->bigPictureView();
        QTRY_VERIFY(viewer->isLoaded());
        QVERIFY(w.nav->isNavigationBarHidden());
        // Five messages give four pages, because the text in between is left out. Blue is
        // therefore row 3 in the chat but index 2 among the pictures, which the label shows as
        // "3/4".
        QCOMPARE(viewer->imageMessageArray().size(), 4);
        QVERIFY(std::all_of(viewer->imageMessageArray().cbegin(), viewer->imageMessageArray().cend(),
                            [](const IMMessage& m) { return m.contentIs<IMImageMessage>(); }));
        QCOMPARE(viewer->label()->text(), QStringLiteral("3/4"));
        QVERIFY(ui.hasText(QStringLiteral("3/4")));
        QCOMPARE(viewer->label()->font(), UIFont::systemFontOfSize(17));
        QCOMPARE(viewer->label()->textColor(), QColor(0x9b, 0x9b, 0x9b));
        // My own picture comes from its file at full size.
        QTRY_COMPARE(viewer->currentImage().size(), QSize(600, 400));
        QCOMPARE(dominant(viewer->currentImage().toImage()), 2);
        ui.screenshot("chat_picture_viewer");

        // Swiping to the newest (a received picture, loaded over its thumbnail).
        ui.swipeLeft(viewer->swipeView());
        QTRY_COMPARE(viewer->label()->text(), QStringLiteral("4/4"));
        // The size tells the full picture from the thumbnail shown before it: the wait ends once
        // the 600 by 400 image has replaced it.
        QTRY_COMPARE(viewer->currentImage().size(), QSize(600, 400));
        const QColor yellow = viewer->currentImage().toImage().pixelColor(300, 200);
        // Yellow needs red and green both high and blue low. The limits leave room for small
        // colour changes from picture compression.
        QVERIFY(yellow.red() > 200 && yellow.green() > 200 && yellow.blue() < 80);

        // The menu: "取消" saves nothing, "保存图片" saves and says so, a failed write says so.
        const int before = int(QDir(album.path()).entryList(QDir::Files).size());
        QVERIFY(ui.tap(viewer->menuImageView()));
        QVERIFY(ui.waitForText(QStringLiteral("保存图片")));
        QVERIFY(ui.tapText(QStringLiteral("取消")));
        QVERIFY(ui.waitForTextGone(QStringLiteral("保存图片")));
        QCOMPARE(int(QDir(album.path()).entryList(QDir::Files).size()), before);
        QVERIFY(ui.tap(viewer->menuImageView()));
        QVERIFY(ui.waitForText(QStringLiteral("保存图片")));
        QVERIFY(ui.tapText(QStringLiteral("保存图片")));
        QVERIFY(ui.waitForText(QStringLiteral("保存图片成功")));
        QCOMPARE(int(QDir(album.path()).entryList(QDir::Files).size()), before + 1);
        QVERIFY(ui.tapText(QStringLiteral("确定")));
        QVERIFY(ui.waitForTextGone(QStringLiteral("保存图片成功")));
        // An ordinary file is put where a folder would be needed. No folder can be created beneath
        // a file, so saving fails whatever rights the test runs with. It lies in the album itself,
        // but the files were counted before this.
        QFile blocker(album.filePath(QStringLiteral("not-a-folder")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        MediaPicker::setPhotosAlbumFolder(blocker.fileName() + QStringLiteral("/album"));
        QVERIFY(ui.tap(viewer->menuImageView()));
        QVERIFY(ui.waitForText(QStringLiteral("保存图片")));
        QVERIFY(ui.tapText(QStringLiteral("保存图片")));
        QVERIFY(ui.waitForText(QStringLiteral("保存图片失败")));
        QVERIFY(ui.tapText(QStringLiteral("确定")));
        QVERIFY(ui.waitForTextGone(QStringLiteral("保存图片失败")));
        MediaPicker::setPhotosAlbumFolder(kept);

        // A tap on the picture closes the viewer; the bar comes back.
        const QMap<int, QWidget*> pages = viewer->swipeView()->visiblePages();
        // value() gives null for a page that is not among the visible ones, hence the check before
        // the tap.
        QWidget* page = pages.value(viewer->swipeView()->currentPage());
        QVERIFY(page);
        QVERIFY(ui.tap(page));
        QVERIFY(!w.nav->isNavigationBarHidden());
        // The chat drops its viewer some time after the tap, so this is waited for, and the viewer
        // pointer must not be used any more.
        QTRY_VERIFY(!chat->bigPictureView());
        QVERIFY(ui.hasText(QStringLiteral("中间的话")));
    }

    // The viewer opens on the first picture when the tapped message is not among them, and only
    // exact picture messages are pages.
    void pictureViewerStartsAtTheOldestForAnUnknownMessage()
    {
        QVERIFY(sendAndWait(*peer.client, *me, 1, kMe, kPeer, IMImageMessage::messageWithImage(filled(Qt::red))));
        QVERIFY(sendAndWait(*peer.client, *me, 1, kMe, kPeer,
                            IMLocationMessage::messageWithLocationImage(filled(Qt::gray), 30.5, 114.4, QStringLiteral("某处"))));
        QVERIFY(sendAndWait(*peer.client, *me, 1, kMe, kPeer, IMImageMessage::messageWithImage(filled(Qt::green))));
        TabWindow w;
        ConversationViewController* chat = openChat(w, IMConversationTypePrivate, kPeer);
        QTRY_COMPARE(chat->conversationDataRepository().size(), 3);
        // This is a copy, so changing its id leaves the chat's own row alone. The new id belongs
        // to no message, so the search for a starting page finds nothing and falls back to page 0,
        // shown as "1/2".
        IMMessageModel gone = chat->conversationDataRepository().at(1);
        gone.messageId = 987654;
        chat->presentImagePreviewController(gone);
        ShowBigPictureView* viewer = chat->bigPictureView();
        QVERIFY(viewer);
        QTRY_VERIFY(viewer->isLoaded());
        // Three messages give two pages: the location message carries an image as well, but it is
        // not a picture message.
        QCOMPARE(viewer->imageMessageArray().size(), 2);
        QCOMPARE(viewer->label()->text(), QStringLiteral("1/2"));
        QCOMPARE(viewer->swipeView()->currentPage(), 0);
    }

    // A received picture's address is read only when it is a web address or one of the kit's
    // own files.
    void pictureAddressesTheViewerLoads_data()
    {
        // MEDIA is a marker in the rows for the media folder, whose path is not known until the
        // test runs. The row with ".." begins with the right folder and still leads out of it, so
        // comparing the start of the text would not be enough to refuse it.
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("loads");
        QTest::newRow("web") << "https://example.edu.cn/a.jpg" << true;
        QTest::newRow("kit's media file") << "MEDIA/r1.jpg" << true;
        QTest::newRow("another file") << "file:///etc/hostname" << false;
        QTest::newRow("climbing out of the media folder") << "MEDIA/../x.jpg" << false;
        QTest::newRow("other scheme") << "ftp://example.edu.cn/a.jpg" << false;
        QTest::newRow("empty") << "" << false;
    }
    void pictureAddressesTheViewerLoads()
    {
        QFETCH(QString, address);
        QFETCH(bool, loads);
        QTemporaryDir media;
        // The file really exists, so the accepted row does not depend on how a missing file would
        // be treated.
        QFile file(media.filePath(QStringLiteral("r1.jpg")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(TestSupport::pictureBytes("JPG"));
        file.close();
        address.replace(QStringLiteral("MEDIA"), QUrl::fromLocalFile(media.path()).toString());
        QCOMPARE(ShowBigPictureView::isLoadableAddress(address, media.path()), loads);
    }

    // ---- customer service --------------------------------------------------------------------

    void customerService()
    {
        // Only the 2 private messages count towards the back title; the 3 system ones are left
        // out, so 5 would be wrong.
        QVERIFY(addUnread(*me, IMConversationTypePrivate, QStringLiteral("10005"), 2));
        QVERIFY(addUnread(*me, IMConversationTypeSystem, QStringLiteral("100"), 3));
        TabWindow w;
        auto* service = new RCDCustomerServiceViewController;
        service->setTitle(QStringLiteral("客服小妹"));
        service->setConversationType(IMConversationTypeCustomerService);
        service->setTargetId(AppConfig::instance().customerServiceId());
        // The configured account must be the one the relay answers for; otherwise the wait for the
        // greeting below would run out for a reason that is hard to see.
        QCOMPARE(service->targetId(), QString::number(ChatRelay::kCustomerServiceAccount));
        w.nav->pushViewController(service, false);
        ScreenDriver ui(&w.window);
        QTRY_COMPARE(backTitle(service), QStringLiteral("返回(2)"));
        QCOMPARE(w.nav->navigationBar()->titleText(), QStringLiteral("客服小妹"));

        QLineEdit* field = ui.findField();
        QVERIFY(field);
        ui.typeInto(field, QStringLiteral("忘记密码怎么办"));
        QVERIFY(ui.tapText(QStringLiteral("发送")));
        QVERIFY(ui.waitForText(ChatRelay::kCustomerServiceGreeting, 5000));
        QTRY_COMPARE(service->conversationDataRepository().first().sentStatus, int(IMSentStatusSent));
        // The greeting arrived while this chat was open, so it must not be left as unread.
        QCOMPARE(me->getUnreadCount(IMConversationTypeCustomerService, service->targetId()), 0);
        ui.screenshot("chat_customer_service");

        // The back item is found by its whole text, so this also confirms that the count is still
        // 2 after the exchange with the service.
        QVERIFY(ui.tapText(QStringLiteral("返回(2)")));
        QTRY_COMPARE(w.nav->viewControllers().size(), 1);
        // The pointer is merely compared, not followed, because the controller may already be gone
        // after the pop.
        QVERIFY(!w.nav->viewControllers().contains(service));
    }

    // Leaving the customer service the kit's way before going back, and a message to another
    // service account being refused by the relay.
    void customerServiceLeavingAndRefusal()
    {
        TabWindow w;
        auto* service = new RCDCustomerServiceViewController;
        service->setConversationType(IMConversationTypeCustomerService);
        service->setTargetId(AppConfig::instance().customerServiceId());
        // Pressing back may delete the controller at once. QPointer turns null in that case, so
        // the check after the press can accept either a deleted controller or one that reports
        // having left.
        QPointer<RCDCustomerServiceViewController> guard(service);
        w.nav->pushViewController(service, false);
        QTRY_VERIFY(!backTitle(service).isEmpty());
        service->leftBarButtonItemPressed();
        QVERIFY(!guard || guard->hasLeftCustomerService());
        QTRY_COMPARE(w.nav->viewControllers().size(), 1);

        // 0 means no answer yet, 1 accepted, 2 refused. Both callbacks set it, so the wait ends
        // either way and the comparison then tells which one ran.
        std::atomic<int> outcome{0};
        me->sendMessage(IMConversationTypeCustomerService, QStringLiteral("9001"), IMTextMessage::messageWithContent("x"), {},
                        {}, [&](qint64) { outcome = 1; }, [&](int, qint64) { outcome = 2; });
        QVERIFY(TestSupport::waitFor([&] { return outcome != 0; }));
        QCOMPARE(int(outcome), 2);
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so its generated moc code has to be included
// after it; without that the program would not link.
SA_TEST_MAIN(TstChatScreen)
#include "tst_chat_screen.moc"
