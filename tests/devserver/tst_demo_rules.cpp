// The demo school's rules across every route a screen reads. One walk reads each route the
// demo serves, as each demo account, at hours of a weekday, a Sunday, a term's first day, the
// last day of the year and across midnight, and sends every demo notice to each account; a
// table of rules then checks what the walk saw: nothing dated after the clock, every count equal
// to the list it opens, one name, portrait, phone and class per person, every group a notice
// names known to the server and its relay, every notice's record in the state the notice says,
// and leave never under a sign. Each rule is shown to fail on a walk broken on purpose.
#include "DemoCalls.h"

#include "devserver/ChatRelay.h"
#include "devserver/CourseSignWorld.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DemoData.h"
#include "devserver/DemoNotices.h"
#include "devserver/DemoSchool.h"
#include "devserver/DevServer.h"
#include "devserver/DormCheckWorld.h"
#include "devserver/LeaveWorld.h"

#include <QTest>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>

#include <functional>
#include <iterator>
#include <memory>

namespace demoworld {

namespace {

// What one account read from one route.
struct Read {
    qint64 userId = 0;
    QString path;
    QJsonObject data;
};

// A count and the list it opens, as two routes gave them.
struct Counted {
    QString what;
    qint64 count = 0;
    qint64 listed = 0;
};

// A notice as the server built it for its receiver, with what the server says afterwards of
// the record it names: "listed" (a night check in the receiver's lists), "actStatusId" and
// "beginTime" (an activity as the receiver opens it), "member" (the receiver in the group, on the
// server and on the relay).
struct Noticed {
    QString name;
    qint64 to = 0;
    QJsonObject body;
    QList<qint64> groups;   // the groups it names
    QJsonObject record;
};

// A group as the server and the relay know it.
struct GroupKnown {
    bool onServer = false;
    QList<qint64> relayMembers;
};

// A lesson of the demo student as the sign world holds it, and the agreed leave that covers it.
struct Lesson {
    QString what;
    qint64 signStatus = 0;
    QDateTime firstSign, lastSign;   // invalid: none
    bool underAgreedLeave = false;
};

// A night check's entry that reads 请假, and whether a request of that student agreed by now
// covers the check.
struct DormLeave {
    QString what;
    bool requestBehind = false;
};

struct Walk {
    QDateTime now;
    QList<Read> reads;
    QList<Counted> counts;
    QList<Noticed> notices;
    QHash<qint64, GroupKnown> groups;
    QList<Lesson> lessons;
    QList<DormLeave> dormLeave;
};

// ---- the rules ------------------------------------------------------------------------------

// Calls `f` on every object of a reply, at any depth.
void eachObject(const QJsonValue& v, const std::function<void(const QJsonObject&)>& f)
{
    if (v.isObject()) {
        const QJsonObject o = v.toObject();
        f(o);
        for (const QJsonValue& child : o) eachObject(child, f);
    } else if (v.isArray()) {
        for (const QJsonValue& child : v.toArray()) eachObject(child, f);
    }
}

qint64 idOf(const QJsonObject& o, const char* key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? v.toString().toLongLong() : v.toInteger();
}

// The moments a record says something was done (made, signed, decided, sent): none lies after
// the clock. Times a record plans (a lesson's begin, a check's window) may.
const QStringList kDoneMoments = {"crtTime",      "signTime",    "firstSignTime", "lastSignTime", "signDorTime",
                                  "dealTime",     "reqTime",     "updTime",       "evaluateTime", "publishTime",
                                  "sendTime",     "applyTime",   "answerTime",    "enrollTime",   "regTime"};

QStringList nothingAfterTheClock(const Walk& w)
{
    QStringList faults;
    for (const Read& r : w.reads) {
        eachObject(r.data, [&](const QJsonObject& o) {
            for (const QString& key : kDoneMoments) {
                const QDateTime at = timeOf(o.value(key));
                if (at.isValid() && at > w.now)
                    faults << QStringLiteral("%1 as %2: %3 %4").arg(r.path).arg(r.userId).arg(key, o.value(key).toString());
            }
        });
    }
    return faults;
}

QStringList countsEqualLists(const Walk& w)
{
    QStringList faults;
    for (const Counted& c : w.counts) {
        if (c.count != c.listed) faults << QStringLiteral("%1: counts %2, lists %3").arg(c.what).arg(c.count).arg(c.listed);
    }
    // A page that holds the whole list holds as many rows as its total says.
    for (const Read& r : w.reads) {
        eachObject(r.data, [&](const QJsonObject& o) {
            if (!o.contains("total") || !o.value("rows").isArray()) return;
            const qint64 total = idOf(o, "total");
            const qint64 rows = o.value("rows").toArray().size();
            if (total <= 20 && rows != total)
                faults << QStringLiteral("%1 as %2: total %3, rows %4").arg(r.path).arg(r.userId).arg(total).arg(rows);
        });
    }
    return faults;
}

// One name, portrait, phone and sex per user id; one name and class per student record; one
// name per staff record; and no two student records of one name.
QStringList onePersonOneRecord(const Walk& w)
{
    QHash<QString, QSet<QString>> seen;   // "what id" -> the values read
    QHash<QString, QString> where;        // "what id value" -> the first route that said it
    QHash<QString, QSet<qint64>> offices; // a class office -> who holds it
    const auto note = [&](const Read& r, const QString& what, qint64 id, const QJsonValue& v) {
        const QString value = v.toVariant().toString();
        if (id <= 0 || value.isEmpty()) return;
        const QString key = QStringLiteral("%1 %2").arg(what).arg(id);
        seen[key].insert(value);
        where.insert(key + QLatin1Char(' ') + value, r.path);
    };
    for (const Read& r : w.reads) {
        eachObject(r.data, [&](const QJsonObject& o) {
            const qint64 user = idOf(o, "userId");
            if (user >= 10000) {
                note(r, "name of user", user, o.value("userName"));
                note(r, "portrait of user", user, o.value("userPortrait"));
                note(r, "phone of user", user, o.value("userTel"));
                note(r, "sex of user", user, o.value("userSex"));
            }
            // A detail's photo is the person's portrait.
            if (o.contains("photoUrl")) {
                std::optional<qint64> owner;
                if (o.contains("staffId")) {
                    if (const auto staff = DemoSchool::staffOfRecord(idOf(o, "staffId"))) owner = staff->userId;
                } else if (const auto student = DemoSchool::studentOfRecord(idOf(o, "stdId"))) {
                    owner = student->userId;
                }
                if (owner) note(r, "portrait of user", *owner, o.value("photoUrl"));
            }
            // A class office, said in a remark or a group card, is one person's.
            for (const char* key : {"friendsDesc", "groupUserDesc"}) {
                QString said = o.value(QLatin1String(key)).toString();
                if (said.contains(QStringLiteral("副班长"))) {
                    offices[QStringLiteral("副班长")].insert(user);
                    said.remove(QStringLiteral("副班长"));
                }
                for (const QString& office : {QStringLiteral("班长"), QStringLiteral("团支书"), QStringLiteral("学习委员")}) {
                    if (said.contains(office)) offices[office].insert(user);
                }
            }
            const qint64 student = idOf(o, "stdId");
            note(r, "name of student", student, o.value("stdName"));
            note(r, "class of student", student, o.value("className"));
            if (o.contains("staffName")) note(r, "name of staff", idOf(o, "staffId"), o.value("staffName"));
            if (o.contains("tchName")) note(r, "name of staff", idOf(o, "tchId"), o.value("tchName"));
        });
    }
    QStringList faults;
    QHash<QString, QSet<qint64>> studentsNamed;
    for (auto it = seen.cbegin(); it != seen.cend(); ++it) {
        if (it.key().startsWith(QLatin1String("name of student ")))
            for (const QString& name : it.value()) studentsNamed[name].insert(it.key().section(QLatin1Char(' '), 3).toLongLong());
        if (it.value().size() < 2) continue;
        QStringList told;
        for (const QString& v : it.value()) told << QStringLiteral("%1 (%2)").arg(v, where.value(it.key() + QLatin1Char(' ') + v));
        told.sort();
        faults << QStringLiteral("%1: %2").arg(it.key(), told.join(QStringLiteral(", ")));
    }
    for (auto it = offices.cbegin(); it != offices.cend(); ++it) {
        if (it.value().size() > 1) faults << QStringLiteral("%1 people are %2").arg(it.value().size()).arg(it.key());
    }
    for (auto it = studentsNamed.cbegin(); it != studentsNamed.cend(); ++it) {
        if (it.value().size() > 1) faults << QStringLiteral("%1 students named %2").arg(it.value().size()).arg(it.key());
    }
    return faults;
}

bool groupGoneByNotice(const Noticed& n)
{
    return n.name == QLatin1String("QV:GroupDismissedMsg") || n.name == QLatin1String("QV:GroupKickMsg")
           || n.name.endsWith(QLatin1String("/left-group"));
}

QStringList groupsOfNoticesKnown(const Walk& w)
{
    QStringList faults;
    for (const Noticed& n : w.notices) {
        if (groupGoneByNotice(n)) continue;
        for (qint64 g : n.groups) {
            const GroupKnown known = w.groups.value(g);
            if (!known.onServer) faults << QStringLiteral("%1 to %2 names group %3, which the server lacks").arg(n.name).arg(n.to).arg(g);
            if (known.relayMembers.isEmpty())
                faults << QStringLiteral("%1 to %2 names group %3, which the relay lacks").arg(n.name).arg(n.to).arg(g);
        }
    }
    return faults;
}

QStringList noticesAgreeWithRecords(const Walk& w)
{
    QStringList faults;
    for (const Noticed& n : w.notices) {
        const QString who = QStringLiteral("%1 to %2").arg(n.name).arg(n.to);
        const QJsonObject& r = n.record;
        if (n.name == QLatin1String("QV:DormCancelMsg") && r.value("listed").toBool())
            faults << who + QStringLiteral(": the cancelled check is still listed");
        if ((n.name == QLatin1String("QV:DormAddMsg") || n.name == QLatin1String("QV:DormUpdateMsg")) && !r.value("listed").toBool())
            faults << who + QStringLiteral(": the check is not in the receiver's lists");
        if (n.name == QLatin1String("QV:ActivityCancelMsg") && r.value("actStatusId").toInt() != 5)
            faults << who + QStringLiteral(": the cancelled activity is not revoked");
        if (n.name == QLatin1String("QV:ActivityCommonMsg") && timeOf(r.value("beginTime")) <= w.now)
            faults << who + QStringLiteral(": the activity that \"will begin\" has begun");
        if (n.name == QLatin1String("QV:JoinGroupRequestResultMsg") && n.body.value("dealStatus").toInt() == 2
            && !r.value("member").toBool())
            faults << who + QStringLiteral(": the receiver is not a member of the group joined");
    }
    return faults;
}

QStringList leaveNeverUnderASign(const Walk& w)
{
    QStringList faults;
    for (const Lesson& l : w.lessons) {
        const bool signedIt = (l.firstSign.isValid() && l.firstSign <= w.now) || (l.lastSign.isValid() && l.lastSign <= w.now);
        if (l.signStatus == 4 && signedIt) faults << l.what + QStringLiteral(": 请假 over a sign");
        if (l.underAgreedLeave && signedIt) faults << l.what + QStringLiteral(": signed within an agreed leave");
    }
    for (const DormLeave& d : w.dormLeave) {
        if (!d.requestBehind) faults << d.what + QStringLiteral(": 请假 without a leave request agreed");
    }
    return faults;
}

// A lesson as a read shows it: its teacher, room, course and begin, and the major of the class
// whose row it is (0: not said). Rows of one lesson name one teacher, room and course; the classes
// of one major take a lesson together.
QStringList oneTeacherOneRoomOneLessonAtATime(const Walk& w)
{
    QHash<QString, QSet<QString>> at;   // "teacher <name> <begin>" / "room <name> <begin>" -> what is held there
    QStringList faults;
    for (const Read& r : w.reads) {
        eachObject(r.data, [&](const QJsonObject& o) {
            if (!o.contains("courseName") || !(o.contains("tchName") || o.contains("staffName"))) return;
            const QDateTime begin = timeOf(o.value("beginTime"));
            if (!begin.isValid()) return;
            const QString teacher = o.contains("tchName") ? o.value("tchName").toString() : o.value("staffName").toString();
            const QString course = o.value("courseName").toString();
            const QString when = begin.toString(kTimeFormat);
            if (teacher.isEmpty()) {
                faults << QStringLiteral("%1 %2 in %3 as %4: taught by nobody").arg(course, when, r.path).arg(r.userId);
                return;
            }
            const QString room = o.value("classroomName").toString();
            qint64 major = idOf(o, "majorId");
            if (major == 0 && idOf(o, "classId") > 0) {
                if (const auto c = DemoSchool::schoolClass(idOf(o, "classId"), QStringLiteral(SA_DEVSERVER_FIXTURES))) major = c->majorId;
            }
            at[QStringLiteral("%1 at %2: courses").arg(teacher, when)] << course;
            if (major > 0) at[QStringLiteral("%1's %2 at %3: majors").arg(teacher, course, when)] << QString::number(major);
            if (!room.isEmpty()) {
                at[QStringLiteral("%1 at %2: rooms").arg(teacher, when)] << room;
                at[QStringLiteral("room %1 at %2: teachers").arg(room, when)] << teacher;
            }
        });
    }
    for (auto it = at.cbegin(); it != at.cend(); ++it) {
        if (it.value().size() < 2) continue;
        QStringList held = it.value().values();
        held.sort();
        faults << QStringLiteral("%1 %2").arg(it.key(), held.join(QStringLiteral(", ")));
    }
    faults.sort();
    return faults;
}

struct Rule {
    const char* name;
    QStringList (*faults)(const Walk&);
};
const Rule kRules[] = {
    {"nothing dated after the clock", nothingAfterTheClock},
    {"every count equal to the list it opens", countsEqualLists},
    {"one record per person", onePersonOneRecord},
    {"every group a notice names known", groupsOfNoticesKnown},
    {"every notice's record in the state it says", noticesAgreeWithRecords},
    {"leave never under a sign", leaveNeverUnderASign},
    {"one teacher, one room, one lesson at a time", oneTeacherOneRoomOneLessonAtATime},
};

// ---- the walk -------------------------------------------------------------------------------

// A route that only reads, by its method's name.
bool readsOnly(const QString& path)
{
    static const QRegularExpression reads(QStringLiteral("^(get|query|find|list|search|load|count|is|check)"));
    return reads.match(path.section(QLatin1Char('/'), -1)).hasMatch();
}

// Every service route the demo serves: its handlers and its fixture files.
QStringList readRoutes(const DevServer& server)
{
    QSet<QString> paths;
    for (const QString& p : server.handlerPaths()) {
        if (p.startsWith(kService) && readsOnly(p)) paths.insert(p);
    }
    static const QRegularExpression file(QStringLiteral("^(\\w+Service/\\w+)(\\.\\d+)?\\.json$"));
    const QDir dir(server.fixtureDir());
    QDirIterator it(server.fixtureDir(), {QStringLiteral("*.json")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const auto m = file.match(dir.relativeFilePath(it.next()));
        if (m.hasMatch() && readsOnly(m.captured(1))) paths.insert(kService + m.captured(1));
    }
    QStringList sorted = paths.values();
    sorted.sort();
    return sorted;
}

// What a screen of the account sends with its reads, as of `today`: its ids, its class and
// academy, the term and its week, the term so far, a page holding all.
QJsonObject paramsOf(const DemoAccounts::Account& a, const QDate& today)
{
    const DemoSchool::Term term = DemoSchool::currentTerm(today);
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
                  {"grade", 2016},
                  {"majorId", 1112016},
                  {"courseId", 301},
                  {"columnsId", 1},
                  {"signStatus", 0},
                  {"queryPara", QJsonObject{{"userId", a.userId}}}};
    // Staff read the demo student.
    p.insert("stdId", a.isStudent() ? a.recordId : DemoAccounts::kStudentRecordId);
    if (!a.isStudent()) {
        p.insert("staffId", a.recordId);
        p.insert("tchId", a.recordId);
    }
    return p;
}

// The routes that name the student by account where others name the record.
const QStringList kStudentByAccount = {"stdCourseSignService/getStdCourseTerm", "stdCourseSignService/getStdCourseWeek"};

// A demo school of its own with its relay, as the devserver program wires them.
struct School {
    ChatRelay relay;   // outlives the routes that name it
    DevServer server;
};

std::unique_ptr<School> schoolAt(const QDateTime& start)
{
    auto s = std::make_unique<School>();
    seedAt(s->server, start);
    if (s->server.listen() == 0 || s->relay.listen() == 0) qWarning() << "no port";
    s->relay.installRoutes(s->server);
    DemoData::attachRelay(s->server, s->relay);
    return s;
}

// A read of a route as the server answers it, in process (the walk makes thousands): the
// route's handler, or the fixture file it serves, for the session of `userId`.
Got readOn(DevServer& server, qint64 userId, const QString& path, const QJsonObject& params)
{
    server.clock().tick();
    DevReply reply;
    if (const DevServer::Handler h = server.handler(path)) {
        DevRequest r;
        r.path = path;
        r.userId = userId;
        r.params = params;
        reply = h(r);
    } else {
        const QString rel = path.mid(kService.size());
        reply = DevReply::failure(404, QStringLiteral("no such route"));
        for (const QString& name : {QStringLiteral("%1.%2.json").arg(rel).arg(userId), rel + QStringLiteral(".json")}) {
            QFile f(QDir(server.fixtureDir()).filePath(name));
            if (f.open(QIODevice::ReadOnly)) {
                reply = DevReply::success(QJsonDocument::fromJson(f.readAll()).object());
                break;
            }
        }
    }
    Got g;
    g.ok = reply.code == 200 && reply.data && reply.data->isObject();
    g.code = reply.code;
    g.message = reply.message;
    if (g.ok) g.data = reply.data->toObject();
    return g;
}

QJsonArray listIn(const Got& g, const char* key) { return g.data.value(QLatin1String(key)).toArray(); }

void readRoutesAsEveryone(School& s, Walk& w)
{
    const QStringList routes = readRoutes(s.server);
    for (const DemoAccounts::Account& a : DemoAccounts::all()) {
        const QJsonObject params = paramsOf(a, w.now.date());
        QJsonObject byAccount = params;
        byAccount.insert("stdId", a.userId);
        for (const QString& path : routes) {
            const Got g = readOn(s.server, a.userId, path, kStudentByAccount.contains(path.mid(kService.size())) ? byAccount : params);
            if (g.ok) w.reads << Read{a.userId, path, g.data};
        }
        // The intake's lists, class by class, as the enrollment statistics open them.
        if (a.isStudent()) continue;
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
    const qint64 leader = DemoAccounts::kSchoolLeader;
    const QString path = kService + QStringLiteral("rptCourseSignSchCurService/getStdSignDetail");
    for (const DemoSchool::SchoolClass& c : DemoSchool::classes(s.server.fixtureDir())) {
        const QList<DemoSchool::Student> roster = DemoSchool::roster(c.classId, s.server.fixtureDir());
        if (roster.isEmpty()) continue;
        const Got g = readOn(s.server, leader, path, {{"userId", leader}, {"stdId", roster.first().stdId}, {"signStatus", 9}});
        if (g.ok) w.reads << Read{leader, path, g.data};
    }
}

// The night checks' counts against the lists of students they open, as the staff read them.
void countNightChecks(School& s, Walk& w)
{
    for (const DemoAccounts::Account& a : DemoAccounts::all()) {
        if (a.isStudent()) continue;
        const Got page = readOn(s.server, a.userId, kDorm + "getSignDormitoryList", paramsOf(a, w.now.date()));
        for (const QJsonValue& row : page.data.value("signDorPageList").toObject().value("rows").toArray()) {
            const qint64 rpt = idOf(row.toObject(), "rptSignDorId");
            const Got academies = readOn(s.server, a.userId, kDorm + "getSignDormitoryAcademySum", {{"userId", a.userId}, {"rptSignDorId", rpt}});
            for (const QJsonValue& academy : listIn(academies, "signDorAcademySum")) {
                const Got classes = readOn(s.server, a.userId, kDorm + "getSignDormitoryClassSum",
                                           {{"userId", a.userId}, {"rptSignDorId", rpt}, {"orgId", idOf(academy.toObject(), "orgId")}});
                for (const QJsonValue& c : listIn(classes, "signDorClassSum")) {
                    const QJsonObject sum = c.toObject();
                    const struct {
                        const char* key;
                        int status;
                    } counts[] = {{"shouldSignCnt", -1}, {"signCnt", 1}, {"leaveCnt", 2}};
                    QHash<int, qint64> listed;
                    for (const auto& k : counts) {
                        const Got list = readOn(s.server, a.userId, kDorm + "getSignDormitoryStdList",
                                                {{"userId", a.userId}, {"rptSignDorId", rpt}, {"classId", sum.value("classId")}, {"signStatus", k.status}});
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
            const std::optional<ChatNotice> n = DemoNotices::notice(s.server, name, a.userId, &why);
            if (!n) continue;
            QString error;
            if (!s.relay.sendAsNoticePath(*n, &error)) qWarning() << name << error;
            Noticed seen{name, a.userId, n->content.toObject(), {}, {}};
            QList<qint64> groups;
            for (const QJsonObject& part : {seen.body, seen.body.value("groupInfo").toObject()}) {
                if (idOf(part, "groupId") > 0) groups << idOf(part, "groupId");
            }
            if (n->conversationType == 3) groups << n->targetId.toLongLong();
            seen.groups = groups;
            for (qint64 g : groups) {
                GroupKnown known;
                known.onServer = readOn(s.server, a.userId, kService + "imGroupService/getGroupInfoByGroupId", {{"groupId", g}}).ok;
                known.relayMembers = s.relay.groupMembers(g);
                w.groups.insert(g, known);
                bool onServer = false;
                const Got whole = readOn(s.server, a.userId, kService + "imCommonService/getUserWholeInfo", {{"userId", a.userId}});
                for (const QJsonValue& v : whole.data.value("userWholeInfo").toObject().value("userGroupList").toArray()) {
                    onServer |= idOf(v.toObject(), "groupId") == g;
                }
                seen.record.insert("member", onServer && known.relayMembers.contains(a.userId));
            }
            const QJsonObject check = seen.body.value("dormDetail").toObject();
            if (check.contains("rptSignDorId")) {
                bool listed = false;
                for (const char* route : {"getStdSignDormitoryList", "getStdSignDormitoryHisList"}) {
                    const Got g = readOn(s.server, a.userId, kDorm + QLatin1String(route), {{"userId", a.userId}});
                    eachObject(g.data, [&](const QJsonObject& o) { listed |= idOf(o, "rptSignDorId") == idOf(check, "rptSignDorId"); });
                }
                seen.record.insert("listed", listed);
            }
            const QJsonObject activity = seen.body.value("activityDetail").toObject();
            if (activity.contains("activityId")) {
                const Got g = a.isStudent() ? readOn(s.server, a.userId, kService + "activityService/getActivityDetailStd",
                                                     {{"stdId", a.recordId}, {"activityId", activity.value("activityId")}})
                                            : readOn(s.server, a.userId, kService + "activityService/getActivityDetailSch",
                                                     {{"userId", a.userId}, {"activityId", activity.value("activityId")}});
                const QJsonObject detail = g.data.value("activityDetail").toObject();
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
    const LeaveWorld* leave = LeaveWorld::of(s.server);
    const auto signs = s.server.world<CourseSignWorld>();
    const auto dorm = s.server.world<DormCheckWorld>();
    if (!leave || !signs || !dorm) return;
    const QList<LeaveWorld::Request> requests = leave->requests();
    const auto agreedCover = [&](qint64 stdId, const QDateTime& begin, const QDateTime& end) {
        for (const LeaveWorld::Request& r : requests) {
            if (r.stdId != stdId || r.leaveStatusId != 2 || r.endTime < begin || end < r.beginTime) continue;
            if (!r.steps.isEmpty() && r.steps.last().dealTime <= w.now) return true;
        }
        return false;
    };
    for (const QJsonObject& plan : signs->plansOfUser(DemoAccounts::kStudent)) {
        const QDateTime begin = timeOf(plan.value("beginTime"));
        const QDateTime end = timeOf(plan.value("endTime"));
        w.lessons << Lesson{plan.value("courseName").toString() + plan.value("beginTime").toString(), plan.value("signStatus").toInteger(),
                            timeOf(plan.value("firstSignTime")), timeOf(plan.value("lastSignTime")),
                            agreedCover(DemoAccounts::kStudentRecordId, begin, end)};
    }
    for (qint64 rpt : dorm->checkIds()) {
        const DormCheckWorld::Check c = dorm->check(rpt);
        if (c.begin > w.now) continue;
        for (const DormCheckWorld::Entry& e : dorm->entriesOf(rpt)) {
            if (e.signStatus != 2) continue;
            w.dormLeave << DormLeave{QStringLiteral("check %1 %2 %3").arg(rpt).arg(e.stdName, c.begin.toString(kTimeFormat)),
                                     agreedCover(e.stdId, c.begin, c.end)};
        }
    }
}

Walk walkAt(School& s)
{
    Walk w;
    s.server.clock().tick();
    w.now = s.server.clock().now();
    readRoutesAsEveryone(s, w);
    readEveryClassesDay(s, w);
    countNightChecks(s, w);
    readLeave(s, w);
    sendEveryNotice(s, w);   // last: a cancel takes back what it names
    return w;
}

} // namespace

class TstDemoRules : public QObject {
    Q_OBJECT

private slots:
    void theSchoolKeepsItsRules_data()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("now");
        const struct {
            const char* name;
            QDate day;
        } days[] = {
            {"weekday", QDate(2026, 12, 16)},
            {"Sunday", QDate(2026, 12, 20)},
            {"term's first day", QDate(2026, 9, 7)},
            {"12-31", QDate(2026, 12, 31)},
        };
        const QList<QTime> hours{QTime(0, 10), QTime(2, 0), QTime(8, 5), QTime(12, 0), QTime(21, 35), QTime(23, 50)};
        for (const auto& d : days) {
            for (const QTime& h : hours) {
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(d.name), h.toString("HH:mm"))))
                    << QDateTime(d.day, QTime(0, 10)) << QDateTime(d.day, h);
            }
        }
        // Started at 23:50 and run on past midnight into the next day.
        const QDate eve(2026, 12, 16);
        for (const QTime& h : hours) {
            QTest::newRow(qPrintable(QStringLiteral("across midnight, %1").arg(h.toString("HH:mm"))))
                << QDateTime(eve, QTime(23, 50)) << QDateTime(eve.addDays(1), h);
        }
    }
    // Every rule holds over one walk of every route, as every account, at the moment.
    void theSchoolKeepsItsRules()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, now);
        const auto school = schoolAt(start);
        school->server.clock().setNow(now);
        const Walk w = walkAt(*school);
        QVERIFY2(w.reads.size() > 100, qPrintable(QString::number(w.reads.size())));
        QStringList broken;
        for (const Rule& rule : kRules) {
            const QStringList faults = rule.faults(w);
            if (!faults.isEmpty())
                broken << QStringLiteral("%1 (%2): %3").arg(QLatin1String(rule.name)).arg(faults.size()).arg(faults.mid(0, 5).join(QStringLiteral("; ")));
        }
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QLatin1Char('\n'))));
    }

    // Each rule finds its own fault in a small walk broken on purpose, and none in the same walk
    // whole.
    void eachRuleFindsItsFault_data()
    {
        QTest::addColumn<int>("rule");
        QTest::addColumn<int>("fault");
        for (int r = 0; r < int(std::size(kRules)); ++r) {
            for (int f = 0; f < int(brokenWays(r).size()); ++f) {
                QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QLatin1String(kRules[r].name), brokenWays(r).at(f).first)))
                    << r << f;
            }
        }
    }
    void eachRuleFindsItsFault()
    {
        QFETCH(int, rule);
        QFETCH(int, fault);
        const Walk whole = wholeWalk();
        QCOMPARE(kRules[rule].faults(whole), QStringList());
        Walk broken = whole;
        brokenWays(rule).at(fault).second(broken);
        QVERIFY(!kRules[rule].faults(broken).isEmpty());
    }

private:
    // A small walk that keeps every rule: two people read alike by two routes, a count and its
    // list, a notice of a known group, a lesson signed outside any leave, a check's leave with
    // its request.
    static Walk wholeWalk()
    {
        Walk w;
        w.now = QDateTime(QDate(2026, 12, 16), QTime(12, 0));
        const QJsonObject student{{"userId", 10001}, {"userName", "李晓明"}, {"userPortrait", "static/portrait/10001.png"},
                                  {"userTel", "13871234567"}, {"userSex", 1}};
        const QJsonObject plan{{"stdId", 501}, {"stdName", "李晓明"}, {"className", "软件1601"}, {"tchId", 601}, {"tchName", "王芳"},
                               {"crtTime", "2026-12-16 11:00:00"}};
        w.reads << Read{10001, "imCommonService/getUserWholeInfo", {{"userWholeInfo", QJsonObject{{"userInfo", student}}}}}
                << Read{20001, "signCourseService/getTchCourseSignStdList",
                        {{"page", QJsonObject{{"total", 2}, {"rows", QJsonArray{plan, QJsonObject{{"stdId", 511}, {"stdName", "王雨桐"}}}}}},
                         {"friend", student},
                         {"staffInfo", QJsonObject{{"staffId", "601"}, {"photoUrl", "static/portrait/20001.png"}}},
                         {"card", QJsonObject{{"userId", 10002}, {"groupUserDesc", "班长张伟"}}}}};
        w.counts << Counted{"check 7001 leaveCnt", 2, 2};
        Noticed join{"QV:JoinGroupRequestResultMsg", 10001, {{"dealStatus", 2}}, {3010}, {{"member", true}}};
        Noticed cancel{"QV:DormCancelMsg", 10001, {}, {}, {{"listed", false}}};
        Noticed remind{"QV:ActivityCommonMsg", 10001, {}, {}, {{"beginTime", "2026-12-17 09:00:00"}}};
        Noticed revoked{"QV:ActivityCancelMsg", 10001, {}, {}, {{"actStatusId", 5}}};
        Noticed gone{"QV:GroupDismissedMsg", 10001, {}, {3009}, {}};
        w.notices << join << cancel << remind << revoked << gone;
        w.groups.insert(3010, GroupKnown{true, {20001, 10001}});
        w.lessons << Lesson{"高等数学", 1, QDateTime(QDate(2026, 12, 16), QTime(7, 50)), {}, false}
                  << Lesson{"程序设计基础", 4, {}, {}, true};
        w.dormLeave << DormLeave{"check 7011 张伟", true};
        // One lesson of two classes of one major, and another teacher's lesson at the same hour.
        const auto lesson = [](const char* teacher, const char* course, const char* room, qint64 classId, qint64 majorId) {
            return QJsonObject{{"tchName", teacher}, {"courseName", course}, {"classroomName", room},
                               {"beginTime", "2026-12-16 14:00:00"}, {"classId", classId}, {"majorId", majorId}};
        };
        w.reads << Read{20004, "rptCourseSignSchCurService/getStdSignDetail",
                        {{"stdSignDetailList", QJsonArray{lesson("刘洋", "大学物理", "1-108", 301, 1112016),
                                                          lesson("刘洋", "大学物理", "1-108", 302, 1112016),
                                                          lesson("吴敏", "概率论", "3-310", 303, 1122016)}}}};
        return w;
    }
    using Breaking = QList<QPair<QString, std::function<void(Walk&)>>>;
    static Breaking brokenWays(int rule)
    {
        const auto readOf = [](Walk& w, const QJsonObject& data) { w.reads << Read{20004, "some/route", data}; };
        switch (rule) {
        case 0:
            return {{"a sign after the clock", [readOf](Walk& w) { readOf(w, {{"row", QJsonObject{{"firstSignTime", "2026-12-16 14:01:00"}}}}); }},
                    {"a request made tomorrow", [readOf](Walk& w) { readOf(w, {{"crtTime", "2026-12-17 08:00:00"}}); }}};
        case 1:
            return {{"a count above its list", [](Walk& w) { w.counts << Counted{"check 7001 unSignCnt", 1, 3}; }},
                    {"a page short of its total",
                     [readOf](Walk& w) { readOf(w, {{"page", QJsonObject{{"total", "3"}, {"rows", QJsonArray{QJsonObject{}}}}}}); }}};
        case 2:
            return {{"another name for a user",
                     [readOf](Walk& w) { readOf(w, {{"userId", 10001}, {"userName", "李小明"}}); }},
                    {"another portrait for a user",
                     [readOf](Walk& w) { readOf(w, {{"userId", "10001"}, {"userPortrait", "static/photo/501.jpg"}}); }},
                    {"another phone for a user", [readOf](Walk& w) { readOf(w, {{"userId", 10001}, {"userTel", "13800000000"}}); }},
                    {"another class for a student", [readOf](Walk& w) { readOf(w, {{"stdId", 501}, {"className", "软件1602"}}); }},
                    {"another name for a teacher", [readOf](Walk& w) { readOf(w, {{"staffId", "601"}, {"staffName", "王老师"}}); }},
                    {"another photo for a teacher",
                     [readOf](Walk& w) { readOf(w, {{"staffInfo", QJsonObject{{"staffId", "601"}, {"photoUrl", "static/photo/t601.jpg"}}}}); }},
                    {"two monitors of one class",
                     [readOf](Walk& w) {
                         readOf(w, {{"userFriendsList", QJsonArray{QJsonObject{{"userId", 10015}, {"friendsDesc", "班长"}}}}});
                     }},
                    {"two students of one name",
                     [readOf](Walk& w) { readOf(w, {{"rows", QJsonArray{QJsonObject{{"stdId", 60009}, {"stdName", "王雨桐"}}}}}); }}};
        case 3:
            return {{"a group the server lacks", [](Walk& w) { w.groups[3010].onServer = false; }},
                    {"a group the relay lacks", [](Walk& w) { w.groups[3010].relayMembers.clear(); }}};
        case 4:
            return {{"a cancelled check still listed", [](Walk& w) { w.notices[1].record.insert("listed", true); }},
                    {"a reminder of an activity under way",
                     [](Walk& w) { w.notices[2].record.insert("beginTime", "2026-12-15 20:00:00"); }},
                    {"a cancelled activity not revoked", [](Walk& w) { w.notices[3].record.insert("actStatusId", 2); }},
                    {"a group joined without the member", [](Walk& w) { w.notices[0].record.insert("member", false); }}};
        case 5:
            return {{"请假 over a start sign", [](Walk& w) { w.lessons[1].firstSign = QDateTime(QDate(2026, 12, 16), QTime(9, 50)); }},
                    {"a sign within an agreed leave",
                     [](Walk& w) { w.lessons << Lesson{"大学英语", 1, QDateTime(QDate(2026, 12, 16), QTime(9, 52)), {}, true}; }},
                    {"a check's 请假 without a request", [](Walk& w) { w.dormLeave << DormLeave{"check 7001 吴昊", false}; }}};
        case 6: {
            const auto lesson = [readOf](const char* teacher, const char* course, const char* room, qint64 classId) {
                return [=](Walk& w) {
                    readOf(w, {{"row", QJsonObject{{"tchName", teacher}, {"courseName", course}, {"classroomName", room},
                                                   {"beginTime", "2026-12-16 14:00:00"}, {"classId", classId}}}});
                };
            };
            return {{"a teacher's second lesson at once", lesson("刘洋", "大学物理", "1-108", 305)},
                    {"a teacher in two rooms at once", lesson("刘洋", "大学物理", "3-310", 302)},
                    {"a room holding two lessons at once", lesson("王芳", "高等数学", "1-108", 301)},
                    {"a lesson taught by nobody", lesson("", "大学物理", "1-108", 301)}};
        }
        default:
            return {};
        }
    }
};

} // namespace demoworld

SA_TEST_MAIN(demoworld::TstDemoRules)
#include "tst_demo_rules.moc"
