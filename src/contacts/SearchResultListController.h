#pragma once
// Base of the "查找结果" lists that a search form opens: the opener fetched the first page, gives
// it with its query (SearchFoundList::setSearchResult) and pushes the list; a drag that ends with
// the end of the list in view loads the next page on the list's pager (the one pager's rules: one
// load-more at a time, the counter moving only with a page that brought rows; a failed page is
// silent and asked for again on the next drag). SearchFoundList<Row, Cell> holds the rows and the
// pager; each list gives its page call and what a tap opens:
//
//   class PeopleFound : public SearchFoundList<BaseUserInfoBO, SearchPersonCell> {
//       void fetchPage(int page, int pageSize, Ok ok, PagerCore::Fail fail) override {
//           IMHttpTool::searchPersonWithPara(m_param, page, pageSize, [ok](const auto& r) { ok(rowsOf(r)); }, fail);
//       }
//       void openRow(const BaseUserInfoBO& user) override { ... }
//   };
#include "contacts/SearchPaging.h"
#include "foundation/ui/BaseTableViewController.h"

class SearchResultListController : public BaseTableViewController {
    Q_OBJECT
public:
    // `paging`, one of SearchPager's constants, is read where it stands: its rules by the pager
    // (SearchFoundList's), its end test by the drag.
    explicit SearchResultListController(const SearchPager& paging, QObject* parent = nullptr);
    ~SearchResultListController() override;

    // The pager of the rows (SearchFoundList's).
    virtual PagerCore& pager() const = 0;
    qint64 curPageNo() const { return pager().pageNo(); }
    bool hasMore() const { return pager().hasMore(); }

    void viewDidLoad() override;
    double heightForHeaderInSection(UITableView* tableView, int section) override;
    double heightForFooterInSection(UITableView* tableView, int section) override;
    void scrollViewDidEndDragging(UIScrollView* scrollView, bool willDecelerate) override;

protected:
    virtual void registerCells(UITableView* tableView) = 0;

private:
    const SearchPager& m_paging;
};
