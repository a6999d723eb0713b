#pragma once
// The kit posts its notifications on its own thread; the kit's screens react on the GUI thread.
#include "platform/notification/NotificationCenter.h"

#include <QObject>
#include <functional>

namespace IMScreenNotifications {
// Observes `name` for `owner`: `handler` runs on the GUI thread, and only while `owner` lives.
void observeOnMain(QObject* owner, const QString& name, std::function<void(const Notification&)> handler);
} // namespace IMScreenNotifications
