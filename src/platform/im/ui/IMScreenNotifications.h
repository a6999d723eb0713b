#pragma once
// The kit posts its notifications on its own thread; the kit's screens react on the GUI thread.
#include "platform/notification/NotificationCenter.h"

#include <QObject>
#include <functional>

namespace IMScreenNotifications {
// Observes `name` for `owner`: `handler` runs on the GUI thread, and only while `owner` lives.
void observeOnMain(QObject* owner, const QString& name, std::function<void(const Notification&)> handler);
// The same for a notification that only says "something changed": posts arriving while one is
// still on its way to the GUI thread ride with it, so a burst of thousands (a notice storm
// changes the unread counts once per notice) runs `handler` a few times instead of once per post.
// The handler gets the latest notification of the burst.
void observeOnMainCoalesced(QObject* owner, const QString& name, std::function<void(const Notification&)> handler);
// Every post reaches `handler`, in order, but a burst of them in one hop to the GUI thread:
// the event loop gets its turn between bursts instead of queueing one event per post.
void observeOnMainInBursts(QObject* owner, const QString& name, std::function<void(const Notification&)> handler);
} // namespace IMScreenNotifications
