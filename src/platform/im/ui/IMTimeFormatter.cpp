/*
 * Words a time by its calendar day in local time, not by the hours elapsed. Both functions test
 * today, yesterday and this year in that order, and give an empty string for a time of 0 or less.
 */
#include "platform/im/ui/IMTimeFormatter.h"

namespace {
QDateTime local(qint64 msecs)
{
    return QDateTime::fromMSecsSinceEpoch(msecs).toLocalTime();
}
} // namespace

QString IMTimeFormatter::conversationTime(qint64 msecsSinceEpoch, const QDateTime& now)
{
    if (msecsSinceEpoch <= 0) {
        return {};
    }
    const QDateTime t = local(msecsSinceEpoch);
    const QDate today = now.toLocalTime().date();
    if (t.date() == today) {
        return t.toString(QStringLiteral("HH:mm"));
    }
    // 23:50 seen at 00:10 is yesterday's. Testing this before the year lets 31 December read as
    // yesterday on 1 January.
    if (t.date() == today.addDays(-1)) {
        return QStringLiteral("昨天");
    }
    if (t.date().year() == today.year()) {
        return t.toString(QStringLiteral("MM-dd"));
    }
    return t.toString(QStringLiteral("yyyy-MM-dd"));
}

QString IMTimeFormatter::messageTime(qint64 msecsSinceEpoch, const QDateTime& now)
{
    if (msecsSinceEpoch <= 0) {
        return {};
    }
    const QDateTime t = local(msecsSinceEpoch);
    const QDate today = now.toLocalTime().date();
    const QString hm = t.toString(QStringLiteral("HH:mm"));
    if (t.date() == today) {
        return hm;
    }
    if (t.date() == today.addDays(-1)) {
        return QStringLiteral("昨天 ") + hm;
    }
    // A later day of this year also lands here.
    if (t.date().year() == today.year()) {
        return t.toString(QStringLiteral("MM月dd日 HH:mm"));
    }
    return t.toString(QStringLiteral("yyyy年MM月dd日 HH:mm"));
}
