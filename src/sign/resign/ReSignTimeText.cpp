/*
 * Turns the server's time texts into the display lines of the re-sign screens. Each line function
 * reads its texts through ServerTime::read, returns an empty string if one of them is invalid, and
 * otherwise hands its pieces to reSignJoined, which drops an empty day-half marker together with
 * its space.
 */
#include "sign/resign/ReSignTimeText.h"

#include "foundation/time/ServerTime.h"

#include <QStringList>

namespace {
const QString kReSignDay = QStringLiteral("yyyy/MM dd");
const QString kReSignClock = QStringLiteral("HH:mm");

// The parts joined by one space, an empty marker leaving no double space behind.
QString reSignJoined(const QStringList& parts)
{
    QStringList kept;
    for (const QString& p : parts) {
        if (!p.isEmpty()) kept << p;
    }
    return kept.join(QLatin1Char(' '));
}
} // namespace

namespace ReSignTimeText {

QString dayHalf(const QDateTime& moment, const QLocale& locale)
{
    if (!moment.isValid()) return {};
    // Noon counts as afternoon: 11:59 takes the locale's AM text, 12:00 its PM text, and 00:30 is
    // morning again.
    const QString marker = moment.time().hour() < 12 ? locale.amText() : locale.pmText();
    if (marker == QLatin1String("AM") || marker == QStringLiteral("上午")) return QStringLiteral("上午");
    if (marker == QLatin1String("PM") || marker == QStringLiteral("下午")) return QStringLiteral("下午");
    // The comparisons are exact, so a locale that writes "a.m." ends here without a marker.
    return {};
}

QString listLine(const std::optional<QString>& begin, const std::optional<QString>& end, const QLocale& locale)
{
    const QDateTime b = ServerTime::read(begin);
    const QDateTime e = ServerTime::read(end);
    if (!b.isValid() || !e.isValid()) return {};
    // The marker follows the begin time alone: 11:30 to 13:00 reads "上午 11:30-13:00".
    return reSignJoined({dayHalf(b, locale), b.toString(kReSignClock) + QLatin1Char('-') + e.toString(kReSignClock)});
}

QString historyLine(const std::optional<QString>& begin, const std::optional<QString>& end, const QLocale& locale)
{
    const QDateTime b = ServerTime::read(begin);
    const QDateTime e = ServerTime::read(end);
    if (!b.isValid() || !e.isValid()) return {};
    // Without a marker this gives "2017/03 15 08:00-09:40", the same shape as rowLine.
    return reSignJoined({b.toString(kReSignDay), dayHalf(b, locale),
                         b.toString(kReSignClock) + QLatin1Char('-') + e.toString(kReSignClock)});
}

QString rowLine(const std::optional<QString>& begin, const std::optional<QString>& end)
{
    const QDateTime b = ServerTime::read(begin);
    const QDateTime e = ServerTime::read(end);
    if (!b.isValid() || !e.isValid()) return {};
    return reSignJoined({b.toString(kReSignDay), b.toString(kReSignClock) + QLatin1Char('-') + e.toString(kReSignClock)});
}

QString moment(const std::optional<QString>& time, const QLocale& locale)
{
    const QDateTime t = ServerTime::read(time);
    if (!t.isValid()) return {};
    return reSignJoined({t.toString(kReSignDay), dayHalf(t, locale), t.toString(kReSignClock)});
}

} // namespace ReSignTimeText
