#include "platform/im/IMClientCore.h"

#include "platform/im/IMBuiltinMessages.h"
#include "platform/im/IMWebSocketTransport.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/net/PictureUrl.h"
#include "platform/notification/NotificationCenter.h"
#include "platform/store/AppPaths.h"
#include "platform/time/PlatformClock.h"

#include <QGuiApplication>
#include <QRegularExpression>
#include <QSet>
#include <QThread>
#include <QUuid>

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace im_client_detail {

// Qt's own thread priorities do not change a thread's share on Linux: a higher nice value for
// this thread alone does.
void lowerThisThreadsPriority()
{
#ifdef Q_OS_LINUX
    constexpr int kBackgroundNice = 5;
    setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), kBackgroundNice);
#endif
}

QString safeName(const QString& text)
{
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    return allowed.match(text).hasMatch() ? text : QString();
}

} // namespace im_client_detail

namespace {

QString frameType(const QJsonObject& frame)
{
    return frame.value(QLatin1String("type")).toString();
}

// The reason of a channel closed for an answer the client cannot use.
const QString kBadAnswer = QStringLiteral("bad answer");

} // namespace

void IMClient::Core::ensureTimers()
{
    if (!authTimer) {
        authTimer = new QTimer(this);
        authTimer->setSingleShot(true);
        connect(authTimer, &QTimer::timeout, this, [this] { onChannelLost(QStringLiteral("timeout")); });
        reconnectTimer = new QTimer(this);
        reconnectTimer->setSingleShot(true);
        connect(reconnectTimer, &QTimer::timeout, this, [this] {
            if (wantConnection) {
                openChannel();
            }
        });
    }
}

void IMClient::Core::setTransport(std::unique_ptr<IMTransport> t)
{
    flushInbox();
    if (transport) {
        transport->close();
    }
    transport = std::move(t);
    if (!transport) {
        return;
    }
    connect(transport.get(), &IMTransport::opened, this, &Core::onOpened);
    connect(transport.get(), &IMTransport::frameReceived, this, &Core::onFrame);
    connect(transport.get(), &IMTransport::closed, this, &Core::onChannelLost);
}

void IMClient::Core::reportStatus(int newStatus)
{
    IMConnectionStatusDelegate* delegate;
    {
        QMutexLocker lock(&configMutex);
        if (status == newStatus) {
            return;
        }
        status = newStatus;
        delegate = statusDelegate;
    }
    if (delegate) {
        delegate->onConnectionStatusChanged(newStatus);
    }
}

void IMClient::Core::connectWithToken(const QString& newToken, PendingConnect callbacks)
{
    ensureTimers();
    if (pendingConnect) {
        // A newer connect replaces one still under way; the older call ends as an error.
        finishConnectWithError(IMErrorNotConnected);
    }
    if (newToken.isEmpty()) {
        if (callbacks.tokenIncorrect) {
            callbacks.tokenIncorrect();
        }
        return;
    }
    if (!transport || ownTransport) {
        // The relay's address may have changed since the last connection.
        const QUrl url = config(&Core::serverUrl);
        const QString scheme = url.scheme();
        if (!url.isValid() || url.host().isEmpty() || (scheme != QLatin1String("ws") && scheme != QLatin1String("wss"))) {
            reportStatus(IMConnectionStatusUnconnected);
            if (callbacks.error) {
                callbacks.error(IMErrorInvalidParameter);
            }
            return;
        }
        const auto* current = dynamic_cast<IMWebSocketTransport*>(transport.get());
        if (!current || current->url() != url) {
            setTransport(std::make_unique<IMWebSocketTransport>(url));
        }
        ownTransport = true;
    }
    transport->close();
    authenticated = false;
    token = newToken;
    wantConnection = true;
    reconnectDelayMs = 1000;
    reconnectTimer->stop();
    pendingConnect = std::move(callbacks);
    openChannel();
}

void IMClient::Core::openChannel()
{
    reportStatus(IMConnectionStatusConnecting);
    authTimer->start(config(&Core::timeoutMs));
    transport->open();
}

void IMClient::Core::onOpened()
{
    QJsonObject auth{{QStringLiteral("type"), QStringLiteral("auth")}, {QStringLiteral("token"), token}};
    const QString key = config(&Core::appKey);
    const QString device = config(&Core::deviceToken);
    if (!key.isEmpty()) {
        auth.insert(QStringLiteral("appKey"), key);
    }
    if (!device.isEmpty()) {
        auth.insert(QStringLiteral("deviceToken"), device);
    }
    transport->sendFrame(auth);
}

void IMClient::Core::finishConnectWithError(int code)
{
    if (auto pending = std::exchange(pendingConnect, std::nullopt); pending && pending->error) {
        pending->error(code);
    }
}

void IMClient::Core::onChannelLost(const QString& reason)
{
    flushInbox();   // what arrived before the loss is kept
    authTimer->stop();
    transport->close();
    authenticated = false;
    failPendingSends(IMErrorNetworkUnavailable);
    if (reason == kBadAnswer) {
        // Trying again would meet the same answer.
        wantConnection = false;
        reportStatus(IMConnectionStatusUnconnected);
        finishConnectWithError(IMErrorServerRejected);
        return;
    }
    if (!wantConnection) {
        return;
    }
    // Unreachable or silent, before the first connection as after a drop: the relay is
    // tried again, further and further apart. A connect call under way stays under way,
    // so that the token's answer (accepted or refused) still reaches its caller.
    reportStatus(IMConnectionStatusNetworkUnavailable);
    reconnectTimer->start(reconnectDelayMs);
    reconnectDelayMs = qMin(reconnectDelayMs * 2, 32000);
}

bool IMClient::Core::openStoreFor(const QString& safeId)
{
    bool opened = false;
    {
        QMutexLocker switching(&storeSwitchMutex);
        if (store.isOpen() && config(&Core::userId) == safeId) {
            return true;
        }
        opened = store.open(AppPaths::documentPath(QStringLiteral("IMMessages_%1.sqlite").arg(safeId)));
        QMutexLocker lock(&configMutex);
        userId = safeId;
    }
    // Lists and badges read the new user's store.
    NotificationCenter::defaultCenter().postNotificationName(kIMUnreadCountChangedNotification);
    return opened;
}

void IMClient::Core::onAuthenticated(const QString& id)
{
    authTimer->stop();
    const QString safeId = im_client_detail::safeName(id);
    if (safeId.isEmpty()) {
        // The relay named a user we cannot keep a store for; treat it as a broken answer.
        onChannelLost(kBadAnswer);
        return;
    }
    openStoreFor(safeId);
    authenticated = true;
    reconnectDelayMs = 1000;
    reportStatus(IMConnectionStatusConnected);
    if (auto pending = std::exchange(pendingConnect, std::nullopt); pending && pending->success) {
        pending->success(safeId);
    }
}

void IMClient::Core::onAuthRefused()
{
    authTimer->stop();
    transport->close();
    authenticated = false;
    wantConnection = false;
    if (auto pending = std::exchange(pendingConnect, std::nullopt)) {
        // The caller learns it from its callback (it usually fetches a new token).
        reportStatus(IMConnectionStatusUnconnected);
        if (pending->tokenIncorrect) {
            pending->tokenIncorrect();
        }
        return;
    }
    // A reconnection found the token no longer valid.
    reportStatus(IMConnectionStatusTokenIncorrect);
}

void IMClient::Core::disconnectFromRelay()
{
    flushInbox();
    ensureTimers();
    wantConnection = false;
    reconnectTimer->stop();
    authTimer->stop();
    if (transport) {
        transport->close();
    }
    authenticated = false;
    failPendingSends(IMErrorNotConnected);
    finishConnectWithError(IMErrorNotConnected);
    reportStatus(IMConnectionStatusSignOut);
}

void IMClient::Core::onFrame(const QJsonObject& frame)
{
    const QString type = frameType(frame);
    if (type == QLatin1String("message")) {
        if (authenticated) {
            queueMessage(frame);
        }
        return;
    }
    // Messages that came first are applied first (an answer to auth may switch the store).
    flushInbox();
    if (type == QLatin1String("auth_ok")) {
        onAuthenticated(frame.value(QLatin1String("userId")).toVariant().toString());
    } else if (type == QLatin1String("auth_fail")) {
        onAuthRefused();
    } else if (!authenticated) {
        return;   // nothing but the answer to auth counts before it
    } else if (type == QLatin1String("ack") || type == QLatin1String("nack")) {
        onSendAnswer(frame, type == QLatin1String("ack"));
    } else if (type == QLatin1String("status")) {
        onStatus(frame.value(QLatin1String("code")).toInt());
    }
}

void IMClient::Core::onStatus(int code)
{
    if (code == IMConnectionStatusKickedOfflineByOtherClient || code == IMConnectionStatusTokenIncorrect) {
        // The relay ends this session; reconnecting would only repeat it.
        wantConnection = false;
        authenticated = false;
        transport->close();
        failPendingSends(IMErrorNotConnected);
    }
    reportStatus(code);
}

void IMClient::Core::sendFrame(qint64 messageId, const QJsonObject& body, SendSuccess success, SendError error)
{
    if (!authenticated) {
        failSend(messageId, IMErrorNotConnected, error);
        return;
    }
    const qint64 seq = nextSeq++;
    QJsonObject frame = body;
    frame.insert(QStringLiteral("type"), QStringLiteral("send"));
    frame.insert(QStringLiteral("seq"), double(seq));
    if (!transport->sendFrame(frame)) {
        failSend(messageId, IMErrorNetworkUnavailable, error);
        return;
    }
    PendingSend pending{messageId, std::move(success), std::move(error), new QTimer(this)};
    pending.timer->setSingleShot(true);
    connect(pending.timer, &QTimer::timeout, this, [this, seq] {
        if (auto it = pendingSends.find(seq); it != pendingSends.end()) {
            PendingSend p = *it;
            pendingSends.erase(it);
            p.timer->deleteLater();
            failSend(p.messageId, IMErrorTimeout, p.error);
        }
    });
    pending.timer->start(config(&Core::timeoutMs));
    pendingSends.insert(seq, pending);
}

void IMClient::Core::failSend(qint64 messageId, int code, const SendError& error)
{
    if (messageId > 0 && store.updateSentStatus(messageId, IMSentStatusFailed)) {
        postSentStatusChange(messageId);
    }
    if (error) {
        error(code, messageId);
    }
}

void IMClient::Core::postSentStatusChange(qint64 messageId)
{
    NotificationCenter::defaultCenter().postNotificationName(kIMSentStatusChangedNotification, messageId);
}

void IMClient::Core::failPendingSends(int code)
{
    const auto pending = std::exchange(pendingSends, {});
    for (const PendingSend& p : pending) {
        p.timer->deleteLater();
        failSend(p.messageId, code, p.error);
    }
}

void IMClient::Core::onSendAnswer(const QJsonObject& frame, bool accepted)
{
    const qint64 seq = frame.value(QLatin1String("seq")).toInteger();
    auto it = pendingSends.find(seq);
    if (it == pendingSends.end()) {
        return;
    }
    PendingSend p = *it;
    pendingSends.erase(it);
    p.timer->deleteLater();
    if (!accepted) {
        failSend(p.messageId, frame.value(QLatin1String("code")).toInt(IMErrorServerRejected), p.error);
        return;
    }
    const qint64 sentTime = frame.value(QLatin1String("sentTime")).toInteger();
    if (p.messageId > 0
        && store.updateSentStatus(p.messageId, IMSentStatusSent, frame.value(QLatin1String("messageUId")).toString(),
                                  sentTime)) {
        postSentStatusChange(p.messageId);
    }
    if (p.success) {
        p.success(p.messageId, sentTime);
    }
}

// A received message waits in the inbox until the frames already queued behind it have
// arrived too (or the relay says none is left, or the inbox is full): a notice storm is then
// stored in a few transactions instead of one per notice, and the screens hear of it once
// per burst instead of once per notice.
void IMClient::Core::queueMessage(const QJsonObject& frame)
{
    inbox.append(frame);
    if (inbox.size() >= kMaxInbox || frame.value(QLatin1String("left")).toInt() <= 0) {
        flushInbox();
        return;
    }
    if (!inboxFlushPosted) {
        inboxFlushPosted = true;
        QMetaObject::invokeMethod(this, [this] { flushInbox(); }, Qt::QueuedConnection);
    }
}

void IMClient::Core::acknowledge(const QString& messageUId)
{
    // Tell the relay it arrived, so it is not delivered again.
    if (!messageUId.isEmpty() && transport) {
        transport->sendFrame({{QStringLiteral("type"), QStringLiteral("delivered")},
                              {QStringLiteral("messageUId"), messageUId}});
    }
}

void IMClient::Core::flushInbox()
{
    inboxFlushPosted = false;
    if (inbox.isEmpty()) {
        return;
    }
    const QList<QJsonObject> frames = std::exchange(inbox, {});
    const bool showUnknownMessages = config(&Core::showUnknown);
    const bool storeOpen = store.isOpen();
    QStringList uids;
    for (const QJsonObject& frame : frames) {
        const QString uid = frame.value(QLatin1String("messageUId")).toString();
        if (!uid.isEmpty()) {
            uids << uid;
        }
    }
    QSet<QString> seen = store.storedMessageUIds(uids);   // and then those seen in this burst
    QList<Received> received;
    received.reserve(frames.size());
    for (const QJsonObject& frame : frames) {
        Received r;
        IMMessage& message = r.message;
        message.messageUId = frame.value(QLatin1String("messageUId")).toString();
        message.conversationType = frame.value(QLatin1String("conversationType")).toInt(IMConversationTypePrivate);
        message.targetId = frame.value(QLatin1String("targetId")).toVariant().toString();
        message.senderUserId = frame.value(QLatin1String("senderUserId")).toVariant().toString();
        message.objectName = frame.value(QLatin1String("objectName")).toString();
        message.sentTime = frame.value(QLatin1String("sentTime")).toInteger();
        message.receivedTime = PlatformClock::currentMSecsSinceEpoch();
        message.messageDirection = IMMessageDirectionReceive;
        message.receivedStatus = IMReceivedStatusUnread;
        r.left = qMax(0, frame.value(QLatin1String("left")).toInt());
        if (message.targetId.isEmpty() || message.objectName.isEmpty()) {
            continue;   // not a message anyone could show
        }
        if (!message.messageUId.isEmpty()) {
            if (seen.contains(message.messageUId)) {
                acknowledge(message.messageUId);
                continue;   // a second delivery of a stored message
            }
            seen.insert(message.messageUId);
        }
        const QByteArray body = QByteArray::fromBase64(frame.value(QLatin1String("content")).toString().toLatin1());
        message.content = IMContentRegistry::getInstance().decode(message.objectName, body);
        r.unknown = dynamic_cast<IMUnknownMessage*>(message.content.get()) != nullptr;
        r.keep = (message.content->messagePersistent() & IMMessagePersistentPersisted) &&
                 (!r.unknown || showUnknownMessages);
        if (r.keep && storeOpen) {
            const QString base = im_client_detail::safeName(message.messageUId);
            message.content->storeMediaIn(mediaFolder(),
                                          base.isEmpty() ? QUuid::createUuid().toString(QUuid::Id128) : base);
        } else if (!r.keep) {
            message.receivedStatus = IMReceivedStatusRead;
        }
        received.append(std::move(r));
    }
    if (storeOpen) {
        QList<IMMessage*> rows;
        for (Received& r : received) {
            if (r.keep) {
                rows << &r.message;
            }
        }
        store.insertMessages(rows);
    }
    IMReceiveMessageDelegate* delegate = config(&Core::receiveDelegate);
    QList<Received> counted;
    for (const Received& r : std::as_const(received)) {
        if (r.keep && storeOpen && r.message.messageId == 0) {
            // Not stored (the file refused it): left unacknowledged, so the relay delivers it
            // again instead of it being lost.
            continue;
        }
        acknowledge(r.message.messageUId);
        if (delegate) {
            delegate->onReceived(r.message, r.left);
        }
        NotificationCenter::defaultCenter().postNotificationName(kIMDispatchMessageNotification,
                                                                 QVariant::fromValue(r.message),
                                                                 {{QStringLiteral("left"), r.left}});
        if (r.keep && r.message.content->messagePersistent() == IMMessagePersistentCounted) {
            counted.append(r);
        }
    }
    if (!counted.isEmpty()) {
        NotificationCenter::defaultCenter().postNotificationName(kIMUnreadCountChangedNotification);
        raiseLocalNotifications(counted);
    }
}

void IMClient::Core::raiseLocalNotifications(const QList<Received>& counted)
{
    std::function<void(const IMLocalNotification&)> handler;
    LocalNotificationPolicy policy;
    bool notifyUnknownMessages;
    {
        QMutexLocker lock(&configMutex);
        handler = notificationHandler;
        policy = notificationPolicy;
        notifyUnknownMessages = notifyUnknown;
    }
    if (!handler || policy == LocalNotificationNever) {
        return;
    }
    QList<IMMessage> messages;
    for (const Received& r : counted) {
        if (!r.unknown || notifyUnknownMessages) {
            messages.append(r.message);
        }
    }
    if (messages.isEmpty()) {
        return;
    }
    // A notice's digest may read the session (the user's groups, the current user), which
    // belongs to the GUI thread, as does the application's state: the notifications are
    // made there, and handed to the handler there, a burst in one hop.
    Dispatch::onMain([messages, handler, policy] {
        if (policy == LocalNotificationWhenInactive && QGuiApplication::applicationState() == Qt::ApplicationActive) {
            return;
        }
        for (const IMMessage& message : messages) {
            IMLocalNotification n;
            n.alertBody = message.content->conversationDigest();
            n.userInfo.insert(QStringLiteral("rc"), QVariantMap{
                {QStringLiteral("oName"), message.objectName},
                {QStringLiteral("cType"), IMClient::conversationTypeText(message.conversationType)},
                {QStringLiteral("tId"), message.targetId},
                {QStringLiteral("fId"), message.senderUserId},
                {QStringLiteral("id"), message.messageUId},
            });
            handler(n);
        }
    });
}

// The current user's media folder, made and allowed once per user (a burst of received
// messages would otherwise ask the file system for it once per message).
QString IMClient::Core::mediaFolder()
{
    const QString id = config(&Core::userId);
    if (mediaFolderUser != id || mediaFolderPath.isEmpty()) {
        mediaFolderPath = mediaFolderFor(id);
        mediaFolderUser = id;
    }
    return mediaFolderPath;
}

QString IMClient::Core::mediaFolderFor(const QString& id)
{
    // The kit's own pictures are the only local files a picture view may show.
    PictureUrl::allowLocalFolder(AppPaths::documentPath(QStringLiteral("IMMedia")));
    return AppPaths::documentPath(QStringLiteral("IMMedia/") + (id.isEmpty() ? QStringLiteral("_") : id));
}
