#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test headless.
set -euo pipefail
cd "$(dirname "$0")/.."
. ./scripts/test-build.sh
ctest --preset default -j "$jobs"
