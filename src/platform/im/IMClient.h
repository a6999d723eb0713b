#pragma once
// The messaging client: connection to the chat relay with a user token, sending and receiving,
// the content registry and the local message store.
//
// Threads: the client runs its connection on a thread of its own. The connect outcomes, the
// send outcomes, the connection-status delegate, the receive delegate, the notifications
// kIMDispatchMessageNotification and kIMUnreadCountChangedNotification and local
// notifications all come on that thread; callers that touch screens hop to the main queue.
// The store calls (conversations, messages, unread counts) run synchronously on the caller's
// thread and are safe from any thread.
#include "platform/im/IMMessage.h"
#include "platform/im/IMMessageStore.h"
#include "platform/im/IMTransport.h"

#include <QObject>
#include <QUrl>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <type_traits>

// Posted after a received message has been handed to the receive delegate; the object is the
// IMMessage, userInfo "left" the number of messages still to come in the same batch.
inline const QString kIMDispatchMessageNotification = QStringLiteral("IMKitDispatchMessageNotification");
// Posted when a stored message of the user's has been sent or has failed (object: its message
// id), after the store holds its new state and the relay's time.
inline const QString kIMSentStatusChangedNotification = QStringLiteral("IMKitSentStatusChangedNotification");
// Posted whenever the unread counts may have changed (object: none).
inline const QString kIMUnreadCountChangedNotification = QStringLiteral("IMKitUnreadCountChangedNotification");

class IMConnectionStatusDelegate {
public:
    virtual ~IMConnectionStatusDelegate() = default;
    virtual void onConnectionStatusChanged(int status) = 0;
};

class IMReceiveMessageDelegate {
public:
    virtual ~IMReceiveMessageDelegate() = default;
    // `left`: messages still to come in the same batch.
    virtual void onReceived(const IMMessage& message, int left) = 0;
};

// A local notification raised for a received message. userInfo holds "rc", a map with
// "oName" (object name), "cType" (conversation type text: "PR", "DS", "GRP", "CR", "CS",
// "SYS", "APP", "PUB"), "tId" (target id), "fId" (sender id) and "id" (the message's relay id).
struct IMLocalNotification {
    QString alertTitle;
    QString alertBody;
    QVariantMap userInfo;
};
Q_DECLARE_METATYPE(IMLocalNotification)

class IMClient : public QObject {
    Q_OBJECT
public:
    using ConnectSuccess = std::function<void(const QString& userId)>;
    using TokenIncorrect = std::function<void()>;
    using ErrorBlock = std::function<void(int code)>;
    // A send the relay accepted: the stored message's id and the relay's stamp on it (what the
    // store now holds), so a screen shows the stamp without reading the message back. A
    // callable that takes the id alone is accepted too.
    class SendSuccess {
    public:
        SendSuccess() = default;
        SendSuccess(std::nullptr_t) {}
        template <class F>
            requires std::is_invocable_v<F&, qint64, qint64>
        SendSuccess(F f) : m_call(std::move(f))
        {
        }
        template <class F>
            requires(!std::is_invocable_v<F&, qint64, qint64> && std::is_invocable_v<F&, qint64>)
        SendSuccess(F f) : m_call([f = std::move(f)](qint64 messageId, qint64) mutable { f(messageId); })
        {
        }
        explicit operator bool() const { return bool(m_call); }
        void operator()(qint64 messageId, qint64 sentTime) const { m_call(messageId, sentTime); }

    private:
        std::function<void(qint64, qint64)> m_call;
    };
    using SendError = std::function<void(int code, qint64 messageId)>;

    enum LocalNotificationPolicy {
        LocalNotificationWhenInactive, // only while the application is not the active one
        LocalNotificationAlways,
        LocalNotificationNever,
    };

    // The shared client of the app.
    static IMClient& getInstance();
    static QString conversationTypeText(int conversationType);

    // A client with its own thread; without a transport it speaks WebSocket to serverUrl(),
    // which the app sets from its configuration (a client without one cannot connect).
    explicit IMClient(std::unique_ptr<IMTransport> transport = nullptr, QObject* parent = nullptr);
    ~IMClient() override;
    IMClient(const IMClient&) = delete;
    IMClient& operator=(const IMClient&) = delete;

    // Set-up (before connecting).
    void initWithAppKey(const QString& appKey);
    QString appKey() const;
    void setServerUrl(const QUrl& url);
    QUrl serverUrl() const;
    void setTransport(std::unique_ptr<IMTransport> transport);
    template <class T>
    static void registerMessageType() { IMContentRegistry::getInstance().registerType<T>(); }
    void setDeviceToken(const QString& deviceToken);
    QString deviceToken() const;

    void setConnectionStatusDelegate(IMConnectionStatusDelegate* delegate);
    void setReceiveMessageDelegate(IMReceiveMessageDelegate* delegate);
    // Unknown (unregistered) messages: stored and shown, and raising local notifications.
    void setShowUnknownMessage(bool show);
    bool showUnknownMessage() const;
    void setShowUnknownMessageNotification(bool show);
    bool showUnknownMessageNotification() const;
    void setLocalNotificationPolicy(LocalNotificationPolicy policy);
    // Called on the GUI thread (where the message's digest is computed: notice digests read
    // the session), for counted messages as the policy says.
    void setLocalNotificationHandler(std::function<void(const IMLocalNotification&)> handler);
    // Milliseconds to wait for the relay's answer to a connect or a send (default 10000).
    void setTimeout(int msec);

    // The user's message store, opened at log-in whatever the connection: what the user sends
    // is kept (and failed) even while the relay cannot be reached, and what was kept shows.
    // False for an id that cannot name a file, or a store file that cannot be opened. A
    // connection that the relay accepts for another user switches to that user's store.
    bool openMessageStore(const QString& userId);

    // Connection. Exactly one of the three callbacks is called for each call. While the relay
    // cannot be reached (or does not answer), the client keeps trying, further and further
    // apart (up to 32 seconds), and the call ends only when the relay answers the token, the
    // call is replaced by a newer one, or the client disconnects.
    void connectWithToken(const QString& token, ConnectSuccess success, TokenIncorrect tokenIncorrect,
                          ErrorBlock error);
    // Ends the connection (no reconnection); the status becomes IMConnectionStatusSignOut.
    void disconnect();
    void logout();
    int getConnectionStatus() const;
    QString currentUserId() const;

    // Sending. Returns the message as stored (messageId 0 when its type is not stored).
    IMMessage sendMessage(int conversationType, const QString& targetId, IMMessageContentPtr content,
                          const QString& pushContent, const QString& pushData, SendSuccess success, SendError error);
    // Pictures travel inside the message, so this is sendMessage under the media name.
    IMMessage sendMediaMessage(int conversationType, const QString& targetId, IMMessageContentPtr content,
                               const QString& pushContent, const QString& pushData, SendSuccess success,
                               SendError error);

    // The local store.
    IMMessageStore& messageStore() { return *m_store; }
    QList<IMConversation> getConversationList(const QList<int>& conversationTypes) const;
    std::optional<IMConversation> getConversation(int conversationType, const QString& targetId) const;
    QList<IMMessage> getLatestMessages(int conversationType, const QString& targetId, int count) const;
    QList<IMMessage> getHistoryMessages(int conversationType, const QString& targetId, qint64 oldestMessageId,
                                        int count) const;
    std::optional<IMMessage> getMessage(qint64 messageId) const;
    int getMessageCount(int conversationType, const QString& targetId) const;
    bool deleteMessages(const QList<qint64>& messageIds);
    bool clearMessages(int conversationType, const QString& targetId);
    bool clearMessagesUnreadStatus(int conversationType, const QString& targetId);
    bool removeConversation(int conversationType, const QString& targetId);
    bool setConversationToTop(int conversationType, const QString& targetId, bool isTop);
    int getTotalUnreadCount() const;
    int getUnreadCount(const QList<int>& conversationTypes) const;
    int getUnreadCount(int conversationType, const QString& targetId) const;

    // The folder where received pictures are kept.
    QString mediaFolder() const;

private:
    class Core;
    std::unique_ptr<IMMessageStore> m_store;
    QThread* m_thread = nullptr;
    Core* m_core = nullptr;   // lives on m_thread
};
