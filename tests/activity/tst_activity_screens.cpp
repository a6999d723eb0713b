// The activity lists and the history driven as a user would against the development server's
// activity world, reached through the router's menu codes: the student's list (menu 32) with
// both tabs, pulling, paging at the end, the state colours, rows opening the detail with and
// without "签到", and "历史" with its own paging; the staff list (menu 31) with the overlay
// over its own tab and a row opening the staff detail. Scripted replies cover the history's
// failed and empty first page, the empty first page of a list and a session without a student
// record. Screenshots when SCREENSHOT_DIR is set.
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"

#include "activity/ActivityDetailViewController.h"
#include "activity/ActivityFromServiceHttpTool.h"
#include "activity/ActivityPager.h"
#include "activity/StuActivityDetailViewController.h"
#include "activity/StuActivityRecDetailCells.h"
#include "activity/StuActivityRecDetailViewContoller.h"
#include "activity/StuActivitylistSignMainViewController.h"
#include "activity/TchActivityListTableViewCell.h"
#include "activity/TchActivitylistSignMainViewController.h"
#include "app/AppRouter.h"
#include "devserver/ActivityWorld.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DevServer.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "foundation/ui/NavigationBarStyle.h"
#include "foundation/ui/Palette.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIDefs.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"
#include "session/service/WholeUserInfoService.h"

#include <QJsonArray>

namespace {
MenuItemBO leaf(const char* code)
{
    MenuItemBO item;
    item.isLeaf = 1;
    item.menuSign = QString::fromLatin1(code);
    item.menuName = QStringLiteral("活动签到");
    return item;
}
} // namespace

class TstActivityScreens : public QObject {
    Q_OBJECT
    DevServer server;
    std::shared_ptr<ActivityWorld> world;
    std::unique_ptr<UIWindow> window;
    UINavigationController* nav = nullptr;

    ScreenDriver show(UIViewController* root)
    {
        window = std::make_unique<UIWindow>();
        nav = new UINavigationController(root);
        NavigationBarStyle::apply(nav);
        window->setRootViewController(nav);
        window->show();
        return ScreenDriver(window.get());
    }
    // What the home page does with a tile: the router opens the screen of its menu code.
    ScreenDriver openByMenu(const char* code)
    {
        auto* home = new UIViewController;
        ScreenDriver ui = show(home);
        ScreenRouter::current().jumpByMenuItemBO(leaf(code), home);
        settled();
        return ui;
    }
    ScreenDriver showPushed(UIViewController* screen)
    {
        ScreenDriver ui = show(new UIViewController);
        nav->pushViewController(screen, false);
        settled();
        return ui;
    }
    template <class T> T* top() const { return qobject_cast<T*>(nav->topViewController()); }
    bool settled() const
    {
        return TestSupport::waitFor([this] { return !nav->isInTransition(); });
    }
    bool back()
    {
        nav->popViewControllerAnimated(false);
        return settled();
    }
    static bool closeAlert(ScreenDriver& ui, const QString& message)
    {
        if (!ui.waitForText(message)) return false;
        ui.tapText(QStringLiteral("确定"));
        return ui.waitForTextGone(message);
    }
    // Drags the table up until its load-more sends a request of `path` (or gives up).
    bool reachEnd(ScreenDriver& ui, QWidget* table, const QString& path)
    {
        const int before = server.requestCount(path);
        for (int i = 0; i < 10 && server.requestCount(path) == before; ++i) {
            ui.scrollUp(table, 500);
            TestSupport::waitFor([&] { return server.requestCount(path) > before; }, 300);
        }
        return server.requestCount(path) > before;
    }
    QList<qint64> pagesAsked(const QString& path) const
    {
        QList<qint64> pages;
        for (const DevRequest& r : server.requests()) {
            if (r.path == path) pages << qint64(r.params.value("pageNo").toDouble());
        }
        return pages;
    }
    static TchActivityListTableViewCell* rowCell(ScreenDriver& ui, const RowsDetail& row)
    {
        return qobject_cast<TchActivityListTableViewCell*>(ui.findCell(row.activityName.value_or(QString())));
    }
    void loginAs(qint64 userId)
    {
        auto& s = WholeUserInfoService::getInstance();
        s.setCurUserId(userId);
        TermInfoBO term;
        term.termId = ActivityWorld::kTermId;
        s.setCurTerm(term);
        if (userId == DemoAccounts::kStudent) {
            StudentInfoBO student;
            student.stdId = DemoAccounts::kStudentRecordId;
            s.setStudentInfo(student);
        } else {
            s.setStudentInfo(std::nullopt);
        }
        NSUserDefaultUtil::storeOSKToken(server.openSession(userId));
    }

private slots:
    void initTestCase()
    {
        UIAnimation::setEnabled(false);
        server.setRequireSession(true);
        DemoAccounts::addTo(server);
        QVERIFY(server.listen() != 0);
        AppConfig::instance().setBaseUrl(server.baseUrl());
        AppRouter::install();
    }

    void init()
    {
        server.clearHandlers();
        server.clearRequests();
        world = ActivityWorld::install(server);   // a fresh world for every case
        loginAs(DemoAccounts::kStudent);
    }

    void cleanup()
    {
        window.reset();
        nav = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void cleanupTestCase() { ScreenRouter::install(nullptr); }

    // ---- the student's list, reached through menu code 32

    void studentList()
    {
        ScreenDriver ui = openByMenu("32");
        auto* list = top<StuActivitylistSignMainViewController>();
        QVERIFY(list);
        QVERIFY(TestSupport::waitFor([&] { return list->allPager()->rows().size() == 10; }));
        QCOMPARE(list->title(), QStringLiteral("活动列表"));
        QVERIFY(ui.waitForText(list->allPager()->rows().first().activityName.value()));
        QVERIFY(ui.hasText(QStringLiteral("历史")));
        QVERIFY(ui.hasText(QStringLiteral("全部活动")) && ui.hasText(QStringLiteral("我的活动")));
        QCOMPARE(pagesAsked(ActivityPaths::kStdAll), QList<qint64>({1}));
        const auto sent = server.lastRequest(ActivityPaths::kStdAll);
        QCOMPARE(qint64(sent->params.value("stdId").toDouble()), DemoAccounts::kStudentRecordId);
        QCOMPARE(qint64(sent->params.value("termId").toDouble()), ActivityWorld::kTermId);
        QCOMPARE(server.requestCount(ActivityPaths::kStdSelf), 0);   // the own tab waits for its press

        // A row reads its name, "时间：" with the period, "地点：" with the place, and its state
        // in grey unless the activity is running or open for sign-up.
        const RowsDetail first = list->allPager()->rows().first();
        TchActivityListTableViewCell* cell = rowCell(ui, first);
        QVERIFY(cell);
        QVERIFY(cell->timeLabel()->text().startsWith(QStringLiteral("时间：")));
        QVERIFY(cell->timeLabel()->text().size() > 3);
        QCOMPARE(cell->addressLabel()->text(), QStringLiteral("地点：") + first.addressName.value());
        QCOMPARE(cell->stateLabel()->text(), QStringLiteral("未开始"));
        QCOMPARE(cell->stateLabel()->textColor(), Palette::textLight());
        QCOMPARE(list->lineOnT()->geometry().center().x(), list->view()->width() / 4);
        ui.screenshot(QStringLiteral("activity_student_all"));

        // A pull asks for page 1 again; the end of the table for page 2.
        ui.pull(list->schoolTableView(), 80);
        QVERIFY(TestSupport::waitFor([&] { return pagesAsked(ActivityPaths::kStdAll).size() == 2; }));
        QVERIFY(TestSupport::waitFor([&] { return !list->schoolTableView()->isRefreshing(); }));
        QVERIFY(reachEnd(ui, list->schoolTableView(), ActivityPaths::kStdAll));
        QVERIFY(TestSupport::waitFor([&] { return list->allPager()->rows().size() == 20; }));
        QCOMPARE(pagesAsked(ActivityPaths::kStdAll), QList<qint64>({1, 1, 2}));
        QCOMPARE(list->allPager()->pageNo(), 2);

        // The own tab: its first page on the press, states in the theme colour while open.
        QVERIFY(ui.tap(list->myBut()));
        QVERIFY(TestSupport::waitFor([&] { return list->minePager()->rows().size() == 10; }));
        QVERIFY(list->myTableView()->isVisible() && !list->schoolTableView()->isVisible());
        QCOMPARE(list->lineOnT()->geometry().center().x(), list->view()->width() * 3 / 4);
        QCOMPARE(list->myBut()->titleColorForState(), Palette::theme());
        const RowsDetail mine = list->minePager()->rows().first();
        QVERIFY(ui.waitForText(mine.activityName.value()));
        TchActivityListTableViewCell* open = rowCell(ui, mine);
        QVERIFY(open);
        QCOMPARE(open->stateLabel()->text(), QStringLiteral("报名中"));
        QCOMPARE(open->stateLabel()->textColor(), Palette::theme());
        ui.screenshot(QStringLiteral("activity_student_mine"));
        QVERIFY(reachEnd(ui, list->myTableView(), ActivityPaths::kStdSelf));
        QVERIFY(TestSupport::waitFor([&] { return list->minePager()->rows().size() > 10; }));
        QCOMPARE(pagesAsked(ActivityPaths::kStdSelf), QList<qint64>({1, 2}));

        // A row of the own tab opens the detail with "签到". The new page lands below the rows
        // in view (a reload keeps the scroll position): the user drags once more to reach it.
        ui.scrollUp(list->myTableView(), 1500);
        QVERIFY(settled());
        QVERIFY(ui.tap(rowCell(ui, list->minePager()->rows().last())));
        QVERIFY(settled());
        auto* detail = top<StuActivityDetailViewController>();
        QVERIFY(detail);
        QCOMPARE(detail->activityId(), list->minePager()->rows().last().activityId.value());
        QVERIFY(detail->showSignBtn());
        QVERIFY(ui.waitForText(QStringLiteral("活动详情")));
        QVERIFY(back());

        // Each press of the left tab asks for its page 1 again; its rows open without "签到".
        QVERIFY(ui.tap(list->schoolBut()));
        QVERIFY(TestSupport::waitFor([&] { return pagesAsked(ActivityPaths::kStdAll).size() == 4; }));
        QVERIFY(TestSupport::waitFor([&] { return list->allPager()->rows().size() == 10; }));
        QVERIFY(ui.tap(list->schoolBut()));
        QVERIFY(TestSupport::waitFor([&] { return pagesAsked(ActivityPaths::kStdAll).size() == 5; }));
        QCOMPARE(pagesAsked(ActivityPaths::kStdAll).last(), 1);
        const RowsDetail again = list->allPager()->rows().at(1);
        list->schoolTableView()->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0), UITableViewScrollPosition::Top, false);
        QVERIFY(TestSupport::waitFor([&] { return rowCell(ui, again) != nullptr; }));
        QVERIFY(ui.tap(rowCell(ui, again)));
        QVERIFY(settled());
        detail = top<StuActivityDetailViewController>();
        QVERIFY(detail);
        QCOMPARE(detail->activityId(), again.activityId.value());
        QVERIFY(!detail->showSignBtn());
        QVERIFY(back());
        QCOMPARE(nav->viewControllers().size(), 2);
    }

    // ---- the history, from "历史"

    void history()
    {
        ScreenDriver ui = openByMenu("32");
        auto* list = top<StuActivitylistSignMainViewController>();
        QVERIFY(list);
        QVERIFY(TestSupport::waitFor([&] { return !list->allPager()->rows().isEmpty(); }));
        QVERIFY(ui.tapText(QStringLiteral("历史")));
        QVERIFY(settled());
        auto* his = top<StuActivityRecDetailViewContoller>();
        QVERIFY(his);
        QVERIFY(his->hidesBottomBarWhenPushed());
        QVERIFY(ui.waitForText(QStringLiteral("活动历史")));
        QVERIFY2(TestSupport::waitFor([&] { return his->activityListArray().size() == 10; }),
                 qPrintable(QStringLiteral("%1 rows, %2 asked").arg(his->activityListArray().size()).arg(server.requestCount(ActivityPaths::kStdHistory))));
        QVERIFY(TestSupport::waitFor([&] { return !ProgressHUD::HUDForView(his->view()); }));
        const RowsDetail first = his->activityListArray().first();
        QVERIFY(ui.waitForText(first.activityName.value()));
        TchActivityListTableViewCell* cell = rowCell(ui, first);
        QVERIFY(cell);
        QVERIFY(cell->stateLabel()->text().isEmpty());   // the history shows no state
        ui.screenshot(QStringLiteral("activity_history"));

        QVERIFY(reachEnd(ui, his->mytableView(), ActivityPaths::kStdHistory));
        QVERIFY(TestSupport::waitFor([&] { return his->activityListArray().size() > 10; }));
        his->mytableView()->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0), UITableViewScrollPosition::Top, false);
        ui.pull(his->mytableView(), 80);
        QVERIFY(TestSupport::waitFor([&] { return his->activityListArray().size() == 10; }));
        QCOMPARE(pagesAsked(ActivityPaths::kStdHistory), QList<qint64>({1, 2, 1}));
        QCOMPARE(his->pager()->pageNo(), 1);

        QVERIFY(ui.tap(rowCell(ui, his->activityListArray().at(2))));
        QVERIFY(settled());
        auto* detail = top<StuActivityDetailViewController>();
        QVERIFY(detail);
        QCOMPARE(detail->activityId(), his->activityListArray().at(2).activityId.value());
        QVERIFY(!detail->showSignBtn());
    }

    // A failed first page: the failure toast, then the history closes back to the list.
    void historyFailureCloses()
    {
        server.setHandler(ActivityPaths::kStdHistory, [](const DevRequest&) {
            return DevReply::failure(5500, QStringLiteral("活动服务维护中"));
        });
        auto* root = new UIViewController;
        ScreenDriver ui = show(root);
        auto* his = new StuActivityRecDetailViewContoller;
        nav->pushViewController(his, false);
        QVERIFY(ui.waitForText(QStringLiteral("活动服务维护中")));
        QVERIFY(TestSupport::waitFor([&] { return nav->viewControllers().size() == 1; }, 8000));
    }

    // An empty first page says so once and the screen stays; an empty refresh says nothing.
    void historyEmpty()
    {
        server.setHandler(ActivityPaths::kStdHistory, [](const DevRequest&) {
            return DevReply::success(QJsonObject{{"stdActivitySelfPage", QJsonObject{{"rows", QJsonArray()}}}});
        });
        auto* his = new StuActivityRecDetailViewContoller;
        ScreenDriver ui = showPushed(his);
        QVERIFY(closeAlert(ui, StuActivityRecDetailViewContoller::kEmptyText));
        QCOMPARE(top<StuActivityRecDetailViewContoller>(), his);
        ui.pull(his->mytableView(), 80);
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(ActivityPaths::kStdHistory) == 2; }));
        QVERIFY(TestSupport::waitFor([&] { return !his->mytableView()->isRefreshing(); }));
        QVERIFY(TestSupport::settle());
        QVERIFY(!ui.waitForText(StuActivityRecDetailViewContoller::kEmptyText, 300));
    }

    // An empty term: the list says so at set-up and shows no rows.
    void emptyListAlerts()
    {
        server.setHandler(ActivityPaths::kStdAll, [](const DevRequest&) {
            return DevReply::success(QJsonObject{{"stdActivityAllPage", QJsonObject{{"rows", QJsonArray()}}}});
        });
        ScreenDriver ui = openByMenu("32");
        QVERIFY(closeAlert(ui, ActivityListViewController::kEmptyText));
        QCOMPARE(top<StuActivitylistSignMainViewController>()->schoolTableView()->numberOfRowsInSection(0), 0);
    }

    // An empty page 1 says so: on a pull-down only on the student's left tab, on a tab's press
    // every time, but for the staff's own tab, whose press sends a pull-down of its own that
    // replaces the first load.
    void emptyPagesAlertWhereTheTabAsks_data()
    {
        QTest::addColumn<bool>("staff");
        QTest::addColumn<bool>("mine");
        QTest::addColumn<bool>("alertOnPull");
        QTest::addColumn<bool>("alertOnPress");
        QTest::newRow("student, all") << false << false << true << true;
        QTest::newRow("student, mine") << false << true << false << true;
        QTest::newRow("staff, all") << true << false << false << true;
        QTest::newRow("staff, mine") << true << true << false << false;
    }
    void emptyPagesAlertWhereTheTabAsks()
    {
        QFETCH(bool, staff);
        QFETCH(bool, mine);
        QFETCH(bool, alertOnPull);
        QFETCH(bool, alertOnPress);
        if (staff) loginAs(DemoAccounts::kTeacher);
        ScreenDriver ui = openByMenu(staff ? "31" : "32");
        auto* list = top<ActivityListViewController>();
        QVERIFY(list);
        QVERIFY(TestSupport::waitFor([&] { return !list->allPager()->rows().isEmpty(); }));
        ActivityPager* pager = mine ? list->minePager() : list->allPager();
        UITableView* table = mine ? list->myTableView() : list->schoolTableView();
        if (mine) {
            QVERIFY(ui.tap(list->myBut()));
            QVERIFY(TestSupport::waitFor([&] { return !pager->rows().isEmpty(); }));
        }
        QVERIFY(TestSupport::waitFor([&] { return !ProgressHUD::HUDForView(list->view()); }));
        const QString path = staff ? (mine ? ActivityPaths::kSchSelf : ActivityPaths::kSchAll)
                                   : (mine ? ActivityPaths::kStdSelf : ActivityPaths::kStdAll);
        const QString key = staff ? (mine ? "schActivitySelfPage" : "schActivityAllPage")
                                  : (mine ? "stdActivitySelfPage" : "stdActivityAllPage");
        server.setHandler(path, [key](const DevRequest&) {
            return DevReply::success(QJsonObject{{key, QJsonObject{{"rows", QJsonArray()}}}});
        });
        ui.pull(table, 80);
        QVERIFY(TestSupport::waitFor([&] { return pager->rows().isEmpty() && !table->isRefreshing(); }));
        if (alertOnPull) {
            QVERIFY(closeAlert(ui, ActivityListViewController::kEmptyText));
        } else {
            QVERIFY(!ui.waitForText(ActivityListViewController::kEmptyText, 300));
        }
        const int asked = server.requestCount(path);
        QVERIFY(ui.tap(mine ? list->myBut() : list->schoolBut()));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(path) > asked; }));
        QVERIFY(TestSupport::repliesHandled());
        if (alertOnPress) {
            QVERIFY(closeAlert(ui, ActivityListViewController::kEmptyText));
        } else {
            QVERIFY(TestSupport::settle());
            QVERIFY(!ui.waitForText(ActivityListViewController::kEmptyText, 300));
        }
        QVERIFY(TestSupport::waitFor([&] { return !ProgressHUD::HUDForView(list->view()); }));
    }

    // A session without a student record sends nothing and shows an empty list.
    void noStudentRecord()
    {
        WholeUserInfoService::getInstance().setStudentInfo(std::nullopt);
        ScreenDriver ui = openByMenu("32");
        auto* list = top<StuActivitylistSignMainViewController>();
        QVERIFY(list);
        QVERIFY(ui.waitForText(QStringLiteral("活动列表")));
        QVERIFY(ui.tap(list->myBut()));
        QVERIFY(TestSupport::settle());
        QCOMPARE(server.requestCount(ActivityPaths::kStdAll) + server.requestCount(ActivityPaths::kStdSelf), 0);
        QVERIFY(list->allPager()->rows().isEmpty());
    }

    // ---- the staff list, reached through menu code 31

    void staffList()
    {
        loginAs(DemoAccounts::kTeacher);
        ScreenDriver ui = openByMenu("31");
        auto* list = top<TchActivitylistSignMainViewController>();
        QVERIFY(list);
        QVERIFY(TestSupport::waitFor([&] { return list->allPager()->rows().size() == 10; }));
        QVERIFY(ui.waitForText(list->allPager()->rows().first().activityName.value()));
        QVERIFY(!ui.hasText(QStringLiteral("历史")));
        const auto sent = server.lastRequest(ActivityPaths::kSchAll);
        QCOMPARE(qint64(sent->params.value("userId").toDouble()), DemoAccounts::kTeacher);
        ui.screenshot(QStringLiteral("activity_staff_all"));

        // The own tab: two page-1 requests, the overlay (shown with the press) until the first
        // load's reply.
        QVERIFY(ui.tap(list->myBut()));
        QVERIFY(ProgressHUD::HUDForView(list->view()));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(ActivityPaths::kSchSelf) == 2; }));
        QCOMPARE(pagesAsked(ActivityPaths::kSchSelf), QList<qint64>({1, 1}));
        QVERIFY(TestSupport::waitFor([&] { return !ProgressHUD::HUDForView(list->view()); }));
        QVERIFY(TestSupport::waitFor([&] { return list->minePager()->rows().size() == 10; }));
        QVERIFY(world->createdBy(DemoAccounts::kTeacher).contains(list->minePager()->rows().first().activityId.value()));
        ui.screenshot(QStringLiteral("activity_staff_mine"));
        QVERIFY(reachEnd(ui, list->myTableView(), ActivityPaths::kSchSelf));
        QVERIFY(TestSupport::waitFor([&] { return list->minePager()->rows().size() > 10; }));

        // A row opens the staff detail with the row itself.
        const RowsDetail row = list->minePager()->rows().first();
        list->myTableView()->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0), UITableViewScrollPosition::Top, false);
        QVERIFY(TestSupport::waitFor([&] { return rowCell(ui, row) != nullptr; }));
        QVERIFY(ui.tap(rowCell(ui, row)));
        QVERIFY(settled());
        auto* detail = top<ActivityDetailViewController>();
        QVERIFY(detail);
        QCOMPARE(detail->activityDetailModel().activityId, row.activityId);
        QCOMPARE(detail->activityDetailModel().activityName, row.activityName);
        QVERIFY(ui.waitForText(QStringLiteral("活动详情")));
    }

    // A failed first load of the staff's own tab still takes the overlay away, and changes nothing.
    void staffOverlayGoesOnFailure()
    {
        loginAs(DemoAccounts::kCounselor);
        server.setHandler(ActivityPaths::kSchSelf, [](const DevRequest&) {
            return DevReply::failure(5500, QStringLiteral("活动服务维护中"));
        });
        ScreenDriver ui = openByMenu("31");
        auto* list = top<TchActivitylistSignMainViewController>();
        QVERIFY(list);
        QVERIFY(TestSupport::waitFor([&] { return !list->allPager()->rows().isEmpty(); }));
        QVERIFY(ui.tap(list->myBut()));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(ActivityPaths::kSchSelf) == 2; }));
        QVERIFY(TestSupport::waitFor([&] { return !ProgressHUD::HUDForView(list->view()); }));
        QVERIFY(list->minePager()->rows().isEmpty());
        QVERIFY(!ui.hasText(QStringLiteral("活动服务维护中")));
    }

    // The two cells no screen uses: their look after a layout pass.
    void unusedCells()
    {
        StuActivityCheckTeamsVCCell teams;
        teams.resize(375, 50);
        teams.layoutSubviews();
        QCOMPARE(teams.teamL()->textColor(), Palette::theme());
        QCOMPARE(teams.teamL()->font(), Palette::font(Palette::kFontBody));
        QCOMPARE(teams.contentView()->palette().color(QPalette::Window), Palette::panelSeparator());
        StuActivityRecDetailVCCell plain;
        plain.resize(375, 44);
        plain.layoutSubviews();
        QVERIFY(plain.contentView()->children().isEmpty());
    }
};

QTEST_MAIN(TstActivityScreens)
#include "tst_activity_screens.moc"
