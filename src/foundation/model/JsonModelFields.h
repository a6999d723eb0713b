#pragma once
// The fields of the model base (JsonModel.h): the operations of one field over its member, the
// field kinds a model lists (modelField, lenientModelField) and a derived model's joined list.
#include "foundation/model/JsonModelValues.h"

#include <typeinfo>

namespace model_detail {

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
    // What a field tells of its member beyond JSON and archive, so that other forms of a model
    // (its merge, its row in a table) are made from the one field table: the member's type,
    // whether it holds a value (an optional that is set; a plain member always does), and a copy
    // of another object's member into it.
    const std::type_info* type = nullptr;
    bool (*isSet)(const void* value) = nullptr;
    void (*assign)(void* value, const void* from) = nullptr;
};

template <class M>
bool memberIsSet(const void* value)
{
    if constexpr (is_optional<M>::value) {
        return static_cast<const M*>(value)->has_value();
    } else {
        return true;
    }
}

template <class M>
void assignMember(void* value, const void* from)
{
    *static_cast<M*>(value) = *static_cast<const M*>(from);
}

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

    // True when the member holds a value (see FieldCore::isSet).
    bool has(const T& obj) const { return isSet(at(*this, &obj)); }
    // The member of `obj` takes the value of `from`'s when that holds one.
    void takeFrom(T& obj, const T& from) const
    {
        const void* theirs = at(*this, &from);
        if (isSet(theirs)) assign(at(*this, &obj), theirs);
    }
    // True when the member is a V (std::optional<qint64>, QString, ...).
    template <class V>
    bool holds() const
    {
        return *type == typeid(V);
    }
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
    f.type = &typeid(M);
    f.isSet = &memberIsSet<M>;
    f.assign = &assignMember<M>;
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
