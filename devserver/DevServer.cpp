/*
 * Answers HTTP calls on the loopback address. The constructor's missing handler carries a request
 * through its whole life: `parseRequest` resolves the session and decrypts `para`, the request is
 * logged, `dispatch` picks a registered handler, a built-in route or a fixture file, and `respond`
 * wraps the result in a JSON envelope and writes it now or later. The session table ties these
 * steps together: log-in puts a token in it, parsing looks the token up, and the token's first 16
 * characters are the key for `para` and for encrypted data. Operator routes are checked against a
 * separate key instead, which the server can write to a file and `postOperator` reads back.
 * `listen` has to run before anything that builds an address or key file name from the port.
 */
#include "DevServer.h"
#include "UploadStore.h"

#include <QPointer>
#include <QTcpSocket>
#include "foundation/net/AES.h"
#include "foundation/net/RSAUtil.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QHttpServer>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QHttpServerResponse>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTextStream>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

// Written without a leading slash, because `parseRequest` strips slashes from the path before it
// is compared with these.
const QString kLogin = QStringLiteral("velmora-webapp/app/login");
const QString kLogout = QStringLiteral("velmora-webapp/web/logout");
const QString kServicePrefix = QStringLiteral("velmora-webapp/app/service/");

QString readResource(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// A name without "=" gets an empty value, and of two pairs with the same name the later one stays.
QMap<QString, QString> parseUrlEncoded(const QByteArray& body)
{
    QMap<QString, QString> out;
    for (const QByteArray& pair : body.split('&')) {
        if (pair.isEmpty()) {
            continue;
        }
        const qsizetype eq = pair.indexOf('=');
        QByteArray k = eq < 0 ? pair : pair.left(eq);
        QByteArray v = eq < 0 ? QByteArray() : pair.mid(eq + 1);
        // Plus signs become spaces before the percent decoding. The other way round, an escaped
        // plus would be lost: "1%2B2+3" must give "1+2 3", and Base64 text in `para` depends on
        // it.
        k.replace('+', ' ');
        v.replace('+', ' ');
        out.insert(QUrl::fromPercentEncoding(k), QUrl::fromPercentEncoding(v));
    }
    return out;
}

// Finds one parameter of a header such as `form-data; name="a"; filename="b.png"` and strips its
// quotes. The name has to stand at the start of a trimmed part, so asking for "name" does not hit
// "filename". Without a match the result is empty.
QByteArray headerParam(const QByteArray& header, const QByteArray& name)
{
    for (QByteArray part : header.split(';')) {
        part = part.trimmed();
        if (part.startsWith(name + '=')) {
            QByteArray v = part.mid(name.size() + 1);
            if (v.startsWith('"') && v.endsWith('"') && v.size() >= 2) {
                v = v.mid(1, v.size() - 2);
            }
            return v;
        }
    }
    return {};
}

// Walks from delimiter to delimiter: at the top of each round `pos` stands on one. Two dashes
// after it mark the end of the body, and a part with no further delimiter behind it is dropped as
// incomplete.
void parseMultipart(const QByteArray& body, const QByteArray& boundary, DevRequest& req)
{
    const QByteArray delimiter = "--" + boundary;
    qsizetype pos = body.indexOf(delimiter);
    while (pos >= 0) {
        pos += delimiter.size();
        if (body.mid(pos, 2) == "--") {
            break;
        }
        pos += 2; // CRLF
        const qsizetype headerEnd = body.indexOf("\r\n\r\n", pos);
        const qsizetype next = body.indexOf(delimiter, pos);
        if (headerEnd < 0 || next < 0) {
            break;
        }
        const QByteArray headers = body.mid(pos, headerEnd - pos);
        // Skips the 4 bytes of the blank line and leaves out the CRLF that belongs to the next
        // delimiter. With `headerEnd` 100 and `next` 120 the content starts at 104 and is 14 bytes
        // long, so bytes 118 and 119 stay out.
        const QByteArray content = body.mid(headerEnd + 4, next - headerEnd - 4 - 2);
        QByteArray disposition;
        QByteArray type;
        for (const QByteArray& line : headers.split('\n')) {
            const QByteArray l = line.trimmed();
            // The header name is compared in lower case, but the value is cut from the untouched
            // line, so a file name keeps its capitals. 20 and 13 are the lengths of the two header
            // names with their colons.
            if (l.toLower().startsWith("content-disposition:")) disposition = l.mid(20).trimmed();
            if (l.toLower().startsWith("content-type:")) type = l.mid(13).trimmed();
        }
        const QString name = QString::fromUtf8(headerParam(disposition, "name"));
        // The presence of a file name decides where a part goes: files keep their bytes as they
        // came, other fields are decoded as UTF-8 text into the form.
        if (disposition.contains("filename=")) {
            req.files.append({name, QString::fromUtf8(headerParam(disposition, "filename")),
                              QString::fromUtf8(type), content});
        } else {
            req.form.insert(name, QString::fromUtf8(content));
        }
        pos = next;
    }
}

QHttpServerResponder::StatusCode statusOf(int code)
{
    return static_cast<QHttpServerResponder::StatusCode>(code);
}

} // namespace

// Null and undefined data leave `r.data` unset, and `respond` then writes an envelope without a
// "data" field rather than one holding null.
DevReply DevReply::success(const QJsonValue& data, bool encrypt)
{
    DevReply r;
    if (!data.isUndefined() && !data.isNull()) {
        r.data = data;
    }
    r.encrypt = encrypt;
    return r;
}

DevReply DevReply::plain(const QJsonValue& data)
{
    return success(data, false);
}

// The text goes into the envelope as it stands: `respond` takes `dataText` ahead of `data` and
// does not rewrite addresses in it.
DevReply DevReply::clearText(const QString& dataText)
{
    DevReply r;
    r.dataText = dataText;
    r.encrypt = false;
    return r;
}

// The code travels inside the envelope. `httpStatus` is not touched, so the client has to read the
// body to learn of the failure.
DevReply DevReply::failure(qint64 code, const QString& message)
{
    DevReply r;
    r.code = code;
    r.message = message;
    return r;
}

DevReply DevReply::sessionEnded()
{
    return failure(401, kSessionEndedText);
}

// The body bypasses the envelope and the encryption. `respond` sends it as plain text unless the
// caller also sets `contentType`, as `operatorAnswer` does.
DevReply DevReply::raw(const QByteArray& body, int httpStatus)
{
    DevReply r;
    r.rawBody = body;
    r.httpStatus = httpStatus;
    return r;
}

// Sets no route on the QHttpServer, so that requests fall to the missing handler whatever their
// path, and routing stays in `dispatch`, where handlers can be added and removed while the server
// runs.
DevServer::DevServer(QObject* parent) : QObject(parent), m_server(std::make_unique<QHttpServer>())
{
    // Registers the resource holding the log-in key pair explicitly, since a linker may drop the
    // automatic registration when the resource sits in a static library.
    Q_INIT_RESOURCE(devserver_keys);
    // 32 random bytes from the system's source: a key nobody guesses.
    QByteArray key(32, Qt::Uninitialized);
    // `fillRange` counts in 32-bit words, not bytes: 32 / 4 = 8 words. The hex form below is then
    // 64 characters long.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(key.data()), key.size() / int(sizeof(quint32)));
    m_operatorKey = QString::fromLatin1(key.toHex());
    m_uploads.reset(new UploadStore(*this));
    m_replyOrder.setSeed(DevReplyOrder::seedFromEnvironment());
    m_server->setMissingHandler([this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
        DevRequest req = parseRequest(request);
        {
            // Held for the append alone. A handler or a slot may call `requests` or `lastRequest`,
            // which take the same non-recursive mutex and would deadlock if it were still locked
            // during `dispatch`.
            QMutexLocker lock(&m_mutex);
            m_requests.append(req);
        }
        emit requestReceived(req.path);
        const DevReply reply = dispatch(req);
        respond(req, reply, std::move(responder));
    });
}

// Defined here, where QHttpServer is a complete type, which its owning pointer needs in order to
// delete it.
DevServer::~DevServer() = default;

// An unset variable or one that is not a whole number gives no seed, which turns the delays off.
// "0" is a valid seed and turns them on.
std::optional<quint64> DevReplyOrder::seedFromEnvironment()
{
    bool ok = false;
    const quint64 seed = qEnvironmentVariable(kSeedVariable).trimmed().toULongLong(&ok);
    return ok ? std::optional<quint64>(seed) : std::nullopt;
}

// The counts start over with the seed, so setting the same seed again replays the same delays from
// the first one.
void DevReplyOrder::setSeed(std::optional<quint64> seed)
{
    QMutexLocker lock(&m_mutex);
    m_seed = seed;
    m_counts.clear();
}

std::optional<quint64> DevReplyOrder::seed() const
{
    QMutexLocker lock(&m_mutex);
    return m_seed;
}

// Each key has its own count, so a path's third delay is the same however requests to other paths
// fall between. Without a seed the answer is 0 and no count moves.
int DevReplyOrder::nextDelayMs(const QString& key)
{
    QMutexLocker lock(&m_mutex);
    if (!m_seed) return 0;
    return delayMs(*m_seed, key, m_counts[key]++);
}

int DevReplyOrder::delayMs(quint64 seed, const QString& key, quint64 n)
{
    // FNV-1a of the key (qHash is seeded anew in every process), then splitmix64: the same
    // seed, key and count give the same delay in every run and on every machine.
    quint64 h = 0xcbf29ce484222325ULL;
    // The cast to `quint8` matters for bytes above 0x7F: where `char` is signed they would be
    // sign-extended, and the hash would differ between platforms.
    for (const char c : key.toUtf8()) {
        h = (h ^ quint8(c)) * 0x100000001b3ULL;
    }
    // The odd multiplier spreads successive counts over the 64 bits. For n = 0 the term vanishes
    // and the mix starts from seed and key alone.
    quint64 z = seed ^ h ^ (n * 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    z ^= z >> 31;
    // The `+ 1` makes the maximum itself reachable: with a maximum of 40 the remainder of 41 lies
    // between 0 and 40.
    return int(z % quint64(kMaxDelayMs + 1));
}

UploadStore& DevServer::uploads() { return *m_uploads; }

// Port 0 lets the system choose a free one, so the port returned is the one to use, not the one
// asked for. A return of 0 means that listening failed.
quint16 DevServer::listen(quint16 port)
{
    m_port = m_server->listen(QHostAddress::LocalHost, port);
    return m_port;
}

// Takes a JSON number or a text that holds one: 12, " 12 " and "1e3" (1000) pass, while 12.5, an
// empty text, a boolean and null give nothing.
std::optional<qint64> devWholeNumber(const QJsonValue& v)
{
    double d = 0;
    if (v.isDouble()) {
        d = v.toDouble();
    } else if (v.isString()) {
        bool ok = false;
        d = v.toString().trimmed().toDouble(&ok);
        if (!ok) return std::nullopt;
    } else {
        return std::nullopt;
    }
    // 9e15 lies just under 2^53 (about 9.007e15), up to which a double holds each whole number
    // exactly, so the conversion below neither rounds nor overflows. Infinity and NaN have to go
    // first, because `floor` leaves infinity equal to itself.
    if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9e15) return std::nullopt;
    return qint64(d);
}

QString DevServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1/").arg(m_port);
}

// The whole text must be a path under static/, with or without the leading slash and application
// prefix. A complete URL or a query does not match, since ":" and "?" are not allowed characters,
// and ".." needs its own test because single dots are allowed.
bool DevServer::isServerPath(const QString& text)
{
    static const QRegularExpression path(QStringLiteral("^/?(velmora-webapp/)?static/[A-Za-z0-9_./-]+$"));
    return path.match(text).hasMatch() && !text.contains(QLatin1String(".."));
}

// Matches whole words or endings, with case: "url" and "avatarUrl" count, "avatarurl" does not. An
// ending needs something before it, so a bare "Icon" does not count either.
bool DevServer::isAddressField(const QString& key)
{
    static const QStringList words{QStringLiteral("url"), QStringLiteral("path")};
    static const QStringList endings{QStringLiteral("Url"), QStringLiteral("Portrait"), QStringLiteral("Icon"),
                                     QStringLiteral("Flag")};
    if (words.contains(key)) return true;
    return std::any_of(endings.cbegin(), endings.cend(),
                       [&key](const QString& end) { return key.size() > end.size() && key.endsWith(end); });
}

namespace {
// Rebuilds the value with its server paths made absolute. A string changes only if its field is an
// address field and its text is a server path, so a message that merely mentions such a path stays
// as written.
QJsonValue absoluteIn(const QJsonValue& value, const QString& base, bool addressField)
{
    if (value.isString()) {
        const QString text = value.toString();
        if (!addressField || !DevServer::isServerPath(text)) return value;
        // The base ends in a slash, so a leading one is cut: "/static/a.png" and "static/a.png"
        // give the same address.
        return base + (text.startsWith(QLatin1Char('/')) ? text.mid(1) : text);
    }
    if (value.isArray()) {
        QJsonArray array = value.toArray();
        // Elements inherit the flag of the field that holds the array, so the texts in
        // `"photoUrl": ["static/a.png"]` are rewritten. Objects inside decide anew for each key.
        for (qsizetype i = 0; i < array.size(); ++i) array[i] = absoluteIn(array.at(i), base, addressField);
        return array;
    }
    if (value.isObject()) {
        QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            it.value() = absoluteIn(it.value(), base, DevServer::isAddressField(it.key()));
        return object;
    }
    return value;
}
} // namespace

// Starts with the flag off: a bare string at the top has no field name to say that it is an
// address, and is returned unchanged.
QJsonValue DevServer::withAbsoluteAddresses(const QJsonValue& value, const QString& base)
{
    return absoluteIn(value, base, false);
}

// The path is written without a leading slash. A second handler for a path replaces the first, and
// since `dispatch` looks here before its built-in routes, a handler can also stand in for log-in
// or logout.
void DevServer::setHandler(const QString& path, Handler handler) { m_handlers.insert(path, std::move(handler)); }
QStringList DevServer::handlerPaths() const
{
    QStringList paths = m_handlers.keys();
    paths.sort();
    return paths;
}

void DevServer::removeHandler(const QString& path) { m_handlers.remove(path); }
void DevServer::clearHandlers() { m_handlers.clear(); }
void DevServer::setFixtureDir(const QString& dir) { m_fixtureDir = dir; }

// The user id is the key: adding a user with a known id replaces the earlier record.
void DevServer::addUser(const DevUser& user) { m_users.insert(user.userId, user); }

// Hands out a copy, so changes to it do not reach the server's record; `setPassword` edits the
// stored one.
std::optional<DevUser> DevServer::user(qint64 userId) const
{
    const auto it = m_users.constFind(userId);
    return it == m_users.cend() ? std::nullopt : std::optional<DevUser>(*it);
}

// Open sessions go on after the change. A caller that wants them closed also calls
// `endSessionsOf`.
bool DevServer::setPassword(qint64 userId, const QString& password)
{
    auto it = m_users.find(userId);
    if (it == m_users.end()) {
        return false;
    }
    it->password = password;
    return true;
}

QString DevServer::openSession(qint64 userId)
{
    // 32 hex characters: the client's session key is the first 16.
    QString token;
    for (int i = 0; i < 4; ++i) {
        // Padded to 8 digits, so that a small number such as 0x1f gives "0000001f". Without the
        // zeros the token would come out shorter than 32 characters.
        token += QStringLiteral("%1").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    }
    m_sessions.insert(token, userId);
    return token;
}

// Closes one session quietly: an unknown token changes nothing, and `sessionsEnded` is not
// emitted, unlike in `endSessionsOf`.
void DevServer::endSession(const QString& token) { m_sessions.remove(token); }

// Log-in names and e-mail addresses are tried before ids, so for "1001" a user whose log-in name
// is "1001" wins over the user with id 1001.
std::optional<DevUser> DevServer::findUser(const QString& text) const
{
    const QString name = text.trimmed();
    if (name.isEmpty()) return std::nullopt;
    for (const DevUser& u : std::as_const(m_users)) {
        if (u.loginName == name || (!u.email.isEmpty() && u.email == name)) return u;
    }
    bool isNumber = false;
    const qint64 id = name.toLongLong(&isNumber);
    return isNumber ? user(id) : std::nullopt;
}

int DevServer::endSessionsOf(qint64 userId)
{
    int ended = 0;
    for (auto it = m_sessions.begin(); it != m_sessions.end();) {
        if (it.value() == userId) {
            // `erase` returns the entry after the removed one, so the iterator moves on just in
            // the other branch; advancing in both would skip entries.
            it = m_sessions.erase(it);
            ++ended;
        } else {
            ++it;
        }
    }
    // Emitted after the loop, when the tokens are gone, and also when the user had no session and
    // the count is 0.
    emit sessionsEnded(userId);
    return ended;
}

// Reaches a running server over HTTP instead of touching a session table of its own. The result is
// an exit code: 0 for done, 1 when the server refused or could not be reached, 2 when no user was
// named.
int DevServer::endSessionFromCommandLine(quint16 port, const QString& user, const QString& keyFile)
{
    QTextStream err(stderr);
    if (user.trimmed().isEmpty()) {
        err << "--end-session needs --to <log-in name or user id>\n";
        return 2;
    }
    const OperatorAnswer sent = postOperator(QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(port).arg(kEndSessionPath)),
                                             QJsonObject{{QStringLiteral("user"), user}}, keyFile);
    const QJsonObject answer = QJsonDocument::fromJson(sent.body).object();
    if (sent.status != 200 || answer.value(QStringLiteral("code")).toInt() != 200) {
        err << "session not ended: " << sent.error << "\n";
        return 1;
    }
    const QJsonObject data = answer.value(QStringLiteral("data")).toObject();
    QTextStream(stdout) << "ended " << data.value(QStringLiteral("sessions")).toInt() << " session(s) of "
                        << data.value(QStringLiteral("loginName")).toString() << " (user "
                        << data.value(QStringLiteral("userId")).toInteger() << ")" << Qt::endl;
    return 0;
}

const QByteArray DevServer::kOperatorKeyHeader = QByteArrayLiteral("X-Devserver-Key");

namespace {
// Gives the same number as HTTP status and as `code` in the body. The body is sent in clear,
// because an operator tool has no session key to decrypt it with.
DevReply operatorAnswer(int status, const QString& message, const QJsonObject& data = {})
{
    QJsonObject body{{QStringLiteral("code"), status}, {QStringLiteral("message"), message}};
    if (!data.isEmpty()) body.insert(QStringLiteral("data"), data);
    DevReply reply = DevReply::raw(QJsonDocument(body).toJson(QJsonDocument::Compact), status);
    reply.contentType = QByteArrayLiteral("application/json;charset=UTF-8");
    return reply;
}
} // namespace

// An empty result lets the request through; otherwise the reply to send is returned. The peer
// address is checked first, then whether a key was sent, then the key itself.
std::optional<DevReply> DevServer::operatorRefusal(const DevRequest& req) const
{
    // A tool of this machine's developer: nobody else sends notices, ends sessions or moves the
    // position, and no other program of this machine without the key either.
    if (!req.peer.isLoopback()) return operatorAnswer(403, QStringLiteral("only from this machine"));
    if (req.operatorKey.isEmpty()) {
        return operatorAnswer(403, QStringLiteral("no operator key: send the key of %1 in the %2 header")
                                       .arg(operatorKeyFile(m_port), QString::fromLatin1(kOperatorKeyHeader)));
    }
    // Compared in a time that does not tell how much of it was right.
    const QByteArray expected = m_operatorKey.toLatin1();
    // Differing bits pile up through OR, so a later match cannot undo an earlier mismatch: '7'
    // against '5' is 0x37 ^ 0x35 = 2 and keeps `differs` non-zero. The size is compared
    // separately, because the loop stops at the expected length and would not notice extra
    // characters behind a right key.
    quint8 differs = req.operatorKey.size() == expected.size() ? 0 : 1;
    for (qsizetype i = 0; i < expected.size(); ++i) {
        differs |= quint8(expected.at(i) ^ (i < req.operatorKey.size() ? req.operatorKey.at(i) : 0));
    }
    if (differs) {
        return operatorAnswer(403, QStringLiteral("wrong operator key: it is not the key of this server (%1)")
                                       .arg(operatorKeyFile(m_port)));
    }
    return std::nullopt;
}

// Stores a wrapper in the ordinary handler table, so `dispatch` needs no knowledge of operator
// routes and the handler does not run for a refused request.
void DevServer::setOperatorHandler(const QString& path, Handler handler)
{
    setHandler(path, [this, handler = std::move(handler)](const DevRequest& req) {
        if (auto refusal = operatorRefusal(req)) return *refusal;
        return handler(req);
    });
}

// Server and tool each work out this path, so they meet only when they run as the same user and
// name the same port. The port in the name keeps servers on different ports from overwriting each
// other's key.
QString DevServer::operatorKeyFile(quint16 port)
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation))
        .filePath(QStringLiteral("student-affairs-devserver/operator-key-%1").arg(port));
}

// The key is drawn anew for each DevServer object, so a file from an earlier run no longer fits
// and has to be written again.
bool DevServer::writeOperatorKey(const QString& file, QString* error) const
{
    const QFileInfo info(file);
    if (!QDir().mkpath(info.absolutePath())) {
        if (error) *error = QStringLiteral("%1: cannot make the folder").arg(file);
        return false;
    }
    // Made anew with the owner's rights alone, so that the key is never readable by others.
    QFile::remove(file);
    QFile out(file);
    // The permissions apply when the file is created, and `NewOnly` fails if one is still there,
    // so an old file's wider rights cannot carry over. `flush` is part of the check because
    // `write` may just fill the buffer and a full disk shows up later.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || out.write(m_operatorKey.toLatin1() + '\n') < 0 || !out.flush()) {
        if (error) *error = QStringLiteral("%1: %2").arg(file, out.errorString());
        return false;
    }
    return true;
}

// Blocks in a local event loop until the reply is finished, so the process needs a
// QCoreApplication. `status` stays 0 when no HTTP answer came.
DevServer::OperatorAnswer DevServer::postOperator(const QUrl& url, const QJsonObject& body, const QString& keyFile)
{
    OperatorAnswer result;
    // Without a key file given, the port in the URL selects the default one, so the URL should
    // name its port explicitly.
    const QString file = keyFile.isEmpty() ? operatorKeyFile(quint16(url.port(0))) : keyFile;
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("no operator key: cannot read %1 (%2); the running server writes it at its start, "
                                      "or give --key-file").arg(file, in.errorString());
        return result;
    }
    const QByteArray key = in.readAll().trimmed();
    if (key.isEmpty()) {
        result.error = QStringLiteral("no operator key: %1 is empty").arg(file);
        return result;
    }
    QNetworkAccessManager manager;
    QNetworkRequest request(url);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader(kOperatorKeyHeader, key);
    QNetworkReply* reply = manager.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    loop.exec();
    result.body = reply->readAll();
    result.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString message = QJsonDocument::fromJson(result.body).object().value(QStringLiteral("message")).toString();
    // Prefers the server's own message, then the network error if the body is empty, then the raw
    // body. A successful answer's message lands here as well, so callers judge success by
    // `status`.
    result.error = !message.isEmpty() ? message : result.body.isEmpty() ? reply->errorString() : QString::fromUtf8(result.body);
    reply->deleteLater();
    return result;
}

const QString DevServer::kEndSessionPath = QStringLiteral("devserver/session/end");

// Answers 403 for a refused key, 400 for an unusable body, 404 for an unknown user and 200 with
// the number of sessions ended, which may be 0.
DevReply DevServer::endSessionControl(const DevRequest& req)
{
    if (auto refusal = operatorRefusal(req)) return *refusal;
    const QJsonDocument doc = QJsonDocument::fromJson(req.rawBody);
    // Going through QVariant accepts the id as a number too: 1001 and "1001" both become the text
    // "1001".
    const QString name = doc.object().value(QStringLiteral("user")).toVariant().toString();
    if (!doc.isObject() || name.trimmed().isEmpty()) return operatorAnswer(400, QStringLiteral("the body must be {\"user\": \"<log-in name or user id>\"}"));
    const std::optional<DevUser> found = findUser(name);
    if (!found) return operatorAnswer(404, QStringLiteral("no user %1").arg(name));
    const int ended = endSessionsOf(found->userId);
    return operatorAnswer(200, QStringLiteral("已结束"), {{QStringLiteral("userId"), found->userId},
                                                 {QStringLiteral("loginName"), found->loginName},
                                                 {QStringLiteral("sessions"), ended}});
}

// Returns a copy taken under the lock, so the caller can go through it while new requests are
// being logged.
QList<DevRequest> DevServer::requests() const
{
    QMutexLocker lock(&m_mutex);
    return m_requests;
}

// Searches from the newest entry back. Paths are compared as logged, without a leading slash.
std::optional<DevRequest> DevServer::lastRequest(const QString& path) const
{
    QMutexLocker lock(&m_mutex);
    for (auto it = m_requests.crbegin(); it != m_requests.crend(); ++it) {
        if (it->path == path) {
            return *it;
        }
    }
    return std::nullopt;
}

int DevServer::requestCount(const QString& path) const
{
    QMutexLocker lock(&m_mutex);
    return int(std::count_if(m_requests.cbegin(), m_requests.cend(), [&](const DevRequest& r) { return r.path == path; }));
}

void DevServer::clearRequests()
{
    QMutexLocker lock(&m_mutex);
    m_requests.clear();
}

QString DevServer::devPrivateKeyPem() { return readResource(QStringLiteral(":/devserver/keys/dev_login_private.pem")); }
QString DevServer::devPublicKeyPem() { return readResource(QStringLiteral(":/devserver/keys/dev_login_public.pem")); }

// Turns the data into the text that the envelope carries: "data" is a string holding JSON, not
// nested JSON. With `encrypt` that text is encrypted and Base64-encoded, and a failed encryption
// gives an empty string.
QString DevServer::encodeData(const QJsonValue& data, const QString& key, bool encrypt)
{
    // QJsonDocument takes only an object or an array at its top, so other values are wrapped in an
    // array and the brackets cut off again: 42 becomes "[42]" and then "42". A string goes in
    // without quotes.
    QByteArray json;
    if (data.isObject()) json = QJsonDocument(data.toObject()).toJson(QJsonDocument::Compact);
    else if (data.isArray()) json = QJsonDocument(data.toArray()).toJson(QJsonDocument::Compact);
    else if (data.isString()) json = data.toString().toUtf8();
    else json = QJsonDocument(QJsonArray{data}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
    if (!encrypt) {
        return QString::fromUtf8(json);
    }
    const auto cipher = AESEncryption::AES256EncryptWithKey(json, key);
    return cipher ? Base64::encode(*cipher) : QString();
}

// The order of the steps counts: the cookie gives the token, the token gives session key and user
// id, and `para` cannot be decrypted before the key is known.
DevRequest DevServer::parseRequest(const QHttpServerRequest& request) const
{
    DevRequest req;
    req.path = request.url().path();
    while (req.path.startsWith(QLatin1Char('/'))) {
        req.path.remove(0, 1);
    }
    req.rawBody = request.body();
    req.peer = request.remoteAddress();
    for (const auto& [name, value] : request.headers()) {
        if (name.compare("Cookie", Qt::CaseInsensitive) == 0) {
            req.cookieHeader = value;
            req.hasCookie = true;
        }
        if (name.compare("Content-Type", Qt::CaseInsensitive) == 0) {
            req.contentType = value;
        }
        if (name.compare(kOperatorKeyHeader, Qt::CaseInsensitive) == 0) {
            req.operatorKey = value.trimmed();
        }
    }
    if (req.hasCookie) {
        // "token=%@ ; deviceId=%@ ;": pairs separated by ";", spaces around them.
        for (const QByteArray& part : req.cookieHeader.split(';')) {
            const QByteArray p = part.trimmed();
            if (p.startsWith("token=")) req.token = QString::fromUtf8(p.mid(6)).trimmed();
            if (p.startsWith("deviceId=")) req.deviceId = QString::fromUtf8(p.mid(9)).trimmed();
        }
    }
    if (req.contentType.startsWith("multipart/form-data")) {
        parseMultipart(req.rawBody, headerParam(req.contentType, "boundary"), req);
    } else {
        // A JSON body passes through here too and leaves nothing useful in the form; routes that
        // expect JSON read `rawBody`.
        req.form = parseUrlEncoded(req.rawBody);
    }
    // Cut from the token itself, not looked up, so it is set for an ended session as well. A
    // shorter token leaves the key empty.
    if (req.token.size() >= 16) {
        req.sessionKey = req.token.left(16);
    }
    // 0 stands for "no open session", and the check in `dispatch` relies on that.
    req.userId = m_sessions.value(req.token, 0);
    const QString para = req.form.value(QStringLiteral("para"));
    if (!para.isEmpty()) {
        // Log-in comes before there is a session key, so its `para` is decrypted with the private
        // RSA key; other paths use the session's AES key.
        if (req.path == kLogin) {
            req.paraPlain = RSAUtil::decryptString(para, devPrivateKeyPem());
        } else {
            req.paraPlain = AES::decryptString(para, req.sessionKey);
        }
        // A null text counts as a failed decryption, an empty one as decrypted. Plain text that is
        // not a JSON object still stays in `paraPlain` but leaves `params` empty.
        req.paraDecrypted = !req.paraPlain.isNull();
        const QJsonDocument doc = QJsonDocument::fromJson(req.paraPlain.toUtf8());
        if (doc.isObject()) {
            req.params = doc.object();
        }
    }
    return req;
}

// Registered handlers come first, then the built-in routes, then the fixture files, and 404 if
// nothing fits.
DevReply DevServer::dispatch(DevRequest& req)
{
    // Comes before any handler, so that the followers of the clock have moved to the current time,
    // a new day included, when the request is answered.
    m_clock.tick();
    if (auto it = m_handlers.constFind(req.path); it != m_handlers.cend()) {
        // A copy: the handler may add routes (an upload serving its files back).
        const Handler handler = *it;
        return handler(req);
    }
    if (req.path == kLogin) {
        return login(req);
    }
    if (req.path == kEndSessionPath) {
        return endSessionControl(req);   // an operator route: it checks the key first
    }
    if (req.path == kLogout) {
        endSession(req.token);
        return DevReply::success(QJsonObject{});
    }
    if (req.path.startsWith(kServicePrefix) && !m_fixtureDir.isEmpty()) {
        // This check covers the fixture files. Registered handlers were called above without it
        // and have to look at `userId` themselves.
        if (m_requireSession && req.userId == 0) {
            return DevReply::sessionEnded();
        }
        const QString rel = req.path.mid(kServicePrefix.size());
        if (rel.contains(QLatin1String(".."))) {
            return DevReply::raw("not found", 404);
        }
        // A user's own file goes before the common one: "course/list" for user 1001 tries
        // "course/list.1001.json", then "course/list.json". The first that opens is the answer,
        // and files are read at each request, so an edit shows without a restart.
        for (const QString& name : {QStringLiteral("%1.%2.json").arg(rel).arg(req.userId), rel + QStringLiteral(".json")}) {
            QFile f(QDir(m_fixtureDir).filePath(name));
            if (f.open(QIODevice::ReadOnly)) {
                const QJsonDocument doc = QJsonDocument::fromJson(f.readAll());
                return DevReply::success(doc.isArray() ? QJsonValue(doc.array()) : QJsonValue(doc.object()));
            }
        }
    }
    return DevReply::raw("not found", 404);
}

// An unknown name and a wrong password get the same reply. The first user who matches school and
// name decides: on a wrong password no later user is tried.
DevReply DevServer::login(const DevRequest& req)
{
    if (!req.paraDecrypted) {
        return DevReply::failure(500, QStringLiteral("登录参数无法解密"));
    }
    // Expects the id as text: `toString` on a JSON number gives an empty string, which would read
    // as school 0.
    const qint64 schoolId = req.params.value(QStringLiteral("schoolId")).toString().toLongLong();
    const QString name = req.params.value(QStringLiteral("loginName")).toString();
    const QString password = req.params.value(QStringLiteral("password")).toString();
    for (const DevUser& u : std::as_const(m_users)) {
        if (u.schoolId == schoolId && (u.loginName == name || (!u.email.isEmpty() && u.email == name))) {
            if (u.password != password) {
                return DevReply::failure(500, QStringLiteral("用户名或密码错误"));
            }
            // Sent in clear, because the client learns its session key from the cookie in this
            // very reply.
            DevReply r = DevReply::plain(QJsonObject{{QStringLiteral("userId"), u.userId},
                                                     {QStringLiteral("schoolId"), u.schoolId},
                                                     {QStringLiteral("userType"), u.userType}});
            // Each log-in opens a further session; earlier tokens of the same user remain valid.
            r.headers.append({"Set-Cookie", "token=" + openSession(u.userId).toUtf8() + "; Path=/; HttpOnly"});
            return r;
        }
    }
    return DevReply::failure(500, QStringLiteral("用户名或密码错误"));
}

// Builds the response first and then chooses when to write it: not at all, once a gate opens,
// after a delay, or at once.
void DevServer::respond(const DevRequest& req, const DevReply& reply, QHttpServerResponder&& responder)
{
    QByteArray body;
    QByteArray mime = "application/json;charset=UTF-8";
    if (reply.rawBody) {
        body = *reply.rawBody;
        mime = "text/plain;charset=UTF-8";
    } else {
        QJsonObject envelope{{QStringLiteral("code"), reply.code}, {QStringLiteral("message"), reply.message}};
        if (reply.dataText) {
            envelope.insert(QStringLiteral("data"), reply.encrypt ? encodeData(QJsonValue(*reply.dataText), req.sessionKey, true)
                                                                  : *reply.dataText);
        } else if (reply.data) {
            // Addresses are rewritten before the encoding, since afterwards the data is a single,
            // perhaps encrypted, string.
            const QJsonValue data = m_absoluteAddresses ? withAbsoluteAddresses(*reply.data, baseUrl()) : *reply.data;
            envelope.insert(QStringLiteral("data"), encodeData(data, req.sessionKey, reply.encrypt));
        }
        body = QJsonDocument(envelope).toJson(QJsonDocument::Compact);
    }
    // Applies to enveloped and raw replies alike, so it has to come after both have set their
    // default type.
    if (reply.contentType) {
        mime = *reply.contentType;
    }
    auto response = std::make_shared<QHttpServerResponse>(mime, body, statusOf(reply.httpStatus));
    for (const auto& [name, value] : reply.headers) {
        response->addHeader(name, value);
    }
    // The responder can be moved but not copied, and the callbacks below outlive this call, so
    // they share ownership of it until one of them writes the reply.
    auto held = std::make_shared<QHttpServerResponder>(std::move(responder));
    // Drawn for every reply, held or not, so that one reply's draw never shifts another's.
    const int orderDelay = m_replyOrder.nextDelayMs(req.path);
    if (reply.never) {
        // Keep the connection open without an answer until the server goes away.
        connect(this, &QObject::destroyed, [held] {});
        QTimer::singleShot(10 * 60 * 1000, this, [held] {});
        return;
    }
    // A gate that is already open falls through to the delay below. Behind a closed one the reply
    // waits for the signal and then for its order delay; `delayMs` and `m_replyDelayMs` are not
    // added. The connection fires once, because writing uses the responder up.
    if (reply.gate && !reply.gate->isOpen()) {
        QPointer<QTcpSocket> socket = held->socket();
        connect(reply.gate.get(), &DevReplyGate::opened, this, [this, held, response, socket, orderDelay] {
            QTimer::singleShot(orderDelay, this, [held, response, socket] {
                if (socket && socket->state() == QAbstractSocket::ConnectedState && response) {
                    response->write(std::move(*held));
                }
            });
        }, Qt::SingleShotConnection);
        return;
    }
    // The three delays add up: 200 for the reply, 0 for the server and 13 drawn make 213 ms. A sum
    // of 0 skips the timer and writes at once.
    if (const int delay = reply.delayMs + m_replyDelayMs + orderDelay; delay > 0) {
        // The client may give up meanwhile (a time-out, a screen that goes): its connection and
        // socket are gone then, and the reply goes nowhere.
        QPointer<QTcpSocket> socket = held->socket();
        QTimer::singleShot(delay, this, [held, response, socket] {
            if (socket && socket->state() == QAbstractSocket::ConnectedState) response->write(std::move(*held));
        });
        return;
    }
    response->write(std::move(*held));
}

#include "moc_DevServer.cpp"
