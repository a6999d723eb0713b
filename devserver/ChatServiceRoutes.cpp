#include "ChatServiceRoutes.h"
#include "ChatRelay.h"
#include "ContactsGroupWorld.h"
#include "DemoAccounts.h"
#include "DemoSchool.h"
#include "DevServer.h"
#include "UploadStore.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QPointer>
#include <QRegularExpression>
#include <algorithm>
#include <memory>

namespace ChatServiceRoutes {

namespace {
const QString kPrefix = QStringLiteral("velmora-webapp/app/service/");
const QString kGroupPortraitUpload = QStringLiteral("velmora-webapp/app/upload/image/imGroupUploadFlagService");

QString path(const char* serviceAndMethod)
{
    return kPrefix + QLatin1String(serviceAndMethod);
}

struct Member {
    qint64 role = 3;
    qint64 status = 2;
    QString desc;
};

struct FriendRequest {
    qint64 from = 0;
    qint64 to = 0;
    QString info;
    qint64 status = 1;
};

struct JoinRequest {
    qint64 groupId = 0;
    qint64 userId = 0;
    QString info;
    qint64 status = 1;
    bool fromNotice = false;   // made by a notice of the notice path, not asked in the app
    qint64 dealUserId = 0;     // who agreed or refused it
};

// The chat world of the demo. Handlers run on the server's thread one at a time; the mutex
// keeps the world whole should that change.
struct World {
    QMutex mutex;
    const DevServer* server = nullptr;                // where the school's people are read
    // Every known user's chat profile; of a person of the school only what the chat world holds
    // of its own (nick name, sign, home ...): his name, sex, phone and portrait are the school's
    // one record of him, read when he is shown (user()).
    QMap<qint64, QJsonObject> profiles;
    QMap<qint64, QJsonObject> accounts;               // the rest of a demo user's whole information
    QMap<qint64, QMap<qint64, QString>> friends;      // owner -> friend -> remark
    QMap<qint64, QJsonObject> groups;                 // group fields
    QMap<qint64, QMap<qint64, Member>> members;       // group -> member -> membership
    QMap<qint64, FriendRequest> friendRequests;
    QMap<qint64, JoinRequest> joinRequests;
    qint64 nextGroupId = 6001;
    qint64 nextRequestId = 700001;
    QPointer<ChatRelay> relay;

    // The fields of a user that are the school's record of a person of the school.
    static const QStringList& schoolKeys()
    {
        static const QStringList keys = {"userName", "userSex", "userSexName", "userPortrait", "userTel", "userSchoolId",
                                         "userSchoolName"};
        return keys;
    }
    bool ofSchool(qint64 id) const
    {
        return DemoSchool::studentOfUser(*server, id).has_value() || DemoSchool::staffOfUser(*server, id).has_value();
    }

    void addUser(const QJsonObject& user)
    {
        const qint64 id = user.value("userId").toInteger();
        if (id <= 0) return;
        static const QStringList relationKeys = {"friendsType", "friendsDesc", "groupUserRole", "groupUserStatus",
                                                 "groupUserDesc", "groupUserList"};
        const bool school = ofSchool(id);
        QJsonObject plain = profiles.value(id);
        for (auto it = user.begin(); it != user.end(); ++it) {
            if (!relationKeys.contains(it.key()) && !(school && schoolKeys().contains(it.key()))) plain.insert(it.key(), it.value());
        }
        profiles.insert(id, plain);
    }

    bool knows(qint64 id) const { return profiles.contains(id); }

    // A user as the chat routes show him (`unknown` when the world does not know him): his chat
    // profile, and for a person of the school the school's record of him as it stands now.
    QJsonObject user(qint64 id, const QJsonObject& unknown = {}) const
    {
        const auto found = profiles.constFind(id);
        if (found == profiles.cend()) return unknown;
        QJsonObject u = *found;
        const std::optional<DemoSchool::Student> student = DemoSchool::studentOfUser(*server, id);
        const std::optional<DemoSchool::Staff> staff = student ? std::nullopt : DemoSchool::staffOfUser(*server, id);
        if (!student && !staff) return u;
        const QString name = student ? student->name : staff->name;
        const QString tel = student ? student->tel : staff->tel;
        const int sex = student ? student->sex : staff->sex;
        u.insert("userName", name);
        if (!u.contains("userNickName")) u.insert("userNickName", name);
        u.insert("userSex", sex);
        u.insert("userSexName", sex == 2 ? QStringLiteral("女") : QStringLiteral("男"));
        u.insert("userPortrait", DemoSchool::portraitOf(*server, id));
        u.insert("userSchoolId", DemoAccounts::kSchoolId);
        u.insert("userSchoolName", DemoSchool::kSchoolName);
        if (tel.isEmpty()) u.remove("userTel");
        else u.insert("userTel", tel);
        return u;
    }

    // `account` false: a part of a user's world (friends, groups) added to what is there.
    void seedFrom(qint64 owner, const QJsonObject& whole, bool account = true)
    {
        QJsonObject rest = whole;
        addUser(whole.value("userInfo").toObject());
        for (const QJsonValue& f : whole.value("userFriendsList").toArray()) {
            const QJsonObject o = f.toObject();
            addUser(o);
            friends[owner].insert(o.value("userId").toInteger(), o.value("friendsDesc").toString());
        }
        for (const QJsonValue& g : whole.value("userGroupList").toArray()) {
            QJsonObject group = g.toObject();
            const qint64 groupId = group.value("groupId").toInteger();
            for (const QJsonValue& m : group.value("groupUserList").toArray()) {
                const QJsonObject o = m.toObject();
                addUser(o);
                members[groupId].insert(o.value("userId").toInteger(),
                                        Member{o.value("groupUserRole").toInteger(3), o.value("groupUserStatus").toInteger(2),
                                               o.value("groupUserDesc").toString()});
            }
            group.remove("groupUserList");
            groups.insert(groupId, group);
        }
        for (const QJsonValue& u : whole.value("userHideList").toArray()) addUser(u.toObject());
        for (const char* key : {"userInfo", "userFriendsList", "userGroupList"}) rest.remove(QLatin1String(key));
        if (account) accounts.insert(owner, rest);
    }

    QJsonObject groupWithMembers(qint64 groupId) const
    {
        QJsonObject group = groups.value(groupId);
        QJsonArray list;
        const auto& ms = members.value(groupId);
        for (auto it = ms.begin(); it != ms.end(); ++it) {
            QJsonObject u = user(it.key(), QJsonObject{{"userId", it.key()}});
            u.insert("groupUserRole", it->role);
            u.insert("groupUserStatus", it->status);
            u.insert("groupUserDesc", it->desc);
            list.append(u);
        }
        group.insert("groupUserList", list);
        return group;
    }

    QJsonObject wholeInfo(qint64 owner) const
    {
        QJsonObject whole = accounts.value(owner);
        whole.insert("userInfo", user(owner));
        QJsonArray friendList;
        const auto& fs = friends.value(owner);
        for (auto it = fs.begin(); it != fs.end(); ++it) {
            QJsonObject u = user(it.key(), QJsonObject{{"userId", it.key()}});
            u.insert("friendsType", 1);
            u.insert("friendsDesc", *it);
            friendList.append(u);
        }
        whole.insert("userFriendsList", friendList);
        QJsonArray groupList;
        for (auto it = members.begin(); it != members.end(); ++it) {
            if (it->contains(owner) && groups.contains(it.key())) groupList.append(groupWithMembers(it.key()));
        }
        whole.insert("userGroupList", groupList);
        return whole;
    }

    bool canManage(qint64 groupId, qint64 userId) const
    {
        const auto ms = members.value(groupId);
        return ms.contains(userId) && ms.value(userId).role <= 2;
    }

    void syncRelay(qint64 groupId)
    {
        if (relay) relay->setGroupMembers(groupId, members.value(groupId).keys());
    }

    // A notice from the default system account of its kind; a group id sends it in that
    // group's conversation (from the group system account).
    void notify(qint64 to, const QString& objectName, const QJsonObject& body, qint64 groupId = 0)
    {
        if (!relay || to <= 0) return;
        ChatNotice notice;
        notice.objectName = objectName;
        notice.content = body;
        notice.toUserId = to;
        if (groupId > 0) {
            notice.conversationType = 3;
            notice.targetId = QString::number(groupId);
            notice.senderId = ChatRelay::defaultSystemSender(QStringLiteral("QV:Group"));
        }
        relay->sendNotice(notice);
    }

    // The members of a group whose role passes `wanted`, but not `except`.
    QList<qint64> membersOf(qint64 groupId, qint64 except, const std::function<bool(const Member&)>& wanted = {}) const
    {
        QList<qint64> out;
        const auto ms = members.value(groupId);
        for (auto it = ms.begin(); it != ms.end(); ++it) {
            if (it.key() != except && (!wanted || wanted(*it))) out << it.key();
        }
        return out;
    }

    static bool isManager(const Member& m) { return m.role <= 2; }

    QString nickName(qint64 userId) const { return user(userId).value("userNickName").toString(); }
};

DevReply refused(const QString& message)
{
    return DevReply::failure(500, message);
}

QJsonObject page(const QJsonArray& rows, const DevRequest& r)
{
    const qint64 pageNo = std::max<qint64>(1, r.params.value("pageNo").toInteger(1));
    const qint64 pageSize = std::clamp<qint64>(r.params.value("pageSize").toInteger(10), 1, 100);
    QJsonArray slice;
    for (qint64 i = (pageNo - 1) * pageSize; i < rows.size() && i < pageNo * pageSize; ++i) slice.append(rows.at(i));
    return QJsonObject{{"pageNo", pageNo}, {"pageSize", pageSize}, {"total", rows.size()}, {"rows", slice}};
}
} // namespace

void install(DevServer& server, ChatRelay* relay)
{
    auto world = std::make_shared<World>();
    world->server = &server;
    world->relay = relay;
    server.addWorld(world);
    const QDir dir(QDir(server.fixtureDir()).filePath(QStringLiteral("imCommonService")));
    static const QRegularExpression file(QStringLiteral("^getUserWholeInfo\\.(\\d+)\\.json$"));
    for (const QString& name : dir.entryList(QDir::Files)) {
        const auto m = file.match(name);
        QFile f(dir.filePath(name));
        if (!m.hasMatch() || !f.open(QIODevice::ReadOnly)) continue;
        const QJsonObject data = QJsonDocument::fromJson(f.readAll()).object();
        world->seedFrom(m.captured(1).toLongLong(), data.value("userWholeInfo").toObject());
    }
    // The school's people with accounts are users of the chat world, shown with the school's one
    // name, sex, phone and portrait of them whatever a fixture's copy says (the world keeps no
    // copy: addUser drops it, user() reads the school's).
    QList<qint64> schoolUsers;
    for (const DemoSchool::Student& s : DemoSchool::students()) {
        if (s.userId != 0) schoolUsers << s.userId;
    }
    for (const DemoSchool::Staff& s : DemoSchool::staff()) {
        if (s.userId != 0) schoolUsers << s.userId;
    }
    for (qint64 userId : world->accounts.keys()) {
        if (!schoolUsers.contains(userId)) schoolUsers << userId;
    }
    for (qint64 userId : std::as_const(schoolUsers)) {
        if (!world->ofSchool(userId)) continue;
        QJsonObject u = world->profiles.value(userId);
        u.insert("userId", userId);
        u.insert("status", 1);
        world->profiles.insert(userId, u);
    }
    // The contacts world's own people come after: none of them takes a school person's id.
    for (const auto& [owner, part] : ContactsGroupWorld::additions()) world->seedFrom(owner, part, false);
    for (auto it = world->members.begin(); it != world->members.end(); ++it) world->syncRelay(it.key());
    // The student's waiting request to join 学生会, which the demo notice of its agreement answers.
    world->joinRequests.insert(ContactsGroupWorld::kStudentUnionJoinRequest,
                               JoinRequest{ContactsGroupWorld::kStudentUnionGroupId, DemoAccounts::kStudent,
                                           QStringLiteral("想加入学生会，为同学们服务"), 1});
    // The relay's system accounts, one per kind of notice, so that conversation rows and titles
    // name them (they win over the fixtures' entries).
    static const QList<QPair<qint64, QString>> systemAccounts = {
        {100, QStringLiteral("系统消息")}, {101, QStringLiteral("好友通知")}, {102, QStringLiteral("群组通知")},
        {103, QStringLiteral("查寝通知")}, {104, QStringLiteral("请假通知")}, {105, QStringLiteral("上课签到通知")},
        {106, QStringLiteral("活动通知")}, {107, QStringLiteral("模拟签到通知")}, {108, QStringLiteral("学校通知")}};
    for (const auto& [accountId, name] : systemAccounts) {
        world->addUser({{"userId", accountId}, {"userNickName", name}, {"userName", name}, {"status", 1},
                        {"userPortrait", QStringLiteral("static/system/%1.png").arg(accountId)}});
    }

    // A friend or join request sent as a notice through the notice path (the demo command)
    // becomes a pending request of the world under an id of its own, so that the receiver can
    // answer it as one sent from another app: the id is given to the notice before it goes, the
    // request is recorded only once it has gone (a refused send leaves nothing).
    if (relay) {
        relay->setNoticeHook([world](ChatNotice& notice) -> std::function<void()> {
            // An agreed join request makes its receiver a member of the group, once the notice
            // has gone: only for a join request of the world that a member of the app asked (not
            // one a notice made), still waiting, of that receiver to that group. The notice path
            // has no session, so a notice alone makes nobody a member.
            if (notice.objectName == QLatin1String("QV:JoinGroupRequestResultMsg") && notice.content.isObject()) {
                const QJsonObject body = notice.content.toObject();
                const qint64 groupId = body.value("groupInfo").toObject().value("groupId").toInteger();
                const qint64 reqId = body.value("reqId").toInteger();
                const qint64 to = notice.toUserId;
                if (body.value("dealStatus").toInteger() != 2) return {};
                const qint64 dealer = body.value("dealUserId").toInteger();
                return [world, groupId, reqId, to, dealer] {
                    QMutexLocker lock(&world->mutex);
                    const auto req = world->joinRequests.find(reqId);
                    if (req == world->joinRequests.end() || req->fromNotice || req->groupId != groupId || req->userId != to
                        || req->status != 1 || !world->groups.contains(groupId) || !world->knows(to)
                        || !world->canManage(groupId, dealer)) {
                        return;
                    }
                    req->status = 2;
                    req->dealUserId = dealer;
                    if (world->members[groupId].contains(to)) return;
                    world->members[groupId].insert(to, Member{3, 2, QString()});
                    world->syncRelay(groupId);
                };
            }
            const bool friendRequest = notice.objectName == QLatin1String("QV:AddFriendRequestMsg");
            const bool joinRequest = notice.objectName == QLatin1String("QV:JoinGroupRequestMsg");
            if ((!friendRequest && !joinRequest) || !notice.content.isObject()) return {};
            QJsonObject body = notice.content.toObject();
            const QJsonObject asker = body.value("userInfo").toObject();
            const qint64 from = asker.value("userId").toInteger();
            const qint64 groupId = body.value("groupId").toInteger();
            const qint64 to = notice.toUserId;
            QMutexLocker lock(&world->mutex);
            if (from <= 0 || (friendRequest && to <= 0) || (joinRequest && !world->groups.contains(groupId))) {
                return {};
            }
            const qint64 reqId = world->nextRequestId++;
            body.insert("reqId", reqId);
            notice.content = body;
            const QString info = body.value("reqInfo").toString();
            return [world, friendRequest, reqId, asker, from, to, groupId, info] {
                QMutexLocker lock(&world->mutex);
                if (!world->knows(from)) world->addUser(asker);
                if (friendRequest) {
                    world->friendRequests.insert(reqId, FriendRequest{from, to, info, 1});
                } else {
                    world->joinRequests.insert(reqId, JoinRequest{groupId, from, info, 1, true});
                }
            };
        });
    }

    // Each route acts for the session's user; `me` is 0 without a session.
    using Route = std::function<DevReply(World&, const DevRequest&, qint64 me)>;
    const auto route = [&server, world](const QString& p, Route body) {
        server.setHandler(p, [world, body](const DevRequest& r) {
            if (r.userId == 0) return DevReply::sessionEnded();
            QMutexLocker lock(&world->mutex);
            return body(*world, r, r.userId);
        });
    };
    const auto id = [](const QJsonObject& o, const char* key) { return o.value(QLatin1String(key)).toInteger(); };

    DevServer* srv = &server;
    route(path("imCommonService/getUserWholeInfo"), [srv](World& w, const DevRequest&, qint64 me) {
        if (!w.accounts.contains(me)) return refused(QStringLiteral("用户不存在"));
        // The current term is the one holding the server's today, as the term route says.
        return DevReply::success(
            QJsonObject{{"userWholeInfo", DemoSchool::withCurrentTerm(w.wholeInfo(me), srv->clock().now().date())}});
    });
    route(path("imUserService/getImUserInfoByUserId"), [id](World& w, const DevRequest& r, qint64) {
        const qint64 userId = id(r.params, "userId");
        return w.knows(userId) ? DevReply::success(w.user(userId)) : refused(QStringLiteral("用户不存在"));
    });
    route(path("imGroupService/getGroupInfoByGroupId"), [id](World& w, const DevRequest& r, qint64) {
        const qint64 groupId = id(r.params, "groupId");
        return w.groups.contains(groupId) ? DevReply::success(w.groups.value(groupId)) : refused(QStringLiteral("群组不存在"));
    });
    route(path("imUserService/getImUserPage"), [id](World& w, const DevRequest& r, qint64) {
        const QJsonObject q = r.params.value("queryPara").toObject();
        QJsonArray rows;
        for (qint64 userId : w.profiles.keys()) {
            const QJsonObject u = w.user(userId);
            if (u.value("userId").toInteger() < 10000) continue;   // system accounts are not found
            if (q.contains("userId") && id(u, "userId") != id(q, "userId")) continue;
            if (q.contains("userNickName") && !u.value("userNickName").toString().contains(q.value("userNickName").toString())) continue;
            if (q.contains("userSex") && id(u, "userSex") != id(q, "userSex")) continue;
            if (q.contains("userSchoolId") && id(u, "userSchoolId") != id(q, "userSchoolId")) continue;
            // The home city: the user's home code without its last two digits; "0" is any city.
            const qint64 city = q.value("distCityCd").toVariant().toLongLong();
            if (city != 0 && u.value("userHome").toVariant().toLongLong() / 100 != city) continue;
            rows.append(u);
        }
        return DevReply::success(QJsonObject{{"userPage", page(rows, r)}});
    });
    route(path("imGroupService/getImGroupPage"), [id](World& w, const DevRequest& r, qint64) {
        const QJsonObject q = r.params.value("queryPara").toObject();
        QJsonArray rows;
        for (const QJsonObject& g : std::as_const(w.groups)) {
            if (q.contains("groupId") && id(g, "groupId") != id(q, "groupId")) continue;
            if (q.contains("groupType") && id(g, "groupType") != id(q, "groupType")) continue;
            if (q.contains("groupName") && !g.value("groupName").toString().contains(q.value("groupName").toString())) continue;
            rows.append(g);
        }
        return DevReply::success(QJsonObject{{"groupPage", page(rows, r)}});
    });

    // ---- own profile ----
    // A person of the school changes his phone and portrait in the school's one record of him
    // (every route that shows him reads it), the rest in his chat profile.
    route(path("imUserService/updateUserInfo"), [id, srv](World& w, const DevRequest& r, qint64 me) {
        const QJsonObject change = r.params.value("userInfo").toObject();
        if (id(change, "userId") != me) return refused(QStringLiteral("只能修改自己的资料"));
        static const QStringList editable = {"userNickName", "userTel", "userSign", "userCountry", "userHome", "userPortrait"};
        const bool school = w.ofSchool(me);
        QJsonObject profile = w.profiles.value(me, QJsonObject{{"userId", me}});
        DemoSchool::OwnChange own;
        for (auto it = change.begin(); it != change.end(); ++it) {
            if (!editable.contains(it.key())) continue;
            if (school && it.key() == QLatin1String("userTel")) own.tel = it.value().toVariant().toString();
            else if (school && it.key() == QLatin1String("userPortrait")) own.portrait = it.value().toVariant().toString();
            else profile.insert(it.key(), it.value());
        }
        w.profiles.insert(me, profile);
        if (own.tel || own.portrait) DemoSchool::changeOwnRecord(*srv, me, own);
        const QJsonObject user = w.user(me);
        for (qint64 friendId : w.friends.value(me).keys()) w.notify(friendId, QStringLiteral("QV:UserInfoModifiedMsg"), user);
        return DevReply::success();
    });

    // ---- friends ----
    route(path("imFriendsReqService/addFriendReq"), [id](World& w, const DevRequest& r, qint64 me) {
        const QJsonObject req = r.params.value("friendsReq").toObject();
        const qint64 to = id(req, "recvUserId");
        if (id(req, "reqUserId") != me) return refused(QStringLiteral("申请人错误"));
        if (to == me || !w.knows(to)) return refused(QStringLiteral("用户不存在"));
        if (w.friends.value(me).contains(to)) return refused(QStringLiteral("已经是好友"));
        const qint64 reqId = w.nextRequestId++;
        w.friendRequests.insert(reqId, FriendRequest{me, to, req.value("reqInfo").toString(), 1});
        w.notify(to, QStringLiteral("QV:AddFriendRequestMsg"),
                 {{"reqId", reqId}, {"reqInfo", req.value("reqInfo").toString()}, {"userInfo", w.user(me)}});
        return DevReply::success();
    });
    route(path("imFriendsReqService/dealFriendReq"), [id](World& w, const DevRequest& r, qint64 me) {
        const qint64 reqId = id(r.params, "friendsReqId");
        const qint64 status = id(r.params, "dealStatus");
        auto it = w.friendRequests.find(reqId);
        if (it == w.friendRequests.end() || it->to != me) return refused(QStringLiteral("好友申请不存在"));
        if (status != 2 && status != 3) return refused(QStringLiteral("处理状态错误"));
        it->status = status;
        if (status == 2) {
            w.friends[me].insert(it->from, QString());
            w.friends[it->from].insert(me, QString());
        }
        w.notify(it->from, QStringLiteral("QV:AddFriendRequestResultMsg"),
                 {{"reqId", reqId}, {"dealStatus", status}, {"userInfo", w.user(me)}});
        return DevReply::success();
    });
    route(path("imUserFriendsService/updateFriendsDesc"), [id](World& w, const DevRequest& r, qint64 me) {
        const qint64 friendId = id(r.params, "friendsUserId");
        if (id(r.params, "userId") != me || !w.friends.value(me).contains(friendId)) return refused(QStringLiteral("好友不存在"));
        w.friends[me].insert(friendId, r.params.value("friendsDesc").toString());
        return DevReply::success();
    });
    route(path("imUserFriendsService/deleteFriends"), [id](World& w, const DevRequest& r, qint64 me) {
        const qint64 friendId = id(r.params, "friendsUserId");
        if (id(r.params, "userId") != me || !w.friends.value(me).contains(friendId)) return refused(QStringLiteral("好友不存在"));
        w.friends[me].remove(friendId);
        w.friends[friendId].remove(me);
        w.notify(friendId, QStringLiteral("QV:FriendDeletedMsg"), w.user(me, QJsonObject{{"userId", me}}));
        return DevReply::success();
    });

    // ---- groups ----
    route(path("imGroupService/createGroup"), [](World& w, const DevRequest& r, qint64 me) {
        QJsonObject group = r.params.value("groupInfo").toObject();
        if (group.value("groupName").toString().trimmed().isEmpty()) return refused(QStringLiteral("群名称不能为空"));
        const qint64 groupId = w.nextGroupId++;
        QStringList tags;
        for (const QJsonValue& t : r.params.value("tagList").toArray()) tags << QString::number(t.toInteger());
        group.insert("groupId", groupId);
        group.insert("crtUserId", me);
        group.insert("crtUserName", w.user(me).value("userName").toString());
        group.insert("groupTagsId", tags.join(','));
        w.groups.insert(groupId, group);
        w.members[groupId].insert(me, Member{1, 2, QString()});
        w.syncRelay(groupId);
        return DevReply::success(QJsonObject{{"groupWholeInfo", w.groupWithMembers(groupId)}});
    });
    route(path("imGroupService/updateGroupInfo"), [id](World& w, const DevRequest& r, qint64 me) {
        const QJsonObject change = r.params.value("groupInfo").toObject();
        const qint64 groupId = id(change, "groupId");
        if (id(r.params, "userId") != me || !w.canManage(groupId, me)) return refused(QStringLiteral("没有修改群组的权限"));
        QJsonObject group = w.groups.value(groupId);
        static const QStringList editable = {"groupName", "groupFlag", "groupType", "groupDesc", "groupNotice"};
        for (auto it = change.begin(); it != change.end(); ++it) {
            if (editable.contains(it.key())) group.insert(it.key(), it.value());
        }
        const QJsonValue tags = change.contains("tagList") ? change.value("tagList") : r.params.value("tagList");
        if (tags.isArray()) {
            QStringList ids;
            for (const QJsonValue& t : tags.toArray()) ids << QString::number(t.toInteger());
            group.insert("groupTagsId", ids.join(','));
        }
        w.groups.insert(groupId, group);
        for (qint64 m : w.membersOf(groupId, me)) w.notify(m, QStringLiteral("QV:GroupInfoModifiedMsg"), group);
        return DevReply::success();
    });
    route(path("imGroupService/deleteGroup"), [id](World& w, const DevRequest& r, qint64 me) {
        const qint64 groupId = id(r.params, "groupId");
        if (id(r.params, "userId") != me || w.members.value(groupId).value(me).role != 1 || !w.members.value(groupId).contains(me)) {
            return refused(QStringLiteral("只有群主可以解散群组"));
        }
        const QList<qint64> former = w.members.value(groupId).keys();
        const QJsonObject dismissed = w.groups.value(groupId);
        w.groups.remove(groupId);
        w.members.remove(groupId);
        w.syncRelay(groupId);
        for (qint64 m : former) {
            if (m != me) w.notify(m, QStringLiteral("QV:GroupDismissedMsg"), dismissed);
        }
        return DevReply::success();
    });
    route(path("imGroupService/quitGroup"), [id](World& w, const DevRequest& r, qint64 me) {
        const qint64 groupId = id(r.params, "groupId");
        if (id(r.params, "userId") != me || !w.members.value(groupId).contains(me)) return refused(QStringLiteral("不在该群组中"));
        if (w.members.value(groupId).value(me).role == 1) return refused(QStringLiteral("群主不能退出群组，请解散群组"));
        w.members[groupId].remove(me);
        w.syncRelay(groupId);
        for (qint64 m : w.membersOf(groupId, me, World::isManager)) {
            w.notify(m, QStringLiteral("QV:GroupMemberQuitMsg"), {{"groupId", groupId}, {"userInfo", w.user(me)}});
        }
        for (qint64 m : w.membersOf(groupId, me)) {
            w.notify(m, QStringLiteral("QV:GroupMemberReducedMsg"), {{"groupId", groupId}, {"userId", me}});
        }
        return DevReply::success();
    });

    // ---- members ----
    route(path("imGroupService/updateGroupUserDesc"), [id](World& w, const DevRequest& r, qint64 me) {
        const qint64 groupId = id(r.params, "groupId");
        const qint64 memberId = id(r.params, "groupUserId");
        if (id(r.params, "userId") != me || (memberId != me && !w.canManage(groupId, me)) ||
            !w.members.value(groupId).contains(memberId)) {
            return refused(QStringLiteral("没有修改群名片的权限"));
        }
        w.members[groupId][memberId].desc = r.params.value("groupUserDesc").toString();
        return DevReply::success();
    });
    route(path("imGroupService/updateGroupUserRole"), [id](World& w, const DevRequest& r, qint64 me) {
        const qint64 groupId = id(r.params, "groupId");
        const qint64 memberId = id(r.params, "groupUserId");
        const qint64 role = id(r.params, "groupUserRole");
        if (id(r.params, "userId") != me || w.members.value(groupId).value(me).role != 1 || memberId == me ||
            !w.members.value(groupId).contains(memberId) || (role != 2 && role != 3)) {
            return refused(QStringLiteral("只有群主可以设置管理员"));
        }
        w.members[groupId][memberId].role = role;
        QJsonObject changed = w.user(memberId, QJsonObject{{"userId", memberId}});
        changed.insert("groupUserRole", role);
        changed.insert("groupUserStatus", w.members[groupId][memberId].status);
        changed.insert("groupUserDesc", w.members[groupId][memberId].desc);
        for (qint64 m : w.membersOf(groupId, me)) {
            w.notify(m, QStringLiteral("QV:GroupSetManagersMsg"), {{"groupId", groupId}, {"groupUserInfo", changed}});
        }
        return DevReply::success();
    });
    route(path("imGroupService/deleteGroupUser"), [id](World& w, const DevRequest& r, qint64 me) {
        const qint64 groupId = id(r.params, "groupId");
        const qint64 memberId = id(r.params, "groupUserId");
        const auto ms = w.members.value(groupId);
        if (id(r.params, "dealUserId") != me || !w.canManage(groupId, me) || !ms.contains(memberId) ||
            ms.value(memberId).role <= ms.value(me).role) {
            return refused(QStringLiteral("没有移出该成员的权限"));
        }
        w.members[groupId].remove(memberId);
        w.syncRelay(groupId);
        w.notify(memberId, QStringLiteral("QV:GroupKickMsg"),
                 {{"dealUserId", QString::number(me)}, {"dealUserNickName", w.nickName(me)}, {"groupInfo", w.groups.value(groupId)}});
        for (qint64 m : w.membersOf(groupId, me, World::isManager)) {
            w.notify(m, QStringLiteral("QV:GroupKickMemberMsg"),
                     {{"groupId", groupId}, {"dealUserId", me}, {"dealUserNickName", w.nickName(me)},
                      {"userInfo", w.user(memberId, QJsonObject{{"userId", memberId}})}});
        }
        return DevReply::success();
    });
    // A group's portrait: only its owner or a manager may upload one. The picture is kept in the
    // server's upload store and served at the path answered; the group's record takes the path
    // only with the next profile change that names it.
    UploadStore* uploads = &server.uploads();
    route(kGroupPortraitUpload, [id, uploads, srv](World& w, const DevRequest& r, qint64 me) {
        const qint64 groupId = id(r.params, "groupId");
        if (!w.groups.contains(groupId)) return refused(QStringLiteral("群组不存在"));
        if (!w.canManage(groupId, me)) return refused(QStringLiteral("没有修改群头像的权限"));
        if (r.files.size() != 1) return refused(QStringLiteral("图片为空，请重新选择图片"));
        QString error;
        const QList<UploadStore::Stored> kept = uploads->keep(r, &error);
        if (kept.isEmpty()) return refused(error);
        return DevReply::success(QJsonObject{{"path", srv->baseUrl() + kept.first().path}});
    });
    route(path("imGroupReqService/addGroupReq"), [id](World& w, const DevRequest& r, qint64 me) {
        const QJsonObject req = r.params.value("groupReq").toObject();
        const qint64 groupId = id(req, "groupId");
        if (id(req, "userId") != me) return refused(QStringLiteral("申请人错误"));
        if (!w.groups.contains(groupId)) return refused(QStringLiteral("群组不存在"));
        if (w.members.value(groupId).contains(me)) return refused(QStringLiteral("已经在该群组中"));
        const qint64 reqId = w.nextRequestId++;
        w.joinRequests.insert(reqId, JoinRequest{groupId, me, req.value("groupReqInfo").toString(), 1});
        const auto ms = w.members.value(groupId);
        for (auto it = ms.begin(); it != ms.end(); ++it) {
            if (it->role <= 2) {
                w.notify(it.key(), QStringLiteral("QV:JoinGroupRequestMsg"),
                         {{"groupId", groupId}, {"reqId", reqId}, {"reqInfo", req.value("groupReqInfo").toString()},
                          {"userInfo", w.user(me)}, {"status", 1}});
            }
        }
        return DevReply::success();
    });
    route(path("imGroupReqService/dealGroupReq"), [id](World& w, const DevRequest& r, qint64 me) {
        const qint64 reqId = id(r.params, "groupReqId");
        const qint64 status = id(r.params, "dealStatus");
        auto it = w.joinRequests.find(reqId);
        if (it == w.joinRequests.end() || id(r.params, "dealUserId") != me || !w.canManage(it->groupId, me)) {
            return refused(QStringLiteral("没有处理该申请的权限"));
        }
        if (it->status != 1) return refused(QStringLiteral("该申请已被处理"));
        if (status != 2 && status != 3) return refused(QStringLiteral("处理状态错误"));
        it->status = status;
        it->dealUserId = me;
        const qint64 groupId = it->groupId;
        const qint64 applicant = it->userId;
        if (status == 2) {
            w.members[groupId].insert(applicant, Member{3, 2, QString()});
            w.syncRelay(groupId);
            const QJsonObject added = w.user(applicant, QJsonObject{{"userId", applicant}});
            for (qint64 m : w.membersOf(groupId, me)) {
                if (m != applicant) w.notify(m, QStringLiteral("QV:GroupMemberAddedMsg"), added, groupId);
            }
        }
        QJsonObject result{{"reqId", reqId}, {"dealStatus", status}, {"dealUserId", me}, {"dealUserNickName", w.nickName(me)}};
        if (status == 2) result.insert("groupInfo", w.groupWithMembers(groupId));
        w.notify(applicant, QStringLiteral("QV:JoinGroupRequestResultMsg"), result);
        for (qint64 m : w.membersOf(groupId, me, World::isManager)) {
            w.notify(m, QStringLiteral("QV:JoinGroupRequestHandledMsg"),
                     {{"reqId", reqId}, {"dealStatus", status}, {"dealUserId", me}, {"dealUserNickName", w.nickName(me)},
                      {"groupId", groupId}, {"userInfo", w.user(applicant)}});
        }
        return DevReply::success();
    });
}

std::optional<JoinRequestState> joinRequestState(const DevServer& server, qint64 reqId)
{
    const std::shared_ptr<World> world = server.world<World>();
    if (!world) return std::nullopt;
    QMutexLocker lock(&world->mutex);
    const auto req = world->joinRequests.constFind(reqId);
    if (req == world->joinRequests.cend()) return std::nullopt;
    return JoinRequestState{req->status, req->dealUserId};
}

} // namespace ChatServiceRoutes
