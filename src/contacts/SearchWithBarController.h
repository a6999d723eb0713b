#pragma once
// The base of the number searches (people and groups): the search-with-bar screen
// (SearchBarScreen) with a 20-point strip behind the status bar, over the rows of its pager
// (SearchFoundList's), shown as both number searches show them: the overlay while a search's
// first page is on its way, "未搜索到任何结果" on it when there are no rows, and a failure by the
// toast or the alert with the server's message (searchFailure()); a load-more is silent.
#include "contacts/SearchPaging.h"
#include "foundation/ui/ListPager.h"
#include "foundation/ui/PagerControls.h"
#include "foundation/ui/SearchBarScreen.h"

class SearchWithBarController : public SearchBarScreen {
    Q_OBJECT
public:
    // `paging`, one of SearchPager's constants: its rules for the pager, its end test for a drag.
    explicit SearchWithBarController(const SearchPager& paging, QObject* parent = nullptr);

    // The pager of the rows (SearchFoundList's).
    virtual PagerCore& pager() const = 0;
    qint64 curPageNo() const { return pager().pageNo(); }
    bool hasMore() const { return pager().hasMore(); }

    void viewDidLoad() override;

protected:
    virtual void registerCells(UITableView* tableView) = 0;
    // What a failed search shows.
    virtual PagerControls::Failure searchFailure() const = 0;
    // A new search: the old rows go at once (`clearRows`), then the pager asks for its first page.
    void startSearch(const std::function<void()>& clearRows);
    const SearchPager& paging() const { return m_paging; }

private:
    const SearchPager& m_paging;
};
