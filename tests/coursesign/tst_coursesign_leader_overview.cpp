// The leaders' course sign overview: its bars and counts, an empty day, a failure, and its
// loads beside one action.
#include "CourseSignLeadersFixture.h"

class TstCourseSignLeaderOverview : public CourseSignLeadersFixture {
    Q_OBJECT

private slots:
    void initTestCase() { setUpSuite(); }
    void init() { setUpCase(); }
    void cleanup() { tearDownCase(); }

    // The bars are the counts over the due count, pinned to 0..1; a due count of 0 or none
    // leaves them empty while the counts show; a missing count shows nothing and counts 0.
    // Only the first row shows.
    void overviewFractions_data()
    {
        QTest::addColumn<QJsonObject>("row");
        QTest::addColumn<QList<float>>("bars");     // signed, late, early, leave, not signed
        QTest::addColumn<QStringList>("counts");    // due first
        QTest::newRow("three quarters") << ldrCounts(120, 90, 6, 3, 12, 9) << QList<float>{0.75f, 0.05f, 0.025f, 0.1f, 0.075f}
                                        << QStringList{"120", "90", "6", "3", "12", "9"};
        QTest::newRow("count above due") << ldrCounts(10, 15, 0, 0, 0, 0) << QList<float>{1.f, 0.f, 0.f, 0.f, 0.f}
                                         << QStringList{"10", "15", "0", "0", "0", "0"};
        QTest::newRow("due zero") << ldrCounts(0, 3, 1, 0, 0, 2) << QList<float>{0.f, 0.f, 0.f, 0.f, 0.f}
                                  << QStringList{"0", "3", "1", "0", "0", "2"};
        QJsonObject noDue = ldrCounts(0, 4, 0, 0, 0, 0);
        noDue.remove("shouldSignCnt");
        QTest::newRow("due missing") << noDue << QList<float>{0.f, 0.f, 0.f, 0.f, 0.f} << QStringList{"", "4", "0", "0", "0", "0"};
        QJsonObject noLate = ldrCounts(40, 20, 0, 0, 0, 10);
        noLate.remove("lateCnt");
        QTest::newRow("late missing") << noLate << QList<float>{0.5f, 0.f, 0.f, 0.f, 0.25f} << QStringList{"40", "20", "", "0", "0", "10"};
    }
    void overviewFractions()
    {
        QFETCH(QJsonObject, row);
        QFETCH(QList<float>, bars);
        QFETCH(QStringList, counts);
        row.insert("schoolName", "江城理工大学");
        QJsonObject second = ldrCounts(1, 1, 1, 1, 1, 1);
        second.insert("schoolName", "第二行");
        server.setHandler(kLdrCur + "getSchoolSum", [row, second](const DevRequest&) {
            return DevReply::success(QJsonObject{{"schoolSumList", QJsonArray{row, second}}});
        });
        auto* s = new SchoolCourseSignTodayStatisticController;
        openStack(s);
        QVERIFY(TestSupport::waitFor([&] { return s->schoolLabel()->text() == QStringLiteral("江城理工大学"); }));
        QCOMPARE(server.lastRequest(kLdrCur + "getSchoolSum")->params,
                 (QJsonObject{{"userId", DemoAccounts::kSchoolLeader}, {"schoolId", CourseSignWorld::kSchoolId}}));
        QCOMPARE(s->title(), QStringLiteral("03月07日"));
        QCOMPARE(s->schoolButton()->currentTitle(), QStringLiteral("江城理工大学"));
        QCOMPARE(s->shouldPrgView->progress(), 1.f);
        const UIProgressView* shown[] = {s->signPrgView, s->latePrgView, s->earlyPrgView, s->leavePrgView, s->notPrgView};
        for (int i = 0; i < 5; ++i) QCOMPARE(shown[i]->progress(), bars.at(i));
        const UILabel* labels[] = {s->shouldNumLabel, s->signNumLabel, s->lateNumLabel, s->earlyNumLabel, s->leaveNumLabel, s->notNumLabel};
        for (int i = 0; i < 6; ++i) QCOMPARE(labels[i]->text(), counts.at(i));
        QCOMPARE(s->shouldPrgView->trackTintColor(), QColor("#ededed"));
        QCOMPARE(s->signPrgView->progressTintColor(), QColor("#00bb9c"));
        QCOMPARE(s->signPrgView->height(), 10);
        QCOMPARE(s->signPrgView->width(), s->view()->width() / 2);
        if (QTest::currentDataTag() == QByteArray("three quarters")) ScreenDriver(window.get()).screenshot(QStringLiteral("leaders_school_overview"));
    }

    // The notice of an empty day is for the user to read whatever took the overlay away before
    // the reply came.
    void overviewEmptyDayAfterTheOverlayWent()
    {
        auto gate = std::make_shared<DevReplyGate>();
        server.setHandler(kLdrCur + "getSchoolSum", [gate](const DevRequest&) {
            DevReply reply = DevReply::success(QJsonObject{{"schoolSumList", QJsonArray()}});
            reply.gate = gate;
            return reply;
        });
        auto* s = new SchoolCourseSignTodayStatisticController;
        openStack(s);
        // Gone for good before the reply: hidden and deleted, so nothing can show it again.
        const QPointer<ProgressHUD> overlay = ProgressHUD::HUDForView(s->view());
        QVERIFY(overlay);
        ProgressHUD::hideHUDForView(s->view(), false);
        QVERIFY(TestSupport::waitFor([&] { return overlay.isNull(); }, TestSupport::kPatienceMs, true));
        gate->open();
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(QStringLiteral("当天无上课签到记录")));
        QCOMPARE(nav->topViewController(), s);
    }

    // An empty or missing list shows the toast and keeps what was shown; so does a failure.
    void overviewEmptyAndFailure()
    {
        int call = 0;
        server.setHandler(kLdrCur + "getSchoolSum", [&call](const DevRequest&) {
            ++call;
            if (call == 1) return DevReply::success(QJsonObject{{"schoolSumList", QJsonArray()}});
            if (call == 2) {
                QJsonObject row = ldrCounts(8, 4, 0, 0, 0, 4);
                row.insert("schoolName", "江城理工大学");
                return DevReply::success(QJsonObject{{"schoolSumList", QJsonArray{row}}});
            }
            if (call == 3) return DevReply::success(QJsonObject{});
            return DevReply::failure(500, QStringLiteral("统计服务忙"));
        });
        auto* s = new SchoolCourseSignTodayStatisticController;
        openStack(s);
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(QStringLiteral("当天无上课签到记录")));
        QCOMPARE(s->schoolLabel()->text(), QString());
        QCOMPARE(s->signNumLabel->text(), QStringLiteral("0"));
        QCOMPARE(s->signPrgView->progress(), 0.f);
        // With no reply shown the name does nothing.
        s->schoolButton()->click();
        QVERIFY(settled());
        QCOMPARE(nav->viewControllers().size(), 2);
        QVERIFY(reappear());
        QVERIFY(TestSupport::waitFor([&] { return s->signPrgView->progress() == 0.5f; }));
        QVERIFY(reappear());
        QVERIFY(TestSupport::waitFor([&] { return call == 3; }));
        QVERIFY(ui.waitForText(QStringLiteral("当天无上课签到记录")));
        QVERIFY(reappear());
        QVERIFY(ui.waitForText(QStringLiteral("统计服务忙")));
        QCOMPARE(s->schoolLabel()->text(), QStringLiteral("江城理工大学"));
        QCOMPARE(s->signPrgView->progress(), 0.5f);
        QCOMPARE(s->signNumLabel->text(), QStringLiteral("4"));
    }

    // The school twin asks on every appearance, the academy twin once; after several replies the
    // school's name opens the academies once, with this screen's ids.
    void overviewLoadsAndOneAction()
    {
        auto* s = new SchoolCourseSignTodayStatisticController;
        openStack(s);
        QVERIFY(TestSupport::waitFor([&] { return !s->schoolLabel()->text().isEmpty(); }));
        for (int i = 2; i <= 4; ++i) {
            QVERIFY(reappear());
            QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kLdrCur + "getSchoolSum") == i; }));
        }
        QVERIFY(TestSupport::waitFor([&] { return !ProgressHUD::HUDForView(s->view()) || !ProgressHUD::HUDForView(s->view())->isShowing(); }));
        QVERIFY(ScreenDriver(window.get()).tap(s->schoolButton()));
        auto* academies = top<AllAcademyCourseSignTodayStatisticController>();
        QVERIFY(academies);
        QCOMPARE(nav->viewControllers().size(), 3);
        QCOMPARE(academies->curUserId, std::optional<qint64>(DemoAccounts::kSchoolLeader));
        QCOMPARE(academies->schoolId, std::optional<qint64>(CourseSignWorld::kSchoolId));
        QCOMPARE(academies->title(), QString());
        QCOMPARE(s->navigationItem()->backBarButtonItem()->title(), QStringLiteral("返回"));

        actAs(DemoAccounts::kAcademyLeader);
        // The school's academies asked too: their request is in before the count starts.
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kLdrCur + "getAcademySum") == 1; }));
        server.clearRequests();
        auto* a = new AcademyCourseSignTodayStatisticController;
        openStack(a);
        QVERIFY(TestSupport::waitFor([&] { return !a->academyLabel()->text().isEmpty(); }));
        QCOMPARE(a->academyLabel()->text(), QStringLiteral("计算机科学与技术学院"));
        const DevRequest sent = *server.lastRequest(kLdrCur + "getAcademySum");
        QCOMPARE(sent.params, (QJsonObject{{"userId", DemoAccounts::kAcademyLeader}, {"schoolId", CourseSignWorld::kSchoolId}, {"signStatus", 9}}));
        QCOMPARE(server.requestCount(kLdrCur + "getAcademySum"), 1);
        QVERIFY(reappear());
        QVERIFY(reappear());
        QTest::qWait(50);
        QCOMPARE(server.requestCount(kLdrCur + "getAcademySum"), 1);
        // Its name opens nothing; "历史查询" opens the filter.
        QVERIFY(ScreenDriver(window.get()).tap(a->academyButton()));
        QVERIFY(settled());
        QCOMPARE(nav->viewControllers().size(), 2);
        ScreenDriver(window.get()).screenshot(QStringLiteral("leaders_academy_overview"));
        a->navigationItem()->rightBarButtonItem()->trigger();
        QVERIFY(top<CourseSignFilterController>());
    }
};

SA_TEST_MAIN(TstCourseSignLeaderOverview)
#include "tst_coursesign_leader_overview.moc"
