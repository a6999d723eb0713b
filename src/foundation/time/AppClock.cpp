/*
 * Answers the current time from one stored moment, or from the system clock while that moment is
 * invalid. Reads and writes of it take the same mutex, so one thread may ask for the time while
 * another sets it.
 */
#include "foundation/time/AppClock.h"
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
} // namespace

QDateTime AppClock::now()
{
    {
        QMutexLocker lock(&clockMutex());
        if (overrideValue().isValid()) {
            return overrideValue();
        }
    }
    return QDateTime::currentDateTime();
}

void AppClock::setOverride(const QDateTime& fixedNow)
{
    QMutexLocker lock(&clockMutex());
    overrideValue() = fixedNow;
}

void AppClock::advance(qint64 msecs)
{
    QMutexLocker lock(&clockMutex());
    QDateTime& value = overrideValue();
    // With no override yet, this freezes the clock at the system time plus msecs.
    value = (value.isValid() ? value : QDateTime::currentDateTime()).addMSecs(msecs);
}

void AppClock::clearOverride()
{
    QMutexLocker lock(&clockMutex());
    overrideValue() = QDateTime();
}

bool AppClock::isOverridden()
{
    QMutexLocker lock(&clockMutex());
    return overrideValue().isValid();
}
