#pragma once
// The process's one "now", kept at the platform level so that the kits below foundation (the
// messaging kit above all: the times it stamps on messages, compares and writes) read the same
// time as the screens. The app sets and reads it through foundation's AppClock; a kit reads it
// here, never from QDateTime::currentDateTime.
//
// "Now" is the system's local time, or the demo clock's (started at a given moment it runs on
// from there with real time), or a fixed moment a test stands at, which wins while it is set.
// Safe from any thread.
#include <QDateTime>

class PlatformClock {
public:
    static QDateTime now();
    // The system's time as this process takes it: the machine's, unless the process placed it
    // elsewhere at its start. The test programs do (each suite's run starts at a moment drawn
    // from a clock seed, so that no test depends on the hour the machine reads), and every
    // clock of the process, the demo clock and the development server's among them, runs from
    // it; the shipped app never moves it.
    static QDateTime systemNow();
    static void placeSystemAt(const QDateTime& start);
    static qint64 currentMSecsSinceEpoch() { return now().toMSecsSinceEpoch(); }

    // The demo clock: "now" is `start` from this moment and runs on; an invalid `start` goes
    // back to the system's time.
    static void runFrom(const QDateTime& start);

    // Test-only: a fixed "now" that stays until moved or cleared.
    static void setOverride(const QDateTime& fixedNow);
    static void advance(qint64 msecs);
    static void clearOverride();
    static bool isOverridden();
};
