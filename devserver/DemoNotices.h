#pragma once
// Demo bodies of the system's 38 notice types, built for a receiving demo user from the chat
// world of the demo: the student 10001, the friends 20001 and 10002, the group 3001 (where the
// student is a member) and the group 3002 that the student owns. Every body decodes into its
// type with the payload present. The two notices that travel in a group's conversation (new
// member, member card) go to the group 3001 from the group system account; the others go
// privately from the relay's default system account of their kind.
#include "ChatRelay.h"

#include <QStringList>
#include <optional>

namespace DemoNotices {
// The 38 object names, in the order the client registers the types.
const QStringList& objectNames();
// Named variants of the feature notices, "<object name>/<variant>" (for instance
// "QV:DormAddMsg/past"), so that every case of the notice cards can be seen: dormitory windows
// in the past, now, the future and over midnight, refused re-signs, failed sign results with
// and without a reason or without isSuccess, each course sign result, activities without
// points, a failed trial sign and a school notice without a link.
const QStringList& variantNames();
// The names "all" (the 38), "variants" (every variant), "everything" (both), "join-burst" (25
// join requests for the group 3002 from the chat world's people 10101 to 10125, a third of them
// without a greeting), "friend-burst" (25 friend requests from the same people), "left-group"
// (the group 3009's join request, removal, departure and manager change, which the group
// notice list hides, and its dismissal, which it keeps) or one name stands for. A request of
// one person is "QV:JoinGroupRequestMsg/from-<userId>" or "QV:AddFriendRequestMsg/from-<userId>".
QStringList namesFor(const QString& demo);
// The demo notice of an object name or variant for a user; none for another name.
std::optional<ChatNotice> notice(const QString& objectName, qint64 toUserId);
// Sends the demo notices a name stands for (namesFor) through the relay, as its notice path
// does: the chat world records the friend and join requests first, under ids of its own, so
// that they can be answered.
// False, with the reason, for an unknown name or a notice the relay refuses.
bool send(ChatRelay& relay, const QString& objectNameOrAll, qint64 toUserId, QString* error = nullptr);
} // namespace DemoNotices
