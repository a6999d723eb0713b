#include "platform/time/PlatformDayChange.h"

#include "platform/time/PlatformClock.h"

#include <QAtomicPointer>
#include <QCoreApplication>
#include <QTimer>

namespace {
QAtomicPointer<PlatformDayChange> g_shared;
// A long single wait drifts (a system clock set by hand, a machine asleep): the watch looks at
// least this often, whatever the time to midnight.
constexpr qint64 kLongestWaitMs = 60 * 60 * 1000;
// Past midnight, so that a timer that fires a little early still finds the new day.
constexpr qint64 kPastMidnightMs = 50;
} // namespace

PlatformDayChange& PlatformDayChange::shared()
{
    if (PlatformDayChange* watch = g_shared.loadAcquire()) return *watch;
    // Made on the GUI thread (the screens ask for it there), owned by the application.
    auto* watch = new PlatformDayChange;
    if (QCoreApplication* app = QCoreApplication::instance()) watch->setParent(app);
    g_shared.storeRelease(watch);
    return *watch;
}

PlatformDayChange::PlatformDayChange()
{
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &PlatformDayChange::look);
    m_day = PlatformClock::now().date();
    look();
}

PlatformDayChange::~PlatformDayChange() { g_shared.testAndSetOrdered(this, nullptr); }

void PlatformDayChange::clockMoved()
{
    PlatformDayChange* watch = g_shared.loadAcquire();
    if (!watch) return;   // nobody watches the day yet: the first use reads it
    QMetaObject::invokeMethod(watch, &PlatformDayChange::look, Qt::QueuedConnection);
}

void PlatformDayChange::look()
{
    const QDateTime now = PlatformClock::now();
    const QDate today = now.date();
    const bool changed = today != m_day;
    m_day = today;
    const qint64 toMidnight = now.msecsTo(QDateTime(today.addDays(1), QTime(0, 0))) + kPastMidnightMs;
    m_timer->start(int(qBound<qint64>(kPastMidnightMs, toMidnight, kLongestWaitMs)));
    if (changed) emit dayChanged(today);
}

#include "moc_PlatformDayChange.cpp"
