#pragma once
// What the course sign suites of the teacher, the counselor and the leaders share: the
// development server with its course sign world on one day, a session at the world's school in
// its term, and a window with the app's navigation bar on which the case stacks its screen.
//
//   class CourseSignLeadersFixture : public CourseSignWorldFixture { ...
//       void setUpCase() { setUpWorld(kLdrDay); ... actAs(DemoAccounts::kSchoolLeader); }
#include "support/ScreenStack.h"
#include "support/TestSupport.h"

#include "devserver/CourseSignWorld.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DevServer.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "foundation/time/AppClock.h"
#include "platform/ui/UIAnimationUtil.h"
#include "platform/ui/UINavigationController.h"
#include "session/service/WholeUserInfoService.h"

#include <QTest>

class CourseSignWorldFixture : public QObject, public ScreenStack {
protected:
    DevServer server;
    std::shared_ptr<LessonRegister> termRegister;   // the term the case reads, kept for it
    std::shared_ptr<CourseSignWorld> world;

    // The session of `userId`: its token stored, the user at the world's school, the world's term.
    void actAs(qint64 userId)
    {
        NSUserDefaultUtil::storeOSKToken(server.openSession(userId));
        WholeUserInfoService& session = WholeUserInfoService::getInstance();
        auto me = std::make_shared<BaseUserInfoBO>();
        me->userId = userId;
        me->userSchoolId = CourseSignWorld::kSchoolId;
        session.setCurUserId(userId);
        session.setCurUserInfo(me);
        TermInfoBO term;
        term.schoolId = CourseSignWorld::kSchoolId;
        term.termId = CourseSignWorld::kTermId;
        session.setCurTerm(term);
    }
    void openStack(UIViewController* screen) { ScreenStack::openStack({screen}); }
    bool settled()
    {
        return TestSupport::waitFor([&] { return !nav->isInTransition(); });
    }
    // Shows the screen again: a screen pushed over it and taken off.
    bool reappear()
    {
        nav->pushViewController(new UIViewController, false);
        if (!settled()) return false;
        nav->popViewControllerAnimated(false);
        return settled();
    }

    // What the suites' initTestCase runs first: the server with the demo accounts, the app on it.
    void setUpSuite()
    {
        server.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        DemoAccounts::addTo(server);
        QVERIFY(server.listen() != 0);
        AppConfig::instance().setBaseUrl(server.baseUrl());
    }
    // What each case starts with: no animation, the app and the server at 9:00 on `day`, the
    // term as seeded and a fresh world (every route fresh), no request counted yet.
    void setUpWorld(const QDate& day)
    {
        UIAnimation::setEnabled(false);
        AppClock::setOverride(QDateTime(day, QTime(9, 0)));
        server.clock().setNow(AppClock::now());
        termRegister = LessonRegister::fresh(server);   // the term as seeded: no record of an earlier case
        world = CourseSignWorld::install(server);
        server.clearRequests();
    }
    void tearDownCase()
    {
        window.reset();
        nav = nullptr;
        AppClock::clearOverride();
    }
};
