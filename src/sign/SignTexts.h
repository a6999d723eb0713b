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

// A sign made at `time`: its "HH:mm" in grey; "未签到" in red when it was not made.
Look signTime(const std::optional<QString>& time);
// A lesson's sign state: 0 or none "未签到" red, 1 "已签到" green, 2 "迟到", 3 "早退", 4 and any
// other code "请假" grey.
Look courseState(const std::optional<qint64>& code);

// The look's text in its colour on `label`.
void showIn(UILabel* label, const Look& look);

} // namespace SignTexts
