#pragma once
// What the table objects of the contact store share: the table's name, its create step and
// the checked column names of the single-column updates.
#include "session/db/DBHelper.h"
#include <QStringList>

class TableDao {
public:
    TableDao(const TableDao&) = delete;
    TableDao& operator=(const TableDao&) = delete;

    const QString& tableName() const { return m_tableName; }
    // Empties the table inside the caller's unit of work.
    bool deleteAll(DBDatabase& db);

protected:
    // Makes the table, then its indexes in order, when it is missing; in a unit of work of its
    // own, so the first getInstance() must not happen inside another unit of work. "%@" in the
    // index statements stands for the table name.
    TableDao(QString tableName, const QString& createSql, const QStringList& indexSqls);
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
    QString m_tableName;
    QStringList m_columns;
};
