#pragma once
// The values of the model base (JsonModel.h): its error codes, and how one value of a field
// (a number, a text, a flag, an enumeration, a nested model, a list, optional or required) is
// read from a JSON document, read in one pass from JSON text, written back to JSON and
// archived to CBOR. Only the model base and its fields use these directly.
#include "foundation/model/JsonCursor.h"
#include "foundation/model/LeadingInteger.h"

#include <QLocale>
#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QVarLengthArray>
#include <QString>
#include <algorithm>
#include <cstring>
#include <optional>
#include <type_traits>

// Stable error codes of the model base (handed to failure callbacks as the mapper's code).
enum class ModelErrorCode : int {
    None = 0,
    InvalidJson = 1,     // the text or bytes are not JSON, or not of the expected shape
    MissingField = 2,    // a required field is absent or null
    TypeMismatch = 3,    // a value cannot be read as the field's type
    NilInput = 4,        // nothing to parse
};

struct ModelError {
    ModelErrorCode code = ModelErrorCode::None;
    QString message;
    int intCode() const { return static_cast<int>(code); }
    explicit operator bool() const { return code != ModelErrorCode::None; }
};

template <class T> class JsonModel;
template <class T> struct ModelField;

namespace model_detail {

template <class T> struct is_optional : std::false_type {};
template <class T> struct is_optional<std::optional<T>> : std::true_type {};
template <class T> struct is_list : std::false_type {};
template <class T> struct is_list<QList<T>> : std::true_type {};

template <class T>
concept IsModel = requires { T::fields(); } && std::is_base_of_v<JsonModel<T>, T>;

// Where in the document a value sits; rendered to text only when something fails, so that
// parsing large replies does not build a path string for every field.
struct JsonPath {
    const JsonPath* parent = nullptr;
    const QString* key = nullptr;
    qsizetype index = -1;
    QString render() const
    {
        QString head = parent ? parent->render() : QStringLiteral("$");
        if (key) return head + QLatin1Char('.') + *key;
        if (index >= 0) return head + QStringLiteral("[%1]").arg(index);
        return head;
    }
};

inline void fail(ModelError* err, ModelErrorCode code, const QString& msg)
{
    if (err && !*err) {
        err->code = code;
        err->message = msg;
    }
}

// A double as a qint64, truncated toward zero, when it is a finite number within qint64's
// range. Converting anything else is undefined behaviour, and replies do carry such numbers
// (1e300, an id beyond 2^63); they are not integers of ours.
inline bool doubleToInt64(double d, qint64& out)
{
    constexpr double kTwoTo63 = 9223372036854775808.0;
    if (!(d >= -kTwoTo63 && d < kTwoTo63)) {   // NaN fails here too
        return false;
    }
    out = static_cast<qint64>(d);
    return true;
}

// ---- JSON reading of one value ----
template <class V> bool readJson(const QJsonValue& in, V& out, ModelError* err, const JsonPath& path);

inline bool readJsonImpl(const QJsonValue& in, qint64& out, ModelError* err, const JsonPath& path)
{
    if (in.isDouble() && doubleToInt64(in.toDouble(), out)) {
        return true;
    }
    if (in.isBool()) {
        out = in.toBool() ? 1 : 0;
        return true;
    }
    if (in.isString()) {
        const QString s = in.toString().trimmed();
        const LeadingInteger whole = LeadingInteger::read(s);
        if (whole.whole(s)) {
            out = whole.value;
            return true;
        }
        bool ok = false;
        const double d = s.toDouble(&ok);
        if (ok && doubleToInt64(d, out)) {
            return true;
        }
    }
    fail(err, ModelErrorCode::TypeMismatch, path.render() + QStringLiteral(": not an integer"));
    return false;
}

inline bool readJsonImpl(const QJsonValue& in, int& out, ModelError* err, const JsonPath& path)
{
    qint64 v = 0;
    if (!readJsonImpl(in, v, err, path)) {
        return false;
    }
    out = static_cast<int>(v);
    return true;
}

inline bool readJsonImpl(const QJsonValue& in, double& out, ModelError* err, const JsonPath& path)
{
    if (in.isDouble()) {
        out = in.toDouble();
        return true;
    }
    if (in.isString()) {
        bool ok = false;
        out = in.toString().trimmed().toDouble(&ok);
        if (ok) {
            return true;
        }
    }
    fail(err, ModelErrorCode::TypeMismatch, path.render() + QStringLiteral(": not a number"));
    return false;
}

inline bool readJsonImpl(const QJsonValue& in, bool& out, ModelError* err, const JsonPath& path)
{
    if (in.isBool()) {
        out = in.toBool();
        return true;
    }
    if (in.isDouble()) {
        out = in.toDouble() != 0;
        return true;
    }
    if (in.isString()) {
        const QString s = in.toString().trimmed().toLower();
        if (s == QLatin1String("true") || s == QLatin1String("1")) { out = true; return true; }
        if (s == QLatin1String("false") || s == QLatin1String("0")) { out = false; return true; }
    }
    fail(err, ModelErrorCode::TypeMismatch, path.render() + QStringLiteral(": not a boolean"));
    return false;
}

inline bool readJsonImpl(const QJsonValue& in, QString& out, ModelError* err, const JsonPath& path)
{
    if (in.isString()) {
        out = in.toString();
        return true;
    }
    if (in.isDouble()) {
        // The shortest text that reads back as the same double: 114.41648 stays "114.41648"
        // and 0.95 stays "0.95" (17 significant digits would show 0.94999999999999996).
        const double d = in.toDouble();
        qint64 i = 0;
        out = (doubleToInt64(d, i) && static_cast<double>(i) == d)
            ? QString::number(i)
            : QString::number(d, 'g', QLocale::FloatingPointShortest);
        return true;
    }
    if (in.isBool()) {
        out = in.toBool() ? QStringLiteral("1") : QStringLiteral("0");
        return true;
    }
    fail(err, ModelErrorCode::TypeMismatch, path.render() + QStringLiteral(": not a text"));
    return false;
}

inline bool readJsonImpl(const QJsonValue& in, QJsonValue& out, ModelError*, const JsonPath&)
{
    out = in;
    return true;
}

inline bool readJsonImpl(const QJsonValue& in, QJsonObject& out, ModelError* err, const JsonPath& path)
{
    if (!in.isObject()) {
        fail(err, ModelErrorCode::TypeMismatch, path.render() + QStringLiteral(": not an object"));
        return false;
    }
    out = in.toObject();
    return true;
}

template <class E>
bool readJsonImpl(const QJsonValue& in, QList<E>& out, ModelError* err, const JsonPath& path)
{
    if (!in.isArray()) {
        fail(err, ModelErrorCode::TypeMismatch, path.render() + QStringLiteral(": not a list"));
        return false;
    }
    const QJsonArray arr = in.toArray();
    QList<E> list;
    list.reserve(arr.size());
    for (qsizetype i = 0; i < arr.size(); ++i) {
        E e{};
        const JsonPath child{&path, nullptr, i};
        if (!readJson(arr.at(i), e, err, child)) {
            return false;
        }
        list.append(std::move(e));
    }
    out = std::move(list);
    return true;
}

template <IsModel M>
bool readJsonImpl(const QJsonValue& in, M& out, ModelError* err, const JsonPath& path)
{
    if (!in.isObject()) {
        fail(err, ModelErrorCode::TypeMismatch, path.render() + QStringLiteral(": not an object"));
        return false;
    }
    return M::readObject(in.toObject(), out, err, path);
}

template <class V>
bool readJson(const QJsonValue& in, V& out, ModelError* err, const JsonPath& path)
{
    return readJsonImpl(in, out, err, path);
}

// ---- reading one value straight from JSON text (see the note at the top) ----
// Each answers false, having given the cursor up, whenever the value is not the plain case.
template <class V> bool readFast(JsonCursor& c, V& out);

// Values of another JSON type than the field's are converted by the readers above.
template <class V> bool readFastConverted(JsonCursor& c, V& out)
{
    switch (c.peek()) {
    case JsonCursor::Kind::String:
    case JsonCursor::Kind::Number:
    case JsonCursor::Kind::True:
    case JsonCursor::Kind::False: {
        QJsonValue v;
        if (!c.readValue(v)) return false;
        return readJsonImpl(v, out, nullptr, JsonPath{}) || c.giveUp();
    }
    default:
        return c.giveUp();
    }
}

// A field type without a reader of its own here: read as Qt holds the value, then converted by
// its document reader.
template <class V> bool readFastImpl(JsonCursor& c, V& out)
{
    QJsonValue v;
    if (!c.readValue(v)) return false;
    return readJsonImpl(v, out, nullptr, JsonPath{}) || c.giveUp();
}

inline bool readFastImpl(JsonCursor& c, qint64& out)
{
    if (c.peek() != JsonCursor::Kind::Number) return readFastConverted(c, out);
    bool isInteger = false;
    qint64 i = 0;
    double d = 0;
    if (!c.readNumber(isInteger, i, d)) return false;
    // Through double, as the document road reads every number; one outside qint64's range
    // (1e300, an id beyond 2^63) goes back to that road, which refuses it as a type error.
    if (!doubleToInt64(isInteger ? static_cast<double>(i) : d, out)) return c.giveUp();
    return true;
}

inline bool readFastImpl(JsonCursor& c, int& out)
{
    qint64 v = 0;
    if (!readFastImpl(c, v)) return false;
    out = static_cast<int>(v);
    return true;
}

inline bool readFastImpl(JsonCursor& c, double& out)
{
    if (c.peek() != JsonCursor::Kind::Number) return readFastConverted(c, out);
    bool isInteger = false;
    qint64 i = 0;
    if (!c.readNumber(isInteger, i, out)) return false;
    if (isInteger) out = static_cast<double>(i);
    return true;
}

inline bool readFastImpl(JsonCursor& c, bool& out)
{
    const JsonCursor::Kind k = c.peek();
    if (k != JsonCursor::Kind::True && k != JsonCursor::Kind::False) return readFastConverted(c, out);
    out = k == JsonCursor::Kind::True;
    return c.readLiteral();
}

inline bool readFastImpl(JsonCursor& c, QString& out)
{
    if (c.peek() != JsonCursor::Kind::String) return readFastConverted(c, out);
    return c.readString(out);
}

inline bool readFastImpl(JsonCursor& c, QJsonValue& out)
{
    return c.readValue(out);
}

inline bool readFastImpl(JsonCursor& c, QJsonObject& out)
{
    if (c.peek() != JsonCursor::Kind::Object) return c.giveUp();
    QJsonValue v;
    if (!c.readValue(v)) return false;
    out = v.toObject();
    return true;
}

template <class E>
bool readFastImpl(JsonCursor& c, QList<E>& out)
{
    if (!c.enterArray()) return false;
    QList<E> list;
    bool first = true;
    while (c.nextElement(first)) {
        if (!readFast(c, list.emplace_back())) return false;   // filled in place
    }
    if (!c.ok()) return false;
    out = std::move(list);
    return true;
}

template <IsModel M>
bool readFastImpl(JsonCursor& c, M& out)
{
    return M::readObjectFast(c, out);
}

template <class V>
bool readFast(JsonCursor& c, V& out)
{
    return readFastImpl(c, out);
}

// The JSON keys of a model's fields, for its key index.
template <class T>
QList<QString> keysOf(const QList<ModelField<T>>& fields)
{
    QList<QString> keys;
    keys.reserve(fields.size());
    for (const auto& f : fields) keys.append(f.key);
    return keys;
}

// ---- JSON writing of one value ----
inline QJsonValue writeJson(qint64 v) { return QJsonValue(v); }
inline QJsonValue writeJson(int v) { return QJsonValue(v); }
inline QJsonValue writeJson(double v) { return QJsonValue(v); }
inline QJsonValue writeJson(bool v) { return QJsonValue(v); }
inline QJsonValue writeJson(const QString& v) { return QJsonValue(v); }
inline QJsonValue writeJson(const QJsonValue& v) { return v; }
inline QJsonValue writeJson(const QJsonObject& v) { return QJsonValue(v); }
template <IsModel M> QJsonValue writeJson(const M& m) { return QJsonValue(m.toJsonObject()); }
template <class E> QJsonValue writeJson(const QList<E>& list)
{
    QJsonArray arr;
    for (const auto& e : list) {
        arr.append(writeJson(e));
    }
    return arr;
}

// ---- archiving of one value ----
inline QCborValue writeCbor(qint64 v) { return QCborValue(v); }
inline QCborValue writeCbor(int v) { return QCborValue(qint64(v)); }
inline QCborValue writeCbor(double v) { return QCborValue(v); }
inline QCborValue writeCbor(bool v) { return QCborValue(v); }
inline QCborValue writeCbor(const QString& v) { return QCborValue(v); }
inline QCborValue writeCbor(const QJsonValue& v) { return QCborValue::fromJsonValue(v); }
inline QCborValue writeCbor(const QJsonObject& v) { return QCborValue::fromJsonValue(v); }
template <IsModel M> QCborValue writeCbor(const M& m) { return m.toArchive(); }
template <class E> QCborValue writeCbor(const QList<E>& list)
{
    QCborArray arr;
    for (const auto& e : list) {
        arr.append(writeCbor(e));
    }
    return arr;
}

inline bool readCbor(const QCborValue& in, qint64& out)
{
    if (in.isInteger()) { out = in.toInteger(); return true; }
    return in.isDouble() && doubleToInt64(in.toDouble(), out);
}
inline bool readCbor(const QCborValue& in, int& out) { qint64 v; if (!readCbor(in, v)) return false; out = int(v); return true; }
inline bool readCbor(const QCborValue& in, double& out) { if (!in.isDouble() && !in.isInteger()) return false; out = in.isDouble() ? in.toDouble() : double(in.toInteger()); return true; }
inline bool readCbor(const QCborValue& in, bool& out) { if (!in.isBool()) return false; out = in.toBool(); return true; }
inline bool readCbor(const QCborValue& in, QString& out) { if (!in.isString()) return false; out = in.toString(); return true; }
inline bool readCbor(const QCborValue& in, QJsonValue& out) { out = in.toJsonValue(); return true; }
inline bool readCbor(const QCborValue& in, QJsonObject& out) { if (!in.isMap()) return false; out = in.toJsonValue().toObject(); return true; }
template <IsModel M> bool readCbor(const QCborValue& in, M& out)
{
    if (!in.isMap()) return false;
    auto m = M::fromArchive(in.toMap());
    if (!m) return false;
    out = std::move(*m);
    return true;
}
template <class E> bool readCbor(const QCborValue& in, QList<E>& out)
{
    if (!in.isArray()) return false;
    QList<E> list;
    for (const auto& v : in.toArray()) {
        E e{};
        if (!readCbor(v, e)) return false;
        list.append(std::move(e));
    }
    out = std::move(list);
    return true;
}

} // namespace model_detail
