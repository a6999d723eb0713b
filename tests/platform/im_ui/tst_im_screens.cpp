// The kit's screens driven as a user would, with two kit clients talking through the chat
// relay of the development server: the conversation list and the conversation screen.
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"
#include "platform/dispatch/Dispatch.h"
#include <QThread>
#include "devserver/ChatRelay.h"
#include "platform/im/IMKit.h"
#include "platform/im/IMWebSocketTransport.h"
#include "platform/im/ui/IMConversationListViewController.h"
#include "platform/im/ui/IMConversationViewController.h"
#include "platform/im/ui/IMMessageCells.h"
#include "platform/media/MediaPicker.h"
#include "platform/time/PlatformClock.h"
#include "platform/ui/UIKit.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

// The ids are decimal numbers kept as text: connectedClient() turns them into integers for the
// relay's token, so a value that is not a number would not work there. Names answers for all
// three.
const QString kMe = QStringLiteral("10001");
const QString kPeer = QStringLiteral("10002");
const QString kQuiet = QStringLiteral("10003");   // a user who only has stored history

// A card the app registers with the kit.
class CardTestMessage : public IMMessageContent {
    IM_MESSAGE_CONTENT_TYPE("TST:CardMsg", IMMessagePersistentCounted)
public:
    // encode() and decodeWithData() have to use the same key. Data that is not JSON, or has no
    // title, decodes to an empty title, because the Qt JSON calls hand back empty values and no
    // error.
    QByteArray encode() const override { return QJsonDocument(QJsonObject{{"title", title}}).toJson(QJsonDocument::Compact); }
    void decodeWithData(const QByteArray& data) override { title = QJsonDocument::fromJson(data).object().value("title").toString(); }
    QString conversationDigest() const override { return QStringLiteral("[卡片]") + title; }
    QString title;
};

// A type of a later version: sent by the peer, never registered here.
class FutureTestMessage : public IMMessageContent {
    IM_MESSAGE_CONTENT_TYPE("TST:FutureMsg", IMMessagePersistentCounted)
public:
    // The bytes don't matter to the tests: what makes the message unknown is that initTestCase()
    // registers CardTestMessage alone. Registering this type as well would take the ground from
    // unknownContentShowsPlaceholder().
    QByteArray encode() const override { return QByteArrayLiteral("{\"v\":2}"); }
    void decodeWithData(const QByteArray&) override {}
};

// Cell for CardTestMessage. customCellIsUsedForItsObjectName() brings it onto the screen in two
// ways, by registration for the object name and through ChatScreen's hooks, and expects the same
// row from both.
class CardCell : public IMMessageBaseCell {
public:
    // Returned by sizeForMessageModel() and by the size hook of ChatScreen, so the row height
    // checked in the test is the same whichever way the cell is chosen.
    static constexpr int kHeight = 70;
    CardCell(UITableViewCellStyle, const QString& id) : IMMessageBaseCell(id)
    {
        // The label sits under the content view; the custom cell test climbs from it through the
        // parent widgets to find the cell.
        title = new UILabel(baseContentView());
    }
    void setDataModel(const IMMessageModel& model) override
    {
        IMMessageBaseCell::setDataModel(model);
        const auto* card = model.contentAs<CardTestMessage>();
        // Set on every call, and to an empty text when the model holds no card, so that a reused
        // cell can't go on showing the title of its former row.
        title->setText(card ? QStringLiteral("卡片:") + card->title : QString());
    }
    void layoutSubviews() override
    {
        // The base lays out first, as the next line reads the rectangle of the content view. With
        // a content view 70 high, the label gets 60: 5 off the top and 5 off the bottom.
        IMMessageBaseCell::layoutSubviews();
        title->setGeometry(baseContentView()->rect().adjusted(18, 5, -18, -5));
    }
    static QSize sizeForMessageModel(const IMMessageModel&, double width) { return {int(width), kHeight}; }
    UILabel* title;
};

// Answers from a fixed table and before the call returns. An id outside the table is answered too,
// with nullopt, so the caller is not left waiting.
struct Names : IMUserInfoDataSource {
    void getUserInfoWithUserId(const QString& userId, IMUserInfoCompletion completion) override
    {
        static const QHash<QString, QString> names{{"10001", "张三"}, {"10002", "李四"}, {"10003", "王五"}};
        if (names.contains(userId)) {
            completion(IMUserInfo{userId, names.value(userId), {}});
        } else {
            completion(std::nullopt);
        }
    }
};

// The second user, outside the kit: it owns its client and is that client's delegate. The mutex
// lets a case look at the list while messages are still being added from the client's callback.
struct ScreenPeer : IMReceiveMessageDelegate {
    std::unique_ptr<IMClient> client;
    mutable QMutex mutex;
    QList<IMMessage> received;
    void onReceived(const IMMessage& message, int) override { QMutexLocker l(&mutex); received << message; }
    // Hands out a copy made under the lock, so a case can index into it while more messages come
    // in. Each call takes a new copy, and a reference into one must not outlive it.
    QList<IMMessage> messages() const { QMutexLocker l(&mutex); return received; }
};

// The chat screen of the tests: records the hooks it is given.
class ChatScreen : public IMConversationViewController {
public:
    using IMConversationViewController::IMConversationViewController;
    // Read in viewDidLoad() and in both custom message hooks. Set it before the view loads, or the
    // cell class is not registered when the hook asks for it.
    bool cardsByHook = false;
    QStringList portraits, urls, previews;
    int unreadReports = 0;

    void viewDidLoad() override
    {
        IMConversationViewController::viewDidLoad();
        if (cardsByHook) {
            // The identifier has to be the one that cellForCustomMessageAtIndexPath() dequeues
            // with.
            registerClassForCellWithReuseIdentifier<CardCell>(QStringLiteral("card_cell"));
        }
    }
    IMMessageBaseCell* cellForCustomMessageAtIndexPath(const NSIndexPath& ip) override
    {
        const IMMessageModel& model = conversationDataRepository().at(ip.row);
        // The same condition as in sizeForCustomMessageAtIndexPath(). The two must agree for every
        // row, or a card would be drawn in a row measured for another cell.
        if (!cardsByHook || !model.contentIs<CardTestMessage>()) {
            return IMConversationViewController::cellForCustomMessageAtIndexPath(ip);
        }
        auto* cell = dequeueReusableMessageCell(QStringLiteral("card_cell"), ip);
        cell->setDataModel(model);
        return cell;
    }
    QSize sizeForCustomMessageAtIndexPath(const NSIndexPath& ip, double width) override
    {
        if (cardsByHook && conversationDataRepository().at(ip.row).contentIs<CardTestMessage>()) {
            return {int(width), CardCell::kHeight};
        }
        return IMConversationViewController::sizeForCustomMessageAtIndexPath(ip, width);
    }
    // Cells asked for, per row; sends answered.
    QMap<int, int> drawn;
    int sendOutcomes = 0;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& ip) override
    {
        // Counted before the base builds the cell, by row number.
        // anAnsweredSendRedrawsItsRowAlone() empties the map and later reads its keys to learn
        // which rows were drawn again.
        ++drawn[ip.row];
        return IMConversationViewController::cellForRowAtIndexPath(tableView, ip);
    }
    void didSendMessage(int, const IMMessageModel&) override { ++sendOutcomes; }
    // The hooks from here on only record and leave out the base class, so a tap in a test shows up
    // in these lists and nothing else is done for it here.
    void didTapCellPortrait(const QString& userId) override { portraits << userId; }
    void didTapUrlInMessageCell(const QString& url, const IMMessageModel&) override { urls << url; }
    void presentImagePreviewController(const IMMessageModel& model) override { previews << model.messageUId; }
    void notifyUpdateUnreadMessageCount() override { ++unreadReports; }
};

// A text received from the quiet user, as the kit hands it on.
IMMessage fromQuiet(const QString& text)
{
    // Builds the message only; it is neither stored nor announced. messageUId stays unset, so a
    // caller that has to tell messages apart sets its own.
    IMMessage m;
    m.conversationType = IMConversationTypePrivate;
    m.targetId = kQuiet;
    m.senderUserId = kQuiet;
    m.messageDirection = IMMessageDirectionReceive;
    m.sentTime = PlatformClock::systemNow().toMSecsSinceEpoch();
    m.content = IMTextMessage::messageWithContent(text);
    return m;
}

// The list screen of the tests. It opens a ChatScreen for a selected row and records what its
// hooks were given, passing received messages on to the base so that the list still does its own
// work.
class ListScreen : public IMConversationListViewController {
public:
    ListScreen() : IMConversationListViewController({IMConversationTypePrivate, IMConversationTypeGroup}) { setTitle("消息"); }
    // A QPointer, because the chat can be destroyed once it is popped; it then reads as null and
    // does not dangle.
    QPointer<ChatScreen> opened;
    // Starts at -1 so that a count of 0 proves a report came in, which a start at 0 could not.
    int badgeCount = -1;
    int unreadReports = 0;

    void onSelectedTableRow(int modelType, const IMConversationModel& model, const NSIndexPath&) override
    {
        // Only an ordinary conversation whose latest message is a text opens. For any other row
        // nothing is pushed and opened stays as it was.
        if (modelType != IMConversationModelTypeNormal || !model.lastestMessageIs<IMTextMessage>()) {
            return;
        }
        auto* chat = new ChatScreen(model.conversationType, model.targetId);
        // Handed over before the push. The chat keeps this number although opening it reads the
        // messages: the first case still finds 2 there when the client's unread count is down to
        // 0.
        chat->setUnReadMessage(model.unreadMessageCount);
        opened = chat;
        navigationController()->pushViewController(chat, true);
    }
    QStringList receivedUIds;   // what reached the hook, in order
    bool receivedOffMain = false;
    void didReceiveMessageNotification(const Notification& n) override
    {
        // Once true it stays true, so a single call on another thread among hundreds is still seen
        // at the end.
        receivedOffMain = receivedOffMain || !Dispatch::isMainThread();
        receivedUIds << n.object.value<IMMessage>().messageUId;
        // The record is taken first, then the base handles the message. Without this call the
        // override would replace the list's own handling.
        IMConversationListViewController::didReceiveMessageNotification(n);
    }
    void notifyUpdateUnreadMessageCount() override
    {
        ++unreadReports;
        // Asks the client for the total at each report and adds nothing up itself, so reports that
        // are merged into one still leave the right number. System conversations count here
        // although the list shows only private and group ones.
        badgeCount = client().getUnreadCount({IMConversationTypePrivate, IMConversationTypeGroup, IMConversationTypeSystem});
    }
};

// The list screen in a navigation stack in a window, as the app shows it.
struct ShownList {
    // The order of the members matters: they are initialised from top to bottom, nav needs list,
    // and ui takes the window's address. On the way out the driver goes first and the window last.
    UIWindow window;
    ListScreen* list = new ListScreen;
    UINavigationController* nav = new UINavigationController(list);
    ScreenDriver ui{&window};
    ShownList()
    {
        window.setRootViewController(nav);
        window.show();
    }
};

// One plain colour all over, so a single pixel is enough to recognise the picture, even after JPEG
// compression. The image holds undefined pixels until fill() has run.
QImage filledImage(const QColor& color)
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

} // namespace

// All cases share one relay and two connected clients, since connecting for each would be slow and
// is not what they test. A message goes from the peer's client through the relay into the store of
// me, and IMKit, which is given that client, stands between it and the screens. relay is declared
// first and so outlives both clients.
class TstImScreens : public QObject {
    Q_OBJECT
    ChatRelay relay;
    Names names;
    std::unique_ptr<IMClient> me;
    ScreenPeer peer;

    std::unique_ptr<IMClient> connectedClient(const QString& userId, IMReceiveMessageDelegate* delegate)
    {
        // The relay must be listening already, as its address is read here.
        auto client = std::make_unique<IMClient>(std::make_unique<IMWebSocketTransport>(relay.url()));
        client->setTimeout(3000);
        // Set before connecting, so that a message delivered straight after the connect finds its
        // receiver.
        client->setReceiveMessageDelegate(delegate);
        // 0 means no answer yet; 1 is success, and 2 and 3 keep the two failure callbacks apart in
        // the warning. Atomic, as the callbacks need not come on the thread that waits.
        std::atomic<int> outcome{0};
        client->connectWithToken(relay.tokenForUser(userId.toLongLong()), [&](const QString&) { outcome = 1; },
                                 [&] { outcome = 2; }, [&](int) { outcome = 3; });
        TestSupport::waitFor([&] { return outcome != 0; });
        if (outcome != 1) {
            qWarning() << "connect failed" << userId << int(outcome);
        }
        // The client is returned after a failure as well, with a warning in the log;
        // initTestCase() checks the status of me.
        return client;
    }

    // The peer sends to me; returns once my store holds the message.
    void peerSends(IMMessageContentPtr content)
    {
        // Counted before the send. Taken afterwards, the number could already include the new
        // message, and the wait for a higher one would run out. With 1 message stored before, the
        // wait ends at 2.
        const int before = me->getMessageCount(IMConversationTypePrivate, kPeer);
        std::atomic<bool> sent{false};
        peer.client->sendMessage(IMConversationTypePrivate, kMe, content, {}, {}, [&](qint64) { sent = true; },
                                 [&](int code, qint64) { qWarning() << "peer send failed" << code; });
        // Two separate events: the relay's answer to the sender, and the arrival in the store of
        // me. The first alone would not allow a case to rely on the stored message.
        QVERIFY(TestSupport::waitFor([&] { return sent.load(); }));
        QVERIFY(TestSupport::waitFor([&] { return me->getMessageCount(IMConversationTypePrivate, kPeer) > before; }));
    }

    static IMConversationCell* rowShowing(ScreenDriver& ui, const QString& text)
    {
        QWidget* w = ui.findCell(text);
        // Null both when no cell shows the text and when the cell found is of another kind, so
        // callers check the result before they use it.
        return dynamic_cast<IMConversationCell*>(w);
    }

private slots:
    void initTestCase()
    {
        // Without animations a push, a pop or a swipe doesn't leave the cases waiting for a
        // transition to end.
        UIAnimation::setEnabled(false);
        // Done before the clients connect, so that no card can come in while its type is still
        // unknown.
        IMClient::registerMessageType<CardTestMessage>();
        QVERIFY(relay.listen() != 0);
        // No delegate of its own: the kit is given this client below, and the cases watch it
        // through the screens and the store.
        me = connectedClient(kMe, nullptr);
        peer.client = connectedClient(kPeer, &peer);
        QCOMPARE(me->getConnectionStatus(), int(IMConnectionStatusConnected));
        IMKit::getInstance().useClient(me.get());
        IMKit::getInstance().setUserInfoDataSource(&names);
    }

    void cleanupTestCase()
    {
        MediaPicker::setProvider({});
        // The kit holds plain pointers to names and to the client. They are taken back here,
        // before the members of this object are destroyed.
        IMKit::getInstance().setUserInfoDataSource(nullptr);
        IMKit::getInstance().useClient(nullptr);
    }

    void init()
    {
        // Clearing messages and removing the conversation are two steps, and both are needed:
        // cases expect the empty list text at the start, and row numbers that count from 0.
        for (const QString& id : {kPeer, kQuiet}) {
            me->clearMessages(IMConversationTypePrivate, id);
            me->removeConversation(IMConversationTypePrivate, id);
        }
        // The peer's client stays connected between cases, so its list is emptied under the lock
        // that onReceived() takes.
        QMutexLocker l(&peer.mutex);
        peer.received.clear();
    }

    void cleanup()
    {
        // Qt Test runs cleanup() after a failed case too, so the override set by one case can't
        // reach the next.
        PlatformClock::clearOverride();
        // A case that set the phone's clock to another date hears of the day change after it
        // returned: let it come now, not under the next case's screen.
        QVERIFY(TestSupport::settle());
    }

    void receivedMessageIsListedAndOpeningReadsIt()
    {
        ShownList shown;
        auto* list = shown.list;
        auto* nav = shown.nav;
        ScreenDriver& ui = shown.ui;
        // Waiting for the empty list first means that the row seen later came in while the screen
        // was open, and was not part of its first load.
        QVERIFY(ui.waitForText("暂无消息"));

        peerSends(IMTextMessage::messageWithContent("你好，张三"));
        peerSends(IMTextMessage::messageWithContent("晚上开会"));
        // One row: the peer's name from the user source, the latest digest, the time, 2 unread.
        QVERIFY(ui.waitForText("晚上开会"));
        QVERIFY(ui.waitForText("李四"));
        // The second message replaced the digest of the first: one row stands for the
        // conversation, not one for each message.
        QVERIFY(!ui.hasText("你好，张三"));
        QVERIFY(!ui.hasText("暂无消息"));
        IMConversationCell* row = rowShowing(ui, "李四");
        QVERIFY(row);
        QTRY_COMPARE(row->bubbleTipView()->text(), QString("2"));
        QVERIFY(!row->bubbleTipView()->isHidden());
        {
            // The badge is a red pill with the count in white.
            const QImage badge = row->bubbleTipView()->grab().toImage();
            // Taken in the top edge of the pill at half its width, above the digits, where there
            // is only the fill.
            QCOMPARE(badge.pixelColor(badge.width() / 2, 1), QColor(0xeb, 0x4f, 0x38));
            // The fill has a green value of 0x4f, which is 79, and white has 255. A value over 200
            // can therefore only come from the strokes, and softened edges that stay below it are
            // passed over.
            bool light = false;   // the count's strokes, near white over the red
            for (int y = 0; y < badge.height() && !light; ++y)
                for (int x = 0; x < badge.width() && !light; ++x)
                    light = badge.pixelColor(x, y).green() > 200;
            QVERIFY(light);
        }
        QVERIFY(!row->messageCreatedTimeLabel()->text().isEmpty());
        QTRY_COMPARE(list->badgeCount, 2);
        ui.screenshot("im_conversation_list");

        // Opening the conversation shows the messages and reads them.
        QVERIFY(ui.tapText("李四"));
        QVERIFY(list->opened);
        QVERIFY(ui.waitForText("你好，张三"));
        QVERIFY(ui.hasText("晚上开会"));
        QTRY_COMPARE(me->getUnreadCount(IMConversationTypePrivate, kPeer), 0);
        QCOMPARE(nav->navigationBar()->titleText(), QString("李四"));
        // The number handed over on opening, not the current one, which the line above found to be
        // 0 by now.
        QCOMPARE(list->opened->unReadMessage(), 2);

        // Back in the list the badges are gone.
        nav->popViewControllerAnimated(false);
        QVERIFY(ui.waitForText("晚上开会"));
        // The row is looked up again on each try, since the list may show the conversation in
        // another cell after the return. A null row counts as not yet.
        QTRY_VERIFY((row = rowShowing(ui, "李四")) && row->bubbleTipView()->isHidden());
        QTRY_COMPARE(list->badgeCount, 0);
    }

    // A burst of count changes (a notice storm posts one per notice) reaches the list a few
    // times, not once per post, and the last one is never lost.
    void aBurstOfCountChangesIsCoalesced()
    {
        ShownList shown;
        auto* list = shown.list;
        ScreenDriver& ui = shown.ui;
        QVERIFY(ui.waitForText("暂无消息"));
        // Lets the reports caused by showing the screen come in before the counter is set to 0;
        // otherwise they would be added to those of the burst.
        QVERIFY(TestSupport::settle());
        list->unreadReports = 0;
        constexpr int kPosts = 2000;
        QThread* kit = QThread::create([&] {
            // 1999 posts with nothing behind them, then the stored message, then post number 2000.
            // If merging dropped the last post, the badge could stay at 0.
            for (int i = 0; i < kPosts - 1; ++i) {
                NotificationCenter::defaultCenter().postNotificationName(kIMUnreadCountChangedNotification);
            }
            // The change that the last post reports.
            IMMessage m = fromQuiet(QStringLiteral("最后一条"));
            // Straight into the store, so no notice of a received message goes out and the count
            // change is the one sign the list gets. It must come before the post, or the list
            // could read the old count.
            me->messageStore().insertMessage(m);
            NotificationCenter::defaultCenter().postNotificationName(kIMUnreadCountChangedNotification);
        });
        kit->start();
        QVERIFY(TestSupport::waitFor([&] { return kit->isFinished(); }));
        // A QThread may only be deleted once it has finished, hence the wait above.
        delete kit;
        QVERIFY(TestSupport::waitFor([&] { return list->badgeCount == 1; }));
        QVERIFY(ui.waitForText("最后一条"));
        QVERIFY(TestSupport::settle());
        // At least one report, and fewer than 1000 for the 2000 posts. The bound is wide on
        // purpose: how many posts fall together depends on the speed of the machine.
        QVERIFY2(list->unreadReports >= 1 && list->unreadReports < kPosts / 2, qPrintable(QString::number(list->unreadReports)));
    }

    // Every received message reaches the screen's hook, in order and on the GUI thread, however
    // many come at once; the list ends showing the newest.
    void aBurstOfReceivedMessagesReachesTheHookInOrder()
    {
        ShownList shown;
        auto* list = shown.list;
        ScreenDriver& ui = shown.ui;
        QVERIFY(ui.waitForText("暂无消息"));
        constexpr int kPosts = 800;
        // Filled on the posting thread and read here only after that thread has finished, so it
        // needs no lock.
        QStringList sent;
        QThread* kit = QThread::create([&] {
            for (int i = 0; i < kPosts; ++i) {
                IMMessage m = fromQuiet(QStringLiteral("第%1条").arg(i));
                m.messageUId = QStringLiteral("burst-%1").arg(i);
                // Only the last message, number 799, is stored. The others exist in their
                // notifications alone, and the list can end on the right text only by showing what
                // the store holds.
                if (i == kPosts - 1) {
                    me->messageStore().insertMessage(m);
                }
                sent << m.messageUId;
                NotificationCenter::defaultCenter().postNotificationName(kIMDispatchMessageNotification,
                                                                         QVariant::fromValue(m));
            }
        });
        kit->start();
        QVERIFY(TestSupport::waitFor([&] { return kit->isFinished(); }));
        delete kit;
        // Exactly 800: a message lost, or one handed over twice before the wait looks, keeps this
        // from coming true. The comparison that follows checks the order.
        QVERIFY(TestSupport::waitFor([&] { return list->receivedUIds.size() == kPosts; }));
        QCOMPARE(list->receivedUIds, sent);
        QVERIFY(!list->receivedOffMain);
        QVERIFY(ui.waitForText(QStringLiteral("第%1条").arg(kPosts - 1)));
        // The list may still be refreshing after the last text is up; the screen goes away at the
        // end of this case, so that is waited out.
        QVERIFY(TestSupport::waitFor([&] { return !list->isRefreshing(); }));
    }

    void typedTextIsShownAndReachesPeer()
    {
        UIWindow window;
        auto* chat = new ChatScreen(IMConversationTypePrivate, kPeer);
        // The chat is pushed on top of an empty first screen, as it would be from a list.
        auto* nav = new UINavigationController(new UIViewController);
        window.setRootViewController(nav);
        window.show();
        nav->pushViewController(chat, false);
        ScreenDriver ui(&window);

        QLineEdit* field = ui.findField();
        QVERIFY(field);
        ui.typeInto(field, "今晚七点见");
        QVERIFY(ui.tapText("发送"));
        QVERIFY(ui.waitForText("今晚七点见"));
        QCOMPARE(field->text(), QString());
        // My bubble is on the right; it reaches the peer as my text and ends up sent.
        QWidget* bubble = ui.findText("今晚七点见");
        // The left edge of the text in window coordinates. In a window 390 wide it has to lie
        // beyond 130, while the peer's text further down has to begin before 195.
        QVERIFY(bubble->mapTo(&window, QPoint(0, 0)).x() > window.width() / 3);
        QVERIFY(TestSupport::waitFor([&] { return !peer.messages().isEmpty(); }));
        const IMMessage got = peer.messages().first();
        QCOMPARE(got.senderUserId, kMe);
        QVERIFY(got.contentIs<IMTextMessage>());
        QCOMPARE(got.contentAs<IMTextMessage>()->content, QString("今晚七点见"));
        // Retried, because the row appears before the relay has answered and only then changes to
        // sent.
        QTRY_COMPARE(chat->conversationDataRepository().last().sentStatus, int(IMSentStatusSent));

        // The peer's answer appears on the left while the screen is open and is read at once.
        peerSends(IMTextMessage::messageWithContent("好的"));
        QVERIFY(ui.waitForText("好的"));
        QVERIFY(ui.findText("好的")->mapTo(&window, QPoint(0, 0)).x() < window.width() / 2);
        QTRY_COMPARE(me->getUnreadCount(IMConversationTypePrivate, kPeer), 0);
        QVERIFY(chat->unreadReports > 0);
        QCOMPARE(chat->conversationDataRepository().size(), 2);
        // The first row carries a time label; the answer, moments later, falls within the same few
        // minutes and gets none.
        QVERIFY(chat->conversationDataRepository().first().isDisplayMessageTime);
        QVERIFY(!chat->conversationDataRepository().last().isDisplayMessageTime);
        ui.screenshot("im_conversation");

        // An empty text sends nothing.
        ui.typeInto(field, "   ");
        QVERIFY(ui.tapText("发送"));
        // That nothing is sent can't be waited for, so the case gives a wrong message 200 ms to
        // arrive. The count stays at 1, the text from before.
        QTest::qWait(200);
        QCOMPARE(peer.messages().size(), 1);
    }

    // The relay's answer to a send is about one row: that row is drawn again, with its state and
    // the relay's stamp, and no other; the screen reads nothing from the store on the GUI thread
    // for it (the stamp comes with the answer).
    void anAnsweredSendRedrawsItsRowAlone()
    {
        // The phone's clock an hour behind the relay's from the start: set once the screen stood,
        // in the first hour after midnight it would turn the phone's day back, and the screen
        // rightly redraws every row when the day changes.
        PlatformClock::setOverride(PlatformClock::systemNow().addSecs(-3600));
        // If the clock set back crosses midnight, the change of day is dealt with here, while no
        // screen exists that would redraw its rows.
        QVERIFY(TestSupport::settle());
        for (const QString& text : {QStringLiteral("第一条"), QStringLiteral("第二条"), QStringLiteral("第三条")})
            peerSends(IMTextMessage::messageWithContent(text));
        UIWindow window;
        auto* chat = new ChatScreen(IMConversationTypePrivate, kPeer);
        auto* nav = new UINavigationController(new UIViewController);
        window.setRootViewController(nav);
        window.show();
        nav->pushViewController(chat, false);
        ScreenDriver ui(&window);
        QVERIFY(ui.waitForText(QStringLiteral("第三条")));
        QVERIFY(TestSupport::settle());

        // With the phone's clock an hour behind the relay's, the row first shows its own stamp,
        // under a time label of its own, then the relay's, close to the rows before it.
        chat->sendMessage(IMTextMessage::messageWithContent(QStringLiteral("收到")), {});
        // Three received messages take rows 0 to 2, so the one just sent is row 3.
        const int row = int(chat->conversationDataRepository().size()) - 1;
        QCOMPARE(row, 3);
        QVERIFY(chat->conversationDataRepository().at(row).isDisplayMessageTime);
        // Emptied after the send, so that drawing the new row for the first time isn't taken for a
        // redraw. The read counter is noted at the same point, for the same reason.
        chat->drawn.clear();
        const IMMessageStore::Reads before = me->messageStore().reads();

        QVERIFY(TestSupport::waitFor([&] { return chat->sendOutcomes == 1; }));
        QVERIFY(TestSupport::settle());
        // Compared before getMessage() is called below, as that call may itself read the store on
        // this thread.
        QCOMPARE(me->messageStore().reads().onGuiThread, before.onGuiThread);
        // Only the set of rows counts. Row 3 may be drawn more than once, but a single draw of
        // another row fails the check.
        QCOMPARE(chat->drawn.keys(), QList<int>{row});
        const IMMessageModel& sent = chat->conversationDataRepository().at(row);
        QCOMPARE(sent.sentStatus, int(IMSentStatusSent));
        QCOMPARE(sent.sentTime, me->getMessage(sent.messageId)->sentTime);
        // The relay's stamp is about 3,600,000 ms ahead of the phone's clock. Half of that is
        // asked for, which tells it from the phone's own stamp and leaves room for the time the
        // case takes.
        QVERIFY(sent.sentTime > PlatformClock::currentMSecsSinceEpoch() + 1800 * 1000);
        // The label was there for the hour between this row and the one before it. With the
        // relay's stamp the gap is gone, and the label with it.
        QVERIFY(!sent.isDisplayMessageTime);
        QVERIFY(ui.waitForText(QStringLiteral("收到")));
        ui.screenshot("im_conversation_send_answered");
    }

    void unknownContentShowsPlaceholder()
    {
        UIWindow window;
        auto* chat = new ChatScreen(IMConversationTypePrivate, kPeer);
        window.setRootViewController(new UINavigationController(chat));
        window.show();
        ScreenDriver ui(&window);
        // The peer can send the type without registering it; it is the receiving side that finds
        // no class for the object name.
        peerSends(std::make_shared<FutureTestMessage>());
        QVERIFY(ui.waitForText(IMUnknownMessageCell::placeholderText()));
        QCOMPARE(chat->conversationDataRepository().size(), 1);
        // The message is kept as a row and not dropped, and it still carries the object name it
        // was sent under.
        QVERIFY(chat->conversationDataRepository().first().isUnknown());
        QCOMPARE(chat->conversationDataRepository().first().objectName, QString("TST:FutureMsg"));
    }

    void customCellIsUsedForItsObjectName_data()
    {
        // Two runs of the same case: in the first the cell class is registered for the object
        // name, in the second ChatScreen's hooks supply the cell and its size.
        QTest::addColumn<bool>("byHook");
        QTest::newRow("registry") << false;
        QTest::newRow("hook") << true;
    }

    void customCellIsUsedForItsObjectName()
    {
        QFETCH(bool, byHook);
        UIWindow window;
        auto* chat = new ChatScreen(IMConversationTypePrivate, kPeer);
        chat->cardsByHook = byHook;
        // The registration, like the flag above, has to be in place before the window shows the
        // screen and the first card asks for a cell.
        if (!byHook) {
            chat->registerClassForMessage<CardCell>(CardTestMessage::getObjectName());
        }
        window.setRootViewController(new UINavigationController(chat));
        window.show();
        ScreenDriver ui(&window);
        auto card = std::make_shared<CardTestMessage>();
        card->title = "宿舍检查";
        peerSends(card);
        // An ordinary text beside the card: the custom cell must not keep other messages from
        // being shown.
        peerSends(IMTextMessage::messageWithContent("请查收"));
        QVERIFY(ui.waitForText("卡片:宿舍检查"));
        QVERIFY(ui.waitForText("请查收"));
        QWidget* label = ui.findText("卡片:宿舍检查");
        CardCell* cell = nullptr;
        for (QWidget* w = label; w && !cell; w = w->parentWidget()) {
            cell = dynamic_cast<CardCell*>(w);
        }
        QVERIFY(cell);
        // The cell reports taps to the screen that shows it. The cast compares the addresses as
        // the same base type, which matters because the delegate may be only one of the screen's
        // bases.
        QCOMPARE(cell->delegate(), static_cast<IMMessageCellDelegate*>(chat));
        // The row is the cell's height plus the time label above it (first row).
        QCOMPARE(chat->conversationMessageCollectionView()->rectForRowAtIndexPath({0, 0}).height(),
                 double(CardCell::kHeight + IMMessageBaseCell::kTimeLabelHeight));
        QVERIFY(!ui.hasText(IMUnknownMessageCell::placeholderText()));
    }

    void pagingLoadsOlderMessages()
    {
        // 45 stored messages one minute apart, the newest now.
        const qint64 now = PlatformClock::systemNow().toMSecsSinceEpoch();
        // Message 1 is 44 minutes old and message 45 has the current time. They go straight into
        // the store as already read, so neither the relay nor the unread count is involved.
        for (int i = 1; i <= 45; ++i) {
            IMMessage m;
            m.conversationType = IMConversationTypePrivate;
            m.targetId = kQuiet;
            m.senderUserId = kQuiet;
            m.messageDirection = IMMessageDirectionReceive;
            m.receivedStatus = IMReceivedStatusRead;
            m.sentTime = m.receivedTime = now - (45 - i) * 60000;
            m.content = IMTextMessage::messageWithContent(QStringLiteral("第%1条").arg(i));
            m.objectName = m.content->objectName();
            m.messageUId = QStringLiteral("history-%1").arg(i);
            QVERIFY(me->messageStore().insertMessage(m));
        }
        UIWindow window;
        auto* chat = new ChatScreen(IMConversationTypePrivate, kQuiet);
        window.setRootViewController(new UINavigationController(chat));
        window.show();
        ScreenDriver ui(&window);
        QVERIFY(ui.waitForText("第45条"));   // the newest page, scrolled to its end
        QCOMPARE(chat->conversationDataRepository().size(), 20);
        // A page holds 20 messages, so the newest page runs from 26 to 45.
        QCOMPARE(chat->conversationDataRepository().first().messageUId, QString("history-26"));
        QVERIFY(chat->hasMoreHistoryMessages());

        UITableView* table = chat->conversationMessageCollectionView();
        auto pullAtTop = [&] {
            // Set before each pull: after a page is loaded the table stays at the rows that were
            // in view, and those are no longer at its top.
            table->setContentOffset(QPointF(0, 0));   // the user scrolled to the top
            ui.pull(table, 90);
        };
        pullAtTop();
        QTRY_COMPARE(chat->conversationDataRepository().size(), 40);
        // The second page adds 6 to 25, which makes 40 rows. The third pull finds only 5 more, 1
        // to 5, and with them the history ends.
        QCOMPARE(chat->conversationDataRepository().first().messageUId, QString("history-6"));
        // The rows that were in view stay in view.
        QVERIFY(ui.waitForText("第26条"));
        pullAtTop();
        QTRY_COMPARE(chat->conversationDataRepository().size(), 45);
        QVERIFY(!chat->hasMoreHistoryMessages());
        table->setContentOffset(QPointF(0, 0));
        QVERIFY(ui.waitForText("第1条"));
        // Oldest first; a time label opens the list and then comes again after 3 minutes.
        const auto& rows = chat->conversationDataRepository();
        for (int i = 0; i < rows.size(); ++i) {
            QCOMPARE(rows.at(i).contentAs<IMTextMessage>()->content, QStringLiteral("第%1条").arg(i + 1));
            // The gap has to exceed 3 minutes, counted from the last row with a label. Row 3 comes
            // exactly 3 minutes after row 0 and gets none; row 4, after 4 minutes, gets one, then
            // row 8 and so on.
            QCOMPARE(rows.at(i).isDisplayMessageTime, i % 4 == 0);
        }
    }

    void albumAndCameraSendPictures()
    {
        QTemporaryDir album;
        MediaPicker::setPhotosAlbumFolder(album.path());
        MediaPicker::setProvider([](MediaSource source, int maxCount) {
            if (source == MediaSource::Camera) {
                return QList<QImage>{filledImage(Qt::yellow)};
            }
            // Three pictures come only if the chat allows at least three. With a lower limit the
            // provider answers with none, and the wait for the peer's three messages fails.
            return maxCount >= 3 ? QList<QImage>{filledImage(Qt::red), filledImage(Qt::green), filledImage(Qt::blue)} : QList<QImage>{};
        });
        UIWindow window;
        auto* chat = new ChatScreen(IMConversationTypePrivate, kPeer);
        chat->setEnableSaveNewPhotoToLocalSystem(true);
        window.setRootViewController(new UINavigationController(chat));
        window.show();
        ScreenDriver ui(&window);
        // The input bar is asked for below, so the view has to be loaded first.
        QVERIFY(TestSupport::waitFor([&] { return chat->isViewLoaded(); }));

        QVERIFY(ui.tap(chat->chatSessionInputBarControl()->additionalButton()));
        QVERIFY(ui.waitForText("照片"));
        QVERIFY(ui.hasText("拍摄"));
        QVERIFY(ui.hasText("位置"));
        ui.screenshot("im_conversation_plugins");
        QVERIFY(ui.tapText("照片"));
        QVERIFY(!ui.hasText("拍摄"));   // the board closes
        QVERIFY(TestSupport::waitFor([&] { return peer.messages().size() == 3; }));
        const QList<QColor> colours{Qt::red, Qt::green, Qt::blue};
        for (int i = 0; i < 3; ++i) {
            const auto* image = peer.messages().at(i).contentAs<IMImageMessage>();
            QVERIFY(image);
            const QColor got = image->thumbnailImage.pixelColor(2, 2);   // JPEG: nearly the colour
            // The differences of the three channels are added up. For green, a pixel of (3, 250,
            // 4) gives 3 + 5 + 4 = 12 and passes; any other of the three colours is hundreds away.
            // Going by index checks the order of arrival too.
            QVERIFY2(qAbs(got.red() - colours.at(i).red()) + qAbs(got.green() - colours.at(i).green()) +
                             qAbs(got.blue() - colours.at(i).blue()) < 24,
                     qPrintable(got.name()));
        }
        QCOMPARE(chat->conversationDataRepository().size(), 3);

        QVERIFY(ui.tap(chat->chatSessionInputBarControl()->additionalButton()));
        QVERIFY(ui.tapText("拍摄"));
        QVERIFY(TestSupport::waitFor([&] { return peer.messages().size() == 4; }));
        // One file after four pictures: the photo from the camera was saved, and the three picked
        // from the album were not written again.
        QTRY_COMPARE(QDir(album.path()).entryList(QDir::Files).size(), 1);
        MediaPicker::setProvider({});
        // Reset while the temporary directory still exists, since it is deleted at the end of this
        // case and the setting would go on naming it.
        MediaPicker::setPhotosAlbumFolder({});
    }

    void tapHooksGetTheirTargets()
    {
        UIWindow window;
        auto* chat = new ChatScreen(IMConversationTypePrivate, kPeer);
        window.setRootViewController(new UINavigationController(chat));
        window.show();
        ScreenDriver ui(&window);
        peerSends(IMTextMessage::messageWithContent("https://example.com/notice"));
        peerSends(IMImageMessage::messageWithImage(filledImage(Qt::darkCyan)));
        // Both rows must be there before row 1 is addressed below.
        QTRY_COMPARE(chat->conversationDataRepository().size(), 2);
        QVERIFY(ui.waitForText("https://example.com/notice"));

        // A tap on the address itself (not just anywhere in its row).
        QVERIFY(ui.tap(ui.findText("https://example.com/notice")));
        QCOMPARE(chat->urls, QStringList{"https://example.com/notice"});
        QVERIFY(chat->previews.isEmpty());

        // Row 1 is the picture, sent second. The cast gives null if the row has another kind of
        // cell, so the check comes before any tap.
        auto* imageCell = dynamic_cast<IMImageMessageCell*>(
            chat->conversationMessageCollectionView()->cellForRowAtIndexPath({0, 1}));
        QVERIFY(imageCell);
        QVERIFY(ui.tap(imageCell->messageContentView()));
        QCOMPARE(chat->previews, QStringList{chat->conversationDataRepository().at(1).messageUId});
        // The same cell, another target: the portrait reports the sender's id, where the picture
        // reported its message. Both lists hold exactly one entry, so neither tap set off the
        // other hook.
        QVERIFY(ui.tap(imageCell->portraitView()));
        QCOMPARE(chat->portraits, QStringList{kPeer});
    }

    void swipeDeletesConversation()
    {
        // Sent before the screen exists, so this list gets its row from the store on its first
        // load.
        peerSends(IMTextMessage::messageWithContent("要删除的会话"));
        ShownList shown;
        auto* list = shown.list;
        ScreenDriver& ui = shown.ui;
        QVERIFY(ui.waitForText("要删除的会话"));
        QVERIFY(ui.waitForText("李四"));
        ui.swipeLeft(ui.findCell("李四"));
        QVERIFY(ui.waitForText("删除"));
        QVERIFY(ui.tapText("删除"));
        QVERIFY(ui.waitForTextGone("要删除的会话"));
        QVERIFY(ui.waitForText("暂无消息"));
        // The conversation is gone from the client as well, not just from the screen; otherwise it
        // would be back the next time the list loads.
        QVERIFY(!me->getConversation(IMConversationTypePrivate, kPeer));
        QCOMPARE(me->getUnreadCount(IMConversationTypePrivate, kPeer), 0);
    }
};

// The moc output is included below because the class with Q_OBJECT is declared in this .cpp, and
// the generated code needs to see that declaration.
SA_TEST_MAIN(TstImScreens)
#include "tst_im_screens.moc"
