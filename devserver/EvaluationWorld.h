#pragma once
// The development server's teaching evaluation, a small world kept in memory for the run:
// term 31 of school 1001, its lessons (one meeting of a course with its teacher), the demo
// student's own records of them, everybody's evaluations and the school's ten tags. The demo
// student's lessons are the school's timetable (devserver/DemoSchool.h): the course sign
// world's plans, by the same stdPlanIds, with the same course, teacher, time and room. Every
// lesson is one of the school's timetable of the demo academy's classes, by the course sign
// world's lesson id: a teacher's lessons here are those of sign-in, the reports and 课程表.
//   evaluateCurService/getEvaluateListForStd    the session student's lessons of today that have begun
//   evaluateHisService/getEvaluateListForStd    the student's lessons of the term held so far, by page
//                                               under "evaluatePage" (11 lessons, 2 pages)
//   evaluate{Cur,His}Service/getCourseEvaluateSum     a lesson's levels with their counts
//   evaluate{Cur,His}Service/getCourseEvaluateDetail  a lesson's evaluations, anonymous
//   resEvaTagService/getEvaTagList              the school's tags
//   evaluateCurService/saveEvaluate             the student's evaluation of a lesson of today
//   evaluateCurService/getCourseEvaluateSumForTch   the session teacher's lessons of today
//   evaluateHisService/getEvaluateListForTch        the session teacher's courses of the term
//   evaluateHisService/getCourseEvaluateSumForTch   the session teacher's lessons of one course
//   evaluateHisService/getEvaRank               the ten best and worst lessons, under "evaRank"
//   evaluateHisService/getEvaTchListByKeywords  teachers by academy, teacher or course name
//   evaluateHisService/getEvaluateListForSch    a teacher's evaluated courses of the term
//   evaluateHisService/getStdEvaluateDetail     a course's evaluations by page, under "evaluateDetail"
// Every route acts for the session's user: a student reads only its own lessons (and their
// evaluations), the teacher its own lessons (the staff id sent is not trusted: the session's
// own record answers), the leaders those of their academy or school; only leaders get the
// rankings, the search and other teachers' courses and evaluations. A group's level is the
// mean of its evaluations to one decimal, left out when nobody evaluated.
// A save takes only the session student's own lesson of today that has begun and is not yet
// evaluated, a whole level from 1 to 5 and known tag ids; the names are the tags' own, in the
// order of the ids. Seeded evaluations come only from students who signed the lesson (the
// register's records), are made after its end and show from then on.
// Replies never carry who gave an evaluation.
//
//   auto world = EvaluationWorld::install(server);      // DemoData does this
//   world->evaluationsOf(EvaluationWorld::kTodayOpenPlan)  // tests read it back
#include <QDateTime>
#include "devserver/DevClock.h"
#include "devserver/DemoSchool.h"
#include "devserver/LessonRegister.h"
#include <QHash>
#include <QList>
#include <QSet>
#include <QMutex>
#include <QString>
#include <memory>
#include <optional>

class DevServer;

class EvaluationWorld {
public:
    static constexpr qint64 kSchoolId = 1001;
    static constexpr qint64 kTermId = DemoSchool::kTermId;
    static constexpr qint64 kStudentUserId = 10001;
    static constexpr qint64 kStudentStdId = 501;
    // The demo student's records of today's lessons (the course sign world's five), among them:
    static constexpr qint64 kTodayOpenPlan = DemoSchool::kStartSignPlan;   // 高等数学, not evaluated
    static constexpr qint64 kTodaySignedPlan = DemoSchool::kEndSignPlan;   // 大学英语, not evaluated
    static constexpr qint64 kTodayDonePlan = DemoSchool::kSignedPlan;      // 大学物理, evaluated
    // A past lesson that nobody evaluated (its tchPlanId, the register's lesson id: the term's
    // first 大学物理 lesson, 7501).
    static constexpr qint64 kUnratedLesson = LessonRegister::kUnratedLesson;
    static constexpr qint64 kManyPagesCourse = 301;   // 高等数学: more than one page of evaluations
    static constexpr int kTagCount = 10;

    struct Evaluation {
        qint64 stdId = 0;           // kept to refuse a second evaluation; never sent
        int level = 0;
        QList<qint64> tagIds;
        QDateTime time;
    };
    // A lesson as the evaluation centre and the rankings show it, with its students' evaluations.
    struct RatedLesson {
        qint64 tchPlanId = 0;
        qint64 courseId = 0;
        QString courseCd;
        QString courseName;
        qint64 staffId = 0;
        QString staffName;
        QString classroomName;
        QString classRange;         // the classes that attend, joined by ","
        QDateTime begin, end;
        QList<Evaluation> evaluations;   // those made by the clock's time
        QList<Evaluation> recorded;      // every one, some made later in the day
    };
    struct StudentPlan {
        qint64 stdPlanId = 0;
        qint64 tchPlanId = 0;
        qint64 userId = 0;          // the student's account
        qint64 stdId = 0;
    };

    // The world as of the server's clock (its day is "today"), with its routes on the server;
    // it follows the clock from then on. Its lessons, and who signed and evaluated each, are
    // those of the school's one register (made here when none is given); a save is recorded
    // there.
    static std::shared_ptr<EvaluationWorld> install(DevServer& server);
    explicit EvaluationWorld(const QDateTime& now, std::shared_ptr<LessonRegister> lessons = {});

    std::optional<RatedLesson> lesson(qint64 tchPlanId) const;
    std::optional<StudentPlan> plan(qint64 stdPlanId) const;
    QList<Evaluation> evaluationsOf(qint64 stdPlanId) const;
    int saves() const;

private:
    void seed();
    // The clock's time: what comes due shows; each new day the clock reaches gets its lessons.
    void tick(const QDateTime& now);
    // A lesson of the register with its evaluations, and the demo student's record of it (the
    // caller holds the lock).
    void addLesson(const LessonRegister::TermLesson& at);
    // The lesson's evaluations as the register's seats hold them, in the order they were made.
    void readEvaluations(RatedLesson& l, const QList<LessonRegister::Seat>& seats);
    // Whether the plan's student attended its lesson by the clock (the caller holds the lock).
    bool attendedNow(const StudentPlan& p) const;
    void refreshAll();
    void routes(DevServer& server, const std::shared_ptr<EvaluationWorld>& self);
    bool mayRead(qint64 userId, const RatedLesson& lesson) const;
    bool evaluatedBy(const RatedLesson& lesson, qint64 stdId) const;
    QList<qint64> studentPlans(qint64 userId) const;   // the lessons held by the clock, newest first
    void staffRoutes(DevServer& server, const std::shared_ptr<EvaluationWorld>& self);

    mutable QMutex m_mutex;
    QDateTime m_now;
    std::shared_ptr<LessonRegister> m_register;
    LessonRegister::Reader m_read;   // what of the register this world holds and has read
    QString m_fixtureDir;       // where the school's tree and intake are read
    QDateTime m_nextDue;   // the next moment a recorded evaluation comes due
    QHash<qint64, RatedLesson> m_lessons;
    QHash<qint64, StudentPlan> m_plans;
    QList<QPair<qint64, QString>> m_tags;
    int m_saves = 0;
};
