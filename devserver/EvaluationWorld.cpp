/*
 * Answers the course evaluation requests of students, teachers and leaders on the development
 * server. Lessons come from the shared LessonRegister; each is kept with its recorded evaluations,
 * some dated in the future, and with the part of them that the clock has reached, which is what
 * the answers show. The clock drives tick, which takes in new lessons and changes and filters
 * again. A save goes into the register first and is then read back the same way. One mutex guards
 * this state: tick, the handlers and the small getters take it, while helpers such as
 * studentPlans, mayRead and attendedNow rely on their caller holding it.
 */
#include "devserver/EvaluationWorld.h"

#include "devserver/DemoAccounts.h"
#include "devserver/DemoSchool.h"
#include "devserver/DevServer.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QMutexLocker>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <functional>
#include <tuple>

// Names unique in the library: the server's sources compile in batches.
namespace {
// The common front of the paths registered below; each handler adds its service and method name,
// so a change here moves them all at once.
const QString kEvaService = QStringLiteral("velmora-webapp/app/service/");
const QString kEvaTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// 5001 answers a caller who may not see or do the thing, 5003 a request with bad values or at the
// wrong time, and 5004 a second evaluation of the same lesson.
constexpr qint64 kEvaRefused = 5001;
constexpr qint64 kEvaBadRequest = 5003;
constexpr qint64 kEvaAlreadyDone = 5004;

DevReply evaRefused(const QString& message) { return DevReply::failure(kEvaRefused, message); }
DevReply evaBad(const QString& message) { return DevReply::failure(kEvaBadRequest, message); }

// A save on a lesson its student did not attend (no sign, 未签到 or 请假 as the seat reads).
const QString kNotAttended = QStringLiteral("未出勤的课程不能评教");

// Every teacher of the world belongs to the demo academy.
const QString kEvaAcademyName = QStringLiteral("计算机科学与技术学院");
constexpr qint64 kEvaAcademyId = DemoAccounts::kAcademyId;

// A group's level as the server gives it: the mean, to one decimal.
std::optional<double> evaMean(const QList<int>& levels)
{
    // No evaluations means no level, not level 0: callers leave the field out or drop the row. The
    // return also keeps the division below from dividing by zero.
    if (levels.isEmpty()) return std::nullopt;
    double sum = 0;
    for (int l : levels) sum += l;
    // Scaling by 10 before rounding keeps one decimal: levels 5, 4 and 4 sum to 13, 13 / 3 is
    // 4.33, times 10 rounds to 43, and the result is 4.3.
    return std::round(sum / levels.size() * 10) / 10;
}
} // namespace

// Without a register the world makes one of its own for the date of the clock. m_fixtureDir is
// read through m_register, so m_register has to be declared before it in the class, since members
// are initialized in the order of their declaration.
EvaluationWorld::EvaluationWorld(const QDateTime& now, std::shared_ptr<LessonRegister> lessons)
    : m_now(now), m_register(lessons ? std::move(lessons) : std::make_shared<LessonRegister>(now.date(), QString())),
      m_fixtureDir(m_register->fixtureDir())
{
    // The changes made so far are marked as read, because seed takes the evaluations straight from
    // the register's seats and so has them already.
    m_read.changes = int(m_register->changes().size());
    seed();
    // seed fills only the recorded evaluations; this call brings out those that are due, without
    // which the first answers would show none.
    refreshAll();
}

// Builds the world at the server's present time on the server's shared register, then connects its
// handlers and its clock. The returned pointer lets the caller read the same world the handlers
// change.
std::shared_ptr<EvaluationWorld> EvaluationWorld::install(DevServer& server)
{
    auto world = std::make_shared<EvaluationWorld>(server.clock().now(), LessonRegister::of(server));
    world->routes(server, world);
    server.clock().follow<EvaluationWorld>(world, [](EvaluationWorld& w, const QDateTime& now) { w.tick(now); });
    server.addWorld(world);
    return world;
}

// Moves the world to `now`. Lessons and changes are read from the register first, and the visible
// evaluations are rebuilt only if something could have altered them.
void EvaluationWorld::tick(const QDateTime& now)
{
    QMutexLocker lock(&m_mutex);
    // Compared before m_now is overwritten. A clock set back has to hide evaluations already
    // shown, which m_nextDue, holding only the next one to come, cannot tell.
    const bool back = now < m_now;
    m_now = now;
    const LessonRegister::News news = m_register->readOn(m_read, now.date());
    const QList<LessonRegister::TermLesson>& added = news.lessons;
    // New lessons go in before the changes are looked at, so that a change to a lesson that has
    // just arrived finds it in m_lessons.
    for (const LessonRegister::TermLesson& l : added) addLesson(l);
    // Evaluations recorded since by anyone (this world's saves too, read again at no harm).
    const QList<qint64>& changed = news.changed;
    // A set, so that several students evaluating one lesson cause a single reading of its seats.
    QSet<qint64> lessons;
    for (qint64 planId : changed) {
        // Plans the register cannot place, and lessons addLesson left out, are passed over. The
        // test also keeps the operator[] below from creating an empty lesson under an unknown id.
        if (const auto lessonId = m_register->lessonOfPlan(planId); lessonId && m_lessons.contains(*lessonId)) lessons << *lessonId;
    }
    for (qint64 lessonId : std::as_const(lessons)) {
        if (const auto held = m_register->lesson(lessonId)) readEvaluations(m_lessons[lessonId], held->seats);
    }
    // Each part of the condition stands for one way the visible lists can be out of date: new
    // lessons, a clock set back, evaluations read again, or a waiting one now due. With m_nextDue
    // at 10:10, a tick to 10:05 changes nothing and a tick to 10:10 refreshes.
    if (!added.isEmpty() || back || !lessons.isEmpty() || (m_nextDue.isValid() && m_nextDue <= now)) refreshAll();
}

// Rebuilds each lesson's visible evaluations from its recorded ones, so it can run any number of
// times with the same result. It must follow every change of `recorded` or m_now that is to be
// seen in the answers.
void EvaluationWorld::refreshAll()
{
    // Cleared so that the search below finds the earliest time afresh. It stays invalid when
    // nothing is waiting, and tick then has no due time to watch.
    m_nextDue = {};
    for (RatedLesson& l : m_lessons) {
        l.evaluations.clear();
        for (const Evaluation& e : l.recorded) {
            if (DemoSchool::happened(e.time, m_now)) l.evaluations << e;
            else if (!m_nextDue.isValid() || e.time < m_nextDue) m_nextDue = e.time;
        }
    }
}

// Fills the tags and the term's seeded lessons; the constructor calls it once, before refreshAll.
void EvaluationWorld::seed()
{
    // Short words: a tag label of the form is about three characters wide.
    m_tags = {{1, "易懂"}, {2, "严谨"}, {3, "互动多"}, {4, "有趣"}, {5, "条理清"},
              {6, "板书好"}, {7, "守时"}, {8, "耐心"}, {9, "节奏快"}, {10, "偏难"}};
    // The lessons are the school's timetable of the demo academy's classes, by the register's
    // ids: the demo classes' lessons, taught by 王芳, 李娜 and 刘洋, and every other class's two
    // courses, with the evaluations the register holds of them. The term's seeded lessons come
    // now, the register's new days with the clock (tick).
    for (const LessonRegister::TermLesson& at : m_register->lessons()) {
        // Stopping at the first new day relies on the register listing its seeded lessons ahead of
        // the new ones.
        if (at.newDay) break;
        addLesson(at);
        // Counts places read in the register's list, so it goes up for lessons that addLesson
        // skips too. It is therefore not the size of m_lessons.
        ++m_read.lessons;
    }
}

// Replaces the lesson's recorded evaluations with those its seats hold now. The visible list is
// untouched, so a caller has to run refreshAll afterwards.
void EvaluationWorld::readEvaluations(RatedLesson& l, const QList<LessonRegister::Seat>& seats)
{
    // Only those who attended the lesson by the record count (LessonRegister::attended).
    QList<QPair<qint64, Evaluation>> found;
    // The order number of an evaluation is carried beside it only for the sort below; Evaluation
    // itself does not keep it.
    for (const LessonRegister::Seat& seat : seats) {
        if (seat.evaluation && m_register->attended(seat, l.begin, l.end))
            found.append({seat.evaluation->order, {seat.stdId, seat.evaluation->level, seat.evaluation->tagIds, seat.evaluation->time}});
    }
    // Puts the evaluations in the register's order of evaluation instead of the order of the
    // seats. The detail answer for a lesson lists them in this order.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    // Emptied first, so that reading the same lesson again replaces its evaluations and does not
    // double them.
    l.recorded.clear();
    for (const auto& f : found) l.recorded << f.second;
}

// Copies one register lesson, with its course, room, class names and evaluations, into the world.
// Student plans are added only for lessons the demo student has.
void EvaluationWorld::addLesson(const LessonRegister::TermLesson& at)
{
    // A lesson is kept as soon as one of its classes is evaluated, so a shared lesson stays even
    // if its other classes are not. A lesson without classes is skipped.
    if (std::none_of(at.classIds.cbegin(), at.classIds.cend(), [this](qint64 c) { return m_register->evaluatedClass(c); })) return;
    const DemoSchool::Course* course = DemoSchool::course(at.courseId);
    RatedLesson l;
    l.tchPlanId = at.id;
    l.courseId = course->id;
    l.courseCd = course->code;
    l.courseName = course->name;
    l.staffId = course->staffId;
    l.staffName = course->teacher;
    l.classroomName = course->room;
    QStringList names;
    for (qint64 classId : at.classIds) {
        // A class id the school does not know adds no name, so the joined text can name fewer
        // classes than the lesson has.
        if (const auto c = DemoSchool::schoolClass(classId, m_fixtureDir)) names << c->className;
    }
    l.classRange = names.join(QLatin1Char(','));
    l.begin = at.beginAt();
    l.end = at.endAt();
    // Only `recorded` is filled here; the lesson shows no evaluations until the refreshAll of the
    // constructor or of tick.
    readEvaluations(l, at.seats);
    m_lessons.insert(l.tchPlanId, l);
    // Without a demo plan the lesson still counts for teachers and leaders, but it has no entry in
    // m_plans, so it is in no student's list and cannot be evaluated through saveEvaluate.
    if (!at.demoPlanId) return;
    // The demo student's record of it, and the classmate's plan the school names (never the demo
    // student's to evaluate).
    m_plans.insert(at.demoPlanId, {at.demoPlanId, l.tchPlanId, kStudentUserId, kStudentStdId});
    // With the classmate's plan in m_plans under its own user, a request for it is known and
    // refused because the user differs.
    for (const LessonRegister::Seat& seat : at.seats) {
        if (seat.planId == DemoSchool::kClassmatePlan) m_plans.insert(seat.planId, {seat.planId, l.tchPlanId, seat.userId, seat.stdId});
    }
}

// Gives a copy, which stays usable after the lock is released while tick changes the original. It
// takes the lock itself, so code already holding m_mutex reads m_lessons directly.
std::optional<EvaluationWorld::RatedLesson> EvaluationWorld::lesson(qint64 tchPlanId) const
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_lessons.constFind(tchPlanId);
    if (it == m_lessons.constEnd()) return std::nullopt;
    return *it;
}

// Looks up a student's record of a lesson by its plan id, under its own lock and as a copy, like
// lesson above.
std::optional<EvaluationWorld::StudentPlan> EvaluationWorld::plan(qint64 stdPlanId) const
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_plans.constFind(stdPlanId);
    if (it == m_plans.constEnd()) return std::nullopt;
    return *it;
}

// Gives all evaluations of the plan's lesson that are due by now, not just those of the plan's
// student. An unknown plan gives an empty list.
QList<EvaluationWorld::Evaluation> EvaluationWorld::evaluationsOf(qint64 stdPlanId) const
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_plans.constFind(stdPlanId);
    if (it == m_plans.constEnd()) return {};
    return m_lessons.value(it->tchPlanId).evaluations;
}

int EvaluationWorld::saves() const
{
    QMutexLocker lock(&m_mutex);
    return m_saves;
}

// Asks the register for the seat at each call, so a sign or a leave entered since the last tick
// counts at once. A plan without a seat is not attended. The caller holds the lock.
bool EvaluationWorld::attendedNow(const StudentPlan& p) const
{
    const RatedLesson& l = m_lessons[p.tchPlanId];
    const std::optional<LessonRegister::Seat> seat = m_register->seat(p.stdPlanId);
    return seat && LessonRegister::read(*seat, l.begin, l.end, m_now, m_register->leaveOver(seat->stdId, l.begin, l.end)).attended();
}

// Looks at the visible evaluations only. A student whose recorded evaluation waits for a later
// time counts as not having evaluated, which lets saveEvaluate accept an earlier one.
bool EvaluationWorld::evaluatedBy(const RatedLesson& lesson, qint64 stdId) const
{
    return std::any_of(lesson.evaluations.begin(), lesson.evaluations.end(),
                       [stdId](const Evaluation& e) { return e.stdId == stdId; });
}

// The plan ids of one user, newest lesson first. Both student lists start from it, and the history
// pages depend on this order.
QList<qint64> EvaluationWorld::studentPlans(qint64 userId) const
{
    // Only lessons held by the clock: one not yet begun cannot be evaluated, so it is neither
    // offered nor listed.
    QList<qint64> ids;
    for (const StudentPlan& p : m_plans) {
        if (p.userId == userId && m_lessons.value(p.tchPlanId).begin <= m_now) ids << p.stdPlanId;
    }
    // The ids carry no time, so each comparison goes from plan to lesson to begin time; the
    // greater begin sorts first.
    std::sort(ids.begin(), ids.end(), [this](qint64 a, qint64 b) {
        return m_lessons.value(m_plans.value(a).tchPlanId).begin > m_lessons.value(m_plans.value(b).tchPlanId).begin;
    });
    return ids;
}

// Decides who may read a lesson's evaluations: a student needs a plan for it, a teacher must teach
// it, and leaders may read all. An id without an account reads nothing.
bool EvaluationWorld::mayRead(qint64 userId, const RatedLesson& lesson) const
{
    const auto me = DemoAccounts::find(userId);
    if (!me) return false;
    switch (me->role) {
    case DemoAccounts::Role::Student:
    case DemoAccounts::Role::NewStudent:
        return std::any_of(m_plans.begin(), m_plans.end(), [&](const StudentPlan& p) {
            return p.userId == userId && p.tchPlanId == lesson.tchPlanId;
        });
    case DemoAccounts::Role::Teacher:
        // The account's record id is compared, not its user id, because a lesson knows its teacher
        // by the staff record.
        return me->recordId == lesson.staffId;
    case DemoAccounts::Role::AcademyLeader:   // every course of the world is of its academy
    case DemoAccounts::Role::SchoolLeader:
        return true;
    // A role not named above is refused, so a new role reads nothing until it gets a case here.
    default:
        return false;
    }
}

// Registers the handlers for students and for reading single lessons, then those for staff. The
// lambdas at the top are shared parts: one builds a row, the others return a refusal, or nothing
// when the request may go on.
void EvaluationWorld::routes(DevServer& server, const std::shared_ptr<EvaluationWorld>& self)
{
    EvaluationWorld* w = self.get();
    // The handler bodies never use `keep`; capturing it is what holds the world for as long as a
    // handler exists. lessonRow and lessonFor can do with the raw pointer because the handlers
    // carrying them capture `keep` as well.
    const auto keep = self;   // the handlers hold the world

    // The DTO of a student's record of a lesson.
    const auto lessonRow = [w](const StudentPlan& p) {
        const RatedLesson& l = w->m_lessons[p.tchPlanId];
        // isEvaluate follows the visible evaluations, so it can change with the clock. The week
        // label is the calendar week folded into 1 to 20: week 10 gives 10 % 20 + 1 = 11, and week
        // 40 gives 0 + 1 = 1.
        return QJsonObject{{"stdPlanId", p.stdPlanId},
                           {"tchPlanId", l.tchPlanId},
                           {"staffId", l.staffId},
                           {"staffName", l.staffName},
                           {"courseId", l.courseId},
                           {"courseCd", l.courseCd},
                           {"courseName", l.courseName},
                           {"classroomName", l.classroomName},
                           {"isEvaluate", w->evaluatedBy(l, p.stdId) ? 1 : 0},
                           {"weekNumName", QStringLiteral("第%1周").arg(1 + l.begin.date().weekNumber() % 20)},
                           {"beginTime", l.begin.toString(kEvaTimeFormat)},
                           {"classDate", l.begin.date().toString(QStringLiteral("yyyy-MM-dd"))}};
    };
    // The session student's own record id, checked against the one sent.
    const auto ownStudent = [](const DevRequest& r) -> std::optional<DevReply> {
        // User id 0 stands for a request without a session, and is answered before anything else
        // so that the client learns to log in again.
        if (r.userId == 0) return DevReply::sessionEnded();
        const auto me = DemoAccounts::find(r.userId);
        const auto stdId = devWholeNumber(r.params.value("stdId"));
        // The sent stdId has to be present, whole and equal to the account's own record id; a
        // wrong one is refused, not quietly replaced by the right one.
        if (!me || !me->isStudent() || !stdId || *stdId != me->recordId) {
            return evaRefused(QStringLiteral("无权查看他人的评教"));
        }
        return std::nullopt;
    };

    server.setHandler(kEvaService + "evaluateCurService/getEvaluateListForStd", [w, keep, lessonRow, ownStudent](const DevRequest& r) {
        if (auto refusal = ownStudent(r)) return *refusal;
        QMutexLocker lock(&w->m_mutex);
        QJsonArray rows;
        // Today's lessons the student may evaluate: those attended by now.
        for (qint64 id : w->studentPlans(r.userId)) {
            const StudentPlan p = w->m_plans.value(id);
            // studentPlans has already dropped lessons not yet begun. A lesson can be listed here
            // while it is still running, though saveEvaluate takes an evaluation only some time
            // after its end.
            if (w->m_lessons.value(p.tchPlanId).begin.date() == w->m_now.date() && w->attendedNow(p)) rows.append(lessonRow(p));
        }
        return DevReply::success(QJsonObject{{"evaluateList", rows}});
    });

    // The student's lessons of a term, a page at a time. Unlike today's list it does not ask for
    // attendance, so missed lessons appear too.
    server.setHandler(kEvaService + "evaluateHisService/getEvaluateListForStd", [w, keep, lessonRow, ownStudent](const DevRequest& r) {
        if (auto refusal = ownStudent(r)) return *refusal;
        const auto pageNo = devWholeNumber(r.params.value("pageNo"));
        const auto pageSize = devWholeNumber(r.params.value("pageSize"));
        const auto termId = devWholeNumber(r.params.value("termId"));
        // Pages count from 1 and hold at most 100 rows. A missing or malformed number is refused
        // like one out of range.
        if (!pageNo || *pageNo < 1 || !pageSize || *pageSize < 1 || *pageSize > 100 || !termId) {
            return evaBad(QStringLiteral("分页参数错误"));
        }
        QMutexLocker lock(&w->m_mutex);
        // The world holds one term; another term id gives an empty page with a total of 0, not an
        // error.
        const QList<qint64> ids = *termId == kTermId ? w->studentPlans(r.userId) : QList<qint64>();
        QJsonArray rows;
        // Page 3 of 10 rows starts at index (3 - 1) * 10 = 20 and ends before 30. A page past the
        // end has no rows but still reports the full total.
        const qint64 first = (*pageNo - 1) * *pageSize;
        for (qint64 i = first; i < ids.size() && i < first + *pageSize; ++i) rows.append(lessonRow(w->m_plans.value(ids[i])));
        return DevReply::success(QJsonObject{{"evaluatePage", QJsonObject{{"pageNo", *pageNo},
                                                                          {"pageSize", *pageSize},
                                                                          {"total", ids.size()},
                                                                          {"rows", rows}}}});
    });

    // Finds the lesson asked for and copies it to `out`, or returns the refusal. It reads
    // m_lessons, so the caller must take the lock before calling it.
    const auto lessonFor = [w](const DevRequest& r, RatedLesson* out) -> std::optional<DevReply> {
        if (r.userId == 0) return DevReply::sessionEnded();
        const auto tch = devWholeNumber(r.params.value("tchPlanId"));
        const auto it = tch ? w->m_lessons.constFind(*tch) : w->m_lessons.constEnd();
        // An unknown lesson, a malformed id and a lesson of someone else get the same answer, so
        // the reply does not reveal whether the lesson exists.
        if (it == w->m_lessons.constEnd() || !w->mayRead(r.userId, *it)) {
            return evaRefused(QStringLiteral("无权查看该课程的评教"));
        }
        *out = *it;
        return std::nullopt;
    };
    // Counts the evaluations of one lesson per level, for whoever mayRead lets in.
    const auto summary = [w, keep, lessonFor](const DevRequest& r) {
        QMutexLocker lock(&w->m_mutex);
        RatedLesson l;
        if (auto refusal = lessonFor(r, &l)) return *refusal;
        QJsonArray levels;
        // Levels run from 5 down to 1 and those nobody gave are left out: evaluations of 5, 5 and
        // 3 give a row for 5 with 2 and a row for 3 with 1.
        for (int level = 5; level >= 1; --level) {
            const auto n = std::count_if(l.evaluations.begin(), l.evaluations.end(),
                                         [level](const Evaluation& e) { return e.level == level; });
            if (n > 0) levels.append(QJsonObject{{"evaluateLevel", level}, {"evaluateSum", qint64(n)}, {"tchPlanId", l.tchPlanId}});
        }
        return DevReply::success(QJsonObject{{"evaluateSumList", levels}});
    };
    const auto detail = [w, keep, lessonFor](const DevRequest& r) {
        QMutexLocker lock(&w->m_mutex);
        RatedLesson l;
        if (auto refusal = lessonFor(r, &l)) return *refusal;
        QJsonArray rows;
        for (const Evaluation& e : l.evaluations) {
            QStringList ids;
            QStringList names;
            for (qint64 id : e.tagIds) {
                ids << QString::number(id);
                // Names follow the order of the evaluation's tag ids. An id missing from m_tags
                // stays in the id text but adds no name.
                for (const auto& tag : w->m_tags) {
                    if (tag.first == id) names << tag.second;
                }
            }
            // Anonymous: who evaluated is never sent.
            rows.append(QJsonObject{{"tchPlanId", l.tchPlanId},
                                    {"isEvaluate", 1},
                                    {"evaluateLevel", e.level},
                                    {"evaluateTagIds", ids.join(',')},
                                    {"evaluateTagNames", names.join(',')},
                                    {"evaluateTime", e.time.toString(kEvaTimeFormat)}});
        }
        return DevReply::success(QJsonObject{{"evaluateDetailList", rows}});
    };
    // The current and the history service share the same two handlers; the lesson id alone decides
    // what is answered.
    server.setHandler(kEvaService + "evaluateCurService/getCourseEvaluateSum", summary);
    server.setHandler(kEvaService + "evaluateHisService/getCourseEvaluateSum", summary);
    server.setHandler(kEvaService + "evaluateCurService/getCourseEvaluateDetail", detail);
    server.setHandler(kEvaService + "evaluateHisService/getCourseEvaluateDetail", detail);

    server.setHandler(kEvaService + "resEvaTagService/getEvaTagList", [w, keep](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        const auto school = devWholeNumber(r.params.value("schoolId"));
        QJsonArray tags;
        // Another school, or no valid school id, gets an empty tag list and a success, not a
        // refusal.
        if (school && *school == kSchoolId) {
            QMutexLocker lock(&w->m_mutex);
            for (const auto& tag : w->m_tags) tags.append(QJsonObject{{"evaTagId", tag.first}, {"evaTagName", tag.second}});
        }
        return DevReply::success(QJsonObject{{"evaTagList", tags}});
    });

    // Saves a student's evaluation. The checks go from whose lesson it is, through its time and
    // the attendance, to the sent values, so the first one that fails decides the message.
    server.setHandler(kEvaService + "evaluateCurService/saveEvaluate", [w, keep](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        const auto planId = devWholeNumber(r.params.value("stdPlanId"));
        const auto level = devWholeNumber(r.params.value("evaluateLevel"));
        // Held from the first check to the refresh at the end, so two saves arriving together
        // cannot both find the lesson not yet evaluated.
        QMutexLocker lock(&w->m_mutex);
        const auto plan = planId ? w->m_plans.constFind(*planId) : w->m_plans.constEnd();
        if (plan == w->m_plans.constEnd() || plan->userId != r.userId) {
            return evaRefused(QStringLiteral("无权评价他人的课程"));
        }
        RatedLesson& lesson = w->m_lessons[plan->tchPlanId];
        // Tested before the begin time, so a lesson of tomorrow is answered as not being today's,
        // and the next line speaks only of lessons later today.
        if (lesson.begin.date() != w->m_now.date()) return evaBad(QStringLiteral("只能评价今天的课程"));
        if (lesson.begin > w->m_now) return evaBad(QStringLiteral("课程尚未开始，不能评价"));
        // Evaluations open ten minutes after the lesson's end, for the seeds and the students alike.
        const QDateTime opens = DemoSchool::evaluationOpens(lesson.end);
        // A lesson ending at 09:40 opens at 09:50: a save at 09:45 is refused with 09:50 in the
        // message, and one at exactly 09:50 goes on.
        if (opens > w->m_now) {
            return evaBad(QStringLiteral("课程结束10分钟后（%1起）才能评价").arg(opens.toString(QStringLiteral("HH:mm"))));
        }
        if (!w->attendedNow(*plan)) return evaBad(kNotAttended);
        if (!level || *level < 1 || *level > 5) return evaBad(QStringLiteral("评分应为1到5星"));
        QList<qint64> ids;
        // Splitting an empty text still gives one empty part, which is no number, so at least one
        // tag is required. Spaces around an id are dropped.
        for (const QString& part : r.params.value("evaluateTagIds").toString().split(',')) {
            bool ok = false;
            const qint64 id = part.trimmed().toLongLong(&ok);
            const bool known = ok && std::any_of(w->m_tags.begin(), w->m_tags.end(),
                                                 [id](const QPair<qint64, QString>& t) { return t.first == id; });
            // An unknown tag or one sent twice refuses the whole save; \"1,3\" passes and \"1,1\"
            // does not.
            if (!known || ids.contains(id)) return evaBad(QStringLiteral("评价标签有误"));
            ids << id;
        }
        if (w->evaluatedBy(lesson, plan->stdId)) {
            return DevReply::failure(kEvaAlreadyDone, QStringLiteral("该课程已评价"));
        }
        // The student's own evaluation now takes the place of any the register had for later.
        const QDateTime now = w->m_now;
        // The register has the last word. If it declines, the world has not been touched yet and
        // stays as it was.
        if (!w->m_register->evaluate(plan->stdPlanId, {int(*level), ids, now})) {
            return evaBad(kNotAttended);
        }
        // Reads the lesson back from the register instead of adding the evaluation here, so both
        // hold the same. Together with refreshAll it makes the save visible to the next request
        // without waiting for a tick.
        if (const auto held = w->m_register->lesson(lesson.tchPlanId)) w->readEvaluations(lesson, held->seats);
        w->refreshAll();
        ++w->m_saves;
        return DevReply::success(QJsonObject{{"result", "ok"}});
    });

    staffRoutes(server, self);
}

// Registers the handlers for teachers and leaders. A teacher's requests use the staff id of the
// session, while leaders name the teacher they ask about. The shared lambdas that walk the lessons
// expect the lock to be held.
void EvaluationWorld::staffRoutes(DevServer& server, const std::shared_ptr<EvaluationWorld>& self)
{
    EvaluationWorld* w = self.get();
    const auto keep = self;

    // Puts the levels of several lessons into one list, so a mean over it weighs each evaluation
    // alike. Lessons with 5, 5, 5 and with a single 1 give 16 / 4 = 4.0, not the 3.0 of averaging
    // the two lessons.
    const auto levelsOf = [](const QList<const RatedLesson*>& lessons) {
        QList<int> levels;
        for (const RatedLesson* l : lessons) {
            for (const Evaluation& e : l->evaluations) levels << e.level;
        }
        return levels;
    };
    // A lesson with its summary, as the teacher's screens and the rankings read it.
    const auto lessonSum = [levelsOf](const RatedLesson& l) {
        QJsonObject row{{"tchPlanId", l.tchPlanId},
                        {"courseId", l.courseId},
                        {"courseCd", l.courseCd},
                        {"courseName", l.courseName},
                        {"beginTime", l.begin.toString(kEvaTimeFormat)},
                        {"endTime", l.end.toString(kEvaTimeFormat)},
                        {"classRangeName", l.classRange},
                        {"evaluateNum", qint64(l.evaluations.size())}};
        // A lesson nobody has evaluated has evaluateNum 0 and no evaluateLevel at all, so a client
        // must expect the field to be absent.
        if (const auto level = evaMean(levelsOf({&l}))) row.insert("evaluateLevel", *level);
        return row;
    };
    // The session's own staff record; students and unknown users have none.
    const auto ownStaff = [](const DevRequest& r, qint64* staffId) -> std::optional<DevReply> {
        // staffId is written only when no refusal is returned, so a handler must return the
        // refusal before using it.
        if (r.userId == 0) return DevReply::sessionEnded();
        const auto me = DemoAccounts::find(r.userId);
        if (!me || me->isStudent()) return evaRefused(QStringLiteral("仅教职工可查看授课评教"));
        *staffId = me->recordId;
        return std::nullopt;
    };
    const auto leaderOnly = [](const DevRequest& r) -> std::optional<DevReply> {
        if (r.userId == 0) return DevReply::sessionEnded();
        const auto me = DemoAccounts::find(r.userId);
        if (!me || (me->role != DemoAccounts::Role::AcademyLeader && me->role != DemoAccounts::Role::SchoolLeader)) {
            return evaRefused(QStringLiteral("仅学院和学校领导可查看评教统计"));
        }
        return std::nullopt;
    };
    // The lessons of the term (all of the world's are of term 31), by a filter, oldest first.
    const auto termLessons = [w](const QJsonValue& termId, const std::function<bool(const RatedLesson&)>& keepIt) {
        // The result points into m_lessons and is good only while the lock is held and no lesson
        // is added. A missing or other term gives an empty list.
        QList<const RatedLesson*> out;
        const auto term = devWholeNumber(termId);
        if (!term || *term != kTermId) return out;
        for (const RatedLesson& l : std::as_const(w->m_lessons)) {
            if (keepIt(l)) out << &l;
        }
        // Lessons beginning at the same moment are ordered by id, so the same request gives the
        // same order each time.
        std::sort(out.begin(), out.end(), [](const RatedLesson* a, const RatedLesson* b) {
            return a->begin != b->begin ? a->begin < b->begin : a->tchPlanId < b->tchPlanId;
        });
        return out;
    };
    // A teacher's courses of the term with their level, in the order of the course ids.
    const auto coursesOf = [levelsOf, termLessons](const QJsonValue& termId, qint64 staffId) {
        // The map sorts the courses by id and gathers each one's lessons. The oldest lesson then
        // stands for the course in the result; its list cannot be empty, since an entry is made
        // only when a lesson is added.
        QMap<qint64, QList<const RatedLesson*>> byCourse;
        for (const RatedLesson* l : termLessons(termId, [staffId](const RatedLesson& l) { return l.staffId == staffId; })) {
            byCourse[l->courseId] << l;
        }
        QList<QPair<const RatedLesson*, QList<int>>> out;
        for (auto it = byCourse.begin(); it != byCourse.end(); ++it) out.append({it->first(), levelsOf(*it)});
        return out;
    };

    // The teacher's own lessons of today, earliest first. Those still to begin are included, with
    // no evaluations yet.
    server.setHandler(kEvaService + "evaluateCurService/getCourseEvaluateSumForTch",
                      [w, keep, lessonSum, ownStaff](const DevRequest& r) {
        qint64 staffId = 0;
        if (auto refusal = ownStaff(r, &staffId)) return *refusal;
        QMutexLocker lock(&w->m_mutex);
        QList<const RatedLesson*> today;
        for (const RatedLesson& l : std::as_const(w->m_lessons)) {
            if (l.staffId == staffId && l.begin.date() == w->m_now.date()) today << &l;
        }
        std::sort(today.begin(), today.end(), [](const RatedLesson* a, const RatedLesson* b) { return a->begin < b->begin; });
        QJsonArray rows;
        for (const RatedLesson* l : today) rows.append(lessonSum(*l));
        return DevReply::success(QJsonObject{{"courseEvaluateSum", rows}});
    });

    server.setHandler(kEvaService + "evaluateHisService/getEvaluateListForTch",
                      [w, keep, ownStaff, coursesOf](const DevRequest& r) {
        qint64 staffId = 0;
        if (auto refusal = ownStaff(r, &staffId)) return *refusal;
        QMutexLocker lock(&w->m_mutex);
        QJsonArray rows;
        // Courses without evaluations stay in the teacher's list with a count of 0 and no level,
        // whereas the leaders' list of a teacher's courses drops them.
        for (const auto& [first, levels] : coursesOf(r.params.value("termId"), staffId)) {
            QJsonObject row{{"courseId", first->courseId},
                            {"courseCd", first->courseCd},
                            {"courseName", first->courseName},
                            {"evaluateNum", qint64(levels.size())}};
            if (const auto level = evaMean(levels)) row.insert("evaluateLevel", *level);
            rows.append(row);
        }
        return DevReply::success(QJsonObject{{"evaluateSumList", rows}});
    });

    server.setHandler(kEvaService + "evaluateHisService/getCourseEvaluateSumForTch",
                      [w, keep, lessonSum, ownStaff, termLessons](const DevRequest& r) {
        qint64 staffId = 0;
        if (auto refusal = ownStaff(r, &staffId)) return *refusal;
        const auto courseId = devWholeNumber(r.params.value("courseId"));
        if (!courseId) return evaBad(QStringLiteral("课程参数错误"));
        QMutexLocker lock(&w->m_mutex);
        // The lessons held so far: one not begun has no evaluations to show.
        QList<const RatedLesson*> lessons = termLessons(r.params.value("termId"), [&](const RatedLesson& l) {
            return l.staffId == staffId && l.courseId == *courseId && l.begin <= w->m_now;
        });
        QJsonArray rows;
        // termLessons sorts oldest first, so walking it backwards gives the newest first without a
        // second sort.
        for (auto it = lessons.crbegin(); it != lessons.crend(); ++it) rows.append(lessonSum(**it));   // newest first
        return DevReply::success(QJsonObject{{"courseEvaluateSum", rows}});
    });

    // Ranks the weekly slots by the mean of their evaluations and answers with the two ends of
    // that ranking.
    server.setHandler(kEvaService + "evaluateHisService/getEvaRank", [w, keep, lessonSum, leaderOnly, levelsOf](const DevRequest& r) {
        if (auto refusal = leaderOnly(r)) return *refusal;
        QMutexLocker lock(&w->m_mutex);
        // A row names a teacher's course at a slot of the week (its weekday and hours): it ranks
        // all the dated lessons of that slot together, so that no row stands in both lists.
        QMap<std::tuple<qint64, qint64, int, QTime>, QList<const RatedLesson*>> bySlot;
        // The same teacher's course on Mondays at 08:00 is one entry across the weeks; its
        // Wednesday lesson is another entry, and so is a Monday lesson at a different hour.
        for (const RatedLesson& l : std::as_const(w->m_lessons)) {
            bySlot[{l.staffId, l.courseId, l.begin.date().dayOfWeek(), l.begin.time()}] << &l;
        }
        QList<QPair<double, QList<const RatedLesson*>>> rated;
        for (auto it = bySlot.begin(); it != bySlot.end(); ++it) {
            // The order matters twice: the first lesson's id settles ties in the ranking, and the
            // last one is the lesson the row shows.
            std::sort(it->begin(), it->end(), [](const RatedLesson* a, const RatedLesson* b) { return a->begin < b->begin; });
            // A slot without evaluations has no mean and is left out of both lists.
            if (const auto level = evaMean(levelsOf(*it))) rated.append({*level, *it});
        }
        // Best mean first. The means are already rounded to one decimal, so ties are common and
        // the id of the oldest lesson decides them.
        std::sort(rated.begin(), rated.end(), [](const auto& a, const auto& b) {
            return a.first != b.first ? a.first > b.first : a.second.first()->tchPlanId < b.second.first()->tchPlanId;
        });
        const auto rankRow = [&lessonSum, &levelsOf](const QList<const RatedLesson*>& lessons, int order) {
            // The row shows the slot's latest lesson with the level and count of all of them.
            const RatedLesson& l = *lessons.last();
            // lessonSum fills in the figures of this one lesson; the inserts below replace its
            // count and level with those of the whole slot.
            QJsonObject row = lessonSum(l);
            // The class names are those of the latest lesson and would not hold for the slot as a
            // whole.
            row.remove("classRangeName");
            int count = 0;
            for (const RatedLesson* x : lessons) count += int(x->evaluations.size());
            row.insert("evaluateNum", count);
            if (const auto level = evaMean(levelsOf(lessons))) row.insert("evaluateLevel", *level);
            row.insert("rankOrder", order);
            row.insert("staffId", l.staffId);
            row.insert("staffName", l.staffName);
            row.insert("classDate", l.begin.date().toString(QStringLiteral("yyyy-MM-dd")));
            return row;
        };
        // The best half at most in the one, the rest from the worst in the other.
        const int topCount = std::min<int>(10, int(rated.size() + 1) / 2);
        // With 5 rated slots the top takes (5 + 1) / 2 = 3 and the bottom the other 2. With 25
        // both take 10 and the 5 in the middle are in neither. With none, both are empty.
        const int bottomCount = std::min<int>(10, int(rated.size()) - topCount);
        QJsonArray top;
        QJsonArray bottom;
        for (int i = 0; i < topCount; ++i) top.append(rankRow(rated[i].second, i + 1));
        // Counts from the end of the ranking, so rankOrder 1 in the bottom list is the worst slot.
        for (int i = 0; i < bottomCount; ++i) bottom.append(rankRow(rated[rated.size() - 1 - i].second, i + 1));
        return DevReply::success(QJsonObject{{"evaRank", QJsonObject{{"top10", top}, {"bottom10", bottom}}}});
    });

    // Finds teachers for the leaders by a piece of the academy's, the teacher's or a course's
    // name.
    server.setHandler(kEvaService + "evaluateHisService/getEvaTchListByKeywords",
                      [w, keep, leaderOnly, termLessons](const DevRequest& r) {
        if (auto refusal = leaderOnly(r)) return *refusal;
        const QString keywords = r.params.value("keywords").toString().trimmed();
        QMutexLocker lock(&w->m_mutex);
        // Teachers in the order of their staff ids, each with the names of the term's courses.
        QMap<qint64, QStringList> courses;
        QMap<qint64, QString> names;
        for (const RatedLesson* l : termLessons(r.params.value("termId"), [](const RatedLesson&) { return true; })) {
            // Each course name is kept once, in the order of its first lesson in the term.
            if (!courses[l->staffId].contains(l->courseName)) courses[l->staffId] << l->courseName;
            names[l->staffId] = l->staffName;
        }
        QJsonArray rows;
        for (auto it = courses.begin(); it != courses.end(); ++it) {
            const QString name = names.value(it.key());
            // Empty keywords match every teacher, and so does a piece of the academy's name, since
            // all rows carry that academy. The comparison is case-sensitive.
            const bool match = keywords.isEmpty() || kEvaAcademyName.contains(keywords) || name.contains(keywords) ||
                               std::any_of(it->begin(), it->end(), [&](const QString& c) { return c.contains(keywords); });
            if (!match) continue;
            rows.append(QJsonObject{{"orgId", kEvaAcademyId},
                                    {"orgName", kEvaAcademyName},
                                    {"staffId", it.key()},
                                    {"staffCd", DemoSchool::staffOfRecord(it.key())->code},
                                    {"staffName", name},
                                    {"courseNames", it->join(QStringLiteral("、"))}});
        }
        return DevReply::success(QJsonObject{{"tchList", rows}});
    });

    // The leaders' view of one teacher's courses, built by the same coursesOf as the teacher's own
    // list but with the staff id taken from the request.
    server.setHandler(kEvaService + "evaluateHisService/getEvaluateListForSch",
                      [w, keep, leaderOnly, coursesOf](const DevRequest& r) {
        if (auto refusal = leaderOnly(r)) return *refusal;
        const auto staffId = devWholeNumber(r.params.value("staffId"));
        if (!staffId) return evaBad(QStringLiteral("教师参数错误"));
        QMutexLocker lock(&w->m_mutex);
        QJsonArray rows;
        for (const auto& [first, levels] : coursesOf(r.params.value("termId"), *staffId)) {
            const auto level = evaMean(levels);
            if (!level) continue;   // only evaluated courses
            rows.append(QJsonObject{{"courseId", first->courseId},
                                    {"courseName", first->courseName},
                                    {"courseCd", first->courseCd},
                                    {"staffId", first->staffId},
                                    {"staffCd", DemoSchool::staffOfRecord(first->staffId)->code},
                                    {"staffName", first->staffName},
                                    {"evaluateLevel", *level}});
        }
        return DevReply::success(QJsonObject{{"evaluateCourseSumList", rows}});
    });

    // The evaluations of one teacher's course over all its lessons of the term, in one paged list.
    // An unknown teacher or course gives an empty page, not an error.
    server.setHandler(kEvaService + "evaluateHisService/getStdEvaluateDetail",
                      [w, keep, leaderOnly, termLessons](const DevRequest& r) {
        if (auto refusal = leaderOnly(r)) return *refusal;
        const auto staffId = devWholeNumber(r.params.value("staffId"));
        const auto courseId = devWholeNumber(r.params.value("courseId"));
        const auto pageNo = devWholeNumber(r.params.value("pageNo"));
        const auto pageSize = devWholeNumber(r.params.value("pageSize"));
        if (!staffId || !courseId || !pageNo || *pageNo < 1 || !pageSize || *pageSize < 1 || *pageSize > 100) {
            return evaBad(QStringLiteral("分页参数错误"));
        }
        QMutexLocker lock(&w->m_mutex);
        // Pairs of pointers into m_lessons, so nothing is copied for evaluations outside the page;
        // they are good only under the lock taken above.
        QList<QPair<const RatedLesson*, const Evaluation*>> all;
        for (const RatedLesson* l : termLessons(r.params.value("termId"), [&](const RatedLesson& l) {
                 return l.staffId == *staffId && l.courseId == *courseId;
             })) {
            for (const Evaluation& e : l->evaluations) all.append({l, &e});
        }
        // Sorted by when the evaluation was made, across lessons, so a late evaluation of an old
        // lesson can stand before one of a newer lesson. Paging comes after, or each page would be
        // sorted by itself.
        std::sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a.second->time > b.second->time; });
        QJsonArray rows;
        const qint64 first = (*pageNo - 1) * *pageSize;
        for (qint64 i = first; i < all.size() && i < first + *pageSize; ++i) {
            const RatedLesson* l = all[i].first;
            const Evaluation* e = all[i].second;
            QStringList ids;
            QStringList names;
            for (qint64 id : e->tagIds) {
                ids << QString::number(id);
                for (const auto& tag : w->m_tags) {
                    if (tag.first == id) names << tag.second;
                }
            }
            // Anonymous: who evaluated is never sent.
            rows.append(QJsonObject{{"tchPlanId", l->tchPlanId},
                                    {"isEvaluate", 1},
                                    {"evaluateLevel", e->level},
                                    {"evaluateTagIds", ids.join(',')},
                                    {"evaluateTagNames", names.join(',')},
                                    {"evaluateTime", e->time.toString(kEvaTimeFormat)}});
        }
        return DevReply::success(QJsonObject{{"evaluateDetail", QJsonObject{{"pageNo", *pageNo},
                                                                            {"pageSize", *pageSize},
                                                                            {"total", qint64(all.size())},
                                                                            {"rows", rows}}}});
    });
}
