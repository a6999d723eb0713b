#pragma once
// The jumps: it alone decides which screen a menu code, a user, a group or a local
// notification opens, opens it (pushing, switching tabs), and owns the road back to the login
// screen when a session ends. Class methods only; it keeps no state and runs on the GUI thread.
// Screens below the app reach it through the routing interface (foundation/ui/ScreenRouter.h),
// which AppRouter implements by passing on to it; the session values it reads come through
// RouterSession.
#include "foundation/model/MenuModels.h"
#include "platform/im/IMClient.h"
#include "session/model/BaseGroupInfo.h"
#include "session/model/BaseUserInfoBO.h"

class UIViewController;
class UIBarButtonItem;

class ControllerJumpService {
public:
    // Opens the screen of a menu item: a branch with one child opens the child, with more a
    // menu list; a leaf opens the screen of its menu code (unknown codes open nothing).
    static void jumpByMenuItemBO(const MenuItemBO& item, UIViewController* from);
    // Pushes `to` onto the navigation of `from`, animated; from the home page without the tab bar.
    static void jumpFromVC(UIViewController* from, UIViewController* to);
    // A user's information screen: the own profile, a friend's screen or a stranger's.
    static void jumpFrom(UIViewController* from, const BaseUserInfoBO& userInfo,
                         UIBarButtonItem* leftItemButton = nullptr, UIBarButtonItem* rightItemButton = nullptr);
    // A group's information screen by the user's role in it.
    static void jumpFrom(UIViewController* from, const BaseGroupInfo& groupInfo,
                         UIBarButtonItem* leftItemButton = nullptr, UIBarButtonItem* rightItemButton = nullptr);
    // Shows the conversation in the messages tab.
    static void jumpToConversationController(UIViewController* from, UIViewController* conversationController);
    // Opens the conversation that a tapped local notification names.
    static void jumpToConversationController(UIViewController* from, const IMLocalNotification& notification);
    static void jumpToNotifcationController(UIViewController* from);
    // Ends the session on this device: logout request (when a user is set), the flag that
    // starts the next launch at login, the messaging kit disconnected, the disk cache emptied,
    // and the login screen shown over everything as the window's root, in place of the ended
    // session's screens, which are closed and deleted. Shown in `from`'s window, or in the key
    // window when `from` is null, has left its window or its window is hidden.
    static void jumpToLoginController(UIViewController* from);

    // The screen of a menu code, set up with the session's values; nullptr when the code
    // opens nothing. The caller owns it.
    static UIViewController* controllerForMenuCode(int menuCode);
    // A menu code text read as an integer (LeadingInteger): leading blanks, a sign and the
    // leading digits; anything else reads as 0.
    static int menuCodeValue(const QString& menuSign);
    // The screen a local notification opens (set up, not shown); nullptr when it names none.
    static UIViewController* controllerForLocalNotification(const IMLocalNotification& notification);
};
