/*
 * Shows one child controller at a time above a painted row of tabs. UITabBar computes each tab's
 * layout, paints it and turns a mouse release into tabTapped; the controller answers by asking the
 * should-select handler, swapping the child views inside m_content and calling the did-select
 * handler. Children and selection may be set before the view exists, in which case loadView()
 * picks them up. Changes of selection end in updateTabBarVisibility(), which also sizes the child
 * now shown.
 */
#include "platform/ui/UITabBarController.h"
#include "platform/ui/UIImage.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UINavigationController.h"
#include <QEvent>
#include <QMouseEvent>
#include <QPainter>

UITabBar::UITabBar(QWidget* parent) : QWidget(parent) {}

void UITabBar::setItems(const QList<UITabBarItem*>& items)
{
    m_items.clear();
    for (UITabBarItem* i : items) {
        m_items << i;
        // The unique connection keeps an item passed in again by a later setItems() from
        // triggering several repaints per change.
        connect(i, &UITabBarItem::changed, this, qOverload<>(&QWidget::update), Qt::UniqueConnection);
    }
    update();
}

QList<UITabBarItem*> UITabBar::items() const
{
    QList<UITabBarItem*> out;
    for (const auto& i : m_items)
        out << i.data();
    return out;
}

QRect UITabBar::tabRect(int i) const
{
    // At least 1, so an empty bar does not divide by zero. The last tab takes what the division
    // leaves over: 375 wide with 4 tabs gives 93, 93, 93 and 96.
    const int n = qMax(1, int(m_items.size()));
    const int w = width() / n;
    return QRect(i * w, 0, i == n - 1 ? width() - i * w : w, height());
}

UITabBar::TabLayout UITabBar::tabLayout(int i) const
{
    TabLayout look;
    // value() gives null for an index out of range, and a destroyed item reads as null too; both
    // get an empty layout.
    UITabBarItem* item = m_items.value(i);
    if (!item)
        return look;
    const QRect r = tabRect(i);
    // Centres the 25 wide picture: a tab spanning 0 to 92 has its centre at 46, so the picture
    // covers 34 to 58.
    look.image = QRect(r.center().x() - 12, 6, 25, 25);
    look.title.text = look.title.whole = item->title();
    look.title.font = UIFont::systemFontOfSize(10);
    look.title.rect = QRect(r.x(), 33, r.width(), 14);
    look.title.flags = Qt::AlignCenter;
    look.title.clip = rect();
    look.title.ownSize = true;
    if (!item->badgeValue().isEmpty()) {
        look.badgeText.text = look.badgeText.whole = item->badgeValue();
        look.badgeText.font = UIFont::systemFontOfSize(12);
        // Never narrower than the badge is high, so with the corner radius of 9 a short value sits
        // in a circle. Text 6 wide gives 18, text 20 wide gives 30.
        const int bw = qMax(18, QFontMetrics(look.badgeText.font).horizontalAdvance(item->badgeValue()) + 10);
        // Overlaps the picture's right edge: with the picture ending at 58 the badge starts at 54.
        look.badge = QRect(look.image.right() - 4, 2, bw, 18);
        look.badgeText.rect = look.badge;
        look.badgeText.flags = Qt::AlignCenter;
        look.badgeText.clip = rect();
        look.badgeText.ownSize = true;
    }
    return look;
}

// Built from the same tabLayout() as paintEvent(), so the reported places match the painted ones.
// Tabs without a title or badge add no run for it.
QList<UIDrawnTextRun> UITabBar::drawnTextRuns() const
{
    QList<UIDrawnTextRun> runs;
    for (int i = 0; i < m_items.size(); ++i) {
        const TabLayout look = tabLayout(i);
        if (!look.title.text.isEmpty())
            runs << look.title;
        if (!look.badge.isEmpty())
            runs << look.badgeText;
    }
    return runs;
}

void UITabBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), m_barTint);
    p.fillRect(QRect(0, 0, width(), 1), QColor(0, 0, 0, 50));
    for (int i = 0; i < m_items.size(); ++i) {
        UITabBarItem* item = m_items[i];
        if (!item)
            continue;
        const TabLayout look = tabLayout(i);
        // A selected tab without a selected picture falls back to its plain one, still drawn in
        // the tint.
        const bool sel = i == m_selected;
        const QColor c = sel ? m_tint : m_unselectedTint;
        // Tab pictures are templates, drawn in the colour of their title: the tint when selected,
        // the unselected grey otherwise.
        const QPixmap img = sel && !item->selectedImage().isNull() ? item->selectedImage() : item->image();
        if (!img.isNull())
            p.drawPixmap(look.image, UIImage::imageWithTintColor(img, c));
        p.setPen(c);
        p.setFont(look.title.font);
        p.drawText(look.title.rect, look.title.flags, look.title.text);
        if (!look.badge.isEmpty()) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 59, 48));
            p.drawRoundedRect(look.badge, 9, 9);
            p.setPen(Qt::white);
            p.setFont(look.badgeText.font);
            p.drawText(look.badgeText.rect, look.badgeText.flags, look.badgeText.text);
        }
    }
}

// Accepting keeps the press from going on to the parent widget; the choice of a tab waits for the
// release.
void UITabBar::mousePressEvent(QMouseEvent* e) { e->accept(); }

// The tab under the release point counts, wherever the press began. It returns right after the
// signal, since a slot may have replaced the items the loop runs over.
void UITabBar::mouseReleaseEvent(QMouseEvent* e)
{
    for (int i = 0; i < m_items.size(); ++i)
        if (tabRect(i).contains(e->position().toPoint())) {
            emit tabTapped(i);
            return;
        }
}

UITabBarController::UITabBarController(QObject* parent) : UIViewController(parent) {}

void UITabBarController::loadView()
{
    auto* v = new QWidget;
    v->resize(UIMetrics::kScreenWidth, UIMetrics::kScreenHeight);
    m_content = new QWidget(v);
    m_tabBar = new UITabBar(v);
    // Only taps go through the two handlers; setSelectedIndex() called from code asks and tells
    // neither. Tapping the tab already selected changes nothing but still calls the did-select
    // handler.
    connect(m_tabBar, &UITabBar::tabTapped, this, [this](int i) {
        UIViewController* vc = i < m_vcs.size() ? m_vcs[i].data() : nullptr;
        if (!vc || (m_shouldSelect && !m_shouldSelect(vc)))
            return;
        setSelectedIndex(i);
        if (m_didSelect)
            m_didSelect(vc);
    });
    setView(v);
    QList<UITabBarItem*> items;
    for (const auto& vc : std::as_const(m_vcs))
        if (vc)
            items << vc->tabBarItem();
    m_tabBar->setItems(items);
    m_tabBar->setSelectedIndex(m_selected);
    if (UIViewController* sel = selectedViewController()) {
        // Qt hides a widget when it moves to a new parent, so show() has to follow.
        sel->view()->setParent(m_content);
        sel->view()->show();
    }
    updateTabBarVisibility();
}

UITabBar* UITabBarController::tabBar()
{
    // Asking for the view runs loadView() if needed, which creates the bar.
    view();
    return m_tabBar;
}

bool UITabBarController::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == view() && e->type() == QEvent::Resize)
        layoutContent();
    return UIViewController::eventFilter(watched, e);
}

void UITabBarController::layoutContent()
{
    // Checked before view() is called, so that a layout request does not itself load the view.
    if (!isViewLoaded() || !m_content)
        return;
    QWidget* v = view();
    const int barH = m_tabBarHidden ? 0 : UIMetrics::kTabBarHeight;
    // The bar keeps its place even while hidden; only the content's height changes. In a view 667
    // high with a 49 high bar the content gets 618, or all 667 when the bar is hidden.
    m_tabBar->setGeometry(0, v->height() - UIMetrics::kTabBarHeight, v->width(), UIMetrics::kTabBarHeight);
    m_tabBar->setVisible(!m_tabBarHidden);
    m_tabBar->raise();
    m_content->setGeometry(0, 0, v->width(), v->height() - barH);
    if (UIViewController* sel = selectedViewController())
        if (sel->isViewLoaded())
            sel->view()->setGeometry(m_content->rect());
}

// Replaces all tabs and selects the first one. Controllers missing from the new list are deleted;
// those in both lists are kept.
void UITabBarController::setViewControllers(const QList<UIViewController*>& vcs)
{
    UIViewController* old = selectedViewController();
    // Read once at the start, so the calls that begin and end a transition stay paired whatever
    // changes in between.
    const bool inView = isOnScreen();
    if (old && inView)
        old->beginAppearanceTransition(false, false);
    if (old && old->isViewLoaded())
        old->view()->hide();
    for (const auto& vc : std::as_const(m_vcs))
        if (vc && !vcs.contains(vc.data())) {
            vc->setParentVC(nullptr);
            // Deferred, because `old` may be one of these and still gets its
            // endAppearanceTransition() below.
            vc->deleteLater();
        }
    m_vcs.clear();
    QList<UITabBarItem*> items;
    for (UIViewController* vc : vcs) {
        vc->setParentVC(this);
        m_vcs << vc;
        items << vc->tabBarItem();
    }
    m_selected = vcs.isEmpty() ? -1 : 0;
    if (old && inView)
        old->endAppearanceTransition();
    // Before loadView() there is no bar; it then builds the items from m_vcs itself.
    if (m_tabBar) {
        m_tabBar->setItems(items);
        m_tabBar->setSelectedIndex(m_selected);
    }
    if (UIViewController* sel = selectedViewController(); sel && isViewLoaded()) {
        sel->view()->setParent(m_content);
        sel->view()->show();
        if (inView) {
            sel->beginAppearanceTransition(true, false);
            sel->endAppearanceTransition();
        }
    }
    updateTabBarVisibility();
}

QList<UIViewController*> UITabBarController::viewControllers() const
{
    QList<UIViewController*> out;
    for (const auto& vc : m_vcs)
        if (vc)
            out << vc.data();
    return out;
}

// Null when there are no tabs (index -1) or when the selected controller has been destroyed.
UIViewController* UITabBarController::selectedViewController() const
{
    return m_selected >= 0 && m_selected < m_vcs.size() ? m_vcs[m_selected].data() : nullptr;
}

void UITabBarController::setSelectedViewController(UIViewController* vc)
{
    const int i = int(viewControllers().indexOf(vc));
    if (i >= 0)
        setSelectedIndex(i);
}

void UITabBarController::setSelectedIndex(int index)
{
    if (index < 0 || index >= m_vcs.size() || index == m_selected)
        return;
    UIViewController* old = selectedViewController();
    UIViewController* next = m_vcs[index];
    m_selected = index;
    if (m_tabBar)
        m_tabBar->setSelectedIndex(index);
    // Without a view the stored index is enough: loadView() shows that controller.
    if (!isViewLoaded()) {
        return;
    }
    const bool inView = isOnScreen();
    // Loads the next view before its appearance begins.
    next->view();
    // Both begin calls come before the swap and both end calls after it, so the controllers hear
    // of the end only once views and layout are final.
    if (inView) {
        if (old)
            old->beginAppearanceTransition(false, false);
        next->beginAppearanceTransition(true, false);
    }
    next->view()->setParent(m_content);
    // Shown before the old view is hidden, so the content area is not left empty in between.
    next->view()->show();
    if (old && old->isViewLoaded())
        old->view()->hide();
    updateTabBarVisibility();
    if (inView) {
        if (old)
            old->endAppearanceTransition();
        next->endAppearanceTransition();
    }
}

QList<UIViewController*> UITabBarController::childrenInView() const
{
    UIViewController* sel = selectedViewController();
    return sel ? QList<UIViewController*>{sel} : QList<UIViewController*>{};
}

// Only a navigation controller can hide the bar; any other selection, or none, shows it. The
// layout runs even when the answer is unchanged, since this is what gives a newly selected view
// its size.
void UITabBarController::updateTabBarVisibility()
{
    bool hide = false;
    if (auto* nav = qobject_cast<UINavigationController*>(selectedViewController()))
        hide = nav->hidesBottomBar();
    m_tabBarHidden = hide;
    layoutContent();
}

#include "moc_UITabBarController.cpp"
