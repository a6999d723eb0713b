#!/usr/bin/env bash
# Installs what is missing, builds the app and the development server, starts the server on
# 127.0.0.1:8866 (chat relay on 127.0.0.1:8867) and runs the app against it; arguments go to
# the app. Without a display the app runs on a virtual display served over VNC on 127.0.0.1
# only (scripts/headless-display.sh prints the port and a password for this run).
# Everything started here is stopped when the app exits or the command is interrupted.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/processes.sh
./scripts/install-deps.sh
cmake --preset default
cmake --build --preset default --target student-affairs student-affairs-devserver

server_pid="" app_pid=""
# The app (or the headless road, which stops the app, VNC server and display) before the server.
trap 'trap "" INT TERM HUP; stop_processes "$app_pid" "$server_pid"' EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
trap 'exit 129' HUP

./build/devserver/student-affairs-devserver --port 8866 &
server_pid=$!
server_ready() { { is_listening_as "$server_pid" 8866 && is_listening_as "$server_pid" 8867; } || has_ended "$server_pid"; }
if ! wait_until 30 server_ready || has_ended "$server_pid"; then
  echo "The development server did not start (are ports 8866 and 8867 free?)." >&2
  exit 1
fi

app=(./build/src/app/student-affairs --server http://127.0.0.1:8866/ "$@")
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  ./scripts/headless-display.sh -- "${app[@]}" &
else
  "${app[@]}" &
fi
app_pid=$!
status=0
wait "$app_pid" || status=$?
app_pid=""
exit "$status"
