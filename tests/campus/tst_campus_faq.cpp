// The FAQ driven as a user would against the development server (and scripted replies): the
// numbered questions, a malformed or empty reply, a question's answer with its opaque bar, and
// the customer-service icon, also after a failed load, floating over the list that fills the
// view and scrolls every chevron clear of it; the me tab's road to it all through the app's router. Screenshots of the list and the answer when SCREENSHOT_DIR is set.
#include "support/HeldFailure.h"
#include "support/TextLook.h"
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"

#include "app/AppRouter.h"
#include "campus/faq/FaqCell.h"
#include "campus/faq/FaqController.h"
#include "campus/faq/FaqDetailController.h"
#include "campus/net/OtherHttpTool.h"
#include "devserver/CampusRoutes.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DevServer.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/AppSessionValues.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "foundation/ui/NavigationBarStyle.h"
#include "foundation/ui/ScreenRouter.h"
#include "home/MeViewController.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"
#include "session/service/WholeUserInfoService.h"

#include <QApplication>
#include <QImage>
#include <QPointer>
#include <QScopeGuard>

namespace {
// Opens nothing but the customer-service conversation, and counts how often it was asked.
class FaqTestRouter : public ScreenRouter {
public:
    // Goes up only for customer-service requests, since make() returns before the increment for
    // other screens. init() sets it back to 0 so each test counts from its own start.
    int asked = 0;
    // A QPointer, so it turns null if the screen is destroyed; a check that it is set also proves
    // the pushed screen still lives.
    QPointer<UIViewController> made;   // the last screen made
    UIViewController* make(Screen screen) override
    {
        if (screen != Screen::CustomerService) return nullptr;
        ++asked;
        made = new UIViewController;
        return made;
    }
    void jumpByMenuItemBO(const MenuItemBO&, UIViewController*) override {}
    void jumpFrom(UIViewController*, const BaseUserInfoBO&, UIBarButtonItem*, UIBarButtonItem*) override {}
    void jumpFrom(UIViewController*, const BaseGroupInfo&, UIBarButtonItem*, UIBarButtonItem*) override {}
    void jumpToConversationController(UIViewController*, UIViewController*) override {}
    void jumpToLoginController(UIViewController*) override {}
};
} // namespace

// Drives FaqController in a real window against one DevServer that lives as long as the class.
// init() restores the server's routes, signs in the student and installs the test router; a test
// then opens the list with openList(), waits for the reply, and checks widgets, painted pixels or
// the server's request log. cleanup() takes the window down again. Tests that script a reply must
// do so before openList(), because opening the list is what sends the request.
class TstCampusFaq : public QObject {
    Q_OBJECT
    DevServer server;
    std::unique_ptr<UIWindow> window;
    // Not owned here: it belongs to the screen tree under window. show() replaces it, and
    // cleanup() nulls it together with the window so that no test uses the navigation controller
    // of an earlier one.
    UINavigationController* nav = nullptr;
    FaqTestRouter router;

    // Signs a user in. The server demands a session, so the token of a freshly opened one is
    // stored for the requests. The user id is held separately by AppSessionValues and
    // WholeUserInfoService, so both are set here; changing one alone would leave them naming
    // different users.
    void as(qint64 userId)
    {
        NSUserDefaultUtil::storeOSKToken(server.openSession(userId));
        AppSessionValues::getInstance().setSchoolId(DemoAccounts::kSchoolId);
        AppSessionValues::getInstance().setCurUserId(userId);
        WholeUserInfoService::getInstance().setCurUserId(userId);
    }
    // Puts the screen at the root of a new navigation controller in a new window, replacing any
    // earlier window. The returned driver points at that window and must not be used after the
    // next show() or after cleanup().
    ScreenDriver show(UIViewController* root)
    {
        window = std::make_unique<UIWindow>();
        nav = new UINavigationController(root);
        NavigationBarStyle::apply(nav);
        window->setRootViewController(nav);
        window->show();
        return ScreenDriver(window.get());
    }
    // Waits until no push or pop is running. The result is false when the wait times out, so
    // callers wrap it in QVERIFY; topViewController() is read only after that.
    bool settled() const
    {
        return TestSupport::waitFor([this] { return !nav->isInTransition(); });
    }
    // Replaces the list's reply with a successful one whose data is this text as a JSON string,
    // not as a JSON object. That lets a test send text that is no JSON at all inside a well-formed
    // reply. The handler captures its own copy, because it runs after the caller's buffer may be
    // gone.
    void script(const char* data)
    {
        const QString text = QString::fromUtf8(data);
        server.setHandler(CampusPaths::kFaqList, [text](const DevRequest&) { return DevReply::success(QJsonValue(text)); });
    }
    // Returns as soon as the window is up, usually before the reply has been handled, so callers
    // wait for faqArray() or a text first. The caller's driver is overwritten with one for the new
    // window.
    FaqController* openList(ScreenDriver& ui)
    {
        auto* list = new FaqController;
        ui = show(list);
        return list;
    }

private slots:
    void initTestCase()
    {
        UIAnimation::setEnabled(false);
        server.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        server.setRequireSession(true);
        DemoAccounts::addTo(server);
        // listen() gives 0 on failure. The base URL can be read only afterwards, and a failure
        // here makes Qt Test skip the test functions instead of letting each one time out.
        QVERIFY(server.listen() != 0);
        AppConfig::instance().setBaseUrl(server.baseUrl());
    }

    void init()
    {
        // The order matters: handlers scripted by the previous test go first, then the standard
        // routes are put in. The other way round the routes would be cleared too. The request log
        // is emptied so that requestCount() starts at 0.
        server.clearHandlers();
        QVERIFY(CampusRoutes::install(server));
        server.clearRequests();
        as(DemoAccounts::kStudent);
        // Installed anew for each test, because cleanup() removes the router and the me tab's test
        // puts the app's own in its place.
        ScreenRouter::install(&router);
        router.asked = 0;
    }

    void cleanup()
    {
        // The screens go while a router is still installed; only then is the router taken away.
        window.reset();
        nav = nullptr;
        ScreenRouter::install(nullptr);
        // Objects released with deleteLater() would otherwise linger into the next test. The null
        // receiver delivers the pending deletions of all objects in this thread.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // A failed load shows the server's text once and the list stays, also when the loading
    // overlay has gone before the failure came.
    void failedLoadShowsItsTextOnce_data() { HeldFailure::addRows(); }
    void failedLoadShowsItsTextOnce()
    {
        QFETCH(bool, overlayTakenAway);
        // Has to exist before openList(), which sends the request that is meant to fail.
        HeldFailure failing(server, CampusPaths::kFaqList, QStringLiteral("问题列表暂不可用"));
        ScreenDriver ui;
        FaqController* list = openList(ui);
        QVERIFY(failing.shownOnce(list->view(), overlayTakenAway));
        // Exactly one request: the failure must not set off a retry.
        QCOMPARE(server.requestCount(CampusPaths::kFaqList), 1);
        QCOMPARE(nav->topViewController(), list);
    }

    void questionsAreNumberedInTheServersOrder()
    {
        ScreenDriver ui;
        FaqController* list = openList(ui);
        QVERIFY(TestSupport::waitFor([list] { return list->faqArray().size() == 12; }));
        QCOMPARE(list->title(), QStringLiteral("常见问题"));
        QVERIFY(list->hidesBottomBarWhenPushed());
        QVERIFY(ui.waitForText(QStringLiteral("1.")));
        QVERIFY(ui.hasText(QStringLiteral("忘记登录密码怎么办？")));
        // Spacing is taken out so that only the content counts: an empty object written over two
        // lines becomes "{ }" through simplified() and "{}" once the blank is removed.
        QCOMPARE(server.lastRequest(CampusPaths::kFaqList)->paraPlain.simplified().remove(QLatin1Char(' ')),
                 QStringLiteral("{}"));
        ui.screenshot(QStringLiteral("campus_faq_list"));
        UITableView* table = list->questionTableView();
        for (int i = 0; i < 12; ++i) {
            // The row is brought into view first, since a table need not hold a cell for a row
            // outside it; the null check below would then fail.
            table->scrollToRowAtIndexPath(NSIndexPath::indexPathForRow(i, 0), UITableViewScrollPosition::Bottom, false);
            auto* cell = qobject_cast<FaqCell*>(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(i, 0)));
            QVERIFY(cell);
            // Rows count from 0 and labels from 1: row 0 reads "1." and row 11 reads "12.".
            QCOMPARE(cell->numLabel()->text(), QStringLiteral("%1.").arg(i + 1));
            QCOMPARE(cell->titleLabel()->text(), list->faqArray().at(i).faqTitle);
            QCOMPARE(cell->accessoryType(), UITableViewCellAccessoryType::DisclosureIndicator);
            // The number stands on its question's first line, not above it.
            const QString fault = TextLook::baselineFault(cell->numLabel(), cell->titleLabel());
            QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("row %1: ").arg(i + 1) + fault));
        }
        // A question of several lines makes its row taller than a one-line question's.
        const double shortRow = table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)).height();
        const double longRow = table->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0)).height();
        QVERIFY2(longRow > shortRow, qPrintable(QStringLiteral("%1 vs %2").arg(longRow).arg(shortRow)));
    }

    // "10." is wider than a one-digit number: it must still stand clear of its question, whole,
    // and the questions of all rows start on one line.
    void numbersStandClearOfTheirQuestions_data()
    {
        QTest::addColumn<QString>("family");
        QTest::newRow("the app's font") << QString();
        QTest::newRow("wide digits") << QStringLiteral("DejaVu Sans Mono");
    }
    void numbersStandClearOfTheirQuestions()
    {
        QFETCH(QString, family);
        const QFont appFont = QApplication::font();
        // A failing QVERIFY returns from the function at once, so the font is restored by a guard;
        // otherwise the wide font would carry over into the tests that follow.
        const auto restore = qScopeGuard([appFont] { QApplication::setFont(appFont); });
        // An empty family leaves the app's font alone. The change is made before the list is
        // opened, so the cells are built and measured with it.
        if (!family.isEmpty()) {
            QFont wide = appFont;
            wide.setFamily(family);
            QApplication::setFont(wide);
        }
        ScreenDriver ui;
        FaqController* list = openList(ui);
        QVERIFY(TestSupport::waitFor([list] { return list->faqArray().size() >= 10; }));
        UITableView* table = list->questionTableView();
        const NSIndexPath tenth = NSIndexPath::indexPathForRow(9, 0);
        table->scrollToRowAtIndexPath(tenth, UITableViewScrollPosition::Bottom, false);
        auto* cell = qobject_cast<FaqCell*>(table->cellForRowAtIndexPath(tenth));
        QVERIFY(cell);
        // Despite its name this is the ninth row, the last with a one-digit number, which stands
        // directly above the tenth. Equal title positions below show that the second digit does
        // not push its question aside.
        auto* first = qobject_cast<FaqCell*>(table->cellForRowAtIndexPath(NSIndexPath::indexPathForRow(8, 0)));
        QVERIFY(first);
        QCOMPARE(cell->numLabel()->text(), QStringLiteral("10."));
        QCOMPARE(first->titleLabel()->x(), cell->titleLabel()->x());
        const QFontMetrics fm(cell->numLabel()->font());
        QVERIFY(fm.horizontalAdvance(cell->numLabel()->text()) <= cell->numLabel()->width());
        if (family.isEmpty()) ui.screenshot(QStringLiteral("campus_faq_list_tenth"));
        // Read the first line's pixels: the ink of "10." ends at least 3 points before the
        // question's ink starts.
        QWidget* content = cell->numLabel()->parentWidget();
        // The label geometry is used directly as pixel positions in this image. That relies on
        // both labels lying directly in the content view and on a device pixel ratio of 1.
        const QImage shot = content->grab().toImage();
        const QRect num = cell->numLabel()->geometry();
        const int split = cell->titleLabel()->x();
        // The sample point, at x = 2 halfway down the number, has to lie left of the digits; if
        // ink stood there, the comparison below would be turned round.
        const QRgb background = shot.pixel(2, num.top() + num.height() / 2);
        // A column has ink if one of its pixels within the number's height differs from the
        // background by more than 60 of 255 grey levels. On white (255) a grey of 194 counts and
        // 195 does not, so faint smoothing at glyph edges is ignored.
        const auto inkAt = [&](int x) {
            for (int y = num.top(); y < num.top() + num.height(); ++y)
                if (qAbs(qGray(shot.pixel(x, y)) - qGray(background)) > 60) return true;
            return false;
        };
        int lastNumberInk = -1;
        // Runs on to the split and keeps the last hit, while the title's scan stops at its first.
        // A number spilling over the split leaves no gap between the two and so fails the check
        // below.
        for (int x = num.left(); x < split; ++x)
            if (inkAt(x)) lastNumberInk = x;
        int firstTitleInk = -1;
        for (int x = split; x < shot.width() && firstTitleInk < 0; ++x)
            if (inkAt(x)) firstTitleInk = x;
        QVERIFY(lastNumberInk >= 0 && firstTitleInk >= 0);
        // The extra 1 makes this the count of blank columns between the two: ink at 30 and 34
        // leaves 31 to 33, which is 3 and passes; ink at 30 and 33 leaves 2 and fails.
        QVERIFY2(firstTitleInk - lastNumberInk - 1 >= 3,
                 qPrintable(QStringLiteral("number ink ends at %1, question ink starts at %2").arg(lastNumberInk).arg(firstTitleInk)));
    }

    void badOrEmptyReplies_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("toast");   // empty: none
        const QString format = QStringLiteral("获取FAQ失败，服务端返回数据格式错误");
        // The first entry is complete, yet the test expects an empty list: one bad entry rejects
        // the whole reply, not just itself.
        QTest::newRow("an entry without faqTitle") << R"({"faqList":[{"faqId":1,"faqTitle":"问","faqContent":"答"},
                                                       {"faqId":2,"faqContent":"答"}]})" << format;
        QTest::newRow("an entry with faqContent null")
            << R"({"faqList":[{"faqId":1,"faqTitle":"问","faqContent":null}]})" << format;
        QTest::newRow("not JSON") << "<html>" << format;
        // A missing, null or empty list counts as having no questions and brings no message,
        // unlike the malformed replies above.
        QTest::newRow("no list") << "{}" << QString();
        QTest::newRow("list null") << R"({"faqList":null})" << QString();
        QTest::newRow("empty list") << R"({"faqList":[]})" << QString();
    }
    void badOrEmptyReplies()
    {
        QFETCH(QString, data);
        QFETCH(QString, toast);
        script(data.toUtf8().constData());
        ScreenDriver ui;
        FaqController* list = openList(ui);
        // This shows only that the request has reached the server, not that the screen has handled
        // the reply. Hence the second wait, for the message to come and go or, where none is due,
        // for the loading overlay to vanish.
        QVERIFY(TestSupport::waitFor([this] { return server.requestCount(CampusPaths::kFaqList) == 1; }));
        if (!toast.isEmpty()) {
            QVERIFY(ui.waitForText(toast));
            QVERIFY(ui.waitForTextGone(toast));
        } else {
            QVERIFY(TestSupport::waitFor([list] { return !ProgressHUD::HUDForView(list->view()); }));
        }
        // Gives a late row or a second request time to turn up before the checks that there is
        // none.
        QVERIFY(TestSupport::settle());
        QCOMPARE(list->faqArray().size(), 0);
        QCOMPARE(list->questionTableView()->numberOfRowsInSection(0), 0);
        QVERIFY(!ui.hasText(QStringLiteral("1.")));
        QCOMPARE(server.requestCount(CampusPaths::kFaqList), 1);   // asked once, not again
    }

    void theIconOpensCustomerServiceAlsoAfterAFailedLoad()
    {
        server.setHandler(CampusPaths::kFaqList,
                          [](const DevRequest&) { return DevReply::failure(500, QStringLiteral("服务暂不可用")); });
        ScreenDriver ui;
        FaqController* list = openList(ui);
        QVERIFY(ui.waitForText(QStringLiteral("服务暂不可用")));
        // The message is waited out so that the tap is made on the screen as it stays after the
        // failure.
        QVERIFY(ui.waitForTextGone(QStringLiteral("服务暂不可用")));
        UIButton* icon = list->contactCustomServiceImageView();
        QCOMPARE(icon->size(), QSize(48, 48));
        // QRect::right() is the last column inside the rectangle, hence the extra 1. In a view 375
        // wide, an icon 48 wide at x = 309 has right() 356, and 375 - 356 - 1 gives the margin of
        // 18. The bottom margin is worked out the same way.
        QCOMPARE(list->view()->width() - icon->geometry().right() - 1, 18);
        QCOMPARE(list->view()->height() - icon->geometry().bottom() - 1, 30);
        QVERIFY(ui.tap(icon));
        QVERIFY(settled());
        QCOMPARE(router.asked, 1);
        QCOMPARE(nav->viewControllers().size(), 2);
        // The screen the router made is the one pushed (its title is the app router's, tested
        // on the me tab's road below).
        QVERIFY(router.made);
        QCOMPARE(nav->topViewController(), router.made.data());
    }

    void chevronsShowClearOfTheIcon_data()
    {
        QTest::addColumn<bool>("scrolled");
        QTest::newRow("at rest as it opens") << false;
        QTest::newRow("scrolled to its end") << true;
    }
    // The list fills the view and the icon floats over it. At rest every question that fits in
    // the view shows, the twelfth too, and every chevron the icon leaves free shows as its row
    // draws it, on the painted screen. Scrolled to its end, the list brings its last row clear
    // of the icon: no chevron in view lies under it, the last question shows, and a tap on its
    // chevron opens it, not the conversation.
    void chevronsShowClearOfTheIcon()
    {
        QFETCH(bool, scrolled);
        ScreenDriver ui;
        FaqController* list = openList(ui);
        QVERIFY(TestSupport::waitFor([list] { return list->faqArray().size() == 12; }));
        QVERIFY(settled());
        UITableView* table = list->questionTableView();
        QWidget* screen = list->view();
        // With the table at the view's origin and of its size, the rectangles of table, icon and
        // chevrons can be compared in the view's coordinates.
        QCOMPARE(table->geometry(), screen->rect());
        const QRect icon = list->contactCustomServiceImageView()->geometry();
        if (scrolled) {
            ui.scrollUp(table, 2000);
            QVERIFY(TestSupport::settle());
        } else {
            // Every row whose whole height lies in the view at rest is shown.
            QCOMPARE(table->contentOffset().y(), table->minContentOffset().y());
            int fit = 0;
            for (int i = 0; i < 12; ++i) {
                const NSIndexPath path = NSIndexPath::indexPathForRow(i, 0);
                const QRectF row = table->rectForRowAtIndexPath(path);
                // Row rectangles are in content coordinates; subtracting the offset gives the
                // place in the view. With an offset of -64, a row ending at 500 ends at 564 on
                // screen. Rows follow each other downwards, so the first that does not fit ends
                // the loop.
                if (row.bottom() - table->contentOffset().y() > table->height()) break;
                ++fit;
                UITableViewCell* cell = table->cellForRowAtIndexPath(path);
                QVERIFY2(cell && table->visibleCells().contains(cell), qPrintable(QStringLiteral("row %1 not shown").arg(i + 1)));
            }
            // Keeps the loop from passing after checking only a few rows: at this window size the
            // whole list has to fit.
            QCOMPARE(fit, 12);
        }
        // Finds the chevron by position: a visible direct child of the cell, other than the
        // content view, that starts at or beyond the content view's right edge. Labels inside the
        // content view are not direct children and are passed over. Null if there is no such
        // child.
        const auto chevronOf = [](UITableViewCell* cell) -> QWidget* {
            QWidget* chevron = nullptr;
            for (QWidget* child : cell->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                if (child != cell->contentView() && child->isVisible() && child->x() >= cell->contentView()->geometry().right())
                    chevron = child;
            return chevron;
        };
        // Taken once with the icon painted in, then compared with each cell's picture of itself.
        const QImage painted = screen->grab().toImage();
        int shown = 0;
        for (UITableViewCell* cell : table->visibleCells()) {
            QWidget* chevron = chevronOf(cell);
            QVERIFY(chevron);
            // Clipped to the table, so a row partly scrolled out is judged by the part of its
            // chevron still in view, and one wholly outside is skipped.
            const QRect inScreen = QRect(chevron->mapTo(screen, QPoint()), chevron->size()).intersected(table->geometry());
            if (inScreen.isEmpty()) continue;
            // At rest the icon may float over a chevron near the list's end: the list scrolls it
            // clear (the case scrolled to its end).
            if (!scrolled && inScreen.intersects(icon)) continue;
            QVERIFY2(!inScreen.intersects(icon), qPrintable(QStringLiteral("row %1's chevron under the icon")
                                                                .arg(table->indexPathForCell(cell)->row + 1)));
            // A widget's grab holds the widget and its children but not siblings lying over it, so
            // this is the chevron as it looks uncovered. Something floating over it on screen
            // shows up as a differing pixel.
            const QImage own = cell->grab().toImage();
            // Turns screen positions into cell positions: with the cell at (0, 120), screen pixel
            // (350, 140) is (350, 20) in the cell's own picture.
            const QPoint cellAt = cell->mapTo(screen, QPoint());
            for (int y = inScreen.top(); y <= inScreen.bottom(); ++y)
                for (int x = inScreen.left(); x <= inScreen.right(); ++x)
                    QVERIFY2(painted.pixel(x, y) == own.pixel(QPoint(x, y) - cellAt),
                             qPrintable(QStringLiteral("row %1's chevron covered at %2,%3")
                                            .arg(table->indexPathForCell(cell)->row + 1).arg(x).arg(y)));
            ++shown;
        }
        // Bounds what the skips above may hide: of twelve rows, at most two may go unchecked.
        QVERIFY(shown >= 10);
        ui.screenshot(scrolled ? QStringLiteral("campus_faq_list_end") : QStringLiteral("campus_faq_list_at_rest"));
        if (!scrolled) return;
        const NSIndexPath last = NSIndexPath::indexPathForRow(11, 0);
        UITableViewCell* cell = table->cellForRowAtIndexPath(last);
        QVERIFY(cell);
        QWidget* chevron = chevronOf(cell);
        const QRect onScreen(chevron->mapTo(screen, QPoint()), chevron->size());
        // The loop above accepts a chevron cut off by the table's edge, because it clips first;
        // here the last one must be in view whole.
        QVERIFY2(table->geometry().contains(onScreen), "the last chevron is cut by the list's edge");
        QVERIFY(!onScreen.intersects(list->contactCustomServiceImageView()->geometry()));
        QVERIFY(ui.tap(chevron));
        QVERIFY(settled());
        auto* detail = qobject_cast<FaqDetailController*>(nav->topViewController());
        QVERIFY(detail);
        QCOMPARE(detail->questionLabel()->text(), list->faqArray().at(11).faqTitle);
        // The tap must reach the row alone: the answer is on top and the router was never asked
        // for the conversation.
        QCOMPARE(router.asked, 0);
    }

    void anAnswerOpensAndTheBarStaysOpaque()
    {
        ScreenDriver ui;
        FaqController* list = openList(ui);
        QVERIFY(TestSupport::waitFor([list] { return list->faqArray().size() == 12; }));
        // The starting state is checked so that the opaque bar seen later is known to come from
        // opening the answer.
        QVERIFY(nav->navigationBar()->isTranslucent());
        QVERIFY(ui.tapText(QStringLiteral("换了新手机后无法登录怎么办？")));
        QVERIFY(settled());
        auto* detail = qobject_cast<FaqDetailController*>(nav->topViewController());
        QVERIFY(detail);
        QVERIFY(ui.waitForText(QStringLiteral("问题详情")));
        QCOMPARE(detail->questionLabel()->text(), QStringLiteral("换了新手机后无法登录怎么办？"));
        QVERIFY(detail->answerLabel()->text().startsWith(QStringLiteral("学生账号与手机绑定。")));
        QVERIFY(detail->questionLabel()->geometry().bottom() < detail->answerLabel()->geometry().top());
        ui.screenshot(QStringLiteral("campus_faq_detail"));
        QVERIFY(!nav->navigationBar()->isTranslucent());
        nav->popViewControllerAnimated(true);
        QVERIFY(settled());
        QCOMPARE(nav->topViewController(), list);
        // Going back does not restore the translucent bar: the list keeps the opaque one that the
        // answer left behind.
        QVERIFY(!nav->navigationBar()->isTranslucent());
    }

    // The me tab's row "常见问题" through the app's router, as the demo teacher and student.
    void theMeTabRoadToCustomerService_data()
    {
        QTest::addColumn<qint64>("userId");
        QTest::newRow("student") << DemoAccounts::kStudent;
        QTest::newRow("teacher") << DemoAccounts::kTeacher;
    }
    void theMeTabRoadToCustomerService()
    {
        QFETCH(qint64, userId);
        // Takes the place of the test router that init() installed, so real screens are made here
        // and router.asked plays no part. cleanup() uninstalls it.
        AppRouter::install();
        // init() has already signed in the student; this switches to the row's user with a session
        // of their own.
        as(userId);
        auto user = std::make_shared<BaseUserInfoBO>();
        user->userId = userId;
        // The record carries just the user id and is in place before the me tab is built.
        WholeUserInfoService::getInstance().setCurUserInfo(user);
        auto* me = new MeViewController();
        ScreenDriver ui = show(me);
        QVERIFY(ui.tapText(QStringLiteral("常见问题")));
        QVERIFY(settled());
        auto* list = qobject_cast<FaqController*>(nav->topViewController());
        QVERIFY(list);
        QVERIFY(TestSupport::waitFor([list] { return list->faqArray().size() == 12; }));
        QVERIFY(ui.waitForText(QStringLiteral("忘记登录密码怎么办？")));
        QVERIFY(ui.tapText(QStringLiteral("忘记登录密码怎么办？")));
        QVERIFY(settled());
        QVERIFY(ui.waitForText(QStringLiteral("问题详情")));
        // Only the answer is popped. The list stayed on the stack beneath it, so the pointer taken
        // earlier is still valid for the tap on its icon.
        nav->popViewControllerAnimated(false);
        QVERIFY(settled());
        QVERIFY(ui.tap(list->contactCustomServiceImageView()));
        QVERIFY(settled());
        // The title can come only from the app's router: the test router makes a bare controller
        // and sets none.
        QCOMPARE(nav->topViewController()->title(), QStringLiteral("客服小妹"));
    }
};

SA_TEST_MAIN(TstCampusFaq)
#include "tst_campus_faq.moc"
