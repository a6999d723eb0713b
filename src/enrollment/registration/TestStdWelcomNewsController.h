#pragma once
// A plain list of the new student's four enrollment screens, one row each; a tap opens a new
// screen of the row. Nothing in the app opens it: it is an entry point for trying the screens.
#include "foundation/ui/BaseTableViewController.h"

class TestStdWelcomNewsController : public BaseTableViewController {
    Q_OBJECT
public:
    explicit TestStdWelcomNewsController(QObject* parent = nullptr);

    static QStringList rowTitles();

    void viewDidLoad() override;
    int numberOfRowsInSection(UITableView* tableView, int section) override;
    UITableViewCell* cellForRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
    void didSelectRowAtIndexPath(UITableView* tableView, const NSIndexPath& indexPath) override;
};
