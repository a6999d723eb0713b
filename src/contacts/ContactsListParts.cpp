/*
 * Builds a parentless title band for the caller to place, and pushes a screen it takes charge of.
 */
#include "contacts/ContactsListParts.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"

#include <QPalette>

namespace ContactsListParts {

QWidget* sectionHeader(const QString& title, int height, int left)
{
    auto* header = ViewUtil::panel(nullptr, Palette::background());
    auto* label = new UILabel(title, header);
    label->setObjectName(QStringLiteral("sectionTitle"));
    label->setFont(UIFont::systemFontOfSize(13));
    label->setTextColor(Qt::black);
    // The label needs its final height before it is centred: 16 points high in a band of 30, it
    // lands at y = 7.
    label->sizeToFit();
    label->move(left, (height - label->height()) / 2);
    return header;
}

void pushWithoutTabBar(UIViewController* from, UIViewController* screen)
{
    // With a null `from` the screen is gone on return, so callers must not touch it after this
    // call.
    if (!from) {
        delete screen;
        return;
    }
    screen->setHidesBottomBarWhenPushed(true);
    from->showViewController(screen, true);
}

} // namespace ContactsListParts
