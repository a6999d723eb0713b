#pragma once
// Shows one web page inside the app (banner links, the service's introduction pages, links
// of school notices). The caller sets loadUrl and pushes the screen. While a page loads the
// title reads "加载中……" under a progress overlay; then it shows the page's title, or
// "加载异常" when the load failed. The back item reads "上一页" while the page history can go
// back (and goes back in it), else "返回" (and closes the screen). Pages may ask for the
// session token through "veradadi://getToken" (see WebTokenBridge).
// The address comes from outside data (a banner, a school notice) or the server's site: only
// http(s) is loaded, a relative path against the server's base URL; any other address shows
// the failed state at once. A failed load leaves the page empty (never the engine's own error
// page). The page leaves only for a tap: a link or a form the user tapped, the back item, and
// the server's redirects of such a load or of the first; a timed refresh or a script's move is
// refused. Frames load http(s) only.
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UIViewController.h"
#include "platform/web/WebView.h"

#include <QPointer>

class CommonWebController : public UIViewController {
    Q_OBJECT
public:
    static inline const QString kLoadingTitle = QStringLiteral("加载中……");
    static inline const QString kFailedTitle = QStringLiteral("加载异常");

    explicit CommonWebController(QObject* parent = nullptr);

    QString loadUrl() const { return m_loadUrl; }
    void setLoadUrl(const QString& loadUrl) { m_loadUrl = loadUrl; }
    WebView* webView() const { return m_webView; }
    ProgressHUD* hud() const { return m_hud; }
    UIBarButtonItem* leftButtonItem() const { return m_leftButtonItem; }

    // The back item's action: one page back, or out of the screen on the first page.
    void goBack();

    // What the web view reports.
    void webViewDidStartLoad(WebView* webView);
    void webViewDidFinishLoad(WebView* webView);
    void webViewDidFailLoad(WebView* webView);
    bool shouldStartLoad(WebView* webView, const WebView::NavigationRequest& request);

    // The address loaded for `loadUrl`: http(s) only, relative against the server's base URL;
    // empty when it must not load.
    static QUrl pageUrl(const QString& loadUrl);
    // The page rule above, for one navigation other than the app's own scheme.
    static bool allowsNavigation(const WebView::NavigationRequest& request);

protected:
    void viewDidLoad() override;

private:
    void setBackItemTitle(const QString& title);
    void hideHud();

    QString m_loadUrl;
    QPointer<WebView> m_webView;
    QPointer<ProgressHUD> m_hud;
    QPointer<UIBarButtonItem> m_leftButtonItem;
};
