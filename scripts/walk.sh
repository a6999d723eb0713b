#!/usr/bin/env bash
# A walk through the app by a script, as a person would take it on a phone: the demo (server and
# app, scripts/run-demo.sh) runs on a virtual display of its own, and each step is a tap, a
# swipe, some typing or a screenshot of the window. Needs `scripts/install-deps.sh --walk`.
#
#   scripts/walk.sh start DIR [run-demo.sh arguments...]  start the demo; returns once the window shows
#   scripts/walk.sh tap DIR X Y                           a tap at X,Y of the window
#   scripts/walk.sh swipe DIR X1 Y1 X2 Y2                 a finger from X1,Y1 to X2,Y2
#   scripts/walk.sh type DIR TEXT                         typing into the field that has the focus
#   scripts/walk.sh key DIR KEY...                        keys by X name (Return, BackSpace, ctrl+a)
#   scripts/walk.sh shot DIR NAME                         the window into DIR/NAME.png
#   scripts/walk.sh stop DIR                              stop the app, the server and the display
#
# DIR holds the walk's state, the app's own data (DIR/app: its session, settings and caches, so
# that a walk neither reads nor ends the user's own demo session) and the screenshots; it is made
# if missing. One DIR, one walk: a second start in a DIR stops the walk running there first.
# Several walks run side by side in several DIRs (run-demo.sh takes free ports when 8866-8868
# are taken). Everything a walk starts (the display, the server, the app) runs in one session of
# its own, which a failed start, a stop or a second start ends whole.
# WALK_DEMO: the command that runs the demo (default scripts/run-demo.sh; a test gives a stand-in);
# WALK_START_SECONDS: how long start waits for the window (default 600: it builds first).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/processes.sh

usage() { sed -n '6,13p' "$0" >&2; exit 2; }
[ $# -ge 2 ] || usage
verb=$1 dir=$2
shift 2

need() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/install-deps.sh --walk" >&2; exit 1; }
  done
}
case "$verb" in
  shot) need xdotool import ;;
  stop) ;;
  *) need xdotool ;;
esac

# The display the walk's app runs on, as the start wrote it.
use_display() {
  [ -s "$dir/display" ] || { echo "No walk runs in $dir (scripts/walk.sh start $dir first)." >&2; exit 1; }
  DISPLAY=$(sed -n 1p "$dir/display")
  XAUTHORITY=$(sed -n 2p "$dir/display")
  export DISPLAY XAUTHORITY
}
window() { xdotool search --onlyvisible --class student-affairs 2>/dev/null | head -n 1; }
# Gives the app time to answer a step before the next one (an animation, a reply on loopback).
settle() { sleep "${WALK_SETTLE:-0.8}"; }

# The processes of session SID that still run, one pid a line (none once the walk has ended
# whole; an ended one that its new parent has not reaped yet is not running).
session_processes() { ps -o pid=,stat= -s "$1" 2>/dev/null | awk '$2 !~ /^Z/ { print $1 }' || true; }
session_ended() { [ -z "$(session_processes "$1")" ]; }

# Ends the walk recorded in DIR, if any. The display's script stops the demo (the app, then the
# server) and then the display; what is left of the session after it (a process the demo left
# behind when it failed, one that ignored its stop) is asked to end, and killed 5 seconds later.
end_walk() {
  [ -s "$dir/pid" ] || return 0
  local sid pid
  sid=$(cat "$dir/pid")
  if [[ "$sid" =~ ^[0-9]+$ ]]; then
    # The leader only while it still leads the walk's session (its pid not taken by another).
    if [ "$(ps -o sid= -p "$sid" 2>/dev/null | tr -d ' ')" = "$sid" ]; then
      kill -TERM "$sid" 2>/dev/null || true
      wait_until 20 has_ended "$sid" || true
    fi
    for pid in $(session_processes "$sid"); do kill -TERM "$pid" 2>/dev/null || true; done
    if ! wait_until 5 session_ended "$sid"; then
      for pid in $(session_processes "$sid"); do kill -KILL "$pid" 2>/dev/null || true; done
      wait_until 5 session_ended "$sid" \
        || echo "Processes of the walk in $dir did not end: $(session_processes "$sid" | tr '\n' ' ')" >&2
    fi
  fi
  rm -f "$dir/pid" "$dir/display"
}

case "$verb" in
  start)
    mkdir -p "$dir"
    dir=$(cd "$dir" && pwd)
    if [ -s "$dir/pid" ]; then
      echo "Stopping the walk that runs in $dir first."
      end_walk
    fi
    rm -f "$dir/display"
    demo=${WALK_DEMO:-./scripts/run-demo.sh}
    # Whatever way out the start takes before the window shows (the demo dying, the wait running
    # out, an interrupt), the walk ends whole.
    trap 'end_walk' EXIT
    trap 'exit 130' INT
    trap 'exit 143' TERM
    trap 'exit 129' HUP
    # The app draws on the walk's display, whatever platform the caller's shell names (a test
    # run's offscreen one, say).
    unset QT_QPA_PLATFORM
    # The display's own script serves it (no viewer: the walk looks by screenshots) and stops it
    # with the demo; the demo runs on it because DISPLAY is set there, and says where it is
    # through the file. setsid: the walk's own session, which nothing else joins.
    SA_DEMO_DATA="$dir/app" setsid ./scripts/headless-display.sh --no-vnc -- bash -c \
      'printf "%s\n%s\n" "$DISPLAY" "$XAUTHORITY" >"$0/display"; exec "$@"' \
      "$dir" "$demo" "$@" >"$dir/demo.log" 2>&1 &
    leader=$!
    # setsid runs the script in place (a child of this shell leads no group), so its pid names
    # the session; recorded before anything else can fail.
    echo "$leader" >"$dir/pid"
    shown() { has_ended "$leader" || { [ -s "$dir/display" ] && use_display && [ -n "$(window)" ]; }; }
    seconds=${WALK_START_SECONDS:-600}
    if ! wait_until "$seconds" shown || has_ended "$leader"; then
      if has_ended "$leader"; then
        echo "The demo stopped before its window showed; the demo's log:" >&2
      else
        echo "The app's window did not show in $seconds s; the demo's log:" >&2
      fi
      tail -n 20 "$dir/demo.log" >&2
      exit 1
    fi
    trap - EXIT INT TERM HUP
    settle
    echo "Walk started on display $DISPLAY; screenshots go to $dir."
    ;;
  tap)
    [ $# -eq 2 ] || usage
    use_display
    xdotool mousemove --window "$(window)" "$1" "$2" click 1
    settle
    ;;
  swipe)
    [ $# -eq 4 ] || usage
    use_display
    w=$(window)
    xdotool mousemove --window "$w" "$1" "$2" mousedown 1
    # A finger moves in steps, so that the lists see a drag and not a jump.
    for i in 1 2 3 4 5 6 7 8; do
      xdotool mousemove --window "$w" $(($1 + ($3 - $1) * i / 8)) $(($2 + ($4 - $2) * i / 8))
      sleep 0.03
    done
    xdotool mouseup 1
    settle
    ;;
  type)
    [ $# -eq 1 ] || usage
    use_display
    xdotool type --delay 40 "$1"
    settle
    ;;
  key)
    [ $# -ge 1 ] || usage
    use_display
    xdotool key "$@"
    settle
    ;;
  shot)
    [ $# -eq 1 ] || usage
    use_display
    import -window "$(window)" "$dir/$1.png"
    ;;
  stop)
    end_walk
    ;;
  *) usage ;;
esac
