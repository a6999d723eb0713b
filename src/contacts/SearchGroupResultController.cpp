/*
 * Fetches further pages of one group query for the shared result list and hands a tapped group to
 * the router.
 */
#include "contacts/SearchGroupResultController.h"
#include "foundation/ui/ScreenRouter.h"
#include "session/service/IMHttpTool.h"

#include <QPointer>

SearchGroupResultController::SearchGroupResultController(QObject* parent)
    : SearchFoundList(SearchPager::kGroupCondition, parent)
{
}

void SearchGroupResultController::fetchPage(int page, int pageSize, Ok ok, PagerCore::Fail fail)
{
    // An answer without rows counts as an empty page. The query must be set before load-more.
    IMHttpTool::searchGroupWithPara(
        m_param, page, pageSize, [ok](const SearchGroupResult& result) { ok(result.groupPage.rows.value_or(QList<BaseGroupInfo>())); }, fail);
}

void SearchGroupResultController::openRow(const BaseGroupInfo& group)
{
    ScreenRouter::current().jumpFrom(this, group, nullptr, nullptr);
}

#include "moc_SearchGroupResultController.cpp"
