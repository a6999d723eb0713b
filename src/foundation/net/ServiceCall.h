#pragma once
// The building blocks every feature's service class uses to make a server call:
//
//   void LeaveHttpTool::getLeaveList(qint64 userId, Success<GetLeaveListResult> ok, Failure fail)
//   {
//       ServiceCall::postMapped<GetLeaveListResult>(kPath, {{"userId", userId}}, kFormatText, ok, fail);
//   }
//
// post* encipher the dictionary under the session key and send it as "para". Without a session
// key nothing is sent and failure gets (-1, "数据异常，请重新登录"): a request enciphered under
// a zero key would only be refused by the server. Mapping a reply into its model happens on the
// thread pool when the reply is large, so the GUI thread never parses big replies; callbacks
// always run on the GUI thread.
#include "foundation/model/JsonModel.h"
#include "foundation/net/AFNHttpTool.h"
#include "platform/dispatch/Dispatch.h"

#include <QJsonObject>
#include <functional>
#include <memory>

namespace ServiceCall {

template <class T> using Success = std::function<void(const T&)>;
using Done = std::function<void()>;
using Failure = HttpFailure;

// The format message that passes the mapper's own error description on.
inline const QString kMapperMessage;

// Replies of at least this many characters are mapped on the thread pool.
inline constexpr qsizetype kOffloadChars = 32 * 1024;

void post(const QString& path, const QJsonObject& dict, bool needDecrypt, HttpSuccess success, Failure failure);
// The same with the reply deciphered and decoded off the GUI thread when it is large (see
// AFNHttpTool::requestWithUrlDecoded).
void postDecoded(const QString& path, const QJsonObject& dict, HttpDecode decode, Failure failure);
// A call whose reply carries nothing the caller reads.
void postDone(const QString& path, const QJsonObject& dict, Done success, Failure failure);
// An image upload with the enciphered "para" and parts file0, file1, ...
void upload(const QString& path, const QJsonObject& dict, const QList<QByteArray>& files, HttpSuccess success,
            Failure failure);

// Calls failure on the GUI thread: at once when already there.
void failNow(const Failure& failure, qint64 code, const QString& message);
// The mapper's error code of a failed mapping (never 0).
qint64 errorCode(const ModelError& err);
// The JSON object under `key` of the reply's JSON object.
QJsonObject objectUnderKey(const QString& json, const QString& key, ModelError* err);
HttpSuccess ignoringData(Done success);

namespace detail {
// Runs `parse` (text -> optional model) on the pool for large texts, then delivers on the GUI thread.
template <class M>
void deliver(const QString& data, std::function<std::optional<M>(const QString&, ModelError*)> parse,
             const QString& formatMessage, const Success<M>& success, const Failure& failure)
{
    auto finish = [formatMessage, success, failure](std::optional<M> model, ModelError err) {
        if (!model) {
            if (failure) failure(errorCode(err), formatMessage.isNull() ? err.message : formatMessage);
            return;
        }
        if (success) success(*model);
    };
    if (data.size() < kOffloadChars) {
        ModelError err;
        auto model = parse(data, &err);
        finish(std::move(model), err);
        return;
    }
    Dispatch::globalAsync([data, parse = std::move(parse), finish]() mutable {
        auto err = std::make_shared<ModelError>();
        auto model = std::make_shared<std::optional<M>>(parse(data, err.get()));
        Dispatch::mainAsync([model, err, finish] { finish(std::move(*model), *err); });
    });
}
} // namespace detail

// Maps the reply text into M; a mapping error gives the mapper's code and `formatMessage`, or
// the mapper's own description when `formatMessage` is a null text (kMapperMessage).
template <class M>
HttpSuccess mapped(const QString& formatMessage, Success<M> success, Failure failure)
{
    return [formatMessage, success = std::move(success), failure](const QString& data) {
        detail::deliver<M>(data, [](const QString& text, ModelError* err) { return M::fromJson(text, err); },
                           formatMessage, success, failure);
    };
}

// Maps the deciphered reply bytes into M where the decoding runs (the pool for large replies);
// the outcome is delivered on the GUI thread. The result and errors are those of mapped().
template <class M>
HttpDecode decodedAs(const QString& formatMessage, Success<M> success, Failure failure)
{
    return [formatMessage, success = std::move(success), failure](const QByteArray& plain) -> std::function<void()> {
        ModelError err;
        auto model = std::make_shared<std::optional<M>>(M::fromJsonData(plain, &err));
        return [model, err, formatMessage, success, failure] {
            if (!*model) {
                if (failure) failure(errorCode(err), formatMessage.isNull() ? err.message : formatMessage);
                return;
            }
            if (success) success(**model);
        };
    };
}

// The same for the object under `key` of the reply's JSON object.
template <class M>
HttpSuccess mappedUnderKey(const QString& key, const QString& formatMessage, Success<M> success, Failure failure)
{
    return [key, formatMessage, success = std::move(success), failure](const QString& data) {
        detail::deliver<M>(data,
                           [key](const QString& text, ModelError* err) -> std::optional<M> {
                               const QJsonObject inner = objectUnderKey(text, key, err);
                               if (*err) return std::nullopt;
                               return M::fromJsonObject(inner, err);
                           },
                           formatMessage, success, failure);
    };
}

template <class M>
void postMapped(const QString& path, const QJsonObject& dict, const QString& formatMessage, Success<M> success,
                Failure failure)
{
    postDecoded(path, dict, decodedAs<M>(formatMessage, std::move(success), failure), failure);
}

template <class M>
void postMappedUnderKey(const QString& path, const QJsonObject& dict, const QString& key, const QString& formatMessage,
                        Success<M> success, Failure failure)
{
    post(path, dict, true, mappedUnderKey<M>(key, formatMessage, std::move(success), failure), failure);
}

} // namespace ServiceCall
