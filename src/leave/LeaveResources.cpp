#include "leave/LeaveResources.h"
#include "foundation/ui/ShellResources.h"

#include <QtGlobal>

static void initLeaveResources()
{
    Q_INIT_RESOURCE(leave);
}

namespace LeaveResources {
void ensureLoaded()
{
    static const bool loaded = [] {
        initLeaveResources();
        ShellResources::ensureLoaded();   // "PlaceHolder" is one of the shell's pictures
        return true;
    }();
    Q_UNUSED(loaded);
}
} // namespace LeaveResources
