# The checks of the script tests (sourced, not run).
failures=0 passes=0

# check DESCRIPTION COMMAND...: records the outcome of COMMAND.
check() {
  local what=$1
  shift
  if "$@"; then passes=$((passes + 1)); else failures=$((failures + 1)); echo "FAIL: $what" >&2; fi
}

not() { ! "$@"; }

# kill_if_still PID PATTERN...: kills PID, left running by the script under test, while its
# command line matches one of the glob PATTERNs (a pid taken over meanwhile by another program
# is left alone).
kill_if_still() {
  local pid=$1 args pattern
  shift
  args=$(ps -o args= -p "$pid" 2>/dev/null) || return 0
  for pattern in "$@"; do
    # shellcheck disable=SC2053 # a glob on purpose
    if [[ "$args" == $pattern ]]; then kill -KILL "$pid" 2>/dev/null; return 0; fi
  done
}

# checks_passed: prints the counts; true when checks ran and none failed.
checks_passed() {
  echo "$passes passed, $failures failed"
  [ "$failures" -eq 0 ] && [ "$passes" -gt 0 ]
}
