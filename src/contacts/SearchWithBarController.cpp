#include "contacts/SearchWithBarController.h"
#include "contacts/ContactsResources.h"
#include "contacts/SearchQueries.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/ProgressHUD.h"
#include "platform/ui/UINavigationController.h"

#include <QPalette>

namespace {
constexpr int kStripHeight = UIMetrics::kStatusBarHeight;
constexpr int kBarHeight = 44;
} // namespace

SearchWithBarController::SearchWithBarController(QObject* parent) : BaseViewController(parent)
{
    ContactsResources::ensureLoaded();
    setHidesBottomBarWhenPushed(true);
}

void SearchWithBarController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    ViewUtil::setBackgroundColor(view(), Qt::white);

    auto* strip = new QWidget(view());
    ViewUtil::setBackgroundColor(strip, Palette::background());
    strip->show();
    m_strip = strip;

    auto* bar = new UISearchBar(view());
    bar->setTintColor(Palette::theme());
    bar->setBarTintColor(Palette::background());   // a flat bar: the colour alone
    bar->setPlaceholder(placeholder());
    bar->setShowsCancelButton(true, true);
    bar->setDelegate(this);
    bar->show();
    m_searchBar = bar;

    auto* table = new UITableView(UITableViewStyle::Grouped, view());
    table->setDataSource(this);
    table->setDelegate(this);
    table->show();
    m_tableView = table;
    viewWillLayoutSubviews();
}

void SearchWithBarController::viewWillLayoutSubviews()
{
    BaseViewController::viewWillLayoutSubviews();
    if (!m_tableView) return;
    const int w = view()->width();
    m_strip->setGeometry(0, 0, w, kStripHeight);
    m_searchBar->setGeometry(0, kStripHeight, w, kBarHeight);
    const int top = kStripHeight + kBarHeight;
    m_tableView->setGeometry(0, top, w, qMax(0, view()->height() - top));
}

void SearchWithBarController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    if (m_searchBar) m_searchBar->becomeFirstResponder();
}

void SearchWithBarController::searchBarSearchButtonClicked(UISearchBar* searchBar)
{
    searchBar->resignFirstResponder();
    search(searchBar->text());
}

void SearchWithBarController::searchBarCancelButtonClicked(UISearchBar*)
{
    if (UINavigationController* nav = navigationController()) {
        nav->setNavigationBarHidden(false, true);
        popIfOnTop();
    } else {
        dismissViewControllerAnimated(true);
    }
}

void SearchWithBarController::backToSearch()
{
    UINavigationController* nav = navigationController();
    if (!nav) return;
    nav->setNavigationBarHidden(true, true);
    // Back to this screen: what it opened goes, never the screen itself.
    popScreensAbove();
}

void SearchWithBarController::showPaging(PagerCore* pager, PagerControls::Failure searchFailure)
{
    PagerControls::Look look;
    look.firstFailure = searchFailure;
    look.emptyToast = SearchQueries::kNothingFound;
    new PagerControls(pager, this, m_tableView, look);
}

void SearchWithBarController::startSearch(PagerCore& pager, const std::function<void()>& clearRows)
{
    pager.restart();
    clearRows();
    m_tableView->reloadData();
    ProgressHUD::hideHUDForView(view(), false);
    pager.firstLoad();
}

#include "moc_SearchWithBarController.cpp"
