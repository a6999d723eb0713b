// The dormitory world's refusals, each through its route, and what each leaves unchanged: a staff
// change out of its rights, a sign on leave or outside its window.
#include "DemoWorldCase.h"

namespace demoworld {

class TstDemoWorldDorm : public DemoWorldCase {
    Q_OBJECT

private slots:
    void initTestCase() { initWorld(); }

    // The dormitory world's refusals, each through its route, and what each leaves unchanged.
    void dormRefusals_data()
    {
        QTest::addColumn<qint64>("staff");
        QTest::addColumn<qint64>("signDorId");
        QTest::addColumn<bool>("allowed");
        // The open check is the counselor's, for the counselor's class.
        QTest::newRow("the counselor of the class") << DemoAccounts::kCounselor << DormCheckWorld::kOpenEntry << true;
        QTest::newRow("a teacher of the class") << DemoAccounts::kTeacher << DormCheckWorld::kOpenEntry << false;
        QTest::newRow("the academy leader") << DemoAccounts::kAcademyLeader << DormCheckWorld::kOpenEntry << false;
        QTest::newRow("the school leader") << DemoAccounts::kSchoolLeader << DormCheckWorld::kOpenEntry << false;
        // The ended check is the teacher's own.
        QTest::newRow("the check's publisher") << DemoAccounts::kTeacher << DormCheckWorld::kEndedEntry << true;
    }
    void dormRefusals()
    {
        QFETCH(qint64, staff);
        QFETCH(qint64, signDorId);
        QFETCH(bool, allowed);
        server.clock().setNow(QDateTime(QDate(2026, 12, 14), QTime(20, 0)));
        const auto world = DormCheckWorld::install(server);
        const qint64 before = world->entry(signDorId).signStatus;
        const Got changed = call(staff, kDorm + "updateStdSignDormitory",
                                 {{"userId", staff}, {"signDorId", signDorId}, {"signStatus", 2}});
        QCOMPARE(changed.ok, allowed);
        QCOMPARE(world->entry(signDorId).signStatus, allowed ? 2 : before);
        if (!allowed) QCOMPARE(changed.code, 5101);
    }

    // A student on leave is not signed by right answers, nor takes a face photo; a photo outside
    // the window is refused.
    void aSignKeepsLeaveAndWindow()
    {
        // In the night check's window (21:30-22:30), before the late check's (22:35).
        server.clock().setNow(QDateTime(QDate(2026, 12, 14), QTime(21, 40)));
        const auto world = DormCheckWorld::install(server);
        const QByteArray photo = TestSupport::pictureBytes("JPG", QSize(16, 16));
        const QJsonObject later{{"userId", DemoAccounts::kStudent}, {"signDorId", DormCheckWorld::kLaterEntry}};
        const Got early = call(DemoAccounts::kStudent, kDormUpload, later, {photo});
        QCOMPARE(early.code, 5102);
        QVERIFY(world->uploads().isEmpty());

        QVERIFY(call(DemoAccounts::kCounselor, kDorm + "updateStdSignDormitory",
                     {{"userId", DemoAccounts::kCounselor}, {"signDorId", DormCheckWorld::kOpenEntry}, {"signStatus", 2}})
                    .ok);
        const Got answered = signByAnswers(world, DormCheckWorld::kOpenEntry);
        QVERIFY(!answered.ok);
        QCOMPARE(answered.code, 5101);
        QCOMPARE(world->entry(DormCheckWorld::kOpenEntry).signStatus, 2);
        const Got photoOnLeave = call(DemoAccounts::kStudent, kDormUpload,
                                      {{"userId", DemoAccounts::kStudent}, {"signDorId", DormCheckWorld::kOpenEntry}}, {photo});
        QCOMPARE(photoOnLeave.code, 5101);
        QVERIFY(world->uploads().isEmpty());

        // Back to "未签到", the photo and the answers sign as before.
        QVERIFY(call(DemoAccounts::kCounselor, kDorm + "updateStdSignDormitory",
                     {{"userId", DemoAccounts::kCounselor}, {"signDorId", DormCheckWorld::kOpenEntry}, {"signStatus", 0}})
                    .ok);
        QVERIFY(call(DemoAccounts::kStudent, kDormUpload,
                     {{"userId", DemoAccounts::kStudent}, {"signDorId", DormCheckWorld::kOpenEntry}}, {photo})
                    .ok);
        QCOMPARE(world->uploads().size(), 1);
        QVERIFY(signByAnswers(world, DormCheckWorld::kOpenEntry).ok);
        QCOMPARE(world->entry(DormCheckWorld::kOpenEntry).signStatus, 1);
    }
};

} // namespace demoworld

SA_TEST_MAIN(demoworld::TstDemoWorldDorm)
#include "tst_demo_world_dorm.moc"
