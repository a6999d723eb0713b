/*
 * Ties a search bar to an active state and reports both to one updater. The controller is the
 * bar's delegate: it acts on what it needs and passes each event on to the screen's own bar
 * delegate. Editing makes it active, cancelling makes it inactive, and text and state changes both
 * end in notifyUpdater(). Handlers may delete the controller, so the methods that go on afterwards
 * check a QPointer to it first.
 */
#include "platform/ui/UISearchController.h"

UISearchController::UISearchController(QObject* parent) : UIViewController(parent)
{
    // The bar lives where the screen puts it (a table header, a navigation bar); until then the
    // controller owns it through this guard.
    m_searchBar = new UISearchBar();
    m_searchBar->setDelegate(this);
}

UISearchController::~UISearchController()
{
    // The guard is null if a parent widget has already deleted the bar. A bar that still has a
    // parent lives on, so it must stop calling this delegate; one without a parent is deleted
    // here.
    if (m_searchBar) {
        m_searchBar->setDelegate(nullptr);
        if (!m_searchBar->parentWidget())
            delete m_searchBar;
    }
}

void UISearchController::setSearchResultsUpdater(UISearchResultsUpdating* updater)
{
    // The two kinds of updater replace each other, so setting either one, even to null, drops the
    // other.
    m_updater.set(updater);
    m_updaterFn = nullptr;
}

void UISearchController::setSearchResultsUpdater(std::function<void(UISearchController*)> updater)
{
    m_updater.set(nullptr);
    m_updaterFn = std::move(updater);
}

void UISearchController::notifyUpdater()
{
    if (UISearchResultsUpdating* u = m_updater.get())
        u->updateSearchResultsForSearchController(this);
    else if (m_updaterFn)
        m_updaterFn(this);
}

void UISearchController::setActive(bool active)
{
    if (m_active == active)
        return;
    QPointer<UISearchController> self(this);
    // Set before any call out, so a nested setActive() with the same value returns at once.
    m_active = active;
    beginAppearanceTransition(active, false);
    if (m_searchBar) {
        m_searchBar->setShowsCancelButton(active, true);
        if (!active)
            m_searchBar->resignFirstResponder();
    }
    if (!self)
        return;
    endAppearanceTransition();
    emit activeChanged(active);
    if (self)
        notifyUpdater();
}

bool UISearchController::searchBarShouldBeginEditing(UISearchBar* bar)
{
    UISearchBarDelegate* d = m_barDelegate.get();
    return !d || d->searchBarShouldBeginEditing(bar);
}

void UISearchController::searchBarTextDidBeginEditing(UISearchBar* bar)
{
    QPointer<UISearchController> self(this);
    setActive(true);
    if (self)
        if (UISearchBarDelegate* d = m_barDelegate.get())
            d->searchBarTextDidBeginEditing(bar);
}

void UISearchController::searchBarTextDidEndEditing(UISearchBar* bar)
{
    if (UISearchBarDelegate* d = m_barDelegate.get())
        d->searchBarTextDidEndEditing(bar);
}

void UISearchController::searchBarTextDidChange(UISearchBar* bar, const QString& text)
{
    QPointer<UISearchController> self(this);
    if (UISearchBarDelegate* d = m_barDelegate.get())
        d->searchBarTextDidChange(bar, text);
    if (self)
        notifyUpdater();
}

void UISearchController::searchBarSearchButtonClicked(UISearchBar* bar)
{
    if (UISearchBarDelegate* d = m_barDelegate.get())
        d->searchBarSearchButtonClicked(bar);
}

void UISearchController::searchBarCancelButtonClicked(UISearchBar* bar)
{
    QPointer<UISearchController> self(this);
    if (UISearchBarDelegate* d = m_barDelegate.get())
        d->searchBarCancelButtonClicked(bar);
    if (!self)
        return;
    // Sent while still active: the bar reports the empty text through searchBarTextDidChange(),
    // and setActive(false) then makes the second report.
    bar->setText(QString());
    if (self)
        setActive(false);
}

#include "moc_UISearchController.cpp"
