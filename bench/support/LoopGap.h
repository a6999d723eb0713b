#pragma once
// The longest time between two ticks of a 1-ms timer on the GUI thread while it runs: how long
// the event loop could not turn (wall clock). Shared by the benchmarks that ask whether the
// GUI thread keeps drawing while work runs.
#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <algorithm>

class LoopGapProbe {
public:
    LoopGapProbe()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    }
    void start()
    {
        m_clock.start();
        m_last = 0;
        m_longest = 0;
        m_timer.start();
    }
    void stop()
    {
        tick();
        m_timer.stop();
    }
    qint64 longestNs() const { return m_longest; }

private:
    void tick()
    {
        const qint64 now = m_clock.nsecsElapsed();
        m_longest = std::max(m_longest, now - m_last);
        m_last = now;
    }
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    qint64 m_longest = 0;
};
