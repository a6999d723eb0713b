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
// Whoever watches the day looks again once the clock has been set (outside the lock).
struct MoveNotice {
    ~MoveNotice() { PlatformDayChange::clockMoved(); }
};
} // namespace

QDateTime PlatformClock::now()
{
    qint64 offset = 0;
    {
        QMutexLocker lock(&clockMutex());
        if (overrideValue().isValid()) {
            return overrideValue();
        }
        offset = runningOffsetMs();
    }
    return QDateTime::currentDateTime().addMSecs(offset);
}

void PlatformClock::runFrom(const QDateTime& start)
{
    const MoveNotice moved;
    QMutexLocker lock(&clockMutex());
    runningOffsetMs() = start.isValid() ? QDateTime::currentDateTime().msecsTo(start) : 0;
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
    value = (value.isValid() ? value : QDateTime::currentDateTime().addMSecs(runningOffsetMs())).addMSecs(msecs);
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
