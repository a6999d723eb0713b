// Kit instances talking through the development server's chat relay over WebSockets: chat
// between users, the relay's checks on senders, status events, offline delivery, and notices
// sent from the development server (its HTTP path and its command line).
#include "support/TestSupport.h"
#include "devserver/ChatRelay.h"
#include "devserver/DevServer.h"
#include "foundation/net/AES.h"
#include "foundation/net/AFNHttpTool.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "platform/im/IMBuiltinMessages.h"
#include "platform/im/IMClient.h"
#include "platform/im/IMWebSocketTransport.h"
#include "platform/store/AppPaths.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QWebSocket>

namespace {

// A notice type for these cases, with any JSON object as its body. The object name in the macro is
// what the notices below carry, so an arriving one is decoded into this class once it is
// registered.
class SchoolNoticeTestMessage : public IMMessageContent {
    IM_MESSAGE_CONTENT_TYPE("QV:SchoolNoticeTestMsg", IMMessagePersistentCounted)
public:
    QByteArray encode() const override { return QJsonDocument(body).toJson(QJsonDocument::Compact); }
    // Data that is not a JSON object leaves an empty body, since QJsonDocument then returns an
    // empty object. The digest is then an empty string.
    void decodeWithData(const QByteArray& data) override { body = QJsonDocument::fromJson(data).object(); }
    QString conversationDigest() const override { return body.value(QLatin1String("title")).toString(); }
    QJsonObject body;
};

// One simulated device: a client together with everything it reported. The callbacks may come from
// the client's own thread while the case reads, so both lists are touched only under the mutex.
struct Peer : IMConnectionStatusDelegate, IMReceiveMessageDelegate {
    std::unique_ptr<IMClient> client;
    mutable QMutex mutex;
    QList<IMMessage> received;
    QList<int> statuses;
    // Stays 0 when connected() fails or is not used; cleanup() skips such peers.
    qint64 userId = 0;   // set once connected as a user

    void onConnectionStatusChanged(int status) override { QMutexLocker l(&mutex); statuses << status; }
    void onReceived(const IMMessage& message, int left) override { QMutexLocker l(&mutex); received << message; }
    // Returns a copy taken under the lock, so a case can go through it while more messages arrive.
    // Two calls may therefore give different lists.
    QList<IMMessage> messages() const { QMutexLocker l(&mutex); return received; }
    QList<int> statusList() const { QMutexLocker l(&mutex); return statuses; }
};

} // namespace

class TstImRelay : public QObject {
    Q_OBJECT
    ChatRelay relay;
    DevServer server;
    // A list, because cases hold references to several peers and each client keeps a pointer to
    // its peer as delegate. Adding to a std::list moves no element; a growing vector would have to
    // move them.
    std::list<Peer> peers;

    Peer& makePeer()
    {
        Peer& peer = peers.emplace_back();
        peer.client = std::make_unique<IMClient>(std::make_unique<IMWebSocketTransport>(relay.url()));
        // No case waits for the kit's own time-out: a busy machine must not reach it.
        peer.client->setTimeout(TestSupport::kPatienceMs);
        peer.client->setConnectionStatusDelegate(&peer);
        peer.client->setReceiveMessageDelegate(&peer);
        return peer;
    }

    // Connects and answers "ok", "token" or "error:<code>".
    QString connectPeer(Peer& peer, const QString& token)
    {
        QMutex mutex;
        // Collects each report instead of keeping the first, so a client that reports twice is
        // noticed: "ok:10001" followed by "token" comes back as "ok:10001|token" and matches no
        // expected value.
        QStringList outcome;
        peer.client->connectWithToken(token, [&](const QString& id) { QMutexLocker l(&mutex); outcome << QStringLiteral("ok:") + id; },
                                      [&] { QMutexLocker l(&mutex); outcome << QStringLiteral("token"); },
                                      [&](int code) { QMutexLocker l(&mutex); outcome << QStringLiteral("error:%1").arg(code); });
        // Waits one second longer than the time-out given to the client in makePeer(), so that a
        // time-out can still arrive as an error code instead of an empty outcome.
        TestSupport::waitFor([&] { QMutexLocker l(&mutex); return !outcome.isEmpty(); }, TestSupport::kPatienceMs + 1000);
        // Leaves a moment for a second, unwanted report to arrive before the outcome is read.
        QTest::qWait(50);
        QMutexLocker l(&mutex);
        return outcome.size() == 1 ? outcome.first() : outcome.join(QLatin1Char('|'));
    }

    // Connects a new peer with the relay's current token for that user. A failure is only logged
    // and the peer is returned all the same, with userId still 0, so look for the warning when a
    // later check in the case fails.
    Peer& connected(qint64 userId)
    {
        Peer& peer = makePeer();
        const QString outcome = connectPeer(peer, relay.tokenForUser(userId));
        if (outcome != QStringLiteral("ok:%1").arg(userId)) {
            qWarning() << "connect failed" << outcome;
        } else {
            peer.userId = userId;
        }
        return peer;
    }

    // Sends and blocks until one of the two callbacks has run, which turns the outcome into a
    // value to compare: "ok", "error:<code>", or an empty string if neither came in time. "ok"
    // speaks for the sending side only; cases wait separately for the message to arrive.
    QString send(Peer& peer, int type, const QString& target, IMMessageContentPtr content, qint64* messageId = nullptr)
    {
        QMutex mutex;
        QString outcome;
        const IMMessage m = peer.client->sendMessage(type, target, std::move(content), {}, {},
            [&](qint64) { QMutexLocker l(&mutex); outcome = QStringLiteral("ok"); },
            [&](int code, qint64) { QMutexLocker l(&mutex); outcome = QStringLiteral("error:%1").arg(code); });
        // The id comes from the message that sendMessage() returns at once, so it is filled in
        // whether or not the sending succeeds.
        if (messageId) {
            *messageId = m.messageId;
        }
        TestSupport::waitFor([&] { QMutexLocker l(&mutex); return !outcome.isEmpty(); }, TestSupport::kPatienceMs + 1000);
        QMutexLocker l(&mutex);
        return outcome;
    }

    QByteArray postJson(const QUrl& url, const QJsonObject& body, int* status)
    {
        QNetworkAccessManager manager;
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        // The notice path is for the operator, so the request carries the key of the server
        // running in this process.
        request.setRawHeader(DevServer::kOperatorKeyHeader, server.operatorKey().toLatin1());
        QNetworkReply* reply = manager.post(request, QJsonDocument(body).toJson());
        TestSupport::waitFor([&] { return reply->isFinished(); });
        *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        const QByteArray bytes = reply->readAll();
        delete reply;
        return bytes;
    }

private slots:
    void initTestCase()
    {
        // Has to come before any notice arrives: the contentIs and contentAs checks on
        // SchoolNoticeTestMessage need the client to know which class belongs to the object name.
        IMClient::registerMessageType<SchoolNoticeTestMessage>();
        QVERIFY(relay.listen() != 0);
        QVERIFY(server.listen() != 0);
        // Adds the relay's HTTP paths to the development server. That is why cases build notice
        // addresses from server.baseUrl() and a path constant of ChatRelay.
        relay.installRoutes(server);
        // The relay and this group are shared by all cases. User 30001 is left out on purpose and
        // plays the outsider in groupMessagesReachMembersOnly().
        relay.setGroupMembers(501, {10001, 20001});
    }

    void init()
    {
        // Each case starts with empty stores.
        const QDir documents(AppPaths::documentsFolder());
        // Messages left by an earlier case would raise the unread counts and put other entries
        // into the latest messages and the conversation list. The peers of that case were
        // destroyed in cleanup(), so their clients are gone by now.
        for (const QString& name : documents.entryList({QStringLiteral("IMMessages_*.sqlite")})) {
            QFile::remove(documents.filePath(name));
        }
    }

    void cleanup()
    {
        // The relay delivers at least once: a message stays in its outbox until the receiving
        // session confirms it, and the next session of that user is sent whatever is still there.
        // A case may see a message arrive before the kit's confirmation has reached the relay, so
        // the sessions end only once the relay holds nothing for the users still online; else a
        // later case's session of the same user would be sent this case's messages again.
        for (const Peer& peer : peers) {
            // A user who is offline cannot confirm anything, so messages still held for one would
            // only make this wait run out. A peer with userId 0 may belong to another relay, as in
            // noticeFromTheProgramCommandLine().
            if (peer.userId && relay.isOnline(peer.userId)) {
                const qint64 user = peer.userId;
                QVERIFY2(TestSupport::waitFor([&] { return relay.pendingCount(user) == 0; }),
                         qPrintable(QStringLiteral("user %1 never confirmed what it received").arg(user)));
            }
        }
        peers.clear();   // disconnects
        QTest::qWait(50);
    }

    void twoUsersExchangeTextAndPictures()
    {
        Peer& student = connected(10001);
        Peer& teacher = connected(20001);

        // Type 1 is a conversation between two users, with the other user as target. The group
        // cases use type 3, with the group's id as target.
        QCOMPARE(send(student, 1, QStringLiteral("20001"), IMTextMessage::messageWithContent(QStringLiteral("老师好"))),
                 QStringLiteral("ok"));
        QImage picture(800, 600, QImage::Format_RGB32);
        picture.fill(QColor(0, 187, 156));
        qint64 sentId = 0;
        QCOMPARE(send(teacher, 1, QStringLiteral("10001"), IMImageMessage::messageWithImage(picture), &sentId), QStringLiteral("ok"));

        // Both sends have succeeded by now, but arrival at the other side is a separate event and
        // has to be waited for.
        QVERIFY(TestSupport::waitFor([&] { return teacher.messages().size() == 1 && student.messages().size() == 1; }));
        const IMMessage text = teacher.messages().first();
        QCOMPARE(text.senderUserId, QStringLiteral("10001"));
        QCOMPARE(text.targetId, QStringLiteral("10001"));   // the conversation with the sender
        QCOMPARE(text.contentAs<IMTextMessage>()->content, QStringLiteral("老师好"));
        // The count is kept per conversation, and on the teacher's side that conversation is named
        // after the student.
        QCOMPARE(teacher.client->getUnreadCount(1, QStringLiteral("10001")), 1);

        const IMMessage image = student.messages().first();
        QVERIFY(image.contentIs<IMImageMessage>());
        QCOMPARE(image.senderUserId, QStringLiteral("20001"));
        // The receiver's imageUri must be a local file URL. For another kind of address
        // toLocalFile() gives an empty path, the image stays null and the size check fails.
        const QImage arrived(QUrl(image.contentAs<IMImageMessage>()->imageUri).toLocalFile());
        QCOMPARE(arrived.size(), QSize(800, 600));
        QVERIFY(!image.contentAs<IMImageMessage>()->thumbnailImage.isNull());
        // Stored on both sides: the receiver's copy points at its own file, the sender's is sent.
        QVERIFY(student.client->getLatestMessages(1, QStringLiteral("20001"), 5).first().contentIs<IMImageMessage>());
        // sentId belongs to the teacher's own store, because the teacher sent the picture, so it
        // is looked up through the teacher's client.
        QCOMPARE(teacher.client->getMessage(sentId)->sentStatus, int(IMSentStatusSent));
        QCOMPARE(teacher.client->getConversationList({1}).first().targetId, QStringLiteral("10001"));
    }

    void groupMessagesReachMembersOnly()
    {
        Peer& student = connected(10001);
        Peer& teacher = connected(20001);
        Peer& outsider = connected(30001);
        QCOMPARE(send(student, 3, QStringLiteral("501"), IMTextMessage::messageWithContent(QStringLiteral("大家好"))),
                 QStringLiteral("ok"));
        QVERIFY(TestSupport::waitFor([&] { return teacher.messages().size() == 1; }));
        QCOMPARE(teacher.messages().first().conversationType, 3);
        QCOMPARE(teacher.messages().first().targetId, QStringLiteral("501"));
        QCOMPARE(teacher.messages().first().senderUserId, QStringLiteral("10001"));
        // 30001 is not in group 501. The refusal comes back to the sender as an error code, so the
        // outsider learns of it instead of the message vanishing.
        QCOMPARE(send(outsider, 3, QStringLiteral("501"), IMTextMessage::messageWithContent(QStringLiteral("x"))),
                 QStringLiteral("error:%1").arg(IMErrorNotInGroup));
        // The teacher's later group message reaches the student after anything sent before it:
        // it is the only one, so nothing came back to the sender and nothing came from outside.
        QCOMPARE(send(teacher, 3, QStringLiteral("501"), IMTextMessage::messageWithContent(QStringLiteral("收到"))),
                 QStringLiteral("ok"));
        QVERIFY(TestSupport::waitFor([&] { return !student.messages().isEmpty(); }));
        // One message in all: neither the student's own group message nor the outsider's refused
        // one was delivered here.
        QCOMPARE(student.messages().size(), 1);
        QCOMPARE(student.messages().first().senderUserId, QStringLiteral("20001"));
    }

    void clientsCannotSendSystemTypesOrAsOthers()
    {
        Peer& student = connected(10001);
        Peer& teacher = connected(20001);
        // The same type arrives normally when the development server sends it, as later cases
        // show. Here an ordinary user tries to send it, and the relay has to refuse it by its
        // type.
        auto forgedNotice = std::make_shared<SchoolNoticeTestMessage>();
        QCOMPARE(send(student, 1, QStringLiteral("20001"), forgedNotice), QStringLiteral("error:%1").arg(IMErrorForbiddenMessageType));

        // A hand-made frame that names another sender is stamped with the session's user.
        QWebSocket raw;
        // A bare socket is used because the kit would not let a case leave out the login or write
        // its own sender field.
        raw.open(relay.url());
        QVERIFY(TestSupport::waitFor([&] { return raw.state() == QAbstractSocket::ConnectedState; }));
        QStringList answers;
        connect(&raw, &QWebSocket::textMessageReceived, this, [&](const QString& t) { answers << t; });
        // Sent before any login, with seq 1 so that an answer to it could be recognised among the
        // collected ones.
        raw.sendTextMessage(QString::fromUtf8(QJsonDocument(QJsonObject{{"type", "send"}, {"seq", 1}, {"conversationType", 1},
            {"targetId", "20001"}, {"objectName", "IM:TxtMsg"}, {"content", "e30="}}).toJson()));
        // Logs the socket in as 30001. The next frame then claims to come from 10001, so the two
        // ids tell which one the relay uses.
        raw.sendTextMessage(QString::fromUtf8(QJsonDocument(QJsonObject{{"type", "auth"}, {"token", relay.tokenForUser(30001)}}).toJson()));
        raw.sendTextMessage(QString::fromUtf8(QJsonDocument(QJsonObject{{"type", "send"}, {"seq", 2}, {"conversationType", 1},
            {"targetId", "20001"}, {"senderUserId", "10001"}, {"objectName", "IM:TxtMsg"},
            {"content", QString::fromLatin1(IMTextMessage::messageWithContent("hi")->encode().toBase64())}}).toJson()));
        // Frames on one socket arrive in order, so when the last frame's message reaches the
        // teacher the relay has already read the first frame. Exactly one message means that first
        // frame was not delivered.
        QVERIFY(TestSupport::waitFor([&] { return teacher.messages().size() == 1; }));
        QCOMPARE(teacher.messages().first().senderUserId, QStringLiteral("30001"));
        QCOMPARE(teacher.messages().first().targetId, QStringLiteral("30001"));
        // The frame sent before authenticating was ignored.
        QVERIFY(std::none_of(answers.cbegin(), answers.cend(), [](const QString& a) { return a.contains(QLatin1String("\"seq\":1")); }));
        // The user whose id was borrowed gets no message from any of this.
        QCOMPARE(student.messages().size(), 0);
    }

    void tokens_data()
    {
        // A token is the user id, a dot and a code that depends on the id. Each row spoils one
        // part of that form.
        QTest::addColumn<QString>("token");
        QTest::newRow("made up") << "10001.0000000000000000000000000000000000000000";
        QTest::newRow("no user part") << "abcdef";
        QTest::newRow("system account") << "100.0000000000000000000000000000000000000000";
        // The code is genuine but was made for 20001. Replacing the first five characters puts
        // "10001" in front of it, so the relay must check the code against the id and not merely
        // recognise it.
        QTest::newRow("another user's mac") << QString(relay.tokenForUser(20001)).replace(0, 5, QStringLiteral("10001"));
    }

    void tokens()
    {
        QFETCH(QString, token);
        Peer& peer = makePeer();
        // The refusal must come through the callback for a bad token. A general failure would read
        // "error:<code>" and not match.
        QCOMPARE(connectPeer(peer, token), QStringLiteral("token"));
        // System accounts get no token at all, so no client can log in as one. This doesn't depend
        // on the row.
        QVERIFY(relay.tokenForUser(100).isEmpty());
    }

    void replacedTokenIsRefused()
    {
        // Taken before the new token is issued; afterwards tokenForUser() is no longer a way to
        // get the old one. No other case uses 40001, so replacing its token disturbs nothing in
        // the shared relay.
        const QString old = relay.tokenForUser(40001);
        const QString fresh = relay.issueNewToken(40001);
        QVERIFY(old != fresh);
        Peer& peer = makePeer();
        QCOMPARE(connectPeer(peer, old), QStringLiteral("token"));
        // The same client connects after being refused, so a bad token must not leave it unusable.
        QCOMPARE(connectPeer(peer, fresh), QStringLiteral("ok:40001"));
    }

    void statusEvents()
    {
        Peer& first = connected(10001);
        Peer& second = connected(10001);   // the same account on another device
        // The relay keeps one session per account: the second login ends the first, and the first
        // device is told why.
        QVERIFY(TestSupport::waitFor([&] { return first.statusList().contains(IMConnectionStatusKickedOfflineByOtherClient); }));
        QCOMPARE(second.client->getConnectionStatus(), int(IMConnectionStatusConnected));

        // Ends the remaining session from the relay's side, and the client must report it as a bad
        // token and not as a lost connection.
        relay.invalidateSessions(10001);
        QVERIFY(TestSupport::waitFor([&] { return second.statusList().contains(IMConnectionStatusTokenIncorrect); }));
        // Nothing signals that a reconnect did not happen, so the case gives both clients a second
        // and a half in which one could show up.
        QTest::qWait(1500);
        QVERIFY(!relay.isOnline(10001));   // neither reconnected
    }

    void disconnectAndOfflineDelivery()
    {
        Peer& student = connected(10001);
        Peer& teacher = connected(20001);
        student.client->disconnect();
        QVERIFY(TestSupport::waitFor([&] { return !relay.isOnline(10001); }));
        // The client's thread closes the socket and then reports; the relay may see the close first.
        QVERIFY(TestSupport::waitFor([&] { return student.statusList().last() == int(IMConnectionStatusSignOut); }));
        // The sends succeed although the receiver is offline, because the relay takes the messages
        // and holds them. Their texts are "0", "1" and "2", so the last one to arrive also shows
        // the order.
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(send(teacher, 1, QStringLiteral("10001"), IMTextMessage::messageWithContent(QString::number(i))),
                     QStringLiteral("ok"));
        }
        QCOMPARE(student.messages().size(), 0);
        // Reconnects the same client instead of making a new peer, so the held messages land in
        // the list that was just seen to be empty.
        QCOMPARE(connectPeer(student, relay.tokenForUser(10001)), QStringLiteral("ok:10001"));
        QVERIFY(TestSupport::waitFor([&] { return student.messages().size() == 3; }));
        QCOMPARE(student.messages().last().contentAs<IMTextMessage>()->content, QStringLiteral("2"));
        QVERIFY(TestSupport::waitFor([&] { return relay.pendingCount(10001) == 0; }));   // each arrival confirmed
        QCOMPARE(student.client->getUnreadCount(1, QStringLiteral("20001")), 3);
    }

    void noticeFromTheDevServerReachesTheKit()
    {
        Peer& student = connected(10001);
        int status = 0;
        const QUrl url(server.baseUrl() + ChatRelay::kNoticePath);
        // The receiver's id is a number here and a string in the second notice below; the path
        // accepts both.
        postJson(url, {{"objectName", "QV:SchoolNoticeTestMsg"}, {"toUserId", 10001},
                       {"content", QJsonObject{{"title", "放假通知"}, {"noticeId", 7}}}}, &status);
        QCOMPARE(status, 200);
        QVERIFY(TestSupport::waitFor([&] { return student.messages().size() == 1; }));
        const IMMessage notice = student.messages().first();
        QVERIFY(notice.contentIs<SchoolNoticeTestMessage>());
        QCOMPARE(notice.contentAs<SchoolNoticeTestMessage>()->body.value("noticeId").toInt(), 7);
        // The sender is looked up under QV:SchoolNoticeMsg while the notice was sent as
        // QV:SchoolNoticeTestMsg, so this holds only as long as both names lead to the same system
        // account.
        QCOMPARE(notice.senderUserId, ChatRelay::defaultSystemSender(QStringLiteral("QV:SchoolNoticeMsg")));
        QVERIFY(notice.senderUserId.toLongLong() <= ChatRelay::kMaxSystemAccountId);
        // As with a message from a user, the receiver files the notice under its sender.
        QCOMPARE(notice.targetId, notice.senderUserId);
        QCOMPARE(notice.conversationType, 1);

        // A group data notice arrives in the group's conversation.
        postJson(url, {{"objectName", "QV:GroupMemberAddedMsg"}, {"toUserId", "10001"}, {"conversationType", 3},
                       {"targetId", "501"}, {"content", QJsonObject{{"userId", 20002}}}}, &status);
        QCOMPARE(status, 200);
        QVERIFY(TestSupport::waitFor([&] { return student.messages().size() == 2; }));
        // With type 3 the given targetId decides the conversation, so this notice is filed under
        // group 501 and not under its sender like the first.
        QCOMPARE(student.messages().last().targetId, QStringLiteral("501"));
        QCOMPARE(student.messages().last().conversationType, 3);
    }

    void badNotices_data()
    {
        QTest::addColumn<QByteArray>("body");
        // 20001 is an ordinary user, and a notice may only come from a system account.
        QTest::newRow("user as sender") << QByteArray(R"({"objectName":"QV:X","toUserId":10001,"senderId":"20001","content":{}})");
        QTest::newRow("no receiver") << QByteArray(R"({"objectName":"QV:X","content":{}})");
        QTest::newRow("system receiver") << QByteArray(R"({"objectName":"QV:X","toUserId":101,"content":{}})");
        QTest::newRow("no object name") << QByteArray(R"({"toUserId":10001,"content":{}})");
        // Type 3 needs a targetId, since the receiver alone doesn't say which group is meant.
        QTest::newRow("group without id") << QByteArray(R"({"objectName":"QV:X","toUserId":10001,"conversationType":3})");
        // Form text sent under a JSON content type, so it is the parsing that has to fail.
        QTest::newRow("not JSON") << QByteArray("objectName=QV:X");
    }

    void badNotices()
    {
        QFETCH(QByteArray, body);
        // An earlier notice may still wait for its arrival to be confirmed: a refused one adds none.
        const int pendingBefore = relay.pendingCount(10001);
        // Posts the bytes itself instead of using postJson(), which takes a JSON object and so
        // could not send the row that isn't JSON.
        QNetworkAccessManager manager;
        QNetworkRequest request(QUrl(server.baseUrl() + ChatRelay::kNoticePath));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        request.setRawHeader(DevServer::kOperatorKeyHeader, server.operatorKey().toLatin1());
        QNetworkReply* reply = manager.post(request, body);
        QVERIFY(TestSupport::waitFor([&] { return reply->isFinished(); }));
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 400);
        // The status alone would not show whether something was queued before the refusal; the
        // unchanged count does.
        QCOMPARE(relay.pendingCount(10001), pendingBefore);
        delete reply;
    }

    void tokenServiceAnswersOwnTokenOnly()
    {
        AppConfig::instance().setBaseUrl(server.baseUrl());
        // Logs the app side in as 10001. This has to come before the loop, because the key that
        // encrypts para is derived from the stored token.
        NSUserDefaultUtil::storeOSKToken(server.openSession(10001));
        const QString path = ChatRelay::kTokenServicePath;
        // The session stays that of 10001 in both rounds. Asking for 10001 returns the chat token,
        // while asking for 20001 must fail although the request itself is well formed.
        for (qint64 asked : {qint64(10001), qint64(20001)}) {
            QString data;
            qint64 failure = 0;
            bool done = false;
            const QString para = AES::encryptDict(QJsonObject{{"userId", asked}}, NSUserDefaultUtil::getAESKeyFromOSKToken());
            // Either callback sets done, so the wait ends on success and on failure alike, and
            // failure stays 0 unless the second one ran.
            AFNHttpTool::requestWithUrl(path, FormFields{{QStringLiteral("para"), para}}, true,
                                        [&](const QString& d) { data = d; done = true; },
                                        [&](qint64 code, const QString&) { failure = code; done = true; });
            QVERIFY(TestSupport::waitFor([&] { return done; }));
            if (asked == 10001) {
                QCOMPARE(QJsonDocument::fromJson(data.toUtf8()).object().value("ryToken").toString(), relay.tokenForUser(10001));
            } else {
                QVERIFY(failure != 0);
            }
        }
    }

    void noticeFromTheProgramCommandLine()
    {
        // A failed check leaves the case early. The QProcess destructor then kills the program if
        // it is still running, so none is left behind.
        QProcess program;
        program.setProgram(QStringLiteral(SA_DEVSERVER_PROGRAM));
        // Port 0 lets the system pick free ports, so runs side by side don't collide. The real
        // addresses are read from the program's output below.
        program.setArguments({"--port", "0", "--chat-port", "0", "--nmea-port", "0", "--chat-secret", "test-secret"});
        program.start();
        QVERIFY(program.waitForStarted());
        QString output, httpUrl, chatUrl;
        QVERIFY(TestSupport::waitFor([&] {
            // Output arrives in pieces and may be cut in the middle of a line, so it is gathered
            // and the whole text is searched again each time.
            output += QString::fromUtf8(program.readAllStandardOutput());
            static const QRegularExpression http(QStringLiteral("devserver listening on (\\S+)"));
            static const QRegularExpression ws(QStringLiteral("chat relay listening on (\\S+)"));
            httpUrl = http.match(output).captured(1);
            chatUrl = ws.match(output).captured(1);
            return !httpUrl.isEmpty() && !chatUrl.isEmpty();
        }, 60000));   // a sanitized devserver starts slowly on a busy machine

        // This relay never listens. It only works out tokens: given the secret from the command
        // line above, it makes the same token for 10001 as the program expects.
        ChatRelay sameSecret;
        sameSecret.setTokenSecret("test-secret");
        // Built by hand because makePeer() would connect to this process's relay. Its userId stays
        // 0, so cleanup() doesn't ask the wrong relay about it.
        Peer& peer = peers.emplace_back();
        peer.client = std::make_unique<IMClient>(std::make_unique<IMWebSocketTransport>(QUrl(chatUrl)));
        peer.client->setReceiveMessageDelegate(&peer);
        QCOMPARE(connectPeer(peer, sameSecret.tokenForUser(10001)), QStringLiteral("ok:10001"));

        // The program keeps its operator key in a file only its user can read, and its own option
        // reads it from there; another key is refused and sends nothing.
        static const QRegularExpression keyLine(QStringLiteral("operator key in (\\S+)"));
        const QString keyFile = keyLine.match(output).captured(1);
        QVERIFY2(!keyFile.isEmpty(), qPrintable(output));
        // On Unix, Qt repeats the current user's own rights as ReadUser and WriteUser, so these
        // are masked out first. What remains must be exactly the owner's read and write; a bit for
        // the group or others makes the comparison fail.
        QCOMPARE(QFileInfo(keyFile).permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QTemporaryDir other;
        QFile wrong(other.filePath("key"));
        QVERIFY(wrong.open(QIODevice::WriteOnly) && wrong.write(QByteArray(64, 'c')) == 64);
        // Closing writes out the buffered bytes, which the sender process needs to find in the
        // file.
        wrong.close();
        QProcess sender;
        sender.start(QStringLiteral(SA_DEVSERVER_PROGRAM),
                     {"--send-notice", "--server", httpUrl, "--key-file", wrong.fileName(), "--to", "10001", "--object",
                      "QV:SchoolNoticeTestMsg", "--body", R"({"title":"冒名通知"})"});
        QVERIFY(sender.waitForFinished(10000));
        // The command must report the refusal through its exit code, so that a script can notice
        // it, and say why on its error output.
        QCOMPARE(sender.exitCode(), 1);
        QVERIFY(QString::fromUtf8(sender.readAllStandardError()).contains("wrong operator key"));
        // Without a key file named, the command has to find the key the running program stored.
        sender.start(QStringLiteral(SA_DEVSERVER_PROGRAM),
                     {"--send-notice", "--server", httpUrl, "--to", "10001", "--object", "QV:SchoolNoticeTestMsg",
                      "--body", R"({"title":"开学通知"})"});
        QVERIFY(sender.waitForFinished(10000));
        QCOMPARE(sender.exitCode(), 0);
        QVERIFY(TestSupport::waitFor([&] { return peer.messages().size() == 1; }));
        // Had the notice with the wrong key gone through, it would have arrived first and its
        // title would be found here.
        QCOMPARE(peer.messages().first().content->conversationDigest(), QStringLiteral("开学通知"));

        // The key is right this time, but 20001 is a user and not a system account, so the command
        // has to fail as the HTTP path does for such a sender.
        sender.start(QStringLiteral(SA_DEVSERVER_PROGRAM),
                     {"--send-notice", "--server", httpUrl, "--to", "10001", "--object", "QV:X", "--from", "20001"});
        QVERIFY(sender.waitForFinished(10000));
        QCOMPARE(sender.exitCode(), 1);

        // Disconnects the client while the program still runs, so that it doesn't see its
        // connection break and start reacting to that.
        peers.clear();
        program.terminate();
        program.waitForFinished(5000);
    }
};

SA_TEST_MAIN(TstImRelay)
#include "tst_im_relay.moc"
