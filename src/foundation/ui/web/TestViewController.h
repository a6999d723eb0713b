#pragma once
// Development screen: loads the page packaged with the app ("javascriptInteractive.html"),
// which asks for the session token through "veradadi://getToken", to try that exchange.
// Nothing in the app opens it.
#include "foundation/ui/BaseViewController.h"
#include "platform/web/WebView.h"

#include <QPointer>

class TestViewController : public BaseViewController {
    Q_OBJECT
public:
    static inline const QString kPageUrl = QStringLiteral("qrc:/web/javascriptInteractive.html");

    explicit TestViewController(QObject* parent = nullptr);
    WebView* webView() const { return m_webView; }

protected:
    void viewDidLoad() override;

private:
    QPointer<WebView> m_webView;
};
