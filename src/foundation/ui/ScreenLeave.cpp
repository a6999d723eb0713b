/*
 * Builds each way out of a screen, back button, failure toast or alert, on the one callback from
 * closer, so popIfOnTop decides at the moment of leaving.
 */
#include "foundation/ui/ScreenLeave.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIViewController.h"

#include <QPointer>

std::function<void()> ScreenLeave::closer(UIViewController* screen)
{
    // Reads null once the screen is destroyed, so a toast or alert may keep the callback longer.
    const QPointer<UIViewController> self(screen);
    return [self] {
        if (self) self->popIfOnTop();
    };
}

UIBarButtonItem* ScreenLeave::backItem(UIViewController* screen, const QString& title)
{
    return ViewUtil::getBackItemWithTitle(title, screen, closer(screen));
}

void ScreenLeave::toastThenLeave(ProgressHUD* overlay, const QString& message, UIViewController* screen)
{
    if (overlay) {
        overlay->showFailure(message, closer(screen));
    } else if (screen) {
        // Without an overlay `message` is not shown; a null screen as well does nothing.
        screen->popIfOnTop();
    }
}

void ScreenLeave::alertThenLeave(const QString& message, UIViewController* screen, Button button)
{
    if (button == Button::Return) {
        AlertUtil::alertWithReturn(message, screen, closer(screen));
    } else {
        AlertUtil::alert(message, screen, closer(screen));
    }
}
