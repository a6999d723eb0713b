// A screen's save: one overlay while the call runs, the submit button disabled from the request
// until the outcome; success shows the screen's text and then goes on, a failure shows the
// server's text (or the screen's own, in a toast or an alert) and gives the button back; an
// outcome after the screen has gone reaches nothing.
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"
#include "foundation/ui/ScreenSave.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

#include <QPointer>
#include <QTest>

namespace {
const QString kSaveToast = QStringLiteral("保存成功");
const QString kSaveServerText = QStringLiteral("服务器开小差了");
const QString kSaveOwnText = QStringLiteral("验证失败");

// A window with a root and the saving screen, with its submit button, pushed over it.
struct SaveHarness {
    UIWindow window;
    UINavigationController* nav = nullptr;
    QPointer<UIViewController> screen;
    QPointer<UIButton> submit;

    SaveHarness()
    {
        window.show();
        nav = new UINavigationController(new UIViewController);
        window.setRootViewController(nav);
        screen = new UIViewController;
        nav->pushViewController(screen, false);
        submit = new UIButton(QStringLiteral("提交"), screen->view());
        submit->setGeometry(20, 300, 200, 44);
        submit->show();
    }
    // A toast or spinner with `text` (empty: any spinner) shows over the screen.
    bool overlayShows(const QString& text = QString()) const
    {
        if (!screen) return false;
        for (ProgressHUD* hud : screen->view()->findChildren<ProgressHUD*>()) {
            if (!hud->isShowing()) continue;
            if (text.isEmpty() ? hud->mode() == ProgressHUDMode::Indeterminate : hud->labelText() == text) return true;
        }
        return false;
    }
    bool overlaysGone() const
    {
        const QPointer<QWidget> view = screen ? screen->view() : nullptr;
        return TestSupport::waitFor([view] { return !view || view->findChildren<ProgressHUD*>().isEmpty(); },
                                    TestSupport::kPatienceMs, true)
               && TestSupport::settle();
    }
    UIAlertController* alert() const
    {
        return screen ? qobject_cast<UIAlertController*>(screen->presentedViewController()) : nullptr;
    }
};
} // namespace

class TstScreenSave : public QObject {
    Q_OBJECT
private slots:
    // Each outcome as the user meets it: what shows, whether the button is back, where the
    // stack ends.
    void outcomes_data()
    {
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("buttonBack");
        QTest::addColumn<int>("stackAfter");
        QTest::addColumn<bool>("goesOn");   // the screen's way on runs, after the toast
        QTest::newRow("success, then the screen leaves") << "leave" << kSaveToast << false << 1 << true;
        QTest::newRow("success, the screen stays") << "stay" << kSaveToast << false << 2 << true;
        QTest::newRow("failure, the server's text") << "failed" << kSaveServerText << true << 2 << false;
        QTest::newRow("failure, the screen's own text") << "saying" << kSaveOwnText << true << 2 << false;
        QTest::newRow("failure in an alert") << "alert" << kSaveOwnText << true << 2 << false;
        QTest::newRow("failure, then the screen leaves") << "failedThen" << kSaveServerText << true << 1 << true;
    }
    void outcomes()
    {
        QFETCH(QString, outcome);
        QFETCH(QString, shown);
        QFETCH(bool, buttonBack);
        QFETCH(int, stackAfter);
        QFETCH(bool, goesOn);
        SaveHarness h;
        int wentOn = 0;
        int also = 0;
        const ScreenSave save(h.screen, h.submit);
        QVERIFY(h.overlayShows());
        QVERIFY(!h.submit->isEnabled());
        const auto counted = [&also] { ++also; };
        if (outcome == QLatin1String("leave")) {
            save.succeeded(kSaveToast, [&wentOn, leave = save.leave()] {
                ++wentOn;
                leave();
            })();
        } else if (outcome == QLatin1String("stay")) {
            save.succeeded(kSaveToast, [&wentOn] { ++wentOn; })(QStringLiteral("a reply"), 7);
        } else if (outcome == QLatin1String("failed")) {
            save.failed(counted)(500, kSaveServerText);
        } else if (outcome == QLatin1String("failedThen")) {
            save.failedThen([&wentOn, leave = save.leave()] {
                ++wentOn;
                leave();
            })(500, kSaveServerText);
        } else if (outcome == QLatin1String("saying")) {
            save.failedSaying(kSaveOwnText, counted)(500, kSaveServerText);
        } else {
            save.failedWithAlert(kSaveOwnText, counted)(500, kSaveServerText);
        }
        if (outcome == QLatin1String("alert")) {
            QVERIFY(TestSupport::waitFor([&] { return h.alert() && h.alert()->message() == kSaveOwnText; }));
        } else {
            QVERIFY(TestSupport::waitFor([&] { return h.overlayShows(shown); }));
        }
        QCOMPARE(h.submit->isEnabled(), buttonBack);
        QCOMPARE(also, buttonBack && !goesOn ? 1 : 0);
        QCOMPARE(wentOn, 0);   // not before the toast has gone
        if (outcome == QLatin1String("alert")) {
            QVERIFY(!h.overlayShows());
        } else if (stackAfter < 2) {
            QVERIFY(TestSupport::waitFor([&] { return h.nav->viewControllers().size() == stackAfter; }));
        } else {
            QVERIFY(h.overlaysGone());
        }
        QCOMPARE(h.nav->viewControllers().size(), stackAfter);
        QCOMPARE(wentOn, goesOn ? 1 : 0);
    }

    // A save whose overlay went before the outcome still tells it, on an overlay of its own:
    // a success goes on after its toast, a failure shows its text.
    void outcomeAfterTheOverlayHasGoneStillShows_data()
    {
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("success") << true;
        QTest::newRow("failure") << false;
    }
    void outcomeAfterTheOverlayHasGoneStillShows()
    {
        QFETCH(bool, succeeds);
        SaveHarness h;
        const ScreenSave save(h.screen, h.submit);
        ProgressHUD::hideHUDForView(h.screen->view(), false);
        QVERIFY(h.overlaysGone());
        if (succeeds) save.succeed(kSaveToast, save.leave());
        else save.failed()(500, kSaveServerText);
        QVERIFY(TestSupport::waitFor([&] { return h.overlayShows(succeeds ? kSaveToast : kSaveServerText); }));
        if (succeeds) QVERIFY(TestSupport::waitFor([&] { return h.nav->viewControllers().size() == 1; }));
        else QVERIFY(h.submit->isEnabled());
    }

    // The outcome comes while a screen is pushed or a page presented over the saving one: it
    // waits, overlay and all, and once the screen is on top again its toast shows and the screen
    // leaves. A cover pushed while the toast already shows: its end closes nothing (the one
    // closing rule).
    void outcomeUnderACoverWaitsForTheScreen_data()
    {
        QTest::addColumn<QString>("cover");
        QTest::addColumn<bool>("coveredFirst");
        QTest::newRow("a screen pushed over it") << "push" << true;
        QTest::newRow("a page presented over it") << "page" << true;
        QTest::newRow("a screen pushed during the toast") << "push" << false;
    }
    void outcomeUnderACoverWaitsForTheScreen()
    {
        QFETCH(QString, cover);
        QFETCH(bool, coveredFirst);
        SaveHarness h;
        const ScreenSave save(h.screen, h.submit);
        QPointer<UIViewController> over;
        const auto coverIt = [&] {
            if (cover == QLatin1String("push")) {
                over = new UIViewController;
                h.nav->pushViewController(over, false);
            } else {
                over = new UINavigationController(new UIViewController);
                h.screen->presentViewController(over, false);
            }
            QVERIFY(TestSupport::waitFor([&] { return h.screen->standing() == UIViewController::Standing::Covered; }));
        };
        if (coveredFirst) coverIt();
        save.succeed(kSaveToast, save.leave());
        if (!coveredFirst) {
            QVERIFY(h.overlayShows(kSaveToast));
            coverIt();
            QVERIFY(TestSupport::waitFor([&] { return !h.overlayShows(kSaveToast); }));
            QVERIFY(h.overlaysGone());
            QCOMPARE(h.nav->viewControllers().size(), 3);
            QCOMPARE(h.nav->topViewController(), over.data());
            return;
        }
        QVERIFY(TestSupport::settle());
        QVERIFY(!h.overlayShows(kSaveToast));
        QVERIFY(h.overlayShows());   // the spinner stays under the cover
        QCOMPARE(h.nav->viewControllers().size(), cover == QLatin1String("push") ? 3 : 2);
        if (cover == QLatin1String("push")) QVERIFY(over->popIfOnTop(false));
        else over->dismissViewControllerAnimated(false);
        QVERIFY(TestSupport::waitFor([&] { return h.overlayShows(kSaveToast); }));
        QVERIFY(TestSupport::waitFor([&] { return h.nav->viewControllers().size() == 1; }));
    }

    // Under the app's alert (the ended session's) a save's outcome neither shows nor goes on:
    // no toast, no next step, whether the outcome comes under it or its toast was up when the
    // session ended. Once the alert is closed (its screens still there), the outcome plays.
    void nothingPlaysUnderTheAppsAlert_data()
    {
        QTest::addColumn<bool>("succeeds");
        QTest::addColumn<bool>("toastFirst");
        QTest::newRow("success, then the next step") << true << false;
        QTest::newRow("failure") << false << false;
        QTest::newRow("the success toast up, then the alert: the next step waits") << true << true;
    }
    void nothingPlaysUnderTheAppsAlert()
    {
        QFETCH(bool, succeeds);
        QFETCH(bool, toastFirst);
        const QString ended = QStringLiteral("登录已过期，请重新登录");
        SaveHarness h;
        ScreenDriver ui(&h.window);
        int wentOn = 0;
        int also = 0;
        const ScreenSave save(h.screen, h.submit);
        const auto endSession = [&] {
            auto* alert = UIAlertController::alertControllerWithTitle(QStringLiteral("提示"), ended,
                                                                       UIAlertControllerStyle::Alert);
            alert->addAction(UIAlertAction::actionWithTitle(QStringLiteral("确定"), UIAlertActionStyle::Default));
            h.screen->presentForApp(alert, false);
        };
        const auto outcome = [&] {
            if (succeeds) save.succeed(kSaveToast, [&wentOn] { ++wentOn; });
            else save.failed([&also] { ++also; })(500, kSaveServerText);
        };
        if (toastFirst) {
            outcome();
            QVERIFY(h.overlayShows(kSaveToast));
            endSession();
        } else {
            endSession();
            outcome();
        }
        QVERIFY(ui.waitForText(ended));
        // No toast stands (one shown before the alert has had its time): nothing goes on.
        QVERIFY(TestSupport::waitFor([&] { return !h.overlayShows(kSaveToast) && !h.overlayShows(kSaveServerText); }));
        QVERIFY(TestSupport::settle());
        QCOMPARE(wentOn, 0);
        QCOMPARE(also, 0);
        QVERIFY(!ui.hasText(kSaveServerText));
        QVERIFY(ui.tapText(QStringLiteral("确定")));
        QVERIFY(ui.waitForTextGone(ended));
        if (!toastFirst) QVERIFY(TestSupport::waitFor([&] { return h.overlayShows(succeeds ? kSaveToast : kSaveServerText); }));
        if (succeeds) QVERIFY(TestSupport::waitFor([&] { return wentOn == 1; }));
        else QCOMPARE(also, 1);
        QVERIFY(h.overlaysGone());
        QCOMPARE(h.nav->viewControllers().size(), 2);
    }

    // An outcome after the screen has gone reaches nothing: no toast, no alert, nothing run,
    // and the screen now on top stays.
    void outcomeAfterTheScreenHasGoneReachesNothing_data()
    {
        QTest::addColumn<QString>("outcome");
        QTest::newRow("success") << "success";
        QTest::newRow("failure") << "failed";
        QTest::newRow("failure in an alert") << "alert";
    }
    void outcomeAfterTheScreenHasGoneReachesNothing()
    {
        QFETCH(QString, outcome);
        SaveHarness h;
        int ran = 0;
        const ScreenSave save(h.screen, h.submit);
        UIViewController* root = h.nav->viewControllers().first();
        QVERIFY(h.screen->popIfOnTop(false));
        QVERIFY(TestSupport::waitFor([&] { return h.screen.isNull(); }, TestSupport::kPatienceMs, true));
        const auto count = [&ran] { ++ran; };
        if (outcome == QLatin1String("success")) save.succeeded(kSaveToast, count)();
        else if (outcome == QLatin1String("failed")) save.failed(count)(500, kSaveServerText);
        else save.failedWithAlert(kSaveOwnText, count)(500, kSaveServerText);
        QVERIFY(TestSupport::settle());
        QCOMPARE(ran, 0);
        QVERIFY(!root->presentedViewController());
        QVERIFY(!ScreenDriver(&h.window).hasText(kSaveToast) && !ScreenDriver(&h.window).hasText(kSaveServerText));
        QCOMPARE(h.nav->topViewController(), root);
    }

    // A save replaced by a newer one (a new pick of the pictures to upload): its outcome, whichever,
    // only takes its spinner away; the newer save's overlay and outcome stay the user's.
    void replacedSaveOnlyEndsItsOverlay_data()
    {
        QTest::addColumn<QString>("outcome");
        QTest::newRow("success") << "success";
        QTest::newRow("finished") << "finished";
        QTest::newRow("failure") << "failed";
        QTest::newRow("failure, then") << "failedThen";
    }
    void replacedSaveOnlyEndsItsOverlay()
    {
        QFETCH(QString, outcome);
        SaveHarness h;
        int pick = 1;
        int ran = 0;
        ScreenSave older(h.screen);
        older.droppedWhen([&pick] { return pick != 1; });
        QPointer<ProgressHUD> olderOverlay = older.overlay();
        const auto count = [&ran] { ++ran; };
        const auto succeeded = older.succeeded(kSaveToast, count);
        const auto finished = older.finished(count);
        const auto failed = older.failed(count);
        const auto failedThen = older.failedThen(count);
        QVERIFY(older.isLive());
        pick = 2;
        const ScreenSave newer(h.screen);
        QVERIFY(!older.isLive());
        if (outcome == QLatin1String("success")) succeeded();
        else if (outcome == QLatin1String("finished")) finished();
        else if (outcome == QLatin1String("failed")) failed(500, kSaveServerText);
        else failedThen(500, kSaveServerText);
        QVERIFY(TestSupport::waitFor([&] { return !olderOverlay || !olderOverlay->isShowing(); }));
        QVERIFY(TestSupport::settle());
        QCOMPARE(ran, 0);
        QVERIFY(!ScreenDriver(&h.window).hasText(kSaveToast) && !ScreenDriver(&h.window).hasText(kSaveServerText));
        QVERIFY(newer.overlay() && newer.overlay()->isShowing());
        newer.fail(kSaveServerText);
        QVERIFY(TestSupport::waitFor([&] { return h.overlayShows(kSaveServerText); }));
    }
};

QTEST_MAIN(TstScreenSave)
#include "tst_screen_save.moc"
