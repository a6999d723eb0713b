// The demo school's rules across every route a screen reads. One walk reads each route the
// demo serves, as each demo account, at hours of a weekday, a Sunday, a term's first day, the
// last day of the year and across midnight, and sends every demo notice to each account; a
// table of rules then checks what the walk saw: nothing dated after the clock, every count equal
// to the list it opens, one name, portrait, phone and class per person, every group a notice
// names known to the server and its relay, every notice's record in the state the notice says,
// leave never under a sign, the course sign counts of the teacher, the leaders and the student
// equal to the lessons they open, 课程表 against the histories, one night check per publisher at
// a time, what staff changed before midnight kept on its day, and one role per person. Every rule
// says how many items the walk gave it, and a read a collector needs that fails fails the walk.
// Each rule is shown to fail on a walk broken on purpose.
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

#include <algorithm>
#include <array>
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

// A lesson as a list shows it: who read it where, and its begin.
struct Listed {
    QString what;
    QDateTime begin;
};

// A night check as a staff list shows it.
struct NightCheck {
    qint64 id = 0;
    qint64 staffId = 0;   // its publisher
    QString range;        // its classes
    QDateTime begin, end;
};

// What a member of staff changed before midnight (the walk's start), to be read on later days:
// a classmate's lesson given leave by the teacher, and a night check the teacher published.
struct LateChange {
    QDate day;
    qint64 changerUserId = 0;
    qint64 stdId = 0;         // the classmate
    qint64 planId = 0;        // the plan changed
    qint64 staffId = 0;       // the check's publisher
    QString range;            // the check's classes
    QTime checkBegin;         // the check's begin
};

// A lesson of the changed classmate or a check of the publisher, as read after the change.
struct ReadAfter {
    QString what;
    QDate day;
    qint64 planId = 0;        // a lesson's plan (0: a check)
    qint64 signStatus = 0;
    qint64 updUserId = 0;
    QString range;            // a check's classes
    QTime begin;
};

struct Walk {
    QDateTime now;
    QList<Read> reads;
    QList<Counted> counts;
    QList<Noticed> notices;
    QHash<qint64, GroupKnown> groups;
    QList<Lesson> lessons;
    QList<DormLeave> dormLeave;
    QList<Counted> signCounts;      // course sign rows against the lessons they open
    QList<Listed> signListed;       // every lesson those lists hold
    QSet<QString> timetable;        // 课程表's lessons begun by the clock: "course|begin|room"
    QSet<QString> timetableToCome;  // and those to come
    QSet<QString> histories;        // the sign-in lists' and histories' lessons
    QList<NightCheck> checks;
    QList<LateChange> changes;
    QList<ReadAfter> after;
    QHash<qint64, QSet<QString>> roles;   // user id -> "student" / "staff" / "type N" as read
    QHash<qint64, QSet<QString>> actors;  // user id -> the names a record gives its actor
    QStringList unread;             // reads a collector needed that failed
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

QStringList nothingAfterTheClock(const Walk& w, int& checked)
{
    QStringList faults;
    for (const Read& r : w.reads) {
        eachObject(r.data, [&](const QJsonObject& o) {
            for (const QString& key : kDoneMoments) {
                const QJsonValue v = o.value(key);
                if (v.isUndefined()) continue;
                const QDateTime at = timeOf(v);
                checked += at.isValid();
                if (at.isValid() && at > w.now)
                    faults << QStringLiteral("%1 as %2: %3 %4").arg(r.path).arg(r.userId).arg(key, o.value(key).toString());
            }
        });
    }
    return faults;
}

QStringList countsEqualLists(const Walk& w, int& checked)
{
    QStringList faults;
    checked += int(w.counts.size());
    for (const Counted& c : w.counts) {
        if (c.count != c.listed) faults << QStringLiteral("%1: counts %2, lists %3").arg(c.what).arg(c.count).arg(c.listed);
    }
    // A page that holds the whole list holds as many rows as its total says.
    for (const Read& r : w.reads) {
        eachObject(r.data, [&](const QJsonObject& o) {
            if (!o.contains("total") || !o.value("rows").isArray()) return;
            const qint64 total = idOf(o, "total");
            const qint64 rows = o.value("rows").toArray().size();
            ++checked;
            if (total <= 20 && rows != total)
                faults << QStringLiteral("%1 as %2: total %3, rows %4").arg(r.path).arg(r.userId).arg(total).arg(rows);
        });
    }
    return faults;
}

// One name, portrait, phone and sex per user id; one name and class per student record; one
// name per staff record; and no two student records of one name.
QStringList onePersonOneRecord(const Walk& w, int& checked)
{
    QHash<QString, QSet<QString>> seen;   // "what id" -> the values read
    QHash<QString, QString> where;        // "what id value" -> the first route that said it
    QHash<QString, QSet<qint64>> offices; // a class office -> who holds it
    const auto note = [&](const Read& r, const QString& what, qint64 id, const QJsonValue& v) {
        const QString value = v.toVariant().toString();
        if (id <= 0 || value.isEmpty()) return;
        ++checked;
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

QStringList groupsOfNoticesKnown(const Walk& w, int& checked)
{
    QStringList faults;
    for (const Noticed& n : w.notices) {
        if (groupGoneByNotice(n)) continue;
        for (qint64 g : n.groups) {
            ++checked;
            const GroupKnown known = w.groups.value(g);
            if (!known.onServer) faults << QStringLiteral("%1 to %2 names group %3, which the server lacks").arg(n.name).arg(n.to).arg(g);
            if (known.relayMembers.isEmpty())
                faults << QStringLiteral("%1 to %2 names group %3, which the relay lacks").arg(n.name).arg(n.to).arg(g);
        }
    }
    return faults;
}

QStringList noticesAgreeWithRecords(const Walk& w, int& checked)
{
    QStringList faults;
    for (const Noticed& n : w.notices) {
        checked += !n.record.isEmpty();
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

QStringList leaveNeverUnderASign(const Walk& w, int& checked)
{
    QStringList faults;
    checked += int(w.lessons.size() + w.dormLeave.size());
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
QStringList oneTeacherOneRoomOneLessonAtATime(const Walk& w, int& checked)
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
            ++checked;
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

// The course sign counts of the teacher, the leaders and the student: each row's counts, state
// by state, are those of the lessons it opens, and no lesson those lists hold is still to come.
QStringList signCountsAreTheirLessons(const Walk& w, int& checked)
{
    QStringList faults;
    checked += int(w.signCounts.size() + w.signListed.size());
    for (const Counted& c : w.signCounts) {
        if (c.count != c.listed) faults << QStringLiteral("%1: counts %2, lists %3").arg(c.what).arg(c.count).arg(c.listed);
    }
    for (const Listed& l : w.signListed) {
        if (!l.begin.isValid() || l.begin > w.now) faults << l.what + QStringLiteral(": a lesson not begun in a total's list");
    }
    return faults;
}

// 课程表 and the histories hold the same lessons held so far: each past lesson in both, nothing
// in one only, and no lesson to come in a history.
QStringList timetableIsTheHistories(const Walk& w, int& checked)
{
    QStringList faults;
    checked += int((w.timetable | w.histories).size() + w.timetableToCome.size());
    for (const QString& l : w.timetable) {
        if (!w.histories.contains(l)) faults << QStringLiteral("课程表 only: ") + l;
    }
    for (const QString& l : w.histories) {
        if (!w.timetable.contains(l))
            faults << (w.timetableToCome.contains(l) ? QStringLiteral("a lesson to come in a history: ") : QStringLiteral("histories only: ")) + l;
    }
    faults.sort();
    return faults;
}

// Nobody holds two night checks at once: no two checks of one publisher overlap.
QStringList oneCheckPerPublisherAtATime(const Walk& w, int& checked)
{
    QStringList faults;
    checked += int(w.checks.size());
    for (int i = 0; i < w.checks.size(); ++i) {
        for (int j = i + 1; j < w.checks.size(); ++j) {
            const NightCheck& a = w.checks.at(i);
            const NightCheck& b = w.checks.at(j);
            if (a.staffId != b.staffId || a.id == b.id) continue;
            if (a.begin < b.end && b.begin < a.end)
                faults << QStringLiteral("staff %1 holds %2 (%3) and %4 (%5)")
                              .arg(a.staffId).arg(a.id).arg(a.begin.toString(kTimeFormat)).arg(b.id).arg(b.begin.toString(kTimeFormat));
        }
    }
    return faults;
}

// What staff changed before midnight stays on its day: the change still reads on it, and no
// later day brings it back (the classmate's lessons there not on leave by the changer, no check
// of the publisher at that hour for those classes).
QStringList lateChangesStayOnTheirDay(const Walk& w, int& checked)
{
    QStringList faults;
    checked += int(w.after.size());
    for (const LateChange& c : w.changes) {
        bool changeKept = false;
        bool checkKept = false;
        for (const ReadAfter& a : w.after) {
            if (a.planId == c.planId && a.day == c.day) changeKept |= a.signStatus == 4 && a.updUserId == c.changerUserId;
            if (a.planId == 0 && a.day == c.day) checkKept |= a.range == c.range && a.begin == c.checkBegin;
            if (a.day <= c.day) continue;
            if (a.planId != 0 && a.signStatus == 4 && a.updUserId == c.changerUserId)
                faults << a.what + QStringLiteral(": the change of %1 again").arg(c.day.toString(Qt::ISODate));
            if (a.planId == 0 && a.range == c.range && a.begin == c.checkBegin)
                faults << a.what + QStringLiteral(": the check of %1 again").arg(c.day.toString(Qt::ISODate));
        }
        if (!changeKept) faults << QStringLiteral("the change of %1 is gone from its day").arg(c.day.toString(Qt::ISODate));
        if (!checkKept) faults << QStringLiteral("the check of %1 is gone from its day").arg(c.day.toString(Qt::ISODate));
    }
    return faults;
}

// One person, one role: a user id is a student's or a member of staff's, never both, and every
// record that names it as its actor (made, changed, decided by) names one person.
QStringList oneRolePerPerson(const Walk& w, int& checked)
{
    QStringList faults;
    const auto onePerUser = [&](const auto& byUser, const char* what) {
        for (auto it = byUser.cbegin(); it != byUser.cend(); ++it) {
            ++checked;
            if (it.value().size() > 1) {
                QStringList seen = it.value().values();
                seen.sort();
                faults << QStringLiteral("user %1 %2 %3").arg(it.key()).arg(QLatin1String(what)).arg(seen.join(QStringLiteral(", ")));
            }
        }
    };
    onePerUser(w.roles, "read as");
    onePerUser(w.actors, "acts as");
    faults.sort();
    return faults;
}

bool madeLateChanges(const Walk& w) { return !w.changes.isEmpty(); }

struct Rule {
    const char* name;
    QStringList (*faults)(const Walk&, int& checked);
    bool (*applies)(const Walk&) = nullptr;   // none: at every clock
};
const Rule kRules[] = {
    {"nothing dated after the clock", nothingAfterTheClock},
    {"every count equal to the list it opens", countsEqualLists},
    {"one record per person", onePersonOneRecord},
    {"every group a notice names known", groupsOfNoticesKnown},
    {"every notice's record in the state it says", noticesAgreeWithRecords},
    {"leave never under a sign", leaveNeverUnderASign},
    {"one teacher, one room, one lesson at a time", oneTeacherOneRoomOneLessonAtATime},
    {"course sign counts equal to the lessons they open", signCountsAreTheirLessons},
    {"课程表 is the histories", timetableIsTheHistories},
    {"one night check per publisher at a time", oneCheckPerPublisherAtATime},
    {"what staff changed before midnight stays on its day", lateChangesStayOnTheirDay, madeLateChanges},
    {"one role per person", oneRolePerPerson},
};

// ---- the walk -------------------------------------------------------------------------------

// The hours the walk reads a day at.
const QList<QTime> kWalkHours{QTime(0, 10), QTime(2, 0), QTime(8, 5), QTime(12, 0), QTime(21, 35), QTime(23, 50)};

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
                  {"grade", 2023},
                  {"majorId", 1112023},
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

// A read a collector needs: a refusal or a reply without its list is noted as unread, so that the
// walk fails loudly rather than leave its rule without data.
QJsonArray needList(School& s, Walk& w, qint64 userId, const QString& path, const QJsonObject& params, const char* key)
{
    const Got g = readOn(s.server, userId, kService + path, params);
    if (!g.ok || !g.data.value(QLatin1String(key)).isArray()) {
        w.unread << QStringLiteral("%1 as %2: %3 %4").arg(path).arg(userId).arg(g.code).arg(g.message);
        return {};
    }
    w.reads << Read{userId, kService + path, g.data};
    return g.data.value(QLatin1String(key)).toArray();
}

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
        needList(s, w, leader, path.mid(kService.size()), {{"userId", leader}, {"stdId", roster.first().stdId}, {"signStatus", 9}},
                 "stdSignDetailList");
    }
}

// The night checks' counts against the lists of students they open, as the staff read them.
void countNightChecks(School& s, Walk& w)
{
    for (const DemoAccounts::Account& a : DemoAccounts::all()) {
        if (a.isStudent()) continue;
        const Got page = readOn(s.server, a.userId, kDorm + "getSignDormitoryList", paramsOf(a, w.now.date()));
        if (!page.ok) w.unread << QStringLiteral("getSignDormitoryList as %1: %2 %3").arg(a.userId).arg(page.code).arg(page.message);
        for (const QJsonValue& row : page.data.value("signDorPageList").toObject().value("rows").toArray()) {
            const qint64 rpt = idOf(row.toObject(), "rptSignDorId");
            if (std::none_of(w.checks.cbegin(), w.checks.cend(), [&](const NightCheck& c) { return c.id == rpt; })) {
                const QJsonObject c = row.toObject();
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
                    const struct {
                        const char* key;
                        int status;
                    } counts[] = {{"shouldSignCnt", -1}, {"signCnt", 1}, {"leaveCnt", 2}};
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
                if (!whole.ok) w.unread << QStringLiteral("getUserWholeInfo as %1").arg(a.userId);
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
    if (!leave || !signs || !dorm) {
        w.unread << QStringLiteral("the leave, course sign or night check world is missing");
        return;
    }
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

// The six counts of a course sign row (应签到, then the states 0-4), or of the lessons a list holds.
using SignCounts = std::array<qint64, 6>;
const char* const kSignCountKeys[6] = {"shouldSignCnt", "unSignCnt", "signCnt", "lateCnt", "earlyCnt", "leaveCnt"};
const char* const kSignCountNames[6] = {"应签到", "未签到", "已签到", "迟到", "早退", "请假"};

SignCounts countsOfRow(const QJsonObject& row)
{
    SignCounts c{};
    for (int i = 0; i < 6; ++i) c[i] = row.value(QLatin1String(kSignCountKeys[i])).toVariant().toLongLong();
    return c;
}

// The lessons of a list, counted by state; each noted with its begin.
SignCounts countsOfList(Walk& w, const QString& what, const QJsonArray& list)
{
    SignCounts c{};
    for (const QJsonValue& v : list) {
        const QJsonObject o = v.toObject();
        ++c[0];
        const qint64 state = o.value("signStatus").toInteger();
        if (state >= 0 && state <= 4) ++c[1 + state];
        w.signListed << Listed{QStringLiteral("%1: %2 %3").arg(what, o.value("courseName").toString(), o.value("beginTime").toString()),
                               timeOf(o.value("beginTime"))};
    }
    return c;
}

void compareSignCounts(Walk& w, const QString& what, const SignCounts& row, const SignCounts& listed)
{
    for (int i = 0; i < 6; ++i) w.signCounts << Counted{what + QLatin1Char(' ') + QLatin1String(kSignCountNames[i]), row[i], listed[i]};
}

SignCounts& operator+=(SignCounts& a, const SignCounts& b)
{
    for (int i = 0; i < 6; ++i) a[i] += b[i];
    return a;
}

QString lessonKeyOf(const QJsonObject& o)
{
    return QStringLiteral("%1|%2|%3").arg(o.value("courseName").toString(), o.value("beginTime").toString(), o.value("classroomName").toString());
}

// The teacher's counts of today's lessons and of the term's course ranges, each against the
// lessons and classes it opens.
void readTeacherSignCounts(School& s, Walk& w)
{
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
            classes += listed;
        }
        compareSignCounts(w, what, countsOfRow(lesson), classes);
    }
    for (const QJsonValue& rv : needList(s, w, t, "rptCourseSignTchHisService/getTchCourseRangeSum", {{"tchId", tch}, {"termId", DemoSchool::kTermId}},
                                         "tchCourseRangeSumList")) {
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
        QJsonObject dates;
        if (!counselor) dates = {{"beginDate", term.begin.toString(Qt::ISODate)}, {"endDate", w.now.date().toString(Qt::ISODate)}};
        const auto with = [&](QJsonObject p) {
            for (auto it = dates.constBegin(); it != dates.constEnd(); ++it) p.insert(it.key(), it.value());
            return p;
        };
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
                courses += countsOfRow(course);
                if (idOf(row, "stdId") != DemoAccounts::kStudentRecordId) continue;
                const QString whatCourse = what + QLatin1Char(' ') + course.value("courseName").toString();
                compareSignCounts(w, whatCourse, countsOfRow(course),
                                  countsOfList(w, whatCourse, needList(s, w, u, "rptCourseSignSchHisService/getStdSignDetail",
                                                                       with({{"userId", u}, {"stdId", row.value("stdId")},
                                                                             {"termId", DemoSchool::kTermId}, {"signStatus", 9},
                                                                             {"courseId", course.value("courseId")}}),
                                                                       "stdSignDetailList")));
            }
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
        for (const QJsonValue& l : lessons) w.histories << lessonKeyOf(l.toObject());
    }
    for (const QJsonValue& l : needList(s, w, me, "rptCourseSignStdHisService/getStdSignDetailBefore", {{"userId", me}},
                                        "stdSignDetailBeforeList")) {
        w.histories << lessonKeyOf(l.toObject());
    }
    for (const QJsonValue& l : needList(s, w, me, "rptCourseSignStdCurService/getStdSignDetail", {{"userId", me}, {"stdId", stdId}},
                                        "stdSignDetailList")) {
        if (timeOf(l.toObject().value("beginTime")) <= w.now) w.histories << lessonKeyOf(l.toObject());
    }
    for (const QJsonValue& l : needList(s, w, me, "stdCourseSignService/getStdCourseTerm", {{"stdId", me}, {"termId", DemoSchool::kTermId}},
                                        "stdCourseList")) {
        const QJsonObject o = l.toObject();
        (timeOf(o.value("beginTime")) <= w.now ? w.timetable : w.timetableToCome) << lessonKeyOf(o);
    }
}

// Before midnight of the start's day the teacher gives a classmate leave in today's 高等数学 and
// publishes a night check from 23:56; what was done is noted for the walk of a later day.
void changeBeforeMidnight(School& s, Walk& w)
{
    const qint64 t = DemoAccounts::kTeacher;
    const qint64 tch = DemoAccounts::kTeacherRecordId;
    LateChange c;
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
            if (idOf(plan, "stdId") == DemoAccounts::kStudentRecordId || idOf(plan, "signStatus") == 4 || c.planId) continue;
            c.planId = idOf(plan, "stdPlanId");
            c.stdId = idOf(plan, "stdId");
        }
    }
    const Got changed = readOn(s.server, t, kService + "stdCourseSignService/updateSignStatusBatch",
                               {{"userId", t}, {"updList", QJsonArray{QJsonObject{{"stdPlanId", c.planId}, {"signStatus", 4}}}}});
    if (!c.planId || changed.code != 200) w.unread << QStringLiteral("the teacher's change of plan %1: %2").arg(c.planId).arg(changed.message);
    s.server.clock().setNow(QDateTime(c.day, QTime(23, 55)));
    const QString day = c.day.toString(Qt::ISODate);
    c.checkBegin = QTime(23, 56);
    c.range = QStringLiteral("303");
    const Got published = readOn(s.server, t, kDorm + "publishSignDormitory",
                                 {{"userId", t}, {"signDate", day}, {"beginTime", day + " 23:56:00"}, {"endTime", day + " 23:58:00"},
                                  {"classList", QJsonArray{303}}, {"rangName", "计科2301"}});
    if (published.code != 200) w.unread << QStringLiteral("the teacher's check of %1: %2").arg(day, published.message);
    w.changes << c;
}

// The changed classmate's lessons of the term as the school leader reads them, and the
// publisher's checks, on the day the walk reads.
void readAfterLateChanges(School& s, Walk& w)
{
    const qint64 u = DemoAccounts::kSchoolLeader;
    const DemoSchool::Term term = DemoSchool::currentTerm(w.now.date());
    for (const LateChange& c : std::as_const(w.changes)) {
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
                w.after << ReadAfter{QStringLiteral("%1 %2").arg(o.value("stdName").toString(), lessonKeyOf(o)),
                                     timeOf(o.value("beginTime")).date(), idOf(o, "stdPlanId"), idOf(o, "signStatus"), idOf(o, "updUserId"),
                                     {}, {}};
            }
        }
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
    static const QRegularExpression actor(QStringLiteral("^(\\w+)UserId$"));
    for (const Read& r : w.reads) {
        eachObject(r.data, [&](const QJsonObject& o) {
            const qint64 user = idOf(o, "userId");
            if (user >= 10000) {
                const qint64 type = idOf(o, "userType");
                if (type == 1 || (idOf(o, "stdId") > 0 && !o.contains("userType"))) w.roles[user] << QStringLiteral("student");
                if (type == 2 || (idOf(o, "staffId") > 0 && !o.contains("userType"))) w.roles[user] << QStringLiteral("staff");
            }
            for (auto it = o.constBegin(); it != o.constEnd(); ++it) {
                const auto m = actor.match(it.key());
                if (!m.hasMatch()) continue;
                const qint64 id = idOf(o, qPrintable(it.key()));
                const QString name = o.value(m.captured(1) + QStringLiteral("UserName")).toString();
                if (id > 0 && !name.isEmpty()) w.actors[id] << name;
            }
        });
    }
}

void walkAt(School& s, Walk& w)
{
    s.server.clock().tick();
    w.now = s.server.clock().now();
    readRoutesAsEveryone(s, w);
    readEveryClassesDay(s, w);
    countNightChecks(s, w);
    readLeave(s, w);
    readTeacherSignCounts(s, w);
    readLeaderSignCounts(s, w);
    readStudentSignsAndTimetable(s, w);
    readAfterLateChanges(s, w);
    notePeople(w);
    sendEveryNotice(s, w);   // last: a cancel takes back what it names
}

} // namespace

class TstDemoRules : public QObject {
    Q_OBJECT

private slots:
    void rulesHoldOnSchoolDays_data()
    {
        columns();
        hoursOf("weekday", QDate(2026, 12, 16));
        hoursOf("Sunday", QDate(2026, 12, 20));
    }
    void rulesHoldOnSchoolDays() { walkAndCheck(); }
    void rulesHoldAtTheTermsEdges_data()
    {
        columns();
        hoursOf("term's first day", QDate(2026, 9, 7));
        hoursOf("12-31", QDate(2026, 12, 31));
    }
    void rulesHoldAtTheTermsEdges() { walkAndCheck(); }
    // Started at 23:50, where the teacher changes a sign and publishes a check, and run on past
    // midnight into the next day and the day after.
    void rulesHoldAcrossMidnight_data()
    {
        columns();
        const QDate eve(2026, 12, 16);
        for (const QTime& h : kWalkHours) {
            QTest::newRow(qPrintable(QStringLiteral("across midnight, %1").arg(h.toString("HH:mm"))))
                << QDateTime(eve, QTime(23, 50)) << QDateTime(eve.addDays(1), h);
        }
        for (const QTime& h : {QTime(8, 5), QTime(21, 35)}) {
            QTest::newRow(qPrintable(QStringLiteral("two days on, %1").arg(h.toString("HH:mm"))))
                << QDateTime(eve, QTime(23, 50)) << QDateTime(eve.addDays(2), h);
        }
    }
    void rulesHoldAcrossMidnight() { walkAndCheck(); }

    // Each rule finds its own fault in a small walk broken on purpose, none in the same walk
    // whole, and is given nothing to check by a walk that gathered nothing.
    void eachRuleFindsItsFault_data()
    {
        QTest::addColumn<int>("rule");
        QTest::addColumn<int>("fault");
        for (int r = 0; r < int(std::size(kRules)); ++r) {
            for (int f = 0; f < int(brokenWays(r).size()); ++f) {
                QTest::newRow(qPrintable(QStringLiteral("%1: %2").arg(QString::fromUtf8(kRules[r].name), brokenWays(r).at(f).first)))
                    << r << f;
            }
        }
    }
    void eachRuleFindsItsFault()
    {
        QFETCH(int, rule);
        QFETCH(int, fault);
        const Walk whole = wholeWalk();
        int checked = 0;
        QCOMPARE(kRules[rule].faults(whole, checked), QStringList());
        QVERIFY2(checked > 0, "the small walk feeds the rule");
        // A walk that gathered nothing gives the rule nothing to check: the school's walk fails then.
        int none = 0;
        Walk empty;
        empty.now = whole.now;
        empty.changes = whole.changes;
        kRules[rule].faults(empty, none);
        QCOMPARE(none, 0);
        Walk broken = whole;
        brokenWays(rule).at(fault).second(broken);
        QVERIFY(!kRules[rule].faults(broken, checked).isEmpty());
    }

private:
    // The walk at hours of a day started at 00:10 of it. The clocks come in three functions, so
    // that each keeps within QtTest's time for one function in the sanitized build too.
    static void hoursOf(const char* name, const QDate& day)
    {
        for (const QTime& h : kWalkHours) {
            QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(name), h.toString("HH:mm"))))
                << QDateTime(day, QTime(0, 10)) << QDateTime(day, h);
        }
    }
    static void columns()
    {
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QDateTime>("now");
    }
    // Every rule holds over one walk of every route, as every account, at the moment, and the
    // walk gave every rule items to check.
    static void walkAndCheck()
    {
        QFETCH(QDateTime, start);
        QFETCH(QDateTime, now);
        const auto school = schoolAt(start);
        Walk w;
        if (start.time() >= QTime(23, 0)) changeBeforeMidnight(*school, w);
        school->server.clock().setNow(now);
        walkAt(*school, w);
        QVERIFY2(w.unread.isEmpty(), qPrintable(QStringLiteral("reads failed: ") + w.unread.join(QStringLiteral("; "))));
        QStringList broken;
        QStringList unfed;
        for (const Rule& rule : kRules) {
            if (rule.applies && !rule.applies(w)) continue;
            int checked = 0;
            const QStringList faults = rule.faults(w, checked);
            if (checked == 0) unfed << QString::fromUtf8(rule.name);
            if (!faults.isEmpty())
                broken << QStringLiteral("%1 (%2): %3").arg(QString::fromUtf8(rule.name)).arg(faults.size()).arg(faults.mid(0, 5).join(QStringLiteral("; ")));
        }
        QVERIFY2(unfed.isEmpty(), qPrintable(QStringLiteral("the walk gave nothing to check to: ") + unfed.join(QStringLiteral(", "))));
        QVERIFY2(broken.isEmpty(), qPrintable(broken.join(QLatin1Char('\n'))));
    }

    // A small walk that keeps every rule: two people read alike by two routes, a count and its
    // list, a notice of a known group, a lesson signed outside any leave, a check's leave with
    // its request.
    static Walk wholeWalk()
    {
        Walk w;
        w.now = QDateTime(QDate(2026, 12, 16), QTime(12, 0));
        const QJsonObject student{{"userId", 10001}, {"userName", "李晓明"}, {"userPortrait", "static/portrait/10001.png"},
                                  {"userTel", "13871234567"}, {"userSex", 1}};
        const QJsonObject plan{{"stdId", 501}, {"stdName", "李晓明"}, {"className", "软件2301"}, {"tchId", 601}, {"tchName", "王芳"},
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
                        {{"stdSignDetailList", QJsonArray{lesson("刘洋", "大学物理", "1-108", 301, 1112023),
                                                          lesson("刘洋", "大学物理", "1-108", 302, 1112023),
                                                          lesson("吴敏", "概率论", "3-310", 303, 1122023)}}}};
        // The teacher's lesson of the morning counted as its list holds it.
        const QDate day(2026, 12, 16);
        w.signCounts << Counted{"teacher's 高等数学 today 应签到", 2, 2} << Counted{"teacher's 高等数学 today 请假", 1, 1};
        w.signListed << Listed{"teacher's 高等数学 today: 高等数学 08:00", QDateTime(day, QTime(8, 0))};
        // 课程表 and the histories: the morning held, the evening to come.
        w.timetable << "高等数学|2026-12-16 08:00:00|1-101";
        w.histories << "高等数学|2026-12-16 08:00:00|1-101";
        w.timetableToCome << "数据结构|2026-12-16 19:00:00|2-204";
        // The teacher's two checks one after the other, the counselor's at the same hour.
        w.checks << NightCheck{7003, 601, "301", QDateTime(day, QTime(21, 0)), QDateTime(day, QTime(21, 30))}
                 << NightCheck{7002, 601, "301", QDateTime(day, QTime(22, 35)), QDateTime(day, QTime(23, 0))}
                 << NightCheck{7001, 602, "301", QDateTime(day, QTime(21, 30)), QDateTime(day, QTime(22, 30))};
        // The teacher's change and check of the evening before, kept there and not brought back.
        const QDate eve = day.addDays(-1);
        w.changes << LateChange{eve, 20001, 511, 9301, 601, "303", QTime(23, 56)};
        w.after << ReadAfter{"王雨桐 高等数学 12-15", eve, 9301, 4, 20001, {}, {}}
                << ReadAfter{"王雨桐 大学英语 12-16", day, 9402, 1, 0, {}, {}}
                << ReadAfter{"check 7100", eve, 0, 0, 0, "303", QTime(23, 56)}
                << ReadAfter{"check 7002", day, 0, 0, 0, "301", QTime(22, 35)};
        // A student and a teacher, and the counselor who changed a record.
        w.roles[10001] << "student";
        w.roles[20001] << "staff";
        w.actors[20002] << "陈建国";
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
                    {"another class for a student", [readOf](Walk& w) { readOf(w, {{"stdId", 501}, {"className", "软件2302"}}); }},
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
        case 7:
            return {{"a row counting more than its list", [](Walk& w) { w.signCounts << Counted{"teacher's 高等数学 today 迟到", 2, 1}; }},
                    {"a lesson not begun in a total's list",
                     [](Walk& w) { w.signListed << Listed{"the student's 数据结构 19:00", QDateTime(QDate(2026, 12, 16), QTime(19, 0))}; }}};
        case 8:
            return {{"a lesson held missing from the histories", [](Walk& w) { w.timetable << "大学英语|2026-12-16 10:00:00|1-203"; }},
                    {"a lesson in a history only", [](Walk& w) { w.histories << "线性代数|2026-12-15 14:00:00|1-105"; }},
                    {"a lesson to come in a history", [](Walk& w) { w.histories << "数据结构|2026-12-16 19:00:00|2-204"; }}};
        case 9: {
            const QDate day(2026, 12, 16);
            return {{"a publisher's checks overlapping",
                     [day](Walk& w) {
                         w.checks << NightCheck{7004, 601, "302", QDateTime(day, QTime(21, 20)), QDateTime(day, QTime(21, 50))};
                     }},
                    {"a publisher's check within another",
                     [day](Walk& w) {
                         w.checks << NightCheck{7005, 601, "303", QDateTime(day, QTime(22, 40)), QDateTime(day, QTime(22, 50))};
                     }}};
        }
        case 10: {
            const QDate day(2026, 12, 16);
            return {{"the change again the next day",
                     [day](Walk& w) { w.after << ReadAfter{"王雨桐 高等数学 12-16", day, 9501, 4, 20001, {}, {}}; }},
                    {"the check again the next day",
                     [day](Walk& w) { w.after << ReadAfter{"check 7101", day, 0, 0, 0, "303", QTime(23, 56)}; }},
                    {"the change gone from its day", [](Walk& w) { w.after[0].signStatus = 1; }},
                    {"the check gone from its day", [](Walk& w) { w.after.removeAt(2); }}};
        }
        case 11:
            return {{"a student read as staff", [](Walk& w) { w.roles[10001] << "staff"; }},
                    {"one actor under two names", [](Walk& w) { w.actors[20002] << "王芳"; }}};
        default:
            return {};
        }
    }
};

} // namespace demoworld

SA_TEST_MAIN(demoworld::TstDemoRules)
#include "tst_demo_rules.moc"
