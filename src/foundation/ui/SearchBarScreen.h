#pragma once
// The search-with-bar screen that several features search from: a white screen whose top is a
// strip (the given height) in the background colour, the search bar with "取消" below it and a
// table of one section below the bar (grouped unless the options say plain). The opener either
// hides the navigation bar and pushes it, or leaves the bar with its title and back item.
//   - The bar takes the focus whenever the screen appears (the keyboard comes up).
//   - The keyboard's search key gives up the focus and runs search() with the typed text.
//   - "取消" shows the navigation bar again and closes the screen (dismisses it when it has no
//     screen under it in its navigation stack, or no stack).
//   - backToSearch() is the action of a "返回" item the screen puts on what it opens: it hides the
//     navigation bar again and comes back to the list as it was.
//
// A plain screen (`Options::kind`, BaseViewController::Kind::Plain) reports no page views, does
// not count as the app's current screen and leaves the navigation bar's style alone.
//
//   class MySearch : public SearchBarScreen {
//       MySearch() : SearchBarScreen(20) {}
//       QString placeholder() const override { return "请输入..."; }
//       void search(const QString& typed) override { ... }
//   };
#include "foundation/ui/BaseViewController.h"
#include "platform/ui/UISearchBar.h"
#include "platform/ui/UITableView.h"

#include <QPointer>

class SearchBarScreen : public BaseViewController,
                        public UISearchBarDelegate,
                        public UITableViewDataSource,
                        public UITableViewDelegate {
    Q_OBJECT
public:
    static constexpr double kHiddenHeight = 0.00001;
    static constexpr int kBarHeight = 44;

    struct Options {
        // Plain: the table as ScreenTable makes it (no separators, the light grey ground).
        UITableViewStyle tableStyle = UITableViewStyle::Grouped;
        Kind kind = Kind::Tracked;
    };

    UISearchBar* searchBar() const { return m_searchBar; }
    UITableView* tableView() const { return m_tableView; }
    QWidget* strip() const { return m_strip; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;
    UIStatusBarStyle preferredStatusBarStyle() const override { return UIStatusBarStyle::Default; }

    void backToSearch();
    // Leaves a search screen that hid the navigation bar: the bar comes back and the screen
    // closes, or is dismissed when it was presented on its own.
    static void closeSearch(UIViewController* screen);

    // UISearchBarDelegate
    void searchBarSearchButtonClicked(UISearchBar* searchBar) override;
    void searchBarCancelButtonClicked(UISearchBar* searchBar) override;

    // One section; headers and footers do not show.
    double heightForHeaderInSection(UITableView*, int) override { return kHiddenHeight; }
    double heightForFooterInSection(UITableView*, int) override { return kHiddenHeight; }

protected:
    // `stripHeight`: the strip above the bar.
    explicit SearchBarScreen(int stripHeight, QObject* parent = nullptr);
    SearchBarScreen(int stripHeight, const Options& options, QObject* parent = nullptr);
    // The placeholder of the bar.
    virtual QString placeholder() const = 0;
    // A new search for the typed text (the bar has given up the focus).
    virtual void search(const QString& typed) = 0;

private:
    int m_stripHeight;
    Options m_options;
    QPointer<QWidget> m_strip;
    QPointer<UISearchBar> m_searchBar;
    QPointer<UITableView> m_tableView;
};
