/*
 * Fills the viewport with pages on demand: layoutContent turns the scroll offset into a range of
 * indexes, parks the pages outside it and asks the data source for the missing ones. A page is
 * held either in m_visible, by index, or in m_reusable, hidden until it is offered again. Setting
 * a data source does not load anything by itself; reloadData reads the count and starts the first
 * pass. The current page is derived from the offset and announced when it changes.
 */
#include "platform/ui/UIPagedView.h"

#include "platform/ui/UIAnimationUtil.h"

#include <QResizeEvent>
#include <cmath>

UIPagedView::UIPagedView(QWidget* parent) : UIScrollView(parent)
{
    setPagingEnabled(true);
    setBounces(false);
    setShowsHorizontalScrollIndicator(false);
    setShowsVerticalScrollIndicator(false);
    contentView();
}

UIPagedView::~UIPagedView() { m_dataSource.set(nullptr); }

void UIPagedView::setDataSource(UIPagedViewDataSource* dataSource) { m_dataSource.set(dataSource); }

QMap<int, QWidget*> UIPagedView::visiblePages() const
{
    QMap<int, QWidget*> pages;
    for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it) {
        if (it.value()) {
            pages.insert(it.key(), it.value());
        }
    }
    return pages;
}

void UIPagedView::recycleAll()
{
    for (const QPointer<QWidget>& page : std::as_const(m_visible)) {
        if (page) {
            page->hide();
            m_reusable << page;
        }
    }
    m_visible.clear();
}

void UIPagedView::reloadData()
{
    auto* ds = dataSource();
    m_count = ds ? qMax(0, ds->numberOfPagesInPagedView(this)) : 0;
    recycleAll();
    updateContentSize();
    // A count that shrank must not leave the offset past the last page.
    const double maxX = qMax(0.0, double(m_count - 1) * width());
    // With 5 pages cut to 2 at width 320, the largest offset is 320, so an old offset of 1280 is
    // pulled back to it.
    if (contentOffset().x() > maxX) {
        applyOffset(QPointF(maxX, 0), false);
    } else {
        layoutContent();
    }
    // layoutContent returns before its own update while the width is zero, so the index is brought
    // up to date here as well.
    updateCurrentPage();
}

void UIPagedView::updateContentSize()
{
    setContentSize(QSizeF(double(m_count) * width(), height()));
}

void UIPagedView::scrollToPage(int index, double seconds)
{
    if (m_count <= 0) {
        return;
    }
    index = qBound(0, index, m_count - 1);
    const QPointF target(double(index) * width(), 0);
    const int ms = int(std::lround(seconds * 1000));
    if (ms > 0 && UIAnimation::enabled()) {
        // The view may be destroyed before the animation ends, so the callback checks a guarded
        // pointer.
        QPointer<UIPagedView> self(this);
        UIAnimation::animate(this, "contentOffset", contentOffset(), target, ms, [self] {
            if (self && self->delegate()) {
                self->delegate()->scrollViewDidEndScrollingAnimation(self);
            }
        });
    } else {
        applyOffset(target, false);
    }
}

void UIPagedView::layoutContent()
{
    UIScrollView::layoutContent();
    if (m_inLayout || width() <= 0) {
        return;
    }
    // Placing pages or calling the data source can lead back into this method; the flag makes such
    // a nested call return early instead of changing m_visible during the loops.
    m_inLayout = true;
    const double w = width();
    const double x = contentOffset().x();
    int first = int(std::floor(x / w));
    // At width 200 an offset of 300 gives pages 1 to 2, while exactly 200 gives page 1 alone; the
    // minus one keeps a page that merely touches the right edge out.
    int last = int(std::ceil((x + w) / w)) - 1;
    first = qMax(0, first);
    last = qMin(m_count - 1, last);

    // Pages that left the view (or the count) become reusable.
    for (auto it = m_visible.begin(); it != m_visible.end();) {
        if (it.key() < first || it.key() > last || !it.value()) {
            if (it.value()) {
                it.value()->hide();
                m_reusable << it.value();
            }
            it = m_visible.erase(it);
        } else {
            ++it;
        }
    }
    m_reusable.removeAll(nullptr);

    auto* ds = dataSource();
    for (int i = first; ds && i <= last; ++i) {
        if (!m_visible.contains(i)) {
            // The offered page stays in the pool until the data source returns it, so one that is
            // ignored can be offered again.
            QWidget* reusable = m_reusable.isEmpty() ? nullptr : m_reusable.first().data();
            QWidget* page = ds->pagedViewPageAtIndex(this, i, reusable);
            ++m_requested;
            // The index stays out of m_visible, so the next pass asks for it again.
            if (!page) {
                continue;
            }
            m_reusable.removeAll(page);
            // A page handed out for another index moves here.
            for (auto it = m_visible.begin(); it != m_visible.end(); ++it) {
                if (it.value() == page) {
                    m_visible.erase(it);
                    break;
                }
            }
            if (page->parentWidget() != contentView()) {
                page->setParent(contentView());
            }
            m_visible.insert(i, page);
        }
        QWidget* page = m_visible.value(i);
        page->setGeometry(int(std::lround(i * w)), 0, int(w), height());
        page->show();
    }
    m_inLayout = false;
    updateCurrentPage();
}

void UIPagedView::updateCurrentPage()
{
    const int index = (m_count <= 0 || width() <= 0)
                          ? 0
                          : qBound(0, int(std::lround(contentOffset().x() / width())), m_count - 1);
    if (index != m_current) {
        m_current = index;
        emit currentPageChanged(index);
    }
}

void UIPagedView::resizeEvent(QResizeEvent* e)
{
    // Taken first, because the calls below can recompute m_current from the old offset and the new
    // width: page 3 at width 300 has offset 900, which at width 400 would read as page 2.
    const int page = m_current;
    updateContentSize();
    if (e->oldSize().width() != width()) {
        applyOffset(QPointF(double(page) * width(), 0), false);
    }
    UIScrollView::resizeEvent(e);
}

#include "moc_UIPagedView.cpp"
