/*
 * Registers the contacts pictures and the shell's once per process, on first use.
 */
#include "contacts/ContactsResources.h"
#include "foundation/ui/ShellResources.h"

#include <QtGlobal>

// Q_INIT_RESOURCE must not be expanded inside a namespace, hence this function at file scope.
static void initContactsResources()
{
    Q_INIT_RESOURCE(contacts);
}

namespace ContactsResources {
void ensureLoaded()
{
    static const bool loaded = [] {
        initContactsResources();
        ShellResources::ensureLoaded();
        return true;
    }();
    Q_UNUSED(loaded);
}
} // namespace ContactsResources
