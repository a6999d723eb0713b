// The dispatch of received messages against a real session store on a temporary database:
// what each notice changes in the rows, the in-memory tables and the kit's caches, which
// notifications follow, and what a notice from a non-system sender or with a broken body
// leaves alone. Messages are dispatched on a worker thread, as the kit delivers them; the
// outcome is awaited through a later marker notice instead of a fixed wait.
#include "support/TestSupport.h"
#include "chat/ConversationViewController.h"
#include "chat/ProcessCustomMsgService.h"
#include "chat/message/CustomMessages.h"
#include "devserver/DevServer.h"
#include "foundation/net/CommonHttpTool.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/AppSessionValues.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "session/service/BindInfoService.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/notification/NotificationCenter.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITabBarController.h"
#include "session/db/DBHelper.h"
#include "session/db/IMRequestService.h"
#include "session/service/IMKitBridge.h"
#include "session/service/WholeUserInfoService.h"

#include <QJsonDocument>
#include <QThread>

namespace {

using Svc = WholeUserInfoService;

Svc& svc()
{
    return Svc::getInstance();
}

using TestSupport::obj;

// The student 10001 with the friends 20001 and 10002, the class group 3001 (owner 20001,
// manager 10002, member 10001) and the own group 3002 (owner 10001, member 10002).
QJsonObject seedWholeInfo()
{
    // The probes read these values back. Group 3001 has three members and tag 1, so groupOf(3001)
    // starts as "软件2301班级群,1|软件2301班级群,1|3". Friend 20001 has a friendsDesc and 10002 has none,
    // which is why the kit is first told "王芳辅导员" when the profile of 20001 changes. A changed
    // name, role or tag here must be changed in the table of cases too.
    return obj(R"({
      "userInfo": {"userId": 10001, "userNickName": "晓明"},
      "userFriendsList": [
        {"userId": 20001, "userNickName": "王老师", "friendsType": 1, "friendsDesc": "王芳辅导员"},
        {"userId": 10002, "userNickName": "阿伟", "friendsType": 1, "friendsDesc": ""}
      ],
      "userGroupList": [
        {"groupId": 3001, "groupName": "软件2301班级群", "crtUserId": 20001, "groupTagsId": "1",
         "groupUserList": [
           {"userId": 20001, "userNickName": "王老师", "groupUserRole": 1, "groupUserStatus": 2, "groupUserDesc": ""},
           {"userId": 10001, "userNickName": "晓明", "groupUserRole": 3, "groupUserStatus": 2, "groupUserDesc": ""},
           {"userId": 10002, "userNickName": "阿伟", "groupUserRole": 2, "groupUserStatus": 2, "groupUserDesc": ""}]},
        {"groupId": 3002, "groupName": "编程兴趣小组", "crtUserId": 10001, "groupTagsId": "2",
         "groupUserList": [
           {"userId": 10001, "userNickName": "晓明", "groupUserRole": 1, "groupUserStatus": 2, "groupUserDesc": ""},
           {"userId": 10002, "userNickName": "阿伟", "groupUserRole": 3, "groupUserStatus": 2, "groupUserDesc": ""}]}
      ],
      "sysUserInfo": {"userId": 10001, "userType": 1, "schoolId": 1001}
    })");
}

// Reads one text from the database. The query must name its column v. No row gives "-", a row
// whose value is NULL gives "null", so a probe can tell the two apart. Further rows are ignored.
QString value(const QString& sql)
{
    QString v = QStringLiteral("-");
    // The block fills v by reference and v is returned right after, so this relies on the block
    // having run by the time inDatabase returns.
    DBHelper::getDatabaseQueue()->inDatabase([&](DBDatabase& db) {
        DBResultSet rs = db.executeQuery(sql);
        if (rs.next()) {
            const auto t = rs.stringForColumn("v");
            v = t ? *t : QStringLiteral("null");
        }
    });
    return v;
}

void exec(const QString& sql)
{
    DBHelper::getDatabaseQueue()->inDatabase([&](DBDatabase& db) { db.executeUpdate(sql); });
}

// Gives "requester,receiver,text,status", or "-" when the request is not held. In SQL a NULL
// operand makes the whole concatenation NULL, so a missing text is turned into an empty one:
// request 78 reads "10001,10005,,1".
QString friendReq(qint64 reqId)
{
    return value(QStringLiteral("SELECT reqUserId || ',' || recvUserId || ',' || ifnull(reqInfo,'') || ',' || status AS v "
                                "FROM add_friend_req_tb WHERE reqId=%1").arg(reqId));
}

QString joinReq(qint64 reqId)
{
    // A missing request text reads as empty, but a missing handler reads as the word null, so
    // "3002,10006,请加我,1,null,null" shows a request nobody has dealt with yet. After the handling
    // by 10002 the end becomes "2,10002,阿伟".
    return value(QStringLiteral("SELECT groupId || ',' || userId || ',' || ifnull(groupReqInfo,'') || ',' || status || ',' || "
                                "ifnull(dealUserId,'null') || ',' || ifnull(dealUserNickname,'null') AS v "
                                "FROM join_group_req_tb WHERE reqId=%1").arg(reqId));
}

// Puts the in-memory friend table before the bar and the stored friendsType after it, so a change
// that reaches one of them and not the other shows up. A deleted friend goes from "friend|1" to
// "-|2": gone from memory, while the row stays with type 2.
QString friendOf(qint64 id)
{
    const auto& f = svc().curUserFriendDict();
    const FriendInfoPtr p = f ? f->value(id) : nullptr;
    const QString row = value(QStringLiteral("SELECT friendsType AS v FROM user_relation_tb WHERE relatedId=%1").arg(id));
    return (p ? QStringLiteral("friend") : QStringLiteral("-")) + QLatin1Char('|') + row;
}

GroupInfoPtr group(qint64 id)
{
    // The table pointer can be null as well as the entry, so both cases end as a null group and
    // callers have to test the result.
    const auto& g = svc().curUserGroupDict();
    return g ? g->value(id) : nullptr;
}

// Three parts: name and tags in memory, name and tags in the row, and the number of member rows.
// The count query yields a row even for an unknown group, so a removed group reads "-|-|0". A
// member row left behind would show as a number above 0.
QString groupOf(qint64 id)
{
    const GroupInfoPtr g = group(id);
    const QString row = value(QStringLiteral("SELECT groupName || ',' || ifnull(groupTagsId,'') AS v FROM group_info_tb "
                                             "WHERE groupId=%1").arg(id));
    const QString members = value(QStringLiteral("SELECT count(*) AS v FROM group_relation_tb WHERE groupId=%1").arg(id));
    return (g ? g->groupName.value_or(QString()) + QLatin1Char(',') + g->groupTagsId.value_or(QString()) : QStringLiteral("-")) +
           QLatin1Char('|') + row + QLatin1Char('|') + members;
}

// Gives "role:description" from memory and then from the member's row, for example "2:班长|2:班长". A
// person who is not in the group reads "-|-".
QString memberOf(qint64 groupId, qint64 memberId)
{
    const GroupUserInfoPtr m = svc().getGroupUserInfoByGroupId(groupId, memberId);
    const QString mem = m ? QStringLiteral("%1:%2").arg(m->groupUserRole.value_or(0)).arg(m->groupUserDesc.value_or(QString()))
                          : QStringLiteral("-");
    return mem + QLatin1Char('|') +
           value(QStringLiteral("SELECT groupUserRole || ':' || ifnull(groupUserDesc,'') AS v FROM group_relation_tb "
                                "WHERE groupId=%1 AND memberId=%2").arg(groupId).arg(memberId));
}

// In both halves "-" stands for an unknown user and "null" for a known user without a nick name.
QString userOf(qint64 id)
{
    const auto& all = svc().curAllUserDict();
    const UserInfoPtr u = all ? all->value(id) : nullptr;
    return (u ? u->userNickName.value_or(QStringLiteral("null")) : QStringLiteral("-")) + QLatin1Char('|') +
           value(QStringLiteral("SELECT userNickName AS v FROM use_info_tb WHERE userId=%1").arg(id));
}

// What the session tells the kit, and every notification of interest, in order (any thread).
struct Recorder : IMKitBridge {
    // Entries are added on the worker thread while the test thread polls the list, so each access
    // takes this lock. It is mutable because events() is const and must lock too.
    mutable QMutex mutex;
    QStringList list;
    void add(const QString& e)
    {
        QMutexLocker l(&mutex);
        list << e;
    }
    // Returns a copy made under the lock, so the caller can go through it while the worker keeps
    // adding.
    QStringList events() const
    {
        QMutexLocker l(&mutex);
        return list;
    }
    void clear()
    {
        QMutexLocker l(&mutex);
        list.clear();
    }
    // The arg overload with several strings replaces all places in one pass, so a name that itself
    // contains a percent sign and a digit is not expanded again.
    void refreshUserInfoCache(const RongUserInfo& i, const QString& id) override { add(QStringLiteral("kit user %1 %2").arg(id, i.name)); }
    void refreshGroupInfoCache(const RongGroupInfo& i, const QString& id) override
    {
        // A group without a portrait leaves the text ending in a blank, as in "kit group 3002 编程小组
        // "; the expected entries contain that blank.
        add(QStringLiteral("kit group %1 %2 %3").arg(id, i.groupName, i.portraitUri));
    }
    void refreshGroupUserInfoCache(const RongUserInfo& i, const QString& userId, const QString& groupId) override
    {
        // The group is written before the user, the reverse of the parameter order: member 10002
        // of group 3001 reads "kit member 3001/10002 班长".
        add(QStringLiteral("kit member %1/%2 %3").arg(groupId, userId, i.name));
    }
    void removeConversation(int type, const QString& id) override { add(QStringLiteral("kit remove %1/%2").arg(type).arg(id)); }
};

IMMessage received(const QString& objectName, const QByteArray& body, const QString& sender, int conversationType = 1,
                   const QString& targetId = {})
{
    IMMessage m;
    m.objectName = objectName;
    // The body goes through the content registry just like a received one, so broken JSON is
    // tested from the decoding on. The custom types have to be registered before this is called.
    m.content = IMContentRegistry::getInstance().decode(objectName, body);
    m.senderUserId = sender;
    m.conversationType = conversationType;
    // An empty target falls back to the sender. A group notice from 102 without a target therefore
    // has target 102, which is why the row for a member added in a private conversation looks for
    // a member of group 102 and expects none.
    m.targetId = targetId.isEmpty() ? sender : targetId;
    m.messageDirection = IMMessageDirectionReceive;
    return m;
}

// A later notice whose effect shows that everything before it has been applied.
IMMessage marker(int n)
{
    // The number becomes part of the nick name, so marker 3 ends up at the kit as "kit user 10009
    // 标记3". User 10009 is not in the seed and is reserved for markers: entries with this number
    // are filtered out of the results.
    IMMessage m = received(QStringLiteral("QV:UserInfoModifiedMsg"),
                           QStringLiteral(R"({"userId":10009,"userNickName":"标记%1"})").arg(n).toUtf8(), QStringLiteral("100"));
    // The announcement of a message carries no user id that could be filtered, so the observer
    // recognises the marker by this value.
    m.messageUId = QStringLiteral("marker");
    return m;
}

// One row of the dispatch table: the message to build, a probe of the state it may change, and the
// texts expected before and after it. A row where both texts are equal and events is empty states
// that the notice leaves the probed state alone.
struct Case {
    const char* name;
    const char* objectName;
    const char* body;
    // Notices from 20001, 10002 and 10000 are expected to be announced but to change nothing. The
    // numbers 100, 101, 102 and 108 stand for system senders.
    QString sender;
    int conversationType;
    QString targetId;
    // Called twice, before and after the dispatch, so it has to read the current state on each
    // call and must not change it.
    std::function<QString()> probe;
    // Checked before the message is sent. Without it a row could pass merely because the seed
    // already held the expected result.
    QString before;
    QString after;
    QStringList events;   // after "custom <objectName>", in order
};

const QString kFriends = QStringLiteral("101");
const QString kGroups = QStringLiteral("102");

// In the rows, request status 1 is open, 2 agreed and 3 refused; member role 1 is the owner, 2 a
// manager and 3 a plain member. Redelivery must not reopen a request: 77 is seeded with status 3
// and keeps both its status and its old text. A join request arriving with status 2 is still
// stored as open.
const QList<Case>& cases()
{
    // Built once, on the first call; the probes capture nothing, so they can live as long as the
    // list. The tag rows pin down the splitting: "3,x,5" becomes 3,0,5 because a piece that is no
    // number counts as 0, while "3,, 5," becomes 3,5 because blank pieces are dropped. Empty or
    // absent tags clear the old ones. A member added without a role gets role 3, in the group
    // named by the message's target.
    static const QList<Case> list = {
        {"friend request stored", "QV:AddFriendRequestMsg",
         R"({"reqId":900001,"reqInfo":"加个好友","userInfo":{"userId":10003,"userNickName":"小红"}})", kFriends, 1, {},
         [] { return friendReq(900001); }, "-", "10003,10001,加个好友,1", {}},
        {"friend request delivered again keeps its status", "QV:AddFriendRequestMsg",
         R"({"reqId":77,"reqInfo":"再次","userInfo":{"userId":10005}})", kFriends, 1, {},
         [] { return friendReq(77); }, "10005,10001,你好,3", "10005,10001,你好,3", {}},
        {"friend request without the requester's id", "QV:AddFriendRequestMsg",
         R"({"reqId":900001,"reqInfo":"x","userInfo":{"userNickName":"小红"}})", kFriends, 1, {},
         [] { return friendReq(900001); }, "-", "-", {}},
        {"friend agreed", "QV:AddFriendRequestResultMsg",
         R"({"reqId":78,"dealStatus":2,"userInfo":{"userId":10005,"userNickName":"赵六"}})", kFriends, 1, {},
         [] { return friendReq(78) + "|" + friendOf(10005); }, "10001,10005,,1|-|-", "10001,10005,,2|friend|1",
         {"note add_user_info 10005"}},
        {"friend refused", "QV:AddFriendRequestResultMsg", R"({"reqId":78,"dealStatus":3})", kFriends, 1, {},
         [] { return friendReq(78) + "|" + friendOf(10005); }, "10001,10005,,1|-|-", "10001,10005,,3|-|-", {}},
        {"friend deleted", "QV:FriendDeletedMsg", R"({"userId":10002,"userNickName":"阿伟"})", kFriends, 1, {},
         [] { return friendOf(10002); }, "friend|1", "-|2", {"note delete_user_info 10002"}},
        {"friend deleted by a classmate: refused", "QV:FriendDeletedMsg", R"({"userId":10002})", "20001", 1, {},
         [] { return friendOf(10002); }, "friend|1", "friend|1", {}},
        {"friend deleted, body not JSON", "QV:FriendDeletedMsg", "userId=10002", kFriends, 1, {},
         [] { return friendOf(10002); }, "friend|1", "friend|1", {}},
        {"friend deleted without an id", "QV:FriendDeletedMsg", R"({"userNickName":"阿伟"})", kFriends, 1, {},
         [] { return friendOf(10002); }, "friend|1", "friend|1", {}},
        {"group dismissed", "QV:GroupDismissedMsg", R"({"groupId":3001,"groupName":"软件2301班级群"})", kGroups, 1, {},
         [] { return groupOf(3001); }, "软件2301班级群,1|软件2301班级群,1|3", "-|-|0",
         {"kit remove 3/3001", "note delete_group_info 3001"}},
        {"group edited: tags split, kit told", "QV:GroupInfoModifiedMsg",
         R"({"groupId":3002,"groupName":"编程小组","groupFlag":"/g/3002.png","groupTagsId":"3,x,5"})", kGroups, 1, {},
         [] { return groupOf(3002); }, "编程兴趣小组,2|编程兴趣小组,2|2", "编程小组,3,0,5|编程小组,3,0,5|2",
         {"note update_group_info 3002", "kit group 3002 编程小组 /g/3002.png"}},
        {"group edited: blank tag pieces are no tags", "QV:GroupInfoModifiedMsg",
         R"({"groupId":3002,"groupName":"编程小组","groupTagsId":"3,, 5,"})", kGroups, 1, {},
         [] { return groupOf(3002); }, "编程兴趣小组,2|编程兴趣小组,2|2", "编程小组,3,5|编程小组,3,5|2",
         {"note update_group_info 3002", "kit group 3002 编程小组 "}},
        {"group edited: empty tag text, no tags", "QV:GroupInfoModifiedMsg",
         R"({"groupId":3002,"groupName":"编程小组","groupTagsId":""})", kGroups, 1, {},
         [] { return groupOf(3002); }, "编程兴趣小组,2|编程兴趣小组,2|2", "编程小组,|编程小组,|2",
         {"note update_group_info 3002", "kit group 3002 编程小组 "}},
        {"group edited without tags", "QV:GroupInfoModifiedMsg", R"({"groupId":3002,"groupName":"编程小组"})", kGroups, 1, {},
         [] { return groupOf(3002); }, "编程兴趣小组,2|编程兴趣小组,2|2", "编程小组,|编程小组,|2",
         {"note update_group_info 3002", "kit group 3002 编程小组 "}},
        {"member kicked: no change", "QV:GroupKickMemberMsg",
         R"({"groupId":3001,"dealUserId":20001,"dealUserNickName":"王老师","userInfo":{"userId":10002}})", kGroups, 1, {},
         [] { return memberOf(3001, 10002); }, "2:|2:", "2:|2:", {}},
        {"user kicked", "QV:GroupKickMsg",
         R"({"dealUserId":"20001","dealUserNickName":"王老师","groupInfo":{"groupId":3001}})", kGroups, 1, {},
         [] { return groupOf(3001); }, "软件2301班级群,1|软件2301班级群,1|3", "-|-|0",
         {"kit remove 3/3001", "note delete_group_info 3001"}},
        {"member added in the group's conversation", "QV:GroupMemberAddedMsg",
         R"({"userId":10003,"userNickName":"小红"})", kGroups, 3, "3001",
         [] { return memberOf(3001, 10003) + "|" + userOf(10003); }, "-|-|-|-", "3:|3:|小红|小红",
         {"note update_group_user_info 3001"}},
        {"member added, private conversation: no group", "QV:GroupMemberAddedMsg",
         R"({"userId":10003,"userNickName":"小红"})", kGroups, 1, {},
         [] { return memberOf(102, 10003) + "|" + userOf(10003); }, "-|-|-|-", "-|-|-|-", {}},
        {"member quit: no change", "QV:GroupMemberQuitMsg", R"({"groupId":3002,"userInfo":{"userId":10002}})", kGroups, 1, {},
         [] { return memberOf(3002, 10002); }, "3:|3:", "3:|3:", {}},
        {"member reduced", "QV:GroupMemberReducedMsg", R"({"groupId":3002,"userId":10002})", kGroups, 1, {},
         [] { return memberOf(3002, 10002); }, "3:|3:", "-|-", {"note update_group_user_info 3002"}},
        {"manager set", "QV:GroupSetManagersMsg", R"({"groupId":3002,"groupUserInfo":{"userId":10002,"groupUserRole":2}})",
         kGroups, 1, {}, [] { return memberOf(3002, 10002); }, "3:|3:", "2:|2:", {"note update_group_user_info 3002"}},
        {"manager set without a role", "QV:GroupSetManagersMsg", R"({"groupId":3002,"groupUserInfo":{"userId":10002}})",
         kGroups, 1, {}, [] { return memberOf(3002, 10002); }, "3:|3:", "3:|3:", {}},
        {"member card in the group's conversation", "QV:GroupUserInfoModifiedMsg",
         R"({"userId":10002,"groupUserDesc":"班长","groupUserRole":2,"groupUserStatus":2})", kGroups, 3, "3001",
         [] { return memberOf(3001, 10002); }, "2:|2:", "2:班长|2:班长",
         {"kit member 3001/10002 班长", "note update_group_user_info 3001"}},
        {"join request handled by another manager", "QV:JoinGroupRequestHandledMsg",
         R"({"reqId":88,"dealStatus":2,"dealUserId":10002,"dealUserNickName":"阿伟"})", kGroups, 1, {},
         [] { return joinReq(88); }, "3002,10006,请加我,1,null,null", "3002,10006,请加我,2,10002,阿伟", {}},
        {"join request handled, not held", "QV:JoinGroupRequestHandledMsg",
         R"({"reqId":89,"dealStatus":2,"dealUserId":10002,"dealUserNickName":"阿伟"})", kGroups, 1, {},
         [] { return joinReq(89); }, "-", "-", {}},
        {"join request stored", "QV:JoinGroupRequestMsg",
         R"({"groupId":3002,"reqId":900014,"reqInfo":"我也想学","userInfo":{"userId":10003},"status":2})", kGroups, 1, {},
         [] { return joinReq(900014); }, "-", "3002,10003,我也想学,1,null,null", {}},
        {"join request delivered again keeps its row", "QV:JoinGroupRequestMsg",
         R"({"groupId":3002,"reqId":88,"reqInfo":"再次","userInfo":{"userId":10006},"status":1})", kGroups, 1, {},
         [] { return joinReq(88); }, "3002,10006,请加我,1,null,null", "3002,10006,请加我,1,null,null", {}},
        {"join agreed: the group with its members", "QV:JoinGroupRequestResultMsg",
         R"({"reqId":5,"dealStatus":2,"dealUserId":20001,"dealUserNickName":"王老师",
             "groupInfo":{"groupId":3010,"groupName":"学生会","groupUserList":[
               {"userId":20001,"userNickName":"王老师","groupUserRole":1,"groupUserStatus":2},
               {"userId":10001,"groupUserRole":3,"groupUserStatus":2}]}})", kGroups, 1, {},
         [] { return groupOf(3010); }, "-|-|0", "学生会,|学生会,|2", {"note add_group_info 3010"}},
        {"join refused", "QV:JoinGroupRequestResultMsg",
         R"({"reqId":5,"dealStatus":3,"dealUserId":20001,"dealUserNickName":"王老师","groupInfo":{"groupId":3010}})", kGroups, 1, {},
         [] { return groupOf(3010); }, "-|-|0", "-|-|0", {}},
        {"profile changed: stored, then the kit shows the nick name", "QV:UserInfoModifiedMsg",
         R"({"userId":20001,"userNickName":"王芳老师","userPortrait":"/p/20001.png"})", QStringLiteral("100"), 1, {},
         [] { return userOf(20001); }, "王老师|王老师", "王芳老师|王芳老师",
         {"kit user 20001 王芳辅导员", "kit member 3001/20001 王芳辅导员", "note update_user_info 20001", "kit user 20001 王芳老师"}},
        {"profile changed by a peer: refused", "QV:UserInfoModifiedMsg", R"({"userId":20001,"userNickName":"骗子"})", "10002", 1, {},
         [] { return userOf(20001); }, "王老师|王老师", "王老师|王老师", {}},
        {"e-mail bound", "QV:BindEmailMsg", R"({"email":"10001@stu.jclg.edu.cn"})", QStringLiteral("100"), 1, {},
         [] { return BindInfoService::getInstance().curUserEmail().value_or(QStringLiteral("-")); }, "-", "10001@stu.jclg.edu.cn", {}},
        {"e-mail from a peer: refused", "QV:BindEmailMsg", R"({"email":"evil@example.com"})", "10002", 1, {},
         [] { return BindInfoService::getInstance().curUserEmail().value_or(QStringLiteral("-")); }, "-", "-", {}},
        {"group dismissed by a user with a system-like name: refused", "QV:GroupDismissedMsg", R"({"groupId":3001})",
         "10000", 1, {}, [] { return groupOf(3001); }, "软件2301班级群,1|软件2301班级群,1|3", "软件2301班级群,1|软件2301班级群,1|3", {}},
        {"a school notice changes nothing", "QV:SchoolNoticeMsg", R"({"title":"停电通知"})", QStringLiteral("108"), 1, {},
         [] { return groupOf(3001) + "|" + friendOf(10002); }, "软件2301班级群,1|软件2301班级群,1|3|friend|1",
         "软件2301班级群,1|软件2301班级群,1|3|friend|1", {}},
    };
    return list;
}

} // namespace

// The session services are singletons and keep their state from row to row. What holds for the
// whole run is set up in initTestCase, and init brings the data back to the seed before each test
// function and each data row.
class TstProcessCustomMsg : public QObject {
    Q_OBJECT
    DevServer server;
    // Handed to the session service by address, so it has to live as long as messages are being
    // processed.
    Recorder kit;
    // The server's handler reads this member when the request comes in, so it must be filled
    // before the load is started.
    QJsonObject wholeInfo;

    // Turns a notification into "note <name> <id>". The object may be a plain number or a pointer
    // to a group, friend or user.
    void observe(const QString& name)
    {
        NotificationCenter::defaultCenter().addObserver(this, name, [this, name](const Notification& n) {
            QString id;
            // A QVariant holding another type converts to a null pointer here, so the tests fall
            // through until one fits. If none does, the id stays empty and the entry shows it.
            if (n.object.userType() == QMetaType::LongLong) id = QString::number(n.object.toLongLong());
            else if (auto g = n.object.value<GroupInfoPtr>()) id = QString::number(g->groupId.value_or(0));
            else if (auto f = n.object.value<FriendInfoPtr>()) id = QString::number(f->userId.value_or(0));
            else if (auto u = n.object.value<UserInfoPtr>()) id = QString::number(u->userId.value_or(0));
            // Drops the notes caused by the marker's own user, whose timing relative to the end of
            // the wait does not matter.
            if (!id.contains(QLatin1String("10009"))) kit.add(QStringLiteral("note %1 %2").arg(name, id));
        });
    }

    // Not reset between rows. The count makes each marker's name new, so a wait cannot be ended by
    // the entry of an earlier dispatch that is still in the list.
    int markers = 0;

    // Dispatches on a worker thread, then a marker; returns once the marker has been applied.
    bool dispatch(const IMMessage& message)
    {
        const int n = ++markers;
        // Both messages go into one block because two blocks on a global queue could run in either
        // order or at once. They are captured by value, since the block may still run after a wait
        // that timed out.
        Dispatch::globalAsync([message, n] {
            ProcessCustomMsgService::getInstance().processMsg(message);
            ProcessCustomMsgService::getInstance().processMsg(marker(n));
        });
        const QString applied = QStringLiteral("kit user 10009 标记%1").arg(n);
        // The list is searched for the whole entry, so 标记1 does not match 标记12. A timeout returns
        // false, which the callers check.
        return TestSupport::waitFor([&] { return kit.events().contains(applied); });
    }

    // Leaves the entries of the message under test in their order. A case must therefore not use
    // the number 10009 itself, or its own events would vanish from the comparison.
    QStringList eventsWithoutMarker() const
    {
        QStringList out;
        for (const QString& e : kit.events()) {
            if (!e.contains(QLatin1String("10009"))) out << e;
        }
        return out;
    }

private slots:
    void initTestCase()
    {
        // Has to come before the first message is built, because decoding looks the types up in
        // the registry.
        registerCustomMessageTypes();
        server.addUser({10001, 1001, QStringLiteral("2023010101"), {}, QStringLiteral("123456"), 1});
        QVERIFY(server.listen() != 0);
        AppConfig::instance().setBaseUrl(server.baseUrl());
        // The store loads its data over HTTP as user 10001, so a session for that user is opened
        // on the test server and its token stored before the first load.
        NSUserDefaultUtil::storeOSKToken(server.openSession(10001));
        svc().setIMKit(&kit);
        // The current user is held both here and in the session values, and the two have to name
        // the same person.
        svc().setCurUserId(10001);
        AppSessionValues::getInstance().setCurUserId(10001);
        for (const QString& n : {UserInfoNotifications::kAddUserInfo, UserInfoNotifications::kUpdateUserInfo,
                                 UserInfoNotifications::kDeleteUserInfo, UserInfoNotifications::kAddGroupInfo,
                                 UserInfoNotifications::kUpdateGroupInfo, UserInfoNotifications::kUpdateGroupUserInfo,
                                 UserInfoNotifications::kDeleteGroupInfo}) {
            observe(n);
        }
        NotificationCenter::defaultCenter().addObserver(this, ProcessCustomMsgService::kCustomMessageNotification,
                                                        [this](const Notification& n) {
            const IMMessage m = n.object.value<IMMessage>();
            // The marker is announced like any other message and would otherwise add a second
            // "custom" entry to each result.
            if (m.messageUId == QLatin1String("marker")) return;
            // The thread is part of the text. The expected entries say "worker", so an
            // announcement that was first passed on to the GUI thread would fail the comparison.
            kit.add(QStringLiteral("custom %1 from %2 on %3")
                        .arg(m.objectName, m.senderUserId,
                             QThread::currentThread() == qApp->thread() ? QStringLiteral("gui") : QStringLiteral("worker")));
        });
    }

    void init()
    {
        server.clearHandlers();
        QVERIFY(svc().clearLocalCache());
        // The rows share request numbers: 900001 is stored by the first case and has to be absent
        // again when the case without the requester's id begins.
        exec(QStringLiteral("DELETE FROM add_friend_req_tb"));
        exec(QStringLiteral("DELETE FROM join_group_req_tb"));
        // One case binds an e-mail address and the next but one expects none, so the binding has
        // to go as well.
        QVERIFY(BindInfoService::getInstance().clearLocalCache());
        wholeInfo = seedWholeInfo();
        server.setHandler(CommonPaths::kWholeUserInfo, [this](const DevRequest&) {
            return DevReply::success(QJsonObject{{QStringLiteral("userWholeInfo"), wholeInfo}});
        });
        // A failed load sets done but not ok. The wait then ends at once and the check fails,
        // instead of running into the timeout.
        bool done = false, ok = false;
        svc().loadResFromServer([&] { done = ok = true; }, [&](qint64, const QString&) { done = true; });
        QVERIFY(TestSupport::waitFor([&] { return done; }) && ok);
        // Three requests the notices refer to: 77 came from 10005 and is already refused, 78 was
        // sent to 10005 and is open, and 88 is an open request by 10006 to join the user's own
        // group 3002.
        IMRequestService& requests = IMRequestService::getInstance();
        requests.createAddFriendReq(AddFriendReqPO::fromJsonObject(
            obj(R"({"reqId":77,"reqUserId":10005,"recvUserId":10001,"reqInfo":"你好","status":3})")).value());
        requests.createAddFriendReq(AddFriendReqPO::fromJsonObject(
            obj(R"({"reqId":78,"reqUserId":10001,"recvUserId":10005,"status":1})")).value());
        requests.createJoinGroupReq(JoinGroupReqPO::fromJsonObject(
            obj(R"({"reqId":88,"groupId":3002,"userId":10006,"groupReqInfo":"请加我","status":1})")).value());
        // With no screen on display, a deleted friend causes no "kit remove" entry in the dispatch
        // table. The chat tests set a screen themselves.
        AppSessionValues::getInstance().setCurViewController(nullptr);
        // Comes last, so that the events of loading the seed do not count as results of the
        // message.
        kit.clear();
    }

    void dispatchTable_data()
    {
        QTest::addColumn<int>("index");
        // Only the index travels through the test data, because a probe is a function and has no
        // column type. The case names become the row names.
        for (int i = 0; i < cases().size(); ++i) QTest::newRow(cases()[i].name) << i;
    }
    void dispatchTable()
    {
        QFETCH(int, index);
        const Case& c = cases()[index];
        // Catches leftovers of earlier rows and a changed seed before the message can hide them.
        QCOMPARE(c.probe(), c.before);
        const IMMessage message = received(QLatin1String(c.objectName), c.body, c.sender, c.conversationType, c.targetId);
        QVERIFY(dispatch(message));
        QCOMPARE(c.probe(), c.after);
        // "custom_message" first, on the receiving thread, for every sender; then the store's own.
        QStringList expected{QStringLiteral("custom %1 from %2 on worker").arg(QLatin1String(c.objectName), c.sender)};
        expected << c.events;
        // Compares the whole list, so a missing, additional or reordered entry fails the row. For
        // a refused notice exactly the "custom" entry remains.
        QCOMPARE(eventsWithoutMarker(), expected);
    }

    void everyMessageIsAnnounced()
    {
        // A plain chat message and an unregistered type: announced, nothing else.
        QVERIFY(dispatch(received(QStringLiteral("IM:TxtMsg"), R"({"content":"你好"})", QStringLiteral("10002"))));
        QVERIFY(dispatch(received(QStringLiteral("QV:NoSuchMsg"), "{}", QStringLiteral("100"))));
        // The list is not cleared between the two dispatches, so this one comparison covers both
        // messages and their order.
        QCOMPARE(eventsWithoutMarker(), (QStringList{"custom IM:TxtMsg from 10002 on worker",
                                                     "custom QV:NoSuchMsg from 100 on worker"}));
    }

    void chatClosing_data()
    {
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<QString>("body");
        QTest::addColumn<int>("chatType");
        QTest::addColumn<QString>("chatTarget");
        // The chat is on top of the navigation stack in all rows. This column decides whether the
        // session names it as the current screen or names the root screen instead.
        QTest::addColumn<bool>("chatIsCurrent");
        QTest::addColumn<bool>("subclass");
        QTest::addColumn<bool>("closed");
        // Just the removals of conversations. For a lost friend they are expected only together
        // with the closing of the chat, for a lost group in any case.
        QTest::addColumn<QStringList>("kitCalls");
        const QString deleted = QStringLiteral("QV:FriendDeletedMsg");
        const QString friendBody = QStringLiteral(R"({"userId":10002})");
        const QString kick = QStringLiteral("QV:GroupKickMsg");
        const QString kickBody = QStringLiteral(R"({"dealUserId":"20001","dealUserNickName":"王老师","groupInfo":{"groupId":3001}})");
        QTest::newRow("friend's chat on display") << deleted << friendBody << 1 << "10002" << true << false << true
                                                  << QStringList{"kit remove 1/10002"};
        QTest::newRow("another screen on display") << deleted << friendBody << 1 << "10002" << false << false << false
                                                    << QStringList{};
        QTest::newRow("another friend's chat") << deleted << friendBody << 1 << "20001" << true << false << false << QStringList{};
        // The screen has to be exactly the chat class: a class derived from it stays open, and the
        // conversation is kept too.
        QTest::newRow("a subclass of the chat screen") << deleted << friendBody << 1 << "10002" << true << true << false
                                                       << QStringList{};
        // Friend and group numbers are separate ranges of meaning: a group chat with target 10002
        // must survive the deletion of friend 10002, so type and target both have to match.
        QTest::newRow("the group of that number") << deleted << friendBody << 3 << "10002" << true << false << false
                                                  << QStringList{};
        QTest::newRow("group's chat on display") << kick << kickBody << 3 << "3001" << true << false << true
                                                 << QStringList{"kit remove 3/3001"};
        // Differs from the friend's row above: the chat stays open because it is not the current
        // screen, yet the kit still drops the group's conversation.
        QTest::newRow("group's chat behind another screen") << kick << kickBody << 3 << "3001" << false << false << false
                                                            << QStringList{"kit remove 3/3001"};
        QTest::newRow("dismissed group's chat") << QStringLiteral("QV:GroupDismissedMsg") << QStringLiteral(R"({"groupId":3001})")
                                                << 3 << "3001" << true << false << true << QStringList{"kit remove 3/3001"};
    }
    void chatClosing()
    {
        QFETCH(QString, objectName);
        QFETCH(QString, body);
        QFETCH(int, chatType);
        QFETCH(QString, chatTarget);
        QFETCH(bool, chatIsCurrent);
        QFETCH(bool, subclass);
        QFETCH(bool, closed);
        QFETCH(QStringList, kitCalls);
        // A local class cannot have its own Q_OBJECT, so Qt's meta-object calls report it as the
        // parent class. A check by qobject_cast would accept it and close the screen, which the
        // row forbids.
        struct SubChat : ConversationViewController {};
        auto* root = new UIViewController();
        auto* nav = new UINavigationController(root);
        UITabBarController tabs;
        tabs.setViewControllers({nav});
        tabs.view()->resize(375, 667);
        ConversationViewController* chat = subclass ? new SubChat() : new ConversationViewController();
        chat->setConversationType(chatType);
        chat->setTargetId(chatTarget);
        // Set before the push, so that the push hides the tab bar; the closing is later recognised
        // by the bar being back.
        chat->setHidesBottomBarWhenPushed(true);
        nav->pushViewController(chat, false);
        QVERIFY(tabs.isTabBarHidden());
        AppSessionValues::getInstance().setCurViewController(chatIsCurrent ? static_cast<QObject*>(chat) : root);
        // Setting up the screens may already have reached the kit, and only what the message
        // causes is to be compared.
        kit.clear();

        // The group notices are sent by 101 here and by 102 in the table; both are accepted.
        QVERIFY(dispatch(received(objectName, body.toUtf8(), QStringLiteral("101"))));
        if (closed) {
            // The message is handled on the worker, but the screens belong to the GUI thread. The
            // closing may come after the marker, so the check is repeated while events are
            // processed.
            QTRY_COMPARE(nav->viewControllers().size(), 1);
            QVERIFY(!tabs.isTabBarHidden());
        } else {
            // The closing would have been queued before the marker's effect; it is not there.
            QCoreApplication::processEvents();
            QCOMPARE(nav->viewControllers().size(), 2);
            QVERIFY(tabs.isTabBarHidden());
        }
        // The announcements and notes are covered by the dispatch table, so here they are left out
        // and just the removals compared.
        QStringList removals;
        for (const QString& e : eventsWithoutMarker()) {
            if (e.startsWith(QLatin1String("kit remove"))) removals << e;
        }
        QCOMPARE(removals, kitCalls);
        // The tab controller is gone when this function returns, so the session must not go on
        // naming one of its screens.
        AppSessionValues::getInstance().setCurViewController(nullptr);
    }
};

// The test class is declared in a source file, so the output of moc has to be included below it
// for its meta-object to be defined.
SA_TEST_MAIN(TstProcessCustomMsg)
#include "tst_process_custom_msg.moc"
