/*
 * Runs the life of a screen: its view is built on first use, appearance changes travel down the
 * tree of child controllers, and modal pages are linked to the root of that tree, its presentation
 * context. Presentations and actions asked for by a screen go into one line shared by the whole
 * process; standing() judges whether the asking screen is on top, covered or gone, and playQueue()
 * plays, keeps or drops the entry by that answer. presentNow() sets the links between presenter
 * and presented, and the dismissal undoes them and asks for another round of the line. Each
 * beginAppearanceTransition() needs its endAppearanceTransition(), which delivers the "did" half.
 */
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIAlertController.h"
#include "platform/ui/UIAnimationUtil.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UIWindow.h"
#include <QEvent>
#include <QPalette>
#include <QTimer>
#include <atomic>
#include <utility>

namespace {
constexpr int kModalMs = 300;
std::atomic<int> g_liveScreens{0};
} // namespace

// One waiting request, either a presentation (vc with its completion) or an action. The screen and
// the presentation are weak pointers: when either dies while waiting it reads as null, and
// playQueue() removes the entry.
struct UIViewController::Held {
    QPointer<UIViewController> screen;   // the screen it is for
    QPointer<UIViewController> vc;       // a presentation, or else
    std::function<void()> action;        // what runs once the screen is on top
    std::function<void()> dropped;       // runs instead, should the entry never play
    std::function<void()> completion;    // the presentation's
    bool animated = false;
    bool adopted = false;   // the queue made the screen the presentation's owner (it had none)
    bool waitsToAppear = false;   // asked while the screen was covered: plays once it has appeared again
    QString load;                 // the load whose end it is (rule 3), or empty
    bool evenCovered = false;     // an action that waits only for the app's alert (whenNoAppAlert)
    bool isAlert() const { return qobject_cast<UIAlertController*>(vc) != nullptr; }
};

// Tells an alert of the app from one a screen asked for. presentNow() sets m_hasAsker when it gets
// a requester; presentForApp() passes none.
bool UIViewController::isShownForApp(const UIViewController* vc)
{
    const auto* alert = qobject_cast<const UIAlertController*>(vc);
    return alert && !alert->m_hasAsker;
}

UIViewController::UIViewController(QObject* parent) : QObject(parent) { ++g_liveScreens; }

UIViewController::~UIViewController()
{
    --g_liveScreens;
    // presentNow() makes the view a child of the window, and a widget cannot be the child of a
    // plain QObject, so the controller has to delete it itself.
    if (m_view)
        delete m_view.data();
}

int UIViewController::liveCount() { return g_liveScreens.load(); }

QWidget* UIViewController::view()
{
    // m_loading stops recursion: a loadView() that calls view() gets null back instead of starting
    // a second load. It is cleared before viewDidLoad(), which may therefore use view() freely. A
    // loadView() that sets nothing ends up with an empty widget.
    if (!m_view && !m_loading) {
        m_loading = true;
        loadView();
        if (!m_view)
            setView(new QWidget);
        m_loading = false;
        viewDidLoad();
    }
    return m_view;
}

void UIViewController::setView(QWidget* view)
{
    // Moves the event filter from the old view to the new one; without it resizes would no longer
    // reach viewWillLayoutSubviews(). The old view is not deleted here.
    if (m_view == view)
        return;
    if (m_view)
        m_view->removeEventFilter(this);
    m_view = view;
    if (m_view)
        m_view->installEventFilter(this);
}

void UIViewController::loadView()
{
    auto* w = new QWidget;
    // Without this a child widget would not paint the palette's Window colour, and the white set
    // below would not show.
    w->setAutoFillBackground(true);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, Qt::white);
    w->setPalette(pal);
    w->resize(UIMetrics::kScreenWidth, UIMetrics::kScreenHeight);
    setView(w);
}

bool UIViewController::event(QEvent* e) { return QObject::event(e); }

bool UIViewController::eventFilter(QObject* watched, QEvent* e)
{
    // The filter runs before the view handles its own resize. The event is only observed here, not
    // consumed.
    if (watched == m_view && e->type() == QEvent::Resize)
        viewWillLayoutSubviews();
    return QObject::eventFilter(watched, e);
}

void UIViewController::setTitle(const QString& title)
{
    const bool changed = m_title != title;
    // Stored before navigationItem() is called, since that may create the item and copies m_title
    // into it.
    m_title = title;
    navigationItem()->setTitle(title);
    if (changed)
        emit titleChanged(title);
}

UINavigationItem* UIViewController::navigationItem()
{
    if (!m_navigationItem) {
        m_navigationItem = new UINavigationItem(this);
        m_navigationItem->setTitle(m_title);
    }
    return m_navigationItem;
}

UITabBarItem* UIViewController::tabBarItem()
{
    if (!m_tabBarItem) {
        // The item copies the title once, at its creation. A later setTitle() itself writes only
        // the navigation item and emits titleChanged.
        m_tabBarItem = new UITabBarItem(this);
        m_tabBarItem->setTitle(m_title);
    }
    return m_tabBarItem;
}

QList<UIViewController*> UIViewController::childViewControllers() const
{
    // The list holds weak pointers, so children deleted in the meantime are skipped.
    QList<UIViewController*> out;
    for (const auto& c : m_children)
        if (c)
            out << c.data();
    return out;
}

// Keeps both directions of the link in step: leaves the old parent's list, then joins the new
// one's. With a null parent the QObject parent stays as it was, so a removed screen is still owned
// by its former parent until something else takes it or deletes it.
void UIViewController::setParentVC(UIViewController* parent)
{
    if (m_parentVC == parent)
        return;
    if (m_parentVC)
        m_parentVC->m_children.removeAll(QPointer<UIViewController>(this));
    m_parentVC = parent;
    if (parent) {
        parent->m_children << QPointer<UIViewController>(this);
        setParent(parent);
    }
}

void UIViewController::addChildViewController(UIViewController* child)
{
    if (child && child != this)
        child->setParentVC(this);
}

void UIViewController::removeFromParentViewController() { setParentVC(nullptr); }

UINavigationController* UIViewController::navigationController() const
{
    // The search starts at the parent, so a navigation controller does not find itself, and the
    // nearest enclosing one wins.
    for (UIViewController* p = m_parentVC; p; p = p->m_parentVC)
        if (auto* nav = qobject_cast<UINavigationController*>(p))
            return nav;
    return nullptr;
}

UITabBarController* UIViewController::tabBarController() const
{
    for (UIViewController* p = m_parentVC; p; p = p->m_parentVC)
        if (auto* tab = qobject_cast<UITabBarController*>(p))
            return tab;
    return nullptr;
}

// The children that appearance changes are passed on to, and that standing() counts as in view
// under a plain container. Here that is all the live ones.
QList<UIViewController*> UIViewController::childrenInView() const { return childViewControllers(); }

// Starts a change in one direction, own hook first, then the children's. A repeated call in the
// same direction returns before it reaches the children, so the hooks do not run twice. A change
// may turn round half way: Appearing goes straight to Disappearing, without a viewDidAppear().
void UIViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    if (appearing) {
        if (m_appearState == Appearing || m_appearState == Appeared)
            return;
        // Loads the view if need be, so that viewDidLoad() has run before viewWillAppear().
        view();
        m_appearState = Appearing;
        m_lastAnimated = animated;
        viewWillAppear(animated);
    } else {
        if (m_appearState == Disappearing || m_appearState == Disappeared)
            return;
        m_appearState = Disappearing;
        m_lastAnimated = animated;
        viewWillDisappear(animated);
    }
    for (UIViewController* c : childrenInView())
        c->beginAppearanceTransition(appearing, animated);
}

// Completes whichever change was begun, with the animated flag remembered from its start. With
// none under way it returns without touching the children, so an extra call is harmless.
void UIViewController::endAppearanceTransition()
{
    if (m_appearState == Appearing) {
        m_appearState = Appeared;
        viewDidAppear(m_lastAnimated);
        // On top again, maybe: what waited for it plays once the containers have settled.
        if (!queue().isEmpty())
            playQueueSoon();
    } else if (m_appearState == Disappearing) {
        m_appearState = Disappeared;
        viewDidDisappear(m_lastAnimated);
    } else {
        return;
    }
    for (UIViewController* c : childrenInView())
        c->endAppearanceTransition();
}

// The top of the parent chain, which carries the modal links for the whole tree. A screen in a
// navigation controller inside a tab controller thus presents through the tab controller, and all
// three give the same presentedViewController().
UIViewController* UIViewController::presentationContext() const
{
    auto* vc = const_cast<UIViewController*>(this);
    while (vc->m_parentVC)
        vc = vc->m_parentVC;
    return vc;
}

UIViewController* UIViewController::presentedViewController() const
{
    return presentationContext()->m_presented;
}

UIViewController* UIViewController::presentingViewController() const
{
    return presentationContext()->m_presenting;
}

QList<UIViewController*> UIViewController::pendingPresentations() const
{
    // In the order they were asked. Entries are matched by their screen's context, so a controller
    // that has a parent gets an empty list.
    QList<UIViewController*> out;
    for (const Held& h : std::as_const(queue()))
        if (h.vc && h.screen && h.screen->presentationContext() == this)
            out << h.vc.data();
    return out;
}

// Answers Gone when some link up to the window's root is broken, Covered when the links hold but
// something hides the screen, and OnTop otherwise. onTop only goes from true to false on the way.
// With a stack of A and B, A is Covered and B is OnTop; once B is popped it is Gone, even while
// its parent pointer remains. Presentations that are not full screen do not cover; playQueue()
// checks for those itself.
UIViewController::Standing UIViewController::standing() const
{
    bool onTop = true;
    const UIViewController* vc = this;
    while (UIViewController* parent = vc->m_parentVC) {
        // A popped screen keeps its parent until its transition has ended, but no longer stands
        // among the container's screens; a covered one stands there, not where it is shown.
        auto* self = const_cast<UIViewController*>(vc);
        if (auto* nav = qobject_cast<UINavigationController*>(parent)) {
            if (!nav->viewControllers().contains(self))
                return Standing::Gone;
            onTop = onTop && nav->topViewController() == vc;
        } else if (auto* tabs = qobject_cast<UITabBarController*>(parent)) {
            if (!tabs->viewControllers().contains(self))
                return Standing::Gone;
            onTop = onTop && tabs->selectedViewController() == vc;
        } else {
            if (!parent->childViewControllers().contains(self))
                return Standing::Gone;
            onTop = onTop && parent->childrenInView().contains(self);
        }
        vc = parent;
    }
    // `vc` is the context: a full-screen page presented over it, or over what it presents, covers it.
    for (const UIViewController* over = vc->m_presented; over; over = over->m_presented)
        if (over->m_modalStyle == UIModalPresentationStyle::FullScreen)
            onTop = false;
    // Up the presentations: each context must still be presented by a context that stands.
    while (vc->m_presenting) {
        const UIViewController* presenter = vc->m_presenting;
        if (presenter->m_presented != vc)
            return Standing::Gone;
        vc = presenter;
    }
    // A context without a loaded view in a window is Gone as well, so a request made before the
    // root stands in its window is dropped at once, not kept for later.
    if (!vc->isViewLoaded())
        return Standing::Gone;
    // A screen's view can outlive its removal for a moment (deleted later): the context counts
    // only while it is the window's root.
    UIWindow* win = UIWindow::windowOf(vc->m_view);
    if (!win || win->rootViewController() != vc)
        return Standing::Gone;
    return onTop ? Standing::OnTop : Standing::Covered;
}


// One line for all screens, in the order of asking. Callbacks can change it, so references into it
// must not be held across one.
QList<UIViewController::Held>& UIViewController::queue()
{
    static QList<Held> line;
    return line;
}

namespace {
// An entry that never plays: its presentation goes when the queue owns it; its drop runs.
template <class Held>
void drop(Held& h)
{
    // Only a presentation the queue adopted is deleted; one that came with a parent stays with
    // that parent. The completion does not run for a dropped entry.
    if (h.vc && h.adopted)
        h.vc->deleteLater();
    if (h.dropped)
        h.dropped();
}
} // namespace

UIViewController* UIViewController::waitingAlert() const
{
    // Finds only alerts marked as waiting for the screen to appear again, not one held back merely
    // by another presentation.
    for (const Held& h : std::as_const(queue()))
        if (h.screen == this && h.waitsToAppear && h.isAlert())
            return h.vc;
    return nullptr;
}

// Adds the entry and tries to play it at once, so an action may have run before this returns. When
// called from inside a played entry, it waits for the next round.
void UIViewController::enqueue(Held held)
{
    held.screen = this;
    if (held.vc && !held.vc->parent()) {
        held.vc->setParent(this);   // goes with the screen, should it leave
        held.adopted = true;
    }
    queue().append(std::move(held));
    playQueue();
}

void UIViewController::whenOnTop(std::function<void()> action, std::function<void()> dropped)
{
    // An empty load name marks an entry that dropHeldBackByLoad() leaves alone.
    whenOnTopUnlessReloaded(QString(), std::move(action), std::move(dropped));
}

void UIViewController::whenOnTopUnlessReloaded(const QString& load, std::function<void()> action,
                                               std::function<void()> dropped)
{
    if (!action)
        return;
    Held h;
    h.action = std::move(action);
    h.dropped = std::move(dropped);
    h.load = load;
    // Remembered at the time of asking: such an entry needs isOnScreen() as well as the top place
    // before it plays.
    h.waitsToAppear = standing() == Standing::Covered;
    enqueue(std::move(h));
}

void UIViewController::whenNoAppAlert(const QString& load, std::function<void()> action, std::function<void()> dropped)
{
    if (!action)
        return;
    // Without an app alert the action runs inside this call, whatever the screen's standing.
    // Otherwise it is queued, and is dropped if the screen has gone by the time the line is
    // played.
    if (!underAppAlert()) {
        action();
        return;
    }
    Held h;
    h.action = std::move(action);
    h.dropped = std::move(dropped);
    h.load = load;
    h.evenCovered = true;
    enqueue(std::move(h));
}

void UIViewController::dropHeldBackByLoad(const QString& load)
{
    if (load.isEmpty())
        return;
    // All matching entries leave the line before the first drop runs, because a drop handler may
    // add to the line. The index stays put after a removal, as the next entry has moved into that
    // place.
    QList<Held> gone;
    for (qsizetype i = 0; i < queue().size();) {
        if (queue()[i].screen == this && queue()[i].load == load)
            gone << queue().takeAt(i);
        else
            ++i;
    }
    for (Held& h : gone)
        drop(h);
}

bool UIViewController::underAppAlert() const
{
    const UIWindow* win = isViewLoaded() ? UIWindow::windowOf(m_view) : nullptr;
    return win && win->alertShownForApp();
}

// Plays the line from the event loop, after the current call chain has unwound. Several requests
// before that share one timer; the flag is cleared before playing, so a request made during the
// round can schedule another.
void UIViewController::playQueueSoon()
{
    static bool asked = false;
    if (asked)
        return;
    asked = true;
    QTimer::singleShot(0, [] {
        asked = false;
        playQueue();
    });
}

void UIViewController::playQueue()
{
    // One player at a time: what a played entry sets off (a screen appearing, a new request)
    // only asks for one more round.
    static bool playing = false;
    static bool again = false;
    if (playing) {
        // The running player sees this flag at the end of its pass and starts over, so nested
        // calls do not recurse.
        again = true;
        return;
    }
    playing = true;
    do {
        again = false;
        QList<Held>& line = queue();
        for (qsizetype i = 0; i < line.size();) {
            Held& h = line[i];
            const Standing where = h.screen ? h.screen->standing() : Standing::Gone;
            // The same screen was queued twice and the first entry has shown it. The second leaves
            // quietly: neither its dropped handler nor its completion runs.
            if (h.vc && h.vc->m_presenting) {   // shown meanwhile, asked twice
                line.removeAt(i);
                continue;
            }
            // The second half catches a presentation that was deleted while it waited.
            bool goes = where == Standing::Gone || (h.vc.isNull() && !h.action);
            if (!goes && where == Standing::Covered && !h.evenCovered) {
                // A covered screen keeps its latest alert and what waits for it, nothing else.
                h.waitsToAppear = true;
                if (h.vc && !h.isAlert()) {
                    goes = true;
                } else if (h.isAlert()) {
                    // An alert goes when a later alert of the same screen follows. With a covered
                    // screen's line of alert 1, an action and alert 2, alert 1 is dropped while
                    // the action and alert 2 stay.
                    for (qsizetype j = i + 1; j < line.size() && !goes; ++j)
                        goes = line[j].screen == h.screen && line[j].isAlert();
                }
            }
            if (goes) {
                // Taken out before the drop runs, since the handler may append to the line. The
                // index is not advanced because the next entry now stands at i.
                Held gone = line.takeAt(i);
                drop(gone);
                continue;
            }
            // Nothing plays under the app's alert: an action would run unseen (a toast under
            // it) or move the screens it stands over (a leave).
            const bool ready = (h.evenCovered ? where != Standing::Gone
                                              : where == Standing::OnTop && (!h.waitsToAppear || h.screen->isOnScreen()))
                               && (!h.vc || !h.screen->presentationContext()->m_presented)
                               && !h.screen->underAppAlert();
            // An entry that is not ready keeps its place, but those behind it are still tried, so
            // one waiting screen does not block another. A presentation also needs its context
            // free of any other; an action may run with an ordinary presentation showing.
            if (!ready) {
                ++i;
                continue;
            }
            // Moved out of the line first: the action or presentation may change the list, which
            // would leave h dangling.
            Held now = line.takeAt(i);
            if (now.action) {
                now.action();
            } else {
                UIViewController* screen = now.screen;
                screen->presentNow(screen->presentationContext(), now.vc, screen, now.animated,
                                   std::move(now.completion));
            }
            // What it set off may have changed the line: the round starts again.
            again = true;
            break;
        }
    } while (again);
    playing = false;
}

// Queues the presentation, so a busy context means waiting, not refusal. Only a screen already
// shown, or the context itself, is turned away, and then the completion does not run.
void UIViewController::presentViewController(UIViewController* vc, bool animated,
                                             std::function<void()> completion)
{
    if (!vc)
        return;
    UIViewController* ctx = presentationContext();
    if (vc->m_presenting || vc == ctx || ctx->m_presented == vc) {
        qWarning("UIViewController: %s is already presented", vc->metaObject()->className());
        return;
    }
    Held h;
    h.vc = vc;
    h.animated = animated;
    h.completion = std::move(completion);
    h.waitsToAppear = standing() == Standing::Covered;
    enqueue(std::move(h));
}

// Shows vc at once, past the queue. It takes over a vc without a parent even when it cannot show
// it: that one is deleted, while one with a parent is left to its owner.
void UIViewController::presentForApp(UIViewController* vc, bool animated)
{
    if (!vc)
        return;
    UIWindow* win = isViewLoaded() ? UIWindow::windowOf(view()) : nullptr;
    UIViewController* base = win ? win->rootViewController() : nullptr;
    if (!base || vc->m_presenting || standing() == Standing::Gone) {
        if (!vc->parent())
            vc->deleteLater();
        return;
    }
    // Over the top full-screen screen, in place of what stands over it.
    for (UIViewController* over = base->m_presented; over; over = over->m_presented)
        if (over->m_modalStyle == UIModalPresentationStyle::FullScreen)
            base = over;
    // If the root presents full-screen page P and P presents an alert of another style, base is
    // now P: the alert goes, P stays, and vc is presented over P.
    base->takeDownPresented();
    presentNow(base, vc, nullptr, animated, {});
}

void UIViewController::takeDownPresented()
{
    // Prepending puts the topmost first, so the pages go from the top down. The only caller picks
    // the last full-screen page as the base, so nothing in this chain had hidden it and it needs
    // no appearance change.
    QList<UIViewController*> chain;
    for (UIViewController* vc = m_presented; vc; vc = vc->m_presented)
        chain.prepend(vc);
    // The links are cut before the hooks run, so a viewWillDisappear() already finds the context
    // free.
    m_presented = nullptr;
    for (UIViewController* vc : std::as_const(chain)) {
        vc->m_presented = nullptr;
        vc->m_presenting = nullptr;
        vc->beginAppearanceTransition(false, false);
        if (vc->isViewLoaded())
            vc->view()->hide();
        vc->endAppearanceTransition();
        vc->deleteLater();
    }
}

bool UIViewController::canShowViewController() const
{
    return navigationController() && standing() == Standing::OnTop;
}

// Pushes only from a screen that is on top, so a late callback of a covered or removed screen
// opens nothing. On false a vc without a parent is already due for deletion, and the caller must
// not keep it.
bool UIViewController::showViewController(UIViewController* vc, bool animated)
{
    if (!vc)
        return false;
    if (!canShowViewController()) {
        if (!vc->parent())
            vc->deleteLater();
        return false;
    }
    navigationController()->pushViewController(vc, animated);
    return true;
}

bool UIViewController::popIfOnTop(bool animated)
{
    UINavigationController* nav = navigationController();
    // Looks at the navigation stack alone, so a modal page over it does not prevent the pop. With
    // fewer than two screens this is the stack's root, which stays.
    if (!nav || nav->topViewController() != this || nav->viewControllers().size() < 2)
        return false;
    nav->popViewControllerAnimated(animated);
    return true;
}

bool UIViewController::popToRootIfOnTop(bool animated)
{
    UINavigationController* nav = navigationController();
    if (!nav || nav->topViewController() != this || nav->viewControllers().size() < 2)
        return false;
    nav->popToRootViewControllerAnimated(animated);
    return true;
}

bool UIViewController::popToIfOnTop(UIViewController* below, bool animated)
{
    UINavigationController* nav = navigationController();
    if (!nav || !below || nav->topViewController() != this)
        return false;
    const QList<UIViewController*> stack = nav->viewControllers();
    const qsizetype at = stack.indexOf(below);
    // The target must lie strictly below. In a stack A, B, C with this as C (index 2), A (0) is
    // accepted, while C itself or a screen not in the stack (-1) gives false.
    if (at < 0 || at >= stack.indexOf(this))
        return false;
    nav->popToViewController(below, animated);
    return true;
}

bool UIViewController::popWithScreensAbove(bool animated)
{
    UINavigationController* nav = navigationController();
    if (!nav)
        return false;
    const QList<UIViewController*> stack = nav->viewControllers();
    const qsizetype at = stack.indexOf(this);
    // Covers both a screen that is not in the stack (-1) and the root (0), which has nothing below
    // to return to.
    if (at < 1)
        return false;
    if (at == stack.size() - 1)
        nav->popViewControllerAnimated(animated);
    else
        nav->popToViewController(stack.at(at - 1), animated);
    return true;
}

bool UIViewController::popScreensAbove(bool animated)
{
    UINavigationController* nav = navigationController();
    // False also means there was nothing above to pop, so true tells the caller that a pop was
    // started.
    if (!nav || nav->topViewController() == this || !nav->viewControllers().contains(this))
        return false;
    nav->popToViewController(this, animated);
    return true;
}

void UIViewController::presentNow(UIViewController* ctx, UIViewController* vc, UIViewController* requester,
                                  bool animated, std::function<void()> completion)
{
    UIWindow* win = ctx->isViewLoaded() ? UIWindow::windowOf(ctx->view()) : nullptr;
    // With no window to show it in, vc is deleted if it has no parent or belongs to the context or
    // the requester. The completion does not run.
    if (!win) {
        if (!vc->parent() || vc->parent() == ctx || vc->parent() == requester)
            vc->deleteLater();
        return;
    }
    if (auto* alert = qobject_cast<UIAlertController*>(vc); alert && requester) {
        alert->m_askedBy = requester;
        alert->m_hasAsker = true;
    }
    ctx->m_presented = vc;
    vc->m_presenting = ctx;
    // Ownership passes from the asking screen, which may have adopted it in enqueue(), to the
    // context. A requester that is popped and deleted later does not take the presentation with
    // it.
    vc->setParent(ctx);
    QWidget* v = vc->view();
    v->setParent(win);
    v->setProperty(kFillsWindowProperty, true);
    v->setGeometry(win->rect());
    // Needed even for a view shown before, since QWidget::setParent() hides the widget.
    v->show();
    v->raise();
    const bool full = vc->m_modalStyle == UIModalPresentationStyle::FullScreen;
    // Only a full-screen page makes the context disappear; under any other style the context stays
    // in its appeared state.
    if (full)
        ctx->beginAppearanceTransition(false, animated);
    vc->beginAppearanceTransition(true, animated);
    // The end of the slide comes later, and either screen may have been deleted by then, hence the
    // weak pointers.
    QPointer<UIViewController> guardCtx(ctx), guardVc(vc);
    auto done = [guardCtx, guardVc, full, completion] {
        if (full && guardCtx) {
            // The context's view is hidden only after the slide, as it shows beneath the moving
            // page, and only if that page still exists to take its place.
            if (guardCtx->isViewLoaded() && guardVc)
                guardCtx->view()->hide();
            guardCtx->endAppearanceTransition();
        }
        if (guardVc)
            guardVc->endAppearanceTransition();
        if (completion)
            completion();
    };
    // Only full-screen pages slide, from one window height below up to the top edge. In the other
    // cases done() runs before this returns, even with animated set.
    if (animated && full)
        UIAnimation::slide(v, QPoint(0, win->height()), QPoint(0, 0), kModalMs, done);
    else
        done();
}

// Can be called from either side: a context that presents something closes that, otherwise a
// presented context closes itself. With neither, nothing happens and the completion does not run.
void UIViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion)
{
    UIViewController* ctx = presentationContext();
    UIViewController* presenter = nullptr;
    UIViewController* target = nullptr;
    // The alert shown for the whole app stays up over what remains: a screen under it that
    // closes itself closes itself (not the alert), and a screen closed under it leaves it in place.
    UIViewController* kept = nullptr;
    if (ctx->m_presented && isShownForApp(ctx->m_presented)) {
        // Example: the root presents P, and the app's alert stands over P. Called from a screen in
        // P, kept is the alert, target is P and presenter is the root, over which the alert is
        // linked again below.
        kept = ctx->m_presented;
        if (!ctx->m_presenting)
            return;   // nothing of its own to close: the window's root stays
        presenter = ctx->m_presenting;
        target = ctx;
    } else if (ctx->m_presented) {
        presenter = ctx;
        target = ctx->m_presented;
    } else if (ctx->m_presenting) {
        presenter = ctx->m_presenting;
        target = ctx;
    } else {
        return;
    }
    if (!kept) {
        // The app's alert can also stand higher up, over something the target presents, so the end
        // of the chain is checked too.
        UIViewController* top = target->m_presented;
        while (top && top->m_presented)
            top = top->m_presented;
        if (top && isShownForApp(top))
            kept = top;
    }
    if (kept) {
        // Taken out of what goes, and shown over the presenter that stays.
        if (kept->m_presenting)
            kept->m_presenting->m_presented = nullptr;
        kept->m_presenting = nullptr;
        // Takes it away from its old owner, which is about to be deleted and would delete its
        // child with it.
        kept->setParent(nullptr);
    }
    // Anything the dismissed screen presents goes with it.
    if (target->m_presented)
        target->dismissViewControllerAnimated(false);
    const bool full = target->m_modalStyle == UIModalPresentationStyle::FullScreen;
    // Only this side of the link is cut here. target->m_presenting stays until the dismissal has
    // ended: finishDismiss() reads it to find the presenter, and presentViewController() refuses
    // the screen while it is set.
    presenter->m_presented = nullptr;
    target->beginAppearanceTransition(false, animated);
    // The presenter was hidden when the page had come in, so its view is shown before the slide to
    // be visible beneath it.
    if (full) {
        if (presenter->isViewLoaded())
            presenter->view()->show();
        presenter->beginAppearanceTransition(true, animated);
    }
    if (kept) {
        presenter->m_presented = kept;
        kept->m_presenting = presenter;
        kept->setParent(presenter);
        // Puts the alert back above the presenter's view, which may just have been shown.
        if (kept->isViewLoaded())
            kept->view()->raise();
    }
    finishDismiss(target, full, std::move(completion));
    Q_UNUSED(animated);
}

// Ends the dismissal, after the slide or at once. Both appearance changes are completed before the
// completion runs, and the dismissed screen is then due for deletion, so it cannot be kept and
// presented again.
void UIViewController::finishDismiss(UIViewController* target, bool full, std::function<void()> completion)
{
    QPointer<UIViewController> guardTarget(target), guardPresenter(target->m_presenting);
    auto done = [guardTarget, guardPresenter, full, completion] {
        if (guardTarget) {
            if (guardTarget->isViewLoaded())
                guardTarget->view()->hide();
            guardTarget->endAppearanceTransition();
            guardTarget->m_presenting = nullptr;
            guardTarget->deleteLater();
        }
        if (full && guardPresenter)
            guardPresenter->endAppearanceTransition();
        if (completion)
            completion();
        // What waited for this one comes next, once the handler that ran above has had its
        // say (it may have popped the screen that asked, or presented something of its own).
        playQueueSoon();
    };
    QWidget* v = target->isViewLoaded() ? target->view() : nullptr;
    // The flag was recorded by beginAppearanceTransition() on the target just before this call.
    const bool animated = target->m_lastAnimated;
    if (v && animated && full && v->parentWidget())
        UIAnimation::slide(v, v->pos(), QPoint(0, v->parentWidget()->height()), kModalMs, done);
    else
        done();
}

// Follows what the user sees to its end. A presentation is tried before a container's own top,
// because it stands over the whole container: a tab controller holding a stack of A and B gives B,
// or the alert when the tab controller presents one. An empty container is returned itself, and a
// null root gives null.
UIViewController* UIViewController::topMostViewController(UIViewController* root)
{
    UIViewController* vc = root;
    while (vc) {
        if (vc->m_presented) {
            vc = vc->m_presented;
            continue;
        }
        if (auto* nav = qobject_cast<UINavigationController*>(vc)) {
            if (nav->topViewController()) {
                vc = nav->topViewController();
                continue;
            }
        }
        if (auto* tab = qobject_cast<UITabBarController*>(vc)) {
            if (tab->selectedViewController()) {
                vc = tab->selectedViewController();
                continue;
            }
        }
        break;
    }
    return vc;
}

#include "moc_UIViewController.cpp"
