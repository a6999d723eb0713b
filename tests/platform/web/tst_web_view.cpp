// The web view over WebEngine: pages from a local server, the navigation hook, scripts and
// their results, titles and the back history.
#include "support/TestSupport.h"
#include "platform/web/WebView.h"
#include "support/WebTap.h"

#include <QHttpServer>
#include <QHttpServerResponse>
#include <QSignalSpy>

// Drives a real WebView against an HTTP server on the loopback address and checks what the view
// reports back: load signals, script results, hook requests and history. initTestCase starts the
// server once and stores its port, which page() builds addresses from, so it has to run before any
// test that calls page(). Loading and running scripts are both asynchronous; loadAndWait and
// evaluate turn them into blocking steps, so a test reads as load, evaluate, compare. Each test
// builds its own WebView, while the server and its pages are shared.
class TstWebView : public QObject {
    Q_OBJECT
private:
    QHttpServer m_server;
    // Stays 0 until the server listens; 0 also means that listening failed, which initTestCase
    // checks.
    quint16 m_port = 0;

    QUrl page(const QString& name) const { return QUrl(QStringLiteral("http://127.0.0.1:%1/%2").arg(m_port).arg(name)); }

    // The return value says only that the load finished within 30 seconds; whether it succeeded
    // goes into `ok`. On a timeout `ok` keeps the caller's value, so callers start it at the
    // opposite of what they expect.
    static bool loadAndWait(WebView& view, const QUrl& url, bool* ok = nullptr)
    {
        // The spy has to exist before loadUrl(), or a finish signalled early would go uncounted
        // and the wait would run out.
        QSignalSpy finished(&view, &WebView::loadFinished);
        view.loadUrl(url);
        if (!TestSupport::waitFor([&] { return finished.count() > 0; }, 30000)) {
            return false;
        }
        if (ok) {
            *ok = finished.first().first().toBool();
        }
        return true;
    }

    // Blocks until the callback has run, for at most 10 seconds. A timeout is not reported: the
    // caller then gets an invalid QVariant, the same as for a script whose value is undefined.
    static QVariant evaluate(WebView& view, const QString& script)
    {
        QVariant result;
        bool done = false;
        view.runScript(script, [&](const QVariant& r) {
            result = r;
            done = true;
        });
        TestSupport::waitFor([&] { return done; }, 10000);
        return result;
    }

private slots:
    void initTestCase()
    {
        // The placeholder hands the path segment to the handler as `name`, so "/first.html" looks
        // up "first.html" in a table built in code; no files are read.
        m_server.route(QStringLiteral("/<arg>"), [](const QString& name) {
            const QHash<QString, QByteArray> pages{
                {QStringLiteral("first.html"),
                 "<html><head><title>First page</title></head><body>"
                 "<a id='next' href='second.html'>next</a></body></html>"},
                {QStringLiteral("second.html"), "<html><head><title>Second page</title></head><body>2</body></html>"},
                {QStringLiteral("untitled.html"), "<html><body>no title</body></html>"},
                // A page busy for seconds as it takes a press (a heavy handler, a slow machine).
                {QStringLiteral("busy.html"),
                 "<html><head><title>Busy</title></head><body>"
                 "<button id='press' style='width:200px;height:80px'>press</button><script>window.presses = 0;"
                 "document.getElementById('press').addEventListener('mousedown', function() {"
                 " window.presses++; var t = Date.now(); while (Date.now() - t < 4500) {} });</script></body></html>"},
                {QStringLiteral("asks.html"),
                 "<html><head><title>Asks</title></head><body>"
                 "<script>function ask(){ location.href = 'veradadi://getToken'; }</script></body></html>"},
            };
            // A name that is not in the table is answered with 404 rather than with an empty page.
            if (!pages.contains(name)) {
                return QHttpServerResponse(QHttpServerResponder::StatusCode::NotFound);
            }
            return QHttpServerResponse("text/html; charset=utf-8", pages.value(name));
        });
        m_port = m_server.listen(QHostAddress::LocalHost);
        QVERIFY(m_port != 0);
    }

    void loadsPageAndReadsTitle_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        QTest::newRow("titled") << "first.html" << "First page";
        QTest::newRow("untitled") << "untitled.html" << "";
    }
    void loadsPageAndReadsTitle()
    {
        QFETCH(QString, name);
        QFETCH(QString, title);
        WebView view;
        view.resize(375, 600);
        view.show();
        QSignalSpy started(&view, &WebView::loadStarted);
        bool ok = false;
        QVERIFY(loadAndWait(view, page(name), &ok));
        QVERIFY(ok);
        // One loadUrl() has to give exactly one loadStarted, not one per resource or frame.
        QCOMPARE(started.count(), 1);
        QVERIFY(!view.isLoading());
        // Asks the document itself instead of view.title(), so the untitled row compares the
        // page's own empty string.
        QCOMPARE(evaluate(view, QStringLiteral("document.title")).toString(), title);
        QVERIFY(!view.canGoBack());
    }

    void pageScriptsCanBeTurnedOff_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QString>("text");
        QTest::newRow("on") << true << "ran";
        QTest::newRow("off") << false << "static";
    }
    // Both rows load the same page, whose inline script replaces "static" with "ran", so the text
    // left in the paragraph tells whether page scripts ran. The setting goes in before loadHtml(),
    // because the inline script runs while the page loads.
    void pageScriptsCanBeTurnedOff()
    {
        QFETCH(bool, enabled);
        QFETCH(QString, text);
        WebView view;
        QVERIFY(view.isJavaScriptEnabled());
        view.setJavaScriptEnabled(enabled);
        QCOMPARE(view.isJavaScriptEnabled(), enabled);
        QSignalSpy finished(&view, &WebView::loadFinished);
        view.loadHtml(QStringLiteral("<html><body><p id='p'>static</p>"
                                     "<script>document.getElementById('p').textContent='ran';</script></body></html>"));
        QVERIFY(TestSupport::waitFor([&] { return finished.count() > 0; }, 30000));
        // The app's own scripts still run and read the page.
        QCOMPARE(evaluate(view, QStringLiteral("document.getElementById('p').textContent")).toString(), text);
    }

    void failedLoadReportsFailure()
    {
        // A port nobody listens on.
        const TestSupport::ClosedPort probe;
        const quint16 closed = probe.port();
        QVERIFY(closed != 0);
        WebView view;
        // Starts true, so the final check passes only if the load really reported a failure.
        bool ok = true;
        QVERIFY(loadAndWait(view, QUrl(QStringLiteral("http://127.0.0.1:%1/none.html").arg(closed)), &ok));
        QVERIFY(!ok);
    }

    void scriptHandsBackItsResult_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QVariant>("expected");
        QTest::newRow("number") << "6 * 7" << QVariant(42.0);
        QTest::newRow("text") << "'a' + 'b'" << QVariant(QStringLiteral("ab"));
        QTest::newRow("undefined") << "undefined" << QVariant();
        QTest::newRow("error") << "nosuchfunction()" << QVariant();
    }
    void scriptHandsBackItsResult()
    {
        QFETCH(QString, script);
        QFETCH(QVariant, expected);
        WebView view;
        QVERIFY(loadAndWait(view, page(QStringLiteral("first.html"))));
        const QVariant result = evaluate(view, script);
        // Validity is compared first, because an undefined value and a script that throws both
        // have to come back as an invalid QVariant, not as an empty string.
        QCOMPARE(result.isValid(), expected.isValid());
        if (expected.isValid()) {
            // Compared as text, so the numeric type does not matter: the double 42.0 and an
            // integer 42 both read "42".
            QCOMPARE(result.toString(), expected.toString());
        }
    }

    void hookSeesSchemeAndHostAndCanRefuse()
    {
        WebView view;
        QList<WebView::NavigationRequest> seen;
        view.setNavigationHook([&](const WebView::NavigationRequest& r) {
            seen.append(r);
            // True lets a navigation go on and false refuses it. Only the app's own scheme is
            // refused, so the http load of the page itself passes.
            return r.scheme != QLatin1String("veradadi");
        });
        QVERIFY(loadAndWait(view, page(QStringLiteral("asks.html"))));
        QVERIFY(!seen.isEmpty());
        QCOMPARE(seen.first().scheme, QStringLiteral("http"));
        QCOMPARE(seen.first().host, QStringLiteral("127.0.0.1"));

        // Made after the page has loaded, so both counts start at zero and stay there if the
        // refused navigation has no visible effect.
        QSignalSpy started(&view, &WebView::loadStarted);
        QSignalSpy finished(&view, &WebView::loadFinished);
        // Cleared so that first() below is the script's navigation and not the page load recorded
        // earlier.
        seen.clear();
        evaluate(view, QStringLiteral("ask()"));
        QVERIFY(TestSupport::waitFor([&] { return !seen.isEmpty(); }, 10000));
        const auto request = seen.first();
        QCOMPARE(request.scheme, QStringLiteral("veradadi"));
        // The page asks for "getToken", but the host of a URL is lower-cased on the way, so a hook
        // has to compare against lower-case names.
        QCOMPARE(request.host, QStringLiteral("gettoken"));
        QVERIFY(request.isMainFrame);
        // The page that asked, not the address it asked for.
        QCOMPARE(request.pageUrl, page(QStringLiteral("asks.html")));
        // Refused: the page stays and keeps running; no load starts or fails.
        QTest::qWait(300);
        QCOMPARE(started.count(), 0);
        QCOMPARE(finished.count(), 0);
        QCOMPARE(view.url(), page(QStringLiteral("asks.html")));
        // The function would be gone if another document had replaced the page.
        QCOMPARE(evaluate(view, QStringLiteral("typeof ask")).toString(), QStringLiteral("function"));
    }

    void refusedFirstLoadShowsNothing()
    {
        WebView view;
        view.setNavigationHook([](const WebView::NavigationRequest&) { return false; });
        QSignalSpy finished(&view, &WebView::loadFinished);
        view.loadUrl(page(QStringLiteral("first.html")));
        // The result is ignored on purpose: the test does not depend on whether a refused first
        // load signals a finish, only on the title afterwards.
        TestSupport::waitFor([&] { return finished.count() > 0; }, 5000);
        QVERIFY(view.title() != QStringLiteral("First page"));
    }

    void followsLinkAndGoesBack()
    {
        WebView view;
        view.resize(375, 600);
        view.show();
        QVERIFY(loadAndWait(view, page(QStringLiteral("first.html"))));
        // A new spy, made after the first load, so its first signal belongs to the page behind the
        // link.
        QSignalSpy finished(&view, &WebView::loadFinished);
        evaluate(view, QStringLiteral("document.getElementById('next').click()"));
        QVERIFY(TestSupport::waitFor([&] { return finished.count() > 0; }, 20000));
        QCOMPARE(view.url(), page(QStringLiteral("second.html")));
        QVERIFY(view.canGoBack());
        QCOMPARE(view.title(), QStringLiteral("Second page"));

        view.goBack();
        QVERIFY(TestSupport::waitFor([&] { return view.url() == page(QStringLiteral("first.html")); }, 20000));
        // Polled separately from the address, since the history state need not change at the same
        // moment.
        QVERIFY(TestSupport::waitFor([&] { return !view.canGoBack(); }, 5000));
        QVERIFY(view.canGoForward());
    }

    // A finger's tap reaches a page once, however long the page takes over it: the tap waits
    // for the page to see it, and never presses again.
    void aTapReachesABusyPageOnce()
    {
        WebView view;
        view.resize(375, 600);
        view.show();
        QVERIFY(loadAndWait(view, page(QStringLiteral("busy.html"))));
        QVERIFY(WebTap::tap(&view, QStringLiteral("press")));
        // The page's mousedown handler spins for 4500 ms and holds up this script too; evaluate's
        // 10 seconds cover that. A repeated press would read 2.
        QCOMPARE(evaluate(view, QStringLiteral("window.presses")).toInt(), 1);
    }

    // The view is deleted straight after runScript(), before the event loop can deliver the
    // result. `called` outlives the view and the 300 ms wait, so a late callback would still be
    // noticed.
    void scriptResultNotDeliveredAfterViewIsGone()
    {
        auto* view = new WebView;
        QVERIFY(loadAndWait(*view, page(QStringLiteral("first.html"))));
        bool called = false;
        view->runScript(QStringLiteral("1"), [&](const QVariant&) { called = true; });
        delete view;
        QTest::qWait(300);
        QVERIFY(!called);
    }
};

// The moc include below is needed because the Q_OBJECT class is defined in a .cpp file; without it
// the class's meta-object code would be missing.
SA_TEST_MAIN(TstWebView)
#include "tst_web_view.moc"
