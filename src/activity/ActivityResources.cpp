/*
 * Registers the activity pictures built into the program, once however often ensureLoaded() runs.
 */
#include "activity/ActivityResources.h"

#include <QtGlobal>

// Stays outside the namespace because Q_INIT_RESOURCE cannot be used inside one.
static void initActivityResources()
{
    Q_INIT_RESOURCE(activity);
}

namespace ActivityResources {
void ensureLoaded()
{
    // The static's initializer runs on the first call only, and C++ makes it run once even when
    // threads call together.
    static const bool loaded = [] {
        initActivityResources();
        return true;
    }();
    Q_UNUSED(loaded);
}
} // namespace ActivityResources
