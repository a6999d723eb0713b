/*
 * Builds the texts of a lesson's times by nesting: lessonLine puts a date before weekdayLine,
 * which puts a weekday before period, which ends in clock. A change in period therefore shows in
 * all of them, and in shortPeriod. Sign states become a Look, which showIn applies to a label.
 */
#include "sign/SignTexts.h"

#include "foundation/time/ServerTime.h"
#include "foundation/ui/DateUtil.h"
#include "foundation/ui/Palette.h"
#include "platform/ui/UILabel.h"

#include <QDateTime>

namespace SignTexts {

QString clock(const std::optional<QString>& time)
{
    return ServerTime::clock(time);
}

QString lessonLine(const std::optional<QString>& begin, const std::optional<QString>& end)
{
    // The two-argument arg fills both places in one pass, so a "%" inside a filled-in text is not
    // taken for a place mark.
    return QStringLiteral("%1 %2").arg(ServerTime::text(begin, QStringLiteral("yyyy年MM月dd日")), weekdayLine(begin, end));
}

QString weekdayLine(const std::optional<QString>& begin, const std::optional<QString>& end)
{
    return QStringLiteral("%1 %2").arg(DateUtil::weekdayName(ServerTime::read(begin).date()), period(begin, end));
}

QString period(const std::optional<QString>& begin, const std::optional<QString>& end, const QString& beginFormat)
{
    return QStringLiteral("%1-%2").arg(ServerTime::text(begin, beginFormat), clock(end));
}

QString shortPeriod(const std::optional<QString>& begin, const std::optional<QString>& end)
{
    // Tested first because period would still put its "-" between two empty texts.
    if (!ServerTime::read(begin).isValid() || !ServerTime::read(end).isValid()) return QString();
    return period(begin, end, QStringLiteral("MM-dd HH:mm"));
}

Look signTime(const std::optional<QString>& time, const QString& format)
{
    // Only a missing time counts as not signed; one that is present but unreadable stays grey.
    if (!time) return {QStringLiteral("未签到"), Palette::alarm()};
    return {ServerTime::text(time, format), Palette::textLight()};
}

Look courseState(const std::optional<qint64>& code)
{
    switch (code.value_or(0)) {
    case 0: return {QStringLiteral("未签到"), Palette::alarm()};
    case 1: return {QStringLiteral("已签到"), Palette::theme()};
    case 2: return {QStringLiteral("迟到"), Palette::textLight()};
    case 3: return {QStringLiteral("早退"), Palette::textLight()};
    case 4: return {QStringLiteral("请假"), Palette::textLight()};
    default: return {QString(), Palette::textLight()};
    }
}

bool isCourseState(const std::optional<qint64>& code)
{
    const qint64 c = code.value_or(0);
    // Must match the cases of courseState: 4 is a state, 5 and -1 are not.
    return c >= 0 && c <= 4;
}

void showIn(UILabel* label, const Look& look)
{
    label->setText(look.text);
    label->setTextColor(look.colour);
}

} // namespace SignTexts
