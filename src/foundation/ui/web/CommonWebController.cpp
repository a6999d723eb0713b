/*
 * Hosts one web view and turns its load signals into the screen's title, progress overlay and back
 * item. viewDidLoad() reads the address once, so setLoadUrl() has to come before the view loads.
 * Navigations pass through shouldStartLoad(), which hands links of the app's own scheme to
 * WebTokenBridge and judges the rest with allowsNavigation().
 */
#include "foundation/ui/web/CommonWebController.h"

#include "foundation/ui/ViewUtil.h"
#include "foundation/ui/web/WebTokenBridge.h"
#include "platform/net/PictureUrl.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"

#include <QVBoxLayout>

namespace {
const QString kBackTitle = QStringLiteral("返回");
const QString kPreviousPageTitle = QStringLiteral("上一页");
} // namespace

CommonWebController::CommonWebController(QObject* parent)
    : UIViewController(parent)
{
}

void CommonWebController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    setBackItemTitle(kBackTitle);

    auto* layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    m_webView = new WebView(view());
    layout->addWidget(m_webView);

    // The hook is stored in the web view and may be called after this controller is gone; every
    // navigation is refused then.
    QPointer<CommonWebController> self(this);
    m_webView->setNavigationHook([self](const WebView::NavigationRequest& request) {
        return self ? self->shouldStartLoad(self->m_webView, request) : false;
    });
    connect(m_webView, &WebView::loadStarted, this, [this] { webViewDidStartLoad(m_webView); });
    connect(m_webView, &WebView::loadFinished, this, [this](bool ok) {
        if (ok) {
            webViewDidFinishLoad(m_webView);
        } else {
            webViewDidFailLoad(m_webView);
        }
    });
    // The hook and the signals are connected above, before the load, so that the first navigation
    // and its start are not missed.
    const QUrl url = pageUrl(m_loadUrl);
    if (url.isEmpty()) {
        // No load begins for an empty address, so no signal would come to report the failure; the
        // handler is called directly.
        webViewDidFailLoad(m_webView);
        return;
    }
    m_webView->loadUrl(url);
}

QUrl CommonWebController::pageUrl(const QString& loadUrl)
{
    return PictureUrl::resolveRemote(QUrl(loadUrl.trimmed()));
}

bool CommonWebController::allowsNavigation(const WebView::NavigationRequest& request)
{
    using Type = WebView::NavigationType;
    if (!request.isMainFrame) {
        // Frames inside the page: web pages and empty frames, nothing local.
        return WebView::isWebScheme(request.scheme) || request.url == QUrl(QStringLiteral("about:blank"))
            || request.url == QUrl(QStringLiteral("about:srcdoc"));
    }
    if (!WebView::isWebScheme(request.scheme)) {
        return false;
    }
    switch (request.type) {
    case Type::Typed:         // the app's own load
    case Type::BackForward:   // the back item
    case Type::Reload: return true;
    case Type::LinkClicked:
    // The type alone is not enough: a link followed without a user gesture is refused.
    case Type::FormSubmitted: return request.userGesture;
    // A redirect is judged by the load it continues; one that continues no known load is refused.
    case Type::Redirect: return request.redirectedLoad != WebView::LoadOrigin::None;
    case Type::Other: return false;
    }
    return false;
}

void CommonWebController::goBack()
{
    if (m_webView && m_webView->canGoBack()) {
        m_webView->goBack();
        return;
    }
    popIfOnTop();
}

void CommonWebController::webViewDidStartLoad(WebView*)
{
    setTitle(kLoadingTitle);
    // A new load can start before the last one reported its end; without this the earlier overlay
    // would stay with nothing pointing to it.
    hideHud();
    m_hud = ProgressHUD::showHUDAddedTo(view(), true);
}

void CommonWebController::webViewDidFinishLoad(WebView* webView)
{
    QPointer<CommonWebController> self(this);
    if (webView) {
        // The title comes back through a callback, possibly after the screen has closed, hence the
        // guarded pointer.
        webView->runScript(QStringLiteral("document.title"), [self](const QVariant& title) {
            if (self) {
                self->setTitle(title.toString());
            }
        });
    }
    hideHud();
    setBackItemTitle(webView && webView->canGoBack() ? kPreviousPageTitle : kBackTitle);
}

void CommonWebController::webViewDidFailLoad(WebView* webView)
{
    setTitle(kFailedTitle);
    hideHud();
    setBackItemTitle(webView && webView->canGoBack() ? kPreviousPageTitle : kBackTitle);
}

bool CommonWebController::shouldStartLoad(WebView* webView, const WebView::NavigationRequest& request)
{
    // Tested first, because allowsNavigation() refuses every scheme that is not a web one and a
    // token request would go unanswered.
    if (request.scheme == WebTokenBridge::kScheme) {
        return WebTokenBridge::answerAppLink(webView, request);
    }
    return allowsNavigation(request);
}

void CommonWebController::setBackItemTitle(const QString& title)
{
    m_leftButtonItem = ViewUtil::getBackItemWithTitle(title, this, [this] { goBack(); });
    navigationItem()->setLeftBarButtonItem(m_leftButtonItem);
}

void CommonWebController::hideHud()
{
    if (m_hud) {
        m_hud->hideAnimated(true);
        // Cleared while the overlay still fades out, so that the next call does not hide it again.
        m_hud = nullptr;
    }
}

#include "moc_CommonWebController.cpp"
