#pragma once
// The times of the re-sign screens (course and dormitory, students' and staff's alike). The
// server sends "yyyy-MM-dd HH:mm:ss", read in the device's time zone; the screens show four
// shapes of it:
//
//   ReSignTimeText::listLine(begin, end)      // "上午 08:00-09:40"            the re-sign list
//   ReSignTimeText::historyLine(begin, end)   // "2017/03 15 上午 08:00-09:40" the request history
//   ReSignTimeText::rowLine(begin, end)       // "2016/05 12 08:00-09:40"      request rows, content cells
//   ReSignTimeText::moment(dealTime)          // "2016/05 12 下午 14:05"       a handling time
//
// The day-half marker comes from the device locale's AM/PM text: "AM" or "上午" gives "上午",
// "PM" or "下午" gives "下午", any other text gives nothing (the marker and its space drop out).
// A text that is missing, empty or not in the server's format gives "" for the whole shape,
// never a made-up time or a placeholder (the texts read as foundation/time/ServerTime.h reads
// them); the end shows only its clock, never its date.
#include <QDateTime>
#include <QLocale>
#include <QString>
#include <optional>

namespace ReSignTimeText {
// "上午", "下午" or "" for the moment, by the locale's AM/PM text.
QString dayHalf(const QDateTime& moment, const QLocale& locale = QLocale());

QString listLine(const std::optional<QString>& begin, const std::optional<QString>& end,
                 const QLocale& locale = QLocale());
QString historyLine(const std::optional<QString>& begin, const std::optional<QString>& end,
                    const QLocale& locale = QLocale());
QString rowLine(const std::optional<QString>& begin, const std::optional<QString>& end);
QString moment(const std::optional<QString>& time, const QLocale& locale = QLocale());
} // namespace ReSignTimeText
