#pragma once
// The screen base of the layer. A screen is a QObject that owns one QWidget, its view.
//
//   class MyScreen : public UIViewController {
//       void viewDidLoad() override {            // once, when view() is first asked for
//           UIViewController::viewDidLoad();
//           setTitle("标题");                    // shown by the navigation bar
//           navigationItem()->setRightBarButtonItem(new UIBarButtonItem("保存", [this] { save(); }));
//           auto* label = new UILabel("你好", view());   // children of view(), frames in points
//           label->setGeometry(18, 20, 200, 22);
//       }
//       void viewWillAppear(bool animated) override { UIViewController::viewWillAppear(animated); ... }
//   };
//   navigationController()->pushViewController(new MyScreen, true);
//   presentViewController(new UINavigationController(new OtherScreen), true);
//   dismissViewControllerAnimated(true);
//
// Life cycle: viewDidLoad once; viewWillAppear/viewDidAppear each time the screen comes into
// view (pushed, revealed by a pop, tab selected, presented, a full-screen presentation over it
// dismissed); viewWillDisappear/viewDidDisappear when it leaves the view.
// Ownership: screens pushed, presented or set as tabs belong to their container; a popped or
// dismissed screen is deleted (deleteLater) once its transition has ended.
// The view of a screen inside a navigation controller starts below the navigation bar (and
// ends above the tab bar), so frames are relative to the visible content area.
#include "platform/ui/UIDefs.h"
#include <QObject>
#include <QPointer>
#include <QWidget>
#include <functional>

class UINavigationItem;
class UITabBarItem;
class UINavigationController;
class UITabBarController;

enum class UIStatusBarStyle { Default, LightContent };
enum class UIModalPresentationStyle { FullScreen, OverFullScreen };

class UIViewController : public QObject {
    Q_OBJECT
public:
    explicit UIViewController(QObject* parent = nullptr);
    ~UIViewController() override;

    // The view: created by loadView() and followed by viewDidLoad() on first use.
    QWidget* view();
    bool isViewLoaded() const { return !m_view.isNull(); }
    void setView(QWidget* view);

    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool animated) {}
    virtual void viewDidAppear(bool animated) {}
    virtual void viewWillDisappear(bool animated) {}
    virtual void viewDidDisappear(bool animated) {}
    // Called when the view changes size, before its children are expected to be placed.
    virtual void viewWillLayoutSubviews() {}
    virtual UIStatusBarStyle preferredStatusBarStyle() const { return UIStatusBarStyle::Default; }

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    UINavigationItem* navigationItem();
    UITabBarItem* tabBarItem();
    bool hidesBottomBarWhenPushed() const { return m_hidesBottomBarWhenPushed; }
    void setHidesBottomBarWhenPushed(bool hides) { m_hidesBottomBarWhenPushed = hides; }

    // Containers.
    UIViewController* parentViewController() const { return m_parentVC; }
    QList<UIViewController*> childViewControllers() const;
    void addChildViewController(UIViewController* child);
    void removeFromParentViewController();
    UINavigationController* navigationController() const;
    UITabBarController* tabBarController() const;

    // Modal presentation. A screen that has left (popped, dismissed, never shown) shows nothing:
    // the presented screen is dropped. A screen that is only covered (a screen pushed over it,
    // an unselected tab or page) keeps the alert it asks for (the latest one) and shows it when
    // it is on top again; any other screen it asks to present is dropped. While its context
    // already presents a screen (an alert), the new one waits and is shown once that one has
    // been dismissed, by the same rules. An alert shown for a screen that then leaves stays up,
    // but its buttons only close it.
    void presentViewController(UIViewController* vc, bool animated,
                               std::function<void()> completion = {});
    // Shows `vc` over this screen now, ahead of any presentation waiting in its context's line;
    // over what the context presents already, when it does (for what must be seen first).
    void presentAheadOfWaiting(UIViewController* vc, bool animated);
    // Pushes `vc` onto this screen's navigation stack, but only while this screen is on top
    // there (the top of the stack, or shown inside it, with no full-screen presentation over
    // it): one tap opens one screen, and a reply that comes after the user moved on opens
    // nothing. Returns whether it was pushed; a screen that is not pushed is deleted.
    bool showViewController(UIViewController* vc, bool animated = true);
    // Whether showViewController() would push now (for a screen that readies the bar first).
    bool canShowViewController() const;
    // Pops this screen off its navigation stack, but only while it is the top of it: the
    // counterpart of showViewController(). A reply or an alert's button that comes after the user
    // moved on (another screen pushed over this one) closes nothing, and the screens over it stay.
    // Returns whether it popped; a stack's root, a screen inside a container and a screen in no
    // navigation stay.
    bool popIfOnTop(bool animated = true);
    // The same rule, further back: while this screen is the top of its stack, back to its root,
    // or back to `below` (a screen under this one on the same stack; none: nothing happens).
    bool popToRootIfOnTop(bool animated = true);
    bool popToIfOnTop(UIViewController* below, bool animated = true);
    // For a screen whose subject has gone (its group left, its form saved and done with): it
    // closes with whatever it opened over it, covered or not, while it is still on its stack
    // (not its root).
    bool popWithScreensAbove(bool animated = true);
    // Back to this screen: whatever it opened over it closes; nothing when it is on top already
    // or no longer on its stack.
    bool popScreensAbove(bool animated = true);
    // Closes what this screen's context presents, or else the context itself when it was
    // presented. An alert shown for the whole app (presentAheadOfWaiting) is never closed this
    // way: the screen under it closes itself, and the alert stays up over what remains.
    void dismissViewControllerAnimated(bool animated, std::function<void()> completion = {});
    UIViewController* presentedViewController() const;
    UIViewController* presentingViewController() const;
    // Presentations waiting for the one shown now (in the order asked).
    QList<UIViewController*> pendingPresentations() const;
    // True while this screen is where its containers show it: the top of its navigation stack,
    // the selected tab, up to a context that is in a window or presented.
    bool isInViewHierarchy() const;
    // True while this screen is still kept by its containers, shown or covered: on its
    // navigation stack, among its tabs or pages, up to a context that is in a window or
    // presented. A screen that is not has left.
    bool isAttached() const;
    // The alert waiting for this covered screen to be on top again, or nullptr.
    UIViewController* waitingAlert() const { return m_waiting.vc; }
    // Runs `action` once this covered screen is on top again (when it has appeared and its
    // containers have settled), as a waiting alert shows then; dropped should the screen go.
    void doWhenOnTopAgain(std::function<void()> action);
    UIModalPresentationStyle modalPresentationStyle() const { return m_modalStyle; }
    void setModalPresentationStyle(UIModalPresentationStyle style) { m_modalStyle = style; }

    // True between viewWillAppear and viewWillDisappear.
    bool isAppearing() const { return m_appearState == Appearing || m_appearState == Appeared; }
    bool isOnScreen() const { return m_appearState == Appeared; }

    // Appearance forwarding for containers (calls the hooks above on this screen and on the
    // children that are in view). Balanced: begin(true) ... end(), begin(false) ... end().
    void beginAppearanceTransition(bool isAppearing, bool animated);
    void endAppearanceTransition();

    // Screen on top of the whole window (presented chains, navigation tops, selected tabs).
    static UIViewController* topMostViewController(UIViewController* root);
    // Screens alive in the process now (made and not yet deleted): what a leak check counts.
    static int liveCount();

signals:
    // setTitle() changed the title (containers that show child titles redraw).
    void titleChanged(const QString& title);

protected:
    // Children whose appearance follows this screen's (containers override).
    virtual QList<UIViewController*> childrenInView() const;
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    friend class UINavigationController;
    friend class UITabBarController;
    friend class UIWindow;
    enum AppearState { Disappeared, Appearing, Appeared, Disappearing };
    void setParentVC(UIViewController* parent);
    UIViewController* presentationContext() const;
    void finishDismiss(UIViewController* presented, bool fullScreen, std::function<void()> completion);
    // `requester`: the screen `vc` is shown for (nullptr: for the whole app).
    void presentNow(UIViewController* ctx, UIViewController* vc, UIViewController* requester, bool animated,
                    std::function<void()> completion);
    void presentPending();
    // An alert shown for the whole app, ahead of every line (the ended session's): no screen
    // asked for it, so no screen's dismissal takes it away; its own buttons close it. The one
    // record of which alert that is (UIWindow::alertShownForApp finds it by this).
    static bool isShownForApp(const UIViewController* vc);
    struct Pending {
        QPointer<UIViewController> vc;
        QPointer<UIViewController> requester;
        bool animated = false;
        std::function<void()> completion;
    };
    // Keeps the alert `p` asked by a covered screen until that screen is on top again (taking
    // it from `p`); false for anything else, which the caller drops.
    static bool keepUntilOnTop(Pending& p);
    void presentWaiting();
    // What waited for this screen to be on top again: the alert, then the actions.
    void runOnTopAgain();
    QList<Pending> m_pending;
    Pending m_waiting;
    QList<std::function<void()>> m_onTopAgain;

    QPointer<QWidget> m_view;
    QString m_title;
    UINavigationItem* m_navigationItem = nullptr;
    UITabBarItem* m_tabBarItem = nullptr;
    bool m_hidesBottomBarWhenPushed = false;
    bool m_bottomBarHiddenWhenPushed = false;   // kept by the navigation controller
    bool m_loading = false;
    QPointer<UIViewController> m_parentVC;
    QList<QPointer<UIViewController>> m_children;
    QPointer<UIViewController> m_presented;
    QPointer<UIViewController> m_presenting;
    UIModalPresentationStyle m_modalStyle = UIModalPresentationStyle::FullScreen;
    AppearState m_appearState = Disappeared;
    bool m_lastAnimated = false;
};
