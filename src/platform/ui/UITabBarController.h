#pragma once
// Tabs at the bottom of the window, one screen per tab (usually a navigation controller).
//
//   auto* tabs = new UITabBarController;
//   home->tabBarItem()->setTitle("主页");
//   home->tabBarItem()->setImage(UIImage::imageNamed("tab_home"));
//   home->tabBarItem()->setSelectedImage(UIImage::imageNamed("tab_home_sel"));
//   tabs->setViewControllers({new UINavigationController(home), ...});
//   tabs->tabBar()->setTintColor(QColor("#00bb9c"));   // selected title/picture colour
// Tab pictures are templates: their shape is drawn in the selected tint or the unselected grey
// (unselectedItemTintColor), as the titles are.
//   chat->tabBarItem()->setBadgeValue("3");             // empty text hides the badge
//   tabs->setSelectedIndex(1);
// The tab bar (49 points) hides while the selected navigation controller holds a screen with
// hidesBottomBarWhenPushed.
#include "platform/ui/UIDrawnText.h"
#include "platform/ui/UIViewController.h"
#include <QColor>
#include <QPixmap>

class UITabBarItem : public QObject {
    Q_OBJECT
public:
    explicit UITabBarItem(QObject* parent = nullptr) : QObject(parent) {}
    QString title() const { return m_title; }
    void setTitle(const QString& t) { m_title = t; emit changed(); }
    QPixmap image() const { return m_image; }
    void setImage(const QPixmap& p) { m_image = p; emit changed(); }
    QPixmap selectedImage() const { return m_selectedImage; }
    void setSelectedImage(const QPixmap& p) { m_selectedImage = p; emit changed(); }
    QString badgeValue() const { return m_badge; }
    void setBadgeValue(const QString& b) { m_badge = b; emit changed(); }
signals:
    void changed();

private:
    QString m_title, m_badge;
    QPixmap m_image, m_selectedImage;
};

class UITabBar : public QWidget, public UIDrawnTextSource {
    Q_OBJECT
public:
    explicit UITabBar(QWidget* parent = nullptr);
    QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor& c) { m_tint = c; update(); }
    QColor unselectedItemTintColor() const { return m_unselectedTint; }
    void setUnselectedItemTintColor(const QColor& c) { m_unselectedTint = c; update(); }
    QColor barTintColor() const { return m_barTint; }
    void setBarTintColor(const QColor& c) { m_barTint = c; update(); }
    void setItems(const QList<UITabBarItem*>& items);
    QList<UITabBarItem*> items() const;
    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int i) { m_selected = i; update(); }
    // Rectangle of tab `i` (drivers tap it).
    QRect tabRect(int i) const;
    // Each tab's title, and its badge's text where it has one, as paintEvent draws them.
    QList<UIDrawnTextRun> drawnTextRuns() const override;
signals:
    void tabTapped(int index);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mousePressEvent(QMouseEvent*) override;

private:
    // Where tab `i` draws its picture, title and badge: one layout for painting and telling.
    struct TabLayout {
        QRect image;
        UIDrawnTextRun title;
        QRect badge;             // empty: no badge
        UIDrawnTextRun badgeText;
    };
    TabLayout tabLayout(int i) const;
    QList<QPointer<UITabBarItem>> m_items;
    int m_selected = 0;
    QColor m_tint = QColor(0, 122, 255), m_unselectedTint = QColor(146, 146, 146),
           m_barTint = QColor(247, 247, 247);
};

class UITabBarController : public UIViewController {
    Q_OBJECT
public:
    explicit UITabBarController(QObject* parent = nullptr);
    void setViewControllers(const QList<UIViewController*>& vcs);
    QList<UIViewController*> viewControllers() const;
    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);
    UIViewController* selectedViewController() const;
    void setSelectedViewController(UIViewController* vc);
    UITabBar* tabBar();
    bool isTabBarHidden() const { return m_tabBarHidden; }

    // Asked before a tap selects a tab (return false to refuse), and told after.
    void setShouldSelectHandler(std::function<bool(UIViewController*)> h) { m_shouldSelect = std::move(h); }
    void setDidSelectHandler(std::function<void(UIViewController*)> h) { m_didSelect = std::move(h); }

    void loadView() override;
    // Re-reads whether the tab bar must hide (navigation controllers call it).
    void updateTabBarVisibility();

protected:
    QList<UIViewController*> childrenInView() const override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void layoutContent();
    QList<QPointer<UIViewController>> m_vcs;
    int m_selected = -1;
    UITabBar* m_tabBar = nullptr;
    QWidget* m_content = nullptr;
    bool m_tabBarHidden = false;
    std::function<bool(UIViewController*)> m_shouldSelect;
    std::function<void(UIViewController*)> m_didSelect;
};
