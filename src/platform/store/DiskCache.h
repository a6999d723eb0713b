#pragma once
// A key-value cache on disk whose entries each carry their own lifetime. Values are keyed
// archives (CBOR, as the models write them). An entry past its lifetime reads as absent and
// is removed on that read. The clock can be replaced, so that lifetimes can be tested
// without waiting.
#include <QCborValue>
#include <QMutex>
#include <QString>
#include <functional>
#include <optional>

class DiskCache {
public:
    // Milliseconds since 1970.
    using Clock = std::function<qint64()>;

    // The process's one shared cache, in "Caches/DiskCache" under the app's data folder.
    static DiskCache& globalCache();

    explicit DiskCache(const QString& folder);
    DiskCache(const DiskCache&) = delete;
    DiskCache& operator=(const DiskCache&) = delete;

    QString folder() const { return m_folder; }

    // Stores `value` under `key` for `lifetimeSeconds` (0 or less: expired at once).
    // Returns whether the entry was written; a failed write leaves the old entry in place.
    bool setObject(const QCborValue& value, const QString& key, qint64 lifetimeSeconds);
    // The value of a live entry; nothing when absent, expired or unreadable.
    std::optional<QCborValue> objectForKey(const QString& key);
    bool containsObjectForKey(const QString& key);
    // True when the entry is gone afterwards (also when there was none).
    bool removeObjectForKey(const QString& key);
    // Removes every entry; true when all are gone.
    bool removeAllObjects();

    // The cache's time (the injected clock, or the system clock).
    qint64 nowMs() const;
    void setClock(Clock clock);   // an empty clock restores the system clock

private:
    QString pathForKey(const QString& key) const;

    QString m_folder;
    Clock m_clock;
    mutable QMutex m_mutex;
};
