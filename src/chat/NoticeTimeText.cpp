#include "chat/NoticeTimeText.h"

namespace NoticeTimeText {

namespace {
const QString kWireFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");
const QString kHourMinute = QStringLiteral("HH:mm");
} // namespace

QDateTime parse(const std::optional<QString>& text)
{
    if (!text || text->isEmpty()) {
        return {};
    }
    QDateTime time = QDateTime::fromString(*text, kWireFormat);
    time.setTimeSpec(Qt::LocalTime);
    return time;
}

QString signPeriod(const std::optional<QString>& begin, const std::optional<QString>& end, const QString& longFormat)
{
    const QDateTime b = parse(begin);
    const QDateTime e = parse(end);
    if (!b.isValid() || !e.isValid()) {
        return {};
    }
    const QString endText = b.date() == e.date() ? e.toString(kHourMinute) : e.toString(longFormat);
    return QStringLiteral("%1-%2").arg(b.toString(longFormat), endText);
}

QString lessonPeriod(const std::optional<QString>& begin, const std::optional<QString>& end)
{
    const QDateTime b = parse(begin);
    const QDateTime e = parse(end);
    if (!b.isValid() || !e.isValid()) {
        return {};
    }
    return QStringLiteral("%1-%2").arg(b.toString(kShortLongFormat), e.toString(kHourMinute));
}

QString halfDayWord(const QDateTime& time, const QLocale& locale)
{
    if (!time.isValid()) {
        return {};
    }
    const QString symbol = time.time().hour() < 12 ? locale.amText() : locale.pmText();
    if (symbol == QLatin1String("AM") || symbol == QStringLiteral("上午")) {
        return QStringLiteral("上午");
    }
    if (symbol == QLatin1String("PM") || symbol == QStringLiteral("下午")) {
        return QStringLiteral("下午");
    }
    return {};
}

QString resignTimeLine(const std::optional<QString>& begin, const std::optional<QString>& end, const QLocale& locale)
{
    const QDateTime b = parse(begin);
    if (!b.isValid()) {
        return {};
    }
    const QDateTime e = parse(end);
    return QStringLiteral("签到时间:  %1 %2-%3")
        .arg(halfDayWord(b, locale), b.toString(kHourMinute), e.isValid() ? e.toString(kHourMinute) : QString());
}

} // namespace NoticeTimeText
