#!/usr/bin/env bash
# Runs the whole test suite N times, each time with the replies of the suites' servers arriving
# in another order: run K sets SA_REPLY_ORDER_SEED to a seed of its own, and every reply (and
# chat frame) is held for a time drawn from that seed (at most a few hundred ms). Names every
# test that failed with its seed; the same seed replays the same delays:
#   SA_REPLY_ORDER_SEED=<seed> ctest --preset default -R <test> --output-on-failure
# A failure here is a fault to find (in the app or in the test), never a reason to wait longer.
#   scripts/test-reply-orders.sh N [ctest options...]     e.g. scripts/test-reply-orders.sh 5 -j4
# The seeds are 1..N after REPLY_ORDER_FIRST_SEED (by default one drawn from the clock, printed).
# Each run's suites also start at a moment of the term of their own (SA_CLOCK_SEED, 1..N after
# CLOCK_FIRST_SEED); a failure is named by both seeds, and both replay it:
#   SA_REPLY_ORDER_SEED=<seed> SA_CLOCK_SEED=<clock> ctest --preset default -R <test> --output-on-failure
# Builds the default preset first, as scripts/test.sh does; the logs of each run stay in the
# folder it prints (REPLY_ORDER_LOG_DIR, by default a new folder under /tmp). Exits non-zero when
# any run failed.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! [[ "${1:-}" =~ ^[1-9][0-9]*$ ]]; then
  echo "usage: $0 N [ctest options...]   (N: how many whole runs, each with a seed of its own)" >&2
  exit 2
fi
runs=$1
shift
. ./scripts/test-build.sh
first=${REPLY_ORDER_FIRST_SEED:-$(( $(date +%s) % 100000 * 100 ))}

logs=${REPLY_ORDER_LOG_DIR:-$(mktemp -d /tmp/test-reply-orders.XXXXXX)}
mkdir -p "$logs"
logs=$(cd "$logs" && pwd)
echo "logs of every run: $logs"

# Every test that failed, with the seeds it failed under and its output (run-K/<test>.log).
. ./scripts/whole-runs.sh
# Each run's suites also start at a moment of their own (SA_CLOCK_SEED, seeds 1..N after
# CLOCK_FIRST_SEED: by default one drawn from the date, unless the caller set SA_CLOCK_SEED,
# which every run then keeps).
first_clock=${CLOCK_FIRST_SEED:-}
if [ -z "$first_clock" ] && [ -z "${SA_CLOCK_SEED:-}" ]; then first_clock=$(( $(date +%s) % 100000 * 100 + 50 )); fi
whole_runs "$runs" "$logs" "$first" "$first_clock" "$@"
