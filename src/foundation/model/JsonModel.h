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
// QJsonDocument by the value readers (JsonModelValues.h), which decide the result and the
// error; so both roads give the same models and the same errors.
#include "foundation/model/JsonModelFields.h"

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

    // ---- merging ----
    // Takes every field that `received` holds; the fields it leaves out keep their values. A
    // record received from outside (a notice, a list, a search) holds only some fields and says
    // nothing of the others: merged this way, it never blanks what a fuller record holds.
    void takeFieldsOf(const T& received)
    {
        for (const auto& f : T::fields()) {
            f.takeFrom(self(), received);
        }
    }

private:
    const T& self() const { return static_cast<const T&>(*this); }
    T& self() { return static_cast<T&>(*this); }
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

// A model whose fields are all optional values can name each field once, in a list macro of
// (value type, member) pairs, and have both its members and its field table made from that list:
//
//   #define SA_PERSON_FIELDS(F) F(qint64, personId) F(QString, name)
//   struct Person : JsonModel<Person> {
//       SA_MODEL_MEMBERS(SA_PERSON_FIELDS)
//       SA_MODEL(Person)
//   };
//   SA_MODEL_DEFINE_LIST(Person, SA_PERSON_FIELDS)      // in its source file
//
// (or SA_MODEL_FIELDS_LIST(Person, SA_PERSON_FIELDS) in the struct body of a model used in one
// source file). The list's order is the order of the members and of the field table.
#define SA_LISTED_MEMBER_(ValueType, member) std::optional<ValueType> member;
#define SA_LISTED_FIELD_(ValueType, member) SA_FIELD(member),
#define SA_MODEL_MEMBERS(LIST) LIST(SA_LISTED_MEMBER_)
#define SA_MODEL_DEFINE_LIST(Type, LIST) SA_MODEL_DEFINE(Type, LIST(SA_LISTED_FIELD_))
#define SA_MODEL_FIELDS_LIST(Type, LIST) SA_MODEL_FIELDS(Type, LIST(SA_LISTED_FIELD_))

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
    // The base's merge takes a base record's fields, this one a derived record's.
    using Base::takeFieldsOf;
    using JsonModel<T>::takeFieldsOf;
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
