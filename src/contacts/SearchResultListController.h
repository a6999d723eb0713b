#pragma once
// Base of the "查找结果" lists that a search form opens: the opener fetched the first page, gives
// it with its query and pushes the list; a drag that ends with the end of the list in view loads
// the next page while the last page was full (the shared pager: one request at a time, the page
// counter moving only on success; a failed page is silent and asked for again on the next drag).
// The lists differ only in their rows, their cell, the call that fetches a page and what a tap
// opens:
//
//   class PeopleFound : public SearchResultListController {
//       void registerCells(UITableView* tv) override { tv->registerClass<PersonCell>(PersonCell::kReuseId); }
//       void requestPage(qint64 pageNo, qint64 pageSize, quint64 ticket) override {
//           ... reply: if (acceptPage(ticket, rows.size())) { m_rows.append(rows); tableView()->reloadData(); }
//           ... failure: pageFailed(ticket);
//       }
//   };
#include "contacts/SearchPaging.h"
#include "foundation/ui/BaseTableViewController.h"

class SearchResultListController : public BaseTableViewController {
    Q_OBJECT
public:
    explicit SearchResultListController(SearchPager paging, QObject* parent = nullptr);
    ~SearchResultListController() override;

    const PagerCore& pager() const;
    qint64 curPageNo() const { return pager().pageNo(); }
    bool hasMore() const { return pager().hasMore(); }

    void viewDidLoad() override;
    double heightForHeaderInSection(UITableView* tableView, int section) override;
    double heightForFooterInSection(UITableView* tableView, int section) override;
    void scrollViewDidEndDragging(UIScrollView* scrollView, bool willDecelerate) override;

protected:
    virtual void registerCells(UITableView* tableView) = 0;
    // Asks for one further page; the reply hands its row count to acceptPage (and appends the rows
    // when it answers true), a failure calls pageFailed.
    virtual void requestPage(qint64 pageNo, qint64 pageSize, quint64 ticket) = 0;
    bool acceptPage(quint64 ticket, qint64 rows);
    void pageFailed(quint64 ticket);

private:
    class Paging;
    SearchPager m_paging;
    Paging* m_pager = nullptr;
};
