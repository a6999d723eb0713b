// A class's students in a night check: the state tabs and a state change, and a tab chosen
// before its reply.
#include "DormStaffFixture.h"

// Opens the student screen for class 303 of the open staff check and compares what it holds and
// shows with the entries in the test world. One test loads the class, picks a tab, changes a
// student's state from the row's menu and follows the reload that takes the row off the tab. The
// other holds the first reply behind a gate, so that the tab is chosen between request and reply.
// Expected counts and names are worked out from the world's entries, while the class size of 3 is
// fixed in both tests.
class TstDormStaffStudents : public DormStaffFixture {
    Q_OBJECT

private slots:
    void initTestCase() { setUpSuite(); }
    // Qt Test runs this before each test and each data row. The gated test expects exactly one
    // student request in all three rows, so the count must start from zero every time.
    void init() { setUpCase(); }
    void cleanup() { tearDownCase(); }

    void studentsTabsAndChange()
    {
        auto* s = new TeacherDormitoryCheckDetailViewController;
        s->rptSignDorId = DormCheckWorld::kStaffOpenCheck;
        s->classId = 303;
        openStack({s});
        QVERIFY(TestSupport::waitFor([&] { return s->arrayAllData().size() == 3; }));
        QVERIFY(overlayGone(s));
        // The first load asks with -1 and gets students of every state; the three state arrays are
        // parts of that one reply.
        QCOMPARE(server.lastRequest(kStaffStudents)->params.value("signStatus").toInt(), -1);
        // The split, with a state outside 0-2 only under "应签到".
        const QList<DormCheckWorld::Entry> entries = world->entriesOf(DormCheckWorld::kStaffOpenCheck);
        int signedCount = 0, open = 0, leave = 0, other = 0;
        for (const auto& e : entries) {
            if (e.classId != 303) continue;
            if (e.signStatus == 1) ++signedCount;
            else if (e.signStatus == 0) ++open;
            else if (e.signStatus == 2) ++leave;
            else ++other;
        }
        // One of the three students has a state other than 0, 1 or 2: it counts in arrayAllData
        // but in no state array, so the sizes below add up to 2.
        QCOMPARE(other, 1);
        QCOMPARE(s->arraySignData().size(), signedCount);
        QCOMPARE(s->arrayUnSignData().size(), open);
        QCOMPARE(s->arrayQingJiaData().size(), leave);
        QCOMPARE(s->arraySignData().size() + s->arrayUnSignData().size() + s->arrayQingJiaData().size(), 2);
        // The steps below tap row 0 of the unsigned tab, so they need at least one such student.
        QVERIFY(open >= 1);

        ScreenDriver ui(window.get());
        QVERIFY(ui.tap(s->tabButton(TeacherDormitoryCheckDetailViewController::UnSign)));
        QCOMPARE(s->clickType(), int(TeacherDormitoryCheckDetailViewController::UnSign));
        QCOMPARE(s->arrayDataSource().size(), open);
        QCOMPARE(s->tabButton(2)->titleColorForState(), Palette::theme());
        auto* row = qobject_cast<TeacherDormitoryCheckDetailTableViewCell*>(
            s->myTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
        QVERIFY(row);
        QCOMPARE(row->signTimeTextL()->text(), QStringLiteral("未签到"));
        QCOMPARE(row->signTimeTextL()->textColor(), Palette::alarm());
        // Read before the change, because the reload takes this student out of arrayDataSource.
        const qint64 student = s->arrayDataSource().first().signDorId.value_or(0);
        QVERIFY(ui.tap(row));
        UIPopupMenu* menu = UIPopupMenu::current();
        QVERIFY(menu);
        QStringList titles;
        for (const auto& item : menu->items()) titles << item.title;
        QCOMPARE(titles, QStringList({"请假", "未签到", "已签到"}));
        ui.screenshot("dorm_staff_students_menu");
        const int loads = server.requestCount(kStaffStudents);
        // This is the menu position, not the state: item 2 is "已签到", which is sent as signStatus
        // 1.
        menu->chooseItem(2);
        QVERIFY(alertShows(s, QStringLiteral("签到状态修改成功")));
        QCOMPARE(server.lastRequest(kStaffChange)->params,
                 QJsonObject({{"userId", 20001}, {"signDorId", student}, {"signStatus", 1}}));
        QVERIFY((TestSupport::waitFor([&] { return server.requestCount(kStaffStudents) == loads + 1; }) && TestSupport::repliesHandled()));
        QCOMPARE(s->clickType(), int(TeacherDormitoryCheckDetailViewController::UnSign));
        // The reload's reply, not its request, empties the row (a slow machine sees them apart).
        QVERIFY(TestSupport::waitFor([&] { return s->arrayDataSource().size() == open - 1; }));
        QCOMPARE(world->entry(student).signStatus, 1);
    }

    // A tab chosen while the class is on its way: the reply shows that tab's students, not all
    // of them under another tab's mark.
    void studentsOfATabChosenBeforeTheReply_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<qint64>("state");
        QTest::newRow("已签到") << int(TeacherDormitoryCheckDetailViewController::Sign) << qint64(1);
        QTest::newRow("未签到") << int(TeacherDormitoryCheckDetailViewController::UnSign) << qint64(0);
        QTest::newRow("请假") << int(TeacherDormitoryCheckDetailViewController::Leave) << qint64(2);
    }
    void studentsOfATabChosenBeforeTheReply()
    {
        QFETCH(int, tab);
        QFETCH(qint64, state);
        auto gate = std::make_shared<DevReplyGate>();
        // Taken before the replacement is set, so the wrapper can call the original handler for
        // the real reply and only add the gate.
        const DevServer::Handler students = server.handler(kStaffStudents);
        QVERIFY(students);
        server.setHandler(kStaffStudents, [gate, students](const DevRequest& r) {
            DevReply reply = students(r);
            reply.gate = gate;
            return reply;
        });
        auto* s = new TeacherDormitoryCheckDetailViewController;
        s->rptSignDorId = DormCheckWorld::kStaffOpenCheck;
        s->classId = 303;
        openStack({s});
        // The request must have arrived before the tab is chosen, and the gate opens only after
        // that.
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kStaffStudents) == 1; }));
        s->clickTab(tab);
        gate->open();
        QVERIFY(TestSupport::waitFor([&] { return s->arrayAllData().size() == 3; }));
        QStringList expected;
        for (const auto& e : world->entriesOf(DormCheckWorld::kStaffOpenCheck))
            if (e.classId == 303 && e.signStatus == state) expected << e.stdName;
        QCOMPARE(s->clickType(), tab);
        UITableView* table = s->myTableView();
        QStringList shown;
        // Names are read from the table's cells, not the screen's arrays, so the test covers what
        // is shown, in the world's order.
        for (int row = 0; row < table->numberOfRowsInSection(0); ++row) {
            auto* cell = qobject_cast<TeacherDormitoryCheckDetailTableViewCell*>(
                table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
            QVERIFY(cell);
            shown << cell->currentName()->text();
        }
        QCOMPARE(shown, expected);
    }
};

SA_TEST_MAIN(TstDormStaffStudents)
#include "tst_dorm_staff_students.moc"
