// The staff's class lists, searches and read-only records of new students: the step rule, the
// rows, the lists against scripted replies, the searches and the records against the development
// server's enrollment world, and the roads from the statistics down to one student's record.
// Screenshots when SCREENSHOT_DIR is set.
#include "dorm/BedTestWorld.h"

#include "enrollment/registration/WelcomeNewsHttpTool.h"
#include "enrollment/staff/AcademyStatisticsPanel.h"
#include "enrollment/staff/LeaderCheckDorRegistInfoSearchBarViewController.h"
#include "enrollment/staff/LeaderCheckDormitoryRegistStuDetailInfoViewController.h"
#include "enrollment/staff/LeaderCheckDormitoryRegistStuListViewController.h"
#include "enrollment/staff/LeaderCheckStuRegistInfoSearchBarViewController.h"
#include "enrollment/staff/LeaderCheckStuRegistStuDetailInfoViewController.h"
#include "enrollment/staff/LeaderCheckStuRegistStuListViewController.h"
#include "enrollment/staff/LeaderNewsInfoDetailViewController.h"
#include "enrollment/staff/LeaderNewsStuDetailInfoCell.h"
#include "enrollment/staff/LeaderNewsStuInfoSearchBarViewController.h"
#include "enrollment/staff/LeaderNewsStuInfoStuListViewController.h"
#include "enrollment/staff/LeaderRegisterNewsStuInfoViewController.h"
#include "enrollment/staff/NewStdInfoTableController.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ScreenRouter.h"
#include "support/HeldFailure.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"

#include <QSignalSpy>
#include <algorithm>

namespace staffstudents {
namespace P = WelcomeNewsPaths;

// Stands for the step under test in the data tables, which carry it as a plain int. The values
// also serve as numbers: stepRule() uses them as an index into its list of alerts (InfoStep 0,
// RegStep 1, BedStep 2), and the screenshot names contain them. Reordering the members would shift
// the expected alert texts.
enum StudentMember { InfoStep, RegStep, BedStep };

// Gives the expected step rule independently of any screen, so that a test can compare what a
// controller does with the step it ought to have. Takes an int because QFETCH delivers one; any
// value other than InfoStep or RegStep falls to the bed step.
NewStudentStep stepOf(int member)
{
    switch (member) {
    case InfoStep: return NewStudentStep::information();
    case RegStep: return NewStudentStep::registration();
    default: return NewStudentStep::bed();
    }
}

// Makes the class list that belongs to the step without showing it. The caller sets majorId,
// classId and titleText before pushing it, as openList() does, since the request is built from
// those ids.
NewStudentListController* makeList(int member)
{
    switch (member) {
    case InfoStep: return new LeaderNewsStuInfoStuListViewController;
    case RegStep: return new LeaderCheckStuRegistStuListViewController;
    default: return new LeaderCheckDormitoryRegistStuListViewController;
    }
}

// The search counterpart of makeList(). A search needs no ids beforehand: its only input is the
// text typed into its bar.
NewStudentSearchController* makeSearch(int member)
{
    switch (member) {
    case InfoStep: return new LeaderNewsStuInfoSearchBarViewController;
    case RegStep: return new LeaderCheckStuRegistInfoSearchBarViewController;
    default: return new LeaderCheckDorRegistInfoSearchBarViewController;
    }
}

const char* flagKeyOf(int member)
{
    switch (member) {
    case InfoStep: return "isFillInfo";
    case RegStep: return "isFinishReg";
    default: return "isDorm";
    }
}

// Makes the leader's berth view as the app's router does (a plain screen here), and remembers
// for which student.
// What the router opens for a berth here: the dormitory feature's screen is not this suite's.
class BerthScreen : public UIViewController {
    Q_OBJECT
};

// Stands in for the app's router so that the tests can see which berth was asked for. Only
// makeStudentBerth() does real work; the other overrides exist because the interface wants them,
// and open nothing.
class BerthRouter : public ScreenRouter {
public:
    // Student ids in the order the berths were asked for. Tests compare the whole list, so a berth
    // opened twice or for the wrong student shows up as well as a missing one.
    QList<qint64> berths;
    UIViewController* make(Screen) override { return nullptr; }
    void jumpByMenuItemBO(const MenuItemBO&, UIViewController*) override {}
    void jumpFrom(UIViewController*, const BaseUserInfoBO&, UIBarButtonItem*, UIBarButtonItem*) override {}
    void jumpFrom(UIViewController*, const BaseGroupInfo&, UIBarButtonItem*, UIBarButtonItem*) override {}
    // Nothing will show the controller handed in here, so it is deleted rather than left without
    // an owner.
    void jumpToConversationController(UIViewController*, UIViewController* vc) override { delete vc; }
    void jumpToLoginController(UIViewController*) override {}
    // Notes the id and returns a new plain screen for the caller to show. The separate BerthScreen
    // type lets a test ask w.top<BerthScreen>() and so tell the berth from any other screen on the
    // stack.
    UIViewController* makeStudentBerth(qint64 stdId) override
    {
        berths << stdId;
        auto* berth = new BerthScreen;
        berth->setTitle(QStringLiteral("铺位"));
        return berth;
    }
};

// The students of the rows in view, top to bottom: "name|number|state".
QStringList studentRows(UITableView* table)
{
    // The cells are sorted by their y position, so the result does not depend on the order in
    // which the table hands them out. Only cells in view are read: a row scrolled out of sight is
    // missing from the result.
    QList<UITableViewCell*> cells = table->visibleCells();
    std::sort(cells.begin(), cells.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
    QStringList rows;
    for (UITableViewCell* cell : cells) {
        // Cells of another class are passed over. A row reads like "甲|学号:S1|已选一号楼101-1", with the
        // number label's prefix included, because the label texts are taken as shown.
        if (auto* c = qobject_cast<LeaderNewsStuDetailInfoCell*>(cell))
            rows << QStringList{c->personLabel->text(), c->stdNumLabel->text(), c->stateLabel->text()}.join('|');
    }
    return rows;
}

// Keeps the part of each row before the first '|', so "甲|学号:S1|已报到" gives "甲". The order and the
// limit to visible rows come from studentRows().
QStringList namesOf(UITableView* table)
{
    QStringList names;
    for (const QString& row : studentRows(table)) names << row.section('|', 0, 0);
    return names;
}

// Returns the alert or action sheet on top of everything, or null when the topmost controller is
// something else. Tests use the null both to wait for a sheet to close and to prove that no alert
// came up.
UIAlertController* shownAlert(UINavigationController* nav)
{
    return qobject_cast<UIAlertController*>(UIViewController::topMostViewController(nav));
}

// A class of six in reply order, of whom "甲", "丙" and "己" have done every step (flag 1):
// the others have 0, 2, an absent flag, and "戊" has done it but has no student id.
QJsonArray scriptedClass()
{
    // Builds one row of the reply. A null id, flag or address leaves its key out altogether, which
    // is how the rows with an absent flag or no student id come about.
    auto row = [](QJsonValue id, const QString& name, const QString& cd, QJsonValue flag, const QString& dorm) {
        QJsonObject o{{"stdName", name}, {"stdCd", cd}};
        if (!id.isNull()) o.insert("stdId", id);
        if (!flag.isNull()) {
            // The same flag goes under all three keys, so one class serves every step: whichever
            // key a step reads, "甲" is done and "乙" is not.
            for (const char* key : {"isFillInfo", "isFinishReg", "isDorm"}) o.insert(QLatin1String(key), flag);
        }
        if (!dorm.isNull()) o.insert("dormAddr", dorm);
        return o;
    };
    return {row(60101, "甲", "S1", 1, "一号楼101-1"), row(60102, "乙", "S2", 0, QString()),
            row(60103, "丙", "S3", 1, QString()),     row(60104, "丁", "S4", 2, QString()),
            row(QJsonValue::Null, "戊", "S5", 1, ""), row(60106, "己", "S6", 1, QString()),
            row(60107, "庚", "S7", QJsonValue::Null, QString())};
}
} // namespace staffstudents
using namespace staffstudents;

// Runs from the small to the large: the step rule and its cell, the lists and searches on their
// own, the record screens, and last the whole way from the statistics to a record. Each test gets
// a fresh world and a staff login from init(); the helpers return false or null on a timeout, so
// that the test's own QVERIFY names the place that failed.
class TstStaffStudents : public QObject {
    Q_OBJECT
    BedTestWorld w;

    // Waits for the overlay over `screen` to go.
    bool overlayGone(UIViewController* screen)
    {
        return TestSupport::waitFor([&] { return !ProgressHUD::HUDForView(screen->view()); });
    }

    // A list of `member` pushed for the class, its students arrived.
    NewStudentListController* openList(ScreenDriver& ui, int member, qint64 majorId, qint64 classId, const QString& name)
    {
        NewStudentListController* list = makeList(member);
        list->majorId = majorId;
        list->classId = classId;
        list->titleText = name;
        // The spy is attached before the list is pushed, so that a quick reply cannot slip past
        // it.
        QSignalSpy loaded(list, &NewStudentListController::studentsLoaded);
        ui = w.showPushed(list);
        if (!TestSupport::waitFor([&] { return loaded.size() == 1; })) return nullptr;
        return list;
    }

    // "筛选" and then the action titled `choice`.
    bool filter(ScreenDriver& ui, const QString& choice)
    {
        if (!ui.tapText(QStringLiteral("筛选"))) return false;
        if (!TestSupport::waitFor([&] { return shownAlert(w.nav) != nullptr; })) return false;
        UIAlertController* sheet = shownAlert(w.nav);
        if (sheet->preferredStyle() != UIAlertControllerStyle::ActionSheet) return false;
        if (!ui.tapText(choice)) return false;
        return TestSupport::waitFor([&] { return shownAlert(w.nav) == nullptr; });
    }

    // A search for `text` typed into the bar and sent with the keyboard's search key.
    bool searchFor(ScreenDriver& ui, NewStudentSearchController* search, const QString& text)
    {
        QSignalSpy finished(search, &NewStudentSearchController::searchFinished);
        // The text is set in one go and only the Return key is simulated, which is what sends the
        // search. The spy already exists by then, so the end of the search cannot be missed.
        search->searchBar()->setText(text);
        QTest::keyClick(search->searchBar()->textField(), Qt::Key_Return);
        return TestSupport::waitFor([&] { return finished.size() == 1; });
    }

    // Finds the row by the exact name on its label, not by index, so it works the same on filtered
    // and unfiltered tables. Returns false for a row that is not in view. Success says only that
    // the tap was made and the screen came to rest; whether anything opened is for the test to
    // check.
    bool tapRow(ScreenDriver& ui, UITableView* table, const QString& name)
    {
        for (UITableViewCell* cell : table->visibleCells()) {
            auto* c = qobject_cast<LeaderNewsStuDetailInfoCell*>(cell);
            if (c && c->personLabel->text() == name) return ui.tap(c) && w.settled();
        }
        return false;
    }

private slots:
    void initTestCase() { QVERIFY(w.start()); }
    // Starts each test, and each data row, from a fresh world with the same staff login. A test
    // that needs a narrower range, such as recordFailurePops(), logs in again on top of this.
    void init()
    {
        QVERIFY(w.fresh());
        w.logIn(BedTestWorld::kStaff, std::nullopt);
    }
    void cleanup()
    {
        w.closeWindow();
        UIAnimation::setEnabled(false);
        // The routers are locals of the test functions, so the one installed is replaced here
        // before another test begins.
        ScreenRouter::install(nullptr);
    }

    // ---- the step rule and the row

    void stepRule_data()
    {
        // The columns are fetched by name and type in stepRule(), so both must match there. The
        // rows hold just the flags; the student's id, name and number are added by the test
        // itself.
        QTest::addColumn<int>("member");
        QTest::addColumn<QJsonObject>("row");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("done");
        QTest::newRow("info 1") << int(InfoStep) << QJsonObject{{"isFillInfo", 1}} << "信息已填写" << true;
        QTest::newRow("info 0") << int(InfoStep) << QJsonObject{{"isFillInfo", 0}} << "信息未填写" << false;
        // Only the value 1 counts as done. A 2 here and a -1 below read as not done, so a check
        // for "not zero" would fail these rows.
        QTest::newRow("info 2") << int(InfoStep) << QJsonObject{{"isFillInfo", 2}} << "信息未填写" << false;
        // The flag of another step is set and this step's is absent: the step must look at its own
        // key and take a missing one as not done.
        QTest::newRow("info absent") << int(InfoStep) << QJsonObject{{"isFinishReg", 1}} << "信息未填写" << false;
        QTest::newRow("reg 1") << int(RegStep) << QJsonObject{{"isFinishReg", 1}} << "已报到" << true;
        QTest::newRow("reg -1") << int(RegStep) << QJsonObject{{"isFinishReg", -1}} << "未报到" << false;
        QTest::newRow("reg absent") << int(RegStep) << QJsonObject{{"isFillInfo", 1}, {"isDorm", 1}} << "未报到" << false;
        // The address follows "已选" directly, so the text becomes "已选一号楼101-2". Without an address,
        // as in a later row, it falls back to "已选床位".
        QTest::newRow("bed with address") << int(BedStep) << QJsonObject{{"isDorm", 1}, {"dormAddr", "一号楼101-2"}}
                                          << "已选一号楼101-2" << true;
        QTest::newRow("bed empty address") << int(BedStep) << QJsonObject{{"isDorm", 1}, {"dormAddr", ""}} << "已选床位" << true;
        QTest::newRow("bed no address") << int(BedStep) << QJsonObject{{"isDorm", 1}} << "已选床位" << true;
        // The flag decides first: with a 2 the address is ignored and the text stays "未选床位".
        QTest::newRow("bed 2 with address") << int(BedStep) << QJsonObject{{"isDorm", 2}, {"dormAddr", "一号楼101-2"}}
                                            << "未选床位" << false;
        QTest::newRow("bed absent") << int(BedStep) << QJsonObject{{"isFinishReg", 1}} << "未选床位" << false;
    }
    void stepRule()
    {
        QFETCH(int, member);
        QFETCH(QJsonObject, row);
        QFETCH(QString, text);
        QFETCH(bool, done);
        row.insert("stdId", 60101);
        row.insert("stdName", "甲");
        row.insert("stdCd", "2026019999");
        // The row goes through the real JSON parsing rather than a hand-filled RegStdInfo, so the
        // rule is tested on what a server reply turns into, absent keys included. If parsing
        // fails, the parser's own message is printed.
        ModelError error;
        const auto student = RegStdInfo::fromJsonObject(row, &error);
        QVERIFY2(student, qPrintable(error.message));
        const NewStudentStep step = stepOf(member);
        QCOMPARE(step.isDone(*student), done);
        QCOMPARE(step.stateText(*student), text);
        QCOMPARE(step.stateColor(*student), done ? QColor("#00bb9c") : QColor("#eb4f38"));
        // The alerts stand in the order of StudentMember because the list is indexed by it:
        // RegStep is 1 and picks "该学生尚未报到,无法查看".
        const QStringList alerts{QStringLiteral("该学生尚未填写信息,无法查看"), QStringLiteral("该学生尚未报到,无法查看"),
                                 QStringLiteral("该学生尚未选择床位,无法查看")};
        QCOMPARE(step.notDoneAlert, alerts.at(member));

        LeaderNewsStuDetailInfoCell cell;
        // The picture is shown on purpose first, so that finding it hidden afterwards proves
        // setStudent() hid it.
        cell.stateImgv->show();
        cell.setStudent(*student, step);
        QCOMPARE(cell.personLabel->text(), QStringLiteral("甲"));
        QCOMPARE(cell.personLabel->textColor(), QColor("#353535"));
        QCOMPARE(cell.stdNumLabel->text(), QStringLiteral("学号:2026019999"));
        QCOMPARE(cell.stdNumLabel->textColor(), QColor("#9b9b9b"));
        QCOMPARE(cell.stateLabel->text(), text);
        QCOMPARE(cell.stateLabel->textColor(), step.stateColor(*student));
        QVERIFY(cell.stateImgv->isHidden());
        QCOMPARE(cell.accessoryType(), UITableViewCellAccessoryType::DisclosureIndicator);

        // A row without name or number shows the name empty and "学号:" with nothing after it.
        RegStdInfo bare = *student;
        bare.stdName.reset();
        bare.stdCd.reset();
        cell.setStudent(bare, step);
        QCOMPARE(cell.personLabel->text(), QString());
        QCOMPARE(cell.stdNumLabel->text(), QStringLiteral("学号:"));
    }

    // ---- the class lists against a scripted reply

    void classListSplitsFiltersAndOpens_data()
    {
        QTest::addColumn<int>("member");
        QTest::addColumn<QString>("reuseId");
        QTest::addColumn<QString>("doneChoice");
        QTest::addColumn<QString>("notDoneChoice");
        QTest::newRow("information") << int(InfoStep) << "LeaderNewsStuDetailInfoCell_stu" << "已填信息" << "未填信息";
        QTest::newRow("registration") << int(RegStep) << "LeaderNewsStuDetailInfoCell_re" << "已报到" << "未报到";
        QTest::newRow("bed") << int(BedStep) << "LeaderNewsStuDetailInfoCell_dor" << "已选床位" << "未选床位";
    }
    // Walks one list through its whole life: loading, filtering, opening a student, coming back,
    // and the two kinds of row that open nothing. The steps build on each other: the filter set
    // before the record opens is the one expected after it closes.
    void classListSplitsFiltersAndOpens()
    {
        QFETCH(int, member);
        QFETCH(QString, reuseId);
        QFETCH(QString, doneChoice);
        QFETCH(QString, notDoneChoice);
        BerthRouter router;
        ScreenRouter::install(&router);
        // The handler ignores the request and gives the same class each time, so the ids 7001 and
        // 9002 need not exist in the server's world. That the list really sent them is checked
        // separately from the recorded request.
        w.server.setHandler(P::kGetRegStdList, [](const DevRequest&) {
            return DevReply::success(QJsonObject{{"regStdList", scriptedClass()}});
        });

        ScreenDriver ui;
        NewStudentListController* list = openList(ui, member, 7001, 9002, QStringLiteral("脚本1班"));
        QVERIFY(list);
        QVERIFY(overlayGone(list));
        // The list sends its two ids as an object under "queryPara"; the searches use the same key
        // for a plain string.
        const QJsonObject query = w.lastParams(P::kGetRegStdList).value("queryPara").toObject();
        QCOMPARE(query.value("majorId").toInteger(), qint64(7001));
        QCOMPARE(query.value("classId").toInteger(), qint64(9002));
        QCOMPARE(list->title(), QStringLiteral("脚本1班"));
        QCOMPARE(list->reuseIdentifier(), reuseId);
        QVERIFY(ui.findButton(QStringLiteral("返回")) || ui.hasText(QStringLiteral("返回")));

        const QStringList all{"甲", "乙", "丙", "丁", "戊", "己", "庚"};
        // Follows from the flags 1, 0, 2 and absent in scriptedClass(): only the rows with 1 are
        // done. Both halves keep the order of the reply. "戊" belongs here although it has no id,
        // since the id plays no part in the rule.
        const QStringList done{"甲", "丙", "戊", "己"};
        const QStringList notDone{"乙", "丁", "庚"};
        QCOMPARE(namesOf(list->myTableView()), all);
        // Only the bed step puts row data into its text: "甲" has an address, so its state is "已选"
        // plus that address. The other steps show their fixed doneText.
        const QString firstDone = member == BedStep ? QStringLiteral("已选一号楼101-1") : stepOf(member).doneText;
        QCOMPARE(studentRows(list->myTableView()).first(), QStringLiteral("甲|学号:S1|") + firstDone);
        QVERIFY(!ScreenDriver::hasBottomLine(w.nav->navigationBar()));
        ui.screenshot(QStringLiteral("staff_class_list_%1").arg(member));

        QVERIFY(filter(ui, notDoneChoice));
        QCOMPARE(namesOf(list->myTableView()), notDone);
        // Cancelling must keep the filter in force, so the rows are still the three not done and
        // not the full class.
        QVERIFY(filter(ui, QStringLiteral("取消")));
        QCOMPARE(namesOf(list->myTableView()), notDone);
        QVERIFY(filter(ui, doneChoice));
        QCOMPARE(namesOf(list->myTableView()), done);
        QVERIFY(filter(ui, doneChoice));   // the same choice again starts from the full lists
        QCOMPARE(namesOf(list->myTableView()), done);
        // The full list keeps its 7 students while the table shows 4. Each filter starts from it,
        // so it must not be cut down by one.
        QCOMPARE(list->arrayAll().size(), 7);
        if (member == BedStep) ui.screenshot(QStringLiteral("staff_class_list_filtered"));

        // The second row of the filtered list is "丙", not the second student of the class.
        QVERIFY(tapRow(ui, list->myTableView(), QStringLiteral("丙")));
        if (member == BedStep) {
            QCOMPARE(router.berths, QList<qint64>{60103});
            QVERIFY(w.top<BerthScreen>());
        } else {
            // The information and registration lists both open a StaffRegRecordController, so the
            // id and title are checked through that base class and the class name then tells which
            // of the two screens it is.
            auto* record = w.top<StaffRegRecordController>();
            QVERIFY(record);
            QCOMPARE(record->stuId, qint64(60103));
            QCOMPARE(record->title(), QStringLiteral("丙"));
            QCOMPARE(QString::fromLatin1(record->metaObject()->className()),
                     member == InfoStep ? QStringLiteral("LeaderNewsInfoDetailViewController")
                                           : QStringLiteral("LeaderCheckStuRegistStuDetailInfoViewController"));
        }
        QVERIFY(w.pop());
        QVERIFY(TestSupport::settle());
        QCOMPARE(w.count(P::kGetRegStdList), 1);   // no reload on return
        // The filter outlives the visit to the other screen: the four done students are still
        // shown, from the data already loaded.
        QCOMPARE(namesOf(list->myTableView()), done);

        // A done student without an id opens nothing and asks nothing. (The record screen just
        // closed may still have a picture on its way: counting starts once the server is quiet.)
        int before = w.server.requests().size();
        // Asks for three polls in a row without a new request, so at least 450 ms of quiet; a
        // single new request sets the count back to 0. When the loop ends, `before` holds the
        // latest total, against which the tap on "戊" is measured.
        for (int quiet = 0; quiet < 3;) {
            QTest::qWait(150);
            const int now = w.server.requests().size();
            quiet = now == before ? quiet + 1 : 0;
            before = now;
        }
        QVERIFY(tapRow(ui, list->myTableView(), QStringLiteral("戊")));
        QVERIFY(TestSupport::settle());
        QCOMPARE(w.nav->topViewController(), static_cast<UIViewController*>(list));
        QVERIFY(!shownAlert(w.nav));
        // An unchanged total shows that no request was sent with a missing id, which the unchanged
        // top screen alone would not prove.
        QCOMPARE(w.server.requests().size(), before);

        // A student who has not done the step shows the alert and opens nothing.
        QVERIFY(filter(ui, QStringLiteral("全部")));
        QCOMPARE(namesOf(list->myTableView()), all);
        QVERIFY(tapRow(ui, list->myTableView(), QStringLiteral("丁")));
        QVERIFY(BedTestWorld::closeAlert(ui, stepOf(member).notDoneAlert));
        QCOMPARE(w.nav->topViewController(), static_cast<UIViewController*>(list));
        // In the bed run the one berth is the one opened for "丙" earlier, so neither "戊" nor "丁"
        // added another. The other steps never go through the router.
        QCOMPARE(router.berths.size(), member == BedStep ? 1 : 0);
    }

    // An empty class alerts and stays, and filters stay empty; a failure alerts and goes back.
    void classListEmptyAndFailing()
    {
        ScreenDriver ui;
        // 车辆2603 of the 2026 grade has no students.
        NewStudentListController* list = openList(ui, RegStep, 1222026, 373, QStringLiteral("车辆2603"));
        QVERIFY(list);
        QVERIFY(BedTestWorld::closeAlert(ui, QStringLiteral("没有数据可以查看")));
        QCOMPARE(w.nav->topViewController(), static_cast<UIViewController*>(list));
        QVERIFY(filter(ui, QStringLiteral("已报到")));
        QCOMPARE(list->myTableView()->numberOfRowsInSection(0), 0);
        QVERIFY(filter(ui, QStringLiteral("全部")));
        QCOMPARE(list->myTableView()->numberOfRowsInSection(0), 0);
        // The first list's window is closed before the second list is opened; `list` is then
        // pointed at the new one and the old must not be used again.
        w.closeWindow();

        w.refuse(P::kGetRegStdList, QStringLiteral("班级不在管辖范围内"));
        list = openList(ui, InfoStep, 1112026, 361, QStringLiteral("软件2601"));
        QVERIFY(list);
        QPointer<NewStudentListController> guard(list);
        QVERIFY(ui.waitForText(QStringLiteral("班级不在管辖范围内")));
        // The list is still on top while the alert stands. The way back is taken only once the
        // alert is closed, when a single controller is left on the stack.
        QCOMPARE(w.nav->topViewController(), static_cast<UIViewController*>(list));
        QVERIFY(BedTestWorld::closeAlert(ui, QStringLiteral("班级不在管辖范围内")));
        QVERIFY(w.settled());
        QVERIFY(TestSupport::waitFor([&] { return w.nav->viewControllers().size() == 1; }));
    }

    // A list left before its reply arrives drops the reply.
    void classListLateReplyIsDropped()
    {
        ScreenDriver ui;
        NewStudentListController* list = makeList(InfoStep);
        list->majorId = 1112026;
        list->classId = 361;
        list->titleText = QStringLiteral("软件2601");
        ui = w.showPushed(list);
        QVERIFY(w.pop());
        // Leaving does not keep the request from reaching the server. The test waits until it has
        // been counted, then lets things settle so that a reply has time to arrive; after that
        // there must be neither an alert nor a new screen. `list` is not touched after the pop.
        QVERIFY(TestSupport::waitFor([&] { return w.count(P::kGetRegStdList) == 1; }));
        QVERIFY(TestSupport::settle());
        QCOMPARE(w.nav->viewControllers().size(), 1);
        QVERIFY(!shownAlert(w.nav));
    }

    // ---- the searches against the devserver

    void searchFlows_data()
    {
        QTest::addColumn<int>("member");
        QTest::addColumn<QString>("state");
        QTest::newRow("information") << int(InfoStep) << "信息已填写";
        QTest::newRow("registration") << int(RegStep) << "已报到";
        QTest::newRow("bed") << int(BedStep) << "已选学生公寓5栋101室3号床";
    }
    // Sends several searches through one and the same screen, because the result of one must not
    // linger into the next: each hit is followed by something that has to clear it, first a search
    // without a match, later a refused one.
    void searchFlows()
    {
        QFETCH(int, member);
        QFETCH(QString, state);
        BerthRouter router;
        ScreenRouter::install(&router);
        ScreenDriver ui;
        NewStudentSearchController* search = makeSearch(member);
        ui = w.showPushed(search);
        QCOMPARE(search->title(), QStringLiteral("搜索结果"));
        QVERIFY(search->hidesBottomBarWhenPushed());
        QCOMPARE(search->searchBar()->placeholder(), QStringLiteral("请输入学号或者身份证号"));
        QCOMPARE(search->searchBar()->tintColor(), QColor("#00bb9c"));
        QCOMPARE(search->searchBar()->barTintColor(), QColor("#f8f9fa"));
        QVERIFY(search->searchBar()->showsCancelButton());
        QVERIFY(search->searchBar()->isFirstResponder());
        // The bar begins exactly below the strip at the top of the screen, so its y position
        // equals the strip's height.
        QCOMPARE(search->searchBar()->y(), NewStudentSearchController::kStripHeight);

        // An empty query is still sent, and finds nothing.
        QVERIFY(searchFor(ui, search, QString()));
        QVERIFY(w.server.lastRequest(P::kGetStdListByIdNumberOrStdCd));
        QCOMPARE(w.lastParams(P::kGetStdListByIdNumberOrStdCd).value("queryPara"), QJsonValue(QString()));
        // The bar has the focus when the screen opens and gives it up when the search is sent.
        QVERIFY(!search->searchBar()->isFirstResponder());
        QVERIFY(BedTestWorld::closeAlert(ui, QStringLiteral("没有搜索到结果")));

        // 周佳怡 has filled in her form, registered and chosen a bed; the text goes as typed.
        QVERIFY(searchFor(ui, search, QStringLiteral("2026010008")));
        QVERIFY(overlayGone(search));
        QCOMPARE(w.lastParams(P::kGetStdListByIdNumberOrStdCd).value("queryPara").toString(), QStringLiteral("2026010008"));
        QCOMPARE(studentRows(search->tableView()), QStringList{QStringLiteral("周佳怡|学号:2026010008|") + state});
        ui.screenshot(QStringLiteral("staff_search_%1").arg(member));
        QVERIFY(tapRow(ui, search->tableView(), QStringLiteral("周佳怡")));
        // The bed search asks the router for a berth, while the other two open a record. Only on
        // the record's road is the focus checked on return, together with the one found row still
        // being there.
        if (member == BedStep) {
            QCOMPARE(router.berths, QList<qint64>{60008});
            QVERIFY(w.top<BerthScreen>());
            QVERIFY(w.pop());
        } else {
            auto* record = w.top<StaffRegRecordController>();
            QVERIFY(record);
            QCOMPARE(record->stuId, qint64(60008));
            QVERIFY(w.pop());
            QVERIFY(search->searchBar()->isFirstResponder());   // the keyboard is up again
            QCOMPARE(studentRows(search->tableView()).size(), 1);
        }

        // No match after a hit: the alert, and an empty list.
        QVERIFY(searchFor(ui, search, QStringLiteral("2026019999")));
        QVERIFY(BedTestWorld::closeAlert(ui, QStringLiteral("没有搜索到结果")));
        QCOMPARE(search->tableView()->numberOfRowsInSection(0), 0);

        // A failure after a hit leaves nothing to tap.
        QVERIFY(searchFor(ui, search, QStringLiteral("2026010008")));
        // Makes sure there is a row to lose; without it, the empty table after the refusal would
        // prove nothing.
        QCOMPARE(search->tableView()->numberOfRowsInSection(0), 1);
        w.refuse(P::kGetStdListByIdNumberOrStdCd, QStringLiteral("查询失败"));
        QVERIFY(searchFor(ui, search, QStringLiteral("2026010008")));
        QVERIFY(ui.waitForText(QStringLiteral("查询失败")));
        QCOMPARE(search->tableView()->numberOfRowsInSection(0), 0);
        // Both the row count and the cells are checked: the count would be 0 as soon as the data
        // is cleared, but a cell still drawn from the earlier hit could be tapped.
        QVERIFY(search->tableView()->visibleCells().isEmpty());
        QVERIFY(overlayGone(search));

        // "取消" goes back.
        QVERIFY(ui.tap(search->searchBar()->cancelButton()));
        QVERIFY(w.settled());
        QVERIFY(TestSupport::waitFor([&] { return w.nav->viewControllers().size() == 1; }));
        QCOMPARE(router.berths.size(), member == BedStep ? 1 : 0);
    }

    // The bed search opens a chosen berth through the router.
    void bedSearchOpensTheBerth()
    {
        BerthRouter router;
        ScreenRouter::install(&router);
        // The search reply carries its students under "stdRegList", while the class list reads
        // "regStdList". The handler ignores the query, so the "S" typed below is just some text to
        // send.
        w.server.setHandler(P::kGetStdListByIdNumberOrStdCd, [](const DevRequest&) {
            return DevReply::success(QJsonObject{{"stdRegList", scriptedClass()}});
        });
        ScreenDriver ui;
        NewStudentSearchController* search = makeSearch(BedStep);
        ui = w.showPushed(search);
        QVERIFY(searchFor(ui, search, QStringLiteral("S")));
        QVERIFY(overlayGone(search));
        QCOMPARE(studentRows(search->tableView()).first(), QStringLiteral("甲|学号:S1|已选一号楼101-1"));
        QVERIFY(tapRow(ui, search->tableView(), QStringLiteral("甲")));
        // "甲" carries the id 60101 in the scripted class, and exactly that one id has to reach the
        // router.
        QCOMPARE(router.berths, QList<qint64>{60101});
        QVERIFY(w.top<BerthScreen>());
    }

    // A search's failure shows its text once, whatever became of the overlay meanwhile (taken
    // away by another piece, it showed nothing).
    void searchFailureShownOnce_data() { HeldFailure::addRows(); }
    void searchFailureShownOnce()
    {
        QFETCH(bool, overlayTakenAway);
        HeldFailure failing(w.server, P::kGetStdListByIdNumberOrStdCd, QStringLiteral("查询失败"));
        NewStudentSearchController* search = makeSearch(RegStep);
        ScreenDriver ui = w.showPushed(search);
        // The search is typed and sent here instead of through searchFor(), which would not return
        // before searchFinished and so leave shownOnce() no chance to act in between.
        QSignalSpy finished(search, &NewStudentSearchController::searchFinished);
        search->searchBar()->setText(QStringLiteral("2026010008"));
        QTest::keyClick(search->searchBar()->textField(), Qt::Key_Return);
        QVERIFY(failing.shownOnce(search->view(), overlayTakenAway));
        QCOMPARE(finished.size(), 1);
        // The signal's first argument tells whether the search succeeded. It has to come once,
        // with false, in both rows: the overlay's fate must not change how the search ends.
        QCOMPARE(finished.first().first().toBool(), false);
        QCOMPARE(search->tableView()->numberOfRowsInSection(0), 0);
    }

    // ---- the records

    void recordMembers_data()
    {
        QTest::addColumn<int>("member");
        QTest::addColumn<QString>("fourth");
        QTest::newRow("information") << 0 << "报到信息";
        QTest::newRow("registration") << 1 << "入学信息";
        QTest::newRow("berth layouts") << 2 << "报到信息";
    }
    // Runs the three record screens through the same checks, as they share
    // StaffRegRecordController; what sets them apart here is the title of the fourth card. The bed
    // screen is made directly, since in this suite a berth opens through the router instead.
    void recordMembers()
    {
        QFETCH(int, member);
        QFETCH(QString, fourth);
        StaffRegRecordController* record = nullptr;
        switch (member) {
        case 0: record = new LeaderNewsInfoDetailViewController; break;
        case 1: record = new LeaderCheckStuRegistStuDetailInfoViewController; break;
        default: record = new LeaderCheckDormitoryRegistStuDetailInfoViewController; break;
        }
        record->stuId = 60008;
        record->titleText = QStringLiteral("给定标题");
        QSignalSpy loaded(record, &RegRecordController::recordLoaded);
        ScreenDriver ui = w.showPushed(record);
        QCOMPARE(record->title(), QStringLiteral("给定标题"));   // while loading too
        QVERIFY(TestSupport::waitFor([&] { return loaded.size() == 1; }));
        QCOMPARE(loaded.first().first().toBool(), true);
        // A record asks for one student with "stdId" at the top level of the parameters, not
        // inside "queryPara" as the lists do.
        QCOMPARE(w.lastParams(P::kGetStdRegWholeInfo).value("stdId").toInteger(), qint64(60008));
        // The title stays the one given even after the student's own name has arrived, so loading
        // must not overwrite it.
        QCOMPARE(record->title(), QStringLiteral("给定标题"));
        QCOMPARE(record->stdWholeInfo().stdName.value_or(QString()), QStringLiteral("周佳怡"));
        QCOMPARE(record->cardsView()->fourthTitle(), fourth);
        QVERIFY(ui.hasText(QStringLiteral("基本信息")));
        QVERIFY(!record->offersEdit());
        QVERIFY(!ui.hasText(QStringLiteral("编辑")));
        ui.screenshot(QStringLiteral("staff_record_%1").arg(member));

        // No row reacts to a touch.
        UITableViewCell* card = record->tableView()->visibleCells().value(0);
        QVERIFY(card);
        QVERIFY(ui.tap(card));
        QVERIFY(TestSupport::settle());
        QCOMPARE(w.nav->topViewController(), static_cast<UIViewController*>(record));
    }

    // A student outside the staff's range is refused: the toast, then back; once the user has
    // opened another screen over the record meanwhile, the toast's end closes nothing.
    void recordFailurePops_data()
    {
        QTest::addColumn<bool>("movedOn");
        QTest::addColumn<int>("stackAfter");
        QTest::newRow("record on top") << false << 1;
        QTest::newRow("another screen over it") << true << 3;
    }
    // The expected stack sizes count the base screen: when the record closes itself, 1 is left;
    // with another screen above it, base, record and that screen make 3. Popping whatever is on
    // top would wrongly remove the user's new screen and give 2.
    void recordFailurePops()
    {
        QFETCH(bool, movedOn);
        QFETCH(int, stackAfter);
        // Replaces the login made in init() with one of a narrower range, so that the refusal
        // comes from the server's own rule and not from a scripted error.
        w.logIn(DemoAccounts::kAcademyLeader, std::nullopt);   // academy 11 only
        auto* record = new LeaderCheckStuRegistStuDetailInfoViewController;
        record->stuId = 60013;                                  // academy 12
        record->titleText = QStringLiteral("朱若曦");
        QSignalSpy loaded(record, &RegRecordController::recordLoaded);
        ScreenDriver ui = w.showPushed(record);
        QVERIFY(TestSupport::waitFor([&] { return loaded.size() == 1; }));
        QCOMPARE(loaded.first().first().toBool(), false);
        QPointer<UIViewController> over;
        if (movedOn) {
            over = new UIViewController;
            over->setTitle(QStringLiteral("其他"));
            QVERIFY(record->showViewController(over, false));
        }
        // The record may close (and go) as its toast ends.
        const QPointer<RegRecordController> guard(record);
        QVERIFY(TestSupport::waitFor([&] { return !guard || !ProgressHUD::HUDForView(guard->view()); }));
        QVERIFY(TestSupport::waitFor([&] { return w.nav->viewControllers().size() == stackAfter; }));
        QVERIFY(w.settled());
        // Checked again after everything has come to rest: in the second row the stack already
        // holds 3 before the toast ends, so the wait above succeeds at once and only this check
        // would notice a late pop.
        QCOMPARE(w.nav->viewControllers().size(), stackAfter);
        if (movedOn) QCOMPARE(w.nav->topViewController(), over.data());
    }

    // ---- the roads from the statistics

    void roadThroughTheClassList_data()
    {
        QTest::addColumn<int>("member");
        QTest::addColumn<QString>("major");
        QTest::addColumn<QString>("className");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("notDone");   // cannot be opened on this road
        QTest::addColumn<QString>("done");
        // 陈梓涵's record holds nothing beyond the intake's data: not filled in. 赵思远 has not
        // registered.
        QTest::newRow("information") << int(InfoStep) << "软件工程" << "软件2602" << QStringList{"陈梓涵", "杨宇轩", "黄雨萱"}
                                     << "陈梓涵" << "杨宇轩";
        QTest::newRow("registration") << int(RegStep) << "计算机科学与技术" << "计科2601"
                                      << QStringList{"赵思远", "周佳怡", "吴俊杰"} << "赵思远" << "周佳怡";
    }
    // Goes the way a user does, from the academy over the major and the class to one student. The
    // list and the record are made by the app's own screens here, so this also tests that each
    // hands the right ids, title and step on to the next.
    void roadThroughTheClassList()
    {
        QFETCH(int, member);
        QFETCH(QString, major);
        QFETCH(QString, className);
        QFETCH(QStringList, names);
        QFETCH(QString, notDone);
        QFETCH(QString, done);
        // The two screens are different classes, and the conditional operator needs a common type;
        // the cast of one branch to the base class provides it.
        RegStatisticsController* screen = member == InfoStep ? static_cast<RegStatisticsController*>(new NewStdInfoTableController)
                                                                : new LeaderRegisterNewsStuInfoViewController;
        QSignalSpy academies(screen, &RegStatisticsController::academiesLoaded);
        ScreenDriver ui = w.showPushed(screen);
        QVERIFY(TestSupport::waitFor([&] { return academies.size() == 1; }));
        QVERIFY(overlayGone(screen));
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("计算机科学与技术学院"))));
        AcademyStatisticsPanel* panel = screen->academyPanel();
        QVERIFY(panel);
        // Both conditions are needed: the panel must have its data, and its own overlay, which
        // lies over the panel and not the whole screen, must be gone before a tap can reach a row.
        QVERIFY(TestSupport::waitFor([&] { return !panel->fatherArrayData().isEmpty() && !ProgressHUD::HUDForView(panel); }));

        // The major, then its class.
        auto tapPanel = [&](const QString& text) {
            for (UITableViewCell* c : panel->tableView()->visibleCells()) {
                for (UILabel* l : c->findChildren<UILabel*>())
                    if (l->text() == text && l->isVisible()) return ui.tap(c);
            }
            return false;
        };
        QVERIFY(tapPanel(major));
        // The major's classes stand under it, the overlay gone.
        QVERIFY(TestSupport::waitFor([&] {
            if (ProgressHUD::HUDForView(panel)) return false;
            for (UITableViewCell* c : panel->tableView()->visibleCells())
                for (UILabel* l : c->findChildren<UILabel*>())
                    if (l->text() == className && l->isVisible()) return true;
            return false;
        }));
        QVERIFY(tapPanel(className));
        QVERIFY(w.settled());
        auto* list = w.top<NewStudentListController>();
        QVERIFY(list);
        // The list was made by the panel, so its step is recognised by the alert text, which is
        // different for each of the three steps.
        QCOMPARE(list->step().notDoneAlert, stepOf(member).notDoneAlert);
        QVERIFY(TestSupport::waitFor([&] { return list->arrayAll().size() == 3; }));
        QVERIFY(overlayGone(list));
        QCOMPARE(namesOf(list->myTableView()), names);

        // The refused student comes first: the list has to survive the alert and still open the
        // next one tapped.
        QVERIFY(tapRow(ui, list->myTableView(), notDone));
        QVERIFY(BedTestWorld::closeAlert(ui, stepOf(member).notDoneAlert));
        QVERIFY(tapRow(ui, list->myTableView(), done));
        auto* record = w.top<StaffRegRecordController>();
        QVERIFY(record);
        QSignalSpy loaded(record, &RegRecordController::recordLoaded);
        QVERIFY(TestSupport::waitFor([&] { return loaded.size() == 1; }));
        // On this road nobody sets the title in the test: it is the tapped student's name, passed
        // on by the list.
        QCOMPARE(record->title(), done);
        QCOMPARE(record->cardsView()->fourthTitle(), member == InfoStep ? QStringLiteral("报到信息") : QStringLiteral("入学信息"));
        QVERIFY(ui.hasText(done));
    }

    void roadThroughTheSearch_data()
    {
        QTest::addColumn<int>("member");
        QTest::newRow("information") << int(InfoStep);
        QTest::newRow("registration") << int(RegStep);
    }
    // The second road to a record: from the statistics screen's search bar, without going through
    // academy, major and class. One student who has done the first step but not the second shows
    // that each statistics screen opens the search with its own rule.
    void roadThroughTheSearch()
    {
        QFETCH(int, member);
        RegStatisticsController* screen = member == InfoStep ? static_cast<RegStatisticsController*>(new NewStdInfoTableController)
                                                                : new LeaderRegisterNewsStuInfoViewController;
        QSignalSpy academies(screen, &RegStatisticsController::academiesLoaded);
        ScreenDriver ui = w.showPushed(screen);
        QVERIFY(TestSupport::waitFor([&] { return academies.size() == 1; }));
        QVERIFY(overlayGone(screen));
        // The bar on the statistics screen is only a way in: tapping its field opens the search
        // screen, and the text is typed there.
        QVERIFY(ui.tap(screen->searchBar()->textField()));
        QVERIFY(w.settled());
        auto* search = w.top<NewStudentSearchController>();
        QVERIFY(search);
        QCOMPARE(search->step().notDoneAlert, stepOf(member).notDoneAlert);
        // 吴俊杰 has filled in his form and not registered.
        QVERIFY(searchFor(ui, search, QStringLiteral("2026010009")));
        QVERIFY(overlayGone(search));
        QVERIFY(tapRow(ui, search->tableView(), QStringLiteral("吴俊杰")));
        // The information search opens the first student's record at once. The registration search
        // must refuse that student with its alert, so a second search, by ID card instead of
        // student number, finds one who can be opened.
        if (member == RegStep) {
            QVERIFY(BedTestWorld::closeAlert(ui, QStringLiteral("该学生尚未报到,无法查看")));
            QVERIFY(searchFor(ui, search, QStringLiteral("410105200809010626")));   // 周佳怡's ID card
            QVERIFY(overlayGone(search));
            QVERIFY(tapRow(ui, search->tableView(), QStringLiteral("周佳怡")));
        }
        auto* record = w.top<StaffRegRecordController>();
        QVERIFY(record);
        QSignalSpy loaded(record, &RegRecordController::recordLoaded);
        QVERIFY(TestSupport::waitFor([&] { return loaded.size() == 1; }));
        // The expected name depends on the step, since the registration run ends at a different
        // student from the information run.
        QCOMPARE(record->title(), member == InfoStep ? QStringLiteral("吴俊杰") : QStringLiteral("周佳怡"));
        QVERIFY(!record->offersEdit());
    }
};

// The moc include after this line is needed because the classes with Q_OBJECT are declared in this
// source file and not in a header.
SA_TEST_MAIN(TstStaffStudents)
#include "tst_staff_students.moc"
