#include "SuiteClock.h"

#include "platform/time/PlatformClock.h"

#include <QRandomGenerator64>

#include <cstdio>

namespace SuiteClock {

namespace {
// The autumn term of the school year 2026-2027: it begins on the first Monday of September and
// lasts until the Monday of the week holding 20 February, as the demo school counts it.
const QDate kTermBegin(2026, 9, 7);
const QDate kTermEnd(2027, 2, 14);
// The days the school is closed within it (the National Day week, New Year).
const QDate kClosed[] = {QDate(2026, 10, 1), QDate(2026, 10, 2), QDate(2026, 10, 3), QDate(2026, 10, 4),
                         QDate(2026, 10, 5), QDate(2026, 10, 6), QDate(2026, 10, 7), QDate(2026, 12, 31),
                         QDate(2027, 1, 1),  QDate(2027, 1, 2)};
// The child processes of a suite read where their parent placed the time here: the distance
// from the machine's clock in milliseconds.
constexpr const char* kInherited = "SA_SUITE_CLOCK_OFFSET_MS";
} // namespace

QDateTime fixedStart()
{
    return QDateTime(QDate(2026, 12, 16), QTime(9, 20));
}

QDateTime startOf(quint64 seed)
{
    QRandomGenerator64 rng(seed);
    const qint64 termDays = kTermBegin.daysTo(kTermEnd) + 1;
    QDate day = kTermBegin.addDays(qint64(rng.bounded(quint64(termDays))));
    int secondOfDay = int(rng.bounded(24u * 3600u));
    // Every kind of moment comes up within a few seeds, not only as often as the calendar
    // holds it: the seed's last digit picks a kind.
    switch (seed % 10) {
    case 0:   // a day the school is closed
        day = kClosed[rng.bounded(quint32(std::size(kClosed)))];
        break;
    case 1:   // the last ten minutes before midnight
        secondOfDay = 24 * 3600 - 1 - int(rng.bounded(600u));
        break;
    case 2:   // a weekend
        day = day.addDays(6 - day.dayOfWeek() + int(rng.bounded(2u)));
        if (day > kTermEnd) day = day.addDays(-7);
        break;
    case 3:   // school hours of a weekday
        if (day.dayOfWeek() > 5) day = day.addDays(8 - day.dayOfWeek());
        secondOfDay = 7 * 3600 + 30 * 60 + int(rng.bounded(14u * 3600u));
        break;
    default:  // any moment of the term
        break;
    }
    return QDateTime(day, QTime(0, 0).addSecs(secondOfDay));
}

QDateTime chosen(const QString& setting, QString* why, bool* ok)
{
    *ok = true;
    const QString s = setting.trimmed();
    if (s.isEmpty()) {
        *why = QStringLiteral("fixed; SA_CLOCK_SEED=<n> draws another moment");
        return fixedStart();
    }
    if (s == QLatin1String("machine")) {
        *why = QStringLiteral("the machine's clock");
        return {};
    }
    bool number = false;
    const quint64 seed = s.toULongLong(&number);
    if (!number) {
        *ok = false;
        *why = QStringLiteral("SA_CLOCK_SEED must be a number or \"machine\", not \"%1\"").arg(s);
        return {};
    }
    *why = QStringLiteral("replay: SA_CLOCK_SEED=%1").arg(seed);
    return startOf(seed);
}

bool place()
{
    if (const QByteArray inherited = qgetenv(kInherited); !inherited.isEmpty()) {
        bool number = false;
        const qint64 offset = inherited.toLongLong(&number);
        if (number) {
            PlatformClock::placeSystemAt(QDateTime::currentDateTime().addMSecs(offset));
            return true;
        }
    }
    QString why;
    bool ok = false;
    const QDateTime start = chosen(QString::fromLocal8Bit(qgetenv("SA_CLOCK_SEED")), &why, &ok);
    if (!ok) {
        std::fprintf(stderr, "%s\n", qPrintable(why));
        return false;
    }
    PlatformClock::placeSystemAt(start);
    const QDateTime at = PlatformClock::systemNow();
    std::printf("suite clock: %s %s (%s)\n", qPrintable(at.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))),
                qPrintable(at.date().toString(QStringLiteral("ddd"))), qPrintable(why));
    std::fflush(stdout);
    qputenv(kInherited, QByteArray::number(QDateTime::currentDateTime().msecsTo(at)));
    return true;
}

void standAt(const QTime& time)
{
    PlatformClock::placeSystemAt(QDateTime(PlatformClock::systemNow().date(), time));
}

} // namespace SuiteClock
