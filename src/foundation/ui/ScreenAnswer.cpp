#include "foundation/ui/ScreenAnswer.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIViewController.h"
#include <QPointer>
#include <QWidget>

namespace ScreenAnswer {

void whenSeen(UIViewController* screen, const QWidget* over, const QString& load, std::function<void()> answer,
              std::function<void()> dropped)
{
    if (!screen) return;
    const QWidget* own = screen->isViewLoaded() ? screen->view() : nullptr;
    const bool overOwnView = !over || over == own || (own && own->isAncestorOf(over));
    if (!overOwnView || screen->standing() != UIViewController::Standing::Covered) {
        // Where the user looks now, unless the app's alert stands over it: nothing shows or runs
        // under that one, and what was held plays once it has closed.
        screen->whenNoAppAlert(load, std::move(answer), std::move(dropped));
        return;
    }
    if (load.isEmpty()) screen->whenOnTop(std::move(answer), std::move(dropped));
    else screen->whenOnTopUnlessReloaded(load, std::move(answer), std::move(dropped));
}

std::function<void()> afterToast(UIViewController* screen, std::function<void()> step)
{
    if (!step) return {};
    return [screen = QPointer<UIViewController>(screen), step = std::move(step)] {
        if (screen) screen->whenNoAppAlert(QString(), step);
    };
}

ProgressHUD* overlayForText(ProgressHUD* overlay, QWidget* over, UIViewController* screen)
{
    // A part of the screen the user has switched away from (a page of tabs now hidden) is not
    // where the text is read: the screen's view is.
    QWidget* view = screen->view();
    const bool partHidden = over && over != view && view->isAncestorOf(over) && !over->isVisibleTo(view);
    if (overlay && overlay->isShowing()) {
        if (!partHidden) return overlay;
        overlay->hideAnimated(false);
    }
    if (!over || partHidden) over = view;
    return ProgressHUD::showHUDAddedTo(over, false);
}

} // namespace ScreenAnswer
