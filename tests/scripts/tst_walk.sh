#!/usr/bin/env bash
# The scripted walk (scripts/walk.sh) leaves nothing running: a start whose demo fails, a start
# that times out, a start interrupted by Ctrl-C, a second start in the same folder and a stop
# each end everything the walk started (the display, the demo's server, the app), checked with
# ps; a failed start says so as soon as the demo has died; the walk starts no VNC server and
# gives the app a data folder inside the walk's own.
#
#   tst_walk.sh PATH/TO/scripts PATH/TO/student-affairs
#
# The demo is a stand-in (WALK_DEMO) that starts a "server" (a sleep, which a demo that fails
# leaves behind) and, in the cases that want a window, the app itself on the walk's display.
# Exits 77 (skipped) where the walk cannot run: no Xvfb, xauth or xdotool
# (scripts/install-deps.sh installs them).
set -uo pipefail
scripts=$1 app=$2
source "$scripts/processes.sh"
source "$(dirname "$0")/checks.sh"

for tool in Xvfb xauth xdotool ss; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing (scripts/install-deps.sh)"; exit 77; }
done

work=$(mktemp -d)
# Everything the walks were seen to start, killed here should a walk have left it running
# (checked by its command line, so that a pid taken over meanwhile by another program is left
# alone), so that a failing run of this test leaves nothing behind either.
seen=()
end_leftovers() {
  local pid
  for pid in "${seen[@]}"; do kill_if_still "$pid" "Xvfb -displayfd*" "sleep 1000" "*student-affairs*"; done
  rm -rf "$work"
}
trap end_leftovers EXIT

# The stand-in demo: records what the walk gave it, starts its "server", then by its mode fails
# (its server left running), hangs without a window, or runs the app.
cat >"$work/demo.sh" <<'EOF'
#!/usr/bin/env bash
mode=$1 out=$2
display_server() {
  ss -lxpH | awk -v s="/tmp/.X11-unix/X${DISPLAY#:}" '$5 == s || $5 == "@" s' | grep -o 'pid=[0-9]*' | head -n 1 | cut -d= -f2
}
sleep 1000 &
{
  echo "server $!"
  echo "session $(ps -o sid= -p $$ | tr -d ' ')"
  echo "display $(display_server)"
  echo "vnc ${SA_VNC_PORT:-none}"
  echo "data ${SA_DEMO_DATA:-none}"
} >"$out.part"
case "$mode" in
  fail)
    mv "$out.part" "$out"
    sleep 1
    echo "stand-in demo: the server did not start" >&2
    exit 1 ;;
  hang)
    mv "$out.part" "$out"
    wait ;;
  app)
    mkdir -p "$SA_DEMO_DATA/home" "$SA_DEMO_DATA/data" "$SA_DEMO_DATA/config" "$SA_DEMO_DATA/cache"
    HOME="$SA_DEMO_DATA/home" XDG_DATA_HOME="$SA_DEMO_DATA/data" XDG_CONFIG_HOME="$SA_DEMO_DATA/config" \
      XDG_CACHE_HOME="$SA_DEMO_DATA/cache" "$WALK_TEST_APP" --server http://127.0.0.1:9/ &
    app=$!
    echo "app $app" >>"$out.part"
    mv "$out.part" "$out"
    # As run-demo.sh, the demo ends with its app.
    wait "$app" ;;
esac
EOF
chmod +x "$work/demo.sh"
export WALK_DEMO="$work/demo.sh" WALK_TEST_APP="$app" WALK_SETTLE=0

# value FILE KEY: the value the stand-in recorded under KEY.
value() { sed -n "s/^$2 //p" "$1" 2>/dev/null | head -n 1; }
# Process PID runs no more (gone, or ended and waiting to be reaped).
not_running() { [ -n "$1" ] && [ -z "$(ps -o stat= -p "$1" 2>/dev/null | grep -v '^Z')" ]; }
# No process of session SID runs (one that has ended but is not reaped yet runs no more).
session_empty() { [ -z "$(ps -o pid=,stat= -s "$1" 2>/dev/null | awk '$2 !~ /^Z/')" ]; }

# recorded WHAT INFO: reads the stand-in's record, remembers its processes for the clean-up.
recorded() {
  local key
  for key in server display app; do
    local pid
    pid=$(value "$2" "$key")
    [ -n "$pid" ] && seen+=("$pid")
  done
  check "[$1] the stand-in demo ran" test -s "$2"
  check "[$1] the display's server is known" test -n "$(value "$2" display)"
}

# gone WHAT DIR INFO: nothing of the walk recorded in INFO runs any more (by ps), and the state
# of its walk folder DIR is cleared (when DIR is given).
gone() {
  local what=$1 dir=$2 info=$3 sid
  sid=$(value "$info" session)
  check "[$what] the walk ran in a session" test -n "$sid"
  check "[$what] no process of the walk's session is left: $(ps -o pid=,args= -s "${sid:-0}" 2>/dev/null | tr '\n' ';')" \
    session_empty "${sid:-0}"
  check "[$what] the demo's server is stopped" not_running "$(value "$info" server)"
  check "[$what] the display is stopped" not_running "$(value "$info" display)"
  if [ -n "$(value "$info" app)" ]; then check "[$what] the app is stopped" not_running "$(value "$info" app)"; fi
  if [ -n "$dir" ]; then check "[$what] the walk's record is cleared" test ! -e "$dir/pid" -a ! -e "$dir/display"; fi
}

# started WHAT DIR INFO: what a walk gives its demo.
started() {
  local what=$1 dir=$2 info=$3
  check "[$what] no VNC server is started" test "$(value "$info" vnc)" = none
  check "[$what] the app's data lies in the walk's folder" test "$(value "$info" data)" = "$dir/app"
}

# A demo that fails: the start fails as soon as it has died (not after the wait for the window),
# shows the demo's log, and leaves nothing running, the server the demo left behind included.
dir="$work/fail"
SECONDS=0
WALK_START_SECONDS=300 "$scripts/walk.sh" start "$dir" fail "$dir/info" >"$work/fail.out" 2>&1
status=$?
elapsed=$SECONDS
recorded fail "$dir/info"
check "[fail] the start fails" test "$status" -ne 0
check "[fail] the start fails once the demo has died (took ${elapsed}s)" test "$elapsed" -lt 60
check "[fail] the start says the demo stopped" grep -q "The demo stopped before its window showed" "$work/fail.out"
check "[fail] the start shows the demo's log" grep -q "stand-in demo: the server did not start" "$work/fail.out"
started fail "$dir" "$dir/info"
gone fail "$dir" "$dir/info"

# A window that never shows: the start gives up after its wait and leaves nothing running.
dir="$work/hang"
WALK_START_SECONDS=3 "$scripts/walk.sh" start "$dir" hang "$dir/info" >"$work/hang.out" 2>&1
status=$?
recorded hang "$dir/info"
check "[hang] the start fails" test "$status" -ne 0
check "[hang] the start says the window did not show" grep -q "did not show in 3 s" "$work/hang.out"
gone hang "$dir" "$dir/info"

# Ctrl-C during the start: everything started so far is stopped.
dir="$work/int"
set -m
"$scripts/walk.sh" start "$dir" hang "$dir/info" >"$work/int.out" 2>&1 &
walk_pid=$!
set +m
wait_until 60 eval "[ -s '$dir/info' ] || has_ended $walk_pid" || true
recorded int "$dir/info"
kill -INT "$walk_pid"
status=0
wait "$walk_pid" || status=$?
check "[int] the start reports SIGINT" test "$status" -eq 130
gone int "$dir" "$dir/info"

# A start and a stop; a second start in the same folder stops the first walk first.
dir="$work/walk"
WALK_START_SECONDS=120 "$scripts/walk.sh" start "$dir" app "$dir/first" >"$work/first.out" 2>&1
status=$?
recorded first "$dir/first"
check "[start] the start succeeds once the window shows: $(tail -n 5 "$work/first.out")" test "$status" -eq 0
check "[start] the start names the display" grep -q "Walk started on display" "$work/first.out"
started start "$dir" "$dir/first"
check "[start] the app runs" not not_running "$(value "$dir/first" app)"
check "[start] the display runs" not not_running "$(value "$dir/first" display)"

WALK_START_SECONDS=120 "$scripts/walk.sh" start "$dir" app "$dir/second" >"$work/second.out" 2>&1
status=$?
recorded second "$dir/second"
check "[second start] the second start succeeds: $(tail -n 5 "$work/second.out")" test "$status" -eq 0
check "[second start] it says it stops the first walk" grep -q "Stopping the walk that runs in" "$work/second.out"
gone "second start, the first walk" "" "$dir/first"
check "[second start] the second walk runs in a session of its own" \
  test "$(value "$dir/second" session)" != "$(value "$dir/first" session)"
check "[second start] the second walk's app runs" not not_running "$(value "$dir/second" app)"

"$scripts/walk.sh" stop "$dir" >"$work/stop.out" 2>&1
check "[stop] the stop succeeds" test $? -eq 0
gone stop "$dir" "$dir/second"
"$scripts/walk.sh" stop "$dir" >/dev/null 2>&1
check "[stop] a stop with no walk running is no error" test $? -eq 0

checks_passed
