/*
 * Carries notifications from the thread that posts them to handlers on the GUI thread. The plain
 * form queues one hop per post. The other two share a helper that collects posts in a
 * mutex-guarded list, queues a hop for the first and hands over the whole list when that hop runs;
 * they differ in whether the handler gets the last post or each in turn.
 */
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
            // Tested inside the hop, because the owner may be destroyed while the hop is queued.
            if (guard) {
                handler(n);
            }
        });
    });
}

namespace {

// Posts arriving while a hop to the GUI thread is on its way ride with it; `deliver` gets them all.
void observeInBursts(QObject* owner, const QString& name,
                     std::function<void(QObject* owner, QList<Notification>&& burst)> deliver)
{
    struct Pending {
        QMutex mutex;
        QList<Notification> burst;   // not empty while a hop is on its way
    };
    auto pending = std::make_shared<Pending>();
    QPointer<QObject> guard(owner);
    NotificationCenter::defaultCenter().addObserver(owner, name, [guard, deliver, pending](const Notification& n) {
        {
            QMutexLocker lock(&pending->mutex);
            // An empty list means no hop is queued. Of posts A, B and C in quick succession, A
            // queues the hop, B and C only append, and the hop delivers all three.
            const bool onItsWay = !pending->burst.isEmpty();
            pending->burst.append(n);
            if (onItsWay) {
                return;
            }
        }
        Dispatch::mainAsync([guard, deliver, pending] {
            QList<Notification> burst;
            {
                QMutexLocker lock(&pending->mutex);
                // Emptying the list under the lock makes the next post queue a new hop. The
                // handlers run after the lock is released, so posting threads do not wait for
                // them.
                burst.swap(pending->burst);
            }
            if (guard && !burst.isEmpty()) {
                deliver(guard.data(), std::move(burst));
            }
        });
    });
}

} // namespace

void IMScreenNotifications::observeOnMainCoalesced(QObject* owner, const QString& name,
                                                   std::function<void(const Notification&)> handler)
{
    observeInBursts(owner, name, [handler](QObject*, QList<Notification>&& burst) { handler(burst.constLast()); });
}

void IMScreenNotifications::observeOnMainInBursts(QObject* owner, const QString& name,
                                                  std::function<void(const Notification&)> handler)
{
    observeInBursts(owner, name, [handler](QObject* owner, QList<Notification>&& burst) {
        QPointer<QObject> guard(owner);
        for (const Notification& n : std::as_const(burst)) {
            if (!guard) {
                return;   // a handler closed the screen
            }
            handler(n);
        }
    });
}
