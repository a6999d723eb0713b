// Records of users received from outside (a joined group's member list, a new member, an agreed
// friend or join request, another user's profile) hold only some fields. Against a session
// whose own record and friend are whole: the stored rows, the session's records and a restore
// from the store (what a new process finds) keep every field such a record leaves out, and the
// own record changes only through the calls about it.
#include "support/TestSupport.h"
#include "devserver/DevServer.h"
#include "foundation/net/CommonHttpTool.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "session/db/DBHelper.h"
#include "session/db/UserInfoDao.h"
#include "session/service/IMHttpTool.h"
#include "session/service/IMKitBridge.h"
#include "session/service/WholeUserInfoService.h"

namespace {
using TestSupport::obj;

constexpr qint64 kMe = 10001;
constexpr qint64 kFriend = 10002;
constexpr qint64 kStranger = 10009;

// The own record and the friend whole, both members of group 501.
QJsonObject wholeInfoWithFriend()
{
    return obj(R"({
      "userInfo": {"userId": 10001, "userNickName": "小明", "userSchoolId": 1001, "userSchoolName": "江城理工大学",
                   "userSex": 1, "userPortrait": "/p/10001.png", "userTel": "13800000001", "userSign": "好好学习",
                   "userHome": 420100, "ryToken": "t"},
      "userFriendsList": [
        {"userId": 10002, "userNickName": "阿伟", "userSchoolName": "江城理工大学", "userSex": 1,
         "userPortrait": "/p/10002.png", "userTel": "13607091122", "friendsType": 1, "friendsDesc": "伟哥"}
      ],
      "userGroupList": [
        {"groupId": 501, "groupName": "班委", "crtUserId": 10001,
         "groupUserList": [
           {"userId": 10001, "userNickName": "小明", "userSchoolName": "江城理工大学", "userSex": 1,
            "userPortrait": "/p/10001.png", "userTel": "13800000001", "groupUserRole": 1, "groupUserStatus": 2},
           {"userId": 10002, "userNickName": "阿伟", "userSchoolName": "江城理工大学", "userSex": 1,
            "userPortrait": "/p/10002.png", "userTel": "13607091122", "groupUserRole": 3, "groupUserStatus": 2}
         ]}
      ],
      "sysUserInfo": {"userId": 10001, "userType": 1, "schoolId": 1001}
    })");
}

WholeUserInfoService& userStore()
{
    return WholeUserInfoService::getInstance();
}

// What 我 and the person screens show of a user: nick name, school, sex, portrait, telephone.
QString shown(const BaseUserInfoBO* u)
{
    if (!u) return QStringLiteral("-");
    return QStringList{u->userNickName.value_or(QStringLiteral("null")), u->userSchoolName.value_or(QStringLiteral("null")),
                       QString::number(u->userSex.value_or(0)), u->userPortrait.value_or(QStringLiteral("null")),
                       u->userTel.value_or(QStringLiteral("null"))}
        .join(QLatin1Char('|'));
}

// The stored row as a new process reads it: through a connection of its own to the file.
QString row(qint64 id)
{
    DBQueue reopened(DBHelper::getDatabaseQueue()->path());
    QString stored = QStringLiteral("-");
    reopened.inDatabase([&](DBDatabase& db) {
        DBResultSet rs = db.executeQuery(QStringLiteral("SELECT * FROM use_info_tb WHERE userId=?"), {id});
        if (rs.next()) {
            const BaseUserInfoBO user = UserInfoDao::getUserInfoFromResultSet(rs);
            stored = shown(&user);
        }
    });
    return stored;
}

QString known(qint64 id)
{
    const auto& all = userStore().curAllUserDict();
    return all && all->value(id) ? shown(all->value(id).get()) : QStringLiteral("-");
}

QString friendShown(qint64 id)
{
    const auto& friends = userStore().curUserFriendDict();
    return friends && friends->value(id) ? shown(friends->value(id).get()) + "|" + friends->value(id)->friendsDesc.value_or("")
                                         : QStringLiteral("-");
}

QString memberShown(qint64 groupId, qint64 id)
{
    const GroupUserInfoPtr m = userStore().getGroupUserInfoByGroupId(groupId, id);
    return m ? shown(m.get()) : QStringLiteral("-");
}

const QString kMeWhole = QStringLiteral("小明|江城理工大学|1|/p/10001.png|13800000001");
const QString kFriendWhole = QStringLiteral("阿伟|江城理工大学|1|/p/10002.png|13607091122");
const QString kFriendRenamed = QStringLiteral("伟伟|江城理工大学|1|/p/10002.png|13607091122");

BaseUserInfoBO partial(qint64 id, const char* nick = nullptr)
{
    BaseUserInfoBO u;
    u.userId = id;
    if (nick) u.userNickName = QString::fromUtf8(nick);
    return u;
}

struct Received {
    const char* name;
    std::function<void(WholeUserInfoService::Done, WholeUserInfoService::Failure)> act;
    QString friendAfter;     // the friend as shown after the change
    qint64 groupId;          // a group whose member entries must show the kept records
};

const QList<Received>& receivedRecords()
{
    static const QList<Received> list = {
        {"a join request agreed: the group's member list names the own user, the friend and a stranger",
         [](auto ok, auto ko) {
             userStore().addGroup(GroupInfoDTO::fromJsonObject(obj(R"({"groupId": 3010, "groupName": "学生会", "crtUserId": 10002,
                 "groupUserList": [{"userId": 10002, "groupUserRole": 1, "groupUserStatus": 2},
                                   {"userId": 10001, "groupUserRole": 3, "groupUserStatus": 2},
                                   {"userId": 10009, "userNickName": "小红", "groupUserRole": 3, "groupUserStatus": 2}]})")).value(),
                            ok, ko);
         },
         kFriendWhole, 3010},
        {"a new member: the own user", [](auto ok, auto ko) { userStore().addMember(partial(kMe), 501, ok, ko); }, kFriendWhole, 501},
        {"a new member: the friend under a new nick name",
         [](auto ok, auto ko) { userStore().addMember(partial(kFriend, "伟伟"), 501, ok, ko); }, kFriendRenamed, 501},
        {"a friend request agreed by the friend",
         [](auto ok, auto ko) { userStore().dealFriendReqResult(71, 2, partial(kFriend), ok, ko); }, kFriendWhole, 501},
        {"the friend's profile without its school",
         [](auto ok, auto ko) { userStore().updateUserInfo(partial(kFriend, "伟伟"), ok, ko); }, kFriendRenamed, 501},
        {"a profile notice naming the own user", [](auto ok, auto ko) { userStore().updateUserInfo(partial(kMe, ""), ok, ko); },
         kFriendWhole, 501},
        {"the user agrees to the friend's join request",
         [](auto ok, auto ko) { userStore().dealJoinGroupReq(88, 501, partial(kFriend), 2, ok, ko); }, kFriendWhole, 501},
        {"the user agrees to the friend's friend request",
         [](auto ok, auto ko) { userStore().dealFriendReq(77, 2, partial(kFriend), ok, ko); }, kFriendWhole, 501},
    };
    return list;
}
} // namespace

class TstReceivedUserRecords : public QObject {
    Q_OBJECT
    DevServer server;
    // The kit's caches are not under test here.
    struct QuietKit : IMKitBridge {
        void refreshUserInfoCache(const RongUserInfo&, const QString&) override {}
        void refreshGroupInfoCache(const RongGroupInfo&, const QString&) override {}
        void refreshGroupUserInfoCache(const RongUserInfo&, const QString&, const QString&) override {}
        void removeConversation(int, const QString&) override {}
    } kit;

    bool load()
    {
        int outcome = 0;
        userStore().loadResFromServer([&] { outcome = 1; }, [&](qint64, const QString&) { outcome = -1; });
        return TestSupport::waitFor([&] { return outcome != 0; }) && outcome == 1;
    }

    // What a new process finds: nothing in memory, the session restored from the store.
    bool restart()
    {
        userStore().setCurAllUserDict(std::nullopt);
        userStore().setCurUserFriendDict(std::nullopt);
        userStore().setCurUserGroupDict(std::nullopt);
        userStore().setCurUserInfo(nullptr);
        userStore().setCurUserId(0);
        bool restored = false;
        userStore().loadResFromLocal([&] { restored = true; }, nullptr);
        return TestSupport::waitFor([&] { return restored; });
    }

private slots:
    void initTestCase()
    {
        server.addUser({kMe, 1001, QStringLiteral("2023010101"), {}, QStringLiteral("123456"), 1});
        QVERIFY(server.listen() != 0);
        AppConfig::instance().setBaseUrl(server.baseUrl());
        NSUserDefaultUtil::storeOSKToken(server.openSession(kMe));
        userStore().setIMKit(&kit);
        server.setHandler(CommonPaths::kWholeUserInfo, [](const DevRequest&) {
            return DevReply::success(QJsonObject{{QStringLiteral("userWholeInfo"), wholeInfoWithFriend()}});
        });
        for (const QString& path : {IMPaths::kDealGroupReq, IMPaths::kDealFriendReq}) {
            server.setHandler(path, [](const DevRequest&) { return DevReply::success(); });
        }
    }

    void init()
    {
        userStore().setCurUserId(kMe);
        QVERIFY(userStore().clearLocalCache());
        QVERIFY(load());
        QCOMPARE(row(kMe), kMeWhole);
        QCOMPARE(row(kFriend), kFriendWhole);
    }

    void receivedRecordsBlankNothing_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < receivedRecords().size(); ++i) QTest::newRow(receivedRecords()[i].name) << i;
    }

    void receivedRecordsBlankNothing()
    {
        QFETCH(int, index);
        const Received& r = receivedRecords()[index];
        int successes = 0;
        QString failure;
        r.act([&] { ++successes; }, [&](qint64, const QString& m) { failure = m; });
        QVERIFY(TestSupport::waitFor([&] { return successes > 0 || !failure.isNull(); }));
        QCOMPARE(failure, QString());

        // The rows, the session's records and the member entries of the group.
        QCOMPARE(row(kMe), kMeWhole);
        QCOMPARE(row(kFriend), r.friendAfter);
        QCOMPARE(shown(userStore().curUserInfo().get()), kMeWhole);
        QCOMPARE(known(kMe), kMeWhole);
        QCOMPARE(known(kFriend), r.friendAfter);
        QCOMPARE(friendShown(kFriend), r.friendAfter + "|伟哥");
        QCOMPARE(memberShown(r.groupId, kMe), kMeWhole);
        QCOMPARE(memberShown(r.groupId, kFriend), r.friendAfter);

        // And as a new process finds them.
        QVERIFY(restart());
        QCOMPARE(userStore().curUserId(), kMe);
        QCOMPARE(shown(userStore().curUserInfo().get()), kMeWhole);
        QCOMPARE(friendShown(kFriend), r.friendAfter + "|伟哥");
        QCOMPARE(memberShown(r.groupId, kMe), kMeWhole);
        QCOMPARE(memberShown(r.groupId, kFriend), r.friendAfter);
    }

    // A group's member list at log-in names a stranger with a partial record: the stranger's
    // fuller row, stored before the load or written by an earlier group of the same reply,
    // keeps every field the partial record leaves out, in the store and in memory.
    void aLoadKeepsWhatAFullerRowHolds_data()
    {
        QTest::addColumn<bool>("storedBefore");
        QTest::newRow("a row stored before the log-in") << true;
        QTest::newRow("an earlier group of the same reply") << false;
    }
    void aLoadKeepsWhatAFullerRowHolds()
    {
        QFETCH(bool, storedBefore);
        const QJsonObject fuller = obj(R"({"userId": 10009, "userNickName": "小红", "userSchoolName": "江城理工大学",
            "userSex": 2, "userPortrait": "/p/10009.png", "userTel": "13900000009", "groupUserRole": 3, "groupUserStatus": 2})");
        const QJsonObject partialMember = obj(R"({"userId": 10009, "userNickName": "红红", "groupUserRole": 3,
            "groupUserStatus": 2})");
        QJsonObject reply = wholeInfoWithFriend();
        QJsonArray groups = reply.value("userGroupList").toArray();
        if (storedBefore) {
            const auto stored = BaseUserInfoBO::fromJsonObject(fuller);
            QVERIFY(DBHelper::getDatabaseQueue()->inTransaction(
                [&](DBDatabase& db) { return UserInfoDao::getInstance().createOrUpdateUserInfo(*stored, db); }));
        } else {
            groups.append(QJsonObject{{"groupId", 502}, {"groupName", QStringLiteral("学生会")}, {"groupUserList", QJsonArray{fuller}}});
        }
        groups.append(QJsonObject{{"groupId", 503}, {"groupName", QStringLiteral("社团")}, {"groupUserList", QJsonArray{partialMember}}});
        reply.insert("userGroupList", groups);
        server.setHandler(CommonPaths::kWholeUserInfo, [reply](const DevRequest&) {
            return DevReply::success(QJsonObject{{QStringLiteral("userWholeInfo"), reply}});
        });
        const bool loaded = load();
        server.setHandler(CommonPaths::kWholeUserInfo, [](const DevRequest&) {
            return DevReply::success(QJsonObject{{QStringLiteral("userWholeInfo"), wholeInfoWithFriend()}});
        });
        QVERIFY(loaded);

        const QString kept = QStringLiteral("红红|江城理工大学|2|/p/10009.png|13900000009");
        QCOMPARE(row(kStranger), kept);
        QCOMPARE(known(kStranger), kept);
        QCOMPARE(memberShown(503, kStranger), kept);
        QVERIFY(restart());
        QCOMPARE(known(kStranger), kept);
        QCOMPARE(memberShown(503, kStranger), kept);
        QCOMPARE(row(kMe), kMeWhole);
    }

    // A user seen first in a received record is kept as received, with what it carries.
    void aNewUserIsKeptAsReceived()
    {
        bool done = false;
        userStore().addMember(partial(kStranger, "小红"), 501, [&] { done = true; }, nullptr);
        QVERIFY(done);
        QCOMPARE(row(kStranger), QStringLiteral("小红|null|0|null|null"));
        QCOMPARE(memberShown(501, kStranger), QStringLiteral("小红|null|0|null|null"));
        // A later record that carries more fills in; one that carries less keeps them.
        BaseUserInfoBO fuller = partial(kStranger);
        fuller.userSchoolName = QStringLiteral("江城理工大学");
        fuller.userTel = QString();   // an empty value is a value
        userStore().updateUserInfo(fuller, nullptr, nullptr);
        QCOMPARE(row(kStranger), QStringLiteral("小红|江城理工大学|0|null|"));
        QCOMPARE(known(kStranger), QStringLiteral("小红|江城理工大学|0|null|"));
        QCOMPARE(memberShown(501, kStranger), QStringLiteral("小红|江城理工大学|0|null|"));
    }
};

SA_TEST_MAIN(TstReceivedUserRecords)
#include "tst_received_user_records.moc"
