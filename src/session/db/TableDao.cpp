#include "session/db/TableDao.h"


TableDao::TableDao(QString tableName, const QString& createSql, const QStringList& indexSqls)
    : m_tableName(std::move(tableName))
{
    DBQueue* queue = DBHelper::getDatabaseQueue();
    queue->inDatabase([&](DBDatabase& db) {
        if (!DBHelper::isTableOK(m_tableName, db)) {
            db.executeUpdate(createSql);
            for (const QString& index : indexSqls) {
                db.executeUpdate(QString(index).replace(QStringLiteral("%@"), m_tableName));
            }
        }
    });
    // The column names, for checking the names that callers hand to the single-column updates.
    const int open = createSql.indexOf(QLatin1Char('('));
    const QStringList defs = createSql.mid(open + 1, createSql.lastIndexOf(QLatin1Char(')')) - open - 1)
                                 .split(QLatin1Char(','));
    for (const QString& def : defs) {
        m_columns.append(def.trimmed().section(QLatin1Char(' '), 0, 0));
    }
}

bool TableDao::deleteAll(DBDatabase& db)
{
    return db.executeUpdate(statement("DELETE FROM %@;"));
}

QString TableDao::statement(const char* sql) const
{
    return QString::fromUtf8(sql).replace(QStringLiteral("%@"), m_tableName);
}

bool TableDao::isColumn(const QString& column) const
{
    return m_columns.contains(column);
}

bool TableDao::read(const std::function<void(DBDatabase&)>& block) const
{
    return DBHelper::getDatabaseQueue()->inDatabase(block);
}

bool TableDao::updateColumn(const QString& key, const DBValue& value, const char* idColumn, qint64 id, DBDatabase& db)
{
    if (!isColumn(key)) {
        db.setErrorMessage(QStringLiteral("no such column: ") + key);
        return false;
    }
    return db.executeUpdate(QStringLiteral("UPDATE %1 SET %2=? WHERE %3=?;").arg(m_tableName, key, QLatin1String(idColumn)),
                            {value, id});
}
