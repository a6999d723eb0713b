#pragma once
// The find screen ("搜索"): two tabs, "找朋友" and "找组织", each a page of its own, kept for the
// screen's whole life (switching only shows one and hides the other); the indicator line slides
// to the chosen tab in 0.2 s. The contacts tab opens it on the people tab, the group list
// (setFirstShowGroup(true)) on the groups tab.
//   SearchPersonView  "请输入搜索ID" (the person number search, without the navigation bar) and
//                     "按条件查找小伙伴" (the condition form)
//   SearchGroupView   "请输入群组号" (the group number search, without the navigation bar) and
//                     twelve category tiles under "热门分类": a tap searches page 1 of the tile's
//                     group type and opens the list "查找结果", or says "未搜索到任何结果"
#include "foundation/ui/BaseViewController.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UITableView.h"

#include <QPointer>
#include <QWidget>

class UITabStrip;
class UIViewController;

// The people page.
class SearchPersonView : public QWidget, public UITableViewDataSource, public UITableViewDelegate {
    Q_OBJECT
public:
    explicit SearchPersonView(QWidget* parent = nullptr);
    UIViewController* viewController() const { return m_viewController; }
    void setViewController(UIViewController* controller) { m_viewController = controller; }
    UITableView* tableView() const { return m_tableView; }

    int numberOfSectionsInTableView(UITableView* tableView) override { return 2; }
    int numberOfRowsInSection(UITableView* tableView, int section) override { return 1; }
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView* tableView, int section) override;
    double heightForFooterInSection(UITableView* tableView, int section) override;
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QPointer<UIViewController> m_viewController;
    UITableView* m_tableView = nullptr;
};

// The groups page.
class SearchGroupView : public QWidget, public UITableViewDataSource, public UITableViewDelegate {
    Q_OBJECT
public:
    explicit SearchGroupView(QWidget* parent = nullptr);
    UIViewController* viewController() const { return m_viewController; }
    void setViewController(UIViewController* controller) { m_viewController = controller; }
    UITableView* tableView() const { return m_tableView; }
    // The tile of a group type (1 to 12), once the category area is built.
    QWidget* tileForType(qint64 groupType) const;

    // The category search of a tile (its group type is its tag).
    void searchGroupByType(QWidget* tile);

    int numberOfRowsInSection(UITableView* tableView, int section) override { return 1; }
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForHeaderInSection(UITableView* tableView, int section) override;
    double heightForFooterInSection(UITableView* tableView, int section) override;
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // "热门分类" and the twelve tiles, as tall as the page is wide, under the number row.
    QWidget* makeCategoryArea(int width);

    QPointer<UIViewController> m_viewController;
    UITableView* m_tableView = nullptr;
    QPointer<QWidget> m_categoryArea;
};

class SearchFriendViewController : public BaseViewController {
    Q_OBJECT
public:
    explicit SearchFriendViewController(QObject* parent = nullptr);

    // true: opens on its groups tab, false (default): on its people tab. Set before the push.
    bool firstShowGroup() const { return m_firstShowGroup; }
    void setFirstShowGroup(bool value) { m_firstShowGroup = value; }

    void showSearchPersonView();
    void showSearchGroupView();
    bool groupsShown() const;

    QWidget* tabBarBkgView() const;
    UIButton* searchPersonBtn() const;
    UIButton* searchGroupBtn() const;
    QWidget* tabLine() const;
    SearchPersonView* searchPersonView() const { return m_searchPersonView; }
    SearchGroupView* searchGroupView() const { return m_searchGroupView; }

    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;

private:
    void selectTab(bool groups, bool animated);

    bool m_firstShowGroup = false;
    QPointer<UITabStrip> m_strip;   // people left, groups right
    QPointer<SearchPersonView> m_searchPersonView;
    QPointer<SearchGroupView> m_searchGroupView;
};
