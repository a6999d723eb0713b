#pragma once
// How every sign screen (student, teacher, reports) words a lesson's times and a sign state, in
// one place. Times are the server's texts ("yyyy-MM-dd HH:mm:ss", foundation/time/ServerTime.h);
// a part that cannot be read is empty text, never a made-up time.
//
//   SignTexts::lessonLine(begin, end)          // "2026年03月02日 星期一 08:00-09:40"
//   SignTexts::weekdayLine(begin, end)         // "星期一 08:00-09:40"
//   SignTexts::period(begin, end)              // "08:00-09:40"
//   SignTexts::period(begin, end, "MM-dd HH:mm")   // "03-02 08:00-09:40"
//   SignTexts::shortPeriod(begin, end)         // "03-02 08:00-09:40", "" unless both read
//   SignTexts::signTime(row.firstSignTime)     // {"08:03", grey} or {"未签到", red}
//   SignTexts::signTime(row.firstSignTime, "MM月dd日 HH时mm分")   // {"03月02日 08时03分", grey}
//   SignTexts::courseState(row.signStatus)     // {"迟到", grey}
#include <QColor>
#include <QString>
#include <optional>

class UILabel;

namespace SignTexts {

struct Look {
    QString text;
    QColor colour;
};

// "HH:mm".
QString clock(const std::optional<QString>& time);
// The begin's date "yyyy年MM月dd日", its weekday, and "HH:mm-HH:mm" of begin and end.
QString lessonLine(const std::optional<QString>& begin, const std::optional<QString>& end);
// The begin's weekday and "HH:mm-HH:mm" of begin and end.
QString weekdayLine(const std::optional<QString>& begin, const std::optional<QString>& end);
// The begin in `beginFormat`, "-", the end's "HH:mm".
QString period(const std::optional<QString>& begin, const std::optional<QString>& end,
               const QString& beginFormat = QStringLiteral("HH:mm"));
// "MM-dd HH:mm-HH:mm"; "" when either end does not read.
QString shortPeriod(const std::optional<QString>& begin, const std::optional<QString>& end);

// A sign made at `time`: its time in `format` ("HH:mm" unless given; empty text when the time
// does not read) in grey; "未签到" in red when it was not made.
Look signTime(const std::optional<QString>& time, const QString& format = QStringLiteral("HH:mm"));
// A lesson's sign state, the one table of every course screen (lists, reports, re-sign badges):
// 0 or none "未签到" red, 1 "已签到" green, 2 "迟到", 3 "早退", 4 "请假" grey. Any other code is
// no state: empty text, grey, never a made-up "请假".
Look courseState(const std::optional<qint64>& code);
// Whether `code` is one of those five states (a missing code reads as 0).
bool isCourseState(const std::optional<qint64>& code);

// The look's text in its colour on `label`.
void showIn(UILabel* label, const Look& look);

} // namespace SignTexts
