// The school news: the service client's calls (paths, parameters, models and the mapper's own
// failures) and the three screens driven as a user would against the development server's news
// (and scripted replies): every column asking for its first page, refresh and load-more with
// their failures, the article's titles through its loads, its script that must not run, its
// links (only a tapped one leads away; a failed one leaves an empty page). Screenshots of the tabs and an article when SCREENSHOT_DIR is set.
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"
#include "platform/time/PlatformClock.h"
#include "support/WebTap.h"

#include "campus/net/SchoolNewsServiceTool.h"
#include "campus/news/SchoolNewsArticleListViewController.h"
#include "campus/news/SchoolNewsDetailViewController.h"
#include "campus/news/SchoolNewsMainViewController.h"
#include "campus/news/SchoolNewsTheSecondCell.h"
#include "devserver/CampusRoutes.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DevServer.h"
#include "devserver/StaticPictures.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/AppSessionValues.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "foundation/time/AppClock.h"
#include "foundation/ui/NavigationBarStyle.h"
#include "foundation/ui/Palette.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIAnimationUtil.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITabPagerController.h"
#include "platform/ui/UIWindow.h"
#include "platform/web/WebView.h"
#include "session/service/WholeUserInfoService.h"

#include <QJsonArray>
#include <QSignalSpy>
#include <QScopeGuard>

namespace {
// A parameter that is absent or isn't a whole number reads as 0, so a request without columnsId
// counts as column 0 in asked().
qint64 newsParam(const DevRequest& r, const char* key) { return r.params.value(QLatin1String(key)).toInteger(); }

// Builds the data of one article page. Ids and titles run up from first, so newsPage(3, 1, 31) is
// page 3 with the single row 文章31. A count of 0 gives an empty rows array, not a missing one. The
// rows share one crtTime, which the list shows as 2016年09月01日.
QJsonObject newsPage(qint64 pageNo, int count, int first)
{
    QJsonArray rows;
    for (int i = 0; i < count; ++i) {
        rows.append(QJsonObject{{QStringLiteral("articleId"), first + i},
                                {QStringLiteral("articleTitle"), QStringLiteral("文章%1").arg(first + i)},
                                {QStringLiteral("crtTime"), QStringLiteral("2016-09-01 08:30:00")}});
    }
    return QJsonObject{{QStringLiteral("newsArticlePage"),
                        QJsonObject{{QStringLiteral("pageNo"), pageNo}, {QStringLiteral("rows"), rows}}}};
}

// What the client hands its callbacks.
struct NewsOutcome {
    // Set by the success and the failure callback alike. serviceCalls() waits on it and then tells
    // the two apart by ok.
    bool done = false;
    bool ok = false;
    // Stays 0 on success, so a failure has to bring a non-zero code to be told from the starting
    // value.
    qint64 code = 0;
    QString message;
    // For lists it is "count:first value", such as "1:学术", or "0:" when there are no rows. For an
    // article it is the content itself.
    QString summary;   // the model, briefly
};
} // namespace

// One server and one signed-in student serve the tests. init() puts back routes, request log and
// session before each test, and cleanup() takes down the window, so a test may script replies or
// drop the token without touching the next one.
class TstCampusNews : public QObject {
    Q_OBJECT
    DevServer server;
    std::unique_ptr<UIWindow> window;
    // A bare pointer into the window's tree, valid only while window holds that tree. show() sets
    // both together and cleanup() clears both.
    UINavigationController* nav = nullptr;

    // Signs a user in on both sides: the server opens a session and its token is stored for the
    // client, then the school and user ids go to the singletons that hold them. The server
    // requires a session, so this has to come before a request is made.
    void as(qint64 userId)
    {
        NSUserDefaultUtil::storeOSKToken(server.openSession(userId));
        AppSessionValues::getInstance().setSchoolId(DemoAccounts::kSchoolId);
        AppSessionValues::getInstance().setCurUserId(userId);
        WholeUserInfoService::getInstance().setCurUserId(userId);
    }
    // Puts the screen on top of a blank root controller, so the stack holds two. A screen that
    // pops itself leaves one, which is what the tests check with viewControllers().size() == 1. A
    // second call within a test replaces the earlier window and all that was shown in it.
    ScreenDriver show(UIViewController* screen)
    {
        window = std::make_unique<UIWindow>();
        nav = new UINavigationController(new UIViewController);
        NavigationBarStyle::apply(nav);
        window->setRootViewController(nav);
        window->show();
        // Pushed without animation, so the screen is on top when the driver is returned and no
        // transition has to be waited for.
        nav->pushViewController(screen, false);
        return ScreenDriver(window.get());
    }
    // Null when the top screen is of another class, so a QVERIFY on the result also checks where
    // the navigation went.
    template <class T> T* top() const { return qobject_cast<T*>(nav->topViewController()); }
    // Waits for a push or pop to end. Call it after a tap that navigates and before top(), so that
    // the stack is read at rest.
    bool settled() const
    {
        return TestSupport::waitFor([this] { return !nav->isInTransition(); });
    }
    // Counts the logged requests for one path, column and page. init() empties the log, so the
    // count covers the running test alone, and a repeated request shows as 2.
    int asked(const QString& path, qint64 columnsId, qint64 pageNo) const
    {
        int n = 0;
        for (const DevRequest& r : server.requests()) {
            if (r.path == path && newsParam(r, "columnsId") == columnsId && newsParam(r, "pageNo") == pageNo) ++n;
        }
        return n;
    }
    // The news screen of the demo school, once its tabs are built.
    SchoolNewsMainViewController* openNews(ScreenDriver& ui)
    {
        // The driver comes back through the reference because show() makes a new one for its new
        // window. The result is null when the tabs aren't built in time, so callers check it
        // before use.
        auto* screen = new SchoolNewsMainViewController;
        screen->setSchoolId(DemoAccounts::kSchoolId);
        ui = show(screen);
        if (!TestSupport::waitFor([screen] { return screen->pager() != nullptr; })) return nullptr;
        return screen;
    }
    SchoolNewsArticleListViewController* column(SchoolNewsMainViewController* screen, int index) const
    {
        // value() gives null for an index out of range, and the cast passes null on, so a missing
        // tab gives null instead of an assertion in the list.
        return qobject_cast<SchoolNewsArticleListViewController*>(screen->pager()->viewControllers().value(index));
    }
    // A finger that lifts at the end of the list.
    static void dragToEnd(ScreenDriver& ui, SchoolNewsArticleListViewController* list)
    {
        // The list first jumps to its furthest offset, so the drag of 80 passes the end whatever
        // the number of rows. Without the jump a long list would merely scroll.
        UITableView* table = list->myTableView();
        table->setContentOffset(table->maxContentOffset());
        ui.scrollUp(table, 80);
    }
    // An article of our own, opened on its own.
    SchoolNewsDetailViewController* openArticle(ScreenDriver& ui, const QString& html)
    {
        // The reply has to be scripted before show(), since the screen asks for its content once
        // it is up. It ignores the article id, so the 7 set below is arbitrary. The html must hold
        // an element with the id "scripted", or articleShown() times out and the result is null.
        server.setHandler(SchoolNewsPaths::kArticleContent, [html](const DevRequest&) {
            return DevReply::success(QJsonObject{{QStringLiteral("articleContent"), html}});
        });
        auto* detail = new SchoolNewsDetailViewController;
        detail->setArticleId(7);
        ui = show(detail);
        if (!articleShown(detail)) return nullptr;
        return detail;
    }
    // The article's document is complete (the view may not even have started loading when the
    // screen is shown) and its title says so.
    static bool articleShown(SchoolNewsDetailViewController* detail)
    {
        // The web view may not exist yet. The && keeps the second wait, which uses web(), from
        // running with a null view when the first one times out.
        return TestSupport::waitFor([detail] { return detail->web() != nullptr; }, 10000) &&
               TestSupport::waitFor([detail] {
                   // A view that hasn't started loading can already report a complete, blank
                   // document. Looking for the "scripted" element proves that it is the article
                   // that is complete. The loading flag and the title are checked too, because
                   // they can settle later than the document.
                   return evaluate(detail->web(), QStringLiteral("document.readyState === 'complete' && "
                                                                 "!!document.getElementById('scripted')")).toBool() &&
                          !detail->web()->isLoading() && detail->title() == SchoolNewsDetailTexts::kTitle;
               }, 30000);
    }
    // Makes the asynchronous runScript() synchronous by waiting up to 10 seconds for its callback.
    // With no answer the result is an invalid QVariant, which reads as false or as an empty
    // string, so callers see a failed check and not a hang. It also works on the article, whose
    // own JavaScript is disabled.
    static QVariant evaluate(WebView* view, const QString& script)
    {
        QVariant result;
        bool done = false;
        view->runScript(script, [&](const QVariant& r) {
            result = r;
            done = true;
        });
        TestSupport::waitFor([&] { return done; }, 10000);
        return result;
    }

private slots:
    void initTestCase()
    {
        UIAnimation::setEnabled(false);
        server.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        // With this on, the token stored by as() is needed for the server to answer the client's
        // calls.
        server.setRequireSession(true);
        DemoAccounts::addTo(server);
        // Listening comes before the base URL is read, so that the client is pointed at a server
        // that is already up.
        QVERIFY(server.listen() != 0);
        AppConfig::instance().setBaseUrl(server.baseUrl());
    }

    void init()
    {
        // Drops the replies scripted by the previous test before the standard routes go in. In the
        // other order the fresh routes would be cleared as well.
        server.clearHandlers();
        QVERIFY(CampusRoutes::install(server));
        StaticPictures::install(server, StaticPictures::defaultDirFor(server.fixtureDir()));
        // Emptied last, so that asked() and the comparisons of requests().size() start from zero
        // in each test.
        server.clearRequests();
        // Also puts back the token that serviceSendsNothingWithoutAnIdOrAKey() removes.
        as(DemoAccounts::kStudent);
    }

    void cleanup()
    {
        // The window goes first and takes its screens with it. nav would dangle after that, so it
        // is cleared at once.
        window.reset();
        nav = nullptr;
        AppClock::clearOverride();
        // Runs the pending deleteLater() calls now. Otherwise screens of this test could still be
        // alive, and still react, while the next one runs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // ---- the service client

    void serviceCalls_data()
    {
        // Picks the call in the switch of serviceCalls(). The arguments are fixed there, so the
        // params column has to match them: 1001 for columns, then 3, 2 and 10 for a page.
        QTest::addColumn<int>("op");          // 0 columns, 1 page, 2 content, 3 term, 4 week
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("params");
        // Sent as a JSON string inside a successful reply, so the client has to parse it itself.
        // That is how "not json" and "<html>" reach the mapper instead of failing as a reply.
        QTest::addColumn<QString>("reply");   // the data text
        QTest::addColumn<QString>("summary"); // empty: a mapping failure
        const QString columns = SchoolNewsPaths::kColumns, page = SchoolNewsPaths::kArticlePage,
                      content = SchoolNewsPaths::kArticleContent, term = SchoolNewsPaths::kCourseTerm,
                      week = SchoolNewsPaths::kCourseWeek;
        QTest::newRow("columns") << 0 << columns << R"({"schoolId":1001})"
                                 << R"({"newsColumnsList":[{"columnsId":3,"columnsName":"学术"}]})" << "1:学术";
        // A missing list is not a failure: the optional stays empty, counts as no rows and gives
        // "0:". Compare the empty summary of the next row, which stands for a mapping failure.
        QTest::newRow("no columns") << 0 << columns << R"({"schoolId":1001})" << "{}" << "0:";
        QTest::newRow("columns not JSON") << 0 << columns << R"({"schoolId":1001})" << "not json" << "";
        QTest::newRow("page") << 1 << page << R"({"columnsId":3,"pageNo":2,"pageSize":10})"
                              << R"({"newsArticlePage":{"pageNo":2,"rows":[{"articleId":9,"articleTitle":"t"}]}})"
                              << "1:t";
        QTest::newRow("page without rows") << 1 << page << R"({"columnsId":3,"pageNo":2,"pageSize":10})"
                                           << R"({"newsArticlePage":{"pageNo":2}})" << "0:";
        // The wrapper is required though its rows are not: the row above, with newsArticlePage but
        // no rows, maps to "0:", while this one fails.
        QTest::newRow("page without newsArticlePage") << 1 << page << R"({"columnsId":3,"pageNo":2,"pageSize":10})"
                                                      << R"({"rows":[]})" << "";
        QTest::newRow("page not JSON") << 1 << page << R"({"columnsId":3,"pageNo":2,"pageSize":10})" << "<html>"
                                       << "";
        QTest::newRow("content") << 2 << content << R"({"articleId":7})" << R"({"articleContent":"<p>x</p>"})"
                                 << "<p>x</p>";
        QTest::newRow("term") << 3 << term << R"({"stdId":10001,"termId":31})"
                              << R"({"stdCourseList":[{"courseCredit":"2.5","timeInterval":"100"}]})" << "1:2.5";
        QTest::newRow("week") << 4 << week << R"({"stdId":10001,"termId":31,"weekNumId":5})"
                              << R"({"stdCourseList":[{"dayNumId":"1","week1":"高数 101"}]})" << "1:高数 101";
        // week1 and dayNumId are both required in a week row. This row and the next leave out one
        // each, and either gap fails the whole reply.
        QTest::newRow("week row without week1") << 4 << week << R"({"stdId":10001,"termId":31,"weekNumId":5})"
                                                << R"({"stdCourseList":[{"dayNumId":"1"}]})" << "";
        QTest::newRow("week row without dayNumId") << 4 << week << R"({"stdId":10001,"termId":31,"weekNumId":5})"
                                                   << R"({"stdCourseList":[{"week1":"x"}]})" << "";
    }
    void serviceCalls()
    {
        QFETCH(int, op);
        QFETCH(QString, path);
        QFETCH(QString, params);
        QFETCH(QString, reply);
        QFETCH(QString, summary);
        // QJsonValue(reply) keeps the text a string. Parsed into an object here, the malformed
        // replies could not be sent at all.
        server.setHandler(path, [reply](const DevRequest&) { return DevReply::success(QJsonValue(reply)); });
        NewsOutcome out;
        auto fail = [&out](qint64 code, const QString& message) {
            // Fills all five fields at once, done included, so the wait below ends on a failure
            // too.
            out = {true, false, code, message, {}};
        };
        auto& tool = SchoolNewsServiceTool::shareManagerHttpTool();
        switch (op) {
        case 0:
            tool.getNewsColumnsWithSchoolId(1001, [&out](const SchoolNewsTitleList& m) {
                // Both the list and the name in it are optional, hence the two value_or() calls
                // and the isEmpty() test before first().
                const auto list = m.newsColumnsList.value_or(QList<SchoolNewsTitleDetail>());
                out = {true, true, 0, {}, QStringLiteral("%1:%2").arg(list.size()).arg(list.isEmpty() ? QString() : list.first().columnsName.value_or(QString()))};
            }, fail);
            break;
        case 1:
            tool.getNewsArticlePageWithColumnsId(3, 2, 10, [&out](const SchoolNewsArticleList& m) {
                const auto rows = m.rows.value_or(QList<SchoolNewsArticleListDetail>());
                out = {true, true, 0, {}, QStringLiteral("%1:%2").arg(rows.size()).arg(rows.isEmpty() ? QString() : rows.first().articleTitle.value_or(QString()))};
            }, fail);
            break;
        case 2:
            tool.getNewsArticleContentWithArticleId(7, [&out](const SchoolNewsArticleContent& m) {
                out = {true, true, 0, {}, m.articleContent.value_or(QString())};
            }, fail);
            break;
        case 3:
            tool.getStdCourseTermWithStdId(10001, 31, [&out](const SchoolTearmCourseSumList& m) {
                const auto list = m.stdCourseList.value_or(QList<SchoolTearmCourseSumtDetail>());
                out = {true, true, 0, {}, QStringLiteral("%1:%2").arg(list.size()).arg(list.isEmpty() ? QString() : list.first().courseCredit.value_or(QString()))};
            }, fail);
            break;
        default:
            tool.getStdCourseWeekWithStdId(10001, 31, 5, [&out](const SchoolWeekCourseSumList& m) {
                const auto list = m.stdCourseList.value_or(QList<SchoolWeekCourseSumDetail>());
                // Read without value_or(): week1 is a plain string in the model, in keeping with
                // the rows above that fail without it.
                out = {true, true, 0, {}, QStringLiteral("%1:%2").arg(list.size()).arg(list.isEmpty() ? QString() : list.first().week1)};
            }, fail);
            break;
        }
        QVERIFY(TestSupport::waitFor([&out] { return out.done; }));
        const auto request = server.lastRequest(path);
        QVERIFY(request);
        // Compares the whole parameter object, so an extra parameter fails the test just as a
        // missing or wrong one does.
        QCOMPARE(request->params, TestSupport::obj(params.toUtf8().constData()));
        if (!summary.isEmpty()) {
            QVERIFY2(out.ok, qPrintable(out.message));
            QCOMPARE(out.summary, summary);
            return;
        }
        // The mapper's own code and description, not a text of the client's.
        QVERIFY(!out.ok);
        // 0 is the starting value and -1 is the code of the client's own refusals, so any other
        // code comes from further down.
        QVERIFY(out.code != 0 && out.code != -1);
        QVERIFY(!out.message.isEmpty());
        // This is the client's text for a missing token, as the next test shows. A mapping failure
        // must not send the user to sign in again.
        QVERIFY(out.message != QStringLiteral("数据异常，请重新登录"));
    }

    void serviceSendsNothingWithoutAnIdOrAKey()
    {
        auto& tool = SchoolNewsServiceTool::shareManagerHttpTool();
        // The accessor hands out one shared instance, so both calls give the same address.
        QCOMPARE(&tool, &SchoolNewsServiceTool::shareManagerHttpTool());
        // Gathered in order of arrival. The checks below rely on that being the order of the three
        // calls.
        QList<std::pair<qint64, QString>> failures;
        auto fail = [&failures](qint64 code, const QString& message) { failures.append({code, message}); };
        tool.getNewsArticlePageWithColumnsId(std::nullopt, 1, 10, [](const SchoolNewsArticleList&) {}, fail);
        tool.getNewsArticleContentWithArticleId(std::nullopt, [](const SchoolNewsArticleContent&) {}, fail);
        // Removed only now, so that the first two calls fail for want of an id while a token is
        // still there, and the third for want of the token alone.
        NSUserDefaultUtil::removeOSKToken();
        tool.getNewsColumnsWithSchoolId(1001, [](const SchoolNewsTitleList&) {}, fail);
        QVERIFY(TestSupport::waitFor([&failures] { return failures.size() == 3; }));
        QCOMPARE(failures.at(0), std::make_pair(qint64(-1), QStringLiteral("新闻不存在")));
        QCOMPARE(failures.at(1), std::make_pair(qint64(-1), QStringLiteral("新闻不存在")));
        QCOMPARE(failures.at(2), std::make_pair(qint64(-1), QStringLiteral("数据异常，请重新登录")));
        // The three refusals are made in the client: no request reached the server.
        QVERIFY(server.requests().isEmpty());
    }

    // ---- the screens

    void everyColumnAsksForItsFirstPage()
    {
        ScreenDriver ui;
        SchoolNewsMainViewController* screen = openNews(ui);
        QVERIFY(screen);
        QCOMPARE(screen->title(), QStringLiteral("校园新闻"));
        QVERIFY(screen->hidesBottomBarWhenPushed());
        QVERIFY(!screen->cover());
        QCOMPARE(screen->pager()->viewControllers().size(), 5);
        QCOMPARE(screen->pager()->selectedIndex(), 0);
        QCOMPARE(screen->pager()->selectedTitleColor(), Palette::theme());
        QCOMPARE(screen->pager()->barBackgroundColor(), Palette::panel());
        // The tabs that are not on screen load as well: index 0 is selected, yet columns 1 to 5
        // have their first page asked for. The column id goes into the failure message to tell
        // which one is missing.
        for (qint64 c = 1; c <= 5; ++c) {
            QVERIFY2(TestSupport::waitFor([this, c] { return asked(SchoolNewsPaths::kArticlePage, c, 1) == 1; }),
                     qPrintable(QString::number(c)));
        }
        SchoolNewsArticleListViewController* first = column(screen, 0);
        QCOMPARE(first->title(), QStringLiteral("学校要闻"));
        QVERIFY(TestSupport::waitFor([first] { return first->arrayData().size() == 10; }));
        // The progress view would cover the rows, so the checks of texts and cells and the
        // screenshot wait until it is gone.
        QVERIFY(TestSupport::waitFor([first] { return !ProgressHUD::HUDForView(first->view()); }));
        const SchoolNewsArticleListDetail& newest = first->arrayData().first();
        QVERIFY(ui.waitForText(newest.articleTitle.value_or(QString())));
        // Goes through the same formatter that dateTexts() checks on its own, so this line tests
        // that the cell shows the date and not how it is written.
        QVERIFY(ui.hasText(SchoolNewsArticleListViewController::getTheWantTimeWith(newest.crtTime)));
        auto* cell = qobject_cast<SchoolNewsTheSecondCell*>(ui.findCell(newest.articleTitle.value_or(QString())));
        QVERIFY(cell);
        QCOMPARE(cell->height(), 71);
        QCOMPARE(cell->cellTitleLabel()->textColor(), Palette::textDark());
        QCOMPARE(cell->cellTimeLabel()->textColor(), Palette::textMedium());
        // The green bar runs straight into the tabs.
        QVERIFY(!ScreenDriver::hasBottomLine(nav->navigationBar()));
        ui.screenshot(QStringLiteral("campus_news_tabs"));

        // The empty column: an empty list with no text of its own.
        SchoolNewsArticleListViewController* empty = column(screen, 4);
        // The row count can't tell a finished empty load from one still running, since it is 0 in
        // both. The progress view going away marks the end.
        QVERIFY(TestSupport::waitFor([empty] { return !ProgressHUD::HUDForView(empty->view()); }));
        QVERIFY(empty->arrayData().isEmpty());
    }

    void dateTexts_data()
    {
        QTest::addColumn<QString>("crtTime");
        QTest::addColumn<QString>("shown");
        QTest::newRow("time") << "2016-09-01 08:30:00" << "2016年09月01日";
        QTest::newRow("empty") << "" << "";
        // Text without a time part gives an empty string, not a date made from what is there.
        QTest::newRow("malformed") << "2016-09-01" << "";
    }
    void dateTexts()
    {
        QFETCH(QString, crtTime);
        QFETCH(QString, shown);
        QCOMPARE(SchoolNewsArticleListViewController::getTheWantTimeWith(crtTime), shown);
    }

    void loadMoreRetriesAFailedOrEmptyPage()
    {
        // Page 2 fails once, then comes; page 3 is empty once, then has one row.
        auto page2Failures = std::make_shared<int>(1);
        // The counters are shared pointers because the server keeps the handler until the next
        // init(), after this function's locals are gone, and because a lambda that isn't mutable
        // can still change what they point to.
        auto page3Empties = std::make_shared<int>(1);
        server.setHandler(SchoolNewsPaths::kArticlePage, [page2Failures, page3Empties](const DevRequest& r) {
            const qint64 pageNo = newsParam(r, "pageNo");
            // The counter is touched for page 2 alone, thanks to the &&. The first request sees 1
            // and fails, leaving 0, and the second sees 0 and falls through to a normal page.
            if (pageNo == 2 && (*page2Failures)-- > 0) return DevReply::failure(500, QStringLiteral("稍后再试"));
            if (pageNo == 3) return DevReply::success((*page3Empties)-- > 0 ? newsPage(3, 0, 0) : newsPage(3, 1, 31));
            // Page 1 holds 文章1 to 文章10 and page 2 holds 文章11 to 文章20, so a page added twice or out
            // of order can be seen in the titles.
            return DevReply::success(newsPage(pageNo, 10, int(pageNo - 1) * 10 + 1));
        });
        auto* list = new SchoolNewsArticleListViewController;
        list->setColumnsId(1);
        list->setTitle(QStringLiteral("学校要闻"));
        ScreenDriver ui = show(list);
        QVERIFY(TestSupport::waitFor([list] { return list->arrayData().size() == 10; }));
        QVERIFY(ui.waitForText(QStringLiteral("2016年09月01日")));

        const auto loadMore = [&] {
            const int before = server.requests().size();
            dragToEnd(ui, list);
            // Both halves are needed: isLoadingMore() is also false before the drag has taken
            // effect, and a new request in the log doesn't mean that its reply has been handled.
            return TestSupport::waitFor([&] { return server.requests().size() > before && !list->myTableView()->isLoadingMore(); });
        };
        QVERIFY(loadMore());
        QCOMPARE(asked(SchoolNewsPaths::kArticlePage, 1, 2), 1);
        QCOMPARE(list->pageNum(), 1LL);             // the failed page is not skipped
        QCOMPARE(list->arrayData().size(), 10);     // and nothing was lost
        // A failed load-more is silent, unlike a failed first page, whose message is shown (see
        // failuresShowTheirMessage).
        QVERIFY(!ui.hasText(QStringLiteral("稍后再试")));
        QVERIFY(loadMore());
        QCOMPARE(asked(SchoolNewsPaths::kArticlePage, 1, 2), 2);
        QCOMPARE(list->pageNum(), 2LL);
        QCOMPARE(list->arrayData().size(), 20);
        QVERIFY(loadMore());
        QCOMPARE(asked(SchoolNewsPaths::kArticlePage, 1, 3), 1);
        QCOMPARE(list->pageNum(), 2LL);             // an empty page is asked for again
        QCOMPARE(list->arrayData().size(), 20);
        QVERIFY(loadMore());
        QCOMPARE(asked(SchoolNewsPaths::kArticlePage, 1, 3), 2);
        // Four drags made two requests for page 2 and two for page 3. The page number moved on
        // only with rows, so page 4 was not asked for.
        QCOMPARE(asked(SchoolNewsPaths::kArticlePage, 1, 4), 0);
        // 10 rows of page 1, 10 of page 2 and the single row of page 3.
        QCOMPARE(list->arrayData().size(), 21);
        QCOMPARE(list->arrayData().last().articleTitle, QStringLiteral("文章31"));
    }

    // A load-more while the first page or a pull-down is on its way asks for nothing; the page
    // 1 that comes is shown, and the next load-more asks for page 2.
    void aLoadMoreWaitsForPageOne_data()
    {
        QTest::addColumn<bool>("pull");
        QTest::newRow("first page") << false;
        QTest::newRow("pull-down") << true;
    }
    void aLoadMoreWaitsForPageOne()
    {
        QFETCH(bool, pull);
        // Numbers the replies for page 1, so that a title tells which one is shown: the first
        // starts at 文章100, the second at 文章200, and page 2 at 文章1000.
        auto pageOnes = std::make_shared<int>(0);
        server.setHandler(SchoolNewsPaths::kArticlePage, [pageOnes](const DevRequest& r) {
            const qint64 pageNo = newsParam(r, "pageNo");
            DevReply reply = DevReply::success(newsPage(pageNo, 10, pageNo == 1 ? ++*pageOnes * 100 : 1000));
            // Holds page 1 back long enough for the getUPThePage() below to be called while it is
            // still on its way.
            if (pageNo == 1) reply.delayMs = 400;
            return reply;
        });
        auto* list = new SchoolNewsArticleListViewController;
        list->setColumnsId(1);
        ScreenDriver ui = show(list);
        if (pull) {
            // The first page has to be in before the pull-down starts. Otherwise the load-more
            // might be held back by the first load and not by the pull-down under test.
            QVERIFY(TestSupport::waitFor([list] { return list->arrayData().size() == 10; }));
            list->getDownPage();
            QVERIFY(TestSupport::waitFor([&] { return asked(SchoolNewsPaths::kArticlePage, 1, 1) == 2; }));
        } else {
            QVERIFY(TestSupport::waitFor([&] { return asked(SchoolNewsPaths::kArticlePage, 1, 1) == 1; }));
        }
        // Called while page 1 is outstanding. It must be dropped, not queued, which the count of 0
        // for page 2 shows below.
        list->getUPThePage();
        const QString first = QStringLiteral("文章%1").arg(pull ? 200 : 100);
        QVERIFY(TestSupport::waitFor([&] { return !list->arrayData().isEmpty() && list->arrayData().first().articleTitle == first; }));
        // Leaves time for a page 2 request held back until page 1 arrived to show up in the log.
        QTest::qWait(300);
        QCOMPARE(asked(SchoolNewsPaths::kArticlePage, 1, 2), 0);
        QCOMPARE(list->arrayData().size(), 10);
        QCOMPARE(list->pageNum(), 1LL);
        // The same call now works, so the one that was dropped left nothing behind that blocks
        // later ones.
        list->getUPThePage();
        QVERIFY(TestSupport::waitFor([list] { return list->arrayData().size() == 20; }));
        QCOMPARE(list->pageNum(), 2LL);
        // Index 10 is the first row after the ten of page 1, so page 2 was added behind them.
        QCOMPARE(list->arrayData().at(10).articleTitle, QStringLiteral("文章1000"));
    }

    void refreshReplacesTheRowsAndAFailureKeepsThem()
    {
        // A fixed clock makes the refresh time exact, so the header can be compared with "今天
        // 08:30". cleanup() removes the override.
        AppClock::setOverride(QDateTime(QDate(2026, 12, 14), QTime(8, 30)));
        auto fail = std::make_shared<bool>(false);
        auto first = std::make_shared<int>(1);
        server.setHandler(SchoolNewsPaths::kArticlePage, [fail, first](const DevRequest&) {
            if (*fail) return DevReply::failure(500, QStringLiteral("稍后再试"));
            // The multiplication uses the value before the increment, so the first load starts at
            // 文章100 and the pull-down at 文章200.
            return DevReply::success(newsPage(1, 3, (*first)++ * 100));
        });
        auto* list = new SchoolNewsArticleListViewController;
        list->setColumnsId(2);
        ScreenDriver ui = show(list);
        QVERIFY(TestSupport::waitFor([list] { return list->arrayData().size() == 3; }));
        UITableView* table = list->myTableView();
        // The first load has already come in, yet there is no refresh time: it is the pull-down
        // that records one.
        QCOMPARE(table->refreshLastTimeText(), QStringLiteral("最后更新：无记录"));
        ui.pull(table, 90);
        QVERIFY(TestSupport::waitFor([list] { return list->arrayData().first().articleTitle == QStringLiteral("文章200"); }));
        // The rows can change before the header closes, so the end of the refresh is waited for
        // separately, ahead of the time checks.
        QVERIFY(TestSupport::waitFor([table] { return !table->isRefreshing(); }));
        QCOMPARE(table->lastRefreshTime(), AppClock::now());
        QCOMPARE(table->refreshLastTimeText(), QStringLiteral("最后更新：今天 08:30"));
        *fail = true;
        ui.pull(table, 90);
        QVERIFY(TestSupport::waitFor([table] { return !table->isRefreshing(); }));
        // A failed pull-down leaves the rows of the last good one in place and shows no message.
        QCOMPARE(list->arrayData().first().articleTitle, QStringLiteral("文章200"));
        QVERIFY(!ui.hasText(QStringLiteral("稍后再试")));
    }

    void failuresShowTheirMessage_data()
    {
        QTest::addColumn<int>("screen");   // 0 columns (alert, pops), 1 first page (toast), 2 article (alert, pops)
        QTest::newRow("columns") << 0;
        QTest::newRow("first page") << 1;
        QTest::newRow("article") << 2;
    }
    void failuresShowTheirMessage()
    {
        QFETCH(int, screen);
        const QString path = screen == 0 ? SchoolNewsPaths::kColumns
                             : screen == 1 ? SchoolNewsPaths::kArticlePage : SchoolNewsPaths::kArticleContent;
        // Only the path of the screen under test fails. The others keep the routes from init().
        server.setHandler(path, [](const DevRequest&) { return DevReply::failure(500, QStringLiteral("新闻服务维护中")); });
        UIViewController* vc = nullptr;
        if (screen == 0) {
            auto* main = new SchoolNewsMainViewController;
            main->setSchoolId(DemoAccounts::kSchoolId);
            vc = main;
        } else if (screen == 1) {
            auto* list = new SchoolNewsArticleListViewController;
            list->setColumnsId(1);
            vc = list;
        } else {
            auto* detail = new SchoolNewsDetailViewController;
            detail->setArticleId(1001);
            vc = detail;
        }
        ScreenDriver ui = show(vc);
        QVERIFY(ui.waitForText(QStringLiteral("新闻服务维护中")));
        if (screen == 1) {
            // A first page that fails leaves the list on screen, so the test ends before the alert
            // steps.
            QCOMPARE(nav->topViewController(), vc);
            return;
        }
        QVERIFY(ui.hasText(QStringLiteral("提示")));
        QVERIFY(ui.tapText(QStringLiteral("确定")));
        // Confirming the alert pops the screen, which leaves just the blank root from show().
        QVERIFY(TestSupport::waitFor([this] { return nav->viewControllers().size() == 1; }));
    }

    void aSchoolWithoutColumnsShowsAnEmptyBar()
    {
        // A successful reply without newsColumnsList. The client maps it to an empty list, so the
        // screen builds its pager with no tabs and raises no alert.
        server.setHandler(SchoolNewsPaths::kColumns, [](const DevRequest&) { return DevReply::success(QJsonObject()); });
        ScreenDriver ui;
        SchoolNewsMainViewController* screen = openNews(ui);
        QVERIFY(screen);
        QVERIFY(!screen->cover());
        QVERIFY(screen->pager()->viewControllers().isEmpty());
    }

    void readsADemoArticle()
    {
        // An ordinary school day, whose newest article is the library's (with its picture); the
        // days of the term's own events have other articles first.
        server.clock().setNow(QDateTime(QDate(2026, 12, 16), QTime(12, 0)));
        // init() and cleanup() don't reset the server's clock. The guard does so even when a
        // QVERIFY returns early, so later tests don't run on this date.
        const auto back = qScopeGuard([this] { server.clock().setNow(PlatformClock::systemNow()); });
        ScreenDriver ui;
        SchoolNewsMainViewController* screen = openNews(ui);
        QVERIFY(screen);
        SchoolNewsArticleListViewController* first = column(screen, 0);
        QVERIFY(TestSupport::waitFor([first] { return first->arrayData().size() == 10; }));
        const QString title = first->arrayData().first().articleTitle.value_or(QString());
        QVERIFY(ui.waitForText(title));
        QVERIFY(ui.tapText(title));
        // The tap pushes the article. Reading the top screen before the push ends could still give
        // the news tabs.
        QVERIFY(settled());
        auto* detail = top<SchoolNewsDetailViewController>();
        QVERIFY(detail);
        QVERIFY(detail->hidesBottomBarWhenPushed());
        QVERIFY(articleShown(detail));
        // Turned off for the page's own scripts. evaluate() still gets its answers, as the
        // application runs those from outside the page.
        QVERIFY(!detail->web()->isJavaScriptEnabled());
        // The article's own script did not run.
        QCOMPARE(evaluate(detail->web(), QStringLiteral("document.getElementById('scripted').textContent")).toString(),
                 QStringLiteral("本页内容以静态方式显示。"));
        // Its picture came from the server.
        QVERIFY(TestSupport::waitFor([this] {
            // The picture is looked for in the server's log by a part of its path, which shows
            // that the view asked this server for it.
            for (const DevRequest& r : server.requests()) if (r.path.contains(QStringLiteral("library-week"))) return true;
            return false;
        }, 10000));
        ui.wait(300);
        QVERIFY(!ScreenDriver::hasBottomLine(nav->navigationBar()));
        ui.screenshot(QStringLiteral("campus_news_article"));
    }

    void articleTitlesFollowItsLoadsAndLinks()
    {
        // Provides a local port that refuses connections, so the dead link fails on this machine
        // without depending on an outside network.
        const TestSupport::ClosedPort probe;
        const quint16 closed = probe.port();
        QVERIFY(closed != 0);
        // The script would change 静态 to 脚本已运行, so the text of "scripted" tells whether it ran. The
        // three links cover a scheme of the app's own, a page that loads and a page that can't be
        // reached.
        const QString html = QStringLiteral(
            "<html><body><p id='scripted'>静态</p>"
            "<a id='app' href='veradadi://getToken'>app</a>"
            "<a id='web' href='%1aboutUs.html'>web</a>"
            "<a id='dead' href='http://127.0.0.1:%2/none.html'>dead</a>"
            "<script>document.getElementById('scripted').textContent='脚本已运行';</script></body></html>")
                                 .arg(server.baseUrl()).arg(closed);
        ScreenDriver ui;
        SchoolNewsDetailViewController* detail = openArticle(ui, html);
        QVERIFY(detail);
        QCOMPARE(evaluate(detail->web(), QStringLiteral("document.getElementById('scripted').textContent")).toString(),
                 QStringLiteral("静态"));
        QVERIFY(!detail->hudWeb() || !detail->hudWeb()->isVisible());

        // A link of another scheme goes nowhere.
        QSignalSpy titles(detail, &UIViewController::titleChanged);
        // The spy is set up after the article has loaded, so it records none of that load's
        // titles. This address is what the view must still have after the tap.
        const QUrl before = detail->web()->url();
        QVERIFY(WebTap::tap(detail->web(), QStringLiteral("app")));
        // Nothing is expected to happen, so there is no condition to wait for. The pause gives an
        // unwanted load time to start.
        ui.wait(500);
        QCOMPARE(detail->web()->url(), before);
        QCOMPARE(detail->title(), SchoolNewsDetailTexts::kTitle);

        // An http link tapped loads in the same view: "加载中……", then "新闻详情".
        QVERIFY(WebTap::tap(detail->web(), QStringLiteral("web")));
        QVERIFY(TestSupport::waitFor([detail] { return detail->web()->url().path().endsWith(QStringLiteral("aboutUs.html"))
                                                       && !detail->web()->isLoading(); }, 30000));
        QVERIFY(TestSupport::waitFor([detail] { return detail->title() == SchoolNewsDetailTexts::kTitle; }));
        // 加载中…… may be gone before it could be read from the screen, so it is looked for in the
        // recorded titles. The last one recorded must be the normal title.
        QStringList seen;
        for (const auto& args : titles) seen.append(args.first().toString());
        QVERIFY2(seen.contains(SchoolNewsDetailTexts::kLoading), qPrintable(seen.join(QLatin1Char(','))));
        QCOMPARE(seen.last(), SchoolNewsDetailTexts::kTitle);
        // The back item leaves the screen, not the page.
        QVERIFY(ui.tapText(QStringLiteral("返回")));
        // The view had gone from the article to a second page, yet one tap on 返回 leaves the whole
        // screen and doesn't step back through the pages.
        QVERIFY(TestSupport::waitFor([this] { return nav->viewControllers().size() == 1; }));

        // A link that fails: "加载异常" over an empty page (not the engine's error page), and the
        // screen stays.
        detail = openArticle(ui, html);
        QVERIFY(detail);
        QVERIFY(WebTap::tap(detail->web(), QStringLiteral("dead")));
        QVERIFY(TestSupport::waitFor([detail] { return detail->title() == SchoolNewsDetailTexts::kFailed; }, 30000));
        ui.wait(300);
        // Checked again after the pause: showing the empty page must not put the loading or the
        // normal title over 加载异常.
        QCOMPARE(detail->title(), SchoolNewsDetailTexts::kFailed);
        const QString shown = evaluate(detail->web(), QStringLiteral("document.body ? document.body.innerText : ''")).toString();
        // ERR_ and "reached" are typical of the browser engine's own error page, so neither may
        // appear in the text.
        QVERIFY2(!shown.contains(QStringLiteral("ERR_")) && !shown.contains(QStringLiteral("reached")), qPrintable(shown));
        ui.screenshot(QStringLiteral("campus_news_article_failed"));
        QCOMPARE(nav->topViewController(), detail);
        QVERIFY(ui.tapText(QStringLiteral("返回")));
        QVERIFY(TestSupport::waitFor([this] { return nav->viewControllers().size() == 1; }));
    }

    // The article leaves itself only for a link the user taps: a timed refresh, a frame, a form
    // sent and a link of another scheme load nothing.
    void articleLeavesOnlyForATappedLink_data()
    {
        // The base URL isn't known until the server listens, so the rows carry a marker that the
        // test replaces. File names follow it directly, as in BASEaboutUs.html.
        QTest::addColumn<QString>("body");      // BASE stands for the server's base URL
        QTest::addColumn<QString>("tap");       // the id of the element tapped, or empty
        QTest::addColumn<bool>("leaves");
        QTest::newRow("tapped link") << "<a id='go' href='BASEaboutUs.html'>关于我们</a>" << "go" << true;
        QTest::newRow("timed refresh")
            << "<meta http-equiv='refresh' content='0;url=BASEaboutUs.html'><a id='go'>x</a>" << "" << false;
        // Fires one second after the article has loaded, well within the 1.8 seconds the test
        // waits.
        QTest::newRow("later timed refresh")
            << "<meta http-equiv='refresh' content='1;url=BASEaboutUs.html'><a id='go'>x</a>" << "" << false;
        // The article's address wouldn't change if a frame loaded, so this case rests on the count
        // of requests for aboutUs.html.
        QTest::newRow("frame") << "<iframe src='BASEaboutUs.html'></iframe>" << "" << false;
        // Here the user does tap, but on a button that sends a form. A tap alone is not enough; it
        // has to be on a link. The large size gives the tap a clear target.
        QTest::newRow("form sent by a tap")
            << "<form method='post' action='BASEaboutUs.html'><input type='submit' id='go' value='发送'"
               " style='width:200px;height:60px'></form>" << "go" << false;
        // A file link makes no request to the server, so this case rests on the address staying
        // that of the article.
        QTest::newRow("tapped link to a local file") << "<a id='go' href='file:///etc/hostname'>文件</a>" << "go" << false;
    }
    void articleLeavesOnlyForATappedLink()
    {
        QFETCH(QString, body);
        QFETCH(QString, tap);
        QFETCH(bool, leaves);
        body.replace(QStringLiteral("BASE"), server.baseUrl());
        auto askedForPage = [this] {
            int n = 0;
            for (const DevRequest& r : server.requests()) n += r.path.endsWith(QStringLiteral("aboutUs.html")) ? 1 : 0;
            return n;
        };
        // Counted before the article opens, because the immediate refresh and the frame would make
        // their requests while it is still loading.
        const int before = askedForPage();
        ScreenDriver ui;
        SchoolNewsDetailViewController* detail =
            openArticle(ui, QStringLiteral("<html><head></head><body><p id='scripted'>静态</p>%1</body></html>").arg(body));
        QVERIFY(detail);
        // Taken once the article is complete, for the cases that must stay on it.
        const QUrl article = detail->web()->url();
        if (!tap.isEmpty()) QVERIFY(WebTap::tap(detail->web(), tap));
        ui.wait(1800);   // past the later refresh
        QVERIFY(TestSupport::waitFor([detail] { return !detail->web()->isLoading(); }, 30000));
        // Exactly one request when the link is followed, so a page loaded twice fails as well.
        QCOMPARE(askedForPage() - before, leaves ? 1 : 0);
        if (leaves) {
            QVERIFY(detail->web()->url().path().endsWith(QStringLiteral("aboutUs.html")));
        } else {
            QCOMPARE(detail->web()->url(), article);
        }
        // Holds both ways: a page that was followed ends with the normal title, and a refused load
        // leaves neither the loading nor the failed title behind.
        QCOMPARE(detail->title(), SchoolNewsDetailTexts::kTitle);
    }
};

SA_TEST_MAIN(TstCampusNews)
#include "tst_campus_news.moc"
