#pragma once
// The development server as the shell's screen tests use it: the demo school's accounts of
// every role, the account routes, the bound device and e-mail flows, the fixtures and the
// pictures, on a free port that the client is pointed at.
#include "app/AppRouter.h"
#include "devserver/CommonRoutes.h"
#include "devserver/DemoAccounts.h"
#include "devserver/DevServer.h"
#include "devserver/LoginFlows.h"
#include "devserver/StaticPictures.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/NSUserDefaultUtil.h"

#include "support/ScreenDriver.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <memory>

struct ShellTestServer {
    static constexpr qint64 kStudent = 10001;
    static constexpr qint64 kTeacher = 20001;

    DevServer server;
    LoginFlows* flows = nullptr;

    bool start()
    {
        server.setFixtureDir(QStringLiteral(SA_SOURCE_DIR "/devserver/fixtures"));
        server.setRequireSession(true);
        DemoAccounts::addTo(server);
        CommonRoutes::install(server);
        flows = &LoginFlows::install(server);
        StaticPictures::install(server, QStringLiteral(SA_SOURCE_DIR "/devserver/static"));
        if (server.listen() == 0) {
            return false;
        }
        AppConfig::instance().setBaseUrl(server.baseUrl());
        // The shell's screens open each other through the app's router, as after start-up.
        AppRouter::install();
        return true;
    }

    // Makes the client "logged in" as `userId` without the login screen.
    void openSessionFor(qint64 userId)
    {
        NSUserDefaultUtil::storeOSKToken(server.openSession(userId));
        NSUserDefaultUtil::storeUserId(userId);
    }
};

// The window of one screen test, and the steps every screen test repeats.
struct ShellTestWindow {
    std::unique_ptr<UIWindow> window;

    // A fresh window whose root is `root` (inside a navigation controller unless `wrap` is off).
    ScreenDriver show(UIViewController* root, bool wrap = true)
    {
        window = std::make_unique<UIWindow>();
        window->setRootViewController(wrap ? new UINavigationController(root) : root);
        window->show();
        return ScreenDriver(window.get());
    }
    template <class T>
    T* top() const
    {
        return window ? qobject_cast<T*>(window->topViewController()) : nullptr;
    }
    void close()
    {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    // Waits for the alert showing `message`, taps `button` and waits for it to go.
    static bool closeAlert(ScreenDriver& ui, const QString& message, const QString& button = QStringLiteral("确定"))
    {
        if (!ui.waitForText(message)) return false;
        ui.tapText(button);
        return ui.waitForTextGone(message);
    }
};
