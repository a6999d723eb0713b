#pragma once
// Base of most screens: black navigation bar, one handler for the notifications a screen lists,
// the ended-session alert, page-view statistics under the screen's class name.
// A plain screen is one of `Kind::Plain`, or one that derives from UIViewController alone: it
// reports no page views, does not count as the app's current screen and leaves the navigation
// bar's style alone. It hears the notifications it observes (a plain base screen those it lists),
// and an ended session's alert shows over it as over any screen of a session (SessionEndAlert).
// The base decides it in each of its overrides, so a subclass always calls the base and skips
// nothing.
//
//   class NewsScreen : public BaseViewController {
//       QStringList notificationNameArray() const override { return {"update_user_info"}; }
//       void recvNotification(const Notification& n) override { if (n.name == "update_user_info") reload(); }
//       void viewDidLoad() override { BaseViewController::viewDidLoad(); ... }   // call the base first
//   };
// Notifications reach recvNotification() on the GUI thread: at once when posted there, queued
// when posted from another thread, and never after the screen is gone. "go_back_to_login_vc"
// is answered once for the whole app, not by each screen (SessionEndAlert): one alert with its
// object text; "确定" calls the installed go-back-to-login handler (the app installs it:
// BaseScreenHooks::setGoBackToLoginHandler).
#include "platform/notification/NotificationCenter.h"
#include "platform/ui/UIViewController.h"
#include <QStringList>
#include <functional>

// What the base screens hand to the app shell; installed by the app delegate and the router.
namespace BaseScreenHooks {
// Called with the screen about to appear (the app delegate keeps it as curViewController).
void setCurViewControllerHandler(std::function<void(UIViewController*)> handler);
// Called with the screen after "确定" of the ended-session alert (jumpToLoginController).
void setGoBackToLoginHandler(std::function<void(UIViewController*)> handler);
// The base screen that appeared last (empty once it is released).
UIViewController* curViewController();
void screenWillAppear(UIViewController* vc);
void goBackToLogin(UIViewController* vc);
// Page name reported for a screen: its most derived class name.
QString pageName(const UIViewController* vc);
} // namespace BaseScreenHooks

inline const QString kGoBackToLoginVcNotification = QStringLiteral("go_back_to_login_vc");

class BaseViewController : public UIViewController {
    Q_OBJECT
public:
    enum class Kind {
        Tracked,   // the black bar, page views, the app's current screen
        Plain,     // none of these (see above)
    };

    explicit BaseViewController(QObject* parent = nullptr);
    explicit BaseViewController(Kind kind, QObject* parent = nullptr);
    ~BaseViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    UIStatusBarStyle preferredStatusBarStyle() const override { return UIStatusBarStyle::LightContent; }

    // Stops every observation of this screen.
    virtual void viewUnloaded();
    virtual void recvNotification(const Notification& notification) {}
    virtual QStringList notificationNameArray() const { return {}; }

protected:
    // Registers `handler` for `name`, delivered on the GUI thread while this screen lives.
    void observeOnMainThread(const QString& name, std::function<void(const Notification&)> handler);

private:
    Kind m_kind = Kind::Tracked;
};
