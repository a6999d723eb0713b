#include "activity/ActivitySignWindow.h"

#include "foundation/model/LeadingInteger.h"
#include "foundation/time/ServerTime.h"

namespace ActivitySignWindow {

qint64 minutes(const std::optional<QString>& text)
{
    return text ? LeadingInteger::read(*text).value : 0;
}

bool holds(const QDateTime& time, qint64 beforeMinutes, qint64 afterMinutes, const QDateTime& now)
{
    if (!time.isValid() || !now.isValid()) return false;
    // Widths far beyond any calendar are clamped so that the arithmetic cannot overflow.
    constexpr qint64 kMaxMinutes = qint64(1) << 32;
    beforeMinutes = qBound(-kMaxMinutes, beforeMinutes, kMaxMinutes);
    afterMinutes = qBound(-kMaxMinutes, afterMinutes, kMaxMinutes);
    const qint64 at = time.toMSecsSinceEpoch();
    const qint64 from = at - beforeMinutes * 60 * 1000;
    const qint64 to = at + afterMinutes * 60 * 1000;
    // To the second, as the activity's times are: a window's first second is not yet inside.
    const qint64 moment = ServerTime::second(now).toMSecsSinceEpoch();
    return from < moment && moment < to;
}

std::optional<qint64> signType(const ActivityDetail& detail, const QDateTime& now)
{
    if (holds(ServerTime::read(detail.beginTime), minutes(detail.signActivityBeginBefore), minutes(detail.signActivityBeginAfter),
              now)) {
        return kStartSign;
    }
    if (holds(ServerTime::read(detail.endTime), minutes(detail.signActivityEndBefore), minutes(detail.signActivityEndAfter),
              now)) {
        return kEndSign;
    }
    return std::nullopt;
}

} // namespace ActivitySignWindow
