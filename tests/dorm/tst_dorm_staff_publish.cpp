// Publishing and editing a night check as the demo teacher: the form's checks, the body sent,
// the range kept on edit and the failures.
#include "DormStaffFixture.h"

class TstDormStaffPublish : public DormStaffFixture {
    Q_OBJECT

private slots:
    void initTestCase() { setUpSuite(); }
    void init() { setUpCase(); }
    void cleanup() { tearDownCase(); }

    // The checks in their order; nothing is sent while one refuses.
    void publishChecks()
    {
        // Published at 20:40 for the evening, once its classes' last lesson (19:00-20:40) is over:
        // a check may not meet a lesson of the classes it calls.
        const QDateTime evening(QDate(2026, 12, 14), QTime(20, 40));
        server.clock().setNow(evening);
        AppClock::setOverride(evening.addSecs(30));
        auto* s = new TeacherDormitoryStartingCheckViewController;
        int reloads = 0;
        s->blockRelaod = [&] { ++reloads; };
        openStack({s});
        QCOMPARE(s->title(), QStringLiteral("发起签到"));
        QCOMPARE(s->strBeginTimeNum(), QStringLiteral("2026-12-14"));
        QCOMPARE(s->strBeginHourAndMinutes(), QStringLiteral("20:40"));
        QCOMPARE(s->strEndHourAndMinutes(), QStringLiteral("20:40"));
        QCOMPARE(s->strXuanFanwei(), QStringLiteral("点击选择范围"));
        // No range and an empty window: the range is named first.
        s->clickSend();
        QVERIFY(dismissAlert(s, QStringLiteral("请选择签到范围")));
        s->handBackClasses({staffClass(302, QStringLiteral("软件2302")), staffClass(303, QStringLiteral("计科2301"))});
        QCOMPARE(s->strXuanFanwei(), QStringLiteral("软件2302,计科2301"));
        s->clickSend();
        QVERIFY(dismissAlert(s, QStringLiteral("起始时间晚于结束时间请重新设置")));
        QCOMPARE(server.requestCount(kStaffPublish), 0);

        // End 21:00 on the wheels (her short check begins then: one person, one check at a time);
        // a tap on the table's background closes without applying.
        s->openPicker(TeacherDormitoryStartingCheckViewController::EndTime);
        QVERIFY(s->isPanelShown());
        QCOMPARE(s->pickerView()->numberOfComponents(), 2);
        s->pickerView()->selectRow(21, 0, false);
        s->pickerView()->selectRow(0, 1, false);
        ScreenDriver ui(window.get());
        QVERIFY(ui.tapAt(s->myTableView()->mapTo(window.get(), QPoint(100, 300))));
        QVERIFY(!s->isPanelShown());
        QCOMPARE(s->strEndHourAndMinutes(), QStringLiteral("20:40"));
        s->openPicker(TeacherDormitoryStartingCheckViewController::EndTime);
        ui.screenshot("dorm_staff_publish_picker");
        s->clickTheSureButton();
        QCOMPARE(s->strEndHourAndMinutes(), QStringLiteral("21:00"));

        // The publish fails once: the teacher stays with every value, nothing reloads.
        server.setHandler(kStaffPublish, [](const DevRequest&) { return DevReply::failure(5103, QStringLiteral("签到范围中有不存在的班级")); });
        s->clickSend();
        QVERIFY(dismissAlert(s, QStringLiteral("签到范围中有不存在的班级")));
        QCOMPARE(nav->topViewController(), s);
        QCOMPARE(reloads, 0);
        QCOMPARE(s->strEndHourAndMinutes(), QStringLiteral("21:00"));
        QCOMPARE(s->strXuanFanwei(), QStringLiteral("软件2302,计科2301"));

        server.clock().setNow(evening);
        world = DormCheckWorld::install(server);
        s->clickSend();
        QVERIFY(TestSupport::waitFor([&] { return reloads == 1; }));
        const QJsonObject sent = server.lastRequest(kStaffPublish)->params;
        QCOMPARE(sent, QJsonObject({{"userId", 20001},
                                    {"beginTime", "2026-12-14 20:40:00"},
                                    {"endTime", "2026-12-14 21:00:00"},
                                    {"rangName", QStringLiteral("软件2302,计科2301")},
                                    {"classList", QJsonArray{302, 303}},
                                    {"signDate", "2026-12-14"}}));
        QVERIFY(landsOn(nav->viewControllers().first()));
        // Ids are numbered on from the world's last: tomorrow's evening checks, published at
        // 18:00 and 18:05, came before this one.
        const QList<qint64> ids = world->checkIds();
        const qint64 madeId = *std::max_element(ids.cbegin(), ids.cend());
        QVERIFY(madeId > DormCheckWorld::kFirstPublished);
        const DormCheckWorld::Check made = world->check(madeId);
        QCOMPARE(made.staffUserId, DemoAccounts::kTeacher);
        QCOMPARE(made.classIds, QList<qint64>({302, 303}));
        // One entry per student of the two classes' rosters (three each).
        QCOMPARE(world->entriesOf(madeId).size(), 6);
    }

    // An edit keeps the check's range as texts; a failed edit keeps the teacher on the screen.
    void editKeepsRange()
    {
        auto* s = new TeacherDormitoryStartingCheckViewController;
        s->statePbOrEditor = TeacherDormitoryStartingCheckViewController::kEdit;
        s->rptSignDorId = 7021;
        s->timeAgainBegin = QStringLiteral("2026-12-15 21:40:00");
        s->timeAgainEnd = QStringLiteral("2026-12-15 22:30:00");
        s->strAgainFanwei = QStringLiteral("软件2302,计科2301");
        s->strAgainClassId = QStringLiteral("302,303");
        int reloads = 0;
        s->blockRelaod = [&] { ++reloads; };
        openStack({s});
        QCOMPARE(s->title(), QStringLiteral("编辑签到"));
        QCOMPARE(s->strBeginTimeNum(), QStringLiteral("2026-12-15"));
        QCOMPARE(s->strBeginHourAndMinutes(), QStringLiteral("21:40"));
        QCOMPARE(s->strEndHourAndMinutes(), QStringLiteral("22:30"));
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(QStringLiteral("软件2302,计科2301")));
        ui.screenshot("dorm_staff_edit");

        server.setHandler(kStaffUpdate, [](const DevRequest&) { return DevReply::failure(5105, QStringLiteral("查寝已结束，不能修改")); });
        s->clickSend();
        QVERIFY(dismissAlert(s, QStringLiteral("查寝活动信息修改失败")));
        QCOMPARE(nav->topViewController(), s);
        QCOMPARE(reloads, 0);

        server.clock().setNow(staffWorldNow());
        world = DormCheckWorld::install(server);
        s->clickSend();
        QVERIFY(TestSupport::waitFor([&] { return reloads == 1; }));
        const QJsonObject sent = server.lastRequest(kStaffUpdate)->params;
        QCOMPARE(sent.value("classList").toArray(), QJsonArray({"302", "303"}));
        QCOMPARE(sent.value("rptSignDorId").toInt(), 7021);
        QCOMPARE(sent.value("beginTime").toString(), QStringLiteral("2026-12-15 21:40:00"));
        QCOMPARE(sent.value("rangName").toString(), QStringLiteral("软件2302,计科2301"));
        QVERIFY(landsOn(nav->viewControllers().first()));
    }

    // A window that does not read opens at today and the current minute; a range chosen
    // again with nothing in it stops the send.
    void editWithUnreadableWindow()
    {
        AppClock::setOverride(QDateTime(QDate(2026, 12, 14), QTime(20, 0, 30)));
        auto* s = new TeacherDormitoryStartingCheckViewController;
        s->statePbOrEditor = TeacherDormitoryStartingCheckViewController::kEdit;
        s->timeAgainBegin = QStringLiteral("明天晚上");
        s->timeAgainEnd = QString();
        s->strAgainClassId = QStringLiteral("302");
        openStack({s});
        QCOMPARE(s->strBeginTimeNum(), QStringLiteral("2026-12-14"));
        QCOMPARE(s->strBeginHourAndMinutes(), QStringLiteral("20:00"));
        s->handBackClasses({});
        QCOMPARE(s->strXuanFanwei(), QStringLiteral("请选择范围"));
        s->clickSend();
        QVERIFY(dismissAlert(s, QStringLiteral("请选择签到范围")));
        QCOMPARE(server.requestCount(kStaffUpdate), 0);
    }
};

SA_TEST_MAIN(TstDormStaffPublish)
#include "tst_dorm_staff_publish.moc"
