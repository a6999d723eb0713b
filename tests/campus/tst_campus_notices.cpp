// The notice screens driven as a user would against the development server's notice world (and
// scripted replies where a case needs a page the world does not hold): the two list screens
// with their tabs, paging, pull, empty texts and reloads; the detail with its publisher gate,
// body and delete; the publish form with its limits, checks and the screens it returns to.
// Screenshots of every screen when SCREENSHOT_DIR is set.
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"

#include "campus/net/OtherHttpTool.h"
#include "campus/notices/AllNotificationView.h"
#include "campus/notices/NotificationCell.h"
#include "campus/notices/NotificationController.h"
#include "campus/notices/NotificationDetailController.h"
#include "campus/notices/PublishNotificationController.h"
#include "campus/notices/StdNotifcationController.h"
#include "devserver/CampusRoutes.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DevServer.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/AppSessionValues.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "foundation/ui/NavigationBarStyle.h"
#include "foundation/ui/Palette.h"
#include "platform/notification/NotificationCenter.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIWindow.h"
#include "session/service/WholeUserInfoService.h"

#include <QInputMethodEvent>
#include <QJsonArray>
#include <QPlainTextEdit>

namespace {
// The emoji lies outside the basic plane, so this string holds two UTF-16 units but is one
// character to a reader. A limit counted by QString::size() would treat it as two, which is what
// the row about the 30th character in theLimitsWhileTyping_data tells apart.
const QString kNoticeGrin = QString::fromUtf8("😀");

// A page of `count` notices numbered from `first`, as the server sends it.
QJsonObject noticePage(qint64 pageNo, int count, int first = 1)
{
    QJsonArray rows;
    for (int i = 0; i < count; ++i) {
        rows.append(QJsonObject{{QStringLiteral("noticeId"), first + i},
                                {QStringLiteral("noticeTitle"), QStringLiteral("通知%1").arg(first + i)},
                                {QStringLiteral("crtTime"), QStringLiteral("2026-12-01 08:00:00")}});
    }
    return QJsonObject{{QStringLiteral("getNoticePage"),
                        QJsonObject{{QStringLiteral("pageNo"), pageNo}, {QStringLiteral("pageSize"), 20},
                                    {QStringLiteral("rows"), rows}}}};
}

// A request without the parameter yields 0, which matches no real page because the numbering
// starts at 1.
qint64 pageNoOf(const DevRequest& r) { return r.params.value(QStringLiteral("pageNo")).toInteger(); }

// The event carries no preedit text, so it ends a running composition as well as committing
// `text`. With an empty `text` it changes nothing by itself and just closes the composition. The
// events are processed before returning so that handlers queued by the change have run when the
// caller compares.
void noticeCommit(QWidget* w, const QString& text)
{
    QInputMethodEvent e;
    e.setCommitString(text);
    QApplication::sendEvent(w, &e);
    QCoreApplication::processEvents();
}
} // namespace

// One server serves the whole run and is started in initTestCase. Before each test, init() puts
// the notice world back and signs in the teacher. A test opens its screen through show(), drives
// it with the returned ScreenDriver and then checks both the screen and the requests the server
// recorded.
class TstCampusNotices : public QObject {
    Q_OBJECT
    DevServer server;
    // Replaced by each show() and destroyed in cleanup(), so a driver or screen pointer from
    // before must not be used afterwards.
    std::unique_ptr<UIWindow> window;
    // Borrowed: it belongs to the controller tree under `window` and is set and cleared together
    // with it.
    UINavigationController* nav = nullptr;

    // The session of a demo account: its school, its user id and its staff record.
    void as(qint64 userId)
    {
        // The server demands a session, so the token has to be opened for the same user whose id
        // is stored below. Call this before a screen is opened, since the screens take school,
        // user and staff record from these shared stores.
        NSUserDefaultUtil::storeOSKToken(server.openSession(userId));
        AppSessionValues::getInstance().setSchoolId(DemoAccounts::kSchoolId);
        AppSessionValues::getInstance().setCurUserId(userId);
        auto& s = WholeUserInfoService::getInstance();
        s.setCurUserId(userId);
        const auto account = DemoAccounts::find(userId);
        // Students and unknown ids have no staff record. The record decides whether the detail
        // offers "编辑", so it has to follow the account.
        if (account && !account->isStudent()) {
            StaffInfoBO staff;
            staff.staffId = account->recordId;
            s.setStaffInfo(staff);
        } else {
            // The service is one instance for the whole process: without this a student would keep
            // the staff record of the teacher whom init() signed in.
            s.setStaffInfo(std::nullopt);
        }
    }
    // Puts `root` at the bottom of a new navigation stack in a new window. A test may call it
    // twice: the assignment destroys the former window, so its driver has to be replaced by the
    // one returned here.
    ScreenDriver show(UIViewController* root)
    {
        window = std::make_unique<UIWindow>();
        nav = new UINavigationController(root);
        NavigationBarStyle::apply(nav);
        window->setRootViewController(nav);
        window->show();
        window->activateWindow();
        // Makes the window active at once instead of waiting for the windowing system, because key
        // focus and input method events depend on an active window.
        QApplication::setActiveWindow(window.get());
        return ScreenDriver(window.get());
    }
    // Gives null when the screen on top is of another class, so wrapping the call in QVERIFY
    // checks which screen the user has reached.
    template <class T> T* top() const { return qobject_cast<T*>(nav->topViewController()); }
    // A push or pop can still be under way after the tap that caused it. Tests wait here before
    // they ask for the top screen or tap on it.
    bool settled() const
    {
        return TestSupport::waitFor([this] { return !nav->isInTransition(); });
    }
    static bool loaded(AllNotificationView* list)
    {
        // isBuilt() is needed beside isLoading(), because a list whose tab was not chosen yet is
        // not loading either and would pass as finished. The settle at the end lets what follows
        // the reply run before the caller counts rows or requests.
        return TestSupport::waitFor([list] { return list->isBuilt() && !list->isLoading(); }) && TestSupport::settle();
    }
    // A finger that lifts at the end of the list (after a flick took it there).
    static void dragToEnd(ScreenDriver& ui, AllNotificationView* list)
    {
        UITableView* table = list->tableView();
        const int rows = table->numberOfRowsInSection(0);
        // Without rows there is no last index path: rows - 1 would be -1.
        if (rows > 0) {
            table->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(rows - 1, 0), UITableViewScrollPosition::Bottom, false);
        }
        // Scrolling to the last row may stop short of the very end. The offset is set to its
        // maximum first, so that the finger's 40 pixels upward lift at the end, which is what asks
        // for the next page.
        table->setContentOffset(table->maxContentOffset());
        ui.scrollUp(table, 40);
    }
    // Counts what the server has received since init() cleared its record. A request counts as
    // soon as it arrives, even if its reply is held back by a delay, so tests can wait for "asked"
    // separately from "loaded".
    int pagesAsked(int pageNo, const QString& path = CampusPaths::kNoticePage) const
    {
        int n = 0;
        for (const DevRequest& r : server.requests()) {
            if (r.path == path && pageNoOf(r) == pageNo) ++n;
        }
        return n;
    }
    // Pages scripted: `rows(pageNo)` notices on each page, delayed by `delayMs(pageNo)`.
    void scriptPages(std::function<int(qint64)> rows, std::function<int(qint64)> delayMs = {})
    {
        // Both functions are captured by value because the handler runs long after this call
        // returned. The first id follows from the page number alone: page 1 starts at 1, page 2 at
        // 21, page 3 at 41, whatever number of rows the page before held.
        server.setHandler(CampusPaths::kNoticePage, [rows, delayMs](const DevRequest& r) {
            const qint64 pageNo = pageNoOf(r);
            DevReply reply = DevReply::success(noticePage(pageNo, rows(pageNo), int((pageNo - 1) * 20 + 1)));
            // An empty std::function is false here. Calling it would throw std::bad_function_call.
            if (delayMs) reply.delayMs = delayMs(pageNo);
            return reply;
        });
    }
    // The driver goes back through `ui` because it can be made only once the window exists. What
    // `ui` held before is replaced.
    StdNotifcationController* openStudentList(ScreenDriver& ui)
    {
        auto* screen = new StdNotifcationController;
        ui = show(screen);
        return screen;
    }
    static bool closeAlert(ScreenDriver& ui, const QString& message)
    {
        // Returns once the text is gone, so the next tap reaches the form and not the alert. It
        // also lets a test expect the same message twice in a row and be sure that the second is a
        // new alert.
        if (!ui.waitForText(message)) return false;
        ui.tapText(QStringLiteral("确定"));
        return ui.waitForTextGone(message);
    }
    // The sheet of "编辑" and a tap on one of its actions.
    bool chooseFromSheet(ScreenDriver& ui, const QString& action)
    {
        // Each step ends the chain with false if its text cannot be found. Nothing is waited for
        // after the last tap: the caller waits for the outcome it expects, a message or another
        // screen.
        if (!ui.tapText(QStringLiteral("编辑"))) return false;
        if (!ui.waitForText(action)) return false;
        return ui.tapText(action);
    }

private slots:
    void initTestCase()
    {
        // Without animations the pushes, pops and sheets finish quickly. Tests still wait for them
        // with settled().
        UIAnimation::setEnabled(false);
        server.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        server.setRequireSession(true);
        DemoAccounts::addTo(server);
        QVERIFY(server.listen() != 0);
        // Set after listen() has succeeded, since the address to hand to the app includes the port
        // the server listens on.
        AppConfig::instance().setBaseUrl(server.baseUrl());
    }

    void init()
    {
        // Takes away the replies a former test scripted. The campus routes have to be installed
        // again after this, in that order, or the install would be undone.
        server.clearHandlers();
        // The demo notices stand before the server's today: a day of December.
        server.clock().setNow(QDateTime(QDate(2026, 12, 14), QTime(12, 0)));
        // A fresh install also puts the notices back: notice 5044 is deleted in one test and
        // changed in a later one, and both must find it.
        QVERIFY(CampusRoutes::install(server));
        // The tests compare absolute request counts, so the record has to start empty for each of
        // them.
        server.clearRequests();
        as(DemoAccounts::kTeacher);
    }

    void cleanup()
    {
        // The window goes first and takes the screens with it. Objects released with deleteLater()
        // during the test are then destroyed here, so that none of them reacts to a notification
        // or reply in the next test.
        window.reset();
        nav = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // ---- the lists

    void studentPagesThroughTheSchoolsNotices()
    {
        // Replaces the teacher from init(). It has to come before the screen opens, because the
        // first page is asked for on opening.
        as(DemoAccounts::kStudent);
        ScreenDriver ui;
        StdNotifcationController* screen = openStudentList(ui);
        AllNotificationView* list = screen->allNtfView();
        QVERIFY(loaded(list));
        QCOMPARE(screen->title(), QStringLiteral("校园通知"));
        QVERIFY(screen->hidesBottomBarWhenPushed());
        QVERIFY(ui.hasText(QStringLiteral("关于2027年元旦放假安排的通知")));
        QVERIFY(ui.hasText(QStringLiteral("2026-12-10 16:30:00")));
        // The school has 45 notices for this student: two full pages of 20 and a last one of 5.
        QCOMPARE(list->notificationArray().size(), 20);
        QVERIFY(list->hasMore());
        const auto first = server.lastRequest(CampusPaths::kNoticePage);
        QCOMPARE(first->params, TestSupport::obj(R"({"schoolId":1001,"pageNo":1,"pageSize":20})"));
        ui.screenshot(QStringLiteral("campus_notices_student"));

        // A drag that ends above the end asks nothing.
        ui.scrollUp(list->tableView(), 40);
        // Settling before the count matters for a check that nothing was sent: a request that was
        // wrongly made would have reached the server by then.
        QVERIFY(TestSupport::settle());
        QCOMPARE(pagesAsked(2), 0);

        dragToEnd(ui, list);
        QVERIFY(TestSupport::waitFor([list] { return list->notificationArray().size() == 40; }));
        QVERIFY(loaded(list));
        dragToEnd(ui, list);
        QVERIFY(TestSupport::waitFor([list] { return list->notificationArray().size() == 45; }));
        QVERIFY(loaded(list));
        QVERIFY(!list->hasMore());
        // A short page that has rows still moves the number on, from 3 to 4, while hasMore() ends
        // the paging. An empty page leaves the number where it is, as
        // aLoadMoreWithoutRowsKeepsItsPage shows.
        QCOMPARE(list->nextPageNo(), qint64(4));
        // The third page was short: no more pages are asked for.
        dragToEnd(ui, list);
        QVERIFY(TestSupport::settle());
        QCOMPARE(pagesAsked(4), 0);
        // The student publishes nothing and changes nothing.
        QVERIFY(!ui.hasText(QStringLiteral("发布")));
        // The drags left the table at its end, and the first row has to be on screen again before
        // its time can be tapped.
        list->tableView()->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0), UITableViewScrollPosition::Top, false);
        QVERIFY(ui.tapText(QStringLiteral("2026-12-10 16:30:00")));
        QVERIFY(settled());
        QVERIFY(top<NotificationDetailController>());
        QVERIFY(ui.waitForText(QStringLiteral("通知详情")));
        QVERIFY(!ui.hasText(QStringLiteral("编辑")));
    }

    void pagingStopsBelowAFullPage_data()
    {
        QTest::addColumn<int>("firstPage");
        QTest::addColumn<bool>("asksForMore");
        // The two rows stand on either side of the page size: what decides is whether the first
        // page holds 20 rows, not any total from the server.
        QTest::newRow("20 rows: a full page, more may follow") << 20 << true;
        QTest::newRow("19 rows: the last page") << 19 << false;
    }
    void pagingStopsBelowAFullPage()
    {
        QFETCH(int, firstPage);
        QFETCH(bool, asksForMore);
        // The second page has 3 rows, so the list ends at 23 notices if page 2 was asked for and
        // stays at 19 if it was not.
        scriptPages([firstPage](qint64 pageNo) { return pageNo == 1 ? firstPage : 3; });
        ScreenDriver ui;
        AllNotificationView* list = openStudentList(ui)->allNtfView();
        QVERIFY(loaded(list));
        QCOMPARE(list->hasMore(), asksForMore);
        dragToEnd(ui, list);
        // The request is awaited before loaded(), which could otherwise be satisfied by the
        // finished page 1 before the load-more has begun.
        if (asksForMore) QVERIFY(TestSupport::waitFor([this] { return pagesAsked(2) == 1; }));
        QVERIFY(loaded(list));
        QCOMPARE(pagesAsked(2), asksForMore ? 1 : 0);
        QCOMPARE(list->notificationArray().size(), firstPage + (asksForMore ? 3 : 0));
    }

    // A page without rows is a short page: it keeps the page number and ends the paging until
    // the next page 1 (a pull), which pages on again.
    void aLoadMoreWithoutRowsKeepsItsPage()
    {
        scriptPages([](qint64 pageNo) { return pageNo == 1 ? 20 : 0; });
        ScreenDriver ui;
        AllNotificationView* list = openStudentList(ui)->allNtfView();
        QVERIFY(loaded(list));
        dragToEnd(ui, list);
        QVERIFY(TestSupport::waitFor([this] { return pagesAsked(2) == 1; }));
        QVERIFY(loaded(list));
        // Page 2 gave no rows, so page 2 is still the next one, although hasMore() keeps it from
        // being asked for.
        QCOMPARE(list->nextPageNo(), qint64(2));
        QVERIFY(!list->hasMore());
        dragToEnd(ui, list);
        QVERIFY(TestSupport::settle());
        QCOMPARE(pagesAsked(2), 1);
        QCOMPARE(list->notificationArray().size(), 20);
        // A pull works from the top of the table, and the drags have left it at the end.
        list->tableView()->setContentOffset(QPointF(0, 0));
        ui.pull(list->tableView(), 90);
        QVERIFY(TestSupport::waitFor([this] { return pagesAsked(1) == 2; }));
        // hasMore() was false since the empty page, so its return to true proves that the new page
        // 1 has been taken in and not merely that nothing is loading.
        QVERIFY(TestSupport::waitFor([list] { return !list->isLoading() && list->hasMore(); }));
        dragToEnd(ui, list);
        QVERIFY(TestSupport::waitFor([this] { return pagesAsked(2) == 2; }));
        // Paging began again behind page 1: the second load-more asked for page 2, not for page 3.
        QCOMPARE(pagesAsked(3), 0);
    }

    void aDragWhileAPageLoadsAsksNothing()
    {
        // Every page is full, so hasMore() stays true and the running load is the one thing that
        // can hold back the second drag. The 600 ms keep page 2 on its way while that drag is
        // made.
        scriptPages([](qint64) { return 20; }, [](qint64 pageNo) { return pageNo == 2 ? 600 : 0; });
        ScreenDriver ui;
        AllNotificationView* list = openStudentList(ui)->allNtfView();
        QVERIFY(loaded(list));
        dragToEnd(ui, list);
        QVERIFY(TestSupport::waitFor([this] { return pagesAsked(2) == 1; }));
        QVERIFY(list->isLoading());
        dragToEnd(ui, list);
        QVERIFY(TestSupport::waitFor([list] { return list->notificationArray().size() == 40; }));
        QCOMPARE(pagesAsked(2), 1);
        // The drag made during the load is not kept for later either: page 3 is not asked for when
        // page 2 has arrived.
        QCOMPARE(pagesAsked(3), 0);
    }

    void aDelayedLoadMoreOvertakenByARefreshIsDropped()
    {
        // Page 2 takes 700 ms and page 1 answers at once, so the pull started later finishes
        // first.
        scriptPages([](qint64) { return 20; }, [](qint64 pageNo) { return pageNo == 2 ? 700 : 0; });
        ScreenDriver ui;
        AllNotificationView* list = openStudentList(ui)->allNtfView();
        QVERIFY(loaded(list));
        dragToEnd(ui, list);
        QVERIFY(TestSupport::waitFor([this] { return pagesAsked(2) == 1; }));
        // The pull runs although the load-more still runs.
        list->tableView()->setContentOffset(QPointF(0, 0));
        ui.pull(list->tableView(), 90);
        QVERIFY(TestSupport::waitFor([this] { return pagesAsked(1) == 2; }));
        QVERIFY(TestSupport::waitFor([list] { return !list->isLoading() && !list->tableView()->isRefreshing(); }));
        // The overtaken page arrives and is dropped: neither rows nor the page number change.
        const int before = server.requestCount(CampusPaths::kNoticePage);
        // Waits longer than the 700 ms delay, so the late page 2 has certainly been sent before
        // the checks below.
        QTest::qWait(900);
        QVERIFY(TestSupport::settle());
        QCOMPARE(server.requestCount(CampusPaths::kNoticePage), before);
        QCOMPARE(list->notificationArray().size(), 20);
        QCOMPARE(list->nextPageNo(), qint64(2));
        // Had the late page been added, there would be 40 rows ending in notice 40, and the next
        // page would be 3.
        QCOMPARE(list->notificationArray().last().noticeId, std::optional<qint64>(20));
    }

    void emptyListsShowTheirTextsAndATapReloads()
    {
        scriptPages([](qint64) { return 0; });
        ScreenDriver ui;
        AllNotificationView* list = openStudentList(ui)->allNtfView();
        QVERIFY(ui.waitForText(QStringLiteral("未发布任何通知")));
        QVERIFY(!list->tableView()->isVisible());
        // A tap reloads page 1 under the overlay; notices again bring the table back.
        scriptPages([](qint64) { return 2; }, [](qint64) { return 400; });
        QVERIFY(ui.tapText(QStringLiteral("未发布任何通知")));
        QVERIFY(TestSupport::waitFor([this] { return pagesAsked(1) == 2; }));
        // The overlay is looked up on the list itself, which is the view that carries it.
        ProgressHUD* hud = ProgressHUD::HUDForView(list);
        QVERIFY(hud && hud->isShowing());
        QVERIFY(ui.waitForText(QStringLiteral("通知2")));
        QVERIFY(!ui.hasText(QStringLiteral("未发布任何通知")));

        // A staff user who published nothing: the own tab's text.
        as(DemoAccounts::kAcademyLeader);
        server.clearHandlers();
        QVERIFY(CampusRoutes::install(server));
        auto* screen = new NotificationController;
        ui = show(screen);
        QVERIFY(loaded(screen->allNtfView()));
        QVERIFY(ui.tapText(QStringLiteral("我发布的")));
        QVERIFY(ui.waitForText(QStringLiteral("您未发布任何通知")));
    }

    void aFailedResetShowsItsTextAndStaysOnPageOne()
    {
        // The reply reports success but lacks the "getNoticePage" object, so the failure arises in
        // reading the page and not in the transport. That is why the format text is expected and
        // not a message of the server.
        server.setHandler(CampusPaths::kNoticePage,
                          [](const DevRequest&) { return DevReply::success(QJsonObject{{QStringLiteral("rows"), 1}}); });
        ScreenDriver ui;
        AllNotificationView* list = openStudentList(ui)->allNtfView();
        QVERIFY(ui.waitForText(CampusTexts::kNoticeFormat));
        QVERIFY(loaded(list));
        QCOMPARE(list->nextPageNo(), qint64(1));
        // A load-more waits for a page 1: only a pull (or a tap on the empty text) asks again.
        QVERIFY(!list->hasMore());
        // The message has to be gone before the pull. Otherwise the last check could find this
        // first message and would say nothing about the pull.
        QVERIFY(ui.waitForTextGone(CampusTexts::kNoticeFormat));
        // A pull asks again, silently; this time the page comes.
        scriptPages([](qint64) { return 5; });
        ui.pull(list->tableView(), 90);
        QVERIFY(TestSupport::waitFor([list] { return list->notificationArray().size() == 5; }));
        QVERIFY(!ui.hasText(CampusTexts::kNoticeFormat));
    }

    void aNoticeWithoutTextsIsARowThatOpens()
    {
        // The single row is an empty object: no id, no title, no time. It must count as a notice
        // and not spoil the page.
        server.setHandler(CampusPaths::kNoticePage, [](const DevRequest&) {
            return DevReply::success(TestSupport::obj(R"({"getNoticePage":{"pageNo":1,"pageSize":20,"rows":[{}]}})"));
        });
        ScreenDriver ui;
        AllNotificationView* list = openStudentList(ui)->allNtfView();
        QVERIFY(loaded(list));
        UITableViewCell* cell = list->tableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0));
        QVERIFY(cell);
        // With empty labels the row could shrink to nothing. The minimum height leaves something
        // to tap.
        QVERIFY(cell->height() >= 30);
        QVERIFY(ui.tap(cell));
        QVERIFY(settled());
        QVERIFY(top<NotificationDetailController>());
        // The line keeps its fixed middle part when organisation and time are missing, so it
        // starts and ends with a space.
        QVERIFY(ui.waitForText(QStringLiteral(" 发布于: ")));
    }

    void tabsLoadOnFirstChoiceOnly()
    {
        auto* screen = new NotificationController;
        ScreenDriver ui = show(screen);
        QVERIFY(loaded(screen->allNtfView()));
        QVERIFY(ui.hasText(QStringLiteral("全部通知")));
        QVERIFY(ui.hasText(QStringLiteral("发布")));
        QVERIFY(screen->hidesBottomBarWhenPushed());
        QCOMPARE(screen->allNtfBtn()->titleColorForState(), Palette::theme());
        // The own list was never chosen: it is not built and asked nothing.
        QVERIFY(!screen->myNtfView()->isBuilt());
        QCOMPARE(server.requestCount(CampusPaths::kNoticePageSelf), 0);
        QCOMPARE(screen->tabLine()->width(), screen->view()->width() / 2);
        // Integer division and QRect::center() both round down, so one pixel is allowed. At a
        // width of 375 the line is 187 wide: on the left its centre is 93, equal to 375 / 4. On
        // the right, starting at 187, it is 280 against 281 for three quarters.
        QVERIFY(qAbs(screen->tabLine()->geometry().center().x() - screen->view()->width() / 4) <= 1);
        ui.screenshot(QStringLiteral("campus_notices_all"));

        QVERIFY(ui.tapText(QStringLiteral("我发布的")));
        QVERIFY(loaded(screen->myNtfView()));
        QCOMPARE(server.requestCount(CampusPaths::kNoticePageSelf), 1);
        QCOMPARE(server.lastRequest(CampusPaths::kNoticePageSelf)->params,
                 TestSupport::obj(R"({"schoolId":1001,"userId":20001,"pageNo":1,"pageSize":20})"));
        // The two lists differ in path and in this parameter: the school's list does not say who
        // asks, the own list does.
        QVERIFY(!server.lastRequest(CampusPaths::kNoticePage)->params.contains(QStringLiteral("userId")));
        QCOMPARE(screen->myNtfBtn()->titleColorForState(), Palette::theme());
        QCOMPARE(screen->allNtfBtn()->titleColorForState(), Palette::textDark());
        QVERIFY(qAbs(screen->tabLine()->geometry().center().x() - screen->view()->width() * 3 / 4) <= 1);
        // The teacher's own: the academy's notices she published (the school's are its offices').
        QCOMPARE(screen->myNtfView()->notificationArray().size(), 4);
        QCOMPARE(screen->myNtfView()->notificationArray().first().noticeTitle, std::optional<QString>(QStringLiteral("关于高等数学期末答疑安排的通知")));
        ui.screenshot(QStringLiteral("campus_notices_mine"));

        // Going back and forth twice must not load again. Both counts stay at the 1 of the first
        // showing.
        for (int i = 0; i < 2; ++i) {
            QVERIFY(ui.tapText(QStringLiteral("全部通知")));
            QVERIFY(ui.tapText(QStringLiteral("我发布的")));
        }
        QVERIFY(TestSupport::settle());
        QCOMPARE(server.requestCount(CampusPaths::kNoticePageSelf), 1);
        QCOMPARE(server.requestCount(CampusPaths::kNoticePage), 1);
    }

    void aRefreshReloadsOnlyBuiltLists()
    {
        auto* screen = new NotificationController;
        ScreenDriver ui = show(screen);
        QVERIFY(loaded(screen->allNtfView()));
        NotificationCenter::defaultCenter().postNotificationName(kRefreshNotificationTable);
        QVERIFY(loaded(screen->allNtfView()));
        // One request from opening and one from the notification. The second notification below
        // makes it 3, while the own list gets 2: one from choosing its tab and one from the
        // reload.
        QCOMPARE(server.requestCount(CampusPaths::kNoticePage), 2);
        QCOMPARE(server.requestCount(CampusPaths::kNoticePageSelf), 0);
        QVERIFY(!screen->myNtfView()->isBuilt());

        QVERIFY(ui.tapText(QStringLiteral("我发布的")));
        QVERIFY(loaded(screen->myNtfView()));
        NotificationCenter::defaultCenter().postNotificationName(kRefreshNotificationTable);
        QVERIFY(loaded(screen->myNtfView()));
        QVERIFY(loaded(screen->allNtfView()));
        QCOMPARE(server.requestCount(CampusPaths::kNoticePage), 3);
        QCOMPARE(server.requestCount(CampusPaths::kNoticePageSelf), 2);
    }

    // ---- the detail

    void editOnlyForThePublisher_data()
    {
        // Whether an id exists is a column apart from its value, so that a missing id can be told
        // from the number 0.
        QTest::addColumn<bool>("sessionHasStaff");
        QTest::addColumn<qint64>("sessionStaff");
        QTest::addColumn<bool>("noticeHasStaff");
        QTest::addColumn<qint64>("noticeStaff");
        QTest::addColumn<bool>("shown");
        QTest::newRow("own notice") << true << qint64(601) << true << qint64(601) << true;
        QTest::newRow("another staff member's") << true << qint64(602) << true << qint64(601) << false;
        QTest::newRow("no staff record, a named publisher") << false << qint64(0) << true << qint64(601) << false;
        // Two empty optionals compare equal in C++, so a bare comparison of the two ids would
        // offer "编辑" here. This row demands that an id is present before equality counts.
        QTest::newRow("no staff record, no publisher") << false << qint64(0) << false << qint64(0) << false;
        QTest::newRow("staff, no publisher") << true << qint64(601) << false << qint64(0) << false;
    }
    void editOnlyForThePublisher()
    {
        QFETCH(bool, sessionHasStaff);
        QFETCH(qint64, sessionStaff);
        QFETCH(bool, noticeHasStaff);
        QFETCH(qint64, noticeStaff);
        QFETCH(bool, shown);
        std::optional<StaffInfoBO> staff;
        if (sessionHasStaff) {
            staff = StaffInfoBO();
            staff->staffId = sessionStaff;
        }
        // Overwrites the staff record that init() stored with the teacher. It has to be done
        // before the detail is shown, since the button is decided there.
        WholeUserInfoService::getInstance().setStaffInfo(staff);
        NotificationBO notice;
        notice.noticeId = 5045;
        notice.noticeTitle = QStringLiteral("标题");
        if (noticeHasStaff) notice.staffId = noticeStaff;
        auto* detail = new NotificationDetailController;
        detail->setNotification(notice);
        ScreenDriver ui = show(detail);
        QVERIFY(ui.waitForText(QStringLiteral("标题")));
        QCOMPARE(ui.hasText(QStringLiteral("编辑")), shown);
        // The text and the bar item are checked separately: an item left without a title would
        // pass the first check alone.
        QCOMPARE(detail->navigationItem()->rightBarButtonItem() != nullptr, shown);
    }

    void detailShowsTheNoticeAsSent()
    {
        NotificationBO notice;
        // The doubled backslash puts two characters into the string, a backslash and an n, as the
        // server may send them. In the title they are shown as they stand.
        notice.noticeTitle = QStringLiteral("标题里的\\n不换行");
        notice.noticeContent = QStringLiteral("第一行\\n第二行\n第三行");
        notice.orgName = QStringLiteral("计算机科学与技术学院");
        notice.crtTime = QStringLiteral("2026-12-12 16:30:00");
        auto* detail = new NotificationDetailController;
        detail->setNotification(notice);
        ScreenDriver ui = show(detail);
        QVERIFY(ui.waitForText(QStringLiteral("通知详情")));
        QCOMPARE(detail->titleLabel()->text(), QStringLiteral("标题里的\\n不换行"));
        // In the body the two-character form becomes a carriage return and line feed, while the
        // real line feed after "第二行" stays a single one.
        QCOMPARE(detail->contentLabel()->text(), QStringLiteral("第一行\r\n第二行\n第三行"));
        QCOMPARE(detail->orgAndTimeLabel()->text(), QStringLiteral("计算机科学与技术学院 发布于: 2026-12-12 16:30:00"));
        NotificationBO bare;
        QCOMPARE(NotificationDetailController::publisherLine(bare), QStringLiteral(" 发布于: "));

        // A body longer than the screen can be scrolled to its end.
        auto* longer = new NotificationDetailController;
        NotificationBO big = notice;
        // Sixty lines joined by the two-character form: they are one long line until the detail
        // turns the form into breaks, so the height also depends on that step.
        big.noticeContent = QStringList(60, QStringLiteral("很长的通知内容")).join(QStringLiteral("\\n"));
        longer->setNotification(big);
        ui = show(longer);
        QVERIFY(ui.waitForText(QStringLiteral("通知详情")));
        QVERIFY(longer->scrollView()->contentSize().height() > longer->view()->height());
    }

    void thePublisherDeletesFromTheDetail()
    {
        auto* screen = new NotificationController;
        ScreenDriver ui = show(screen);
        QVERIFY(loaded(screen->allNtfView()));
        QVERIFY(ui.tapText(QStringLiteral("关于高等数学期末答疑安排的通知")));
        QVERIFY(settled());
        QVERIFY(ui.waitForText(QStringLiteral("编辑")));
        QVERIFY(ui.tapText(QStringLiteral("编辑")));
        QVERIFY(ui.waitForText(QStringLiteral("删除")));
        QVERIFY(ui.hasText(QStringLiteral("修改")) && ui.hasText(QStringLiteral("取消")));
        ui.screenshot(QStringLiteral("campus_notice_detail_sheet"));
        // "取消" only closes the sheet.
        QVERIFY(ui.tapText(QStringLiteral("取消")));
        QVERIFY(ui.waitForTextGone(QStringLiteral("删除")));
        QVERIFY(top<NotificationDetailController>());
        QCOMPARE(server.requestCount(CampusPaths::kDeleteNotice), 0);

        QVERIFY(chooseFromSheet(ui, QStringLiteral("删除")));
        QVERIFY(ui.waitForText(QStringLiteral("删除成功")));
        // The message appears before the detail has left, so the pop is awaited on its own.
        QVERIFY(TestSupport::waitFor([this] { return top<NotificationController>() && !nav->isInTransition(); }));
        QCOMPARE(server.lastRequest(CampusPaths::kDeleteNotice)->params,
                 TestSupport::obj(R"({"noticeId":5044,"userId":20001})"));
        QVERIFY(loaded(screen->allNtfView()));
        // The opening asked for page 1 once and the delete caused one reload. The list is not
        // merely edited on the spot.
        QCOMPARE(server.requestCount(CampusPaths::kNoticePage), 2);
        const QList<NotificationBO> left = screen->allNtfView()->notificationArray();
        QCOMPARE(left.first().noticeId, std::optional<qint64>(5045));
        QVERIFY(std::none_of(left.begin(), left.end(), [](const NotificationBO& n) { return n.noticeId == 5044; }));
    }

    // A delete, a publish or a change that ends after the user left its screen still tells the
    // lists to reload: they would keep showing what the server no longer has.
    void aChangeEndingAfterTheScreenLeftStillReachesTheLists_data()
    {
        QTest::addColumn<int>("kind");   // 0 delete, 1 publish, 2 change
        QTest::newRow("delete") << 0;
        QTest::newRow("publish") << 1;
        QTest::newRow("change") << 2;
    }
    void aChangeEndingAfterTheScreenLeftStillReachesTheLists()
    {
        QFETCH(int, kind);
        const QString path = kind == 0 ? CampusPaths::kDeleteNotice
                                       : kind == 1 ? CampusPaths::kSaveNotice : CampusPaths::kUpdateNotice;
        // The 400 ms leave time to take the screen away while its request is still waiting for the
        // reply.
        server.setHandler(path, [](const DevRequest&) {
            DevReply reply = DevReply::success();
            reply.delayMs = 400;
            return reply;
        });
        // The test counts the notifications with an observer of its own, because no list screen
        // stands on this stack to react to them.
        QObject owner;
        int posts = 0;
        NotificationCenter::defaultCenter().addObserver(&owner, kRefreshNotificationTable,
                                                        [&posts](const Notification&) { ++posts; });
        auto* below = new UIViewController;
        ScreenDriver ui = show(below);
        NotificationBO notice;
        notice.noticeId = 5045;
        // The staff id of the teacher signed in by init(). Without it the detail would not offer
        // "编辑", and the sheet could not be opened.
        notice.staffId = 601;
        notice.noticeTitle = QStringLiteral("旧标题");
        notice.noticeContent = QStringLiteral("旧内容");
        if (kind == 0) {
            auto* detail = new NotificationDetailController;
            detail->setNotification(notice);
            nav->pushViewController(detail, false);
            QVERIFY(settled());
            QVERIFY(chooseFromSheet(ui, QStringLiteral("删除")));
        } else {
            auto* form = new PublishNotificationController;
            // The form changes a notice if it was given one before it is shown, and publishes a
            // new one otherwise. The path awaited below depends on this.
            if (kind == 2) form->setNotification(notice);
            nav->pushViewController(form, false);
            QVERIFY(settled());
            form->titleTextView()->setPlainText(QStringLiteral("标题"));
            form->contentTextView()->setPlainText(QStringLiteral("内容"));
            QVERIFY(ui.tap(form->commitButton()));
        }
        // The request has to be with the server before the screen goes, or the test would cover a
        // commit that was never sent.
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(path) == 1; }));
        nav->popViewControllerAnimated(false);
        QVERIFY(settled());
        // Runs pending deletions now, so a controller released with deleteLater() is really gone
        // when the reply arrives.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Shows that the reply was still outstanding when the screen left. Otherwise the single
        // post awaited next would prove nothing.
        QCOMPARE(posts, 0);
        QVERIFY(TestSupport::waitFor([&] { return posts == 1; }));
        // The late success must not pop once more: its own screen has already left the stack.
        QCOMPARE(nav->topViewController(), below);
    }

    void aFailedDeleteKeepsTheDetail()
    {
        server.setHandler(CampusPaths::kDeleteNotice,
                          [](const DevRequest&) { return DevReply::failure(500, QStringLiteral("通知已被锁定")); });
        NotificationBO notice;
        notice.noticeId = 5045;
        notice.staffId = 601;
        notice.noticeTitle = QStringLiteral("关于2026年元旦放假安排的通知");
        auto* detail = new NotificationDetailController;
        detail->setNotification(notice);
        ScreenDriver ui = show(detail);
        QVERIFY(chooseFromSheet(ui, QStringLiteral("删除")));
        QVERIFY(ui.waitForText(QStringLiteral("通知已被锁定")));
        // Waiting until the message is gone and then settling gives a mistaken pop the time to
        // show before the stack is checked.
        QVERIFY(ui.waitForTextGone(QStringLiteral("通知已被锁定")));
        QVERIFY(TestSupport::settle());
        QCOMPARE(nav->topViewController(), detail);
        QVERIFY(ui.hasText(QStringLiteral("编辑")));
        QVERIFY(ui.hasText(QStringLiteral("关于2026年元旦放假安排的通知")));
    }

    // ---- publishing

    void theLimitsWhileTyping_data()
    {
        QTest::addColumn<bool>("title");        // the title view, else the body
        QTest::addColumn<QString>("before");    // already in the view
        QTest::addColumn<QString>("input");     // typed or pasted at the end
        QTest::addColumn<QString>("kept");
        QTest::addColumn<QString>("counter");
        // One character short of the title's limit of 30, so the next character typed is the one
        // at the limit.
        const QString a29(29, QLatin1Char('a'));
        QTest::newRow("Latin: the 31st letter is cut") << true << QString(30, QLatin1Char('a')) << "b"
                                                       << QString(30, QLatin1Char('a')) << "0";
        // The counter shows what is left: 30 less 4 is 26.
        QTest::newRow("Chinese typed within the limit") << true << QString() << "校园通知" << "校园通知" << "26";
        QTest::newRow("Chinese pasted: 350 into the body keeps 300")
            << false << QString() << QString(350, QChar(0x901a)) << QString(300, QChar(0x901a)) << "0";
        // Counted in UTF-16 units the result has 31, yet it fits: the limit counts whole
        // characters, so the pair is neither cut in half nor refused.
        QTest::newRow("an emoji as the 30th character stays whole") << true << a29 << kNoticeGrin << a29 + kNoticeGrin << "0";
        // The letter and its mark together are the 30th character, so both stay and the x behind
        // them is cut. Cutting by code point would leave the e without its mark.
        QTest::newRow("a letter with a combining mark across the limit stays whole")
            << true << a29 << QStringLiteral("e\u0301x") << a29 + QStringLiteral("e\u0301") << "0";
        QTest::newRow("the body at its limit") << false << QString(299, QLatin1Char('x')) << "y"
                                               << QString(299, QLatin1Char('x')) + "y" << "0";
    }
    void theLimitsWhileTyping()
    {
        QFETCH(bool, title);
        QFETCH(QString, before);
        QFETCH(QString, input);
        QFETCH(QString, kept);
        QFETCH(QString, counter);
        auto* form = new PublishNotificationController;
        ScreenDriver ui = show(form);
        QVERIFY(ui.waitForText(QStringLiteral("发布通知")));
        QPlainTextEdit* view = title ? form->titleTextView() : form->contentTextView();
        UILabel* prompt = title ? form->titlePromptLabel() : form->contentPromptLabel();
        if (!before.isEmpty()) view->insertPlainText(before);
        // The text goes in at the cursor, so the cursor is put at the end to let the surplus fall
        // off the new input.
        view->moveCursor(QTextCursor::End);
        view->insertPlainText(input);
        QCOMPARE(view->toPlainText(), kept);
        QCOMPARE(prompt->text(), counter);
    }

    void nothingIsCutWhileAnInputMethodComposes()
    {
        auto* form = new PublishNotificationController;
        ScreenDriver ui = show(form);
        QVERIFY(ui.waitForText(QStringLiteral("发布通知")));
        QPlainTextEdit* view = form->titleTextView();
        view->setFocus();
        // Leaves room for exactly two characters.
        view->insertPlainText(QString(28, QChar(0x6821)));
        // Carries composing text and no commit. Such text is kept outside the document, so
        // toPlainText() does not count it.
        QInputMethodEvent pinyin(QStringLiteral("tongzhi"), {});
        QApplication::sendEvent(view, &pinyin);
        QInputMethodEvent more(QStringLiteral("gonggao"), {});
        // Commits two characters while the next composition is already open: 28 + 2 reaches the
        // limit exactly.
        more.setCommitString(QStringLiteral("通知"));
        QApplication::sendEvent(view, &more);
        QCoreApplication::processEvents();
        QCOMPARE(view->toPlainText().size(), 30);
        QInputMethodEvent further(QStringLiteral("a"), {});
        further.setCommitString(QStringLiteral("公告"));
        QApplication::sendEvent(view, &further);
        QCoreApplication::processEvents();
        QCOMPARE(view->toPlainText().size(), 32);   // over the limit while composing
        // At 32 characters the counter stops at 0 and does not go to -2, unlike the counter on
        // opening a notice that is too long.
        QCOMPARE(form->titlePromptLabel()->text(), QStringLiteral("0"));
        // An empty commit closes the composition. The cut that was put off then takes the text
        // from 32 back to 30.
        noticeCommit(view, QString());
        QCOMPARE(view->toPlainText().size(), 30);   // the commit cuts
        QCOMPARE(form->titlePromptLabel()->text(), QStringLiteral("0"));
        // Deleting brings the counter back up.
        view->textCursor().deletePreviousChar();
        QCOMPARE(form->titlePromptLabel()->text(), QStringLiteral("1"));
    }

    void changeModeStartsWithPlainCounters()
    {
        NotificationBO notice;
        notice.noticeId = 5045;
        // Five characters over the limit, as a notice from elsewhere could be. Opening it shows 30
        // - 35 = -5 and leaves the text whole, so the user loses nothing by just looking at it.
        notice.noticeTitle = QString(35, QChar(0x6807));
        notice.noticeContent = QStringLiteral("十个字的通知内容啊");
        auto* form = new PublishNotificationController;
        form->setNotification(notice);
        ScreenDriver ui = show(form);
        QVERIFY(ui.waitForText(QStringLiteral("修改通知")));
        QCOMPARE(form->title(), QStringLiteral("修改通知"));
        QCOMPARE(form->titlePromptLabel()->text(), QStringLiteral("-5"));
        // Taken from the length of the text: its nine characters leave 291.
        QCOMPARE(form->contentPromptLabel()->text(), QString::number(300 - notice.noticeContent->size()));
        QCOMPARE(form->titleTextView()->toPlainText(), *notice.noticeTitle);
        // The first change counts and cuts.
        form->titleTextView()->moveCursor(QTextCursor::End);
        // The text grows to 36 characters and is cut from the end to 30, so the new mark goes
        // along with five characters of the old title.
        form->titleTextView()->insertPlainText(QStringLiteral("!"));
        QCOMPARE(form->titleTextView()->toPlainText(), QString(30, QChar(0x6807)));
        QCOMPARE(form->titlePromptLabel()->text(), QStringLiteral("0"));
    }

    void onlyEmptinessIsRefusedTitleFirst()
    {
        auto* form = new PublishNotificationController;
        ScreenDriver ui = show(form);
        QVERIFY(ui.waitForText(QStringLiteral("发布通知")));
        QCOMPARE(form->titlePromptLabel()->text(), QStringLiteral("30"));
        QCOMPARE(form->contentPromptLabel()->text(), QStringLiteral("300"));
        ui.screenshot(QStringLiteral("campus_notice_publish"));
        // The button stays enabled on an empty form, because the check is made at the tap and
        // answers with an alert.
        QVERIFY(form->commitButton()->isEnabled());
        QVERIFY(ui.tap(form->commitButton()));
        QVERIFY(closeAlert(ui, QStringLiteral("请输入通知标题")));
        // A body alone still brings the title's alert. The opposite case follows, so the two
        // checks are seen one at a time and in their order.
        form->contentTextView()->insertPlainText(QStringLiteral("内容"));
        QVERIFY(ui.tap(form->commitButton()));
        QVERIFY(closeAlert(ui, QStringLiteral("请输入通知标题")));
        form->contentTextView()->clear();
        form->titleTextView()->insertPlainText(QStringLiteral("标题"));
        QVERIFY(ui.tap(form->commitButton()));
        QVERIFY(closeAlert(ui, QStringLiteral("请输入通知内容")));
        // The three refused taps sent nothing. The check stands here because the next commit does
        // send.
        QCOMPARE(server.requestCount(CampusPaths::kSaveNotice), 0);
        // Blanks are text, sent as they are.
        form->titleTextView()->setPlainText(QStringLiteral("  "));
        form->contentTextView()->setPlainText(QStringLiteral(" \n"));
        QVERIFY(ui.tap(form->commitButton()));
        QVERIFY(ui.waitForText(QStringLiteral("发布通知成功")));
        // In the raw string the \n is a JSON escape, which the parser turns into a line feed. The
        // comparison thus shows that neither the blanks nor the line feed were trimmed.
        QCOMPARE(server.lastRequest(CampusPaths::kSaveNotice)->params,
                 TestSupport::obj(R"({"schoolId":1001,"userId":20001,"noticeTitle":"  ","noticeContent":" \n"})"));
    }

    void aNewNoticeReturnsToTheNoticeScreen()
    {
        auto* screen = new NotificationController;
        ScreenDriver ui = show(screen);
        QVERIFY(loaded(screen->allNtfView()));
        QVERIFY(ui.tapText(QStringLiteral("发布")));
        QVERIFY(settled());
        auto* form = top<PublishNotificationController>();
        QVERIFY(form);
        QVERIFY(!form->isChangeMode());
        form->titleTextView()->insertPlainText(QStringLiteral("图书馆闭馆通知"));
        form->contentTextView()->insertPlainText(QStringLiteral("本周日图书馆闭馆一天。"));
        QVERIFY(ui.tap(form->commitButton()));
        QVERIFY(ui.waitForText(QStringLiteral("发布通知成功")));
        // Compares with the very screen the test opened: the form goes back to it and does not put
        // a new one on the stack.
        QVERIFY(TestSupport::waitFor([&] { return nav->topViewController() == screen && !nav->isInTransition(); }));
        QVERIFY(loaded(screen->allNtfView()));
        QCOMPARE(screen->allNtfView()->notificationArray().first().noticeTitle,
                 std::optional<QString>(QStringLiteral("图书馆闭馆通知")));
        QVERIFY(ui.waitForText(QStringLiteral("图书馆闭馆通知")));
    }

    void aChangeReturnsPastTheDetailToTheList()
    {
        auto* screen = new NotificationController;
        ScreenDriver ui = show(screen);
        QVERIFY(loaded(screen->allNtfView()));
        QVERIFY(ui.tapText(QStringLiteral("我发布的")));
        QVERIFY(loaded(screen->myNtfView()));
        QVERIFY(ui.tapText(QStringLiteral("关于高等数学期末答疑安排的通知")));
        QVERIFY(settled());
        QVERIFY(chooseFromSheet(ui, QStringLiteral("修改")));
        QVERIFY(settled());
        auto* form = top<PublishNotificationController>();
        // The stack now holds the list screen, the detail and the form, so one pop would end on a
        // detail that still shows the old text.
        QVERIFY(form && form->isChangeMode());
        QCOMPARE(form->titleTextView()->toPlainText(), QStringLiteral("关于高等数学期末答疑安排的通知"));
        ui.screenshot(QStringLiteral("campus_notice_change"));
        form->titleTextView()->setPlainText(QStringLiteral("高等数学期末答疑安排（更新）"));
        QVERIFY(ui.tap(form->commitButton()));
        QVERIFY(ui.waitForText(QStringLiteral("修改通知成功")));
        QVERIFY(TestSupport::waitFor([&] { return nav->topViewController() == screen && !nav->isInTransition(); }));
        // Both the form and the detail have left the stack, not just been covered by another list
        // screen.
        QCOMPARE(nav->viewControllers().size(), 1);
        QCOMPARE(server.lastRequest(CampusPaths::kUpdateNotice)->params.value(QStringLiteral("noticeId")).toInteger(), 5044);
        // Both built lists reload and show the change.
        QVERIFY(loaded(screen->myNtfView()));
        QVERIFY(loaded(screen->allNtfView()));
        QVERIFY(ui.waitForText(QStringLiteral("高等数学期末答疑安排（更新）")));
        // One request from choosing the tab and one from the reload after the change.
        QCOMPARE(server.requestCount(CampusPaths::kNoticePageSelf), 2);
    }

    void aChangeWithOneScreenBelowPopsOne()
    {
        auto* below = new UIViewController;
        ScreenDriver ui = show(below);
        NotificationBO notice;
        notice.noticeId = 5044;
        notice.noticeTitle = QStringLiteral("旧标题");
        notice.noticeContent = QStringLiteral("旧内容");
        // The form stands directly on the bottom screen, with no detail in between. Going back two
        // screens as after a change from the detail is not possible here.
        auto* form = new PublishNotificationController;
        form->setNotification(notice);
        nav->pushViewController(form, false);
        QVERIFY(settled());
        QVERIFY(ui.waitForText(QStringLiteral("修改通知")));
        // The texts are committed unchanged: an untouched notice is sent too and not refused.
        QVERIFY(ui.tap(form->commitButton()));
        QVERIFY(ui.waitForText(QStringLiteral("修改通知成功")));
        QVERIFY(TestSupport::waitFor([&] { return nav->topViewController() == below && !nav->isInTransition(); }));
    }

    void aFailedCommitKeepsTheTexts()
    {
        // The server answers and refuses, so the message to be shown is the one in its reply.
        server.setHandler(CampusPaths::kSaveNotice,
                          [](const DevRequest&) { return DevReply::failure(500, QStringLiteral("发布失败，请稍后再试")); });
        auto* form = new PublishNotificationController;
        ScreenDriver ui = show(form);
        QVERIFY(ui.waitForText(QStringLiteral("发布通知")));
        form->titleTextView()->insertPlainText(QStringLiteral("标题"));
        form->contentTextView()->insertPlainText(QStringLiteral("内容"));
        QVERIFY(ui.tap(form->commitButton()));
        QVERIFY(ui.waitForText(QStringLiteral("发布失败，请稍后再试")));
        QVERIFY(ui.waitForTextGone(QStringLiteral("发布失败，请稍后再试")));
        // The form stays with its texts so that the user can commit again. The counters must still
        // fit them: 30 - 2 and 300 - 2.
        QCOMPARE(nav->topViewController(), form);
        QCOMPARE(form->titleTextView()->toPlainText(), QStringLiteral("标题"));
        QCOMPARE(form->contentTextView()->toPlainText(), QStringLiteral("内容"));
        QCOMPARE(form->titlePromptLabel()->text(), QStringLiteral("28"));
        QCOMPARE(form->contentPromptLabel()->text(), QStringLiteral("298"));
    }
};

// The class with Q_OBJECT is defined in this source file and not in a header, so its moc output
// has to be included below for the meta-object code to be compiled along with it.
SA_TEST_MAIN(TstCampusNotices)
#include "tst_campus_notices.moc"
