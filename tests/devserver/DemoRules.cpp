// The demo school's rules over what a walk gathered (DemoRules.h).
#include "DemoRules.h"

#include "devserver/DemoAccounts.h"
#include "devserver/DemoSchool.h"
#include "devserver/DormCheckWorld.h"

#include <QJsonArray>

#include <algorithm>
#include <optional>

namespace demoworld::schoolrules {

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

namespace {

// The agreed requests of a student that cover the half day of `moment`, agreed by `by`.
bool agreedCovering(const Walk& w, qint64 stdId, const QDateTime& moment, const QDateTime& by)
{
    return std::any_of(w.agreedLeaves.cbegin(), w.agreedLeaves.cend(), [&](const AgreedLeave& a) {
        return a.stdId == stdId && a.agreedAt <= by && leaveHolds(a.begin, a.end, moment);
    });
}

// The first moment a request of the student covering the half day of `moment` was agreed, by the
// clock (invalid: none covers it).
QDateTime firstAgreedOver(const Walk& w, qint64 stdId, const QDateTime& moment)
{
    QDateTime first;
    for (const AgreedLeave& a : w.agreedLeaves) {
        if (a.stdId != stdId || a.agreedAt > w.now || !leaveHolds(a.begin, a.end, moment)) continue;
        if (!first.isValid() || a.agreedAt < first) first = a.agreedAt;
    }
    return first;
}

// The first sign the run's routes took of the student at a place ("lesson 9101", "check 7001"),
// made before `before` or in its very second (a leave agreed in the second of a sign came after
// it, as the server orders them; invalid: none).
QDateTime signTakenAt(const Walk& w, qint64 stdId, const QString& place, const QDateTime& before)
{
    QDateTime first;
    for (const SignTaken& t : w.signsTaken) {
        if (t.stdId != stdId || t.place != place || t.at > before) continue;
        if (!first.isValid() || t.at < first) first = t.at;
    }
    return first;
}

// The moments a sign holds a student at its place: from the moment it is made (a window opens
// before the place's hours) to the place's end (or the sign, made in a window after them); a place
// held over several days holds him at the moment of the sign only.
QPair<QDateTime, QDateTime> heldBy(const SignTaken& s)
{
    if (s.begin.date() != s.end.date()) return {s.at, s.at.addSecs(1)};
    return {s.at, std::max(s.at.addSecs(1), s.end)};
}

// The moments a record says something was done (made, signed, decided, sent): none lies after
// the clock. Times a record plans (a lesson's begin, a check's window) may.
const QStringList kDoneMoments = {"crtTime",      "signTime",    "firstSignTime", "lastSignTime", "signDorTime",
                                  "dealTime",     "reqTime",     "updTime",       "evaluateTime", "publishTime",
                                  "sendTime",     "applyTime",   "answerTime",    "enrollTime",   "regTime"};

QStringList nothingAfterTheClock(const Walk& w, Checked& checked)
{
    QStringList faults;
    for (const Read& r : w.reads) {
        eachObject(r.data, [&](const QJsonObject& o) {
            for (const QString& key : kDoneMoments) {
                const QJsonValue v = o.value(key);
                if (v.isUndefined()) continue;
                const QDateTime at = timeOf(v);
                if (at.isValid()) checked(QStringLiteral("%1|%2|%3|%4").arg(r.path).arg(r.userId).arg(key, v.toString()));
                if (at.isValid() && at > (w.readTo.isValid() ? w.readTo : w.now))
                    faults << QStringLiteral("%1 as %2: %3 %4").arg(r.path).arg(r.userId).arg(key, o.value(key).toString());
            }
        });
    }
    return faults;
}

QStringList countsEqualLists(const Walk& w, Checked& checked)
{
    QStringList faults;
    for (const Counted& c : w.counts) {
        checked(QStringLiteral("%1|%2|%3").arg(c.what).arg(c.count).arg(c.listed));
        if (c.count != c.listed) faults << QStringLiteral("%1: counts %2, lists %3").arg(c.what).arg(c.count).arg(c.listed);
    }
    // A page that holds the whole list holds as many rows as its total says.
    for (const Read& r : w.reads) {
        eachObject(r.data, [&](const QJsonObject& o) {
            if (!o.contains("total") || !o.value("rows").isArray()) return;
            const qint64 total = idOf(o, "total");
            const qint64 rows = o.value("rows").toArray().size();
            checked(QStringLiteral("%1|%2|%3|%4").arg(r.path).arg(r.userId).arg(total).arg(rows));
            if (total <= 20 && rows != total)
                faults << QStringLiteral("%1 as %2: total %3, rows %4").arg(r.path).arg(r.userId).arg(total).arg(rows);
        });
    }
    return faults;
}

// One name, portrait, phone and sex per user id; one name and class per student record; one
// name per staff record; and no two student records of one name.
QStringList onePersonOneRecord(const Walk& w, Checked& checked)
{
    QHash<QString, QSet<QString>> seen;   // "what id" -> the values read
    QHash<QString, QString> where;        // "what id value" -> the first route that said it
    QHash<QString, QSet<qint64>> offices; // a class office -> who holds it
    const auto note = [&](const Read& r, const QString& what, qint64 id, const QJsonValue& v) {
        const QString value = v.toVariant().toString();
        if (id <= 0 || value.isEmpty()) return;
        const QString key = QStringLiteral("%1 %2").arg(what).arg(id);
        checked(key + QLatin1Char('|') + value);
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

QStringList groupsOfNoticesKnown(const Walk& w, Checked& checked)
{
    QStringList faults;
    for (const Noticed& n : w.notices) {
        if (groupGoneByNotice(n)) continue;
        for (qint64 g : n.groups) {
            checked(QStringLiteral("%1|%2|%3").arg(n.name).arg(n.to).arg(g));
            const GroupKnown known = w.groups.value(g);
            if (!known.onServer) faults << QStringLiteral("%1 to %2 names group %3, which the server lacks").arg(n.name).arg(n.to).arg(g);
            if (known.relayMembers.isEmpty())
                faults << QStringLiteral("%1 to %2 names group %3, which the relay lacks").arg(n.name).arg(n.to).arg(g);
        }
    }
    return faults;
}

QStringList noticesAgreeWithRecords(const Walk& w, Checked& checked)
{
    QStringList faults;
    for (const Noticed& n : w.notices) {
        if (!n.record.isEmpty()) checked(QStringLiteral("%1|%2").arg(n.name).arg(n.to));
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

QStringList leaveNeverUnderASign(const Walk& w, Checked& checked)
{
    QStringList faults;
    for (const SignedLesson& l : w.lessons) checked(QStringLiteral("lesson %1|%2").arg(l.what).arg(l.signStatus));
    for (const DormLeave& d : w.dormLeave) checked(QStringLiteral("entry %1|%2").arg(d.what).arg(d.signDorId));
    for (const SignedLesson& l : w.lessons) {
        const bool signedIt = (l.firstSign.isValid() && l.firstSign <= w.now) || (l.lastSign.isValid() && l.lastSign <= w.now);
        if (l.signStatus == 4 && signedIt) faults << l.what + QStringLiteral(": 请假 over a sign");
        if (!l.underAgreedLeave || !signedIt) continue;
        // A sign made before the leave was agreed stands: only a sign made under an agreed leave
        // is one too many.
        QDateTime signedAt = l.firstSign.isValid() && l.firstSign <= w.now ? l.firstSign : l.lastSign;
        if (l.lastSign.isValid() && l.lastSign <= w.now && l.lastSign < signedAt) signedAt = l.lastSign;
        if (!l.begin.isValid() || agreedCovering(w, DemoAccounts::kStudentRecordId, l.begin, signedAt.addMSecs(-1)))
            faults << l.what + QStringLiteral(": signed within an agreed leave");
    }
    for (const DormLeave& d : w.dormLeave) {
        // A member of staff's mark is a change on who made it, not a leave.
        if (!d.requestBehind && !w.entriesSetByStaff.contains(d.signDorId)) faults << d.what + QStringLiteral(": 请假 without a leave request agreed");
    }
    return faults;
}

// A lesson as a read shows it: its teacher, room, course and begin, and the major of the class
// whose row it is (0: not said). Rows of one lesson name one teacher, room and course; the classes
// of one major take a lesson together.
QStringList oneTeacherOneRoomOneLessonAtATime(const Walk& w, Checked& checked)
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
            checked(QStringLiteral("%1|%2|%3|%4").arg(teacher, course, when, o.value("classroomName").toString()));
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
QStringList signCountsAreTheirLessons(const Walk& w, Checked& checked)
{
    QStringList faults;
    for (const Counted& c : w.signCounts) checked(QStringLiteral("%1|%2|%3").arg(c.what).arg(c.count).arg(c.listed));
    for (const Listed& l : w.signListed) checked(l.what);
    for (const Counted& c : w.signCounts) {
        if (c.count != c.listed) faults << QStringLiteral("%1: counts %2, lists %3").arg(c.what).arg(c.count).arg(c.listed);
    }
    for (const Listed& l : w.signListed) {
        if (!l.begin.isValid() || l.begin > w.now) faults << l.what + QStringLiteral(": a lesson not begun in a total's list");
    }
    return faults;
}

QStringList timetableIsTheHistories(const Walk& w, Checked& checked)
{
    for (const QSet<QString>* keys : {&w.timetable, &w.histories, &w.timetableToCome})
        for (const QString& k : *keys) checked(k);
    return timetableAgainstHistories(w.timetable, w.timetableToCome, w.histories);
}

QStringList oneCheckAtATime(const Walk& w, Checked& checked)
{
    for (const NightCheck& c : w.checks) checked(QStringLiteral("%1|%2|%3|%4").arg(c.id).arg(c.range, c.begin.toString(kTimeFormat), c.end.toString(kTimeFormat)));
    return checksClashing(w.checks);
}

// The school held lessons on every weekday of the term it was open, up to the clock's day, and none
// on a day it was closed (the National Day week, 12-31..01-02, ...), the demo day excepted, which
// holds its five lessons whatever its date: the histories tell the whole term. (A weekend holds no
// lesson by a rule of its own.)
QStringList theWholeTermIsHeld(const Walk& w, Checked& checked)
{
    QSet<QDate> held;
    for (const QString& l : w.histories) held << timeOf(QJsonValue(l.section(QLatin1Char('|'), 1, 1))).date();
    QStringList faults;
    const DemoSchool::Term term = DemoSchool::currentTerm(w.now.date());
    for (QDate d = term.begin; d < w.now.date(); d = d.addDays(1)) {
        checked(d.toString(Qt::ISODate));
        const bool open = (!DemoSchool::schoolClosed(d) && !DemoSchool::weekend(d)) || d == w.demoDay;
        if (open && !held.contains(d)) faults << d.toString(Qt::ISODate) + QStringLiteral(": a school day without a lesson");
        if (!open && held.contains(d)) faults << d.toString(Qt::ISODate) + QStringLiteral(": a lesson on a day the school is closed or a weekend");
    }
    return faults;
}

bool termBeforeToday(const Walk& w) { return DemoSchool::currentTerm(w.now.date()).begin < w.now.date(); }

// What staff changed before midnight stays on its day: the change still reads on it, and no
// later day brings it back (the classmate's lessons there not on leave by the changer, no check
// of the publisher at that hour for those classes).
QStringList lateChangesStayOnTheirDay(const Walk& w, Checked& checked)
{
    QStringList faults;
    for (const ReadAfter& a : w.after) checked(QStringLiteral("%1|%2|%3").arg(a.what).arg(a.signStatus).arg(a.updUserId));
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
QStringList oneRolePerPerson(const Walk& w, Checked& checked)
{
    QStringList faults;
    const auto onePerUser = [&](const auto& byUser, const char* what) {
        for (auto it = byUser.cbegin(); it != byUser.cend(); ++it) {
            checked(QStringLiteral("%1 %2").arg(QLatin1String(what)).arg(it.key()));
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

// A student's lesson as a route lists it: the row's student, plan, course, times and state (-1:
// the route says none).
struct LessonRow {
    QString where;
    qint64 stdId = 0;
    qint64 planId = 0;
    QString course;
    QDateTime begin, end;
    qint64 state = -1;
    qint64 updUserId = 0;
    QDateTime firstSign, lastSign;
};

QList<LessonRow> lessonRowsOf(const Walk& w)
{
    // Three rules read the rows of one walk in turn: gathered once for it, and again when reads
    // were added since (a copy broken on purpose).
    if (w.lessonRows && w.lessonRowsOfReads == w.reads.size()) return *std::static_pointer_cast<const QList<LessonRow>>(w.lessonRows);
    QList<LessonRow> rows;
    for (const Read& r : w.reads) {
        eachObject(r.data, [&](const QJsonObject& o) {
            if (!o.contains("courseName") || !o.contains("beginTime") || idOf(o, "stdId") <= 0) return;
            LessonRow l{QStringLiteral("%1 as %2").arg(r.path.section(QLatin1Char('/'), -2)).arg(r.userId),
                        idOf(o, "stdId"),
                        idOf(o, "stdPlanId"),
                        o.value("courseName").toString(),
                        timeOf(o.value("beginTime")),
                        timeOf(o.value("endTime")),
                        o.contains("signStatus") ? idOf(o, "signStatus") : -1,
                        idOf(o, "updUserId"),
                        timeOf(o.value("firstSignTime")),
                        timeOf(o.value("lastSignTime"))};
            if (l.begin.isValid()) rows << l;
        });
    }
    w.lessonRows = std::make_shared<const QList<LessonRow>>(rows);
    w.lessonRowsOfReads = w.reads.size();
    return rows;
}

QString lessonText(const LessonRow& l)
{
    return QStringLiteral("%1: student %2 %3 %4").arg(l.where).arg(l.stdId).arg(l.course, l.begin.toString(kTimeFormat));
}

// A lesson begun and lying wholly within the hours of a request agreed by the clock reads 请假 in
// every route that lists it with a state, unless a person other than the approver set its state
// since (the row names who set it).
QStringList agreedLeaveReadsLeave(const Walk& w, Checked& checked)
{
    QStringList faults;
    const QList<LessonRow> rows = lessonRowsOf(w);
    for (const AgreedLeave& a : w.agreedLeaves) {
        if (a.agreedAt > w.now) continue;
        for (const LessonRow& l : rows) {
            if (l.stdId != a.stdId || l.state < 0 || !l.end.isValid() || l.begin > w.now) continue;
            if (l.begin < a.begin || l.end > a.end) continue;
            checked(QStringLiteral("%1|%2|%3").arg(lessonText(l)).arg(l.state).arg(a.what));
            // A state set by a person later (the approver too, a leader who agreed a long leave
            // and changes the lesson afterwards) is that person's change.
            if ((l.updUserId > 0 && l.updUserId != a.approverUserId) || w.plansSetByStaff.contains(l.planId)) continue;
            // A sign made before the leave was agreed stands: the leave covers only what was not
            // signed (the run's own signs, and the sign times a row shows).
            const QDateTime agreed = firstAgreedOver(w, l.stdId, l.begin).isValid() ? firstAgreedOver(w, l.stdId, l.begin) : a.agreedAt;
            QDateTime signedBefore = signTakenAt(w, l.stdId, QStringLiteral("lesson %1").arg(l.planId), agreed);
            for (const QDateTime& t : {l.firstSign, l.lastSign}) {
                if (t.isValid() && t <= agreed && (!signedBefore.isValid() || t < signedBefore)) signedBefore = t;
            }
            if (signedBefore.isValid()) {
                if (l.state == 4)
                    faults << QStringLiteral("%1 signed at %2, before %3 was agreed, reads 请假").arg(lessonText(l), signedBefore.toString(kTimeFormat), a.what);
                continue;
            }
            if (l.state != 4)
                faults << QStringLiteral("%1 reads %2 under %3").arg(lessonText(l)).arg(l.state).arg(a.what);
        }
    }
    faults.removeDuplicates();
    return faults;
}

// A lesson's evaluation comes only from a seat attended: no route lists an evaluated plan whose
// state another route reads 未签到 or 请假.
QStringList noEvaluationFromAbsentSeat(const Walk& w, Checked& checked)
{
    QHash<qint64, QSet<qint64>> statesOf;   // plan -> the states its rows read
    QHash<qint64, QString> named;
    for (const LessonRow& l : lessonRowsOf(w)) {
        if (l.planId <= 0 || l.state < 0 || l.begin > w.now) continue;
        statesOf[l.planId] << l.state;
        named.insert(l.planId, lessonText(l));
    }
    QStringList faults;
    QSet<qint64> seen;
    for (const Read& r : w.reads) {
        eachObject(r.data, [&](const QJsonObject& o) {
            if (!o.contains("isEvaluate") || idOf(o, "isEvaluate") != 1) return;
            const qint64 plan = idOf(o, "stdPlanId");
            if (plan <= 0 || !statesOf.contains(plan) || seen.contains(plan)) return;
            seen << plan;
            checked(QString::number(plan));
            const QSet<qint64> states = statesOf.value(plan);
            if (states.contains(0) || states.contains(4))
                faults << QStringLiteral("plan %1 evaluated (%2 as %3), read %4 (%5)")
                              .arg(plan).arg(r.path.section(QLatin1Char('/'), -2)).arg(r.userId)
                              .arg(states.contains(4) ? QStringLiteral("请假") : QStringLiteral("未签到"), named.value(plan));
        });
    }
    return faults;
}

// What a day holds as the walk read it: every lesson, night check and activity, by its begin.
void eachHeld(const Walk& w, const std::function<void(const QString& what, const QDateTime& begin, bool lesson)>& f)
{
    for (const Read& r : w.reads) {
        eachObject(r.data, [&](const QJsonObject& o) {
            const bool lesson = o.contains("courseName");
            if (!lesson && !o.contains("rptSignDorId") && !o.contains("activityId")) return;
            const QDateTime begin = timeOf(o.value("beginTime"));
            if (!begin.isValid()) return;
            const QString name = lesson ? o.value("courseName").toString()
                                 : o.contains("activityName") ? o.value("activityName").toString()
                                 : QStringLiteral("check %1").arg(idOf(o, "rptSignDorId"));
            f(QStringLiteral("%1 as %2: %3").arg(r.path.section(QLatin1Char('/'), -2)).arg(r.userId).arg(name), begin, lesson);
        });
    }
    for (const NightCheck& c : w.checks) f(QStringLiteral("check %1").arg(c.id), c.begin, false);
    for (const QSet<QString>* keys : {&w.timetable, &w.timetableToCome, &w.histories}) {
        for (const QString& k : *keys) f(k, timeOf(QJsonValue(k.section(QLatin1Char('|'), 1, 1))), true);
    }
}

// No lesson, night check, activity or sign window on a day the school is closed; the demo day
// holds its lessons whatever its date.
QStringList nothingOnAClosedDay(const Walk& w, Checked& checked)
{
    QStringList faults;
    eachHeld(w, [&](const QString& what, const QDateTime& begin, bool) {
        checked(what + begin.toString(kTimeFormat));
        if (DemoSchool::schoolClosed(begin.date()) && begin.date() != w.demoDay)
            faults << QStringLiteral("%1 at %2").arg(what, begin.toString(kTimeFormat));
    });
    faults.removeDuplicates();
    faults.sort();
    return faults;
}

// Lessons stand Monday to Friday; the demo day holds its lessons whatever its weekday.
QStringList noLessonOnAWeekend(const Walk& w, Checked& checked)
{
    QStringList faults;
    eachHeld(w, [&](const QString& what, const QDateTime& begin, bool lesson) {
        if (!lesson) return;
        checked(what + begin.toString(kTimeFormat));
        if (begin.date().dayOfWeek() >= 6 && begin.date() != w.demoDay)
            faults << QStringLiteral("%1 at %2").arg(what, begin.toString(kTimeFormat));
    });
    faults.removeDuplicates();
    faults.sort();
    return faults;
}

// Nobody is in two places at once: a student's lessons signed at either end by the clock, the
// activities and the night checks signed, never overlap.
QStringList nobodyInTwoPlaces(const Walk& w, Checked& checked)
{
    QHash<qint64, QHash<QString, Presence>> at;   // student -> "what|begin" -> where
    for (const LessonRow& l : lessonRowsOf(w)) {
        const bool signedIt = (l.firstSign.isValid() && l.firstSign <= w.now) || (l.lastSign.isValid() && l.lastSign <= w.now);
        if (!signedIt || !l.end.isValid()) continue;
        const QString key = l.course + QLatin1Char('|') + l.begin.toString(kTimeFormat);
        at[l.stdId].insert(key, Presence{l.stdId, key, l.begin, l.end});
    }
    for (const Presence& p : w.presences) at[p.stdId].insert(p.what + QLatin1Char('|') + p.begin.toString(kTimeFormat), p);
    QStringList faults;
    for (auto it = at.cbegin(); it != at.cend(); ++it) {
        const QList<Presence> places = it.value().values();
        for (auto p = it.value().cbegin(); p != it.value().cend(); ++p) checked(QStringLiteral("%1|%2").arg(it.key()).arg(p.key()));
        for (int i = 0; i < places.size(); ++i) {
            for (int j = i + 1; j < places.size(); ++j) {
                const Presence& a = places.at(i);
                const Presence& b = places.at(j);
                if (a.begin < b.end && b.begin < a.end)
                    faults << QStringLiteral("student %1: %2 (%3-%4) and %5 (%6-%7)")
                                  .arg(it.key()).arg(a.what, a.begin.toString(kTimeFormat), a.end.toString(kTimeFormat))
                                  .arg(b.what, b.begin.toString(kTimeFormat), b.end.toString(kTimeFormat));
            }
        }
    }
    faults.sort();
    return faults;
}

// A lesson reads 请假 only within the half days of a request of its student agreed by the clock,
// unless a member of staff set its state (a change the run made, or one a row names of somebody
// who agreed no request of the student).
QStringList noLeaveOutsideAgreedHalfDays(const Walk& w, Checked& checked)
{
    QStringList faults;
    for (const LessonRow& l : lessonRowsOf(w)) {
        if (l.state != 4 || l.begin > w.now || w.plansSetByStaff.contains(l.planId)) continue;
        const bool anApprover = std::any_of(w.agreedLeaves.cbegin(), w.agreedLeaves.cend(), [&](const AgreedLeave& a) {
            return a.stdId == l.stdId && a.approverUserId == l.updUserId;
        });
        if (l.updUserId > 0 && !anApprover) continue;
        checked(lessonText(l));
        if (!agreedCovering(w, l.stdId, l.begin, w.now)) faults << lessonText(l) + QStringLiteral(" reads 请假 outside every agreed request's half days");
    }
    faults.removeDuplicates();
    return faults;
}
bool someLessonOnLeave(const Walk& w)
{
    const QList<LessonRow> rows = lessonRowsOf(w);
    return std::any_of(rows.cbegin(), rows.cend(), [&](const LessonRow& l) {
        return l.state == 4 && l.begin <= w.now && !w.plansSetByStaff.contains(l.planId);
    }) && !w.agreedLeaves.isEmpty();
}

// A sign route takes no sign of a student under a request agreed by then: it refuses it.
QStringList noSignTakenUnderALeave(const Walk& w, Checked& checked)
{
    QStringList faults;
    for (const SignTaken& s : w.signsTaken) {
        checked(QStringLiteral("%1|%2|%3").arg(s.stdId).arg(s.what, s.at.toString(kTimeFormat)));
        // The place's hours, or the moment of the sign for a place over days (an activity's sign
        // stands for that day's session). A leave agreed in the very second of the sign came after
        // it (the sign was accepted, so no leave stood yet): only one agreed before counts.
        const QDateTime moment = s.begin.date() == s.end.date() ? s.begin : s.at;
        if (agreedCovering(w, s.stdId, moment, s.at.addMSecs(-1)))
            faults << QStringLiteral("student %1: %2 taken under an agreed leave").arg(s.stdId).arg(s.what);
    }
    return faults;
}
bool signsWereTaken(const Walk& w) { return !w.signsTaken.isEmpty(); }

// Nobody signs one place while signed at another: every sign holds the student at its place from
// the moment it is made (sign windows included: a lesson signed ten minutes before its begin holds
// him from then) to the place's end, a lesson, a night check or an activity held within one day;
// whatever later happens to the place (a check moved, deleted, a class dropped from it), the sign
// was made there. An activity over several days holds nobody day and night, but its sign is a sign
// there: it holds him at that moment, and its moment may not fall in another place's hold either.
QStringList noSignWhileSignedElsewhere(const Walk& w, Checked& checked)
{
    QStringList faults;
    for (const SignTaken& a : w.signsTaken) {
        checked(QStringLiteral("%1|%2|%3").arg(a.stdId).arg(a.what, a.at.toString(kTimeFormat)));
        for (const SignTaken& b : w.signsTaken) {
            const QString placeA = a.place.isEmpty() ? a.what : a.place;
            const QString placeB = b.place.isEmpty() ? b.what : b.place;
            if (a.stdId != b.stdId || placeA == placeB || b.at > a.at) continue;
            const auto [from, to] = heldBy(b);
            if (from <= a.at && a.at < to)
                faults << QStringLiteral("student %1: %2, within %3 (%4-%5)").arg(a.stdId).arg(a.what, b.what, from.toString(kTimeFormat), to.toString(kTimeFormat));
        }
    }
    return faults;
}

// No night check meets a lesson of a class it calls, on any day it spans, by the week's pattern
// (the register makes each day from it): the days already made and the days to come alike.
QStringList noCheckOverALesson(const Walk& w, Checked& checked)
{
    QStringList faults;
    for (const NightCheck& c : w.checks) {
        checked(QStringLiteral("%1|%2|%3|%4").arg(c.id).arg(c.range, c.begin.toString(kTimeFormat), c.end.toString(kTimeFormat)));
        const QStringList classes = c.range.split(QLatin1Char(','), Qt::SkipEmptyParts);
        for (QDate d = c.begin.date(); d <= c.end.date(); d = d.addDays(1)) {
            for (const DemoSchool::ClassLesson& l : DemoSchool::weekLessons(d, w.demoDay, w.fixtureDir)) {
                const bool itsClass = std::any_of(l.classIds.cbegin(), l.classIds.cend(), [&](qint64 id) { return classes.contains(QString::number(id)); });
                if (itsClass && c.begin < QDateTime(l.day, l.end) && QDateTime(l.day, l.begin) < c.end)
                    faults << QStringLiteral("check %1 (%2 to %3, classes %4) over course %5 %6 %7-%8")
                                  .arg(c.id).arg(c.begin.toString(kTimeFormat), c.end.toString(kTimeFormat), c.range).arg(l.courseId)
                                  .arg(l.day.toString(Qt::ISODate), l.begin.toString("HH:mm"), l.end.toString("HH:mm"));
            }
        }
    }
    faults.removeDuplicates();
    return faults;
}
bool checksRead(const Walk& w) { return !w.checks.isEmpty(); }

// 补签申请 offers a lesson only when its seat was not attended: no route reads it 已签到, 迟到,
// 早退 or 请假.
QStringList reSignOffersUnattendedSeats(const Walk& w, Checked& checked)
{
    QHash<qint64, QSet<qint64>> statesOf;
    for (const LessonRow& l : lessonRowsOf(w)) {
        if (l.planId > 0 && l.state >= 0) statesOf[l.planId] << l.state;
    }
    QStringList faults;
    // A re-sign the routes took of a seat or an entry that read attended or on leave when asked.
    for (const ReSignAsked& a : w.reSignsAsked) {
        checked(QStringLiteral("asked %1|%2").arg(a.stdPlanId).arg(a.signDorId));
        if (a.stateRead != 0) faults << QStringLiteral("%1 taken, it read %2").arg(a.what).arg(a.stateRead);
    }
    for (const Read& r : w.reads) {
        if (!r.path.endsWith(QLatin1String("signCourseReqService/getCourseSignReqList"))) continue;
        eachObject(r.data, [&](const QJsonObject& o) {
            const qint64 plan = idOf(o, "stdPlanId");
            if (plan <= 0 || !o.contains("beginTime")) return;
            checked(QStringLiteral("%1|%2").arg(plan).arg(r.userId));
            for (qint64 state : statesOf.value(plan)) {
                if (state != 0)
                    faults << QStringLiteral("plan %1 (%2 %3) offered as %4, read %5 elsewhere")
                                  .arg(plan).arg(o.value("courseName").toString(), o.value("beginTime").toString()).arg(r.userId).arg(state);
            }
        });
    }
    faults.removeDuplicates();
    return faults;
}
bool reSignsOffered(const Walk& w)
{
    if (!w.reSignsAsked.isEmpty()) return true;
    for (const Read& r : w.reads) {
        if (!r.path.endsWith(QLatin1String("signCourseReqService/getCourseSignReqList"))) continue;
        bool any = false;
        eachObject(r.data, [&](const QJsonObject& o) { any |= idOf(o, "stdPlanId") > 0 && o.contains("beginTime"); });
        if (any) return true;
    }
    return false;
}

// A check entry reads 请假 exactly when a request of its student agreed by the clock covers the
// check's half day, both ways, unless a member of staff set its state.
QStringList checkLeaveIsTheAgreedRequests(const Walk& w, Checked& checked)
{
    QStringList faults;
    for (const DormEntry& e : w.dormEntries) {
        if (w.entriesSetByStaff.contains(e.signDorId)) continue;
        checked(QStringLiteral("%1|%2|%3").arg(e.signDorId).arg(e.signStatus).arg(e.begin.toString(kTimeFormat)));
        // The half days the check's window meets, as the server reads them (DormCheckWorld::halfDaysOf).
        const QList<QDateTime> halves = DormCheckWorld::halfDaysOf(e.begin, e.end);
        const bool covered = std::any_of(halves.cbegin(), halves.cend(), [&](const QDateTime& h) { return agreedCovering(w, e.stdId, h, w.now); });
        // A sign made before the leave was agreed stands (the entry's own sign time, or a sign the
        // run's route took of that check).
        if (covered) {
            QDateTime agreed;
            for (const QDateTime& h : halves) {
                const QDateTime a = firstAgreedOver(w, e.stdId, h);
                if (a.isValid() && (!agreed.isValid() || a < agreed)) agreed = a;
            }
            QDateTime signedBefore = signTakenAt(w, e.stdId, QStringLiteral("check %1").arg(e.rptSignDorId), agreed);
            if (e.signTime.isValid() && e.signTime <= agreed) signedBefore = e.signTime;
            if (signedBefore.isValid()) {
                if (e.signStatus != 1)
                    faults << e.what + QStringLiteral(" signed at %1, before the leave was agreed at %2, reads %3")
                                           .arg(signedBefore.toString(kTimeFormat), agreed.toString(kTimeFormat)).arg(e.signStatus);
                continue;
            }
        }
        if (covered && e.signStatus != 2) faults << e.what + QStringLiteral(" reads %1 under an agreed request").arg(e.signStatus);
        if (!covered && e.signStatus == 2) faults << e.what + QStringLiteral(" reads 请假 without an agreed request covering it");
    }
    return faults;
}
bool checkEntriesRead(const Walk& w) { return !w.dormEntries.isEmpty(); }

// A request agreed by the clock over a lesson begun by the clock: one of the demo student's class
// within the term by the week's pattern (every walk reads his lessons of the term), or one a route
// listed. A leave over a weekend, closed days or half days without lessons has no lesson to read
// 请假, and the rule nothing to check. Asked of the timetable first, not only of the rows read, so
// that a route that fails to list such a lesson leaves the rule unfed, and the walk fails for it.
bool leaveOverALessonBegun(const Walk& w)
{
    const QList<LessonRow> rows = lessonRowsOf(w);
    const QDate termBegin = DemoSchool::currentTerm(w.now.date()).begin;
    for (const AgreedLeave& a : w.agreedLeaves) {
        if (a.agreedAt > w.now || a.begin > w.now) continue;
        if (std::any_of(rows.cbegin(), rows.cend(), [&](const LessonRow& l) {
                return l.stdId == a.stdId && l.state >= 0 && l.end.isValid() && l.begin <= w.now && a.begin <= l.begin && l.end <= a.end;
            }))
            return true;
        if (a.stdId != DemoAccounts::kStudentRecordId) continue;
        for (QDate d = std::max(a.begin.date(), termBegin); d <= std::min(a.end.date(), w.now.date()); d = d.addDays(1)) {
            for (const DemoSchool::ClassLesson& l : DemoSchool::weekLessons(d, w.demoDay, w.fixtureDir)) {
                const QDateTime begin(d, l.begin), end(d, l.end);
                if (l.classIds.contains(DemoAccounts::kClassId) && begin <= w.now && a.begin <= begin && end <= a.end) return true;
            }
        }
    }
    return false;
}

// An evaluation read: the school has evaluated something by the clock.
bool somethingEvaluated(const Walk& w)
{
    bool found = false;
    for (const Read& r : w.reads) {
        eachObject(r.data, [&](const QJsonObject& o) { found |= o.contains("isEvaluate") && idOf(o, "isEvaluate") == 1; });
        if (found) return true;
    }
    return false;
}

// Somebody was somewhere by a sign.
bool somebodySigned(const Walk& w)
{
    if (!w.presences.isEmpty()) return true;
    const QList<LessonRow> rows = lessonRowsOf(w);
    return std::any_of(rows.cbegin(), rows.cend(), [&](const LessonRow& l) {
        return (l.firstSign.isValid() && l.firstSign <= w.now) || (l.lastSign.isValid() && l.lastSign <= w.now);
    });
}

// A member of staff's mark is a decision, not a sign: it carries no sign time. An entry a run marked
// shows no sign time at the moment of the mark, nor after its check ended (a sign is made within it).
QStringList staffMarkIsNoSign(const Walk& w, Checked& checked)
{
    QHash<qint64, QList<Marked>> marksOf;
    for (const Marked& m : w.marks) marksOf[m.signDorId] << m;
    QStringList faults;
    for (const Read& r : w.reads) {
        eachObject(r.data, [&](const QJsonObject& o) {
            const qint64 entry = idOf(o, "signDorId");
            if (!marksOf.contains(entry)) return;
            const QDateTime shown = timeOf(o.value("signDorTime"));
            checked(QStringLiteral("%1|%2|%3").arg(entry).arg(r.path.section(QLatin1Char('/'), -1)).arg(o.value("signDorTime").toString()));
            if (!shown.isValid()) return;
            for (const Marked& m : marksOf.value(entry)) {
                if (qAbs(shown.secsTo(m.at)) <= 1 || (m.checkEnd.isValid() && shown > m.checkEnd))
                    faults << QStringLiteral("entry %1 of check %2 marked %3 at %4 (the check ends %5) shows 签到时间 %6 (%7 as %8)")
                                  .arg(entry).arg(m.rptSignDorId).arg(m.state)
                                  .arg(m.at.toString(kTimeFormat), m.checkEnd.toString(kTimeFormat), shown.toString(kTimeFormat),
                                       r.path.section(QLatin1Char('/'), -1)).arg(r.userId);
            }
        });
    }
    faults.removeDuplicates();
    return faults;
}
bool entriesMarked(const Walk& w) { return !w.marks.isEmpty(); }

// Only a sign already made keeps a check where it is: a move or a delete refused for students'
// signs names a check that had begun and held a sign made by then (a classmate's sign still to
// come is no sign).
QStringList onlySignsMadeKeepACheck(const Walk& w, Checked& checked)
{
    QStringList faults;
    for (const CheckRefusal& c : w.checkRefusals) {
        checked(QStringLiteral("%1|%2").arg(c.rptSignDorId).arg(c.at.toString(kTimeFormat)));
        if (!c.message.contains(QStringLiteral("签到"))) continue;
        bool made = std::any_of(w.signsTaken.cbegin(), w.signsTaken.cend(), [&](const SignTaken& t) {
            return t.place == QStringLiteral("check %1").arg(c.rptSignDorId) && t.at <= c.at;
        });
        made |= std::any_of(w.dormEntries.cbegin(), w.dormEntries.cend(), [&](const DormEntry& e) {
            return e.rptSignDorId == c.rptSignDorId && e.signTime.isValid() && e.signTime <= c.at;
        });
        if (c.checkBegin.isValid() && c.checkBegin > c.at) made = false;
        if (!made)
            faults << QStringLiteral("%1 at %2 refused (\"%3\") with no sign made").arg(c.what, c.at.toString(kTimeFormat), c.message);
    }
    return faults;
}
bool checkChangesRefused(const Walk& w) { return !w.checkRefusals.isEmpty(); }

// A sign under an agreed leave is refused at its questions, so that the student reads why before
// answering: no route serves the questions of a place whose half day a leave agreed by then covers.
QStringList questionsRefusedUnderALeave(const Walk& w, Checked& checked)
{
    QStringList faults;
    for (const Served& s : w.served) {
        checked(QStringLiteral("%1|%2|%3").arg(s.stdId).arg(s.what, s.at.toString(kTimeFormat)));
        const QDateTime moment = s.begin.date() == s.end.date() ? s.begin : s.at;
        if (agreedCovering(w, s.stdId, moment, s.at.addMSecs(-1)))
            faults << QStringLiteral("student %1: the questions of %2 served under an agreed leave").arg(s.stdId).arg(s.what);
    }
    return faults;
}
bool questionsServed(const Walk& w) { return !w.served.isEmpty(); }

} // namespace

std::span<const Rule> schoolRules()
{
    using H = Hazard;
    static const QList<Hazard> signUnderLeave{H::SignUnderLeaveLesson, H::SignUnderLeaveCheck, H::SignUnderLeaveActivityDay, H::SignUnderLeaveActivityDays};
    static const QList<Hazard> checkChanged{H::CheckEditedAfterSigns, H::CheckDeletedAfterSigns, H::ClassDroppedAfterSigns};
    static const Rule rules[] = {
        {"nothing dated after the clock", nothingAfterTheClock, nullptr, {H::MarkAfterCheckEnded}},
        {"every count equal to the list it opens", countsEqualLists},
        {"one record per person", onePersonOneRecord},
        {"every group a notice names known", groupsOfNoticesKnown},
        {"every notice's record in the state it says", noticesAgreeWithRecords},
        {"leave never under a sign", leaveNeverUnderASign, nullptr, {H::LeaveAfterSign, H::SignUnderLeaveLesson}},
        {"one teacher, one room, one lesson at a time", oneTeacherOneRoomOneLessonAtATime},
        {"course sign counts equal to the lessons they open", signCountsAreTheirLessons},
        {"课程表 is the histories", timetableIsTheHistories},
        {"one night check per person and per class at a time", oneCheckAtATime, nullptr, {H::CheckEditedAfterSigns, H::CheckMovedBeforeSignsDue}},
        {"what staff changed before midnight stays on its day", lateChangesStayOnTheirDay, madeLateChanges},
        {"one role per person", oneRolePerPerson},
        {"a lesson on every day of the term the school was open", theWholeTermIsHeld, termBeforeToday},
        {"an agreed request's lessons read 请假 in every route", agreedLeaveReadsLeave, leaveOverALessonBegun, {H::LeaveAfterSign, H::ClassmateLeave}},
        {"no evaluation from a seat not attended", noEvaluationFromAbsentSeat, somethingEvaluated},
        {"nothing on a day the school is closed", nothingOnAClosedDay},
        {"no lesson on a weekend", noLessonOnAWeekend},
        {"nobody in two places at once", nobodyInTwoPlaces, somebodySigned, {H::SignAtSecondPlace}},
        {"no 请假 outside an agreed request's half days", noLeaveOutsideAgreedHalfDays, someLessonOnLeave, {H::LeaveAfterSign, H::ClassmateLeave}},
        {"no sign taken under an agreed leave", noSignTakenUnderALeave, signsWereTaken, signUnderLeave + QList<Hazard>{H::CheckOntoLeave}},
        {"no sign while signed at another place", noSignWhileSignedElsewhere, signsWereTaken, QList<Hazard>{H::SignAtSecondPlace} + checkChanged},
        {"no check over a lesson of its classes", noCheckOverALesson, checksRead, {H::CheckEditedAfterSigns, H::CheckMovedBeforeSignsDue}},
        {"补签 offers only seats not attended", reSignOffersUnattendedSeats, reSignsOffered, {H::ReSignOnLeave}},
        {"a check entry's 请假 is the agreed requests", checkLeaveIsTheAgreedRequests, checkEntriesRead,
         {H::LeaveAfterSign, H::CheckOntoLeave, H::CheckOffLeave, H::ClassmateLeave, H::SignUnderLeaveCheck}},
        {"a staff mark is no sign", staffMarkIsNoSign, entriesMarked, {H::MarkAfterCheckEnded}},
        {"only a sign made keeps a check where it is", onlySignsMadeKeepACheck, checkChangesRefused, QList<Hazard>{H::CheckMovedBeforeSignsDue} + checkChanged},
        {"a sign under a leave is refused at its questions", questionsRefusedUnderALeave, questionsServed, signUnderLeave},
    };
    return rules;
}

QString nameOf(Hazard h)
{
    static const char* const names[kHazards] = {
        "a lesson signed under an agreed leave", "a night check signed under an agreed leave",
        "an activity of one day signed under an agreed leave", "an activity of several days signed under an agreed leave",
        "a sign at a second place while a sign holds the student", "a leave agreed over a sign made",
        "a check with signs made moved", "a check with signs made deleted", "a class dropped from a check with signs made",
        "a check moved before its signs are due", "a check moved onto an agreed leave", "a check moved off an agreed leave",
        "a staff mark after the check ended", "a re-sign asked for a seat or entry on leave", "a classmate filing a leave"};
    return QString::fromLatin1(names[int(h)]);
}

const Rule* ruleNamed(const QString& name)
{
    for (const Rule& r : schoolRules()) {
        if (QString::fromUtf8(r.name) == name) return &r;
    }
    return nullptr;
}

QStringList faultsOf(const Walk& w, const QStringList& ruleNames, QHash<QString, Checked>* checkedBy)
{
    QStringList faults;
    for (const QString& name : ruleNames) {
        const Rule* rule = ruleNamed(name);
        if (!rule) {
            faults << QStringLiteral("no rule named ") + name;
            continue;
        }
        if (rule->applies && !rule->applies(w)) continue;
        Checked checked;
        for (const QString& f : rule->faults(w, checked)) faults << QStringLiteral("%1: %2").arg(name, f);
        if (checkedBy) (*checkedBy)[name].add(checked);
    }
    return faults;
}


QStringList checksClashing(const QList<NightCheck>& checks)
{
    QStringList faults;
    for (int i = 0; i < checks.size(); ++i) {
        for (int j = i + 1; j < checks.size(); ++j) {
            const NightCheck& a = checks.at(i);
            const NightCheck& b = checks.at(j);
            if (a.id == b.id || !(a.begin < b.end && b.begin < a.end)) continue;
            const QStringList classesOfB = b.range.split(QLatin1Char(','), Qt::SkipEmptyParts);
            const QStringList classesOfA = a.range.split(QLatin1Char(','), Qt::SkipEmptyParts);
            const bool sharedClass = std::any_of(classesOfA.cbegin(), classesOfA.cend(),
                                                 [&](const QString& c) { return classesOfB.contains(c); });
            if (a.staffId != b.staffId && !sharedClass) continue;
            faults << QStringLiteral("%1 (staff %2, classes %3, %4) and %5 (staff %6, classes %7, %8)")
                          .arg(a.id).arg(a.staffId).arg(a.range, a.begin.toString(kTimeFormat))
                          .arg(b.id).arg(b.staffId).arg(b.range, b.begin.toString(kTimeFormat));
        }
    }
    return faults;
}

QStringList timetableAgainstHistories(const QSet<QString>& timetableBegun, const QSet<QString>& timetableToCome,
                                      const QSet<QString>& histories)
{
    QStringList faults;
    for (const QString& l : timetableBegun) {
        if (!histories.contains(l)) faults << QStringLiteral("课程表 only: ") + l;
    }
    for (const QString& l : histories) {
        if (!timetableBegun.contains(l))
            faults << (timetableToCome.contains(l) ? QStringLiteral("a lesson to come in a history: ") : QStringLiteral("histories only: ")) + l;
    }
    faults.sort();
    return faults;
}

QString lessonKeyOf(const QJsonObject& o)
{
    return QStringLiteral("%1|%2|%3").arg(o.value("courseName").toString(), o.value("beginTime").toString(), o.value("classroomName").toString());
}

QStringList verdictOf(const Walk& w, QHash<QString, Checked>* checkedBy)
{
    QStringList verdict;
    if (!w.unread.isEmpty()) verdict << QStringLiteral("reads failed: ") + w.unread.join(QStringLiteral("; "));
    if (w.reads.size() < kLeastReads)
        verdict << QStringLiteral("the walk read %1 replies, fewer than the school's %2").arg(w.reads.size()).arg(kLeastReads);
    QStringList unfed;
    for (const Rule& rule : schoolRules()) {
        if (rule.applies && !rule.applies(w)) continue;
        Checked checked;
        const QStringList faults = rule.faults(w, checked);
        if (checkedBy) (*checkedBy)[QString::fromUtf8(rule.name)].add(checked);
        if (checked.size() == 0) unfed << QString::fromUtf8(rule.name);
        if (!faults.isEmpty())
            verdict << QStringLiteral("%1 (%2): %3").arg(QString::fromUtf8(rule.name)).arg(faults.size()).arg(faults.mid(0, 5).join(QStringLiteral("; ")));
    }
    if (!unfed.isEmpty()) verdict << QStringLiteral("the walk gave nothing to check to: ") + unfed.join(QStringLiteral(", "));
    return verdict;
}

} // namespace demoworld::schoolrules
