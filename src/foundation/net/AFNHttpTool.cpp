#include "AFNHttpTool.h"
#include "AES.h"
#include "BaseResponse.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "platform/device/Device.h"
#include "platform/dispatch/Dispatch.h"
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
#include <atomic>

namespace {

std::atomic<int> g_timeoutMs{5000};

// The session travels in our own Cookie header only; Qt must neither keep nor add cookies.
class NoCookieJar : public QNetworkCookieJar {
public:
    using QNetworkCookieJar::QNetworkCookieJar;
    QList<QNetworkCookie> cookiesForUrl(const QUrl&) const override { return {}; }
    bool setCookiesFromUrl(const QList<QNetworkCookie>&, const QUrl&) override { return false; }
};

QNetworkAccessManager& manager()
{
    // Requests are always started on the GUI thread (see below), so one manager serves all
    // and keeps its connections alive between calls.
    static QNetworkAccessManager* nam = [] {
        auto* m = new QNetworkAccessManager(QCoreApplication::instance());
        m->setCookieJar(new NoCookieJar(m));
        return m;
    }();
    return *nam;
}

QNetworkRequest buildRequest(const QString& path)
{
    QNetworkRequest req(QUrl(AppConfig::instance().baseUrl() + path));
    req.setAttribute(QNetworkRequest::CookieLoadControlAttribute, QNetworkRequest::Manual);
    req.setAttribute(QNetworkRequest::CookieSaveControlAttribute, QNetworkRequest::Manual);
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    const QString token = NSUserDefaultUtil::getOSKToken();
    if (!token.isNull()) {
        req.setRawHeader("Cookie", QStringLiteral("token=%1 ; deviceId=%2 ;")
                                       .arg(token, Device::identifierForVendor())
                                       .toUtf8());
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

constexpr qsizetype kOffloadDecryptChars = 32 * 1024;

void handleReply(QNetworkReply* reply, const QString& path, bool upload, bool needDecrypt,
                 const HttpSuccess& success, const HttpFailure& failure)
{
    reply->deleteLater();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError || status < 200 || status > 299) {
        if (failure) {
            const qint64 code = reply->error() != QNetworkReply::NoError ? qint64(reply->error()) : qint64(status);
            failure(code, HttpTexts::kNetworkError);
        }
        return;
    }
    const QString token = !upload && path == kLoginPath ? tokenFromReply(reply) : QString();
    AFNHttpTool::handleReplyBody(path, reply->readAll(), token, upload, needDecrypt, success, failure);
}

} // namespace

void AFNHttpTool::handleReplyBody(const QString& path, const QByteArray& body, const QString& replyToken, bool upload,
                                  bool needDecrypt, const HttpSuccess& success, const HttpFailure& failure)
{
    const auto envelope = BaseResponse::fromJsonData(body);
    if (!envelope) {
        if (failure) failure(-1, HttpTexts::kFormatError);
        return;
    }
    const QString data = envelope->data.value_or(QString());
    switch (envelope->code) {
    case 200:
        break;
    case 401:
    case 403:
        NotificationCenter::defaultCenter().postNotificationName(kGoBackToLoginNotification, HttpTexts::kSessionEnded);
        return;
    default:
        if (failure) failure(envelope->code, envelope->message);
        return;
    }
    if (!upload && path == kLoginPath) {
        if (replyToken.isEmpty()) {
            if (failure) failure(-1, HttpTexts::kNoToken);
            return;
        }
        NSUserDefaultUtil::storeOSKToken(replyToken);
        if (success) success(envelope->data ? data : QString());
        return;
    }
    if (!success) {
        return;
    }
    if (!needDecrypt) {
        success(envelope->data ? data : QString());
        return;
    }
    const QString key = NSUserDefaultUtil::getAESKeyFromOSKToken();
    if (!upload && key.isNull()) {
        if (failure) failure(-1, HttpTexts::kNoSessionKey);
        return;
    }
    if (data.size() < kOffloadDecryptChars) {
        success(AES::decryptString(data, key));
        return;
    }
    // Large replies are deciphered on the pool so the GUI thread keeps drawing.
    Dispatch::globalAsync([data, key, success] {
        const QString plain = AES::decryptString(data, key);
        Dispatch::mainAsync([success, plain] { success(plain); });
    });
}

int AFNHttpTool::requestTimeoutMs() { return g_timeoutMs.load(); }
void AFNHttpTool::setRequestTimeoutMs(int ms) { g_timeoutMs.store(ms); }

QByteArray AFNHttpTool::formEncode(const FormFields& params)
{
    QByteArray body;
    for (auto it = params.cbegin(); it != params.cend(); ++it) {
        if (!body.isEmpty()) {
            body += '&';
        }
        body += QUrl::toPercentEncoding(it.key()) + '=' + QUrl::toPercentEncoding(it.value());
    }
    return body;
}

void AFNHttpTool::requestWithUrl(const QString& url, const FormFields& params, bool needDecrypt,
                                 HttpSuccess success, HttpFailure failure)
{
    Dispatch::onMain([=] {
        QNetworkRequest req = buildRequest(url);
        req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
        req.setTransferTimeout(requestTimeoutMs());
        QNetworkReply* reply = manager().post(req, formEncode(params));
        QObject::connect(reply, &QNetworkReply::finished, reply, [=] {
            handleReply(reply, url, false, needDecrypt, success, failure);
        });
    });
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
        QNetworkReply* reply = manager().post(buildRequest(url), multi);
        multi->setParent(reply);
        QObject::connect(reply, &QNetworkReply::finished, reply, [=] {
            handleReply(reply, url, true, needDecrypt, success, failure);
        });
    });
}
