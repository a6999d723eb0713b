#include "platform/im/IMMessageStore.h"
#include "platform/dispatch/Dispatch.h"

#include "platform/store/AppPaths.h"
#include "platform/time/PlatformClock.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <sqlite3.h>

// A statement of the store's cache, ready to bind; reset (not finalized) when it goes, so the
// next call with the same text reuses it.
struct IMMessageStore::Statement {
    sqlite3_stmt* stmt = nullptr;
    int index = 0;

    Statement(const IMMessageStore& store, const QString& sql) : stmt(store.prepared(sql)) {}
    ~Statement()
    {
        if (stmt) {
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
        }
    }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool ok() const { return stmt != nullptr; }

    Statement& bind(qint64 value)
    {
        sqlite3_bind_int64(stmt, ++index, value);
        return *this;
    }
    Statement& bind(const QString& value)
    {
        if (value.isNull()) {
            sqlite3_bind_null(stmt, ++index);
        } else {
            const QByteArray utf8 = value.toUtf8();
            sqlite3_bind_text(stmt, ++index, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
        }
        return *this;
    }
    Statement& bindBlob(const QByteArray& value)
    {
        sqlite3_bind_blob(stmt, ++index, value.constData(), int(value.size()), SQLITE_TRANSIENT);
        return *this;
    }
    bool step() { return stmt && sqlite3_step(stmt) == SQLITE_ROW; }
    bool run() { return stmt && sqlite3_step(stmt) == SQLITE_DONE; }

    qint64 integer(int column) const { return sqlite3_column_int64(stmt, column); }
    QString text(int column) const
    {
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
        return p ? QString::fromUtf8(p, sqlite3_column_bytes(stmt, column)) : QString();
    }
    QByteArray blob(int column) const
    {
        const auto* p = static_cast<const char*>(sqlite3_column_blob(stmt, column));
        return p ? QByteArray(p, sqlite3_column_bytes(stmt, column)) : QByteArray();
    }
};

namespace {

const char* const kSchema[] = {
    "CREATE TABLE IF NOT EXISTS im_message ("
    " message_id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " conversation_type INTEGER NOT NULL, target_id TEXT NOT NULL,"
    " direction INTEGER NOT NULL, sender_id TEXT, object_name TEXT NOT NULL, content BLOB,"
    " received_status INTEGER NOT NULL DEFAULT 0, sent_status INTEGER NOT NULL DEFAULT 30,"
    " sent_time INTEGER NOT NULL DEFAULT 0, received_time INTEGER NOT NULL DEFAULT 0,"
    " message_uid TEXT, extra TEXT, counted INTEGER NOT NULL DEFAULT 0)",
    "CREATE INDEX IF NOT EXISTS im_message_conversation ON im_message(conversation_type, target_id, message_id)",
    "CREATE INDEX IF NOT EXISTS im_message_unread ON im_message(counted, received_status, conversation_type)",
    "CREATE UNIQUE INDEX IF NOT EXISTS im_message_uid ON im_message(message_uid) WHERE message_uid IS NOT NULL",
    "CREATE TABLE IF NOT EXISTS im_conversation ("
    " conversation_type INTEGER NOT NULL, target_id TEXT NOT NULL,"
    " last_time INTEGER NOT NULL DEFAULT 0, is_top INTEGER NOT NULL DEFAULT 0,"
    " PRIMARY KEY (conversation_type, target_id))",
};

const QString kMessageColumns = QStringLiteral(
    "message_id, conversation_type, target_id, direction, sender_id, object_name, content, received_status,"
    " sent_status, sent_time, received_time, message_uid, extra");
// The same columns of the newest message of each conversation row `c` (joined as `m`).
const QString kLatestMessageColumns = QStringLiteral(
    "m.message_id, m.conversation_type, m.target_id, m.direction, m.sender_id, m.object_name, m.content,"
    " m.received_status, m.sent_status, m.sent_time, m.received_time, m.message_uid, m.extra");
const QString kLatestMessageJoin = QStringLiteral(
    " LEFT JOIN im_message m ON m.message_id = (SELECT MAX(x.message_id) FROM im_message x"
    " WHERE x.conversation_type = c.conversation_type AND x.target_id = c.target_id)");

QString placeholders(qsizetype n)
{
    QStringList marks;
    for (qsizetype i = 0; i < n; ++i) {
        marks << QStringLiteral("?");
    }
    return marks.join(QLatin1Char(','));
}

QString typeFilter(const QList<int>& types)
{
    return types.isEmpty() ? QStringLiteral("1") : QStringLiteral("conversation_type IN (%1)").arg(placeholders(types.size()));
}

} // namespace

IMMessageStore::IMMessageStore() = default;

IMMessageStore::~IMMessageStore()
{
    close();
}

bool IMMessageStore::open(const QString& path, QString* error)
{
    QMutexLocker lock(&m_mutex);
    finalizeStatements();
    if (m_db) {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
    {
        QMutexLocker counts(&m_countMutex);
        m_unread.clear();
    }
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.toUtf8().constData(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (rc != SQLITE_OK) {
        if (error) {
            *error = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
        }
        sqlite3_close(db);
        return false;
    }
    m_db = db;
    for (const char* sql : kSchema) {
        if (!exec(sql)) {
            if (error) {
                *error = QString::fromUtf8(sqlite3_errmsg(m_db));
            }
            sqlite3_close(m_db);
            m_db = nullptr;
            return false;
        }
    }
    // Owner only before the log files exist: they take the file's permissions.
    AppPaths::makeOwnerOnly(path);
    // Written ahead: a commit appends to the log and does not wait for the disk, so a burst of
    // received messages is not a burst of disk flushes. A crash keeps every committed message
    // up to the last flush of the log and never a half-written one.
    exec("PRAGMA journal_mode=WAL");
    exec("PRAGMA synchronous=NORMAL");
    // A message still sending when its store was last closed will never be answered: it failed,
    // and shows so, to be sent again.
    static_assert(IMSentStatusFailed == 20 && IMSentStatusSending == 10 && IMMessageDirectionSend == 1);
    exec("UPDATE im_message SET sent_status = 20 WHERE direction = 1 AND sent_status = 10");
    m_path = path;
    reloadUnreadCounts();
    return true;
}

sqlite3_stmt* IMMessageStore::prepared(const QString& sql) const
{
    if (!m_db) {
        return nullptr;
    }
    if (sqlite3_stmt* cached = m_statements.value(sql)) {
        return cached;
    }
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(m_db, sql.toUtf8().constData(), -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return nullptr;
    }
    m_statements.insert(sql, stmt);
    return stmt;
}

void IMMessageStore::finalizeStatements()
{
    for (sqlite3_stmt* stmt : std::as_const(m_statements)) {
        sqlite3_finalize(stmt);
    }
    m_statements.clear();
}

void IMMessageStore::reloadUnreadCounts()
{
    QHash<ConversationKey, int> counts;
    Statement st(*this, QStringLiteral("SELECT conversation_type, target_id, COUNT(*) FROM im_message"
                                       " WHERE counted = 1 AND received_status = 0 GROUP BY conversation_type, target_id"));
    while (st.step()) {
        counts.insert(ConversationKey(int(st.integer(0)), st.text(1)), int(st.integer(2)));
    }
    QMutexLocker lock(&m_countMutex);
    m_unread = std::move(counts);
}

void IMMessageStore::setUnread(const ConversationKey& key, int count)
{
    QMutexLocker lock(&m_countMutex);
    if (count > 0) {
        m_unread.insert(key, count);
    } else {
        m_unread.remove(key);
    }
}

void IMMessageStore::close()
{
    QMutexLocker lock(&m_mutex);
    finalizeStatements();
    {
        QMutexLocker counts(&m_countMutex);
        m_unread.clear();
    }
    if (m_db) {
        sqlite3_close(m_db);
        m_db = nullptr;
    }
    m_path.clear();
}

bool IMMessageStore::isOpen() const
{
    QMutexLocker lock(&m_mutex);
    return m_db != nullptr;
}

QString IMMessageStore::path() const
{
    QMutexLocker lock(&m_mutex);
    return m_path;
}

bool IMMessageStore::exec(const char* sql) const
{
    return m_db && sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool IMMessageStore::insertMessage(IMMessage& message)
{
    return insertMessages({&message}) == 1;
}

int IMMessageStore::insertMessages(QList<IMMessage>& messages)
{
    QList<IMMessage*> rows;
    rows.reserve(messages.size());
    for (IMMessage& m : messages) {
        rows << &m;
    }
    return insertMessages(rows);
}

int IMMessageStore::insertMessages(const QList<IMMessage*>& messages)
{
    QMutexLocker lock(&m_mutex);
    for (IMMessage* m : messages) {
        m->messageId = 0;
    }
    if (!m_db || messages.isEmpty() || !exec("BEGIN IMMEDIATE")) {
        return 0;
    }
    // One transaction for the whole burst: a commit per message was most of a storm's cost.
    // A row that is refused (a relay id already stored) is left out; the others still go in.
    QHash<ConversationKey, int> unreadAdded;
    int stored = 0;
    for (IMMessage* message : messages) {
        if (!message->content || message->targetId.isEmpty()) {
            continue;
        }
        const bool counted = message->messageDirection == IMMessageDirectionReceive
            && message->content->messagePersistent() == IMMessagePersistentCounted;
        if (!counted) {
            message->receivedStatus = IMReceivedStatusRead;
        }
        if (message->receivedTime == 0) {
            message->receivedTime = PlatformClock::currentMSecsSinceEpoch();
        }
        Statement insert(*this, QStringLiteral(
            "INSERT INTO im_message (conversation_type, target_id, direction, sender_id, object_name, content,"
            " received_status, sent_status, sent_time, received_time, message_uid, extra, counted)"
            " VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?)"));
        if (!insert.ok()) {
            break;
        }
        insert.bind(message->conversationType).bind(message->targetId).bind(message->messageDirection)
            .bind(message->senderUserId).bind(message->content->objectName()).bindBlob(message->content->encode())
            .bind(message->receivedStatus).bind(message->sentStatus).bind(message->sentTime)
            .bind(message->receivedTime).bind(message->messageUId.isEmpty() ? QString() : message->messageUId)
            .bind(message->extra).bind(counted ? 1 : 0);
        if (!insert.run()) {
            continue;
        }
        const qint64 id = sqlite3_last_insert_rowid(m_db);
        const qint64 when = message->sentTime ? message->sentTime : message->receivedTime;
        Statement upsert(*this, QStringLiteral(
            "INSERT INTO im_conversation (conversation_type, target_id, last_time) VALUES (?,?,?)"
            " ON CONFLICT (conversation_type, target_id) DO UPDATE SET last_time = MAX(last_time, excluded.last_time)"));
        if (!upsert.ok() || !upsert.bind(message->conversationType).bind(message->targetId).bind(when).run()) {
            // The conversation must list what is stored: without it, take the row back out.
            Statement undo(*this, QStringLiteral("DELETE FROM im_message WHERE message_id = ?"));
            if (!undo.ok() || !undo.bind(id).run()) {
                break;
            }
            continue;
        }
        message->messageId = id;
        message->objectName = message->content->objectName();
        if (counted && message->receivedStatus == IMReceivedStatusUnread) {
            ++unreadAdded[ConversationKey(message->conversationType, message->targetId)];
        }
        ++stored;
    }
    if (!exec("COMMIT")) {
        exec("ROLLBACK");
        for (IMMessage* m : messages) {
            m->messageId = 0;
        }
        return 0;
    }
    if (!unreadAdded.isEmpty()) {
        QMutexLocker counts(&m_countMutex);
        for (auto it = unreadAdded.cbegin(); it != unreadAdded.cend(); ++it) {
            m_unread[it.key()] += it.value();
        }
    }
    return stored;
}

bool IMMessageStore::containsMessageUId(const QString& messageUId) const
{
    QMutexLocker lock(&m_mutex);
    return !messageUId.isEmpty()
        && countWhere(QStringLiteral("message_uid = ?"), [&](Statement& st) { st.bind(messageUId); }) > 0;
}

QSet<QString> IMMessageStore::storedMessageUIds(const QStringList& messageUIds) const
{
    QSet<QString> stored;
    if (messageUIds.isEmpty()) {
        return stored;
    }
    QMutexLocker lock(&m_mutex);
    // One statement for any number of ids: they go in as one JSON array.
    Statement st(*this, QStringLiteral("SELECT message_uid FROM im_message"
                                       " WHERE message_uid IN (SELECT value FROM json_each(?))"));
    if (!st.ok()) {
        // A library without JSON functions: one query per id.
        for (const QString& uid : messageUIds) {
            if (countWhere(QStringLiteral("message_uid = ?"), [&](Statement& one) { one.bind(uid); }) > 0) {
                stored.insert(uid);
            }
        }
        return stored;
    }
    st.bind(QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(messageUIds)).toJson(QJsonDocument::Compact)));
    while (st.step()) {
        stored.insert(st.text(0));
    }
    return stored;
}

bool IMMessageStore::updateSentStatus(qint64 messageId, int sentStatus, const QString& messageUId, qint64 sentTime)
{
    QMutexLocker lock(&m_mutex);
    Statement st(*this, QStringLiteral(
        "UPDATE im_message SET sent_status = ?, message_uid = COALESCE(?, message_uid),"
        " sent_time = CASE WHEN ? > 0 THEN ? ELSE sent_time END WHERE message_id = ?"));
    const bool updated = st.ok()
        && st.bind(sentStatus).bind(messageUId.isEmpty() ? QString() : messageUId).bind(sentTime).bind(sentTime)
               .bind(messageId).run()
        && sqlite3_changes(m_db) == 1;
    if (updated && sentTime > 0) {
        // The relay's stamp is the message's time from now on: the conversation's place in the
        // list follows it, as it follows the stamp of a received message.
        Statement bump(*this, QStringLiteral(
            "UPDATE im_conversation SET last_time = MAX(last_time, ?) WHERE (conversation_type, target_id) ="
            " (SELECT conversation_type, target_id FROM im_message WHERE message_id = ?)"));
        if (bump.ok()) {
            bump.bind(sentTime).bind(messageId).run();
        }
    }
    return updated;
}

void IMMessageStore::countRead() const
{
    ++m_reads.total;
    if (Dispatch::isMainThread()) {
        ++m_reads.onGuiThread;
    }
}

IMMessageStore::Reads IMMessageStore::reads() const
{
    QMutexLocker lock(&m_mutex);
    return m_reads;
}

QList<IMMessage> IMMessageStore::selectMessages(const QString& where, const std::function<void(Statement&)>& bind) const
{
    countRead();
    QList<IMMessage> list;
    Statement st(*this, QStringLiteral("SELECT %1 FROM im_message WHERE %2").arg(kMessageColumns, where));
    if (!st.ok()) {
        return list;
    }
    bind(st);
    while (st.step()) {
        list.append(messageFrom(st, 0));
    }
    return list;
}

IMMessage IMMessageStore::messageFrom(const Statement& row, int first)
{
    IMMessage m;
    m.messageId = row.integer(first + 0);
    m.conversationType = int(row.integer(first + 1));
    m.targetId = row.text(first + 2);
    m.messageDirection = int(row.integer(first + 3));
    m.senderUserId = row.text(first + 4);
    m.objectName = row.text(first + 5);
    m.content = IMContentRegistry::getInstance().decode(m.objectName, row.blob(first + 6));
    m.receivedStatus = int(row.integer(first + 7));
    m.sentStatus = int(row.integer(first + 8));
    m.sentTime = row.integer(first + 9);
    m.receivedTime = row.integer(first + 10);
    m.messageUId = row.text(first + 11);
    m.extra = row.text(first + 12);
    return m;
}

std::optional<IMMessage> IMMessageStore::message(qint64 messageId) const
{
    QMutexLocker lock(&m_mutex);
    const QList<IMMessage> list = selectMessages(QStringLiteral("message_id = ?"), [&](Statement& st) { st.bind(messageId); });
    return list.isEmpty() ? std::nullopt : std::optional<IMMessage>(list.first());
}

QList<IMMessage> IMMessageStore::latestMessages(int conversationType, const QString& targetId, int count) const
{
    return historyMessages(conversationType, targetId, 0, count);
}

QList<IMMessage> IMMessageStore::historyMessages(int conversationType, const QString& targetId, qint64 oldestMessageId,
                                                 int count) const
{
    QMutexLocker lock(&m_mutex);
    if (count <= 0) {
        return {};
    }
    return selectMessages(
        QStringLiteral("conversation_type = ? AND target_id = ? AND (? <= 0 OR message_id < ?)"
                       " ORDER BY message_id DESC LIMIT ?"),
        [&](Statement& st) { st.bind(conversationType).bind(targetId).bind(oldestMessageId).bind(oldestMessageId).bind(count); });
}

int IMMessageStore::countWhere(const QString& where, const std::function<void(Statement&)>& bind) const
{
    Statement st(*this, QStringLiteral("SELECT COUNT(*) FROM im_message WHERE %1").arg(where));
    if (!st.ok()) {
        return 0;
    }
    bind(st);
    return st.step() ? int(st.integer(0)) : 0;
}

int IMMessageStore::messageCount(int conversationType, const QString& targetId) const
{
    QMutexLocker lock(&m_mutex);
    return countWhere(QStringLiteral("conversation_type = ? AND target_id = ?"),
                      [&](Statement& st) { st.bind(conversationType).bind(targetId); });
}

bool IMMessageStore::deleteMessages(const QList<qint64>& messageIds)
{
    QMutexLocker lock(&m_mutex);
    if (!m_db) {
        return false;
    }
    if (messageIds.isEmpty()) {
        return true;
    }
    if (!exec("BEGIN IMMEDIATE")) {
        return false;
    }
    Statement st(*this, QStringLiteral("DELETE FROM im_message WHERE message_id = ?"));
    bool ok = st.ok();
    for (qint64 id : messageIds) {
        if (!ok) {
            break;
        }
        sqlite3_reset(st.stmt);
        st.index = 0;
        ok = st.bind(id).run();
    }
    if (!ok || !exec("COMMIT")) {
        exec("ROLLBACK");
        return false;
    }
    // Unread messages may be among them: count again (deleting is rare).
    reloadUnreadCounts();
    return true;
}

bool IMMessageStore::clearMessages(int conversationType, const QString& targetId)
{
    QMutexLocker lock(&m_mutex);
    Statement st(*this, QStringLiteral("DELETE FROM im_message WHERE conversation_type = ? AND target_id = ?"));
    const bool ok = st.ok() && st.bind(conversationType).bind(targetId).run();
    if (ok) {
        setUnread(ConversationKey(conversationType, targetId), 0);
    }
    return ok;
}

int IMMessageStore::unreadCount(int conversationType, const QString& targetId) const
{
    QMutexLocker lock(&m_countMutex);
    return m_unread.value(ConversationKey(conversationType, targetId));
}

int IMMessageStore::unreadCount(const QList<int>& conversationTypes) const
{
    QMutexLocker lock(&m_countMutex);
    int total = 0;
    for (auto it = m_unread.cbegin(); it != m_unread.cend(); ++it) {
        if (conversationTypes.contains(it.key().first)) {
            total += it.value();
        }
    }
    return total;
}

int IMMessageStore::totalUnreadCount() const
{
    QMutexLocker lock(&m_countMutex);
    int total = 0;
    for (int count : m_unread) {
        total += count;
    }
    return total;
}

bool IMMessageStore::clearMessagesUnreadStatus(int conversationType, const QString& targetId)
{
    QMutexLocker lock(&m_mutex);
    Statement st(*this, QStringLiteral("UPDATE im_message SET received_status = 1"
                                      " WHERE conversation_type = ? AND target_id = ? AND received_status = 0"));
    const bool ok = st.ok() && st.bind(conversationType).bind(targetId).run();
    if (ok) {
        setUnread(ConversationKey(conversationType, targetId), 0);
    }
    return ok;
}

// A row of "SELECT c.conversation_type, c.target_id, c.last_time, c.is_top, <the newest
// message's columns>" (the message's columns are NULL for a conversation without messages).
IMConversation IMMessageStore::conversationFrom(Statement& row) const
{
    IMConversation c;
    c.conversationType = int(row.integer(0));
    c.targetId = row.text(1);
    c.sentTime = row.integer(2);
    c.isTop = row.integer(3) != 0;
    {
        QMutexLocker lock(&m_countMutex);
        c.unreadMessageCount = m_unread.value(ConversationKey(c.conversationType, c.targetId));
    }
    if (sqlite3_column_type(row.stmt, 4) != SQLITE_NULL) {
        c.hasLatestMessage = true;
        c.latestMessage = messageFrom(row, 4);
        c.objectName = c.latestMessage.objectName;
    }
    return c;
}

QList<IMConversation> IMMessageStore::conversationList(const QList<int>& conversationTypes) const
{
    QMutexLocker lock(&m_mutex);
    countRead();
    QList<IMConversation> list;
    QString filter = typeFilter(conversationTypes);
    filter.replace(QStringLiteral("conversation_type"), QStringLiteral("c.conversation_type"));
    Statement st(*this, QStringLiteral("SELECT c.conversation_type, c.target_id, c.last_time, c.is_top, %1"
                                       " FROM im_conversation c%2 WHERE %3"
                                       " ORDER BY c.is_top DESC, c.last_time DESC, c.rowid DESC")
                            .arg(kLatestMessageColumns, kLatestMessageJoin, filter));
    if (!st.ok()) {
        return list;
    }
    for (int type : conversationTypes) {
        st.bind(type);
    }
    while (st.step()) {
        list.append(conversationFrom(st));
    }
    return list;
}

std::optional<IMConversation> IMMessageStore::conversation(int conversationType, const QString& targetId) const
{
    QMutexLocker lock(&m_mutex);
    countRead();
    Statement st(*this, QStringLiteral("SELECT c.conversation_type, c.target_id, c.last_time, c.is_top, %1"
                                       " FROM im_conversation c%2 WHERE c.conversation_type = ? AND c.target_id = ?")
                            .arg(kLatestMessageColumns, kLatestMessageJoin));
    if (!st.ok()) {
        return std::nullopt;
    }
    st.bind(conversationType).bind(targetId);
    if (!st.step()) {
        return std::nullopt;
    }
    return conversationFrom(st);
}

bool IMMessageStore::removeConversation(int conversationType, const QString& targetId)
{
    QMutexLocker lock(&m_mutex);
    if (!exec("BEGIN IMMEDIATE")) {
        return false;
    }
    Statement read(*this, QStringLiteral("UPDATE im_message SET received_status = 1"
                                        " WHERE conversation_type = ? AND target_id = ? AND received_status = 0"));
    bool ok = read.ok() && read.bind(conversationType).bind(targetId).run();
    Statement remove(*this, QStringLiteral("DELETE FROM im_conversation WHERE conversation_type = ? AND target_id = ?"));
    ok = ok && remove.ok() && remove.bind(conversationType).bind(targetId).run();
    const bool existed = ok && sqlite3_changes(m_db) > 0;
    if (!ok || !exec("COMMIT")) {
        exec("ROLLBACK");
        return false;
    }
    setUnread(ConversationKey(conversationType, targetId), 0);
    return existed;
}

bool IMMessageStore::setConversationToTop(int conversationType, const QString& targetId, bool isTop)
{
    QMutexLocker lock(&m_mutex);
    Statement st(*this, QStringLiteral("UPDATE im_conversation SET is_top = ? WHERE conversation_type = ? AND target_id = ?"));
    return st.ok() && st.bind(isTop ? 1 : 0).bind(conversationType).bind(targetId).run() && sqlite3_changes(m_db) == 1;
}
