#include "devserver/LessonRegister.h"

#include "devserver/CourseSignParts.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DevClock.h"
#include "devserver/DevServer.h"

#include <QMutexLocker>

#include <algorithm>

std::shared_ptr<LessonRegister> LessonRegister::of(DevServer& server)
{
    if (auto reg = server.world<LessonRegister>()) return reg;
    return install(server);
}

std::shared_ptr<LessonRegister> LessonRegister::install(DevServer& server)
{
    auto reg = std::make_shared<LessonRegister>(server.clock().now().date(), server.fixtureDir());
    server.clock().follow<LessonRegister>(reg, [](LessonRegister& r, const QDateTime& now) { r.reach(now.date()); });
    server.addWorld(reg);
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
    QList<qint64> classIds;
    for (const DemoSchool::SchoolClass& c : DemoSchool::classes(m_fixtureDir)) classIds << c.classId;
    if (!classIds.contains(DemoAccounts::kClassId)) classIds << DemoAccounts::kClassId << 302;
    const QList<DemoSchool::ClassLesson> seeded = DemoSchool::schoolLessons(m_demoDay, classIds, m_fixtureDir);
    for (const DemoSchool::ClassLesson& at : seeded) {
        Lesson l;
        l.id = at.id;
        l.number = at.number;
        l.courseId = at.courseId;
        l.staffId = DemoSchool::course(at.courseId)->staffId;
        l.classIds = at.classIds;
        l.day = at.day;
        l.begin = at.begin;
        l.end = at.end;
        l.demoPlanId = at.demoPlanId;
        l.week = at.week;
        m_index.insert(l.id, int(m_lessons.size()));
        m_lessons << l;
    }
    // The seats of the term's lessons, numbered as the course sign world has always held them: the
    // demo classes' in the order of their lessons (the demo student's by the timetable's plans, the
    // classmate who shares today's first lesson by a plan of its own), then every other class's
    // student by student, in the order of the tree.
    for (Lesson& l : m_lessons) {
        if (!l.demoClasses()) continue;
        for (qint64 classId : std::as_const(l.classIds)) {
            for (const DemoSchool::Student& st : DemoSchool::roster(classId)) {
                Seat s;
                s.stdId = st.stdId;
                s.userId = st.userId;
                s.classId = classId;
                if (st.stdId == DemoAccounts::kStudentRecordId) s.planId = l.demoPlanId;
                else if (st.stdId == 502 && l.id == DemoSchool::demoClassLessonId(301, 3)) s.planId = 9101;
                if (!s.planId) s.planId = m_nextDemoPlan++;
                l.seats << s;
            }
        }
    }
    for (qint64 classId : std::as_const(classIds)) {
        if (classId == DemoAccounts::kClassId || classId == 302) continue;
        for (const DemoSchool::Student& st : DemoSchool::roster(classId, m_fixtureDir)) {
            for (Lesson& l : m_lessons) {
                if (l.demoClasses() || !l.classIds.contains(classId)) continue;
                Seat s;
                s.planId = m_nextOtherPlan++;
                s.stdId = st.stdId;
                s.userId = st.userId;
                s.classId = classId;
                l.seats << s;
            }
        }
    }
    for (int i = 0; i < m_lessons.size(); ++i) indexSeats(i);
    seedRecords();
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
    QDate from = m_reached.addDays(1);
    if (from.daysTo(today) >= kMostNewDays) from = today.addDays(1 - kMostNewDays);
    for (QDate d = from; d <= today; d = d.addDays(1)) {
        addDay(d);
        m_newDays << d;
    }
    m_reached = today;
}

QList<QDate> LessonRegister::newDays(int from) const
{
    QMutexLocker lock(&m_mutex);
    return from <= 0 ? m_newDays : m_newDays.mid(from);
}

void LessonRegister::addDay(const QDate& day)
{
    // The day's lessons from the week's pattern, numbered on from the lessons of their course held
    // before; nothing of another day's state comes with them.
    for (const DemoSchool::ClassLesson& at : DemoSchool::weekLessons(day, m_demoDay, m_fixtureDir)) {
        Lesson l;
        l.courseId = at.courseId;
        l.staffId = DemoSchool::course(at.courseId)->staffId;
        l.classIds = at.classIds;
        l.day = day;
        l.begin = at.begin;
        l.end = at.end;
        l.newDay = true;
        const bool demo = at.majorHead == 0;
        l.number = 1 + int(std::count_if(m_lessons.cbegin(), m_lessons.cend(), [&](const Lesson& o) {
                       return o.courseId == l.courseId && o.classIds == l.classIds;
                   }));
        l.id = demo ? DemoSchool::demoClassLessonId(l.courseId, l.number)
                    : DemoSchool::otherClassLessonId(at.majorHead, at.courseIndex, l.number);
        addSeats(l, demo ? m_nextDemoPlan : m_nextOtherPlan);
        if (demo) {
            for (const Seat& s : std::as_const(l.seats)) {
                if (s.stdId == DemoAccounts::kStudentRecordId) l.demoPlanId = s.planId;
            }
        }
        seedEvaluations(l);
        m_index.insert(l.id, int(m_lessons.size()));
        m_lessons << l;
        indexSeats(int(m_lessons.size()) - 1);
    }
}

void LessonRegister::addSeats(Lesson& l, qint64& nextPlan)
{
    // The classmates sign as people arrive, by one spread per student and lesson: on time, late,
    // on time without the end sign, or not at all; the demo student's signs are the student's own.
    const QDateTime begin = l.beginAt();
    const QDateTime end = l.endAt();
    for (qint64 classId : std::as_const(l.classIds)) {
        const QList<DemoSchool::Student> roster =
            l.demoClasses() ? DemoSchool::roster(classId) : DemoSchool::roster(classId, m_fixtureDir);
        for (const DemoSchool::Student& st : roster) {
            Seat s;
            s.planId = nextPlan++;
            s.stdId = st.stdId;
            s.userId = st.userId;
            s.classId = classId;
            if (st.stdId != DemoAccounts::kStudentRecordId) {
                const qint64 kind = (st.stdId + l.number + l.courseId) % 5;   // 0, 1 on time, 2 late, 3 no end sign, 4 on time
                const courseparts::ClassmateSigns signs = courseparts::classmateSigns(st.stdId, l.id, kind == 4 ? 1 : kind, begin, end);
                s.firstSign = signs.first;
                s.lastSign = signs.last;
            }
            l.seats << s;
        }
    }
}

QList<LessonRegister::Lesson> LessonRegister::lessons(int from) const
{
    QMutexLocker lock(&m_mutex);
    return from <= 0 ? m_lessons : m_lessons.mid(from);
}

int LessonRegister::count() const
{
    QMutexLocker lock(&m_mutex);
    return int(m_lessons.size());
}

std::optional<LessonRegister::Lesson> LessonRegister::lesson(qint64 id) const
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_index.constFind(id);
    if (it == m_index.constEnd()) return std::nullopt;
    return m_lessons.at(*it);
}

QList<LessonRegister::Lesson> LessonRegister::lessonsOf(qint64 classId, const QDate& day) const
{
    QMutexLocker lock(&m_mutex);
    QList<Lesson> out;
    for (const Lesson& l : m_lessons) {
        if (l.day == day && l.classIds.contains(classId)) out << l;
    }
    std::sort(out.begin(), out.end(), [](const Lesson& a, const Lesson& b) {
        return std::make_pair(a.beginAt(), a.id) < std::make_pair(b.beginAt(), b.id);
    });
    return out;
}

bool LessonRegister::holds(const QDate& day) const
{
    QMutexLocker lock(&m_mutex);
    if (day > m_demoDay) return day <= m_reached;
    return std::any_of(m_lessons.cbegin(), m_lessons.cend(), [&](const Lesson& l) { return l.day == day; });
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
