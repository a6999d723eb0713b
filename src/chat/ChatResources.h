#pragma once
// The chat screens' own pictures (resources/chat.qrc): the group button and the location
// markers. Screens call ensureLoaded() before they use them; the shell's pictures (the picture
// viewer's menu icon) come along.
#include <QString>

namespace ChatResources {
void ensureLoaded();
inline const QString kGroupIcon = QStringLiteral("GroupIcon");
inline const QString kLocationIcon = QStringLiteral("LocationIcon");
inline const QString kLocationNearIcon = QStringLiteral("LocationNearIcon");
} // namespace ChatResources
