// The teacher's side of the course sign world: the demo teacher's two course ranges with their
// lessons and students, the reads of today and of the term, and the batch change of states.
#include "devserver/CourseSignWorld.h"

#include "devserver/DevServer.h"
#include "devserver/CourseSignParts.h"
#include "devserver/DemoSchool.h"
#include "devserver/UploadStore.h"

#include <QJsonArray>
#include <QMap>
#include <QMutexLocker>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <tuple>

using namespace courseparts;

// ---- the teacher's side --------------------------------------------------------------------

namespace {
// QDate numbers days 1 for Monday to 7 for Sunday, so the index is one less: a Wednesday is 3 and
// reads names[2], 星期三. An invalid date has day 0 and would index before the array, hence the empty
// text for it.
QString teachWeekName(const QDate& day)
{
    static const char* const names[] = {"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"};
    return day.isValid() ? QString::fromUtf8(names[day.dayOfWeek() - 1]) : QString();
}

// JSON numbers arrive as doubles, so ids are read as one and cut to an integer. A missing key, or
// a number sent as text such as "12", reads 0.
qint64 teachId(const DevRequest& r, const char* key) { return qint64(r.params.value(QLatin1String(key)).toDouble()); }

// The one refusal of the teacher reads, sent when the session's account does not match the tchId
// asked for.
DevReply teachRefused() { return DevReply::failure(kWorldRefused, QStringLiteral("无权查看其他教师的签到")); }
} // namespace

// Joins a lesson of the register with its course. A course has one class range here, named from
// its id: course 12 gives R12. The courseId must be one DemoSchool knows, since the pointer is
// used directly.
CourseSignWorld::TeachingLesson CourseSignWorld::teachingLesson(const LessonRegister::TermLesson& at)
{
    const DemoSchool::Course* course = DemoSchool::course(at.courseId);
    TeachingLesson lesson;
    lesson.id = at.id;
    lesson.number = at.number;
    lesson.courseId = course->id;
    lesson.courseName = course->name;
    lesson.classRange = QStringLiteral("R%1").arg(course->id);
    lesson.day = at.day;
    lesson.begin = at.begin;
    lesson.end = at.end;
    lesson.tchId = course->staffId;
    return lesson;
}

// Walks the whole plan table and gives the replies of the plans that keep accepts, as of the clock
// (detail) or as the register recorded them (recorded). It takes no lock: the caller holds
// m_mutex, and keep runs under it too.
QList<QJsonObject> CourseSignWorld::plansOf(const std::function<bool(const PlanEntry&, const TeachingLesson&)>& keep, View view) const
{
    QList<QJsonObject> out;
    for (const PlanEntry& p : m_plans) {
        if (!p.lessonId) continue;   // another class's seat: no teacher's lesson of the demo
        const auto lesson = m_lessons.constFind(p.lessonId);
        if (lesson != m_lessons.constEnd() && keep(p, *lesson)) out << (view == View::Recorded ? recorded(p) : p.detail());
    }
    // Order is class, then student, then begin. The begin is compared as text, which follows time
    // only while worldTime writes fixed-width fields from the year down.
    std::sort(out.begin(), out.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return std::make_tuple(a.value("classId").toInteger(), a.value("stdId").toInteger(), a.value("beginTime").toString())
               < std::make_tuple(b.value("classId").toInteger(), b.value("stdId").toInteger(), b.value("beginTime").toString());
    });
    return out;
}

// Gets the same order as plansOf but through the index addLesson fills, without walking the other
// plans. An unknown lesson gives an empty list. Lessons not yet begun are not left out here, so a
// caller that counts must pass the clock on to worldCounts. The caller holds m_mutex.
QList<QJsonObject> CourseSignWorld::plansOfLesson(qint64 lessonId, View view) const
{
    QList<QJsonObject> out;
    for (qint64 planId : m_lessonPlans.value(lessonId)) {
        const auto p = m_plans.constFind(planId);
        if (p != m_plans.constEnd()) out << (view == View::Recorded ? recorded(*p) : p->detail());
    }
    std::sort(out.begin(), out.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return std::make_tuple(a.value("classId").toInteger(), a.value("stdId").toInteger(), a.value("beginTime").toString())
               < std::make_tuple(b.value("classId").toInteger(), b.value("stdId").toInteger(), b.value("beginTime").toString());
    });
    return out;
}

// Takes the lock itself and then calls a helper that does not. The mutex is not recursive, so a
// handler that already holds it must call plansOfLesson instead.
QList<qint64> CourseSignWorld::lessonPlans(qint64 lessonId) const
{
    QMutexLocker lock(&m_mutex);
    QList<qint64> out;
    for (const QJsonObject& p : plansOfLesson(lessonId)) {
        out << p.value("stdPlanId").toInteger();
    }
    return out;
}

// Counts accepted batch requests, not the plans in them: one request that changes 30 states adds
// 1.
int CourseSignWorld::batchChanges() const
{
    QMutexLocker lock(&m_mutex);
    return m_batchChanges;
}

// Marks a plan signed at both ends on the decision of deciderUserId. The write goes through record
// into the register, so the reading and its later moments are made again. An unknown plan gives
// false and changes nothing.
bool CourseSignWorld::markSigned(qint64 stdPlanId, qint64 deciderUserId)
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_plans.find(stdPlanId);
    if (it == m_plans.end()) return false;
    // An end signed already keeps its time; an end never signed reads signed at the lesson's
    // own begin or end (never after the clock): a sign shown under a lesson is of that lesson's
    // day, however much later the re-sign was agreed.
    const bool firstShown = it->shown && it->shown->first;
    const bool lastShown = it->shown && it->shown->last;
    // The clock goes through text and back to drop what is finer than the replies show, as an
    // answered sign does. For a lesson from 08:00 to 09:40 agreed at 09:00, the begin stays 08:00
    // and the end becomes 09:00.
    const auto at = [&](const QDateTime& t) { return t < m_now ? t : worldParse(worldTime(m_now)); };
    record(*it, [&](LessonRegister::Seat& rec) {
        if (!firstShown) rec.firstSign = at(it->begin);
        if (!lastShown) rec.lastSign = at(it->end);
        rec.setState = 1;
        rec.stateBy = deciderUserId;
    });
    return true;
}

// Finds plans by the account that owns the seat, so it also gives lessons that have no teacher's
// lesson behind them, which plansOf skips. The plan id settles equal begin times.
QList<QJsonObject> CourseSignWorld::plansOfUser(qint64 userId, View view) const
{
    QMutexLocker lock(&m_mutex);
    QList<QJsonObject> out;
    for (const PlanEntry& p : std::as_const(m_plans)) {
        // User 0 means no account. Without the second test, asking for 0 would give the seats
        // whose owner is 0.
        if (p.ownerUserId == userId && userId != 0) out << (view == View::Recorded ? recorded(p) : p.detail());
    }
    std::sort(out.begin(), out.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return std::make_pair(a.value("beginTime").toString(), a.value("stdPlanId").toInteger())
               < std::make_pair(b.value("beginTime").toString(), b.value("stdPlanId").toInteger());
    });
    return out;
}

QList<QJsonObject> CourseSignWorld::teacherLessonPlans(qint64 tchId, View view) const
{
    QMutexLocker lock(&m_mutex);
    QList<QJsonObject> out = plansOf([tchId](const PlanEntry&, const TeachingLesson& l) { return l.tchId == tchId; }, view);
    // The sort must be stable: plansOf has already ordered by class and student, and students of
    // one lesson share a begin time, so that order survives inside the lesson.
    std::stable_sort(out.begin(), out.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return a.value("beginTime").toString() < b.value("beginTime").toString();
    });
    return out;
}

// Registers nine reads and one batch change. A read tests the session, takes the world's lock,
// settles the teacher and then builds its reply under that same lock, so a clock tick cannot
// change plans halfway through a list.
void CourseSignWorld::teacherRoutes(DevServer& server, const std::shared_ptr<CourseSignWorld>& self)
{
    CourseSignWorld* w = self.get();
    // The handlers copy this shared pointer and so keep the world alive while they use the plain
    // pointer w. The helper lambdas below hold at most w, so a handler that uses them must capture
    // keep as well.
    const auto keep = self;
    const QString cur = kWorldService + QStringLiteral("rptCourseSignTchCurService/");
    const QString his = kWorldService + QStringLiteral("rptCourseSignTchHisService/");

    // A teacher read acts for the session's own staff record only; gives the teacher's id.
    const auto teacher = [](const DevRequest& r) -> std::optional<qint64> {
        const std::optional<DemoAccounts::Account> me = DemoAccounts::find(r.userId);
        const qint64 asked = teachId(r, "tchId");
        // Any account that is not a student's passes with its own record id, whatever its staff
        // role; the lists are then narrowed by tchId, so somebody who teaches nothing gets empty
        // ones. A missing tchId reads 0.
        if (!me || me->isStudent() || me->recordId != asked) return std::nullopt;
        return asked;
    };
    // Lesson fields a record of it carries.
    const auto lessonFields = [](const TeachingLesson& l) {
        // Both names come from the lesson's number in the register, so teacher and student see the
        // same one: number 3 gives 第3次课.
        return QJsonObject{{"tchCourseNumId", l.id},
                           {"tchCourseNumName", QStringLiteral("第%1次课").arg(l.number)},
                           {"stdCourseNumName", QStringLiteral("第%1次课").arg(l.number)},
                           {"classRangeId", l.classRange},
                           {"classRangeName", DemoSchool::courseRangeName(l.courseId)}};
    };
    // The teacher's lessons in time order, filtered.
    const auto lessonsOf = [w](qint64 tchId, const std::function<bool(const TeachingLesson&)>& pick) {
        // Reads m_lessons without locking, so it is called with the lock held. The lessons are
        // copied out.
        QList<TeachingLesson> out;
        for (const TeachingLesson& l : std::as_const(w->m_lessons)) {
            if (l.tchId == tchId && pick(l)) out << l;
        }
        // The id comes last so that two lessons at the same day and hour keep a fixed order
        // between calls.
        std::sort(out.begin(), out.end(), [](const TeachingLesson& a, const TeachingLesson& b) {
            return std::make_tuple(a.day, a.begin, a.id) < std::make_tuple(b.day, b.begin, b.id);
        });
        return out;
    };
    // Term, course and range must all agree. A missing classRangeId reads as empty text and
    // matches no lesson, since a range begins with R.
    const auto inRange = [](const DevRequest& r, const TeachingLesson& l) {
        return qint64(r.params.value("termId").toDouble()) == kTermId && l.courseId == teachId(r, "courseId")
               && l.classRange == r.params.value("classRangeId").toString();
    };
    // Per class (in class order) of a set of plans.
    const auto byClass = [](const QList<QJsonObject>& plans) {
        // QMap keeps its keys ascending, which gives the class order. A key is made only when a
        // plan is put under it, so no list is empty and callers may take first() unchecked. Inside
        // a class the order of the given plans stays.
        QMap<qint64, QList<QJsonObject>> classes;
        for (const QJsonObject& p : plans) classes[p.value("classId").toInteger()] << p;
        return classes;
    };
    // 9 stands for every state and is also what a missing signStatus means. A signStatus sent as
    // text reads 0 and so keeps only 未签到. The state is captured by value, so the filter does not
    // refer back to the request.
    const auto stateFilter = [](const DevRequest& r) {
        const qint64 state = r.params.contains("signStatus") ? teachId(r, "signStatus") : 9;
        return [state](const QJsonObject& p) { return state == 9 || p.value("signStatus").toInteger() == state; };
    };

    server.setHandler(cur + "getTchCourseSum", [w, keep, teacher, lessonsOf](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        QMutexLocker lock(&w->m_mutex);
        const std::optional<qint64> tch = teacher(r);
        if (!tch) return teachRefused();
        const QDate today = w->m_now.date();
        QJsonArray list;
        // Lessons later today get a row too. Their plans come unfiltered from plansOfLesson, so
        // worldCounts needs the clock to leave them out of the numbers.
        for (const TeachingLesson& l : lessonsOf(*tch, [today](const TeachingLesson& l) { return l.day == today; })) {
            const QList<QJsonObject> plans = w->plansOfLesson(l.id);
            list.append(worldWith(QJsonObject{{"tchId", l.tchId}, {"courseId", l.courseId}, {"courseName", l.courseName},
                                              {"dayNumId", l.id}, {"weekName", teachWeekName(l.day)},
                                              {"beginTime", worldTime(l.day, l.begin)}, {"endTime", worldTime(l.day, l.end)},
                                              {"classRangeName", DemoSchool::courseRangeName(l.courseId)}},
                                  worldCounts(plans, w->m_now)));
        }
        return DevReply::success(QJsonObject{{"tchCourseSumList", list}});
    });

    server.setHandler(cur + "getTchCourseClassSum", [w, keep, teacher, byClass](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        QMutexLocker lock(&w->m_mutex);
        const std::optional<qint64> tch = teacher(r);
        if (!tch) return teachRefused();
        // The dayNumId is the lesson's id, as getTchCourseSum sent it in its row.
        const qint64 day = teachId(r, "dayNumId");
        const QDate today = w->m_now.date();
        // A lesson not yet begun is in no count, and so in no list a count opens.
        const QList<QJsonObject> plans = w->plansOf([&](const PlanEntry& e, const TeachingLesson& l) {
            // The lesson's teacher is tested as well as its id, so an id of another teacher's
            // lesson gives an empty list. The plain field tests stand before detail(), which may
            // have to build the plan's JSON on first use.
            return l.id == day && l.tchId == *tch && l.day == today && worldBegun(e.detail(), w->m_now);
        });
        QJsonArray list;
        const auto classes = byClass(plans);
        for (auto it = classes.constBegin(); it != classes.constEnd(); ++it) {
            // Class and course fields are the same for the whole group, so its first plan supplies
            // them.
            const QJsonObject& first = it.value().first();
            list.append(worldWith(QJsonObject{{"tchId", *tch}, {"classId", it.key()}, {"className", first.value("className")},
                                              {"academyName", first.value("academyName")},
                                              {"majorName", first.value("majorName")},
                                              {"courseName", first.value("courseName")},
                                              {"courseId", first.value("courseId")}},
                                  worldCounts(it.value(), w->m_now)));
        }
        return DevReply::success(QJsonObject{{"tchCourseClassSumList", list}});
    });

    server.setHandler(cur + "getStdSignDetail", [w, keep, teacher, stateFilter](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        QMutexLocker lock(&w->m_mutex);
        const std::optional<qint64> tch = teacher(r);
        if (!tch) return teachRefused();
        const qint64 day = teachId(r, "dayNumId");
        const qint64 classId = teachId(r, "classId");
        const QDate today = w->m_now.date();
        const auto state = stateFilter(r);
        QJsonArray list;
        // The same conditions as getTchCourseClassSum, with the class added. Keep the two alike,
        // or the list opened from a count would not hold the plans that were counted.
        for (const QJsonObject& p : w->plansOf([&](const PlanEntry& e, const TeachingLesson& l) {
                 return l.id == day && l.tchId == *tch && l.day == today
                        && e.detail().value("classId").toInteger() == classId && worldBegun(e.detail(), w->m_now);
             })) {
            if (state(p)) list.append(p);
        }
        return DevReply::success(QJsonObject{{"stdSignDetailList", list}});
    });

    server.setHandler(his + "getTchCourseRangeSum", [w, keep, teacher, lessonsOf](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        QMutexLocker lock(&w->m_mutex);
        const std::optional<qint64> tch = teacher(r);
        if (!tch) return teachRefused();
        QJsonArray list;
        // Another term is no error: it has no lessons, and the reply succeeds with an empty list.
        if (qint64(r.params.value("termId").toDouble()) == kTermId) {
            // Rows come out in the text order of the range names, so R10 stands before R9.
            QMap<QString, TeachingLesson> ranges;
            QHash<QString, QList<QJsonObject>> plansOfRange;
            for (const TeachingLesson& l : lessonsOf(*tch, [](const TeachingLesson&) { return true; })) {
                // Later lessons replace earlier ones under the same range. That loses nothing, as
                // the row takes just course fields from the lesson, while the plans of all its
                // lessons gather in plansOfRange.
                ranges.insert(l.classRange, l);
                plansOfRange[l.classRange] << w->plansOfLesson(l.id);
            }
            for (const TeachingLesson& l : std::as_const(ranges)) {
                const QString range = l.classRange;
                const QList<QJsonObject> plans = plansOfRange.value(range);
                list.append(worldWith(QJsonObject{{"tchId", *tch}, {"courseId", l.courseId}, {"courseName", l.courseName},
                                                  {"courseType", 1}, {"courseTypeName", "必修课"},
                                                  {"courseCredit", DemoSchool::course(l.courseId)->credit},
                                                  {"classRangeId", range}, {"classRangeName", DemoSchool::courseRangeName(l.courseId)}},
                                      worldCounts(plans, w->m_now)));
            }
        }
        return DevReply::success(QJsonObject{{"tchCourseRangeSumList", list}});
    });

    server.setHandler(his + "getTchCourseRangeTermNumSum", [w, keep, teacher, lessonsOf, inRange, lessonFields](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        QMutexLocker lock(&w->m_mutex);
        const std::optional<qint64> tch = teacher(r);
        if (!tch) return teachRefused();
        QJsonArray list;
        // The lessons held so far: one not begun has nobody to sign yet and opens no list.
        for (const TeachingLesson& l : lessonsOf(*tch, [&](const TeachingLesson& l) { return inRange(r, l) && QDateTime(l.day, l.begin) <= w->m_now; })) {
            // The begin moment itself counts as held: a lesson at 08:00 is in the list when the
            // clock reads exactly 08:00.
            const QList<QJsonObject> plans = w->plansOfLesson(l.id);
            QJsonObject row = worldWith(lessonFields(l), worldCounts(plans, w->m_now));
            row["tchId"] = *tch;
            row["courseId"] = l.courseId;
            row["courseName"] = l.courseName;
            list.append(row);
        }
        return DevReply::success(QJsonObject{{"tchCourseRangeTermNumSumList", list}});
    });

    server.setHandler(his + "getSignDetailByTchCourseNum", [w, keep, teacher, inRange, lessonFields](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        QMutexLocker lock(&w->m_mutex);
        const std::optional<qint64> tch = teacher(r);
        if (!tch) return teachRefused();
        const qint64 lessonId = teachId(r, "tchCourseNumId");
        QJsonArray list;
        const auto lesson = w->m_lessons.constFind(lessonId);
        // Term, course, range and teacher are settled once on the lesson, so the plan filter below
        // needs only the lesson id and the begin. A lesson that fails here gives an empty list,
        // not a refusal.
        if (lesson != w->m_lessons.constEnd() && lesson->tchId == *tch && inRange(r, *lesson)) {
            for (QJsonObject p : w->plansOf([&](const PlanEntry& e, const TeachingLesson& l) {
                     return l.id == lessonId && worldBegun(e.detail(), w->m_now);
                 })) {
                p = worldWith(p, lessonFields(*lesson));
                // Sent as text here ("3"), while getSignDetailByStdId sends the same field as a
                // number (3).
                p["stdCourseNumId"] = QString::number(lesson->number);
                list.append(p);
            }
        }
        return DevReply::success(QJsonObject{{"signDetailByTchCourseNumList", list}});
    });

    server.setHandler(his + "getTchCourseRangeClassSum", [w, keep, teacher, inRange, byClass](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        QMutexLocker lock(&w->m_mutex);
        const std::optional<qint64> tch = teacher(r);
        if (!tch) return teachRefused();
        // The plans span the held lessons of the range, so a class of 30 with seats in 4 held
        // lessons is counted over 120 plans.
        const QList<QJsonObject> plans = w->plansOf([&](const PlanEntry& e, const TeachingLesson& l) {
            return l.tchId == *tch && inRange(r, l) && worldBegun(e.detail(), w->m_now);
        });
        QJsonArray list;
        const auto classes = byClass(plans);
        for (auto it = classes.constBegin(); it != classes.constEnd(); ++it) {
            const QJsonObject& first = it.value().first();
            list.append(worldWith(QJsonObject{{"tchId", *tch}, {"courseId", first.value("courseId")},
                                              {"courseName", first.value("courseName")},
                                              {"classRangeName", DemoSchool::courseRangeName(first.value("courseId").toInteger())},
                                              {"academyName", first.value("academyName")},
                                              {"majorName", first.value("majorName")}, {"classId", it.key()},
                                              {"className", first.value("className")}},
                                  worldCounts(it.value(), w->m_now)));
        }
        return DevReply::success(QJsonObject{{"tchCourseRangeClassSumList", list}});
    });

    server.setHandler(his + "getTchCourseRangeClassStdSum", [w, keep, teacher, inRange, stateFilter](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        QMutexLocker lock(&w->m_mutex);
        const std::optional<qint64> tch = teacher(r);
        if (!tch) return teachRefused();
        // Without a class id every class of the range.
        const std::optional<qint64> classId =
            r.params.contains("classId") ? std::optional<qint64>(teachId(r, "classId")) : std::nullopt;
        const auto state = stateFilter(r);
        // The pair as key orders the rows by class and then by student.
        QMap<std::pair<qint64, qint64>, QList<QJsonObject>> students;
        for (const QJsonObject& p : w->plansOf([&](const PlanEntry& e, const TeachingLesson& l) {
                 return l.tchId == *tch && inRange(r, l) && (!classId || e.detail().value("classId").toInteger() == *classId)
                        && worldBegun(e.detail(), w->m_now);
             })) {
            // The state filter runs before the counting, so with signStatus 4 the sums cover leave
            // alone, and a student without a leave has no row.
            if (state(p)) students[{p.value("classId").toInteger(), p.value("stdId").toInteger()}] << p;
        }
        QJsonArray list;
        for (const QList<QJsonObject>& plans : std::as_const(students)) {
            const QJsonObject& first = plans.first();
            QJsonObject row = worldCounts(plans, w->m_now, {.rateAsText = false});
            for (const char* key : {"courseId", "courseName", "academyName", "majorName", "classId", "className", "stdId",
                                    "stdCd", "stdName"}) {
                row[QLatin1String(key)] = first.value(QLatin1String(key));
            }
            row["tchId"] = *tch;
            row["classRangeName"] = DemoSchool::courseRangeName(first.value("courseId").toInteger());
            list.append(row);
        }
        return DevReply::success(QJsonObject{{"tchCourseRangeClassStdSumList", list}});
    });

    server.setHandler(his + "getSignDetailByStdId", [w, keep, teacher, inRange, stateFilter, lessonFields](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        QMutexLocker lock(&w->m_mutex);
        const std::optional<qint64> tch = teacher(r);
        if (!tch) return teachRefused();
        const qint64 stdId = teachId(r, "stdId");
        const auto state = stateFilter(r);
        QList<std::pair<QJsonObject, TeachingLesson>> lessons;
        // Walks the plans itself because the sort and the lesson fields below need the lesson
        // beside the plan, and plansOf gives back only the JSON.
        for (const PlanEntry& e : std::as_const(w->m_plans)) {
            if (!e.lessonId) continue;
            const auto l = w->m_lessons.constFind(e.lessonId);
            if (l == w->m_lessons.constEnd() || l->tchId != *tch || !inRange(r, *l)) continue;
            if (e.detail().value("stdId").toInteger() != stdId || !state(e.detail()) || !worldBegun(e.detail(), w->m_now)) continue;
            lessons.append({e.detail(), *l});
        }
        // Puts the student's lessons in the order they were held; otherwise they would follow the
        // order of the plan table.
        std::sort(lessons.begin(), lessons.end(), [](const auto& a, const auto& b) {
            return std::make_tuple(a.second.day, a.second.begin) < std::make_tuple(b.second.day, b.second.begin);
        });
        QJsonArray list;
        for (const auto& [plan, lesson] : lessons) {
            QJsonObject p = worldWith(plan, lessonFields(lesson));
            p["stdCourseNumId"] = lesson.number;
            list.append(p);
        }
        return DevReply::success(QJsonObject{{"getSignDetailByStdList", list}});
    });

    // New states for plans of lessons the acting staff user teaches: checked whole first, so
    // that a refused list changes nothing.
    server.setHandler(kWorldService + "stdCourseSignService/updateSignStatusBatch", [w, keep](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        // The userId in the request must be the session's own, since the session's user is the one
        // recorded as having set the states.
        if (teachId(r, "userId") != r.userId) return DevReply::failure(kWorldRefused, QStringLiteral("无权以他人身份修改签到状态"));
        const std::optional<DemoAccounts::Account> me = DemoAccounts::find(r.userId);
        if (!me || me->isStudent()) return DevReply::failure(kWorldRefused, QStringLiteral("无权修改签到状态"));
        const QJsonValue updValue = r.params.value("updList");
        if (!updValue.isArray() || updValue.toArray().isEmpty()) {
            return DevReply::failure(kWorldBadRequest, QStringLiteral("没有要修改的签到"));
        }
        QMutexLocker lock(&w->m_mutex);
        // Accepted entries wait here until the whole list has passed. Any return inside the loop
        // below therefore leaves the register and the plans as they were.
        QList<std::pair<qint64, qint64>> changes;
        for (const QJsonValue& v : updValue.toArray()) {
            const QJsonObject e = v.toObject();
            const QJsonValue planValue = e.value("stdPlanId");
            const QJsonValue stateValue = e.value("signStatus");
            // Both values must be JSON numbers; a missing one or a text such as "1" refuses the
            // whole list.
            if (!planValue.isDouble() || !stateValue.isDouble()) {
                return DevReply::failure(kWorldBadRequest, QStringLiteral("签到状态数据错误"));
            }
            const qint64 planId = planValue.toInteger();
            const qint64 state = stateValue.toInteger();
            // toInteger gives 0 for a number that is not whole, so 1.5 would pass as state 0.
            // Comparing with the double catches it: 0 is not 1.5.
            if (state < 0 || state > 4 || double(state) != stateValue.toDouble()) {
                return DevReply::failure(kWorldBadRequest, QStringLiteral("签到状态数据错误"));
            }
            const auto plan = w->m_plans.constFind(planId);
            if (me->role == DemoAccounts::Role::Teacher) {
                // An unknown plan takes the end iterator and gets the same refusal as another
                // teacher's lesson.
                const auto lesson = plan == w->m_plans.constEnd() ? w->m_lessons.constEnd() : w->m_lessons.constFind(plan->lessonId);
                if (lesson == w->m_lessons.constEnd() || lesson->tchId != me->recordId) {
                    return DevReply::failure(kWorldRefused, QStringLiteral("无权修改其他教师课程的签到"));
                }
            } else {
                // Counselors give leave to students of their classes; leaders set any state in
                // their range; nobody else changes states.
                const qint64 classId = plan == w->m_plans.constEnd() ? 0 : plan->detail().value("classId").toInteger();
                // The class record supplies the academy a leader is tested against. An unknown
                // plan has class 0 and is turned away by the plan test below, whatever this lookup
                // finds.
                const auto cls = w->m_reportClasses.constFind(classId);
                // Starts false, so a role not named below is refused.
                bool inRange = false;
                if (plan != w->m_plans.constEnd() && cls != w->m_reportClasses.constEnd()) {
                    // The tests against 0 keep an account without a class or an academy from
                    // matching a record that has none either.
                    if (me->role == DemoAccounts::Role::Counselor) inRange = me->classId != 0 && classId == me->classId;
                    else if (me->role == DemoAccounts::Role::AcademyLeader) inRange = me->academyId != 0 && cls->academyId == me->academyId;
                    else if (me->role == DemoAccounts::Role::SchoolLeader) inRange = true;
                }
                if (!inRange) return DevReply::failure(kWorldRefused, QStringLiteral("无权修改该学生的签到"));
                if (me->role == DemoAccounts::Role::Counselor && state != 4) {
                    return DevReply::failure(kWorldRefused, QStringLiteral("辅导员只能将签到改为请假"));
                }
            }
            // Nothing is signed before it happens: a lesson not yet begun takes leave, or back
            // to not signed, and no other state.
            if (plan != w->m_plans.constEnd() && !worldBegun(plan->detail(), w->m_now) && state >= 1 && state <= 3) {
                return DevReply::failure(kWorldBadRequest, QStringLiteral("课程尚未开始，不能改为已签到、迟到或早退"));
            }
            // Unknown plans were refused above for every role, so the ids kept here exist in
            // m_plans. A plan listed twice is kept twice: 7 to state 1 and then 7 to state 4 ends
            // at 4, and updCount is 2.
            changes.append({planId, state});
        }
        for (const auto& [planId, state] : changes) {
            // The lock has been held since the checks, so the plans are still there and the []
            // lookup finds them; for an absent key it would insert an empty entry.
            w->record(w->m_plans[planId], [&](LessonRegister::Seat& rec) {
                rec.setState = state;
                rec.stateBy = r.userId;
            });
        }
        ++w->m_batchChanges;
        return DevReply::success(QJsonObject{{"updCount", qint64(changes.size())}});
    });
}
