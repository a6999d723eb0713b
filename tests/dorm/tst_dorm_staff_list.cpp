// The staff's check list driven as the demo teacher would, headless, against the dormitory check
// world: the query through modes, time order and the filter, paging after a failure, ended own
// checks and revoking.
#include "DormStaffFixture.h"

class TstDormStaffList : public DormStaffFixture {
    Q_OBJECT

private:
    QJsonObject lastQuery() const { return server.lastRequest(kStaffList)->params.value("queryPara").toObject(); }

private slots:
    void initTestCase() { setUpSuite(); }
    void init() { setUpCase(); }
    void cleanup() { tearDownCase(); }

    // What "queryPara" holds after each step of a user's sequence: "mine"/"all" choose a
    // mode, "time" taps time order, "filter" confirms the filter untouched.
    void listQuery_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QJsonObject>("query");
        const QJsonObject dates{{"crtTimeBegin", "2026-12-14"}, {"crtTimeEnd", "2026-12-14"},
                                {"signTimeBegin", "2026-12-14 00:00"}, {"signTimeEnd", "2026-12-14 23:59"}};
        const auto with = [](QJsonObject o, const QJsonObject& more) {
            for (auto it = more.begin(); it != more.end(); ++it) o.insert(it.key(), it.value());
            return o;
        };
        const QJsonObject user{{"userId", 20001}};
        const QJsonObject mine = with(user, {{"myType", "1"}});
        QTest::newRow("start") << QStringList() << user;
        QTest::newRow("mine") << QStringList{"mine"} << mine;
        QTest::newRow("time on") << QStringList{"time"} << with(user, {{"timeSortType", "1"}});
        QTest::newRow("time on and off") << QStringList{"mine", "time", "time"} << mine;
        QTest::newRow("filter keeps mode and order") << QStringList{"mine", "time", "filter"}
                                                     << with(with(mine, {{"timeSortType", "1"}}), dates);
        QTest::newRow("time keeps the filter") << QStringList{"filter", "time"} << with(with(user, dates), {{"timeSortType", "1"}});
        QTest::newRow("mode drops filter and order") << QStringList{"time", "filter", "mine"} << mine;
        QTest::newRow("all again") << QStringList{"mine", "filter", "all"} << user;
    }
    void listQuery()
    {
        QFETCH(QStringList, steps);
        QFETCH(QJsonObject, query);
        TeacherDormitoryMainViewController* s = openList();
        QVERIFY(listLoaded(s, 1));
        int sent = 1;
        for (const QString& step : steps) {
            if (step == "mine" || step == "all") {
                s->allButton()->click();
                QVERIFY(s->isDropDownShown());
                ScreenDriver ui(window.get());
                QVERIFY(ui.tap(s->chooseTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(step == "mine" ? 1 : 0, 0))));
                QVERIFY(!s->isDropDownShown());
                QVERIFY(!s->isTimeOrderOn());
            } else if (step == "time") {
                s->timeButton()->click();
            } else if (step == "filter") {
                s->screenButton()->click();
                auto* filter = qobject_cast<TeacherDormitoryScreenDetailViewController*>(nav->topViewController());
                QVERIFY(filter);
                QVERIFY(landsOn(filter));
                filter->clickRightButSetBegin();
                QVERIFY(landsOn(s));
                ++sent;   // the appearance reloads page 1 as well
            }
            ++sent;
            QVERIFY(listLoaded(s, sent));
            if (alertOver(s)) QVERIFY(dismissAlert(s, alertOver(s)->message()));
        }
        QCOMPARE(lastQuery(), query);
        QCOMPARE(s->queryParaTrans(), query);
        QCOMPARE(s->allButton()->currentTitle(), s->isMineMode() ? QStringLiteral("我的发起") : QStringLiteral("全部"));
    }

    // Page 2 fails: the page number stays, and the next load-more asks for page 2 again.
    void loadMoreAfterFailureAsksTheSamePage()
    {
        TeacherDormitoryMainViewController* s = openList();
        QVERIFY(listLoaded(s, 1));
        QCOMPARE(s->arrayData().size(), 10);
        server.setHandler(kStaffList, [](const DevRequest&) { return DevReply::failure(5999, QStringLiteral("服务繁忙")); });
        s->loadMore();
        QVERIFY(listLoaded(s, 2));
        QCOMPARE(server.lastRequest(kStaffList)->params.value("pageNo").toInt(), 2);
        QCOMPARE(s->pageNoTrans(), 1);
        QCOMPARE(s->arrayData().size(), 10);
        server.clock().setNow(staffWorldNow());
        world = DormCheckWorld::install(server);
        s->loadMore();
        QVERIFY(listLoaded(s, 3));
        QCOMPARE(server.lastRequest(kStaffList)->params.value("pageNo").toInt(), 2);
        QVERIFY(TestSupport::waitFor([&] { return s->arrayData().size() == 16; }));
        QCOMPARE(s->pageNoTrans(), 2);
        // An empty page 3 leaves the rows and the page: the next load-more asks for page 3 again.
        s->loadMore();
        QVERIFY(listLoaded(s, 4));
        QCOMPARE(s->pageNoTrans(), 2);
        QCOMPARE(s->arrayData().size(), 16);
        s->loadMore();
        QVERIFY(listLoaded(s, 5));
        QCOMPARE(server.lastRequest(kStaffList)->params.value("pageNo").toInt(), 3);
        // Pull-to-refresh replaces the rows with page 1, quietly.
        QVERIFY(TestSupport::waitFor([&] {
            ProgressHUD* hud = ProgressHUD::HUDForView(s->view());
            return !hud || !hud->isVisible();
        }));
        ScreenDriver ui(window.get());
        ui.pull(s->myTableView(), 90);
        QVERIFY(listLoaded(s, 6));
        QVERIFY(TestSupport::waitFor([&] { return s->arrayData().size() == 10; }));
        QVERIFY(!alertOver(s));
    }

    // Another query (here the time order) whose page 1 fails keeps the old rows in view but
    // pages nothing on: a load-more would add the new query's page 2 to the old query's rows.
    void newQueryFailedPagesNothing()
    {
        TeacherDormitoryMainViewController* s = openList();
        QVERIFY(listLoaded(s, 1));
        QCOMPARE(s->arrayData().size(), 10);
        server.setHandler(kStaffList, [](const DevRequest&) { return DevReply::failure(5999, QStringLiteral("服务繁忙")); });
        s->timeButton()->click();
        QVERIFY(listLoaded(s, 2));
        QCOMPARE(s->arrayData().size(), 10);
        QCOMPARE(s->pageNoTrans(), 0);
        s->loadMore();
        // Nothing reaches the server (a second is plenty for the loopback).
        QVERIFY(!TestSupport::waitFor([&] { return server.requestCount(kStaffList) > 2; }, 1000));
    }

    // Another query while the old query's page 1 is still on its way: the new query's page ends
    // its own overlay (nothing spins over the rows it shows), and the old page, when it comes at
    // last, changes nothing.
    void anotherQueryEndsItsOwnOverlay()
    {
        TeacherDormitoryMainViewController* s = openList();
        QVERIFY(listLoaded(s, 1));
        const DevServer::Handler worldList = server.handler(kStaffList);
        QVERIFY(worldList);
        auto gate = std::make_shared<DevReplyGate>();
        server.setHandler(kStaffList, [worldList, gate](const DevRequest& r) {
            DevReply reply = worldList(r);
            if (!r.params.value("queryPara").toObject().contains("timeSortType")) reply.gate = gate;
            return reply;
        });
        s->loadFirstPage();
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kStaffList) == 2; }));
        s->timeButton()->click();
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kStaffList) == 3; }));
        QVERIFY(overlayGone(s));
        const QList<qint64> shown = shownIds(s);
        QVERIFY(!shown.isEmpty());
        QVERIFY(!alertOver(s));
        gate->open();
        QVERIFY(TestSupport::repliesHandled());
        QVERIFY(TestSupport::settle());
        QCOMPARE(shownIds(s), shown);
        QVERIFY(overlayGone(s));
    }

    // The mode drop-down stands over the list wherever the list is scrolled: each of its two
    // rows is drawn on the window, a white panel with its title in its colour (the current
    // mode green, the other dark). Also when a loading overlay was fading over the screen
    // before the drop-down was first shown: the window painted the fade while the drop-down
    // had its size but no rows yet.
    void dropDownOverScrolledList_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<bool>("toEnd");
        QTest::addColumn<bool>("fadeBefore");
        QTest::newRow("list at its top") << 1 << false << false;
        QTest::newRow("end of page 1") << 1 << true << false;
        QTest::newRow("end of page 2") << 2 << true << false;
        QTest::newRow("list at its top, after a fade") << 1 << false << true;
        QTest::newRow("end of page 2, after a fade") << 2 << true << true;
    }
    void dropDownOverScrolledList()
    {
        QFETCH(int, pages);
        QFETCH(bool, toEnd);
        QFETCH(bool, fadeBefore);
        TeacherDormitoryMainViewController* s = openList();
        QVERIFY(listLoaded(s, 1));
        ScreenDriver ui(window.get());
        UITableView* list = s->myTableView();
        for (int page = 2; page <= pages; ++page) {
            list->setContentOffset(list->maxContentOffset());
            s->loadMore();
            QVERIFY(listLoaded(s, page));
            QVERIFY(TestSupport::waitFor([&] { return s->arrayData().size() == 16; }));
        }
        if (toEnd) {
            // A finger pushes the list up until it stops at its end.
            for (int i = 0; i < 40 && list->contentOffset().y() < list->maxContentOffset().y() - 0.5; ++i) {
                ui.scrollUp(list, 300);
                TestSupport::settle();
            }
            QVERIFY(list->contentOffset().y() > 0);
        }
        QVERIFY(TestSupport::settle());
        QVERIFY(overlayGone(s));
        if (fadeBefore) {
            ProgressHUD* hud = ProgressHUD::showHUDAddedTo(s->view(), false);
            hud->setOpacity(0.5);   // halfway through its fade
            window->repaint();
            hud->hideAnimated(false);
            QVERIFY(overlayGone(s));
        }
        QVERIFY(ui.tap(s->allButton()));
        QVERIFY(s->isDropDownShown());
        QVERIFY(TestSupport::settle());
        ui.screenshot(QStringLiteral("dorm_staff_list_drop_down_%1_%2").arg(pages).arg(toEnd ? "end" : "top"));
        UITableView* drop = s->chooseTableView();
        // What the window shows: the pixels painted so far, not a fresh drawing of its widgets.
        const QImage drawn = window->screen()->grabWindow(window->winId()).toImage();
        const QStringList titles{QStringLiteral("全部"), QStringLiteral("我的发起")};
        for (int row = 0; row < 2; ++row) {
            auto* cell = qobject_cast<TeacherDormitoryMainAllOrMineTableViewCell*>(
                drop->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
            QVERIFY(cell);
            QCOMPARE(cell->titleTextLabel()->text(), titles.at(row));
            const QColor title = row == 0 ? Palette::theme() : Palette::textDark();
            const QRect r(cell->mapTo(window.get(), QPoint()), cell->size());
            QVERIFY(QRect(QPoint(), drawn.size()).contains(r));
            QCOMPARE(drawn.pixelColor(r.right() - 4, r.center().y()), Palette::panel());
            int titlePixels = 0;
            for (int y = r.top(); y <= r.bottom(); ++y) {
                for (int x = r.left(); x <= r.right(); ++x) {
                    const QColor c = drawn.pixelColor(x, y);
                    // Anti-aliased glyphs: the pixels near the title's own colour.
                    titlePixels += qAbs(c.red() - title.red()) + qAbs(c.green() - title.green())
                                       + qAbs(c.blue() - title.blue()) < 60;
                }
            }
            QVERIFY2(titlePixels > 20, qPrintable(QStringLiteral("row %1 \"%2\" shows %3 pixels of its title")
                                                      .arg(row).arg(titles.at(row)).arg(titlePixels)));
        }
        // Both rows answer a tap: the second chooses the own mode.
        QVERIFY(ui.tap(drop->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0))));
        QVERIFY(s->isMineMode());
        QVERIFY(!s->isDropDownShown());
    }

    // Another mode's rows open at their top: "我的发起" chosen with the whole list pushed to its
    // end by a finger shows its own checks from the first, not at the old offset (which, longer
    // than the own rows, would leave them at their end); "全部" again, the same.
    void otherModeOpensAtItsTop()
    {
        TeacherDormitoryMainViewController* s = openList();
        QVERIFY(listLoaded(s, 1));
        ScreenDriver ui(window.get());
        UITableView* list = s->myTableView();
        for (int row : {1, 0}) {
            // A finger pushes the list up until it stops at its end (pages load on the way).
            for (int i = 0; i < 40 && list->contentOffset().y() < list->maxContentOffset().y() - 0.5; ++i) {
                ui.scrollUp(list, 400);
                QVERIFY(listLoaded(s, server.requestCount(kStaffList)));
            }
            QVERIFY(list->contentOffset().y() > 0);
            const int sent = server.requestCount(kStaffList);
            QVERIFY(ui.tap(s->allButton()));
            QVERIFY(ui.tap(s->chooseTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0))));
            QVERIFY(listLoaded(s, sent + 1));
            if (alertOver(s)) QVERIFY(dismissAlert(s, alertOver(s)->message()));
            QCOMPARE(s->isMineMode(), row == 1);
            QVERIFY(list->maxContentOffset().y() > list->minContentOffset().y());   // the rows could stand lower
            QCOMPARE(list->contentOffset(), list->minContentOffset());
            QVERIFY(list->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
        }
        ui.screenshot(QStringLiteral("dorm_staff_list_mode_at_top"));
    }

    // A tap on "全部 ▾" while the list still springs back from a pull past its end (its
    // load-more's overlay up, then fading) opens the drop-down at once: the tap is not lost.
    void modeButtonAnswersWhileTheListSpringsBack()
    {
        TeacherDormitoryMainViewController* s = openList();
        QVERIFY(listLoaded(s, 1));
        ScreenDriver ui(window.get());
        UITableView* list = s->myTableView();
        UIAnimation::setEnabled(true);
        ui.scrollUp(list, 1500);
        ProgressHUD* overlay = ProgressHUD::HUDForView(s->view());   // the load-more's
        QVERIFY(overlay && overlay->isVisible());
        QVERIFY(list->isAnimatingOffset());
        const QPoint button = s->allButton()->mapTo(window.get(), s->allButton()->rect().center());
        QVERIFY(ui.tapAt(button));
        const bool opened = s->isDropDownShown();
        QVERIFY(TestSupport::waitFor([&] { return !list->isAnimatingOffset(); }));
        UIAnimation::setEnabled(false);
        QVERIFY(opened);
        QVERIFY(listLoaded(s, 2));
        QVERIFY(TestSupport::waitFor([&] { return s->arrayData().size() == 16; }));
        QVERIFY(s->isDropDownShown());
    }

    // In the own mode an ended check greys both buttons, which do nothing; a revoke of an
    // open one is sent at once, reloads page 1 and then says so.
    void mineButtonsAndRevoke()
    {
        TeacherDormitoryMainViewController* s = openList();
        QVERIFY(listLoaded(s, 1));
        s->allButton()->click();
        ScreenDriver ui(window.get());
        QVERIFY(ui.tap(s->chooseTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0))));
        s->timeButton()->click();   // earliest first: the ended checks come first
        QVERIFY(listLoaded(s, 3));
        // Tomorrow's two evening checks of the teacher (7102, 7103) stand from their publication
        // at 18:05 this evening, among her own.
        QCOMPARE(shownIds(s), QList<qint64>({7025, 7014, 7012, 7003, 7022, 7002, 7103, 7021, 7102, 7026}));
        auto* ended = qobject_cast<TeacherDormitoryMinePageTableViewCell*>(
            s->myTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
        QVERIFY(ended);
        QCOMPARE(ended->stateL()->text(), QStringLiteral("已结束"));
        QCOMPARE(ended->editingButton()->backgroundColor(), Palette::pickerFrame());
        QCOMPARE(ended->cheXiaoButton()->backgroundColor(), Palette::pickerFrame());
        QVERIFY(ui.tap(ended->cheXiaoButton()));
        QVERIFY(ui.tap(ended->editingButton()));
        QVERIFY(TestSupport::settle());
        QCOMPARE(server.requestCount(kStaffDelete), 0);
        QCOMPARE(nav->topViewController(), s);
        ui.screenshot("dorm_staff_list_mine");

        // Latest first again: 7026 (not yet open) on top.
        s->timeButton()->click();
        QVERIFY(listLoaded(s, 4));
        auto* open = qobject_cast<TeacherDormitoryMinePageTableViewCell*>(
            s->myTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
        QVERIFY(open);
        QCOMPARE(s->arrayData().first().rptSignDorId.value_or(0), 7026);
        QCOMPARE(open->editingButton()->backgroundColor(), Palette::theme());
        // "编辑" opens the check in the edit mode with its row's values.
        QVERIFY(ui.tap(open->editingButton()));
        auto* edit = qobject_cast<TeacherDormitoryStartingCheckViewController*>(nav->topViewController());
        QVERIFY(edit);
        QCOMPARE(edit->statePbOrEditor, TeacherDormitoryStartingCheckViewController::kEdit);
        QCOMPARE(edit->rptSignDorId, 7026);
        QCOMPARE(edit->strAgainClassId, QStringLiteral("306,320"));
        QCOMPARE(edit->timeAgainBegin, QStringLiteral("2026-12-17 21:30:00"));
        nav->popViewControllerAnimated(false);
        QVERIFY(landsOn(s));
        QVERIFY(listLoaded(s, 5));
        open = qobject_cast<TeacherDormitoryMinePageTableViewCell*>(
            s->myTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
        QVERIFY(ui.tap(open->cheXiaoButton()));
        QVERIFY(alertShows(s, QStringLiteral("寝室签到撤销成功")));
        QCOMPARE(server.lastRequest(kStaffDelete)->params, QJsonObject({{"userId", 20001}, {"rptSignDorId", 7026}}));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kStaffList) == 6; }));
        QCOMPARE(s->rptSignDorIdDele(), 7026);
        QVERIFY(world->check(7026).rptSignDorId == 0);
        QVERIFY(TestSupport::waitFor([&] { return !shownIds(s).contains(7026); }));
    }

    // A refused revoke shows the server's text and keeps the rows.
    void revokeRefused()
    {
        server.setHandler(kStaffDelete, [](const DevRequest&) { return DevReply::failure(5105, QStringLiteral("查寝已结束，不能修改")); });
        TeacherDormitoryMainViewController* s = openList();
        s->chooseMode(1);
        QVERIFY(listLoaded(s, 2));
        auto* row = qobject_cast<TeacherDormitoryMinePageTableViewCell*>(
            s->myTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
        QVERIFY(row);
        ScreenDriver ui(window.get());
        QVERIFY(ui.tap(row->cheXiaoButton()));
        QVERIFY(alertShows(s, QStringLiteral("查寝已结束，不能修改")));
        QCOMPARE(server.requestCount(kStaffList), 2);
        QCOMPARE(s->arrayData().size(), 10);
    }

    // The world's staff routes act for the caller only: another user's id, another's check,
    // an ended check or an unknown state are refused and change nothing.
    void staffRoutesRefuse_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<qint64>("code");
        QTest::newRow("list for another user") << "list other" << qint64(5101);
        QTest::newRow("revoke the counselor's check") << "revoke 7023" << qint64(5101);
        QTest::newRow("revoke an ended check") << "revoke 7025" << qint64(5105);
        QTest::newRow("edit an ended check") << "edit 7003" << qint64(5105);
        QTest::newRow("state outside 0-2") << "state 3" << qint64(5103);
        QTest::newRow("publish without classes") << "publish none" << qint64(5103);
    }
    void staffRoutesRefuse()
    {
        QFETCH(QString, op);
        QFETCH(qint64, code);
        DormitoryServiceTool& tool = DormitoryServiceTool::shareSeverManager();
        std::optional<qint64> failed;
        bool succeeded = false;
        const auto done = [&] { succeeded = true; };
        const auto fail = [&](qint64 c, const QString&) { failed = c; };
        const qint64 me = DemoAccounts::kTeacher;
        const int checks = int(world->checkIds().size());
        if (op == "list other") {
            tool.leaderCkeackDormoryGetSignDormitoryListWithPageNo(1, 10, QJsonObject{{"userId", 20002}},
                                                                   [&](const TeacherSignDorList&) { done(); }, fail);
        } else if (op.startsWith("revoke")) {
            tool.leaderDeleteSignDormitoryWithUserId(me, op.mid(7).toLongLong(), done, fail);
        } else if (op.startsWith("edit")) {
            tool.leaderUpdateSignDormitoryWithUserId(me, op.mid(5).toLongLong(), "2026-12-20 21:00:00", "2026-12-20 22:00:00",
                                                     "软件2302", QJsonArray{302}, "2026-12-20", done, fail);
        } else if (op == "state 3") {
            tool.leaderUpdateStdSignDormitoryWithUserId(me, world->entriesOf(7022).first().signDorId, 3, done, fail);
        } else {
            tool.leaderPublishSignDormitoryWithUserId(me, "2026-12-20 21:00:00", "2026-12-20 22:00:00", QString(), QJsonArray(),
                                                      "2026-12-20", done, fail);
        }
        QVERIFY(TestSupport::waitFor([&] { return succeeded || failed.has_value(); }));
        QVERIFY(!succeeded);
        QCOMPARE(*failed, code);
        QCOMPARE(int(world->checkIds().size()), checks);
        QCOMPARE(world->check(7003).end.time(), QTime(21, 30));
    }

    // The list's filters on the server: classes, and the sign-time range on the window's start.
    void staffListFilters()
    {
        DormitoryServiceTool& tool = DormitoryServiceTool::shareSeverManager();
        QList<qint64> got;
        bool done = false;
        const QJsonObject query{{"userId", 20001}, {"classList", QJsonArray{319}}, {"timeSortType", "1"},
                                {"signTimeBegin", "2026-12-14 00:00"}, {"signTimeEnd", "2026-12-31 23:59"}};
        tool.leaderCkeackDormoryGetSignDormitoryListWithPageNo(
            1, 10, query,
            [&](const TeacherSignDorList& page) {
                for (const auto& r : page.rows.value_or(QList<TeacherSignDorRowsDetail>())) got << r.rptSignDorId.value_or(0);
                done = true;
            },
            [&](qint64, const QString&) { done = true; });
        QVERIFY(TestSupport::waitFor([&] { return done; }));
        QCOMPARE(got, QList<qint64>({7022}));
    }
};

SA_TEST_MAIN(TstDormStaffList)
#include "tst_dorm_staff_list.moc"
