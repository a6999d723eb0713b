// The chat at the app's clock, as a user meets it with a demo clock weeks away from the
// machine's: what the user sends and receives is dated by that clock in the chat's time
// dividers, at the peer and in the messages tab, whose rows stand in the order of those times;
// and a send that the relay refuses keeps its red mark in the chat and in the messages tab.
#include "ChatTestWorld.h"

#include "chat/ConversationViewController.h"
#include "devserver/DevServer.h"
#include "foundation/time/AppClock.h"
#include "platform/im/ui/IMConversationCell.h"
#include "platform/im/ui/IMMessageBaseCell.h"

#include <QLineEdit>
#include <algorithm>

using namespace ChatTestWorld;

namespace {

const QString kSecondStudent = QStringLiteral("10003");

// A demo evening far from the machine's clock (weeks ahead, so a machine-dated stamp sorts
// before everything the relay dates, and a machine "today" is another day).
QDateTime demoAt(const QTime& time)
{
    return QDateTime(PlatformClock::systemNow().date().addDays(40), time);
}

template <class Cell>
QList<Cell*> cellsTopDown(QWidget* root)
{
    QList<Cell*> cells;
    for (Cell* cell : root->findChildren<Cell*>()) {
        if (cell->isVisible()) {
            cells << cell;
        }
    }
    std::sort(cells.begin(), cells.end(),
              [root](Cell* a, Cell* b) { return a->mapTo(root, QPoint()).y() < b->mapTo(root, QPoint()).y(); });
    return cells;
}

// The chat's time dividers, top to bottom.
QStringList timeDividers(QWidget* root)
{
    QStringList texts;
    for (IMMessageBaseCell* cell : cellsTopDown<IMMessageBaseCell>(root)) {
        if (cell->messageTimeLabel()->isVisible()) {
            texts << cell->messageTimeLabel()->text();
        }
    }
    return texts;
}

// The messages tab's rows, top to bottom: "digest @ time", with "!" before a failed one.
QStringList listRows(QWidget* root)
{
    QStringList texts;
    for (IMConversationCell* cell : cellsTopDown<IMConversationCell>(root)) {
        const bool failed = cell->failedMarkView() && cell->failedMarkView()->isVisible();
        texts << QStringLiteral("%1%2 @ %3")
                     .arg(failed ? QStringLiteral("! ") : QString(), cell->messageContentLabel()->text(),
                          cell->messageCreatedTimeLabel()->text());
    }
    return texts;
}

// The red marks of failed messages in the chat's visible cells.
int failedMarkCount(QWidget* root)
{
    int marks = 0;
    for (IMMessageCell* cell : cellsTopDown<IMMessageCell>(root)) {
        QWidget* mark = cell->statusView();
        if (mark && mark->isVisible() && cell->hasModel() && cell->model().sentStatus == IMSentStatusFailed) {
            ++marks;
        }
    }
    return marks;
}

} // namespace

class TstChatClock : public QObject {
    Q_OBJECT
    DevServer server;   // its clock dates what the relay routes
    ChatRelay relay;
    std::unique_ptr<IMClient> me;
    Peer peer;
    Peer other;

    // The app and the relay stand at `t` (and stay there until moved).
    void standAt(const QDateTime& t)
    {
        AppClock::setOverride(t);
        server.clock().hold(t);
    }

private slots:
    void initTestCase()
    {
        UIAnimation::setEnabled(false);
        registerCustomMessageTypes();
        QVERIFY(relay.listen() != 0);
        QVERIFY(server.listen() != 0);
        relay.installRoutes(server);
        me = connectedClient(relay, kMe, nullptr);
        peer.client = connectedClient(relay, kPeer, &peer);
        other.client = connectedClient(relay, kSecondStudent, &other);
        QCOMPARE(me->getConnectionStatus(), int(IMConnectionStatusConnected));
        IMKit::getInstance().useClient(me.get());
    }

    void cleanupTestCase()
    {
        IMKit::getInstance().useClient(nullptr);
        AppClock::clearOverride();
    }

    void init()
    {
        for (IMClient* c : {me.get(), peer.client.get(), other.client.get()}) {
            for (const IMConversation& conversation : c->getConversationList({})) {
                c->clearMessages(conversation.conversationType, conversation.targetId);
                c->removeConversation(conversation.conversationType, conversation.targetId);
            }
        }
        peer.clear();
        other.clear();
    }

    void cleanup() { AppClock::clearOverride(); }

    void sentAndReceivedAtTheDemoClock()
    {
        MessagesTab tab;
        ScreenDriver ui(&tab.window);

        // 21:30 a student writes, 21:35 another one.
        standAt(demoAt(QTime(21, 30)));
        QVERIFY(sendAndWait(*peer.client, *me, IMConversationTypePrivate, kMe, kPeer,
                            IMTextMessage::messageWithContent(QStringLiteral("老师好"))));
        standAt(demoAt(QTime(21, 35)));
        QVERIFY(sendAndWait(*other.client, *me, IMConversationTypePrivate, kMe, kSecondStudent,
                            IMTextMessage::messageWithContent(QStringLiteral("明天见"))));
        QVERIFY(ui.waitForText(QStringLiteral("明天见")));
        QTRY_COMPARE(listRows(&tab.window), (QStringList{QStringLiteral("明天见 @ 21:35"), QStringLiteral("老师好 @ 21:30")}));

        // 21:40 the user answers the first in its chat.
        standAt(demoAt(QTime(21, 40)));
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("老师好"))));
        QTRY_COMPARE(tab.nav->viewControllers().size(), 2);
        QLineEdit* field = ui.findField();
        QVERIFY(field);
        ui.typeInto(field, QStringLiteral("在的"));
        QVERIFY(ui.tapText(QStringLiteral("发送")));
        QVERIFY(TestSupport::waitFor([&] { return peer.messages().size() == 1; }));
        QCOMPARE(peer.messages().first().sentTime, demoAt(QTime(21, 40)).toMSecsSinceEpoch());
        QVERIFY(ui.waitForText(QStringLiteral("在的")));
        QTRY_COMPARE(timeDividers(&tab.window), (QStringList{QStringLiteral("21:30"), QStringLiteral("21:40")}));
        // The relay's answer may come after the peer has the message.
        QVERIFY(TestSupport::waitFor([&] {
            const QList<IMMessage> kept = me->getLatestMessages(IMConversationTypePrivate, kPeer, 1);
            return kept.size() == 1 && kept.first().sentStatus == IMSentStatusSent;
        }));
        QCOMPARE(me->getLatestMessages(IMConversationTypePrivate, kPeer, 1).first().sentTime,
                 demoAt(QTime(21, 40)).toMSecsSinceEpoch());
        ui.screenshot(QStringLiteral("chat_demo_clock"));

        // Back in the list the answered chat is the newest, at the time it shows.
        tab.nav->popViewControllerAnimated(false);
        QTRY_COMPARE(tab.nav->viewControllers().size(), 1);
        QTRY_COMPARE(listRows(&tab.window), (QStringList{QStringLiteral("在的 @ 21:40"), QStringLiteral("明天见 @ 21:35")}));
        ui.screenshot(QStringLiteral("messages_tab_demo_clock"));
    }

    // The day turns while the user reads: a message of 23:55 reads "23:55" in the list and in
    // the open chat until midnight, and "昨天" / "昨天 23:55" from then on, as the clock passes
    // midnight (by the minute the list and the chat stand at, no new message, no new log-in).
    void timesTurnToYesterdayAtMidnight()
    {
        MessagesTab tab;
        ScreenDriver ui(&tab.window);
        standAt(demoAt(QTime(23, 55)));
        QVERIFY(sendAndWait(*peer.client, *me, IMConversationTypePrivate, kMe, kPeer,
                            IMTextMessage::messageWithContent(QStringLiteral("晚安"))));
        QTRY_COMPARE(listRows(&tab.window), QStringList{QStringLiteral("晚安 @ 23:55")});

        // 23:59 the user opens the chat, then reads on past midnight.
        standAt(demoAt(QTime(23, 59)));
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("晚安"))));
        QTRY_COMPARE(tab.nav->viewControllers().size(), 2);
        QTRY_COMPARE(timeDividers(&tab.window), QStringList{QStringLiteral("23:55")});
        AppClock::advance(5 * 60 * 1000);
        QCOMPARE(AppClock::now(), demoAt(QTime(0, 4)).addDays(1));
        QTRY_COMPARE(timeDividers(&tab.window), QStringList{QStringLiteral("昨天 23:55")});
        ui.screenshot(QStringLiteral("chat_after_midnight"));

        tab.nav->popViewControllerAnimated(false);
        QTRY_COMPARE(tab.nav->viewControllers().size(), 1);
        QTRY_COMPARE(listRows(&tab.window), QStringList{QStringLiteral("晚安 @ 昨天")});
        ui.screenshot(QStringLiteral("messages_tab_after_midnight"));
    }

    // Sends the relay refuses: the text stays with its red mark in the chat, dated by the demo
    // clock, and the messages tab shows it failed, never as sent.
    void refusedSendKeepsItsMark_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("target");
        QTest::newRow("a group the relay does not know") << int(IMConversationTypeGroup) << "888";
        QTest::newRow("customer service at a user") << int(IMConversationTypeCustomerService) << kPeer;
    }
    void refusedSendKeepsItsMark()
    {
        QFETCH(int, type);
        QFETCH(QString, target);
        MessagesTab tab;
        ScreenDriver ui(&tab.window);
        standAt(demoAt(QTime(21, 50)));

        auto* chat = new ConversationViewController;
        chat->setConversationType(type);
        chat->setTargetId(target);
        chat->setTitle(QStringLiteral("三班"));
        tab.nav->pushViewController(chat, false);
        QLineEdit* field = ui.findField();
        QVERIFY(field);
        ui.typeInto(field, QStringLiteral("收到请回复"));
        QVERIFY(ui.tapText(QStringLiteral("发送")));
        QTRY_COMPARE(failedMarkCount(&tab.window), 1);
        QCOMPARE(timeDividers(&tab.window), QStringList{QStringLiteral("21:50")});
        const QList<IMMessage> kept = me->getLatestMessages(type, target, 5);
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept.first().sentStatus, int(IMSentStatusFailed));
        ui.screenshot(QStringLiteral("chat_refused_send"));

        tab.nav->popViewControllerAnimated(false);
        QTRY_COMPARE(tab.nav->viewControllers().size(), 1);
        if (type == IMConversationTypeCustomerService) {
            return;   // the messages tab does not list service conversations
        }
        QTRY_COMPARE(listRows(&tab.window), QStringList{QStringLiteral("! 收到请回复 @ 21:50")});
        ui.screenshot(QStringLiteral("messages_tab_refused_send"));
    }

    // A refusal that comes once the user is back in the list reaches the row too.
    void refusalAfterLeavingTheChatReachesTheList()
    {
        MessagesTab tab;
        ScreenDriver ui(&tab.window);
        standAt(demoAt(QTime(21, 55)));
        std::atomic<bool> answered{false};
        const IMMessage sent = me->sendMessage(IMConversationTypeGroup, QStringLiteral("889"),
                                               IMTextMessage::messageWithContent(QStringLiteral("有人吗")), {}, {},
                                               [&](qint64) { answered = true; }, [&](int, qint64) { answered = true; });
        QVERIFY(sent.messageId > 0);
        QVERIFY(ui.waitForText(QStringLiteral("有人吗")));
        QVERIFY(TestSupport::waitFor([&] { return answered.load(); }));
        QTRY_COMPARE(listRows(&tab.window), QStringList{QStringLiteral("! 有人吗 @ 21:55")});
    }
};

SA_TEST_MAIN(TstChatClock)
#include "tst_chat_clock.moc"
