// Seeded random runs of actions on the demo school, the rules after each step (DemoRuns.h).
#include "DemoRuns.h"

#include "devserver/ActivityWorld.h"
#include "devserver/CourseSignWorld.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DemoSchool.h"
#include "devserver/DormCheckWorld.h"

#include <QBuffer>
#include <QImage>
#include <QJsonArray>
#include <QRandomGenerator64>
#include <QRegularExpression>

#include <algorithm>

namespace demoworld::runs {

using schoolrules::School;
using schoolrules::SignTaken;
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

// A student who acts: the demo student most often, now and then a classmate with an account.
struct Who {
    qint64 userId = kMe;
    qint64 stdId = kMine;
};

// The face photo a photo sign sends: JPEG bytes, as the image pipeline sends them.
QByteArray aPhoto()
{
    static const QByteArray bytes = [] {
        QImage image(64, 64, QImage::Format_RGB32);
        image.fill(QColor(200, 180, 160));
        QByteArray out;
        QBuffer buffer(&out);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG");
        return out;
    }();
    return bytes;
}

// Whether a step changed the school: a route that took its action, or the clock moved.
bool tookEffect(const QString& said) { return said.contains(QLatin1String(": done")) || said.endsWith(QLatin1String("photo done")); }

class Runner {
public:
    Runner(School& s, Tally* tally) : m_s(s), m_tally(tally)
    {
        for (const DemoSchool::Student& st : DemoSchool::roster(DemoAccounts::kClassId, s.server.fixtureDir())) {
            if (st.userId > 0 && st.userId != kMe) m_classmates << Who{st.userId, st.stdId};
        }
    }

    // What the run did that the rules read: the signs its routes took, the lesson plans and the
    // check entries a member of staff set the state of.
    Walk did;

    Done take(const Step& step)
    {
        m_who = whoOf(step);
        Done done = takeAs(step);
        if (!done.touched.contains(m_who.stdId)) done.touched << m_who.stdId;
        return done;
    }

private:
    // A classmate acts one step in four, as chosen by the step's own bits.
    Who whoOf(const Step& step) const
    {
        if (m_classmates.isEmpty() || (step.how >> 28) % 4 != 0) return Who{};
        return m_classmates.at(int((step.pick >> 16) % quint32(m_classmates.size())));
    }
    QString whoText() const { return m_who.userId == kMe ? QString() : QStringLiteral("student %1 ").arg(m_who.stdId); }

    Done takeAs(const Step& step)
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
        case Act::CheckEdit: return checkEdit(step);
        case Act::CheckDelete: return checkDelete(step);
        case Act::CheckMark: return checkMark(step);
        case Act::LeaderChange: return leaderChange(step);
        case Act::PastChange: return pastChange(step);
        case Act::ActivityLeave: return activityLeave(step);
        case Act::ActivityCancel: return activityCancel(step);
        case Act::DormReSignAsk: return dormReSignAsk(step);
        case Act::DormReSignDecide: return dormReSignDecide(step);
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
    // An action through the app's protocol, counted by its route in the tally.
    Got act(qint64 userId, const QString& path, const QJsonObject& params) { return actOn(userId, kService + path, params, {}); }
    Got actOn(qint64 userId, const QString& fullPath, const QJsonObject& params, const QList<QByteArray>& files)
    {
        const Got g = callOn(m_s.server, userId, fullPath, params, files);
        if (m_tally) ++(g.ok ? m_tally->taken : m_tally->refused)[fullPath];
        return g;
    }
    Got upload(qint64 userId, const QString& service, const QJsonObject& params)
    {
        return actOn(userId, QStringLiteral("velmora-webapp/app/upload/image/") + service, params, {aPhoto()});
    }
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
        return objectsWith(read(m_who.userId, "rptCourseSignStdCurService/getStdSignDetail", {{"userId", m_who.userId}, {"stdId", m_who.stdId}}),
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
        const QString what = QStringLiteral("%1%2 %3 at its %4, at %5")
                                 .arg(whoText(), lesson.value("courseName").toString(), lesson.value("beginTime").toString(),
                                      end == 1 ? QStringLiteral("start") : QStringLiteral("end"), at(now()));
        const Got served = act(m_who.userId, "stdCourseSignService/getRandomQuestion", {{"stdPlanId", plan}, {"signType", end}});
        if (!served.ok) return {what + QStringLiteral(": questions ") + outcome(served)};
        const auto world = m_s.server.world<CourseSignWorld>();
        const Got answered = act(m_who.userId, "stdCourseSignService/answerQuestion",
                                 {{"stdPlanId", plan}, {"signType", end},
                                  {"answerList", rightAnswers(served.data, [&](qint64 id) { return world->question(id); })}});
        if (answered.ok && idOf(answered.data, "isCorrect") == 1)
            did.signsTaken << SignTaken{m_who.stdId, what, timeOf(lesson.value("beginTime")), timeOf(lesson.value("endTime")), now(),
                                        QStringLiteral("lesson %1").arg(plan)};
        QString photo;
        // The face photo after the answers, as the sign screen takes it.
        if (answered.ok)
            photo = QStringLiteral(", photo ") + outcome(upload(m_who.userId, QStringLiteral("stdCourseSignUploadService"),
                                                               {{"userId", m_who.userId}, {"stdPlanId", plan}, {"signType", end}}));
        return {what + QLatin1String(": ") + outcome(answered) + photo};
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
        if (got.ok) did.plansSetByStaff << idOf(plan, "stdPlanId");
        return {QStringLiteral("%1 sets %2's %3 %4 to %5: %6")
                    .arg(by).arg(plan.value("stdName").toString(), plan.value("courseName").toString(), plan.value("beginTime").toString())
                    .arg(state).arg(outcome(got)),
                {idOf(plan, "stdId")}};
    }

    // A request as the leave form sends it: from a 上午 (00:00:00) or a 下午 (12:30:00) to the end
    // of a 上午 (12:30:00) or of a 下午 (23:59:59), of one day up to six (more than three days
    // goes to a second approver), now and then with a picture.
    Done leaveAsk(const Step& step)
    {
        const QDate first = today().addDays(step.pick % 4);
        const QDate last = first.addDays((step.how / 4) % 3 == 0 ? 3 + (step.pick / 4) % 4 : (step.how / 4) % 2);
        const bool fromNoon = step.how % 2 == 1;
        const bool toNoon = (step.how / 2) % 2 == 1;
        if (first == last && fromNoon && toNoon) return {QStringLiteral("no half day from a 下午 to a 上午 of one day")};
        const QString begin = first.toString(Qt::ISODate) + (fromNoon ? QStringLiteral(" 12:30:00") : QStringLiteral(" 00:00:00"));
        const QString end = last.toString(Qt::ISODate) + (toNoon ? QStringLiteral(" 12:30:00") : QStringLiteral(" 23:59:59"));
        QString pictures;
        if ((step.how >> 12) % 3 == 0) {
            const Got picture = upload(m_who.userId, QStringLiteral("stdLeaveImageUploadService"), {{"userId", m_who.userId}});
            if (picture.ok) pictures = picture.data.value("path").toString();
        }
        const Got got = act(m_who.userId, "stdLeaveService/saveLeaveApplication",
                            {{"stdId", m_who.stdId}, {"termId", DemoSchool::kTermId}, {"leaveType", 1 + int(step.pick / 4 % 2)},
                             {"beginTime", begin}, {"endTime", end}, {"leaveContent", QStringLiteral("家中有事")}, {"images", pictures}});
        return {QStringLiteral("%1leave asked for %2 to %3%4: %5").arg(whoText(), begin, end, pictures.isEmpty() ? QString() : QStringLiteral(" with a picture"), outcome(got))};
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
        const QList<QJsonObject> offered = objectsWith(read(m_who.userId, "signCourseReqService/getCourseSignReqList", {{"stdId", m_who.stdId}}),
                                                       {"stdPlanId", "beginTime"});
        if (offered.isEmpty()) return {whoText() + QStringLiteral("no lesson offered for a re-sign")};
        // The teacher who logs in decides his lessons' requests: his, one time in two.
        QList<QJsonObject> his;
        for (const QJsonObject& l : offered) {
            if (l.value("staffName").toString() == DemoSchool::nameOfUser(DemoAccounts::kTeacher)) his << l;
        }
        const QJsonObject& l = chosen(step.how % 2 == 0 && !his.isEmpty() ? his : offered, step.pick);
        const Got got = act(m_who.userId, "signCourseReqService/saveCourseSignReq", {{"stdPlanId", l.value("stdPlanId")}, {"reqReason", QStringLiteral("手机没电")}});
        return {whoText() + QStringLiteral("re-sign asked for %1 %2: %3").arg(l.value("courseName").toString(), l.value("beginTime").toString(), outcome(got))};
    }

    Done reSignDecide(const Step& step)
    {
        const qint64 t = DemoAccounts::kTeacher;
        QList<QJsonObject> waiting;
        for (const QJsonObject& r : objectsWith(read(t, "signCourseReqService/getCourseSignReqTchList",
                                                     {{"staffId", DemoAccounts::kTeacherRecordId}, {"termId", DemoSchool::kTermId}, {"pageNo", 1}, {"pageSize", 100}}),
                                                {"reqId", "dealStatusId"})) {
            if (idOf(r, "dealStatusId") == 1) waiting << r;
        }
        // Nothing waiting for the teacher who logs in: the student asks for a lesson of his first.
        QString asked;
        if (waiting.isEmpty()) {
            Step ask = step;
            ask.how &= ~1u;   // the teacher's lessons
            asked = reSignAsk(ask).said + QStringLiteral("; ");
            for (const QJsonObject& r : objectsWith(read(t, "signCourseReqService/getCourseSignReqTchList",
                                                         {{"staffId", DemoAccounts::kTeacherRecordId}, {"termId", DemoSchool::kTermId}, {"pageNo", 1}, {"pageSize", 100}}),
                                                    {"reqId", "dealStatusId"})) {
                if (idOf(r, "dealStatusId") == 1) waiting << r;
            }
        }
        if (waiting.isEmpty()) return {asked + QStringLiteral("no re-sign waiting")};
        const QJsonObject& r = chosen(waiting, step.pick);
        const int decision = step.how % 3 == 0 ? 3 : 2;
        const Got got = act(t, "signCourseReqService/dealCourseSignReq", {{"reqId", r.value("reqId")}, {"dealUserId", t}, {"dealStatus", decision}});
        const qint64 stdId = idOf(r, "stdId") > 0 ? idOf(r, "stdId") : kMine;
        return {asked + QStringLiteral("the teacher %1 re-sign %2 (%3): %4")
                    .arg(decision == 2 ? QStringLiteral("agrees") : QStringLiteral("refuses")).arg(idOf(r, "reqId"))
                    .arg(r.value("courseName").toString(), outcome(got)),
                {stdId}};
    }

    Done evaluate(const Step& step)
    {
        QList<QJsonObject> open;
        for (const QJsonObject& l : objectsWith(read(m_who.userId, "evaluateCurService/getEvaluateListForStd", {{"userId", m_who.userId}, {"stdId", m_who.stdId}}),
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
        const Got got = act(m_who.userId, "evaluateCurService/saveEvaluate",
                            {{"stdPlanId", l.value("stdPlanId")}, {"evaluateLevel", 1 + int(step.how % 5)}, {"evaluateTagIds", "1,2"}});
        return {whoText() + QStringLiteral("evaluates %1 %2 at %3: %4").arg(l.value("courseName").toString(), l.value("beginTime").toString(), at(now()), outcome(got))};
    }

    Done checkPublish(const Step& step)
    {
        const auto [begin, end] = windowOf(step);
        const bool tonight = begin.date() == today();
        if (tonight && end.date() != today()) return {QStringLiteral("no time left today for a check")};
        const QString day = begin.date().toString(Qt::ISODate);
        const Got got = act(DemoAccounts::kTeacher, "SignDormitoryService/publishSignDormitory",
                            {{"userId", DemoAccounts::kTeacher}, {"signDate", day}, {"beginTime", at(begin)}, {"endTime", at(end)},
                             {"classList", QJsonArray{DemoAccounts::kClassId}}, {"rangName", "软件2301"}});
        return {QStringLiteral("the teacher publishes a check %1 to %2: %3").arg(at(begin), end.toString("HH:mm"), outcome(got))};
    }

    Done checkSign(const Step& step)
    {
        QList<QJsonObject> open;
        for (const QJsonObject& e : objectsWith(read(m_who.userId, "SignDormitoryService/getStdSignDormitoryList", {{"userId", m_who.userId}}),
                                                {"signDorId", "beginTime", "endTime"})) {
            if (timeOf(e.value("endTime")) > now().addSecs(60) && idOf(e, "signStatus") == 0) open << e;
        }
        if (open.isEmpty()) return {whoText() + QStringLiteral("no night check to sign")};
        const QJsonObject& e = chosen(open, step.pick);
        const QDateTime begin = timeOf(e.value("beginTime"));
        reach(begin.addSecs(qMin<qint64>(step.how % 600, begin.secsTo(timeOf(e.value("endTime"))) / 2)));
        const QString what = whoText() + QStringLiteral("signs check %1 at %2").arg(idOf(e, "rptSignDorId")).arg(at(now()));
        const Got served = act(m_who.userId, "SignDormitoryService/getRandomQuestion", {{"userId", m_who.userId}, {"signDorId", e.value("signDorId")}});
        if (!served.ok) return {what + QStringLiteral(": questions ") + outcome(served)};
        const auto world = m_s.server.world<DormCheckWorld>();
        const Got got = act(m_who.userId, "SignDormitoryService/answerQuestion",
                            {{"userId", m_who.userId}, {"signDorId", e.value("signDorId")},
                             {"answerList", rightAnswers(served.data, [&](qint64 id) { return world->question(id); })}});
        if (got.ok && idOf(got.data, "isCorrect") == 1)
            did.signsTaken << SignTaken{m_who.stdId, what, timeOf(e.value("beginTime")), timeOf(e.value("endTime")), now(),
                                        QStringLiteral("check %1").arg(idOf(e, "rptSignDorId"))};
        QString photo;
        if (got.ok && (step.how >> 8) % 3 == 0)
            photo = QStringLiteral(", photo ") + outcome(upload(m_who.userId, QStringLiteral("signDormitoryUploadService"),
                                                               {{"userId", m_who.userId}, {"signDorId", e.value("signDorId")}}));
        return {what + QLatin1String(": ") + outcome(got) + photo};
    }

    QList<QJsonObject> rolesOf(qint64 activityId)
    {
        return objectsWith(read(m_who.userId, "activityService/getActivityDetailStd", {{"stdId", m_who.stdId}, {"activityId", activityId}}), {"actRoleId"});
    }

    Done activityJoin(const Step& step)
    {
        QList<QPair<QJsonObject, QJsonObject>> open;   // an activity and a role open to the student
        for (const QJsonObject& a : objectsWith(read(m_who.userId, "activityService/getActivityForStdAll",
                                                     {{"stdId", m_who.stdId}, {"termId", DemoSchool::kTermId}, {"pageNo", 1}, {"pageSize", 100}}),
                                                {"activityId", "beginTime"})) {
            for (const QJsonObject& r : rolesOf(idOf(a, "activityId"))) {
                if (idOf(r, "enrollAble") == 1) open << qMakePair(a, r);
            }
        }
        if (open.isEmpty()) return {QStringLiteral("no activity open to join")};
        const auto& [a, r] = chosen(open, step.pick);
        const Got got = act(m_who.userId, "activityService/stdEnrollAct", {{"stdId", m_who.stdId}, {"userId", m_who.userId}, {"actRoleId", r.value("actRoleId")}, {"stdResume", ""}});
        return {whoText() + QStringLiteral("joins %1 (%2) as %3: %4")
                    .arg(a.value("activityName").toString(), a.value("beginTime").toString(), r.value("actRoleName").toString(), outcome(got))};
    }

    Done activitySign(const Step& step)
    {
        QList<QPair<QJsonObject, QJsonObject>> held;   // an activity and the student's role in it
        for (const QJsonObject& a : objectsWith(read(m_who.userId, "activityService/getActivityForStdSelf",
                                                     {{"stdId", m_who.stdId}, {"termId", DemoSchool::kTermId}, {"pageNo", 1}, {"pageSize", 100}}),
                                                {"activityId", "beginTime", "endTime"})) {
            for (const QJsonObject& r : rolesOf(idOf(a, "activityId"))) {
                if (idOf(r, "isExist") == 1) held << qMakePair(a, r);
            }
        }
        if (held.isEmpty()) return {whoText() + QStringLiteral("no activity of the student's to sign")};
        const auto& [a, r] = chosen(held, step.pick);
        const int type = 1 + int(step.how % 2);
        const QJsonObject params{{"stdId", m_who.stdId}, {"userId", m_who.userId}, {"actRoleId", r.value("actRoleId")}, {"signType", type}};
        Got served = act(m_who.userId, "activityService/getRandomQuestion", params);
        if (!served.ok) {
            // Not yet in its window: the clock moves to the moment the window of that end is at.
            reach(timeOf(a.value(type == 1 ? "beginTime" : "endTime")));
            served = act(m_who.userId, "activityService/getRandomQuestion", params);
        }
        const QString what = whoText() + QStringLiteral("signs %1 at its %2, at %3").arg(a.value("activityName").toString(),
                                                                            type == 1 ? QStringLiteral("start") : QStringLiteral("end"), at(now()));
        if (!served.ok) return {what + QStringLiteral(": questions ") + outcome(served)};
        // One time in three the answers go wrong and the photo is the second road to the sign.
        const bool byPhoto = (step.how >> 8) % 3 == 0;
        QJsonObject answer = params;
        QJsonArray answers = rightAnswers(served.data, [](qint64 id) { return ActivityWorld::question(id); });
        if (byPhoto) {
            for (int i = 0; i < answers.size(); ++i) {
                QJsonObject o = answers.at(i).toObject();
                o.insert("answer", QStringLiteral("999"));
                answers.replace(i, o);
            }
        }
        answer.insert("answerList", answers);
        const Got answered = act(m_who.userId, "activityService/answerQuestion", answer);
        if (!byPhoto || !answered.ok) {
            if (answered.ok && idOf(answered.data, "isCorrect") == 1)
                did.signsTaken << SignTaken{m_who.stdId, what, timeOf(a.value("beginTime")), timeOf(a.value("endTime")), now(),
                                                      QStringLiteral("activity %1").arg(idOf(a, "activityId"))};
            return {what + QLatin1String(": ") + outcome(answered)};
        }
        const Got photo = upload(m_who.userId, QStringLiteral("stdActivitySignUploadService"), params);
        if (photo.ok) did.signsTaken << SignTaken{m_who.stdId, what, timeOf(a.value("beginTime")), timeOf(a.value("endTime")), now(),
                                                      QStringLiteral("activity %1").arg(idOf(a, "activityId"))};
        return {what + QStringLiteral(": answers wrong, by a photo ") + outcome(photo)};
    }


    // A check window of the step: tonight most often, tomorrow, or a day later in the term, from
    // the evening on or at any hour of the day (over its lessons, to be refused).
    QPair<QDateTime, QDateTime> windowOf(const Step& step)
    {
        const int later = step.how % 6 < 3 ? 0 : step.how % 6 == 3 ? 1 : 2 + int((step.how / 6) % 20);
        QDateTime begin = later == 0 ? now().addSecs(60 * (5 + step.pick % 240))
                                     : QDateTime(today().addDays(later), QTime(0, 0))
                                           .addSecs(60 * (step.how % 2 ? 7 * 60 + step.pick % (16 * 60) : 20 * 60 + step.pick % 230));
        begin.setTime(QTime(begin.time().hour(), begin.time().minute()));
        return {begin, begin.addSecs(60 * (10 + step.how % 30))};
    }

    // The checks `by` published or may mark, as the staff list shows them; `open`: not ended.
    QList<QJsonObject> checksOf(qint64 by, bool mine, bool open)
    {
        QList<QJsonObject> found;
        QJsonObject query{{"userId", by}};
        if (mine) query.insert("myType", "1");
        for (const QJsonObject& c : objectsWith(read(by, "SignDormitoryService/getSignDormitoryList", {{"userId", by}, {"queryPara", query}, {"pageNo", 1}, {"pageSize", 100}}),
                                                {"rptSignDorId", "beginTime", "endTime"})) {
            if (!open || timeOf(c.value("endTime")) > now()) found << c;
        }
        return found;
    }
    static QJsonArray classesOf(const QJsonObject& check)
    {
        QJsonArray ids;
        for (const QString& id : check.value("classRangId").toVariant().toString().split(QLatin1Char(','), Qt::SkipEmptyParts)) ids.append(id.toLongLong());
        return ids;
    }

    Done checkEdit(const Step& step)
    {
        const qint64 t = DemoAccounts::kTeacher;
        const QList<QJsonObject> checks = checksOf(t, true, true);
        if (checks.isEmpty()) return {QStringLiteral("no check of the teacher's to edit")};
        const QJsonObject& c = chosen(checks, step.pick);
        const auto [begin, end] = windowOf(step);
        const Got got = act(t, "SignDormitoryService/updateSignDormitory",
                            {{"userId", t}, {"rptSignDorId", c.value("rptSignDorId")}, {"signDate", begin.date().toString(Qt::ISODate)},
                             {"beginTime", at(begin)}, {"endTime", at(end)}, {"classList", classesOf(c)}, {"rangName", c.value("classRangName")}});
        return {QStringLiteral("the teacher moves check %1 (%2) to %3-%4: %5")
                    .arg(idOf(c, "rptSignDorId")).arg(c.value("beginTime").toString(), at(begin), end.toString("HH:mm"), outcome(got))};
    }

    Done checkDelete(const Step& step)
    {
        const qint64 t = DemoAccounts::kTeacher;
        const QList<QJsonObject> checks = checksOf(t, true, true);
        if (checks.isEmpty()) return {QStringLiteral("no check of the teacher's to delete")};
        const QJsonObject& c = chosen(checks, step.pick);
        const Got got = act(t, "SignDormitoryService/deleteSignDormitory", {{"userId", t}, {"rptSignDorId", c.value("rptSignDorId")}});
        return {QStringLiteral("the teacher deletes check %1 (%2): %3").arg(idOf(c, "rptSignDorId")).arg(c.value("beginTime").toString(), outcome(got))};
    }

    // The publisher or the counselor sets a student's state in a check begun: 未签到, 已签到 or 请假.
    Done checkMark(const Step& step)
    {
        const qint64 by = step.how % 2 ? DemoAccounts::kCounselor : DemoAccounts::kTeacher;
        QList<QJsonObject> entries;
        for (const QJsonObject& c : checksOf(by, by == DemoAccounts::kTeacher, false)) {
            if (timeOf(c.value("beginTime")) > now()) continue;
            for (const QJsonValue& cls : classesOf(c)) {
                entries << objectsWith(read(by, "SignDormitoryService/getSignDormitoryStdList",
                                            {{"userId", by}, {"rptSignDorId", c.value("rptSignDorId")}, {"classId", cls}, {"signStatus", -1}}),
                                       {"signDorId", "stdId"});
            }
        }
        if (entries.isEmpty()) return {QStringLiteral("no check entry for %1 to mark").arg(by)};
        const QJsonObject& e = chosen(entries, step.pick);
        const qint64 state = (step.how / 2) % 3;
        const Got got = act(by, "SignDormitoryService/updateStdSignDormitory", {{"userId", by}, {"signDorId", e.value("signDorId")}, {"signStatus", state}});
        if (got.ok) did.entriesSetByStaff << idOf(e, "signDorId");
        return {QStringLiteral("%1 marks student %2 in check entry %3 as %4: %5").arg(by).arg(idOf(e, "stdId")).arg(idOf(e, "signDorId")).arg(state).arg(outcome(got)),
                {idOf(e, "stdId")}};
    }

    // A student of the demo class (the demo student one time in three).
    qint64 aStudentOfTheClass(quint32 pick)
    {
        const QList<DemoSchool::Student> roster = DemoSchool::roster(DemoAccounts::kClassId, m_s.server.fixtureDir());
        return pick % 3 == 0 || roster.isEmpty() ? kMine : chosen(roster, pick / 3).stdId;
    }

    Done setState(qint64 by, const QJsonObject& plan, qint64 state, const QString& how)
    {
        const Got got = act(by, "stdCourseSignService/updateSignStatusBatch",
                            {{"userId", by}, {"updList", QJsonArray{QJsonObject{{"stdPlanId", plan.value("stdPlanId")}, {"signStatus", state}}}}});
        if (got.ok) did.plansSetByStaff << idOf(plan, "stdPlanId");
        return {QStringLiteral("%1 sets %2's %3 %4 to %5%6: %7")
                    .arg(by).arg(plan.value("stdName").toString(), plan.value("courseName").toString(), plan.value("beginTime").toString())
                    .arg(state).arg(how, outcome(got)),
                {idOf(plan, "stdId")}};
    }

    Done leaderChange(const Step& step)
    {
        const qint64 by = step.how % 2 ? DemoAccounts::kAcademyLeader : DemoAccounts::kSchoolLeader;
        const QList<QJsonObject> plans = objectsWith(read(by, "rptCourseSignSchCurService/getStdSignDetail",
                                                          {{"userId", by}, {"stdId", aStudentOfTheClass(step.pick)}, {"signStatus", 9}}),
                                                     {"stdPlanId", "stdId"});
        if (plans.isEmpty()) return {QStringLiteral("no lesson today for leader %1 to change").arg(by)};
        return setState(by, chosen(plans, step.pick / 7), (step.how / 2) % 5, QString());
    }

    // A lesson of a day before today, found in the term's history as the counselor reads it,
    // changed by the teacher, the counselor or the academy leader.
    Done pastChange(const Step& step)
    {
        const qint64 reader = DemoAccounts::kCounselor;
        const qint64 by = QList<qint64>{DemoAccounts::kTeacher, DemoAccounts::kCounselor, DemoAccounts::kAcademyLeader}.at(int(step.how % 3));
        const QJsonObject base{{"userId", reader},
                               {"stdId", aStudentOfTheClass(step.pick)},
                               {"termId", DemoSchool::kTermId},
                               {"signStatus", 9},
                               {"beginDate", DemoSchool::currentTerm(today()).begin.toString(Qt::ISODate)},
                               {"endDate", today().addDays(-1).toString(Qt::ISODate)}};
        const QList<QJsonObject> courses = objectsWith(read(reader, "rptCourseSignSchHisService/getStdCourseSum", base), {"courseId"});
        if (courses.isEmpty()) return {QStringLiteral("no course of the term to change")};
        QJsonObject one = base;
        one.insert("courseId", chosen(courses, step.pick / 5).value("courseId"));
        QList<QJsonObject> past;
        for (const QJsonObject& p : objectsWith(read(reader, "rptCourseSignSchHisService/getStdSignDetail", one), {"stdPlanId", "beginTime"})) {
            if (timeOf(p.value("beginTime")).date() < today()) past << p;
        }
        if (past.isEmpty()) return {QStringLiteral("no past lesson of the course to change")};
        const qint64 state = by == DemoAccounts::kCounselor ? 4 : (step.how / 3) % 5;
        return setState(by, chosen(past, step.pick / 11), state, QStringLiteral(" (a past lesson)"));
    }

    Done activityLeave(const Step& step)
    {
        QList<QPair<QJsonObject, QJsonObject>> mine;   // an activity and the student's role in it
        for (const QJsonObject& a : objectsWith(read(m_who.userId, "activityService/getActivityForStdSelf",
                                                     {{"stdId", m_who.stdId}, {"termId", DemoSchool::kTermId}, {"pageNo", 1}, {"pageSize", 100}}),
                                                {"activityId", "beginTime"})) {
            for (const QJsonObject& r : rolesOf(idOf(a, "activityId"))) {
                if (idOf(r, "isExist") == 1) mine << qMakePair(a, r);
            }
        }
        if (mine.isEmpty()) return {whoText() + QStringLiteral("no activity to leave")};
        const auto& [a, r] = chosen(mine, step.pick);
        const Got got = act(m_who.userId, "activityService/stdExitAct",
                            {{"stdId", m_who.stdId}, {"userId", m_who.userId}, {"activityId", a.value("activityId")}, {"actRoleId", r.value("actRoleId")}});
        return {whoText() + QStringLiteral("leaves %1 (%2): %3").arg(a.value("activityName").toString(), a.value("beginTime").toString(), outcome(got))};
    }

    Done activityCancel(const Step& step)
    {
        const qint64 by = QList<qint64>{DemoAccounts::kTeacher, DemoAccounts::kCounselor, DemoAccounts::kSchoolLeader}.at(int(step.how % 3));
        const QList<QJsonObject> made = objectsWith(read(by, "activityService/getActivityForSchSelf",
                                                         {{"userId", by}, {"termId", DemoSchool::kTermId}, {"pageNo", 1}, {"pageSize", 100}}),
                                                    {"activityId", "beginTime"});
        if (made.isEmpty()) return {QStringLiteral("no activity of %1 to cancel").arg(by)};
        const QJsonObject& a = chosen(made, step.pick);
        const Got got = act(by, "activityService/cancelAct", {{"userId", by}, {"activityId", a.value("activityId")}, {"reason", QStringLiteral("场地有变")}});
        return {QStringLiteral("%1 cancels %2 (%3): %4").arg(by).arg(a.value("activityName").toString(), a.value("beginTime").toString(), outcome(got))};
    }

    Done dormReSignAsk(const Step& step)
    {
        const QList<QJsonObject> offered = objectsWith(read(m_who.userId, "signDormitorySupplementService/getStdSignDormitorySupplementList", {{"userId", m_who.userId}}),
                                                       {"signDorId", "beginTime"});
        if (offered.isEmpty()) return {whoText() + QStringLiteral("no check offered for a re-sign")};
        const QJsonObject& e = chosen(offered, step.pick);
        const Got got = act(m_who.userId, "signDormitorySupplementService/reqStdSignDormitorySupplement",
                            {{"userId", m_who.userId}, {"signDorId", e.value("signDorId")}, {"reqReason", QStringLiteral("手机没电")}});
        return {whoText() + QStringLiteral("re-sign asked for check %1 (%2): %3").arg(idOf(e, "rptSignDorId")).arg(e.value("beginTime").toString(), outcome(got))};
    }

    Done dormReSignDecide(const Step& step)
    {
        const qint64 c = DemoAccounts::kCounselor;
        const QList<QJsonObject> waiting = objectsWith(read(c, "signDormitorySupplementService/getSignDormitorySupplementList",
                                                            {{"queryPara", QJsonObject{{"userId", c}}}, {"pageNo", 1}, {"pageSize", 100}}),
                                                       {"reqId", "signDorId"});
        if (waiting.isEmpty()) return {QStringLiteral("no check re-sign waiting")};
        const QJsonObject& r = chosen(waiting, step.pick);
        const int decision = step.how % 3 == 0 ? 3 : 2;
        const Got got = act(c, "signDormitorySupplementService/updateStdSignDormitorySupplement",
                            {{"userId", c}, {"reqId", r.value("reqId")}, {"signDorId", r.value("signDorId")}, {"erqStatus", decision}});
        if (got.ok) did.entriesSetByStaff << idOf(r, "signDorId");
        const qint64 stdId = idOf(r, "stdId") > 0 ? idOf(r, "stdId") : kMine;
        return {QStringLiteral("the counselor %1 check re-sign %2: %3").arg(decision == 2 ? QStringLiteral("agrees") : QStringLiteral("refuses")).arg(idOf(r, "reqId")).arg(outcome(got)),
                {stdId}};
    }

    School& m_s;
    Tally* m_tally = nullptr;
    Who m_who;
    QList<Who> m_classmates;
};

} // namespace

QString nameOf(Act act)
{
    static const char* const names[kActs] = {"sign at the start", "sign at the end", "a staff change", "leave asked",
                                             "leave decided", "re-sign asked", "re-sign decided", "an evaluation",
                                             "a check published", "a check signed", "an activity joined", "an activity signed",
                                             "a check edited", "a check deleted", "a check entry marked", "a leader's change",
                                             "a past lesson changed", "an activity left", "an activity cancelled",
                                             "a check re-sign asked", "a check re-sign decided", "the clock on", "across midnight", "into a weekend", "into the holiday"};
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
            QStringLiteral("nobody in two places at once"),
            QStringLiteral("no 请假 outside an agreed request's half days"),
            QStringLiteral("no sign taken under an agreed leave"),
            QStringLiteral("no check over a lesson of its classes"),
            QStringLiteral("补签 offers only seats not attended"),
            QStringLiteral("a check entry's 请假 is the agreed requests"),
            QStringLiteral("no sign while signed at another place")};
}

void Tally::add(const Tally& other)
{
    runs += other.runs;
    for (auto it = other.taken.cbegin(); it != other.taken.cend(); ++it) taken[it.key()] += it.value();
    for (auto it = other.refused.cbegin(); it != other.refused.cend(); ++it) refused[it.key()] += it.value();
    for (auto it = other.checked.cbegin(); it != other.checked.cend(); ++it) checked[it.key()] += it.value();
}

QString Tally::told() const
{
    QStringList lines{QStringLiteral("over %1 runs, the routes that change a record (taken / refused):").arg(runs)};
    QStringList paths = taken.keys() + refused.keys();
    paths.removeDuplicates();
    paths.sort();
    for (const QString& p : paths)
        lines << QStringLiteral("  %1 / %2  %3").arg(taken.value(p), 6).arg(refused.value(p), 6).arg(p.section(QLatin1Char('/'), -2));
    lines << QStringLiteral("the items each rule checked:");
    QStringList rules = checked.keys();
    rules.sort();
    for (const QString& r : rules) lines << QStringLiteral("  %1  %2").arg(checked.value(r), 9).arg(r);
    return lines.join(QLatin1Char('\n'));
}

const QHash<QString, QString>& routesNotRun()
{
    static const QHash<QString, QString> table = [] {
        const QString svc = kService;
        const QString up = QStringLiteral("velmora-webapp/app/upload/image/");
        const QString school = QStringLiteral("no rule of the school's signs, leave, checks or activities reads it; its own suite tests it");
        return QHash<QString, QString>{
            {QStringLiteral("devserver/chat/demo-notice"), QStringLiteral("the developer's command at the machine, not an action of the school's people")},
            {QStringLiteral("devserver/chat/notice"), QStringLiteral("the developer's command at the machine, not an action of the school's people")},
            {svc + "GrabDormitoryService/grabDormitoryBed", QStringLiteral("a new student's bed: ") + school},
            {svc + "GrabDormitoryService/cancelDormitoryBed", QStringLiteral("a new student's bed: ") + school},
            {svc + "csNoticeService/saveNotice", QStringLiteral("the notice board: ") + school},
            {svc + "csNoticeService/updateNotice", QStringLiteral("the notice board: ") + school},
            {svc + "csNoticeService/deleteNotice", QStringLiteral("the notice board: ") + school},
            {svc + "imFriendsReqService/addFriendReq", QStringLiteral("chat contacts: ") + school},
            {svc + "imFriendsReqService/dealFriendReq", QStringLiteral("chat contacts: ") + school},
            {svc + "imGroupReqService/addGroupReq", QStringLiteral("chat groups: ") + school},
            {svc + "imGroupReqService/dealGroupReq", QStringLiteral("chat groups: ") + school},
            {svc + "imGroupService/createGroup", QStringLiteral("chat groups: ") + school},
            {svc + "imGroupService/deleteGroup", QStringLiteral("chat groups: ") + school},
            {svc + "imGroupService/deleteGroupUser", QStringLiteral("chat groups: ") + school},
            {svc + "imGroupService/quitGroup", QStringLiteral("chat groups: ") + school},
            {svc + "imGroupService/updateGroupInfo", QStringLiteral("chat groups: ") + school},
            {svc + "imGroupService/updateGroupUserDesc", QStringLiteral("chat groups: ") + school},
            {svc + "imGroupService/updateGroupUserRole", QStringLiteral("chat groups: ") + school},
            {svc + "imUserFriendsService/deleteFriends", QStringLiteral("chat contacts: ") + school},
            {svc + "imUserFriendsService/updateFriendsDesc", QStringLiteral("chat contacts: ") + school},
            {svc + "imUserService/updateUserInfo", QStringLiteral("a person's own profile: ") + school},
            {svc + "regStdService/updateStdRegInfo", QStringLiteral("the intake's registration: ") + school},
            {svc + "regStdService/updateStdReserveInfo", QStringLiteral("the intake's registration: ") + school},
            {svc + "sysUserService/updatePassword", QStringLiteral("a password: ") + school},
            {QStringLiteral("velmora-webapp/unauthorized/resetPasswordReq"), QStringLiteral("a password: ") + school},
            {up + "imGroupUploadFlagService", QStringLiteral("a chat group's picture: ") + school},
            {up + "imUserUploadPortraitService", QStringLiteral("a portrait: ") + school},
            {up + "signTestUploadService", QStringLiteral("the camera's trial photo of the sign screen: it records no sign")},
            {QStringLiteral("velmora-webapp/web/upload/image/stdUploadPhotoService"), QStringLiteral("the intake's photo: ") + school},
        };
    }();
    return table;
}

const QHash<QString, QString>& rulesNotFed()
{
    static const QHash<QString, QString> table{
        {QStringLiteral("what staff changed before midnight stays on its day"),
         QStringLiteral("it reads the teacher's change made at 23:55 by changeBeforeMidnight, which tst_demo_walk and tst_demo_days make before "
                        "their walks of later days; the runs' own staff changes, of any day, are read by the other rules")},
    };
    return table;
}

QStringList lacking(const Tally& t, const QStringList& changing, const QStringList& rules)
{
    QStringList missing;
    for (const QString& p : changing) {
        if (t.taken.value(p) == 0 && !routesNotRun().contains(p))
            missing << QStringLiteral("the route %1 was never taken (refused %2 times)").arg(p).arg(t.refused.value(p));
    }
    for (const QString& p : routesNotRun().keys()) {
        if (!changing.contains(p)) missing << QStringLiteral("the table of routes not run names %1, which the server no longer serves").arg(p);
    }
    for (const QString& r : rules) {
        if (t.checked.value(r) == 0 && !rulesNotFed().contains(r)) missing << QStringLiteral("the rule \"%1\" checked nothing").arg(r);
    }
    missing.sort();
    return missing;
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
QStringList faultsAfter(School& s, const QList<qint64>& touched, const Walk& did, Tally* tally)
{
    Walk w;
    w.signsTaken = did.signsTaken;
    w.plansSetByStaff = did.plansSetByStaff;
    w.entriesSetByStaff = did.entriesSetByStaff;
    schoolrules::walkTouched(s, w, touched);
    QStringList faults = schoolrules::faultsOf(w, stepRules(), tally ? &tally->checked : nullptr);
    for (const QString& u : w.unread) faults << QStringLiteral("a read failed: ") + u;
    return faults;
}
} // namespace

Outcome run(const QDateTime& start, const Steps& steps, bool wholeWalk, Tally* tally)
{
    Outcome out;
    const auto sort = [&](const QStringList& faults, int at) {
        out.faults << faults;
        if (!out.faults.isEmpty()) out.failedAt = at;
        return out.faults.isEmpty();
    };
    const auto school = schoolrules::schoolAt(start);
    if (tally) ++tally->runs;
    if (!sort(faultsAfter(*school, {kMine}, Walk(), tally), -1)) return out;
    Runner runner(*school, tally);
    for (int i = 0; i < steps.size(); ++i) {
        runner.moved = false;
        const Done done = runner.take(steps.at(i));
        out.log << QStringLiteral("%1. %2: %3").arg(i + 1).arg(describe(steps.at(i)), done.said);
        // A step refused, or with nothing to do, changed nothing to check again.
        if (!runner.moved && !tookEffect(done.said)) continue;
        QList<qint64> touched = done.touched;
        if (!touched.contains(kMine)) touched << kMine;
        if (!sort(faultsAfter(*school, touched, runner.did, tally), i)) return out;
    }
    if (wholeWalk) {
        Walk w;
        w.signsTaken = runner.did.signsTaken;
        w.plansSetByStaff = runner.did.plansSetByStaff;
        w.entriesSetByStaff = runner.did.entriesSetByStaff;
        schoolrules::walkAt(*school, w);
        QStringList faults;
        for (const QString& v : schoolrules::verdictOf(w, tally ? &tally->checked : nullptr)) {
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
