#include "DemoNotices.h"
#include "devserver/DemoSchool.h"
#include "ContactsGroupWorld.h"
#include "LeaveWorld.h"

#include <QDate>
#include <QHash>
#include <QDateTime>
#include <QJsonArray>
#include <QRegularExpression>
#include <functional>

namespace DemoNotices {

namespace {

constexpr qint64 kClassGroup = 3001;     // the student is a member
constexpr qint64 kOwnGroup = 3002;       // the student owns it
constexpr qint64 kFormerGroup = 3009;    // a group that goes away
constexpr qint64 kJoinedGroup = 3010;    // the group a join request was agreed for
constexpr int kBurstSize = 25;            // requests of a burst, one per person of the world
const QString kGroupSystemAccount = QStringLiteral("102");

QString at(const char* time)
{
    return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd ")) + QLatin1String(time);
}

// A time `minutes` from now, as notices carry times.
QString fromNow(int minutes)
{
    return QDateTime::currentDateTime().addSecs(minutes * 60).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

// Ids the opened screens can load: the devserver's first activity, its demo courses and lesson
// plans (the student's start-of-class and end-of-class lessons of today).
constexpr qint64 kDemoActivity = 4001;
constexpr qint64 kStartSignCourse = 301;
constexpr qint64 kStartSignPlan = DemoSchool::kStartSignPlan;
constexpr qint64 kEndSignCourse = 302;
constexpr qint64 kEndSignPlan = DemoSchool::kEndSignPlan;

QJsonObject teacher()
{
    return {{"userId", 20001}, {"userNickName", QStringLiteral("王老师")}, {"userName", QStringLiteral("王芳")},
            {"userSex", 2}, {"userSchoolName", QStringLiteral("江城理工大学")},
            {"userSign", QStringLiteral("有问题随时找我")},
            {"userPortrait", DemoSchool::portraitOf(20001)}};
}

QJsonObject classmate(const QString& sign = QStringLiteral("篮球是生活的一部分"))
{
    return {{"userId", 10002}, {"userNickName", QStringLiteral("阿伟")}, {"userName", QStringLiteral("张伟")},
            {"userSex", 1}, {"userSchoolId", 1001}, {"userSchoolName", QStringLiteral("江城理工大学")},
            {"userSign", sign}, {"userTel", QStringLiteral("13607091122")},
            {"userPortrait", DemoSchool::portraitOf(10002)}};
}

QJsonObject newcomer()
{
    return {{"userId", 10003}, {"userNickName", QStringLiteral("小红")}, {"userName", QStringLiteral("刘红")},
            {"userSex", 2}, {"userSchoolName", QStringLiteral("江城理工大学")},
            {"userSign", QStringLiteral("喜欢编程")}};
}

QJsonObject formerGroup()
{
    return {{"groupId", kFormerGroup}, {"groupName", QStringLiteral("校园摄影社")}, {"groupType", 3},
            {"crtUserId", 20001}, {"crtUserName", QStringLiteral("王老师")}};
}

QJsonObject activity()
{
    return {{"activityId", kDemoActivity}, {"activityName", QStringLiteral("校园歌手大赛")},
            {"activityDesc", QStringLiteral("展示你的歌喉，赢取文体分")}, {"crtUserName", QStringLiteral("王老师")},
            {"addressName", QStringLiteral("大学生活动中心")}, {"beginTime", at("19:00:00")}, {"endTime", at("21:00:00")},
            {"isPoints", 1}, {"pointsTypeName", QStringLiteral("文体分")}, {"pointsNum", 2}};
}

QJsonObject activityNotice(const QString& msg)
{
    return {{"activityDetail", activity()}, {"msg", msg}};
}

QJsonObject dormCheck(const QString& begin = at("21:30:00"), const QString& end = at("22:30:00"))
{
    return {{"dormDetail", QJsonObject{{"rptSignDorId", 801}, {"signDorDate", QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"))},
                                       {"beginTime", begin}, {"endTime", end},
                                       {"staffId", 20001}, {"staffName", QStringLiteral("王老师")},
                                       {"orgName", QStringLiteral("软件1601")}, {"leaveCnt", "1"}, {"signRate", 0.9},
                                       {"userOrg", 11}, {"shouldSignCnt", 30}, {"signCnt", 27}, {"unSignCnt", 3}}}};
}

QJsonObject lesson(bool endSign = false)
{
    if (endSign) {
        return {{"courseId", kEndSignCourse}, {"courseName", QStringLiteral("大学英语")}, {"stdPlanId", kEndSignPlan},
                {"beginTime", at("10:00:00")}, {"endTime", at("11:40:00")}, {"tchName", QStringLiteral("王老师")},
                {"signStatus", 1}, {"signStatusName", QStringLiteral("已签到")}};
    }
    return {{"courseId", kStartSignCourse}, {"courseName", QStringLiteral("高等数学")}, {"stdPlanId", kStartSignPlan},
            {"beginTime", at("08:00:00")}, {"endTime", at("09:40:00")}, {"tchName", QStringLiteral("王老师")},
            {"signStatus", 1}, {"signStatusName", QStringLiteral("已签到")}};
}

// A leave notice names a request of the demo's leave world as the server seeds it, so that
// the card opens a record the server holds.
QJsonObject leave(const QString& objectName, qint64 to)
{
    DevServer seeded;
    return LeaveWorld::install(seeded).demoNoticeBody(objectName, to).value_or(QJsonObject{});
}

using Body = std::function<QJsonObject(qint64 to)>;

const QList<QPair<QString, Body>>& table()
{
    static const QList<QPair<QString, Body>> list{
        {"QV:AddFriendRequestMsg",
         [](qint64) { return QJsonObject{{"reqId", 900001}, {"reqInfo", QStringLiteral("我是小红，加个好友吧")}, {"userInfo", newcomer()}}; }},
        {"QV:AddFriendRequestResultMsg",
         [](qint64) { return QJsonObject{{"reqId", 900002}, {"dealStatus", 2}, {"userInfo", teacher()}}; }},
        {"QV:FriendDeletedMsg", [](qint64) { return classmate(); }},
        {"QV:GroupDismissedMsg", [](qint64) { return formerGroup(); }},
        {"QV:GroupInfoModifiedMsg",
         [](qint64) {
             return QJsonObject{{"groupId", kOwnGroup}, {"groupName", QStringLiteral("编程兴趣小组")}, {"groupType", 3},
                                {"groupDesc", QStringLiteral("每周三晚上一起刷题")}, {"groupTagsId", "1,3"},
                                {"groupFlag", QStringLiteral("static/group/3002.jpg")}};
         }},
        {"QV:GroupKickMemberMsg",
         [](qint64) {
             return QJsonObject{{"groupId", kClassGroup}, {"dealUserId", 20001}, {"dealUserNickName", QStringLiteral("王老师")},
                                {"userInfo", newcomer()}};
         }},
        {"QV:GroupKickMsg",
         [](qint64) { return QJsonObject{{"dealUserId", "20001"}, {"dealUserNickName", QStringLiteral("王老师")}, {"groupInfo", formerGroup()}}; }},
        {"QV:GroupMemberAddedMsg", [](qint64) { return newcomer(); }},
        {"QV:GroupMemberQuitMsg", [](qint64) { return QJsonObject{{"groupId", kOwnGroup}, {"userInfo", newcomer()}}; }},
        {"QV:GroupMemberReducedMsg", [](qint64) { return QJsonObject{{"groupId", kClassGroup}, {"userId", 10003}}; }},
        {"QV:GroupSetManagersMsg",
         [](qint64) {
             QJsonObject member = classmate();
             member.insert("groupUserRole", 2);
             return QJsonObject{{"groupId", kOwnGroup}, {"groupUserInfo", member}};
         }},
        {"QV:GroupUserInfoModifiedMsg",
         [](qint64) {
             QJsonObject member = classmate();
             member.insert("groupUserDesc", QStringLiteral("副班长"));
             member.insert("groupUserRole", 2);
             member.insert("groupUserStatus", 2);
             return member;
         }},
        {"QV:JoinGroupRequestHandledMsg",
         [](qint64) {
             return QJsonObject{{"reqId", 900014}, {"dealStatus", 2}, {"dealUserId", 10002},
                                {"dealUserNickName", QStringLiteral("阿伟")}, {"groupId", kOwnGroup}, {"userInfo", newcomer()}};
         }},
        {"QV:JoinGroupRequestMsg",
         [](qint64) {
             return QJsonObject{{"groupId", kOwnGroup}, {"reqId", 900014}, {"reqInfo", QStringLiteral("我也想学编程")},
                                {"userInfo", newcomer()}, {"status", 1}};
         }},
        {"QV:JoinGroupRequestResultMsg",
         [](qint64 to) {
             QJsonObject owner = teacher();
             owner.insert("groupUserRole", 1);
             owner.insert("groupUserStatus", 2);
             const QJsonObject me{{"userId", to}, {"groupUserRole", 3}, {"groupUserStatus", 2}};
             return QJsonObject{{"reqId", 900015}, {"dealStatus", 2}, {"dealUserId", 20001},
                                {"dealUserNickName", QStringLiteral("王老师")},
                                {"groupInfo", QJsonObject{{"groupId", kJoinedGroup}, {"groupName", QStringLiteral("学生会")},
                                                          {"groupType", 3}, {"crtUserId", 20001},
                                                          {"crtUserName", QStringLiteral("王老师")},
                                                          {"groupUserList", QJsonArray{owner, me}}}}};
         }},
        {"QV:UpdateAppMsg", [](qint64) { return QJsonObject{}; }},
        {"QV:UserInfoModifiedMsg", [](qint64) { return classmate(QStringLiteral("周末约球")); }},
        {"QV:BindEmailMsg", [](qint64 to) { return QJsonObject{{"email", QStringLiteral("%1@stu.jclg.edu.cn").arg(to)}}; }},
        {"QV:ActivityCommonMsg", [](qint64) { return activityNotice(QStringLiteral("校园歌手大赛改在周六晚上举行")); }},
        {"QV:ActivityAddMsg", [](qint64) { return activityNotice(QString()); }},
        {"QV:ActivityAddStdMsg", [](qint64) { return activityNotice(QString()); }},
        {"QV:ActivityCancelMsg", [](qint64) { return activityNotice(QString()); }},
        {"QV:ActivityKickStdMsg", [](qint64) { return activityNotice(QString()); }},
        {"QV:ActivityUpdateMsg", [](qint64) { return activityNotice(QString()); }},
        {"QV:DormAddMsg", [](qint64) { return dormCheck(); }},
        {"QV:DormUpdateMsg", [](qint64) { return dormCheck(); }},
        {"QV:DormCancelMsg", [](qint64) { return dormCheck(); }},
        {"QV:DormStatusUpdateMsg", [](qint64) { return dormCheck(); }},
        {"QV:CourseSignResultMsg",
         [](qint64) {
             QJsonObject detail = lesson();
             detail.insert("classroomName", QStringLiteral("教一-201"));
             detail.insert("firstSignTime", at("07:58:00"));
             return QJsonObject{{"dealMsg", QString()}, {"isSuccess", true}, {"signType", 1}, {"stdSignDetail", detail}};
         }},
        {"QV:LeaveRequestMsg", [](qint64 to) { return leave(QStringLiteral("QV:LeaveRequestMsg"), to); }},
        {"QV:LeaveReqDealResultMsg", [](qint64 to) { return leave(QStringLiteral("QV:LeaveReqDealResultMsg"), to); }},
        {"QV:TestSignResult", [](qint64) { return QJsonObject{{"dealMsg", QStringLiteral("模拟签到成功")}, {"isSuccess", true}}; }},
        {"QV:ModifyCourseSignStatusMsg",
         [](qint64) {
             QJsonObject before = lesson();
             before.insert("signStatus", 2);
             before.insert("signStatusName", QStringLiteral("迟到"));
             return QJsonObject{{"dealUserId", 20001}, {"dealUserName", QStringLiteral("王老师")},
                                {"updAfterStatus", QStringLiteral("已签到")}, {"updBefore", before}};
         }},
        {"QV:SchoolNoticeMsg",
         [](qint64) {
             return QJsonObject{{"title", QStringLiteral("停电通知")},
                                {"content", QStringLiteral("今晚22:00宿舍区检修，请提前做好准备")},
                                {"url", QStringLiteral("static/news/library-week.html")}};
         }},
        {"QV:DormSignReqMsg",
         [](qint64) {
             return QJsonObject{{"dormDetail", QJsonObject{{"reqId", 7202}, {"reqReason", QStringLiteral("签到记录有误")},
                                                           {"dealStatusName", QStringLiteral("已同意")},
                                                           {"dealUserName", QStringLiteral("陈建国")},
                                                           {"beginTime", at("21:30:00")}, {"endTime", at("22:30:00")}}}};
         }},
        {"QV:CourseSignReqMsg",
         [](qint64) {
             // The demo student's agreed and refused course re-sign requests of the re-sign world.
             return QJsonObject{{"reqId", 7102}, {"courseName", QStringLiteral("高等数学")}, {"dealStatusId", 2},
                                {"dealStatusName", QStringLiteral("已同意")}, {"dealUserName", QStringLiteral("王老师")},
                                {"beginTime", at("08:00:00")}, {"endTime", at("09:40:00")},
                                {"reqReason", QStringLiteral("定位失败，课堂上已点名")}};
         }},
        {"QV:DormSignResultMsg",
         [](qint64) {
             return QJsonObject{{"dealMsg", QString()}, {"isSuccess", 1},
                                {"signDorDetail", QJsonObject{{"beginTime", at("21:30:00")}, {"endTime", at("22:30:00")},
                                                              {"staffName", QStringLiteral("王老师")},
                                                              {"signDorTime", at("21:45:00")}, {"leaveCnt", 1},
                                                              {"signRate", "90%"}, {"userOrg", "11"}}}};
         }},
        {"QV:ActivitySignResultMsg",
         [](qint64) {
             return QJsonObject{{"dealMsg", QString()}, {"isSuccess", 1}, {"signType", 1},
                                {"stdSignDetail", QJsonObject{{"activityId", kDemoActivity}, {"activityName", QStringLiteral("校园歌手大赛")},
                                                              {"actBeginTime", at("18:30:00")},
                                                              {"actEndTime", at("19:10:00")}}}};
         }},
    };
    return list;
}

QJsonObject courseResult(bool success, qint64 signType, bool firstSign, const QString& dealMsg)
{
    QJsonObject detail = lesson(signType == 2);
    detail.insert("classroomName", signType == 2 ? QStringLiteral("第一教学楼 1-305") : QStringLiteral("第一教学楼 1-203"));
    if (firstSign) detail.insert("firstSignTime", signType == 2 ? at("09:58:00") : at("07:58:00"));
    return QJsonObject{{"dealMsg", dealMsg}, {"isSuccess", success}, {"signType", signType}, {"stdSignDetail", detail}};
}

QJsonObject dormResult(std::optional<int> success, const QString& dealMsg)
{
    QJsonObject result{{"dealMsg", dealMsg},
                       {"signDorDetail", QJsonObject{{"beginTime", at("21:30:00")}, {"endTime", at("22:30:00")},
                                                     {"staffName", QStringLiteral("王老师")}, {"signDorTime", at("21:45:00")}}}};
    if (success) result.insert("isSuccess", *success);
    return result;
}

QJsonObject activityResult(std::optional<int> success, qint64 signType, const QString& dealMsg)
{
    QJsonObject result{{"dealMsg", dealMsg}, {"signType", signType},
                       {"stdSignDetail", QJsonObject{{"activityId", kDemoActivity}, {"activityName", QStringLiteral("校园歌手大赛")},
                                                     {"actBeginTime", at("18:30:00")}, {"actEndTime", at("19:10:00")}}}};
    if (success) result.insert("isSuccess", *success);
    return result;
}

QJsonObject withoutPoints(QJsonObject notice)
{
    QJsonObject detail = notice.value("activityDetail").toObject();
    detail.insert("isPoints", 0);
    detail.remove("pointsTypeName");
    detail.remove("pointsNum");
    notice.insert("activityDetail", detail);
    return notice;
}

// Named variants "<object name>/<variant>", so that every card case can be seen.
const QList<QPair<QString, Body>>& variants()
{
    static const QList<QPair<QString, Body>> list{
        {"QV:DormAddMsg/future", [](qint64) { return dormCheck(fromNow(60), fromNow(120)); }},
        {"QV:DormAddMsg/now", [](qint64) { return dormCheck(fromNow(-30), fromNow(30)); }},
        {"QV:DormAddMsg/past", [](qint64) { return dormCheck(fromNow(-180), fromNow(-120)); }},
        {"QV:DormUpdateMsg/midnight",
         [](qint64) {
             return dormCheck(at("23:00:00"),
                              QDate::currentDate().addDays(1).toString(QStringLiteral("yyyy-MM-dd ")) + QStringLiteral("00:30:00"));
         }},
        {"QV:DormSignReqMsg/refused",
         [](qint64) {
             return QJsonObject{{"dormDetail", QJsonObject{{"reqId", 703}, {"reqReason", QStringLiteral("忘记签到")},
                                                           {"dealStatusName", QStringLiteral("已拒绝")},
                                                           {"dealUserName", QStringLiteral("王老师")},
                                                           {"beginTime", at("21:30:00")}, {"endTime", at("22:30:00")}}}};
         }},
        {"QV:DormSignResultMsg/failed", [](qint64) { return dormResult(0, QStringLiteral("人脸比对不通过")); }},
        {"QV:DormSignResultMsg/failed-no-reason", [](qint64) { return dormResult(0, QString()); }},
        {"QV:DormSignResultMsg/no-isSuccess", [](qint64) { return dormResult(std::nullopt, QString()); }},
        {"QV:ActivitySignResultMsg/start-failed", [](qint64) { return activityResult(0, 1, QStringLiteral("不在签到范围内")); }},
        {"QV:ActivitySignResultMsg/end-failed-no-reason", [](qint64) { return activityResult(0, 2, QString()); }},
        {"QV:ActivitySignResultMsg/end-success", [](qint64) { return activityResult(1, 2, QString()); }},
        {"QV:ActivitySignResultMsg/no-isSuccess", [](qint64) { return activityResult(std::nullopt, 2, QString()); }},
        {"QV:CourseSignResultMsg/end-evaluation", [](qint64) { return courseResult(true, 2, true, QString()); }},
        {"QV:CourseSignResultMsg/end-late", [](qint64) { return courseResult(true, 2, false, QString()); }},
        {"QV:CourseSignResultMsg/start-failed", [](qint64) { return courseResult(false, 1, false, QStringLiteral("不在教室范围内")); }},
        {"QV:CourseSignResultMsg/end-failed", [](qint64) { return courseResult(false, 2, true, QStringLiteral("答题错误")); }},
        {"QV:CourseSignReqMsg/refused",
         [](qint64) {
             return QJsonObject{{"reqId", 7103}, {"courseName", QStringLiteral("大学英语")}, {"dealStatusId", 3},
                                {"dealStatusName", QStringLiteral("已拒绝")}, {"dealUserName", QStringLiteral("王老师")},
                                {"beginTime", at("10:00:00")}, {"endTime", at("11:40:00")}};
         }},
        {"QV:ActivityAddMsg/no-points", [](qint64) { return withoutPoints(activityNotice(QString())); }},
        {"QV:ActivityUpdateMsg/no-points", [](qint64) { return withoutPoints(activityNotice(QString())); }},
        {"QV:ActivityCancelMsg/with-message", [](qint64) { return activityNotice(QStringLiteral("因天气原因取消")); }},
        {"QV:TestSignResult/failed", [](qint64) { return QJsonObject{{"dealMsg", QStringLiteral("不在签到范围内")}, {"isSuccess", false}}; }},
        // Notices of the group 3009 that the student has since left: the group notice list
        // hides them and deletes them from the store (the dismissal of the same group stays).
        {"QV:JoinGroupRequestMsg/left-group",
         [](qint64) {
             return QJsonObject{{"groupId", kFormerGroup}, {"reqId", 900031}, {"reqInfo", QStringLiteral("想学拍照")},
                                {"userInfo", newcomer()}, {"status", 1}};
         }},
        {"QV:GroupKickMemberMsg/left-group",
         [](qint64) {
             return QJsonObject{{"groupId", kFormerGroup}, {"dealUserId", 20001}, {"dealUserNickName", QStringLiteral("王老师")},
                                {"userInfo", newcomer()}};
         }},
        {"QV:GroupMemberQuitMsg/left-group", [](qint64) { return QJsonObject{{"groupId", kFormerGroup}, {"userInfo", classmate()}}; }},
        {"QV:GroupSetManagersMsg/left-group",
         [](qint64) {
             QJsonObject member = classmate();
             member.insert("groupUserRole", 2);
             return QJsonObject{{"groupId", kFormerGroup}, {"groupUserInfo", member}};
         }},
        {"QV:SchoolNoticeMsg/no-link",
         [](qint64) {
             return QJsonObject{{"title", QStringLiteral("元旦放假通知")}, {"content", QStringLiteral("1月1日至3日放假，4日正常上课")},
                                {"url", QString()}};
         }},
    };
    return list;
}

// One of the 30 people of the chat world to find (10101 to 10130), as the world holds them.
std::optional<QJsonObject> worldPerson(qint64 userId)
{
    static const QHash<qint64, QJsonObject> people = [] {
        QHash<qint64, QJsonObject> byId;
        for (const auto& part : ContactsGroupWorld::additions()) {
            for (const QJsonValue& v : part.second.value("userHideList").toArray()) {
                const QJsonObject o = v.toObject();
                byId.insert(o.value("userId").toInteger(), o);
            }
        }
        return byId;
    }();
    const auto it = people.constFind(userId);
    return it == people.cend() ? std::nullopt : std::optional<QJsonObject>(*it);
}

// "<QV:JoinGroupRequestMsg|QV:AddFriendRequestMsg>/from-<userId>": a request of one of the
// world's people (a join request asks for the student's own group 3002; every third one
// without a greeting).
std::optional<ChatNotice> requestFrom(const QString& name, qint64 toUserId)
{
    static const QRegularExpression pattern(QStringLiteral("^(QV:JoinGroupRequestMsg|QV:AddFriendRequestMsg)/from-(\\d{1,12})$"));
    const QRegularExpressionMatch m = pattern.match(name);
    if (!m.hasMatch()) return std::nullopt;
    const qint64 userId = m.captured(2).toLongLong();
    const std::optional<QJsonObject> person = worldPerson(userId);
    if (!person) return std::nullopt;
    const QString nick = person->value("userNickName").toString();
    const bool join = m.captured(1) == QLatin1String("QV:JoinGroupRequestMsg");
    const QString greeting = userId % 3 == 0 ? QString()
                             : join          ? QStringLiteral("我是%1，想加入编程兴趣小组").arg(nick)
                                             : QStringLiteral("我是%1，加个好友吧").arg(nick);
    ChatNotice n;
    n.objectName = m.captured(1);
    n.toUserId = toUserId;
    // The request id is the world's own once the notice goes through the relay's notice path.
    if (join) {
        n.content = QJsonObject{{"groupId", kOwnGroup}, {"reqId", 910000 + userId}, {"reqInfo", greeting},
                                {"userInfo", *person}, {"status", 1}};
    } else {
        n.content = QJsonObject{{"reqId", 920000 + userId}, {"reqInfo", greeting}, {"userInfo", *person}};
    }
    return n;
}

QStringList burst(const char* objectName)
{
    QStringList names;
    for (int i = 0; i < kBurstSize; ++i) {
        names << QStringLiteral("%1/from-%2").arg(QLatin1String(objectName)).arg(ContactsGroupWorld::kFirstSearchPersonId + i);
    }
    return names;
}

} // namespace

const QStringList& variantNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (const auto& entry : variants()) list << entry.first;
        return list;
    }();
    return names;
}

QStringList namesFor(const QString& demo)
{
    if (demo == QLatin1String("all")) return objectNames();
    if (demo == QLatin1String("variants")) return variantNames();
    if (demo == QLatin1String("everything")) return objectNames() + variantNames();
    if (demo == QLatin1String("join-burst")) return burst("QV:JoinGroupRequestMsg");
    if (demo == QLatin1String("friend-burst")) return burst("QV:AddFriendRequestMsg");
    if (demo == QLatin1String("left-group")) {
        QStringList names;
        for (const QString& name : variantNames()) {
            if (name.endsWith(QLatin1String("/left-group"))) names << name;
        }
        return names << QStringLiteral("QV:GroupDismissedMsg");
    }
    return {demo};
}

const QStringList& objectNames()
{
    static const QStringList names = [] {
        QStringList list;
        for (const auto& entry : table()) list << entry.first;
        return list;
    }();
    return names;
}

std::optional<ChatNotice> notice(const QString& objectName, qint64 toUserId)
{
    if (auto request = requestFrom(objectName, toUserId)) return request;
    for (const auto& [name, body] : variants()) {
        if (name != objectName) continue;
        ChatNotice n;
        n.objectName = name.section(QLatin1Char('/'), 0, 0);
        n.content = body(toUserId);
        n.toUserId = toUserId;
        return n;
    }
    for (const auto& [name, body] : table()) {
        if (name != objectName) continue;
        ChatNotice n;
        n.objectName = name;
        n.content = body(toUserId);
        n.toUserId = toUserId;
        if (name == QLatin1String("QV:GroupMemberAddedMsg") || name == QLatin1String("QV:GroupUserInfoModifiedMsg")) {
            n.conversationType = 3;
            n.targetId = QString::number(kClassGroup);
            n.senderId = kGroupSystemAccount;
        }
        return n;
    }
    return std::nullopt;
}

bool send(ChatRelay& relay, const QString& objectNameOrAll, qint64 toUserId, QString* error)
{
    const QStringList names = namesFor(objectNameOrAll);
    for (const QString& name : names) {
        const std::optional<ChatNotice> n = notice(name, toUserId);
        if (!n) {
            if (error) *error = QStringLiteral("no demo notice named %1").arg(name);
            return false;
        }
        if (!relay.sendAsNoticePath(*n, error)) return false;
    }
    return true;
}

} // namespace DemoNotices
