#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset default
cmake --build --preset default
export QT_QPA_PLATFORM=offscreen
# One test program per core, and at least eight: most of a test's time is spent waiting for the
# screens and servers it drives (its waits sleep, they do not spin), so a small machine still
# runs eight at once; the suites do not depend on spare cores or on wall-clock windows.
jobs=$(nproc)
if [ "$jobs" -lt 8 ]; then jobs=8; fi
ctest --preset default -j "$jobs"
