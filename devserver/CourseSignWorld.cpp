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

CourseSignWorld::CourseSignWorld(const QDateTime& now, std::shared_ptr<LessonRegister> lessons)
    : m_now(now), m_register(lessons ? std::move(lessons) : std::make_shared<LessonRegister>(now.date(), QString()))
{
    m_fixtureDir = m_register->fixtureDir();
    seed();
    // The new days the register already holds come with the first tick.
    for (const LessonRegister::Lesson& l : m_register->lessons()) {
        if (l.newDay) break;
        ++m_registerRead;
    }
}

CourseSignWorld::~CourseSignWorld() = default;

std::shared_ptr<CourseSignWorld> CourseSignWorld::install(DevServer& server)
{
    auto world = std::make_shared<CourseSignWorld>(server.clock().now(), LessonRegister::of(server));
    world->m_store = &server.uploads();
    world->seedReports(world->m_fixtureDir);
    world->routes(server, world);
    world->teacherRoutes(server, world);
    world->reportRoutes(server, world);
    server.clock().follow<CourseSignWorld>(world, [](CourseSignWorld& w, const QDateTime& now) { w.tick(now); });
    server.addWorld(world);
    return world;
}

QString CourseSignWorld::attendanceKey(qint64 stdId, qint64 courseId, const QDateTime& lessonBegin)
{
    return QStringLiteral("%1/%2/%3").arg(stdId).arg(courseId).arg(worldTime(lessonBegin));
}

QSet<QString> CourseSignWorld::attendance() const
{
    QMutexLocker lock(&m_mutex);
    QSet<QString> out;
    for (const PlanEntry& p : m_plans) {
        const qint64 state = p.record.value("signStatus").toInteger();
        const bool signedAnEnd = p.record.contains("firstSignTime") || p.record.contains("lastSignTime");
        if ((!p.stateSet || state < 1 || state > 3) && !signedAnEnd) continue;
        out.insert(attendanceKey(p.record.value("stdId").toInteger(), p.record.value("courseId").toInteger(),
                                 p.begin));
    }
    return out;
}

QJsonObject CourseSignWorld::makePlan(qint64 planId, qint64 stdId, const QString& courseName, qint64 courseId,
                                      qint64 addressId, const QString& classroom, const QDate& day, const QTime& begin,
                                      const QTime& end) const
{
    // The student and the class are the school's; the caller names the course's teacher.
    const std::optional<DemoSchool::Student> who = DemoSchool::studentOfRecord(stdId, m_fixtureDir);
    const qint64 classId = who ? who->classId : kClassId;
    const std::optional<DemoSchool::SchoolClass> cls = DemoSchool::schoolClass(classId, m_fixtureDir);
    return QJsonObject{
        {"stdPlanId", planId}, {"stdId", stdId}, {"stdCd", who ? who->code : QString()},
        {"stdName", who ? who->name : QString()}, {"academyId", cls ? cls->academyId : kAcademyId},
        {"academyName", cls ? cls->academyName : DemoSchool::academyName(kAcademyId)},
        {"majorId", cls ? cls->majorId : 0}, {"majorName", cls ? cls->majorName : QString()},
        {"classId", classId}, {"className", cls ? cls->className : DemoSchool::className(classId)},
        {"courseId", courseId}, {"courseName", courseName},
        {"courseType", 1}, {"courseCredit", "4.0"}, {"tchId", kTeacherId}, {"tchName", DemoSchool::staffOfRecord(kTeacherId)->name},
        {"addressId", addressId}, {"classroomName", classroom},
        {"beginTime", worldTime(day, begin)}, {"endTime", worldTime(day, end)},
        {"signStatus", 0}, {"signStatusName", "未签到"}, {"dealStatus", 0},
        {"firstDealStatusId", 0}, {"firstDealStatusName", "未签到"}, {"firstDealStatusUrl", worldDealIcon(0)},
        {"lastDealStatusId", 0}, {"lastDealStatusName", "未签到"}, {"lastDealStatusUrl", worldDealIcon(0)},
    };
}

QJsonObject CourseSignWorld::makeSchoolPlan(qint64 planId, qint64 stdId, qint64 courseId, const QDate& day,
                                            const QTime& begin, const QTime& end) const
{
    const DemoSchool::Course* c = DemoSchool::course(courseId);
    QJsonObject plan = makePlan(planId, stdId, c->name, c->id, c->addressId, c->room, day, begin, end);
    plan["tchId"] = c->staffId;
    plan["tchName"] = c->teacher;
    plan["courseCredit"] = c->credit;
    return plan;
}

QJsonObject CourseSignWorld::makeStudentPlan(const DemoSchool::Lesson& l) const
{
    return makeSchoolPlan(l.planId, kStudentStdId, l.courseId, l.day, l.begin, l.end);
}

void CourseSignWorld::seed()
{
    const QDate today = m_now.date();
    // The demo student's lessons of the term, as the register holds them, by their plans.
    QHash<qint64, DemoSchool::Lesson> lessons;
    for (const LessonRegister::Lesson& l : m_register->lessons()) {
        if (l.demoPlanId && !l.newDay) lessons.insert(l.demoPlanId, {l.demoPlanId, l.courseId, l.day, l.begin, l.end});
    }
    const auto windowed = [this](const DemoSchool::Lesson& l) {
        QJsonObject plan = makeStudentPlan(l);
        setWindows(plan, l.beginAt(), l.endAt());
        return plan;
    };
    const auto signEnd = [](QJsonObject& plan, const char* end, const QDateTime& at) {
        const QString prefix = QString::fromLatin1(end);
        plan[prefix + "SignTime"] = worldTime(at);
        plan[prefix + "DealStatusId"] = 1;
        plan[prefix + "DealStatusName"] = "已签到";
        plan[prefix + "DealStatusUrl"] = worldDealIcon(1);
    };

    // Today's five lessons at their pairs: each shows what the student did by the clock's time.
    // 高等数学 (08:00): not signed.
    addSeeded(kStartSignPlan, kStudentUserId, windowed(lessons.value(kStartSignPlan)));
    // 大学英语 (10:00): the start sign made at 09:52; the end sign still to make.
    {
        const DemoSchool::Lesson& l = lessons[kEndSignPlan];
        QJsonObject english = windowed(l);
        signEnd(english, "first", l.beginAt().addSecs(-8 * 60));
        addSeeded(kEndSignPlan, kStudentUserId, english);
    }
    // A lesson signed at both ends, the given minutes before its begin and before its end.
    auto signedAtBothEnds = [&](qint64 plan, int minutesBeforeBegin, int minutesBeforeEnd) {
        const DemoSchool::Lesson& l = lessons[plan];
        QJsonObject row = windowed(l);
        signEnd(row, "first", l.beginAt().addSecs(-minutesBeforeBegin * 60));
        signEnd(row, "last", l.endAt().addSecs(-minutesBeforeEnd * 60));
        row["signStatus"] = 1;
        row["signStatusName"] = "已签到";
        addSeeded(plan, kStudentUserId, row);
    };
    // 大学物理 (14:00).
    signedAtBothEnds(kSignedPlan, 5, 4);
    // 程序设计基础 (16:00). (No leave stands today: the student attends the afternoon, and a
    // request reads as away for its whole half day.)
    signedAtBothEnds(kAfternoonPlan, 3, 5);
    // 数据结构 (19:00), the evening lesson: nothing done yet.
    addSeeded(kLaterPlan, kStudentUserId, windowed(lessons.value(kLaterPlan)));
    // Yesterday's lesson: never signed (none on the term's first day).
    if (lessons.contains(kClosedPlan)) addSeeded(kClosedPlan, kStudentUserId, windowed(lessons.value(kClosedPlan)));

    // Earlier lessons of the term, for the history: every lesson of the demo day's weekday of
    // the two weeks before (the English lesson of two weeks ago is the teaching side's). The
    // counselor gave leave for the morning a week ago and the afternoon two weeks ago, on the
    // student's agreed requests of those half days.
    const struct {
        qint64 plan;
        qint64 status;
    } past[] = {{kPastPlans + 0, 1},  {kPastPlans + 1, 4},  {kPastPlans + 2, 4},  {kPastPlans + 3, 0},
                {kMorePastPlans + 0, 2}, {kMorePastPlans + 1, 1}, {kMorePastPlans + 2, 4}, {kMorePastPlans + 3, 4},
                {kMorePastPlans + 4, 4}};
    for (const auto& p : past) {
        // Only lessons of this term: in its first two weeks there are fewer.
        if (!lessons.contains(p.plan)) continue;
        const DemoSchool::Lesson& l = lessons[p.plan];
        QJsonObject lesson = windowed(l);
        if (p.status == 1) lesson["firstSignTime"] = worldTime(l.beginAt().addSecs(-5 * 60));
        if (p.status == 2) lesson["firstSignTime"] = worldTime(l.beginAt().addSecs(8 * 60));
        if (p.status == 1 || p.status == 2) lesson["lastSignTime"] = worldTime(l.endAt().addSecs(-5 * 60));
        lesson["signStatus"] = p.status;
        lesson["signStatusName"] = worldStatusName(p.status);
        if (p.status == 4) {
            // Leave is entered by the class's counselor: the record names who changed it.
            lesson["updUserId"] = kChangedByUserId;
            lesson["updUserName"] = DemoSchool::nameOfUser(kChangedByUserId);
        }
        addSeeded(p.plan, kStudentUserId, lesson);
    }

    const DemoSchool::Lesson& math = lessons[kStartSignPlan];
    QJsonObject other = makeSchoolPlan(kOtherStudentPlan, kOtherStudentStdId, 301, today, math.begin, math.end);
    setWindows(other, math.beginAt(), math.endAt());
    addSeeded(kOtherStudentPlan, 10002, other);

    m_bank = {
        // Questions true of every lesson: the student's lessons have teachers and rooms of their own.
        {101, 1, "上课签到需要打开手机的哪项功能？", {{1011, "定位"}, {1012, "蓝牙"}, {1013, "闹钟"}, {1014, "录音"}}, {1011}},
        {102, 1, "签到成功后可以在哪里查看记录？", {{1021, "签到历史"}, {1022, "通讯录"}, {1023, "校园新闻"}}, {1021}},
        {103, 1, "上课签到应在什么时间完成？", {{1031, "签到时间窗口内"}, {1032, "任意时间"}, {1033, "下课后一天内"}}, {1031}},
        {104, 1, "签到时所选的位置应在？", {{1041, "上课地点附近"}, {1042, "宿舍"}, {1043, "任意地点"}}, {1041}},
        {105, 2, "以下哪些行为符合课堂纪律？", {{1051, "按时到课"}, {1052, "认真听讲"}, {1053, "代人签到"}, {1054, "上课玩手机"}},
         {1051, 1052}},
        {106, 2, "签到答题错误后可以？", {{1061, "进行人脸识别"}, {1062, "申请补签"}, {1063, "请同学代签"}}, {1061, 1062}},
    };
    seedTeaching();
    refreshAll();
}

namespace {
QDateTime planTime(const QJsonObject& plan, const QString& key)
{
    return worldParse(plan.value(key).toString());
}
} // namespace

QString CourseSignWorld::nowText() const { return worldTime(m_now); }

void CourseSignWorld::tick(const QDateTime& now)
{
    QMutexLocker lock(&m_mutex);
    const bool back = now < m_now;
    m_now = now;
    m_register->reach(now.date());
    const QList<LessonRegister::Lesson> added = m_register->lessons(m_registerRead);
    m_registerRead += int(added.size());
    for (const LessonRegister::Lesson& l : added) addNewLesson(l);
    if (!added.isEmpty() || back || (m_nextDue.isValid() && m_nextDue <= now)) refreshAll();
}

void CourseSignWorld::addNewLesson(const LessonRegister::Lesson& at)
{
    if (at.demoClasses()) m_lessons.insert(at.id, teachingLesson(at));
    for (const LessonRegister::Seat& seat : at.seats) {
        QJsonObject plan = makeSchoolPlan(seat.planId, seat.stdId, at.courseId, at.day, at.begin, at.end);
        setWindows(plan, at.beginAt(), at.endAt());
        if (seat.firstSign.isValid()) plan["firstSignTime"] = worldTime(seat.firstSign);
        if (seat.lastSign.isValid()) plan["lastSignTime"] = worldTime(seat.lastSign);
        addSeeded(seat.planId, seat.userId, plan, at.demoClasses() ? at.id : 0);
    }
}

void CourseSignWorld::setWindows(QJsonObject& plan, const QDateTime& begin, const QDateTime& end)
{
    const DemoSchool::Window first = DemoSchool::startSignWindow(begin);
    const DemoSchool::Window last = DemoSchool::endSignWindow(end);
    plan["firstBeginTime"] = worldTime(first.begin);
    plan["firstEndTime"] = worldTime(first.end);
    plan["lastBeginTime"] = worldTime(last.begin);
    plan["lastEndTime"] = worldTime(last.end);
}

void CourseSignWorld::addSeeded(qint64 planId, qint64 ownerUserId, const QJsonObject& record, qint64 lessonId,
                                const QDateTime& stateAt)
{
    PlanEntry p;
    p.ownerUserId = ownerUserId;
    p.record = record;
    p.lessonId = lessonId;
    p.stateAt = stateAt;
    readMoments(p);
    m_reportIndexStale = true;
    // Leave is given by a person; every other seeded state is the one the signs give.
    p.stateSet = stateAt.isValid() || record.value("signStatus").toInteger() == 4;
    // What it shows as of the clock comes with the refreshAll() every caller ends with.
    m_plans.insert(planId, p);
}

void CourseSignWorld::readMoments(PlanEntry& p)
{
    p.begin = planTime(p.record, "beginTime");
    p.end = planTime(p.record, "endTime");
    p.firstSign = planTime(p.record, "firstSignTime");
    p.lastSign = planTime(p.record, "lastSignTime");
    p.lastWindowEnd = planTime(p.record, "lastEndTime");
    p.shown = {};
}

void CourseSignWorld::refresh(PlanEntry& p)
{
    PlanEntry::Shown shown;
    shown.made = true;
    shown.first = p.record.contains("firstSignTime") && DemoSchool::happened(p.firstSign, m_now);
    shown.last = p.record.contains("lastSignTime") && DemoSchool::happened(p.lastSign, m_now);
    const bool bySigns = !p.stateSet || !DemoSchool::happened(p.stateAt, m_now);
    // The state the signs made so far give, by the one rule.
    if (bySigns) {
        shown.state = DemoSchool::signState(shown.first ? p.firstSign : QDateTime(), shown.last ? p.lastSign : QDateTime(),
                                            p.begin, p.end, m_now);
    }
    if (shown == p.shown) return;
    p.shown = shown;
    QJsonObject d = p.record;
    for (const char* end : {"first", "last"}) {
        const QString prefix = QString::fromLatin1(end);
        const bool made = end[0] == 'f' ? shown.first : shown.last;
        if (!made) d.remove(prefix + "SignTime");
        d[prefix + "DealStatusId"] = made ? 1 : 0;
        d[prefix + "DealStatusName"] = worldStatusName(made ? 1 : 0);
        d[prefix + "DealStatusUrl"] = worldDealIcon(made ? 1 : 0);
    }
    if (bySigns) {
        const qint64 state = shown.state;
        d["signStatus"] = state;
        d["signStatusName"] = worldStatusName(state);
        d.remove("updUserId");
        d.remove("updUserName");
    }
    p.detail = d;
}

void CourseSignWorld::refreshAll()
{
    m_nextDue = {};
    for (PlanEntry& p : m_plans) {
        refresh(p);
        // A start sign without an end sign reads 早退 once the end window has closed.
        const QDateTime windowClosed = p.lastWindowEnd.addSecs(1);
        for (const QDateTime& t : {p.firstSign, p.lastSign, p.stateAt, windowClosed}) {
            if (t.isValid() && t > m_now && (!m_nextDue.isValid() || t < m_nextDue)) m_nextDue = t;
        }
    }
}

void CourseSignWorld::record(PlanEntry& p, const std::function<void(QJsonObject&)>& change, bool setsState)
{
    change(p.record);
    readMoments(p);
    if (setsState) {
        p.stateSet = true;
        p.stateAt = m_now;
    }
    refresh(p);
}

bool CourseSignWorld::windowOpen(const QJsonObject& plan, qint64 signType) const
{
    const QString prefix = signType == 1 ? QStringLiteral("first") : QStringLiteral("last");
    const QDateTime begin = worldParse(plan.value(prefix + "BeginTime").toString());
    const QDateTime end = worldParse(plan.value(prefix + "EndTime").toString());
    return begin.isValid() && end.isValid() && begin <= m_now && m_now <= end;
}

QJsonObject CourseSignWorld::plan(qint64 stdPlanId, View view) const
{
    QMutexLocker lock(&m_mutex);
    const PlanEntry p = m_plans.value(stdPlanId);
    return view == View::Recorded ? p.record : p.detail;
}

QList<qint64> CourseSignWorld::servedQuestions(qint64 stdPlanId, qint64 signType) const
{
    QMutexLocker lock(&m_mutex);
    return m_served.answerable(QStringLiteral("%1/%2").arg(stdPlanId).arg(signType), m_now);
}

std::optional<CourseSignWorld::Question> CourseSignWorld::question(qint64 id) const
{
    return SignQuestions::find(m_bank, id);
}

QList<CourseSignWorld::Upload> CourseSignWorld::uploads() const
{
    QMutexLocker lock(&m_mutex);
    return m_uploads;
}

int CourseSignWorld::answersJudged() const
{
    QMutexLocker lock(&m_mutex);
    return m_judged;
}

void CourseSignWorld::routes(DevServer& server, const std::shared_ptr<CourseSignWorld>& self)
{
    CourseSignWorld* w = self.get();
    // The handlers hold the world: it lives as long as the server answers for it.
    const auto keep = self;

    server.setHandler(kWorldService + "sysParaService/getSysPara", [keep](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        const QString code = r.params.value("paraCd").toString();
        const qint64 school = qint64(r.params.value("schoolId").toDouble());
        if (school != kSchoolId || (code != "SIGN_DORM_IS_FACE" && code != "SIGN_ACTIVITY_IS_FACE")) {
            return DevReply::failure(kWorldBadRequest, QStringLiteral("系统参数不存在"));
        }
        const bool dorm = code == "SIGN_DORM_IS_FACE";
        return DevReply::success(QJsonObject{{"sysPara", QJsonObject{{"paraId", dorm ? 21 : 22},
                                                                     {"paraCd", code},
                                                                     {"paraName", dorm ? "查寝答错人脸识别" : "活动签到答错人脸识别"},
                                                                     {"paraValue", "1"},
                                                                     {"paraDesc", "1：答题错误后可进行人脸识别"}}}});
    });

    server.setHandler(kWorldService + "stdCourseSignService/getRandomQuestion", [w, keep](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        const qint64 planId = qint64(r.params.value("stdPlanId").toDouble());
        const qint64 signType = qint64(r.params.value("signType").toDouble());
        QMutexLocker lock(&w->m_mutex);
        const auto it = w->m_plans.constFind(planId);
        if (it == w->m_plans.constEnd() || it->ownerUserId != r.userId) return worldNotYours();
        if (signType != 1 && signType != 2) return DevReply::failure(kWorldBadRequest, QStringLiteral("签到类型错误"));
        if (!w->windowOpen(it->detail, signType)) return DevReply::failure(kWorldNotInWindow, QStringLiteral("不在签到时间内"));
        // Two single-choice questions and one multiple-choice question, turning through the bank.
        const int n = w->m_questionRequests++;
        const QList<qint64> ids{101 + (n % 4), 101 + ((n + 1) % 4), 105 + (n % 2)};
        const QJsonArray list = w->m_served.serve(QStringLiteral("%1/%2").arg(planId).arg(signType), w->m_bank, ids, w->m_now, true);
        return DevReply::success(QJsonObject{{"questionList", list}});
    });

    server.setHandler(kWorldService + "stdCourseSignService/answerQuestion", [w, keep](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        const qint64 planId = qint64(r.params.value("stdPlanId").toDouble());
        const qint64 signType = qint64(r.params.value("signType").toDouble());
        QMutexLocker lock(&w->m_mutex);
        const auto it = w->m_plans.find(planId);
        if (it == w->m_plans.end() || it->ownerUserId != r.userId) return worldNotYours();
        if (signType != 1 && signType != 2) return DevReply::failure(kWorldBadRequest, QStringLiteral("签到类型错误"));
        if (!w->windowOpen(it->detail, signType)) return DevReply::failure(kWorldNotInWindow, QStringLiteral("不在签到时间内"));
        ++w->m_judged;
        const ServedQuestionSets::Judged judged =
            w->m_served.answer(QStringLiteral("%1/%2").arg(planId).arg(signType), w->m_bank, r.params.value("answerList"), w->m_now);
        if (!judged.refusal.isEmpty()) return DevReply::failure(kWorldRefused, judged.refusal);
        const bool right = judged.right;
        if (right) {
            const QString prefix = signType == 1 ? QStringLiteral("first") : QStringLiteral("last");
            w->record(*it, [&](QJsonObject& d) {
                d[prefix + "SignTime"] = w->nowText();
                d[prefix + "DealStatusId"] = 1;
                d[prefix + "DealStatusName"] = "已签到";
                d[prefix + "DealStatusUrl"] = worldDealIcon(1);
            }, false);
        }
        return DevReply::success(QJsonObject{{"answerResult", QJsonObject{{"isCorrect", right ? 1 : 0},
                                                                           {"stdSignDetail", it->detail}}}});
    });

    const auto keepPhoto = [w](const DevRequest& r, std::optional<qint64> planId) -> DevReply {
        QString error;
        const QList<UploadStore::Stored> kept = w->m_store->keep(r, &error);
        if (kept.isEmpty()) return DevReply::failure(kWorldBadRequest, error);
        QMutexLocker lock(&w->m_mutex);
        const UploadStore::Stored& s = kept.first();
        w->m_uploads.append({r.userId, planId, s.contentType, s.format, s.size, int(s.bytes.size())});
        return DevReply::success(QJsonObject{{"path", s.path}});
    };

    server.setHandler(kWorldUpload + "stdCourseSignUploadService", [w, keep, keepPhoto](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        if (qint64(r.params.value("userId").toDouble()) != r.userId) return worldNotYours();
        const qint64 planId = qint64(r.params.value("stdPlanId").toDouble());
        {
            QMutexLocker lock(&w->m_mutex);
            const auto it = w->m_plans.constFind(planId);
            if (it == w->m_plans.constEnd() || it->ownerUserId != r.userId) return worldNotYours();
        }
        return keepPhoto(r, planId);
    });

    server.setHandler(kWorldUpload + "signTestUploadService", [keep, keepPhoto](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        if (qint64(r.params.value("userId").toDouble()) != r.userId) return worldNotYours();
        return keepPhoto(r, std::nullopt);
    });

    // The student reads: only the session's own student record may be asked for.
    const auto ownStudent = [w](const DevRequest& r) -> std::optional<qint64> {
        const qint64 asked = qint64(r.params.value("stdId").toDouble());
        for (const PlanEntry& p : std::as_const(w->m_plans)) {
            if (p.ownerUserId == r.userId) {
                if (qint64(p.detail.value("stdId").toDouble()) == asked) return asked;
                return std::nullopt;
            }
        }
        return std::nullopt;
    };
    const auto beginOf = [](const QJsonObject& plan) {
        return worldParse(plan.value("beginTime").toString());
    };

    server.setHandler(kWorldService + "rptCourseSignStdCurService/getStdSignDetail", [w, keep, ownStudent, beginOf](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        QMutexLocker lock(&w->m_mutex);
        const std::optional<qint64> stdId = ownStudent(r);
        if (!stdId) return DevReply::failure(kWorldRefused, QStringLiteral("无权查看其他学生的签到"));
        QList<QJsonObject> lessons;
        for (const PlanEntry& p : std::as_const(w->m_plans)) {
            if (p.ownerUserId == r.userId && beginOf(p.detail).date() == w->m_now.date()) lessons.append(p.detail);
        }
        std::sort(lessons.begin(), lessons.end(), [&](const QJsonObject& a, const QJsonObject& b) {
            return std::make_pair(beginOf(a), a.value("stdPlanId").toInteger()) < std::make_pair(beginOf(b), b.value("stdPlanId").toInteger());
        });
        QJsonArray list;
        for (const QJsonObject& l : lessons) list.append(l);
        return DevReply::success(QJsonObject{{"stdSignDetailList", list}});
    });

    // The term's lessons of the session's student, by course, in the order they were held.
    const auto termLessons = [w](const DevRequest& r) {
        QMap<qint64, QList<QJsonObject>> byCourse;
        for (auto it = w->m_plans.constBegin(); it != w->m_plans.constEnd(); ++it) {
            if (it->ownerUserId == r.userId) byCourse[it->detail.value("courseId").toInteger()].append(it->detail);
        }
        for (auto& lessons : byCourse) {
            std::sort(lessons.begin(), lessons.end(), [](const QJsonObject& a, const QJsonObject& b) {
                return std::make_pair(a.value("beginTime").toString(), a.value("stdPlanId").toInteger())
                       < std::make_pair(b.value("beginTime").toString(), b.value("stdPlanId").toInteger());
            });
        }
        return byCourse;
    };

    server.setHandler(kWorldService + "rptCourseSignStdHisService/getStdCourseSum", [w, keep, ownStudent, termLessons](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        QMutexLocker lock(&w->m_mutex);
        const std::optional<qint64> stdId = ownStudent(r);
        if (!stdId) return DevReply::failure(kWorldRefused, QStringLiteral("无权查看其他学生的签到"));
        if (qint64(r.params.value("termId").toDouble()) != kTermId) return DevReply::success(QJsonObject{{"stdCourseSumList", QJsonArray()}});
        QJsonArray list;
        const auto byCourse = termLessons(r);
        for (auto it = byCourse.constBegin(); it != byCourse.constEnd(); ++it) {
            // Lessons not begun are in no count yet.
            qint64 counts[5] = {0, 0, 0, 0, 0};
            qint64 due = 0;
            for (const QJsonObject& l : it.value()) {
                if (!worldBegun(l, w->m_now)) continue;
                ++due;
                const qint64 code = l.value("signStatus").toInteger();
                ++counts[code >= 0 && code <= 4 ? code : 4];
            }
            const QJsonObject& first = it.value().first();
            list.append(QJsonObject{
                {"courseId", it.key()}, {"courseName", first.value("courseName")}, {"tchName", first.value("tchName")},
                {"shouldSignCnt", QString::number(due)}, {"signCnt", counts[1]}, {"leaveCnt", counts[4]},
                {"lateCnt", counts[2]}, {"earlyCnt", counts[3]}, {"unSignCnt", counts[0]},
                {"signRate", worldSignRateText(counts[1], due)},
                {"stdId", *stdId}, {"stdCd", first.value("stdCd")}, {"stdName", first.value("stdName")},
                {"classId", first.value("classId")}, {"className", first.value("className")},
                {"majorName", first.value("majorName")}, {"academyName", first.value("academyName")}});
        }
        return DevReply::success(QJsonObject{{"stdCourseSumList", list}});
    });

    server.setHandler(kWorldService + "rptCourseSignStdHisService/getStdCourseDetail", [w, keep, ownStudent, termLessons](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        QMutexLocker lock(&w->m_mutex);
        const std::optional<qint64> stdId = ownStudent(r);
        if (!stdId) return DevReply::failure(kWorldRefused, QStringLiteral("无权查看其他学生的签到"));
        QJsonArray list;
        if (qint64(r.params.value("termId").toDouble()) == kTermId) {
            // The lessons the course's sums count: one not yet begun is in neither (it would read
            // 未签到 beside a sum that does not count it).
            QList<QJsonObject> lessons;
            for (const QJsonObject& l : termLessons(r).value(qint64(r.params.value("courseId").toDouble()))) {
                if (worldBegun(l, w->m_now)) lessons.append(l);
            }
            // Sent newest first: the client puts them in the order of their lesson ids.
            for (int i = int(lessons.size()) - 1; i >= 0; --i) {
                QJsonObject l = lessons.at(i);
                l["stdCourseNumId"] = i + 1;
                l["stdCourseNumName"] = QStringLiteral("第%1次课").arg(i + 1);
                l["tchCourseNumId"] = 7000 + l.value("stdPlanId").toInteger();
                l["tchCourseNumName"] = QStringLiteral("第%1次课").arg(i + 1);
                list.append(l);
            }
        }
        return DevReply::success(QJsonObject{{"stdCourseDetailList", list}});
    });

    server.setHandler(kWorldService + "rptCourseSignStdHisService/getStdSignDetailBefore", [w, keep](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        QMutexLocker lock(&w->m_mutex);
        QJsonArray before;
        for (const PlanEntry& p : std::as_const(w->m_plans)) {
            if (p.ownerUserId == r.userId && p.begin.date() < w->m_now.date()) before.append(p.detail);
        }
        return DevReply::success(QJsonObject{{"stdSignDetailBeforeList", before}});
    });
}
