#pragma once
// The demo school's common data, read by every world of the development server: its people
// (students with their records and classes, teachers, counselors), its classes, the term, the
// courses of the demo student with their teachers and rooms, the demo student's lessons with
// their times, and the portraits. A world that names a person, a course or a lesson takes it
// from here, so that the same lesson has the same course, teacher, time and place wherever it
// shows, and the same person the same name and portrait.
//
//   const DemoSchool::Course* c = DemoSchool::course(301);            // 高等数学, 王芳
//   for (const DemoSchool::Lesson& l : DemoSchool::studentLessons(clock.placedAt(), clock.now().date())) ...
//   DemoSchool::portraitOf(userId)                                    // "static/portrait/10011.png"
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>
#include <optional>

namespace DemoSchool {

inline constexpr qint64 kTermId = 31;

// ---- people --------------------------------------------------------------------------------
struct Student {
    qint64 userId = 0;     // 0: no account
    qint64 stdId = 0;      // the student record
    QString name;
    QString code;          // the student number
    qint64 classId = 0;
    QString tel;           // empty: none
};
// The students of the demo student's two classes (软件1601 and 软件1602), the demo student first;
// the numbers and phones of those with a record file are the file's.
const QList<Student>& students();
std::optional<Student> studentOfRecord(qint64 stdId);
std::optional<Student> studentOfUser(qint64 userId);

struct Staff {
    qint64 userId = 0;     // 0: no account
    qint64 staffId = 0;    // the staff record ("tchId", "staffId")
    QString name;
    QString code;
    QString tel;
};
// The teachers and the counselor of the demo classes.
const QList<Staff>& staff();
std::optional<Staff> staffOfRecord(qint64 staffId);
std::optional<Staff> staffOfUser(qint64 userId);

// A person's name by user id (students and staff); empty when the school has nobody of that id.
QString nameOfUser(qint64 userId);

QString className(qint64 classId);   // 301 软件1601, 302 软件1602

// The portrait of a person, one for each: by user id for people with an account, by student
// record for students without one. Paths on this server.
QString portraitOf(qint64 userId);
QString portraitOfStudent(qint64 stdId);

// ---- courses and lessons -------------------------------------------------------------------
struct Course {
    qint64 id = 0;
    QString code;
    QString name;
    qint64 staffId = 0;     // the teacher
    QString teacher;
    qint64 addressId = 0;   // the teaching building in the school's place list
    QString room;
    QString credit;
};
// The demo student's courses of the term, as the course sign world's plans have them.
const QList<Course>& courses();
const Course* course(qint64 courseId);

// One lesson of the demo student: its plan (the course sign world's stdPlanId), course and time.
struct Lesson {
    qint64 planId = 0;
    qint64 courseId = 0;
    QDate day;
    QTime begin;
    QTime end;
    QDateTime beginAt() const { return QDateTime(day, begin); }
    QDateTime endAt() const { return QDateTime(day, end); }
};
// The demo student's plans in the course sign world (the ids every world uses for them).
inline constexpr qint64 kStartSignPlan = 9001;   // 高等数学, 08:00 today
inline constexpr qint64 kEndSignPlan = 9002;     // 大学英语, 10:00 today
inline constexpr qint64 kClosedPlan = 9003;      // 线性代数, yesterday 14:00
inline constexpr qint64 kLaterPlan = 9004;       // 数据结构, two hours after the world starts
inline constexpr qint64 kSignedPlan = 9005;      // 大学物理, three hours before
inline constexpr qint64 kChangedPlan = 9006;     // 程序设计基础, five hours before
inline constexpr qint64 kPastPlans = 9011;       // 9011-9014: earlier weeks
inline constexpr qint64 kEnglishEarlyPlan = 9015;

// The demo student's lessons on `today` (default: the day of `placedAt`): today's (two at fixed
// hours, three placed around the time of day of `placedAt` and kept within the day), yesterday's
// and those of the two weeks before. A reply passes the clock's `placedAt()` and its own day, so
// that it shows the lessons at the times the worlds placed them.
QList<Lesson> studentLessons(const QDateTime& placedAt, const QDate& today = {});

// The five lesson pairs of a day (1 .. 5) and the pair a lesson beginning at `t` falls in.
QTime pairBegin(int pair);
int pairOf(const QTime& t);

// A moment of `day` no earlier than its start and no later than 23:59:59.
QDateTime withinDay(const QDate& day, const QDateTime& t);

} // namespace DemoSchool
