// The student's leave form: what a submit files, its refusals, the day, type and date wheels,
// the reason box and keyboard, the pictures with their order and failed uploads, and a failed
// save that keeps the form.
#include "LeaveScreensFixture.h"

class TstLeaveForm : public LeaveScreensFixture {
    Q_OBJECT

private:
    // Turns column `component` of the open picker to `row`, as a finger does.
    static void turn(StuPressentAsKPageViewController* form, int component, int row)
    {
        form->picker()->selectRow(row, component, false);
        form->pickerViewDidSelectRow(form->picker(), row, component);
    }
    bool tapRow(ScreenDriver& ui, StuPressentAsKPageViewController* form, int row)
    {
        UITableViewCell* cell = form->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0));
        return cell && ui.tap(cell);
    }
    // Taps the table's own background below its three rows.
    void tapTableBackground(ScreenDriver& ui, StuPressentAsKPageViewController* form)
    {
        ui.tap(form->tableView(), QPoint(20, form->tableView()->height() - 6));
    }
    QJsonObject lastSave() const
    {
        const auto req = server.lastRequest(LeavePaths::kSave);
        return req ? req->params : QJsonObject();
    }

private slots:
    void initTestCase() { setUpSuite(); }
    void init() { setUpCase(); }
    void cleanup() { tearDownCase(); }

    void defaultSubmitFilesAWholeDayOfPersonalLeave()
    {
        // "Today" is the app's clock's, not the machine's.
        AppClock::setOverride(QDateTime(QDate(2031, 3, 5), QTime(9, 30)));
        ScreenDriver ui;
        auto* form = openForm(ui);
        QVERIFY(form);
        QCOMPARE(form->title(), QStringLiteral("提交申请"));
        const QDate today(2031, 3, 5);
        QCOMPARE(form->arrayYearsBegin(), (QStringList{"2031", "2030"}));
        QVERIFY(ui.waitForText(QStringLiteral("事假")));
        QVERIFY(ui.hasText(today.toString(QStringLiteral("yyyy年MM月dd日")) + QStringLiteral("上午")));
        QVERIFY(ui.hasText(today.toString(QStringLiteral("yyyy年MM月dd日")) + QStringLiteral("下午")));
        QVERIFY(form->placeholderLabel() && form->placeholderLabel()->isVisible());
        QCOMPARE(form->placeholderLabel()->text(), QStringLiteral("请输入请假理由(不多于300个字)"));
        QCOMPARE(form->counterLabel()->text(), QStringLiteral("300"));
        ui.screenshot(QStringLiteral("leave_form"));
        // The world also holds the requests of the student's classmates.
        const auto mine = [this] {
            int n = 0;
            for (const auto& r : world->requests()) n += r.userId == kStudent ? 1 : 0;
            return n;
        };
        const int before = mine();
        // A double tap files one request.
        ui.tapText(QStringLiteral("提交"));
        ui.tapText(QStringLiteral("提交"));
        QVERIFY(ui.waitForText(QStringLiteral("请假申请已经提交,请等待审核")));
        QCOMPARE(server.requestCount(LeavePaths::kSave), 1);
        const QString day = today.toString(QStringLiteral("yyyy-MM-dd"));
        const QJsonObject sent = lastSave();
        QCOMPARE(sent.keys(), (QStringList{"beginTime", "endTime", "leaveContent", "leaveType", "stdId", "termId"}));
        QCOMPARE(sent.value("leaveType").toInteger(), 1);
        QCOMPARE(sent.value("beginTime").toString(), day + QStringLiteral(" 00:00:00"));
        QCOMPARE(sent.value("endTime").toString(), day + QStringLiteral(" 23:59:59"));
        QCOMPARE(sent.value("leaveContent").toString(), QStringLiteral("无"));
        QCOMPARE(sent.value("stdId").toInteger(), kStdId);
        QCOMPARE(mine(), before + 1);
        // "返回" leaves the form; the list loads again and shows the new request first.
        QVERIFY(closeAlert(ui, QStringLiteral("请假申请已经提交,请等待审核"), QStringLiteral("返回")));
        QVERIFY(settled());
        auto* list = top<StudentAskLeaveThenTimeCheckTableViewController>();
        QVERIFY(list);
        QVERIFY(TestSupport::waitFor([&] { return list->arrayDataList().size() == before + 1; }));
        QCOMPARE(list->arrayDataList().first().leaveStatusId, std::optional<qint64>(1));
    }

    void anEndNotLaterThanTheBeginIsRefused()
    {
        ScreenDriver ui;
        auto* form = openForm(ui);
        QVERIFY(form);
        // Begin: the afternoon of 1 January.
        QVERIFY(tapRow(ui, form, 1));
        QVERIFY(form->isPickerShown());
        QCOMPARE(form->picker()->numberOfComponents(), 4);
        turn(form, 1, 0);
        turn(form, 2, 0);
        turn(form, 3, 1);
        ui.tapText(QStringLiteral("确定"));
        QVERIFY(!form->isPickerShown());
        // End: the picker opens on the rows the begin left (its afternoon); the morning of the
        // same day.
        QVERIFY(tapRow(ui, form, 2));
        QCOMPARE(form->picker()->selectedRowInComponent(3), 1);
        turn(form, 1, 0);
        turn(form, 2, 0);
        turn(form, 3, 0);
        ui.tapText(QStringLiteral("确定"));
        const QString year = QString::number(PlatformClock::systemNow().date().year());
        QCOMPARE(form->strTimeBegin(), year + QStringLiteral("年01月01日下午"));
        QCOMPARE(form->strTimeEnd(), year + QStringLiteral("年01月01日上午"));
        QCOMPARE(form->transStrTimeBegin(), year + QStringLiteral("-01-01 12:30:00"));
        QCOMPARE(form->transStrTimeEnd(), year + QStringLiteral("-01-01 12:30:00"));
        ui.tapText(QStringLiteral("提交"));
        QVERIFY(closeAlert(ui, QStringLiteral("起始时间晚于结束时间请重新设置")));
        QCOMPARE(server.requestCount(LeavePaths::kSave), 0);
        QCOMPARE(top<StuPressentAsKPageViewController>(), form);
    }

    void pickerDaysTypeAndBackgroundTap()
    {
        ScreenDriver ui;
        auto* form = openForm(ui);
        QVERIFY(form);
        QVERIFY(tapRow(ui, form, 1));
        QCOMPARE(form->arrayYearsBegin(), (QStringList{QString::number(PlatformClock::systemNow().date().year()),
                                                       QString::number(PlatformClock::systemNow().date().year() - 1)}));
        turn(form, 0, 1);   // last year
        turn(form, 2, 30);  // day 31
        turn(form, 1, 1);   // February
        const int lastYear = PlatformClock::systemNow().date().year() - 1;
        const int february = QDate::isLeapYear(lastYear) ? 29 : 28;
        QCOMPARE(form->arrayDaysBegin().size(), february);
        QCOMPARE(form->picker()->numberOfRowsInComponent(2), february);
        QCOMPARE(form->picker()->selectedRowInComponent(2), february - 1);
        QCOMPARE(form->selectNum(), 1);
        ui.screenshot(QStringLiteral("leave_form_picker"));
        // A tap on the table's background closes the sheet; nothing was confirmed.
        tapTableBackground(ui, form);
        QVERIFY(!form->isPickerShown());
        QCOMPARE(form->selectNum(), -1);
        QVERIFY(form->strTimeBegin().endsWith(QStringLiteral("上午")));
        QVERIFY(form->strTimeBegin().startsWith(QString::number(PlatformClock::systemNow().date().year())));

        // The type changes as soon as it is picked.
        QVERIFY(tapRow(ui, form, 0));
        QCOMPARE(form->picker()->numberOfComponents(), 1);
        turn(form, 0, 1);
        tapTableBackground(ui, form);
        QVERIFY(ui.waitForText(QStringLiteral("病假")));
        QCOMPARE(form->strReasonState(), QStringLiteral("病假"));
    }

    // Whichever date row is opened first, its wheel opens on the date and half day the row
    // reads (today), not on the lists' first rows (01月01日).
    void aDateWheelFirstOpensOnItsRowsDate_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("shown");
        QTest::newRow("begin") << 1 << QStringLiteral("2024年 03月 31日 上午");
        QTest::newRow("end") << 2 << QStringLiteral("2024年 03月 31日 下午");
    }
    void aDateWheelFirstOpensOnItsRowsDate()
    {
        QFETCH(int, row);
        QFETCH(QString, shown);
        AppClock::setOverride(QDateTime(QDate(2024, 3, 31), QTime(10, 0)));
        ScreenDriver ui;
        auto* form = openForm(ui);
        QVERIFY(form);
        QVERIFY(ui.waitForText(row == 1 ? QStringLiteral("2024年03月31日上午") : QStringLiteral("2024年03月31日下午")));
        QVERIFY(tapRow(ui, form, row));
        QStringList columns;
        for (int c = 0; c < form->picker()->numberOfComponents(); ++c)
            columns << form->pickerViewTitleForRow(form->picker(), form->picker()->selectedRowInComponent(c), c);
        QCOMPARE(columns.join(' '), shown);
        // Confirmed unturned, the row reads what it read.
        ui.tapText(QStringLiteral("确定"));
        QCOMPARE(row == 1 ? form->transStrTimeBegin() : form->transStrTimeEnd(),
                 row == 1 ? QStringLiteral("2024-03-31 00:00:00") : QStringLiteral("2024-03-31 23:59:59"));
    }

    // The reason's keyboard and a wheel are never up together: the keyboard coming up closes
    // an open wheel (its bar with "完成编辑" would stand over it), and a wheel opened while the
    // reason is edited ends the editing. Read from the screen's pixels: where the wheel's sheet
    // was, the screen shows no sheet under the bar.
    void theReasonsKeyboardAndAWheelAreNeverUpTogether()
    {
        ScreenDriver ui;
        auto* form = openForm(ui);
        QVERIFY(form);
        QPlainTextEdit* box = form->textView();
        QVERIFY(tapRow(ui, form, 1));
        QVERIFY(form->isPickerShown());
        QWidget* root = form->view()->window();
        const QImage open = root->grab().toImage();
        ui.tap(box);
        if (!box->hasFocus()) box->setFocus(Qt::MouseFocusReason);   // the tap of a finger
        QVERIFY(ui.waitForText(QStringLiteral("完成编辑")));
        QVERIFY(form->isKeyboardBarShown());
        QVERIFY(!form->isPickerShown());
        const QImage editing = root->grab().toImage();
        // The wheel's rows (its selected row's text) are gone from the screen where they stood.
        const QRect wheel(form->picker()->mapTo(root, QPoint()), form->picker()->size());
        int ink = 0, still = 0;
        for (int y = wheel.top(); y <= wheel.bottom(); ++y)
            for (int x = wheel.left(); x <= wheel.right(); ++x) {
                if (open.pixelColor(x, y).lightness() >= 128) continue;   // the wheel's row texts
                ++ink;
                still += open.pixel(x, y) == editing.pixel(x, y);
            }
        QVERIFY(ink > 50);
        QVERIFY2(still < ink / 4, qPrintable(QString("%1 of %2 pixels of the wheel's texts still shown").arg(still).arg(ink)));
        ui.screenshot(QStringLiteral("leave_form_editing_without_the_wheel"));
        // A wheel opened while editing ends the editing.
        QVERIFY(tapRow(ui, form, 2));
        QVERIFY(form->isPickerShown());
        QVERIFY(!form->isKeyboardBarShown());
        QVERIFY(!box->hasFocus());
        tapTableBackground(ui, form);
    }

    // Each date wheel opens on the date its own row reads, every time: never on the other
    // wheel's picks, nor on a turn left without "确定"; the type column opens on the type shown
    // and moves no date column. The day column holds the days of the chosen month
    // of the chosen year, and a day past a new month's end moves to its last day, so no
    // "02月31日" can be chosen or sent.
    void eachDateWheelOpensOnItsOwnRow()
    {
        AppClock::setOverride(QDateTime(QDate(2024, 3, 31), QTime(10, 0)));
        ScreenDriver ui;
        auto* form = openForm(ui);
        QVERIFY(form);
        QVERIFY(ui.waitForText(QStringLiteral("2024年03月31日上午")));
        const auto columns = [form] {
            QStringList shown;
            for (int c = 0; c < form->picker()->numberOfComponents(); ++c)
                shown << form->pickerViewTitleForRow(form->picker(), form->picker()->selectedRowInComponent(c), c);
            return shown.join(' ');
        };
        QVERIFY(tapRow(ui, form, 1));
        QCOMPARE(columns(), QStringLiteral("2024年 03月 31日 上午"));
        QCOMPARE(form->picker()->numberOfRowsInComponent(2), 31);
        turn(form, 2, 30);   // the 31st
        turn(form, 1, 1);    // February of a leap year: the 31st becomes the 29th
        QCOMPARE(form->picker()->numberOfRowsInComponent(2), 29);
        QCOMPARE(columns(), QStringLiteral("2024年 02月 29日 上午"));
        turn(form, 0, 1);   // 2023: the 28th
        QCOMPARE(form->picker()->numberOfRowsInComponent(2), 28);
        QCOMPARE(columns(), QStringLiteral("2023年 02月 28日 上午"));
        ui.screenshot(QStringLiteral("leave_form_picker_february"));
        ui.tapText(QStringLiteral("确定"));
        QCOMPARE(form->strTimeBegin(), QStringLiteral("2023年02月28日上午"));
        QCOMPARE(form->transStrTimeBegin(), QStringLiteral("2023-02-28 00:00:00"));

        // The end opens on its own row, not where the begin left the columns: checked and
        // confirmed unturned, it reads what it read. Turned and left without "确定", each wheel
        // opens on its row again.
        QVERIFY(tapRow(ui, form, 2));
        QCOMPARE(columns(), QStringLiteral("2024年 03月 31日 下午"));
        QCOMPARE(form->picker()->numberOfRowsInComponent(2), 31);
        ui.tapText(QStringLiteral("确定"));
        QCOMPARE(form->strTimeEnd(), QStringLiteral("2024年03月31日下午"));
        QCOMPARE(form->transStrTimeEnd(), QStringLiteral("2024-03-31 23:59:59"));
        QVERIFY(tapRow(ui, form, 2));
        turn(form, 3, 0);
        tapTableBackground(ui, form);
        QCOMPARE(form->strTimeEnd(), QStringLiteral("2024年03月31日下午"));
        QVERIFY(tapRow(ui, form, 2));
        QCOMPARE(columns(), QStringLiteral("2024年 03月 31日 下午"));
        tapTableBackground(ui, form);
        QVERIFY(tapRow(ui, form, 1));
        QCOMPARE(columns(), QStringLiteral("2023年 02月 28日 上午"));
        QCOMPARE(form->picker()->numberOfRowsInComponent(2), 28);
        tapTableBackground(ui, form);

        // 病假: the type column opens on the type shown, then on 病假; the dates keep their rows.
        QVERIFY(tapRow(ui, form, 0));
        QCOMPARE(columns(), QStringLiteral("事假"));
        turn(form, 0, 1);
        ui.tapText(QStringLiteral("确定"));
        QVERIFY(ui.waitForText(QStringLiteral("病假")));
        QVERIFY(tapRow(ui, form, 0));
        QCOMPARE(columns(), QStringLiteral("病假"));
        tapTableBackground(ui, form);
        QVERIFY(tapRow(ui, form, 2));
        QCOMPARE(columns(), QStringLiteral("2024年 03月 31日 下午"));
        tapTableBackground(ui, form);
    }

    void reasonBoxCountsAndCuts()
    {
        ScreenDriver ui;
        auto* form = openForm(ui);
        QVERIFY(form);
        QPlainTextEdit* box = form->textView();
        ui.tap(box);
        if (!box->hasFocus()) box->setFocus(Qt::MouseFocusReason);   // the tap of a finger
        QVERIFY(ui.waitForText(QStringLiteral("完成编辑")));
        QVERIFY(form->isKeyboardBarShown());
        QTest::keyClicks(box, QStringLiteral("ab"));
        QVERIFY(!form->placeholderLabel());
        QCOMPARE(form->counterLabel()->text(), QStringLiteral("298"));

        // 301 units are cut to 300.
        box->setPlainText(QString(301, QLatin1Char('a')));
        QCOMPARE(box->toPlainText().size(), 300);
        QCOMPARE(form->counterLabel()->text(), QStringLiteral("0"));
        // An emoji across the limit stays whole.
        box->setPlainText(QString(299, QLatin1Char('a')) + QString::fromUtf8("😀"));
        QCOMPARE(box->toPlainText(), QString(299, QLatin1Char('a')) + QString::fromUtf8("😀"));
        // No cut while an input method composes; the cut comes with the commit.
        box->setPlainText(QString(299, QLatin1Char('a')));
        box->moveCursor(QTextCursor::End);
        QInputMethodEvent composing(QStringLiteral("zhong"), {});
        composing.setCommitString(QStringLiteral("中文"));
        QCoreApplication::sendEvent(box, &composing);
        QCOMPARE(box->toPlainText().size(), 301);
        QCOMPARE(form->counterLabel()->text(), QStringLiteral("0"));
        QInputMethodEvent commit;
        commit.setCommitString(QString());
        QCoreApplication::sendEvent(box, &commit);
        QCOMPARE(box->toPlainText().size(), 300);
        // Cleared: the placeholder stays away.
        box->clear();
        QVERIFY(!form->placeholderLabel());
        ui.tapText(QStringLiteral("完成编辑"));
        QVERIFY(ui.waitForTextGone(QStringLiteral("完成编辑")));
        QVERIFY(!form->isKeyboardBarShown());
    }

    void sickLeaveOverTwoHalfDaysWithTwoPictures()
    {
        ScreenDriver ui;
        auto* form = openForm(ui);
        QVERIFY(form);
        QVERIFY(tapRow(ui, form, 0));
        turn(form, 0, 1);
        ui.tapText(QStringLiteral("确定"));
        QVERIFY(tapRow(ui, form, 1));
        // The year column opens on its first row, whatever row the type column showed.
        QCOMPARE(form->picker()->selectedRowInComponent(0), 0);
        turn(form, 1, 0);
        turn(form, 2, 0);
        turn(form, 3, 1);   // the afternoon of 1 January
        ui.tapText(QStringLiteral("确定"));
        QVERIFY(tapRow(ui, form, 2));
        turn(form, 1, 0);
        turn(form, 2, 1);   // the morning of 2 January
        turn(form, 3, 0);
        ui.tapText(QStringLiteral("确定"));
        QVERIFY(ui.waitForText(QStringLiteral("病假")));

        pick = {pictureA, pictureB};
        ui.tapText(QStringLiteral("上传凭证照片"));
        QVERIFY(TestSupport::waitFor([&] { return form->imgsFiles().has_value(); }));
        QCOMPARE(form->arrayFromPhoto().size(), 2);
        QCOMPARE(form->pictureStrip()->numberOfItemsInSection(0), 2);
        const auto upload = server.lastRequest(LeavePaths::kUpload);
        QVERIFY(upload);
        QCOMPARE(upload->files.size(), 2);
        for (const auto& part : upload->files) {
            QCOMPARE(part.contentType, QStringLiteral("image/jpeg"));
            QVERIFY(part.bytes.startsWith("\xFF\xD8"));
        }
        QVERIFY(TestSupport::waitFor([&] { return !ProgressHUD::HUDForView(form->view()); }));
        ui.screenshot(QStringLiteral("leave_form_pictures"));

        ui.tapText(QStringLiteral("提交"));
        QVERIFY(ui.waitForText(QStringLiteral("请假申请已经提交,请等待审核")));
        const QString year = QString::number(PlatformClock::systemNow().date().year());
        const QJsonObject sent = lastSave();
        QCOMPARE(sent.size(), 7);
        QCOMPARE(sent.value("leaveType").toInteger(), 2);
        QCOMPARE(sent.value("beginTime").toString(), year + QStringLiteral("-01-01 12:30:00"));
        QCOMPARE(sent.value("endTime").toString(), year + QStringLiteral("-01-02 12:30:00"));
        QCOMPARE(sent.value("images").toString(), *form->imgsFiles());
        QCOMPARE(world->requests().last().leaveDays, 1.0);

        // In the list, first and waiting; its detail shows both pictures and the waiting step.
        QVERIFY(closeAlert(ui, QStringLiteral("请假申请已经提交,请等待审核"), QStringLiteral("返回")));
        QVERIFY(settled());
        auto* list = top<StudentAskLeaveThenTimeCheckTableViewController>();
        QVERIFY(list);
        QVERIFY(TestSupport::waitFor([&] {
            return !list->arrayDataList().isEmpty() && list->arrayDataList().first().leaveId == world->requests().last().leaveId;
        }));
        UITableViewCell* row = list->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0));
        QVERIFY(row);
        const QStringList rowTexts = ScreenDriver(row).visibleTexts();
        QVERIFY2(rowTexts.contains(QStringLiteral("病假")) && rowTexts.contains(QStringLiteral("待处理")),
                 qPrintable(rowTexts.join('|')));
        ui.tap(row);
        QVERIFY(settled());
        auto* detail = top<StuAskDetailThenTimeViewController>();
        QVERIFY(detail);
        QVERIFY(ui.waitForText(QStringLiteral("等待辅导员陈建国审批")));
        QVERIFY(detail->hasPictures());
        auto* cell = qobject_cast<StuCheckAskLeavePageDetailTableViewCell*>(
            detail->myTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
        QVERIFY(cell);
        QCOMPARE(cell->askLeaveCollectionView()->numberOfItemsInSection(0), 2);
        // Asked from an afternoon to the next morning, it reads so.
        QVERIFY(ui.hasText(year + QStringLiteral("/01/01下午-") + year + QStringLiteral("/01/02上午")));
        UICollectionViewCell* second = cell->askLeaveCollectionView()->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(1, 0));
        QVERIFY(second);
        ui.tap(second);
        QVERIFY(settled());
        auto* viewer = top<LeaderCheckImagvDetailViewController>();
        QVERIFY(viewer);
        QCOMPARE(viewer->imgScale(), form ? sent.value("images").toString().split(',').at(1) : QString());
        QVERIFY(ui.waitForText(QStringLiteral("照片详情")));
        // The uploaded picture arrives (blue, not the placeholder).
        QVERIFY(TestSupport::waitFor([&] {
            const QImage shown = viewer->imageView()->image().toImage();
            return !shown.isNull() && shown.pixelColor(shown.width() / 2, shown.height() / 2).blue() > 180;
        }));
    }

    // Pictures load side by side: a large first one arrives after a small second one, and both
    // the strip and the upload still keep the order of the pick.
    void picturesKeepTheOrderOfThePick()
    {
        const QString large = dir.filePath(QStringLiteral("large-red.jpg"));
        QImage red(4000, 3000, QImage::Format_RGB32);
        red.fill(QColor(220, 60, 60));
        QVERIFY(red.save(large, "JPG"));
        const QString small = dir.filePath(QStringLiteral("small-blue.jpg"));
        QImage blue(40, 30, QImage::Format_RGB32);
        blue.fill(QColor(60, 90, 220));
        QVERIFY(blue.save(small, "JPG"));
        const auto isRed = [](const QImage& i) { return !i.isNull() && i.pixelColor(i.width() / 2, i.height() / 2).red() > 180; };
        const auto isBlue = [](const QImage& i) { return !i.isNull() && i.pixelColor(i.width() / 2, i.height() / 2).blue() > 180; };

        ScreenDriver ui;
        auto* form = openForm(ui);
        QVERIFY(form);
        server.clearRequests();
        pick = {large, small};
        ui.tapText(QStringLiteral("上传凭证照片"));
        QVERIFY(TestSupport::waitFor([&] { return form->imgsFiles().has_value() && !form->isUploading(); }));
        QCOMPARE(form->arrayFromPhoto().size(), 2);
        QVERIFY(isRed(form->arrayFromPhoto().at(0)));
        QVERIFY(isBlue(form->arrayFromPhoto().at(1)));
        const auto upload = server.lastRequest(LeavePaths::kUpload);
        QVERIFY(upload);
        QCOMPARE(upload->files.size(), 2);
        QVERIFY(isRed(QImage::fromData(upload->files.at(0).bytes)));
        QVERIFY(isBlue(QImage::fromData(upload->files.at(1).bytes)));
    }

    void aNullPictureOrAFailedUploadLeavesNothingBehind()
    {
        ScreenDriver ui;
        auto* form = openForm(ui);
        QVERIFY(form);
        // A good pick first.
        pick = {pictureA};
        ui.tapText(QStringLiteral("上传凭证照片"));
        QVERIFY(TestSupport::waitFor([&] { return form->imgsFiles().has_value() && !form->isUploading(); }));
        const QString firstPath = *form->imgsFiles();
        // Cancelling the album changes nothing.
        pick.clear();
        ui.tapText(QStringLiteral("上传凭证照片"));
        QVERIFY(TestSupport::settle());
        QCOMPARE(form->imgsFiles(), std::optional<QString>(firstPath));
        QCOMPARE(form->arrayFromPhoto().size(), 1);

        // A pick with a picture that cannot be read: alert, no upload, and the old path is gone too.
        server.clearRequests();
        // The second picture is gone by the time it is loaded.
        const QString vanishing = dir.filePath(QStringLiteral("vanishing.jpg"));
        QVERIFY(QFile::copy(pictureB, vanishing));
        pick = {pictureA, vanishing};
        vanish = vanishing;
        ui.tapText(QStringLiteral("上传凭证照片"));
        QVERIFY(closeAlert(ui, QStringLiteral("选中照片包含空照片，请重新选择照片")));
        QCOMPARE(server.requestCount(LeavePaths::kUpload), 0);
        QVERIFY(!form->imgsFiles());
        QVERIFY(form->arrayFromPhoto().isEmpty());

        // A failing upload: its toast, then its pictures leave the strip.
        server.setHandler(LeavePaths::kUpload, [](const DevRequest&) {
            return DevReply::failure(500, QStringLiteral("图片服务器繁忙"));
        });
        pick = {pictureB};
        ui.tapText(QStringLiteral("上传凭证照片"));
        QVERIFY(ui.waitForText(QStringLiteral("图片服务器繁忙")));
        QVERIFY(TestSupport::waitFor([&] { return form->arrayFromPhoto().isEmpty() && !form->isUploading(); }));
        QVERIFY(!form->imgsFiles());
        world->installRoutes();

        // What is sent matches what is shown: no pictures.
        ui.tapText(QStringLiteral("提交"));
        QVERIFY(ui.waitForText(QStringLiteral("请假申请已经提交,请等待审核")));
        QVERIFY(!lastSave().contains("images"));
        QCOMPARE(lastSave().size(), 6);
    }

    // A failed picture upload shows its text once, also when its overlay went before it came
    // (it showed nothing then, and the pictures left at once); the pictures leave after it.
    void failedUploadShowsItsTextOnce_data() { HeldFailure::addRows(); }
    void failedUploadShowsItsTextOnce()
    {
        QFETCH(bool, overlayTakenAway);
        ScreenDriver ui;
        auto* form = openForm(ui);
        QVERIFY(form);
        HeldFailure failing(server, LeavePaths::kUpload, QStringLiteral("图片服务器繁忙"));
        pick = {pictureB};
        ui.tapText(QStringLiteral("上传凭证照片"));
        QVERIFY(failing.shownOnce(form->view(), overlayTakenAway));
        QVERIFY(TestSupport::waitFor([&] { return form->arrayFromPhoto().isEmpty() && !form->isUploading(); }));
        QVERIFY(!form->imgsFiles());
        world->installRoutes();
    }

    void aFailedSaveKeepsTheForm()
    {
        ScreenDriver ui;
        auto* form = openForm(ui);
        QVERIFY(form);
        server.setHandler(LeavePaths::kSave, [](const DevRequest&) {
            return DevReply::failure(500, QStringLiteral("学期已结束"));
        });
        form->textView()->insertPlainText(QStringLiteral("看病"));
        ui.tapText(QStringLiteral("提交"));
        QVERIFY(closeAlert(ui, QStringLiteral("请假单保存失败,学期已结束"), QStringLiteral("返回")));
        QCOMPARE(lastSave().value("leaveContent").toString(), QStringLiteral("看病"));
        QCOMPARE(top<StuPressentAsKPageViewController>(), form);
        QCOMPARE(form->textView()->toPlainText(), QStringLiteral("看病"));
        // The student may submit again.
        ui.tapText(QStringLiteral("提交"));
        QVERIFY(closeAlert(ui, QStringLiteral("请假单保存失败,学期已结束"), QStringLiteral("返回")));
        QCOMPARE(server.requestCount(LeavePaths::kSave), 2);
    }
};

SA_TEST_MAIN(TstLeaveForm)
#include "tst_leave_form.moc"
