#pragma once
// The sign window of a dormitory check as the student's screens judge it. The server sends
// "yyyy-MM-dd HH:mm:ss", read in the device's time zone (foundation/time/ServerTime.h, whose
// minute() is the cards' "yyyy-MM-dd HH:mm").
//
//   if (DormCheckTimes::windowOpen(check.beginTime, check.endTime, AppClock::now())) ...
#include <QDateTime>
#include <QString>
#include <optional>

namespace DormCheckTimes {
// The sign window is open strictly after its begin and strictly before its end; a bound that
// does not read keeps it closed.
bool windowOpen(const std::optional<QString>& beginTime, const std::optional<QString>& endTime, const QDateTime& now);
} // namespace DormCheckTimes
