#pragma once
// The app's one "now". Screens and services read the time from here, never from
// QDateTime::currentDateTime, so that tests can stand inside a lesson's or a night check's window:
//
//   AppClock::setOverride(QDateTime(QDate(2026, 12, 14), QTime(8, 5)));   // tests only
//   ... AppClock::now() is 08:05 until ...
//   AppClock::advance(60 * 1000);                                         // one minute on
//   AppClock::clearOverride();                                            // every test's cleanup
//
// Without an override it is the system's local time, or the demo clock's: started at a given
// moment (the --clock option, [clock] start) it runs on from there with real time, as the
// development server's clock does when given the same start. It may be read from any thread.
//
//   AppClock::runFrom(QDateTime(QDate(2026, 12, 16), QTime(9, 55)));      // --clock "2026-12-16 09:55"
#include <QDate>
#include <QDateTime>

class AppClock {
public:
    static QDateTime now();
    static QDate today() { return now().date(); }
    static qint64 currentMSecsSinceEpoch() { return now().toMSecsSinceEpoch(); }

    // The demo clock: "now" is `start` from this moment and runs on; an invalid `start` goes
    // back to the system's time. An override (below) wins while it is set.
    static void runFrom(const QDateTime& start);

    // Test-only: a fixed "now" that stays until moved or cleared.
    static void setOverride(const QDateTime& fixedNow);
    static void advance(qint64 msecs);
    static void clearOverride();
    static bool isOverridden();
};
