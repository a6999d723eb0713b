// A leave request's detail and its picture view: the timeline, the bars, the pictures and the
// zoom, a Latin reason, and a detail that cannot load.
#include "LeaveScreensFixture.h"

// Drives the leave detail screen through its widgets and compares what it shows with the records
// in the fixture's world. A test picks a request already there or saves a new one, gives its id to
// a detail controller before showing it, and waits for a text of the loaded record. It then goes
// down through table rows, nested tables or the picture strip to the cells it checks. Texts,
// geometry and grabbed pixels serve as evidence, and the failure case ends by counting the
// controllers left on the navigation stack.
class TstLeaveDetail : public LeaveScreensFixture {
    Q_OBJECT

private:
    // The view shows a picture that arrived, not the placeholder.
    static bool showsLoadedPicture(UIImageView* view)
    {
        // Pictures are told apart by cache key, not by pixels: copies of one pixmap share the key,
        // so the placeholder is recognised as long as imageNamed hands out the same pixmap for
        // that name. A view with no image counts as not loaded.
        const QPixmap shown = view->image();
        return !shown.isNull() && shown.cacheKey() != UIImage::imageNamed(QStringLiteral("PlaceHolder")).cacheKey();
    }

private slots:
    // Qt Test calls initTestCase once, but init and cleanup around every test function and every
    // data row. A failed QVERIFY returns from the test at once, so clearing up belongs in cleanup
    // and not at the end of a test.
    void initTestCase() { setUpSuite(); }
    void init() { setUpCase(); }
    void cleanup() { tearDownCase(); }

    void detailWithATwoStepTimeline()
    {
        // Zero stands for "none found" and is checked after the loop. The loop has no break, so
        // the last matching request wins.
        qint64 leaveId = 0;
        for (const auto& r : world->requests()) {
            if (r.steps.size() == 2 && r.userId == kStudent) leaveId = r.leaveId;
        }
        QVERIFY(leaveId);
        auto* detail = new StuAskDetailThenTimeViewController;
        detail->setLeaveId(leaveId);
        ScreenDriver ui = show(detail);
        // This wait has to come first: the hasText checks below look once and would fail on a
        // detail still loading.
        QVERIFY(ui.waitForText(QStringLiteral("(辅导员)陈建国已同意")));
        QCOMPARE(detail->title(), QStringLiteral("请假条详情"));
        QVERIFY(ui.hasText(QStringLiteral("审批状态")));
        QVERIFY(ui.hasText(QStringLiteral("等待学院领导刘志强审批")));
        QVERIFY(ui.hasText(QStringLiteral("10-30 14:02")));
        QVERIFY(ui.hasText(QStringLiteral("2026/11/05上午-2026/11/09下午")));
        QVERIFY(!detail->hasPictures());
        // Row 1 of the detail is a cell with a table of its own. In that inner table the steps
        // begin at row 1, so the two steps are rows 1 and 2.
        auto* timeline = qobject_cast<StudentTheWorkApproveTableViewCell*>(
            detail->myTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0)));
        QVERIFY(timeline);
        QCOMPARE(timeline->arrDataRole().size(), 2);
        auto* firstStep = qobject_cast<StuApproveStateOneTableViewCell*>(
            timeline->myTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0)));
        auto* secondStep = qobject_cast<StuApproveStateOneTableViewCell*>(
            timeline->myTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(2, 0)));
        QVERIFY(firstStep && secondStep);
        QCOMPARE(firstStep->dotName(), QStringLiteral("green_round_ask"));
        QCOMPARE(secondStep->dotName(), QStringLiteral("gray_round_ask"));
        // The step still waiting has a single space as its time, not an empty text.
        QCOMPARE(secondStep->timeL()->text(), QStringLiteral(" "));
        QCOMPARE(detail->myTableView()->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0)).height(), 330.0);
        const double requestRow = detail->myTableView()->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)).height();
        // Only a lower bound is checked; the sum comes to 96.
        QVERIFY(requestRow >= 111 - 20 + 5);
        ui.screenshot(QStringLiteral("leave_detail_timeline"));

        // The line between the two dots runs unbroken: every pixel of the dots' centre column,
        // from under the first dot to the second dot, is the line's colour.
        QWidget* inner = timeline->myTableView();
        // Widget coordinates are used below as pixel positions in this image, which holds while
        // the device pixel ratio is 1.
        const QImage shot = inner->grab().toImage();
        // The dots sit in different cells, so both are mapped into the inner table, whose
        // coordinates the image shares.
        const QRect firstDot(firstStep->greenImgv()->mapTo(inner, QPoint()), firstStep->greenImgv()->size());
        const QRect secondDot(secondStep->greenImgv()->mapTo(inner, QPoint()), secondStep->greenImgv()->size());
        const int x = firstDot.center().x();
        QCOMPARE(secondDot.center().x(), x);
        // QRect::bottom() is the last row inside the dot. For a dot from y 10 with height 10 it is
        // 19, so the reference colour is taken at 23 and the scan starts at 21.
        const QColor line = shot.pixelColor(x, firstDot.bottom() + 4);
        // Without this check a missing line would pass on a white ground, as every pixel would
        // equal the white reference.
        QVERIFY(line != QColor(Qt::white));
        // Faulty rows are collected and not reported one by one, so a failure names all the gaps
        // at once.
        QStringList gaps;
        for (int y = firstDot.bottom() + 2; y < secondDot.top(); ++y)
            if (shot.pixelColor(x, y) != line) gaps << QString::number(y);
        QVERIFY2(gaps.isEmpty(), qPrintable(QStringLiteral("gap at y ") + gaps.join(',')));
    }

    // The green bars of the leave screens end without a hairline (the list, the form, the
    // detail and the picture view take it away), and the detail's bar is opaque: the theme's
    // own green, not lightened by what lies behind.
    void barsWithoutHairlineAndAnOpaqueDetail()
    {
        const QColor theme("#00bb9c");
        // The bar as the window shows it, over what lies behind it.
        const auto barShot = [](UINavigationBar* bar) {
            // The window is grabbed, not the bar: a bar grabbed alone would leave out the widgets
            // behind it, and their colour showing through would go unnoticed.
            return bar->window()->grab(QRect(bar->mapTo(bar->window(), QPoint()), bar->size())).toImage();
        };
        const auto bottomRowIsBar = [&](UINavigationBar* bar) {
            // Compares the lowest row with the one five above it. In a bar 44 high these are rows
            // 43 and 38; a hairline along the bottom edge would make them differ.
            const QImage shot = barShot(bar);
            const int x = 3;   // left of every item
            return shot.pixelColor(x, shot.height() - 1) == shot.pixelColor(x, shot.height() - 6);
        };
        ScreenDriver ui;
        auto* form = openForm(ui);
        QVERIFY(form);
        QVERIFY(bottomRowIsBar(nav->navigationBar()));
        // Taking the form off brings back the screen beneath it, whose bar must still be without a
        // hairline after the form has gone.
        nav->popViewControllerAnimated(false);
        QVERIFY(settled());
        QVERIFY(bottomRowIsBar(nav->navigationBar()));

        qint64 leaveId = 0;
        // Any user's request with two steps will do here, since only the bar is looked at.
        for (const auto& r : world->requests()) {
            if (r.steps.size() == 2) leaveId = r.leaveId;
        }
        auto* detail = new StuAskDetailThenTimeViewController;
        detail->setLeaveId(leaveId);
        ui = show(detail);
        QVERIFY(ui.waitForText(QStringLiteral("请假条详情")));
        UINavigationBar* bar = nav->navigationBar();
        QVERIFY(!bar->isTranslucent());
        QVERIFY(bottomRowIsBar(bar));
        const QImage shot = barShot(bar);
        // An exact match is asked for, at mid-height and on the last row: even a slight blend with
        // the background would change the colour.
        QCOMPARE(shot.pixelColor(3, shot.height() / 2), theme);
        QCOMPARE(shot.pixelColor(3, shot.height() - 1), theme);
        ui.screenshot(QStringLiteral("leave_detail_bar"));
    }

    void detailWithThreePicturesAndTheZoom()
    {
        qint64 leaveId = 0;
        QString secondPath;
        for (const auto& r : world->requests()) {
            // Paths are separated by commas, so two commas mean three pictures. The id and the
            // second path are set together and therefore belong to the same request.
            if (r.leaveImages.count(',') == 2) {
                leaveId = r.leaveId;
                secondPath = server.baseUrl() + r.leaveImages.split(',').at(1);
            }
        }
        QVERIFY(leaveId);
        auto* detail = new StuAskDetailThenTimeViewController;
        detail->setLeaveId(leaveId);
        ScreenDriver ui = show(detail);
        QVERIFY(ui.waitForText(QStringLiteral("等待辅导员陈建国审批")));
        QVERIFY(detail->hasPictures());
        auto* cell = qobject_cast<StuCheckAskLeavePageDetailTableViewCell*>(
            detail->myTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
        QVERIFY(cell);
        UICollectionView* strip = cell->askLeaveCollectionView();
        QCOMPARE(strip->numberOfItemsInSection(0), 3);
        // Three on one line, (W/3 − 10) by 114 each.
        const QRectF first = strip->frameForItemAtIndexPath(NSIndexPath::indexPathForItem(0, 0));
        // Equal tops for the first and the third tile prove that the row did not wrap.
        const QRectF third = strip->frameForItemAtIndexPath(NSIndexPath::indexPathForItem(2, 0));
        QCOMPARE(first.top(), third.top());
        QCOMPARE(first.height(), 114.0);
        // A table 375 wide, for example, gives tiles of 375 / 3 − 10 = 115.
        QCOMPARE(first.width(), detail->myTableView()->width() / 3.0 - 10);
        QCOMPARE(detail->myTableView()->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0)).height(), 230.0);
        // The pictures arrive in their tiles.
        // All three, before the picture is taken: they arrive in any order.
        for (int i = 0; i < 3; ++i) {
            auto* tile = qobject_cast<StuPressentPictureCollectionViewCell*>(strip->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(i, 0)));
            QVERIFY(tile);
            QVERIFY2(TestSupport::waitFor([&] { return showsLoadedPicture(tile->pressentPic()); }), qPrintable(QString::number(i)));
        }
        ui.screenshot(QStringLiteral("leave_detail_pictures"));

        // The middle tile is tapped so that a viewer opening the first or the last picture
        // regardless of the tap would fail the address check below.
        ui.tap(strip->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(1, 0)));
        QVERIFY(settled());
        auto* viewer = top<LeaderCheckImagvDetailViewController>();
        QVERIFY(viewer);
        // The viewer holds the full address, with the server's base URL in front of the record's
        // path.
        QCOMPARE(viewer->imgScale(), secondPath);
        QVERIFY(TestSupport::waitFor([&] { return showsLoadedPicture(viewer->imageView()); }));
        ui.screenshot(QStringLiteral("leave_picture_view"));

        UIScrollView* sv = viewer->myScrollView();
        QCOMPARE(sv->minimumZoomScale(), 0.5);
        QCOMPARE(sv->maximumZoomScale(), 2.0);
        QVERIFY(!sv->bouncesZoom());
        // Below the minimum, so 0.2 is held at 0.5. The picture is then smaller than the scroll
        // view and has to sit in its middle.
        sv->setZoomScale(0.2);
        QCOMPARE(sv->zoomScale(), 0.5);
        QCOMPARE(viewer->imageView()->geometry().center(), QPoint(sv->width() / 2, sv->height() / 2));
        QVERIFY(sv->contentView()->rect().contains(viewer->imageView()->geometry()));   // nothing cut off
        ui.screenshot(QStringLiteral("leave_picture_view_half"));
        // Above the maximum, so 5 is held at 2.0. The offset that centred the half-size picture
        // must be gone, or the enlarged one would not start at the origin.
        sv->setZoomScale(5);
        QCOMPARE(sv->zoomScale(), 2.0);
        QCOMPARE(viewer->imageView()->pos(), QPoint(0, 0));
        sv->setZoomScale(1);
        QCOMPARE(viewer->imageView()->pos(), QPoint(0, 0));
    }

    void detailShowsThreePicturesAtMostAndKeepsThePlaceholder()
    {
        // Four paths; the second is not on the server.
        const QString images = QStringLiteral("static/leave/medical_record.jpg,static/leave/missing.jpg,"
                                              "static/leave/receipt.jpg,static/leave/prescription.jpg");
        // The callback writes to this local by reference, so the wait below must finish before the
        // function goes on. It also ensures that the new record is there when its id is read.
        bool saved = false;
        SchoolAskLeaveServiceTool::shareSeverManager().saveStuAskLeaveWithStdId(
            kStdId, LeaveWorld::kTermId, 1, QStringLiteral("2026-12-20 00:00:00"), QStringLiteral("2026-12-20 23:59:59"),
            QStringLiteral("四张照片"), images, [&] { saved = true; }, {});
        QVERIFY(TestSupport::waitFor([&] { return saved; }));
        auto* detail = new StuAskDetailThenTimeViewController;
        // Relies on the world appending a saved request at the end of its list.
        detail->setLeaveId(world->requests().last().leaveId);
        ScreenDriver ui = show(detail);
        QVERIFY(ui.waitForText(QStringLiteral("四张照片")));
        auto* cell = qobject_cast<StuCheckAskLeavePageDetailTableViewCell*>(
            detail->myTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
        QVERIFY(cell);
        UICollectionView* strip = cell->askLeaveCollectionView();
        // Four paths give three tiles; the fourth is left out.
        QCOMPARE(strip->numberOfItemsInSection(0), 3);
        // The cell is looked up anew at each call, so no pointer is kept to a cell the strip may
        // have replaced.
        auto tile = [strip](int i) {
            return qobject_cast<StuPressentPictureCollectionViewCell*>(
                strip->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(i, 0)));
        };
        QVERIFY(tile(0) && tile(1) && tile(2));
        QVERIFY(TestSupport::waitFor([&] { return showsLoadedPicture(tile(0)->pressentPic()); }));
        // The missing picture's load ends without a picture; its tile keeps the placeholder.
        bool answered = false;
        QImage missing;
        // Asks for the missing address directly, to learn when such a load has ended. Checking the
        // tile without this could pass merely because the answer was still on its way.
        ImageLoader::shared().load(QUrl(server.baseUrl() + QStringLiteral("static/leave/missing.jpg")), this,
                                   [&](const QImage& image) { missing = image; answered = true; });
        QVERIFY(TestSupport::waitFor([&] { return answered; }));
        QVERIFY(missing.isNull());
        QVERIFY(TestSupport::settle());
        QVERIFY(!showsLoadedPicture(tile(1)->pressentPic()));
        // The helper also returns false for a view with no image, so this second check is what
        // tells the placeholder from an empty tile.
        QVERIFY(!tile(1)->pressentPic()->image().isNull());
    }

    // A record may name any address: a local file is never read (its tile keeps the
    // placeholder), a path relative to the server is fetched from the server.
    void detailShowsServerPicturesOnly()
    {
        // Deletes its contents when it goes out of scope, so the file exists throughout the test.
        QTemporaryDir dir;
        const QString secret = dir.filePath(QStringLiteral("secret.png"));
        QImage red(40, 40, QImage::Format_RGB32);
        red.fill(Qt::red);
        // The file must be a real, readable picture: otherwise the tile would keep its placeholder
        // even if the file had been opened.
        QVERIFY(red.save(secret));
        const QString images = QUrl::fromLocalFile(secret).toString() + QStringLiteral(",static/leave/receipt.jpg");
        bool saved = false;
        SchoolAskLeaveServiceTool::shareSeverManager().saveStuAskLeaveWithStdId(
            kStdId, LeaveWorld::kTermId, 1, QStringLiteral("2026-12-21 00:00:00"), QStringLiteral("2026-12-21 23:59:59"),
            QStringLiteral("本地文件"), images, [&] { saved = true; }, {});
        QVERIFY(TestSupport::waitFor([&] { return saved; }));
        auto* detail = new StuAskDetailThenTimeViewController;
        detail->setLeaveId(world->requests().last().leaveId);
        ScreenDriver ui = show(detail);
        QVERIFY(ui.waitForText(QStringLiteral("本地文件")));
        auto* cell = qobject_cast<StuCheckAskLeavePageDetailTableViewCell*>(
            detail->myTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
        QVERIFY(cell);
        UICollectionView* strip = cell->askLeaveCollectionView();
        QCOMPARE(strip->numberOfItemsInSection(0), 2);
        auto tile = [strip](int i) {
            return qobject_cast<StuPressentPictureCollectionViewCell*>(
                strip->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(i, 0)));
        };
        QVERIFY(tile(0) && tile(1));
        // The server picture is awaited first and the screen left to settle, which gives a wrong
        // load of the local file time to show up before the checks that nothing came.
        QVERIFY(TestSupport::waitFor([&] { return showsLoadedPicture(tile(1)->pressentPic()); }));
        QVERIFY(TestSupport::settle());
        QVERIFY(!showsLoadedPicture(tile(0)->pressentPic()));
        QVERIFY(!tile(0)->pressentPic()->image().isNull());   // the placeholder
        // Looks beyond the tile: a file that was read into the cache but not displayed would be
        // caught here.
        QVERIFY(ImageLoader::shared().cachedImage(QUrl::fromLocalFile(secret)).isNull());
    }

    // A reason in Latin letters stands on the line of its Chinese caption, as does the number
    // beside its caption; a reason of several lines shows them all.
    void aLatinReasonStandsOnItsCaptionsLine_data()
    {
        // Qt Test runs the function of the same name without "_data" once for each row added here.
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("day");
        QTest::newRow("one line") << "fever, see doctor" << "2026-12-22";
        QTest::newRow("three lines") << "fever, see doctor at the school hospital, then rest in the dormitory until Friday"
                                     << "2026-12-23";
    }
    void aLatinReasonStandsOnItsCaptionsLine()
    {
        QFETCH(QString, reason);
        QFETCH(QString, day);
        bool saved = false;
        SchoolAskLeaveServiceTool::shareSeverManager().saveStuAskLeaveWithStdId(
            kStdId, LeaveWorld::kTermId, 1, day + QStringLiteral(" 00:00:00"), day + QStringLiteral(" 23:59:59"), reason,
            QString(), [&] { saved = true; }, {});
        QVERIFY(TestSupport::waitFor([&] { return saved; }));
        auto* detail = new StuAskDetailThenTimeViewController;
        detail->setLeaveId(world->requests().last().leaveId);
        ScreenDriver ui = show(detail);
        // The row is waited for because the wrapping check below takes its cell as an argument.
        QVERIFY(TestSupport::waitFor([&] { return detail->myTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)); }));
        QVERIFY(ui.waitForText(QStringLiteral("请假理由:")));
        QVERIFY(TestSupport::settle());
        auto* reasonLabel = qobject_cast<UILabel*>(ui.findLabel(reason));
        QVERIFY(reasonLabel);
        // The TextLook helpers return a description of the fault, empty if there is none, so the
        // result doubles as the failure message.
        const QString whole = TextLook::wrappedFault(reasonLabel, reason, detail->myTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
        QVERIFY2(whole.isEmpty(), qPrintable(whole));
        // The shown lines are joined with one space each, which restores the reason if the breaks
        // fall at spaces and the lines drop them. The reasons above therefore use single spaces.
        QCOMPARE(reasonLabel->shownLines().join(QLatin1Char(' ')), reason);   // all of it, no "…"
        // Each caption goes with the value expected beside it; the number is read from the saved
        // record, as it is not known beforehand.
        const QList<std::pair<QString, QString>> pairs{
            {QStringLiteral("请假理由:"), reason},
            {QStringLiteral("请假单号:"), world->requests().last().leaveCd},
        };
        for (const auto& [caption, value] : pairs) {
            auto* captionLabel = qobject_cast<UILabel*>(ui.findLabel(caption));
            auto* valueLabel = qobject_cast<UILabel*>(ui.findLabel(value));
            QVERIFY2(captionLabel && valueLabel, qPrintable(caption));
            const QString fault = TextLook::baselineFault(valueLabel, captionLabel);
            QVERIFY2(fault.isEmpty(), qPrintable(caption + QStringLiteral(" ") + fault));
        }
        // The row's tag becomes part of the file name with its spaces replaced: "one line" ends in
        // "_one_line".
        ui.screenshot(QStringLiteral("leave_detail_latin_reason_%1").arg(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')));
    }

    void aDetailThatCannotLoadCloses()
    {
        auto* list = newList();
        ScreenDriver ui = show(list);
        // The list has to be filled before the detail goes on top, so that its own loading does
        // not mix with the failure being tested.
        QVERIFY(TestSupport::waitFor([list] { return !list->arrayDataList().isEmpty(); }));
        auto* detail = new StuAskDetailThenTimeViewController;
        // Id 1 must belong to no request, or the alert awaited below would not appear.
        detail->setLeaveId(1);
        // Pushed directly onto the list's stack, so that the closing detail has a screen to return
        // to.
        nav->pushViewController(detail, false);
        QVERIFY(closeAlert(ui, QStringLiteral("没有找到该请假单")));
        QVERIFY(settled());
        // One controller left means that the detail took itself off the stack once its alert was
        // closed.
        QCOMPARE(nav->viewControllers().size(), 1);
    }
};

// The class with Q_OBJECT is defined in a .cpp, so its moc output has to be included here, after
// the definition.
SA_TEST_MAIN(TstLeaveDetail)
#include "tst_leave_detail.moc"
