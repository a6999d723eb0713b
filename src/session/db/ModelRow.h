#pragma once
// The row form of a model of the contact store: each number or text field of the model's field
// table is a column named by the field's key, in the table's order. The table's columns, the
// bound values of a whole-row write and the row reader are made from that one table, so a
// field added to a model is stored and read back with no other line written.
//
// Value conventions of the store: an absent field binds as NULL; a number column reads as a
// present number, a NULL as 0; a text column reads as a text, a NULL as absent.
#include "foundation/model/JsonModel.h"
#include "session/db/DBQueue.h"

#include <QStringList>

namespace model_row {

enum class Kind { OptionalInteger, OptionalText, Integer, Text };

struct Column {
    QString name;
    QByteArray key;   // the name as the result set's reader takes it
    Kind kind = Kind::OptionalInteger;
    qsizetype field = 0;   // its place in the model's field table
};

// The declared type a column gets when its table says nothing else.
inline QString declaredType(Kind kind)
{
    return kind == Kind::OptionalInteger || kind == Kind::Integer ? QStringLiteral("INTEGER") : QStringLiteral("TEXT");
}

template <class T>
QList<Column> columnsOf()
{
    QList<Column> columns;
    const auto& fields = T::fields();
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const auto& f = fields[i];
        Column c;
        if (f.template holds<std::optional<qint64>>()) {
            c.kind = Kind::OptionalInteger;
        } else if (f.template holds<std::optional<QString>>()) {
            c.kind = Kind::OptionalText;
        } else if (f.template holds<qint64>()) {
            c.kind = Kind::Integer;
        } else if (f.template holds<QString>()) {
            c.kind = Kind::Text;
        } else {
            continue;   // lists and nested records have no column
        }
        c.name = f.key;
        c.key = f.key.toUtf8();
        c.field = i;
        columns.append(std::move(c));
    }
    return columns;
}

} // namespace model_row

template <class T>
class ModelRow {
public:
    static const QList<model_row::Column>& columns()
    {
        static const QList<model_row::Column> list = model_row::columnsOf<T>();
        return list;
    }

    static QStringList columnNames()
    {
        QStringList names;
        for (const model_row::Column& c : columns()) names << c.name;
        return names;
    }

    // The values of a whole-row write, in the order of columns().
    static QList<DBValue> values(const T& obj)
    {
        QList<DBValue> values;
        values.reserve(columns().size());
        for (qsizetype i = 0; i < columns().size(); ++i) values.append(value(obj, i));
        return values;
    }

    // The value of column `column` (an index into columns()).
    static DBValue value(const T& obj, qsizetype column)
    {
        const model_row::Column& c = columns()[column];
        const auto& f = T::fields()[c.field];
        switch (c.kind) {
        case model_row::Kind::OptionalInteger:
            return DBValue(valueAt<std::optional<qint64>>(f, obj));
        case model_row::Kind::OptionalText:
            return DBValue(valueAt<std::optional<QString>>(f, obj));
        case model_row::Kind::Integer:
            return DBValue(valueAt<qint64>(f, obj));
        case model_row::Kind::Text:
            return DBValue(valueAt<QString>(f, obj));
        }
        return DBValue();
    }

    static qsizetype indexOf(const QString& name)
    {
        for (qsizetype i = 0; i < columns().size(); ++i) {
            if (columns()[i].name == name) return i;
        }
        return -1;
    }

    // The current row of `rs`, read in the order of columns() (the order the table was made
    // with, so that each name is found at once).
    static void read(DBResultSet& rs, T& obj)
    {
        const auto& fields = T::fields();
        for (const model_row::Column& c : columns()) {
            const auto& f = fields[c.field];
            switch (c.kind) {
            case model_row::Kind::OptionalInteger:
                valueAt<std::optional<qint64>>(f, obj) = rs.longLongForColumn(c.key.constData());
                break;
            case model_row::Kind::OptionalText:
                valueAt<std::optional<QString>>(f, obj) = rs.stringForColumn(c.key.constData());
                break;
            case model_row::Kind::Integer:
                valueAt<qint64>(f, obj) = rs.longLongForColumn(c.key.constData());
                break;
            case model_row::Kind::Text:
                valueAt<QString>(f, obj) = rs.stringForColumn(c.key.constData()).value_or(QString());
                break;
            }
        }
    }

    static T read(DBResultSet& rs)
    {
        T obj;
        read(rs, obj);
        return obj;
    }

private:
    // The member of a column's field; its type was checked once, when columns() was made.
    template <class V>
    static V& valueAt(const ModelField<T>& f, const T& obj)
    {
        return *static_cast<V*>(f.at(f, &obj));
    }
};
