#pragma once
// Base of table screens: a BaseViewController whose view holds one table filling it, with the
// screen as data source and delegate. The table is grouped (Palette::background() behind,
// Palette::separator() lines) unless the screen asks for the plain card list (ScreenTable.h has both looks).
//
//   class ListScreen : public BaseTableViewController {
//       void viewDidLoad() override { BaseTableViewController::viewDidLoad(); tableView()->setRowHeight(64); }
//       int numberOfRowsInSection(UITableView*, int) override { return m_rows.size(); }
//       UITableViewCell* cellForRowAtIndexPath(UITableView* tv, const NSIndexPath& ip) override { ... }
//   };
#include "foundation/ui/BaseViewController.h"
#include "platform/ui/UITableView.h"

class BaseTableViewController : public BaseViewController,
                                public UITableViewDataSource,
                                public UITableViewDelegate {
    Q_OBJECT
public:
    explicit BaseTableViewController(QObject* parent = nullptr,
                                     UITableViewStyle style = UITableViewStyle::Grouped);
    void viewDidLoad() override;
    UITableView* tableView() const { return m_tableView; }
    void setTableView(UITableView* tv);

    int numberOfRowsInSection(UITableView* tableView, int section) override { return 0; }
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

private:
    UITableViewStyle m_style;
    QPointer<UITableView> m_tableView;
};
