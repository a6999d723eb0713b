// The new student's arrival screens driven as a user would against the development server's
// enrollment world: "接站信息" (refusal, defaults, the switch, the three pickers, saving and its
// checks) and the test menu that opens all four screens.
#include "ArrivalFixture.h"

namespace arrival {

// Drives real screens through `ScreenDriver` and checks three places: what is displayed, what the
// form holds in `stdReserveInfo`, and what reached the server. `server` and `nav` come from the
// fixture. Replies and transitions arrive later, so a step that depends on one waits for its
// visible effect before the next tap.
class TstArrivalScreens : public ArrivalFixture {
    Q_OBJECT
private slots:
    // Qt Test finds these hooks by name: `initTestCase` runs once before the cases, `init` and
    // `cleanup` around each of them. They just forward to the fixture.
    void initTestCase() { setUpSuite(); }
    void init() { setUpCase(); }
    void cleanup() { tearDownCase(); }

    // ---- "接站信息"

    void bookingRefusedPopsWithTheReason()
    {
        // The account is chosen before the screen is pushed, because the permission request
        // carries the id of the signed-in student.
        signIn(kArrivalRefused);
        ScreenDriver ui;
        auto* form = push<WriteEnrollInfoController>(ui);
        QPointer<WriteEnrollInfoController> guard(form);
        QVERIFY(ui.waitForText(QStringLiteral("预约已关闭，不能再修改到校时间"), 8000));
        QVERIFY(!form->isFormShown());
        QVERIFY(!ui.hasText(QStringLiteral("是否需要接站")));
        // The refused student's id went; nothing else was asked.
        QCOMPARE(server.lastRequest(P::kIsAllowUpdReserveInfo)->params.value("stdId").toInteger(),
                 *arrivalSession().studentInfo()->stdId);
        // Neither the reception points nor the booking were requested, so the form stops at the
        // refusal instead of loading behind it.
        QCOMPARE(server.requestCount(P::kGetRecvAddrList), 0);
        QCOMPARE(server.requestCount(P::kGetStdReserveInfo), 0);
        // The refused screen leaves by itself; one controller left on the stack means that it was
        // popped.
        QVERIFY(TestSupport::waitFor([this] { return nav->viewControllers().size() == 1; }, 8000));
    }

    // Follows one form through its defaults, the switch turned off, a save, and the switch turned
    // on again. The steps build on each other: the save checks that values hidden by the switch
    // are still kept.
    void bookingDefaultsAndSwitch()
    {
        ScreenDriver ui;
        WriteEnrollInfoController* form = openBooking(ui);
        QVERIFY(form);
        QVERIFY(ui.hasText(QStringLiteral("接站信息")));
        for (const char* t : {"请您如实填写一下报到信息", "学校会根据您所填写的信息合理安排校车接站", "是否需要接站", "到达时间",
                              "到达地点", "报到时间", "注:该信息仅供学校统计使用，实际接站时间以学校安排为准"})
            QVERIFY2(ui.hasText(QString::fromUtf8(t)), t);
        // The school and the student went with the calls.
        QCOMPARE(server.lastRequest(P::kGetRecvAddrList)->params.value("schoolId").toInteger(), kArrivalSchool);
        QCOMPARE(server.lastRequest(P::kGetStdReserveInfo)->params.value("stdId").toInteger(), *arrivalSession().studentInfo()->stdId);
        // Defaults: the stored arrival time stays, the registration time is the window's begin,
        // the point the first of the school's.
        QCOMPARE(form->arriveTimeLabel()->text(), QStringLiteral("08-31 10:10"));
        QCOMPARE(form->enrollTimeLabel()->text(), QStringLiteral("09-01 08:00"));
        QCOMPARE(form->arrivePositionLabel()->text(), QStringLiteral("武汉站"));
        // The label shows no year, so the booking itself is checked too. The default is written
        // into it, which is why a save without opening this picker still sends a registration
        // time.
        QCOMPARE(*form->stdReserveInfo().excpRegTime, QStringLiteral("2026-09-01 08:00:00"));
        QCOMPARE(*form->stdReserveInfo().arrAddressId, qint64(1));
        QVERIFY(form->needTakeBusSwitch()->isOn());
        QCOMPARE(form->sectionBkg1()->height(), WriteEnrollInfoController::kBoxOnHeight);
        // The lower part starts at 90 plus the height of the box, so it has to move whenever the
        // box changes height.
        QCOMPARE(form->secPartTransparentBkg()->y(), 90 + WriteEnrollInfoController::kBoxOnHeight);
        QCOMPARE(form->sectionBkg1()->width(), form->view()->width() - 36);
        ui.screenshot(QStringLiteral("arrival_booking_pickup_on"));

        // Off: the short box, everything under it follows, the arrival rows are clipped away.
        QVERIFY(ui.tap(form->needTakeBusSwitch()));
        // The switch writes into the booking at once, as 0 or 1, and does not wait for the save.
        QCOMPARE(*form->stdReserveInfo().isRecv, qint64(0));
        QCOMPARE(form->sectionBkg1()->height(), WriteEnrollInfoController::kBoxOffHeight);
        QCOMPARE(form->secPartTransparentBkg()->y(), 90 + WriteEnrollInfoController::kBoxOffHeight);
        // The arrival rows must count as not shown in the short box, while the registration row
        // below it stays visible.
        QVERIFY(!ui.hasText(QStringLiteral("到达地点")));
        QVERIFY(ui.hasText(QStringLiteral("报到时间")));
        ui.screenshot(QStringLiteral("arrival_booking_pickup_off"));

        // Saved with pick-up off: the arrival time and point still go.
        QVERIFY(ui.tap(form->submitButton()));
        QVERIFY(ui.waitForText(WriteEnrollInfoController::kSaved, 8000));
        QJsonObject sent = savedBooking();
        QCOMPARE(sent.value("isRecv").toInteger(), qint64(0));
        // Turning pick-up off clears nothing: the arrival time and point loaded earlier are sent
        // along with `isRecv` 0.
        QCOMPARE(sent.value("arrTime").toString(), QStringLiteral("2026-08-31 10:10:00"));
        QCOMPARE(sent.value("arrAddressId").toInteger(), qint64(1));
        QCOMPARE(sent.value("excpRegTime").toString(), QStringLiteral("2026-09-01 08:00:00"));
        QCOMPARE(nav->topViewController(), static_cast<UIViewController*>(form));   // the screen stays

        // On again.
        QVERIFY(TestSupport::waitFor([form] {
            // Waits until the save notice is gone, whether removed or just hidden, so that it
            // cannot be in the way of the next tap on the switch.
            ProgressHUD* hud = ProgressHUD::HUDForView(form->view());
            return !hud || !hud->isVisible();
        }, 8000));
        QVERIFY(ui.tap(form->needTakeBusSwitch()));
        QCOMPARE(*form->stdReserveInfo().isRecv, qint64(1));
        QCOMPARE(form->sectionBkg1()->height(), WriteEnrollInfoController::kBoxOnHeight);
        QVERIFY(ui.hasText(QStringLiteral("到达地点")));
    }

    // Takes all three pickers in turn, then abandons one, saves, and reads the booking back. Wheel
    // rows count from 0, so month and day rows are one less than their number, while hour and
    // minute rows equal it.
    void bookingThroughThePickers()
    {
        ScreenDriver ui;
        WriteEnrollInfoController* form = openBooking(ui);
        QVERIFY(form);

        // The arrival picker opens on the stored time (08-31 10:10), after its presentation.
        QVERIFY(ui.tap(form->arriveTimeLabel()));
        KWZ_PickerViewController* arrive = form->arriveTimePicker();
        // 08-31 10:10 is rows 7, 30, 10, 10. The rows are part of the wait because this picker is
        // set only after it has been presented; checking straight after the presentation could
        // come too early.
        QVERIFY(TestSupport::waitFor([&] { return form->presentedViewController() == arrive && arrivalWheelRows(arrive) == QList<int>{7, 30, 10, 10}; }));
        WheelPickerView* wheel = arrive->kwz_pickerView();
        QCOMPARE(wheel->numberOfRowsInComponent(0), 12);
        // The day wheel has as many rows as the selected month has days, here 31 for August.
        QCOMPARE(wheel->numberOfRowsInComponent(1), 31);
        QCOMPARE(wheel->numberOfRowsInComponent(2), 24);
        QCOMPARE(wheel->numberOfRowsInComponent(3), 60);
        QCOMPARE(arrive->delegate()->kwz_pickerViewTitleForRow(wheel, 8, 0), QStringLiteral("09月"));
        QCOMPARE(arrive->delegate()->kwz_pickerViewTitleForRow(wheel, 0, 1), QStringLiteral("01日"));
        QCOMPARE(arrive->delegate()->kwz_pickerViewTitleForRow(wheel, 0, 2), QStringLiteral("00时"));
        QCOMPARE(arrive->delegate()->kwz_pickerViewTitleForRow(wheel, 59, 3), QStringLiteral("59分"));
        QCOMPARE(arrive->delegate()->kwz_pickerViewRowHeightForComponent(wheel, 0), 22.0);
        // September has 30 days: the 31st becomes the 30th; February of 2026 has 28.
        turnArrivalWheel(arrive, 8, 0);
        QCOMPARE(wheel->numberOfRowsInComponent(1), 30);
        // Row 30, the 31st, no longer exists in September, so the selection moves to the new last
        // row, 29, which is the 30th.
        QCOMPARE(wheel->selectedRowInComponent(1), 29);
        turnArrivalWheel(arrive, 1, 0);
        // The month alone does not settle February's length; the 28 rows come from the year 2026.
        QCOMPARE(wheel->numberOfRowsInComponent(1), 28);
        // The month is turned before the day, since a shorter month can move the day selection.
        // The final rows 8, 0, 8, 30 read as 09-01 08:30.
        turnArrivalWheel(arrive, 8, 0);
        turnArrivalWheel(arrive, 0, 1);
        turnArrivalWheel(arrive, 8, 2);
        turnArrivalWheel(arrive, 30, 3);
        ui.screenshot(QStringLiteral("arrival_booking_time_picker"));
        QVERIFY(confirmPicker(ui, form, arrive));
        QCOMPARE(form->arriveTimeLabel()->text(), QStringLiteral("09-01 08:30"));
        // Confirming puts back the year that the wheels do not show, and zero seconds.
        QCOMPARE(*form->stdReserveInfo().arrTime, QStringLiteral("2026-09-01 08:30:00"));

        // The reception picker opens on the stored point, and takes another.
        QVERIFY(ui.tap(form->arrivePositionLabel()));
        KWZ_PickerViewController* point = form->arrivePositionPicker();
        QVERIFY(TestSupport::waitFor([&] { return form->presentedViewController() == point; }));
        QCOMPARE(point->kwz_pickerView()->numberOfRowsInComponent(0), 3);
        QCOMPARE(point->kwz_pickerView()->selectedRowInComponent(0), 0);
        // Row 2 is the third of the three points; confirming must change the displayed name and
        // the stored id together.
        turnArrivalWheel(point, 2, 0);
        QVERIFY(confirmPicker(ui, form, point));
        QCOMPARE(form->arrivePositionLabel()->text(), QStringLiteral("天河机场"));
        QCOMPARE(*form->stdReserveInfo().arrAddressId, qint64(3));

        // The registration picker opens on its time at once.
        QVERIFY(ui.tap(form->enrollTimeLabel()));
        KWZ_PickerViewController* reg = form->enrollTimePicker();
        QVERIFY(TestSupport::waitFor([&] { return form->presentedViewController() == reg; }));
        // Unlike the arrival picker, the rows are compared as soon as the picker is presented,
        // without waiting for them. The parentheses keep the commas of the list from splitting the
        // macro's arguments.
        QCOMPARE(arrivalWheelRows(reg), (QList<int>{8, 0, 8, 0}));
        // Day row 1, hour row 9 and minute row 15, with the month left on September, give 09-02
        // 09:15.
        turnArrivalWheel(reg, 1, 1);
        turnArrivalWheel(reg, 9, 2);
        turnArrivalWheel(reg, 15, 3);
        QVERIFY(confirmPicker(ui, form, reg));
        QCOMPARE(form->enrollTimeLabel()->text(), QStringLiteral("09-02 09:15"));

        // A tap outside a picker changes nothing.
        QVERIFY(ui.tap(form->enrollTimeLabel()));
        QVERIFY(TestSupport::waitFor([&] { return form->presentedViewController() == reg; }));
        // The hour wheel is turned but not confirmed. The label must stay at 09:15, so a turned
        // wheel counts only once the picker is confirmed.
        turnArrivalWheel(reg, 5, 2);
        reg->dismissAboutTheVC();
        QVERIFY(TestSupport::waitFor([&] { return !form->presentedViewController(); }));
        QCOMPARE(form->enrollTimeLabel()->text(), QStringLiteral("09-02 09:15"));

        QVERIFY(ui.tap(form->submitButton()));
        QVERIFY(ui.waitForText(WriteEnrollInfoController::kSaved, 8000));
        const QJsonObject sent = savedBooking();
        QCOMPARE(sent.value("isRecv").toInteger(), qint64(1));
        QCOMPARE(sent.value("arrTime").toString(), QStringLiteral("2026-09-01 08:30:00"));
        QCOMPARE(sent.value("arrAddressId").toInteger(), qint64(3));
        // The point's name goes with its id, so a new choice has to update both; an old name would
        // otherwise be sent with the new id.
        QCOMPARE(sent.value("arrAddressName").toString(), QStringLiteral("天河机场"));
        QCOMPARE(sent.value("excpRegTime").toString(), QStringLiteral("2026-09-02 09:15:00"));
        // The world holds it now.
        std::optional<StdReserveInfo> stored;
        // Both callbacks set this flag, so a failed request ends the wait at once and then shows
        // up as a missing `stored`.
        bool done = false;
        WelcomeNewsHttpTool::getStdReserveInfo(
            *arrivalSession().studentInfo()->stdId, [&](const GetStdReserveInfoResult& r) { stored = r.stdReserveInfo; done = true; },
            [&](qint64, const QString&) { done = true; });
        QVERIFY(TestSupport::waitFor([&] { return done; }));
        QVERIFY(stored);
        QCOMPARE(stored->arrAddressName, QStringLiteral("天河机场"));
        QCOMPARE(stored->excpRegTime, QStringLiteral("2026-09-02 09:15:00"));
    }

    // The picker accepts a day outside the window; the check comes on submit. The default 09-01
    // 08:00 with day row 3 becomes 09-04 08:00, past the end at 09-03 18:00.
    void outOfWindowAlertSendsNothing()
    {
        ScreenDriver ui;
        WriteEnrollInfoController* form = openBooking(ui);
        QVERIFY(form);
        QVERIFY(ui.tap(form->enrollTimeLabel()));
        KWZ_PickerViewController* reg = form->enrollTimePicker();
        QVERIFY(TestSupport::waitFor([&] { return form->presentedViewController() == reg; }));
        turnArrivalWheel(reg, 3, 1);   // 09-04
        QVERIFY(confirmPicker(ui, form, reg));
        QVERIFY(ui.tap(form->submitButton()));
        QVERIFY(TestSupport::waitFor([&] { return shownAlert(form) != nullptr; }));
        QCOMPARE(shownAlert(form)->message(), QStringLiteral("报到结束时间为：09-03 18:00\n报到时间晚于结束时间"));
        // Counted after the alert is up, when the submit has been handled: the check has to come
        // before the request, not beside it.
        QCOMPARE(server.requestCount(P::kUpdateStdReserveInfo), 0);
        ui.screenshot(QStringLiteral("arrival_booking_alert"));
    }

    void failedSaveKeepsTheValues()
    {
        // Just the update path is answered with a failure, so the form still loads its booking and
        // defaults as usual.
        server.setHandler(P::kUpdateStdReserveInfo, [](const DevRequest&) { return DevReply::failure(500, QStringLiteral("服务器繁忙")); });
        ScreenDriver ui;
        WriteEnrollInfoController* form = openBooking(ui);
        QVERIFY(form);
        QVERIFY(ui.tap(form->submitButton()));
        QVERIFY(ui.waitForText(QStringLiteral("服务器繁忙"), 8000));
        QVERIFY(!ui.hasText(WriteEnrollInfoController::kSaved));
        // A refused save neither closes the form nor resets it, so the student can submit again
        // without entering everything anew.
        QCOMPARE(nav->topViewController(), static_cast<UIViewController*>(form));
        QCOMPARE(form->enrollTimeLabel()->text(), QStringLiteral("09-01 08:00"));
        QCOMPARE(form->arrivePositionLabel()->text(), QStringLiteral("武汉站"));
        server.removeHandler(P::kUpdateStdReserveInfo);
    }

    // ---- the test menu

    void testMenuOpensItsFourScreens()
    {
        // Records in `made` each screen it is asked for, which later shows which menu rows go
        // through the router. It is installed before the menu is pushed.
        ArrivalRouter router;
        ScreenRouter::install(&router);
        ScreenDriver ui;
        auto* menu = push<TestStdWelcomNewsController>(ui);
        QVERIFY(settled());
        for (const QString& t : TestStdWelcomNewsController::rowTitles()) QVERIFY(ui.waitForText(t));
        QCOMPARE(menu->tableView()->numberOfRowsInSection(0), 4);

        // Opens a row and returns the new top screen, or null if the tap or the transition fails.
        // It waits for the transition to end as well, so the next step does not act on a moving
        // screen. The return type is written out because `nullptr` and the controller pointer
        // would otherwise deduce differently.
        const auto openRow = [&](const QString& row) -> UIViewController* {
            if (!ui.tapText(row)) return nullptr;
            if (!TestSupport::waitFor([&] { return nav->topViewController() != menu && !nav->isInTransition(); })) return nullptr;
            return nav->topViewController();
        };
        const auto back = [&] {
            // Close whatever the opened screen shows first.
            UIViewController* top = nav->topViewController();
            // A presented alert or picker is dismissed first, without animation, so that nothing
            // is left above the screen being popped.
            if (top && top->presentedViewController()) top->dismissViewControllerAnimated(false);
            nav->popToViewController(menu, false);
            return TestSupport::waitFor([&] { return nav->topViewController() == menu && !nav->isInTransition(); });
        };

        UIViewController* record = openRow(QStringLiteral("填报信息"));
        QVERIFY(qobject_cast<NewsInfoDetailController*>(record));
        QVERIFY(ui.waitForText(QStringLiteral("详细信息")));
        QVERIFY(back());

        // A QPointer, because this screen may be deleted once popped. It then turns null, whereas
        // a raw pointer could equal the second screen's if the address were reused.
        QPointer<UIViewController> firstBooking = openRow(QStringLiteral("到校统计"));
        QVERIFY(qobject_cast<WriteEnrollInfoController*>(firstBooking.data()));
        QVERIFY(ui.waitForText(QStringLiteral("接站信息")));
        QVERIFY(back());
        UIViewController* secondBooking = openRow(QStringLiteral("到校统计"));
        QVERIFY(qobject_cast<WriteEnrollInfoController*>(secondBooking));
        // Each tap on the row must build a new form rather than bring back the one that was left.
        QVERIFY(secondBooking != firstBooking.data());
        QVERIFY(back());

        UIViewController* beds = openRow(QStringLiteral("抢床位"));
        QVERIFY(beds);
        QCOMPARE(beds->title(), QStringLiteral("选择宿舍楼"));
        // One entry in all: the record screen and both booking forms opened before it did not go
        // through the router.
        QCOMPARE(router.made, QList<ScreenRouter::Screen>{ScreenRouter::Screen::SelectDormBuilding});
        QVERIFY(back());

        UIViewController* route = openRow(QStringLiteral("报到路线"));
        QVERIFY(qobject_cast<EnrollRouteController*>(route));
        QVERIFY(ui.waitForText(QStringLiteral("报到路线")));
        QVERIFY(back());
        ui.screenshot(QStringLiteral("arrival_test_menu"));
    }
};

} // namespace arrival

// The class is named with its namespace because the macro stands outside `arrival`; the moc output
// follows it, since the class is defined in this source file.
SA_TEST_MAIN(arrival::TstArrivalScreens)
#include "tst_arrival_screens.moc"
