#pragma once
// Shows a top-level widget and turns the event loop until its window is exposed. Before that
// repaint() paints nothing (on the offscreen platform as on a screen): a baseline view that is
// shown and repainted at once would be timed drawing no pixels at all.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>

namespace BenchSupport {

inline bool showExposed(QWidget& widget, int timeoutMs = 10000)
{
    widget.show();
    QElapsedTimer t;
    t.start();
    while (!(widget.windowHandle() && widget.windowHandle()->isExposed())) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
}

} // namespace BenchSupport
