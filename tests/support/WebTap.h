#pragma once
// A finger on a web page: taps an element of a WebView where it is drawn, as a user does (a
// real press and release on the engine's widget, so the page sees a user's tap, not a script's
// click). For tests that link the web kit (sa_platform_web). Header only: ScreenDriver stays
// free of the web engine.
#include "support/TestSupport.h"
#include "platform/web/WebView.h"

#include <QTest>
#include <QWebEngineView>

namespace WebTap {

// Where the element with `id` is drawn, in the view's own pixels; an invalid point when the
// page has no such element.
inline QPoint elementCentre(WebView* view, const QString& id)
{
    QVariant result;
    bool done = false;
    view->runScript(QStringLiteral("(function() { var e = document.getElementById('%1'); if (!e) return null;"
                                   " e.scrollIntoView(); var r = e.getBoundingClientRect();"
                                   " return [r.left + r.width / 2, r.top + r.height / 2]; })()")
                        .arg(id),
                    [&](const QVariant& r) {
                        result = r;
                        done = true;
                    });
    TestSupport::waitFor([&] { return done; }, 10000);
    const QVariantList xy = result.toList();
    if (xy.size() != 2) return {};
    const qreal zoom = view->zoomFactor();
    return QPoint(qRound(xy.at(0).toDouble() * zoom), qRound(xy.at(1).toDouble() * zoom));
}

// Taps the element with `id`; false when the page has no such element.
inline bool tap(WebView* view, const QString& id)
{
    const QPoint at = elementCentre(view, id);
    if (at.isNull()) return false;
    QWidget* target = view->engineView()->focusProxy();
    if (!target) target = view->engineView();
    QTest::mousePress(target, Qt::LeftButton, {}, at);
    QTest::mouseRelease(target, Qt::LeftButton, {}, at, 30);
    return true;
}

} // namespace WebTap
