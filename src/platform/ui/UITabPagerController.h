#pragma once
// A child screen of pages with titles: a bar of titles (44 points) over the pages, one page
// per screen, side by side in a UIPagedView. A tap on a title scrolls to its page; a swipe moves
// the selection; the first page is selected at the start. The bar scrolls sideways when the
// titles are wider than it and keeps the selected title in view.
//
//   auto* pager = new UITabPagerController();
//   pager->setSelectedTitleColor(QColor("#00bb9c"));  pager->setIndicatorColor(QColor("#00bb9c"));
//   pager->setViewControllers({newsColumn1, newsColumn2, ...});   // titles: their title()
//   addChildViewController(pager);  pager->view()->setParent(view());  pager->view()->setGeometry(...);
//
// Every page's view is loaded when the pages are set (each page's viewDidLoad runs at once, so
// all columns ask for their first data together). The page in view gets the appearance calls.
#include "platform/ui/UIViewController.h"
#include <QColor>
#include <QPointer>

class UIPagedView;
class UITabPagerBar;

class UITabPagerController : public UIViewController {
    Q_OBJECT
public:
    explicit UITabPagerController(QObject* parent = nullptr);
    ~UITabPagerController() override;

    void setViewControllers(const QList<UIViewController*>& pages);
    QList<UIViewController*> viewControllers() const;
    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index, bool animated = true);
    UIViewController* selectedViewController() const;

    QColor titleColor() const { return m_titleColor; }
    void setTitleColor(const QColor& c);
    QColor selectedTitleColor() const { return m_selectedTitleColor; }
    void setSelectedTitleColor(const QColor& c);
    QColor indicatorColor() const { return m_indicatorColor; }
    void setIndicatorColor(const QColor& c);
    QColor barBackgroundColor() const { return m_barBackground; }
    void setBarBackgroundColor(const QColor& c);

    static constexpr int kBarHeight = 44;
    QWidget* tabBar() const;
    UIPagedView* pagedView() const;
    // The title's rectangle in the bar's coordinates (after its sideways scroll).
    QRect titleRect(int index) const;

    void loadView() override;
    void viewWillLayoutSubviews() override;

signals:
    void selectedIndexChanged(int index);

protected:
    QList<UIViewController*> childrenInView() const override;

private:
    friend class UITabPagerBar;
    void pageChanged(int index);
    void layoutParts();

    QList<QPointer<UIViewController>> m_pages;
    QPointer<UITabPagerBar> m_bar;
    QPointer<UIPagedView> m_paged;
    class Source;
    std::unique_ptr<Source> m_source;
    int m_selected = 0;
    int m_scrollTarget = -1;
    QColor m_titleColor = Qt::black;
    QColor m_selectedTitleColor = QColor(0x00, 0xbb, 0x9c);
    QColor m_indicatorColor = QColor(0x00, 0xbb, 0x9c);
    QColor m_barBackground = Qt::white;
};
