#!/usr/bin/env bash
# Installs what is missing, builds, starts the development server on 127.0.0.1:8866 and
# runs the app against it. Without a display the window is served over VNC on
# 127.0.0.1:5900 (connect any VNC viewer to it).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
cmake --preset default
cmake --build --preset default --target student-affairs student-affairs-devserver

./build/devserver/student-affairs-devserver --port 8866 &
server=$!
trap 'kill $server 2>/dev/null || true' EXIT
sleep 1

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  export QT_QPA_PLATFORM="vnc:size=375x667:addr=127.0.0.1:port=5900"
  echo "No display: the app is served over VNC on 127.0.0.1:5900"
fi
./build/src/app/student-affairs --server http://127.0.0.1:8866/ "$@"
