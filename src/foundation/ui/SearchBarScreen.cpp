/*
 * Lays out a strip, a search bar and a table, and routes the bar's events to the subclass.
 * viewDidLoad() builds the three views and makes this object the delegate of the bar and both data
 * source and delegate of the table; the subclass supplies the placeholder, the search and the
 * rows. Closing and returning both adjust the navigation bar before changing the screen stack.
 */
#include "foundation/ui/SearchBarScreen.h"
#include "foundation/ui/Palette.h"
#include "foundation/ui/ScreenTable.h"
#include "foundation/ui/ViewUtil.h"
#include "platform/ui/UINavigationController.h"

SearchBarScreen::SearchBarScreen(int stripHeight, QObject* parent) : SearchBarScreen(stripHeight, Options(), parent) {}

SearchBarScreen::SearchBarScreen(int stripHeight, const Options& options, QObject* parent)
    : BaseViewController(options.kind, parent), m_stripHeight(stripHeight), m_options(options)
{
    setHidesBottomBarWhenPushed(true);
}

void SearchBarScreen::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    ViewUtil::setBackgroundColor(view(), Qt::white);
    m_strip = ViewUtil::panel(view(), Palette::background());
    m_strip->show();

    auto* bar = new UISearchBar(view());
    bar->setTintColor(Palette::theme());
    bar->setBarTintColor(Palette::background());   // a flat bar: the colour alone
    // The placeholder is pure virtual, so it is asked for here and not in the constructor, where
    // the subclass part does not exist yet.
    bar->setPlaceholder(placeholder());
    bar->setShowsCancelButton(true, true);
    bar->setDelegate(this);
    bar->show();
    m_searchBar = bar;

    UITableView* table = nullptr;
    if (m_options.tableStyle == UITableViewStyle::Plain) {
        table = ScreenTable::make(view(), UITableViewStyle::Plain, this, this);
    } else {
        // A grouped table is made directly, so it keeps UITableView's own colours instead of those
        // ScreenTable would set.
        table = new UITableView(UITableViewStyle::Grouped, view());
        table->setDataSource(this);
        table->setDelegate(this);
    }
    table->show();
    m_tableView = table;
    // Layout passes before this point returned early for lack of a table, so the finished views
    // are placed now.
    viewWillLayoutSubviews();
}

void SearchBarScreen::viewWillLayoutSubviews()
{
    BaseViewController::viewWillLayoutSubviews();
    // The table is assigned last in viewDidLoad(), so once it is set the strip and the bar have
    // been created too.
    if (!m_tableView) return;
    const int w = view()->width();
    m_strip->setGeometry(0, 0, w, m_stripHeight);
    m_searchBar->setGeometry(0, m_stripHeight, w, kBarHeight);
    const int top = m_stripHeight + kBarHeight;
    // A strip of 20 puts the top at 64, leaving 504 of a 568 high view; a view shorter than the
    // top gives height 0, not a negative one.
    m_tableView->setGeometry(0, top, w, qMax(0, view()->height() - top));
}

void SearchBarScreen::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    if (m_searchBar) m_searchBar->becomeFirstResponder();
}

void SearchBarScreen::searchBarSearchButtonClicked(UISearchBar* searchBar)
{
    searchBar->resignFirstResponder();
    search(searchBar->text());
}

void SearchBarScreen::searchBarCancelButtonClicked(UISearchBar*) { closeSearch(this); }

void SearchBarScreen::closeSearch(UIViewController* screen)
{
    UINavigationController* nav = screen->navigationController();
    // The bar is restored while the screen is still in its stack, so the screen below does not
    // come back without it.
    if (nav) nav->setNavigationBarHidden(false, true);
    // The first screen of its stack has nothing to go back to: the stack was presented for it.
    if (nav && nav->viewControllers().size() > 1) {
        screen->popIfOnTop();
    } else {
        screen->dismissViewControllerAnimated(true);
    }
}

void SearchBarScreen::backToSearch()
{
    UINavigationController* nav = navigationController();
    // Without a navigation stack there is no bar to hide and nothing above to pop.
    if (!nav) return;
    nav->setNavigationBarHidden(true, true);
    // Back to this screen: what it opened goes, never the screen itself.
    popScreensAbove();
}

#include "moc_SearchBarScreen.cpp"
