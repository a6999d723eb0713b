#pragma once
// The demo student's session against the development server, for the contacts screen tests:
// the chat world (fixtures and the demo contacts), the student logged in with the whole user
// information and the enumerations loaded, the app's router installed, and the main tab bar in
// a window with the contacts tab chosen.
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"

#include "app/AppDelegate.h"
#include "devserver/ChatServiceRoutes.h"
#include "devserver/DevServer.h"
#include "foundation/store/AppConfig.h"
#include "foundation/store/EnumResService.h"
#include "foundation/store/NSUserDefaultUtil.h"
#include "home/MainTabBarViewController.h"
#include "platform/im/IMKit.h"
#include "platform/ui/UIAnimationUtil.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"
#include "session/service/IMKitBridge.h"
#include "session/service/WholeUserInfoService.h"

#include <QDir>
#include <QStandardPaths>
#include <atomic>
#include <memory>

class ContactsDemoSession {
public:
    // What the session asked of the messaging kit (removed conversations).
    struct RecordingKit : IMKitBridge {
        QStringList removed;
        void refreshUserInfoCache(const RongUserInfo&, const QString&) override {}
        void refreshGroupInfoCache(const RongGroupInfo&, const QString&) override {}
        void refreshGroupUserInfoCache(const RongUserInfo&, const QString&, const QString&) override {}
        void removeConversation(int type, const QString& targetId) override
        {
            removed << QStringLiteral("%1:%2").arg(type).arg(targetId);
        }
    };

    static constexpr qint64 kStudent = 10001;
    DevServer server;
    RecordingKit kit;
    std::unique_ptr<UIWindow> window;
    MainTabBarViewController* tabs = nullptr;

    static WholeUserInfoService& svc() { return WholeUserInfoService::getInstance(); }

    // The session outlives this object: it forgets the recording kit and the window goes first.
    ~ContactsDemoSession()
    {
        closeWindow();
        svc().setIMKit(nullptr);
    }

    // Once per program.
    bool start()
    {
        UIAnimation::setEnabled(false);
        server.setFixtureDir(QStringLiteral(SA_DEVSERVER_FIXTURES));
        server.setRequireSession(true);
        server.addUser({kStudent, 1001, QStringLiteral("2023010101"), {}, QStringLiteral("123456"), 1});
        ChatServiceRoutes::install(server);
        if (server.listen() == 0) return false;
        AppConfig::instance().setBaseUrl(server.baseUrl());
        svc().setIMKit(&kit);
        AppDelegate::installScreenHooks();
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        if (!QDir().mkpath(folder)
            || !IMKit::getInstance().client().messageStore().open(QDir(folder).filePath(QStringLiteral("kit.db")))) {
            return false;
        }
        NSUserDefaultUtil::storeOSKToken(server.openSession(kStudent));
        std::atomic<int> enums{0};
        EnumResService::getInstance().loadResFromServer([&] { enums = 1; }, [&](qint64, const QString&) { enums = 2; });
        return TestSupport::waitFor([&] { return enums.load() != 0; }) && enums.load() == 1;
    }

    // A fresh chat world (every change of an earlier case forgotten), the student logged in.
    bool resetWorld()
    {
        ChatServiceRoutes::install(server);
        server.clearRequests();
        kit.removed.clear();
        NSUserDefaultUtil::storeOSKToken(server.openSession(kStudent));
        svc().setCurUserId(kStudent);
        bool loaded = false, ok = false;
        svc().loadResFromServer([&] { loaded = ok = true; }, [&](qint64, const QString&) { loaded = true; });
        return TestSupport::waitFor([&] { return loaded; }) && ok && svc().curUserInfo();
    }

    // The main tab bar in a window, on the contacts tab.
    ScreenDriver openTabs()
    {
        closeWindow();
        window = std::make_unique<UIWindow>();
        tabs = new MainTabBarViewController();
        window->setRootViewController(tabs);
        window->makeKeyAndVisible();
        tabs->setSelectedIndex(2);
        return ScreenDriver(window.get());
    }

    void closeWindow()
    {
        window.reset();
        tabs = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    UINavigationController* tabNav(int index) const
    {
        return tabs ? qobject_cast<UINavigationController*>(tabs->viewControllers().value(index)) : nullptr;
    }
    UINavigationController* contactsNav() const { return tabNav(2); }
    UINavigationController* messagesNav() const { return tabNav(1); }

    template <class T>
    T* topOf(UINavigationController* nav) const
    {
        return nav ? qobject_cast<T*>(nav->topViewController()) : nullptr;
    }
    bool settled() const
    {
        return TestSupport::waitFor([this] {
            for (int i = 0; i < 4; ++i) {
                if (tabNav(i) && tabNav(i)->isInTransition()) return false;
            }
            return true;
        });
    }
};
