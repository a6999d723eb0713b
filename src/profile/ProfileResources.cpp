/*
 * Registers the profile resource on the first call; later calls do nothing.
 */
#include "profile/ProfileResources.h"

#include <QtGlobal>

// Stands outside the namespace because Q_INIT_RESOURCE cannot be used inside one.
static void initProfileResources()
{
    Q_INIT_RESOURCE(profile);
}

namespace ProfileResources {
void ensureLoaded()
{
    static const bool loaded = [] {
        initProfileResources();
        return true;
    }();
    Q_UNUSED(loaded);
}
} // namespace ProfileResources
