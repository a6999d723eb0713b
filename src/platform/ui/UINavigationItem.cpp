#include "platform/ui/UINavigationItem.h"

UIBarButtonItem::UIBarButtonItem(const QString& title, std::function<void()> action, QObject* parent)
    : QObject(parent), m_title(title), m_action(std::move(action))
{
}

UIBarButtonItem::UIBarButtonItem(const QPixmap& image, std::function<void()> action, QObject* parent)
    : QObject(parent), m_image(image), m_action(std::move(action))
{
}

UIBarButtonItem::UIBarButtonItem(QWidget* customView, QObject* parent)
    : QObject(parent), m_customView(customView)
{
}

UIBarButtonItem::~UIBarButtonItem()
{
    if (m_customView)
        delete m_customView.data();
}

void UIBarButtonItem::setTitle(const QString& title)
{
    m_title = title;
    emit changed();
}

void UIBarButtonItem::setImage(const QPixmap& image)
{
    m_image = image;
    emit changed();
}

void UIBarButtonItem::setEnabled(bool enabled)
{
    m_enabled = enabled;
    if (m_customView)
        m_customView->setEnabled(enabled);
    emit changed();
}

void UIBarButtonItem::setTintColor(const QColor& c)
{
    m_tint = c;
    emit changed();
}

void UIBarButtonItem::trigger()
{
    if (m_enabled && m_action) {
        auto action = m_action;   // the action may delete this item (its screen is popped)
        action();
    }
}

void UINavigationItem::setTitle(const QString& title)
{
    m_title = title;
    emit changed();
}

void UINavigationItem::setTitleView(QWidget* view)
{
    if (m_titleView && m_titleView != view)
        m_titleView->deleteLater();
    if (view && m_titleView != view) {
        // The item owns its title view: the bar lends it a parent only while the item is on
        // top, so an item that goes while another one shows would otherwise leave it behind.
        connect(this, &QObject::destroyed, view, [view] { delete view; });
    }
    m_titleView = view;
    emit changed();
}

void UINavigationItem::adopt(const QList<UIBarButtonItem*>& old, const QList<UIBarButtonItem*>& items)
{
    for (UIBarButtonItem* o : old)
        if (o && !items.contains(o) && o != m_back)
            o->deleteLater();
    for (UIBarButtonItem* i : items) {
        if (!i)
            continue;
        i->setParent(this);
        connect(i, &UIBarButtonItem::changed, this, &UINavigationItem::changed, Qt::UniqueConnection);
    }
}

void UINavigationItem::setLeftBarButtonItem(UIBarButtonItem* item)
{
    setLeftBarButtonItems(item ? QList<UIBarButtonItem*>{item} : QList<UIBarButtonItem*>{});
}

void UINavigationItem::setRightBarButtonItem(UIBarButtonItem* item)
{
    setRightBarButtonItems(item ? QList<UIBarButtonItem*>{item} : QList<UIBarButtonItem*>{});
}

void UINavigationItem::setLeftBarButtonItems(const QList<UIBarButtonItem*>& items)
{
    const auto old = m_left;
    m_left = items;
    m_left.removeAll(nullptr);
    adopt(old, m_left);
    emit changed();
}

void UINavigationItem::setRightBarButtonItems(const QList<UIBarButtonItem*>& items)
{
    const auto old = m_right;
    m_right = items;
    m_right.removeAll(nullptr);
    adopt(old, m_right);
    emit changed();
}

void UINavigationItem::setBackBarButtonItem(UIBarButtonItem* item)
{
    if (m_back && m_back != item)
        m_back->deleteLater();
    m_back = item;
    if (item)
        item->setParent(this);
    emit changed();
}

void UINavigationItem::setHidesBackButton(bool hides)
{
    m_hidesBackButton = hides;
    emit changed();
}

#include "moc_UINavigationItem.cpp"
