// The walk that gathers what the demo school's rules check (DemoRules.h): every route the demo
// serves, read as each demo account at the school's clock, and every demo notice sent.
#include "DemoRules.h"

#include "devserver/ActivityWorld.h"
#include "devserver/CourseSignWorld.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DemoData.h"
#include "devserver/DemoNotices.h"
#include "devserver/DemoSchool.h"
#include "devserver/DormCheckWorld.h"
#include "devserver/LeaveWorld.h"
#include "devserver/LessonRegister.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>

#include <algorithm>
#include <array>

namespace demoworld::schoolrules {

// A route that only reads, by its method's name.
bool readsOnly(const QString& path)
{
    // The match is anchored at the front only, so the opening word of a name decides: getStdSum
    // reads, updateSignStatusBatch and publishSignDormitory do not. A new route that changes a
    // record must not begin with one of these words, or changingRoutes leaves it out and
    // readRoutes may hand it to the walk as a read.
    static const QRegularExpression reads(QStringLiteral("^(get|query|find|list|search|load|count|is|check)"));
    return reads.match(path.section(QLatin1Char('/'), -1)).hasMatch();
}

// Only paths with a handler are asked about, since a route served from a fixture file has no code
// that could change a record. The order is that of handlerPaths().
QStringList changingRoutes(const DevServer& server)
{
    QStringList paths;
    for (const QString& p : server.handlerPaths()) {
        // The pictures and pages the server hands out, and the files uploaded, are served, never changed.
        if (server.handler(p) && !readsOnly(p) && !p.contains(QLatin1String("static/")) && !p.section(QLatin1Char('/'), -1).contains(QLatin1Char('.')))
            paths << p;
    }
    return paths;
}

namespace {

// Every service route the demo serves: its handlers and its fixture files.
QStringList readRoutes(const DevServer& server)
{
    // A set, because one route can turn up several times: as a handler, as a shared fixture file
    // and as files for single users.
    QSet<QString> paths;
    for (const QString& p : server.handlerPaths()) {
        if (p.startsWith(kService) && readsOnly(p)) paths.insert(p);
    }
    // Both "xService/getA.json" and "xService/getA.10001.json" capture "xService/getA", the digits
    // being a user's own copy. The path is taken relative to the fixture directory, and \w does
    // not cross a slash, so a file lying deeper or directly in the root is no route.
    static const QRegularExpression file(QStringLiteral("^(\\w+Service/\\w+)(\\.\\d+)?\\.json$"));
    const QDir dir(server.fixtureDir());
    QDirIterator it(server.fixtureDir(), {QStringLiteral("*.json")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const auto m = file.match(dir.relativeFilePath(it.next()));
        if (m.hasMatch() && readsOnly(m.captured(1))) paths.insert(kService + m.captured(1));
    }
    // A QSet has no stable order; sorting makes the walk read the routes in the same order on
    // every run, so the lists it gathers can be compared between runs.
    QStringList sorted = paths.values();
    sorted.sort();
    return sorted;
}

// What a screen of the account sends with its reads, as of `today`: its ids, its class and
// academy, the term and its week, the term so far, a page holding all.
QJsonObject paramsOf(const DemoAccounts::Account& a, const QDate& today)
{
    // The term and its week are worked out from the day passed in, not from the machine's date, so
    // that the parameters follow the school's clock when a run has moved it.
    const DemoSchool::Term term = DemoSchool::currentTerm(today);
    // One object carries the parameters of many routes, so the walk can call them without knowing
    // which keys each one wants. An account without a class or academy has 0 there and falls back
    // to the demo class or academy. The end date is today, which keeps the reads of past lessons
    // from asking beyond the walk's day.
    QJsonObject p{{"userId", a.userId},
                  {"schoolId", DemoAccounts::kSchoolId},
                  {"termId", DemoSchool::kTermId},
                  {"weekNumId", term.weekOf(today)},
                  {"beginDate", term.begin.toString(Qt::ISODate)},
                  {"endDate", today.toString(Qt::ISODate)},
                  {"pageNo", 1},
                  {"pageSize", 100},
                  {"classId", a.classId ? a.classId : DemoAccounts::kClassId},
                  {"academyId", a.academyId ? a.academyId : DemoAccounts::kAcademyId},
                  {"grade", 2023},
                  {"majorId", 1112023},
                  {"courseId", 301},
                  {"columnsId", 1},
                  {"signStatus", 0},
                  {"queryPara", QJsonObject{{"userId", a.userId}}}};
    // Staff read the demo student.
    p.insert("stdId", a.isStudent() ? a.recordId : DemoAccounts::kStudentRecordId);
    // The same record id goes in under two keys, because some staff routes ask for staffId and
    // others for tchId. A student's parameters hold neither.
    if (!a.isStudent()) {
        p.insert("staffId", a.recordId);
        p.insert("tchId", a.recordId);
    }
    return p;
}

// The routes that name the student by account where others name the record.
const QStringList kStudentByAccount = {"stdCourseSignService/getStdCourseTerm", "stdCourseSignService/getStdCourseWeek"};

} // namespace

// Builds a school ready to be walked: the server is seeded at `start` first, then both ends
// listen, then the relay's routes and the demo data's link to the relay are put in. It lives on
// the heap, so server and relay keep their addresses when the school is passed on. A port of 0 is
// warned about and the school is still returned; the walk's own reads call the handlers in
// process.
std::unique_ptr<School> schoolAt(const QDateTime& start)
{
    auto s = std::make_unique<School>();
    seedAt(s->server, start);
    if (s->server.listen() == 0 || s->relay.listen() == 0) qWarning() << "no port";
    s->relay.installRoutes(s->server);
    DemoData::attachRelay(s->server, s->relay);
    return s;
}

namespace {

// A read of a route as the server answers it, in process (the walk makes thousands): the
// route's handler, or the fixture file it serves, for the session of `userId`.
Got readOn(DevServer& server, qint64 userId, const QString& path, const QJsonObject& params)
{
    // The clock is ticked ahead of every read, so a long walk can end at a later moment than the
    // w.now it began with. That is why the walks note the clock again in w.readTo when they are
    // done.
    server.clock().tick();
    DevReply reply;
    // A handler wins over a fixture file of the same route. The request is filled in by hand with
    // the user's id, so no login is needed for the session it stands for.
    if (const DevServer::Handler h = server.handler(path)) {
        DevRequest r;
        r.path = path;
        r.userId = userId;
        r.params = params;
        reply = h(r);
    } else {
        // The service prefix is cut off by length, not searched for, so a path without a handler
        // has to begin with kService to find its file.
        const QString rel = path.mid(kService.size());
        reply = DevReply::failure(404, QStringLiteral("no such route"));
        // The user's own file is tried before the shared one: for user 10001, getA.10001.json and
        // then getA.json. The first that opens ends the search; if neither does, the 404 set above
        // stands.
        for (const QString& name : {QStringLiteral("%1.%2.json").arg(rel).arg(userId), rel + QStringLiteral(".json")}) {
            QFile f(QDir(server.fixtureDir()).filePath(name));
            if (f.open(QIODevice::ReadOnly)) {
                reply = DevReply::success(QJsonDocument::fromJson(f.readAll()).object());
                break;
            }
        }
    }
    Got g;
    // A reply counts as ok only when it is a 200 with an object as its data. A 200 without data is
    // therefore not ok although g.code says 200, which is why callers that change something test
    // the code instead. When not ok, g.data stays empty and lists taken from it are empty too.
    g.ok = reply.code == 200 && reply.data && reply.data->isObject();
    g.code = reply.code;
    g.message = reply.message;
    if (g.ok) g.data = reply.data->toObject();
    return g;
}

// A missing key or a value that is no array gives an empty list, so this alone cannot tell a
// failed read from an empty one; the caller checks g.ok itself.
QJsonArray listIn(const Got& g, const char* key) { return g.data.value(QLatin1String(key)).toArray(); }

// A read a collector needs: a refusal or a reply without its list is noted as unread, so that the
// walk fails loudly rather than leave its rule without data.
QJsonArray needList(School& s, Walk& w, qint64 userId, const QString& path, const QJsonObject& params, const char* key)
{
    // The list is tested with isArray() before it is converted, because toArray() would turn a
    // missing key into an empty list and the two would look the same. A list that is there but
    // empty is a good read and is returned as such.
    const Got g = readOn(s.server, userId, kService + path, params);
    if (!g.ok || !g.data.value(QLatin1String(key)).isArray()) {
        w.unread << QStringLiteral("%1 as %2: %3 %4").arg(path).arg(userId).arg(g.code).arg(g.message);
        return {};
    }
    // The whole reply is kept, not just the list, so that whatever goes over w.reads later, such
    // as notePeople, sees these replies as well.
    w.reads << Read{userId, kService + path, g.data};
    return g.data.value(QLatin1String(key)).toArray();
}

// Every account asks every route, whatever its role, so a refusal is expected here and passed over
// without a note in w.unread, unlike in needList.
void readRoutesAsEveryone(School& s, Walk& w)
{
    const QStringList routes = readRoutes(s.server);
    for (const DemoAccounts::Account& a : DemoAccounts::all()) {
        const QJsonObject params = paramsOf(a, w.now.date());
        // A second set of parameters that differs in stdId alone: it holds the account's own id
        // for the routes named in kStudentByAccount, where the record id would point at nobody or
        // at the wrong person.
        QJsonObject byAccount = params;
        byAccount.insert("stdId", a.userId);
        for (const QString& path : routes) {
            const Got g = readOn(s.server, a.userId, path, kStudentByAccount.contains(path.mid(kService.size())) ? byAccount : params);
            if (g.ok) w.reads << Read{a.userId, path, g.data};
        }
        // The intake's lists, class by class, as the enrollment statistics open them.
        if (a.isStudent()) continue;
        // paramsOf fixes one major and one class, so the pass above sees a single class at most
        // through these parameters; here the class and its major are varied for the staff.
        for (const DemoSchool::SchoolClass& c : DemoSchool::classes(s.server.fixtureDir())) {
            const QString path = kService + QStringLiteral("regStdService/getRegStdList");
            const Got g = readOn(s.server, a.userId, path,
                                 {{"userId", a.userId}, {"queryPara", QJsonObject{{"majorId", c.majorId}, {"classId", c.classId}}}});
            if (g.ok) w.reads << Read{a.userId, path, g.data};
        }
    }
}

// Today's lessons of every class of the school, as the school leader opens a student of each.
void readEveryClassesDay(School& s, Walk& w)
{
    // One student per class is enough to reach every class's lessons of the day, which keeps this
    // cheap enough for the small walk after each step.
    const qint64 leader = DemoAccounts::kSchoolLeader;
    const QString path = kService + QStringLiteral("rptCourseSignSchCurService/getStdSignDetail");
    for (const DemoSchool::SchoolClass& c : DemoSchool::classes(s.server.fixtureDir())) {
        const QList<DemoSchool::Student> roster = DemoSchool::roster(c.classId, s.server.fixtureDir());
        // A class without students is skipped, since first() must not be called on an empty list.
        if (roster.isEmpty()) continue;
        // The returned list is not used: the call is made for the reply that needList files in
        // w.reads. The prefix is cut off because needList puts it back on.
        needList(s, w, leader, path.mid(kService.size()), {{"userId", leader}, {"stdId", roster.first().stdId}, {"signStatus", 9}},
                 "stdSignDetailList");
    }
}

// The night checks' counts against the lists of students they open, as the staff read them.
void countNightChecks(School& s, Walk& w)
{
    // Goes down the way the screens do, from a check to its academies, their classes and the lists
    // of students, for each member of staff in turn. A refusal on any level is noted in w.unread,
    // and the loop under it then runs over an empty list.
    for (const DemoAccounts::Account& a : DemoAccounts::all()) {
        if (a.isStudent()) continue;
        const Got page = readOn(s.server, a.userId, kDorm + "getSignDormitoryList", paramsOf(a, w.now.date()));
        if (!page.ok) w.unread << QStringLiteral("getSignDormitoryList as %1: %2 %3").arg(a.userId).arg(page.code).arg(page.message);
        for (const QJsonValue& row : page.data.value("signDorPageList").toObject().value("rows").toArray()) {
            const qint64 rpt = idOf(row.toObject(), "rptSignDorId");
            // Several accounts can list the same check, so it goes into w.checks once, by its id.
            // The counts below are still taken for each reader, since each may be answered
            // differently.
            if (std::none_of(w.checks.cbegin(), w.checks.cend(), [&](const NightCheck& c) { return c.id == rpt; })) {
                const QJsonObject c = row.toObject();
                // toVariant().toString() reads the class range whether the reply gives it as a
                // number or as text: 303 and "303" both become "303", the form LateChange::range
                // is compared in.
                w.checks << NightCheck{rpt, idOf(c, "staffId"), c.value("classRangId").toVariant().toString(), timeOf(c.value("beginTime")),
                                       timeOf(c.value("endTime"))};
            }
            const Got academies = readOn(s.server, a.userId, kDorm + "getSignDormitoryAcademySum", {{"userId", a.userId}, {"rptSignDorId", rpt}});
            if (!academies.ok) w.unread << QStringLiteral("getSignDormitoryAcademySum %1 as %2").arg(rpt).arg(a.userId);
            for (const QJsonValue& academy : listIn(academies, "signDorAcademySum")) {
                const Got classes = readOn(s.server, a.userId, kDorm + "getSignDormitoryClassSum",
                                           {{"userId", a.userId}, {"rptSignDorId", rpt}, {"orgId", idOf(academy.toObject(), "orgId")}});
                if (!classes.ok) w.unread << QStringLiteral("getSignDormitoryClassSum %1 as %2").arg(rpt).arg(a.userId);
                for (const QJsonValue& c : listIn(classes, "signDorClassSum")) {
                    const QJsonObject sum = c.toObject();
                    // Each count of the row is paired with the status that opens its list. The
                    // numbers belong to night checks, where 2 is leave; in course signs leave is
                    // 4, so the two must not be mixed.
                    const struct {
                        const char* key;
                        int status;
                    } counts[] = {{"shouldSignCnt", -1}, {"signCnt", 1}, {"leaveCnt", 2}};
                    // The list sizes are kept by status, because the count of those not signed is
                    // worked out from all three after the loop.
                    QHash<int, qint64> listed;
                    for (const auto& k : counts) {
                        const Got list = readOn(s.server, a.userId, kDorm + "getSignDormitoryStdList",
                                                {{"userId", a.userId}, {"rptSignDorId", rpt}, {"classId", sum.value("classId")}, {"signStatus", k.status}});
                        if (!list.ok) w.unread << QStringLiteral("getSignDormitoryStdList %1 as %2").arg(rpt).arg(a.userId);
                        listed.insert(k.status, listIn(list, "signDorStdList").size());
                        w.counts << Counted{QStringLiteral("check %1 class %2 %3 as %4")
                                                .arg(rpt).arg(idOf(sum, "classId")).arg(QLatin1String(k.key)).arg(a.userId),
                                            idOf(sum, k.key), listed.value(k.status)};
                    }
                    // 未签到 is everyone listed neither signed nor on leave.
                    w.counts << Counted{QStringLiteral("check %1 class %2 unSignCnt as %3").arg(rpt).arg(idOf(sum, "classId")).arg(a.userId),
                                        idOf(sum, "unSignCnt"), listed.value(-1) - listed.value(1) - listed.value(2)};
                }
            }
        }
    }
}

// Every demo notice to every account, sent as the devserver's demo command sends it, and what
// the server says afterwards of the records it names.
void sendEveryNotice(School& s, Walk& w)
{
    for (const DemoAccounts::Account& a : DemoAccounts::all()) {
        for (const QString& name : DemoNotices::namesFor(QStringLiteral("everything"))) {
            QString why;
            // No value means the notice cannot be made for this account, for instance for want of
            // something to name; that is passed over and the reason is not kept.
            const std::optional<ChatNotice> n = DemoNotices::notice(s.server, name, a.userId, &why);
            if (!n) continue;
            QString error;
            if (!s.relay.sendAsNoticePath(*n, &error)) qWarning() << name << error;
            Noticed seen{name, a.userId, n->content.toObject(), {}, {}};
            QList<qint64> groups;
            // A notice can name its group in the body itself or in the groupInfo inside it, so
            // both are looked through. idOf has to give more than 0 for the id to count.
            for (const QJsonObject& part : {seen.body, seen.body.value("groupInfo").toObject()}) {
                if (idOf(part, "groupId") > 0) groups << idOf(part, "groupId");
            }
            // For this conversation type the target is itself the group, so its id is added even
            // when the body does not mention it.
            if (n->conversationType == 3) groups << n->targetId.toLongLong();
            seen.groups = groups;
            for (qint64 g : groups) {
                GroupKnown known;
                known.onServer = readOn(s.server, a.userId, kService + "imGroupService/getGroupInfoByGroupId", {{"groupId", g}}).ok;
                known.relayMembers = s.relay.groupMembers(g);
                // Keyed by group, so when several accounts are sent a notice of the same group,
                // the last one's reading stays.
                w.groups.insert(g, known);
                bool onServer = false;
                // Membership is asked on both sides: the server's list of the user's groups and
                // the relay's member list. Only when the two agree does the record say the account
                // is a member, so a group known to one side alone shows up as a fault.
                const Got whole = readOn(s.server, a.userId, kService + "imCommonService/getUserWholeInfo", {{"userId", a.userId}});
                if (!whole.ok) w.unread << QStringLiteral("getUserWholeInfo as %1").arg(a.userId);
                for (const QJsonValue& v : whole.data.value("userWholeInfo").toObject().value("userGroupList").toArray()) {
                    onServer |= idOf(v.toObject(), "groupId") == g;
                }
                seen.record.insert("member", onServer && known.relayMembers.contains(a.userId));
            }
            const QJsonObject check = seen.body.value("dormDetail").toObject();
            if (check.contains("rptSignDorId")) {
                bool listed = false;
                // A check can have gone from the current list to the history by the time it is
                // read, so being in either one counts as listed.
                for (const char* route : {"getStdSignDormitoryList", "getStdSignDormitoryHisList"}) {
                    const Got g = readOn(s.server, a.userId, kDorm + QLatin1String(route), {{"userId", a.userId}});
                    eachObject(g.data, [&](const QJsonObject& o) { listed |= idOf(o, "rptSignDorId") == idOf(check, "rptSignDorId"); });
                }
                seen.record.insert("listed", listed);
            }
            const QJsonObject activity = seen.body.value("activityDetail").toObject();
            if (activity.contains("activityId")) {
                // A student and a member of staff open the same activity by different routes, the
                // student with the record id and staff with the account id. Both replies carry the
                // activity under activityDetail, so the lines after this need no distinction.
                const Got g = a.isStudent() ? readOn(s.server, a.userId, kService + "activityService/getActivityDetailStd",
                                                     {{"stdId", a.recordId}, {"activityId", activity.value("activityId")}})
                                            : readOn(s.server, a.userId, kService + "activityService/getActivityDetailSch",
                                                     {{"userId", a.userId}, {"activityId", activity.value("activityId")}});
                const QJsonObject detail = g.data.value("activityDetail").toObject();
                // When the detail was refused the value is undefined, and inserting an undefined
                // value into a QJsonObject removes the key. The record then lacks the key
                // altogether instead of holding a 0 or an empty text.
                seen.record.insert("actStatusId", detail.value("actStatusId"));
                seen.record.insert("beginTime", detail.value("beginTime"));
            }
            w.notices << seen;
        }
    }
}

// The demo student's lessons against the student's leave; the night checks' 请假 against the
// requests of the students they name.
void readLeave(School& s, Walk& w)
{
    // The three worlds are read directly, not through routes, since the rules need what no single
    // account is shown: every student's requests, with their steps and times. If one is missing
    // the walk says so and stops here, as the comparisons need all three.
    const LeaveWorld* leave = LeaveWorld::of(s.server);
    const auto signs = s.server.world<CourseSignWorld>();
    const auto dorm = s.server.world<DormCheckWorld>();
    if (!leave || !signs || !dorm) {
        w.unread << QStringLiteral("the leave, course sign or night check world is missing");
        return;
    }
    const QList<LeaveWorld::Request> requests = leave->requests();
    const auto agreedCover = [&](qint64 stdId, const QDateTime& begin, const QDateTime& end) {
        for (const LeaveWorld::Request& r : requests) {
            // The overlap includes its ends: a request until 12:00 covers a lesson that begins at
            // 12:00, because 12:00 < 12:00 is false. One that ends at 11:59 does not.
            if (r.stdId != stdId || r.leaveStatusId != 2 || r.endTime < begin || end < r.beginTime) continue;
            // An agreed request counts from the moment its last step was dealt with. One whose
            // last step lies after w.now, or that has no steps, covers nothing yet.
            if (!r.steps.isEmpty() && r.steps.last().dealTime <= w.now) return true;
        }
        return false;
    };
    for (const QJsonObject& plan : signs->plansOfUser(DemoAccounts::kStudent)) {
        const QDateTime begin = timeOf(plan.value("beginTime"));
        const QDateTime end = timeOf(plan.value("endTime"));
        w.lessons << SignedLesson{plan.value("courseName").toString() + plan.value("beginTime").toString(), plan.value("signStatus").toInteger(),
                            timeOf(plan.value("firstSignTime")), timeOf(plan.value("lastSignTime")),
                            agreedCover(DemoAccounts::kStudentRecordId, begin, end), begin};
    }
    for (const LeaveWorld::Request& r : requests) {
        // The same test of what is agreed by now as in agreedCover, here for every student. The
        // two must stay alike, or a lesson could read as covered by a leave that is not among
        // w.agreedLeaves.
        if (r.leaveStatusId != 2 || r.steps.isEmpty() || r.steps.last().dealTime > w.now) continue;
        w.agreedLeaves << AgreedLeave{QStringLiteral("request %1 (%2 to %3)").arg(r.leaveId).arg(r.beginTime.toString(kTimeFormat),
                                                                                              r.endTime.toString(kTimeFormat)),
                                      r.stdId, r.beginTime, r.endTime, r.steps.last().dealTime, r.steps.last().dealUserId};
    }
    // The activities signed: the student was at the activity for its hours (one held over several
    // days, as some of the school's are, holds its people not day and night: left out).
    if (const auto activities = s.server.world<ActivityWorld>()) {
        // A sign names only its role, so the activities are turned round into a table from role to
        // activity before the signs are gone through.
        QHash<qint64, ActivityWorld::Activity> ofRole;
        for (const ActivityWorld::Activity& a : activities->activities()) {
            for (const ActivityWorld::Role& role : a.roles) ofRole.insert(role.actRoleId, a);
        }
        for (const ActivityWorld::Sign& sign : activities->signs()) {
            // Without this test value() would return a blank activity, whose two invalid dates are
            // equal, and the comparison below would let it in as a presence without any times.
            if (!ofRole.contains(sign.actRoleId)) continue;
            const ActivityWorld::Activity a = ofRole.value(sign.actRoleId);
            // An activity from Saturday 09:00 to Sunday 17:00 has two dates and is dropped; one
            // from 09:00 to 17:00 on the same day is kept.
            if (a.begin.date() == a.end.date()) w.presences << Presence{sign.stdId, a.name, a.begin, a.end};
        }
    }
    for (qint64 rpt : dorm->checkIds()) {
        const DormCheckWorld::Check c = dorm->check(rpt);
        // A check that has not begun says nothing yet about where anyone was. One that begins at
        // exactly w.now is included.
        if (c.begin > w.now) continue;
        for (const DormCheckWorld::Entry& e : dorm->entriesOf(rpt)) {
            // Every entry of a begun check is noted, whatever its state; the presences and leaves
            // below are picked out of the same entries. The signed state is taken as a presence
            // for the demo student only.
            w.dormEntries << DormEntry{QStringLiteral("check %1 (%2) entry %3 of %4").arg(rpt).arg(c.begin.toString(kTimeFormat)).arg(e.signDorId).arg(e.stdName),
                                       e.signDorId, e.stdId, e.signStatus, c.begin, c.end, e.signTime, rpt};
            if (e.signStatus == 1 && e.stdId == DemoAccounts::kStudentRecordId)
                w.presences << Presence{e.stdId, QStringLiteral("check %1").arg(rpt), c.begin, c.end};
            if (e.signStatus != 2) continue;
            // A check reads 请假 over the whole half days of an agreed request: one that holds a half
            // day the check lies on (DormCheckWorld::halfDaysOf).
            const QList<QDateTime> halves = DormCheckWorld::halfDaysOf(c.begin, c.end);
            // One request that holds one of the half days is enough. This is a different test from
            // agreedCover, which asks for an overlap with the exact hours: a check in the evening
            // can read leave for a request that ends before the check begins, as long as the half
            // day is held.
            const bool behind = std::any_of(requests.begin(), requests.end(), [&](const LeaveWorld::Request& r) {
                return r.stdId == e.stdId && r.leaveStatusId == 2 && !r.steps.isEmpty() && r.steps.last().dealTime <= w.now
                       && std::any_of(halves.cbegin(), halves.cend(), [&](const QDateTime& h) { return leaveHolds(r.beginTime, r.endTime, h); });
            });
            // An entry on leave is noted even when no request stands behind it; `behind` is then
            // false, and that is what the rule has to find.
            w.dormLeave << DormLeave{QStringLiteral("check %1 %2 %3").arg(rpt).arg(e.stdName, c.begin.toString(kTimeFormat)), behind,
                                     e.signDorId};
        }
    }
}

// The six counts of a course sign row (应签到, then the states 0-4), or of the lessons a list holds.
using SignCounts = std::array<qint64, 6>;
// The order is part of the contract: place 0 is everyone due and place 1 + n is course sign state
// n, so state 0 lands on unSignCnt, 1 on signCnt and 4 on leaveCnt. countsOfList fills its places
// by that sum, and moving a key here would compare different states with each other.
const char* const kSignCountKeys[6] = {"shouldSignCnt", "unSignCnt", "signCnt", "lateCnt", "earlyCnt", "leaveCnt"};
// The words a fault is told with, in the same order as the keys above.
const char* const kSignCountNames[6] = {"应签到", "未签到", "已签到", "迟到", "早退", "请假"};

SignCounts countsOfRow(const QJsonObject& row)
{
    SignCounts c{};
    // Going through a variant accepts a count sent as a number or as digits in a text. A missing
    // key reads as 0, so it shows up as soon as the opened list has lessons in that state.
    for (int i = 0; i < 6; ++i) c[i] = row.value(QLatin1String(kSignCountKeys[i])).toVariant().toLongLong();
    return c;
}

// The lessons of a list, counted by state; each noted with its begin.
SignCounts countsOfList(Walk& w, const QString& what, const QJsonArray& list)
{
    SignCounts c{};
    for (const QJsonValue& v : list) {
        const QJsonObject o = v.toObject();
        // Each lesson counts once as due and once under its state. States 1, 1 and 4 give 3 due, 2
        // signed, 1 on leave and 0 for the rest.
        ++c[0];
        const qint64 state = o.value("signStatus").toInteger();
        // A state outside 0 to 4 is counted as due and nowhere else; the bounds also keep the
        // index inside the array.
        if (state >= 0 && state <= 4) ++c[1 + state];
        w.signListed << Listed{QStringLiteral("%1: %2 %3").arg(what, o.value("courseName").toString(), o.value("beginTime").toString()),
                               timeOf(o.value("beginTime"))};
    }
    return c;
}

void compareSignCounts(Walk& w, const QString& what, const SignCounts& row, const SignCounts& listed)
{
    // Six comparisons go in for each row, one for each state, so a fault names the state that is
    // off and two errors cannot cancel out in a total.
    for (int i = 0; i < 6; ++i) w.signCounts << Counted{what + QLatin1Char(' ') + QLatin1String(kSignCountNames[i]), row[i], listed[i]};
}

// Adds place by place, so that the counts of several lists can be summed and held against the row
// one level up.
SignCounts& operator+=(SignCounts& a, const SignCounts& b)
{
    for (int i = 0; i < 6; ++i) a[i] += b[i];
    return a;
}

// The teacher's counts of today's lessons and of the term's course ranges, each against the
// lessons and classes it opens.
void readTeacherSignCounts(School& s, Walk& w)
{
    // Two ids for one person: the session is the account's, while the routes ask for the teacher
    // by record id. Swapping them would ask for somebody else's lessons.
    const qint64 t = DemoAccounts::kTeacher;
    const qint64 tch = DemoAccounts::kTeacherRecordId;
    for (const QJsonValue& lv : needList(s, w, t, "rptCourseSignTchCurService/getTchCourseSum", {{"tchId", tch}}, "tchCourseSumList")) {
        const QJsonObject lesson = lv.toObject();
        const QString what = QStringLiteral("teacher's %1 today").arg(lesson.value("courseName").toString());
        SignCounts classes{};
        for (const QJsonValue& cv : needList(s, w, t, "rptCourseSignTchCurService/getTchCourseClassSum",
                                             {{"tchId", tch}, {"dayNumId", lesson.value("dayNumId")}}, "tchCourseClassSumList")) {
            const QJsonObject cls = cv.toObject();
            const QString whatClass = what + QLatin1Char(' ') + cls.value("className").toString();
            const SignCounts listed = countsOfList(w, whatClass, needList(s, w, t, "rptCourseSignTchCurService/getStdSignDetail",
                                                                          {{"tchId", tch}, {"dayNumId", lesson.value("dayNumId")},
                                                                           {"classId", cls.value("classId")}, {"signStatus", 9}},
                                                                          "stdSignDetailList"));
            compareSignCounts(w, whatClass, countsOfRow(cls), listed);
            // The lesson's sum is built from the students actually listed, not from the class
            // rows. An error in a class row is thus told once for that class and does not carry
            // over into the lesson's comparison.
            classes += listed;
        }
        compareSignCounts(w, what, countsOfRow(lesson), classes);
    }
    for (const QJsonValue& rv : needList(s, w, t, "rptCourseSignTchHisService/getTchCourseRangeSum", {{"tchId", tch}, {"termId", DemoSchool::kTermId}},
                                         "tchCourseRangeSumList")) {
        // What the range is asked with also serves as the base for each of its lessons, which add
        // their own tchCourseNumId to a copy; range itself must stay as it is for the next lesson.
        const QJsonObject range{{"tchId", tch}, {"termId", DemoSchool::kTermId}, {"courseId", rv.toObject().value("courseId")},
                                {"classRangeId", rv.toObject().value("classRangeId")}};
        const QString what = QStringLiteral("teacher's range %1").arg(rv.toObject().value("courseName").toString());
        SignCounts lessons{};
        for (const QJsonValue& nv : needList(s, w, t, "rptCourseSignTchHisService/getTchCourseRangeTermNumSum", range,
                                             "tchCourseRangeTermNumSumList")) {
            QJsonObject one = range;
            one.insert("tchCourseNumId", nv.toObject().value("tchCourseNumId"));
            const QString whatLesson = what + QLatin1Char(' ') + nv.toObject().value("tchCourseNumId").toVariant().toString();
            const SignCounts listed = countsOfList(w, whatLesson, needList(s, w, t, "rptCourseSignTchHisService/getSignDetailByTchCourseNum",
                                                                           one, "signDetailByTchCourseNumList"));
            compareSignCounts(w, whatLesson, countsOfRow(nv.toObject()), listed);
            // As with today's lessons, the range is held against the sum of the listed students
            // over all its lessons.
            lessons += listed;
        }
        compareSignCounts(w, what, countsOfRow(rv.toObject()), lessons);
    }
}

// The counselor's and the leaders' counts of the demo class's students, today and in the term,
// against the lessons (today) and the courses (the term) they open; the demo student's courses
// against their lessons.
void readLeaderSignCounts(School& s, Walk& w)
{
    const DemoSchool::Term term = DemoSchool::currentTerm(w.now.date());
    for (qint64 u : {DemoAccounts::kCounselor, DemoAccounts::kAcademyLeader, DemoAccounts::kSchoolLeader}) {
        const bool counselor = u == DemoAccounts::kCounselor;
        // Stays empty for the counselor, whose term reads go out without dates. The leaders send
        // the term's begin and today.
        QJsonObject dates;
        if (!counselor) dates = {{"beginDate", term.begin.toString(Qt::ISODate)}, {"endDate", w.now.date().toString(Qt::ISODate)}};
        // Takes the parameters by value and returns them with the dates added, so the same call
        // serves both kinds of reader: with empty dates it returns them unchanged. Only the reads
        // of the term go through it.
        const auto with = [&](QJsonObject p) {
            for (auto it = dates.constBegin(); it != dates.constEnd(); ++it) p.insert(it.key(), it.value());
            return p;
        };
        // Today's row of a student is held directly against the lessons it opens; there is no
        // level of courses in between as there is for the term.
        for (const QJsonValue& v : needList(s, w, u, "rptCourseSignSchCurService/getStdSum",
                                            {{"userId", u}, {"classId", DemoAccounts::kClassId}, {"signStatus", 9}}, "stdSumList")) {
            const QJsonObject row = v.toObject();
            const QString what = QStringLiteral("%1 today as %2").arg(row.value("stdName").toString()).arg(u);
            compareSignCounts(w, what, countsOfRow(row),
                              countsOfList(w, what, needList(s, w, u, "rptCourseSignSchCurService/getStdSignDetail",
                                                             {{"userId", u}, {"stdId", row.value("stdId")}, {"signStatus", 9}},
                                                             "stdSignDetailList")));
        }
        for (const QJsonValue& v : needList(s, w, u, "rptCourseSignSchHisService/getStdSum",
                                            with({{"userId", u}, {"termId", DemoSchool::kTermId}, {"classId", DemoAccounts::kClassId},
                                                  {"signStatus", 9}}),
                                            "stdSumList")) {
            const QJsonObject row = v.toObject();
            const QString what = QStringLiteral("%1 in the term as %2").arg(row.value("stdName").toString()).arg(u);
            SignCounts courses{};
            for (const QJsonValue& cv : needList(s, w, u, "rptCourseSignSchHisService/getStdCourseSum",
                                                 with({{"userId", u}, {"stdId", row.value("stdId")}, {"termId", DemoSchool::kTermId},
                                                       {"signStatus", 9}}),
                                                 "stdCourseSumList")) {
                const QJsonObject course = cv.toObject();
                // The course's row is added before the test below, so the student's total covers
                // all courses, including those whose lessons are not opened.
                courses += countsOfRow(course);
                // Only the demo student's courses are opened down to the lessons, which keeps the
                // number of reads bounded. For the classmates the check ends at the sum of the
                // course rows.
                if (idOf(row, "stdId") != DemoAccounts::kStudentRecordId) continue;
                const QString whatCourse = what + QLatin1Char(' ') + course.value("courseName").toString();
                compareSignCounts(w, whatCourse, countsOfRow(course),
                                  countsOfList(w, whatCourse, needList(s, w, u, "rptCourseSignSchHisService/getStdSignDetail",
                                                                       with({{"userId", u}, {"stdId", row.value("stdId")},
                                                                             {"termId", DemoSchool::kTermId}, {"signStatus", 9},
                                                                             {"courseId", course.value("courseId")}}),
                                                                       "stdSignDetailList")));
            }
            // Here the total is compared with the sum of the course rows, not with lists of
            // lessons, since most students' lessons were not read.
            compareSignCounts(w, what, countsOfRow(row), courses);
        }
    }
}

// The student's 签到记录 (each course against its lessons), its sign-in lists, and 课程表 beside
// them.
void readStudentSignsAndTimetable(School& s, Walk& w)
{
    const qint64 me = DemoAccounts::kStudent;
    const qint64 stdId = DemoAccounts::kStudentRecordId;
    for (const QJsonValue& cv : needList(s, w, me, "rptCourseSignStdHisService/getStdCourseSum",
                                         {{"userId", me}, {"stdId", stdId}, {"termId", DemoSchool::kTermId}}, "stdCourseSumList")) {
        const QJsonObject course = cv.toObject();
        const QString what = QStringLiteral("the student's %1").arg(course.value("courseName").toString());
        const QJsonArray lessons = needList(s, w, me, "rptCourseSignStdHisService/getStdCourseDetail",
                                            {{"stdId", stdId}, {"termId", DemoSchool::kTermId}, {"courseId", course.value("courseId")}},
                                            "stdCourseDetailList");
        compareSignCounts(w, what, countsOfRow(course), countsOfList(w, what, lessons));
        // The keys of the lessons are gathered from three reads, this one and the two below, so
        // that they can be set beside the timetable. The same lesson may come in more than once.
        for (const QJsonValue& l : lessons) w.histories << lessonKeyOf(l.toObject());
    }
    for (const QJsonValue& l : needList(s, w, me, "rptCourseSignStdHisService/getStdSignDetailBefore", {{"userId", me}},
                                        "stdSignDetailBeforeList")) {
        w.histories << lessonKeyOf(l.toObject());
    }
    for (const QJsonValue& l : needList(s, w, me, "rptCourseSignStdCurService/getStdSignDetail", {{"userId", me}, {"stdId", stdId}},
                                        "stdSignDetailList")) {
        // Today's list also holds lessons still to come. They are left out here, because the
        // timetable below files them apart and they would otherwise look like signs without a
        // lesson.
        if (timeOf(l.toObject().value("beginTime")) <= w.now) w.histories << lessonKeyOf(l.toObject());
    }
    // This route takes the account's id as stdId, as kStudentByAccount says; the record id used by
    // the reads above would not fit.
    for (const QJsonValue& l : needList(s, w, me, "stdCourseSignService/getStdCourseTerm", {{"stdId", me}, {"termId", DemoSchool::kTermId}},
                                        "stdCourseList")) {
        // The split uses the same test as the filter on today's list, begin at or before w.now, so
        // a lesson beginning at that very moment falls on the begun side in both.
        const QJsonObject o = l.toObject();
        (timeOf(o.value("beginTime")) <= w.now ? w.timetable : w.timetableToCome) << lessonKeyOf(o);
    }
}

} // namespace

// Makes a change late in the day that the next day's walk has to find again: the teacher sets a
// classmate's lesson to leave and publishes a check for the last minutes before midnight. What was
// done is kept in w.changes, so the same Walk has to be passed to walkAt, where
// readAfterLateChanges reads it back. The clock is left at 23:55; moving it on across midnight is
// up to the caller.
void changeBeforeMidnight(School& s, Walk& w)
{
    const qint64 t = DemoAccounts::kTeacher;
    const qint64 tch = DemoAccounts::kTeacherRecordId;
    LateChange c;
    // Taken before the clock is set below, and used for the check's date as well, so the change
    // and the check belong to the same day.
    c.day = s.server.clock().now().date();
    c.changerUserId = t;
    c.staffId = tch;
    for (const QJsonValue& v : needList(s, w, t, "rptCourseSignTchCurService/getTchCourseSum", {{"tchId", tch}}, "tchCourseSumList")) {
        if (idOf(v.toObject(), "courseId") != 301) continue;
        for (const QJsonValue& p : needList(s, w, t, "rptCourseSignTchCurService/getStdSignDetail",
                                            {{"tchId", tch}, {"dayNumId", v.toObject().value("dayNumId")}, {"classId", DemoAccounts::kClassId},
                                             {"signStatus", 9}},
                                            "stdSignDetailList")) {
            const QJsonObject plan = p.toObject();
            // Takes the first classmate who is not yet on leave, so that setting state 4 really
            // alters something. The demo student is left alone, since other rules read that
            // account's lessons. Once planId is set, the test on it makes the rest of the loop
            // pass by.
            if (idOf(plan, "stdId") == DemoAccounts::kStudentRecordId || idOf(plan, "signStatus") == 4 || c.planId) continue;
            c.planId = idOf(plan, "stdPlanId");
            c.stdId = idOf(plan, "stdId");
        }
    }
    // Sent even when no plan was found. The test below then notes planId 0 in w.unread, so a day
    // without a fitting lesson makes the walk fail instead of passing with nothing checked.
    const Got changed = readOn(s.server, t, kService + "stdCourseSignService/updateSignStatusBatch",
                               {{"userId", t}, {"updList", QJsonArray{QJsonObject{{"stdPlanId", c.planId}, {"signStatus", 4}}}}});
    // The code is tested and not ok, because a route that changes something may answer 200 without
    // an object as its data.
    if (!c.planId || changed.code != 200) w.unread << QStringLiteral("the teacher's change of plan %1: %2").arg(c.planId).arg(changed.message);
    // Moved only after the lesson was changed, and to one minute before the check begins, so that
    // the check is published ahead of its own start.
    s.server.clock().setNow(QDateTime(c.day, QTime(23, 55)));
    const QString day = c.day.toString(Qt::ISODate);
    // Must say the same time as the beginTime sent below, and the range the same class as its
    // classList: these two are what the next day's reading is compared with, and the request's
    // texts are written out separately.
    c.checkBegin = QTime(23, 56);
    c.range = QStringLiteral("303");
    const Got published = readOn(s.server, t, kDorm + "publishSignDormitory",
                                 {{"userId", t}, {"signDate", day}, {"beginTime", day + " 23:56:00"}, {"endTime", day + " 23:58:00"},
                                  {"classList", QJsonArray{303}}, {"rangName", "计科2301"}});
    if (published.code != 200) w.unread << QStringLiteral("the teacher's check of %1: %2").arg(day, published.message);
    // Kept even when one of the two requests failed; w.unread already tells of that.
    w.changes << c;
}

namespace {

// The changed classmate's lessons of the term as the school leader reads them, and the
// publisher's checks, on the day the walk reads.
void readAfterLateChanges(School& s, Walk& w)
{
    // The school leader is the reader, as the classmate may be in the lists of no other account
    // for the whole term.
    const qint64 u = DemoAccounts::kSchoolLeader;
    const DemoSchool::Term term = DemoSchool::currentTerm(w.now.date());
    for (const LateChange& c : std::as_const(w.changes)) {
        // The dates run from the term's begin to the day of this walk, which after midnight is the
        // day after the change, so the changed lesson lies inside them.
        const QJsonObject base{{"userId", u},
                               {"stdId", c.stdId},
                               {"termId", DemoSchool::kTermId},
                               {"signStatus", 9},
                               {"beginDate", term.begin.toString(Qt::ISODate)},
                               {"endDate", w.now.date().toString(Qt::ISODate)}};
        for (const QJsonValue& cv : needList(s, w, u, "rptCourseSignSchHisService/getStdCourseSum", base, "stdCourseSumList")) {
            QJsonObject one = base;
            one.insert("courseId", cv.toObject().value("courseId"));
            for (const QJsonValue& l : needList(s, w, u, "rptCourseSignSchHisService/getStdSignDetail", one, "stdSignDetailList")) {
                const QJsonObject o = l.toObject();
                // One record type serves lessons and checks. A lesson leaves the last two fields,
                // range and time, empty; a check below puts 0 in the plan, state and changer
                // instead.
                w.after << ReadAfter{QStringLiteral("%1 %2").arg(o.value("stdName").toString(), lessonKeyOf(o)),
                                     timeOf(o.value("beginTime")).date(), idOf(o, "stdPlanId"), idOf(o, "signStatus"), idOf(o, "updUserId"),
                                     {}, {}};
            }
        }
        // Relies on w.checks having been filled, so countNightChecks has to run first. All checks
        // of the publisher are noted, not just the late one; picking that out by range and time is
        // left to the rule.
        for (const NightCheck& n : std::as_const(w.checks)) {
            if (n.staffId != c.staffId) continue;
            w.after << ReadAfter{QStringLiteral("check %1 at %2").arg(n.id).arg(n.begin.toString(kTimeFormat)), n.begin.date(), 0, 0, 0,
                                 n.range, n.begin.time()};
        }
    }
}

// Who each user id is, as the replies read: a student (with a student record or user type 1) or
// staff (with a staff record or user type 2); and the names the records give their actors.
void notePeople(Walk& w)
{
    // Captures what stands before "UserId": updUserId gives "upd", and the name is then looked for
    // under updUserName. A plain userId does not match, having no capital U and nothing before it,
    // so the person a row is about is not taken for an actor.
    static const QRegularExpression actor(QStringLiteral("^(\\w+)UserId$"));
    for (const Read& r : w.reads) {
        eachObject(r.data, [&](const QJsonObject& o) {
            const qint64 user = idOf(o, "userId");
            if (user >= 10000) {
                const qint64 type = idOf(o, "userType");
                // The user type decides when the object has one. The student or staff record is a
                // hint used only without it, because a row about a member of staff can also carry
                // a stdId, and the reverse.
                if (type == 1 || (idOf(o, "stdId") > 0 && !o.contains("userType"))) w.roles[user] << QStringLiteral("student");
                if (type == 2 || (idOf(o, "staffId") > 0 && !o.contains("userType"))) w.roles[user] << QStringLiteral("staff");
            }
            for (auto it = o.constBegin(); it != o.constEnd(); ++it) {
                const auto m = actor.match(it.key());
                if (!m.hasMatch()) continue;
                const qint64 id = idOf(o, qPrintable(it.key()));
                const QString name = o.value(m.captured(1) + QStringLiteral("UserName")).toString();
                // An actor without an id, or whose name the reply leaves out, says nothing about
                // who it is and is skipped.
                if (id > 0 && !name.isEmpty()) w.actors[id] << name;
            }
        });
    }
}

} // namespace

namespace {

// The lessons of `stdId` today and in the term as the school leader and (for the demo class) the
// counselor read them.
void readStudentAsLeaders(School& s, Walk& w, qint64 stdId)
{
    const DemoSchool::Term term = DemoSchool::currentTerm(w.now.date());
    // Empty when no student has this record id. The school leader's reads are made all the same,
    // and only the counselor's are left out.
    const std::optional<DemoSchool::Student> who = DemoSchool::studentOfRecord(stdId, s.server.fixtureDir());
    QList<qint64> readers{DemoAccounts::kSchoolLeader};
    if (who && who->classId == DemoAccounts::kClassId) readers << DemoAccounts::kCounselor;
    for (qint64 u : readers) {
        // Read for w.reads alone; the counts of today are not compared here. The term's courses
        // below are, each against the lessons it opens.
        needList(s, w, u, "rptCourseSignSchCurService/getStdSignDetail", {{"userId", u}, {"stdId", stdId}, {"signStatus", 9}},
                 "stdSignDetailList");
        const QJsonObject base{{"userId", u},
                               {"stdId", stdId},
                               {"termId", DemoSchool::kTermId},
                               {"signStatus", 9},
                               {"beginDate", term.begin.toString(Qt::ISODate)},
                               {"endDate", w.now.date().toString(Qt::ISODate)}};
        for (const QJsonValue& cv : needList(s, w, u, "rptCourseSignSchHisService/getStdCourseSum", base, "stdCourseSumList")) {
            // A copy for each course, so that one course's id does not stay in the parameters of
            // the next.
            QJsonObject one = base;
            one.insert("courseId", cv.toObject().value("courseId"));
            const QString what = QStringLiteral("student %1's %2 as %3").arg(stdId).arg(cv.toObject().value("courseName").toString()).arg(u);
            compareSignCounts(w, what, countsOfRow(cv.toObject()),
                              countsOfList(w, what, needList(s, w, u, "rptCourseSignSchHisService/getStdSignDetail", one, "stdSignDetailList")));
        }
    }
}

// The teacher's lessons of today, class by class.
void readTeacherToday(School& s, Walk& w)
{
    const qint64 t = DemoAccounts::kTeacher;
    const qint64 tch = DemoAccounts::kTeacherRecordId;
    // The same way down as in readTeacherSignCounts, but without comparing any counts: the replies
    // only have to get into w.reads for the rules that read the lessons themselves.
    for (const QJsonValue& lv : needList(s, w, t, "rptCourseSignTchCurService/getTchCourseSum", {{"tchId", tch}}, "tchCourseSumList")) {
        for (const QJsonValue& cv : needList(s, w, t, "rptCourseSignTchCurService/getTchCourseClassSum",
                                             {{"tchId", tch}, {"dayNumId", lv.toObject().value("dayNumId")}}, "tchCourseClassSumList")) {
            needList(s, w, t, "rptCourseSignTchCurService/getStdSignDetail",
                     {{"tchId", tch}, {"dayNumId", lv.toObject().value("dayNumId")}, {"classId", cv.toObject().value("classId")}, {"signStatus", 9}},
                     "stdSignDetailList");
        }
    }
}

// The demo student's evaluations, night checks and activities; the staff's night checks.
void readStudentsOwn(School& s, Walk& w)
{
    const qint64 me = DemoAccounts::kStudent;
    const qint64 stdId = DemoAccounts::kStudentRecordId;
    needList(s, w, me, "evaluateCurService/getEvaluateListForStd", {{"userId", me}, {"stdId", stdId}}, "evaluateList");
    // The history page by page, as the screen scrolls it.
    for (int page = 1; page < 100; ++page) {
        // Asks for 50 rows at a time until a page comes back short. With 120 lessons the pages
        // hold 50, 50 and 20, and the third ends it; with exactly 100 a third, empty page is read.
        // The bound of the loop stops it if a route should ignore pageNo.
        const Got his = readOn(s.server, me, kService + "evaluateHisService/getEvaluateListForStd",
                               {{"userId", me}, {"stdId", stdId}, {"termId", DemoSchool::kTermId}, {"pageNo", page}, {"pageSize", 50}});
        if (!his.ok) {
            // Noted once and then given up, since the pages after a refused one would only repeat
            // the note.
            w.unread << QStringLiteral("evaluateHisService/getEvaluateListForStd: ") + his.message;
            break;
        }
        w.reads << Read{me, kService + "evaluateHisService/getEvaluateListForStd", his.data};
        int rows = 0;
        // Rows are counted by the objects that carry a stdPlanId, so the count does not depend on
        // where in the reply the page keeps its list.
        eachObject(his.data, [&](const QJsonObject& o) { rows += o.contains("stdPlanId"); });
        if (rows < 50) break;
    }
    for (const char* route : {"getStdSignDormitoryList", "getStdSignDormitoryHisList"}) {
        const Got g = readOn(s.server, me, kDorm + QLatin1String(route), {{"userId", me}});
        if (g.ok) w.reads << Read{me, kDorm + QLatin1String(route), g.data};
        else w.unread << QLatin1String(route) + QStringLiteral(": ") + g.message;
    }
    for (const char* route : {"getActivityForStdAll", "getActivityForStdSelf", "getActivityForStdSelfHis"}) {
        const Got g = readOn(s.server, me, kService + QStringLiteral("activityService/") + QLatin1String(route),
                             {{"stdId", stdId}, {"termId", DemoSchool::kTermId}, {"pageNo", 1}, {"pageSize", 100}});
        if (g.ok) w.reads << Read{me, kService + QStringLiteral("activityService/") + QLatin1String(route), g.data};
        else w.unread << QLatin1String(route) + QStringLiteral(": ") + g.message;
    }
    for (qint64 u : {DemoAccounts::kTeacher, DemoAccounts::kCounselor}) {
        // Dereferenced without a test in the next line, so both accounts must stay among the demo
        // accounts.
        const auto account = DemoAccounts::find(u);
        const Got page = readOn(s.server, u, kDorm + "getSignDormitoryList", paramsOf(*account, w.now.date()));
        if (!page.ok) w.unread << QStringLiteral("getSignDormitoryList as %1: %2").arg(u).arg(page.message);
        w.reads << Read{u, kDorm + "getSignDormitoryList", page.data};
        for (const QJsonValue& row : page.data.value("signDorPageList").toObject().value("rows").toArray()) {
            const QJsonObject c = row.toObject();
            const qint64 rpt = idOf(c, "rptSignDorId");
            // As in countNightChecks, a check listed to both the teacher and the counselor is kept
            // once. The counts under it are not opened here, which spares the small walk the reads
            // for each class.
            if (std::none_of(w.checks.cbegin(), w.checks.cend(), [&](const NightCheck& n) { return n.id == rpt; }))
                w.checks << NightCheck{rpt, idOf(c, "staffId"), c.value("classRangId").toVariant().toString(), timeOf(c.value("beginTime")),
                                       timeOf(c.value("endTime"))};
        }
    }
}

} // namespace

// Lets code outside this file read as any account. Nothing is put into a Walk, and a path is
// passed on as it is: a changing route's handler runs too and does change the school.
Got readAs(School& s, qint64 userId, const QString& path, const QJsonObject& params) { return readOn(s.server, userId, path, params); }

// The small walk, for the record ids of the students a step touched. It leaves out the pass of
// every account over every route, the night check counts and the notices. The demo student's and
// the teacher's own lists are read whether or not stdIds names them. It adds to `w` and does not
// empty it first.
void walkTouched(School& s, Walk& w, const QList<qint64>& stdIds)
{
    s.server.clock().tick();
    // Set once and kept for the whole walk: the collectors decide by it which lessons have begun
    // and which leaves are agreed, so it has to be set before any of them runs.
    w.now = s.server.clock().now();
    w.fixtureDir = s.server.fixtureDir();
    w.demoDay = LessonRegister::of(s.server)->demoDay();
    for (qint64 stdId : stdIds) readStudentAsLeaders(s, w, stdId);
    readTeacherToday(s, w);
    readEveryClassesDay(s, w);
    readLeave(s, w);
    readStudentSignsAndTimetable(s, w);
    readStudentsOwn(s, w);
    // The lessons 补签申请 offers each of them who logs in.
    for (qint64 stdId : stdIds) {
        const std::optional<DemoSchool::Student> who = DemoSchool::studentOfRecord(stdId, s.server.fixtureDir());
        // A student of the school need not have a demo account. Those without one cannot log in,
        // so there is no session to read their offered lessons with, and they are skipped.
        const std::optional<DemoAccounts::Account> account = who ? DemoAccounts::find(who->userId) : std::nullopt;
        if (account && account->isStudent())
            needList(s, w, who->userId, "signCourseReqService/getCourseSignReqList", {{"stdId", stdId}}, "courseSignReqList");
    }
    w.readTo = s.server.clock().now();
}

// The whole walk. Two steps depend on those before them: readAfterLateChanges needs the checks
// that countNightChecks gathers, and notePeople goes over w.reads, so the reads it should see must
// have been made by then.
void walkAt(School& s, Walk& w)
{
    s.server.clock().tick();
    w.now = s.server.clock().now();
    w.fixtureDir = s.server.fixtureDir();
    w.demoDay = LessonRegister::of(s.server)->demoDay();
    readRoutesAsEveryone(s, w);
    readEveryClassesDay(s, w);
    countNightChecks(s, w);
    readLeave(s, w);
    readTeacherSignCounts(s, w);
    readLeaderSignCounts(s, w);
    readStudentSignsAndTimetable(s, w);
    // Does nothing unless changeBeforeMidnight was called with this same Walk earlier, as it goes
    // through w.changes.
    readAfterLateChanges(s, w);
    notePeople(w);
    sendEveryNotice(s, w);   // last: a cancel takes back what it names
    w.readTo = s.server.clock().now();
}


} // namespace demoworld::schoolrules
