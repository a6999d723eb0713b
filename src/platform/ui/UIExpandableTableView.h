#pragma once
// A table whose rows open in place to show sub-rows (statistics and report lists). It is a
// UITableView: cells are made, reused and realised only in view exactly as there; the rows and
// sub-rows of the delegate become the table's rows.
//
//   table = new UIExpandableTableView(UITableViewStyle::Plain, view());
//   table->setExpandableDelegate(this);
//   int numberOfRowsInSection(UIExpandableTableView*, int) override { return classes.size(); }
//   int numberOfSubRowsAtIndexPath(UIExpandableTableView*, const NSIndexPath&) override { return 1; }
//   UITableViewCell* cellForRowAtIndexPath(UIExpandableTableView* tv, const NSIndexPath& ip) override {
//       auto* cell = tv->dequeueReusableCell<ClassSummaryCell>("Cell", ip);   // a UIExpandableTableViewCell
//       cell->setExpandable(true);  ...
//   }
//   UITableViewCell* cellForSubRowAtIndexPath(UIExpandableTableView* tv, const NSIndexPath& ip, int subRow) override;
//   void didSelectSubRowAtIndexPath(UIExpandableTableView*, const NSIndexPath& ip, int subRow) override { open(ip.row); }
//
// Sub-rows are counted from 0 under their row (a sub-row "n counted from 1" is subRow n - 1).
// A tap on a row whose cell is marked expandable opens or closes its sub-rows (the number of
// sub-rows is read then), turns the cell's indicator over, and then tells the delegate of the
// row tap; a tap on a sub-row is told with the row it belongs to, and outside editing its
// highlight goes once the delegate has been told. Any number of rows may be open.
//
// Opening and closing a row by a tap animates: its sub-rows grow from nothing to their height
// (or shrink away) over kExpandAnimationMs while the rows below move and the indicator turns.
// The animation runs on a QVariantAnimation child named "expandRows", which tests pause and
// step on its own clock (as they do the picker's slide); with the layer's animations off it
// jumps to its end.
//
// Reloads: reloadData() keeps the record of open rows; refreshData() rebuilds every row in its
// starting state (shouldExpandSubRowsOfCellAtIndexPath), or as isRowExpanded answers when the
// delegate keeps the open rows itself. The record is kept by position only while a section's
// number of rows stays the same; when it changes, rows go back to their starting state, or keep
// their state by keyForRowAtIndexPath when the delegate gives keys.
//
// Editing with multiple selection (setEditing with allowsMultipleSelectionDuringEditing): only
// sub-rows tick, in tintColor(); rows keep opening and closing. Ticks are kept in the order they
// were made, survive closing and opening their row, and are cleared by a reload or by leaving
// editing, as in UITableView.
#include "platform/ui/UITableView.h"
#include <optional>
#include <vector>

class QVariantAnimation;
class UIExpandableTableView;

// The position of a sub-row: the row it belongs to and its number under it (from 0).
struct UIExpandableSubRowPath {
    NSIndexPath row;
    int subRow = 0;
    friend bool operator==(const UIExpandableSubRowPath& a, const UIExpandableSubRowPath& b)
    {
        return a.row == b.row && a.subRow == b.subRow;
    }
};

class UIExpandableTableViewDelegate {
public:
    virtual ~UIExpandableTableViewDelegate() = default;
    virtual int numberOfSectionsInTableView(UIExpandableTableView* tableView) { return 1; }
    virtual int numberOfRowsInSection(UIExpandableTableView* tableView, int section) = 0;
    // A negative count is 0.
    virtual int numberOfSubRowsAtIndexPath(UIExpandableTableView* tableView, const NSIndexPath& indexPath) = 0;
    virtual UITableViewCell* cellForRowAtIndexPath(UIExpandableTableView* tableView, const NSIndexPath& indexPath) = 0;
    virtual UITableViewCell* cellForSubRowAtIndexPath(UIExpandableTableView* tableView, const NSIndexPath& indexPath,
                                                      int subRow) = 0;
    virtual double heightForRowAtIndexPath(UIExpandableTableView* tableView, const NSIndexPath& indexPath);
    virtual double heightForSubRowAtIndexPath(UIExpandableTableView* tableView, const NSIndexPath& indexPath, int subRow);
    // Whether a row starts open.
    virtual bool shouldExpandSubRowsOfCellAtIndexPath(UIExpandableTableView* tableView, const NSIndexPath& indexPath)
    {
        return false;
    }
    // For a delegate that keeps the open rows itself: whether the row is open now (read at the
    // first load and by refreshData). std::nullopt: the table keeps the record.
    virtual std::optional<bool> isRowExpanded(UIExpandableTableView* tableView, const NSIndexPath& indexPath)
    {
        return std::nullopt;
    }
    // A key that follows a row across reloads that change the number of rows (empty: none).
    virtual QString keyForRowAtIndexPath(UIExpandableTableView* tableView, const NSIndexPath& indexPath) { return {}; }
    // Indentation level given to sub-row cells (UITableViewCell::setIndentationLevel).
    virtual int indentationLevelForSubRowAtIndexPath(UIExpandableTableView* tableView, const NSIndexPath& indexPath,
                                                     int subRow)
    {
        return 0;
    }

    // After the table has opened or closed the row (when its cell is expandable).
    virtual void didSelectRowAtIndexPath(UIExpandableTableView* tableView, const NSIndexPath& indexPath) {}
    // A sub-row tapped, or ticked in editing mode.
    virtual void didSelectSubRowAtIndexPath(UIExpandableTableView* tableView, const NSIndexPath& indexPath, int subRow) {}
    // A ticked sub-row unticked in editing mode (or deselected with multiple selection).
    virtual void didDeselectSubRowAtIndexPath(UIExpandableTableView* tableView, const NSIndexPath& indexPath, int subRow) {}

    virtual QString titleForHeaderInSection(UIExpandableTableView* tableView, int section) { return {}; }
    virtual double heightForHeaderInSection(UIExpandableTableView* tableView, int section) { return UITableViewAutomaticDimension; }
    virtual double heightForFooterInSection(UIExpandableTableView* tableView, int section) { return UITableViewAutomaticDimension; }
    virtual QWidget* viewForHeaderInSection(UIExpandableTableView* tableView, int section) { return nullptr; }
    virtual QWidget* viewForFooterInSection(UIExpandableTableView* tableView, int section) { return nullptr; }
};

class UIExpandableTableView : public UITableView {
    Q_OBJECT
public:
    explicit UIExpandableTableView(UITableViewStyle style = UITableViewStyle::Plain, QWidget* parent = nullptr);
    explicit UIExpandableTableView(QWidget* parent) : UIExpandableTableView(UITableViewStyle::Plain, parent) {}
    ~UIExpandableTableView() override;

    void setExpandableDelegate(UIExpandableTableViewDelegate* delegate);
    UIExpandableTableViewDelegate* expandableDelegate() const;
    // Scroll events (the table itself is the plain table's delegate).
    void setScrollDelegate(UIScrollViewDelegate* delegate);

    // Keeps the record of open rows.
    void reloadData() override;
    // Every row in its starting state, or as the delegate answers isRowExpanded.
    void refreshData();

    bool isExpanded(const NSIndexPath& row) const;
    // Opens or closes a row as a tap does, without telling the delegate.
    void setExpanded(const NSIndexPath& row, bool expanded, bool animated = false);
    void collapseCurrentlyExpandedIndexPaths();
    int numberOfExpandedRows() const;

    // Sub-rows shown now / ticked in editing mode (in the order they were ticked).
    int numberOfSubRowsShown(const NSIndexPath& row) const;
    QList<UIExpandableSubRowPath> indexPathsForSelectedSubRows() const { return m_ticks; }
    void selectSubRow(const UIExpandableSubRowPath& path);
    void deselectSubRow(const UIExpandableSubRowPath& path);

    // Cells in view: a row's and a sub-row's (nullptr when out of view or closed).
    UITableViewCell* cellForRow(const NSIndexPath& row) const;
    UITableViewCell* cellForSubRow(const NSIndexPath& row, int subRow) const;
    // The table row that shows a row or a sub-row (std::nullopt when not shown).
    std::optional<NSIndexPath> tableIndexPathForRow(const NSIndexPath& row) const;
    std::optional<NSIndexPath> tableIndexPathForSubRow(const NSIndexPath& row, int subRow) const;

    // Background given to sub-row cells (invalid: the cell's own).
    void setSubRowBackgroundColor(const QColor& c) { m_subRowBackground = c; }
    QColor subRowBackgroundColor() const { return m_subRowBackground; }

    void cellTapped(UITableViewCell* cell) override;
    void setEditing(bool editing, bool animated = false) override;

    static constexpr int kExpandAnimationMs = 200;
    // Whether sub-rows are growing or shrinking now.
    bool isAnimatingRows() const { return m_rowAnimation.has_value(); }

private:
    class Adapter;
    friend class Adapter;
    struct RowState {
        bool open = false;
        int subRows = 0;   // shown while open
        QString key;
    };
    struct SectionState {
        std::vector<RowState> rows;
        std::vector<std::pair<int, int>> flat;   // table row -> (row, sub-row or -1)
    };
    void rebuild(bool keepRecord);
    void rebuildFlat(int section);
    // (row, sub-row or -1) of a table row; std::nullopt when the table row is past the end.
    std::optional<std::pair<NSIndexPath, int>> itemAt(const NSIndexPath& tableRow) const;
    void applyTicks();
    void toggle(const NSIndexPath& row, bool animated);
    // Ends a running open or close at its end; `relayout`: show that end (a reload to follow
    // does not need it).
    void finishRowAnimation(bool relayout);

    // The row whose sub-rows grow (opening) or shrink (closing: they stay listed until the end),
    // and the part of their height shown, 0 to 1.
    struct RowAnimation {
        NSIndexPath row;
        bool opening = true;
        int subRows = 0;
        double shown = 1;
    };
    std::optional<RowAnimation> m_rowAnimation;
    QVariantAnimation* m_rowAnimator = nullptr;

    std::unique_ptr<Adapter> m_adapter;
    WeakInterface<UIExpandableTableViewDelegate> m_delegate;
    std::vector<SectionState> m_state;
    QList<UIExpandableSubRowPath> m_ticks;
    QColor m_subRowBackground;
    bool m_loaded = false;
    bool m_applyingTicks = false;
};

// The row cell of expandable tables: the expandable and expanded flags and the indicator at the
// right end of expandable rows (a chevron, turned over while the row is open). Part of the row:
// a tap on it is a tap on the row.
class UIExpandableTableViewCell : public UITableViewCell {
    Q_OBJECT
public:
    explicit UIExpandableTableViewCell(UITableViewCellStyle style = UITableViewCellStyle::Default,
                                       const QString& reuseIdentifier = QString(), QWidget* parent = nullptr);
    bool isExpandable() const { return m_expandable; }
    void setExpandable(bool expandable);
    bool isExpanded() const { return m_expanded; }
    void setExpanded(bool expanded, bool animated = false);
    // The indicator (nullptr while not expandable, or once another accessory view replaced
    // it); its angle is 0 closed and 180 open.
    QWidget* expandIndicator() const;
    double indicatorAngle() const;

private:
    bool m_expandable = false;
    bool m_expanded = false;
    // setAccessoryView frees the indicator it replaces: guarded, and ours only while it is the
    // cell's accessory.
    QPointer<QWidget> m_indicator;
};
