// The student's leave screens driven as a user would against the development server and its
// leave world: the list, the form with its picker, reason box, pictures and submit, the detail
// with its pictures and timeline, the picture view and the two-row menu. Screenshots of every
// screen when SCREENSHOT_DIR is set.
#include "support/HeldFailure.h"
#include "support/LabelLook.h"
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"

#include "devserver/DevServer.h"
#include "devserver/LeaveWorld.h"
#include "devserver/StaticPictures.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "foundation/time/AppClock.h"
#include "foundation/ui/NavigationBarStyle.h"
#include "leave/LeaderCheckImagvDetailViewController.h"
#include "leave/SchoolAskLeaveServiceTool.h"
#include "leave/StuAskDetailThenTimeViewController.h"
#include "leave/StuPressentAsKPageViewController.h"
#include "leave/StuPressentAskLeaveCells.h"
#include "platform/ui/ProgressHUD.h"
#include "leave/StudentAskLeavePageMainTableViewController.h"
#include "leave/StudentAskLeaveThenTimeCheckTableViewController.h"
#include "leave/StudentTheWorkApproveTableViewCell.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/media/MediaPicker.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"
#include "session/service/WholeUserInfoService.h"

#include <QDate>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QTemporaryDir>

namespace {
constexpr qint64 kStudent = 10001;
constexpr qint64 kStdId = 501;
constexpr qint64 kEmptyStudent = 10009;
constexpr qint64 kEmptyStdId = 509;
} // namespace

class TstLeaveScreens : public QObject {
    Q_OBJECT
    DevServer server;
    LeaveWorld* world = nullptr;
    std::unique_ptr<UIWindow> window;
    UINavigationController* nav = nullptr;
    QTemporaryDir dir;
    QString pictureA, pictureB, broken;
    QStringList pick;   // what the album hands over next; empty: cancelled
    QString vanish;     // a picked file that disappears before it is loaded

    void as(qint64 userId, qint64 stdId)
    {
        NSUserDefaultUtil::storeOSKToken(server.openSession(userId));
        auto& s = WholeUserInfoService::getInstance();
        s.setCurUserId(userId);
        StudentInfoBO student;
        student.stdId = stdId;
        s.setStudentInfo(student);
    }

    ScreenDriver show(UIViewController* root)
    {
        window = std::make_unique<UIWindow>();
        nav = new UINavigationController(root);
        NavigationBarStyle::apply(nav);
        window->setRootViewController(nav);
        window->show();
        // The text view takes the focus as on the phone: the window is the active one.
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        return ScreenDriver(window.get());
    }
    template <class T> T* top() const { return qobject_cast<T*>(nav->topViewController()); }
    bool settled() const
    {
        return TestSupport::waitFor([this] { return !nav->isInTransition(); });
    }
    static bool closeAlert(ScreenDriver& ui, const QString& message, const QString& button = QStringLiteral("确定"))
    {
        if (!ui.waitForText(message)) return false;
        ui.tapText(button);
        return ui.waitForTextGone(message);
    }
    StudentAskLeaveThenTimeCheckTableViewController* newList()
    {
        auto* list = new StudentAskLeaveThenTimeCheckTableViewController;
        list->setUserId(kStudent);
        list->setSchoolId(1001);
        list->setTermId(LeaveWorld::kTermId);
        list->setSchoolName(QStringLiteral("江城理工大学"));
        return list;
    }
    // The form opened from the list with "申请".
    StuPressentAsKPageViewController* openForm(ScreenDriver& ui)
    {
        auto* list = newList();
        ui = show(list);
        if (!TestSupport::waitFor([list] { return !list->arrayDataList().isEmpty(); })) return nullptr;
        ui.tapText(QStringLiteral("申请"));
        if (!settled()) return nullptr;
        return top<StuPressentAsKPageViewController>();
    }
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
    // The view shows a picture that arrived, not the placeholder.
    static bool showsLoadedPicture(UIImageView* view)
    {
        const QPixmap shown = view->image();
        return !shown.isNull() && shown.cacheKey() != UIImage::imageNamed(QStringLiteral("PlaceHolder")).cacheKey();
    }
    QJsonObject lastSave() const
    {
        const auto req = server.lastRequest(LeavePaths::kSave);
        return req ? req->params : QJsonObject();
    }

private slots:
    void initTestCase()
    {
        UIAnimation::setEnabled(false);
        server.setRequireSession(true);
        server.addUser({kStudent, 1001, QStringLiteral("2023010101"), {}, QStringLiteral("123456"), 1});
        server.addUser({kEmptyStudent, 1001, QStringLiteral("2023010109"), {}, QStringLiteral("123456"), 1});
        // The day the seeded requests were written for: they stand at their own dates.
        server.clock().setNow(QDateTime(QDate(2026, 12, 14), QTime(12, 0)));
        world = &LeaveWorld::install(server);
        world->addStudent({kEmptyStudent, kEmptyStdId, QStringLiteral("2023010109"), QStringLiteral("赵一"), 1601,
                           QStringLiteral("软件2301"), LeaveWorld::kCounselorUserId, QStringLiteral("陈建国")});
        StaticPictures::install(server, QStringLiteral(SA_SOURCE_DIR "/devserver/static"));
        QVERIFY(server.listen() != 0);
        AppConfig::instance().setBaseUrl(server.baseUrl());

        QVERIFY(dir.isValid());
        pictureA = dir.filePath(QStringLiteral("a.jpg"));
        pictureB = dir.filePath(QStringLiteral("b.jpg"));
        broken = dir.filePath(QStringLiteral("broken.jpg"));
        QImage a(800, 600, QImage::Format_RGB32);
        a.fill(QColor(220, 60, 60));
        QVERIFY(a.save(pictureA, "JPG"));
        QImage b(600, 800, QImage::Format_RGB32);
        b.fill(QColor(60, 90, 220));
        QVERIFY(b.save(pictureB, "JPG"));
        QFile f(broken);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
        f.close();
        MediaPicker::setAlbumProvider([this](int maxCount) {
            if (!vanish.isEmpty()) {
                // Removed after the album accepted it and before the form loads it.
                Dispatch::mainAsync([path = vanish] { QFile::remove(path); });
                vanish.clear();
            }
            return pick.mid(0, maxCount);
        });
    }

    void init()
    {
        server.clearRequests();
        world->installRoutes();
        as(kStudent, kStdId);
    }

    void cleanup()
    {
        AppClock::clearOverride();
        window.reset();
        nav = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // ---- the list

    void listShowsTheRequestsWithTheirStates()
    {
        auto* list = newList();
        ScreenDriver ui = show(list);
        QVERIFY(ui.waitForText(QStringLiteral("待处理")));
        QCOMPARE(list->title(), QStringLiteral("请假条"));
        QVERIFY(ui.hasText(QStringLiteral("通过")));
        QVERIFY(ui.hasText(QStringLiteral("申请")));
        // A morning's second lesson, 09:50-11:50: both ends in the morning.
        QVERIFY(ui.hasText(QStringLiteral("2026年12月07日上午")));
        QVERIFY(ui.hasText(QStringLiteral("2026年11月30日下午")));
        QCOMPARE(list->tableView()->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)).height(), 91.0);
        QCOMPARE(list->tableView()->separatorStyle(), UITableViewCellSeparatorStyle::None);
        // The list is keyed by the session's student record.
        QCOMPARE(server.lastRequest(LeavePaths::kList)->params.value("stdId").toInteger(), kStdId);
        ui.screenshot(QStringLiteral("leave_list"));
        // The older requests lie below: the user drags the list up to them.
        ui.scrollUp(list->tableView(), 3000);
        QVERIFY(ui.waitForText(QStringLiteral("拒绝")));
        // A request across noon: begins in the afternoon, and 12:30 ends it in the afternoon too.
        QVERIFY(ui.hasText(QStringLiteral("2026年11月22日下午")));
        QVERIFY(ui.hasText(QStringLiteral("2026年11月23日下午")));
        ui.screenshot(QStringLiteral("leave_list_older"));

        // A failure keeps the rows and says why.
        const int rows = int(list->arrayDataList().size());
        server.setHandler(LeavePaths::kList, [](const DevRequest&) {
            return DevReply::failure(500, QStringLiteral("服务器维护中"));
        });
        ui.tapText(QStringLiteral("申请"));
        QVERIFY(settled());
        ui.tapText(QStringLiteral("返回"));
        QVERIFY(ui.waitForText(QStringLiteral("服务器维护中")));
        QVERIFY(ui.waitForTextGone(QStringLiteral("服务器维护中")));
        QCOMPARE(list->arrayDataList().size(), rows);
        QVERIFY(ui.hasText(QStringLiteral("待处理")));
    }

    // A failed first load shows the server's text once and the list stays, also when the
    // loading overlay has gone before the failure came.
    void failedLoadShowsItsTextOnce_data() { HeldFailure::addRows(); }
    void failedLoadShowsItsTextOnce()
    {
        QFETCH(bool, overlayTakenAway);
        HeldFailure failing(server, LeavePaths::kList, QStringLiteral("服务器维护中"));
        auto* list = newList();
        ScreenDriver ui = show(list);
        QVERIFY(failing.shownOnce(list->view(), overlayTakenAway));
        QCOMPARE(server.requestCount(LeavePaths::kList), 1);
        QCOMPARE(nav->topViewController(), list);
    }

    void emptyListSaysSoOnEveryAppearance()
    {
        as(kEmptyStudent, kEmptyStdId);
        ScreenDriver ui = show(newList());
        QVERIFY(ui.waitForText(QStringLiteral("您还没有请假记录")));
        ui.screenshot(QStringLiteral("leave_list_empty"));
        QVERIFY(closeAlert(ui, QStringLiteral("您还没有请假记录")));
        ui.tapText(QStringLiteral("申请"));
        QVERIFY(settled());
        QVERIFY(top<StuPressentAsKPageViewController>());
        ui.tapText(QStringLiteral("返回"));
        QVERIFY(settled());
        QVERIFY(closeAlert(ui, QStringLiteral("您还没有请假记录")));
        QCOMPARE(server.requestCount(LeavePaths::kList), 2);
    }

    // ---- the form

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
        const QString year = QString::number(QDate::currentDate().year());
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
        QCOMPARE(form->arrayYearsBegin(), (QStringList{QString::number(QDate::currentDate().year()),
                                                       QString::number(QDate::currentDate().year() - 1)}));
        turn(form, 0, 1);   // last year
        turn(form, 2, 30);  // day 31
        turn(form, 1, 1);   // February
        const int lastYear = QDate::currentDate().year() - 1;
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
        QVERIFY(form->strTimeBegin().startsWith(QString::number(QDate::currentDate().year())));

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
        const QString year = QString::number(QDate::currentDate().year());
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
        QVERIFY(ui.hasText(year + QStringLiteral("/01/01下午-") + year + QStringLiteral("/01/02下午")));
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

    // ---- the detail and the picture view

    void detailWithATwoStepTimeline()
    {
        qint64 leaveId = 0;
        for (const auto& r : world->requests()) {
            if (r.steps.size() == 2 && r.userId == kStudent) leaveId = r.leaveId;
        }
        QVERIFY(leaveId);
        auto* detail = new StuAskDetailThenTimeViewController;
        detail->setLeaveId(leaveId);
        ScreenDriver ui = show(detail);
        QVERIFY(ui.waitForText(QStringLiteral("(辅导员)陈建国已同意")));
        QCOMPARE(detail->title(), QStringLiteral("请假条详情"));
        QVERIFY(ui.hasText(QStringLiteral("审批状态")));
        QVERIFY(ui.hasText(QStringLiteral("等待学院领导刘志强审批")));
        QVERIFY(ui.hasText(QStringLiteral("10-30 14:02")));
        QVERIFY(ui.hasText(QStringLiteral("2026/11/05上午-2026/11/09下午")));
        QVERIFY(!detail->hasPictures());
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
        QCOMPARE(secondStep->timeL()->text(), QStringLiteral(" "));
        QCOMPARE(detail->myTableView()->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0)).height(), 330.0);
        const double requestRow = detail->myTableView()->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)).height();
        QVERIFY(requestRow >= 111 - 20 + 5);
        ui.screenshot(QStringLiteral("leave_detail_timeline"));

        // The line between the two dots runs unbroken: every pixel of the dots' centre column,
        // from under the first dot to the second dot, is the line's colour.
        QWidget* inner = timeline->myTableView();
        const QImage shot = inner->grab().toImage();
        const QRect firstDot(firstStep->greenImgv()->mapTo(inner, QPoint()), firstStep->greenImgv()->size());
        const QRect secondDot(secondStep->greenImgv()->mapTo(inner, QPoint()), secondStep->greenImgv()->size());
        const int x = firstDot.center().x();
        QCOMPARE(secondDot.center().x(), x);
        const QColor line = shot.pixelColor(x, firstDot.bottom() + 4);
        QVERIFY(line != QColor(Qt::white));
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
            return bar->window()->grab(QRect(bar->mapTo(bar->window(), QPoint()), bar->size())).toImage();
        };
        const auto bottomRowIsBar = [&](UINavigationBar* bar) {
            const QImage shot = barShot(bar);
            const int x = 3;   // left of every item
            return shot.pixelColor(x, shot.height() - 1) == shot.pixelColor(x, shot.height() - 6);
        };
        ScreenDriver ui;
        auto* form = openForm(ui);
        QVERIFY(form);
        QVERIFY(bottomRowIsBar(nav->navigationBar()));
        nav->popViewControllerAnimated(false);
        QVERIFY(settled());
        QVERIFY(bottomRowIsBar(nav->navigationBar()));

        qint64 leaveId = 0;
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
        QCOMPARE(shot.pixelColor(3, shot.height() / 2), theme);
        QCOMPARE(shot.pixelColor(3, shot.height() - 1), theme);
        ui.screenshot(QStringLiteral("leave_detail_bar"));
    }

    void detailWithThreePicturesAndTheZoom()
    {
        qint64 leaveId = 0;
        QString secondPath;
        for (const auto& r : world->requests()) {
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
        const QRectF third = strip->frameForItemAtIndexPath(NSIndexPath::indexPathForItem(2, 0));
        QCOMPARE(first.top(), third.top());
        QCOMPARE(first.height(), 114.0);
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

        ui.tap(strip->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(1, 0)));
        QVERIFY(settled());
        auto* viewer = top<LeaderCheckImagvDetailViewController>();
        QVERIFY(viewer);
        QCOMPARE(viewer->imgScale(), secondPath);
        QVERIFY(TestSupport::waitFor([&] { return showsLoadedPicture(viewer->imageView()); }));
        ui.screenshot(QStringLiteral("leave_picture_view"));

        UIScrollView* sv = viewer->myScrollView();
        QCOMPARE(sv->minimumZoomScale(), 0.5);
        QCOMPARE(sv->maximumZoomScale(), 2.0);
        QVERIFY(!sv->bouncesZoom());
        sv->setZoomScale(0.2);
        QCOMPARE(sv->zoomScale(), 0.5);
        QCOMPARE(viewer->imageView()->geometry().center(), QPoint(sv->width() / 2, sv->height() / 2));
        QVERIFY(sv->contentView()->rect().contains(viewer->imageView()->geometry()));   // nothing cut off
        ui.screenshot(QStringLiteral("leave_picture_view_half"));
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
        bool saved = false;
        SchoolAskLeaveServiceTool::shareSeverManager().saveStuAskLeaveWithStdId(
            kStdId, LeaveWorld::kTermId, 1, QStringLiteral("2026-12-20 00:00:00"), QStringLiteral("2026-12-20 23:59:59"),
            QStringLiteral("四张照片"), images, [&] { saved = true; }, {});
        QVERIFY(TestSupport::waitFor([&] { return saved; }));
        auto* detail = new StuAskDetailThenTimeViewController;
        detail->setLeaveId(world->requests().last().leaveId);
        ScreenDriver ui = show(detail);
        QVERIFY(ui.waitForText(QStringLiteral("四张照片")));
        auto* cell = qobject_cast<StuCheckAskLeavePageDetailTableViewCell*>(
            detail->myTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
        QVERIFY(cell);
        UICollectionView* strip = cell->askLeaveCollectionView();
        QCOMPARE(strip->numberOfItemsInSection(0), 3);
        auto tile = [strip](int i) {
            return qobject_cast<StuPressentPictureCollectionViewCell*>(
                strip->cellForItemAtIndexPath(NSIndexPath::indexPathForItem(i, 0)));
        };
        QVERIFY(tile(0) && tile(1) && tile(2));
        QVERIFY(TestSupport::waitFor([&] { return showsLoadedPicture(tile(0)->pressentPic()); }));
        // The missing picture's load ends without a picture; its tile keeps the placeholder.
        bool answered = false;
        QImage missing;
        ImageLoader::shared().load(QUrl(server.baseUrl() + QStringLiteral("static/leave/missing.jpg")), this,
                                   [&](const QImage& image) { missing = image; answered = true; });
        QVERIFY(TestSupport::waitFor([&] { return answered; }));
        QVERIFY(missing.isNull());
        QVERIFY(TestSupport::settle());
        QVERIFY(!showsLoadedPicture(tile(1)->pressentPic()));
        QVERIFY(!tile(1)->pressentPic()->image().isNull());
    }

    // A record may name any address: a local file is never read (its tile keeps the
    // placeholder), a path relative to the server is fetched from the server.
    void detailShowsServerPicturesOnly()
    {
        QTemporaryDir dir;
        const QString secret = dir.filePath(QStringLiteral("secret.png"));
        QImage red(40, 40, QImage::Format_RGB32);
        red.fill(Qt::red);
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
        QVERIFY(TestSupport::waitFor([&] { return showsLoadedPicture(tile(1)->pressentPic()); }));
        QVERIFY(TestSupport::settle());
        QVERIFY(!showsLoadedPicture(tile(0)->pressentPic()));
        QVERIFY(!tile(0)->pressentPic()->image().isNull());   // the placeholder
        QVERIFY(ImageLoader::shared().cachedImage(QUrl::fromLocalFile(secret)).isNull());
    }

    // A reason in Latin letters stands on the line of its Chinese caption, as does the number
    // beside its caption; a reason of several lines shows them all.
    void aLatinReasonStandsOnItsCaptionsLine_data()
    {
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
        QVERIFY(TestSupport::waitFor([&] { return detail->myTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)); }));
        QVERIFY(ui.waitForText(QStringLiteral("请假理由:")));
        QVERIFY(TestSupport::settle());
        auto* reasonLabel = qobject_cast<UILabel*>(ui.findLabel(reason));
        QVERIFY(reasonLabel);
        const QString whole = LabelLook::wrappedFault(reasonLabel, reason, detail->myTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
        QVERIFY2(whole.isEmpty(), qPrintable(whole));
        QCOMPARE(reasonLabel->shownLines().join(QLatin1Char(' ')), reason);   // all of it, no "…"
        const QList<std::pair<QString, QString>> pairs{
            {QStringLiteral("请假理由:"), reason},
            {QStringLiteral("请假单号:"), world->requests().last().leaveCd},
        };
        for (const auto& [caption, value] : pairs) {
            auto* captionLabel = qobject_cast<UILabel*>(ui.findLabel(caption));
            auto* valueLabel = qobject_cast<UILabel*>(ui.findLabel(value));
            QVERIFY2(captionLabel && valueLabel, qPrintable(caption));
            const QString fault = LabelLook::baselineFault(valueLabel, captionLabel);
            QVERIFY2(fault.isEmpty(), qPrintable(caption + QStringLiteral(" ") + fault));
        }
        ui.screenshot(QStringLiteral("leave_detail_latin_reason_%1").arg(QTest::currentDataTag()).replace(QLatin1Char(' '), QLatin1Char('_')));
    }

    void aDetailThatCannotLoadCloses()
    {
        auto* list = newList();
        ScreenDriver ui = show(list);
        QVERIFY(TestSupport::waitFor([list] { return !list->arrayDataList().isEmpty(); }));
        auto* detail = new StuAskDetailThenTimeViewController;
        detail->setLeaveId(1);
        nav->pushViewController(detail, false);
        QVERIFY(closeAlert(ui, QStringLiteral("没有找到该请假单")));
        QVERIFY(settled());
        QCOMPARE(nav->viewControllers().size(), 1);
    }

    // ---- the two-row menu

    void menuOpensTheFormAndTheList()
    {
        auto* menu = new StudentAskLeavePageMainTableViewController;
        menu->setTermId(LeaveWorld::kTermId);
        ScreenDriver ui = show(menu);
        QVERIFY(ui.waitForText(QStringLiteral("递交请假条申请")));
        QVERIFY(ui.hasText(QStringLiteral("查询请假条记录")));
        QCOMPARE(menu->tableView()->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0)).height(), 44.0);
        ui.screenshot(QStringLiteral("leave_menu"));
        ui.tapText(QStringLiteral("递交请假条申请"));
        QVERIFY(settled());
        auto* form = top<StuPressentAsKPageViewController>();
        QVERIFY(form);
        QCOMPARE(form->termId(), LeaveWorld::kTermId);
        ui.tapText(QStringLiteral("返回"));
        QVERIFY(settled());
        ui.tapText(QStringLiteral("查询请假条记录"));
        QVERIFY(settled());
        auto* list = top<StudentAskLeaveThenTimeCheckTableViewController>();
        QVERIFY(list);
        QVERIFY2(ui.waitForText(QStringLiteral("待处理")), qPrintable(ui.visibleTexts().join(QLatin1Char('|'))));
    }
};

SA_TEST_MAIN(TstLeaveScreens)
#include "tst_leave_screens.moc"
