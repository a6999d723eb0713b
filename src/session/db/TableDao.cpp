/*
 * Creates or upgrades a table from its declared schema, checks the declarations, and gives table
 * objects their shared statement helpers. The constructor runs the create step on the queue and
 * keeps any failure as a refusal, which whole-row writes consult before touching the table.
 */
#include "session/db/TableDao.h"

#include <QSet>

QString TableSchema::createStatement() const
{
    QStringList defs;
    for (const auto& [column, declaration] : columns) {
        defs << column + QLatin1Char(' ') + declaration;
    }
    return QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2)").arg(name, defs.join(QStringLiteral(", ")));
}

QStringList TableSchema::columnNames() const
{
    QStringList names;
    for (const auto& column : columns) names << column.first;
    return names;
}

bool TableSchema::createIn(DBDatabase& db, QString* error) const
{
    const auto run = [&](const QString& sql, const QString& what) {
        if (db.executeUpdate(sql)) return true;
        if (error) *error = QStringLiteral("%1: %2 failed: %3").arg(name, what, db.lastErrorMessage());
        return false;
    };
    if (!DBHelper::isTableOK(name, db)) {
        if (!run(createStatement(), QStringLiteral("making the table"))) return false;
        for (const QString& index : indexes) {
            // Works on a copy because replace() edits in place and the schema must keep its "%@".
            // Indexes are made only along with a new table.
            if (!run(QString(index).replace(QStringLiteral("%@"), name), QStringLiteral("making an index"))) return false;
        }
        return true;
    }
    QSet<QString> present;
    {
        // The enclosing block destroys the result set before any ALTER TABLE runs.
        DBResultSet rs = db.executeQuery(QStringLiteral("PRAGMA table_info(%1)").arg(name));
        while (rs.next()) {
            // SQLite ignores case in column names, so both sides are lowered; otherwise a stored
            // "groupid" would lead to adding "groupId" as a duplicate.
            present.insert(rs.stringForColumn("name").value_or(QString()).toLower());
        }
    }
    for (const auto& [column, declaration] : columns) {
        if (!present.contains(column.toLower())
            && !run(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(name, column, declaration),
                    QStringLiteral("adding column %1 %2 to the stored table").arg(column, declaration))) {
            return false;
        }
    }
    return true;
}

QString TableSchema::declarationError(const QStringList& declaredNames, const QString& mergeKey,
                                      const QStringList& modelColumns) const
{
    QStringList strays;
    for (const QString& declared : declaredNames) {
        if (!modelColumns.contains(declared)) strays << declared;
    }
    if (!strays.isEmpty()) {
        // The names come from a hash's keys, whose order is not fixed; sorting keeps the message
        // stable.
        strays.sort();
        return QStringLiteral("%1: declared columns that it does not have: %2").arg(name, strays.join(QStringLiteral(", ")));
    }
    if (mergeKey.isEmpty()) return {};
    if (!modelColumns.contains(mergeKey)) {
        return QStringLiteral("%1: the merge key %2 is not a column of its model").arg(name, mergeKey);
    }
    for (const auto& [column, declaration] : columns) {
        if (column == mergeKey) {
            const QString d = declaration.toUpper();
            // Only the column's own declaration counts: "INTEGER PRIMARY KEY NOT NULL" passes, but
            // a unique index listed separately does not.
            if (d.contains(QLatin1String("PRIMARY KEY")) || d.contains(QLatin1String("UNIQUE"))) return {};
        }
    }
    return QStringLiteral("%1: the merge key %2 is not declared PRIMARY KEY or UNIQUE").arg(name, mergeKey);
}

TableDao::TableDao(TableSchema schema)
    : m_schema(std::move(schema))
{
    QString error;
    DBHelper::getDatabaseQueue()->inDatabase([&](DBDatabase& db) {
        if (!m_schema.createIn(db, &error)) refuse(error);
    });
}

void TableDao::refuse(const QString& why)
{
    // The first reason wins, so a failed create step is not hidden by a later declaration error
    // from ModelTableDao.
    if (m_refusal.isEmpty()) {
        m_refusal = why;
        qCritical("contact store: %s", qPrintable(why));
    }
}

bool TableDao::refused(DBDatabase& db) const
{
    if (m_refusal.isEmpty()) return false;
    // Puts the reason where a caller would look for an SQL error.
    db.setErrorMessage(m_refusal);
    return true;
}

bool TableDao::deleteAll(DBDatabase& db)
{
    return db.executeUpdate(statement("DELETE FROM %@;"));
}

QString TableDao::statement(const char* sql) const
{
    return QString::fromUtf8(sql).replace(QStringLiteral("%@"), m_schema.name);
}

bool TableDao::isColumn(const QString& column) const
{
    for (const auto& c : m_schema.columns) {
        if (c.first == column) return true;
    }
    return false;
}

bool TableDao::read(const std::function<void(DBDatabase&)>& block) const
{
    return DBHelper::getDatabaseQueue()->inDatabase(block);
}

bool TableDao::updateColumn(const QString& key, const DBValue& value, const char* idColumn, qint64 id, DBDatabase& db)
{
    // A column name cannot be bound, so it goes into the SQL text and must match the schema first.
    // The match is case-sensitive: "groupName" passes, "groupname" is refused.
    if (!isColumn(key)) {
        db.setErrorMessage(QStringLiteral("no such column: ") + key);
        return false;
    }
    return db.executeUpdate(QStringLiteral("UPDATE %1 SET %2=? WHERE %3=?;").arg(m_schema.name, key, QLatin1String(idColumn)),
                            {value, id});
}
