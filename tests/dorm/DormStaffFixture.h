/*
 * Runs the staff screens against an in-process server whose clock and the app's own are both
 * pinned, so that which checks are open or over never depends on when the suite runs. The server,
 * its address and the teacher's session are set up once for a suite, while the check world, the
 * recorded requests and the clocks are renewed for each case. The helpers rest on that renewal:
 * they recognise a loaded list by the number of list requests recorded since setUpCase, so
 * setUpCase has to run before openList.
 */
#pragma once
// What the staff's dormitory check suites share: the devserver library with its dormitory check
// world on one evening (scripted replies where a case needs one), the demo teacher's session,
// and the helpers that open the list and read its query and rows.
#include "support/ScreenDriver.h"
#include "support/ScreenStack.h"
#include "support/TestSupport.h"

#include "devserver/DevServer.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DormCheckWorld.h"
#include "dorm/check/DormDateWheel.h"
#include "dorm/check/DormitoryServiceTool.h"
#include "dorm/check/TeacherDormitoryCheckDetailViewController.h"
#include "dorm/check/TeacherDormitoryClassListViewController.h"
#include "dorm/check/TeacherDormitoryMainViewController.h"
#include "dorm/check/TeacherDormitoryResultCells.h"
#include "dorm/check/TeacherDormitoryScreenDetailViewController.h"
#include "dorm/check/TeacherDormitoryScreenTheSignRangeDetailViewController.h"
#include "dorm/check/TeacherDormitorySearcheResultListShowViewController.h"
#include "dorm/check/TeacherDormitoryStartingCheckViewController.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/CommonCacheService.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "foundation/time/AppClock.h"
#include "foundation/ui/NavigationBarStyle.h"
#include "foundation/ui/Palette.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIAnimationUtil.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIPopupMenu.h"
#include "platform/ui/UISearchBar.h"
#include "platform/ui/UIWindow.h"
#include "session/service/WholeUserInfoService.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QScreen>
#include <QTest>

namespace dormstaff {

// Must stay above the paths built from it: constants at namespace scope are initialised in the
// order they are written.
const QString kStaffService = QStringLiteral("velmora-webapp/app/service/SignDormitoryService/");
const QString kStaffList = kStaffService + QStringLiteral("getSignDormitoryList");
const QString kStaffPublish = kStaffService + QStringLiteral("publishSignDormitory");
const QString kStaffUpdate = kStaffService + QStringLiteral("updateSignDormitory");
const QString kStaffDelete = kStaffService + QStringLiteral("deleteSignDormitory");
const QString kStaffAcademies = kStaffService + QStringLiteral("getSignDormitoryAcademySum");
const QString kStaffClasses = kStaffService + QStringLiteral("getSignDormitoryClassSum");
const QString kStaffStudents = kStaffService + QStringLiteral("getSignDormitoryStdList");
const QString kStaffChange = kStaffService + QStringLiteral("updateStdSignDormitory");
const QString kStaffTree = QStringLiteral("velmora-webapp/app/service/resClassService/getSchoolTree");

// The world's "now": 22:10 of a fixed day, in the evening's night checks (21:30-22:30) after the
// early check (21:00-21:30) has ended; the screens' clock half a minute later.
inline QDateTime staffWorldNow() { return QDateTime(QDate(2026, 12, 14), QTime(22, 10)); }

inline ClassBO staffClass(qint64 id, const QString& name)
{
    ClassBO c;
    c.classId = id;
    c.className = name;
    return c;
}

// Keeps the order and length of `classes`; a class without an id shows up as 0 rather than being
// dropped.
inline QList<qint64> staffIds(const QList<ClassBO>& classes)
{
    QList<qint64> out;
    for (const ClassBO& c : classes) out << c.classId.value_or(0);
    return out;
}

} // namespace dormstaff

using namespace dormstaff;

class DormStaffFixture : public QObject, public ScreenStack {
protected:
    DevServer server;
    // Replaced by setUpCase, so a pointer or reference into it must not be kept from one case to
    // the next.
    std::shared_ptr<DormCheckWorld> world;

    // Waits for an alert with `text` over `screen` and taps its first button.
    bool dismissAlert(UIViewController* screen, const QString& text)
    {
        if (!alertShows(screen, text)) {
            qWarning() << "no alert" << text << (alertOver(screen) ? alertOver(screen)->message() : QStringLiteral("none"));
            return false;
        }
        UIAlertController* a = alertOver(screen);
        // Needs an alert with at least one action, since first() on an empty list is invalid.
        a->tapAction(a->actions().first());
        // Waits for no alert at all over `screen`, so a tap that brings up a second alert gives
        // false if that one stays.
        return TestSupport::waitFor([&] { return !alertOver(screen); });
    }
    QList<qint64> shownIds(TeacherDormitoryMainViewController* s) const
    {
        QList<qint64> out;
        for (const auto& r : s->arrayData()) out << r.rptSignDorId.value_or(0);
        return out;
    }
    TeacherDormitoryMainViewController* openList()
    {
        auto* s = new TeacherDormitoryMainViewController;
        openStack({s});
        // The result of the wait is dropped: with a list scripted empty it runs to its time limit,
        // and the screen is returned all the same.
        TestSupport::waitFor([&] { return server.requestCount(kStaffList) == 1 && !s->arrayData().isEmpty(); });
        return s;
    }
    // Waits until the list has sent `count` requests in all and shows a settled page.
    bool listLoaded(TeacherDormitoryMainViewController* s, int count)
    {
        // The count is exact and includes openList's own request: after one reload pass 2. A
        // request too many fails just as one too few does. The count rises when the request
        // arrives, before the screen has its reply, hence the two further waits.
        return TestSupport::waitFor([&] { return server.requestCount(kStaffList) == count; }) && TestSupport::repliesHandled()
               && overlayGone(s);
    }

    // What the suites' own initTestCase, init, cleanup and cleanupTestCase slots run.
    void setUpSuite()
    {
        server.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        // Listening comes before baseUrl() is read, as the address has to carry the port obtained
        // here.
        QVERIFY(server.listen() != 0);
        AppConfig::instance().setBaseUrl(server.baseUrl());
        DemoAccounts::addTo(server);
        NSUserDefaultUtil::storeOSKToken(server.openSession(DemoAccounts::kTeacher));
        auto me = std::make_shared<BaseUserInfoBO>();
        me->userId = DemoAccounts::kTeacher;
        me->userSchoolId = DemoAccounts::kSchoolId;
        WholeUserInfoService::getInstance().setCurUserId(DemoAccounts::kTeacher);
        WholeUserInfoService::getInstance().setCurUserInfo(me);
    }
    void setUpCase()
    {
        UIAnimation::setEnabled(false);
        CommonCacheService::getInstance().clearCache();
        // Drops a class tree scripted by an earlier case. Done before the world is installed, so
        // that it cannot take away a route the world sets up.
        server.removeHandler(kStaffTree);
        server.clock().setNow(staffWorldNow());
        world = DormCheckWorld::install(server);
        // Brings the counts back to zero, which openList relies on when it waits for exactly one
        // list request.
        server.clearRequests();
        // Gives the screens 22:10:30 against the server's 22:10:00.
        AppClock::setOverride(staffWorldNow().addSecs(30));
    }
    void tearDownCase()
    {
        // A case may have switched animations on; they go off before the menu is dismissed and the
        // window destroyed.
        UIAnimation::setEnabled(false);
        UIPopupMenu::dismissMenu(false);
        window.reset();
        nav = nullptr;
        // Replies still on their way are dealt with here, while the case's world and clock are in
        // place, so that they cannot run into the next case.
        TestSupport::drainReplies();
        AppClock::clearOverride();
    }
};
