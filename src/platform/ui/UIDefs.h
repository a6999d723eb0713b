#pragma once
// Small shared types of the screen layer: index paths, edge insets, the animation switch.
//
//   NSIndexPath ip = NSIndexPath::indexPathForRow(3, 0);   // row 3 of section 0
//   UIAnimation::setEnabled(false);   // tests: every "animated" change completes at once
//   int ms = UIAnimation::duration(300);  // 0 when animations are off
#include <QHash>
#include <QMargins>
#include <QMetaType>
#include <QObject>
#include <QPointer>
#include <QString>

struct NSIndexPath {
    int section = 0;
    int row = 0;
    static NSIndexPath indexPathForRow(int row, int section) { return {section, row}; }
    static NSIndexPath indexPathForItem(int item, int section) { return {section, item}; }
    int item() const { return row; }
    bool isValid() const { return section >= 0 && row >= 0; }
    friend bool operator==(const NSIndexPath& a, const NSIndexPath& b)
    {
        return a.section == b.section && a.row == b.row;
    }
    friend bool operator!=(const NSIndexPath& a, const NSIndexPath& b) { return !(a == b); }
    friend bool operator<(const NSIndexPath& a, const NSIndexPath& b)
    {
        return a.section != b.section ? a.section < b.section : a.row < b.row;
    }
};
inline size_t qHash(const NSIndexPath& p, size_t seed = 0)
{
    return ::qHash((quint64(quint32(p.section)) << 32) | quint32(p.row), seed);
}
Q_DECLARE_METATYPE(NSIndexPath)

struct UIEdgeInsets {
    double top = 0, left = 0, bottom = 0, right = 0;
};

// A delegate or data source pointer that reads as null once the object behind it (when it is a
// QObject, as screens are) has been destroyed.
template <class Interface>
class WeakInterface {
public:
    void set(Interface* p)
    {
        m_ptr = p;
        m_guard = dynamic_cast<QObject*>(p);
        m_isObject = m_guard != nullptr;
    }
    Interface* get() const { return (m_isObject && !m_guard) ? nullptr : m_ptr; }

private:
    Interface* m_ptr = nullptr;
    QPointer<QObject> m_guard;
    bool m_isObject = false;
};

// The layer's animations (transitions, overlays, bounce-back) can be switched off as a whole.
// With animations off, an "animated" change finishes synchronously, as a non-animated one.
namespace UIAnimation {
void setEnabled(bool enabled);
bool enabled();
// `ms` when animations are on, 0 when off.
int duration(int ms);
} // namespace UIAnimation

class QWidget;
// Widgets of the layer are shown as soon as they have a parent, as views added to a view are
// on the phone (plain Qt widgets created under a visible parent stay hidden until show()).
void UIShowInParent(QWidget* w);

// Standard sizes of the phone screen, in points (= pixels).
namespace UIMetrics {
constexpr int kScreenWidth = 375;
constexpr int kScreenHeight = 667;
constexpr int kStatusBarHeight = 20;
constexpr int kNavigationBarHeight = 44;   // below the status bar
constexpr int kTopBarHeight = 64;          // status bar + navigation bar
constexpr int kTabBarHeight = 49;
} // namespace UIMetrics
