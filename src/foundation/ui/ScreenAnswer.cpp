#include "foundation/ui/ScreenAnswer.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIViewController.h"
#include <QWidget>

namespace ScreenAnswer {

void whenSeen(UIViewController* screen, const QWidget* over, const QString& load, std::function<void()> answer,
              std::function<void()> dropped)
{
    if (!screen) return;
    const QWidget* own = screen->isViewLoaded() ? screen->view() : nullptr;
    const bool overOwnView = !over || over == own || (own && own->isAncestorOf(over));
    if (!overOwnView || screen->standing() != UIViewController::Standing::Covered) {
        answer();
        return;
    }
    if (load.isEmpty()) screen->whenOnTop(std::move(answer), std::move(dropped));
    else screen->whenOnTopUnlessReloaded(load, std::move(answer), std::move(dropped));
}

ProgressHUD* overlayForText(ProgressHUD* overlay, QWidget* over, UIViewController* screen)
{
    if (overlay && overlay->isShowing()) return overlay;
    if (!over) over = screen->view();
    return ProgressHUD::showHUDAddedTo(over, false);
}

} // namespace ScreenAnswer
