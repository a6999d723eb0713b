/*
 * Keeps the requests by which students ask to have a missed sign-in put right, for lessons and for
 * dormitory checks, and answers the web calls that list, file and decide them. Requests live
 * twice: the recorded maps hold them with their final outcome, and the shown maps hold what is
 * visible at the current clock, rebuilt by refreshAll(). Handlers read the shown maps under
 * m_mutex, and commit() writes a new or decided request to both. An agreed decision is also passed
 * on to the course or dormitory world, which own the sign states. install() is the way in: it
 * seeds the world, sets its server, registers the routes and follows the clock.
 */
#include "devserver/ReSignWorld.h"

#include "devserver/CourseSignWorld.h"
#include "devserver/DemoSchool.h"
#include "devserver/DevServer.h"
#include "devserver/DormCheckWorld.h"
#include "devserver/LessonRegister.h"

#include <QJsonArray>
#include <QMutexLocker>
#include <QSet>

#include <algorithm>
#include <type_traits>

// Names unique in the library: the server's sources compile in batches.
namespace {
const QString kRsCourseService = QStringLiteral("velmora-webapp/app/service/signCourseReqService/");
const QString kRsDormService = QStringLiteral("velmora-webapp/app/service/signDormitorySupplementService/");
const QString kRsTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Codes of the world's refusals (never 200, 401 or 403).
constexpr qint64 kRsRefused = 5201;
// Given both when a lesson or entry can't be asked for and when a request has already been
// decided; the message tells the two apart.
constexpr qint64 kRsNotOpen = 5202;
constexpr qint64 kRsBadRequest = 5203;

DevReply rsNotYours() { return DevReply::failure(kRsRefused, QStringLiteral("无权操作他人的补签申请")); }
DevReply rsNotOpen() { return DevReply::failure(kRsNotOpen, QStringLiteral("该记录不可申请补签")); }
DevReply rsBad(const QString& what) { return DevReply::failure(kRsBadRequest, what); }

// An invalid time becomes an empty string, so row keys that are sent unconditionally still hold a
// string.
QString rsTime(const QDateTime& t) { return t.isValid() ? t.toString(kRsTimeFormat) : QString(); }

// A number parameter, or -1 when it is missing or not a number.
qint64 rsInt(const QJsonObject& params, const char* key)
{
    const QJsonValue v = params.value(QLatin1String(key));
    // A number sent as a JSON string also gives -1, and a fraction is cut toward zero, so 2.9
    // reads as 2.
    return v.isDouble() ? qint64(v.toDouble()) : -1;
}

// Lesson states and dormitory states are numbered differently: 请假 is 4 here but 2 in
// rsDormStateName, so a code must go to the table of its own kind.
QString rsCourseStateName(qint64 code)
{
    switch (code) {
    case 0: return QStringLiteral("未签到");
    case 1: return QStringLiteral("已签到");
    case 2: return QStringLiteral("迟到");
    case 3: return QStringLiteral("早退");
    case 4: return QStringLiteral("请假");
    default: return QStringLiteral("未知");
    }
}

// Codes outside 0 to 2 read 未知; the seeded dormitory request with a state of 5 before it shows
// this.
QString rsDormStateName(qint64 code)
{
    switch (code) {
    case 0: return QStringLiteral("未签到");
    case 1: return QStringLiteral("已签到");
    case 2: return QStringLiteral("请假");
    default: return QStringLiteral("未知");
    }
}

// Expired has no case of its own: the seeds use 4 for it, and any code other than 1, 2 or 3 reads
// the same.
QString rsDealName(qint64 code)
{
    switch (code) {
    case 1: return QStringLiteral("处理中");
    case 2: return QStringLiteral("已同意");
    case 3: return QStringLiteral("已拒绝");
    default: return QStringLiteral("已过期");
    }
}

// Who decides the requests of a student of `classId`: the class's counselor.
qint64 rsCounselorOf(qint64 classId)
{
    for (const DemoAccounts::Account& a : DemoAccounts::all()) {
        if (a.role == DemoAccounts::Role::Counselor && a.classId == classId) return a.userId;
    }
    // Handlers turn away a session with user 0 first, so a request that gets 0 as its decider
    // can't be decided by anyone.
    return 0;
}

// Cuts one page out of the full list. With 12 rows, page 2 of size 10 runs from index 10 and stops
// at 12, giving 2 rows and a total of 12. A page past the end has no rows but keeps the total.
// Missing parameters arrive as -1 and fall back to page 1 and size 10; a size above 100 also
// becomes 10, not 100.
QJsonObject rsPage(const QJsonArray& all, qint64 pageNo, qint64 pageSize)
{
    if (pageNo < 1) pageNo = 1;
    if (pageSize < 1 || pageSize > 100) pageSize = 10;
    QJsonArray rows;
    for (qint64 i = (pageNo - 1) * pageSize; i < all.size() && i < pageNo * pageSize; ++i) rows.append(all.at(i));
    return QJsonObject{{"pageNo", pageNo}, {"pageSize", pageSize}, {"total", all.size()}, {"rows", rows}};
}
} // namespace

// m_server isn't set yet while this runs, so seeding must not build rows with detail, which read
// through it.
ReSignWorld::ReSignWorld(std::shared_ptr<CourseSignWorld> courses, std::shared_ptr<DormCheckWorld> dorm,
                         const QDateTime& now)
    : m_courses(std::move(courses)), m_dorm(std::move(dorm)), m_now(now)
{
    seed();
    // seed() fills the shown maps with final outcomes, whatever the hour. They have to be copied
    // to the recorded maps before refreshAll(), which clears the shown maps and rebuilds them from
    // the recorded ones.
    m_courseRecorded = m_course;
    m_dormRecorded = m_dormReqs;
    refreshAll();
}

ReSignWorld::~ReSignWorld() = default;

std::shared_ptr<ReSignWorld> ReSignWorld::install(DevServer& server, std::shared_ptr<CourseSignWorld> courses,
                                                  std::shared_ptr<DormCheckWorld> dorm)
{
    auto world = std::make_shared<ReSignWorld>(std::move(courses), std::move(dorm), server.clock().now());
    // Set before the routes are registered, because the detail rows dereference it.
    world->m_server = &server;
    world->routes(server, world);
    server.clock().follow<ReSignWorld>(world, [](ReSignWorld& w, const QDateTime& now) { w.tick(now); });
    server.addWorld(world);
    return world;
}

void ReSignWorld::tick(const QDateTime& now)
{
    QMutexLocker lock(&m_mutex);
    // m_nextDue looks only forward, so a clock set back needs a full rebuild: requests made after
    // the new time must vanish and later decisions must turn pending again. Going forward, a
    // rebuild is needed only once the next due time is reached; with 18:00 due, a tick at 17:59
    // changes nothing and one at 18:00 rebuilds.
    const bool back = now < m_now;
    m_now = now;
    // The requests stay on the days they were made; what comes due shows.
    if (back || (m_nextDue.isValid() && m_nextDue <= now)) refreshAll();
}

namespace {
// A request as of `now`: none before it was made; pending until its decision's time.
template <class Request>
std::optional<Request> rsAsOf(const Request& r, const QDateTime& now, QDateTime& nextDue)
{
    // Keeps in nextDue the earliest time still ahead, across all the requests passed with the same
    // variable. At 12:00, a request made at 11:00 and decided at 16:00 puts 16:00 there, unless an
    // earlier time is already noted.
    const auto due = [&](const QDateTime& t) {
        if (t.isValid() && t > now && (!nextDue.isValid() || t < nextDue)) nextDue = t;
    };
    // Both times are noted before the early return below. A request not made yet must still set
    // the moment it appears, or tick() wouldn't know to rebuild for it.
    due(r.crtTime);
    due(r.dealTime);
    if (!DemoSchool::happened(r.crtTime, now)) return std::nullopt;
    // The change is made on a copy; the recorded request keeps its decision, so a later rebuild
    // can show it.
    Request shown = r;
    // Made at 10:40 and decided at 15:40, a request seen at 12:00 has status 1 and neither name
    // nor time of a decision, so lists and coursePending() treat it like one nobody has handled.
    if (!DemoSchool::happened(r.dealTime, now)) {
        shown.dealStatus = 1;
        shown.dealUserName.clear();
        shown.dealTime = {};
        // The branch is dropped when the template is built for a dormitory request, so that type
        // need not have a signAfter field.
        if constexpr (std::is_same_v<Request, ReSignWorld::CourseRequest>) shown.signAfter.reset();
    }
    return shown;
}
} // namespace

// Rebuilds both shown maps as of m_now. m_nextDue is cleared first and gathered again over the two
// loops, so it covers lessons and dormitory together. Once the world is shared, the caller must
// hold m_mutex, as tick() does.
void ReSignWorld::refreshAll()
{
    m_nextDue = {};
    m_course.clear();
    m_dormReqs.clear();
    for (const CourseRequest& r : std::as_const(m_courseRecorded)) {
        if (const auto shown = rsAsOf(r, m_now, m_nextDue)) m_course.insert(r.reqId, *shown);
    }
    for (const DormRequest& r : std::as_const(m_dormRecorded)) {
        if (const auto shown = rsAsOf(r, m_now, m_nextDue)) m_dormReqs.insert(r.reqId, *shown);
    }
}

// Both maps must be written: a request put only in the shown map would be lost at the next
// refreshAll(), and one put only in the recorded map would stay unseen until then. The caller
// holds m_mutex. For a decision, r is the very element of the shown map that the handler has just
// changed.
void ReSignWorld::commit(const CourseRequest& r)
{
    m_courseRecorded.insert(r.reqId, r);
    m_course.insert(r.reqId, r);
}

void ReSignWorld::commit(const DormRequest& r)
{
    m_dormRecorded.insert(r.reqId, r);
    m_dormReqs.insert(r.reqId, r);
}

// Joins a student's plan with the school's tables into one flat lesson. Seeding asks for the
// Recorded view, since its requests may belong to lessons that are still ahead of the clock; the
// handlers work from the Now view.
ReSignWorld::ReSignLesson ReSignWorld::lessonOf(qint64 stdPlanId, bool recorded) const
{
    const QJsonObject p = m_courses->plan(stdPlanId, recorded ? CourseSignWorld::View::Recorded : CourseSignWorld::View::Now);
    ReSignLesson l;
    // An unknown plan gives the default lesson. Callers recognise it by a stdPlanId of 0, so that
    // must stay the default.
    if (p.isEmpty()) return l;
    // The plan carries its times as text in kRsTimeFormat. A missing or empty one parses to an
    // invalid QDateTime, which courseRow() tests before sending the sign times.
    const auto time = [&p](const char* key) { return QDateTime::fromString(p.value(QLatin1String(key)).toString(), kRsTimeFormat); };
    l.stdPlanId = stdPlanId;
    l.stdId = p.value("stdId").toInteger();
    const std::optional<DemoSchool::Student> who = DemoSchool::studentOfRecord(l.stdId);
    // 0 stands for a student who isn't found; it can't equal the user of a live session, so
    // ownership checks fail for such a lesson.
    l.userId = who ? who->userId : 0;
    l.stdName = p.value("stdName").toString();
    l.stdCd = p.value("stdCd").toString();
    const DemoSchool::Course* course = DemoSchool::course(p.value("courseId").toInteger());
    l.courseCd = course ? course->code : QString();
    l.courseName = p.value("courseName").toString();
    l.classroomName = p.value("classroomName").toString();
    l.className = p.value("className").toString();
    l.staffId = p.value("tchId").toInteger();
    l.staffName = p.value("tchName").toString();
    const std::optional<DemoSchool::Staff> teacher = DemoSchool::staffOfRecord(l.staffId);
    l.staffCd = teacher ? teacher->code : QString();
    l.teacherUserId = teacher ? teacher->userId : 0;
    l.begin = time("beginTime");
    l.end = time("endTime");
    l.signStatus = p.value("signStatus").toInteger();
    l.firstSign = time("firstSignTime");
    l.lastSign = time("lastSignTime");
    return l;
}

// Writes straight into the shown maps and gives decided requests their outcome at once, even if
// the decision lies ahead of m_now. The constructor's copy and refreshAll() then hide what hasn't
// happened yet.
void ReSignWorld::seed()
{
    // The demo student's course requests in each handling state, on lessons of the term, and the
    // classmate's on today's English lesson; each made an hour after its lesson and shown from
    // then on.
    const auto course = [&](qint64 reqId, qint64 plan, const char* reason, qint64 deal, qint64 before,
                            std::optional<qint64> after) {
        const ReSignLesson l = lessonOf(plan, true);
        CourseRequest r;
        r.reqId = reqId;
        r.stdPlanId = plan;
        r.reqReason = QString::fromUtf8(reason);
        r.dealStatus = deal;
        r.signBefore = before;
        r.signAfter = after;
        r.dealUserId = l.teacherUserId;
        // For a lesson ending at 09:40 the request is made at 10:40 and, if agreed or refused,
        // decided at 15:40.
        r.crtTime = l.end.addSecs(3600);
        // Only agreed (2) and refused (3) requests have a decider's name and time; pending (1) and
        // expired (4) ones keep dealTime unset.
        if (deal == 2 || deal == 3) {
            r.dealUserName = l.staffName;
            r.dealTime = r.crtTime.addSecs(5 * 3600);
        }
        m_course.insert(reqId, r);
    };
    // The state before is read from the recorded lesson here, while the agreed request below gives
    // 0 by hand, because its lesson already reads signed.
    course(kFirstCourseReq, kPendingPlan, "手机没电未能签到，已到课", 1, lessonOf(kPendingPlan, true).signStatus, std::nullopt);
    // Agreed: the lesson reads signed; refused: it keeps its state (left early).
    course(kFirstCourseReq + 1, DemoSchool::kPastPlans + 0, "定位失败，课堂上已点名", 2, 0, 1);
    course(kFirstCourseReq + 2, DemoSchool::kEnglishEarlyPlan, "", 3, lessonOf(DemoSchool::kEnglishEarlyPlan, true).signStatus,
           std::nullopt);
    course(kFirstCourseReq + 3, DemoSchool::kPastPlans + 3, "签到时网络异常", 4, lessonOf(DemoSchool::kPastPlans + 3, true).signStatus,
           std::nullopt);
    const QList<qint64> englishToday = m_courses->lessonPlans(m_courses->demoDayLesson(CourseSignWorld::kEnglishCourse));
    for (const QJsonObject& p : m_courses->plansOfUser(kClassmateUserId, CourseSignWorld::View::Recorded)) {
        const qint64 id = p.value("stdPlanId").toInteger();
        // Stays at its initial value when none of the classmate's plans is on today's English
        // lesson. Once found it is kept even if no request is made for it below, and
        // seedStaffSide() uses it to leave that plan alone.
        if (englishToday.contains(id)) m_classmatePlan = id;
    }
    // A request waits only where its student may ask one, as 补签申请 offers: not on a seat read
    // attended or 请假 (a server started late in the day reads the classmate's English signed).
    const qint64 classmateState = m_classmatePlan ? lessonOf(m_classmatePlan, true).signStatus : 0;
    if (m_classmatePlan && !LessonRegister::attendedState(classmateState) && classmateState != 4) {
        course(kFirstCourseReq + 4, m_classmatePlan, "答题超时", 1, classmateState, std::nullopt);
    }

    // The dormitory requests: the demo student's earlier entries (signed, not signed, on leave,
    // unknown state), and the classmate's entry of the check that ended today.
    const qint64 me = DemoAccounts::kStudent;
    const qint64 counselor = rsCounselorOf(DemoAccounts::kClassId);
    const auto dormReq = [&](qint64 reqId, qint64 signDorId, qint64 userId, const char* reason, qint64 deal,
                             qint64 before) {
        DormRequest r;
        r.reqId = reqId;
        r.signDorId = signDorId;
        r.userId = userId;
        r.reqReason = QString::fromUtf8(reason);
        r.dealStatus = deal;
        r.signBefore = before;
        r.dealUserId = counselor;
        // The request knows only the entry; the check, whose end sets the times, is reached
        // through the entry's rptSignDorId.
        const DormCheckWorld::Check c = m_dorm->check(m_dorm->entry(signDorId).rptSignDorId);
        r.crtTime = c.end.addSecs(1800);
        if (deal == 2 || deal == 3) {
            // Decided the same night, so that yesterday's decision stands at any hour of today.
            r.dealUserName = DemoSchool::nameOfUser(counselor);
            // A check that ends at 22:00 has its request made at 22:30 and decided at 23:30.
            r.dealTime = r.crtTime.addSecs(3600);
        }
        m_dormReqs.insert(reqId, r);
    };
    dormReq(kFirstDormReq, DormCheckWorld::kPastEntries + 1, me, "在图书馆自习，回寝后已过签到时间", 1, 0);
    dormReq(kFirstDormReq + 1, DormCheckWorld::kPastEntries, me, "签到记录有误", 2, 0);
    dormReq(kFirstDormReq + 2, DormCheckWorld::kPastEntries + 2, me, "", 3, 2);
    // 5 is no known dormitory state, so the row's state before reads 未知.
    dormReq(kFirstDormReq + 3, DormCheckWorld::kPastEntries + 3, me, "请假返校", 4, 5);
    for (const DormCheckWorld::Entry& e : m_dorm->entriesOfUser(kClassmateUserId)) {
        if (e.rptSignDorId == DormCheckWorld::kEndedCheck) {
            // The state before is the one the entry had when the check ended, not the one it has
            // now, so a later change to the entry doesn't alter what the request says.
            dormReq(kFirstDormReq + 4, e.signDorId, kClassmateUserId, "宿舍门禁故障", 1,
                    m_dorm->entryAt(e.signDorId, m_dorm->check(e.rptSignDorId).end).signStatus);
        }
    }
    // Has to come last: it skips the classmate's plan found above and the classmate's entry of the
    // ended check, which already has its request.
    seedStaffSide();
}

// The teacher's and the counselor's lists: enough pending requests for a second page, and
// handled ones in every state.
void ReSignWorld::seedStaffSide()
{
    // An empty reason is a valid one: the handlers that file requests only insist on a string.
    static const char* const kReasons[] = {"手机没电未能签到，已到课", "定位一直失败", "", "答题时网络中断",
                                           "课堂上已点名，系统未记录", "签到时手机故障"};
    // The ids count up from here and must stay clear of those given in seed() and those handed out
    // to new requests, because inserting an id already present replaces that request.
    qint64 reqId = kStaffCourseReqs;
    const auto addRequest = [&](const ReSignLesson& l, const char* reason, qint64 deal, std::optional<qint64> after,
                                int minutesAfterEnd) {
        CourseRequest r;
        r.reqId = reqId++;
        r.stdPlanId = l.stdPlanId;
        r.reqReason = QString::fromUtf8(reason);
        r.dealStatus = deal;
        // Agreed requests are seeded on lessons that already read signed, so the lesson can't tell
        // the state before; it is put down as 0, not signed.
        r.signBefore = deal == 2 ? 0 : l.signStatus;
        r.signAfter = after;
        r.dealUserId = l.teacherUserId;
        r.crtTime = l.end.addSecs(60 * minutesAfterEnd);
        if (deal == 2 || deal == 3) {
            r.dealUserName = l.staffName;
            r.dealTime = r.crtTime.addSecs(3 * 3600);
        }
        m_course.insert(r.reqId, r);
    };
    // The students' plans of the demo teacher's lessons, in time order, with what is recorded of
    // them (a request on a lesson of today shows once made, after the lesson); a plan takes one
    // request at most.
    QList<ReSignLesson> plans;
    for (const QJsonObject& p : m_courses->teacherLessonPlans(DemoAccounts::kTeacherRecordId, CourseSignWorld::View::Recorded)) {
        const ReSignLesson l = lessonOf(p.value("stdPlanId").toInteger(), true);
        // The demo student's lessons and the classmate's plan are dealt with in seed(), so they
        // are kept out of the pool here.
        if (l.stdId != DemoAccounts::kStudentRecordId && l.stdPlanId != m_classmatePlan) plans << l;
    }
    QSet<qint64> used;
    // Hands out the earliest lesson not yet taken whose state is among those given, for one
    // student or, with stdId 0, for anyone. It marks the lesson as used, so the order of the calls
    // below decides who gets which. Nothing is returned when none fits, and the request is then
    // simply left out.
    const auto take = [&](qint64 stdId, const QSet<qint64>& states) -> std::optional<ReSignLesson> {
        for (const ReSignLesson& l : std::as_const(plans)) {
            if ((stdId == 0 || l.stdId == stdId) && states.contains(l.signStatus) && !used.contains(l.stdPlanId)) {
                used.insert(l.stdPlanId);
                return l;
            }
        }
        return std::nullopt;
    };
    // Twelve pending: two lessons not signed of each of six students. A request waits only where
    // a student may ask one (补签申请 offers a seat neither attended, 已签到, 迟到 or 早退, nor 请假).
    int k = 0;
    for (qint64 stdId : {502, 511, 512, 521, 522, 523}) {
        for (int i = 0; i < 2; ++i) {
            // k moves on even when no lesson is found, so each slot keeps its reason and delay.
            // The delays run from 20 minutes after the lesson at k = 0 to 97 at k = 11, and the
            // six reasons are gone through twice.
            if (const auto l = take(stdId, {0})) addRequest(*l, kReasons[k % 6], 1, std::nullopt, 20 + 7 * k);
            ++k;
        }
    }
    // Handled ones in every state: agreed on lessons that read signed, refused, expired.
    if (const auto l = take(0, {1})) addRequest(*l, "定位失败，已到课", 2, 1, 30);
    if (const auto l = take(0, {2})) addRequest(*l, "", 3, std::nullopt, 45);
    if (const auto l = take(0, {0})) addRequest(*l, "忘记签到", 4, std::nullopt, 60);
    if (const auto l = take(0, {1})) addRequest(*l, "手机没电", 2, 1, 15);

    // The counselor's: the classmates' entries of the checks of today and before, each request
    // made after its check has ended.
    const qint64 counselor = rsCounselorOf(DemoAccounts::kClassId);
    qint64 dormId = kStaffDormReqs;
    static const char* const kDormReasons[] = {"在图书馆自习，回寝晚了", "宿舍门禁故障", "", "参加社团活动", "签到时手机没电"};
    int j = 0;
    // The classmates with accounts (who can have asked), in the roster's order.
    QList<qint64> classmates;
    for (const DemoSchool::Student& st : DemoSchool::roster(DemoAccounts::kClassId)) {
        if (st.userId != 0 && st.userId != DemoAccounts::kStudent) classmates << st.userId;
    }
    for (qint64 userId : std::as_const(classmates)) {
        for (const DormCheckWorld::Entry& e : m_dorm->entriesOfUser(userId)) {
            const DormCheckWorld::Check c = m_dorm->check(e.rptSignDorId);
            // Only checks of later days are passed over. One of today that hasn't ended is seeded
            // too, and refreshAll() keeps it hidden until its request is made.
            if (c.signDate > m_now.date()) continue;
            // seed() has already made the request for this entry; a second here would leave two
            // for the same one.
            if (userId == kClassmateUserId && e.rptSignDorId == DormCheckWorld::kEndedCheck) continue;   // 7205
            // What the entry read when the request was made; one that read 请假 was never offered.
            const qint64 then = m_dorm->entryAt(e.signDorId, c.end.addSecs(600 + 60 * j)).signStatus;
            if (!DormCheckWorld::attendedState(then) && !DormCheckWorld::offeredForReSign(then)) continue;
            DormRequest r;
            r.reqId = dormId++;
            r.signDorId = e.signDorId;
            r.userId = userId;
            r.reqReason = QString::fromUtf8(kDormReasons[j % 5]);
            r.dealUserId = counselor;
            r.crtTime = c.end.addSecs(600 + 60 * j);
            if (DormCheckWorld::attendedState(then)) {
                // Signed because the counselor agreed.
                r.dealStatus = 2;
                r.signBefore = 0;
                r.dealUserName = DemoSchool::nameOfUser(counselor);
                r.dealTime = r.crtTime.addSecs(2 * 3600);
            } else {
                r.dealStatus = 1;
                r.signBefore = then;
            }
            m_dormReqs.insert(r.reqId, r);
            // Counts only the requests really made, so skipped entries leave no gap in the delays
            // or in the cycle of reasons.
            ++j;
        }
    }
}

// The locking front for outside callers. The handlers hold m_mutex already and call lessonOf()
// directly.
ReSignWorld::ReSignLesson ReSignWorld::lesson(qint64 stdPlanId) const
{
    QMutexLocker lock(&m_mutex);
    return lessonOf(stdPlanId);
}

qint64 ReSignWorld::classmatePlan() const
{
    QMutexLocker lock(&m_mutex);
    return m_classmatePlan;
}

// Looks in the shown map, so a seeded request not yet made at the current clock is not found. The
// result is a copy, which stays valid after the lock is released.
std::optional<ReSignWorld::CourseRequest> ReSignWorld::courseRequest(qint64 reqId) const
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_course.constFind(reqId);
    if (it == m_course.constEnd()) return std::nullopt;
    return *it;
}

std::optional<ReSignWorld::DormRequest> ReSignWorld::dormRequest(qint64 reqId) const
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_dormReqs.constFind(reqId);
    if (it == m_dormReqs.constEnd()) return std::nullopt;
    return *it;
}

// Gives the requests visible at the current clock, with decisions still ahead shown as pending.
QList<ReSignWorld::CourseRequest> ReSignWorld::courseRequests() const
{
    QMutexLocker lock(&m_mutex);
    return m_course.values();
}

QList<ReSignWorld::DormRequest> ReSignWorld::dormRequests() const
{
    QMutexLocker lock(&m_mutex);
    return m_dormReqs.values();
}

// The lesson need only have begun: one that starts at 08:00 is offered at 08:05 but not at 07:59,
// and no longer on the next day. A refused request doesn't stand in the way of a new one, since
// only pending ones count. The caller holds m_mutex.
bool ReSignWorld::offered(const ReSignLesson& l) const
{
    // Today's lessons that have begun, not attended by the one rule of attendance (a 迟到 or 早退
    // counts as attended, as for evaluation) nor on leave, with no pending request.
    return l.stdPlanId != 0 && l.begin.date() == m_now.date() && l.begin <= m_now
           && !LessonRegister::attendedState(l.signStatus) && l.signStatus != 4 && !coursePending(l.stdPlanId);
}

// Reads the shown map, so a request whose recorded decision is still ahead counts as pending. The
// caller holds m_mutex.
bool ReSignWorld::coursePending(qint64 stdPlanId) const
{
    for (const CourseRequest& r : m_course) {
        if (r.stdPlanId == stdPlanId && r.dealStatus == 1) return true;
    }
    return false;
}

bool ReSignWorld::dormPending(qint64 signDorId) const
{
    for (const DormRequest& r : m_dormReqs) {
        if (r.signDorId == signDorId && r.dealStatus == 1) return true;
    }
    return false;
}

// Builds the reply row from two sources: the lesson as it reads now, and the states before and
// after as the request stored them. After an agreement the row therefore still tells what the
// lesson was before. The caller holds m_mutex, and the detail part needs m_server.
QJsonObject ReSignWorld::courseRow(const CourseRequest& r, bool detail) const
{
    const ReSignLesson l = lessonOf(r.stdPlanId);
    QJsonObject o{
        {"beginTime", rsTime(l.begin)},
        {"classCd", l.className == QStringLiteral("软件2302") ? QStringLiteral("RJ2302") : QStringLiteral("RJ2301")},
        {"className", l.className},
        {"courseCd", l.courseCd},
        {"courseName", l.courseName},
        {"dealStatusId", r.dealStatus},
        {"dealStatusName", rsDealName(r.dealStatus)},
        {"endTime", rsTime(l.end)},
        {"reqId", r.reqId},
        {"reqReason", r.reqReason},
        {"signStatusBeforeId", r.signBefore},
        {"signStatusBeforeName", rsCourseStateName(r.signBefore)},
        {"staffId", l.staffId},
        {"staffCd", l.staffCd},
        {"staffName", l.staffName},
        {"stdName", l.stdName},
        {"stdCd", l.stdCd},
        {"stdPlanId", l.stdPlanId},
    };
    // The keys are left out, not sent as 0, when there is no state after, because 0 is a real
    // state: 未签到.
    if (r.signAfter) {
        o["signStatusAfterId"] = *r.signAfter;
        o["signStatusAfterName"] = rsCourseStateName(*r.signAfter);
    }
    if (!r.dealUserName.isEmpty()) o["dealUserName"] = r.dealUserName;
    if (r.dealTime.isValid()) o["dealTime"] = rsTime(r.dealTime);
    if (detail) {
        const std::optional<DemoSchool::Student> who = DemoSchool::studentOfRecord(*m_server, l.stdId);
        if (who && !who->tel.isEmpty()) o["tel"] = who->tel;
        o["photoUrl"] = DemoSchool::portraitOfStudent(*m_server, l.stdId);
        o["classroomName"] = l.classroomName;
        if (l.firstSign.isValid()) o["fristSignTime"] = rsTime(l.firstSign);
        if (l.lastSign.isValid()) o["lastSignTime"] = rsTime(l.lastSign);
    }
    return o;
}

// List and detail rows differ on purpose in their keys: the numeric dealStatus goes only into list
// rows, while dealTime, the student number, phone, portrait and dormitory go only into the detail.
// signStatus is the entry's state now, and signStatusBefore is the one stored when the request was
// made.
QJsonObject ReSignWorld::dormRow(const DormRequest& r, bool detail) const
{
    const DormCheckWorld::Entry e = m_dorm->entry(r.signDorId);
    const DormCheckWorld::Check c = m_dorm->check(e.rptSignDorId);
    const qint64 dorStatus = m_dorm->dorStatusOf(e.rptSignDorId);
    QJsonObject o{
        {"reqId", r.reqId},
        {"reqReason", r.reqReason},
        {"crtTime", rsTime(r.crtTime)},
        {"signDorId", r.signDorId},
        {"rptSignDorId", e.rptSignDorId},
        {"signDorDate", c.signDate.toString(QStringLiteral("yyyy-MM-dd"))},
        {"beginTime", rsTime(c.begin)},
        {"endTime", rsTime(c.end)},
        {"staffId", c.staffId},
        {"staffName", c.staffName},
        {"dorStatus", dorStatus},
        {"dorStatusName", dorStatus == 0 ? QStringLiteral("未开始") : dorStatus == 1 ? QStringLiteral("签到中") : QStringLiteral("已结束")},
        {"signStatusBefore", r.signBefore},
        {"signNameBefore", rsDormStateName(r.signBefore)},
        {"signStatus", e.signStatus},
        {"signStatusName", rsDormStateName(e.signStatus)},
        {"dealStatusName", rsDealName(r.dealStatus)},
        {"dealUserId", r.dealUserId},
        {"stdName", e.stdName},
        {"className", DemoSchool::className(e.classId)},
    };
    if (!r.dealUserName.isEmpty()) o["dealUserName"] = r.dealUserName;
    if (detail) {
        const std::optional<DemoSchool::Student> who = DemoSchool::studentOfRecord(*m_server, e.stdId);
        if (r.dealTime.isValid()) o["dealTime"] = rsTime(r.dealTime);
        // The counselor's detail shows "stdId" as the applicant's 学号: the student number, not
        // the record id.
        if (who) o["stdId"] = who->code.toLongLong();
        // Unlike the course detail, which leaves tel out when there is none, this one sends it
        // even when empty.
        o["tel"] = who ? who->tel : QString();
        // The applicant's own portrait and dormitory: the entry's student, by the school's one table.
        o["photoUrl"] = DemoSchool::portraitOfStudent(*m_server, e.stdId);
        if (who && !who->dorm.isEmpty()) o["addressName"] = who->dorm;
    } else {
        o["dealStatus"] = r.dealStatus;
    }
    return o;
}

void ReSignWorld::routes(DevServer& server, const std::shared_ptr<ReSignWorld>& self)
{
    ReSignWorld* w = self.get();
    // The handlers work through w and capture keep only to hold the world alive as long as they
    // exist. The shared helpers teacherPage, counselorPage and offeredEntry capture just w, so a
    // handler that uses one must capture keep itself.
    const auto keep = self;

    // ---- course: the student ----
    // The session's own student record, or nothing.
    const auto ownStudent = [](const DevRequest& r) -> std::optional<DemoAccounts::Account> {
        const auto me = DemoAccounts::find(r.userId);
        if (!me || !me->isStudent()) return std::nullopt;
        return me;
    };

    server.setHandler(kRsCourseService + "getCourseSignReqList", [w, keep, ownStudent](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        const auto me = ownStudent(r);
        // The stdId sent must be the session's own record id; it can't be used to pick another
        // student.
        if (!me || rsInt(r.params, "stdId") != me->recordId) return rsNotYours();
        // Held from here to the reply, because offered() looks through the shown requests for a
        // pending one.
        QMutexLocker lock(&w->m_mutex);
        QList<ReSignLesson> offered;
        for (const QJsonObject& p : w->m_courses->plansOfUser(r.userId)) {
            const ReSignLesson l = w->lessonOf(p.value("stdPlanId").toInteger());
            if (w->offered(l)) offered.append(l);
        }
        std::sort(offered.begin(), offered.end(), [](const ReSignLesson& a, const ReSignLesson& b) { return a.begin < b.begin; });
        QJsonArray list;
        for (const ReSignLesson& l : offered) {
            list.append(QJsonObject{{"beginTime", rsTime(l.begin)},
                                    {"classDate", l.begin.date().toString(QStringLiteral("yyyy-MM-dd"))},
                                    {"courseCd", l.courseCd},
                                    {"courseName", l.courseName},
                                    {"endTime", rsTime(l.end)},
                                    {"signStatusId", l.signStatus},
                                    {"signStatusName", rsCourseStateName(l.signStatus)},
                                    {"staffCd", l.staffCd},
                                    {"staffName", l.staffName},
                                    {"stdPlanId", l.stdPlanId}});
        }
        return DevReply::success(QJsonObject{{"courseSignReqList", list}});
    });

    server.setHandler(kRsCourseService + "saveCourseSignReq", [w, keep, ownStudent](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        if (!ownStudent(r)) return rsNotYours();
        const QJsonValue reason = r.params.value("reqReason");
        // A missing reason is refused, but an empty string passes.
        if (!reason.isString()) return rsBad(QStringLiteral("补签理由格式错误"));
        const qint64 plan = rsInt(r.params, "stdPlanId");
        QMutexLocker lock(&w->m_mutex);
        const ReSignLesson l = w->lessonOf(plan);
        // A plan that doesn't exist and one of another student get the same answer.
        if (l.stdPlanId == 0 || l.userId != r.userId) return rsNotYours();
        // Checked again here, whatever the list showed, and under the same lock as the commit
        // below. Of two identical calls the second finds the first one's request pending and is
        // refused.
        if (!w->offered(l)) return rsNotOpen();
        // dealStatus isn't set here, so the type's default has to be 1 (pending), or
        // coursePending() and the teacher's list would miss the new request.
        CourseRequest req;
        req.reqId = w->m_nextCourseReq++;
        req.stdPlanId = plan;
        req.reqReason = reason.toString();
        // Stored now because an agreement changes the lesson's own state later.
        req.signBefore = l.signStatus;
        req.dealUserId = l.teacherUserId;   // the lesson's teacher
        req.crtTime = w->moment();
        w->commit(req);
        return DevReply::success(QJsonObject{{"reqId", req.reqId}});
    });

    server.setHandler(kRsCourseService + "getCourseSignReqStdHisList", [w, keep, ownStudent](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        const auto me = ownStudent(r);
        if (!me || rsInt(r.params, "stdId") != me->recordId) return rsNotYours();
        // Another term, or none given, is answered with an empty list and not with a refusal.
        if (rsInt(r.params, "termId") != kTermId) return DevReply::success(QJsonObject{{"courseSignReqList", QJsonArray()}});
        QMutexLocker lock(&w->m_mutex);
        QList<CourseRequest> mine;
        for (const CourseRequest& q : std::as_const(w->m_course)) {
            // A request doesn't store its student, so the owner is found through the lesson.
            // Requests in every state are listed, pending ones too.
            if (w->lessonOf(q.stdPlanId).userId == r.userId) mine.append(q);
        }
        std::sort(mine.begin(), mine.end(), [](const CourseRequest& a, const CourseRequest& b) {
            // Newest first; among requests made at the same moment the higher id, thus the later
            // one, comes first.
            return a.crtTime != b.crtTime ? b.crtTime < a.crtTime : b.reqId < a.reqId;
        });
        QJsonArray list;
        for (const CourseRequest& q : mine) list.append(w->courseRow(q, false));
        return DevReply::success(QJsonObject{{"courseSignReqList", list}});
    });

    // ---- course: the teacher ----
    const auto teacherPage = [w](const DevRequest& r, bool pending) -> DevReply {
        if (r.userId == 0) return DevReply::sessionEnded();
        const auto me = DemoAccounts::find(r.userId);
        // Students are turned away even with a matching id, since staffId is compared with the
        // account's record id, not its user id.
        if (!me || me->isStudent() || rsInt(r.params, "staffId") != me->recordId) return rsNotYours();
        const bool earliest = rsInt(r.params, "orderType") == 1;
        QMutexLocker lock(&w->m_mutex);
        QList<CourseRequest> mine;
        for (const CourseRequest& q : std::as_const(w->m_course)) {
            // With pending true this keeps status 1; with pending false it keeps the rest, so
            // expired requests land in the history beside agreed and refused ones.
            if (q.dealUserId == r.userId && (q.dealStatus == 1) == pending) mine.append(q);
        }
        std::sort(mine.begin(), mine.end(), [earliest](const CourseRequest& a, const CourseRequest& b) {
            if (a.crtTime != b.crtTime) return earliest ? a.crtTime < b.crtTime : b.crtTime < a.crtTime;
            // The id settles equal times. std::sort keeps no order among equals, so without this a
            // row could move from one page to another between two calls.
            return earliest ? a.reqId < b.reqId : b.reqId < a.reqId;
        });
        QJsonArray all;
        // For another term the list stays empty, and the reply is a regular page with a total of
        // 0.
        if (rsInt(r.params, "termId") == kTermId) {
            for (const CourseRequest& q : mine) all.append(w->courseRow(q, false));
        }
        return DevReply::success(QJsonObject{
            {"courseSignReqPage", rsPage(all, rsInt(r.params, "pageNo"), rsInt(r.params, "pageSize"))}});
    };
    server.setHandler(kRsCourseService + "getCourseSignReqTchList",
                      [keep, teacherPage](const DevRequest& r) { return teacherPage(r, true); });
    server.setHandler(kRsCourseService + "getCourseSignReqTchHisList",
                      [keep, teacherPage](const DevRequest& r) { return teacherPage(r, false); });

    server.setHandler(kRsCourseService + "getCourseSignReqDetail", [w, keep](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        QMutexLocker lock(&w->m_mutex);
        const auto it = w->m_course.constFind(rsInt(r.params, "reqId"));
        if (it == w->m_course.constEnd()) return rsBad(QStringLiteral("补签申请不存在"));
        // Two people may read a request: the one who decides it and the student whose lesson it is
        // about.
        if (it->dealUserId != r.userId && w->lessonOf(it->stdPlanId).userId != r.userId) return rsNotYours();
        return DevReply::success(QJsonObject{{"courseSignReqDetail", w->courseRow(*it, true)}});
    });

    server.setHandler(kRsCourseService + "dealCourseSignReq", [w, keep](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        if (rsInt(r.params, "dealUserId") != r.userId) return rsNotYours();
        const qint64 decision = rsInt(r.params, "dealStatus");
        if (decision != 2 && decision != 3) return rsBad(QStringLiteral("处理结果错误"));
        QMutexLocker lock(&w->m_mutex);
        const auto it = w->m_course.find(rsInt(r.params, "reqId"));
        if (it == w->m_course.end() || it->dealUserId != r.userId) return rsNotYours();
        // Once decided, a request can't be decided again. This goes by the shown state, so a
        // seeded request whose decision is still ahead can be decided now.
        if (it->dealStatus != 1) return DevReply::failure(kRsNotOpen, QStringLiteral("该申请已处理"));
        // An agreement signs the lesson in the course sign world: its lists, history and reports.
        if (decision == 2 && !w->m_courses->markSigned(it->stdPlanId, r.userId)) {
            return rsBad(QStringLiteral("补签的课程不存在"));
        }
        it->dealStatus = decision;
        it->dealUserName = DemoSchool::nameOfUser(r.userId);
        it->dealTime = w->moment();
        if (decision == 2) it->signAfter = 1;
        // Replaces the recorded request as well. If that one held a seeded decision for a later
        // hour, the decision made here takes its place and the old one no longer comes due.
        w->commit(*it);
        return DevReply::success(QJsonObject{{"reqId", it->reqId}, {"dealStatus", decision}});
    });

    // ---- dormitory: the student ----
    // An entry is offered when it is the user's, its check ended today, it reads neither attended
    // nor 请假 (the one rule, as a lesson's seat is offered) and no request for it is pending.
    const auto offeredEntry = [w](const DormCheckWorld::Entry& e, qint64 userId) {
        if (e.userId != userId || !DormCheckWorld::offeredForReSign(e.signStatus)) return false;
        const DormCheckWorld::Check c = w->m_dorm->check(e.rptSignDorId);
        // The day and the end of the check are judged by the dormitory world, not by m_now. A
        // check dated today that ended at 22:30 is offered until midnight. dormPending() needs
        // m_mutex, so callers must hold it. A refused request doesn't block a new one.
        return c.signDate == w->m_dorm->now().date() && w->m_dorm->ended(e.rptSignDorId) && !w->dormPending(e.signDorId);
    };

    server.setHandler(kRsDormService + "getStdSignDormitorySupplementList", [w, keep, offeredEntry](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        if (rsInt(r.params, "userId") != r.userId) return rsNotYours();
        QMutexLocker lock(&w->m_mutex);
        QJsonArray list;
        for (const DormCheckWorld::Entry& e : w->m_dorm->entriesOfUser(r.userId)) {
            if (!offeredEntry(e, r.userId)) continue;
            const DormCheckWorld::Check c = w->m_dorm->check(e.rptSignDorId);
            const qint64 dorStatus = w->m_dorm->dorStatusOf(e.rptSignDorId);
            // dorStatusName can be a fixed text because offeredEntry lets only ended checks
            // through.
            list.append(QJsonObject{{"signDorId", e.signDorId},
                                    {"rptSignDorId", e.rptSignDorId},
                                    {"signDorDate", c.signDate.toString(QStringLiteral("yyyy-MM-dd"))},
                                    {"beginTime", rsTime(c.begin)},
                                    {"endTime", rsTime(c.end)},
                                    {"crtTime", rsTime(c.crtTime)},
                                    {"staffId", c.staffId},
                                    {"staffName", c.staffName},
                                    {"orgName", c.orgName},
                                    {"userOrg", c.orgName},
                                    {"addressId", c.addressId},
                                    {"dorStatus", dorStatus},
                                    {"dorStatusName", QStringLiteral("已结束")},
                                    {"signStatus", e.signStatus},
                                    {"signStatusName", rsDormStateName(e.signStatus)}});
        }
        return DevReply::success(QJsonObject{{"stdSignDorSupList", list}});
    });

    server.setHandler(kRsDormService + "reqStdSignDormitorySupplement", [w, keep, offeredEntry](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        if (rsInt(r.params, "userId") != r.userId) return rsNotYours();
        const QJsonValue reason = r.params.value("reqReason");
        if (!reason.isString()) return rsBad(QStringLiteral("补签理由格式错误"));
        const DormCheckWorld::Entry e = w->m_dorm->entry(rsInt(r.params, "signDorId"));
        if (e.signDorId == 0 || e.userId != r.userId) return rsNotYours();
        QMutexLocker lock(&w->m_mutex);
        // The test for a pending request and the commit happen under one lock, so two calls for
        // the same entry can't both succeed.
        if (!offeredEntry(e, r.userId)) return rsNotOpen();
        const auto me = DemoAccounts::find(r.userId);
        DormRequest req;
        req.reqId = w->m_nextDormReq++;
        req.signDorId = e.signDorId;
        req.userId = r.userId;
        req.reqReason = reason.toString();
        req.signBefore = e.signStatus;
        // The decider is the counselor of the class in the student's account; the entry's class
        // serves only when the user has no account.
        req.dealUserId = rsCounselorOf(me ? me->classId : e.classId);
        req.crtTime = w->moment();
        w->commit(req);
        return DevReply::success(QJsonObject{{"reqId", req.reqId}});
    });

    server.setHandler(kRsDormService + "getStdSignDormitorySupplementHisList", [w, keep](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        if (rsInt(r.params, "userId") != r.userId) return rsNotYours();
        QMutexLocker lock(&w->m_mutex);
        QList<DormRequest> mine;
        for (const DormRequest& q : std::as_const(w->m_dormReqs)) {
            // A dormitory request stores its student, so no lookup through the entry is needed.
            // There is no term filter here, and pending requests are listed too.
            if (q.userId == r.userId) mine.append(q);
        }
        std::sort(mine.begin(), mine.end(), [](const DormRequest& a, const DormRequest& b) {
            return a.crtTime != b.crtTime ? b.crtTime < a.crtTime : b.reqId < a.reqId;
        });
        QJsonArray list;
        for (const DormRequest& q : mine) list.append(w->dormRow(q, false));
        return DevReply::success(QJsonObject{{"stdSignDorSupHisList", list}});
    });

    // ---- dormitory: the counselor ----
    const auto counselorPage = [w](const DevRequest& r, bool pending) -> DevReply {
        if (r.userId == 0) return DevReply::sessionEnded();
        const QJsonValue para = r.params.value("queryPara");
        if (!para.isObject()) return rsBad(QStringLiteral("查询条件格式错误"));
        // The user and the sort order are inside queryPara, whereas pageNo and pageSize are read
        // from the outer parameters.
        if (rsInt(para.toObject(), "userId") != r.userId) return rsNotYours();
        const bool earliest = rsInt(para.toObject(), "timeSortType") == 1;
        QMutexLocker lock(&w->m_mutex);
        QList<DormRequest> mine;
        for (const DormRequest& q : std::as_const(w->m_dormReqs)) {
            if (q.dealUserId == r.userId && (q.dealStatus == 1) == pending) mine.append(q);
        }
        std::sort(mine.begin(), mine.end(), [earliest](const DormRequest& a, const DormRequest& b) {
            if (a.crtTime != b.crtTime) return earliest ? a.crtTime < b.crtTime : b.crtTime < a.crtTime;
            return earliest ? a.reqId < b.reqId : b.reqId < a.reqId;
        });
        QJsonArray all;
        for (const DormRequest& q : mine) all.append(w->dormRow(q, false));
        // The two lists share this code but not their reply key, which follows from pending.
        return DevReply::success(QJsonObject{{pending ? "signDormitorySupplementList" : "signDormitorySupplementHisList",
                                              rsPage(all, rsInt(r.params, "pageNo"), rsInt(r.params, "pageSize"))}});
    };
    server.setHandler(kRsDormService + "getSignDormitorySupplementList",
                      [keep, counselorPage](const DevRequest& r) { return counselorPage(r, true); });
    server.setHandler(kRsDormService + "getSignDormitorySupplementHisList",
                      [keep, counselorPage](const DevRequest& r) { return counselorPage(r, false); });

    server.setHandler(kRsDormService + "getSignDormitorySupplementInfo", [w, keep](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        if (rsInt(r.params, "userId") != r.userId) return rsNotYours();
        QMutexLocker lock(&w->m_mutex);
        const auto it = w->m_dormReqs.constFind(rsInt(r.params, "reqId"));
        if (it == w->m_dormReqs.constEnd()) return rsBad(QStringLiteral("补签申请不存在"));
        // The detail is open to the deciding counselor and to the student who asked, whose id the
        // request itself holds.
        if (it->dealUserId != r.userId && it->userId != r.userId) return rsNotYours();
        return DevReply::success(QJsonObject{{"SignDorSupInfo", w->dormRow(*it, true)}});
    });

    server.setHandler(kRsDormService + "updateStdSignDormitorySupplement", [w, keep](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        if (rsInt(r.params, "userId") != r.userId) return rsNotYours();
        const qint64 decision = rsInt(r.params, "erqStatus");
        if (decision != 2 && decision != 3) return rsBad(QStringLiteral("处理结果错误"));
        QMutexLocker lock(&w->m_mutex);
        const auto it = w->m_dormReqs.find(rsInt(r.params, "reqId"));
        if (it == w->m_dormReqs.end() || it->dealUserId != r.userId) return rsNotYours();
        // The caller names the entry as well as the request, and both must belong together, so a
        // mixed-up pair can't sign the wrong entry.
        if (it->signDorId != rsInt(r.params, "signDorId")) return rsBad(QStringLiteral("签到记录与申请不符"));
        if (it->dealStatus != 1) return DevReply::failure(kRsNotOpen, QStringLiteral("该申请已处理"));
        it->dealStatus = decision;
        it->dealUserName = DemoSchool::nameOfUser(r.userId);
        it->dealTime = w->moment();
        w->commit(*it);
        // Only an agreement changes the entry, to 1 (已签到). After a refusal it keeps its state and
        // can be asked for again while offeredEntry still allows it.
        if (decision == 2) w->m_dorm->setSignStatus(it->signDorId, 1, r.userId);
        return DevReply::success(QJsonObject{{"reqId", it->reqId}, {"dealStatus", decision}});
    });
}
