// A message sent while the chat relay is down, as the user meets it: the text stays in its chat
// with the failed mark, the messages tab lists the conversation, reopening the chat shows it
// again, and once the relay is up (the kit finds it by itself) a tap on the mark sends it.
#include "ChatTestWorld.h"

#include "chat/ConversationViewController.h"
#include "platform/im/ui/IMMessageBaseCell.h"

#include <QLineEdit>

using namespace ChatTestWorld;

namespace {

// The failed marks shown in the chat's visible cells.
QList<QWidget*> failedMarks(QWidget* root)
{
    QList<QWidget*> marks;
    for (IMMessageCell* cell : root->findChildren<IMMessageCell*>()) {
        QWidget* mark = cell->statusView();
        if (cell->isVisible() && mark && mark->isVisible() && cell->hasModel() && cell->model().sentStatus == IMSentStatusFailed) {
            marks << mark;
        }
    }
    return marks;
}

} // namespace

class TstChatUnsent : public QObject {
    Q_OBJECT
    ChatRelay relay;
    std::unique_ptr<IMClient> me;
    Peer peer;
    // Nothing listens here until the relay comes up on it.
    TestSupport::ClosedPort relayPort;

private slots:
    void initTestCase()
    {
        UIAnimation::setEnabled(false);
        registerCustomMessageTypes();
        QVERIFY(relayPort.port() != 0);
        // The app's road: the relay's address is a setting, the store opens at log-in, and the
        // connection is asked for while the relay cannot be reached.
        me = std::make_unique<IMClient>();
        me->setServerUrl(QUrl(QStringLiteral("ws://127.0.0.1:%1/").arg(relayPort.port())));
        me->setTimeout(1500);
        QVERIFY(me->openMessageStore(kMe));
        for (const IMConversation& c : me->getConversationList({})) {
            me->clearMessages(c.conversationType, c.targetId);
            me->removeConversation(c.conversationType, c.targetId);
        }
        me->connectWithToken(relay.tokenForUser(kMe.toLongLong()), [](const QString&) {}, [] {}, [](int) {});
        IMKit::getInstance().useClient(me.get());
    }

    void cleanupTestCase()
    {
        IMKit::getInstance().useClient(nullptr);
        me.reset();
    }

    void keptWhileDownAndSentOnceUp()
    {
        MessagesTab tab;
        ScreenDriver ui(&tab.window);
        QVERIFY(ui.waitForText(QStringLiteral("未连接"), 6000));   // the tab's title says so

        // Down: the text shows, fails, and keeps its mark.
        auto* chat = new ConversationViewController;
        chat->setConversationType(IMConversationTypePrivate);
        chat->setTargetId(kPeer);
        chat->setTitle(QStringLiteral("李四"));
        tab.nav->pushViewController(chat, false);
        QLineEdit* field = ui.findField();
        QVERIFY(field);
        ui.typeInto(field, QStringLiteral("明天的课改到三楼"));
        QVERIFY(ui.tapText(QStringLiteral("发送")));
        QVERIFY(ui.waitForText(QStringLiteral("明天的课改到三楼")));
        QTRY_COMPARE(failedMarks(&tab.window).size(), 1);
        ui.screenshot(QStringLiteral("chat_failed_while_down"));

        // Back on the tab: the conversation is listed; opened again, the message is there,
        // still failed.
        tab.nav->popViewControllerAnimated(false);
        QTRY_COMPARE(tab.nav->viewControllers().size(), 1);
        QVERIFY(ui.waitForText(QStringLiteral("明天的课改到三楼")));   // the row's digest
        QCOMPARE(me->getConversationList({IMConversationTypePrivate}).size(), 1);
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("明天的课改到三楼"))));
        QTRY_COMPARE(tab.nav->viewControllers().size(), 2);
        QVERIFY(ui.waitForText(QStringLiteral("明天的课改到三楼")));
        QTRY_COMPARE(failedMarks(&tab.window).size(), 1);
        const QList<IMMessage> kept = me->getLatestMessages(IMConversationTypePrivate, kPeer, 10);
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept.first().sentStatus, int(IMSentStatusFailed));

        // Up: the kit connects by itself; a tap on the mark sends the text, once.
        relayPort.release();
        QCOMPARE(relay.listen(relayPort.port()), relayPort.port());
        peer.client = connectedClient(relay, kPeer, &peer);
        QVERIFY(TestSupport::waitFor([&] { return me->getConnectionStatus() == IMConnectionStatusConnected; }, 10000));
        QList<QWidget*> marks = failedMarks(&tab.window);
        QCOMPARE(marks.size(), 1);
        QVERIFY(ui.tap(marks.first()));
        QVERIFY(TestSupport::waitFor([&] { return peer.messages().size() == 1; }, 5000));
        QCOMPARE(peer.messages().first().contentAs<IMTextMessage>()->content, QStringLiteral("明天的课改到三楼"));
        QTRY_COMPARE(failedMarks(&tab.window).size(), 0);
        // The relay's ack may come after the peer has the message: sent once it has.
        QVERIFY(TestSupport::waitFor([&] {
            const QList<IMMessage> latest = me->getLatestMessages(IMConversationTypePrivate, kPeer, 10);
            return !latest.isEmpty() && latest.first().sentStatus == int(IMSentStatusSent);
        }));
        const QList<IMMessage> now = me->getLatestMessages(IMConversationTypePrivate, kPeer, 10);
        QCOMPARE(now.size(), 1);   // sent again, not doubled
        QCOMPARE(now.first().sentStatus, int(IMSentStatusSent));
        ui.screenshot(QStringLiteral("chat_sent_once_up"));
    }
};

SA_TEST_MAIN(TstChatUnsent)
#include "tst_chat_unsent.moc"
