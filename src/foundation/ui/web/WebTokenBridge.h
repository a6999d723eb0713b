#pragma once
// The app's answer to pages that ask for the session token with the link "veradadi://getToken".
// Links of the scheme "veradadi" are never loaded. The token goes only to a page shown in the
// main frame whose origin is the configured server's own or one of the trusted web origins
// (or a page packaged with the app); it reaches the page as the call onTokenGot('<token>')
// with the token written as a JavaScript string literal. Every other page gets nothing.
#include "platform/web/WebView.h"

#include <QString>
#include <QUrl>

class WebTokenBridge {
public:
    static inline const QString kScheme = QStringLiteral("veradadi");
    static inline const QString kGetTokenHost = QStringLiteral("getToken");

    // The web screens' answer to a link of the app's scheme: such a link never loads (false),
    // and a token request from a trusted page first gets the token script run in `view`. Any
    // other link is not the bridge's: true lets it go on.
    static bool answerAppLink(WebView* view, const WebView::NavigationRequest& request);
    // Whether a page at `pageUrl` may receive the session token.
    static bool isTrustedOrigin(const QUrl& pageUrl);
    // "onTokenGot('...')" for the token.
    static QString tokenScript(const QString& token);
    // `text` as a single-quoted JavaScript string literal that cannot end early or run code.
    static QString javaScriptStringLiteral(const QString& text);
};
