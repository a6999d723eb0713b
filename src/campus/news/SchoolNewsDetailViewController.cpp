/*
 * Loads one article's HTML and shows it in a web view that runs no scripts. The view asks for the
 * content as soon as it loads; the web view is created only when the reply arrives, and a failure
 * goes to an alert that leaves the screen. A navigation hook decides on each load the web view
 * wants to make, and its start and finish signals drive the title and the progress display. The
 * article id has to be set before the view loads.
 */
#include "campus/news/SchoolNewsDetailViewController.h"

#include "campus/net/SchoolNewsServiceTool.h"
#include "foundation/ui/ScreenLoad.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UINavigationController.h"
#include "platform/web/WebView.h"

#include <QPalette>

SchoolNewsDetailViewController::SchoolNewsDetailViewController(QObject* parent) : UIViewController(parent)
{
    setHidesBottomBarWhenPushed(true);
}

SchoolNewsDetailViewController::~SchoolNewsDetailViewController() = default;

WebView* SchoolNewsDetailViewController::web() const
{
    return m_web;
}

ProgressHUD* SchoolNewsDetailViewController::hudWeb() const
{
    return m_hudWeb;
}

void SchoolNewsDetailViewController::viewDidLoad()
{
    UIViewController::viewDidLoad();
    ViewUtil::setBackgroundColor(view(), Qt::white);
    QPointer<SchoolNewsDetailViewController> self(this);
    navigationItem()->setLeftBarButtonItem(ViewUtil::getBackItemWithTitle(QStringLiteral("返回"), this, [self] {
        if (self) self->backButtonAboutSelfBar();
    }));
    setTitle(SchoolNewsDetailTexts::kTitle);
    getDataTheWebContent();
}

void SchoolNewsDetailViewController::viewWillLayoutSubviews()
{
    UIViewController::viewWillLayoutSubviews();
    // There is no web view until the article has arrived; from then on each layout pass fits it to
    // the view.
    if (m_web) m_web->setGeometry(view()->rect());
}

void SchoolNewsDetailViewController::backButtonAboutSelfBar()
{
    // Leaves the screen, whatever page the article's links led to.
    popIfOnTop();
}

void SchoolNewsDetailViewController::getDataTheWebContent()
{
    const ScreenLoad load(*this, "新闻内容");
    SchoolNewsServiceTool::shareManagerHttpTool().getNewsArticleContentWithArticleId(
        m_articleId,
        load.done([this](const SchoolNewsArticleContent& content) {
            // An article without content is shown as a blank page and does not count as a failure.
            m_contentStr = content.articleContent.value_or(QString());
            showNewsContents();
        }),
        load.alertThenLeave());
}

void SchoolNewsDetailViewController::showNewsContents()
{
    // The web view is built once. A further call leaves the page as it is, even if the stored
    // content has changed.
    if (m_web) return;
    auto* web = new WebView(view());
    m_web = web;
    web->setGeometry(view()->rect());
    ViewUtil::setBackgroundColor(web, Qt::white);
    // The server's HTML is shown, not run: no scripts, and no way out of http(s).
    web->setJavaScriptEnabled(false);
    QPointer<SchoolNewsDetailViewController> self(this);
    // Set before loadHtml so that the article's own load passes through the hook and uses up the
    // single exception made for it. Once the screen is gone, everything is refused.
    web->setNavigationHook([self](const WebView::NavigationRequest& request) {
        return self && self->allowsNavigation(request);
    });
    // Connected before the HTML is loaded, so the first start and finish reach the title and the
    // progress display as well.
    connect(web, &WebView::loadStarted, this, &SchoolNewsDetailViewController::webViewDidStartLoad);
    connect(web, &WebView::loadFinished, this, &SchoolNewsDetailViewController::webViewDidFinishLoad);
    web->show();
    web->loadHtml(m_contentStr);
}

bool SchoolNewsDetailViewController::allowsNavigation(const WebView::NavigationRequest& request)
{
    using Type = WebView::NavigationType;
    // The article itself: the HTML handed over, which has no address of its own.
    const bool ownHtml = request.scheme == QLatin1String("data") || request.scheme == QLatin1String("about");
    // This exception works once. A later main-frame load of a "data" or "about" address skips this
    // branch and is refused below, because its scheme is not a web scheme.
    if (!m_firstLoadAsked && request.isMainFrame && ownHtml) {
        m_firstLoadAsked = true;
        return true;
    }
    // Nothing else loads unless a tap asked for it: no frames, no forms, no timed refresh; a
    // link tapped leads to an http(s) page, and the server may redirect that load.
    if (!request.isMainFrame || !WebView::isWebScheme(request.scheme)) {
        return false;
    }
    // For example, a tapped https link is a LinkClicked with a gesture and passes; if its server
    // redirects, the redirect passes because the load began with a tap. A redirect of a load that
    // began otherwise is refused, and so is a link activated without a gesture.
    return (request.type == Type::LinkClicked && request.userGesture)
        || (request.type == Type::Redirect && request.redirectedLoad == WebView::LoadOrigin::Tap);
}

void SchoolNewsDetailViewController::webViewDidStartLoad()
{
    setTitle(SchoolNewsDetailTexts::kLoading);
    // A tapped link can start another load while a display is still up. The old one is hidden
    // first, because the pointer is about to be overwritten and nothing here could reach it
    // afterwards.
    if (m_hudWeb) m_hudWeb->hideAnimated(false);
    m_hudWeb = ProgressHUD::showHUDAddedTo(view(), true);
}

void SchoolNewsDetailViewController::webViewDidFinishLoad(bool ok)
{
    // Runs for the article and for each linked page that finishes: the loading title is replaced
    // on success and on failure alike, and the progress display goes in both cases.
    setTitle(ok ? SchoolNewsDetailTexts::kTitle : SchoolNewsDetailTexts::kFailed);
    if (m_hudWeb) m_hudWeb->hideAnimated(true);
}

#include "moc_SchoolNewsDetailViewController.cpp"
