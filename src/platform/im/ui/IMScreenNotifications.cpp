#include "platform/im/ui/IMScreenNotifications.h"

#include "platform/dispatch/Dispatch.h"

#include <QMutex>
#include <QPointer>
#include <memory>
#include <optional>

void IMScreenNotifications::observeOnMain(QObject* owner, const QString& name,
                                          std::function<void(const Notification&)> handler)
{
    QPointer<QObject> guard(owner);
    NotificationCenter::defaultCenter().addObserver(owner, name, [guard, handler](const Notification& n) {
        Dispatch::mainAsync([guard, handler, n] {
            if (guard) {
                handler(n);
            }
        });
    });
}

void IMScreenNotifications::observeOnMainCoalesced(QObject* owner, const QString& name,
                                                   std::function<void(const Notification&)> handler)
{
    struct Pending {
        QMutex mutex;
        std::optional<Notification> latest;   // set while a hop is on its way
    };
    auto pending = std::make_shared<Pending>();
    QPointer<QObject> guard(owner);
    NotificationCenter::defaultCenter().addObserver(owner, name, [guard, handler, pending](const Notification& n) {
        {
            QMutexLocker lock(&pending->mutex);
            const bool onItsWay = pending->latest.has_value();
            pending->latest = n;
            if (onItsWay) {
                return;
            }
        }
        Dispatch::mainAsync([guard, handler, pending] {
            std::optional<Notification> latest;
            {
                QMutexLocker lock(&pending->mutex);
                latest.swap(pending->latest);
            }
            if (guard && latest) {
                handler(*latest);
            }
        });
    });
}
