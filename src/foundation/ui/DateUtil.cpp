/*
 * Builds weekday names and period texts for display, and compares moments by day. Input that is
 * not a date or weekday number gives an empty text, and isSameDay() gives false for it.
 */
#include "foundation/ui/DateUtil.h"

#include "foundation/time/ServerTime.h"

QString DateUtil::weekdayName(int weekday)
{
    static const char* const names[] = {"星期日", "星期一", "星期二", "星期三", "星期四", "星期五", "星期六"};
    if (weekday < 1 || weekday > 7)
        return QString();
    return QString::fromUtf8(names[weekday - 1]);
}

// Sunday is 7 in Qt and becomes 7 % 7 + 1 = 1; Monday is 1 and becomes 2.
QString DateUtil::weekdayName(const QDate& date)
{
    if (!date.isValid())
        return QString();
    // Qt counts Monday 1 .. Sunday 7; the phone's calendar Sunday 1 .. Saturday 7.
    return weekdayName(date.dayOfWeek() % 7 + 1);
}

bool DateUtil::isSameDay(const QDateTime& date1, const QDateTime& date2)
{
    return date1.isValid() && date2.isValid() && date1.toLocalTime().date() == date2.toLocalTime().date();
}

QString DateUtil::formatPeriod(const QString& startTime, const QString& endTime)
{
    const QDateTime start = ServerTime::read(startTime);
    const QDateTime end = ServerTime::read(endTime);
    if (!start.isValid() || !end.isValid())
        return QString();
    const QString full = QStringLiteral("MM月dd日HH:mm");
    return QStringLiteral("%1-%2").arg(start.toString(full),
                                       end.toString(isSameDay(start, end) ? QStringLiteral("HH:mm") : full));
}

qint64 DateUtil::compareByDay(const QDateTime& date, const QDateTime& withDate)
{
    const qint64 seconds = date.secsTo(withDate);
    // Counts full 24-hour spans, not calendar days: from 23:00 to 01:00 the next day is 7200
    // seconds, so 0. An earlier withDate gives a negative count.
    return seconds / 86400;   // C++ division truncates toward zero
}
