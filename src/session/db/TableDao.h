#pragma once
// What the table objects of the contact store share: the table's shape and its create step,
// the checked column names of the single-column updates, and, for a table whose rows are a
// model (ModelTableDao), the whole-row write and the row reader made from the model's fields.
#include "session/db/DBHelper.h"
#include "session/db/ModelRow.h"

#include <QHash>
#include <QStringList>
#include <functional>
#include <utility>

// A table's name, its columns in table order with their declarations, and its index
// statements ("%@" stands for the table name). Names come from code only.
struct TableSchema {
    QString name;
    QList<std::pair<QString, QString>> columns;   // name, declaration ("INTEGER PRIMARY KEY NOT NULL")
    QStringList indexes;

    QString createStatement() const;
    QStringList columnNames() const;
    // Makes the table, then its indexes in order, when it is missing (results ignored). A table
    // made before a column was added gets that column, so that the rows of an older file still
    // read and write.
    void createIn(DBDatabase& db) const;

    // The columns of model T (ModelRow<T>), after the `leading` ones the model does not carry
    // (a row number); each declared by its kind unless `declared` gives its declaration.
    template <class T>
    static TableSchema of(const QString& name, const QHash<QString, QString>& declared, const QStringList& indexes,
                          const QList<std::pair<QString, QString>>& leading = {})
    {
        TableSchema schema{name, leading, indexes};
        for (const model_row::Column& c : ModelRow<T>::columns()) {
            schema.columns.append({c.name, declared.value(c.name, model_row::declaredType(c.kind))});
        }
        return schema;
    }
};

class TableDao {
public:
    TableDao(const TableDao&) = delete;
    TableDao& operator=(const TableDao&) = delete;

    const QString& tableName() const { return m_schema.name; }
    const TableSchema& schema() const { return m_schema; }
    // Empties the table inside the caller's unit of work.
    bool deleteAll(DBDatabase& db);

protected:
    // Runs the create step in a unit of work of its own, so the first getInstance() must not
    // happen inside another unit of work.
    explicit TableDao(TableSchema schema);
    ~TableDao() = default;

    // `sql` with every "%@" replaced by the table name, which comes only from code.
    QString statement(const char* sql) const;
    // Only the table's own columns may be written into a statement.
    bool isColumn(const QString& column) const;
    // "UPDATE <table> SET <key>=? WHERE <idColumn>=?;" with the value and the id bound; refused
    // (false, with a message on the handle) when `key` is not a column of the table.
    bool updateColumn(const QString& key, const DBValue& value, const char* idColumn, qint64 id, DBDatabase& db);
    // Runs a read in its own unit of work; nothing is read when the queue refuses it.
    bool read(const std::function<void(DBDatabase&)>& block) const;

private:
    TableSchema m_schema;
};

// A table whose rows are model T: its columns, the whole-row write and the reader come from the
// model's field table (ModelRow), so the DAO names no field of its own.
template <class T>
class ModelTableDao : public TableDao {
public:
    // The model of the result set's current row.
    static T rowOf(DBResultSet& rs) { return ModelRow<T>::read(rs); }

protected:
    // `declared` gives the declarations that differ from a column's kind (the model column
    // declared PRIMARY KEY is the key of mergeRow); `leading` columns come before the model's.
    ModelTableDao(const QString& table, const QHash<QString, QString>& declared, const QStringList& indexes,
                  const QList<std::pair<QString, QString>>& leading = {})
        : TableDao(TableSchema::of<T>(table, declared, indexes, leading))
        , m_replaceSql(QStringLiteral("REPLACE INTO %1 (%2) VALUES (%3)")
                           .arg(table, ModelRow<T>::columnNames().join(QStringLiteral(", ")),
                                QStringList(ModelRow<T>::columns().size(), QStringLiteral("?")).join(QLatin1Char(','))))
    {
        for (auto it = declared.begin(); it != declared.end(); ++it) {
            if (it.value().contains(QLatin1String("PRIMARY KEY")) && ModelRow<T>::indexOf(it.key()) >= 0) {
                m_key = ModelRow<T>::indexOf(it.key());
                m_rowByKeySql = QStringLiteral("SELECT * FROM %1 WHERE %2=?;").arg(table, it.key());
            }
        }
    }
    ~ModelTableDao() = default;

    // REPLACE of the whole row: every column is written from `obj`, an absent field as NULL.
    bool replaceRow(const T& obj, DBDatabase& db) { return db.executeUpdate(m_replaceSql, ModelRow<T>::values(obj)); }

    // The row of a record received from outside: the stored row of its key takes the fields
    // `received` holds and keeps the others (the model's one merge, takeFieldsOf); a new key is
    // written as it is. `kept`, when given, gets the record the row now holds (it may be
    // `received` itself). False, and nothing written, when the stored row cannot be read.
    bool mergeRow(const T& received, DBDatabase& db, T* kept = nullptr)
    {
        std::optional<T> stored;
        const DBValue key = m_key < 0 ? DBValue() : ModelRow<T>::value(received, m_key);
        if (key.kind() != DBValue::Kind::Null) {
            DBResultSet rs = db.executeQuery(m_rowByKeySql, {key});
            if (!rs.isValid()) return false;
            if (rs.next()) {
                stored = rowOf(rs);
            } else if (rs.hadError()) {
                return false;   // a row that cannot be read is not a missing one: nothing is blanked
            }
        }
        if (!stored) {
            if (kept && kept != &received) *kept = received;
            return replaceRow(received, db);
        }
        stored->takeFieldsOf(received);
        if (kept) *kept = *stored;
        return replaceRow(*stored, db);
    }

    // The rows `sql` selects, handed over one by one as they are read, in a unit of work of
    // its own.
    void eachRow(const QString& sql, const QList<DBValue>& args, const std::function<void(T&&)>& each) const
    {
        read([&](DBDatabase& db) {
            DBResultSet rs = db.executeQuery(sql, args);
            while (rs.next()) {
                each(rowOf(rs));
            }
        });
    }

    // `expected` reserves the list (a hint: rows written since only cost a copy).
    QList<T> rows(const QString& sql, const QList<DBValue>& args = {}, qsizetype expected = 0) const
    {
        QList<T> list;
        list.reserve(expected);
        eachRow(sql, args, [&list](T&& row) { list.append(std::move(row)); });
        return list;
    }

    std::optional<T> firstRow(const QString& sql, const QList<DBValue>& args) const
    {
        std::optional<T> row;
        read([&](DBDatabase& db) {
            DBResultSet rs = db.executeQuery(sql, args);
            if (rs.next()) row = rowOf(rs);
        });
        return row;
    }

private:
    const QString m_replaceSql;
    qsizetype m_key = -1;   // the key column of mergeRow, an index into ModelRow<T>::columns()
    QString m_rowByKeySql;
};
