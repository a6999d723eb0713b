#!/usr/bin/env python3
"""Sums a ninja log (build/.ninja_log) by kind of step: where a build's time goes.

    scripts/ninja-log-summary.py build/.ninja_log [--top N]

Each step's time is its own duration (several run at once, so the sum is near the CPU time, not
the wall time). Kinds: precompiled header, library sources, test sources, meta-object step
(autogen) and its compile, resources, links of libraries and programs, everything else."""
import re
import sys
from collections import defaultdict


def kind(out):
    if out.endswith('.a'):
        return 'archive libraries'
    if '/cmake_pch' in out or out.endswith('.gch'):
        return 'precompiled header'
    if out.endswith('_autogen/timestamp') or out.endswith('mocs_compilation.cpp') and '_autogen/' in out and not out.endswith('.o'):
        return 'autogen (moc/rcc runs)'
    if out.endswith('mocs_compilation.cpp.o'):
        return 'autogen compile'
    if re.search(r'qrc_[^/]*\.cpp(\.o)?$', out) or out.endswith('.qrc.depends') or '_autogen/' in out and 'qrc' in out:
        return 'resources (rcc + compile)'
    if out.endswith('.o'):
        if out.startswith('tests/') or '/tests/' in out:
            return 'test sources'
        if out.startswith('devserver/'):
            return 'devserver sources'
        if out.startswith('bench/') or out.startswith('fuzz/'):
            return 'bench/fuzz sources'
        return 'library/app sources'
    if out.endswith('.so') or '.' not in out.rsplit('/', 1)[-1]:
        return 'links of programs'
    return 'other'


def main():
    path = sys.argv[1]
    top = int(sys.argv[sys.argv.index('--top') + 1]) if '--top' in sys.argv else 10
    steps = {}
    with open(path) as f:
        for line in f:
            if line.startswith('#'):
                continue
            start, end, _, out, _ = line.rstrip('\n').split('\t')
            steps[out] = (int(start), int(end))  # the last run of each output counts
    # Several outputs of one command share start and end: count the command once.
    seen = set()
    sums = defaultdict(float)
    counts = defaultdict(int)
    longest = []
    first = min(s for s, _ in steps.values())
    last = max(e for _, e in steps.values())
    for out, (s, e) in steps.items():
        if (s, e, kind(out)) in seen and kind(out).startswith('autogen (moc'):
            continue
        seen.add((s, e, kind(out)))
        k = kind(out)
        sums[k] += (e - s) / 1000
        counts[k] += 1
        longest.append(((e - s) / 1000, out))
    total = sum(sums.values())
    print(f'ninja log: {len(steps)} outputs, span {(last - first) / 1000:.0f} s, steps {total:.0f} s')
    for k in sorted(sums, key=lambda k: -sums[k]):
        print(f'  {k:28s} {sums[k]:7.0f} s {100 * sums[k] / total:5.1f} %  ({counts[k]} steps)')
    print(f'  longest steps:')
    for d, out in sorted(longest, reverse=True)[:top]:
        print(f'    {d:6.1f} s  {out}')


if __name__ == '__main__':
    main()
