// The enrollment staff's statistics driven as a user would against the development server's
// enrollment world: the menu "迎新板块", the three statistics by school and academy with their
// totals and academy rows, the academy panel (majors, classes, class lists, the mask and the
// drag), the search field, the organisation count rows and the drag rule. Screenshots when
// SCREENSHOT_DIR is set.
#include "dorm/BedTestWorld.h"

#include "enrollment/registration/WelcomeNewsHttpTool.h"
#include "enrollment/staff/AcademyStatisticsPanel.h"
#include "enrollment/staff/EnrollStatisticSelectAcademyController.h"
#include "enrollment/staff/LeaderCheckDorRegistInfoSearchBarViewController.h"
#include "enrollment/staff/LeaderCheckStuRegistInfoSearchBarViewController.h"
#include "enrollment/staff/LeaderCheckStuRegistStuListViewController.h"
#include "enrollment/staff/LeaderDormitoryRegisterNewsStuInfoViewController.h"
#include "enrollment/staff/LeaderNewsStuInfoOrangeDetailCell.h"
#include "enrollment/staff/LeaderNewsStuInfoSearchBarViewController.h"
#include "enrollment/staff/LeaderRegisterNewsStuInfoViewController.h"
#include "enrollment/staff/NewStdInfoTableController.h"
#include "enrollment/staff/OrgCountCells.h"
#include "enrollment/staff/StaffWelcomNewsMainController.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ScreenRouter.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITextField.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <algorithm>

namespace staffstats {
namespace P = WelcomeNewsPaths;
constexpr qint64 kStatsAcademyLeader = DemoAccounts::kAcademyLeader;   // A0001, academy 11 only

// Left unscoped because the values travel as plain int through the QTest columns. Both switches
// below send anything other than Information and Registration to their default, which is the bed
// member.
enum Member { Information, Registration, Bed };

// Builds a new controller on each call and returns it as a raw pointer; the tests hand it to
// showPushed and keep the pointer just for inspection.
RegStatisticsController* makeStatsScreen(int member)
{
    switch (member) {
    case Information: return new NewStdInfoTableController;
    case Registration: return new LeaderRegisterNewsStuInfoViewController;
    default: return new LeaderDormitoryRegisterNewsStuInfoViewController;
    }
}

// The step's done and notDone are pointers to members. A test applies them to a sum with .*, so
// one line such as sum.*(step.done) reads the right count for whichever member runs.
RegStatisticsStep statsStepOf(int member)
{
    switch (member) {
    case Information: return RegStatisticsStep::information();
    case Registration: return RegStatisticsStep::registration();
    default: return RegStatisticsStep::bed();
    }
}

// Opens the bed-allocation chooser as the app's router does, and remembers what it was asked.
class StaffTestRouter : public ScreenRouter {
public:
    // Holds the screens asked for, in order, including those answered with nullptr, so a test can
    // compare the whole list and notice an unexpected request.
    QList<Screen> made;
    UIViewController* make(Screen screen) override
    {
        // Recorded before the check below, so a request for another screen also leaves a trace in
        // the list.
        made << screen;
        if (screen != Screen::BedQueryMenu) return nullptr;
        auto* menu = new UIViewController;   // the dormitory feature's menu is not this suite's business
        menu->setTitle(QStringLiteral("查询铺位"));
        return menu;
    }
    void jumpByMenuItemBO(const MenuItemBO&, UIViewController*) override {}
    void jumpFrom(UIViewController*, const BaseUserInfoBO&, UIBarButtonItem*, UIBarButtonItem*) override {}
    void jumpFrom(UIViewController*, const BaseGroupInfo&, UIBarButtonItem*, UIBarButtonItem*) override {}
    // This stub shows nothing, so it disposes of the controller it is handed; vc must not be used
    // after the call.
    void jumpToConversationController(UIViewController*, UIViewController* vc) override { delete vc; }
    void jumpToLoginController(UIViewController*) override {}
};

// One call of the service class, waited for; nullopt when it failed.
template <class T>
std::optional<T> fetchStats(const std::function<void(ServiceCall::Success<T>, ServiceCall::Failure)>& call)
{
    // T cannot be deduced from a lambda, so callers name it, as in
    // fetchStats<GetRegStdMajorSumResult>. The failure callback sets done too, which ends the wait
    // at once with an empty result; callers must check the optional before reading it.
    bool done = false;
    std::optional<T> result;
    call([&](const T& r) { done = true, result = r; }, [&](qint64, const QString&) { done = true; });
    TestSupport::waitFor([&] { return done; });
    return result;
}

// The four texts of every row in view, top to bottom.
QStringList statsRows(UITableView* table)
{
    // Sorted by y so that comparisons against an expected list test the order on screen and do not
    // depend on the order in which the table hands out its cells.
    QList<UITableViewCell*> cells = table->visibleCells();
    std::sort(cells.begin(), cells.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
    QStringList rows;
    for (UITableViewCell* cell : cells) {
        // The three row classes carry labels of the same names but are reached through separate
        // casts. A cell of another class adds nothing, so a table without such rows gives an empty
        // list.
        if (auto* c = qobject_cast<LeaderNewsStuInfoOrangeDetailCell*>(cell)) {
            rows << QStringList{c->currNameLabel->text(), c->stuTotalTextLabel->text(), c->stuHadNumTextLabel->text(),
                                c->stuNotNumTextLabel->text()}
                        .join(' ');
        } else if (auto* c = qobject_cast<LeaderNewsStuInfoFatherOrangeCell*>(cell)) {
            rows << QStringList{c->currNameLabel->text(), c->stuTotalTextLabel->text(), c->stuHadNumTextLabel->text(),
                                c->stuNotNumTextLabel->text()}
                        .join(' ');
        } else if (auto* c = qobject_cast<LeaderNewsStuInfoOrangeSecondDetailCell*>(cell)) {
            // Two leading spaces mark a class row, so an expected list can tell a major from a
            // class beneath it even where their texts would match.
            rows << QStringLiteral("  ") + QStringList{c->currNameLabel->text(), c->stuTotalTextLabel->text(),
                                                      c->stuHadNumTextLabel->text(), c->stuNotNumTextLabel->text()}
                                              .join(' ');
        }
    }
    return rows;
}

// The row a member's screen shows for a unit, written out here (not with the screen's own text
// functions, which a wrong caption or a swapped count would pass unseen).
QString statsRowOf(int member, const QString& name, const RegStdCounts& c)
{
    // The captions are narrow literals holding UTF-8, which is why they go through fromUtf8 below
    // and not straight into arg.
    struct Words {
        const char* done;
        qint64 doneCount;
        const char* notDone;
        qint64 notDoneCount;
    };
    // Each member pairs its own captions with its own two counts. For Information with counts 7, 5
    // and 1 the row of 机械工程学院 reads "机械工程学院 新生总数:7 已填信息:5 未填信息:1".
    const Words w = member == Information    ? Words{"已填信息", c.fillInfoCnt, "未填信息", c.notFillInfoCnt}
                    : member == Registration ? Words{"已报到", c.finishRegCnt, "未报到", c.notFinishRegCnt}
                                             : Words{"已选床位", c.dormCnt, "未选床位", c.notDormCnt};
    return QStringLiteral("%1 新生总数:%2 %3:%4 %5:%6")
        .arg(name)
        .arg(c.stdCnt)
        .arg(QString::fromUtf8(w.done))
        .arg(w.doneCount)
        .arg(QString::fromUtf8(w.notDone))
        .arg(w.notDoneCount);
}

// Counts whose not-filled count is one short of the total: a screen that derived it would show
// another figure.
// Waits for a removed panel to be gone (the test's waits do not free objects themselves).
bool statsGone(const std::function<bool()>& gone)
{
    // The flush sits inside the polled condition, so objects marked with deleteLater are freed
    // before each look. A null receiver covers the pending deletions of every object, and the
    // event type keeps other posted events out of it.
    return TestSupport::waitFor([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return gone();
    });
}

// A tap on the strip of the mask left of the panel.
bool tapMask(ScreenDriver& ui, RegStatisticsController* screen)
{
    // A hidden mask gives false and sends no tap, so a test cannot pass by tapping whatever lies
    // beneath it.
    QWidget* mask = screen->maskView();
    if (!mask->isVisible()) return false;
    // The point is 20 from the mask's left edge, short of the 48 where an open panel begins, so
    // the tap meets the mask and not the panel. It is mapped to the root because tapAt works in
    // the root's coordinates.
    return ui.tapAt(mask->mapTo(ui.root(), QPoint(20, 300)));
}

// Called with 40, 25, 17 and 9 it gives 14 not filled, 23 not registered and 31 without a bed. The
// first pair is the odd one: 25 and 14 add up to 39, while the other two pairs add up to 40.
QJsonObject statsCountsJson(qint64 total, qint64 fill, qint64 reg, qint64 dorm)
{
    return {{"stdCnt", total},       {"fillInfoCnt", fill}, {"notFillInfoCnt", total - fill - 1},
            {"feeCnt", 0},           {"notFeeCnt", total},  {"dormCnt", dorm},
            {"notDormCnt", total - dorm}, {"finishRegCnt", reg}, {"notFinishRegCnt", total - reg}};
}
} // namespace staffstats
using namespace staffstats;

// One BedTestWorld serves the whole class: it is started once, made fresh before each test and
// logged in as the school's staff. Expected figures mostly come from calling the service directly,
// so the tests compare the screen with the server's own answer. Tests that do so clear the request
// log before opening the screen, or their own calls would be counted as the screen's.
class TstStaffStatistics : public QObject {
    Q_OBJECT
    BedTestWorld w;

    // The screen of `member`, pushed, with both figures arrived (or failed).
    RegStatisticsController* openScreen(ScreenDriver& ui, int member)
    {
        // Gives nullptr when the two signals do not both arrive in time, so callers check the
        // result before using it. The driver comes back through the ui parameter.
        RegStatisticsController* screen = makeStatsScreen(member);
        // The spies are made before the screen is pushed, so a signal sent early in its life is
        // not missed.
        QSignalSpy totals(screen, &RegStatisticsController::totalsLoaded);
        QSignalSpy academies(screen, &RegStatisticsController::academiesLoaded);
        ui = w.showPushed(screen);
        // Exactly one signal of each kind is wanted. The signals carry a success flag that is not
        // looked at here, so a failed load ends the wait as well.
        if (!TestSupport::waitFor([&] { return totals.size() == 1 && academies.size() == 1; })) return nullptr;
        return screen;
    }

    // The panel of the academy row showing `academy`, its majors arrived and its overlay gone.
    AcademyStatisticsPanel* openPanel(ScreenDriver& ui, RegStatisticsController* screen, const QString& academy)
    {
        // The screen's loading overlay is waited out first, so that the tap meets the academy's
        // row and not the overlay.
        if (!TestSupport::waitFor([&] { return !ProgressHUD::HUDForView(screen->view()); })) return nullptr;
        if (!ui.tap(ui.findCell(academy))) return nullptr;
        // Read straight after the tap, so the panel must exist before its majors arrive. A failed
        // majors request leaves no rows, and this helper would then wait in vain; tests of that
        // case tap the academy themselves.
        AcademyStatisticsPanel* panel = screen->academyPanel();
        if (!panel) return nullptr;
        // Its majors' rows stand in the panel, and the overlay has gone.
        if (!TestSupport::waitFor([&] { return !panel->tableView()->visibleCells().isEmpty() && !ProgressHUD::HUDForView(panel); }))
            return nullptr;
        return panel;
    }

    // A tap on the panel's row (or sub-row) showing `text`; waits for the class reply when the
    // tap expands a major.
    bool tapPanelRow(ScreenDriver& ui, AcademyStatisticsPanel* panel, const QString& text, bool expects = false)
    {
        // Taken before the tap, so the wait below looks for exactly one request more than there
        // was and does not depend on earlier expansions.
        const int asked = w.count(P::kGetRegStdClassSum);
        UITableViewCell* cell = nullptr;
        for (UITableViewCell* c : panel->tableView()->visibleCells()) {
            // The whole label text must match and the label must be visible, so "软件工程" does not
            // match a longer text containing it. Major and class rows are searched alike.
            for (UILabel* l : c->findChildren<UILabel*>())
                if (l->text() == text && l->isVisible()) cell = c;
        }
        if (!cell || !ui.tap(cell)) return false;
        // Without expects the method returns right after the tap. That suits a collapse, which
        // sends no request, a tap that opens a class list, and a refused load whose toast the
        // caller waits for.
        if (!expects) return true;
        // The class request reached the server, its answer was shown, and the overlay has gone.
        return TestSupport::waitFor([&] { return w.count(P::kGetRegStdClassSum) == asked + 1; }) && TestSupport::repliesHandled()
               && TestSupport::waitFor([&] { return !ProgressHUD::HUDForView(panel); });
    }

private slots:
    // The server is started once for all the tests; each test then gets its clean state from init.
    void initTestCase() { QVERIFY(w.start()); }
    void init()
    {
        QVERIFY(w.fresh());
        // The whole-school staff account is the default session. A test that needs another range
        // logs in again over it.
        w.logIn(BedTestWorld::kStaff, std::nullopt);
    }
    void cleanup()
    {
        w.closeWindow();
        // Two tests turn animations on. Resetting here and not at their end also covers a test
        // that a failed check has left early.
        UIAnimation::setEnabled(false);
        // The router of the menu test is a local variable of that test, so its registration is
        // withdrawn here and does not carry over to the next one.
        ScreenRouter::install(nullptr);
    }

    // ---- the drag rule

    void dragRule_data()
    {
        // The column "followed" has two uses: it is the result expected from follow, and then the
        // position from which release decides.
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("followed");
        QTest::addColumn<bool>("slidesOut");   // released at `followed`
        // A 375-point screen: the panel opens at 48, 327 wide; the threshold is 163.5.
        QTest::newRow("open, a short move right") << 48.0 << 60.0 << 108.0 << false;
        // 150 + 13.5 gives 163.5, exactly half of 327. The comparison is strict, so a panel
        // released on the threshold returns.
        QTest::newRow("just short of the threshold") << 150.0 << 13.5 << 163.5 << false;
        QTest::newRow("just beyond the threshold") << 150.0 << 14.0 << 164.0 << true;
        QTest::newRow("far right") << 300.0 << 20.0 << 320.0 << true;
        // The move starts at the open place, so it is still followed: 48 - 20 = 28. The next row
        // begins at that 28.
        QTest::newRow("a move left of the open place") << 48.0 << -20.0 << 28.0 << false;
        // At 28 the panel is already left of 48, so the move of 200 is ignored and the result
        // stays 28 instead of becoming 228.
        QTest::newRow("left of the open place, no longer following") << 28.0 << 200.0 << 28.0 << false;
        QTest::newRow("still at the open place") << 48.0 << 0.0 << 48.0 << false;
    }
    void dragRule()
    {
        QFETCH(double, x);
        QFETCH(double, dx);
        QFETCH(double, followed);
        QFETCH(bool, slidesOut);
        QCOMPARE(AcademyPanelDrag::follow(x, dx, 48), followed);
        // Release takes the position reached, the open place and the panel's width. Every outcome
        // other than SlideOut counts as false here.
        QCOMPARE(AcademyPanelDrag::release(followed, 48, 327) == AcademyPanelDrag::Release::SlideOut, slidesOut);
    }

    // ---- the count rows

    void countRows()
    {
        // The major row: counts at least 80 wide and 10 apart, the name cut before the edge.
        LeaderNewsStuInfoFatherOrangeCell major;
        // A new major cell can be expanded, starts closed and already has its indicator, before
        // any table has touched it.
        QVERIFY(major.isExpandable());
        QVERIFY(!major.isExpanded());
        QVERIFY(major.expandIndicator());
        major.currNameLabel->setText(QStringLiteral("软件工程"));
        major.stuTotalTextLabel->setText(QStringLiteral("新生总数:6"));
        major.stuHadNumTextLabel->setText(QStringLiteral("已报到:2"));
        major.stuNotNumTextLabel->setText(QStringLiteral("未报到:4"));
        major.resize(375, 65);
        // The cell stands in no table and is not shown, so the layout pass is called by hand after
        // the size is set, and again after each change of text.
        major.layoutSubviews();
        const int first = major.stuTotalTextLabel->x();
        QCOMPARE(first, 18);
        // The short counts take the minimum width of 80, and with the gap of 10 the second starts
        // at 90 and the third at 180 from the first.
        QCOMPARE(major.stuHadNumTextLabel->x() - first, 90);
        QCOMPARE(major.stuNotNumTextLabel->x() - first, 180);
        // QRect's bottom() is top + height - 1, so the + 1 gives the true lower edge; the 5 is the
        // gap under the name. The same + 1 appears with right() below.
        QCOMPARE(major.stuTotalTextLabel->y(), major.currNameLabel->geometry().bottom() + 1 + 5);
        QCOMPARE(major.currNameLabel->pos(), QPoint(18, 8));
        // A long count takes its own width; the next one moves on by it.
        major.stuHadNumTextLabel->setText(QStringLiteral("已选床位:1234567890123"));
        major.layoutSubviews();
        QVERIFY(major.stuHadNumTextLabel->width() > 80);
        QCOMPARE(major.stuNotNumTextLabel->x(), major.stuHadNumTextLabel->geometry().right() + 1 + 10);
        // Sixty characters cannot fit a width of 375, so the name has to be cut at 18 before the
        // edge of the content view. The counts beneath must stay where they were.
        major.currNameLabel->setText(QString(60, QChar(0x5b66)));
        major.layoutSubviews();
        QVERIFY(major.currNameLabel->geometry().right() + 1 <= major.contentView()->width() - 18);
        QCOMPARE(major.stuTotalTextLabel->x(), 18);

        // The class row draws its own colours again on every layout pass.
        LeaderNewsStuInfoOrangeSecondDetailCell cls;
        cls.resize(375, 65);
        // Red is neither of the colours expected below, so the checks pass just when
        // layoutSubviews itself has set them again.
        for (UILabel* l : {cls.currNameLabel.data(), cls.stuTotalTextLabel.data(), cls.stuHadNumTextLabel.data(),
                           cls.stuNotNumTextLabel.data()})
            l->setTextColor(Qt::red);
        cls.layoutSubviews();
        QCOMPARE(cls.currNameLabel->textColor(), QColor("#353535"));
        for (UILabel* l : {cls.stuTotalTextLabel.data(), cls.stuHadNumTextLabel.data(), cls.stuNotNumTextLabel.data()})
            QCOMPARE(l->textColor(), QColor("#9b9b9b"));

        // The title over three counts, each as wide as its text, the row sized by them.
        StdFileStatisticCell file;
        QCOMPARE(file.reuseIdentifier(), QStringLiteral("Cell"));
        // The title is a child of the cell itself, so its position below is measured from the
        // cell's own corner.
        QCOMPARE(file.titleLabel->parentWidget(), &file);
        file.titleLabel->setText(QStringLiteral("计算机科学与技术学院"));
        file.newsSumLabel->setText(QStringLiteral("新生总数:12"));
        file.writedSumLabel->setText(QStringLiteral("已填:3"));
        file.restSumLabel->setText(QStringLiteral("未填:9"));
        file.resize(375, 80);
        file.layoutSubviews();
        QCOMPARE(file.titleLabel->pos(), QPoint(18, 18));
        QCOMPARE(file.newsSumLabel->pos(), QPoint(18, file.titleLabel->geometry().bottom() + 1 + 10));
        QCOMPARE(file.writedSumLabel->x(), file.newsSumLabel->geometry().right() + 1 + 10);
        QCOMPARE(file.restSumLabel->x(), file.writedSumLabel->geometry().right() + 1 + 10);
        // sizeThatFits(0) gives the label's natural width. The short "已填:3" must keep it and not
        // be widened to a minimum as in the major row.
        QCOMPARE(file.writedSumLabel->width(), file.writedSumLabel->sizeThatFits(0).width());
        // The height is the lower edge of the last count plus a margin of 18, so it follows the
        // labels and is not a fixed number.
        QCOMPARE(file.heightForWidth(375), file.restSumLabel->geometry().bottom() + 1 + 18);
        QCOMPARE(file.titleLabel->textColor(), QColor("#353535"));
    }

    // ---- the menu

    void menuOpensTheStaffViews()
    {
        StaffTestRouter router;
        // Installed before the menu is shown, so that the bed row finds this router when it is
        // tapped.
        ScreenRouter::install(&router);
        auto* menu = new StaffWelcomNewsMainController;
        ScreenDriver ui = w.showPushed(menu);
        QVERIFY(ui.waitForText(QStringLiteral("新生档案")));
        QCOMPARE(menu->title(), QStringLiteral("迎新板块"));
        QVERIFY(menu->hidesBottomBarWhenPushed());
        QList<UITableViewCell*> cells = menu->tableView()->visibleCells();
        // Sorted by position, since the list compared below is also a check of the order of the
        // rows.
        std::sort(cells.begin(), cells.end(), [](auto* a, auto* b) { return a->y() < b->y(); });
        QStringList shown;
        for (UITableViewCell* c : cells) {
            QStringList texts;
            // Empty labels are skipped, so each row comes out as its title and subtitle joined by
            // a bar, and a stray label with text would fail the comparison.
            for (UILabel* l : c->findChildren<UILabel*>())
                if (!l->text().isEmpty()) texts << l->text();
            shown << texts.join('|');
            QVERIFY(c->height() >= 72);
        }
        QCOMPARE(shown, (QStringList{QStringLiteral("新生档案|新生入学信息查询"),
                                     QStringLiteral("预约统计|预约接站信息和预约报到信息统计"),
                                     QStringLiteral("床位信息|床位分配信息查询"), QStringLiteral("报到统计|实时报到统计")}));
        // Every icon is one of our drawings.
        for (const auto& row : StaffWelcomNewsMainController::rows())
            QVERIFY2(!UIImage::imageNamed(row.icon).isNull(), qPrintable(row.icon));
        ui.screenshot(QStringLiteral("staff_menu"));

        // The bed row leads to a bare UIViewController because that is what StaffTestRouter makes
        // for it; the other three lead to classes of this feature.
        const QList<QPair<QString, QString>> roads = {
            {QStringLiteral("新生档案"), QStringLiteral("NewStdInfoTableController")},
            {QStringLiteral("预约统计"), QStringLiteral("EnrollStatisticSelectAcademyController")},
            {QStringLiteral("床位信息"), QStringLiteral("UIViewController")},
            {QStringLiteral("报到统计"), QStringLiteral("LeaderRegisterNewsStuInfoViewController")},
        };
        for (const auto& [row, cls] : roads) {
            QVERIFY2(ui.tapText(row), qPrintable(row));
            // The push has to finish before the top controller is read, or the menu itself could
            // still be on top.
            QVERIFY(w.settled());
            QCOMPARE(QString::fromLatin1(w.nav->topViewController()->metaObject()->className()), cls);
            QVERIFY(w.pop());
            // Nothing reloads on return, and no row stays selected.
            QVERIFY(!menu->tableView()->indexPathForSelectedRow());
        }
        // A list with one entry shows that the bed row asked the router once and that the other
        // three rows did not use it. The school sum is then counted at 2, from 新生档案 and 报到统计.
        QCOMPARE(router.made, QList<ScreenRouter::Screen>{ScreenRouter::Screen::BedQueryMenu});
        // One visit each of the two statistics.
        QVERIFY(TestSupport::waitFor([&] { return w.count(P::kGetRegStdSchoolSum) == 2; }));
    }

    // ---- the statistics screens

    void statisticsShowTheRangeAndItsAcademies_data()
    {
        QTest::addColumn<qint64>("account");
        QTest::addColumn<int>("member");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("doneCaption");
        QTest::addColumn<QString>("notDoneCaption");
        // Member is converted to int because the column is declared as int and QTest checks the
        // type of each value put into a row.
        QTest::newRow("information, whole school") << BedTestWorld::kStaff << int(Information) << "新生档案"
                                                   << "已填信息人数" << "未填信息人数";
        QTest::newRow("registration, whole school") << BedTestWorld::kStaff << int(Registration) << "报到统计"
                                                    << "已报到人数" << "未报到人数";
        QTest::newRow("bed, whole school") << BedTestWorld::kStaff << int(Bed) << "铺位统计" << "已选床铺人数"
                                           << "未选床铺人数";
        // The same screen under an academy leader's account: the expected totals and rows are
        // fetched as that account, so its narrower range is compared with the server's answer and
        // not with fixed figures.
        QTest::newRow("registration, one academy") << kStatsAcademyLeader << int(Registration) << "报到统计" << "已报到人数"
                                                   << "未报到人数";
    }
    void statisticsShowTheRangeAndItsAcademies()
    {
        QFETCH(qint64, account);
        QFETCH(int, member);
        QFETCH(QString, title);
        QFETCH(QString, doneCaption);
        QFETCH(QString, notDoneCaption);
        // Replaces the staff session made by init, so that the screen asks as the account of this
        // row.
        w.logIn(account, std::nullopt);
        const qint64 school = DemoAccounts::kSchoolId;
        // Fetched before the screen opens, with the same account and school the screen must send,
        // so both sides describe the same data.
        const auto totals = fetchStats<GetregStdSchoolSumResult>(
            [&](auto s, auto f) { WelcomeNewsHttpTool::getRegStdSchoolSum(account, school, s, f); });
        const auto academies = fetchStats<GetRegStdAcademySumResult>(
            [&](auto s, auto f) { WelcomeNewsHttpTool::getRegStdAcademySum(account, school, s, f); });
        QVERIFY(totals && academies && academies->regStdAcademySum);
        // The seeded states differ between the steps, so the members show different figures.
        const RegStdSchoolSum& sum = totals->regStdSchoolSum;
        // If these counts were equal, a screen showing another member's figure would pass. The
        // check is limited to the staff account, whose range is the whole school.
        if (account == BedTestWorld::kStaff) QVERIFY(sum.fillInfoCnt != sum.finishRegCnt && sum.finishRegCnt != sum.dormCnt);
        // The two fetches above used the same paths as the screen, so without this the counts of 1
        // below would come out as 2.
        w.server.clearRequests();

        ScreenDriver ui;
        RegStatisticsController* screen = openScreen(ui, member);
        QVERIFY(screen);
        QCOMPARE(screen->title(), title);
        for (const QString& text : {QStringLiteral("管辖范围内统计"), QStringLiteral("新生总数"), doneCaption, notDoneCaption,
                                    QStringLiteral("学院统计详情")})
            QVERIFY2(ui.hasText(text), qPrintable(text));
        const RegStatisticsStep step = statsStepOf(member);
        QCOMPARE(screen->newsNumLabel()->text(), QString::number(sum.stdCnt));
        // The pointers to members select the pair for this member: for Bed they stand for the bed
        // counts, for Information the filled ones.
        QCOMPARE(screen->writedNumLabel()->text(), QString::number(sum.*(step.done)));
        QCOMPARE(screen->restNumLabel()->text(), QString::number(sum.*(step.notDone)));
        QStringList expected;
        // The expected rows keep the server's order, so a screen that sorted or dropped an academy
        // would fail the comparison.
        for (const RegStdAcademySum& a : *academies->regStdAcademySum) expected << statsRowOf(member, a.academyName, a);
        QCOMPARE(statsRows(screen->tableView()), expected);
        QCOMPARE(screen->tableView()->tableHeaderView()->height(), RegStatisticsController::kHeaderHeight);
        // Both asked once, with the session's user and school.
        for (const QString& path : {P::kGetRegStdSchoolSum, P::kGetRegStdAcademySum}) {
            QCOMPARE(w.count(path), 1);
            QCOMPARE(w.lastParams(path).value("userId").toInteger(), account);
            QCOMPARE(w.lastParams(path).value("schoolId").toInteger(), school);
        }
        QVERIFY(!screen->maskView()->isVisible());
        // The header block is white around its captions (right of the range caption, and right
        // of the academies' caption), the grey of the list only outside it.
        QWidget* header = screen->tableView()->tableHeaderView();
        QWidget* window = header->window();
        // The whole window is grabbed and not the header by itself, so a header without a fill of
        // its own would show what lies behind it.
        const QImage shot = window->grab().toImage();
        for (const QPoint& p : {QPoint(header->width() - 10, 60), QPoint(header->width() - 10, header->height() - 12)})
            QCOMPARE(shot.pixelColor(header->mapTo(window, p)).name(), QStringLiteral("#ffffff"));
        ui.screenshot(QStringLiteral("staff_statistics_%1_%2").arg(member).arg(account));
    }

    // Each reply fills only its own part, whichever comes first; a failure shows its own toast.
    // The reply meant to come last waits at its gate until the first has shown, whatever the seed.
    void eachReplyFillsItsOwnPart_data()
    {
        QTest::addColumn<bool>("totalsLast");
        QTest::addColumn<bool>("totalsFail");
        QTest::addColumn<bool>("academiesFail");
        QTest::newRow("totals last") << true << false << false;
        QTest::newRow("academies last") << false << false << false;
        // In this row and the next the failing reply is the one that comes first, so the later
        // success must still be applied after a failure.
        QTest::newRow("totals fail, academies last") << false << true << false;
        QTest::newRow("academies fail, totals last") << true << false << true;
    }
    void eachReplyFillsItsOwnPart()
    {
        QFETCH(bool, totalsLast);
        QFETCH(bool, totalsFail);
        QFETCH(bool, academiesFail);
        // Shared because the test and the handlers hold the same gate: the handler attaches it to
        // a reply, and the test opens it later.
        const auto last = std::make_shared<DevReplyGate>();
        w.server.setHandler(P::kGetRegStdSchoolSum, [=](const DevRequest&) {
            // Of these counts the Information screen shows 40, 25 and 14. The registration and bed
            // counts differ from them, so reading the wrong pair would show.
            QJsonObject sum = statsCountsJson(40, 25, 17, 9);
            sum.insert("schoolId", 1001);
            DevReply r = totalsFail ? DevReply::failure(500, QStringLiteral("总数统计暂不可用"))
                                    : DevReply::success(QJsonObject{{"regStdSchoolSum", sum}});
            // One reply of the two gets the gate: the totals here, or the academies in the other
            // handler when totalsLast is false.
            if (totalsLast) r.gate = last;
            return r;
        });
        w.server.setHandler(P::kGetRegStdAcademySum, [=](const DevRequest&) {
            QJsonObject a = statsCountsJson(7, 5, 3, 1);
            a.insert("academyId", 12);
            a.insert("academyName", QStringLiteral("机械工程学院"));
            DevReply r = academiesFail ? DevReply::failure(500, QStringLiteral("学院统计暂不可用"))
                                       : DevReply::success(QJsonObject{{"regStdAcademySum", QJsonArray{a}}});
            if (!totalsLast) r.gate = last;
            return r;
        });
        ScreenDriver ui;
        auto* screen = makeStatsScreen(Information);
        // Pushed directly and not through openScreen, which waits for both signals and could not
        // return while one reply is held at the gate.
        ui = w.showPushed(screen);
        // Before any reply: the header alone, the count labels empty.
        QCOMPARE(screen->newsNumLabel()->text(), QString());
        QCOMPARE(screen->tableView()->numberOfRowsInSection(0), 0);
        QSignalSpy totals(screen, &RegStatisticsController::totalsLoaded);
        QSignalSpy academies(screen, &RegStatisticsController::academiesLoaded);
        // The first reply is applied alone; the other waits at its gate.
        QVERIFY(TestSupport::waitFor([&] { return (totalsLast ? academies : totals).size() == 1; }));
        // Gives a reply that was not held back the time to arrive; without it the zero below could
        // merely mean that it was still on its way.
        QVERIFY(TestSupport::settle());
        QCOMPARE((totalsLast ? totals : academies).size(), 0);
        // The part whose reply is still held must be untouched by the other one: empty labels for
        // the totals, or no rows for the academies.
        if (totalsLast) QCOMPARE(screen->newsNumLabel()->text(), QString());
        else QCOMPARE(statsRows(screen->tableView()), QStringList());
        last->open();
        QVERIFY(TestSupport::waitFor([&] { return totals.size() == 1 && academies.size() == 1; }));
        // The first argument of each signal says whether its load succeeded, so a failure is still
        // signalled, with false.
        QCOMPARE(totals.first().first().toBool(), !totalsFail);
        QCOMPARE(academies.first().first().toBool(), !academiesFail);
        if (totalsFail) QVERIFY(ui.waitForText(QStringLiteral("总数统计暂不可用")));
        if (academiesFail) QVERIFY(ui.waitForText(QStringLiteral("学院统计暂不可用")));
        if (totalsFail) {
            // Failed totals leave the labels empty. A "0" here would read as a real count of no
            // students.
            QCOMPARE(screen->newsNumLabel()->text(), QString());
            QCOMPARE(screen->writedNumLabel()->text(), QString());
        } else {
            // As the server sent them: the not-done count is not derived from the total.
            QCOMPARE(screen->newsNumLabel()->text(), QStringLiteral("40"));
            QCOMPARE(screen->writedNumLabel()->text(), QStringLiteral("25"));
            // The server sent 40 - 25 - 1 = 14; a screen that subtracted for itself would show 15.
            QCOMPARE(screen->restNumLabel()->text(), QStringLiteral("14"));
        }
        if (academiesFail) {
            QCOMPARE(statsRows(screen->tableView()), QStringList());
        } else {
            // Again the server's own figure: 7 - 5 - 1 = 1, where a subtraction on the screen
            // would give 2.
            QCOMPARE(statsRows(screen->tableView()),
                     QStringList{QStringLiteral("机械工程学院 新生总数:7 已填信息:5 未填信息:1")});
        }
    }

    void emptyAcademyListShowsTheHeaderAlone_data()
    {
        QTest::addColumn<QJsonObject>("reply");
        QTest::newRow("empty list") << QJsonObject{{"regStdAcademySum", QJsonArray()}};
        // A successful reply without the list at all must be treated as an empty list.
        QTest::newRow("no list") << QJsonObject();
    }
    void emptyAcademyListShowsTheHeaderAlone()
    {
        QFETCH(QJsonObject, reply);
        // The academies' answer alone is replaced. The totals still come from the world's own
        // handler, which is why the total checked below is not empty.
        w.server.setHandler(P::kGetRegStdAcademySum, [reply](const DevRequest&) { return DevReply::success(reply); });
        ScreenDriver ui;
        RegStatisticsController* screen = openScreen(ui, Registration);
        QVERIFY(screen);
        QCOMPARE(screen->tableView()->numberOfRowsInSection(0), 0);
        QVERIFY(!screen->newsNumLabel()->text().isEmpty());
        QVERIFY(ui.hasText(QStringLiteral("学院统计详情")));
    }

    // The search field never takes the focus; its tap opens the member's search.
    void searchFieldOpensTheSearch_data()
    {
        QTest::addColumn<int>("member");
        QTest::addColumn<QString>("search");
        QTest::newRow("information") << int(Information) << "LeaderNewsStuInfoSearchBarViewController";
        QTest::newRow("registration") << int(Registration) << "LeaderCheckStuRegistInfoSearchBarViewController";
        QTest::newRow("bed") << int(Bed) << "LeaderCheckDorRegistInfoSearchBarViewController";
    }
    void searchFieldOpensTheSearch()
    {
        QFETCH(int, member);
        QFETCH(QString, search);
        ScreenDriver ui;
        RegStatisticsController* screen = openScreen(ui, member);
        QVERIFY(screen);
        QVERIFY(TestSupport::waitFor([&] { return !ProgressHUD::HUDForView(screen->view()); }));
        QCOMPARE(screen->searchBar()->placeholder(), QStringLiteral("搜索"));
        // The tap goes to the inner text field, the place that would take the focus, so it tests
        // that the field gives way to the search screen.
        QVERIFY(ui.tap(screen->searchBar()->textField()));
        QVERIFY(w.settled());
        QCOMPARE(QString::fromLatin1(w.nav->topViewController()->metaObject()->className()), search);
        QVERIFY(!screen->searchBar()->isFirstResponder());
        QVERIFY(w.pop());
        // Checked a second time because coming back could hand the focus to the field even if the
        // tap had not.
        QVERIFY(!screen->searchBar()->isFirstResponder());
        QCOMPARE(w.count(P::kGetRegStdSchoolSum), 1);   // no reload on return
    }

    // ---- the academy panel

    void panelLoadsMajorsAndTheirClasses()
    {
        const qint64 staff = BedTestWorld::kStaff;
        const auto majors = fetchStats<GetRegStdMajorSumResult>(
            [&](auto s, auto f) { WelcomeNewsHttpTool::getRegStdMajorSum(staff, 11, s, f); });
        // The size is part of the condition so that at(0) and at(1) below are valid; && stops
        // before an absent list is read.
        QVERIFY(majors && majors->regStdMajorSum && majors->regStdMajorSum->size() == 2);
        const RegStdMajorSum software = majors->regStdMajorSum->at(0);
        const RegStdMajorSum computing = majors->regStdMajorSum->at(1);
        const auto softwareClasses = fetchStats<GetRegStdClassSumResult>(
            [&](auto s, auto f) { WelcomeNewsHttpTool::getRegStdClassSum(staff, software.majorId, s, f); });
        QVERIFY(softwareClasses && softwareClasses->regStdClassSum && softwareClasses->regStdClassSum->size() == 2);
        // The direct fetches above include one for the classes, which would otherwise spoil the
        // counts of class requests below.
        w.server.clearRequests();

        ScreenDriver ui;
        RegStatisticsController* screen = openScreen(ui, Registration);
        QVERIFY(screen);
        AcademyStatisticsPanel* panel = openPanel(ui, screen, QStringLiteral("计算机科学与技术学院"));
        QVERIFY(panel);
        // The panel covers the screen from 48 to its right edge over the full height; on a screen
        // 375 wide that makes it 327 wide.
        QCOMPARE(panel->geometry(), QRect(48, 0, screen->view()->width() - 48, screen->view()->height()));
        QCOMPARE(screen->academyDorOrigin(), panel->geometry());
        QVERIFY(screen->maskView()->isVisible());
        QCOMPARE(panel->viewController(), static_cast<UIViewController*>(screen));
        QCOMPARE(w.lastParams(P::kGetRegStdMajorSum).value("academyId").toInteger(), qint64(11));
        QCOMPARE(w.lastParams(P::kGetRegStdMajorSum).value("userId").toInteger(), staff);
        QCOMPARE(statsRows(panel->tableView()),
                 (QStringList{statsRowOf(Registration, software.majorName, software), statsRowOf(Registration, computing.majorName, computing)}));

        // Each expansion asks again; a collapse asks nothing.
        QVERIFY(tapPanelRow(ui, panel, software.majorName, true));
        QCOMPARE(w.count(P::kGetRegStdClassSum), 1);
        QCOMPARE(w.lastParams(P::kGetRegStdClassSum).value("majorId").toInteger(), software.majorId);
        QStringList softwareRows;
        for (const RegStdClassSum& c : *softwareClasses->regStdClassSum)
            softwareRows << QStringLiteral("  ") + statsRowOf(Registration, c.className, c);
        // Row 0 is the major itself, so mid(1, 2) takes the two rows below it, which must be its
        // classes in the server's order.
        QCOMPARE(statsRows(panel->tableView()).mid(1, 2), softwareRows);
        UITableViewCell* sub = panel->tableView()->cellForSubRow(NSIndexPath::indexPathForRow(0, 0), 0);
        QVERIFY(sub);
        QCOMPARE(sub->indentationLevel(), 2);
        QCOMPARE(sub->backgroundColor(), QColor(236, 236, 236));
        QVERIFY(!qobject_cast<LeaderNewsStuInfoOrangeSecondDetailCell*>(sub)->iconImgv->isVisible());
        auto* softwareRow = qobject_cast<LeaderNewsStuInfoFatherOrangeCell*>(
            panel->tableView()->cellForRow(NSIndexPath::indexPathForRow(0, 0)));
        QVERIFY(softwareRow && softwareRow->isExpanded());
        QCOMPARE(softwareRow->indicatorAngle(), 180.0);

        // A second major opens beside the first, which keeps its classes.
        QVERIFY(tapPanelRow(ui, panel, computing.majorName, true));
        QCOMPARE(w.count(P::kGetRegStdClassSum), 2);
        // The panel's arrayRows holds the row numbers of the majors that are open: 0 and 1 now,
        // and 1 alone after the first is closed.
        QCOMPARE(panel->arrayRows(), (QList<int>{0, 1}));
        QCOMPARE(panel->tableView()->numberOfSubRowsShown(NSIndexPath::indexPathForRow(0, 0)), 2);
        QCOMPARE(panel->tableView()->numberOfSubRowsShown(NSIndexPath::indexPathForRow(1, 0)), 2);
        ui.screenshot(QStringLiteral("staff_statistics_panel"));

        QVERIFY(tapPanelRow(ui, panel, software.majorName));
        // Leaves time for an unwanted request to reach the server, so that the unchanged count of
        // 2 below means something.
        QVERIFY(TestSupport::settle());
        QCOMPARE(w.count(P::kGetRegStdClassSum), 2);
        QCOMPARE(panel->arrayRows(), QList<int>{1});
        QVERIFY(!panel->tableView()->isExpanded(NSIndexPath::indexPathForRow(0, 0)));
        QVERIFY(tapPanelRow(ui, panel, software.majorName, true));
        // The third request comes from reopening the same major, which shows that its earlier
        // classes are not taken as final.
        QCOMPARE(w.count(P::kGetRegStdClassSum), 3);

        // A class opens its list with the id of its own major.
        QVERIFY(tapPanelRow(ui, panel, QStringLiteral("计科2602")));
        QVERIFY(w.settled());
        auto* list = w.top<LeaderCheckStuRegistStuListViewController>();
        QVERIFY(list);
        // Both majors are open here, and 软件工程 was the last one expanded. A panel that passed on
        // the last expanded major instead of the parent of the tapped row would give the wrong id.
        QCOMPARE(list->majorId.value_or(-1), computing.majorId);
        QCOMPARE(list->classId.value_or(-1), qint64(364));
        QCOMPARE(list->titleText, QStringLiteral("计科2602"));
        QCOMPARE(list->title(), QStringLiteral("计科2602"));
        QVERIFY(screen->hidesBottomBarWhenPushed());
        QVERIFY(w.pop());
        QCOMPARE(screen->academyPanel(), panel);   // still open on return
    }

    // A class row flashes when tapped and opens its list; back from the list it looks as its
    // untapped neighbour does, in every member's panel.
    void classRowIsNotLeftHighlighted_data()
    {
        QTest::addColumn<int>("member");
        QTest::newRow("新生档案") << int(Information);
        QTest::newRow("报到统计") << int(Registration);
        QTest::newRow("铺位统计") << int(Bed);
    }
    void classRowIsNotLeftHighlighted()
    {
        QFETCH(int, member);
        ScreenDriver ui;
        RegStatisticsController* screen = openScreen(ui, member);
        QVERIFY(screen);
        AcademyStatisticsPanel* panel = openPanel(ui, screen, QStringLiteral("计算机科学与技术学院"));
        QVERIFY(panel);
        // The first major is taken from the panel's own data, so the test needs no fixed name.
        QVERIFY(tapPanelRow(ui, panel, panel->fatherArrayData().at(0).majorName, true));
        const NSIndexPath major = NSIndexPath::indexPathForRow(0, 0);
        // Two classes are needed: one to tap and one left alone as the measure.
        QVERIFY(panel->tableView()->numberOfSubRowsShown(major) >= 2);
        // Reads one pixel near the cell's top left corner as its background. A missing cell gives
        // an invalid colour, which does not equal that of a row on show.
        const auto ground = [&](int subRow) {
            UITableViewCell* cell = panel->tableView()->cellForSubRow(major, subRow);
            return cell ? cell->grab().toImage().pixelColor(2, 2) : QColor();
        };
        const QColor untapped = ground(1);
        // The two rows must look alike before the tap, or the comparison after the return would
        // prove nothing.
        QCOMPARE(untapped, ground(0));
        auto* tapped = qobject_cast<LeaderNewsStuInfoOrangeSecondDetailCell*>(panel->tableView()->cellForSubRow(major, 0));
        QVERIFY(tapped);
        const QString className = tapped->currNameLabel->text();
        QVERIFY(ui.tap(tapped));
        QVERIFY(w.settled());
        QCOMPARE(w.nav->topViewController()->title(), className);
        QVERIFY(w.tapBack(ui));
        QCOMPARE(w.nav->topViewController(), static_cast<UIViewController*>(screen));
        QCOMPARE(screen->academyPanel(), panel);
        QVERIFY(ui.waitForText(className));
        QCOMPARE(ground(0), untapped);
        // The cell is looked up afresh and not through the earlier pointer, so the check reads the
        // row that is on show after the return.
        QVERIFY(!panel->tableView()->cellForSubRow(major, 0)->isSelected());
        ui.screenshot(QStringLiteral("staff_statistics_back_from_class"));
    }

    // 金融学 opens to its class; a major whose classes come back empty opens to nothing; a
    // failed request keeps what the row had.
    void panelFailuresAndEmptyMajors()
    {
        ScreenDriver ui;
        RegStatisticsController* screen = openScreen(ui, Information);
        QVERIFY(screen);
        AcademyStatisticsPanel* panel = openPanel(ui, screen, QStringLiteral("经济与管理学院"));
        QVERIFY(panel);
        QVERIFY(tapPanelRow(ui, panel, QStringLiteral("金融学"), true));
        // 金融学 is the last major of this academy; its row is worked out from the size of the list,
        // and the next line confirms it by name.
        const int finance = int(panel->fatherArrayData().size()) - 1;
        QCOMPARE(panel->fatherArrayData().at(finance).majorName, QStringLiteral("金融学"));
        QVERIFY(panel->tableView()->isExpanded(NSIndexPath::indexPathForRow(finance, 0)));
        QCOMPARE(panel->tableView()->numberOfSubRowsShown(NSIndexPath::indexPathForRow(finance, 0)), 1);
        QVERIFY(ui.waitForText(QStringLiteral("金融2601")));
        QVERIFY(tapPanelRow(ui, panel, QStringLiteral("金融学")));   // closed
        {
            // The world's own handler is kept and put back at the end of the block, so the taps
            // further down load real classes again.
            DevServer::Handler own = w.server.handler(P::kGetRegStdClassSum);
            w.server.setHandler(P::kGetRegStdClassSum,
                                [](const DevRequest&) { return DevReply::success(QJsonObject{{"regStdClassSum", QJsonArray()}}); });
            QVERIFY(tapPanelRow(ui, panel, QStringLiteral("金融学"), true));
            QVERIFY(panel->tableView()->isExpanded(NSIndexPath::indexPathForRow(finance, 0)));
            // Open with zero classes is a valid state: the row counts as expanded although nothing
            // stands beneath it.
            QCOMPARE(panel->tableView()->numberOfSubRowsShown(NSIndexPath::indexPathForRow(finance, 0)), 0);
            w.server.setHandler(P::kGetRegStdClassSum, own);
        }
        // An empty list is a well-formed answer, so it must not raise the message about a wrong
        // data format.
        QVERIFY(!ui.hasText(QStringLiteral("获取统计信息失败，服务端返回数据格式错误")));

        // The first major: loaded once, collapsed, then its next load fails.
        const QString first = panel->fatherArrayData().at(0).majorName;
        QVERIFY(tapPanelRow(ui, panel, first, true));
        QVERIFY(tapPanelRow(ui, panel, first));
        auto restore = w.refuse(P::kGetRegStdClassSum, QStringLiteral("班级统计暂不可用"));
        // No wait for the reply is asked for here, since the toast checked next shows that the
        // refusal has been handled.
        QVERIFY(tapPanelRow(ui, panel, first));
        QVERIFY(ui.waitForText(QStringLiteral("班级统计暂不可用")));
        // The row opens in spite of the failure, and its two classes are those of the load before
        // the collapse.
        QVERIFY(panel->arrayRows().contains(0));
        QVERIFY(panel->tableView()->isExpanded(NSIndexPath::indexPathForRow(0, 0)));
        QCOMPARE(panel->tableView()->numberOfSubRowsShown(NSIndexPath::indexPathForRow(0, 0)), 2);
        restore();

        // A failed majors request leaves the next panel empty with its toast.
        QVERIFY(TestSupport::waitFor([&] { return !ProgressHUD::HUDForView(panel); }));
        screen->dismissAcademyStatisticView();
        w.refuse(P::kGetRegStdMajorSum, QStringLiteral("专业统计暂不可用"));
        // The next tap must wait until the old panel has gone, or academyPanel() could still give
        // the old one.
        QVERIFY(statsGone([&] { return !screen->academyPanel(); }));
        // Tapped directly, because openPanel waits for majors' rows and none will come after a
        // refusal.
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("计算机科学与技术学院"))));
        QPointer<AcademyStatisticsPanel> failed = screen->academyPanel();
        QVERIFY(failed);
        QVERIFY(ui.waitForText(QStringLiteral("专业统计暂不可用")));
        // A failed load leaves the table with no section at all, not with one empty section.
        QCOMPARE(failed->tableView()->numberOfSections(), 0);
    }

    // The mask's tap hides it at once and slides the panel out; the panel then goes, and a
    // reply for a panel that has gone is dropped.
    void maskTapClosesThePanel()
    {
        ScreenDriver ui;
        RegStatisticsController* screen = openScreen(ui, Bed);
        QVERIFY(screen);
        // Turned on after the screen has opened, so that the panel's slide can be caught on its
        // way. For the same reason openPanel is not used below: it would return with the majors
        // already loaded.
        UIAnimation::setEnabled(true);
        QVERIFY(TestSupport::waitFor([&] { return !ProgressHUD::HUDForView(screen->view()); }));
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("计算机科学与技术学院"))));
        // A QPointer turns null when the panel is destroyed, which is what statsGone waits for
        // further down.
        QPointer<AcademyStatisticsPanel> panel = screen->academyPanel();
        QVERIFY(panel);
        QVERIFY(screen->maskView()->isVisible());
        QVERIFY(panel->x() > 48);   // sliding in
        QVERIFY(TestSupport::waitFor([&] { return panel->x() == 48; }));
        QVERIFY(TestSupport::waitFor([&] { return !ProgressHUD::HUDForView(panel); }));
        QVERIFY(tapMask(ui, screen));
        // Checked without a wait: the tap itself must hide the mask, while the panel still has its
        // slide ahead of it.
        QVERIFY(!screen->maskView()->isVisible());
        QVERIFY(panel && panel->x() < screen->view()->width());   // still sliding out
        QVERIFY(statsGone([&] { return !panel; }));
        QVERIFY(!screen->academyPanel());

        // The next academy's majors load afresh; a slow reply for a closed panel goes nowhere.
        UIAnimation::setEnabled(false);
        const int before = w.count(P::kGetRegStdMajorSum);
        // Kept so that the new handler can call it: the majors in the late reply are the real
        // ones, just held at the gate.
        DevServer::Handler own = w.server.handler(P::kGetRegStdMajorSum);
        // The reply waits at its gate until the panel has gone, whatever the seed.
        const auto late = std::make_shared<DevReplyGate>();
        w.server.setHandler(P::kGetRegStdMajorSum, [own, late](const DevRequest& r) {
            DevReply reply = own(r);
            reply.gate = late;
            return reply;
        });
        QVERIFY(ui.tap(ui.findCell(QStringLiteral("机械工程学院"))));
        QPointer<AcademyStatisticsPanel> second = screen->academyPanel();
        QVERIFY(second && second != panel);
        QCOMPARE(second->academyId(), qint64(12));
        // The majors are still on their way, so this closes a panel in the middle of its loading.
        QVERIFY(tapMask(ui, screen));
        QVERIFY(statsGone([&] { return !second; }));
        // Confirms that the request did reach the server. Otherwise opening the gate would release
        // nothing and the checks below would pass idly.
        QVERIFY(TestSupport::waitFor([&] { return w.count(P::kGetRegStdMajorSum) == before + 1; }));
        late->open();
        QVERIFY(TestSupport::repliesHandled());   // the late reply has arrived and been dropped
        // The late reply must bring back neither the mask nor a panel.
        QVERIFY(!screen->maskView()->isVisible());
        QVERIFY(!screen->academyPanel());
    }

    void dragDecidesOnRelease_data()
    {
        QTest::addColumn<int>("dx");
        QTest::addColumn<bool>("slidesOut");
        // From the open place at 48 the drag ends at 148, below the 163.5 that is half the panel's
        // width, so the panel returns.
        QTest::newRow("short of half") << 100 << false;
        // 48 + 140 = 188, which is beyond 163.5, so the release slides the panel out.
        QTest::newRow("beyond half") << 140 << true;
        QTest::newRow("to the left") << -40 << false;
    }
    void dragDecidesOnRelease()
    {
        QFETCH(int, dx);
        QFETCH(bool, slidesOut);
        ScreenDriver ui;
        RegStatisticsController* screen = openScreen(ui, Registration);
        QVERIFY(screen);
        AcademyStatisticsPanel* panel = openPanel(ui, screen, QStringLiteral("计算机科学与技术学院"));
        QVERIFY(panel);
        // In the case that slides out the panel is destroyed, so its end is watched through the
        // QPointer and not the raw pointer.
        QPointer<AcademyStatisticsPanel> guard(panel);
        // Turned on after the panel has opened, so that the way it leaves takes time and the state
        // just after the release can be seen.
        UIAnimation::setEnabled(true);
        // Given in the window's coordinates, because the panel itself moves during the drag.
        const QPoint start = panel->mapTo(w.window.get(), QPoint(150, panel->height() - 60));
        ui.drag(start, QPoint(dx, 0));
        if (slidesOut) {
            // The mask goes once the slide has ended, and the panel with it.
            QVERIFY(screen->maskView()->isVisible());
            QVERIFY(TestSupport::waitFor([&] { return !screen->maskView()->isVisible(); }));
            QVERIFY(statsGone([&] { return !guard; }));
        } else {
            // Back at once, without a slide.
            QVERIFY(guard);
            // Checked without a wait although animations are on, so a panel that slid back
            // gradually would fail.
            QCOMPARE(panel->x(), 48);
            QVERIFY(screen->maskView()->isVisible());
            QCOMPARE(w.count(P::kGetRegStdClassSum), 0);   // the drag tapped no major
        }
    }
};

// The class with Q_OBJECT is declared in this .cpp, so the generated moc code has to be included
// at the end, after the class is complete.
SA_TEST_MAIN(TstStaffStatistics)
#include "tst_staff_statistics.moc"
