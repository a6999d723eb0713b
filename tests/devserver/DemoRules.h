#pragma once
// The demo school's rules, and the walk that gathers what they check. One walk reads each route
// the demo serves, as each demo account, at a moment of the demo clock, and sends every demo
// notice to each account; a table of rules then checks what the walk saw: nothing dated after the
// clock, every count equal to the list it opens, one name, portrait, phone and class per person,
// every group a notice names known to the server and its relay, every notice's record in the
// state the notice says, leave never under a sign, the course sign counts of the teacher, the
// leaders and the student equal to the lessons they open, 课程表 against the histories, one night
// check per person and per class at a time, what staff changed before midnight kept on its day,
// one role per person, a lesson on every day of the term the school was open (a weekday), an
// agreed request's lessons read 请假 in every route that lists them, no evaluation from a seat not
// attended, nothing on a day the school is closed, no lesson on a weekend, nobody in two places
// at once, no 请假 outside an agreed request's half days, no sign taken under an agreed leave, no
// check over a lesson of its classes on any day, 补签 offering only seats not attended, and a check
// entry's 请假 exactly the agreed requests. Every rule says
// how many items the walk gave it; the walk's verdict fails a walk that read too little, a read a
// collector needed that failed, a rule given nothing, and every fault a rule finds.
//
//   auto school = schoolrules::schoolAt(start);         // a demo school with its relay
//   schoolrules::Walk w;
//   schoolrules::walkAt(*school, w);                      // every route, as everyone
//   QVERIFY2(schoolrules::verdictOf(w).isEmpty(), ...);
//
// tst_demo_walk walks the school at many clocks; tst_demo_broken shows each rule finding its fault
// in a small walk broken on purpose; tst_demo_rules states the rules a screen cannot show whole
// (a plan's state by its signs, one check at a time, evaluations from ten minutes after the end,
// 课程表 against the histories) as tables of situations.
#include "DemoCalls.h"

#include "devserver/ChatRelay.h"
#include "devserver/DevServer.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <span>

namespace demoworld::schoolrules {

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
struct SignedLesson {
    QString what;
    qint64 signStatus = 0;
    QDateTime firstSign, lastSign;   // invalid: none
    bool underAgreedLeave = false;
    QDateTime begin;                 // invalid: not known (read from `what`'s own reading)
};

// A night check's entry that reads 请假, and whether a request of that student agreed by now
// covers the check.
struct DormLeave {
    QString what;
    bool requestBehind = false;
    qint64 signDorId = 0;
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
    QString range;        // its classes, by id: "301,303"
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

// A leave request agreed by its last approver: its student, its own hours, when and by whom.
struct AgreedLeave {
    QString what;
    qint64 stdId = 0;
    QDateTime begin, end;
    QDateTime agreedAt;
    qint64 approverUserId = 0;   // 0: an approver without an account
};

// Where a student was by a sign other than a lesson's (a lesson's comes from the rows read): an
// activity signed, a night check signed.
struct Presence {
    qint64 stdId = 0;
    QString what;
    QDateTime begin, end;
};

// A sign a route answered as taken (a run's step): whose, of what, its hours, and when.
struct SignTaken {
    qint64 stdId = 0;
    QString what;
    QDateTime begin, end;
    QDateTime at;
    QString place;   // the lesson, check or activity signed ("check 7001"); empty: `what`
};

// A night check's entry as the check world holds it, as of the clock.
struct DormEntry {
    QString what;
    qint64 signDorId = 0;
    qint64 stdId = 0;
    qint64 signStatus = 0;   // 0 未签到, 1 已签到, 2 请假
    QDateTime begin, end;    // its check's
    QDateTime signTime;      // the sign shown; invalid: none made
    qint64 rptSignDorId = 0;
};

// A member of staff's mark of a check entry, as a run made it: when, and the check's end then.
struct Marked {
    qint64 signDorId = 0;
    qint64 rptSignDorId = 0;
    qint64 classId = 0;
    qint64 state = 0;
    QDateTime at;
    QDateTime checkEnd;
};

// A check edit or delete a route refused, with the reason it gave.
struct CheckRefusal {
    qint64 rptSignDorId = 0;
    QString what;
    QDateTime at;
    QDateTime checkBegin;   // its begin as the staff list showed it then
    QString message;
};

// The questions of a sign served to a student (the first step of every sign route).
struct Served {
    qint64 stdId = 0;
    QString what;
    QDateTime begin, end;   // the place's hours
    QDateTime at;
};

// A re-sign a student asked for and a route took: of a lesson (its plan) or of a check entry, and
// the state the student's own list read when he asked.
struct ReSignAsked {
    qint64 stdPlanId = 0;
    qint64 signDorId = 0;
    QString what;
    qint64 stateRead = 0;
};

// The situations in which a rule could break, as a run provokes them.
enum class Hazard {
    SignUnderLeaveLesson,       // a lesson's sign tried under an agreed leave
    SignUnderLeaveCheck,        // a night check's
    SignUnderLeaveActivityDay,  // an activity's of one day
    SignUnderLeaveActivityDays, // an activity's of several days
    SignAtSecondPlace,          // a sign tried while a sign made holds the student elsewhere (sign windows included)
    LeaveAfterSign,             // a leave agreed over a sign already made
    CheckEditedAfterSigns,      // a check with signs made moved
    CheckDeletedAfterSigns,     // deleted
    ClassDroppedAfterSigns,     // a class dropped from it
    CheckMovedBeforeSignsDue,   // a check not begun moved, its signs still to come
    CheckOntoLeave,             // a check moved onto the half days of an agreed leave of a student it calls
    CheckOffLeave,              // and off them
    MarkAfterCheckEnded,        // a member of staff's mark after the check ended
    ReSignOnLeave,              // a re-sign asked for a seat or an entry on leave
    ClassmateLeave,             // a classmate filing a leave
};
inline constexpr int kHazards = int(Hazard::ClassmateLeave) + 1;
QString nameOf(Hazard h);
struct Provoked {
    Hazard kind = Hazard::ClassmateLeave;
    QString what;
};

struct Walk {
    QDateTime now;
    QString fixtureDir;
    // The server's clock once the walk's reads were answered: the clock runs on while a walk reads,
    // so a record made during the walk (a classmate's sign) may be dated after `now` but not after this.
    QDateTime readTo;
    QDate demoDay;                  // the register's
    QList<Read> reads;
    QList<Counted> counts;
    QList<Noticed> notices;
    QHash<qint64, GroupKnown> groups;
    QList<SignedLesson> lessons;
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
    QList<AgreedLeave> agreedLeaves;   // every request agreed by the clock
    QList<Presence> presences;      // activities and night checks signed
    QList<DormEntry> dormEntries;   // every entry of the checks begun by the clock
    // What a run did that a rule reads: the signs its routes took, the check entries and the
    // lesson plans a member of staff set a state of (or a re-sign decided).
    QList<SignTaken> signsTaken;
    QSet<qint64> entriesSetByStaff;
    QSet<qint64> plansSetByStaff;
    QList<Marked> marks;
    QList<CheckRefusal> checkRefusals;
    QList<Served> served;
    QList<ReSignAsked> reSignsAsked;
    QStringList unread;             // reads a collector needed that failed
    // The lessons the reads list, as the rules gathered them from `lessonRowsOfReads` reads.
    mutable std::shared_ptr<const void> lessonRows;
    mutable qsizetype lessonRowsOfReads = -1;
};


// Calls `f` on every object of a reply, at any depth.
void eachObject(const QJsonValue& v, const std::function<void(const QJsonObject&)>& f);
// An id of a reply, given as a number or as text.
qint64 idOf(const QJsonObject& o, const char* key);

// What a rule checked: the distinct items it read (a lesson row of a route, a sign, a check
// entry in a state), so that a walk read again after every step counts an item once.
class Checked {
public:
    void operator()(const QString& item) { m_items.insert(qHash(item)); }
    int size() const { return int(m_items.size()); }
    void add(const Checked& other) { m_items.unite(other.m_items); }

private:
    QSet<size_t> m_items;
};

struct Rule {
    const char* name;
    QStringList (*faults)(const Walk&, Checked& checked);
    bool (*applies)(const Walk&) = nullptr;   // none: at every clock
    QList<Hazard> hazards = {};               // the situations in which it could break
};
// The rules, in the order their faults are told.
std::span<const Rule> schoolRules();
// The rule of that name (nullptr: none).
const Rule* ruleNamed(const QString& name);
// The faults of the named rules that apply to `w`, each prefixed with its rule's name; a rule
// given nothing to check finds nothing (a walk of a few routes feeds only some).
// `checked`, when given, adds what each rule checked to its items by name.
QStringList faultsOf(const Walk& w, const QStringList& ruleNames, QHash<QString, Checked>* checked = nullptr);

// What makes a walk fail: a read a collector needed that failed, a walk that read too little to
// be the school's (an empty walk among them), a rule that applies and was given nothing, and the
// faults of every rule. Empty: the walk holds. `checked`, when given, adds what each rule
// checked to its items by name.
QStringList verdictOf(const Walk& w, QHash<QString, Checked>* checked = nullptr);
// A walk of the school reads at least this many replies: every route as every account gives
// 734 on the term's first night and about 880 later in the term.
constexpr int kLeastReads = 600;

// Nobody, and no class, holds two night checks at once: the pairs of `checks` whose windows
// overlap and that share the publisher or a class.
QStringList checksClashing(const QList<NightCheck>& checks);
// 课程表 and the histories hold the same lessons held so far: each of 课程表's begun lessons in a
// history, nothing in a history only, and no lesson to come in a history. Lessons by
// "course|begin|room".
QStringList timetableAgainstHistories(const QSet<QString>& timetableBegun, const QSet<QString>& timetableToCome,
                                      const QSet<QString>& histories);
// A lesson as 课程表 and the histories key it: "course|begin|room".
QString lessonKeyOf(const QJsonObject& o);

// ---- the walk -------------------------------------------------------------------------------

// A demo school of its own with its relay, as the devserver program wires them.
struct School {
    ChatRelay relay;   // outlives the routes that name it
    DevServer server;
};
std::unique_ptr<School> schoolAt(const QDateTime& start);
// A route that only reads, by its method's name ("get…", "query…", "list…", "check…").
bool readsOnly(const QString& path);
// The server's own routes that change a record: every route of its table that is not a read by
// its name (the pictures and pages it serves left out). A route added to the server is here at once.
QStringList changingRoutes(const DevServer& server);
// A read of a route as its handler answers it in process, for the session of `userId` (the walks
// make thousands; the runs take their actions over the app's protocol).
Got readAs(School& s, qint64 userId, const QString& path, const QJsonObject& params);
// Every route as every account at the school's clock, every notice sent: the walk's findings in `w`.
void walkAt(School& s, Walk& w);
// The routes that list what the people of `stdIds` did, as of the school's clock: their lessons
// of today and of the term as the student (the demo student only), the counselor and the leaders
// read them, the teacher's lessons of today, the student's evaluations, night checks and
// activities, every class's day and the staff's night checks; and the records the new rules read
// (the agreed requests, what was signed). A small walk after each step of a run.
void walkTouched(School& s, Walk& w, const QList<qint64>& stdIds);
// Before midnight of the clock's day the teacher gives a classmate leave in today's 高等数学 and
// publishes a night check from 23:56; what was done is noted for the walk of a later day.
void changeBeforeMidnight(School& s, Walk& w);

} // namespace demoworld::schoolrules
