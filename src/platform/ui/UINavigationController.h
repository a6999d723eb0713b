#pragma once
// A stack of screens under a navigation bar.
//
//   auto* nav = new UINavigationController(new HomeScreen);
//   nav->pushViewController(new DetailScreen, true);   // slides in from the right
//   home->showViewController(new DetailScreen);        // how a screen opens the next one: only
//                                                       // while it is on top (one tap, one screen)
//   nav->popViewControllerAnimated(true);               // the popped screen is deleted afterwards
//   nav->popToRootViewControllerAnimated(false);
//   nav->popToViewController(someScreen, true);
//   nav->navigationBar()->setBarTintColor(QColor("#00bb9c"));
//   nav->navigationBar()->setTitleTextAttributes(QFont(..., 18), Qt::white);
//   nav->navigationBar()->setTintColor(Qt::white);      // colour of the back button and item titles,
//                                                       // also of those already on the bar
//   nav->setNavigationBarHidden(true, false);
// The bar is 64 points high (status bar + 44); the top screen's view fills the rest, and
// ends above the tab bar when the navigation controller is a tab.
#include "platform/ui/UIViewController.h"
#include <QColor>
#include <QFont>
#include <QHash>

class UINavigationItem;
class UIBarButtonItem;
class UIButton;
class QLabel;

enum class UIBarStyle { Default, Black };

class UINavigationBar : public QWidget {
    Q_OBJECT
public:
    explicit UINavigationBar(QWidget* parent = nullptr);

    QColor barTintColor() const { return m_barTint; }
    void setBarTintColor(const QColor& c);
    QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor& c);
    void setTitleTextAttributes(const QFont& font, const QColor& color);
    QFont titleFont() const { return m_titleFont; }
    QColor titleColor() const;
    bool isTranslucent() const { return m_translucent; }
    void setTranslucent(bool t);
    UIBarStyle barStyle() const { return m_style; }
    void setBarStyle(UIBarStyle s);
    void setBackgroundImage(const QPixmap& image);
    void setShadowHidden(bool hidden);
    bool isShadowShown() const { return !m_shadowHidden && !s_appearanceShadowHidden; }
    // The shared look of all bars (the platform's appearance): with the shadow hidden there, no
    // bar draws its hairline any more, those on screen included, for the rest of the process.
    static void setAppearanceShadowHidden(bool hidden);

    // What is shown now (for tests and drivers).
    QString titleText() const;
    // The title as drawn (cut short when it does not fit) and where; empty under a title view.
    QString shownTitleText() const;
    QRect shownTitleRect() const;
    QWidget* backButton() const { return m_backButton; }
    QList<QWidget*> leftWidgets() const { return m_leftWidgets; }
    QList<QWidget*> rightWidgets() const { return m_rightWidgets; }
    // The widget that shows `item` now (its button, or its custom view); nullptr when none does.
    QWidget* shownWidgetFor(const UIBarButtonItem* item) const;

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    friend class UINavigationController;
    void showItem(UINavigationItem* item, const QString& backTitle, bool backMayShorten, bool showBack,
                  std::function<void()> backAction);
    int backButtonRoom(const UINavigationItem* item) const;
    void relayout();
    QWidget* widgetFor(UIBarButtonItem* item);
    QPointer<UINavigationItem> m_item;
    QList<QWidget*> m_leftWidgets, m_rightWidgets, m_ownWidgets;
    QHash<UIButton*, QPointer<UIBarButtonItem>> m_itemButtons;   // the buttons made for plain items
    QWidget* m_backButton = nullptr;
    QLabel* m_titleLabel = nullptr;
    QPointer<QWidget> m_titleView;
    QColor m_barTint, m_tint;
    QFont m_titleFont;
    QColor m_titleColor;
    bool m_translucent = true;
    bool m_shadowHidden = false;
    static inline bool s_appearanceShadowHidden = false;
    UIBarStyle m_style = UIBarStyle::Default;
    QPixmap m_background;
    QMetaObject::Connection m_itemConn;
};

class UINavigationController : public UIViewController {
    Q_OBJECT
public:
    explicit UINavigationController(UIViewController* root = nullptr, QObject* parent = nullptr);
    ~UINavigationController() override;

    void pushViewController(UIViewController* vc, bool animated);
    UIViewController* popViewControllerAnimated(bool animated);
    QList<UIViewController*> popToRootViewControllerAnimated(bool animated);
    QList<UIViewController*> popToViewController(UIViewController* vc, bool animated);
    void setViewControllers(const QList<UIViewController*>& vcs, bool animated = false);
    QList<UIViewController*> viewControllers() const;
    UIViewController* topViewController() const;
    // The top screen, or what is presented over the navigation controller.
    UIViewController* visibleViewController() const;

    UINavigationBar* navigationBar();
    bool isNavigationBarHidden() const { return m_barHidden; }
    void setNavigationBarHidden(bool hidden, bool animated = false);
    bool isInTransition() const { return m_transition != nullptr; }
    // Whether the tab bar is hidden under this stack: a screen in it hides it, by its flag now
    // or by the state the bar was in when the screen was pushed (only the root's flag is read
    // live alone, so a root screen may set it around a push and clear it again).
    bool hidesBottomBar() const;

    void loadView() override;
    UIStatusBarStyle preferredStatusBarStyle() const override;

protected:
    QList<UIViewController*> childrenInView() const override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void transition(UIViewController* from, UIViewController* to, bool forward, bool animated,
                    QList<QPointer<UIViewController>> removed);
    void finishTransition();
    void layoutContent();
    void refreshBar();
    void notifyTabBar();
    QRect contentRect() const;

    QList<QPointer<UIViewController>> m_stack;
    QPointer<UINavigationBar> m_bar;   // made by navigationBar() or the view, whichever comes first
    QWidget* m_content = nullptr;
    bool m_barHidden = false;
    struct Transition;
    Transition* m_transition = nullptr;
};
