/*
 * Shows two levels of rows in a table that knows only one. For each section m_state holds the open
 * flag and sub-row count of the delegate's rows, and a flat list derived from them that has one
 * entry per table row. The Adapter answers the base table's questions by looking table rows up in
 * that list and passing them on to the expandable delegate. Opening or closing a row changes the
 * record, rebuilds the flat list and only then reloads the base table, which would otherwise read
 * old counts. During an animation the sub-rows are already, or still, in the list and only their
 * heights are scaled.
 */
#include "platform/ui/UIExpandableTableView.h"
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

// ---- the plain table's data source and delegate, over the expandable delegate ---------------

class UIExpandableTableView::Adapter : public UITableViewDataSource, public UITableViewDelegate {
public:
    explicit Adapter(UIExpandableTableView* table) : t(table) {}
    UIExpandableTableView* t;
    // Kept apart from the expandable delegate, since this adapter takes the base table's delegate
    // place and scroll events arrive here.
    WeakInterface<UIScrollViewDelegate> scroll;
    std::optional<NSIndexPath> flipping;   // the row whose indicator turns over on its next cell

    UIExpandableTableViewDelegate* d() const { return t->expandableDelegate(); }

    int numberOfSectionsInTableView(UITableView*) override { return int(t->m_state.size()); }
    // Counts entries of the flat list, so the sub-rows of open rows are included.
    int numberOfRowsInSection(UITableView*, int section) override
    {
        return section >= 0 && section < int(t->m_state.size()) ? int(t->m_state[size_t(section)].flat.size()) : 0;
    }
    UITableViewCell* cellForRowAtIndexPath(UITableView*, const NSIndexPath& ip) override
    {
        // itemAt returns a copy, so row and sub stay valid even if a delegate call below changes
        // m_state.
        const auto item = t->itemAt(ip);
        UIExpandableTableViewDelegate* del = d();
        if (!item || !del)
            return nullptr;
        const auto& [row, sub] = *item;
        if (sub < 0) {
            UITableViewCell* cell = del->cellForRowAtIndexPath(t, row);
            // Cells of other classes are passed on without an open or closed state.
            if (auto* ec = qobject_cast<UIExpandableTableViewCell*>(cell)) {
                const bool open = t->isExpanded(row);
                // The cell handed out may be new or reused, so its indicator can stand at any
                // angle. It is first set to the old state without animation, then turned to the
                // new one: for a row just opened, 0 at once and then on to 180. Resetting flipping
                // first makes this happen once.
                if (flipping && *flipping == row) {
                    flipping.reset();
                    ec->setExpanded(!open, false);
                    ec->setExpanded(open, true);
                } else {
                    ec->setExpanded(open, false);
                }
            }
            return cell;
        }
        UITableViewCell* cell = del->cellForSubRowAtIndexPath(t, row, sub);
        if (cell) {
            // Set on every request, level 0 included, so a reused cell does not keep the
            // indentation of its last sub-row.
            cell->setIndentationLevel(del->indentationLevelForSubRowAtIndexPath(t, row, sub));
            if (t->m_subRowBackground.isValid())
                cell->setBackgroundColor(t->m_subRowBackground);
        }
        return cell;
    }
    // Rows of the first level cannot be ticked; their taps go on opening and closing them in
    // editing mode.
    bool canSelectRowWhileEditing(UITableView*, const NSIndexPath& ip) override
    {
        const auto item = t->itemAt(ip);
        return item && item->second >= 0;
    }
    QString titleForHeaderInSection(UITableView*, int section) override
    {
        return d() ? d()->titleForHeaderInSection(t, section) : QString();
    }

    double heightForRowAtIndexPath(UITableView*, const NSIndexPath& ip) override
    {
        const auto item = t->itemAt(ip);
        UIExpandableTableViewDelegate* del = d();
        if (!item || !del)
            return t->rowHeight();
        if (item->second < 0)
            return del->heightForRowAtIndexPath(t, item->first);
        // Only positive heights are scaled, others pass through as the delegate gave them. A 44
        // high sub-row at shown 0.25 takes 11.
        const double h = del->heightForSubRowAtIndexPath(t, item->first, item->second);
        // Sub-rows of a row that opens or closes show the animated part of their height.
        if (t->m_rowAnimation && t->m_rowAnimation->row == item->first && h > 0)
            return h * t->m_rowAnimation->shown;
        return h;
    }
    double heightForHeaderInSection(UITableView*, int section) override
    {
        return d() ? d()->heightForHeaderInSection(t, section) : UITableViewAutomaticDimension;
    }
    double heightForFooterInSection(UITableView*, int section) override
    {
        return d() ? d()->heightForFooterInSection(t, section) : UITableViewAutomaticDimension;
    }
    QWidget* viewForHeaderInSection(UITableView*, int section) override
    {
        return d() ? d()->viewForHeaderInSection(t, section) : nullptr;
    }
    QWidget* viewForFooterInSection(UITableView*, int section) override
    {
        return d() ? d()->viewForFooterInSection(t, section) : nullptr;
    }
    void didSelectRowAtIndexPath(UITableView*, const NSIndexPath& ip) override
    {
        const auto item = t->itemAt(ip);
        // Selections that applyTicks puts back are not new choices: they are neither recorded nor
        // told to the delegate again.
        if (!item || item->second < 0 || t->m_applyingTicks)
            return;
        const UIExpandableSubRowPath path{item->first, item->second};
        // selectSubRow records its tick before it selects the table row, so the check keeps the
        // path from being listed twice.
        if (t->isEditing() && !t->m_ticks.contains(path))
            t->m_ticks << path;
        // The delegate may delete the table while handling the tap, and this adapter goes with it.
        // After the call only the local guard may be used until it proves the table is still
        // there.
        QPointer<UIExpandableTableView> table(t);
        if (UIExpandableTableViewDelegate* del = d())
            del->didSelectSubRowAtIndexPath(t, item->first, item->second);
        // Outside editing a tap only flashes the sub-row: what it opens comes and goes, and
        // the row must not stay highlighted when the user comes back to the table.
        if (table && !table->isEditing())
            table->deselectRowAtIndexPath(ip, true);
    }
    void didDeselectRowAtIndexPath(UITableView*, const NSIndexPath& ip) override
    {
        const auto item = t->itemAt(ip);
        if (!item || item->second < 0)
            return;
        // Removing a path that was not ticked does nothing.
        t->m_ticks.removeAll(UIExpandableSubRowPath{item->first, item->second});
        if (UIExpandableTableViewDelegate* del = d())
            del->didDeselectSubRowAtIndexPath(t, item->first, item->second);
    }

    void scrollViewDidScroll(UIScrollView* sv) override
    {
        // The scroll delegate is looked up at each event, so one set later takes effect at once;
        // with none the event ends here.
        if (auto* s = scroll.get())
            s->scrollViewDidScroll(sv);
    }
    void scrollViewWillBeginDragging(UIScrollView* sv) override
    {
        if (auto* s = scroll.get())
            s->scrollViewWillBeginDragging(sv);
    }
    void scrollViewDidEndDragging(UIScrollView* sv, bool decelerate) override
    {
        if (auto* s = scroll.get())
            s->scrollViewDidEndDragging(sv, decelerate);
    }
    void scrollViewDidEndDecelerating(UIScrollView* sv) override
    {
        if (auto* s = scroll.get())
            s->scrollViewDidEndDecelerating(sv);
    }
    void scrollViewDidEndScrollingAnimation(UIScrollView* sv) override
    {
        if (auto* s = scroll.get())
            s->scrollViewDidEndScrollingAnimation(sv);
    }
};

// Rows and sub-rows share the table's row height unless the delegate overrides these.
double UIExpandableTableViewDelegate::heightForRowAtIndexPath(UIExpandableTableView* tableView, const NSIndexPath&)
{
    return tableView->rowHeight();
}

double UIExpandableTableViewDelegate::heightForSubRowAtIndexPath(UIExpandableTableView* tableView, const NSIndexPath&, int)
{
    return tableView->rowHeight();
}

// ---- the table ------------------------------------------------------------------------------

UIExpandableTableView::UIExpandableTableView(UITableViewStyle style, QWidget* parent)
    : UITableView(style, parent), m_adapter(std::make_unique<Adapter>(this))
{
    m_rowAnimator = new QVariantAnimation(this);
    m_rowAnimator->setObjectName(QStringLiteral("expandRows"));
    m_rowAnimator->setEasingCurve(QEasingCurve::InOutQuad);
    // Each step stores the shown part, which heightForRowAtIndexPath multiplies into the sub-row
    // heights, and has the heights laid out again. Values that arrive with no animation on record
    // are ignored.
    connect(m_rowAnimator, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
        if (!m_rowAnimation)
            return;
        m_rowAnimation->shown = qBound(0.0, v.toDouble(), 1.0);
        relayoutRowHeights();
    });
    connect(m_rowAnimator, &QVariantAnimation::finished, this, [this] { finishRowAnimation(true); });
}

// The animator is a child object and outlives this destructor's body, so it is disconnected before
// it is stopped and cannot call back into a table being taken apart. The data source and delegate
// are cleared because the adapter is destroyed with the members, before the base class destructor
// runs.
UIExpandableTableView::~UIExpandableTableView()
{
    m_rowAnimator->disconnect(this);
    m_rowAnimator->stop();
    m_rowAnimation.reset();
    setDataSource(nullptr);
    setDelegate(nullptr);
}

// Does nothing when no animation is on record. Callers that rebuild the flat lists themselves pass
// false; the others need the end state shown here.
void UIExpandableTableView::finishRowAnimation(bool relayout)
{
    if (!m_rowAnimation)
        return;
    const RowAnimation ended = *m_rowAnimation;
    // Dropped before stop(), so a signal sent while stopping finds no record and cannot run this a
    // second time. Without the record heights are no longer scaled and rebuildFlat no longer lists
    // a closed row's sub-rows.
    m_rowAnimation.reset();
    m_rowAnimator->stop();
    if (!relayout)
        return;
    // An opening row has had its sub-rows listed from the start, so only the heights need to reach
    // their full value.
    if (ended.opening) {
        relayoutRowHeights();
        return;
    }
    // The closed row's sub-rows leave the list now.
    if (ended.row.section >= 0 && ended.row.section < int(m_state.size()))
        rebuildFlat(ended.row.section);
    // The base reload is named explicitly: this class's reloadData would clear the ticks that
    // applyTicks selects again next.
    UITableView::reloadData();
    applyTicks();
}

void UIExpandableTableView::setExpandableDelegate(UIExpandableTableViewDelegate* delegate)
{
    finishRowAnimation(false);
    m_delegate.set(delegate);
    // Open rows and ticks belong to the old delegate's data. With m_loaded false the next rebuild
    // counts as a first load.
    m_loaded = false;
    m_state.clear();
    m_ticks.clear();
    if (delegate) {
        // The record is filled before the adapter is attached, so the base table finds valid
        // counts from its first question.
        rebuild(false);
        setDataSource(m_adapter.get());
        setDelegate(m_adapter.get());
    } else {
        setDataSource(nullptr);
        setDelegate(nullptr);
    }
}

UIExpandableTableViewDelegate* UIExpandableTableView::expandableDelegate() const { return m_delegate.get(); }

void UIExpandableTableView::setScrollDelegate(UIScrollViewDelegate* delegate) { m_adapter->scroll.set(delegate); }

void UIExpandableTableView::reloadData()
{
    // No relayout is needed, as the reload below lays everything out.
    finishRowAnimation(false);
    rebuild(true);
    m_ticks.clear();
    UITableView::reloadData();
}

void UIExpandableTableView::refreshData()
{
    finishRowAnimation(false);
    rebuild(false);
    m_ticks.clear();
    UITableView::reloadData();
}

void UIExpandableTableView::setEditing(bool editing, bool animated)
{
    // Ticks go only when the mode really changes; setting the same mode again keeps them.
    if (editing != isEditing())
        m_ticks.clear();
    UITableView::setEditing(editing, animated);
}

// Reads sections, rows and open states from the delegate afresh. A row's state comes from the
// first source that applies: its old position, its key, isRowExpanded, then
// shouldExpandSubRowsOfCellAtIndexPath. Without a delegate the record ends up empty.
void UIExpandableTableView::rebuild(bool keepRecord)
{
    UIExpandableTableViewDelegate* d = expandableDelegate();
    std::vector<SectionState> old;
    old.swap(m_state);
    if (!d) {
        m_loaded = false;
        return;
    }
    // Before the first load there is no record to keep, so even reloadData asks the delegate for
    // the starting states.
    const bool keep = keepRecord && m_loaded;
    const int sections = qMax(0, d->numberOfSectionsInTableView(this));
    m_state.resize(size_t(sections));
    for (int s = 0; s < sections; ++s) {
        SectionState& sec = m_state[size_t(s)];
        const int rows = qMax(0, d->numberOfRowsInSection(this, s));
        sec.rows.resize(size_t(rows));
        const SectionState* before = keep && s < int(old.size()) ? &old[size_t(s)] : nullptr;
        // While the number of rows is unchanged, position alone decides and keys are not compared,
        // so rows that swapped places do not take their open state along.
        const bool samePositions = before && int(before->rows.size()) == rows;
        // Used only when the row count changed. If A, B, C with A open become X, A, B, C, the key
        // finds A open at position 1, while X asks the delegate. If old rows share a key, the last
        // one's state counts.
        QHash<QString, bool> openByKey;
        if (before && !samePositions)
            for (const RowState& r : before->rows)
                if (!r.key.isEmpty())
                    openByKey.insert(r.key, r.open);
        for (int r = 0; r < rows; ++r) {
            const NSIndexPath ip{s, r};
            RowState& row = sec.rows[size_t(r)];
            row.key = d->keyForRowAtIndexPath(this, ip);
            if (samePositions) {
                row.open = before->rows[size_t(r)].open;
            } else if (!row.key.isEmpty() && openByKey.contains(row.key)) {
                row.open = openByKey.value(row.key);
            } else {
                const std::optional<bool> kept = d->isRowExpanded(this, ip);
                row.open = kept ? *kept : d->shouldExpandSubRowsOfCellAtIndexPath(this, ip);
            }
            // A closed row's sub-rows are not counted until it opens; a negative answer becomes 0.
            row.subRows = row.open ? qMax(0, d->numberOfSubRowsAtIndexPath(this, ip)) : 0;
        }
        rebuildFlat(s);
    }
    m_loaded = true;
}

// Must run after each change to a section's open flags or sub-row counts. With three rows of which
// row 1 is open with two sub-rows, the list is (0,-1), (1,-1), (1,0), (1,1), (2,-1).
void UIExpandableTableView::rebuildFlat(int section)
{
    SectionState& sec = m_state[size_t(section)];
    sec.flat.clear();
    for (int r = 0; r < int(sec.rows.size()); ++r) {
        sec.flat.emplace_back(r, -1);
        const RowState& row = sec.rows[size_t(r)];
        // The record already says closed while a row shrinks, so the count comes from the
        // animation instead.
        int shown = row.open ? row.subRows : 0;
        // A closing row keeps its sub-rows listed while they shrink.
        if (m_rowAnimation && !m_rowAnimation->opening && m_rowAnimation->row == NSIndexPath{section, r})
            shown = m_rowAnimation->subRows;
        for (int k = 0; k < shown; ++k)
            sec.flat.emplace_back(r, k);
    }
}

// Translates a table row into the delegate's numbering. With row 1 open on two sub-rows, table row
// 3 gives row 1, sub-row 1, and table row 4 gives row 2 with -1.
std::optional<std::pair<NSIndexPath, int>> UIExpandableTableView::itemAt(const NSIndexPath& tableRow) const
{
    if (tableRow.section < 0 || tableRow.section >= int(m_state.size()))
        return std::nullopt;
    const SectionState& sec = m_state[size_t(tableRow.section)];
    if (tableRow.row < 0 || tableRow.row >= int(sec.flat.size()))
        return std::nullopt;
    const auto& [row, sub] = sec.flat[size_t(tableRow.row)];
    return std::make_pair(NSIndexPath{tableRow.section, row}, sub);
}

// A position outside the record counts as closed.
bool UIExpandableTableView::isExpanded(const NSIndexPath& row) const
{
    if (row.section < 0 || row.section >= int(m_state.size()))
        return false;
    const SectionState& sec = m_state[size_t(row.section)];
    return row.row >= 0 && row.row < int(sec.rows.size()) && sec.rows[size_t(row.row)].open;
}

int UIExpandableTableView::numberOfSubRowsShown(const NSIndexPath& row) const
{
    // isExpanded has checked the range before the vectors are indexed. A row that is closing gives
    // 0 here although its sub-rows are still listed.
    return isExpanded(row) ? m_state[size_t(row.section)].rows[size_t(row.row)].subRows : 0;
}

int UIExpandableTableView::numberOfExpandedRows() const
{
    int n = 0;
    for (const SectionState& sec : m_state)
        for (const RowState& r : sec.rows)
            n += r.open ? 1 : 0;
    return n;
}

// The reverse of itemAt, found by searching the section's flat list from the top. Sub-rows of a
// closed row are not in the list and give std::nullopt, except while the row is still shrinking.
std::optional<NSIndexPath> UIExpandableTableView::tableIndexPathForSubRow(const NSIndexPath& row, int subRow) const
{
    if (row.section < 0 || row.section >= int(m_state.size()))
        return std::nullopt;
    const SectionState& sec = m_state[size_t(row.section)];
    for (int i = 0; i < int(sec.flat.size()); ++i)
        if (sec.flat[size_t(i)].first == row.row && sec.flat[size_t(i)].second == subRow)
            return NSIndexPath{row.section, i};
    return std::nullopt;
}

std::optional<NSIndexPath> UIExpandableTableView::tableIndexPathForRow(const NSIndexPath& row) const
{
    // The flat list marks the row itself with sub-row -1.
    return tableIndexPathForSubRow(row, -1);
}

UITableViewCell* UIExpandableTableView::cellForRow(const NSIndexPath& row) const
{
    const auto ip = tableIndexPathForRow(row);
    return ip ? cellForRowAtIndexPath(*ip) : nullptr;
}

UITableViewCell* UIExpandableTableView::cellForSubRow(const NSIndexPath& row, int subRow) const
{
    const auto ip = tableIndexPathForSubRow(row, subRow);
    return ip ? cellForRowAtIndexPath(*ip) : nullptr;
}

// A reload of the base table is followed by this to select the ticked sub-rows again. Ticks under
// closed rows have no table row and are passed over, but stay in m_ticks. The flag also keeps the
// adapter from adding to the list while it is being walked.
void UIExpandableTableView::applyTicks()
{
    m_applyingTicks = true;
    for (const UIExpandableSubRowPath& p : std::as_const(m_ticks))
        if (const auto ip = tableIndexPathForSubRow(p.row, p.subRow))
            selectRowAtIndexPath(*ip);
    m_applyingTicks = false;
}

void UIExpandableTableView::selectSubRow(const UIExpandableSubRowPath& path)
{
    // Only sub-rows of an open row can be selected; other paths are ignored.
    if (path.subRow < 0 || !isExpanded(path.row) || path.subRow >= numberOfSubRowsShown(path.row))
        return;
    if (isEditing() && !m_ticks.contains(path))
        m_ticks << path;
    if (const auto ip = tableIndexPathForSubRow(path.row, path.subRow))
        selectRowAtIndexPath(*ip);
}

void UIExpandableTableView::deselectSubRow(const UIExpandableSubRowPath& path)
{
    // The tick is removed even when its row is closed, so it does not come back when the row
    // opens.
    m_ticks.removeAll(path);
    if (const auto ip = tableIndexPathForSubRow(path.row, path.subRow))
        deselectRowAtIndexPath(*ip);
}

void UIExpandableTableView::setExpanded(const NSIndexPath& row, bool expanded, bool animated)
{
    // A position outside the record reads as closed, so a request to open it gets past this line
    // and is stopped by the range checks below.
    if (isExpanded(row) == expanded)
        return;
    if (row.section < 0 || row.section >= int(m_state.size()))
        return;
    SectionState& sec = m_state[size_t(row.section)];
    if (row.row < 0 || row.row >= int(sec.rows.size()))
        return;
    // There is one animation record for the whole table. Ending the old animation rebuilds flat
    // lists but does not resize m_state, so sec stays valid.
    finishRowAnimation(true);   // one that still runs ends first
    RowState& state = sec.rows[size_t(row.row)];
    UIExpandableTableViewDelegate* d = expandableDelegate();
    // Taken before the record changes, because closing sets the count to 0 and the animation still
    // needs it: a row closing on three sub-rows has subRows 0 but moving 3.
    const int wasShown = state.open ? state.subRows : 0;
    state.open = expanded;
    state.subRows = expanded && d ? qMax(0, d->numberOfSubRowsAtIndexPath(this, row)) : 0;
    const int moving = expanded ? state.subRows : wasShown;
    const int ms = animated ? UIAnimation::duration(kExpandAnimationMs) : 0;
    // Must be set before rebuildFlat, which reads it to keep a closing row's sub-rows listed, and
    // before the reload, so that opening sub-rows start with height 0 and do not flash at full
    // size. With no duration or nothing to move, the change shows at once.
    if (ms > 0 && moving > 0)
        m_rowAnimation = RowAnimation{row, expanded, moving, expanded ? 0.0 : 1.0};
    rebuildFlat(row.section);
    // Set even when there are no sub-rows to move, so the indicator still turns.
    if (animated)
        m_adapter->flipping = row;
    // The rows below move: the plain table lays the section out again. Ticks of a closed row
    // stay in the record and show again when it opens.
    UITableView::reloadData();
    // If the reload asked for no cell for this row, the mark would remain and turn the indicator
    // when the row is scrolled into view later.
    m_adapter->flipping.reset();
    applyTicks();
    // Started last, when the table already lists the rows whose heights the steps change. Opening
    // runs from 0 to 1, closing from 1 to 0.
    if (m_rowAnimation) {
        m_rowAnimator->setDuration(ms);
        m_rowAnimator->setStartValue(m_rowAnimation->shown);
        m_rowAnimator->setEndValue(expanded ? 1.0 : 0.0);
        m_rowAnimator->start();
    }
}

// Closes all rows at once without animation and without telling the delegate. Ticks stay recorded
// and show again when their rows are opened.
void UIExpandableTableView::collapseCurrentlyExpandedIndexPaths()
{
    finishRowAnimation(false);
    for (int s = 0; s < int(m_state.size()); ++s) {
        for (RowState& r : m_state[size_t(s)].rows) {
            r.open = false;
            r.subRows = 0;
        }
        rebuildFlat(s);
    }
    UITableView::reloadData();
    applyTicks();
}

void UIExpandableTableView::toggle(const NSIndexPath& row, bool animated)
{
    setExpanded(row, !isExpanded(row), animated);
}

void UIExpandableTableView::cellTapped(UITableViewCell* cell)
{
    const auto ip = indexPathForCell(cell);
    if (!ip)
        return;
    const auto item = itemAt(*ip);
    if (!item)
        return;
    // Sub-rows take the base table's normal path, which handles selection. Rows are handled here
    // and do not get selected.
    if (item->second >= 0) {
        UITableView::cellTapped(cell);
        return;
    }
    const NSIndexPath row = item->first;
    // Toggling calls the delegate and the tap is reported after it, so the table is checked to be
    // still alive before its members are used.
    QPointer<UIExpandableTableView> self(this);
    auto* ec = qobject_cast<UIExpandableTableViewCell*>(cell);
    // Rows that cannot open are still reported to the delegate below.
    if (ec && ec->isExpandable())
        toggle(row, true);
    if (self)
        if (UIExpandableTableViewDelegate* d = expandableDelegate())
            d->didSelectRowAtIndexPath(this, row);
}

// ---- the row cell ---------------------------------------------------------------------------

namespace {
// A chevron pointing down while closed; turned over (pointing up) while open.
class ExpandIndicator : public QWidget {
public:
    explicit ExpandIndicator(QWidget* parent = nullptr) : QWidget(parent)
    {
        // Lets taps on the indicator reach the cell, so they count as taps on the row.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        resize(16, 16);
        m_anim = new QVariantAnimation(this);
        QObject::connect(m_anim, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            m_angle = v.toDouble();
            update();
        });
    }
    double angle() const { return m_angle; }
    // An animated turn starts from the angle shown now, so reversing it halfway, say at 90, goes
    // back from 90 without a jump. The running turn is stopped first, or its next step would
    // overwrite the new angle.
    void turnTo(double angle, bool animated)
    {
        m_anim->stop();
        const int ms = animated ? UIAnimation::duration(UIExpandableTableView::kExpandAnimationMs) : 0;
        if (ms <= 0) {
            m_angle = angle;
            update();
            return;
        }
        m_anim->setStartValue(m_angle);
        m_anim->setEndValue(angle);
        m_anim->setDuration(ms);
        m_anim->start();
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // With the origin in the middle, the chevron turns in place.
        p.translate(width() / 2.0, height() / 2.0);
        p.rotate(m_angle);
        p.setPen(QPen(QColor(0xb2, 0xb2, 0xb2), 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath path;
        // y grows downwards, so the tip at (0, 2.5) points down; turned by 180 degrees it lies at
        // (0, -2.5) and points up.
        path.moveTo(-5, -2.5);
        path.lineTo(0, 2.5);
        path.lineTo(5, -2.5);
        p.drawPath(path);
    }

private:
    double m_angle = 0;
    QVariantAnimation* m_anim;
};
} // namespace

UIExpandableTableViewCell::UIExpandableTableViewCell(UITableViewCellStyle style, const QString& reuseIdentifier,
                                                     QWidget* parent)
    : UITableViewCell(style, reuseIdentifier, parent)
{
}

void UIExpandableTableViewCell::setExpandable(bool expandable)
{
    // Cells are configured again on reuse; an unchanged flag keeps the present indicator instead
    // of building a new one.
    if (m_expandable == expandable)
        return;
    m_expandable = expandable;
    if (expandable) {
        auto* indicator = new ExpandIndicator();
        // An indicator made for an open row starts turned over, without animation.
        indicator->turnTo(m_expanded ? 180 : 0, false);
        m_indicator = indicator;
        setAccessoryView(indicator);
    } else {
        m_indicator = nullptr;
        setAccessoryView(nullptr);
    }
}

void UIExpandableTableViewCell::setExpanded(bool expanded, bool animated)
{
    // Kept even without an indicator, so that setExpandable can give a later one the right angle.
    m_expanded = expanded;
    // The cast holds because m_indicator is only ever given an ExpandIndicator.
    if (auto* indicator = static_cast<ExpandIndicator*>(expandIndicator()))
        indicator->turnTo(expanded ? 180 : 0, animated);
}

QWidget* UIExpandableTableViewCell::expandIndicator() const
{
    // The accessory may have been replaced from outside, so the pointer counts only while it is
    // still the cell's accessory view.
    return m_indicator && accessoryView() == m_indicator ? m_indicator.data() : nullptr;
}

double UIExpandableTableViewCell::indicatorAngle() const
{
    const QWidget* indicator = expandIndicator();
    // Without an indicator the angle is 0 even if the row is open; isExpanded tells the state.
    return indicator ? static_cast<const ExpandIndicator*>(indicator)->angle() : 0;
}

#include "moc_UIExpandableTableView.cpp"
