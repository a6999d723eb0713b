// The staff's re-sign lists driven as a teacher or counselor would, headless, against the
// devserver library with its dormitory check and re-sign worlds (scripted replies where a case
// needs one): the shared list over its four screens (the first request and its JSON kinds, the
// request after each sort choice, the failure roads of the first page, refresh and load-more, a
// failed load-more asked again, the empty state), quick agree with a reload between the tap and
// the reply, and the whole road from the pending list to the handled list.
#include "ResignDecideFixture.h"

namespace resigndecide {

class TstResignDecide : public ResignDecideFixture {
    Q_OBJECT
private slots:
    void initTestCase() { setUpSuite(); }
    void init() { setUpCase(); }
    void cleanup() { tearDownCase(); }

    // ---- the list base over its four screens ----

    void listRequestsAndSort_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("history");
        QTest::newRow("teacher pending") << int(CourseNow) << "上课补签" << true;
        QTest::newRow("teacher handled") << int(CourseThen) << "历史记录" << false;
        QTest::newRow("counselor pending") << int(DormNow) << "寝室补签" << true;
        QTest::newRow("counselor handled") << int(DormThen) << "寝室补签" << false;
    }
    // The first request's parameters and JSON kinds, then the request after each sort choice.
    void listRequestsAndSort()
    {
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(bool, history);
        ScreenDriver ui;
        AgainSignListViewController* list = openList(ui, kind);
        QVERIFY(list);
        QCOMPARE(list->title(), title);
        QCOMPARE(list->navigationItem()->rightBarButtonItem() != nullptr, history);
        const QString path = rdListPath(kind);
        const auto expected = [&](bool earliest) {
            if (rdCourse(kind)) {
                return QJsonObject{{"staffId", 601}, {"termId", 31}, {"pageNo", 1}, {"pageSize", 10},
                                   {"orderType", earliest ? 1 : 2}};
            }
            QJsonObject para{{"userId", 20002}};
            if (earliest) para["timeSortType"] = 1;
            return QJsonObject{{"queryPara", para}, {"pageNo", 1}, {"pageSize", 10}};
        };
        const QJsonObject first = server.lastRequest(path)->params;
        QCOMPARE(first, expected(true));
        // Numbers go as JSON numbers, never texts.
        for (const QString& key : {"pageNo", "pageSize"}) QVERIFY(first.value(key).isDouble());
        if (rdCourse(kind)) {
            for (const QString& key : {"staffId", "termId", "orderType"}) QVERIFY(first.value(key).isDouble());
        } else {
            QVERIFY(first.value("queryPara").toObject().value("userId").isDouble());
            QVERIFY(first.value("queryPara").toObject().value("timeSortType").isDouble());
        }
        QCOMPARE(list->chooseBtn()->currentTitle(), QStringLiteral("时间最早"));
        QVERIFY(list->chooseBtn()->isVisible());
        QVERIFY(!list->warnLabel()->isVisible());

        // Open the chooser: two rows, the order in force in green.
        QVERIFY(ui.tap(list->chooseBtn()));
        QVERIFY(list->chooseTabView()->isVisible());
        auto* earliestRow = cellAt<CounselorChooseTimeBtnTableViewCell>(list->chooseTabView(), 0);
        auto* latestRow = cellAt<CounselorChooseTimeBtnTableViewCell>(list->chooseTabView(), 1);
        QVERIFY(earliestRow && latestRow);
        QCOMPARE(rdText(earliestRow->chooseTitleL()), QStringLiteral("  时间最早"));
        QCOMPARE(rdText(latestRow->chooseTitleL()), QStringLiteral("  时间最晚"));
        QCOMPARE(earliestRow->chooseTitleL()->textColor(), Palette::theme());
        QCOMPARE(latestRow->chooseTitleL()->textColor(), Palette::textDark());
        QCOMPARE(list->heightForRowAtIndexPath(list->chooseTabView(), NSIndexPath::indexPathForRow(1, 0)), 36.0);
        // What the open chooser draws: each row a white strip holding its title in its colour,
        // on the grey ground that shows as the row's last line.
        const QImage drawn = list->chooseTabView()->grab().toImage();
        for (auto* row : {earliestRow, latestRow}) {
            const QRect r = row->geometry();
            const int x = r.right() - 4;
            QCOMPARE(drawn.pixelColor(x, r.bottom()), Palette::panelSeparator());
            QCOMPARE(drawn.pixelColor(x, r.center().y()), Palette::panel());
            const QColor title = row->chooseTitleL()->textColor();
            int titlePixels = 0;
            for (int y = r.top(); y < r.bottom(); ++y) {
                for (int px = r.left(); px < r.center().x(); ++px) {
                    const QColor c = drawn.pixelColor(px, y);
                    // Anti-aliased glyphs: count the pixels near the title's own colour.
                    titlePixels += qAbs(c.red() - title.red()) + qAbs(c.green() - title.green())
                                       + qAbs(c.blue() - title.blue()) < 60;
                }
            }
            QVERIFY2(titlePixels > 20, qPrintable(rdText(row->chooseTitleL())));
        }
        if (kind == CourseNow) ui.screenshot("resign_teacher_sort_chooser");

        int count = server.requestCount(path);
        QVERIFY(ui.tap(latestRow));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(path) == count + 1; }));
        QCOMPARE(server.lastRequest(path)->params, expected(false));
        QVERIFY(!list->chooseTabView()->isVisible());
        QVERIFY(!list->isClickeBtn());
        QCOMPARE(list->chooseBtn()->currentTitle(), QStringLiteral("时间最晚"));
        QVERIFY(overlaysGone(list));

        // The order already in force loads again too.
        count = server.requestCount(path);
        QVERIFY(ui.tap(list->chooseBtn()));
        latestRow = cellAt<CounselorChooseTimeBtnTableViewCell>(list->chooseTabView(), 1);
        QCOMPARE(latestRow->chooseTitleL()->textColor(), Palette::theme());
        QVERIFY(ui.tap(latestRow));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(path) == count + 1; }));
        QCOMPARE(server.lastRequest(path)->params, expected(false));
        QVERIFY(overlaysGone(list));

        // And back to the earliest first.
        count = server.requestCount(path);
        QVERIFY(ui.tap(list->chooseBtn()));
        QVERIFY(ui.tap(cellAt<CounselorChooseTimeBtnTableViewCell>(list->chooseTabView(), 0)));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(path) == count + 1; }));
        QCOMPARE(server.lastRequest(path)->params, expected(true));
        QCOMPARE(list->chooseBtn()->currentTitle(), QStringLiteral("时间最早"));
    }

    void failurePolicy_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("shows");   // "toast", "alert" (closing the list) or "nothing"
        QTest::newRow("teacher pending, first page") << int(CourseNow) << "first" << "toast";
        QTest::newRow("teacher handled, first page") << int(CourseThen) << "first" << "alert";
        QTest::newRow("counselor pending, first page") << int(DormNow) << "first" << "nothing";
        QTest::newRow("counselor handled, first page") << int(DormThen) << "first" << "toast";
        for (int kind : {CourseNow, CourseThen, DormNow, DormThen}) {
            const char* names[] = {"teacher pending", "teacher handled", "counselor pending", "counselor handled"};
            QTest::newRow(qPrintable(QStringLiteral("%1, refresh").arg(names[kind]))) << kind << "refresh" << "nothing";
            QTest::newRow(qPrintable(QStringLiteral("%1, load-more").arg(names[kind])))
                << kind << "more" << (kind == DormNow ? "nothing" : "toast");
        }
    }
    // What a failed first page, refresh and load-more show; the rows already shown stay.
    void failurePolicy()
    {
        QFETCH(int, kind);
        QFETCH(QString, road);
        QFETCH(QString, shows);
        const QString path = rdListPath(kind);
        const QString message = QStringLiteral("服务繁忙，请稍后再试");
        auto failing = std::make_shared<bool>(road == QLatin1String("first"));
        server.setHandler(path, [kind, failing, message](const DevRequest&) {
            return *failing ? DevReply::failure(5299, message) : rdPage(kind, rdIds(100, 10));
        });
        ScreenDriver ui;
        AgainSignListViewController* list = makeList(kind);
        ui = show(list);
        if (road != QLatin1String("first")) {
            QVERIFY(TestSupport::waitFor([&] { return list->rowCount() == 10; }));
            QVERIFY(overlaysGone(list));
            *failing = true;
        }
        const int replies = road == QLatin1String("first") ? 0 : list->listReplies();
        if (road == QLatin1String("refresh")) {
            ui.pull(list->myTableView(), 80);
        } else if (road == QLatin1String("more")) {
            list->makeTheTabUp();   // what the footer does at the end of the list
        }
        QVERIFY(TestSupport::waitFor([&] { return list->listReplies() == replies + 1; }));
        if (shows == QLatin1String("toast")) {
            QVERIFY(ui.waitForText(message));
            QVERIFY(!alertOver(list));
        } else if (shows == QLatin1String("alert")) {
            QVERIFY(TestSupport::waitFor([&] { return alertOver(list) != nullptr; }));
            QVERIFY(ui.waitForText(message));
            QVERIFY(ui.tapText(QStringLiteral("确定")));
            QVERIFY(TestSupport::waitFor([&] { return nav->viewControllers().size() == 1 && !nav->isInTransition(); }));
            return;
        } else {
            QVERIFY(overlaysGone(list));
            QVERIFY(TestSupport::settle());
            QVERIFY(!ui.hasText(message));
            QVERIFY(!alertOver(list));
        }
        QVERIFY(TestSupport::waitFor([&] { return !list->myTableView()->isRefreshing() && !list->myTableView()->isLoadingMore(); }));
        QCOMPARE(list->rowCount(), road == QLatin1String("first") ? 0 : 10);
        QCOMPARE(nav->topViewController(), list);
    }

    void loadMoreAsksTheFailedPageAgain_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("teacher pending") << int(CourseNow);
        QTest::newRow("teacher handled") << int(CourseThen);
        QTest::newRow("counselor pending") << int(DormNow);
        QTest::newRow("counselor handled") << int(DormThen);
    }
    // A failed load-more leaves the page number, so the next one asks for the same page; a page
    // without rows changes nothing either: the next load-more asks for it again.
    void loadMoreAsksTheFailedPageAgain()
    {
        QFETCH(int, kind);
        const QString path = rdListPath(kind);
        auto failing = std::make_shared<bool>(false);
        server.setHandler(path, [kind, failing](const DevRequest& r) {
            if (*failing) return DevReply::failure(5298, QStringLiteral("第二页读取失败"));
            const qint64 page = r.params.value("pageNo").toInteger();
            return rdPage(kind, page == 1 ? rdIds(100, 10) : page == 2 ? rdIds(200, 3) : QList<qint64>());
        });
        ScreenDriver ui;
        AgainSignListViewController* list = openList(ui, kind, 10);
        QVERIFY(list);
        *failing = true;
        list->makeTheTabUp();
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(path) == 2; }));
        QCOMPARE(server.lastRequest(path)->params.value("pageNo").toInteger(), 2);
        QVERIFY(overlaysGone(list));
        QVERIFY(TestSupport::waitFor([&] { return !list->myTableView()->isLoadingMore(); }));
        QCOMPARE(list->rowCount(), 10);
        QCOMPARE(list->pageNum(), qint64(1));

        *failing = false;
        list->makeTheTabUp();
        QVERIFY(TestSupport::waitFor([&] { return list->rowCount() == 13; }));
        QCOMPARE(server.lastRequest(path)->params.value("pageNo").toInteger(), 2);
        QCOMPARE(idsOf(list).mid(9), QList<qint64>({109, 200, 201, 202}));
        QVERIFY(overlaysGone(list));

        list->makeTheTabUp();
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(path) == 4; }));
        QCOMPARE(server.lastRequest(path)->params.value("pageNo").toInteger(), 3);
        QVERIFY(overlaysGone(list));
        QCOMPARE(list->rowCount(), 13);
        QCOMPARE(list->pageNum(), qint64(2));
        list->makeTheTabUp();   // never at an end: `total` is not read
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(path) == 5; }));
        QCOMPARE(server.lastRequest(path)->params.value("pageNo").toInteger(), 3);
        QVERIFY(overlaysGone(list));
    }

    void aLoadMoreWaitsForPageOne_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("pull");   // page 1 by a pull-down, else by a sort choice
        QTest::newRow("teacher pending, pull-down") << int(CourseNow) << true;
        QTest::newRow("counselor pending, sort") << int(DormNow) << false;
    }
    // A load-more while page 1 is on its way asks for nothing: page 1's reply is shown, and
    // no later page is added to rows it replaced.
    void aLoadMoreWaitsForPageOne()
    {
        QFETCH(int, kind);
        QFETCH(bool, pull);
        const QString path = rdListPath(kind);
        auto slow = std::make_shared<bool>(false);
        server.setHandler(path, [kind, slow](const DevRequest& r) {
            const qint64 page = r.params.value("pageNo").toInteger();
            DevReply reply = rdPage(kind, page == 1 ? rdIds(*slow ? 300 : 100, 10) : rdIds(page * 100, 10));
            if (page == 1 && *slow) reply.delayMs = 400;
            return reply;
        });
        ScreenDriver ui;
        AgainSignListViewController* list = openList(ui, kind, 10);
        QVERIFY(list);
        *slow = true;
        if (pull) list->makeTheTabDown();
        else list->chooseOrderRow(1);
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(path) == 2; }));
        list->makeTheTabUp();
        QVERIFY(TestSupport::waitFor([&] { return idsOf(list).value(0) == 300; }));
        QVERIFY(TestSupport::settle());
        QCOMPARE(server.requestCount(path), 2);   // no page 2 was asked for
        QCOMPARE(idsOf(list), rdIds(300, 10));
        QCOMPARE(list->pageNum(), qint64(1));
        QVERIFY(overlaysGone(list));
        QVERIFY(TestSupport::waitFor([&] { return !list->myTableView()->isLoadingMore(); }));
        // Then the next load-more asks for page 2 and appends it.
        list->makeTheTabUp();
        QVERIFY(TestSupport::waitFor([&] { return list->rowCount() == 20; }));
        QCOMPARE(server.lastRequest(path)->params.value("pageNo").toInteger(), 2);
        QCOMPARE(idsOf(list).mid(9, 2), QList<qint64>({309, 200}));
    }

    void emptyState_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("withRows");
        QTest::newRow("teacher pending, empty rows") << int(CourseNow) << true;
        QTest::newRow("teacher handled, no rows") << int(CourseThen) << false;
        QTest::newRow("counselor pending, no rows") << int(DormNow) << false;
        QTest::newRow("counselor handled, empty rows") << int(DormThen) << true;
    }
    // "您当前无数据可供查看" shows and the sort bar hides exactly while the list is empty.
    void emptyState()
    {
        QFETCH(int, kind);
        QFETCH(bool, withRows);
        const QString path = rdListPath(kind);
        auto ids = std::make_shared<QList<qint64>>();
        server.setHandler(path, [kind, ids, withRows](const DevRequest&) { return rdPage(kind, *ids, withRows || !ids->isEmpty()); });
        ScreenDriver ui;
        AgainSignListViewController* list = makeList(kind);
        ui = show(list);
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(path) == 1; }));
        QVERIFY(overlaysGone(list));
        QVERIFY(ui.waitForText(QStringLiteral("您当前无数据可供查看")));
        QVERIFY(!list->btnBackView()->isVisible());
        QVERIFY(!list->chooseBtn()->isVisible());
        if (kind == DormNow) ui.screenshot("resign_counselor_empty");

        *ids = {7};
        ui.pull(list->myTableView(), 80);
        QVERIFY(TestSupport::waitFor([&] { return list->rowCount() == 1; }));
        QVERIFY(!list->warnLabel()->isVisible());
        QVERIFY(list->btnBackView()->isVisible());
        QVERIFY(list->chooseBtn()->isVisible());
    }

    // ---- quick agree ----

    void quickAgreeAfterReload_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("dropped");   // the reload no longer lists the agreed request
        QTest::newRow("teacher, moved down") << int(CourseNow) << false;
        QTest::newRow("teacher, dropped") << int(CourseNow) << true;
        QTest::newRow("counselor, moved down") << int(DormNow) << false;
        QTest::newRow("counselor, dropped") << int(DormNow) << true;
    }
    // The agreed request goes by its id from the list as it is when the reply comes; no other row
    // goes, and the list is not asked for again.
    void quickAgreeAfterReload()
    {
        QFETCH(int, kind);
        QFETCH(bool, dropped);
        const QString path = rdListPath(kind);
        const QString decide = rdCourse(kind) ? CourseReSignPaths::kDeal : DormReSignPaths::kDecide;
        auto ids = std::make_shared<QList<qint64>>(QList<qint64>{11, 12, 13});
        server.setHandler(path, [kind, ids](const DevRequest&) { return rdPage(kind, *ids); });
        auto gate = std::make_shared<DevReplyGate>();
        server.setHandler(decide, [gate](const DevRequest&) {
            DevReply reply = DevReply::success(QJsonObject{{"ok", true}});
            reply.gate = gate;
            return reply;
        });
        ScreenDriver ui;
        AgainSignListViewController* list = openList(ui, kind, 3);
        QVERIFY(list);
        QVERIFY(ui.tap(agreeButtonAt(list, 0)));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(decide) == 1; }));
        const QJsonObject sent = server.lastRequest(decide)->params;
        if (rdCourse(kind)) {
            QCOMPARE(sent, QJsonObject({{"reqId", 11}, {"dealUserId", 20001}, {"dealStatus", 2}}));
        } else {
            QCOMPARE(sent, QJsonObject({{"userId", 20002}, {"reqId", 11}, {"erqStatus", 2}, {"signDorId", 9011}}));
        }
        // Meanwhile the list reloads (the bar's items stay in reach under the overlay).
        *ids = dropped ? QList<qint64>{14, 12, 13} : QList<qint64>{14, 12, 11, 13};
        list->makeTheTabDown();
        QVERIFY(TestSupport::waitFor([&] { return idsOf(list) == *ids; }));
        const int listRequests = server.requestCount(path);
        gate->open();
        QVERIFY(TestSupport::waitFor([&] { return alertOver(list) != nullptr; }));
        QVERIFY(ui.waitForText(QStringLiteral("已同意,处理成功")));
        // Request 11 goes where it still was, and nothing else goes where the reload had dropped it.
        QCOMPARE(idsOf(list), QList<qint64>({14, 12, 13}));
        QVERIFY(TestSupport::settle());
        QCOMPARE(server.requestCount(path), listRequests);
        QVERIFY(ui.tapText(QStringLiteral("确定")));
    }

    // A failed quick agree shows the server's message; the row stays.
    void quickAgreeFailureKeepsTheRow()
    {
        server.setHandler(CourseReSignPaths::kDeal, [](const DevRequest&) {
            return DevReply::failure(5202, QStringLiteral("该申请已处理"));
        });
        ScreenDriver ui;
        AgainSignListViewController* list = openList(ui, CourseNow);
        QVERIFY(list);
        const QList<qint64> before = idsOf(list);
        QVERIFY(ui.tap(agreeButtonAt(list, 1)));
        QVERIFY(ui.waitForText(QStringLiteral("该申请已处理")));
        QVERIFY(overlaysGone(list));
        QCOMPARE(idsOf(list), before);
        QVERIFY(!alertOver(list));
    }

    // ---- the whole road ----

    void roads_data()
    {
        QTest::addColumn<bool>("course");
        QTest::newRow("teacher") << true;
        QTest::newRow("counselor") << false;
    }
    // Agree to one request from its row and refuse another on its detail; both show in the
    // handled list as "已同意" and "已拒绝".
    void roads()
    {
        QFETCH(bool, course);
        // A page of the list holds ten: as many of the user's requests pending by the world's
        // clock as that, before and after two are handled.
        const qint64 me = course ? DemoAccounts::kTeacher : DemoAccounts::kCounselor;
        const auto shownPending = [&] {
            int pending = 0;
            if (course) {
                for (const auto& r : world->courseRequests()) pending += r.dealUserId == me && r.dealStatus == 1;
            } else {
                for (const auto& r : world->dormRequests()) pending += r.dealUserId == me && r.dealStatus == 1;
            }
            return qMin(pending, 10);
        };
        QVERIFY(shownPending() >= 2);
        ScreenDriver ui;
        AgainSignListViewController* list = openList(ui, course ? CourseNow : DormNow, shownPending());
        QVERIFY(list);
        ui.screenshot(course ? "resign_teacher_pending" : "resign_counselor_pending");
        const QList<qint64> ids = idsOf(list);
        const qint64 agreed = ids.at(0);
        const qint64 refused = ids.at(1);
        QVERIFY(ui.tap(agreeButtonAt(list, 0)));
        QVERIFY(ui.waitForText(QStringLiteral("已同意,处理成功")));
        QVERIFY(ui.tapText(QStringLiteral("确定")));
        QCOMPARE(idsOf(list).first(), refused);
        QVERIFY(ui.tap(list->myTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0))));
        auto* page = top<AgainSignDetailPageViewController>();
        QVERIFY(page && TestSupport::waitFor([&] { return page->hasModelData(); }));
        QVERIFY(overlaysGone(page));
        QVERIFY(ui.tap(page->refuseButton()));
        QVERIFY(top<AgainSignListViewController>() == list);
        QVERIFY(TestSupport::waitFor([&] { return !idsOf(list).contains(refused) && list->rowCount() == shownPending(); }));

        // "历史记录", latest first: both there with their states.
        QVERIFY(ui.tapText(QStringLiteral("历史记录")));
        auto* history = top<AgainSignListViewController>();
        QVERIFY(history && history != list);
        QVERIFY(history->hidesBottomBarWhenPushed());
        QVERIFY(TestSupport::waitFor([&] { return history->rowCount() > 0; }));
        QVERIFY(overlaysGone(history));
        // Sorted by when they were asked: load more until both are listed.
        for (int more = 0; more < 3 && !(idsOf(history).contains(agreed) && idsOf(history).contains(refused)); ++more) {
            const int replies = history->listReplies();
            history->makeTheTabUp();
            QVERIFY(TestSupport::waitFor([&] { return history->listReplies() == replies + 1; }));
            QVERIFY(overlaysGone(history));
        }
        const auto shownState = [&](qint64 id) -> AgainSignRowCell* {
            const int row = int(idsOf(history).indexOf(id));
            if (row < 0) return nullptr;
            history->myTableView()->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0),
                                                           UITableViewScrollPosition::Middle, false);
            return cellAt<AgainSignRowCell>(history->myTableView(), row);
        };
        AgainSignRowCell* second = shownState(agreed);
        QVERIFY(second);
        QCOMPARE(rdText(second->chuStateL()), QStringLiteral("已同意"));
        QCOMPARE(second->chuStateL()->textColor(), Palette::theme());
        AgainSignRowCell* first = shownState(refused);
        QVERIFY(first);
        QCOMPARE(rdText(first->chuStateL()), QStringLiteral("已拒绝"));
        QCOMPARE(first->chuStateL()->textColor(), Palette::alarm());
        ui.screenshot(course ? "resign_teacher_history" : "resign_counselor_history");
        // A handled row opens the read-only detail.
        QVERIFY(ui.tap(first));
        auto* detail = top<AgainSignDetailPageViewController>();
        QVERIFY(detail);
        QCOMPARE(detail->pageState(), QStringLiteral("Then"));
        QVERIFY(!detail->agreeButton());
        QVERIFY(TestSupport::waitFor([&] { return detail->hasModelData(); }));
        QVERIFY(overlaysGone(detail));
        ui.screenshot(course ? "resign_teacher_history_detail" : "resign_counselor_history_detail");
    }
};

} // namespace resigndecide

SA_TEST_MAIN(resigndecide::TstResignDecide)
#include "tst_resign_decide.moc"
