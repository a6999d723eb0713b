#pragma once
// The texts of the course sign figures that the teacher's screens and the reports share: the
// six counts of a sum row ("应签到：40", "签到：30 |" ...) and the sign rate ("签到率：92.0%").
//
//   CourseSignFigures::countText(row.signCnt)        // "30", or "" when the server sent none
//   CourseSignFigures::rateText(row.signRate)        // "签到率：92.0%"; missing or not a number: 0.0
#include <QString>
#include <optional>

namespace CourseSignFigures {
// A count as the server's whole number; a missing count is empty text.
QString countText(const std::optional<qint64>& count);
// "签到率：%.1f%%" of the rate read as a number; a missing rate, or one that is not a number,
// reads 0.0.
QString rateText(const std::optional<QString>& rate);
QString rateText(const std::optional<double>& rate);
} // namespace CourseSignFigures
