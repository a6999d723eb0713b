#include "platform/time/PlatformClock.h"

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
    QMutexLocker lock(&clockMutex());
    runningOffsetMs() = start.isValid() ? QDateTime::currentDateTime().msecsTo(start) : 0;
}

void PlatformClock::setOverride(const QDateTime& fixedNow)
{
    QMutexLocker lock(&clockMutex());
    overrideValue() = fixedNow;
}

void PlatformClock::advance(qint64 msecs)
{
    QMutexLocker lock(&clockMutex());
    QDateTime& value = overrideValue();
    value = (value.isValid() ? value : QDateTime::currentDateTime().addMSecs(runningOffsetMs())).addMSecs(msecs);
}

void PlatformClock::clearOverride()
{
    QMutexLocker lock(&clockMutex());
    overrideValue() = QDateTime();
}

bool PlatformClock::isOverridden()
{
    QMutexLocker lock(&clockMutex());
    return overrideValue().isValid();
}
