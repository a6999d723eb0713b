#pragma once
// A small wrapper of the SQLite C API: one connection, used only on the thread of its serial
// queue. Units of work run synchronously for the caller on that thread; a unit of work cannot
// start another one (it would wait for itself), so such a nested call is refused.
#include <QHash>
#include <QString>
#include <condition_variable>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// A value bound to a statement parameter: NULL, a 64-bit integer or a text. Absent optionals
// bind as NULL; a present text, even an empty one, binds as text.
class DBValue {
public:
    enum class Kind { Null, Integer, Text };
    DBValue() = default;
    DBValue(std::nullptr_t) {}
    DBValue(qint64 v) : m_kind(Kind::Integer), m_int(v) {}
    DBValue(int v) : m_kind(Kind::Integer), m_int(v) {}
    DBValue(const QString& v) : m_kind(Kind::Text), m_text(v) {}
    DBValue(const char* v) : DBValue(QString::fromUtf8(v)) {}
    DBValue(const std::optional<qint64>& v) : m_kind(v ? Kind::Integer : Kind::Null), m_int(v.value_or(0)) {}
    DBValue(const std::optional<QString>& v) : m_kind(v ? Kind::Text : Kind::Null), m_text(v.value_or(QString())) {}

    Kind kind() const { return m_kind; }
    qint64 integer() const { return m_int; }
    const QString& text() const { return m_text; }

private:
    Kind m_kind = Kind::Null;
    qint64 m_int = 0;
    QString m_text;
};

class DBDatabase;

// The rows of one query. Columns are read by name; numbers of a NULL column read as 0, texts
// of a NULL column as absent. Move-only; closes itself when destroyed.
class DBResultSet {
public:
    DBResultSet() = default;
    DBResultSet(DBResultSet&& other) noexcept;
    DBResultSet& operator=(DBResultSet&& other) noexcept;
    DBResultSet(const DBResultSet&) = delete;
    DBResultSet& operator=(const DBResultSet&) = delete;
    ~DBResultSet();

    // False when the statement could not be prepared or bound (see DBDatabase::lastErrorMessage).
    bool isValid() const { return m_stmt != nullptr; }
    // Steps to the next row; false at the end or on an error (hadError() tells which).
    bool next();
    bool hadError() const { return m_error; }
    void close();

    int columnIndexForName(const char* name);  // -1 when there is no such column
    bool columnIsNull(const char* name);
    qint64 longLongForColumn(const char* name);
    int intForColumn(const char* name);
    std::optional<QString> stringForColumn(const char* name);

private:
    friend class DBDatabase;
    DBResultSet(DBDatabase* db, sqlite3_stmt* stmt, bool cached);

    DBDatabase* m_db = nullptr;
    sqlite3_stmt* m_stmt = nullptr;
    bool m_cached = false;
    bool m_error = false;
    std::vector<QByteArray> m_names;
    int m_lastIndex = -1;
    // The last text read from each column: a value repeated from row to row (a school, a
    // province, a signature) is shared instead of decoded and held once per row.
    std::vector<QString> m_lastTexts;
};

// The handle a unit of work gets. Valid only inside that unit of work.
class DBDatabase {
public:
    DBDatabase(const DBDatabase&) = delete;
    DBDatabase& operator=(const DBDatabase&) = delete;

    // Runs a statement that returns no rows; true when it ran to its end.
    bool executeUpdate(const QString& sql, std::initializer_list<DBValue> args = {});
    bool executeUpdate(const QString& sql, const QList<DBValue>& args);
    DBResultSet executeQuery(const QString& sql, std::initializer_list<DBValue> args = {});
    DBResultSet executeQuery(const QString& sql, const QList<DBValue>& args);

    // Transactions are a state of the connection: one begun in a unit of work stays open for
    // the units of work after it until it is committed or rolled back.
    bool beginExclusiveTransaction();
    bool commit();
    bool rollback();
    bool isInTransaction() const;

    QString lastErrorMessage() const;
    // For checks made before a statement is run (a refused column name): the message that
    // lastErrorMessage() gives until the next statement.
    void setErrorMessage(const QString& message) { m_ownError = message; }
    int lastErrorCode() const;
    sqlite3* sqliteHandle() const { return m_db; }

private:
    friend class DBQueue;
    friend class DBResultSet;
    explicit DBDatabase(sqlite3* db) : m_db(db) {}
    ~DBDatabase();

    struct Cached {
        sqlite3_stmt* stmt = nullptr;
        bool inUse = false;
    };
    sqlite3_stmt* prepare(const QString& sql, bool* cached);
    bool bind(sqlite3_stmt* stmt, const DBValue* args, qsizetype count, bool copyTexts);
    void release(sqlite3_stmt* stmt, bool cached);
    bool run(const QString& sql, const DBValue* args, qsizetype count);
    DBResultSet query(const QString& sql, const DBValue* args, qsizetype count);

    sqlite3* m_db = nullptr;
    QHash<QString, Cached> m_statements;
    QString m_ownError;  // errors found before SQLite saw the statement
};

// One connection and the one serial queue that uses it.
class DBQueue {
public:
    // Opens (creating when missing) the database file for reading and writing. A file that
    // cannot be opened or is not a database leaves the queue closed: isOpen() is false,
    // openError() says why and no unit of work runs.
    explicit DBQueue(const QString& path);
    ~DBQueue();
    DBQueue(const DBQueue&) = delete;
    DBQueue& operator=(const DBQueue&) = delete;

    bool isOpen() const { return m_database != nullptr; }
    QString openError() const { return m_openError; }
    QString path() const { return m_path; }

    // Runs `block` on the queue and returns when it has ended. False, and `block` not run,
    // when the queue is closed or when called from inside a unit of work.
    bool inDatabase(const std::function<void(DBDatabase&)>& block);
    // A unit of work inside an exclusive transaction: committed when `block` returns true,
    // rolled back when it returns false, throws, or when the commit fails. True only after a
    // successful commit.
    bool inTransaction(const std::function<bool(DBDatabase&)>& block);
    // True on the queue's own thread, that is inside a unit of work.
    bool isCurrentQueue() const;

private:
    void runOnQueue(const std::function<void()>& task);
    void loop();

    QString m_path;
    QString m_openError;
    DBDatabase* m_database = nullptr;
    std::thread m_thread;
    std::thread::id m_threadId;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_tasks;
    bool m_stopping = false;
    // Pages in the write-ahead log after the last commit (queue thread only): the log is
    // copied back into the file when the queue has nothing else to do, never inside a commit
    // that a caller waits for.
    int m_walPages = 0;
    void checkpointWhenIdle();
};
