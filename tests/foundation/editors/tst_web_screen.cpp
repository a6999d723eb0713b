// The web page screen against pages of the test's own servers: titles while loading, after
// loading and after a failure, the back item through the page history, and the token bridge
// for the configured server, a listed origin and a stranger.
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "foundation/ui/web/CommonWebController.h"
#include "foundation/ui/web/TestViewController.h"
#include "foundation/ui/web/WebTokenBridge.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIDefs.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"

#include <QAbstractButton>
#include <QLabel>
#include <QHttpServer>
#include <QHttpServerResponse>
#include <QJSEngine>
#include <QTcpServer>

namespace {

const QByteArray kBridgePage =
    "<html><head><title>Bridge</title><script>"
    "var tokens = [];"
    "function onTokenGot(t) { tokens.push(t); }"
    "function ask(host) { location.href = 'veradadi://' + host; }"
    "</script></head><body>bridge</body></html>";

// Serves a few pages on 127.0.0.1.
class PageServer {
public:
    PageServer()
    {
        m_server.route(QStringLiteral("/<arg>"), [](const QString& name) {
            const QHash<QString, QByteArray> pages{
                {QStringLiteral("first.html"),
                 "<html><head><title>第一页</title></head><body><a id='next' href='second.html'>下一页</a></body></html>"},
                {QStringLiteral("second.html"), "<html><head><title>第二页</title></head><body>2</body></html>"},
                {QStringLiteral("untitled.html"), "<html><body>no title</body></html>"},
                {QStringLiteral("bridge.html"), kBridgePage},
            };
            if (!pages.contains(name)) {
                return QHttpServerResponse(QHttpServerResponder::StatusCode::NotFound);
            }
            return QHttpServerResponse("text/html; charset=utf-8", pages.value(name));
        });
        m_port = m_server.listen(QHostAddress::LocalHost);
    }
    quint16 port() const { return m_port; }
    QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }
    QString url(const QString& page) const { return origin() + QLatin1Char('/') + page; }

private:
    QHttpServer m_server;
    quint16 m_port = 0;
};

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

class TstWebScreen : public QObject {
    Q_OBJECT
private:
    PageServer m_server;       // the configured server
    PageServer m_listed;       // an origin listed as trusted
    PageServer m_stranger;     // anybody else
    std::unique_ptr<UIWindow> m_window;
    QPointer<UINavigationController> m_nav;

    CommonWebController* open(const QString& url)
    {
        auto* screen = new CommonWebController;
        screen->setLoadUrl(url);
        m_nav->pushViewController(screen, false);
        return screen;
    }
    static bool waitForTitle(CommonWebController* screen, const QString& title)
    {
        return TestSupport::waitFor([&] { return screen->title() == title; }, 30000);
    }
    // The back item's text, as the user reads it.
    static QString backText(CommonWebController* screen)
    {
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
    static void tapBack(CommonWebController* screen)
    {
        auto* button = qobject_cast<QAbstractButton*>(screen->leftButtonItem()->customView());
        QVERIFY(button);
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QStringList tokensOf(CommonWebController* screen)
    {
        return evaluate(screen->webView(), QStringLiteral("tokens")).toStringList();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_server.port() && m_listed.port() && m_stranger.port());
        UIAnimation::setEnabled(false);
    }

    void init()
    {
        AppConfig::instance().setBaseUrl(m_server.origin() + QLatin1Char('/'));
        AppConfig::instance().setTrustedWebOrigins({m_listed.origin()});
        m_window = std::make_unique<UIWindow>();
        m_nav = new UINavigationController(new UIViewController);
        m_window->setRootViewController(m_nav);
        m_window->show();
    }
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
        connect(screen->webView(), &WebView::loadStarted, this, [&] {
            titleAtStart = screen->title();
            hudAtStart = screen->hud() && screen->hud()->isShowing();
        });
        QCOMPARE(backText(screen), QStringLiteral("返回"));
        QVERIFY(TestSupport::waitFor([&] { return !titleAtStart.isEmpty(); }, 30000));
        QCOMPARE(titleAtStart, QStringLiteral("加载中……"));
        QVERIFY(hudAtStart);
        QVERIFY(waitForTitle(screen, title));
        QVERIFY(TestSupport::waitFor([&] { return !screen->hud(); }, 5000));
        QCOMPARE(m_nav->navigationBar()->titleText(), title);
        QCOMPARE(backText(screen), QStringLiteral("返回"));
    }

    void failedLoadShowsLoadError()
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 closed = probe.serverPort();
        probe.close();
        auto* screen = open(QStringLiteral("http://127.0.0.1:%1/nothing.html").arg(closed));
        QVERIFY(waitForTitle(screen, QStringLiteral("加载异常")));
        QVERIFY(!screen->hud());
        QCOMPARE(backText(screen), QStringLiteral("返回"));
        // The screen stays; its back item closes it.
        QCOMPARE(m_nav->topViewController(), screen);
        QPointer<CommonWebController> guard(screen);
        tapBack(screen);
        QVERIFY(TestSupport::waitFor([&] { return m_nav->viewControllers().size() == 1; }, 3000));
    }

    void backItemFollowsPageHistory()
    {
        auto* screen = open(m_server.url(QStringLiteral("first.html")));
        QVERIFY(waitForTitle(screen, QStringLiteral("第一页")));
        ScreenDriver ui(m_window.get());
        evaluate(screen->webView(), QStringLiteral("document.getElementById('next').click()"));
        QVERIFY(waitForTitle(screen, QStringLiteral("第二页")));
        QCOMPARE(backText(screen), QStringLiteral("上一页"));
        QVERIFY(ui.waitForText(QStringLiteral("上一页")));

        // "上一页" goes back in the page, not out of the screen.
        QVERIFY(ui.tapText(QStringLiteral("上一页")));
        QVERIFY(waitForTitle(screen, QStringLiteral("第一页")));
        QCOMPARE(m_nav->topViewController(), screen);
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
        const QString nasty = QStringLiteral("ab'); tokens.push('owned'); //\\\"</script>\n\u2028end");
        QTest::newRow("configured server") << "server" << token << QStringList{token};
        QTest::newRow("listed origin") << "listed" << token << QStringList{token};
        QTest::newRow("stranger gets nothing") << "stranger" << token << QStringList{};
        QTest::newRow("token stays one string") << "server" << nasty << QStringList{nasty};
        QTest::newRow("no token stored") << "server" << QString() << QStringList{QString()};
    }
    void tokenBridge()
    {
        QFETCH(QString, whichServer);
        QFETCH(QString, storedToken);
        QFETCH(QStringList, received);
        if (storedToken.isNull()) {
            NSUserDefaultUtil::removeOSKToken();
        } else {
            NSUserDefaultUtil::storeOSKToken(storedToken);
        }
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
        QVERIFY(TestSupport::settle());
        QCOMPARE(tokensOf(screen), QStringList{QStringLiteral("0123456789abcdef0123456789abcdef")});
        QCOMPARE(screen->title(), QStringLiteral("Bridge"));
    }

    void trustedOrigins_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<bool>("trusted");
        QTest::newRow("server origin") << "http://127.0.0.1:8866/a/b.html?x=1" << true;
        QTest::newRow("server host in upper case") << "HTTP://127.0.0.1:8866/" << true;
        QTest::newRow("other port") << "http://127.0.0.1:8867/" << false;
        QTest::newRow("other scheme") << "https://127.0.0.1:8866/" << false;
        QTest::newRow("listed, default port written") << "https://news.example.edu.cn:443/n.html" << true;
        QTest::newRow("listed host, plain http") << "http://news.example.edu.cn/" << false;
        QTest::newRow("look-alike host") << "https://news.example.edu.cn.evil.com/" << false;
        QTest::newRow("user info trick") << "https://news.example.edu.cn@evil.com/" << false;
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
        QTest::newRow("line ends") << "a\nb\rc\u2028d\u2029e";
        QTest::newRow("script end") << "</script><script>x()</script>";
        QTest::newRow("control") << QString(QChar(0)) + QChar(0x1b) + "z";
        QTest::newRow("chinese and emoji") << QString::fromUtf8("令牌😀");
    }
    void tokenLiteralIsOneJavaScriptString()
    {
        QFETCH(QString, token);
        QJSEngine js;
        js.evaluate(QStringLiteral("var got = []; function onTokenGot(t) { got.push(t); }"));
        const QJSValue result = js.evaluate(WebTokenBridge::tokenScript(token));
        QVERIFY2(!result.isError(), qPrintable(result.toString()));
        QCOMPARE(js.evaluate(QStringLiteral("got.length")).toInt(), 1);
        QCOMPARE(js.evaluate(QStringLiteral("got[0]")).toString(), token);
        QVERIFY(WebTokenBridge::tokenScript(token).startsWith(QStringLiteral("onTokenGot('")));
    }

    void developmentPageGetsToken()
    {
        NSUserDefaultUtil::storeOSKToken(QStringLiteral("fedcba9876543210fedcba9876543210"));
        auto* screen = new TestViewController;
        m_nav->pushViewController(screen, false);
        QVERIFY(screen->webView());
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
