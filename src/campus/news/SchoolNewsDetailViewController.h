#pragma once
// "新闻详情": one article's HTML in a web view. The article runs no scripts and never leaves
// itself: only its first load and the http(s) links the user taps go through, in the same view
// (with the server's redirects of such a link); frames, forms, timed refreshes and every other
// scheme are refused. A failed load leaves the page empty, never the engine's error page. The title
// follows the loads: "加载中……" while one runs, then "新闻详情", or "加载异常" on failure. The
// back item always leaves the screen.
#include "campus/net/SchoolNewsModels.h"
#include "platform/ui/UIViewController.h"
#include "platform/web/WebView.h"

#include <QPointer>

class ProgressHUD;

namespace SchoolNewsDetailTexts {
inline const QString kTitle = QStringLiteral("新闻详情");
inline const QString kLoading = QStringLiteral("加载中……");
inline const QString kFailed = QStringLiteral("加载异常");
} // namespace SchoolNewsDetailTexts

class SchoolNewsDetailViewController : public UIViewController {
    Q_OBJECT
public:
    explicit SchoolNewsDetailViewController(QObject* parent = nullptr);
    ~SchoolNewsDetailViewController() override;

    std::optional<qint64> articleId() const { return m_articleId; }
    void setArticleId(std::optional<qint64> articleId) { m_articleId = articleId; }
    QString contentStr() const { return m_contentStr; }
    WebView* web() const;
    ProgressHUD* hudWeb() const;

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

    // The article's navigation rule (above) for one request of its web view.
    bool allowsNavigation(const WebView::NavigationRequest& request);

private:
    void getDataTheWebContent();
    void showNewsContents();
    void backButtonAboutSelfBar();
    void webViewDidStartLoad();
    void webViewDidFinishLoad(bool ok);

    std::optional<qint64> m_articleId;
    QString m_contentStr;
    QPointer<WebView> m_web;
    QPointer<ProgressHUD> m_hudWeb;
    bool m_firstLoadAsked = false;
};
