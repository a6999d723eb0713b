#pragma once
#include <QString>
class ChatRelay;
class DevServer;
// Seeds the demo accounts of the development server and installs every feature's world.
namespace DemoData {
// False, with `error` naming the fixture file and its fault, when a world cannot be installed:
// the demo must not run without it. `largeIntake` generated new students join the enrollment
// world (none by default).
bool seed(DevServer& server, QString* error = nullptr, int largeIntake = 0);
// Gives the seeded demo its chat relay: the chat services (users, groups, tokens), the
// notices that the worlds send (leave requests and decisions) and the demo notices' path. The program and every
// in-process demo (tests, the monkey) wire it the same way.
void attachRelay(DevServer& server, ChatRelay& relay);
}
