#pragma once
// The app's router behind the routing interface of the lower layers: screens by name are made
// here, everything else is ControllerJumpService. Installed by the app delegate at start-up.
#include "foundation/ui/ScreenRouter.h"

class AppRouter final : public ScreenRouter {
public:
    static AppRouter& getInstance();
    // Makes this router the one the lower layers reach.
    static void install();

    UIViewController* make(Screen screen) override;
    void jumpByMenuItemBO(const MenuItemBO& item, UIViewController* from) override;
    void jumpFrom(UIViewController* from, const BaseUserInfoBO& userInfo, UIBarButtonItem* left,
                  UIBarButtonItem* right) override;
    void jumpFrom(UIViewController* from, const BaseGroupInfo& groupInfo, UIBarButtonItem* left,
                  UIBarButtonItem* right) override;
    void jumpToConversationController(UIViewController* from, UIViewController* conversationController) override;
    void jumpToLoginController(UIViewController* from) override;
    UIViewController* makeCourseEvaluation(qint64 stdPlanId, const QString& courseName) override;
    UIViewController* makeConversation(int conversationType, const QString& targetId, const QString& title) override;

private:
    AppRouter() = default;
};
