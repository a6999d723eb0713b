/*
 * A pager with a bar of titles on top and swipeable pages below. The bar keeps no copy of titles,
 * colours or selection but reads them from the controller, while Source hands the controllers'
 * views to the paged view. Taps come in through setSelectedIndex() and swipes through
 * currentPageChanged; both reach pageChanged(), which moves the selection, runs the appearance
 * calls and emits the signal. m_scrollTarget is shared between them: while it is 0 or more, page
 * changes come from a scroll made by code and are not taken as swipes.
 */
#include "platform/ui/UITabPagerController.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIPagedView.h"
#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kPagerTitlePadding = 15;
constexpr int kPagerIndicatorHeight = 2;
// How far a finger may stray sideways and still tap: 8 pixels is a tap, 9 a drag.
constexpr int kPagerTapSlop = 8;
// One font for measuring and for drawing, so the computed widths fit the painted titles.
QFont pagerTitleFont() { return UIFont::systemFontOfSize(15); }
} // namespace

// The bar of titles: laid out side by side (spread over the width when they fit), scrolled
// sideways by a finger when they do not.
class UITabPagerBar : public QWidget, public UIDrawnTextSource {
public:
    explicit UITabPagerBar(UITabPagerController* pager, QWidget* parent) : QWidget(parent), m_pager(pager) {}

    // A destroyed page keeps its slot with an empty title, so positions here match those in
    // m_pages.
    QStringList titles() const
    {
        QStringList t;
        for (const auto& vc : m_pager->m_pages)
            t << (vc ? vc->title() : QString());
        return t;
    }
    // Title rectangles in content coordinates (before the sideways scroll).
    QList<QRect> contentRects() const
    {
        const QStringList t = titles();
        const QFontMetrics fm(pagerTitleFont());
        QList<int> widths;
        int total = 0;
        for (const QString& s : t) {
            // Padding goes on both sides: text 60 wide takes 90.
            widths << fm.horizontalAdvance(s) + 2 * kPagerTitlePadding;
            total += widths.last();
        }
        QList<QRect> rects;
        if (t.isEmpty())
            return rects;
        if (total <= width()) {
            // Titles that fit share the width equally.
            for (int i = 0; i < t.size(); ++i) {
                // Both edges come from the same formula, so neighbours meet without gaps and the
                // last ends at the bar's edge. Three titles over 320 get edges 0, 106, 213 and
                // 320.
                const int l = i * width() / int(t.size()), r = (i + 1) * width() / int(t.size());
                rects << QRect(l, 0, r - l, height());
            }
        } else {
            // Titles too wide for the bar keep their own widths, end to end: widths of 90 and 70
            // start at 0 and 90.
            int x = 0;
            for (int w : std::as_const(widths)) {
                rects << QRect(x, 0, w, height());
                x += w;
            }
        }
        return rects;
    }
    int contentWidth() const
    {
        const QList<QRect> r = contentRects();
        // QRect::right() is the last pixel inside the rectangle, hence the 1 added.
        return r.isEmpty() ? 0 : r.last().right() + 1;
    }
    int offset() const { return m_offset; }
    void setOffset(int x)
    {
        // Content of 500 in a bar of 320 can scroll from 0 to 180; content that fits stays at 0.
        m_offset = qBound(0, x, qMax(0, contentWidth() - width()));
        update();
    }
    // Scrolls just far enough to show the whole title. With a bar 320 wide at offset 0, a title
    // covering 300 to 389 moves the offset to 70. A title already in view still goes through
    // setOffset(), which brings the offset back within limits after titles or width have changed.
    void keepInView(int index)
    {
        const QList<QRect> r = contentRects();
        if (index < 0 || index >= r.size())
            return;
        const QRect t = r.at(index);
        if (t.left() < m_offset)
            setOffset(t.left());
        else if (t.right() + 1 > m_offset + width())
            setOffset(t.right() + 1 - width());
        else
            setOffset(m_offset);
    }

    // The titles where paintEvent draws them now: a bar wider than the screen scrolls them
    // sideways, so a title partly scrolled out of it is no cut.
    QList<UIDrawnTextRun> drawnTextRuns() const override
    {
        const QStringList t = titles();
        const QList<QRect> rects = contentRects();
        const bool scrolls = contentWidth() > width();
        QList<UIDrawnTextRun> runs;
        for (int i = 0; i < rects.size(); ++i) {
            UIDrawnTextRun run;
            run.text = run.whole = t.at(i);
            run.font = pagerTitleFont();
            run.rect = rects.at(i).translated(-m_offset, 0);
            run.flags = Qt::AlignCenter;
            run.clip = rect();
            run.scrolls = scrolls;
            run.ownSize = true;
            runs << run;
        }
        return runs;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), m_pager->m_barBackground);
        const QList<UIDrawnTextRun> runs = drawnTextRuns();
        const QFontMetrics fm(pagerTitleFont());
        for (int i = 0; i < runs.size(); ++i) {
            const UIDrawnTextRun& title = runs.at(i);
            const QRect r = title.rect.toRect();
            const bool selected = i == m_pager->m_selected;
            p.setPen(selected ? m_pager->m_selectedTitleColor : m_pager->m_titleColor);
            p.setFont(title.font);
            p.drawText(r, title.flags, title.text);
            if (selected) {
                // The indicator is 10 wider than the text but stays within the title's rectangle.
                // For a rectangle 90 wide at 0 and text 60 wide it is 70 wide and starts at 44 -
                // 35 + 1 = 10, leaving 10 on either side.
                const int tw = qMin(r.width(), fm.horizontalAdvance(title.text) + 10);
                p.fillRect(QRect(r.center().x() - tw / 2 + 1, height() - kPagerIndicatorHeight, tw, kPagerIndicatorHeight),
                           m_pager->m_indicatorColor);
            }
        }
        p.fillRect(QRect(0, height() - 1, width(), 1), QColor(0xe5, 0xe5, 0xe5));
    }
    // A new width can switch between spread and scrolling titles and changes the scroll limit, so
    // the offset is worked out again.
    void resizeEvent(QResizeEvent*) override { keepInView(m_pager->m_selected); }
    void mousePressEvent(QMouseEvent* e) override
    {
        m_pressX = int(e->position().x());
        // Moves are measured from the press and not from the previous move, so rounding does not
        // add up during a drag.
        m_pressOffset = m_offset;
        m_dragging = false;
        e->accept();
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        const int dx = int(e->position().x()) - m_pressX;
        // Stays set until the next press: a finger that drags away and comes back does not select
        // a title.
        if (qAbs(dx) > kPagerTapSlop)
            m_dragging = true;
        // The content follows the finger: pressed at offset 50 and moved 30 to the left, the
        // offset becomes 80, within setOffset()'s limits.
        if (m_dragging)
            setOffset(m_pressOffset - dx);
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        e->accept();
        if (m_dragging)
            return;
        // The rectangles are in content coordinates, so the scrolled distance is added to the
        // point.
        const QPoint p = e->position().toPoint() + QPoint(m_offset, 0);
        const QList<QRect> rects = contentRects();
        for (int i = 0; i < rects.size(); ++i)
            if (rects.at(i).contains(p))
                m_pager->setSelectedIndex(i, true);
    }

private:
    UITabPagerController* m_pager;
    int m_offset = 0;
    int m_pressX = 0, m_pressOffset = 0;
    bool m_dragging = false;
};

// Supplies the paged view straight from m_pages. The widget offered as the last argument is
// ignored because each page has a view of its own; a bad index or a destroyed page gives null.
class UITabPagerController::Source : public UIPagedViewDataSource {
public:
    explicit Source(UITabPagerController* p) : pager(p) {}
    UITabPagerController* pager;
    int numberOfPagesInPagedView(UIPagedView*) override { return int(pager->m_pages.size()); }
    QWidget* pagedViewPageAtIndex(UIPagedView*, int index, QWidget*) override
    {
        UIViewController* vc = pager->m_pages.value(index);
        return vc ? vc->view() : nullptr;
    }
};

UITabPagerController::UITabPagerController(QObject* parent)
    : UIViewController(parent), m_source(std::make_unique<Source>(this))
{
}

UITabPagerController::~UITabPagerController()
{
    // The source is destroyed with this controller, so a paged view that is still there must let
    // go of it first.
    if (m_paged)
        m_paged->setDataSource(nullptr);
}

UIPagedView* UITabPagerController::pagedView() const { return m_paged; }

void UITabPagerController::loadView()
{
    // Comes first because the bar and the paged view are created as children of view().
    UIViewController::loadView();
    m_bar = new UITabPagerBar(this, view());
    m_bar->show();
    m_paged = new UIPagedView(view());
    m_paged->setDataSource(m_source.get());
    m_paged->show();
    connect(m_paged, &UIPagedView::currentPageChanged, this, [this](int index) {
        // A scroll to a tapped title passes the pages between: the selection is already made.
        if (m_scrollTarget >= 0) {
            // Reaching the target ends the scroll made by code; from then on page changes count as
            // swipes again.
            if (index == m_scrollTarget)
                m_scrollTarget = -1;
            return;
        }
        pageChanged(index);
    });
    layoutParts();
}

void UITabPagerController::viewWillLayoutSubviews() { layoutParts(); }

// Does nothing until loadView() has created the parts. A view lower than the bar gives the pages a
// height of 0, not a negative one.
void UITabPagerController::layoutParts()
{
    if (!m_bar)
        return;
    QWidget* v = view();
    m_bar->setGeometry(0, 0, v->width(), kBarHeight);
    m_paged->setGeometry(0, kBarHeight, v->width(), qMax(0, v->height() - kBarHeight));
    m_bar->keepInView(m_selected);
}

QWidget* UITabPagerController::tabBar() const { return m_bar; }

QList<UIViewController*> UITabPagerController::viewControllers() const
{
    QList<UIViewController*> out;
    for (const auto& vc : m_pages)
        if (vc)
            out << vc;
    return out;
}

// Null when there are no pages, as value() allows an index out of range.
UIViewController* UITabPagerController::selectedViewController() const { return m_pages.value(m_selected); }

QList<UIViewController*> UITabPagerController::childrenInView() const
{
    UIViewController* vc = selectedViewController();
    return vc ? QList<UIViewController*>{vc} : QList<UIViewController*>{};
}

// Replaces the pages and selects the first, without emitting selectedIndexChanged. Null entries
// are skipped, and pages missing from the new list are removed and deleted.
void UITabPagerController::setViewControllers(const QList<UIViewController*>& pages)
{
    // Loads the view, so m_bar and m_paged exist for the code below.
    view();
    const bool appearing = isAppearing();
    if (appearing)
        if (UIViewController* old = selectedViewController()) {
            // The outgoing page gets its whole disappearance here, while it is still a child and
            // before it may be scheduled for deletion.
            old->beginAppearanceTransition(false, false);
            old->endAppearanceTransition();
        }
    for (const auto& vc : std::as_const(m_pages)) {
        if (vc && !pages.contains(vc)) {
            // Cuts the title connection, so a page waiting for deletion no longer updates the bar.
            disconnect(vc, nullptr, this, nullptr);
            vc->removeFromParentViewController();
            vc->deleteLater();
        }
    }
    m_pages.clear();
    for (UIViewController* vc : pages) {
        if (!vc)
            continue;
        m_pages << vc;
        if (vc->parentViewController() != this)
            addChildViewController(vc);
        connect(vc, &UIViewController::titleChanged, this, [this] {
            m_bar->update();
            m_bar->keepInView(m_selected);
        });
        // Every page is loaded now, not when it first scrolls into view.
        QWidget* page = vc->view();
        // A page kept from the previous list already sits in the content view and is left as it
        // is.
        if (page->parentWidget() != m_paged->contentView()) {
            page->setParent(m_paged->contentView());
            page->hide();
        }
    }
    m_selected = 0;
    // With the target set, page changes reported during the reload do not run pageChanged(); the
    // new page's appearance calls are made once, at the end.
    m_scrollTarget = 0;
    m_paged->reloadData();
    m_paged->scrollToPage(0, 0);
    m_scrollTarget = -1;
    m_bar->setOffset(0);
    m_bar->update();
    if (appearing)
        if (UIViewController* now = selectedViewController()) {
            now->beginAppearanceTransition(true, false);
            now->endAppearanceTransition();
        }
}

// Clamps the index, so 7 with three pages selects page 2. Choosing the current page again reports
// nothing but still scrolls to it.
void UITabPagerController::setSelectedIndex(int index, bool animated)
{
    if (m_pages.isEmpty())
        return;
    index = qBound(0, index, int(m_pages.size()) - 1);
    view();
    // Done before the scroll: the selection, the appearance calls and the signal do not wait for
    // the animation to end.
    pageChanged(index);
    m_scrollTarget = index;
    m_paged->scrollToPage(index, animated ? 0.3 : 0);
    // If the paged view is already on the page, no later report may come to clear the target, and
    // a target left set would make the next swipe go unnoticed.
    if (m_paged->currentPage() == index)
        m_scrollTarget = -1;
}

// The one place where the selection moves by tap, swipe or call. A repeated index returns early,
// so each change is reported once, and the signal comes last, when the selection and the
// appearance calls are done.
void UITabPagerController::pageChanged(int index)
{
    if (index == m_selected || index < 0 || index >= m_pages.size())
        return;
    UIViewController* old = selectedViewController();
    m_selected = index;
    m_bar->keepInView(index);
    m_bar->update();
    if (isAppearing()) {
        UIViewController* now = selectedViewController();
        if (old) {
            old->beginAppearanceTransition(false, true);
            old->endAppearanceTransition();
        }
        if (now) {
            now->beginAppearanceTransition(true, true);
            now->endAppearanceTransition();
        }
    }
    emit selectedIndexChanged(index);
}

// In the bar's visible coordinates, with the scroll taken off; empty before the view is loaded or
// for an index out of range.
QRect UITabPagerController::titleRect(int index) const
{
    if (!m_bar)
        return {};
    const QList<QRect> r = m_bar->contentRects();
    return index >= 0 && index < r.size() ? r.at(index).translated(-m_bar->offset(), 0) : QRect();
}

void UITabPagerController::setTitleColor(const QColor& c)
{
    // Kept here even before the bar exists, since the bar reads the colour from the controller
    // each time it paints. The other colour setters work the same way.
    m_titleColor = c;
    if (m_bar)
        m_bar->update();
}

void UITabPagerController::setSelectedTitleColor(const QColor& c)
{
    m_selectedTitleColor = c;
    if (m_bar)
        m_bar->update();
}

void UITabPagerController::setIndicatorColor(const QColor& c)
{
    m_indicatorColor = c;
    if (m_bar)
        m_bar->update();
}

void UITabPagerController::setBarBackgroundColor(const QColor& c)
{
    m_barBackground = c;
    if (m_bar)
        m_bar->update();
}

#include "moc_UITabPagerController.cpp"
