// The counselors' and leaders' course sign reports of the course-sign world: every count is
// taken from the world's plans (one per student and lesson), so that the levels add up and a
// batch change shows on every level.
#include "devserver/CourseSignParts.h"
#include "devserver/CourseSignWorld.h"

#include "devserver/DemoSchool.h"
#include "devserver/DevServer.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMap>
#include <QMutexLocker>

#include <algorithm>
#include <cmath>
#include <tuple>

// Names unique in the library: the server's sources compile in batches.
namespace {
// A lesson's begin as its local day and time in milliseconds, for ordering: the reports order
// every seat of the term, and comparing local times would convert each to UTC again.
qint64 localMsecs(const QDateTime& t)
{
    return t.date().toJulianDay() * 86400000LL + t.time().msecsSinceStartOfDay();
}

const QString kReportService = QStringLiteral("velmora-webapp/app/service/");
// The world's own state names and counts: the reports count the same plans.
using courseparts::worldStatusName;
using courseparts::worldWith;

// Whom the session's user may see.
struct ReportScope {
    DemoAccounts::Role role = DemoAccounts::Role::Student;
    qint64 classId = 0;     // a counselor's class
    qint64 academyId = 0;   // an academy leader's academy
    bool counselor() const { return role == DemoAccounts::Role::Counselor; }
    bool covers(const CourseSignWorld::ReportClass& c) const
    {
        switch (role) {
        case DemoAccounts::Role::Counselor: return classId != 0 && c.classId == classId;
        case DemoAccounts::Role::AcademyLeader: return academyId != 0 && c.academyId == academyId;
        case DemoAccounts::Role::SchoolLeader: return true;
        default: return false;
        }
    }
};

std::optional<ReportScope> reportScopeOf(qint64 userId)
{
    const std::optional<DemoAccounts::Account> me = DemoAccounts::find(userId);
    if (!me) return std::nullopt;
    if (me->role != DemoAccounts::Role::Counselor && me->role != DemoAccounts::Role::AcademyLeader &&
        me->role != DemoAccounts::Role::SchoolLeader) {
        return std::nullopt;
    }
    return ReportScope{me->role, me->classId, me->academyId};
}

DevReply reportRefused(const QString& what) { return DevReply::failure(courseparts::kWorldRefused, what); }
DevReply reportMissing(const char* key)
{
    return DevReply::failure(courseparts::kWorldBadRequest, QStringLiteral("缺少参数%1").arg(QLatin1String(key)));
}

// A plan of the school tree as the reports place it: the plan as of the clock, its class and the
// lesson's begin.
// The term's reports place many thousand seats: what they count and group by is read from the
// plan's record, and its reply fields are made only for the rows and lessons a reply sends.
struct ReportPlaced {
    const CourseSignWorld::PlanEntry* entry = nullptr;
    CourseSignWorld::ReportClass cls;
    QDateTime begin;
    const QJsonObject& plan() const { return entry->detail(); }
    qint64 stdId() const { return entry->stdId; }
    qint64 courseId() const { return entry->courseId; }
    qint64 state() const { return entry->shown ? entry->shown->state : plan().value(QStringLiteral("signStatus")).toInteger(); }
};

// The six counts of the plans whose lessons have begun by `now`, by the begin the plan was
// placed with (the reports place thousands: no begin is read again from the plan's text).
QJsonObject reportCounts(const QList<ReportPlaced>& plans, const QDateTime& now, bool rateAsText)
{
    courseparts::WorldTally tally({.rateAsText = rateAsText});
    for (const ReportPlaced& p : plans) {
        if (p.begin.isValid() && p.begin <= now) tally.addState(p.state());
    }
    return tally.counts();
}

bool reportHas(const DevRequest& r, const char* key) { return r.params.contains(QLatin1String(key)); }
qint64 reportId(const DevRequest& r, const char* key) { return qint64(r.params.value(QLatin1String(key)).toDouble()); }

} // namespace

std::optional<CourseSignWorld::ReportClass> CourseSignWorld::reportClass(qint64 classId) const
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_reportClasses.constFind(classId);
    if (it == m_reportClasses.constEnd()) return std::nullopt;
    return *it;
}

const CourseSignWorld::ReportIndex& CourseSignWorld::reportIndex() const
{
    if (!m_reportIndexStale) return m_reportIndex;
    QHash<qint64, int> place;
    for (int i = 0; i < m_reportClassOrder.size(); ++i) place.insert(m_reportClassOrder.at(i), i);
    struct Keyed {
        int place;
        qint64 stdId;
        qint64 begin;   // the lesson's local day and time, in milliseconds
        qint64 planId;
        qint64 key;   // the plan's key in m_plans
        bool operator<(const Keyed& o) const
        {
            return std::tie(place, stdId, begin, planId) < std::tie(o.place, o.stdId, o.begin, o.planId);
        }
    };
    QList<Keyed> keyed;
    keyed.reserve(m_plans.size());
    for (auto it = m_plans.constBegin(); it != m_plans.constEnd(); ++it) {
        const auto at = place.constFind(it->classId);
        if (at == place.constEnd()) continue;
        keyed.append({*at, it->stdId, localMsecs(it->begin), it->planId, it.key()});
    }
    std::sort(keyed.begin(), keyed.end());
    ReportIndex index;
    index.order.reserve(keyed.size());
    for (int i = 0; i < keyed.size(); ++i) {
        const Keyed& k = keyed.at(i);
        index.order << k.key;
        const qint64 classId = m_reportClassOrder.at(k.place);
        auto c = index.classes.find(classId);
        if (c == index.classes.end()) index.classes.insert(classId, {i, i + 1});
        else c->second = i + 1;
        index.students[k.stdId] << i;
    }
    m_reportIndex = std::move(index);
    m_reportIndexStale = false;
    return m_reportIndex;
}

QList<qint64> CourseSignWorld::plansOfStudent(qint64 stdId) const
{
    QMutexLocker lock(&m_mutex);
    QList<QPair<qint64, qint64>> found;
    for (auto it = m_plans.constBegin(); it != m_plans.constEnd(); ++it) {
        if (it->stdId == stdId) found.append({localMsecs(it->begin), it.key()});
    }
    std::sort(found.begin(), found.end());
    QList<qint64> out;
    for (const auto& f : found) out << f.second;
    return out;
}

void CourseSignWorld::readSchoolTree(const QString& fixtureDir)
{
    // The classes of the school tree (without the tree, a built-in part of it).
    for (const DemoSchool::SchoolClass& c : DemoSchool::classes(fixtureDir)) {
        m_reportClasses.insert(c.classId, ReportClass{c.classId, c.className, c.majorId, c.majorName, c.grade, c.academyId,
                                                      c.academyName});
        m_reportClassOrder << c.classId;
    }
    m_reportIndexStale = true;
}

void CourseSignWorld::reportRoutes(DevServer& server, const std::shared_ptr<CourseSignWorld>& self)
{
    CourseSignWorld* w = self.get();
    const auto keep = self;
    const QString cur = kReportService + QStringLiteral("rptCourseSignSchCurService/");
    const QString his = kReportService + QStringLiteral("rptCourseSignSchHisService/");

    // One plan as the lesson lists show it, with the names of its place in the tree.
    const auto lessonOf = [w](const QJsonObject& plan) {
        QJsonObject o = plan;
        const auto cls = w->m_reportClasses.constFind(plan.value("classId").toInteger());
        if (cls != w->m_reportClasses.constEnd()) {
            o["className"] = cls->className;
            o["majorId"] = cls->majorId;
            o["majorName"] = cls->majorName;
            o["academyId"] = cls->academyId;
            o["academyName"] = cls->academyName;
        }
        return o;
    };
    // The plans of the day (today) or of the term (within the dates when given) that `keep`
    // takes, with their classes, in the reports' order; only those of the class `classId` or of
    // the student `stdId` when one is named (0: any). The caller holds the lock.
    using Placed = ReportPlaced;
    const auto plansFor = [w](const DevRequest& r, bool today, const std::function<bool(const Placed&)>& take,
                              qint64 classId = 0, qint64 stdId = 0) {
        QDate from, to;
        if (!today && reportHas(r, "beginDate")) {
            from = QDate::fromString(r.params.value("beginDate").toString(), QStringLiteral("yyyy-MM-dd"));
            to = QDate::fromString(r.params.value("endDate").toString(), QStringLiteral("yyyy-MM-dd"));
        }
        const ReportIndex& index = w->reportIndex();
        QList<int> places;
        QPair<int, int> span{0, int(index.order.size())};
        if (stdId != 0) {
            places = index.students.value(stdId);
            span = {0, int(places.size())};
        } else if (classId != 0) {
            span = index.classes.value(classId, {0, 0});
        }
        QList<Placed> out;
        for (int i = span.first; i < span.second; ++i) {
            const auto p = w->m_plans.constFind(index.order.at(stdId != 0 ? places.at(i) : i));
            if (p == w->m_plans.constEnd()) continue;
            const auto cls = w->m_reportClasses.constFind(p->classId);
            if (cls == w->m_reportClasses.constEnd()) continue;
            const QDate day = p->begin.date();
            if (today && day != w->m_now.date()) continue;
            if (!today && (day > w->m_now.date() || (from.isValid() && day < from) || (to.isValid() && day > to))) continue;
            // The term's lists hold the lessons held so far: one not begun is in no sum of them.
            if (!today && !(p->begin.isValid() && p->begin <= w->m_now)) continue;
            Placed placed{&*p, *cls, p->begin};
            if (take(placed)) out << placed;
        }
        return out;
    };
    // Groups placed plans by `key` in their order, one row each: `head` of the first plan and the
    // counts of all.
    using Key = std::function<QString(const Placed&)>;
    using Head = std::function<QJsonObject(const Placed&)>;
    const auto grouped = [w](const QList<Placed>& plans, const Key& key, const Head& head, bool rateAsText) {
        QStringList order;
        QHash<QString, QList<Placed>> groups;
        QHash<QString, QJsonObject> heads;
        for (const Placed& p : plans) {
            const QString k = key(p);
            if (!groups.contains(k)) {
                order << k;
                heads.insert(k, head(p));
            }
            groups[k] << p;
        }
        QJsonArray rows;
        for (const QString& k : order) rows.append(worldWith(heads.value(k), reportCounts(groups.value(k), w->m_now, rateAsText)));
        return rows;
    };
    // The acting user: refused unless a counselor or a leader, and unless a "userId" sent is
    // the session's own.
    const auto actor = [](const DevRequest& r) -> std::optional<ReportScope> {
        if (reportHas(r, "userId") && reportId(r, "userId") != r.userId) return std::nullopt;
        return reportScopeOf(r.userId);
    };
    const auto termOk = [](const DevRequest& r) { return !reportHas(r, "termId") || reportId(r, "termId") == kTermId; };

    const auto schoolHead = [](const Placed&) {
        return QJsonObject{{"schoolId", kSchoolId}, {"schoolName", DemoSchool::kSchoolName}};
    };
    const auto academyHead = [](const Placed& p) {
        return QJsonObject{{"academyId", p.cls.academyId}, {"academyName", p.cls.academyName}, {"schoolId", kSchoolId},
                           {"schoolName", DemoSchool::kSchoolName}};
    };
    const auto gradeHead = [](const Placed& p) {
        return QJsonObject{{"academyId", p.cls.academyId}, {"academyName", p.cls.academyName}, {"grade", p.cls.grade}};
    };
    const auto majorHead = [](const Placed& p) {
        return QJsonObject{{"majorId", p.cls.majorId}, {"majorName", p.cls.majorName}, {"grade", p.cls.grade}};
    };
    const auto classHead = [](const Placed& p) {
        return QJsonObject{{"classId", p.cls.classId}, {"className", p.cls.className}, {"majorName", p.cls.majorName},
                           {"academyName", p.cls.academyName}};
    };
    const auto stdHead = [](const Placed& p) {
        return QJsonObject{{"classId", p.cls.classId},       {"className", p.cls.className},
                           {"majorName", p.cls.majorName},   {"academyName", p.cls.academyName},
                           {"grade", p.cls.grade},           {"stdId", p.plan().value("stdId")},
                           {"stdCd", p.plan().value("stdCd")}, {"stdName", p.plan().value("stdName")}};
    };
    const auto courseHead = [stdHead](const Placed& p) {
        return worldWith(stdHead(p), QJsonObject{{"courseId", p.plan().value("courseId")},
                                                 {"courseName", p.plan().value("courseName")},
                                                 {"tchName", p.plan().value("tchName")}});
    };
    const Key byAcademy = [](const Placed& p) { return QString::number(p.cls.academyId); };
    const Key byGrade = [](const Placed& p) { return QString::number(p.cls.grade); };
    const Key byMajor = [](const Placed& p) { return QString::number(p.cls.majorId); };
    const Key byClass = [](const Placed& p) { return QString::number(p.cls.classId); };
    const Key byStudent = [](const Placed& p) { return QString::number(p.stdId()); };
    const Key byCourse = [](const Placed& p) { return QString::number(p.courseId()); };
    const Key whole = [](const Placed&) { return QString(); };

    // The class of a student, when the scope covers it (the caller holds the lock).
    const auto studentClass = [w](qint64 stdId) -> std::optional<ReportClass> {
        const ReportIndex& index = w->reportIndex();
        const auto places = index.students.constFind(stdId);
        if (places == index.students.constEnd() || places->isEmpty()) return std::nullopt;
        const auto p = w->m_plans.constFind(index.order.at(places->first()));
        if (p == w->m_plans.constEnd()) return std::nullopt;
        const auto cls = w->m_reportClasses.constFind(p->detail().value("classId").toInteger());
        if (cls != w->m_reportClasses.constEnd()) return *cls;
        return std::nullopt;
    };
    const auto refusedClass = [] { return reportRefused(QStringLiteral("无权查看该班级的签到统计")); };
    const auto refusedStudent = [] { return reportRefused(QStringLiteral("无权查看该学生的签到")); };
    const auto refusedUser = [] { return reportRefused(QStringLiteral("无权查看签到统计")); };

    // A sum over levels: `need` keys required, `filter` narrows the scope's plans, `key` and
    // `head` make the rows under `listKey`.
    struct SumRoute {
        QString path;
        QList<const char*> need;
        bool today;
        QString listKey;
        std::function<bool(const DevRequest&, const ReportScope&, const Placed&)> filter;
        Key key;
        Head head;
        std::function<bool(const DevRequest&)> rateAsText;
        // An id the request names that the scope must cover (class, academy); none: no check.
        std::function<std::optional<DevReply>(const DevRequest&, const ReportScope&)> check;
        // What `filter` keeps at most: the plans of the class or of the student the request names.
        enum { All, OneClass, OneStudent } narrow = All;
    };
    const auto sumHandler = [w, keep, actor, termOk, plansFor, grouped, refusedUser](const SumRoute& route) {
        return [w, keep, actor, termOk, plansFor, grouped, refusedUser, route](const DevRequest& r) {
            if (r.userId == 0) return DevReply::sessionEnded();
            for (const char* key : route.need) {
                if (!reportHas(r, key)) return reportMissing(key);
            }
            const std::optional<ReportScope> scope = actor(r);
            if (!scope) return refusedUser();
            QMutexLocker lock(&w->m_mutex);
            if (route.check) {
                if (const std::optional<DevReply> refused = route.check(r, *scope)) return *refused;
            }
            const bool text = route.rateAsText(r);
            QJsonArray rows;
            if (termOk(r)) {
                // A counselor's scope is one class.
                const qint64 classId = route.narrow == SumRoute::OneClass ? reportId(r, "classId")
                                       : scope->counselor()               ? scope->classId
                                                                          : 0;
                const qint64 stdId = route.narrow == SumRoute::OneStudent ? reportId(r, "stdId") : 0;
                const QList<Placed> plans = plansFor(r, route.today, [&](const Placed& p) {
                    return scope->covers(p.cls) && route.filter(r, *scope, p);
                }, classId, stdId);
                rows = grouped(plans, route.key, route.head, text);
            }
            return DevReply::success(QJsonObject{{route.listKey, rows}});
        };
    };
    const auto any = [](const DevRequest&, const ReportScope&, const Placed&) { return true; };
    const auto inAcademy = [](const DevRequest& r, const ReportScope&, const Placed& p) {
        return p.cls.academyId == reportId(r, "academyId");
    };
    const auto inGrade = [](const DevRequest& r, const ReportScope&, const Placed& p) {
        return p.cls.academyId == reportId(r, "academyId") && p.cls.grade == reportId(r, "grade");
    };
    const auto inMajor = [](const DevRequest& r, const ReportScope&, const Placed& p) {
        return p.cls.majorId == reportId(r, "majorId") && p.cls.grade == reportId(r, "grade");
    };
    const auto inClass = [](const DevRequest& r, const ReportScope&, const Placed& p) {
        return p.cls.classId == reportId(r, "classId");
    };
    const auto ofStudent = [](const DevRequest& r, const ReportScope&, const Placed& p) {
        return p.stdId() == reportId(r, "stdId");
    };
    const auto leaderRate = [](const DevRequest&) { return false; };
    const auto textRate = [](const DevRequest&) { return true; };
    // A class named by the request must be in the scope.
    const auto classCheck = [w, refusedClass](const DevRequest& r, const ReportScope& s) -> std::optional<DevReply> {
        const auto cls = w->m_reportClasses.constFind(reportId(r, "classId"));
        if (cls == w->m_reportClasses.constEnd() || !s.covers(*cls)) return refusedClass();
        return std::nullopt;
    };
    // Leaders only, and a school, an academy or a major named must be in their range.
    const auto leaderCheck = [w, refusedUser](const DevRequest& r, const ReportScope& s) -> std::optional<DevReply> {
        if (s.counselor()) return refusedUser();
        if (reportHas(r, "schoolId") && reportId(r, "schoolId") != kSchoolId) {
            return reportRefused(QStringLiteral("无权查看其他学校的签到统计"));
        }
        if (reportHas(r, "academyId") && s.academyId != 0 && reportId(r, "academyId") != s.academyId) {
            return reportRefused(QStringLiteral("无权查看其他学院的签到统计"));
        }
        if (reportHas(r, "majorId") && s.academyId != 0) {
            const qint64 majorId = reportId(r, "majorId");
            for (const ReportClass& c : std::as_const(w->m_reportClasses)) {
                if (c.majorId == majorId && c.academyId != s.academyId) {
                    return reportRefused(QStringLiteral("无权查看其他学院的签到统计"));
                }
            }
        }
        return std::nullopt;
    };
    const auto studentCheck = [studentClass, refusedStudent](const DevRequest& r, const ReportScope& s) -> std::optional<DevReply> {
        const std::optional<ReportClass> cls = studentClass(reportId(r, "stdId"));
        if (!cls || !s.covers(*cls)) return refusedStudent();
        return std::nullopt;
    };

    // ---- today ----
    server.setHandler(cur + "getSchoolSum", sumHandler({cur + "getSchoolSum", {"userId", "schoolId"}, true, "schoolSumList",
                                                        [](const DevRequest& r, const ReportScope&, const Placed&) { return reportId(r, "schoolId") == kSchoolId; },
                                                        whole, schoolHead, leaderRate, leaderCheck}));
    server.setHandler(cur + "getAcademySum", sumHandler({cur + "getAcademySum", {"userId", "schoolId", "signStatus"}, true,
                                                         "academySumList", any, byAcademy, academyHead, leaderRate, leaderCheck}));
    server.setHandler(cur + "getGradeSum", sumHandler({cur + "getGradeSum", {"userId", "academyId", "signStatus"}, true,
                                                       "gradeSumList", inAcademy, byGrade, gradeHead, leaderRate, leaderCheck}));
    server.setHandler(cur + "getMajorSum", sumHandler({cur + "getMajorSum", {"userId", "academyId", "grade", "signStatus"}, true,
                                                       "majorSumList", inGrade, byMajor, majorHead, leaderRate, leaderCheck}));
    // The leaders name a major and a grade; the counselor sends the user alone.
    const auto curClassesLeader = sumHandler({cur + "getClassSum", {"userId", "majorId", "grade", "signStatus"}, true,
                                              "classSumList", inMajor, byClass, classHead, leaderRate, leaderCheck});
    const auto curClassesCounselor = sumHandler({cur + "getClassSum", {"userId"}, true, "classSumList", any, byClass,
                                                 classHead, textRate, {}});
    server.setHandler(cur + "getClassSum", [curClassesLeader, curClassesCounselor](const DevRequest& r) {
        return reportHas(r, "majorId") ? curClassesLeader(r) : curClassesCounselor(r);
    });
    // The same keys for both: the counselor's rows carry the rate as text.
    server.setHandler(cur + "getStdSum", sumHandler({cur + "getStdSum", {"userId", "classId", "signStatus"}, true, "stdSumList",
                                                     inClass, byStudent, stdHead,
                                                     [](const DevRequest& r) {
                                                         const auto me = DemoAccounts::find(r.userId);
                                                         return me && me->role == DemoAccounts::Role::Counselor;
                                                     },
                                                     classCheck, SumRoute::OneClass}));

    // A student's lessons, today or of one course in the term.
    const auto lessonsHandler = [w, keep, plansFor, lessonOf, studentClass, refusedStudent, refusedUser, termOk](bool today) {
        return [w, keep, plansFor, lessonOf, studentClass, refusedStudent, refusedUser, termOk, today](const DevRequest& r) {
            if (r.userId == 0) return DevReply::sessionEnded();
            const QList<const char*> need = today ? QList<const char*>{"stdId", "signStatus"}
                                                  : QList<const char*>{"stdId", "signStatus", "termId", "courseId"};
            for (const char* key : need) {
                if (!reportHas(r, key)) return reportMissing(key);
            }
            const std::optional<ReportScope> scope = reportScopeOf(r.userId);
            if (!scope) return refusedUser();
            QMutexLocker lock(&w->m_mutex);
            const std::optional<ReportClass> cls = studentClass(reportId(r, "stdId"));
            if (!cls || !scope->covers(*cls)) return refusedStudent();
            QJsonArray list;
            if (termOk(r)) {
                const qint64 stdId = reportId(r, "stdId");
                const qint64 courseId = today ? 0 : reportId(r, "courseId");
                // A lesson not yet begun is in no count above this list, and so not in it.
                QList<Placed> plans = plansFor(r, today, [&](const Placed& p) {
                    return p.stdId() == stdId &&
                           (today || p.courseId() == courseId)
                           && p.begin.isValid() && p.begin <= w->m_now;
                }, 0, stdId);
                int number = 0;
                for (const Placed& p : plans) {
                    QJsonObject o = lessonOf(p.plan());
                    if (!today) {
                        ++number;
                        o["stdCourseNumId"] = number;
                        o["stdCourseNumName"] = QStringLiteral("第%1次课").arg(number);
                    }
                    list.append(o);
                }
            }
            return DevReply::success(QJsonObject{{"stdSignDetailList", list}});
        };
    };
    server.setHandler(cur + "getStdSignDetail", lessonsHandler(true));

    // ---- the term (leaders within their dates) ----
    server.setHandler(his + "getAcademySum", sumHandler({his + "getAcademySum", {"userId", "termId", "beginDate", "endDate"}, false,
                                                         "academySumList", any, byAcademy, academyHead, textRate, leaderCheck}));
    server.setHandler(his + "getGradeSum", sumHandler({his + "getGradeSum", {"userId", "termId", "academyId", "signStatus", "beginDate", "endDate"},
                                                       false, "gradeSumList", inAcademy, byGrade, gradeHead, leaderRate, leaderCheck}));
    server.setHandler(his + "getMajorSum", sumHandler({his + "getMajorSum", {"userId", "termId", "academyId", "grade", "signStatus", "beginDate", "endDate"},
                                                       false, "majorSumList", inGrade, byMajor, majorHead, leaderRate, leaderCheck}));
    const auto hisClassesLeader = sumHandler({his + "getClassSum", {"userId", "termId", "majorId", "grade", "signStatus", "beginDate", "endDate"},
                                              false, "classSumList", inMajor, byClass, classHead, leaderRate, leaderCheck});
    const auto hisClassesCounselor = sumHandler({his + "getClassSum", {"userId", "termId", "signStatus"}, false, "classSumList", any,
                                                 byClass, classHead, textRate, {}});
    server.setHandler(his + "getClassSum", [hisClassesLeader, hisClassesCounselor](const DevRequest& r) {
        return reportHas(r, "beginDate") ? hisClassesLeader(r) : hisClassesCounselor(r);
    });
    const auto hisStudentsLeader = sumHandler({his + "getStdSum", {"userId", "termId", "classId", "signStatus", "beginDate", "endDate"},
                                               false, "stdSumList", inClass, byStudent, stdHead, leaderRate, classCheck, SumRoute::OneClass});
    const auto hisStudentsCounselor = sumHandler({his + "getStdSum", {"userId", "termId", "classId", "signStatus"}, false,
                                                  "stdSumList", inClass, byStudent, stdHead, textRate, classCheck, SumRoute::OneClass});
    server.setHandler(his + "getStdSum", [hisStudentsLeader, hisStudentsCounselor](const DevRequest& r) {
        return reportHas(r, "beginDate") ? hisStudentsLeader(r) : hisStudentsCounselor(r);
    });
    const auto hisCoursesLeader = sumHandler({his + "getStdCourseSum", {"stdId", "termId", "signStatus", "beginDate", "endDate"},
                                              false, "stdCourseSumList", ofStudent, byCourse, courseHead, leaderRate, studentCheck, SumRoute::OneStudent});
    const auto hisCoursesCounselor = sumHandler({his + "getStdCourseSum", {"stdId", "termId", "signStatus"}, false,
                                                 "stdCourseSumList", ofStudent, byCourse, courseHead, textRate, studentCheck, SumRoute::OneStudent});
    server.setHandler(his + "getStdCourseSum", [hisCoursesLeader, hisCoursesCounselor](const DevRequest& r) {
        return reportHas(r, "beginDate") ? hisCoursesLeader(r) : hisCoursesCounselor(r);
    });
    server.setHandler(his + "getStdSignDetail", lessonsHandler(false));
}
