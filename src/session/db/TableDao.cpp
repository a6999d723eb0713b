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

void TableSchema::createIn(DBDatabase& db) const
{
    if (!DBHelper::isTableOK(name, db)) {
        db.executeUpdate(createStatement());
        for (const QString& index : indexes) {
            db.executeUpdate(QString(index).replace(QStringLiteral("%@"), name));
        }
        return;
    }
    QSet<QString> present;
    {
        DBResultSet rs = db.executeQuery(QStringLiteral("PRAGMA table_info(%1)").arg(name));
        while (rs.next()) {
            present.insert(rs.stringForColumn("name").value_or(QString()).toLower());
        }
    }
    for (const auto& [column, declaration] : columns) {
        if (!present.contains(column.toLower())) {
            db.executeUpdate(QStringLiteral("ALTER TABLE %1 ADD COLUMN %2 %3").arg(name, column, declaration));
        }
    }
}

TableDao::TableDao(TableSchema schema)
    : m_schema(std::move(schema))
{
    DBHelper::getDatabaseQueue()->inDatabase([this](DBDatabase& db) { m_schema.createIn(db); });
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
    if (!isColumn(key)) {
        db.setErrorMessage(QStringLiteral("no such column: ") + key);
        return false;
    }
    return db.executeUpdate(QStringLiteral("UPDATE %1 SET %2=? WHERE %3=?;").arg(m_schema.name, key, QLatin1String(idColumn)),
                            {value, id});
}
