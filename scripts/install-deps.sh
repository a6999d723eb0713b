#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run.
# Safe to run again: apt-get skips what is already there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config mold ccache
  qt6-base-dev qt6-base-dev-tools libqt6opengl6-dev libgl-dev
  qt6-svg-dev qt6-charts-dev qt6-webengine-dev qt6-webengine-dev-tools
  qt6-positioning-dev qt6-speech-dev qt6-httpserver-dev qt6-websockets-dev
  libqt6positioning6-plugins qt6-speech-flite-plugin
  qt6-qpa-plugins qt6-image-formats-plugins qt6-translations-l10n
  libssl-dev openssl libsqlite3-dev libicu-dev libbenchmark-dev
  fonts-noto-cjk xauth python3
  xvfb x11vnc x11-xkb-utils iproute2 xdotool
)

# The fuzz targets alone (scripts/fuzz.sh) need clang, its libFuzzer and sanitizer runtimes and
# the symbolizer; the default build does not, so they come only with --fuzz.
if [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang libclang-rt-14-dev llvm)
fi
# A walk through the app on a virtual display by a script (scripts/walk.sh: taps and typing by
# xdotool, which the default set holds for the walk's test, screenshots of the display by
# ImageMagick's import) needs them; nothing else does.
if [ "${1:-}" = "--walk" ]; then
  packages+=(imagemagick)
fi

# A run of the suite at another hour of the machine's clock (scripts/test-at-hour.sh) needs
# libfaketime; nothing else does.
if [ "${1:-}" = "--faketime" ]; then
  packages+=(faketime)
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
