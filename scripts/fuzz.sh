#!/usr/bin/env bash
# Runs one fuzz target for a while: scripts/fuzz.sh TARGET SECONDS [libFuzzer options...]
#   TARGET: reply_road, archive, store_files or message_content
# Builds the `fuzz` preset (clang, libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer)
# for that target only, then fuzzes from the committed seeds (fuzz/corpus/TARGET). Inputs
# found on the way go to build-fuzz/corpus/TARGET; an input that breaks the target is written
# to build-fuzz/artifacts/TARGET/ and the run stops. Copy such an input into fuzz/corpus/TARGET
# once fixed: the normal build replays that folder in CTest.
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 2 ]; then
  echo "usage: $0 TARGET SECONDS [libFuzzer options...]" >&2
  echo "targets: reply_road archive store_files message_content" >&2
  exit 2
fi
target=$1
seconds=$2
shift 2
if [ ! -d "fuzz/corpus/$target" ]; then
  echo "unknown target: $target" >&2
  exit 2
fi
./scripts/install-deps.sh --fuzz
[ -f build-fuzz/build.ninja ] || cmake --preset fuzz
cmake --build build-fuzz --target "fuzz_$target" -j "${FUZZ_BUILD_JOBS:-2}"
mkdir -p "build-fuzz/corpus/$target" "build-fuzz/artifacts/$target"
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
exec "build-fuzz/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=20 -print_final_stats=1 \
  -artifact_prefix="build-fuzz/artifacts/$target/" "$@" "build-fuzz/corpus/$target" "fuzz/corpus/$target"
