/*
 * Derives the process's time from the machine's clock plus two offsets, unless a valid fixed
 * moment is set, which is then returned as it stands. One mutex guards all three values. Each
 * setter changes one of them and, once the lock is released, has the day watch compare the date
 * again.
 */
#include "platform/time/PlatformClock.h"

#include "platform/time/PlatformDayChange.h"

#include <QMutex>
#include <QMutexLocker>

namespace {
QMutex& clockMutex()
{
    static QMutex mutex;
    return mutex;
}
QDateTime& overrideValue()
{
    static QDateTime value;  // invalid: no override
    return value;
}
qint64& runningOffsetMs()
{
    static qint64 offset = 0;  // the demo clock's distance from the system's time
    return offset;
}
qint64& systemOffsetMs()
{
    static qint64 offset = 0;  // the system's time's distance from the machine's
    return offset;
}
// Under the lock.
QDateTime systemNowLocked()
{
    return QDateTime::currentDateTime().addMSecs(systemOffsetMs());
}
// Whoever watches the day looks again once the clock has been set (outside the lock).
struct MoveNotice {
    ~MoveNotice() { PlatformDayChange::clockMoved(); }
};
} // namespace

QDateTime PlatformClock::now()
{
    QMutexLocker lock(&clockMutex());
    if (overrideValue().isValid()) {
        return overrideValue();
    }
    return systemNowLocked().addMSecs(runningOffsetMs());
}

QDateTime PlatformClock::systemNow()
{
    QMutexLocker lock(&clockMutex());
    return systemNowLocked();
}

void PlatformClock::placeSystemAt(const QDateTime& start)
{
    // Locals are destroyed in reverse order, so this must stay above the locker for the notice to
    // go out after the unlock.
    const MoveNotice moved;
    QMutexLocker lock(&clockMutex());
    systemOffsetMs() = start.isValid() ? QDateTime::currentDateTime().msecsTo(start) : 0;
}

void PlatformClock::runFrom(const QDateTime& start)
{
    const MoveNotice moved;
    QMutexLocker lock(&clockMutex());
    // The distance is taken from the system's time, not the machine's, because now() adds both
    // offsets. With the system at 10:00 and a start of 08:00 it is -7,200,000 ms, and five minutes
    // later now() gives 08:05.
    runningOffsetMs() = start.isValid() ? systemNowLocked().msecsTo(start) : 0;
}

void PlatformClock::setOverride(const QDateTime& fixedNow)
{
    const MoveNotice moved;
    QMutexLocker lock(&clockMutex());
    overrideValue() = fixedNow;
}

void PlatformClock::advance(qint64 msecs)
{
    const MoveNotice moved;
    QMutexLocker lock(&clockMutex());
    QDateTime& value = overrideValue();
    // Without an override the running time is frozen first: at 09:00, advance(60000) leaves the
    // clock standing at 09:01.
    value = (value.isValid() ? value : systemNowLocked().addMSecs(runningOffsetMs())).addMSecs(msecs);
}

void PlatformClock::clearOverride()
{
    const MoveNotice moved;
    QMutexLocker lock(&clockMutex());
    overrideValue() = QDateTime();
}

bool PlatformClock::isOverridden()
{
    QMutexLocker lock(&clockMutex());
    return overrideValue().isValid();
}
