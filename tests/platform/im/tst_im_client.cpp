// The client over the in-process transport: connect outcomes, receiving on the kit's own
// thread with the dispatched-message notification, sending, status events and reconnection.
#include "support/TestSupport.h"
#include "platform/im/IMBuiltinMessages.h"
#include "platform/im/IMClient.h"
#include "platform/notification/NotificationCenter.h"
#include "platform/store/AppPaths.h"

#include <QJsonDocument>
#include <QThread>
#include <atomic>
#include <sqlite3.h>

namespace {

// Reuses the text message's body format under its own type name with the None flag. The tests
// below expect such a message to reach the delegate with messageId 0, to add nothing to the unread
// count and to raise no local notification.
class SilentTestMessage : public IMTextMessage {
    IM_MESSAGE_CONTENT_TYPE("QV:SilentTestMsg", IMMessagePersistentNone)
};

// A notice whose digest, like the group notices', reads data of the GUI thread: it records
// the thread that asked for it.
class DigestProbeMessage : public IMTextMessage {
    // The Counted flag makes an arrival of this type a stored, unread message, so the client has a
    // reason to ask for its digest when it raises a local notification.
    IM_MESSAGE_CONTENT_TYPE("QV:DigestProbeMsg", IMMessagePersistentCounted)
public:
    // Static because the kit builds the message object itself when it decodes a frame, so a test
    // holds no instance to ask. Atomic because the digest might be asked for on the kit's thread
    // while the test polls from the GUI thread. The values outlive a test and must be reset before
    // use.
    static inline std::atomic<QThread*> digestThread{nullptr};
    static inline std::atomic<int> digests{0};
    QString conversationDigest() const override
    {
        // The thread is stored before the counter goes up, so a waiter that sees digests above 0
        // also sees the thread that belongs to it.
        digestThread = QThread::currentThread();
        ++digests;
        return QStringLiteral("探针");
    }
};

// Records what the kit reports, from whatever thread it reports on.
struct ClientRecorder : IMConnectionStatusDelegate, IMReceiveMessageDelegate {
    // Guards the lists below: the kit appends to them from its own thread while the test polls
    // them from the GUI thread. It is mutable so that the const getters can lock it.
    mutable QMutex mutex;
    QList<int> statuses;
    QList<IMMessage> messages;
    QStringList events;           // order of delegate calls and notifications
    bool receivedOnMainThread = false;

    void onConnectionStatusChanged(int status) override
    {
        QMutexLocker lock(&mutex);
        statuses << status;
    }
    void onReceived(const IMMessage& message, int left) override
    {
        QMutexLocker lock(&mutex);
        // The flag is sticky: one call on the GUI thread sets it, and later calls on the kit's
        // thread do not clear it.
        receivedOnMainThread = receivedOnMainThread || QThread::currentThread() == qApp->thread();
        messages << message;
        // The "delegate:" prefix sets these entries apart from the "notification:" ones a test
        // adds through note(). Both go into one list under one lock, which is what makes their
        // relative order comparable.
        events << QStringLiteral("delegate:") + message.objectName;
    }
    void note(const QString& event)
    {
        QMutexLocker lock(&mutex);
        events << event;
    }
    // The getters return copies made under the lock, so a test can walk through the result while
    // the kit goes on reporting.
    QList<int> statusList() const { QMutexLocker lock(&mutex); return statuses; }
    QList<IMMessage> messageList() const { QMutexLocker lock(&mutex); return messages; }
    QStringList eventList() const { QMutexLocker lock(&mutex); return events; }
};

// What one connect call ended with.
struct ClientOutcome {
    // Callbacks add to the list on whatever thread the client calls them, while the test polls
    // list(). Keeping a list rather than the last call lets a test prove that exactly one callback
    // fired, by comparing with a one-element list.
    QMutex mutex;
    QStringList calls;
    void add(const QString& call) { QMutexLocker lock(&mutex); calls << call; }
    QStringList list() { QMutexLocker lock(&mutex); return calls; }
};

// Builds a "message" frame as the relay sends it. The body travels as Base64 text inside the JSON.
// left is the number of frames still to follow, so the default 0 marks a message that stands
// alone. In the type 1 frames of these tests target and sender are the same id; in the type 3
// frame the target is the group and the sender a member.
QJsonObject messageFrame(const QString& uid, int type, const QString& target, const QString& sender,
                         const QString& objectName, const QByteArray& body, int left = 0)
{
    return {{QStringLiteral("type"), QStringLiteral("message")},
            {QStringLiteral("messageUId"), uid},
            {QStringLiteral("conversationType"), type},
            {QStringLiteral("targetId"), target},
            {QStringLiteral("senderUserId"), sender},
            {QStringLiteral("objectName"), objectName},
            {QStringLiteral("content"), QString::fromLatin1(body.toBase64())},
            {QStringLiteral("sentTime"), 1700000000000.0},
            {QStringLiteral("left"), left}};
}

// A statement run on the store's file from outside, as another program would.
bool execRaw(const QString& path, const char* sql)
{
    // sqlite3_open usually hands out a handle even when it fails, so the close below runs on both
    // paths. Closing a null handle does nothing. The && keeps the statement from running on a
    // database that did not open.
    sqlite3* db = nullptr;
    const bool ok = sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK &&
                    sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// Goes through the message's own encode(), so the bytes are in the format the client decodes. It
// also serves the two test types above, which inherit that format from IMTextMessage.
QByteArray textBody(const QString& s)
{
    return IMTextMessage::messageWithContent(s)->encode();
}

} // namespace

// Each test function runs against a fresh client: init() empties the recorder and builds the
// client, cleanup() destroys it. A test scripts the relay's side through transport and reads the
// results from the recorder, from a local ClientOutcome or from the client's store. As the client
// works on its own thread, results are awaited before they are compared.
class TstImClient : public QObject {
    Q_OBJECT
    std::unique_ptr<IMClient> client;
    // Not owned: it points into the client, which holds the transport. It is valid from
    // makeClient() until the client is reset and must not be used after that.
    IMLoopbackTransport* transport = nullptr;
    ClientRecorder recorder;

    // Builds a client with an empty store for user 10001, a scripted transport and the shared
    // recorder, but does not connect it. This leaves a test free to change reachability, policies
    // or handlers before it connects.
    void makeClient()
    {
        // The old client goes first, so that it no longer has the database file open when the next
        // line removes it.
        client.reset();
        // The file name carries the user id that token-10001 stands for. Without the removal,
        // message counts and already seen message ids from an earlier test would carry over into
        // this one.
        QFile::remove(AppPaths::documentPath(QStringLiteral("IMMessages_10001.sqlite")));
        auto t = std::make_unique<IMLoopbackTransport>();
        // The raw pointer is taken before the move below; afterwards t is empty.
        transport = t.get();
        // Maps an accepted token to the user id the relay answers with. A token that is not in the
        // map is refused.
        transport->acceptTokens({{QStringLiteral("token-10001"), QStringLiteral("10001")}});
        client = std::make_unique<IMClient>(std::move(t));
        // Short enough for the cases without an answer to end within the 4000 that sendOutcomes()
        // and the unreachable-relay test wait.
        client->setTimeout(1500);
        client->setConnectionStatusDelegate(&recorder);
        client->setReceiveMessageDelegate(&recorder);
    }

    // Connects with the accepted token and waits for the answer. The "10001" in the expected
    // result is not taken from the token's text; it is the id that makeClient() mapped to it.
    void connectOk()
    {
        ClientOutcome outcome;
        client->connectWithToken(QStringLiteral("token-10001"),
                                 [&](const QString& id) { outcome.add(QStringLiteral("ok:") + id); },
                                 [&] { outcome.add(QStringLiteral("token")); },
                                 [&](int code) { outcome.add(QStringLiteral("error")); });
        QVERIFY(TestSupport::waitFor([&] { return !outcome.list().isEmpty(); }));
        QCOMPARE(outcome.list(), QStringList{QStringLiteral("ok:10001")});
    }

private slots:
    // Registration lets the client decode frames with these type names into these classes. It is
    // done once, as it is a static call and not tied to one client. QV:NotYetKnownMsg is left
    // unregistered on purpose: tests use it as the unknown type.
    void initTestCase()
    {
        IMClient::registerMessageType<SilentTestMessage>();
        IMClient::registerMessageType<DigestProbeMessage>();
    }

    void init()
    {
        // Cleared without the lock, which is fine because cleanup() has destroyed the previous
        // client and the new one does not exist yet.
        recorder.statuses.clear();
        recorder.messages.clear();
        recorder.events.clear();
        makeClient();
    }

    void cleanup()
    {
        // Destroys the client while the recorder it reports to still exists. The recorder is
        // declared after the client and would otherwise be destroyed before it at the end of the
        // run.
        client.reset();
    }

    void connectOutcomes_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<QString>("expected");
        QTest::newRow("accepted") << "token-10001" << true << "ok:10001";
        // Any text missing from the map given to acceptTokens() would do here.
        QTest::newRow("refused token") << "stale-token" << true << "token";
        QTest::newRow("empty token") << "" << true << "token";
    }

    void connectOutcomes()
    {
        QFETCH(QString, token);
        QFETCH(bool, reachable);
        QFETCH(QString, expected);
        transport->setReachable(reachable);
        ClientOutcome outcome;
        client->connectWithToken(token, [&](const QString& id) { outcome.add(QStringLiteral("ok:") + id); },
                                 [&] { outcome.add(QStringLiteral("token")); },
                                 [&](int code) { outcome.add(QStringLiteral("error:%1").arg(code)); });
        QVERIFY(TestSupport::waitFor([&] { return !outcome.list().isEmpty(); }));
        // The wait above ends at the first callback. This pause lets a second one show up, which
        // would make the comparison below fail.
        QTest::qWait(100);   // nothing more may follow
        QCOMPARE(outcome.list(), QStringList{expected});
        // A refused token during a connect is the caller's to handle: no 31004 status event.
        QVERIFY(!recorder.statusList().contains(IMConnectionStatusTokenIncorrect));
        // Holds in both directions: connected after an "ok" outcome, not connected after a
        // refusal.
        QCOMPARE(client->getConnectionStatus() == IMConnectionStatusConnected, expected.startsWith(QLatin1String("ok")));
    }

    // A relay that cannot be reached, or does not answer, at log-in: the client says it is not
    // connected and keeps trying; once the relay answers, the connect call ends with its answer
    // (the token accepted, or refused so that the caller can fetch a new one), once.
    void unreachableRelayIsTriedUntilItAnswers_data()
    {
        // silent tells two failures apart: the transport cannot be opened at all, or it opens and
        // nobody answers the log-in.
        QTest::addColumn<bool>("silent");
        QTest::addColumn<bool>("tokenStillGood");
        QTest::addColumn<QString>("expected");
        QTest::newRow("unreachable, then up") << false << true << "ok:10001";
        QTest::newRow("silent, then answering") << true << true << "ok:10001";
        QTest::newRow("unreachable, then refusing the token") << false << false << "token";
    }

    void unreachableRelayIsTriedUntilItAnswers()
    {
        QFETCH(bool, silent);
        QFETCH(bool, tokenStillGood);
        QFETCH(QString, expected);
        if (silent) {
            // An empty responder lets the connection open but leaves the log-in frame without a
            // reply, so this row relies on the client's 1500 timeout to notice the failure.
            transport->setResponder({});
        } else {
            transport->setReachable(false);
        }
        ClientOutcome outcome;
        client->connectWithToken(QStringLiteral("token-10001"),
                                 [&](const QString& id) { outcome.add(QStringLiteral("ok:") + id); },
                                 [&] { outcome.add(QStringLiteral("token")); },
                                 [&](int code) { outcome.add(QStringLiteral("error:%1").arg(code)); });
        // In the silent row this status can come only after the 1500 timeout has run out, hence
        // the longer wait.
        QVERIFY(TestSupport::waitFor([&] { return recorder.statusList().contains(IMConnectionStatusNetworkUnavailable); }, 4000));
        QVERIFY(TestSupport::waitFor([&] { return transport->openCount() >= 2; }, 6000));   // tried again
        // Neither the failed attempts nor the status change may end the connect call; its
        // callbacks are still owed.
        QVERIFY(outcome.list().isEmpty());
        QCOMPARE(client->getConnectionStatus() == IMConnectionStatusConnected, false);

        // The tokens are set before the transport becomes reachable. The other way round, a retry
        // in between could still be accepted with the old map, and the refusing row would end with
        // "ok:10001". In the silent row it is this call that makes the transport answer again.
        transport->acceptTokens(tokenStillGood ? QHash<QString, QString>{{QStringLiteral("token-10001"), QStringLiteral("10001")}}
                                               : QHash<QString, QString>{});
        transport->setReachable(true);
        // The test does not call connectWithToken() again: the answer has to come from the
        // client's own next attempt and reach the callbacks of the first call.
        QVERIFY(TestSupport::waitFor([&] { return !outcome.list().isEmpty(); }, 8000));
        QTest::qWait(100);   // nothing more may follow
        QCOMPARE(outcome.list(), QStringList{expected});
        QCOMPARE(client->getConnectionStatus() == IMConnectionStatusConnected, tokenStillGood);
        // A refused token during a connect is the caller's to handle: no 31004 status event.
        QVERIFY(!recorder.statusList().contains(IMConnectionStatusTokenIncorrect));
    }

    // Trying stops when the app disconnects (a log-out): the call ends, nothing is opened again.
    void disconnectEndsTheTrying()
    {
        transport->setReachable(false);
        ClientOutcome outcome;
        client->connectWithToken(QStringLiteral("token-10001"), [&](const QString&) { outcome.add(QStringLiteral("ok")); },
                                 [&] { outcome.add(QStringLiteral("token")); },
                                 [&](int code) { outcome.add(QStringLiteral("error:%1").arg(code)); });
        QVERIFY(TestSupport::waitFor([&] { return recorder.statusList().contains(IMConnectionStatusNetworkUnavailable); }));
        client->disconnect();
        QVERIFY(TestSupport::waitFor([&] { return !outcome.list().isEmpty(); }));
        // The pending connect call ends through its error callback with IMErrorNotConnected, and
        // not through the token callback, which would make a caller fetch a new token.
        QCOMPARE(outcome.list(), QStringList{QStringLiteral("error:%1").arg(IMErrorNotConnected)});
        // Counted after the call has ended, so attempts made before the disconnect are part of the
        // baseline.
        const int opens = transport->openCount();
        // With the relay reachable again, a leftover retry would succeed and change the status as
        // well as the number of openings; both are checked after the pause.
        transport->setReachable(true);
        QTest::qWait(2500);
        QCOMPARE(transport->openCount(), opens);
        QCOMPARE(client->getConnectionStatus(), int(IMConnectionStatusSignOut));
    }

    // Without a relay address (and no transport of its own) the client cannot connect, and
    // says so at once.
    void noRelayAddressIsAnError()
    {
        IMClient bare;
        ClientOutcome outcome;
        bare.connectWithToken(QStringLiteral("token-10001"), [&](const QString&) { outcome.add(QStringLiteral("ok")); },
                              [&] { outcome.add(QStringLiteral("token")); },
                              [&](int code) { outcome.add(QStringLiteral("error:%1").arg(code)); });
        QVERIFY(TestSupport::waitFor([&] { return !outcome.list().isEmpty(); }));
        QCOMPARE(outcome.list(), QStringList{QStringLiteral("error:%1").arg(IMErrorInvalidParameter)});
        // The status stays at its starting value: the call fails before an attempt is made, so it
        // becomes neither NetworkUnavailable nor SignOut.
        QCOMPARE(bare.getConnectionStatus(), int(IMConnectionStatusUnconnected));
    }

    // Delivers five frames: u1, the silent u2, the unknown u3, u1 again and the marker u9. Four
    // reach the delegate, as the repeated u1 is dropped. Five are acknowledged, because a
    // duplicate and a message that is not stored also have to be confirmed to the relay.
    void receivedMessagesReachDelegateThenNotification()
    {
        QStringList notified;
        QMutex notifiedMutex;
        QObject owner;
        NotificationCenter::defaultCenter().addObserver(&owner, kIMDispatchMessageNotification, [&](const Notification& n) {
            const IMMessage m = n.object.value<IMMessage>();
            // Noted before the uid is added to notified, so once the wait below sees u9, the event
            // list already holds the entries that came before it.
            recorder.note(QStringLiteral("notification:") + m.objectName);
            QMutexLocker lock(&notifiedMutex);
            notified << m.messageUId;
        });
        connectOk();

        transport->deliver(messageFrame(QStringLiteral("u1"), 1, QStringLiteral("20001"), QStringLiteral("20001"),
                                        IMTextMessage::getObjectName(), textBody(QStringLiteral("你好"))));
        transport->deliver(messageFrame(QStringLiteral("u2"), 1, QStringLiteral("102"), QStringLiteral("102"),
                                        SilentTestMessage::getObjectName(), textBody(QStringLiteral("data"))));
        transport->deliver(messageFrame(QStringLiteral("u3"), 1, QStringLiteral("102"), QStringLiteral("102"),
                                        QStringLiteral("QV:NotYetKnownMsg"), "{\"a\":1}"));
        transport->deliver(messageFrame(QStringLiteral("u1"), 1, QStringLiteral("20001"), QStringLiteral("20001"),
                                        IMTextMessage::getObjectName(), textBody(QStringLiteral("你好"))));
        // A marker delivered last is handled after the four frames: the second u1, had it been
        // passed on, would be among the messages before it.
        transport->deliver(messageFrame(QStringLiteral("u9"), 1, QStringLiteral("20002"), QStringLiteral("20002"),
                                        IMTextMessage::getObjectName(), textBody(QStringLiteral("marker"))));
        // Waits for the notification rather than the delegate call. The notification comes second,
        // so by then the delegate has seen the marker too.
        QVERIFY(TestSupport::waitFor([&] { QMutexLocker l(&notifiedMutex); return notified.contains(QStringLiteral("u9")); }));

        QList<IMMessage> got = recorder.messageList();
        QCOMPARE(got.size(), 4);   // the second delivery of u1 is dropped
        // takeLast() also removes the marker, which leaves u1, u2 and u3 at indexes 0 to 2 for the
        // checks below.
        QCOMPARE(got.takeLast().messageUId, QStringLiteral("u9"));
        QVERIFY(!recorder.receivedOnMainThread);
        QCOMPARE(recorder.eventList().mid(0, 2),
                 (QStringList{QStringLiteral("delegate:IM:TxtMsg"), QStringLiteral("notification:IM:TxtMsg")}));
        QVERIFY(got[0].contentIs<IMTextMessage>());
        QCOMPARE(got[0].contentAs<IMTextMessage>()->content, QStringLiteral("你好"));
        QVERIFY(got[0].messageId > 0);
        QCOMPARE(got[1].messageId, 0);   // flag 0: delivered, not stored
        QVERIFY(got[1].contentIs<SilentTestMessage>());
        QVERIFY(!got[1].contentIs<IMTextMessage>());   // exact class only
        // A type name nobody registered still yields a message, with IMUnknownMessage as its
        // content.
        QVERIFY(dynamic_cast<IMUnknownMessage*>(got[2].content.get()));
        QVERIFY(got[2].messageId > 0);   // unknown messages are shown by default

        QCOMPARE(client->getUnreadCount(1, QStringLiteral("20001")), 1);
        // Conversation 102 received u2 and u3, but only u3 was stored, so both the unread count
        // and the message count are 1.
        QCOMPARE(client->getUnreadCount(1, QStringLiteral("102")), 1);
        QCOMPARE(client->getMessageCount(1, QStringLiteral("102")), 1);
        // One each from u1, u3 and u9; the silent u2 and the repeated u1 add nothing.
        QCOMPARE(client->getTotalUnreadCount(), 3);   // with the marker
        // The relay is told each arrival.
        QTRY_COMPARE(transport->sentFrames(QStringLiteral("delivered")).size(), 5);
    }

    // A burst (the relay counts down what is left) is stored in one go and announced with one
    // unread-count change; a second delivery inside it is applied once; a message the store
    // refuses is not acknowledged, so the relay keeps it and its next delivery is stored.
    void aBurstIsAppliedOnceAndNothingRefusedIsAcknowledged()
    {
        connectOk();   // opening the store is announced as well: the count starts after it
        // Atomic because the observer may run on the kit's thread while the test reads the
        // counter.
        std::atomic<int> countChanges = 0;
        QObject owner;
        NotificationCenter::defaultCenter().addObserver(&owner, kIMUnreadCountChangedNotification,
                                                        [&](const Notification&) { ++countChanges; });
        const QString path = AppPaths::documentPath(QStringLiteral("IMMessages_10001.sqlite"));
        // The trigger is part of the database file, so it also applies to the client's own
        // connection. RAISE(ABORT) undoes the one insert of b7 and leaves earlier inserts of the
        // same transaction in place, so the rest of the burst can still be kept.
        QVERIFY(execRaw(path, "CREATE TRIGGER refuse_b7 BEFORE INSERT ON im_message WHEN NEW.message_uid = 'b7'"
                              " BEGIN SELECT RAISE(ABORT, 'refused'); END"));
        QList<QJsonObject> frames;
        for (int i = 0; i < 20; ++i) {
            frames << messageFrame(QStringLiteral("b%1").arg(i), 1, QStringLiteral("20001"), QStringLiteral("20001"),
                                   IMTextMessage::getObjectName(), textBody(QStringLiteral("第%1条").arg(i)), 20 - i);
        }
        // Makes 21 frames: b0 to b9, b3 again, then b10 to b19. The copy goes in behind b7, so
        // frames[7] is still b7 when it is delivered again below.
        frames.insert(10, frames[3]);   // delivered twice within the burst
        for (int i = 0; i < frames.size(); ++i) {
            // Renumbers after the insertion so that the countdown has no gap or repeat: the first
            // frame gets 21 - 1 - 0 = 20 and the last one 0, which marks the end of the burst.
            frames[i].insert(QStringLiteral("left"), int(frames.size()) - 1 - i);
        }
        // Queued on the kit's thread in one go, as a socket read of many frames would be.
        QMetaObject::invokeMethod(transport, [&] {
            for (const QJsonObject& frame : std::as_const(frames)) {
                transport->deliver(frame);
            }
        }, Qt::BlockingQueuedConnection);
        // 21 frames less the repeated b3 and the refused b7 make 19.
        QVERIFY(TestSupport::waitFor([&] { return recorder.messageList().size() == 19; }));
        QVERIFY(TestSupport::settle());
        QStringList uids;
        for (const IMMessage& m : recorder.messageList()) {
            QVERIFY(m.messageId > 0);
            uids << m.messageUId;
        }
        QStringList expected;
        for (int i = 0; i < 20; ++i) {
            // Leaves out the refused b7. The repeated b3 appears once, at its first position,
            // because the messages must be announced in the order of delivery.
            if (i != 7) {
                expected << QStringLiteral("b%1").arg(i);
            }
        }
        QCOMPARE(uids, expected);
        QCOMPARE(client->getMessageCount(1, QStringLiteral("20001")), 19);
        QCOMPARE(client->getUnreadCount(1, QStringLiteral("20001")), 19);
        // One change for 19 new unread messages: the count is announced per burst, not per
        // message.
        QCOMPARE(countChanges.load(), 1);
        QStringList acknowledged;
        for (const QJsonObject& f : transport->sentFrames(QStringLiteral("delivered"))) {
            acknowledged << f.value(QStringLiteral("messageUId")).toString();
        }
        QVERIFY(!acknowledged.contains(QStringLiteral("b7")));
        // The repeat is acknowledged as well, although it is not applied again. With b7 missing,
        // the 21 frames give 20 acknowledgements.
        QCOMPARE(acknowledged.count(QStringLiteral("b3")), 2);
        QCOMPARE(acknowledged.size(), 20);

        // The relay delivers what was not acknowledged again; now it is kept.
        QVERIFY(execRaw(path, "DROP TRIGGER refuse_b7"));
        // This must be stored now: the refused first delivery may not have left b7 marked as
        // already seen, or it would be dropped as a duplicate.
        transport->deliver(frames[7]);   // b7
        QVERIFY(TestSupport::waitFor([&] { return recorder.messageList().size() == 20; }));
        QCOMPARE(recorder.messageList().last().messageUId, QStringLiteral("b7"));
        QCOMPARE(client->getMessageCount(1, QStringLiteral("20001")), 20);
        QTRY_COMPARE(transport->sentFrames(QStringLiteral("delivered")).size(), 21);
    }

    void unknownMessagesHiddenWhenSwitchedOff()
    {
        // Set before connecting, so that it is in force when the first frame arrives.
        client->setShowUnknownMessage(false);
        connectOk();
        transport->deliver(messageFrame(QStringLiteral("u9"), 1, QStringLiteral("102"), QStringLiteral("102"),
                                        QStringLiteral("QV:NotYetKnownMsg"), "{}"));
        QVERIFY(TestSupport::waitFor([&] { return recorder.messageList().size() == 1; }));
        // The switch affects the store, not the delivery: the delegate has received the message,
        // but the conversation stays empty.
        QCOMPARE(client->getMessageCount(1, QStringLiteral("102")), 0);
    }

    void localNotificationCarriesRouting()
    {
        QMutex mutex;
        QList<IMLocalNotification> raised;
        client->setLocalNotificationPolicy(IMClient::LocalNotificationAlways);
        client->setLocalNotificationHandler([&](const IMLocalNotification& n) { QMutexLocker l(&mutex); raised << n; });
        connectOk();
        // Conversation type 3 with target 501 and sender 20001, so the routing checks can tell the
        // conversation from the sender.
        transport->deliver(messageFrame(QStringLiteral("g1"), 3, QStringLiteral("501"), QStringLiteral("20001"),
                                        IMTextMessage::getObjectName(), textBody(QStringLiteral("开会"))));
        transport->deliver(messageFrame(QStringLiteral("s1"), 1, QStringLiteral("102"), QStringLiteral("102"),
                                        SilentTestMessage::getObjectName(), textBody(QStringLiteral("x"))));
        // Waits for both messages, so the silent one has been handled before the raised
        // notifications are counted.
        QVERIFY(TestSupport::waitFor([&] { return recorder.messageList().size() == 2; }));
        QVERIFY(TestSupport::waitFor([&] { QMutexLocker l(&mutex); return !raised.isEmpty(); }));
        QVERIFY(TestSupport::settle());
        QMutexLocker l(&mutex);
        QCOMPARE(raised.size(), 1);   // data-only messages raise none
        QCOMPARE(raised[0].alertBody, QStringLiteral("开会"));
        const QVariantMap rc = raised[0].userInfo.value(QStringLiteral("rc")).toMap();
        QCOMPARE(rc.value(QStringLiteral("oName")).toString(), QStringLiteral("IM:TxtMsg"));
        QCOMPARE(rc.value(QStringLiteral("cType")).toString(), QStringLiteral("GRP"));
        // tId names the group 501, where the message belongs, and not its sender 20001.
        QCOMPARE(rc.value(QStringLiteral("tId")).toString(), QStringLiteral("501"));
    }

    // Messages arrive on the kit's thread; a notification's digest is computed, and the
    // notification handed over, on the GUI thread, where the session it may read lives.
    void notificationDigestsAreComputedOnTheGuiThread()
    {
        // Plain variables without a lock: the handler is expected on the GUI thread, which is also
        // the thread this test runs on.
        QThread* handlerThread = nullptr;
        QString body;
        client->setLocalNotificationPolicy(IMClient::LocalNotificationAlways);
        client->setLocalNotificationHandler([&](const IMLocalNotification& n) {
            handlerThread = QThread::currentThread();
            body = n.alertBody;
        });
        connectOk();
        DigestProbeMessage::digestThread = nullptr;
        DigestProbeMessage::digests = 0;
        transport->deliver(messageFrame(QStringLiteral("p1"), 1, QStringLiteral("102"), QStringLiteral("102"),
                                        DigestProbeMessage::getObjectName(), textBody(QStringLiteral("x"))));
        // Waits for the body too, because the digest is computed before the handler receives the
        // finished notification.
        QVERIFY(TestSupport::waitFor([&] { return DigestProbeMessage::digests.load() > 0 && !body.isEmpty(); }));
        QCOMPARE(DigestProbeMessage::digestThread.load(), qApp->thread());
        QCOMPARE(handlerThread, qApp->thread());
        // The frame's text was "x", so this body can only come from conversationDigest().
        QCOMPARE(body, QStringLiteral("探针"));
        QVERIFY(recorder.messageList().size() == 1);
    }

    void sendOutcomes_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("sentStatus");
        QTest::newRow("acknowledged") << "ack" << "ok" << int(IMSentStatusSent);
        // 20604 is the code the scripted responder puts into its "nack"; the client has to pass it
        // on unchanged.
        QTest::newRow("refused") << "nack" << "error:20604" << int(IMSentStatusFailed);
        QTest::newRow("no answer") << "none" << QString("error:%1").arg(IMErrorTimeout) << int(IMSentStatusFailed);
    }

    void sendOutcomes()
    {
        QFETCH(QString, answer);
        QFETCH(QString, expected);
        QFETCH(int, sentStatus);
        connectOk();
        // Replaces the responder that accepted the log-in, so it may be set only after
        // connectOk(). answer is captured by value because the transport keeps the responder
        // beyond the end of this function.
        transport->setResponder([answer](const QJsonObject& frame, IMLoopbackTransport& t) {
            // Ignores frames other than "send". For "none" the send frame gets no reply either,
            // which leaves the client to its timeout.
            if (frame.value(QLatin1String("type")).toString() != QLatin1String("send") || answer == QLatin1String("none")) {
                return;
            }
            // The reply repeats the frame's seq, which ties it to the message being sent. For
            // "ack" the next statement adds messageUId "m-1", for "nack" the code 20604.
            QJsonObject reply{{QStringLiteral("type"), answer}, {QStringLiteral("seq"), frame.value(QLatin1String("seq"))}};
            reply.insert(answer == QLatin1String("ack") ? QStringLiteral("messageUId") : QStringLiteral("code"),
                         answer == QLatin1String("ack") ? QJsonValue(QStringLiteral("m-1")) : QJsonValue(20604));
            t.deliver(reply);
        });
        ClientOutcome outcome;
        const IMMessage sent = client->sendMessage(
            1, QStringLiteral("20001"), IMTextMessage::messageWithContent(QStringLiteral("在吗")), {}, {},
            [&](qint64 id) { outcome.add(QStringLiteral("ok")); },
            [&](int code, qint64 id) { outcome.add(QStringLiteral("error:%1").arg(code)); });
        // sendMessage() returns the message already stored, before the relay has answered; the
        // outcome is written to the same row later.
        QVERIFY(sent.messageId > 0);
        QCOMPARE(sent.senderUserId, QStringLiteral("10001"));
        QVERIFY(TestSupport::waitFor([&] { return !outcome.list().isEmpty(); }, 4000));
        QCOMPARE(outcome.list(), QStringList{expected});
        QCOMPARE(client->getMessage(sent.messageId)->sentStatus, sentStatus);

        const QJsonObject frame = transport->sentFrames(QStringLiteral("send")).last();
        QCOMPARE(frame.value(QLatin1String("targetId")).toString(), QStringLiteral("20001"));
        QCOMPARE(frame.value(QLatin1String("objectName")).toString(), QStringLiteral("IM:TxtMsg"));
        // Own messages are not unread.
        QCOMPARE(client->getTotalUnreadCount(), 0);
    }

    void sendWithoutConnectionFails()
    {
        ClientOutcome outcome;
        client->sendMessage(1, QStringLiteral("20001"), IMTextMessage::messageWithContent(QStringLiteral("x")), {}, {},
                            [&](qint64) { outcome.add(QStringLiteral("ok")); },
                            [&](int code, qint64) { outcome.add(QStringLiteral("error:%1").arg(code)); });
        QVERIFY(TestSupport::waitFor([&] { return !outcome.list().isEmpty(); }));
        QCOMPARE(outcome.list(), QStringList{QStringLiteral("error:%1").arg(IMErrorNotConnected)});
    }

    // The store opens at log-in, before any connection: a message sent while the relay cannot
    // be reached is kept, failed, in its listed conversation, also for the next start.
    void aMessageSentWhileUnreachableIsKept()
    {
        // The user id becomes part of the database file's name, so an id with path parts is
        // refused.
        QVERIFY(!client->openMessageStore(QStringLiteral("../10001")));
        QVERIFY(client->openMessageStore(QStringLiteral("10001")));
        // The user is known from opening the store alone, without a connection; the sender id of
        // the message below relies on it.
        QCOMPARE(client->currentUserId(), QStringLiteral("10001"));
        transport->setReachable(false);
        ClientOutcome connected;
        client->connectWithToken(QStringLiteral("token-10001"), [&](const QString&) { connected.add(QStringLiteral("ok")); },
                                 [&] { connected.add(QStringLiteral("token")); }, [&](int) { connected.add(QStringLiteral("error")); });
        ClientOutcome outcome;
        const IMMessage sent = client->sendMessage(
            1, QStringLiteral("20001"), IMTextMessage::messageWithContent(QStringLiteral("在吗")), {}, {},
            [&](qint64) { outcome.add(QStringLiteral("ok")); },
            [&](int code, qint64 id) { outcome.add(QStringLiteral("error:%1:%2").arg(code).arg(id)); });
        QVERIFY(sent.messageId > 0);
        QCOMPARE(sent.senderUserId, QStringLiteral("10001"));
        QVERIFY(TestSupport::waitFor([&] { return !outcome.list().isEmpty(); }));
        // The callback gets the id of the message that sendMessage() returned, so a caller can
        // find the row that failed.
        QCOMPARE(outcome.list(), QStringList{QStringLiteral("error:%1:%2").arg(IMErrorNotConnected).arg(sent.messageId)});
        QCOMPARE(client->getMessage(sent.messageId)->sentStatus, int(IMSentStatusFailed));
        const QList<IMConversation> list = client->getConversationList({1});
        QCOMPARE(list.size(), 1);
        QCOMPARE(list.first().targetId, QStringLiteral("20001"));

        // The next start finds it where it was.
        client.reset();
        // A second client on the same file, opened after the first one is gone. It does not
        // connect, so what it finds can only come from the store.
        IMClient again(std::make_unique<IMLoopbackTransport>());
        QVERIFY(again.openMessageStore(QStringLiteral("10001")));
        const QList<IMMessage> kept = again.getLatestMessages(1, QStringLiteral("20001"), 10);
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept.first().sentStatus, int(IMSentStatusFailed));
        QCOMPARE(kept.first().contentAs<IMTextMessage>()->content, QStringLiteral("在吗"));
    }

    void statusEvents_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("logged in elsewhere") << int(IMConnectionStatusKickedOfflineByOtherClient);
        QTest::newRow("token invalid") << int(IMConnectionStatusTokenIncorrect);
    }

    void statusEvents()
    {
        QFETCH(int, code);
        connectOk();
        const int opens = transport->openCount();
        // A status frame the relay sends on its own, outside of any connect call.
        transport->deliver({{QStringLiteral("type"), QStringLiteral("status")}, {QStringLiteral("code"), code}});
        QVERIFY(TestSupport::waitFor([&] { return recorder.statusList().contains(code); }));
        QCOMPARE(client->getConnectionStatus(), code);
        QTest::qWait(1300);
        QCOMPARE(transport->openCount(), opens);   // the session is over: no reconnection
    }

    void droppedConnectionReconnects()
    {
        connectOk();
        transport->drop();
        QVERIFY(TestSupport::waitFor([&] { return recorder.statusList().contains(IMConnectionStatusNetworkUnavailable); }));
        // The first Connected came from connectOk(), so the second one proves the reconnection.
        QVERIFY(TestSupport::waitFor([&] { return recorder.statusList().count(IMConnectionStatusConnected) == 2; }, 4000));
        QCOMPARE(client->getConnectionStatus(), int(IMConnectionStatusConnected));

        // A reconnection that finds the token revoked reports 31004 and stops.
        transport->acceptTokens({});
        transport->drop();
        // No connect call is waiting here, so the refusal is reported as a status, unlike in
        // connectOutcomes(), where it goes to the token callback.
        QVERIFY(TestSupport::waitFor([&] { return recorder.statusList().contains(IMConnectionStatusTokenIncorrect); }, 4000));
    }

    void disconnectSignsOut()
    {
        connectOk();
        client->disconnect();
        // The sign-out is awaited, as disconnect() may return before the kit's thread has carried
        // it out.
        QVERIFY(TestSupport::waitFor([&] { return client->getConnectionStatus() == IMConnectionStatusSignOut; }));
        QVERIFY(!transport->isOpen());
        QCOMPARE(recorder.statusList().last(), int(IMConnectionStatusSignOut));
    }
};

// The test class with Q_OBJECT is defined in this .cpp, so the moc file has to be included here,
// after the class.
SA_TEST_MAIN(TstImClient)
#include "tst_im_client.moc"
