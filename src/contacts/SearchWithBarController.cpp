/*
 * Runs a number search on the subclass's pager: viewDidLoad connects pager, table and messages,
 * and startSearch then replaces the rows of one search with those of the next.
 */
#include "contacts/SearchWithBarController.h"
#include "contacts/ContactsResources.h"
#include "contacts/SearchQueries.h"
#include "platform/ui/ProgressHUD.h"

SearchWithBarController::SearchWithBarController(const SearchPager& paging, QObject* parent)
    : SearchBarScreen(UIMetrics::kStatusBarHeight, parent), m_paging(paging)
{
    ContactsResources::ensureLoaded();
}

void SearchWithBarController::viewDidLoad()
{
    SearchBarScreen::viewDidLoad();
    registerCells(tableView());
    PagerControls::Look look;
    look.firstFailure = searchFailure();
    look.emptyToast = SearchQueries::kNothingFound;
    new PagerControls(&pager(), this, tableView(), look);
    tableView()->reloadData();
}

void SearchWithBarController::startSearch(const std::function<void()>& clearRows)
{
    pager().restart();
    clearRows();
    // Follows the clearing directly, or the table would still count on rows that are gone.
    tableView()->reloadData();
    // Comes before firstLoad(), whose own overlay it would otherwise take down.
    ProgressHUD::hideHUDForView(view(), false);
    pager().firstLoad();
}

#include "moc_SearchWithBarController.cpp"
