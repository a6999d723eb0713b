#pragma once
// Logs in through the app's own screens, as a person does: on the login screen the school, the
// name and the password, 登录, and 确定 when the server asks to bind this device; done when the
// tab bar shows. For programs that run the app's start-up (they link the login screens).
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"

#include "login/ui/LoginViewController.h"
#include "login/ui/ViewController.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIWindow.h"

#include <QApplication>
#include <QPointer>
#include <memory>

namespace LoginDriver {

// A window showing the app's first screen, as the app opens it at launch.
inline std::unique_ptr<UIWindow> appWindow()
{
    auto window = std::make_unique<UIWindow>();
    window->setRootViewController(new ViewController());
    window->makeKeyAndVisible();
    return window;
}

inline bool onLoginScreen(UIWindow* window)
{
    UIViewController* top = window ? window->topViewController() : nullptr;
    return top && top->inherits("LoginViewController");
}

inline bool onTabs(UIWindow* window)
{
    UIViewController* top = window ? window->topViewController() : nullptr;
    return top && top->tabBarController() && !onLoginScreen(window);
}

// One try from the login screen shown now (or the tab bar, when already there).
inline bool tryLogIn(UIWindow* window, const QString& school, const QString& loginName, const QString& password,
                     QString* why)
{
    ScreenDriver ui(window);
    if (!TestSupport::waitFor([window] { return onLoginScreen(window) || onTabs(window); }, 20000)) {
        *why = QStringLiteral("no login screen appeared");
        return false;
    }
    if (onTabs(window)) return true;
    // What was left open over the login screen goes first.
    while (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    QPointer<LoginViewController> login(qobject_cast<LoginViewController*>(window->topViewController()));
    if (!TestSupport::waitFor([login] { return login && !login->schoolArray().isEmpty(); }, 10000)) {
        *why = QStringLiteral("the login screen shows no schools");
        return false;
    }
    if (login->isTableViewShow() || login->schoolLabel()->text() != school) {
        if (!login->isTableViewShow()) ui.tap(login->schoolLabel()->parentWidget());
        if (!TestSupport::waitFor([login] { return login && login->isTableViewShow(); }, 5000) || !ui.tapText(school)
            || !TestSupport::waitFor([login] { return login && !login->isTableViewShow(); }, 5000)) {
            *why = QStringLiteral("the school could not be chosen");
            return false;
        }
    }
    // A log-in already started may still be on its way (its 登录 busy): it ends first.
    if (!TestSupport::waitFor([&] { return onTabs(window) || !login || ui.findButton(QStringLiteral("登录")); }, 20000)
        || !login) {
        *why = QStringLiteral("no 登录 button (texts shown: %1)").arg(ui.visibleTexts().join(QLatin1Char('|')));
        return false;
    }
    if (onTabs(window)) return true;
    login->userIdTextField()->clear();
    login->passwordTextField()->clear();
    ui.typeInto(login->userIdTextField(), loginName);
    if (!login) return false;
    ui.typeInto(login->passwordTextField(), password);
    if (!login || !ui.tapText(QStringLiteral("登录"))) {
        *why = QStringLiteral("no 登录 button");
        return false;
    }
    const bool in = TestSupport::waitFor([&] {
        if (ui.hasText(LoginViewController::kBindDeviceQuestion) || ui.hasText(LoginViewController::kChangeDeviceQuestion))
            ui.tapText(QStringLiteral("确定"));
        return onTabs(window);
    }, 30000);
    if (!in) *why = QStringLiteral("the tab bar did not come (texts shown: %1)").arg(ui.visibleTexts().join(QLatin1Char('|')));
    return in;
}

// A tap on the tab titled `title` of the tab bar shown.
inline bool tapTab(UIWindow* window, const QString& title)
{
    UIViewController* top = window ? window->topViewController() : nullptr;
    UITabBarController* tabs = top ? top->tabBarController() : nullptr;
    if (!tabs) return false;
    const QList<UITabBarItem*> items = tabs->tabBar()->items();
    for (int i = 0; i < items.size(); ++i) {
        if (items.at(i) && items.at(i)->title() == title)
            return ScreenDriver(window).tapAt(tabs->tabBar()->mapTo(window, tabs->tabBar()->tabRect(i).center()));
    }
    return false;
}

// Tries a few times: the screen may change under the driver (a session that ends shows a new
// login screen), and each try starts from the login screen shown then.
inline bool logIn(UIWindow* window, const QString& school, const QString& loginName, const QString& password,
                  QString* why)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (tryLogIn(window, school, loginName, password, why)) return true;
        if (onTabs(window)) return true;
    }
    return false;
}

} // namespace LoginDriver
