#pragma once
// The course sign-in world of the development server, kept in memory for the run: term 31 of
// school 1001, the student 10001's lesson plans of today with their sign windows and states,
// and a question bank with the right options. The student's sign road reads and changes it:
//   sysParaService/getSysPara           "SIGN_DORM_IS_FACE", "SIGN_ACTIVITY_IS_FACE" of 1001: "1"
//   stdCourseSignService/getRandomQuestion  three questions (two single, one multiple choice)
//   stdCourseSignService/answerQuestion     judged against the bank; a right answer records
//                                           the start- or end-of-class sign with its time; a
//                                           set is answered once, within its time limit
//                                           (devserver/SignQuestions.h)
//   upload/image/stdCourseSignUploadService, upload/image/signTestUploadService  photos kept
//   rptCourseSignStdHisService/getStdSignDetailBefore  the user's plans of earlier days
//   rptCourseSignStdCurService/getStdSignDetail   the student's lessons of today, by begin time
//   rptCourseSignStdHisService/getStdCourseSum    the term's courses with sums of their lessons
//   rptCourseSignStdHisService/getStdCourseDetail the lessons of one course
// The teacher's reads and the batch change of states, over the same plan records:
//   rptCourseSignTchCurService/getTchCourseSum, getTchCourseClassSum, getStdSignDetail
//       today's lessons of the teacher, their classes, a class's students
//   rptCourseSignTchHisService/getTchCourseRangeSum, getTchCourseRangeTermNumSum,
//       getSignDetailByTchCourseNum, getTchCourseRangeClassSum, getTchCourseRangeClassStdSum,
//       getSignDetailByStdId   the term's course ranges, their lessons, a lesson's students,
//       their classes, a class's students and a student's lessons
//   stdCourseSignService/updateSignStatusBatch   new states for plans of lessons the session's
//       staff user teaches; all or nothing
// The teacher T0001 (staff id 601) teaches two course ranges of term 31 to 软件2301 and 软件2302:
// 高等数学 and 大学英语, each with lessons of earlier weeks and one today; the demo student 501
// sits in every lesson beside students without accounts. Every sum is counted from the plans.
// A teacher read whose "tchId" is not the session's own staff id is refused.
// The three student reads take a "stdId", which must be the session's student's own.
// The counselors' and leaders' reports (devserver/CourseSignReports.cpp) count the same plans,
// across every class of the school tree, which the world fills with students, courses and
// lessons of today and of earlier weeks in every state:
//   rptCourseSignSchCurService/getSchoolSum, getAcademySum, getGradeSum, getMajorSum,
//       getClassSum, getStdSum, getStdSignDetail   today
//   rptCourseSignSchHisService/getAcademySum, getGradeSum, getMajorSum, getClassSum, getStdSum,
//       getStdCourseSum, getStdSignDetail          the term (leaders: within their dates)
// A counselor reads only the classes in their care, an academy leader their academy, the
// school leader the school; the batch change lets a counselor give leave (4) to students of
// their classes and a leader set any state within their range.
// The plans are the seats of the school's one register (devserver/LessonRegister.h), which holds
// their signs and the states people set: the routes write there, and the world shows what the
// register holds as of the clock.
// Every route acts for the session's user only: a plan of another student, or a userId that is
// not the session's, is refused and changes nothing; questions and answers outside the plan's
// open window are refused.
//
//   auto world = CourseSignWorld::install(server);            // DemoData does this
//   world->plan(9001).value("firstSignTime")                  // tests read it back
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QSize>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "devserver/DemoAccounts.h"
#include "devserver/DemoSchool.h"
#include "devserver/DevClock.h"
#include "devserver/LessonRegister.h"
#include "devserver/SignQuestions.h"
#include "devserver/Whereabouts.h"

class DevServer;
class UploadStore;

class CourseSignWorld {
public:
    // The demo school's people, as the demo accounts name them.
    static constexpr qint64 kSchoolId = DemoAccounts::kSchoolId;
    static constexpr qint64 kTermId = 31;
    static constexpr qint64 kStudentUserId = DemoAccounts::kStudent;
    static constexpr qint64 kStudentStdId = DemoAccounts::kStudentRecordId;
    static constexpr qint64 kTeacherId = DemoAccounts::kTeacherRecordId;   // the plans' "tchId"
    static constexpr qint64 kClassId = DemoAccounts::kClassId;
    static constexpr qint64 kAcademyId = DemoAccounts::kAcademyId;
    // Today's plans of the demo student at the pairs of the school's timetable
    // (devserver/DemoSchool.h), their windows around the lessons' begin and end: 高等数学 not
    // signed, 大学英语 with its start sign made, yesterday's lesson never signed, 大学物理 signed at
    // both ends and so 程序设计基础, 数据结构 in the evening. The counselor's leave stands on earlier
    // days (the register's seeded records, devserver/LessonRecords.cpp, name him).
    static constexpr qint64 kStartSignPlan = DemoSchool::kStartSignPlan;
    static constexpr qint64 kEndSignPlan = DemoSchool::kEndSignPlan;
    static constexpr qint64 kClosedPlan = DemoSchool::kClosedPlan;
    static constexpr qint64 kLaterPlan = DemoSchool::kLaterPlan;
    static constexpr qint64 kSignedPlan = DemoSchool::kSignedPlan;
    static constexpr qint64 kAfternoonPlan = DemoSchool::kAfternoonPlan;
    // The demo student's plans of the demo day's weekday of the two weeks before (9011-9020), for
    // the history.
    static constexpr qint64 kPastPlans = DemoSchool::kPastPlans;
    static constexpr qint64 kMorePastPlans = DemoSchool::kMorePastPlans;
    // A plan of another student (10002).
    static constexpr qint64 kOtherStudentPlan = 9101;
    static constexpr qint64 kOtherStudentStdId = 502;
    // The demo teacher T0001's account, who changed a lesson's state.
    static constexpr qint64 kTeacherUserId = DemoAccounts::kTeacher;
    // The teacher's courses: 高等数学 (range "R301") and 大学英语 ("R302"), each with lessons of the
    // whole term up to today's; the second class of both ranges.
    static constexpr qint64 kMathCourse = 301;
    static constexpr qint64 kEnglishCourse = 302;
    // The demo classes' lesson of `courseId` on the demo day (0: none that day), as the register
    // numbers it; its lessons before stand on the numbers below it.
    qint64 demoDayLesson(qint64 courseId) const;
    static constexpr qint64 kSecondClassId = 302;
    static constexpr qint64 kEnglishEarlyPlan = DemoSchool::kEnglishEarlyPlan;   // the demo student's, two weeks ago
    inline static const QString kMathRange = QStringLiteral("R301");
    inline static const QString kEnglishRange = QStringLiteral("R302");

    using Question = SignQuestion;
    struct Upload {
        qint64 userId = 0;
        std::optional<qint64> stdPlanId;  // none for the trial's photos
        QString contentType;
        QByteArray format;                // what the bytes are
        QSize size;
        int bytes = 0;
    };

    // The world as of the server's clock (its day is "today"), with its routes on the server; it
    // follows the clock from then on.
    static std::shared_ptr<CourseSignWorld> install(DevServer& server);

    // The world reads its lessons from the school's one register (made here when none is given).
    explicit CourseSignWorld(const QDateTime& now, std::shared_ptr<LessonRegister> lessons = {});
    ~CourseSignWorld();

    // A plan as of the clock, or with all that is recorded of it (signs later in the day too).
    enum class View { Now, Recorded };
    QJsonObject plan(qint64 stdPlanId, View view = View::Now) const;
    QList<qint64> servedQuestions(qint64 stdPlanId, qint64 signType) const;
    const QList<Question>& bank() const { return m_bank; }
    std::optional<Question> question(qint64 id) const;
    QList<Upload> uploads() const;
    int answersJudged() const;
    // The plans of one of the teacher's lessons, by student id; batch changes accepted so far.
    QList<qint64> lessonPlans(qint64 lessonId) const;
    int batchChanges() const;
    // A re-sign agreed by `deciderUserId`: the plan reads signed at both ends, as of the clock,
    // in every list and report. False when there is no such plan.
    bool markSigned(qint64 stdPlanId, qint64 deciderUserId);
    // The plans of one student's account, in time order (the re-sign world reads them).
    QList<QJsonObject> plansOfUser(qint64 userId, View view = View::Now) const;
    // The plans of one of a teacher's lessons, with the lesson's own teacher (staff id) and time.
    QList<QJsonObject> teacherLessonPlans(qint64 tchId, View view = View::Now) const;

    // A class of the school tree as the reports place it.
    struct ReportClass {
        qint64 classId = 0;
        QString className;
        qint64 majorId = 0;
        QString majorName;
        qint64 grade = 0;          // the year, such as 2023
        qint64 academyId = 0;
        QString academyName;
    };
    std::optional<ReportClass> reportClass(qint64 classId) const;
    // The plans of one student (any class), by begin time.
    QList<qint64> plansOfStudent(qint64 stdId) const;

    // A plan as this world shows it (the reports place them; only the world holds them): the
    // plan's own fields (student, course, room, windows). Its record (signs, a state set, by whom)
    // is the register's seat, read there whenever it is needed; the world keeps no copy of it.
    // The term holds every class's seats, far more than any route reads: the fields a reply sends
    // are made when a route first reads the plan (`detail()`), and made again only after what
    // they show changed.
    struct PlanEntry {
        const CourseSignWorld* world = nullptr;
        qint64 planId = 0;
        qint64 ownerUserId = 0;
        qint64 stdId = 0;                  // the seat's student and class, which never change
        qint64 classId = 0;
        qint64 courseId = 0;
        qint64 lessonId = 0;               // the teacher's lesson it belongs to; 0: none
        QDateTime begin, end, lastWindowEnd;   // the lesson's, and when its end sign window closes
        // What `detail()` is made of (the seat as read, LessonRegister::read, as of the clock); a
        // refresh that would make the same keeps it. It stays true: this world's routes refresh
        // a plan as they write its seat, any other change of a seat or of a leave over it comes
        // with the clock's next tick (the register's changes name the plan), and the moments its
        // signs and states come due are scheduled (`m_due`).
        std::optional<LessonRegister::Reading> shown;
        // The StdSignDetailDTO fields as of the clock (the caller holds the world's lock).
        const QJsonObject& detail() const;
        // The fields that never change (the caller holds the world's lock).
        const QJsonObject& plan() const;

    private:
        mutable QJsonObject m_plan, m_detail;
        mutable bool m_planMade = false, m_detailMade = false;
        friend class CourseSignWorld;
    };
private:
    // The plan with all that is recorded of it, signs later in the day too.
    QJsonObject recorded(const PlanEntry& p) const;
    // One of the register's lessons of the demo classes as its teacher's lists and sums show it.
    struct TeachingLesson {
        qint64 id = 0;                     // dayNumId today, tchCourseNumId in the term
        int number = 0;                    // "第%1次课"
        qint64 courseId = 0;
        QString courseName;
        QString classRange;                // classRangeId
        QDate day;
        QTime begin, end;
        qint64 tchId = 0;
    };
    // The teacher's lesson of one of the register's lessons of the demo classes.
    static TeachingLesson teachingLesson(const LessonRegister::TermLesson& at);
    void seedQuestions();
    // The clock's time: what comes due shows; each new day the clock reaches gets its lessons.
    void tick(const QDateTime& now);
    // A lesson of the register: its plans, one per seat, with what is recorded of them (the
    // caller holds the lock).
    void addLesson(const LessonRegister::TermLesson& lesson);
    // A change made now through a route, written to the register: a state a person sets
    // (`setsState`, from now on), or signs.
    void record(PlanEntry& p, const std::function<void(LessonRegister::Seat&)>& change, bool setsState = true);
    // What the plan shows read again as of the clock (from its seat `rec` as the register holds it).
    void refresh(PlanEntry& p);
    void refresh(PlanEntry& p, const LessonRegister::Seat& rec);
    // Every plan read again as of the clock (the clock went back): what comes due is scheduled anew.
    void refreshAll();
    // The moments after the clock at which what the plan shows changes (its signs, a state set,
    // its end window closing, as its seat `rec` records them): the clock passing one refreshes
    // that plan alone.
    void schedule(const PlanEntry& p, const LessonRegister::Seat& rec);
    // The plan's seat as the register holds it now.
    LessonRegister::Seat seatOf(const PlanEntry& p) const;
    static void setWindows(QJsonObject& plan, const QDateTime& begin, const QDateTime& end);
    void readSchoolTree(const QString& fixtureDir);
    void reportRoutes(DevServer& server, const std::shared_ptr<CourseSignWorld>& self);
    void routes(DevServer& server, const std::shared_ptr<CourseSignWorld>& self);
    void teacherRoutes(DevServer& server, const std::shared_ptr<CourseSignWorld>& self);
    QList<QJsonObject> plansOf(const std::function<bool(const PlanEntry&, const TeachingLesson&)>& keep,
                               View view = View::Now) const;
    // The plans of one of the teacher's lessons, in the order plansOf gives (the caller holds the
    // lock): read through the lesson's own list, not every plan of the term.
    QList<QJsonObject> plansOfLesson(qint64 lessonId, View view = View::Now) const;
    // A plan of a lesson of the school's timetable: its course, teacher and room, the student's
    // name and class from the school's people.
    QJsonObject makeSchoolPlan(qint64 planId, qint64 stdId, qint64 courseId, const QDate& day, const QTime& begin,
                               const QTime& end) const;
    QJsonObject makePlan(qint64 planId, qint64 stdId, const QString& courseName, qint64 courseId, qint64 addressId,
                         const QString& classroom, const QDate& day, const QTime& begin, const QTime& end) const;
    bool windowOpen(const QJsonObject& plan, qint64 signType) const;
    QString nowText() const;

    mutable QMutex m_mutex;
    QDateTime m_now;
    std::shared_ptr<LessonRegister> m_register;
    LessonRegister::Reader m_read;   // what of the register this world holds and has read
    // The moments recorded signs and states come due, with their plans: a tick refreshes the
    // plans whose moments it passed, not every seat of the term (a plan may stand twice; a
    // refresh that finds nothing changed keeps its reply).
    std::multimap<QDateTime, qint64> m_due;
    QHash<qint64, PlanEntry> m_plans;
    QHash<qint64, TeachingLesson> m_lessons;
    QHash<qint64, QList<qint64>> m_lessonPlans;   // a teacher's lesson -> its plans
    int m_batchChanges = 0;
    QHash<qint64, ReportClass> m_reportClasses;
    QList<qint64> m_reportClassOrder;   // the tree's order
    // The reports' order of the plans of the tree's classes (class in the tree's order, student,
    // begin, plan), so that no request sorts: made again only after plans were added. A class's
    // plans stand together in it, and so do a student's; `classes` and `students` give where.
    struct ReportIndex {
        QList<qint64> order;
        QHash<qint64, QPair<int, int>> classes;    // classId -> [from, to) in order
        QHash<qint64, QList<int>> students;        // stdId -> places in order
    };
    const ReportIndex& reportIndex() const;   // the caller holds the lock
    mutable ReportIndex m_reportIndex;
    mutable bool m_reportIndexStale = true;
    QList<Question> m_bank;
    ServedQuestionSets m_served;              // under "plan/signType"
    int m_questionRequests = 0;
    int m_judged = 0;
    QList<Upload> m_uploads;
    UploadStore* m_store = nullptr;   // the server's one store
    std::shared_ptr<Whereabouts> m_places;   // the server's; none in a world made without one
    QString m_fixtureDir;             // where the school's tree and intake are read
};
