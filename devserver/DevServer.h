#pragma once
// A server that speaks the client's protocol on loopback: the reply envelope, "para"
// decryption under the session key, the RSA login with a development key pair, the session
// cookie "token", codes 401/403 and multipart uploads. Tests run it in-process, script the
// reply of any path and read back what the client sent; the devserver program serves demo
// data from fixture files.
#include <QHash>
#include <QHostAddress>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <typeinfo>

#include "devserver/DevClock.h"

class QHttpServer;
class QUrl;
class UploadStore;
class QHttpServerRequest;
class QHttpServerResponder;

struct DevUploadedFile {
    QString name;
    QString fileName;
    QString contentType;
    QByteArray bytes;
};

struct DevRequest {
    QString path;                   // relative path, no leading "/"
    QByteArray operatorKey;         // the "X-Devserver-Key" header, empty when none was sent
    QByteArray rawBody;
    QByteArray contentType;
    QMap<QString, QString> form;    // form fields (url-encoded or multipart text parts)
    QList<DevUploadedFile> files;   // multipart file parts in order
    QByteArray cookieHeader;        // the raw "Cookie" header, empty when none was sent
    bool hasCookie = false;
    QString token;                  // the "token" of the Cookie header
    QString deviceId;               // the "deviceId" of the Cookie header
    QString sessionKey;             // first 16 characters of the token, or null
    QString paraPlain;              // "para" deciphered (AES, or RSA on the login path)
    bool paraDecrypted = false;
    QJsonObject params;             // paraPlain as a JSON object, when it is one
    qint64 userId = 0;              // the user of a known session token, 0 otherwise
    QHostAddress peer;              // the address the request came from
};

// A whole number sent as a JSON number or as a text of one (" 12", "12.0"); none for anything
// else: a fraction, a number too large to be an id, a text that is no number, another type.
std::optional<qint64> devWholeNumber(const QJsonValue& v);

// The server's text for a request whose token is unknown or expired.
inline const QString kSessionEndedText = QStringLiteral("用户令牌过期，请重新登录");

// Holds the replies given to it until it opens (a test's way of ordering replies without
// timing): `reply.gate = gate;` in a handler, later `gate->open()`. Replies held when the server
// goes are dropped.
class DevReplyGate : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    bool isOpen() const { return m_open; }
    void open()
    {
        m_open = true;
        emit opened();
    }
signals:
    void opened();

private:
    bool m_open = false;
};

// The order replies arrive in, as a setting: with a seed, each reply (and each frame of the chat
// relay) is held for a time drawn from the seed, the path and how many times the path was asked
// before, up to kMaxDelayMs; the same seed holds the same reply for the same time in every run,
// whatever else runs beside it. Faults that show only when one reply overtakes another then show
// on any machine, and a failing seed replays them. Without a seed nothing waits.
class DevReplyOrder {
public:
    static constexpr int kMaxDelayMs = 300;
    // The environment variable the suites read their seed from (a whole number).
    static constexpr const char* kSeedVariable = "SA_REPLY_ORDER_SEED";
    // The seed the environment names; none when it is unset, empty or not a whole number.
    static std::optional<quint64> seedFromEnvironment();

    void setSeed(std::optional<quint64> seed);
    std::optional<quint64> seed() const;
    // The time to hold the next reply of `key` (a path, a chat user); 0 without a seed.
    int nextDelayMs(const QString& key);
    // The delay the n-th (from 0) reply of `key` gets under `seed`.
    static int delayMs(quint64 seed, const QString& key, quint64 n);

private:
    mutable QMutex m_mutex;
    std::optional<quint64> m_seed;
    QHash<QString, quint64> m_counts;
};

struct DevReply {
    int httpStatus = 200;
    std::optional<QByteArray> rawBody;     // sent as it is when set
    qint64 code = 200;
    QString message = QStringLiteral("操作成功");
    std::optional<QJsonValue> data;        // JSON value of the result
    std::optional<QString> dataText;       // or the data text itself (enciphered like data)
    bool encrypt = true;                   // encipher data or dataText under the session key
    QList<QPair<QByteArray, QByteArray>> headers;
    int delayMs = 0;
    bool never = false;                    // hold the connection and never answer
    std::shared_ptr<DevReplyGate> gate;    // hold the answer until the gate opens
    std::optional<QByteArray> contentType; // the body's type when set (pictures, pages)

    static DevReply success(const QJsonValue& data = QJsonValue(QJsonValue::Undefined), bool encrypt = true);
    static DevReply plain(const QJsonValue& data);   // success with unenciphered data
    // The data field exactly as given, not enciphered: a test's own cipher text (under another
    // key, say) or a broken one. Anything else a reply carries is enciphered unless asked.
    static DevReply clearText(const QString& dataText);
    static DevReply failure(qint64 code, const QString& message);
    // What every service answers to a request without a live session.
    static DevReply sessionEnded();
    static DevReply raw(const QByteArray& body, int httpStatus = 200);
};

struct DevUser {
    qint64 userId = 0;
    qint64 schoolId = 0;
    QString loginName;              // student or staff number
    QString email;
    QString password;
    qint64 userType = 1;            // 1 student, other values staff
};

class DevServer : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<DevReply(const DevRequest&)>;

    explicit DevServer(QObject* parent = nullptr);
    ~DevServer() override;

    // Listens on 127.0.0.1; port 0 picks a free one. Returns the port, 0 on failure.
    quint16 listen(quint16 port = 0);
    quint16 port() const { return m_port; }
    QString baseUrl() const;

    // The one store of uploaded pictures: every feature's upload route keeps its pictures here,
    // so that no two uploads of the server ever share an address.
    UploadStore& uploads();

    // The one clock of the server, which every world reads; tests set it here.
    DevClock& clock() { return m_clock; }

    // The worlds installed on the server, by their type, so that one piece reads another's live
    // records (the demo notices do); a world installed again takes the place of the first. Held
    // weakly: the routes keep a world alive.
    template <class World>
    void addWorld(const std::shared_ptr<World>& world)
    {
        QMutexLocker lock(&m_mutex);
        m_worlds.insert(QByteArray(typeid(World).name()), std::weak_ptr<void>(world));
    }
    template <class World>
    std::shared_ptr<World> world() const
    {
        QMutexLocker lock(&m_mutex);
        return std::static_pointer_cast<World>(m_worlds.value(QByteArray(typeid(World).name())).lock());
    }
    // A world the server itself holds for its whole life (the school's one register of lessons),
    // until another of its type takes its place.
    template <class World>
    void ownWorld(const std::shared_ptr<World>& world)
    {
        addWorld(world);
        QMutexLocker lock(&m_mutex);
        m_owned.insert(QByteArray(typeid(World).name()), std::shared_ptr<void>(world));
    }

    // Scripted replies; a scripted path wins over the built-in login and the fixtures.
    void setHandler(const QString& path, Handler handler);
    // The handler of `path`, so that a test can wrap it (to hold a reply back, say); empty if none.
    Handler handler(const QString& path) const { return m_handlers.value(path); }
    void removeHandler(const QString& path);
    // Every path with a handler, sorted (a test walks the routes the demo serves).
    QStringList handlerPaths() const;
    void clearHandlers();

    // Fixture files: <dir>/<service>/<method>.json hold the data of
    // "velmora-webapp/app/service/<service>/<method>"; <method>.<userId>.json wins for one user.
    void setFixtureDir(const QString& dir);
    QString fixtureDir() const { return m_fixtureDir; }
    // Services that need a session answer 401 to unknown tokens when this is on.
    void setRequireSession(bool on) { m_requireSession = on; }
    // Every reply from now on waits this many milliseconds more (a slow network); 0: none.
    void setReplyDelay(int ms) { m_replyDelayMs = ms; }
    // The order replies arrive in (DevReplyOrder): a new server takes its seed from the
    // environment (SA_REPLY_ORDER_SEED), as the suites do; the demo program turns it off.
    DevReplyOrder& replyOrder() { return m_replyOrder; }
    // The demo's data names the server's own pictures and pages by paths relative to the server
    // ("static/menu/leave.png"). With this on, every reply hands them out made absolute from the
    // server's base URL at the moment it answers, so that the demo works on any port. Off by
    // default: a test's scripted replies go out exactly as written.
    void setAbsoluteAddresses(bool on) { m_absoluteAddresses = on; }
    bool absoluteAddresses() const { return m_absoluteAddresses; }
    // A path into the trees the server serves its files from ("static/...", "/static/...",
    // "velmora-webapp/static/..."): one path, no scheme, no host, no "..", no list.
    static bool isServerPath(const QString& text);
    // Whether a reply field names a picture or page by its key: "url", "path" (an upload's
    // answer), and keys ending in "Url", "Portrait", "Icon" or "Flag" ("userPortrait",
    // "posterUrl", "menuIcon", "groupFlag"). Other fields hold what users and records say.
    static bool isAddressField(const QString& key);
    // `value` with every address field (at any depth, in lists too) whose text is a server path
    // made absolute under `base` (the server's own base URL); anything else as it is, a user's
    // text that looks like a path too.
    static QJsonValue withAbsoluteAddresses(const QJsonValue& value, const QString& base);

    void addUser(const DevUser& user);
    std::optional<DevUser> user(qint64 userId) const;
    bool setPassword(qint64 userId, const QString& password);
    // Starts a session for a user as the login does; returns the token.
    QString openSession(qint64 userId);
    void endSession(const QString& token);
    // The user whose user id, log-in name or e-mail is `text`.
    std::optional<DevUser> findUser(const QString& text) const;
    // Ends every session of the user, as an expiry on a real server does: its tokens are
    // answered 401 from now on. Returns how many ended; sessionsEnded() tells the chat relay.
    int endSessionsOf(qint64 userId);

    // The operator's routes (a notice sent, a session ended, the position moved) act for the
    // developer at this machine and nobody else: each request comes from loopback and carries,
    // in the header kOperatorKeyHeader, the key this server made at its start. The program keeps
    // the key in a file only its user can read (operatorKeyFile); a test in-process takes it from
    // here.
    static const QByteArray kOperatorKeyHeader;
    QString operatorKey() const { return m_operatorKey; }
    // Sets `path`'s handler behind the key: a request from elsewhere, without the key or with
    // another is answered 403 with the reason, and the handler never sees it.
    void setOperatorHandler(const QString& path, Handler handler);
    // The refusal an operator route gives `req`; none when it may pass.
    std::optional<DevReply> operatorRefusal(const DevRequest& req) const;
    // Where the program keeps the key of its server on `port`
    // (<data home>/student-affairs-devserver/operator-key-<port>).
    static QString operatorKeyFile(quint16 port);
    // Writes the key to `file` (folders made), readable and writable by its user alone (0600).
    bool writeOperatorKey(const QString& file, QString* error) const;
    // The command line's side of an operator route: posts `body` to `url` with the key read from
    // `keyFile` (the server's own file for the URL's port when empty). Answers the HTTP status
    // (0 when no answer came) and the body; `error` says why nothing was sent or what failed.
    struct OperatorAnswer {
        int status = 0;
        QByteArray body;
        QString error;
    };
    static OperatorAnswer postOperator(const QUrl& url, const QJsonObject& body, const QString& keyFile);

    // The control path that ends a user's sessions on a running server (the devserver's
    // "--end-session --to USER"): POST {"user": "<log-in name or user id>"}, an operator route.
    static const QString kEndSessionPath;
    // Its answer to `req` once the key has passed (public for the tests of its refusals).
    DevReply endSessionControl(const DevRequest& req);
    // The command line's side: asks the server on 127.0.0.1:`port` to end `user`'s sessions and
    // prints its answer. 0 when they ended, 1 when refused or unreachable, 2 without a user.
    static int endSessionFromCommandLine(quint16 port, const QString& user, const QString& keyFile = QString());

    QList<DevRequest> requests() const;
    std::optional<DevRequest> lastRequest(const QString& path) const;
    int requestCount(const QString& path) const;
    void clearRequests();

    static QString devPrivateKeyPem();
    static QString devPublicKeyPem();
    // The data text as the server sends it: Base64 AES under the key, or plain JSON.
    static QString encodeData(const QJsonValue& data, const QString& key, bool encrypt);

signals:
    void requestReceived(const QString& path);
    // The user's sessions were ended (endSessionsOf): its chat connection goes too.
    void sessionsEnded(qint64 userId);

private:
    DevRequest parseRequest(const QHttpServerRequest& request) const;
    DevReply dispatch(DevRequest& req);
    DevReply login(const DevRequest& req);
    void respond(const DevRequest& req, const DevReply& reply, QHttpServerResponder&& responder);

    std::unique_ptr<QHttpServer> m_server;
    quint16 m_port = 0;
    QString m_fixtureDir;
    bool m_requireSession = false;
    bool m_absoluteAddresses = false;
    int m_replyDelayMs = 0;
    DevReplyOrder m_replyOrder;
    QHash<QString, Handler> m_handlers;
    QHash<qint64, DevUser> m_users;
    QHash<QString, qint64> m_sessions;    // token -> user id
    mutable QMutex m_mutex;
    QList<DevRequest> m_requests;
    std::unique_ptr<UploadStore> m_uploads;
    QHash<QByteArray, std::weak_ptr<void>> m_worlds;
    QHash<QByteArray, std::shared_ptr<void>> m_owned;
    DevClock m_clock;
    QString m_operatorKey;
};
