#pragma once
// Times as the kit's screens write them, relative to now (device time zone): the app's "now"
// (PlatformClock), so that a demo clock's day is "today" here as on every other screen.
#include "platform/time/PlatformClock.h"

#include <QDateTime>
#include <QString>

namespace IMTimeFormatter {
// Conversation rows: today "HH:mm", yesterday "昨天", this year "MM-dd", else "yyyy-MM-dd".
QString conversationTime(qint64 msecsSinceEpoch, const QDateTime& now = PlatformClock::now());
// Time labels of the message list: today "HH:mm", yesterday "昨天 HH:mm", this year
// "MM月dd日 HH:mm", else "yyyy年MM月dd日 HH:mm".
QString messageTime(qint64 msecsSinceEpoch, const QDateTime& now = PlatformClock::now());
// Two messages further apart than this get a time label between them.
constexpr qint64 kTimeLabelGapMsecs = 3 * 60 * 1000;
} // namespace IMTimeFormatter
