// Compiled into every test program that has the request core (sa_finish_test_programs,
// cmake/StudentAffairs.cmake): the suites' requests wait as long as the suites themselves wait
// for what must come (TestSupport::kPatienceMs), not the app's 5 seconds. On a machine busy on
// every core a reply can take longer than that, and a time-out the case did not ask for would
// fail it. A case that times out on purpose sets its own short time-out and puts this one back.
#include "support/TestSupport.h"
#include "foundation/net/AFNHttpTool.h"

namespace {
// Set before main: the request core's time-out is a constant-initialised atomic.
const bool saRequestPatienceSet = [] {
    AFNHttpTool::setRequestTimeoutMs(TestSupport::kPatienceMs);
    return true;
}();
} // namespace
