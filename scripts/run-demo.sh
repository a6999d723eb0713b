#!/usr/bin/env bash
# Installs what is missing, builds the app and the development server, starts the server on
# 127.0.0.1:8866 (chat relay on 127.0.0.1:8867) and runs the app against it; arguments go to
# the app. When any of its ports is taken (8866, the relay's 8867, the position feed's 8868), all
# three run on free ports instead, and the app is pointed at them (--server, --chat, --location).
# Without a display the app runs on a virtual display served over VNC on 127.0.0.1 only
# (scripts/headless-display.sh prints the port and a password for this run).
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

port=8866 chat_port=8867 nmea_port=8868
if ! is_port_free "$port" || ! is_port_free "$chat_port" || ! is_port_free "$nmea_port"; then
  port=$(free_port) && chat_port=$(free_port "$port") && nmea_port=$(free_port "$port" "$chat_port") \
    || { echo "No free ports for the development server." >&2; exit 1; }
  echo "A port of 8866/8867/8868 is taken: the development server runs on 127.0.0.1:$port, its chat relay on 127.0.0.1:$chat_port, its position feed on 127.0.0.1:$nmea_port (give --server http://127.0.0.1:$port/ to --send-notice)."
fi

./build/devserver/student-affairs-devserver --port "$port" --chat-port "$chat_port" --nmea-port "$nmea_port" &
server_pid=$!
server_ready() { { is_listening_as "$server_pid" "$port" && is_listening_as "$server_pid" "$chat_port"; } || has_ended "$server_pid"; }
if ! wait_until 30 server_ready || has_ended "$server_pid"; then
  echo "The development server did not start (are ports $port and $chat_port free?)." >&2
  exit 1
fi

app=(./build/src/app/student-affairs --server "http://127.0.0.1:$port/" --chat "ws://127.0.0.1:$chat_port/"
     --location "devserver:127.0.0.1:$nmea_port" "$@")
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
