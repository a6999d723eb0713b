#pragma once
// The one answer to an ended session. "go_back_to_login_vc" (posted by the request core on a
// 401 or 403 reply, and by the app when the messaging kit says the token is no longer good or
// the account logged in elsewhere) shows one alert with the notice's text over whatever the
// key window shows on top: a base or plain screen, pushed or presented, a web page, a picker,
// another alert. Its "确定" hands the screen it was shown over to the go-back-to-login hook
// (BaseScreenHooks::setGoBackToLoginHandler: jumpToLoginController).
//
//   SessionEndAlert::listen();        // once the app starts; the base screens also ask for it
//   NotificationCenter::defaultCenter().postNotificationName("go_back_to_login_vc", text);
//
// One alert however many replies say so: while one is up, the next notices add nothing. What
// keeps the count is the alert itself, so once it has gone (its "确定", or its screens gone) the
// next ended session shows again, in the same process and after a new log-in. Screens outside
// any session (the log-in screen and what it opens) get no alert: the user is where "确定"
// would lead, and the log-in screen shows its own failure.
#include <QString>

class UIAlertController;
class UIViewController;

namespace SessionEndAlert {
// Starts the one observation of the notice for the process (later calls do nothing).
void listen();
// Shows the alert with `message` unless one is up or no session is on screen; GUI thread.
void show(const QString& message);
// The ended-session alert up now, or nullptr: the key window's alert shown for the whole app
// (UIWindow::alertShownForApp), which no other alert is.
UIAlertController* current();
// Marks a screen that belongs to no session (the log-in screen); screens pushed over it on
// its own navigation stack, and screens presented over it (and over those), count as outside too.
void markOutsideSession(UIViewController* screen);
bool isOutsideSession(const UIViewController* screen);
} // namespace SessionEndAlert
