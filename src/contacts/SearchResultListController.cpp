/*
 * Drives a plain result list: once the view loads it connects the subclass's pager to the table,
 * and a drag that ends at the bottom asks that pager for more rows. The subclass supplies the
 * pager and the cell classes, while the paging rules decide when the end counts as reached.
 */
#include "contacts/SearchResultListController.h"
#include "contacts/ContactsResources.h"
#include "foundation/ui/PagerControls.h"
#include "foundation/ui/Palette.h"

#include <QPalette>

namespace {
// Grouped tables draw a header and a footer unless they are all but zero high.
constexpr double kHiddenSectionEdge = 0.00001;
}

// Keeps only a reference, so `paging` must outlive the list.
SearchResultListController::SearchResultListController(const SearchPager& paging, QObject* parent)
    : BaseTableViewController(parent), m_paging(paging)
{
    ContactsResources::ensureLoaded();
    setHidesBottomBarWhenPushed(true);
}

SearchResultListController::~SearchResultListController() = default;

void SearchResultListController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    ViewUtil::setBackgroundColor(view(), Palette::background());
    tableView()->setBackgroundColor(Palette::background());
    // Quiet: no overlay, and a failed page shows nothing.
    PagerControls::Look look;
    look.firstOverlay = false;
    look.firstFailure = PagerControls::Failure::Quiet;
    // pager() is pure virtual here, so it is called now and not in the constructor, where the
    // subclass part does not exist yet.
    new PagerControls(&pager(), this, tableView(), look);
    registerCells(tableView());
    tableView()->reloadData();
}

void SearchResultListController::scrollViewDidEndDragging(UIScrollView* scrollView, bool)
{
    if (scrollView == tableView() && m_paging.dragShowsEnd(scrollView)) pager().loadMore();
}

double SearchResultListController::heightForHeaderInSection(UITableView*, int)
{
    return kHiddenSectionEdge;
}

double SearchResultListController::heightForFooterInSection(UITableView*, int)
{
    return kHiddenSectionEdge;
}

#include "foundation/ui/ViewUtil.h"
#include "moc_SearchResultListController.cpp"
