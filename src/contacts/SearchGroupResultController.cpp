#include "contacts/SearchGroupResultController.h"
#include "contacts/ContactsResources.h"
#include "contacts/SearchCells.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ScreenRouter.h"
#include "session/service/IMHttpTool.h"

#include <QPalette>
#include <QPointer>

namespace {
constexpr double kGroupListHidden = 0.00001;
}

SearchGroupResultController::SearchGroupResultController(QObject* parent) : BaseTableViewController(parent)
{
    ContactsResources::ensureLoaded();
    setHidesBottomBarWhenPushed(true);
}

void SearchGroupResultController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    view()->setAutoFillBackground(true);
    QPalette palette = view()->palette();
    palette.setColor(QPalette::Window, Palette::background());
    view()->setPalette(palette);
    tableView()->setBackgroundColor(Palette::background());
    m_pager.startWithFirstPage();
    tableView()->registerClass<SearchGroupCell>(SearchGroupCell::kReuseId);
    tableView()->reloadData();
}

void SearchGroupResultController::scrollViewDidEndDragging(UIScrollView* scrollView, bool)
{
    if (scrollView != tableView()) return;
    if (m_pager.shouldLoadMore(scrollView->contentOffset().y(), scrollView->height(), scrollView->contentSize().height())) {
        loadMore();
    }
}

void SearchGroupResultController::loadMore()
{
    const qint64 pageNo = m_pager.nextPageNo();
    const quint64 ticket = m_pager.beginMore();
    QPointer<SearchGroupResultController> self(this);
    IMHttpTool::searchGroupWithPara(
        m_param, pageNo, m_pager.rule().pageSize,
        [self, ticket](const SearchGroupResult& result) {
            if (!self) return;
            const QList<BaseGroupInfo> rows = result.groupPage.rows.value_or(QList<BaseGroupInfo>());
            if (!self->m_pager.moreArrived(ticket, rows.size())) return;
            self->m_searchResult.append(rows);
            self->tableView()->reloadData();
        },
        [self, ticket](qint64, const QString&) {
            // Silent: the next drag past the end asks for the same page again.
            if (self) self->m_pager.moreFailed(ticket);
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

double SearchGroupResultController::heightForHeaderInSection(UITableView*, int)
{
    return kGroupListHidden;
}

double SearchGroupResultController::heightForFooterInSection(UITableView*, int)
{
    return kGroupListHidden;
}

void SearchGroupResultController::didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath)
{
    tableView->deselectRowAtIndexPath(indexPath, false);
    if (indexPath.row < 0 || indexPath.row >= m_searchResult.size()) return;
    ScreenRouter::current().jumpFrom(this, m_searchResult.at(indexPath.row), nullptr, nullptr);
}

#include "moc_SearchGroupResultController.cpp"
