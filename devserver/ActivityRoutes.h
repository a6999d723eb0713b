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
#include <QHash>
#include <QList>
#include <QMutex>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class DevServer;

class ActivityWorld {
public:
    static constexpr qint64 kSchoolId = 1001;
    static constexpr qint64 kTermId = 31;
    static constexpr qint64 kRefused = 5101;
    static constexpr qint64 kBadRequest = 5103;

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
        QString manager, managerTel;
        qint64 crtUserId = 0;
        QString crtUserName;
        QDateTime crtTime;
        int isMust = 0;
        bool revoked = false;
        // Whole minutes as text (empty: not sent) before and after the begin and end times.
        QString signBeginBefore, signBeginAfter, signEndBefore, signEndAfter;
        QList<Role> roles;
    };

    // The world as of `now`, with its routes on the server.
    static std::shared_ptr<ActivityWorld> install(DevServer& server,
                                                  const QDateTime& now = QDateTime::currentDateTime());
    explicit ActivityWorld(const QDateTime& now);

    QList<Activity> activities() const;
    // "报名中", "进行中", "未开始", "已结束" or "已撤销" as of `at`, with its id.
    static QPair<qint64, QString> stateOf(const Activity& a, const QDateTime& at);
    // The activities a student signed up for, and those a user created, newest first.
    QList<qint64> signedUpBy(qint64 stdId) const;
    QList<qint64> createdBy(qint64 userId) const;

private:
    void seed();
    void routes(DevServer& server, const std::shared_ptr<ActivityWorld>& self);
    QList<qint64> newestFirst(const std::function<bool(const Activity&)>& keep) const;
    void detailRoutes(DevServer& server, const std::shared_ptr<ActivityWorld>& self);

    mutable QMutex m_mutex;
    QDateTime m_now;
    QHash<qint64, Activity> m_activities;
};
