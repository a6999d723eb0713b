#pragma once
// A scrolling area moved by dragging (mouse press-move-release, 1:1 with the finger) or the
// wheel, with content offset, content size, insets and bounce.
//
//   auto* sv = new UIScrollView(parent);
//   sv->setGeometry(0, 0, 375, 603);
//   auto* label = new UILabel("...", sv->contentView());   // content coordinates
//   sv->setContentSize(QSizeF(375, 1200));
//   sv->setDelegate(this);   // a UIScrollViewDelegate (screens usually inherit it)
//   sv->setContentOffset(QPointF(0, 100), true);
//
// Pulling the content down past its top gives a negative contentOffset().y(): a pull of 60
// points ends at -60. scrollViewDidEndDragging() is sent with the offset still as it was when
// the finger lifted; afterwards the content springs back (or stays open while refreshing).
//
// Pull-to-refresh and load-more, as the list screens use them:
//   table->setRefreshHeader([this] { reloadFirstPage(); });   // pull of 60 points or more
//   table->endRefreshing();
//   table->setLoadMoreFooter([this] { loadNextPage(); });      // fires when the end is reached
//   table->endLoadingMore();  table->endLoadingMoreWithNoMoreData();  table->resetNoMoreData();
// The header shows its state text ("下拉可以刷新", "松开立即刷新", "正在刷新数据中..."); with
// setRefreshHeaderShowsArrowAndTime(true) also an arrow (down, up once the pull passes the
// threshold, gone while refreshing) and the time the last refresh ended ("最后更新：今天 08:30",
// "最后更新：无记录" before the first), read against the process's one clock (PlatformClock).
// The load-more footer has no text while it waits; it says "正在加载更多的数据..." while loading
// and "已经全部加载完毕" after endLoadingMoreWithNoMoreData().
//
// Zooming (a picture viewer): the delegate names the view to zoom (a child of contentView());
// pinch, or Ctrl and the wheel, zoom it between the limits around the finger or pointer.
//   sv->setMinimumZoomScale(1);  sv->setMaximumZoomScale(3);  sv->setBouncesZoom(false);
//   QWidget* viewForZoomingInScrollView(UIScrollView*) override { return imageView; }
//   void scrollViewDidZoom(UIScrollView* sv) override { ... sv->zoomScale() ... }
#include "platform/ui/UIDefs.h"
#include <QPointer>
#include <QDateTime>
#include <QPointF>
#include <QSizeF>
#include <QWidget>
#include <functional>

class UIScrollView;
class QLabel;

class UIScrollViewDelegate {
public:
    virtual ~UIScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(UIScrollView* scrollView) {}
    virtual void scrollViewWillBeginDragging(UIScrollView* scrollView) {}
    virtual void scrollViewDidEndDragging(UIScrollView* scrollView, bool willDecelerate) {}
    virtual void scrollViewDidEndDecelerating(UIScrollView* scrollView) {}
    virtual void scrollViewDidEndScrollingAnimation(UIScrollView* scrollView) {}
    virtual QWidget* viewForZoomingInScrollView(UIScrollView* scrollView) { return nullptr; }
    virtual void scrollViewDidZoom(UIScrollView* scrollView) {}
};

class UIScrollView : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QPointF contentOffset READ contentOffset WRITE setContentOffsetProperty)
public:
    explicit UIScrollView(QWidget* parent = nullptr);
    ~UIScrollView() override;

    // Container for free content (frames in content coordinates). Tables do not use it.
    QWidget* contentView();

    QSizeF contentSize() const { return m_contentSize; }
    void setContentSize(const QSizeF& size);
    QPointF contentOffset() const { return m_offset; }
    void setContentOffset(const QPointF& offset, bool animated = false);
    UIEdgeInsets contentInset() const { return m_inset; }
    void setContentInset(const UIEdgeInsets& inset);
    // Offsets the content may rest at (insets included).
    QPointF minContentOffset() const;
    QPointF maxContentOffset() const;
    // Puts the content at its top at once, for rows that replace the ones shown (another tab,
    // another mode): they open at their start, whatever offset the old rows had. A spring-back
    // or scroll animation still running stops first, or it would carry the new rows on to the
    // old rows' offset.
    void scrollToTop();
    // Whether an animation of the offset (a spring-back, a scroll, a page turn) is running.
    bool isAnimatingOffset() const;

    bool bounces() const { return m_bounces; }
    void setBounces(bool b) { m_bounces = b; }
    bool alwaysBounceVertical() const { return m_alwaysBounceVertical; }
    void setAlwaysBounceVertical(bool b) { m_alwaysBounceVertical = b; }
    bool alwaysBounceHorizontal() const { return m_alwaysBounceHorizontal; }
    void setAlwaysBounceHorizontal(bool b) { m_alwaysBounceHorizontal = b; }
    bool isScrollEnabled() const { return m_scrollEnabled; }
    void setScrollEnabled(bool e) { m_scrollEnabled = e; }
    bool isPagingEnabled() const { return m_paging; }
    void setPagingEnabled(bool p) { m_paging = p; }
    void setShowsVerticalScrollIndicator(bool s) { m_showsV = s; }
    void setShowsHorizontalScrollIndicator(bool s) { m_showsH = s; }
    void setBackgroundColor(const QColor& c);
    QColor backgroundColor() const { return m_background; }

    UIScrollViewDelegate* delegate() const;
    void setDelegate(UIScrollViewDelegate* d);

    bool isDragging() const { return m_dragging; }
    bool isTracking() const { return m_dragging; }
    bool canScrollVertically() const;
    bool canScrollHorizontally() const;

    // Drag by program (what a finger does): begin, move by a total translation, end.
    void beginDrag();
    void dragBy(const QPointF& translation);
    void endDrag();

    // Zoom: the scale stays between the limits (with bounce off it never passes them).
    double minimumZoomScale() const { return m_minZoom; }
    void setMinimumZoomScale(double scale);
    double maximumZoomScale() const { return m_maxZoom; }
    void setMaximumZoomScale(double scale);
    bool bouncesZoom() const { return m_bouncesZoom; }
    void setBouncesZoom(bool b) { m_bouncesZoom = b; }
    double zoomScale() const { return m_zoom; }
    void setZoomScale(double scale, bool animated = false);
    // Zooms to `scale` keeping the content point under `anchor` (view coordinates) in place.
    void zoomToScale(double scale, const QPointF& anchor);

    // Pull-to-refresh header (threshold 60 points) and load-more footer.
    void setRefreshHeader(std::function<void()> action, double threshold = 60);
    void setRefreshHeaderShowsArrowAndTime(bool shows);
    QString refreshStateText() const;
    QString refreshLastTimeText() const;   // empty unless the header shows the time
    QDateTime lastRefreshTime() const { return m_lastRefreshTime; }   // invalid before the first
    bool isRefreshArrowVisible() const;
    bool refreshArrowPointsUp() const { return m_arrowUp; }
    void removeRefreshHeader();
    bool isRefreshing() const { return m_refreshing; }
    void beginRefreshing();
    void endRefreshing();
    void setLoadMoreFooter(std::function<void()> action);
    void removeLoadMoreFooter();
    bool isLoadingMore() const { return m_loadingMore; }
    void endLoadingMore();
    void endLoadingMoreWithNoMoreData();
    void resetNoMoreData();
    bool hasNoMoreData() const { return m_noMoreData; }
    void setLoadMoreFooterHidden(bool hidden);

signals:
    void didScroll();
    // The user moved the content (a finger or the wheel), not the code.
    void userScrolled();

protected:
    // Places the content for the current offset; subclasses (tables, grids) override.
    virtual void layoutContent();
    virtual void contentWillScroll() {}
    void resizeEvent(QResizeEvent*) override;
    void wheelEvent(QWheelEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void paintEvent(QPaintEvent*) override;
    bool event(QEvent* e) override;
    void setContentOffsetProperty(const QPointF& p) { applyOffset(p, false); }
    // Offset set, layout and delegate told; `user` marks finger/wheel scrolling.
    void applyOffset(const QPointF& p, bool user);
    void raiseOverlays();
    double footerHeight() const;

private:
    void stopOffsetAnimation();
    void springBack();
    void checkLoadMore();
    void updateRefreshViews();
    QPointer<QWidget> m_contentView;
    QSizeF m_contentSize;
    QPointF m_offset;
    UIEdgeInsets m_inset;
    bool m_bounces = true, m_alwaysBounceVertical = false, m_alwaysBounceHorizontal = false;
    bool m_scrollEnabled = true, m_paging = false, m_showsV = true, m_showsH = true;
    QColor m_background;
    WeakInterface<UIScrollViewDelegate> m_delegate;
    bool m_dragging = false;
    QPointF m_dragStartOffset;
    // Zoom.
    double m_minZoom = 1, m_maxZoom = 1, m_zoom = 1;
    bool m_bouncesZoom = true;
    QPointer<QWidget> m_zoomView;
    QSizeF m_zoomBaseSize;
    // Refresh and load-more.
    std::function<void()> m_refreshAction, m_loadMoreAction;
    double m_refreshThreshold = 60;
    bool m_refreshing = false, m_loadingMore = false, m_noMoreData = false, m_footerHidden = false;
    QLabel* m_refreshLabel = nullptr;
    QLabel* m_footerLabel = nullptr;
    bool m_refreshShowsArrowAndTime = false, m_arrowUp = false;
    QLabel* m_refreshTimeLabel = nullptr;
    QLabel* m_refreshArrow = nullptr;
    QDateTime m_lastRefreshTime;
    QWidget* m_indicator = nullptr;
    class QTimer* m_indicatorTimer = nullptr;
};
