/*
 * Styles one controller's navigation bar. A null controller returns before any of it, including
 * the shadow setting, which is made on the class and not on this bar.
 */
#include "NavigationBarStyle.h"

#include "foundation/ui/Palette.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"

namespace NavigationBarStyle {

void apply(UINavigationController* navigationController)
{
    if (!navigationController) {
        return;
    }
    UINavigationBar* bar = navigationController->navigationBar();
    bar->setTitleTextAttributes(UIFont::boldSystemFontOfSize(19), Qt::white);
    bar->setTintColor(Qt::white);
    bar->setBarTintColor(Palette::theme());
    UINavigationBar::setAppearanceShadowHidden(true);
}

} // namespace NavigationBarStyle
