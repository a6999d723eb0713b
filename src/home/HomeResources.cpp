#include "HomeResources.h"

#include <QtGlobal>

static void initHomeResources()
{
    Q_INIT_RESOURCE(home);
}

namespace HomeResources {
void ensureLoaded()
{
    static const bool loaded = [] {
        initHomeResources();
        return true;
    }();
    Q_UNUSED(loaded);
}
} // namespace HomeResources
