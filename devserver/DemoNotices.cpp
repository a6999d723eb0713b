/*
 * Turns the name of a demo notice into a chat notice for one receiver and sends it through a
 * relay. A request name is expanded into a list of names; for each, the body comes from one of the
 * world's people, from the live records of DemoNoticeRecords, or from a table of body builders
 * that query the demo school's own handlers. The school is the relay's server when that is seeded,
 * otherwise one this process keeps for itself. The operator route at the end runs the same path on
 * the relay's thread and answers with the outcome as JSON.
 */
#include "DemoNotices.h"
#include "devserver/ChatServiceRoutes.h"
#include "devserver/ContactsGroupWorld.h"
#include "devserver/DemoData.h"
#include "devserver/DemoNoticeRecords.h"
#include "devserver/DemoSchool.h"
#include "devserver/DevServer.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QThread>
#include <algorithm>
#include <functional>

namespace DemoNotices {

const QString kDemoNoticePath = QStringLiteral("devserver/chat/demo-notice");

namespace {

constexpr qint64 kClassGroup = 3001;     // the student is a member
constexpr qint64 kOwnGroup = 3002;       // the student owns it
constexpr qint64 kFormerGroup = 3009;    // a group that goes away
constexpr int kBurstSize = 25;            // requests of a burst, one per person of the world
// Named as the sender of the notices that go into a group's conversation rather than to one
// person; see the end of notice().
const QString kGroupSystemAccount = QStringLiteral("102");

// One of the 30 people of the chat world to find (10101 to 10130), as the world holds them.
std::optional<QJsonObject> worldPerson(qint64 userId)
{
    // Filled once, on the first call, from every part of the world's additions. The hash is keyed
    // by user id, so a person listed in two parts is kept as the later one.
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

// The school the notices are built from, and their receiver.
struct Chat {
    // Held by reference: a Chat is made for a single body and must not outlive the server it
    // reads.
    DevServer& server;
    qint64 to = 0;

    // A record of the chat world as the receiver reads it, or `fallback` on a server without the
    // chat world.
    QJsonObject record(const char* service, const char* key, qint64 id, const QJsonObject& fallback) const
    {
        // Goes through the handler the server registered for the service, so the notice shows the
        // data the app would get from the same call at this moment.
        const DevServer::Handler h = server.handler(QStringLiteral("velmora-webapp/app/service/") + QLatin1String(service));
        if (!h) return fallback;
        DevRequest r;
        // The receiver is the one asking; whom or what the record is about goes in the parameters.
        r.userId = to;
        r.params = QJsonObject{{QLatin1String(key), id}};
        const DevReply reply = h(r);
        // A refusal, an empty answer or data that is not a JSON object all give the fallback, so a
        // caller gets a usable object without checking for errors.
        return reply.code == 200 && reply.data && reply.data->isObject() ? reply.data->toObject() : fallback;
    }
    QJsonObject user(qint64 userId, const QJsonObject& fallback) const
    {
        return record("imUserService/getImUserInfoByUserId", "userId", userId, fallback);
    }
    // The school's record of a person (name, sex, phone, portrait), which the chat world
    // holds with a nick name of the person's own.
    static QJsonObject schoolPerson(qint64 userId)
    {
        // These fields are known for any id. Someone who is neither student nor staff gets just
        // these, with no name, so readers of userName must accept its absence.
        QJsonObject o{{"userId", userId}, {"userSchoolId", 1001}, {"userSchoolName", DemoSchool::kSchoolName},
                      {"userPortrait", DemoSchool::portraitOf(userId)}};
        const auto student = DemoSchool::studentOfUser(userId);
        const auto staff = DemoSchool::staffOfUser(userId);
        if (!student && !staff) return o;
        // From here at least one of the two is set, and the student record wins if both are; the
        // same test picks the field on each line below.
        const QString name = student ? student->name : staff->name;
        const QString tel = student ? student->tel : staff->tel;
        o.insert("userName", name);
        o.insert("userNickName", name);
        o.insert("userSex", student ? student->sex : staff->sex);
        // The key is left out, not sent empty, when the school has no number for the person.
        if (!tel.isEmpty()) o.insert("userTel", tel);
        return o;
    }
    QJsonObject teacher() const { return user(20001, schoolPerson(20001)); }
    QJsonObject classmate() const { return user(10002, schoolPerson(10002)); }
    // Someone new to the receiver: the first person of the chat world to find.
    QJsonObject newcomer() const
    {
        const qint64 id = ContactsGroupWorld::kFirstSearchPersonId;
        // Three steps down: the server's live record, then the world's own entry for the person,
        // then an object holding nothing but the id.
        return user(id, worldPerson(id).value_or(QJsonObject{{"userId", id}}));
    }
    QJsonObject group(qint64 groupId, const QJsonObject& fallback) const
    {
        return record("imGroupService/getGroupInfoByGroupId", "groupId", groupId, fallback);
    }
    // A group with its members as one of them (`memberId`) reads it, or `fallback`.
    QJsonObject groupOfMember(qint64 groupId, qint64 memberId, const QJsonObject& fallback) const
    {
        // Asks as the member and not as the receiver, because the list returned is that of the
        // person asking, and the receiver may not be in the group yet.
        const DevServer::Handler h = server.handler(QStringLiteral("velmora-webapp/app/service/imCommonService/getUserWholeInfo"));
        if (!h) return fallback;
        DevRequest r;
        r.userId = memberId;
        r.params = QJsonObject{{"userId", memberId}};
        const DevReply reply = h(r);
        if (reply.code != 200 || !reply.data) return fallback;
        // A missing level of the answer reads as an empty object or array, so the loop then runs
        // zero times and the fallback is returned.
        for (const QJsonValue& g : reply.data->toObject().value("userWholeInfo").toObject().value("userGroupList").toArray()) {
            if (g.toObject().value("groupId").toInteger() == groupId) return g.toObject();
        }
        return fallback;
    }
};

QJsonObject formerGroup()
{
    // Written out here and not looked up on the server, so notices about this group have the same
    // content whichever school is used.
    return {{"groupId", kFormerGroup}, {"groupName", QStringLiteral("校园摄影社")}, {"groupType", 3},
            {"crtUserId", 20001}, {"crtUserName", DemoSchool::nameOfUser(20001)}};
}

using Body = std::function<QJsonObject(const Chat& c)>;

// The 38 object names in the order the client registers the types. Feature notices are built
// from the live records (DemoNoticeRecords); the others here, from the chat world's people.
const QStringList kObjectNames{
    "QV:AddFriendRequestMsg", "QV:AddFriendRequestResultMsg", "QV:FriendDeletedMsg", "QV:GroupDismissedMsg",
    "QV:GroupInfoModifiedMsg", "QV:GroupKickMemberMsg", "QV:GroupKickMsg", "QV:GroupMemberAddedMsg",
    "QV:GroupMemberQuitMsg", "QV:GroupMemberReducedMsg", "QV:GroupSetManagersMsg", "QV:GroupUserInfoModifiedMsg",
    "QV:JoinGroupRequestHandledMsg", "QV:JoinGroupRequestMsg", "QV:JoinGroupRequestResultMsg", "QV:UpdateAppMsg",
    "QV:UserInfoModifiedMsg", "QV:BindEmailMsg", "QV:ActivityCommonMsg", "QV:ActivityAddMsg",
    "QV:ActivityAddStdMsg", "QV:ActivityCancelMsg", "QV:ActivityKickStdMsg", "QV:ActivityUpdateMsg",
    "QV:DormAddMsg", "QV:DormUpdateMsg", "QV:DormCancelMsg", "QV:DormStatusUpdateMsg",
    "QV:CourseSignResultMsg", "QV:LeaveRequestMsg", "QV:LeaveReqDealResultMsg", "QV:TestSignResult",
    "QV:ModifyCourseSignStatusMsg", "QV:SchoolNoticeMsg", "QV:DormSignReqMsg", "QV:CourseSignReqMsg",
    "QV:DormSignResultMsg", "QV:ActivitySignResultMsg"};

// Each entry is an object name, a slash and the variant. A new one needs a body as well: either
// DemoNoticeRecords builds it or chatBodies() holds it under the full name, otherwise notice()
// refuses it.
const QStringList kVariantNames{
    "QV:DormAddMsg/future", "QV:DormAddMsg/now", "QV:DormAddMsg/past", "QV:DormUpdateMsg/midnight",
    "QV:DormSignReqMsg/refused", "QV:DormSignResultMsg/failed", "QV:DormSignResultMsg/failed-no-reason",
    "QV:DormSignResultMsg/no-isSuccess", "QV:ActivitySignResultMsg/start-failed",
    "QV:ActivitySignResultMsg/end-failed-no-reason", "QV:ActivitySignResultMsg/end-success",
    "QV:ActivitySignResultMsg/no-isSuccess", "QV:CourseSignResultMsg/end-evaluation", "QV:CourseSignResultMsg/end-late",
    "QV:CourseSignResultMsg/start-failed", "QV:CourseSignResultMsg/end-failed", "QV:CourseSignReqMsg/refused",
    "QV:ActivityAddMsg/no-points", "QV:ActivityUpdateMsg/no-points", "QV:ActivityCancelMsg/with-message",
    "QV:TestSignResult/failed", "QV:JoinGroupRequestMsg/left-group", "QV:GroupKickMemberMsg/left-group",
    "QV:GroupMemberQuitMsg/left-group", "QV:GroupSetManagersMsg/left-group", "QV:SchoolNoticeMsg/no-link"};

// The bodies of the chat world's notices and of those that name no record, by name (a
// variant by its full name).
const QHash<QString, Body>& chatBodies()
{
    // The table is built once, but its functions run anew for each notice, so the bodies follow
    // the records as they stand at that time.
    static const QHash<QString, Body> bodies{
        {"QV:AddFriendRequestMsg",
         [](const Chat& c) {
             const QJsonObject person = c.newcomer();
             return QJsonObject{{"reqId", 900001},
                                {"reqInfo", QStringLiteral("我是%1，加个好友吧").arg(person.value("userNickName").toString())},
                                {"userInfo", person}};
         }},
        {"QV:AddFriendRequestResultMsg",
         [](const Chat& c) { return QJsonObject{{"reqId", 900002}, {"dealStatus", 2}, {"userInfo", c.to == 20001 ? c.classmate() : c.teacher()}}; }},
        {"QV:FriendDeletedMsg", [](const Chat& c) { return c.classmate(); }},
        {"QV:GroupDismissedMsg", [](const Chat&) { return formerGroup(); }},
        {"QV:GroupInfoModifiedMsg",
         [](const Chat& c) {
             const QJsonObject g = c.group(kOwnGroup, {{"groupId", kOwnGroup}, {"groupName", QStringLiteral("编程兴趣小组")}, {"groupType", 3}});
             QJsonObject body;
             // Copies just these keys, and only those the record has. With the fallback above, the
             // body ends up with groupId, groupName and groupType; a full record's other fields,
             // such as a member list, are not passed on.
             for (const char* key : {"groupId", "groupName", "groupType", "groupDesc", "groupTagsId", "groupFlag"}) {
                 if (g.contains(QLatin1String(key))) body.insert(QLatin1String(key), g.value(QLatin1String(key)));
             }
             return body;
         }},
        {"QV:GroupKickMemberMsg",
         [](const Chat& c) {
             return QJsonObject{{"groupId", kClassGroup}, {"dealUserId", 20001}, {"dealUserNickName", c.teacher().value("userNickName")},
                                {"userInfo", c.newcomer()}};
         }},
        {"QV:GroupKickMsg",
         [](const Chat& c) {
             return QJsonObject{{"dealUserId", "20001"}, {"dealUserNickName", c.teacher().value("userNickName")}, {"groupInfo", formerGroup()}};
         }},
        {"QV:GroupMemberAddedMsg", [](const Chat& c) { return c.newcomer(); }},
        {"QV:GroupMemberQuitMsg", [](const Chat& c) { return QJsonObject{{"groupId", kOwnGroup}, {"userInfo", c.newcomer()}}; }},
        {"QV:GroupMemberReducedMsg",
         [](const Chat&) { return QJsonObject{{"groupId", kClassGroup}, {"userId", ContactsGroupWorld::kFirstSearchPersonId}}; }},
        {"QV:GroupSetManagersMsg",
         [](const Chat& c) {
             // A copy of the user record, to which the fields of a group member are added; the
             // school's own record is untouched.
             QJsonObject member = c.classmate();
             member.insert("groupUserRole", 2);
             return QJsonObject{{"groupId", kOwnGroup}, {"groupUserInfo", member}};
         }},
        {"QV:GroupUserInfoModifiedMsg",
         [](const Chat& c) {
             QJsonObject member = c.classmate();
             member.insert("groupUserDesc", QStringLiteral("副班长"));
             member.insert("groupUserRole", 2);
             member.insert("groupUserStatus", 2);
             return member;
         }},
        {"QV:JoinGroupRequestHandledMsg",
         [](const Chat& c) {
             const QJsonObject classmate = c.classmate();
             // Request id, group and newcomer are the same as in QV:JoinGroupRequestMsg below, so
             // the two notices tell of one request: 900014 asked, then 900014 handled by the
             // classmate 10002. Change them together.
             return QJsonObject{{"reqId", 900014}, {"dealStatus", 2}, {"dealUserId", 10002},
                                {"dealUserNickName", classmate.value("userNickName")}, {"groupId", kOwnGroup},
                                {"userInfo", c.newcomer()}};
         }},
        {"QV:JoinGroupRequestMsg",
         [](const Chat& c) {
             return QJsonObject{{"groupId", kOwnGroup}, {"reqId", 900014}, {"reqInfo", QStringLiteral("我也想学编程")},
                                {"userInfo", c.newcomer()}, {"status", 1}};
         }},
        {"QV:JoinGroupRequestResultMsg",
         [](const Chat& c) {
             // The answer to the student's request to join 学生会 (the chat world holds it), in
             // the request's state: while it waits, the leader's agreement, with the receiver
             // among the members of 学生会 as the chat world holds it, whom the relay makes one as
             // the notice goes, so that the group's messages reach them; once answered in the
             // app, that answer. Anyone else asked nothing: the answer is a refusal, and nobody joins.
             const qint64 groupId = ContactsGroupWorld::kStudentUnionGroupId;
             // Read from the server for every notice, since the request may have been answered in
             // the app since the last one.
             const std::optional<ChatServiceRoutes::JoinRequestState> state =
                 ChatServiceRoutes::joinRequestState(c.server, ContactsGroupWorld::kStudentUnionJoinRequest);
             // True for the student while no state is held or its status is anything but 3. So the
             // student with status 1 gets dealStatus 2 below, the student with status 3 gets 3,
             // and any other receiver gets 3 whatever the state.
             const bool asked = c.to == DemoAccounts::kStudent && (!state || state->status != 3);
             // The one who answered the request, or the teacher 20001 while nobody is recorded as
             // having done so.
             const qint64 dealer = state && state->dealUserId ? state->dealUserId : qint64(20001);
             QJsonObject owner = c.teacher();
             owner.insert("groupUserRole", 1);
             owner.insert("groupUserStatus", 2);
             // Read as the teacher 20001 sees it, with the full member list. The fallback is a
             // group whose single member is the teacher as owner.
             QJsonObject group = c.groupOfMember(groupId, 20001, {{"groupId", groupId}, {"groupName", QStringLiteral("学生会")}, {"groupType", 4},
                                                   {"crtUserId", 20001}, {"crtUserName", owner.value("userName")},
                                                   {"groupUserList", QJsonArray{owner}}});
             QJsonArray members = group.value("groupUserList").toArray();
             // Checked first so that a receiver the group already holds is not listed twice.
             const bool member = std::any_of(members.begin(), members.end(),
                                             [&c](const QJsonValue& m) { return m.toObject().value("userId").toInteger() == c.to; });
             // After a refusal the list stays as the school holds it. The receiver is added to
             // this notice's copy alone; the school's group is not changed here.
             if (!member && asked) {
                 QJsonObject me = c.user(c.to, {{"userId", c.to}});
                 me.insert("groupUserRole", 3);
                 me.insert("groupUserStatus", 2);
                 members.append(me);
             }
             group.insert("groupUserList", members);
             // The teacher's record is already at hand; only another dealer has to be looked up,
             // with the school's record as the fallback.
             const QJsonObject handler = dealer == 20001 ? owner : c.user(dealer, Chat::schoolPerson(dealer));
             return QJsonObject{{"reqId", ContactsGroupWorld::kStudentUnionJoinRequest}, {"dealStatus", asked ? 2 : 3},
                                {"dealUserId", dealer},
                                {"dealUserNickName", handler.value("userNickName")}, {"groupInfo", group}};
         }},
        {"QV:UpdateAppMsg", [](const Chat&) { return QJsonObject{}; }},
        {"QV:UserInfoModifiedMsg", [](const Chat& c) { return c.classmate(); }},
        {"QV:BindEmailMsg", [](const Chat& c) { return QJsonObject{{"email", QStringLiteral("%1@stu.jclg.edu.cn").arg(c.to)}}; }},
        {"QV:TestSignResult", [](const Chat&) { return QJsonObject{{"dealMsg", QStringLiteral("模拟签到成功")}, {"isSuccess", true}}; }},
        {"QV:TestSignResult/failed", [](const Chat&) { return QJsonObject{{"dealMsg", QStringLiteral("不在签到范围内")}, {"isSuccess", false}}; }},
        // Notices of the group 3009 that the student has since left: the group notice list
        // hides them and deletes them from the store (the dismissal of the same group stays).
        {"QV:JoinGroupRequestMsg/left-group",
         [](const Chat& c) {
             // A request id of its own, apart from the 900014 used for group 3002, so that this
             // notice is not taken for the same request.
             return QJsonObject{{"groupId", kFormerGroup}, {"reqId", 900031}, {"reqInfo", QStringLiteral("想学拍照")},
                                {"userInfo", c.newcomer()}, {"status", 1}};
         }},
        {"QV:GroupKickMemberMsg/left-group",
         [](const Chat& c) {
             return QJsonObject{{"groupId", kFormerGroup}, {"dealUserId", 20001}, {"dealUserNickName", c.teacher().value("userNickName")},
                                {"userInfo", c.newcomer()}};
         }},
        {"QV:GroupMemberQuitMsg/left-group", [](const Chat& c) { return QJsonObject{{"groupId", kFormerGroup}, {"userInfo", c.classmate()}}; }},
        {"QV:GroupSetManagersMsg/left-group",
         [](const Chat& c) {
             QJsonObject member = c.classmate();
             member.insert("groupUserRole", 2);
             return QJsonObject{{"groupId", kFormerGroup}, {"groupUserInfo", member}};
         }},
    };
    return bodies;
}

// "<QV:JoinGroupRequestMsg|QV:AddFriendRequestMsg>/from-<userId>": a request of one of the
// world's people (a join request asks for the student's own group 3002; every third one
// without a greeting).
std::optional<ChatNotice> requestFrom(const QString& name, qint64 toUserId)
{
    // Anchored at both ends, so a name with anything before or after does not match. At most 12
    // digits keeps the id well within a qint64, and the conversion below cannot overflow.
    static const QRegularExpression pattern(QStringLiteral("^(QV:JoinGroupRequestMsg|QV:AddFriendRequestMsg)/from-(\\d{1,12})$"));
    const QRegularExpressionMatch m = pattern.match(name);
    // Not an error: notice() goes on to look the name up among the fixed ones.
    if (!m.hasMatch()) return std::nullopt;
    const qint64 userId = m.captured(2).toLongLong();
    const std::optional<QJsonObject> person = worldPerson(userId);
    // An id that is nobody in the world also gives none. As such a name is in neither list,
    // notice() then reports it as unknown.
    if (!person) return std::nullopt;
    const QString nick = person->value("userNickName").toString();
    const bool join = m.captured(1) == QLatin1String("QV:JoinGroupRequestMsg");
    // For example 10101 is divisible by 3 and gets an empty greeting, while 10102 and 10103 get
    // one with their nick name. The reqInfo key is sent either way.
    const QString greeting = userId % 3 == 0 ? QString()
                             : join          ? QStringLiteral("我是%1，想加入编程兴趣小组").arg(nick)
                                             : QStringLiteral("我是%1，加个好友吧").arg(nick);
    ChatNotice n;
    n.objectName = m.captured(1);
    n.toUserId = toUserId;
    // The request id is the world's own once the notice goes through the relay's notice path.
    if (join) {
        // The id follows from the person: 10101 gives 920101 here and 930101 for a friend request.
        // The people 10101 to 10130 thus have distinct ids, and the two kinds do not overlap.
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
        // Ids are taken in sequence from the first person, so kBurstSize must not exceed the
        // number of people in the world: a name without a person makes send() stop with an error.
        names << QStringLiteral("%1/from-%2").arg(QLatin1String(objectName)).arg(ContactsGroupWorld::kFirstSearchPersonId + i);
    }
    return names;
}

// A demo school of this process's own, seeded as the devserver program seeds it, for callers
// that hold none. Made on first use and kept to the end of the process.
DevServer& ownSchool()
{
    // A pointer that is never deleted, so no destructor runs at exit while something may still
    // refer to the school.
    static DevServer* school = [] {
        auto* s = new DevServer;
        s->setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        s->setAbsoluteAddresses(true);
        QString error;
        // A failed seeding is logged and the school is returned all the same; chat notices then
        // use their fallbacks wherever a record is not found.
        if (!DemoData::seed(*s, &error)) qWarning("devserver: the demo notices' own school: %s", qPrintable(error));
        ChatServiceRoutes::install(*s);
        return s;
    }();
    return *school;
}

// Whether a server holds the demo school's worlds.
bool seeded(const DevServer* server)
{
    // The presence of this one handler stands for the whole seeding. A null server counts as not
    // seeded, which lets send() pass the relay's pointer unchecked.
    return server && server->handler(QStringLiteral("velmora-webapp/app/service/activityService/getActivityDetailStd"));
}

} // namespace

const QStringList& objectNames() { return kObjectNames; }
const QStringList& variantNames() { return kVariantNames; }

// Expands the words that stand for several notices. Anything else comes back as a list of itself,
// known or not; it is notice() that turns down unknown names.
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
        // The four variants come in their listed order and the dismissal of the same group goes
        // last.
        return names << QStringLiteral("QV:GroupDismissedMsg");
    }
    return {demo};
}

// A single name expands to itself and a group word does not: "left-group" gives five names and is
// a group, "QV:DormAddMsg" is not, and neither is an unknown name.
bool isGroup(const QString& demo) { return namesFor(demo) != QStringList{demo}; }

std::optional<ChatNotice> notice(DevServer& server, const QString& name, qint64 toUserId, QString* why)
{
    // Tried first because the "/from-<userId>" names are in neither list and would be refused by
    // the next check.
    if (auto request = requestFrom(name, toUserId)) return request;
    if (!objectNames().contains(name) && !variantNames().contains(name)) {
        // send() recognises an unknown name by the opening words "no demo notice". Keep them here
        // and below, and do not start any other reason with them.
        if (why) *why = QStringLiteral("no demo notice named %1").arg(name);
        return std::nullopt;
    }
    const QString object = name.section(QLatin1Char('/'), 0, 0);
    // "QV:DormAddMsg/past" gives "past"; a plain name gives an empty string, which asks for the
    // plain notice.
    const QString variant = name.section(QLatin1Char('/'), 1);
    ChatNotice n;
    n.objectName = object;
    n.toUserId = toUserId;
    // Two levels of answer: no value means the object is not a feature notice and the chat table
    // is tried; a value is either a body or the reason this receiver gets none.
    if (const auto built = DemoNoticeRecords::build(server, object, variant, toUserId)) {
        if (const auto* reason = std::get_if<QString>(&*built)) {
            if (why) *why = *reason;
            return std::nullopt;
        }
        const DemoNoticeRecords::Body& body = std::get<DemoNoticeRecords::Body>(*built);
        n.content = body.content;
        // Only handed on, not called: building a notice must leave the records as they are, even
        // if it is never sent.
        n.whenSent = body.whenSent;
    } else {
        // Looked up by the full name, so "QV:TestSignResult/failed" finds its own body and not
        // that of the plain notice.
        const auto body = chatBodies().constFind(name);
        if (body == chatBodies().cend()) {
            if (why) *why = QStringLiteral("no demo notice named %1").arg(name);
            return std::nullopt;
        }
        n.content = (*body)(Chat{server, toUserId});
    }
    // These two go into the conversation of class group 3001, sent by the group system account.
    // All others keep the defaults of ChatNotice for conversation, target and sender.
    if (name == QLatin1String("QV:GroupMemberAddedMsg") || name == QLatin1String("QV:GroupUserInfoModifiedMsg")) {
        n.conversationType = 3;
        n.targetId = QString::number(kClassGroup);
        n.senderId = kGroupSystemAccount;
    }
    return n;
}

std::optional<ChatNotice> notice(const QString& name, qint64 toUserId, QString* why)
{
    // The records read belong to this process's own school, not to any server the caller may be
    // running.
    return notice(ownSchool(), name, toUserId, why);
}

bool send(ChatRelay& relay, const QString& demo, qint64 toUserId, QString* error, QStringList* skipped)
{
    // The relay's own server is preferred so that what the receiver opens from the notice exists
    // there. The choice is made once and holds for all names of the request.
    DevServer& school = seeded(relay.server()) ? *relay.server() : ownSchool();
    const QStringList names = namesFor(demo);
    const bool group = isGroup(demo);
    for (const QString& name : names) {
        QString why;
        // Built one at a time, right before sending, so a later notice of a group reads the
        // records as they are after the earlier ones went out.
        const std::optional<ChatNotice> n = notice(school, name, toUserId, &why);
        // A reason such as a missing record skips one notice of a group but fails a request for a
        // single one. An unknown name fails both. A group whose notices were all skipped still
        // returns true, so callers should look at `skipped`.
        if (!n) {
            // Of a group, the notices the receiver has no record for are left out.
            if (group && !why.startsWith(QLatin1String("no demo notice"))) {
                if (skipped) *skipped << QStringLiteral("%1: %2").arg(name, why);
                continue;
            }
            if (error) *error = why;
            return false;
        }
        // Stops at the first notice the relay refuses. Those sent before it stay sent, so false
        // does not mean that nothing went out.
        if (!relay.sendAsNoticePath(*n, error)) return false;
    }
    return true;
}

void installRoute(DevServer& server, ChatRelay& relay)
{
    // The handler keeps a reference to the relay, which must therefore live as long as the server
    // can still receive this request.
    server.setOperatorHandler(kDemoNoticePath, [&relay](const DevRequest& request) {
        // A body that is not a JSON object reads as an empty one, so it ends in the error answer
        // below like a body without the fields.
        const QJsonObject body = QJsonDocument::fromJson(request.rawBody).object();
        const QString demo = body.value(QLatin1String("demo")).toString();
        QString error;
        QStringList skipped;
        // The call below writes these locals by reference, which holds because both ways of
        // calling return only after it has run. A blocking queued call from the relay's own thread
        // would wait for itself forever, hence the direct one there; from another thread, the
        // relay's thread must be running its event loop.
        bool sent = false;
        // The relay lives on the server's thread; the handler may not. The receiver by user id or
        // log-in name; a name of nobody is refused, never "sent".
        QMetaObject::invokeMethod(&relay, [&] {
            const std::optional<qint64> to = relay.noticeReceiver(body.value(QLatin1String("toUserId")), &error);
            // The relay has put the reason into `error`, and `sent` stays false, so the answer is
            // a 400 with that text.
            if (!to) return;
            if (demo.isEmpty() || *to <= 0) {
                error = QStringLiteral("the body must name \"demo\" and \"toUserId\"");
                return;
            }
            sent = send(relay, demo, *to, &error, &skipped);
        }, relay.thread() == QThread::currentThread() ? Qt::DirectConnection : Qt::BlockingQueuedConnection);
        // The outcome is given twice, as `code` in the JSON and as the status of the reply; keep
        // the two alike.
        QJsonObject reply{{QStringLiteral("code"), sent ? 200 : 400},
                          {QStringLiteral("message"), sent ? QStringLiteral("已发送") : error}};
        // Added on failure too: a group that stopped halfway still tells which notices it had left
        // out and why.
        if (!skipped.isEmpty()) reply.insert(QStringLiteral("skipped"), QJsonArray::fromStringList(skipped));
        return DevReply::raw(QJsonDocument(reply).toJson(QJsonDocument::Compact), sent ? 200 : 400);
    });
}

} // namespace DemoNotices
