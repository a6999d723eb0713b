// Compiled into every test program that has the maps kit (sa_finish_test_programs,
// cmake/StudentAffairs.cmake): its map and search requests wait as long as the suites wait for
// what must come (TestSupport::kPatienceMs), as the request core's do (RequestPatience.cpp), not
// the app's 10 seconds. A case that times out on purpose sets its own time-out.
#include "support/TestSupport.h"
#include "platform/maps/MapServiceClient.h"

namespace {
// Set before main: the maps' time-out is a constant-initialised atomic.
const bool saMapPatienceSet = [] {
    MapServiceClient::setRequestTimeoutMs(TestSupport::kPatienceMs);
    return true;
}();
} // namespace
