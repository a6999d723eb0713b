#pragma once
// The kit's own message store: one SQLite file per user in the Documents folder. It keeps the
// stored messages and the conversation list, and answers the unread counts. Every call is
// safe from any thread (one lock per store); SQL uses bound parameters only.
//
// A burst of received notices writes one message after another while the messages tab and
// the tab bar's badge read: the file is written ahead (a commit appends to the log without
// waiting for the disk), statements are prepared once per open store, the unread counts are
// kept in memory (read under a lock of their own, so a badge never waits for a write or a
// long list read) and the conversation list is one query.
#include "platform/im/IMMessage.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

class IMMessageStore {
public:
    IMMessageStore();
    ~IMMessageStore();
    IMMessageStore(const IMMessageStore&) = delete;
    IMMessageStore& operator=(const IMMessageStore&) = delete;

    // Opens (creating when missing) the store file; closes a store that was open. Own messages
    // left sending by an earlier run (never answered) become failed, so they can be sent again.
    bool open(const QString& path, QString* error = nullptr);
    void close();
    bool isOpen() const;
    QString path() const;

    // Stores a message and brings its conversation to the top of the list; sets `messageId`.
    // A received message whose relay id is already stored is refused (a second delivery).
    bool insertMessage(IMMessage& message);
    // The same for a burst, in one transaction: returns how many were stored. A stored message
    // gets its `messageId`; a refused one (a second delivery, no content) keeps 0, and none is
    // stored when the transaction cannot be committed.
    int insertMessages(QList<IMMessage>& messages);
    int insertMessages(const QList<IMMessage*>& messages);
    bool containsMessageUId(const QString& messageUId) const;
    // Which of these relay ids are stored (one query for a burst).
    QSet<QString> storedMessageUIds(const QStringList& messageUIds) const;
    bool updateSentStatus(qint64 messageId, int sentStatus, const QString& messageUId = {}, qint64 sentTime = 0);

    std::optional<IMMessage> message(qint64 messageId) const;
    // Newest first.
    QList<IMMessage> latestMessages(int conversationType, const QString& targetId, int count) const;
    // Messages older than `oldestMessageId` (all when it is 0 or less), newest first.
    QList<IMMessage> historyMessages(int conversationType, const QString& targetId, qint64 oldestMessageId,
                                     int count) const;
    int messageCount(int conversationType, const QString& targetId) const;
    bool deleteMessages(const QList<qint64>& messageIds);
    bool clearMessages(int conversationType, const QString& targetId);

    int unreadCount(int conversationType, const QString& targetId) const;
    int unreadCount(const QList<int>& conversationTypes) const;
    int totalUnreadCount() const;
    bool clearMessagesUnreadStatus(int conversationType, const QString& targetId);

    // Conversations of the given types (all types when empty), top ones first, then newest first.
    QList<IMConversation> conversationList(const QList<int>& conversationTypes) const;
    std::optional<IMConversation> conversation(int conversationType, const QString& targetId) const;
    // Takes the conversation off the list; its messages stay stored but no longer count as unread.
    bool removeConversation(int conversationType, const QString& targetId);
    bool setConversationToTop(int conversationType, const QString& targetId, bool isTop);

    // The reads answered since the store was made (each read of messages or conversations),
    // and how many of them the GUI thread waited for: what a screen costs as it opens or
    // sends shows here.
    struct Reads {
        int total = 0;
        int onGuiThread = 0;
    };
    Reads reads() const;

private:
    struct Statement;
    // Counts one read (under m_mutex).
    void countRead() const;
    using ConversationKey = QPair<int, QString>;
    bool exec(const char* sql) const;
    sqlite3_stmt* prepared(const QString& sql) const;
    void finalizeStatements();
    int countWhere(const QString& where, const std::function<void(Statement&)>& bind) const;
    QList<IMMessage> selectMessages(const QString& where, const std::function<void(Statement&)>& bind) const;
    static IMMessage messageFrom(const Statement& row, int first);
    IMConversation conversationFrom(Statement& row) const;
    // Reads the unread counts of every conversation from the file (under m_mutex).
    void reloadUnreadCounts();
    void setUnread(const ConversationKey& key, int count);

    mutable QMutex m_mutex;
    sqlite3* m_db = nullptr;
    QString m_path;
    mutable QHash<QString, sqlite3_stmt*> m_statements;   // prepared once per open file
    mutable Reads m_reads;

    // Unread counted messages per conversation (absent: none), written under m_mutex and then
    // m_countMutex, read under m_countMutex alone.
    mutable QMutex m_countMutex;
    QHash<ConversationKey, int> m_unread;
};
