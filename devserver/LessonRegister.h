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
// The register's demo day is the clock's day when it was made: the term's past stands around it
// and stays there. Each later day the clock reaches is a new school day, made from the week's
// pattern (DemoSchool::weekLessons), never from another day's state: the demo classes' lessons of
// the demo student's week, every other class's two courses; the classmates sign as people arrive
// (one rule, courseparts::classmateSigns), the demo student's seats are unsigned.
//
// Ids follow one scheme on every day: the demo classes' lessons 7000 + course * 100 + number
// (the lesson's place among its course's lessons of the term, from 1: 高等数学 7101 ...), the other
// classes' 800000 + the major's first class * 1000 + course index * 500 + number; plans number on
// from the seeded ones (the demo classes' from 9201, the other classes' from 200000).
//
//   auto reg = LessonRegister::of(server);       // the server's one register, made on first use
//   reg->reach(now.date());                      // the worlds do this before they read it
//   for (const LessonRegister::Lesson& l : reg->lessons(seen)) ...   // lessons entered since
//   reg->change(planId, [](LessonRegister::Seat& s) { s.setState = 4; });   // a route's change
//   for (qint64 planId : reg->changes(read)) ...   // records changed since, to read again
#include "devserver/DemoSchool.h"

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
        // Whether the student was there by the record: signed at an end, or set to 已签到, 迟到 or
        // 早退 by a person. Only they evaluate the lesson.
        bool attended() const { return firstSign.isValid() || lastSign.isValid() || (setState >= 1 && setState <= 3); }
    };
    struct Lesson {
        qint64 id = 0;
        int number = 0;             // its place among its course's lessons of the term, from 1
        qint64 courseId = 0;
        qint64 staffId = 0;         // the teacher
        QList<qint64> classIds;     // the classes that attend it
        QDate day;
        QTime begin;
        QTime end;
        qint64 demoPlanId = 0;      // the demo student's plan in it; 0: none
        int week = 0;               // weeks before the demo day's week (0: that week or later)
        bool newDay = false;        // made for a day the clock reached after the demo day
        QList<Seat> seats;
        QDateTime beginAt() const { return QDateTime(day, begin); }
        QDateTime endAt() const { return QDateTime(day, end); }
        bool demoClasses() const { return DemoSchool::demoClassLesson(id); }
    };

    // A lesson of the term that nobody evaluated: the first 大学物理 lesson, two weeks before.
    static constexpr qint64 kUnratedLesson = 7501;

    // The server's one register: the one installed, else a new one as of the server's clock.
    static std::shared_ptr<LessonRegister> of(DevServer& server);
    // A new register as of the server's clock, in place of the one installed: the worlds
    // installed after it read and record there (a test that wants the term as seeded starts so).
    static std::shared_ptr<LessonRegister> install(DevServer& server);

    LessonRegister(const QDate& demoDay, const QString& fixtureDir);

    QDate demoDay() const;
    QString fixtureDir() const { return m_fixtureDir; }
    // The clock's day is `today`: each day after the demo day not yet reached gets its lessons,
    // in order (a clock that jumps far gets the last kMostNewDays of them).
    static constexpr int kMostNewDays = 14;
    void reach(const QDate& today);
    // The new days entered after the demo day, in order, from the `from`-th on: a world that
    // adds records of its own to each new day (the evening's night checks) has read n of them.
    QList<QDate> newDays(int from = 0) const;
    // The lessons in the order they entered the register (the term's seeded ones first, then each
    // new day's), from the `from`-th on: a world that has read n of them asks for lessons(n).
    QList<Lesson> lessons(int from = 0) const;
    int count() const;
    std::optional<Lesson> lesson(qint64 id) const;
    // The lessons of the class `classId` held on `day` (none when the register holds no such day),
    // by begin time.
    QList<Lesson> lessonsOf(qint64 classId, const QDate& day) const;
    // Whether the register holds `day` (a seeded day of the term or a new day reached).
    bool holds(const QDate& day) const;
    // The day the register has reached.
    QDate reached() const;

    // The record of one plan, and the lesson it is a seat of; none when no lesson holds the plan.
    std::optional<Seat> seat(qint64 planId) const;
    std::optional<qint64> lessonOfPlan(qint64 planId) const;
    // Changes the record of one plan (false: no such plan); the worlds' routes write here.
    bool change(qint64 planId, const std::function<void(Seat&)>& how);
    // Records an evaluation of one plan's lesson by its student, in place of any before it.
    bool evaluate(qint64 planId, Evaluation e);
    // The plans whose records were changed or evaluated, in the order of the changes, from the
    // `from`-th change on: a world that has read n of them asks for changes(n) and reads those
    // records again (another world, or one made earlier, may have written them).
    QList<qint64> changes(int from = 0) const;
    // The classes whose lessons are evaluated (the demo academy's).
    bool evaluatedClass(qint64 classId) const { return m_evaluatedClasses.contains(classId); }

private:
    void seed();
    void addDay(const QDate& day);
    void addSeats(Lesson& l, qint64& nextPlan);
    void indexSeats(int lessonAt);
    // What happened in the term's lessons before the register was made (LessonRecords.cpp): the
    // demo student's own lessons, the classmates' spread of states, every other class's, and the
    // evaluations made after them.
    void seedRecords();
    void seedDemoStudent();
    // Seeds `status` on a seat of `l`: leave as a person's change recorded with who and when.
    void seedState(const Lesson& l, Seat& s, qint64 status) const;
    void seedDemoClasses();
    void seedOtherClasses();
    // The classmates' evaluations of a lesson, of some who attended it, and the demo student's
    // own on the term's seeded days.
    void seedEvaluations(Lesson& l);

    mutable QMutex m_mutex;
    QDate m_demoDay;
    QDate m_reached;
    QString m_fixtureDir;
    QList<Lesson> m_lessons;
    QList<QDate> m_newDays;
    QHash<qint64, int> m_index;   // lesson id -> place in m_lessons
    QHash<qint64, QPair<int, int>> m_seats;   // plan id -> (place in m_lessons, place in its seats)
    QSet<qint64> m_evaluatedClasses;
    qint64 m_nextEvaluation = 1;
    QList<qint64> m_changes;
    qint64 m_nextDemoPlan = 9201;
    qint64 m_nextOtherPlan = 200000;
};
