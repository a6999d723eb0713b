#!/usr/bin/env bash
# Long monkey walks: scripts/monkey.sh ACCOUNT EVENTS [SEED] [sa_monkey options...]
#   ACCOUNT  a demo log-in name (2023010101 2026010001 T0001 C0001 A0001 S0001 Z0001), a role
#            (student, new-student, teacher, counselor, academy-leader, school-leader,
#            enrollment-staff) or "all" (the seven in turn)
#   EVENTS   events per account, walked in walks of MONKEY_WALK events (default 2000), each a
#            fresh start and log-in with the seeds SEED, SEED+1, ...
#   SEED     the first seed (default: a random one, printed)
# Options after the seed go to sa_monkey: --animations (transitions in real time), --verbose,
# --log FILE, --hang-ms MS (an action or a still event loop this long is a hang; default two
# minutes: give more when many walks starve each other on a loaded machine). A failing walk
# prints its seed and the line that replays it alone; the script stops there (exit 1).
# Build: the `sanitize` preset (build-sanitize/, AddressSanitizer and UndefinedBehaviorSanitizer);
# MONKEY_PRESET=default walks the normal build instead. Build jobs: MONKEY_BUILD_JOBS (default 2).
set -euo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 2 ]; then
  sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
fi
account=$1
events=$2
shift 2
if [ $# -gt 0 ] && [[ $1 =~ ^[0-9]+$ ]]; then
  seed=$1
  shift
else
  seed=$(( (RANDOM << 15 | RANDOM) % 1000000000 ))
fi
walk=${MONKEY_WALK:-2000}
preset=${MONKEY_PRESET:-sanitize}
case $preset in
  sanitize) dir=build-sanitize; block=3000 ;;
  default) dir=build; block=1000 ;;
  *) echo "MONKEY_PRESET is sanitize or default" >&2; exit 2 ;;
esac
if [ "$account" = all ]; then
  accounts=(2023010101 2026010001 T0001 C0001 A0001 S0001 Z0001)
else
  accounts=("$account")
fi

./scripts/install-deps.sh >/dev/null
[ -f "$dir/build.ninja" ] || cmake --preset "$preset"
cmake --build "$dir" --target sa_monkey -j "${MONKEY_BUILD_JOBS:-2}"

export QT_QPA_PLATFORM=offscreen
export QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu"
export ASAN_OPTIONS="${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0:new_delete_type_mismatch=0}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/scripts/lsan-suppressions.txt:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"

echo "monkey: ${accounts[*]}, $events events each, walks of $walk from seed $seed ($dir)"
for a in "${accounts[@]}"; do
  left=$events
  s=$seed
  while [ "$left" -gt 0 ]; do
    n=$(( left < walk ? left : walk ))
    if ! "$dir/tests/sa_monkey" --account "$a" --events "$n" --seed "$s" --block-ms "$block" "$@"; then
      echo "monkey: account $a failed in the walk of seed $s; replay it with:" >&2
      echo "  MONKEY_PRESET=$preset scripts/monkey.sh $a $n $s" >&2
      exit 1
    fi
    left=$(( left - n ))
    s=$(( s + 1 ))
  done
done
echo "monkey: passed (${accounts[*]}: $events events each from seed $seed)"
