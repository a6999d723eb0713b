#include "dorm/check/DormCheckTimes.h"

#include "foundation/time/ServerTime.h"

namespace DormCheckTimes {

bool windowOpen(const std::optional<QString>& beginTime, const std::optional<QString>& endTime, const QDateTime& now)
{
    const QDateTime begin = ServerTime::read(beginTime);
    const QDateTime end = ServerTime::read(endTime);
    if (!begin.isValid() || !end.isValid() || !now.isValid()) {
        return false;
    }
    // To the second, as the window's times are: its first second is not yet inside.
    const QDateTime t = ServerTime::second(now);
    return begin < t && t < end;
}

} // namespace DormCheckTimes
