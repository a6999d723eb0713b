#pragma once
// An ended session over whatever a suite's window shows, for the cases that read what waits
// under its alert: the alert itself (SessionEndAlert, as the request core's 401 raises it) and
// a stand-in for the app's log-in after its "确定" (the window's root becomes a plain screen,
// and the ended session's screens go, as the app's jumpToLoginController does).
//
//   EndedSession ended(window);
//   QVERIFY(ended.raise(ui));                    // the alert is up
//   ... nothing of the screens under it shows or runs ...
//   QVERIFY(ended.confirm(ui));                  // "确定": the log-in stands in the window
#include "support/ScreenDriver.h"
#include "support/TestSupport.h"

#include "foundation/ui/BaseViewController.h"
#include "foundation/ui/SessionEndAlert.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UIWindow.h"

#include <QPointer>

class EndedSession {
public:
    static inline const QString kText = QStringLiteral("用户令牌过期，请重新登录");

    explicit EndedSession(UIWindow* window) : m_window(window)
    {
        BaseScreenHooks::setGoBackToLoginHandler([this](UIViewController*) {
            if (!m_window) return;
            m_login = new UIViewController;
            m_window->setRootViewController(m_login);
        });
    }
    ~EndedSession() { BaseScreenHooks::setGoBackToLoginHandler({}); }
    EndedSession(const EndedSession&) = delete;
    EndedSession& operator=(const EndedSession&) = delete;

    // Shows the ended session's alert over whatever is on top.
    bool raise(const ScreenDriver& ui) const
    {
        SessionEndAlert::show(kText);
        return ui.waitForText(kText) && SessionEndAlert::current();
    }
    // Taps its "确定" and waits for the log-in on top, everything settled.
    bool confirm(ScreenDriver& ui) const
    {
        return ui.tapText(QStringLiteral("确定"))
               && TestSupport::waitFor([this] { return m_login && m_window && m_window->topViewController() == m_login; })
               && TestSupport::settle();
    }

    // Whether `screen` (while it lives) shows `text` in one of its overlays: read from the
    // overlays themselves, since one under a covering screen is not visible anywhere.
    static bool overlayShows(UIViewController* screen, const QString& text)
    {
        if (!screen || !screen->isViewLoaded()) return false;
        for (ProgressHUD* hud : screen->view()->findChildren<ProgressHUD*>())
            if (hud->isShowing() && hud->labelText() == text) return true;
        return false;
    }

private:
    QPointer<UIWindow> m_window;
    QPointer<UIViewController> m_login;
};
