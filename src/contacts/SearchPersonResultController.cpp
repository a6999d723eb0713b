#include "contacts/SearchPersonResultController.h"
#include "contacts/SearchCells.h"
#include "platform/ui/UINavigationController.h"
#include "session/service/IMHttpTool.h"

#include <QPointer>

SearchPersonResultController::SearchPersonResultController(QObject* parent)
    : SearchResultListController(SearchPager::kPersonCondition, parent)
{
}

void SearchPersonResultController::registerCells(UITableView* tableView)
{
    tableView->registerClass<SearchPersonCell>(SearchPersonCell::kReuseId);
}

void SearchPersonResultController::requestPage(qint64 pageNo, qint64 pageSize, quint64 ticket)
{
    QPointer<SearchPersonResultController> self(this);
    IMHttpTool::searchPersonWithPara(
        m_param, pageNo, pageSize,
        [self, ticket](const SearchPersonResult& result) {
            if (!self) return;
            const QList<BaseUserInfoBO> rows = result.userPage.rows.value_or(QList<BaseUserInfoBO>());
            if (!self->acceptPage(ticket, rows.size())) return;
            self->m_searchResult.append(rows);
            self->tableView()->reloadData();
        },
        [self, ticket](qint64, const QString&) {
            // Silent: the next drag past the end asks for the same page again.
            if (self) self->pageFailed(ticket);
        });
}

void SearchPersonResultController::backToSearch()
{
    UINavigationController* nav = navigationController();
    if (nav && nav->topViewController() != this && nav->viewControllers().contains(this)) {
        nav->popToViewController(this, true);
    }
}

int SearchPersonResultController::numberOfRowsInSection(UITableView*, int)
{
    return int(m_searchResult.size());
}

UITableViewCell* SearchPersonResultController::cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<SearchPersonCell>(SearchPersonCell::kReuseId, indexPath);
    if (indexPath.row >= 0 && indexPath.row < m_searchResult.size()) cell->bind(m_searchResult.at(indexPath.row));
    return cell;
}

double SearchPersonResultController::heightForRowAtIndexPath(UITableView*, const NSIndexPath&)
{
    return SearchPersonCell::kRowHeight;
}

void SearchPersonResultController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    if (indexPath.row < 0 || indexPath.row >= m_searchResult.size()) return;
    QPointer<SearchPersonResultController> self(this);
    SearchPersonRow::open(this, m_searchResult.at(indexPath.row), [self] {
        if (self) self->backToSearch();
    });
}

#include "moc_SearchPersonResultController.cpp"
