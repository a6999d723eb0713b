// The web page screen against pages of the test's own servers: titles while loading, after
// loading and after a failure (an empty page, never the engine's error page), the back item
// through the page history, the token bridge for the configured server, a listed origin and a
// stranger, which addresses it loads at all (http(s) only, relative ones against the server),
// that a page leaves only for a tap, and that it starts as the user running the tests does,
// without sandbox settings of its own.
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"
#include "support/WebTap.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "foundation/ui/web/CommonWebController.h"
#include "foundation/ui/web/TestViewController.h"
#include "foundation/ui/web/WebTokenBridge.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIDefs.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"
#include "platform/start/ProcessStart.h"

#include <QAbstractButton>
#include <QLabel>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QJSEngine>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

namespace {

// Every call of onTokenGot adds an entry to tokens, so a test can check how many answers came, in
// which order and with what text. The page does nothing else with the address that ask() opens: if
// the app gives no answer, tokens stays an empty array.
const QByteArray kBridgePage =
    "<html><head><title>Bridge</title><script>"
    "var tokens = [];"
    "function onTokenGot(t) { tokens.push(t); }"
    "function ask(host) { location.href = 'veradadi://' + host; }"
    "</script></head><body>bridge</body></html>";

// Serves a few pages on 127.0.0.1.
class PageServer {
public:
    // One handler answers each request for a single path segment, and the name in the path picks
    // the page. Names outside the table get a 404. Links, refreshes and scripts in the pages use
    // relative addresses, so they stay on the server that sent the page, whatever port it got.
    PageServer()
    {
        m_server.route(QStringLiteral("/<arg>"), [this](const QString& name) {
            // Counted before the name is looked up, so redirects and 404 answers count as well.
            // The counters last as long as the server object, across tests and data rows, which is
            // why a test compares the difference between two readings.
            ++m_hits[name];
            if (name == QLatin1String("redirect.html")) {
                // The server's answer to a load: it goes on elsewhere.
                QHttpServerResponse moved(QHttpServerResponder::StatusCode::Found);
                // A relative Location is resolved against the request, so /redirect.html leads to
                // /second.html on the same server and port.
                moved.setHeader("Location", "second.html");
                return moved;
            }
            const QHash<QString, QByteArray> pages{
                {QStringLiteral("first.html"),
                 "<html><head><title>第一页</title></head><body><a id='next' href='second.html'>下一页</a></body></html>"},
                {QStringLiteral("second.html"), "<html><head><title>第二页</title></head><body>2</body></html>"},
                {QStringLiteral("untitled.html"), "<html><body>no title</body></html>"},
                {QStringLiteral("bridge.html"), kBridgePage},
                {QStringLiteral("refresh.html"),
                 "<html><head><title>刷新</title><meta http-equiv='refresh' content='0;url=second.html'></head>"
                 "<body>refresh</body></html>"},
                {QStringLiteral("late-refresh.html"),
                 "<html><head><title>刷新</title><meta http-equiv='refresh' content='1;url=second.html'></head>"
                 "<body>refresh</body></html>"},
                {QStringLiteral("script-move.html"),
                 "<html><head><title>刷新</title></head><body>move"
                 "<script>setTimeout(function() { location.href = 'second.html'; }, 300);</script></body></html>"},
                {QStringLiteral("onload-move.html"),
                 "<html><head><title>刷新</title></head><body onload=\"location.replace('second.html')\">move</body></html>"},
                {QStringLiteral("to-redirect.html"),
                 "<html><head><title>转向</title></head><body><a id='next' href='redirect.html'>下一页</a></body></html>"},
                {QStringLiteral("local-frame.html"),
                 "<html><head><title>框架</title></head><body><iframe id='f' src='file:///etc/hostname'></iframe></body></html>"},
            };
            if (!pages.contains(name)) {
                return QHttpServerResponse(QHttpServerResponder::StatusCode::NotFound);
            }
            return QHttpServerResponse("text/html; charset=utf-8", pages.value(name));
        });
        // Without a port argument the system picks a free one, so the three servers don't collide.
        // The result is 0 if listening failed; initTestCase checks for that.
        m_port = m_server.listen(QHostAddress::LocalHost);
    }
    quint16 port() const { return m_port; }
    int hits(const QString& page) const { return m_hits.value(page); }
    // Scheme, host and port without a trailing slash. The trusted list takes it in this form,
    // while init() adds the slash for the base URL.
    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    QString url(const QString& page) const { return origin() + QLatin1Char('/') + page; }

private:
    QHttpServer m_server;
    quint16 m_port = 0;
    QHash<QString, int> m_hits;
};

// Turns the asynchronous runScript into a plain return value by waiting until the callback has
// stored its result. If no answer arrives within the limit, the result is an invalid QVariant.
QVariant evaluate(WebView* view, const QString& script)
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

} // namespace

// The three servers live for the whole run and serve identical pages; their origins differ by port
// alone. The window and its navigation controller are built anew for each test and each data row.
class TstWebScreen : public QObject {
    Q_OBJECT
private:
    PageServer m_server;       // the configured server
    PageServer m_listed;       // an origin listed as trusted
    PageServer m_stranger;     // anybody else
    std::unique_ptr<UIWindow> m_window;
    // The fixture does not delete the controller itself. The QPointer becomes null once the object
    // is destroyed, instead of keeping a stale address between tests.
    QPointer<UINavigationController> m_nav;

    // The address is set before the push, so the screen already has it when it reaches the stack.
    // Callers get a plain pointer to a screen that stays on the stack; they don't delete it.
    CommonWebController* open(const QString& url)
    {
        auto* screen = new CommonWebController;
        screen->setLoadUrl(url);
        m_nav->pushViewController(screen, false);
        return screen;
    }
    // Returns true at the first match, even if the title is already there when it is called. It
    // says nothing about what follows, so tests that need a title to last wait a while and compare
    // again.
    static bool waitForTitle(CommonWebController* screen, const QString& title)
    {
        return TestSupport::waitFor([&] { return screen->title() == title; }, 30000);
    }
    // The back item's text, as the user reads it.
    static QString backText(CommonWebController* screen)
    {
        // Gives an empty string when there is no item or it has no custom view. Several labels are
        // joined with '|', so two labels with half the text each can't pass for one label with the
        // whole text.
        auto* item = screen->leftButtonItem();
        if (!item || !item->customView()) {
            return {};
        }
        QStringList texts;
        for (auto* label : item->customView()->findChildren<QLabel*>()) {
            texts << label->text();
        }
        return texts.join(QLatin1Char('|'));
    }
    // Call it when the screen has a back item whose custom view is a button. A failed QVERIFY here
    // leaves this helper but not its caller, which runs on with the test marked as failed.
    static void tapBack(CommonWebController* screen)
    {
        auto* button = qobject_cast<QAbstractButton*>(screen->leftButtonItem()->customView());
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    // Reads the array declared in kBridgePage, so it makes sense for a screen that has bridge.html
    // loaded.
    QStringList tokensOf(CommonWebController* screen)
    {
        return evaluate(screen->webView(), QStringLiteral("tokens")).toStringList();
    }

private slots:
    // A port of 0 means that a server could not listen. Failing here keeps Qt Test from running
    // the other tests, which would otherwise fail one by one with misleading load errors.
    void initTestCase()
    {
        QVERIFY(m_server.port() && m_listed.port() && m_stranger.port());
        UIAnimation::setEnabled(false);
    }

    // Runs before each data row too. Both settings are written every time because trustedOrigins()
    // replaces them with its own, and they are in place before any screen is created.
    void init()
    {
        AppConfig::instance().setBaseUrl(m_server.origin() + QLatin1Char('/'));
        AppConfig::instance().setTrustedWebOrigins({m_listed.origin()});
        m_window = std::make_unique<UIWindow>();
        m_nav = new UINavigationController(new UIViewController);
        m_window->setRootViewController(m_nav);
        m_window->show();
    }
    // The window goes first; the events its end leaves in the queue are then handled here and not
    // in the middle of the next test.
    void cleanup()
    {
        m_window.reset();
        QCoreApplication::processEvents();
    }

    void titleWhileLoadingThenPageTitle_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("title");
        QTest::newRow("titled") << "first.html" << "第一页";
        QTest::newRow("untitled page leaves an empty title") << "untitled.html" << "";
    }
    void titleWhileLoadingThenPageTitle()
    {
        QFETCH(QString, page);
        QFETCH(QString, title);
        auto* screen = new CommonWebController;
        screen->setLoadUrl(m_server.url(page));
        QString titleAtStart;
        bool hudAtStart = false;
        m_nav->pushViewController(screen, false);
        QVERIFY(screen->webView());
        // The title and the HUD are recorded at the moment the load starts, since both change
        // later. Nothing runs the event loop between the push and this connect; a start signalled
        // before it would be missed, and the wait below would time out.
        connect(screen->webView(), &WebView::loadStarted, this, [&] {
            titleAtStart = screen->title();
            hudAtStart = screen->hud() && screen->hud()->isShowing();
        });
        QCOMPARE(backText(screen), QStringLiteral("返回"));
        // A non-empty titleAtStart shows that the handler has run. This wait must come before the
        // one for the final title: the untitled row expects "", which means the end of loading
        // only once the loading title has been seen.
        QVERIFY(TestSupport::waitFor([&] { return !titleAtStart.isEmpty(); }, 30000));
        QCOMPARE(titleAtStart, QStringLiteral("加载中……"));
        QVERIFY(hudAtStart);
        QVERIFY(waitForTitle(screen, title));
        // The HUD gets a wait of its own, so the test doesn't demand that it is gone in the same
        // moment as the title changes.
        QVERIFY(TestSupport::waitFor([&] { return !screen->hud(); }, 5000));
        QCOMPARE(m_nav->navigationBar()->titleText(), title);
        QCOMPARE(backText(screen), QStringLiteral("返回"));
    }

    void failedLoadShowsLoadError()
    {
        const TestSupport::ClosedPort probe;
        const quint16 closed = probe.port();
        QVERIFY(closed != 0);
        auto* screen = open(QStringLiteral("http://127.0.0.1:%1/nothing.html").arg(closed));
        QVERIFY(waitForTitle(screen, QStringLiteral("加载异常")));
        QVERIFY(!screen->hud());
        QCOMPARE(backText(screen), QStringLiteral("返回"));
        // The page stays empty: not the engine's English error page under the title.
        QTest::qWait(300);
        // waitForTitle stopped at the first match. After the pause the title is read again, so an
        // error page that arrives late and brings its own title is noticed.
        QCOMPARE(screen->title(), QStringLiteral("加载异常"));
        QCOMPARE(evaluate(screen->webView(), QStringLiteral("document.body ? document.body.innerText : ''")).toString(),
                 QString());
        ScreenDriver(m_window.get()).screenshot(QStringLiteral("web_page_failed"));
        // The screen stays; its back item closes it.
        QCOMPARE(m_nav->topViewController(), screen);
        QPointer<CommonWebController> guard(screen);
        tapBack(screen);
        // One controller left means the plain root from init(): the screen has been popped.
        QVERIFY(TestSupport::waitFor([&] { return m_nav->viewControllers().size() == 1; }, 3000));
    }

    // What the screen loads for a `loadUrl` from outside data: http(s) pages (a relative path
    // against the server's base URL); any other address shows the failed state and loads nothing.
    void loadsOnlyWebAddresses_data()
    {
        QTest::addColumn<QString>("loadUrl");
        QTest::addColumn<QString>("title");   // empty: the failed state
        QTest::newRow("http page") << "SERVER/first.html" << "第一页";
        // The base URL is the origin plus '/', so this row and the next resolve to the same
        // address as the full one.
        QTest::newRow("relative path") << "first.html" << "第一页";
        QTest::newRow("absolute path") << "/first.html" << "第一页";
        QTest::newRow("spaces around") << "  SERVER/first.html " << "第一页";
        QTest::newRow("local file") << "file:///etc/hostname" << "";
        QTest::newRow("packaged page") << "qrc:/web/javascriptInteractive.html" << "";
        // Had this page been loaded, its title would be 数据, so the failed title also shows that
        // the content was not used.
        QTest::newRow("data") << "data:text/html,<title>数据</title>" << "";
        QTest::newRow("script") << "javascript:document.title='脚本'" << "";
        QTest::newRow("other scheme") << "ftp://127.0.0.1/first.html" << "";
        QTest::newRow("app scheme") << "veradadi://getToken" << "";
        QTest::newRow("another host without scheme") << "//127.0.0.1:1/first.html" << "";
        QTest::newRow("empty") << "" << "";
    }
    void loadsOnlyWebAddresses()
    {
        QFETCH(QString, loadUrl);
        QFETCH(QString, title);
        loadUrl.replace(QStringLiteral("SERVER"), m_server.origin());
        auto* screen = open(loadUrl);
        if (!title.isEmpty()) {
            QVERIFY(waitForTitle(screen, title));
            // All accepted spellings must end at one exact address: surrounding spaces gone,
            // relative and absolute paths resolved against the server.
            QCOMPARE(screen->webView()->url(), QUrl(m_server.url(QStringLiteral("first.html"))));
            return;
        }
        // There is no wait before this check: a refused address must show the failed state as soon
        // as the push returns. The second look after the pause makes sure that no late load
        // replaces it.
        QCOMPARE(screen->title(), QStringLiteral("加载异常"));
        QCOMPARE(backText(screen), QStringLiteral("返回"));
        QTest::qWait(500);
        QCOMPARE(screen->title(), QStringLiteral("加载异常"));
        QVERIFY(!screen->hud());
        // Both forms count as nothing loaded: a view that was given no address, and one that holds
        // the blank page.
        QVERIFY(screen->webView()->url().isEmpty() || screen->webView()->url() == QUrl(QStringLiteral("about:blank")));
        QCOMPARE(evaluate(screen->webView(), QStringLiteral("document.body ? document.body.innerText : ''")).toString(),
                 QString());
    }

    // A page goes elsewhere only for a tap (a link, the server's redirect of a load), never on
    // its own; frames never load local files.
    void pageLeavesOnlyForATap_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("tapLink");   // the id of a link tapped once loaded, or empty
        QTest::addColumn<QString>("title");     // the title it ends with
        QTest::newRow("timed refresh") << "refresh.html" << "" << "刷新";
        QTest::newRow("later timed refresh") << "late-refresh.html" << "" << "刷新";
        QTest::newRow("script moves the page") << "script-move.html" << "" << "刷新";
        QTest::newRow("script moves on load") << "onload-move.html" << "" << "刷新";
        QTest::newRow("server redirect of the first load") << "redirect.html" << "" << "第二页";
        QTest::newRow("server redirect of a tapped link") << "to-redirect.html" << "next" << "第二页";
        QTest::newRow("tapped link") << "first.html" << "next" << "第二页";
        QTest::newRow("script clicks the link") << "first.html" << "script:next" << "第一页";
    }
    void pageLeavesOnlyForATap()
    {
        QFETCH(QString, page);
        QFETCH(QString, tapLink);
        QFETCH(QString, title);
        // The server's counters include visits from earlier rows and tests, so the count is taken
        // before the screen opens and subtracted at the end.
        const int secondBefore = m_server.hits(QStringLiteral("second.html"));
        auto* screen = open(m_server.url(page));
        // Three conditions together mean that the first load is over: the loading title is gone, a
        // title from the page has arrived, and the view has stopped loading. A tap before that
        // could hit a page without its link.
        QVERIFY(TestSupport::waitFor([&] { return screen->title() != QStringLiteral("加载中……") && !screen->title().isEmpty()
                                                  && !screen->webView()->isLoading(); }, 30000));
        if (tapLink.startsWith(QStringLiteral("script:"))) {
            // mid(7) cuts off "script:", so "script:next" clicks the element with the id next. The
            // click comes from a script and not from the user, and the page must stay on 第一页.
            evaluate(screen->webView(), QStringLiteral("document.getElementById('%1').click()").arg(tapLink.mid(7)));
        } else if (!tapLink.isEmpty()) {
            QVERIFY(WebTap::tap(screen->webView(), tapLink));
        }
        // Long enough for the later refresh and the script's timer.
        QTest::qWait(1800);
        QVERIFY2(waitForTitle(screen, title), qPrintable(screen->title()));
        // The expected title decides the remaining checks too: 第二页 is the title of second.html, so
        // a row that ends with it is one where the page was left.
        const bool left = title == QStringLiteral("第二页");
        // Checks the server's side as well as the view's. A page that had to stay must not even
        // have requested second.html, and one that left must have requested it exactly once, also
        // when the way led through redirect.html.
        QCOMPARE(m_server.hits(QStringLiteral("second.html")) - secondBefore, left ? 1 : 0);
        QCOMPARE(screen->webView()->url().fileName(), left ? QStringLiteral("second.html") : page);
    }

    void framesLoadNoLocalFiles()
    {
        auto* screen = open(m_server.url(QStringLiteral("local-frame.html")));
        QVERIFY(waitForTitle(screen, QStringLiteral("框架")));
        // Gives the frame time to load: the title belongs to the outer page and can be there
        // before the frame is done.
        QTest::qWait(500);
        // The frame's document stays empty (a frame that had loaded the file would show its
        // text, or at least have left about:blank).
        QCOMPARE(evaluate(screen->webView(), QStringLiteral("var d = document.getElementById('f').contentDocument; "
                                                            "d ? d.body.innerText : 'cross-origin'")).toString(),
                 QString());
    }

    // The same item has two jobs. With an earlier page in the history it reads 上一页 and goes back
    // inside the view; without one it reads 返回 and closes the screen.
    void backItemFollowsPageHistory()
    {
        auto* screen = open(m_server.url(QStringLiteral("first.html")));
        QVERIFY(waitForTitle(screen, QStringLiteral("第一页")));
        ScreenDriver ui(m_window.get());
        QVERIFY(WebTap::tap(screen->webView(), QStringLiteral("next")));
        QVERIFY(waitForTitle(screen, QStringLiteral("第二页")));
        QCOMPARE(backText(screen), QStringLiteral("上一页"));
        QVERIFY(ui.waitForText(QStringLiteral("上一页")));

        // "上一页" goes back in the page, not out of the screen.
        QVERIFY(ui.tapText(QStringLiteral("上一页")));
        QVERIFY(waitForTitle(screen, QStringLiteral("第一页")));
        QCOMPARE(m_nav->topViewController(), screen);
        // After going back, second.html is still ahead in the history. The text must depend on
        // whether there is a page behind, not on whether the history has more than one entry.
        QCOMPARE(backText(screen), QStringLiteral("返回"));

        // On the first page "返回" closes the screen.
        QVERIFY(ui.tapText(QStringLiteral("返回")));
        QVERIFY(TestSupport::waitFor([&] { return m_nav->viewControllers().size() == 1; }, 3000));
    }

    void tokenBridge_data()
    {
        QTest::addColumn<QString>("whichServer");
        QTest::addColumn<QString>("storedToken");
        QTest::addColumn<QStringList>("received");
        const QString token = QStringLiteral("0123456789abcdef0123456789abcdef");
        // Pasted unescaped between single quotes, this token would end the string after ab, and
        // the rest would be read as code. It also carries a backslash, a double quote, a closing
        // script tag and two kinds of line end. One received entry equal to the input shows that
        // all of it stayed data.
        const QString nasty = QStringLiteral("ab'); tokens.push('owned'); //\\\"</script>\n\u2028end");
        QTest::newRow("configured server") << "server" << token << QStringList{token};
        QTest::newRow("listed origin") << "listed" << token << QStringList{token};
        QTest::newRow("stranger gets nothing") << "stranger" << token << QStringList{};
        QTest::newRow("token stays one string") << "server" << nasty << QStringList{nasty};
        // With no token stored, a trusted page still gets an answer: one call with an empty
        // string. That differs from the stranger's row, where the list itself is empty because no
        // call is made.
        QTest::newRow("no token stored") << "server" << QString() << QStringList{QString()};
    }
    void tokenBridge()
    {
        QFETCH(QString, whichServer);
        QFETCH(QString, storedToken);
        QFETCH(QStringList, received);
        // A null string, not merely an empty one, marks the row without a token. Removing the
        // stored token matters because an earlier row has stored one.
        if (storedToken.isNull()) {
            NSUserDefaultUtil::removeOSKToken();
        } else {
            NSUserDefaultUtil::storeOSKToken(storedToken);
        }
        // All three serve the same bridge.html, so the different outcomes can come only from the
        // page's origin.
        const PageServer& server = whichServer == QLatin1String("server") ? m_server
            : whichServer == QLatin1String("listed")                       ? m_listed
                                                                           : m_stranger;
        auto* screen = open(server.url(QStringLiteral("bridge.html")));
        QVERIFY(waitForTitle(screen, QStringLiteral("Bridge")));
        evaluate(screen->webView(), QStringLiteral("ask('getToken')"));
        if (received.isEmpty()) {
            QTest::qWait(700);   // a page that gets no answer offers no later event to wait for
            QCOMPARE(tokensOf(screen), received);
        } else {
            // A second ask is answered after the first: the first gave exactly one answer.
            QVERIFY(TestSupport::waitFor([&] { return !tokensOf(screen).isEmpty(); }, 10000));
            evaluate(screen->webView(), QStringLiteral("ask('getToken')"));
            QVERIFY(TestSupport::waitFor([&] { return tokensOf(screen).size() >= 2; }, 10000));
            // Two asks, one entry each: {token} becomes {token, token}. For the row without a
            // token the list holds two empty strings.
            QCOMPARE(tokensOf(screen), received + received);
        }
        // The page stays where it is and nothing was loaded.
        QCOMPARE(screen->webView()->url().toString(), server.url(QStringLiteral("bridge.html")));
        QCOMPARE(screen->title(), QStringLiteral("Bridge"));
        QCOMPARE(backText(screen), QStringLiteral("返回"));
    }

    void otherHostsOfTheSchemeAreRefusedSilently()
    {
        NSUserDefaultUtil::storeOSKToken(QStringLiteral("0123456789abcdef0123456789abcdef"));
        auto* screen = open(m_server.url(QStringLiteral("bridge.html")));
        QVERIFY(waitForTitle(screen, QStringLiteral("Bridge")));
        evaluate(screen->webView(), QStringLiteral("ask('other')"));
        // A token asked for afterwards is the only answer: the other host got none before it.
        // (The later ask waits a moment so that it does not cancel the first navigation.)
        evaluate(screen->webView(), QStringLiteral("setTimeout(function() { ask('getToken'); }, 200)"));
        QVERIFY(TestSupport::waitFor([&] { return !tokensOf(screen).isEmpty(); }, 10000));
        // The wait above ends with the first entry. This pause lets a further, unwanted answer
        // show up before the list is compared as a whole.
        QVERIFY(TestSupport::settle());
        QCOMPARE(tokensOf(screen), QStringList{QStringLiteral("0123456789abcdef0123456789abcdef")});
        QCOMPARE(screen->title(), QStringLiteral("Bridge"));
    }

    // These rows test the decision alone: the addresses are passed as QUrl values and nothing is
    // loaded, so the hosts need not exist. Scheme, host and port must all match; path and query
    // play no part.
    void trustedOrigins_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("trusted");
        QTest::newRow("server origin") << "http://127.0.0.1:8866/a/b.html?x=1" << true;
        // Scheme and host are case-insensitive, and QUrl stores both in lower case.
        QTest::newRow("server host in upper case") << "HTTP://127.0.0.1:8866/" << true;
        QTest::newRow("other port") << "http://127.0.0.1:8867/" << false;
        QTest::newRow("other scheme") << "https://127.0.0.1:8866/" << false;
        // The list entry has no port. 443 is the default for https, so writing it out names the
        // same origin.
        QTest::newRow("listed, default port written") << "https://news.example.edu.cn:443/n.html" << true;
        QTest::newRow("listed host, plain http") << "http://news.example.edu.cn/" << false;
        // The host merely begins with the listed name; a check that compared the start of the
        // address would accept it.
        QTest::newRow("look-alike host") << "https://news.example.edu.cn.evil.com/" << false;
        // What stands before the @ is user info, and the real host follows it. The text starts
        // like the listed origin, yet the page belongs to another host.
        QTest::newRow("user info trick") << "https://news.example.edu.cn@evil.com/" << false;
        // Pages packaged with the app may get the token, although loadsOnlyWebAddresses() refuses
        // this same address as a loadUrl. The two decisions are separate.
        QTest::newRow("packaged page") << "qrc:/web/javascriptInteractive.html" << true;
        QTest::newRow("local file") << "file:///tmp/x.html" << false;
        QTest::newRow("data") << "data:text/html,hi" << false;
        QTest::newRow("blank") << "about:blank" << false;
        QTest::newRow("empty") << "" << false;
    }
    void trustedOrigins()
    {
        QFETCH(QString, page);
        QFETCH(bool, trusted);
        AppConfig::instance().setBaseUrl(QStringLiteral("http://127.0.0.1:8866/"));
        AppConfig::instance().setTrustedWebOrigins({QStringLiteral("https://news.example.edu.cn")});
        QCOMPARE(WebTokenBridge::isTrustedOrigin(QUrl(page)), trusted);
    }

    void tokenLiteralIsOneJavaScriptString_data()
    {
        QTest::addColumn<QString>("token");
        QTest::newRow("plain") << "0123456789abcdef";
        QTest::newRow("quotes and backslash") << "a'b\"c\\d";
        // U+2028 and U+2029 are line ends to JavaScript as well; older editions of the language
        // don't allow them raw inside a string literal.
        QTest::newRow("line ends") << "a\nb\rc\u2028d\u2029e";
        QTest::newRow("script end") << "</script><script>x()</script>";
        // Built from QChar values because a C string literal would end at the zero character. The
        // token has three characters: U+0000, U+001B and z, and none may get lost.
        QTest::newRow("control") << QString(QChar(0)) + QChar(0x1b) + "z";
        // The emoji takes two UTF-16 units, which must come back as the same pair.
        QTest::newRow("chinese and emoji") << QString::fromUtf8("令牌😀");
    }
    // Runs the generated script in a bare JavaScript engine with a recording onTokenGot, so no
    // page or view is involved. Comparing what the function received with the input covers
    // escaping in both directions, without fixing how each character is written.
    void tokenLiteralIsOneJavaScriptString()
    {
        QFETCH(QString, token);
        QJSEngine js;
        js.evaluate(QStringLiteral("var got = []; function onTokenGot(t) { got.push(t); }"));
        const QJSValue result = js.evaluate(WebTokenBridge::tokenScript(token));
        QVERIFY2(!result.isError(), qPrintable(result.toString()));
        // One call, checked apart from its text: a token that broke out of its quotes could add
        // calls of its own.
        QCOMPARE(js.evaluate(QStringLiteral("got.length")).toInt(), 1);
        QCOMPARE(js.evaluate(QStringLiteral("got[0]")).toString(), token);
        QVERIFY(WebTokenBridge::tokenScript(token).startsWith(QStringLiteral("onTokenGot('")));
    }

    // The screen in a process started as a user starts it: no sandbox settings of the
    // environment, the user CI runs as (root here), the start every test program shares with
    // the app. As root the engine runs only because the app itself turned its sandbox off.
    void startsAsThisUserWithoutSandboxSettings()
    {
        // The parent sets this variable for the child below, so a child that got as far as this
        // test would not start another process.
        if (qEnvironmentVariableIsSet("SA_WEB_CHILD")) {
            QSKIP("already the child");
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child inherits this environment. If the variable stayed in, the sandbox would
        // already be off in the child and its own start would have nothing to decide.
        env.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));   // this process's own decision
        QString flags = env.value(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"));
        // The flags are passed on to the child unchanged. With no-sandbox among them the engine
        // would run as root in any case, and a pass would prove nothing.
        QVERIFY2(!flags.contains(QStringLiteral("no-sandbox")), "the tests' set-up turns the sandbox off");
        env.insert(QStringLiteral("SA_WEB_CHILD"), QStringLiteral("1"));
        QTemporaryDir home;   // the child's data folders apart from this run's
        QVERIFY(home.isValid());
        env.insert(QStringLiteral("HOME"), home.path());
        QProcess child;
        child.setProcessEnvironment(env);
        // The same program is started again for a single row, in Qt Test's form function:row.
        child.start(QCoreApplication::applicationFilePath(),
                    {TestSupport::suiteName(), QStringLiteral("titleWhileLoadingThenPageTitle:titled")});
        // That row's own waits add up to at most 30 + 30 + 5 = 65 seconds, so it can report its
        // failure itself before this limit ends the wait.
        QVERIFY(child.waitForFinished(120000));
        const QString out = QString::fromLocal8Bit(child.readAllStandardOutput());
        const QString err = QString::fromLocal8Bit(child.readAllStandardError());
        QVERIFY2(child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0, qPrintable(out + err));
        // Exit code 0 means no failures, which is also true of a run that skipped the row, so the
        // PASS line is required as well.
        QVERIFY2(out.contains(QStringLiteral("PASS   : TstWebScreen::titleWhileLoadingThenPageTitle(titled)")), qPrintable(out));
        // One line on the console says why, and only for root.
        const QString line = QString::fromLatin1(ProcessStart::sandboxOffLine()).trimmed();
        // The line is trimmed before counting, so its line end doesn't matter. Root must see it
        // exactly once, other users not at all.
        QCOMPARE(err.count(line), ::geteuid() == 0 ? 1 : 0);
    }

    // The decision itself, for root and for another user, in a clean environment.
    void sandboxOnlyOffForRoot_data()
    {
        QTest::addColumn<uint>("euid");
        QTest::addColumn<bool>("off");
        QTest::newRow("root") << 0u << true;
        QTest::newRow("another user") << 1000u << false;
    }
    void sandboxOnlyOffForRoot()
    {
        QFETCH(uint, euid);
        QFETCH(bool, off);
        // qgetenv gives an empty result both for an unset variable and for an empty one; wasSet
        // keeps the two apart, so the old state can be restored exactly.
        const QByteArray saved = qgetenv("QTWEBENGINE_DISABLE_SANDBOX");
        const bool wasSet = qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX");
        qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
        char buffer[512] = {};
        // The stream may fill 511 of the 512 bytes. The last one keeps its zero, so the buffer can
        // be read as a string afterwards.
        std::FILE* console = fmemopen(buffer, sizeof buffer - 1, "w");
        QVERIFY(console);
        // The user id is an argument, so both rows run the same way whoever runs the tests.
        const bool result = ProcessStart::prepareWebEngineFor(euid, console);
        // Closing flushes the stream; before that the text may not have reached the buffer.
        std::fclose(console);
        const bool setNow = qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX");
        // The variable is put back before the comparisons, because a failed QCOMPARE returns at
        // once and would leave the changed environment to later tests.
        if (wasSet) {
            qputenv("QTWEBENGINE_DISABLE_SANDBOX", saved);
        } else {
            qunsetenv("QTWEBENGINE_DISABLE_SANDBOX");
        }
        QCOMPARE(result, off);
        QCOMPARE(setNow, off);
        const QString said = QString::fromLatin1(buffer);
        // One line end for root and none for another user: the message is a single line, and
        // nothing is printed when the sandbox stays on.
        QCOMPARE(said.count(QLatin1Char('\n')), off ? 1 : 0);
        if (off) {
            QVERIFY(said.contains(QStringLiteral("root")) && said.contains(QStringLiteral("sandbox")));
        }
    }

    void developmentPageGetsToken()
    {
        // A different token from the one in the bridge tests, so a value left in the store by them
        // can't make this test pass.
        NSUserDefaultUtil::storeOSKToken(QStringLiteral("fedcba9876543210fedcba9876543210"));
        auto* screen = new TestViewController;
        m_nav->pushViewController(screen, false);
        QVERIFY(screen->webView());
        // This screen is given no address, and the test waits for the page's function rather than
        // a title. typeof yields "undefined" without an error while the function is missing, so it
        // can be polled during loading.
        QVERIFY(TestSupport::waitFor(
            [&] { return evaluate(screen->webView(), QStringLiteral("typeof askForToken")).toString() == "function"; },
            30000));
        evaluate(screen->webView(), QStringLiteral("askForToken()"));
        QVERIFY(TestSupport::waitFor(
            [&] { return !evaluate(screen->webView(), QStringLiteral("tokensReceived")).toStringList().isEmpty(); },
            10000));
        QCOMPARE(evaluate(screen->webView(), QStringLiteral("tokensReceived")).toStringList(),
                 QStringList{QStringLiteral("fedcba9876543210fedcba9876543210")});
    }
};

SA_TEST_MAIN(TstWebScreen)
#include "tst_web_screen.moc"
