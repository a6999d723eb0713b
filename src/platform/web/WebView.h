#pragma once
// A view that shows web pages (Qt WebEngine underneath). Every navigation the page asks for
// (links, scripts, redirects, forms; also the first load) passes a hook that sees its scheme
// and host, whether the user's tap asked for it and whether it is the server's redirect of a
// load, and may refuse it, so the app can answer links of its own schemes itself and keep a
// page from leaving on its own. A refused load is not reported as a load at all. A page that
// fails stays empty (no engine error page).
// Scripts run in the page's main frame and hand their result back on the main thread.
#include <QPointer>
#include <QUrl>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>

class QWebEngineView;
class WebViewPage;

class WebView : public QWidget {
    Q_OBJECT
public:
    enum class NavigationType { LinkClicked, Typed, FormSubmitted, BackForward, Reload, Redirect, Other };
    // Who started a load: the app (loadUrl, loadHtml, back, forward, reload) or the user's tap
    // (a link or a form right after a press or a key on the page); None for the page itself.
    enum class LoadOrigin { None, App, Tap };

    struct NavigationRequest {
        QUrl url;
        QString scheme;          // lower case, as QUrl gives it
        QString host;            // lower case, as QUrl gives it
        NavigationType type = NavigationType::Other;
        bool isMainFrame = true;
        QUrl pageUrl;            // the address of the page shown when the request came
        // A link or a form that follows the user's press or key on the page within a moment;
        // false for one a script started on its own (the engine reports both as a click).
        bool userGesture = false;
        // For a redirect of the main frame: who started the load the server redirects (its
        // page not shown yet). None when the page shown redirects itself (a timed refresh, a
        // script while or after it loads).
        LoadOrigin redirectedLoad = LoadOrigin::None;
    };
    // Returns true to let the navigation go on, false to refuse it.
    using NavigationHook = std::function<bool(const NavigationRequest&)>;
    using ScriptResult = std::function<void(const QVariant& result)>;

    explicit WebView(QWidget* parent = nullptr);
    ~WebView() override;

    void setNavigationHook(NavigationHook hook);

    // Whether the page's own scripts run (on by default). With them off, runScript() still
    // runs the app's scripts, in a world of their own that sees the same document.
    void setJavaScriptEnabled(bool enabled);
    bool isJavaScriptEnabled() const;

    void loadUrl(const QUrl& url);
    // Shows `html`; relative links resolve against `baseUrl`.
    void loadHtml(const QString& html, const QUrl& baseUrl = QUrl());
    void stop();
    void reload();

    // Runs `script` in the page's main frame; `done` gets the value of its last expression
    // (an invalid QVariant when the script failed or gave undefined). `done` is not called
    // when the view is gone by then.
    void runScript(const QString& script, ScriptResult done = {});

    QString title() const;
    QUrl url() const;
    bool isLoading() const { return m_loading; }
    bool canGoBack() const;
    bool canGoForward() const;
    void goBack();
    void goForward();

    // Pages are laid out to the view's width; the factor scales them further (1 = as is).
    void setZoomFactor(qreal factor);
    qreal zoomFactor() const;

    QWebEngineView* engineView() const { return m_view; }

    // Schemes the view loads itself. Links of other schemes only reach the hook; when it lets
    // one go on, the system opens it (as a phone hands such links to another app).
    static bool isLoadableScheme(const QString& scheme);
    // http or https: the only schemes of pages named by outside data (records, notices,
    // banners).
    static bool isWebScheme(const QString& scheme);

signals:
    void loadStarted();
    void loadFinished(bool ok);
    void titleChanged(const QString& title);
    void urlChanged(const QUrl& url);

private:
    friend class WebViewPage;
    bool allowNavigation(const QUrl& url, NavigationType type, bool isMainFrame);
    void noteMainFrameLoad(const QUrl& url, NavigationType type, bool userGesture);
    bool eventFilter(QObject* watched, QEvent* event) override;

    QWebEngineView* m_view = nullptr;
    WebViewPage* m_page = nullptr;
    NavigationHook m_hook;
    bool m_loading = false;
    // The main frame's load under way: who started it and where it goes (after the server's
    // redirects); its page is not shown while the page's address differs.
    LoadOrigin m_loadOrigin = LoadOrigin::None;
    QUrl m_loadTarget;
    QUrl m_refusedUrl;          // a main-frame load the hook refused: its start and stop go unreported
    qint64 m_lastInputMs = -1;  // when the user last pressed or typed on the page (monotonic)
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
