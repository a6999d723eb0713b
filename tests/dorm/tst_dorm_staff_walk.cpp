// The staff's check screens as a whole: each closed with its first reply on the way, and the
// road from the list through the results to a class's students.
#include "DormStaffFixture.h"

class TstDormStaffWalk : public DormStaffFixture {
    Q_OBJECT

private slots:
    void initTestCase() { setUpSuite(); }
    void init() { setUpCase(); }
    void cleanup() { tearDownCase(); }

    // Every screen closed while its first reply is on the way: the late replies are dropped.
    void closingWithRepliesInFlight()
    {
        openStack({});
        const QList<std::function<UIViewController*()>> makers = {
            [] { return new TeacherDormitoryMainViewController; },
            [] { return new TeacherDormitoryScreenTheSignRangeDetailViewController; },
            [] {
                auto* s = new TeacherDormitoryClassListViewController;
                s->rptSignDorId = DormCheckWorld::kStaffOpenCheck;
                return s;
            },
            [] { return new TeacherDormitorySearcheResultListShowViewController; },
            [] {
                auto* s = new TeacherDormitoryCheckDetailViewController;
                s->rptSignDorId = DormCheckWorld::kStaffOpenCheck;
                s->classId = 303;
                return s;
            },
        };
        UIViewController* root = nav->viewControllers().first();
        for (const auto& make : makers) {
            CommonCacheService::getInstance().clearCache();
            const int before = int(server.requests().size());
            nav->pushViewController(make(), false);
            nav->popViewControllerAnimated(false);
            QVERIFY(landsOn(root));
            QVERIFY(TestSupport::waitFor([&] { return int(server.requests().size()) > before; }));
            TestSupport::drainReplies();
            QVERIFY(TestSupport::settle());
            QCOMPARE(nav->topViewController(), root);
            QVERIFY(!alertOver(root));
        }
    }

    // The whole road from the list: a row opens its results, an academy, a class and its
    // students.
    void walkFromTheList()
    {
        TeacherDormitoryMainViewController* s = openList();
        QVERIFY(listLoaded(s, 1));
        ScreenDriver ui(window.get());
        ui.screenshot("dorm_staff_list");
        const int row = int(shownIds(s).indexOf(DormCheckWorld::kStaffOpenCheck));
        QVERIFY(row >= 0);
        // Down to the row: a finger moves the list up.
        ui.scrollUp(s->myTableView(), int(row * TeacherDormitoryMainTableViewCell::kRowHeight) - 100);
        QVERIFY(TestSupport::waitFor([&] { return s->myTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)); }));
        QVERIFY(TestSupport::settle());
        QVERIFY(ui.tap(s->myTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0))));
        auto* results = qobject_cast<TeacherDormitoryClassListViewController*>(nav->topViewController());
        QVERIFY(results);
        QCOMPARE(results->rptSignDorId, DormCheckWorld::kStaffOpenCheck);
        QVERIFY(landsOn(results));
        QVERIFY(TestSupport::waitFor([&] { return results->myTableView()->cellForRow(NSIndexPath::indexPathForRow(0, 0)); }));
        QVERIFY(overlayGone(results));
        QVERIFY(ui.tap(results->myTableView()->cellForRow(NSIndexPath::indexPathForRow(0, 0))));
        QVERIFY(TestSupport::waitFor([&] { return results->myTableView()->cellForSubRow(NSIndexPath::indexPathForRow(0, 0), 0); }));
        QVERIFY(overlayGone(results));
        QVERIFY(ui.tap(results->myTableView()->cellForSubRow(NSIndexPath::indexPathForRow(0, 0), 0)));
        auto* students = qobject_cast<TeacherDormitoryCheckDetailViewController*>(nav->topViewController());
        QVERIFY(students);
        QCOMPARE(students->classId, 303);
        QVERIFY(TestSupport::waitFor([&] { return students->arrayAllData().size() == 3; }));
        ui.screenshot("dorm_staff_students");
        QVERIFY(TestSupport::settle());
        const int before = server.requestCount(kStaffList);
        nav->popViewControllerAnimated(false);
        nav->popViewControllerAnimated(false);
        QVERIFY(landsOn(s));
        // Back on the list: page 1 again, with the query as it was.
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kStaffList) == before + 1; }));
        QCOMPARE(s->queryParaTrans(), QJsonObject({{"userId", 20001}}));
    }
};

SA_TEST_MAIN(TstDormStaffWalk)
#include "tst_dorm_staff_walk.moc"
