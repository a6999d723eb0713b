#pragma once
// The relay side of IMClient: the core that connects, authenticates, sends, receives and stores
// on the client's own thread. Private to the client: IMClient.cpp keeps the public face
// (settings, the store's reads and the calls handed to the core), IMClientCore.cpp the work.
#include "platform/im/IMClient.h"

#include <QHash>
#include <QMutex>
#include <QTimer>
#include <optional>

namespace im_client_detail {
// Lowers the calling thread's share of the processor below the GUI thread's.
void lowerThisThreadsPriority();
// The text when it is a plain id (letters, digits, "_" and "-", up to 64), else none: only such
// ids become parts of file names.
QString safeName(const QString& text);
} // namespace im_client_detail

// Everything that talks to the relay; lives on the client's thread.
class IMClient::Core : public QObject {
public:
    struct PendingSend {
        qint64 messageId = 0;
        SendSuccess success;
        SendError error;
        QTimer* timer = nullptr;
    };
    struct PendingConnect {
        ConnectSuccess success;
        TokenIncorrect tokenIncorrect;
        ErrorBlock error;
    };

    explicit Core(IMMessageStore& store) : store(store) {}

    IMMessageStore& store;

    // Settings: written from any thread, read on the client's thread.
    mutable QMutex configMutex;
    QString appKey;
    QUrl serverUrl;            // none until the app sets it
    QString deviceToken;
    IMConnectionStatusDelegate* statusDelegate = nullptr;
    IMReceiveMessageDelegate* receiveDelegate = nullptr;
    bool showUnknown = true;
    bool notifyUnknown = true;
    LocalNotificationPolicy notificationPolicy = LocalNotificationWhenInactive;
    std::function<void(const IMLocalNotification&)> notificationHandler;
    int timeoutMs = 10000;
    QString userId;            // guarded by configMutex for readers on other threads
    int status = IMConnectionStatusUnconnected;

    template <class T>
    T config(T Core::*member) const
    {
        QMutexLocker lock(&configMutex);
        return this->*member;
    }

    // Connection state (client thread only).
    std::unique_ptr<IMTransport> transport;
    bool ownTransport = false;   // made here for serverUrl (not handed in)
    QString token;
    bool authenticated = false;
    bool wantConnection = false;
    int reconnectDelayMs = 1000;
    QTimer* authTimer = nullptr;
    QTimer* reconnectTimer = nullptr;
    std::optional<PendingConnect> pendingConnect;
    qint64 nextSeq = 1;
    QHash<qint64, PendingSend> pendingSends;
    // Received messages not yet applied: a burst is stored in one transaction and announced
    // with one unread-count change (client thread only).
    QList<QJsonObject> inbox;
    bool inboxFlushPosted = false;
    static constexpr int kMaxInbox = 128;

    // The calls the client hands over (on the client's thread unless said otherwise).
    void setTransport(std::unique_ptr<IMTransport> t);
    void connectWithToken(const QString& newToken, PendingConnect callbacks);
    void disconnectFromRelay();
    void sendFrame(qint64 messageId, const QJsonObject& body, SendSuccess success, SendError error);
    // Opens the user's store unless it is open already (from any thread: at log-in on the
    // caller's, after an accepted token on the client's); the user becomes the current one.
    bool openStoreFor(const QString& safeId);
    static QString mediaFolderFor(const QString& id);

private:
    struct Received {
        IMMessage message;
        int left = 0;
        bool keep = false;
        bool unknown = false;
    };

    void ensureTimers();
    void reportStatus(int newStatus);
    void openChannel();
    void onOpened();
    void finishConnectWithError(int code);
    void onChannelLost(const QString& reason);
    void onAuthenticated(const QString& id);
    void onAuthRefused();
    void onFrame(const QJsonObject& frame);
    void onStatus(int code);
    void failSend(qint64 messageId, int code, const SendError& error);
    void failPendingSends(int code);
    void postSentStatusChange(qint64 messageId);
    void onSendAnswer(const QJsonObject& frame, bool accepted);
    void queueMessage(const QJsonObject& frame);
    void acknowledge(const QString& messageUId);
    void flushInbox();
    void raiseLocalNotifications(const QList<Received>& counted);
    QString mediaFolder();

    QMutex storeSwitchMutex;
    QString mediaFolderUser;   // client thread only
    QString mediaFolderPath;
};
