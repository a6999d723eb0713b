#pragma once
// The sign window of an activity sign-in: whether a moment lies in the start window around the
// begin time (sign type 1) or, failing that, in the end window around the end time (sign
// type 2). Each window runs from its time less the "before" minutes to its time plus the
// "after" minutes, both ends excluded. Times are "yyyy-MM-dd HH:mm:ss" in the device's time
// zone, read by foundation/time/ServerTime.h; a width is the leading integer of its text (a missing or non-numeric text is 0, and a
// window of no width never holds). A time that does not read gives no window at all.
//
//   if (auto type = ActivitySignWindow::signType(detail, AppClock::now())) openMap(*type);
//   else AlertUtil::alert("不在活动签到时间范围内", this);
#include "activity/ActivityModels.h"

#include <QDateTime>
#include <optional>

namespace ActivitySignWindow {
inline constexpr qint64 kStartSign = 1;
inline constexpr qint64 kEndSign = 2;

// The width of a window side in minutes (the text's leading integer, 0 without one).
qint64 minutes(const std::optional<QString>& text);
// Whether `now` lies strictly inside (time - before, time + after).
bool holds(const QDateTime& time, qint64 beforeMinutes, qint64 afterMinutes, const QDateTime& now);
// 1 in the start window, else 2 in the end window, else none.
std::optional<qint64> signType(const ActivityDetail& detail, const QDateTime& now);
} // namespace ActivitySignWindow
