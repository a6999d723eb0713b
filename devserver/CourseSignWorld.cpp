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
    m_read.changes = int(m_register->changes().size());
    seedQuestions();
    // The term's lessons with their records; the new days the register already holds come with
    // the first tick.
    for (const LessonRegister::TermLesson& l : m_register->lessons()) {
        if (l.newDay) break;
        addLesson(l);
        ++m_read.lessons;
    }
}

CourseSignWorld::~CourseSignWorld() = default;

std::shared_ptr<CourseSignWorld> CourseSignWorld::install(DevServer& server)
{
    auto world = std::make_shared<CourseSignWorld>(server.clock().now(), LessonRegister::of(server));
    world->m_store = &server.uploads();
    world->m_places = Whereabouts::of(server);
    world->readSchoolTree(world->m_fixtureDir);
    world->routes(server, world);
    world->teacherRoutes(server, world);
    world->reportRoutes(server, world);
    server.clock().follow<CourseSignWorld>(world, [](CourseSignWorld& w, const QDateTime& now) { w.tick(now); });
    server.addWorld(world);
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

qint64 CourseSignWorld::demoDayLesson(qint64 courseId) const
{
    for (const LessonRegister::TermLesson& l : m_register->lessonsOf(DemoAccounts::kClassId, m_register->demoDay())) {
        if (l.courseId == courseId) return l.id;
    }
    return 0;
}

void CourseSignWorld::seedQuestions()
{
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
}

QString CourseSignWorld::nowText() const { return worldTime(m_now); }

void CourseSignWorld::tick(const QDateTime& now)
{
    QMutexLocker lock(&m_mutex);
    const bool back = now < m_now;
    m_now = now;
    const LessonRegister::News news = m_register->readOn(m_read, now.date());
    const QList<LessonRegister::TermLesson>& added = news.lessons;
    for (const LessonRegister::TermLesson& l : added) addLesson(l);
    // Seats the register names as changed since, by anyone (a leave agreed over them, this
    // world's own writes, read again at no harm): read again from the register, their reply made
    // again (a sign's time may differ where the reading does not), their moments scheduled.
    for (qint64 planId : news.changed) {
        const auto it = m_plans.find(planId);
        if (it == m_plans.end()) continue;
        const LessonRegister::Seat rec = seatOf(*it);
        it->shown.reset();
        refresh(*it, rec);
        schedule(*it, rec);
    }
    if (back) {
        refreshAll();
        return;
    }
    // The moments passed since the last tick: their plans alone are read again.
    while (!m_due.empty() && m_due.begin()->first <= now) {
        const auto it = m_plans.find(m_due.begin()->second);
        m_due.erase(m_due.begin());
        if (it != m_plans.end()) refresh(*it);
    }
}

void CourseSignWorld::addLesson(const LessonRegister::TermLesson& at)
{
    if (at.demoClasses()) m_lessons.insert(at.id, teachingLesson(at));
    for (const LessonRegister::Seat& seat : at.seats) {
        PlanEntry p;
        p.world = this;
        p.planId = seat.planId;
        p.ownerUserId = seat.userId;
        p.stdId = seat.stdId;
        p.classId = seat.classId;
        p.courseId = at.courseId;
        p.lessonId = at.demoClasses() ? at.id : 0;
        p.begin = at.beginAt();
        p.end = at.endAt();
        p.lastWindowEnd = DemoSchool::endSignWindow(p.end).end;
        // What it shows as of the clock, and the moments it changes after.
        refresh(p, seat);
        schedule(p, seat);
        m_plans.insert(seat.planId, p);
        if (p.lessonId) m_lessonPlans[p.lessonId] << p.planId;
    }
    m_reportIndexStale = true;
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

namespace {
// Who set a state, by name: the person's, else the account's login name.
QString setterName(qint64 userId)
{
    const QString name = DemoSchool::nameOfUser(userId);
    if (!name.isEmpty()) return name;
    const auto who = DemoAccounts::find(userId);
    return who ? who->loginName : QString();
}

// The plan's fields with the seat as read: a sign shown at an end, the state, who set it.
void showRecord(QJsonObject& d, const LessonRegister::Seat& rec, const LessonRegister::Reading& r)
{
    for (const char* end : {"first", "last"}) {
        const QString prefix = QString::fromLatin1(end);
        const bool made = end[0] == 'f' ? r.first : r.last;
        if (made) d[prefix + "SignTime"] = worldTime(end[0] == 'f' ? rec.firstSign : rec.lastSign);
        d[prefix + "DealStatusId"] = made ? 1 : 0;
        d[prefix + "DealStatusName"] = worldStatusName(made ? 1 : 0);
        d[prefix + "DealStatusUrl"] = worldDealIcon(made ? 1 : 0);
    }
    d["signStatus"] = r.state;
    d["signStatusName"] = worldStatusName(r.state);
    if (r.setByPerson && r.by != 0) {
        d["updUserId"] = r.by;
        d["updUserName"] = setterName(r.by);
    } else if (r.setByPerson && r.byStaff != 0) {
        // A person without an account: named by the staff record.
        if (const auto who = DemoSchool::staffOfRecord(r.byStaff)) d["updUserName"] = who->name;
    }
}
} // namespace

LessonRegister::Seat CourseSignWorld::seatOf(const PlanEntry& p) const
{
    // Every plan is a seat the register made (addLesson); its seats are never taken away.
    return m_register->seat(p.planId).value_or(LessonRegister::Seat{});
}

QJsonObject CourseSignWorld::recorded(const PlanEntry& p) const
{
    QJsonObject d = p.plan();
    const LessonRegister::Seat rec = seatOf(p);
    showRecord(d, rec, LessonRegister::readRecorded(rec, p.begin, p.end, m_register->leaveOver(p.stdId, p.begin, p.end)));
    return d;
}

void CourseSignWorld::refresh(PlanEntry& p)
{
    refresh(p, seatOf(p));
}

void CourseSignWorld::refresh(PlanEntry& p, const LessonRegister::Seat& rec)
{
    const LessonRegister::Reading shown = LessonRegister::read(rec, p.begin, p.end, m_now, m_register->leaveOver(p.stdId, p.begin, p.end));
    if (p.shown == shown) return;
    p.shown = shown;
    p.m_detailMade = false;
}

const QJsonObject& CourseSignWorld::PlanEntry::plan() const
{
    if (!m_planMade) {
        m_plan = world->makeSchoolPlan(planId, stdId, courseId, begin.date(), begin.time(), end.time());
        setWindows(m_plan, begin, end);
        m_planMade = true;
    }
    return m_plan;
}

const QJsonObject& CourseSignWorld::PlanEntry::detail() const
{
    if (!m_detailMade) {
        m_detail = plan();
        if (shown) showRecord(m_detail, world->seatOf(*this), *shown);
        m_detailMade = true;
    }
    return m_detail;
}

void CourseSignWorld::refreshAll()
{
    m_due.clear();
    for (PlanEntry& p : m_plans) {
        const LessonRegister::Seat rec = seatOf(p);
        refresh(p, rec);
        schedule(p, rec);
    }
}

void CourseSignWorld::schedule(const PlanEntry& p, const LessonRegister::Seat& rec)
{
    // A start sign without an end sign reads 早退 once the end window has closed.
    const QDateTime windowClosed = p.lastWindowEnd.addSecs(1);
    for (const QDateTime& t : {rec.firstSign, rec.lastSign, rec.stateAt, windowClosed}) {
        if (t.isValid() && t > m_now) m_due.emplace(t, p.planId);
    }
}

void CourseSignWorld::record(PlanEntry& p, const std::function<void(LessonRegister::Seat&)>& change, bool setsState)
{
    m_register->change(p.planId, [&](LessonRegister::Seat& s) {
        change(s);
        if (setsState) s.stateAt = m_now;
    });
    // The signs' times show in the reply even where the reading stays the same: made again.
    const LessonRegister::Seat rec = seatOf(p);
    p.shown.reset();
    refresh(p, rec);
    schedule(p, rec);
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
    const auto it = m_plans.constFind(stdPlanId);
    if (it == m_plans.constEnd()) return {};
    return view == View::Recorded ? recorded(*it) : it->detail();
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

    // Nobody signs two places at once: a lesson is not signed (its questions, answers or photo) by a
    // student who signed a place (a night check, an activity of one day, the moment of an activity
    // over days) that meets the lesson's hours or the moment of this sign (a sign in a window before
    // the begin or after the end holds the student there from then: LessonRegister::placesOf).
    // Asked with the world's lock let go (the others take their own); the caller finds the plan
    // again after.
    const auto signedElsewhere = [w](QMutexLocker<QMutex>& lock, const PlanEntry& p) -> std::optional<DevReply> {
        if (!w->m_places) return std::nullopt;
        const qint64 stdId = p.stdId;
        const QDateTime begin = std::min(p.begin, w->m_now), end = std::max(p.end, w->m_now.addSecs(1));
        lock.unlock();
        const auto there = w->m_places->meeting(Whereabouts::Kind::Lesson, stdId, begin, end, true);
        lock.relock();
        if (!there) return std::nullopt;
        return DevReply::failure(kWorldRefused, there->signedThereText());
    };

    server.setHandler(kWorldService + "stdCourseSignService/getRandomQuestion", [w, keep, signedElsewhere](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        const qint64 planId = qint64(r.params.value("stdPlanId").toDouble());
        const qint64 signType = qint64(r.params.value("signType").toDouble());
        QMutexLocker lock(&w->m_mutex);
        auto it = w->m_plans.constFind(planId);
        if (it == w->m_plans.constEnd() || it->ownerUserId != r.userId) return worldNotYours();
        if (signType != 1 && signType != 2) return DevReply::failure(kWorldBadRequest, QStringLiteral("签到类型错误"));
        if (!w->windowOpen(it->detail(), signType)) return DevReply::failure(kWorldNotInWindow, QStringLiteral("不在签到时间内"));
        // A seat on leave is told so at the questions, before the first one, as the night check
        // and the activity tell it (the answers refuse it too, for a leave agreed in between).
        if (const auto seat = w->m_register->readPlan(planId, w->m_now); seat && (seat->state == 4 || seat->underLeave)) {
            return DevReply::failure(kWorldRefused, QStringLiteral("您已请假，无需签到"));
        }
        if (auto refusal = signedElsewhere(lock, *it)) return *refusal;
        it = w->m_plans.constFind(planId);
        if (it == w->m_plans.constEnd() || !w->windowOpen(it->detail(), signType)) {
            return DevReply::failure(kWorldNotInWindow, QStringLiteral("不在签到时间内"));
        }
        // Two single-choice questions and one multiple-choice question, turning through the bank.
        const int n = w->m_questionRequests++;
        const QList<qint64> ids{101 + (n % 4), 101 + ((n + 1) % 4), 105 + (n % 2)};
        const QJsonArray list = w->m_served.serve(QStringLiteral("%1/%2").arg(planId).arg(signType), w->m_bank, ids, w->m_now, true);
        return DevReply::success(QJsonObject{{"questionList", list}});
    });

    server.setHandler(kWorldService + "stdCourseSignService/answerQuestion", [w, keep, signedElsewhere](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        const qint64 planId = qint64(r.params.value("stdPlanId").toDouble());
        const qint64 signType = qint64(r.params.value("signType").toDouble());
        QMutexLocker lock(&w->m_mutex);
        auto it = w->m_plans.find(planId);
        if (it == w->m_plans.end() || it->ownerUserId != r.userId) return worldNotYours();
        if (signType != 1 && signType != 2) return DevReply::failure(kWorldBadRequest, QStringLiteral("签到类型错误"));
        if (!w->windowOpen(it->detail(), signType)) return DevReply::failure(kWorldNotInWindow, QStringLiteral("不在签到时间内"));
        // A seat on leave (an agreed request over the lesson, or a person's 请假) takes no sign, nor
        // does one signed at its other end before the leave was agreed (the leave covers the end
        // not signed): refused before the answers are judged, as the night check does, and nothing
        // recorded.
        if (const auto seat = w->m_register->readPlan(planId, w->m_now); seat && (seat->state == 4 || seat->underLeave)) {
            return DevReply::failure(kWorldRefused, QStringLiteral("您已请假，无需签到"));
        }
        if (auto refusal = signedElsewhere(lock, *it)) return *refusal;
        it = w->m_plans.find(planId);
        if (it == w->m_plans.end() || !w->windowOpen(it->detail(), signType)) {
            return DevReply::failure(kWorldNotInWindow, QStringLiteral("不在签到时间内"));
        }
        ++w->m_judged;
        const ServedQuestionSets::Judged judged =
            w->m_served.answer(QStringLiteral("%1/%2").arg(planId).arg(signType), w->m_bank, r.params.value("answerList"), w->m_now);
        if (!judged.refusal.isEmpty()) return DevReply::failure(kWorldRefused, judged.refusal);
        const bool right = judged.right;
        if (right) {
            // Signs are kept to the second, as the replies show them.
            const QDateTime at = worldParse(w->nowText());
            w->record(*it, [&](LessonRegister::Seat& rec) {
                (signType == 1 ? rec.firstSign : rec.lastSign) = at;
            }, false);
        }
        return DevReply::success(QJsonObject{{"answerResult", QJsonObject{{"isCorrect", right ? 1 : 0},
                                                                           {"stdSignDetail", it->detail()}}}});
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

    server.setHandler(kWorldUpload + "stdCourseSignUploadService", [w, keep, keepPhoto, signedElsewhere](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        if (qint64(r.params.value("userId").toDouble()) != r.userId) return worldNotYours();
        const qint64 planId = qint64(r.params.value("stdPlanId").toDouble());
        {
            QMutexLocker lock(&w->m_mutex);
            const auto it = w->m_plans.constFind(planId);
            if (it == w->m_plans.constEnd() || it->ownerUserId != r.userId) return worldNotYours();
            if (auto refusal = signedElsewhere(lock, *it)) return *refusal;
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
                if (qint64(p.detail().value("stdId").toDouble()) == asked) return asked;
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
            if (p.ownerUserId == r.userId && beginOf(p.detail()).date() == w->m_now.date()) lessons.append(p.detail());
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
            if (it->ownerUserId != r.userId) continue;
            QJsonObject lesson = it->detail();
            if (it->lessonId) lesson["tchCourseNumId"] = it->lessonId;   // the teacher's lesson, as the teacher's history names it
            byCourse[lesson.value("courseId").toInteger()].append(lesson);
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
            const QJsonObject& first = it.value().first();
            // Lessons not begun are in no count yet; the student's sums send the due count as a
            // text, and count a state they do not know as 请假.
            list.append(worldWith(
                QJsonObject{{"courseId", it.key()}, {"courseName", first.value("courseName")}, {"tchName", first.value("tchName")},
                            {"stdId", *stdId}, {"stdCd", first.value("stdCd")}, {"stdName", first.value("stdName")},
                            {"classId", first.value("classId")}, {"className", first.value("className")},
                            {"majorName", first.value("majorName")}, {"academyName", first.value("academyName")}},
                worldCounts(it.value(), w->m_now, {.dueAsText = true, .otherStateAsLeave = true})));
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
                l["tchCourseNumName"] = QStringLiteral("第%1次课").arg(i + 1);
                list.append(l);
            }
        }
        return DevReply::success(QJsonObject{{"stdCourseDetailList", list}});
    });

    server.setHandler(kWorldService + "rptCourseSignStdHisService/getStdSignDetailBefore", [w, keep](const DevRequest& r) {
        if (r.userId == 0) return DevReply::sessionEnded();
        QMutexLocker lock(&w->m_mutex);
        // In the order the lessons were held.
        QList<const PlanEntry*> held;
        for (const PlanEntry& p : std::as_const(w->m_plans)) {
            if (p.ownerUserId == r.userId && p.begin.date() < w->m_now.date()) held << &p;
        }
        std::sort(held.begin(), held.end(), [](const PlanEntry* a, const PlanEntry* b) {
            return std::make_pair(a->begin, a->planId) < std::make_pair(b->begin, b->planId);
        });
        QJsonArray before;
        for (const PlanEntry* p : std::as_const(held)) before.append(p->detail());
        return DevReply::success(QJsonObject{{"stdSignDetailBeforeList", before}});
    });
}
