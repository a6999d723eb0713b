/*
 * Holds the process-wide router pointer and a fallback whose operations do nothing, so callers use
 * current() without a null check.
 */
#include "ScreenRouter.h"

#include "platform/ui/UIViewController.h"

namespace {

// Before the app installs its router: nothing opens; a screen handed over is released.
class EmptyScreenRouter final : public ScreenRouter {
public:
    UIViewController* make(Screen) override { return nullptr; }
    void jumpByMenuItemBO(const MenuItemBO&, UIViewController*) override {}
    void jumpFrom(UIViewController*, const BaseUserInfoBO&, UIBarButtonItem*, UIBarButtonItem*) override {}
    void jumpFrom(UIViewController*, const BaseGroupInfo&, UIBarButtonItem*, UIBarButtonItem*) override {}
    void jumpToConversationController(UIViewController*, UIViewController* conversationController) override
    {
        // This call takes ownership, so without the delete a conversation screen passed in before
        // installation would leak.
        delete conversationController;
    }
    void jumpToLoginController(UIViewController*) override {}
};

ScreenRouter* g_router = nullptr;

} // namespace

ScreenRouter& ScreenRouter::current()
{
    static EmptyScreenRouter empty;
    return g_router ? *g_router : empty;
}

void ScreenRouter::install(ScreenRouter* router)
{
    // Only the pointer is kept: the previous router is not deleted, and the new one must stay
    // alive while installed.
    g_router = router;
}
