#pragma once
// A horizontally paged view: pages as large as the view, side by side, made by a data source
// only when they come into view (moving forward, in index order).
//
//   auto* pager = new UIPagedView(parent);
//   pager->setDataSource(this);      // numberOfPagesInPagedView, pagedViewPageAtIndex
//   pager->setUserScrollingEnabled(false);
//   connect(pager, &UIPagedView::currentPageChanged, this, [this](int index) { ... });
//   pager->reloadData();
//   pager->scrollToPage(pager->currentPage() + 1, 0.3);
//
// A page that leaves the view is hidden and handed back as `reusableView` when a page is next
// asked for; a data source that keeps its own pages ignores it and returns the page it keeps
// (the view never deletes a page the data source handed out; they are its children).
// Never asks for a page at or beyond the number of pages, also after a reload that shrinks it.
#include "platform/ui/UIScrollView.h"
#include <QMap>

class UIPagedView;

class UIPagedViewDataSource {
public:
    virtual ~UIPagedViewDataSource() = default;
    virtual int numberOfPagesInPagedView(UIPagedView* pagedView) = 0;
    // The view of page `index`; `reusableView` is a page view out of sight, or null.
    virtual QWidget* pagedViewPageAtIndex(UIPagedView* pagedView, int index, QWidget* reusableView) = 0;
};

class UIPagedView : public UIScrollView {
    Q_OBJECT
public:
    explicit UIPagedView(QWidget* parent = nullptr);
    ~UIPagedView() override;

    void setDataSource(UIPagedViewDataSource* dataSource);
    UIPagedViewDataSource* dataSource() const { return m_dataSource.get(); }

    // Reads the number of pages again and asks anew for the pages in view.
    void reloadData();
    int numberOfPages() const { return m_count; }
    // The page most in view (0 without pages).
    int currentPage() const { return m_current; }
    // Scrolls to `index` (clamped) in `seconds` (0: at once).
    void scrollToPage(int index, double seconds = 0.3);

    bool isUserScrollingEnabled() const { return isScrollEnabled(); }
    void setUserScrollingEnabled(bool enabled) { setScrollEnabled(enabled); }

    // The page views in view now, by index.
    QMap<int, QWidget*> visiblePages() const;
    // How many times the data source was asked for a page (tests and the viewer's reuse).
    int pagesRequested() const { return m_requested; }

signals:
    void currentPageChanged(int index);

protected:
    void layoutContent() override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void updateContentSize();
    void updateCurrentPage();
    void recycleAll();

    WeakInterface<UIPagedViewDataSource> m_dataSource;
    int m_count = 0;
    int m_current = 0;
    int m_requested = 0;
    bool m_inLayout = false;
    QMap<int, QPointer<QWidget>> m_visible;
    QList<QPointer<QWidget>> m_reusable;
};
