#include "contacts/SearchPersonResultWithBarController.h"
#include "contacts/SearchCells.h"
#include "contacts/SearchQueries.h"
#include "platform/ui/ProgressHUD.h"
#include "session/service/IMHttpTool.h"

#include <QPointer>

namespace {
QList<BaseUserInfoBO> rowsOf(const SearchPersonResult& result)
{
    return result.userPage.rows.value_or(QList<BaseUserInfoBO>());
}
} // namespace

SearchPersonResultWithBarController::SearchPersonResultWithBarController(QObject* parent)
    : SearchWithBarController(parent)
{
}

void SearchPersonResultWithBarController::viewDidLoad()
{
    SearchWithBarController::viewDidLoad();
    tableView()->registerClass<SearchPersonCell>(SearchPersonCell::kReuseId);
    tableView()->reloadData();
}

void SearchPersonResultWithBarController::search(const QString& typed)
{
    const PersonQueryParam param = SearchQueries::personNumberQuery(typed);
    m_searchUserId = param.userId.value_or(0);
    // A new search starts afresh: no rows, no page, no further pages.
    m_searchResult.clear();
    tableView()->reloadData();
    const quint64 ticket = m_pager.beginSearch();
    ProgressHUD::hideHUDForView(view(), false);
    QPointer<ProgressHUD> hud(ProgressHUD::showHUDAddedTo(view(), true));
    QPointer<SearchPersonResultWithBarController> self(this);
    IMHttpTool::searchPersonWithPara(
        param, 1, m_pager.rule().pageSize,
        [self, hud, ticket](const SearchPersonResult& result) {
            if (!self) return;
            const QList<BaseUserInfoBO> rows = rowsOf(result);
            if (!self->m_pager.firstPageArrived(ticket, rows.size())) return;
            if (rows.isEmpty()) {
                if (hud) hud->showOnlyText(SearchQueries::kNothingFound);
                return;
            }
            if (hud) hud->hideAnimated(true);
            self->m_searchResult = rows;
            self->tableView()->reloadData();
        },
        [self, hud, ticket](qint64, const QString& message) {
            if (!self || !self->m_pager.searchFailed(ticket)) return;
            if (hud) hud->showFailure(message);
            self->tableView()->reloadData();
        });
}

void SearchPersonResultWithBarController::scrollViewDidEndDragging(UIScrollView* scrollView, bool)
{
    if (scrollView != tableView()) return;
    if (m_pager.shouldLoadMore(scrollView->contentOffset().y(), scrollView->height(), scrollView->contentSize().height())) {
        loadMore();
    }
}

void SearchPersonResultWithBarController::loadMore()
{
    PersonQueryParam param;
    param.userId = m_searchUserId;   // the number searched, not what the bar holds now
    const qint64 pageNo = m_pager.nextPageNo();
    const quint64 ticket = m_pager.beginMore();
    QPointer<SearchPersonResultWithBarController> self(this);
    IMHttpTool::searchPersonWithPara(
        param, pageNo, m_pager.rule().pageSize,
        [self, ticket](const SearchPersonResult& result) {
            if (!self) return;
            const QList<BaseUserInfoBO> rows = rowsOf(result);
            if (!self->m_pager.moreArrived(ticket, rows.size())) return;
            ProgressHUD::hideHUDForView(self->view(), true);
            self->m_searchResult.append(rows);
            self->tableView()->reloadData();
        },
        [self, ticket](qint64, const QString&) {
            // Silent: the next drag asks for the same page again.
            if (self) self->m_pager.moreFailed(ticket);
        });
}

int SearchPersonResultWithBarController::numberOfRowsInSection(UITableView*, int)
{
    return int(m_searchResult.size());
}

UITableViewCell* SearchPersonResultWithBarController::cellForRowAtIndexPath(UITableView* tableView,
                                                                            const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<SearchPersonCell>(SearchPersonCell::kReuseId, indexPath);
    if (indexPath.row >= 0 && indexPath.row < m_searchResult.size()) cell->bind(m_searchResult.at(indexPath.row));
    return cell;
}

double SearchPersonResultWithBarController::heightForRowAtIndexPath(UITableView*, const NSIndexPath&)
{
    return SearchPersonCell::kRowHeight;
}

void SearchPersonResultWithBarController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    if (indexPath.row < 0 || indexPath.row >= m_searchResult.size()) return;
    QPointer<SearchPersonResultWithBarController> self(this);
    SearchPersonRow::open(this, m_searchResult.at(indexPath.row), [self] {
        if (self) self->backToSearch();
    });
}

#include "moc_SearchPersonResultWithBarController.cpp"
