#pragma once
// The chat relay of the development server: a WebSocket endpoint that accepts a user's chat
// token, routes private and group messages between connected users (keeping them for users
// who are offline) and sends the system's notices.
//
// The relay stamps every message with the sender of the socket's session, so a client cannot
// send as another user; the system accounts (ids 1 to 9999) exist only inside the relay, get
// no token, and are the only senders of the system's notice types ("QV:...").
//
// Customer-service messages (conversation type 5) go to the relay's service account only,
// which answers each with a fixed greeting in the same conversation.
//
// Frames are JSON text. Client to relay: {"type":"auth","token"}, {"type":"send","seq",
// "conversationType","targetId","objectName","content" (Base64 body)}, {"type":"delivered",
// "messageUId"}. Relay to client: {"type":"auth_ok","userId"}, {"type":"auth_fail","code":31004},
// {"type":"ack","seq","messageUId","sentTime"}, {"type":"nack","seq","code"},
// {"type":"message","messageUId","conversationType","targetId","senderUserId","objectName",
// "content","sentTime","left"}, {"type":"status","code"} (6: logged in elsewhere, 31004: token
// no longer valid).
#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>
#include <functional>
#include <memory>
#include <optional>

class DevServer;
class DevReplyOrder;
class QCommandLineParser;
class QWebSocket;
class QWebSocketServer;

// A notice of the system: object name, body, receiver and the system account it comes from.
struct ChatNotice {
    QString objectName;
    QJsonValue content;           // the body: a JSON object (sent as its compact text) or a text
    qint64 toUserId = 0;          // the receiver; 0 with a group: every member
    QString senderId;             // a system account; empty: the default for the object name
    int conversationType = 1;     // 1 private (from the system account), 3 group, 6 system
    QString targetId;             // the group id of a group notice
    // What the notice tells of (a check or an activity taken back), done once it has been sent
    // and never for a notice refused; not part of its JSON.
    std::function<void()> whenSent;

    static std::optional<ChatNotice> fromJson(const QJsonObject& object, QString* error);
};

class ChatRelay : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kMaxSystemAccountId = 9999;
    // The customer service (conversation type 5): the one account users write to there; it
    // answers every message with kCustomerServiceGreeting. The client's default
    // AppConfig::customerServiceId() names it.
    static constexpr qint64 kCustomerServiceAccount = 9000;
    static const QString kCustomerServiceGreeting;
    // HTTP path of the development server that sends a notice (POST, JSON body of ChatNotice:
    // "objectName", "toUserId", "content", and optional "senderId", "conversationType", "targetId").
    static const QString kNoticePath;
    // The chat server call that hands a user the chat token (only the user's own).
    static const QString kTokenServicePath;

    explicit ChatRelay(QObject* parent = nullptr);
    ~ChatRelay() override;

    // Listens on 127.0.0.1; port 0 picks a free one. Returns the port, 0 on failure.
    quint16 listen(quint16 port = 0);
    QUrl url() const;

    // Tokens are derived from this secret (a random one unless set), so a fixed secret gives
    // the same tokens in every run.
    void setTokenSecret(const QByteArray& secret);
    QString tokenForUser(qint64 userId) const;     // empty for system accounts and bad ids
    // Replaces the user's token; the old one is refused from now on.
    QString issueNewToken(qint64 userId);
    std::optional<qint64> userForToken(const QString& token) const;
    // Ends the user's live sessions with status 31004 (their token is no longer good).
    void invalidateSessions(qint64 userId);

    void setGroupMembers(qint64 groupId, const QList<qint64>& members);
    QList<qint64> groupMembers(qint64 groupId) const;

    // Sends a notice; false (with the reason) when the notice is not acceptable.
    bool sendNotice(const ChatNotice& notice, QString* error = nullptr);
    // Sends a notice as the notice path does: the notice hook sees it first (on the relay's
    // thread; call it there).
    bool sendAsNoticePath(ChatNotice notice, QString* error = nullptr);
    // The system account that sends notices of an object name when none is given.
    static QString defaultSystemSender(const QString& objectName);

    bool isOnline(qint64 userId) const;
    int pendingCount(qint64 userId) const;
    // The user a posted notice's "toUserId" names, as --end-session takes a user: a user id,
    // log-in name or e-mail of the server's users, or a user id the relay knows (online, with
    // frames waiting, or a member of one of its groups: a relay tried without a school). 0 when
    // nothing is named (a group's notice then reaches every member); none, with the reason, when
    // the text names nobody, so that no notice is "sent" to nobody. On the relay's thread.
    std::optional<qint64> noticeReceiver(const QJsonValue& named, QString* error) const;

    // Adds the notice path and the token service to the development server. The server's paths
    // in notices go out as addresses on that server when it hands out absolute addresses.
    void installRoutes(DevServer& server);
    // The server whose routes the relay serves (none before installRoutes).
    DevServer* server() const;
    // Sees every notice posted to the notice path before it is sent (on the relay's thread), so
    // that the chat world can record the requests a demo notice asks the user to answer; what it
    // hands back is done once the notice has been sent (never for one refused).
    using NoticeHook = std::function<std::function<void()>(ChatNotice& notice)>;
    void setNoticeHook(NoticeHook hook) { m_noticeHook = std::move(hook); }
    // The order frames arrive in, as the server's replies (DevServer::replyOrder): with a seed
    // from the environment, each frame to a user is held for a time drawn from it, in the order
    // they were sent (one connection's frames never overtake each other).
    DevReplyOrder& replyOrder() { return *m_replyOrder; }

    // The program's command line: relay options, and a client mode that sends a notice to a
    // running development server ("--send-notice --to 10001 --object QV:... --body {...}").
    static void addCommandLineOptions(QCommandLineParser& parser);
    static bool isSendNoticeCall(const QCommandLineParser& parser);
    static int sendNoticeFromCommandLine(const QCommandLineParser& parser);
    // Applies the relay options, listens, installs the routes and prints the address.
    bool startFromCommandLine(const QCommandLineParser& parser, DevServer& server);

signals:
    void messageRouted(qint64 toUserId, const QJsonObject& frame);

private:
    void onNewConnection();
    void onFrame(QWebSocket* socket, const QString& text);
    void onAuth(QWebSocket* socket, const QJsonObject& frame);
    void onSend(QWebSocket* socket, qint64 userId, const QJsonObject& frame);
    void deliver(qint64 toUserId, const QJsonObject& message);
    void flushOutbox(qint64 userId);
    void sendFrame(QWebSocket* socket, const QJsonObject& frame);
    // Closes the socket after the frames it was sent.
    void closeAfterFrames(QWebSocket* socket);
    // Sends the frame (or closes) now, or holds it for a time drawn by the reply order.
    void hold(QWebSocket* socket, const QString& text, bool close);
    // Sends the held frames of `socket` that are due, and waits for the next.
    void releaseHeld(QWebSocket* socket);
    QString derivedToken(qint64 userId, int generation) const;
    QJsonObject makeMessage(int conversationType, const QString& targetId, const QString& senderId,
                            const QString& objectName, const QString& content);

    QWebSocketServer* m_server = nullptr;
    QByteArray m_secret;
    QHash<qint64, int> m_tokenGeneration;
    QHash<QWebSocket*, qint64> m_sockets;        // 0 until authenticated
    QHash<qint64, QWebSocket*> m_online;
    QHash<qint64, QList<QJsonObject>> m_outbox;  // kept until the receiver confirms
    QHash<qint64, QList<qint64>> m_groups;
    qint64 m_nextUid = 1;
    NoticeHook m_noticeHook;
    QPointer<DevServer> m_addressServer;
    std::unique_ptr<DevReplyOrder> m_replyOrder;
    QElapsedTimer m_sinceStart;
    struct HeldFrame {
        qint64 due = 0;                           // on m_sinceStart
        QString text;
        bool close = false;                       // the socket closes here
    };
    QHash<QWebSocket*, QList<HeldFrame>> m_held;
};
