#pragma once
// A window with the app's navigation bar over a "首页" root, on which a screen test stacks the
// screens it drives, and the alerts shown over them. A test class derives from it after QObject:
//
//   class TstMyScreens : public QObject, public ScreenStack { ...
//       openStack({list, detail});
//       QVERIFY(answer(detail, "提交成功", "确定"));
//       QVERIFY(landsOn(list));
//       void cleanup() { window.reset(); nav = nullptr; }
//
// Header only: it needs the screen layer, which the support library does not link.
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"
#include "foundation/ui/NavigationBarStyle.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UIWindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDebug>
#include <QTest>
#include <memory>

struct ScreenStack {
    std::unique_ptr<UIWindow> window;
    UINavigationController* nav = nullptr;

    // A fresh window showing the root, then `screens` pushed without animation.
    void openStack(const QList<UIViewController*>& screens)
    {
        window = std::make_unique<UIWindow>();
        auto* root = new UIViewController;
        root->setTitle(QStringLiteral("首页"));
        nav = new UINavigationController(root);
        NavigationBarStyle::apply(nav);   // the app's green bar
        window->setRootViewController(nav);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        for (UIViewController* s : screens) nav->pushViewController(s, false);
    }

    // A fresh, active window (the keyboard focus goes to it) showing a "主页" root with `screen`
    // pushed over it without animation; a driver over the window.
    ScreenDriver show(UIViewController* screen)
    {
        auto* home = new UIViewController;
        home->setTitle(QStringLiteral("主页"));
        ScreenDriver driver = showFirst(home);
        nav->pushViewController(screen, false);
        return driver;
    }
    // The same window with `screen` itself the first screen of the stack (nothing to go back to).
    ScreenDriver showFirst(UIViewController* screen)
    {
        window = std::make_unique<UIWindow>();
        nav = new UINavigationController(screen);
        NavigationBarStyle::apply(nav);
        window->setRootViewController(nav);
        window->show();
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        return ScreenDriver(window.get());
    }
    // Waits for a screen of class T on top of the stack, the stack at rest; nullptr when none
    // comes.
    template <class T> T* top() const
    {
        T* found = nullptr;
        TestSupport::waitFor([&] {
            found = nav->isInTransition() ? nullptr : qobject_cast<T*>(nav->topViewController());
            return found != nullptr;
        });
        return found;
    }

    // The alert or sheet shown over `screen` (the deepest one presented), or nullptr.
    static UIAlertController* alertOver(UIViewController* screen)
    {
        UIAlertController* found = nullptr;
        for (UIViewController* p = screen ? screen->presentedViewController() : nullptr; p; p = p->presentedViewController()) {
            if (auto* a = qobject_cast<UIAlertController*>(p)) found = a;
        }
        return found;
    }
    // Waits for an alert over `screen` with `text` as its message or title, the stack at rest.
    bool alertShows(UIViewController* screen, const QString& text) const
    {
        return TestSupport::waitFor([&] {
            auto* a = alertOver(screen);
            return a && (a->message() == text || a->title() == text) && (!nav || !nav->isInTransition());
        });
    }
    // Waits for that alert, then taps its button `button` (the first one when empty) where the
    // finger would: on the button shown, or through the alert when the driver cannot see it.
    bool answer(UIViewController* screen, const QString& text, const QString& button = QString())
    {
        if (!alertShows(screen, text)) {
            qWarning() << "no alert" << text << (alertOver(screen) ? alertOver(screen)->message() : QStringLiteral("none"))
                       << ScreenDriver(window.get()).visibleTexts();
            return false;
        }
        UIAlertController* a = alertOver(screen);
        for (UIAlertAction* action : a->actions()) {
            if (button.isEmpty() || action->title() == button) {
                ScreenDriver ui(window.get());
                if (QAbstractButton* b = ui.findButton(action->title())) return ui.tap(b);
                a->tapAction(action);
                return true;
            }
        }
        qWarning() << "no button" << button << "on" << text;
        return false;
    }
    static QStringList buttonsOf(UIViewController* screen)
    {
        QStringList out;
        if (auto* a = alertOver(screen)) {
            for (UIAlertAction* action : a->actions()) out << action->title();
        }
        return out;
    }
    // Waits for `screen` on top of the stack, the stack at rest.
    bool landsOn(UIViewController* screen) const
    {
        return TestSupport::waitFor([&] { return nav->topViewController() == screen && !nav->isInTransition(); });
    }
    // The progress overlay fades out in real time and takes the touches while it shows: a tap or
    // pull made before it has gone never reaches the screen.
    static bool overlayGone(UIViewController* screen)
    {
        return TestSupport::waitFor([screen] {
            for (ProgressHUD* hud : screen->view()->findChildren<ProgressHUD*>()) {
                if (hud->isVisible()) return false;
            }
            return true;
        });
    }
};
