#include "session/db/DBQueue.h"

#include <QAnyStringView>
#include <cstring>
#include <future>
#include <sqlite3.h>

// ---- DBResultSet ----

DBResultSet::DBResultSet(DBDatabase* db, sqlite3_stmt* stmt, bool cached) : m_db(db), m_stmt(stmt), m_cached(cached) {}

DBResultSet::DBResultSet(DBResultSet&& other) noexcept { *this = std::move(other); }

DBResultSet& DBResultSet::operator=(DBResultSet&& other) noexcept
{
    if (this != &other) {
        close();
        m_db = std::exchange(other.m_db, nullptr);
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_cached = other.m_cached;
        m_error = other.m_error;
        m_names = std::move(other.m_names);
        m_lastIndex = other.m_lastIndex;
        m_lastTexts = std::move(other.m_lastTexts);
    }
    return *this;
}

DBResultSet::~DBResultSet() { close(); }

void DBResultSet::close()
{
    if (m_stmt && m_db) {
        m_db->release(m_stmt, m_cached);
    }
    m_stmt = nullptr;
    m_db = nullptr;
}

bool DBResultSet::next()
{
    if (!m_stmt) {
        return false;
    }
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        return true;
    }
    m_error = rc != SQLITE_DONE;
    return false;
}

int DBResultSet::columnIndexForName(const char* name)
{
    if (!m_stmt) {
        return -1;
    }
    if (m_names.empty()) {
        const int n = sqlite3_column_count(m_stmt);
        m_names.reserve(n);
        for (int i = 0; i < n; ++i) {
            m_names.emplace_back(sqlite3_column_name(m_stmt, i));
        }
    }
    // Rows are mostly read column after column in table order, under the names the table was
    // made with: try the next one first, and exact names before names in another case (SQLite's
    // own rule), which cost a case-folding comparison per column of every row.
    const int n = int(m_names.size());
    const int guess = m_lastIndex + 1;
    if (guess < n && std::strcmp(m_names[guess].constData(), name) == 0) {
        return m_lastIndex = guess;
    }
    for (int i = 0; i < n; ++i) {
        if (std::strcmp(m_names[i].constData(), name) == 0) {
            return m_lastIndex = i;
        }
    }
    for (int i = 0; i < n; ++i) {
        if (qstricmp(m_names[i].constData(), name) == 0) {
            return m_lastIndex = i;
        }
    }
    return -1;
}

bool DBResultSet::columnIsNull(const char* name)
{
    const int i = columnIndexForName(name);
    return i < 0 || sqlite3_column_type(m_stmt, i) == SQLITE_NULL;
}

qint64 DBResultSet::longLongForColumn(const char* name)
{
    const int i = columnIndexForName(name);
    return i < 0 ? 0 : sqlite3_column_int64(m_stmt, i);
}

int DBResultSet::intForColumn(const char* name)
{
    const int i = columnIndexForName(name);
    return i < 0 ? 0 : sqlite3_column_int(m_stmt, i);
}

std::optional<QString> DBResultSet::stringForColumn(const char* name)
{
    const int i = columnIndexForName(name);
    if (i < 0 || sqlite3_column_type(m_stmt, i) == SQLITE_NULL) {
        return std::nullopt;
    }
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
    const QUtf8StringView bytes(text, sqlite3_column_bytes(m_stmt, i));
    if (m_lastTexts.size() <= size_t(i)) {
        m_lastTexts.resize(m_names.size());
    }
    QString& last = m_lastTexts[size_t(i)];
    if (last.isNull() || !QAnyStringView::equal(bytes, last)) {
        last = bytes.toString();
    }
    return last;
}

// ---- DBDatabase ----

DBDatabase::~DBDatabase()
{
    for (const Cached& c : std::as_const(m_statements)) {
        sqlite3_finalize(c.stmt);
    }
    m_statements.clear();
    sqlite3_close_v2(m_db);
}

sqlite3_stmt* DBDatabase::prepare(const QString& sql, bool* cached)
{
    m_ownError.clear();
    auto it = m_statements.find(sql);
    if (it != m_statements.end() && !it->inUse) {
        it->inUse = true;
        *cached = true;
        return it->stmt;
    }
    sqlite3_stmt* stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    if (sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return nullptr;
    }
    // The first statement of a text is cached; a second user of the same text while the first
    // is still reading gets a statement of its own.
    *cached = it == m_statements.end();
    if (*cached) {
        m_statements.insert(sql, Cached{stmt, true});
    }
    return stmt;
}

void DBDatabase::release(sqlite3_stmt* stmt, bool cached)
{
    if (!cached) {
        sqlite3_finalize(stmt);
        return;
    }
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    for (Cached& c : m_statements) {
        if (c.stmt == stmt) {
            c.inUse = false;
            break;
        }
    }
}

bool DBDatabase::bind(sqlite3_stmt* stmt, const DBValue* args, qsizetype count, bool copyTexts)
{
    if (sqlite3_bind_parameter_count(stmt) != count) {
        m_ownError = QStringLiteral("statement expects %1 values, got %2").arg(sqlite3_bind_parameter_count(stmt)).arg(count);
        return false;
    }
    for (qsizetype i = 0; i < count; ++i) {
        const DBValue& v = args[i];
        const int index = int(i) + 1;
        int rc = SQLITE_OK;
        switch (v.kind()) {
        case DBValue::Kind::Null:
            rc = sqlite3_bind_null(stmt, index);
            break;
        case DBValue::Kind::Integer:
            rc = sqlite3_bind_int64(stmt, index, v.integer());
            break;
        case DBValue::Kind::Text:
            // Update values outlive their step; query values are copied, as the rows are read later.
            rc = sqlite3_bind_text16(stmt, index, v.text().utf16(), int(v.text().size() * sizeof(char16_t)),
                                     copyTexts ? SQLITE_TRANSIENT : SQLITE_STATIC);
            break;
        }
        if (rc != SQLITE_OK) {
            return false;
        }
    }
    return true;
}

bool DBDatabase::run(const QString& sql, const DBValue* args, qsizetype count)
{
    bool cached = false;
    sqlite3_stmt* stmt = prepare(sql, &cached);
    if (!stmt) {
        return false;
    }
    bool ok = bind(stmt, args, count, false);
    if (ok) {
        int rc = sqlite3_step(stmt);
        while (rc == SQLITE_ROW) {
            rc = sqlite3_step(stmt);
        }
        ok = rc == SQLITE_DONE;
    }
    release(stmt, cached);
    return ok;
}

DBResultSet DBDatabase::query(const QString& sql, const DBValue* args, qsizetype count)
{
    bool cached = false;
    sqlite3_stmt* stmt = prepare(sql, &cached);
    if (!stmt) {
        return DBResultSet();
    }
    if (!bind(stmt, args, count, true)) {
        release(stmt, cached);
        return DBResultSet();
    }
    return DBResultSet(this, stmt, cached);
}

bool DBDatabase::executeUpdate(const QString& sql, std::initializer_list<DBValue> args)
{
    return run(sql, args.begin(), qsizetype(args.size()));
}

bool DBDatabase::executeUpdate(const QString& sql, const QList<DBValue>& args)
{
    return run(sql, args.constData(), args.size());
}

DBResultSet DBDatabase::executeQuery(const QString& sql, std::initializer_list<DBValue> args)
{
    return query(sql, args.begin(), qsizetype(args.size()));
}

DBResultSet DBDatabase::executeQuery(const QString& sql, const QList<DBValue>& args)
{
    return query(sql, args.constData(), args.size());
}

bool DBDatabase::beginExclusiveTransaction()
{
    return executeUpdate(QStringLiteral("BEGIN EXCLUSIVE TRANSACTION"));
}

bool DBDatabase::commit()
{
    return executeUpdate(QStringLiteral("COMMIT TRANSACTION"));
}

bool DBDatabase::rollback()
{
    return executeUpdate(QStringLiteral("ROLLBACK TRANSACTION"));
}

bool DBDatabase::isInTransaction() const
{
    return sqlite3_get_autocommit(m_db) == 0;
}

QString DBDatabase::lastErrorMessage() const
{
    return m_ownError.isEmpty() ? QString::fromUtf8(sqlite3_errmsg(m_db)) : m_ownError;
}

int DBDatabase::lastErrorCode() const
{
    return m_ownError.isEmpty() ? sqlite3_errcode(m_db) : SQLITE_MISUSE;
}

// ---- DBQueue ----

DBQueue::DBQueue(const QString& path) : m_path(path)
{
    m_thread = std::thread([this] { loop(); });
    m_threadId = m_thread.get_id();
    // The connection is opened on the queue's thread, the only one that ever uses it.
    runOnQueue([this] {
        sqlite3* db = nullptr;
        const QByteArray file = m_path.toUtf8();
        int rc = sqlite3_open_v2(file.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                 nullptr);
        if (rc == SQLITE_OK) {
            // Opening does not read the file: a file that is not a database shows here.
            rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
        }
        if (rc != SQLITE_OK) {
            m_openError = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
            sqlite3_close_v2(db);
            return;
        }
        sqlite3_busy_timeout(db, 5000);
        // Written ahead: a commit appends to the log without waiting for the disk, so the many
        // small units of work of a burst of received notices (a request row each) are not a
        // burst of disk flushes. A crash keeps every unit committed up to the log's last flush,
        // never half of one.
        sqlite3_exec(db, "PRAGMA journal_mode=WAL", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "PRAGMA synchronous=NORMAL", nullptr, nullptr, nullptr);
        // The log is copied back into the file (and the disk flushed) when the queue is idle,
        // not by whichever commit happens to fill it: that commit's caller, often the GUI
        // thread, would wait for the disk.
        sqlite3_wal_hook(db, [](void* queue, sqlite3*, const char*, int pages) {
            static_cast<DBQueue*>(queue)->m_walPages = pages;
            return SQLITE_OK;
        }, this);
        m_database = new DBDatabase(db);
    });
}

DBQueue::~DBQueue()
{
    runOnQueue([this] {
        delete m_database;
        m_database = nullptr;
    });
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void DBQueue::loop()
{
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_tasks.empty(); });
            if (m_tasks.empty()) {
                return;
            }
            task = std::move(m_tasks.front());
            m_tasks.pop_front();
        }
        task();
        checkpointWhenIdle();
    }
}

void DBQueue::checkpointWhenIdle()
{
    constexpr int kCheckpointPages = 1000;   // SQLite's own default threshold
    if (m_walPages < kCheckpointPages || !m_database) {
        return;
    }
    if (m_walPages < 10 * kCheckpointPages) {   // a queue that is never idle still gets it
        std::lock_guard lock(m_mutex);
        if (!m_tasks.empty()) {
            return;   // after the work waiting now
        }
    }
    m_walPages = 0;
    sqlite3_wal_checkpoint_v2(m_database->m_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
}

void DBQueue::runOnQueue(const std::function<void()>& task)
{
    std::packaged_task<void()> packaged(task);
    std::future<void> done = packaged.get_future();
    {
        std::lock_guard lock(m_mutex);
        m_tasks.emplace_back([&packaged] { packaged(); });
    }
    m_wake.notify_one();
    done.get();  // an exception of the task reaches its caller
}

bool DBQueue::isCurrentQueue() const
{
    return std::this_thread::get_id() == m_threadId;
}

bool DBQueue::inDatabase(const std::function<void(DBDatabase&)>& block)
{
    if (!m_database || isCurrentQueue()) {
        return false;
    }
    runOnQueue([this, &block] { block(*m_database); });
    return true;
}

bool DBQueue::inTransaction(const std::function<bool(DBDatabase&)>& block)
{
    bool committed = false;
    const bool ran = inDatabase([&](DBDatabase& db) {
        if (!db.beginExclusiveTransaction()) {
            return;
        }
        bool ok = false;
        try {
            ok = block(db);
        } catch (...) {
            db.rollback();
            throw;
        }
        committed = ok && db.commit();
        if (!committed && db.isInTransaction()) {
            db.rollback();
        }
    });
    return ran && committed;
}
