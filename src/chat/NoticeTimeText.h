#pragma once
// The time texts of the notice cards, in one place. Notice times are texts
// "yyyy-MM-dd HH:mm:ss" in the device's time zone; a text that does not read so gives an
// empty result wherever it is needed.
//
// Three period rules, as the cards differ:
//  - signPeriod (dormitory checks, dormitory and activity sign results): both ends on one day
//    give "<begin long>-HH:mm", otherwise "<begin long>-<end long>"; `longFormat` is
//    "yyyy-MM-dd HH:mm" on the dormitory check card and "MM-dd HH:mm" on the result cards;
//  - lessonPeriod (course cards): always "MM-dd HH:mm-HH:mm", with no second-day test.
// The re-sign cards read "签到时间:  <上午|下午> HH:mm-HH:mm" (two blanks after the colon).
#include <QDateTime>
#include <QLocale>
#include <optional>

namespace NoticeTimeText {
inline const QString kDormLongFormat = QStringLiteral("yyyy-MM-dd HH:mm");
inline const QString kShortLongFormat = QStringLiteral("MM-dd HH:mm");

// The time of a notice text; invalid for an absent or unreadable text.
QDateTime parse(const std::optional<QString>& text);
QString signPeriod(const std::optional<QString>& begin, const std::optional<QString>& end, const QString& longFormat);
QString lessonPeriod(const std::optional<QString>& begin, const std::optional<QString>& end);
// "上午" for a time whose half-day symbol in `locale` is "AM" or "上午", "下午" for "PM" or
// "下午", nothing for any other symbol (or an invalid time).
QString halfDayWord(const QDateTime& time, const QLocale& locale = QLocale());
// The re-sign card's time line; empty when the begin cannot be read.
QString resignTimeLine(const std::optional<QString>& begin, const std::optional<QString>& end,
                       const QLocale& locale = QLocale());
} // namespace NoticeTimeText
