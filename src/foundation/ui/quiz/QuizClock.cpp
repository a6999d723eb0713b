/*
 * Supplies a repeating tick() either from a QTimer or by hand through fire(). create() asks the
 * installed factory first, and ManualQuizClock::install() sets one that also remembers the newest
 * clock. The factory is global, so it affects clocks made later, not those already running.
 */
#include "foundation/ui/quiz/QuizClock.h"

#include "foundation/time/AppClock.h"

#include <QTimer>

namespace {
std::function<QuizClock*(QObject*)> g_factory;
QPointer<ManualQuizClock> g_latestManual;
} // namespace

QuizClock* QuizClock::create(QObject* parent)
{
    return g_factory ? g_factory(parent) : new TimerQuizClock(parent);
}

void QuizClock::setFactory(std::function<QuizClock*(QObject* parent)> factory) { g_factory = std::move(factory); }

TimerQuizClock::TimerQuizClock(QObject* parent) : QuizClock(parent), m_timer(new QTimer(this))
{
    connect(m_timer, &QTimer::timeout, this, &QuizClock::tick);
}

void TimerQuizClock::start(int intervalMs)
{
    m_timer->setInterval(intervalMs);
    m_timer->start();
}

void TimerQuizClock::stop() { m_timer->stop(); }

bool TimerQuizClock::isActive() const { return m_timer->isActive(); }

void ManualQuizClock::start(int intervalMs)
{
    m_interval = intervalMs;
    m_active = true;
    ++m_starts;
}

void ManualQuizClock::stop()
{
    if (m_active) {
        // A stop() on an idle clock is not counted, whereas each start() is, even on a running
        // one.
        ++m_stops;
    }
    m_active = false;
}

void ManualQuizClock::fire(int count)
{
    QPointer<ManualQuizClock> self(this);
    // A slot may delete the clock during a tick, so the guard is tested before m_active is read.
    for (int i = 0; i < count && self && m_active; ++i) {
        if (AppClock::isOverridden()) {
            AppClock::advance(m_interval);
        }
        emit tick();
    }
}

void ManualQuizClock::install()
{
    QuizClock::setFactory([](QObject* parent) {
        auto* clock = new ManualQuizClock(parent);
        g_latestManual = clock;
        return clock;
    });
}

// An empty factory makes create() fall back to the QTimer clock.
void ManualQuizClock::uninstall() { QuizClock::setFactory({}); }

ManualQuizClock* ManualQuizClock::latest() { return g_latestManual; }

#include "moc_QuizClock.cpp"
