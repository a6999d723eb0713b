#pragma once
// The development server's leave service as a small stateful world of the current term:
//   stdLeaveService/saveLeaveApplication       a student files a request for themself
//   stdLeaveService/getStdLeaveApplicationList the session student's requests of the term
//   stdLeaveService/getStdLeaveApplicationDetail
//                                              a request of the session's student, or one
//                                              in whose approval chain the session's user
//                                              has a step; refused otherwise
//   upload/image/stdLeaveImageUploadService    keeps the pictures and answers one "path":
//                                              their addresses on this server, joined by ","
//   stdLeaveService/getLeaveApplicationAll     the approvers' pages, for the session's user
//   stdLeaveService/getLeaveApplicationWaiting only (a student is refused): all requests in
//   stdLeaveService/getLeaveApplicationDealed  whose chain the user has a step; those whose
//                                              waiting step is the user's (with curNoteId);
//                                              those in which the user decided a step
//   stdLeaveService/dealStdLeaveApplication    the waiting step's approver, taken from the
//                                              session, decides that step's note
// A new request gets its number, its length in days counted in half days, state 1 and the
// first step of its approval chain: the class's counselor. When the counselor agrees to a
// request of more than 3 days, a second step opens for the academy leader; the last agreed
// step approves the request, a refused step refuses it. With a relay, the approver of each
// new waiting step gets "QV:LeaveRequestMsg", and the student and the deciding approver get
// "QV:LeaveReqDealResultMsg" for each decision. The seeded requests of several students of the
// demo class show every look and fill more than two pages of the counselor's lists; the school's
// nights away (DemoSchool::nightLeaves) stand as agreed requests, some of students without an
// account, so that every 请假 of a night check has its leave.
#include "devserver/DemoSchool.h"
#include "devserver/LessonRegister.h"
#include "devserver/DevClock.h"
#include "devserver/DevServer.h"
#include "devserver/UploadStore.h"

#include <QDateTime>
#include <QMutex>
#include <QObject>
#include <QPointer>

class ChatRelay;

class LeaveWorld : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kTermId = 31;
    static constexpr qint64 kDemoStudentUserId = 10001;
    static constexpr qint64 kCounselorUserId = 20002;
    static constexpr qint64 kAcademyLeaderUserId = 20003;

    struct Student {
        qint64 userId = 0;
        qint64 stdId = 0;
        QString stdCd;
        QString stdName;
        qint64 classId = 0;
        QString className;
        qint64 counselorUserId = 0;
        QString counselorName;
        qint64 academyLeaderUserId = kAcademyLeaderUserId;
        QString academyLeaderName = QStringLiteral("刘志强");
    };
    struct Step {
        qint64 leaveNoteId = 0;
        QString roleId;
        QString dealRoleName;
        qint64 dealUserId = 0;
        QString dealUserName;
        qint64 dealStatusId = 1;    // 1 waiting, 2 agreed, 3 refused
        QString dealDesc;
        QDateTime dealTime;         // invalid while waiting
    };
    struct Request {
        qint64 leaveId = 0;
        QString leaveCd;
        qint64 userId = 0;          // the student's account
        qint64 stdId = 0;
        qint64 termId = 0;
        qint64 leaveTypeId = 1;
        QDateTime beginTime, endTime, crtTime;
        QString leaveContent;
        QString leaveImages;        // paths joined by ","; relative ones live on this server
        double leaveDays = 0;
        qint64 leaveStatusId = 1;
        QList<Step> steps;
    };

    // Registers the routes on `server` (which owns the world); `seedDemo` adds the demo
    // student with the seeded requests.
    static LeaveWorld& install(DevServer& server, bool seedDemo = true);
    // The world installed on `server`, if any.
    static LeaveWorld* of(DevServer& server);
    // Leave notices go through `relay` from now on (none without one).
    void setRelay(ChatRelay* relay);
    // Requests of more days than this get a second step for the academy leader.
    static constexpr double kCounselorOnlyDays = 3;

    void addStudent(const Student& student);
    // A student of the demo school by account, as this world keeps it.
    static Student schoolStudent(qint64 userId);
    // The body of a leave notice ("QV:LeaveRequestMsg" or "QV:LeaveReqDealResultMsg") about a
    // request this world holds, as the world itself sends it, for a demo notice to `toUserId`,
    // always one the receiver may open (its own, or one whose chain holds it): a request asks the
    // receiver's decision when one waits for it, else names the latest such request waiting; a
    // result tells the latest such request decided. None for another object name or when no
    // request concerns the receiver.
    std::optional<QJsonObject> demoNoticeBody(const QString& objectName, qint64 toUserId) const;
    // Registers (again) the world's routes; a test that scripted one of its paths puts them back.
    void installRoutes();
    QList<Request> requests() const;
    // Days of a leave as the server counts them: the half days the register reads it over
    // (LessonRegister::halfDays: a begin from 12:00 on starts in the afternoon, an end at or
    // before 12:30 ends at noon).
    static double leaveDaysBetween(const QDateTime& begin, const QDateTime& end);

private:
    explicit LeaveWorld(DevServer& server);
    void seedDemoRequests();
    DevReply save(const DevRequest& req);
    DevReply list(const DevRequest& req);
    DevReply detail(const DevRequest& req);
    DevReply upload(const DevRequest& req);
    enum class Page { All, Waiting, Dealt };
    DevReply page(const DevRequest& req, Page which);
    DevReply deal(const DevRequest& req);
    Step counselorStep(const Student& student) const;
    // An agreed leave of the school's record as the request its counselor agreed.
    Request agreedRequest(const Student& student, const DemoSchool::AgreedLeave& leave) const;
    Step academyStep(const Student& student) const;
    // The notice body: the request as an approver's row and the step concerned.
    QJsonObject noticeBody(const Request& r, const Step& s) const;
    void notify(qint64 toUserId, const QString& objectName, const QJsonObject& body);
    void seedClassRequests();
    // The school's nights away (DemoSchool::nightLeaves), each an agreed request.
    void seedNightLeaves();
    // The agreed requests, as the register reads them: their lessons and night checks read 请假
    // by the last approver from the moment it was agreed.
    QList<LessonRegister::Leave> leaves() const;
    // The student of an account, if this world knows one.
    std::optional<Student> accountStudent(qint64 userId) const;
    QJsonObject requestJson(const Request& r, bool withImages) const;
    QJsonObject stepJson(const Request& r, const Step& s) const;
    QString pictureAddresses(const QString& paths) const;
    Request& addRequest(Request r);
    // A moment of the seeds, moved to stand as far before the day the server started as it was
    // written.
    QDateTime at(const char* text) const;

    DevServer& m_server;
    UploadStore& m_uploads;   // the server's one store
    QPointer<ChatRelay> m_relay;
    mutable QMutex m_mutex;
    QHash<qint64, Student> m_students;   // by student record (some students have no account)
    QList<Request> m_requests;
    qint64 m_nextLeaveId = 9001;
    qint64 m_nextNoteId = 70001;
    int m_nextNumber = 1;
    qint64 m_seedDays = 0;   // the seeds' texts' shift: from the day they were written to the register's demo day
};
