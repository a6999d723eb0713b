#include "devserver/DevClock.h"

#include "platform/time/PlatformClock.h"

#include <QMutexLocker>
#include <QRegularExpression>

QDateTime DevClock::now() const
{
    QMutexLocker lock(&m_mutex);
    return nowLocked();
}

QDateTime DevClock::nowLocked() const
{
    // Whole seconds, as the server's times are written: records placed from "now" (an hour
    // ago, in two hours) then fall on the second a test or a reply names, however many
    // milliseconds passed between setting the clock and reading it.
    if (m_held.isValid()) return m_held;
    const QDateTime t = PlatformClock::systemNow().addMSecs(m_offsetMs);
    return t.addMSecs(-t.time().msec());
}

void DevClock::setNow(const QDateTime& t)
{
    {
        QMutexLocker lock(&m_mutex);
        m_offsetMs = PlatformClock::systemNow().msecsTo(t);
        m_held = QDateTime();
    }
    tick();
}

void DevClock::hold(const QDateTime& t)
{
    {
        QMutexLocker lock(&m_mutex);
        m_offsetMs = PlatformClock::systemNow().msecsTo(t);
        m_held = t.addMSecs(-t.time().msec());
    }
    tick();
}

void DevClock::addFollower(std::function<void(const QDateTime&)> follower)
{
    QMutexLocker lock(&m_mutex);
    m_followers.append(std::move(follower));
}

void DevClock::tick()
{
    QList<std::function<void(const QDateTime&)>> followers;
    {
        QMutexLocker lock(&m_mutex);
        followers = m_followers;
    }
    // Outside the lock: a follower reads the clock and takes its world's own lock.
    const QDateTime t = now();
    for (const auto& f : followers) f(t);
}

namespace {
QString clockShifted(const QString& text, qint64 days)
{
    static const QRegularExpression kDate(QStringLiteral("^(\\d{4}-\\d{2}-\\d{2})( \\d{2}:\\d{2}(:\\d{2})?)?$"));
    const QRegularExpressionMatch m = kDate.match(text);
    if (!m.hasMatch()) return text;
    const QDate day = QDate::fromString(m.captured(1), QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid()) return text;
    return day.addDays(days).toString(QStringLiteral("yyyy-MM-dd")) + m.captured(2);
}

QJsonValue clockShiftedValue(const QJsonValue& v, qint64 days)
{
    if (v.isString()) return clockShifted(v.toString(), days);
    if (v.isObject()) {
        QJsonObject o = v.toObject();
        DevClock::shiftDays(o, days);
        return o;
    }
    if (v.isArray()) {
        QJsonArray a = v.toArray();
        DevClock::shiftDays(a, days);
        return a;
    }
    return v;
}
} // namespace

void DevClock::shiftDays(QJsonObject& record, qint64 days)
{
    if (days == 0) return;
    for (auto it = record.begin(); it != record.end(); ++it) it.value() = clockShiftedValue(it.value(), days);
}

void DevClock::shiftDays(QJsonArray& list, qint64 days)
{
    if (days == 0) return;
    for (qsizetype i = 0; i < list.size(); ++i) list[i] = clockShiftedValue(list.at(i), days);
}
