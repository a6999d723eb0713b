#!/usr/bin/env bash
# The whole-suite scripts (test-under-load.sh, test-reply-orders.sh) run in a copy of scripts/
# with the build step stubbed and a stand-in ctest that fails under one seed: each names the
# failed run by both seeds it ran under (reply order and clock), hands every run its own seeds,
# and fails.
set -euo pipefail
scripts=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir -p "$dir/tree/scripts" "$dir/bin"
cp "$scripts"/test-under-load.sh "$scripts"/test-reply-orders.sh "$scripts"/junit-failures.py "$dir/tree/scripts/"
if [ -f "$scripts/whole-runs.sh" ]; then cp "$scripts/whole-runs.sh" "$dir/tree/scripts/"; fi
# The build is not this test's business: nothing to build, one program at a time.
echo 'jobs=1' > "$dir/tree/scripts/test-build.sh"
# One busy process for the load, not one per core of the machine the suite runs on.
printf '#!/bin/sh\necho 1\n' > "$dir/bin/nproc"
# ctest as the scripts call it: writes its JUnit file; fails its one case under seed 102.
cat > "$dir/bin/ctest" <<'EOF'
#!/usr/bin/env bash
junit=
while [ $# -gt 0 ]; do
  if [ "$1" = --output-junit ]; then junit=$2; fi
  shift
done
echo "${SA_REPLY_ORDER_SEED:-none}/${SA_CLOCK_SEED:-none}" >> "$(dirname "$junit")/../seeds"
if [ "${SA_REPLY_ORDER_SEED:-}" = 102 ]; then
  echo '<testsuite><testcase name="tst_x" status="fail"><failure message="x"/><system-out>reply order seed: 102</system-out></testcase></testsuite>' > "$junit"
  echo "50% tests passed, 1 tests failed out of 2"
  exit 8
fi
echo '<testsuite><testcase name="tst_x" status="run"/></testsuite>' > "$junit"
echo "100% tests passed, 0 tests failed out of 2"
EOF
chmod +x "$dir/bin/nproc" "$dir/bin/ctest"
export PATH="$dir/bin:$PATH"
# The suite may itself run under these scripts (a seed and log folders set by them): each case
# here sets what it means, nothing of the caller's leaks in.
unset SA_REPLY_ORDER_SEED REPLY_ORDER_FIRST_SEED SA_CLOCK_SEED CLOCK_FIRST_SEED LOAD_LOG_DIR REPLY_ORDER_LOG_DIR

fail() { echo "FAIL: $*"; exit 1; }
check() {   # check NAME SCRIPT: three runs, seeds 101..103 and clocks 201..203, the second fails
  local name=$1 script=$2 logs=$dir/logs-$1 out
  if out=$(cd "$dir/tree" && LOAD_LOG_DIR="$logs" REPLY_ORDER_LOG_DIR="$logs" \
      REPLY_ORDER_FIRST_SEED=100 CLOCK_FIRST_SEED=200 bash "scripts/$script" 3 2>&1); then
    fail "$name: a run whose ctest failed passed: $out"
  fi
  grep -q "tst_x: run 2 (seed 102, clock 202) of 3" <<<"$out" || fail "$name: the failed run is not named by its seeds: $out"
  [ "$(tr '\n' ' ' < "$logs/seeds")" = "101/201 102/202 103/203 " ] || fail "$name: the runs' seeds were $(cat "$logs/seeds")"
}
check under-load test-under-load.sh
check reply-orders test-reply-orders.sh

# With no first clock seed and none set, every run still starts at a clock of its own.
logs=$dir/logs-clocks
(cd "$dir/tree" && REPLY_ORDER_LOG_DIR="$logs" REPLY_ORDER_FIRST_SEED=200 bash scripts/test-reply-orders.sh 3 >/dev/null 2>&1) \
  || fail "three passing runs failed"
clocks=$(cut -d/ -f2 "$logs/seeds" | sort -u)
[ "$(wc -l <<<"$clocks")" = 3 ] && ! grep -q none <<<"$clocks" || fail "the runs' clocks were $(cat "$logs/seeds")"

# Under load with no first seed, the runs keep the seeds the caller set, and the summary names them.
out=$(cd "$dir/tree" && SA_REPLY_ORDER_SEED=102 SA_CLOCK_SEED=7 LOAD_LOG_DIR="$dir/logs-kept" bash scripts/test-under-load.sh 1 2>&1) \
  && fail "a failed run under the caller's seed passed: $out"
grep -q "tst_x: run 1 (seed 102, clock 7) of 1" <<<"$out" || fail "the caller's seeds are not named: $out"
echo "PASS"
