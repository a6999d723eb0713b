#!/usr/bin/env bash
# Runs a command on a virtual X display (Xvfb) and serves that display over VNC (x11vnc) on
# the loopback interface only, with a password made for this run, so that a window on a machine
# without a display can be seen and used from this machine (or through an SSH tunnel).
# The command, the VNC server and the display are stopped when the command ends or this script
# is interrupted; the script exits with the command's status.
#
#   scripts/headless-display.sh [--port N] [--size WxH] [--no-vnc] -- COMMAND [ARGS...]
#
#   --port N    first VNC port to try (default 5900); when it is taken, the next free one is used
#   --size WxH  size of the virtual screen (default 375x667, the app's window)
#   --no-vnc    the display alone, for a command that needs no viewer (a scripted walk)
#
# The command gets DISPLAY and XAUTHORITY of the virtual display, and SA_VNC_PORT (unless
# --no-vnc). Everything the script starts stays in its session: whoever started the script in a
# session of its own (scripts/walk.sh) can end all of it by that session.
set -euo pipefail
source "$(dirname "$0")/processes.sh"

first_port=5900
size=375x667
vnc=yes
while [ $# -gt 0 ]; do
  case "$1" in
    --port) first_port=$2; shift 2 ;;
    --size) size=$2; shift 2 ;;
    --no-vnc) vnc=no; shift ;;
    --) shift; break ;;
    *) echo "usage: $0 [--port N] [--size WxH] [--no-vnc] -- COMMAND [ARGS...]" >&2; exit 2 ;;
  esac
done
if [ $# -eq 0 ] || ! [[ "$first_port" =~ ^[0-9]+$ ]] || ! [[ "$size" =~ ^[0-9]+x[0-9]+$ ]]; then
  echo "usage: $0 [--port N] [--size WxH] [--no-vnc] -- COMMAND [ARGS...]" >&2
  exit 2
fi
tools=(Xvfb xauth ss)
[ "$vnc" = yes ] && tools+=(x11vnc)
for tool in "${tools[@]}"; do
  command -v "$tool" >/dev/null || { echo "$tool is missing: run scripts/install-deps.sh" >&2; exit 1; }
done

# Everything of this run (X cookie, VNC password file, logs) lives in a folder only we can read.
umask 077
state=$(mktemp -d "${TMPDIR:-/tmp}/sa-headless.XXXXXX")
xvfb_pid="" vnc_pid="" command_pid=""
cleanup() {
  trap '' INT TERM HUP
  # The command first, so that it does not see its display vanish under it.
  stop_processes "$command_pid" "$vnc_pid" "$xvfb_pid"
  rm -rf "$state"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

fail() {
  echo "$1" >&2
  if [ -n "${2:-}" ] && [ -s "$2" ]; then tail -n 15 "$2" >&2; fi
  exit 1
}

# The display only accepts clients that hold this cookie, so other users of the machine cannot
# watch or drive it behind the VNC password. xauth reads it from stdin: it never shows in ps.
cookie=$(od -An -N16 -tx1 /dev/urandom | tr -d ' \n')
: >"$state/server.xauth"
: >"$state/Xauthority"
echo "add :0 . $cookie" | xauth -q -f "$state/server.xauth" source -

# The display and the VNC server run in process groups of their own (job control): a Ctrl-C on
# the terminal reaches this script, which stops them after the command, never before it. They
# stay in this script's session, so that one who ends the session ends them too.
set -m
Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -auth "$state/server.xauth" \
  3>"$state/display" >"$state/xvfb.log" 2>&1 &
xvfb_pid=$!
set +m
# Xvfb picks a free display number itself and writes it once it accepts clients.
display_known() { grep -q '^[0-9][0-9]*$' "$state/display" 2>/dev/null || has_ended "$xvfb_pid"; }
wait_until 30 display_known || fail "The virtual display did not start in time." "$state/xvfb.log"
has_ended "$xvfb_pid" && fail "The virtual display (Xvfb) could not start:" "$state/xvfb.log"
display=":$(head -n 1 "$state/display")"
echo "add $display . $cookie" | xauth -q -f "$state/Xauthority" source -

if [ "$vnc" = yes ]; then
  # x11vnc listens on 127.0.0.1 only (-localhost, no IPv6), reads no ~/.x11vncrc, and deletes its
  # password file once read. A port taken meanwhile by someone else makes it stop: try the next.
  password=$(head -c 512 /dev/urandom | LC_ALL=C tr -dc 'A-HJ-NP-Za-km-z2-9')
  password=${password:0:8}
  # x11vnc prints PORT=N once it listens.
  vnc_ready() { grep -q "^PORT=$port\$" "$state/x11vnc.out" 2>/dev/null || has_ended "$vnc_pid"; }
  port=$first_port
  for _ in $(seq 100); do
    if [ -n "$(ss -ltnH "sport = :$port")" ]; then port=$((port + 1)); continue; fi
    printf '%s\n' "$password" >"$state/vncpass"
    set -m
    x11vnc -norc -display "$display" -auth "$state/Xauthority" -localhost -noipv6 -no6 \
      -rfbport "$port" -passwdfile "rm:$state/vncpass" -forever -shared \
      -o "$state/x11vnc.log" >"$state/x11vnc.out" 2>&1 &
    vnc_pid=$!
    set +m
    wait_until 30 vnc_ready || fail "The VNC server did not start in time." "$state/x11vnc.log"
    if ! has_ended "$vnc_pid"; then break; fi
    wait "$vnc_pid" 2>/dev/null || true
    vnc_pid=""
    grep -q "could not obtain listening port" "$state/x11vnc.log" 2>/dev/null \
      || fail "The VNC server (x11vnc) could not start:" "$state/x11vnc.log"
    port=$((port + 1))
  done
  [ -n "$vnc_pid" ] || fail "No free VNC port from $first_port on."
  rm -f "$state/vncpass"

  cat <<EOF
No display here: the window runs on a virtual display ($display) served over VNC
on 127.0.0.1:$port only, for this run.
  VNC password: $password
  From another computer: ssh -N -L $port:127.0.0.1:$port USER@THIS-MACHINE
    then point a VNC viewer at localhost:$port (for example: vncviewer localhost:$port).
  On this machine: vncviewer 127.0.0.1:$port
Closing the app or Ctrl-C here stops the app, the VNC server and the virtual display.
EOF
else
  echo "The window runs on a virtual display ($display), with no viewer."
fi

export DISPLAY="$display" XAUTHORITY="$state/Xauthority"
if [ "$vnc" = yes ]; then export SA_VNC_PORT="$port"; fi
unset WAYLAND_DISPLAY
"$@" &
command_pid=$!

# Whichever ends first decides: the command's end is ours; a display or VNC server that dies
# leaves the window unreachable, so the command is stopped with it.
status=0
watched=("$command_pid" "$xvfb_pid")
[ -n "$vnc_pid" ] && watched+=("$vnc_pid")
wait -n -p ended "${watched[@]}" || status=$?
case "$ended" in
  "$command_pid") command_pid=""; exit "$status" ;;
  "$vnc_pid") vnc_pid=""; fail "The VNC server stopped; stopping the app." "$state/x11vnc.log" ;;
  *) xvfb_pid=""; fail "The virtual display stopped; stopping the app." "$state/xvfb.log" ;;
esac
