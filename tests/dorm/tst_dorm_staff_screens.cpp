// The staff's dormitory check screens driven as the demo teacher would, headless, against the
// devserver library with its dormitory check world (scripted replies where a case needs one):
// the list's query through modes, time order and the filter, paging after a failure, ended own
// checks and revoking; publishing and editing with their checks, body and failures; the
// filter's map and date wheels; the range chooser's choices; the results' rates, class sums
// and open academies; the class search; the students' tabs and a state change.
#include "support/ScreenDriver.h"
#include "support/ScreenStack.h"
#include "support/TestSupport.h"

#include "devserver/DevServer.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DormCheckWorld.h"
#include "dorm/check/DormDateWheel.h"
#include "dorm/check/DormitoryServiceTool.h"
#include "dorm/check/TeacherDormitoryCheckDetailViewController.h"
#include "dorm/check/TeacherDormitoryClassListViewController.h"
#include "dorm/check/TeacherDormitoryMainViewController.h"
#include "dorm/check/TeacherDormitoryResultCells.h"
#include "dorm/check/TeacherDormitoryScreenDetailViewController.h"
#include "dorm/check/TeacherDormitoryScreenTheSignRangeDetailViewController.h"
#include "dorm/check/TeacherDormitorySearcheResultListShowViewController.h"
#include "dorm/check/TeacherDormitoryStartingCheckViewController.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/CommonCacheService.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "foundation/time/AppClock.h"
#include "foundation/ui/NavigationBarStyle.h"
#include "foundation/ui/Palette.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIAnimationUtil.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIPopupMenu.h"
#include "platform/ui/UISearchBar.h"
#include "platform/ui/UIWindow.h"
#include "session/service/WholeUserInfoService.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QScreen>
#include <QTest>

namespace dormstaff {

// Runs the staff's dormitory check screens against an in-process server and compares what they
// show with what they sent and what the server's world then holds. A test builds its screen on a
// fresh stack, acts through taps or the screen's own methods, waits for request counts and
// replies, and reads the result. Server, account and session are shared by all tests; the world,
// request log, cache and clocks are set anew before each. Tests that script a failure replace a
// single route's handler, and installing the world again brings its own handlers back.
const QString kStaffService = QStringLiteral("velmora-webapp/app/service/SignDormitoryService/");
const QString kStaffList = kStaffService + QStringLiteral("getSignDormitoryList");
const QString kStaffPublish = kStaffService + QStringLiteral("publishSignDormitory");
const QString kStaffUpdate = kStaffService + QStringLiteral("updateSignDormitory");
const QString kStaffDelete = kStaffService + QStringLiteral("deleteSignDormitory");
const QString kStaffAcademies = kStaffService + QStringLiteral("getSignDormitoryAcademySum");
const QString kStaffClasses = kStaffService + QStringLiteral("getSignDormitoryClassSum");
const QString kStaffStudents = kStaffService + QStringLiteral("getSignDormitoryStdList");
const QString kStaffChange = kStaffService + QStringLiteral("updateStdSignDormitory");
// The school tree lies under another service than the routes above, so installing the check world
// is not relied on to restore it; init removes a test's handler for it.
const QString kStaffTree = QStringLiteral("velmora-webapp/app/service/resClassService/getSchoolTree");

// The world's "now": 22:10 of a fixed day, in the evening's night checks (21:30-22:30) after the
// early check (21:00-21:30) has ended; the screens' clock half a minute later.
QDateTime staffWorldNow() { return QDateTime(QDate(2026, 12, 14), QTime(22, 10)); }

// Builds a class with just its id and name, the two values that the range texts and the hand-backs
// are compared by.
ClassBO staffClass(qint64 id, const QString& name)
{
    ClassBO c;
    c.classId = id;
    c.className = name;
    return c;
}

// Keeps the order of the list and writes 0 for a class without an id, so comparing the ids also
// checks length, order and missing ids.
QList<qint64> staffIds(const QList<ClassBO>& classes)
{
    QList<qint64> out;
    for (const ClassBO& c : classes) out << c.classId.value_or(0);
    return out;
}

} // namespace dormstaff

using namespace dormstaff;

// Qt's meta-object compiler needs QObject as the first base. ScreenStack brings the window and the
// navigation stack. One test object serves all cases, so whatever a case changes in the server,
// the clocks or the animations has to be undone in init or cleanup.
class TstDormStaffScreens : public QObject, public ScreenStack {
    Q_OBJECT

    DevServer server;
    // Holds the server's state behind the replies. It is assigned again whenever the world is
    // installed, also in the middle of a test, and checks or entries should be read from it after
    // that.
    std::shared_ptr<DormCheckWorld> world;

    // Waits for an alert with `text` over `screen` and taps its first button.
    bool dismissAlert(UIViewController* screen, const QString& text)
    {
        // The warning names the alert that stands there instead, as the caller's QVERIFY would
        // just report a false result.
        if (!alertShows(screen, text)) {
            qWarning() << "no alert" << text << (alertOver(screen) ? alertOver(screen)->message() : QStringLiteral("none"));
            return false;
        }
        UIAlertController* a = alertOver(screen);
        a->tapAction(a->actions().first());
        // The wait after the tap keeps the next step from meeting an alert that is still on its
        // way out.
        return TestSupport::waitFor([&] { return !alertOver(screen); });
    }
    // Reads the newest list request since the log was cleared and needs at least one; listQuery
    // asks after listLoaded has seen it.
    QJsonObject lastQuery() const { return server.lastRequest(kStaffList)->params.value("queryPara").toObject(); }
    QList<qint64> shownIds(TeacherDormitoryMainViewController* s) const
    {
        QList<qint64> out;
        for (const auto& r : s->arrayData()) out << r.rptSignDorId.value_or(0);
        return out;
    }
    TeacherDormitoryMainViewController* openList()
    {
        auto* s = new TeacherDormitoryMainViewController;
        openStack({s});
        // Counts from the log that init cleared, so the first page is request 1. The outcome of
        // this wait is not returned; callers go on with listLoaded, which checks the count again.
        TestSupport::waitFor([&] { return server.requestCount(kStaffList) == 1 && !s->arrayData().isEmpty(); });
        return s;
    }
    // Waits until the list has sent `count` requests in all and shows a settled page.
    bool listLoaded(TeacherDormitoryMainViewController* s, int count)
    {
        // The count has to match exactly, so a caller must count each request, including the
        // reload when the list reappears; one too many fails as well as one too few. The order is
        // request, reply, overlay: an arrived request says nothing yet about the rows.
        return TestSupport::waitFor([&] { return server.requestCount(kStaffList) == count; }) && TestSupport::repliesHandled()
               && overlayGone(s);
    }

private slots:
    void initTestCase()
    {
        server.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        // The server has to listen first, as its base URL is read right after; a result of 0 ends
        // the run here.
        QVERIFY(server.listen() != 0);
        AppConfig::instance().setBaseUrl(server.baseUrl());
        DemoAccounts::addTo(server);
        // The token of a session opened on the server lets the requests pass as the teacher's, and
        // the user info below gives the screens the same id to send.
        NSUserDefaultUtil::storeOSKToken(server.openSession(DemoAccounts::kTeacher));
        auto me = std::make_shared<BaseUserInfoBO>();
        me->userId = DemoAccounts::kTeacher;
        me->userSchoolId = DemoAccounts::kSchoolId;
        WholeUserInfoService::getInstance().setCurUserId(DemoAccounts::kTeacher);
        WholeUserInfoService::getInstance().setCurUserInfo(me);
    }
    void init()
    {
        // Animations stay off unless a case is about them, as
        // modeButtonAnswersWhileTheListSpringsBack is.
        UIAnimation::setEnabled(false);
        CommonCacheService::getInstance().clearCache();
        // Two tests put in their own school tree, and the handler would otherwise serve the tests
        // after them.
        server.removeHandler(kStaffTree);
        // The server's clock is set before the world is installed, and each later install in these
        // tests keeps that order. The screens' clock runs 30 seconds ahead, at 22:10:30, inside
        // the same minute.
        server.clock().setNow(staffWorldNow());
        world = DormCheckWorld::install(server);
        // Cleared after the install, so that the counts in a test start at 0 whatever came before
        // it.
        server.clearRequests();
        AppClock::setOverride(staffWorldNow().addSecs(30));
    }
    void cleanup()
    {
        // Switched off again here for a case that failed before its own line doing so.
        UIAnimation::setEnabled(false);
        UIPopupMenu::dismissMenu(false);
        // The screens go before the replies are drained, so late replies meet closed screens, and
        // the clock override outlives both. nav is emptied with the window, as the stack it points
        // to is gone.
        window.reset();
        nav = nullptr;
        TestSupport::drainReplies();
        AppClock::clearOverride();
    }

    // ---- the list ----

    // What "queryPara" holds after each step of a user's sequence: "mine"/"all" choose a
    // mode, "time" taps time order, "filter" confirms the filter untouched.
    void listQuery_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QJsonObject>("query");
        // An untouched filter spans today: creation times as bare days, sign times from the day's
        // first to its last minute.
        const QJsonObject dates{{"crtTimeBegin", "2026-12-14"}, {"crtTimeEnd", "2026-12-14"},
                                {"signTimeBegin", "2026-12-14 00:00"}, {"signTimeEnd", "2026-12-14 23:59"}};
        // Takes the first object by value, so the shared query pieces stay as they are; a key in
        // both takes its value from the second.
        const auto with = [](QJsonObject o, const QJsonObject& more) {
            for (auto it = more.begin(); it != more.end(); ++it) o.insert(it.key(), it.value());
            return o;
        };
        const QJsonObject user{{"userId", 20001}};
        const QJsonObject mine = with(user, {{"myType", "1"}});
        QTest::newRow("start") << QStringList() << user;
        QTest::newRow("mine") << QStringList{"mine"} << mine;
        QTest::newRow("time on") << QStringList{"time"} << with(user, {{"timeSortType", "1"}});
        // Order off means that the key is missing, not that it holds another value.
        QTest::newRow("time on and off") << QStringList{"mine", "time", "time"} << mine;
        QTest::newRow("filter keeps mode and order") << QStringList{"mine", "time", "filter"}
                                                     << with(with(mine, {{"timeSortType", "1"}}), dates);
        QTest::newRow("time keeps the filter") << QStringList{"filter", "time"} << with(with(user, dates), {{"timeSortType", "1"}});
        // The order of the steps decides: a mode chosen last starts from a bare query, while mine,
        // time, filter keeps mode, order and filter together.
        QTest::newRow("mode drops filter and order") << QStringList{"time", "filter", "mine"} << mine;
        QTest::newRow("all again") << QStringList{"mine", "filter", "all"} << user;
    }
    void listQuery()
    {
        QFETCH(QStringList, steps);
        QFETCH(QJsonObject, query);
        TeacherDormitoryMainViewController* s = openList();
        QVERIFY(listLoaded(s, 1));
        // Counts the requests expected so far. Mine, time, filter runs 1, 2, 3 and then 5, as the
        // filter's return brings a reload of its own besides the filtered query.
        int sent = 1;
        for (const QString& step : steps) {
            if (step == "mine" || step == "all") {
                s->allButton()->click();
                QVERIFY(s->isDropDownShown());
                ScreenDriver ui(window.get());
                // Row 1 of the drop-down is the own mode, row 0 the whole list; the mode change
                // also switches the time order off.
                QVERIFY(ui.tap(s->chooseTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(step == "mine" ? 1 : 0, 0))));
                QVERIFY(!s->isDropDownShown());
                QVERIFY(!s->isTimeOrderOn());
            } else if (step == "time") {
                s->timeButton()->click();
            } else if (step == "filter") {
                s->screenButton()->click();
                auto* filter = qobject_cast<TeacherDormitoryScreenDetailViewController*>(nav->topViewController());
                QVERIFY(filter);
                QVERIFY(landsOn(filter));
                filter->clickRightButSetBegin();
                QVERIFY(landsOn(s));
                ++sent;   // the appearance reloads page 1 as well
            }
            ++sent;
            QVERIFY(listLoaded(s, sent));
            // A page may come with an alert; it is taken away, whatever it says, so that the next
            // step's taps reach the list.
            if (alertOver(s)) QVERIFY(dismissAlert(s, alertOver(s)->message()));
        }
        // The query is compared both as it arrived at the server and as the screen keeps it for
        // its next page.
        QCOMPARE(lastQuery(), query);
        QCOMPARE(s->queryParaTrans(), query);
        QCOMPARE(s->allButton()->currentTitle(), s->isMineMode() ? QStringLiteral("我的发起") : QStringLiteral("全部"));
    }

    // Page 2 fails: the page number stays, and the next load-more asks for page 2 again.
    void loadMoreAfterFailureAsksTheSamePage()
    {
        TeacherDormitoryMainViewController* s = openList();
        QVERIFY(listLoaded(s, 1));
        // The teacher sees 16 checks at ten to a page: 10 rows first, 6 more with page 2, nothing
        // on page 3.
        QCOMPARE(s->arrayData().size(), 10);
        // Replaces the world's list route for all pages; the install further down puts the world's
        // own handler back.
        server.setHandler(kStaffList, [](const DevRequest&) { return DevReply::failure(5999, QStringLiteral("服务繁忙")); });
        s->loadMore();
        QVERIFY(listLoaded(s, 2));
        QCOMPARE(server.lastRequest(kStaffList)->params.value("pageNo").toInt(), 2);
        // The number counts pages received, not pages asked for, so after the failure it is 1 and
        // the next request is for 1 + 1 = 2.
        QCOMPARE(s->pageNoTrans(), 1);
        QCOMPARE(s->arrayData().size(), 10);
        server.clock().setNow(staffWorldNow());
        world = DormCheckWorld::install(server);
        s->loadMore();
        QVERIFY(listLoaded(s, 3));
        QCOMPARE(server.lastRequest(kStaffList)->params.value("pageNo").toInt(), 2);
        QVERIFY(TestSupport::waitFor([&] { return s->arrayData().size() == 16; }));
        QCOMPARE(s->pageNoTrans(), 2);
        // An empty page 3 leaves the rows and the page: the next load-more asks for page 3 again.
        s->loadMore();
        QVERIFY(listLoaded(s, 4));
        QCOMPARE(s->pageNoTrans(), 2);
        QCOMPARE(s->arrayData().size(), 16);
        s->loadMore();
        QVERIFY(listLoaded(s, 5));
        QCOMPARE(server.lastRequest(kStaffList)->params.value("pageNo").toInt(), 3);
        // Pull-to-refresh replaces the rows with page 1, quietly.
        QVERIFY(TestSupport::waitFor([&] {
            ProgressHUD* hud = ProgressHUD::HUDForView(s->view());
            return !hud || !hud->isVisible();
        }));
        ScreenDriver ui(window.get());
        // The pull asks for page 1 as the sixth request and brings the 16 rows back down to 10.
        ui.pull(s->myTableView(), 90);
        QVERIFY(listLoaded(s, 6));
        QVERIFY(TestSupport::waitFor([&] { return s->arrayData().size() == 10; }));
        QVERIFY(!alertOver(s));
    }

    // Another query (here the time order) whose page 1 fails keeps the old rows in view but
    // pages nothing on: a load-more would add the new query's page 2 to the old query's rows.
    void newQueryFailedPagesNothing()
    {
        TeacherDormitoryMainViewController* s = openList();
        QVERIFY(listLoaded(s, 1));
        QCOMPARE(s->arrayData().size(), 10);
        server.setHandler(kStaffList, [](const DevRequest&) { return DevReply::failure(5999, QStringLiteral("服务繁忙")); });
        s->timeButton()->click();
        QVERIFY(listLoaded(s, 2));
        QCOMPARE(s->arrayData().size(), 10);
        // 0 marks that the new query has no page yet. With 1 left over from the old query,
        // loadMore would go out for page 2.
        QCOMPARE(s->pageNoTrans(), 0);
        s->loadMore();
        // Nothing reaches the server (a second is plenty for the loopback).
        QVERIFY(!TestSupport::waitFor([&] { return server.requestCount(kStaffList) > 2; }, 1000));
    }

    // Another query while the old query's page 1 is still on its way: the new query's page ends
    // its own overlay (nothing spins over the rows it shows), and the old page, when it comes at
    // last, changes nothing.
    void anotherQueryEndsItsOwnOverlay()
    {
        TeacherDormitoryMainViewController* s = openList();
        QVERIFY(listLoaded(s, 1));
        // The world's handler is kept and called from the new one, so the replies hold real rows
        // and just their timing is scripted.
        const DevServer::Handler worldList = server.handler(kStaffList);
        QVERIFY(worldList);
        auto gate = std::make_shared<DevReplyGate>();
        server.setHandler(kStaffList, [worldList, gate](const DevRequest& r) {
            DevReply reply = worldList(r);
            // The time order is the mark that tells the two queries apart: request 2 without it
            // waits at the gate, request 3 with it passes.
            if (!r.params.value("queryPara").toObject().contains("timeSortType")) reply.gate = gate;
            return reply;
        });
        s->loadFirstPage();
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kStaffList) == 2; }));
        s->timeButton()->click();
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kStaffList) == 3; }));
        // Request 2 is still unanswered here, so the overlay has to end with request 3 alone.
        QVERIFY(overlayGone(s));
        const QList<qint64> shown = shownIds(s);
        QVERIFY(!shown.isEmpty());
        QVERIFY(!alertOver(s));
        gate->open();
        QVERIFY(TestSupport::repliesHandled());
        QVERIFY(TestSupport::settle());
        // The late reply holds rows in the other order; they would show here if the screen took
        // them.
        QCOMPARE(shownIds(s), shown);
        QVERIFY(overlayGone(s));
    }

    // The mode drop-down stands over the list wherever the list is scrolled: each of its two
    // rows is drawn on the window, a white panel with its title in its colour (the current
    // mode green, the other dark). Also when a loading overlay was fading over the screen
    // before the drop-down was first shown: the window painted the fade while the drop-down
    // had its size but no rows yet.
    void dropDownOverScrolledList_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<bool>("toEnd");
        QTest::addColumn<bool>("fadeBefore");
        QTest::newRow("list at its top") << 1 << false << false;
        QTest::newRow("end of page 1") << 1 << true << false;
        QTest::newRow("end of page 2") << 2 << true << false;
        QTest::newRow("list at its top, after a fade") << 1 << false << true;
        QTest::newRow("end of page 2, after a fade") << 2 << true << true;
    }
    void dropDownOverScrolledList()
    {
        QFETCH(int, pages);
        QFETCH(bool, toEnd);
        QFETCH(bool, fadeBefore);
        TeacherDormitoryMainViewController* s = openList();
        QVERIFY(listLoaded(s, 1));
        ScreenDriver ui(window.get());
        UITableView* list = s->myTableView();
        // Page 1 was request 1, so the page number is also the request count that listLoaded waits
        // for.
        for (int page = 2; page <= pages; ++page) {
            list->setContentOffset(list->maxContentOffset());
            s->loadMore();
            QVERIFY(listLoaded(s, page));
            QVERIFY(TestSupport::waitFor([&] { return s->arrayData().size() == 16; }));
        }
        // At most 40 pushes are made, so a list that does not reach its end cannot hang the test;
        // half a pixel of slack allows for a fractional offset.
        if (toEnd) {
            // A finger pushes the list up until it stops at its end.
            for (int i = 0; i < 40 && list->contentOffset().y() < list->maxContentOffset().y() - 0.5; ++i) {
                ui.scrollUp(list, 300);
                TestSupport::settle();
            }
            QVERIFY(list->contentOffset().y() > 0);
        }
        QVERIFY(TestSupport::settle());
        QVERIFY(overlayGone(s));
        if (fadeBefore) {
            ProgressHUD* hud = ProgressHUD::showHUDAddedTo(s->view(), false);
            hud->setOpacity(0.5);   // halfway through its fade
            // repaint() draws at once, with the overlay half transparent, where update() would
            // wait for the event loop and might first draw after the overlay has gone.
            window->repaint();
            hud->hideAnimated(false);
            QVERIFY(overlayGone(s));
        }
        QVERIFY(ui.tap(s->allButton()));
        QVERIFY(s->isDropDownShown());
        QVERIFY(TestSupport::settle());
        ui.screenshot(QStringLiteral("dorm_staff_list_drop_down_%1_%2").arg(pages).arg(toEnd ? "end" : "top"));
        UITableView* drop = s->chooseTableView();
        // What the window shows: the pixels painted so far, not a fresh drawing of its widgets.
        const QImage drawn = window->screen()->grabWindow(window->winId()).toImage();
        const QStringList titles{QStringLiteral("全部"), QStringLiteral("我的发起")};
        for (int row = 0; row < 2; ++row) {
            auto* cell = qobject_cast<TeacherDormitoryMainAllOrMineTableViewCell*>(
                drop->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
            QVERIFY(cell);
            QCOMPARE(cell->titleTextLabel()->text(), titles.at(row));
            // No mode has been chosen yet, so row 0, the whole list, is the current one.
            const QColor title = row == 0 ? Palette::theme() : Palette::textDark();
            // The cell's rectangle in window coordinates serves directly as pixel positions in the
            // grabbed image, which takes a screen with one device pixel per logical pixel.
            const QRect r(cell->mapTo(window.get(), QPoint()), cell->size());
            // Checked before any pixel is read, as a position outside the image has no colour to
            // compare.
            QVERIFY(QRect(QPoint(), drawn.size()).contains(r));
            // Four pixels in from the right edge at half height lies clear of the title, so the
            // panel's own colour has to show.
            QCOMPARE(drawn.pixelColor(r.right() - 4, r.center().y()), Palette::panel());
            int titlePixels = 0;
            // QRect's bottom and right are the last pixels inside it, hence the <= in both loops.
            for (int y = r.top(); y <= r.bottom(); ++y) {
                for (int x = r.left(); x <= r.right(); ++x) {
                    // Adds 1 for a pixel whose red, green and blue differ from the title's by less
                    // than 60 in sum: distances of 20, 10 and 5 count, 30, 20 and 10 do not.
                    const QColor c = drawn.pixelColor(x, y);
                    // Anti-aliased glyphs: the pixels near the title's own colour.
                    titlePixels += qAbs(c.red() - title.red()) + qAbs(c.green() - title.green())
                                       + qAbs(c.blue() - title.blue()) < 60;
                }
            }
            // More than 20 such pixels means that glyphs were painted; a row with its size but no
            // drawing stays near 0.
            QVERIFY2(titlePixels > 20, qPrintable(QStringLiteral("row %1 \"%2\" shows %3 pixels of its title")
                                                      .arg(row).arg(titles.at(row)).arg(titlePixels)));
        }
        // Both rows answer a tap: the second chooses the own mode.
        QVERIFY(ui.tap(drop->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0))));
        QVERIFY(s->isMineMode());
        QVERIFY(!s->isDropDownShown());
    }

    // Another mode's rows open at their top: "我的发起" chosen with the whole list pushed to its
    // end by a finger shows its own checks from the first, not at the old offset (which, longer
    // than the own rows, would leave them at their end); "全部" again, the same.
    void otherModeOpensAtItsTop()
    {
        TeacherDormitoryMainViewController* s = openList();
        QVERIFY(listLoaded(s, 1));
        ScreenDriver ui(window.get());
        UITableView* list = s->myTableView();
        // The first round goes from the end of the whole list to the own rows, the second from
        // their end back again.
        for (int row : {1, 0}) {
            // A finger pushes the list up until it stops at its end (pages load on the way).
            for (int i = 0; i < 40 && list->contentOffset().y() < list->maxContentOffset().y() - 0.5; ++i) {
                ui.scrollUp(list, 400);
                // A push may or may not load a page, so the current count is passed in and the
                // call just waits for replies and overlay.
                QVERIFY(listLoaded(s, server.requestCount(kStaffList)));
            }
            QVERIFY(list->contentOffset().y() > 0);
            // Read after the scrolling, as the pages loaded on the way differ with the list's
            // length.
            const int sent = server.requestCount(kStaffList);
            QVERIFY(ui.tap(s->allButton()));
            QVERIFY(ui.tap(s->chooseTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0))));
            QVERIFY(listLoaded(s, sent + 1));
            if (alertOver(s)) QVERIFY(dismissAlert(s, alertOver(s)->message()));
            QCOMPARE(s->isMineMode(), row == 1);
            QVERIFY(list->maxContentOffset().y() > list->minContentOffset().y());   // the rows could stand lower
            QCOMPARE(list->contentOffset(), list->minContentOffset());
            QVERIFY(list->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
        }
        ui.screenshot(QStringLiteral("dorm_staff_list_mode_at_top"));
    }

    // A tap on "全部 ▾" while the list still springs back from a pull past its end (its
    // load-more's overlay up, then fading) opens the drop-down at once: the tap is not lost.
    void modeButtonAnswersWhileTheListSpringsBack()
    {
        TeacherDormitoryMainViewController* s = openList();
        QVERIFY(listLoaded(s, 1));
        ScreenDriver ui(window.get());
        UITableView* list = s->myTableView();
        // Animations go on after the first page has settled, since the spring back is what the tap
        // has to meet.
        UIAnimation::setEnabled(true);
        // One long push goes past the end of page 1; that asks for page 2 and starts the spring.
        ui.scrollUp(list, 1500);
        ProgressHUD* overlay = ProgressHUD::HUDForView(s->view());   // the load-more's
        QVERIFY(overlay && overlay->isVisible());
        QVERIFY(list->isAnimatingOffset());
        // The tap goes to a point of the window, not to the button, so whatever lies over that
        // point takes it first.
        const QPoint button = s->allButton()->mapTo(window.get(), s->allButton()->rect().center());
        QVERIFY(ui.tapAt(button));
        // Noted now and verified after the animations are off again, so that the lines between run
        // whatever the outcome.
        const bool opened = s->isDropDownShown();
        QVERIFY(TestSupport::waitFor([&] { return !list->isAnimatingOffset(); }));
        UIAnimation::setEnabled(false);
        QVERIFY(opened);
        QVERIFY(listLoaded(s, 2));
        QVERIFY(TestSupport::waitFor([&] { return s->arrayData().size() == 16; }));
        // The six rows of page 2 came in under the open drop-down without closing it.
        QVERIFY(s->isDropDownShown());
    }

    // In the own mode an ended check greys both buttons, which do nothing; a revoke of an
    // open one is sent at once, reloads page 1 and then says so.
    void mineButtonsAndRevoke()
    {
        TeacherDormitoryMainViewController* s = openList();
        QVERIFY(listLoaded(s, 1));
        s->allButton()->click();
        ScreenDriver ui(window.get());
        QVERIFY(ui.tap(s->chooseTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0))));
        s->timeButton()->click();   // earliest first: the ended checks come first
        // Opening, choosing the mode and tapping the time order make three requests.
        QVERIFY(listLoaded(s, 3));
        // Tomorrow's two evening checks of the teacher (7102, 7103) stand from their publication
        // at 18:05 this evening, among her own.
        QCOMPARE(shownIds(s), QList<qint64>({7025, 7014, 7012, 7003, 7022, 7002, 7103, 7021, 7102, 7026}));
        auto* ended = qobject_cast<TeacherDormitoryMinePageTableViewCell*>(
            s->myTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
        QVERIFY(ended);
        QCOMPARE(ended->stateL()->text(), QStringLiteral("已结束"));
        // Both buttons of the ended check carry the grey, and the taps below change neither the
        // request count nor the screen.
        QCOMPARE(ended->editingButton()->backgroundColor(), Palette::pickerFrame());
        QCOMPARE(ended->cheXiaoButton()->backgroundColor(), Palette::pickerFrame());
        QVERIFY(ui.tap(ended->cheXiaoButton()));
        QVERIFY(ui.tap(ended->editingButton()));
        QVERIFY(TestSupport::settle());
        QCOMPARE(server.requestCount(kStaffDelete), 0);
        QCOMPARE(nav->topViewController(), s);
        ui.screenshot("dorm_staff_list_mine");

        // Latest first again: 7026 (not yet open) on top.
        s->timeButton()->click();
        QVERIFY(listLoaded(s, 4));
        auto* open = qobject_cast<TeacherDormitoryMinePageTableViewCell*>(
            s->myTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
        QVERIFY(open);
        QCOMPARE(s->arrayData().first().rptSignDorId.value_or(0), 7026);
        QCOMPARE(open->editingButton()->backgroundColor(), Palette::theme());
        // "编辑" opens the check in the edit mode with its row's values.
        QVERIFY(ui.tap(open->editingButton()));
        auto* edit = qobject_cast<TeacherDormitoryStartingCheckViewController*>(nav->topViewController());
        QVERIFY(edit);
        QCOMPARE(edit->statePbOrEditor, TeacherDormitoryStartingCheckViewController::kEdit);
        QCOMPARE(edit->rptSignDorId, 7026);
        // The row hands its classes on as one text of ids joined by commas, the form
        // editKeepsRange starts from.
        QCOMPARE(edit->strAgainClassId, QStringLiteral("306,320"));
        QCOMPARE(edit->timeAgainBegin, QStringLiteral("2026-12-17 21:30:00"));
        nav->popViewControllerAnimated(false);
        QVERIFY(landsOn(s));
        // Coming back is a reappearance and loads the list once more, request 5.
        QVERIFY(listLoaded(s, 5));
        // The row is looked up again, since the reload may have replaced the cell found before.
        open = qobject_cast<TeacherDormitoryMinePageTableViewCell*>(
            s->myTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
        QVERIFY(ui.tap(open->cheXiaoButton()));
        QVERIFY(alertShows(s, QStringLiteral("寝室签到撤销成功")));
        // The revoke carries the caller and the check's id and no further field; comparing the
        // whole object would show an extra one.
        QCOMPARE(server.lastRequest(kStaffDelete)->params, QJsonObject({{"userId", 20001}, {"rptSignDorId", 7026}}));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kStaffList) == 6; }));
        QCOMPARE(s->rptSignDorIdDele(), 7026);
        // An id of 0 is how the world answers for a check it no longer has.
        QVERIFY(world->check(7026).rptSignDorId == 0);
        QVERIFY(TestSupport::waitFor([&] { return !shownIds(s).contains(7026); }));
    }

    // A refused revoke shows the server's text and keeps the rows.
    void revokeRefused()
    {
        server.setHandler(kStaffDelete, [](const DevRequest&) { return DevReply::failure(5105, QStringLiteral("查寝已结束，不能修改")); });
        TeacherDormitoryMainViewController* s = openList();
        // Chosen through the screen's method, where 1 is the own mode, as row 1 of the drop-down
        // is.
        s->chooseMode(1);
        QVERIFY(listLoaded(s, 2));
        auto* row = qobject_cast<TeacherDormitoryMinePageTableViewCell*>(
            s->myTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
        QVERIFY(row);
        ScreenDriver ui(window.get());
        QVERIFY(ui.tap(row->cheXiaoButton()));
        QVERIFY(alertShows(s, QStringLiteral("查寝已结束，不能修改")));
        // A refusal brings no reload: 2 is still the opening and the mode change.
        QCOMPARE(server.requestCount(kStaffList), 2);
        QCOMPARE(s->arrayData().size(), 10);
    }

    // The world's staff routes act for the caller only: another user's id, another's check,
    // an ended check or an unknown state are refused and change nothing.
    void staffRoutesRefuse_data()
    {
        QTest::addColumn<QString>("op");
        QTest::addColumn<qint64>("code");
        // The text is a verb, in some cases with the id of the check to act on, cut off again in
        // the test; the code is the one the server has to refuse with.
        QTest::newRow("list for another user") << "list other" << qint64(5101);
        QTest::newRow("revoke the counselor's check") << "revoke 7023" << qint64(5101);
        QTest::newRow("revoke an ended check") << "revoke 7025" << qint64(5105);
        QTest::newRow("edit an ended check") << "edit 7003" << qint64(5105);
        QTest::newRow("state outside 0-2") << "state 3" << qint64(5103);
        QTest::newRow("publish without classes") << "publish none" << qint64(5103);
    }
    void staffRoutesRefuse()
    {
        QFETCH(QString, op);
        QFETCH(qint64, code);
        DormitoryServiceTool& tool = DormitoryServiceTool::shareSeverManager();
        std::optional<qint64> failed;
        // The callbacks write to these locals by reference, so the test has to stay until one of
        // them has run.
        bool succeeded = false;
        const auto done = [&] { succeeded = true; };
        const auto fail = [&](qint64 c, const QString&) { failed = c; };
        const qint64 me = DemoAccounts::kTeacher;
        // Counted beforehand, so that a publish or a revoke that went through would show in the
        // number.
        const int checks = int(world->checkIds().size());
        if (op == "list other") {
            tool.leaderCkeackDormoryGetSignDormitoryListWithPageNo(1, 10, QJsonObject{{"userId", 20002}},
                                                                   [&](const TeacherSignDorList&) { done(); }, fail);
        } else if (op.startsWith("revoke")) {
            // "revoke " is seven characters long, so mid(7) of "revoke 7023" is "7023"; "edit "
            // below takes mid(5).
            tool.leaderDeleteSignDormitoryWithUserId(me, op.mid(7).toLongLong(), done, fail);
        } else if (op.startsWith("edit")) {
            tool.leaderUpdateSignDormitoryWithUserId(me, op.mid(5).toLongLong(), "2026-12-20 21:00:00", "2026-12-20 22:00:00",
                                                     "软件2302", QJsonArray{302}, "2026-12-20", done, fail);
        } else if (op == "state 3") {
            // The entry is a real one of check 7022, which leaves the state 3 as the thing to
            // refuse.
            tool.leaderUpdateStdSignDormitoryWithUserId(me, world->entriesOf(7022).first().signDorId, 3, done, fail);
        } else {
            tool.leaderPublishSignDormitoryWithUserId(me, "2026-12-20 21:00:00", "2026-12-20 22:00:00", QString(), QJsonArray(),
                                                      "2026-12-20", done, fail);
        }
        QVERIFY(TestSupport::waitFor([&] { return succeeded || failed.has_value(); }));
        QVERIFY(!succeeded);
        QCOMPARE(*failed, code);
        QCOMPARE(int(world->checkIds().size()), checks);
        // The refused edit asked for an end at 22:00; 21:30 shows that check 7003 kept its own.
        QCOMPARE(world->check(7003).end.time(), QTime(21, 30));
    }

    // The list's filters on the server: classes, and the sign-time range on the window's start.
    void staffListFilters()
    {
        DormitoryServiceTool& tool = DormitoryServiceTool::shareSeverManager();
        QList<qint64> got;
        bool done = false;
        // The query asks for class 319 and a window that starts between 14 and 31 December; one
        // check, 7022, meets both.
        const QJsonObject query{{"userId", 20001}, {"classList", QJsonArray{319}}, {"timeSortType", "1"},
                                {"signTimeBegin", "2026-12-14 00:00"}, {"signTimeEnd", "2026-12-31 23:59"}};
        tool.leaderCkeackDormoryGetSignDormitoryListWithPageNo(
            1, 10, query,
            [&](const TeacherSignDorList& page) {
                for (const auto& r : page.rows.value_or(QList<TeacherSignDorRowsDetail>())) got << r.rptSignDorId.value_or(0);
                // Set by either callback; after a failure the list stays empty and the comparison
                // fails.
                done = true;
            },
            [&](qint64, const QString&) { done = true; });
        QVERIFY(TestSupport::waitFor([&] { return done; }));
        QCOMPARE(got, QList<qint64>({7022}));
    }

    // ---- publishing and editing ----

    // The checks in their order; nothing is sent while one refuses.
    void publishChecks()
    {
        // Published at 20:40 for the evening, once its classes' last lesson (19:00-20:40) is over:
        // a check may not meet a lesson of the classes it calls.
        const QDateTime evening(QDate(2026, 12, 14), QTime(20, 40));
        server.clock().setNow(evening);
        AppClock::setOverride(evening.addSecs(30));
        auto* s = new TeacherDormitoryStartingCheckViewController;
        // Counts the calls to the reload callback, which has to come after a successful publish
        // and not after a failed one.
        int reloads = 0;
        s->blockRelaod = [&] { ++reloads; };
        openStack({s});
        QCOMPARE(s->title(), QStringLiteral("发起签到"));
        QCOMPARE(s->strBeginTimeNum(), QStringLiteral("2026-12-14"));
        // Both times open at the current minute, so the untouched window is empty, 20:40 to 20:40.
        QCOMPARE(s->strBeginHourAndMinutes(), QStringLiteral("20:40"));
        QCOMPARE(s->strEndHourAndMinutes(), QStringLiteral("20:40"));
        QCOMPARE(s->strXuanFanwei(), QStringLiteral("点击选择范围"));
        // No range and an empty window: the range is named first.
        s->clickSend();
        QVERIFY(dismissAlert(s, QStringLiteral("请选择签到范围")));
        s->handBackClasses({staffClass(302, QStringLiteral("软件2302")), staffClass(303, QStringLiteral("计科2301"))});
        QCOMPARE(s->strXuanFanwei(), QStringLiteral("软件2302,计科2301"));
        // The window still runs from 20:40 to 20:40: equal times are refused too, not just a begin
        // after the end.
        s->clickSend();
        QVERIFY(dismissAlert(s, QStringLiteral("起始时间晚于结束时间请重新设置")));
        QCOMPARE(server.requestCount(kStaffPublish), 0);

        // End 21:00 on the wheels (her short check begins then: one person, one check at a time);
        // a tap on the table's background closes without applying.
        s->openPicker(TeacherDormitoryStartingCheckViewController::EndTime);
        QVERIFY(s->isPanelShown());
        QCOMPARE(s->pickerView()->numberOfComponents(), 2);
        // selectRow takes the row first and the wheel second: hour 21 on wheel 0, minute 0 on
        // wheel 1.
        s->pickerView()->selectRow(21, 0, false);
        s->pickerView()->selectRow(0, 1, false);
        ScreenDriver ui(window.get());
        QVERIFY(ui.tapAt(s->myTableView()->mapTo(window.get(), QPoint(100, 300))));
        QVERIFY(!s->isPanelShown());
        QCOMPARE(s->strEndHourAndMinutes(), QStringLiteral("20:40"));
        // Opened again without turning the wheels: the sure button gives 21:00, so the wheels kept
        // the rows that the background tap had not applied.
        s->openPicker(TeacherDormitoryStartingCheckViewController::EndTime);
        ui.screenshot("dorm_staff_publish_picker");
        s->clickTheSureButton();
        QCOMPARE(s->strEndHourAndMinutes(), QStringLiteral("21:00"));

        // The publish fails once: the teacher stays with every value, nothing reloads.
        server.setHandler(kStaffPublish, [](const DevRequest&) { return DevReply::failure(5103, QStringLiteral("签到范围中有不存在的班级")); });
        s->clickSend();
        QVERIFY(dismissAlert(s, QStringLiteral("签到范围中有不存在的班级")));
        QCOMPARE(nav->topViewController(), s);
        QCOMPARE(reloads, 0);
        QCOMPARE(s->strEndHourAndMinutes(), QStringLiteral("21:00"));
        QCOMPARE(s->strXuanFanwei(), QStringLiteral("软件2302,计科2301"));

        // Brings back the world's publish route after the scripted failure, at the same 20:40 on
        // its clock.
        server.clock().setNow(evening);
        world = DormCheckWorld::install(server);
        s->clickSend();
        QVERIFY(TestSupport::waitFor([&] { return reloads == 1; }));
        const QJsonObject sent = server.lastRequest(kStaffPublish)->params;
        // The whole body is compared: the times gain their seconds, the names go as one text, and
        // the classes as numbers in the order they were handed back.
        QCOMPARE(sent, QJsonObject({{"userId", 20001},
                                    {"beginTime", "2026-12-14 20:40:00"},
                                    {"endTime", "2026-12-14 21:00:00"},
                                    {"rangName", QStringLiteral("软件2302,计科2301")},
                                    {"classList", QJsonArray{302, 303}},
                                    {"signDate", "2026-12-14"}}));
        QVERIFY(landsOn(nav->viewControllers().first()));
        // Ids are numbered on from the world's last: tomorrow's evening checks, published at
        // 18:00 and 18:05, came before this one.
        const QList<qint64> ids = world->checkIds();
        const qint64 madeId = *std::max_element(ids.cbegin(), ids.cend());
        QVERIFY(madeId > DormCheckWorld::kFirstPublished);
        const DormCheckWorld::Check made = world->check(madeId);
        QCOMPARE(made.staffUserId, DemoAccounts::kTeacher);
        QCOMPARE(made.classIds, QList<qint64>({302, 303}));
        // One entry per student of the two classes' rosters (three each).
        QCOMPARE(world->entriesOf(madeId).size(), 6);
    }

    // An edit keeps the check's range as texts; a failed edit keeps the teacher on the screen.
    void editKeepsRange()
    {
        auto* s = new TeacherDormitoryStartingCheckViewController;
        // The values are set before openStack, since the screen builds its texts from them when it
        // opens.
        s->statePbOrEditor = TeacherDormitoryStartingCheckViewController::kEdit;
        s->rptSignDorId = 7021;
        s->timeAgainBegin = QStringLiteral("2026-12-15 21:40:00");
        s->timeAgainEnd = QStringLiteral("2026-12-15 22:30:00");
        s->strAgainFanwei = QStringLiteral("软件2302,计科2301");
        s->strAgainClassId = QStringLiteral("302,303");
        int reloads = 0;
        s->blockRelaod = [&] { ++reloads; };
        openStack({s});
        QCOMPARE(s->title(), QStringLiteral("编辑签到"));
        QCOMPARE(s->strBeginTimeNum(), QStringLiteral("2026-12-15"));
        QCOMPARE(s->strBeginHourAndMinutes(), QStringLiteral("21:40"));
        QCOMPARE(s->strEndHourAndMinutes(), QStringLiteral("22:30"));
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(QStringLiteral("软件2302,计科2301")));
        ui.screenshot("dorm_staff_edit");

        server.setHandler(kStaffUpdate, [](const DevRequest&) { return DevReply::failure(5105, QStringLiteral("查寝已结束，不能修改")); });
        s->clickSend();
        // The screen shows its own text for a failed edit, not the reason that the server gave.
        QVERIFY(dismissAlert(s, QStringLiteral("查寝活动信息修改失败")));
        QCOMPARE(nav->topViewController(), s);
        QCOMPARE(reloads, 0);

        server.clock().setNow(staffWorldNow());
        world = DormCheckWorld::install(server);
        s->clickSend();
        QVERIFY(TestSupport::waitFor([&] { return reloads == 1; }));
        const QJsonObject sent = server.lastRequest(kStaffUpdate)->params;
        // Ids split from the text stay texts: "302" and "303" go out as JSON strings, where
        // publishing sends the numbers 302 and 303. The two forms are not equal in a comparison of
        // JSON values.
        QCOMPARE(sent.value("classList").toArray(), QJsonArray({"302", "303"}));
        QCOMPARE(sent.value("rptSignDorId").toInt(), 7021);
        QCOMPARE(sent.value("beginTime").toString(), QStringLiteral("2026-12-15 21:40:00"));
        QCOMPARE(sent.value("rangName").toString(), QStringLiteral("软件2302,计科2301"));
        QVERIFY(landsOn(nav->viewControllers().first()));
    }

    // A window that does not read opens at today and the current minute; a range chosen
    // again with nothing in it stops the send.
    void editWithUnreadableWindow()
    {
        // At 20:00:30 the window has to open at 20:00, with the seconds dropped.
        AppClock::setOverride(QDateTime(QDate(2026, 12, 14), QTime(20, 0, 30)));
        auto* s = new TeacherDormitoryStartingCheckViewController;
        s->statePbOrEditor = TeacherDormitoryStartingCheckViewController::kEdit;
        // One text is no date and the other is empty; the begin falls back to the day and minute
        // of the clock above.
        s->timeAgainBegin = QStringLiteral("明天晚上");
        s->timeAgainEnd = QString();
        s->strAgainClassId = QStringLiteral("302");
        openStack({s});
        QCOMPARE(s->strBeginTimeNum(), QStringLiteral("2026-12-14"));
        QCOMPARE(s->strBeginHourAndMinutes(), QStringLiteral("20:00"));
        // The empty hand-back replaces class 302 that the check came with, so there is no range
        // left to send.
        s->handBackClasses({});
        QCOMPARE(s->strXuanFanwei(), QStringLiteral("请选择范围"));
        s->clickSend();
        QVERIFY(dismissAlert(s, QStringLiteral("请选择签到范围")));
        QCOMPARE(server.requestCount(kStaffUpdate), 0);
    }

    // ---- the filter ----

    void filterResult()
    {
        auto* s = new TeacherDormitoryScreenDetailViewController;
        // The filter gets the list's current query and has to give back the keys it does not own,
        // here userId and myType, unchanged.
        const QJsonObject query{{"userId", 20001}, {"myType", "1"}, {"classList", QJsonArray{301}}};
        s->setQueryParaDict(query);
        // A list and not a single value, so that no call and two calls can be told apart.
        QList<QJsonObject> handed;
        s->blockDict = [&](const QJsonObject& q) { handed << q; };
        openStack({s});
        ScreenDriver ui(window.get());
        QVERIFY(ui.waitForText(QStringLiteral("2026年12月14日")));
        ui.screenshot("dorm_staff_filter");
        // "返回" hands nothing back.
        nav->popViewControllerAnimated(false);
        QVERIFY(handed.isEmpty());

        s = new TeacherDormitoryScreenDetailViewController;
        s->setQueryParaDict(query);
        s->blockDict = [&](const QJsonObject& q) { handed << q; };
        nav->pushViewController(s, false);
        QVERIFY(landsOn(s));
        // An empty choice leaves the incoming class list alone: 301 is still in the query handed
        // back, although the text asks for a range.
        s->handBackClasses({});
        QCOMPARE(s->signRangeText(), QStringLiteral("请选择范围"));
        s->clickRightButSetBegin();
        QCOMPARE(handed.size(), 1);
        QCOMPARE(handed.first(), QJsonObject({{"userId", 20001}, {"myType", "1"}, {"classList", QJsonArray{301}},
                                              {"crtTimeBegin", "2026-12-14"}, {"crtTimeEnd", "2026-12-14"},
                                              {"signTimeBegin", "2026-12-14 00:00"}, {"signTimeEnd", "2026-12-14 23:59"}}));

        s = new TeacherDormitoryScreenDetailViewController;
        s->setQueryParaDict(query);
        s->blockDict = [&](const QJsonObject& q) { handed << q; };
        nav->pushViewController(s, false);
        QVERIFY(landsOn(s));
        // Three classes replace 301, and the list keeps the order in which they came: 305, 302,
        // 319.
        s->handBackClasses({staffClass(305, "网络2301"), staffClass(302, "软件2302"), staffClass(319, "机制2301")});
        QCOMPARE(s->signRangeText(), QStringLiteral("网络2301,软件2302,机制2301"));
        // The sign end: 2026-02-28 on the wheels.
        s->openField(TeacherDormitoryScreenDetailViewController::SignEnd);
        // The turned wheel is reported to the screen by hand in the next line. Row 1 is February,
        // so the day wheel then ends at 28, which is row 27.
        s->pickerView()->selectRow(1, 1, false);
        s->pickerViewDidSelectRow(s->pickerView(), 1, 1);
        s->pickerView()->selectRow(27, 2, false);
        s->chooseThePickerViewStringClickedWithButton();
        QCOMPARE(s->fieldText(TeacherDormitoryScreenDetailViewController::SignEnd), QStringLiteral("2026年02月28日"));
        s->clickRightButSetBegin();
        QCOMPARE(handed.size(), 2);
        QCOMPARE(handed.last().value("classList").toArray(), QJsonArray({305, 302, 319}));
        // A sign end runs to the last minute of its day, a sign begin starts at the first.
        QCOMPARE(handed.last().value("signTimeEnd").toString(), QStringLiteral("2026-02-28 23:59"));
        QCOMPARE(handed.last().value("signTimeBegin").toString(), QStringLiteral("2026-12-14 00:00"));
    }

    void dayLists_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("last");
        // The four Februaries cover the leap year rule: 2024 divides by 4, 2026 does not, 2000
        // divides by 400, and 2100 divides by 100 but not by 400.
        QTest::newRow("february 2024") << 2024 << "02" << "29";
        QTest::newRow("february 2026") << 2026 << "02" << "28";
        QTest::newRow("february 2000") << 2000 << "02" << "29";
        QTest::newRow("february 2100") << 2100 << "02" << "28";
        QTest::newRow("april") << 2026 << "04" << "30";
        QTest::newRow("december") << 2026 << "12" << "31";
    }
    void dayLists()
    {
        QFETCH(int, year);
        QFETCH(QString, month);
        QFETCH(QString, last);
        const QStringList days = DormDateWheel::days(year, month);
        QCOMPARE(days.first(), QStringLiteral("01"));
        QCOMPARE(days.last(), last);
        // The year wheel holds just the year of the date it is given.
        QCOMPARE(DormDateWheel::years(QDate(year, 5, 1)), QStringList{QString::number(year)});
    }

    // A day past the new month's end falls back to its last day; the wheels keep their rows.
    void filterDayFallsBack()
    {
        auto* s = new TeacherDormitoryScreenDetailViewController;
        openStack({s});
        s->openField(TeacherDormitoryScreenDetailViewController::PublishBegin);
        // One year, and below it the 31 days of December, the month of the clock's today.
        QCOMPARE(s->pickerView()->numberOfRowsInComponent(0), 1);
        QCOMPARE(s->pickerView()->numberOfRowsInComponent(2), 31);
        // Day 31 is on row 30 and April on row 3. April has 30 days, so the day wheel shrinks and
        // its choice moves to row 29, day 30.
        s->pickerView()->selectRow(30, 2, false);
        s->pickerView()->selectRow(3, 1, false);
        s->pickerViewDidSelectRow(s->pickerView(), 3, 1);
        QCOMPARE(s->pickerView()->numberOfRowsInComponent(2), 30);
        QCOMPARE(s->pickerView()->selectedRowInComponent(2), 29);
        s->chooseThePickerViewStringClickedWithButton();
        QCOMPARE(s->fieldText(0), QStringLiteral("2026年04月30日"));
        QCOMPARE(s->fieldValue(0), QStringLiteral("2026-04-30"));
        s->openField(TeacherDormitoryScreenDetailViewController::SignBegin);
        // The wheels serve both fields and stay where the last one left them, so 30 April is
        // applied to the sign begin without a turn.
        QCOMPARE(s->pickerView()->selectedRowInComponent(1), 3);
        s->chooseThePickerViewStringClickedWithButton();
        // The same day reads differently by field: the publish date is a bare day, the sign begin
        // carries a clock time.
        QCOMPARE(s->fieldValue(2), QStringLiteral("2026-04-30 00:00"));
    }

    // ---- the range chooser ----

    // Steps: "oN" taps row N (opens or closes an academy), "cN" taps row N's choose button.
    void rangeChoices_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<qint64>>("chosen");
        QTest::addColumn<QStringList>("academyStates");   // of the two academies, "get"/"unGet"
        // The 22 classes of the first academy, in the order that choosing the whole academy gives.
        // While it is open they fill rows 1 to 22, which puts the second academy on row 23 and
        // class 319 on row 24.
        const QList<qint64> first = {301, 302, 303, 304, 305, 306, 307, 308, 309, 310, 311,
                                     312, 313, 314, 315, 316, 317, 318, 361, 362, 363, 364};
        QTest::newRow("academy") << QStringList{"c0"} << first << QStringList{"get", "unGet"};
        QTest::newRow("academy twice") << QStringList{"c0", "c0"} << QList<qint64>() << QStringList{"unGet", "unGet"};
        QTest::newRow("class chooses its academy") << QStringList{"o0", "c3", "c1"} << QList<qint64>{303, 301}
                                                   << QStringList{"get", "unGet"};
        // Class and academy marks are tied one way: choosing a class marks its academy, taking the
        // class out again leaves the mark. That is why c0 after a class clears first and takes all
        // classes at the second tap.
        QTest::newRow("class out keeps the academy") << QStringList{"o0", "c2", "c2"} << QList<qint64>()
                                                     << QStringList{"get", "unGet"};
        QTest::newRow("academy after a class clears it") << QStringList{"o0", "c2", "c0"} << QList<qint64>()
                                                          << QStringList{"unGet", "unGet"};
        QTest::newRow("and a second tap takes all") << QStringList{"o0", "c2", "c0", "c0"} << first
                                                    << QStringList{"get", "unGet"};
        QTest::newRow("upper academy of two open") << QStringList{"o0", "o23", "c24", "c5"} << QList<qint64>{319, 305}
                                                   << QStringList{"get", "get"};
        QTest::newRow("lower academy only") << QStringList{"o0", "o23", "c24"} << QList<qint64>{319}
                                            << QStringList{"unGet", "get"};
        QTest::newRow("closing keeps the choice") << QStringList{"o0", "c1", "o0", "o0"} << QList<qint64>{301}
                                                  << QStringList{"get", "unGet"};
    }
    void rangeChoices()
    {
        QFETCH(QStringList, steps);
        QFETCH(QList<qint64>, chosen);
        QFETCH(QStringList, academyStates);
        auto* s = new TeacherDormitoryScreenTheSignRangeDetailViewController;
        // The stale entry tells an empty hand-back from none at all; clickDone has to replace it
        // even when nothing was chosen.
        QList<ClassBO> handed{staffClass(1, "stale")};
        s->blockArray = [&](const QList<ClassBO>& list) { handed = list; };
        openStack({s});
        QVERIFY(TestSupport::waitFor([&] { return s->rows().size() >= 2; }));
        QCOMPARE(s->title(), QStringLiteral("选择签到范围"));
        for (const QString& step : steps) {
            // A step is a letter and a row number, counted among the rows on show when the step
            // runs: the row of "o23" is there because the first academy was opened before.
            const int row = step.mid(1).toInt();
            if (step.startsWith('o')) s->tapRow(row);
            else s->chooseRow(row);
        }
        QCOMPARE(staffIds(s->arrayToSever()), chosen);
        int academy = 0;
        for (int r = 0; r < s->rows().size() && academy < 2; ++r) {
            // A class row has a classIndex of 0 or more; what is left are the academies, met in
            // their order.
            if (s->rows().at(r).classIndex >= 0) continue;
            QCOMPARE(s->stateOfRow(r)->isChoose, academyStates.value(academy++));
        }
        // Just the case that closes and reopens ends with o0; row 1 is then class 301.
        if (steps.last() == "o0") {
            // Opened again: the classes show their kept state.
            QCOMPARE(s->stateOfRow(1)->isChoose, QStringLiteral("get"));
        }
        ScreenDriver ui(window.get());
        ui.screenshot("dorm_staff_range");
        s->clickDone();
        QCOMPARE(staffIds(handed), chosen);
    }

    // The choose button of a shown class row, tapped as a finger does; an empty tree hands
    // back an empty list.
    void rangeButtonsAndEmptyTree()
    {
        auto* s = new TeacherDormitoryScreenTheSignRangeDetailViewController;
        openStack({s});
        QVERIFY(TestSupport::waitFor([&] { return s->rows().size() >= 2; }));
        QVERIFY(overlayGone(s));
        ScreenDriver ui(window.get());
        QVERIFY(ui.tap(s->myTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0))));
        QVERIFY(TestSupport::waitFor([&] { return s->rows().size() > 3; }));
        // Row 0 is the academy and row 1 class 301, so row 2 is 302. The tap goes to the button
        // inside the row, not to the row.
        auto* cls = qobject_cast<LeaderChooseClassChildTableViewCell*>(
            s->myTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(2, 0)));
        QVERIFY(cls);
        QVERIFY(ui.tap(cls->chooseBtn()));
        QCOMPARE(staffIds(s->arrayToSever()), QList<qint64>{302});

        // The tree loaded by the first screen has to leave the cache before the next one can
        // receive the empty tree.
        CommonCacheService::getInstance().clearCache();
        server.setHandler(kStaffTree, [](const DevRequest&) { return DevReply::success(QJsonObject{{"schoolTree", QJsonObject{}}}); });
        auto* empty = new TeacherDormitoryScreenTheSignRangeDetailViewController;
        QList<ClassBO> handed{staffClass(1, "stale")};
        empty->blockArray = [&](const QList<ClassBO>& list) { handed = list; };
        nav->pushViewController(empty, false);
        QVERIFY((TestSupport::waitFor([&] { return server.requestCount(kStaffTree) >= 1; }) && TestSupport::repliesHandled()));
        QCOMPARE(empty->rows().size(), 0);
        empty->clickDone();
        QVERIFY(handed.isEmpty());
    }

    // ---- the results ----

    void rateText_data()
    {
        QTest::addColumn<qint64>("sign");
        QTest::addColumn<qint64>("should");
        QTest::addColumn<QString>("text");
        // No students expected would mean dividing by zero; the text is fixed at 0%.
        QTest::newRow("none expected") << qint64(0) << qint64(0) << "0%";
        QTest::newRow("1 of 3") << qint64(1) << qint64(3) << "33%";
        QTest::newRow("2 of 3") << qint64(2) << qint64(3) << "67%";
        QTest::newRow("30 of 30") << qint64(30) << qint64(30) << "100%";
        // Exact halves go down, 37.5 to 37 as well as 12.5 to 12, so neither rounding up nor
        // rounding to even would pass.
        QTest::newRow("1 of 8") << qint64(1) << qint64(8) << "12%";
        QTest::newRow("3 of 8") << qint64(3) << qint64(8) << "37%";
        QTest::newRow("5 of 8") << qint64(5) << qint64(8) << "62%";
    }
    void rateText()
    {
        QFETCH(qint64, sign);
        QFETCH(qint64, should);
        QFETCH(QString, text);
        QCOMPARE(TeacherDormitoryCheckHistoryClassSecondTableViewCell::rateText(sign, should), text);
    }

    // Class sums are asked on every opening and never on closing; the open academies and
    // their class rows survive the reload of a reappearance.
    void resultsOpenAndReload()
    {
        auto* s = new TeacherDormitoryClassListViewController;
        s->rptSignDorId = DormCheckWorld::kStaffOpenCheck;
        openStack({s});
        QVERIFY(TestSupport::waitFor([&] { return s->fatherArrayData().size() == 2; }));
        QCOMPARE(s->title(), QStringLiteral("签到历史"));
        UIExpandableTableView* table = s->myTableView();
        ScreenDriver ui(window.get());
        // Waits until the academy has a cell and no visible overlay stands over the screen, then
        // looks the cell up again for the tap, as a reload may replace it in between.
        const auto tapAcademy = [&](int row) {
            QVERIFY(TestSupport::waitFor([&] {
                ProgressHUD* hud = ProgressHUD::HUDForView(s->view());
                return table->cellForRow(NSIndexPath::indexPathForRow(row, 0)) != nullptr && (!hud || !hud->isVisible());
            }));
            QVERIFY(ui.tap(table->cellForRow(NSIndexPath::indexPathForRow(row, 0))));
        };
        tapAcademy(1);
        QVERIFY(TestSupport::waitFor([&] { return s->arraySecondArray().value(1).size() == 1; }));
        QCOMPARE(server.requestCount(kStaffClasses), 1);
        QCOMPARE(server.lastRequest(kStaffClasses)->params.value("orgId").toInt(), 12);
        // The count stays at 1 when the tap closes and goes to 2 when the next one opens; the
        // classes loaded before are not reused in place of a request.
        tapAcademy(1);
        QVERIFY(TestSupport::settle());
        QCOMPARE(server.requestCount(kStaffClasses), 1);
        QVERIFY(!s->arrayRows().contains(1));
        tapAcademy(1);
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kStaffClasses) == 2; }));
        tapAcademy(0);
        QVERIFY((TestSupport::waitFor([&] { return server.requestCount(kStaffClasses) == 3; }) && TestSupport::repliesHandled()));
        QVERIFY(TestSupport::waitFor([&] { return table->numberOfSubRowsShown(NSIndexPath::indexPathForRow(0, 0)) == 1; }));
        auto* cls = qobject_cast<TeacherDormitoryCheckHistoryClassSecondTableViewCell*>(
            table->cellForSubRow(NSIndexPath::indexPathForRow(0, 0), 0));
        QVERIFY(cls);
        QCOMPARE(cls->currentNameL()->text(), QStringLiteral("计科2301"));
        ui.screenshot("dorm_staff_results");

        // Away and back: academies load again, the two stay open, no class sums are asked.
        auto* other = new UIViewController;
        nav->pushViewController(other, false);
        QVERIFY(landsOn(other));
        nav->popViewControllerAnimated(false);
        QVERIFY(landsOn(s));
        QVERIFY((TestSupport::waitFor([&] { return server.requestCount(kStaffAcademies) == 2; }) && TestSupport::repliesHandled()));
        QCOMPARE(server.requestCount(kStaffClasses), 3);
        QVERIFY(table->isExpanded(NSIndexPath::indexPathForRow(0, 0)));
        QVERIFY(table->isExpanded(NSIndexPath::indexPathForRow(1, 0)));
        // The class row is back in the table without a request, taken from what the screen kept.
        QCOMPARE(table->numberOfSubRowsShown(NSIndexPath::indexPathForRow(1, 0)), 1);

        // A failed class sums request keeps the rows.
        server.setHandler(kStaffClasses, [](const DevRequest&) { return DevReply::failure(5999, QStringLiteral("服务繁忙")); });
        // Two taps, as academy 0 is open: close without a request, then open with the fourth,
        // which is the one that fails.
        tapAcademy(0);
        tapAcademy(0);
        QVERIFY((TestSupport::waitFor([&] { return server.requestCount(kStaffClasses) == 4; }) && TestSupport::repliesHandled()));
        QCOMPARE(s->arraySecondArray().value(0).size(), 1);
        QVERIFY(s->arrayRows().contains(0));
    }

    // Failed academy sums: the alert's "确定" goes back to the list.
    void resultsFailureGoesBack()
    {
        server.setHandler(kStaffAcademies, [](const DevRequest&) { return DevReply::failure(5104, QStringLiteral("查寝活动不存在")); });
        auto* s = new TeacherDormitoryClassListViewController;
        // Any id does, as the handler above refuses whatever is asked.
        s->rptSignDorId = 1;
        openStack({s});
        QVERIFY(dismissAlert(s, QStringLiteral("查寝活动不存在")));
        // The lowest screen of the stack stands in for the list.
        QVERIFY(landsOn(nav->viewControllers().first()));
    }

    // An academy opened, then 搜索 tapped while its classes load, and the request fails: back on
    // the list (which loads the academies again), the failure's text shows; the academy stays
    // open with the rows it had.
    void classesFailureUnderTheSearchShowsOnReturn()
    {
        auto* s = new TeacherDormitoryClassListViewController;
        s->rptSignDorId = DormCheckWorld::kStaffOpenCheck;
        openStack({s});
        QVERIFY(TestSupport::waitFor([&] { return s->fatherArrayData().size() == 2; }));
        QVERIFY(overlayGone(s));
        // With the reply held at the gate the order is fixed: the search is on top before the
        // failure arrives, so the results screen is covered when it learns of it.
        auto gate = std::make_shared<DevReplyGate>();
        server.setHandler(kStaffClasses, [gate](const DevRequest&) {
            DevReply reply = DevReply::failure(5999, QStringLiteral("服务繁忙"));
            reply.gate = gate;
            return reply;
        });
        ScreenDriver ui(window.get());
        QVERIFY(ui.tap(s->myTableView()->cellForRow(NSIndexPath::indexPathForRow(0, 0))));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kStaffClasses) == 1; }));
        QVERIFY(ui.tapText(QStringLiteral("搜索")));
        auto* search = qobject_cast<TeacherDormitorySearcheResultListShowViewController*>(nav->topViewController());
        QVERIFY(search && landsOn(search));
        gate->open();
        QVERIFY(TestSupport::repliesHandled());
        QVERIFY(TestSupport::settle());
        // Taken before the pop, so that the reload of the returning screen counts as one more.
        const int academies = server.requestCount(kStaffAcademies);
        QVERIFY(search->popIfOnTop(false));
        QVERIFY(landsOn(s));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kStaffAcademies) == academies + 1; }));
        QVERIFY(ui.waitForText(QStringLiteral("服务繁忙")));
        // Both have to hold at the end: the academy still open and the results still on top, where
        // a failure of the academies themselves leaves the screen, as resultsFailureGoesBack
        // shows.
        QVERIFY(s->arrayRows().contains(0));
        QCOMPARE(nav->topViewController(), s);
    }

    // The class search: case-insensitive "contains", all classes for an empty text, and the
    // search key loads the tree again.
    void classSearch()
    {
        // Three classes under one academy, grade and major: two names hold "java" in different
        // case, the middle one does not.
        const QJsonObject tree{{"schoolTree",
                                QJsonObject{{"academyList",
                                             QJsonArray{QJsonObject{
                                                 {"academyId", 11},
                                                 {"academyName", "学院"},
                                                 {"gradeList", QJsonArray{QJsonObject{
                                                                   {"gradeId", 1},
                                                                   {"majorList", QJsonArray{QJsonObject{
                                                                                     {"majorId", 2},
                                                                                     {"classList", QJsonArray{
                                                                                          QJsonObject{{"classId", 401}, {"className", "Java一班"}},
                                                                                          QJsonObject{{"classId", 402}, {"className", "网络2301"}},
                                                                                          QJsonObject{{"classId", 403}, {"className", "JAVA二班"}}}}}}}}}}}}}}}};
        server.setHandler(kStaffTree, [tree](const DevRequest&) { return DevReply::success(tree); });
        auto* s = new TeacherDormitorySearcheResultListShowViewController;
        s->rptSignDorId = DormCheckWorld::kStaffOpenCheck;
        openStack({s});
        QVERIFY(TestSupport::waitFor([&] { return s->arraySourceData().size() == 3; }));
        QCOMPARE(s->title(), QStringLiteral("搜索结果"));
        QVERIFY(TestSupport::waitFor([&] { return s->searchBar()->isFirstResponder(); }));
        QVERIFY(s->searchBar()->showsCancelButton());
        s->searchBar()->setText(QStringLiteral("java"));
        QCOMPARE(staffIds(s->arraySourceData()), QList<qint64>({401, 403}));
        ScreenDriver ui(window.get());
        ui.screenshot("dorm_staff_search");
        // Emptying the cache makes the search key's load visible as a request. The bar still holds
        // "java", so the reloaded tree is filtered again before it is compared.
        const int trees = server.requestCount(kStaffTree);
        CommonCacheService::getInstance().clearCache();
        s->searchBarSearchButtonClicked(s->searchBar());
        QVERIFY((TestSupport::waitFor([&] { return server.requestCount(kStaffTree) == trees + 1; }) && TestSupport::repliesHandled()));
        QCOMPARE(staffIds(s->arraySourceData()), QList<qint64>({401, 403}));
        s->searchBar()->setText(QString());
        QCOMPARE(s->arraySourceData().size(), 3);
        // A class outside the check: an empty list and "没有获取到数据".
        QVERIFY(overlayGone(s));
        // Row 1 of the unfiltered list is class 402; with "java" still in the bar it would be 403.
        QVERIFY(ui.tap(s->myTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0))));
        auto* students = qobject_cast<TeacherDormitoryCheckDetailViewController*>(nav->topViewController());
        QVERIFY(students);
        QCOMPARE(students->classId, 402);
        QVERIFY(alertShows(students, QStringLiteral("没有获取到数据")));
        QVERIFY(students->arrayAllData().isEmpty());
    }

    // "取消" leaves the search: pushed, back to the screen under it; the first screen of a stack
    // presented for it, the whole stack goes (it has nothing under it to go back to).
    void classSearchCancel_data()
    {
        QTest::addColumn<bool>("presented");
        QTest::newRow("pushed") << false;
        QTest::newRow("first of a presented stack") << true;
    }
    void classSearchCancel()
    {
        QFETCH(bool, presented);
        openStack({});
        UIViewController* root = nav->viewControllers().first();
        auto* s = new TeacherDormitorySearcheResultListShowViewController;
        // Presented, the search is the first screen of its own stack; pushed, it has root below
        // it.
        if (presented) root->presentViewController(new UINavigationController(s), false);
        else nav->pushViewController(s, false);
        QVERIFY(TestSupport::waitFor([&] { return s->isViewLoaded() && s->searchBar()->isFirstResponder(); }));
        QVERIFY(overlayGone(s));
        ScreenDriver ui(window.get());
        QVERIFY(ui.tap(s->searchBar()->cancelButton()));
        // For the pushed search nothing is presented from the start, for the presented one root
        // stays on top of its own stack; one half of the condition is the real wait in each case.
        QVERIFY(TestSupport::waitFor([&] { return !root->presentedViewController() && nav->topViewController() == root; }));
        QVERIFY(landsOn(root));
        QCOMPARE(nav->viewControllers().size(), 1);
    }

    // ---- the students ----

    void studentsTabsAndChange()
    {
        auto* s = new TeacherDormitoryCheckDetailViewController;
        s->rptSignDorId = DormCheckWorld::kStaffOpenCheck;
        s->classId = 303;
        openStack({s});
        QVERIFY(TestSupport::waitFor([&] { return s->arrayAllData().size() == 3; }));
        QVERIFY(overlayGone(s));
        // -1 asks for students of any state; the split into tabs is then made by the screen.
        QCOMPARE(server.lastRequest(kStaffStudents)->params.value("signStatus").toInt(), -1);
        // The split, with a state outside 0-2 only under "应签到".
        const QList<DormCheckWorld::Entry> entries = world->entriesOf(DormCheckWorld::kStaffOpenCheck);
        // The expected numbers are counted from the world's entries, by state: 1 signed, 0 open, 2
        // on leave.
        int signedCount = 0, open = 0, leave = 0, other = 0;
        for (const auto& e : entries) {
            if (e.classId != 303) continue;
            if (e.signStatus == 1) ++signedCount;
            else if (e.signStatus == 0) ++open;
            else if (e.signStatus == 2) ++leave;
            else ++other;
        }
        QCOMPARE(other, 1);
        QCOMPARE(s->arraySignData().size(), signedCount);
        QCOMPARE(s->arrayUnSignData().size(), open);
        QCOMPARE(s->arrayQingJiaData().size(), leave);
        // Three students came, one in a state outside the tabs, so the three lists hold 3 - 1 = 2.
        QCOMPARE(s->arraySignData().size() + s->arrayUnSignData().size() + s->arrayQingJiaData().size(), 2);
        // The menu below needs an unsigned student to tap.
        QVERIFY(open >= 1);

        ScreenDriver ui(window.get());
        QVERIFY(ui.tap(s->tabButton(TeacherDormitoryCheckDetailViewController::UnSign)));
        QCOMPARE(s->clickType(), int(TeacherDormitoryCheckDetailViewController::UnSign));
        QCOMPARE(s->arrayDataSource().size(), open);
        QCOMPARE(s->tabButton(2)->titleColorForState(), Palette::theme());
        auto* row = qobject_cast<TeacherDormitoryCheckDetailTableViewCell*>(
            s->myTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)));
        QVERIFY(row);
        QCOMPARE(row->signTimeTextL()->text(), QStringLiteral("未签到"));
        QCOMPARE(row->signTimeTextL()->textColor(), Palette::alarm());
        // Noted before the change, since the reload takes the student out of this list.
        const qint64 student = s->arrayDataSource().first().signDorId.value_or(0);
        QVERIFY(ui.tap(row));
        UIPopupMenu* menu = UIPopupMenu::current();
        QVERIFY(menu);
        QStringList titles;
        for (const auto& item : menu->items()) titles << item.title;
        QCOMPARE(titles, QStringList({"请假", "未签到", "已签到"}));
        ui.screenshot("dorm_staff_students_menu");
        const int loads = server.requestCount(kStaffStudents);
        // The menu's order is not the order of the states: item 2 is 已签到, which goes out as
        // signStatus 1.
        menu->chooseItem(2);
        QVERIFY(alertShows(s, QStringLiteral("签到状态修改成功")));
        QCOMPARE(server.lastRequest(kStaffChange)->params,
                 QJsonObject({{"userId", 20001}, {"signDorId", student}, {"signStatus", 1}}));
        QVERIFY((TestSupport::waitFor([&] { return server.requestCount(kStaffStudents) == loads + 1; }) && TestSupport::repliesHandled()));
        // The reload keeps the chosen tab, so the student disappears from the rows in view instead
        // of the tab going back to the start.
        QCOMPARE(s->clickType(), int(TeacherDormitoryCheckDetailViewController::UnSign));
        // The reload's reply, not its request, empties the row (a slow machine sees them apart).
        QVERIFY(TestSupport::waitFor([&] { return s->arrayDataSource().size() == open - 1; }));
        QCOMPARE(world->entry(student).signStatus, 1);
    }

    // A tab chosen while the class is on its way: the reply shows that tab's students, not all
    // of them under another tab's mark.
    void studentsOfATabChosenBeforeTheReply_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<qint64>("state");
        // Each case names the tab and the state its students have, as the screen's tab constants
        // and the server's states are separate numbers.
        QTest::newRow("已签到") << int(TeacherDormitoryCheckDetailViewController::Sign) << qint64(1);
        QTest::newRow("未签到") << int(TeacherDormitoryCheckDetailViewController::UnSign) << qint64(0);
        QTest::newRow("请假") << int(TeacherDormitoryCheckDetailViewController::Leave) << qint64(2);
    }
    void studentsOfATabChosenBeforeTheReply()
    {
        QFETCH(int, tab);
        QFETCH(qint64, state);
        auto gate = std::make_shared<DevReplyGate>();
        // The world's own reply is used, held back by the gate, so that the tab is chosen while no
        // student has arrived yet.
        const DevServer::Handler students = server.handler(kStaffStudents);
        QVERIFY(students);
        server.setHandler(kStaffStudents, [gate, students](const DevRequest& r) {
            DevReply reply = students(r);
            reply.gate = gate;
            return reply;
        });
        auto* s = new TeacherDormitoryCheckDetailViewController;
        s->rptSignDorId = DormCheckWorld::kStaffOpenCheck;
        s->classId = 303;
        openStack({s});
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kStaffStudents) == 1; }));
        s->clickTab(tab);
        gate->open();
        QVERIFY(TestSupport::waitFor([&] { return s->arrayAllData().size() == 3; }));
        QStringList expected;
        // Built from the world in its order; the names must match one by one, so students of other
        // states cannot hide in the right number of rows.
        for (const auto& e : world->entriesOf(DormCheckWorld::kStaffOpenCheck))
            if (e.classId == 303 && e.signStatus == state) expected << e.stdName;
        QCOMPARE(s->clickType(), tab);
        UITableView* table = s->myTableView();
        QStringList shown;
        // The names are read from the cells, as an array could hold the right students while the
        // table shows others.
        for (int row = 0; row < table->numberOfRowsInSection(0); ++row) {
            auto* cell = qobject_cast<TeacherDormitoryCheckDetailTableViewCell*>(
                table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
            QVERIFY(cell);
            shown << cell->currentName()->text();
        }
        QCOMPARE(shown, expected);
    }

    // Every screen closed while its first reply is on the way: the late replies are dropped.
    void closingWithRepliesInFlight()
    {
        openStack({});
        // Functions and not finished screens: each screen is built in its own round, just before
        // its push.
        const QList<std::function<UIViewController*()>> makers = {
            [] { return new TeacherDormitoryMainViewController; },
            [] { return new TeacherDormitoryScreenTheSignRangeDetailViewController; },
            [] {
                auto* s = new TeacherDormitoryClassListViewController;
                s->rptSignDorId = DormCheckWorld::kStaffOpenCheck;
                return s;
            },
            [] { return new TeacherDormitorySearcheResultListShowViewController; },
            [] {
                auto* s = new TeacherDormitoryCheckDetailViewController;
                s->rptSignDorId = DormCheckWorld::kStaffOpenCheck;
                s->classId = 303;
                return s;
            },
        };
        UIViewController* root = nav->viewControllers().first();
        for (const auto& make : makers) {
            // Two of the screens load the school tree; from the cache they would send nothing and
            // the wait below would find no request.
            CommonCacheService::getInstance().clearCache();
            const int before = int(server.requests().size());
            nav->pushViewController(make(), false);
            // Popped in the next statement, so the screen is gone before its reply is taken.
            nav->popViewControllerAnimated(false);
            QVERIFY(landsOn(root));
            // Counts requests of any route, as the screens ask different ones.
            QVERIFY(TestSupport::waitFor([&] { return int(server.requests().size()) > before; }));
            // The replies are let in after the screen has gone; root must then be on top without
            // an alert from them.
            TestSupport::drainReplies();
            QVERIFY(TestSupport::settle());
            QCOMPARE(nav->topViewController(), root);
            QVERIFY(!alertOver(root));
        }
    }

    // The whole road from the list: a row opens its results, an academy, a class and its
    // students.
    void walkFromTheList()
    {
        TeacherDormitoryMainViewController* s = openList();
        QVERIFY(listLoaded(s, 1));
        ScreenDriver ui(window.get());
        ui.screenshot("dorm_staff_list");
        // indexOf gives -1 for a check that page 1 does not hold, and the walk would have no row
        // to tap.
        const int row = int(shownIds(s).indexOf(DormCheckWorld::kStaffOpenCheck));
        QVERIFY(row >= 0);
        // Down to the row: a finger moves the list up.
        ui.scrollUp(s->myTableView(), int(row * TeacherDormitoryMainTableViewCell::kRowHeight) - 100);
        QVERIFY(TestSupport::waitFor([&] { return s->myTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)); }));
        QVERIFY(TestSupport::settle());
        QVERIFY(ui.tap(s->myTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0))));
        auto* results = qobject_cast<TeacherDormitoryClassListViewController*>(nav->topViewController());
        QVERIFY(results);
        QCOMPARE(results->rptSignDorId, DormCheckWorld::kStaffOpenCheck);
        QVERIFY(landsOn(results));
        QVERIFY(TestSupport::waitFor([&] { return results->myTableView()->cellForRow(NSIndexPath::indexPathForRow(0, 0)); }));
        QVERIFY(overlayGone(results));
        QVERIFY(ui.tap(results->myTableView()->cellForRow(NSIndexPath::indexPathForRow(0, 0))));
        QVERIFY(TestSupport::waitFor([&] { return results->myTableView()->cellForSubRow(NSIndexPath::indexPathForRow(0, 0), 0); }));
        QVERIFY(overlayGone(results));
        QVERIFY(ui.tap(results->myTableView()->cellForSubRow(NSIndexPath::indexPathForRow(0, 0), 0)));
        auto* students = qobject_cast<TeacherDormitoryCheckDetailViewController*>(nav->topViewController());
        QVERIFY(students);
        QCOMPARE(students->classId, 303);
        QVERIFY(TestSupport::waitFor([&] { return students->arrayAllData().size() == 3; }));
        ui.screenshot("dorm_staff_students");
        QVERIFY(TestSupport::settle());
        // Counted before the way back. The two pops follow each other directly, and the list loads
        // once, when it is on top again.
        const int before = server.requestCount(kStaffList);
        nav->popViewControllerAnimated(false);
        nav->popViewControllerAnimated(false);
        QVERIFY(landsOn(s));
        // Back on the list: page 1 again, with the query as it was.
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(kStaffList) == before + 1; }));
        QCOMPARE(s->queryParaTrans(), QJsonObject({{"userId", 20001}}));
    }
};

// The moc include after it is needed because a Q_OBJECT class is defined here and not in a header.
SA_TEST_MAIN(TstDormStaffScreens)
#include "tst_dorm_staff_screens.moc"
