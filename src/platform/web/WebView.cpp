#include "platform/web/WebView.h"

#include <QCoreApplication>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

// One profile for every web view of the app, kept in memory only: pages leave no cookies,
// caches or storage on disk.
QWebEngineProfile* sharedProfile()
{
    static QPointer<QWebEngineProfile> profile;
    if (!profile) {
        profile = new QWebEngineProfile(QCoreApplication::instance());
    }
    return profile;
}

WebView::NavigationType toNavigationType(QWebEnginePage::NavigationType type)
{
    switch (type) {
    case QWebEnginePage::NavigationTypeLinkClicked: return WebView::NavigationType::LinkClicked;
    case QWebEnginePage::NavigationTypeTyped: return WebView::NavigationType::Typed;
    case QWebEnginePage::NavigationTypeFormSubmitted: return WebView::NavigationType::FormSubmitted;
    case QWebEnginePage::NavigationTypeBackForward: return WebView::NavigationType::BackForward;
    case QWebEnginePage::NavigationTypeReload: return WebView::NavigationType::Reload;
    case QWebEnginePage::NavigationTypeRedirect: return WebView::NavigationType::Redirect;
    default: return WebView::NavigationType::Other;
    }
}

} // namespace

bool WebView::isLoadableScheme(const QString& scheme)
{
    static const QStringList loadable{
        QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("file"), QStringLiteral("qrc"),
        QStringLiteral("data"), QStringLiteral("about"), QStringLiteral("blob"), QStringLiteral("view-source"),
    };
    return loadable.contains(scheme.toLower());
}

class WebViewPage : public QWebEnginePage {
public:
    WebViewPage(WebView* owner, QWebEngineProfile* profile)
        : QWebEnginePage(profile, owner), m_owner(owner)
    {
    }

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override
    {
        return m_owner && m_owner->allowNavigation(url, toNavigationType(type), isMainFrame);
    }

private:
    QPointer<WebView> m_owner;
};

WebView::WebView(QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_view = new QWebEngineView(this);
    m_page = new WebViewPage(this, sharedProfile());
    // Links of schemes WebEngine does not load itself (the app's own ones among them) reach
    // the hook whether or not the user tapped them; the hook decides.
    m_page->settings()->setUnknownUrlSchemePolicy(QWebEngineSettings::AllowAllUnknownUrlSchemes);
    m_view->setPage(m_page);
    layout->addWidget(m_view);

    connect(m_page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        // WebEngine reports a link of a scheme it cannot load (the app's own ones) as a load
        // that starts and stops; nothing is ever loaded for it, so the view reports nothing.
        if (!isLoadableScheme(info.url().scheme())) {
            return;
        }
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
            m_loading = true;
            emit loadStarted();
            return;
        }
        m_loading = false;
        emit loadFinished(info.status() == QWebEngineLoadingInfo::LoadSucceededStatus);
    });
    connect(m_page, &QWebEnginePage::titleChanged, this, &WebView::titleChanged);
    connect(m_page, &QWebEnginePage::urlChanged, this, &WebView::urlChanged);
}

WebView::~WebView()
{
    // The page goes before the view that shows it, and no hook or script result reaches
    // this half-destroyed view while it does.
    *m_alive = false;
    m_hook = nullptr;
    if (m_page) {
        m_page->disconnect(this);
        m_view->setPage(nullptr);
        delete m_page;
        m_page = nullptr;
    }
}

void WebView::setNavigationHook(NavigationHook hook)
{
    m_hook = std::move(hook);
}

bool WebView::allowNavigation(const QUrl& url, NavigationType type, bool isMainFrame)
{
    if (!m_hook) {
        return true;
    }
    NavigationRequest request;
    request.url = url;
    request.scheme = url.scheme().toLower();
    request.host = url.host().toLower();
    request.type = type;
    request.isMainFrame = isMainFrame;
    request.pageUrl = m_page ? m_page->url() : QUrl();
    // A copy: the hook may replace itself while it runs.
    const NavigationHook hook = m_hook;
    return hook(request);
}

void WebView::setJavaScriptEnabled(bool enabled)
{
    m_page->settings()->setAttribute(QWebEngineSettings::JavascriptEnabled, enabled);
}

bool WebView::isJavaScriptEnabled() const
{
    return m_page->settings()->testAttribute(QWebEngineSettings::JavascriptEnabled);
}

void WebView::loadUrl(const QUrl& url)
{
    m_page->load(url);
}

void WebView::loadHtml(const QString& html, const QUrl& baseUrl)
{
    m_page->setHtml(html, baseUrl);
}

void WebView::stop()
{
    m_page->triggerAction(QWebEnginePage::Stop);
}

void WebView::reload()
{
    m_page->triggerAction(QWebEnginePage::Reload);
}

void WebView::runScript(const QString& script, ScriptResult done)
{
    std::shared_ptr<bool> alive = m_alive;
    // The page's own world runs nothing while its scripts are off; the app's world still does.
    const quint32 world = isJavaScriptEnabled() ? QWebEngineScript::MainWorld : QWebEngineScript::ApplicationWorld;
    m_page->runJavaScript(script, world, [alive, done = std::move(done)](const QVariant& result) {
        if (!*alive || !done) {
            return;
        }
        done(result);
    });
}

QString WebView::title() const
{
    return m_page->title();
}

QUrl WebView::url() const
{
    return m_page->url();
}

bool WebView::canGoBack() const
{
    return m_page->history()->canGoBack();
}

bool WebView::canGoForward() const
{
    return m_page->history()->canGoForward();
}

void WebView::goBack()
{
    m_page->history()->back();
}

void WebView::goForward()
{
    m_page->history()->forward();
}

void WebView::setZoomFactor(qreal factor)
{
    m_page->setZoomFactor(factor);
}

qreal WebView::zoomFactor() const
{
    return m_page->zoomFactor();
}

#include "moc_WebView.cpp"
