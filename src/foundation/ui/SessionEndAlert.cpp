#include "foundation/ui/SessionEndAlert.h"
#include "foundation/ui/BaseViewController.h"
#include "platform/dispatch/Dispatch.h"
#include "platform/notification/NotificationCenter.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UIWindow.h"

#include <QApplication>
#include <QPointer>

namespace {
constexpr char kOutsideSessionProperty[] = "sa_outsideSession";

// The screen a container shows, followed down through stacks and tabs (not presentations).
UIViewController* shownWithin(UIViewController* vc)
{
    while (vc) {
        if (auto* nav = qobject_cast<UINavigationController*>(vc); nav && nav->topViewController()) {
            vc = nav->topViewController();
        } else if (auto* tabs = qobject_cast<UITabBarController*>(vc); tabs && tabs->selectedViewController()) {
            vc = tabs->selectedViewController();
        } else {
            break;
        }
    }
    return vc;
}

// The screen under the alerts that are up over it.
UIViewController* screenUnderAlerts(UIViewController* top)
{
    UIViewController* screen = top;
    while (qobject_cast<UIAlertController*>(screen) && screen->presentingViewController())
        screen = shownWithin(screen->presentingViewController());
    return screen;
}
} // namespace

namespace SessionEndAlert {

void listen()
{
    // One observer for the application's life, owned by it so that it goes with it; posters may
    // be on any thread.
    static QPointer<QObject> observer = [] {
        auto* owner = new QObject(QCoreApplication::instance());
        NotificationCenter::defaultCenter().addObserver(owner, kGoBackToLoginVcNotification, [](const Notification& n) {
            const QString message = n.object.toString();
            Dispatch::mainAsync([message] { show(message); });
        });
        return owner;
    }();
    Q_UNUSED(observer);
}

void show(const QString& message)
{
    if (current())
        return;   // the alert up already says it; its "确定" leads to the log-in
    UIWindow* window = UIWindow::keyWindow();
    UIViewController* top = window ? window->topViewController() : nullptr;
    if (!top || isOutsideSession(screenUnderAlerts(top)))
        return;
    // A menu open over the screen (a text field's, a picker's) holds the taps: it goes.
    for (QWidget* popup = QApplication::activePopupWidget(); popup;) {
        popup->close();
        QWidget* next = QApplication::activePopupWidget();
        popup = next != popup ? next : nullptr;
    }
    auto* alert = UIAlertController::alertControllerWithTitle(QStringLiteral("提示"), message, UIAlertControllerStyle::Alert);
    QPointer<UIViewController> over(screenUnderAlerts(top));
    alert->addAction(UIAlertAction::actionWithTitle(QStringLiteral("确定"), UIAlertActionStyle::Default, [over](UIAlertAction*) {
        UIViewController* from = over;
        if (!from) {
            UIWindow* w = UIWindow::keyWindow();
            from = w ? w->topViewController() : nullptr;
        }
        if (from)
            BaseScreenHooks::goBackToLogin(from);
    }));
    // First, in place of any alert up; what waits in line waits behind it.
    top->presentForApp(alert, true);
}

UIAlertController* current()
{
    // The platform knows the alert shown for the whole app, which only this one is.
    UIWindow* window = UIWindow::keyWindow();
    return window ? window->alertShownForApp() : nullptr;
}

void markOutsideSession(UIViewController* screen)
{
    if (screen)
        screen->setProperty(kOutsideSessionProperty, true);
}

bool isOutsideSession(const UIViewController* screen)
{
    // The screen itself, the root of its navigation stack (what the log-in screen pushes), and
    // then, up the presentations, the screen each one was presented over: what the log-in screen
    // presents (忘记密码 and what that opens in turn) is outside too, however deep.
    while (screen) {
        if (screen->property(kOutsideSessionProperty).toBool())
            return true;
        const UINavigationController* nav = screen->navigationController();
        const QList<UIViewController*> stack = nav ? nav->viewControllers() : QList<UIViewController*>{};
        if (!stack.isEmpty() && stack.first()->property(kOutsideSessionProperty).toBool())
            return true;
        UIViewController* presenter = screen->presentingViewController();
        screen = presenter ? shownWithin(presenter) : nullptr;
    }
    return false;
}

} // namespace SessionEndAlert
