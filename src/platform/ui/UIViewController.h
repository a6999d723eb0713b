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

    // Modal presentation, alerts and what waits for a screen to be on top go through ONE queue,
    // in the order they were asked, played by one rule:
    //   1. The app's alert (presentForApp: asked by no screen, the ended session's) goes first:
    //      it is shown at once over the top full-screen screen, in place of what stands over
    //      that (alerts, sheets, pickers), which is taken down for good, dimming and all, without
    //      running any of its buttons. The queue waits behind it: while it is up nothing else
    //      shows or runs (no alert, no failure text, no leave), and what was asked plays once it
    //      is closed, if its screen is still there.
    //   2. Everything else is for the screen that asked for it, and follows where that screen
    //      stands (standing()):
    //      - a screen that has left (popped, dismissed, never shown) gets nothing: what it asked
    //        for is dropped;
    //      - a covered screen (a screen pushed over it, another tab or page chosen, a full-screen
    //        page presented over it) keeps its latest alert and what waits for it to be on top
    //        (a load's failure text, whenOnTop), and nothing else it asks to present;
    //      - a screen on top gets what it asked for in the order asked: an action runs at once, a
    //        presentation once nothing is presented over the screen (a second alert waits for
    //        the first, whichever screen asked for it). A covered screen's entries play once it
    //        has appeared again and its containers have settled.
    //   3. A newer run of a load of a screen drops what the earlier run of that load held back
    //      (whenOnTopUnlessReloaded, dropHeldBackByLoad): its failure, shown late, would speak
    //      over the newer run. What other loads of the screen held back stays.
    // An alert shown for a screen that then leaves stays up, but its buttons only close it.
    void presentViewController(UIViewController* vc, bool animated,
                               std::function<void()> completion = {});
    // The app's alert (rule 1 above): for what must be seen first, whatever is on top.
    void presentForApp(UIViewController* vc, bool animated);
    // Runs `action` once this screen is on top (now, when it is), by the queue's rule; `dropped`
    // runs instead should the screen leave first.
    void whenOnTop(std::function<void()> action, std::function<void()> dropped = {});
    // The same, for the end of the load named `load` (the place that runs it): `dropped` runs
    // instead also should a newer run of that load begin first (rule 3).
    void whenOnTopUnlessReloaded(const QString& load, std::function<void()> action, std::function<void()> dropped = {});
    // A newer run of the load named `load` begins: what its earlier runs held back is dropped.
    void dropHeldBackByLoad(const QString& load);
    // For what answers the user wherever this screen stands, kept or covered (a text shown over
    // an editor the screen pushed): runs `action` now, or, while the app's alert stands over the
    // window, once it has closed (rule 1), should the screen still be kept then; `dropped` runs
    // instead otherwise, or (with `load` named) should a newer run of that load begin first.
    void whenNoAppAlert(const QString& load, std::function<void()> action, std::function<void()> dropped = {});
    // Whether the app's alert stands over the window this screen is in (rule 1).
    bool underAppAlert() const;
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
    // presented. The app's alert is never closed this way: the screen under it closes itself,
    // and the alert stays up over what remains.
    void dismissViewControllerAnimated(bool animated, std::function<void()> completion = {});
    UIViewController* presentedViewController() const;
    UIViewController* presentingViewController() const;
    // Where this screen stands, the one test the queue and the navigation rules ask:
    //   OnTop   - where its containers show it (the top of its navigation stack, the selected
    //             tab, the page shown), up to a context that is the window's root or presented,
    //             with no full-screen presentation over it (an alert over it does not cover it);
    //   Covered - still kept by its containers (on its stack, among its tabs or pages, up to a
    //             context in a window or presented), but not on top;
    //   Gone    - kept by nothing: it has left (or was never shown).
    enum class Standing { Gone, Covered, OnTop };
    Standing standing() const;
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
    friend class UIQueueProbe;   // what tests read of the queue (tests/support/UIQueueProbe.h)
    // Presentations in the queue for screens of this context (in the order asked).
    QList<UIViewController*> pendingPresentations() const;
    // The alert held in the queue for this covered screen, or nullptr.
    UIViewController* waitingAlert() const;
    enum AppearState { Disappeared, Appearing, Appeared, Disappearing };
    void setParentVC(UIViewController* parent);
    UIViewController* presentationContext() const;
    void finishDismiss(UIViewController* presented, bool fullScreen, std::function<void()> completion);
    // `requester`: the screen `vc` is shown for (nullptr: for the whole app).
    void presentNow(UIViewController* ctx, UIViewController* vc, UIViewController* requester, bool animated,
                    std::function<void()> completion);
    // Takes down at once, for good, whatever this context presents (its buttons do not run).
    void takeDownPresented();
    // The app's alert (no screen asked for it): no screen's dismissal takes it away; its own
    // buttons close it. The one record of which alert that is (UIWindow::alertShownForApp
    // finds it by this).
    static bool isShownForApp(const UIViewController* vc);
    // One entry of the queue (the rule is written above presentViewController).
    struct Held;
    static QList<Held>& queue();
    // Plays the queue by its rule: what may show or run now does, what must go goes.
    static void playQueue();
    // Plays the queue once the current event has been handled (a screen appeared, a
    // presentation went).
    static void playQueueSoon();
    void enqueue(Held held);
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
