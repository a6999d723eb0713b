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

CourseSignWorld::CourseSignWorld(const QDateTime& now) : m_now(now), m_day(now.date()) { seed(); }

CourseSignWorld::~CourseSignWorld() = default;

std::shared_ptr<CourseSignWorld> CourseSignWorld::install(DevServer& server)
{
    auto world = std::make_shared<CourseSignWorld>(server.clock().placedAt());
    world->m_store = &server.uploads();
    world->m_fixtureDir = server.fixtureDir();
    world->seedReports(server.fixtureDir());
    world->routes(server, world);
    world->teacherRoutes(server, world);
    world->reportRoutes(server, world);
    server.clock().follow<CourseSignWorld>(world, [](CourseSignWorld& w, const QDateTime& now) { w.tick(now); });
    return world;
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
    const QDate yesterday = today.addDays(-1);
    const QTime dayStart(0, 0, 0);
    const QTime dayEnd(23, 59, 59);
    QHash<qint64, DemoSchool::Lesson> lessons;
    for (const DemoSchool::Lesson& l : DemoSchool::studentLessons(m_now)) lessons.insert(l.planId, l);

    // Start-of-class window open all day; the end-of-class window comes tomorrow.
    QJsonObject math = makeStudentPlan(lessons.value(kStartSignPlan));
    math["firstBeginTime"] = worldTime(today, dayStart);
    math["firstEndTime"] = worldTime(today, dayEnd);
    math["lastBeginTime"] = worldTime(today.addDays(1), dayStart);
    math["lastEndTime"] = worldTime(today.addDays(1), dayEnd);
    m_plans.insert(kStartSignPlan, {kStudentUserId, math});

    // The start sign made this morning; the end-of-class window open all day.
    QJsonObject english = makeStudentPlan(lessons.value(kEndSignPlan));
    english["firstBeginTime"] = worldTime(yesterday, dayStart);
    english["firstEndTime"] = worldTime(yesterday, dayEnd);
    // Signed this morning, and never after the moment the world starts.
    english["firstSignTime"] = worldTime(std::min(QDateTime(today, QTime(9, 55, 12)), m_now));
    english["firstDealStatusId"] = 1;
    english["firstDealStatusName"] = "已签到";
    english["firstDealStatusUrl"] = worldDealIcon(1);
    english["lastBeginTime"] = worldTime(today, dayStart);
    english["lastEndTime"] = worldTime(today, dayEnd);
    m_plans.insert(kEndSignPlan, {kStudentUserId, english});

    // Yesterday's lesson: both windows closed, never signed.
    QJsonObject algebra = makeStudentPlan(lessons.value(kClosedPlan));
    algebra["firstBeginTime"] = worldTime(yesterday, QTime(13, 50));
    algebra["firstEndTime"] = worldTime(yesterday, QTime(14, 10));
    algebra["lastBeginTime"] = worldTime(yesterday, QTime(15, 30));
    algebra["lastEndTime"] = worldTime(yesterday, QTime(15, 50));
    m_plans.insert(kClosedPlan, {kStudentUserId, algebra});

    // Around the moment the server starts: a lesson later today (windows still to come), one
    // earlier today signed at both ends, and one the class's counselor gave leave for.
    {
        const DemoSchool::Lesson& laterLesson = lessons[kLaterPlan];
        const QDateTime laterBegin = laterLesson.beginAt();
        QJsonObject later = makeStudentPlan(laterLesson);
        later["firstBeginTime"] = worldTime(worldWithinDay(today, laterBegin.addSecs(-10 * 60)));
        later["firstEndTime"] = worldTime(worldWithinDay(today, laterBegin.addSecs(10 * 60)));
        later["lastBeginTime"] = worldTime(worldWithinDay(today, laterBegin.addSecs(90 * 60)));
        later["lastEndTime"] = worldTime(worldWithinDay(today, laterBegin.addSecs(110 * 60)));
        // Late in the evening the later lesson's windows are pushed to the day's last seconds,
        // so that they still lie after the server's start.
        if (QDateTime::fromString(later.value("firstBeginTime").toString(), kWorldTimeFormat) <= m_now) {
            later["firstBeginTime"] = worldTime(today, QTime(23, 59, 59));
            later["firstEndTime"] = worldTime(today, QTime(23, 59, 59));
            later["lastBeginTime"] = worldTime(today, QTime(23, 59, 59));
            later["lastEndTime"] = worldTime(today, QTime(23, 59, 59));
        }
        m_plans.insert(kLaterPlan, {kStudentUserId, later});

        const DemoSchool::Lesson& earlierLesson = lessons[kSignedPlan];
        const QDateTime earlierBegin = earlierLesson.beginAt();
        QJsonObject earlier = makeStudentPlan(earlierLesson);
        earlier["firstBeginTime"] = worldTime(worldWithinDay(today, earlierBegin.addSecs(-10 * 60)));
        earlier["firstEndTime"] = worldTime(worldWithinDay(today, earlierBegin.addSecs(10 * 60)));
        earlier["lastBeginTime"] = worldTime(worldWithinDay(today, earlierBegin.addSecs(90 * 60)));
        earlier["lastEndTime"] = worldTime(worldWithinDay(today, earlierBegin.addSecs(110 * 60)));
        // Signed before the world starts, even in the small hours when the lesson is pushed to
        // the day's first minutes.
        earlier["firstSignTime"] = worldTime(std::min(worldWithinDay(today, earlierBegin.addSecs(-5 * 60)), m_now));
        earlier["lastSignTime"] = worldTime(std::min(worldWithinDay(today, earlierBegin.addSecs(95 * 60)), m_now));
        for (const char* end : {"first", "last"}) {
            earlier[QString::fromLatin1(end) + "DealStatusId"] = 1;
            earlier[QString::fromLatin1(end) + "DealStatusName"] = "已签到";
            earlier[QString::fromLatin1(end) + "DealStatusUrl"] = worldDealIcon(1);
        }
        earlier["signStatus"] = 1;
        earlier["signStatusName"] = "已签到";
        m_plans.insert(kSignedPlan, {kStudentUserId, earlier});

        // Changed to "on leave" by the class's counselor; its windows lie before the server's start.
        const DemoSchool::Lesson& changedLesson = lessons[kChangedPlan];
        const QDateTime changedBegin = changedLesson.beginAt();
        QJsonObject changed = makeStudentPlan(changedLesson);
        changed["firstBeginTime"] = worldTime(worldWithinDay(today, changedBegin.addSecs(-10 * 60)));
        changed["firstEndTime"] = worldTime(worldWithinDay(today, changedBegin.addSecs(10 * 60)));
        changed["lastBeginTime"] = worldTime(worldWithinDay(today, changedBegin.addSecs(90 * 60)));
        changed["lastEndTime"] = worldTime(worldWithinDay(today, changedBegin.addSecs(110 * 60)));
        changed["signStatus"] = 4;
        changed["signStatusName"] = "请假";
        changed["updUserId"] = kChangedByUserId;
        changed["updUserName"] = DemoSchool::nameOfUser(kChangedByUserId);
        m_plans.insert(kChangedPlan, {kStudentUserId, changed});
    }

    // Earlier lessons of the term, for the history.
    const struct {
        qint64 plan;
        qint64 status;
    } past[] = {{kPastPlans + 0, 1}, {kPastPlans + 1, 2}, {kPastPlans + 2, 4}, {kPastPlans + 3, 0}};
    for (const auto& p : past) {
        const DemoSchool::Lesson& l = lessons[p.plan];
        QJsonObject lesson = makeStudentPlan(l);
        lesson["firstBeginTime"] = worldTime(l.beginAt().addSecs(-10 * 60));
        lesson["firstEndTime"] = worldTime(l.beginAt().addSecs(10 * 60));
        lesson["lastBeginTime"] = worldTime(l.endAt().addSecs(-10 * 60));
        lesson["lastEndTime"] = worldTime(l.endAt().addSecs(10 * 60));
        if (p.status == 1) lesson["firstSignTime"] = worldTime(l.beginAt().addSecs(-5 * 60));
        if (p.status == 2) lesson["firstSignTime"] = worldTime(l.beginAt().addSecs(8 * 60));
        if (p.status == 1 || p.status == 2) lesson["lastSignTime"] = worldTime(l.endAt().addSecs(-5 * 60));
        lesson["signStatus"] = p.status;
        lesson["signStatusName"] = worldStatusName(p.status);
        m_plans.insert(p.plan, {kStudentUserId, lesson});
    }

    QJsonObject other = makeSchoolPlan(kOtherStudentPlan, kOtherStudentStdId, 301, today, QTime(8, 0), QTime(9, 40));
    other["firstBeginTime"] = worldTime(today, dayStart);
    other["firstEndTime"] = worldTime(today, dayEnd);
    m_plans.insert(kOtherStudentPlan, {10002, other});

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
}

QString CourseSignWorld::nowText() const { return m_now.toString(kWorldTimeFormat); }

void CourseSignWorld::tick(const QDateTime& now)
{
    QMutexLocker lock(&m_mutex);
    m_now = now;
    const qint64 days = m_day.advance(now.date());
    if (days == 0) return;
    for (PlanEntry& p : m_plans) DevClock::shiftDays(p.detail, days);
    for (Lesson& l : m_lessons) l.day = l.day.addDays(days);
}

bool CourseSignWorld::windowOpen(const QJsonObject& plan, qint64 signType) const
{
    const QString prefix = signType == 1 ? QStringLiteral("first") : QStringLiteral("last");
    const QDateTime begin = QDateTime::fromString(plan.value(prefix + "BeginTime").toString(), kWorldTimeFormat);
    const QDateTime end = QDateTime::fromString(plan.value(prefix + "EndTime").toString(), kWorldTimeFormat);
    return begin.isValid() && end.isValid() && begin <= m_now && m_now <= end;
}

QJsonObject CourseSignWorld::plan(qint64 stdPlanId) const
{
    QMutexLocker lock(&m_mutex);
    return m_plans.value(stdPlanId).detail;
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
            QJsonObject& d = it->detail;
            const QString prefix = signType == 1 ? QStringLiteral("first") : QStringLiteral("last");
            d[prefix + "SignTime"] = w->nowText();
            d[prefix + "DealStatusId"] = 1;
            d[prefix + "DealStatusName"] = "已签到";
            d[prefix + "DealStatusUrl"] = worldDealIcon(1);
            d["signStatus"] = 1;
            d["signStatusName"] = "已签到";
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
        return QDateTime::fromString(plan.value("beginTime").toString(), kWorldTimeFormat);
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
            qint64 counts[5] = {0, 0, 0, 0, 0};
            for (const QJsonObject& l : it.value()) {
                const qint64 code = l.value("signStatus").toInteger();
                ++counts[code >= 0 && code <= 4 ? code : 4];
            }
            const QJsonObject& first = it.value().first();
            const qint64 due = qint64(it.value().size());
            list.append(QJsonObject{
                {"courseId", it.key()}, {"courseName", first.value("courseName")}, {"tchName", first.value("tchName")},
                {"shouldSignCnt", QString::number(due)}, {"signCnt", counts[1]}, {"leaveCnt", counts[4]},
                {"lateCnt", counts[2]}, {"earlyCnt", counts[3]}, {"unSignCnt", counts[0]},
                {"signRate", QString::number(due ? 100.0 * double(counts[1]) / double(due) : 0.0, 'f', 1)},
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
            const QList<QJsonObject> lessons = termLessons(r).value(qint64(r.params.value("courseId").toDouble()));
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
            const QDateTime begin = QDateTime::fromString(p.detail.value("beginTime").toString(), kWorldTimeFormat);
            if (p.ownerUserId == r.userId && begin.date() < w->m_now.date()) before.append(p.detail);
        }
        return DevReply::success(QJsonObject{{"stdSignDetailBeforeList", before}});
    });
}
