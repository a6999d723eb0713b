#!/usr/bin/env bash
# Runs the suite as a machine whose clock reads another hour would: every test program under
# libfaketime, its clock starting at the given moment (each program at its own start).
#   scripts/test-at-hour.sh "2026-12-19 03:00" [ctest options...]
# By default the suites read that faked machine clock (SA_CLOCK_SEED=machine), so the run shows
# how the tests fare at that hour; with SA_CLOCK_SEED set by the caller (a seed, or empty for the
# fixed start) the suites choose their clock as usual, and the run shows that the machine's hour
# decides nothing. Builds first as scripts/test.sh does, then installs libfaketime (the only
# script that needs it: scripts/install-deps.sh --faketime). Exits non-zero when a test failed.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 1 ] || ! date -d "$1" >/dev/null 2>&1; then
  echo "usage: $0 \"YYYY-MM-DD HH:MM[:SS]\" [ctest options...]" >&2
  exit 2
fi
at=$(date -d "$1" '+%Y-%m-%d %H:%M:%S')
shift
. ./scripts/test-build.sh
./scripts/install-deps.sh --faketime
if [ -z "${SA_CLOCK_SEED+set}" ]; then export SA_CLOCK_SEED=machine; fi
echo "the machine's clock reads $at ($(date -d "$at" '+%A')) at each test program's start; SA_CLOCK_SEED=${SA_CLOCK_SEED:-<fixed>}"
# libfaketime starts each process's clock at the moment when that process starts ("@"), and
# runs it on from there, its monotonic clock too: ctest and each test program alike.
exec faketime -f "@$at" ctest --preset default -j "$jobs" --output-on-failure "$@"
