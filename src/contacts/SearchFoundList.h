#pragma once
// The rows of a "查找结果" list, for any kind of row: the list of the rows found so far, one cell
// kind (its reuse id and fixed height from the cell class), a reply page appended when the
// pager accepts it, and a tap that opens the row. The group and the person lists differ only in
// their row and cell types, the call that fetches a page and what a tap opens.
//
//   class GroupsFound : public SearchFoundList<BaseGroupInfo, SearchGroupCell> {
//       void requestPage(qint64 pageNo, qint64 pageSize, quint64 ticket) override {
//           ... reply: if (self) self->pageArrived(ticket, rows);   failure: self->pageFailed(ticket);
//       }
//       void openRow(const BaseGroupInfo& group) override { ... }
//   };
#include "contacts/SearchResultListController.h"

#include <QList>

template <class Row, class Cell>
class SearchFoundList : public SearchResultListController {
public:
    using SearchResultListController::SearchResultListController;

    const QList<Row>& searchResult() const { return m_searchResult; }
    void setSearchResult(const QList<Row>& rows) { m_searchResult = rows; }

    int numberOfRowsInSection(UITableView*, int) override { return int(m_searchResult.size()); }
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override
    {
        auto* cell = tableView->dequeueReusableCell<Cell>(Cell::kReuseId, indexPath);
        if (indexPath.row >= 0 && indexPath.row < m_searchResult.size()) cell->bind(m_searchResult.at(indexPath.row));
        return cell;
    }
    double heightForRowAtIndexPath(UITableView*, const NSIndexPath&) override { return Cell::kRowHeight; }
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override
    {
        tableView->deselectRowAtIndexPath(indexPath, false);
        if (indexPath.row < 0 || indexPath.row >= m_searchResult.size()) return;
        openRow(m_searchResult.at(indexPath.row));
    }

protected:
    void registerCells(UITableView* tableView) override { tableView->registerClass<Cell>(Cell::kReuseId); }
    // What a tap on a row opens.
    virtual void openRow(const Row& row) = 0;
    // A further page came: its rows are appended, unless the pager drops the reply.
    void pageArrived(quint64 ticket, const QList<Row>& rows)
    {
        if (!acceptPage(ticket, rows.size())) return;
        m_searchResult.append(rows);
        tableView()->reloadData();
    }

private:
    QList<Row> m_searchResult;
};
