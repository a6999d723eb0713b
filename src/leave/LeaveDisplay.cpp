/*
 * Turns the optional fields of a leave reply into texts, colours and addresses, so that screens
 * can pass them on unchecked. Times go through ServerTime::read and give an empty or blank text
 * when invalid. An absent status counts as 0, which matches no known state, and absent names
 * become empty strings.
 */
#include "leave/LeaveDisplay.h"
#include "foundation/store/AppConfig.h"
#include "foundation/time/ServerTime.h"
#include "foundation/ui/Palette.h"
#include "platform/net/PictureUrl.h"

#include <QDateTime>

namespace LeaveDisplay {

QString spanEndText(const std::optional<QString>& time, const QString& datePattern, SpanEnd end)
{
    const QDateTime t = ServerTime::read(time);
    if (!t.isValid()) {
        return {};
    }
    // The line between the halves: the form's 12:30:00, which ends a morning and begins an afternoon.
    static const QTime kHalfDayLine(12, 30);
    // The ends differ only at exactly 12:30:00: as a begin, "<" is false and gives "下午"; as an
    // end, "<=" is true and gives "上午".
    const bool morning = end == SpanEnd::Begin ? t.time() < kHalfDayLine : t.time() <= kHalfDayLine;
    return t.toString(datePattern) + (morning ? QStringLiteral("上午") : QStringLiteral("下午"));
}

// The dash stays even when an end is unreadable. With kSlashedDate, 00:00:00 to 12:30:00 on 9
// March 2026 gives "2026/03/09上午-2026/03/09上午".
QString spanText(const std::optional<QString>& beginTime, const std::optional<QString>& endTime,
                 const QString& datePattern)
{
    return QStringLiteral("%1-%2").arg(spanEndText(beginTime, datePattern, SpanEnd::Begin),
                                       spanEndText(endTime, datePattern, SpanEnd::End));
}

QString stateText(const std::optional<qint64>& leaveStatusId)
{
    switch (leaveStatusId.value_or(0)) {
    case 1: return QStringLiteral("待处理");
    case 2: return QStringLiteral("通过");
    case 3: return QStringLiteral("拒绝");
    default: return {};
    }
}

// Handles the same ids as stateText; a state added to one needs its case in the other.
std::optional<QColor> stateColor(const std::optional<qint64>& leaveStatusId)
{
    switch (leaveStatusId.value_or(0)) {
    case 1: return Palette::textLight();
    case 2: return Palette::theme();
    case 3: return Palette::alarm();
    default: return std::nullopt;
    }
}

bool stepIsWaiting(const StudentAskFlowNoteDetail& step) { return step.dealStatusId.value_or(0) == 1; }

// A step without a status is not waiting, so it takes the second form, with nothing after "已" if
// the result name is absent too.
QString stepText(const StudentAskFlowNoteDetail& step)
{
    const QString role = step.dealRoleName.value_or(QString());
    const QString person = step.dealUserName.value_or(QString());
    if (stepIsWaiting(step)) {
        return QStringLiteral("等待%1%2审批").arg(role, person);
    }
    return QStringLiteral("(%1)%2已%3").arg(role, person, step.leaveNoteStatusName.value_or(QString()));
}

QString stepTimeText(const std::optional<QString>& dealTime)
{
    const QDateTime t = ServerTime::read(dealTime);
    return t.isValid() ? t.toString(QStringLiteral("MM-dd HH:mm")) : QStringLiteral(" ");
}

QStringList picturePaths(const std::optional<QString>& leaveImages)
{
    if (!leaveImages) {
        return {};
    }
    QStringList paths;
    // Parts are trimmed before the empty test, so "a.jpg, ,b.jpg" gives two paths, not three.
    for (const QString& part : leaveImages->split(QLatin1Char(','))) {
        const QString path = part.trimmed();
        if (!path.isEmpty()) {
            paths << path;
        }
    }
    return paths;
}

QUrl pictureUrl(const QString& path)
{
    // The image loader's rule: http(s) only, relative paths against the server's base URL.
    AppConfig::instance();   // sets that base
    return PictureUrl::resolve(QUrl(path));
}

} // namespace LeaveDisplay
