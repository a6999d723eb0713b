#pragma once
// The time texts of the notice cards, in one place. Notice times are texts
// "yyyy-MM-dd HH:mm:ss" in the device's time zone; a text that does not read so gives an
// empty result wherever it is needed.
//
// The period of the dormitory checks and of the dormitory and activity sign results
// (signPeriod): both ends on one day give "<begin long>-HH:mm", otherwise
// "<begin long>-<end long>"; `longFormat` is "yyyy-MM-dd HH:mm" on the dormitory check card and
// "MM-dd HH:mm" on the result cards. The course cards' "MM-dd HH:mm-HH:mm" (no second-day test)
// is the sign kit's SignTexts::shortPeriod.
// The re-sign cards read "签到时间:  <上午|下午> HH:mm-HH:mm" (two blanks after the colon), the
// day half as the re-sign screens word it (ReSignTimeText::dayHalf).
#include <QDateTime>
#include <QLocale>
#include <optional>

namespace NoticeTimeText {
inline const QString kDormLongFormat = QStringLiteral("yyyy-MM-dd HH:mm");
inline const QString kShortLongFormat = QStringLiteral("MM-dd HH:mm");

QString signPeriod(const std::optional<QString>& begin, const std::optional<QString>& end, const QString& longFormat);
// The re-sign card's time line; empty when the begin cannot be read.
QString resignTimeLine(const std::optional<QString>& begin, const std::optional<QString>& end,
                       const QLocale& locale = QLocale());
} // namespace NoticeTimeText
