#include "session/db/DBHelper.h"

#include "platform/store/AppPaths.h"

#include <QFile>

DBQueue* DBHelper::getDatabaseQueue()
{
    static DBQueue queue([] {
        const QString path = AppPaths::documentPath(databaseFileName());
        return path;
    }());
    static const bool ownerOnly = [] {
        // Contacts are personal data: the file is the owner's only.
        // The write-ahead log and its index hold the same rows; SQLite makes them again with
        // the file's own permissions.
        for (const QString& suffix : {QString(), QStringLiteral("-wal"), QStringLiteral("-shm")}) {
            if (queue.isOpen() && QFile::exists(queue.path() + suffix)) {
                AppPaths::makeOwnerOnly(queue.path() + suffix);
            }
        }
        return true;
    }();
    Q_UNUSED(ownerOnly);
    return &queue;
}

bool DBHelper::isTableOK(const QString& tableName, DBDatabase& db)
{
    DBResultSet rs = db.executeQuery(
        QStringLiteral("select count(*) as 'count' from sqlite_master where type ='table' and name = ?"), {tableName});
    qint64 count = 0;
    while (rs.next()) {
        count = rs.longLongForColumn("count");
    }
    rs.close();
    return count != 0;
}
