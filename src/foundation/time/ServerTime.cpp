/*
 * Turns the server's time texts into moments, and those into shorter texts. The text functions all
 * go through read(), so whatever it cannot read comes out as an empty text.
 */
#include "foundation/time/ServerTime.h"

namespace ServerTime {

QDateTime read(const std::optional<QString>& text)
{
    if (!text || text->isEmpty()) return {};
    return QDateTime::fromString(*text, kFormat);   // local time
}

QString text(const std::optional<QString>& text, const QString& format)
{
    const QDateTime t = read(text);
    return t.isValid() ? t.toString(format) : QString();
}

QString minute(const std::optional<QString>& time)
{
    return text(time, QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString clock(const std::optional<QString>& time)
{
    return text(time, QStringLiteral("HH:mm"));
}

QDateTime second(const QDateTime& moment)
{
    if (!moment.isValid()) return moment;
    return moment.addMSecs(-moment.time().msec());
}

QDateTime readClockOption(const QString& text)
{
    const QString trimmed = text.trimmed();
    const QDateTime withSeconds = QDateTime::fromString(trimmed, kFormat);
    // "2026-12-16 09:55" has no seconds, fails the longer format and is read by the shorter one
    // below.
    if (withSeconds.isValid()) return withSeconds;
    return QDateTime::fromString(trimmed, QStringLiteral("yyyy-MM-dd HH:mm"));
}

} // namespace ServerTime
