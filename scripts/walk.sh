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
# DIR holds the walk's state and screenshots (made if missing); one DIR, one walk, so several
# walks can run side by side (run-demo.sh takes free ports when 8866-8868 are taken).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/processes.sh

usage() { sed -n '6,13p' "$0" >&2; exit 2; }
[ $# -ge 2 ] || usage
verb=$1 dir=$2
shift 2

for tool in xdotool import; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/install-deps.sh --walk" >&2; exit 1; }
done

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

case "$verb" in
  start)
    mkdir -p "$dir"
    dir=$(cd "$dir" && pwd)
    rm -f "$dir/display"
    # The display's own script serves it and stops it with the demo; the demo runs on it
    # because DISPLAY is set there, and says where it is through the file.
    setsid ./scripts/headless-display.sh -- bash -c \
      'printf "%s\n%s\n" "$DISPLAY" "$XAUTHORITY" >"$0/display"; exec ./scripts/run-demo.sh "$@"' \
      "$dir" "$@" >"$dir/demo.log" 2>&1 &
    echo $! >"$dir/pid"
    shown() { [ -s "$dir/display" ] && use_display && [ -n "$(window)" ]; }
    if ! wait_until 600 shown; then
      echo "The app's window did not show; the demo's log:" >&2
      tail -n 20 "$dir/demo.log" >&2
      exit 1
    fi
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
    [ -s "$dir/pid" ] || exit 0
    pid=$(cat "$dir/pid")
    # The display's script stops the demo (the app, then the server) and then the display.
    kill -TERM "$pid" 2>/dev/null || true
    wait_until 20 has_ended "$pid" || kill -KILL -- "-$pid" 2>/dev/null || true
    rm -f "$dir/pid" "$dir/display"
    ;;
  *) usage ;;
esac
