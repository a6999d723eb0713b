/*
 * Builds the zero-padded text lists for date and time wheels, deriving months and days from one
 * counting helper.
 */
#include "dorm/check/DormDateWheel.h"

namespace DormDateWheel {

QStringList years(const QDate& today) { return {QString::number(today.year())}; }

QStringList numbers(int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i) out << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    return out;
}

QStringList months()
{
    QStringList out = numbers(13);
    out.removeFirst();
    return out;
}

int daysInMonth(int year, int month)
{
    switch (month) {
    case 4: case 6: case 9: case 11: return 30;
    case 2: return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0 ? 29 : 28;
    default: return 31;
    }
}

QStringList days(int year, const QString& month)
{
    // One extra entry is made because "00" is dropped next: February 2024 asks for 30 numbers and
    // keeps "01" to "29".
    QStringList out = numbers(daysInMonth(year, month.toInt()) + 1);
    out.removeFirst();
    return out;
}

} // namespace DormDateWheel
