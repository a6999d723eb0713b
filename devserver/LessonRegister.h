#pragma once
// The demo school's one register of lessons: every lesson of the term so far and of each new day
// the clock reaches, with its date, hours, course, teacher, room and classes, and its seats (one
// per student of those classes, with the student's plan id and, on a new day, the classmates'
// signs at their hours). The timetable, the course sign world (sign-in, its histories, the
// teacher's and the leaders' sums) and the evaluation world read their lessons here; none of them
// keeps a demo day or a lesson list of its own.
//
// The register's demo day is the clock's day when it was made: the term's past stands around it
// and stays there. Each later day the clock reaches is a new school day, made from the week's
// pattern (DemoSchool::weekLessons), never from another day's state: the demo classes' lessons of
// the demo student's week, every other class's two courses; the classmates sign as people arrive
// (one rule, courseparts::seedClassmateSigns), the demo student's seats are unsigned.
//
// Ids follow one scheme on every day: the demo classes' lessons 7000 + course * 100 + number
// (the lesson's place among its course's lessons of the term, from 1: 高等数学 7101 ...), the other
// classes' 800000 + the major's first class * 1000 + course index * 500 + number; plans number on
// from the seeded ones (the demo classes' from 9201, the other classes' from 200000).
//
//   auto reg = LessonRegister::of(server);       // the server's one register, made on first use
//   reg->reach(now.date());                      // the worlds do this before they read it
//   for (const LessonRegister::Lesson& l : reg->lessons(seen)) ...   // lessons entered since
#include "devserver/DemoSchool.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <memory>
#include <optional>

class DevServer;

class LessonRegister {
public:
    // One student's place in a lesson: the plan id every world uses for it and, for a lesson of a
    // new day, the signs the student makes (invalid: none).
    struct Seat {
        qint64 planId = 0;
        qint64 stdId = 0;
        qint64 userId = 0;   // 0: no account
        qint64 classId = 0;
        QDateTime firstSign;
        QDateTime lastSign;
        bool attended() const { return firstSign.isValid() || lastSign.isValid(); }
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

    // The server's one register: the one installed, else a new one as of the server's clock.
    static std::shared_ptr<LessonRegister> of(DevServer& server);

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

private:
    void seed();
    void addDay(const QDate& day);
    void addSeats(Lesson& l, qint64& nextPlan);

    mutable QMutex m_mutex;
    QDate m_demoDay;
    QDate m_reached;
    QString m_fixtureDir;
    QList<Lesson> m_lessons;
    QList<QDate> m_newDays;
    QHash<qint64, int> m_index;   // lesson id -> place in m_lessons
    qint64 m_nextDemoPlan = 9201;
    qint64 m_nextOtherPlan = 200000;
};
