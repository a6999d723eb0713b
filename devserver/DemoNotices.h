#pragma once
// Demo bodies of the system's 38 notice types for a receiving user. The notices of the features
// (activities, night checks, course sign-in, re-sign requests, leave, school notices) are built
// from the live records of a seeded demo school for their receiver, as of the school's clock
// (devserver/DemoNoticeRecords.h); the chat world's notices name its people and groups: the
// student 10001, the friends 20001 and 10002, the first person to find (10101), the group 3001
// (where the student is a member) and the group 3002 that the student owns. Every body decodes
// into its type with the payload present. The two notices that travel in a group's conversation
// (new member, member card) go to the group 3001 from the group system account; the others go
// privately from the relay's default system account of their kind.
#include "ChatRelay.h"

#include <QStringList>
#include <optional>

class DevServer;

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
// The path of a running devserver that sends demo notices built from its own records: POST
// {"demo": a name or group of namesFor, "toUserId"}; it answers {"code", "message", "skipped"}.
extern const QString kDemoNoticePath;
// Whether the name stands for several notices ("all", "variants", ...).
bool isGroup(const QString& demo);
// The demo notice of an object name or variant for a user, built from the records of `server`
// (seeded by DemoData) as of its clock; none, with the reason, for an unknown name or when the
// receiver has no such record (a night check notice for a teacher, say). Building changes no
// record: a cancel notice names a check or activity as taken back, and carries the taking back
// in its `whenSent`, which the relay does once the notice has been sent.
std::optional<ChatNotice> notice(DevServer& server, const QString& objectName, qint64 toUserId, QString* why = nullptr);
// The same from a demo school of this process's own, seeded on first use as the program seeds
// its own (for callers that hold no seeded server).
std::optional<ChatNotice> notice(const QString& objectName, qint64 toUserId, QString* why = nullptr);
// Sends the demo notices a name stands for (namesFor) through the relay, as its notice path
// does, built from the records of the relay's server when it is a seeded demo (else from the
// process's own school): the chat world records the friend and join requests first, under ids
// of its own, so that they can be answered. Of a group, a notice the receiver has no record for
// is left out (named in `skipped` with the reason); a single one is an error.
// False, with the reason, for an unknown name or a notice that cannot be sent.
bool send(ChatRelay& relay, const QString& objectNameOrAll, qint64 toUserId, QString* error = nullptr,
          QStringList* skipped = nullptr);
// Adds kDemoNoticePath to the server, sending through the relay.
void installRoute(DevServer& server, ChatRelay& relay);
} // namespace DemoNotices
