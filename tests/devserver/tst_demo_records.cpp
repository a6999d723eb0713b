// What changes the demo school's records and what does not: every world stands around the one
// demo day of the school's register; a check's window is not edited into another's; building a
// notice changes nothing, and a notice alone makes nobody a member of a group; the pictures the
// demo serves hold their text within their frames, and every group has one. (One check at a time
// and evaluations from ten minutes after the end are tables of tst_demo_rules.)
#include "DemoCalls.h"

#include "devserver/ActivityWorld.h"
#include "devserver/ChatRelay.h"
#include "devserver/ContactsGroupWorld.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DemoNotices.h"
#include "devserver/DemoSchool.h"
#include "devserver/DevServer.h"
#include "devserver/DormCheckWorld.h"
#include "devserver/LessonRegister.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTest>

namespace demoworld {

namespace {
const QDate kRecordsDay(2026, 12, 16);
const QString kRecordsStaticDir = QStringLiteral(SA_DEVSERVER_FIXTURES "/../static");

QJsonObject publishParams(qint64 userId, const QDate& day, const QTime& begin, const QTime& end, const QList<qint64>& classes)
{
    QJsonArray list;
    for (qint64 id : classes) list.append(QString::number(id));
    return {{"userId", userId},
            {"signDate", day.toString(QStringLiteral("yyyy-MM-dd"))},
            {"beginTime", QDateTime(day, begin).toString(kTimeFormat)},
            {"endTime", QDateTime(day, end).toString(kTimeFormat)},
            {"classList", list},
            {"rangName", QStringLiteral("范围")}};
}

} // namespace

class TstDemoRecords : public QObject {
    Q_OBJECT

private slots:
    // A world made after the clock has moved on stands around the register's demo day, not
    // around the clock's: its seeded checks are that day's, and each day since is a new day
    // with the evening's checks.
    void nightChecksStandOnTheRegistersDay()
    {
        DevServer server;
        server.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        server.clock().setNow(QDateTime(kRecordsDay, QTime(10, 0)));
        const auto reg = LessonRegister::of(server);
        server.clock().setNow(QDateTime(kRecordsDay.addDays(2), QTime(10, 0)));
        const auto world = DormCheckWorld::install(server);
        QCOMPARE(reg->demoDay(), kRecordsDay);
        QCOMPARE(world->check(DormCheckWorld::kOpenCheck).signDate, kRecordsDay);
        QCOMPARE(world->check(DormCheckWorld::kStaffOpenCheck).signDate, kRecordsDay);
        // The two days since hold the counselor's night check each, of ids numbered on.
        for (const QDate& day : {kRecordsDay.addDays(1), kRecordsDay.addDays(2)}) {
            int nightChecks = 0;
            for (qint64 id : world->checkIds()) {
                const DormCheckWorld::Check c = world->check(id);
                if (c.signDate == day && c.staffUserId == DemoAccounts::kCounselor) {
                    ++nightChecks;
                    QVERIFY(id >= DormCheckWorld::kFirstPublished);
                }
            }
            QCOMPARE(nightChecks, 1);
        }
    }

    // Changing a check's window into another of the publisher's is refused as publishing into it
    // is (tst_demo_rules: oneCheckAtATime).
    void anEditMayNotOverlapEither()
    {
        const auto demo = startedAt(QDateTime(kRecordsDay, QTime(20, 0)));
        const qint64 me = DemoAccounts::kTeacher;
        QVERIFY(callOn(*demo, me, kDorm + "publishSignDormitory",
                       publishParams(me, kRecordsDay.addDays(4), QTime(20, 0), QTime(20, 30), {305})).ok);
        const auto world = demo->world<DormCheckWorld>();
        const qint64 mine = world->checkIds().last();
        QJsonObject edit = publishParams(me, kRecordsDay, QTime(22, 0), QTime(22, 20), {305});
        edit.insert("rptSignDorId", mine);
        const Got got = callOn(*demo, me, kDorm + "updateSignDormitory", edit);
        QVERIFY(!got.ok);
        QVERIFY2(got.message.contains(QStringLiteral("已有查寝")), qPrintable(got.message));
        QCOMPARE(world->check(mine).signDate, kRecordsDay.addDays(4));
    }

    // Building a cancel notice, as the tests and the app's previews do, takes nothing back; the
    // check or activity goes only when the notice is sent.
    void buildingANoticeChangesNoRecord()
    {
        ChatRelay chat;
        DevServer demo;
        QVERIFY(seedAt(demo, QDateTime(kRecordsDay, QTime(12, 0))));
        chat.installRoutes(demo);
        DemoData::attachRelay(demo, chat);
        const auto checks = demo.world<DormCheckWorld>();
        const auto activities = demo.world<ActivityWorld>();
        const auto revokedCount = [&] {
            int n = 0;
            for (const ActivityWorld::Activity& a : activities->activities()) n += a.revoked;
            return n;
        };
        const QList<qint64> checksBefore = checks->checkIds();
        const int revokedBefore = revokedCount();
        for (int i = 0; i < 3; ++i) {
            for (const char* name : {"QV:DormCancelMsg", "QV:ActivityCancelMsg", "QV:ActivityCancelMsg/with-message"}) {
                QString why;
                QVERIFY2(DemoNotices::notice(demo, QLatin1String(name), DemoAccounts::kStudent, &why), qPrintable(why));
            }
        }
        QCOMPARE(checks->checkIds(), checksBefore);
        QCOMPARE(revokedCount(), revokedBefore);

        // Sent, the notice's check is gone and its activity revoked.
        const std::optional<ChatNotice> cancel = DemoNotices::notice(demo, QStringLiteral("QV:DormCancelMsg"), DemoAccounts::kStudent);
        QVERIFY(cancel);
        const qint64 named = cancel->content.toObject().value("dormDetail").toObject().value("rptSignDorId").toInteger();
        QVERIFY(checksBefore.contains(named));
        QString error;
        QVERIFY2(DemoNotices::send(chat, QStringLiteral("QV:DormCancelMsg"), DemoAccounts::kStudent, &error), qPrintable(error));
        QVERIFY(!checks->checkIds().contains(named));
        QCOMPARE(checks->checkIds().size(), checksBefore.size() - 1);
        const std::optional<ChatNotice> revoke = DemoNotices::notice(demo, QStringLiteral("QV:ActivityCancelMsg"), DemoAccounts::kStudent);
        QVERIFY(revoke);
        const qint64 activity = revoke->content.toObject().value("activityDetail").toObject().value("activityId").toInteger();
        QVERIFY2(DemoNotices::send(chat, QStringLiteral("QV:ActivityCancelMsg"), DemoAccounts::kStudent, &error), qPrintable(error));
        for (const ActivityWorld::Activity& a : activities->activities()) {
            if (a.activityId == activity) QVERIFY(a.revoked);
        }
    }

    void aNoticeAloneMakesNoMember_data()
    {
        QTest::addColumn<qint64>("to");
        QTest::addColumn<qint64>("groupId");
        QTest::addColumn<qint64>("reqId");
        QTest::addColumn<QString>("sender");
        QTest::addColumn<bool>("member");
        const qint64 union_ = ContactsGroupWorld::kStudentUnionGroupId;
        const qint64 held = ContactsGroupWorld::kStudentUnionJoinRequest;
        QTest::newRow("a group nobody asked to join") << DemoAccounts::kStudent << ContactsGroupWorld::kStrangeGroupId << held
                                                      << QString() << false;
        QTest::newRow("someone else than the applicant") << qint64(10003) << union_ << held << QString() << false;
        QTest::newRow("no request of that id") << DemoAccounts::kStudent << union_ << qint64(123) << QString() << false;
        QTest::newRow("a notice the relay refuses") << DemoAccounts::kStudent << union_ << held << QStringLiteral("20001") << false;
        QTest::newRow("the applicant's own request") << DemoAccounts::kStudent << union_ << held << QString() << true;
    }
    // The notice path has no session: an agreed join result makes its receiver a member only for
    // a join request the chat world holds, of that receiver to that group, and only once sent.
    void aNoticeAloneMakesNoMember()
    {
        QFETCH(qint64, to);
        QFETCH(qint64, groupId);
        QFETCH(qint64, reqId);
        QFETCH(QString, sender);
        QFETCH(bool, member);
        ChatRelay chat;
        DevServer demo;
        QVERIFY(seedAt(demo, QDateTime(kRecordsDay, QTime(12, 0))));
        QVERIFY(demo.listen() != 0);
        chat.installRoutes(demo);
        DemoData::attachRelay(demo, chat);
        QVERIFY(!chat.groupMembers(groupId).contains(to));
        ChatNotice n;
        n.objectName = QStringLiteral("QV:JoinGroupRequestResultMsg");
        n.toUserId = to;
        n.senderId = sender;
        n.content = QJsonObject{{"reqId", reqId}, {"dealStatus", 2}, {"dealUserId", 20001},
                                {"groupInfo", QJsonObject{{"groupId", groupId}}}};
        QString error;
        QCOMPARE(chat.sendAsNoticePath(n, &error), sender.isEmpty());
        QCOMPARE(chat.groupMembers(groupId).contains(to), member);
        bool listed = false;
        const Got whole = callOn(demo, to, kService + "imCommonService/getUserWholeInfo", {{"userId", to}});
        QVERIFY2(whole.ok || to != DemoAccounts::kStudent, qPrintable(whole.message));
        for (const QJsonValue& g : whole.data.value("userWholeInfo").toObject().value("userGroupList").toArray()) {
            listed |= g.toObject().value("groupId").toInteger() == groupId;
        }
        QCOMPARE(listed, member);
    }

    // The leave pictures keep their text inside their frames: rendered, nothing but the paper
    // shows between the frame and the picture's edge.
    void leavePicturesHoldTheirTextInTheFrame_data()
    {
        QTest::addColumn<QString>("file");
        for (const QFileInfo& f : QDir(kRecordsStaticDir + "/leave").entryInfoList({"*.svg"}, QDir::Files))
            QTest::newRow(qPrintable(f.fileName())) << f.absoluteFilePath();
    }
    void leavePicturesHoldTheirTextInTheFrame()
    {
        QFETCH(QString, file);
        QSvgRenderer svg(file);
        QVERIFY(svg.isValid());
        const QSize size = svg.defaultSize();
        QImage image(size, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        svg.render(&painter);
        painter.end();
        // The frame is the picture's second rectangle, 30 in from every edge.
        const QRgb paper = image.pixel(10, 10);
        QStringList outside;
        for (int y = 0; y < size.height(); ++y) {
            for (int x = size.width() - 25; x < size.width(); ++x) {
                if (image.pixel(x, y) != paper) outside << QStringLiteral("(%1,%2)").arg(x).arg(y);
            }
        }
        QVERIFY2(outside.isEmpty(), qPrintable(QStringLiteral("ink right of the frame at ") + outside.mid(0, 5).join(' ')));
    }

    // Every group the chat world seeds (the demo people's groups and those to find) has its
    // picture among the server's pictures.
    void everyGroupHasItsPicture()
    {
        QStringList missing;
        int groups = 0;
        for (const auto& [owner, part] : ContactsGroupWorld::additions()) {
            for (const QJsonValue& g : part.value("userGroupList").toArray()) {
                ++groups;
                const QString flag = g.toObject().value("groupFlag").toString();
                QString path = flag.mid(flag.indexOf(QStringLiteral("static/")) + 7);
                path = path.left(path.lastIndexOf(QLatin1Char('.')));
                const QString base = kRecordsStaticDir + QLatin1Char('/') + path;
                const bool there = QFileInfo::exists(base + ".svg") || QFileInfo::exists(base + ".png") || QFileInfo::exists(base + ".jpg");
                if (flag.isEmpty() || !there) {
                    missing << QStringLiteral("%1 %2 (%3)").arg(g.toObject().value("groupId").toInteger())
                                   .arg(g.toObject().value("groupName").toString(), flag);
                }
            }
        }
        QVERIFY(groups > 10);
        QVERIFY2(missing.isEmpty(), qPrintable(missing.join(QLatin1Char('\n'))));
    }
};

} // namespace demoworld

SA_TEST_MAIN(demoworld::TstDemoRecords)
#include "tst_demo_records.moc"
