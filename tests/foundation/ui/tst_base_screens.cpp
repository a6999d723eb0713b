// The base screens (notifications, ended session, page views) and a sample phone screen built
// from the layer, driven as a user would.
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"
#include "foundation/time/AppClock.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/BaseSearchController.h"
#include "foundation/ui/BaseTableViewController.h"
#include "foundation/ui/ScreenTable.h"
#include "foundation/ui/TextCells.h"
#include "foundation/ui/UIColorHex.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/stats/StatsRecorder.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIWindow.h"
#include <QThread>
#include <QTest>
#include <QSignalSpy>

namespace {
// Records what the base screen delivers. Both lists grow together in recvNotification, so entry i
// of onMainThread tells on which thread entry i of received arrived.
class NoticeScreen : public BaseViewController {
public:
    // Has to be filled before the first call of view(), since the base screen starts observing
    // when its view loads.
    QStringList names;
    QList<Notification> received;
    QList<bool> onMainThread;
    QStringList notificationNameArray() const override { return names; }
    void recvNotification(const Notification& n) override
    {
        received << n;
        onMainThread << Dispatch::isMainThread();
    }
};

// A profile list: grouped table of text cells, a back button, a save button with a toast, and
// a logout row with a confirmation alert.
class SampleProfileScreen : public BaseTableViewController {
public:
    // Grouped unless told otherwise; tableBaseLooks passes Plain to see the base class's other
    // look.
    explicit SampleProfileScreen(UITableViewStyle style = UITableViewStyle::Grouped)
        : BaseTableViewController(nullptr, style)
    {
    }
    // heads and values run in parallel: row i shows heads[i] beside values[i]. The row count is
    // taken from heads alone, so values must not be shorter.
    QStringList heads{"姓名", "学号", "班级"};
    QStringList values{"张三", "2023010101", "计算机2301"};
    // Goes up only when the alert is confirmed, which lets a test tell "确定" from "取消".
    int loggedOut = 0;
    // Becomes null by itself when the HUD is deleted, which the delayed block below checks before
    // using it.
    QPointer<ProgressHUD> hud;

    void viewDidLoad() override
    {
        BaseTableViewController::viewDidLoad();
        setTitle("个人信息");
        navigationItem()->setLeftBarButtonItem(ViewUtil::getBackItemWithTitle("返回", this, [this] {
            navigationController()->popViewControllerAnimated(true);
        }));
        navigationItem()->setRightBarButtonItem(new UIBarButtonItem("保存", [this] {
            hud = ProgressHUD::showHUDAddedTo(view(), true);
            // The block runs 50 ms later, when the screen may already have been popped and
            // deleted. It therefore captures a guarded pointer instead of this, and tests first
            // the screen and then its HUD.
            QPointer<SampleProfileScreen> self(this);
            Dispatch::mainAfter(50, [self] {
                if (self && self->hud)
                    self->hud->showSuccess("保存成功");
            });
        }));
    }
    // Section 0 holds the profile rows; section 1 is the single logout row.
    int numberOfSectionsInTableView(UITableView*) override { return 2; }
    int numberOfRowsInSection(UITableView*, int section) override { return section == 0 ? int(heads.size()) : 1; }
    UITableViewCell* cellForRowAtIndexPath(UITableView* tv, const NSIndexPath& ip) override
    {
        auto* cell = tv->dequeueReusableCell<MyInfoTextCell>("info", ip);
        if (ip.section == 0) {
            cell->headLabel->setText(heads[ip.row]);
            cell->setContent(values[ip.row]);
        } else {
            cell->headLabel->setText("退出登录");
            // Cells are reused, so the logout row must clear the content explicitly or it could
            // show the value of the row that used the cell before.
            cell->setContent(QString());
        }
        return cell;
    }
    void didSelectRowAtIndexPath(UITableView* tv, const NSIndexPath& ip) override
    {
        // Deselecting first keeps the row from staying highlighted behind the alert, and it
        // applies to the profile rows too, which do nothing else.
        tv->deselectRowAtIndexPath(ip, true);
        if (ip.section == 1)
            AlertUtil::alertWithCancel("确定退出登录吗？", this, [this] { ++loggedOut; });
    }
};

// A plain platform screen (not a base screen) with the full-screen card table.
class PlainCardScreen : public UIViewController, public UITableViewDataSource, public UITableViewDelegate {
public:
    // Null until viewDidLoad has run, so a test must call view() before reading it.
    UITableView* table = nullptr;
    void viewDidLoad() override
    {
        UIViewController::viewDidLoad();
        // The screen hands itself over three times: as the screen to fill, as the data source and
        // as the delegate.
        table = ScreenTable::fill(this, UITableViewStyle::Plain, this, this);
    }
    int numberOfRowsInSection(UITableView*, int) override { return 3; }
    UITableViewCell* cellForRowAtIndexPath(UITableView* tv, const NSIndexPath& ip) override
    {
        return tv->dequeueReusableCell<UITableViewCell>("card", ip);
    }
};

// The smallest base screen, used as the root of the navigation stacks. The page statistics list it
// under its class name, so renaming it means changing the "Home" texts in the tests.
class Home : public BaseViewController {
public:
    void viewDidLoad() override
    {
        BaseViewController::viewDidLoad();
        setTitle("我");
    }
};
// Adds nothing but the inherited constructors. It exists so that page views can be checked under
// the name of a subclass.
class ContactSearchController : public BaseSearchController {
public:
    using BaseSearchController::BaseSearchController;
};
} // namespace

// The tests build their own windows and screens, but animations, page statistics, the clock
// override, the login handler and the notification center are shared by the whole process. init()
// and cleanup() take care of the first three; a test that sets the login handler has to remove it
// itself, and observers must go away with their screens.
class TstBaseScreens : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // With animations off, pushes and pops take effect without a transition to wait for.
        UIAnimation::setEnabled(false);
        // The tests compare exact event counts, so events left by an earlier test would break
        // them.
        StatsRecorder::getInstance().clear();
    }

    // Qt Test calls this after a failed test as well, so a fixed time never leaks into the next
    // one.
    void cleanup() { AppClock::clearOverride(); }

    void listedNamesReachTheHandler_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("deliveries");
        QTest::newRow("none") << QStringList{} << 0;
        QTest::newRow("once") << QStringList{"update_user_info"} << 1;
        // A name listed twice is observed twice, so a single post reaches the handler two times.
        QTest::newRow("listed twice") << QStringList{"update_user_info", "update_user_info"} << 2;
    }
    void listedNamesReachTheHandler()
    {
        QFETCH(QStringList, names);
        QFETCH(int, deliveries);
        auto* screen = new NoticeScreen;
        screen->names = names;
        NotificationCenter::defaultCenter().postNotificationName("update_user_info");
        QCOMPARE(screen->received.size(), 0);   // the view has not loaded yet
        // The view is created on first use, and loading it is what makes the screen start
        // observing.
        screen->view();
        NotificationCenter::defaultCenter().postNotificationName("update_user_info", QString("u1"));
        QCOMPARE(screen->received.size(), deliveries);
        // The screen did not list this name, so the count must stay as it was.
        NotificationCenter::defaultCenter().postNotificationName("delete_user_info");
        QCOMPARE(screen->received.size(), deliveries);
        delete screen;
        NotificationCenter::defaultCenter().postNotificationName("update_user_info");   // no crash
        // Deleting the screen has to remove all of its observers, including both of them in the
        // "listed twice" row.
        QCOMPARE(NotificationCenter::defaultCenter().observerCount("update_user_info"), 0);
    }

    void notificationsFromOtherThreadsArriveOnTheGuiThread()
    {
        NoticeScreen screen;
        screen.names = {"custom_message"};
        screen.view();
        QThread* t = QThread::create([] {
            NotificationCenter::defaultCenter().postNotificationName("custom_message", QString("m1"));
        });
        t->start();
        // The GUI thread blocks here, so the notification can reach the screen only once
        // QTRY_COMPARE runs the event loop. It also means that the posting thread must not wait
        // for the handler: the two would block each other.
        t->wait();
        delete t;
        QTRY_COMPARE(screen.received.size(), 1);
        QCOMPARE(screen.onMainThread, QList<bool>{true});
        QCOMPARE(screen.received.first().object.toString(), QString("m1"));
        // Posted from another thread while the screen goes away: nothing is delivered to it.
        auto* doomed = new NoticeScreen;
        doomed->names = {"custom_message"};
        doomed->view();
        QThread* t2 = QThread::create([] { NotificationCenter::defaultCenter().postNotificationName("custom_message"); });
        t2->start();
        t2->wait();
        delete t2;
        // The event loop has not run since the post, so the delivery is still pending when its
        // receiver is deleted.
        delete doomed;
        // Runs the event loop so that the pending delivery gets its turn; one aimed at the deleted
        // screen would show up here.
        QTest::qWait(20);
    }

    void endedSessionShowsTheMessageAndGoesToLogin()
    {
        UIWindow window;
        window.show();
        auto* home = new Home;
        window.setRootViewController(new UINavigationController(home));
        QPointer<UIViewController> wentBack;
        BaseScreenHooks::setGoBackToLoginHandler([&](UIViewController* vc) { wentBack = vc; });
        ScreenDriver ui(&window);
        // Posted from a worker thread, so the alert also depends on the hand-over to the GUI
        // thread. The notification's object is the text that the alert shows.
        QThread* t = QThread::create([] {
            NotificationCenter::defaultCenter().postNotificationName("go_back_to_login_vc", QString("您已经在其他客户端登录"));
        });
        t->start();
        t->wait();
        delete t;
        QVERIFY(ui.waitForText("您已经在其他客户端登录"));
        QVERIFY(ui.hasText("提示"));
        // Showing the alert must not yet leave the screen; the handler runs only after "确定" is
        // tapped, and gets the screen that was showing.
        QVERIFY(wentBack.isNull());
        QVERIFY(ui.tapText("确定"));
        QCOMPARE(wentBack.data(), home);
        // The handler holds a reference to wentBack, a local variable of this test, so it must not
        // stay installed after the test returns.
        BaseScreenHooks::setGoBackToLoginHandler({});
    }

    void pageViewsPerAppearanceAndCurrentScreen()
    {
        UIWindow window;
        auto* home = new Home;
        auto* nav = new UINavigationController(home);
        window.setRootViewController(nav);
        QCOMPARE(BaseScreenHooks::curViewController(), home);
        QCOMPARE(nav->navigationBar()->barStyle(), UIBarStyle::Black);
        // Page events are stamped by the app's clock, as everything else the app dates.
        const QDateTime opened(QDate(2026, 12, 14), QTime(8, 30));
        // A fixed clock makes the event times exact, so they can be compared for equality.
        AppClock::setOverride(opened);
        auto* profile = new SampleProfileScreen;
        nav->pushViewController(profile, false);
        QCOMPARE(BaseScreenHooks::curViewController(), profile);
        // Moves the fixed time on by 90 seconds without waiting, so the profile page begins at
        // 08:30:00 and ends at 08:31:30, a duration of 90000 ms.
        AppClock::advance(90 * 1000);
        nav->popViewControllerAnimated(false);
        auto& stats = StatsRecorder::getInstance();
        QList<StatsPageEvent> profileEvents;
        for (const auto& e : stats.events())
            if (e.page == QLatin1String("SampleProfileScreen"))
                profileEvents.append(e);
        // One visit gives two events in order: the begin from the push and the end from the pop.
        // Only the end is checked for a duration.
        QCOMPARE(profileEvents.size(), 2);
        QCOMPARE(profileEvents[0].time, opened);
        QCOMPARE(profileEvents[1].time, opened.addSecs(90));
        QCOMPARE(profileEvents[1].durationMs, 90 * 1000);
        QCOMPARE(stats.count(StatsPageEvent::Begin, "SampleProfileScreen"), 1);
        QCOMPARE(stats.count(StatsPageEvent::End, "SampleProfileScreen"), 1);
        // Home begins once as the root and again when the pop uncovers it. It ends only once, when
        // the profile covers it, because it is still showing at this point.
        QCOMPARE(stats.count(StatsPageEvent::Begin, "Home"), 2);
        QCOMPARE(stats.count(StatsPageEvent::End, "Home"), 1);
        QTRY_VERIFY(BaseScreenHooks::curViewController() == home);
    }

    // A search controller reports a page view under its class name each time it becomes active
    // and ends it when it leaves; it observes nothing and is never the current screen.
    void searchControllerPageViews()
    {
        UIWindow window;
        auto* home = new Home;
        window.setRootViewController(new UINavigationController(home));
        // Counted after Home has loaded but before the search controller exists. Home observes
        // this name itself, so the later check compares with this number and not with zero.
        const int observers = NotificationCenter::defaultCenter().observerCount(kGoBackToLoginVcNotification);
        auto* search = new ContactSearchController(home);
        // The search bar is a plain widget that the test has to place itself; it needs a parent, a
        // size and to be shown before the driver can tap its field.
        search->searchBar()->setParent(home->view());
        search->searchBar()->setGeometry(0, 0, 375, 44);
        search->searchBar()->show();
        window.show();
        QCOMPARE(search->preferredStatusBarStyle(), UIStatusBarStyle::LightContent);
        ScreenDriver ui(&window);
        auto& stats = StatsRecorder::getInstance();
        // Two rounds show that one controller reports afresh each time. In round 2 the begin count
        // is 2 while the end count is still 1, and cancelling brings it to 2.
        for (int round = 1; round <= 2; ++round) {
            QVERIFY(ui.tap(search->searchBar()->textField()));
            QVERIFY(search->isActive());
            QCOMPARE(stats.count(StatsPageEvent::Begin, "ContactSearchController"), round);
            QCOMPARE(stats.count(StatsPageEvent::End, "ContactSearchController"), round - 1);
            QVERIFY(ui.tapText(QStringLiteral("取消")));
            QCOMPARE(stats.count(StatsPageEvent::End, "ContactSearchController"), round);
        }
        QCOMPARE(BaseScreenHooks::curViewController(), home);
        // Searching must not count as leaving Home: its begin count is still the 1 from when it
        // became the root.
        QCOMPARE(stats.count(StatsPageEvent::Begin, "Home"), 1);
        // Not a base screen: the ended-session notice is not its business.
        QCOMPARE(NotificationCenter::defaultCenter().observerCount(kGoBackToLoginVcNotification), observers);
    }

    void tableBaseLooks_data()
    {
        // Chooses the class under test: SampleProfileScreen when true, PlainCardScreen when false.
        QTest::addColumn<bool>("baseScreen");
        QTest::addColumn<UITableViewStyle>("style");
        QTest::addColumn<QString>("background");
        QTest::addColumn<bool>("separatorLines");
        // The base table screens keep the grouped look; the plain card lists (leave, dormitory,
        // news) are plain platform screens with the gray behind their cards and no lines.
        QTest::newRow("base grouped") << true << UITableViewStyle::Grouped << "#f8f9fa" << true;
        QTest::newRow("base plain") << true << UITableViewStyle::Plain << "#ebeced" << false;
        QTest::newRow("platform screen plain") << false << UITableViewStyle::Plain << "#ebeced" << false;
    }

    void tableBaseLooks()
    {
        QFETCH(bool, baseScreen);
        QFETCH(UITableViewStyle, style);
        QFETCH(QString, background);
        QFETCH(bool, separatorLines);
        // Owns the screen, so it is deleted even when a failed check returns early. The table
        // pointer only borrows.
        std::unique_ptr<UIViewController> screen;
        UITableView* tv = nullptr;
        if (baseScreen) {
            auto* base = new SampleProfileScreen(style);
            screen.reset(base);
            screen->view()->resize(375, 603);
            tv = base->tableView();
        } else {
            auto* plain = new PlainCardScreen;
            screen.reset(plain);
            screen->view()->resize(375, 603);
            // Read only after view() has loaded the screen, because viewDidLoad is what creates
            // the table.
            tv = plain->table;
        }
        screen->view()->show();
        QVERIFY(tv);
        QCOMPARE(tv->style(), style);
        QCOMPARE(tv->backgroundColor(), UIColor::colorWithHexString(background, 1));
        QCOMPARE(tv->separatorStyle(), separatorLines ? UITableViewCellSeparatorStyle::SingleLine
                                                      : UITableViewCellSeparatorStyle::None);
        if (separatorLines)
            QCOMPARE(tv->separatorColor(), UIColor::colorWithHexString("#e9e9e9", 1));
        QCOMPARE(tv->geometry(), screen->view()->rect());
        // UIViewController is not itself a data source, so the cast goes across to the interface
        // of the same object. It gives null for a screen that does not implement the interface,
        // and the check then fails.
        QCOMPARE(tv->dataSource(), dynamic_cast<UITableViewDataSource*>(screen.get()));
        QCOMPARE(tv->tableDelegate(), dynamic_cast<UITableViewDelegate*>(screen.get()));
        QVERIFY(tv->isVisible());
        // The table follows the view when the view is resized (a shorter window, a keyboard).
        screen->view()->resize(320, 480);
        // Checked straight after the resize, without running the event loop, so the table has to
        // follow at once.
        QCOMPARE(tv->geometry(), QRect(0, 0, 320, 480));
        // A table the screen moved elsewhere is no longer sized to the view.
        auto* other = new QWidget(screen->view());
        tv->setParent(other);
        tv->setGeometry(0, 0, 10, 10);
        // Back to the first size: a table that was still followed would become 375 by 603 instead
        // of staying at 10 by 10.
        screen->view()->resize(375, 603);
        QCOMPARE(tv->geometry(), QRect(0, 0, 10, 10));
    }

    void samplePhoneScreen()
    {
        UIWindow window;
        window.show();
        auto* nav = new UINavigationController(new Home);
        window.setRootViewController(nav);
        auto* profile = new SampleProfileScreen;
        nav->pushViewController(profile, true);
        ScreenDriver ui(&window);
        QVERIFY(ui.hasText("个人信息"));
        QVERIFY(ui.hasText("返回"));
        QVERIFY(ui.findCell("2023010101"));
        QVERIFY(ui.findCell("退出登录"));
        // The grouped table leaves a gap between its sections.
        QVERIFY(ui.findCell("退出登录")->y() > ui.findCell("计算机2301")->geometry().bottom() + 10);
        ui.screenshot("sample_profile");

        QVERIFY(ui.tapText("退出登录"));
        QVERIFY(ui.waitForText("确定退出登录吗？"));
        ui.screenshot("sample_profile_alert");
        // Cancelling must not run the confirm action, so the count stays 0. The second round goes
        // through the same row and alert but confirms, and ends at 1.
        QVERIFY(ui.tapText("取消"));
        QCOMPARE(profile->loggedOut, 0);
        QVERIFY(ui.tapText("退出登录"));
        QVERIFY(ui.waitForText("确定退出登录吗？"));
        QVERIFY(ui.tapText("确定"));
        QCOMPARE(profile->loggedOut, 1);

        QVERIFY(ui.tapText("保存"));
        // The text appears only after the sample screen's 50 ms delay, so it is waited for instead
        // of being looked up at once.
        QVERIFY(ui.waitForText("保存成功"));
        ui.screenshot("sample_profile_toast");
        // Nobody taps the toast away; it has to disappear by itself within 2 seconds.
        QVERIFY(ui.waitForTextGone("保存成功", 2000));

        QVERIFY(ui.tapText("返回"));
        QVERIFY(ui.waitForText("我"));
        // The back button must really pop the profile, leaving Home alone on the stack, and not
        // just show Home on top of it.
        QCOMPARE(nav->viewControllers().size(), 1);
    }
};

SA_TEST_MAIN(TstBaseScreens)
#include "tst_base_screens.moc"
