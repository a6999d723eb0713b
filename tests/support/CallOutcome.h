#pragma once
// What a service call under test answered, filled by the callbacks handed to the call:
//
//   CallOutcome::Outcome o;
//   Tool::someCall(args, CallOutcome::model<SomeRecord>(o), CallOutcome::failed(o));
//   QVERIFY(TestSupport::waitFor([&] { return o.callbacks > 0; }));
//   QCOMPARE(o.kind, "success");  QCOMPARE(o.result, expectedJson);
// `callbacks` counts every call, so a test also sees a second one.
#include <QJsonValue>
#include <QString>
#include <functional>

namespace CallOutcome {

struct Outcome {
    QString kind;          // "success" or "failure"
    qint64 code = 0;
    QString text;
    QJsonValue result;     // the record as JSON, the value handed over, or undefined for "no value"
    int callbacks = 0;
};

// A success that hands over a record: kept as its JSON.
template <class M>
std::function<void(const M&)> model(Outcome& o)
{
    return [&o](const M& m) {
        ++o.callbacks;
        o.kind = QStringLiteral("success");
        o.result = m.toJsonObject();
    };
}
inline std::function<void(const QJsonValue&)> value(Outcome& o)
{
    return [&o](const QJsonValue& v) {
        ++o.callbacks;
        o.kind = QStringLiteral("success");
        o.result = v;
    };
}
// A success with no value.
inline std::function<void()> done(Outcome& o)
{
    return [&o] {
        ++o.callbacks;
        o.kind = QStringLiteral("success");
        o.result = QJsonValue(QJsonValue::Undefined);
    };
}
inline std::function<void(qint64, const QString&)> failed(Outcome& o)
{
    return [&o](qint64 code, const QString& msg) {
        ++o.callbacks;
        o.kind = QStringLiteral("failure");
        o.code = code;
        o.text = msg;
    };
}

} // namespace CallOutcome
