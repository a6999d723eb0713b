#!/usr/bin/env bash
# Runs one benchmark program once with its smallest setting (SA_BENCH_SMOKE) and fails when it
# stops with an error, reports a benchmark in error or skipped, or does not print the figures it
# is for. It judges no figure: timing thresholds would flake on a shared machine.
#
#   scripts/bench-smoke.sh PROGRAM 'REGEX' ['REGEX' ...] [-- PROGRAM ARGUMENTS]
#
# Every REGEX (grep -E) must match a line of the output, and no ratio printed may be negative,
# nan or inf (the programs print -1 for a side that failed).
set -uo pipefail
program=$1; shift
patterns=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do patterns+=("$1"); shift; done
[ "${1:-}" = "--" ] && shift
export SA_BENCH_SMOKE=1 QT_QPA_PLATFORM=${QT_QPA_PLATFORM:-offscreen}
out=$(mktemp)
trap 'rm -f "$out"' EXIT
status=0
"$program" --benchmark_color=false "$@" >"$out" 2>&1 || status=$?
cat "$out"
fail() { echo "bench smoke: $*" >&2; exit 1; }
[ "$status" -eq 0 ] || fail "the program exited with $status"
if grep -E -q 'ERROR OCCURRED|SKIPPED' "$out"; then fail "a benchmark reported an error or was skipped"; fi
for p in "${patterns[@]}"; do
  grep -E -q -- "$p" "$out" || fail "no line matches: $p"
done
if grep -E -i -q '(ratio|/|x) *-[0-9]|(^|[^a-z])(nan|inf)([^a-z]|$)' <(grep -E -i 'ratio|/ |x QListView' "$out"); then
  fail "a ratio is negative, nan or inf"
fi
echo "bench smoke: $(basename "$program") ran and printed its figures"
