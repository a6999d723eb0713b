/*
 * Stores CBOR values on disk, one file per key, each with an expiry time. setObject writes a map
 * of key, expiry and value; objectForKey reads it back and deletes the file when it is damaged,
 * holds another key or has expired. An expired file nobody asks for stays until it is overwritten
 * or removed. The mutex covers the file work and the clock, and nowMs takes it too, so callers
 * fetch the time before they lock.
 */
#include "DiskCache.h"
#include "AppPaths.h"

#include <QCborMap>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>

namespace {
const QString kKey = QStringLiteral("key");
const QString kExpires = QStringLiteral("expires");
const QString kValue = QStringLiteral("value");
const QString kSuffix = QStringLiteral(".entry");
} // namespace

DiskCache& DiskCache::globalCache()
{
    static DiskCache cache(AppPaths::dataRoot() + QStringLiteral("/Caches/DiskCache"));
    return cache;
}

DiskCache::DiskCache(const QString& folder) : m_folder(folder) {}

qint64 DiskCache::nowMs() const
{
    Clock clock;
    {
        QMutexLocker lock(&m_mutex);
        clock = m_clock;
    }
    // The copy is called unlocked; a clock that itself called setClock would otherwise deadlock.
    return clock ? clock() : QDateTime::currentMSecsSinceEpoch();
}

void DiskCache::setClock(Clock clock)
{
    QMutexLocker lock(&m_mutex);
    m_clock = std::move(clock);
}

// Keys may be any text: the file name is the key's hash, never the key itself.
QString DiskCache::pathForKey(const QString& key) const
{
    const QByteArray hash = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex();
    return m_folder + QLatin1Char('/') + QString::fromLatin1(hash) + kSuffix;
}

bool DiskCache::setObject(const QCborValue& value, const QString& key, qint64 lifetimeSeconds)
{
    const qint64 expires = nowMs() + lifetimeSeconds * 1000;
    QCborMap entry;
    entry.insert(kKey, key);
    entry.insert(kExpires, expires);
    entry.insert(kValue, value);
    QMutexLocker lock(&m_mutex);
    QDir().mkpath(m_folder);
    QFile::setPermissions(m_folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return AppPaths::writeFileAtomically(pathForKey(key), QCborValue(entry).toCbor());
}

std::optional<QCborValue> DiskCache::objectForKey(const QString& key)
{
    const qint64 now = nowMs();
    QMutexLocker lock(&m_mutex);
    const QString path = pathForKey(key);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    QCborParserError err;
    const QCborValue v = QCborValue::fromCbor(f.readAll(), &err);
    f.close();
    const QCborMap entry = v.toMap();
    // The stored key is compared because the file name carries only its hash.
    if (err.error != QCborError::NoError || !v.isMap() || entry.value(kKey).toString() != key
        || !entry.value(kExpires).isInteger()) {
        QFile::remove(path);
        return std::nullopt;
    }
    // An entry is gone at its exact expiry time: stored at 1,000,000 ms for 60 s, it is returned
    // up to 1,059,999 ms.
    if (entry.value(kExpires).toInteger() <= now) {
        QFile::remove(path);
        return std::nullopt;
    }
    return entry.value(kValue);
}

bool DiskCache::containsObjectForKey(const QString& key)
{
    // Reads the whole entry, so merely asking also deletes an expired or damaged file.
    return objectForKey(key).has_value();
}

bool DiskCache::removeObjectForKey(const QString& key)
{
    QMutexLocker lock(&m_mutex);
    const QString path = pathForKey(key);
    // A key without a file counts as removed.
    return !QFile::exists(path) || QFile::remove(path);
}

bool DiskCache::removeAllObjects()
{
    QMutexLocker lock(&m_mutex);
    QDir dir(m_folder);
    if (!dir.exists()) {
        return true;
    }
    bool ok = true;
    for (const QString& name : dir.entryList({QStringLiteral("*") + kSuffix}, QDir::Files)) {
        // The removal stands first in the expression, so after one failure the remaining files are
        // still tried.
        ok = dir.remove(name) && ok;
    }
    return ok;
}
