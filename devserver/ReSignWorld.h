#pragma once
// The re-sign world of the development server, kept in memory for the run: students' requests
// to re-sign a lesson (service "signCourseReqService") or a dormitory check sign (service
// "signDormitorySupplementService"), and the teachers' and counselors' decisions on them.
//
// Course: the lessons are the course sign world's plans (the school's one timetable): the demo
// student's lessons of today that have begun, were not attended (LessonRegister::attendedState,
// the rule evaluation reads: 迟到 and 早退 count as attended) and are not on leave are offered
// unless a request for them is pending; a request goes to the lesson's teacher, and a teacher's
// agreement signs the plan in the course sign world (its lists, history and reports). Dormitory:
// the demo student's sign entries of the dormitory check world whose check ended today and whose
// state is not 1 are offered unless a request for them is pending; a request goes to the
// counselor of the student's class (C0001).
//   signCourseReqService/getCourseSignReqList         the session student's offered lessons
//   signCourseReqService/saveCourseSignReq            a pending request (handling 1), reason as sent
//   signCourseReqService/getCourseSignReqStdHisList   the session student's requests, newest first
//   signCourseReqService/getCourseSignReqTchList      pending requests addressed to the session's
//   signCourseReqService/getCourseSignReqTchHisList   teacher / handled ones, by creation time
//                                                     (orderType 1 earliest first, else latest)
//   signCourseReqService/getCourseSignReqDetail       one request, with tel, photoUrl, classroom
//                                                     and the sign times "fristSignTime"/"lastSignTime"
//   signCourseReqService/dealCourseSignReq            2 agrees (the lesson reads signed), 3 refuses
//   signDormitorySupplementService/getStdSignDormitorySupplementList, reqStdSignDormitorySupplement,
//   getStdSignDormitorySupplementHisList              the same for the student's dormitory entries
//   signDormitorySupplementService/getSignDormitorySupplementList, getSignDormitorySupplementHisList
//                                                     the counselor's pages ("queryPara": userId,
//                                                     timeSortType 1 earliest first)
//   signDormitorySupplementService/getSignDormitorySupplementInfo    one request ("SignDorSupInfo")
//   signDormitorySupplementService/updateStdSignDormitorySupplement  "erqStatus" 2 agrees (the
//                                                     entry's state becomes 1), 3 refuses
// Every route acts for the session's user: a student reads and asks only for their own record,
// lessons and entries; a decision is taken only by the addressed user, only while pending.
// Anything else is refused with a code and a message and changes nothing.
//
// Seeds: the history holds a request of the demo student in each handling state (pending,
// agreed, refused, expired) in both kinds, on lessons of the term; a classmate's requests wait for
// the same teacher and counselor. For the staff's lists: 12 pending course requests to T0001 from
// six students of 软件2301 and 软件2302 (two lessons each of the teacher's; some without
// accounts, one without a phone or a reason) and handled ones in every state (an agreed one on a
// lesson that reads signed); at least 12 pending dormitory requests to C0001 from the classmates,
// and agreed ones. Names, phones and portraits are the school's (devserver/DemoSchool.h).
//
//   auto world = ReSignWorld::install(server, CourseSignWorld::install(server),
//                                     DormCheckWorld::install(server));     // DemoData does this
#include "devserver/DemoAccounts.h"
#include "devserver/DemoSchool.h"

#include <QDateTime>
#include "devserver/DevClock.h"
#include <QElapsedTimer>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <memory>
#include <optional>

class CourseSignWorld;
class DevServer;
class DormCheckWorld;

class ReSignWorld {
public:
    static constexpr qint64 kTermId = DemoSchool::kTermId;
    // The demo student's requests seeded in the history: on yesterday's lesson (pending), on
    // earlier weeks' lessons (agreed, refused, expired).
    static constexpr qint64 kPendingPlan = DemoSchool::kClosedPlan;
    // A classmate (王雨桐, 10011) with a pending request on today's English lesson.
    static constexpr qint64 kClassmateUserId = 10011;
    // Seeded requests: the demo student's course requests 7101-7104 (pending, agreed, refused,
    // expired), the classmate's 7105; dormitory requests 7201-7204 in the same states, the
    // classmate's 7205.
    static constexpr qint64 kFirstCourseReq = 7101;
    static constexpr qint64 kFirstDormReq = 7201;
    // The teacher's and counselor's own seeds: twelve pending course requests of six students
    // (7111-7122, on their plans of the teacher's lessons) and four handled ones (7123-7126:
    // agreed, refused, expired, agreed); pending dormitory requests of the classmates' unsigned entries of ended checks and
    // agreed ones of their signed entries (from 7211).
    static constexpr qint64 kStaffCourseReqs = 7111;
    static constexpr int kStaffPendingCourse = 12;
    static constexpr qint64 kStaffDormReqs = 7211;
    // Whether a request is one of the staff's own seeds (requests made while the world runs
    // take ids from 7151 and 7251 on).
    static bool isStaffSeed(qint64 reqId)
    {
        return (reqId >= kStaffCourseReqs && reqId < kStaffCourseReqs + kStaffPendingCourse + 4)
               || (reqId >= kStaffDormReqs && reqId < 7251);
    }

    // A student's lesson as the re-sign lists show it: one plan of the course sign world, with
    // the student, the teacher who decides its requests and its signs.
    struct ReSignLesson {
        qint64 stdPlanId = 0;
        qint64 userId = 0;         // the student whose lesson it is (0: no account)
        qint64 stdId = 0;
        QString stdName;
        QString stdCd;
        QString courseCd;
        QString courseName;
        QString classroomName;
        QString className;
        qint64 staffId = 0;        // the lesson's teacher
        QString staffName;
        QString staffCd;
        qint64 teacherUserId = 0;  // who decides its requests (0: the teacher has no account)
        QDateTime begin;
        QDateTime end;
        qint64 signStatus = 0;     // 0 not signed, 1 signed, 2 late, 3 left early, 4 on leave
        QDateTime firstSign;       // invalid: none
        QDateTime lastSign;
    };
    struct CourseRequest {
        qint64 reqId = 0;
        qint64 stdPlanId = 0;
        QString reqReason;
        qint64 dealStatus = 1;
        qint64 signBefore = 0;
        std::optional<qint64> signAfter;
        qint64 dealUserId = 0;     // the addressed teacher's user
        QString dealUserName;      // set once handled
        QDateTime dealTime;
        QDateTime crtTime;
    };
    struct DormRequest {
        qint64 reqId = 0;
        qint64 signDorId = 0;
        qint64 userId = 0;         // the student
        QString reqReason;
        qint64 dealStatus = 1;
        qint64 signBefore = 0;
        qint64 dealUserId = 0;     // the addressed counselor's user
        QString dealUserName;
        QDateTime dealTime;
        QDateTime crtTime;
    };

    // The world as of the server's clock, with its routes; it follows the clock from then on.
    static std::shared_ptr<ReSignWorld> install(DevServer& server, std::shared_ptr<CourseSignWorld> courses,
                                                std::shared_ptr<DormCheckWorld> dorm);

    ReSignWorld(std::shared_ptr<CourseSignWorld> courses, std::shared_ptr<DormCheckWorld> dorm, const QDateTime& now);
    ~ReSignWorld();

    ReSignLesson lesson(qint64 stdPlanId) const;
    // The classmate's plan with the pending request 7105.
    qint64 classmatePlan() const;
    std::optional<CourseRequest> courseRequest(qint64 reqId) const;
    std::optional<DormRequest> dormRequest(qint64 reqId) const;
    QList<CourseRequest> courseRequests() const;
    QList<DormRequest> dormRequests() const;

private:
    void seed();
    void seedStaffSide();
    void routes(DevServer& server, const std::shared_ptr<ReSignWorld>& self);
    // The requests as of the clock: made by then, and decided only once their decision's time
    // has come (pending before); the caller holds the lock.
    void refreshAll();
    // A request made or decided now through a route: recorded and shown at once.
    void commit(const CourseRequest& r);
    void commit(const DormRequest& r);
    QJsonObject courseRow(const CourseRequest& r, bool detail) const;
    QJsonObject dormRow(const DormRequest& r, bool detail) const;
    bool coursePending(qint64 stdPlanId) const;
    // The course sign world's plan as a lesson of the lists, as of the clock or (seeding) with
    // all that is recorded of it (the caller holds the lock).
    ReSignLesson lessonOf(qint64 stdPlanId, bool recorded = false) const;
    // Whether the student may ask to re-sign the lesson now.
    bool offered(const ReSignLesson& l) const;
    bool dormPending(qint64 signDorId) const;
    // The server clock's time (the caller holds the lock).
    QDateTime moment() const { return m_now; }
    // The clock's time: the requests stay on the days they were made, as the lessons do in the
    // course sign world; what comes due shows.
    void tick(const QDateTime& now);

    mutable QMutex m_mutex;
    std::shared_ptr<CourseSignWorld> m_courses;
    std::shared_ptr<DormCheckWorld> m_dorm;
    // Where the applicants' phones and portraits are read when a detail answers: the school's one
    // record of each person, with the changes he made in the app (DemoSchool::studentOfRecord).
    const DevServer* m_server = nullptr;
    QDateTime m_now;
    qint64 m_classmatePlan = 0;
    QHash<qint64, CourseRequest> m_course;      // as of the clock
    QHash<qint64, DormRequest> m_dormReqs;
    QHash<qint64, CourseRequest> m_courseRecorded;   // every request with its moments
    QHash<qint64, DormRequest> m_dormRecorded;
    QDateTime m_nextDue;
    qint64 m_nextCourseReq = 7151;
    qint64 m_nextDormReq = 7251;
};
