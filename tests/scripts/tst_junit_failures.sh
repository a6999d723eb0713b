#!/usr/bin/env bash
# The summary of the whole-suite scripts (test-under-load.sh, test-reply-orders.sh): a run whose
# ctest failed fails the script even when its JUnit file names no failing case (a crash at exit,
# say), and a failing case is named with its run's label.
set -euo pipefail
summary=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
passing='<testsuite><testcase name="tst_a" status="run"/></testsuite>'
failing='<testsuite><testcase name="tst_b" status="fail"><failure message="x"/><system-out>reply order seed: 7</system-out></testcase></testsuite>'
mkdir -p "$dir/run-1" "$dir/run-2"
echo "$passing" > "$dir/run-1/junit.xml"
echo "$passing" > "$dir/run-2/junit.xml"
touch "$dir/run-1/ctest.log" "$dir/run-2/ctest.log"

fail() { echo "FAIL: $*"; exit 1; }
python3 "$summary" "$dir" 2 "" >/dev/null || fail "two passing runs reported as failed"
if out=$(python3 "$summary" "$dir" 2 " 2" "seed 1" "seed 2"); then
  fail "a run whose ctest failed with no case in JUnit passed: $out"
fi
grep -q "seed 2" <<<"$out" || fail "the failed run is not named by its label: $out"
echo "$failing" > "$dir/run-1/junit.xml"
if out=$(python3 "$summary" "$dir" 2 " 1" "seed 1" "seed 2"); then
  fail "a failing case passed: $out"
fi
grep -q "tst_b: run 1 (seed 1)" <<<"$out" || fail "the failing case is not named with its seed: $out"
echo "PASS"
