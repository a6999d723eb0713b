/*
 * Turns the picked plan ids into one JSON list and sends it as a single request, with both
 * callbacks taken from one ScreenSave.
 */
#include "sign/SignStateBatch.h"
#include "foundation/ui/ScreenSave.h"
#include "sign/SignInSearchByStudnetHttpTool.h"

#include <QJsonArray>
#include <QJsonObject>

namespace SignStateBatch {

bool send(UIViewController* screen, qint64 userId, const QList<std::optional<qint64>>& plans, qint64 signStatus,
          std::function<void()> changed)
{
    QJsonArray updList;
    // Plans {7, none, 9} with signStatus 4 give two entries, for 7 and 9.
    for (const std::optional<qint64>& plan : plans) {
        if (plan) updList.append(QJsonObject{{"stdPlanId", *plan}, {"signStatus", signStatus}});
    }
    // Returns before the ScreenSave is built.
    if (updList.isEmpty()) return false;
    const ScreenSave save(screen);
    SignInSearchByStudnetHttpTool::studentTodaySignServerTheTopicWithUserId(userId, updList, save.finished(std::move(changed)),
                                                                          save.failed());
    return true;
}

} // namespace SignStateBatch
