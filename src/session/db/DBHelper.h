#pragma once
// The shared database of the contact store: "OSKDB.db" in the app's Documents folder, one
// connection and one serial queue for the whole process.
#include "session/db/DBQueue.h"

class DBHelper {
public:
    // The shared queue, made on the first call and kept until the process ends. When the file
    // cannot be opened the queue is closed (isOpen() false, openError() says why) and every
    // unit of work on it is refused.
    static DBQueue* getDatabaseQueue();
    // Whether the table exists, asked of sqlite_master with the name bound.
    static bool isTableOK(const QString& tableName, DBDatabase& db);
    static QString databaseFileName() { return QStringLiteral("OSKDB.db"); }
};
