// The approvers' leave lists driven as a user would against the development server's leave
// world: the three paged tabs (pull-down, load-more, tab changes, returns from the detail) and
// the row texts. Scripted replies stand in for failures, empty pages and slow replies.
// Screenshots when SCREENSHOT_DIR is set.
#include "LeaveApproverFixture.h"
#include "support/DemoSchoolServer.h"

class TstLeaveApprovers : public LeaveApproverFixture {
    Q_OBJECT
private slots:
    void initTestCase() { setUpSuite(); }
    void init() { setUpCase(); }
    void cleanup() { tearDownCase(); }

    // ---- the rows

    void rowTexts_data()
    {
        QTest::addColumn<QJsonObject>("json");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("span");
        QTest::addColumn<QString>("reason");
        const QColor light = Palette::textLight();
        QTest::newRow("pending with a deal state")
            << TestSupport::obj(R"({"leaveStatusId":1,"dealStatusId":1,"leaveTypeName":"事假",
                "beginTime":"2016-06-01 08:00:00","endTime":"2016-06-03 18:00:00"})")
            << "待审批" << light << "2016/06/01上午-2016/06/03下午" << "请假事由: 事假";
        QTest::newRow("pending without a deal state")
            << TestSupport::obj(R"({"leaveStatusId":1,"leaveTypeName":"病假",
                "beginTime":"2016-06-01 00:00:00","endTime":"2016-06-01 12:30:00"})")
            << "待处理" << light << "2016/06/01上午-2016/06/01上午" << "请假事由: 病假";
        QTest::newRow("agreed") << TestSupport::obj(R"({"leaveStatusId":2,"dealStatusId":2,"leaveTypeName":"事假",
                "beginTime":"2016-06-01 11:59:59","endTime":"2016-06-02 12:00:00"})")
                                << "通过" << Palette::theme() << "2016/06/01上午-2016/06/02上午" << "请假事由: 事假";
        QTest::newRow("refused in pure red") << TestSupport::obj(R"({"leaveStatusId":3,"leaveTypeName":"事假",
                "beginTime":"2016-06-01 08:00:00","endTime":"2016-06-01 18:00:00"})")
                                             << "拒绝" << QColor(Qt::red) << "2016/06/01上午-2016/06/01下午"
                                             << "请假事由: 事假";
        QTest::newRow("no type, no times, unknown state")
            << TestSupport::obj(R"({"leaveStatusId":4,"beginTime":"not a time"})") << "" << light << "-"
            << "请假事由: ";
    }

    void rowTexts()
    {
        QFETCH(QJsonObject, json);
        QFETCH(QString, state);
        QFETCH(QColor, color);
        QFETCH(QString, span);
        QFETCH(QString, reason);
        const auto parsed = LeaderAskLeaveCheckDetail::fromJsonObject(json);
        QVERIFY(parsed);
        LeaderCheckAskLeaveTableViewCell cell;
        cell.resize(375, 91);
        cell.setCellModel(*parsed);
        QCOMPARE(cell.detailStateL()->text(), state);
        QCOMPARE(cell.detailStateL()->textColor(), color);
        QCOMPARE(cell.detailContentL()->text(), span);
        QCOMPARE(cell.resonTextL()->text(), reason);
        QCOMPARE(cell.detailContentL()->textColor(), Palette::textLight());
    }

    // ---- paging against the world

    void pagesTabsAndReturnsSendWhatTheyShould()
    {
        ScreenDriver ui;
        auto* list = openLists(ui, kCounselor);
        QVERIFY(list);
        QCOMPARE(list->title(), QStringLiteral("请假申请"));
        QCOMPARE(list->rowsOf(Tab::All).size(), 15);
        const auto first = server.lastRequest(LeavePaths::kAll);
        QVERIFY(first);
        QCOMPARE(first->params.value("pageNo").toInteger(), 1);
        QCOMPARE(first->params.value("pageSize").toInteger(), 15);
        QCOMPARE(first->params.value("queryPara").toObject(),
                 (QJsonObject{{"termId", LeaveWorld::kTermId}, {"userId", kCounselor}}));
        UITableView* all = list->tableOf(Tab::All);
        QCOMPARE(all->height(), UIMetrics::kScreenHeight - 97);
        QCOMPARE(all->width(), UIMetrics::kScreenWidth);
        QCOMPARE(all->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)).height(), 91.0);
        QCOMPARE(list->lineOnT()->geometry().center().x(), UIMetrics::kScreenWidth / 6);
        QCOMPARE(list->lineOnT()->height(), 2);
        QCOMPARE(list->buttonOf(Tab::All)->titleColorForState(), Palette::theme());
        ui.screenshot(QStringLiteral("leave_approver_all"));

        // Load-more: pages 2 and 3 with the same size and query; the counselor has more than two pages.
        QVERIFY(loadMore(ui, all, LeavePaths::kAll));
        QVERIFY(TestSupport::waitFor([&] { return list->rowsOf(Tab::All).size() == 30; }));
        QCOMPARE(sentPage(LeavePaths::kAll), 2);
        QCOMPARE(server.lastRequest(LeavePaths::kAll)->params.value("pageSize").toInteger(), 15);
        // The load-more control ends with its page, so the next pull can ask again.
        QVERIFY(TestSupport::waitFor([&] { return !all->isLoadingMore(); }));
        QVERIFY(loadMore(ui, all, LeavePaths::kAll));
        QVERIFY(TestSupport::waitFor([&] { return list->rowsOf(Tab::All).size() > 30; }));
        QCOMPARE(sentPage(LeavePaths::kAll), 3);
        QCOMPARE(list->pageNo(Tab::All), 3);

        // A tab change asks the new tab for page 1, not page 4; only its table shows.
        const int waitingBefore = server.requestCount(LeavePaths::kWaiting);
        QVERIFY(ui.tapText(QStringLiteral("未处理")));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(LeavePaths::kWaiting) == waitingBefore + 1; }));
        QVERIFY(TestSupport::waitFor([&] { return !list->rowsOf(Tab::Waiting).isEmpty(); }));
        QCOMPARE(sentPage(LeavePaths::kWaiting), 1);
        QCOMPARE(list->selectedTab(), Tab::Waiting);
        QVERIFY(list->tableOf(Tab::Waiting)->isVisible());
        QVERIFY(!list->tableOf(Tab::All)->isVisible());
        QCOMPARE(list->lineOnT()->geometry().center().x(), UIMetrics::kScreenWidth / 2);
        // Waiting rows carry the note to answer.
        for (const auto& r : list->rowsOf(Tab::Waiting)) QVERIFY(r.curNoteId);
        ui.screenshot(QStringLiteral("leave_approver_waiting"));

        // The pull-down belongs to the selected table now: page 1 again, no overlay.
        ui.pull(list->tableOf(Tab::Waiting), 90);
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(LeavePaths::kWaiting) == waitingBefore + 2; }));
        QCOMPARE(sentPage(LeavePaths::kWaiting), 1);

        QVERIFY(ui.tapText(QStringLiteral("已处理")));
        QVERIFY(TestSupport::waitFor([&] { return !list->rowsOf(Tab::Dealt).isEmpty(); }));
        QCOMPARE(sentPage(LeavePaths::kDealed), 1);
        QCOMPARE(list->lineOnT()->geometry().center().x(), 5 * UIMetrics::kScreenWidth / 6);
        for (const auto& r : list->rowsOf(Tab::Dealt)) QVERIFY(!r.curNoteId);
        ui.screenshot(QStringLiteral("leave_approver_dealt"));

        // A row opens its detail with its ids; coming back shows the all tab's first page.
        const LeaderAskLeaveCheckDetail tapped = list->rowsOf(Tab::Dealt).first();
        const int allBefore = server.requestCount(LeavePaths::kAll);
        UITableViewCell* cell = list->tableOf(Tab::Dealt)->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0));
        QVERIFY(cell && ui.tap(cell));
        QVERIFY(settled());
        auto* detail = top<LeaderCheckStuAskLeaveDetailViewController>();
        QVERIFY(detail);
        QCOMPARE(detail->leaveId(), tapped.leaveId.value_or(-1));
        QCOMPARE(detail->stdId(), tapped.stdId.value_or(-1));
        QVERIFY(!detail->curNoteId());
        QVERIFY(detail->hidesBottomBarWhenPushed());
        QVERIFY(ui.tapText(QStringLiteral("返回")));
        QVERIFY(settled());
        QCOMPARE(top<LeaderCheckStuAskLeaveViewController>(), list);
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(LeavePaths::kAll) == allBefore + 1; }));
        QCOMPARE(sentPage(LeavePaths::kAll), 1);
        QCOMPARE(list->selectedTab(), Tab::All);
        QVERIFY(list->tableOf(Tab::All)->isVisible());
        QVERIFY(!list->tableOf(Tab::Dealt)->isVisible());
        QVERIFY(TestSupport::waitFor([&] { return list->rowsOf(Tab::All).size() == 15; }));
    }

    // The approver's road from home: the tile "请假" opens the lists over the main tab bar,
    // which hides. In each tab the rows are that tab's; a request opened from it and closed
    // again brings the lists back (on "全部", as every appearance does) with the bar still
    // hidden and the lists reaching the window's bottom edge.
    void theTabBarStaysHiddenUnderTheListsAfterARequest()
    {
        auto& session = WholeUserInfoService::getInstance();
        SysUserInfoBO staff;
        staff.userType = 2;
        session.setSysUserInfo(staff);
        TermInfoBO term;
        term.termId = LeaveWorld::kTermId;
        session.setCurTerm(term);
        // The app's router and base screen hooks, as the app delegate installs them.
        AppDelegate::installScreenHooks();
        const auto restore = qScopeGuard([&session] {
            session.setSysUserInfo(std::nullopt);
            session.setCurTerm(std::nullopt);
            ScreenRouter::install(nullptr);
            BaseScreenHooks::setCurViewControllerHandler({});
            BaseScreenHooks::setGoBackToLoginHandler({});
        });
        window = std::make_unique<UIWindow>();
        auto* tabs = new MainTabBarViewController;
        window->setRootViewController(tabs);
        window->resize(375, 667);
        window->show();
        nav = qobject_cast<UINavigationController*>(tabs->viewControllers().at(0));
        QVERIFY(nav);
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(QStringLiteral("请假")));
        QVERIFY(!tabs->isTabBarHidden());
        QVERIFY(ui.tapText(QStringLiteral("请假")));
        QVERIFY(settled());
        QVERIFY(ui.waitForText(QStringLiteral("请假申请")));

        // The rows in view, top to bottom.
        const auto shownRows = [this] {
            QList<LeaderCheckAskLeaveTableViewCell*> cells;
            for (auto* c : window->findChildren<LeaderCheckAskLeaveTableViewCell*>()) {
                const QRect r(c->mapTo(window.get(), QPoint(0, 0)), c->size());
                if (c->isVisibleTo(window.get()) && window->rect().intersects(r)) cells << c;
            }
            const auto top = [this](QWidget* c) { return c->mapTo(window.get(), QPoint(0, 0)).y(); };
            std::sort(cells.begin(), cells.end(), [&](auto* a, auto* b) { return top(a) < top(b); });
            return cells;
        };
        const auto shownStates = [&] {
            QStringList states;
            for (auto* c : shownRows()) states << c->detailStateL()->text();
            return states;
        };
        // What leads back on the bar: its back button, or the screen's own back item.
        const auto tapBack = [this, &ui] {
            const QList<QWidget*> left = nav->navigationBar()->leftWidgets();
            return !left.isEmpty() && ui.tap(left.first());
        };
        // What each tab's rows show: all of them, those waiting for this approver (every one
        // pending), and those this approver has dealt with (some decided, others pending with
        // the next approver).
        const QSet<QString> waiting{QStringLiteral("待审批"), QStringLiteral("待处理")};
        const QSet<QString> decided{QStringLiteral("通过"), QStringLiteral("拒绝")};
        using Rule = std::function<bool(const QStringList&)>;
        const QList<std::pair<QString, Rule>> tabsToWalk{
            {QStringLiteral("全部"), [](const QStringList&) { return true; }},
            {QStringLiteral("未处理"),
             [&](const QStringList& shown) {
                 return std::all_of(shown.begin(), shown.end(), [&](const QString& t) { return waiting.contains(t); });
             }},
            {QStringLiteral("已处理"), [&](const QStringList& shown) {
                 return std::any_of(shown.begin(), shown.end(), [&](const QString& t) { return decided.contains(t); });
             }}};
        for (const auto& [caption, rule] : tabsToWalk) {
            // Once the spinner of the lists' load has gone.
            QVERIFY(TestSupport::waitFor([&] { return ui.tapText(caption); }));
            QVERIFY(TestSupport::repliesHandled());
            QVERIFY2(TestSupport::waitFor([&] { return !shownStates().isEmpty() && rule(shownStates()); }),
                     qPrintable(caption + QLatin1Char(' ') + shownStates().join(' ')));
            QVERIFY(tabs->isTabBarHidden());
            QVERIFY(ui.tap(shownRows().first()));
            QVERIFY(settled());
            QVERIFY(ui.waitForText(QStringLiteral("请假详情")));
            QVERIFY(tabs->isTabBarHidden());
            QVERIFY(tapBack());
            QVERIFY(settled());
            QVERIFY(ui.waitForText(QStringLiteral("请假申请")));
            QVERIFY(tabs->isTabBarHidden());
            QVERIFY(!tabs->tabBar()->isVisible());
            UIViewController* lists = nav->topViewController();
            QCOMPARE(lists->view()->mapTo(window.get(), QPoint(0, lists->view()->height())).y(), window->height());
            // The lists load again on their return.
            QVERIFY(TestSupport::repliesHandled());
            QVERIFY(TestSupport::waitFor([&] { return !shownRows().isEmpty(); }));
        }
        ui.screenshot(QStringLiteral("leave_approver_back_without_tab_bar"));

        // Back home, the bar shows again.
        QVERIFY(tapBack());
        QVERIFY(settled());
        QVERIFY(TestSupport::waitFor([&] { return !tabs->isTabBarHidden(); }));
        QVERIFY(tabs->tabBar()->isVisible());
    }

    void anAgreedRequestBringsTheListBackToIt_data()
    {
        QTest::addColumn<bool>("onFirstPage");   // the request is listed on the first page
        QTest::newRow("on the first page, two new requests above it") << true;
        QTest::newRow("past the first page") << false;
    }
    // 处理 → 同意 on a request deep in the all tab: back on the lists (loaded again from their
    // first page, and the pages after it up to the request's) the user sees that request where
    // it stood; not the old offset among other requests, nor the top or the end.
    void anAgreedRequestBringsTheListBackToIt()
    {
        QFETCH(bool, onFirstPage);
        const auto waiting = waitingFor(kCounselor);
        QVERIFY(waiting);
        QJsonObject real = row(QStringLiteral("王同学"), waiting->first.leaveId);
        real["stdId"] = waiting->first.stdId;
        real["curNoteId"] = waiting->second;
        // The pages: made-up requests, the world's waiting one among them.
        const auto rowsOf = [&](int first, int count) {
            QJsonArray rows;
            for (int i = 0; i < count; ++i) rows.append(row(QStringLiteral("甲") + QString::number(first + i), 8000 + first + i));
            return rows;
        };
        auto pages = std::make_shared<QHash<qint64, QJsonArray>>();
        QJsonArray one = rowsOf(0, 15), two = rowsOf(15, 15);
        if (onFirstPage) one.replace(5, real);
        else two.replace(3, real);
        pages->insert(1, one);
        pages->insert(2, two);
        server.setHandler(LeavePaths::kAll, [pages](const DevRequest& r) {
            const QJsonArray rows = pages->value(r.params.value("pageNo").toInteger());
            return DevReply::success(QJsonObject{{"leaveApplicationAllPage",
                                                  QJsonObject{{"pageNo", 1}, {"pageSize", 15}, {"total", 30}, {"rows", rows}}}});
        });
        ScreenDriver ui;
        auto* list = openLists(ui, kCounselor);
        QVERIFY(list);
        UITableView* all = list->tableOf(Tab::All);
        if (!onFirstPage) {
            QVERIFY(loadMore(ui, all, LeavePaths::kAll));
            QVERIFY(TestSupport::waitFor([&] { return list->rowsOf(Tab::All).size() == 30; }));
            QVERIFY(TestSupport::waitFor([&] { return !all->isLoadingMore(); }));
        }
        const int index = onFirstPage ? 5 : 18;
        const NSIndexPath at = NSIndexPath::indexPathForRow(index, 0);
        all->scrollToRowAtIndexPath(at, UITableViewScrollPosition::Middle, false);
        QVERIFY(TestSupport::settle());
        UITableViewCell* cell = all->cellForRowAtIndexPath(at);
        QVERIFY(cell);
        const double shownAt = all->rectForRowAtIndexPath(at).top() - all->contentOffset().y();
        QVERIFY(ui.tap(cell));
        QVERIFY(settled());
        auto* detail = top<LeaderCheckStuAskLeaveDetailViewController>();
        QVERIFY(detail);
        QCOMPARE(detail->leaveId(), waiting->first.leaveId);
        QVERIFY(TestSupport::waitFor([&] { return detail->modelTrans().has_value(); }));
        // Meanwhile two new requests come first; the first page may no longer reach this one.
        QJsonArray newer = rowsOf(100, 2);
        for (const QJsonValue& v : pages->value(1)) newer.append(v);
        while (newer.size() > 15) newer.removeLast();
        pages->insert(1, newer);
        QVERIFY(ui.tapText(QStringLiteral("处理")));
        QVERIFY(ui.waitForText(QStringLiteral("同意")));
        QVERIFY(ui.tapText(QStringLiteral("同意")));
        QVERIFY(ui.waitForText(QStringLiteral("假条已经处理成功")));
        const int allBefore = server.requestCount(LeavePaths::kAll);
        QVERIFY(ui.tapText(QStringLiteral("确定")));
        QVERIFY(settled());
        QVERIFY(TestSupport::waitFor([&] { return top<LeaderCheckStuAskLeaveViewController>() == list; }));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(LeavePaths::kAll) > allBefore; }));
        QVERIFY(TestSupport::repliesHandled());
        // Past the first page, the page after it is loaded again to find the request.
        const int rows = onFirstPage ? 15 : 30;
        QVERIFY(TestSupport::waitFor([&] { return list->rowsOf(Tab::All).size() == rows && list->rowsOf(Tab::All).first().leaveId == 8100; }));
        QVERIFY(TestSupport::repliesHandled());
        QVERIFY(TestSupport::settle());
        const int now = onFirstPage ? index + 2 : index;
        QCOMPARE(list->rowsOf(Tab::All).at(now).leaveId, waiting->first.leaveId);
        QCOMPARE(all->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(now, 0)).top() - all->contentOffset().y(), shownAt);
        ui.screenshot(onFirstPage ? QStringLiteral("leave_approver_back_at_the_request") : QStringLiteral("leave_approver_back_at_the_request_on_page_two"));
    }

    // The same against the demo school as the devserver program serves it (its seeded term,
    // its relay and its notices): its all tab lists the counselor's requests without the
    // waiting step's note (only 未处理 carries it, so 处理 shows from there alone); the 8th row
    // of the first page opened and left, the lists come back with that request where it stood.
    void theDemoSchoolsAllTabComesBackToTheOpenedRequest()
    {
        DemoSchoolServer demo;
        QString why;
        QVERIFY2(demo.start(QStringLiteral(SA_DEVSERVER_FIXTURES), &why), qPrintable(why));
        AppConfig::instance().setBaseUrl(demo.server.baseUrl());
        const auto back = qScopeGuard([this] { AppConfig::instance().setBaseUrl(server.baseUrl()); });
        NSUserDefaultUtil::storeOSKToken(demo.server.openSession(kCounselor));
        ScreenDriver ui;
        auto* list = openLists(ui, kCounselor);
        QVERIFY(list);
        QVERIFY(TestSupport::repliesHandled());
        QVERIFY(TestSupport::settle());
        UITableView* all = list->tableOf(Tab::All);
        QVERIFY2(list->rowsOf(Tab::All).size() >= 8, qPrintable(QString::number(list->rowsOf(Tab::All).size())));
        const qint64 leaveId = list->rowsOf(Tab::All).at(7).leaveId.value_or(0);
        const NSIndexPath at = NSIndexPath::indexPathForRow(7, 0);
        all->scrollToRowAtIndexPath(at, UITableViewScrollPosition::Middle, false);
        QVERIFY(TestSupport::settle());
        QVERIFY(all->contentOffset().y() > 0);
        const double shownAt = all->rectForRowAtIndexPath(at).top() - all->contentOffset().y();
        QVERIFY(ui.tap(all->cellForRowAtIndexPath(at)));
        QVERIFY(settled());
        auto* detail = top<LeaderCheckStuAskLeaveDetailViewController>();
        QVERIFY(detail);
        QCOMPARE(detail->leaveId(), leaveId);
        QVERIFY(TestSupport::waitFor([&] { return detail->modelTrans().has_value(); }));
        const int allBefore = demo.server.requestCount(LeavePaths::kAll);
        const QList<QWidget*> left = nav->navigationBar()->leftWidgets();
        QVERIFY(!left.isEmpty() && ui.tap(left.first()));
        QVERIFY(settled());
        QVERIFY(TestSupport::waitFor([&] { return top<LeaderCheckStuAskLeaveViewController>() == list; }));
        QVERIFY(TestSupport::waitFor([&] { return demo.server.requestCount(LeavePaths::kAll) > allBefore; }));
        QVERIFY(TestSupport::repliesHandled());
        QVERIFY(TestSupport::settle());
        QCOMPARE(list->rowsOf(Tab::All).at(7).leaveId.value_or(0), leaveId);
        QCOMPARE(all->rectForRowAtIndexPath(at).top() - all->contentOffset().y(), shownAt);
        ui.screenshot(QStringLiteral("leave_approver_demo_back_at_the_request"));
        window.reset();
        nav = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void aFailedOrEmptyLoadMoreAsksTheSamePageAgain()
    {
        QList<qint64> asked;
        int secondPageCalls = 0;
        server.setHandler(LeavePaths::kAll, [&](const DevRequest& r) {
            const qint64 pageNo = r.params.value("pageNo").toInteger();
            asked << pageNo;
            if (pageNo == 1) return page(LeavePaths::kAll, QStringLiteral("甲"), 15);
            if (pageNo == 2) {
                switch (secondPageCalls++) {
                case 0: return DevReply::failure(500, QStringLiteral("服务器维护中"));
                case 1: return page(LeavePaths::kAll, QStringLiteral("乙"), 0);
                default: return page(LeavePaths::kAll, QStringLiteral("乙"), 15);
                }
            }
            return page(LeavePaths::kAll, QStringLiteral("丙"), 0);
        });
        ScreenDriver ui;
        auto* list = openLists(ui, kCounselor);
        QVERIFY(list);
        UITableView* all = list->tableOf(Tab::All);

        // Failed: the toast with the server's message; the rows and the page stay.
        QVERIFY(loadMore(ui, all, LeavePaths::kAll));
        QVERIFY(ui.waitForText(QStringLiteral("服务器维护中")));
        QCOMPARE(list->rowsOf(Tab::All).size(), 15);
        QCOMPARE(list->pageNo(Tab::All), 1);
        QVERIFY(ui.waitForTextGone(QStringLiteral("服务器维护中")));

        // Empty: nothing shown, the page stays.
        QVERIFY(loadMore(ui, all, LeavePaths::kAll));
        QVERIFY(TestSupport::waitFor([&] { return asked.size() == 3; }));
        QVERIFY(TestSupport::settle());
        QVERIFY(!ui.hasText(QStringLiteral("没有数据可供查看")));
        QCOMPARE(list->rowsOf(Tab::All).size(), 15);

        // The retry asks for the same page, which now brings rows.
        QVERIFY(loadMore(ui, all, LeavePaths::kAll));
        QVERIFY(TestSupport::waitFor([&] { return list->rowsOf(Tab::All).size() == 30; }));
        QCOMPARE(list->pageNo(Tab::All), 2);
        QVERIFY(loadMore(ui, all, LeavePaths::kAll));
        QVERIFY(TestSupport::waitFor([&] { return asked.size() == 5; }));
        QCOMPARE(asked, (QList<qint64>{1, 2, 2, 2, 3}));
    }

    void emptyAndFailedFirstPages()
    {
        int calls = 0;
        server.setHandler(LeavePaths::kAll, [&](const DevRequest&) {
            return ++calls == 1 ? page(LeavePaths::kAll, QStringLiteral("甲"), 3) : page(LeavePaths::kAll, {}, 0);
        });
        server.setHandler(LeavePaths::kWaiting, [](const DevRequest&) {
            return DevReply::failure(500, QStringLiteral("审批数据读取失败"));
        });
        server.setHandler(LeavePaths::kDealed, [](const DevRequest&) {
            return DevReply::failure(500, QStringLiteral("刷新失败"));
        });
        ScreenDriver ui;
        auto* list = openLists(ui, kCounselor);
        QVERIFY(list);
        // A failed tab load keeps that tab's rows and shows the toast.
        QVERIFY(ui.tapText(QStringLiteral("未处理")));
        QVERIFY(ui.waitForText(QStringLiteral("审批数据读取失败")));
        QVERIFY(ui.waitForTextGone(QStringLiteral("审批数据读取失败")));
        QCOMPARE(list->rowsOf(Tab::All).size(), 3);
        // A pull-down refreshing to an empty page says so; its failure shows an alert.
        QVERIFY(ui.tapText(QStringLiteral("全部")));
        QVERIFY(ui.waitForText(QStringLiteral("没有数据可供查看")));
        QVERIFY(ui.tapText(QStringLiteral("确定")));
        QVERIFY(ui.waitForTextGone(QStringLiteral("没有数据可供查看")));
        QCOMPARE(list->rowsOf(Tab::All).size(), 0);
        QVERIFY(ui.tapText(QStringLiteral("已处理")));
        QVERIFY(ui.waitForText(QStringLiteral("刷新失败")));
        QVERIFY(ui.waitForTextGone(QStringLiteral("刷新失败")));
        ui.pull(list->tableOf(Tab::Dealt), 90);
        QVERIFY(ui.waitForText(QStringLiteral("刷新失败")));
        QVERIFY(presented());
        QVERIFY(ui.tapText(QStringLiteral("确定")));
        QVERIFY(TestSupport::waitFor([&] { return !presented(); }));
    }

    // Each tab pages its own rows: the waiting tab paged to its page 2, left for the all tab
    // (paged on to page 3) and chosen again with a first page that fails, keeps its 30 rows and
    // asks next for its own page 3, not for a page that the tabs' shared count gives.
    void eachTabPagesItsOwnRows()
    {
        int waitingFirsts = 0;
        server.setHandler(LeavePaths::kWaiting, [&](const DevRequest& r) {
            const qint64 pageNo = r.params.value("pageNo").toInteger();
            if (pageNo == 1 && ++waitingFirsts > 1) return DevReply::failure(500, QStringLiteral("审批数据读取失败"));
            return page(LeavePaths::kWaiting, QStringLiteral("乙%1-").arg(pageNo), 15);
        });
        server.setHandler(LeavePaths::kAll, [&](const DevRequest& r) {
            return page(LeavePaths::kAll, QStringLiteral("甲%1-").arg(r.params.value("pageNo").toInteger()), 15);
        });
        ScreenDriver ui;
        auto* list = openLists(ui, kCounselor);
        QVERIFY(list);
        const auto overlayGone = [list] {
            return TestSupport::waitFor([list] {
                const auto huds = list->view()->findChildren<ProgressHUD*>();
                return std::none_of(huds.begin(), huds.end(), [](ProgressHUD* h) { return h->isVisible(); });
            });
        };
        const auto pageTo = [&](Tab tab, const QString& path, int rows) {
            return loadMore(ui, list->tableOf(tab), path)
                   && TestSupport::waitFor([&] { return list->rowsOf(tab).size() == rows; }) && overlayGone();
        };
        QVERIFY(overlayGone());
        QVERIFY(ui.tapText(QStringLiteral("未处理")));
        QVERIFY(TestSupport::waitFor([&] { return list->rowsOf(Tab::Waiting).size() == 15; }) && overlayGone());
        QVERIFY(pageTo(Tab::Waiting, LeavePaths::kWaiting, 30));
        QCOMPARE(list->pageNo(Tab::Waiting), 2);

        QVERIFY(ui.tapText(QStringLiteral("全部")));
        QVERIFY(TestSupport::waitFor([&] { return list->rowsOf(Tab::All).size() == 15; }) && overlayGone());
        QVERIFY(pageTo(Tab::All, LeavePaths::kAll, 30));
        QVERIFY(pageTo(Tab::All, LeavePaths::kAll, 45));
        QCOMPARE(sentPage(LeavePaths::kAll), 3);

        QVERIFY(ui.tapText(QStringLiteral("未处理")));
        QVERIFY(ui.waitForText(QStringLiteral("审批数据读取失败")));
        QVERIFY(ui.waitForTextGone(QStringLiteral("审批数据读取失败")));
        QCOMPARE(list->rowsOf(Tab::Waiting).size(), 30);
        QVERIFY(pageTo(Tab::Waiting, LeavePaths::kWaiting, 45));
        QCOMPARE(sentPage(LeavePaths::kWaiting), 3);
        QCOMPARE(list->rowsOf(Tab::Waiting).last().stdName, std::optional<QString>(QStringLiteral("乙3-14")));
    }

    void aLateReplyForALeftTabNeverShows()
    {
        int waitingCalls = 0;
        int allCalls = 0;
        server.setHandler(LeavePaths::kWaiting, [&](const DevRequest&) {
            return ++waitingCalls == 1 ? page(LeavePaths::kWaiting, QStringLiteral("乙"), 5)
                                       : delayed(page(LeavePaths::kWaiting, QStringLiteral("迟到"), 9), 300);
        });
        server.setHandler(LeavePaths::kAll, [&](const DevRequest&) {
            return ++allCalls == 1 ? page(LeavePaths::kAll, QStringLiteral("甲"), 3)
                                   : delayed(page(LeavePaths::kAll, QStringLiteral("丙"), 2), 900);
        });
        ScreenDriver ui;
        auto* list = openLists(ui, kCounselor);
        QVERIFY(list);
        QVERIFY(ui.tapText(QStringLiteral("未处理")));
        QVERIFY(ui.waitForText(QStringLiteral("乙0")));
        // A pull-down (no overlay), then the user leaves for the all tab before its reply.
        ui.pull(list->tableOf(Tab::Waiting), 90);
        QVERIFY(TestSupport::waitFor([&] { return waitingCalls == 2; }));
        QVERIFY(ui.tapText(QStringLiteral("全部")));
        QVERIFY(ui.waitForText(QStringLiteral("丙0")));
        QVERIFY(TestSupport::settle());
        QCOMPARE(list->selectedTab(), Tab::All);
        QCOMPARE(list->rowsOf(Tab::All).size(), 2);
        QCOMPARE(list->tableOf(Tab::All)->numberOfRowsInSection(0), 2);
        QCOMPARE(list->rowsOf(Tab::Waiting).size(), 5);
        QVERIFY(!ui.hasText(QStringLiteral("迟到0")));
        QVERIFY(!presented());
    }
};

SA_TEST_MAIN(TstLeaveApprovers)
#include "tst_leave_approvers.moc"
