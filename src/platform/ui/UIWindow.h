#pragma once
// The phone window: 375 x 667 points, one root screen, presented screens on top.
//
//   UIWindow window;                          // or new UIWindow
//   window.setRootViewController(new UINavigationController(new HomeScreen));
//   window.show();
// Setting the root screen makes it appear (viewWillAppear/viewDidAppear) at once; the screens
// of the old root, and everything presented over them, disappear at once and are deleted.
#include "platform/ui/UIViewController.h"

class UIAlertController;

// Set on the views of screens that fill the window (root and presented screens).
inline constexpr char kFillsWindowProperty[] = "ui_fillsWindow";

class UIWindow : public QWidget {
    Q_OBJECT
public:
    explicit UIWindow(QWidget* parent = nullptr);
    ~UIWindow() override;
    void setRootViewController(UIViewController* vc);   // the window owns it
    UIViewController* rootViewController() const { return m_root; }
    // The screen on top: presented screens, navigation tops and selected tabs followed down.
    UIViewController* topViewController() const;
    // The alert this window shows for the whole app (presentForApp: no screen asked for
    // it), from its presentation until its dismissal or until the screens under it are replaced;
    // nullptr when there is none. The alert itself is the record: nothing else keeps it.
    UIAlertController* alertShownForApp() const;
    // The last window made key (created or shown).
    static UIWindow* keyWindow();
    void makeKeyAndVisible();
    // The window holding `w` (or nullptr).
    static UIWindow* windowOf(const QWidget* w);

protected:
    void resizeEvent(QResizeEvent*) override;
    // A focused view that goes out of sight (a closed alert's button, a screen that left) hands
    // the focus back to the window, not on to the next field: Qt would give it to the first
    // text field, which would then show its text selected and its cursor as if the user had
    // moved into it. The keys (Tab) still move between the fields in sight.
    bool focusNextPrevChild(bool next) override;

private:
    QPointer<UIViewController> m_root;
};
