#pragma once
// "新闻详情": one article's HTML in a web view. The article runs no scripts; only its first load
// and http(s) links go through, in the same view (every other scheme is refused). The title
// follows the loads: "加载中……" while one runs, then "新闻详情", or "加载异常" on failure. The
// back item always leaves the screen.
#include "campus/net/SchoolNewsModels.h"
#include "platform/ui/UIViewController.h"

#include <QPointer>

class ProgressHUD;
class WebView;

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
