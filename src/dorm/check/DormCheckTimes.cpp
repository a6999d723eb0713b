#include "dorm/check/DormCheckTimes.h"

namespace DormCheckTimes {

QDateTime parse(const std::optional<QString>& text)
{
    if (!text) {
        return {};
    }
    QDateTime t = QDateTime::fromString(*text, kServerFormat);
    if (t.isValid()) {
        t.setTimeSpec(Qt::LocalTime);
    }
    return t;
}

QString shown(const std::optional<QString>& text)
{
    const QDateTime t = parse(text);
    return t.isValid() ? t.toString(kShownFormat) : QString();
}

bool windowOpen(const std::optional<QString>& beginTime, const std::optional<QString>& endTime, const QDateTime& now)
{
    const QDateTime begin = parse(beginTime);
    const QDateTime end = parse(endTime);
    if (!begin.isValid() || !end.isValid() || !now.isValid()) {
        return false;
    }
    return begin < now && now < end;
}

} // namespace DormCheckTimes
