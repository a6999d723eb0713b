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

bool UIViewController::isShownForApp(const UIViewController* vc)
{
    const auto* alert = qobject_cast<const UIAlertController*>(vc);
    return alert && !alert->m_hasAsker;
}

UIViewController::UIViewController(QObject* parent) : QObject(parent) { ++g_liveScreens; }

UIViewController::~UIViewController()
{
    --g_liveScreens;
    if (m_view)
        delete m_view.data();
}

int UIViewController::liveCount() { return g_liveScreens.load(); }

QWidget* UIViewController::view()
{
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
    if (watched == m_view && e->type() == QEvent::Resize)
        viewWillLayoutSubviews();
    return QObject::eventFilter(watched, e);
}

void UIViewController::setTitle(const QString& title)
{
    const bool changed = m_title != title;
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
        m_tabBarItem = new UITabBarItem(this);
        m_tabBarItem->setTitle(m_title);
    }
    return m_tabBarItem;
}

QList<UIViewController*> UIViewController::childViewControllers() const
{
    QList<UIViewController*> out;
    for (const auto& c : m_children)
        if (c)
            out << c.data();
    return out;
}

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

QList<UIViewController*> UIViewController::childrenInView() const { return childViewControllers(); }

void UIViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    if (appearing) {
        if (m_appearState == Appearing || m_appearState == Appeared)
            return;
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

void UIViewController::endAppearanceTransition()
{
    if (m_appearState == Appearing) {
        m_appearState = Appeared;
        viewDidAppear(m_lastAnimated);
        // On top again: what waited for it (an alert, a failure's text) shows, once the
        // containers have settled.
        if (m_waiting.vc || !m_onTopAgain.isEmpty()) {
            QPointer<UIViewController> self(this);
            QTimer::singleShot(0, this, [self] {
                if (self)
                    self->runOnTopAgain();
            });
        }
    } else if (m_appearState == Disappearing) {
        m_appearState = Disappeared;
        viewDidDisappear(m_lastAnimated);
    } else {
        return;
    }
    for (UIViewController* c : childrenInView())
        c->endAppearanceTransition();
}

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
    QList<UIViewController*> out;
    for (const Pending& p : m_pending)
        if (p.vc)
            out << p.vc.data();
    return out;
}

bool UIViewController::isInViewHierarchy() const
{
    const UIViewController* vc = this;
    while (UIViewController* parent = vc->m_parentVC) {
        // A popped screen keeps its parent until its transition has ended; a covered one keeps
        // it for good: only the top of the stack (or the selected tab) is in the view.
        if (auto* nav = qobject_cast<UINavigationController*>(parent)) {
            if (nav->topViewController() != vc)
                return false;
        } else if (auto* tabs = qobject_cast<UITabBarController*>(parent)) {
            if (tabs->selectedViewController() != vc)
                return false;
        } else if (!parent->childrenInView().contains(const_cast<UIViewController*>(vc))) {
            return false;
        }
        vc = parent;
    }
    if (vc->m_presenting)
        return vc->m_presenting->presentedViewController() == vc && vc->m_presenting->isInViewHierarchy();
    if (!vc->isViewLoaded())
        return false;
    // A screen's view can outlive its removal for a moment (deleted later): the context counts
    // only while it is the window's root.
    UIWindow* win = UIWindow::windowOf(vc->m_view);
    return win && win->rootViewController() == vc;
}

bool UIViewController::isAttached() const
{
    const UIViewController* vc = this;
    while (UIViewController* parent = vc->m_parentVC) {
        // A popped screen keeps its parent until its transition has ended, but no longer stands
        // among the container's screens.
        auto* self = const_cast<UIViewController*>(vc);
        if (auto* nav = qobject_cast<UINavigationController*>(parent)) {
            if (!nav->viewControllers().contains(self))
                return false;
        } else if (auto* tabs = qobject_cast<UITabBarController*>(parent)) {
            if (!tabs->viewControllers().contains(self))
                return false;
        } else if (!parent->childViewControllers().contains(self)) {
            return false;
        }
        vc = parent;
    }
    if (vc->m_presenting)
        return vc->m_presenting->presentedViewController() == vc && vc->m_presenting->isAttached();
    if (!vc->isViewLoaded())
        return false;
    UIWindow* win = UIWindow::windowOf(vc->m_view);
    return win && win->rootViewController() == vc;
}

bool UIViewController::keepUntilOnTop(Pending& p)
{
    UIViewController* requester = p.requester;
    if (!p.vc || !requester || !qobject_cast<UIAlertController*>(p.vc) || !requester->isAttached())
        return false;
    // One alert waits per screen: the latest says what is true now.
    if (requester->m_waiting.vc && requester->m_waiting.vc != p.vc)
        requester->m_waiting.vc->deleteLater();
    p.vc->setParent(requester);   // goes with the screen, should it leave
    requester->m_waiting = std::move(p);
    return true;
}

void UIViewController::doWhenOnTopAgain(std::function<void()> action)
{
    if (action)
        m_onTopAgain << std::move(action);
}

void UIViewController::runOnTopAgain()
{
    presentWaiting();
    // It may only have appeared for a moment on the way (a transition): then they keep waiting.
    if (!isInViewHierarchy())
        return;
    const QList<std::function<void()>> actions = std::exchange(m_onTopAgain, {});
    for (const std::function<void()>& action : actions)
        action();
}

void UIViewController::presentWaiting()
{
    Pending waiting = std::exchange(m_waiting, Pending{});
    if (!waiting.vc)
        return;
    waiting.vc->setParent(nullptr);
    presentViewController(waiting.vc, waiting.animated, std::move(waiting.completion));
}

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
    // A reply that reaches a screen which has left shows nothing there; the alert of a screen
    // that is only covered waits for it.
    if (!isInViewHierarchy()) {
        Pending asked{vc, this, animated, std::move(completion)};
        if (!keepUntilOnTop(asked) && !vc->parent())
            vc->deleteLater();
        return;
    }
    if (ctx->m_presented || !ctx->m_pending.isEmpty()) {
        vc->setParent(ctx);
        ctx->m_pending.append({vc, this, animated, std::move(completion)});
        if (!ctx->m_presented)   // what was up went without a dismissal: the line moves on
            ctx->presentPending();
        return;
    }
    presentNow(ctx, vc, this, animated, std::move(completion));
}

void UIViewController::presentAheadOfWaiting(UIViewController* vc, bool animated)
{
    if (!vc)
        return;
    UIViewController* ctx = presentationContext();
    if (UIViewController* over = ctx->m_presented) {
        over->presentAheadOfWaiting(vc, animated);
        return;
    }
    if (vc->m_presenting || vc == ctx || !isInViewHierarchy()) {
        if (!vc->parent())
            vc->deleteLater();
        return;
    }
    presentNow(ctx, vc, nullptr, animated, {});
}

bool UIViewController::canShowViewController() const
{
    const UIViewController* over = presentationContext()->m_presented;
    return navigationController() && isInViewHierarchy()
           && !(over && over->m_modalStyle == UIModalPresentationStyle::FullScreen);
}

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
    if (!nav || nav->topViewController() == this || !nav->viewControllers().contains(this))
        return false;
    nav->popToViewController(this, animated);
    return true;
}

void UIViewController::presentPending()
{
    while (!m_presented && !m_pending.isEmpty()) {
        Pending next = m_pending.takeFirst();
        if (!next.vc)
            continue;
        if (!next.requester || !next.requester->isInViewHierarchy()) {
            UIViewController* vc = next.vc;
            if (!keepUntilOnTop(next))
                vc->deleteLater();
            continue;
        }
        presentNow(this, next.vc, next.requester, next.animated, std::move(next.completion));
    }
}

void UIViewController::presentNow(UIViewController* ctx, UIViewController* vc, UIViewController* requester,
                                  bool animated, std::function<void()> completion)
{
    UIWindow* win = ctx->isViewLoaded() ? UIWindow::windowOf(ctx->view()) : nullptr;
    if (!win) {
        if (!vc->parent() || vc->parent() == ctx)
            vc->deleteLater();
        return;
    }
    if (auto* alert = qobject_cast<UIAlertController*>(vc); alert && requester) {
        alert->m_askedBy = requester;
        alert->m_hasAsker = true;
    }
    ctx->m_presented = vc;
    vc->m_presenting = ctx;
    vc->setParent(ctx);
    QWidget* v = vc->view();
    v->setParent(win);
    v->setProperty(kFillsWindowProperty, true);
    v->setGeometry(win->rect());
    v->show();
    v->raise();
    const bool full = vc->m_modalStyle == UIModalPresentationStyle::FullScreen;
    if (full)
        ctx->beginAppearanceTransition(false, animated);
    vc->beginAppearanceTransition(true, animated);
    QPointer<UIViewController> guardCtx(ctx), guardVc(vc);
    auto done = [guardCtx, guardVc, full, completion] {
        if (full && guardCtx) {
            if (guardCtx->isViewLoaded() && guardVc)
                guardCtx->view()->hide();
            guardCtx->endAppearanceTransition();
        }
        if (guardVc)
            guardVc->endAppearanceTransition();
        if (completion)
            completion();
    };
    if (animated && full)
        UIAnimation::slide(v, QPoint(0, win->height()), QPoint(0, 0), kModalMs, done);
    else
        done();
}

void UIViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion)
{
    UIViewController* ctx = presentationContext();
    UIViewController* presenter = nullptr;
    UIViewController* target = nullptr;
    // The alert shown for the whole app stays up over what remains: a screen under it that
    // closes itself closes itself (not the alert), and a screen closed under it leaves it in place.
    UIViewController* kept = nullptr;
    if (ctx->m_presented && isShownForApp(ctx->m_presented)) {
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
        kept->setParent(nullptr);
    }
    // Anything the dismissed screen presents goes with it.
    if (target->m_presented)
        target->dismissViewControllerAnimated(false);
    const bool full = target->m_modalStyle == UIModalPresentationStyle::FullScreen;
    presenter->m_presented = nullptr;
    target->beginAppearanceTransition(false, animated);
    if (full) {
        if (presenter->isViewLoaded())
            presenter->view()->show();
        presenter->beginAppearanceTransition(true, animated);
    }
    if (kept) {
        presenter->m_presented = kept;
        kept->m_presenting = presenter;
        kept->setParent(presenter);
        if (kept->isViewLoaded())
            kept->view()->raise();
    }
    finishDismiss(target, full, std::move(completion));
    Q_UNUSED(animated);
}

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
        if (guardPresenter)
            QTimer::singleShot(0, guardPresenter.data(), [guardPresenter] {
                if (guardPresenter)
                    guardPresenter->presentPending();
            });
    };
    QWidget* v = target->isViewLoaded() ? target->view() : nullptr;
    const bool animated = target->m_lastAnimated;
    if (v && animated && full && v->parentWidget())
        UIAnimation::slide(v, v->pos(), QPoint(0, v->parentWidget()->height()), kModalMs, done);
    else
        done();
}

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
