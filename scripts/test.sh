#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset default
cmake --build --preset default
export QT_QPA_PLATFORM=offscreen
# One test program per core: the suites do not depend on spare cores or on wall-clock windows.
ctest --preset default -j "$(nproc)"
