/*
 * Registers the home resource once, from a function outside any namespace, as Q_INIT_RESOURCE
 * requires.
 */
#include "ShellResources.h"

#include <QtGlobal>

static void initShellResources()
{
    Q_INIT_RESOURCE(home);
}

namespace ShellResources {
void ensureLoaded()
{
    static const bool loaded = [] {
        initShellResources();
        return true;
    }();
    Q_UNUSED(loaded);
}
} // namespace ShellResources
