#pragma once
// Where a suite's time stands. The machine's clock never decides a test: every test program
// places the system's time of its process (PlatformClock::systemNow, which the app's clock, the
// messaging kit's and every in-process server's clock run from) at a chosen moment before its
// suite runs, and it runs on from there with real time.
//
//   (unset)             a fixed moment, so that a plain run answers the same at any hour
//   SA_CLOCK_SEED=N     a moment of the term drawn from N (any weekday or weekend, any hour, a
//                       closed day, the last minutes before midnight), printed with the run and
//                       replayed by the same N
//   SA_CLOCK_SEED=machine   the machine's own clock (a run under faketime reads the faked hour)
//
// A test that depends on the hour still sets its server's and its app's clock to the moment it
// means; the rest pass wherever the suite starts.
#include <QDateTime>
#include <QString>

namespace SuiteClock {

// The moment a plain run starts at: a Wednesday of the term at school hours.
QDateTime fixedStart();
// The moment seed `seed` draws from the term.
QDateTime startOf(quint64 seed);
// What SA_CLOCK_SEED (as `setting`) asks for: the moment, or an invalid one for the machine's
// own clock; `why` says how the moment was chosen. A setting that is neither a number nor
// "machine" is refused (`ok` false) so that a typo never silently runs at the fixed moment.
QDateTime chosen(const QString& setting, QString* why, bool* ok);

// Places this process's system time as SA_CLOCK_SEED asks and prints the line that replays it.
// A child process the suite starts (the same test program run again) inherits the placement
// through the environment, so that it stands at the parent's moment, not back at the start.
// Returns false (having said why) for an unreadable setting.
bool place();

// The suite's own day at `time`, from now on, for a suite that depends on the hour: every clock
// of the process that no test set (the app's, the servers') stands there and runs on. The date
// stays the one the suite drew, so the date still varies with the seed.
void standAt(const QTime& time);

} // namespace SuiteClock
