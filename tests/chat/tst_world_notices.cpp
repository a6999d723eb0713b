// The notices the devserver's chat world sends when its flows change friends, groups and
// profiles: who receives which notice, from which system account and conversation, and that
// every body decodes into its type with the payload present. The demo users act through the
// client's own server calls; the relay reports what it routes.
#include "support/TestSupport.h"
#include "chat/message/CustomMessages.h"
#include "devserver/ChatRelay.h"
#include "devserver/ChatServiceRoutes.h"
#include "devserver/DevServer.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "session/service/IMHttpTool.h"

#include <QJsonDocument>

class TstWorldNotices : public QObject {
    Q_OBJECT
    DevServer server;
    ChatRelay relay;
    QStringList routed;   // "<to> <objectName> <sender> <conversationType>/<targetId>"
    QStringList broken;   // notices whose body gives no payload

    void as(qint64 userId) { NSUserDefaultUtil::storeOSKToken(server.openSession(userId)); }

    QString run(const std::function<void(IMHttpTool::Done, IMHttpTool::Failure)>& call)
    {
        bool done = false;
        QString failure;
        call([&] { done = true; }, [&](qint64, const QString& m) { done = true; failure = m.isNull() ? QStringLiteral("?") : m; });
        if (!TestSupport::waitFor([&] { return done; })) return QStringLiteral("no answer");
        return failure;
    }

    QStringList take()
    {
        QStringList out = routed;
        out.sort();
        routed.clear();
        return out;
    }

private slots:
    void initTestCase()
    {
        registerCustomMessageTypes();
        server.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        for (qint64 id : {10001, 10002}) {
            server.addUser({id, 1001, QStringLiteral("20230101%1").arg(id % 100, 2, 10, QLatin1Char('0')), {},
                            QStringLiteral("123456"), 1});
        }
        server.addUser({20001, 1001, QStringLiteral("T0001"), {}, QStringLiteral("123456"), 2});
        QVERIFY(relay.listen() != 0);
        ChatServiceRoutes::install(server, &relay);
        QVERIFY(server.listen() != 0);
        AppConfig::instance().setBaseUrl(server.baseUrl());
        connect(&relay, &ChatRelay::messageRouted, this, [this](qint64 to, const QJsonObject& frame) {
            const QString name = frame.value("objectName").toString();
            routed << QStringLiteral("%1 %2 %3 %4/%5").arg(to).arg(name, frame.value("senderUserId").toString())
                          .arg(frame.value("conversationType").toInt()).arg(frame.value("targetId").toString());
            const QByteArray body = QByteArray::fromBase64(frame.value("content").toString().toLatin1());
            if (IMContentRegistry::getInstance().decode(name, body)->encode().isEmpty()) broken << name;
        });
    }

    void systemAccountsHaveNames()
    {
        as(10001);
        const QStringList names{"系统消息", "好友通知", "群组通知", "查寝通知", "请假通知", "上课签到通知", "活动通知",
                                "模拟签到通知", "学校通知"};
        for (int i = 0; i < names.size(); ++i) {
            QString nick, portrait;
            QCOMPARE(run([&](auto ok, auto ko) {
                IMHttpTool::getUserInfoById(100 + i, [&, ok](const BaseUserInfoBO& u) {
                    nick = u.userNickName.value_or(QString());
                    portrait = u.userPortrait.value_or(QString());
                    ok();
                }, ko);
            }), QString());
            QCOMPARE(nick, names[i]);
            QVERIFY(portrait.endsWith(QStringLiteral("static/system/%1.png").arg(100 + i)));
        }
    }

    // A member's card, role and membership change only by those whose place in the group allows
    // it, and only for the session's own user: each refusal through its route, with no notice.
    // Group 3001: 20001 owner, 10002 manager, 10001 member; group 3002: 10001 owner, 10002 member.
    void memberRightsRefusals_data()
    {
        QTest::addColumn<qint64>("session");
        QTest::addColumn<QString>("call");
        QTest::addColumn<qint64>("group");
        QTest::addColumn<qint64>("member");
        QTest::addColumn<qint64>("operatorId");   // the acting user the request names
        QTest::addColumn<qint64>("role");
        QTest::addColumn<QString>("message");
        const QString card = QStringLiteral("没有修改群名片的权限");
        const QString roles = QStringLiteral("只有群主可以设置管理员");
        const QString kick = QStringLiteral("没有移出该成员的权限");
        QTest::newRow("card: a member writes another's") << qint64(10001) << "card" << qint64(3001) << qint64(10002) << qint64(10001) << qint64(0) << card;
        QTest::newRow("card: in another's name") << qint64(10001) << "card" << qint64(3002) << qint64(10001) << qint64(10002) << qint64(0) << card;
        QTest::newRow("card: of someone not in the group") << qint64(10001) << "card" << qint64(3002) << qint64(20001) << qint64(10001) << qint64(0) << card;
        QTest::newRow("role: set by a manager") << qint64(10002) << "role" << qint64(3001) << qint64(10001) << qint64(10002) << qint64(2) << roles;
        QTest::newRow("role: the owner's own") << qint64(10001) << "role" << qint64(3002) << qint64(10001) << qint64(10001) << qint64(2) << roles;
        QTest::newRow("role: made owner") << qint64(10001) << "role" << qint64(3002) << qint64(10002) << qint64(10001) << qint64(1) << roles;
        QTest::newRow("role: in another's name") << qint64(10001) << "role" << qint64(3002) << qint64(10002) << qint64(20001) << qint64(2) << roles;
        QTest::newRow("role: of someone not in the group") << qint64(10001) << "role" << qint64(3002) << qint64(20001) << qint64(10001) << qint64(2) << roles;
        QTest::newRow("kick: by a member") << qint64(10001) << "kick" << qint64(3001) << qint64(10002) << qint64(10001) << qint64(0) << kick;
        QTest::newRow("kick: the owner by a manager") << qint64(10002) << "kick" << qint64(3001) << qint64(20001) << qint64(10002) << qint64(0) << kick;
        QTest::newRow("kick: in another's name") << qint64(10001) << "kick" << qint64(3002) << qint64(10002) << qint64(20001) << qint64(0) << kick;
        QTest::newRow("kick: someone not in the group") << qint64(10001) << "kick" << qint64(3002) << qint64(20001) << qint64(10001) << qint64(0) << kick;
    }
    void memberRightsRefusals()
    {
        QFETCH(qint64, session);
        QFETCH(QString, call);
        QFETCH(qint64, group);
        QFETCH(qint64, member);
        QFETCH(qint64, operatorId);
        QFETCH(qint64, role);
        QFETCH(QString, message);
        ChatServiceRoutes::install(server, &relay);   // a fresh chat world
        take();
        as(session);
        const QString failure = run([&](auto ok, auto ko) {
            if (call == "card") IMHttpTool::modifyGroupUserDesc(QStringLiteral("班长"), member, group, operatorId, ok, ko);
            else if (call == "role") IMHttpTool::modifyGroupUserRole(role, member, group, operatorId, ok, ko);
            else IMHttpTool::kickMemberFromGroup(group, operatorId, QStringLiteral("某人"), member, ok, ko);
        });
        QCOMPARE(failure, message);
        // Every change of the group tells its members; a refusal tells no one.
        QVERIFY(TestSupport::settle());
        QCOMPARE(take(), QStringList{});
    }

    void flowsSendTheirNotices()
    {
        // A profile change reaches the friends (the demo contacts among them).
        as(10001);
        QCOMPARE(run([](auto ok, auto ko) { IMHttpTool::modifyUserInfoSign(10001, QStringLiteral("新的一天"), ok, ko); }), QString());
        QCOMPARE(take(), (QStringList{"10002 QV:UserInfoModifiedMsg 100 1/100", "10015 QV:UserInfoModifiedMsg 100 1/100",
                                      "10031 QV:UserInfoModifiedMsg 100 1/100", "10032 QV:UserInfoModifiedMsg 100 1/100",
                                      "10033 QV:UserInfoModifiedMsg 100 1/100", "10034 QV:UserInfoModifiedMsg 100 1/100",
                                      "20001 QV:UserInfoModifiedMsg 100 1/100"}));

        // A group edit reaches the other members.
        BaseGroupInfo edit;
        edit.groupId = 3002;
        edit.groupName = QStringLiteral("编程小组");
        QCOMPARE(run([&](auto ok, auto ko) { IMHttpTool::modifyWholeGroupInfo(edit, {1, 2}, 10001, ok, ko); }), QString());
        QCOMPARE(take(), QStringList{"10002 QV:GroupInfoModifiedMsg 102 1/102"});

        // A role change reaches the members, the member itself included.
        QCOMPARE(run([](auto ok, auto ko) { IMHttpTool::modifyGroupUserRole(2, 10002, 3002, 10001, ok, ko); }), QString());
        QCOMPARE(take(), QStringList{"10002 QV:GroupSetManagersMsg 102 1/102"});

        // A join request: the owner and the manager hear of it; the answer goes to the applicant,
        // the other manager learns it was handled, and the members see the newcomer in the group.
        as(20001);
        QCOMPARE(run([](auto ok, auto ko) { IMHttpTool::joinGroup(3002, 20001, QStringLiteral("我也来"), ok, ko); }), QString());
        QCOMPARE(take(), (QStringList{"10001 QV:JoinGroupRequestMsg 102 1/102", "10002 QV:JoinGroupRequestMsg 102 1/102"}));
        as(10001);
        QCOMPARE(run([](auto ok, auto ko) { IMHttpTool::dealJoinGroupReq(700001, 10001, QStringLiteral("晓明"), 2, ok, ko); }),
                 QString());
        QCOMPARE(take(), (QStringList{"10002 QV:GroupMemberAddedMsg 102 3/3002", "10002 QV:JoinGroupRequestHandledMsg 102 1/102",
                                      "20001 QV:JoinGroupRequestResultMsg 102 1/102"}));

        // Removing a member: the member is told, and so are the managers.
        QCOMPARE(run([](auto ok, auto ko) { IMHttpTool::kickMemberFromGroup(3002, 10001, QStringLiteral("晓明"), 20001, ok, ko); }),
                 QString());
        QCOMPARE(take(), (QStringList{"10002 QV:GroupKickMemberMsg 102 1/102", "20001 QV:GroupKickMsg 102 1/102"}));

        // Leaving: the managers hear of it, every member's list loses the member.
        QCOMPARE(run([](auto ok, auto ko) { IMHttpTool::quitGroup(3001, 10001, ok, ko); }), QString());
        QCOMPARE(take(), (QStringList{"10002 QV:GroupMemberQuitMsg 102 1/102", "10002 QV:GroupMemberReducedMsg 102 1/102",
                                      "20001 QV:GroupMemberQuitMsg 102 1/102", "20001 QV:GroupMemberReducedMsg 102 1/102"}));

        // Dismissal and a deleted friend carry the whole group and user.
        QCOMPARE(run([](auto ok, auto ko) { IMHttpTool::dismissGroup(3002, 10001, ok, ko); }), QString());
        QCOMPARE(take(), QStringList{"10002 QV:GroupDismissedMsg 102 1/102"});
        QCOMPARE(run([](auto ok, auto ko) { IMHttpTool::deleteFriend(10001, 10002, ok, ko); }), QString());
        QCOMPARE(take(), QStringList{"10002 QV:FriendDeletedMsg 101 1/101"});

        QCOMPARE(broken, QStringList{});
    }
};

SA_TEST_MAIN(TstWorldNotices)
#include "tst_world_notices.moc"
