#include "foundation/ui/web/WebTokenBridge.h"

#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"

namespace {

int defaultPort(const QString& scheme)
{
    if (scheme == QLatin1String("http")) {
        return 80;
    }
    if (scheme == QLatin1String("https")) {
        return 443;
    }
    return -1;
}

bool sameOrigin(const QUrl& a, const QUrl& b)
{
    const QString scheme = a.scheme().toLower();
    if (scheme != b.scheme().toLower() || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        return false;
    }
    if (a.host().isEmpty() || a.host().compare(b.host(), Qt::CaseInsensitive) != 0) {
        return false;
    }
    return a.port(defaultPort(scheme)) == b.port(defaultPort(scheme));
}

} // namespace

bool WebTokenBridge::isTrustedOrigin(const QUrl& pageUrl)
{
    if (!pageUrl.isValid()) {
        return false;
    }
    // Pages packaged with the app cannot be reached from web pages.
    if (pageUrl.scheme().compare(QLatin1String("qrc"), Qt::CaseInsensitive) == 0) {
        return true;
    }
    if (sameOrigin(pageUrl, QUrl(AppConfig::instance().baseUrl()))) {
        return true;
    }
    const QStringList trusted = AppConfig::instance().trustedWebOrigins();
    for (const QString& origin : trusted) {
        const QUrl url(origin.trimmed());
        if (url.isValid() && sameOrigin(pageUrl, url)) {
            return true;
        }
    }
    return false;
}

QString WebTokenBridge::javaScriptStringLiteral(const QString& text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('\'');
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        case u'\\': out += QLatin1String("\\\\"); break;
        case u'\'': out += QLatin1String("\\'"); break;
        case u'"': out += QLatin1String("\\\""); break;
        case u'\n': out += QLatin1String("\\n"); break;
        case u'\r': out += QLatin1String("\\r"); break;
        case u'\t': out += QLatin1String("\\t"); break;
        default:
            // Control characters, the line and paragraph separators (line ends in older
            // JavaScript) and "<" / ">" (so the literal can never close a script element)
            // are written as \uXXXX.
            if (u < 0x20 || u == 0x7f || u == 0x2028 || u == 0x2029 || u == u'<' || u == u'>') {
                out += QStringLiteral("\\u%1").arg(uint(u), 4, 16, QLatin1Char('0'));
            } else {
                out += c;
            }
        }
    }
    out += QLatin1Char('\'');
    return out;
}

QString WebTokenBridge::tokenScript(const QString& token)
{
    return QStringLiteral("onTokenGot(%1)").arg(javaScriptStringLiteral(token));
}

bool WebTokenBridge::answerAppLink(WebView* view, const WebView::NavigationRequest& request)
{
    if (request.scheme != kScheme) {
        return true;
    }
    // A token request from a frame inside the page cannot be told apart from its main page,
    // so only the main frame is answered.
    if (view && request.host.compare(kGetTokenHost, Qt::CaseInsensitive) == 0 && request.isMainFrame
        && isTrustedOrigin(request.pageUrl)) {
        view->runScript(tokenScript(NSUserDefaultUtil::getOSKToken()));
    }
    return false;
}
