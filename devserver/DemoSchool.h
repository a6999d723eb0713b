#pragma once
// The demo school's common data, read by every world of the development server: its people
// (students with their records and classes, teachers, counselors), its classes, the term, the
// courses of the demo student with their teachers and rooms, the demo student's lessons with
// their times, and the portraits. A world that names a person, a course or a lesson takes it
// from here, so that the same lesson has the same course, teacher, time and place wherever it
// shows, and the same person the same name and portrait.
//
//   const DemoSchool::Course* c = DemoSchool::course(301);            // 高等数学, 王芳
//   for (const DemoSchool::StudentLesson& l : DemoSchool::studentLessons(clock.now().date())) ...
//   DemoSchool::portraitOf(userId)                                    // "static/portrait/10011.png"
//   DemoSchool::currentTerm(clock.now().date()).name                  // "2026-2027学年第一学期"
//
// The demo day lies at school hours whatever the hour the server starts: lessons at the five
// pairs of the timetable (08:00-21:00), night checks in the evening (21:30-22:30). Worlds seed
// what happens during the day with the moment it happens, and show it only once the clock has
// passed that moment (happened()), so that a server started at 02:00, at noon or ten hours ago
// shows the same day at the same hour.
#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QTime>
#include <optional>

class DevServer;

namespace DemoSchool {

inline constexpr qint64 kTermId = 31;

// ---- people --------------------------------------------------------------------------------
// One record per person, read by every world: one name, sex, number, phone and portrait, one
// user id (0: no account) and one record id. The classes' rosters are the same in every world.
struct Student {
    qint64 userId = 0;     // 0: no account
    qint64 stdId = 0;      // the student record
    QString name;
    QString code;          // the student number
    qint64 classId = 0;
    QString tel;           // empty: none
    int sex = 1;           // 1 男, 2 女
    QString dorm;          // the berth, "学生公寓1栋 312室"; empty: none known
    qint64 dormAddressId = 0;
    QString sexName() const;
};
// The students of the demo student's two classes (软件2301 and 软件2302), the demo student first.
const QList<Student>& students();
// A student by record or account: of the two demo classes, of the generated rosters of the
// other classes of the school tree, or (with the fixture folder) a new student of the intake.
std::optional<Student> studentOfRecord(qint64 stdId, const QString& fixtureDir = {});
std::optional<Student> studentOfUser(qint64 userId, const QString& fixtureDir = {});

// A class of the school tree, with its major, grade and academy.
struct SchoolClass {
    qint64 classId = 0;
    QString className;
    qint64 majorId = 0;
    QString majorName;
    qint64 grade = 0;          // the year, such as 2023
    qint64 academyId = 0;
    QString academyName;
};
// The classes of the school tree of `fixtureDir` (resClassService/getSchoolTree.json) in the
// tree's order; without the file, a built-in part of it.
QList<SchoolClass> classes(const QString& fixtureDir);
std::optional<SchoolClass> schoolClass(qint64 classId, const QString& fixtureDir = {});
// One roster per class, whoever asks: the table above for 软件2301 and 软件2302, the intake's new
// students (enrollment/students.json) for the classes of the new grade, and three students
// without accounts for every other class (record ids 100000 + classId * 10 + 0..2).
QList<Student> roster(qint64 classId, const QString& fixtureDir = {});

struct Staff {
    qint64 userId = 0;     // 0: no account
    qint64 staffId = 0;    // the staff record ("tchId", "staffId")
    QString name;
    QString code;
    QString tel;           // empty: none
    int sex = 1;           // 1 男, 2 女
};
// The staff of the school: the demo accounts, the teachers of the courses and the counselors of
// the classes the demo counselor does not counsel.
const QList<Staff>& staff();
std::optional<Staff> staffOfRecord(qint64 staffId);
std::optional<Staff> staffOfUser(qint64 userId);

// The counselor of a class, the one record of who counsels it that every world reads (the
// leave approvals, the night checks, the reports): the counselor account for the class its
// account names (软件2301), the academy's other counselor for every other class of the tree of
// `fixtureDir` (else the built-in one); none for a class the school lacks.
std::optional<Staff> counselorOf(qint64 classId, const QString& fixtureDir = {});
// The classes of the tree of `fixtureDir` whose counselor is the staff record `staffId`.
QList<qint64> classesCounselledBy(qint64 staffId, const QString& fixtureDir);

// A person's name by user id (students and staff); empty when the school has nobody of that id.
QString nameOfUser(qint64 userId);

QString className(qint64 classId);   // 301 软件2301, 302 软件2302; others of the built-in tree
inline const QString kSchoolName = QStringLiteral("江城理工大学");
QString academyName(qint64 academyId);   // 11 计算机科学与技术学院 ...

// The portrait of a person, one for each: by user id for people with an account, by student
// record for students without one. Paths on this server.
QString portraitOf(qint64 userId);
QString portraitOfStudent(qint64 stdId);

// What a person changed of his own record in the app (the profile's phone and portrait), kept
// once per server. The lookups by a server below read the school's record with those changes,
// so that a new portrait or phone shows at once on every route that shows the person (the chat
// world, the student and staff records, the re-sign details, the demo notices): a world reads a
// person through them whenever it answers and keeps no copy of his phone or portrait. The
// lookups above (without a server) give the record as the school seeds it.
//
//   DemoSchool::changeOwnRecord(server, 10001, {.portrait = path});   // the profile route
//   DemoSchool::portraitOf(server, 10001)                               // path, on every route
struct OwnChange {
    std::optional<QString> tel;        // empty text: no phone
    std::optional<QString> portrait;
};
void changeOwnRecord(DevServer& server, qint64 userId, const OwnChange& change);
std::optional<Student> studentOfRecord(const DevServer& server, qint64 stdId);
std::optional<Student> studentOfUser(const DevServer& server, qint64 userId);
std::optional<Staff> staffOfRecord(const DevServer& server, qint64 staffId);
std::optional<Staff> staffOfUser(const DevServer& server, qint64 userId);
QString portraitOf(const DevServer& server, qint64 userId);
QString portraitOfStudent(const DevServer& server, qint64 stdId);

// ---- courses and lessons -------------------------------------------------------------------
struct Course {
    qint64 id = 0;
    QString code;
    QString name;
    qint64 staffId = 0;     // the teacher
    QString teacher;
    qint64 addressId = 0;   // the teaching building in the school's place list
    QString room;           // the room within that building ("1-203"): screens put the building's name before it
    QString credit;
};
// The school's courses, one teacher each: the six of the demo classes (软件2301 and 软件2302 take
// them together), then those of the other classes, none of them the demo teacher's.
const QList<Course>& courses();
const Course* course(qint64 courseId);
// The courses a class takes this term: the six for the demo classes, two for every other class
// (those of its major). The class is looked up in the tree of `fixtureDir`, else the built-in one.
QList<qint64> classCourses(qint64 classId, const QString& fixtureDir = {});
// The classes that attend the lessons of a demo course together, and their names joined by ","
// as the lists show the range ("软件2301,软件2302").
QList<qint64> courseClasses(qint64 courseId);
QString courseRangeName(qint64 courseId);

// A sign window: from `begin` to `end`, both included.
struct Window {
    QDateTime begin;
    QDateTime end;
    bool holds(const QDateTime& t) const { return begin <= t && t <= end; }
};
// The sign windows of a lesson: the start sign from 15 minutes before its begin to 15 minutes
// after, the end sign from 10 minutes before its end to 15 minutes after (in seconds).
inline constexpr qint64 kStartSignBefore = 15 * 60;
inline constexpr qint64 kStartSignAfter = 15 * 60;
inline constexpr qint64 kEndSignBefore = 10 * 60;
inline constexpr qint64 kEndSignAfter = 15 * 60;
Window startSignWindow(const QDateTime& lessonBegin);
Window endSignWindow(const QDateTime& lessonEnd);

// One lesson of the demo student with his plan in it (the plan id of his seat in the register,
// which every world sends as "stdPlanId"), its course and its time.
struct StudentLesson {
    qint64 planId = 0;
    qint64 courseId = 0;
    QDate day;
    QTime begin;
    QTime end;
    QDateTime beginAt() const { return QDateTime(day, begin); }
    QDateTime endAt() const { return QDateTime(day, end); }
    Window startSign() const { return startSignWindow(beginAt()); }
    Window endSign() const { return endSignWindow(endAt()); }
};
// The demo student's seeded plans, by fixed ids that every world uses for them (the register
// numbers every other plan on, LessonRegister.h); at the five pairs of today:
inline constexpr qint64 kStartSignPlan = 9001;   // 高等数学 08:00, not signed
inline constexpr qint64 kEndSignPlan = 9002;     // 大学英语 10:00, start sign made at 09:52
inline constexpr qint64 kSignedPlan = 9005;      // 大学物理 14:00, signed at both ends
inline constexpr qint64 kAfternoonPlan = 9006;   // 程序设计基础 16:00, signed at both ends
inline constexpr qint64 kLaterPlan = 9004;       // 数据结构 19:00, the evening lesson
inline constexpr qint64 kClosedPlan = 9003;      // 线性代数, the school day before 14:00, not signed
// The same weekday of the two weeks before: 9011 高等数学 two weeks ago, 9012-9014 高等数学,
// 大学英语 and 大学物理 a week ago (the first two, the morning, on leave by the counselor), 9015
// 大学英语 two weeks ago, and the rest of those two days (kMorePastPlans 9016-9020: 程序设计基础 and
// 数据结构 a week ago, 大学物理, 程序设计基础 and 数据结构 two weeks ago, the last three, the
// afternoon, on leave by the counselor); none when the demo day falls on a weekend.
inline constexpr qint64 kPastPlans = 9011;
inline constexpr qint64 kEnglishEarlyPlan = 9015;
inline constexpr qint64 kMorePastPlans = 9016;
// The classmate 张伟 (record 502, user 10002) in today's 高等数学, never signed: a plan of another
// student that every world knows by this id.
inline constexpr qint64 kClassmatePlan = 9101;
inline constexpr qint64 kClassmateStdId = 502;

// The demo student's week, one pattern for every week of the term. The school week is Monday to
// Friday: no lesson stands on a Saturday or a Sunday, except on the demo day itself, which holds
// its five lessons whatever its weekday (so that every screen has a school day to show). The
// pattern is anchored on the demo day's weekday (Monday when the demo day falls on a weekend):
// that weekday holds the demo day's five lessons (one at each pair), the school day before it
// 线性代数, the three other school days two of the demo day's five each, at the same pairs. Every
// lesson of the student (sign-in, its history, 课程表) and of the student's teachers follows it,
// on the seeded days and on every day the server runs through.
struct WeeklyLesson {
    int daysAfterDemoDay = 0;   // school days after the demo day's weekday: 0 it, 4 the school day before it
    int pair = 0;               // 1 .. 5
    qint64 courseId = 0;
};
const QList<WeeklyLesson>& studentWeek();
// The lessons of the week that fall on `day`, the demo day being `today`, by pair (none on a
// weekend day other than the demo day).
QList<WeeklyLesson> studentWeekOn(const QDate& day, const QDate& today);
// Whether `day` falls on a Saturday or a Sunday, when the school holds no lesson.
bool weekend(const QDate& day);
// The school day before the demo day `today`: yesterday, or the Friday before for a demo day on
// a Saturday, Sunday or Monday; it holds 线性代数 (kClosedPlan).
QDate schoolDayBefore(const QDate& today);

// The demo student's lessons around the demo day `today`, by that week: today's five, the school
// day before's and those of the demo day's pattern one and two school weeks before (its weekday,
// Monday for a demo day on a weekend; a week whose day is closed passed over), each at its pair's
// hours, none before the first day of the term holding `today`, on a weekend nor on a day the
// school is closed (the demo day excepted). The same whatever the hour.
QList<StudentLesson> studentLessons(const QDate& today);

// Lesson ids, one scheme on every day: the demo classes' lessons 7000 + the course id's last two
// digits * 100 + number (the lesson's place among its course's lessons of the term, from 1:
// 高等数学 (301) 7101 is the term's first), the other classes' 800000 + the major's first class in
// the tree * 1000 + the course's index among the major's two * 500 + number; plans are numbered
// on as the register makes the lessons (LessonRegister.h). Whether a lesson (by its id) is one
// the demo classes take together:
inline bool demoClassLesson(qint64 lessonId) { return lessonId < 800000; }
qint64 demoClassLessonId(qint64 courseId, int number);
qint64 otherClassLessonId(qint64 majorHead, int courseIndex, int number);

// One lesson of the school's timetable by the week's pattern: course, classes, day and pair
// (its id and number are the register's, which numbers the term's lessons in order).
struct ClassLesson {
    qint64 courseId = 0;
    QList<qint64> classIds;    // the classes that attend it
    QDate day;
    QTime begin;
    QTime end;
    qint64 majorHead = 0;      // another major's lesson: the major's first class in the tree
    int courseIndex = 0;       // and the course's place among the major's two
};
// Whether the school is closed on `day`: the days the calendar's holiday notices give (the
// National Day week 10-01..10-07, 12-31..01-02, 清明 04-04..04-06, Labour Day 05-01..05-05).
// No lesson, no evening check and no activity stands on such a day (the demo day excepted, which
// holds its story whatever its date).
bool schoolClosed(const QDate& day);
// The lessons of `day` by the week's pattern, anchored on the demo day, the same for every day
// of the term, before the demo day and after it: the demo classes' lessons of the demo student's
// week, and every other major's two courses, each at its pair, the major's classes together, so
// that no teacher and no room holds two lessons at once. None on a day the school is closed nor
// on a weekend, except the demo day itself, which holds its lessons on every date.
QList<ClassLesson> weekLessons(const QDate& day, const QDate& demoDay, const QString& fixtureDir = {});

// The state a lesson's signs give by `now` (signs later than `now` are not made yet), the one
// rule every list and sum reads: no sign 未签到 (0); both signs 已签到 (1), 迟到 (2) when the start
// sign came after the lesson's begin; the start sign alone reads as that sign (1 or 2) until the
// end-of-class window closes and 早退 (3) after it; the end sign alone 迟到 (2). A state a person
// set (leave, a teacher's change) is not the signs' and is read from the record instead.
int signState(const QDateTime& firstSign, const QDateTime& lastSign, const QDateTime& lessonBegin,
              const QDateTime& lessonEnd, const QDateTime& now);

// The signs a student makes in a lesson, as people arrive, for a lesson of the state `status`: a
// start sign on time (signed, left early) in the start window before the begin, a late one after
// the begin within the window; an end sign (signed and late, when `endSigned`) in the end window;
// each at a moment of its own per student and lesson, the same at every start of the server. A
// sign later than the clock shows only from its moment on.
struct Signs {
    QDateTime first, last;   // invalid: not signed at that end
};
Signs studentSigns(qint64 stdId, qint64 lessonId, qint64 status, const QDateTime& begin, const QDateTime& end,
                   bool endSigned = true);
// How the students sign a lesson by themselves on any day of the term, the one rule of every
// school day: by student and lesson (the lesson's `number` of its `courseId`), on time at both
// ends, late, on time without the end sign, or not at all; no class's figures come round with
// the week. `place` is the student's place in the roster of his class (from 0).
Signs classmateSigns(qint64 stdId, int place, qint64 lessonId, int number, qint64 courseId, const QDateTime& begin,
                     const QDateTime& end);


// The school day: five pairs of 100 minutes (1 .. 5 begin at 08:00, 10:00, 14:00, 16:00 and
// 19:00, the last ends at 20:40), within the school hours 08:00-21:00, and the night checks of
// the evening, 21:30-22:30.
QTime pairBegin(int pair);
QTime pairEnd(int pair);
int pairOf(const QTime& t);   // the pair a lesson beginning at `t` falls in
QTime schoolHoursBegin();     // 08:00
QTime schoolHoursEnd();       // 21:00
QTime nightCheckBegin();      // 21:30
QTime nightCheckEnd();        // 22:30
// A lesson's evaluations open ten minutes after its end: the students' seeded ones come from
// then, and a save before then is refused.
inline QDateTime evaluationOpens(const QDateTime& lessonEnd) { return lessonEnd.addSecs(10 * 60); }

// Whether something recorded for the moment `at` has happened by `now` (an undated record
// has): what a world seeds for later in the day shows only from its moment on.
inline bool happened(const QDateTime& at, const QDateTime& now) { return !at.isValid() || at <= now; }

// ---- nights away on leave ------------------------------------------------------------------
// A few students spent a night of the days before the demo day away on an agreed leave: the
// leave world holds each as a request the counselor of the student's class agreed (counselorOf),
// and only there: the lessons and the night checks of those half days read 请假 from that request
// (LessonRegister::leaveOver), as from any request agreed in the app. A night check lists nobody
// as 请假 without such a leave behind it (or a person's change).
// (An agreed leave of the school's record: the nights away and the demo student's half days.)
struct AgreedLeave {
    qint64 stdId = 0;
    qint64 leaveTypeId = 1;   // 1 事假, 2 病假
    QString reason;
    QDateTime filed;
    QDateTime agreed;
    QDateTime begin;
    QDateTime end;
};
using NightLeave = AgreedLeave;
// The nights away around the demo day `demoDay`, each at the same hours at every start.
QList<NightLeave> nightLeaves(const QDate& demoDay);

// The demo student's agreed leaves of half days before the demo day `demoDay`: the morning a
// week ago (牙科复诊) and the afternoon two weeks ago, each filed and agreed by his counselor at
// moments of their own. The leave world holds them as agreed requests, and only those requests
// are read (LessonRegister::leaveOver, by their half days): the register's lessons of those half
// days read 请假 by the counselor, and nothing of the student's (an activity he signs up for, a
// sign, a check) stands in them.
QList<AgreedLeave> studentHalfDayLeaves(const QDate& demoDay);

// Who gave a student of the class leave, and when: the counselor of the student's class (by
// account when he has one; always by staff record), at the moment the request was agreed
// (`agreed`). The leave world names so the counselor of a request he agreed last, also one
// without an account (LeaveWorld::leaves).
struct LeaveGiven {
    qint64 userId = 0;    // 0: a counselor without an account
    qint64 staffId = 0;
    QDateTime at;
};
LeaveGiven leaveGiven(qint64 classId, const QDateTime& agreed, const QString& fixtureDir = {});

// ---- the term ------------------------------------------------------------------------------
// The term holding `day`, named for its dates. Terms follow each other without a gap: the
// first term of a school year begins on the first Monday of September and lasts until the
// second begins, on the Monday of the week holding 20 February; the second lasts until the next
// first term. The current term is always kTermId, the one after it kTermId + 1.
struct Term {
    qint64 id = 0;
    QString name;          // "2026-2027学年第一学期"
    QDate begin;
    QDate end;             // its last day
    qint64 weeks() const { return (begin.daysTo(end) + 1 + 6) / 7; }
    // The teaching week of `day`, 1 on the term's first Monday.
    qint64 weekOf(const QDate& day) const { return begin.daysTo(day) / 7 + 1; }
    // The school year it belongs to, by the autumn that year begins in (2026 for 2026-2027).
    qint64 schoolYear() const { return begin.month() >= 8 ? begin.year() : begin.year() - 1; }
};
Term currentTerm(const QDate& today);
Term nextTerm(const QDate& today);
// The grades a four-year school holds in the school year beginning in the autumn of
// `schoolYear`, the oldest first: that autumn's new students and the three grades before them
// (2023, 2024, 2025 and 2026 in 2026-2027).
QList<qint64> gradesHeld(qint64 schoolYear);
// The grade of the intake, the 2026 one at every clock; the school tree holds the grades of its
// school year.
inline constexpr qint64 kNewGrade = 2026;
// The term as the server's records carry it: schoolId, termId, termName, beginTime, endTime.
QJsonObject termRecord(const Term& term);
// A user's whole information (its "curTerm") with the term holding `today`.
QJsonObject withCurrentTerm(QJsonObject userWholeInfo, const QDate& today);

} // namespace DemoSchool
