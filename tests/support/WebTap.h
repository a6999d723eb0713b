#pragma once
// A finger on a web page: taps an element of a WebView where it is drawn, as a user does (a
// real press and release on the engine's widget, so the page sees a user's tap, not a script's
// click). For tests that link the web kit (sa_platform_web). Header only: ScreenDriver stays
// free of the web engine.
#include "support/TestSupport.h"
#include "platform/web/WebView.h"

#include <QApplication>
#include <QDebug>
#include <QMouseEvent>
#include <QTest>
#include <QWebEngineView>

#include <functional>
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
    TestSupport::waitFor([&] { return done; });
    const QVariantList xy = result.toList();
    if (xy.size() != 2) return {};
    const qreal zoom = view->zoomFactor();
    return QPoint(qRound(xy.at(0).toDouble() * zoom), qRound(xy.at(1).toDouble() * zoom));
}

// Whether the page has set `flag` since the last armInputWatch(), asked until it has, `ms` pass
// or `orElse` holds (then true); `meanwhile` runs before each ask.
inline bool pageSet(WebView* view, const QString& flag, int ms, const std::function<void()>& meanwhile = {},
                    const std::function<bool()>& orElse = {})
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
                if (meanwhile) meanwhile();
                view->runScript(QStringLiteral("window.%1 === true").arg(flag), [state](const QVariant& r) {
                    state->seen = r.toBool();
                    state->asking = false;
                });
            }
            return state->seen || (orElse && orElse());
        },
        ms);
}

// Marks the page as having seen no input yet; the pointer moving over it, and a press, mark it
// again (on the window, as the input comes in).
inline bool armInputWatch(WebView* view)
{
    const auto done = std::make_shared<bool>(false);
    view->runScript(QStringLiteral("window.__webTapMoved = false; window.__webTapSeen = false;"
                                   " if (!window.__webTapWatch) { window.__webTapWatch = true;"
                                   "   window.addEventListener('mousemove', function() { window.__webTapMoved = true; }, true);"
                                   "   window.addEventListener('mousedown', function() { window.__webTapSeen = true; }, true); }"
                                   " true"),
                    [done](const QVariant&) { *done = true; });
    return TestSupport::waitFor([done] { return *done; });
}

// The widget of the engine that takes the input (made once the page first draws).
inline QWidget* inputTarget(WebView* view)
{
    QWidget* target = view->engineView()->focusProxy();
    return target ? target : view->engineView();
}

// The pointer over `at`, moved by a pixel each time, as a hovering finger.
inline void hover(WebView* view, const QPoint& at)
{
    static bool nudge = false;
    nudge = !nudge;
    QWidget* target = inputTarget(view);
    const QPoint p = at + QPoint(nudge ? 1 : 0, 0);
    QMouseEvent move(QEvent::MouseMove, p, target->mapToGlobal(p), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QSpontaneKeyEvent::setSpontaneous(&move);
    qApp->notify(target, &move);
}

// Taps the element with `id` once; false (saying why) when the page has no such element or
// never sees the press. The engine drops input that comes before the page can take it (on a
// slow build right after the title arrived): the pointer hovers over the element until the page
// sees it move, which a repeated move cannot harm, and only then comes the one press, which the
// page sees however long it is busy. A press is never made twice: a slow page would take both.
// A press on a link can take the page elsewhere before the page is asked whether it saw it (the
// question and the press travel apart to the page, and on a busy machine the question can come
// first): the document asked then is the next one, which never saw a press. A load that starts
// after the press is the page's answer too.
inline bool tap(WebView* view, const QString& id)
{
    if (!TestSupport::waitFor([view] { return !view->isLoading(); })) {
        qWarning() << "WebTap: the page is still loading";
        return false;
    }
    const QPoint at = elementCentre(view, id);
    if (at.isNull()) {
        qWarning() << "WebTap: no element" << id << "on the page";
        return false;
    }
    if (!armInputWatch(view)) {
        qWarning() << "WebTap: the page ran no script";
        return false;
    }
    if (!pageSet(view, QStringLiteral("__webTapMoved"), TestSupport::kPatienceMs, [&] { hover(view, at); })) {
        qWarning() << "WebTap: the page never saw the pointer over" << id;
        return false;
    }
    const auto left = std::make_shared<bool>(false);
    const QMetaObject::Connection leaving = QObject::connect(view, &WebView::loadStarted, view, [left] { *left = true; });
    QWidget* target = inputTarget(view);
    QTest::mousePress(target, Qt::LeftButton, {}, at);
    QTest::mouseRelease(target, Qt::LeftButton, {}, at, 30);
    const bool seen = pageSet(view, QStringLiteral("__webTapSeen"), TestSupport::kPatienceMs, {}, [left] { return *left; });
    QObject::disconnect(leaving);
    if (!seen) qWarning() << "WebTap: the page never saw the press on" << id;
    return seen;
}

} // namespace WebTap
