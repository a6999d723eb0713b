#pragma once
// The single road from the client to its server: a form POST and a multipart image upload.
// Replies are parsed into the envelope, the envelope's code rules applied, the data
// decrypted when asked, and exactly one outcome delivered on the GUI thread.
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <functional>

using HttpSuccess = std::function<void(const QString& data)>;   // data: null when absent
using HttpFailure = std::function<void(qint64 code, const QString& message)>;
using HttpProgress = std::function<void(qint64 done, qint64 total)>;
using FormFields = QMap<QString, QString>;
// Turns the deciphered reply (UTF-8 bytes; empty when there was nothing to decipher) into the
// call's outcome. It runs on the thread pool for large replies and on the GUI thread for small
// ones, so it must touch nothing that belongs to the GUI thread; the outcome it returns runs on
// the GUI thread.
using HttpDecode = std::function<std::function<void()>(const QByteArray& plain)>;

namespace HttpTexts {
inline const QString kNetworkError = QStringLiteral("网络异常，请稍后重试");
inline const QString kFormatError = QStringLiteral("返回数据格式错误");
inline const QString kNoToken = QStringLiteral("无令牌信息");
inline const QString kNoSessionKey = QStringLiteral("数据异常，请重新登录");
inline const QString kSessionEnded = QStringLiteral("用户令牌过期，请重新登录");
} // namespace HttpTexts

inline const QString kGoBackToLoginNotification = QStringLiteral("go_back_to_login_vc");
inline const QString kLoginPath = QStringLiteral("velmora-webapp/app/login");
inline const QString kServicePathPrefix = QStringLiteral("velmora-webapp/app/service/");

class AFNHttpTool {
public:
    // An ordinary server call (form POST, 5-second time-out).
    static void requestWithUrl(const QString& url, const FormFields& params, bool needDecrypt,
                               HttpSuccess success, HttpFailure failure);
    // The same call with the data deciphered and decoded off the GUI thread when it is large:
    // the road of replies mapped into models.
    static void requestWithUrlDecoded(const QString& url, const FormFields& params, HttpDecode decode,
                                      HttpFailure failure);
    // An image upload: the form fields, then parts "file0", "file1", ... of type image/jpeg.
    // The progress callback is accepted and not called.
    static void requestWithUrl(const QString& url, const FormFields& params, const QList<QByteArray>& files,
                               bool needDecrypt, HttpProgress progress, HttpSuccess success, HttpFailure failure);

    // The reply road after the transport: a body that arrived with an HTTP status of 200 to
    // 299 is parsed into the envelope, its code rules applied and the data decrypted when asked;
    // exactly one outcome follows (a callback or the session-ended notification), or none when
    // success is empty. `replyToken` is the "token" cookie the reply set (login path only).
    // Every request is stamped with the session token it went out under (here: the one stored
    // now); a 401 or 403 ends that session only while it is still the stored one.
    static void handleReplyBody(const QString& url, const QByteArray& body, const QString& replyToken, bool upload,
                                bool needDecrypt, const HttpSuccess& success, const HttpFailure& failure);

    // The form body as sent: every value percent-encoded, "+", "/" and "=" included.
    static QByteArray formEncode(const FormFields& params);
    // The time-out of the form POST; tests shorten it.
    static int requestTimeoutMs();
    static void setRequestTimeoutMs(int ms);
};
