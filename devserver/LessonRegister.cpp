#include "devserver/LessonRegister.h"

#include "devserver/DemoAccounts.h"
#include "devserver/DevClock.h"
#include "devserver/DevServer.h"

#include <QMutexLocker>

#include <algorithm>

std::shared_ptr<LessonRegister> LessonRegister::of(DevServer& server)
{
    if (auto reg = server.world<LessonRegister>()) return reg;
    return fresh(server);
}

std::shared_ptr<LessonRegister> LessonRegister::fresh(DevServer& server)
{
    auto reg = std::make_shared<LessonRegister>(server.clock().now().date(), server.fixtureDir());
    // The leave requests stay where they are kept: the new register reads them as the old one did.
    if (const auto old = server.world<LessonRegister>()) {
        LeaveSource source;
        {
            QMutexLocker lock(&old->m_mutex);
            source = old->m_leaveSource;
        }
        if (source) reg->setLeaves(source);
    }
    server.clock().follow<LessonRegister>(reg, [](LessonRegister& r, const QDateTime& now) { r.reach(now.date()); });
    // The lessons a student signed are where the student was: every other sign asks.
    const std::weak_ptr<LessonRegister> weak = reg;
    Whereabouts::of(server)->setSource(Whereabouts::Kind::Lesson, [weak](qint64 stdId, const QDateTime& begin, const QDateTime& end) {
        const auto r = weak.lock();
        return r ? r->placesOf(stdId, begin, end) : QList<Whereabouts::Place>();
    });
    server.ownWorld(reg);
    return reg;
}

LessonRegister::LessonRegister(const QDate& demoDay, const QString& fixtureDir)
    : m_demoDay(demoDay), m_reached(demoDay), m_fixtureDir(fixtureDir)
{
    seed();
}

QDate LessonRegister::demoDay() const
{
    QMutexLocker lock(&m_mutex);
    return m_demoDay;
}

void LessonRegister::seed()
{
    for (const DemoSchool::SchoolClass& c : DemoSchool::classes(m_fixtureDir)) {
        if (c.academyId == DemoAccounts::kAcademyId) m_evaluatedClasses << c.classId;
    }
    m_evaluatedClasses << DemoAccounts::kClassId << 302;
    for (const DemoSchool::StudentLesson& l : DemoSchool::studentLessons(m_demoDay)) m_demoPlans.insert({l.day, l.courseId}, l.planId);
    // Every day of the term up to the demo day, by the same pattern and rule as the days to come;
    // then the demo's own story on top, and the evaluations made after what was recorded.
    if (!m_demoDay.isValid()) return;
    for (QDate d = DemoSchool::currentTerm(m_demoDay).begin; d <= m_demoDay; d = d.addDays(1)) addDay(d, false);
    seedDemoStudent();
    seedDemoDay();
    for (TermLesson& l : m_lessons) seedEvaluations(l);
}

const QList<DemoSchool::Student>& LessonRegister::rosterOf(qint64 classId)
{
    auto it = m_rosters.find(classId);
    if (it == m_rosters.end()) it = m_rosters.insert(classId, DemoSchool::roster(classId, m_fixtureDir));
    return *it;
}

void LessonRegister::indexSeats(int lessonAt)
{
    const QList<Seat>& seats = m_lessons.at(lessonAt).seats;
    for (int i = 0; i < seats.size(); ++i) m_seats.insert(seats.at(i).planId, {lessonAt, i});
}

void LessonRegister::reach(const QDate& today)
{
    QMutexLocker lock(&m_mutex);
    if (!today.isValid() || today <= m_reached) return;
    // Every day up to `today` is made whole, however far the clock jumps, so that the register
    // holds each day it says it holds: no week a jump skipped shows empty in 课程表, and every
    // class has its lessons on each of those days.
    for (QDate d = m_reached.addDays(1); d <= today; d = d.addDays(1)) {
        addDay(d, true);
        m_newDays << d;
    }
    m_reached = today;
}

QList<QDate> LessonRegister::newDays(int from) const
{
    QMutexLocker lock(&m_mutex);
    return from <= 0 ? m_newDays : m_newDays.mid(from);
}

LessonRegister::TermLesson LessonRegister::patternLesson(const DemoSchool::ClassLesson& at, const QDate& day)
{
    TermLesson l;
    l.courseId = at.courseId;
    l.staffId = DemoSchool::course(at.courseId)->staffId;
    l.classIds = at.classIds;
    l.day = day;
    l.begin = at.begin;
    l.end = at.end;
    return l;
}

void LessonRegister::addDay(const QDate& day, bool evaluated)
{
    // The day's lessons from the week's pattern, numbered on from the lessons of their course held
    // before; nothing of another day's state comes with them.
    for (const DemoSchool::ClassLesson& at : DemoSchool::weekLessons(day, m_demoDay, m_fixtureDir)) {
        TermLesson l = patternLesson(at, day);
        l.newDay = day > m_demoDay;
        l.week = day < m_demoDay ? int(day.daysTo(m_demoDay) / 7) : 0;
        const bool demo = at.majorHead == 0;
        l.number = ++m_held[{l.courseId, l.classIds.value(0)}];
        l.id = demo ? DemoSchool::demoClassLessonId(l.courseId, l.number)
                    : DemoSchool::otherClassLessonId(at.majorHead, at.courseIndex, l.number);
        addSeats(l);
        if (evaluated) seedEvaluations(l);
        m_index.insert(l.id, int(m_lessons.size()));
        m_byDay[day] << int(m_lessons.size());
        m_lessons << l;
        indexSeats(int(m_lessons.size()) - 1);
    }
}

void LessonRegister::addSeats(TermLesson& l)
{
    // One seat per student of the lesson's classes. The students sign as people arrive, by one
    // rule on every day (the demo classes' demo day is the demo's own story); the demo student's
    // seeded plans keep their ids and records, and from the demo day on the student's signs are
    // the student's own to make.
    const QDateTime begin = l.beginAt();
    const QDateTime end = l.endAt();
    qint64& nextPlan = l.demoClasses() ? m_nextDemoPlan : m_nextOtherPlan;
    for (qint64 classId : std::as_const(l.classIds)) {
        const QList<DemoSchool::Student>& roster = rosterOf(classId);
        for (int place = 0; place < roster.size(); ++place) {
            const DemoSchool::Student& st = roster.at(place);
            Seat s;
            s.stdId = st.stdId;
            s.userId = st.userId;
            s.classId = classId;
            const bool me = st.stdId == DemoAccounts::kStudentRecordId;
            if (me) s.planId = m_demoPlans.value({l.day, l.courseId});
            else if (st.stdId == DemoSchool::kClassmateStdId && l.day == m_demoDay && l.courseId == 301) s.planId = DemoSchool::kClassmatePlan;
            const bool own = me && (s.planId || l.day >= m_demoDay);
            if (!s.planId) s.planId = nextPlan++;
            if (me) l.demoPlanId = s.planId;
            if (!own && (l.day != m_demoDay || !l.demoClasses())) {
                const DemoSchool::Signs signs = DemoSchool::classmateSigns(st.stdId, place, l.id, l.number, l.courseId, begin, end);
                s.firstSign = signs.first;
                s.lastSign = signs.last;
            }
            l.seats << s;
        }
    }
}

QList<LessonRegister::TermLesson> LessonRegister::lessons(int from) const
{
    QMutexLocker lock(&m_mutex);
    return from <= 0 ? m_lessons : m_lessons.mid(from);
}

int LessonRegister::count() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_lessons.size());
}

std::optional<LessonRegister::TermLesson> LessonRegister::lesson(qint64 id) const
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_index.constFind(id);
    if (it == m_index.constEnd()) return std::nullopt;
    return m_lessons.at(*it);
}

QList<LessonRegister::TermLesson> LessonRegister::lessonsOf(qint64 classId, const QDate& day) const
{
    QList<TermLesson> out;
    bool made = false;
    {
        QMutexLocker lock(&m_mutex);
        made = day <= m_reached;
        if (made) {
            for (int i : m_byDay.value(day)) {
                const TermLesson& l = m_lessons.at(i);
                if (l.classIds.contains(classId)) out << l;
            }
        }
    }
    // A day not made yet: what the week's pattern will make of it (the demo day and the fixtures
    // never change, so no lock is needed).
    if (!made && m_demoDay.isValid() && day >= DemoSchool::currentTerm(m_demoDay).begin) {
        for (const DemoSchool::ClassLesson& at : DemoSchool::weekLessons(day, m_demoDay, m_fixtureDir)) {
            if (!at.classIds.contains(classId)) continue;
            TermLesson l = patternLesson(at, day);
            l.newDay = true;
            out << l;
        }
    }
    std::sort(out.begin(), out.end(), [](const TermLesson& a, const TermLesson& b) {
        return std::make_pair(a.beginAt(), a.id) < std::make_pair(b.beginAt(), b.id);
    });
    return out;
}

QList<Whereabouts::Place> LessonRegister::placesOf(qint64 stdId, const QDateTime& begin, const QDateTime& end) const
{
    QMutexLocker lock(&m_mutex);
    QList<Whereabouts::Place> out;
    // A sign holds the student at the lesson from the moment it is made: a start sign made before
    // the begin from then, an end sign made after the end until then. A sign lies in the lesson's
    // windows, so only lessons whose windows meet [begin, end) can hold him there.
    const QDateTime from = begin.addSecs(-DemoSchool::kEndSignAfter - 1), to = end.addSecs(DemoSchool::kStartSignBefore + 1);
    for (const auto& [i, k] : seatsOfLocked(stdId, from, to)) {
        const TermLesson& l = m_lessons.at(i);
        const Seat& s = l.seats.at(k);
        // A sign is where the student was, whether or not the clock has reached it yet, and a
        // leave agreed after it excuses him from then on without taking back that he was there
        // (as a night check's sign): the signs are read as if no leave stood.
        const Reading r = readRecorded(s, l.beginAt(), l.endAt(), std::nullopt);
        if (!r.first && !r.last) continue;
        QDateTime placeBegin = l.beginAt(), placeEnd = l.endAt();
        for (const QDateTime& t : {r.first ? s.firstSign : QDateTime(), r.last ? s.lastSign : QDateTime()}) {
            if (!t.isValid()) continue;
            placeBegin = std::min(placeBegin, t);
            placeEnd = std::max(placeEnd, t.addSecs(1));
        }
        const DemoSchool::Course* c = DemoSchool::course(l.courseId);
        out << Whereabouts::Place{Whereabouts::Kind::Lesson, QStringLiteral("课程“%1”").arg(c ? c->name : QString()), placeBegin, placeEnd, true,
                                  l.beginAt(), l.endAt()};
    }
    return out;
}

bool LessonRegister::holds(const QDate& day) const
{
    QMutexLocker lock(&m_mutex);
    return m_demoDay.isValid() && DemoSchool::currentTerm(m_demoDay).begin <= day && day <= m_reached;
}

QDate LessonRegister::reached() const
{
    QMutexLocker lock(&m_mutex);
    return m_reached;
}

std::optional<LessonRegister::Seat> LessonRegister::seat(qint64 planId) const
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_seats.constFind(planId);
    if (it == m_seats.constEnd()) return std::nullopt;
    return m_lessons.at(it->first).seats.at(it->second);
}

std::optional<qint64> LessonRegister::lessonOfPlan(qint64 planId) const
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_seats.constFind(planId);
    if (it == m_seats.constEnd()) return std::nullopt;
    return m_lessons.at(it->first).id;
}

std::optional<LessonRegister::Reading> LessonRegister::readPlan(qint64 planId, const QDateTime& now) const
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_seats.constFind(planId);
    if (it == m_seats.constEnd()) return std::nullopt;
    const TermLesson& l = m_lessons.at(it->first);
    const Seat& s = l.seats.at(it->second);
    return read(s, l.beginAt(), l.endAt(), now, leaveOverLocked(s.stdId, l.beginAt(), l.endAt()));
}

bool LessonRegister::change(qint64 planId, const std::function<void(Seat&)>& how)
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_seats.constFind(planId);
    if (it == m_seats.constEnd()) return false;
    how(m_lessons[it->first].seats[it->second]);
    m_changes << planId;
    return true;
}

bool LessonRegister::evaluate(qint64 planId, Evaluation e)
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_seats.constFind(planId);
    if (it == m_seats.constEnd()) return false;
    const TermLesson& l = m_lessons.at(it->first);
    const Seat& s = l.seats.at(it->second);
    if (!readRecorded(s, l.beginAt(), l.endAt(), leaveOverLocked(s.stdId, l.beginAt(), l.endAt())).attended()) return false;
    e.order = m_nextEvaluation++;
    m_lessons[it->first].seats[it->second].evaluation = e;
    m_changes << planId;
    return true;
}

QList<qint64> LessonRegister::changes(int from) const
{
    QMutexLocker lock(&m_mutex);
    return from <= 0 ? m_changes : m_changes.mid(from);
}

QPair<QDateTime, QDateTime> LessonRegister::halfDays(const QDateTime& begin, const QDateTime& end)
{
    // Half days numbered on from a fixed day, two a day: a begin from 12:00 on starts in the
    // afternoon (the form's 下午 begins at 12:30:00); an end up to 12:30 ends at noon (the form's
    // 上午 ends at 12:30:00, its 下午 at 23:59:59). A request holds at least one half day.
    const qint64 first = 2 * begin.date().toJulianDay() + (begin.time() < QTime(12, 0) ? 0 : 1);
    const qint64 last = std::max(first + 1, 2 * end.date().toJulianDay() + (end.time() <= QTime(12, 30) ? 1 : 2));
    const auto moment = [](qint64 half) { return QDateTime(QDate::fromJulianDay(half / 2), half % 2 ? QTime(12, 0) : QTime(0, 0)); };
    return {moment(first), moment(last)};
}

LessonRegister::Reading LessonRegister::read(const Seat& s, const QDateTime& begin, const QDateTime& end, const QDateTime& now,
                                             const std::optional<Leave>& leave)
{
    Reading r;
    const bool person = s.setState >= 0 && DemoSchool::happened(s.stateAt, now);
    const bool onLeave = leave && DemoSchool::happened(leave->at, now);
    // A change made after the leave was agreed stands over it (the student came after all); a
    // change of no moment stands from the start. Else the leave holds the seat from its agreement.
    if (onLeave && (!person || (s.stateAt.isValid() && s.stateAt < leave->at))) {
        // What was recorded before the agreement stays true: a seat that read attended then (a
        // sign made in or before the agreement's second, as the signs read then; a person's mark)
        // keeps that reading, and the leave covers only what was not attended (an end sign it
        // took away the chance of makes no 早退).
        r = read(s, begin, end, leave->at, std::nullopt);
        if (!r.attended()) {
            r = Reading{};
            r.state = 4;
            r.setByPerson = true;
            r.by = leave->by;
            r.byStaff = leave->byStaff;
            r.at = leave->at;
        }
        r.underLeave = true;
        return r;
    }
    r.first = s.firstSign.isValid() && DemoSchool::happened(s.firstSign, now);
    r.last = s.lastSign.isValid() && DemoSchool::happened(s.lastSign, now);
    if (person) {
        r.state = s.setState;
        r.setByPerson = true;
        r.by = s.stateBy;
        r.byStaff = s.stateByStaff;
        r.at = s.stateAt;
        // A seat a person marked 请假 was not sat in: it shows no sign times, whatever was signed
        // before the change (they stand again if the state is changed back).
        if (r.state == 4) r.first = r.last = false;
        return r;
    }
    r.state = DemoSchool::signState(r.first ? s.firstSign : QDateTime(), r.last ? s.lastSign : QDateTime(), begin, end, now);
    return r;
}

LessonRegister::Reading LessonRegister::readRecorded(const Seat& s, const QDateTime& begin, const QDateTime& end,
                                                     const std::optional<Leave>& leave)
{
    // Every sign made and every change, as the lesson's day is long over.
    QDateTime last = std::max({DemoSchool::endSignWindow(end).end, s.firstSign, s.lastSign, s.stateAt});
    if (leave) last = std::max(last, leave->at);
    return read(s, begin, end, last.addDays(1), leave);
}

bool LessonRegister::attended(const Seat& s, const QDateTime& begin, const QDateTime& end) const
{
    return readRecorded(s, begin, end, leaveOver(s.stdId, begin, end)).attended();
}

const QHash<qint64, QList<LessonRegister::Leave>>& LessonRegister::leavesLocked() const
{
    if (!m_leavesRead) {
        m_leaves.clear();
        if (m_leaveSource) {
            for (const Leave& l : m_leaveSource()) m_leaves[l.stdId] << l;
        }
        m_leavesRead = true;
    }
    return m_leaves;
}

std::optional<LessonRegister::Leave> LessonRegister::leaveOverLocked(qint64 stdId, const QDateTime& begin, const QDateTime& end) const
{
    const auto& all = leavesLocked();
    const auto it = all.constFind(stdId);
    if (it == all.constEnd()) return std::nullopt;
    std::optional<Leave> found;
    for (const Leave& l : *it) {
        if (l.covers(begin, end) && (!found || found->at < l.at)) found = l;
    }
    return found;
}

std::optional<LessonRegister::Leave> LessonRegister::leaveOver(qint64 stdId, const QDateTime& begin, const QDateTime& end) const
{
    QMutexLocker lock(&m_mutex);
    return leaveOverLocked(stdId, begin, end);
}

void LessonRegister::setLeaves(LeaveSource source)
{
    const QList<Leave> agreed = source ? source() : QList<Leave>();
    QMutexLocker lock(&m_mutex);
    m_leaveSource = std::move(source);
    m_leavesRead = false;
    ++m_leaveEdition;
    seedAbsences(agreed);
}

QList<QPair<int, int>> LessonRegister::seatsOfLocked(qint64 stdId, const QDateTime& from, const QDateTime& to) const
{
    QList<QPair<int, int>> out;
    for (QDate d = from.date(); d <= to.date(); d = d.addDays(1)) {
        for (int i : m_byDay.value(d)) {
            const TermLesson& l = m_lessons.at(i);
            if (l.endAt() <= from || to <= l.beginAt()) continue;
            for (int k = 0; k < l.seats.size(); ++k) {
                if (l.seats.at(k).stdId == stdId) out << qMakePair(i, k);
            }
        }
    }
    return out;
}

void LessonRegister::seedAbsences(const QList<Leave>& away)
{
    // A student away on an agreed request did not come: the seeded days (up to the demo day,
    // which the demo tells itself) hold no sign of that student in the request's half days, and
    // the lessons' evaluations are seeded again by the one rule, from those who attended. A
    // request still waiting changes nothing.
    QSet<int> touched;
    for (const Leave& a : away) {
        for (const auto& [i, k] : seatsOfLocked(a.stdId, a.from, a.to)) {
            if (m_lessons.at(i).day >= m_demoDay) continue;
            Seat& s = m_lessons[i].seats[k];
            if (!s.firstSign.isValid() && !s.lastSign.isValid() && !s.evaluation) continue;
            s.firstSign = {};
            s.lastSign = {};
            touched << i;
        }
    }
    for (int i : std::as_const(touched)) {
        TermLesson& l = m_lessons[i];
        for (Seat& s : l.seats) s.evaluation.reset();
        seedEvaluations(l);
    }
}

void LessonRegister::leavesChanged(qint64 stdId, const QDateTime& from, const QDateTime& to)
{
    QMutexLocker lock(&m_mutex);
    m_leavesRead = false;
    ++m_leaveEdition;
    for (const auto& [i, k] : seatsOfLocked(stdId, from, to)) m_changes << m_lessons.at(i).seats.at(k).planId;
}

int LessonRegister::leaveEdition() const
{
    QMutexLocker lock(&m_mutex);
    return m_leaveEdition;
}

LessonRegister::News LessonRegister::readOn(Reader& reader, const QDate& today)
{
    reach(today);
    QMutexLocker lock(&m_mutex);
    News news;
    news.lessons = m_lessons.mid(reader.lessons);
    news.changed = m_changes.mid(reader.changes);
    reader.lessons = int(m_lessons.size());
    reader.changes = int(m_changes.size());
    return news;
}
