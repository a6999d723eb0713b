#include "Keychain.h"
#include "AppPaths.h"

#include <QCborArray>
#include <QCborMap>
#include <QCborValue>
#include <QFile>

namespace {
QCborArray readItems(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        return {};
    }
    // A damaged file holds no items. The parser stops at the damage and hands back what it
    // read so far, so its error must be looked at: the half-read items would otherwise be
    // written back with every new item, and the file would stay unreadable for good.
    QCborParserError error;
    const QCborValue v = QCborValue::fromCbor(f.readAll(), &error);
    return error.error == QCborError::NoError && v.isArray() ? v.toArray() : QCborArray();
}

bool matches(const QCborValue& item, const KeychainQuery& q)
{
    const QCborMap m = item.toMap();
    return m.value(QStringLiteral("class")).toString() == q.itemClass
        && m.value(QStringLiteral("service")).toString() == q.service
        && m.value(QStringLiteral("account")).toString() == q.account;
}
} // namespace

Keychain& Keychain::shared()
{
    static Keychain chain;
    return chain;
}

QString Keychain::filePath() const
{
    return AppPaths::dataRoot() + QStringLiteral("/keychain.dat");
}

bool Keychain::add(const KeychainQuery& query, const QByteArray& data)
{
    QMutexLocker lock(&m_mutex);
    QCborArray items = readItems(filePath());
    for (const auto& item : items) {
        if (matches(item, query)) {
            return false; // duplicate item
        }
    }
    QCborMap m;
    m.insert(QStringLiteral("class"), query.itemClass);
    m.insert(QStringLiteral("service"), query.service);
    m.insert(QStringLiteral("account"), query.account);
    m.insert(QStringLiteral("accessible"), query.accessible);
    m.insert(QStringLiteral("data"), data);
    items.append(m);
    return AppPaths::writeFileAtomically(filePath(), QCborValue(items).toCbor());
}

std::optional<QByteArray> Keychain::copyMatching(const KeychainQuery& query) const
{
    QMutexLocker lock(&m_mutex);
    for (const auto& item : readItems(filePath())) {
        if (matches(item, query)) {
            return item.toMap().value(QStringLiteral("data")).toByteArray();
        }
    }
    return std::nullopt;
}

int Keychain::remove(const KeychainQuery& query)
{
    QMutexLocker lock(&m_mutex);
    QCborArray items = readItems(filePath());
    QCborArray kept;
    int removed = 0;
    for (const auto& item : items) {
        if (matches(item, query)) {
            ++removed;
        } else {
            kept.append(item);
        }
    }
    if (removed > 0) {
        AppPaths::writeFileAtomically(filePath(), QCborValue(kept).toCbor());
    }
    return removed;
}
