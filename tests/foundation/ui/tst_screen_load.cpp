// A screen's one-shot load: one overlay while the call runs, gone with the reply; a failure shows
// the server's text and closes the screen only while it is on top; a reply after the screen has
// gone, or after a newer load replaced it, reaches nothing.
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"
#include "foundation/ui/ScreenLoad.h"
#include "support/UIQueueProbe.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

#include <QPointer>

namespace {
const QString kMessage = QStringLiteral("服务器开小差了");
const QString kSessionEnded = QStringLiteral("登录已过期，请重新登录");

// A screen that loads again each time it appears, as the lists of the day do.
class AppearingScreen : public UIViewController {
public:
    std::function<void()> onAppear;
    void viewWillAppear(bool animated) override
    {
        UIViewController::viewWillAppear(animated);
        if (onAppear) onAppear();
    }
};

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
        screen = new AppearingScreen;
        nav->pushViewController(screen, false);
    }
    // Covers the screen as the user does: "pushed" opens a screen over it, "page" presents a
    // full-screen page over it. Returns what uncovers it again.
    std::function<void()> cover(const QString& how)
    {
        if (how == QLatin1String("page")) {
            auto* page = new UINavigationController(new UIViewController);
            screen->presentViewController(page, false);
            return [page = QPointer<UIViewController>(page)] {
                if (page) page->dismissViewControllerAnimated(false);
            };
        }
        auto* over = new UIViewController;
        nav->pushViewController(over, false);
        return [over = QPointer<UIViewController>(over)] {
            if (over) over->popIfOnTop(false);
        };
    }
    bool toastShown(const QString& text = kMessage) const
    {
        if (!screen) return false;
        for (ProgressHUD* hud : screen->view()->findChildren<ProgressHUD*>()) {
            if (hud->isShowing() && hud->labelText() == text) return true;
        }
        return false;
    }
    // Starts a load as a screen does: `failing` picks how its failure ends.
    ScreenLoad start(const QString& failing, ScreenLoad::Overlay overlay = ScreenLoad::Overlay::Own)
    {
        ScreenLoad load(*screen, "详情", overlay);
        reply = load.done([this](int value) { applied << value; });
        const auto counted = [this] { ++also; };
        failure = failing == QLatin1String("toast")    ? load.toastThenLeave(counted)
                  : failing == QLatin1String("stay")   ? load.toast(counted)
                  : failing == QLatin1String("alert")  ? load.alertThenLeave(counted)
                                                        : load.alertThenLeave(counted, ScreenLeave::Button::Return);
        return load;
    }
    // The app's alert (the ended session's) over whatever is on top.
    void endSession()
    {
        auto* alert = UIAlertController::alertControllerWithTitle(QStringLiteral("提示"), kSessionEnded,
                                                                   UIAlertControllerStyle::Alert);
        alert->addAction(UIAlertAction::actionWithTitle(QStringLiteral("确定"), UIAlertActionStyle::Default));
        screen->presentForApp(alert, false);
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
        QTest::addColumn<QString>("cover");   // "", "pushed": a screen over it, "page": a full-screen page over it
        QTest::addColumn<bool>("overlayTakenAway");   // another piece hid the overlay meanwhile
        QTest::addColumn<int>("stackAfter");
        QTest::newRow("toast") << "toast" << "" << false << 1;
        QTest::newRow("toast, covered") << "toast" << "pushed" << false << 1;
        QTest::newRow("toast, under a page") << "toast" << "page" << false << 1;
        QTest::newRow("toast after the overlay went: a toast of its own") << "toast" << "" << true << 1;
        QTest::newRow("toast, covered, after the overlay went") << "toast" << "pushed" << true << 1;
        QTest::newRow("toast, under a page, after the overlay went") << "toast" << "page" << true << 1;
        QTest::newRow("toast, the screen stays") << "stay" << "" << false << 2;
        QTest::newRow("toast, the screen stays, covered") << "stay" << "pushed" << false << 2;
        QTest::newRow("toast, the screen stays, under a page") << "stay" << "page" << false << 2;
        QTest::newRow("alert, 确定") << "alert" << "" << false << 1;
        QTest::newRow("alert, 返回") << "return" << "" << false << 1;
        QTest::newRow("alert, covered") << "alert" << "pushed" << false << 1;
        QTest::newRow("alert, under a page") << "alert" << "page" << false << 1;
    }
    void failureShowsTheTextAndLeavesOnlyFromTheTop()
    {
        QFETCH(QString, failing);
        QFETCH(QString, cover);
        QFETCH(bool, overlayTakenAway);
        QFETCH(int, stackAfter);
        LoadHarness h;
        h.start(failing);
        std::function<void()> uncover;
        if (!cover.isEmpty()) uncover = h.cover(cover);
        const int stackCovered = int(h.nav->viewControllers().size());
        if (overlayTakenAway) {
            ProgressHUD::hideHUDForView(h.screen->view(), false);
            QVERIFY(h.overlaysGone());
        }
        h.failure(500, kMessage);
        QCOMPARE(h.also, uncover ? 0 : 1);   // what goes with the text waits with it
        QVERIFY(h.applied.isEmpty());
        ScreenDriver ui(&h.window);
        if (uncover) {
            // Nothing plays unseen under the cover, and what is over the screen stays.
            QVERIFY(TestSupport::settle());
            QVERIFY(!h.toastShown());
            QVERIFY(!ui.hasText(kMessage));
            QCOMPARE(h.nav->viewControllers().size(), stackCovered);
            QVERIFY(h.nav->viewControllers().contains(h.screen.data()));
            uncover();   // the user comes back
        }
        if (failing == QLatin1String("toast") || failing == QLatin1String("stay")) {
            QVERIFY(TestSupport::waitFor([&] { return h.toastShown(); }));
            QCOMPARE(LoadHarness::spinners(h.screen->view()), 0);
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

    // A covered screen whose load failed runs that load again when it appears again (its
    // viewWillAppear): the older failure says nothing over the newer run (nor runs what goes
    // with it), and the screen stays for it, whether it was covered by a screen pushed over it or
    // a page presented over it. Another load begun then (the list under an opened row, say)
    // leaves the failure be: it shows once the screen is on top.
    void aNewerRunDropsWhatTheOlderHeldBack_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QString>("cover");
        QTest::addColumn<bool>("sameLoad");
        for (const char* cover : {"pushed", "page"}) {
            for (const char* failing : {"toast", "stay", "alert"}) {
                QTest::addRow("%s, %s, the same load again", failing, cover) << failing << cover << true;
                QTest::addRow("%s, %s, another load", failing, cover) << failing << cover << false;
            }
        }
    }
    void aNewerRunDropsWhatTheOlderHeldBack()
    {
        QFETCH(QString, failing);
        QFETCH(QString, cover);
        QFETCH(bool, sameLoad);
        LoadHarness h;
        h.start(failing);
        const std::function<void()> uncover = h.cover(cover);
        h.failure(500, kMessage);
        QVERIFY(TestSupport::settle());
        std::function<void(int)> newerReply;
        static_cast<AppearingScreen*>(h.screen.data())->onAppear = [&] {
            if (sameLoad) {
                h.start(failing);
                newerReply = h.reply;
            } else {
                ScreenLoad other(*h.screen, "另一个");
                newerReply = other.done([&h](int value) { h.applied << value; });
            }
        };
        uncover();
        QVERIFY(TestSupport::waitFor([&] { return bool(newerReply); }));
        ScreenDriver ui(&h.window);
        if (!sameLoad) {
            QVERIFY(TestSupport::waitFor([&] { return h.toastShown() || ui.hasText(kMessage); }));
            QCOMPARE(h.also, 1);
            return;
        }
        QVERIFY(TestSupport::settle());
        QVERIFY(!h.toastShown());
        QVERIFY(!ui.hasText(kMessage));
        QCOMPARE(h.also, 0);
        QCOMPARE(h.nav->viewControllers().size(), 2);
        QCOMPARE(h.nav->topViewController(), h.screen.data());
        QCOMPARE(LoadHarness::spinners(h.screen->view()), 1);   // the newer run's alone
        newerReply(3);
        QCOMPARE(h.applied, QList<int>{3});
        QVERIFY(h.overlaysGone());
        QVERIFY(!ui.hasText(kMessage));
        QCOMPARE(h.nav->viewControllers().size(), 2);
    }

    // Under the app's alert (the ended session's) nothing of a load shows or runs: neither a
    // failure's toast nor the leave after it, nor an alert, whether the failure comes under it
    // or its toast was up when the session ended. Once the alert is closed (its screens still
    // there), the held ending plays.
    void nothingPlaysUnderTheAppsAlert_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::addColumn<bool>("toastFirst");   // the failure's toast was up when the alert came
        QTest::newRow("toast, then leave") << "toast" << false;
        QTest::newRow("toast, the screen stays") << "stay" << false;
        QTest::newRow("alert, then leave") << "alert" << false;
        QTest::newRow("the toast up, then the alert: the leave waits") << "toast" << true;
    }
    void nothingPlaysUnderTheAppsAlert()
    {
        QFETCH(QString, failing);
        QFETCH(bool, toastFirst);
        LoadHarness h;
        h.start(failing);
        ScreenDriver ui(&h.window);
        if (toastFirst) {
            h.failure(500, kMessage);
            QVERIFY(h.toastShown());
            h.endSession();
        } else {
            h.endSession();
            h.failure(500, kMessage);
        }
        QVERIFY(ui.waitForText(kSessionEnded));
        // No toast stands (one shown before the alert has had its time): nothing leaves.
        QVERIFY(TestSupport::waitFor([&] { return !h.toastShown(); }));
        QVERIFY(TestSupport::settle());
        QCOMPARE(h.nav->viewControllers().size(), 2);
        QVERIFY(!ui.hasText(kMessage));
        QCOMPARE(h.also, toastFirst ? 1 : 0);
        QVERIFY(ui.tapText(QStringLiteral("确定")));   // the alert closed, the screens still there
        QVERIFY(ui.waitForTextGone(kSessionEnded));
        if (failing == QLatin1String("alert")) {
            QVERIFY(ui.waitForText(kMessage));
            QVERIFY(ui.tapText(QStringLiteral("确定")));
        } else if (!toastFirst) {
            QVERIFY(TestSupport::waitFor([&] { return h.toastShown(); }));
        }
        QCOMPARE(h.also, 1);
        const int stackAfter = failing == QLatin1String("stay") ? 2 : 1;
        QVERIFY(TestSupport::waitFor([&] { return h.nav->viewControllers().size() == stackAfter; }));
        QVERIFY(h.overlaysGone());
        QCOMPARE(h.nav->viewControllers().size(), stackAfter);
    }

    // Loads are named by what they load: loads of other names made at one place (a helper
    // that makes every load of a panel) keep what each held back, and only a newer run of the
    // same name drops it.
    void loadsAreNamedByWhatTheyLoad()
    {
        LoadHarness h;
        const auto loadOf = [&h](const LoadName& name) { return ScreenLoad(*h.screen, name); };
        const ScreenLoad majors = loadOf("专业");
        const ScreenLoad::Failure majorsFailed = majors.toast();
        const std::function<void()> uncover = h.cover(QStringLiteral("pushed"));
        majorsFailed(500, kMessage);
        ScreenLoad classes = loadOf("专业1的班级");
        classes.newestRunOnly();
        const auto classesDone = classes.done([&h](int value) { h.applied << value; });
        uncover();
        QVERIFY(TestSupport::waitFor([&] { return h.toastShown(); }));
        classesDone(4);
        QCOMPARE(h.applied, QList<int>{4});
        QVERIFY(h.overlaysGone());

        // The same name again: the older run's held failure is dropped.
        const ScreenLoad older = loadOf("专业");
        const ScreenLoad::Failure olderFailed = older.toast();
        const std::function<void()> uncoverAgain = h.cover(QStringLiteral("pushed"));
        olderFailed(500, QStringLiteral("旧的失败"));
        const ScreenLoad newer = loadOf("专业");
        const auto newerDone = newer.done([&h](int value) { h.applied << value; });
        uncoverAgain();
        QVERIFY(TestSupport::settle());
        QVERIFY(!h.toastShown(QStringLiteral("旧的失败")));
        newerDone(5);
        QCOMPARE(h.applied, (QList<int>{4, 5}));
        QVERIFY(h.overlaysGone());
    }

    // A load over a part of the screen that the user has switched away from (a page of tabs,
    // now hidden) tells its failure over the screen, where the user looks, not on the hidden page.
    void aFailureOfAPageSwitchedAwayFromShowsOverTheScreen_data()
    {
        QTest::addColumn<bool>("overlayTakenAway");
        QTest::newRow("its overlay still up on the hidden page") << false;
        QTest::newRow("its overlay gone") << true;
    }
    void aFailureOfAPageSwitchedAwayFromShowsOverTheScreen()
    {
        QFETCH(bool, overlayTakenAway);
        LoadHarness h;
        auto* page = new QWidget(h.screen->view());
        page->setGeometry(h.screen->view()->rect());
        page->show();
        const ScreenLoad load(*h.screen, "第一页", ScreenLoad::Overlay::Own, page);
        const ScreenLoad::Failure failed = load.toast();
        if (overlayTakenAway) ProgressHUD::hideHUDForView(page, false);
        page->hide();   // the other page chosen
        failed(500, kMessage);
        ScreenDriver ui(&h.window);
        QVERIFY(ui.waitForText(kMessage));
        bool overTheScreen = false;
        for (ProgressHUD* hud : h.screen->view()->findChildren<ProgressHUD*>()) {
            if (hud->isShowing() && hud->labelText() == kMessage) overTheScreen = hud->isVisible() && !page->isAncestorOf(hud);
            if (page->isAncestorOf(hud)) QVERIFY(!hud->isShowing() || hud->mode() != ProgressHUDMode::Indeterminate);
        }
        QVERIFY(overTheScreen);
    }

    // A reply with nothing to show turns the overlay into its notice, or shows the notice on its
    // own when the overlay has gone (or the load had none); a covered screen gets it once it is
    // on top; the screen stays. The notice carries the success mark, the plain notice its text
    // alone, the failure notice the failure mark.
    void noticeShowsWhateverBecameOfTheOverlay_data()
    {
        QTest::addColumn<QString>("cover");
        QTest::addColumn<bool>("overlayTakenAway");
        QTest::addColumn<QString>("mark");   // "CheckMark", none (the plain notice), "ErrorMark"
        QTest::addColumn<bool>("withoutOverlay");
        for (const QString& mark : {QStringLiteral("CheckMark"), QString(), QStringLiteral("ErrorMark")}) {
            const QByteArray look = mark.isEmpty() ? QByteArray("text alone") : mark.toUtf8();
            QTest::addRow("over the overlay, %s", look.constData()) << "" << false << mark << false;
            QTest::addRow("the overlay went, %s", look.constData()) << "" << true << mark << false;
            QTest::addRow("covered, the overlay went, %s", look.constData()) << "pushed" << true << mark << false;
            QTest::addRow("under a page, %s", look.constData()) << "page" << false << mark << false;
            QTest::addRow("a load without an overlay, %s", look.constData()) << "" << false << mark << true;
            QTest::addRow("covered, a load without an overlay, %s", look.constData()) << "pushed" << false << mark << true;
        }
    }
    void noticeShowsWhateverBecameOfTheOverlay()
    {
        QFETCH(QString, cover);
        QFETCH(bool, overlayTakenAway);
        QFETCH(QString, mark);
        QFETCH(bool, withoutOverlay);
        const QString text = QStringLiteral("当天无记录");
        LoadHarness h;
        const ScreenLoad load(*h.screen, "记录", withoutOverlay ? ScreenLoad::Overlay::None : ScreenLoad::Overlay::Own);
        QCOMPARE(LoadHarness::spinners(h.screen->view()), withoutOverlay ? 0 : 1);
        std::function<void()> uncover;
        if (!cover.isEmpty()) uncover = h.cover(cover);
        if (overlayTakenAway) {
            ProgressHUD::hideHUDForView(h.screen->view(), false);
            QVERIFY(h.overlaysGone());
        }
        if (mark == QLatin1String("CheckMark")) load.notice(text);
        else if (mark.isEmpty()) load.plainNotice(text);
        else load.failureNotice(text);
        if (uncover) {
            QVERIFY(TestSupport::settle());
            QVERIFY(!h.toastShown(text));
            uncover();
        }
        QVERIFY(TestSupport::waitFor([&] { return h.toastShown(text); }));
        for (ProgressHUD* hud : h.screen->view()->findChildren<ProgressHUD*>()) {
            if (!hud->isShowing() || hud->labelText() != text) continue;
            QCOMPARE(hud->mode(), ProgressHUDMode::CustomView);
            const QWidget* shown = hud->customView();
            QCOMPARE(shown ? shown->objectName() : QString(), mark);
        }
        QCOMPARE(LoadHarness::spinners(h.screen->view()), 0);
        QVERIFY(h.overlaysGone());
        QCOMPARE(h.nav->viewControllers().size(), 2);
    }

    // A covered screen's failed load that is replaced before the user comes back shows nothing
    // then: the newer load says what is true.
    void coveredFailureOfAReplacedLoadShowsNothing()
    {
        LoadHarness h;
        int run = 0;
        ScreenLoad load(*h.screen, "详情");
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
        QVERIFY(UIQueueProbe::pendingPresentations(root).isEmpty());
        QCOMPARE(h.nav->viewControllers().size(), 1);
    }

    // A newer load replaced this one: its reply is dropped, whatever it brings. Its own overlay
    // ends with it; a shared overlay stays up for the newer load, and ends with that one.
    void replacedLoadIsDropped_data()
    {
        QTest::addColumn<bool>("shared");
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<bool>("droppedWhenLast");   // set after the endings were made
        QTest::addColumn<int>("spinnersLeft");   // after the older reply
        for (const bool last : {false, true}) {
            const char* when = last ? ", told after its endings" : "";
            QTest::addRow("own overlay, success%s", when) << false << true << last << 1;
            QTest::addRow("own overlay, failure%s", when) << false << false << last << 1;
            QTest::addRow("shared overlay, success%s", when) << true << true << last << 1;
            QTest::addRow("shared overlay, failure%s", when) << true << false << last << 1;
        }
    }
    void replacedLoadIsDropped()
    {
        QFETCH(bool, shared);
        QFETCH(bool, succeeds);
        QFETCH(bool, droppedWhenLast);
        QFETCH(int, spinnersLeft);
        const auto overlay = shared ? ScreenLoad::Overlay::Shared : ScreenLoad::Overlay::Own;
        LoadHarness h;
        int run = 0;
        const auto startRun = [&] {
            const int mine = ++run;
            ScreenLoad load(*h.screen, "详情", overlay);
            const auto replaced = [&run, mine] { return mine != run; };
            if (!droppedWhenLast) load.droppedWhen(replaced);
            auto endings = std::make_pair(load.done([&h](int value) { h.applied << value; }), load.toastThenLeave());
            if (droppedWhenLast) load.droppedWhen(replaced);
            return endings;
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
