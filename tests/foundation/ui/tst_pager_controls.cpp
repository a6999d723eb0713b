// What a paged table shows around the one pager's loads: each overlay ends with the load that
// showed it, whatever order the replies come in and whatever query replaced it; the pull-down's
// and the load-more's controls end with their loads; a failure shows what the look asks, when
// the list is seen: not under a screen over it nor under an ended session's alert.
#include "support/EndedSession.h"
#include "support/PagerScript.h"
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"
#include "foundation/ui/PagerControls.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

#include <QPointer>
#include <memory>

namespace {
using CountedPager = ListPager<int>;

struct ControlsHarness {
    UIViewController screen;
    QPointer<UITableView> table;
    PagerScript<int> server{[](int page, int) { return page; }};
    CountedPager* pager = nullptr;
    int reloads = 0;

    explicit ControlsHarness(const PagerControls::Look& look)
    {
        screen.view()->resize(375, 600);
        table = new UITableView(UITableViewStyle::Plain, screen.view());
        pager = new CountedPager(server.fetch(), PagerCore::Rules{10, 1, true}, {}, &screen);
        new PagerControls(pager, &screen, table, look, [this](const PagerCore::Outcome& o) {
            if (o.end == PagerCore::End::Shown) ++reloads;
        });
    }

    void run(const QString& script) { server.run(pager, script); }
    // The spinners up and the toasts' texts.
    int spinners()
    {
        int up = 0;
        for (ProgressHUD* hud : screen.view()->findChildren<ProgressHUD*>()) {
            up += hud->isShowing() && hud->mode() == ProgressHUDMode::Indeterminate;
        }
        return up;
    }
    QStringList toasts()
    {
        QStringList texts;
        for (ProgressHUD* hud : screen.view()->findChildren<ProgressHUD*>()) {
            if (hud->isShowing() && hud->mode() != ProgressHUDMode::Indeterminate) texts << hud->labelText();
        }
        return texts;
    }
};
// The table's rows as the pager holds them; counts a cell asked for a row it no longer holds.
struct PagerRows : UITableViewDataSource {
    CountedPager* pager = nullptr;
    int asked = 0;
    int askedBeyond = 0;
    int numberOfRowsInSection(UITableView*, int) override { return int(pager->rows().size()); }
    UITableViewCell* cellForRowAtIndexPath(UITableView* table, const NSIndexPath& indexPath) override
    {
        ++asked;
        askedBeyond += indexPath.row >= pager->rows().size();
        auto* cell = table->dequeueReusableCellWithIdentifier(QStringLiteral("row"));
        return cell ? cell : new UITableViewCell(UITableViewCellStyle::Default, QStringLiteral("row"));
    }
};
// A list on a screen in a window, for the row acted on: 60 rows on three pages, scrolled to
// the third page, whose row 50 is acted on; the list then loads its first page again.
struct SeekHarness {
    UIWindow window;
    UINavigationController* nav = nullptr;
    QPointer<UIViewController> screen;
    QPointer<UITableView> table;
    PagerScript<int> server{[](int page, int i) { return page * 100 + i; }};
    std::unique_ptr<CountedPager> pager;   // outlives the screen, as a reply on its way does
    PagerControls* controls = nullptr;
    PagerRows rows;
    double stood = 0;   // how far below the list's top the row stood

    SeekHarness()
    {
        window.show();
        nav = new UINavigationController(new UIViewController);
        window.setRootViewController(nav);
        screen = new UIViewController;
        nav->pushViewController(screen, false);
        table = new UITableView(UITableViewStyle::Plain, screen->view());
        table->setGeometry(screen->view()->rect());
        table->show();
        pager = std::make_unique<CountedPager>(server.fetch(), PagerCore::Rules{20, 1, true}, CountedPager::Ended{});
        pager->setRowKey([](const int& row) { return QVariant(row); });
        rows.pager = pager.get();
        table->setDataSource(&rows);
        PagerControls::Look look;
        look.firstOverlay = false;
        controls = new PagerControls(pager.get(), screen.data(), table.data(), look);
        server.run(pager.get(), "F a20 M a20 M a20");
        table->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(kActed, 0), UITableViewScrollPosition::Middle, false);
        stood = rowTop();
        controls->actedOn(kActed);
        server.run(pager.get(), "F a20");   // back from the row: not on the first page, the second is sought
    }
    static constexpr int kActed = 50;
    double rowTop() const { return table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(kActed, 0)).top() - offset(); }
    double offset() const { return table->contentOffset().y(); }
};
} // namespace

class TstPagerControls : public QObject {
    Q_OBJECT
private slots:
    // The spinners still up after each script: every load's overlay is its own.
    void overlaysEndWithTheirOwnLoads_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("spinners");
        QTest::addColumn<int>("overlaysUp");   // as the controls count them
        QTest::newRow("a first page on its way") << "F" << 1 << 1;
        QTest::newRow("a first page shown") << "F a10" << 0 << 0;
        QTest::newRow("a pull-down shows none") << "F a10 R" << 0 << 0;
        QTest::newRow("a load-more that is sent") << "F a10 M" << 1 << 1;
        QTest::newRow("a refused load-more shows none") << "F M" << 1 << 1;
        QTest::newRow("a load-more shown") << "F a10 M a3" << 0 << 0;
        QTest::newRow("two first pages, the newer shown first: the older is dropped with its overlay")
            << "F F b10" << 0 << 0;
        QTest::newRow("two first pages, the older shown first: the newer's overlay stays") << "F F a10" << 1 << 1;
        QTest::newRow("another query: the old query's overlay ends at once") << "F S" << 0 << 0;
        QTest::newRow("another query: its page ends its own overlay") << "F S F b3" << 0 << 0;
        QTest::newRow("another query: the old page, late, ends nothing of the new") << "F S F a3" << 1 << 1;
        QTest::newRow("a pull-down shown ends the first page's overlay it replaced") << "F R b10" << 0 << 0;
        QTest::newRow("a pull-down failed ends it too") << "F R y" << 0 << 0;
        QTest::newRow("a first page replaces a load-more: its overlay ends") << "F a10 M F" << 1 << 1;
        QTest::newRow("a list out of view drops what is on its way") << "F a10 M F D" << 0 << 0;
    }
    void overlaysEndWithTheirOwnLoads()
    {
        QFETCH(QString, script);
        QFETCH(int, spinners);
        QFETCH(int, overlaysUp);
        PagerControls::Look look;
        look.moreOverlay = true;
        ControlsHarness h(look);
        h.run(script);
        QCOMPARE(h.spinners(), spinners);
        QCOMPARE(h.pager->findChild<PagerControls*>()->overlaysUp(), overlaysUp);
    }

    // The row acted on is sought on the pages after the first, as many as the list held:
    // found, it stands where it stood; not found on any of them, the list opens at its top; a
    // page that fails meanwhile gives up at the top. Nothing more is loaded for it once its
    // screen has left, and a user who moves the list meanwhile is not moved back.
    void theActedRowIsSoughtWhileItMatters_data()
    {
        QTest::addColumn<QString>("meanwhile");   // "", "gone" (no such row), "fails", "left", "scrolled"
        QTest::addColumn<QString>("pages");       // the pages asked for after the first again
        QTest::addColumn<QString>("place");       // "row": where it stood, "top", "user": where the user put it
        QTest::newRow("found on the third page") << "" << "2,3" << "row";
        QTest::newRow("not found on any page") << "gone" << "2,3,4" << "top";
        QTest::newRow("a sought page fails") << "fails" << "2" << "top";
        QTest::newRow("the screen left") << "left" << "2" << "";
        QTest::newRow("the user scrolled") << "scrolled" << "2" << "user";
    }
    void theActedRowIsSoughtWhileItMatters()
    {
        QFETCH(QString, meanwhile);
        QFETCH(QString, pages);
        QFETCH(QString, place);
        SeekHarness h;
        const int asked = int(h.server.sent.size());
        QVERIFY(h.controls->seekingActedRow());
        QCOMPARE(h.server.sent.last(), 2);
        if (meanwhile == QLatin1String("gone")) h.server.makeRow = [](int page, int i) { return page * 1000 + i; };
        double userOffset = 0;
        if (meanwhile == QLatin1String("left")) {
            QVERIFY(h.screen->popIfOnTop(false));
            QVERIFY(TestSupport::waitFor([&] { return !h.screen || h.screen->standing() == UIViewController::Standing::Gone; }));
        } else if (meanwhile == QLatin1String("scrolled")) {
            h.table->setContentOffset(QPointF(0, 0));
            ScreenDriver ui(&h.window);
            ui.scrollUp(h.table, 60);
            QVERIFY(TestSupport::settle());
            userOffset = h.offset();
        }
        // Every page asked for is answered as it comes (a failure for the failing one).
        for (int round = 0; round < 5 && !h.server.pending.isEmpty(); ++round) {
            h.server.run(h.pager.get(), meanwhile == QLatin1String("fails") ? "x" : "a20");
            QVERIFY(TestSupport::settle());
        }
        QStringList sought;
        for (int i = asked - 1; i < h.server.sent.size(); ++i) sought << QString::number(h.server.sent.at(i));
        QCOMPARE(sought.join(','), pages);
        QVERIFY(!h.controls->seekingActedRow());
        if (place == QLatin1String("row")) {
            QCOMPARE(h.rowTop(), h.stood);
        } else if (place == QLatin1String("top")) {
            QCOMPARE(h.offset(), h.table->minContentOffset().y());
        } else if (place == QLatin1String("user")) {
            QCOMPARE(h.offset(), userOffset);
        }
    }

    // The pull-down's control ends with its load, whatever came of it; the table reloads when
    // the rows changed.
    void controlsEndWithTheirLoads_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("reloads");
        QTest::newRow("shown") << "a10" << 2;
        QTest::newRow("failed") << "x" << 1;
        QTest::newRow("replaced by another query") << "S" << 1;
    }
    void controlsEndWithTheirLoads()
    {
        QFETCH(QString, answer);
        QFETCH(int, reloads);
        ControlsHarness h(PagerControls::Look{});
        h.run("F a10");
        h.table->setRefreshHeader([&h] { h.pager->refresh(); });
        h.table->beginRefreshing();
        QVERIFY(h.table->isRefreshing());
        QCOMPARE(h.server.pending.size(), 1);
        h.run(answer);
        QVERIFY(!h.table->isRefreshing());
        QCOMPARE(h.reloads, reloads);
        QCOMPARE(h.pager->rows().size(), 10);
    }

    // What a failure shows: the overlay turns into the toast with the message; a quiet look
    // only takes the overlay away; a load without an overlay gets a toast of its own.
    void failuresShowWhatTheLookAsks_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("firstToast");
        QTest::addColumn<bool>("moreToast");
        QTest::addColumn<QStringList>("toasts");
        const QStringList message{QStringLiteral("网络异常，请稍后重试")};
        QTest::newRow("first page, toast") << "F x" << true << false << message;
        QTest::newRow("first page, quiet") << "F x" << false << false << QStringList();
        QTest::newRow("load-more, toast") << "F a10 M x" << false << true << message;
        QTest::newRow("load-more, quiet") << "F a10 M x" << true << false << QStringList();
        QTest::newRow("a dropped failure shows nothing") << "F R x b10" << true << true << QStringList();
    }
    void failuresShowWhatTheLookAsks()
    {
        QFETCH(QString, script);
        QFETCH(bool, firstToast);
        QFETCH(bool, moreToast);
        QFETCH(QStringList, toasts);
        PagerControls::Look look;
        look.firstOverlay = false;
        look.firstFailure = firstToast ? PagerControls::Failure::Toast : PagerControls::Failure::Quiet;
        look.moreOverlay = true;
        look.moreFailure = moreToast ? PagerControls::Failure::Toast : PagerControls::Failure::Quiet;
        ControlsHarness h(look);
        h.run(script);
        QCOMPARE(h.toasts(), toasts);
        QCOMPARE(h.spinners(), 0);
    }

    // A pull-down that brings fewer rows than the table shows: the table takes them before the
    // control ends (ending it moves the table back, which lays the cells out again), so no cell
    // is asked for a row the pager no longer holds.
    void tableTakesTheRowsBeforeThePullDownEnds_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("rows");
        QTest::newRow("fewer rows") << "a2" << 2;
        QTest::newRow("none") << "a0" << 0;
        QTest::newRow("a failure keeps the rows") << "x" << 10;
    }
    void tableTakesTheRowsBeforeThePullDownEnds()
    {
        QFETCH(QString, answer);
        QFETCH(int, rows);
        UIAnimation::setEnabled(false);   // the table moves back at once, as the control ends
        ControlsHarness h(PagerControls::Look{});
        PagerRows source;
        source.pager = h.pager;
        h.table->setDataSource(&source);
        h.table->setGeometry(0, 0, 375, 300);   // ten rows reach below its bottom
        h.table->setRowHeight(44);
        h.screen.view()->show();
        h.run("F a10");
        QVERIFY(source.asked > 0);
        h.table->setRefreshHeader([&h] { h.pager->refresh(); });
        h.table->beginRefreshing();
        QCOMPARE(h.server.pending.size(), 1);
        h.run(answer);
        QCOMPARE(h.pager->rows().size(), rows);
        QVERIFY(!h.table->isRefreshing());
        h.table->setDataSource(nullptr);
        UIAnimation::setEnabled(true);
        QCOMPARE(source.askedBeyond, 0);
    }

    // A look that leaves on a failed first load: the screen closes once what the failure shows
    // has gone (the toast, the alert's "确定", at once when quiet), and only while it is on top;
    // any other outcome leaves it where it is.
    void firstFailureLeaves_data()
    {
        QTest::addColumn<int>("failure");
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("covered");   // another screen pushed over it before the reply
        QTest::addColumn<int>("stackAfter");
        const int toast = int(PagerControls::Failure::Toast);
        QTest::newRow("toast") << toast << "F x" << false << 1;
        QTest::newRow("alert") << int(PagerControls::Failure::Alert) << "F x" << false << 1;
        QTest::newRow("quiet") << int(PagerControls::Failure::Quiet) << "F x" << false << 1;
        QTest::newRow("covered: the screen over it stays") << toast << "F x" << true << 3;
        QTest::newRow("first page shown") << toast << "F a10" << false << 2;
        QTest::newRow("refresh failed") << toast << "F a10 R x" << false << 2;
        QTest::newRow("load-more failed") << toast << "F a10 M x" << false << 2;
        QTest::newRow("a dropped failure") << toast << "F R x b10" << false << 2;
    }
    void firstFailureLeaves()
    {
        QFETCH(int, failure);
        QFETCH(QString, script);
        QFETCH(bool, covered);
        QFETCH(int, stackAfter);
        UIWindow window;
        window.show();
        auto* nav = new UINavigationController(new UIViewController);
        window.setRootViewController(nav);
        auto* screen = new UIViewController;
        nav->pushViewController(screen, false);
        PagerScript<int> server{[](int page, int) { return page; }};
        auto* pager = new CountedPager(server.fetch(), PagerCore::Rules{10, 1, true}, {}, screen);
        PagerControls::Look look;
        look.firstFailure = PagerControls::Failure(failure);
        look.refreshFailure = look.moreFailure = PagerControls::Failure::Toast;
        look.firstFailureLeaves = true;
        new PagerControls(pager, screen, new UITableView(UITableViewStyle::Plain, screen->view()), look);
        server.run(pager, script.left(1));
        if (covered) nav->pushViewController(new UIViewController, false);
        server.run(pager, script.mid(2));
        ScreenDriver ui(&window);
        if (failure == int(PagerControls::Failure::Alert)) {
            QVERIFY(ui.waitForText(QStringLiteral("网络异常，请稍后重试")));
            QCOMPARE(nav->viewControllers().size(), 2);
            QVERIFY(ui.tapText(QStringLiteral("确定")));
        }
        if (stackAfter < nav->viewControllers().size()) {
            QVERIFY(TestSupport::waitFor([&] { return nav->viewControllers().size() == stackAfter; }));
        } else {
            ScreenDriver::wait(1500);   // the toast has gone
            QCOMPARE(nav->viewControllers().size(), stackAfter);
        }
    }

    // What a failed page shows follows the one rule of every outcome: it waits while a screen
    // pushed over the list covers it, and shows when the list is on top again (then the list
    // leaves); under the ended session's alert nothing shows or leaves, and once its "确定" has
    // led to the log-in, the list gone, nothing of it ever shows.
    void outcomesWaitUntilTheListIsSeen_data()
    {
        QTest::addColumn<int>("failure");
        QTest::addColumn<bool>("sessionEnds");   // else a screen is pushed over the list
        const int toast = int(PagerControls::Failure::Toast);
        const int alert = int(PagerControls::Failure::Alert);
        QTest::newRow("a session ended over a loading list, toast") << toast << true;
        QTest::newRow("a session ended over a loading list, alert") << alert << true;
        QTest::newRow("a screen pushed over a loading list, toast") << toast << false;
        QTest::newRow("a screen pushed over a loading list, alert") << alert << false;
    }
    void outcomesWaitUntilTheListIsSeen()
    {
        QFETCH(int, failure);
        QFETCH(bool, sessionEnds);
        const QString message = QStringLiteral("网络异常，请稍后重试");
        UIWindow window;
        window.show();
        auto* nav = new UINavigationController(new UIViewController);
        window.setRootViewController(nav);
        QPointer<UIViewController> screen = new UIViewController;
        nav->pushViewController(screen, false);
        PagerScript<int> server{[](int page, int) { return page; }};
        auto* pager = new CountedPager(server.fetch(), PagerCore::Rules{10, 1, true}, {}, screen);
        PagerControls::Look look;
        look.firstFailure = PagerControls::Failure(failure);
        look.firstFailureLeaves = true;
        new PagerControls(pager, screen.data(), new UITableView(UITableViewStyle::Plain, screen->view()), look);
        EndedSession ended(&window);
        ScreenDriver ui(&window);

        server.run(pager, "F");
        if (sessionEnds) QVERIFY(ended.raise(ui));
        else nav->pushViewController(new UIViewController, false);
        server.run(pager, "x");
        QVERIFY(TestSupport::settle());
        QVERIFY2(!EndedSession::overlayShows(screen, message), "the failure's toast shows where nobody reads it");
        QVERIFY(!ui.hasText(message));
        QCOMPARE(nav->viewControllers().size(), sessionEnds ? 2 : 3);
        if (sessionEnds) {
            QVERIFY(ended.confirm(ui));
            QVERIFY(!EndedSession::overlayShows(screen, message));
            QVERIFY(!ui.hasText(message));
            return;
        }
        // Back on the list, the failure shows, then the list leaves.
        nav->popViewControllerAnimated(false);
        QVERIFY(ui.waitForText(message));
        if (failure == int(PagerControls::Failure::Alert)) QVERIFY(ui.tapText(QStringLiteral("确定")));
        QVERIFY(TestSupport::waitFor([&] { return nav->viewControllers().size() == 1; }));
    }
};

QTEST_MAIN(TstPagerControls)
#include "tst_pager_controls.moc"
