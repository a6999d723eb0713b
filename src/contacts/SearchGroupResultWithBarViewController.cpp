/*
 * Searches groups by a typed number and lists them below the screen's own search bar. search()
 * stores the number that fetchPage() reads, and openRow() swaps the bars around the jump to a
 * group.
 */
#include "contacts/SearchGroupResultWithBarViewController.h"
#include "contacts/SearchQueries.h"
#include "foundation/ui/ScreenRouter.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "session/service/IMHttpTool.h"

#include <QPointer>

SearchGroupResultWithBarViewController::SearchGroupResultWithBarViewController(QObject* parent)
    : SearchFoundList(SearchPager::kGroupNumber, parent)
{
}

// Only the first page is ever asked for.
void SearchGroupResultWithBarViewController::fetchPage(int page, int pageSize, Ok ok, PagerCore::Fail fail)
{
    GroupQueryParam param;
    param.groupId = m_searchGroupId;
    IMHttpTool::searchGroupWithPara(
        param, page, pageSize,
        [ok](const SearchGroupResult& result) { ok(result.groupPage.rows.value_or(QList<BaseGroupInfo>())); }, fail);
}

void SearchGroupResultWithBarViewController::search(const QString& typed)
{
    // Stored before startSearch, so a fetch it sets off sees the new number. Text that yields no
    // number becomes 0.
    m_searchGroupId = SearchQueries::groupNumberQuery(typed).groupId.value_or(0);
    startSearch([this] { clearRows(); });
}

void SearchGroupResultWithBarViewController::openRow(const BaseGroupInfo& group)
{
    UINavigationController* nav = navigationController();
    if (!nav) return;
    // Shown before the jump, because the opened screen carries the back item in this bar.
    nav->setNavigationBarHidden(false, true);
    QPointer<SearchGroupResultWithBarViewController> self(this);
    auto* back = new UIBarButtonItem(QStringLiteral("返回"), [self] {
        if (self) self->backToSearch();
    });
    ScreenRouter::current().jumpFrom(this, group, back, nullptr);
    // Still being on top means no screen took the back item, so it is deleted here.
    if (nav->topViewController() == this) {
        // Nothing opened (no router): the search stays as it was.
        delete back;
        nav->setNavigationBarHidden(true, false);
    }
}

#include "moc_SearchGroupResultWithBarViewController.cpp"
