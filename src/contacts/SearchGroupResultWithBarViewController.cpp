#include "contacts/SearchGroupResultWithBarViewController.h"
#include "contacts/SearchCells.h"
#include "contacts/SearchQueries.h"
#include "foundation/ui/ScreenRouter.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "session/service/IMHttpTool.h"

#include <QPointer>

SearchGroupResultWithBarViewController::SearchGroupResultWithBarViewController(QObject* parent)
    : SearchWithBarController(parent)
{
    // Only the first page is ever asked for.
    m_pager = new ListPager<BaseGroupInfo>(
        [this](int page, ListPager<BaseGroupInfo>::Ok ok, PagerCore::Fail fail) {
            GroupQueryParam param;
            param.groupId = m_searchGroupId;
            IMHttpTool::searchGroupWithPara(
                param, page, m_pager->pageSize(),
                [ok](const SearchGroupResult& result) { ok(result.groupPage.rows.value_or(QList<BaseGroupInfo>())); },
                fail);
            return true;
        },
        SearchPager::kGroupNumber.rules, {}, this);
}

void SearchGroupResultWithBarViewController::viewDidLoad()
{
    SearchWithBarController::viewDidLoad();
    tableView()->registerClass<SearchGroupCell>(SearchGroupCell::kReuseId);
    showPaging(m_pager, PagerControls::Failure::Alert);
    tableView()->reloadData();
}

void SearchGroupResultWithBarViewController::search(const QString& typed)
{
    m_searchGroupId = SearchQueries::groupNumberQuery(typed).groupId.value_or(0);
    startSearch(*m_pager, [this] { m_pager->clear(); });
}

int SearchGroupResultWithBarViewController::numberOfRowsInSection(UITableView*, int)
{
    return int(searchResult().size());
}

UITableViewCell* SearchGroupResultWithBarViewController::cellForRowAtIndexPath(UITableView* tableView,
                                                                               const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<SearchGroupCell>(SearchGroupCell::kReuseId, indexPath);
    if (indexPath.row >= 0 && indexPath.row < searchResult().size()) cell->bind(searchResult().at(indexPath.row));
    return cell;
}

double SearchGroupResultWithBarViewController::heightForRowAtIndexPath(UITableView*, const NSIndexPath&)
{
    return SearchGroupCell::kRowHeight;
}

void SearchGroupResultWithBarViewController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    UINavigationController* nav = navigationController();
    if (!nav || indexPath.row < 0 || indexPath.row >= searchResult().size()) return;
    nav->setNavigationBarHidden(false, true);
    QPointer<SearchGroupResultWithBarViewController> self(this);
    auto* back = new UIBarButtonItem(QStringLiteral("返回"), [self] {
        if (self) self->backToSearch();
    });
    const BaseGroupInfo group = searchResult().at(indexPath.row);
    ScreenRouter::current().jumpFrom(this, group, back, nullptr);
    if (nav->topViewController() == this) {
        // Nothing opened (no router): the search stays as it was.
        delete back;
        nav->setNavigationBarHidden(true, false);
    }
}

#include "moc_SearchGroupResultWithBarViewController.cpp"
