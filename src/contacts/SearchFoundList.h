#pragma once
// The rows found by a contacts search, for any kind of row and either search screen (Screen: the
// "查找结果" list that a search form opens, SearchResultListController, or a number search with
// its own bar, SearchWithBarController): the rows found so far on the screen's pager (each
// further page appended), one cell kind (its reuse id and fixed height from the cell class),
// and a tap that opens the row. The group and the person searches differ only in their row and
// cell types, the call that fetches a page and what a tap opens.
//
//   class GroupsFound : public SearchFoundList<BaseGroupInfo, SearchGroupCell> {
//       void fetchPage(int page, int pageSize, Ok ok, PagerCore::Fail fail) override { ... }
//       void openRow(const BaseGroupInfo& group) override { ... }
//   };
#include "contacts/SearchResultListController.h"
#include "contacts/SearchWithBarController.h"

#include <QList>
#include <QPointer>

template <class Row, class Cell, class Screen = SearchResultListController>
class SearchFoundList : public Screen {
public:
    using Ok = typename ListPager<Row>::Ok;

    explicit SearchFoundList(const SearchPager& paging, QObject* parent = nullptr) : Screen(paging, parent)
    {
        QPointer<QObject> self(this);
        m_pager = new ListPager<Row>(
            [self](int page, Ok ok, PagerCore::Fail fail) {
                auto* list = static_cast<SearchFoundList*>(self.data());
                if (!list) return false;
                list->fetchPage(page, list->m_pager->pageSize(), std::move(ok), std::move(fail));
                return true;
            },
            paging.rules, {}, this);
    }

    const QList<Row>& searchResult() const { return m_pager->rows(); }
    // The first page, which the opener fetched: the next load-more asks for page 2.
    void setSearchResult(const QList<Row>& rows) { m_pager->firstPageGiven(rows); }
    PagerCore& pager() const override { return *m_pager; }
    // The rows go (a new search).
    void clearRows() { m_pager->clear(); }

    int numberOfRowsInSection(UITableView*, int) override { return int(searchResult().size()); }
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override
    {
        auto* cell = tableView->dequeueReusableCell<Cell>(Cell::kReuseId, indexPath);
        if (indexPath.row >= 0 && indexPath.row < searchResult().size()) cell->bind(searchResult().at(indexPath.row));
        return cell;
    }
    double heightForRowAtIndexPath(UITableView*, const NSIndexPath&) override { return Cell::kRowHeight; }
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override
    {
        tableView->deselectRowAtIndexPath(indexPath, false);
        if (indexPath.row < 0 || indexPath.row >= searchResult().size()) return;
        openRow(searchResult().at(indexPath.row));
    }

protected:
    void registerCells(UITableView* tableView) override { tableView->registerClass<Cell>(Cell::kReuseId); }
    // Asks for one further page of the list's query.
    virtual void fetchPage(int page, int pageSize, Ok ok, PagerCore::Fail fail) = 0;
    // What a tap on a row opens.
    virtual void openRow(const Row& row) = 0;

private:
    ListPager<Row>* m_pager = nullptr;
};
