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
    // Makes the table, then its indexes in order, when it is missing. A table made before a
    // column was added gets that column, so that the rows of an older file still read and
    // write. False, with `error` saying which statement failed and why, when a step fails: a
    // column SQLite cannot add to a stored table (NOT NULL without a default, UNIQUE, a key)
    // leaves the table of an upgraded phone unable to take the model's rows, while a fresh
    // install works.
    bool createIn(DBDatabase& db, QString* error = nullptr) const;
    // What is wrong with the declarations of a model table, or empty: each declared name must be
    // one of the model's columns (any other would be silently dropped), and the merge key, when
    // there is one, a column of the model declared PRIMARY KEY or UNIQUE (the stored row a
    // received record merges into is found by it, and the whole-row write replaces by it).
    QString declarationError(const QStringList& declaredNames, const QString& mergeKey,
                             const QStringList& modelColumns) const;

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
    // Why the table takes no whole-row writes (a declaration that names no column, a column
    // the stored table could not take), or empty. Reported when the table object is made, at
    // start-up.
    const QString& refusal() const { return m_refusal; }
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
    // Marks the table as refusing whole-row writes, and reports why.
    void refuse(const QString& why);
    // True, with the refusal as the handle's message, when whole-row writes are refused.
    bool refused(DBDatabase& db) const;

private:
    TableSchema m_schema;
    QString m_refusal;
};

// The column a model table finds the stored row of a received record by (mergeRow), named where
// the table object is made; none for a table that only takes whole rows.
struct MergeKey {
    QString column;
    static MergeKey none() { return {}; }
};

// A table whose rows are model T: its columns, the whole-row write and the reader come from the
// model's field table (ModelRow), so the DAO names no field of its own.
template <class T>
class ModelTableDao : public TableDao {
public:
    // The model of the result set's current row.
    static T rowOf(DBResultSet& rs) { return ModelRow<T>::read(rs); }

protected:
    // `key` is the column mergeRow finds stored rows by; `declared` gives the declarations that
    // differ from a column's kind; `leading` columns come before the model's. Declarations that
    // name no column, or a key that is not a unique model column, are refused: the table takes
    // no whole-row write, rather than one that blanks what a fuller stored record holds.
    ModelTableDao(const QString& table, const MergeKey& key, const QHash<QString, QString>& declared,
                  const QStringList& indexes, const QList<std::pair<QString, QString>>& leading = {})
        : TableDao(TableSchema::of<T>(table, declared, indexes, leading))
        , m_replaceSql(QStringLiteral("REPLACE INTO %1 (%2) VALUES (%3)")
                           .arg(table, ModelRow<T>::columnNames().join(QStringLiteral(", ")),
                                QStringList(ModelRow<T>::columns().size(), QStringLiteral("?")).join(QLatin1Char(','))))
    {
        const QString wrong = schema().declarationError(declared.keys(), key.column, ModelRow<T>::columnNames());
        if (!wrong.isEmpty()) {
            refuse(wrong);
        } else if (!key.column.isEmpty()) {
            m_key = ModelRow<T>::indexOf(key.column);
            m_rowByKeySql = QStringLiteral("SELECT * FROM %1 WHERE %2=?;").arg(table, key.column);
        }
    }
    ~ModelTableDao() = default;

    // REPLACE of the whole row: every column is written from `obj`, an absent field as NULL.
    bool replaceRow(const T& obj, DBDatabase& db)
    {
        return !refused(db) && db.executeUpdate(m_replaceSql, ModelRow<T>::values(obj));
    }

    // The row of a record received from outside: the stored row of its key takes the fields
    // `received` holds and keeps the others (the model's one merge, takeFieldsOf); a new key is
    // written as it is. `kept`, when given, gets the record the row now holds (it may be
    // `received` itself). False, and nothing written, when the stored row cannot be read.
    // A table without a merge key refuses (a whole-row write would blank the stored fields).
    bool mergeRow(const T& received, DBDatabase& db, T* kept = nullptr)
    {
        if (refused(db)) return false;
        if (m_key < 0) {
            db.setErrorMessage(tableName() + QStringLiteral(": no merge key, a received record cannot be merged"));
            return false;
        }
        std::optional<T> stored;
        const DBValue key = ModelRow<T>::value(received, m_key);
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
