// The loads of the student's day: the header rows and an empty day, a failure on appearance,
// a lesson without a record, the pull's limits and older replies or failures dropped.
#include "CourseSignTodayFixture.h"

class TstCourseSignTodayLoads : public CourseSignTodayFixture {
    Q_OBJECT

private slots:
    void initTestCase() { setUpSuite(); }
    void cleanupTestCase() { tearDownSuite(); }
    void init() { setUpCase(); }
    void cleanup() { tearDownCase(); }

    // The header and rows against the world; a day without lessons alerts after each load.
    void headerRowsAndEmptyDay()
    {
        StdCourseSignMainController* s = openToday();
        QVERIFY(s);
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(QStringLiteral("软件2301 李晓明")));
        QVERIFY(ui.hasText(QStringLiteral("星期一")));
        QVERIFY(ui.hasText(QStringLiteral("2026年03月02日")));
        QVERIFY(ui.hasText(QStringLiteral("签到记录")));
        QCOMPARE(server.lastRequest(kTodayLessons)->params.value("stdId"), QJsonValue(501));
        QCOMPARE(server.lastRequest(kStudentRecord)->params.value("stdId"), QJsonValue(501));
        QVERIFY(ui.hasText(QStringLiteral("高等数学可进行上课签到")));
        QVERIFY(ui.hasText(QStringLiteral("上课时间 08:00")));
        QVERIFY(ui.hasText(QStringLiteral("下课时间 09:40")));
        QCOMPARE(s->courseArray().size(), 5);   // today's five lessons, not yesterday's
        ui.screenshot("coursesign_today");

        // Back on the screen after midnight, on a day without lessons: the new day heads the
        // empty list.
        scriptLessons({});
        nav->pushViewController(new UIViewController, false);
        AppClock::setOverride(QDateTime(kDay.addDays(1), QTime(0, 5)));
        nav->popViewControllerAnimated(false);
        QVERIFY(dismiss(s, QStringLiteral("您当天无可签到课程")));
        QVERIFY(ui.waitForText(QStringLiteral("无可签到课程")));
        QCOMPARE(s->courseArray().size(), 0);
        QVERIFY(ui.hasText(QStringLiteral("软件2301 李晓明")));
        QCOMPARE(s->weekdayLabel()->text(), QStringLiteral("星期二"));
        QCOMPARE(s->dateLabel()->text(), QStringLiteral("2026年03月03日"));
        QVERIFY(!ui.hasText(QStringLiteral("星期一")));
        ui.screenshot("coursesign_today_after_midnight");
    }

    // A failure of either request of an appearance: its message, and the screen as it was.
    void appearanceFailureKeepsScreen_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::newRow("record") << kStudentRecord;
        QTest::newRow("lessons") << kTodayLessons;
    }
    void appearanceFailureKeepsScreen()
    {
        QFETCH(QString, failing);
        StdCourseSignMainController* s = openToday();
        QVERIFY(s);
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(QStringLiteral("高等数学可进行上课签到")));
        const int rows = int(s->courseArray().size());
        // The other request would bring an empty day: it must not show.
        if (failing == kStudentRecord) scriptLessons({});
        else server.setHandler(kStudentRecord, [](const DevRequest&) { return DevReply::success(QJsonObject()); });
        server.setHandler(failing, [](const DevRequest&) { return DevReply::failure(500, QStringLiteral("服务暂不可用")); });
        nav->pushViewController(new UIViewController, false);
        nav->popViewControllerAnimated(false);
        QVERIFY(ui.waitForText(QStringLiteral("服务暂不可用")));
        ui.screenshot(QStringLiteral("coursesign_today_failed_") + QTest::currentDataTag());
        QVERIFY(ui.waitForTextGone(QStringLiteral("服务暂不可用")));
        QCOMPARE(alertOver(s), nullptr);
        QCOMPARE(s->courseArray().size(), rows);
        QVERIFY(ui.hasText(QStringLiteral("软件2301 李晓明")));
        QVERIFY(ui.hasText(QStringLiteral("高等数学可进行上课签到")));
    }

    // A record that comes without a record shows an empty class line, never a placeholder.
    void recordWithoutRecord()
    {
        server.setHandler(kStudentRecord, [](const DevRequest&) { return DevReply::success(QJsonObject()); });
        StdCourseSignMainController* s = openToday();
        QVERIFY(s);
        QVERIFY(TestSupport::waitFor([&] { return s->courseArray().size() == 5; }));
        QCOMPARE(s->classNameLabel()->text(), QStringLiteral(" "));
        server.removeHandler(kStudentRecord);
    }

    // The drag threshold and the 30-second limit at their bounds; re-entering does not touch it.
    void pullLimits()
    {
        StdCourseSignMainController* s = openToday();
        QVERIFY(s);
        // A slow server: each load's overlay takes the touches until its reply is back, so every
        // pull below waits for it as a user would.
        server.setReplyDelay(300);
        const auto overlayGone = [s] {
            return TestSupport::waitFor([s] {
                const ProgressHUD* hud = ProgressHUD::HUDForView(s->view());
                return !hud || !hud->isVisible();
            });
        };
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(QStringLiteral("高等数学可进行上课签到")));
        const int loads = server.requestCount(kTodayLessons);
        const int records = server.requestCount(kStudentRecord);
        ui.pull(s->tableView(), 59);
        QVERIFY(TestSupport::settle());
        QCOMPARE(server.requestCount(kTodayLessons), loads);
        ui.pull(s->tableView(), 60);   // the first pull after loading always loads
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kTodayLessons) == loads + 1; }));
        QVERIFY(overlayGone());
        QCOMPARE(s->lastUpdTime(), AppClock::currentMSecsSinceEpoch() / 1000);
        AppClock::advance(30 * 1000 + 999);   // 30 whole seconds later
        ui.pull(s->tableView(), 80);
        QVERIFY(dismiss(s, QStringLiteral("刷新太过频繁，请至少每隔30秒刷新一次")));
        QCOMPARE(server.requestCount(kTodayLessons), loads + 1);
        // Coming back loads both and leaves the limit as it was.
        const qint64 mark = s->lastUpdTime();
        nav->pushViewController(new UIViewController, false);
        nav->popViewControllerAnimated(false);
        QVERIFY(TestSupport::waitFor([&] {
            return server.requestCount(kTodayLessons) == loads + 2 && server.requestCount(kStudentRecord) == records + 1;
        }));
        QCOMPARE(s->lastUpdTime(), mark);
        QVERIFY(overlayGone());
        AppClock::advance(1);   // 31 seconds
        QVERIFY(TestSupport::settle());
        ui.pull(s->tableView(), 60);
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kTodayLessons) == loads + 3; }));
        QCOMPARE(server.requestCount(kStudentRecord), records + 1);   // a pull reloads the lessons only
    }

    // Two loads under way, the older one answering last: the screen keeps the newer lessons.
    void olderReplyDropped()
    {
        StdCourseSignMainController* s = openToday();
        QVERIFY(s);
        auto gate = std::make_shared<DevReplyGate>();
        int asked = 0;
        const QJsonArray older{todayLesson(8001, "高等数学", todayAt("07:50:00"), todayAt("08:10:00"), "", "")};
        const QJsonArray newer{todayLesson(8002, "大学英语", todayAt("09:40:00"), todayAt("10:00:00"), "", "")};
        server.setHandler(kTodayLessons, [&, older, newer](const DevRequest&) {
            DevReply reply = DevReply::success(QJsonObject{{"stdSignDetailList", ++asked == 1 ? older : newer}});
            if (asked == 1) reply.gate = gate;
            return reply;
        });
        // Coming back to the screen twice: the first load is held, the second answers.
        nav->pushViewController(new UIViewController, false);
        nav->popViewControllerAnimated(false);
        QVERIFY(TestSupport::waitFor([&] { return asked == 1; }));
        nav->pushViewController(new UIViewController, false);
        nav->popViewControllerAnimated(false);
        QVERIFY(TestSupport::waitFor([&] {
            return s->courseArray().size() == 1 && s->courseArray().first().courseName == QStringLiteral("大学英语");
        }));
        const int before = server.requestCount(kTodayLessons);
        gate->open();
        QTest::qWait(400);   // the held reply is on its way back
        QVERIFY(TestSupport::settle());
        QCOMPARE(server.requestCount(kTodayLessons), before);
        QCOMPARE(s->courseArray().size(), 1);
        QCOMPARE(s->courseArray().first().courseName, std::optional<QString>(QStringLiteral("大学英语")));
    }

    // A pull whose reply is still out when the user comes back to the screen: the appearance's
    // load is the newer, so the screen shows its lessons with no spinner left over it, and the
    // pull's failure that comes after says nothing over them.
    void olderPullFailureDropped()
    {
        StdCourseSignMainController* s = openToday();
        QVERIFY(s);
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(QStringLiteral("高等数学可进行上课签到")));
        const auto spinning = [s] {
            for (const ProgressHUD* hud : s->view()->findChildren<ProgressHUD*>()) {
                if (hud->isShowing() && hud->mode() == ProgressHUDMode::Indeterminate) return true;
            }
            return false;
        };
        QVERIFY(TestSupport::waitFor([&] { return !spinning(); }));
        auto gate = std::make_shared<DevReplyGate>();
        int asked = 0;
        const QJsonArray newer{todayLesson(8002, "大学英语", todayAt("07:40:00"), todayAt("08:10:00"), "", "")};
        server.setHandler(kTodayLessons, [&, gate, newer](const DevRequest&) {
            if (++asked > 1) return DevReply::success(QJsonObject{{"stdSignDetailList", newer}});
            DevReply reply = DevReply::failure(500, QStringLiteral("服务暂不可用"));
            reply.gate = gate;
            return reply;
        });
        ui.pull(s->tableView(), 60);
        QVERIFY(TestSupport::waitFor([&] { return asked == 1; }));
        nav->pushViewController(new UIViewController, false);
        nav->popViewControllerAnimated(false);
        QVERIFY(TestSupport::waitFor([&] {
            return s->courseArray().size() == 1 && s->courseArray().first().courseName == QStringLiteral("大学英语");
        }));
        QVERIFY(TestSupport::settle());
        QVERIFY(!spinning());   // the pull's spinner went with the newer load's reply
        QVERIFY(ui.waitForText(QStringLiteral("大学英语可进行上课签到")));
        gate->open();
        QVERIFY(TestSupport::repliesHandled());
        QVERIFY(TestSupport::settle());
        for (const ProgressHUD* hud : s->view()->findChildren<ProgressHUD*>())
            QVERIFY(!(hud->isShowing() && hud->labelText() == QStringLiteral("服务暂不可用")));
        QVERIFY(!ui.hasText(QStringLiteral("服务暂不可用")));
        QCOMPARE(s->courseArray().size(), 1);
        QVERIFY(ui.hasText(QStringLiteral("软件2301 李晓明")));
    }
};

SA_TEST_MAIN(TstCourseSignTodayLoads)
#include "tst_coursesign_today_loads.moc"
