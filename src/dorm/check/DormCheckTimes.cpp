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
    return begin < now && now < end;
}

} // namespace DormCheckTimes
