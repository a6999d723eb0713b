/*
 * Keeps a list of name and handler registrations and calls the matching handlers on the thread
 * that posts. One mutex guards the list and the token counter; it is released before handlers run,
 * so a handler can call back into the centre. An entry leaves by its token, by its owner, or when
 * the owner is destroyed.
 */
#include "NotificationCenter.h"

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

quint64 NotificationCenter::addObserver(QObject* owner, const QString& name, Handler handler)
{
    QMutexLocker lock(&m_mutex);
    const quint64 token = m_next++;
    // The handler is shared, so one removed while it runs stays alive until that post is done.
    m_entries.append({token, owner, owner, name, std::make_shared<Handler>(std::move(handler))});
    if (owner) {
        QObject::connect(owner, &QObject::destroyed, owner, [this, key = static_cast<const QObject*>(owner)] {
            QMutexLocker lock(&m_mutex);
            // QPointer is already null when destroyed is emitted, so the entries are found by the
            // plain address in ownerKey.
            m_entries.removeIf([key](const Entry& e) { return e.ownerKey == key; });
        }, Qt::DirectConnection);
    }
    return token;
}

void NotificationCenter::removeObserver(quint64 token)
{
    QMutexLocker lock(&m_mutex);
    m_entries.removeIf([token](const Entry& e) { return e.token == token; });
}

void NotificationCenter::removeObserver(QObject* owner, const QString& name)
{
    QMutexLocker lock(&m_mutex);
    // A null owner matches the registrations made without one.
    m_entries.removeIf([owner, &name](const Entry& e) {
        return e.ownerKey == owner && (name.isEmpty() || e.name == name);
    });
}

void NotificationCenter::postNotificationName(const QString& name, const QVariant& object,
                                              const QVariantMap& userInfo)
{
    // Copy the handlers first: an observer may add or remove observers while it runs.
    QList<std::pair<QPointer<QObject>, std::shared_ptr<Handler>>> targets;
    {
        QMutexLocker lock(&m_mutex);
        for (const Entry& e : m_entries) {
            if (e.name == name) {
                targets.append({e.owner, e.handler});
            }
        }
    }
    const Notification note{name, object, userInfo};
    for (auto& [owner, handler] : targets) {
        (*handler)(note);
    }
}

int NotificationCenter::observerCount(const QString& name) const
{
    QMutexLocker lock(&m_mutex);
    int n = 0;
    for (const Entry& e : m_entries) {
        n += e.name == name ? 1 : 0;
    }
    return n;
}
