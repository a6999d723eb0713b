// A screen's one-shot load: one overlay while the call runs, gone with the reply; a failure shows
// the server's text and closes the screen only while it is on top; a reply after the screen has
// gone, or after a newer load replaced it, reaches nothing.
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"
#include "foundation/ui/ScreenLoad.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

#include <QPointer>

namespace {
const QString kMessage = QStringLiteral("服务器开小差了");

// A window with a root and the loading screen pushed over it; the call is held until the test
// answers it.
struct LoadHarness {
    UIWindow window;
    UINavigationController* nav = nullptr;
    QPointer<UIViewController> screen;
    std::function<void(int)> reply;
    ScreenLoad::Failure failure;
    QList<int> applied;
    int also = 0;

    LoadHarness()
    {
        window.show();
        nav = new UINavigationController(new UIViewController);
        window.setRootViewController(nav);
        screen = new UIViewController;
        nav->pushViewController(screen, false);
    }
    // Starts a load as a screen does: `failing` picks how its failure ends.
    ScreenLoad start(const QString& failing, ScreenLoad::Overlay overlay = ScreenLoad::Overlay::Own)
    {
        ScreenLoad load(screen, overlay);
        reply = load.done([this](int value) { applied << value; });
        const auto counted = [this] { ++also; };
        failure = failing == QLatin1String("toast")    ? load.toastThenLeave(counted)
                  : failing == QLatin1String("stay")   ? load.toast(counted)
                  : failing == QLatin1String("alert")  ? load.alertThenLeave(counted)
                                                        : load.alertThenLeave(counted, ScreenLeave::Button::Return);
        return load;
    }
    static int spinners(QWidget* view)
    {
        int up = 0;
        for (ProgressHUD* hud : view->findChildren<ProgressHUD*>()) {
            up += hud->isShowing() && hud->mode() == ProgressHUDMode::Indeterminate;
        }
        return up;
    }
    // Every overlay over the screen has gone and what their ends queued has run.
    bool overlaysGone()
    {
        const QPointer<QWidget> view = screen ? screen->view() : nullptr;
        return TestSupport::waitFor([view] { return !view || view->findChildren<ProgressHUD*>().isEmpty(); },
                                    TestSupport::kPatienceMs, true)
               && TestSupport::settle();
    }
};
} // namespace

class TstScreenLoad : public QObject {
    Q_OBJECT
private slots:
    // One overlay from the start of the load to its reply, which fills the screen once. A reply
    // that came before the call returned (a cache) takes the overlay away before it was drawn.
    void successShowsOneOverlayUntilTheReply_data()
    {
        QTest::addColumn<bool>("sameTurn");
        QTest::newRow("a reply from the server") << false;
        QTest::newRow("a reply from a cache, before the call returned") << true;
    }
    void successShowsOneOverlayUntilTheReply()
    {
        QFETCH(bool, sameTurn);
        LoadHarness h;
        h.start(QStringLiteral("toast"));
        QCOMPARE(LoadHarness::spinners(h.screen->view()), 1);
        const QPointer<ProgressHUD> overlay = h.screen->view()->findChild<ProgressHUD*>();
        if (!sameTurn) QVERIFY(TestSupport::settle());
        h.reply(7);
        QCOMPARE(h.applied, QList<int>{7});
        QCOMPARE(LoadHarness::spinners(h.screen->view()), 0);
        if (sameTurn) QVERIFY(overlay.isNull() || !overlay->isVisible());
        QVERIFY(h.overlaysGone());
        QCOMPARE(h.nav->viewControllers().size(), 2);
        QCOMPARE(h.also, 0);
    }

    // A failure shows the server's text; the screen closes when the toast has gone or the alert's
    // button is tapped, but only while it is on top. A screen covered when its load fails (the
    // user opened another over it) keeps its text until the user is back on it: the text shows
    // then, and the screen closes (or stays, for a load it can do without), never the screen
    // over it.
    void failureShowsTheTextAndLeavesOnlyFromTheTop_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<bool>("covered");
        QTest::addColumn<bool>("overlayTakenAway");   // another piece hid the overlay meanwhile
        QTest::addColumn<int>("stackAfter");
        QTest::newRow("toast") << "toast" << false << false << 1;
        QTest::newRow("toast, covered") << "toast" << true << false << 1;
        QTest::newRow("toast after the overlay went: a toast of its own") << "toast" << false << true << 1;
        QTest::newRow("toast, covered, after the overlay went") << "toast" << true << true << 1;
        QTest::newRow("toast, the screen stays") << "stay" << false << false << 2;
        QTest::newRow("toast, the screen stays, covered") << "stay" << true << false << 2;
        QTest::newRow("alert, 确定") << "alert" << false << false << 1;
        QTest::newRow("alert, 返回") << "return" << false << false << 1;
        QTest::newRow("alert, covered") << "alert" << true << false << 1;
    }
    void failureShowsTheTextAndLeavesOnlyFromTheTop()
    {
        QFETCH(QString, failing);
        QFETCH(bool, covered);
        QFETCH(bool, overlayTakenAway);
        QFETCH(int, stackAfter);
        LoadHarness h;
        h.start(failing);
        QPointer<UIViewController> cover;
        if (covered) {
            cover = new UIViewController;
            h.nav->pushViewController(cover, false);
        }
        if (overlayTakenAway) {
            ProgressHUD::hideHUDForView(h.screen->view(), false);
            QVERIFY(h.overlaysGone());
        }
        h.failure(500, kMessage);
        QCOMPARE(h.also, 1);
        QVERIFY(h.applied.isEmpty());
        ScreenDriver ui(&h.window);
        const auto toastShown = [&] {
            for (ProgressHUD* hud : h.screen->view()->findChildren<ProgressHUD*>()) {
                if (hud->isShowing() && hud->labelText() == kMessage) return true;
            }
            return false;
        };
        if (covered) {
            // Nothing plays unseen under the cover, and the screen over it stays.
            QVERIFY(TestSupport::settle());
            QVERIFY(!toastShown());
            QVERIFY(!ui.hasText(kMessage));
            QCOMPARE(h.nav->viewControllers().size(), 3);
            QCOMPARE(h.nav->topViewController(), cover.data());
            QVERIFY(cover->popIfOnTop(false));   // the user comes back
        }
        if (failing == QLatin1String("toast") || failing == QLatin1String("stay")) {
            QVERIFY(TestSupport::waitFor(toastShown));
            QCOMPARE(LoadHarness::spinners(h.screen->view()), 0);
            if (covered && !overlayTakenAway) ui.screenshot(QStringLiteral("screen_load_failure_back_on_top_") + failing);
        } else {
            QVERIFY(ui.waitForText(kMessage));
            QCOMPARE(LoadHarness::spinners(h.screen->view()), 0);
            QCOMPARE(h.nav->viewControllers().size(), 2);   // the alert waits for its button
            QVERIFY(ui.tapText(failing == QLatin1String("return") ? QStringLiteral("返回") : QStringLiteral("确定")));
        }
        if (stackAfter < h.nav->viewControllers().size()) {
            QVERIFY(TestSupport::waitFor([&] { return h.nav->viewControllers().size() == stackAfter; }));
        } else {
            QVERIFY(h.overlaysGone());
            QCOMPARE(h.nav->viewControllers().size(), stackAfter);
        }
        QCOMPARE(h.also, 1);
    }

    // A covered screen's failed load that is replaced before the user comes back shows nothing
    // then: the newer load says what is true.
    void coveredFailureOfAReplacedLoadShowsNothing()
    {
        LoadHarness h;
        int run = 0;
        ScreenLoad load(h.screen);
        load.droppedWhen([&run] { return run > 0; });
        const ScreenLoad::Failure failure = load.toastThenLeave();
        h.nav->pushViewController(new UIViewController, false);
        failure(500, kMessage);
        ++run;   // a newer load, begun while covered
        QVERIFY(h.nav->topViewController()->popIfOnTop(false));
        QVERIFY(h.overlaysGone());
        QVERIFY(!ScreenDriver(&h.window).hasText(kMessage));
        QCOMPARE(h.nav->viewControllers().size(), 2);
    }

    // A reply after the screen has gone reaches nothing: no apply, no toast, no alert, and the
    // screen now on top stays.
    void replyAfterTheScreenHasGoneReachesNothing_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("success") << "toast" << true;
        QTest::newRow("failure, toast") << "toast" << false;
        QTest::newRow("failure, alert") << "alert" << false;
    }
    void replyAfterTheScreenHasGoneReachesNothing()
    {
        QFETCH(QString, failing);
        QFETCH(bool, succeeds);
        LoadHarness h;
        h.start(failing);
        QVERIFY(h.screen->popIfOnTop(false));
        QVERIFY(TestSupport::waitFor([&] { return h.screen.isNull(); }, TestSupport::kPatienceMs, true));
        if (succeeds) {
            h.reply(7);
        } else {
            h.failure(500, kMessage);
        }
        QVERIFY(TestSupport::settle());
        QVERIFY(h.applied.isEmpty());
        QCOMPARE(h.also, 0);
        UIViewController* root = h.nav->viewControllers().constFirst();
        QVERIFY(root->view()->findChildren<ProgressHUD*>().isEmpty());
        QVERIFY(!root->presentedViewController());
        QVERIFY(root->pendingPresentations().isEmpty());
        QCOMPARE(h.nav->viewControllers().size(), 1);
    }

    // A newer load replaced this one: its reply is dropped, whatever it brings. Its own overlay
    // ends with it; a shared overlay stays up for the newer load, and ends with that one.
    void replacedLoadIsDropped_data()
    {
        QTest::addColumn<bool>("shared");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<int>("spinnersLeft");   // after the older reply
        QTest::newRow("own overlay, success") << false << true << 1;
        QTest::newRow("own overlay, failure") << false << false << 1;
        QTest::newRow("shared overlay, success") << true << true << 1;
        QTest::newRow("shared overlay, failure") << true << false << 1;
    }
    void replacedLoadIsDropped()
    {
        QFETCH(bool, shared);
        QFETCH(bool, succeeds);
        QFETCH(int, spinnersLeft);
        const auto overlay = shared ? ScreenLoad::Overlay::Shared : ScreenLoad::Overlay::Own;
        LoadHarness h;
        int run = 0;
        const auto startRun = [&] {
            const int mine = ++run;
            ScreenLoad load(h.screen, overlay);
            load.droppedWhen([&run, mine] { return mine != run; });
            return std::make_pair(load.done([&h](int value) { h.applied << value; }), load.toastThenLeave());
        };
        auto [olderReply, olderFailure] = startRun();
        auto [newerReply, newerFailure] = startRun();
        QCOMPARE(LoadHarness::spinners(h.screen->view()), shared ? 1 : 2);
        if (succeeds) {
            olderReply(1);
        } else {
            olderFailure(500, kMessage);
        }
        QVERIFY(TestSupport::waitFor([&] { return LoadHarness::spinners(h.screen->view()) == spinnersLeft; }));
        QVERIFY(h.applied.isEmpty());
        for (ProgressHUD* hud : h.screen->view()->findChildren<ProgressHUD*>()) QVERIFY(hud->labelText() != kMessage);
        newerReply(2);
        QCOMPARE(h.applied, QList<int>{2});
        QVERIFY(h.overlaysGone());
        QCOMPARE(h.nav->viewControllers().size(), 2);
        Q_UNUSED(newerFailure);
    }
};

QTEST_MAIN(TstScreenLoad)
#include "tst_screen_load.moc"
