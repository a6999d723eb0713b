/*
 * Shows a packaged HTML page in a web view whose links go through WebTokenBridge.
 */
#include "foundation/ui/web/TestViewController.h"

#include "foundation/ui/web/WebTokenBridge.h"

#include <QFile>
#include <QVBoxLayout>

// Q_INIT_RESOURCE has to be used outside any namespace, hence this free function; the constructor
// calls it before viewDidLoad() opens the page.
static void initWebResources()
{
    Q_INIT_RESOURCE(web_pages);
}

TestViewController::TestViewController(QObject* parent)
    : BaseViewController(parent)
{
    initWebResources();
}

void TestViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    auto* layout = new QVBoxLayout(view());
    layout->setContentsMargins(0, 0, 0, 0);
    m_webView = new WebView(view());
    layout->addWidget(m_webView);
    QPointer<WebView> webView = m_webView;
    m_webView->setNavigationHook([webView](const WebView::NavigationRequest& request) {
        return WebTokenBridge::answerAppLink(webView, request);
    });
    QFile page(QStringLiteral(":/web/javascriptInteractive.html"));
    if (!page.open(QIODevice::ReadOnly)) {
        return;
    }
    // The base address gives the page the qrc scheme, which WebTokenBridge::isTrustedOrigin()
    // accepts.
    m_webView->loadHtml(QString::fromUtf8(page.readAll()), QUrl(kPageUrl));
}

#include "moc_TestViewController.cpp"
