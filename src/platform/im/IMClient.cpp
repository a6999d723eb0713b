/*
 * Gives callers on any thread one front for a messaging core that lives on its own thread.
 * Settings are written into the core under its configMutex, connection work and outgoing frames
 * are queued to its event loop, and the conversation and message calls go straight to the store on
 * the caller's thread. Sending uses both ways: the message is built and stored on the calling
 * thread, then its frame is queued with the id of the stored message. The store outlives the core,
 * which holds a reference to it.
 */
#include "platform/im/IMClient.h"
#include "platform/im/IMClientCore.h"
#include "platform/notification/NotificationCenter.h"
#include "platform/time/PlatformClock.h"

#include <QCoreApplication>
#include <QThread>
#include <QUuid>

IMClient& IMClient::getInstance()
{
    // The static is a pointer, so nothing is destroyed at static destruction; the post routine
    // deletes the client instead. It is registered once, inside the initializer, and its own call
    // of getInstance finds the client already made.
    static IMClient* client = [] {
        auto* c = new IMClient();
        // Stop the client's thread while the application object still exists.
        qAddPostRoutine([] { delete &IMClient::getInstance(); });
        return c;
    }();
    return *client;
}

// These texts are what "cType" of a local notification holds. A type without a case comes out as
// its decimal number.
QString IMClient::conversationTypeText(int conversationType)
{
    switch (conversationType) {
    case IMConversationTypePrivate: return QStringLiteral("PR");
    case IMConversationTypeDiscussion: return QStringLiteral("DS");
    case IMConversationTypeGroup: return QStringLiteral("GRP");
    case IMConversationTypeChatroom: return QStringLiteral("CR");
    case IMConversationTypeCustomerService: return QStringLiteral("CS");
    case IMConversationTypeSystem: return QStringLiteral("SYS");
    case IMConversationTypeAppService: return QStringLiteral("APP");
    case IMConversationTypePublicService: return QStringLiteral("PUB");
    default: return QString::number(conversationType);
    }
}

// The store is made in the initializer list because the core takes a reference to it. The thread
// must be running before setTransport is called, since that call blocks until the client's event
// loop has handled it.
IMClient::IMClient(std::unique_ptr<IMTransport> transport, QObject* parent)
    : QObject(parent), m_store(std::make_unique<IMMessageStore>())
{
    m_thread = new QThread();
    m_thread->setObjectName(QStringLiteral("im-client"));
    m_core = new Core(*m_store);
    m_core->moveToThread(m_thread);
    m_thread->start();
    // The relay's traffic is background work: when a burst of it and the screen want the same
    // core, the screen comes first (as a phone runs a network thread below the user interface).
    QMetaObject::invokeMethod(m_core, [] { im_client_detail::lowerThisThreadsPriority(); }, Qt::QueuedConnection);
    if (transport) {
        setTransport(std::move(transport));
    }
}

// Must not run on the client's own thread: the blocking call would wait for itself. The members go
// after this body, so m_store is still there while the core is being deleted.
IMClient::~IMClient()
{
    Core* core = m_core;
    // The core and its transport are taken down on the thread they live on, as Qt requires for
    // objects with timers or sockets. wantConnection is already false when close() runs, so the
    // closing happens with no connection wanted.
    QMetaObject::invokeMethod(core, [core] {
        core->wantConnection = false;
        if (core->transport) {
            core->transport->close();
        }
        delete core;
    }, Qt::BlockingQueuedConnection);
    // The loop ends only after the core is gone, and wait() comes before the delete because
    // destroying a running QThread aborts the program.
    m_thread->quit();
    m_thread->wait();
    delete m_thread;
}

// The settings are members of an object on another thread, so this setter and the similar ones
// below take configMutex for the write.
void IMClient::initWithAppKey(const QString& appKey)
{
    QMutexLocker lock(&m_core->configMutex);
    m_core->appKey = appKey;
}

QString IMClient::appKey() const { return m_core->config(&Core::appKey); }

void IMClient::setServerUrl(const QUrl& url)
{
    QMutexLocker lock(&m_core->configMutex);
    m_core->serverUrl = url;
}

QUrl IMClient::serverUrl() const { return m_core->config(&Core::serverUrl); }

// Blocks until the core has taken the transport over, so it must not be called on the client's own
// thread. Call it on the thread the transport belongs to, because Qt lets an object be pushed to
// another thread only from its current one.
void IMClient::setTransport(std::unique_ptr<IMTransport> transport)
{
    if (transport) {
        // An object with a parent cannot be moved to another thread.
        transport->setParent(nullptr);
        transport->moveToThread(m_thread);
    }
    Core* core = m_core;
    // Ownership travels as a raw pointer and is taken back into a unique_ptr on the client's
    // thread.
    IMTransport* raw = transport.release();
    QMetaObject::invokeMethod(core, [core, raw] {
        core->setTransport(std::unique_ptr<IMTransport>(raw));
        core->ownTransport = false;
    }, Qt::BlockingQueuedConnection);
}

void IMClient::setDeviceToken(const QString& deviceToken)
{
    QMutexLocker lock(&m_core->configMutex);
    m_core->deviceToken = deviceToken;
}

QString IMClient::deviceToken() const { return m_core->config(&Core::deviceToken); }

// The delegate is held as a plain pointer and is not owned here, so it must stay alive for as long
// as it is set. The same goes for the receive delegate.
void IMClient::setConnectionStatusDelegate(IMConnectionStatusDelegate* delegate)
{
    QMutexLocker lock(&m_core->configMutex);
    m_core->statusDelegate = delegate;
}

void IMClient::setReceiveMessageDelegate(IMReceiveMessageDelegate* delegate)
{
    QMutexLocker lock(&m_core->configMutex);
    m_core->receiveDelegate = delegate;
}

void IMClient::setShowUnknownMessage(bool show)
{
    QMutexLocker lock(&m_core->configMutex);
    m_core->showUnknown = show;
}

bool IMClient::showUnknownMessage() const { return m_core->config(&Core::showUnknown); }

void IMClient::setShowUnknownMessageNotification(bool show)
{
    QMutexLocker lock(&m_core->configMutex);
    m_core->notifyUnknown = show;
}

bool IMClient::showUnknownMessageNotification() const { return m_core->config(&Core::notifyUnknown); }

void IMClient::setLocalNotificationPolicy(LocalNotificationPolicy policy)
{
    QMutexLocker lock(&m_core->configMutex);
    m_core->notificationPolicy = policy;
}

void IMClient::setLocalNotificationHandler(std::function<void(const IMLocalNotification&)> handler)
{
    QMutexLocker lock(&m_core->configMutex);
    m_core->notificationHandler = std::move(handler);
}

// Zero and negative values become 1 millisecond.
void IMClient::setTimeout(int msec)
{
    QMutexLocker lock(&m_core->configMutex);
    m_core->timeoutMs = qMax(1, msec);
}

// An id for which safeName gives an empty string is refused before the store is touched.
bool IMClient::openMessageStore(const QString& userId)
{
    const QString safeId = im_client_detail::safeName(userId);
    return !safeId.isEmpty() && m_core->openStoreFor(safeId);
}

// Returns at once. The attempt starts when the client's thread reaches the queued call, and calls
// queued from one thread keep their order, so a disconnect() made afterwards runs after it.
void IMClient::connectWithToken(const QString& token, ConnectSuccess success, TokenIncorrect tokenIncorrect,
                                ErrorBlock error)
{
    Core* core = m_core;
    QMetaObject::invokeMethod(core, [core, token, success = std::move(success), tokenIncorrect = std::move(tokenIncorrect),
                                     error = std::move(error)] {
        core->connectWithToken(token, {success, tokenIncorrect, error});
    }, Qt::QueuedConnection);
}

// Hides QObject::disconnect for users of this class; signal connections have to be cut through the
// QObject name.
void IMClient::disconnect()
{
    Core* core = m_core;
    QMetaObject::invokeMethod(core, [core] { core->disconnectFromRelay(); }, Qt::QueuedConnection);
}

void IMClient::logout()
{
    disconnect();
}

int IMClient::getConnectionStatus() const { return m_core->config(&Core::status); }

QString IMClient::currentUserId() const { return m_core->config(&Core::userId); }

// The returned message is a snapshot taken before the relay answers: its status is sending, or
// failed for invalid input. The outcome comes through the callbacks on the client's thread,
// possibly even before this call returns. The content object is shared with the caller, and
// storing a picture changes it.
IMMessage IMClient::sendMessage(int conversationType, const QString& targetId, IMMessageContentPtr content,
                                const QString& pushContent, const QString& pushData, SendSuccess success, SendError error)
{
    IMMessage message;
    message.conversationType = conversationType;
    message.targetId = targetId;
    message.messageDirection = IMMessageDirectionSend;
    message.senderUserId = currentUserId();
    message.sentStatus = IMSentStatusSending;
    message.receivedStatus = IMReceivedStatusRead;
    message.sentTime = PlatformClock::currentMSecsSinceEpoch();   // the app's clock, as the relay's stamp
    message.content = content;
    Core* core = m_core;
    // Without content or a target nothing is stored or sent. The error is queued so that it
    // arrives on the client's thread like other outcomes, with message id 0 because there is no
    // stored message.
    if (!content || targetId.isEmpty()) {
        QMetaObject::invokeMethod(core, [error] {
            if (error) {
                error(IMErrorInvalidParameter, 0);
            }
        }, Qt::QueuedConnection);
        message.sentStatus = IMSentStatusFailed;
        return message;
    }
    message.objectName = content->objectName();
    // The body is taken before the picture moves into a file: it travels with its bytes.
    const QJsonObject body{
        {QStringLiteral("conversationType"), conversationType},
        {QStringLiteral("targetId"), targetId},
        {QStringLiteral("objectName"), message.objectName},
        {QStringLiteral("content"), QString::fromLatin1(content->encode().toBase64())},
        {QStringLiteral("pushContent"), pushContent},
        {QStringLiteral("pushData"), pushData},
    };
    // Needs both a content type that is kept and an open store; otherwise the frame is still sent,
    // with no stored message behind it. The picture is moved first, so the message handed to the
    // store already refers to its file. The random name keeps two sent pictures from sharing one
    // file.
    if ((content->messagePersistent() & IMMessagePersistentPersisted) && m_store->isOpen()) {
        content->storeMediaIn(mediaFolder(), QStringLiteral("sent_") + QUuid::createUuid().toString(QUuid::Id128));
        m_store->insertMessage(message);
    }
    // Read after the insert, which gives the message its id. Queuing the frame only now also means
    // that the stored message exists before any outcome for it can arrive.
    const qint64 messageId = message.messageId;
    QMetaObject::invokeMethod(core, [core, messageId, body, success = std::move(success), error = std::move(error)] {
        core->sendFrame(messageId, body, success, error);
    }, Qt::QueuedConnection);
    return message;
}

IMMessage IMClient::sendMediaMessage(int conversationType, const QString& targetId, IMMessageContentPtr content,
                                     const QString& pushContent, const QString& pushData, SendSuccess success,
                                     SendError error)
{
    return sendMessage(conversationType, targetId, std::move(content), pushContent, pushData, std::move(success),
                       std::move(error));
}

QList<IMConversation> IMClient::getConversationList(const QList<int>& conversationTypes) const
{
    return m_store->conversationList(conversationTypes);
}

std::optional<IMConversation> IMClient::getConversation(int conversationType, const QString& targetId) const
{
    return m_store->conversation(conversationType, targetId);
}

QList<IMMessage> IMClient::getLatestMessages(int conversationType, const QString& targetId, int count) const
{
    return m_store->latestMessages(conversationType, targetId, count);
}

QList<IMMessage> IMClient::getHistoryMessages(int conversationType, const QString& targetId, qint64 oldestMessageId,
                                              int count) const
{
    return m_store->historyMessages(conversationType, targetId, oldestMessageId, count);
}

std::optional<IMMessage> IMClient::getMessage(qint64 messageId) const
{
    return m_store->message(messageId);
}

int IMClient::getMessageCount(int conversationType, const QString& targetId) const
{
    return m_store->messageCount(conversationType, targetId);
}

// Posts only when the store call answered true, and passes that answer on. The post is made from
// the calling thread, after the store call has returned.
static bool postUnreadChangeIf(bool changed)
{
    if (changed) {
        NotificationCenter::defaultCenter().postNotificationName(kIMUnreadCountChangedNotification);
    }
    return changed;
}

bool IMClient::deleteMessages(const QList<qint64>& messageIds)
{
    return postUnreadChangeIf(m_store->deleteMessages(messageIds));
}

bool IMClient::clearMessages(int conversationType, const QString& targetId)
{
    return postUnreadChangeIf(m_store->clearMessages(conversationType, targetId));
}

bool IMClient::clearMessagesUnreadStatus(int conversationType, const QString& targetId)
{
    return postUnreadChangeIf(m_store->clearMessagesUnreadStatus(conversationType, targetId));
}

bool IMClient::removeConversation(int conversationType, const QString& targetId)
{
    return postUnreadChangeIf(m_store->removeConversation(conversationType, targetId));
}

// Posts no unread change, unlike the calls above, since moving a conversation to the top reads no
// message.
bool IMClient::setConversationToTop(int conversationType, const QString& targetId, bool isTop)
{
    return m_store->setConversationToTop(conversationType, targetId, isTop);
}

int IMClient::getTotalUnreadCount() const { return m_store->totalUnreadCount(); }

int IMClient::getUnreadCount(const QList<int>& conversationTypes) const { return m_store->unreadCount(conversationTypes); }

int IMClient::getUnreadCount(int conversationType, const QString& targetId) const
{
    return m_store->unreadCount(conversationType, targetId);
}

// Worked out from the current user on each call, so a kept result does not follow a change of
// user.
QString IMClient::mediaFolder() const
{
    return Core::mediaFolderFor(currentUserId());
}

#include "moc_IMClient.cpp"
