// The router opens the screen of each menu code with the session's values set on it.
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"

#include "app/AppRouter.h"
#include "app/CommonMenuController.h"
#include "app/ControllerJumpService.h"
#include "app/AppDelegate.h"
#include "activity/StuActivityDetailViewController.h"
#include "coursesign/student/ClassTableViewController.h"
#include "leave/LeaderCheckStuAskLeaveDetailViewController.h"
#include "leave/StuAskDetailThenTimeViewController.h"
#include "session/service/WholeUserInfoService.h"
#include "coursesign/teacher/TchTodaySummaryController.h"
#include "dorm/check/CheckStuDormitorySignMainViewController.h"
#include "dorm/check/TeacherDormitoryMainViewController.h"
#include "evaluation/LeaderEvaluateTeachMainViewController.h"
#include "evaluation/TeacherEvaluateTeachCourseListViewController.h"
#include "campus/news/SchoolNewsMainViewController.h"
#include "foundation/store/AppSessionValues.h"
#include "foundation/ui/BaseViewController.h"
#include "home/HomeViewController.h"
#include "leave/LeaderCheckStuAskLeaveViewController.h"
#include "leave/StudentAskLeaveThenTimeCheckTableViewController.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"

class PlainScreen : public BaseViewController {
    Q_OBJECT
};

namespace {

MenuItemBO leaf(const QString& sign, const QString& name = QString())
{
    MenuItemBO item;
    item.isLeaf = 1;
    item.menuSign = sign;
    item.menuName = name.isEmpty() ? QStringLiteral("菜单%1").arg(sign) : name;
    return item;
}

MenuItemBO branch(const QString& name, const QList<MenuItemBO>& children)
{
    MenuItemBO item;
    item.isLeaf = 0;
    item.menuName = name;
    item.nextLevelList = children;
    return item;
}

struct Session {
    qint64 userId = 0;
    std::optional<qint64> termId;
    std::optional<qint64> userType;
    std::optional<QString> schoolName;
};

void setRouterSession(const Session& s)
{
    WholeUserInfoService& svc = WholeUserInfoService::getInstance();
    auto user = std::make_shared<BaseUserInfoBO>();
    user->userId = s.userId;
    user->userSchoolName = s.schoolName;
    svc.setCurUserId(s.userId);
    svc.setCurUserInfo(user);
    std::optional<TermInfoBO> term;
    if (s.termId) {
        term = TermInfoBO();
        term->termId = *s.termId;
    }
    svc.setCurTerm(term);
    SysUserInfoBO sys;
    sys.userType = s.userType;
    svc.setSysUserInfo(sys);
}

// The fields the router sets, as the opened screen holds them.
QVariantMap fieldsOf(UIViewController* vc)
{
    QVariantMap f;
    if (auto* s = qobject_cast<SchoolNewsMainViewController*>(vc)) {
        f = {{"schoolId", s->schoolId()}};
    } else if (auto* s = qobject_cast<StudentAskLeaveThenTimeCheckTableViewController*>(vc)) {
        f = {{"userId", s->userId()}, {"schoolId", s->schoolId()}, {"termId", s->termId()}, {"schoolName", s->schoolName()}};
    } else if (auto* s = qobject_cast<LeaderCheckStuAskLeaveViewController*>(vc)) {
        f = {{"termId", s->termId()}, {"userId", s->userId()}};
    } else if (auto* s = qobject_cast<LeaderEvaluateTeachMainViewController*>(vc)) {
        f = {{"termId", s->termId()}};
    } else if (auto* s = qobject_cast<TeacherEvaluateTeachCourseListViewController*>(vc)) {
        f = {{"termId", s->termId()}};
    } else if (auto* s = qobject_cast<TeacherDormitoryMainViewController*>(vc)) {
        f = {{"userId", s->userId()}, {"schoolId", s->schoolId()}, {"termId", s->termId()}};
    } else if (auto* s = qobject_cast<CheckStuDormitorySignMainViewController*>(vc)) {
        f = {{"userId", s->userId()}, {"schoolId", s->schoolId()}, {"termId", s->termId()}};
    } else if (auto* s = qobject_cast<TchTodaySummaryController*>(vc)) {
        // Taken from the session as its view loads (the router's session has no staff id).
        f = {{"joinId", s->joinId()}, {"curTermId", s->curTermId()}};
    }
    return f;
}

} // namespace

class TstRouter : public QObject {
    Q_OBJECT
    UIWindow* window = nullptr;
    UINavigationController* nav = nullptr;
    UIViewController* from = nullptr;

    void openWindow(UIViewController* root)
    {
        delete window;
        window = new UIWindow;
        from = root;
        nav = new UINavigationController(root);
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        QVERIFY(QTest::qWaitForWindowExposed(window));
    }
    QString topClass() const { return QString::fromLatin1(nav->topViewController()->metaObject()->className()); }
    bool settle() { return TestSupport::waitFor([this] { return !nav->isInTransition(); }); }

private slots:
    void init()
    {
        AppSessionValues::getInstance().setSchoolId(1001);
        AppDelegate::installScreenHooks();
        setRouterSession({10001, 31, 1, QStringLiteral("江城理工大学")});
        openWindow(new PlainScreen);
    }
    void cleanupTestCase() { delete window; }

    void menuCodes_data()
    {
        QTest::addColumn<QString>("sign");
        QTest::addColumn<qint64>("userType");
        QTest::addColumn<QString>("screen");   // empty: nothing opens
        QTest::addColumn<QVariantMap>("fields");
        QTest::addColumn<QString>("title");    // empty: not checked
        const QVariantMap none;
        auto row = [](const char* name, const QString& sign, qint64 type, const QString& screen,
                      const QVariantMap& fields = {}, const QString& title = {}) {
            QTest::newRow(name) << sign << type << screen << fields << title;
        };
        row("10 school news", "10", 2, "SchoolNewsMainViewController", {{"schoolId", 1001}});
        row("16", "16", 2, "SchoolCourseSignTodayStatisticController");
        row("17", "17", 2, "AcademyCourseSignTodayStatisticController");
        row("18", "18", 2, "CounselorTodayCourseSignStatisticController");
        row("19", "19", 2, "TchTodaySummaryController", {{"joinId", 0}, {"curTermId", 31}});
        row("20", "20", 1, "StdCourseSignMainController");
        row("21 campus navigation", "21", 1, "SchoolBuildingsController", none, QStringLiteral("校园导航"));
        row("23", "23", 1, "CurriculumSheduleController");
        row("24 student", "24", 1, "StudentAskLeaveThenTimeCheckTableViewController",
            {{"userId", 10001}, {"schoolId", 1001}, {"termId", 31}, {"schoolName", QStringLiteral("江城理工大学")}});
        row("24 teacher", "24", 2, "LeaderCheckStuAskLeaveViewController", {{"termId", 31}, {"userId", 10001}});
        row("24 leader", "24", 4, "LeaderCheckStuAskLeaveViewController", {{"termId", 31}, {"userId", 10001}});
        row("26", "26", 4, "LeaderEvaluateTeachMainViewController", {{"termId", 31}});
        row("27", "27", 2, "TeacherEvaluateTeachCourseListViewController", {{"termId", 31}});
        row("28", "28", 1, "StdEvaluateTeachTableViewController");
        row("29", "29", 2, "TeacherDormitoryMainViewController", {{"userId", 10001}, {"schoolId", 1001}, {"termId", 31}});
        row("30", "30", 1, "CheckStuDormitorySignMainViewController",
            {{"userId", 10001}, {"schoolId", 1001}, {"termId", 31}});
        row("31", "31", 2, "TchActivitylistSignMainViewController");
        row("32", "32", 1, "StuActivitylistSignMainViewController");
        row("34 trial sign", "34", 1, "ProgressTestLocationAddViewController", none, QStringLiteral("地图定位"));
        row("36", "36", 1, "NewsInfoDetailController");
        // The router's session has no student record: these screens say so and go back.
        row("38", "38", 1, "WriteEnrollInfoController", none, QStringLiteral("接站信息"));
        row("40", "40", 1, "SelectDormBuildingController", none, QStringLiteral("选择宿舍楼"));
        row("42", "42", 1, "EnrollRouteController", none, QStringLiteral("报到路线"));
        row("44", "44", 2, "StaffWelcomNewsMainController");
        row("46", "46", 1, "StdNotifcationController");
        row("48", "48", 1, "StuAgainSignNowViewController");
        row("49", "49", 2, "TeacherCourseAgainSignNowViewController");
        row("50", "50", 3, "CounselorDorAgainSignNowViewController");
        row("51", "51", 2, "NotificationController");
        // The location test: only a test menu of the server holds the code.
        row("90 location test", "90", 1, "SchoolPositionsController", none, QStringLiteral("位置测试"));
        row("leading zeros", "020", 1, "StdCourseSignMainController");
        row("digits then text", "20abc", 1, "StdCourseSignMainController");
        for (const char* code : {"9", "11", "15", "22", "25", "33", "35", "37", "39", "41", "43", "45", "47", "52", "89", "91", "-20"}) {
            QTest::newRow(qPrintable(QStringLiteral("%1 opens nothing").arg(code))) << QString(code) << qint64(1)
                                                                                    << QString() << none << QString();
        }
        row("not a number", "abc", 1, QString());
        row("empty code", "", 1, QString());
    }
    void menuCodes()
    {
        QFETCH(QString, sign);
        QFETCH(qint64, userType);
        QFETCH(QString, screen);
        QFETCH(QVariantMap, fields);
        QFETCH(QString, title);
        setRouterSession({10001, 31, userType, QStringLiteral("江城理工大学")});

        ControllerJumpService::jumpByMenuItemBO(leaf(sign), from);
        QVERIFY(settle());
        if (screen.isEmpty()) {
            QCOMPARE(nav->viewControllers().size(), 1);
            return;
        }
        QCOMPARE(nav->viewControllers().size(), 2);
        QCOMPARE(topClass(), screen);
        QCOMPARE(fieldsOf(nav->topViewController()), fields);
        if (!title.isEmpty()) {
            QCOMPARE(nav->topViewController()->title(), title);
        }
        ScreenDriver ui(window);
        if (screen == QLatin1String("SelectDormBuildingController") || screen == QLatin1String("WriteEnrollInfoController")
            || screen == QLatin1String("EnrollRouteController")) {
            QVERIFY(ui.waitForText(QStringLiteral("该功能仅对新生开放")));
            ui.tapText(QStringLiteral("确定"));
            QVERIFY(TestSupport::waitFor([&] { return nav->viewControllers().size() == 1 && !nav->isInTransition(); }));
            return;
        }
        // The screen shows its own title; one that loads as it appears may already tell of its
        // failed load in an alert (no server here), which is closed first.
        if (qobject_cast<UIAlertController*>(nav->topViewController()->presentedViewController())) {
            ui.tapText(QStringLiteral("确定"));
            QVERIFY(TestSupport::waitFor([&] { return !nav->topViewController()->presentedViewController(); }));
        }
        QVERIFY(ui.waitForText(nav->topViewController()->title()));
    }

    // Menu code 44's "床位信息" opens the dormitory feature's chooser through the app's router,
    // whose "学校统计" is the enrollment feature's "铺位统计".
    void staffMenuReachesTheBedChooser()
    {
        AppRouter::install();
        setRouterSession({20005, 31, 2, QStringLiteral("江城理工大学")});
        ControllerJumpService::jumpByMenuItemBO(leaf("44"), from);
        QVERIFY(settle());
        QCOMPARE(topClass(), QStringLiteral("StaffWelcomNewsMainController"));
        ScreenDriver ui(window);
        QVERIFY(ui.waitForText(QStringLiteral("床位分配信息查询")));
        QVERIFY(ui.tapText(QStringLiteral("床位信息")));
        QVERIFY(settle());
        QCOMPARE(topClass(), QStringLiteral("LeaderDormitoryRegisterNewsMainViewController"));
        QVERIFY(nav->viewControllers().at(1)->hidesBottomBarWhenPushed());
        QVERIFY(ui.waitForText(QStringLiteral("查询铺位")));
        std::unique_ptr<UIViewController> statistics(AppRouter::getInstance().make(ScreenRouter::Screen::BedStatistics));
        QCOMPARE(QString::fromLatin1(statistics->metaObject()->className()),
                 QStringLiteral("LeaderDormitoryRegisterNewsStuInfoViewController"));
        statistics->view();
        QCOMPARE(statistics->title(), QStringLiteral("铺位统计"));
        // The new student's bed choice, which the enrollment test menu opens.
        std::unique_ptr<UIViewController> beds(AppRouter::getInstance().make(ScreenRouter::Screen::SelectDormBuilding));
        QCOMPARE(QString::fromLatin1(beds->metaObject()->className()), QStringLiteral("SelectDormBuildingController"));
        nav->popToRootViewControllerAnimated(false);
        QVERIFY(settle());
        ScreenRouter::install(nullptr);
    }

    void missingSessionValuesLeaveFieldsEmpty()
    {
        setRouterSession({10001, std::nullopt, 2, std::nullopt});
        ControllerJumpService::jumpByMenuItemBO(leaf("29"), from);
        QVERIFY(settle());
        QCOMPARE(topClass(), QStringLiteral("TeacherDormitoryMainViewController"));
        QCOMPARE(fieldsOf(nav->topViewController()).value("termId").toLongLong(), 0);
    }

    void branchWithOneChildOpensTheChild()
    {
        ControllerJumpService::jumpByMenuItemBO(branch("考勤", {branch("签到", {leaf("20")})}), from);
        QVERIFY(settle());
        QCOMPARE(nav->viewControllers().size(), 2);
        QCOMPARE(topClass(), QStringLiteral("StdCourseSignMainController"));
    }

    void emptyBranchOpensNothing()
    {
        ControllerJumpService::jumpByMenuItemBO(branch("空", {}), from);
        MenuItemBO noChildren;
        noChildren.menuName = QStringLiteral("无子项");
        ControllerJumpService::jumpByMenuItemBO(noChildren, from);
        QVERIFY(settle());
        QCOMPARE(nav->viewControllers().size(), 1);
    }

    void branchWithSeveralChildrenOpensTheList()
    {
        const MenuItemBO item =
            branch("请假管理", {branch("请假", {leaf("24", "请假申请")}), leaf("48", "申请补签")});
        ControllerJumpService::jumpByMenuItemBO(item, from);
        QVERIFY(settle());
        auto* list = qobject_cast<CommonMenuController*>(nav->topViewController());
        QVERIFY(list);
        QCOMPARE(list->title(), QStringLiteral("请假管理"));
        ScreenDriver ui(window);
        QVERIFY(ui.waitForText(QStringLiteral("请假")));
        QVERIFY(ui.hasText(QStringLiteral("申请补签")));
        QWidget* cell = ui.findCell(QStringLiteral("请假"));
        QVERIFY(cell);
        QCOMPARE(list->tableView()->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(0, 0)).height(), 48.0);
        QCOMPARE(list->tableView()->rectForRowAtIndexPath(NSIndexPath::indexPathForRow(1, 0)).height(), 48.0);
        // The first child has one child: its screen opens straight from the list.
        QVERIFY(ui.tapText(QStringLiteral("请假")));
        QVERIFY(TestSupport::waitFor([&] { return nav->viewControllers().size() == 3 && !nav->isInTransition(); }));
        QCOMPARE(topClass(), QStringLiteral("StudentAskLeaveThenTimeCheckTableViewController"));
        QVERIFY(!nav->topViewController()->hidesBottomBarWhenPushed());
    }

    void fromTheHomePageTheTabBarHides_data()
    {
        QTest::addColumn<QString>("sign");
        QTest::addColumn<QString>("screen");
        QTest::newRow("course sign") << "20" << "StdCourseSignMainController";
        QTest::newRow("location test") << "90" << "SchoolPositionsController";
    }
    void fromTheHomePageTheTabBarHides()
    {
        QFETCH(QString, sign);
        QFETCH(QString, screen);
        openWindow(new HomeViewController);
        QVERIFY(TestSupport::waitFor([] {
            return AppSessionValues::getInstance().curViewController()
                && qstrcmp(AppSessionValues::getInstance().curViewController()->metaObject()->className(),
                           "HomeViewController") == 0;
        }));
        ControllerJumpService::jumpByMenuItemBO(leaf(sign), from);
        QVERIFY(settle());
        QCOMPARE(topClass(), screen);
        QVERIFY(nav->topViewController()->hidesBottomBarWhenPushed());
    }

    // The screens the chat's notice cards open come from the app's router with the values set;
    // the routing interface alone opens none of them.
    void noticeCardScreensComeFromTheRouter()
    {
        AppRouter& router = AppRouter::getInstance();
        const auto name = [](const std::unique_ptr<UIViewController>& vc) {
            return QString::fromLatin1(vc->metaObject()->className());
        };

        std::unique_ptr<UIViewController> dorm(router.makeDormitorySign(10001, 1001, 7));
        QCOMPARE(name(dorm), QStringLiteral("CheckStuDormitorySignMainViewController"));
        auto* check = static_cast<CheckStuDormitorySignMainViewController*>(dorm.get());
        QCOMPARE(check->userId(), qint64(10001));
        QCOMPARE(check->schoolId(), qint64(1001));
        QCOMPARE(check->termId(), qint64(7));

        std::unique_ptr<UIViewController> activity(router.makeActivityDetail(501));
        QCOMPARE(name(activity), QStringLiteral("StuActivityDetailViewController"));
        QCOMPARE(static_cast<StuActivityDetailViewController*>(activity.get())->activityId(), qint64(501));

        std::unique_ptr<UIViewController> lessons(router.makeLessonList(7, 301, QStringLiteral("数据结构")));
        QCOMPARE(name(lessons), QStringLiteral("ClassTableViewController"));
        auto* table = static_cast<ClassTableViewController*>(lessons.get());
        QCOMPARE(table->teamId, qint64(7));
        QCOMPARE(table->courseId, qint64(301));
        QCOMPARE(table->courseName, QStringLiteral("数据结构"));

        std::unique_ptr<UIViewController> own(router.makeStudentLeaveDetail(601));
        QCOMPARE(name(own), QStringLiteral("StuAskDetailThenTimeViewController"));
        QCOMPARE(static_cast<StuAskDetailThenTimeViewController*>(own.get())->leaveId(), qint64(601));

        std::unique_ptr<UIViewController> approve(router.makeApproverLeaveDetail(601, 3001, 6011));
        QCOMPARE(name(approve), QStringLiteral("LeaderCheckStuAskLeaveDetailViewController"));
        auto* detail = static_cast<LeaderCheckStuAskLeaveDetailViewController*>(approve.get());
        QCOMPARE(detail->leaveId(), qint64(601));
        QCOMPARE(detail->stdId(), qint64(3001));
        QCOMPARE(detail->curNoteId(), std::optional<qint64>(6011));

        ScreenRouter::install(nullptr);
        ScreenRouter& none = ScreenRouter::current();
        QVERIFY(!none.makeDormitorySign(1, 1, 1));
        QVERIFY(!none.makeActivityDetail(1));
        QVERIFY(!none.makeLessonList(1, 1, QString()));
        QVERIFY(!none.makeStudentLeaveDetail(1));
        QVERIFY(!none.makeApproverLeaveDetail(1, 1, 1));
    }
};

SA_TEST_MAIN(TstRouter)
#include "tst_router.moc"
