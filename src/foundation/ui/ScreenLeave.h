#pragma once
// How a screen closes itself, for every screen: always by the navigation layer's one closing
// rule (UIViewController::popIfOnTop: only while the screen is the top of its stack), so that a
// back tap, a reply, a toast or an alert's button that comes after the user moved on closes
// nothing, and a callback that outlives its screen does nothing.
//
//   navigationItem()->setLeftBarButtonItem(ScreenLeave::backItem(this));     // "返回" closes
//   failure: ScreenLeave::toastThenLeave(hud, message, self);                // a one-shot load failed
//   failure: ScreenLeave::alertThenLeave(message, self);                     // "确定" goes back
// A load the screen cannot do without goes through ScreenLoad, which ends in these.
#include <QString>
#include <functional>

class ProgressHUD;
class UIBarButtonItem;
class UIViewController;

class ScreenLeave {
public:
    // The alert's one button.
    enum class Button { Confirm /* "确定" */, Return /* "返回" */ };

    // Closes `screen` while it is on top; nothing once it has gone.
    static std::function<void()> closer(UIViewController* screen);
    // The navigation back button (ViewUtil's look) that closes `screen`.
    static UIBarButtonItem* backItem(UIViewController* screen, const QString& title = QStringLiteral("返回"));
    // The failed load a screen cannot do without: its overlay turns into the failure toast with
    // `message` and the screen leaves once the toast has gone (at once when the overlay has gone).
    static void toastThenLeave(ProgressHUD* overlay, const QString& message, UIViewController* screen);
    // The alert with `message`; its button closes the screen.
    static void alertThenLeave(const QString& message, UIViewController* screen, Button button = Button::Confirm);
};
