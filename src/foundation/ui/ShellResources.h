#pragma once
// The pictures of the shell's screens (login, tabs, home, me) live in resources/home.qrc, a
// resource of the shared screens library: registers them once (screens call it before they load).
namespace ShellResources {
void ensureLoaded();
}
