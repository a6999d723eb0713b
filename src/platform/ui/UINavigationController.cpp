#include "platform/ui/UINavigationController.h"

#include "platform/ui/UIAnimationUtil.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/LabelElision.h"
#include "platform/ui/UINavigationItem.h"
#include "platform/ui/UITabBarController.h"
#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kPushMs = 300;
constexpr int kItemHeight = UIMetrics::kNavigationBarHeight;

QPixmap backChevron(const QColor& color)
{
    QPixmap pm(QSize(26, 44) * 2);
    pm.setDevicePixelRatio(2);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    QPainterPath path;
    path.moveTo(16, 12);
    path.lineTo(6, 22);
    path.lineTo(16, 32);
    p.drawPath(path);
    return pm;
}

void tintBarButton(UIButton* b, const QColor& tint)
{
    b->setTitleColor(tint);
    QColor disabled = tint;
    disabled.setAlphaF(0.4);
    b->setTitleColor(disabled, UIControlState::Disabled);
}
} // namespace

// ---- UINavigationBar -------------------------------------------------------------------

UINavigationBar::UINavigationBar(QWidget* parent) : QWidget(parent)
{
    m_titleFont = UIFont::boldSystemFontOfSize(17);
    m_titleLabel = new QLabel(this);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setFont(m_titleFont);
    m_titleLabel->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A title wider than the room between the items is cut with "…" by design.
    LabelElision::allow(m_titleLabel);
    m_barTint = QColor(247, 247, 247);
    m_tint = QColor(0, 122, 255);
}

void UINavigationBar::setBarTintColor(const QColor& c)
{
    m_barTint = c;
    update();
}

void UINavigationBar::setTintColor(const QColor& c)
{
    m_tint = c;
    // Bar buttons made before the change take the new tint too (a screen often styles its
    // navigation controller's bar after its root screen has put its items there).
    if (auto* back = qobject_cast<UIButton*>(m_backButton)) {
        back->setImage(backChevron(m_tint));
        tintBarButton(back, m_tint);
    }
    for (auto it = m_itemButtons.cbegin(); it != m_itemButtons.cend(); ++it) {
        const QColor own = it.value() ? it.value()->tintColor() : QColor();
        tintBarButton(it.key(), own.isValid() ? own : m_tint);
    }
    if (m_item)
        relayout();
}

void UINavigationBar::setTitleTextAttributes(const QFont& font, const QColor& color)
{
    m_titleFont = font;
    m_titleColor = color;
    relayout();
}

QColor UINavigationBar::titleColor() const
{
    if (m_titleColor.isValid())
        return m_titleColor;
    return m_style == UIBarStyle::Black ? Qt::white : Qt::black;
}

void UINavigationBar::setTranslucent(bool t)
{
    m_translucent = t;
    update();
}

void UINavigationBar::setBarStyle(UIBarStyle s)
{
    if (s == UIBarStyle::Black && m_style != s && m_barTint == QColor(247, 247, 247))
        m_barTint = QColor(0, 0, 0);
    m_style = s;
    relayout();
    update();
}

void UINavigationBar::setBackgroundImage(const QPixmap& image)
{
    m_background = image;
    update();
}

void UINavigationBar::setShadowHidden(bool hidden)
{
    m_shadowHidden = hidden;
    update();
}

void UINavigationBar::setAppearanceShadowHidden(bool hidden)
{
    s_appearanceShadowHidden = hidden;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* bar = qobject_cast<UINavigationBar*>(w))
            bar->update();
}

QString UINavigationBar::titleText() const
{
    return m_item ? m_item->title() : QString();
}

QString UINavigationBar::shownTitleText() const
{
    return m_titleLabel->isVisible() ? m_titleLabel->text() : QString();
}

QRect UINavigationBar::shownTitleRect() const
{
    return m_titleLabel->isVisible() ? m_titleLabel->geometry() : QRect();
}

void UINavigationBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QColor bg = m_barTint;
    if (m_translucent)
        bg.setAlphaF(bg.alphaF() * 0.96);
    p.fillRect(rect(), bg);
    if (!m_background.isNull())
        p.drawPixmap(rect(), m_background);
    if (isShadowShown())
        p.fillRect(QRect(0, height() - 1, width(), 1), QColor(0, 0, 0, 60));
}

void UINavigationBar::resizeEvent(QResizeEvent*) { relayout(); }

QWidget* UINavigationBar::shownWidgetFor(const UIBarButtonItem* item) const
{
    if (!item) return nullptr;
    for (QWidget* w : m_leftWidgets + m_rightWidgets) {
        if (w == item->customView()) return w;
        if (auto* button = qobject_cast<UIButton*>(w); button && m_itemButtons.value(button) == item) return w;
    }
    return nullptr;
}

QWidget* UINavigationBar::widgetFor(UIBarButtonItem* item)
{
    if (QWidget* custom = item->customView()) {
        custom->setParent(this);
        if (custom->size().isEmpty())
            custom->resize(custom->sizeHint());
        custom->show();
        return custom;
    }
    auto* b = new UIButton(this);
    b->setTitle(item->title());
    b->setTitleFont(UIFont::systemFontOfSize(16));
    tintBarButton(b, item->tintColor().isValid() ? item->tintColor() : m_tint);
    if (!item->image().isNull())
        b->setImage(item->image());
    b->setEnabled(item->isEnabled());
    QPointer<UIBarButtonItem> guard(item);
    b->addTarget(item, [guard] {
        if (guard)
            guard->trigger();
    });
    b->resize(qMax(44, b->sizeHint().width()), kItemHeight);
    b->show();
    m_ownWidgets << b;
    m_itemButtons.insert(b, item);
    return b;
}

void UINavigationBar::showItem(UINavigationItem* item, const QString& backTitle, bool backMayShorten,
                               bool showBack, std::function<void()> backAction)
{
    // Take back the custom views of the item shown before; they belong to their items.
    for (QWidget* w : std::as_const(m_leftWidgets) + m_rightWidgets) {
        if (!m_ownWidgets.contains(w)) {
            w->hide();
            w->setParent(nullptr);
        }
    }
    if (m_titleView && m_titleView->parent() == this) {
        m_titleView->hide();
        m_titleView->setParent(nullptr);
    }
    qDeleteAll(m_ownWidgets);
    m_ownWidgets.clear();
    m_itemButtons.clear();
    m_leftWidgets.clear();
    m_rightWidgets.clear();
    m_backButton = nullptr;
    m_titleView = nullptr;
    disconnect(m_itemConn);
    m_item = item;
    if (!item) {
        relayout();
        return;
    }
    if (showBack) {
        auto* b = new UIButton(this);
        b->setImage(backChevron(m_tint));
        b->setTitle(backTitle);
        tintBarButton(b, m_tint);
        b->setTitleFont(UIFont::systemFontOfSize(16));
        b->setContentHorizontalAlignment(Qt::AlignLeft);
        b->addTarget(this, [backAction] { backAction(); });
        if (backMayShorten && b->sizeHint().width() > backButtonRoom(item))
            b->setTitle(QStringLiteral("返回"));
        b->resize(qMax(60, b->sizeHint().width()), kItemHeight);
        b->show();
        m_ownWidgets << b;
        m_leftWidgets << b;
        m_backButton = b;
    }
    for (UIBarButtonItem* i : item->leftBarButtonItems())
        m_leftWidgets << widgetFor(i);
    for (UIBarButtonItem* i : item->rightBarButtonItems())
        m_rightWidgets << widgetFor(i);
    if (QWidget* tv = item->titleView()) {
        tv->setParent(this);
        if (tv->size().isEmpty())
            tv->resize(tv->sizeHint());
        tv->show();
        m_titleView = tv;
    }
    QPointer<UINavigationItem> guard(item);
    m_itemConn = connect(item, &UINavigationItem::changed, this, [this, guard, backTitle, backMayShorten, showBack, backAction] {
        if (guard && guard == m_item)
            showItem(guard, backTitle, backMayShorten,
                     showBack && guard->leftBarButtonItems().isEmpty() && !guard->hidesBackButton(), backAction);
    });
    relayout();
}

int UINavigationBar::backButtonRoom(const UINavigationItem* item) const
{
    // The title stays centred on the bar: the back button has the half left of it.
    const int barWidth = width() > 0 ? width() : UIMetrics::kScreenWidth;
    const int titleWidth = item->titleView() ? item->titleView()->width()
                                             : QFontMetrics(m_titleFont).horizontalAdvance(item->title());
    return (barWidth - titleWidth) / 2 - 8 - 6;
}

void UINavigationBar::relayout()
{
    const int top = height() - kItemHeight;
    int x = 8;
    for (QWidget* w : std::as_const(m_leftWidgets)) {
        w->move(x, top + (kItemHeight - w->height()) / 2);
        x += w->width() + 4;
    }
    int right = width() - 8;
    for (QWidget* w : std::as_const(m_rightWidgets)) {
        right -= w->width();
        w->move(right, top + (kItemHeight - w->height()) / 2);
        right -= 4;
    }
    const int side = qMax(x, width() - right);
    const QRect titleRect(side, top, qMax(0, width() - 2 * side), kItemHeight);
    if (m_titleView) {
        m_titleView->move(titleRect.center().x() - m_titleView->width() / 2 + 1,
                          top + (kItemHeight - m_titleView->height()) / 2);
        m_titleLabel->hide();
    } else {
        m_titleLabel->setFont(m_titleFont);
        QPalette pal = m_titleLabel->palette();
        pal.setColor(QPalette::WindowText, titleColor());
        m_titleLabel->setPalette(pal);
        const QString t = m_item ? m_item->title() : QString();
        const QFontMetrics fm(m_titleFont);
        QRect rect = titleRect;
        const int wanted = fm.horizontalAdvance(t);
        if (wanted > titleRect.width()) {
            // Too wide for the room centred on the bar: the title takes the whole room between
            // the items, as near the centre as it fits, and is cut short only beyond that.
            const int room = qMax(0, right - x);
            const int w = qMin(wanted, room);
            const int left = qBound(x, width() / 2 - w / 2, x + room - w);
            rect = QRect(left, top, w, kItemHeight);
        }
        m_titleLabel->setText(fm.elidedText(t, Qt::ElideRight, rect.width()));
        LabelElision::setWholeText(m_titleLabel, t);
        m_titleLabel->setGeometry(rect);
        m_titleLabel->show();
    }
}

// ---- UINavigationController -------------------------------------------------------------

struct UINavigationController::Transition {
    QPointer<UIViewController> from, to;
    QList<QPointer<UIViewController>> removed;
    bool appearance = false;
    bool forward = false;
    bool sliding = false;   // the animation runs (the screens' own hooks have been called)
    bool done = false;
};

UINavigationController::UINavigationController(UIViewController* root, QObject* parent)
    : UIViewController(parent)
{
    if (root)
        setViewControllers({root});
}

UINavigationController::~UINavigationController()
{
    delete m_transition;
    // A bar styled before the view ever loaded belongs to no view yet.
    if (m_bar && !m_bar->parentWidget())
        delete m_bar.data();
}

void UINavigationController::loadView()
{
    auto* v = new QWidget;
    v->resize(UIMetrics::kScreenWidth, UIMetrics::kScreenHeight);
    v->setAutoFillBackground(true);
    QPalette pal = v->palette();
    pal.setColor(QPalette::Window, Qt::white);
    v->setPalette(pal);
    m_content = new QWidget(v);
    if (!m_bar)
        m_bar = new UINavigationBar;
    m_bar->setParent(v);
    setView(v);
    if (UIViewController* top = topViewController()) {
        top->view()->setParent(m_content);
        top->view()->show();
    }
    layoutContent();
    refreshBar();
}

UINavigationBar* UINavigationController::navigationBar()
{
    // The bar is there before the view, as on the phone: styling the bar of a tab that is not
    // shown yet loads neither the stack's view nor its top screen's.
    if (!m_bar) {
        m_bar = new UINavigationBar;
        refreshBar();
    }
    return m_bar;
}

bool UINavigationController::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == view() && e->type() == QEvent::Resize)
        layoutContent();
    return UIViewController::eventFilter(watched, e);
}

QRect UINavigationController::contentRect() const
{
    const int top = m_barHidden ? 0 : UIMetrics::kTopBarHeight;
    QWidget* v = const_cast<UINavigationController*>(this)->view();
    return QRect(0, top, v->width(), qMax(0, v->height() - top));
}

void UINavigationController::layoutContent()
{
    if (!isViewLoaded() || !m_content)
        return;
    m_bar->setGeometry(0, 0, view()->width(), UIMetrics::kTopBarHeight);
    m_bar->setVisible(!m_barHidden);
    m_bar->raise();
    const QRect cr = contentRect();
    m_content->setGeometry(cr);
    for (const auto& vc : std::as_const(m_stack))
        if (vc && vc->isViewLoaded() && vc->view()->parentWidget() == m_content)
            vc->view()->setGeometry(QRect(QPoint(vc->view()->x(), 0), cr.size()));
}

void UINavigationController::setNavigationBarHidden(bool hidden, bool animated)
{
    m_barHidden = hidden;
    layoutContent();
}

QList<UIViewController*> UINavigationController::viewControllers() const
{
    QList<UIViewController*> out;
    for (const auto& vc : m_stack)
        if (vc)
            out << vc.data();
    return out;
}

UIViewController* UINavigationController::topViewController() const
{
    for (int i = int(m_stack.size()) - 1; i >= 0; --i)
        if (m_stack[i])
            return m_stack[i];
    return nullptr;
}

UIViewController* UINavigationController::visibleViewController() const
{
    if (UIViewController* p = presentedViewController())
        return p;
    return topViewController();
}

QList<UIViewController*> UINavigationController::childrenInView() const
{
    UIViewController* top = topViewController();
    return top ? QList<UIViewController*>{top} : QList<UIViewController*>{};
}

UIStatusBarStyle UINavigationController::preferredStatusBarStyle() const
{
    return m_bar && m_bar->barStyle() == UIBarStyle::Black ? UIStatusBarStyle::LightContent
                                                           : UIStatusBarStyle::Default;
}

void UINavigationController::refreshBar()
{
    if (!m_bar)
        return;
    UIViewController* top = topViewController();
    if (!top) {
        m_bar->showItem(nullptr, {}, false, false, {});
        return;
    }
    const auto vcs = viewControllers();
    UINavigationItem* item = top->navigationItem();
    // The back button names the screen below (its own back item, else its title), as the
    // phone does; a title too long for the bar gives way to "返回".
    QString backTitle = QStringLiteral("返回");
    bool mayShorten = false;
    if (vcs.size() > 1) {
        UIViewController* below = vcs[vcs.size() - 2];
        if (UIBarButtonItem* back = below->navigationItem()->backBarButtonItem()) {
            backTitle = back->title();
        } else if (!below->navigationItem()->title().isEmpty()) {
            backTitle = below->navigationItem()->title();
            mayShorten = true;
        }
    }
    const bool showBack = vcs.size() > 1 && !item->hidesBackButton() && item->leftBarButtonItems().isEmpty();
    QPointer<UINavigationController> self(this);
    m_bar->showItem(item, backTitle, mayShorten, showBack, [self] {
        if (self)
            self->popViewControllerAnimated(true);
    });
}

void UINavigationController::notifyTabBar()
{
    if (UITabBarController* tab = tabBarController())
        tab->updateTabBarVisibility();
}

void UINavigationController::setViewControllers(const QList<UIViewController*>& vcs, bool animated)
{
    if (m_transition)
        finishTransition();
    UIViewController* oldTop = topViewController();
    QList<QPointer<UIViewController>> removed;
    for (const auto& vc : std::as_const(m_stack))
        if (vc && !vcs.contains(vc.data()))
            removed << vc;
    m_stack.clear();
    for (UIViewController* vc : vcs) {
        if (!vc)
            continue;
        vc->setParentVC(this);
        vc->m_bottomBarHiddenWhenPushed = !m_stack.isEmpty() && (hidesBottomBar() || vc->hidesBottomBarWhenPushed());
        m_stack << vc;
    }
    transition(oldTop, topViewController(), true, animated && oldTop, removed);
}

void UINavigationController::pushViewController(UIViewController* vc, bool animated)
{
    if (!vc || m_stack.contains(QPointer<UIViewController>(vc)))
        return;
    if (m_transition)
        finishTransition();
    UIViewController* from = topViewController();
    vc->setParentVC(this);
    // The bar stays as it was when this screen came: a screen that clears its own flag after
    // pushing another one does not bring the tab bar back when it is returned to.
    vc->m_bottomBarHiddenWhenPushed = hidesBottomBar() || vc->hidesBottomBarWhenPushed();
    m_stack << vc;
    transition(from, vc, true, animated, {});
}

bool UINavigationController::hidesBottomBar() const
{
    const auto vcs = viewControllers();
    for (int i = 0; i < vcs.size(); ++i)
        if (vcs[i]->hidesBottomBarWhenPushed() || (i > 0 && vcs[i]->m_bottomBarHiddenWhenPushed))
            return true;
    return false;
}

UIViewController* UINavigationController::popViewControllerAnimated(bool animated)
{
    if (m_transition)
        finishTransition();
    const auto vcs = viewControllers();
    if (vcs.size() < 2)
        return nullptr;
    const auto popped = popToViewController(vcs[vcs.size() - 2], animated);
    return popped.isEmpty() ? nullptr : popped.last();
}

QList<UIViewController*> UINavigationController::popToRootViewControllerAnimated(bool animated)
{
    const auto vcs = viewControllers();
    if (vcs.isEmpty())
        return {};
    return popToViewController(vcs.first(), animated);
}

QList<UIViewController*> UINavigationController::popToViewController(UIViewController* target, bool animated)
{
    if (m_transition)
        finishTransition();
    const auto vcs = viewControllers();
    const int idx = int(vcs.indexOf(target));
    if (idx < 0 || idx == vcs.size() - 1)
        return {};
    UIViewController* from = vcs.last();
    QList<UIViewController*> popped = vcs.mid(idx + 1);
    QList<QPointer<UIViewController>> removed;
    for (UIViewController* p : popped)
        removed << p;
    m_stack.clear();
    for (int i = 0; i <= idx; ++i)
        m_stack << vcs[i];
    transition(from, target, false, animated, removed);
    return popped;
}

void UINavigationController::transition(UIViewController* from, UIViewController* to, bool forward,
                                        bool animated, QList<QPointer<UIViewController>> removed)
{
    refreshBar();
    notifyTabBar();
    if (!isViewLoaded() || from == to) {
        for (const auto& r : removed)
            if (r) {
                r->setParentVC(nullptr);
                r->deleteLater();
            }
        return;
    }
    const bool inView = isAppearing();
    auto* t = new Transition;
    t->from = from;
    t->to = to;
    t->removed = removed;
    t->appearance = inView;
    t->forward = forward;
    m_transition = t;
    // Loading the screen may hide a bar (a chat hides the tab bar as it loads): the frame is
    // taken afterwards.
    QWidget* tv = to ? to->view() : nullptr;
    const QRect cr = contentRect();
    if (to) {
        tv->setParent(m_content);
        tv->setGeometry(QRect(QPoint(0, 0), cr.size()));
        tv->show();
        if (forward)
            tv->raise();
        else if (from && from->isViewLoaded())
            from->view()->raise();
    }
    if (inView) {
        if (from)
            from->beginAppearanceTransition(false, animated);
        if (to)
            to->beginAppearanceTransition(true, animated);
    }
    if (!animated || !from || !to || UIAnimation::duration(kPushMs) == 0) {
        finishTransition();
        return;
    }
    QPointer<UINavigationController> self(this);
    auto finish = [self, t] {
        if (self && self->m_transition == t)
            self->finishTransition();
    };
    t->sliding = true;
    if (forward)
        UIAnimation::slide(to->view(), QPoint(cr.width(), 0), QPoint(0, 0), kPushMs, finish);
    else
        UIAnimation::slide(from->view(), QPoint(0, 0), QPoint(cr.width(), 0), kPushMs, finish);
}

void UINavigationController::finishTransition()
{
    Transition* t = m_transition;
    if (!t)
        return;
    m_transition = nullptr;
    if (t->to && t->to->isViewLoaded())
        t->to->view()->move(0, 0);
    if (t->from && t->from->isViewLoaded() && t->from != t->to) {
        t->from->view()->hide();
        t->from->view()->move(0, 0);
    }
    if (t->appearance) {
        if (t->from)
            t->from->endAppearanceTransition();
        if (t->to)
            t->to->endAppearanceTransition();
    }
    for (const auto& r : std::as_const(t->removed))
        if (r) {
            r->setParentVC(nullptr);
            r->deleteLater();
        }
    delete t;
}

#include "moc_UINavigationController.cpp"
