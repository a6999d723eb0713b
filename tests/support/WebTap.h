#pragma once
// A finger on a web page: taps an element of a WebView where it is drawn, as a user does (a
// real press and release on the engine's widget, so the page sees a user's tap, not a script's
// click). For tests that link the web kit (sa_platform_web). Header only: ScreenDriver stays
// free of the web engine.
#include "support/TestSupport.h"
#include "platform/web/WebView.h"

#include <QElapsedTimer>
#include <QTest>
#include <QWebEngineView>

#include <memory>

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

// Whether the page has seen a press since the last armPressWatch(), asked until it has or `ms`
// pass.
inline bool pageSawPress(WebView* view, int ms)
{
    struct State {
        bool seen = false;
        bool asking = false;
    };
    const auto state = std::make_shared<State>();
    return TestSupport::waitFor(
        [&] {
            if (!state->asking) {
                state->asking = true;
                view->runScript(QStringLiteral("window.__webTapSeen === true"), [state](const QVariant& r) {
                    state->seen = r.toBool();
                    state->asking = false;
                });
            }
            return state->seen;
        },
        ms);
}

// Marks the page as having seen no press yet; a press anywhere on it (before any handler of the
// page's own) marks it again.
inline bool armPressWatch(WebView* view)
{
    const auto done = std::make_shared<bool>(false);
    view->runScript(QStringLiteral("window.__webTapSeen = false;"
                                   " if (!window.__webTapWatch) { window.__webTapWatch = true;"
                                   "   window.addEventListener('mousedown', function() { window.__webTapSeen = true; }, true); }"
                                   " true"),
                    [done](const QVariant&) { *done = true; });
    return TestSupport::waitFor([done] { return *done; });
}

// Taps the element with `id`; false when the page has no such element. The finger waits for the
// page to finish loading; a press that the page never saw (the engine drops input that comes
// before the page can take it, as on a slow build right after the title arrived) is let go and
// made again, so a tap that returns true reached the page once.
inline bool tap(WebView* view, const QString& id)
{
    if (!TestSupport::waitFor([view] { return !view->isLoading(); })) return false;
    QWidget* target = view->engineView()->focusProxy();
    if (!target) target = view->engineView();
    QElapsedTimer patience;
    patience.start();
    for (;;) {
        const QPoint at = elementCentre(view, id);
        if (at.isNull() || !armPressWatch(view)) return false;
        QTest::mousePress(target, Qt::LeftButton, {}, at);
        // A press the page takes reaches it within a few frames; a dropped one never does.
        const bool seen = pageSawPress(view, 3000);
        QTest::mouseRelease(target, Qt::LeftButton, {}, at, 30);
        if (seen) return true;
        if (patience.elapsed() > TestSupport::kPatienceMs) return false;
    }
}

} // namespace WebTap
