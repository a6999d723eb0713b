#pragma once
// The development server's chat services as a small stateful world, so that a demo can make
// friends, answer requests, create and run groups and change profiles, and see the changes
// again after the next login:
//   - the whole user information of each demo user is read once from the fixture files
//     "imCommonService/getUserWholeInfo.<userId>.json" and then answered from the world;
//   - users and groups by id, person and group searches;
//   - own profile changes; friend requests, answers, remarks and deletions;
//   - group creation, edits, dismissal, leaving; members' cards and roles, removal; join
//     requests and their answers.
// Every call acts for the session's user only (a request naming another user as its sender
// or operator is refused). With a relay, the other side learns of requests and answers by
// the system's notices, and group routing follows the memberships.
#include <QtGlobal>
#include <optional>

class DevServer;
class ChatRelay;

namespace ChatServiceRoutes {
void install(DevServer& server, ChatRelay* relay = nullptr);
// A join request of the chat world installed on `server`: its state (1 waiting, 2 agreed, 3
// refused) and who handled it (0 while it waits); none without the world or the request.
struct JoinRequestState {
    qint64 status = 1;
    qint64 dealUserId = 0;
};
std::optional<JoinRequestState> joinRequestState(const DevServer& server, qint64 reqId);
} // namespace ChatServiceRoutes
