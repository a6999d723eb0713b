/*
 * Serves a demo world of campus activities over the development server: paged lists, details,
 * sign-up and exit, revocation, and an on-the-spot sign-in by quiz or photo. Installing builds the
 * world from the server clock, seeds it with sample activities placed around today, then registers
 * the handlers, which hold a shared pointer to it. Requests are checked for the session's own
 * identity first; the activities, sign-ups and sign-in records they share are then read and
 * changed under one mutex. Time is judged by the world's stored now, which the clock's tick moves
 * on, shifting the whole timetable whenever the date changes. The sign-in runs as a sequence:
 * questions are served, the answers judged, and only a wrong verdict opens the photo road.
 */
#include "devserver/ActivityRoutes.h"

#include "devserver/DemoAccounts.h"
#include "devserver/DevServer.h"
#include "devserver/UploadStore.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMutexLocker>
#include <algorithm>
#include <cmath>
#include <variant>

// Names unique in the library: the server's sources compile in batches.
namespace {
const QString kActService = QStringLiteral("velmora-webapp/app/service/activityService/");
// Times go out to the second and without a time zone, so the app has to read them as the server's
// local time.
const QString kActTimeFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Refusals answer a request that is understood but not permitted, such as another student's stdId
// or a full role. The helper after it answers requests that cannot be carried out as sent:
// unreadable values, bad paging, or ids that name nothing.
DevReply actRefused(const QString& message) { return DevReply::failure(ActivityWorld::kRefused, message); }
DevReply actBad(const QString& message) { return DevReply::failure(ActivityWorld::kBadRequest, message); }

// A whole number sent as a JSON number (or a text of one); none otherwise.
std::optional<qint64> actWhole(const QJsonValue& v)
{
    // Both roads meet in one double so that the same checks cover them: 12, "12" and " 12 " all
    // give 12. The text is read as a floating number, so "1e3" gives 1000.
    double d = 0;
    if (v.isDouble()) {
        d = v.toDouble();
    } else if (v.isString()) {
        bool ok = false;
        d = v.toString().trimmed().toDouble(&ok);
        if (!ok) return std::nullopt;
    } else {
        // A missing parameter arrives as an undefined value and ends here, so callers treat "not
        // sent" and "not a number" alike.
        return std::nullopt;
    }
    if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9e15) return std::nullopt;
    return qint64(d);
}

// An id with its display name. The names are UTF-8 literals, so they must pass through
// QString::fromUtf8 before use.
struct ActNamed {
    qint64 id;
    const char* name;
};
// The seed picks from these tables with fixed remainders: 4 for the hosts and types, 3 for the
// levels, 8 for the places. A table made shorter without changing its remainder would be read past
// its end.
const ActNamed kActHosts[] = {{1, "校团委"}, {2, "校学生会"}, {11, "计算机科学与技术学院"}, {5, "图书馆"}};
const ActNamed kActLevels[] = {{1, "校级"}, {2, "院级"}, {3, "班级"}};
const ActNamed kActTypes[] = {{1, "文体活动"}, {2, "学术科技"}, {3, "志愿服务"}, {4, "讲座报告"}};
// The school's places (resAddressService/getAddressList).
const ActNamed kActPlaces[] = {{1, "第一教学楼"}, {2, "第二教学楼"}, {3, "第三教学楼"}, {4, "实验楼A座"},
                               {5, "图书馆"},     {8, "体育馆"},     {9, "学生活动中心"}, {10, "第一食堂"}};
// The position in this list drives everything seeded about an activity: index 0 becomes activity
// 4001, index 35 becomes 4036. Reordering the names gives them other dates, hosts, creators and
// sign-ups.
const char* const kActNames[] = {
    "校园歌手大赛",   "春季田径运动会", "读书分享会",     "植树志愿活动",   "程序设计竞赛",   "英语演讲比赛",
    "心理健康讲座",   "创新创业论坛",   "摄影作品展",     "篮球联赛",       "社区义诊服务",   "毕业生招聘会",
    "书法绘画展",     "消防安全演练",   "数学建模培训",   "话剧社公演",     "环保知识竞赛",   "献血志愿服务",
    "人工智能讲座",   "羽毛球团体赛",   "经典诵读会",     "敬老院慰问",     "网络安全宣传周", "新生辩论赛",
    "校园定向越野",   "科技作品展",     "职业规划讲座",   "合唱比赛",       "图书馆导览",     "趣味运动会",
    "红色观影会",     "支教经验分享",   "电子设计大赛",   "宿舍文化节",     "乒乓球友谊赛",   "学术诚信讲座",
};
// Follows the table's length. The seed's date groups break at fixed indexes 14, 18 and 28, so
// names appended at the end fall into the last group, the activities whose sign-up is not yet
// open.
constexpr int kActCount = int(sizeof(kActNames) / sizeof(kActNames[0]));
// Who created the activities: the teacher most of them, the counselor some, the school leader
// the rest.
qint64 actCreator(int i)
{
    // Over the 36 indexes this gives the teacher 13 activities, the counselor 11 and the school
    // leader 12. Index 1 would fall to the counselor by its remainder and is given to the teacher.
    // The creator matters later: it fills the staff's own list and is the one user who may revoke
    // the activity.
    if (i % 3 == 0 || i == 1) return DemoAccounts::kTeacher;
    if (i % 3 == 1) return DemoAccounts::kCounselor;
    return DemoAccounts::kSchoolLeader;
}
QString actCreatorName(qint64 userId)
{
    if (userId == DemoAccounts::kTeacher) return QStringLiteral("王芳");
    if (userId == DemoAccounts::kCounselor) return QStringLiteral("陈建国");
    return QStringLiteral("赵校长");
}
} // namespace

// The day kept here is the base from which tick counts how far to shift. It comes from the same
// moment the seed places its dates around, so both start in step.
ActivityWorld::ActivityWorld(const QDateTime& now) : m_now(now), m_day(now.date()) {}

// Order matters: the world is seeded while nothing else can reach it, which is why seed takes no
// lock. Only then are the handlers registered and the clock followed, and from that point the
// mutex guards the shared data. The one routes call also registers the detail and the sign-in
// handlers.
std::shared_ptr<ActivityWorld> ActivityWorld::install(DevServer& server)
{
    auto world = std::make_shared<ActivityWorld>(server.clock().placedAt());
    world->seed();
    world->routes(server, world);
    server.clock().follow<ActivityWorld>(world, [](ActivityWorld& w, const QDateTime& now) { w.tick(now); });
    return world;
}

// Moves the world's now, and on a new date moves every stored time by the same number of days. An
// activity that began yesterday at 23:00 still began yesterday at 23:00 after the shift, so the
// ended, running and coming groups keep their sizes however long the server runs.
void ActivityWorld::tick(const QDateTime& now)
{
    QMutexLocker lock(&m_mutex);
    m_now = now;
    const qint64 days = m_day.advance(now.date());
    // Within the same day only now moves on, so windows open and close at their real hours.
    // Shifting on each tick would carry the activities along with the clock, and none would ever
    // begin or end.
    if (days == 0) return;
    for (Activity& a : m_activities) {
        a.begin = a.begin.addDays(days);
        a.end = a.end.addDays(days);
        a.crtTime = a.crtTime.addDays(days);
        for (Role& r : a.roles) {
            r.enrollBegin = r.enrollBegin.addDays(days);
            r.enrollEnd = r.enrollEnd.addDays(days);
            // Sign-up times move with their activity, those made during the run included.
            // Otherwise they would drift out of the sign-up period they belong to.
            for (QDateTime& t : r.signUps) t = t.addDays(days);
        }
    }
}

// Builds each activity from its index alone, so that every start gives the same data apart from
// the dates. It writes sign-ups straight into the roles without asking the sign-up rules, which
// would refuse many of them, such as those for activities already over.
void ActivityWorld::seed()
{
    const QDate today = m_now.date();
    const auto at = [](const QDate& day, int hour, int minute = 0) { return QDateTime(day, QTime(hour, minute)); };
    const qint64 student = DemoAccounts::kStudentRecordId;
    // Classmates' records that sign up beside the demo student.
    const QList<qint64> classmates = {502, 504, 505};
    for (int i = 0; i < kActCount; ++i) {
        Activity a;
        // Ids run from 4001. Role ids are built from them by adding one digit, so activity 4015
        // has the roles 40151 and 40152.
        a.activityId = 4001 + i;
        a.cd = QStringLiteral("HD2026%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        a.name = QString::fromUtf8(kActNames[i]);
        a.poster = QStringLiteral("static/activity/poster-%1.jpg").arg(i % 4 + 1);
        // Host and type both turn with a step of 4, so a given host comes with the same type each
        // time. Levels turn by 3 and places by 8, which varies the combinations.
        const ActNamed& host = kActHosts[i % 4];
        a.hostId = host.id;
        a.hostName = QString::fromUtf8(host.name);
        const ActNamed& level = kActLevels[i % 3];
        a.levelId = level.id;
        a.levelName = QString::fromUtf8(level.name);
        const ActNamed& type = kActTypes[i % 4];
        a.typeId = type.id;
        a.typeName = QString::fromUtf8(type.name);
        const ActNamed& place = kActPlaces[i % 8];
        a.addressId = place.id;
        a.addressName = QString::fromUtf8(place.name);
        a.addressDetail = QStringLiteral("江城理工大学%1一楼").arg(a.addressName);
        a.manager = i % 2 ? QStringLiteral("王芳") : QStringLiteral("陈建国");
        a.managerTel = QStringLiteral("1380000%1").arg(4001 + i);
        a.crtUserId = actCreator(i);
        a.crtUserName = actCreatorName(a.crtUserId);
        // Every fifth activity, from 4001 on, is arranged by the school. Sign-up for it is refused
        // whatever its dates say.
        a.isMust = i % 5 == 0 ? 1 : 0;
        a.desc = QStringLiteral("%1由%2主办，欢迎同学们踊跃参加。活动期间请遵守秩序，按时签到、签退。")
                     .arg(a.name, a.hostName);

        // 14 ended, 4 under way, 10 open for sign-up, 8 to come with sign-up not yet open.
        QDateTime enrollBegin, enrollEnd;
        if (i < 14) {
            // Counts backwards in steps of two days: index 0 took place 2 days ago, index 13 took
            // place 28 days ago. Every fourth one runs into the next afternoon, which still leaves
            // it over before today, as index 3 shows: begun 8 days ago, ended 7 days ago.
            const QDate day = today.addDays(-2 - i * 2);
            a.begin = at(day, 14);
            a.end = i % 4 == 3 ? at(day.addDays(1), 17) : at(day, 16, 30);
            enrollBegin = a.begin.addDays(-10);
            enrollEnd = a.begin.addDays(-2);
        } else if (i < 18) {
            // Begun late last night and under way all day (one of them for two days more), so
            // that the demo finds them under way at any hour of any day it runs. The demo sign-in
            // ends a day later than the others: ending tonight, its end window would open at
            // 23:30 and a sign-out would be taken in the last half hour of every day.
            a.begin = QDateTime(today, QTime(0, 0)).addSecs(-3600 * (i - 13));
            if (i == 17) a.end = a.begin.addDays(3);
            else if (i == 14) a.end = QDateTime(today.addDays(1), QTime(23, 59, 59));
            else a.end = QDateTime(today, QTime(23, 59, 59));
            enrollBegin = a.begin.addDays(-7);
            enrollEnd = a.begin.addDays(-1);
        } else if (i < 28) {
            // Ten begins from 3 to 21 days ahead. Sign-up opened two days before now and closes at
            // 22:00 on the eve, so it stays open at any hour the server is started.
            const QDate day = today.addDays(3 + (i - 18) * 2);
            a.begin = at(day, 9);
            a.end = i % 4 == 0 ? at(day.addDays(1), 12) : at(day, 11, 30);
            enrollBegin = m_now.addDays(-2);
            enrollEnd = at(day.addDays(-1), 22);
        } else {
            const QDate day = today.addDays(10 + (i - 28) * 3);
            a.begin = at(day, 19);
            a.end = at(day, 21);
            // Opening two days after now keeps sign-up shut on the day of seeding, and the daily
            // shift moves the opening along, so these activities go on reading as not begun.
            enrollBegin = m_now.addDays(2);
            enrollEnd = at(day.addDays(-1), 22);
        }
        a.crtTime = enrollBegin.addDays(-3);

        Role everyone;
        everyone.actRoleId = a.activityId * 10 + 1;
        everyone.name = QStringLiteral("参与者");
        everyone.desc = QStringLiteral("参加活动的同学");
        // No value means no limit. Index 2 has none; index 0 takes 60 and index 3 takes 120. The
        // points text follows the same idea: left empty it means the role gives no points, and the
        // detail then leaves the number out.
        everyone.limitNum = i % 3 == 2 ? std::nullopt : std::optional<qint64>(60 + 20 * (i % 4));
        everyone.pointsNum = i % 4 == 1 ? QString() : QString::number(1 + i % 3);
        everyone.enrollBegin = enrollBegin;
        everyone.enrollEnd = enrollEnd;
        Role helper;
        helper.actRoleId = a.activityId * 10 + 2;
        helper.name = QStringLiteral("志愿者");
        helper.desc = QStringLiteral("协助组织与签到");
        helper.limitNum = 8;
        helper.pointsNum = QStringLiteral("4");
        helper.rangeName = QStringLiteral("软件1601");
        // Limits the role to one class. The sign-up rules compare this id with the student's
        // class, while rangeName beside it is only the text shown.
        helper.classRangeId = DemoAccounts::kClassId;
        helper.enrollBegin = enrollBegin;
        helper.enrollEnd = enrollEnd;
        if (i >= 14 && i < 18 && i % 2 == 0) helper.needsEnroll = false;   // open to all, no sign-up

        // The demo student's sign-ups: 12 that ended (the history), the 4 under way and 8 of
        // those open for sign-up (its own list).
        const bool studentIn = (i >= 2 && i < 14) || (i >= 14 && i < 26);
        // The student gets exactly one role per activity, as the sign-up rules demand. Index 2
        // gives the helper role; index 14 has the same remainder, but its helper role needs no
        // sign-up, so the student becomes a participant there. The time falls one to five hours
        // after sign-up opened.
        if (studentIn) (i % 3 == 2 && helper.needsEnroll ? helper : everyone).signUps.insert(student, enrollBegin.addSecs(3600 * (1 + i % 5)));
        for (int k = 0; k < classmates.size(); ++k) {
            // Even indexes sign up the first and third classmate, odd ones the second. Indexes
            // from 28 on get nobody, since their sign-up has not opened.
            if ((i + k) % 2 == 0 && i < 28) everyone.signUps.insert(classmates[k], enrollBegin.addSecs(7200 * (k + 1)));
        }
        // The list copies both roles, so every sign-up has to be in place before this line; a
        // later change to the local roles would not reach the activity.
        a.roles = {everyone, helper};

        // Sign windows: half an hour around the begin and the end; the first activity under way
        // (the demo sign-in) keeps its start window open for thirty days, so that a sign-in can
        // be tried whenever the demo runs.
        a.signBeginBefore = QStringLiteral("30");
        // Minutes kept as text, as the detail sends them. 43200 minutes are 30 days, and since
        // tick moves the begin along with the date, the window of this activity does not run out.
        a.signBeginAfter = i == 14 ? QStringLiteral("43200") : QStringLiteral("30");
        a.signEndBefore = QStringLiteral("30");
        a.signEndAfter = QStringLiteral("30");
        // One of the student's own activities names neither a description nor a person in
        // charge; one activity to come has no roles at all.
        if (i == 21) {
            a.desc.clear();
            a.manager.clear();
            a.managerTel.clear();
            a.addressDetail.clear();
        }
        // With no roles there is nothing to sign up for or sign in to: the detail sends an empty
        // role list, and the activity cannot reach the sign-up state.
        if (i == 30) a.roles.clear();
        m_activities.insert(a.activityId, a);
    }
}

// Works out the state for the moment given instead of storing it, so nothing has to be updated as
// time passes. The order decides: revoked wins over every date, so a running activity that is
// revoked reads 5 and not 2. At the exact end time the activity already counts as ended, and at
// the exact begin as under way.
QPair<qint64, QString> ActivityWorld::stateOf(const Activity& a, const QDateTime& at)
{
    if (a.revoked) return {5, QStringLiteral("已撤销")};
    if (at >= a.end) return {3, QStringLiteral("已结束")};
    if (at >= a.begin) return {2, QStringLiteral("进行中")};
    // One role in its sign-up period is enough for the whole activity. Roles that need no sign-up
    // are passed over, because their dates say nothing about whether students may join.
    for (const Role& r : a.roles) {
        if (r.needsEnroll && r.enrollBegin <= at && at < r.enrollEnd) return {1, QStringLiteral("报名中")};
    }
    return {4, QStringLiteral("未开始")};
}

// Hands out a copy taken under the lock, so the caller can read it while handlers go on changing
// the world. Changes made to the copy do not come back.
QList<ActivityWorld::Activity> ActivityWorld::activities() const
{
    QMutexLocker lock(&m_mutex);
    return m_activities.values();
}

// Takes no lock itself: the caller must hold the mutex, because the sort works on pointers into
// the stored activities. It returns ids, not pointers, so the result may be used after the lock is
// released.
QList<qint64> ActivityWorld::newestFirst(const std::function<bool(const Activity&)>& keep) const
{
    QList<const Activity*> chosen;
    for (const Activity& a : m_activities) {
        if (keep(a)) chosen.append(&a);
    }
    std::sort(chosen.begin(), chosen.end(), [](const Activity* x, const Activity* y) {
        // Latest begin first, and on equal begins the higher id. The tie-break fixes the order
        // fully, so that a row does not jump between pages from one request to the next.
        return x->begin != y->begin ? x->begin > y->begin : x->activityId > y->activityId;
    });
    QList<qint64> ids;
    for (const Activity* a : chosen) ids.append(a->activityId);
    return ids;
}

// Locks by itself, unlike newestFirst, so it must be called without the mutex held. Revoked
// activities stay in the result, since revoking leaves the sign-ups in place.
QList<qint64> ActivityWorld::signedUpBy(qint64 stdId) const
{
    QMutexLocker lock(&m_mutex);
    return newestFirst([stdId](const Activity& a) {
        return std::any_of(a.roles.begin(), a.roles.end(), [stdId](const Role& r) { return r.signUps.contains(stdId); });
    });
}

QList<qint64> ActivityWorld::createdBy(qint64 userId) const
{
    QMutexLocker lock(&m_mutex);
    return newestFirst([userId](const Activity& a) { return a.crtUserId == userId; });
}

// Registers the list handlers here and passes on to the detail and sign-in routes. Each list
// differs only in who may ask, the key of the reply and the function that picks the ids; checks
// and paging are shared.
void ActivityWorld::routes(DevServer& server, const std::shared_ptr<ActivityWorld>& self)
{
    ActivityWorld* w = self.get();
    const auto keep = self;   // the handlers hold the world

    const auto row = [](const Activity& a, const QDateTime& now, bool own) {
        const auto state = stateOf(a, now);
        // Needs the mutex held by the caller, as it reads a stored activity. The state is worked
        // out for the moment passed in, so all rows of a page are judged by the same now.
        return QJsonObject{{"activityId", a.activityId},
                           {"activityCd", a.cd},
                           {"activityName", a.name},
                           {"beginTime", a.begin.toString(kActTimeFormat)},
                           {"endTime", a.end.toString(kActTimeFormat)},
                           {"addressName", a.addressName},
                           {"addressDetail", a.addressDetail},
                           {"actStatusId", state.first},
                           {"actStatusName", state.second},
                           {"isSelf", own ? 1 : 0},
                           {"isMust", a.isMust}};
    };

    // Who asks: the session's own student record or user id, or a refusal.
    enum class Who { Student, Staff };
    // Gives nothing when the caller may go on. The id sent must equal the session's own, and a
    // missing or unreadable one is refused like a foreign one. Students are matched by student
    // record id, staff by user id, and an account of one kind cannot use the other's lists.
    const auto caller = [](const DevRequest& r, Who who) -> std::optional<DevReply> {
        if (r.userId == 0) return DevReply::sessionEnded();
        const auto me = DemoAccounts::find(r.userId);
        if (who == Who::Student) {
            const auto stdId = actWhole(r.params.value("stdId"));
            if (!me || !me->isStudent() || !stdId || *stdId != me->recordId) {
                return actRefused(QStringLiteral("无权查看其他学生的活动"));
            }
        } else {
            const auto userId = actWhole(r.params.value("userId"));
            if (!me || me->isStudent() || !userId || *userId != r.userId) {
                return actRefused(QStringLiteral("无权查看其他用户的活动"));
            }
        }
        return std::nullopt;
    };

    // One page of the activities `pick` chooses for the caller.
    using Pick = std::function<QList<qint64>(const DevRequest&, const QDateTime&)>;
    // Builds a handler around a pick function. The key is turned into a QString that the handler
    // keeps, and the captured shared pointer keeps the world alive as long as the handler exists.
    const auto page = [w, keep, row, caller](Who who, const char* key, Pick pick) {
        return [w, keep, row, caller, who, key = QString::fromLatin1(key), pick](const DevRequest& r) {
            if (auto refusal = caller(r, who)) return *refusal;
            const auto pageNo = actWhole(r.params.value("pageNo"));
            const auto pageSize = actWhole(r.params.value("pageSize"));
            const auto termId = actWhole(r.params.value("termId"));
            // Paging counts from 1 and a page holds 1 to 100 rows. With pageNo at most 9e15 by
            // actWhole, the product below stays under 9e17 and fits a qint64.
            if (!pageNo || *pageNo < 1 || !pageSize || *pageSize < 1 || *pageSize > 100 || !termId) {
                return actBad(QStringLiteral("分页参数错误"));
            }
            const QDateTime now = w->m_now;
            // A readable but different term gives an empty page with total 0, not an error. The
            // pick runs before the lock is taken because the picks lock the mutex themselves;
            // calling them with a plain mutex already held would deadlock.
            const QList<qint64> ids = *termId == kTermId ? pick(r, now) : QList<qint64>();
            QMutexLocker lock(&w->m_mutex);
            QJsonArray rows;
            // Page 2 of size 10 starts at index 10 and ends before 20. A page past the end gives
            // no rows but still reports the full total, so the app can tell how many there are.
            const qint64 first = (*pageNo - 1) * *pageSize;
            for (qint64 i = first; i < ids.size() && i < first + *pageSize; ++i) {
                // The ids were picked under an earlier lock. They still name stored activities
                // because the handlers only mark an activity as revoked and do not remove it;
                // operator[] would otherwise add an empty one.
                const Activity& a = w->m_activities[ids[i]];
                rows.append(row(a, now, who == Who::Staff && a.crtUserId == r.userId));
            }
            return DevReply::success(QJsonObject{
                {key, QJsonObject{{"pageNo", *pageNo}, {"pageSize", *pageSize}, {"total", ids.size()}, {"rows", rows}}}});
        };
    };
    // Reads the account without checking that it was found. That holds only because page runs the
    // caller check for a student before it calls the pick.
    const auto studentOf = [](const DevRequest& r) { return DemoAccounts::find(r.userId)->recordId; };

    server.setHandler(kActService + "getActivityForStdAll",
                      page(Who::Student, "stdActivityAllPage", [w](const DevRequest&, const QDateTime&) {
                          QMutexLocker lock(&w->m_mutex);
                          return w->newestFirst([](const Activity&) { return true; });
                      }));
    server.setHandler(kActService + "getActivityForStdSelf",
                      page(Who::Student, "stdActivitySelfPage", [w, studentOf](const DevRequest& r, const QDateTime& now) {
                          const qint64 stdId = studentOf(r);
                          QList<qint64> ids;
                          // signedUpBy has released its lock by the time the loop starts, so each
                          // round may take it again.
                          for (qint64 id : w->signedUpBy(stdId)) {
                              QMutexLocker lock(&w->m_mutex);
                              // Together with the history list below this splits the student's
                              // activities in two without overlap: an end after now belongs here,
                              // an end at or before now belongs there. The cut is the same one
                              // stateOf uses for an ended activity. Both lists answer under the
                              // same key.
                              if (w->m_activities[id].end > now) ids.append(id);
                          }
                          return ids;
                      }));
    server.setHandler(kActService + "getActivityForStdSelfHis",
                      page(Who::Student, "stdActivitySelfPage", [w, studentOf](const DevRequest& r, const QDateTime& now) {
                          const qint64 stdId = studentOf(r);
                          QList<qint64> ids;
                          for (qint64 id : w->signedUpBy(stdId)) {
                              QMutexLocker lock(&w->m_mutex);
                              if (w->m_activities[id].end <= now) ids.append(id);
                          }
                          return ids;
                      }));
    server.setHandler(kActService + "getActivityForSchAll",
                      page(Who::Staff, "schActivityAllPage", [w](const DevRequest&, const QDateTime&) {
                          QMutexLocker lock(&w->m_mutex);
                          return w->newestFirst([](const Activity&) { return true; });
                      }));
    server.setHandler(kActService + "getActivityForSchSelf",
                      page(Who::Staff, "schActivitySelfPage", [w](const DevRequest& r, const QDateTime&) {
                          return w->createdBy(r.userId);
                      }));
    detailRoutes(server, self);
    signRoutes(server, self);
}

// ---- the detail, revocation, sign-up and the students of a role

namespace {
// The students who sign up in the demo: the demo student and three classmates of 软件1601.
struct ActStudent {
    qint64 stdId;
    const char* cd;
    const char* name;
    const char* sex;
};
// Covers the classmates the seed signs up, 502, 504 and 505. A classmate added to the seed needs a
// row here too, or the role's student list shows that sign-up without a name.
const ActStudent kActStudents[] = {{501, "2016010101", "李晓明", "男"},
                                   {502, "2016010102", "张伟", "男"},
                                   {504, "2016010108", "吴俊杰", "男"},
                                   {505, "2016010109", "郑佳怡", "女"}};
const ActStudent* actStudent(qint64 stdId)
{
    for (const ActStudent& s : kActStudents) {
        if (s.stdId == stdId) return &s;
    }
    return nullptr;
}

// The sign-up period holds strictly after its begin and up to its end.
bool actEnrollOpen(const ActivityWorld::Role& role, const QDateTime& now)
{
    // Without a valid begin the period never opens; without a valid end it never closes. At the
    // exact begin it is still shut, at the exact end it is still open.
    return role.enrollBegin.isValid() && now > role.enrollBegin && (!role.enrollEnd.isValid() || now <= role.enrollEnd);
}

bool actIsIn(const ActivityWorld::Activity& a, qint64 stdId)
{
    return std::any_of(a.roles.begin(), a.roles.end(),
                       [stdId](const ActivityWorld::Role& r) { return r.signUps.contains(stdId); });
}

// Why the student may not sign up for the role now; empty when it may.
QString actEnrollRefusal(const ActivityWorld::Activity& a, const ActivityWorld::Role& role, qint64 stdId, qint64 classId,
                         const QDateTime& now)
{
    // The order decides which reason the student reads when several apply: one who has already
    // signed up is told so even after the period has closed.
    if (a.revoked) return QStringLiteral("活动已撤销");
    if (a.isMust != 0) return QStringLiteral("该活动由学校统一安排，无需报名");
    if (!role.needsEnroll) return QStringLiteral("该角色无需报名");
    // Looks through all roles of the activity, not only the one asked for, which keeps a student
    // to one role per activity. Leaving one role and taking another is the way to switch.
    if (actIsIn(a, stdId)) return QStringLiteral("您已报名该活动");
    if (!actEnrollOpen(role, now)) return QStringLiteral("不在报名时间内");
    // A class id of 0 opens the role to every class.
    if (role.classRangeId != 0 && role.classRangeId != classId) return QStringLiteral("您不在该角色的报名范围内");
    // Counts the sign-ups already held, so a limit of 8 accepts the eighth student and refuses the
    // ninth.
    if (role.limitNum && role.signUps.size() >= *role.limitNum) return QStringLiteral("报名人数已满");
    return QString();
}

// Must run under the world's lock, since it reads a stored activity and its sign-ups. Without a
// stdId, as for staff, the fields about the student's own place are left out, and the class id is
// not used.
QJsonObject actDetail(const ActivityWorld::Activity& a, const QDateTime& now, std::optional<qint64> stdId, qint64 classId)
{
    const auto state = ActivityWorld::stateOf(a, now);
    QJsonObject o{{"activityId", a.activityId},
                  {"activityCd", a.activityId},
                  {"activityName", a.name},
                  {"activityTypeId", a.typeId},
                  {"activityTypeName", a.typeName},
                  {"activityLevelId", a.levelId},
                  {"activityLevelName", a.levelName},
                  {"hostId", a.hostId},
                  {"hostName", a.hostName},
                  {"beginTime", a.begin.toString(kActTimeFormat)},
                  {"endTime", a.end.toString(kActTimeFormat)},
                  {"addressName", a.addressName},
                  {"addressId", a.addressId},
                  {"actStatusId", state.first},
                  {"actStatusName", state.second},
                  {"posterUrl", a.poster},
                  {"crtUserName", a.crtUserName},
                  {"crtTime", a.crtTime.toString(kActTimeFormat)},
                  {"crtUserId", a.crtUserId},
                  {"isMust", QString::number(a.isMust)}};
    const auto putText = [&o](const char* key, const QString& value) {
        // An empty value leaves its key out altogether, so the app has to treat a missing key as
        // "not given". Activity 4022, seeded without a description or a person in charge, shows
        // this case.
        if (!value.isEmpty()) o.insert(QLatin1String(key), value);
    };
    putText("addressDetail", a.addressDetail);
    putText("activityDesc", a.desc);
    putText("actManager", a.manager);
    putText("actManagerTel", a.managerTel);
    putText("signActivityBeginBefore", a.signBeginBefore);
    putText("signActivityBeginAfter", a.signBeginAfter);
    putText("signActivityEndBefore", a.signEndBefore);
    putText("signActivityEndAfter", a.signEndAfter);
    if (stdId) o.insert("isExist", actIsIn(a, *stdId) ? QStringLiteral("1") : QStringLiteral("0"));
    QJsonArray roles;
    for (const ActivityWorld::Role& r : a.roles) {
        QJsonObject role{{"actRoleId", r.actRoleId},
                         {"actRoleName", r.name},
                         {"actRoleDesc", r.desc},
                         {"isDefault", r.actRoleId % 10 == 1 ? 1 : 0},
                         {"classRangeId", r.classRangeId},
                         {"activityId", a.activityId},
                         {"isEnroll", r.needsEnroll ? 1 : 0},
                         {"isPoints", r.pointsNum.isEmpty() ? QStringLiteral("0") : QStringLiteral("1")},
                         {"stdCnt", r.signUps.size()}};
        if (r.limitNum) role.insert("limitNum", *r.limitNum);
        if (!r.pointsNum.isEmpty()) role.insert("pointsNum", r.pointsNum);
        if (!r.rangeName.isEmpty()) role.insert("rangeName", r.rangeName);
        if (r.needsEnroll) {
            role.insert("enrollBeginTime", r.enrollBegin.toString(kActTimeFormat));
            role.insert("enrollEndTime", r.enrollEnd.toString(kActTimeFormat));
        }
        if (stdId) {
            role.insert("isExist", r.signUps.contains(*stdId) ? 1 : 0);
            // Asks the same function that stdEnrollAct asks, so what the detail offers and what
            // the sign-up accepts follow the same rules.
            role.insert("enrollAble", actEnrollRefusal(a, r, *stdId, classId, now).isEmpty() ? 1 : 0);
        }
        roles.append(role);
    }
    o.insert("actRoleList", roles);
    return o;
}
} // namespace

void ActivityWorld::detailRoutes(DevServer& server, const std::shared_ptr<ActivityWorld>& self)
{
    ActivityWorld* w = self.get();
    const auto keep = self;

    // The session's student: the account, or a refusal when the session is another's or the
    // stdId sent is not its own.
    const auto student = [](const DevRequest& r) -> std::variant<DemoAccounts::Account, DevReply> {
        // The variant carries either the account or the finished refusal, so a handler must test
        // for the refusal before it reads the account. Here nothing of the world is touched, which
        // is why it runs before the lock.
        if (r.userId == 0) return DevReply::sessionEnded();
        const auto me = DemoAccounts::find(r.userId);
        const auto stdId = actWhole(r.params.value("stdId"));
        if (!me || !me->isStudent() || !stdId || *stdId != me->recordId) {
            return actRefused(QStringLiteral("无权代其他学生操作"));
        }
        return *me;
    };
    const auto staff = [](const DevRequest& r) -> std::optional<DevReply> {
        if (r.userId == 0) return DevReply::sessionEnded();
        const auto me = DemoAccounts::find(r.userId);
        if (!me || me->isStudent()) return actRefused(QStringLiteral("无权查看活动报名情况"));
        return std::nullopt;
    };
    // The activity named by "activityId", under the world's lock.
    const auto activityOf = [w](const DevRequest& r) -> Activity* {
        // Returns a pointer to the stored activity itself, so that cancelAct and stdExitAct change
        // the world through it. It is good only while the lock is held. An unreadable id and an
        // unknown one both give null.
        const auto id = actWhole(r.params.value("activityId"));
        if (!id) return nullptr;
        auto it = w->m_activities.find(*id);
        return it == w->m_activities.end() ? nullptr : &it.value();
    };

    server.setHandler(kActService + "getActivityDetailStd", [w, keep, student, activityOf](const DevRequest& r) {
        const auto who = student(r);
        if (const auto* refusal = std::get_if<DevReply>(&who)) return *refusal;
        const auto& me = std::get<DemoAccounts::Account>(who);
        QMutexLocker lock(&w->m_mutex);
        const Activity* a = activityOf(r);
        if (!a) return actBad(QStringLiteral("活动不存在"));
        return DevReply::success(
            QJsonObject{{"activityDetail", actDetail(*a, w->m_now, me.recordId, me.classId)}});
    });

    server.setHandler(kActService + "getActivityDetailSch", [w, keep, staff, activityOf](const DevRequest& r) {
        if (auto refusal = staff(r)) return *refusal;
        QMutexLocker lock(&w->m_mutex);
        const Activity* a = activityOf(r);
        if (!a) return actBad(QStringLiteral("活动不存在"));
        return DevReply::success(
            QJsonObject{{"activityDetail", actDetail(*a, w->m_now, std::nullopt, 0)}});
    });

    server.setHandler(kActService + "cancelAct", [w, keep, staff, activityOf](const DevRequest& r) {
        if (auto refusal = staff(r)) return *refusal;
        const auto userId = actWhole(r.params.value("userId"));
        // Two checks on identity follow each other: the userId sent must be the session's own, and
        // further down, under the lock, that user must have created the activity.
        if (!userId || *userId != r.userId) return actRefused(QStringLiteral("无权代其他用户撤销活动"));
        if (!r.params.value("reason").isString()) return actBad(QStringLiteral("请填写撤销原因"));
        QMutexLocker lock(&w->m_mutex);
        Activity* a = activityOf(r);
        if (!a) return actBad(QStringLiteral("活动不存在"));
        if (a->crtUserId != r.userId) return actRefused(QStringLiteral("只有活动的创建者可以撤销活动"));
        if (a->revoked) return actRefused(QStringLiteral("活动已撤销"));
        // Marks the activity and keeps it stored. It stays in the lists with state 5, while
        // signing up, leaving and signing in are refused; a second revocation is refused as well.
        a->revoked = true;
        return DevReply::success();
    });

    server.setHandler(kActService + "stdEnrollAct", [w, keep, student](const DevRequest& r) {
        const auto who = student(r);
        if (const auto* refusal = std::get_if<DevReply>(&who)) return *refusal;
        const auto& me = std::get<DemoAccounts::Account>(who);
        const auto roleId = actWhole(r.params.value("actRoleId"));
        const QJsonValue resume = r.params.value("stdResume");
        if (!roleId) return actBad(QStringLiteral("活动角色不存在"));
        // The introduction is optional: left out or null it counts as empty, while a number or a
        // list is an error. The 500 limit counts UTF-16 units, so a character outside the basic
        // plane takes two.
        if (!resume.isString() && !resume.isUndefined() && !resume.isNull()) return actBad(QStringLiteral("自我介绍格式错误"));
        if (resume.toString().size() > 500) return actBad(QStringLiteral("自我介绍过长"));
        QMutexLocker lock(&w->m_mutex);
        // Only the role is named in the request, so all activities are searched for it. Role ids
        // contain the activity id, so at most one role matches.
        for (Activity& a : w->m_activities) {
            for (Role& role : a.roles) {
                if (role.actRoleId != *roleId) continue;
                const QDateTime now = w->m_now;
                // The check and the insert share one lock. Otherwise two students asking at once
                // could both see the last free place and both take it.
                const QString refusal = actEnrollRefusal(a, role, me.recordId, me.classId, now);
                if (!refusal.isEmpty()) return actRefused(refusal);
                role.signUps.insert(me.recordId, now);
                role.resumes.insert(me.recordId, resume.toString());
                return DevReply::success();
            }
        }
        return actBad(QStringLiteral("活动角色不存在"));
    });

    server.setHandler(kActService + "stdExitAct", [w, keep, student, activityOf](const DevRequest& r) {
        const auto who = student(r);
        if (const auto* refusal = std::get_if<DevReply>(&who)) return *refusal;
        const auto& me = std::get<DemoAccounts::Account>(who);
        QMutexLocker lock(&w->m_mutex);
        Activity* a = activityOf(r);
        if (!a) return actBad(QStringLiteral("活动不存在"));
        const QDateTime now = w->m_now;
        for (Role& role : a->roles) {
            if (!role.signUps.contains(me.recordId)) continue;
            if (a->revoked) return actRefused(QStringLiteral("活动已撤销"));
            // Leaving is bound to the same period as signing up, so the list of students is
            // settled once sign-up closes.
            if (!actEnrollOpen(role, now)) return actRefused(QStringLiteral("不在报名时间内，无法取消报名"));
            // The introduction goes together with the sign-up, so that one who signs up again
            // starts without the old text.
            role.signUps.remove(me.recordId);
            role.resumes.remove(me.recordId);
            return DevReply::success();
        }
        return actRefused(QStringLiteral("您未报名该活动"));
    });

    server.setHandler(kActService + "getActivityRoleStdList", [w, keep, staff](const DevRequest& r) {
        if (auto refusal = staff(r)) return *refusal;
        const auto roleId = actWhole(r.params.value("actRoleId"));
        if (!roleId) return actBad(QStringLiteral("活动角色不存在"));
        QMutexLocker lock(&w->m_mutex);
        for (const Activity& a : w->m_activities) {
            for (const Role& role : a.roles) {
                if (role.actRoleId != *roleId) continue;
                QList<qint64> ids = role.signUps.keys();
                std::sort(ids.begin(), ids.end(), [&role](qint64 x, qint64 y) {
                    // Earliest sign-up first, with the lower student id on equal times, so the
                    // list comes out in the same order each time.
                    return role.signUps.value(x) != role.signUps.value(y) ? role.signUps.value(x) < role.signUps.value(y)
                                                                         : x < y;
                });
                QJsonArray students;
                for (qint64 stdId : ids) {
                    const ActStudent* s = actStudent(stdId);
                    // Combines role and student into one number: role 40151 and student 502 give
                    // 40151502. This stays unique as long as student ids have no more than three
                    // digits.
                    QJsonObject o{{"signActivityId", role.actRoleId * 1000 + stdId},
                                  {"activityId", QString::number(a.activityId)},
                                  {"actRoleId", QString::number(role.actRoleId)},
                                  {"stdId", stdId},
                                  {"classId", QString::number(DemoAccounts::kClassId)},
                                  {"className", QStringLiteral("软件1601")},
                                  {"grade", 2016},
                                  {"majorName", QStringLiteral("软件工程")},
                                  {"academyName", QStringLiteral("计算机科学与技术学院")},
                                  {"enrollTime", role.signUps.value(stdId).toString(kActTimeFormat)}};
                    if (s) {
                        o.insert("stdCd", QString::fromUtf8(s->cd));
                        o.insert("stdName", QString::fromUtf8(s->name));
                        o.insert("sexName", QString::fromUtf8(s->sex));
                    }
                    const QString resume = role.resumes.value(stdId);
                    if (!resume.isEmpty()) o.insert("stdResume", resume);
                    students.append(o);
                }
                // A role found without sign-ups gives an empty list and success; only an unknown
                // role reaches the error below.
                return DevReply::success(QJsonObject{{"activityRoleStdList", students}});
            }
        }
        return actBad(QStringLiteral("活动角色不存在"));
    });
}

// ---- the on-the-spot sign-in ----

namespace {
const QString kActUpload = QStringLiteral("velmora-webapp/app/upload/image/");

// The question bank of the sign-in: three single-choice questions and two multiple-choice ones.
const QList<ActivityWorld::Question>& actQuestionBank()
{
    // Built once on first use; C++ makes the start of a function's static safe against two threads
    // arriving together, so no lock is needed for reading it.
    static const QList<ActivityWorld::Question> bank = [] {
        using Q = ActivityWorld::Question;
        // Each entry holds an id, the title, the type, the options and the right option ids. Type
        // 1 takes one option, type 2 several. The ids must stay in this order, 701 to 703 single
        // and 704 to 705 multiple, because getRandomQuestion computes them.
        QList<Q> b;
        b.append(Q{701, QStringLiteral("活动签到需要在什么时间内完成？"), 1,
                   {{7011, QStringLiteral("签到时间窗口内")}, {7012, QStringLiteral("活动结束一周后")}, {7013, QStringLiteral("任意时间")}},
                   {7011}});
        b.append(Q{702, QStringLiteral("本次活动的签到地点是哪里？"), 1,
                   {{7021, QStringLiteral("第一食堂")}, {7022, QStringLiteral("学生活动中心")}, {7023, QStringLiteral("校外")}},
                   {7022}});
        b.append(Q{703, QStringLiteral("代替他人签到是否允许？"), 1,
                   {{7031, QStringLiteral("允许")}, {7032, QStringLiteral("不允许")}},
                   {7032}});
        b.append(Q{704, QStringLiteral("参加活动时应当做到哪些？"), 2,
                   {{7041, QStringLiteral("遵守活动秩序")}, {7042, QStringLiteral("按时签到签退")}, {7043, QStringLiteral("中途随意离场")}},
                   {7041, 7042}});
        b.append(Q{705, QStringLiteral("下列哪些属于校级活动的主办方？"), 2,
                   {{7051, QStringLiteral("校团委")}, {7052, QStringLiteral("校学生会")}, {7053, QStringLiteral("校外商家")}},
                   {7051, 7052}});
        return b;
    }();
    return bank;
}

// The option ids of an answer text ("12,7"), sorted; none for a text that is not such a list.
std::optional<QList<qint64>> actOptionIds(const QString& answer)
{
    // "7042, 7041" gives 7041 and 7042, so the order of ticking does not matter. A repeated id is
    // kept twice and then fails to match the right options. An empty text gives none, as its
    // single empty part is not a number.
    QList<qint64> ids;
    for (const QString& part : answer.split(QLatin1Char(','))) {
        bool ok = false;
        const qint64 id = part.trimmed().toLongLong(&ok);
        if (!ok) return std::nullopt;
        ids.append(id);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Minutes of a window width ("30"); 0 when unreadable.
qint64 actMinutes(const QString& text)
{
    bool ok = false;
    const qint64 m = text.trimmed().toLongLong(&ok);
    // A negative width counts as 0 too, so a bad text can only narrow a window, never turn it
    // around.
    return ok && m > 0 ? m : 0;
}
} // namespace

std::optional<ActivityWorld::Question> ActivityWorld::question(qint64 id)
{
    for (const Question& q : actQuestionBank()) {
        if (q.id == id) return q;
    }
    return std::nullopt;
}

// Type 1 is the sign at the begin, type 2 the one at the end; any other type has no window. Both
// edges are excluded: with 30 minutes around a begin at 14:00, the exact times 13:30 and 14:30 are
// outside and 13:31 is inside.
bool ActivityWorld::signWindowOpen(const Activity& a, qint64 signType, const QDateTime& at)
{
    if (signType == 1) {
        return a.begin.addSecs(-60 * actMinutes(a.signBeginBefore)) < at && at < a.begin.addSecs(60 * actMinutes(a.signBeginAfter));
    }
    if (signType == 2) {
        return a.end.addSecs(-60 * actMinutes(a.signEndBefore)) < at && at < a.end.addSecs(60 * actMinutes(a.signEndAfter));
    }
    return false;
}

QList<ActivityWorld::Sign> ActivityWorld::signs() const
{
    QMutexLocker lock(&m_mutex);
    return m_signs;
}

void ActivityWorld::signRoutes(DevServer& server, const std::shared_ptr<ActivityWorld>& self)
{
    ActivityWorld* w = self.get();
    const auto keep = self;

    // The session's student record, or a refusal when the session is another's, or the stdId
    // (and, for the photo, the userId) sent is not the session's own.
    const auto signer = [](const DevRequest& r, bool withUserId) -> std::variant<qint64, DevReply> {
        // Checks the session and the ids sent before the lock is taken, and gives back the
        // student's record id. The photo upload asks for the userId to match as well.
        if (r.userId == 0) return DevReply::sessionEnded();
        const auto me = DemoAccounts::find(r.userId);
        const auto stdId = actWhole(r.params.value("stdId"));
        if (!me || !me->isStudent() || !stdId || *stdId != me->recordId) {
            return actRefused(QStringLiteral("无权代其他学生签到"));
        }
        if (withUserId) {
            const auto userId = actWhole(r.params.value("userId"));
            if (!userId || *userId != r.userId) return actRefused(QStringLiteral("无权代其他学生签到"));
        }
        return me->recordId;
    };
    // The role and sign type sent, checked under the world's lock: a role of a live activity
    // that the student holds (or that needs no sign-up), and its window open now.
    const auto signRefusal = [w](const DevRequest& r, qint64 stdId) -> std::optional<DevReply> {
        // Must be called with the mutex held, and again in each step of the sign-in: between the
        // questions and the answers the window may close or the activity may be revoked.
        const auto roleId = actWhole(r.params.value("actRoleId"));
        const auto signType = actWhole(r.params.value("signType"));
        if (!signType || (*signType != 1 && *signType != 2)) return actBad(QStringLiteral("签到类型错误"));
        for (const Activity& a : std::as_const(w->m_activities)) {
            for (const Role& role : a.roles) {
                // A missing role id matches no role, so it runs through to the error for an
                // unknown role at the end.
                if (!roleId || role.actRoleId != *roleId) continue;
                if (a.revoked) return actRefused(QStringLiteral("活动已撤销"));
                if (role.needsEnroll && !role.signUps.contains(stdId)) return actRefused(QStringLiteral("您未报名该活动角色"));
                if (!signWindowOpen(a, *signType, w->m_now)) {
                    // A code of its own lets the app tell a sign-in at the wrong time from the
                    // other refusals.
                    return DevReply::failure(kNotInWindow, QStringLiteral("不在活动签到时间范围内"));
                }
                return std::nullopt;
            }
        }
        return actBad(QStringLiteral("活动角色不存在"));
    };
    const auto servedKey = [](qint64 stdId, const DevRequest& r) {
        // Student 501 signing the begin for role 40151 gets "501/40151/1". The begin and the end
        // sign thus have separate questions and verdicts. The zeros for missing values never
        // count, since signRefusal turns such requests away before the key is used.
        return QStringLiteral("%1/%2/%3")
            .arg(stdId)
            .arg(actWhole(r.params.value("actRoleId")).value_or(0))
            .arg(actWhole(r.params.value("signType")).value_or(0));
    };

    server.setHandler(kActService + "getRandomQuestion", [w, keep, signer, signRefusal, servedKey](const DevRequest& r) {
        const auto who = signer(r, false);
        if (const auto* refusal = std::get_if<DevReply>(&who)) return *refusal;
        const qint64 stdId = std::get<qint64>(who);
        QMutexLocker lock(&w->m_mutex);
        if (auto refusal = signRefusal(r, stdId)) return *refusal;
        // Two single-choice questions and one multiple-choice question, turning through the bank.
        const int n = w->m_questionRequests++;
        // The counter is shared by all students. Request 0 gives 701, 702 and 704, request 1 gives
        // 702, 703 and 705, request 2 gives 703, 701 and 704. The two single-choice ids always
        // differ, since they are neighbours in a ring of three.
        const QList<qint64> ids{701 + n % 3, 701 + (n + 1) % 3, 704 + n % 2};
        // Replaces the set served before under this key, so only the latest questions are judged.
        w->m_served.insert(servedKey(stdId, r), ids);
        QJsonArray list;
        for (qint64 id : ids) {
            // Read without a check, so every id the formula above can give must exist in the bank.
            const Question q = *question(id);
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

    server.setHandler(kActService + "answerQuestion", [w, keep, signer, signRefusal, servedKey](const DevRequest& r) {
        const auto who = signer(r, false);
        if (const auto* refusal = std::get_if<DevReply>(&who)) return *refusal;
        const qint64 stdId = std::get<qint64>(who);
        if (!r.params.value("answerList").isArray()) return actBad(QStringLiteral("答案格式错误"));
        QMutexLocker lock(&w->m_mutex);
        if (auto refusal = signRefusal(r, stdId)) return *refusal;
        QHash<qint64, QString> given;
        for (const QJsonValue& v : r.params.value("answerList").toArray()) {
            const QJsonObject e = v.toObject();
            // Entries without a readable question id are skipped, and when a question is answered
            // twice the later answer counts. An answer that is not text becomes empty and is
            // judged wrong.
            if (const auto id = actWhole(e.value("questionId"))) given.insert(*id, e.value("answer").toString());
        }
        // Right when every question served for this sign is answered with exactly its right options.
        const QString key = servedKey(stdId, r);
        const QList<qint64> served = w->m_served.value(key);
        // With nothing served there is nothing to be right about, so the reply is "0". Without
        // this start value an empty loop would count as right.
        bool right = !served.isEmpty();
        for (qint64 id : served) {
            const std::optional<Question> q = question(id);
            QList<qint64> expected = q ? q->right : QList<qint64>();
            std::sort(expected.begin(), expected.end());
            // Missing, unreadable and incomplete answers are all wrong: an unreadable one gives no
            // list, which never equals the expected one, and 7041 alone does not match 7041 and
            // 7042. Answers to questions that were not served are ignored.
            if (!q || !given.contains(id) || actOptionIds(given.value(id)) != expected) right = false;
        }
        if (right) {
            Sign s;
            s.stdId = stdId;
            s.actRoleId = actWhole(r.params.value("actRoleId")).value_or(0);
            s.signType = actWhole(r.params.value("signType")).value_or(0);
            w->m_signs.append(s);
            // Taking the questions away ends this sign: sending the same right answers again finds
            // nothing served and adds no second record. Clearing the wrong verdict also closes the
            // photo road.
            w->m_served.remove(key);
            w->m_judgedWrong.remove(key);
        } else if (!served.isEmpty()) {
            // Marked only when questions had been served, so answers sent without asking for
            // questions do not open the photo road. The served set stays, so the student may also
            // try the same questions again.
            w->m_judgedWrong.insert(key);
        }
        return DevReply::success(QJsonObject{{"isCorrect", right ? QStringLiteral("1") : QStringLiteral("0")}});
    });

    // The pointer is taken once and kept by the handler, so the store has to live as long as the
    // handlers do.
    UploadStore* store = &server.uploads();
    // The photo is the student's second road to a sign, after answers judged wrong: without
    // such an answer (none given, or already signed by right answers) it records nothing.
    server.setHandler(kActUpload + "stdActivitySignUploadService", [w, keep, signer, signRefusal, servedKey, store](const DevRequest& r) {
        const auto who = signer(r, true);
        if (const auto* refusal = std::get_if<DevReply>(&who)) return *refusal;
        const qint64 stdId = std::get<qint64>(who);
        const QString key = servedKey(stdId, r);
        QMutexLocker lock(&w->m_mutex);
        if (auto refusal = signRefusal(r, stdId)) return *refusal;
        if (!w->m_judgedWrong.contains(key)) return actRefused(QStringLiteral("请先完成签到答题"));
        QString error;
        // The upload is stored only after all checks have passed, so a refused request leaves no
        // file behind.
        const QList<UploadStore::Stored> kept = store->keep(r, &error);
        if (kept.isEmpty()) return actBad(error);
        // Cleared only once a file has been kept. A failed upload leaves the verdict standing and
        // the student can send the photo again, while a successful one uses it up and a second
        // photo is refused.
        w->m_judgedWrong.remove(key);
        // One sign records one photo: if the request brought several files, the first one kept is
        // described in the record and its path sent back.
        const UploadStore::Stored& stored = kept.first();
        Sign s;
        s.stdId = stdId;
        s.actRoleId = actWhole(r.params.value("actRoleId")).value_or(0);
        s.signType = actWhole(r.params.value("signType")).value_or(0);
        s.byPhoto = true;
        s.partName = stored.partName;
        s.contentType = stored.contentType;
        s.format = stored.format;
        s.size = stored.size;
        w->m_signs.append(s);
        return DevReply::success(QJsonObject{{"path", stored.path}});
    });
}
