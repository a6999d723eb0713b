// The whole user information service against the devserver: the load in one transaction,
// the restore, the confirmed changes (server success, refusal, failing local write), the
// changes that received messages make, and the names the messaging kit is given.
#include "support/TestSupport.h"
#include "devserver/DevServer.h"
#include "foundation/net/CommonHttpTool.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/KeyedArchiverUtil.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/notification/NotificationCenter.h"
#include "session/db/DBHelper.h"
#include "session/db/IMRequestService.h"
#include "session/service/IMHttpTool.h"
#include "session/service/IMKitBridge.h"
#include "session/service/WholeUserInfoParts.h"
#include "session/service/WholeUserInfoService.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QScopeGuard>
#include <QThread>

namespace {
using Svc = WholeUserInfoService;

using TestSupport::obj;

// The session every case starts from: student 10001 with two friends (10002 with a remark,
// 10003 without), group 501 (10001 owner, 10002 card "副班长", 10004 no card, 10007 card
// "学委"), and a system user.
QJsonObject seedWholeInfo()
{
    // Many expected numbers below come from this reply. It names six different users (10001,
    // 10002, 10003, 10004, 10007 and 9000), so a load leaves six rows in use_info_tb, and one
    // group with four members. It has no staff information, so the staff archive stays absent.
    // Adding a user or a member here changes the counts in loadWritesEverything,
    // pieceNotTakenIsLoadedWhole, unreadableElementKeepsTheStoredSession and several entries of
    // changes().
    return obj(R"({
      "userInfo": {"userId": 10001, "userNickName": "小明", "userPortrait": "/p/10001.png", "ryToken": "old"},
      "userFriendsList": [
        {"userId": 10002, "userNickName": "王芳", "userPortrait": "/p/10002.png", "friendsType": 1, "friendsDesc": "芳芳"},
        {"userId": 10003, "userNickName": "张伟", "friendsType": 1, "friendsDesc": ""}
      ],
      "userGroupList": [
        {"groupId": 501, "groupName": "班委", "groupFlag": "/g/501.png", "groupType": 2, "groupTypeName": "班级",
         "groupTagsId": "1", "groupTagsName": "学习", "crtUserId": 10001,
         "groupUserList": [
           {"userId": 10001, "userNickName": "小明", "groupUserRole": 1, "groupUserStatus": 2, "groupUserDesc": ""},
           {"userId": 10002, "userNickName": "王芳", "groupUserRole": 3, "groupUserStatus": 2, "groupUserDesc": "副班长"},
           {"userId": 10004, "userNickName": "李雷", "groupUserRole": 3, "groupUserStatus": 2, "groupUserDesc": ""},
           {"userId": 10007, "userNickName": "韩梅梅", "groupUserRole": 3, "groupUserStatus": 2, "groupUserDesc": "学委"}
         ]}
      ],
      "userHideList": [{"userId": 9000, "userNickName": "系统通知"}],
      "sysRoleList": [{"roleId": 1, "roleCd": "STD", "roleName": "学生", "roleDesc": "学生"}],
      "sysUserInfo": {"userId": 10001, "userType": 1, "schoolId": 1001, "joinId": 3001},
      "curTerm": {"schoolId": 1001, "termId": 12, "termName": "2016秋", "beginTime": "2016-09-01", "endTime": "2017-01-15"},
      "studentInfo": {"stdId": 3001, "stdCd": "2023010101", "stdName": "李小明"}
    })");
}

// The pointer is dereferenced unchecked, so the helpers below need DBHelper to have its queue by
// the time they are called.
DBQueue& queue()
{
    return *DBHelper::getDatabaseQueue();
}

// Runs one statement and gives its result. The local is filled through a reference, so this relies
// on inDatabase running the block before it returns. Callers that need a trigger in place wrap the
// call in QVERIFY; init() ignores the result of its clean-up statements.
bool exec(const QString& sql)
{
    bool ok = false;
    queue().inDatabase([&](DBDatabase& db) { ok = db.executeUpdate(sql); });
    return ok;
}

// The first column of the first row as text ("-" when there is no row, "null" for NULL).
QString value(const QString& sql)
{
    QString v = QStringLiteral("-");
    queue().inDatabase([&](DBDatabase& db) {
        DBResultSet rs = db.executeQuery(sql);
        if (rs.next()) {
            // The column is looked up by name, so a query passed in has to end its expression with
            // AS v. In SQL a NULL joined with || makes the whole text NULL, which would read as
            // "null" here; queries that join nullable columns therefore wrap them in ifnull.
            const auto t = rs.stringForColumn("v");
            v = t ? *t : QStringLiteral("null");
        }
    });
    return v;
}

// The table name is put into the statement as text because SQL cannot bind an identifier; callers
// pass fixed names. The count comes back as text, so it is compared with "6", not 6, and can be
// joined straight into a probe.
QString count(const char* table)
{
    return value(QStringLiteral("SELECT count(*) AS v FROM %1").arg(QLatin1String(table)));
}

// Which of the five archive files are on disk, in their order.
QStringList archiveFiles()
{
    QStringList present;
    // The order of this list is the order of the result, and expected lists follow it. After the
    // seed load the result is SYS_ROLE_LIST, SYS_USER_INFO, CURRENT_TERM_INFO, STUDENT_INFO: four
    // of the five, as the seed has no staff information.
    for (const QString& file : {Svc::kSysRoleListFile, Svc::kSysUserInfoFile, Svc::kCurrentTermFile, Svc::kStaffInfoFile,
                                Svc::kStudentInfoFile}) {
        if (KeyedArchiverUtil::getDataFromFile(file)) present << file;
    }
    return present;
}

// Writes down each call the service makes to the messaging kit as one line of text. The
// notifications caught by observe() go into the same list, so a comparison with it checks the
// order between kit calls and notifications as well as their content.
struct Recorder : IMKitBridge {
    QStringList events;
    std::function<QString()> probe;   // the state each event sees
    // The probe runs at the moment of the event, not at the end of the case. An own nick name
    // change must give "kit user 10001 阿明 /p/10001.png | 阿明|阿明|阿明"; a service that told the kit
    // before changing the row or the maps would show 小明 after the bar and fail.
    void add(const QString& e) { events << (probe ? e + QStringLiteral(" | ") + probe() : e); }
    void refreshUserInfoCache(const RongUserInfo& i, const QString& id) override
    {
        // The three texts are filled in by one arg call, which replaces the markers in a single
        // pass. With chained calls, a percent sign followed by a digit inside a name would be
        // taken for a marker.
        add(QStringLiteral("kit user %1 %2 %3").arg(id, i.name, i.portraitUri));
    }
    void refreshGroupInfoCache(const RongGroupInfo& i, const QString& id) override
    {
        add(QStringLiteral("kit group %1 %2").arg(id, i.groupName));
    }
    // The user comes before the group in the parameters but after it in the text: member 10002 of
    // group 501 reads "501/10002". The portrait is not written down, so the cases do not check it
    // for members.
    void refreshGroupUserInfoCache(const RongUserInfo& i, const QString& userId, const QString& groupId) override
    {
        add(QStringLiteral("kit member %1/%2 %3").arg(groupId, userId, i.name));
    }
    void removeConversation(int type, const QString& id) override
    {
        // The expected events show type 1 for the chat with a friend and 3 for that of a group.
        // Chaining is harmless here because the number goes in first and cannot bring a new
        // marker.
        add(QStringLiteral("kit remove %1/%2").arg(type).arg(id));
    }
};

// One instance serves all cases, so its maps and current user carry over from one case to the
// next. init() is what puts them back; a case that changes them need not tidy up.
Svc& svc()
{
    return Svc::getInstance();
}

// Reads the all-users map only, never the table, so a probe can set it beside value() and show
// both sides of a change. "-" means no map or no such user, "null" a user without a nick name.
QString userNick(qint64 id)
{
    const auto& all = svc().curAllUserDict();
    const UserInfoPtr u = all ? all->value(id) : nullptr;
    return u ? u->userNickName.value_or(QStringLiteral("null")) : QStringLiteral("-");
}

// Three results have to be told apart: "-" is no friend, "null" a friend whose remark was never
// set, and an empty text a remark that is set but empty. Seeded friend 10003 gives the empty text;
// 10005, accepted without a remark, gives "null".
QString friendDesc(qint64 id)
{
    const auto& f = svc().curUserFriendDict();
    const FriendInfoPtr p = f ? f->value(id) : nullptr;
    return p ? p->friendsDesc.value_or(QStringLiteral("null")) : QStringLiteral("-");
}

// Looks in the map only, unlike getGroupInfoById, which can also build a group from the database.
// That is why a null result here proves the group has left memory. Probes that read fields of
// group 501 do so unchecked and rely on the seed having loaded it.
GroupInfoPtr group(qint64 id)
{
    const auto& g = svc().curUserGroupDict();
    return g ? g->value(id) : nullptr;
}

// Gives role and card as "role:card". A missing card and an empty one read the same: 10004 gives
// "3:" either way, matching the ifnull in rel(), so the two texts can be compared side by side.
QString member(qint64 groupId, qint64 memberId)
{
    const GroupUserInfoPtr m = svc().getGroupUserInfoByGroupId(groupId, memberId);
    return m ? QStringLiteral("%1:%2").arg(m->groupUserRole.value_or(0)).arg(m->groupUserDesc.value_or(QString()))
             : QStringLiteral("-");
}

// The stored counterpart of member(), in the same form. Giving 10004 the card 体委 must turn "3:|3:"
// into "3:体委|3:体委", the row first and then memory. A membership without a row gives "-".
QString rel(qint64 groupId, qint64 memberId)
{
    return value(QStringLiteral("SELECT groupUserRole || ':' || ifnull(groupUserDesc,'') AS v FROM group_relation_tb "
                                "WHERE groupId=%1 AND memberId=%2").arg(groupId).arg(memberId));
}

// One change of the service with what it must do under the three outcomes of confirmedChanges. The
// state in before must hold at the start and again after a refusal or a failed write; the state in
// after is expected only once the server has agreed.
struct Change {
    const char* name;
    QString path;
    std::function<void(Svc::Done, Svc::Failure)> act;
    std::function<QString()> probe;   // rows, then memory
    QString before;
    QString after;
    // An empty list is a claim too: the change must then reach neither the kit nor any observer,
    // as with the own telephone or a refused request.
    QStringList events;               // kit calls and notifications on success, in order
    // The trigger has to be called t, since init() drops it by that name. RAISE(ABORT) makes the
    // matching statement fail, and the change must then report localText with code -1.
    QString trigger;                  // makes the change's local write fail
    QString localText;
    // The defaults are the code and text the handler in confirmedChanges refuses with, so they
    // state that a refusal is passed on unchanged. Deleting a friend differs: it reports -1 and a
    // text of its own, and its entry overrides both fields.
    qint64 refusedCode = 512;         // what a refusal reports
    QString refusedText = QStringLiteral("操作失败");
};

// The list is built once and lives until the program ends, so confirmedChanges can keep a
// reference to an entry while callbacks run. Entries are found by index, since the data table
// carries only the number; a new entry gets its three rows without further work.
const QList<Change>& changes()
{
    // A trigger should hit the last write of its change where there are several. For the own home
    // it fires only on UPDATE OF userHomeName, so the write of the code 420100 succeeds first and
    // must be undone: the probe has to read "null,null|0,null" again, not "420100,null|0,null".
    static const QList<Change> list = {
        {"own nick name", IMPaths::kUpdateUserInfo,
         [](auto ok, auto ko) { svc().updateMyNickname(QStringLiteral("阿明"), ok, ko); },
         [] { return value("SELECT userNickName AS v FROM use_info_tb WHERE userId=10001") + "|" +
                     svc().curUserInfo()->userNickName.value_or("") + "|" + userNick(10001); },
         "小明|小明|小明", "阿明|阿明|阿明", {"kit user 10001 阿明 /p/10001.png"},
         "CREATE TRIGGER t BEFORE UPDATE ON use_info_tb BEGIN SELECT RAISE(ABORT,'x'); END", "保存昵称失败"},
        {"own portrait", IMPaths::kUpdateUserInfo,
         [](auto ok, auto ko) { svc().updateMyPortrait(QStringLiteral("/p/new.png"), ok, ko); },
         [] { return value("SELECT userPortrait AS v FROM use_info_tb WHERE userId=10001") + "|" +
                     svc().curUserInfo()->userPortrait.value_or(""); },
         "/p/10001.png|/p/10001.png", "/p/new.png|/p/new.png", {"kit user 10001 小明 /p/new.png"},
         "CREATE TRIGGER t BEFORE UPDATE ON use_info_tb BEGIN SELECT RAISE(ABORT,'x'); END", "保存头像失败"},
        {"own telephone: kit untouched", IMPaths::kUpdateUserInfo,
         [](auto ok, auto ko) { svc().updateMyTel(QStringLiteral("13800000000"), ok, ko); },
         [] { return value("SELECT userTel AS v FROM use_info_tb WHERE userId=10001") + "|" +
                     svc().curUserInfo()->userTel.value_or("null"); },
         "null|null", "13800000000|13800000000", {},
         "CREATE TRIGGER t BEFORE UPDATE ON use_info_tb BEGIN SELECT RAISE(ABORT,'x'); END", "保存电话失败"},
        {"own home: name write fails, code rolled back", IMPaths::kUpdateUserInfo,
         [](auto ok, auto ko) { svc().updateMyHome(420100, QStringLiteral("武汉"), ok, ko); },
         [] { return value("SELECT ifnull(userHome,'null') || ',' || ifnull(userHomeName,'null') AS v FROM use_info_tb WHERE userId=10001") +
                     "|" + QString::number(svc().curUserInfo()->userHome.value_or(0)) + "," + svc().curUserInfo()->userHomeName.value_or("null"); },
         "null,null|0,null", "420100,武汉|420100,武汉", {},
         "CREATE TRIGGER t BEFORE UPDATE OF userHomeName ON use_info_tb BEGIN SELECT RAISE(ABORT,'x'); END", "保存家乡名称失败"},
        {"agree to a friend request", IMPaths::kDealFriendReq,
         [](auto ok, auto ko) {
             // Request 77 is stored by init() with status 1, and 10005 is not in the seed, hence
             // the state "1|-|-|-" before. Agreeing (2) must update the request, add the relation,
             // and put the user into both maps; no remark is given, so the friend's remark reads
             // "null".
             BaseUserInfoBO u;
             u.userId = 10005;
             u.userNickName = QStringLiteral("赵六");
             svc().dealFriendReq(77, 2, u, ok, ko);
         },
         [] { return value("SELECT status AS v FROM add_friend_req_tb WHERE reqId=77") + "|" +
                     value("SELECT friendsType AS v FROM user_relation_tb WHERE relatedId=10005") + "|" +
                     friendDesc(10005) + "|" + userNick(10005); },
         "1|-|-|-", "2|1|null|赵六", {"note add_user_info 10005"},
         "CREATE TRIGGER t BEFORE INSERT ON user_relation_tb BEGIN SELECT RAISE(ABORT,'x'); END", "增加好友失败"},
        {"refuse a friend request: status only", IMPaths::kDealFriendReq,
         [](auto ok, auto ko) {
             // Refusing (3) may touch the request only. The probe counts use_info_tb to show that:
             // six rows before and six after, so the refused user was not stored.
             BaseUserInfoBO u;
             u.userId = 10005;
             svc().dealFriendReq(77, 3, u, ok, ko);
         },
         [] { return value("SELECT status AS v FROM add_friend_req_tb WHERE reqId=77") + "|" + count("use_info_tb") + "|" + friendDesc(10005); },
         "1|6|-", "3|6|-", {},
         "CREATE TRIGGER t BEFORE UPDATE ON add_friend_req_tb BEGIN SELECT RAISE(ABORT,'x'); END", "本地处理请求失败"},
        {"empty remark: nick name in the user cache, card in the group", IMPaths::kUpdateFriendsDesc,
         [](auto ok, auto ko) { svc().updateFriendDesc(QString(), 10002, ok, ko); },
         [] { return value("SELECT friendsDesc AS v FROM user_relation_tb WHERE relatedId=10002") + "|" + friendDesc(10002); },
         "芳芳|芳芳", "|", {"kit user 10002 王芳 /p/10002.png", "kit member 501/10002 副班长", "note update_user_info 10002"},
         "CREATE TRIGGER t BEFORE UPDATE ON user_relation_tb BEGIN SELECT RAISE(ABORT,'x'); END", "修改备注失败"},
        {"delete a friend: chat removed after the server", IMPaths::kDeleteFriends,
         [](auto ok, auto ko) { svc().deleteFriendById(10003, ok, ko); },
         [] { return value("SELECT friendsType AS v FROM user_relation_tb WHERE relatedId=10003") + "|" + friendDesc(10003) +
                     "|" + userNick(10003); },
         "1||张伟", "2|-|张伟", {"kit remove 1/10003", "note delete_user_info 10003"},
         "CREATE TRIGGER t BEFORE UPDATE ON user_relation_tb BEGIN SELECT RAISE(ABORT,'x'); END", "删除好友失败",
         -1, QStringLiteral("删除好友失败")},
        {"edit a group", IMPaths::kUpdateGroupInfo,
         [](auto ok, auto ko) {
             // The tags are passed as numbers and stored joined by commas, so 3, 7 and 12 become
             // "3,7,12". No type name is given although the type changes to 4; the name already
             // stored, 班级, has to stay in the row and in memory.
             BaseGroupInfo g;
             g.groupId = 501;
             g.groupName = QStringLiteral("新班委");
             g.groupType = 4;
             svc().modifyWholeGroupInfo(g, {3, 7, 12}, ok, ko);
         },
         [] { return value("SELECT groupName || ',' || groupTagsId || ',' || groupTypeName AS v FROM group_info_tb WHERE groupId=501") +
                     "|" + group(501)->groupName.value_or("") + "," + group(501)->groupTagsId.value_or("") + "," +
                     group(501)->groupTypeName.value_or(""); },
         "班委,1,班级|班委,1,班级", "新班委,3,7,12,班级|新班委,3,7,12,班级", {"note update_group_info 501", "kit group 501 新班委"},
         "CREATE TRIGGER t BEFORE UPDATE ON group_info_tb BEGIN SELECT RAISE(ABORT,'x'); END", "更新群组信息失败"},
        {"dismiss a group: every membership goes", IMPaths::kDeleteGroup,
         [](auto ok, auto ko) { svc().dismissGroup(501, ok, ko); },
         [] { return count("group_info_tb") + "," + count("group_relation_tb") + "|" + (group(501) ? "501" : "-"); },
         "1,4|501", "0,0|-", {"kit remove 3/501", "note delete_group_info 501"},
         "CREATE TRIGGER t BEFORE DELETE ON group_relation_tb BEGIN SELECT RAISE(ABORT,'x'); END", "解散群组失败"},
        {"leave a group", IMPaths::kQuitGroup,
         [](auto ok, auto ko) { svc().quitGroup(501, ok, ko); },
         [] { return count("group_info_tb") + "," + count("group_relation_tb") + "|" + (group(501) ? "501" : "-"); },
         "1,4|501", "0,0|-", {"kit remove 3/501", "note delete_group_info 501"},
         "CREATE TRIGGER t BEFORE DELETE ON group_info_tb BEGIN SELECT RAISE(ABORT,'x'); END", "退出群组失败"},
        {"agree to a join request", IMPaths::kDealGroupReq,
         [](auto ok, auto ko) {
             // Request 88 is stored by init(). Agreeing records who decided, here the current user
             // 10001 with the nick name 小明, and adds 10006 as a member with role 3 and no card,
             // which both rel() and member() show as "3:".
             BaseUserInfoBO u;
             u.userId = 10006;
             u.userNickName = QStringLiteral("钱七");
             svc().dealJoinGroupReq(88, 501, u, 2, ok, ko);
         },
         [] { return value("SELECT status || ',' || ifnull(dealUserId,'null') || ',' || ifnull(dealUserNickname,'null') AS v FROM join_group_req_tb WHERE reqId=88") +
                     "|" + rel(501, 10006) + "|" + member(501, 10006) + "|" + userNick(10006); },
         "1,null,null|-|-|-", "2,10001,小明|3:|3:|钱七", {"note update_group_user_info 501"},
         "CREATE TRIGGER t BEFORE INSERT ON group_relation_tb BEGIN SELECT RAISE(ABORT,'x'); END", "新增用户关系失败"},
        {"refuse a join request", IMPaths::kDealGroupReq,
         [](auto ok, auto ko) {
             // A refusal also records who decided, so dealUserId goes from null to 10001 although
             // no member is added.
             BaseUserInfoBO u;
             u.userId = 10006;
             svc().dealJoinGroupReq(88, 501, u, 3, ok, ko);
         },
         [] { return value("SELECT status || ',' || ifnull(dealUserId,'null') AS v FROM join_group_req_tb WHERE reqId=88") + "|" + member(501, 10006); },
         "1,null|-", "3,10001|-", {},
         "CREATE TRIGGER t BEFORE UPDATE ON join_group_req_tb BEGIN SELECT RAISE(ABORT,'x'); END", "操作群组申请失败"},
        {"kick a member: the user stays known", IMPaths::kDeleteGroupUser,
         [](auto ok, auto ko) { svc().kickMemberFromGroup(501, 10004, ok, ko); },
         [] { return rel(501, 10004) + "|" + member(501, 10004) + "|" + userNick(10004); },
         "3:|3:|李雷", "-|-|李雷", {"note update_group_user_info 501"},
         "CREATE TRIGGER t BEFORE DELETE ON group_relation_tb BEGIN SELECT RAISE(ABORT,'x'); END", "移出成员失败"},
        {"make a manager", IMPaths::kUpdateGroupUserRole,
         [](auto ok, auto ko) { svc().promoteMember(10004, 501, 2, ok, ko); },
         [] { return rel(501, 10004) + "|" + member(501, 10004); },
         "3:|3:", "2:|2:", {"note update_group_user_info 501"},
         "CREATE TRIGGER t BEFORE UPDATE ON group_relation_tb BEGIN SELECT RAISE(ABORT,'x'); END", "群组角色变更失败"},
        {"card of a member", IMPaths::kUpdateGroupUserDesc,
         [](auto ok, auto ko) { svc().changeGroupUserDesc(QStringLiteral("体委"), 501, 10004, 10001, ok, ko); },
         [] { return rel(501, 10004) + "|" + member(501, 10004); },
         "3:|3:", "3:体委|3:体委", {"kit member 501/10004 体委", "note update_group_user_info 501"},
         "CREATE TRIGGER t BEFORE UPDATE ON group_relation_tb BEGIN SELECT RAISE(ABORT,'x'); END", "设置群名片失败"},
        {"card of a friend with a remark: the remark keeps winning", IMPaths::kUpdateGroupUserDesc,
         [](auto ok, auto ko) { svc().changeGroupUserDesc(QStringLiteral("班长"), 501, 10002, 10001, ok, ko); },
         [] { return rel(501, 10002) + "|" + member(501, 10002); },
         "3:副班长|3:副班长", "3:班长|3:班长", {"kit member 501/10002 芳芳", "note update_group_user_info 501"},
         "CREATE TRIGGER t BEFORE UPDATE ON group_relation_tb BEGIN SELECT RAISE(ABORT,'x'); END", "设置群名片失败"},
    };
    return list;
}

// The data table carries these as int, which QFETCH can read without registering a type.
// LocalWriteFails ends before a request is sent; the other two differ only in the handler's
// answer.
enum Outcome { ServerAgrees, ServerRefuses, LocalWriteFails };
} // namespace

// The cases share one server, one recorder, the service's single instance and its database.
// initTestCase connects them once; init() then rebuilds rows, maps, handlers and events before
// each case and each data row, so cases may leave all of these changed. The load cases edit
// wholeInfo and load again, while the others start from the session that init() has loaded.
class TstWholeUserInfoService : public QObject {
    Q_OBJECT
    DevServer server;
    // Its address is given to the service once, in initTestCase, so it has to stay in place for as
    // long as cases run.
    Recorder kit;
    // The handler set in init() reads this at each request. A case changes the next reply by
    // changing this object before load(), without setting a handler of its own.
    QJsonObject wholeInfo;

    // Turns a notification into a line such as "note update_group_info 501" in the recorder's
    // list. The object may be an id or one of three kinds of shared record, so the id is dug out
    // here and expected events need not say which form was sent.
    void observe(const QString& name)
    {
        NotificationCenter::defaultCenter().addObserver(this, name, [this, name](const Notification& n) {
            QString id;
            // canConvert alone is not enough, since a variant can offer conversion to a number
            // from other types, such as a text. The type is therefore checked as well. For the
            // records, value() gives a null pointer when the variant holds another type, so they
            // are tried one after the other.
            if (n.object.canConvert<qint64>() && n.object.userType() == QMetaType::LongLong) id = QString::number(n.object.toLongLong());
            else if (auto g = n.object.value<GroupInfoPtr>()) id = QString::number(g->groupId.value_or(0));
            else if (auto f = n.object.value<FriendInfoPtr>()) id = QString::number(f->userId.value_or(0));
            else if (auto u = n.object.value<UserInfoPtr>()) id = QString::number(u->userId.value_or(0));
            else id = QStringLiteral("none");
            kit.add(QStringLiteral("note %1 %2").arg(name, id));
        });
    }

    // Starts a load and waits for either callback. It is true only when the success callback ran;
    // on failure the error reads like "-1 保存好友关系失败". On success the error text is left untouched,
    // which loadReplyEdges relies on when it compares it with an empty text.
    bool load(QString* error = nullptr)
    {
        bool done = false, ok = false;
        svc().loadResFromServer([&] { done = ok = true; },
                                [&](qint64 code, const QString& m) { done = true; if (error) *error = QString::number(code) + " " + m; });
        return TestSupport::waitFor([&] { return done; }) && ok;
    }

    // Calls are counted rather than flagged, so that a change which reports twice, or reports both
    // success and failure, is caught by the check that the sum is exactly 1.
    struct Result {
        int successes = 0, failures = 0;
        qint64 code = 0;
        QString message;
    };

private slots:
    void initTestCase()
    {
        server.addUser({10001, 1001, QStringLiteral("2023010101"), {}, QStringLiteral("123456"), 1});
        QVERIFY(server.listen() != 0);
        AppConfig::instance().setBaseUrl(server.baseUrl());
        // The session is opened directly on the server and its token stored, so the cases start
        // signed in as 10001 without going through a login.
        NSUserDefaultUtil::storeOSKToken(server.openSession(10001));
        svc().setIMKit(&kit);
        svc().setCurUserId(10001);
        for (const QString& n : {UserInfoNotifications::kAddUserInfo, UserInfoNotifications::kUpdateUserInfo,
                                 UserInfoNotifications::kDeleteUserInfo, UserInfoNotifications::kAddGroupInfo,
                                 UserInfoNotifications::kUpdateGroupInfo, UserInfoNotifications::kUpdateGroupUserInfo,
                                 UserInfoNotifications::kDeleteGroupInfo}) {
            observe(n);
        }
    }

    // The order matters. The seed is loaded into an emptied cache, the two requests are added
    // next, and the recorded events are thrown away at the end, so that a case sees only what it
    // causes itself.
    void init()
    {
        server.clearHandlers();
        server.clearRequests();
        // This comes before the cache is cleared: a trigger left by the previous row may refuse
        // deletes on the group tables, and clearLocalCache() would then fail.
        exec("DROP TRIGGER IF EXISTS t");
        QVERIFY(svc().clearLocalCache());
        // Clearing the cache keeps received requests (see clearKeepsRequests), so the two request
        // tables are emptied by hand. Otherwise 77 and 88 would still be there with the status the
        // previous case gave them.
        exec("DELETE FROM add_friend_req_tb");
        exec("DELETE FROM join_group_req_tb");
        wholeInfo = seedWholeInfo();
        server.setHandler(CommonPaths::kWholeUserInfo, [this](const DevRequest&) {
            return DevReply::success(QJsonObject{{QStringLiteral("userWholeInfo"), wholeInfo}});
        });
        QString error;
        QVERIFY2(load(&error), qPrintable(error));
        IMRequestService::getInstance().createAddFriendReq(AddFriendReqPO::fromJsonObject(
            obj(R"({"reqId":77,"reqUserId":10005,"recvUserId":10001,"reqInfo":"你好","status":1})")).value());
        IMRequestService::getInstance().createJoinGroupReq(JoinGroupReqPO::fromJsonObject(
            obj(R"({"reqId":88,"groupId":501,"userId":10006,"groupReqInfo":"请加我","status":1})")).value());
        // Whatever the load and the set-up recorded is dropped, and the probe is removed, so cases
        // that set none compare bare events without the state behind them.
        kit.events.clear();
        kit.probe = nullptr;
    }

    // ---------------- confirmed changes ----------------

    void confirmedChanges_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("outcome");
        for (int i = 0; i < changes().size(); ++i) {
            const QByteArray name = changes()[i].name;
            QTest::newRow((name + ": server agrees").constData()) << i << int(ServerAgrees);
            QTest::newRow((name + ": server refuses").constData()) << i << int(ServerRefuses);
            QTest::newRow((name + ": local write fails").constData()) << i << int(LocalWriteFails);
        }
    }

    void confirmedChanges()
    {
        QFETCH(int, index);
        QFETCH(int, outcome);
        const Change& c = changes()[index];
        // Checked first so that a wrong starting state shows up here, and not as a change that
        // seems to have worked or to have been undone.
        QCOMPARE(c.probe(), c.before);

        bool transactionOpenDuringRequest = false;
        server.setHandler(c.path, [&](const DevRequest&) {
            // Looks at the connection while the service waits for the answer. The writes are tried
            // before the request is sent, and that trial must be over by now: a transaction left
            // open for the length of a network call would hold up or swallow the writes of others.
            queue().inDatabase([&](DBDatabase& db) { transactionOpenDuringRequest = db.isInTransaction(); });
            return outcome == ServerAgrees ? DevReply::success()
                                           : DevReply::failure(512, QStringLiteral("操作失败"));
        });
        if (outcome == LocalWriteFails) QVERIFY(exec(c.trigger));
        // Set only after the starting state was checked and the trigger created, and before the
        // change starts, so that each event from here on carries the state it was sent in.
        kit.probe = c.probe;

        Result r;
        c.act([&] { ++r.successes; }, [&](qint64 code, const QString& m) { ++r.failures; r.code = code; r.message = m; });
        if (outcome == LocalWriteFails) {
            // Reported before the call returns; nothing was sent.
            QCOMPARE(r.failures, 1);
            QCOMPARE(r.code, qint64(-1));
            QCOMPARE(r.message, c.localText);
            // Gives a request that was wrongly sent time to arrive. Without the wait the count
            // could be 0 merely because the server had not yet read it.
            QTest::qWait(50);
            QCOMPARE(server.requestCount(c.path), 0);
        } else {
            QVERIFY(TestSupport::waitFor([&] { return r.successes + r.failures > 0; }));
            QVERIFY(!transactionOpenDuringRequest);
        }
        // Holds for all three outcomes: exactly one callback, once.
        QCOMPARE(r.successes + r.failures, 1);

        if (outcome == ServerAgrees) {
            QCOMPARE(r.successes, 1);
            QCOMPARE(c.probe(), c.after);
            QStringList expected;
            // Each event must already see the final state. For a deleted friend both lines end in
            // " | 2|-|张伟": the row is marked, the friend is gone from the map and the user is
            // still known, before the chat is removed and before observers are told.
            for (const QString& e : c.events) expected << e + QStringLiteral(" | ") + c.after;
            QCOMPARE(kit.events, expected);
        } else {
            if (outcome == ServerRefuses) {
                QCOMPARE(r.code, c.refusedCode);
                QCOMPARE(r.message, c.refusedText);
            }
            QCOMPARE(c.probe(), c.before);
            QCOMPARE(kit.events, QStringList());
        }
    }

    // The home name is for the device alone. The whole parameters are compared, so a name sent
    // along, or any other extra key, fails the case even though the code is right.
    void homeSendsTheCodeOnly()
    {
        server.setHandler(IMPaths::kUpdateUserInfo, [](const DevRequest&) { return DevReply::success(); });
        bool ok = false;
        svc().updateMyHome(420100, QStringLiteral("武汉"), [&] { ok = true; }, nullptr);
        QVERIFY(TestSupport::waitFor([&] { return ok; }));
        QCOMPARE(server.lastRequest(IMPaths::kUpdateUserInfo)->params,
                 obj(R"({"userInfo":{"userId":10001,"userHome":420100}})"));
    }

    void failedFinalCommitIsAFailure()
    {
        // The writes pass the trial; between the trial and the server's answer another writer
        // makes them impossible. The change must not report success.
        server.setHandler(IMPaths::kUpdateFriendsDesc, [](const DevRequest&) {
            exec("CREATE TRIGGER t BEFORE UPDATE ON user_relation_tb BEGIN SELECT RAISE(ABORT,'x'); END");
            return DevReply::success();
        });
        Result r;
        svc().updateFriendDesc(QStringLiteral("老张"), 10003, [&] { ++r.successes; },
                               [&](qint64 code, const QString& m) { ++r.failures; r.code = code; r.message = m; });
        QVERIFY(TestSupport::waitFor([&] { return r.successes + r.failures > 0; }));
        QCOMPARE(r.failures, 1);
        QCOMPARE(r.code, qint64(-1));
        QCOMPARE(r.message, QStringLiteral("修改备注失败"));
        // An empty text and not "-": 10003 is still a friend and keeps the empty remark of the
        // seed. The new remark 老张 must not be in memory after the failed write.
        QCOMPARE(friendDesc(10003), QString());
        QCOMPARE(kit.events, QStringList());
    }

    // Creating a group has a table of its own because its id comes only with the server's answer.
    // The rows cannot be tried beforehand as the changes above are, so a failing local write is
    // reported after the server has already agreed.
    void createGroup_data()
    {
        QTest::addColumn<bool>("localFails");
        QTest::newRow("stored with the creator as owner") << false;
        QTest::newRow("local write fails: absent on the device") << true;
    }

    void createGroup()
    {
        QFETCH(bool, localFails);
        server.setHandler(IMPaths::kCreateGroup, [](const DevRequest&) {
            return DevReply::success(obj(R"({"groupWholeInfo":{"groupId":601,"groupName":"新群","crtUserId":10001,
                "groupUserList":[{"userId":10001,"userNickName":"小明","groupUserRole":1,"groupUserStatus":2}]}})"));
        });
        // Only the membership insert fails. The later check that group_info_tb has no row for 601
        // therefore shows that the group's own row was not left behind without its members.
        if (localFails) QVERIFY(exec("CREATE TRIGGER t BEFORE INSERT ON group_relation_tb BEGIN SELECT RAISE(ABORT,'x'); END"));
        BaseGroupInfo g;
        g.crtUserId = 10001;
        g.groupName = QStringLiteral("新群");
        Result r;
        svc().createGroup(g, {}, [&] { ++r.successes; }, [&](qint64 code, const QString& m) { ++r.failures; r.code = code; r.message = m; });
        QVERIFY(TestSupport::waitFor([&] { return r.successes + r.failures > 0; }));
        if (localFails) {
            QCOMPARE(r.code, qint64(-1));
            QCOMPARE(r.message, QStringLiteral("创建群组失败"));
            QVERIFY(!group(601));
            QCOMPARE(value("SELECT count(*) AS v FROM group_info_tb WHERE groupId=601"), QStringLiteral("0"));
            QCOMPARE(kit.events, QStringList());
        } else {
            QCOMPARE(r.successes, 1);
            QCOMPARE(rel(601, 10001), QStringLiteral("1:"));
            QVERIFY(group(601) && group(601)->groupMemberDict->contains(10001));
            // No probe is set in this case, so the event stands bare. Only the notification is
            // expected; creating a group makes no call to the kit.
            QCOMPARE(kit.events, QStringList{"note add_group_info 601"});
        }
    }

    // ---------------- the whole-user load ----------------

    void loadWritesEverything()
    {
        QCOMPARE(count("use_info_tb"), QStringLiteral("6"));
        // Three rows for two friends: the own user gets a relation row as well, the one with
        // friendsType 3 that the trigger in loadRollsBackEntirely aims at.
        QCOMPARE(count("user_relation_tb"), QStringLiteral("3"));
        QCOMPARE(count("group_info_tb"), QStringLiteral("1"));
        QCOMPARE(count("group_relation_tb"), QStringLiteral("4"));
        // One row per user; the all-users map holds the friend object, the group the member.
        QCOMPARE(value("SELECT count(*) AS v FROM use_info_tb WHERE userId=10002"), QStringLiteral("1"));
        QVERIFY(std::dynamic_pointer_cast<FriendUserInfoBO>(svc().curAllUserDict()->value(10002)));
        // Comparing shared pointers compares addresses, so this asks for one shared object and not
        // for equal contents. A change to the friend must be visible through both maps.
        QCOMPARE(svc().curAllUserDict()->value(10002), UserInfoPtr(svc().curUserFriendDict()->value(10002)));
        QVERIFY(group(501)->groupMemberDict->value(10002)->groupUserDesc == QStringLiteral("副班长"));
        QCOMPARE(svc().curUserInfo(), svc().curAllUserDict()->value(10001));
        QCOMPARE(svc().curTerm()->termId, qint64(12));
        QCOMPARE(svc().studentInfo()->stdId, std::optional<qint64>(3001));
        QCOMPARE(archiveFiles(), (QStringList{"SYS_ROLE_LIST", "SYS_USER_INFO", "CURRENT_TERM_INFO", "STUDENT_INFO"}));
    }

    void loadRollsBackEntirely_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("message");
        // What memory holds after the failure also shows the order of the load. A failing group
        // member leaves no friends, so groups come before friends; a failing own row leaves all
        // three friends, so it comes after them. The third friend fails after 10002 and 10003 were
        // taken in.
        QTest::addColumn<QString>("friendsLeft");
        QTest::newRow("third friend's relation") << "CREATE TRIGGER t BEFORE INSERT ON user_relation_tb WHEN NEW.relatedId=10013 "
                                                    "BEGIN SELECT RAISE(ABORT,'x'); END"
                                                 << "保存好友关系失败" << "10002,10003";
        QTest::newRow("a member's user row") << "CREATE TRIGGER t BEFORE INSERT ON use_info_tb WHEN NEW.userId=10004 "
                                                "BEGIN SELECT RAISE(ABORT,'x'); END"
                                             << "保存群组成员信息失败" << "";
        QTest::newRow("the own row") << "CREATE TRIGGER t BEFORE INSERT ON user_relation_tb WHEN NEW.friendsType=3 "
                                        "BEGIN SELECT RAISE(ABORT,'x'); END"
                                     << "保存个人用户信息失败" << "10002,10003,10013";
    }

    void loadRollsBackEntirely()
    {
        QFETCH(QString, trigger);
        QFETCH(QString, message);
        QFETCH(QString, friendsLeft);
        // init() has already loaded a session. It has to go first, or the zero counts below would
        // say nothing about the rollback.
        QVERIFY(svc().clearLocalCache());
        QJsonArray friends = wholeInfo.value("userFriendsList").toArray();
        friends.append(obj(R"({"userId":10013,"userNickName":"孙八","friendsType":1})"));
        // toArray() gives a copy, so the longer list must be put back into the object before the
        // handler can send it.
        wholeInfo.insert("userFriendsList", friends);
        QVERIFY(exec(trigger));
        QString error;
        QVERIFY(!load(&error));
        QCOMPARE(error, "-1 " + message);
        for (const char* table : {"use_info_tb", "user_relation_tb", "group_info_tb", "group_relation_tb"}) {
            QCOMPARE(count(table), QStringLiteral("0"));
        }
        // Nothing of the failed session is on disk: no archive beside the rolled-back rows.
        QCOMPARE(archiveFiles(), QStringList());
        // The rollback covers rows and archives but not the map, which keeps the friends read
        // before the failure. The expected text records exactly that: "10002,10003" when 10013 is
        // the one that fails. No map at all gives an empty text.
        const auto& f = svc().curUserFriendDict();
        QStringList ids;
        if (f) for (qint64 id : f->keys()) ids << QString::number(id);
        QCOMPARE(ids.join(','), friendsLeft);
    }

    // The reply of a large school is mapped and written off the GUI thread: the same outcome,
    // once, on the GUI thread, with rows and maps complete (or rolled back).
    void largeLoad_data()
    {
        QTest::addColumn<QString>("trigger");
        QTest::addColumn<QString>("error");   // empty: success
        QTest::addColumn<int>("pieceBytes");  // the lists are read in pieces of this size
        // 20399 is the last of the 400 added friends (20000 + 399), so the failure comes when all
        // the others have been written and the rollback has the most to undo.
        const QString lateFailure = "CREATE TRIGGER t BEFORE INSERT ON user_relation_tb WHEN NEW.relatedId=20399 "
                                    "BEGIN SELECT RAISE(ABORT,'x'); END";
        QTest::newRow("stored") << "" << "" << 64 * 1024;
        QTest::newRow("a late write fails") << lateFailure << "-1 保存好友关系失败" << 64 * 1024;
        // An added friend takes roughly 100 bytes as compact text, so pieces of 500 bytes hold
        // only a few each and the list is cut many times. With 64 KiB the same list needs few
        // cuts, if any.
        QTest::newRow("stored, many small pieces") << "" << "" << 500;
        QTest::newRow("a late write fails, many small pieces") << lateFailure << "-1 保存好友关系失败" << 500;
    }
    void largeLoad()
    {
        QFETCH(QString, trigger);
        QFETCH(QString, error);
        QFETCH(int, pieceBytes);
        WholeUserInfoParts::setPieceBytes(pieceBytes);
        // A failing QVERIFY or QCOMPARE returns from the function at once. The guard still puts
        // the usual size back, so later cases do not run with small pieces.
        const auto usualPieces = qScopeGuard([] { WholeUserInfoParts::setPieceBytes(64 * 1024); });
        QVERIFY(svc().clearLocalCache());
        QJsonArray friends = wholeInfo.value("userFriendsList").toArray();
        const int before = int(friends.size());
        for (int i = 0; i < 400; ++i) {
            friends.append(QJsonObject{{"userId", 20000 + i}, {"userNickName", QStringLiteral("同学%1").arg(i)},
                                       {"userSign", QStringLiteral("好好学习，天天向上")}, {"friendsType", 1}});
        }
        wholeInfo.insert("userFriendsList", friends);
        if (!trigger.isEmpty()) QVERIFY(exec(trigger));

        // The outcomes are counted, and the queue is allowed to settle after the first one, so
        // that a second callback arriving late from another thread is still seen. The thread flag
        // is only ever lowered, so one callback on the wrong thread is enough to fail.
        int outcomes = 0;
        bool onGuiThread = true;
        QString got;
        svc().loadResFromServer(
            [&] { ++outcomes; onGuiThread = onGuiThread && QThread::currentThread() == qApp->thread(); },
            [&](qint64 code, const QString& m) {
                ++outcomes;
                onGuiThread = onGuiThread && QThread::currentThread() == qApp->thread();
                got = QString::number(code) + " " + m;
            });
        QVERIFY(TestSupport::waitFor([&] { return outcomes > 0; }));
        QVERIFY(TestSupport::settle());
        QCOMPARE(outcomes, 1);
        QVERIFY(onGuiThread);
        QCOMPARE(got, error);
        if (error.isEmpty()) {
            // With the seed this is 2 + 400 + 1 = 403: the two seeded friends, the added ones and
            // the own relation row. The friend map has no entry for the own user, so it holds 402.
            QCOMPARE(count("user_relation_tb"), QString::number(before + 400 + 1));
            QCOMPARE(svc().curUserFriendDict()->size(), before + 400);
            QCOMPARE(svc().curAllUserDict()->value(20399), UserInfoPtr(svc().curUserFriendDict()->value(20399)));
            QCOMPARE(svc().curUserFriendDict()->value(20123)->userNickName.value_or(QString()), QStringLiteral("同学123"));
            QCOMPARE(svc().curUserInfo(), svc().curAllUserDict()->value(10001));
        } else {
            for (const char* table : {"use_info_tb", "user_relation_tb", "group_info_tb", "group_relation_tb"}) {
                QCOMPARE(count(table), QStringLiteral("0"));
            }
        }
    }

    void loadReplyEdges_data()
    {
        // The text is only the inner object; the handler of init() wraps it in userWholeInfo.
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("error");   // empty: success
        QTest::newRow("only the own profile") << R"({"userInfo":{"userId":10001}})" << "";
        // The own profile is the one part a reply cannot do without. A reply with an empty friend
        // list and no profile fails when the own row is to be saved, with the text for that step.
        QTest::newRow("no own profile") << R"({"userFriendsList":[]})" << "-1 保存个人用户信息失败";
        QTest::newRow("friend without id") << R"({"userInfo":{"userId":10001},"userFriendsList":[{"userNickName":"x"}]})"
                                           << "-1 保存好友关系失败";
        QTest::newRow("member without id") << R"({"userInfo":{"userId":10001},"userGroupList":[{"groupId":5,"groupUserList":[{"userNickName":"x"}]}]})"
                                           << "-1 保存群组关系失败";
    }

    void loadReplyEdges()
    {
        QFETCH(QString, reply);
        QFETCH(QString, error);
        QVERIFY(svc().clearLocalCache());
        wholeInfo = QJsonDocument::fromJson(reply.toUtf8()).object();
        QString got;
        QCOMPARE(load(&got), error.isEmpty());
        QCOMPARE(got, error);
        if (error.isEmpty()) {
            // The own user alone gives one user row and one relation row. Lists missing from the
            // reply leave the friend and group maps unset rather than empty, so users of these
            // maps have to check for absence first.
            QCOMPARE(count("use_info_tb"), QStringLiteral("1"));
            QCOMPARE(count("user_relation_tb"), QStringLiteral("1"));
            QVERIFY(!svc().curUserFriendDict());
            QVERIFY(!svc().curUserGroupDict());
        }
    }

    // A reply whose pieces the one-pass reader does not take (an escaped key in a member) is
    // mapped whole after all and loaded once: the first try's rows are rolled back.
    void pieceNotTakenIsLoadedWhole()
    {
        QVERIFY(svc().clearLocalCache());
        QByteArray text = QJsonDocument(QJsonObject{{"userWholeInfo", wholeInfo}}).toJson(QJsonDocument::Compact);
        // replace() does nothing when the text is not found. Without this check a change in the
        // seed or in the key order would quietly turn the case into an ordinary load.
        QVERIFY(text.contains(R"("groupUserDesc":"学委")"));
        text.replace(R"("groupUserDesc":"学委")", R"("groupUser\u0044esc":"学委")");
        server.setHandler(CommonPaths::kWholeUserInfo, [text](const DevRequest&) {
            // The data is sent as a text holding JSON, not as an object. An object would be
            // written out anew by the server and the escape in the key would be lost.
            return DevReply::success(QJsonValue(QString::fromUtf8(text)));
        });
        QString error;
        QVERIFY2(load(&error), qPrintable(error));
        // The same counts as after an ordinary load, so the rows of the first try were not kept
        // beside those of the second. The card 学委, whose key was escaped, must arrive both in the
        // table and in memory.
        QCOMPARE(count("use_info_tb"), QStringLiteral("6"));
        QCOMPARE(count("user_relation_tb"), QStringLiteral("3"));
        QCOMPARE(count("group_relation_tb"), QStringLiteral("4"));
        QCOMPARE(rel(501, 10007), QStringLiteral("3:学委"));
        QCOMPARE(member(501, 10007), QStringLiteral("3:学委"));
        QCOMPARE(friendDesc(10002), QStringLiteral("芳芳"));
    }

    // An element no reader takes fails the load with the format text, and the stored session
    // stays as it was.
    void unreadableElementKeepsTheStoredSession()
    {
        // The cache is deliberately not cleared here: the session loaded by init() is the one that
        // has to survive. An array as userId cannot be read by either way of mapping.
        QJsonArray friends = wholeInfo.value("userFriendsList").toArray();
        friends.append(obj(R"({"userId":[10013],"userNickName":"孙八"})"));
        wholeInfo.insert("userFriendsList", friends);
        // The reply also brings a new nick name for the own user. If any part of it were stored
        // before the bad element is noticed, 新名字 would show up in the row or in memory below.
        wholeInfo.insert("userInfo", obj(R"({"userId":10001,"userNickName":"新名字"})"));
        QString error;
        QVERIFY(!load(&error));
        QVERIFY2(error.endsWith(" " + CommonTexts::kUserInfoFormat), qPrintable(error));
        QCOMPARE(count("use_info_tb"), QStringLiteral("6"));
        QCOMPARE(value("SELECT userNickName AS v FROM use_info_tb WHERE userId=10001"), QStringLiteral("小明"));
        QCOMPARE(svc().curUserInfo()->userNickName, std::optional<QString>("小明"));
    }

    void restoreGivesTheSameSession()
    {
        // A deleted friend must not come back.
        exec("UPDATE user_relation_tb SET friendsType=2 WHERE relatedId=10003");
        // 10004 is also in a second group, with a card of its own there.
        QVERIFY(exec("INSERT INTO group_info_tb (groupId, groupName) VALUES (502, '学习小组')"));
        QVERIFY(exec("INSERT INTO group_relation_tb (groupId, memberId, groupUserRole, groupUserStatus, groupUserDesc) "
                     "VALUES (502, 10004, 2, 2, '组长')"));
        // Empties memory while the tables and archives stay, much like a fresh start of the
        // program. The user id is set to 0 as well, so the restore has to find 10001 in what is
        // stored.
        svc().setCurAllUserDict(std::nullopt);
        svc().setCurUserFriendDict(std::nullopt);
        svc().setCurUserGroupDict(std::nullopt);
        svc().setCurUserInfo(nullptr);
        svc().setCurTerm(std::nullopt);
        svc().setCurUserId(0);
        bool ok = false;
        svc().loadResFromLocal([&] { ok = true; }, nullptr);
        // Checked straight after the call without waiting: the restore reports before it returns
        // when called on this thread.
        QVERIFY(ok);
        QCOMPARE(svc().curUserId(), qint64(10001));
        QCOMPARE(svc().curUserInfo(), svc().curAllUserDict()->value(10001));
        QCOMPARE(svc().curUserFriendDict()->keys(), QList<qint64>{10002});
        QCOMPARE(friendDesc(10002), QStringLiteral("芳芳"));
        QCOMPARE(group(501)->groupMemberDict->keys(), (QList<qint64>{10001, 10002, 10004, 10007}));
        QCOMPARE(member(501, 10001), QStringLiteral("1:"));
        QCOMPARE(member(501, 10007), QStringLiteral("3:学委"));
        QCOMPARE(svc().curTerm()->termName, QStringLiteral("2016秋"));
        // One record per user, shared as a load shares them: the friend is its all-users entry
        // (and keeps its own member record with the card), a plain member is its member record,
        // and the own profile is a record of its own.
        const auto& all = *svc().curAllUserDict();
        QCOMPARE(all.value(10002), UserInfoPtr(svc().curUserFriendDict()->value(10002)));
        QVERIFY(all.value(10002) != UserInfoPtr(group(501)->groupMemberDict->value(10002)));
        QCOMPARE(group(501)->groupMemberDict->value(10002)->userNickName, std::optional<QString>("王芳"));
        QCOMPARE(member(501, 10004), QStringLiteral("3:"));
        QCOMPARE(member(502, 10004), QStringLiteral("2:组长"));
        // 10004 belongs to two groups with different roles and cards, so it has two member
        // records. The all-users map can share just one of them, and it is that of group 502, not
        // 501. Code that needs a card must therefore ask the group and not the all-users map.
        QCOMPARE(all.value(10004), UserInfoPtr(group(502)->groupMemberDict->value(10004)));
        QCOMPARE(group(501)->groupMemberDict->value(10004)->userNickName, std::optional<QString>("李雷"));
        QCOMPARE(all.value(10007), UserInfoPtr(group(501)->groupMemberDict->value(10007)));
        QVERIFY(all.value(10001) != UserInfoPtr(group(501)->groupMemberDict->value(10001)));
        // The own profile must be a plain record even though 10001 is a member of group 501;
        // otherwise a change to the profile would also change the membership, or the other way
        // round.
        QVERIFY(!std::dynamic_pointer_cast<GroupUserInfoBO>(svc().curUserInfo()));
        QVERIFY(!std::dynamic_pointer_cast<FriendUserInfoBO>(all.value(10003)));   // a deleted friend
        QCOMPARE(all.value(9000)->userNickName, std::optional<QString>("系统通知"));
    }

    void clearKeepsRequests()
    {
        QVERIFY(svc().clearLocalCache());
        QVERIFY(svc().clearLocalCache());   // nothing left to delete is still success
        QCOMPARE(count("use_info_tb"), QStringLiteral("0"));
        QCOMPARE(count("add_friend_req_tb"), QStringLiteral("1"));
        QVERIFY(!svc().curTerm());
    }

    // ---------------- lookups ----------------

    void lookups()
    {
        // A friend comes with its remark.
        UserInfoPtr got;
        // A user known on the device is handed over before the call returns, so no waiting is
        // needed. The name for the kit is then the remark 芳芳 and not the nick name 王芳.
        svc().getUserInfoById(10002, [&](UserInfoPtr u) { got = u; });
        QVERIFY(got);
        QCOMPARE(got->getRongUserInfo().name, QStringLiteral("芳芳"));
        // Unknown here: the server's user, or nothing when the call fails.
        server.setHandler(IMPaths::kGetUserInfo, [](const DevRequest& r) {
            return r.params.value("userId").toInteger() == 42 ? DevReply::success(obj(R"({"userId":42,"userNickName":"路人"})"))
                                                              : DevReply::failure(500, "x");
        });
        // A separate flag is needed because a null user is a valid answer: it says that the call
        // failed. Waiting for a non-null user would never end for 43.
        bool called = false;
        got = nullptr;
        svc().getUserInfoById(42, [&](UserInfoPtr u) { called = true; got = u; });
        QVERIFY(TestSupport::waitFor([&] { return called; }));
        QCOMPARE(got ? got->userNickName.value_or("") : QString(), QStringLiteral("路人"));
        called = false;
        // got still holds user 42 at this point, so the null found afterwards was really passed by
        // the callback.
        svc().getUserInfoById(43, [&](UserInfoPtr u) { called = true; got = u; });
        QVERIFY(TestSupport::waitFor([&] { return called; }));
        QVERIFY(!got);
        // A group only in the database is built from it with its members, each time anew.
        svc().setCurUserGroupDict(std::nullopt);
        // With the map gone, the group must come from the tables, members and their nick names
        // included. The second call further down gives another object, so the result is not kept
        // in the map, and changes made to it do not reach the service.
        const GroupInfoPtr g = svc().getGroupInfoById(501);
        QVERIFY(g && g->groupMemberDict->size() == 4);
        QCOMPARE(g->groupMemberDict->value(10007)->userNickName, std::optional<QString>("韩梅梅"));
        QVERIFY(svc().getGroupInfoById(501) != g);
        bool groupCalled = false;
        svc().getGroupInfoById(999, [&](GroupInfoPtr) { groupCalled = true; });
        // For a group that is found neither in memory nor in the tables, the callback is not
        // called by the time the method returns. A caller cannot count on hearing about a missing
        // group this way.
        QVERIFY(!groupCalled);
    }

    void newToken()
    {
        server.setHandler(IMPaths::kGetRyToken, [](const DevRequest&) { return DevReply::success(obj(R"({"ryToken":"fresh"})")); });
        bool ok = false;
        svc().getNewRCToken(10001, [&](const GetNewRyTokenResult& r) { ok = r.ryToken == "fresh"; }, nullptr);
        QVERIFY(TestSupport::waitFor([&] { return ok; }));
        // The seed has the token "old", so finding "fresh" here and in the row shows that the
        // answer was put in both places and not just handed to the caller.
        QCOMPARE(svc().curUserInfo()->ryToken, std::optional<QString>("fresh"));
        QCOMPARE(value("SELECT ryToken AS v FROM use_info_tb WHERE userId=10001"), QStringLiteral("fresh"));
    }

    // ---------------- received messages and kit names ----------------

    void displayNames_data()
    {
        QTest::addColumn<qint64>("userId");
        // The expected names follow one order: remark, then card, then nick name. The user entry
        // of the kit is refreshed only for friends, the member entry for members of a group; 10002
        // is both and gets both, each with its remark.
        QTest::addColumn<QStringList>("events");
        QTest::newRow("friend with remark, in a group with a card: remark")
            << qint64(10002) << QStringList{"kit user 10002 芳芳 /p/new.png", "kit member 501/10002 芳芳", "note update_user_info 10002"};
        QTest::newRow("member with a card: card")
            << qint64(10007) << QStringList{"kit member 501/10007 学委", "note update_user_info 10007"};
        QTest::newRow("member without card: nick name")
            << qint64(10004) << QStringList{"kit member 501/10004 新名字", "note update_user_info 10004"};
        // The seed gives 10003 an empty remark, which must count as none. Taken literally, it
        // would hand the kit an empty name.
        QTest::newRow("friend without remark: nick name")
            << qint64(10003) << QStringList{"kit user 10003 新名字 /p/new.png", "note update_user_info 10003"};
        QTest::newRow("stranger: row and map only") << qint64(9000) << QStringList{"note update_user_info 9000"};
    }

    void displayNames()
    {
        QFETCH(qint64, userId);
        QFETCH(QStringList, events);
        BaseUserInfoBO u;
        u.userId = userId;
        u.userNickName = QStringLiteral("新名字");
        u.userPortrait = QStringLiteral("/p/new.png");
        bool ok = false;
        // The received profile carries no remark and no card. ok is checked at once, since a
        // change made on the GUI thread reports before the call returns.
        svc().updateUserInfo(u, [&] { ok = true; }, nullptr);
        QVERIFY(ok);
        QCOMPARE(kit.events, events);
        QCOMPARE(userNick(userId), QStringLiteral("新名字"));
        QCOMPARE(value(QStringLiteral("SELECT userNickName AS v FROM use_info_tb WHERE userId=%1").arg(userId)), QStringLiteral("新名字"));
        // An update of the profile must leave the remark alone: 芳芳 stays for 10002 and the empty
        // one for 10003. Replacing the friend record by the received one would lose it.
        if (svc().curUserFriendDict()->contains(userId)) QCOMPARE(friendDesc(userId), userId == 10002 ? QStringLiteral("芳芳") : QString());
    }

    void receivedChangesFromAnotherThread()
    {
        // The kit delivers on its own thread; memory and notifications happen on the GUI thread.
        QThread* noteThread = nullptr;
        NotificationCenter::defaultCenter().addObserver(this, UserInfoNotifications::kUpdateGroupUserInfo,
                                                        [&](const Notification&) { noteThread = QThread::currentThread(); });
        // Atomic because the callback may run on another thread than the one that waits here.
        std::atomic<bool> done = false;
        Dispatch::globalAsync([&] {
            BaseUserInfoBO u;
            u.userId = 10008;
            u.userNickName = QStringLiteral("新成员");
            svc().addMember(u, 501, [&] { done = true; }, nullptr);
        });
        QVERIFY(TestSupport::waitFor([&] { return done.load(); }));
        QCOMPARE(noteThread, QThread::currentThread());
        QCOMPARE(member(501, 10008), QStringLiteral("3:"));
        QCOMPARE(rel(501, 10008), QStringLiteral("3:"));
        // Observers are removed by object and name, so this takes away the recorder's observer
        // along with the one added above. It is registered again on the next line; without that,
        // later cases would miss their "note update_group_user_info" events.
        NotificationCenter::defaultCenter().removeObserver(this, UserInfoNotifications::kUpdateGroupUserInfo);
        observe(UserInfoNotifications::kUpdateGroupUserInfo);
    }

    void workersNeverWaitForTheGuiThread()
    {
        // Qt's painting and image conversion wait for the pool on the GUI thread; a worker that
        // waited for the GUI thread in turn would never finish here.
        std::atomic<int> returned = 0;
        for (int i = 0; i < 4; ++i) {
            Dispatch::globalAsync([&] {
                // The callbacks are null on purpose: calls without them have to work from any
                // thread. Reads, a restore and a change are mixed so that each kind of call is
                // tried from the pool.
                svc().loadResFromLocal(nullptr, nullptr);
                svc().getUserInfoById(10002);
                svc().getGroupUserInfoByGroupId(501, 10007);
                BaseUserInfoBO u;
                u.userId = 10003;
                u.userNickName = QStringLiteral("池中改名");
                svc().updateUserInfo(u, nullptr, nullptr);
                ++returned;
            });
        }
        // This blocks the GUI thread without handling events, which is exactly the situation to be
        // tried. The limit of ten seconds turns a worker stuck waiting for the GUI thread into a
        // failure instead of a run that hangs.
        QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));
        QCOMPARE(returned.load(), 4);
        // What the workers handed on lands on the GUI thread afterwards.
        QTRY_COMPARE(userNick(10003), QStringLiteral("池中改名"));
        QVERIFY(svc().curUserFriendDict()->contains(10002));
    }

    void receivedGroupChanges()
    {
        // A profile change with tags 1 and 2; the type name and tag names stay.
        BaseGroupInfo g;
        // The group carries a type name (不写入, "not written") that must be ignored, while the tags
        // given as 1 and 2 are stored as "1,2". The row and the map are both checked to keep 班级.
        g.groupId = 501;
        g.groupName = QStringLiteral("改名");
        g.groupTypeName = QStringLiteral("不写入");
        bool ok = false;
        svc().updateGroupInfo(g, {1, 2}, [&] { ok = true; }, nullptr);
        QVERIFY(ok);
        QCOMPARE(group(501)->groupTagsId, std::optional<QString>("1,2"));
        QCOMPARE(group(501)->groupTypeName, std::optional<QString>("班级"));
        QCOMPARE(value("SELECT groupTagsId || ',' || groupTypeName AS v FROM group_info_tb"), QStringLiteral("1,2,班级"));
        // A member update with an empty card leaves the kit alone; only card, role, status change.
        GroupUserInfoBO m;
        m.userId = 10007;
        m.userNickName = QStringLiteral("不写入");
        // An empty card is a value, not a missing one: it removes 学委, so the member goes from
        // "3:学委" to "2:". The kit is not told, whereas a received nick name is ignored and 韩梅梅
        // stays.
        m.groupUserDesc = QString();
        m.groupUserRole = 2;
        m.groupUserStatus = 2;
        kit.events.clear();
        svc().updateMember(m, 501, nullptr, nullptr);
        QCOMPARE(kit.events, QStringList{"note update_group_user_info 501"});
        QCOMPARE(member(501, 10007), QStringLiteral("2:"));
        QCOMPARE(svc().getGroupUserInfoByGroupId(501, 10007)->userNickName, std::optional<QString>("韩梅梅"));
        // A dismissed group: rows, conversation, map.
        kit.events.clear();
        // Called without callbacks, so success shows only in its effects: the chat of type 3 is
        // removed before observers are told, the membership rows go, and the group leaves the map.
        svc().deleteGroup(501, nullptr, nullptr);
        QCOMPARE(kit.events, (QStringList{"kit remove 3/501", "note delete_group_info 501"}));
        QCOMPARE(count("group_relation_tb"), QStringLiteral("0"));
        QVERIFY(!group(501));
    }
};

SA_TEST_MAIN(TstWholeUserInfoService)
#include "tst_whole_user_info_service.moc"
