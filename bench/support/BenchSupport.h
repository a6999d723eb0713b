#pragma once
// Shared pieces of the benchmark programs: a reporter that keeps each benchmark's mean time so
// a program can print its ratio against the baseline measured in the same run, and the heap
// settings that keep page faults of fresh memory out of the figures.
#include "OwnDataFolders.h"   // the tests' own, in tests/support

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdlib>
#include <malloc.h>
#include <map>
#include <string>
#include <vector>

namespace BenchSupport {

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& r : runs) {
            const std::string name = r.benchmark_name();
            times[name.substr(0, name.find('/'))] = r.GetAdjustedRealTime();
            runTimes[name] = r.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Mean real time per benchmark, keyed by its name without arguments.
    std::map<std::string, double> times;
    // The same by the full name with its arguments ("BM_Name/1000").
    std::map<std::string, double> runTimes;
};

// A smoke run (SA_BENCH_SMOKE set in the environment): every step of a benchmark with its
// smallest setting, so that the test suite can see it still runs and prints its figures. Its
// figures mean nothing; a shared machine is too noisy to judge any in a test.
inline bool smoke()
{
    static const bool on = std::getenv("SA_BENCH_SMOKE") != nullptr;
    return on;
}
// A size, a count of rounds or of iterations: the full one, or the smoke run's.
inline int sized(int full, int smokeSize) { return smoke() ? smokeSize : full; }
// The minimum time of a timed benchmark, in seconds.
inline double minTime(double full) { return smoke() ? 0.001 : full; }

// Names the program's data folders after `name` and the program's own path, once the
// application exists: the release build's benchmark and the default build's smoke run of it can
// run at the same moment, and with one folder each would read and clear the other's store.
inline void useOwnDataFolders(const QString& name)
{
    QCoreApplication::setApplicationName(name);
    OwnDataFolders::use();
}

// Keeps freed memory in the heap instead of returning it to the system: large lists built per
// iteration would otherwise measure page faults (very costly on virtual machines). The number
// of arenas stays the allocator's own, as in the app: with a single arena, threads that work
// side by side (a reply read on the pool while the database thread writes) would measure
// waiting for its lock instead.
inline void keepFreedMemory()
{
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
}

// The median of a run's figures (the upper one of an even count); 0 for none.
inline double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace BenchSupport
