#pragma once
// A fixed row of tabs of equal width over a line, with a mark on the line under the chosen tab.
// A tap on a tab first asks the screen (`setShouldSelect`): a refused tab changes nothing, the
// strip stays where it was. An accepted tap chooses the tab: its title takes the chosen colour,
// the mark slides under it, and `tabTapped` follows, also for the tab already chosen (screens
// load the tab again on it). The chosen tab is the strip's own (`selectedIndex`): screens read it
// here rather than keep a copy.
//
//   UITabStripLook look;                      // the look: heights, colours, font, mark width
//   look.tabHeight = 44;  look.lineHeight = 2;
//   auto* strip = new UITabStrip({"课程补签", "查寝补签"}, look, view());
//   strip->setShouldSelect([this](int) { return !m_closing; });
//   connect(strip, &UITabStrip::tabTapped, this, [this](int index) { load(index); });
//   strip->setGeometry(0, 0, view()->width(), strip->barHeight());
//
// The look's colours here are the platform's own plain ones; the app's screens take theirs from
// the app's palette (foundation's ViewUtil::tabStripWithLine and tabStripWithRowAndLine).
//
// The tabs share the width equally; the mark, `markWidth` of a tab's share wide, is centred
// under its tab and sits on the bottom edge of the line (a mark taller than the line reaches up
// into the row of titles).
#include <QColor>
#include <QFont>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

class QPropertyAnimation;
class UIButton;

struct UITabStripLook {
    int tabHeight = 44;             // the row of titles
    int lineHeight = 2;             // the full-width line under the row
    int markHeight = 2;
    double markWidth = 1.0;         // of one tab's share of the width
    int slideMs = 200;              // the mark's slide to a newly chosen tab (ease in and out)
    QColor background = Qt::white;  // behind the titles
    QColor titleColor = Qt::darkGray;
    QColor selectedTitleColor = Qt::black;
    QColor markColor = Qt::black;
    QColor lineColor = Qt::lightGray;
    QFont font;
};

class UITabStrip : public QWidget {
    Q_OBJECT
public:
    explicit UITabStrip(const QStringList& titles, const UITabStripLook& look = {}, QWidget* parent = nullptr);
    ~UITabStrip() override;

    const UITabStripLook& look() const { return m_look; }
    int count() const { return int(m_buttons.size()); }
    // The row of titles and the line: the height the strip wants.
    int barHeight() const { return m_look.tabHeight + m_look.lineHeight; }

    int selectedIndex() const { return m_selected; }
    // Chooses a tab as an accepted tap would, without asking and without `tabTapped`; an index
    // out of range changes nothing.
    void setSelectedIndex(int index, bool animated = false);
    // Asked with the tab a finger tapped, before anything moves: false keeps the strip as it is
    // (no choice, no slide, no `tabTapped`). Unset, every tap is accepted.
    void setShouldSelect(std::function<bool(int index)> shouldSelect) { m_shouldSelect = std::move(shouldSelect); }

    UIButton* button(int index) const { return m_buttons.value(index); }
    QWidget* mark() const { return m_mark; }
    // Where the mark rests under `index`, in the strip's coordinates.
    QRect markRect(int index) const;

    QSize sizeHint() const override;

signals:
    // The choice changed, by a tap or by setSelectedIndex.
    void selectedIndexChanged(int index);
    // A finger tapped the tab and the screen accepted it (already chosen when this comes).
    void tabTapped(int index);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void tap(int index);
    void stopSlide();

    UITabStripLook m_look;
    QList<UIButton*> m_buttons;
    QWidget* m_mark = nullptr;
    QPointer<QPropertyAnimation> m_slide;
    std::function<bool(int)> m_shouldSelect;
    int m_selected = 0;
};
