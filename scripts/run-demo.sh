#!/usr/bin/env bash
# Installs what is missing, builds the app and the development server, starts the server on
# 127.0.0.1:8866 (chat relay on 127.0.0.1:8867) and runs the app against it; arguments go to
# the app. When any of its ports is taken (8866, the relay's 8867, the position feed's 8868), all
# three run on free ports instead, and the app is pointed at them (--server, --chat, --location).
# Without a display the app runs on a virtual display served over VNC on 127.0.0.1 only
# (scripts/headless-display.sh prints the port and a password for this run).
# Everything started here is stopped when the app exits or the command is interrupted.
# --clock "2026-12-16 09:55" starts the demo clock there, for the server and the app alike (both
# run on from it); without it both read the machine's clock. Started outside the demo day's
# hours, it says in one line how to start at a school hour.
# SA_DEMO_DATA=DIR: the app keeps its data, settings and caches under DIR instead of the user's
# own folders (a scripted walk's app, so that it neither reads nor ends the user's demo session).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/processes.sh
./scripts/install-deps.sh
cmake --preset default
cmake --build --preset default --target student-affairs student-affairs-devserver

# The demo clock: the value of --clock among the arguments (the app gets it with them).
clock=""
args=("$@")
for ((i = 0; i < ${#args[@]}; i++)); do
  if [ "${args[$i]}" = "--clock" ] && [ $((i + 1)) -lt ${#args[@]} ]; then clock="${args[$((i + 1))]}"; fi
done
# The demo day: lessons 08:00-21:00, night checks 21:30-22:30.
hour_minute=$(if [ -n "$clock" ]; then echo "${clock##* }"; else date +%H:%M; fi)
# The example keeps the day the demo clock was given, not the machine's.
demo_date=$(if [ -n "$clock" ] && [ "${clock% *}" != "$clock" ]; then echo "${clock% *}"; else date +%Y-%m-%d; fi)
outside_hint=""
if [[ "$hour_minute" < "07:45" || "$hour_minute" > "22:30" ]]; then
  outside_hint="It is $hour_minute on the demo clock, outside the demo day (lessons 08:00-21:00, night checks 21:30-22:30): to walk them, start at a school hour, e.g. ./scripts/run-demo.sh --clock \"$demo_date 08:05\""
fi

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
  echo "A port of 8866/8867/8868 is taken: the development server runs on 127.0.0.1:$port, its chat relay on 127.0.0.1:$chat_port, its position feed on 127.0.0.1:$nmea_port (give the devserver --port $port for --send-notice, --end-session, --move-to and --walk-to: they read the key the server keeps for that port)."
fi

server_clock=()
[ -n "$clock" ] && server_clock=(--clock "$clock")
./build/devserver/student-affairs-devserver --port "$port" --chat-port "$chat_port" --nmea-port "$nmea_port" "${server_clock[@]}" &
server_pid=$!
server_ready() { { is_listening_as "$server_pid" "$port" && is_listening_as "$server_pid" "$chat_port"; } || has_ended "$server_pid"; }
if ! wait_until 30 server_ready || has_ended "$server_pid"; then
  echo "The development server did not start (are ports $port and $chat_port free?)." >&2
  exit 1
fi

[ -n "$outside_hint" ] && echo "$outside_hint"
app_home=()
if [ -n "${SA_DEMO_DATA:-}" ]; then
  mkdir -p "$SA_DEMO_DATA/home" "$SA_DEMO_DATA/data" "$SA_DEMO_DATA/config" "$SA_DEMO_DATA/cache"
  app_home=(env HOME="$SA_DEMO_DATA/home" XDG_DATA_HOME="$SA_DEMO_DATA/data"
            XDG_CONFIG_HOME="$SA_DEMO_DATA/config" XDG_CACHE_HOME="$SA_DEMO_DATA/cache")
fi
app=("${app_home[@]}" ./build/src/app/student-affairs --server "http://127.0.0.1:$port/" --chat "ws://127.0.0.1:$chat_port/"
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
