#include "contacts/SearchPersonResultWithBarController.h"
#include "contacts/SearchCells.h"
#include "contacts/SearchQueries.h"
#include "platform/ui/ProgressHUD.h"
#include "session/service/IMHttpTool.h"

#include <QPointer>

SearchPersonResultWithBarController::SearchPersonResultWithBarController(QObject* parent)
    : SearchWithBarController(parent)
{
    m_pager = new ListPager<BaseUserInfoBO>(
        [this](int page, ListPager<BaseUserInfoBO>::Ok ok, PagerCore::Fail fail) {
            PersonQueryParam param;
            param.userId = m_searchUserId;   // the number searched, not what the bar holds now
            IMHttpTool::searchPersonWithPara(
                param, page, m_pager->pageSize(),
                [ok](const SearchPersonResult& result) { ok(result.userPage.rows.value_or(QList<BaseUserInfoBO>())); },
                fail);
            return true;
        },
        SearchPager::kPersonNumber.rules, {}, this);
}

void SearchPersonResultWithBarController::viewDidLoad()
{
    SearchWithBarController::viewDidLoad();
    tableView()->registerClass<SearchPersonCell>(SearchPersonCell::kReuseId);
    showPaging(m_pager, PagerControls::Failure::Toast);
    tableView()->reloadData();
}

void SearchPersonResultWithBarController::search(const QString& typed)
{
    m_searchUserId = SearchQueries::personNumberQuery(typed).userId.value_or(0);
    // A new search starts afresh: no rows, no page, no further pages.
    startSearch(*m_pager, [this] { m_pager->clear(); });
}

void SearchPersonResultWithBarController::scrollViewDidEndDragging(UIScrollView* scrollView, bool)
{
    if (scrollView == tableView() && SearchPager::kPersonNumber.dragShowsEnd(scrollView)) m_pager->loadMore();
}

int SearchPersonResultWithBarController::numberOfRowsInSection(UITableView*, int)
{
    return int(searchResult().size());
}

UITableViewCell* SearchPersonResultWithBarController::cellForRowAtIndexPath(UITableView* tableView,
                                                                            const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<SearchPersonCell>(SearchPersonCell::kReuseId, indexPath);
    if (indexPath.row >= 0 && indexPath.row < searchResult().size()) cell->bind(searchResult().at(indexPath.row));
    return cell;
}

double SearchPersonResultWithBarController::heightForRowAtIndexPath(UITableView*, const NSIndexPath&)
{
    return SearchPersonCell::kRowHeight;
}

void SearchPersonResultWithBarController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    if (indexPath.row < 0 || indexPath.row >= searchResult().size()) return;
    QPointer<SearchPersonResultWithBarController> self(this);
    SearchPersonRow::open(this, searchResult().at(indexPath.row), [self] {
        if (self) self->backToSearch();
    });
}

#include "moc_SearchPersonResultWithBarController.cpp"
