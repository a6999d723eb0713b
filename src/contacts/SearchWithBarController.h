#pragma once
// The base of the number searches (people and groups): a screen without a navigation bar whose
// top is a 20-point strip behind the status bar and a search bar with "取消", over a grouped
// table of one section. The opener hides the navigation bar and pushes it.
//   - The bar takes the focus whenever the screen appears (the keyboard comes up).
//   - The keyboard's search key gives up the focus and runs search() with the typed text.
//   - "取消" shows the navigation bar again and pops the screen (dismisses it when it was
//     presented without a navigation stack).
//   - backToSearch() is the action of the "返回" item the screen puts on what it opens: it hides
//     the navigation bar again and comes back to the list as it was.
#include "foundation/ui/BaseViewController.h"
#include "foundation/ui/ListPager.h"
#include "foundation/ui/PagerControls.h"
#include "platform/ui/UISearchBar.h"
#include "platform/ui/UITableView.h"

#include <QPointer>
#include <functional>

class SearchWithBarController : public BaseViewController,
                                public UISearchBarDelegate,
                                public UITableViewDataSource,
                                public UITableViewDelegate {
    Q_OBJECT
public:
    static constexpr double kHiddenHeight = 0.00001;

    explicit SearchWithBarController(QObject* parent = nullptr);

    UISearchBar* searchBar() const { return m_searchBar; }
    UITableView* tableView() const { return m_tableView; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;
    UIStatusBarStyle preferredStatusBarStyle() const override { return UIStatusBarStyle::Default; }

    void backToSearch();

    // UISearchBarDelegate
    void searchBarSearchButtonClicked(UISearchBar* searchBar) override;
    void searchBarCancelButtonClicked(UISearchBar* searchBar) override;

    // One section; headers and footers do not show.
    double heightForHeaderInSection(UITableView* tableView, int section) override { return kHiddenHeight; }
    double heightForFooterInSection(UITableView* tableView, int section) override { return kHiddenHeight; }

protected:
    // The placeholder of the bar.
    virtual QString placeholder() const = 0;
    // A new search for the typed text (the bar has given up the focus).
    virtual void search(const QString& typed) = 0;

    // The paging of the search's rows, as both number searches show it: the overlay while a
    // search's first page is on its way, "未搜索到任何结果" on it when there are no rows, and a
    // failure by the toast or the alert with the server's message; a load-more is silent.
    void showPaging(PagerCore* pager, PagerControls::Failure searchFailure);
    // A new search: the old rows go at once (`clearRows`), then `pager` asks for its first page.
    void startSearch(PagerCore& pager, const std::function<void()>& clearRows);

private:
    QPointer<QWidget> m_strip;
    QPointer<UISearchBar> m_searchBar;
    QPointer<UITableView> m_tableView;
};
