#include "contacts/SearchGroupResultController.h"
#include "contacts/SearchCells.h"
#include "foundation/ui/ScreenRouter.h"
#include "session/service/IMHttpTool.h"

#include <QPointer>

SearchGroupResultController::SearchGroupResultController(QObject* parent)
    : SearchResultListController(SearchPager::kGroupCondition, parent)
{
}

void SearchGroupResultController::registerCells(UITableView* tableView)
{
    tableView->registerClass<SearchGroupCell>(SearchGroupCell::kReuseId);
}

void SearchGroupResultController::requestPage(qint64 pageNo, qint64 pageSize, quint64 ticket)
{
    QPointer<SearchGroupResultController> self(this);
    IMHttpTool::searchGroupWithPara(
        m_param, pageNo, pageSize,
        [self, ticket](const SearchGroupResult& result) {
            if (!self) return;
            const QList<BaseGroupInfo> rows = result.groupPage.rows.value_or(QList<BaseGroupInfo>());
            if (!self->acceptPage(ticket, rows.size())) return;
            self->m_searchResult.append(rows);
            self->tableView()->reloadData();
        },
        [self, ticket](qint64, const QString&) {
            // Silent: the next drag past the end asks for the same page again.
            if (self) self->pageFailed(ticket);
        });
}

int SearchGroupResultController::numberOfRowsInSection(UITableView*, int)
{
    return int(m_searchResult.size());
}

UITableViewCell* SearchGroupResultController::cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<SearchGroupCell>(SearchGroupCell::kReuseId, indexPath);
    if (indexPath.row >= 0 && indexPath.row < m_searchResult.size()) cell->bind(m_searchResult.at(indexPath.row));
    return cell;
}

double SearchGroupResultController::heightForRowAtIndexPath(UITableView*, const NSIndexPath&)
{
    return SearchGroupCell::kRowHeight;
}

void SearchGroupResultController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    if (indexPath.row < 0 || indexPath.row >= m_searchResult.size()) return;
    ScreenRouter::current().jumpFrom(this, m_searchResult.at(indexPath.row), nullptr, nullptr);
}

#include "moc_SearchGroupResultController.cpp"
