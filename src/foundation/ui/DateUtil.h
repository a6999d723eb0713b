#pragma once
// Weekday names and lesson period texts.
//
//   DateUtil::weekdayName(AppClock::today());             // "星期三"
//   DateUtil::weekdayName(1);                              // "星期日" (1 = Sunday ... 7 = Saturday)
//   DateUtil::formatPeriod("2016-09-01 08:00:00", "2016-09-01 09:40:00");   // "09月01日08:00-09:40"
//   DateUtil::compareByDay(a, b);                          // whole days from a to b, toward zero
#include <QDateTime>
#include <QString>

class DateUtil {
public:
    static QString weekdayName(const QDate& date);
    static QString weekdayName(const QDateTime& date) { return weekdayName(date.date()); }
    // Weekday number of the phone's calendar: 1 Sunday ... 7 Saturday; other numbers give "".
    static QString weekdayName(int weekday);
    static bool isSameDay(const QDateTime& date1, const QDateTime& date2);
    // Both texts "yyyy-MM-dd HH:mm:ss". Texts that are not dates give "".
    static QString formatPeriod(const QString& startTime, const QString& endTime);
    static qint64 compareByDay(const QDateTime& date, const QDateTime& withDate);
};
