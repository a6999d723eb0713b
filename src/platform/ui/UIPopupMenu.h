#pragma once
// A pop-up menu: a rounded bubble of items with an arrow that points at a rectangle of a view.
//
//   UIPopupMenu::showMenuInView(navigationController()->view(), buttonRect, {
//       {UIImage::imageNamed("add_friend"), "添加好友", QColor("#353535"), [this] { addFriend(); }},
//       {QPixmap(), "创建群组", QColor("#353535"), [this] { createGroup(); }},
//   }, Qt::white);
//
// The bubble shows below the rectangle when there is room, else above it, kept inside the view
// (a rectangle outside the view is first moved into it). A tap outside the bubble closes it and
// does nothing else; choosing an item closes the menu and then runs that item's action, once.
// One menu at a time: showing a menu closes the one shown. A menu without items is not shown.
#include "platform/ui/UIDrawnText.h"
#include <QColor>
#include <QPixmap>
#include <QPointer>
#include <QWidget>
#include <functional>

class QVariantAnimation;

struct UIPopupMenuItem {
    QPixmap image;                    // optional picture left of the title
    QString title;
    QColor titleColor = QColor(0x35, 0x35, 0x35);
    std::function<void()> action;
};

class UIPopupMenu : public QWidget, public UIDrawnTextSource {
    Q_OBJECT
public:
    enum class ArrowDirection { Up, Down };   // Up: the bubble is below the rectangle

    // Shows a menu over `view` pointing at `fromRect` (view coordinates); nullptr without items.
    static UIPopupMenu* showMenuInView(QWidget* view, const QRect& fromRect, const QList<UIPopupMenuItem>& items,
                                       const QColor& tintColor = Qt::white);
    // The menu shown now, or nullptr.
    static UIPopupMenu* current();
    // Closes the menu shown, without running an action.
    static void dismissMenu(bool animated = true);

    QList<UIPopupMenuItem> items() const { return m_items; }
    QColor tintColor() const { return m_tint; }
    ArrowDirection arrowDirection() const { return m_direction; }
    // In the coordinates of the view it is shown in.
    QRect bubbleRect() const { return m_bubble; }
    QPoint arrowTip() const { return m_tip; }
    QRect itemRect(int index) const;
    // Each item's title as paintEvent draws it.
    QList<UIDrawnTextRun> drawnTextRuns() const override;

    // What a finger does (taps and test drivers).
    void chooseItem(int index);
    void dismiss(bool animated = true);

signals:
    void dismissed();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    UIPopupMenu(QWidget* view, const QRect& fromRect, const QList<UIPopupMenuItem>& items, const QColor& tint);
    void place(const QRect& fromRect);
    int itemAt(const QPoint& p) const;
    void fadeTo(double alpha, std::function<void()> done);

    QList<UIPopupMenuItem> m_items;
    QColor m_tint;
    ArrowDirection m_direction = ArrowDirection::Up;
    QRect m_bubble;
    QPoint m_tip;
    int m_itemHeight = 44;
    int m_pressed = -2;            // item index, -1 outside the bubble, -2 none
    bool m_closing = false;
    double m_alpha = 0;
    QVariantAnimation* m_fade = nullptr;
};
