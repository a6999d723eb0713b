#pragma once
// What a screen shows in the navigation bar while it is on top of a navigation controller.
//
//   navigationItem()->setTitle("我的");                         // or setTitle() on the screen
//   navigationItem()->setLeftBarButtonItem(new UIBarButtonItem("返回", [this] { goBack(); }));
//   navigationItem()->setRightBarButtonItem(new UIBarButtonItem(UIImage::imageNamed("add"), [this] {...}));
//   navigationItem()->setRightBarButtonItem(new UIBarButtonItem(myButton));   // custom view
//   navigationItem()->setTitleView(segmentedControl);
// The navigation item owns its bar button items; a bar button item owns its custom view.
// Without a left item, a screen that is not the root shows a back button that pops it: the "<"
// picture and the title of backBarButtonItem() of the screen below, else that screen's title
// ("返回" when it has none or when it would not fit beside the centred title).
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QColor>
#include <QWidget>
#include <functional>

class UIBarButtonItem : public QObject {
    Q_OBJECT
public:
    UIBarButtonItem(const QString& title, std::function<void()> action = {}, QObject* parent = nullptr);
    UIBarButtonItem(const QPixmap& image, std::function<void()> action = {}, QObject* parent = nullptr);
    // A button holding a custom view; the item owns the view. Taps are handled by the view.
    explicit UIBarButtonItem(QWidget* customView, QObject* parent = nullptr);
    ~UIBarButtonItem() override;

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QPixmap image() const { return m_image; }
    void setImage(const QPixmap& image);
    QWidget* customView() const { return m_customView; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    QColor tintColor() const { return m_tint; }   // invalid: the bar's tint
    void setTintColor(const QColor& c);
    void setAction(std::function<void()> action) { m_action = std::move(action); }
    // Runs the action (what a tap on the bar's button does).
    void trigger();

signals:
    void changed();

private:
    QString m_title;
    QPixmap m_image;
    QPointer<QWidget> m_customView;
    std::function<void()> m_action;
    bool m_enabled = true;
    QColor m_tint;
};

class UINavigationItem : public QObject {
    Q_OBJECT
public:
    explicit UINavigationItem(QObject* parent = nullptr) : QObject(parent) {}
    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QWidget* titleView() const { return m_titleView; }
    void setTitleView(QWidget* view);   // owned by the item

    UIBarButtonItem* leftBarButtonItem() const { return m_left.isEmpty() ? nullptr : m_left.first(); }
    UIBarButtonItem* rightBarButtonItem() const { return m_right.isEmpty() ? nullptr : m_right.first(); }
    void setLeftBarButtonItem(UIBarButtonItem* item);
    void setRightBarButtonItem(UIBarButtonItem* item);
    // Left items run from the left edge inward; right items from the right edge inward.
    QList<UIBarButtonItem*> leftBarButtonItems() const { return m_left; }
    QList<UIBarButtonItem*> rightBarButtonItems() const { return m_right; }
    void setLeftBarButtonItems(const QList<UIBarButtonItem*>& items);
    void setRightBarButtonItems(const QList<UIBarButtonItem*>& items);
    // Shown by the screen above this one as its back button (only the title is used).
    UIBarButtonItem* backBarButtonItem() const { return m_back; }
    void setBackBarButtonItem(UIBarButtonItem* item);
    bool hidesBackButton() const { return m_hidesBackButton; }
    void setHidesBackButton(bool hides);

signals:
    void changed();

private:
    void adopt(const QList<UIBarButtonItem*>& old, const QList<UIBarButtonItem*>& items);
    QString m_title;
    QPointer<QWidget> m_titleView;
    QList<UIBarButtonItem*> m_left;
    QList<UIBarButtonItem*> m_right;
    UIBarButtonItem* m_back = nullptr;
    bool m_hidesBackButton = false;
};
