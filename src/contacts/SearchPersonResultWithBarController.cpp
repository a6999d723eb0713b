/*
 * Turns the typed text into a user id, keeps it in m_searchUserId and sends that id with each page
 * request. A drag that passes the strict end test asks the pager for the next page.
 */
#include "contacts/SearchPersonResultWithBarController.h"
#include "contacts/SearchQueries.h"
#include "session/service/IMHttpTool.h"

#include <QPointer>

SearchPersonResultWithBarController::SearchPersonResultWithBarController(QObject* parent)
    : SearchFoundList(SearchPager::kPersonNumber, parent)
{
}

void SearchPersonResultWithBarController::fetchPage(int page, int pageSize, Ok ok, PagerCore::Fail fail)
{
    PersonQueryParam param;
    param.userId = m_searchUserId;   // the number searched, not what the bar holds now
    IMHttpTool::searchPersonWithPara(
        param, page, pageSize,
        [ok](const SearchPersonResult& result) { ok(result.userPage.rows.value_or(QList<BaseUserInfoBO>())); }, fail);
}

void SearchPersonResultWithBarController::search(const QString& typed)
{
    // Must be stored before the search starts, because fetchPage takes the number from this member
    // and not from an argument.
    m_searchUserId = SearchQueries::personNumberQuery(typed).userId.value_or(0);
    // A new search starts afresh: no rows, no page, no further pages.
    startSearch([this] { clearRows(); });
}

void SearchPersonResultWithBarController::scrollViewDidEndDragging(UIScrollView* scrollView, bool)
{
    // Drags of other scroll views are ignored; whether a further page is due is left to the pager.
    if (scrollView == tableView() && paging().dragShowsEnd(scrollView)) pager().loadMore();
}

void SearchPersonResultWithBarController::openRow(const BaseUserInfoBO& user)
{
    QPointer<SearchPersonResultWithBarController> self(this);
    SearchPersonRow::open(this, user, [self] {
        if (self) self->backToSearch();
    });
}

#include "moc_SearchPersonResultWithBarController.cpp"
