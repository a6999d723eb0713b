#pragma once
// The development server's activities, a world kept in memory for the run: the activities of
// school 1001's term 31 with their posters (pictures under "static/activity/"), hosts, levels,
// types, places of resAddressService's list, descriptions and managers; their roles with
// limits, points, ranges and sign-up periods; who created each; and the students' sign-ups.
// Times are set around the moment the world is made, so that "报名中", "进行中", "未开始" and
// "已结束" all occur; the state is reckoned from them at every request.
//   activityService/getActivityForStdAll      every activity of the term      "stdActivityAllPage"
//   activityService/getActivityForStdSelf     those the student signed up for, not yet ended
//                                             (under "stdActivitySelfPage")
//   activityService/getActivityForStdSelfHis  those the student signed up for that ended
//                                             (under "stdActivitySelfPage")
//   activityService/getActivityForSchAll      every activity of the term      "schActivityAllPage"
//   activityService/getActivityForSchSelf     those the user created          "schActivitySelfPage"
//   activityService/getActivityDetailStd      the detail, each role with isExist, enrollAble and
//                                             stdCnt for the session's student ("activityDetail")
//   activityService/getActivityDetailSch      the detail for staff ("activityDetail")
//   activityService/cancelAct                 revokes; only the activity's creator may
//   activityService/stdEnrollAct              signs the session's student up for a role
//   activityService/stdExitAct                withdraws the session's student from an activity
//   activityService/getActivityRoleStdList    the students of a role, with academy and class
//   activityService/getRandomQuestion         three questions of a small bank (two single
//                                             choice, one multiple choice) for a role the
//                                             student holds, inside its sign window
//   activityService/answerQuestion            judges the answers to the questions last served
//                                             for that role and sign type: {"isCorrect": "1"}
//                                             records the sign, "0" records nothing; a set
//                                             is answered once, within its time limit (an
//                                             answer too late opens the photo road too), and
//                                             a sign is recorded once: after it, questions,
//                                             answers and photos of that sign are refused
//   upload/image/stdActivitySignUploadService a face photo (one picture part, kept in the
//                                             server's upload store) records a photo sign, once
//                                             per answer judged wrong for that role and sign
//                                             type, and never without one
// The sign calls take the student from the session (the stdId and userId sent must be the
// session's own) and test the sign window (start: sign type 1, end: 2) with the server's clock;
// an activity held within a day is not signed over a night check the student signed
// (devserver/Whereabouts.h).
// The demo sign-in is 数学建模培训 (kSignActivity, under way), whose start window stays open
// for thirty days and whose 参与者 role (kSignRole) holds the demo student; its place is
// 学生活动中心 (addressId 9, 150 m).
// Pages are of pageSize rows from pageNo 1, newest beginning first. Every route acts for the
// session's user: a student call answers only for the session student's own stdId, a staff
// call only for the session's own userId; any other id is refused. Rights come from the
// session, never from the ids sent: a sign-up or withdrawal holds only within the role's
// sign-up period (after its begin, up to its end), within its limit and range, for an activity
// that takes sign-ups (isMust 0) and is not revoked; a student is in at most one role of an
// activity.
//
//   auto world = ActivityWorld::install(server);     // DemoData does this
#include <QDateTime>
#include "devserver/DevClock.h"
#include "devserver/SignQuestions.h"
#include "devserver/Whereabouts.h"
#include <QHash>
#include <QList>
#include <QMutex>
#include <QSet>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class DevServer;
class LessonRegister;
struct DevRequest;

class ActivityWorld {
public:
    static constexpr qint64 kSchoolId = 1001;
    static constexpr qint64 kTermId = 31;
    static constexpr qint64 kRefused = 5101;
    static constexpr qint64 kBadRequest = 5103;
    static constexpr qint64 kNotInWindow = 5104;
    static constexpr qint64 kSignActivity = 4015;
    static constexpr qint64 kSignRole = 40151;
    static constexpr qint64 kSignAddressId = 9;

    struct Role {
        qint64 actRoleId = 0;
        QString name;
        QString desc;
        std::optional<qint64> limitNum;     // none: no limit
        QString pointsNum;                  // empty: no points
        QString rangeName;                  // empty: anyone
        qint64 classRangeId = 0;
        bool needsEnroll = true;
        QDateTime enrollBegin, enrollEnd;
        QHash<qint64, QDateTime> signUps;   // stdId -> when
        QHash<qint64, QString> resumes;     // stdId -> self-introduction
    };
    struct Activity {
        qint64 activityId = 0;
        QString cd;
        QString name;
        QString poster;                     // path under the server's base URL
        qint64 hostId = 0;
        QString hostName;
        qint64 levelId = 0;
        QString levelName;
        qint64 typeId = 0;
        QString typeName;
        qint64 addressId = 0;
        QString addressName;
        QString addressDetail;
        QDateTime begin, end;
        QString desc;
        QString manager;
        qint64 managerUserId = 0;   // the person in charge: his phone is read from his record when shown
        qint64 crtUserId = 0;
        QString crtUserName;
        QDateTime crtTime;
        int isMust = 0;
        bool revoked = false;
        // Whole minutes as text (empty: not sent) before and after the begin and end times.
        QString signBeginBefore, signBeginAfter, signEndBefore, signEndAfter;
        QList<Role> roles;
    };

    using Question = SignQuestion;
    // A sign recorded for a student: by right answers, or by a face photo.
    struct Sign {
        qint64 stdId = 0;
        qint64 actRoleId = 0;
        qint64 signType = 0;
        QDateTime at;           // when it was made: a sign of an activity over days holds the student there then
        bool byPhoto = false;
        QString partName;       // the photo's part, its label and what its bytes are
        QString contentType;
        QByteArray format;
        QSize size;
    };

    // The world as of the server's clock, with its routes on the server; it follows the clock
    // from then on.
    static std::shared_ptr<ActivityWorld> install(DevServer& server);
    explicit ActivityWorld(const QDateTime& now);

    QList<Activity> activities() const;
    // "报名中", "进行中", "未开始", "已结束" or "已撤销" as of `at`, with its id.
    static QPair<qint64, QString> stateOf(const Activity& a, const QDateTime& at);
    // The activities a student signed up for, and those a user created, newest first.
    QList<qint64> signedUpBy(qint64 stdId) const;
    QList<qint64> createdBy(qint64 userId) const;
    QList<Sign> signs() const;
    // Revokes an activity, as its creator's cancelAct does (the demo's cancel notice names one
    // revoked); false when there is no such activity or it is revoked already.
    bool revoke(qint64 activityId);
    static std::optional<Question> question(qint64 id);
    // Whether `at` lies strictly inside the start (1) or end (2) sign window.
    static bool signWindowOpen(const Activity& a, qint64 signType, const QDateTime& at);
    // Where the student is held by the activities: each held within one day that the student
    // signed (at its start or end) or is signed up for and not revoked, for its hours. One that
    // runs over days holds its people at its start and its end only, not day and night: none.
    QList<Whereabouts::Place> placesOf(qint64 stdId) const;

private:
    // The activities around the school's one demo day (the register's), off the demo student's
    // agreed leave as the register reads it.
    void seed(const LessonRegister& lessons);
    // The clock's time; the activities keep the dates they were seeded with.
    void tick(const QDateTime& now);
    void routes(DevServer& server, const std::shared_ptr<ActivityWorld>& self);
    QList<qint64> newestFirst(const std::function<bool(const Activity&)>& keep) const;
    // The activity named by the request's "activityId"; the caller holds the lock.
    Activity* activityOf(const DevRequest& r);
    // The student's side (ActivityStudent.cpp) and the staff's (ActivityStaff.cpp).
    void studentRoutes(DevServer& server, const std::shared_ptr<ActivityWorld>& self);
    void signRoutes(DevServer& server, const std::shared_ptr<ActivityWorld>& self);
    void staffRoutes(DevServer& server, const std::shared_ptr<ActivityWorld>& self);

    mutable QMutex m_mutex;
    QDateTime m_now;
    QHash<qint64, Activity> m_activities;
    ServedQuestionSets m_served;              // under "stdId/actRoleId/signType"
    QSet<QString> m_judgedWrong;              // such keys whose answer was judged wrong: a photo may follow
    int m_questionRequests = 0;
    QList<Sign> m_signs;
    std::shared_ptr<Whereabouts> m_places;    // the server's; none in a world made without one
    // The server's register, whose agreed leaves a sign is refused under; none in a world made without one.
    std::shared_ptr<LessonRegister> m_register;
    // Where the persons in charge are read (their phones as they last changed them).
    const DevServer* m_server = nullptr;
};
