#pragma once
// The wheel lists of the staff's dormitory date and time pickers: the current year only,
// months "01"-"12", the days of a month (Gregorian leap rule), hours and minutes, all with
// leading zeros.
#include <QDate>
#include <QStringList>

namespace DormDateWheel {
// The one year offered: the year of `today`, as a plain number.
QStringList years(const QDate& today);
QStringList months();
// "01" to the last day of `month` ("01"-"12") of `year`; 31 days for a month that does not read.
QStringList days(int year, const QString& month);
int daysInMonth(int year, int month);
// "00" .. (count - 1), two digits.
QStringList numbers(int count);
} // namespace DormDateWheel
