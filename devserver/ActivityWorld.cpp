#include "devserver/ActivityWorld.h"

#include "devserver/LessonRegister.h"

#include "devserver/ActivityParts.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DemoSchool.h"
#include "devserver/DevServer.h"
#include "devserver/SchoolNews.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMutexLocker>
#include <QSet>

#include <algorithm>
#include <functional>
#include <tuple>

using namespace actparts;

// Names unique in the library: the server's sources compile in batches.
namespace {
struct ActNamed {
    qint64 id;
    const char* name;
};
const ActNamed kActHosts[] = {{1, "校团委"}, {2, "校学生会"}, {11, "计算机科学与技术学院"}, {5, "图书馆"}};
const ActNamed kActLevels[] = {{1, "校级"}, {2, "院级"}, {3, "班级"}};
const ActNamed kActTypes[] = {{1, "文体活动"}, {2, "学术科技"}, {3, "志愿服务"}, {4, "讲座报告"}};
// The school's places (resAddressService/getAddressList).
const ActNamed kActPlaces[] = {{1, "第一教学楼"}, {2, "第二教学楼"}, {3, "第三教学楼"}, {4, "实验楼A座"},
                               {5, "图书馆"},     {8, "体育馆"},     {9, "学生活动中心"}, {10, "第一食堂"}};
const char* const kActNames[] = {
    "校园歌手大赛",   "田径接力赛",     "读书分享会",     "校园清洁志愿行",  "程序设计竞赛",   "英语演讲比赛",
    "心理健康讲座",   "创新创业论坛",   "摄影作品展",     "篮球联赛",       "社区义诊服务",   "毕业生招聘会",
    "书法绘画展",     "消防安全演练",   "数学建模培训",   "话剧社公演",     "环保知识竞赛",   "献血志愿服务",
    "人工智能讲座",   "羽毛球团体赛",   "经典诵读会",     "敬老院慰问",     "网络安全宣传周", "新生辩论赛",
    "校园定向越野",   "科技作品展",     "职业规划讲座",   "合唱比赛",       "图书馆导览",     "趣味运动会",
    "红色观影会",     "支教经验分享",   "电子设计大赛",   "宿舍文化节",     "乒乓球友谊赛",   "学术诚信讲座",
};
constexpr int kActCount = int(sizeof(kActNames) / sizeof(kActNames[0]));
// Who created the activities: the teacher most of them, the counselor some, the school leader
// the rest.
qint64 actCreator(int i)
{
    if (i % 3 == 0 || i == 1) return DemoAccounts::kTeacher;
    if (i % 3 == 1) return DemoAccounts::kCounselor;
    return DemoAccounts::kSchoolLeader;
}
QString actCreatorName(qint64 userId) { return DemoSchool::nameOfUser(userId); }
} // namespace

ActivityWorld::ActivityWorld(const QDateTime& now) : m_now(now) {}

std::shared_ptr<ActivityWorld> ActivityWorld::install(DevServer& server)
{
    auto world = std::make_shared<ActivityWorld>(server.clock().now());
    world->m_server = &server;
    world->m_register = LessonRegister::of(server);
    world->seed(*world->m_register);
    // The activities a student signed are where the student was: the night checks ask before a sign.
    world->m_places = Whereabouts::of(server);
    const std::weak_ptr<ActivityWorld> weak = world;
    world->m_places->setSource(Whereabouts::Kind::Activity, [weak](qint64 stdId, const QDateTime&, const QDateTime&) {
        const auto w = weak.lock();
        return w ? w->placesOf(stdId) : QList<Whereabouts::Place>();
    });
    world->routes(server, world);
    server.clock().follow<ActivityWorld>(world, [](ActivityWorld& w, const QDateTime& now) { w.tick(now); });
    server.addWorld(world);
    return world;
}

void ActivityWorld::tick(const QDateTime& now)
{
    QMutexLocker lock(&m_mutex);
    m_now = now;
    // The activities keep the dates they were seeded with.
}

void ActivityWorld::seed(const LessonRegister& lessons)
{
    // The activities stand around the school's one demo day.
    const QDate today = lessons.demoDay();
    const auto at = [](const QDate& day, int hour, int minute = 0) { return QDateTime(day, QTime(hour, minute)); };
    // The day an activity of `days` days set on `day` is held: moved by whole days (`step`, back
    // for those that ended, on for those to come) off the days the holiday notices close.
    const auto offHolidays = [](QDate day, int days, int step) {
        const auto closed = [days](const QDate& first) {
            for (int d = 0; d < days; ++d) {
                if (DemoSchool::schoolClosed(first.addDays(d))) return true;
            }
            return false;
        };
        while (closed(day)) day = day.addDays(step);
        return day;
    };
    const qint64 student = DemoAccounts::kStudentRecordId;
    // Classmates' records that sign up beside the demo student.
    const QList<qint64> classmates = {502, 504, 505};
    // One place at a time: the students who sign up (the demo classes') are never due at a lesson
    // while at an activity. An activity held within one day meets none of their lessons from its
    // begin to its end; one that runs over days is attended at its start and its end, neither
    // inside a lesson of theirs. Nor do two activities meet each other. So an activity is moved by
    // whole days off such a day (the weekends, which hold no lesson, are often the ones left).
    QSet<qint64> signerClasses{DemoAccounts::kClassId};
    for (qint64 stdId : classmates) {
        if (const auto st = DemoSchool::studentOfRecord(stdId)) signerClasses << st->classId;
    }
    const auto meetsLesson = [&](const QDateTime& begin, const QDateTime& end) {
        const bool withinDay = begin.date() == end.date();
        for (QDate d = begin.date(); d <= end.date(); d = d.addDays(1)) {
            for (const DemoSchool::ClassLesson& l : DemoSchool::weekLessons(d, today)) {
                if (std::none_of(l.classIds.cbegin(), l.classIds.cend(), [&](qint64 c) { return signerClasses.contains(c); })) continue;
                const QDateTime lb(d, l.begin), le(d, l.end);
                // The one test of hours meeting (Whereabouts::meets): over days, its start and its end.
                if (withinDay ? Whereabouts::meets(begin, end, lb, le)
                              : Whereabouts::meets(begin, begin, lb, le) || Whereabouts::meets(end, end, lb, le)) {
                    return true;
                }
            }
        }
        return false;
    };
    QList<QPair<QDateTime, QDateTime>> placed;
    const auto meetsActivity = [&](const QDateTime& begin, const QDateTime& end) {
        return std::any_of(placed.cbegin(), placed.cend(), [&](const auto& p) { return Whereabouts::meets(begin, end, p.first, p.second); });
    };
    // The first day from `day` on (by `step`) that holds an activity of `days` days at the hours
    // `hours` gives for a day: off the holidays, off the student's leave when he signs up (the
    // agreed requests' half days, as the register reads them), off its signers' lessons and off
    // the other activities.
    const auto place = [&](QDate day, int days, int step, bool studentSigns,
                           const std::function<QPair<QDateTime, QDateTime>(const QDate&)>& hours) {
        for (int tries = 0; tries < 120; ++tries, day = day.addDays(step)) {
            day = offHolidays(day, days, step);
            const auto [b, e] = hours(day);
            if (studentSigns && lessons.leaveOver(student, b, e)) continue;
            if (meetsLesson(b, e) || meetsActivity(b, e)) continue;
            break;
        }
        placed << hours(day);
        return day;
    };
    for (int i = 0; i < kActCount; ++i) {
        Activity a;
        a.activityId = 4001 + i;
        a.cd = QStringLiteral("HD2026%1").arg(i + 1, 3, 10, QLatin1Char('0'));
        a.name = QString::fromUtf8(kActNames[i]);
        a.poster = QStringLiteral("static/activity/poster-%1.jpg").arg(i % 4 + 1);
        const ActNamed& host = kActHosts[i % 4];
        a.hostId = host.id;
        a.hostName = QString::fromUtf8(host.name);
        const ActNamed& level = kActLevels[i % 3];
        a.levelId = level.id;
        a.levelName = QString::fromUtf8(level.name);
        const ActNamed& type = kActTypes[i % 4];
        a.typeId = type.id;
        a.typeName = QString::fromUtf8(type.name);
        const ActNamed& where = kActPlaces[i % 8];
        a.addressId = where.id;
        a.addressName = QString::fromUtf8(where.name);
        // The detail completes the place's name (the screens write the two one after the
        // other): "学生活动中心" and "一楼" read "学生活动中心一楼".
        a.addressDetail = QStringLiteral("一楼");
        // The person in charge is the teacher or the counselor, with their own phone.
        const std::optional<DemoSchool::Staff> manager =
            DemoSchool::staffOfUser(i % 2 ? DemoAccounts::kTeacher : DemoAccounts::kCounselor);
        a.manager = manager->name;
        a.managerUserId = manager->userId;
        a.crtUserId = actCreator(i);
        a.crtUserName = actCreatorName(a.crtUserId);
        a.isMust = i % 5 == 0 ? 1 : 0;
        a.desc = QStringLiteral("%1由%2主办，欢迎同学们踊跃参加。活动期间请遵守秩序，按时签到、签退。")
                     .arg(a.name, a.hostName);

        // 14 ended, 4 under way, 10 open for sign-up, 8 to come with sign-up not yet open.
        const bool studentIn = (i >= 2 && i < 14) || (i >= 14 && i < 26);
        QDateTime enrollBegin, enrollEnd;
        if (i < 14) {
            // Ended, every other day back from two days ago, placed back from there.
            const int days = i % 4 == 3 ? 2 : 1;
            const auto hours = [&](const QDate& d) {
                return qMakePair(at(d, 14), days == 2 ? at(d.addDays(1), 17) : at(d, 16, 30));
            };
            const QDate day = place(today.addDays(-2 - i * 2), days, -1, studentIn, hours);
            std::tie(a.begin, a.end) = hours(day);
            enrollBegin = a.begin.addDays(-10);
            enrollEnd = a.begin.addDays(-2);
        } else if (i < 18) {
            // Begun late last night and under way all day (one of them for two days more), so
            // that the demo finds them under way at any hour of any day it runs. The demo sign-in
            // ends a day later than the others: ending tonight, its end window would open at
            // 23:30 and a sign-out would be taken in the last half hour of every day.
            // After a day off they begin just after midnight, and none runs on into a day off
            // after today. They begin and end outside every lesson (the evening before the demo
            // day holds none after 15:40; they end after the evening's lessons).
            a.begin = DemoSchool::schoolClosed(today.addDays(-1)) ? QDateTime(today, QTime(0, i - 14))
                                                               : QDateTime(today, QTime(0, 0)).addSecs(-3600 * (i - 13));
            if (i == 17) a.end = QDateTime(a.begin.addDays(3).date(), QTime(22, 0));
            else if (i == 14) a.end = QDateTime(today.addDays(1), QTime(23, 59, 59));
            else a.end = QDateTime(today, QTime(23, 59, 59));
            for (QDate d = today.addDays(1); d <= a.end.date(); d = d.addDays(1)) {
                if (DemoSchool::schoolClosed(d)) {
                    a.end = QDateTime(d.addDays(-1), QTime(23, 59, 59));
                    break;
                }
            }
            enrollBegin = a.begin.addDays(-7);
            enrollEnd = a.begin.addDays(-1);
        } else if (i < 28) {
            const bool twoDays = i % 4 == 0;
            const auto hours = [&](const QDate& d) { return qMakePair(at(d, 9), twoDays ? at(d.addDays(1), 12) : at(d, 11, 30)); };
            const QDate day = place(today.addDays(3 + (i - 18) * 2), twoDays ? 2 : 1, 1, studentIn, hours);
            std::tie(a.begin, a.end) = hours(day);
            enrollBegin = at(today.addDays(-2), 8);
            enrollEnd = at(day.addDays(-1), 22);
        } else {
            const auto hours = [&](const QDate& d) { return qMakePair(at(d, 19), at(d, 21)); };
            const QDate day = place(today.addDays(10 + (i - 28) * 3), 1, 1, false, hours);
            std::tie(a.begin, a.end) = hours(day);
            enrollBegin = at(today.addDays(2), 8);
            enrollEnd = at(day.addDays(-1), 22);
        }
        a.crtTime = enrollBegin.addDays(-3);

        Role everyone;
        everyone.actRoleId = a.activityId * 10 + 1;
        everyone.name = QStringLiteral("参与者");
        everyone.desc = QStringLiteral("参加活动的同学");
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
        helper.rangeName = QStringLiteral("软件2301");
        helper.classRangeId = DemoAccounts::kClassId;
        helper.enrollBegin = enrollBegin;
        helper.enrollEnd = enrollEnd;
        if (i >= 14 && i < 18 && i % 2 == 0) helper.needsEnroll = false;   // open to all, no sign-up

        // The demo student's sign-ups: 12 that ended (the history), the 4 under way and 8 of
        // those open for sign-up (its own list).
        if (studentIn) (i % 3 == 2 && helper.needsEnroll ? helper : everyone).signUps.insert(student, enrollBegin.addSecs(3600 * (1 + i % 5)));
        for (int k = 0; k < classmates.size(); ++k) {
            if ((i + k) % 2 == 0 && i < 28) everyone.signUps.insert(classmates[k], enrollBegin.addSecs(7200 * (k + 1)));
        }
        a.roles = {everyone, helper};

        // Sign windows: half an hour around the begin and the end; the first activity under way
        // (the demo sign-in) keeps its start window open for thirty days, so that a sign-in can
        // be tried whenever the demo runs.
        a.signBeginBefore = QStringLiteral("30");
        a.signBeginAfter = i == 14 ? QStringLiteral("43200") : QStringLiteral("30");
        a.signEndBefore = QStringLiteral("30");
        a.signEndAfter = QStringLiteral("30");
        // One of the student's own activities names neither a description nor a person in
        // charge; one activity to come has no roles at all.
        if (i == 21) {
            a.desc.clear();
            a.manager.clear();
            a.managerUserId = 0;
            a.addressDetail.clear();
        }
        if (i == 30) a.roles.clear();
        m_activities.insert(a.activityId, a);
    }
}

QPair<qint64, QString> ActivityWorld::stateOf(const Activity& a, const QDateTime& at)
{
    if (a.revoked) return {5, QStringLiteral("已撤销")};
    if (at >= a.end) return {3, QStringLiteral("已结束")};
    if (at >= a.begin) return {2, QStringLiteral("进行中")};
    for (const Role& r : a.roles) {
        if (r.needsEnroll && r.enrollBegin <= at && at < r.enrollEnd) return {1, QStringLiteral("报名中")};
    }
    return {4, QStringLiteral("未开始")};
}

QList<ActivityWorld::Activity> ActivityWorld::activities() const
{
    QMutexLocker lock(&m_mutex);
    return m_activities.values();
}

QList<qint64> ActivityWorld::newestFirst(const std::function<bool(const Activity&)>& keep) const
{
    QList<const Activity*> chosen;
    for (const Activity& a : m_activities) {
        if (keep(a)) chosen.append(&a);
    }
    std::sort(chosen.begin(), chosen.end(), [](const Activity* x, const Activity* y) {
        return x->begin != y->begin ? x->begin > y->begin : x->activityId > y->activityId;
    });
    QList<qint64> ids;
    for (const Activity* a : chosen) ids.append(a->activityId);
    return ids;
}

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

bool ActivityWorld::revoke(qint64 activityId)
{
    QMutexLocker lock(&m_mutex);
    auto it = m_activities.find(activityId);
    if (it == m_activities.end() || it->revoked) return false;
    it->revoked = true;
    return true;
}

ActivityWorld::Activity* ActivityWorld::activityOf(const DevRequest& r)
{
    const auto id = devWholeNumber(r.params.value("activityId"));
    if (!id) return nullptr;
    auto it = m_activities.find(*id);
    return it == m_activities.end() ? nullptr : &it.value();
}

QJsonObject actparts::actDetail(const DevServer& server, const ActivityWorld::Activity& a, const QDateTime& now,
                                std::optional<qint64> stdId, qint64 classId)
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
        if (!value.isEmpty()) o.insert(QLatin1String(key), value);
    };
    putText("addressDetail", a.addressDetail);
    putText("activityDesc", a.desc);
    putText("actManager", a.manager);
    if (const auto manager = DemoSchool::staffOfUser(server, a.managerUserId)) putText("actManagerTel", manager->tel);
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
            role.insert("enrollAble", actEnrollRefusal(a, r, *stdId, classId, now).isEmpty() ? 1 : 0);
        }
        roles.append(role);
    }
    o.insert("actRoleList", roles);
    return o;
}

void ActivityWorld::routes(DevServer& server, const std::shared_ptr<ActivityWorld>& self)
{
    ActivityWorld* w = self.get();
    const auto keep = self;   // the handlers hold the world

    const auto row = [](const Activity& a, const QDateTime& now, bool own) {
        const auto state = stateOf(a, now);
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
    const auto caller = [](const DevRequest& r, Who who) -> std::optional<DevReply> {
        if (r.userId == 0) return DevReply::sessionEnded();
        const auto me = DemoAccounts::find(r.userId);
        if (who == Who::Student) {
            const auto stdId = devWholeNumber(r.params.value("stdId"));
            if (!me || !me->isStudent() || !stdId || *stdId != me->recordId) {
                return actRefused(QStringLiteral("无权查看其他学生的活动"));
            }
        } else {
            const auto userId = devWholeNumber(r.params.value("userId"));
            if (!me || me->isStudent() || !userId || *userId != r.userId) {
                return actRefused(QStringLiteral("无权查看其他用户的活动"));
            }
        }
        return std::nullopt;
    };

    // One page of the activities `pick` chooses for the caller.
    using Pick = std::function<QList<qint64>(const DevRequest&, const QDateTime&)>;
    const auto page = [w, keep, row, caller](Who who, const char* key, Pick pick) {
        return [w, keep, row, caller, who, key = QString::fromLatin1(key), pick](const DevRequest& r) {
            if (auto refusal = caller(r, who)) return *refusal;
            const auto pageNo = devWholeNumber(r.params.value("pageNo"));
            const auto pageSize = devWholeNumber(r.params.value("pageSize"));
            const auto termId = devWholeNumber(r.params.value("termId"));
            if (!pageNo || *pageNo < 1 || !pageSize || *pageSize < 1 || *pageSize > 100 || !termId) {
                return actBad(QStringLiteral("分页参数错误"));
            }
            const QDateTime now = w->m_now;
            const QList<qint64> ids = *termId == kTermId ? pick(r, now) : QList<qint64>();
            QMutexLocker lock(&w->m_mutex);
            QJsonArray rows;
            const qint64 first = (*pageNo - 1) * *pageSize;
            for (qint64 i = first; i < ids.size() && i < first + *pageSize; ++i) {
                const Activity& a = w->m_activities[ids[i]];
                rows.append(row(a, now, who == Who::Staff && a.crtUserId == r.userId));
            }
            return DevReply::success(QJsonObject{
                {key, QJsonObject{{"pageNo", *pageNo}, {"pageSize", *pageSize}, {"total", ids.size()}, {"rows", rows}}}});
        };
    };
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
                          for (qint64 id : w->signedUpBy(stdId)) {
                              QMutexLocker lock(&w->m_mutex);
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
    studentRoutes(server, self);
    staffRoutes(server, self);
}
