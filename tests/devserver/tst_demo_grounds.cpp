// Every state of the demo rests on its record: every 请假 on a seat is a person's change recorded
// with who made it and when (and the demo student's an agreed request); nothing of the student's stands on a time he was
// away on agreed leave; a night check stands from the moment it was published; the enrollment archive's "filled in" is what the student's record holds; a join
// request sent as a notice is recorded only once it has gone, and a notice alone makes nobody a
// member; the join result tells the request's own state; whoever handles a group's requests is
// one of its members.
#include "DemoCalls.h"

#include "devserver/ActivityWorld.h"
#include "devserver/ChatRelay.h"
#include "devserver/ContactsGroupWorld.h"
#include "devserver/CourseSignWorld.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DemoNotices.h"
#include "devserver/DemoSchool.h"
#include "devserver/DevServer.h"
#include "devserver/DormCheckParts.h"
#include "devserver/DormCheckWorld.h"
#include "devserver/LeaveWorld.h"
#include "devserver/LessonRegister.h"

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

// The demo student's agreed leaves, as his own leave list holds them.
QList<QPair<QDateTime, QDateTime>> agreedLeavesOfTheStudent(DevServer& on)
{
    QList<QPair<QDateTime, QDateTime>> agreed;
    for (const QJsonValue& v : listOn(on, DemoAccounts::kStudent, "stdLeaveService/getStdLeaveApplicationList",
                                      {{"stdId", DemoAccounts::kStudentRecordId}, {"termId", 31}}, "stdLeaveApplicationList")) {
        const QJsonObject r = v.toObject();
        if (r.value("leaveStatusId").toInteger() == 2) agreed << qMakePair(timeOf(r.value("beginTime")), timeOf(r.value("endTime")));
    }
    return agreed;
}

// The days a demo may start on, for the walks of the term.
void startDays()
{
    QTest::addColumn<QDate>("day");
    QTest::newRow("the demo day") << kGroundsDay;
    QTest::newRow("a Monday") << QDate(2026, 12, 14);
    QTest::newRow("early in the term") << QDate(2026, 10, 14);
}
} // namespace

class TstDemoGrounds : public QObject {
    Q_OBJECT

private slots:
    // Every 请假 a seat of the term reads as the school starts (before anyone acts) rests on its
    // record: an agreed leave request of its student that covers the lesson by its half days,
    // agreed by the clock, and by the person the lesson names (the request's last approver, by
    // account and name). The demo student's: the morning a week ago (2), the afternoon two weeks
    // ago (3) and the night away three days ago (its Sunday afternoon holds no lesson, the Monday
    // morning after one); the day of fever, written for 10-15, moves with the demo day onto
    // 10-17, a Saturday, and holds none.
    void everyLeaveRestsOnItsRecord_data() { startDays(); }
    void everyLeaveRestsOnItsRecord()
    {
        QFETCH(QDate, day);
        const QDateTime now(day, QTime(22, 40));
        const auto demo = startedAt(now);
        const auto signs = demo->world<CourseSignWorld>();
        const LeaveWorld* leave = LeaveWorld::of(*demo);
        QVERIFY(signs && leave);
        const QList<LeaveWorld::Request> requests = leave->requests();
        QStringList faults;
        int leaves = 0, counted = 0;
        QStringList his;
        for (const LessonRegister::TermLesson& l : LessonRegister::of(*demo)->lessons()) {
            for (const LessonRegister::Seat& s : l.seats) {
                const QJsonObject plan = signs->plan(s.planId);
                if (plan.value("signStatus").toInteger() != 4) continue;
                ++leaves;
                const qint64 by = plan.value("updUserId").toInteger();
                const QString byName = plan.value("updUserName").toString();
                bool rests = false;
                for (const LeaveWorld::Request& r : requests) {
                    if (r.stdId != s.stdId || r.leaveStatusId != 2 || r.steps.isEmpty()) continue;
                    if (!leaveHolds(r.beginTime, r.endTime, l.beginAt())) continue;
                    const LeaveWorld::Step& last = r.steps.last();
                    rests |= last.dealStatusId == 2 && last.dealTime <= now && last.dealUserId == by && last.dealUserName == byName;
                }
                if (!rests)
                    faults << QStringLiteral("lesson %1 (%2), student %3: 请假 by %4 without a request agreed last by %4 covering it")
                                  .arg(l.id).arg(l.beginAt().toString(kTimeFormat)).arg(s.stdId).arg(byName);
                if (s.stdId == DemoAccounts::kStudentRecordId) {
                    ++counted;
                    his << l.beginAt().toString(kTimeFormat);
                }
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.mid(0, 10).join(QLatin1Char('\n'))));
        QVERIFY(leaves > 0);
        if (day == kGroundsDay) QVERIFY2(counted == 6, qPrintable(his.join(QStringLiteral(", "))));
    }

    // Nothing of the demo student's stands on a time he was away on an agreed leave, as his own
    // leave list holds it: no activity he signed up for, no lesson signed, no night check signed.
    void nothingStandsWhileAway_data() { startDays(); }
    void nothingStandsWhileAway()
    {
        QFETCH(QDate, day);
        const auto demo = startedAt(QDateTime(day, QTime(22, 40)));
        const QList<QPair<QDateTime, QDateTime>> away = agreedLeavesOfTheStudent(*demo);
        QVERIFY(!away.isEmpty());
        const auto during = [&](const QDateTime& from, const QDateTime& to) {
            return std::any_of(away.begin(), away.end(), [&](const auto& a) { return from < a.second && a.first < to; });
        };
        QStringList faults;
        for (const ActivityWorld::Activity& a : demo->world<ActivityWorld>()->activities()) {
            for (const ActivityWorld::Role& r : a.roles) {
                if (r.signUps.contains(DemoAccounts::kStudentRecordId) && during(a.begin, a.end))
                    faults << QStringLiteral("activity %1 at %2").arg(a.name, a.begin.toString(Qt::ISODate));
            }
        }
        for (const LessonRegister::TermLesson& l : LessonRegister::of(*demo)->lessons()) {
            for (const LessonRegister::Seat& s : l.seats) {
                if (s.stdId != DemoAccounts::kStudentRecordId) continue;
                for (const QDateTime& t : {s.firstSign, s.lastSign}) {
                    if (t.isValid() && during(t, t.addSecs(1))) faults << QStringLiteral("lesson %1 signed at %2").arg(l.id).arg(t.toString(Qt::ISODate));
                }
            }
        }
        for (const DormCheckWorld::Entry& e : demo->world<DormCheckWorld>()->entriesOfUser(DemoAccounts::kStudent)) {
            if (e.signTime.isValid() && during(e.signTime, e.signTime.addSecs(1)))
                faults << QStringLiteral("check %1 signed at %2").arg(e.rptSignDorId).arg(e.signTime.toString(Qt::ISODate));
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    void checksStandFromTheirPublication_data()
    {
        QTest::addColumn<QDateTime>("at");
        QTest::addColumn<QDate>("latestEvening");   // the latest evening whose checks are published
        QTest::newRow("the demo day's afternoon") << QDateTime(kGroundsDay, QTime(17, 59)) << kGroundsDay;
        QTest::newRow("the demo day's evening") << QDateTime(kGroundsDay, QTime(18, 6)) << kGroundsDay.addDays(1);
        QTest::newRow("a new day before six") << QDateTime(kGroundsDay.addDays(1), QTime(17, 59)) << kGroundsDay.addDays(1);
        QTest::newRow("a new day just after six") << QDateTime(kGroundsDay.addDays(1), QTime(18, 6)) << kGroundsDay.addDays(2);
        QTest::newRow("a new day's night") << QDateTime(kGroundsDay.addDays(1), QTime(23, 50)) << kGroundsDay.addDays(2);
        QTest::newRow("three days on, after six") << QDateTime(kGroundsDay.addDays(3), QTime(19, 0)) << kGroundsDay.addDays(4);
    }
    // A check exists from its creation time, the evening before its day, and none is listed
    // before it was made: the publishers' lists hold each evening's checks from 18:05 the day
    // before, not only from midnight on.
    void checksStandFromTheirPublication()
    {
        QFETCH(QDateTime, at);
        QFETCH(QDate, latestEvening);
        DevServer demo;
        QVERIFY(seedAt(demo, QDateTime(kGroundsDay, QTime(10, 0))));
        QVERIFY(demo.listen() != 0);
        demo.clock().setNow(at);
        QStringList faults;
        for (qint64 me : {DemoAccounts::kCounselor, DemoAccounts::kTeacher}) {
            const Got got = callOn(demo, me, kDorm + "getSignDormitoryList",
                                   {{"pageNo", 1}, {"pageSize", 100}, {"queryPara", QJsonObject{{"userId", me}, {"myType", "1"}}}});
            QVERIFY2(got.ok, qPrintable(got.message));
            QSet<QDate> evenings;
            for (const QJsonValue& v : got.data.value("signDorPageList").toObject().value("rows").toArray()) {
                const QJsonObject c = v.toObject();
                const QDateTime made = QDateTime::fromString(c.value("crtTime").toString(), dormparts::kDormTimeFormat);
                if (made > demo.clock().now())
                    faults << QStringLiteral("%1: check %2 made at %3 listed before").arg(me).arg(c.value("rptSignDorId").toInteger()).arg(made.toString());
                evenings << QDate::fromString(c.value("signDorDate").toString(), QStringLiteral("yyyy-MM-dd"));
            }
            for (QDate d = kGroundsDay; d <= latestEvening; d = d.addDays(1)) {
                if (!evenings.contains(d)) faults << QStringLiteral("%1: no check of %2").arg(me).arg(d.toString(Qt::ISODate));
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // The archive's "信息已填写" is the record's: a student is filled in exactly when the record
    // the staff open holds every field the information form asks for, whatever the bed view or
    // the class list shows.
    void theFilledInFlagIsTheRecords()
    {
        DevServer demo;
        QVERIFY(seedAt(demo, QDateTime(kGroundsDay, QTime(12, 0))));
        QVERIFY(demo.listen() != 0);
        const qint64 staff = DemoAccounts::kEnrollmentStaff;
        const QStringList texts{"birthday", "tel", "weChat", "qq", "familyAddress", "fatherName", "fatherTel", "fatherJob",
                                "fatherAddr", "motherName", "motherTel", "motherJob", "motherAddr", "stdName"};
        const QStringList ids{"sexId", "nationId", "domicileDistId", "politicalStatusId"};
        QStringList faults;
        int filled = 0, notFilled = 0;
        for (const DemoSchool::SchoolClass& c : DemoSchool::classes(demo.fixtureDir())) {
            if (c.grade != 2026) continue;
            const QJsonArray rows = listOn(demo, staff, "regStdService/getRegStdList",
                                           {{"userId", staff}, {"queryPara", QJsonObject{{"majorId", c.majorId}, {"classId", c.classId}}}},
                                           "regStdList");
            const Got sums = callOn(demo, staff, kService + "regStdService/getRegStdClassSum", {{"userId", staff}, {"majorId", c.majorId}});
            qint64 counted = -1;
            for (const QJsonValue& s : sums.data.value("regStdClassSum").toArray()) {
                if (s.toObject().value("classId").toInteger() == c.classId) counted = s.toObject().value("fillInfoCnt").toInteger();
            }
            qint64 flagged = 0;
            for (const QJsonValue& v : rows) {
                const QJsonObject row = v.toObject();
                const QJsonObject record = callOn(demo, staff, kService + "regStdService/getStdRegWholeInfo", {{"stdId", row.value("stdId")}})
                                               .data.value("stdRegWholeInfo").toObject();
                bool whole = true;
                for (const QString& key : texts) whole &= !record.value(key).toString().trimmed().isEmpty();
                for (const QString& key : ids) whole &= record.value(key).toInteger() != 0;
                const bool flag = row.value("isFillInfo").toInteger() == 1;
                flagged += flag;
                (whole ? filled : notFilled) += 1;
                if (flag != whole || record.value("isFillInfo").toInteger() != row.value("isFillInfo").toInteger()) {
                    faults << QStringLiteral("%1 (%2): flag %3, record %4").arg(row.value("stdName").toString(), c.className)
                                  .arg(row.value("isFillInfo").toInteger()).arg(whole ? "complete" : "incomplete");
                }
            }
            if (counted != flagged) faults << QStringLiteral("%1: counts %2 filled in, lists %3").arg(c.className).arg(counted).arg(flagged);
        }
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        QVERIFY(filled > 0 && notFilled > 0);   // the archive shows both
    }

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

    void theJoinResultFollowsTheRequest_data()
    {
        QTest::addColumn<int>("dealtInTheApp");   // 0 still waiting, else the leader's answer
        QTest::addColumn<int>("noticeStatus");
        QTest::addColumn<bool>("member");
        QTest::newRow("waiting: the notice agrees") << 0 << 2 << true;
        QTest::newRow("agreed in the app") << 2 << 2 << true;
        QTest::newRow("refused in the app") << 3 << 3 << false;
    }
    // The demo notice of the answer to the student's request to join 学生会 tells the request's
    // state: a request its leader refused reads refused, and sending it makes nobody a member.
    void theJoinResultFollowsTheRequest()
    {
        QFETCH(int, dealtInTheApp);
        QFETCH(int, noticeStatus);
        QFETCH(bool, member);
        ChatSchool demo(QDateTime(kGroundsDay, QTime(12, 0)));
        const qint64 group = ContactsGroupWorld::kStudentUnionGroupId;
        if (dealtInTheApp) {
            const Got dealt = callOn(demo.server, DemoAccounts::kTeacher, kService + "imGroupReqService/dealGroupReq",
                                     {{"groupReqId", ContactsGroupWorld::kStudentUnionJoinRequest}, {"dealStatus", dealtInTheApp},
                                      {"dealUserId", DemoAccounts::kTeacher}});
            QVERIFY2(dealt.ok, qPrintable(dealt.message));
        }
        QString why;
        const std::optional<ChatNotice> notice =
            DemoNotices::notice(demo.server, QStringLiteral("QV:JoinGroupRequestResultMsg"), DemoAccounts::kStudent, &why);
        QVERIFY2(notice, qPrintable(why));
        const QJsonObject body = notice->content.toObject();
        QCOMPARE(body.value("dealStatus").toInt(), noticeStatus);
        const QJsonArray listed = body.value("groupInfo").toObject().value("groupUserList").toArray();
        const bool inList = std::any_of(listed.begin(), listed.end(), [](const QJsonValue& m) {
            return m.toObject().value("userId").toInteger() == DemoAccounts::kStudent;
        });
        QCOMPARE(inList, member);
        QVERIFY2(DemoNotices::send(demo.relay, QStringLiteral("QV:JoinGroupRequestResultMsg"), DemoAccounts::kStudent, &why), qPrintable(why));
        QCOMPARE(demo.relay.groupMembers(group).contains(DemoAccounts::kStudent), member);
        QCOMPARE(groupsOf(demo.server, DemoAccounts::kStudent).contains(group), member);
    }

    // Whoever handles a group's join requests is one of its members: the group's leader lists
    // it among her groups, and the answer to the student's request names a member of the group.
    void whoeverHandlesRequestsIsAMember()
    {
        ChatSchool demo(QDateTime(kGroundsDay, QTime(12, 0)));
        const qint64 group = ContactsGroupWorld::kStudentUnionGroupId;
        QVERIFY(groupsOf(demo.server, DemoAccounts::kTeacher).contains(group));
        QString why;
        const std::optional<ChatNotice> notice =
            DemoNotices::notice(demo.server, QStringLiteral("QV:JoinGroupRequestResultMsg"), DemoAccounts::kStudent, &why);
        QVERIFY2(notice, qPrintable(why));
        const QJsonObject body = notice->content.toObject();
        const qint64 handler = body.value("dealUserId").toInteger();
        QVERIFY(demo.relay.groupMembers(group).contains(handler));
        QVERIFY(groupsOf(demo.server, handler).contains(group));
        const QJsonArray listed = body.value("groupInfo").toObject().value("groupUserList").toArray();
        QVERIFY(std::any_of(listed.begin(), listed.end(),
                            [handler](const QJsonValue& m) { return m.toObject().value("userId").toInteger() == handler; }));
    }
};

} // namespace demoworld

SA_TEST_MAIN(demoworld::TstDemoGrounds)
#include "tst_demo_grounds.moc"
