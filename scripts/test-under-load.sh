#!/usr/bin/env bash
# Runs the whole test suite N times beside a CPU load on every core, and names every test that
# failed in any run, with its output. A failure here is a fault to find (in the app or in the
# test), never a reason to run again or to wait longer.
#   scripts/test-under-load.sh N [ctest options...]      e.g. scripts/test-under-load.sh 5
# Builds the default preset first, as scripts/test.sh does. The logs of each run (ctest's
# --output-on-failure log, its JUnit file, one file per failed test) stay in the folder it
# prints (LOAD_LOG_DIR, by default a new folder under /tmp). Exits non-zero when any run failed.
# Each run's suites start at a moment of the term of their own (SA_CLOCK_SEED, 1..N after
# CLOCK_FIRST_SEED, by default drawn from the date), named with any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! [[ "${1:-}" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 N [ctest options...]   (N: how many whole runs)" >&2
  exit 2
fi
runs=$1
shift
. ./scripts/test-build.sh
cores=$(nproc)

logs=${LOAD_LOG_DIR:-$(mktemp -d /tmp/test-under-load.XXXXXX)}
mkdir -p "$logs"
logs=$(cd "$logs" && pwd)
echo "logs of every run: $logs"

# One busy process per core for as long as the runs last; they go whatever way this ends.
load=()
stop_load() {
  local pid
  for pid in "${load[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${load[@]}"; do wait "$pid" 2>/dev/null || true; done
  load=()
}
trap stop_load EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
for _ in $(seq "$cores"); do
  sha256sum /dev/zero >/dev/null 2>&1 &
  load+=($!)
done
echo "load: ${#load[@]} busy processes (one per core)"

# With REPLY_ORDER_FIRST_SEED set, run K also holds the suites' replies in the order of seed
# FIRST+K (as scripts/test-reply-orders.sh does): a loaded machine and a reply order at once, and
# the summary names each failed run by its seed. The load stops whatever way this ends (trap).
. ./scripts/whole-runs.sh
# Each run's suites also start at a moment of their own (SA_CLOCK_SEED, seeds 1..N after
# CLOCK_FIRST_SEED: by default one drawn from the date, unless the caller set SA_CLOCK_SEED,
# which every run then keeps).
first_clock=${CLOCK_FIRST_SEED:-}
if [ -z "$first_clock" ] && [ -z "${SA_CLOCK_SEED:-}" ]; then first_clock=$(( $(date +%s) % 100000 * 100 + 50 )); fi
whole_runs "$runs" "$logs" "${REPLY_ORDER_FIRST_SEED:-}" "$first_clock" "$@"
