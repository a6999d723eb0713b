/*
 * Flows tiles into rows under each section and keeps widgets for just the tiles that overlap the
 * view. rebuild() asks the data source and delegate for counts and sizes and stores the frames in
 * content coordinates; layoutContent() compares those frames with the scroll offset, parks cells
 * that left and requests cells that entered. Setters and resizing raise m_needsRebuild so that the
 * next pass measures again. Taps travel the other way, from a cell up its parents to cellTapped(),
 * which updates the selection before telling the delegate.
 */
#include "platform/ui/UICollectionView.h"
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>

UICollectionViewCell::UICollectionViewCell(const QString& reuseIdentifier, QWidget* parent)
    : QWidget(parent), m_reuseId(reuseIdentifier)
{
    m_contentView = new QWidget(this);
}

void UICollectionViewCell::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), m_highlighted ? QColor(0xd9, 0xd9, 0xd9) : m_background);
}

void UICollectionViewCell::resizeEvent(QResizeEvent*)
{
    // The content view is sized first, so a layoutSubviews() override can read its new size.
    m_contentView->setGeometry(rect());
    layoutSubviews();
}

void UICollectionViewCell::mousePressEvent(QMouseEvent* e)
{
    if (e->button() != Qt::LeftButton) {
        e->ignore();
        return;
    }
    m_pressed = true;
    setHighlighted(true);
    e->accept();
}

void UICollectionViewCell::mouseReleaseEvent(QMouseEvent* e)
{
    // The press is read before it is cleared. After cancelTouch() it is already false, so the
    // release makes no tap, just like a release outside the cell.
    const bool was = m_pressed;
    m_pressed = false;
    setHighlighted(false);
    if (!was || !rect().contains(e->position().toPoint()))
        return;
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* cv = qobject_cast<UICollectionView*>(w)) {
            cv->cellTapped(this);
            return;
        }
}

void UICollectionViewCell::cancelTouch()
{
    m_pressed = false;
    setHighlighted(false);
}

QSizeF UICollectionViewDelegate::sizeForItemAtIndexPath(UICollectionView* cv, const NSIndexPath&)
{
    return cv->layout().itemSize;
}

UICollectionView::UICollectionView(const UICollectionViewFlowLayout& layout, QWidget* parent)
    : UIScrollView(parent), m_layout(layout)
{
    setAlwaysBounceVertical(true);
}

UICollectionView::~UICollectionView()
{
    m_dataSource.set(nullptr);
    m_cvDelegate.set(nullptr);
    UIScrollView::setDelegate(nullptr);
}

void UICollectionView::setCollectionViewLayout(const UICollectionViewFlowLayout& layout)
{
    m_layout = layout;
    m_needsRebuild = true;
    layoutContent();
}

void UICollectionView::setDataSource(UICollectionViewDataSource* ds)
{
    m_dataSource.set(ds);
    m_needsRebuild = true;
    layoutContent();
}

void UICollectionView::setDelegate(UICollectionViewDelegate* d)
{
    m_cvDelegate.set(d);
    // One object also serves as the scroll delegate. The class name is needed because this method
    // hides the base one, and an unqualified call would call itself.
    UIScrollView::setDelegate(d);
    m_needsRebuild = true;
    layoutContent();
}

UICollectionViewCell* UICollectionView::dequeueReusableCellWithIdentifier(const QString& identifier, const NSIndexPath&)
{
    return m_reuse.dequeue(identifier);
}

int UICollectionView::numberOfItemsInSection(int section) const
{
    return section >= 0 && section < int(m_sections.size()) ? int(m_sections[size_t(section)].frames.size()) : 0;
}

void UICollectionView::recycle(UICollectionViewCell* c) { m_reuse.park(c); }

void UICollectionView::reloadData()
{
    for (UICollectionViewCell* c : std::as_const(m_cells))
        recycle(c);
    m_cells.clear();
    m_selection.clear();
    m_needsRebuild = true;
    layoutContent();
}

void UICollectionView::reloadItemsAtIndexPaths(const QList<NSIndexPath>& paths)
{
    // take() removes the cell from the map, so the layout pass finds a gap and asks the data
    // source again. This does not request new measurements, and a selected item gets its state
    // back on the new cell.
    for (const NSIndexPath& p : paths)
        if (UICollectionViewCell* c = m_cells.take(p))
            recycle(c);
    layoutContent();
}

void UICollectionView::resizeEvent(QResizeEvent* e)
{
    // Frames depend on the width, so the flag is raised before the base handler, in case that
    // starts a layout pass.
    m_needsRebuild = true;
    UIScrollView::resizeEvent(e);
}

void UICollectionView::rebuild()
{
    // Cleared before the callbacks below, so a setter called from one of them raises it again and
    // the request lasts until the next pass.
    m_needsRebuild = false;
    for (QWidget* h : std::as_const(m_headers))
        h->deleteLater();
    m_headers.clear();
    m_sections.clear();
    UICollectionViewDataSource* ds = dataSource();
    UICollectionViewDelegate* d = collectionDelegate();
    const int n = ds ? qMax(0, ds->numberOfSectionsInCollectionView(this)) : 0;
    m_sections.resize(size_t(n));
    const UIEdgeInsets in = m_layout.sectionInset;
    const double avail = width() - in.left - in.right;
    double y = 0;
    for (int s = 0; s < n; ++s) {
        Section& sec = m_sections[size_t(s)];
        sec.top = y;
        sec.headerHeight = m_layout.headerReferenceSize.height();
        y += sec.headerHeight + in.top;
        const int items = qMax(0, ds->numberOfItemsInSection(this, s));
        sec.frames.resize(size_t(items));
        double x = 0, rowHeight = 0;
        for (int i = 0; i < items; ++i) {
            const QSizeF size = d ? d->sizeForItemAtIndexPath(this, {s, i}) : m_layout.itemSize;
            // Wraps when the item would pass the right edge, with half a pixel of slack for
            // rounding. At 375 wide without insets, 93-wide items 1 apart start at 0, 94, 188 and
            // 282; the fourth ends at exactly 375 and stays, the fifth starts a new row. The x > 0
            // test keeps an item wider than the view from leaving an empty row above it.
            if (x > 0 && x + size.width() > avail + 0.5) {
                y += rowHeight + m_layout.minimumLineSpacing;
                x = 0;
                rowHeight = 0;
            }
            sec.frames[size_t(i)] = QRectF(QPointF(in.left + x, y), size);
            x += size.width() + m_layout.minimumInteritemSpacing;
            rowHeight = qMax(rowHeight, size.height());
        }
        // In an empty section rowHeight is 0, but header, insets and footer still take their
        // height.
        y += rowHeight + in.bottom + m_layout.footerReferenceSize.height();
        sec.bottom = y;
    }
    setContentSize(QSizeF(width(), y));
}

void UICollectionView::layoutContent()
{
    // A setter called from a data source callback leads back here while cells are being placed;
    // the nested call does nothing.
    if (m_inLayout)
        return;
    m_inLayout = true;
    if (m_needsRebuild)
        rebuild();
    UICollectionViewDataSource* ds = dataSource();
    const double top = contentOffset().y(), bottom = top + height();
    QList<NSIndexPath> wanted;
    for (int s = 0; s < int(m_sections.size()); ++s) {
        const Section& sec = m_sections[size_t(s)];
        if (sec.bottom <= top || sec.top >= bottom)
            continue;
        // Frames go down row by row: skip the rows above the view by bisection.
        auto first = std::lower_bound(sec.frames.begin(), sec.frames.end(), top,
                                      [](const QRectF& f, double y) { return f.bottom() <= y - 200; });
        // Items in one row may end at different heights, so the search starts 200 early and the
        // loop tests each frame exactly. With top at 1000, frames ending at 800 or above are
        // skipped by the search, and those ending at 1000 or above are dropped here. Tops do not
        // decrease, so the first one at or below the bottom edge ends the loop.
        for (auto it = first; it != sec.frames.end() && it->top() < bottom; ++it)
            if (it->bottom() > top)
                wanted << NSIndexPath{s, int(it - sec.frames.begin())};
    }
    // Leaving cells are parked before new ones are requested, so that they can be reused in this
    // same pass.
    for (auto it = m_cells.begin(); it != m_cells.end();) {
        if (!wanted.contains(it.key())) {
            recycle(it.value());
            it = m_cells.erase(it);
        } else {
            ++it;
        }
    }
    for (const NSIndexPath& ip : std::as_const(wanted)) {
        UICollectionViewCell* c = m_cells.value(ip);
        if (!c && ds) {
            c = ds->cellForItemAtIndexPath(this, ip);
            if (!c)
                c = new UICollectionViewCell;
            // setParent() hides the widget, hence show() below. A reused cell may still carry the
            // state of its former item, so the selection is set anew.
            c->setParent(this);
            c->setSelected(m_selection.contains(ip));
            m_cells.insert(ip, c);
        }
        if (!c)
            continue;
        const QRectF f = m_sections[size_t(ip.section)].frames[size_t(ip.row)].translated(-contentOffset());
        c->setGeometry(f.toRect());
        c->show();
    }
    for (int s = 0; s < int(m_sections.size()); ++s) {
        const Section& sec = m_sections[size_t(s)];
        const bool inView = sec.headerHeight >= 1 && sec.top < bottom && sec.top + sec.headerHeight > top;
        QWidget* h = m_headers.value(s);
        if (!inView) {
            if (h) {
                h->deleteLater();
                m_headers.remove(s);
            }
            continue;
        }
        // A null header is not stored, so the source is asked again on each pass while the header
        // area is in view.
        if (!h && ds && (h = ds->viewForHeaderInSection(this, s))) {
            h->setParent(this);
            m_headers.insert(s, h);
        }
        if (h) {
            h->setGeometry(QRectF(-contentOffset().x(), sec.top - top, width(), sec.headerHeight).toRect());
            h->show();
        }
    }
    // Newly parented cells and headers stack above their siblings, so this comes last.
    raiseOverlays();
    m_inLayout = false;
}

QList<UICollectionViewCell*> UICollectionView::visibleCells() const { return m_reuse.sortedCells(); }

QList<NSIndexPath> UICollectionView::indexPathsForVisibleItems() const { return m_reuse.sortedPaths(); }

std::optional<NSIndexPath> UICollectionView::indexPathForCell(const UICollectionViewCell* cell) const
{
    return m_reuse.pathOf(cell);
}

QRectF UICollectionView::frameForItemAtIndexPath(const NSIndexPath& ip) const
{
    if (ip.section < 0 || ip.section >= int(m_sections.size()))
        return {};
    const auto& frames = m_sections[size_t(ip.section)].frames;
    return ip.row >= 0 && ip.row < int(frames.size()) ? frames[size_t(ip.row)] : QRectF();
}

void UICollectionView::scrollToItemAtIndexPath(const NSIndexPath& ip, bool animated)
{
    const QRectF f = frameForItemAtIndexPath(ip);
    if (f.isNull())
        return;
    // Puts the item's top at the view's top as far as the range allows: an item at 900 with a
    // maximum offset of 700 scrolls to 700.
    const double y = qBound(minContentOffset().y(), f.top(), maxContentOffset().y());
    setContentOffset(QPointF(contentOffset().x(), y), animated);
}

int UICollectionView::liveCellCount() const { return int(m_cells.size()) + m_reuse.parkedCount(); }

void UICollectionView::selectItemAtIndexPath(const NSIndexPath& ip)
{
    if (!m_multi) {
        for (const NSIndexPath& old : std::as_const(m_selection))
            if (auto* c = m_cells.value(old))
                c->setSelected(false);
        m_selection.clear();
    }
    // The path is kept even when its tile has no cell now; layoutContent() applies the state when
    // the cell appears.
    if (!m_selection.contains(ip))
        m_selection << ip;
    if (auto* c = m_cells.value(ip))
        c->setSelected(true);
}

void UICollectionView::deselectItemAtIndexPath(const NSIndexPath& ip)
{
    m_selection.removeAll(ip);
    if (auto* c = m_cells.value(ip))
        c->setSelected(false);
}

void UICollectionView::cellTapped(UICollectionViewCell* cell)
{
    const auto ip = indexPathForCell(cell);
    UICollectionViewDelegate* d = collectionDelegate();
    if (!ip || (d && !d->shouldSelectItemAtIndexPath(this, *ip)))
        return;
    if (m_multi && m_selection.contains(*ip))
        deselectItemAtIndexPath(*ip);
    else
        selectItemAtIndexPath(*ip);
    if (d)
        d->didSelectItemAtIndexPath(this, *ip);
}

#include "moc_UICollectionView.cpp"
