#pragma once
// A view that shows web pages (Qt WebEngine underneath). Every navigation the page asks for
// (links, scripts, redirects, forms; also the first load) passes a hook that sees its scheme
// and host and may refuse it, so the app can answer links of its own schemes itself.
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

    struct NavigationRequest {
        QUrl url;
        QString scheme;          // lower case, as QUrl gives it
        QString host;            // lower case, as QUrl gives it
        NavigationType type = NavigationType::Other;
        bool isMainFrame = true;
        QUrl pageUrl;            // the address of the page shown when the request came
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

signals:
    void loadStarted();
    void loadFinished(bool ok);
    void titleChanged(const QString& title);
    void urlChanged(const QUrl& url);

private:
    friend class WebViewPage;
    bool allowNavigation(const QUrl& url, NavigationType type, bool isMainFrame);

    QWebEngineView* m_view = nullptr;
    WebViewPage* m_page = nullptr;
    NavigationHook m_hook;
    bool m_loading = false;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
