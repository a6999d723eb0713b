#pragma once
// The chat screens' own pictures (resources/chat.qrc): the group button, the location markers
// and the picture viewer's menu icon. Screens call ensureLoaded() before they use them.
#include <QString>

namespace ChatResources {
void ensureLoaded();
inline const QString kGroupIcon = QStringLiteral("GroupIcon");
inline const QString kLocationIcon = QStringLiteral("LocationIcon");
inline const QString kLocationNearIcon = QStringLiteral("LocationNearIcon");
inline const QString kMenu = QStringLiteral("Menu");
} // namespace ChatResources
