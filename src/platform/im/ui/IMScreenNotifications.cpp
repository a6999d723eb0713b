#include "platform/im/ui/IMScreenNotifications.h"

#include "platform/dispatch/Dispatch.h"

#include <QPointer>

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
