#pragma once
// A flavour of the model base's number fields: a JSON text that holds no number reads as 0
// (and one that starts with a number as that number) where the base refuses it with a type
// error. Servers whose numbers come as texts, and whose clients always took a text without
// digits for 0, need it; the base's own fields keep refusing such texts.
//
//   // in the model's source file, beside SA_FIELD:
//   SA_MODEL_DEFINE(StdCourseReSignDetail, SA_FIELD(courseName), SA_FIELD_NUMBER_OR_ZERO(stdPlanId))
//
// Kept beside JsonModel.h, not in it, so that the many sources that include the base alone do
// not compile again for it.
#include "foundation/model/JsonModel.h"

namespace model_detail {
// A number out of a text, as the number-or-zero fields read it: what the base's reader makes of
// it ("12", " 7 ", "1e3", "12.5"), else its leading integer ("12abc" gives 12), else 0.
template <class V>
V numberOrZero(const QString& text)
{
    V value{};
    if (readJsonImpl(QJsonValue(text), value, nullptr, JsonPath{})) {
        return value;
    }
    return static_cast<V>(LeadingInteger::read(text).value);
}

// The operations of a number-or-zero field: a text goes through numberOrZero, anything else as
// in the plain optional field.
template <class V>
struct NumberOrZeroOps {
    using Plain = ValueOps<std::optional<V>>;

    static bool read(const FieldCore& f, void* value, const QJsonObject& o, ModelError* err, const JsonPath& path)
    {
        const QJsonValue v = o.value(f.key);
        if (v.isString()) {
            *static_cast<std::optional<V>*>(value) = numberOrZero<V>(v.toString());
            return true;
        }
        return Plain::read(f, value, o, err, path);
    }

    static bool readFast(void* value, JsonCursor* c)
    {
        if (c && c->peek() == JsonCursor::Kind::String) {
            QString text;
            if (!c->readString(text)) return false;
            *static_cast<std::optional<V>*>(value) = numberOrZero<V>(text);
            return true;
        }
        return Plain::readFast(value, c);
    }

    static constexpr FieldOps table{&read, &readFast, &Plain::write, &Plain::archive, &Plain::unarchive};
};
} // namespace model_detail

// An optional number field that reads a JSON text holding no number as 0 (and a text that
// starts with a number as that number) instead of refusing it. Other kinds of value (a number,
// true/false, an object) read as in modelField. Servers whose numbers come as texts and whose
// clients always took a text without digits for 0 need it; the base keeps refusing such texts.
template <class T, class V>
ModelField<T> numberOrZeroField(const char* jsonKey, std::optional<V> T::*member)
{
    static_assert(std::is_same_v<V, qint64> || std::is_same_v<V, int> || std::is_same_v<V, double>,
                  "a number-or-zero field holds a number");
    return model_detail::fieldOf(jsonKey, nullptr, false, &model_detail::NumberOrZeroOps<V>::table, member);
}

// An optional number field that reads a text without a number as 0 (see numberOrZeroField).
#define SA_FIELD_NUMBER_OR_ZERO(member) numberOrZeroField(#member, &Self::member)

// A field of a model whose numbers all read a text without digits as 0: a number is a
// number-or-zero field, any other value a plain one. For models listed once in a list macro
// (see SA_MODEL_MEMBERS in JsonModel.h), in the model's source file:
//   SA_MODEL_DEFINE_LIST_NUMBERS_OR_ZERO(TchCourseSignReqDetailDTO, SA_TCH_COURSE_SIGN_REQ_DETAIL_FIELDS)
template <class T, class V>
ModelField<T> numberOrZeroListedField(const char* jsonKey, std::optional<V> T::*member)
{
    if constexpr (std::is_same_v<V, qint64> || std::is_same_v<V, int> || std::is_same_v<V, double>) {
        return numberOrZeroField(jsonKey, member);
    } else {
        return modelField(jsonKey, member);
    }
}

#define SA_LISTED_NUMBER_OR_ZERO_FIELD_(ValueType, member) numberOrZeroListedField(#member, &Self::member),
#define SA_MODEL_DEFINE_LIST_NUMBERS_OR_ZERO(Type, LIST) SA_MODEL_DEFINE(Type, LIST(SA_LISTED_NUMBER_OR_ZERO_FIELD_))
