#pragma once
// Turns the event loop (sleeping while there is nothing to do, as the app's does) until `pred`
// holds; a 2-ms timer wakes it for conditions that other threads change. False on timeout.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

namespace BenchSupport {

template <class Pred>
bool spinUntil(Pred pred, int timeoutMs = 120000)
{
    QElapsedTimer t;
    t.start();
    QTimer wake;
    wake.start(2);
    while (!pred()) {
        if (t.elapsed() > timeoutMs)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    return true;
}

} // namespace BenchSupport
