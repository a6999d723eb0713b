#pragma once
// The bed allocation's screens against the development server's enrollment world: a fresh world
// for each case, the session of a demo account (the new student with its student record, or
// staff without one) and a navigation stack in a window to push the screens on.
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"

#include "devserver/DemoAccounts.h"
#include "devserver/DevServer.h"
#include "devserver/EnrollmentRoutes.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "foundation/ui/BaseViewController.h"
#include "foundation/ui/NavigationBarStyle.h"
#include "platform/ui/UIAnimationUtil.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"
#include "session/service/WholeUserInfoService.h"

#include <QPropertyAnimation>
#include <memory>
#include <utility>

class BedTestRoot : public BaseViewController {};

struct BedTestWorld {
    static constexpr qint64 kNewStudent = DemoAccounts::kNewStudent;          // 2026010001
    static constexpr qint64 kNewStudentStdId = DemoAccounts::kNewStudentRecordId;
    static constexpr qint64 kRefusedStudent = 10004;                          // 2026010002
    static constexpr qint64 kRefusedStudentStdId = 60002;
    static constexpr qint64 kStaff = DemoAccounts::kEnrollmentStaff;          // Z0001

    DevServer server;
    std::unique_ptr<UIWindow> window;
    UINavigationController* nav = nullptr;

    bool start()
    {
        UIAnimation::setEnabled(false);
        server.setRequireSession(true);
        server.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        DemoAccounts::addTo(server);
        if (server.listen() == 0) return false;
        AppConfig::instance().setBaseUrl(server.baseUrl());
        return true;
    }
    // A fresh world: no berth taken since the seed, no scripted reply, no request recorded.
    bool fresh()
    {
        server.clearHandlers();
        server.clearRequests();
        return EnrollmentRoutes::install(server);
    }
    void closeWindow()
    {
        window.reset();
        nav = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The logged-in user; `stdId` gives it a student record.
    void logIn(qint64 userId, std::optional<qint64> stdId)
    {
        WholeUserInfoService& s = WholeUserInfoService::getInstance();
        s.setCurUserId(userId);
        auto user = std::make_shared<BaseUserInfoBO>();
        user->userId = userId;
        user->userSchoolId = DemoAccounts::kSchoolId;
        s.setCurUserInfo(user);
        std::optional<StudentInfoBO> student;
        if (stdId) {
            student = StudentInfoBO();
            student->stdId = *stdId;
        }
        s.setStudentInfo(student);
        NSUserDefaultUtil::storeOSKToken(server.openSession(userId));
    }

    // `screen` pushed over a plain root, as the router and the menus open it.
    ScreenDriver showPushed(UIViewController* screen)
    {
        window = std::make_unique<UIWindow>();
        nav = new UINavigationController(new BedTestRoot);
        NavigationBarStyle::apply(nav);
        window->setRootViewController(nav);
        window->resize(375, 667);
        window->show();
        nav->pushViewController(screen, false);
        settled();
        return ScreenDriver(window.get());
    }
    template <class T> T* top() const { return nav ? qobject_cast<T*>(nav->topViewController()) : nullptr; }
    bool settled() const
    {
        return TestSupport::waitFor([this] { return !nav->isInTransition(); });
    }
    bool pop()
    {
        nav->popViewControllerAnimated(false);
        return settled();
    }
    // A tap on what leads back on the bar (the bar's back button, or the screen's own back
    // item), and the slide to its end.
    bool tapBack(ScreenDriver& ui)
    {
        const QList<QWidget*> left = nav->navigationBar()->leftWidgets();
        return !left.isEmpty() && ui.tap(left.first()) && settled();
    }
    // The next request of `path` gets `held` once the returned gate opens; later ones get the
    // world's own answer.
    std::shared_ptr<DevReplyGate> holdNextReply(const QString& path, DevReply held)
    {
        auto gate = std::make_shared<DevReplyGate>();
        held.gate = gate;
        const DevServer::Handler own = server.handler(path);
        auto first = std::make_shared<bool>(true);
        server.setHandler(path, [own, held, first](const DevRequest& r) {
            if (!std::exchange(*first, false)) return own(r);
            return held;
        });
        return gate;
    }
    // "返回" on the top screen while the reply held by `gate` comes: the slide is held where it
    // starts, the reply let through and handled, then the slide ends. True when the reply
    // reached the screen while it was still there, sliding out, as a slow reply does.
    bool backWhileTheReplyComes(ScreenDriver& ui, DevReplyGate& gate)
    {
        QPointer<UIViewController> leaving = nav->topViewController();
        const QList<QWidget*> left = nav->navigationBar()->leftWidgets();
        if (!leaving || left.isEmpty()) return false;
        UIAnimation::setEnabled(true);
        const bool tapped = ui.tap(left.first());
        UIAnimation::setEnabled(false);
        auto* slide = leaving->view()->findChild<QPropertyAnimation*>();
        if (!tapped || !slide) return false;
        slide->pause();
        gate.open();
        const bool reached = TestSupport::repliesHandled() && TestSupport::settle() && leaving;
        slide->resume();
        return settled() && TestSupport::settle() && reached;
    }
    static bool closeAlert(ScreenDriver& ui, const QString& message)
    {
        if (!ui.waitForText(message)) return false;
        ui.tapText(QStringLiteral("确定"));
        return ui.waitForTextGone(message);
    }
    // Makes every later call of `path` fail with the server's refusal `message`; the returned
    // function gives the world's own answer back.
    std::function<void()> refuse(const QString& path, const QString& message)
    {
        DevServer::Handler own = server.handler(path);
        server.setHandler(path, [message](const DevRequest&) { return DevReply::failure(500, message); });
        return [this, path, own] { server.setHandler(path, own); };
    }
    int count(const QString& path) const { return server.requestCount(path); }
    QJsonObject lastParams(const QString& path) const
    {
        const auto r = server.lastRequest(path);
        return r ? r->params : QJsonObject();
    }
};
