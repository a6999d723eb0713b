#!/usr/bin/env bash
# Prints what a fresh build and test run of a tree costs: wall time and user + system CPU of
# the configure + build step and of the test step, and the number of compiled sources.
#
#   scripts/build-timing.sh [--cores N | --cpus LIST] [--no-tests] [--keep-log FILE] [REV]
#
# REV (default HEAD) is cloned afresh into a temporary folder, so nothing of the current
# build folder or of ccache's warm entries is reused (CCACHE_DISABLE=1). With --cores N the
# whole run is pinned to the first N cores, the size of a small CI machine; --cpus pins it to the
# given cores instead (taskset's list, e.g. 6,7), so other work can run beside the measurement.
# --keep-log copies ninja's log of the build (each step's start and end) to FILE and prints where
# the time went (scripts/ninja-log-summary.py). The compiler cache is off (CCACHE_DISABLE=1): every
# source compiles, as on a machine that never built the tree.
set -euo pipefail
cpus=""; tests=1; rev=HEAD; keeplog=
while [ $# -gt 0 ]; do
  case "$1" in
    --cores) cpus="0-$(($2 - 1))"; shift 2 ;;
    --cpus) cpus="$2"; shift 2 ;;
    --keep-log) keeplog="$2"; shift 2 ;;
    --no-tests) tests=0; shift ;;
    *) rev="$1"; shift ;;
  esac
done
top=$(git -C "$(dirname "$0")/.." rev-parse --show-toplevel)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
git clone -q "$top" "$work/tree"
git -C "$work/tree" checkout -q "$rev"
pin=()
if [ -n "$cpus" ]; then pin=(taskset -c "$cpus"); fi
export CCACHE_DISABLE=1 QT_QPA_PLATFORM=offscreen
export TZ="${TZ:-:/etc/localtime}"   # as scripts/test.sh runs the tests

measure() { # label, command...
  local label=$1; shift
  local t0 t1 rc=0
  t0=$(date +%s.%N)
  /usr/bin/time -f "%U %S %M" -o "$work/time.$label" "${pin[@]}" "$@" >"$work/log.$label" 2>&1 || rc=$?
  t1=$(date +%s.%N)
  read -r user sys maxkb < <(tail -n 1 "$work/time.$label") || true
  printf '%-8s wall %6.0f s   cpu %6.0f s (user %.0f + sys %.0f)   peak %d MB   exit %d\n' \
    "$label" "$(echo "$t1 - $t0" | bc)" "$(echo "$user + $sys" | bc)" "$user" "$sys" "$((maxkb / 1024))" "$rc"
  if [ $rc -ne 0 ]; then
    # What failed, then how the step ended (the test log is gone with the temporary folder).
    grep -A 2 -E '^(FAIL!|QFATAL)' "$work/log.$label" | head -n 40 || true
    tail -n 30 "$work/log.$label"
  fi
}

cd "$work/tree"
measure build sh -c 'cmake --preset default >/dev/null && cmake --build --preset default'
printf 'sources  %d compiled, %d programs linked (%d test programs), %d CTest entries\n' \
  "$(grep -c '^\[[0-9]*/[0-9]*\] Building' "$work/log.build" || true)" \
  "$(grep -c '^\[[0-9]*/[0-9]*\] Linking CXX executable' "$work/log.build" || true)" \
  "$(grep -c '^\[[0-9]*/[0-9]*\] Linking CXX executable tests/' "$work/log.build" || true)" \
  "$(ctest --preset default -N 2>/dev/null | grep -c 'Test *#' || true)"
if [ -n "$keeplog" ]; then
  cp build/.ninja_log "$keeplog"
  python3 "$top/scripts/ninja-log-summary.py" "$keeplog" --top 8 || true
fi
if [ $tests -eq 1 ]; then
  measure tests ctest --preset default
fi
