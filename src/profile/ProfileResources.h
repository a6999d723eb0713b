#pragma once
// The pictures of the profile screens ("detail_title", "More") live in resources/profile.qrc, a
// resource of the profile library: registers them once (screens call it before they load).
namespace ProfileResources {
void ensureLoaded();
}
