#include "AFNHttpTool.h"
#include "AES.h"
#include "BaseResponse.h"
#include "foundation/model/JsonCursor.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "platform/device/Device.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/net/NetworkManagers.h"
#include "platform/notification/NotificationCenter.h"

#include <QCoreApplication>
#include <QHttpMultiPart>
#include <QNetworkAccessManager>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>
#include <utility>

namespace {

std::atomic<int> g_timeoutMs{5000};

// The session travels in our own Cookie header only; Qt must neither keep nor add cookies.
class NoCookieJar : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

QPointer<QNetworkAccessManager> g_manager;

QNetworkAccessManager& manager()
{
    // Requests are always started on the GUI thread (see below), so one manager serves all
    // and keeps its connections alive between calls.
    if (!g_manager) {
        // A child of the application, so that its replies can be found (tests wait on them).
        // It goes while the application object still stands (NetworkManagers): going with the
        // application's children, after the application had gone, its connection thread could
        // deliver an event with no application left (a crash on quitting).
        g_manager = NetworkManagers::make(QCoreApplication::instance());
        g_manager->setCookieJar(new NoCookieJar(g_manager));
    }
    return *g_manager;
}

// `token`: the session the request goes out under (null: none, and no Cookie header).
QNetworkRequest buildRequest(const QString& path, const QString& token)
{
    // The base address ends in "/"; a path written from the server's root ("/velmora-webapp/...")
    // reaches the same place as the others instead of a doubled "/".
    const QString relative = path.startsWith(QLatin1Char('/')) ? path.mid(1) : path;
    QNetworkRequest req(QUrl(AppConfig::instance().baseUrl() + relative));
    req.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    req.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    if (!token.isNull()) {
        req.setRawHeader("Cookie", "token=" + token.toUtf8() + " ; deviceId=" + Device::identifierForVendor().toUtf8() + " ;");
    }
    return req;
}

// The value of the cookie named exactly "token" set by the reply.
QString tokenFromReply(QNetworkReply* reply)
{
    const auto cookies = reply->header(QNetworkRequest::SetCookieHeader).value<QList<QNetworkCookie>>();
    for (const QNetworkCookie& c : cookies) {
        if (c.name() == "token") {
            return QString::fromUtf8(c.value());
        }
    }
    return {};
}

enum class Mode { Form, Upload };

// Replies at least this large are read (envelope, cipher, decoding) on the pool, so that the
// GUI thread keeps drawing; smaller ones are handled at once.
constexpr qsizetype kOffloadReplyBytes = 32 * 1024;

// What a reply leads to once it has been read: run on the GUI thread.
using Outcome = std::function<void()>;

Outcome failureOutcome(const HttpFailure& failure, qint64 code, const QString& message)
{
    return [failure, code, message] {
        if (failure) failure(code, message);
    };
}

// Where the reply's data goes: the text form (success gets the data, deciphered when asked),
// or the byte form (decode gets the deciphered UTF-8 bytes and makes the outcome).
struct Delivery {
    bool needDecrypt = true;
    HttpSuccess success;
    HttpDecode decode;
    HttpFailure failure;
    // The session token the request went out under (null: none).
    QString sentToken;
};

// A 401 or 403 ends the session the request was sent under, and only that one: a late reply of
// a session that has ended already (a new log-in removed or replaced its token meanwhile) must
// not end the one that began after it.
void sessionEnded(const QString& sentToken)
{
    if (NSUserDefaultUtil::getOSKToken() != sentToken) {
        return;
    }
    NotificationCenter::defaultCenter().postNotificationName(kGoBackToLoginNotification, HttpTexts::kSessionEnded);
}

// The envelope of a reply, read in place: its data text stays a view into the body, so that
// the Base64 (megabytes for a large reply) is neither widened to UTF-16 nor narrowed back for
// the decoder. The fields are read by the model base's own readers; anything else (a data value
// that is not a plain text, a key twice, any fault) goes through BaseResponse, which decides.
struct Envelope {
    qint64 code = 0;
    QString message;
    bool hasData = false;
    QByteArrayView dataBytes;           // into the body, when read in place
    std::optional<QString> dataText;    // when read through BaseResponse

    QString text() const
    {
        if (!hasData) return QString();
        return dataText ? *dataText : QString::fromUtf8(dataBytes);
    }
};

bool readEnvelopeInPlace(const QByteArray& body, Envelope& env)
{
    using model_detail::JsonCursor;
    JsonCursor c(body.constData(), body.constData() + body.size());
    if (!c.enterObject()) return false;
    bool first = true;
    bool seenCode = false;
    bool seenMessage = false;
    bool seenData = false;
    const char* key = nullptr;
    qsizetype length = 0;
    while (c.nextKey(first, key, length)) {
        const auto is = [key, length](const char* name) { return model_detail::keyIs(key, length, name); };
        if (is("code") || is("message")) {
            const bool code = is("code");
            bool& seen = code ? seenCode : seenMessage;
            const bool read = c.peek() != JsonCursor::Kind::Null
                && (code ? model_detail::readFast(c, env.code) : model_detail::readFast(c, env.message));
            if (seen || !read) return false;
            seen = true;
        } else if (is("data")) {
            if (seenData) return false;
            seenData = true;
            if (c.peek() == JsonCursor::Kind::Null) {
                if (!c.readLiteral()) return false;
                continue;
            }
            const char* b = nullptr;
            const char* e = nullptr;
            if (!c.readPlainString(b, e)) return false;
            env.hasData = true;
            env.dataBytes = QByteArrayView(b, e - b);
        } else if (!c.skipValue()) {
            return false;
        }
    }
    return c.ok() && c.atEnd() && seenCode && seenMessage;
}

std::optional<Envelope> readEnvelope(const QByteArray& body)
{
    Envelope env;
    if (readEnvelopeInPlace(body, env)) {
        return env;
    }
    const auto model = BaseResponse::fromJsonData(body);
    if (!model) {
        return std::nullopt;
    }
    Envelope byModel;
    byModel.code = model->code;
    byModel.message = model->message;
    byModel.hasData = model->data.has_value();
    byModel.dataText = model->data;
    return byModel;
}

// Reads the envelope and the data of a successful HTTP reply; runs on any thread. `token` is
// the session cookie a login reply set, `key` the session key when the call was answered.
Outcome readReply(const QByteArray& body, Mode mode, bool isLogin, const QString& token, const QString& key,
                  const Delivery& d)
{
    const auto envelope = readEnvelope(body);
    if (!envelope) {
        return failureOutcome(d.failure, -1, HttpTexts::kFormatError);
    }
    switch (envelope->code) {
    case 200:
        break;
    case 401:
    case 403:
        return [sentToken = d.sentToken] { sessionEnded(sentToken); };
    default:
        return failureOutcome(d.failure, envelope->code, envelope->message);
    }
    if (isLogin) {
        const QString data = envelope->text();
        if (token.isEmpty()) {
            return failureOutcome(d.failure, -1, HttpTexts::kNoToken);
        }
        return [token, data, success = d.success] {
            NSUserDefaultUtil::storeOSKToken(token);
            if (success) success(data);
        };
    }
    if (!d.success && !d.decode) {
        return {};
    }
    if (!d.needDecrypt) {
        return [success = d.success, data = envelope->text()] {
            if (success) success(data);
        };
    }
    if (mode == Mode::Form && key.isNull()) {
        return failureOutcome(d.failure, -1, HttpTexts::kNoSessionKey);
    }
    // Data that cannot be deciphered reaches the caller as nothing, which its mapping refuses.
    const QByteArray narrowed = envelope->dataText ? envelope->dataText->toLatin1() : QByteArray();
    const std::optional<QByteArray> plain =
        AES::decryptData(envelope->dataText ? QByteArrayView(narrowed) : envelope->dataBytes, key);
    if (d.decode) {
        return d.decode(plain ? *plain : QByteArray());
    }
    const QString text = plain ? QString::fromUtf8(*plain) : QString();
    return [success = d.success, text] { success(text); };
}

// A reply of a megabyte or more is taken from the network as it arrives, into one buffer of
// its announced length, one piece per turn of the event loop, so that the GUI thread never
// copies megabytes in one go. The reply is handled once its last piece is taken.
constexpr qint64 kIncrementalReplyBytes = 1024 * 1024;
constexpr qint64 kReplyPieceBytes = 256 * 1024;

struct Incoming {
    bool active = false;     // the reply is large: its data goes into `body`
    bool draining = false;   // a piece is queued
    QByteArray body;
    std::function<void()> whenTaken;   // the handling, once the reply finished and all is taken
};

void takePieces(QNetworkReply* reply, const std::shared_ptr<Incoming>& in)
{
    const qint64 available = std::min(reply->bytesAvailable(), kReplyPieceBytes);
    if (available > 0) {
        const qsizetype old = in->body.size();
        in->body.resize(old + available);
        const qint64 got = reply->read(in->body.data() + old, available);
        in->body.resize(old + std::max<qint64>(got, 0));
    }
    if (reply->bytesAvailable() > 0) {
        in->draining = true;
        QMetaObject::invokeMethod(reply, [reply, in] { takePieces(reply, in); }, Qt::QueuedConnection);
        return;
    }
    in->draining = false;
    if (in->whenTaken) {
        std::exchange(in->whenTaken, {})();
    }
}

void readIncrementally(QNetworkReply* reply, const std::shared_ptr<Incoming>& in)
{
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, in] {
        const qint64 length = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (length < kIncrementalReplyBytes || in->active) return;
        in->active = true;
        in->body.reserve(length);
        QObject::connect(reply, &QNetworkReply::readyRead, reply, [reply, in] {
            if (!in->draining) takePieces(reply, in);
        });
    });
}

// Reads a reply body and runs its one outcome on the GUI thread: at once when small, after
// reading it on the pool when large.
void deliver(const QByteArray& body, Mode mode, bool isLogin, const QString& token, const QString& key,
             const Delivery& d)
{
    if (body.size() < kOffloadReplyBytes) {
        if (const Outcome outcome = readReply(body, mode, isLogin, token, key, d)) outcome();
        return;
    }
    Dispatch::globalAsync([body, mode, isLogin, token, key, d] {
        Outcome outcome = readReply(body, mode, isLogin, token, key, d);
        if (outcome) Dispatch::mainAsync(std::move(outcome));
    });
}

void handleReply(QNetworkReply* reply, const QString& path, Mode mode, const Delivery& d,
                 const std::shared_ptr<Incoming>& taken = {})
{
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299) {
        if (d.failure) {
            const qint64 code = reply->error() != QNetworkReply::NoError ? qint64(reply->error()) : qint64(status);
            d.failure(code, HttpTexts::kNetworkError);
        }
        return;
    }
    const bool isLogin = mode == Mode::Form && path == kLoginPath;
    const QString token = isLogin ? tokenFromReply(reply) : QString();
    const QString key = d.needDecrypt ? NSUserDefaultUtil::getAESKeyFromOSKToken() : QString();
    QByteArray body;
    if (taken && taken->active) {
        body = std::move(taken->body);
        body.append(reply->readAll());
    } else {
        body = reply->readAll();
    }
    deliver(body, mode, isLogin, token, key, d);
}

void postForm(const QString& url, const FormFields& params, Delivery d)
{
    Dispatch::onMain([url, params, d = std::move(d)]() mutable {
        d.sentToken = NSUserDefaultUtil::getOSKToken();
        QNetworkRequest req = buildRequest(url, d.sentToken);
        req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
        req.setTransferTimeout(AFNHttpTool::requestTimeoutMs());
        QNetworkReply* reply = manager().post(req, AFNHttpTool::formEncode(params));
        auto taken = std::make_shared<Incoming>();
        readIncrementally(reply, taken);
        QObject::connect(reply, &QNetworkReply::finished, reply, [reply, url, d, taken] {
            const auto handle = [reply, url, d, taken] { handleReply(reply, url, Mode::Form, d, taken); };
            if (!taken->active || reply->error() != QNetworkReply::NoError) {
                handle();
                return;
            }
            taken->whenTaken = handle;
            if (!taken->draining) takePieces(reply, taken);
        });
    });
}

} // namespace

void AFNHttpTool::handleReplyBody(const QString& path, const QByteArray& body, const QString& replyToken, bool upload,
                                  bool needDecrypt, const HttpSuccess& success, const HttpFailure& failure)
{
    const Mode mode = upload ? Mode::Upload : Mode::Form;
    const bool isLogin = mode == Mode::Form && path == kLoginPath;
    Delivery d;
    d.needDecrypt = needDecrypt;
    d.success = success;
    d.failure = failure;
    d.sentToken = NSUserDefaultUtil::getOSKToken();
    deliver(body, mode, isLogin, replyToken, needDecrypt ? NSUserDefaultUtil::getAESKeyFromOSKToken() : QString(), d);
}

int AFNHttpTool::requestTimeoutMs() { return g_timeoutMs.load(); }
void AFNHttpTool::setRequestTimeoutMs(int ms) { g_timeoutMs.store(ms); }

namespace {
// Percent-encodes as QUrl::toPercentEncoding does (everything but letters, digits and "-._~"),
// straight from UTF-16 for ASCII text such as the Base64 parameter; other text goes to Qt.
void appendPercentEncoded(QByteArray& out, const QString& text)
{
    static constexpr char kHex[] = "0123456789ABCDEF";
    const qsizetype start = out.size();
    out.resize(start + text.size() * 3);   // the most it can take
    char* o = out.data() + start;
    for (const QChar ch : text) {
        const char16_t c = ch.unicode();
        if (c >= 0x80) {
            out.truncate(start);
            out += QUrl::toPercentEncoding(text);
            return;
        }
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
            || c == '_' || c == '~') {
            *o++ = char(c);
        } else {
            *o++ = '%';
            *o++ = kHex[c >> 4];
            *o++ = kHex[c & 0xF];
        }
    }
    out.truncate(o - out.constData());
}
} // namespace

QByteArray AFNHttpTool::formEncode(const FormFields& params)
{
    QByteArray body;
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        if (!body.isEmpty()) {
            body += '&';
        }
        appendPercentEncoded(body, it.key());
        body += '=';
        appendPercentEncoded(body, it.value());
    }
    return body;
}

void AFNHttpTool::requestWithUrl(const QString& url, const FormFields& params, bool needDecrypt,
                                 HttpSuccess success, HttpFailure failure)
{
    postForm(url, params, Delivery{needDecrypt, std::move(success), {}, std::move(failure)});
}

void AFNHttpTool::requestWithUrlDecoded(const QString& url, const FormFields& params, HttpDecode decode,
                                        HttpFailure failure)
{
    postForm(url, params, Delivery{true, {}, std::move(decode), std::move(failure)});
}

void AFNHttpTool::requestWithUrl(const QString& url, const FormFields& params, const QList<QByteArray>& files,
                                 bool needDecrypt, HttpProgress /*progress*/, HttpSuccess success, HttpFailure failure)
{
    Dispatch::onMain([=] {
        auto* multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
        for (auto it = params.cbegin(); it != params.cend(); ++it) {
            QHttpPart part;
            part.setHeader(QNetworkRequest::ContentDispositionHeader,
                           QStringLiteral("form-data; name=\"%1\"").arg(it.key()));
            part.setBody(it.value().toUtf8());
            multi->append(part);
        }
        for (qsizetype i = 0; i < files.size(); ++i) {
            QHttpPart part;
            const QString name = QStringLiteral("file%1").arg(i);
            part.setHeader(QNetworkRequest::ContentDispositionHeader,
                           QStringLiteral("form-data; name=\"%1\"; filename=\"%1\"").arg(name));
            part.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("image/jpeg"));
            part.setBody(files.at(i));
            multi->append(part);
        }
        const QString sentToken = NSUserDefaultUtil::getOSKToken();
        QNetworkReply* reply = manager().post(buildRequest(url, sentToken), multi);
        multi->setParent(reply);
        QObject::connect(reply, &QNetworkReply::finished, reply, [=] {
            handleReply(reply, url, Mode::Upload, Delivery{needDecrypt, success, {}, failure, sentToken});
        });
    });
}
