#pragma once
// The re-sign world of the development server, kept in memory for the run: students' requests
// to re-sign a lesson (service "signCourseReqService") or a dormitory check sign (service
// "signDormitorySupplementService"), and the teachers' and counselors' decisions on them.
//
// Course: the demo student's lessons of today (a fixture of the world: plan, course, teacher
// T0001 with staff record 601, times, sign state) are offered unless a request for them is
// pending; a request goes to the lesson's teacher. Dormitory: the demo student's sign entries of
// the dormitory check world whose check ended today and whose state is not 1 are offered unless a
// request for them is pending; a request goes to the counselor of the student's class (C0001).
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
// Seeds: the demo student's two lessons of today and one dormitory entry (the check that ended
// today) are offered; the history holds a request in each handling state (pending, agreed,
// refused, expired) in both kinds; a classmate's requests wait for the same teacher and
// counselor. For the staff's lists: 14 pending course requests to T0001 from seven students of
// 软件1601 and 软件1602 (some without accounts, one without a phone or a reason) and handled ones
// in every state; at least 12 pending dormitory requests to C0001 from the classmates, and
// agreed ones. Portraits are served under static/portrait/.
//
//   auto dorm = DormCheckWorld::install(server);
//   auto world = ReSignWorld::install(server, dorm);     // DemoData does this
#include "devserver/DemoAccounts.h"

#include <QDateTime>
#include "devserver/DevClock.h"
#include <QElapsedTimer>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QMutex>
#include <memory>
#include <optional>

class DevServer;
class DormCheckWorld;

class ReSignWorld {
public:
    static constexpr qint64 kTermId = 31;
    // The demo student's lessons of today, offered for a re-sign.
    static constexpr qint64 kMorningPlan = 9201;     // 操作系统, not signed
    static constexpr qint64 kAfternoonPlan = 9202;   // 计算机网络, late
    // Earlier lessons of the term, whose requests fill the history (9211-9214).
    static constexpr qint64 kPastPlans = 9211;
    // A classmate's (10011) lesson of today, with a pending request to the same teacher.
    static constexpr qint64 kClassmatePlan = 9221;
    static constexpr qint64 kClassmateUserId = 10011;
    // Seeded requests: the demo student's course requests 7101-7104 (pending, agreed, refused,
    // expired), the classmate's 7105; dormitory requests 7201-7204 in the same states, the
    // classmate's 7205.
    static constexpr qint64 kFirstCourseReq = 7101;
    static constexpr qint64 kFirstDormReq = 7201;
    // The teacher's and counselor's own seeds: twelve pending course requests of six students
    // (7111-7122, lessons 9231-9242) and four handled ones (7123-7126: agreed, refused, expired,
    // agreed); pending dormitory requests of the classmates' unsigned entries of ended checks and
    // agreed ones of their signed entries (from 7211).
    static constexpr qint64 kStaffCourseReqs = 7111;
    static constexpr int kStaffPendingCourse = 12;
    static constexpr qint64 kStaffPlans = 9231;
    static constexpr qint64 kStaffDormReqs = 7211;
    // Whether a request is one of the staff's own seeds (requests made while the world runs
    // take ids from 7151 and 7251 on).
    static bool isStaffSeed(qint64 reqId)
    {
        return (reqId >= kStaffCourseReqs && reqId < kStaffCourseReqs + kStaffPendingCourse + 4)
               || (reqId >= kStaffDormReqs && reqId < 7251);
    }

    struct Lesson {
        qint64 stdPlanId = 0;
        qint64 userId = 0;         // the student whose lesson it is
        qint64 stdId = 0;
        QString stdName;
        QString stdCd;
        QString courseCd;
        QString courseName;
        QString classroomName;
        QString className;
        QString tel;               // empty: none
        QString photo;             // the portrait's path on this server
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
    static std::shared_ptr<ReSignWorld> install(DevServer& server, std::shared_ptr<DormCheckWorld> dorm);

    ReSignWorld(std::shared_ptr<DormCheckWorld> dorm, const QDateTime& now);
    ~ReSignWorld();

    Lesson lesson(qint64 stdPlanId) const;
    std::optional<CourseRequest> courseRequest(qint64 reqId) const;
    std::optional<DormRequest> dormRequest(qint64 reqId) const;
    QList<CourseRequest> courseRequests() const;
    QList<DormRequest> dormRequests() const;

private:
    void seed();
    void seedStaffSide();
    void routes(DevServer& server, const std::shared_ptr<ReSignWorld>& self);
    QJsonObject courseRow(const CourseRequest& r, bool detail) const;
    QJsonObject dormRow(const DormRequest& r, bool detail) const;
    bool coursePending(qint64 stdPlanId) const;
    bool dormPending(qint64 signDorId) const;
    // The server clock's time (the caller holds the lock).
    QDateTime moment() const { return m_now; }
    // The clock's time; on a new day every lesson and request moves by the days passed.
    void tick(const QDateTime& now);

    mutable QMutex m_mutex;
    std::shared_ptr<DormCheckWorld> m_dorm;
    QDateTime m_now;
    DevWorldDay m_day;
    QHash<qint64, Lesson> m_lessons;
    QHash<qint64, CourseRequest> m_course;
    QHash<qint64, DormRequest> m_dormReqs;
    qint64 m_nextCourseReq = 7151;
    qint64 m_nextDormReq = 7251;
};
