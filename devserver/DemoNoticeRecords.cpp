/*
 * Builds the body of a demo notice from the records the worlds hold, so that what the notice says
 * agrees with what the receiver finds in the lists. build() reads the clock once, bundles receiver
 * and moment into a Receiver and picks a builder by the notice's object name. Each builder fetches
 * its world, chooses the record that fits the variant and returns a JSON body, or a sentence
 * saying why there is none. Taking back an activity or a check is not done while building: the
 * body carries an action for it, to be run once the notice has gone.
 */
#include "devserver/DemoNoticeRecords.h"

#include "devserver/ActivityWorld.h"
#include "devserver/CourseSignWorld.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DemoSchool.h"
#include "devserver/DevServer.h"
#include "devserver/DormCheckWorld.h"
#include "devserver/EvaluationWorld.h"
#include "devserver/LeaveWorld.h"
#include "devserver/ReSignWorld.h"

#include <QJsonArray>
#include <algorithm>
#include <functional>

namespace DemoNoticeRecords {
namespace {

// One format for writing and reading: stamp() and timeIn() must agree on it, or times taken from
// the course plans would no longer parse.
const QString kRecordTime = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// An invalid time becomes an empty string.
QString stamp(const QDateTime& t) { return t.isValid() ? t.toString(kRecordTime) : QString(); }
QDateTime timeIn(const QJsonObject& o, const char* key)
{
    // A missing key or a text in another format gives an invalid QDateTime, which Qt orders before
    // valid ones. A bare "<= now" would therefore hold for it, so callers test for the key first.
    return QDateTime::fromString(o.value(QLatin1String(key)).toString(), kRecordTime);
}

// Who the notice is for, on which server, at which moment of its clock.
struct Receiver {
    // Held by reference: a Receiver lives only as long as the build() call that makes it.
    DevServer& server;
    qint64 userId = 0;
    // Empty when the user id belongs to no demo account; builders that need the record id or
    // academy check this first.
    std::optional<DemoAccounts::Account> account;
    QDateTime now;

    // True only with an account present, so code behind this check may dereference `account`.
    bool isStudent() const { return account && account->isStudent(); }
    QString who() const { return QStringLiteral("用户%1").arg(userId); }
};

// Built holds either a body or a text; the text is the reason why nothing can be sent.
Built none(const QString& why) { return why; }

// A sign result's outcome by its variant: "...failed" with `reason`, "...failed-no-reason"
// without one, "no-isSuccess" without saying, anything else a success.
void putOutcome(QJsonObject& result, const QString& variant, const QString& reason)
{
    // dealMsg is present in every outcome and stays empty unless a failure gives its reason.
    // Matching on the ending lets one rule serve both signs: "start-failed" and "end-failed" both
    // give isSuccess 0 with the reason.
    result.insert("dealMsg", QString());
    if (variant.endsWith(QLatin1String("failed-no-reason"))) {
        result.insert("isSuccess", 0);
    } else if (variant.endsWith(QLatin1String("failed"))) {
        result.insert("isSuccess", 0);
        result.insert("dealMsg", reason);
    } else if (variant != QLatin1String("no-isSuccess")) {
        result.insert("isSuccess", 1);
    }
}

// ---- activities ----

const ActivityWorld::Role* heldRole(const ActivityWorld::Activity& a, qint64 stdId)
{
    // The pointer returned points into `a` and is valid only while that activity lives. Null means
    // the student signed up for no role.
    for (const ActivityWorld::Role& r : a.roles) {
        if (r.signUps.contains(stdId)) return &r;
    }
    return nullptr;
}

// The activity as the notices show it. A stdId of 0 means the receiver is no student, so no held
// role is looked for.
QJsonObject activityDetail(const ActivityWorld::Activity& a, qint64 stdId, bool withPoints)
{
    QJsonObject o{{"activityId", a.activityId},     {"activityName", a.name},
                  {"activityDesc", a.desc},         {"crtUserName", a.crtUserName},
                  {"addressName", a.addressName},   {"beginTime", stamp(a.begin)},
                  {"endTime", stamp(a.end)},        {"isPoints", 0}};
    // The points of the role the student holds, else of the first role that gives points.
    const ActivityWorld::Role* role = stdId ? heldRole(a, stdId) : nullptr;
    // Runs only when no role is held. A student whose own role gives no points keeps isPoints 0,
    // even if another role of the activity gives some.
    if (!role) {
        for (const ActivityWorld::Role& r : a.roles) {
            if (!r.pointsNum.isEmpty()) {
                role = &r;
                break;
            }
        }
    }
    if (withPoints && role && !role->pointsNum.isEmpty()) {
        o.insert("isPoints", 1);
        // The points' name is the first two characters of the activity's type name followed by 分.
        o.insert("pointsTypeName", a.typeName.left(2) + QStringLiteral("分"));
        o.insert("pointsNum", role->pointsNum.toLongLong());
    }
    return o;
}

bool activityGivesPoints(const ActivityWorld::Activity& a, qint64 stdId)
{
    // Asks activityDetail() itself, so the choice of an activity for "no-points" follows the same
    // role rule as the body.
    return activityDetail(a, stdId, true).value("isPoints").toInt() == 1;
}

// Every activity notice but the sign result. It picks one activity by object and variant: the
// earliest that fits, or for a cancellation the latest.
Built activityNotice(const Receiver& to, const QString& object, const QString& variant)
{
    const auto world = to.server.world<ActivityWorld>();
    if (!world) return none(QStringLiteral("没有活动数据"));
    const bool student = to.isStudent();
    const bool aboutTheStudent = object == QLatin1String("QV:ActivityAddStdMsg") || object == QLatin1String("QV:ActivityKickStdMsg");
    // Adding or removing a student is news for that student alone, so staff get a reason here. A
    // user without an account counts as no student and gets the same one.
    if (!student && aboutTheStudent) return none(QStringLiteral("%1只发给学生").arg(object));
    if (!to.account) return none(to.who() + QStringLiteral("没有活动记录"));
    const qint64 stdId = student ? to.account->recordId : 0;
    const bool cancel = object == QLatin1String("QV:ActivityCancelMsg");
    const bool pointsWanted = variant != QLatin1String("no-points");

    // A copy, so sorting leaves the world's own order alone. `chosen` points into it. Sorted by
    // begin, the first hit is the soonest activity and the last hit the latest.
    QList<ActivityWorld::Activity> all = world->activities();
    std::sort(all.begin(), all.end(), [](const auto& x, const auto& y) { return x.begin < y.begin; });
    // For a student, an activity he signed up for; for staff, one they created.
    const auto ours = [&](const ActivityWorld::Activity& a) {
        return student ? heldRole(a, stdId) != nullptr : a.crtUserId == to.userId;
    };
    // Neither revoked nor over; it may already have begun.
    const auto live = [&](const ActivityWorld::Activity& a) { return !a.revoked && to.now < a.end; };
    const auto fits = [&](const ActivityWorld::Activity& a) {
        // Only activities that give this receiver no points can serve "no-points", so the body
        // agrees with the activity's own page.
        if (variant == QLatin1String("no-points") && activityGivesPoints(a, stdId)) return false;
        if (object == QLatin1String("QV:ActivityAddMsg")) return live(a) && ActivityWorld::stateOf(a, to.now).first == 1;
        // A student who was removed holds no role any more, so the notice names an activity he is
        // not signed up for.
        if (object == QLatin1String("QV:ActivityKickStdMsg")) return live(a) && !ours(a);
        // The reminder says the activity "will begin": one still to come.
        if (object == QLatin1String("QV:ActivityCommonMsg")) return ours(a) && !a.revoked && to.now < a.begin;
        return live(a) && ours(a);
    };

    const ActivityWorld::Activity* chosen = nullptr;
    if (cancel) {
        // A cancelled activity reads 已撤销: one of the receiver's revoked already, or the
        // receiver's latest one still to come, revoked as the notice goes, as its creator would.
        for (const auto& a : all) {
            // No break: a later hit overwrites an earlier one, so the revoked activity that begins
            // last is named.
            if (a.revoked && ours(a)) chosen = &a;
        }
        if (!chosen) {
            for (const auto& a : all) {
                // Again the last hit wins. With activities beginning tomorrow at 10:00 and 12:00,
                // the one at 12:00 is cancelled and the earlier one stays for other notices.
                if (live(a) && ours(a) && to.now < a.begin) chosen = &a;
            }
            if (chosen) {
                // Told as revoked; revoked in the world only once the notice has gone.
                ActivityWorld::Activity revoked = *chosen;
                revoked.revoked = true;
                // Copied out because the action runs after this function has returned, when `all`
                // and `chosen` are gone.
                const qint64 id = revoked.activityId;
                QString msg;
                if (variant == QLatin1String("with-message")) msg = QStringLiteral("因场地安排调整，%1取消").arg(revoked.name);
                return Body{QJsonObject{{"activityDetail", activityDetail(revoked, stdId, pointsWanted)}, {"msg", msg}},
                            [world, id] { world->revoke(id); }};
            }
        }
    } else {
        for (const auto& a : all) {
            if (fits(a)) {
                chosen = &a;
                break;
            }
        }
    }
    // Reached by both branches: no activity fitted, or there was none to cancel.
    if (!chosen) return none(QStringLiteral("%1没有可通知的活动").arg(to.who()));
    QString msg;
    if (object == QLatin1String("QV:ActivityCommonMsg")) {
        // Only the reminder, and a cancellation with the variant "with-message", carry a text;
        // otherwise msg is empty.
        msg = QStringLiteral("%1将于%2在%3开始，请准时参加")
                  .arg(chosen->name, chosen->begin.toString(QStringLiteral("MM月dd日HH:mm")), chosen->addressName);
    } else if (cancel && variant == QLatin1String("with-message")) {
        msg = QStringLiteral("因场地安排调整，%1取消").arg(chosen->name);
    }
    return QJsonObject{{"activityDetail", activityDetail(*chosen, stdId, pointsWanted)}, {"msg", msg}};
}

// A sign result: a start sign of an activity under way, an end sign of one the student attended
// to its end; never a start sign of an activity that has ended.
Built activitySignResult(const Receiver& to, const QString& variant)
{
    const auto world = to.server.world<ActivityWorld>();
    if (!world) return none(QStringLiteral("没有活动数据"));
    // Also turns away users without an account, which makes the dereference on the next line
    // valid.
    if (!to.isStudent()) return none(QStringLiteral("活动签到结果只发给学生"));
    const qint64 stdId = to.account->recordId;
    // Variants beginning with "end" ask for the end sign, such as "end-failed"; the others, the
    // empty one included, give a start sign.
    const bool end = variant.startsWith(QLatin1String("end"));
    const ActivityWorld::Activity* chosen = nullptr;
    const QList<ActivityWorld::Activity> all = world->activities();
    for (const auto& a : all) {
        // Whether the student can take part at all: some role is open without enrolment, or he
        // signed up for one.
        const bool takes = std::any_of(a.roles.begin(), a.roles.end(),
                                       [&](const ActivityWorld::Role& r) { return !r.needsEnroll || r.signUps.contains(stdId); });
        if (a.revoked || !takes) continue;
        const int state = ActivityWorld::stateOf(a, to.now).first;
        if (!end && state == 2 && ActivityWorld::signWindowOpen(a, 1, to.now)) {
            // The first activity that fits is taken, but kSignActivity replaces it wherever it
            // stands in the list, and once chosen it is not replaced.
            if (!chosen || a.activityId == ActivityWorld::kSignActivity) chosen = &a;
        } else if (end && state == 3 && heldRole(a, stdId) && (!chosen || a.end > chosen->end)) {
            // Needs a held role, not just an open one, and keeps the activity that ended last.
            chosen = &a;
        }
    }
    if (!chosen) return none(QStringLiteral("%1没有可签到的活动").arg(to.who()));
    QJsonObject result{{"signType", end ? 2 : 1},
                       {"stdSignDetail", QJsonObject{{"activityId", chosen->activityId},
                                                     {"activityName", chosen->name},
                                                     {"actBeginTime", stamp(chosen->begin)},
                                                     {"actEndTime", stamp(chosen->end)}}}};
    putOutcome(result, variant, QStringLiteral("不在签到范围内"));
    return result;
}

// ---- night checks ----

// The check a cancel notice names when the receiver has too few checks to come to take one
// back: never in any list.
constexpr qint64 kWithdrawnCheck = 7099;

// Counts a check's entries by status: 1 is signed, 2 is on leave, anything else unsigned. With 4
// entries, 2 signed and 1 on leave, unSignCnt is 4 - 2 - 1 = 1 and signRate 0.5. leaveCnt is a
// string here, unlike the other counts, and dormSignResult() reads it back as one. A check without
// entries gives rate 0.0 rather than a division by zero.
QJsonObject checkCounts(const DormCheckWorld& world, const DormCheckWorld::Check& c)
{
    const QList<DormCheckWorld::Entry> entries = world.entriesOf(c.rptSignDorId);
    qint64 signedIn = 0, onLeave = 0;
    for (const auto& e : entries) {
        signedIn += e.signStatus == 1;
        onLeave += e.signStatus == 2;
    }
    const qint64 due = entries.size();
    return {{"shouldSignCnt", due},
            {"signCnt", signedIn},
            {"leaveCnt", QString::number(onLeave)},
            {"unSignCnt", due - signedIn - onLeave},
            {"signRate", due ? double(signedIn) / double(due) : 0.0}};
}

// The receiver's checks, earliest first.
QList<DormCheckWorld::Check> checksOf(const DormCheckWorld& world, qint64 userId)
{
    QList<DormCheckWorld::Check> checks;
    // One check for each entry the user has, so a user who is in no check gets an empty list.
    for (const auto& e : world.entriesOfUser(userId)) checks.append(world.check(e.rptSignDorId));
    std::sort(checks.begin(), checks.end(), [](const auto& x, const auto& y) { return x.begin < y.begin; });
    return checks;
}

// The fields the check notices share; the counts are added by the caller, since a cancelled check
// is told without them.
QJsonObject checkDetail(const Receiver& to, const DormCheckWorld::Check& c)
{
    return {{"rptSignDorId", c.rptSignDorId},
            {"signDorDate", c.signDate.toString(QStringLiteral("yyyy-MM-dd"))},
            {"beginTime", stamp(c.begin)},
            {"endTime", stamp(c.end)},
            {"staffId", c.staffId},
            {"staffName", c.staffName},
            {"orgName", c.orgName},
            {"userOrg", to.account ? to.account->academyId : 0}};
}

Built dormCheckNotice(const Receiver& to, const QString& object, const QString& variant)
{
    const auto world = to.server.world<DormCheckWorld>();
    if (!world) return none(QStringLiteral("没有查寝数据"));
    const QList<DormCheckWorld::Check> checks = checksOf(*world, to.userId);
    // Beyond this line `checks` is not empty, which checks.last() below relies on.
    if (checks.isEmpty()) return none(QStringLiteral("查寝通知只发给参加查寝的学生，%1没有查寝记录").arg(to.who()));
    const DormCheckWorld::Check* chosen = nullptr;
    if (object == QLatin1String("QV:DormCancelMsg")) {
        // A cancelled check is gone: the receiver's latest check still to come, taken back as
        // the notice goes, as its publisher would (the soonest stays, for the other notices to name); with
        // fewer to come, tomorrow evening's check of the same publisher, taken back before it
        // reached any list.
        int toCome = 0;
        // Earliest first, so `chosen` ends on the latest check still to come while toCome counts
        // them.
        for (const auto& c : checks) {
            if (to.now < c.begin) {
                chosen = &c;
                ++toCome;
            }
        }
        // With two or more to come, taking the latest back leaves at least one. With one or none,
        // `chosen` is ignored and a check is made up.
        if (toCome >= 2) {
            // Taken back only once the notice has gone: a notice built and not sent leaves it.
            const qint64 id = chosen->rptSignDorId;
            return Body{QJsonObject{{"dormDetail", checkDetail(to, *chosen)}}, [world, id] { world->cancel(id); }};
        }
        // The receiver's last check serves as the pattern for publisher and organisation; id, date
        // and times are replaced. This is a local copy, so there is nothing to take back in the
        // world and the body carries no action.
        DormCheckWorld::Check withdrawn = checks.last();
        withdrawn.rptSignDorId = kWithdrawnCheck;
        withdrawn.signDate = to.now.date().addDays(1);
        withdrawn.begin = QDateTime(withdrawn.signDate, DemoSchool::nightCheckBegin());
        withdrawn.end = QDateTime(withdrawn.signDate, DemoSchool::nightCheckEnd());
        return QJsonObject{{"dormDetail", checkDetail(to, withdrawn)}};
    }
    // The other notices name a check the receiver's lists hold: today's or one begun, not one
    // of tomorrow evening's, published the evening before but listed from its day on.
    const DormCheckWorld::Check* latestListed = nullptr;
    for (const auto& c : checks) {
        // Skips a check of a later day that has not begun: on the evening of the 10th, one dated
        // the 11th is passed over.
        if (c.signDate > to.now.date() && c.begin > to.now) continue;
        latestListed = &c;
        // The windows include the begin and exclude the end, so at the very end time a check is
        // "past" and no longer "now". With no variant, or an unknown one, today's check fits as
        // long as it has not ended.
        bool fits = false;
        if (variant == QLatin1String("future")) fits = to.now < c.begin;
        else if (variant == QLatin1String("now")) fits = c.begin <= to.now && to.now < c.end;
        else if (variant == QLatin1String("past")) fits = c.end <= to.now;
        else if (variant == QLatin1String("midnight")) fits = c.begin.date() != c.end.date();
        else fits = to.now < c.end && c.signDate == to.now.date();
        if (!fits) continue;
        // The soonest of those to come or open, the latest of those past.
        if (!chosen || variant == QLatin1String("past") || variant == QLatin1String("midnight")) chosen = &c;
        // The list runs earliest first: stopping at the first hit gives the soonest, while "past"
        // and "midnight" run on and keep the latest.
        if (variant != QLatin1String("past") && variant != QLatin1String("midnight")) break;
    }
    // Without a variant any listed check will do, even one that is over; a named variant with no
    // match gets a reason instead.
    if (!chosen && variant.isEmpty()) chosen = latestListed;
    if (!chosen) return none(QStringLiteral("%1没有这样的查寝").arg(to.who()));
    QJsonObject detail = checkDetail(to, *chosen);
    const QJsonObject counts = checkCounts(*world, *chosen);
    // Merges the counts into the detail, as the notice has them on one level.
    for (auto it = counts.begin(); it != counts.end(); ++it) detail.insert(it.key(), it.value());
    return QJsonObject{{"dormDetail", detail}};
}

Built dormSignResult(const Receiver& to, const QString& variant)
{
    const auto world = to.server.world<DormCheckWorld>();
    if (!world) return none(QStringLiteral("没有查寝数据"));
    // Only the empty variant is a success. Every other one, "no-isSuccess" included, looks for an
    // entry that is neither signed nor on leave.
    const bool success = variant.isEmpty();
    const DormCheckWorld::Entry* chosen = nullptr;
    const QList<DormCheckWorld::Entry> entries = world->entriesOfUser(to.userId);
    QDateTime chosenBegin;
    for (const auto& e : entries) {
        const DormCheckWorld::Check c = world->check(e.rptSignDorId);
        // A success needs a real sign time that has already passed; a failure needs a check that
        // has begun, since no one can fail to sign before that.
        const bool fits = success ? e.signStatus == 1 && e.signTime.isValid() && e.signTime <= to.now
                                  : e.signStatus != 1 && e.signStatus != 2 && c.begin <= to.now;
        // Keeps the entry whose check began last. `chosen` points into `entries`, which must stay
        // alive until the detail is built.
        if (fits && (!chosen || c.begin > chosenBegin)) {
            chosen = &e;
            chosenBegin = c.begin;
        }
    }
    if (!chosen) return none(QStringLiteral("%1没有这样的查寝签到").arg(to.who()));
    const DormCheckWorld::Check c = world->check(chosen->rptSignDorId);
    const QJsonObject counts = checkCounts(*world, c);
    // Some counts change form here: leaveCnt turns from text into a number, and signRate into a
    // rounded percentage, so 2 signed of 3 reads "67%". A failed try has no sign time of its own,
    // so it is given the present moment, or the check's end if that has passed.
    QJsonObject detail{{"beginTime", stamp(c.begin)},
                       {"endTime", stamp(c.end)},
                       {"staffName", c.staffName},
                       {"signDorTime", stamp(success ? chosen->signTime : std::min(to.now, c.end))},
                       {"leaveCnt", counts.value("leaveCnt").toString().toLongLong()},
                       {"signRate", QStringLiteral("%1%").arg(qRound(counts.value("signRate").toDouble() * 100))},
                       {"userOrg", QString::number(to.account ? to.account->academyId : 0)}};
    QJsonObject result{{"signDorDetail", detail}};
    putOutcome(result, variant, QStringLiteral("人脸比对不通过"));
    return result;
}

// ---- re-sign requests ----

Built dormSignRequest(const Receiver& to, const QString& variant)
{
    // The latest decided request of the receiver: the request comes from the re-sign world, the
    // times of its check from the night-check world, so both must be installed.
    const auto resign = to.server.world<ReSignWorld>();
    const auto dorm = to.server.world<DormCheckWorld>();
    if (!resign || !dorm) return none(QStringLiteral("没有补签数据"));
    // 3 is refused and 2 approved; any variant other than "refused" asks for an approved one.
    const qint64 status = variant == QLatin1String("refused") ? 3 : 2;
    std::optional<ReSignWorld::DormRequest> chosen;
    for (const auto& r : resign->dormRequests()) {
        // dealTime <= now keeps back a decision dated later than the server's clock. The request
        // is copied into `chosen`, so it does not depend on the list that is walked.
        if (r.userId == to.userId && r.dealStatus == status && r.dealTime <= to.now && (!chosen || r.dealTime > chosen->dealTime)) chosen = r;
    }
    if (!chosen) return none(QStringLiteral("%1没有这样的寝室补签申请").arg(to.who()));
    // A request names the student's entry, not the check: the entry leads to the check with the
    // begin and end times.
    const DormCheckWorld::Check c = dorm->check(dorm->entry(chosen->signDorId).rptSignDorId);
    return QJsonObject{{"dormDetail", QJsonObject{{"reqId", chosen->reqId},
                                                  {"reqReason", chosen->reqReason},
                                                  {"dealStatusName", status == 2 ? QStringLiteral("已同意") : QStringLiteral("已拒绝")},
                                                  {"dealUserName", chosen->dealUserName},
                                                  {"beginTime", stamp(c.begin)},
                                                  {"endTime", stamp(c.end)}}}};
}

Built courseSignRequest(const Receiver& to, const QString& variant)
{
    const auto resign = to.server.world<ReSignWorld>();
    if (!resign) return none(QStringLiteral("没有补签数据"));
    const qint64 status = variant == QLatin1String("refused") ? 3 : 2;
    std::optional<ReSignWorld::CourseRequest> chosen;
    for (const auto& r : resign->courseRequests()) {
        if (r.dealStatus != status || r.dealTime > to.now) continue;
        // The receiver is found through the lesson of the request, as its stdPlanId says whose
        // lesson it is. The cheaper status and time tests come first.
        if (resign->lesson(r.stdPlanId).userId != to.userId) continue;
        if (!chosen || r.dealTime > chosen->dealTime) chosen = r;
    }
    if (!chosen) return none(QStringLiteral("%1没有这样的上课补签申请").arg(to.who()));
    const ReSignWorld::ReSignLesson lesson = resign->lesson(chosen->stdPlanId);
    // Unlike the night-check request, these fields stand at the top level, without a detail object
    // around them.
    return QJsonObject{{"reqId", chosen->reqId},
                       {"courseName", lesson.courseName},
                       {"dealStatusId", status},
                       {"dealStatusName", status == 2 ? QStringLiteral("已同意") : QStringLiteral("已拒绝")},
                       {"dealUserName", chosen->dealUserName},
                       {"beginTime", stamp(lesson.begin)},
                       {"endTime", stamp(lesson.end)},
                       {"reqReason", chosen->reqReason}};
}

// ---- course sign-in ----

QJsonObject lessonDetail(const QJsonObject& plan, bool withStartSign)
{
    // Copies only the listed keys and leaves out those the plan lacks, so the notice does not
    // carry the rest of the plan's record.
    QJsonObject d;
    for (const char* key : {"courseId", "courseName", "stdPlanId", "beginTime", "endTime", "tchName", "classroomName",
                            "signStatus", "signStatusName"}) {
        if (plan.contains(QLatin1String(key))) d.insert(QLatin1String(key), plan.value(QLatin1String(key)));
    }
    // The start sign's time is told only on request: a late or failed sign and a status change go
    // without it.
    if (withStartSign && plan.contains("firstSignTime")) d.insert("firstSignTime", plan.value("firstSignTime"));
    return d;
}

Built courseSignResult(const Receiver& to, const QString& variant)
{
    const auto world = to.server.world<CourseSignWorld>();
    if (!world) return none(QStringLiteral("没有上课签到数据"));
    const QList<QJsonObject> plans = world->plansOfUser(to.userId);
    // Staff have no plans of their own, so they end here with a reason.
    if (plans.isEmpty()) return none(QStringLiteral("上课签到通知只发给学生，%1没有课程").arg(to.who()));
    const auto done = [&](const QJsonObject& p, const char* key) {
        return p.contains(QLatin1String(key)) && timeIn(p, key) <= to.now;
    };
    const auto begun = [&](const QJsonObject& p, const char* key) {
        return p.contains(QLatin1String(key)) && timeIn(p, key) <= to.now;
    };
    // The latest plan that fits the variant.
    std::function<bool(const QJsonObject&)> fits;
    // What each variant sets: signType 1 for the start sign, 2 for the end sign, and whether it
    // succeeded. The defaults describe a successful start sign.
    qint64 signType = 1;
    bool success = true, withStartSign = true;
    QString dealMsg;
    if (variant == QLatin1String("end-evaluation")) {
        signType = 2;
        // The card opens the lesson's evaluation: a lesson the receiver may evaluate.
        const auto evaluation = to.server.world<EvaluationWorld>();
        // `evaluation` is captured by value because it is local to this block, while `fits` is
        // called further down. What is captured by reference lives to the end of the function.
        fits = [&, evaluation](const QJsonObject& p) {
            // Without an evaluation world, or for a lesson it does not know, `plan` is empty and
            // the lesson does not fit.
            const auto plan = evaluation ? evaluation->plan(p.value("stdPlanId").toInteger()) : std::nullopt;
            return done(p, "firstSignTime") && done(p, "lastSignTime") && p.value("signStatus").toInt() == 1 && plan
                   && plan->userId == to.userId;
        };
    } else if (variant == QLatin1String("end-late")) {
        signType = 2;
        withStartSign = false;
        // An end sign was made, yet the lesson's status is 2 rather than 1.
        fits = [&](const QJsonObject& p) { return done(p, "lastSignTime") && p.value("signStatus").toInt() == 2; };
    } else if (variant == QLatin1String("start-failed")) {
        success = false;
        withStartSign = false;
        dealMsg = QStringLiteral("不在教室范围内");
        // The start sign has opened, none was made and the status is still 0, so a failed try
        // agrees with the record.
        fits = [&](const QJsonObject& p) { return begun(p, "firstBeginTime") && !p.contains("firstSignTime") && p.value("signStatus").toInt() == 0; };
    } else if (variant == QLatin1String("end-failed")) {
        signType = 2;
        success = false;
        dealMsg = QStringLiteral("答题错误");
        // Signed at the start, the end sign has opened and none was made yet.
        fits = [&](const QJsonObject& p) { return done(p, "firstSignTime") && begun(p, "lastBeginTime") && !p.contains("lastSignTime"); };
    } else {
        fits = [&](const QJsonObject& p) { return done(p, "firstSignTime") && p.value("signStatus").toInt() == 1; };
    }
    const QJsonObject* chosen = nullptr;
    for (const QJsonObject& p : plans) {
        // No break: the last plan that fits wins, in the order plansOfUser() gives.
        if (fits(p)) chosen = &p;
    }
    if (!chosen) return none(QStringLiteral("%1没有这样的上课签到").arg(to.who()));
    QJsonObject detail = lessonDetail(*chosen, withStartSign);
    if (!withStartSign) detail.remove("firstSignTime");
    return QJsonObject{{"dealMsg", dealMsg}, {"isSuccess", success}, {"signType", signType}, {"stdSignDetail", detail}};
}

Built courseStatusChange(const Receiver& to)
{
    const auto world = to.server.world<CourseSignWorld>();
    if (!world) return none(QStringLiteral("没有上课签到数据"));
    const QJsonObject* chosen = nullptr;
    const QList<QJsonObject> plans = world->plansOfUser(to.userId);
    // A record shows its change only from the change's moment on (the counselor may give leave
    // for a lesson the evening before it). A lesson that has begun comes first: the notice opens
    // the course's history, which lists only lessons that have begun.
    for (const QJsonObject& p : plans) {
        // The first changed lesson is taken whatever its time; after that only one that has begun
        // replaces it. So the last begun lesson wins, and one still to come is named only if no
        // changed lesson has begun.
        if (p.contains("updUserName") && (!chosen || timeIn(p, "beginTime") <= to.now)) chosen = &p;
    }
    if (!chosen) return none(QStringLiteral("%1没有被修改过的签到状态").arg(to.who()));
    QJsonObject before = lessonDetail(*chosen, false);
    before.remove("classroomName");   // the state change names the lesson without its room
    // The state before the change is always told as 0, 未签到; the plan's present status goes into
    // updAfterStatus.
    before.insert("signStatus", 0);
    before.insert("signStatusName", QStringLiteral("未签到"));
    return QJsonObject{{"dealUserId", chosen->value("updUserId")},
                       {"dealUserName", chosen->value("updUserName")},
                       {"updAfterStatus", chosen->value("signStatusName")},
                       {"updBefore", before}};
}

// ---- leave and school notices ----

Built leaveNotice(const Receiver& to, const QString& object)
{
    const LeaveWorld* world = LeaveWorld::of(to.server);
    if (!world) return none(QStringLiteral("没有请假数据"));
    // The leave world picks the request and writes the body itself; an empty answer means it has
    // none for this receiver.
    if (auto body = world->demoNoticeBody(object, to.userId)) return *body;
    return none(QStringLiteral("没有%1可以查看的请假单").arg(to.who()));
}

Built schoolNotice(const Receiver& to, const QString& variant)
{
    // Only the empty variant gives the notice with a link; any other takes the newest notice from
    // the list and leaves url empty.
    if (variant.isEmpty()) {
        // A notice of its own page on this server.
        return QJsonObject{{"title", QStringLiteral("停电通知")},
                           {"content", QStringLiteral("今晚22:00起宿舍区线路检修，约两小时，请提前做好准备")},
                           {"url", QStringLiteral("static/news/power-outage.html")}};
    }
    // Without a link: the school's newest notice as the notice list shows it to the receiver.
    const DevServer::Handler page = to.server.handler(QStringLiteral("velmora-webapp/app/service/csNoticeService/getNoticePage"));
    if (!page) return none(QStringLiteral("没有学校通知"));
    DevRequest r;
    // The route is called directly, without a login, so the receiver's id is set by hand; the
    // handler answers as it would for that user.
    r.userId = to.userId;
    r.params = QJsonObject{{"pageNo", 1}, {"pageSize", 1}};
    const DevReply reply = page(r);
    // Each step yields an empty value when its key is missing, so a reply without data or with
    // another shape ends as no rows.
    const QJsonArray rows = reply.data ? reply.data->toObject().value("getNoticePage").toObject().value("rows").toArray() : QJsonArray();
    if (rows.isEmpty()) return none(QStringLiteral("%1没有学校通知").arg(to.who()));
    const QJsonObject newest = rows.first().toObject();
    return QJsonObject{{"title", newest.value("noticeTitle")}, {"content", newest.value("noticeContent")}, {"url", QString()}};
}

} // namespace

std::optional<Built> build(DevServer& server, const QString& objectName, const QString& variant, qint64 toUserId)
{
    // The clock is ticked before it is read, and `now` is then fixed for the whole build, so every
    // comparison in a builder uses the same moment.
    server.clock().tick();
    const Receiver to{server, toUserId, DemoAccounts::find(toUserId), server.clock().now()};
    const QString& o = objectName;
    // Every name with this prefix stays here: an unlisted one goes to activityNotice() and is
    // treated by its general rule, not answered with nullopt.
    if (o.startsWith(QLatin1String("QV:Activity"))) {
        if (o == QLatin1String("QV:ActivitySignResultMsg")) return activitySignResult(to, variant);
        return activityNotice(to, o, variant);
    }
    if (o == QLatin1String("QV:DormAddMsg") || o == QLatin1String("QV:DormUpdateMsg") || o == QLatin1String("QV:DormCancelMsg")
        || o == QLatin1String("QV:DormStatusUpdateMsg")) {
        return dormCheckNotice(to, o, variant);
    }
    if (o == QLatin1String("QV:DormSignResultMsg")) return dormSignResult(to, variant);
    if (o == QLatin1String("QV:DormSignReqMsg")) return dormSignRequest(to, variant);
    if (o == QLatin1String("QV:CourseSignReqMsg")) return courseSignRequest(to, variant);
    if (o == QLatin1String("QV:CourseSignResultMsg")) return courseSignResult(to, variant);
    // The status change has no variants, so `variant` is ignored here, as it is for the leave
    // notices.
    if (o == QLatin1String("QV:ModifyCourseSignStatusMsg")) return courseStatusChange(to);
    if (o == QLatin1String("QV:LeaveRequestMsg") || o == QLatin1String("QV:LeaveReqDealResultMsg")) return leaveNotice(to, o);
    if (o == QLatin1String("QV:SchoolNoticeMsg")) return schoolNotice(to, variant);
    // nullopt means that no builder knows the object name, which differs from a known notice with
    // no record to tell: that comes back as a reason.
    return std::nullopt;
}

} // namespace DemoNoticeRecords
