// The devserver's stateful chat flows driven through the client's own service: a group made,
// a profile changed and a friend request answered are there again at the next login, and a
// call made for another user is refused.
#include "support/TestSupport.h"
#include "devserver/ChatServiceRoutes.h"
#include "devserver/DevServer.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "session/service/IMHttpTool.h"
#include "session/service/IMKitBridge.h"
#include "session/service/WholeUserInfoService.h"

namespace {
// The client's singleton WholeUserInfoService and the static calls of IMHttpTool run here against
// a DevServer in the same process, with ChatServiceRoutes installed to answer them. loginAs picks
// who is asking, run and reload send calls and wait for their callbacks, and the checks then read
// the service's dictionaries or the failure text. The slots share one server and none of them
// resets it, so what one slot changes there is still in place for the next. The kit given to the
// service does nothing, so no conversation cache takes part.
struct NullKit : IMKitBridge {
    void refreshUserInfoCache(const RongUserInfo&, const QString&) override {}
    void refreshGroupInfoCache(const RongGroupInfo&, const QString&) override {}
    void refreshGroupUserInfoCache(const RongUserInfo&, const QString&, const QString&) override {}
    void removeConversation(int, const QString&) override {}
};
} // namespace

class TstChatServiceFlows : public QObject {
    Q_OBJECT
    DevServer server;
    NullKit kit;

    WholeUserInfoService& svc() { return WholeUserInfoService::getInstance(); }

    void loginAs(qint64 userId)
    {
        // The token tells the server who is calling and the id tells the service whose data it
        // holds, so the two are switched together.
        NSUserDefaultUtil::storeOSKToken(server.openSession(userId));
        svc().setCurUserId(userId);
    }

    bool reload()
    {
        // Clearing first means that a change seen after the load came from the server's reply, not
        // from what the client noted when it made the change.
        if (!svc().clearLocalCache()) return false;
        bool done = false, ok = false;
        // Both callbacks set done, so a failure ends the wait at once; only success sets ok.
        svc().loadResFromServer([&] { done = ok = true; }, [&](qint64, const QString&) { done = true; });
        return TestSupport::waitFor([&] { return done; }) && ok;
    }

    // Runs a call that ends in one of two callbacks; returns the failure text, null on success.
    QString run(const std::function<void(WholeUserInfoService::Done, WholeUserInfoService::Failure)>& call)
    {
        bool done = false;
        QString failure;
        // Null stands for success in the return value, so a failure that brings a null message is
        // turned into "?".
        call([&] { done = true; }, [&](qint64, const QString& m) { done = true; failure = m.isNull() ? QStringLiteral("?") : m; });
        if (!TestSupport::waitFor([&] { return done; })) return QStringLiteral("no answer");
        return failure;
    }

private slots:
    void initTestCase()
    {
        server.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        server.addUser({10001, 1001, QStringLiteral("2023010101"), {}, QStringLiteral("123456"), 1});
        server.addUser({20001, 1001, QStringLiteral("T0001"), {}, QStringLiteral("123456"), 2});
        ChatServiceRoutes::install(server);
        QVERIFY(server.listen() != 0);
        // The address is read only after listen has succeeded.
        AppConfig::instance().setBaseUrl(server.baseUrl());
        svc().setIMKit(&kit);
    }

    void demoUsersShareFriendsAndGroups()
    {
        loginAs(10001);
        QVERIFY(reload());
        QVERIFY(svc().curUserFriendDict()->contains(20001));
        QVERIFY(svc().curUserGroupDict()->contains(3001));
        loginAs(20001);
        QVERIFY(reload());
        QVERIFY(svc().curUserFriendDict()->contains(10001));
        QVERIFY(svc().curUserGroupDict()->value(3001)->groupMemberDict->contains(10001));
    }

    void changesSurviveTheNextLogin()
    {
        loginAs(10001);
        QVERIFY(reload());
        BaseGroupInfo g;
        g.crtUserId = 10001;
        g.groupName = QStringLiteral("周末羽毛球");
        g.groupType = 3;
        // The callback brings back no group id, which is why the new group is looked up by name
        // below.
        QCOMPARE(run([&](auto ok, auto ko) { svc().createGroup(g, {2, 5}, ok, ko); }), QString());
        QCOMPARE(run([&](auto ok, auto ko) { svc().updateMyNickname(QStringLiteral("小明同学"), ok, ko); }), QString());
        QCOMPARE(run([&](auto ok, auto ko) { svc().updateFriendDesc(QStringLiteral("王导"), 20001, ok, ko); }), QString());
        QVERIFY(reload());
        QCOMPARE(svc().curUserInfo()->userNickName, std::optional<QString>(QStringLiteral("小明同学")));
        QCOMPARE(svc().curUserFriendDict()->value(20001)->friendsDesc, std::optional<QString>(QStringLiteral("王导")));
        bool found = false;
        for (const GroupInfoPtr& group : *svc().curUserGroupDict()) {
            if (group->groupName == QStringLiteral("周末羽毛球")) {
                // The tags {2, 5} come back joined as "2,5", and the creator 10001 must be a
                // member with role 1.
                found = group->groupTagsId == QStringLiteral("2,5") && group->groupMemberDict->value(10001)->groupUserRole == 1;
            }
        }
        QVERIFY(found);
    }

    void friendRequestAnswered()
    {
        loginAs(20001);
        AddFriendReqParam req;
        req.reqUserId = 20001;
        req.recvUserId = 10002;
        req.reqInfo = QStringLiteral("你好，我是王老师");
        QCOMPARE(run([&](auto ok, auto ko) { IMHttpTool::addFriendRequest(req, ok, ko); }), QString());
        // Someone else may not answer it.
        loginAs(10001);
        // The refused attempt must leave the request open, because 10002 answers the same id
        // 700001 next.
        QCOMPARE(run([](auto ok, auto ko) { IMHttpTool::dealFriendRequest(700001, 2, ok, ko); }),
                 QStringLiteral("好友申请不存在"));
        server.addUser({10002, 1001, QStringLiteral("2023010102"), {}, QStringLiteral("123456"), 1});
        // Only the token changes here. An answer carries just the request id and the status, so
        // the session alone shows the server who answers.
        NSUserDefaultUtil::storeOSKToken(server.openSession(10002));
        QCOMPARE(run([](auto ok, auto ko) { IMHttpTool::dealFriendRequest(700001, 2, ok, ko); }), QString());
        loginAs(20001);
        QVERIFY(reload());
        QVERIFY(svc().curUserFriendDict()->contains(10002));
    }

    void callsForAnotherUserAreRefused()
    {
        loginAs(10001);
        // Sent through IMHttpTool because the service's updateMyNickname takes no user id and so
        // could not name 20001.
        QCOMPARE(run([](auto ok, auto ko) { IMHttpTool::modifyUserInfoNickname(20001, QStringLiteral("冒名"), ok, ko); }),
                 QStringLiteral("只能修改自己的资料"));
        // Here the operator id does match the session; the refusal is about 10001 not being the
        // owner of group 3003.
        QCOMPARE(run([](auto ok, auto ko) { IMHttpTool::dismissGroup(3003, 10001, ok, ko); }),
                 QStringLiteral("只有群主可以解散群组"));
    }
};

SA_TEST_MAIN(TstChatServiceFlows)
#include "tst_chat_service_flows.moc"
