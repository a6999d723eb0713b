/*
 * Keeps the development server's leave requests in memory and answers the routes that file, list,
 * show, page and decide them. A request, seeded or filed by a student, goes through addRequest,
 * which gives it its ids and its length, and carries a chain of approval steps; deal settles the
 * waiting step and then either closes the request or appends a step for the academy leader. Agreed
 * requests reach LessonRegister through a callback that reads leaves(), and deal tells the
 * register which half days changed. One mutex guards the requests, the students and the relay, and
 * the notices go out after it is released, because notify takes it again. Seeding depends on the
 * day shift that install sets first.
 */
#include "devserver/LeaveWorld.h"

#include "devserver/LessonRegister.h"
#include "devserver/DemoSchool.h"
#include "devserver/ChatRelay.h"

#include <QJsonArray>
#include <QMutexLocker>
#include <QSet>
#include <algorithm>
#include <functional>
#include <tuple>

namespace {
const QString kService = QStringLiteral("velmora-webapp/app/service/stdLeaveService/");
const QString kUploadPath = QStringLiteral("velmora-webapp/app/upload/image/stdLeaveImageUploadService");
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QString kCounselorRole = QStringLiteral("辅导员");
const QString kAcademyRole = QStringLiteral("学院领导");

// Reads the text as Latin-1, so it suits the ASCII keys and paths here; the Chinese texts go
// through QStringLiteral instead.
QString L(const char* text) { return QString::fromLatin1(text); }

DevReply refused(const QString& message) { return DevReply::failure(500, message); }

// Whatever is not 1 reads as 病假. save lets in only 1 and 2, so a filed request gets the name it
// asked for.
QString typeName(qint64 type) { return type == 1 ? QStringLiteral("事假") : QStringLiteral("病假"); }

// An unknown state gives a null string, not an error. The numbers match those of the steps below,
// but the two move apart: after a counselor's yes to a long leave the step is 2 while the request
// is still 1.
QString requestStateName(qint64 state)
{
    switch (state) {
    case 1: return QStringLiteral("待处理");
    case 2: return QStringLiteral("已通过");
    case 3: return QStringLiteral("已拒绝");
    default: return {};
    }
}

QString stepStateName(qint64 state)
{
    switch (state) {
    case 1: return QStringLiteral("待审批");
    case 2: return QStringLiteral("同意");
    case 3: return QStringLiteral("拒绝");
    default: return {};
    }
}

// The seeded requests are written as of this day; a world seeded on another day moves them by
// the days between, so that they stand as far before its today as they stood before this one.
const QDate kSeedsWrittenFor(2026, 12, 14);

// A JSON number that is a whole number, or a text that holds one.
std::optional<qint64> wholeNumber(const QJsonValue& v)
{
    if (v.isDouble()) {
        const double d = v.toDouble();
        // The round trip through qint64 drops a fraction: 2.0 comes back equal and is taken, 2.5
        // comes back as 2 and gives nothing.
        if (d == double(qint64(d))) return qint64(d);
        return std::nullopt;
    }
    if (v.isString()) {
        bool ok = false;
        // The whole text must be a decimal number: "12" gives 12, while an empty text or "12a"
        // leaves ok false and falls through to nothing.
        const qint64 n = v.toString().toLongLong(&ok);
        if (ok) return n;
    }
    // A missing field ends here too. Callers compare the empty optional directly with a number,
    // which makes it unequal to every id, so most of them need no check of their own for absence.
    return std::nullopt;
}
// The lists' order, newest first; of two filed in the same second (times are whole seconds),
// the later one.
bool filedLater(const LeaveWorld::Request& a, const LeaveWorld::Request& b)
{
    return a.crtTime != b.crtTime ? a.crtTime > b.crtTime : a.leaveId > b.leaveId;
}
} // namespace

// Being the server's child lets of() find the world again and ties its life to the server's.
LeaveWorld::LeaveWorld(DevServer& server) : QObject(&server), m_server(server), m_uploads(server.uploads()) {}

QDateTime LeaveWorld::at(const char* text) const
{
    // Moves the day and keeps the time of day. It reads m_seedDays, so a call made before install
    // has set that gives the unshifted date.
    return QDateTime::fromString(QString::fromLatin1(text), kTimeFormat).addDays(m_seedDays);
}

// Null when no world has been installed on this server.
LeaveWorld* LeaveWorld::of(DevServer& server) { return server.findChild<LeaveWorld*>(); }

void LeaveWorld::setRelay(ChatRelay* relay)
{
    // notify reads m_relay under the same lock, possibly on another thread. A null relay is
    // allowed and turns the notices off.
    QMutexLocker lock(&m_mutex);
    m_relay = relay;
}

LeaveWorld& LeaveWorld::install(DevServer& server, bool seedDemo)
{
    // Without seedDemo no student is known, and save and list refuse everyone until addStudent has
    // been called.
    auto* world = new LeaveWorld(server);
    world->installRoutes();
    if (seedDemo) {
        // Must come before the seeding calls, whose dates go through at(). With a demo day of
        // 2026-12-20 the shift is 6, and a seed written for 2026-10-15 07:30 stands at 2026-10-21
        // 07:30. The register is dereferenced here and below, so the server must have one by now.
        world->m_seedDays = kSeedsWrittenFor.daysTo(LessonRegister::of(server)->demoDay());
        world->seedNightLeaves();
        world->seedDemoRequests();
        world->seedClassRequests();
    }
    // The register reads its lessons' leave from the requests kept here, whenever they change.
    QPointer<LeaveWorld> alive = world;
    // The callback holds a QPointer because the register may outlive the world; it then reads an
    // empty list instead of a destroyed object.
    LessonRegister::of(server)->setLeaves([alive]() { return alive ? alive->leaves() : QList<LessonRegister::Leave>(); });
    // The requests stand where they were seeded, around the day the server started, and stay
    // there when the clock moves on.
    return *world;
}

QList<LessonRegister::Leave> LeaveWorld::leaves() const
{
    // Works on the copy that requests() returns, so the mutex is free again while the school's
    // records are looked up.
    QList<LessonRegister::Leave> out;
    for (const Request& r : requests()) {
        // A request still waiting or refused is no leave.
        if (r.leaveStatusId != 2 || r.steps.isEmpty()) continue;
        LessonRegister::Leave l;
        l.stdId = r.stdId;
        std::tie(l.from, l.to) = LessonRegister::halfDays(r.beginTime, r.endTime);
        // The one who agreed it last, by account and staff record (a counselor without an account
        // by the class's record).
        const Step& last = r.steps.last();
        // In a request of two steps the last one is the leader's, so the leave counts as given by
        // the leader, at the leader's time.
        l.by = last.dealUserId;
        l.at = last.dealTime;
        // The class's record is tried both when the approver has no account (0) and when the
        // account has no staff record. If the student's record is missing as well, byStaff keeps
        // its default.
        if (const auto staff = last.dealUserId ? DemoSchool::staffOfUser(last.dealUserId) : std::nullopt) {
            l.byStaff = staff->staffId;
        } else if (const auto s = DemoSchool::studentOfRecord(r.stdId, m_server.fixtureDir())) {
            l.byStaff = DemoSchool::leaveGiven(s->classId, last.dealTime, m_server.fixtureDir()).staffId;
        }
        out << l;
    }
    return out;
}

void LeaveWorld::addStudent(const Student& student)
{
    QMutexLocker lock(&m_mutex);
    // Keyed by the school's student id, so adding a student again replaces the entry. The lock is
    // taken here, which is why the seeding methods call this before they take it themselves.
    m_students.insert(student.stdId, student);
}

QList<LeaveWorld::Request> LeaveWorld::requests() const
{
    QMutexLocker lock(&m_mutex);
    // A snapshot: later decisions do not show in it, and the caller may walk it without the lock.
    return m_requests;
}

double LeaveWorld::leaveDaysBetween(const QDateTime& begin, const QDateTime& end)
{
    // The half days the register reads the request over: the approver counts what the lessons
    // and the night checks will read as away.
    const auto [from, to] = LessonRegister::halfDays(begin, end);
    // Numbers the half days in one row, two to a day, with noon opening the odd one. From an
    // afternoon (2d+1) to the next midnight (2d+2) is 1 half, 0.5 days; to the next afternoon
    // (2d+3) it is 2 halves, 1.0 day. The half that "to" falls in is not counted.
    const auto half = [](const QDateTime& t) { return 2 * t.date().toJulianDay() + (t.time().hour() >= 12 ? 1 : 0); };
    return double(half(to) - half(from)) / 2.0;
}

LeaveWorld::Request& LeaveWorld::addRequest(Request r)
{
    // The caller holds m_mutex and has set crtTime, beginTime and endTime, from which the number
    // and the length are made. Ids already in r are overwritten.
    r.leaveId = m_nextLeaveId++;
    if (r.leaveCd.isEmpty()) {
        // The running number does not start again with a new day: a request filed on 2026-10-15
        // when m_nextNumber is 7 becomes QJ20261015007. Three digits are the least width, so 1000
        // is written in full.
        r.leaveCd = QStringLiteral("QJ%1%2").arg(r.crtTime.toString(QStringLiteral("yyyyMMdd")))
                        .arg(m_nextNumber++, 3, 10, QLatin1Char('0'));
    }
    // Worked out here so that seeded and filed requests are measured alike; deal compares it with
    // kCounselorOnlyDays to choose whether a leader is needed.
    r.leaveDays = leaveDaysBetween(r.beginTime, r.endTime);
    for (Step& s : r.steps) {
        // Note ids run on over all requests, so one id names one step of one request.
        s.leaveNoteId = m_nextNoteId++;
    }
    m_requests.append(r);
    // The reference points into m_requests and holds while the caller keeps the lock and adds
    // nothing more.
    return m_requests.last();
}

void LeaveWorld::installRoutes()
{
    m_server.setHandler(kService + L("saveLeaveApplication"), [this](const DevRequest& r) { return save(r); });
    m_server.setHandler(kService + L("getStdLeaveApplicationList"), [this](const DevRequest& r) { return list(r); });
    m_server.setHandler(kService + L("getStdLeaveApplicationDetail"), [this](const DevRequest& r) { return detail(r); });
    m_server.setHandler(kUploadPath, [this](const DevRequest& r) { return upload(r); });
    // The three approver lists share page() and differ in which of the approver's steps count. The
    // path and the reply's key spell "Dealed" where the enum says Dealt; clients see the former.
    m_server.setHandler(kService + L("getLeaveApplicationAll"), [this](const DevRequest& r) { return page(r, Page::All); });
    m_server.setHandler(kService + L("getLeaveApplicationWaiting"),
                        [this](const DevRequest& r) { return page(r, Page::Waiting); });
    m_server.setHandler(kService + L("getLeaveApplicationDealed"),
                        [this](const DevRequest& r) { return page(r, Page::Dealt); });
    m_server.setHandler(kService + L("dealStdLeaveApplication"), [this](const DevRequest& r) { return deal(r); });
}

namespace {
// The school's record of the student, of the class's counselor (who may have no account: the
// requests of that class then wait for nobody who logs in here) and of the academy's leader.
LeaveWorld::Student leaveStudent(const DemoSchool::Student& s, const QString& fixtureDir)
{
    // Either lookup may find nothing. The class name then comes from DemoSchool::className, and
    // the counselor becomes user 0 with an empty name, an approver whom no session matches because
    // the routes turn user 0 away.
    const std::optional<DemoSchool::SchoolClass> c = DemoSchool::schoolClass(s.classId, fixtureDir);
    const std::optional<DemoSchool::Staff> counselor = DemoSchool::counselorOf(s.classId, fixtureDir);
    // The values are given by position and must follow the order in which Student declares its
    // fields.
    LeaveWorld::Student student{s.userId, s.stdId, s.code, s.name, s.classId,
                                c ? c->className : DemoSchool::className(s.classId), counselor ? counselor->userId : 0,
                                counselor ? counselor->name : QString()};
    student.academyLeaderName = DemoSchool::nameOfUser(LeaveWorld::kAcademyLeaderUserId);
    return student;
}
} // namespace

LeaveWorld::Student LeaveWorld::schoolStudent(qint64 userId)
{
    // The user must be a student DemoSchool knows: the result is dereferenced without a check.
    return leaveStudent(*DemoSchool::studentOfUser(userId), {});
}

std::optional<LeaveWorld::Student> LeaveWorld::accountStudent(qint64 userId) const
{
    // 0 means no account and must not match, or a student kept with userId 0 would be taken for
    // the caller. The caller holds m_mutex, since m_students is read here unlocked.
    if (userId == 0) return std::nullopt;
    // m_students is keyed by student id, so finding one by account takes a walk through it.
    for (const Student& s : m_students) {
        if (s.userId == userId) return s;
    }
    return std::nullopt;
}

void LeaveWorld::seedNightLeaves()
{
    // The school's nights away, each agreed by the counselor of the student's class; their
    // students may have no account.
    for (const DemoSchool::NightLeave& n : DemoSchool::nightLeaves(LessonRegister::of(m_server)->demoDay())) {
        const std::optional<DemoSchool::Student> s = DemoSchool::studentOfRecord(n.stdId, m_server.fixtureDir());
        // A night leave whose student has no record in this fixture directory is left out, and the
        // others are still seeded.
        if (!s) continue;
        const Student student = leaveStudent(*s, m_server.fixtureDir());
        addStudent(student);
        // Locked anew in each round: the lock ends with the loop body, so addStudent can take it
        // in the next.
        QMutexLocker lock(&m_mutex);
        const Request r = agreedRequest(student, n);
        addRequest(r);
    }
}

LeaveWorld::Request LeaveWorld::agreedRequest(const Student& student, const DemoSchool::AgreedLeave& leave) const
{
    // Builds a request that is already settled by the counselor alone, however long it is. Ids and
    // length are left for addRequest.
    Request r;
    r.userId = student.userId;
    r.stdId = student.stdId;
    r.termId = kTermId;
    r.leaveTypeId = leave.leaveTypeId;
    r.beginTime = leave.begin;
    r.endTime = leave.end;
    r.crtTime = leave.filed;
    r.leaveContent = leave.reason;
    Step c = counselorStep(student);
    // The step and the request both have to say 2: page sorts a request into its lists by the
    // steps, while leaves() and the lists' state name go by the request.
    c.dealStatusId = 2;
    c.dealTime = leave.agreed;
    r.steps = {c};
    r.leaveStatusId = 2;
    return r;
}

void LeaveWorld::seedDemoRequests()
{
    // If the night leaves have already added this student, the entry is replaced by this one.
    const Student demo = schoolStudent(kDemoStudentUserId);
    addStudent(demo);
    QMutexLocker lock(&m_mutex);
    auto request = [this, &demo](qint64 type, const char* begin, const char* end, const QString& reason,
                           const char* filed) {
        // Sets neither state nor steps. The state stays at the default unless the seed sets it,
        // and the steps are added by each seed below.
        Request r;
        r.userId = demo.userId;
        r.stdId = demo.stdId;
        r.termId = kTermId;
        r.leaveTypeId = type;
        r.beginTime = at(begin);
        r.endTime = at(end);
        r.crtTime = at(filed);
        r.leaveContent = reason;
        return r;
    };
    auto counselor = [this, &demo](qint64 state, const char* decided, const QString& remark = {}) {
        Step s;
        s.roleId = L("COUNSELOR");
        s.dealRoleName = kCounselorRole;
        s.dealUserId = demo.counselorUserId;
        s.dealUserName = demo.counselorName;
        s.dealStatusId = state;
        s.dealDesc = remark;
        // A null decided leaves the time invalid, and stepJson then omits dealTime, as for a step
        // nobody has decided.
        if (decided) s.dealTime = at(decided);
        return s;
    };

    // Refused.
    Request refusedOne = request(1, "2026-09-20 00:00:00", "2026-09-21 23:59:59", QStringLiteral("回家办理身份证"),
                                 "2026-09-18 09:12:00");
    refusedOne.leaveStatusId = 3;
    refusedOne.steps = {counselor(3, "2026-09-18 15:40:00", QStringLiteral("开学初不宜请长假"))};
    addRequest(refusedOne);

    // Agreed, before the day's first lesson: the counselor sets that day's lessons to leave when he
    // agrees, and a leave stands on a lesson from before it.
    Request agreed = request(2, "2026-10-15 00:00:00", "2026-10-15 23:59:59", QStringLiteral("发烧，去校医院就诊"),
                             "2026-10-15 07:30:00");
    agreed.leaveStatusId = 2;
    agreed.steps = {counselor(2, "2026-10-15 07:50:00")};
    addRequest(agreed);

    // Two steps: the counselor agreed, the academy leader has yet to decide.
    Request twoSteps = request(1, "2026-11-05 00:00:00", "2026-11-09 23:59:59",
                               QStringLiteral("参加全国大学生程序设计竞赛区域赛，需提前出发"), "2026-10-30 10:20:00");
    Step leader;
    leader.roleId = L("ACADEMY_LEADER");
    leader.dealRoleName = kAcademyRole;
    leader.dealUserId = kAcademyLeaderUserId;
    leader.dealUserName = DemoSchool::nameOfUser(kAcademyLeaderUserId);
    twoSteps.steps = {counselor(2, "2026-10-30 14:02:00"), leader};
    addRequest(twoSteps);

    // Across noon: from an afternoon to the next morning.
    Request noon = request(1, "2026-11-22 12:30:00", "2026-11-23 12:30:00", QStringLiteral("家中有事"),
                           "2026-11-21 18:45:00");
    noon.steps = {counselor(1, nullptr)};
    addRequest(noon);

    // The demo student's agreed half days (the school's record, DemoSchool::studentHalfDayLeaves):
    // the morning a week ago, whose two lessons (高等数学, 大学英语) the counselor then set to leave,
    // and, below, the afternoon two weeks ago, whose three (大学物理, 程序设计基础, 数据结构) he set
    // likewise. The lists show a request by its half days ("上午", "下午"), so no sign, activity or
    // check of the student's stands beside it. (None stands on the demo day: its afternoon holds
    // 大学物理, signed at both ends.)
    const QList<DemoSchool::AgreedLeave> halfDays = DemoSchool::studentHalfDayLeaves(kSeedsWrittenFor.addDays(m_seedDays));
    // Index 0 is the morning and index 1 the afternoon, so the record must hold at least two
    // entries. Their dates are already reckoned from the shifted day and do not go through at().
    addRequest(agreedRequest(demo, halfDays.at(0)));

    // Three pictures of proof, waiting.
    Request pictures = request(2, "2026-12-03 00:00:00", "2026-12-04 23:59:59",
                               QStringLiteral("急性肠胃炎，医生建议休息两天，附病历、处方和收费单"),
                               "2026-12-03 08:10:00");
    // Relative paths joined by commas, the form that pictureAddresses splits.
    pictures.leaveImages = L("static/leave/medical_record.jpg,static/leave/prescription.jpg,static/leave/receipt.jpg");
    pictures.steps = {counselor(1, nullptr)};
    addRequest(pictures);

    // Coming last among the demo student's seeds, this is the decided request that demoNoticeBody
    // finds first for that student at the start, because it walks the list from the back and not
    // by filing time.
    addRequest(agreedRequest(demo, halfDays.at(1)));
}

QString LeaveWorld::pictureAddresses(const QString& paths) const
{
    // Splitting an empty text gives one empty part, which counts as a relative URL; without this
    // return a request with no pictures would show the bare base address as one.
    if (paths.isEmpty()) return paths;
    QStringList out;
    for (const QString& path : paths.split(QLatin1Char(','))) {
        // Seeded pictures are relative and get the server's address in front, with no slash put
        // between. Uploaded ones come back from upload() with a full address and pass unchanged.
        out << (QUrl(path).isRelative() ? m_server.baseUrl() + path : path);
    }
    return out.join(QLatin1Char(','));
}

QJsonObject LeaveWorld::stepJson(const Request& r, const Step& s) const
{
    QJsonObject o{{L("leaveId"), r.leaveId},
                  {L("leaveNoteId"), s.leaveNoteId},
                  {L("roleId"), s.roleId},
                  {L("dealRoleName"), s.dealRoleName},
                  {L("dealStatusId"), s.dealStatusId},
                  {L("leaveNoteStatusName"), stepStateName(s.dealStatusId)},
                  {L("dealUserName"), s.dealUserName},
                  {L("noteType"), 1}};
    // The remark and the time are left out when unset, so a client sees a missing key and not an
    // empty text.
    if (!s.dealDesc.isEmpty()) o.insert(L("dealDesc"), s.dealDesc);
    if (s.dealTime.isValid()) o.insert(L("dealTime"), s.dealTime.toString(kTimeFormat));
    return o;
}

QJsonObject LeaveWorld::requestJson(const Request& r, bool withImages) const
{
    // A student id that is not in m_students gives a default Student, so the row comes out with
    // empty names and does not fail. The caller holds m_mutex.
    const Student student = m_students.value(r.stdId);
    QJsonObject o{{L("beginTime"), r.beginTime.toString(kTimeFormat)},
                  {L("classId"), student.classId},
                  {L("className"), student.className},
                  {L("crtTime"), r.crtTime.toString(kTimeFormat)},
                  {L("endTime"), r.endTime.toString(kTimeFormat)},
                  {L("leaveCd"), r.leaveCd},
                  {L("leaveContent"), r.leaveContent},
                  {L("leaveId"), r.leaveId},
                  {L("leaveDays"), r.leaveDays},
                  {L("leaveStatusId"), r.leaveStatusId},
                  {L("leaveStatusName"), requestStateName(r.leaveStatusId)},
                  {L("leaveTypeId"), r.leaveTypeId},
                  {L("leaveTypeName"), typeName(r.leaveTypeId)},
                  {L("stdCd"), student.stdCd},
                  {L("stdId"), r.stdId},
                  {L("stdName"), student.stdName}};
    if (withImages) {
        // Only the detail carries the pictures, and the key is there even when there are none. The
        // lists get the last step's state instead: for a leave waiting for the leader that is the
        // leader's step, not the counselor's yes.
        o.insert(L("leaveImages"), pictureAddresses(r.leaveImages));
    } else if (!r.steps.isEmpty()) {
        o.insert(L("dealStatusId"), r.steps.last().dealStatusId);
        o.insert(L("dealStatusName"), stepStateName(r.steps.last().dealStatusId));
    }
    return o;
}

DevReply LeaveWorld::save(const DevRequest& req)
{
    if (req.userId == 0) return DevReply::sessionEnded();
    QMutexLocker lock(&m_mutex);
    const auto user = m_server.user(req.userId);
    const std::optional<Student> account = accountStudent(req.userId);
    // Both are needed: an account of type 1 and a student record added to this world, since the
    // request is filed under that record's id.
    if (!user || user->userType != 1 || !account) {
        return refused(QStringLiteral("只有学生可以提交请假申请"));
    }
    const Student student = *account;
    const QJsonObject& p = req.params;
    // An absent or unreadable stdId is an empty optional, unequal to any id, and so is refused
    // here too.
    if (wholeNumber(p.value(L("stdId"))) != student.stdId) {
        return refused(QStringLiteral("只能为本人提交请假申请"));
    }
    if (wholeNumber(p.value(L("termId"))) != kTermId) {
        return refused(QStringLiteral("只能提交本学期的请假申请"));
    }
    const auto type = wholeNumber(p.value(L("leaveType")));
    // An empty optional differs from both numbers and is refused, so *type below has a value.
    if (type != 1 && type != 2) {
        return refused(QStringLiteral("请假类型错误"));
    }
    // The text must have the full format with seconds; a missing field reads as an empty text and
    // gives an invalid time.
    const QDateTime begin = QDateTime::fromString(p.value(L("beginTime")).toString(), kTimeFormat);
    const QDateTime end = QDateTime::fromString(p.value(L("endTime")).toString(), kTimeFormat);
    if (!begin.isValid() || !end.isValid()) {
        return refused(QStringLiteral("请假时间格式错误"));
    }
    if (begin >= end) {
        return refused(QStringLiteral("起始时间必须早于结束时间"));
    }
    const QJsonValue content = p.value(L("leaveContent"));
    if (!content.isString()) {
        return refused(QStringLiteral("请填写请假理由"));
    }
    Request r;
    r.userId = req.userId;
    r.stdId = student.stdId;
    r.termId = kTermId;
    r.leaveTypeId = *type;
    r.beginTime = begin;
    r.endTime = end;
    r.crtTime = m_server.clock().now();
    r.leaveContent = content.toString();
    r.leaveImages = p.value(L("images")).toString();
    // One step to begin with, whatever the length. A leader's step is added by deal once the
    // counselor has agreed.
    r.steps = {counselorStep(student)};
    const Request& added = addRequest(r);
    // The notice and its receiver are copied out while the lock holds, because "added" points into
    // m_requests and another thread may change the list after the unlock. The unlock has to come
    // before notify, which locks m_mutex itself.
    const QJsonObject body = noticeBody(added, added.steps.first());
    const qint64 approver = added.steps.first().dealUserId;
    lock.unlock();
    notify(approver, L("QV:LeaveRequestMsg"), body);
    return DevReply::success();
}

DevReply LeaveWorld::list(const DevRequest& req)
{
    if (req.userId == 0) return DevReply::sessionEnded();
    QMutexLocker lock(&m_mutex);
    const std::optional<Student> account = accountStudent(req.userId);
    if (!account) {
        return refused(QStringLiteral("只有学生可以查看请假条"));
    }
    const Student student = *account;
    if (wholeNumber(req.params.value(L("stdId"))) != student.stdId) {
        return refused(QStringLiteral("只能查看本人的请假条"));
    }
    const auto term = wholeNumber(req.params.value(L("termId")));
    QList<Request> mine;
    for (const Request& r : std::as_const(m_requests)) {
        // A missing termId equals no term and gives an empty list, unlike page(), where it means
        // every term.
        if (r.userId == req.userId && term == r.termId) mine << r;
    }
    std::sort(mine.begin(), mine.end(), filedLater);
    QJsonArray rows;
    for (const Request& r : std::as_const(mine)) rows.append(requestJson(r, false));
    return DevReply::success(QJsonObject{{L("stdLeaveApplicationList"), rows}});
}

DevReply LeaveWorld::detail(const DevRequest& req)
{
    if (req.userId == 0) return DevReply::sessionEnded();
    QMutexLocker lock(&m_mutex);
    const auto leaveId = wholeNumber(req.params.value(L("leaveId")));
    for (const Request& r : std::as_const(m_requests)) {
        // Without a readable leaveId every request is passed over, and the answer is the same as
        // for an unknown id.
        if (!leaveId || r.leaveId != *leaveId) continue;
        const bool inChain = std::any_of(r.steps.begin(), r.steps.end(),
                                         [&req](const Step& s) { return s.dealUserId == req.userId; });
        // A stranger to the request gets the "not found" answer, so the reply does not tell
        // whether the id exists.
        if (r.userId != req.userId && !inChain) break;
        QJsonArray notes;
        for (const Step& s : r.steps) notes.append(stepJson(r, s));
        return DevReply::success(QJsonObject{
            {L("stdLeaveApplicationDetail"),
             QJsonObject{{L("leaveApplication"), requestJson(r, true)}, {L("leaveFlowNoteList"), notes}}}});
    }
    return refused(QStringLiteral("没有找到该请假单"));
}

DevReply LeaveWorld::upload(const DevRequest& req)
{
    if (req.userId == 0) return DevReply::sessionEnded();
    QString error;
    // Touches no request and takes no lock. The pictures belong to a leave once the client sends
    // the returned addresses in save's "images".
    const QList<UploadStore::Stored> kept = m_uploads.keep(req, &error);
    if (kept.isEmpty()) {
        return refused(error);
    }
    QStringList addresses;
    for (const UploadStore::Stored& s : kept) addresses << m_server.baseUrl() + s.path;
    return DevReply::success(QJsonObject{{L("path"), addresses.join(QLatin1Char(','))}});
}

LeaveWorld::Step LeaveWorld::counselorStep(const Student& student) const
{
    // State, time and note id are left at their defaults; addRequest gives the id.
    Step s;
    s.roleId = L("COUNSELOR");
    s.dealRoleName = kCounselorRole;
    s.dealUserId = student.counselorUserId;
    s.dealUserName = student.counselorName;
    return s;
}

LeaveWorld::Step LeaveWorld::academyStep(const Student& student) const
{
    // In deal this step joins a request that is already stored, past addRequest, so deal has to
    // number it itself.
    Step s;
    s.roleId = L("ACADEMY_LEADER");
    s.dealRoleName = kAcademyRole;
    s.dealUserId = student.academyLeaderUserId;
    s.dealUserName = student.academyLeaderName;
    return s;
}

QJsonObject LeaveWorld::noticeBody(const Request& r, const Step& s) const
{
    // The row shows the request as it is now, while the note shows the step passed in. After a
    // counselor's yes that calls for the leader, the row still reads 待处理 and the note 同意.
    QJsonObject row = requestJson(r, false);
    // Given only while the step waits: it is the id deal expects as leaveNoteId.
    if (s.dealStatusId == 1) row.insert(L("curNoteId"), s.leaveNoteId);
    QJsonObject note{{L("dealRoleName"), s.dealRoleName},
                     {L("leaveId"), r.leaveId},
                     {L("leaveNoteId"), s.leaveNoteId},
                     {L("leaveNoteStatusName"), stepStateName(s.dealStatusId)},
                     {L("dealUserId"), s.dealUserId},
                     {L("dealUserName"), s.dealUserName},
                     {L("noteType"), 1},
                     {L("roleId"), s.roleId},
                     {L("dealStatusId"), s.dealStatusId}};
    if (s.dealTime.isValid()) note.insert(L("dealTime"), s.dealTime.toString(kTimeFormat));
    return QJsonObject{{L("leaveApplication"), row}, {L("curNoteInfo"), note}};
}

std::optional<QJsonObject> LeaveWorld::demoNoticeBody(const QString& objectName, qint64 toUserId) const
{
    QMutexLocker lock(&m_mutex);
    const auto latest = [this](const std::function<const Step*(const Request&)>& pick) -> std::optional<QJsonObject> {
        // From the back, so the request added last wins, whatever its filing time. The lock is
        // held throughout, which keeps the step pointers valid.
        for (auto r = m_requests.crbegin(); r != m_requests.crend(); ++r) {
            if (const Step* s = pick(*r)) return noticeBody(*r, *s);
        }
        return std::nullopt;
    };
    const auto waiting = [](const Request& r, qint64 approver) -> const Step* {
        for (const Step& s : r.steps) {
            // An approver of 0 stands for whoever the step waits for.
            if (s.dealStatusId == 1 && (approver == 0 || s.dealUserId == approver)) return &s;
        }
        return nullptr;
    };
    const auto decided = [](const Request& r) -> const Step* {
        // A closed request's last step is the one that closed it, be it the counselor's or the
        // leader's.
        return r.leaveStatusId != 1 && !r.steps.isEmpty() ? &r.steps.last() : nullptr;
    };
    // Only requests the receiver may open: its own, or one whose chain holds it.
    const auto visible = [toUserId](const Request& r) {
        return r.userId == toUserId
               || std::any_of(r.steps.begin(), r.steps.end(), [toUserId](const Step& s) { return s.dealUserId == toUserId; });
    };
    if (objectName == L("QV:LeaveRequestMsg")) {
        // A request waiting for the receiver comes first. Failing that, one the receiver may open
        // that waits for someone else will do, such as a student's own request still with the
        // counselor.
        if (auto body = latest([&](const Request& r) { return waiting(r, toUserId); })) return body;
        return latest([&](const Request& r) { return visible(r) ? waiting(r, 0) : nullptr; });
    }
    if (objectName == L("QV:LeaveReqDealResultMsg")) {
        return latest([&](const Request& r) { return visible(r) ? decided(r) : nullptr; });
    }
    return std::nullopt;
}

void LeaveWorld::notify(qint64 toUserId, const QString& objectName, const QJsonObject& body)
{
    QPointer<ChatRelay> relay;
    {
        QMutexLocker lock(&m_mutex);
        // Copied under the lock and used after it, so that sending does not hold up the other
        // routes. The QPointer turns null if the relay is destroyed in between.
        relay = m_relay;
    }
    // With no relay, or for an approver without an account (0), the notice is dropped quietly; the
    // request itself is stored all the same.
    if (!relay || toUserId <= 0) return;
    ChatNotice notice;
    notice.objectName = objectName;
    notice.content = body;
    notice.toUserId = toUserId;
    relay->sendNotice(notice);
}

DevReply LeaveWorld::page(const DevRequest& req, Page which)
{
    if (req.userId == 0) return DevReply::sessionEnded();
    const auto user = m_server.user(req.userId);
    if (!user || user->userType == 1) {
        return refused(QStringLiteral("只有审批人可以查看请假申请"));
    }
    const QJsonObject query = req.params.value(L("queryPara")).toObject();
    const auto term = wholeNumber(query.value(L("termId")));
    const qint64 pageNo = qMax<qint64>(1, wholeNumber(req.params.value(L("pageNo"))).value_or(1));
    // Page numbers start at 1. A missing size becomes 15, and others are brought into 1 to 100: 0
    // gives 1, 500 gives 100.
    const qint64 pageSize = qBound(qint64(1), wholeNumber(req.params.value(L("pageSize"))).value_or(15), qint64(100));
    QMutexLocker lock(&m_mutex);
    // Pointers into m_requests, good because the lock is held to the end and nothing is added
    // meanwhile.
    QList<const Request*> found;
    for (const Request& r : std::as_const(m_requests)) {
        // Without a readable termId the requests of every term are listed.
        if (term && r.termId != *term) continue;
        bool mine = false, waitingForMe = false, decidedByMe = false;
        for (const Step& s : r.steps) {
            if (s.dealUserId != req.userId) continue;
            mine = true;
            // One user may hold two steps of a chain, so a request can stand in both the waiting
            // and the decided list.
            if (s.dealStatusId == 1) waitingForMe = true;
            else decidedByMe = true;
        }
        const bool wanted = which == Page::All ? mine : which == Page::Waiting ? waitingForMe : decidedByMe;
        if (wanted) found << &r;
    }
    std::sort(found.begin(), found.end(), [](const Request* a, const Request* b) { return filedLater(*a, *b); });
    QJsonArray rows;
    // Page 2 of 15 takes the rows 15 to 29. A page past the end has no rows, but total still gives
    // the full count.
    for (qint64 i = (pageNo - 1) * pageSize; i < found.size() && i < pageNo * pageSize; ++i) {
        const Request& r = *found.at(i);
        QJsonObject row = requestJson(r, false);
        if (which == Page::Waiting) {
            for (const Step& s : r.steps) {
                if (s.dealStatusId == 1 && s.dealUserId == req.userId) row.insert(L("curNoteId"), s.leaveNoteId);
            }
        }
        rows.append(row);
    }
    const QString key = which == Page::All       ? L("leaveApplicationAllPage")
                        : which == Page::Waiting ? L("leaveApplicationWaitingPage")
                                                 : L("leaveApplicationDealedPage");
    return DevReply::success(QJsonObject{{key, QJsonObject{{L("pageNo"), pageNo},
                                                           {L("pageSize"), pageSize},
                                                           {L("total"), qint64(found.size())},
                                                           {L("rows"), rows}}}});
}

DevReply LeaveWorld::deal(const DevRequest& req)
{
    if (req.userId == 0) return DevReply::sessionEnded();
    const auto user = m_server.user(req.userId);
    if (!user || user->userType == 1) {
        return refused(QStringLiteral("只有审批人可以处理请假申请"));
    }
    const auto leaveId = wholeNumber(req.params.value(L("leaveId")));
    const auto noteId = wholeNumber(req.params.value(L("leaveNoteId")));
    const auto status = wholeNumber(req.params.value(L("dealStatus")));
    // Refuses a missing status as well, so *status below has a value.
    if (status != 2 && status != 3) {
        return refused(QStringLiteral("处理结果错误"));
    }
    // Filled under the lock and sent after it, since notify locks m_mutex itself.
    QList<QPair<qint64, QPair<QString, QJsonObject>>> notices;
    std::optional<Request> agreed;
    {
        QMutexLocker lock(&m_mutex);
        Request* found = nullptr;
        for (Request& r : m_requests) {
            if (leaveId && r.leaveId == *leaveId) found = &r;
        }
        if (!found) return refused(QStringLiteral("没有找到该请假单"));
        Request& r = *found;
        // The approver is the session's user: only the waiting step's approver, for that
        // step's note, may decide; whatever user the client names is not asked.
        Step* step = nullptr;
        for (Step& s : r.steps) {
            // The note is looked for within this request, so an id that belongs to another request
            // finds nothing and is refused below.
            if (noteId && s.leaveNoteId == *noteId) step = &s;
        }
        if (!step || step->dealUserId != req.userId) {
            return refused(QStringLiteral("您不是该请假申请的审批人"));
        }
        // Read and changed under one lock: of two decisions sent at once for the same step, the
        // second finds it settled and ends here.
        if (step->dealStatusId != 1 || r.leaveStatusId != 1) {
            return refused(QStringLiteral("该请假申请已经处理过了"));
        }
        step->dealStatusId = *status;
        const QDateTime now = m_server.clock().now();
        // Cut to whole seconds, the precision of kTimeFormat: 10:20:30.456 is kept as
        // 10:20:30.000.
        step->dealTime = now.addMSecs(-now.time().msec());
        // A copy, because appending the leader's step below may move the steps and leave the
        // pointer dangling.
        const Step decided = *step;
        const Student student = m_students.value(r.stdId);
        if (*status == 3) {
            r.leaveStatusId = 3;
        } else if (r.steps.size() == 1 && r.leaveDays > kCounselorOnlyDays && student.academyLeaderUserId != 0) {
            // One step means that only the counselor has decided. A leave longer than
            // kCounselorOnlyDays then goes on to the leader and stays open; one of exactly that
            // length is closed by the counselor. When the leader agrees there are two steps, so
            // the request closes below, as it does when the student has no leader account.
            Step next = academyStep(student);
            next.leaveNoteId = m_nextNoteId++;
            r.steps.append(next);
        } else {
            r.leaveStatusId = 2;
            // Set on the final yes alone; a refusal or a step passed on to the leader changes no
            // lesson.
            agreed = r;
        }
        // Made after the state has changed, so the notice carries the outcome.
        const QJsonObject result = noticeBody(r, decided);
        notices.append({r.userId, {L("QV:LeaveReqDealResultMsg"), result}});
        notices.append({req.userId, {L("QV:LeaveReqDealResultMsg"), result}});
        // True just when a leader's step was added above; its approver is then asked in the same
        // way as the counselor was at filing.
        if (r.steps.last().dealStatusId == 1) {
            notices.append({r.steps.last().dealUserId, {L("QV:LeaveRequestMsg"), noticeBody(r, r.steps.last())}});
        }
    }
    // Its lessons read 请假 from now on, in every world that reads them.
    if (agreed) {
        // Runs after the lock is released, because a register that reads the leaves at once comes
        // back into leaves(), which takes m_mutex. It also precedes the notices, so whoever is
        // notified finds the register already told.
        const auto [from, to] = LessonRegister::halfDays(agreed->beginTime, agreed->endTime);
        LessonRegister::of(m_server)->leavesChanged(agreed->stdId, from, to);
    }
    for (const auto& n : std::as_const(notices)) notify(n.first, n.second.first, n.second.second);
    return DevReply::success();
}

void LeaveWorld::seedClassRequests()
{
    // Four classmates of the demo student, each with a record file of their own; their names and
    // numbers are the school's.
    QList<Student> classmates;
    for (qint64 userId : {10011, 10012, 10013, 10014}) classmates.append(schoolStudent(userId));
    const QStringList reasons{QStringLiteral("回家探望生病的奶奶"), QStringLiteral("参加驾照科目二考试"),
                              QStringLiteral("感冒发烧，需要在宿舍休息"), QStringLiteral("参加省大学生数学建模竞赛"),
                              QStringLiteral("陪同父母体检"), QStringLiteral("参加实习单位面试"),
                              QStringLiteral("牙疼，去口腔医院复诊")};
    // Before the lock, as addStudent takes it too.
    for (const Student& s : classmates) addStudent(s);
    QMutexLocker lock(&m_mutex);
    const QDateTime first = at("2026-09-10 00:00:00");
    // Runs from 0 to 27 over 7 rounds of 4 classmates. The remainders of n choose type, kind,
    // dates and reason, so each start seeds the same mixture.
    int n = 0;
    for (int day = 0; day < 7; ++day) {
        for (const Student& s : classmates) {
            Request r;
            r.userId = s.userId;
            r.stdId = s.stdId;
            r.termId = kTermId;
            r.leaveTypeId = 1 + n % 2;
            const int kind = n % 5;   // 0 waiting, 1 agreed, 2 refused, 3 waiting for the leader, 4 agreed by both
            // For n = 7 (round 1, fourth classmate) this is 12 + 3 = 15 days after 2026-09-10 at
            // 08:00, so 2026-09-25, before the shift. Its kind is 2, refused; it ends on 09-26 at
            // 17:30, was filed on 09-23 at 09:07 and decided at 14:07.
            const QDateTime begin = first.addDays(day * 12 + n % 4).addSecs(n % 3 == 0 ? 13 * 3600 : 8 * 3600);
            // Kinds with a leader's step end 4 to 6 days after they begin, the others on the same
            // or the next day.
            const int days = kind >= 3 ? 4 + n % 3 : n % 2;
            r.beginTime = begin;
            // 17:30 lies after both possible starts, 08:00 and 13:00, so begin stays before end
            // even when days is 0, as save demands of a filed request.
            r.endTime = QDateTime(begin.date().addDays(days), QTime(17, 30));
            r.crtTime = begin.addDays(-2).addSecs(3600 + 60 * n);
            r.leaveContent = reasons.at(n % reasons.size());
            Step c = counselorStep(s);
            if (kind != 0) {
                c.dealStatusId = kind == 2 ? 3 : 2;
                c.dealTime = r.crtTime.addSecs(5 * 3600);
            }
            r.steps = {c};
            if (kind >= 3) {
                Step a = academyStep(s);
                if (kind == 4) {
                    a.dealStatusId = 2;
                    // A day after filing, and so later than the counselor's decision, which came
                    // after five hours.
                    a.dealTime = r.crtTime.addDays(1);
                }
                r.steps.append(a);
            }
            // Must agree with the steps above: kind 3 stays at 1 although its counselor has
            // agreed, because the leader's step is open.
            r.leaveStatusId = kind == 1 || kind == 4 ? 2 : kind == 2 ? 3 : 1;
            // Holds for n = 0 and n = 15, so two of the waiting requests carry pictures.
            if (kind == 0 && n % 3 == 0) {
                r.leaveImages = L("static/leave/medical_record.jpg,static/leave/prescription.jpg");
            }
            addRequest(r);
            ++n;
        }
    }
}

#include "moc_LeaveWorld.cpp"
