# Sourced by scripts/test.sh and scripts/test-under-load.sh (from the source tree's root):
# installs what is missing, builds the default preset, and sets up the headless test run;
# `jobs` is how many test programs run at once.
./scripts/install-deps.sh
cmake --preset default
cmake --build --preset default
export QT_QPA_PLATFORM=offscreen
# The local time zone named once: with TZ unset, the C library looks at /etc/localtime again on
# every local-time conversion (a file system lookup each), and the demo worlds the tests build
# convert thousands of times; named, it reads the zone once. The same zone either way.
export TZ="${TZ:-:/etc/localtime}"
# One test program per core, and at least eight: most of a test's time is spent waiting for the
# screens and servers it drives (its waits sleep, they do not spin), so a small machine still
# runs eight at once; the suites do not depend on spare cores or on wall-clock windows.
jobs=$(nproc)
if [ "$jobs" -lt 8 ]; then jobs=8; fi
