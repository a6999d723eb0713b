#pragma once
// How a screen below the app shell opens another feature's screen without knowing its class:
// the app installs one router at start-up (the app is the only layer that knows every feature),
// and login, home and the features ask it by menu code, by user or group, or by the name of a
// shell screen. Until a router is installed nothing opens (make() answers nullptr).
// GUI thread only.
#include "foundation/model/MenuModels.h"

class UIViewController;
class UIBarButtonItem;
// Session models, known to the installed router and to the features that pass them.
struct BaseUserInfoBO;
struct BaseGroupInfo;
// A message of the messaging kit (the platform's), handed on to the screen that answers it.
struct IMMessage;

class ScreenRouter {
public:
    // Screens of the shell that are opened by name, not by menu code.
    enum class Screen {
        Login,              // the login screen
        MainTabBar,         // the frame of a logged-in session
        ConversationList,   // the messages tab's root
        Contacts,           // the contacts tab's root
        AccountSecurity,    // the account settings of the me tab
        SocialInfo,         // the user's own chat profile
        StudentRecord,      // a student's school record
        StaffRecord,        // a teacher's school record
        Faq,                // the frequently asked questions
        CustomerService,    // the customer-service chat, titled, typed and addressed, ready to push
        BedQueryMenu,       // the leaders' bed-allocation chooser "查询铺位"
        BedStatistics,      // the bed statistics by school and academy "铺位统计"
        SelectDormBuilding, // the new student's bed choice, its buildings "选择宿舍楼"
    };

    virtual ~ScreenRouter() = default;

    // The screen, made plainly; nullptr when none. The caller owns it.
    virtual UIViewController* make(Screen screen) = 0;
    // Opens the screen of a menu item (a branch opens its child or a menu list).
    virtual void jumpByMenuItemBO(const MenuItemBO& item, UIViewController* from) = 0;
    // A user's or a group's information screen, with the given bar items when present.
    virtual void jumpFrom(UIViewController* from, const BaseUserInfoBO& userInfo, UIBarButtonItem* left,
                          UIBarButtonItem* right) = 0;
    virtual void jumpFrom(UIViewController* from, const BaseGroupInfo& groupInfo, UIBarButtonItem* left,
                          UIBarButtonItem* right) = 0;
    // Shows a conversation screen in the messages tab (takes it over).
    virtual void jumpToConversationController(UIViewController* from, UIViewController* conversationController) = 0;
    // Ends the session on this device and shows the login screen.
    virtual void jumpToLoginController(UIViewController* from) = 0;
    // The student's evaluation form of one signed lesson; nullptr when none.
    virtual UIViewController* makeCourseEvaluation(qint64 stdPlanId, const QString& courseName) { return nullptr; }
    // Screens the notice cards open (each nullptr when none; the caller owns what it gets):
    // the student's dormitory check of the day for a user, school and term;
    virtual UIViewController* makeDormitorySign(qint64 userId, qint64 schoolId, qint64 termId) { return nullptr; }
    // the student's detail of an activity;
    virtual UIViewController* makeActivityDetail(qint64 activityId) { return nullptr; }
    // the session student's lessons of a course in a term, titled with the course name;
    virtual UIViewController* makeLessonList(qint64 teamId, qint64 courseId, const QString& courseName) { return nullptr; }
    // the student's own leave request with its approval steps;
    virtual UIViewController* makeStudentLeaveDetail(qint64 leaveId) { return nullptr; }
    // an approver's view of a leave request on its current step, where the approver decides.
    virtual UIViewController* makeApproverLeaveDetail(qint64 leaveId, qint64 stdId, qint64 curNoteId) { return nullptr; }
    // The chat screen of a conversation (the messaging kit's type, the target id as text),
    // titled `title`, with the new-message and unread-message indicators on; nullptr when none.
    // The caller owns it (jumpToConversationController takes it over). Its class name is
    // kConversationClassName, so that a screen can tell it was opened from a chat.
    virtual UIViewController* makeConversation(int conversationType, const QString& targetId, const QString& title)
    {
        return nullptr;
    }
    static constexpr const char* kConversationClassName = "ConversationViewController";
    // The request screens that a pending notice of the notice lists opens, handed the notice
    // (its content a join request, or a friend request); nullptr when none. The caller owns it.
    virtual UIViewController* makeJoinGroupRequest(const IMMessage& message) { return nullptr; }
    virtual UIViewController* makeAddFriendRequest(const IMMessage& message) { return nullptr; }
    // The enrollment staff's read-only record of one new student, titled `titleText`; nullptr
    // when none. The caller owns it.
    virtual UIViewController* makeStaffRegRecord(qint64 stuId, const QString& titleText) { return nullptr; }
    // A leader's view of the room and berth a new student has chosen; nullptr when none. The
    // caller owns it.
    virtual UIViewController* makeStudentBerth(qint64 stdId) { return nullptr; }

    // The installed router (a router that opens nothing before one is installed). The app owns
    // the installed object; install(nullptr) goes back to the empty one.
    static ScreenRouter& current();
    static void install(ScreenRouter* router);
};
