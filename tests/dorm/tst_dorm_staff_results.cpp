// A check's results as the demo teacher reads them: the rates, class sums and open academies,
// failures of the load, and the class search.
#include "DormStaffFixture.h"

// Checks the results screen of one night check, from its percent texts to the academies that open
// into class rows, and the class search reached from it. Requests go to the fixture's server,
// whose counts per route show when a screen loads and when it keeps what it has. Cases that need a
// failure or another school tree replace the handler of one route before the step that asks it.
// Replies arrive later than the taps, so the steps wait for a count, a list or a screen before
// going on.
class TstDormStaffResults : public DormStaffFixture {
    Q_OBJECT

private slots:
    void initTestCase() { setUpSuite(); }
    void init() { setUpCase(); }
    void cleanup() { tearDownCase(); }

    void rateText_data()
    {
        QTest::addColumn<qint64>("sign");
        QTest::addColumn<qint64>("should");
        QTest::addColumn<QString>("text");
        // Nobody expected gives 0% rather than a division by zero.
        QTest::newRow("none expected") << qint64(0) << qint64(0) << "0%";
        QTest::newRow("1 of 3") << qint64(1) << qint64(3) << "33%";
        QTest::newRow("2 of 3") << qint64(2) << qint64(3) << "67%";
        QTest::newRow("30 of 30") << qint64(30) << qint64(30) << "100%";
        // The three eighths cases pin exact halves, which go down: 12.5 to 12, 37.5 to 37 and 62.5
        // to 62. Rounding halves to the even number would turn 37.5 into 38, while 66.67 above
        // still goes up to 67.
        QTest::newRow("1 of 8") << qint64(1) << qint64(8) << "12%";
        QTest::newRow("3 of 8") << qint64(3) << qint64(8) << "37%";
        QTest::newRow("5 of 8") << qint64(5) << qint64(8) << "62%";
    }
    void rateText()
    {
        QFETCH(qint64, sign);
        QFETCH(qint64, should);
        QFETCH(QString, text);
        QCOMPARE(TeacherDormitoryCheckHistoryClassSecondTableViewCell::rateText(sign, should), text);
    }

    // Class sums are asked on every opening and never on closing; the open academies and
    // their class rows survive the reload of a reappearance.
    void resultsOpenAndReload()
    {
        auto* s = new TeacherDormitoryClassListViewController;
        s->rptSignDorId = DormCheckWorld::kStaffOpenCheck;
        openStack({s});
        QVERIFY(TestSupport::waitFor([&] { return s->fatherArrayData().size() == 2; }));
        QCOMPARE(s->title(), QStringLiteral("签到历史"));
        UIExpandableTableView* table = s->myTableView();
        ScreenDriver ui(window.get());
        // The cell is looked up anew on each call, once the table has it and no progress overlay
        // is visible. The row is the academy's own index; class rows do not shift it, as they are
        // reached as sub-rows. A check that fails in here leaves just the lambda, with the failure
        // recorded.
        const auto tapAcademy = [&](int row) {
            QVERIFY(TestSupport::waitFor([&] {
                ProgressHUD* hud = ProgressHUD::HUDForView(s->view());
                return table->cellForRow(NSIndexPath::indexPathForRow(row, 0)) != nullptr && (!hud || !hud->isVisible());
            }));
            QVERIFY(ui.tap(table->cellForRow(NSIndexPath::indexPathForRow(row, 0))));
        };
        tapAcademy(1);
        QVERIFY(TestSupport::waitFor([&] { return s->arraySecondArray().value(1).size() == 1; }));
        QCOMPARE(server.requestCount(kStaffClasses), 1);
        QCOMPARE(server.lastRequest(kStaffClasses)->params.value("orgId").toInt(), 12);
        // The second tap closes the academy: the count stays at 1 and its index leaves arrayRows.
        // The third opens it again and asks again, although its class rows had been loaded before.
        tapAcademy(1);
        QVERIFY(TestSupport::settle());
        QCOMPARE(server.requestCount(kStaffClasses), 1);
        QVERIFY(!s->arrayRows().contains(1));
        tapAcademy(1);
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kStaffClasses) == 2; }));
        tapAcademy(0);
        QVERIFY((TestSupport::waitFor([&] { return server.requestCount(kStaffClasses) == 3; }) && TestSupport::repliesHandled()));
        QVERIFY(TestSupport::waitFor([&] { return table->numberOfSubRowsShown(NSIndexPath::indexPathForRow(0, 0)) == 1; }));
        auto* cls = qobject_cast<TeacherDormitoryCheckHistoryClassSecondTableViewCell*>(
            table->cellForSubRow(NSIndexPath::indexPathForRow(0, 0), 0));
        QVERIFY(cls);
        QCOMPARE(cls->currentNameL()->text(), QStringLiteral("计科2301"));
        ui.screenshot("dorm_staff_results");

        // Away and back: academies load again, the two stay open, no class sums are asked.
        auto* other = new UIViewController;
        nav->pushViewController(other, false);
        QVERIFY(landsOn(other));
        nav->popViewControllerAnimated(false);
        QVERIFY(landsOn(s));
        QVERIFY((TestSupport::waitFor([&] { return server.requestCount(kStaffAcademies) == 2; }) && TestSupport::repliesHandled()));
        QCOMPARE(server.requestCount(kStaffClasses), 3);
        QVERIFY(table->isExpanded(NSIndexPath::indexPathForRow(0, 0)));
        QVERIFY(table->isExpanded(NSIndexPath::indexPathForRow(1, 0)));
        // Academy 1 shows its class row without a fourth request, so the row comes from what the
        // screen kept.
        QCOMPARE(table->numberOfSubRowsShown(NSIndexPath::indexPathForRow(1, 0)), 1);

        // A failed class sums request keeps the rows.
        server.setHandler(kStaffClasses, [](const DevRequest&) { return DevReply::failure(5999, QStringLiteral("服务繁忙")); });
        // Academy 0 is open at this point: the first tap closes it without a request, the second
        // opens it and sends the fourth, which fails.
        tapAcademy(0);
        tapAcademy(0);
        QVERIFY((TestSupport::waitFor([&] { return server.requestCount(kStaffClasses) == 4; }) && TestSupport::repliesHandled()));
        // value() gives an empty list for an academy without loaded classes, so size 1 proves that
        // the old row is still there.
        QCOMPARE(s->arraySecondArray().value(0).size(), 1);
        QVERIFY(s->arrayRows().contains(0));
    }

    // Failed academy sums: the alert's "确定" goes back to the list.
    void resultsFailureGoesBack()
    {
        // The scripted failure answers whatever id is asked, so the id below needs no check in the
        // world.
        server.setHandler(kStaffAcademies, [](const DevRequest&) { return DevReply::failure(5104, QStringLiteral("查寝活动不存在")); });
        auto* s = new TeacherDormitoryClassListViewController;
        s->rptSignDorId = 1;
        openStack({s});
        QVERIFY(dismissAlert(s, QStringLiteral("查寝活动不存在")));
        // openStack keeps a root screen under the ones it is given, and that is where the alert
        // leads.
        QVERIFY(landsOn(nav->viewControllers().first()));
    }

    // An academy opened, then 搜索 tapped while its classes load, and the request fails: back on
    // the list (which loads the academies again), the failure's text shows; the academy stays
    // open with the rows it had.
    void classesFailureUnderTheSearchShowsOnReturn()
    {
        auto* s = new TeacherDormitoryClassListViewController;
        s->rptSignDorId = DormCheckWorld::kStaffOpenCheck;
        openStack({s});
        QVERIFY(TestSupport::waitFor([&] { return s->fatherArrayData().size() == 2; }));
        QVERIFY(overlayGone(s));
        // The gate holds the reply back until the search covers the results, so the failure comes
        // in while its own screen is out of sight. The handler shares ownership of the gate and
        // can outlive this function's copy.
        auto gate = std::make_shared<DevReplyGate>();
        server.setHandler(kStaffClasses, [gate](const DevRequest&) {
            DevReply reply = DevReply::failure(5999, QStringLiteral("服务繁忙"));
            reply.gate = gate;
            return reply;
        });
        ScreenDriver ui(window.get());
        QVERIFY(ui.tap(s->myTableView()->cellForRow(NSIndexPath::indexPathForRow(0, 0))));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kStaffClasses) == 1; }));
        QVERIFY(ui.tapText(QStringLiteral("搜索")));
        auto* search = qobject_cast<TeacherDormitorySearcheResultListShowViewController*>(nav->topViewController());
        QVERIFY(search && landsOn(search));
        gate->open();
        QVERIFY(TestSupport::repliesHandled());
        QVERIFY(TestSupport::settle());
        // Counted before the pop, as the reappearance itself sends one more academies request.
        const int academies = server.requestCount(kStaffAcademies);
        QVERIFY(search->popIfOnTop(false));
        QVERIFY(landsOn(s));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kStaffAcademies) == academies + 1; }));
        QVERIFY(ui.waitForText(QStringLiteral("服务繁忙")));
        QVERIFY(s->arrayRows().contains(0));
        QCOMPARE(nav->topViewController(), s);
    }

    // The class search: case-insensitive "contains", all classes for an empty text, and the
    // search key loads the tree again.
    void classSearch()
    {
        // One academy, grade and major, with three classes whose names differ in case and script,
        // so one search text can split them two to one.
        const QJsonObject tree{{"schoolTree",
                                QJsonObject{{"academyList",
                                             QJsonArray{QJsonObject{
                                                 {"academyId", 11},
                                                 {"academyName", "学院"},
                                                 {"gradeList", QJsonArray{QJsonObject{
                                                                   {"gradeId", 1},
                                                                   {"majorList", QJsonArray{QJsonObject{
                                                                                     {"majorId", 2},
                                                                                     {"classList", QJsonArray{
                                                                                          QJsonObject{{"classId", 401}, {"className", "Java一班"}},
                                                                                          QJsonObject{{"classId", 402}, {"className", "网络2301"}},
                                                                                          QJsonObject{{"classId", 403}, {"className", "JAVA二班"}}}}}}}}}}}}}}}};
        server.setHandler(kStaffTree, [tree](const DevRequest&) { return DevReply::success(tree); });
        auto* s = new TeacherDormitorySearcheResultListShowViewController;
        s->rptSignDorId = DormCheckWorld::kStaffOpenCheck;
        openStack({s});
        QVERIFY(TestSupport::waitFor([&] { return s->arraySourceData().size() == 3; }));
        QCOMPARE(s->title(), QStringLiteral("搜索结果"));
        QVERIFY(TestSupport::waitFor([&] { return s->searchBar()->isFirstResponder(); }));
        QVERIFY(s->searchBar()->showsCancelButton());
        // Setting the text filters the loaded classes at once; the list is compared without a
        // wait.
        s->searchBar()->setText(QStringLiteral("java"));
        QCOMPARE(staffIds(s->arraySourceData()), QList<qint64>({401, 403}));
        ScreenDriver ui(window.get());
        ui.screenshot("dorm_staff_search");
        // With the cache emptied, the search key's load has to reach the server, where the count
        // shows it. The text still stands in the bar, so the new tree comes out filtered as
        // before.
        const int trees = server.requestCount(kStaffTree);
        CommonCacheService::getInstance().clearCache();
        s->searchBarSearchButtonClicked(s->searchBar());
        QVERIFY((TestSupport::waitFor([&] { return server.requestCount(kStaffTree) == trees + 1; }) && TestSupport::repliesHandled()));
        QCOMPARE(staffIds(s->arraySourceData()), QList<qint64>({401, 403}));
        s->searchBar()->setText(QString());
        QCOMPARE(s->arraySourceData().size(), 3);
        // A class outside the check: an empty list and "没有获取到数据".
        QVERIFY(overlayGone(s));
        // Row 1 is class 402 because the text was emptied; under "java" it would be 403.
        QVERIFY(ui.tap(s->myTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0))));
        auto* students = qobject_cast<TeacherDormitoryCheckDetailViewController*>(nav->topViewController());
        QVERIFY(students);
        QCOMPARE(students->classId, 402);
        QVERIFY(alertShows(students, QStringLiteral("没有获取到数据")));
        QVERIFY(students->arrayAllData().isEmpty());
    }

    // "取消" leaves the search: pushed, back to the screen under it; the first screen of a stack
    // presented for it, the whole stack goes (it has nothing under it to go back to).
    void classSearchCancel_data()
    {
        QTest::addColumn<bool>("presented");
        QTest::newRow("pushed") << false;
        QTest::newRow("first of a presented stack") << true;
    }
    void classSearchCancel()
    {
        QFETCH(bool, presented);
        openStack({});
        UIViewController* root = nav->viewControllers().first();
        auto* s = new TeacherDormitorySearcheResultListShowViewController;
        if (presented) root->presentViewController(new UINavigationController(s), false);
        else nav->pushViewController(s, false);
        // The view's state is tested first, so the search bar is not read before the view is
        // loaded.
        QVERIFY(TestSupport::waitFor([&] { return s->isViewLoaded() && s->searchBar()->isFirstResponder(); }));
        QVERIFY(overlayGone(s));
        ScreenDriver ui(window.get());
        QVERIFY(ui.tap(s->searchBar()->cancelButton()));
        // One half of the condition decides each case: the presented stack has to go, or the
        // pushed search has to leave the top. The other half holds from the start.
        QVERIFY(TestSupport::waitFor([&] { return !root->presentedViewController() && nav->topViewController() == root; }));
        QVERIFY(landsOn(root));
        QCOMPARE(nav->viewControllers().size(), 1);
    }
};

SA_TEST_MAIN(TstDormStaffResults)
#include "tst_dorm_staff_results.moc"
