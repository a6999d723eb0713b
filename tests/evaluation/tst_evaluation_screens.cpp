// The student's evaluation screens driven as a user would: the centre's rows and buttons (also
// after cell reuse) and its reload on every appearance, the history's paging, the two detail
// screens against scripted replies (order, failures, empty summary, the header), the form
// (stars, tags, checks, save and its failure), and the whole road from menu code 28 against
// the development server's evaluation world (the centre being what menu code 28 opens). Screenshots when SCREENSHOT_DIR is set.
#include "support/DemoLessons.h"
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"

#include "devserver/DemoAccounts.h"
#include "devserver/DevServer.h"
#include "devserver/EvaluationWorld.h"
#include "evaluation/EvluateTeachServiceTool.h"
#include "evaluation/LeaderEvaluateTeachInfoDetailTableViewCell.h"
#include "evaluation/StdCouresEvaluateViewController.h"
#include "evaluation/StdEuvlueTeachTableViewCell.h"
#include "evaluation/StdEvaluateDetailViewController.h"
#include "evaluation/StdEvaluateHisDetailViewController.h"
#include "evaluation/StdEvaluateTeachHistoryTableViewController.h"
#include "evaluation/StdEvaluateTeachTableViewController.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "foundation/ui/NavigationBarStyle.h"
#include "foundation/ui/Palette.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"
#include "session/service/WholeUserInfoService.h"

#include <QTimer>
#include <QJsonArray>

namespace {
// Builds lesson row i. The two ids have different bases, so a screen that takes the wrong one is
// caught: row 35 has stdPlanId 8035 and tchPlanId 6035. The minute wraps at 60 to keep the time
// valid.
QJsonObject lessonJson(int i, bool evaluated)
{
    return QJsonObject{{"stdPlanId", 8000 + i},
                       {"tchPlanId", 6000 + i},
                       {"courseName", QStringLiteral("课程%1").arg(i)},
                       {"staffName", QStringLiteral("教师%1").arg(i)},
                       {"beginTime", QStringLiteral("2018-12-03 08:%1:00").arg(i % 60, 2, 10, QLatin1Char('0'))},
                       {"isEvaluate", evaluated ? 1 : 0}};
}

// Builds a detail reply with one row per level. Each row also carries a student's name and number,
// which lets the cases check that the screen does not show them.
QJsonObject detailRows(const QList<QJsonValue>& levels)
{
    QJsonArray rows;
    int i = 0;
    for (const QJsonValue& level : levels) {
        QJsonObject row{{"tchPlanId", 7001}, {"evaluateTagNames", QStringLiteral("讲解清晰,标签%1").arg(i++)},
                        {"stdName", QStringLiteral("张晓雨")}, {"stdCd", QStringLiteral("2023010102")}};
        // An undefined level leaves the key out altogether, which is a different input from a
        // level of 0.
        if (!level.isUndefined()) row.insert("evaluateLevel", level);
        rows.append(row);
    }
    return QJsonObject{{"evaluateDetailList", rows}};
}
} // namespace

// Drives the real screens in a window against a development server in the same process.
// initTestCase prepares the server and the signed-in student once; init gives every case a new
// term, world and session, and cleanup takes the window down. Cases that need a certain reply put
// their own handler on a path, and the rest is answered by the world. Most checks wait for a
// condition, because replies arrive through the event loop.
class TstEvaluationScreens : public QObject {
    Q_OBJECT
    DevServer server;
    std::shared_ptr<LessonRegister> termRegister;   // the term the case reads, kept for it
    // Gives the cases a look at what the server has stored, apart from what a screen shows.
    std::shared_ptr<EvaluationWorld> world;
    std::unique_ptr<UIWindow> window;
    // Points into the tree under the window and is good only while that window stands; cleanup
    // resets both together.
    UINavigationController* nav = nullptr;

    // Replaces the window of an earlier call. The returned driver works on the raw window pointer,
    // so it must not be used after cleanup.
    ScreenDriver show(UIViewController* root)
    {
        window = std::make_unique<UIWindow>();
        nav = new UINavigationController(root);
        NavigationBarStyle::apply(nav);
        window->setRootViewController(nav);
        window->show();
        return ScreenDriver(window.get());
    }
    // Pushed over a plain root, as the router and the other screens open them.
    ScreenDriver showPushed(UIViewController* screen)
    {
        // The plain root stays behind when the tested screen leaves, so a stack of one controller
        // means that the screen has closed itself.
        auto* root = new UIViewController;
        ScreenDriver ui = show(root);
        nav->pushViewController(screen, false);
        // A stack still in transition could swallow the first taps, so the push is finished before
        // the driver is handed out.
        settled();
        return ui;
    }
    // Gives null when the top screen is of another class, so checking the pointer also checks
    // which screen opened.
    template <class T> T* top() const { return qobject_cast<T*>(nav->topViewController()); }
    // Waits until the navigation controller is at rest; false means that it was still moving when
    // the wait ran out.
    bool settled() const
    {
        return TestSupport::waitFor([this] { return !nav->isInTransition(); });
    }
    // Waits for the alert, confirms it and waits until its text is gone. The result is false if
    // the alert did not come or did not close, so one check covers both.
    static bool closeAlert(ScreenDriver& ui, const QString& message)
    {
        if (!ui.waitForText(message)) return false;
        ui.tapText(QStringLiteral("确定"));
        return ui.waitForTextGone(message);
    }
    // Finds the row by a text it shows, and gives null if no such cell is found. Look the cell up
    // again after a scroll or reload, since the table reuses its cells for other rows.
    StdEuvlueTeachTableViewCell* lessonCell(ScreenDriver& ui, const QString& course) const
    {
        return qobject_cast<StdEuvlueTeachTableViewCell*>(ui.findCell(course));
    }
    // Answers false for a missing row instead of dereferencing null, so the calling check fails
    // cleanly.
    bool tapLesson(ScreenDriver& ui, const QString& course)
    {
        StdEuvlueTeachTableViewCell* cell = lessonCell(ui, course);
        return cell && ui.tap(cell->evaluateBtn());
    }
    // Drags the list up until its load-more starts a request (or gives up).
    bool reachEnd(ScreenDriver& ui, UITableView* table)
    {
        // The end is recognised by a new request at the server, not by the scroll position. Up to
        // eight drags are made, each given 300 ms to start one. The reply may still be on its way
        // on return, so callers wait for the rows or for the control to end.
        const int before = server.requestCount(EvaluatePaths::kHisList);
        for (int i = 0; i < 8 && server.requestCount(EvaluatePaths::kHisList) == before; ++i) {
            ui.scrollUp(table, 500);
            TestSupport::waitFor([&] { return server.requestCount(EvaluatePaths::kHisList) > before; }, 300);
        }
        return server.requestCount(EvaluatePaths::kHisList) > before;
    }
    // Lists the page numbers in the order of the requests. Requests answered with a failure are in
    // it too, which is how a repeated page becomes visible.
    QList<qint64> pagesAsked() const
    {
        QList<qint64> pages;
        for (const DevRequest& r : server.requests()) {
            if (r.path == EvaluatePaths::kHisList) pages << qint64(r.params.value("pageNo").toDouble());
        }
        return pages;
    }

private slots:
    void initTestCase()
    {
        // Without animations pushes, pops and alerts end quickly, and the waits do not depend on
        // their duration.
        UIAnimation::setEnabled(false);
        // With sessions required, a request needs the token that init stores before each case.
        server.setRequireSession(true);
        DemoAccounts::addTo(server);
        // The server has to be listening before its base URL is handed to the app's configuration.
        QVERIFY(server.listen() != 0);
        AppConfig::instance().setBaseUrl(server.baseUrl());
        // Puts in place what a login would leave behind. The requests are built from it: stdId and
        // termId go out with the history, schoolId with the tags.
        auto& s = WholeUserInfoService::getInstance();
        s.setCurUserId(DemoAccounts::kStudent);
        auto user = std::make_shared<BaseUserInfoBO>();
        user->userId = DemoAccounts::kStudent;
        user->userSchoolId = EvaluationWorld::kSchoolId;
        s.setCurUserInfo(user);
        StudentInfoBO student;
        student.stdId = EvaluationWorld::kStudentStdId;
        s.setStudentInfo(student);
        TermInfoBO term;
        term.termId = EvaluationWorld::kTermId;
        s.setCurTerm(term);
    }

    // Clears what the last case left on the server before the new world is installed; clearing
    // afterwards would remove the world's own handlers. The request log has to start empty because
    // the cases compare absolute counts.
    void init()
    {
        server.clearHandlers();
        server.clearRequests();
        // An afternoon: the morning's lessons and 大学物理 (14:00) are over and evaluated.
        server.clock().setNow(QDateTime(QDate(2026, 12, 14), QTime(16, 0)));
        termRegister = LessonRegister::fresh(server);   // the term as seeded: no record of an earlier case
        world = EvaluationWorld::install(server);   // a fresh world for every case
        // Each case signs in anew, so no case depends on the session of another.
        NSUserDefaultUtil::storeOSKToken(server.openSession(DemoAccounts::kStudent));
    }

    // The window goes first, then the pending deleteLater calls are carried out. Qt does not
    // deliver those from a plain sendPostedEvents, so the event type is named; otherwise old
    // screens could live on into the next case.
    void cleanup()
    {
        window.reset();
        nav = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // ---- the centre

    void centreRowsOpenTheirOwnLesson()
    {
        auto* centre = new StdEvaluateTeachTableViewController;
        ScreenDriver ui = show(centre);
        QVERIFY(ui.waitForText(QStringLiteral("大学物理")));
        QCOMPARE(centre->title(), QStringLiteral("评教中心"));
        QVERIFY(ui.hasText(QStringLiteral("历史")));
        QVERIFY(ui.hasText(QStringLiteral("王芳")));
        ui.screenshot(QStringLiteral("evaluation_centre"));

        // Not evaluated: "评价" in the theme colour; evaluated: "查看评价" in grey.
        StdEuvlueTeachTableViewCell* open = lessonCell(ui, QStringLiteral("大学英语"));
        StdEuvlueTeachTableViewCell* done = lessonCell(ui, QStringLiteral("大学物理"));
        // Both rows are needed for the comparison below; a null cell ends the case here instead of
        // crashing it.
        QVERIFY(open && done);
        QCOMPARE(open->evaluateBtn()->currentTitle(), QStringLiteral("评价"));
        QCOMPARE(open->evaluateBtn()->titleColorForState(), Palette::theme());
        QCOMPARE(done->evaluateBtn()->currentTitle(), QStringLiteral("查看评价"));
        QCOMPARE(done->evaluateBtn()->titleColorForState(), Palette::textLight());

        // The evaluated row's button acts on its own lesson.
        QVERIFY(ui.tap(done->evaluateBtn()));
        QVERIFY(settled());
        auto* detail = top<StdEvaluateDetailViewController>();
        QVERIFY(detail);
        // If the register does not know the plan, -1 makes the comparison fail with a readable
        // value instead of throwing.
        QCOMPARE(detail->tchPlanId(), termRegister->lessonOfPlan(DemoSchool::kSignedPlan).value_or(-1));   // today's 大学物理
        // The centre and one detail: a button that fired twice would have pushed a third screen.
        QCOMPARE(nav->viewControllers().size(), 2);
        nav->popViewControllerAnimated(false);
        QVERIFY(settled());

        // The centre loads again on return, so the row is awaited and its cell looked up anew
        // instead of using the pointer from before.
        QVERIFY(TestSupport::waitFor([&] { return lessonCell(ui, QStringLiteral("大学英语")) != nullptr; }));
        QVERIFY(tapLesson(ui, QStringLiteral("大学英语")));
        QVERIFY(settled());
        auto* form = top<StdCouresEvaluateViewController>();
        QVERIFY(form);
        // The form is opened with the student's plan id, whereas the detail above is opened with
        // the teaching plan id.
        QCOMPARE(form->stdPlanId(), EvaluationWorld::kTodaySignedPlan);
        QCOMPARE(form->courseName(), QStringLiteral("大学英语"));
    }

    // Forty rows scrolled through: a reused cell acts for its new row only, and only once.
    void reusedCellsKeepNoEarlierAction()
    {
        QJsonArray rows;
        // Even rows are evaluated and open the detail, odd rows open the form, so neighbouring
        // rows differ in what their button does.
        for (int i = 0; i < 40; ++i) rows.append(lessonJson(i, i % 2 == 0));
        server.setHandler(EvaluatePaths::kCurList, [rows](const DevRequest&) {
            return DevReply::success(QJsonObject{{"evaluateList", rows}});
        });
        auto* centre = new StdEvaluateTeachTableViewController;
        ScreenDriver ui = show(centre);
        QVERIFY(ui.waitForText(QStringLiteral("课程0")));
        // A finger brings the rows far down into view, the cells of the first rows reused for them.
        for (int i = 0; i < 20 && !ui.findCell(QStringLiteral("课程35")); ++i) ui.scrollUp(centre->tableView(), 300);
        // Odd, even, odd: the expected screen changes from form to detail and back, so an action
        // left over from another row shows up as the wrong class or id.
        for (int i : {35, 36, 37}) {
            // Taken before the tap, since the return to the centre starts one more request and the
            // count is compared with this one.
            const int asked = server.requestCount(EvaluatePaths::kCurList);
            // The whole row in view, its button too.
            centre->tableView()->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(i, 0),
                                                        UITableViewScrollPosition::Middle, false);
            StdEuvlueTeachTableViewCell* cell = lessonCell(ui, QStringLiteral("课程%1").arg(i));
            QVERIFY2(cell, qPrintable(QString::number(i)));
            QVERIFY2(ui.tap(cell->evaluateBtn()), qPrintable(QString::number(i)));
            QVERIFY(settled());
            // One tap must push one screen; an action still attached from the cell's earlier row
            // would push a second.
            QCOMPARE(nav->viewControllers().size(), 2);
            if (i % 2 == 0) {
                // Row 36 must open lesson 6036.
                QCOMPARE(top<StdEvaluateDetailViewController>()->tchPlanId(), 6000 + i);
            } else {
                QVERIFY(top<StdCouresEvaluateViewController>());
                // Row 35 must open plan 8035, not the 6035 that the same row carries as tchPlanId.
                QCOMPARE(top<StdCouresEvaluateViewController>()->stdPlanId(), 8000 + i);
            }
            nav->popViewControllerAnimated(false);
            QVERIFY(settled());
            // Back on the centre, which loads again.
            QVERIFY(TestSupport::waitFor([&] { return server.requestCount(EvaluatePaths::kCurList) == asked + 1; }));
            QVERIFY(ui.waitForText(QStringLiteral("历史")));
            // The next round scrolls and taps the same list, so the reload and its spinner have to
            // be over first.
            QVERIFY(TestSupport::waitFor([&] { return !ProgressHUD::HUDForView(centre->view()); }));
        }
    }

    // Every appearance asks again; an empty list alerts every time; a failure keeps the rows.
    void centreReloadsOnEveryAppearance()
    {
        // The handler reads both flags by reference, so changing one decides how the next request
        // is answered without installing another handler.
        bool empty = false;
        bool fail = false;
        server.setHandler(EvaluatePaths::kCurList, [&](const DevRequest&) {
            if (fail) return DevReply::failure(5100, QStringLiteral("评教服务维护中"));
            QJsonArray rows;
            if (!empty) rows.append(lessonJson(1, false));
            return DevReply::success(QJsonObject{{"evaluateList", rows}});
        });
        auto* centre = new StdEvaluateTeachTableViewController;
        ScreenDriver ui = show(centre);
        QVERIFY(ui.waitForText(QStringLiteral("课程1")));
        QCOMPARE(server.requestCount(EvaluatePaths::kCurList), 1);

        // Set before leaving, because the request that has to fail is the one sent on the way
        // back.
        fail = true;
        ui.tapText(QStringLiteral("历史"));
        QVERIFY(settled());
        QVERIFY(top<StdEvaluateTeachHistoryTableViewController>());
        nav->popViewControllerAnimated(false);
        QVERIFY(settled());
        QVERIFY(closeAlert(ui, QStringLiteral("评教服务维护中")));
        // One request for the first appearance and one for the return; the visit to the history
        // asks another path and does not count here.
        QCOMPARE(server.requestCount(EvaluatePaths::kCurList), 2);
        QVERIFY(ui.hasText(QStringLiteral("课程1")));   // the rows stay

        fail = false;
        empty = true;
        // The round number is also the expected total of requests, after the two made so far. Two
        // rounds show that the alert is not limited to the first empty reply.
        for (int round = 3; round <= 4; ++round) {
            nav->pushViewController(new UIViewController, false);
            QVERIFY(settled());
            nav->popViewControllerAnimated(false);
            QVERIFY(settled());
            QVERIFY2(closeAlert(ui, QStringLiteral("您今天暂无可评价课程")), qPrintable(QString::number(round)));
            QCOMPARE(server.requestCount(EvaluatePaths::kCurList), round);
            // An empty reply replaces the rows, whereas the failure before it left them in place.
            QVERIFY(!ui.hasText(QStringLiteral("课程1")));
        }
    }

    // ---- the history

    void historyPaging_data()
    {
        QTest::addColumn<int>("total");
        // The first load is not a step: it happens on opening and is the leading 1 in the pages
        // column.
        QTest::addColumn<QString>("steps");      // m: load more, r: refresh, f: the next load fails
        QTest::addColumn<QList<qint64>>("pages");
        QTest::addColumn<int>("rows");
        // Pages 1 and 2 bring 10 and 3 rows. Page 3 comes back empty, so the page number does not
        // advance and the next drag asks for 3 again.
        QTest::newRow("13 lessons, then past the end, and again") << 13 << "mmm" << QList<qint64>{1, 2, 3, 3} << 13;
        // The first drag fails on page 2, so the second repeats page 2 and the third takes page 3:
        // 10 + 10 + 5 = 25 rows.
        QTest::newRow("a failed load-more asks the same page again") << 25 << "fmmm" << QList<qint64>{1, 2, 2, 3} << 25;
        // Three pages make 30 rows. The refresh drops back to the 10 of page 1, and the following
        // drag asks for page 2, not 4, which ends at 20.
        QTest::newRow("a refresh after three pages starts again") << 40 << "mmrm" << QList<qint64>{1, 2, 3, 1, 2} << 20;
        // The refresh asks for page 1 and fails; the 20 rows of pages 1 and 2 must not be cleared
        // for it.
        QTest::newRow("a failed refresh keeps the rows") << 25 << "mfr" << QList<qint64>{1, 2, 1} << 20;
    }
    void historyPaging()
    {
        QFETCH(int, total);
        QFETCH(QString, steps);
        QFETCH(QList<qint64>, pages);
        QFETCH(int, rows);
        bool failNext = false;
        server.setHandler(EvaluatePaths::kHisList, [&failNext, total](const DevRequest& r) {
            if (failNext) {
                // The flag clears itself, so exactly one request fails and a repeat of it
                // succeeds.
                failNext = false;
                return DevReply::failure(5200, QStringLiteral("网络繁忙"));
            }
            const int page = r.params.value("pageNo").toInt();
            const int size = r.params.value("pageSize").toInt();
            QJsonArray list;
            // Cuts the page out of the total. With 13 lessons page 2 holds rows 10 to 12, and page
            // 3 starts at 20, past the limit, so its list is empty.
            for (int i = (page - 1) * size; i < qMin(total, page * size); ++i) list.append(lessonJson(i, true));
            return DevReply::success(QJsonObject{{"evaluatePage", QJsonObject{{"rows", list}, {"total", total}}}});
        });
        auto* history = new StdEvaluateTeachHistoryTableViewController;
        ScreenDriver ui = showPushed(history);
        QVERIFY(ui.waitForText(QStringLiteral("课程0")));
        QCOMPARE(history->evaluateListArray().size(), qMin(total, 10));
        for (const QChar step : steps) {
            const int asked = server.requestCount(EvaluatePaths::kHisList);
            if (step == 'f') {
                // This step only arms the failure and sends nothing, so it skips the waits below,
                // which expect a request.
                failNext = true;
                continue;
            }
            if (step == 'm') {
                QVERIFY(reachEnd(ui, history->tableView()));
            } else {
                // A pull refreshes only from the top of the list, and earlier drags have left it
                // further down.
                history->tableView()->setContentOffset(QPointF(0, 0));
                ui.pull(history->tableView(), 90);
            }
            QVERIFY(TestSupport::waitFor([&] { return server.requestCount(EvaluatePaths::kHisList) > asked; }));
            // The control ends with the reply, whatever it was.
            QVERIFY(TestSupport::waitFor([&] {
                // The request count rises when the server is asked, before the reply is handled.
                // Going on too early would start the next step on a list that is still loading.
                return !history->tableView()->isLoadingMore() && !history->tableView()->isRefreshing();
            }));
        }
        QCOMPARE(pagesAsked(), pages);
        QCOMPARE(history->evaluateListArray().size(), rows);
        // Even an empty page does not mark the list as finished; that is why page 3 can be asked
        // for twice in the first row of the table.
        QVERIFY(!history->tableView()->hasNoMoreData());
        // Every page request, refreshes and repeats included, must carry the page size and the ids
        // of the signed-in student and term.
        for (const DevRequest& r : server.requests()) {
            if (r.path != EvaluatePaths::kHisList) continue;
            QCOMPARE(r.params.value("pageSize").toInt(), 10);
            QCOMPARE(r.params.value("stdId").toInt(), EvaluationWorld::kStudentStdId);
            QCOMPARE(r.params.value("termId").toInt(), EvaluationWorld::kTermId);
        }
    }

    void historyEmptyFirstPageAlertsAndAnEmptyRefreshDoesNot()
    {
        // The page object is there and only its rows are empty, so this is a successful reply
        // without data, not a failure.
        server.setHandler(EvaluatePaths::kHisList, [](const DevRequest&) {
            return DevReply::success(QJsonObject{{"evaluatePage", QJsonObject{{"rows", QJsonArray()}}}});
        });
        auto* history = new StdEvaluateTeachHistoryTableViewController;
        ScreenDriver ui = showPushed(history);
        QVERIFY(closeAlert(ui, QStringLiteral("暂未数据可查看")));
        ui.pull(history->tableView(), 90);
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(EvaluatePaths::kHisList) == 2; }));
        QVERIFY(TestSupport::waitFor([&] { return !history->tableView()->isRefreshing(); }));
        // The check that follows is for something absent, so everything pending is handled first;
        // an alert that is merely late would otherwise go unnoticed.
        QVERIFY(TestSupport::settle());
        // Gives an unwanted alert 300 ms to appear before its absence counts.
        QVERIFY(!ui.waitForText(QStringLiteral("暂未数据可查看"), 300));
    }

    // ---- the detail twins

    void detailTwins_data()
    {
        QTest::addColumn<bool>("history");
        QTest::addColumn<QString>("summary");   // ok, empty, fail, never, late (ok, after the detail)
        QTest::addColumn<QString>("detail");    // ok, fail
        // For today's lesson the detail is requested only after a summary has arrived; the history
        // requests it regardless.
        QTest::addColumn<bool>("detailAsked");
        QTest::addColumn<QString>("shows");     // a text the user sees
        QTest::addColumn<bool>("header");       // the header and list get built
        QTest::addColumn<bool>("pops");
        // The text comes from the three detail rows 5, 4 and 4: the sum 13 over 3 is 4.33, shown
        // as 4, with a count of 3.
        QTest::newRow("today: summary, then detail") << false << "ok" << "ok" << true << "4分（3人评论)" << true << false;
        // The summary stays unanswered, so there is no text to wait for; the empty string skips
        // that wait.
        QTest::newRow("today: no detail before the summary") << false << "never" << "ok" << false << "" << false << false;
        QTest::newRow("today: summary fails, back to the centre") << false << "fail" << "ok" << false << "评教汇总失败"
                                                                 << false << true;
        QTest::newRow("today: detail fails, back to the centre") << false << "ok" << "fail" << true << "评教明细失败"
                                                                << false << true;
        QTest::newRow("today: an empty summary still asks for the detail") << false << "empty" << "ok" << true
                                                                           << "4分（3人评论)" << true << false;
        QTest::newRow("history: both at once") << true << "never" << "ok" << true << "4分（3人评论)" << true << false;
        // The message depends on the empty summary alone: the detail reply still holds three rows,
        // and header and list are built from them.
        QTest::newRow("history: no evaluation at all") << true << "empty" << "ok" << true << "未查询到评教信息" << true << false;
        QTest::newRow("history: summary fails, the list still comes") << true << "fail" << "ok" << true << "评教汇总失败"
                                                                      << true << false;
        QTest::newRow("history: detail fails, the message shows") << true << "ok" << "fail" << true << "评教明细失败"
                                                                  << false << false;
        // The replies come in the opposite order here, so a successful summary must not take away
        // the failure message already showing.
        QTest::newRow("history: detail fails first, the summary leaves its message") << true << "late" << "fail" << true
                                                                                     << "评教明细失败" << false << false;
    }
    void detailTwins()
    {
        QFETCH(bool, history);
        QFETCH(QString, summary);
        QFETCH(QString, detail);
        QFETCH(bool, detailAsked);
        QFETCH(QString, shows);
        QFETCH(bool, header);
        QFETCH(bool, pops);
        const QString sumPath = history ? EvaluatePaths::kHisSum : EvaluatePaths::kCurSum;
        const QString detailPath = history ? EvaluatePaths::kHisDetail : EvaluatePaths::kCurDetail;
        // "late": the summary is held until the detail's failure shows, whatever the seed.
        const auto lateSummary = std::make_shared<DevReplyGate>();
        // The script is captured by value, and the gate is shared between the handler and the
        // test, which opens it later.
        server.setHandler(sumPath, [summary, lateSummary](const DevRequest&) {
            if (summary == "fail") return DevReply::failure(5300, QStringLiteral("评教汇总失败"));
            DevReply reply = DevReply::success(QJsonObject{
                {"evaluateSumList", summary == "empty" ? QJsonArray() : QJsonArray{QJsonObject{{"evaluateLevel", 4}}}}});
            // The request is received and counted but gets no reply, so the screen stays in its
            // waiting state.
            reply.never = summary == "never";
            if (summary == "late") reply.gate = lateSummary;
            return reply;
        });
        server.setHandler(detailPath, [detail](const DevRequest&) {
            if (detail == "fail") return DevReply::failure(5301, QStringLiteral("评教明细失败"));
            return DevReply::success(detailRows({5, 4, 4}));
        });
        // Both screens share a base class, so one test body can drive either. The cast gives the
        // two branches of the conditional a common pointer type.
        StdEvaluateDetailScreen* screen = history ? static_cast<StdEvaluateDetailScreen*>(new StdEvaluateHisDetailViewController)
                                                  : new StdEvaluateDetailViewController;
        screen->setTchPlanId(7001);
        ScreenDriver ui = showPushed(screen);
        // A failing current-term detail leaves the stack and may be deleted during the test; the
        // guarded pointer then turns null instead of dangling.
        QPointer<StdEvaluateDetailScreen> alive(screen);
        QCOMPARE(screen->title(), QStringLiteral("评价详情"));
        if (!shows.isEmpty()) QVERIFY(ui.waitForText(shows));
        // "late": the failure's toast keeps its own time, held here (its timer stopped in the
        // same turn the text was found) until the summary has come, however slow the machine.
        QPointer<ProgressHUD> toast;
        QPointer<QTimer> toastTime;
        if (summary == "late") {
            // The screen may hold several HUDs, so the toast is picked by being shown and by its
            // text.
            for (ProgressHUD* hud : screen->view()->findChildren<ProgressHUD*>())
                if (hud->isShowing() && hud->labelText() == shows) toast = hud;
            QVERIFY(toast);
            // The toast's own countdown is the active single-shot timer among its children.
            for (QTimer* t : toast->findChildren<QTimer*>())
                if (t->isSingleShot() && t->isActive()) toastTime = t;
            QVERIFY2(toastTime, "the toast counts its own time");
            toastTime->stop();
        }
        // This text is an alert rather than a toast: it waits for the user, so it has to be
        // confirmed before the list is examined.
        if (shows == QStringLiteral("未查询到评教信息")) QVERIFY(closeAlert(ui, shows));
        if (header) QVERIFY(TestSupport::waitFor([&] { return alive && alive->evaluateDetailTableView(); }));
        QVERIFY(TestSupport::settle());
        // Makes sure that the summary was really asked for; otherwise a detail count of 0 would
        // prove nothing about the order of the two.
        if (summary == "never") QVERIFY(TestSupport::waitFor([&] { return server.requestCount(sumPath) == 1; }));
        if (detailAsked) QVERIFY(TestSupport::waitFor([&] { return server.requestCount(detailPath) == 1; }));
        // An exact count, so a detail requested twice fails as well.
        QCOMPARE(server.requestCount(detailPath), detailAsked ? 1 : 0);
        if (summary == "late") {
            // The summary comes after the failure: the message stays up until its own time
            // ends (0.75 s), not only until the summary.
            QCOMPARE(server.requestCount(sumPath), 1);
            lateSummary->open();
            // Waits until the screen has dealt with the late summary; checking the toast before
            // that would pass too early.
            QVERIFY(TestSupport::repliesHandled());
            QVERIFY(toast && toast->isShowing());
            QVERIFY(ui.hasText(shows));
            // Its own time then ends it.
            toastTime->start();
            // Starting the QTimer again runs its full interval. The toast may be deleted when it
            // ends, so a null pointer counts as gone.
            QVERIFY(TestSupport::waitFor([&] { return !toast || !toast->isShowing(); }));
        }
        // Only the root is left once the screen has gone. The test stops here, because the checks
        // below would use a screen that may no longer exist.
        if (pops) {
            QVERIFY(TestSupport::waitFor([&] { return nav->viewControllers().size() == 1; }));
            return;
        }
        QVERIFY(alive);
        // Without a usable detail reply the table must not exist at all, not merely be empty.
        QCOMPARE(alive->evaluateDetailTableView() != nullptr, header);
        if (!header) return;
        // The one difference in looks that is checked between the two: the history groups its
        // list, today's detail does not.
        QCOMPARE(alive->evaluateDetailTableView()->style(), history ? UITableViewStyle::Grouped : UITableViewStyle::Plain);
        QVERIFY(ui.waitForText(QStringLiteral("匿名评价")));
        // Name and number are in every scripted row, so their absence on screen shows that they
        // were dropped and not just missing from the data.
        QVERIFY(!ui.hasText(QStringLiteral("张晓雨")));
        QVERIFY(!ui.hasText(QStringLiteral("2023010102")));
    }

    // The current-term detail asks its two halves one after the other: the spinner stands from
    // the first call until the second's reply, never a blank screen between them.
    void currentTermDetailSpinsUntilItsSecondCall()
    {
        // Holds back the second reply, which stretches the moment between the two calls for as
        // long as the test needs to look at it.
        auto gate = std::make_shared<DevReplyGate>();
        server.setHandler(EvaluatePaths::kCurSum, [](const DevRequest&) {
            return DevReply::success(QJsonObject{{"evaluateSumList", QJsonArray{QJsonObject{{"evaluateLevel", 4}}}}});
        });
        server.setHandler(EvaluatePaths::kCurDetail, [gate](const DevRequest&) {
            DevReply reply = DevReply::success(detailRows({5, 4, 4}));
            reply.gate = gate;
            return reply;
        });
        auto* screen = new StdEvaluateDetailViewController;
        screen->setTchPlanId(7001);
        ScreenDriver ui = showPushed(screen);
        // Counts only a visible HUD in its indeterminate mode, so a text toast does not pass for
        // the spinner.
        const auto spinning = [screen] {
            for (ProgressHUD* hud : screen->view()->findChildren<ProgressHUD*>())
                if (hud->isShowing() && hud->isVisible() && hud->mode() == ProgressHUDMode::Indeterminate) return true;
            return false;
        };
        // The detail is asked for only after the summary was handled, so this request marks the
        // point between the two calls.
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(EvaluatePaths::kCurDetail) == 1; }));
        QVERIFY(TestSupport::settle());
        // No table yet: the summary alone does not build the header and list.
        QVERIFY(!screen->evaluateDetailTableView());
        QVERIFY(spinning());
        ui.screenshot(QStringLiteral("evaluation_detail_between_its_calls"));
        gate->open();
        QVERIFY(ui.waitForText(QStringLiteral("4分（3人评论)")));
        // The rows may be on screen a moment before the spinner has gone, so its end is awaited
        // rather than checked at once.
        QVERIFY(TestSupport::waitFor([&] { return !spinning(); }));
    }

    // A failure that comes while the user has something open over the current-term detail (a
    // screen pushed over it, a full-screen page presented over it) waits for the user to come
    // back: nothing plays unseen and nothing closes meanwhile; then the text shows and the
    // screen leaves.
    void detailFailureWaitsForTheUser_data()
    {
        QTest::addColumn<bool>("page");
        QTest::newRow("a screen pushed over it") << false;
        QTest::newRow("a page presented over it") << true;
    }
    void detailFailureWaitsForTheUser()
    {
        QFETCH(bool, page);
        auto gate = std::make_shared<DevReplyGate>();
        // The summary is the call that fails, and the gate decides when. The failure can thus be
        // released while the screen is covered.
        server.setHandler(EvaluatePaths::kCurSum, [gate](const DevRequest&) {
            DevReply reply = DevReply::failure(5300, QStringLiteral("评教汇总失败"));
            reply.gate = gate;
            return reply;
        });
        auto* screen = new StdEvaluateDetailViewController;
        screen->setTchPlanId(7001);
        ScreenDriver ui = showPushed(screen);
        // The request must be out before the cover goes up, so that the failure belongs to a call
        // made while the screen was in view.
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(EvaluatePaths::kCurSum) == 1; }));
        // Dismissing or popping the cover can delete it, hence the guarded pointer.
        QPointer<UIViewController> over = page ? static_cast<UIViewController*>(new UINavigationController(new UIViewController))
                                               : new UIViewController;
        if (page) {
            screen->presentViewController(over, false);
        } else {
            nav->pushViewController(over, false);
        }
        QVERIFY(settled());
        // Released only once the cover is fully in place, so the failure arrives at a screen the
        // user cannot see.
        gate->open();
        QVERIFY(TestSupport::repliesHandled());
        QVERIFY(TestSupport::settle());
        // Both waits above come first, so the failure has been handled by now and the missing text
        // means it was held back, not that it is late.
        QVERIFY(!ui.hasText(QStringLiteral("评教汇总失败")));
        // Nothing played under the cover either: the screen still holds its spinner, not the text.
        for (ProgressHUD* hud : screen->view()->findChildren<ProgressHUD*>())
            QVERIFY(!(hud->isShowing() && hud->labelText() == QStringLiteral("评教汇总失败")));
        // Presenting leaves the stack at root and detail, pushing makes it three. An unchanged
        // size shows that the detail did not leave under the cover.
        QCOMPARE(nav->viewControllers().size(), page ? 2 : 3);
        if (page) {
            // Each kind of cover is taken away by its own means, and both must bring the held
            // failure out.
            over->dismissViewControllerAnimated(false);
        } else {
            QVERIFY(over->popIfOnTop(false));
        }
        // The text has to come before the screen goes; leaving at once would give the user no
        // reason for it.
        QVERIFY(ui.waitForText(QStringLiteral("评教汇总失败")));
        QVERIFY(TestSupport::waitFor([&] { return nav->viewControllers().size() == 1; }));
    }

    // The header from the rows: average, count, stars and the spread of exact levels.
    void detailHeader_data()
    {
        QTest::addColumn<QList<QJsonValue>>("levels");
        QTest::addColumn<QString>("count");
        QTest::addColumn<int>("stars");
        // A full bar is 180 wide, so a third of the rows fills 60 and two thirds fill 120.
        QTest::addColumn<QList<int>>("bars");   // fill widths, levels 5 .. 1
        QTest::addColumn<QList<int>>("rowStars");
        QTest::newRow("5, 4, 4") << QList<QJsonValue>{5, 4, 4} << "4分（3人评论)" << 4 << QList<int>{60, 120, 0, 0, 0}
                                 << QList<int>{5, 4, 4};
        // The header's 4 and the row's four stars both come from cutting 4.5 down, while the bars
        // take exact levels only and stay empty.
        QTest::newRow("one 4.5") << QList<QJsonValue>{4.5} << "4分（1人评论)" << 4 << QList<int>{0, 0, 0, 0, 0}
                                 << QList<int>{4};
        // The missing level and the 0 count as rows: 3 / 3 = 1, and the single 3 fills a third of
        // its bar, 180 / 3 = 60.
        QTest::newRow("missing and 0") << QList<QJsonValue>{QJsonValue(QJsonValue::Undefined), 0, 3} << "1分（3人评论)" << 1
                                       << QList<int>{0, 0, 60, 0, 0} << QList<int>{0, 0, 3};
        QTest::newRow("no rows") << QList<QJsonValue>{} << "0分（0人评论)" << 0 << QList<int>{0, 0, 0, 0, 0} << QList<int>{};
    }
    void detailHeader()
    {
        QFETCH(QList<QJsonValue>, levels);
        QFETCH(QString, count);
        QFETCH(int, stars);
        QFETCH(QList<int>, bars);
        QFETCH(QList<int>, rowStars);
        // The summary says 4 in every case while the expected averages include 1 and 0, so a
        // header that took its figures from the summary would fail.
        server.setHandler(EvaluatePaths::kHisSum, [](const DevRequest&) {
            return DevReply::success(QJsonObject{{"evaluateSumList", QJsonArray{QJsonObject{{"evaluateLevel", 4}}}}});
        });
        server.setHandler(EvaluatePaths::kHisDetail, [levels](const DevRequest&) { return DevReply::success(detailRows(levels)); });
        auto* screen = new StdEvaluateHisDetailViewController;
        screen->setTchPlanId(7001);
        ScreenDriver ui = showPushed(screen);
        QVERIFY(ui.waitForText(count));
        int shown = 0;
        // The filled stars exist whatever the average is; their visibility makes the rating, and
        // each visible one adds 1.
        for (UIImageView* star : screen->filledHeaderStars()) shown += star->isVisible();
        QCOMPARE(shown, stars);
        QList<int> fills;
        // A hidden fill may keep an old width, so it is counted as 0.
        for (QWidget* fill : screen->barFills()) fills << (fill->isVisible() ? fill->width() : 0);
        QCOMPARE(fills, bars);
        QList<int> rowFilled;
        for (int row = 0; row < rowStars.size(); ++row) {
            auto* cell = qobject_cast<LeaderEvaluateTeachInfoDetailTableViewCell*>(
                screen->evaluateDetailTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
            // A cell is available only for a row the table currently shows; the few rows of these
            // cases fit on the screen.
            QVERIFY(cell);
            QCOMPARE(cell->personL()->text(), QStringLiteral("匿名评价"));
            rowFilled << cell->shownFilledStars();
        }
        QCOMPARE(rowFilled, rowStars);
        // The data tag becomes part of the picture's name, with its spaces replaced.
        ui.screenshot(QStringLiteral("evaluation_detail_%1").arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '_')));
    }

    // ---- the form

    void formChecksBeforeSending()
    {
        auto* form = new StdCouresEvaluateViewController;
        form->setStdPlanId(EvaluationWorld::kTodayOpenPlan);
        form->setCourseName(QStringLiteral("高等数学"));
        ScreenDriver ui = showPushed(form);
        QVERIFY(ui.waitForText(QStringLiteral("提交评价")));
        QCOMPARE(form->title(), QStringLiteral("课程评价"));
        // The tags are asked for by school; 1001 comes from the user set up in initTestCase.
        QCOMPARE(server.lastRequest(EvaluatePaths::kTags)->params.value("schoolId").toInt(), 1001);
        QCOMPARE(form->tagLabelArray().size(), EvaluationWorld::kTagCount);
        // Ten tags on a screen 375 wide: rows of six and four, each 49.83 wide.
        QCOMPARE(nav->view()->width(), 375);
        const QRect first = form->tagLabelArray().at(0)->geometry();
        const QRect seventh = form->tagLabelArray().at(6)->geometry();
        // Widget geometry is in whole pixels, so 49.83 becomes 50.
        QCOMPARE(first.width(), 50);
        QCOMPARE(seventh.x(), first.x());
        // A tag height of 22 and a gap of 8 make a row step of 30.
        QCOMPARE(seventh.y() - first.y(), 30);
        QCOMPARE(form->tagLabelArray().at(9)->geometry().y(), seventh.y());
        ui.screenshot(QStringLiteral("evaluation_form"));

        ui.tapText(QStringLiteral("提交评价"));
        QVERIFY(closeAlert(ui, QStringLiteral("请评星级")));
        // Now a tag is chosen but still no star, so the message must stay the one about the star.
        ui.tapText(QStringLiteral("易懂"));
        ui.tapText(QStringLiteral("提交评价"));
        QVERIFY(closeAlert(ui, QStringLiteral("请评星级")));   // the star first
        // With the star given, the tag is the next thing the form can complain about.
        QVERIFY(ui.tap(form->starViewArray().at(2)));
        ui.tapText(QStringLiteral("易懂"));                 // twice: no longer chosen
        // The second tap must remove the entry from the dictionary, not just change its colour,
        // since the check on submitting goes by what is chosen.
        QVERIFY(form->selectTagDict().isEmpty());
        ui.tapText(QStringLiteral("提交评价"));
        QVERIFY(closeAlert(ui, QStringLiteral("请至少选择一个标签")));
        // None of the three refused attempts may have reached the server.
        QCOMPARE(server.requestCount(EvaluatePaths::kSave), 0);
    }

    // Stars fill up to the tapped one; the level is the last tap; ids and names pair up.
    void formSendsTheChoices()
    {
        bool fail = true;
        server.setHandler(EvaluatePaths::kSave, [&fail](const DevRequest&) {
            // The successful reply carries a plain string, so the form must go by the success
            // itself and not read the data.
            return fail ? DevReply::failure(5400, QStringLiteral("评教已截止")) : DevReply::success(QJsonValue("whatever"));
        });
        auto* form = new StdCouresEvaluateViewController;
        form->setStdPlanId(EvaluationWorld::kTodayOpenPlan);
        form->setCourseName(QStringLiteral("高等数学"));
        ScreenDriver ui = showPushed(form);
        QVERIFY(ui.waitForText(QStringLiteral("提交评价")));
        const qint64 filled = UIImage::imageNamed(QStringLiteral("shiStar")).cacheKey();
        // Counts the stars whose picture is the filled one, compared by cache key.
        auto filledStars = [&] {
            int n = 0;
            for (auto* s : form->starViewArray()) n += s->image().cacheKey() == filled;
            return n;
        };
        QVERIFY(ui.tap(form->starViewArray().at(4)));
        QCOMPARE(filledStars(), 5);
        // A tap on a lower star empties those above it: after five, the third leaves three.
        QVERIFY(ui.tap(form->starViewArray().at(2)));
        QCOMPARE(filledStars(), 3);
        // Tapped in the order 有趣, 易懂, the reverse of how they are expected in the request.
        ui.tapText(QStringLiteral("有趣"));
        ui.tapText(QStringLiteral("易懂"));
        ui.screenshot(QStringLiteral("evaluation_form_chosen"));

        ui.tapText(QStringLiteral("提交评价"));
        QVERIFY(ui.waitForText(QStringLiteral("评教已截止")));
        QVERIFY(ui.waitForTextGone(QStringLiteral("评教已截止")));
        // A failed save must not close the form, and the choices checked next must survive for
        // another try.
        QCOMPARE(nav->topViewController(), form);   // the form stays with every choice
        QCOMPARE(filledStars(), 3);
        QCOMPARE(form->selectTagDict().size(), 2);
        const QJsonObject sent = server.lastRequest(EvaluatePaths::kSave)->params;
        QCOMPARE(sent.value("stdPlanId").toInt(), EvaluationWorld::kTodayOpenPlan);
        QCOMPARE(sent.value("evaluateLevel").toInt(), 3);
        // Ids and names go out in the same order, 1 before 4, although the tag with id 4 was
        // tapped first.
        QCOMPARE(sent.value("evaluateTagIds").toString(), QStringLiteral("1,4"));
        QCOMPARE(sent.value("evaluateTagNames").toString(), QStringLiteral("易懂,有趣"));

        fail = false;
        // The button can still be locked from the first attempt, and a tap on it would then be
        // lost.
        QVERIFY(TestSupport::waitFor([&] { return form->submitButton()->isEnabled(); }));
        ui.tapText(QStringLiteral("提交评价"));
        QVERIFY(ui.waitForText(QStringLiteral("评教成功")));
        QCOMPARE(server.requestCount(EvaluatePaths::kSave), 2);
        // Compares the whole parameter object, so nothing may have been added, lost or reordered
        // between the two attempts.
        QCOMPARE(server.lastRequest(EvaluatePaths::kSave)->params, sent);   // the same choices again
        QVERIFY(TestSupport::waitFor([&] { return nav->viewControllers().size() == 1; }));
    }

    void formWithoutTagsCloses()
    {
        // Without tags no evaluation can pass the form's checks, so the screen shows the reason
        // and leaves without offering the button.
        server.setHandler(EvaluatePaths::kTags, [](const DevRequest&) { return DevReply::failure(5500, QStringLiteral("标签加载失败")); });
        auto* form = new StdCouresEvaluateViewController;
        form->setStdPlanId(EvaluationWorld::kTodayOpenPlan);
        ScreenDriver ui = showPushed(form);
        QVERIFY(ui.waitForText(QStringLiteral("标签加载失败")));
        QVERIFY(!ui.hasText(QStringLiteral("提交评价")));
        QVERIFY(TestSupport::waitFor([&] { return nav->viewControllers().size() == 1; }));
    }

    // Tags without an id or a name are left out; a form without a lesson sends nothing.
    void formWithUnusableInput()
    {
        // Of the five tags only 1 and 5 have both an id and a name. A null name is as unusable as
        // an absent one.
        server.setHandler(EvaluatePaths::kTags, [](const DevRequest&) {
            return DevReply::success(TestSupport::obj(R"({"evaTagList":[{"evaTagId":1,"evaTagName":"讲解清晰"},
                {"evaTagName":"无编号"},{"evaTagId":3},{"evaTagId":4,"evaTagName":null},{"evaTagId":5,"evaTagName":"重点突出"}]})"));
        });
        // No plan id is set. The star and tag chosen below satisfy the earlier checks, which
        // leaves the missing lesson as the one thing to report.
        auto* form = new StdCouresEvaluateViewController;
        ScreenDriver ui = showPushed(form);
        QVERIFY(ui.waitForText(QStringLiteral("重点突出")));
        QCOMPARE(form->tagLabelArray().size(), 2);
        QVERIFY(!ui.hasText(QStringLiteral("无编号")));
        QVERIFY(ui.tap(form->starViewArray().at(0)));
        ui.tapText(QStringLiteral("重点突出"));
        ui.tapText(QStringLiteral("提交评价"));
        QVERIFY(closeAlert(ui, QStringLiteral("未找到要评价的课程")));
        // The missing lesson has to be caught before sending, not left for the server to refuse.
        QCOMPARE(server.requestCount(EvaluatePaths::kSave), 0);
    }

    // ---- the road, against the world

    void studentRoad()
    {
        // What menu code 28 opens: the centre, made with nothing set.
        ScreenDriver ui = show(new StdEvaluateTeachTableViewController);
        QVERIFY(ui.waitForText(QStringLiteral("大学英语")));

        // 1. Evaluate today's English lesson, attended from its start sign.
        QCOMPARE(lessonCell(ui, QStringLiteral("大学英语"))->evaluateBtn()->currentTitle(), QStringLiteral("评价"));
        // No handler is replaced in this case, so the choices made here change the world's data
        // and the later steps read them back.
        QVERIFY(tapLesson(ui, QStringLiteral("大学英语")));
        QVERIFY(settled());
        auto* form = top<StdCouresEvaluateViewController>();
        QVERIFY(form);
        QVERIFY(ui.waitForText(QStringLiteral("提交评价")));
        // Index 3 is the fourth star, which gives the level 4 looked for below.
        QVERIFY(ui.tap(form->starViewArray().at(3)));
        ui.tapText(QStringLiteral("易懂"));
        ui.tapText(QStringLiteral("条理清"));
        ui.screenshot(QStringLiteral("evaluation_road_form"));
        ui.tapText(QStringLiteral("提交评价"));
        QVERIFY(ui.waitForText(QStringLiteral("评教成功")));
        QVERIFY(TestSupport::waitFor([&] { return nav->viewControllers().size() == 1; }));
        // Asks the world rather than the screen, so a success message without a stored evaluation
        // would not pass.
        const auto saved = world->evaluationsOf(EvaluationWorld::kTodaySignedPlan);
        QVERIFY(std::any_of(saved.begin(), saved.end(), [](const EvaluationWorld::Evaluation& e) {
            return e.stdId == EvaluationWorld::kStudentStdId && e.level == 4;
        }));

        // 2. The centre reloads: the lesson turns to "查看评价"; its evaluations count the new one.
        QVERIFY(TestSupport::waitFor([&] {
            // The cell is looked up on every poll: the reload may hand the row another cell, or
            // show none for a moment.
            auto* cell = lessonCell(ui, QStringLiteral("大学英语"));
            return cell && cell->evaluateBtn()->currentTitle() == QStringLiteral("查看评价");
        }));
        ui.screenshot(QStringLiteral("evaluation_road_centre"));
        // The same row now leads to the evaluations instead of the form.
        QVERIFY(tapLesson(ui, QStringLiteral("大学英语")));
        QVERIFY(settled());
        auto* detail = top<StdEvaluateDetailViewController>();
        QVERIFY(detail);
        QVERIFY(ui.waitForText(QStringLiteral("匿名评价")));
        const int count = int(world->evaluationsOf(EvaluationWorld::kTodaySignedPlan).size());
        // Takes the part after the opening bracket, such as "3人评论)" out of "4分（3人评论)". The average
        // is left out because it also depends on the world's other evaluations.
        QCOMPARE(detail->countLabel()->text().section(QStringLiteral("（"), 1), QStringLiteral("%1人评论)").arg(count));
        // The row shows both chosen tags, joined as the form sent them.
        QVERIFY(ui.hasText(QStringLiteral("易懂,条理清")));
        ui.screenshot(QStringLiteral("evaluation_road_detail"));
        nav->popViewControllerAnimated(false);
        QVERIFY(settled());

        // 3. Page the history and open a past lesson's evaluations.
        ui.tapText(QStringLiteral("历史"));
        QVERIFY(settled());
        auto* history = top<StdEvaluateTeachHistoryTableViewController>();
        QVERIFY(history);
        QCOMPARE(history->title(), QStringLiteral("评价历史"));
        QVERIFY(TestSupport::waitFor([&] { return history->evaluateListArray().size() == 10; }));
        ui.screenshot(QStringLiteral("evaluation_road_history"));
        // This drag already asks for page 2, so the loop further down starts at up to 20 rows.
        QVERIFY(reachEnd(ui, history->tableView()));
        // The term's lessons held so far: the course sign world's plans of the demo student whose
        // lessons have begun (the evening's of today not yet).
        const int held = int(DemoLessons::begun(*termRegister, server.clock().now()).size());
        // With ten lessons or fewer there would be no second page, and the paging below would show
        // nothing.
        QVERIFY(held > 10);
        // A page of ten at each drag to the end, until the whole term is in.
        for (int loaded = std::min(held, 20);; loaded = std::min(held, loaded + 10)) {
            // With 34 lessons held, for example, the sizes awaited are 20, 30 and 34.
            QVERIFY(TestSupport::waitFor([&] { return history->evaluateListArray().size() == loaded; }));
            // Stops before another drag, so no page past the end is asked for.
            if (loaded == held) break;
            QVERIFY(reachEnd(ui, history->tableView()));
        }
        // Taken as a copy, so it does not depend on the list being left alone during the
        // scrolling.
        const EvaluateDTO past = history->evaluateListArray().last();
        // The new page lands below the rows in view (a reload keeps the scroll position): the
        // user drags once more to reach the oldest lesson.
        ui.scrollUp(history->tableView(), 3000);
        QVERIFY(settled());
        QVERIFY(TestSupport::waitFor([&] { return lessonCell(ui, past.courseName.value()) != nullptr; }));
        // The last row on screen is the oldest lesson.
        StdEuvlueTeachTableViewCell* lastCell = nullptr;
        // Goes up from the last row to the first one that has a visible cell, since the drag need
        // not end exactly at the bottom.
        for (int i = int(history->evaluateListArray().size()) - 1; i >= 0 && !lastCell; --i) {
            lastCell = qobject_cast<StdEuvlueTeachTableViewCell*>(
                history->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(i, 0)));
            if (lastCell && lastCell->isVisible()) {
                QVERIFY(ui.tap(lastCell->evaluateBtn()));
                QVERIFY(settled());
                auto* hisDetail = top<StdEvaluateHisDetailViewController>();
                QVERIFY(hisDetail);
                // Compared with the row actually tapped, which need not be the last of the list.
                QCOMPARE(hisDetail->tchPlanId(), history->evaluateListArray().at(i).tchPlanId.value());
                QVERIFY(history->hidesBottomBarWhenPushed());
                break;
            }
            // Forgets a cell that exists but is not visible; left set, it would end the loop
            // without a tap and still pass the check below.
            lastCell = nullptr;
        }
        // Still set only if a visible row was found and tapped.
        QVERIFY(lastCell);
        QVERIFY(ui.waitForText(QStringLiteral("评价列表")));
        ui.screenshot(QStringLiteral("evaluation_road_history_detail"));
    }

    // The lesson nobody evaluated: the history detail says so and still shows its empty list.
    void unratedLessonInTheHistory()
    {
        auto* screen = new StdEvaluateHisDetailViewController;
        // This lesson comes from the world itself, so its replies are the server's own empty ones
        // and not scripted.
        screen->setTchPlanId(EvaluationWorld::kUnratedLesson);
        ScreenDriver ui = showPushed(screen);
        QVERIFY(ui.waitForText(QStringLiteral("未查询到评教信息")));
        ui.screenshot(QStringLiteral("evaluation_unrated"));
        QVERIFY(closeAlert(ui, QStringLiteral("未查询到评教信息")));
        // With no rows both average and count are 0, and the header is built all the same once the
        // alert has been confirmed.
        QVERIFY(ui.waitForText(QStringLiteral("0分（0人评论)")));
    }
};

QTEST_MAIN(TstEvaluationScreens)
#include "tst_evaluation_screens.moc"
