#include "contacts/SearchGroupResultWithBarViewController.h"
#include "contacts/SearchCells.h"
#include "contacts/SearchQueries.h"
#include "foundation/ui/AlertUtil.h"
#include "foundation/ui/ScreenRouter.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UINavigationController.h"
#include "platform/ui/UINavigationItem.h"
#include "session/service/IMHttpTool.h"

#include <QPointer>

SearchGroupResultWithBarViewController::SearchGroupResultWithBarViewController(QObject* parent)
    : SearchWithBarController(parent)
{
}

void SearchGroupResultWithBarViewController::viewDidLoad()
{
    SearchWithBarController::viewDidLoad();
    tableView()->registerClass<SearchGroupCell>(SearchGroupCell::kReuseId);
    tableView()->reloadData();
}

void SearchGroupResultWithBarViewController::search(const QString& typed)
{
    const GroupQueryParam param = SearchQueries::groupNumberQuery(typed);
    m_searchGroupId = param.groupId.value_or(0);
    // A new search starts afresh: the old rows go at once.
    if (m_searchResult) m_searchResult->clear();
    tableView()->reloadData();
    const quint64 ticket = m_pager.beginSearch();
    ProgressHUD::hideHUDForView(view(), false);
    QPointer<ProgressHUD> hud(ProgressHUD::showHUDAddedTo(view(), true));
    QPointer<SearchGroupResultWithBarViewController> self(this);
    IMHttpTool::searchGroupWithPara(
        param, 1, m_pager.rule().pageSize,
        [self, hud, ticket](const SearchGroupResult& result) {
            if (!self) return;
            const QList<BaseGroupInfo> rows = result.groupPage.rows.value_or(QList<BaseGroupInfo>());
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
            self->tableView()->reloadData();
            if (hud) hud->hideAnimated(true);
            AlertUtil::alert(message, self);
        });
}

int SearchGroupResultWithBarViewController::numberOfRowsInSection(UITableView*, int)
{
    return m_searchResult ? int(m_searchResult->size()) : 0;
}

UITableViewCell* SearchGroupResultWithBarViewController::cellForRowAtIndexPath(UITableView* tableView,
                                                                               const NSIndexPath& indexPath)
{
    auto* cell = tableView->dequeueReusableCell<SearchGroupCell>(SearchGroupCell::kReuseId, indexPath);
    if (m_searchResult && indexPath.row >= 0 && indexPath.row < m_searchResult->size()) {
        cell->bind(m_searchResult->at(indexPath.row));
    }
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
    if (!nav || !m_searchResult || indexPath.row < 0 || indexPath.row >= m_searchResult->size()) return;
    nav->setNavigationBarHidden(false, true);
    QPointer<SearchGroupResultWithBarViewController> self(this);
    auto* back = new UIBarButtonItem(QStringLiteral("返回"), [self] {
        if (self) self->backToSearch();
    });
    const BaseGroupInfo group = m_searchResult->at(indexPath.row);
    ScreenRouter::current().jumpFrom(this, group, back, nullptr);
    if (nav->topViewController() == this) {
        // Nothing opened (no router): the search stays as it was.
        delete back;
        nav->setNavigationBarHidden(true, false);
    }
}

#include "moc_SearchGroupResultWithBarViewController.cpp"
