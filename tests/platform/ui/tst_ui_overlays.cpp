// Alerts, action sheets and the progress overlay.
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIWindow.h"
#include <QElapsedTimer>
#include <QTest>
#include <QSignalSpy>

// Drives alerts, action sheets and the progress overlay through a real window, finding text and
// buttons and tapping them as a user would. Handlers write into locals captured by reference, so a
// list or counter shows which one ran and how often. The first three tests run with animations off
// and mostly check right after a tap; the last turns them on and measures when a delayed hide
// ends.
class TstUiOverlays : public QObject {
    Q_OBJECT
private slots:
    // QTest calls this before each test and each data row, so a test that wants animations must
    // turn them on itself.
    void init() { UIAnimation::setEnabled(false); }

    void alertButtonsRunTheirHandler()
    {
        UIWindow window;
        window.show();
        auto* screen = new UIViewController;
        window.setRootViewController(screen);
        QStringList ran;
        auto* alert = UIAlertController::alertControllerWithTitle("提示", "确定删除吗？", UIAlertControllerStyle::Alert);
        alert->addAction(UIAlertAction::actionWithTitle("确定", UIAlertActionStyle::Default,
                                                        [&](UIAlertAction* a) { ran << a->title(); }));
        alert->addAction(UIAlertAction::actionWithTitle("取消", UIAlertActionStyle::Cancel,
                                                        [&](UIAlertAction* a) { ran << a->title(); }));
        alert->addTextFieldWithConfigurationHandler([](UITextField* f) { f->setPlaceholder("理由"); });
        screen->presentViewController(alert, true);
        ScreenDriver ui(&window);
        QVERIFY(ui.hasText("提示"));
        QVERIFY(ui.hasText("确定删除吗？"));
        auto* ok = ui.findButton("确定");
        auto* cancel = ui.findButton("取消");
        QVERIFY(ok && cancel);
        // Both left edges are mapped to window coordinates, so they compare whatever parents the
        // buttons have.
        QVERIFY(ok->mapTo(&window, QPoint()).x() < cancel->mapTo(&window, QPoint()).x());   // order kept
        ui.typeInto(ui.findField("理由"), "请假");
        // Read back through the controller, which shows that the field on screen is the one a
        // handler would get from textFields().
        QCOMPARE(alert->textFields().first()->text(), QString("请假"));
        QVERIFY(ui.tapText("取消"));
        // Both handlers append to the same list, so this also fails if 确定 ran or 取消 ran twice.
        QCOMPARE(ran, QStringList{"取消"});
        QVERIFY(!ui.hasText("确定删除吗？"));
        QCOMPARE(screen->presentedViewController(), nullptr);
    }

    void actionSheetCancelIsLastAndOutsideTapCancels()
    {
        UIWindow window;
        window.show();
        auto* screen = new UIViewController;
        window.setRootViewController(screen);
        QStringList ran;
        auto* sheet = UIAlertController::alertControllerWithTitle({}, {}, UIAlertControllerStyle::ActionSheet);
        // Added first on purpose: only a sheet that moves its cancel action to the end passes the
        // order check below.
        sheet->addAction(UIAlertAction::actionWithTitle("取消", UIAlertActionStyle::Cancel, [&](UIAlertAction*) { ran << "cancel"; }));
        sheet->addAction(UIAlertAction::actionWithTitle("拍照", UIAlertActionStyle::Default, [&](UIAlertAction*) { ran << "camera"; }));
        sheet->addAction(UIAlertAction::actionWithTitle("从相册选择", UIAlertActionStyle::Default, [&](UIAlertAction*) { ran << "album"; }));
        screen->presentViewController(sheet, true);
        ScreenDriver ui(&window);
        const int yCamera = ui.findButton("拍照")->mapTo(&window, QPoint()).y();
        const int yAlbum = ui.findButton("从相册选择")->mapTo(&window, QPoint()).y();
        const int yCancel = ui.findButton("取消")->mapTo(&window, QPoint()).y();
        QVERIFY(yCamera < yAlbum && yAlbum < yCancel);
        // The point has to miss the sheet; the tap then runs the cancel action's own handler.
        ui.tapAt(QPoint(180, 100));
        QCOMPARE(ran, QStringList{"cancel"});
    }

    void hudModesAndHide()
    {
        QWidget view;
        view.resize(375, 603);
        view.show();
        ProgressHUD* hud = ProgressHUD::showHUDAddedTo(&view, true);
        QCOMPARE(ProgressHUD::HUDForView(&view), hud);
        QCOMPARE(hud->geometry(), view.rect());
        hud->setMode(ProgressHUDMode::Text);
        hud->setLabelText("加载中");
        ScreenDriver ui(&view);
        QVERIFY(ui.hasText("加载中"));
        // Turns null when the overlay is deleted, which happens later than the hide: isShowing()
        // is still read from it in between.
        QPointer<ProgressHUD> guard(hud);
        QVERIFY(ProgressHUD::hideHUDForView(&view, true));
        QVERIFY(!hud->isShowing());
        QTRY_VERIFY(guard.isNull());
        // With the overlay gone there is nothing to hide, so the call returns false.
        QVERIFY(!ProgressHUD::hideHUDForView(&view, true));
    }

    void hideWithActionRunsOnceAfterTheOverlayHasGone_data()
    {
        QTest::addColumn<bool>("animated");
        QTest::addColumn<int>("actionAtMs");
        // Earliest time of the action, counted from just before the hide call: the 750 ms delay
        // plus 300 ms here, plus 100 ms in the row without animation.
        QTest::newRow("animated") << true << 1050;
        QTest::newRow("not animated") << false << 850;
    }
    void hideWithActionRunsOnceAfterTheOverlayHasGone()
    {
        // Only lower bounds and order are checked: a busy machine may run every step late, but
        // never early and never out of order.
        QFETCH(bool, animated);
        QFETCH(int, actionAtMs);
        UIAnimation::setEnabled(true);
        QWidget view;
        view.resize(375, 603);
        view.show();
        ProgressHUD* hud = ProgressHUD::showHUDAddedTo(&view, false);
        QPointer<ProgressHUD> guard(hud);
        int runs = 0;
        qint64 ranAt = -1;
        QElapsedTimer clock;
        clock.start();
        HideClock hidden(hud, &clock);
        // The delay is in seconds. The count and time are stored before the check, because a
        // failing QVERIFY leaves only the lambda.
        hud->hide(animated, 0.75, [&] {
            ++runs;
            ranAt = clock.elapsed();
            QVERIFY(guard.isNull() || !guard->isVisible());
        });
        QVERIFY(hud->isShowing());   // the delay keeps it up
        QTRY_VERIFY_WITH_TIMEOUT(runs == 1, 5000);
        QVERIFY2(hidden.at >= 750, qPrintable(QString::number(hidden.at)));   // not before the delay
        // Allows 10 ms of timer slack: 1040 ms animated, 840 ms not.
        QVERIFY2(ranAt >= actionAtMs - 10, qPrintable(QString::number(ranAt)));
        QVERIFY(ranAt >= hidden.at);
        // A second run would come on the action's own timer; a marker queued after it comes later.
        bool marker = false;
        // Queued only after the first run was seen; waiting for it keeps the event loop going for
        // another 300 ms.
        Dispatch::mainAfter(300, [&] { marker = true; });
        QTRY_VERIFY_WITH_TIMEOUT(marker, 5000);
        QCOMPARE(runs, 1);
        UIAnimation::setEnabled(false);
    }
};

SA_TEST_MAIN(TstUiOverlays)
#include "tst_ui_overlays.moc"
