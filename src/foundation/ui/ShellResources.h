#pragma once
// The pictures of the shell's screens (login, tabs, home, me) live in resources/home.qrc, a
// resource of the shared screens library: registers them once (screens call it before they load).
// The menu icon is the shell's too: the chat's picture viewer and the group lists show it.
#include <QString>

namespace ShellResources {
void ensureLoaded();
inline const QString kMenu = QStringLiteral("Menu");
}
