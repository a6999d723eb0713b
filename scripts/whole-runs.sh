# Sourced by scripts/test-under-load.sh and scripts/test-reply-orders.sh: the one loop of whole
# runs of the suite and their summary.
#   whole_runs RUNS LOGS FIRST_SEED FIRST_CLOCK_SEED [ctest options...]
# Runs `ctest --preset default` RUNS times (`jobs` test programs at once), keeping run K's
# --output-on-failure log and JUnit file in LOGS/run-K. With FIRST_SEED (a whole number), run K
# holds the suites' replies in the order of seed FIRST_SEED+K (SA_REPLY_ORDER_SEED); empty, the
# runs take SA_REPLY_ORDER_SEED as the caller's environment has it, set or not. FIRST_CLOCK_SEED
# does the same for the moment every suite starts at (SA_CLOCK_SEED, tests/support/SuiteClock.h):
# run K starts its suites at the moment clock seed FIRST_CLOCK_SEED+K draws from the term. The
# summary (scripts/junit-failures.py) names every failed test with the runs it failed in, each
# run named by both its seeds whenever it had them. Returns non-zero when any run failed.
whole_runs() {
  local runs=$1 logs=$2 first=$3 first_clock=$4
  shift 4
  local failed_runs= labels=() run seed clock label dir start status
  for run in $(seq "$runs"); do
    dir=$logs/run-$run
    mkdir -p "$dir"
    if [ -n "$first" ]; then
      seed=$((first + run))
    else
      seed=${SA_REPLY_ORDER_SEED:-}
    fi
    if [ -n "$first_clock" ]; then
      clock=$((first_clock + run))
    else
      clock=${SA_CLOCK_SEED:-}
    fi
    label=
    if [ -n "$seed" ]; then label="seed $seed"; fi
    if [ -n "$clock" ]; then label="${label:+$label, }clock $clock"; fi
    labels+=("${label:-no seed}")
    echo "run $run of $runs${seed:+: SA_REPLY_ORDER_SEED=$seed}${clock:+ SA_CLOCK_SEED=$clock} ..."
    start=$(date +%s)
    if (
      if [ -n "$seed" ]; then export SA_REPLY_ORDER_SEED=$seed; fi
      if [ -n "$clock" ]; then export SA_CLOCK_SEED=$clock; fi
      ctest --preset default -j "$jobs" --output-on-failure --output-junit "$dir/junit.xml" "$@"
    ) >"$dir/ctest.log" 2>&1; then
      status=passed
    else
      status=FAILED
      failed_runs="$failed_runs $run"
    fi
    echo "run $run (${labels[-1]}): $status in $(( $(date +%s) - start )) s ($(grep -E '^[0-9]+% tests passed' "$dir/ctest.log" || echo 'no summary'))"
  done
  # Every test that failed in any run, the runs it failed in, and its output (also kept as
  # run-K/<test>.log); a run whose ctest failed with no case named fails too.
  # Debian's python3, which install-deps.sh installs: a python3 of a version manager earlier on
  # the PATH can take many seconds to start on a loaded machine.
  local python=/usr/bin/python3
  [ -x "$python" ] || python=python3
  "$python" "$(dirname "${BASH_SOURCE[0]}")/junit-failures.py" "$logs" "$runs" "$failed_runs" "${labels[@]}"
}
