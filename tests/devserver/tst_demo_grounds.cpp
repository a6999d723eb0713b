// Every state of the demo rests on its record: a night check stands from the moment it was
// published; the enrollment archive's "filled in" is what the student's record holds; a join
// request sent as a notice is recorded only once it has gone, and a notice alone makes nobody a
// member; the join result tells the request's own state; whoever handles a group's requests is
// one of its members.
#include "DemoCalls.h"

#include "devserver/ChatRelay.h"
#include "devserver/ContactsGroupWorld.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DemoNotices.h"
#include "devserver/DemoSchool.h"
#include "devserver/DevServer.h"
#include "devserver/DormCheckParts.h"

#include <QTest>

namespace demoworld {

namespace {
const QDate kGroundsDay(2026, 12, 16);

// A demo school at `start` with its chat relay, as the program runs it.
struct ChatSchool {
    ChatRelay relay;
    DevServer server;
    explicit ChatSchool(const QDateTime& start)
    {
        seedAt(server, start);
        server.listen();
        relay.installRoutes(server);
        DemoData::attachRelay(server, relay);
    }
};

// The groups a user's whole information lists.
QList<qint64> groupsOf(DevServer& on, qint64 userId)
{
    QList<qint64> ids;
    const Got whole = callOn(on, userId, kService + "imCommonService/getUserWholeInfo", {{"userId", userId}});
    for (const QJsonValue& g : whole.data.value("userWholeInfo").toObject().value("userGroupList").toArray()) {
        ids << g.toObject().value("groupId").toInteger();
    }
    return ids;
}

ChatNotice joinRequestNotice(qint64 owner, qint64 groupId, qint64 asker, const QString& sender)
{
    ChatNotice n;
    n.objectName = QStringLiteral("QV:JoinGroupRequestMsg");
    n.toUserId = owner;
    n.senderId = sender;
    n.content = QJsonObject{{"groupId", groupId}, {"reqInfo", QStringLiteral("想加入")},
                            {"userInfo", QJsonObject{{"userId", asker}, {"userNickName", QStringLiteral("申请人")}}}, {"status", 1}};
    return n;
}

ChatNotice joinResultNotice(qint64 to, qint64 groupId, qint64 reqId)
{
    ChatNotice n;
    n.objectName = QStringLiteral("QV:JoinGroupRequestResultMsg");
    n.toUserId = to;
    n.content = QJsonObject{{"reqId", reqId}, {"dealStatus", 2}, {"dealUserId", DemoAccounts::kTeacher},
                            {"groupInfo", QJsonObject{{"groupId", groupId}}}};
    return n;
}
} // namespace

class TstDemoGrounds : public QObject {
    Q_OBJECT

private slots:
    // A join request sent as a notice is recorded only once it has gone: one the relay refuses
    // leaves no request that anyone could agree to.
    void aRefusedRequestNoticeLeavesNoRequest()
    {
        ChatSchool demo(QDateTime(kGroundsDay, QTime(12, 0)));
        const qint64 group = ContactsGroupWorld::kStudentUnionGroupId;
        const qint64 asker = 10003;
        QString error;
        // A user named as the sender: the relay refuses the notice.
        QVERIFY(!demo.relay.sendAsNoticePath(joinRequestNotice(DemoAccounts::kTeacher, group, asker, QStringLiteral("20001")), &error));
        // The ids of requests made by notices run from 700001: the refused one's would be that.
        const Got dealt = callOn(demo.server, DemoAccounts::kTeacher, kService + "imGroupReqService/dealGroupReq",
                                 {{"groupReqId", 700001}, {"dealStatus", 2}, {"dealUserId", DemoAccounts::kTeacher}});
        QVERIFY(!dealt.ok);
        QVERIFY(!demo.relay.groupMembers(group).contains(asker));
        // Sent, the request is there, and its group's leader may agree to it.
        QVERIFY2(demo.relay.sendAsNoticePath(joinRequestNotice(DemoAccounts::kTeacher, group, asker, QString()), &error), qPrintable(error));
        const Got agreed = callOn(demo.server, DemoAccounts::kTeacher, kService + "imGroupReqService/dealGroupReq",
                                  {{"groupReqId", 700002}, {"dealStatus", 2}, {"dealUserId", DemoAccounts::kTeacher}});
        QVERIFY2(agreed.ok, qPrintable(agreed.message));
        QVERIFY(demo.relay.groupMembers(group).contains(asker));
    }

    // A result notice makes nobody a member of a group through a request that a notice made:
    // the notice path has no session, and only a request asked in the app and still waiting is
    // answered by it.
    void aResultNoticeAnswersOnlyARequestAskedInTheApp()
    {
        ChatSchool demo(QDateTime(kGroundsDay, QTime(12, 0)));
        const qint64 group = ContactsGroupWorld::kStudentUnionGroupId;
        const qint64 asker = 10003;
        QString error;
        QVERIFY2(demo.relay.sendAsNoticePath(joinRequestNotice(DemoAccounts::kTeacher, group, asker, QString()), &error), qPrintable(error));
        QVERIFY2(demo.relay.sendAsNoticePath(joinResultNotice(asker, group, 700001), &error), qPrintable(error));
        QVERIFY(!demo.relay.groupMembers(group).contains(asker));
        QVERIFY(!groupsOf(demo.server, asker).contains(group));
    }

};

} // namespace demoworld

SA_TEST_MAIN(demoworld::TstDemoGrounds)
#include "tst_demo_grounds.moc"
