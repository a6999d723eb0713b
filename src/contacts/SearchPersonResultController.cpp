#include "contacts/SearchPersonResultController.h"
#include "contacts/ContactsResources.h"
#include "contacts/SearchCells.h"
#include "foundation/ui/Palette.h"
#include "platform/ui/UINavigationController.h"
#include "session/service/IMHttpTool.h"

#include <QPalette>
#include <QPointer>

namespace {
constexpr double kPersonListHidden = 0.00001;
}

SearchPersonResultController::SearchPersonResultController(QObject* parent) : BaseTableViewController(parent)
{
    ContactsResources::ensureLoaded();
    setHidesBottomBarWhenPushed(true);
}

void SearchPersonResultController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    view()->setAutoFillBackground(true);
    QPalette palette = view()->palette();
    palette.setColor(QPalette::Window, Palette::background());
    view()->setPalette(palette);
    tableView()->setBackgroundColor(Palette::background());
    m_pager.startWithFirstPage();
    tableView()->registerClass<SearchPersonCell>(SearchPersonCell::kReuseId);
    tableView()->reloadData();
}

void SearchPersonResultController::scrollViewDidEndDragging(UIScrollView* scrollView, bool)
{
    if (scrollView != tableView()) return;
    if (m_pager.shouldLoadMore(scrollView->contentOffset().y(), scrollView->height(), scrollView->contentSize().height())) {
        loadMore();
    }
}

void SearchPersonResultController::loadMore()
{
    const qint64 pageNo = m_pager.nextPageNo();
    const quint64 ticket = m_pager.beginMore();
    QPointer<SearchPersonResultController> self(this);
    IMHttpTool::searchPersonWithPara(
        m_param, pageNo, m_pager.rule().pageSize,
        [self, ticket](const SearchPersonResult& result) {
            if (!self) return;
            const QList<BaseUserInfoBO> rows = result.userPage.rows.value_or(QList<BaseUserInfoBO>());
            if (!self->m_pager.moreArrived(ticket, rows.size())) return;
            self->m_searchResult.append(rows);
            self->tableView()->reloadData();
        },
        [self, ticket](qint64, const QString&) {
            // Silent: the next drag past the end asks for the same page again.
            if (self) self->m_pager.moreFailed(ticket);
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

double SearchPersonResultController::heightForHeaderInSection(UITableView*, int)
{
    return kPersonListHidden;
}

double SearchPersonResultController::heightForFooterInSection(UITableView*, int)
{
    return kPersonListHidden;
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
