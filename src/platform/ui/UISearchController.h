#pragma once
// A search controller: a search bar, whether searching is active, and one callback that hears
// every change of the text or of the active state. It shows its results in the screen that owns
// it (no results screen of its own): nothing is dimmed and the navigation bar stays.
//
//   search = new UISearchController(this);                 // parent: the owning screen
//   search->setSearchResultsUpdater(this);                 // or setSearchResultsUpdater(lambda)
//   table->setTableHeaderView(search->searchBar());
//   void updateSearchResultsForSearchController(UISearchController* sc) override {
//       filtered = sc->isActive() ? filter(sc->searchBar()->text()) : all;  table->reloadData();
//   }
// Beginning to edit the bar makes it active (with the cancel button shown); "取消" empties the
// text and makes it inactive (two reports: the empty text, then the inactive state); resigning the keyboard (searchBar()->resignFirstResponder())
// keeps it active. Becoming active is the controller's appearing (viewWillAppear/viewDidAppear),
// becoming inactive its disappearing.
#include "platform/ui/UISearchBar.h"
#include "platform/ui/UIViewController.h"
#include <functional>

class UISearchController;

class UISearchResultsUpdating {
public:
    virtual ~UISearchResultsUpdating() = default;
    virtual void updateSearchResultsForSearchController(UISearchController* searchController) = 0;
};

class UISearchController : public UIViewController, private UISearchBarDelegate {
    Q_OBJECT
public:
    explicit UISearchController(QObject* parent = nullptr);
    ~UISearchController() override;

    UISearchBar* searchBar() const { return m_searchBar; }
    bool isActive() const { return m_active; }
    void setActive(bool active);

    void setSearchResultsUpdater(UISearchResultsUpdating* updater);
    void setSearchResultsUpdater(std::function<void(UISearchController*)> updater);
    // Told of the bar's events besides what the controller does with them.
    void setSearchBarDelegate(UISearchBarDelegate* delegate) { m_barDelegate.set(delegate); }

signals:
    void activeChanged(bool active);

private:
    void notifyUpdater();
    bool searchBarShouldBeginEditing(UISearchBar* bar) override;
    void searchBarTextDidBeginEditing(UISearchBar* bar) override;
    void searchBarTextDidEndEditing(UISearchBar* bar) override;
    void searchBarTextDidChange(UISearchBar* bar, const QString& text) override;
    void searchBarSearchButtonClicked(UISearchBar* bar) override;
    void searchBarCancelButtonClicked(UISearchBar* bar) override;

    QPointer<UISearchBar> m_searchBar;
    bool m_active = false;
    WeakInterface<UISearchResultsUpdating> m_updater;
    std::function<void(UISearchController*)> m_updaterFn;
    WeakInterface<UISearchBarDelegate> m_barDelegate;
};
