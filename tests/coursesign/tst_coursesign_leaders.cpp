// The leaders' course sign reports from their first screens, headless, against the devserver
// library: the today overview of the school and of an academy (bars, counts, toasts, when each
// loads, the name button's one action), the drill-down from the school to a class and the
// history levels (the request each sends, titles, the values handed on), the history filter
// (rows of a tree's shape, the date pickers, cancel, the range check, the deepest choice, a tree
// failure) and both leaders' roads through the demo world.
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"

#include "coursesign/reports/AcademyCourseSignTodayStatisticController.h"
#include "coursesign/reports/CourseSignFilterController.h"
#include "coursesign/reports/CourseSignLessonListControllers.h"
#include "coursesign/reports/CourseSignStatisticsNibCells.h"
#include "coursesign/reports/CourseSignSummaryCells.h"
#include "coursesign/reports/LeaderCourseSignDrillControllers.h"
#include "coursesign/reports/LeaderCourseSignReportControllers.h"
#include "coursesign/reports/SchoolCourseSignTodayStatisticController.h"
#include "coursesign/teacher/SignStateToolBar.h"
#include "devserver/CourseSignWorld.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DevServer.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/AppSessionValues.h"
#include "foundation/store/CommonCacheService.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "foundation/time/AppClock.h"
#include "foundation/ui/NavigationBarStyle.h"
#include "foundation/ui/Palette.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIAnimationUtil.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIProgressView.h"
#include "platform/ui/UIWindow.h"
#include "session/service/WholeUserInfoService.h"

#include <QJsonArray>
#include <QTest>

namespace {

// Drives the leaders' report screens in a real window against a server inside the test process.
// One server serves the whole run, while init gives each case a fresh clock, demo world, request
// log and signed-in user, and cleanup drops the window. A case either replaces the handler of one
// path with a made-up reply or lets the seeded world answer, then opens its screen with openStack
// and acts through the helpers, which wait on a condition before they go on. The cell cases at the
// end need neither window nor server: they fill a cell's fields, call its fill method and read the
// labels.
const QString kLdrCur = QStringLiteral("velmora-webapp/app/service/rptCourseSignSchCurService/");
const QString kLdrHis = QStringLiteral("velmora-webapp/app/service/rptCourseSignSchHisService/");
const QString kLdrTree = QStringLiteral("velmora-webapp/app/service/resClassService/getSchoolTree");
const QDate kLdrDay(2026, 3, 7);   // a Saturday; lessons are seeded around it

NSIndexPath ldrRow(int row) { return NSIndexPath::indexPathForRow(row, 0); }

// Builds the six counts of a statistics row in the order the overview shows them, due first.
// Nothing checks that they add up, which lets a case send 15 signed of 10 due; a case that needs a
// missing count removes the key afterwards.
QJsonObject ldrCounts(qint64 due, qint64 sign, qint64 late, qint64 early, qint64 leave, qint64 unsign)
{
    return QJsonObject{{"shouldSignCnt", due}, {"signCnt", sign}, {"lateCnt", late},
                       {"earlyCnt", early},    {"leaveCnt", leave}, {"unSignCnt", unsign}};
}

// A school tree of `shape`: one number per level below the school, the count of children each
// unit of that level has ("2,1,1,3": two academies, each with one grade, ...).
QJsonObject ldrTree(const QList<int>& shape)
{
    // A std::function held by name, since the lambda calls itself for the children. The path
    // gathers one digit per level and becomes the id: with the shape 2,2,2,2, the second academy's
    // second grade's first major is 221 and its second class 2212. This reads back clearly as long
    // as no level has more than nine units.
    std::function<QJsonArray(int, QString)> level = [&](int depth, const QString& path) {
        QJsonArray out;
        // Ends the recursion below the last level given. A shape of just 0 passes this test, runs
        // the loop no times and yields a school with an empty academy list.
        if (depth >= shape.size()) return out;
        for (int i = 1; i <= shape.at(depth); ++i) {
            const QString p = path + QString::number(i);
            switch (depth) {
            case 0: out << QJsonObject{{"academyId", p.toLongLong()}, {"academyName", "学院" + p}, {"gradeList", level(1, p)}}; break;
            // Grades take their id from their position alone, 2023 for the first and 2024 for the
            // second, so the same grade ids come back under every academy. The path is still
            // passed down, which keeps major and class ids distinct.
            case 1: out << QJsonObject{{"gradeId", 2022 + i}, {"gradeName", QStringLiteral("%1级").arg(2022 + i)}, {"majorList", level(2, p)}}; break;
            case 2: out << QJsonObject{{"majorId", p.toLongLong()}, {"majorName", "专业" + p}, {"classList", level(3, p)}}; break;
            default: out << QJsonObject{{"classId", p.toLongLong()}, {"className", "班级" + p}}; break;
            }
        }
        return out;
    };
    return QJsonObject{{"schoolTree", QJsonObject{{"schoolId", 1001}, {"schoolName", "江城理工大学"}, {"academyList", level(0, QString())}}}};
}

} // namespace

// Members are destroyed in reverse order of declaration, so the window and its screens go before
// the world, the register and the server they talk to. Keep the server first when adding members.
class TstCourseSignLeaders : public QObject {
    Q_OBJECT

    DevServer server;
    std::shared_ptr<LessonRegister> termRegister;   // the term the case reads, kept for it
    // Kept so that a case can read the server's own lessons: schoolLeaderRoad works out the
    // expected list from it and later looks there for the changed states.
    std::shared_ptr<CourseSignWorld> world;
    std::unique_ptr<UIWindow> window;
    // A plain pointer into the current window's controllers, replaced by openStack and cleared by
    // cleanup once the window is gone. The helpers below use it without a check, so openStack has
    // to come first.
    UINavigationController* nav = nullptr;

    // Stands in for a login: opens a session on the server, stores its token, then writes the
    // user, school and term into the app's session by hand. Screens opened without ids, such as
    // the school overview, send the values set here, so a case that needs another user calls it
    // before it opens the screen.
    void actAs(qint64 userId)
    {
        NSUserDefaultUtil::storeOSKToken(server.openSession(userId));
        WholeUserInfoService& session = WholeUserInfoService::getInstance();
        auto me = std::make_shared<BaseUserInfoBO>();
        me->userId = userId;
        me->userSchoolId = CourseSignWorld::kSchoolId;
        session.setCurUserId(userId);
        session.setCurUserInfo(me);
        TermInfoBO term;
        term.schoolId = CourseSignWorld::kSchoolId;
        term.termId = CourseSignWorld::kTermId;
        session.setCurTerm(term);
        AppSessionValues::getInstance().setSchoolId(CourseSignWorld::kSchoolId);
    }
    // Puts the screen above a titled root page, so a stack of two means that nothing further was
    // opened and a stack of one that the screen has closed. A second call in the same case
    // replaces the whole window, together with the screens of the first.
    void openStack(UIViewController* screen)
    {
        window = std::make_unique<UIWindow>();
        auto* root = new UIViewController;
        root->setTitle(QStringLiteral("首页"));
        nav = new UINavigationController(root);
        NavigationBarStyle::apply(nav);
        window->setRootViewController(nav);
        window->show();
        // The screen is pushed after the window is really exposed, so that it appears, and sends
        // what it sends on appearing, inside a visible window.
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        nav->pushViewController(screen, false);
    }
    bool settled()
    {
        return TestSupport::waitFor([&] { return !nav->isInTransition(); });
    }
    // Waits until the top screen is of the wanted type and the transition has ended. The pointer
    // is set again on each try, so another type on top at the end gives null, which the callers
    // check before they use it.
    template <class T> T* top()
    {
        T* s = nullptr;
        TestSupport::waitFor([&] { return (s = qobject_cast<T*>(nav->topViewController())) && !nav->isInTransition(); });
        return s;
    }
    // Covers the screen with an empty one and uncovers it, which makes it appear again without
    // being rebuilt. The overview cases use it to set off a reload, or to show that none comes.
    // Each half waits for its transition before the next step.
    bool reappear()
    {
        nav->pushViewController(new UIViewController, false);
        if (!settled()) return false;
        nav->popViewControllerAnimated(false);
        return settled();
    }
    // Opens the row if it is still closed, then taps its first sub row, the step that leads one
    // level deeper. It gives false when a cell is missing, a tap fails or the row does not open in
    // time, so callers wrap it in QVERIFY.
    bool tapSubRow(UIExpandableTableView* table, int row)
    {
        if (!table->isExpanded(ldrRow(row))) {
            UITableViewCell* c = table->cellForRow(ldrRow(row));
            if (!c || !ScreenDriver(window.get()).tap(c)) return false;
            if (!TestSupport::waitFor([&] { return table->isExpanded(ldrRow(row)); })) return false;
        }
        // An opened row can push its sub row out of view, so it is scrolled to the middle first.
        // The cell is looked up after the scrolling, since it is the one that will be tapped.
        if (const auto ip = table->tableIndexPathForSubRow(ldrRow(row), 0)) {
            table->scrollToRowAtIndexPath(*ip, UITableViewScrollPosition::Middle, false);
        }
        UITableViewCell* c = table->cellForSubRow(ldrRow(row), 0);
        return c && ScreenDriver(window.get()).tap(c);
    }
    // An alert may have been presented by the navigation controller or by the screen on top of it,
    // so both chains are followed to their ends, the controller's first. Null means that no alert
    // is up, which the cases also use to wait for one to close.
    UIAlertController* alert() const
    {
        for (UIViewController* p = nav->presentedViewController(); p; p = p->presentedViewController())
            if (auto* a = qobject_cast<UIAlertController*>(p)) return a;
        if (nav->topViewController())
            for (UIViewController* p = nav->topViewController()->presentedViewController(); p; p = p->presentedViewController())
                if (auto* a = qobject_cast<UIAlertController*>(p)) return a;
        return nullptr;
    }
    // The filter on a stack, its tree arrived (or failed).
    CourseSignFilterController* openFilter()
    {
        auto* f = new CourseSignFilterController;
        openStack(f);
        // Either outcome ends the wait: a tree that has arrived or the alert of a failed load.
        // Callers therefore check which of the two they got.
        TestSupport::waitFor([&] { return f->schoolBO().has_value() || alert(); });
        return f;
    }
    QString filterContent(CourseSignFilterController* f, int row)
    {
        auto* cell = qobject_cast<CourseSignFilterCell*>(f->tableView()->cellForRowAtIndexPath(ldrRow(row)));
        return cell ? cell->contentLabel->text() : QStringLiteral("<none>");
    }
    // Opens the picker of `row`, turns it to `rows` (one per component) and taps "确定".
    bool choose(CourseSignFilterController* f, int row, const QList<int>& rows)
    {
        // The row is opened by a direct call, not a tap, and the picker counts as ready once it
        // has both its wheel and a presenting controller.
        f->openRow(row);
        KWZ_PickerViewController* p = f->pickerOfRow(row);
        if (!TestSupport::waitFor([&] { return p->kwz_pickerView() && p->presentingViewController(); })) return false;
        settled();
        for (int c = 0; c < rows.size(); ++c) {
            // Each wheel is turned and the filter then told of it by hand, as a user's turn would
            // do. Going from the first component to the last matters for dates: year and month set
            // the length of the day wheel, so {1, 2, 30} can reach the 31st once March is in
            // place.
            p->kwz_pickerView()->selectRow(rows.at(c), c, false);
            f->kwz_pickerViewDidSelectRow(p->kwz_pickerView(), rows.at(c), c);
        }
        if (!ScreenDriver(window.get()).tap(p->selectBtn())) return false;
        return TestSupport::waitFor([&] { return !p->presentingViewController(); });
    }

private slots:
    // Runs once for the whole class. The app's base URL is set after the server has begun to
    // listen, and the demo accounts are in place before any case opens a session.
    void initTestCase()
    {
        server.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        DemoAccounts::addTo(server);
        QVERIFY(server.listen() != 0);
        AppConfig::instance().setBaseUrl(server.baseUrl());
    }
    // Qt Test runs this before each test function and again before each of its data rows, so no
    // row sees what the row before it did.
    void init()
    {
        UIAnimation::setEnabled(false);
        // Fixes today as Saturday, the 7th of March 2026, 9 o'clock, and gives the server the same
        // time. Titles, the filter's first dates and the choice of today's lessons all depend on
        // the two clocks agreeing.
        AppClock::setOverride(QDateTime(kLdrDay, QTime(9, 0)));
        server.clock().setNow(AppClock::now());
        termRegister = LessonRegister::fresh(server);   // the term as seeded: no record of an earlier case
        world = CourseSignWorld::install(server);
        // The filter cases put their own tree on this path and the server outlives them. Without
        // the removal a made-up tree could answer academyLeaderRoad, which expects the demo
        // world's academy.
        server.removeHandler(kLdrTree);
        CommonCacheService::getInstance().clearCache();
        // Cases count requests from the opening of their screen, so the log has to start empty.
        server.clearRequests();
        actAs(DemoAccounts::kSchoolLeader);
    }
    // The window goes first, so its screens are gone before the fixed clock is taken away from
    // them.
    void cleanup()
    {
        window.reset();
        nav = nullptr;
        AppClock::clearOverride();
    }

    // ---- the overview ----

    // The bars are the counts over the due count, pinned to 0..1; a due count of 0 or none
    // leaves them empty while the counts show; a missing count shows nothing and counts 0.
    // Only the first row shows.
    void overviewFractions_data()
    {
        QTest::addColumn<QJsonObject>("row");
        QTest::addColumn<QList<float>>("bars");     // signed, late, early, leave, not signed
        QTest::addColumn<QStringList>("counts");    // due first
        // Over 120 due, the counts give 90/120 = 0.75, 6/120 = 0.05, 3/120 = 0.025, 12/120 = 0.1
        // and 9/120 = 0.075. The count list has one more entry than the bars because it begins
        // with the due count.
        QTest::newRow("three quarters") << ldrCounts(120, 90, 6, 3, 12, 9) << QList<float>{0.75f, 0.05f, 0.025f, 0.1f, 0.075f}
                                        << QStringList{"120", "90", "6", "3", "12", "9"};
        // 15 of 10 would be 1.5; the bar stops at 1 while the label still says 15.
        QTest::newRow("count above due") << ldrCounts(10, 15, 0, 0, 0, 0) << QList<float>{1.f, 0.f, 0.f, 0.f, 0.f}
                                         << QStringList{"10", "15", "0", "0", "0", "0"};
        QTest::newRow("due zero") << ldrCounts(0, 3, 1, 0, 0, 2) << QList<float>{0.f, 0.f, 0.f, 0.f, 0.f}
                                  << QStringList{"0", "3", "1", "0", "0", "2"};
        // The key is taken out of the object, which is not the same as sending 0: the due label is
        // then expected to be empty, where the row above expects "0".
        QJsonObject noDue = ldrCounts(0, 4, 0, 0, 0, 0);
        noDue.remove("shouldSignCnt");
        QTest::newRow("due missing") << noDue << QList<float>{0.f, 0.f, 0.f, 0.f, 0.f} << QStringList{"", "4", "0", "0", "0", "0"};
        // With the late count gone, its bar is 0 and its label empty, while the others are worked
        // out as usual: 20/40 = 0.5 and 10/40 = 0.25.
        QJsonObject noLate = ldrCounts(40, 20, 0, 0, 0, 10);
        noLate.remove("lateCnt");
        QTest::newRow("late missing") << noLate << QList<float>{0.5f, 0.f, 0.f, 0.f, 0.25f} << QStringList{"40", "20", "", "0", "0", "10"};
    }
    // Sends the data row as the first of two, waits for the school's name and then compares the
    // request, the bars and the labels. The name is the signal that the reply has been shown, so
    // the values read after it are the reply's and not those of an empty screen.
    void overviewFractions()
    {
        QFETCH(QJsonObject, row);
        QFETCH(QList<float>, bars);
        QFETCH(QStringList, counts);
        row.insert("schoolName", "江城理工大学");
        // A row of ones under another name. If the screen took the last row or added the rows up,
        // the name or the counts would differ from the expected ones.
        QJsonObject second = ldrCounts(1, 1, 1, 1, 1, 1);
        second.insert("schoolName", "第二行");
        server.setHandler(kLdrCur + "getSchoolSum", [row, second](const DevRequest&) {
            return DevReply::success(QJsonObject{{"schoolSumList", QJsonArray{row, second}}});
        });
        auto* s = new SchoolCourseSignTodayStatisticController;
        openStack(s);
        QVERIFY(TestSupport::waitFor([&] { return s->schoolLabel()->text() == QStringLiteral("江城理工大学"); }));
        // The whole object is compared: the school's request carries the user and the school and,
        // unlike the academy overview's, no signStatus.
        QCOMPARE(server.lastRequest(kLdrCur + "getSchoolSum")->params,
                 (QJsonObject{{"userId", DemoAccounts::kSchoolLeader}, {"schoolId", CourseSignWorld::kSchoolId}}));
        // The title is the day of the fixed clock, month and day without the year.
        QCOMPARE(s->title(), QStringLiteral("03月07日"));
        QCOMPARE(s->schoolButton()->currentTitle(), QStringLiteral("江城理工大学"));
        // The due bar is full in all the data rows, even where the due count is 0 or missing; it
        // is the measure the other bars are read against.
        QCOMPARE(s->shouldPrgView->progress(), 1.f);
        // The order has to match the data columns: signed, late, early, leave, not signed. The
        // labels below follow the same order with the due count put in front, hence five bars and
        // six labels.
        const UIProgressView* shown[] = {s->signPrgView, s->latePrgView, s->earlyPrgView, s->leavePrgView, s->notPrgView};
        for (int i = 0; i < 5; ++i) QCOMPARE(shown[i]->progress(), bars.at(i));
        const UILabel* labels[] = {s->shouldNumLabel, s->signNumLabel, s->lateNumLabel, s->earlyNumLabel, s->leaveNumLabel, s->notNumLabel};
        for (int i = 0; i < 6; ++i) QCOMPARE(labels[i]->text(), counts.at(i));
        QCOMPARE(s->shouldPrgView->trackTintColor(), QColor("#ededed"));
        QCOMPARE(s->signPrgView->progressTintColor(), QColor("#00bb9c"));
        QCOMPARE(s->signPrgView->height(), 10);
        QCOMPARE(s->signPrgView->width(), s->view()->width() / 2);
        // The tag is a plain C string, so one side is made a QByteArray to compare the text and
        // not the pointers. One picture is enough, so the other data rows take none.
        if (QTest::currentDataTag() == QByteArray("three quarters")) ScreenDriver(window.get()).screenshot(QStringLiteral("leaders_school_overview"));
    }

    // The notice of an empty day is for the user to read whatever took the overlay away before
    // the reply came.
    void overviewEmptyDayAfterTheOverlayWent()
    {
        // Holds the reply back until the case opens the gate. The handler keeps a shared pointer
        // to it, so the gate lives as long as the handler that hands it out.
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
        // The overlay has to be up at this point, with the reply still held; otherwise the case
        // would prove nothing about losing it.
        QVERIFY(overlay);
        ProgressHUD::hideHUDForView(s->view(), false);
        QVERIFY(TestSupport::waitFor([&] { return overlay.isNull(); }, TestSupport::kPatienceMs, true));
        // Opened once the QPointer has gone null, which means the overlay has been deleted and not
        // merely hidden. The notice that follows must therefore come from somewhere else.
        gate->open();
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(QStringLiteral("当天无上课签到记录")));
        QCOMPARE(nav->topViewController(), s);
    }

    // An empty or missing list shows the toast and keeps what was shown; so does a failure.
    void overviewEmptyAndFailure()
    {
        // Counts the requests and so picks the reply: an empty list, one good row, a reply without
        // the list, and from the fourth on a failure. Every reappear below uses up one of them, so
        // adding a reload shifts all the later steps.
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
        // Before a row has been shown, the name is empty, the signed count reads "0" and its bar
        // is 0. That differs from a count missing in a reply, whose label is empty.
        QCOMPARE(s->schoolLabel()->text(), QString());
        QCOMPARE(s->signNumLabel->text(), QStringLiteral("0"));
        QCOMPARE(s->signPrgView->progress(), 0.f);
        // With no reply shown the name does nothing.
        s->schoolButton()->click();
        QVERIFY(settled());
        // Two screens are the root and the overview, so the click on the name has pushed nothing.
        QCOMPARE(nav->viewControllers().size(), 2);
        QVERIFY(reappear());
        // 4 signed of 8 due. The half bar doubles as the sign that the second reply has been
        // shown.
        QVERIFY(TestSupport::waitFor([&] { return s->signPrgView->progress() == 0.5f; }));
        QVERIFY(reappear());
        // The notice looked for next is the same text as after the first reply. Waiting for the
        // third request first ties it to the reply without a list.
        QVERIFY(TestSupport::waitFor([&] { return call == 3; }));
        QVERIFY(ui.waitForText(QStringLiteral("当天无上课签到记录")));
        QVERIFY(reappear());
        QVERIFY(ui.waitForText(QStringLiteral("统计服务忙")));
        // Name, bar and count are still those of the second reply, after one reply without a list
        // and one failure.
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
        // Starts at 2 because opening the screen sent the first request. Waiting for the exact
        // count after each return keeps the appearances apart.
        for (int i = 2; i <= 4; ++i) {
            QVERIFY(reappear());
            QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kLdrCur + "getSchoolSum") == i; }));
        }
        // A loading overlay still on the screen could take the tap meant for the name, so the case
        // waits until it is gone or no longer showing.
        QVERIFY(TestSupport::waitFor([&] { return !ProgressHUD::HUDForView(s->view()) || !ProgressHUD::HUDForView(s->view())->isShowing(); }));
        QVERIFY(ScreenDriver(window.get()).tap(s->schoolButton()));
        auto* academies = top<AllAcademyCourseSignTodayStatisticController>();
        QVERIFY(academies);
        // Root, overview and one academies screen: four replies have been shown, yet one tap
        // pushes one screen.
        QCOMPARE(nav->viewControllers().size(), 3);
        QCOMPARE(academies->curUserId, std::optional<qint64>(DemoAccounts::kSchoolLeader));
        QCOMPARE(academies->schoolId, std::optional<qint64>(CourseSignWorld::kSchoolId));
        QCOMPARE(academies->title(), QString());
        QCOMPARE(s->navigationItem()->backBarButtonItem()->title(), QStringLiteral("返回"));

        actAs(DemoAccounts::kAcademyLeader);
        // The school's academies asked too: their request is in before the count starts.
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kLdrCur + "getAcademySum") == 1; }));
        // The academies screen and the academy overview ask on the same path, so the log is
        // emptied between them to count the overview's requests alone.
        server.clearRequests();
        auto* a = new AcademyCourseSignTodayStatisticController;
        openStack(a);
        QVERIFY(TestSupport::waitFor([&] { return !a->academyLabel()->text().isEmpty(); }));
        QCOMPARE(a->academyLabel()->text(), QStringLiteral("计算机科学与技术学院"));
        // Takes a copy of the request, so the compare does not depend on what the server does with
        // its log afterwards.
        const DevRequest sent = *server.lastRequest(kLdrCur + "getAcademySum");
        QCOMPARE(sent.params, (QJsonObject{{"userId", DemoAccounts::kAcademyLeader}, {"schoolId", CourseSignWorld::kSchoolId}, {"signStatus", 9}}));
        QCOMPARE(server.requestCount(kLdrCur + "getAcademySum"), 1);
        QVERIFY(reappear());
        QVERIFY(reappear());
        // Nothing can be waited for when no request is expected, so the case leaves a short time
        // in which a stray one would arrive and then counts again.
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

    // ---- the drill-down levels ----

    // Each level sends its request and hands the next the values of the tapped row.
    void drillLevels_data()
    {
        // The number is used three times in the case below: to build the screen, to pick the
        // expected title and to check the screen that follows. The rows have to stay in this
        // order.
        QTest::addColumn<int>("level");
        QTest::newRow("today academies") << 0;
        QTest::newRow("today grades") << 1;
        QTest::newRow("today majors") << 2;
        QTest::newRow("today classes") << 3;
        QTest::newRow("history academies") << 4;
        QTest::newRow("history grades") << 5;
    }
    void drillLevels()
    {
        QFETCH(int, level);
        const QString from = QStringLiteral("2026-03-01"), to = QStringLiteral("2026-03-07");
        const qint64 me = DemoAccounts::kSchoolLeader;
        QJsonObject row = ldrCounts(40, 30, 3, 1, 2, 4);
        // Path, list key, parameters and screen are filled by the first switch and used by the
        // common part after it, so each case has to set all four.
        QString path, listKey;
        QJsonObject params;
        CourseSignReportTreeController* screen = nullptr;
        switch (level) {
        case 0: {
            auto* s = new AllAcademyCourseSignTodayStatisticController;
            s->curUserId = me, s->schoolId = 1001;
            screen = s;
            path = kLdrCur + "getAcademySum", listKey = "academySumList";
            // The today levels send signStatus 9 next to the ids of the level; the ids are those
            // set on the screen two lines above, which shows that the screen sends its own fields.
            params = {{"userId", me}, {"schoolId", 1001}, {"signStatus", 9}};
            row.insert("academyId", 12), row.insert("academyName", "机械工程学院"), row.insert("signRate", 92.56);
            break;
        }
        case 1: {
            auto* s = new AllGradeCourseSignTodayStatisticController;
            s->curUserId = me, s->academyId = 12;
            screen = s;
            path = kLdrCur + "getGradeSum", listKey = "gradeSumList";
            params = {{"userId", me}, {"academyId", 12}, {"signStatus", 9}};
            // The academy comes back in the row as well as being set on the screen, because the
            // next level takes its title from the row's academy name.
            row.insert("academyId", 12), row.insert("academyName", "机械工程学院"), row.insert("grade", 2024);
            break;
        }
        case 2: {
            auto* s = new AllMajorCourseSignTodayStatisticController;
            // The screen calls it gradeId, while the request below names it grade; the value is
            // the year, 2024, in both.
            s->curUserId = me, s->academyId = 12, s->gradeId = 2024;
            screen = s;
            path = kLdrCur + "getMajorSum", listKey = "majorSumList";
            params = {{"userId", me}, {"academyId", 12}, {"grade", 2024}, {"signStatus", 9}};
            row.insert("majorId", 1222024), row.insert("majorName", "车辆工程"), row.insert("grade", 2024);
            break;
        }
        case 3: {
            auto* s = new AllClassCourseSignTodayStatisticController;
            s->curUserId = me, s->majorId = 1222024, s->gradeId = 2024;
            screen = s;
            path = kLdrCur + "getClassSum", listKey = "classSumList";
            params = {{"userId", me}, {"majorId", 1222024}, {"grade", 2024}, {"signStatus", 9}};
            row.insert("classId", 325), row.insert("className", "车辆2401");
            break;
        }
        case 4: {
            auto* s = new AllAcademyCourseSignHisStatisticController;
            s->curUserId = me, s->curTermId = 31, s->beginTime = from, s->endTime = to;
            screen = s;
            path = kLdrHis + "getAcademySum", listKey = "academySumList";
            // Days go out as plain year-month-day strings under beginDate and endDate, though the
            // screen's fields are beginTime and endTime.
            params = {{"userId", me}, {"termId", 31}, {"beginDate", from}, {"endDate", to}};
            row.insert("academyId", 12), row.insert("academyName", "机械工程学院"), row.insert("signRate", "87.26");
            break;
        }
        // Level 5, the history grades. Being the default, it also guarantees that screen is set
        // for whatever number comes in.
        default: {
            auto* s = new AllGradeCourseSignHisStatisticController;
            s->curUserId = me, s->curTermId = 31, s->academyId = 12, s->beginTime = from, s->endTime = to;
            screen = s;
            path = kLdrHis + "getGradeSum", listKey = "gradeSumList";
            params = {{"userId", me}, {"termId", 31}, {"academyId", 12}, {"signStatus", 9}, {"beginDate", from}, {"endDate", to}};
            row.insert("academyId", 12), row.insert("academyName", "机械工程学院"), row.insert("grade", 2024);
            break;
        }
        }
        server.setHandler(path, [listKey, row](const DevRequest&) { return DevReply::success(QJsonObject{{listKey, QJsonArray{row}}}); });
        openStack(screen);
        QVERIFY(TestSupport::waitFor([&] { return screen->rows().size() == 1; }));
        // An exact compare of two JSON objects: key order plays no part, but a missing key, an
        // extra one or another value fails.
        QCOMPARE(server.lastRequest(path)->params, params);
        // The row's own cell, not a sub row. The cast gives null for another cell type, which the
        // next line catches before the labels are read.
        auto* summary = qobject_cast<CourseSignClassSummaryCell*>(screen->tableView()->cellForRow(ldrRow(0)));
        QVERIFY(summary);
        const QStringList names{"机械工程学院", "2024级", "车辆工程", "车辆2401", "机械工程学院", "2024级"};
        QCOMPARE(summary->titleLabel->text(), names.at(level));
        if (level == 0) QCOMPARE(summary->secTitleLabel->text(), QStringLiteral("签到率：92.6%"));
        if (level == 4) QCOMPARE(summary->secTitleLabel->text(), QStringLiteral("签到率：87.3%"));
        if (level == 2) QVERIFY(ScreenDriver(window.get()).hasText(QStringLiteral("2024年级")));
        else QVERIFY(!screen->headerView());
        // The made-up list has one row, so row 0 is the one whose values the next screen must
        // carry.
        QVERIFY(tapSubRow(screen->tableView(), 0));
        QVERIFY(TestSupport::waitFor([&] { return nav->topViewController() != screen && !nav->isInTransition(); }));
        UIViewController* next = nav->topViewController();
        switch (level) {
        case 0: {
            auto* n = qobject_cast<AllGradeCourseSignTodayStatisticController*>(next);
            QVERIFY(n);
            QCOMPARE(n->title(), QStringLiteral("机械工程学院"));
            QCOMPARE(n->academyId, std::optional<qint64>(12));
            QCOMPARE(n->curUserId, std::optional<qint64>(me));
            break;
        }
        case 1: {
            auto* n = qobject_cast<AllMajorCourseSignTodayStatisticController*>(next);
            QVERIFY(n);
            QCOMPARE(n->title(), QStringLiteral("机械工程学院"));
            QCOMPARE(n->academyId, std::optional<qint64>(12));
            // The next screen's gradeId comes from the row's "grade" key, since this level was
            // opened with an academy alone.
            QCOMPARE(n->gradeId, std::optional<qint64>(2024));
            QCOMPARE(n->curUserId, std::optional<qint64>(me));
            break;
        }
        case 2: {
            auto* n = qobject_cast<AllClassCourseSignTodayStatisticController*>(next);
            QVERIFY(n);
            QCOMPARE(n->title(), QStringLiteral("2024车辆工程"));
            QCOMPARE(n->majorId, std::optional<qint64>(1222024));
            QCOMPARE(n->gradeId, std::optional<qint64>(2024));
            // The user is not part of the row; it has to be passed on from the level that was
            // tapped.
            QCOMPARE(n->curUserId, std::optional<qint64>(me));
            break;
        }
        case 3: {
            auto* n = qobject_cast<AllStdCourseSignTodayStatisticController*>(next);
            QVERIFY(n);
            QCOMPARE(n->title(), QStringLiteral("车辆2401"));
            QCOMPARE(n->classId, std::optional<qint64>(325));
            QCOMPARE(n->curUserId, std::optional<qint64>(me));
            break;
        }
        case 4: {
            auto* n = qobject_cast<AllGradeCourseSignHisStatisticController*>(next);
            QVERIFY(n);
            QCOMPARE(n->title(), QStringLiteral("机械工程学院"));
            QCOMPARE(n->academyId, std::optional<qint64>(12));
            // Term and both days are likewise absent from the row, so they prove that the history
            // levels hand on their own range from screen to screen.
            QCOMPARE(n->curTermId, std::optional<qint64>(31));
            QCOMPARE(n->beginTime, from);
            QCOMPARE(n->endTime, to);
            break;
        }
        default: {
            auto* n = qobject_cast<AllMajorCourseSignHisStatisticController*>(next);
            QVERIFY(n);
            QCOMPARE(n->title(), QStringLiteral("机械工程学院"));
            QCOMPARE(n->academyId, std::optional<qint64>(12));
            QCOMPARE(n->gradeId, std::optional<qint64>(2024));
            QCOMPARE(n->curTermId, std::optional<qint64>(31));
            QCOMPARE(n->beginTime, from);
            QCOMPARE(n->endTime, to);
            break;
        }
        }
        // Back on the level, a failed reload keeps its row.
        server.setHandler(path, [](const DevRequest&) { return DevReply::failure(500, QStringLiteral("统计服务忙")); });
        nav->popViewControllerAnimated(false);
        QVERIFY(settled());
        QVERIFY(ScreenDriver(window.get()).waitForText(QStringLiteral("统计服务忙")));
        // Still the one row from the first reply: the failed one has neither emptied the list nor
        // added to it.
        QCOMPARE(screen->rows().size(), 1);
    }

    // ---- the filter ----

    void filterTreeShapes_data()
    {
        // A shape gives the number of units under each parent, from academies down to classes. Two
        // date rows are followed by the levels in view: a level with a single unit is fixed and
        // lets the next one show, while a level with several shows and stops there. So {1, 1, 2,
        // 2} gives 2 dates, a fixed academy, a fixed grade and an open major row: 5 lines, 2 of
        // them fixed. Six lines are the most, with all four levels in view.
        QTest::addColumn<QList<int>>("shape");
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("fixed");   // tree rows fixed
        QTest::newRow("several academies") << QList<int>{3, 2, 2, 2} << 3 << 0;
        QTest::newRow("one academy") << QList<int>{1, 2, 2, 2} << 4 << 1;
        QTest::newRow("one grade") << QList<int>{1, 1, 2, 2} << 5 << 2;
        QTest::newRow("one major") << QList<int>{1, 1, 1, 2} << 6 << 3;
        QTest::newRow("one class") << QList<int>{1, 1, 1, 1} << 6 << 4;
        QTest::newRow("empty school") << QList<int>{0} << 3 << 0;
    }
    // Serves the shape as the school's tree and compares the rows with the data: their number,
    // their texts, and which of them can be opened.
    void filterTreeShapes()
    {
        QFETCH(QList<int>, shape);
        QFETCH(int, lines);
        QFETCH(int, fixed);
        const QJsonObject tree = ldrTree(shape);
        server.setHandler(kLdrTree, [tree](const DevRequest&) { return DevReply::success(tree); });
        CourseSignFilterController* f = openFilter();
        QVERIFY(f->schoolBO());
        QCOMPARE(f->title(), QStringLiteral("筛选条件"));
        QCOMPARE(f->navigationItem()->rightBarButtonItem()->title(), QStringLiteral("查询"));
        QCOMPARE(f->showLineNum(), lines);
        // The table is asked as well as the filter, so a changed line count that never reached the
        // table would show.
        QCOMPARE(f->tableView()->numberOfRowsInSection(0), lines);
        // Both dates start as today by the fixed clock, in the long form that the rows display.
        QCOMPARE(filterContent(f, 0), QStringLiteral("2026年03月07日"));
        QCOMPARE(filterContent(f, 1), QStringLiteral("2026年03月07日"));
        for (int row = 2; row < lines; ++row) {
            auto* cell = f->tableView()->cellForRowAtIndexPath(ldrRow(row));
            // Tree rows begin at table row 2, after the dates. With 2 fixed, rows 2 and 3 must be
            // fixed and row 4 must not.
            QCOMPARE(f->isFixedRow(row), row - 2 < fixed);
            QCOMPARE(cell->accessoryType() == UITableViewCellAccessoryType::None, row - 2 < fixed);
            // A fixed row shows its only unit and a tap opens nothing.
            if (row - 2 < fixed) {
                QVERIFY(!filterContent(f, row).startsWith(QStringLiteral("全部")));
                QVERIFY(ScreenDriver(window.get()).tap(cell));
                // Leaves a moment for a picker to come up before its absence is checked.
                QTest::qWait(20);
                QVERIFY(!f->pickerOfRow(row)->presentingViewController());
            } else {
                QVERIFY(filterContent(f, row).startsWith(QStringLiteral("全部")));
            }
        }
        ScreenDriver(window.get()).screenshot(QStringLiteral("leaders_filter_") + QString::number(lines) + "_" + QString::number(fixed));
    }

    void filterDays_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("days");
        QTest::newRow("feb leap") << 2028 << 2 << 29;
        QTest::newRow("feb plain") << 2026 << 2 << 28;
        QTest::newRow("feb 2100 by the rule") << 2100 << 2 << 29;
        QTest::newRow("april") << 2026 << 4 << 30;
        QTest::newRow("july") << 2026 << 7 << 31;
        QTest::newRow("december") << 2026 << 12 << 31;
    }
    // Calls the static function directly, without a filter or window. Months count from 1 here,
    // while the month wheel counts its rows from 0, so February is 2 here and row 1 there.
    void filterDays()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, days);
        QCOMPARE(CourseSignFilterController::daysInMonth(year, month), days);
    }

    // The date wheels: the days follow the month and the year; "确定" writes the three titles.
    void filterDatePicker()
    {
        // The dates do not depend on the tree, but openFilter waits for it, so a small one is
        // served.
        server.setHandler(kLdrTree, [](const DevRequest&) { return DevReply::success(ldrTree({2, 1, 1, 1})); });
        CourseSignFilterController* f = openFilter();
        f->openRow(0);
        KWZ_PickerViewController* p = f->pickerOfRow(0);
        QVERIFY(TestSupport::waitFor([&] { return p->presentingViewController() && p->kwz_pickerView(); }));
        WheelPickerView* wheel = p->kwz_pickerView();
        QCOMPARE(wheel->numberOfComponents(), 3);
        QCOMPARE(wheel->selectedRowInComponent(0), 1);   // this year in the middle of three
        QCOMPARE(wheel->selectedRowInComponent(1), 2);   // March
        QCOMPARE(wheel->selectedRowInComponent(2), 6);   // the 7th
        // Rows map to values by an offset: year row 0 is the year before this one, month row 1 is
        // February and day row 8 is the 9th.
        QCOMPARE(f->kwz_pickerViewTitleForRow(wheel, 0, 0), QStringLiteral("2025年"));
        QCOMPARE(f->kwz_pickerViewTitleForRow(wheel, 1, 1), QStringLiteral("02月"));
        QCOMPARE(f->kwz_pickerViewTitleForRow(wheel, 8, 2), QStringLiteral("09日"));
        QCOMPARE(wheel->numberOfRowsInComponent(2), 31);
        // The wheel is moved and the filter then told. Its handler is what sets the new length of
        // the day wheel, from March's 31 rows to February's 28.
        wheel->selectRow(1, 1, false);   // February of 2026
        f->kwz_pickerViewDidSelectRow(wheel, 1, 1);
        QCOMPARE(wheel->numberOfRowsInComponent(2), 28);
        wheel->selectRow(2, 0, false);   // 2027
        f->kwz_pickerViewDidSelectRow(wheel, 2, 0);
        QCOMPARE(wheel->numberOfRowsInComponent(2), 28);
        // 2025 is no leap year either, so row 27, the 28th, is the last day the wheel offers.
        wheel->selectRow(0, 0, false);   // 2025
        f->kwz_pickerViewDidSelectRow(wheel, 0, 0);
        wheel->selectRow(27, 2, false);
        ScreenDriver(window.get()).screenshot(QStringLiteral("leaders_filter_date_picker"));
        QVERIFY(ScreenDriver(window.get()).tap(p->selectBtn()));
        QVERIFY(TestSupport::waitFor([&] { return !p->presentingViewController(); }));
        // The filter keeps its dates in the displayed form; the history screens get them as
        // 2025-02-28, which the range case checks.
        QCOMPARE(f->beginTime, QStringLiteral("2025年02月28日"));
        QCOMPARE(filterContent(f, 0), QStringLiteral("2025年02月28日"));
        // From the 31st of March to April: a day April has stays chosen.
        QVERIFY(choose(f, 1, {1, 2, 30}));
        QCOMPARE(f->endTime, QStringLiteral("2026年03月31日"));
        f->openRow(1);
        QVERIFY(TestSupport::waitFor([&] { return f->pickerOfRow(1)->presentingViewController(); }));
        wheel = f->pickerOfRow(1)->kwz_pickerView();
        // The picker comes up again on the stored choice: row 30 is the 31st.
        QCOMPARE(wheel->selectedRowInComponent(2), 30);
        wheel->selectRow(3, 1, false);
        f->kwz_pickerViewDidSelectRow(wheel, 3, 1);
        // April has 30 days, so the chosen row 30 no longer exists. The checks ask for a row
        // inside 0 to 29 and an April date, and leave open which day is picked.
        QCOMPARE(wheel->numberOfRowsInComponent(2), 30);
        QVERIFY(wheel->selectedRowInComponent(2) >= 0 && wheel->selectedRowInComponent(2) < 30);
        QVERIFY(ScreenDriver(window.get()).tap(f->pickerOfRow(1)->selectBtn()));
        QVERIFY(TestSupport::waitFor([&] { return !f->pickerOfRow(1)->presentingViewController(); }));
        QVERIFY(f->endTime.startsWith(QStringLiteral("2026年04月")));
    }

    // A tap outside a turned picker changes nothing; choosing a level clears those below it.
    void filterCancelAndReset()
    {
        server.setHandler(kLdrTree, [](const DevRequest&) { return DevReply::success(ldrTree({3, 2, 2, 2})); });
        CourseSignFilterController* f = openFilter();
        f->openRow(2);
        KWZ_PickerViewController* p = f->pickerOfRow(2);
        QVERIFY(TestSupport::waitFor([&] { return p->presentingViewController() && p->kwz_pickerView(); }));
        // Three academies and the entry for all of them, which sits at row 0. Row n of a level's
        // wheel is therefore the tree's nth unit, and a selected index of 0 means that no unit is
        // chosen.
        QCOMPARE(p->kwz_pickerView()->numberOfRowsInComponent(0), 4);
        QCOMPARE(f->kwz_pickerViewTitleForRow(p->kwz_pickerView(), 0, 0), QStringLiteral("全部学院"));
        QCOMPARE(f->kwz_pickerViewTitleForRow(p->kwz_pickerView(), 2, 0), QStringLiteral("学院2"));
        // Turned to the second academy but not confirmed, so that the tap outside has a change to
        // throw away.
        p->kwz_pickerView()->selectRow(2, 0, false);
        settled();
        QVERIFY(ScreenDriver(window.get()).tap(p->touchView(), QPoint(10, 10)));
        QVERIFY(TestSupport::waitFor([&] { return !p->presentingViewController(); }));
        QCOMPARE(f->selectedAcademyIndex(), 0);
        QCOMPARE(f->showLineNum(), 3);
        QCOMPARE(filterContent(f, 2), QStringLiteral("全部学院"));

        QVERIFY(choose(f, 2, {2}));
        // Choosing one of several academies brings its grades into view, which makes four lines;
        // each deeper choice adds one more.
        QCOMPARE(f->showLineNum(), 4);
        QCOMPARE(filterContent(f, 2), QStringLiteral("学院2"));
        QCOMPARE(filterContent(f, 3), QStringLiteral("全部年级"));
        QVERIFY(choose(f, 3, {1}));
        QVERIFY(choose(f, 4, {2}));
        QCOMPARE(f->showLineNum(), 6);
        QVERIFY(choose(f, 5, {1}));
        // The digits follow the choices: academy 2, grade 1, major 2, class 1.
        QCOMPARE(filterContent(f, 5), QStringLiteral("班级2121"));
        // Another grade clears the major and the class.
        QVERIFY(choose(f, 3, {2}));
        // Two dates, academy, grade and major. The class row is gone until a major is chosen
        // again.
        QCOMPARE(f->showLineNum(), 5);
        QCOMPARE(f->selectedMajorIndex(), 0);
        QCOMPARE(f->selectedClassIndex(), 0);
        QCOMPARE(filterContent(f, 4), QStringLiteral("全部专业"));
        // "全部学院" hides the levels below and clears them.
        QVERIFY(choose(f, 2, {0}));
        QCOMPARE(f->showLineNum(), 3);
        // The grade is back at 0 as well, so choosing an academy later does not bring the old
        // grade back.
        QCOMPARE(f->selectedGradeIndex(), 0);
        QCOMPARE(f->tableView()->numberOfRowsInSection(0), 3);
    }

    // A begin day after the end day is refused and nothing is pushed; equal days pass.
    void filterRange()
    {
        server.setHandler(kLdrTree, [](const DevRequest&) { return DevReply::success(ldrTree({2, 1, 1, 1})); });
        CourseSignFilterController* f = openFilter();
        // Year row 1 is 2026, month row 2 is March and day row 7 is the 8th, while the end is
        // still today, the 7th.
        QVERIFY(choose(f, 0, {1, 2, 7}));   // the 8th, a day after the end
        QCOMPARE(f->beginTime, QStringLiteral("2026年03月08日"));
        f->navigationItem()->rightBarButtonItem()->trigger();
        QVERIFY(TestSupport::waitFor([&] { return alert() != nullptr; }));
        QVERIFY(ScreenDriver(window.get()).hasText(QStringLiteral("起始时间晚于结束时间，请重新选择查询时间区间")));
        QVERIFY(ScreenDriver(window.get()).tapText(QStringLiteral("确定")));
        QVERIFY(TestSupport::waitFor([&] { return !alert(); }));
        // Root and filter: the query was refused before a screen was pushed, and the next line
        // shows that the refused day has not been put back.
        QCOMPARE(nav->viewControllers().size(), 2);
        QCOMPARE(f->beginTime, QStringLiteral("2026年03月08日"));
        QVERIFY(choose(f, 0, {1, 2, 6}));
        f->navigationItem()->rightBarButtonItem()->trigger();
        auto* academies = top<AllAcademyCourseSignHisStatisticController>();
        QVERIFY(academies);
        // The stored 2026年03月07日 is handed on as 2026-03-07, the form that the history requests
        // send.
        QCOMPARE(academies->beginTime, QStringLiteral("2026-03-07"));
        QCOMPARE(academies->endTime, QStringLiteral("2026-03-07"));
        QCOMPARE(academies->title(), QStringLiteral("江城理工大学"));
        // The filter offers no choice of term; the one set by actAs is passed on.
        QCOMPARE(academies->curTermId, std::optional<qint64>(CourseSignWorld::kTermId));
        QCOMPARE(academies->curUserId, std::optional<qint64>(DemoAccounts::kSchoolLeader));
    }

    // The deepest level chosen decides the screen, its values and its title.
    void filterDeepest_data()
    {
        // The picks run from the top level down and stop at the deepest one chosen, so an empty
        // list means the whole school.
        QTest::addColumn<QList<int>>("picks");   // academy, grade, major, class rows
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("title");
        QTest::newRow("nothing") << QList<int>{} << "AllAcademyCourseSignHisStatisticController" << "江城理工大学";
        QTest::newRow("academy") << QList<int>{2} << "AllGradeCourseSignHisStatisticController" << "学院2";
        QTest::newRow("grade") << QList<int>{2, 2} << "AllMajorCourseSignHisStatisticController" << "学院2";
        // A class list is titled with grade and major together. Grade row 2 is 2022 + 2 = 2024,
        // and 221 stands for academy 2, grade 2, major 1.
        QTest::newRow("major") << QList<int>{2, 2, 1} << "AllClassCourseSignHisStatisticController" << "2024级专业221";
        QTest::newRow("class") << QList<int>{2, 2, 1, 2} << "AllStdCourseSignHisStatisticController" << "班级2212";
    }
    void filterDeepest()
    {
        QFETCH(QList<int>, picks);
        QFETCH(QString, screen);
        QFETCH(QString, title);
        // Two units on every level, so no row is fixed and each level has to be chosen by hand.
        server.setHandler(kLdrTree, [](const DevRequest&) { return DevReply::success(ldrTree({2, 2, 2, 2})); });
        CourseSignFilterController* f = openFilter();
        // The picks go in order from row 2 down, because a level's row appears once the level
        // above it has been chosen.
        for (int i = 0; i < picks.size(); ++i) QVERIFY(choose(f, 2 + i, {picks.at(i)}));
        QVERIFY(choose(f, 0, {1, 2, 0}));
        f->query();
        QVERIFY(TestSupport::waitFor([&] { return nav->topViewController() != f && !nav->isInTransition(); }));
        UIViewController* next = nav->topViewController();
        // Compares the name of the exact class, where a qobject_cast would also accept a derived
        // one. The name in the data row therefore has to match the class name letter for letter.
        QCOMPARE(QString::fromLatin1(next->metaObject()->className()), screen);
        QCOMPARE(next->title(), title);
        const QString from = QStringLiteral("2026-03-01"), to = QStringLiteral("2026-03-07");
        if (auto* s = qobject_cast<AllAcademyCourseSignHisStatisticController*>(next)) {
            QCOMPARE(s->beginTime, from);
            QCOMPARE(s->endTime, to);
        } else if (auto* s = qobject_cast<AllGradeCourseSignHisStatisticController*>(next)) {
            // Ids come from the tree's paths: 2 is the second academy. The branches below expect
            // 221 for the major and 2212 for the class in the same way.
            QCOMPARE(s->academyId, std::optional<qint64>(2));
            QCOMPARE(s->beginTime, from);
        } else if (auto* s = qobject_cast<AllMajorCourseSignHisStatisticController*>(next)) {
            QCOMPARE(s->academyId, std::optional<qint64>(2));
            QCOMPARE(s->gradeId, std::optional<qint64>(2024));
            QCOMPARE(s->endTime, to);
        } else if (auto* s = qobject_cast<AllClassCourseSignHisStatisticController*>(next)) {
            QCOMPARE(s->gradeId, std::optional<qint64>(2024));
            QCOMPARE(s->majorId, std::optional<qint64>(221));
            QCOMPARE(s->curTermId, std::optional<qint64>(CourseSignWorld::kTermId));
        } else if (auto* s = qobject_cast<AllStdCourseSignHisStatisticController*>(next)) {
            QCOMPARE(s->classId, std::optional<qint64>(2212));
            QCOMPARE(s->beginTime, from);
            QCOMPARE(s->endTime, to);
        }
        // Back on the filter, the choices stay.
        nav->popViewControllerAnimated(false);
        QVERIFY(settled());
        // For the case without picks, value(0) gives 0 and not an out-of-range access, and 0 is
        // also the index that stands for all academies.
        QCOMPARE(f->selectedAcademyIndex(), picks.value(0));
        QCOMPARE(f->beginTime, QStringLiteral("2026年03月01日"));
    }

    // A tree failure: the alert, whose "确定" closes the filter; a query before the tree has
    // arrived opens the academies untitled.
    void filterTreeFailure()
    {
        server.setHandler(kLdrTree, [](const DevRequest&) { return DevReply::failure(500, QStringLiteral("内部错误")); });
        openFilter();
        QVERIFY(alert());
        ScreenDriver ui(window.get());
        QVERIFY(ui.hasText(QStringLiteral("获取学校结构失败，请稍后重试")));
        // The user is shown the fixed text; the server's own message must not get through.
        QVERIFY(!ui.hasText(QStringLiteral("内部错误")));
        QVERIFY(ui.tapText(QStringLiteral("确定")));
        QVERIFY(TestSupport::waitFor([&] { return !alert() && nav->viewControllers().size() == 1 && !nav->isInTransition(); }));

        // Before the tree has arrived, "查询" opens the academies untitled.
        server.setHandler(kLdrTree, [](const DevRequest&) { return DevReply::success(ldrTree({2, 1, 1, 1})); });
        // Built by hand and not with openFilter, which would wait for the tree. No wait stands
        // between the push and the query, so the reply has not been taken in yet, as the check
        // below confirms.
        auto* f = new CourseSignFilterController;
        openStack(f);
        QVERIFY(!f->schoolBO());
        f->query();
        auto* academies = top<AllAcademyCourseSignHisStatisticController>();
        QVERIFY(academies);
        QCOMPARE(academies->title(), QString());
        // The dates are set without the tree, so the query has a full range even though it has no
        // school name for a title.
        QCOMPARE(academies->beginTime, QStringLiteral("2026-03-07"));
    }

    // ---- both leaders through the demo world ----

    // The school leader: overview, academies, a grade, a major, a class, a student and two of
    // the student's lessons changed to "迟到".
    void schoolLeaderRoad()
    {
        // In the afternoon, when the first two lessons of every class have begun (a lesson not
        // yet begun is listed nowhere, and is never set to 迟到).
        AppClock::setOverride(QDateTime(kLdrDay, QTime(16, 30)));
        // The server's clock moves with the app's, since the expected list further down is worked
        // out from the server's time.
        server.clock().setNow(AppClock::now());
        auto* s = new SchoolCourseSignTodayStatisticController;
        openStack(s);
        QVERIFY(TestSupport::waitFor([&] { return s->schoolLabel()->text() == QStringLiteral("江城理工大学"); }));
        QVERIFY(s->shouldNumLabel->text().toInt() > 0);
        QVERIFY(ScreenDriver(window.get()).tap(s->schoolButton()));
        auto* academies = top<AllAcademyCourseSignTodayStatisticController>();
        QVERIFY(academies);
        // The school leader sees more than one academy here, where the academy leader's view is
        // bound to a single one.
        QVERIFY(TestSupport::waitFor([&] { return academies->rows().size() > 1; }));
        QVERIFY(tapSubRow(academies->tableView(), 0));
        auto* grades = top<AllGradeCourseSignTodayStatisticController>();
        QVERIFY(grades);
        QVERIFY(TestSupport::waitFor([&] { return !grades->rows().isEmpty(); }));
        QCOMPARE(grades->rows().first().name, QStringLiteral("2023级"));
        QVERIFY(tapSubRow(grades->tableView(), 0));
        auto* majors = top<AllMajorCourseSignTodayStatisticController>();
        QVERIFY(majors);
        // The grade of the tapped first row, 2023级, has been handed on as the number 2023.
        QCOMPARE(majors->gradeId, std::optional<qint64>(2023));
        QVERIFY(TestSupport::waitFor([&] { return !majors->rows().isEmpty(); }));
        QVERIFY(tapSubRow(majors->tableView(), 0));
        auto* classes = top<AllClassCourseSignTodayStatisticController>();
        QVERIFY(classes);
        QVERIFY(classes->title().startsWith(QStringLiteral("2023")));
        QVERIFY(TestSupport::waitFor([&] { return !classes->rows().isEmpty(); }));
        QVERIFY(tapSubRow(classes->tableView(), 0));
        auto* students = top<AllStdCourseSignTodayStatisticController>();
        QVERIFY(students);
        QVERIFY(TestSupport::waitFor([&] { return !students->stdStatisticArray().isEmpty(); }));
        QVERIFY(tapSubRow(students->tableView(), 0));
        auto* lessons = top<AllCourseTodayStatisticController>();
        QVERIFY(lessons);
        // The student's lessons of today that have begun, and only those.
        QSet<qint64> begun;
        // Works out the expected lessons from the world's own plans: those that begin on the fixed
        // day, at or before this time. A lesson beginning at this very minute counts as begun.
        const QDateTime now = server.clock().now();
        for (qint64 id : world->plansOfStudent(lessons->stdId.value_or(0))) {
            const QDateTime begin = QDateTime::fromString(world->plan(id).value("beginTime").toString(), "yyyy-MM-dd HH:mm:ss");
            if (begin.date() == kLdrDay && begin <= now) begun << id;
        }
        // Two lessons are changed below, so fewer than two would leave the last part nothing to
        // work on.
        QVERIFY(begun.size() >= 2);
        // Equal size first, then each listed lesson is looked up in the set: the size catches a
        // missing lesson and the lookup one that does not belong.
        QVERIFY(TestSupport::waitFor([&] { return lessons->lessonStatisticArray().size() == begun.size(); }));
        for (const auto& l : lessons->lessonStatisticArray()) QVERIFY(begun.contains(l.stdPlanId.value_or(0)));
        ScreenDriver ui(window.get());
        QVERIFY(ui.tapText(QStringLiteral("编辑")));
        QList<qint64> plans;
        for (int i = 0; i < 2; ++i) {
            // The row is brought into view before its cell is asked for and tapped. Its plan id is
            // read from the list at the same index, so the later check is on the rows that were
            // really ticked.
            lessons->tableView()->scrollToRowAtIndexPath(ldrRow(i), UITableViewScrollPosition::Middle, false);
            QVERIFY(ui.tap(lessons->tableView()->cellForRowAtIndexPath(ldrRow(i))));
            plans << lessons->lessonStatisticArray().at(i).stdPlanId.value();
        }
        // The tool bar's button for code 2, the code that the cell cases below show as 迟到.
        QVERIFY(ui.tap(lessons->toolView()->buttonFor(2)));
        // Looks at the plans in the server's world and not at the screen, so it passes once both
        // changes have really been stored.
        QVERIFY(TestSupport::waitFor([&] {
            return world->plan(plans.at(0)).value("signStatus") == QJsonValue(2) && world->plan(plans.at(1)).value("signStatus") == QJsonValue(2);
        }));
    }

    // The academy leader: the academy's figures, its tree of one academy (four rows, the academy
    // fixed), a class's history down to a course's lessons; other academies are refused.
    void academyLeaderRoad()
    {
        actAs(DemoAccounts::kAcademyLeader);
        auto* a = new AcademyCourseSignTodayStatisticController;
        openStack(a);
        QVERIFY(TestSupport::waitFor([&] { return a->academyLabel()->text() == QStringLiteral("计算机科学与技术学院"); }));
        a->navigationItem()->rightBarButtonItem()->trigger();
        auto* f = top<CourseSignFilterController>();
        QVERIFY(f);
        QVERIFY(TestSupport::waitFor([&] { return f->schoolBO().has_value(); }));
        // Two dates, the leader's own academy and the open grade row: a tree with a single academy
        // fixes that level and shows the next.
        QCOMPARE(f->showLineNum(), 4);
        QVERIFY(f->isFixedRow(2));
        QCOMPARE(filterContent(f, 2), QStringLiteral("计算机科学与技术学院"));
        QCOMPARE(f->tableView()->cellForRowAtIndexPath(ldrRow(3))->accessoryType(), UITableViewCellAccessoryType::DisclosureIndicator);
        ScreenDriver(window.get()).screenshot(QStringLiteral("leaders_filter_academy_leader"));
        QVERIFY(choose(f, 0, {1, 1, 0}));   // from the 1st of February
        QVERIFY(choose(f, 3, {1}));         // 2023级
        QVERIFY(choose(f, 4, {1}));         // 软件工程
        QVERIFY(choose(f, 5, {1}));         // 软件2301
        // All levels down to the class have been chosen, so the query goes straight to the
        // students of 软件2301.
        f->query();
        auto* students = top<AllStdCourseSignHisStatisticController>();
        QVERIFY(students);
        QCOMPARE(students->title(), QStringLiteral("软件2301"));
        QCOMPARE(students->beginTime, QStringLiteral("2026-02-01"));
        QVERIFY(TestSupport::waitFor([&] { return !students->stdStatisticArray().isEmpty(); }));
        QVERIFY(tapSubRow(students->tableView(), 0));
        auto* courses = top<AllCourseHisStatisticController>();
        QVERIFY(courses);
        QVERIFY(TestSupport::waitFor([&] { return !courses->courseStatisticArray().isEmpty(); }));
        QVERIFY(tapSubRow(courses->tableView(), 0));
        auto* lessons = top<CourseHisStatisticController>();
        QVERIFY(lessons);
        QVERIFY(TestSupport::waitFor([&] { return !lessons->lessonStatisticArray().isEmpty(); }));

        // Another academy's grades are refused with the server's message.
        auto* other = new AllGradeCourseSignTodayStatisticController;
        // Pushed by hand onto the running stack with an academy that is not this leader's. The
        // refusal comes from the server, so its text has to reach the screen, and the list stays
        // empty.
        other->curUserId = DemoAccounts::kAcademyLeader;
        other->academyId = 12;
        nav->pushViewController(other, false);
        QVERIFY(ScreenDriver(window.get()).waitForText(QStringLiteral("无权查看其他学院的签到统计")));
        QVERIFY(other->rows().isEmpty());
    }

    // ---- the statistics cells ----

    // The lesson rows: the state by code, the two sign texts, the lesson text with and
    // without its date.
    void statsLessonCells_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QColor>("stateColour");
        QTest::addColumn<QString>("startText");
        QTest::addColumn<QColor>("startColour");
        // Expected colours: red for what has not been signed, green for signed, and grey for the
        // other states and for a time that is present.
        const QColor red("#eb4f38"), green("#00bb9c"), grey("#9b9b9b");
        QTest::newRow("not signed") << "0" << "" << "未签到" << red << "未签到" << red;
        QTest::newRow("signed") << "1" << "2026-03-02 07:58:12" << "已签到" << green << "07:58" << grey;
        QTest::newRow("late") << "2" << "2026-03-02 08:11:00" << "迟到" << grey << "08:11" << grey;
        QTest::newRow("early") << "3" << "2026-03-02 08:00:00" << "早退" << grey << "08:00" << grey;
        QTest::newRow("leave") << "4" << "" << "请假" << grey << "未签到" << red;
        QTest::newRow("unknown code") << "9" << "" << "" << grey << "未签到" << red;
        // A negative number gives an empty, grey state, as an unknown code does. Text that is no
        // number behaves like code 0 instead and reads 未签到 in red, as the next row expects.
        QTest::newRow("negative code") << "-1" << "" << "" << grey << "未签到" << red;
        QTest::newRow("not a number") << "abc" << "" << "未签到" << red << "未签到" << red;
        // A start that is present but not a full date and time leaves an empty text. It keeps the
        // grey of a signed time, because the red 未签到 is for a start that is empty.
        QTest::newRow("time of another form") << "1" << "08:00" << "已签到" << green << "" << grey;
    }
    // Feeds the same code and start time to the history cell and to today's cell and expects the
    // same texts and colours from both. The cells stand alone without a window, so filling and
    // layout are called by hand, after the fields have been set.
    void statsLessonCells()
    {
        QFETCH(QString, code);
        QFETCH(QString, start);
        QFETCH(QString, state);
        QFETCH(QColor, stateColour);
        QFETCH(QString, startText);
        QFETCH(QColor, startColour);
        CounselorHisStuTheCoursetVCCell his;
        his.firstTime = QStringLiteral("2026-03-02 08:00:00");
        his.endTime = QStringLiteral("2026-03-02 09:40:00");
        his.shangSignTime = start;
        his.xiaSignTime = QStringLiteral("2026-03-02 09:41:30");
        his.theClassState = code;
        his.addressShangKe = QStringLiteral("A101");
        his.getValueOutOfCounselorHisStuTheCoursetVCCell();
        his.layoutSubviews();
        QCOMPARE(his.classState->text(), state);
        QCOMPARE(his.classState->textColor(), stateColour);
        QCOMPARE(his.classBeginTimeState->text(), startText);
        QCOMPARE(his.classBeginTimeState->textColor(), startColour);
        // 09:41:30 is shown as 09:41: the seconds are dropped, not rounded.
        QCOMPARE(his.classEndTimeState->text(), QStringLiteral("09:41"));
        // The history row puts the day in front of the lesson's hours, while today's row further
        // down shows 08:00-09:40 alone from the same two times.
        QCOMPARE(his.classTimeText->text(), QStringLiteral("2026年03月02日 08:00-09:40"));
        QCOMPARE(his.shangKeAddText->text(), QStringLiteral("A101"));
        QCOMPARE(his.shangKeAddText->textColor(), QColor("#9b9b9b"));
        QCOMPARE(his.contentView()->palette().color(QPalette::Window), QColor("#ebeced"));
        QCOMPARE(his.backView->palette().color(QPalette::Window), QColor(Qt::white));

        CounselorAnStuTheClassRecCell today;
        today.firstTime = QStringLiteral("2026-03-02 08:00:00");
        today.endTime = QStringLiteral("2026-03-02 09:40:00");
        today.shangSignTime = start;
        today.theCurState = code;
        today.currentTitle = QStringLiteral("高等数学");
        today.teacherName = QStringLiteral("王芳");
        today.addressTheShouke = QStringLiteral("A101");
        today.getValueOutOfCounselorAnStuTheClassRecCell();
        today.layoutSubviews();
        QCOMPARE(today.theCellState->text(), state);
        QCOMPARE(today.theCellState->textColor(), stateColour);
        QCOMPARE(today.shangTitleL->text(), startText);
        QCOMPARE(today.shangTitleL->textColor(), startColour);
        // Today's cell was given no sign-out time, so its second text falls back to 未签到.
        QCOMPARE(today.xiaTitleL->text(), QStringLiteral("未签到"));
        QCOMPARE(today.keshiText->text(), QStringLiteral("08:00-09:40"));
        QCOMPARE(today.kejLabel->text(), QStringLiteral("高等数学"));
        QCOMPARE(today.kejLabel->textColor(), QColor("#353535"));
        QCOMPARE(today.keteacherText->text(), QStringLiteral("王芳"));
        QCOMPARE(today.getNowTime(QDate(2026, 3, 1)), QStringLiteral("星期日"));
        QCOMPARE(his.getNowTime(QDate(2026, 3, 7)), QStringLiteral("星期六"));
    }

    // The count rows, the history rows, the state row and the progress row.
    void statsRowCells_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("person counts") << 0;
        QTest::newRow("class counts") << 1;
        QTest::newRow("home counts") << 2;
        QTest::newRow("history student") << 3;
        QTest::newRow("history state") << 4;
        QTest::newRow("history class") << 5;
    }
    void statsRowCells()
    {
        QFETCH(int, kind);
        const QColor dark("#353535"), light("#9b9b9b"), red("#eb4f38");
        // The three count cells share this base type, so one lambda can fill the five texts for
        // all of them. It sets fields only; the labels change when the cell's own fill method
        // runs.
        auto counts = [&](CourseSignCountRowCell& c) {
            c.totalPersonText = "应到：40";
            c.nowPersonText = "实到：30";
            c.qingJiaPersonText = "请假：2";
            c.latePersonText = "迟到：3";
            c.notSignPersonText = "未签到：5";
        };
        // Meant to run after the fill method. It lays the cell out first, then checks the texts,
        // the red of the not-signed count and the grey of the late count and the dividing line.
        auto checkCounts = [&](CourseSignCountRowCell& c) {
            c.layoutSubviews();
            QCOMPARE(c.totalPerson->text(), QStringLiteral("应到：40"));
            QCOMPARE(c.nowPerson->text(), QStringLiteral("实到：30"));
            QCOMPARE(c.notSignPerson->text(), QStringLiteral("未签到：5"));
            QCOMPARE(c.notSignPerson->textColor(), red);
            QCOMPARE(c.latePerson->textColor(), light);
            QCOMPARE(c.shuErLine->textColor(), light);
            QCOMPARE(c.contentView()->palette().color(QPalette::Window), QColor("#ebeced"));
        };
        switch (kind) {
        case 0: {
            CounselorTheClassRecCell c;
            counts(c);
            c.currentPersonName = "张晓雨";
            c.getValueOutOfCell();
            checkCounts(c);
            QCOMPARE(c.personName->text(), QStringLiteral("张晓雨"));
            QCOMPARE(c.personName->textColor(), dark);
            break;
        }
        case 1: {
            CounselorClassSignCell c;
            counts(c);
            c.currentName = "软件2301";
            c.getValueOutOfCell();
            checkCounts(c);
            QCOMPARE(c.currentClass->text(), QStringLiteral("软件2301"));
            QCOMPARE(c.currentClass->textColor(), dark);
            break;
        }
        case 2: {
            // This cell carries the counts without a name, so there is nothing to check beyond the
            // shared part.
            HomeCourseStateShowTableViewCell c;
            counts(c);
            c.getValueOutOfHomeCourseStateShowTableViewCell();
            checkCounts(c);
            break;
        }
        case 3: {
            CounselorHistoryClassStuCell c;
            c.cellTitle = "张晓雨";
            c.perBaiFenText = "92.5%";
            c.getValueOutOfCounselorHistoryClassStuCell();
            c.layoutSubviews();
            QCOMPARE(c.signStuText->text(), QStringLiteral("张晓雨"));
            QCOMPARE(c.signStuText->textColor(), dark);
            QCOMPARE(c.signStuText->font(), Palette::font(Palette::kFontBody));
            QCOMPARE(c.theStatePerson->text(), QStringLiteral("92.5%"));
            QCOMPARE(c.theStatePerson->textColor(), light);
            break;
        }
        case 4: {
            CounselorHistoryClassStateCell c;
            c.theState = "2";
            c.grab();   // the colour pass runs while drawing
            QCOMPARE(c.signStateText->textColor(), dark);
            QCOMPARE(c.theStatePerson->textColor(), light);
            QCOMPARE(c.cellBackView->palette().color(QPalette::Window), QColor(Qt::white));
            break;
        }
        default: {
            CounselorHistoryClassListCell c;
            // Drawing the cell into a picture runs its painting without a window, and the colours
            // are read after that.
            c.grab();
            QCOMPARE(c.classNameL->textColor(), dark);
            QCOMPARE(c.theSignPerStu->textColor(), light);
            QCOMPARE(c.backView->palette().color(QPalette::Window), QColor(Qt::white));
            break;
        }
        }
    }

    // Codes 0, 1 and 4 set a colour, while 5 and a negative number leave the label as it was. Text
    // that is no number is taken as 0 and so turns red.
    void statsStateCell_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QColor>("colour");   // the label starts blue
        QTest::newRow("0") << "0" << QColor("#eb4f38");
        QTest::newRow("1") << "1" << QColor("#00bb9c");
        QTest::newRow("4") << "4" << QColor("#9b9b9b");
        QTest::newRow("5 keeps") << "5" << QColor(Qt::blue);
        QTest::newRow("negative keeps") << "-2" << QColor(Qt::blue);
        QTest::newRow("text reads 0") << "x" << QColor("#eb4f38");
    }
    void statsStateCell()
    {
        QFETCH(QString, code);
        QFETCH(QColor, colour);
        CounselorAnStuTheClassStateCell c;
        // Blue is none of the colours the cell sets, so a label that is still blue afterwards
        // shows that the code left it untouched.
        c.stateLabel->setTextColor(Qt::blue);
        c.theStateNum = code;
        c.stateLabelText = "已签到 30人";
        c.getValueTheCellWithOutOfCounselorAnStuTheClassStateCell();
        QCOMPARE(c.stateLabel->textColor(), colour);
        QCOMPARE(c.stateLabel->text(), QStringLiteral("已签到 30人"));
    }

    void statsProgressCell()
    {
        SchoolLeaderProgressTableViewCell c;
        // Without a window nothing gives the cell a size, so it is set before layout and drawing.
        c.resize(375, 44);
        c.layoutSubviews();
        c.grab();
        QCOMPARE(c.progressView->progressTintColor(), QColor("#00bb9c"));
        QCOMPARE(c.progressView->trackTintColor(), QColor(Qt::white));
        QCOMPARE(c.progressView->backgroundColor(), QColor("#ebeced"));
        QCOMPARE(c.signStateText->textColor(), QColor("#353535"));
        // The value is a fraction, not a percentage: 0.42 is shown as it is, and 3.0 below stops
        // at a full bar of 1.
        c.numPerTrans = 0.42;
        c.setTheProgressValue();
        QCOMPARE(c.progressView->progress(), 0.42f);
        c.numPerTrans = 3.0;
        c.setTheProgressValue();
        QCOMPARE(c.progressView->progress(), 1.f);
    }
};

SA_TEST_MAIN(TstCourseSignLeaders)
#include "tst_coursesign_leaders.moc"
