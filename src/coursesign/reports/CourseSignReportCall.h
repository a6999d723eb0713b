#pragma once
// The one calling pattern of the two report tools: the parameters under their keys (ids, the
// grade, the term and the sign state as JSON numbers, dates as "yyyy-MM-dd" texts), "para"
// enciphered, the reply deciphered and mapped whole into the call's record. A mapping failure
// gives the mapper's code and description; failures of the request core pass unchanged.
//
// A call that lacks one of its values (no current term, an id never handed on) sends nothing
// and calls neither callback: post() then answers false, and the screen shows its empty state.
#include "foundation/net/ServiceCall.h"

#include <QJsonValue>
#include <initializer_list>
#include <optional>

namespace CourseSignReportCall {

inline const QString kCurService = QStringLiteral("rptCourseSignSchCurService");
inline const QString kHisService = QStringLiteral("rptCourseSignSchHisService");

struct Param {
    QString key;
    std::optional<QJsonValue> value;   // none: the caller has no value for it
};
inline Param number(const char* key, const std::optional<qint64>& value)
{
    return {QString::fromLatin1(key), value ? std::optional<QJsonValue>(QJsonValue(*value)) : std::nullopt};
}
inline Param date(const char* key, const QString& value)
{
    return {QString::fromLatin1(key), value.isEmpty() ? std::nullopt : std::optional<QJsonValue>(QJsonValue(value))};
}

// The dictionary of `params`, or none when a value is missing.
inline std::optional<QJsonObject> dictionary(std::initializer_list<Param> params)
{
    QJsonObject dict;
    for (const Param& p : params) {
        if (!p.value) return std::nullopt;
        dict.insert(p.key, *p.value);
    }
    return dict;
}

template <class M>
bool post(const QString& service, const char* method, std::initializer_list<Param> params,
          ServiceCall::Success<M> success, ServiceCall::Failure failure)
{
    const std::optional<QJsonObject> dict = dictionary(params);
    if (!dict) return false;
    ServiceCall::postMapped<M>(kServicePathPrefix + service + QLatin1Char('/') + QLatin1String(method), *dict,
                               ServiceCall::kMapperMessage, std::move(success), std::move(failure));
    return true;
}

} // namespace CourseSignReportCall
