#pragma once
// The student's course sign screens' readings of the server's time texts
// ("yyyy-MM-dd HH:mm:ss", in the device's zone). A missing or unreadable text gives an invalid
// moment or empty text, never a made-up time.
//
//   CourseSignTimeText::read("2026-03-02 08:00:00")                       // a QDateTime
//   CourseSignTimeText::clock(QStringLiteral("2026-03-02 08:00:00"))     // "08:00"
//   CourseSignTimeText::lessonLine(begin, end)   // "2026年03月02日 星期一 08:00-09:40"
#include <QDateTime>
#include <QString>
#include <optional>

namespace CourseSignTimeText {
inline const QString kServerFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
inline const QString kDayFormat = QStringLiteral("yyyy年MM月dd日");

QDateTime read(const std::optional<QString>& text);
// "HH:mm", or "" when the text is missing or unreadable.
QString clock(const std::optional<QString>& text);
// The begin date "yyyy年MM月dd日", its weekday name, and "HH:mm-HH:mm" of begin and end; a part
// that cannot be read is empty text.
QString lessonLine(const std::optional<QString>& begin, const std::optional<QString>& end);
} // namespace CourseSignTimeText
