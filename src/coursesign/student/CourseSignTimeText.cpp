/*
 * Turns the server's optional time texts into display text; clock and lessonLine both parse
 * through read, so unreadable input is handled in one place.
 */
#include "coursesign/student/CourseSignTimeText.h"

#include "foundation/ui/DateUtil.h"

namespace CourseSignTimeText {

QDateTime read(const std::optional<QString>& text)
{
    if (!text || text->isEmpty()) return {};
    return QDateTime::fromString(*text, kServerFormat);
}

QString clock(const std::optional<QString>& text)
{
    const QDateTime t = read(text);
    return t.isValid() ? t.toString(QStringLiteral("HH:mm")) : QString();
}

QString lessonLine(const std::optional<QString>& begin, const std::optional<QString>& end)
{
    const QDateTime b = read(begin);
    const QString day = b.isValid() ? b.toString(kDayFormat) : QString();
    const QString weekday = b.isValid() ? DateUtil::weekdayName(b.date()) : QString();
    // The separators stay when parts are empty: without an end time the line reads "2026年03月02日
    // 星期一 08:00-".
    return QStringLiteral("%1 %2 %3-%4").arg(day, weekday, clock(begin), clock(end));
}

} // namespace CourseSignTimeText
