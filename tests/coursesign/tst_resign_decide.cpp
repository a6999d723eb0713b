// The staff's re-sign screens driven as a teacher or counselor would, headless, against the
// devserver library with its dormitory check and re-sign worlds (scripted replies where a case
// needs one): the shared list over its four screens (the first request and its JSON kinds, the
// request after each sort choice, the failure roads of the first page, refresh and load-more, a
// failed load-more asked again, the empty state), quick agree with a reload between the tap and
// the reply, the detail page of both kinds by pageState, its decisions and failures, a few cell
// fills in two locales, and the whole road from the pending list to the handled list.
#include "support/ScreenDriver.h"
#include "support/ScreenStack.h"
#include "support/TestSupport.h"

#include "sign/resign/AddSignCourseReServiceTool.h"
#include "coursesign/resign/TeacherAgainSignCells.h"
#include "coursesign/resign/TeacherCourseAgainSignDetailPageViewController.h"
#include "coursesign/resign/TeacherCourseAgainSignNowViewController.h"
#include "coursesign/resign/TeacherCourseAgainSignThenViewController.h"
#include "devserver/CourseSignWorld.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DevServer.h"
#include "devserver/DormCheckWorld.h"
#include "devserver/ReSignWorld.h"
#include "sign/resign/AddSignDormitoryReServiceTool.h"
#include "dorm/check/CounselorAgainSignCells.h"
#include "dorm/check/CounselorDorAgainSignDetailPageViewController.h"
#include "dorm/check/CounselorDorAgainSignNowViewController.h"
#include "dorm/check/CounselorDorAgainSignThenViewController.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "foundation/time/AppClock.h"
#include "foundation/ui/NavigationBarStyle.h"
#include "foundation/ui/Palette.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIAnimationUtil.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"
#include "session/service/WholeUserInfoService.h"

#include <QApplication>
#include <QJsonArray>
#include <QTest>

namespace resigndecide {

// The four lists: the teacher's pending and handled, the counselor's pending and handled.
enum Kind { CourseNow, CourseThen, DormNow, DormThen };

// One fixed moment for the whole run. init() gives it to the server's clock and to AppClock, so
// the seeded worlds and the screens agree on what "now" is, whatever day the tests run on.
QDateTime rdWorldNow() { return QDateTime(QDate(2026, 12, 14), QTime(20, 0)); }
// A null label reads as an empty text, so a comparison against QString() also passes when the
// label is missing. Where a label's presence matters, the expected text has to be non-empty.
QString rdText(const UILabel* l) { return l ? l->text() : QString(); }
// Splits the four kinds by role. The course kinds use the teacher's account and field names, the
// two others the counselor's.
bool rdCourse(int kind) { return kind == CourseNow || kind == CourseThen; }
bool rdPending(int kind) { return kind == CourseNow || kind == DormNow; }

// The server path that a list screen of this kind asks. The cases use it to count requests, read
// the last one or put a scripted reply in place of the world's. DormThen falls into the default
// branch.
QString rdListPath(int kind)
{
    switch (kind) {
    case CourseNow: return CourseReSignPaths::kTchList;
    case CourseThen: return CourseReSignPaths::kTchHistory;
    case DormNow: return DormReSignPaths::kPending;
    default: return DormReSignPaths::kHandled;
    }
}

// A scripted page of rows with these request ids (sign entries 9000 + id for the dormitory).
DevReply rdPage(int kind, const QList<qint64>& ids, bool withRows = true)
{
    // Builds the rows first and wraps them in a page object afterwards. The caller's id order is
    // kept, which lets cases compare idsOf() with the very list they scripted.
    QJsonArray rows;
    for (qint64 id : ids) {
        QJsonObject row{{"reqId", id},
                        {"stdName", QStringLiteral("学生%1").arg(id)},
                        {"className", QStringLiteral("软件2301")},
                        {"beginTime", QStringLiteral("2016-05-12 08:00:00")},
                        {"endTime", QStringLiteral("2016-05-12 09:40:00")}};
        // The two services name the same facts differently: a course row carries
        // signStatusBeforeName and dealStatusId, a dormitory row signNameBefore and dealStatus.
        // The scripted row has to use the names of its own kind.
        if (rdCourse(kind)) {
            row["courseName"] = QStringLiteral("操作系统");
            row["signStatusBeforeName"] = QStringLiteral("未签到");
            row["dealStatusId"] = kind == CourseNow ? 1 : 2;
        } else {
            // The sign entry's id is derived from the request's, so a decision can be checked for
            // sending the right one: request 11 has entry 9011, which quickAgreeAfterReload
            // expects as signDorId.
            row["signDorId"] = 9000 + id;
            row["signNameBefore"] = QStringLiteral("未签到");
            row["dealStatus"] = kind == DormNow ? 1 : 3;
        }
        rows.append(row);
    }
    // The total is far above what the scripts deliver, and pageNo stays 1 whichever page was asked
    // for. Cases that need a later page choose its ids from the request's pageNo instead.
    QJsonObject page{{"pageNo", 1}, {"pageSize", 10}, {"total", 999}};
    // Without rows the key is left out of the page altogether, which is a different reply from an
    // empty array. emptyState runs both shapes.
    if (withRows) page["rows"] = rows;
    // The page sits under a key that depends on the list. The two course lists share one key,
    // while the pending and the handled dormitory lists have one each.
    const QString key = rdCourse(kind) ? CourseReSignPaths::kPageKey
                        : kind == DormNow ? DormReSignPaths::kPendingKey
                                          : DormReSignPaths::kHandledKey;
    return DevReply::success(QJsonObject{{key, page}});
}

// Consecutive ids from first on: rdIds(100, 10) gives 100 to 109. A count of 0 gives an empty
// list. Starting each scripted page at its own hundred shows at a glance which page a row came
// from.
QList<qint64> rdIds(qint64 first, int count)
{
    QList<qint64> ids;
    for (int i = 0; i < count; ++i) ids.append(first + i);
    return ids;
}

// QObject comes first among the bases because moc requires it, with ScreenStack adding the window
// and navigation controller that the cases show screens on. The server lives as long as the test
// object, while init() replaces the worlds before each case.
class TstResignDecide : public QObject, public ScreenStack {
    Q_OBJECT

    DevServer server;
    std::shared_ptr<LessonRegister> termRegister;   // the term the case reads, kept for it
    // The worlds hold the seeded data the server answers from. The re-sign world is built on the
    // two others, and cases read it directly to check that a decision reached the server's side
    // and not just the screen.
    std::shared_ptr<DormCheckWorld> dorm;
    std::shared_ptr<CourseSignWorld> courses;
    std::shared_ptr<ReSignWorld> world;

    // Waits until no ProgressHUD under the screen's view is showing, and returns false if that
    // doesn't happen in time. It looks at the present moment only, so a case first waits for the
    // request or reply it is interested in and then calls this.
    static bool overlaysGone(UIViewController* s)
    {
        return TestSupport::waitFor([s] {
            for (ProgressHUD* h : s->view()->findChildren<ProgressHUD*>()) {
                if (h->isShowing()) return false;
            }
            return true;
        });
    }
    static QStringList overlayTexts(UIViewController* s)
    {
        QStringList texts;
        for (ProgressHUD* h : s->view()->findChildren<ProgressHUD*>()) {
            if (h->isVisible() && !h->labelText().isEmpty()) texts << h->labelText();
        }
        return texts;
    }
    // Polls for the cell because the table may have none for the row yet, for example right after
    // a reload or a scroll. The result is null when the wait runs out or when the cell is of
    // another class, so callers check it before use. Rows are taken from section 0.
    template <class Cell> Cell* cellAt(UITableView* table, int row)
    {
        Cell* found = nullptr;
        TestSupport::waitFor([&] {
            found = qobject_cast<Cell*>(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0)));
            return found != nullptr;
        });
        return found;
    }
    // Signs a user in without the login screens: the server opens a session, its token is stored,
    // and the user service gets the id, staff record and term that the screens put in their
    // requests. It has to run before the screen is created.
    void as(qint64 userId)
    {
        NSUserDefaultUtil::storeOSKToken(server.openSession(userId));
        auto& s = WholeUserInfoService::getInstance();
        s.setCurUserId(userId);
        // The student info is cleared so that the user service describes a staff member alone.
        s.setStudentInfo(std::nullopt);
        StaffInfoBO staff;
        // The staff record id is not the user id. The teacher's lists send the record id (staffId
        // 601), while decisions send the user id (dealUserId 20001). An id other than the
        // teacher's gets the counselor's record.
        staff.staffId = userId == DemoAccounts::kTeacher ? DemoAccounts::kTeacherRecordId : DemoAccounts::kCounselorRecordId;
        s.setStaffInfo(staff);
        TermInfoBO term;
        term.termId = ReSignWorld::kTermId;
        s.setCurTerm(term);
    }
    AgainSignListViewController* makeList(int kind)
    {
        // Signing in comes before construction, so the screen already finds the right user, staff
        // record and term when it is built and shown.
        as(rdCourse(kind) ? DemoAccounts::kTeacher : DemoAccounts::kCounselor);
        switch (kind) {
        case CourseNow: return new TeacherCourseAgainSignNowViewController;
        case CourseThen: return new TeacherCourseAgainSignThenViewController;
        case DormNow: return new CounselorDorAgainSignNowViewController;
        default: return new CounselorDorAgainSignThenViewController;
        }
    }
    // The list shown, once its first page has been applied.
    AgainSignListViewController* openList(ScreenDriver& ui, int kind, int rows = -1)
    {
        // Creates and shows the list, then waits for its rows and for the overlay to go. With rows
        // left at -1 one row or more is enough; otherwise the count must match exactly. Null means
        // the wait failed, and it is also what a list that stays empty gives by default, so the
        // empty and failing cases use makeList() instead.
        AgainSignListViewController* list = makeList(kind);
        ui = show(list);
        const bool loaded = TestSupport::waitFor([&] {
            return server.requestCount(rdListPath(kind)) >= 1 && (rows < 0 ? list->rowCount() > 0 : list->rowCount() == rows);
        });
        if (!loaded || !overlaysGone(list)) return nullptr;
        return list;
    }
    // The request ids in the order the list holds them. The row type differs from screen to
    // screen, so the generic lambda is applied to whichever concrete class the cast finds. A row
    // without an id appears as -1, which keeps positions in step with the table's rows.
    static QList<qint64> idsOf(AgainSignListViewController* list)
    {
        QList<qint64> ids;
        const auto collect = [&](const auto* l) {
            for (const auto& row : l->arrayData()) ids.append(row.reqId.value_or(-1));
        };
        if (auto* a = dynamic_cast<TeacherCourseAgainSignNowViewController*>(list)) collect(a);
        if (auto* a = dynamic_cast<TeacherCourseAgainSignThenViewController*>(list)) collect(a);
        if (auto* a = dynamic_cast<CounselorDorAgainSignNowViewController*>(list)) collect(a);
        if (auto* a = dynamic_cast<CounselorDorAgainSignThenViewController*>(list)) collect(a);
        return ids;
    }
    // The agree button of a pending list's row.
    UIButton* agreeButtonAt(AgainSignListViewController* list, int row)
    {
        // Null when the row has no cell within the wait.
        auto* cell = cellAt<AgainSignRowCell>(list->myTableView(), row);
        return cell ? cell->agreeBtn() : nullptr;
    }

private slots:
    void initTestCase()
    {
        // Port 0 means that listening failed. The base URL can be set only after this, since it
        // contains the port the server was given.
        QVERIFY(server.listen() != 0);
        AppConfig::instance().setBaseUrl(server.baseUrl());
        DemoAccounts::addTo(server);
    }
    void init()
    {
        // Animations are switched off so that transitions don't add waiting time or leave
        // half-moved screens under a tap.
        UIAnimation::setEnabled(false);
        // Handlers and recorded requests go first. A case's scripted replies would otherwise
        // answer in the next one, and request counts, which the cases compare with exact numbers
        // such as 1 or 2, would start too high.
        server.clearHandlers();
        server.clearRequests();
        // The server's clock is set before the worlds are made, so data seeded relative to the
        // current time falls where the cases expect it.
        server.clock().setNow(rdWorldNow());
        termRegister = LessonRegister::fresh(server);   // the term as seeded: no record of an earlier case
        dorm = DormCheckWorld::install(server);
        courses = CourseSignWorld::install(server);
        // The course and dormitory worlds must exist by now, because the re-sign world is handed
        // both of them.
        world = ReSignWorld::install(server, courses, dorm);
        AppClock::setOverride(rdWorldNow());
    }
    void cleanup()
    {
        // The window goes before the state below is reset, so no screen is left that could read
        // it. nav is cleared with it to avoid a dangling pointer into the destroyed window.
        window.reset();
        nav = nullptr;
        AppClock::clearOverride();
        // cellTexts changes the default locale. Restoring it here also covers a case that stopped
        // at a failed check, since Qt Test calls cleanup() then too.
        QLocale::setDefault(QLocale::system());
        WholeUserInfoService::getInstance().setStaffInfo(std::nullopt);
    }

    // ---- the list base over its four screens ----

    void listRequestsAndSort_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("history");
        // The enum values are cast because the column is declared as int, and Qt Test requires the
        // type streamed in to match the column's type exactly.
        QTest::newRow("teacher pending") << int(CourseNow) << "上课补签" << true;
        QTest::newRow("teacher handled") << int(CourseThen) << "历史记录" << false;
        QTest::newRow("counselor pending") << int(DormNow) << "寝室补签" << true;
        QTest::newRow("counselor handled") << int(DormThen) << "寝室补签" << false;
    }
    // The first request's parameters and JSON kinds, then the request after each sort choice.
    void listRequestsAndSort()
    {
        QFETCH(int, kind);
        QFETCH(QString, title);
        QFETCH(bool, history);
        ScreenDriver ui;
        AgainSignListViewController* list = openList(ui, kind);
        QVERIFY(list);
        QCOMPARE(list->title(), title);
        // Only the pending lists have a right bar item, the way to the handled list; the handled
        // lists have none.
        QCOMPARE(list->navigationItem()->rightBarButtonItem() != nullptr, history);
        const QString path = rdListPath(kind);
        // The parameters expected for either order. A course list names the order both ways, with
        // orderType 1 for earliest and 2 for latest. A dormitory list sends timeSortType 1 for
        // earliest and leaves the key out for latest, so its absence is part of the check.
        const auto expected = [&](bool earliest) {
            if (rdCourse(kind)) {
                return QJsonObject{{"staffId", 601}, {"termId", 31}, {"pageNo", 1}, {"pageSize", 10},
                                   {"orderType", earliest ? 1 : 2}};
            }
            QJsonObject para{{"userId", 20002}};
            if (earliest) para["timeSortType"] = 1;
            return QJsonObject{{"queryPara", para}, {"pageNo", 1}, {"pageSize", 10}};
        };
        // Whole objects are compared, so a surplus parameter fails the case just as a missing or
        // wrong one does.
        const QJsonObject first = server.lastRequest(path)->params;
        QCOMPARE(first, expected(true));
        // Numbers go as JSON numbers, never texts.
        for (const QString& key : {"pageNo", "pageSize"}) QVERIFY(first.value(key).isDouble());
        if (rdCourse(kind)) {
            for (const QString& key : {"staffId", "termId", "orderType"}) QVERIFY(first.value(key).isDouble());
        } else {
            QVERIFY(first.value("queryPara").toObject().value("userId").isDouble());
            QVERIFY(first.value("queryPara").toObject().value("timeSortType").isDouble());
        }
        QCOMPARE(list->chooseBtn()->currentTitle(), QStringLiteral("时间最早"));
        QVERIFY(list->chooseBtn()->isVisible());
        QVERIFY(!list->warnLabel()->isVisible());

        // Open the chooser: two rows, the order in force in green.
        QVERIFY(ui.tap(list->chooseBtn()));
        QVERIFY(list->chooseTabView()->isVisible());
        auto* earliestRow = cellAt<CounselorChooseTimeBtnTableViewCell>(list->chooseTabView(), 0);
        auto* latestRow = cellAt<CounselorChooseTimeBtnTableViewCell>(list->chooseTabView(), 1);
        QVERIFY(earliestRow && latestRow);
        // The two leading blanks belong to the title in the chooser; the button's own title for
        // the same order has none.
        QCOMPARE(rdText(earliestRow->chooseTitleL()), QStringLiteral("  时间最早"));
        QCOMPARE(rdText(latestRow->chooseTitleL()), QStringLiteral("  时间最晚"));
        QCOMPARE(earliestRow->chooseTitleL()->textColor(), Palette::theme());
        QCOMPARE(latestRow->chooseTitleL()->textColor(), Palette::textDark());
        QCOMPARE(list->heightForRowAtIndexPath(list->chooseTabView(), NSIndexPath::indexPathForRow(1, 0)), 36.0);
        // What the open chooser draws: each row a white strip holding its title in its colour,
        // on the grey ground that shows as the row's last line.
        const QImage drawn = list->chooseTabView()->grab().toImage();
        // Checks real pixels, because a cell can hold the right text and colours and still be
        // painted over or left blank.
        for (auto* row : {earliestRow, latestRow}) {
            const QRect r = row->geometry();
            // Four pixels in from the right edge the strip is free of the title, so the two
            // samples below meet plain ground. QRect::bottom() is the last pixel line inside the
            // row, which is where the separator colour is expected.
            const int x = r.right() - 4;
            QCOMPARE(drawn.pixelColor(x, r.bottom()), Palette::panelSeparator());
            QCOMPARE(drawn.pixelColor(x, r.center().y()), Palette::panel());
            const QColor title = row->chooseTitleL()->textColor();
            int titlePixels = 0;
            // Scans the left half of the row and stops short of its bottom line, so the
            // separator's pixels are not compared with the title's colour.
            for (int y = r.top(); y < r.bottom(); ++y) {
                for (int px = r.left(); px < r.center().x(); ++px) {
                    const QColor c = drawn.pixelColor(px, y);
                    // Anti-aliased glyphs: count the pixels near the title's own colour.
                    titlePixels += qAbs(c.red() - title.red()) + qAbs(c.green() - title.green())
                                       + qAbs(c.blue() - title.blue()) < 60;
                }
            }
            // A small minimum is enough to tell a drawn title from an empty strip, and it doesn't
            // depend on the font's exact glyph shapes.
            QVERIFY2(titlePixels > 20, qPrintable(rdText(row->chooseTitleL())));
        }
        if (kind == CourseNow) ui.screenshot("resign_teacher_sort_chooser");

        // The count is taken just before the tap, so the wait for count + 1 cannot be satisfied by
        // an earlier request.
        int count = server.requestCount(path);
        QVERIFY(ui.tap(latestRow));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(path) == count + 1; }));
        QCOMPARE(server.lastRequest(path)->params, expected(false));
        // Choosing an order also closes the chooser: the table is hidden and its open flag is back
        // to false, so that the next tap on the button opens it again.
        QVERIFY(!list->chooseTabView()->isVisible());
        QVERIFY(!list->isClickeBtn());
        QCOMPARE(list->chooseBtn()->currentTitle(), QStringLiteral("时间最晚"));
        QVERIFY(overlaysGone(list));

        // The order already in force loads again too.
        count = server.requestCount(path);
        QVERIFY(ui.tap(list->chooseBtn()));
        // The cell is looked up again after the chooser has reopened, as the earlier pointer need
        // not be the cell now shown. Its colour must have followed the order in force.
        latestRow = cellAt<CounselorChooseTimeBtnTableViewCell>(list->chooseTabView(), 1);
        QCOMPARE(latestRow->chooseTitleL()->textColor(), Palette::theme());
        QVERIFY(ui.tap(latestRow));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(path) == count + 1; }));
        QCOMPARE(server.lastRequest(path)->params, expected(false));
        QVERIFY(overlaysGone(list));

        // And back to the earliest first.
        count = server.requestCount(path);
        QVERIFY(ui.tap(list->chooseBtn()));
        QVERIFY(ui.tap(cellAt<CounselorChooseTimeBtnTableViewCell>(list->chooseTabView(), 0)));
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(path) == count + 1; }));
        QCOMPARE(server.lastRequest(path)->params, expected(true));
        QCOMPARE(list->chooseBtn()->currentTitle(), QStringLiteral("时间最早"));
    }

    void failurePolicy_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("road");
        QTest::addColumn<QString>("shows");   // "toast", "alert" (closing the list) or "nothing"
        QTest::newRow("teacher pending, first page") << int(CourseNow) << "first" << "toast";
        QTest::newRow("teacher handled, first page") << int(CourseThen) << "first" << "alert";
        QTest::newRow("counselor pending, first page") << int(DormNow) << "first" << "nothing";
        QTest::newRow("counselor handled, first page") << int(DormThen) << "first" << "toast";
        // The names are indexed by the enum's value, so their order must follow the declaration of
        // Kind: 0 is CourseNow, 3 is DormThen.
        for (int kind : {CourseNow, CourseThen, DormNow, DormThen}) {
            const char* names[] = {"teacher pending", "teacher handled", "counselor pending", "counselor handled"};
            QTest::newRow(qPrintable(QStringLiteral("%1, refresh").arg(names[kind]))) << kind << "refresh" << "nothing";
            // The pending dormitory list stays silent when load-more fails; the three others show
            // the server's message as a toast.
            QTest::newRow(qPrintable(QStringLiteral("%1, load-more").arg(names[kind])))
                << kind << "more" << (kind == DormNow ? "nothing" : "toast");
        }
    }
    // What a failed first page, refresh and load-more show; the rows already shown stay.
    void failurePolicy()
    {
        QFETCH(int, kind);
        QFETCH(QString, road);
        QFETCH(QString, shows);
        const QString path = rdListPath(kind);
        const QString message = QStringLiteral("服务繁忙，请稍后再试");
        // The flag is shared because the server keeps the handler after this method has returned,
        // while the case flips it in between. It starts as true only on the road where page 1
        // itself must fail.
        auto failing = std::make_shared<bool>(road == QLatin1String("first"));
        server.setHandler(path, [kind, failing, message](const DevRequest&) {
            return *failing ? DevReply::failure(5299, message) : rdPage(kind, rdIds(100, 10));
        });
        ScreenDriver ui;
        // openList() waits for rows and would give null on the road where the first page fails, so
        // the list is made and shown by hand here.
        AgainSignListViewController* list = makeList(kind);
        ui = show(list);
        if (road != QLatin1String("first")) {
            QVERIFY(TestSupport::waitFor([&] { return list->rowCount() == 10; }));
            QVERIFY(overlaysGone(list));
            *failing = true;
        }
        // The number of replies before the step under test. For the first page it is a plain 0
        // rather than a reading, since that reply may already have come by the time this line
        // runs.
        const int replies = road == QLatin1String("first") ? 0 : list->listReplies();
        if (road == QLatin1String("refresh")) {
            ui.pull(list->myTableView(), 80);
        } else if (road == QLatin1String("more")) {
            list->makeTheTabUp();   // what the footer does at the end of the list
        }
        QVERIFY(TestSupport::waitFor([&] { return list->listReplies() == replies + 1; }));
        if (shows == QLatin1String("toast")) {
            QVERIFY(ui.waitForText(message));
            QVERIFY(!alertOver(list));
        } else if (shows == QLatin1String("alert")) {
            // On this road the list is closed by the alert's button. The case returns after
            // checking that one controller is left on the stack, because the list must not be
            // touched once it has been popped.
            QVERIFY(TestSupport::waitFor([&] { return alertOver(list) != nullptr; }));
            QVERIFY(ui.waitForText(message));
            QVERIFY(ui.tapText(QStringLiteral("确定")));
            QVERIFY(TestSupport::waitFor([&] { return nav->viewControllers().size() == 1 && !nav->isInTransition(); }));
            return;
        } else {
            // Showing nothing can be proved only after things have come to rest, so the case
            // settles before it looks for the message. A toast or alert that came late would be
            // missed otherwise.
            QVERIFY(overlaysGone(list));
            QVERIFY(TestSupport::settle());
            QVERIFY(!ui.hasText(message));
            QVERIFY(!alertOver(list));
        }
        // A failure has to end the pull-down and the footer's loading state too, or the list would
        // stay stuck in them.
        QVERIFY(TestSupport::waitFor([&] { return !list->myTableView()->isRefreshing() && !list->myTableView()->isLoadingMore(); }));
        // No rows after a failed first page; the ten rows of page 1 after a failed refresh or
        // load-more.
        QCOMPARE(list->rowCount(), road == QLatin1String("first") ? 0 : 10);
        QCOMPARE(nav->topViewController(), list);
    }

    void loadMoreAsksTheFailedPageAgain_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("teacher pending") << int(CourseNow);
        QTest::newRow("teacher handled") << int(CourseThen);
        QTest::newRow("counselor pending") << int(DormNow);
        QTest::newRow("counselor handled") << int(DormThen);
    }
    // A failed load-more leaves the page number, so the next one asks for the same page; a page
    // without rows changes nothing either: the next load-more asks for it again.
    void loadMoreAsksTheFailedPageAgain()
    {
        QFETCH(int, kind);
        const QString path = rdListPath(kind);
        auto failing = std::make_shared<bool>(false);
        // Page 1 holds ids 100 to 109, page 2 holds 200 to 202, and later pages are empty. While
        // the flag is set, whichever page is asked for fails.
        server.setHandler(path, [kind, failing](const DevRequest& r) {
            if (*failing) return DevReply::failure(5298, QStringLiteral("第二页读取失败"));
            const qint64 page = r.params.value("pageNo").toInteger();
            return rdPage(kind, page == 1 ? rdIds(100, 10) : page == 2 ? rdIds(200, 3) : QList<qint64>());
        });
        ScreenDriver ui;
        AgainSignListViewController* list = openList(ui, kind, 10);
        QVERIFY(list);
        *failing = true;
        list->makeTheTabUp();
        // Counting from the start: request 1 is the first page, 2 the failed load-more, 3 the
        // repeated one, 4 and 5 the two that meet an empty page 3.
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(path) == 2; }));
        QCOMPARE(server.lastRequest(path)->params.value("pageNo").toInteger(), 2);
        QVERIFY(overlaysGone(list));
        QVERIFY(TestSupport::waitFor([&] { return !list->myTableView()->isLoadingMore(); }));
        QCOMPARE(list->rowCount(), 10);
        // The page number is that of the last page that delivered rows, so it must still be 1
        // here. Had it moved on with the request, the next load-more would skip page 2.
        QCOMPARE(list->pageNum(), qint64(1));

        *failing = false;
        list->makeTheTabUp();
        QVERIFY(TestSupport::waitFor([&] { return list->rowCount() == 13; }));
        QCOMPARE(server.lastRequest(path)->params.value("pageNo").toInteger(), 2);
        // From index 9 on come the last row of page 1 and the three of page 2, which shows that
        // the new rows are appended once, in order and after the old ones.
        QCOMPARE(idsOf(list).mid(9), QList<qint64>({109, 200, 201, 202}));
        QVERIFY(overlaysGone(list));

        list->makeTheTabUp();
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(path) == 4; }));
        QCOMPARE(server.lastRequest(path)->params.value("pageNo").toInteger(), 3);
        QVERIFY(overlaysGone(list));
        QCOMPARE(list->rowCount(), 13);
        // Page 3 was answered successfully but brought no rows, so the number stays at 2 and the
        // next request is for page 3 again.
        QCOMPARE(list->pageNum(), qint64(2));
        list->makeTheTabUp();   // never at an end: `total` is not read
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(path) == 5; }));
        QCOMPARE(server.lastRequest(path)->params.value("pageNo").toInteger(), 3);
        QVERIFY(overlaysGone(list));
    }

    void aLoadMoreWaitsForPageOne_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("pull");   // page 1 by a pull-down, else by a sort choice
        QTest::newRow("teacher pending, pull-down") << int(CourseNow) << true;
        QTest::newRow("counselor pending, sort") << int(DormNow) << false;
    }
    // A load-more while page 1 is on its way asks for nothing: page 1's reply is shown, and
    // no later page is added to rows it replaced.
    void aLoadMoreWaitsForPageOne()
    {
        QFETCH(int, kind);
        QFETCH(bool, pull);
        const QString path = rdListPath(kind);
        auto slow = std::make_shared<bool>(false);
        // Once slow is set, page 1 answers after 400 ms with ids 300 to 309 instead of 100 to 109,
        // so the old and the new page can be told apart. Page 2 holds 200 to 209 and has no delay,
        // so it would overtake page 1 if it were asked for.
        server.setHandler(path, [kind, slow](const DevRequest& r) {
            const qint64 page = r.params.value("pageNo").toInteger();
            DevReply reply = rdPage(kind, page == 1 ? rdIds(*slow ? 300 : 100, 10) : rdIds(page * 100, 10));
            if (page == 1 && *slow) reply.delayMs = 400;
            return reply;
        });
        ScreenDriver ui;
        AgainSignListViewController* list = openList(ui, kind, 10);
        QVERIFY(list);
        *slow = true;
        // Both ways of reloading page 1 are called directly on the list. Row 1 of the chooser is
        // the latest-first order.
        if (pull) list->makeTheTabDown();
        else list->chooseOrderRow(1);
        // The second request must have reached the server before load-more is called, or that call
        // might not fall into the time page 1 is on its way.
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(path) == 2; }));
        list->makeTheTabUp();
        // value(0) yields 0 on an empty list, so polling is harmless even if the rows were gone
        // for a moment.
        QVERIFY(TestSupport::waitFor([&] { return idsOf(list).value(0) == 300; }));
        // Gives a wrongly sent page 2 the time to arrive before its absence is checked.
        QVERIFY(TestSupport::settle());
        QCOMPARE(server.requestCount(path), 2);   // no page 2 was asked for
        QCOMPARE(idsOf(list), rdIds(300, 10));
        QCOMPARE(list->pageNum(), qint64(1));
        QVERIFY(overlaysGone(list));
        QVERIFY(TestSupport::waitFor([&] { return !list->myTableView()->isLoadingMore(); }));
        // Then the next load-more asks for page 2 and appends it.
        list->makeTheTabUp();
        QVERIFY(TestSupport::waitFor([&] { return list->rowCount() == 20; }));
        QCOMPARE(server.lastRequest(path)->params.value("pageNo").toInteger(), 2);
        // The last row of the new page 1 followed by the first of page 2: the ignored load-more
        // has not upset the numbering.
        QCOMPARE(idsOf(list).mid(9, 2), QList<qint64>({309, 200}));
    }

    void emptyState_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("withRows");
        QTest::newRow("teacher pending, empty rows") << int(CourseNow) << true;
        QTest::newRow("teacher handled, no rows") << int(CourseThen) << false;
        QTest::newRow("counselor pending, no rows") << int(DormNow) << false;
        QTest::newRow("counselor handled, empty rows") << int(DormThen) << true;
    }
    // "您当前无数据可供查看" shows and the sort bar hides exactly while the list is empty.
    void emptyState()
    {
        QFETCH(int, kind);
        QFETCH(bool, withRows);
        const QString path = rdListPath(kind);
        // Shared with the handler so that the second half of the case can fill the list without
        // installing another handler.
        auto ids = std::make_shared<QList<qint64>>();
        // The rows key can be missing only while the list is empty. As soon as there is an id to
        // deliver, the rows are sent whatever the column says.
        server.setHandler(path, [kind, ids, withRows](const DevRequest&) { return rdPage(kind, *ids, withRows || !ids->isEmpty()); });
        ScreenDriver ui;
        // openList() with its default would wait for at least one row, so the list is shown by
        // hand and the case waits for the request itself.
        AgainSignListViewController* list = makeList(kind);
        ui = show(list);
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(path) == 1; }));
        QVERIFY(overlaysGone(list));
        QVERIFY(ui.waitForText(QStringLiteral("您当前无数据可供查看")));
        QVERIFY(!list->btnBackView()->isVisible());
        QVERIFY(!list->chooseBtn()->isVisible());
        if (kind == DormNow) ui.screenshot("resign_counselor_empty");

        *ids = {7};
        // The same screen is refreshed with one row, which checks the way back as well: the notice
        // goes, and the sort bar returns with its button.
        ui.pull(list->myTableView(), 80);
        QVERIFY(TestSupport::waitFor([&] { return list->rowCount() == 1; }));
        QVERIFY(!list->warnLabel()->isVisible());
        QVERIFY(list->btnBackView()->isVisible());
        QVERIFY(list->chooseBtn()->isVisible());
    }

    // ---- quick agree ----

    void quickAgreeAfterReload_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("dropped");   // the reload no longer lists the agreed request
        QTest::newRow("teacher, moved down") << int(CourseNow) << false;
        QTest::newRow("teacher, dropped") << int(CourseNow) << true;
        QTest::newRow("counselor, moved down") << int(DormNow) << false;
        QTest::newRow("counselor, dropped") << int(DormNow) << true;
    }
    // The agreed request goes by its id from the list as it is when the reply comes; no other row
    // goes, and the list is not asked for again.
    void quickAgreeAfterReload()
    {
        QFETCH(int, kind);
        QFETCH(bool, dropped);
        const QString path = rdListPath(kind);
        const QString decide = rdCourse(kind) ? CourseReSignPaths::kDeal : DormReSignPaths::kDecide;
        auto ids = std::make_shared<QList<qint64>>(QList<qint64>{11, 12, 13});
        server.setHandler(path, [kind, ids](const DevRequest&) { return rdPage(kind, *ids); });
        // The gate holds the decision's reply back until the case opens it. That fixes the order
        // of events, tap, reload, reply, without relying on delays.
        auto gate = std::make_shared<DevReplyGate>();
        server.setHandler(decide, [gate](const DevRequest&) {
            DevReply reply = DevReply::success(QJsonObject{{"ok", true}});
            reply.gate = gate;
            return reply;
        });
        ScreenDriver ui;
        AgainSignListViewController* list = openList(ui, kind, 3);
        QVERIFY(list);
        QVERIFY(ui.tap(agreeButtonAt(list, 0)));
        // The request has arrived but is not answered yet, so what it sent can be checked while
        // the list is still unchanged.
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(decide) == 1; }));
        const QJsonObject sent = server.lastRequest(decide)->params;
        if (rdCourse(kind)) {
            QCOMPARE(sent, QJsonObject({{"reqId", 11}, {"dealUserId", 20001}, {"dealStatus", 2}}));
        } else {
            // The entry id 9011 comes from the row, as rdPage() gives request 11 the entry 9000 +
            // 11. The key erqStatus is spelled as the service expects it.
            QCOMPARE(sent, QJsonObject({{"userId", 20002}, {"reqId", 11}, {"erqStatus", 2}, {"signDorId", 9011}}));
        }
        // Meanwhile the list reloads (the bar's items stay in reach under the overlay).
        *ids = dropped ? QList<qint64>{14, 12, 13} : QList<qint64>{14, 12, 11, 13};
        list->makeTheTabDown();
        QVERIFY(TestSupport::waitFor([&] { return idsOf(list) == *ids; }));
        // Read after the reload has been applied, so the later comparison concerns only what the
        // decision's reply sets off.
        const int listRequests = server.requestCount(path);
        // Request 11 was tapped at row 0, where 14 now stands. Removing by the remembered row
        // would take 14 away; removing by id leaves 14, 12, 13 whether 11 has moved to row 2 or is
        // missing from the reload.
        gate->open();
        QVERIFY(TestSupport::waitFor([&] { return alertOver(list) != nullptr; }));
        QVERIFY(ui.waitForText(QStringLiteral("已同意,处理成功")));
        // Request 11 goes where it still was, and nothing else goes where the reload had dropped it.
        QCOMPARE(idsOf(list), QList<qint64>({14, 12, 13}));
        // A reload started by the reply would need a moment to reach the server, so the count is
        // compared only after settling.
        QVERIFY(TestSupport::settle());
        QCOMPARE(server.requestCount(path), listRequests);
        QVERIFY(ui.tapText(QStringLiteral("确定")));
    }

    // A failed quick agree shows the server's message; the row stays.
    void quickAgreeFailureKeepsTheRow()
    {
        // Only the decision is scripted to fail; the list itself comes from the seeded world. The
        // tap goes to row 1, so its row would have to vanish from the middle of the ids for the
        // comparison to notice a wrong removal.
        server.setHandler(CourseReSignPaths::kDeal, [](const DevRequest&) {
            return DevReply::failure(5202, QStringLiteral("该申请已处理"));
        });
        ScreenDriver ui;
        AgainSignListViewController* list = openList(ui, CourseNow);
        QVERIFY(list);
        const QList<qint64> before = idsOf(list);
        QVERIFY(ui.tap(agreeButtonAt(list, 1)));
        QVERIFY(ui.waitForText(QStringLiteral("该申请已处理")));
        QVERIFY(overlaysGone(list));
        QCOMPARE(idsOf(list), before);
        QVERIFY(!alertOver(list));
    }

    // ---- the detail page ----

    void detailForms_data()
    {
        QTest::addColumn<bool>("course");
        QTest::addColumn<QString>("state");
        QTest::addColumn<qint64>("reqId");
        QTest::addColumn<int>("rows");
        QTest::addColumn<double>("stateHeight");
        // The last two columns are the row count and the height of the sign state row (index 2).
        // The handled form has a fourth row for the handling and a taller state row: 160 instead
        // of 130 for a course, 110 instead of 90 for the dormitory.
        QTest::newRow("course pending") << true << "Now" << qint64(7101) << 3 << 130.0;
        QTest::newRow("course handled") << true << "Then" << qint64(7102) << 4 << 160.0;
        // Only "Now" gives the pending form. Another word, here "later", leads to the handled one,
        // so a page with an unexpected state offers no decision buttons.
        QTest::newRow("course, any other state") << true << "later" << qint64(7103) << 4 << 160.0;
        QTest::newRow("dormitory pending") << false << "Now" << qint64(7201) << 3 << 90.0;
        QTest::newRow("dormitory handled") << false << "Then" << qint64(7202) << 4 << 110.0;
    }
    // Rows, heights, buttons and what the rows show by pageState, for both kinds.
    void detailForms()
    {
        QFETCH(bool, course);
        QFETCH(QString, state);
        QFETCH(qint64, reqId);
        QFETCH(int, rows);
        QFETCH(double, stateHeight);
        AgainSignDetailPageViewController* page = nullptr;
        if (course) {
            as(DemoAccounts::kTeacher);
            page = new TeacherCourseAgainSignDetailPageViewController;
        } else {
            as(DemoAccounts::kCounselor);
            // The dormitory detail also needs the user's id, which its request sends along with
            // reqId. The setter is called on the concrete type, before the pointer goes into the
            // common base.
            auto* d = new CounselorDorAgainSignDetailPageViewController;
            d->setUserId(DemoAccounts::kCounselor);
            page = d;
        }
        // State and request id are set before the page is shown, since the load that follows and
        // the form of the page depend on them.
        page->setPageState(state);
        page->setReqId(reqId);
        ScreenDriver ui = show(page);
        QVERIFY(TestSupport::waitFor([&] { return page->hasModelData(); }));
        QVERIFY(overlaysGone(page));
        QCOMPARE(page->title(), QStringLiteral("补签详情"));
        const QString path = course ? CourseReSignPaths::kDetail : DormReSignPaths::kInfo;
        QCOMPARE(server.lastRequest(path)->params,
                 course ? QJsonObject({{"reqId", reqId}}) : QJsonObject({{"userId", 20002}, {"reqId", reqId}}));
        UITableView* table = page->myTableView();
        QCOMPARE(page->numberOfRowsInSection(table, 0), rows);
        QCOMPARE(page->heightForRowAtIndexPath(table, NSIndexPath::indexPathForRow(0, 0)), 130.0);
        QCOMPARE(page->heightForRowAtIndexPath(table, NSIndexPath::indexPathForRow(2, 0)), stateHeight);
        if (rows == 4) QCOMPARE(page->heightForRowAtIndexPath(table, NSIndexPath::indexPathForRow(3, 0)), 110.0);
        // Outside the pending state the buttons are not merely hidden: the accessors return null,
        // so they have to be tested before use, as the block below does.
        QCOMPARE(page->refuseButton() != nullptr, state == QLatin1String("Now"));
        QCOMPARE(page->agreeButton() != nullptr, state == QLatin1String("Now"));
        if (page->agreeButton()) {
            QVERIFY(page->agreeButton()->isVisible());
            const int w = page->view()->width();
            // Two equal buttons with gaps of 10 at the left, between them and at the right. For a
            // view 390 wide each is (390 - 30) / 2 = 180, so refuse starts at 10, agree at 200,
            // and agree ends at 380.
            QCOMPARE(page->refuseButton()->geometry(), QRect(10, 10, (w - 30) / 2, 33));
            QCOMPARE(page->agreeButton()->geometry(), QRect(20 + (w - 30) / 2, 10, (w - 30) / 2, 33));
            QCOMPARE(page->refuseButton()->backgroundColor(), Palette::alarm());
            QCOMPARE(page->agreeButton()->backgroundColor(), Palette::theme());
        }
        auto* person = cellAt<AgainSignApplicationPersonTableViewCell>(table, 0);
        QVERIFY(person);
        // The course detail and the dormitory detail share the cell class but register it under
        // different identifiers.
        QCOMPARE(person->reuseIdentifier(),
                 course ? QStringLiteral("AgainSignApplicationPersonTableViewCellKe") : QStringLiteral("AgainSignApplicationPersonTableViewCell"));
        QCOMPARE(rdText(person->personNameL()), QStringLiteral("李晓明"));
        QCOMPARE(rdText(person->classNameL()), QStringLiteral("软件2301"));
        QCOMPARE(rdText(person->phoneNumTextL()), QStringLiteral("13871234567"));
        // 学号 is the student number on both details, never the record id.
        QCOMPARE(rdText(person->stuNumTextL()), QStringLiteral("2023010101"));
        QCOMPARE(person->personNameL()->textColor(), Palette::textDark());
        QCOMPARE(person->phoneNumTextL()->textColor(), Palette::textLight());
        QVERIFY(person->perImgv()->imageURL().toString().endsWith(QStringLiteral("static/portrait/10001.png")));
        if (course) {
            // The expected place and time are read from the world's own lesson, reached through
            // the request's stdPlanId, so the check follows the seeded data instead of repeating
            // it.
            const auto lesson = world->lesson(world->courseRequest(reqId)->stdPlanId);
            auto* content = cellAt<AgainSignApplicationContentInfoTableViewCell>(table, 1);
            QVERIFY(content);
            QCOMPARE(content->reuseIdentifier(), QStringLiteral("AgainSignApplicationContentInfoTableViewCellKe"));
            QCOMPARE(rdText(content->shangAddressTextL()), lesson.classroomName);
            // One date and two times: a lesson on 14 December 2026 from 08:00 to 09:40 would read
            // "2026/12 14 08:00-09:40".
            QCOMPARE(rdText(content->shangTimeTextL()),
                     lesson.begin.toString(QStringLiteral("yyyy/MM dd HH:mm-")) + lesson.end.toString(QStringLiteral("HH:mm")));
        } else {
            auto* content = cellAt<AgainSignApplicationDorContentInfoTableViewCell>(table, 1);
            QVERIFY(content);
            QCOMPARE(rdText(content->appResonTextL()), world->dormRequest(reqId)->reqReason);
            QVERIFY(!rdText(content->dorAddressTextL()).isEmpty());
        }
        if (rows == 4) {
            auto* handling = cellAt<AgainSignApplicationReSignStateTableViewCell>(table, 3);
            QVERIFY(handling);
            // Of the handled requests used here, 7103 is the refused one; 7102 and 7202 were
            // agreed to.
            const bool refused = reqId == 7103;
            QCOMPARE(rdText(handling->chuStateTextL()), refused ? QStringLiteral("已拒绝") : QStringLiteral("已同意"));
            // The slash belongs to the date, so this tells a filled time from an empty one without
            // fixing the seeded moment.
            QVERIFY(rdText(handling->chuTimeTextL()).contains(QLatin1Char('/')));
        }
        ui.screenshot(QStringLiteral("resign_detail_%1_%2").arg(course ? "course" : "dorm", state));
    }

    // Sign times and the state after handling of a course request; "无" for what is missing.
    void courseDetailFill()
    {
        as(DemoAccounts::kTeacher);
        // A reply with gaps: the phone number and the state afterwards are empty strings, while
        // the reason, the lesson's times, the second sign time and the time of handling are
        // missing altogether. Both sorts of gap must lead to the defaults checked below.
        server.setHandler(CourseReSignPaths::kDetail, [](const DevRequest&) {
            return DevReply::success(QJsonObject{{CourseReSignPaths::kDetailKey,
                                                  QJsonObject{{"reqId", 55}, {"stdName", "赵敏"}, {"tel", ""},
                                                              {"signStatusBeforeName", "迟到"},
                                                              {"signStatusAfterName", ""},
                                                              {"fristSignTime", "2016-05-12 08:09:00"},
                                                              {"dealStatusName", "已拒绝"}}}});
        });
        auto* page = new TeacherCourseAgainSignDetailPageViewController;
        page->setPageState(QStringLiteral("Then"));
        page->setReqId(55);
        ScreenDriver ui = show(page);
        QVERIFY(TestSupport::waitFor([&] { return page->hasModelData(); }));
        auto* person = cellAt<AgainSignApplicationPersonTableViewCell>(page->myTableView(), 0);
        QCOMPARE(rdText(person->phoneNumTextL()), QStringLiteral("无"));
        auto* content = cellAt<AgainSignApplicationContentInfoTableViewCell>(page->myTableView(), 1);
        QCOMPARE(rdText(content->appResonTextL()), QStringLiteral("无"));
        QCOMPARE(rdText(content->shangTimeTextL()), QString());
        auto* states = cellAt<AgainSignApplicationKeThenSignStateTableViewCell>(page->myTableView(), 2);
        QVERIFY(states);
        QCOMPARE(rdText(states->appQSignStateTextL()), QStringLiteral("迟到"));
        // The state afterwards was sent as an empty text, so the row falls back to the state
        // before, "迟到", and not to "无".
        QCOMPARE(rdText(states->curSignStateTextL()), QStringLiteral("迟到"));
        // The date and the time are checked separately, which leaves out the part of the day
        // between them; cellTexts checks that text in full.
        QVERIFY(rdText(states->shangSignTextL()).startsWith(QStringLiteral("2016/05 12 ")));
        QVERIFY(rdText(states->shangSignTextL()).endsWith(QStringLiteral("08:09")));
        QCOMPARE(rdText(states->xiaSignTextL()), QStringLiteral("未签到"));
        auto* handling = cellAt<AgainSignApplicationReSignStateTableViewCell>(page->myTableView(), 3);
        QCOMPARE(rdText(handling->chuStateTextL()), QStringLiteral("已拒绝"));
        QCOMPARE(rdText(handling->chuTimeTextL()), QString());   // no time of handling: empty
    }

    void decisions_data()
    {
        QTest::addColumn<bool>("course");
        QTest::addColumn<bool>("agree");
        QTest::newRow("course refuse") << true << false;
        QTest::newRow("course agree") << true << true;
        QTest::newRow("dormitory refuse") << false << false;
        QTest::newRow("dormitory agree") << false << true;
    }
    // The decision's parameters per kind, the success toast and the way back, where the list
    // no longer holds the request.
    void decisions()
    {
        QFETCH(bool, course);
        QFETCH(bool, agree);
        ScreenDriver ui;
        AgainSignListViewController* list = openList(ui, course ? CourseNow : DormNow);
        QVERIFY(list);
        // The request is picked from what the world lists, not by a fixed id. It is read before
        // the detail opens, because the row will be gone by the time it is needed again.
        const qint64 reqId = idsOf(list).first();
        QVERIFY(ui.tap(list->myTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0))));
        auto* page = top<AgainSignDetailPageViewController>();
        QVERIFY(page);
        QVERIFY(page->hidesBottomBarWhenPushed());
        QCOMPARE(page->pageState(), QStringLiteral("Now"));
        QCOMPARE(page->reqId(), reqId);
        // The page must have its data before a button is tapped; the dormitory decision, for one,
        // has to name the sign entry of the loaded request.
        QVERIFY(TestSupport::waitFor([&] { return page->hasModelData(); }));
        QVERIFY(overlaysGone(page));
        const QString decide = course ? CourseReSignPaths::kDeal : DormReSignPaths::kDecide;
        QVERIFY(ui.tap(agree ? page->agreeButton() : page->refuseButton()));
        QVERIFY(ui.waitForText(agree ? QStringLiteral("处理成功,已经同意") : QStringLiteral("处理成功,已经拒绝")));
        const QJsonObject sent = server.lastRequest(decide)->params;
        // The codes sent and stored: 2 for agreed, 3 for refused. Pending is 1.
        const qint64 code = agree ? 2 : 3;
        if (course) {
            QCOMPARE(sent, QJsonObject({{"reqId", reqId}, {"dealUserId", 20001}, {"dealStatus", code}}));
            // The world's own record is checked too, so the case shows that the decision took
            // effect on the server and not only that a success text appeared.
            QCOMPARE(world->courseRequest(reqId)->dealStatus, code);
        } else {
            QCOMPARE(sent, QJsonObject({{"userId", 20002}, {"reqId", reqId}, {"erqStatus", code},
                                        {"signDorId", world->dormRequest(reqId)->signDorId}}));
            QCOMPARE(world->dormRequest(reqId)->dealStatus, code);
        }
        // One tap sends exactly one decision.
        QCOMPARE(server.requestCount(decide), 1);
        // Back on the list, page 1 again without the decided request.
        QVERIFY(top<AgainSignListViewController>() == list);
        // The second condition keeps the wait from ending on a list without rows, which would also
        // not contain the request.
        QVERIFY(TestSupport::waitFor([&] { return !idsOf(list).contains(reqId) && list->rowCount() > 0; }));
    }

    void aDecisionBringsTheListBackToItsRow_data()
    {
        QTest::addColumn<bool>("stillListed");   // the reloaded page still lists the request
        QTest::newRow("listed further down") << true;
        QTest::newRow("gone from the list") << false;
    }
    // 上课补签: a request agreed on its detail, deep in the list; back on the list, the page is
    // loaded again and the user sees that request where it stood, or, when the request has left
    // the list (as an agreed one leaves the pending list), the request after it in its place:
    // the user's place, not the old offset among other requests nor the list's top.
    void aDecisionBringsTheListBackToItsRow()
    {
        QFETCH(bool, stillListed);
        // Takes a request of the world's that is pending with this teacher; the last match wins.
        // It has to be a real one because only the list is scripted below, while the detail and
        // the decision are answered by the world, which doesn't know the made-up ids.
        qint64 real = 0;
        for (const auto& r : world->courseRequests())
            if (r.dealUserId == DemoAccounts::kTeacher && r.dealStatus == 1) real = r.reqId;
        QVERIFY(real != 0);
        // Ten rows, more than a screen: the world's request fourth among made-up ones.
        auto ids = std::make_shared<QList<qint64>>(QList<qint64>{101, 102, 103, real, 104, 105, 106, 107, 108, 109});
        server.setHandler(CourseReSignPaths::kTchList, [ids](const DevRequest&) { return rdPage(CourseNow, *ids); });
        ScreenDriver ui;
        AgainSignListViewController* list = openList(ui, CourseNow, 10);
        QVERIFY(list);
        UITableView* table = list->myTableView();
        const NSIndexPath fourth = NSIndexPath::indexPathForRow(3, 0);
        table->scrollToRowAtIndexPath(fourth, UITableViewScrollPosition::Middle, false);
        QVERIFY(TestSupport::settle());
        UITableViewCell* cell = table->cellForRowAtIndexPath(fourth);
        // The offset must be above 0, or the case would prove nothing: a list that simply jumped
        // to its top would then look right as well.
        QVERIFY(cell && table->contentOffset().y() > 0);
        // The row's distance from the top of the visible part. A row at 360 in a table scrolled by
        // 200 stands at 160. This is the figure that has to be the same after the return.
        const double shownAt = table->rectForRowAtIndexPath(fourth).top() - table->contentOffset().y();
        QVERIFY(ui.tap(cell));
        auto* page = top<AgainSignDetailPageViewController>();
        QVERIFY(page && TestSupport::waitFor([&] { return page->hasModelData(); }));
        QVERIFY(overlaysGone(page));
        QCOMPARE(page->reqId(), real);
        *ids = stillListed ? QList<qint64>{201, 202, 101, 102, 103, real, 104, 105, 106, 107}
                           : QList<qint64>{101, 102, 103, 104, 105, 106, 107, 108, 109, 110};
        // The new page is in place before the tap, so the reload on the way back is sure to get
        // it.
        QVERIFY(ui.tap(page->agreeButton()));
        QVERIFY(ui.waitForText(QStringLiteral("处理成功,已经同意")));
        QVERIFY(TestSupport::waitFor([&] { return top<AgainSignListViewController>() == list && idsOf(list) == *ids; }));
        QVERIFY(overlaysGone(list));
        // A direct check that the list did not go back to its top.
        QVERIFY(table->contentOffset().y() > table->minContentOffset().y());
        // With the request still listed, two new rows stand above it and it moves from row 3 to
        // row 5. With the request gone, row 3 now holds 104, the one that used to follow it.
        const NSIndexPath now = NSIndexPath::indexPathForRow(stillListed ? 5 : 3, 0);
        QCOMPARE(idsOf(list).at(now.row), stillListed ? real : 104);
        // Compared with the distance taken before the tap. In the first case the offset must have
        // grown by the two rows inserted above; keeping the old offset would show other requests
        // at that place.
        QCOMPARE(table->rectForRowAtIndexPath(now).top() - table->contentOffset().y(), shownAt);
        ui.screenshot(stillListed ? QStringLiteral("resign_teacher_back_at_the_row") : QStringLiteral("resign_teacher_back_at_its_place"));
    }

    // A failed decision shows the server's message; the page stays and both buttons still work.
    void decisionFailureKeepsThePage()
    {
        as(DemoAccounts::kCounselor);
        // Only the decision is scripted, so the detail still loads request 7201 from the world.
        server.setHandler(DormReSignPaths::kDecide, [](const DevRequest&) {
            return DevReply::failure(5203, QStringLiteral("签到记录与申请不符"));
        });
        auto* page = new CounselorDorAgainSignDetailPageViewController;
        page->setPageState(QStringLiteral("Now"));
        page->setUserId(DemoAccounts::kCounselor);
        page->setReqId(7201);
        ScreenDriver ui = show(page);
        QVERIFY(TestSupport::waitFor([&] { return page->hasModelData(); }));
        QVERIFY(overlaysGone(page));
        QVERIFY(ui.tap(page->refuseButton()));
        QVERIFY(ui.waitForText(QStringLiteral("签到记录与申请不符")));
        QVERIFY(overlaysGone(page));
        QCOMPARE(nav->topViewController(), page);
        QVERIFY(ui.tap(page->agreeButton()));
        // The second request proves that the failed refusal left the page usable. Its status is 2,
        // so it is the agreement and not the refusal sent again.
        QVERIFY(TestSupport::waitFor([&] { return server.requestCount(DormReSignPaths::kDecide) == 2; }));
        QCOMPARE(server.lastRequest(DormReSignPaths::kDecide)->params.value("erqStatus").toInteger(), 2);
        QVERIFY(overlaysGone(page));
        // The scripted failure answers in place of the world, so the request must still be pending
        // there.
        QCOMPARE(world->dormRequest(7201)->dealStatus, qint64(1));
    }

    // A failed load shows the message in an alert whose "确定" goes back.
    void detailLoadFailureGoesBack()
    {
        as(DemoAccounts::kTeacher);
        auto* page = new TeacherCourseAgainSignDetailPageViewController;
        page->setPageState(QStringLiteral("Now"));
        // An id the world has no request for, so the failure is the server's own reply and not a
        // scripted one.
        page->setReqId(999999);
        ScreenDriver ui = show(page);
        QVERIFY(TestSupport::waitFor([&] { return alertOver(page) != nullptr; }));
        QVERIFY(ui.waitForText(QStringLiteral("补签申请不存在")));
        QVERIFY(!page->hasModelData());
        QVERIFY(ui.tapText(QStringLiteral("确定")));
        QVERIFY(TestSupport::waitFor([&] { return nav->viewControllers().size() == 1 && !nav->isInTransition(); }));
    }

    // ---- cells ----

    void cellTexts_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("afternoon");
        // Both rows expect the same text: 14:30 reads "下午 14:30" under the English locale too,
        // where a format that followed the locale would give "PM".
        QTest::newRow("English (AM/PM)") << QLocale(QLocale::English, QLocale::UnitedStates) << "2016/05 12 下午 14:30";
        QTest::newRow("Chinese (上午/下午)") << QLocale(QLocale::Chinese, QLocale::China) << "2016/05 12 下午 14:30";
    }
    // The moment texts read "上午"/"下午" in either locale; empty sign times read "未签到"; the
    // handled rows show the code's own text and colour.
    void cellTexts()
    {
        QFETCH(QLocale, locale);
        QFETCH(QString, afternoon);
        // Changes the default for the whole process, so the cells format under the locale of this
        // row. cleanup() puts the system's back.
        QLocale::setDefault(locale);
        AgainSignApplicationKeNowSignStateTableViewCell now;
        now.setBeginTimeSign(QStringLiteral("2016-05-12 14:30:00"));
        now.setEndTimeSign(QString());
        QCOMPARE(rdText(now.shangSignTextL()), afternoon);
        QCOMPARE(rdText(now.xiaSignTextL()), QStringLiteral("未签到"));
        // A missing time and an empty one must read alike, so each of the two setters meets one
        // form of the gap and one real time.
        now.setBeginTimeSign(std::nullopt);
        now.setEndTimeSign(QStringLiteral("2016-05-12 08:05:00"));
        QCOMPARE(rdText(now.shangSignTextL()), QStringLiteral("未签到"));
        QCOMPARE(rdText(now.xiaSignTextL()), QStringLiteral("2016/05 12 上午 08:05"));
        AgainSignApplicationReSignStateTableViewCell handling;
        handling.getTheTimeOnCellWithDealTime(QStringLiteral("2016-05-12 14:30:00"));
        QCOMPARE(rdText(handling.chuTimeTextL()), afternoon);
        handling.getTheTimeOnCellWithDealTime(QString());
        QCOMPARE(rdText(handling.chuTimeTextL()), QString());
        TeacherNowAgainSignTableViewCell row;
        // The two moments lie on different days on purpose. The text takes the date from the
        // beginning and only the time from the end, so the 13th does not appear: "2016/05 12
        // 08:00-09:40".
        row.getTheTimeOnCellWithBeginTime(QStringLiteral("2016-05-12 08:00:00"), QStringLiteral("2016-05-13 09:40:00"));
        QCOMPARE(rdText(row.timeTextL()), QStringLiteral("2016/05 12 08:00-09:40"));
        CounseloThenAgainSignTableViewCell then;
        // Codes 1 to 4 with their texts and colours. A missing code is shown like 4, as "已过期" in
        // the light text colour.
        const QList<std::tuple<std::optional<qint64>, QString, QColor>> states{
            {1, "处理中", Palette::textLight()}, {2, "已同意", Palette::theme()}, {3, "已拒绝", Palette::alarm()},
            {4, "已过期", Palette::textLight()}, {std::nullopt, "已过期", Palette::textLight()}};
        for (const auto& [code, text, color] : states) {
            // The same cell takes the codes one after another, as a reused cell would, so text and
            // colour of the previous state must be replaced each time.
            then.setTheChuLiState(code);
            QCOMPARE(rdText(then.chuStateL()), text);
            QCOMPARE(then.chuStateL()->textColor(), color);
        }
    }

    // ---- the whole road ----

    void roads_data()
    {
        QTest::addColumn<bool>("course");
        QTest::newRow("teacher") << true;
        QTest::newRow("counselor") << false;
    }
    // Agree to one request from its row and refuse another on its detail; both show in the
    // handled list as "已同意" and "已拒绝".
    void roads()
    {
        QFETCH(bool, course);
        // A page of the list holds ten: as many of the user's requests pending by the world's
        // clock as that, before and after two are handled.
        const qint64 me = course ? DemoAccounts::kTeacher : DemoAccounts::kCounselor;
        // How many rows page 1 should show by the world's present state. It counts afresh at each
        // call, since a comparison adds 0 or 1: with 12 pending it gives 10, and still 10 after
        // two were handled; with 5 it gives 5, then 3.
        const auto shownPending = [&] {
            int pending = 0;
            if (course) {
                for (const auto& r : world->courseRequests()) pending += r.dealUserId == me && r.dealStatus == 1;
            } else {
                for (const auto& r : world->dormRequests()) pending += r.dealUserId == me && r.dealStatus == 1;
            }
            return qMin(pending, 10);
        };
        // The case handles two requests, so two must be pending at the start.
        QVERIFY(shownPending() >= 2);
        ScreenDriver ui;
        AgainSignListViewController* list = openList(ui, course ? CourseNow : DormNow, shownPending());
        QVERIFY(list);
        ui.screenshot(course ? "resign_teacher_pending" : "resign_counselor_pending");
        const QList<qint64> ids = idsOf(list);
        const qint64 agreed = ids.at(0);
        const qint64 refused = ids.at(1);
        QVERIFY(ui.tap(agreeButtonAt(list, 0)));
        QVERIFY(ui.waitForText(QStringLiteral("已同意,处理成功")));
        QVERIFY(ui.tapText(QStringLiteral("确定")));
        // The agreed row has gone from the list, so the next request has moved up to row 0, where
        // it is tapped to be refused on its detail.
        QCOMPARE(idsOf(list).first(), refused);
        QVERIFY(ui.tap(list->myTableView()->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0))));
        auto* page = top<AgainSignDetailPageViewController>();
        QVERIFY(page && TestSupport::waitFor([&] { return page->hasModelData(); }));
        QVERIFY(overlaysGone(page));
        QVERIFY(ui.tap(page->refuseButton()));
        QVERIFY(top<AgainSignListViewController>() == list);
        // shownPending() is worked out again on each poll, so the wait ends when the reloaded page
        // agrees with what the world holds after both decisions.
        QVERIFY(TestSupport::waitFor([&] { return !idsOf(list).contains(refused) && list->rowCount() == shownPending(); }));

        // "历史记录", latest first: both there with their states.
        QVERIFY(ui.tapText(QStringLiteral("历史记录")));
        auto* history = top<AgainSignListViewController>();
        QVERIFY(history && history != list);
        QVERIFY(history->hidesBottomBarWhenPushed());
        QVERIFY(TestSupport::waitFor([&] { return history->rowCount() > 0; }));
        QVERIFY(overlaysGone(history));
        // Sorted by when they were asked: load more until both are listed.
        for (int more = 0; more < 3 && !(idsOf(history).contains(agreed) && idsOf(history).contains(refused)); ++more) {
            // The reply count is read before the call and waited on afterwards, so the ids are
            // looked at again only when the further page has been handled. Three more pages at
            // most, so a request that isn't listed ends the loop instead of running on.
            const int replies = history->listReplies();
            history->makeTheTabUp();
            QVERIFY(TestSupport::waitFor([&] { return history->listReplies() == replies + 1; }));
            QVERIFY(overlaysGone(history));
        }
        // Scrolls the request's row into view and returns its cell; a row out of sight may have no
        // cell. Null means that the id is not listed or that no cell came in time.
        const auto shownState = [&](qint64 id) -> AgainSignRowCell* {
            const int row = int(idsOf(history).indexOf(id));
            if (row < 0) return nullptr;
            history->myTableView()->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(row, 0),
                                                           UITableViewScrollPosition::Middle, false);
            return cellAt<AgainSignRowCell>(history->myTableView(), row);
        };
        // Its text and colour are checked before the other row is scrolled to, because a table may
        // reuse the cell of a row that has left the screen.
        AgainSignRowCell* second = shownState(agreed);
        QVERIFY(second);
        QCOMPARE(rdText(second->chuStateL()), QStringLiteral("已同意"));
        QCOMPARE(second->chuStateL()->textColor(), Palette::theme());
        AgainSignRowCell* first = shownState(refused);
        QVERIFY(first);
        QCOMPARE(rdText(first->chuStateL()), QStringLiteral("已拒绝"));
        QCOMPARE(first->chuStateL()->textColor(), Palette::alarm());
        ui.screenshot(course ? "resign_teacher_history" : "resign_counselor_history");
        // A handled row opens the read-only detail.
        QVERIFY(ui.tap(first));
        auto* detail = top<AgainSignDetailPageViewController>();
        QVERIFY(detail);
        QCOMPARE(detail->pageState(), QStringLiteral("Then"));
        // There is no agree button even before the data has come: the form follows from the page
        // state, not from the loaded request.
        QVERIFY(!detail->agreeButton());
        QVERIFY(TestSupport::waitFor([&] { return detail->hasModelData(); }));
        QVERIFY(overlaysGone(detail));
        ui.screenshot(course ? "resign_teacher_history_detail" : "resign_counselor_history_detail");
    }
};

} // namespace resigndecide

SA_TEST_MAIN(resigndecide::TstResignDecide)
#include "tst_resign_decide.moc"
