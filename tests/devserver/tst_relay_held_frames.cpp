// The chat relay's held frames under a reply-order seed: a connection's frames keep the order
// they were sent in whatever each one draws, none comes before its drawn time, a close asked
// after frames comes after them, and a socket that goes while frames are held takes them with it
// (the messages among them wait for the user's next session).
#include "support/TestSupport.h"
#include "devserver/ChatRelay.h"
#include "devserver/DevServer.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWebSocket>

#include <functional>

namespace {
constexpr qint64 kUser = 10001;
const QString kUserKey = QStringLiteral("chat/%1").arg(kUser);

// A raw client of the relay that records every frame, when it came, and when the relay closed.
struct Client {
    QWebSocket socket;
    QElapsedTimer clock;
    QList<QJsonObject> frames;
    QList<qint64> arrivals;   // ms from the client's start
    int framesBeforeClose = -1;

    explicit Client(const QUrl& url)
    {
        clock.start();
        QObject::connect(&socket, &QWebSocket::textMessageReceived, [this](const QString& text) {
            frames << QJsonDocument::fromJson(text.toUtf8()).object();
            arrivals << clock.elapsed();
        });
        QObject::connect(&socket, &QWebSocket::disconnected, [this] {
            if (framesBeforeClose < 0) framesBeforeClose = int(frames.size());
        });
        socket.open(url);
    }
    bool opened() { return TestSupport::waitFor([this] { return socket.state() == QAbstractSocket::ConnectedState; }); }
    void auth(const QString& token)
    {
        socket.sendTextMessage(QString::fromUtf8(
            QJsonDocument(QJsonObject{{QStringLiteral("type"), QStringLiteral("auth")}, {QStringLiteral("token"), token}})
                .toJson(QJsonDocument::Compact)));
    }
    QStringList kinds() const
    {
        QStringList out;
        for (const QJsonObject& f : frames) {
            const QString type = f.value(QLatin1String("type")).toString();
            out << (type == QLatin1String("message") ? QStringLiteral("message:") + f.value(QLatin1String("content")).toString()
                    : type == QLatin1String("status") ? QStringLiteral("status:%1").arg(f.value(QLatin1String("code")).toInt())
                                                       : type);
        }
        return out;
    }
};

// The first seed whose draws for the user's frames, in turn, pass `wanted` (the draws are a
// function of the seed: the relay held with this seed draws them in this order).
quint64 seedWhere(const std::function<bool(const QList<int>&)>& wanted, int draws)
{
    for (quint64 seed = 1; seed < 100000; ++seed) {
        QList<int> d;
        for (int n = 0; n < draws; ++n) d << DevReplyOrder::delayMs(seed, kUserKey, quint64(n));
        if (wanted(d)) return seed;
    }
    return 0;
}

ChatNotice notice(int n)
{
    ChatNotice notice;
    notice.objectName = QStringLiteral("QV:SchoolNotice");
    notice.content = QStringLiteral("notice %1").arg(n);
    notice.toUserId = kUser;
    return notice;
}

// The Base64 body a message frame carries for notice(n).
QString body(int n) { return QString::fromLatin1(QStringLiteral("notice %1").arg(n).toUtf8().toBase64()); }
} // namespace

class TstRelayHeldFrames : public QObject {
    Q_OBJECT
private slots:
    void framesKeepTheirOrderAndTheirTime()
    {
        // The first frame (auth_ok) is held long, the three after it hardly: they still follow it.
        const quint64 seed = seedWhere([](const QList<int>& d) { return d[0] >= 200 && d[1] <= 50 && d[2] <= 50 && d[3] <= 50; }, 4);
        QVERIFY(seed);
        ChatRelay relay;
        relay.replyOrder().setSeed(seed);
        QVERIFY(relay.listen() != 0);
        Client client(relay.url());
        QVERIFY(client.opened());
        const qint64 sent = client.clock.elapsed();
        client.auth(relay.tokenForUser(kUser));
        QVERIFY(TestSupport::waitFor([&] { return relay.isOnline(kUser); }));
        for (int n = 1; n <= 3; ++n) QVERIFY(relay.sendNotice(notice(n)));
        QVERIFY(TestSupport::waitFor([&] { return client.frames.size() >= 4; }));
        QVERIFY(TestSupport::settle());
        QCOMPARE(client.kinds(), (QStringList{QStringLiteral("auth_ok"), QStringLiteral("message:") + body(1),
                                              QStringLiteral("message:") + body(2), QStringLiteral("message:") + body(3)}));
        // No frame before the time the first one drew.
        const int held = DevReplyOrder::delayMs(seed, kUserKey, 0);
        QVERIFY2(client.arrivals.first() - sent >= held,
                 qPrintable(QStringLiteral("auth_ok after %1 ms, held %2").arg(client.arrivals.first() - sent).arg(held)));
        QCOMPARE(client.framesBeforeClose, -1);
    }

    void closeComesAfterTheHeldFrames()
    {
        // The old session's messages are still held when a new session of the user starts: the
        // old one hears all of them, then that it logged in elsewhere, and only then is closed.
        const quint64 seed = seedWhere([](const QList<int>& d) { return d[1] >= 280; }, 2);
        QVERIFY(seed);
        ChatRelay relay;
        relay.replyOrder().setSeed(seed);
        QVERIFY(relay.listen() != 0);
        Client old(relay.url());
        QVERIFY(old.opened());
        old.auth(relay.tokenForUser(kUser));
        QVERIFY(TestSupport::waitFor([&] { return !old.frames.isEmpty(); }));   // auth_ok
        for (int n = 1; n <= 2; ++n) QVERIFY(relay.sendNotice(notice(n)));
        QCOMPARE(old.frames.size(), 1);   // both held
        Client fresh(relay.url());
        QVERIFY(fresh.opened());
        fresh.auth(relay.tokenForUser(kUser));
        QVERIFY(TestSupport::waitFor([&] { return old.framesBeforeClose >= 0; }));
        QCOMPARE(old.kinds(), (QStringList{QStringLiteral("auth_ok"), QStringLiteral("message:") + body(1),
                                           QStringLiteral("message:") + body(2), QStringLiteral("status:6")}));
        QCOMPARE(old.framesBeforeClose, 4);
        // The new session is the user's one: it is told it is in, with the messages not yet
        // confirmed as delivered.
        QVERIFY(TestSupport::waitFor([&] { return fresh.frames.size() >= 3; }));
        QCOMPARE(fresh.kinds().first(), QStringLiteral("auth_ok"));
        QVERIFY(relay.isOnline(kUser));
    }

    void aSocketGoneTakesItsHeldFramesWithIt()
    {
        const quint64 seed = seedWhere([](const QList<int>& d) { return d[1] >= 200; }, 2);
        QVERIFY(seed);
        ChatRelay relay;
        relay.replyOrder().setSeed(seed);
        QVERIFY(relay.listen() != 0);
        {
            Client gone(relay.url());
            QVERIFY(gone.opened());
            gone.auth(relay.tokenForUser(kUser));
            QVERIFY(TestSupport::waitFor([&] { return !gone.frames.isEmpty(); }));
            QVERIFY(relay.sendNotice(notice(1)));   // held
            gone.socket.abort();
        }
        QVERIFY(TestSupport::waitFor([&] { return !relay.isOnline(kUser); }));
        // Past the time the frame was held for: the relay sends nothing to the socket gone.
        TestSupport::pumpFor(DevReplyOrder::delayMs(seed, kUserKey, 1) + 50);
        // The message never confirmed waits for the user's next session.
        QCOMPARE(relay.pendingCount(kUser), 1);
        Client next(relay.url());
        QVERIFY(next.opened());
        next.auth(relay.tokenForUser(kUser));
        QVERIFY(TestSupport::waitFor([&] { return next.frames.size() >= 2; }));
        QCOMPARE(next.kinds(), (QStringList{QStringLiteral("auth_ok"), QStringLiteral("message:") + body(1)}));
        QCOMPARE(next.frames.last().value(QLatin1String("left")).toInt(), 0);
    }
};

QTEST_MAIN(TstRelayHeldFrames)
#include "tst_relay_held_frames.moc"
