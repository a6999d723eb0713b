#include "devserver/CourseSignWorld.h"

#include "devserver/DevServer.h"
#include "devserver/UploadStore.h"

#include <QJsonArray>
#include <QMap>
#include <QMutexLocker>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <tuple>

// Names unique in the library: the server's sources compile in batches.
namespace {
const QString kWorldService = QStringLiteral("velmora-webapp/app/service/");
const QString kWorldUpload = QStringLiteral("velmora-webapp/app/upload/image/");
const QString kWorldTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Codes of the world's refusals (never 200, 401 or 403).
constexpr qint64 kWorldRefused = 5001;
constexpr qint64 kWorldNotInWindow = 5002;
constexpr qint64 kWorldBadRequest = 5003;

DevReply worldNotYours() { return DevReply::failure(kWorldRefused, QStringLiteral("无权操作他人的签到")); }

QString worldTime(const QDate& day, const QTime& time) { return QDateTime(day, time).toString(kWorldTimeFormat); }
QString worldTime(const QDateTime& t) { return t.toString(kWorldTimeFormat); }

// The deal state icons, our drawings under static/coursesign/ (relative: the client resolves
// them against the server it talks to).
QString worldDealIcon(qint64 dealStatusId)
{
    return dealStatusId == 1 ? QStringLiteral("static/coursesign/deal_signed.png")
                             : QStringLiteral("static/coursesign/deal_unsigned.png");
}

// The state names of the shared codes.
QString worldStatusName(qint64 code)
{
    switch (code) {
    case 0: return QStringLiteral("未签到");
    case 1: return QStringLiteral("已签到");
    case 2: return QStringLiteral("迟到");
    case 3: return QStringLiteral("早退");
    default: return QStringLiteral("请假");
    }
}

// A moment of `day` no earlier than its start and no later than 23:59:59.
QDateTime worldWithinDay(const QDate& day, const QDateTime& t)
{
    const QDateTime first(day, QTime(0, 0, 0));
    const QDateTime last(day, QTime(23, 59, 59));
    return std::clamp(t, first, last);
}

QSet<qint64> worldOptionIds(const QString& answer)
{
    QSet<qint64> ids;
    for (const QString& part : answer.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 id = part.trimmed().toLongLong(&ok);
        if (ok) ids.insert(id);
    }
    return ids;
}
} // namespace

CourseSignWorld::CourseSignWorld(const QDateTime& now) : m_now(now) { seed(); }

CourseSignWorld::~CourseSignWorld() = default;

std::shared_ptr<CourseSignWorld> CourseSignWorld::install(DevServer& server, const QDateTime& now)
{
    auto world = std::make_shared<CourseSignWorld>(now);
    world->m_store = &server.uploads();
    world->seedReports(server.fixtureDir());
    world->routes(server, world);
    world->teacherRoutes(server, world);
    world->reportRoutes(server, world);
    return world;
}

QJsonObject CourseSignWorld::makePlan(qint64 planId, qint64 stdId, const QString& courseName, qint64 courseId,
                                      qint64 addressId, const QString& classroom, const QDate& day, const QTime& begin,
                                      const QTime& end) const
{
    return QJsonObject{
        {"stdPlanId", planId}, {"stdId", stdId}, {"stdCd", "2016010101"}, {"stdName", "李晓明"},
        {"academyId", kAcademyId}, {"academyName", "计算机学院"}, {"majorId", 111}, {"majorName", "软件工程"},
        {"classId", kClassId}, {"className", "软件1601"}, {"courseId", courseId}, {"courseName", courseName},
        {"courseType", 1}, {"courseCredit", "4.0"}, {"tchId", kTeacherId}, {"tchName", "王芳"},
        {"addressId", addressId}, {"classroomName", classroom},
        {"beginTime", worldTime(day, begin)}, {"endTime", worldTime(day, end)},
        {"signStatus", 0}, {"signStatusName", "未签到"}, {"dealStatus", 0},
        {"firstDealStatusId", 0}, {"firstDealStatusName", "未签到"}, {"firstDealStatusUrl", worldDealIcon(0)},
        {"lastDealStatusId", 0}, {"lastDealStatusName", "未签到"}, {"lastDealStatusUrl", worldDealIcon(0)},
    };
}

void CourseSignWorld::seed()
{
    const QDate today = m_now.date();
    const QDate yesterday = today.addDays(-1);
    const QTime dayStart(0, 0, 0);
    const QTime dayEnd(23, 59, 59);

    // Start-of-class window open all day; the end-of-class window comes tomorrow.
    QJsonObject math = makePlan(kStartSignPlan, kStudentStdId, "高等数学", 301, 1, "第一教学楼 1-203", today, QTime(8, 0),
                                QTime(9, 40));
    math["firstBeginTime"] = worldTime(today, dayStart);
    math["firstEndTime"] = worldTime(today, dayEnd);
    math["lastBeginTime"] = worldTime(today.addDays(1), dayStart);
    math["lastEndTime"] = worldTime(today.addDays(1), dayEnd);
    m_plans.insert(kStartSignPlan, {kStudentUserId, math});

    // The start sign made this morning; the end-of-class window open all day.
    QJsonObject english = makePlan(kEndSignPlan, kStudentStdId, "大学英语", 302, 1, "第一教学楼 1-305", today, QTime(10, 0),
                                   QTime(11, 40));
    english["firstBeginTime"] = worldTime(yesterday, dayStart);
    english["firstEndTime"] = worldTime(yesterday, dayEnd);
    english["firstSignTime"] = worldTime(today, QTime(9, 55, 12));
    english["firstDealStatusId"] = 1;
    english["firstDealStatusName"] = "已签到";
    english["firstDealStatusUrl"] = worldDealIcon(1);
    english["lastBeginTime"] = worldTime(today, dayStart);
    english["lastEndTime"] = worldTime(today, dayEnd);
    m_plans.insert(kEndSignPlan, {kStudentUserId, english});

    // Yesterday's lesson: both windows closed, never signed.
    QJsonObject algebra = makePlan(kClosedPlan, kStudentStdId, "线性代数", 303, 2, "第二教学楼 2-101", yesterday,
                                   QTime(14, 0), QTime(15, 40));
    algebra["firstBeginTime"] = worldTime(yesterday, QTime(13, 50));
    algebra["firstEndTime"] = worldTime(yesterday, QTime(14, 10));
    algebra["lastBeginTime"] = worldTime(yesterday, QTime(15, 30));
    algebra["lastEndTime"] = worldTime(yesterday, QTime(15, 50));
    m_plans.insert(kClosedPlan, {kStudentUserId, algebra});

    // Around the moment the server starts: a lesson later today (windows still to come), one
    // earlier today signed at both ends, and one whose state the demo teacher changed.
    {
        const QDateTime laterBegin = worldWithinDay(today, m_now.addSecs(2 * 3600));
        QJsonObject later = makePlan(kLaterPlan, kStudentStdId, "数据结构", 304, 2, "第二教学楼 2-204", today,
                                     laterBegin.time(), worldWithinDay(today, laterBegin.addSecs(100 * 60)).time());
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

        const QDateTime earlierBegin = worldWithinDay(today, m_now.addSecs(-3 * 3600));
        QJsonObject earlier = makePlan(kSignedPlan, kStudentStdId, "大学物理", 305, 1, "第一教学楼 1-108", today,
                                       earlierBegin.time(), worldWithinDay(today, earlierBegin.addSecs(100 * 60)).time());
        earlier["firstBeginTime"] = worldTime(worldWithinDay(today, earlierBegin.addSecs(-10 * 60)));
        earlier["firstEndTime"] = worldTime(worldWithinDay(today, earlierBegin.addSecs(10 * 60)));
        earlier["lastBeginTime"] = worldTime(worldWithinDay(today, earlierBegin.addSecs(90 * 60)));
        earlier["lastEndTime"] = worldTime(worldWithinDay(today, earlierBegin.addSecs(110 * 60)));
        earlier["firstSignTime"] = worldTime(worldWithinDay(today, earlierBegin.addSecs(-5 * 60)));
        earlier["lastSignTime"] = worldTime(worldWithinDay(today, earlierBegin.addSecs(95 * 60)));
        for (const char* end : {"first", "last"}) {
            earlier[QString::fromLatin1(end) + "DealStatusId"] = 1;
            earlier[QString::fromLatin1(end) + "DealStatusName"] = "已签到";
            earlier[QString::fromLatin1(end) + "DealStatusUrl"] = worldDealIcon(1);
        }
        earlier["signStatus"] = 1;
        earlier["signStatusName"] = "已签到";
        m_plans.insert(kSignedPlan, {kStudentUserId, earlier});

        // Changed to "on leave" by the demo teacher; its windows lie before the server's start.
        const QDateTime changedBegin = worldWithinDay(today, m_now.addSecs(-5 * 3600));
        QJsonObject changed = makePlan(kChangedPlan, kStudentStdId, "程序设计基础", 306, 2, "第二教学楼 2-301", today,
                                       changedBegin.time(), worldWithinDay(today, changedBegin.addSecs(100 * 60)).time());
        changed["firstBeginTime"] = worldTime(worldWithinDay(today, changedBegin.addSecs(-10 * 60)));
        changed["firstEndTime"] = worldTime(worldWithinDay(today, changedBegin.addSecs(10 * 60)));
        changed["lastBeginTime"] = worldTime(worldWithinDay(today, changedBegin.addSecs(90 * 60)));
        changed["lastEndTime"] = worldTime(worldWithinDay(today, changedBegin.addSecs(110 * 60)));
        changed["signStatus"] = 4;
        changed["signStatusName"] = "请假";
        changed["updUserId"] = kTeacherUserId;
        changed["updUserName"] = "王芳";
        m_plans.insert(kChangedPlan, {kStudentUserId, changed});
    }

    // Earlier lessons of the term, for the history.
    const struct {
        qint64 plan;
        const char* course;
        qint64 courseId;
        int daysAgo;
        qint64 status;
    } past[] = {{kPastPlans + 0, "高等数学", 301, 14, 1}, {kPastPlans + 1, "高等数学", 301, 7, 2},
                {kPastPlans + 2, "大学英语", 302, 7, 4}, {kPastPlans + 3, "大学物理", 305, 7, 0}};
    for (const auto& p : past) {
        const QDate day = today.addDays(-p.daysAgo);
        QJsonObject lesson = makePlan(p.plan, kStudentStdId, QString::fromUtf8(p.course), p.courseId, 1,
                                      "第一教学楼 1-203", day, QTime(8, 0), QTime(9, 40));
        lesson["firstBeginTime"] = worldTime(day, QTime(7, 50));
        lesson["firstEndTime"] = worldTime(day, QTime(8, 10));
        lesson["lastBeginTime"] = worldTime(day, QTime(9, 30));
        lesson["lastEndTime"] = worldTime(day, QTime(9, 50));
        if (p.status == 1 || p.status == 2) lesson["firstSignTime"] = worldTime(day, QTime(p.status == 1 ? 7 : 8, p.status == 1 ? 55 : 8));
        if (p.status == 1 || p.status == 2) lesson["lastSignTime"] = worldTime(day, QTime(9, 35));
        lesson["signStatus"] = p.status;
        lesson["signStatusName"] = worldStatusName(p.status);
        m_plans.insert(p.plan, {kStudentUserId, lesson});
    }

    QJsonObject other = makePlan(kOtherStudentPlan, 502, "高等数学", 301, 1, "第一教学楼 1-203", today, QTime(8, 0),
                                 QTime(9, 40));
    other["stdCd"] = "2016010102";
    other["stdName"] = "张晓雨";
    other["firstBeginTime"] = worldTime(today, dayStart);
    other["firstEndTime"] = worldTime(today, dayEnd);
    m_plans.insert(kOtherStudentPlan, {10002, other});

    m_bank = {
        {101, 1, "本节课的任课教师是？", {{1011, "王芳"}, {1012, "张伟"}, {1013, "李娜"}, {1014, "刘洋"}}, {1011}},
        {102, 1, "本节课在哪栋教学楼上课？", {{1021, "第一教学楼"}, {1022, "第二教学楼"}, {1023, "实验楼A座"}}, {1021}},
        {103, 1, "上课签到应在什么时间完成？", {{1031, "签到时间窗口内"}, {1032, "任意时间"}, {1033, "下课后一天内"}}, {1031}},
        {104, 1, "签到时所选的位置应在？", {{1041, "上课地点附近"}, {1042, "宿舍"}, {1043, "任意地点"}}, {1041}},
        {105, 2, "以下哪些行为符合课堂纪律？", {{1051, "按时到课"}, {1052, "认真听讲"}, {1053, "代人签到"}, {1054, "上课玩手机"}},
         {1051, 1052}},
        {106, 2, "签到答题错误后可以？", {{1061, "进行人脸识别"}, {1062, "申请补签"}, {1063, "请同学代签"}}, {1061, 1062}},
    };
    seedTeaching();
}

QString CourseSignWorld::nowText() const { return m_now.toString(kWorldTimeFormat); }

void CourseSignWorld::setNow(const QDateTime& now)
{
    QMutexLocker lock(&m_mutex);
    m_now = now;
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
    return m_served.value(QStringLiteral("%1/%2").arg(stdPlanId).arg(signType));
}

std::optional<CourseSignWorld::Question> CourseSignWorld::question(qint64 id) const
{
    for (const Question& q : m_bank) {
        if (q.id == id) return q;
    }
    return std::nullopt;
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
        w->m_served.insert(QStringLiteral("%1/%2").arg(planId).arg(signType), ids);
        QJsonArray list;
        for (qint64 id : ids) {
            const Question q = *w->question(id);
            QJsonArray options;
            for (const auto& o : q.options) {
                options.append(QJsonObject{{"optionId", o.first}, {"optionContent", o.second}, {"questionId", q.id}});
            }
            list.append(QJsonObject{{"questionId", q.id},
                                    {"questionTitle", q.title},
                                    {"questionType", q.type},
                                    {"optionList", options},
                                    {"difDegreeSelf", 1},
                                    {"difDegreeOthers", "1"}});
        }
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
        QHash<qint64, QString> given;
        for (const QJsonValue& v : r.params.value("answerList").toArray()) {
            const QJsonObject e = v.toObject();
            given.insert(qint64(e.value("questionId").toDouble()), e.value("answer").toString());
        }
        // Right when every question served for this sign is answered with exactly its right options.
        const QList<qint64> served = w->m_served.value(QStringLiteral("%1/%2").arg(planId).arg(signType));
        bool right = !served.isEmpty();
        for (qint64 id : served) {
            const std::optional<Question> q = w->question(id);
            if (!q || !given.contains(id) || worldOptionIds(given.value(id)) != q->right) right = false;
        }
        if (right) {
            QJsonObject& d = it->detail;
            const QString prefix = signType == 1 ? QStringLiteral("first") : QStringLiteral("last");
            d[prefix + "SignTime"] = w->nowText();
            d[prefix + "DealStatusId"] = 1;
            d[prefix + "DealStatusName"] = "已签到";
            d[prefix + "DealStatusUrl"] = worldDealIcon(1);
            d["signStatus"] = 1;
            d["signStatusName"] = "已签到";
            w->m_served.remove(QStringLiteral("%1/%2").arg(planId).arg(signType));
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

// ---- the teacher's side --------------------------------------------------------------------

namespace {
struct TeachStudent {
    qint64 stdId;
    const char* name;
    const char* code;
    qint64 classId;
    qint64 ownerUserId;   // 0: no account
};
const TeachStudent kTeachRoster[] = {
    {501, "李晓明", "2016010101", 301, DemoAccounts::kStudent},
    {502, "张晓雨", "2016010102", 301, 10002},
    {511, "王磊", "2016010103", 301, 0},
    {512, "赵敏", "2016010104", 301, 0},
    {521, "陈晨", "2016010201", 302, 0},
    {522, "刘洋", "2016010202", 302, 0},
    {523, "孙悦", "2016010203", 302, 0},
};

QString teachClassName(qint64 classId) { return classId == 301 ? QStringLiteral("软件1601") : QStringLiteral("软件1602"); }
QString teachRangeName() { return QStringLiteral("软件1601,软件1602"); }

QString teachWeekName(const QDate& day)
{
    static const char* const names[] = {"星期一", "星期二", "星期三", "星期四", "星期五", "星期六", "星期日"};
    return day.isValid() ? QString::fromUtf8(names[day.dayOfWeek() - 1]) : QString();
}

// The six counts and the rate of a set of plans; a state outside 0-4 counts in none.
QJsonObject teachCounts(const QList<QJsonObject>& plans, bool rateAsNumber = false)
{
    qint64 c[5] = {0, 0, 0, 0, 0};
    for (const QJsonObject& p : plans) {
        const qint64 code = p.value("signStatus").toInteger();
        if (code >= 0 && code <= 4) ++c[code];
    }
    const qint64 due = qint64(plans.size());
    const double rate = due ? 100.0 * double(c[1]) / double(due) : 0.0;
    QJsonObject o{{"shouldSignCnt", due}, {"signCnt", c[1]}, {"leaveCnt", c[4]},
                  {"lateCnt", c[2]},     {"earlyCnt", c[3]}, {"unSignCnt", c[0]}};
    if (rateAsNumber) o["signRate"] = std::round(rate * 10) / 10;
    else o["signRate"] = QString::number(rate, 'f', 1);
    return o;
}

QJsonObject teachMerge(QJsonObject into, const QJsonObject& more)
{
    for (auto it = more.constBegin(); it != more.constEnd(); ++it) into[it.key()] = it.value();
    return into;
}

qint64 teachId(const DevRequest& r, const char* key) { return qint64(r.params.value(QLatin1String(key)).toDouble()); }

DevReply teachRefused() { return DevReply::failure(kWorldRefused, QStringLiteral("无权查看其他教师的签到")); }
} // namespace

void CourseSignWorld::seedTeaching()
{
    const QDate today = m_now.date();
    struct LessonSeed {
        qint64 id;
        int number;
        qint64 courseId;
        const char* course;
        const QString* range;
        int daysAgo;
        QTime begin;
        qint64 demoPlan;   // the demo student's plan in it
    };
    const LessonSeed lessons[] = {
        {7101, 1, 301, "高等数学", &kMathRange, 14, QTime(8, 0), kPastPlans + 0},
        {7102, 2, 301, "高等数学", &kMathRange, 7, QTime(8, 0), kPastPlans + 1},
        {kMathTodayLesson, 3, 301, "高等数学", &kMathRange, 0, QTime(8, 0), kStartSignPlan},
        {7201, 1, 302, "大学英语", &kEnglishRange, 14, QTime(10, 0), kEnglishEarlyPlan},
        {7202, 2, 302, "大学英语", &kEnglishRange, 7, QTime(8, 0), kPastPlans + 2},
        {kEnglishTodayLesson, 3, 302, "大学英语", &kEnglishRange, 0, QTime(10, 0), kEndSignPlan},
    };

    // The demo student left one English lesson early two weeks ago.
    {
        const QDate day = today.addDays(-14);
        QJsonObject early = makePlan(kEnglishEarlyPlan, kStudentStdId, "大学英语", 302, 1, "第一教学楼 1-305", day,
                                     QTime(10, 0), QTime(11, 40));
        early["firstBeginTime"] = worldTime(day, QTime(9, 50));
        early["firstEndTime"] = worldTime(day, QTime(10, 10));
        early["lastBeginTime"] = worldTime(day, QTime(11, 30));
        early["lastEndTime"] = worldTime(day, QTime(11, 50));
        early["firstSignTime"] = worldTime(day, QTime(9, 56));
        early["signStatus"] = 3;
        early["signStatusName"] = worldStatusName(3);
        m_plans.insert(kEnglishEarlyPlan, {kStudentUserId, early});
    }

    qint64 nextPlan = 9201;
    int spread = 0;
    for (const LessonSeed& ls : lessons) {
        Lesson lesson;
        lesson.id = ls.id;
        lesson.number = ls.number;
        lesson.courseId = ls.courseId;
        lesson.courseName = QString::fromUtf8(ls.course);
        lesson.classRange = *ls.range;
        lesson.day = today.addDays(-ls.daysAgo);
        lesson.begin = ls.begin;
        lesson.end = ls.begin.addSecs(100 * 60);
        lesson.tchId = kTeacherId;
        m_lessons.insert(lesson.id, lesson);

        for (const TeachStudent& st : kTeachRoster) {
            qint64 planId = 0;
            if (st.stdId == kStudentStdId) planId = ls.demoPlan;
            else if (st.stdId == kOtherStudentStdId && ls.id == kMathTodayLesson) planId = kOtherStudentPlan;
            if (planId) {
                m_plans[planId].lessonId = lesson.id;
                continue;
            }
            planId = nextPlan++;
            const QString room = ls.courseId == 301 ? QStringLiteral("第一教学楼 1-203") : QStringLiteral("第一教学楼 1-305");
            QJsonObject plan = makePlan(planId, st.stdId, lesson.courseName, lesson.courseId, 1, room, lesson.day,
                                        lesson.begin, lesson.end);
            plan["stdName"] = QString::fromUtf8(st.name);
            plan["stdCd"] = QString::fromLatin1(st.code);
            plan["classId"] = st.classId;
            plan["className"] = teachClassName(st.classId);
            // States spread over 0-4 in past lessons; today's start lesson is half signed and
            // the later one not yet.
            qint64 status = 0;
            if (ls.daysAgo > 0) status = (spread++) % 5;
            else if (ls.id == kMathTodayLesson) status = (spread++) % 2;
            const QDateTime begin(lesson.day, lesson.begin);
            const QDateTime end(lesson.day, lesson.end);
            if (status == 1 || status == 3) plan["firstSignTime"] = worldTime(begin.addSecs(-4 * 60));
            if (status == 2) plan["firstSignTime"] = worldTime(begin.addSecs(8 * 60));
            if ((status == 1 && st.stdId % 3 != 0) || status == 2) plan["lastSignTime"] = worldTime(end.addSecs(-6 * 60));
            plan["signStatus"] = status;
            plan["signStatusName"] = worldStatusName(status);
            m_plans.insert(planId, {st.ownerUserId, plan, lesson.id});
        }
    }
}

QList<QJsonObject> CourseSignWorld::plansOf(const std::function<bool(const PlanEntry&, const Lesson&)>& keep) const
{
    QList<QJsonObject> out;
    for (const PlanEntry& p : m_plans) {
        const auto lesson = m_lessons.constFind(p.lessonId);
        if (lesson != m_lessons.constEnd() && keep(p, *lesson)) out << p.detail;
    }
    std::sort(out.begin(), out.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return std::make_tuple(a.value("classId").toInteger(), a.value("stdId").toInteger(), a.value("beginTime").toString())
               < std::make_tuple(b.value("classId").toInteger(), b.value("stdId").toInteger(), b.value("beginTime").toString());
    });
    return out;
}

QList<qint64> CourseSignWorld::lessonPlans(qint64 lessonId) const
{
    QMutexLocker lock(&m_mutex);
    QList<qint64> out;
    for (const QJsonObject& p : plansOf([lessonId](const PlanEntry&, const Lesson& l) { return l.id == lessonId; })) {
        out << p.value("stdPlanId").toInteger();
    }
    return out;
}

int CourseSignWorld::batchChanges() const
{
    QMutexLocker lock(&m_mutex);
    return m_batchChanges;
}

void CourseSignWorld::teacherRoutes(DevServer& server, const std::shared_ptr<CourseSignWorld>& self)
{
    CourseSignWorld* w = self.get();
    const auto keep = self;
    const QString cur = kWorldService + QStringLiteral("rptCourseSignTchCurService/");
    const QString his = kWorldService + QStringLiteral("rptCourseSignTchHisService/");

    // A teacher read acts for the session's own staff record only; gives the teacher's id.
    const auto teacher = [](const DevRequest& r) -> std::optional<qint64> {
        const std::optional<DemoAccounts::Account> me = DemoAccounts::find(r.userId);
        const qint64 asked = teachId(r, "tchId");
        if (!me || me->isStudent() || me->recordId != asked) return std::nullopt;
        return asked;
    };
    // Lesson fields a record of it carries.
    const auto lessonFields = [](const Lesson& l) {
        return QJsonObject{{"tchCourseNumId", l.id},
                           {"tchCourseNumName", QStringLiteral("第%1次课").arg(l.number)},
                           {"stdCourseNumName", QStringLiteral("第%1次课").arg(l.number)},
                           {"classRangeId", l.classRange},
                           {"classRangeName", teachRangeName()}};
    };
    // The teacher's lessons in time order, filtered.
    const auto lessonsOf = [w](qint64 tchId, const std::function<bool(const Lesson&)>& pick) {
        QList<Lesson> out;
        for (const Lesson& l : std::as_const(w->m_lessons)) {
            if (l.tchId == tchId && pick(l)) out << l;
        }
        std::sort(out.begin(), out.end(), [](const Lesson& a, const Lesson& b) {
            return std::make_tuple(a.day, a.begin, a.id) < std::make_tuple(b.day, b.begin, b.id);
        });
        return out;
    };
    const auto inRange = [](const DevRequest& r, const Lesson& l) {
        return qint64(r.params.value("termId").toDouble()) == kTermId && l.courseId == teachId(r, "courseId")
               && l.classRange == r.params.value("classRangeId").toString();
    };
    // Per class (in class order) of a set of plans.
    const auto byClass = [](const QList<QJsonObject>& plans) {
        QMap<qint64, QList<QJsonObject>> classes;
        for (const QJsonObject& p : plans) classes[p.value("classId").toInteger()] << p;
        return classes;
    };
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
        for (const Lesson& l : lessonsOf(*tch, [today](const Lesson& l) { return l.day == today; })) {
            const QList<QJsonObject> plans = w->plansOf([&l](const PlanEntry&, const Lesson& x) { return x.id == l.id; });
            list.append(teachMerge(QJsonObject{{"tchId", l.tchId}, {"courseId", l.courseId}, {"courseName", l.courseName},
                                               {"dayNumId", l.id}, {"weekName", teachWeekName(l.day)},
                                               {"beginTime", worldTime(l.day, l.begin)}, {"endTime", worldTime(l.day, l.end)},
                                               {"classRangeName", teachRangeName()}},
                                   teachCounts(plans)));
        }
        return DevReply::success(QJsonObject{{"tchCourseSumList", list}});
    });

    server.setHandler(cur + "getTchCourseClassSum", [w, keep, teacher, byClass](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        QMutexLocker lock(&w->m_mutex);
        const std::optional<qint64> tch = teacher(r);
        if (!tch) return teachRefused();
        const qint64 day = teachId(r, "dayNumId");
        const QDate today = w->m_now.date();
        const QList<QJsonObject> plans = w->plansOf([&](const PlanEntry&, const Lesson& l) {
            return l.id == day && l.tchId == *tch && l.day == today;
        });
        QJsonArray list;
        const auto classes = byClass(plans);
        for (auto it = classes.constBegin(); it != classes.constEnd(); ++it) {
            const QJsonObject& first = it.value().first();
            list.append(teachMerge(QJsonObject{{"tchId", *tch}, {"classId", it.key()}, {"className", first.value("className")},
                                               {"academyName", first.value("academyName")},
                                               {"majorName", first.value("majorName")},
                                               {"courseName", first.value("courseName")},
                                               {"courseId", first.value("courseId")}},
                                   teachCounts(it.value())));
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
        for (const QJsonObject& p : w->plansOf([&](const PlanEntry& e, const Lesson& l) {
                 return l.id == day && l.tchId == *tch && l.day == today
                        && e.detail.value("classId").toInteger() == classId;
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
        if (qint64(r.params.value("termId").toDouble()) == kTermId) {
            QMap<QString, Lesson> ranges;
            for (const Lesson& l : lessonsOf(*tch, [](const Lesson&) { return true; })) ranges.insert(l.classRange, l);
            for (const Lesson& l : std::as_const(ranges)) {
                const QString range = l.classRange;
                const QList<QJsonObject> plans = w->plansOf([&](const PlanEntry&, const Lesson& x) {
                    return x.classRange == range && x.tchId == *tch;
                });
                list.append(teachMerge(QJsonObject{{"tchId", *tch}, {"courseId", l.courseId}, {"courseName", l.courseName},
                                                   {"courseType", 1}, {"courseTypeName", "必修课"}, {"courseCredit", "4.0"},
                                                   {"classRangeId", range}, {"classRangeName", teachRangeName()}},
                                       teachCounts(plans)));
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
        for (const Lesson& l : lessonsOf(*tch, [&](const Lesson& l) { return inRange(r, l); })) {
            const QList<QJsonObject> plans = w->plansOf([&l](const PlanEntry&, const Lesson& x) { return x.id == l.id; });
            QJsonObject row = teachMerge(lessonFields(l), teachCounts(plans));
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
        if (lesson != w->m_lessons.constEnd() && lesson->tchId == *tch && inRange(r, *lesson)) {
            for (QJsonObject p : w->plansOf([lessonId](const PlanEntry&, const Lesson& l) { return l.id == lessonId; })) {
                p = teachMerge(p, lessonFields(*lesson));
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
        const QList<QJsonObject> plans = w->plansOf([&](const PlanEntry&, const Lesson& l) {
            return l.tchId == *tch && inRange(r, l);
        });
        QJsonArray list;
        const auto classes = byClass(plans);
        for (auto it = classes.constBegin(); it != classes.constEnd(); ++it) {
            const QJsonObject& first = it.value().first();
            list.append(teachMerge(QJsonObject{{"tchId", *tch}, {"courseId", first.value("courseId")},
                                               {"courseName", first.value("courseName")},
                                               {"classRangeName", teachRangeName()},
                                               {"academyName", first.value("academyName")},
                                               {"majorName", first.value("majorName")}, {"classId", it.key()},
                                               {"className", first.value("className")}},
                                   teachCounts(it.value())));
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
        QMap<std::pair<qint64, qint64>, QList<QJsonObject>> students;
        for (const QJsonObject& p : w->plansOf([&](const PlanEntry& e, const Lesson& l) {
                 return l.tchId == *tch && inRange(r, l) && (!classId || e.detail.value("classId").toInteger() == *classId);
             })) {
            if (state(p)) students[{p.value("classId").toInteger(), p.value("stdId").toInteger()}] << p;
        }
        QJsonArray list;
        for (const QList<QJsonObject>& plans : std::as_const(students)) {
            const QJsonObject& first = plans.first();
            QJsonObject row = teachCounts(plans, true);
            for (const char* key : {"courseId", "courseName", "academyName", "majorName", "classId", "className", "stdId",
                                    "stdCd", "stdName"}) {
                row[QLatin1String(key)] = first.value(QLatin1String(key));
            }
            row["tchId"] = *tch;
            row["classRangeName"] = teachRangeName();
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
        QList<std::pair<QJsonObject, Lesson>> lessons;
        for (const PlanEntry& e : std::as_const(w->m_plans)) {
            const auto l = w->m_lessons.constFind(e.lessonId);
            if (l == w->m_lessons.constEnd() || l->tchId != *tch || !inRange(r, *l)) continue;
            if (e.detail.value("stdId").toInteger() != stdId || !state(e.detail)) continue;
            lessons.append({e.detail, *l});
        }
        std::sort(lessons.begin(), lessons.end(), [](const auto& a, const auto& b) {
            return std::make_tuple(a.second.day, a.second.begin) < std::make_tuple(b.second.day, b.second.begin);
        });
        QJsonArray list;
        for (const auto& [plan, lesson] : lessons) {
            QJsonObject p = teachMerge(plan, lessonFields(lesson));
            p["stdCourseNumId"] = lesson.number;
            list.append(p);
        }
        return DevReply::success(QJsonObject{{"getSignDetailByStdList", list}});
    });

    // New states for plans of lessons the acting staff user teaches: checked whole first, so
    // that a refused list changes nothing.
    server.setHandler(kWorldService + "stdCourseSignService/updateSignStatusBatch", [w, keep](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        if (teachId(r, "userId") != r.userId) return DevReply::failure(kWorldRefused, QStringLiteral("无权以他人身份修改签到状态"));
        const std::optional<DemoAccounts::Account> me = DemoAccounts::find(r.userId);
        if (!me || me->isStudent()) return DevReply::failure(kWorldRefused, QStringLiteral("无权修改签到状态"));
        const QJsonValue updValue = r.params.value("updList");
        if (!updValue.isArray() || updValue.toArray().isEmpty()) {
            return DevReply::failure(kWorldBadRequest, QStringLiteral("没有要修改的签到"));
        }
        QMutexLocker lock(&w->m_mutex);
        QList<std::pair<qint64, qint64>> changes;
        for (const QJsonValue& v : updValue.toArray()) {
            const QJsonObject e = v.toObject();
            const QJsonValue planValue = e.value("stdPlanId");
            const QJsonValue stateValue = e.value("signStatus");
            if (!planValue.isDouble() || !stateValue.isDouble()) {
                return DevReply::failure(kWorldBadRequest, QStringLiteral("签到状态数据错误"));
            }
            const qint64 planId = planValue.toInteger();
            const qint64 state = stateValue.toInteger();
            if (state < 0 || state > 4 || double(state) != stateValue.toDouble()) {
                return DevReply::failure(kWorldBadRequest, QStringLiteral("签到状态数据错误"));
            }
            const auto plan = w->m_plans.constFind(planId);
            if (me->role == DemoAccounts::Role::Teacher) {
                const auto lesson = plan == w->m_plans.constEnd() ? w->m_lessons.constEnd() : w->m_lessons.constFind(plan->lessonId);
                if (lesson == w->m_lessons.constEnd() || lesson->tchId != me->recordId) {
                    return DevReply::failure(kWorldRefused, QStringLiteral("无权修改其他教师课程的签到"));
                }
            } else {
                // Counselors give leave to students of their classes; leaders set any state in
                // their range; nobody else changes states.
                const qint64 classId = plan == w->m_plans.constEnd() ? 0 : plan->detail.value("classId").toInteger();
                const auto cls = w->m_reportClasses.constFind(classId);
                bool inRange = false;
                if (plan != w->m_plans.constEnd() && cls != w->m_reportClasses.constEnd()) {
                    if (me->role == DemoAccounts::Role::Counselor) inRange = me->classId != 0 && classId == me->classId;
                    else if (me->role == DemoAccounts::Role::AcademyLeader) inRange = me->academyId != 0 && cls->academyId == me->academyId;
                    else if (me->role == DemoAccounts::Role::SchoolLeader) inRange = true;
                }
                if (!inRange) return DevReply::failure(kWorldRefused, QStringLiteral("无权修改该学生的签到"));
                if (me->role == DemoAccounts::Role::Counselor && state != 4) {
                    return DevReply::failure(kWorldRefused, QStringLiteral("辅导员只能将签到改为请假"));
                }
            }
            changes.append({planId, state});
        }
        for (const auto& [planId, state] : changes) {
            QJsonObject& d = w->m_plans[planId].detail;
            d["signStatus"] = state;
            d["signStatusName"] = worldStatusName(state);
            d["updUserId"] = r.userId;
            d["updUserName"] = r.userId == kTeacherUserId ? QStringLiteral("王芳") : me->loginName;
        }
        ++w->m_batchChanges;
        return DevReply::success(QJsonObject{{"updCount", qint64(changes.size())}});
    });
}
