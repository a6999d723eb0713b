/*
 * Builds the screens that one feature opens for another, chosen by a Screen value or filled from
 * the ids and texts that a maker takes, and returns them without showing them. Each call allocates
 * a new controller with no parent, so whoever asked must show it or delete it. The jump methods
 * choose nothing here: they pass their arguments unchanged to the static ControllerJumpService,
 * which picks the screen and pushes it. The router holds no state between calls, so once install()
 * has run the methods can be called in any order.
 */
#include "AppRouter.h"

#include "activity/StuActivityDetailViewController.h"
#include "app/ControllerJumpService.h"
#include "campus/faq/FaqController.h"
#include "chat/ConversationListViewController.h"
#include "chat/ConversationViewController.h"
#include "chat/RCDCustomerServiceViewController.h"
#include "contacts/AddFriendReqController.h"
#include "contacts/FriendTableViewController.h"
#include "contacts/JoinGroupReqController.h"
#include "coursesign/student/ClassTableViewController.h"
#include "dorm/check/CheckStuDormitorySignMainViewController.h"
#include "dorm/allocation/LeaderBerthLayoutSecondiewController.h"
#include "dorm/allocation/LeaderDormitoryRegisterNewsMainViewController.h"
#include "dorm/allocation/SelectDormBuildingController.h"
#include "enrollment/staff/LeaderCheckDormitoryRegistStuDetailInfoViewController.h"
#include "enrollment/staff/LeaderDormitoryRegisterNewsStuInfoViewController.h"
#include "evaluation/StdCouresEvaluateViewController.h"
#include "foundation/store/AppConfig.h"
#include "home/MainTabBarViewController.h"
#include "leave/LeaderCheckStuAskLeaveDetailViewController.h"
#include "leave/StuAskDetailThenTimeViewController.h"
#include "login/ui/LoginViewController.h"
#include "login/ui/SecurityController.h"
#include "profile/social/SocialInfoController.h"
#include "profile/records/StudentDetailInfoTableViewController.h"
#include "profile/records/TeacherDetailInfoTableViewController.h"

AppRouter& AppRouter::getInstance()
{
    // Built on the first call and kept until the program ends, so the pointer that install() hands
    // over stays valid for as long as screens use it.
    static AppRouter router;
    return router;
}

void AppRouter::install()
{
    ScreenRouter::install(&getInstance());
}

UIViewController* AppRouter::make(Screen screen)
{
    switch (screen) {
    case Screen::Login: return new LoginViewController();
    case Screen::MainTabBar: return new MainTabBarViewController();
    case Screen::ConversationList: return new ConversationListViewController();
    case Screen::Contacts: return new FriendTableViewController();
    case Screen::AccountSecurity: return new SecurityController();
    case Screen::SocialInfo: return new SocialInfoController();
    case Screen::StudentRecord: return new StudentDetailInfoTableViewController();
    case Screen::StaffRecord: return new TeacherDetailInfoTableViewController();
    case Screen::Faq: return new FaqController();
    case Screen::BedQueryMenu: return new LeaderDormitoryRegisterNewsMainViewController();
    case Screen::BedStatistics: return new LeaderDormitoryRegisterNewsStuInfoViewController();
    case Screen::SelectDormBuilding: return new SelectDormBuildingController();
    // This case fills in values because the chat screen needs its conversation type and target.
    // The id is read from AppConfig on each call, not stored here.
    case Screen::CustomerService: {
        auto* service = new RCDCustomerServiceViewController();
        service->setTitle(QStringLiteral("客服小妹"));
        service->setConversationType(IMConversationTypeCustomerService);
        service->setTargetId(AppConfig::instance().customerServiceId());
        return service;
    }
    }
    // Reached only by a Screen value with no case above. The switch has no default label, so a
    // compiler that warns about unhandled enumerators can point at a newly added one.
    return nullptr;
}

void AppRouter::jumpByMenuItemBO(const MenuItemBO& item, UIViewController* from)
{
    ControllerJumpService::jumpByMenuItemBO(item, from);
}

// Either button may be null; the service then leaves that side of the new screen's bar as it was.
void AppRouter::jumpFrom(UIViewController* from, const BaseUserInfoBO& userInfo, UIBarButtonItem* left,
                         UIBarButtonItem* right)
{
    ControllerJumpService::jumpFrom(from, userInfo, left, right);
}

void AppRouter::jumpFrom(UIViewController* from, const BaseGroupInfo& groupInfo, UIBarButtonItem* left,
                         UIBarButtonItem* right)
{
    ControllerJumpService::jumpFrom(from, groupInfo, left, right);
}

// Ownership of conversationController goes with the call: the service pushes it on the messages
// tab or deletes it when there is no such tab, so the caller must not use it afterwards.
void AppRouter::jumpToConversationController(UIViewController* from, UIViewController* conversationController)
{
    ControllerJumpService::jumpToConversationController(from, conversationController);
}

void AppRouter::jumpToLoginController(UIViewController* from)
{
    ControllerJumpService::jumpToLoginController(from);
}

UIViewController* AppRouter::makeCourseEvaluation(qint64 stdPlanId, const QString& courseName)
{
    auto* vc = new StdCouresEvaluateViewController();
    vc->setStdPlanId(stdPlanId);
    vc->setCourseName(courseName);
    return vc;
}

// The values go straight into public fields, as in makeLessonList(), so setting them triggers
// nothing in the screen.
UIViewController* AppRouter::makeStaffRegRecord(qint64 stuId, const QString& titleText)
{
    auto* vc = new LeaderCheckDormitoryRegistStuDetailInfoViewController();
    vc->stuId = stuId;
    vc->titleText = titleText;
    return vc;
}

UIViewController* AppRouter::makeStudentBerth(qint64 stdId)
{
    auto* vc = new LeaderBerthLayoutSecondiewController();
    vc->setStdId(stdId);
    return vc;
}

// Menu code 30 opens the same screen with the session's own user, school and term; here the caller
// chooses all three.
UIViewController* AppRouter::makeDormitorySign(qint64 userId, qint64 schoolId, qint64 termId)
{
    auto* vc = new CheckStuDormitorySignMainViewController();
    vc->setUserId(userId);
    vc->setSchoolId(schoolId);
    vc->setTermId(termId);
    return vc;
}

UIViewController* AppRouter::makeActivityDetail(qint64 activityId)
{
    auto* vc = new StuActivityDetailViewController();
    vc->setActivityId(activityId);
    return vc;
}

UIViewController* AppRouter::makeLessonList(qint64 teamId, qint64 courseId, const QString& courseName)
{
    auto* vc = new ClassTableViewController();
    vc->teamId = teamId;
    vc->courseId = courseId;
    vc->courseName = courseName;
    return vc;
}

UIViewController* AppRouter::makeStudentLeaveDetail(qint64 leaveId)
{
    auto* vc = new StuAskDetailThenTimeViewController();
    vc->setLeaveId(leaveId);
    return vc;
}

// A different class from the one in makeStudentLeaveDetail(): besides the leave it must be told
// the student and the curNoteId.
UIViewController* AppRouter::makeApproverLeaveDetail(qint64 leaveId, qint64 stdId, qint64 curNoteId)
{
    auto* vc = new LeaderCheckStuAskLeaveDetailViewController();
    vc->setLeaveId(leaveId);
    vc->setStdId(stdId);
    vc->setCurNoteId(curNoteId);
    return vc;
}

// The type is the kit's number, for instance 1 for a private chat and 3 for a group. No unread
// count is set here, unlike in the chats that ControllerJumpService builds from a notification.
UIViewController* AppRouter::makeConversation(int conversationType, const QString& targetId, const QString& title)
{
    IMConversationViewController* vc = new ConversationViewController();
    vc->setConversationType(conversationType);
    vc->setTargetId(targetId);
    vc->setTitle(title);
    vc->setEnableNewComingMessageIcon(true);
    vc->setEnableUnreadMessageIcon(true);
    return vc;
}

// The screen gets the whole received message, not an id picked out of it; makeAddFriendRequest()
// works the same way.
UIViewController* AppRouter::makeJoinGroupRequest(const IMMessage& message)
{
    auto* vc = new JoinGroupReqController();
    vc->setRcMessage(message);
    return vc;
}

UIViewController* AppRouter::makeAddFriendRequest(const IMMessage& message)
{
    auto* vc = new AddFriendReqController();
    vc->setRcMessage(message);
    return vc;
}
