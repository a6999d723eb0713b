#pragma once
// The messages tab in a tab bar in a window, as the app shows it (the home tab first, a plain
// screen; the messages tab second, selected): for the chat screen suites and the benchmarks of
// the messages tab alike.
#include "chat/ConversationListViewController.h"
#include "foundation/ui/NavigationBarStyle.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UIWindow.h"
#include "session/service/MessagesBadge.h"

namespace ChatTestWorld {

struct MessagesTab {
    UIWindow window;
    UITabBarController* tabs = new UITabBarController;
    ConversationListViewController* list = new ConversationListViewController;
    UINavigationController* nav = new UINavigationController(list);
    MessagesTab()
    {
        NavigationBarStyle::apply(nav);
        tabs->setViewControllers({new UINavigationController(new UIViewController), nav});
        tabs->setSelectedIndex(1);
        // The messages tab's item shows the unread badge, as the main tab bar makes it.
        MessagesBadge::getInstance().attach(nav->tabBarItem());
        window.setRootViewController(tabs);
        window.show();
    }
};

} // namespace ChatTestWorld
