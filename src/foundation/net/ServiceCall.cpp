/*
 * Sends a feature's call with its dictionary enciphered into one form field, and reports through
 * callbacks. Each of post, postDecoded and upload enciphers first and, on a null text, ends in
 * failNow without touching the network; otherwise AFNHttpTool takes over the callbacks. postDone
 * is post with the reply dropped. objectUnderKey and errorCode serve the templates that turn
 * replies into models.
 */
#include "ServiceCall.h"
#include "AES.h"
#include "foundation/store/NSUserDefaultUtil.h"

#include <QJsonDocument>

namespace ServiceCall {

namespace {
const QString kPara = QStringLiteral("para");

// The enciphered "para", or a null text when there is no session key.
QString encipheredPara(const QJsonObject& dict)
{
    // Null, not empty, marks the missing key: the callers test isNull(), so an empty text would be
    // sent.
    const QString key = NSUserDefaultUtil::getAESKeyFromOSKToken();
    return key.isNull() ? QString() : AES::encryptDict(dict, key);
}
} // namespace

void post(const QString& path, const QJsonObject& dict, bool needDecrypt, HttpSuccess success, Failure failure)
{
    const QString para = encipheredPara(dict);
    if (para.isNull()) {
        failNow(failure, -1, HttpTexts::kNoSessionKey);
        return;
    }
    AFNHttpTool::requestWithUrl(path, FormFields{{kPara, para}}, needDecrypt, std::move(success), std::move(failure));
}

void postDecoded(const QString& path, const QJsonObject& dict, HttpDecode decode, Failure failure)
{
    const QString para = encipheredPara(dict);
    if (para.isNull()) {
        failNow(failure, -1, HttpTexts::kNoSessionKey);
        return;
    }
    AFNHttpTool::requestWithUrlDecoded(path, FormFields{{kPara, para}}, std::move(decode), std::move(failure));
}

void postDone(const QString& path, const QJsonObject& dict, Done success, Failure failure)
{
    post(path, dict, true, ignoringData(std::move(success)), std::move(failure));
}

void upload(const QString& path, const QJsonObject& dict, const QList<QByteArray>& files, HttpSuccess success,
            Failure failure)
{
    const QString para = encipheredPara(dict);
    if (para.isNull()) {
        failNow(failure, -1, HttpTexts::kNoSessionKey);
        return;
    }
    AFNHttpTool::requestWithUrl(path, FormFields{{kPara, para}}, files, true, nullptr, std::move(success),
                                std::move(failure));
}

HttpSuccess ignoringData(Done success)
{
    // The callback is held by value, since the reply may come after postDone has returned; an
    // empty one is skipped.
    return [success = std::move(success)](const QString&) {
        if (success) success();
    };
}

void failNow(const Failure& failure, qint64 code, const QString& message)
{
    if (!failure) {
        return;
    }
    // The lambda copies its values because it may run after the caller's references are gone.
    Dispatch::onMain([failure, code, message] { failure(code, message); });
}

qint64 errorCode(const ModelError& err)
{
    // A mapping that failed always carries a code; keep a non-zero one should it not.
    return err ? err.intCode() : static_cast<int>(ModelErrorCode::NilInput);
}

// Success leaves err as it was, and a failure returns the same empty object as a reply of
// {"key":{}}; callers therefore have to pass a fresh err and test it, as mappedUnderKey does.
QJsonObject objectUnderKey(const QString& json, const QString& key, ModelError* err)
{
    const auto setError = [err](ModelErrorCode code, const QString& message) {
        if (err) {
            err->code = code;
            err->message = message;
        }
    };
    if (json.isEmpty()) {
        setError(ModelErrorCode::NilInput, QStringLiteral("no data"));
        return {};
    }
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &pe);
    if (pe.error != QJsonParseError::NoError || !doc.isObject()) {
        setError(ModelErrorCode::NilInput, QStringLiteral("not a JSON object"));
        return {};
    }
    // For key "data", {"data":{"a":1}} gives {"a":1}, {"data":null} is reported as missing and
    // {"data":[1]} as a type mismatch.
    const QJsonValue v = doc.object().value(key);
    if (v.isUndefined() || v.isNull()) {
        setError(ModelErrorCode::NilInput, key + QStringLiteral(": missing"));
        return {};
    }
    if (!v.isObject()) {
        setError(ModelErrorCode::TypeMismatch, key + QStringLiteral(": not an object"));
        return {};
    }
    return v.toObject();
}

} // namespace ServiceCall
