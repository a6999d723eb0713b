#pragma once
// The demo school's one register of lessons: every lesson of the term so far and of each new day
// the clock reaches, with its date, hours, course, teacher, room and classes, and its seats (one
// per student of those classes) with what is recorded of each: the student's signs, a state a
// person set (leave, a teacher's or leader's change, an agreed re-sign) with who set it and when,
// and the student's evaluation. The timetable, the course sign world (sign-in, its histories, the
// teacher's and the leaders' sums) and the evaluation world read their lessons and records here
// and write what their routes change back here; none of them keeps a demo day or a record of
// its own (what they hold is what they send, made from the register and read again after each
// change), so a world made again on the register tells the same story.
//
// The register's demo day is the clock's day when it was made. Every day of the term from its
// first to the demo day, and each later day the clock reaches, is made alike from the week's
// pattern (DemoSchool::weekLessons), never from another day's state: the demo classes' lessons of
// the demo student's week, every other class's two courses, none on a day the school is closed;
// the students sign as people arrive (one rule, DemoSchool::classmateSigns) and evaluate from ten
// minutes after the end. On top of that the demo seeds its own story once (LessonRecords.cpp): the
// demo day as the walkthrough tells it, the demo student's seeded plans around it (yesterday's,
// and the demo day's weekday of the two weeks before, with the counselor's leave). The demo
// student's seats of the demo day and later are the student's own to sign.
//
// Ids follow one scheme on every day (DemoSchool::demoClassLessonId, otherClassLessonId); plans
// number on in the order the lessons are made (the demo classes' from 9201, the other classes'
// from 200000), the demo student's seeded plans and the classmate's kClassmatePlan excepted.
//
//   auto reg = LessonRegister::of(server);       // the server's one register, made once
//   reg->reach(now.date());                      // the worlds do this before they read it
//   for (const LessonRegister::TermLesson& l : reg->lessons(seen)) ...   // lessons entered since
//   reg->change(planId, [](LessonRegister::Seat& s) { s.setState = 4; });   // a route's change
//   for (qint64 planId : reg->changes(read)) ...   // records changed since, to read again
#include "devserver/DemoSchool.h"
#include "devserver/Whereabouts.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QPair>
#include <QSet>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class DevServer;

class LessonRegister {
public:
    // A student's evaluation of a lesson; `order` keeps the order they were recorded in.
    struct Evaluation {
        int level = 0;
        QList<qint64> tagIds;
        QDateTime time;
        qint64 order = 0;
    };
    // One student's place in a lesson, with the plan id every world uses for it and what is
    // recorded of it, some of it later in the day than the clock (a world shows each part from
    // its moment on).
    struct Seat {
        qint64 planId = 0;
        qint64 stdId = 0;
        qint64 userId = 0;   // 0: no account
        qint64 classId = 0;
        QDateTime firstSign;   // invalid: not signed at that end
        QDateTime lastSign;
        // A state a person set, from `stateAt` on (invalid: from the start), by the account
        // `stateBy` (0: nobody named); -1: the state the signs give (DemoSchool::signState).
        qint64 setState = -1;
        QDateTime stateAt;
        qint64 stateBy = 0;
        qint64 stateByStaff = 0;   // the staff record of who set it (also for a person without an account)
        std::optional<Evaluation> evaluation;
    };
    // An agreed leave request of a student, as the register reads it: the half days it covers
    // (上午 to 12:00, 下午 from then, by halfDays: a request reads as away for its whole half
    // days), and who agreed it last and when.
    struct Leave {
        qint64 stdId = 0;
        QDateTime from, to;         // [from, to): whole half days
        qint64 by = 0;              // the last approver's account (0: none)
        qint64 byStaff = 0;         // and staff record
        QDateTime at;               // when it was agreed
        bool covers(const QDateTime& begin, const QDateTime& end) const { return begin < to && from < end; }
    };
    // The half days of a request from `begin` to `end`, as [from, to): the one rule of which half
    // days a leave holds, for the lessons, the night checks and the approver's day count alike.
    // The leave form sends 00:00:00 or 12:30:00 for a begin of 上午 or 下午, and 12:30:00 or
    // 23:59:59 for an end: a begin from 12:00 on starts in the afternoon, an end up to 12:30 ends
    // at noon; a request holds at least one half day.
    static QPair<QDateTime, QDateTime> halfDays(const QDateTime& begin, const QDateTime& end);
    // The one rule of attendance by the state a seat reads: 已签到, 迟到 or 早退 (a 迟到 the teacher
    // set is attended as much as one signed late): what evaluation offers.
    static bool attendedState(qint64 state) { return state >= 1 && state <= 3; }
    // What a seat reads as of `now`, derived from its records wherever it shows: a state a person
    // set (from `stateAt`), else the state its signs made by `now` give (DemoSchool::signState);
    // and from the moment an agreed leave covering it (`leave`) was agreed, unless a person changed
    // the seat later: what the seat read as attended at that moment stands (a sign made before the
    // agreement, as the signs read then, or a person's 已签到, 迟到 or 早退: the leave covers only
    // what was not attended), else 请假 by the leave's last approver, showing no sign.
    struct Reading {
        qint64 state = 0;           // 0 未签到, 1 已签到, 2 迟到, 3 早退, 4 请假
        bool setByPerson = false;   // a person's change or a leave: `by`, `byStaff` and `at` say who and when
        qint64 by = 0;
        qint64 byStaff = 0;
        QDateTime at;
        bool first = false, last = false;   // the signs shown
        // An agreed leave holds the seat (no person changed it after the agreement): it takes no
        // sign, whatever it reads.
        bool underLeave = false;
        bool attended() const { return attendedState(state); }
        bool operator==(const Reading&) const = default;
    };
    static Reading read(const Seat& s, const QDateTime& begin, const QDateTime& end, const QDateTime& now,
                        const std::optional<Leave>& leave);
    // The same with all that is recorded (every sign and change, whatever the clock).
    static Reading readRecorded(const Seat& s, const QDateTime& begin, const QDateTime& end, const std::optional<Leave>& leave);
    // Whether the student attended the lesson by the record (已签到, 迟到 or 早退 as read): the one
    // rule of who attended, for the seeded evaluations, the saves, the counts and the lessons
    // offered for evaluation.
    bool attended(const Seat& s, const QDateTime& begin, const QDateTime& end) const;
    struct TermLesson {
        qint64 id = 0;
        int number = 0;             // its place among its course's lessons of the term, from 1
        qint64 courseId = 0;
        qint64 staffId = 0;         // the teacher
        QList<qint64> classIds;     // the classes that attend it
        QDate day;
        QTime begin;
        QTime end;
        qint64 demoPlanId = 0;      // the demo student's plan in it; 0: none
        int week = 0;               // weeks before the demo day (0: the seven days up to it, or later)
        bool newDay = false;        // made for a day the clock reached after the demo day
        QList<Seat> seats;
        QDateTime beginAt() const { return QDateTime(day, begin); }
        QDateTime endAt() const { return QDateTime(day, end); }
        bool demoClasses() const { return DemoSchool::demoClassLesson(id); }
    };

    // A lesson of the term that nobody evaluated: the term's first 大学物理 lesson.
    static constexpr qint64 kUnratedLesson = 7501;

    // The server's one register, which the server owns: made once, as of the server's clock, on
    // first use.
    static std::shared_ptr<LessonRegister> of(DevServer& server);
    // A new register as of the server's clock, in place of the server's: the worlds installed
    // after it read and record there (a test that wants the term as seeded starts so, and keeps it).
    [[nodiscard]] static std::shared_ptr<LessonRegister> fresh(DevServer& server);

    LessonRegister(const QDate& demoDay, const QString& fixtureDir);

    QDate demoDay() const;
    QString fixtureDir() const { return m_fixtureDir; }
    // The clock's day is `today`: each day after the demo day not yet reached gets every class's
    // lessons, in order, however far the clock jumps.
    void reach(const QDate& today);
    // After a clock that jumps far, the evenings' night checks stand on this many last days only.
    static constexpr int kMostNewDays = 14;
    // The new days entered after the demo day, in order, from the `from`-th on: a world that
    // adds records of its own to each new day (the evening's night checks) has read n of them.
    QList<QDate> newDays(int from = 0) const;
    // The lessons in the order they entered the register (the term's days up to the demo day
    // first, then each new day's), from the `from`-th on: a world that has read n of them asks
    // for lessons(n).
    QList<TermLesson> lessons(int from = 0) const;
    int count() const;
    std::optional<TermLesson> lesson(qint64 id) const;
    // The lessons of the class `classId` on `day`, by begin time: on a day the register has made,
    // the lessons it holds; on a day to come, those the week's pattern will make (with their
    // course, teacher, classes and hours; no id, number or seats yet). None on a closed day or
    // before the term. A rule about a day reads it so for any day of the term.
    QList<TermLesson> lessonsOf(qint64 classId, const QDate& day) const;
    // The lessons the student signed (a sign recorded at either end) that may meet [begin, end):
    // the register's part of the one record of places (Whereabouts). A signed lesson holds the
    // student from its begin, or from a start sign made before it, to its end, or to an end sign
    // made after it: every sign holds him at its place at the moment it is made.
    QList<Whereabouts::Place> placesOf(qint64 stdId, const QDateTime& begin, const QDateTime& end) const;
    // Whether the register has made `day`: a day of the term up to the day reached (a day the
    // school is closed holds no lesson).
    bool holds(const QDate& day) const;
    // The day the register has reached.
    QDate reached() const;

    // The record of one plan, and the lesson it is a seat of; none when no lesson holds the plan.
    std::optional<Seat> seat(qint64 planId) const;
    std::optional<qint64> lessonOfPlan(qint64 planId) const;
    // What one plan's seat reads as of `now` (read, with its lesson's hours and the agreed leave
    // over it); none when no lesson holds the plan. A sign route asks it before it judges: a seat
    // that reads 请假 (a leave, or a person's) takes no sign.
    std::optional<Reading> readPlan(qint64 planId, const QDateTime& now) const;
    // Changes the record of one plan (false: no such plan); the worlds' routes write here.
    bool change(qint64 planId, const std::function<void(Seat&)>& how);
    // Records an evaluation of one plan's lesson by its student, in place of any before it; false
    // (and nothing recorded) when no lesson holds the plan or its student did not attend it.
    bool evaluate(qint64 planId, Evaluation e);
    // Where the agreed leave requests are read (the leave world's agreed requests, each time they
    // may have changed; a request still waiting is no leave); none: no leave. The days seeded up
    // to the demo day hold no sign and no evaluation of a student away on a request agreed when
    // the source is set: such a student stayed away.
    using LeaveSource = std::function<QList<Leave>()>;
    void setLeaves(LeaveSource source);
    // The agreed leave of the student covering [begin, end), if any (the latest agreed): the one
    // source of 请假 for the lessons and the night checks alike.
    std::optional<Leave> leaveOver(qint64 stdId, const QDateTime& begin, const QDateTime& end) const;
    // The leave requests changed (one agreed): read again, and the seats of `stdId` in
    // [from, to) count as changed for every world that reads them.
    void leavesChanged(qint64 stdId, const QDateTime& from, const QDateTime& to);
    // Counts the changes of the leaves (a source set, a request agreed): a world that shows a
    // state of its own by them (the night checks' 请假) reads them again when it moved on.
    int leaveEdition() const;
    // A world's place in the register: the lessons it holds and the changes it has read.
    struct Reader {
        int lessons = 0;
        int changes = 0;
    };
    struct News {
        QList<TermLesson> lessons;   // entered since
        QList<qint64> changed;       // plans changed since, to read again
    };
    // The clock's day is `today` (reach): what `reader` has not read yet, and it has read it now.
    // Every world that reads the register follows the clock so.
    News readOn(Reader& reader, const QDate& today);
    // The plans whose records were changed or evaluated, in the order of the changes, from the
    // `from`-th change on: a world that has read n of them asks for changes(n) and reads those
    // records again (another world, or one made earlier, may have written them).
    QList<qint64> changes(int from = 0) const;
    // The classes whose lessons are evaluated (the demo academy's).
    bool evaluatedClass(qint64 classId) const { return m_evaluatedClasses.contains(classId); }

private:
    void seed();
    // The lessons of one day by the week's pattern, with their seats and the students' own signs
    // (`evaluated`: and the evaluations after them; the term's days up to the demo day get theirs
    // once the demo's own records are seeded).
    void addDay(const QDate& day, bool evaluated);
    // A lesson of the week's pattern on `day`: course, teacher, classes and hours (no id or seats).
    static TermLesson patternLesson(const DemoSchool::ClassLesson& at, const QDate& day);
    void addSeats(TermLesson& l);
    void indexSeats(int lessonAt);
    const QList<DemoSchool::Student>& rosterOf(qint64 classId);
    // The demo's own story (LessonRecords.cpp): the demo student's seeded plans, and the demo
    // classes' records of the demo day.
    void seedDemoStudent();
    void seedDemoDay();
    // The number the demo day's own records are spread by: the lesson's id as the demo numbered
    // it before the term's other days were made; any other day's lesson, its id.
    qint64 demoDayKey(const TermLesson& l) const;
    // The classmates' evaluations of a lesson, of some who attended it, and the demo student's
    // own on the term's days up to the demo day.
    void seedEvaluations(TermLesson& l);
    bool attendedLocked(const TermLesson& l, const Seat& s) const
    {
        return readRecorded(s, l.beginAt(), l.endAt(), leaveOverLocked(s.stdId, l.beginAt(), l.endAt())).attended();
    }

    // The seeded days' seats of students away on an agreed request: no sign, no evaluation.
    void seedAbsences(const QList<Leave>& away);
    // The student's seats in the lessons that meet [from, to), as (place in m_lessons, place in
    // its seats): the one walk over a student's lessons of a span (the caller holds the lock).
    QList<QPair<int, int>> seatsOfLocked(qint64 stdId, const QDateTime& from, const QDateTime& to) const;
    const QHash<qint64, QList<Leave>>& leavesLocked() const;
    std::optional<Leave> leaveOverLocked(qint64 stdId, const QDateTime& begin, const QDateTime& end) const;

    mutable QMutex m_mutex;
    LeaveSource m_leaveSource;
    mutable QHash<qint64, QList<Leave>> m_leaves;   // agreed, by student
    mutable bool m_leavesRead = false;
    int m_leaveEdition = 0;
    QDate m_demoDay;
    QDate m_reached;
    QString m_fixtureDir;
    QList<TermLesson> m_lessons;
    QList<QDate> m_newDays;
    QHash<qint64, int> m_index;   // lesson id -> place in m_lessons
    QHash<QDate, QList<int>> m_byDay;   // day -> places in m_lessons
    QHash<qint64, QPair<int, int>> m_seats;   // plan id -> (place in m_lessons, place in its seats)
    QHash<QPair<qint64, qint64>, int> m_held;   // (course, first class) -> lessons made of it
    QHash<qint64, QList<DemoSchool::Student>> m_rosters;
    QHash<QPair<QDate, qint64>, qint64> m_demoPlans;   // the demo student's seeded plans by (day, course)
    QSet<qint64> m_evaluatedClasses;
    qint64 m_nextEvaluation = 1;
    QList<qint64> m_changes;
    qint64 m_nextDemoPlan = 9201;
    qint64 m_nextOtherPlan = 200000;
};
