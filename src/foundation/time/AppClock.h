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
//
// The clock itself is the platform's (PlatformClock), where the kits below foundation, the
// messaging kit above all, read the same "now": the app and its chat never disagree.
#include "platform/time/PlatformClock.h"

#include <QDate>
#include <QDateTime>

class AppClock : public PlatformClock {
public:
    static QDate today() { return now().date(); }
};
