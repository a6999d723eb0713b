#!/usr/bin/env bash
# The run command's headless road (scripts/headless-display.sh): its VNC server listens on
# 127.0.0.1 only and asks for a password, nothing it starts listens anywhere else, the display
# refuses clients without the cookie, and everything it started is gone once the command ends
# or the helper is interrupted.
#
#   tst_headless_display.sh PATH/TO/headless-display.sh
set -uo pipefail
helper=$1
source "$(dirname "$helper")/processes.sh"
source "$(dirname "$0")/checks.sh"

work=$(mktemp -d)
# What the helper started, ended here should the helper have left it running (checked by its
# command line, so that a pid taken over meanwhile by another program is left alone).
started=()
end_leftovers() {
  local pid
  for pid in "${started[@]}"; do kill_if_still "$pid" "Xvfb -displayfd*" "x11vnc -norc*" "bash -c*"; done
  rm -rf "$work"
}
trap end_leftovers EXIT


# x_client_gets_in DISPLAY XAUTHORITY: an X client (the keymap compiler) reads the display.
x_client_gets_in() { XAUTHORITY=$2 xkbcomp -w0 "$1" - >/dev/null 2>&1; }

# The process that listens on the X socket of DISPLAY (":N").
display_server_pid() {
  ss -lxpH | awk -v s="/tmp/.X11-unix/X${1#:}" '$5 == s || $5 == "@" s' | grep -o 'pid=[0-9]*' | head -n 1 | cut -d= -f2
}

# True when no process listens on display DISPLAY's socket, or only one other than PID.
socket_not_held_by() {
  local holder
  holder=$(display_server_pid "$1")
  test -z "$holder" || test "$holder" != "$2"
}

# Every listening socket (TCP and UDP) of process PID, as "address:port" lines.
listeners_of() { ss -ltunpH | awk -v p="pid=$1," 'index($0, p) { print $5 }'; }

# The VNC server speaks RFB and offers VNC authentication (2) and never "none" (1).
# Prints the security types the server offers, one a line.
rfb_security_types() {
  local types
  exec 3<>"/dev/tcp/127.0.0.1/$1" || return 1
  timeout 10 head -c 12 <&3 | grep -q '^RFB 003\.' || { exec 3<&-; return 1; }
  printf 'RFB 003.008\n' >&3
  types=$(timeout 10 dd bs=64 count=1 status=none <&3 | od -An -tu1)
  exec 3<&-
  set -- $types
  [ $# -ge 2 ] && [ "$1" -eq $(($# - 1)) ] || return 1
  shift
  printf '%s\n' "$@"
}

# A port well away from 5900 and from parallel runs of this test; the helper moves on to the
# next free port by itself when this one is taken.
first_port=$((20000 + RANDOM % 20000))

# run_case END: starts the helper with a command that reports its environment and then waits;
# checks what is served while it runs, ends it by END (the command exits with status 3, the
# helper gets SIGTERM or SIGINT, or the VNC server dies under it) and checks that everything
# started is gone.
run_case() {
  local end=$1 dir="$work/$1" helper_pid command_pid display xauthority port
  mkdir "$dir"
  mkfifo "$dir/go"
  # Job control, so that the helper is a job of its own that takes SIGINT as from a terminal.
  set -m
  "$helper" --port "$first_port" -- bash -c \
    'echo "$$ $DISPLAY $XAUTHORITY $SA_VNC_PORT" >"$1/info.part" && mv "$1/info.part" "$1/info"
     read -r _ <"$1/go"; exit 3' _ "$dir" >"$dir/out" 2>&1 &
  helper_pid=$!
  set +m
  wait_until 60 eval "[ -s '$dir/info' ] || has_ended $helper_pid" || true
  if ! [ -s "$dir/info" ]; then
    echo "FAIL [$end]: the command did not start on the virtual display; helper said:" >&2
    cat "$dir/out" >&2
    stop_processes "$helper_pid"
    failures=$((failures + 1))
    return
  fi
  read -r command_pid display xauthority port <"$dir/info"
  local xvfb_pid vnc_pid
  xvfb_pid=$(display_server_pid "$display")
  vnc_pid=$(ss -ltnpH "sport = :$port" | grep -o 'pid=[0-9]*' | head -n 1 | cut -d= -f2)
  started+=("$command_pid" $xvfb_pid $vnc_pid)
  check "[$end] the display's server is found by its socket" test -n "$xvfb_pid"
  check "[$end] the VNC server is found by its port" test -n "$vnc_pid"
  if [ -z "$xvfb_pid" ] || [ -z "$vnc_pid" ]; then stop_processes "$helper_pid"; return; fi

  check "[$end] the console names the port on 127.0.0.1" \
    grep -q "127.0.0.1:$port only" "$dir/out"
  check "[$end] the console tells the SSH tunnel" grep -q -- "-L $port:127.0.0.1:$port" "$dir/out"
  check "[$end] the console shows a password" grep -Eq 'VNC password: [A-Za-z0-9]{8}$' "$dir/out"
  check "[$end] the port is at or after the one asked for" test "$port" -ge "$first_port"
  check "[$end] the VNC port is bound to 127.0.0.1 only" \
    test "$(ss -ltnH "sport = :$port" | awk '{ print $4 }')" = "127.0.0.1:$port"
  check "[$end] the VNC server listens on nothing but 127.0.0.1:$port" \
    test "$(listeners_of "$vnc_pid")" = "127.0.0.1:$port"
  check "[$end] the display listens on no network socket" test -z "$(listeners_of "$xvfb_pid")"
  local types
  types=$(rfb_security_types "$port")
  check "[$end] the VNC server asks for its password" grep -qx 2 <<<"$types"
  check "[$end] the VNC server never lets a viewer in without it" not grep -qx 1 <<<"$types"
  check "[$end] the display serves a client with the command's cookie" \
    x_client_gets_in "$display" "$xauthority"
  check "[$end] the display refuses a client without the cookie" \
    not x_client_gets_in "$display" /dev/null

  if [ "$end" = exit ]; then
    # A second run asking for the same port while this one holds it gets the next free one.
    local second
    second=$("$helper" --port "$port" -- bash -c 'echo "second on $SA_VNC_PORT"' 2>&1 | sed -n 's/^second on //p')
    check "[exit] a second run moves on to a free port" test "${second:-0}" -gt "$port"
    check "[exit] the first run still serves its port" test -n "$(ss -ltnH "sport = :$port")"
  fi

  local status=0
  case "$end" in
    exit) echo go >"$dir/go" ;;
    term) kill -TERM "$helper_pid" ;;
    int) kill -INT "$helper_pid" ;;
    vnc-lost) kill -TERM "$vnc_pid" ;;
  esac
  wait "$helper_pid" || status=$?
  case "$end" in
    exit) check "[exit] the helper exits with the command's status" test "$status" -eq 3 ;;
    term) check "[term] the helper reports SIGTERM" test "$status" -eq 143 ;;
    int) check "[int] the helper reports SIGINT" test "$status" -eq 130 ;;
    vnc-lost)
      check "[vnc-lost] the helper reports the failure" test "$status" -eq 1
      check "[vnc-lost] the console says the VNC server stopped" grep -q "VNC server stopped" "$dir/out" ;;
  esac
  # The helper reaps what it stops, so all of it is gone once the helper has returned.
  check "[$end] the command is stopped" has_ended "$command_pid"
  check "[$end] the VNC server is stopped" has_ended "$vnc_pid"
  check "[$end] the display is stopped" has_ended "$xvfb_pid"
  check "[$end] the VNC port is free again" test -z "$(ss -ltnH "sport = :$port")"
  # Closed by this run's display: another display server started since (a second copy of this
  # test, a developer's own) may take the freed number at once, which is no fault of this run.
  check "[$end] the display's socket is closed" socket_not_held_by "$display" "$xvfb_pid"
  check "[$end] the cookie and logs are gone" test ! -e "$(dirname "$xauthority")"
}

for end in exit term int vnc-lost; do
  run_case "$end"
done

checks_passed
