/*
 * Runs a WebSocket chat relay beside the development server, and the command-line calls that send
 * notices through it. A socket starts as user 0; a valid token binds it to a user, replaces that
 * user's older socket and sends the waiting messages. Users' messages and system notices both go
 * through deliver(), which keeps them in the receiver's outbox until the client reports them
 * delivered and also sends them to a live socket. Outgoing frames pass through hold(), which may
 * delay them but keeps their order. The HTTP handlers switch to the relay's thread to send a
 * notice or make a token.
 */
#include "ChatRelay.h"
#include "DemoNotices.h"

#include "DevServer.h"
#include "platform/time/PlatformClock.h"

#include <QCommandLineParser>
#include <algorithm>
#include <map>
#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMessageAuthenticationCode>
#include <QRandomGenerator>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <QWebSocket>
#include <QWebSocketServer>

const QString ChatRelay::kNoticePath = QStringLiteral("devserver/chat/notice");
const QString ChatRelay::kTokenServicePath = QStringLiteral("velmora-webapp/app/service/imUserService/getRyTokenByUserId");
const QString ChatRelay::kCustomerServiceGreeting = QStringLiteral("您好，我是客服小妹，很高兴为您服务。请描述您遇到的问题，我们会尽快答复您。");

namespace {

constexpr qint64 kMaxFrameBytes = 16 * 1024 * 1024;
// Per receiver: deliver() drops the oldest message beyond this, so a user who stays away does not
// grow the outbox without end.
constexpr int kMaxOutbox = 2000;
constexpr int kAuthTimeoutMs = 10000;
constexpr int kNotInGroup = 22406;
constexpr int kForbiddenType = 20604;
constexpr int kInvalidParameter = 33003;
constexpr int kTokenIncorrect = 31004;
constexpr int kLoggedInElsewhere = 6;

const QLatin1String kSystemTypePrefix("QV:");

// Ids on the wire are decimal texts; JSON numbers are taken too.
qint64 idOf(const QJsonValue& value)
{
    if (value.isDouble()) {
        // A fraction does not survive the round trip through qint64: 12.5 becomes 12 and differs,
        // so it gives 0. Callers treat 0 as no id.
        const double d = value.toDouble();
        return d == double(qint64(d)) ? qint64(d) : 0;
    }
    bool ok = false;
    const qint64 id = value.toString().toLongLong(&ok);
    return ok ? id : 0;
}

bool isSystemAccount(qint64 id)
{
    return id >= 1 && id <= ChatRelay::kMaxSystemAccountId;
}

QJsonObject frame(const char* type, std::initializer_list<QPair<QString, QJsonValue>> fields = {})
{
    QJsonObject object{{QStringLiteral("type"), QLatin1String(type)}};
    for (const auto& field : fields) {
        object.insert(field.first, field.second);
    }
    return object;
}

// A string passes as its own UTF-8 bytes, while objects and arrays become compact JSON. A number,
// a boolean or null has no string value and gives an empty body.
QByteArray bodyBytes(const QJsonValue& content)
{
    if (content.isObject()) {
        return QJsonDocument(content.toObject()).toJson(QJsonDocument::Compact);
    }
    if (content.isArray()) {
        return QJsonDocument(content.toArray()).toJson(QJsonDocument::Compact);
    }
    return content.toString().toUtf8();
}

QJsonObject jsonReply(int code, const QString& message, const QJsonObject& data = {})
{
    QJsonObject reply{{QStringLiteral("code"), code}, {QStringLiteral("message"), message}};
    if (!data.isEmpty()) {
        reply.insert(QStringLiteral("data"), data);
    }
    return reply;
}

} // namespace

// Checks the object name alone; sender, receiver and conversation type are judged by sendNotice().
std::optional<ChatNotice> ChatNotice::fromJson(const QJsonObject& object, QString* error)
{
    ChatNotice notice;
    notice.objectName = object.value(QLatin1String("objectName")).toString();
    notice.content = object.value(QLatin1String("content"));
    notice.toUserId = idOf(object.value(QLatin1String("toUserId")));
    // Going through a variant accepts 101 and "101" alike, and a missing id stays empty.
    notice.senderId = object.value(QLatin1String("senderId")).toVariant().toString();
    notice.conversationType = object.value(QLatin1String("conversationType")).toInt(1);
    notice.targetId = object.value(QLatin1String("targetId")).toVariant().toString();
    if (notice.objectName.isEmpty()) {
        if (error) {
            *error = QStringLiteral("objectName is required");
        }
        return std::nullopt;
    }
    return notice;
}

ChatRelay::ChatRelay(QObject* parent)
    : QObject(parent),
      m_server(new QWebSocketServer(QStringLiteral("student-affairs-chat-relay"), QWebSocketServer::NonSecureMode, this))
{
    m_secret.resize(32);
    // Eight 32-bit values fill the 32 bytes. Tokens derived from this random secret end with the
    // run, unless setTokenSecret() puts a fixed one in its place.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(m_secret.data()), 8);
    connect(m_server, &QWebSocketServer::newConnection, this, &ChatRelay::onNewConnection);
    m_replyOrder = std::make_unique<DevReplyOrder>();
    m_replyOrder->setSeed(DevReplyOrder::seedFromEnvironment());
    m_sinceStart.start();
}

ChatRelay::~ChatRelay()
{
    // The sockets have no parent, so the relay deletes them. keys() is a copy, and disconnecting
    // first keeps the disconnected handler from changing `m_sockets` while the relay is going
    // away.
    for (QWebSocket* socket : m_sockets.keys()) {
        socket->disconnect(this);
        socket->abort();
        delete socket;
    }
}

// Port 0 lets the system choose one, so the caller learns the real port from the result; 0 as a
// result means that listening failed.
quint16 ChatRelay::listen(quint16 port)
{
    return m_server->listen(QHostAddress::LocalHost, port) ? m_server->serverPort() : 0;
}

QUrl ChatRelay::url() const
{
    return QUrl(QStringLiteral("ws://127.0.0.1:%1/").arg(m_server->serverPort()));
}

// An empty secret keeps the present one. A new one makes tokens derived before it fail in
// userForToken(), so it is set before tokens are handed out.
void ChatRelay::setTokenSecret(const QByteArray& secret)
{
    if (!secret.isEmpty()) {
        m_secret = secret;
    }
}

// Tokens are computed, not stored. User 20001 at generation 0 signs "20001:0" and gets "20001."
// followed by the first 40 hex digits of the HMAC. The id in front tells userForToken() whose
// token to compute for the comparison.
QString ChatRelay::derivedToken(qint64 userId, int generation) const
{
    const QByteArray message = QByteArray::number(userId) + ':' + QByteArray::number(generation);
    const QByteArray mac = QMessageAuthenticationCode::hash(message, m_secret, QCryptographicHash::Sha256).toHex();
    return QString::number(userId) + QLatin1Char('.') + QString::fromLatin1(mac.left(40));
}

// Asking again gives the same token while the generation stands; a user without an entry counts as
// generation 0. System accounts get an empty text and so cannot log in.
QString ChatRelay::tokenForUser(qint64 userId) const
{
    if (userId <= kMaxSystemAccountId) {
        return {};
    }
    return derivedToken(userId, m_tokenGeneration.value(userId));
}

QString ChatRelay::issueNewToken(qint64 userId)
{
    if (userId <= kMaxSystemAccountId) {
        return {};
    }
    // Raising the generation is enough to retire the former token. A socket already logged in
    // stays connected, as tokens are looked at in onAuth() alone.
    ++m_tokenGeneration[userId];
    return tokenForUser(userId);
}

std::optional<qint64> ChatRelay::userForToken(const QString& token) const
{
    const qsizetype dot = token.indexOf(QLatin1Char('.'));
    if (dot <= 0) {
        return std::nullopt;
    }
    bool ok = false;
    const qint64 userId = token.left(dot).toLongLong(&ok);
    if (!ok || userId <= kMaxSystemAccountId) {
        return std::nullopt;
    }
    // Compare as the HMAC of the current generation; a replaced token no longer matches.
    const QString expected = tokenForUser(userId);
    if (expected.size() != token.size()) {
        return std::nullopt;
    }
    // Differences are gathered over the whole length, so the time taken does not tell where the
    // first one lies. The loop indexes both texts and needs them to be of equal size, which the
    // check above ensures.
    int diff = 0;
    for (qsizetype i = 0; i < token.size(); ++i) {
        diff |= token.at(i).unicode() ^ expected.at(i).unicode();
    }
    return diff == 0 ? std::optional<qint64>(userId) : std::nullopt;
}

void ChatRelay::invalidateSessions(qint64 userId)
{
    if (QWebSocket* socket = m_online.take(userId)) {
        // The socket loses its user before the frames go out, so what it still sends counts as
        // unauthenticated and its disconnect does not take down a newer session.
        m_sockets.insert(socket, 0);
        sendFrame(socket, frame("status", {{QStringLiteral("code"), kTokenIncorrect}}));
        closeAfterFrames(socket);
    }
}

void ChatRelay::setGroupMembers(qint64 groupId, const QList<qint64>& members)
{
    m_groups.insert(groupId, members);
}

QList<qint64> ChatRelay::groupMembers(qint64 groupId) const
{
    return m_groups.value(groupId);
}

bool ChatRelay::isOnline(qint64 userId) const
{
    return m_online.contains(userId);
}

int ChatRelay::pendingCount(qint64 userId) const
{
    // Counts messages the client has not yet reported delivered, including those already sent to a
    // live socket.
    return int(m_outbox.value(userId).size());
}

QString ChatRelay::defaultSystemSender(const QString& objectName)
{
    // One system account per kind of notice, so that each kind has a conversation of its own.
    static const QList<QPair<QStringList, QString>> senders = {
        {{QStringLiteral("QV:AddFriend"), QStringLiteral("QV:FriendDeleted")}, QStringLiteral("101")},
        {{QStringLiteral("QV:Group"), QStringLiteral("QV:JoinGroup")}, QStringLiteral("102")},
        {{QStringLiteral("QV:Dorm")}, QStringLiteral("103")},
        {{QStringLiteral("QV:Leave")}, QStringLiteral("104")},
        {{QStringLiteral("QV:CourseSign"), QStringLiteral("QV:ModifyCourseSign")}, QStringLiteral("105")},
        {{QStringLiteral("QV:Activity")}, QStringLiteral("106")},
        {{QStringLiteral("QV:TestSign")}, QStringLiteral("107")},
        {{QStringLiteral("QV:SchoolNotice")}, QStringLiteral("108")},
    };
    for (const auto& entry : senders) {
        for (const QString& prefix : entry.first) {
            // The first prefix that fits decides: QV:SchoolNoticeMsg starts with QV:SchoolNotice
            // and comes from 108. A name that fits none comes from 100.
            if (objectName.startsWith(prefix)) {
                return entry.second;
            }
        }
    }
    return QStringLiteral("100");
}

QJsonObject ChatRelay::makeMessage(int conversationType, const QString& targetId, const QString& senderId,
                                   const QString& objectName, const QString& content)
{
    // Stamped by the server's clock, as everything else it dates: a demo clock started at night
    // dates its messages at night too.
    const qint64 sentMs = m_addressServer ? m_addressServer->clock().now().toMSecsSinceEpoch()
                                          : PlatformClock::systemNow().toMSecsSinceEpoch();
    // The id joins the machine's time and a running counter, so two messages of one millisecond
    // still differ. `content` goes out as given: sendNotice() encodes it as Base64 beforehand, and
    // onSend() passes on the client's text.
    return frame("message", {{QStringLiteral("messageUId"),
                              QStringLiteral("r%1-%2").arg(QDateTime::currentMSecsSinceEpoch()).arg(m_nextUid++)},
                             {QStringLiteral("conversationType"), conversationType},
                             {QStringLiteral("targetId"), targetId},
                             {QStringLiteral("senderUserId"), senderId},
                             {QStringLiteral("objectName"), objectName},
                             {QStringLiteral("content"), content},
                             {QStringLiteral("sentTime"), double(sentMs)}});
}

// The checks come before the first deliver(), so a refused notice reaches nobody. `error` may be
// null.
bool ChatRelay::sendNotice(const ChatNotice& notice, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error) {
            *error = why;
        }
        return false;
    };
    if (notice.objectName.isEmpty()) {
        return fail(QStringLiteral("objectName is required"));
    }
    const QString sender = notice.senderId.isEmpty() ? defaultSystemSender(notice.objectName) : notice.senderId;
    bool ok = false;
    if (!isSystemAccount(sender.toLongLong(&ok)) || !ok) {
        return fail(QStringLiteral("senderId must be a system account (1 to %1)").arg(kMaxSystemAccountId));
    }
    QJsonValue body = notice.content;
    // Addresses are made absolute before encoding, since they can no longer be found in the body
    // once it is Base64.
    if (m_addressServer && m_addressServer->absoluteAddresses()) {
        body = DevServer::withAbsoluteAddresses(body, m_addressServer->baseUrl());
    }
    const QString content = QString::fromLatin1(bodyBytes(body).toBase64());
    QList<qint64> receivers;
    // Outside groups the conversation is named after the sender; a group notice replaces this with
    // the group id.
    QString targetId = sender;
    if (notice.conversationType == 3) {
        const qint64 groupId = notice.targetId.toLongLong(&ok);
        if (!ok || groupId <= 0) {
            return fail(QStringLiteral("targetId must name the group"));
        }
        targetId = QString::number(groupId);
        // A group notice with a receiver goes to that one user but still appears in the group's
        // conversation; without one it goes to the list from setGroupMembers().
        receivers = notice.toUserId > 0 ? QList<qint64>{notice.toUserId} : m_groups.value(groupId);
    } else if (notice.conversationType == 1 || notice.conversationType == 6) {
        receivers = {notice.toUserId};
    } else {
        return fail(QStringLiteral("conversationType must be 1, 3 or 6"));
    }
    // Catches a missing or unreadable id, which is 0, and a group that is unknown or has no
    // members. System accounts have no token and could not fetch the message.
    if (receivers.isEmpty() || receivers.contains(0) || std::any_of(receivers.cbegin(), receivers.cend(), isSystemAccount)) {
        return fail(QStringLiteral("toUserId must name a user"));
    }
    for (qint64 receiver : receivers) {
        deliver(receiver, makeMessage(notice.conversationType, targetId, sender, notice.objectName, content));
    }
    if (notice.whenSent) notice.whenSent();
    return true;
}

void ChatRelay::onNewConnection()
{
    while (QWebSocket* socket = m_server->nextPendingConnection()) {
        // Taken out of the server's ownership: from here the relay deletes it, in the disconnected
        // handler or the destructor.
        socket->setParent(nullptr);
        socket->setMaxAllowedIncomingMessageSize(kMaxFrameBytes);
        // User 0 marks a socket that has not logged in; onFrame() lets such a socket do nothing
        // but authenticate.
        m_sockets.insert(socket, 0);
        connect(socket, &QWebSocket::textMessageReceived, this, [this, socket](const QString& text) { onFrame(socket, text); });
        connect(socket, &QWebSocket::disconnected, this, [this, socket] {
            const qint64 userId = m_sockets.take(socket);
            m_held.remove(socket);
            // The user may be on a newer socket by now, so the entry is removed only if it still
            // points to this one.
            if (userId && m_online.value(userId) == socket) {
                m_online.remove(userId);
            }
            socket->deleteLater();
        });
        // A socket that does not authenticate in time is closed.
        QTimer::singleShot(kAuthTimeoutMs, socket, [this, socket] {
            // The timer is bound to the socket and lapses when that is deleted. It runs once, ten
            // seconds after connecting; a logged-in socket is left alone.
            if (m_sockets.value(socket) == 0) {
                socket->close();
            }
        });
    }
}

void ChatRelay::sendFrame(QWebSocket* socket, const QJsonObject& object)
{
    hold(socket, QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)), false);
}

// The close queues behind the frames already held, so the client gets the reason before the
// connection ends.
void ChatRelay::closeAfterFrames(QWebSocket* socket)
{
    hold(socket, QString(), true);
}

void ChatRelay::hold(QWebSocket* socket, const QString& text, bool close)
{
    // The delay is drawn for the user the socket has at this moment, 0 if none. A close draws
    // nothing and waits for earlier frames alone.
    const int drawn = close ? 0 : m_replyOrder->nextDelayMs(QStringLiteral("chat/%1").arg(m_sockets.value(socket)));
    QList<HeldFrame>& held = m_held[socket];
    // Nothing to wait for, so the frame goes out now. The empty entry that operator[] made is
    // removed first.
    if (drawn == 0 && held.isEmpty()) {
        m_held.remove(socket);
        if (close) socket->close();
        else socket->sendTextMessage(text);
        return;
    }
    // Held frames go in the order they were sent (a WebSocket never reorders its own frames):
    // one falls due no earlier than the one before it.
    const qint64 due = std::max(m_sinceStart.elapsed() + drawn, held.isEmpty() ? 0 : held.last().due);
    // Sent at 1000 ms with a delay of 300, a frame is due at 1300; the next one, sent at 1050 with
    // no delay, is due at 1300 as well.
    held.append({due, text, close});
    if (held.size() == 1) releaseHeld(socket);
}

void ChatRelay::releaseHeld(QWebSocket* socket)
{
    auto it = m_held.find(socket);
    while (it != m_held.end() && !it->isEmpty()) {
        const qint64 wait = it->first().due - m_sinceStart.elapsed();
        if (wait > 0) {
            // A socket that goes meanwhile takes its held frames with it.
            QTimer::singleShot(int(wait), socket, [this, socket] { releaseHeld(socket); });
            return;
        }
        const HeldFrame frame = it->takeFirst();
        if (frame.close) socket->close();
        else socket->sendTextMessage(frame.text);
        // Sending or closing can run the disconnected handler, which removes this entry, so the
        // iterator is looked up again. The frame was taken out by value for the same reason.
        it = m_held.find(socket);
    }
    m_held.remove(socket);
}

void ChatRelay::onFrame(QWebSocket* socket, const QString& text)
{
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isObject()) {
        return;
    }
    const QJsonObject object = doc.object();
    const QString type = object.value(QLatin1String("type")).toString();
    const qint64 userId = m_sockets.value(socket);
    if (type == QLatin1String("auth")) {
        onAuth(socket, object);
    } else if (userId == 0) {
        return;   // nothing else before authentication
    } else if (type == QLatin1String("send")) {
        onSend(socket, userId, object);
    } else if (type == QLatin1String("delivered")) {
        const QString uid = object.value(QLatin1String("messageUId")).toString();
        // This report is what empties the outbox; a message not reported is sent again at the next
        // login. An unknown id removes nothing.
        auto& box = m_outbox[userId];
        box.erase(std::remove_if(box.begin(), box.end(),
                                 [&](const QJsonObject& m) { return m.value(QLatin1String("messageUId")).toString() == uid; }),
                  box.end());
    }
}

void ChatRelay::onAuth(QWebSocket* socket, const QJsonObject& object)
{
    const std::optional<qint64> userId = userForToken(object.value(QLatin1String("token")).toString());
    if (!userId) {
        // A socket that is not logged in stays open after a failure and may try again until the
        // timeout closes it.
        sendFrame(socket, frame("auth_fail", {{QStringLiteral("code"), kTokenIncorrect}}));
        return;
    }
    // A socket changing users leaves the earlier one offline; without this `m_online` would send
    // that user's messages to the new user's socket.
    if (const qint64 previous = m_sockets.value(socket); previous && previous != *userId) {
        m_online.remove(previous);
    }
    if (QWebSocket* other = m_online.value(*userId); other && other != socket) {
        // One live session per user: the older one hears that the account logged in elsewhere.
        m_sockets.insert(other, 0);
        sendFrame(other, frame("status", {{QStringLiteral("code"), kLoggedInElsewhere}}));
        closeAfterFrames(other);
    }
    m_sockets.insert(socket, *userId);
    m_online.insert(*userId, socket);
    sendFrame(socket, frame("auth_ok", {{QStringLiteral("userId"), QString::number(*userId)}}));
    // Comes after auth_ok, so the client knows it is logged in before the waiting messages arrive.
    flushOutbox(*userId);
}

void ChatRelay::onSend(QWebSocket* socket, qint64 userId, const QJsonObject& object)
{
    const QJsonValue seq = object.value(QLatin1String("seq"));
    auto refuse = [&](int code) { sendFrame(socket, frame("nack", {{QStringLiteral("seq"), seq}, {QStringLiteral("code"), code}})); };
    const int conversationType = object.value(QLatin1String("conversationType")).toInt();
    const qint64 targetId = idOf(object.value(QLatin1String("targetId")));
    const QString objectName = object.value(QLatin1String("objectName")).toString();
    const QJsonValue content = object.value(QLatin1String("content"));
    // Users send types 1, 3 and 5; type 5 goes to the customer service account alone. Type 6 is
    // left to sendNotice().
    if (objectName.isEmpty() || targetId <= 0 || !content.isString()
        || (conversationType != 1 && conversationType != 3 && conversationType != 5)
        || (conversationType == 5 && targetId != kCustomerServiceAccount)) {
        refuse(kInvalidParameter);
        return;
    }
    if (objectName.startsWith(kSystemTypePrefix)) {
        refuse(kForbiddenType);   // only the relay's system accounts send the system's types
        return;
    }
    const QString sender = QString::number(userId);
    QJsonObject message;
    if (conversationType == 3) {
        const QList<qint64> members = m_groups.value(targetId);
        // An unknown group has no members, so it is refused in the same way as a group the user is
        // not in.
        if (!members.contains(userId)) {
            refuse(kNotInGroup);
            return;
        }
        message = makeMessage(3, QString::number(targetId), sender, objectName, content.toString());
        for (qint64 member : members) {
            if (member != userId) {
                deliver(member, message);
            }
        }
    } else if (conversationType == 5) {
        // The service reads it inside the relay; nobody else receives it.
        message = makeMessage(5, QString::number(targetId), sender, objectName, content.toString());
    } else {
        // The receiver's conversation is with the sender, so the target is the sender's id and not
        // the id the client sent.
        message = makeMessage(1, sender, sender, objectName, content.toString());
        // A message to a system account is acknowledged but goes nowhere.
        if (!isSystemAccount(targetId)) {
            deliver(targetId, message);
        }
    }
    // Gives the sender the id and time the relay chose. It goes out before the greeting, so the
    // answer follows the message it answers.
    sendFrame(socket, frame("ack", {{QStringLiteral("seq"), seq},
                                    {QStringLiteral("messageUId"), message.value(QLatin1String("messageUId"))},
                                    {QStringLiteral("sentTime"), message.value(QLatin1String("sentTime"))}}));
    if (conversationType == 5) {
        const QString service = QString::number(kCustomerServiceAccount);
        const QByteArray greeting = QJsonDocument(QJsonObject{{QStringLiteral("content"), kCustomerServiceGreeting}})
                                        .toJson(QJsonDocument::Compact);
        deliver(userId, makeMessage(5, service, service, QStringLiteral("IM:TxtMsg"),
                                    QString::fromLatin1(greeting.toBase64())));
    }
}

void ChatRelay::deliver(qint64 toUserId, const QJsonObject& message)
{
    auto& box = m_outbox[toUserId];
    // Stored first even for a user who is online: if the connection breaks before the client
    // reports it, flushOutbox() sends it again.
    box.append(message);
    while (box.size() > kMaxOutbox) {
        box.removeFirst();
    }
    emit messageRouted(toUserId, message);
    if (QWebSocket* socket = m_online.value(toUserId)) {
        QJsonObject live = message;
        live.insert(QStringLiteral("left"), 0);
        sendFrame(socket, live);
    }
}

void ChatRelay::flushOutbox(qint64 userId)
{
    QWebSocket* socket = m_online.value(userId);
    const QList<QJsonObject> box = m_outbox.value(userId);
    if (!socket) {
        return;
    }
    // `left` counts the messages still to come: three waiting ones go out with 2, 1 and 0. They
    // stay in the outbox until reported delivered.
    int left = int(box.size());
    for (QJsonObject message : box) {
        message.insert(QStringLiteral("left"), --left);
        sendFrame(socket, message);
    }
}

bool ChatRelay::sendAsNoticePath(ChatNotice notice, QString* error)
{
    std::function<void()> whenSent;
    // The hook sees the notice before it is sent, and the function it returns runs after success
    // alone, so a refused notice leaves that step undone.
    if (m_noticeHook) whenSent = m_noticeHook(notice);
    if (!sendNotice(notice, error)) return false;
    if (whenSent) whenSent();
    return true;
}

DevServer* ChatRelay::server() const { return m_addressServer.data(); }

std::optional<qint64> ChatRelay::noticeReceiver(const QJsonValue& named, QString* error) const
{
    const QString text = named.toVariant().toString().trimmed();
    // 0 is a valid answer here: in a group notice it means all members, and in the other types
    // sendNotice() refuses it.
    if (text.isEmpty() || text == QLatin1String("0")) return 0;
    // The server's users come first, by whatever text findUser() accepts. An id it does not know
    // still counts if the relay has met it: online, with an outbox or in a group.
    if (m_addressServer) {
        if (const std::optional<DevUser> user = m_addressServer->findUser(text)) return user->userId;
    }
    bool isNumber = false;
    const qint64 id = text.toLongLong(&isNumber);
    const bool known = isNumber && (m_online.contains(id) || m_outbox.contains(id)
                                    || std::any_of(m_groups.cbegin(), m_groups.cend(), [id](const QList<qint64>& members) { return members.contains(id); }));
    if (known) return id;
    if (error) *error = QStringLiteral("no user %1").arg(text);
    return std::nullopt;
}

void ChatRelay::installRoutes(DevServer& server)
{
    m_addressServer = &server;
    // A user whose sessions end on the server loses the chat connection too, as when the server
    // restarts: the app hears it at once, whatever screen is on top.
    connect(&server, &DevServer::sessionsEnded, this, &ChatRelay::invalidateSessions, Qt::UniqueConnection);
    server.setOperatorHandler(kNoticePath, [this](const DevRequest& request) {
        const QJsonDocument doc = QJsonDocument::fromJson(request.rawBody);
        QString error;
        std::optional<ChatNotice> notice = doc.isObject() ? ChatNotice::fromJson(doc.object(), &error) : std::nullopt;
        if (!doc.isObject()) {
            error = QStringLiteral("the body must be a JSON object");
        }
        // The relay lives on the server's thread; the handler may not.
        bool sent = false;
        if (notice) {
            // Runs the lookup and the sending on the relay's thread and waits, so the captured
            // locals outlive the call. On that thread already it calls directly, as a blocking
            // call to itself would deadlock.
            QMetaObject::invokeMethod(this, [&] {
                const std::optional<qint64> to = noticeReceiver(doc.object().value(QLatin1String("toUserId")), &error);
                if (!to) return;
                notice->toUserId = *to;
                sent = sendAsNoticePath(*notice, &error);
            }, thread() == QThread::currentThread() ? Qt::DirectConnection : Qt::BlockingQueuedConnection);
        }
        const QJsonObject reply = sent ? jsonReply(200, QStringLiteral("已发送"),
                                                   {{QStringLiteral("online"), isOnline(notice->toUserId)}})
                                       : jsonReply(400, error);
        return DevReply::raw(QJsonDocument(reply).toJson(QJsonDocument::Compact), sent ? 200 : 400);
    });
    server.setHandler(kTokenServicePath, [this](const DevRequest& request) {
        if (request.userId == 0) {
            return DevReply::sessionEnded();
        }
        // A session may read its own chat token only.
        const qint64 asked = idOf(request.params.value(QLatin1String("userId")));
        if (asked != request.userId) {
            return DevReply::failure(500, QStringLiteral("无权获取其他用户的令牌"));
        }
        QString token;
        QMetaObject::invokeMethod(this, [&] { token = tokenForUser(asked); },
                                  thread() == QThread::currentThread() ? Qt::DirectConnection
                                                                       : Qt::BlockingQueuedConnection);
        return DevReply::success(QJsonObject{{QStringLiteral("ryToken"), token}});
    });
}

namespace {
// The same option object serves for registering and for asking the parser. It is built on first
// use, not before main() starts.
QCommandLineOption& chatPortOption()
{
    static QCommandLineOption option(QStringLiteral("chat-port"), QStringLiteral("Port of the chat relay on 127.0.0.1."),
                                     QStringLiteral("port"), QStringLiteral("8867"));
    return option;
}
QCommandLineOption& chatSecretOption()
{
    static QCommandLineOption option(QStringLiteral("chat-secret"),
                                     QStringLiteral("Secret the chat tokens derive from (same secret, same tokens)."),
                                     QStringLiteral("text"));
    return option;
}
QCommandLineOption& chatGroupOption()
{
    static QCommandLineOption option(QStringLiteral("chat-group"),
                                     QStringLiteral("A chat group and its members, as groupId:userId,userId,... (repeatable)."),
                                     QStringLiteral("group"));
    return option;
}
QCommandLineOption& sendNoticeOption()
{
    static QCommandLineOption option(QStringLiteral("send-notice"),
                                     QStringLiteral("Send a notice through a running devserver, then exit."));
    return option;
}
QCommandLineOption& noticeOption(const char* name, const char* help, const char* value)
{
    // A map's elements keep their place, so the references handed out stay valid.
    static std::map<QString, QCommandLineOption> options;
    const QString key = QLatin1String(name);
    // The first call for a name builds its option; later calls return it and ignore their help
    // text.
    return options.try_emplace(key, key, QLatin1String(help), QLatin1String(value)).first->second;
}
QCommandLineOption& toOption()
{
    return noticeOption("to", "Receiver of the notice, or with --end-session the user: log-in name or user id.", "user");
}
QCommandLineOption& objectOption() { return noticeOption("object", "Object name of the notice, e.g. QV:SchoolNoticeMsg.", "name"); }
QCommandLineOption& bodyOption() { return noticeOption("body", "JSON body of the notice.", "json"); }
QCommandLineOption& fromOption() { return noticeOption("from", "System account that sends it (1 to 9999).", "id"); }
QCommandLineOption& groupOption() { return noticeOption("group", "Group id: send as a group notice.", "groupId"); }
QCommandLineOption& serverOption() { return noticeOption("server", "Base URL of the running devserver (default: the one on --port).", "url"); }
QCommandLineOption& demoOption()
{
    return noticeOption("demo", "Have the running server send the demo notice of an object name (QV:...) or variant (QV:.../name), \"all\" for the 38 in order, or \"variants\", built from its records for the receiver.", "name");
}

QCommandLineOption& keyFileOption()
{
    return noticeOption("key-file", "File holding the running server's operator key (default: the one it wrote for its port).", "file");
}

// Posts a notice to an operator path of a running devserver with its key; prints its answer.
// 0 when sent.
int postNotice(const QString& url, const QJsonObject& body, const QString& keyFile)
{
    const DevServer::OperatorAnswer answer = DevServer::postOperator(QUrl(url), body, keyFile);
    // Exit codes of the send-notice call: 0 for sent, 1 for any other answer than 200, 2 for bad
    // arguments.
    if (answer.status != 200) {
        QTextStream(stderr) << "notice not sent: " << answer.error << "\n";
        return 1;
    }
    QTextStream(stdout) << QString::fromUtf8(answer.body) << Qt::endl;
    return 0;
}
} // namespace

void ChatRelay::addCommandLineOptions(QCommandLineParser& parser)
{
    parser.addOptions({chatPortOption(), chatSecretOption(), chatGroupOption(), sendNoticeOption(), toOption(),
                       objectOption(), bodyOption(), fromOption(), groupOption(), serverOption(), demoOption(), keyFileOption()});
}

bool ChatRelay::isSendNoticeCall(const QCommandLineParser& parser)
{
    return parser.isSet(sendNoticeOption());
}

int ChatRelay::sendNoticeFromCommandLine(const QCommandLineParser& parser)
{
    QTextStream err(stderr);
    // The running server of the same --port unless another is named.
    const QString base = parser.isSet(serverOption()) ? parser.value(serverOption())
                                                      : QStringLiteral("http://127.0.0.1:%1/").arg(parser.value(QStringLiteral("port")));
    if (parser.isSet(demoOption())) {
        // A log-in name or a user id, as --end-session takes it: the server says whom it names.
        const QString to = parser.value(toOption()).trimmed();
        const QString demo = parser.value(demoOption());
        if (to.isEmpty()) {
            err << "--demo needs --to <log-in name or user id>\n";
            return 2;
        }
        // The running server builds them from its own records, as of its own clock.
        return postNotice(QUrl(base).resolved(QUrl(DemoNotices::kDemoNoticePath)).toString(),
                          QJsonObject{{QStringLiteral("demo"), demo}, {QStringLiteral("toUserId"), to}},
                          parser.value(keyFileOption()));
    }
    // The name goes out as typed; noticeReceiver() in the running server turns it into an id.
    // Without --to it is empty, which only a group notice allows.
    QJsonObject body{{QStringLiteral("objectName"), parser.value(objectOption())},
                     {QStringLiteral("toUserId"), parser.value(toOption())}};
    QJsonParseError parseError{};
    const QByteArray json = parser.value(bodyOption()).toUtf8();
    // An absent --body means an empty object. `parseError` starts out as no error, so the check
    // below also works when nothing was parsed.
    const QJsonDocument content = json.isEmpty() ? QJsonDocument(QJsonObject{}) : QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError || !content.isObject()) {
        err << "--body must be a JSON object\n";
        return 2;
    }
    body.insert(QStringLiteral("content"), content.object());
    if (parser.isSet(fromOption())) {
        body.insert(QStringLiteral("senderId"), parser.value(fromOption()));
    }
    if (parser.isSet(groupOption())) {
        body.insert(QStringLiteral("conversationType"), 3);
        body.insert(QStringLiteral("targetId"), parser.value(groupOption()));
    }
    return postNotice(QUrl(base).resolved(QUrl(ChatRelay::kNoticePath)).toString(), body, parser.value(keyFileOption()));
}

bool ChatRelay::startFromCommandLine(const QCommandLineParser& parser, DevServer& server)
{
    setTokenSecret(parser.value(chatSecretOption()).toUtf8());
    for (const QString& spec : parser.values(chatGroupOption())) {
        const QStringList parts = spec.split(QLatin1Char(':'));
        // --chat-group 7001:20001,20002 gives group 7001 with two members. A missing or second
        // colon gives a wrong number of parts and is refused.
        bool ok = parts.size() == 2;
        const qint64 groupId = ok ? parts[0].toLongLong(&ok) : 0;
        QList<qint64> members;
        for (const QString& member : ok ? parts[1].split(QLatin1Char(','), Qt::SkipEmptyParts) : QStringList{}) {
            members << member.toLongLong(&ok);
            // Stops at the first bad member, because the next conversion would set `ok` anew and
            // hide it.
            if (!ok) {
                break;
            }
        }
        if (!ok) {
            QTextStream(stderr) << "bad --chat-group " << spec << "\n";
            return false;
        }
        setGroupMembers(groupId, members);
    }
    if (listen(parser.value(chatPortOption()).toUShort()) == 0) {
        QTextStream(stderr) << "chat relay cannot listen on 127.0.0.1:" << parser.value(chatPortOption()) << "\n";
        return false;
    }
    installRoutes(server);
    QTextStream(stdout) << "chat relay listening on " << url().toString() << Qt::endl;
    return true;
}

#include "moc_ChatRelay.cpp"
