// Seeded random runs of actions on the demo school, the rules after each step (DemoRuns.h).
#include "DemoRuns.h"

#include "devserver/ActivityWorld.h"
#include "devserver/CourseSignWorld.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DemoSchool.h"
#include "devserver/DormCheckWorld.h"

#include <QJsonArray>
#include <QRandomGenerator64>
#include <QRegularExpression>

#include <algorithm>

namespace demoworld::runs {

using schoolrules::School;
using schoolrules::Walk;
using schoolrules::eachObject;
using schoolrules::idOf;
using schoolrules::readAs;

namespace {

constexpr qint64 kMe = DemoAccounts::kStudent;
constexpr qint64 kMine = DemoAccounts::kStudentRecordId;

// The objects of a reply that hold every key of `keys`.
QList<QJsonObject> objectsWith(const QJsonObject& data, const QStringList& keys)
{
    QList<QJsonObject> found;
    eachObject(data, [&](const QJsonObject& o) {
        if (std::all_of(keys.cbegin(), keys.cend(), [&](const QString& k) { return o.contains(k); })) found << o;
    });
    return found;
}

template <typename T>
const T& chosen(const QList<T>& from, quint32 pick) { return from.at(int(pick % quint32(from.size()))); }

QString at(const QDateTime& t) { return t.toString(kTimeFormat); }

// What one step did, and whom it touched.
struct Done {
    QString said;
    QList<qint64> touched{kMine};
};

// Whether a step changed the school: a route that took its action, or the clock moved.
bool tookEffect(const QString& said) { return said.endsWith(QLatin1String(": done")); }

class Runner {
public:
    explicit Runner(School& s) : m_s(s) {}

    Done take(const Step& step)
    {
        switch (step.act) {
        case Act::SignStart: return signLesson(step, 1);
        case Act::SignEnd: return signLesson(step, 2);
        case Act::StaffChange: return staffChange(step);
        case Act::LeaveAsk: return leaveAsk(step);
        case Act::LeaveDecide: return leaveDecide(step);
        case Act::ReSignAsk: return reSignAsk(step);
        case Act::ReSignDecide: return reSignDecide(step);
        case Act::Evaluate: return evaluate(step);
        case Act::CheckPublish: return checkPublish(step);
        case Act::CheckSign: return checkSign(step);
        case Act::ActivityJoin: return activityJoin(step);
        case Act::ActivitySign: return activitySign(step);
        case Act::ClockOn: return clockTo(now().addSecs(60 * (10 + step.pick % 300)));
        case Act::ClockMidnight:
            return clockTo(QDateTime(today().addDays(1), QTime(0, 5)).addSecs(60 * (step.pick % 600)));
        case Act::ClockWeekend: {
            QDate d = today().addDays(1);
            while (d.dayOfWeek() < 6) d = d.addDays(1);
            return clockTo(QDateTime(d.addDays(step.how % 2), QTime(8, 0)).addSecs(60 * (step.pick % 780)));
        }
        case Act::ClockHoliday: {
            // The next closed day of this term (the clock never leaves the term).
            const QDate last = DemoSchool::currentTerm(today()).end;
            QDate d = today().addDays(1);
            while (d <= last && !DemoSchool::schoolClosed(d)) d = d.addDays(1);
            if (d > last) return {QStringLiteral("no closed day left in the term")};
            return clockTo(QDateTime(d, QTime(8, 0)).addSecs(60 * (step.pick % 780)));
        }
        }
        return {};
    }

private:
    QDateTime now()
    {
        m_s.server.clock().tick();
        return m_s.server.clock().now();
    }
    QDate today() { return now().date(); }
    Done clockTo(const QDateTime& t)
    {
        reach(t);
        return {QStringLiteral("the clock at ") + at(now())};
    }
    // The clock moved on to `t` when it is earlier.
    void reach(const QDateTime& t)
    {
        if (t <= now()) return;
        m_s.server.clock().setNow(t);
        moved = true;
    }

public:
    bool moved = false;   // the clock moved far in the last step taken

private:
    Got act(qint64 userId, const QString& path, const QJsonObject& params) { return callOn(m_s.server, userId, kService + path, params); }
    QJsonObject read(qint64 userId, const QString& path, const QJsonObject& params)
    {
        return readAs(m_s, userId, kService + path, params).data;
    }
    static QString outcome(const Got& g) { return g.ok ? QStringLiteral("done") : QStringLiteral("refused (%1)").arg(g.message); }

    // Right answers to the questions served, as `right` knows them.
    template <typename World>
    static QJsonArray rightAnswers(const QJsonObject& served, const World& right)
    {
        QJsonArray answers;
        for (const QJsonValue& v : served.value("questionList").toArray()) {
            const qint64 id = idOf(v.toObject(), "questionId");
            QStringList options;
            if (const auto q = right(id))
                for (qint64 option : q->right) options << QString::number(option);
            answers.append(QJsonObject{{"questionId", id}, {"answer", options.join(QLatin1Char(','))}});
        }
        return answers;
    }

    QList<QJsonObject> myLessonsToday()
    {
        return objectsWith(read(kMe, "rptCourseSignStdCurService/getStdSignDetail", {{"userId", kMe}, {"stdId", kMine}}),
                           {"stdPlanId", "beginTime", "endTime"});
    }

    Done signLesson(const Step& step, int end)
    {
        QList<QPair<QJsonObject, QDateTime>> open;   // a lesson and the moment its window closes
        for (const QJsonObject& l : myLessonsToday()) {
            const QDateTime t = timeOf(l.value(end == 1 ? "beginTime" : "endTime"));
            const QDateTime closes = t.addSecs(15 * 60);
            if (closes > now() && !l.contains(end == 1 ? "firstSignTime" : "lastSignTime")) open << qMakePair(l, closes);
        }
        if (open.isEmpty()) return {QStringLiteral("no lesson to sign")};
        const auto& [lesson, closes] = chosen(open, step.pick);
        const QDateTime opens = timeOf(lesson.value(end == 1 ? "beginTime" : "endTime")).addSecs(end == 1 ? -15 * 60 : -10 * 60);
        reach(opens.addSecs(step.how % quint32(opens.secsTo(closes) - 60)));
        const qint64 plan = idOf(lesson, "stdPlanId");
        const QString what = QStringLiteral("%1 %2 at its %3, at %4")
                                 .arg(lesson.value("courseName").toString(), lesson.value("beginTime").toString(),
                                      end == 1 ? QStringLiteral("start") : QStringLiteral("end"), at(now()));
        const Got served = act(kMe, "stdCourseSignService/getRandomQuestion", {{"stdPlanId", plan}, {"signType", end}});
        if (!served.ok) return {what + QStringLiteral(": questions ") + outcome(served)};
        const auto world = m_s.server.world<CourseSignWorld>();
        const Got answered = act(kMe, "stdCourseSignService/answerQuestion",
                                 {{"stdPlanId", plan}, {"signType", end},
                                  {"answerList", rightAnswers(served.data, [&](qint64 id) { return world->question(id); })}});
        return {what + QLatin1String(": ") + outcome(answered)};
    }

    Done staffChange(const Step& step)
    {
        const qint64 state = step.how % 5;
        QList<QJsonObject> plans;
        qint64 by = DemoAccounts::kTeacher;
        if (step.how % 2 == 0) {
            const qint64 tch = DemoAccounts::kTeacherRecordId;
            for (const QJsonObject& l : objectsWith(read(by, "rptCourseSignTchCurService/getTchCourseSum", {{"tchId", tch}}), {"dayNumId"})) {
                for (const QJsonObject& c : objectsWith(read(by, "rptCourseSignTchCurService/getTchCourseClassSum",
                                                             {{"tchId", tch}, {"dayNumId", l.value("dayNumId")}}),
                                                        {"classId"}))
                    plans << objectsWith(read(by, "rptCourseSignTchCurService/getStdSignDetail",
                                              {{"tchId", tch}, {"dayNumId", l.value("dayNumId")}, {"classId", c.value("classId")}, {"signStatus", 9}}),
                                         {"stdPlanId", "stdId"});
            }
        } else {
            by = DemoAccounts::kCounselor;
            const QList<DemoSchool::Student> roster = DemoSchool::roster(DemoAccounts::kClassId, m_s.server.fixtureDir());
            const qint64 stdId = step.pick % 3 == 0 || roster.isEmpty() ? kMine : chosen(roster, step.pick / 3).stdId;
            plans = objectsWith(read(by, "rptCourseSignSchCurService/getStdSignDetail", {{"userId", by}, {"stdId", stdId}, {"signStatus", 9}}),
                                {"stdPlanId", "stdId"});
        }
        if (plans.isEmpty()) return {QStringLiteral("no lesson for %1 to change").arg(by)};
        const QJsonObject& plan = chosen(plans, step.pick);
        const Got got = act(by, "stdCourseSignService/updateSignStatusBatch",
                            {{"userId", by}, {"updList", QJsonArray{QJsonObject{{"stdPlanId", plan.value("stdPlanId")}, {"signStatus", state}}}}});
        return {QStringLiteral("%1 sets %2's %3 %4 to %5: %6")
                    .arg(by).arg(plan.value("stdName").toString(), plan.value("courseName").toString(), plan.value("beginTime").toString())
                    .arg(state).arg(outcome(got)),
                {idOf(plan, "stdId")}};
    }

    Done leaveAsk(const Step& step)
    {
        const QDate day = today().addDays(step.pick % 4);
        const QString d = day.toString(Qt::ISODate);
        const QString next = day.addDays(1).toString(Qt::ISODate);
        const QPair<QString, QString> spans[] = {{d + " 08:00:00", d + " 11:59:59"},
                                                 {d + " 13:30:00", d + " 17:59:59"},
                                                 {d + " 00:00:00", d + " 23:59:59"},
                                                 {d + " 13:00:00", next + " 11:59:59"}};
        const auto& [begin, end] = spans[step.how % 4];
        const Got got = act(kMe, "stdLeaveService/saveLeaveApplication",
                            {{"stdId", kMine}, {"termId", DemoSchool::kTermId}, {"leaveType", 1 + int(step.pick / 4 % 2)},
                             {"beginTime", begin}, {"endTime", end}, {"leaveContent", QStringLiteral("家中有事")}});
        return {QStringLiteral("leave asked for %1 to %2: %3").arg(begin, end, outcome(got))};
    }

    Done leaveDecide(const Step& step)
    {
        QList<QPair<qint64, QJsonObject>> waiting;
        for (qint64 u : {DemoAccounts::kCounselor, DemoAccounts::kAcademyLeader}) {
            for (const QJsonObject& r : objectsWith(read(u, "stdLeaveService/getLeaveApplicationWaiting",
                                                         {{"queryPara", QJsonObject{{"termId", DemoSchool::kTermId}}}, {"pageNo", 1}, {"pageSize", 100}}),
                                                    {"leaveId", "curNoteId"}))
                waiting << qMakePair(u, r);
        }
        if (waiting.isEmpty()) return {QStringLiteral("no leave waiting")};
        // The student's own requests first, as often as not.
        QList<QPair<qint64, QJsonObject>> mine;
        for (const auto& w : waiting) {
            if (idOf(w.second, "stdId") == kMine) mine << w;
        }
        const auto& [by, r] = chosen(step.pick % 2 == 0 && !mine.isEmpty() ? mine : waiting, step.pick / 2);
        const int decision = step.how % 3 == 0 ? 3 : 2;
        const Got got = act(by, "stdLeaveService/dealStdLeaveApplication",
                            {{"leaveId", r.value("leaveId")}, {"leaveNoteId", r.value("curNoteId")}, {"dealStatus", decision},
                             {"dealDesc", decision == 2 ? QStringLiteral("同意") : QStringLiteral("不同意")}});
        const qint64 stdId = idOf(r, "stdId") > 0 ? idOf(r, "stdId") : kMine;
        return {QStringLiteral("%1 %2 leave %3 (%4 to %5) of student %6: %7")
                    .arg(by).arg(decision == 2 ? QStringLiteral("agrees") : QStringLiteral("refuses")).arg(idOf(r, "leaveId"))
                    .arg(r.value("beginTime").toString(), r.value("endTime").toString()).arg(stdId).arg(outcome(got)),
                {stdId}};
    }

    Done reSignAsk(const Step& step)
    {
        const QList<QJsonObject> offered = objectsWith(read(kMe, "signCourseReqService/getCourseSignReqList", {{"stdId", kMine}}),
                                                       {"stdPlanId", "beginTime"});
        if (offered.isEmpty()) return {QStringLiteral("no lesson offered for a re-sign")};
        const QJsonObject& l = chosen(offered, step.pick);
        const Got got = act(kMe, "signCourseReqService/saveCourseSignReq", {{"stdPlanId", l.value("stdPlanId")}, {"reqReason", QStringLiteral("手机没电")}});
        return {QStringLiteral("re-sign asked for %1 %2: %3").arg(l.value("courseName").toString(), l.value("beginTime").toString(), outcome(got))};
    }

    Done reSignDecide(const Step& step)
    {
        const qint64 t = DemoAccounts::kTeacher;
        QList<QJsonObject> waiting;
        for (const QJsonObject& r : objectsWith(read(t, "signCourseReqService/getCourseSignReqTchList",
                                                     {{"staffId", DemoAccounts::kTeacherRecordId}, {"termId", DemoSchool::kTermId}, {"pageNo", 1}, {"pageSize", 100}}),
                                                {"reqId", "dealStatus"})) {
            if (idOf(r, "dealStatus") == 1) waiting << r;
        }
        if (waiting.isEmpty()) return {QStringLiteral("no re-sign waiting")};
        const QJsonObject& r = chosen(waiting, step.pick);
        const int decision = step.how % 3 == 0 ? 3 : 2;
        const Got got = act(t, "signCourseReqService/dealCourseSignReq", {{"reqId", r.value("reqId")}, {"dealUserId", t}, {"dealStatus", decision}});
        const qint64 stdId = idOf(r, "stdId") > 0 ? idOf(r, "stdId") : kMine;
        return {QStringLiteral("the teacher %1 re-sign %2 (%3): %4")
                    .arg(decision == 2 ? QStringLiteral("agrees") : QStringLiteral("refuses")).arg(idOf(r, "reqId"))
                    .arg(r.value("courseName").toString(), outcome(got)),
                {stdId}};
    }

    Done evaluate(const Step& step)
    {
        QList<QJsonObject> open;
        for (const QJsonObject& l : objectsWith(read(kMe, "evaluateCurService/getEvaluateListForStd", {{"userId", kMe}, {"stdId", kMine}}),
                                                {"stdPlanId", "isEvaluate"})) {
            if (idOf(l, "isEvaluate") == 0) open << l;
        }
        // Today's lessons not yet over may be evaluated later today.
        for (const QJsonObject& l : myLessonsToday()) {
            if (std::none_of(open.cbegin(), open.cend(), [&](const QJsonObject& o) { return idOf(o, "stdPlanId") == idOf(l, "stdPlanId"); })
                && timeOf(l.value("beginTime")) > now())
                open << l;
        }
        if (open.isEmpty()) return {QStringLiteral("nothing to evaluate")};
        const QJsonObject& l = chosen(open, step.pick);
        for (const QJsonObject& lesson : myLessonsToday()) {
            if (idOf(lesson, "stdPlanId") == idOf(l, "stdPlanId"))
                reach(DemoSchool::evaluationOpens(timeOf(lesson.value("endTime"))).addSecs(60 * (step.how % 40)));
        }
        const Got got = act(kMe, "evaluateCurService/saveEvaluate",
                            {{"stdPlanId", l.value("stdPlanId")}, {"evaluateLevel", 1 + int(step.how % 5)}, {"evaluateTagIds", "1,2"}});
        return {QStringLiteral("evaluates %1 %2 at %3: %4").arg(l.value("courseName").toString(), l.value("beginTime").toString(), at(now()), outcome(got))};
    }

    Done checkPublish(const Step& step)
    {
        QDateTime begin = now().addSecs(60 * (5 + step.pick % 240));
        begin.setTime(QTime(begin.time().hour(), begin.time().minute()));
        const QDateTime end = begin.addSecs(60 * (10 + step.how % 30));
        if (end.date() != today()) return {QStringLiteral("no time left today for a check")};
        const QString day = begin.date().toString(Qt::ISODate);
        const Got got = act(DemoAccounts::kTeacher, "SignDormitoryService/publishSignDormitory",
                            {{"userId", DemoAccounts::kTeacher}, {"signDate", day}, {"beginTime", at(begin)}, {"endTime", at(end)},
                             {"classList", QJsonArray{DemoAccounts::kClassId}}, {"rangName", "软件2301"}});
        return {QStringLiteral("the teacher publishes a check %1 to %2: %3").arg(at(begin), end.toString("HH:mm"), outcome(got))};
    }

    Done checkSign(const Step& step)
    {
        QList<QJsonObject> open;
        for (const QJsonObject& e : objectsWith(read(kMe, "SignDormitoryService/getStdSignDormitoryList", {{"userId", kMe}}),
                                                {"signDorId", "beginTime", "endTime"})) {
            if (timeOf(e.value("endTime")) > now().addSecs(60) && idOf(e, "signStatus") == 0) open << e;
        }
        if (open.isEmpty()) return {QStringLiteral("no night check to sign")};
        const QJsonObject& e = chosen(open, step.pick);
        const QDateTime begin = timeOf(e.value("beginTime"));
        reach(begin.addSecs(qMin<qint64>(step.how % 600, begin.secsTo(timeOf(e.value("endTime"))) / 2)));
        const QString what = QStringLiteral("signs check %1 at %2").arg(idOf(e, "rptSignDorId")).arg(at(now()));
        const Got served = act(kMe, "SignDormitoryService/getRandomQuestion", {{"userId", kMe}, {"signDorId", e.value("signDorId")}});
        if (!served.ok) return {what + QStringLiteral(": questions ") + outcome(served)};
        const auto world = m_s.server.world<DormCheckWorld>();
        const Got got = act(kMe, "SignDormitoryService/answerQuestion",
                            {{"userId", kMe}, {"signDorId", e.value("signDorId")},
                             {"answerList", rightAnswers(served.data, [&](qint64 id) { return world->question(id); })}});
        return {what + QLatin1String(": ") + outcome(got)};
    }

    QList<QJsonObject> rolesOf(qint64 activityId)
    {
        return objectsWith(read(kMe, "activityService/getActivityDetailStd", {{"stdId", kMine}, {"activityId", activityId}}), {"actRoleId"});
    }

    Done activityJoin(const Step& step)
    {
        QList<QPair<QJsonObject, QJsonObject>> open;   // an activity and a role open to the student
        for (const QJsonObject& a : objectsWith(read(kMe, "activityService/getActivityForStdAll",
                                                     {{"stdId", kMine}, {"termId", DemoSchool::kTermId}, {"pageNo", 1}, {"pageSize", 100}}),
                                                {"activityId", "beginTime"})) {
            for (const QJsonObject& r : rolesOf(idOf(a, "activityId"))) {
                if (idOf(r, "enrollAble") == 1) open << qMakePair(a, r);
            }
        }
        if (open.isEmpty()) return {QStringLiteral("no activity open to join")};
        const auto& [a, r] = chosen(open, step.pick);
        const Got got = act(kMe, "activityService/stdEnrollAct", {{"stdId", kMine}, {"userId", kMe}, {"actRoleId", r.value("actRoleId")}, {"stdResume", ""}});
        return {QStringLiteral("joins %1 (%2) as %3: %4")
                    .arg(a.value("activityName").toString(), a.value("beginTime").toString(), r.value("actRoleName").toString(), outcome(got))};
    }

    Done activitySign(const Step& step)
    {
        QList<QPair<QJsonObject, QJsonObject>> held;   // an activity and the student's role in it
        for (const QJsonObject& a : objectsWith(read(kMe, "activityService/getActivityForStdSelf",
                                                     {{"stdId", kMine}, {"termId", DemoSchool::kTermId}, {"pageNo", 1}, {"pageSize", 100}}),
                                                {"activityId", "beginTime", "endTime"})) {
            for (const QJsonObject& r : rolesOf(idOf(a, "activityId"))) {
                if (idOf(r, "isExist") == 1) held << qMakePair(a, r);
            }
        }
        if (held.isEmpty()) return {QStringLiteral("no activity of the student's to sign")};
        const auto& [a, r] = chosen(held, step.pick);
        const int type = 1 + int(step.how % 2);
        const QJsonObject params{{"stdId", kMine}, {"userId", kMe}, {"actRoleId", r.value("actRoleId")}, {"signType", type}};
        Got served = act(kMe, "activityService/getRandomQuestion", params);
        if (!served.ok) {
            // Not yet in its window: the clock moves to the moment the window of that end is at.
            reach(timeOf(a.value(type == 1 ? "beginTime" : "endTime")));
            served = act(kMe, "activityService/getRandomQuestion", params);
        }
        const QString what = QStringLiteral("signs %1 at its %2, at %3").arg(a.value("activityName").toString(),
                                                                            type == 1 ? QStringLiteral("start") : QStringLiteral("end"), at(now()));
        if (!served.ok) return {what + QStringLiteral(": questions ") + outcome(served)};
        QJsonObject answer = params;
        answer.insert("answerList", rightAnswers(served.data, [](qint64 id) { return ActivityWorld::question(id); }));
        return {what + QLatin1String(": ") + outcome(act(kMe, "activityService/answerQuestion", answer))};
    }

    School& m_s;
};

} // namespace

QString nameOf(Act act)
{
    static const char* const names[kActs] = {"sign at the start", "sign at the end", "a staff change", "leave asked",
                                             "leave decided", "re-sign asked", "re-sign decided", "an evaluation",
                                             "a check published", "a check signed", "an activity joined", "an activity signed",
                                             "the clock on", "across midnight", "into a weekend", "into the holiday"};
    return QString::fromLatin1(names[int(act)]);
}

QString describe(const Step& step) { return QStringLiteral("%1 (%2, %3)").arg(nameOf(step.act)).arg(step.pick).arg(step.how); }

Steps stepsOf(quint64 seed, int count)
{
    QRandomGenerator64 rng(seed);
    Steps steps;
    for (int i = 0; i < count; ++i) {
        // The clock's long moves come less often than the school's actions.
        const quint32 roll = rng.bounded(100u);
        Act act = Act(rng.bounded(quint32(Act::ClockOn) + 1));
        if (roll < 4) act = Act::ClockMidnight;
        else if (roll < 6) act = Act::ClockWeekend;
        else if (roll < 7) act = Act::ClockHoliday;
        steps << Step{act, quint32(rng.generate()), quint32(rng.generate())};
    }
    return steps;
}

QDateTime startOf(quint64 seed)
{
    const QDateTime starts[] = {
        QDateTime(QDate(2026, 12, 16), QTime(7, 40)),   // a Wednesday morning, the demo's day
        QDateTime(QDate(2026, 12, 14), QTime(13, 30)),  // a Monday afternoon
        QDateTime(QDate(2026, 12, 18), QTime(18, 0)),   // a Friday evening before the weekend
        QDateTime(QDate(2026, 12, 30), QTime(21, 0)),   // the evening before the New Year's holiday
        QDateTime(QDate(2026, 11, 25), QTime(7, 45)),   // a morning of November
    };
    return starts[seed % std::size(starts)];
}

QStringList stepRules()
{
    return {QStringLiteral("nothing dated after the clock"),
            QStringLiteral("leave never under a sign"),
            QStringLiteral("course sign counts equal to the lessons they open"),
            QStringLiteral("课程表 is the histories"),
            QStringLiteral("one night check per person and per class at a time"),
            QStringLiteral("an agreed request's lessons read 请假 in every route"),
            QStringLiteral("no evaluation from a seat not attended"),
            QStringLiteral("nothing on a day the school is closed"),
            QStringLiteral("no lesson on a weekend"),
            QStringLiteral("nobody in two places at once")};
}

QStringList Outcome::rulesBroken() const
{
    QStringList names;
    for (const QString& f : faults) {
        const QString name = f.section(QStringLiteral(": "), 0, 0);
        if (!names.contains(name)) names << name;
    }
    return names;
}

namespace {
// The faults of a small walk after a step.
QStringList faultsAfter(School& s, const QList<qint64>& touched)
{
    Walk w;
    schoolrules::walkTouched(s, w, touched);
    QStringList faults = schoolrules::faultsOf(w, stepRules());
    for (const QString& u : w.unread) faults << QStringLiteral("a read failed: ") + u;
    return faults;
}
} // namespace

Outcome run(const QDateTime& start, const Steps& steps, bool wholeWalk)
{
    Outcome out;
    const auto sort = [&](const QStringList& faults, int at) {
        out.faults << faults;
        if (!out.faults.isEmpty()) out.failedAt = at;
        return out.faults.isEmpty();
    };
    const auto school = schoolrules::schoolAt(start);
    if (!sort(faultsAfter(*school, {kMine}), -1)) return out;
    Runner runner(*school);
    for (int i = 0; i < steps.size(); ++i) {
        runner.moved = false;
        const Done done = runner.take(steps.at(i));
        out.log << QStringLiteral("%1. %2: %3").arg(i + 1).arg(describe(steps.at(i)), done.said);
        // A step refused, or with nothing to do, changed nothing to check again.
        if (!runner.moved && !tookEffect(done.said)) continue;
        QList<qint64> touched = done.touched;
        if (!touched.contains(kMine)) touched << kMine;
        if (!sort(faultsAfter(*school, touched), i)) return out;
    }
    if (wholeWalk) {
        Walk w;
        schoolrules::walkAt(*school, w);
        QStringList faults;
        for (const QString& v : schoolrules::verdictOf(w)) {
            // The verdict says "<rule> (<n>): <faults>"; the rule's name leads.
            const int cut = v.indexOf(QStringLiteral(" ("));
            const QString rule = cut > 0 ? v.left(cut) : QString();
            faults << (schoolrules::ruleNamed(rule) ? rule + QStringLiteral(": ") + v.mid(v.indexOf(QStringLiteral("): ")) + 3)
                                                    : QStringLiteral("the whole walk: ") + v);
        }
        sort(faults, int(steps.size()));
    }
    return out;
}

Steps shrink(const Steps& steps, const std::function<std::optional<int>(const Steps&)>& failsAt, int budget)
{
    const std::optional<int> first = failsAt(steps);
    if (!first) return steps;
    Steps shortest = steps.mid(0, qBound(0, *first + 1, int(steps.size())));
    --budget;
    bool dropped = true;
    while (dropped && budget > 0) {
        dropped = false;
        for (int i = 0; i < shortest.size() && budget > 0; ++i) {
            Steps without = shortest;
            without.removeAt(i);
            --budget;
            if (const std::optional<int> at = failsAt(without)) {
                shortest = without.mid(0, qBound(0, *at + 1, int(without.size())));
                dropped = true;
                --i;
            }
        }
    }
    return shortest;
}

QString told(quint64 seed, const QDateTime& start, const Steps& steps, const Outcome& out)
{
    QStringList lines;
    lines << QStringLiteral("seed %1, started at %2, fails %3 of the shortest run of %4 steps:")
                 .arg(seed).arg(at(start))
                 .arg(out.failedAt < 0 ? QStringLiteral("before any step")
                      : out.failedAt >= steps.size() ? QStringLiteral("in the whole walk at the end")
                                                     : QStringLiteral("after step %1").arg(out.failedAt + 1))
                 .arg(steps.size());
    lines << out.log;
    // A few faults of each rule broken, and how many there are.
    for (const QString& rule : out.rulesBroken()) {
        const QStringList ofRule = out.faults.filter(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(rule) + QStringLiteral(": ")));
        lines << QStringLiteral("%1 (%2 faults):").arg(rule).arg(ofRule.size());
        for (const QString& f : ofRule.mid(0, 4)) lines << QStringLiteral("  ") + f.mid(rule.size() + 2);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace demoworld::runs
