#!/usr/bin/env bash
# Builds the `sanitize` preset (AddressSanitizer and UndefinedBehaviorSanitizer; the first
# finding ends the program) and runs the whole test suite under it.
#   scripts/test-sanitized.sh [ctest options...]     e.g. -R tst_request_core
# Build jobs: SANITIZE_BUILD_JOBS (default 2; a sanitized compile takes much memory).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
[ -f build-sanitize/build.ninja ] || cmake --preset sanitize
cmake --build build-sanitize -j "${SANITIZE_BUILD_JOBS:-2}"
export QT_QPA_PLATFORM=offscreen
# The local time zone named once, as scripts/test.sh does: unset, every local-time conversion
# looks at /etc/localtime again, and the demo worlds convert thousands of times.
export TZ="${TZ:-:/etc/localtime}"
# Leaks: Qt and its plugins keep objects until the process ends by design; the suppressions
# list those, so a leak of our own still fails its test.
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
ctest --preset sanitize "$@"
