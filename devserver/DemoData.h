#pragma once
#include <QString>
class DevServer;
// Seeds the demo accounts of the development server and installs every feature's world.
namespace DemoData {
// False, with `error` naming the fixture file and its fault, when a world cannot be installed:
// the demo must not run without it. `largeIntake` generated new students join the enrollment
// world (none by default).
bool seed(DevServer& server, QString* error = nullptr, int largeIntake = 0);
}
