/*
 * Serves the list's page requests by sending the stored query again with the page asked for, so
 * setParam has to run before the first fetch.
 */
#include "contacts/SearchPersonResultController.h"
#include "platform/ui/UINavigationController.h"
#include "session/service/IMHttpTool.h"

#include <QPointer>

SearchPersonResultController::SearchPersonResultController(QObject* parent)
    : SearchFoundList(SearchPager::kPersonCondition, parent)
{
}

void SearchPersonResultController::fetchPage(int page, int pageSize, Ok ok, PagerCore::Fail fail)
{
    // A reply without rows is passed on as an empty page, not as a failure.
    IMHttpTool::searchPersonWithPara(
        m_param, page, pageSize, [ok](const SearchPersonResult& result) { ok(result.userPage.rows.value_or(QList<BaseUserInfoBO>())); }, fail);
}

void SearchPersonResultController::backToSearch()
{
    popScreensAbove();
}

void SearchPersonResultController::openRow(const BaseUserInfoBO& user)
{
    QPointer<SearchPersonResultController> self(this);
    // The back action may run after this list is gone, hence the guarded pointer.
    SearchPersonRow::open(this, user, [self] {
        if (self) self->backToSearch();
    });
}

#include "moc_SearchPersonResultController.cpp"
