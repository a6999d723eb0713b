#pragma once
// The app's side of the routing interface (foundation/ui/ScreenRouter.h): it alone makes a
// feature's screen for another feature (a screen by name, or by the values its maker takes),
// because only the app may include every feature. Which screen a menu code, a user, a group or
// a notification opens, and the road back to the login, it leaves to ControllerJumpService and
// only passes on; what it reads of the session is RouterSession's. Installed by the app
// delegate at start-up.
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
    UIViewController* makeDormitorySign(qint64 userId, qint64 schoolId, qint64 termId) override;
    UIViewController* makeActivityDetail(qint64 activityId) override;
    UIViewController* makeLessonList(qint64 teamId, qint64 courseId, const QString& courseName) override;
    UIViewController* makeStudentLeaveDetail(qint64 leaveId) override;
    UIViewController* makeApproverLeaveDetail(qint64 leaveId, qint64 stdId, qint64 curNoteId) override;
    UIViewController* makeConversation(int conversationType, const QString& targetId, const QString& title) override;
    UIViewController* makeJoinGroupRequest(const IMMessage& message) override;
    UIViewController* makeStaffRegRecord(qint64 stuId, const QString& titleText) override;
    UIViewController* makeStudentBerth(qint64 stdId) override;
    UIViewController* makeAddFriendRequest(const IMMessage& message) override;

private:
    AppRouter() = default;
};
