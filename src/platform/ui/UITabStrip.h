#pragma once
// A fixed row of tabs of equal width over a line, with a mark on the line under the chosen tab.
// A tap on a tab chooses it: its title takes the chosen colour, the mark slides under it, and
// `tabTapped` follows, also for the tab already chosen (screens load the tab again on it).
//
//   UITabStripLook look;                      // the look: heights, colours, font, mark width
//   look.tabHeight = 44;  look.lineHeight = 2;
//   auto* strip = new UITabStrip({"课程补签", "查寝补签"}, look, view());
//   connect(strip, &UITabStrip::tabTapped, this, [this](int index) { load(index); });
//   strip->setGeometry(0, 0, view()->width(), strip->barHeight());
//
// The tabs share the width equally; the mark, `markWidth` of a tab's share wide, is centred
// under its tab and sits on the bottom edge of the line (a mark taller than the line reaches up
// into the row of titles).
#include <QColor>
#include <QFont>
#include <QPointer>
#include <QStringList>
#include <QWidget>

class QPropertyAnimation;
class UIButton;

struct UITabStripLook {
    int tabHeight = 44;             // the row of titles
    int lineHeight = 2;             // the full-width line under the row
    int markHeight = 2;
    double markWidth = 1.0;         // of one tab's share of the width
    int slideMs = 200;              // the mark's slide to a newly chosen tab (ease in and out)
    QColor background = Qt::white;  // behind the titles
    QColor titleColor = Qt::black;
    QColor selectedTitleColor = QColor(0x00, 0xbb, 0x9c);
    QColor markColor = QColor(0x00, 0xbb, 0x9c);
    QColor lineColor = QColor(0xeb, 0xec, 0xed);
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
    // Chooses a tab as a tap would, without `tabTapped`; an index out of range changes nothing.
    void setSelectedIndex(int index, bool animated = false);

    UIButton* button(int index) const { return m_buttons.value(index); }
    QWidget* mark() const { return m_mark; }
    // Where the mark rests under `index`, in the strip's coordinates.
    QRect markRect(int index) const;

    QSize sizeHint() const override;

signals:
    // The choice changed, by a tap or by setSelectedIndex.
    void selectedIndexChanged(int index);
    // A finger tapped the tab (already chosen when this comes).
    void tabTapped(int index);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

private:
    void stopSlide();

    UITabStripLook m_look;
    QList<UIButton*> m_buttons;
    QWidget* m_mark = nullptr;
    QPointer<QPropertyAnimation> m_slide;
    int m_selected = 0;
};
