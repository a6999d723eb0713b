#pragma once
// The model base of every server result, payload and stored record.
//
// A model lists its fields once (in its source file, see SA_MODEL below):
//
//   struct BaseResponse : JsonModel<BaseResponse> {
//       qint64 code = 0;                 // required: a plain member
//       QString message;                 // required
//       std::optional<QString> data;     // optional: std::optional
//       SA_MODEL(BaseResponse)
//   };
//   SA_MODEL_DEFINE(BaseResponse, SA_FIELD(code), SA_FIELD(message), SA_FIELD(data))
//
// and gets from that list: parsing from JSON text, bytes or object with an error out-value,
// writing back to JSON (unset optional fields are left out) and keyed archiving to CBOR.
// Absent and null are the same. A missing required field fails its object; a failed element
// fails its list. Numbers written as text and texts written as numbers are accepted, as
// servers send both.
//
// Text and bytes are read in one pass straight into the models (JsonCursor: each key is found
// through a per-model index, each value converted once). Whatever that pass cannot take as it
// stands (an error of any kind, a duplicate key, an unusual form) is read again through
// QJsonDocument by the field readers below, which decide the result and the error; so both
// roads give the same models and the same errors.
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

// ---- the operations of one field ----
// A field names its member by a member pointer and its kind of value by a table of plain
// functions. The table depends on the value's type only (std::optional<QString>, QList<Tag>,
// ...), so all the fields of that type in every model share one; the one piece per model and
// member is `at`, which finds the member in an object. Fields are thus copied cheaply and the
// ~2,000 fields of the program emit little code each.
struct FieldCore;

struct FieldOps {
    bool (*read)(const FieldCore& f, void* value, const QJsonObject& o, ModelError* err, const JsonPath& path);
    // The same straight from JSON text: the cursor stands at the field's value, or is null when
    // the key is absent. False gives the text up to `read` (see the note at the top).
    bool (*readFast)(void* value, JsonCursor* c);
    void (*write)(const FieldCore& f, const void* value, QJsonObject& o);
    void (*archive)(const FieldCore& f, const void* value, QCborMap& m);
    bool (*unarchive)(const FieldCore& f, void* value, const QCborMap& m);
};

struct FieldCore {
    QString key;
    QString archiveKey;
    bool required = false;
    bool archived = true;                 // false: kept out of the archive (an empty archive key)
    const FieldOps* ops = nullptr;
    // The member's address in an object of the model; it reads the member pointer from `slot`
    // (or, for a derived model's view of a base field, the base field).
    void* (*at)(const FieldCore& f, const void* obj) = nullptr;
    alignas(void*) unsigned char slot[2 * sizeof(void*)] = {};
};

template <class T, class M>
void* memberAt(const FieldCore& f, const void* obj)
{
    M T::*member;
    std::memcpy(&member, f.slot, sizeof member);
    return const_cast<M*>(&(static_cast<const T*>(obj)->*member));
}

// A field of model Base seen from the derived model T: the slot holds the base's field.
template <class T, class Base>
void* baseMemberAt(const FieldCore& f, const void* obj)
{
    const FieldCore* inner;
    std::memcpy(&inner, f.slot, sizeof inner);
    const Base* base = static_cast<const T*>(obj);
    return inner->at(*inner, base);
}

// The operations on a member of type M: a required value, or an optional one (absent and null
// reset it).
template <class M>
struct ValueOps {
    static bool read(const FieldCore& f, void* value, const QJsonObject& o, ModelError* err, const JsonPath& path)
    {
        M& member = *static_cast<M*>(value);
        const QJsonValue v = o.value(f.key);
        if constexpr (is_optional<M>::value) {
            if (v.isUndefined() || v.isNull()) {
                member.reset();
                return true;
            }
            typename M::value_type got{};
            const JsonPath child{&path, &f.key};
            if (!readJson(v, got, err, child)) {
                return false;
            }
            member = std::move(got);
            return true;
        } else {
            if (v.isUndefined() || v.isNull()) {
                fail(err, ModelErrorCode::MissingField, JsonPath{&path, &f.key}.render() + QStringLiteral(": required"));
                return false;
            }
            const JsonPath child{&path, &f.key};
            return readJson(v, member, err, child);
        }
    }

    static bool readFast(void* value, JsonCursor* c)
    {
        M& member = *static_cast<M*>(value);
        if constexpr (is_optional<M>::value) {
            if (!c || c->peek() == JsonCursor::Kind::Null) {
                member.reset();
                return !c || c->readLiteral();
            }
            typename M::value_type got{};
            if (!model_detail::readFast(*c, got)) {
                return false;
            }
            member = std::move(got);
            return true;
        } else {
            if (!c || c->peek() == JsonCursor::Kind::Null) {
                return c ? c->giveUp() : false;   // the document road reports the missing field
            }
            return model_detail::readFast(*c, member);
        }
    }

    static void write(const FieldCore& f, const void* value, QJsonObject& o)
    {
        const M& member = *static_cast<const M*>(value);
        if constexpr (is_optional<M>::value) {
            if (member) {
                o.insert(f.key, writeJson(*member));
            }
        } else {
            o.insert(f.key, writeJson(member));
        }
    }

    static void archive(const FieldCore& f, const void* value, QCborMap& m)
    {
        const M& member = *static_cast<const M*>(value);
        if constexpr (is_optional<M>::value) {
            if (f.archived && member) {
                m.insert(f.archiveKey, writeCbor(*member));
            }
        } else {
            if (f.archived) m.insert(f.archiveKey, writeCbor(member));
        }
    }

    static bool unarchive(const FieldCore& f, void* value, const QCborMap& m)
    {
        M& member = *static_cast<M*>(value);
        if constexpr (is_optional<M>::value) {
            const QCborValue v = f.archived ? m.value(f.archiveKey) : QCborValue();
            if (v.isUndefined() || v.isNull()) {
                member.reset();
                return true;
            }
            typename M::value_type got{};
            if (!readCbor(v, got)) {
                return false;
            }
            member = std::move(got);
            return true;
        } else {
            if (!f.archived) return true;
            const QCborValue v = m.value(f.archiveKey);
            return !v.isUndefined() && !v.isNull() && readCbor(v, member);
        }
    }

    static constexpr FieldOps table{&read, &readFast, &write, &archive, &unarchive};
};

// An optional nested model that a failed read drops instead of failing its parent. The one-pass
// reader gives such a failure up to the document road, which drops it here.
template <class M>
struct LenientOps {
    static bool read(const FieldCore& f, void* value, const QJsonObject& o, ModelError*, const JsonPath& path)
    {
        ModelError ignored;
        if (!ValueOps<M>::read(f, value, o, &ignored, path)) {
            static_cast<M*>(value)->reset();
        }
        return true;
    }

    static constexpr FieldOps table{&read, &ValueOps<M>::readFast, &ValueOps<M>::write, &ValueOps<M>::archive,
                                    &ValueOps<M>::unarchive};
};

} // namespace model_detail

// One field of model T: the JSON key, the archive key and how to move the member.
template <class T>
struct ModelField : model_detail::FieldCore {
    bool read(T& obj, const QJsonObject& o, ModelError* err, const model_detail::JsonPath& path) const
    {
        return ops->read(*this, at(*this, &obj), o, err, path);
    }
    // The cursor stands at the field's value, or is null when the key is absent; false gives the
    // text up to `read`.
    bool readFast(T& obj, model_detail::JsonCursor* c) const { return ops->readFast(at(*this, &obj), c); }
    void write(const T& obj, QJsonObject& o) const { ops->write(*this, at(*this, &obj), o); }
    void archive(const T& obj, QCborMap& m) const { ops->archive(*this, at(*this, &obj), m); }
    bool unarchive(T& obj, const QCborMap& m) const { return ops->unarchive(*this, at(*this, &obj), m); }
};

namespace model_detail {
// A field of member `member` moved by the operations `ops` (every kind of field is made here).
template <class T, class M>
ModelField<T> fieldOf(const char* jsonKey, const char* archiveKey, bool required, const FieldOps* ops, M T::*member)
{
    static_assert(std::is_trivially_copyable_v<M T::*> && sizeof(M T::*) <= sizeof(FieldCore::slot),
                  "a member pointer fits a field's slot");
    ModelField<T> f;
    f.key = QString::fromUtf8(jsonKey);
    f.archiveKey = archiveKey ? QString::fromUtf8(archiveKey) : f.key;
    f.required = required;
    // An empty archive key keeps the field out of the archive.
    f.archived = !archiveKey || *archiveKey != '\0';
    f.ops = ops;
    std::memcpy(f.slot, &member, sizeof member);
    f.at = &memberAt<T, M>;
    return f;
}
} // namespace model_detail

template <class T, class M>
ModelField<T> modelField(const char* jsonKey, M T::*member, const char* archiveKey = nullptr)
{
    return model_detail::fieldOf(jsonKey, archiveKey, !model_detail::is_optional<M>::value,
                                 &model_detail::ValueOps<M>::table, member);
}

// A field for an optional single nested model that is dropped, rather than failing its parent,
// when its object cannot be read (a required field missing, a value of the wrong type).
// Lists are not lenient: a failed element still fails the list and the parent.
template <class T, class M>
ModelField<T> lenientModelField(const char* jsonKey, M T::*member)
{
    static_assert(model_detail::is_optional<M>::value, "a lenient field must be optional");
    static_assert(model_detail::IsModel<typename M::value_type>, "a lenient field must hold a nested model");
    return model_detail::fieldOf(jsonKey, nullptr, false, &model_detail::LenientOps<M>::table, member);
}

namespace model_detail {
// The fields of model Base, as fields of the derived model T (see SA_DERIVED_MODEL_FIELDS).
template <class T, class Base>
QList<ModelField<T>> joinFields(const QList<ModelField<T>>& own)
{
    const QList<ModelField<Base>>& base = Base::fields();   // a static list: its fields stay put
    QList<ModelField<T>> all;
    all.reserve(base.size() + own.size());
    for (const ModelField<Base>& b : base) {
        ModelField<T> f;
        static_cast<FieldCore&>(f) = b;
        const FieldCore* inner = &b;
        std::memcpy(f.slot, &inner, sizeof inner);
        f.at = &baseMemberAt<T, Base>;
        all.append(std::move(f));
    }
    all.append(own);
    return all;
}
} // namespace model_detail

template <class T>
class JsonModel {
public:
    // ---- parsing ----
    static std::optional<T> fromJsonObject(const QJsonObject& o, ModelError* err = nullptr)
    {
        T obj{};
        if (!readObject(o, obj, err, model_detail::JsonPath{})) {
            return std::nullopt;
        }
        return obj;
    }

    static std::optional<T> fromJsonData(const QByteArray& bytes, ModelError* err = nullptr)
    {
        if (bytes.isEmpty()) {
            model_detail::fail(err, ModelErrorCode::NilInput, QStringLiteral("no data"));
            return std::nullopt;
        }
        {
            model_detail::JsonCursor c(bytes.constData(), bytes.constData() + bytes.size());
            T obj{};
            if (readObjectFast(c, obj) && c.atEnd()) {
                return obj;
            }
        }
        QJsonParseError pe;
        const QJsonDocument doc = QJsonDocument::fromJson(bytes, &pe);
        if (pe.error != QJsonParseError::NoError || !doc.isObject()) {
            model_detail::fail(err, ModelErrorCode::InvalidJson, QStringLiteral("not a JSON object"));
            return std::nullopt;
        }
        return fromJsonObject(doc.object(), err);
    }

    static std::optional<T> fromJson(const QString& text, ModelError* err = nullptr)
    {
        if (text.isNull()) {
            model_detail::fail(err, ModelErrorCode::NilInput, QStringLiteral("no text"));
            return std::nullopt;
        }
        return fromJsonData(text.toUtf8(), err);
    }

    // A JSON array of models; one bad element fails the whole list.
    static std::optional<QList<T>> listFromJson(const QString& text, ModelError* err = nullptr)
    {
        if (text.isNull() || text.isEmpty()) {
            model_detail::fail(err, ModelErrorCode::NilInput, QStringLiteral("no text"));
            return std::nullopt;
        }
        const QByteArray bytes = text.toUtf8();
        {
            model_detail::JsonCursor c(bytes.constData(), bytes.constData() + bytes.size());
            QList<T> list;
            if (model_detail::readFast(c, list) && c.atEnd()) {
                return list;
            }
        }
        QJsonParseError pe;
        const QJsonDocument doc = QJsonDocument::fromJson(bytes, &pe);
        if (pe.error != QJsonParseError::NoError || !doc.isArray()) {
            model_detail::fail(err, ModelErrorCode::InvalidJson, QStringLiteral("not a JSON array"));
            return std::nullopt;
        }
        return listFromJsonArray(doc.array(), err);
    }

    static std::optional<QList<T>> listFromJsonArray(const QJsonArray& arr, ModelError* err = nullptr)
    {
        QList<T> list;
        if (!model_detail::readJsonImpl(QJsonValue(arr), list, err, model_detail::JsonPath{})) {
            return std::nullopt;
        }
        return list;
    }

    // ---- writing ----
    QJsonObject toJsonObject() const
    {
        QJsonObject o;
        for (const auto& f : T::fields()) {
            f.write(self(), o);
        }
        return o;
    }

    QString toJsonString(bool pretty = false) const
    {
        return QString::fromUtf8(QJsonDocument(toJsonObject())
                                     .toJson(pretty ? QJsonDocument::Indented : QJsonDocument::Compact));
    }

    static QJsonArray toJsonArray(const QList<T>& list)
    {
        return model_detail::writeJson(list).toArray();
    }

    // ---- keyed archiving ----
    QCborMap toArchive() const
    {
        QCborMap m;
        for (const auto& f : T::fields()) {
            f.archive(self(), m);
        }
        return m;
    }

    static std::optional<T> fromArchive(const QCborMap& m)
    {
        T obj{};
        for (const auto& f : T::fields()) {
            if (!f.unarchive(obj, m)) {
                return std::nullopt;
            }
        }
        return obj;
    }

    static bool readObject(const QJsonObject& o, T& obj, ModelError* err, const model_detail::JsonPath& path)
    {
        for (const auto& f : T::fields()) {
            if (!f.read(obj, o, err, path)) {
                return false;
            }
        }
        return true;
    }

    // Fills `obj` from the object at the cursor in one pass; false when the text must go the
    // document road instead.
    static bool readObjectFast(model_detail::JsonCursor& c, T& obj)
    {
        const auto& fields = T::fields();
        static const model_detail::JsonKeyIndex index(model_detail::keysOf(fields));
        if (!index.usable() || !c.enterObject()) {
            return c.giveUp();
        }
        QVarLengthArray<bool, 64> seen(fields.size());
        std::fill(seen.begin(), seen.end(), false);
        bool first = true;
        int previous = -1;   // the field of the key before, for the key index's guess
        while (c.beginKey(first)) {
            int i = index.guessAfter(previous);
            if (i < 0 || !c.takeKey(index.quotedKey(i))) {
                const char* key = nullptr;
                qsizetype keyLength = 0;
                if (!c.readKey(key, keyLength)) return false;
                i = index.find(key, keyLength);
                index.learn(previous, i);
            }
            if (i < 0) {
                previous = -2;   // no guess after a key of no field
                if (!c.skipValue()) return false;
                continue;
            }
            previous = i;
            if (seen[i]) {
                return c.giveUp();   // a duplicate key: the document decides which value counts
            }
            seen[i] = true;
            if (!fields[i].readFast(obj, &c)) {
                return c.giveUp();
            }
        }
        if (!c.ok()) {
            return false;
        }
        for (qsizetype i = 0; i < fields.size(); ++i) {
            if (!seen[i] && !fields[i].readFast(obj, nullptr)) {
                return c.giveUp();
            }
        }
        return true;
    }

    bool operator==(const JsonModel& other) const { return toJsonObject() == other.toJsonObject(); }

private:
    const T& self() const { return static_cast<const T&>(*this); }
};

// A model declared in a header names its fields in its source file, so that the field
// machinery (a parser, writer and archiver per field) is compiled once, not in every file that
// includes the header:
//
//   // BaseResponse.h
//   struct BaseResponse : JsonModel<BaseResponse> {
//       qint64 code = 0;
//       SA_MODEL(BaseResponse)
//   };
//   // BaseResponse.cpp
//   SA_MODEL_DEFINE(BaseResponse, SA_FIELD(code))
#define SA_MODEL(Type)                                                              \
    using Self = Type;                                                              \
    static const QList<ModelField<Type>>& fields();

#define SA_MODEL_DEFINE(Type, ...)                                                  \
    const QList<ModelField<Type>>& Type::fields()                                   \
    {                                                                               \
        static const QList<ModelField<Type>> list{__VA_ARGS__};                     \
        return list;                                                                \
    }

// A model used in one source file only lists its fields in its struct body.
#define SA_MODEL_FIELDS(Type, ...)                                                  \
    using Self = Type;                                                              \
    static const QList<ModelField<Type>>& fields()                                  \
    {                                                                               \
        static const QList<ModelField<Type>> list{__VA_ARGS__};                     \
        return list;                                                                \
    }

// A field whose JSON key is the member's name.
#define SA_FIELD(member) modelField(#member, &Self::member)
// A field with its own JSON key.
#define SA_FIELD_KEY(key, member) modelField(key, &Self::member)
// A field whose archive key differs from its JSON key.
#define SA_FIELD_ARCHIVE(member, archiveKey) modelField(#member, &Self::member, archiveKey)
// A field that is read and written as JSON but never archived.
#define SA_FIELD_NOT_ARCHIVED(member) modelField(#member, &Self::member, "")
// An optional nested model that is dropped when it cannot be read, instead of failing its parent.
#define SA_FIELD_LENIENT(member) lenientModelField(#member, &Self::member)

// A model that extends another model: it has the base's fields (first, in the base's order)
// and its own, and its parsing, writing and archiving produce the derived type.
//
//   struct FriendUserInfoBO : JsonModelDerived<FriendUserInfoBO, BaseUserInfoBO> {
//       std::optional<QString> friendsDesc;
//       SA_DERIVED_MODEL_FIELDS(FriendUserInfoBO, BaseUserInfoBO, SA_FIELD(friendsDesc))
//   };
template <class T, class Base>
class JsonModelDerived : public Base, public JsonModel<T> {
public:
    using JsonModel<T>::fromJsonObject;
    using JsonModel<T>::fromJsonData;
    using JsonModel<T>::fromJson;
    using JsonModel<T>::listFromJson;
    using JsonModel<T>::listFromJsonArray;
    using JsonModel<T>::toJsonObject;
    using JsonModel<T>::toJsonString;
    using JsonModel<T>::toJsonArray;
    using JsonModel<T>::toArchive;
    using JsonModel<T>::fromArchive;
    using JsonModel<T>::readObject;
    using JsonModel<T>::readObjectFast;
    using JsonModel<T>::operator==;
};

#define SA_DERIVED_MODEL_FIELDS(Type, Base, ...)                                      \
    using Self = Type;                                                                \
    static const QList<ModelField<Type>>& fields()                                    \
    {                                                                                 \
        static const QList<ModelField<Type>> list =                                   \
            model_detail::joinFields<Type, Base>(QList<ModelField<Type>>{__VA_ARGS__}); \
        return list;                                                                  \
    }

// The header and source halves of a derived model (see SA_MODEL / SA_MODEL_DEFINE).
#define SA_DERIVED_MODEL(Type, Base) SA_MODEL(Type)

#define SA_DERIVED_MODEL_DEFINE(Type, Base, ...)                                      \
    const QList<ModelField<Type>>& Type::fields()                                     \
    {                                                                                 \
        static const QList<ModelField<Type>> list =                                   \
            model_detail::joinFields<Type, Base>(QList<ModelField<Type>>{__VA_ARGS__}); \
        return list;                                                                  \
    }
