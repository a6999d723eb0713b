#include "devserver/DormCheckWorld.h"

#include "devserver/DemoSchool.h"
#include "devserver/DevServer.h"
#include "devserver/DormCheckParts.h"
#include "devserver/UploadStore.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutexLocker>
#include <QStringList>

#include <algorithm>
#include <array>

using namespace dormparts;

DormCheckWorld::DormCheckWorld(const QDateTime& now, std::shared_ptr<LessonRegister> lessons)
    : m_now(now), m_register(lessons ? std::move(lessons) : std::make_shared<LessonRegister>(now.date(), QString()))
{
    seed();
    loadClasses(QString());
    seedStaffChecks();
}

DormCheckWorld::~DormCheckWorld() = default;

std::shared_ptr<DormCheckWorld> DormCheckWorld::install(DevServer& server)
{
    auto world = std::make_shared<DormCheckWorld>(server.clock().now(), LessonRegister::of(server));
    world->m_store = &server.uploads();
    // The checks a student signed are where the student was: the other worlds ask before a sign.
    world->m_places = Whereabouts::of(server);
    const std::weak_ptr<DormCheckWorld> weak = world;
    world->m_places->setSource(Whereabouts::Kind::DormCheck, [weak](qint64 stdId, const QDateTime&, const QDateTime&) {
        const auto w = weak.lock();
        return w ? w->placesOf(stdId) : QList<Whereabouts::Place>();
    });
    if (!server.fixtureDir().isEmpty()) world->loadClasses(server.fixtureDir());
    world->routes(server, world);
    world->staffRoutes(server, world);
    server.clock().follow<DormCheckWorld>(world, [](DormCheckWorld& w, const QDateTime& now) { w.tick(now); });
    server.addWorld(world);
    return world;
}

void DormCheckWorld::addCheck(const Check& check, const QList<Seeded>& entries)
{
    m_checks.insert(check.rptSignDorId, check);
    for (const Seeded& sd : entries) {
        Record r = sd.record;
        r.rptSignDorId = check.rptSignDorId;
        // Seeded: a sign is planned at its moment (made then unless the entry is on leave by then),
        // any other state is a person's from the start.
        if (sd.status == 1 && sd.signedAt.isValid()) r.signs << Record::Sign{sd.signedAt, true};
        else if (sd.status != 0) r.markStatus = sd.status;
        m_entries.insert(r.signDorId, r);
    }
}

QList<QDateTime> DormCheckWorld::halfDaysOf(const QDateTime& begin, const QDateTime& end)
{
    // Every half day from the begin's to that of the window's last moment (a window that ends at
    // 12:00 or at midnight does not lie on the half day that starts then).
    const auto halfOf = [](const QDateTime& t) {
        return QDateTime(t.date(), t.time() < QTime(12, 0) ? QTime(0, 0) : QTime(12, 0));
    };
    const QDateTime last = halfOf(end > begin ? end.addMSecs(-1) : begin);
    QList<QDateTime> halves;
    for (QDateTime h = halfOf(begin); h <= last; h = h.time() == QTime(0, 0) ? QDateTime(h.date(), QTime(12, 0))
                                                                              : QDateTime(h.date().addDays(1), QTime(0, 0))) {
        halves << h;
    }
    return halves;
}

std::optional<LessonRegister::Leave> DormCheckWorld::leaveOver(qint64 stdId, const Check& check) const
{
    // A leave holds whole half days: one that holds a half day the check lies on excuses it.
    const QList<QDateTime> halves = halfDaysOf(check.begin, check.end);
    if (halves.isEmpty()) return std::nullopt;
    return m_register->leaveOver(stdId, halves.first(), halves.last().addSecs(12 * 3600));
}

DormCheckWorld::Entry DormCheckWorld::readAt(const Record& r, const QDateTime& now, QList<QDateTime>* made) const
{
    Entry e;
    static_cast<Record&>(e) = r;
    // The records in their order, as far as the clock has come: a change of no moment first,
    // then by their moments, two in one second in the order they came; a leave agreed in the
    // second of a sign came after it (the sign was taken, so no leave stood yet).
    enum Kind { Sign, Leave, Mark };
    struct Event {
        QDateTime at;
        Kind kind;
        bool planned = false;
        qint64 seq = 0;
    };
    QList<Event> events;
    for (const Record::Sign& sign : r.signs) {
        if (DemoSchool::happened(sign.at, now)) events << Event{sign.at, Sign, sign.planned, sign.seq};
    }
    if (r.markStatus >= 0 && DemoSchool::happened(r.markAt, now)) events << Event{r.markAt, Mark, false, r.markSeq};
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        if (a.at.isValid() != b.at.isValid()) return !a.at.isValid();
        if (a.at != b.at) return a.at < b.at;
        return a.seq < b.seq;
    });
    if (const auto leave = leaveOver(r.stdId, m_checks.value(r.rptSignDorId)); leave && DemoSchool::happened(leave->at, now)) {
        qsizetype pos = 0;
        for (qsizetype i = 0; i < events.size(); ++i) {
            const Event& ev = events.at(i);
            if (!ev.at.isValid() || (leave->at.isValid() && (ev.at < leave->at || (ev.at == leave->at && ev.kind == Sign)))) pos = i + 1;
        }
        events.insert(pos, Event{leave->at, Leave});
    }
    for (const Event& ev : std::as_const(events)) {
        switch (ev.kind) {
        case Sign:
            // A sign keeps the time it was first made; a planned one is not made on leave.
            if (e.signStatus == 1 || (ev.planned && e.signStatus == 2)) break;
            e.signStatus = 1;
            e.signTime = ev.at;
            if (made) *made << ev.at;
            break;
        case Leave:
            // The leave covers only what was not signed.
            if (e.signStatus == 1) break;
            e.signStatus = 2;
            e.signTime = {};
            break;
        case Mark:
            // A decision, not a sign: 已签到 set over a sign shows the sign's time, else none.
            if (!(r.markStatus == 1 && e.signStatus == 1)) e.signTime = {};
            e.signStatus = r.markStatus;
            break;
        }
    }
    return e;
}

DormCheckWorld::Entry DormCheckWorld::read(const Record& r, QList<QDateTime>* made) const { return readAt(r, m_now, made); }

DormCheckWorld::Entry DormCheckWorld::readRecorded(const Record& r, QList<QDateTime>* made) const
{
    return readAt(r, QDateTime(QDate(9999, 12, 31), QTime(0, 0)), made);
}

QList<DormCheckWorld::Entry> DormCheckWorld::readCheck(qint64 rptSignDorId) const
{
    QList<Entry> list;
    for (const Record& r : m_entries) {
        if (r.rptSignDorId == rptSignDorId) list << read(r);
    }
    std::sort(list.begin(), list.end(), [](const Entry& a, const Entry& b) { return a.signDorId < b.signDorId; });
    return list;
}

void DormCheckWorld::seed()
{
    const QDate today = m_register->demoDay();
    const QString org = DemoSchool::academyName(DemoAccounts::kAcademyId);
    const QString teacher = DemoSchool::nameOfUser(DemoAccounts::kTeacher);
    const QString counselor = DemoSchool::nameOfUser(DemoAccounts::kCounselor);
    qint64 nextClassmateEntry = kClassmateEntry;

    // One entry of the demo student and one of each other student of the check's classes (the
    // school's rosters); the others' states vary.
    const auto entriesOf = [&](qint64 rpt, qint64 ownEntry, qint64 ownStatus, const QDateTime& signedAt,
                               const QDateTime& begin, const QDateTime& end, const QList<qint64>& classIds = {kClassId}) {
        QList<Seeded> list;
        int k = 0;
        Check c;
        c.begin = begin;
        c.end = end;
        for (qint64 classId : classIds) {
            for (const DemoSchool::Student& st : DemoSchool::roster(classId)) {
                // Away on an agreed leave that night: no sign (the entry reads 请假 from the leave,
                // and nobody is 请假 without one).
                const bool away = leaveOver(st.stdId, c).has_value();
                const bool own = st.stdId == DemoAccounts::kStudentRecordId;
                const qint64 status = away ? 0 : own ? ownStatus : (rpt + k++) % 2;
                Record r;
                r.signDorId = own ? ownEntry : nextClassmateEntry++;
                r.rptSignDorId = rpt;
                r.userId = own ? kStudentUserId : st.userId;
                r.stdId = st.stdId;
                r.stdName = st.name;
                r.classId = classId;
                list.append({r, status, status == 1 ? signedAt : QDateTime()});
            }
        }
        return list;
    };
    const auto make = [&](qint64 rpt, bool byCounselor, const QDate& day, const QDateTime& begin, const QDateTime& end,
                          qint64 address) {
        Check c;
        c.rptSignDorId = rpt;
        c.staffUserId = byCounselor ? DemoAccounts::kCounselor : DemoAccounts::kTeacher;
        c.staffId = byCounselor ? DemoAccounts::kCounselorRecordId : DemoAccounts::kTeacherRecordId;
        c.staffName = byCounselor ? counselor : teacher;
        c.orgName = org;
        c.classIds = {kClassId};
        c.classRangeName = DemoSchool::className(kClassId);
        c.signDate = day;
        c.begin = begin;
        c.end = end;
        // Published the evening before, as every evening's checks are (publicationOf).
        c.crtTime = publishedBefore(day, byCounselor);
        c.addressId = address;
        return c;
    };

    // Tonight: the counselor's night check at dormitory 7, the teacher's late one, and the
    // teacher's early one, never signed by the demo student.
    const auto tonight = [&](const QTime& t) { return QDateTime(today, t); };
    {
        const Check c = make(kOpenCheck, true, today, tonight(DemoSchool::nightCheckBegin()),
                             tonight(DemoSchool::nightCheckEnd()), kOpenCheckAddress);
        addCheck(c, entriesOf(kOpenCheck, kOpenEntry, 0, c.begin.addSecs(5 * 60), c.begin, c.end));
    }
    {
        const Check c = make(kLaterCheck, false, today, tonight(QTime(22, 35)), tonight(QTime(23, 0)), kOpenCheckAddress);
        addCheck(c, entriesOf(kLaterCheck, kLaterEntry, 0, c.begin.addSecs(5 * 60), c.begin, c.end));
    }
    {
        const Check c = make(kEndedCheck, false, today, tonight(QTime(21, 0)), tonight(QTime(21, 30)), kOpenCheckAddress);
        addCheck(c, entriesOf(kEndedCheck, kEndedEntry, 0, c.begin.addSecs(5 * 60), c.begin, c.end));
    }
    // Earlier evenings: signed, not signed, away on leave (the third evening before, one of the
    // school's nights away: DemoSchool::nightLeaves) and a state the client does not know.
    const qint64 pastStates[] = {1, 0, 0, 5};
    for (int i = 0; i < 4; ++i) {
        const QDate day = today.addDays(-(i + 1));
        if (closedDay(day)) continue;
        Check c = make(kPastChecks + i, i % 2 == 0, day, QDateTime(day, DemoSchool::nightCheckBegin()),
                       QDateTime(day, DemoSchool::nightCheckEnd()), kOpenCheckAddress);
        if (i == 3) {
            // Two classes in one check: the range's ids and names joined by ",".
            c.classIds = {kClassId, 302};
            c.classRangeName = DemoSchool::className(kClassId) + QLatin1Char(',') + DemoSchool::className(302);
        }
        addCheck(c, entriesOf(kPastChecks + i, kPastEntries + i, pastStates[i], QDateTime(day, QTime(21, 42)), c.begin, c.end,
                              c.classIds));
    }

    m_bank = {
        {201, 1, QStringLiteral("查寝签到应在哪里完成？"),
         {{2011, QStringLiteral("所住寝室")}, {2012, QStringLiteral("教学楼")}, {2013, QStringLiteral("图书馆")}}, {2011}},
        {202, 1, QStringLiteral("晚归应向谁报备？"),
         {{2021, QStringLiteral("辅导员")}, {2022, QStringLiteral("室友")}, {2023, QStringLiteral("无需报备")}}, {2021}},
        {203, 1, QStringLiteral("宿舍内可以使用的电器是？"),
         {{2031, QStringLiteral("台灯")}, {2032, QStringLiteral("电热毯")}, {2033, QStringLiteral("热得快")}}, {2031}},
        {204, 2, QStringLiteral("以下哪些行为符合宿舍安全规定？"),
         {{2041, QStringLiteral("离开时关闭电源")}, {2042, QStringLiteral("不私拉电线")}, {2043, QStringLiteral("在宿舍内吸烟")}},
         {2041, 2042}},
        {205, 1, QStringLiteral("宿舍熄灯后应当？"),
         {{2051, QStringLiteral("保持安静")}, {2052, QStringLiteral("大声外放音乐")}, {2053, QStringLiteral("串门聊天")}}, {2051}},
        {206, 2, QStringLiteral("发现宿舍火情应当？"),
         {{2061, QStringLiteral("立即报警")}, {2062, QStringLiteral("通知宿管")}, {2063, QStringLiteral("继续睡觉")}},
         {2061, 2062}},
    };
}

void DormCheckWorld::tick(const QDateTime& now)
{
    QMutexLocker lock(&m_mutex);
    m_now = now;
    // The school's new days, as the register enters them; the evening checks after the demo day
    // stand from their publication on, the evening before their day. Nothing else follows the
    // clock: every entry is read from its records when it is read.
    m_register->reach(now.date());
    publishEvenings(now);
}

namespace {
// The evening's checks of the week: the counselor's night check and the teacher's late and short
// ones of the demo class, each published the evening before its day (18:00 and 18:05).
struct Evening {
    bool byCounselor;
    QTime begin;
    QTime end;
    QTime published;
};
const std::array<Evening, 3>& evenings()
{
    static const std::array<Evening, 3> list{{{true, DemoSchool::nightCheckBegin(), DemoSchool::nightCheckEnd(), QTime(18, 0)},
                                              {false, QTime(22, 35), QTime(23, 0), QTime(18, 5)},
                                              {false, QTime(21, 0), QTime(21, 30), QTime(18, 5)}}};
    return list;
}
QDateTime publicationOf(const QDate& day, const Evening& e) { return QDateTime(day.addDays(-1), e.published); }
} // namespace

QDateTime DormCheckWorld::publishedBefore(const QDate& day, bool byCounselor)
{
    // The counselor's night check at 18:00, the teacher's checks at 18:05.
    return publicationOf(day, evenings()[byCounselor ? 0 : 1]);
}

bool DormCheckWorld::publishEvenings(const QDateTime& now)
{
    if (m_published.isEmpty()) m_published = QList<QDate>(qsizetype(evenings().size()), m_register->demoDay());
    bool made = false;
    // A clock that jumps far publishes the evenings of the register's last days only.
    const QDate first = std::max(std::min_element(m_published.cbegin(), m_published.cend())->addDays(1),
                                 now.date().addDays(1 - LessonRegister::kMostNewDays));
    for (QDate day = first; day <= now.date().addDays(1); day = day.addDays(1)) {
        for (int slot = 0; slot < int(evenings().size()); ++slot) {
            if (day <= m_published[slot] || publicationOf(day, evenings()[slot]) > now) continue;
            addEveningCheck(day, slot);
            m_published[slot] = day;
            made = true;
        }
    }
    return made;
}

void DormCheckWorld::addEveningCheck(const QDate& day, int slot)
{
    // Made new for `day` (never a copy of another day's, which may hold what a publisher
    // changed), with ids numbered on as published ones are. A staff member or a class that
    // already holds a check at that time (seeded ahead, or published) gets no second one. The
    // classmates answer at their hours; the demo student's entry starts unsigned; a student away
    // on an agreed leave signs nothing (the entry reads 请假 from the leave).
    const Evening& e = evenings()[slot];
    if (closedDay(day)) return;
    Check c;
    c.staffUserId = e.byCounselor ? DemoAccounts::kCounselor : DemoAccounts::kTeacher;
    c.staffId = e.byCounselor ? DemoAccounts::kCounselorRecordId : DemoAccounts::kTeacherRecordId;
    c.staffName = DemoSchool::nameOfUser(c.staffUserId);
    c.orgName = DemoSchool::academyName(DemoAccounts::kAcademyId);
    c.classIds = {kClassId};
    c.classRangeName = DemoSchool::className(kClassId);
    c.signDate = day;
    c.begin = QDateTime(day, e.begin);
    c.end = QDateTime(day, e.end);
    c.crtTime = publicationOf(day, e);
    c.addressId = kOpenCheckAddress;
    if (!clashOf(c).isEmpty()) return;
    c.rptSignDorId = m_nextCheck++;
    QList<Seeded> entries = newEntries(c.rptSignDorId, c.classIds, false);
    int k = 0;
    for (Seeded& en : entries) {
        // Planned answers: each is made at its moment unless the entry reads 请假 by then.
        const bool away = leaveOver(en.record.stdId, c).has_value();
        if (!away && en.record.stdId != DemoAccounts::kStudentRecordId && (en.record.stdId + day.dayOfYear() + k) % 3 != 0) {
            en.status = 1;
            en.signedAt = c.begin.addSecs(3 * 60 + 2 * 60 * k);
        }
        ++k;
    }
    addCheck(c, entries);
}

bool DormCheckWorld::closedDay(const QDate& day) const
{
    return day != m_register->demoDay() && DemoSchool::schoolClosed(day);
}

qint64 DormCheckWorld::dorStatus(const Check& check) const
{
    if (m_now < check.begin) return 0;
    if (m_now <= check.end) return 1;
    return 2;
}

qint64 DormCheckWorld::dorStatusOf(qint64 rptSignDorId) const
{
    QMutexLocker lock(&m_mutex);
    return dorStatus(m_checks.value(rptSignDorId));
}

QList<DormCheckWorld::Entry> DormCheckWorld::entriesOfUser(qint64 userId) const
{
    QMutexLocker lock(&m_mutex);
    QList<Entry> mine;
    for (const Record& r : m_entries) {
        if (r.userId == userId) mine.append(read(r));
    }
    std::sort(mine.begin(), mine.end(), [](const Entry& a, const Entry& b) { return a.signDorId < b.signDorId; });
    return mine;
}

bool DormCheckWorld::setSignStatus(qint64 signDorId, qint64 signStatus, qint64 byUserId)
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_entries.find(signDorId);
    if (it == m_entries.end()) return false;
    mark(*it, signStatus, byUserId);
    return true;
}

void DormCheckWorld::mark(Record& r, qint64 status, qint64 byUserId)
{
    r.markStatus = status;
    r.markAt = m_now;
    r.markBy = byUserId;
    r.markSeq = m_nextSeq++;
}

bool DormCheckWorld::ended(qint64 rptSignDorId) const
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_checks.constFind(rptSignDorId);
    return it != m_checks.constEnd() && dorStatus(*it) == 2;
}

QDateTime DormCheckWorld::now() const
{
    QMutexLocker lock(&m_mutex);
    return m_now;
}

bool DormCheckWorld::windowOpen(const Check& check) const { return dorStatus(check) == 1; }

bool DormCheckWorld::maySetState(qint64 staffUserId, const Record& entry) const
{
    if (m_checks.value(entry.rptSignDorId).staffUserId == staffUserId) return true;
    const auto staff = DemoAccounts::find(staffUserId);
    return staff && staff->role == DemoAccounts::Role::Counselor && staff->classId == entry.classId;
}

DormCheckWorld::Check DormCheckWorld::check(qint64 rptSignDorId) const
{
    QMutexLocker lock(&m_mutex);
    return m_checks.value(rptSignDorId);
}

DormCheckWorld::Entry DormCheckWorld::entry(qint64 signDorId) const
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_entries.constFind(signDorId);
    return it == m_entries.constEnd() ? Entry() : read(*it);
}

DormCheckWorld::Entry DormCheckWorld::entryAt(qint64 signDorId, const QDateTime& at) const
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_entries.constFind(signDorId);
    return it == m_entries.constEnd() ? Entry() : readAt(*it, at, nullptr);
}

QList<qint64> DormCheckWorld::servedQuestions(qint64 signDorId) const
{
    QMutexLocker lock(&m_mutex);
    return m_served.answerable(QString::number(signDorId), m_now);
}

std::optional<DormCheckWorld::Question> DormCheckWorld::question(qint64 id) const
{
    return SignQuestions::find(m_bank, id);
}

QList<DormCheckWorld::Upload> DormCheckWorld::uploads() const
{
    QMutexLocker lock(&m_mutex);
    return m_uploads;
}

QJsonObject DormCheckWorld::studentView(const Entry& e, bool history) const
{
    const Check c = m_checks.value(e.rptSignDorId);
    int due = 0;
    int done = 0;
    for (const Entry& other : readCheck(c.rptSignDorId)) {
        ++due;
        if (other.signStatus == 1) ++done;
    }
    const double rate = due ? 100.0 * done / due : 0.0;
    QStringList classIds;
    for (qint64 id : c.classIds) classIds << QString::number(id);
    const qint64 state = dorStatus(c);
    QJsonObject o{
        {"rptSignDorId", c.rptSignDorId},
        {"signDorDate", c.signDate.toString(QStringLiteral("yyyy-MM-dd"))},
        {"beginTime", dormTime(c.begin)},
        {"endTime", dormTime(c.end)},
        {"crtTime", dormTime(c.crtTime)},
        {"staffName", c.staffName},
        {"orgName", c.orgName},
        {"userOrg", c.orgName},
        {"classRangId", classIds.join(QLatin1Char(','))},
        {"classRangeName", c.classRangeName},
        {"addressId", c.addressId},
        {"signStatusName", dormSignStatusName(e.signStatus)},
        {"dorStatus", state},
        {"dorStatusName", dormCheckStatusName(state)},
    };
    // The history carries its ids, state and rate as texts, the day's list as numbers.
    if (history) {
        o["signDorId"] = QString::number(e.signDorId);
        o["signStatus"] = QString::number(e.signStatus);
        o["staffId"] = QString::number(c.staffId);
        o["signRate"] = QString::number(rate, 'f', 1);
    } else {
        o["signDorId"] = e.signDorId;
        o["signStatus"] = e.signStatus;
        o["staffId"] = c.staffId;
        o["signRate"] = rate;
    }
    if (e.signTime.isValid()) o["signDorTime"] = dormTime(e.signTime);
    return o;
}

QList<Whereabouts::Place> DormCheckWorld::placesOf(qint64 stdId) const
{
    QMutexLocker lock(&m_mutex);
    QList<Whereabouts::Place> places;
    for (const Record& r : m_entries) {
        // A sign is where the student was, whether or not the clock has reached its moment yet:
        // the check holds the student for its hours (a later change of the entry's state takes
        // back no sign made).
        if (r.stdId != stdId || r.signs.isEmpty()) continue;
        QList<QDateTime> made;
        readRecorded(r, &made);
        if (made.isEmpty()) continue;
        const Check c = m_checks.value(r.rptSignDorId);
        places << Whereabouts::Place{Whereabouts::Kind::DormCheck, QStringLiteral("查寝"), c.begin, c.end, true};
    }
    // A sign of a check since deleted, or of a class since dropped from it, stays where the
    // student was at its moment.
    for (const auto& [who, at] : m_keptSigns) {
        if (who == stdId) places << Whereabouts::Place{Whereabouts::Kind::DormCheck, QStringLiteral("查寝"), at, at, true};
    }
    return places;
}

std::optional<QString> DormCheckWorld::signedElsewhere(qint64 signDorId) const
{
    if (!m_places) return std::nullopt;
    qint64 stdId = 0;
    Check c;
    {
        QMutexLocker lock(&m_mutex);
        const auto it = m_entries.constFind(signDorId);
        if (it == m_entries.constEnd()) return std::nullopt;
        stdId = it->stdId;
        c = m_checks.value(it->rptSignDorId);
    }
    const std::optional<Whereabouts::Place> there = m_places->meeting(Whereabouts::Kind::DormCheck, stdId, c.begin, c.end, true);
    if (!there) return std::nullopt;
    return there->signedThereText();
}

void DormCheckWorld::routes(DevServer& server, const std::shared_ptr<DormCheckWorld>& self)
{
    DormCheckWorld* w = self.get();
    const auto keep = self;

    // The user's own entries, as the two lists show them.
    const auto ownList = [w](const DevRequest& r, bool history) -> DevReply {
        if (r.userId == 0) return DevReply::sessionEnded();
        if (dormInt(r.params, "userId") != r.userId) return dormNotYours();
        QMutexLocker lock(&w->m_mutex);
        QList<Entry> mine;
        for (const Record& e : std::as_const(w->m_entries)) {
            if (e.userId != r.userId) continue;
            const Check c = w->m_checks.value(e.rptSignDorId);
            // The history holds the checks that have begun: one still to come has no result yet.
            if (history ? c.begin <= w->m_now : c.signDate == w->m_now.date()) mine.append(w->read(e));
        }
        std::sort(mine.begin(), mine.end(), [w, history](const Entry& a, const Entry& b) {
            const QDateTime ba = w->m_checks.value(a.rptSignDorId).begin;
            const QDateTime bb = w->m_checks.value(b.rptSignDorId).begin;
            if (ba != bb) return history ? bb < ba : ba < bb;
            return a.signDorId < b.signDorId;
        });
        QJsonArray list;
        for (const Entry& e : mine) list.append(w->studentView(e, history));
        return DevReply::success(QJsonObject{{history ? "stdSignDorHisList" : "stdSignDorList", list}});
    };
    server.setHandler(kDormService + "getStdSignDormitoryList", [keep, ownList](const DevRequest& r) { return ownList(r, false); });
    server.setHandler(kDormService + "getStdSignDormitoryHisList", [keep, ownList](const DevRequest& r) { return ownList(r, true); });

    server.setHandler(kDormService + "getRandomQuestion", [w, keep](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        const qint64 signDorId = dormInt(r.params, "signDorId");
        QMutexLocker lock(&w->m_mutex);
        const auto it = w->m_entries.constFind(signDorId);
        if (it == w->m_entries.constEnd() || it->userId != r.userId) return dormNotYours();
        if (!w->windowOpen(w->m_checks.value(it->rptSignDorId))) {
            return DevReply::failure(kDormNotInWindow, QStringLiteral("不在签到时间内"));
        }
        // A student on leave has nothing to sign: told so before the first question, not after
        // the last.
        if (w->read(*it).signStatus == 2) return DevReply::failure(kDormRefused, QStringLiteral("您已请假，无需签到"));
        lock.unlock();
        if (const auto elsewhere = w->signedElsewhere(signDorId)) return DevReply::failure(kDormRefused, *elsewhere);
        lock.relock();
        // Three, four, then five questions, turning through the bank.
        const int n = w->m_questionRequests++;
        const int count = 3 + n % 3;
        QList<qint64> ids;
        for (int i = 0; i < count; ++i) ids << w->m_bank.at((n + i) % w->m_bank.size()).id;
        const QJsonArray list = w->m_served.serve(QString::number(signDorId), w->m_bank, ids, w->m_now, false);
        return DevReply::success(QJsonObject{{"questionList", list}});
    });

    server.setHandler(kDormService + "answerQuestion", [w, keep](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        const qint64 signDorId = dormInt(r.params, "signDorId");
        QMutexLocker lock(&w->m_mutex);
        const auto entry = w->m_entries.constFind(signDorId);
        if (entry == w->m_entries.constEnd() || entry->userId != r.userId) return dormNotYours();
        if (!w->windowOpen(w->m_checks.value(entry->rptSignDorId))) {
            return DevReply::failure(kDormNotInWindow, QStringLiteral("不在签到时间内"));
        }
        // A student on leave has nothing to sign: an answer never turns "请假" into "已签到".
        if (w->read(*entry).signStatus == 2) return DevReply::failure(kDormRefused, QStringLiteral("您已请假，无需签到"));
        const QJsonValue answers = r.params.value("answerList");
        if (!answers.isUndefined() && !answers.isArray()) {
            return DevReply::failure(kDormBadRequest, QStringLiteral("答案格式错误"));
        }
        // Nobody signs two places at once: not a check over an activity the student signed.
        lock.unlock();
        if (const auto elsewhere = w->signedElsewhere(signDorId)) return DevReply::failure(kDormRefused, *elsewhere);
        lock.relock();
        const auto it = w->m_entries.find(signDorId);
        if (it == w->m_entries.end()) return dormNotYours();
        // Read again under the lock taken again: the check may have moved, or a leave come, since.
        if (!w->windowOpen(w->m_checks.value(it->rptSignDorId))) {
            return DevReply::failure(kDormNotInWindow, QStringLiteral("不在签到时间内"));
        }
        if (w->read(*it).signStatus == 2) return DevReply::failure(kDormRefused, QStringLiteral("您已请假，无需签到"));
        const ServedQuestionSets::Judged judged = w->m_served.answer(QString::number(signDorId), w->m_bank, answers, w->m_now);
        if (!judged.refusal.isEmpty()) return DevReply::failure(kDormRefused, judged.refusal);
        const bool right = judged.right;
        // The sign is the student's record, made now; one already standing keeps its time.
        if (right && w->read(*it).signStatus != 1) it->signs << Record::Sign{w->m_now, false, w->m_nextSeq++};
        return DevReply::success(QJsonObject{{"isCorrect", right ? 1 : 0}, {"signStatus", w->read(*it).signStatus}});
    });

    server.setHandler(kDormUpload, [w, keep](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        if (dormInt(r.params, "userId") != r.userId) return dormNotYours();
        const qint64 signDorId = dormInt(r.params, "signDorId");
        {
            QMutexLocker lock(&w->m_mutex);
            const auto it = w->m_entries.constFind(signDorId);
            if (it == w->m_entries.constEnd() || it->userId != r.userId) return dormNotYours();
            // The face photo is part of the sign: only inside the check's window, and not on leave.
            if (!w->windowOpen(w->m_checks.value(it->rptSignDorId))) {
                return DevReply::failure(kDormNotInWindow, QStringLiteral("不在签到时间内"));
            }
            if (w->read(*it).signStatus == 2) return DevReply::failure(kDormRefused, QStringLiteral("您已请假，无需签到"));
        }
        if (const auto elsewhere = w->signedElsewhere(signDorId)) return DevReply::failure(kDormRefused, *elsewhere);
        QString error;
        const QList<UploadStore::Stored> kept = w->m_store->keep(r, &error);
        if (kept.isEmpty()) return DevReply::failure(kDormBadRequest, error);
        QMutexLocker lock(&w->m_mutex);
        const UploadStore::Stored& s = kept.first();
        w->m_uploads.append({r.userId, signDorId, s.partName, s.contentType, s.format, s.size, int(s.bytes.size())});
        return DevReply::success(QJsonObject{{"path", s.path}});
    });
}
