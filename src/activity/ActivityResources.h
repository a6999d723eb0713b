#pragma once
// The activity screens' pictures (resources/activity.qrc): the clock and the place pin of the
// activity rows. Screens call ensureLoaded() before use.
#include <QString>

namespace ActivityResources {
void ensureLoaded();
inline const QString kTime = QStringLiteral("time_activity");
inline const QString kAddress = QStringLiteral("adress_activity");
} // namespace ActivityResources
