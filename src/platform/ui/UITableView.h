#pragma once
// A table of sections and rows that creates widgets only for the rows in view and reuses them.
//
//   class ListScreen : public BaseViewController, public UITableViewDataSource, public UITableViewDelegate {
//       void viewDidLoad() override {
//           table = new UITableView(UITableViewStyle::Grouped, view());
//           table->setDataSource(this); table->setDelegate(this);
//           table->registerClass<MyCell>("Cell");        // or dequeue and create when null
//       }
//       int numberOfRowsInSection(UITableView*, int section) override { return rows.size(); }
//       UITableViewCell* cellForRowAtIndexPath(UITableView* tv, const NSIndexPath& ip) override {
//           auto* cell = tv->dequeueReusableCell<MyCell>("Cell", ip);
//           cell->name->setText(rows[ip.row]);
//           return cell;
//       }
//       double heightForRowAtIndexPath(UITableView*, const NSIndexPath&) override { return 64; }
//       void didSelectRowAtIndexPath(UITableView* tv, const NSIndexPath& ip) override {
//           tv->deselectRowAtIndexPath(ip, true); ...
//       }
//   };
// Heights: heightForRowAtIndexPath (default rowHeight(), 44); UITableViewAutomaticDimension
// measures the cell (UITableViewCell::heightForWidth), estimatedRowHeight() standing in for rows
// not yet seen; rows measured once keep their height through reloads and resizes until they are
// measured again in view, so a reload keeps the scroll position (clamped to the new content).
// Header/footer heights of UITableViewAutomaticDimension (the default) use the style's standard
// height, the title's, or (plain style) the view's own: the height it was given, else its size
// hint. Section header and footer views stand above the rows.
// Header and footer views returned by the delegate belong to the table, which deletes them when
// they scroll away or on reload: return a new view each time.
// Editing: setEditing(true) with allowsMultipleSelectionDuringEditing shows a check circle per
// row (filled in tintColor() when ticked); indexPathsForSelectedRows() gives the picked rows in
// the order they were picked. A row whose canSelectRowWhileEditing is false keeps its full width,
// shows no circle and cannot be ticked. Every cell in view is told with setEditing(editing,
// animated) when editing starts or ends (and a cell coming into view with animated false), so
// that it can move its content aside.
// Delete: a left swipe (or the context menu) on a row whose canEditRowAtIndexPath is true shows
// the delete button ("删除", or titleForDeleteConfirmationButton); tapping it calls
// commitEditingStyle(Delete). The data source then removes the row and calls reloadData() or
// deleteRowsAtIndexPaths().
// Row actions: when the delegate's editActionsForRowAtIndexPath gives actions for an editable
// row, the swipe shows their titled buttons in place of the delete button (the first action
// rightmost; Normal grey, Default and Destructive red); a tap closes them and runs the action's
// handler with the row.
// Section index: the titles of sectionIndexTitlesForTableView stand in a narrow strip along the
// right edge (an empty title keeps its place); a finger on an entry scrolls the section that
// sectionForSectionIndexTitle names to the top.
#include "platform/ui/UIReusePool.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UITableViewCell.h"
#include <QColor>
#include <QHash>
#include <QSet>
#include <QStringList>
#include <functional>
#include <vector>

class UITableView;
class UIButton;

constexpr double UITableViewAutomaticDimension = -1;

enum class UITableViewStyle { Plain, Grouped };
enum class UITableViewCellSeparatorStyle { None, SingleLine };
enum class UITableViewScrollPosition { None, Top, Middle, Bottom };
enum class UITableViewRowAnimation { None, Fade, Right, Left, Top, Bottom, Automatic };
enum class UITableViewRowActionStyle { Default, Destructive, Normal };

// A titled button of a row's swipe.
struct UITableViewRowAction {
    using Handler = std::function<void(const UITableViewRowAction& action, const NSIndexPath& indexPath)>;
    UITableViewRowActionStyle style = UITableViewRowActionStyle::Default;
    QString title;
    Handler handler;
    static UITableViewRowAction rowActionWithStyle(UITableViewRowActionStyle style, const QString& title, Handler handler)
    {
        return UITableViewRowAction{style, title, std::move(handler)};
    }
};

class UITableViewDataSource {
public:
    virtual ~UITableViewDataSource() = default;
    virtual int numberOfSectionsInTableView(UITableView* tableView) { return 1; }
    virtual int numberOfRowsInSection(UITableView* tableView, int section) = 0;
    virtual UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) = 0;
    virtual QString titleForHeaderInSection(UITableView* tableView, int section) { return {}; }
    virtual QString titleForFooterInSection(UITableView* tableView, int section) { return {}; }
    virtual bool canEditRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) { return false; }
    // Editing with multiple selection: false keeps the row out of it (no check circle, no tick).
    virtual bool canSelectRowWhileEditing(UITableView* tableView, const NSIndexPath& indexPath) { return true; }
    virtual void commitEditingStyle(UITableView* tableView, UITableViewCellEditingStyle style,
                                    const NSIndexPath& indexPath) {}
    // The section index (none by default) and the section an entry leads to.
    virtual QStringList sectionIndexTitlesForTableView(UITableView* tableView) { return {}; }
    virtual int sectionForSectionIndexTitle(UITableView* tableView, const QString& title, int index) { return index; }
};

class UITableViewDelegate : public UIScrollViewDelegate {
public:
    // Default: tableView->rowHeight().
    virtual double heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath);
    virtual double heightForHeaderInSection(UITableView* tableView, int section) { return UITableViewAutomaticDimension; }
    virtual double heightForFooterInSection(UITableView* tableView, int section) { return UITableViewAutomaticDimension; }
    virtual QWidget* viewForHeaderInSection(UITableView* tableView, int section) { return nullptr; }
    virtual QWidget* viewForFooterInSection(UITableView* tableView, int section) { return nullptr; }
    virtual void willDisplayCell(UITableView* tableView, UITableViewCell* cell, const NSIndexPath& indexPath) {}
    virtual bool shouldHighlightRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) { return true; }
    virtual void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) {}
    virtual void didDeselectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) {}
    virtual UITableViewCellEditingStyle editingStyleForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
    {
        return UITableViewCellEditingStyle::Delete;
    }
    virtual QString titleForDeleteConfirmationButtonForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
    {
        return QStringLiteral("删除");
    }
    // Titled swipe actions of an editable row; none keeps the delete button.
    virtual QList<UITableViewRowAction> editActionsForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
    {
        return {};
    }
};

class UITableView : public UIScrollView {
    Q_OBJECT
public:
    explicit UITableView(UITableViewStyle style = UITableViewStyle::Plain, QWidget* parent = nullptr);
    explicit UITableView(QWidget* parent) : UITableView(UITableViewStyle::Plain, parent) {}
    ~UITableView() override;

    UITableViewStyle style() const { return m_style; }
    UITableViewDataSource* dataSource() const;
    void setDataSource(UITableViewDataSource* ds);
    UITableViewDelegate* tableDelegate() const;
    // Also the scroll delegate.
    void setDelegate(UITableViewDelegate* d);

    // Reuse.
    template <class Cell>
    void registerClass(const QString& identifier)
    {
        m_reuse.registerFactory(identifier, [identifier] { return new Cell(UITableViewCellStyle::Default, identifier); });
    }
    void registerFactory(const QString& identifier, std::function<UITableViewCell*()> make)
    {
        m_reuse.registerFactory(identifier, std::move(make));
    }
    // A pooled cell, or nullptr (the caller creates one).
    UITableViewCell* dequeueReusableCellWithIdentifier(const QString& identifier);
    // A pooled cell, else one made by the registered class (nullptr when none is registered).
    UITableViewCell* dequeueReusableCellWithIdentifier(const QString& identifier, const NSIndexPath& indexPath);
    template <class Cell>
    Cell* dequeueReusableCell(const QString& identifier, const NSIndexPath& indexPath)
    {
        UITableViewCell* c = dequeueReusableCellWithIdentifier(identifier, indexPath);
        if (!c) {
            c = new Cell(UITableViewCellStyle::Default, identifier);
        }
        return static_cast<Cell*>(c);
    }

    // Sizes.
    double rowHeight() const { return m_rowHeight; }
    void setRowHeight(double h) { m_rowHeight = h; }
    double estimatedRowHeight() const { return m_estimatedRowHeight; }
    void setEstimatedRowHeight(double h) { m_estimatedRowHeight = h > 0 ? h : 44; }
    double sectionHeaderHeight() const { return m_sectionHeaderHeight; }
    void setSectionHeaderHeight(double h) { m_sectionHeaderHeight = h; }
    double sectionFooterHeight() const { return m_sectionFooterHeight; }
    void setSectionFooterHeight(double h) { m_sectionFooterHeight = h; }
    // Owned; the height a view was given is kept, and a view never sized gets the height it asks
    // for (a bare QWidget: none).
    void setTableHeaderView(QWidget* view);
    QWidget* tableHeaderView() const { return m_tableHeader; }
    void setTableFooterView(QWidget* view);
    QWidget* tableFooterView() const { return m_tableFooter; }

    // Looks. The tint colours the check circles of editing with multiple selection.
    QColor tintColor() const { return m_tint; }
    void setTintColor(const QColor& c);
    UITableViewCellSeparatorStyle separatorStyle() const { return m_separatorStyle; }
    void setSeparatorStyle(UITableViewCellSeparatorStyle s);
    QColor separatorColor() const { return m_separatorColor; }
    void setSeparatorColor(const QColor& c);
    void setSeparatorInset(int left, int right = 0);
    // The section index strip: text colour and background.
    QColor sectionIndexColor() const { return m_indexColor; }
    void setSectionIndexColor(const QColor& c);
    QColor sectionIndexBackgroundColor() const { return m_indexBackground; }
    void setSectionIndexBackgroundColor(const QColor& c);

    // Data. Tables that keep their own row model (the expandable table) rebuild it here.
    virtual void reloadData();
    // The table shows other rows than before (another tab, another mode): reloaded, and at its
    // top (scrollToTop), where a plain reload keeps the old rows' offset.
    void reloadDataFromTop();
    void reloadSections(const QList<int>& sections, UITableViewRowAnimation animation = UITableViewRowAnimation::None);
    void reloadRowsAtIndexPaths(const QList<NSIndexPath>& paths,
                                UITableViewRowAnimation animation = UITableViewRowAnimation::None);
    void insertRowsAtIndexPaths(const QList<NSIndexPath>& paths,
                                UITableViewRowAnimation animation = UITableViewRowAnimation::None);
    void deleteRowsAtIndexPaths(const QList<NSIndexPath>& paths,
                                UITableViewRowAnimation animation = UITableViewRowAnimation::None);
    void insertSections(const QList<int>& sections, UITableViewRowAnimation animation = UITableViewRowAnimation::None);
    void deleteSections(const QList<int>& sections, UITableViewRowAnimation animation = UITableViewRowAnimation::None);
    void beginUpdates() {}
    void endUpdates();
    // Asks the delegate for every row height again and moves the rows, keeping the cells in
    // view and the rows' count (an animation of row heights calls it on each frame).
    void relayoutRowHeights();
    int numberOfSections() const { return int(m_sections.size()); }
    int numberOfRowsInSection(int section) const;

    // Geometry and cells in view.
    UITableViewCell* cellForRowAtIndexPath(const NSIndexPath& ip) const { return m_reuse.inView.value(ip, nullptr); }
    QList<UITableViewCell*> visibleCells() const;
    QList<NSIndexPath> indexPathsForVisibleRows() const;
    std::optional<NSIndexPath> indexPathForCell(const UITableViewCell* cell) const;
    std::optional<NSIndexPath> indexPathForRowAtPoint(const QPointF& contentPoint) const;
    QRectF rectForRowAtIndexPath(const NSIndexPath& ip) const;       // content coordinates
    QRectF rectForHeaderInSection(int section) const;
    QWidget* headerViewForSection(int section) const { return m_headerViews.value(section); }
    QWidget* footerViewForSection(int section) const { return m_footerViews.value(section); }
    void scrollToRowAtIndexPath(const NSIndexPath& ip, UITableViewScrollPosition pos, bool animated);
    // Widgets alive for rows, in view or pooled (for checks and benchmarks).
    int liveCellCount() const;

    // Selection.
    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool a) { m_allowsSelection = a; }
    bool allowsMultipleSelection() const { return m_allowsMultipleSelection; }
    void setAllowsMultipleSelection(bool a) { m_allowsMultipleSelection = a; }
    bool allowsMultipleSelectionDuringEditing() const { return m_allowsMultiEditing; }
    void setAllowsMultipleSelectionDuringEditing(bool a) { m_allowsMultiEditing = a; }
    void selectRowAtIndexPath(const NSIndexPath& ip, bool animated = false,
                              UITableViewScrollPosition pos = UITableViewScrollPosition::None);
    void deselectRowAtIndexPath(const NSIndexPath& ip, bool animated = false);
    std::optional<NSIndexPath> indexPathForSelectedRow() const;
    QList<NSIndexPath> indexPathsForSelectedRows() const { return m_selection; }

    // Editing.
    bool isEditing() const { return m_editing; }
    virtual void setEditing(bool editing, bool animated = false);
    void showDeleteConfirmationForRowAtIndexPath(const NSIndexPath& ip);
    void hideDeleteConfirmation();
    // The shown swipe button (the rightmost one when the row has actions), and all of them,
    // right to left.
    UIButton* deleteConfirmationButton() const { return m_deleteButton; }
    QList<UIButton*> rowActionButtons() const { return m_actionButtons; }

    // The section index as shown (empty when there is none) and its strip.
    QStringList sectionIndexTitles() const { return m_indexTitles; }
    QWidget* sectionIndexView() const { return m_indexView; }
    // What a finger on entry `index` of the strip does: the section it names comes to the top.
    void sectionIndexTouched(int index);

    // What a finger does (the gesture layer and drivers call these).
    virtual void cellTapped(UITableViewCell* cell);
    void cellMenuRequested(UITableViewCell* cell);
    bool shouldHighlightCell(UITableViewCell* cell);
    void handleSwipe(const QPoint& viewPos, double dx);

signals:
    // A tap picked a row (outside editing, before the delegate hears of it): what the list's
    // owners remember of the row the user is about to act on.
    void rowTapped(int section, int row);

protected:
    void layoutContent() override;
    void resizeEvent(QResizeEvent*) override;

private:
    struct Section {
        double top = 0;            // header top, content coordinates
        double headerHeight = 0;
        double footerHeight = 0;
        std::vector<double> rowTop;   // rows + 1 entries, relative to the first row
        bool automatic = false;
        std::vector<char> measured;
        double rowsTop() const { return top + headerHeight; }
        double bottom() const { return rowsTop() + rowTop.back() + footerHeight; }
        int rows() const { return int(rowTop.size()) - 1; }
    };
    void rebuild();                      // asks the data source for counts and heights
    void relayoutPositions(int fromSection);
    void recycle(UITableViewCell* cell);
    void recycleAll();
    void clearSectionViews();
    QWidget* makeTitleView(const QString& title, bool header) const;
    // Sections' headers and footers (header true: the header).
    static int naturalHeight(const QWidget* view);
    void adoptTableEndView(QWidget* view);
    QWidget* sectionViewFromDelegate(int section, bool header);
    double resolvedSectionViewHeight(int section, const QString& title, bool header);
    void placeSectionView(int section, bool header, double top, double height);
    void placeSectionViews();
    void configureCell(UITableViewCell* cell, const NSIndexPath& ip);
    void placeEditControls();
    void refreshSectionIndex();
    void placeSectionIndex();
    void toggleSelection(const NSIndexPath& ip);
    bool inMultipleSelectionEditing(const NSIndexPath& ip) const;
    double contentTopOfSections() const;
    static constexpr int kDeleteWidth = 80;   // the narrowest swipe button

    UITableViewStyle m_style;
    WeakInterface<UITableViewDataSource> m_dataSource;
    WeakInterface<UITableViewDelegate> m_tableDelegate;

    UIReusePool<UITableViewCell> m_reuse;
    QHash<NSIndexPath, UITableViewCell*>& m_cells = m_reuse.inView;
    QHash<int, QWidget*> m_headerViews, m_footerViews;
    QHash<NSIndexPath, QWidget*> m_editControls;

    std::vector<Section> m_sections;
    bool m_needsRebuild = true;
    bool m_inLayout = false;
    double m_rowHeight = 44;
    double m_estimatedRowHeight = 44;
    double m_sectionHeaderHeight;
    double m_sectionFooterHeight;
    QPointer<QWidget> m_tableHeader, m_tableFooter;

    UITableViewCellSeparatorStyle m_separatorStyle = UITableViewCellSeparatorStyle::SingleLine;
    QColor m_separatorColor = QColor(0xc8, 0xc7, 0xcc);
    QColor m_tint = QColor(0, 122, 255);
    int m_sepLeft = 15, m_sepRight = 0;

    bool m_allowsSelection = true, m_allowsMultipleSelection = false, m_allowsMultiEditing = false;
    QList<NSIndexPath> m_selection;
    bool m_editing = false;
    std::optional<NSIndexPath> m_deleteRow;
    UIButton* m_deleteButton = nullptr;
    QList<UIButton*> m_actionButtons;   // right to left; the delete button alone without actions
    QList<int> m_actionWidths;
    int m_actionsWidth = 0;

    QStringList m_indexTitles;
    QWidget* m_indexView = nullptr;
    QColor m_indexColor = QColor(0, 122, 255);
    QColor m_indexBackground = QColor(0, 0, 0, 0);
};
