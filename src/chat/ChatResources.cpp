#include "chat/ChatResources.h"
#include "foundation/ui/ShellResources.h"

#include <QtGlobal>

static void initChatResources()
{
    Q_INIT_RESOURCE(chat);
}

namespace ChatResources {
void ensureLoaded()
{
    static const bool loaded = [] {
        initChatResources();
        ShellResources::ensureLoaded();
        return true;
    }();
    Q_UNUSED(loaded);
}
} // namespace ChatResources
