#!/usr/bin/env python3
# Names every test that failed in any of a set of whole runs, with its output (also kept as
# <run folder>/<test>.log), for scripts/test-under-load.sh and scripts/test-reply-orders.sh.
#   junit-failures.py LOGS RUNS FAILED_RUNS [LABEL...]
# LOGS holds run-1 .. run-RUNS, each with junit.xml and ctest.log; FAILED_RUNS lists the runs
# whose ctest failed ("2 5", or empty); LABEL K names run K in the report (a seed, say). A run
# whose ctest failed with no failing case in its JUnit file (a crash at exit, a time-out CTest
# did not report as a case) is named too: the exit is non-zero whenever any run failed.
import os, sys, xml.etree.ElementTree as ET

logs, runs = sys.argv[1], int(sys.argv[2])
failed_runs = {int(r) for r in sys.argv[3].split()} if len(sys.argv) > 3 else set()
labels = sys.argv[4:]


def label(run):
    return f"run {run}" + (f" ({labels[run - 1]})" if run - 1 < len(labels) else "")


failures = {}
for run in range(1, runs + 1):
    path = os.path.join(logs, f"run-{run}", "junit.xml")
    named = False
    if os.path.exists(path):
        for case in ET.parse(path).getroot().iter("testcase"):
            # "fail", or "notrun" (its program missing or not startable): both are failures.
            if case.find("failure") is None and case.get("status") not in ("fail", "notrun"):
                continue
            named = True
            out = case.findtext("system-out") or ""
            name = case.get("name")
            with open(os.path.join(logs, f"run-{run}", f"{name}.log"), "w") as f:
                f.write(out)
            failures.setdefault(name, []).append((run, out))
    else:
        failures.setdefault("(the run left no JUnit file: see its ctest.log)", []).append((run, ""))
        named = True
    if run in failed_runs and not named:
        log = os.path.join(logs, f"run-{run}", "ctest.log")
        failures.setdefault("(ctest failed with no failing case in JUnit: see its ctest.log)", []).append(
            (run, f"see {log}"))

if not failures:
    print(f"\nno test failed in {runs} run(s)")
    sys.exit(0)
print(f"\ntests that failed ({len(failures)}):")
for name, seen in sorted(failures.items()):
    print(f"  {name}: {', '.join(label(r) for r, _ in seen)} of {runs}")
for name, seen in sorted(failures.items()):
    for run, out in seen:
        print(f"\n===== {name}, {label(run)} ({os.path.join(logs, f'run-{run}', name + '.log')}) =====")
        print(out.rstrip())
sys.exit(1)
