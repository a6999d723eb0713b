#pragma once
// The named notification centre: observers register for a name, posters send a name with
// an object and user information. Delivery happens synchronously on the posting thread;
// observers that touch widgets hop to the GUI thread themselves (the screen base does).
#include <QObject>
#include <QPointer>
#include <QMutex>
#include <QVariant>
#include <QVariantMap>
#include <functional>

struct Notification {
    QString name;
    QVariant object;
    QVariantMap userInfo;
};

class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();
    NotificationCenter() = default;
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // The observer is removed by itself when `owner` is destroyed. Returns a token for
    // removing this one registration.
    quint64 addObserver(QObject* owner, const QString& name, Handler handler);
    void removeObserver(quint64 token);
    // Removes every registration of `owner` (all names, or just `name` when given).
    void removeObserver(QObject* owner, const QString& name = {});

    void postNotificationName(const QString& name, const QVariant& object = {},
                              const QVariantMap& userInfo = {});
    int observerCount(const QString& name) const;

private:
    struct Entry {
        quint64 token;
        QPointer<QObject> owner;
        const QObject* ownerKey;
        QString name;
        std::shared_ptr<Handler> handler;
    };
    mutable QMutex m_mutex;
    QList<Entry> m_entries;
    quint64 m_next = 1;
};
