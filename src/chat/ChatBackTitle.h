#pragma once
// The back title of every chat screen (the chat, the customer-service chat and the notice
// conversations): "返回" followed by the number of unread messages the user has elsewhere.
//
//   navigationItem()->setLeftBarButtonItem(
//       ViewUtil::getBackItemWithTitle(ChatBackTitle::current(), this, [this] { goBack(); }));
//
// Only conversations a person writes in count (private, discussion, application service,
// public service, group); the system conversations do not.
#include <QList>
#include <QString>

class IMClient;
class IMConversationViewController;

namespace ChatBackTitle {
// The conversation types whose unread messages the back title counts: 1, 2, 7, 8, 3.
QList<int> countedConversationTypes();
// "返回" for 0 or less, "返回(n)" up to 999, "返回(...)" from 1000.
QString forUnreadCount(int unread);
// The title for the unread count in the kit's store now (the app's client unless given).
QString current();
QString current(const IMClient& client);

// The bar every chat screen sets up when its view loads: the bar shown, the tab bar hidden for
// it, received photos saved, the mark for new messages below, "返回" as the back item of the
// screens pushed from it, the back item with the unread title now, and white bar buttons.
void prepareBar(IMConversationViewController* screen);
// Puts the back item with `title` on the screen; its tap calls the screen's
// leftBarButtonItemPressed().
void setBackItem(IMConversationViewController* screen, const QString& title);
// The title for the unread count now, set on the GUI thread while the screen exists: what every
// chat screen does when the kit reports a change of the count.
void refresh(IMConversationViewController* screen);
} // namespace ChatBackTitle
