/*
 * Keeps its own copy of a menu node and answers the table from it; ControllerJumpService makes one
 * for a node with two or more children.
 */
#pragma once
// A menu node with several children, shown as a plain list; choosing a row opens that child
// through the router.
#include "foundation/model/MenuModels.h"
#include "foundation/ui/BaseTableViewController.h"

class CommonMenuController : public BaseTableViewController {
    Q_OBJECT
public:
    explicit CommonMenuController(QObject* parent = nullptr);

    MenuItemBO menuItemBO() const { return m_menuItemBO; }
    // Call this before the view loads: viewDidLoad() takes the title from the node, and the setter
    // neither changes the title nor reloads the table.
    void setMenuItemBO(const MenuItemBO& item) { m_menuItemBO = item; }

    void viewDidLoad() override;
    int numberOfSectionsInTableView(UITableView* tableView) override { return 1; }
    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    double heightForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override { return 48; }
    // Close to zero, so the single section shows no visible gap above or below its rows.
    double heightForHeaderInSection(UITableView* tableView, int section) override { return 0.00001; }
    double heightForFooterInSection(UITableView* tableView, int section) override { return 0.00001; }
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;

private:
    QList<MenuItemBO> children() const;
    MenuItemBO m_menuItemBO;
};
