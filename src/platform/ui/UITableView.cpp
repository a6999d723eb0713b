/*
 * Shows a scrolling list while holding cells just for the rows near the view. Most changes set
 * m_needsRebuild and call layoutContent, which lets rebuild ask the data source and delegate for
 * counts and heights, then recycles, fetches, measures and places cells. Cells, selection and edit
 * circles are all tied to index paths, so a change that renumbers rows has to shift or drop them
 * before the next layout. Taps update the selection, the cell and its circle first and tell the
 * delegate afterwards.
 */
#include "platform/ui/UITableView.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableViewPixels.h"
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {
constexpr int kEditInset = 38;
// A measured height can bring further unmeasured rows into view, which calls for another pass; the
// cap ends this even when heights keep changing.
constexpr int kMaxMeasurePasses = 4;

// The selection circle at the left of a row in multiple-selection editing. It holds copies of the
// tint and the checked state, so the table has to push each change into it and call update().
class EditControl : public QWidget {
public:
    EditControl(UITableView* table, QWidget* parent) : QWidget(parent), m_table(table) {}
    QColor tint;
    bool checked = false;
    bool overCell = false;   // drawn over a full-width cell, which shows through around the circle
    std::function<void()> onTap;
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (!overCell)
            p.fillRect(rect(), Qt::white);
        // The circle is 22 points wide and centred: in the 38-point strip it runs from x = 8 to x
        // = 30.
        const QRectF c(QPointF(width() / 2.0 - 11, height() / 2.0 - 11), QSizeF(22, 22));
        if (checked) {
            p.setPen(Qt::NoPen);
            p.setBrush(tint);
            p.drawEllipse(c);
            p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            QPainterPath path;
            // Measured from the circle's top left corner, the tick runs from (6, 11) down to (10,
            // 15) and up to (17, 7).
            path.moveTo(c.left() + 6, c.center().y());
            path.lineTo(c.left() + 10, c.center().y() + 4);
            path.lineTo(c.right() - 5, c.top() + 7);
            p.setBrush(Qt::NoBrush);
            p.drawPath(path);
        } else {
            p.setPen(QPen(QColor(0xc7, 0xc7, 0xcc), 1.2));
            p.drawEllipse(c);
        }
    }
    // Accepting the press makes Qt send the release here too, and keeps the press from going on to
    // the table behind.
    void mousePressEvent(QMouseEvent* e) override { e->accept(); }
    // A finger that slides off the control before lifting changes nothing.
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (rect().contains(e->position().toPoint()) && onTap)
            onTap();
    }

private:
    UITableView* m_table;
};

} // namespace

using namespace UITableViewPixels;

// The default for a delegate that doesn't set heights itself. A negative rowHeight passes through
// unchanged, and rebuild then treats the row as one to be measured.
double UITableViewDelegate::heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath&)
{
    return tableView->rowHeight();
}

UITableView::UITableView(UITableViewStyle style, QWidget* parent) : UIScrollView(parent), m_style(style)
{
    m_sectionHeaderHeight = style == UITableViewStyle::Grouped ? 18 : 0;
    m_sectionFooterHeight = style == UITableViewStyle::Grouped ? 18 : 0;
    setAlwaysBounceVertical(true);
    setBackgroundColor(style == UITableViewStyle::Grouped ? QColor(0xef, 0xef, 0xf4) : Qt::white);
}

// The delegate is held in two places, here and in UIScrollView, so both have to be cleared.
UITableView::~UITableView()
{
    m_dataSource.set(nullptr);
    m_tableDelegate.set(nullptr);
    UIScrollView::setDelegate(nullptr);
}

UITableViewDataSource* UITableView::dataSource() const { return m_dataSource.get(); }

void UITableView::setDataSource(UITableViewDataSource* ds)
{
    m_dataSource.set(ds);
    m_needsRebuild = true;
    layoutContent();
}

UITableViewDelegate* UITableView::tableDelegate() const { return m_tableDelegate.get(); }

// The same object serves the table's row calls and the scroll view's own calls. Heights come from
// it, hence the rebuild.
void UITableView::setDelegate(UITableViewDelegate* d)
{
    m_tableDelegate.set(d);
    UIScrollView::setDelegate(d);
    m_needsRebuild = true;
    layoutContent();
}

UITableViewCell* UITableView::dequeueReusableCellWithIdentifier(const QString& identifier)
{
    return m_reuse.takeParked(identifier);
}

UITableViewCell* UITableView::dequeueReusableCellWithIdentifier(const QString& identifier, const NSIndexPath&)
{
    return m_reuse.dequeue(identifier);
}

void UITableView::setTableHeaderView(QWidget* view)
{
    // Passing the same view again doesn't delete it: the call then just lays the table out with
    // the view's present height.
    if (m_tableHeader && m_tableHeader != view) {
        // Gone from the table at once: the deletion waits for the event loop.
        m_tableHeader->hide();
        m_tableHeader->deleteLater();
    }
    m_tableHeader = view;
    if (view) {
        view->setParent(this);
        adoptTableEndView(view);
    }
    m_needsRebuild = true;
    layoutContent();
}

void UITableView::setTableFooterView(QWidget* view)
{
    if (m_tableFooter && m_tableFooter != view) {
        // Gone from the table at once: the deletion waits for the event loop.
        m_tableFooter->hide();
        m_tableFooter->deleteLater();
    }
    m_tableFooter = view;
    if (view) {
        view->setParent(this);
        adoptTableEndView(view);
    }
    m_needsRebuild = true;
    layoutContent();
}

void UITableView::adoptTableEndView(QWidget* view)
{
    // A view that was never given a size (the empty footer that hides the separators below the
    // last row) takes the height it asks for, none for a bare widget, not Qt's default size.
    if (!view->testAttribute(Qt::WA_Resized))
        view->resize(qMax(1, width()), naturalHeight(view));
    // QWidget::setParent hides a widget, so it has to be shown again here.
    view->show();
}

// Cells in m_cells are updated at once; a cell that comes into view later gets the style from
// configureCell in layoutContent.
void UITableView::setSeparatorStyle(UITableViewCellSeparatorStyle s)
{
    m_separatorStyle = s;
    for (auto it = m_cells.begin(); it != m_cells.end(); ++it)
        configureCell(it.value(), it.key());
}

void UITableView::setSeparatorColor(const QColor& c)
{
    m_separatorColor = c;
    for (auto it = m_cells.begin(); it != m_cells.end(); ++it)
        configureCell(it.value(), it.key());
}

void UITableView::setTintColor(const QColor& c)
{
    m_tint = c;
    // Existing circles carry their own copy of the tint; new ones take m_tint when layoutContent
    // creates them.
    for (QWidget* w : std::as_const(m_editControls)) {
        static_cast<EditControl*>(w)->tint = c;
        w->update();
    }
}

bool UITableView::inMultipleSelectionEditing(const NSIndexPath& ip) const
{
    if (!m_editing || !m_allowsMultiEditing)
        return false;
    UITableViewDataSource* ds = dataSource();
    // Without a data source no row is refused.
    return !ds || ds->canSelectRowWhileEditing(const_cast<UITableView*>(this), ip);
}

void UITableView::setSeparatorInset(int left, int right)
{
    m_sepLeft = left;
    m_sepRight = right;
    for (auto it = m_cells.begin(); it != m_cells.end(); ++it)
        configureCell(it.value(), it.key());
}

// Answers from the last rebuild, not from the data source, and gives 0 for a section out of range.
int UITableView::numberOfRowsInSection(int section) const
{
    return section >= 0 && section < int(m_sections.size()) ? m_sections[section].rows() : 0;
}

// ---- data -----------------------------------------------------------------------------------

double UITableView::contentTopOfSections() const
{
    return m_tableHeader ? m_tableHeader->height() : 0;
}

// Asks for the counts and heights of all rows, but for no cell. Each section keeps running sums in
// rowTop, one more than it has rows: heights 44, 60, 44 become 0, 44, 104, 148. Row r thus runs
// from rowTop[r] to rowTop[r + 1], which gives its height by subtraction and lets layoutContent
// find rows by binary search.
void UITableView::rebuild()
{
    m_needsRebuild = false;
    clearSectionViews();
    // A row's last height (measured, or carried over from an earlier build) stands in for the
    // estimate: rows above the view keep their places, so a reload or a resize leaves the same
    // rows under the same offset. Rows are measured again when they come into view.
    const std::vector<Section> before = std::move(m_sections);
    const auto knownHeight = [&before](int s, int r) -> std::optional<double> {
        if (s >= int(before.size()) || r >= before[size_t(s)].rows())
            return std::nullopt;
        const Section& old = before[size_t(s)];
        return old.rowTop[size_t(r) + 1] - old.rowTop[size_t(r)];
    };
    // The vector was moved from above, so its content is unspecified until this call.
    m_sections.clear();
    UITableViewDataSource* ds = dataSource();
    UITableViewDelegate* d = tableDelegate();
    // Without a data source there are no sections, and the loop below never touches the null
    // pointer.
    const int n = ds ? qMax(0, ds->numberOfSectionsInTableView(this)) : 0;
    m_sections.resize(n);
    for (int s = 0; s < n; ++s) {
        Section& sec = m_sections[s];
        const int rows = qMax(0, ds->numberOfRowsInSection(this, s));
        sec.headerHeight = resolvedSectionViewHeight(s, ds->titleForHeaderInSection(this, s), true);
        sec.footerHeight = resolvedSectionViewHeight(s, ds->titleForFooterInSection(this, s), false);
        sec.rowTop.resize(size_t(rows) + 1);
        sec.rowTop[0] = 0;
        for (int r = 0; r < rows; ++r) {
            // A height below 0, from the delegate or from m_rowHeight, asks for the row to be
            // measured.
            double h = d ? d->heightForRowAtIndexPath(this, {s, r}) : m_rowHeight;
            if (h < 0) {
                if (!sec.automatic) {
                    // Only the rows that ask for it are measured: a fixed height stays fixed in
                    // a section that mixes both.
                    sec.automatic = true;
                    // All rows start as measured (1) and just those with a negative height are set
                    // to 0, so layoutContent leaves the fixed ones alone.
                    sec.measured.assign(size_t(rows), 1);
                }
                sec.measured[size_t(r)] = 0;
                h = knownHeight(s, r).value_or(m_estimatedRowHeight);
            }
            sec.rowTop[size_t(r) + 1] = sec.rowTop[size_t(r)] + h;
        }
    }
    relayoutPositions(0);
    refreshSectionIndex();
}

// Sections before fromSection keep their places: with 2, the first new top is the bottom of
// section 1. The content size is set anew each time, with the table footer below the last section.
void UITableView::relayoutPositions(int fromSection)
{
    double y = fromSection > 0 && fromSection <= int(m_sections.size()) ? m_sections[fromSection - 1].bottom()
                                                                        : contentTopOfSections();
    for (size_t s = size_t(qMax(0, fromSection)); s < m_sections.size(); ++s) {
        m_sections[s].top = y;
        y = m_sections[s].bottom();
    }
    const double footer = m_tableFooter ? m_tableFooter->height() : 0;
    setContentSize(QSizeF(width(), y + footer));
}

void UITableView::reloadData()
{
    // The open delete row is known by its index path, which may mean another row after the reload.
    hideDeleteConfirmation();
    // With no cells left in m_cells, the layout below asks the data source for a cell for each row
    // in view, so new content shows even where the counts are the same.
    recycleAll();
    m_selection.clear();
    m_needsRebuild = true;
    layoutContent();
    // A reload that shrinks the content brings the offset back into range.
    if (!isDragging() && !isRefreshing()) {
        const QPointF mn = minContentOffset(), mx = maxContentOffset();
        const QPointF p = contentOffset();
        // If the largest offset fell from 1400 to 300, an offset of 1400 becomes 300. An offset
        // above the top, as in a pull or a bounce, is left alone by the check below.
        const QPointF clamped(qBound(mn.x(), p.x(), mx.x()), qBound(mn.y(), p.y(), mx.y()));
        if (clamped != p && p.y() >= mn.y())
            setContentOffset(clamped);
    }
}

void UITableView::reloadDataFromTop()
{
    // The rows first: the offset's move lays out the new rows, never the old ones.
    reloadData();
    scrollToTop();
}

void UITableView::reloadSections(const QList<int>& sections, UITableViewRowAnimation)
{
    // Cells of other sections stay in m_cells with their content; the rebuild still asks again for
    // the heights of all sections.
    for (auto it = m_cells.begin(); it != m_cells.end();) {
        if (sections.contains(it.key().section)) {
            recycle(it.value());
            it = m_cells.erase(it);
        } else {
            ++it;
        }
    }
    m_selection.erase(std::remove_if(m_selection.begin(), m_selection.end(),
                                     [&](const NSIndexPath& p) { return sections.contains(p.section); }),
                      m_selection.end());
    m_needsRebuild = true;
    layoutContent();
}

void UITableView::reloadRowsAtIndexPaths(const QList<NSIndexPath>& paths, UITableViewRowAnimation)
{
    // Taking the cell out of the map is what makes layoutContent ask for a new one. The selection
    // is untouched, so a selected row's new cell is marked as selected again. A path given twice
    // finds no cell the second time.
    for (const NSIndexPath& p : paths)
        if (UITableViewCell* c = m_cells.take(p))
            recycle(c);
    m_needsRebuild = true;
    layoutContent();
}

void UITableView::insertRowsAtIndexPaths(const QList<NSIndexPath>& paths, UITableViewRowAnimation)
{
    // Moves the selection along with its rows. Each path is compared with the row as already
    // shifted, so the order counts: selected row 5 with inserts at 2 and then 6 goes to 6 and then
    // 7. The data source must already hold the new rows, because endUpdates rebuilds from it.
    for (NSIndexPath& sel : m_selection)
        for (const NSIndexPath& p : paths)
            if (p.section == sel.section && p.row <= sel.row)
                ++sel.row;
    endUpdates();
}

void UITableView::deleteRowsAtIndexPaths(const QList<NSIndexPath>& paths, UITableViewRowAnimation)
{
    QList<NSIndexPath> kept;
    for (NSIndexPath sel : std::as_const(m_selection)) {
        if (paths.contains(sel))
            continue;
        // Paths are compared with the row's number before the deletion: with rows 1 and 3 gone,
        // selected row 5 becomes 3. A selected row that is itself deleted drops out above.
        int shift = 0;
        for (const NSIndexPath& p : paths)
            if (p.section == sel.section && p.row < sel.row)
                ++shift;
        sel.row -= shift;
        kept << sel;
    }
    m_selection = kept;
    endUpdates();
}

void UITableView::insertSections(const QList<int>&, UITableViewRowAnimation)
{
    // Selected paths are dropped here rather than renumbered to fit the new sections.
    m_selection.clear();
    endUpdates();
}

void UITableView::deleteSections(const QList<int>&, UITableViewRowAnimation)
{
    m_selection.clear();
    endUpdates();
}

// Asks again for the heights of rows without recycling their cells, for when heights change but
// content and row counts do not. A pending rebuild asks for them anyway, so it goes first.
void UITableView::relayoutRowHeights()
{
    if (m_needsRebuild) {
        layoutContent();
        return;
    }
    UITableViewDelegate* d = tableDelegate();
    for (int s = 0; s < int(m_sections.size()); ++s) {
        Section& sec = m_sections[size_t(s)];
        if (sec.automatic)
            continue;   // measured rows keep what they measured
        for (int r = 0; r < sec.rows(); ++r) {
            const double h = d ? d->heightForRowAtIndexPath(this, {s, r}) : m_rowHeight;
            sec.rowTop[size_t(r) + 1] = sec.rowTop[size_t(r)] + (h < 0 ? m_estimatedRowHeight : h);
        }
    }
    relayoutPositions(0);
    layoutContent();
}

// The common end of the insert and delete calls. All cells go back to the pool because their index
// paths may now mean other rows; layoutContent fetches them again under the new numbers.
void UITableView::endUpdates()
{
    hideDeleteConfirmation();
    recycleAll();
    m_needsRebuild = true;
    layoutContent();
}

// ---- cells --------------------------------------------------------------------------------

void UITableView::recycle(UITableViewCell* cell)
{
    if (cell)
        m_reuse.park(cell);
}

void UITableView::recycleAll()
{
    for (UITableViewCell* c : std::as_const(m_cells))
        recycle(c);
    m_cells.clear();
    // Each circle's tap handler captured an index path, so circles can't outlive a renumbering of
    // the rows.
    qDeleteAll(m_editControls);
    m_editControls.clear();
}

int UITableView::liveCellCount() const { return int(m_cells.size()) + m_reuse.parkedCount(); }

void UITableView::configureCell(UITableViewCell* cell, const NSIndexPath& ip)
{
    // The section is checked because a path can be older than the last rebuild.
    const bool lastInSection = ip.section < int(m_sections.size()) && ip.row == m_sections[ip.section].rows() - 1;
    // In a grouped table the last row's line closes the section, so it ignores the insets and runs
    // from edge to edge.
    const bool fullWidth = lastInSection && m_style == UITableViewStyle::Grouped;
    cell->setSeparator(m_separatorStyle != UITableViewCellSeparatorStyle::None, m_separatorColor,
                       fullWidth ? 0 : m_sepLeft, fullWidth ? 0 : m_sepRight);
}

void UITableView::resizeEvent(QResizeEvent* e)
{
    // Measured heights depend on the width. The flag is set before the base class handles the
    // event, so that a layout started from there already rebuilds.
    m_needsRebuild = true;
    UIScrollView::resizeEvent(e);
}

void UITableView::layoutContent()
{
    // Code called during a pass, such as the data source or the delegate, may ask for a layout
    // again; a nested pass would change m_cells while this one walks through it.
    if (m_inLayout)
        return;
    m_inLayout = true;
    // Rows leaving the view are hidden at the end of the pass, and only if no row took them.
    m_reuse.beginPass();
    if (m_needsRebuild)
        rebuild();
    UITableViewDataSource* ds = dataSource();
    UITableViewDelegate* d = tableDelegate();
    const int w = width();
    QList<NSIndexPath> wanted;
    for (int pass = 0; pass < kMaxMeasurePasses; ++pass) {
        const double top = contentOffset().y();
        const double bottom = top + height();
        wanted.clear();
        // Finds the first section whose bottom lies below the view's top. With bottoms at 100 and
        // 300 and the top at exactly 100, that is the second.
        auto secIt = std::upper_bound(m_sections.begin(), m_sections.end(), top,
                                      [](double y, const Section& s) { return y < s.bottom(); });
        for (auto it = secIt; it != m_sections.end() && it->top < bottom; ++it) {
            const int s = int(it - m_sections.begin());
            const double rowsTop = it->rowsTop();
            const auto& rt = it->rowTop;
            // The search starts at rt[1], so it compares row bottoms. With rowTop 0, 44, 88, 132
            // and the view's top 50 below rowsTop, it finds 88 at index 2, and one less gives row
            // 1. In an empty section it gives 0, which fails the row count test.
            auto first = std::upper_bound(rt.begin() + 1, rt.end(), top - rowsTop);
            // A row of height 0 is left out, so no cell is ever asked for it.
            for (int r = int(first - rt.begin()) - 1; r < it->rows() && rowsTop + rt[size_t(r)] < bottom; ++r)
                if (r >= 0 && rt[size_t(r) + 1] > rt[size_t(r)])
                    wanted << NSIndexPath{s, r};
        }
        // Rows that left the view go back to the pool.
        for (auto it = m_cells.begin(); it != m_cells.end();) {
            // Done before new cells are fetched, so the rows coming into view can reuse these.
            if (!wanted.contains(it.key())) {
                recycle(it.value());
                it = m_cells.erase(it);
            } else {
                ++it;
            }
        }
        bool heightsChanged = false;
        int firstChanged = int(m_sections.size());
        for (const NSIndexPath& ip : std::as_const(wanted)) {
            UITableViewCell* cell = m_cells.value(ip);
            Section& sec = m_sections[size_t(ip.section)];
            if (!cell && ds) {
                cell = ds->cellForRowAtIndexPath(this, ip);
                // A null answer still gets a blank cell, since the row must have one to be placed.
                if (!cell)
                    cell = new UITableViewCell(UITableViewCellStyle::Default);
                cell->setParent(this);
                m_cells.insert(ip, cell);
                // A reused cell may have been parked in the other mode; it is switched without
                // animation because it is only now appearing.
                if (cell->isEditing() != m_editing)
                    cell->setEditing(m_editing, false);
                cell->setSelected(m_selection.contains(ip));
                configureCell(cell, ip);
                const double h = sec.rowTop[size_t(ip.row) + 1] - sec.rowTop[size_t(ip.row)];
                const QSize size(w, int(qMax(1.0, h)));
                // A reused cell of the same size gets no resize: it lays out its new content here.
                if (cell->size() == size)
                    cell->layoutSubviews();
                else
                    cell->resize(size);
                // Sent once for each fetched cell, after its content has been laid out at the
                // row's size, and not again while the row stays in view.
                if (d)
                    d->willDisplayCell(this, cell, ip);
            }
            if (cell && sec.automatic && !sec.measured[size_t(ip.row)]) {
                // Marked first, so later passes don't measure the row again until a rebuild clears
                // the mark.
                sec.measured[size_t(ip.row)] = 1;
                // In multiple-selection editing the circle takes 38 points, so in a table 375 wide
                // the cell is measured at 337.
                const int cw = inMultipleSelectionEditing(ip) ? w - kEditInset : w;
                const double measured = cell->heightForWidth(cw);
                const double old = sec.rowTop[size_t(ip.row) + 1] - sec.rowTop[size_t(ip.row)];
                // Differences up to half a point are ignored, which saves a pass for mere
                // rounding.
                if (qAbs(measured - old) > 0.5) {
                    const double delta = measured - old;
                    // The row keeps its top and those after it move: with an estimate of 44 and a
                    // measured 80, each later edge in the section goes down by 36.
                    for (size_t r = size_t(ip.row) + 1; r < sec.rowTop.size(); ++r)
                        sec.rowTop[r] += delta;
                    heightsChanged = true;
                    firstChanged = qMin(firstChanged, ip.section);
                }
            }
        }
        if (!heightsChanged)
            break;
        // Sections from the first changed one on move too, and the next pass picks the rows again:
        // taller rows push some out of view, shorter ones let more in.
        relayoutPositions(firstChanged);
    }
    // Place the rows.
    const double offY = contentOffset().y();
    const double offX = contentOffset().x();
    const bool multiEdit = m_editing && m_allowsMultiEditing;
    QSet<NSIndexPath> controlsWanted;
    for (auto it = m_cells.begin(); it != m_cells.end(); ++it) {
        const NSIndexPath& ip = it.key();
        const Section& sec = m_sections[size_t(ip.section)];
        // From content to view coordinates: a section whose rows start at 100, a rowTop of 88 and
        // an offset of 150 put the row at y = 38.
        const double y = sec.rowsTop() + sec.rowTop[size_t(ip.row)] - offY;
        // The end is the next row's start, the same number, rather than a start plus a rounded
        // height, so neighbouring rows meet.
        const double yEnd = sec.rowsTop() + sec.rowTop[size_t(ip.row) + 1] - offY;
        const bool rowEdits = multiEdit && inMultipleSelectionEditing(ip);
        UITableViewCell* cell = it.value();
        // A cell that moves its own content aside for the circle keeps the row's full width.
        const int inset = rowEdits && cell->movesAsideWhileEditing() ? kEditInset : 0;
        int x = inset;
        // The row with open actions moves left by their total width, which uncovers the buttons at
        // the right edge.
        if (m_deleteRow && *m_deleteRow == ip)
            x -= m_actionsWidth;
        const QRect rowRect = pixelRect(int(x - offX), y, w - inset, yEnd);
        cell->setGeometry(rowRect);
        cell->show();
        if (rowEdits) {
            controlsWanted.insert(ip);
            auto* ctl = static_cast<EditControl*>(m_editControls.value(ip));
            if (!ctl) {
                ctl = new EditControl(this, this);
                ctl->tint = m_tint;
                // The path is captured by value, so a circle serves one row number for its whole
                // life.
                ctl->onTap = [this, ip] { toggleSelection(ip); };
                m_editControls.insert(ip, ctl);
            }
            ctl->checked = m_selection.contains(ip);
            ctl->overCell = !inset;
            ctl->setGeometry(0, rowRect.y(), kEditInset, rowRect.height());
            ctl->show();
            if (!inset)
                ctl->raise();   // over the full-width cell
            ctl->update();
        }
    }
    // Circles of rows that left the view or can no longer be selected are deleted, not pooled.
    for (auto it = m_editControls.begin(); it != m_editControls.end();) {
        if (!controlsWanted.contains(it.key())) {
            delete it.value();
            it = m_editControls.erase(it);
        } else {
            ++it;
        }
    }
    placeSectionViews();
    // Table header and footer.
    if (m_tableHeader)
        m_tableHeader->setGeometry(int(-offX), int(-offY), w, m_tableHeader->height());
    if (m_tableFooter) {
        // Without sections the footer comes right below the table header.
        const double fy = m_sections.empty() ? contentTopOfSections() : m_sections.back().bottom();
        m_tableFooter->setGeometry(int(-offX), pixelEdge(fy - offY), w, m_tableFooter->height());
    }
    if (m_deleteRow && !m_actionButtons.isEmpty()) {
        const QRectF r = rectForRowAtIndexPath(*m_deleteRow);
        // Buttons are placed from the right edge inwards: at width 375 with widths 80 and 70, the
        // first covers 295 to 375 and the second 225 to 295.
        int right = w;
        for (int i = 0; i < m_actionButtons.size(); ++i) {
            const int bw = m_actionWidths.value(i, kDeleteWidth);
            m_actionButtons[i]->setGeometry(pixelRect(right - bw, r.top() - offY, bw, r.bottom() - offY));
            m_actionButtons[i]->raise();
            right -= bw;
        }
    }
    // Comes after the fetching and placing, when it is known which parked cells no row took.
    m_reuse.endPass();
    raiseOverlays();
    placeSectionIndex();
    m_inLayout = false;
}

QList<UITableViewCell*> UITableView::visibleCells() const { return m_reuse.sortedCells(); }

QList<NSIndexPath> UITableView::indexPathsForVisibleRows() const { return m_reuse.sortedPaths(); }

std::optional<NSIndexPath> UITableView::indexPathForCell(const UITableViewCell* cell) const
{
    return m_reuse.pathOf(cell);
}

std::optional<NSIndexPath> UITableView::indexPathForRowAtPoint(const QPointF& p) const
{
    // The point is in content coordinates and its x is ignored. Headers, footers and the space
    // outside the sections give nullopt.
    for (int s = 0; s < int(m_sections.size()); ++s) {
        const Section& sec = m_sections[size_t(s)];
        const double y = p.y() - sec.rowsTop();
        if (y < 0 || y >= sec.rowTop.back())
            continue;
        // The first edge beyond y is the row's bottom: with edges 0, 44, 88, y = 44 finds 88 at
        // index 2 and so row 1. Rows of height 0 are passed over, since their two edges are equal.
        auto it = std::upper_bound(sec.rowTop.begin(), sec.rowTop.end(), y);
        return NSIndexPath{s, int(it - sec.rowTop.begin()) - 1};
    }
    return std::nullopt;
}

// In content coordinates, from the last rebuild. An invalid path gives a null rectangle, which
// scrollToRowAtIndexPath takes as a sign to do nothing.
QRectF UITableView::rectForRowAtIndexPath(const NSIndexPath& ip) const
{
    if (ip.section < 0 || ip.section >= int(m_sections.size()))
        return {};
    const Section& sec = m_sections[size_t(ip.section)];
    if (ip.row < 0 || ip.row >= sec.rows())
        return {};
    const double y = sec.rowsTop() + sec.rowTop[size_t(ip.row)];
    return QRectF(0, y, width(), sec.rowTop[size_t(ip.row) + 1] - sec.rowTop[size_t(ip.row)]);
}

void UITableView::scrollToRowAtIndexPath(const NSIndexPath& ip, UITableViewScrollPosition pos, bool animated)
{
    // Pending changes are laid out first, or the row would be looked up among the old positions.
    if (m_needsRebuild)
        layoutContent();
    const QRectF r = rectForRowAtIndexPath(ip);
    if (r.isNull())
        return;
    // The row is placed in the part of the view the content insets leave free (a list that
    // scrolls on under a floating button shows its row above the button).
    const UIEdgeInsets inset = contentInset();
    // In a view 600 high with a bottom inset of 80, 520 points are free. A row from 1000 to 1044
    // then gets the offset 1044 - 520 = 524 for Bottom and 1022 - 260 = 762 for Middle.
    const double shown = height() - inset.top - inset.bottom;
    double y = contentOffset().y();
    switch (pos) {
    case UITableViewScrollPosition::Top:
        y = r.top() - inset.top;
        break;
    case UITableViewScrollPosition::Middle:
        y = r.center().y() - inset.top - shown / 2.0;
        break;
    case UITableViewScrollPosition::Bottom:
        y = r.bottom() - inset.top - shown;
        break;
    case UITableViewScrollPosition::None:
        // Moves just as far as needed to uncover the row, and not at all when it already shows in
        // full.
        if (r.top() < y + inset.top)
            y = r.top() - inset.top;
        else if (r.bottom() > y + inset.top + shown)
            y = r.bottom() - inset.top - shown;
        break;
    }
    // Rows near either end can't reach the asked position without scrolling past the content.
    y = qBound(minContentOffset().y(), y, maxContentOffset().y());
    setContentOffset(QPointF(contentOffset().x(), y), animated);
}

// ---- selection and editing ----------------------------------------------------------------

void UITableView::selectRowAtIndexPath(const NSIndexPath& ip, bool animated, UITableViewScrollPosition pos)
{
    // Which flag allows several rows depends on the editing mode. The delegate isn't told from
    // here; toggleSelection and cellTapped do that for taps.
    const bool multi = m_editing ? m_allowsMultiEditing : m_allowsMultipleSelection;
    if (!multi) {
        for (const NSIndexPath& old : std::as_const(m_selection))
            if (UITableViewCell* c = m_cells.value(old))
                c->setSelected(false, animated);
        m_selection.clear();
    }
    // Keeps each path in the list once, however often the row is selected.
    if (!m_selection.contains(ip))
        m_selection << ip;
    if (UITableViewCell* c = m_cells.value(ip))
        c->setSelected(true, animated);
    if (auto* ctl = static_cast<EditControl*>(m_editControls.value(ip))) {
        ctl->checked = true;
        ctl->update();
    }
    if (pos != UITableViewScrollPosition::None)
        scrollToRowAtIndexPath(ip, pos, animated);
}

void UITableView::deselectRowAtIndexPath(const NSIndexPath& ip, bool animated)
{
    m_selection.removeAll(ip);
    if (UITableViewCell* c = m_cells.value(ip))
        c->setSelected(false, animated);
    if (auto* ctl = static_cast<EditControl*>(m_editControls.value(ip))) {
        ctl->checked = false;
        ctl->update();
    }
}

std::optional<NSIndexPath> UITableView::indexPathForSelectedRow() const
{
    // With several rows selected, this is the one chosen earliest among those still selected.
    if (m_selection.isEmpty())
        return std::nullopt;
    return m_selection.first();
}

void UITableView::setEditing(bool editing, bool animated)
{
    if (m_editing == editing)
        return;
    hideDeleteConfirmation();
    m_editing = editing;
    for (const NSIndexPath& ip : std::as_const(m_selection))
        if (UITableViewCell* c = m_cells.value(ip))
            c->setSelected(false);
    m_selection.clear();
    // Rows to be measured have less width beside the circles, so their heights have to be taken
    // again.
    m_needsRebuild = true;
    layoutContent();
    // A copy, because a cell's setEditing may change m_cells or even delete the table. Each cell
    // is therefore looked up again by its pointer before use, with the path (-1, -1) standing for
    // not found.
    const QList<UITableViewCell*> cells = m_cells.values();
    QPointer<UITableView> self(this);
    for (UITableViewCell* c : cells) {
        if (!self)
            return;
        if (m_cells.key(c, NSIndexPath{-1, -1}).isValid()) {
            c->setEditing(editing, animated);
            c->update();
        }
    }
}

void UITableView::toggleSelection(const NSIndexPath& ip)
{
    UITableViewDelegate* d = tableDelegate();
    // The selection changes before the delegate is told, so the delegate reads the new state when
    // it asks the table.
    if (m_selection.contains(ip)) {
        deselectRowAtIndexPath(ip);
        if (d)
            d->didDeselectRowAtIndexPath(this, ip);
    } else {
        selectRowAtIndexPath(ip);
        if (d)
            d->didSelectRowAtIndexPath(this, ip);
    }
}

bool UITableView::shouldHighlightCell(UITableViewCell* cell)
{
    // While row actions are open a tap just closes them, as cellTapped does, so no row lights up.
    if (m_deleteRow)
        return false;
    const bool selectable = m_editing ? m_allowsMultiEditing : m_allowsSelection;
    if (!selectable)
        return false;
    const auto ip = indexPathForCell(cell);
    if (ip && m_editing && !inMultipleSelectionEditing(*ip))
        return false;
    UITableViewDelegate* d = tableDelegate();
    // A cell without an index path is never highlighted.
    return ip && (!d || d->shouldHighlightRowAtIndexPath(this, *ip));
}

void UITableView::cellTapped(UITableViewCell* cell)
{
    if (m_deleteRow) {
        hideDeleteConfirmation();
        return;
    }
    const auto ip = indexPathForCell(cell);
    if (!ip)
        return;
    UITableViewDelegate* d = tableDelegate();
    if (m_editing) {
        // In editing mode a tap can toggle the row but goes no further: rowTapped isn't sent.
        if (inMultipleSelectionEditing(*ip))
            toggleSelection(*ip);
        return;
    }
    if (!m_allowsSelection)
        return;
    // A row that refuses the highlight refuses the tap as well.
    if (d && !d->shouldHighlightRowAtIndexPath(this, *ip))
        return;
    if (m_allowsMultipleSelection) {
        toggleSelection(*ip);
        return;
    }
    // Copied first, because selectRowAtIndexPath clears the selection and the rows that lost it
    // still have to be reported.
    const QList<NSIndexPath> previous = m_selection;
    selectRowAtIndexPath(*ip);
    // A slot or delegate call may delete the table, for example by closing its screen, so self is
    // checked before each further step.
    QPointer<UITableView> self(this);
    emit rowTapped(ip->section, ip->row);
    if (!self)
        return;
    // The rows that lost the selection are reported before the new one. A tap on the row already
    // selected reports no loss, just didSelectRowAtIndexPath again.
    if (d)
        for (const NSIndexPath& old : previous)
            if (old != *ip && self)
                d->didDeselectRowAtIndexPath(this, old);
    if (d && self)
        d->didSelectRowAtIndexPath(this, *ip);
}

#include "moc_UITableView.cpp"
