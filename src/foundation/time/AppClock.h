#pragma once
// The app's one "now". Screens and services read the time from here, never from
// QDateTime::currentDateTime, so that tests can stand inside a lesson's or a night check's window:
//
//   AppClock::setOverride(QDateTime(QDate(2026, 12, 14), QTime(8, 5)));   // tests only
//   ... AppClock::now() is 08:05 until ...
//   AppClock::advance(60 * 1000);                                         // one minute on
//   AppClock::clearOverride();                                            // every test's cleanup
//
// Without an override it is the system's local time. It may be read from any thread.
#include <QDate>
#include <QDateTime>

class AppClock {
public:
    static QDateTime now();
    static QDate today() { return now().date(); }
    static qint64 currentMSecsSinceEpoch() { return now().toMSecsSinceEpoch(); }

    // Test-only: a fixed "now" that stays until moved or cleared.
    static void setOverride(const QDateTime& fixedNow);
    static void advance(qint64 msecs);
    static void clearOverride();
    static bool isOverridden();
};
