/*
 * Declares three tappable widgets that share one helper for their callbacks. Each holds its own
 * value and action list, and code can change the value silently while a tap also notifies. The
 * widgets show themselves at once when constructed with a parent. The switch and the segmented
 * control also take their preferred size then, whereas the page control leaves its geometry to the
 * caller.
 */
#pragma once
// Small controls: switch, segmented control, page control.
//
//   auto* sw = new UISwitch(parent);  sw->setOn(true);
//   sw->addTarget(this, [sw] { save(sw->isOn()); });               // value changed (by a tap)
//   auto* seg = new UISegmentedControl({"待审批", "已审批"}, parent);
//   seg->setSelectedSegmentIndex(0);
//   seg->addTarget(this, [seg] { show(seg->selectedSegmentIndex()); });
//   auto* dots = new UIPageControl(parent);  dots->setNumberOfPages(3);  dots->setCurrentPage(1);
#include "platform/ui/UIDrawnText.h"
#include <QColor>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <functional>

// Target/action list shared by the controls (value-changed actions).
class UIControlActions {
public:
    // An empty function is dropped here, so fire() can call every stored entry without a check.
    void add(QObject* target, std::function<void()> action);
    // Runs the actions in the order they were added, skipping those whose target has been
    // destroyed.
    void fire(QObject* sender);

private:
    struct Entry {
        QPointer<QObject> target;
        bool hasTarget;
        std::function<void()> action;
    };
    QList<Entry> m_entries;
};

class UISwitch : public QWidget {
    Q_OBJECT
public:
    explicit UISwitch(QWidget* parent = nullptr);
    bool isOn() const { return m_on; }
    void setOn(bool on, bool animated = false);
    void setOnTintColor(const QColor& c) { m_onTint = c; update(); }
    // The target is not called; it limits the action's life. With a null target the action runs
    // for as long as the control exists, so whatever it captures must live that long.
    void addTarget(QObject* target, std::function<void()> action) { m_actions.add(target, std::move(action)); }
    QSize sizeHint() const override { return QSize(51, 31); }
signals:
    // Emitted for taps, not for setOn(), and before the actions run.
    void valueChanged(bool on);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    bool m_on = false;
    QColor m_onTint = QColor(76, 217, 100);
    UIControlActions m_actions;
};

// Titles are exposed as text runs as well as painted, so other code can read what is drawn and
// where.
class UISegmentedControl : public QWidget, public UIDrawnTextSource {
    Q_OBJECT
public:
    explicit UISegmentedControl(const QStringList& items = {}, QWidget* parent = nullptr);
    int numberOfSegments() const { return int(m_items.size()); }
    // An index out of range gives an empty string.
    QString titleForSegmentAtIndex(int i) const { return m_items.value(i); }
    void setTitle(const QString& title, int forSegmentAtIndex);
    void insertSegmentWithTitle(const QString& title, int atIndex);
    void removeAllSegments();
    int selectedSegmentIndex() const { return m_selected; }   // -1: none
    // An index out of range clears the selection. Neither the signal nor the actions follow.
    void setSelectedSegmentIndex(int i);
    void setTintColor(const QColor& c) { m_tint = c; update(); }
    void addTarget(QObject* target, std::function<void()> action) { m_actions.add(target, std::move(action)); }
    // In the control's own coordinates; painting and hit testing both use it, so a change here
    // moves the two together.
    QRect segmentRect(int i) const;
    QSize sizeHint() const override;
    // Each segment's title as paintEvent draws it.
    QList<UIDrawnTextRun> drawnTextRuns() const override;
signals:
    void valueChanged(int index);

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    QStringList m_items;
    // Either -1 or an index into m_items; painting compares it with each segment, so -1 highlights
    // none.
    int m_selected = -1;
    QColor m_tint = QColor(0, 122, 255);
    UIControlActions m_actions;
};

class UIPageControl : public QWidget {
    Q_OBJECT
public:
    explicit UIPageControl(QWidget* parent = nullptr);
    int numberOfPages() const { return m_pages; }
    void setNumberOfPages(int n);
    int currentPage() const { return m_current; }
    void setCurrentPage(int p);
    // Hides the dot in painting only; the widget stays visible and keeps its size.
    void setHidesForSinglePage(bool h) { m_hidesForSingle = h; update(); }
    void setPageIndicatorTintColor(const QColor& c) { m_tint = c; update(); }
    void setCurrentPageIndicatorTintColor(const QColor& c) { m_currentTint = c; update(); }
    // Grows by 16 pixels a page, but setNumberOfPages() does not resize the control, so the caller
    // has to.
    QSize sizeHint() const override { return QSize(qMax(1, m_pages) * 16, 37); }
    // A tap left or right of the current dot moves one page (value changed).
    void addTarget(QObject* target, std::function<void()> action) { m_actions.add(target, std::move(action)); }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    // m_current stays between 0 and m_pages - 1, or at 0 without pages; both setters restore this.
    int m_pages = 0, m_current = 0;
    bool m_hidesForSingle = false;
    QColor m_tint = QColor(255, 255, 255, 110), m_currentTint = Qt::white;
    UIControlActions m_actions;
};
