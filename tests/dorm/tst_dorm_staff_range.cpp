// The range chooser of a night check: its choices, its buttons and an empty school tree.
#include "DormStaffFixture.h"

// Drives the range chooser against the demo school tree and checks which classes come out of it,
// in which order, and how the academy marks follow. The fixture supplies the server, the window
// and the navigation stack, and is set up afresh around each test. One test replays scripted taps
// through the screen's own methods; the other taps the drawn cells and then swaps the tree for an
// empty one. Both end with clickDone, which hands the choice to blockArray.
class TstDormStaffRange : public DormStaffFixture {
    Q_OBJECT

private slots:
    void initTestCase() { setUpSuite(); }
    void init() { setUpCase(); }
    void cleanup() { tearDownCase(); }

    // Steps: "oN" taps row N (opens or closes an academy), "cN" taps row N's choose button.
    void rangeChoices_data()
    {
        // Row numbers count the rows shown at that moment. With the first academy open, its 22
        // classes fill rows 1 to 22, so the second academy moves from row 1 to row 23 and its
        // first class, 319, is row 24.
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<qint64>>("chosen");
        QTest::addColumn<QStringList>("academyStates");   // of the two academies, "get"/"unGet"
        const QList<qint64> first = {301, 302, 303, 304, 305, 306, 307, 308, 309, 310, 311,
                                     312, 313, 314, 315, 316, 317, 318, 361, 362, 363, 364};
        QTest::newRow("academy") << QStringList{"c0"} << first << QStringList{"get", "unGet"};
        QTest::newRow("academy twice") << QStringList{"c0", "c0"} << QList<qint64>() << QStringList{"unGet", "unGet"};
        QTest::newRow("class chooses its academy") << QStringList{"o0", "c3", "c1"} << QList<qint64>{303, 301}
                                                   << QStringList{"get", "unGet"};
        QTest::newRow("class out keeps the academy") << QStringList{"o0", "c2", "c2"} << QList<qint64>()
                                                     << QStringList{"get", "unGet"};
        QTest::newRow("academy after a class clears it") << QStringList{"o0", "c2", "c0"} << QList<qint64>()
                                                          << QStringList{"unGet", "unGet"};
        QTest::newRow("and a second tap takes all") << QStringList{"o0", "c2", "c0", "c0"} << first
                                                    << QStringList{"get", "unGet"};
        QTest::newRow("upper academy of two open") << QStringList{"o0", "o23", "c24", "c5"} << QList<qint64>{319, 305}
                                                   << QStringList{"get", "get"};
        QTest::newRow("lower academy only") << QStringList{"o0", "o23", "c24"} << QList<qint64>{319}
                                            << QStringList{"unGet", "get"};
        QTest::newRow("closing keeps the choice") << QStringList{"o0", "c1", "o0", "o0"} << QList<qint64>{301}
                                                  << QStringList{"get", "unGet"};
    }
    void rangeChoices()
    {
        QFETCH(QStringList, steps);
        QFETCH(QList<qint64>, chosen);
        QFETCH(QStringList, academyStates);
        auto* s = new TeacherDormitoryScreenTheSignRangeDetailViewController;
        // A class that no case expects stands in the list beforehand, so an empty hand-back
        // differs from no hand-back.
        QList<ClassBO> handed{staffClass(1, "stale")};
        s->blockArray = [&](const QList<ClassBO>& list) { handed = list; };
        openStack({s});
        QVERIFY(TestSupport::waitFor([&] { return s->rows().size() >= 2; }));
        QCOMPARE(s->title(), QStringLiteral("选择签到范围"));
        for (const QString& step : steps) {
            const int row = step.mid(1).toInt();
            if (step.startsWith('o')) s->tapRow(row);
            else s->chooseRow(row);
        }
        // The order counts too: ids stand in the order of the taps, so c3 then c1 gives 303, 301.
        QCOMPARE(staffIds(s->arrayToSever()), chosen);
        int academy = 0;
        // Class rows are stepped over by their classIndex, so the two academies are found wherever
        // open classes have pushed them.
        for (int r = 0; r < s->rows().size() && academy < 2; ++r) {
            if (s->rows().at(r).classIndex >= 0) continue;
            QCOMPARE(s->stateOfRow(r)->isChoose, academyStates.value(academy++));
        }
        if (steps.last() == "o0") {
            // Opened again: the classes show their kept state.
            QCOMPARE(s->stateOfRow(1)->isChoose, QStringLiteral("get"));
        }
        ScreenDriver ui(window.get());
        ui.screenshot("dorm_staff_range");
        s->clickDone();
        QCOMPARE(staffIds(handed), chosen);
    }

    // The choose button of a shown class row, tapped as a finger does; an empty tree hands
    // back an empty list.
    void rangeButtonsAndEmptyTree()
    {
        auto* s = new TeacherDormitoryScreenTheSignRangeDetailViewController;
        openStack({s});
        QVERIFY(TestSupport::waitFor([&] { return s->rows().size() >= 2; }));
        QVERIFY(overlayGone(s));
        ScreenDriver ui(window.get());
        // Row 0 is the first academy; opening it turns 2 rows into 24, and class 302 stands at row
        // 2.
        QVERIFY(ui.tap(s->myTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0))));
        QVERIFY(TestSupport::waitFor([&] { return s->rows().size() > 3; }));
        auto* cls = qobject_cast<LeaderChooseClassChildTableViewCell*>(
            s->myTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(2, 0)));
        QVERIFY(cls);
        QVERIFY(ui.tap(cls->chooseBtn()));
        QCOMPARE(staffIds(s->arrayToSever()), QList<qint64>{302});

        // The cached tree goes first, so the next screen has to ask the server for the empty one.
        CommonCacheService::getInstance().clearCache();
        // The reply succeeds but its tree holds no academy list: nothing to choose, which is not
        // the same as a failed load.
        server.setHandler(kStaffTree, [](const DevRequest&) { return DevReply::success(QJsonObject{{"schoolTree", QJsonObject{}}}); });
        auto* empty = new TeacherDormitoryScreenTheSignRangeDetailViewController;
        QList<ClassBO> handed{staffClass(1, "stale")};
        empty->blockArray = [&](const QList<ClassBO>& list) { handed = list; };
        nav->pushViewController(empty, false);
        QVERIFY((TestSupport::waitFor([&] { return server.requestCount(kStaffTree) >= 1; }) && TestSupport::repliesHandled()));
        QCOMPARE(empty->rows().size(), 0);
        empty->clickDone();
        // The stale entry is gone, so clickDone did call back, with an empty list.
        QVERIFY(handed.isEmpty());
    }
};

SA_TEST_MAIN(TstDormStaffRange)
#include "tst_dorm_staff_range.moc"
