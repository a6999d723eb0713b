#include "contacts/SearchResultListController.h"
#include "contacts/ContactsResources.h"
#include "foundation/ui/Palette.h"

#include <QPalette>

namespace {
// Grouped tables draw a header and a footer unless they are all but zero high.
constexpr double kHiddenSectionEdge = 0.00001;
}

SearchResultListController::SearchResultListController(SearchPager::Rule rule, QObject* parent)
    : BaseTableViewController(parent), m_pager(rule)
{
    ContactsResources::ensureLoaded();
    setHidesBottomBarWhenPushed(true);
}

void SearchResultListController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    view()->setAutoFillBackground(true);
    QPalette palette = view()->palette();
    palette.setColor(QPalette::Window, Palette::background());
    view()->setPalette(palette);
    tableView()->setBackgroundColor(Palette::background());
    m_pager.startWithFirstPage();
    registerCells(tableView());
    tableView()->reloadData();
}

void SearchResultListController::scrollViewDidEndDragging(UIScrollView* scrollView, bool)
{
    if (scrollView != tableView()) return;
    if (!m_pager.shouldLoadMore(scrollView->contentOffset().y(), scrollView->height(), scrollView->contentSize().height())) return;
    const qint64 pageNo = m_pager.nextPageNo();
    const quint64 ticket = m_pager.beginMore();
    requestPage(pageNo, m_pager.rule().pageSize, ticket);
}

double SearchResultListController::heightForHeaderInSection(UITableView*, int)
{
    return kHiddenSectionEdge;
}

double SearchResultListController::heightForFooterInSection(UITableView*, int)
{
    return kHiddenSectionEdge;
}

#include "moc_SearchResultListController.cpp"
