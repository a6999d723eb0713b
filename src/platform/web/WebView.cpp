#include "platform/web/WebView.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QVBoxLayout>
#include <QWebEngineHistory>
#include <QWebEngineLoadingInfo>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineSettings>
#include <QWebEngineView>

namespace {

// How long after the user's press or key a link or form still counts as their tap.
constexpr qint64 kTapWindowMs = 1000;

qint64 monotonicMs()
{
    return QDeadlineTimer::current().deadline();
}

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

bool WebView::isWebScheme(const QString& scheme)
{
    return scheme.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0
        || scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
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
    // A page that fails stays empty: the screens show their own failed state, never the
    // engine's English error page.
    m_page->settings()->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    m_view->setPage(m_page);
    layout->addWidget(m_view);

    connect(m_page, &QWebEnginePage::loadingChanged, this, [this](const QWebEngineLoadingInfo& info) {
        // WebEngine reports a link of a scheme it cannot load (the app's own ones) as a load
        // that starts and stops; nothing is ever loaded for it, so the view reports nothing.
        if (!isLoadableScheme(info.url().scheme())) {
            return;
        }
        // A load the hook refused never happened for the screens.
        if (!m_refusedUrl.isEmpty() && info.url() == m_refusedUrl) {
            if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
                return;
            }
            m_refusedUrl.clear();
            if (!m_loading) {
                return;
            }
            // The engine ends the load under way in the name of the move it was refused (a
            // page that moves itself while it loads): that page is shown, so its load is done.
            m_loading = false;
            m_loadOrigin = LoadOrigin::None;
            m_loadTarget.clear();
            emit loadFinished(info.status() != QWebEngineLoadingInfo::LoadFailedStatus);
            return;
        }
        if (info.status() == QWebEngineLoadingInfo::LoadStartedStatus) {
            m_loading = true;
            emit loadStarted();
            return;
        }
        m_loading = false;
        m_loadOrigin = LoadOrigin::None;
        m_loadTarget.clear();
        emit loadFinished(info.status() == QWebEngineLoadingInfo::LoadSucceededStatus);
    });
    // The user's presses and keys reach the widget the engine draws into (made by the view,
    // and made again when the page's renderer changes): watched to tell taps from scripts.
    m_view->installEventFilter(this);
    for (QWidget* child : m_view->findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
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

bool WebView::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ChildAdded:
        if (watched == m_view) {
            if (auto* child = qobject_cast<QWidget*>(static_cast<QChildEvent*>(event)->child())) {
                child->installEventFilter(this);
            }
        }
        break;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchEnd:
    case QEvent::KeyPress:
        m_lastInputMs = monotonicMs();
        break;
    default: break;
    }
    return QWidget::eventFilter(watched, event);
}

bool WebView::allowNavigation(const QUrl& url, NavigationType type, bool isMainFrame)
{
    const bool userGesture = m_lastInputMs >= 0 && monotonicMs() - m_lastInputMs <= kTapWindowMs
        && (type == NavigationType::LinkClicked || type == NavigationType::FormSubmitted);
    bool allowed = true;
    if (m_hook) {
        NavigationRequest request;
        request.url = url;
        request.scheme = url.scheme().toLower();
        request.host = url.host().toLower();
        request.type = type;
        request.isMainFrame = isMainFrame;
        request.pageUrl = m_page ? m_page->url() : QUrl();
        request.userGesture = userGesture;
        // The server redirects a load whose page is not shown yet; a redirect from the page
        // shown is the page's own.
        if (type == NavigationType::Redirect && isMainFrame && m_loadOrigin != LoadOrigin::None
            && request.pageUrl != m_loadTarget) {
            request.redirectedLoad = m_loadOrigin;
        }
        // A copy: the hook may replace itself while it runs.
        const NavigationHook hook = m_hook;
        allowed = hook(request);
    }
    if (isMainFrame && isLoadableScheme(url.scheme())) {
        if (allowed) {
            noteMainFrameLoad(url, type, userGesture);
        } else {
            m_refusedUrl = url;
        }
    }
    return allowed;
}

void WebView::noteMainFrameLoad(const QUrl& url, NavigationType type, bool userGesture)
{
    if (url == m_refusedUrl) {
        m_refusedUrl.clear();
    }
    switch (type) {
    case NavigationType::LinkClicked:
    case NavigationType::FormSubmitted: m_loadOrigin = userGesture ? LoadOrigin::Tap : LoadOrigin::None; break;
    case NavigationType::Typed:
    case NavigationType::BackForward:
    case NavigationType::Reload: m_loadOrigin = LoadOrigin::App; break;
    case NavigationType::Redirect:
        if (m_page && m_page->url() == m_loadTarget) {
            m_loadOrigin = LoadOrigin::None;   // the page shown moves itself
        }
        break;
    case NavigationType::Other: m_loadOrigin = LoadOrigin::None; break;
    }
    m_loadTarget = url;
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
