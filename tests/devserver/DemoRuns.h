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
    SignStart,      // a student signs a lesson of today at its start (now and then by a photo after)
    SignEnd,        // and at its end
    StaffChange,    // the teacher or the counselor sets a student's state in a lesson
    LeaveAsk,       // the student asks for leave: a morning, an afternoon or a day
    LeaveDecide,    // the waiting approver agrees or refuses
    ReSignAsk,      // the student asks for a re-sign of a lesson offered
    ReSignDecide,   // the teacher agrees or refuses one
    Evaluate,       // the student evaluates a lesson of today, once it opens
    CheckPublish,   // the teacher publishes a night check: tonight, tomorrow or later in the term
    CheckSign,      // a student signs a night check in its window (now and then by a photo after)
    ActivityJoin,   // a student signs up for an activity's role
    ActivitySign,   // a student signs an activity held (by a photo after a wrong answer now and then)
    CheckEdit,      // the teacher moves a check of his not ended, to another hour or day
    CheckDelete,    // the teacher deletes a check of his not ended
    CheckMark,      // the publisher or the counselor sets a student's state in a check
    LeaderChange,   // the academy or the school leader sets a student's state in a lesson
    PastChange,     // the teacher or the counselor changes a lesson of a day before today
    ActivityLeave,  // a student leaves an activity signed up for
    ActivityCancel, // its creator cancels an activity
    DormReSignAsk,  // a student asks to re-sign a check missed
    DormReSignDecide, // the counselor agrees or refuses one
    ProfileChange,  // a person changes his own profile (a new portrait, phone and sign)
    NoticeChange,   // a member of staff publishes a notice on the board, edits his newest, now and then deletes it
    ChatChange,     // people who log in befriend and name each other, make a group, join it, give cards and roles, leave or dismiss it
    Aim,            // a hazard's situation made on purpose (its kind by `pick`), and the action tried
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
// The moment the school of a seed starts: any minute of any day of the demo's term, the seed
// making sure of every kind (a school day at lesson hours, a weekend, a closed day, the last
// minutes before midnight, the demo's own 12-16).
QDateTime startOf(quint64 seed);

// The rules a small walk after each step feeds.
QStringList stepRules();

// How a rule judged the hazards it names that arose in the runs: held (the rule read what came of
// it, at the walk after and on to the run's end, and found no fault), broke (the run failed on the
// rule then), unread (the rule was given nothing to check after it).
struct Judged {
    int arose = 0, held = 0, broke = 0, unread = 0;
};

// What a set of runs did: how often each route that changes a record was taken (answered as done)
// and refused, how many distinct items each rule checked in each run (an item read again after
// every step counts once), and how each rule judged the hazards it names.
struct Tally {
    int runs = 0;
    QHash<QString, int> taken;      // by path
    QHash<QString, int> refused;
    QHash<QString, qint64> checked; // by rule
    QHash<QString, QHash<int, Judged>> hazards;   // by rule, by schoolrules::Hazard
    void add(const Tally& other);
    // The table as printed after a set of seeds.
    QString told() const;
};

// The routes of the server's table that change a record and that the runs leave on purpose, each
// with the reason.
const QHash<QString, QString>& routesNotRun();
// The rules the runs leave unfed on purpose, each with the reason (another suite feeds them).
const QHash<QString, QString>& rulesNotFed();
// What a tally lacks: each route of `changing` (the server's) neither taken nor named in
// routesNotRun, each rule of `rules` that checked nothing and is not named in rulesNotFed, each
// hazard a rule names that never arose.
QStringList lacking(const Tally& t, const QStringList& changing, const QStringList& rules);

struct Outcome {
    int failedAt = -2;        // -2: passed; -1: the school as started; n: after step n; size(): the whole walk at the end
    QStringList faults;       // each prefixed with its rule's name
    QStringList log;          // what each step did
    QList<schoolrules::Provoked> provoked;   // the hazards the steps provoked
    bool passed() const { return failedAt == -2; }
    // The names of the rules broken.
    QStringList rulesBroken() const;
};

// Runs `steps` on a school started at `start`, checking after each; the whole walk at the end when
// `wholeWalk`; the first faults end the run.
// `tally`, when given, adds what the run did to it.
Outcome run(const QDateTime& start, const Steps& steps, bool wholeWalk, Tally* tally = nullptr);

// The shortest run of `steps` found that still fails: the prefix to the failing step, then steps
// dropped while the run still fails. `failsAt` runs some steps and says where they fail (nullopt:
// they pass); `budget` bounds the runs tried.
Steps shrink(const Steps& steps, const std::function<std::optional<int>(const Steps&)>& failsAt, int budget = 60);

// A failure as told: the seed, its start, the shortest steps, what they did and the faults.
QString told(quint64 seed, const QDateTime& start, const Steps& steps, const Outcome& out);

} // namespace demoworld::runs
