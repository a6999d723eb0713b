#pragma once
// Seeded random runs of actions on the demo school, each taken through the server's own routes by
// the account whose role may take it (the student signs, asks for leave and re-signs, evaluates,
// signs night checks and activities; the teacher and the counselor change a sign state, decide,
// publish a check), and the clock moved on, across midnight, into a weekend and into the holiday.
// After every step the school's rules (DemoRules.h) hold over a small walk of what the step
// touched (its day, its lessons and people, the routes that list them); at the end of the run the
// whole walk holds. A failing run is shrunk to the shortest run of the same steps that still breaks
// a rule it broke: a prefix up to the failing step, then steps dropped one by one (each step keeps
// its own seed-driven choices, so a run without a step takes the others as before).
//
//   const runs::Steps steps = runs::stepsOf(seed, 24);
//   const runs::Outcome out = runs::run(runs::startOf(seed), steps, true);
//   if (!out.passed()) { const runs::Steps shortest = runs::shrink(..); ... runs::told(..) }
#include "DemoRules.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace demoworld::runs {

enum class Act {
    SignStart,      // the student signs a lesson of today at its start
    SignEnd,        // and at its end
    StaffChange,    // the teacher or the counselor sets a student's state in a lesson
    LeaveAsk,       // the student asks for leave: a morning, an afternoon or a day
    LeaveDecide,    // the waiting approver agrees or refuses
    ReSignAsk,      // the student asks for a re-sign of a lesson offered
    ReSignDecide,   // the teacher agrees or refuses one
    Evaluate,       // the student evaluates a lesson of today, once it opens
    CheckPublish,   // the teacher publishes a night check for the demo class tonight
    CheckSign,      // the student signs a night check in its window
    ActivityJoin,   // the student signs up for an activity's role
    ActivitySign,   // the student signs an activity held
    ClockOn,        // the clock moves on some minutes
    ClockMidnight,  // across midnight into the next day
    ClockWeekend,   // into the next Saturday or Sunday
    ClockHoliday,   // into the next day the school is closed
};
inline constexpr int kActs = int(Act::ClockHoliday) + 1;

// One step: what is done, and the choices it makes among what the routes offer at that moment.
struct Step {
    Act act = Act::ClockOn;
    quint32 pick = 0;
    quint32 how = 0;
};
using Steps = QList<Step>;

QString nameOf(Act act);
QString describe(const Step& step);
// The steps of a seed.
Steps stepsOf(quint64 seed, int count);
// The moment the school of a seed starts: a school morning, an afternoon, a Friday evening, the
// evening before the New Year's holiday.
QDateTime startOf(quint64 seed);

// The rules a small walk after each step feeds.
QStringList stepRules();

struct Outcome {
    int failedAt = -2;        // -2: passed; -1: the school as started; n: after step n; size(): the whole walk at the end
    QStringList faults;       // each prefixed with its rule's name
    QStringList log;          // what each step did
    bool passed() const { return failedAt == -2; }
    // The names of the rules broken.
    QStringList rulesBroken() const;
};

// Runs `steps` on a school started at `start`, checking after each; the whole walk at the end when
// `wholeWalk`; the first faults end the run.
Outcome run(const QDateTime& start, const Steps& steps, bool wholeWalk);

// The shortest run of `steps` found that still fails: the prefix to the failing step, then steps
// dropped while the run still fails. `failsAt` runs some steps and says where they fail (nullopt:
// they pass); `budget` bounds the runs tried.
Steps shrink(const Steps& steps, const std::function<std::optional<int>(const Steps&)>& failsAt, int budget = 60);

// A failure as told: the seed, its start, the shortest steps, what they did and the faults.
QString told(quint64 seed, const QDateTime& start, const Steps& steps, const Outcome& out);

} // namespace demoworld::runs
